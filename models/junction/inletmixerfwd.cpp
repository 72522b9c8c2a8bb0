/*
 * Mixes the connected inlets into one state for forward flow, so the balances stand without a
 * reverse-flow test. Assignments takes the pressure-driven option and the connection count and
 * then specifies VF, T, HS and ZS on the inlets. EquationSection states total flow, composition
 * and enthalpy whatever the options are, and lets PDRIVEN choose between equal pressures and the
 * smallest one. The aggregate members hand their work over IN_F to kt::mixing.
 */
#include "inletmixerfwd.h"

#include "inlet_mixing.h"

using namespace kt::op;
namespace mix = kt::mixing;

#define KT_CLASS KT_INLETMIXERFWD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "inletmixerfwd.def"
#define KT_TYPE_ID "Model INLETMIXERFWD\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(INLETMIXERFWD, KT_INLETMIXERFWD)
KT_DEFINE_WRAPPERS(KT_INLETMIXERFWD)

void KT_INLETMIXERFWD::Assignments(kt::Assigner& a)
{
    auto& conns = (*IN_F).ConnectionSet();
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(3, PDRIVEN, g->v());
    a.set(4, NC, SetElementCount(conns.v()));
    // No ISMATCHED() test here: the forward form specifies every connected inlet.
    a.each(conns, [&](const char* c) { a.spec(5, kt::mem(mix::Inlet(IN_F, c), &KT_APPORT::VF), 4); });
    a.each(conns, [&](const char* c) { a.spec(6, kt::mem(mix::Inlet(IN_F, c), &KT_APPORT::T), 4); });
    a.each(conns, [&](const char* c) { a.spec(7, kt::mem(mix::Inlet(IN_F, c), &KT_APPORT::HS), 4); });
    // The inlet is tested here because its component list is read straight through the pointer; a
    // connection that yields no port adds no composition values.
    a.each(conns, [&](const char* c) {
        KT_APPORT* inlet = mix::Inlet(IN_F, c);
        if (!inlet) return;
        // The connection's own component list, not the model's.
        a.each(inlet->ComponentList(), [&](const char* j) { a.spec(8, kt::at(inlet->ZS, j), 4); });
    });
}

template <class P>
void KT_INLETMIXERFWD::EquationSection(P& x)
{
    x.stmt([&] { mix::TotalFlow(x, *this, "KT_Eqn1"); });
    x.stmt([&] { mix::Composition(x, *this, {"KT_Eqn2", "KT_If2", "KT_Eqn3", "KT_Eqn4"}); });
    x.stmt([&] { mix::Enthalpy(x, *this, {"KT_Eqn5", "KT_If4", "KT_Eqn6", "KT_Eqn7"}); });
    x.stmt([&] {
        // Switching PDRIVEN swaps the pressure relation and leaves the three balances above
        // untouched.
        if (x.read(PDRIVEN)) mix::EqualPressures(x, *this, "KT_Eqn8");
        else mix::SmallestPressure(x, *this, "KT_Eqn9");
    });
}

double KT_INLETMIXERFWD::Sigma188006616() { return mix::SumF(IN_F); }
double KT_INLETMIXERFWD::Sigma188008384(KT_StringSetIter& j) { return mix::SumFZ(IN_F, j.v()); }
double KT_INLETMIXERFWD::Sigma188010296(KT_StringSetIter& j) { return mix::SumZ(IN_F, j.v()); }
double KT_INLETMIXERFWD::Sigma188011944() { return mix::SumFH(IN_F); }
double KT_INLETMIXERFWD::Sigma188013736() { return mix::SumH(IN_F); }
double KT_INLETMIXERFWD::Min188014736(int k, double x) { return mix::MinPressure(IN_F, k, x); }
