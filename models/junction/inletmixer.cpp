/*
 * Joins the streams on the IN_F connections into one mixed state through the shared kt::mixing
 * routines. Assignments copies the simulation's pressure-driven option and the connection count,
 * then specifies state values on the inlets unless flow may reverse under pressure-driven
 * operation. EquationSection applies the same test before stating the balances, so the two must
 * change together, and then picks the pressure relation. The aggregate members at the end forward
 * to sums and a minimum over the same connections.
 */
#include "inletmixer.h"

#include "inlet_mixing.h"

using namespace kt::op;
namespace mix = kt::mixing;

#define KT_CLASS KT_INLETMIXER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "inletmixer.def"
#define KT_TYPE_ID "Model INLETMIXER\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(INLETMIXER, KT_INLETMIXER)
KT_DEFINE_WRAPPERS(KT_INLETMIXER)

void KT_INLETMIXER::Assignments(kt::Assigner& a)
{
    auto& conns = (*IN_F).ConnectionSet();
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(4, PDRIVEN, g->v());
    a.set(5, NC, SetElementCount(conns.v()));
    // Unless reverse flow and pressure driven; PDRIVEN is read only when GLOBALRFLOW holds.
    auto* rflow = kt::ptr(GLOBALRFLOW);
    // A simulation without GLOBALRFLOW leaves the inlets unspecified here, whereas EquationSection
    // fails for it.
    if (!rflow || !LogicalNot(rflow->v() && PDRIVEN.v())) return;
    a.each(conns, [&](const char* c) {
        KT_APPORT* inlet = mix::Inlet(IN_F, c);
        if (!inlet) return;
        a.specIfMatched(6, inlet->T, 4);
        a.specIfMatched(7, inlet->HS, 4);
        a.specIfMatched(8, inlet->VF, 4);
        a.each(ComponentList(), [&](const char* j) { a.specIfMatched(9, kt::at(inlet->ZS, j), 4); });
    });
}

template <class P>
void KT_INLETMIXER::EquationSection(P& x)
{
    x.stmt([&] {
        auto* rflow = kt::ptr(GLOBALRFLOW);
        if (!rflow) return x.fail();
        if (!LogicalNot(x.read(*rflow) && x.read(PDRIVEN))) return;
        mix::TotalFlow(x, *this, "KT_Eqn1");
        mix::Composition(x, *this, {"KT_Eqn2", "KT_If3", "KT_Eqn3", "KT_Eqn4"});
        mix::Enthalpy(x, *this, {"KT_Eqn5", "KT_If5", "KT_Eqn6", "KT_Eqn7"});
    });
    x.stmt([&] {
        auto* rflow = kt::ptr(GLOBALRFLOW);
        if (!rflow) return x.fail();
        // With PDRIVEN off the smallest inlet pressure counts; the other two branches both equate
        // the pressures and differ only in the equation's name.
        if (!x.read(PDRIVEN)) mix::SmallestPressure(x, *this, "KT_Eqn10");
        else if (x.read(*rflow)) mix::EqualPressures(x, *this, "KT_Eqn8");
        else mix::EqualPressures(x, *this, "KT_Eqn9");
    });
}

double KT_INLETMIXER::Sigma187980872() { return mix::SumF(IN_F); }
double KT_INLETMIXER::Sigma187982664(KT_StringSetIter& j) { return mix::SumFZ(IN_F, j.v()); }
double KT_INLETMIXER::Sigma187984576(KT_StringSetIter& j) { return mix::SumZ(IN_F, j.v()); }
double KT_INLETMIXER::Sigma187986192() { return mix::SumFH(IN_F); }
double KT_INLETMIXER::Sigma187987984() { return mix::SumH(IN_F); }
double KT_INLETMIXER::Min187989600(int k, double x) { return mix::MinPressure(IN_F, k, x); }
