/*
 * Supplies the gel factors GF and the starting values of TAU and BETA for a free-radical block
 * whose gel effects are keyed by text. EquationSection needs the bound FR structure: gel elements
 * outside GELSET get the factor 1, and the others go to the shared GelFactor helper with their
 * switch, correlation and parameters.
 */
#include "freeradical.h"

#include "freeradical_gel.h"

using namespace kt::op;
using kt::at;
using kt::Over;

#define KT_CLASS KT_FREERADICAL
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "freeradical.def"
#define KT_TYPE_ID "Model FREERADICAL\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(FREERADICAL, KT_FREERADICAL)
KT_DEFINE_WRAPPERS(KT_FREERADICAL)
KT_DEFINE_ELEMENT_ARRAY(KT_FREERADICAL)

KT_STRINGSET& KT_FREERADICAL::FRSet(KT_STRINGSET KT_FRGLOBAL::*member)
{
    // A reference is returned, so the fallback for an unbound FR has to outlive the call. It is
    // shared by the instances and should not be written to.
    static KT_STRINGSET none(false);
    KT_FRGLOBAL* fr = kt::ptr(FR);
    return fr ? fr->*member : none;
}

void KT_FREERADICAL::Assignments(kt::Assigner& a)
{
    a.set(1, TAU, 0.0001);
    a.set(2, TAU.SCALE(), 0.0001);
    a.set(3, BETA, 0.0001);
    a.set(4, BETA.SCALE(), 0.0001);
    kt::polymer::BindStructure(a, 5, FRM.FR, FR);
}

template <class Pass>
void KT_FREERADICAL::EquationSection(Pass& x)
{
    KT_FRGLOBAL* fr = kt::ptr(FR);
    if (!fr) return x.fail(this, "FR");
    kt::polymer::AbsoluteTemperature(x, *this);
    x.stmt([&] {
        x.each(kt::Except(fr->ALLGELSET, fr->GELSET), [&](const char* i) { x.eq("KT_Eqn2", Equals(at(GF, i), 1.0)); });
    });
    x.stmt([&] {
        x.each(Over(fr->GELSET), [&](const char* i) {
            auto* effect = at(fr->GELEFFECT, i);
            auto* correlation = at(fr->GELCORR, i);
            if (!effect || !correlation) return x.fail(this, std::string("FR.GELSET element ") + i);
            // The switch is read per element, so one gel effect can be hidden while its neighbours
            // stay active.
            const bool hidden = XRValue::CompareCI("Hide", x.read(*effect)) == 0;
            kt::polymer::GelFactor(x, *this, at(GF, i), hidden, x.read(*correlation),
                                   [&](int k) { return at(fr->GELPARAMS, i, kt::polymer::GelParameterName(k)); });
        });
    });
}
