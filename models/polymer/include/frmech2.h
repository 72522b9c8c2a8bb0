#pragma once
#include "corvane_api.h"
#include "frglobal2.h"

// Free-radical polymerisation by the method of moments over a KT_FRGLOBAL2 reaction set reached
// through FR, its gel factors read from an integer-indexed GF of the enclosing block.
class CORVANE_API KT_FRMECH2 : public KT_GENERICMODEL {
#define KT_CLASS KT_FRMECH2
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "frmech2.def"
#include "kt_class_body.inc"

    // A set of the bound reaction set, or an empty one while FR is bound to nothing.
    KT_STRINGSET& Fr(KT_STRINGSET KT_FRGLOBAL2::*set);

    template <class Pass>
    void RateStatements(Pass& x, KT_FRGLOBAL2& fr);
    template <class Pass>
    void BalanceStatements(Pass& x, KT_FRGLOBAL2& fr);
    template <class Pass>
    void LiveZeroth(Pass& x, KT_FRGLOBAL2& fr);
    template <class Pass>
    void LiveHigher(Pass& x, KT_FRGLOBAL2& fr);
    template <class Pass>
    void AttributeRates(Pass& x, KT_FRGLOBAL2& fr);

public:
    // The special-initiation exponent sum of the co-initiator test, from current values.
    double Sigma128600552(KT_StringSetIter& c);
#define KT_FR2SUM0(NAME, ...) double NAME();
#define KT_FR2SUM1(NAME, ...) double NAME(KT_StringSetIter& a);
#define KT_FR2SUM2(NAME, ...) double NAME(KT_StringSetIter& a, KT_StringSetIter& b);
#include "frmech2_sums.def"
#undef KT_FR2SUM0
#undef KT_FR2SUM1
#undef KT_FR2SUM2
};

KT_DECLARE_WRAPPERS(KT_FRMECH2)
