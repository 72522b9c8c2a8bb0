#pragma once
#include "corvane_api.h"
#include "frglobal.h"

// Free-radical polymerisation by the method of moments over a KT_FRGLOBAL reaction set reached
// through FR: rate constants, component rates, live-chain and polymer moments and attribute
// rates. Everything it acts on but its own moments lives in the enclosing block.
class CORVANE_API KT_FRMECH : public KT_GENERICMODEL {
#define KT_CLASS KT_FRMECH
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "frmech.def"
#include "kt_class_body.inc"

    // A set of the bound reaction set, or an empty one while FR is bound to nothing.
    KT_STRINGSET& Fr(KT_STRINGSET KT_FRGLOBAL::*set);

    // The statement groups, called in order from the equation section.
    template <class Pass>
    void RateStatements(Pass& x, KT_FRGLOBAL& fr);
    template <class Pass>
    void MomentStatements(Pass& x, KT_FRGLOBAL& fr);
    template <class Pass, class Tm>
    void LiveZeroth(Pass& x, KT_FRGLOBAL& fr, Tm& terms);
    template <class Pass, class Tm>
    void LiveFirst(Pass& x, KT_FRGLOBAL& fr, Tm& terms);
    template <class Pass, class Tm>
    void AttributeRates(Pass& x, KT_FRGLOBAL& fr, Tm& terms);

    // The current value of a sum described by f(terms, reaction set); not a number while FR is
    // bound to nothing.
    template <class Fn>
    double SumValue(Fn&& f);

public:
    // The sums of the equations from current values, one member per place a sum stands.
#define KT_FRSUM_ARGS_0
#define KT_FRSUM_ARGS_1 KT_StringSetIter& a1
#define KT_FRSUM_ARGS_2 KT_StringSetIter& a1, KT_StringSetIter& a2
#define KT_FRSUM(ARGS, NAME, ...) double NAME(KT_FRSUM_ARGS_##ARGS);
#include "frmech_aggregates.def"
#undef KT_FRSUM
    double Sigma193400920();
};

KT_DECLARE_WRAPPERS(KT_FRMECH)
