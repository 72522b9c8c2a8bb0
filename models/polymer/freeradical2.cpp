/*
 * Supplies gel factors indexed by correlation number, so that reactions naming the same number
 * share one GF element. IndexSets sizes GF from the bound FR structure, Assignments gives TAU and
 * BETA their start, and EquationSection states GF(0) and then one factor per numbered correlation
 * through the shared GelFactor helper.
 */
#include "freeradical2.h"

#include "freeradical_gel.h"

using namespace kt::op;
using kt::at;
using kt::Over;

#define KT_CLASS KT_FREERADICAL2
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "freeradical2.def"
#define KT_TYPE_ID "Model FREERADICAL2\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(FREERADICAL2, KT_FREERADICAL2)
KT_DEFINE_WRAPPERS(KT_FREERADICAL2)
KT_DEFINE_ELEMENT_ARRAY(KT_FREERADICAL2)

// GF(0) always exists, for every reaction whose gel term names no correlation. (The runtime's
// range from 0 to the smallest integer is the empty start of an expression, not {0}.)
void KT_FREERADICAL2::IndexSets(kt::Assigner& a, int pass)
{
    // The union keeps 0 even while FR is unbound. With NGEL 3 the structure's GELIDSET is 1 to 3,
    // and GF runs from 0 to 3.
    KT_IntSetValue gel(0, 0);
    if (KT_FRGLOBAL2* fr = kt::ptr(FR)) gel += fr->GELIDSET.v();
    a.indexSet(1, KT_GF_SET1, gel, pass);
}

void KT_FREERADICAL2::Assignments(kt::Assigner& a)
{
    a.set(2, TAU, 0.0001);
    a.set(3, TAU.SCALE(), 0.0001);
    a.set(4, BETA, 0.0001);
    a.set(5, BETA.SCALE(), 0.0001);
    kt::polymer::BindStructure(a, 6, FRM.FR, FR);
}

template <class Pass>
void KT_FREERADICAL2::EquationSection(Pass& x)
{
    KT_FRGLOBAL2* fr = kt::ptr(FR);
    if (!fr) return x.fail(this, "FR");
    kt::polymer::AbsoluteTemperature(x, *this);
    x.stmt([&] { x.eq("KT_Eqn2", Equals(at(GF, 0), 1.0)); });
    x.stmt([&] {
        // GELIDSET starts at 1 by default, so this loop does not state a second equation for
        // GF(0).
        x.each(Over(fr->GELIDSET), [&](auto e) {
            const int i = e.value;
            auto* correlation = at(fr->GELCORRELATION, i);
            if (!correlation) return x.fail(this, "FR.GELCORRELATION(" + std::to_string(i) + ")");
            // One switch on the structure turns the numbered correlations off together.
            const bool off = XRValue::CompareCI("No", x.read(fr->GELEFFECTS)) == 0;
            kt::polymer::GelFactor(x, *this, at(GF, i), off, x.read(*correlation),
                                   [&](int k) { return at(fr->GELPARAMETERS, i, kt::polymer::GelParameterName(k)); });
        });
    });
}
