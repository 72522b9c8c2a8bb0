#pragma once
#include "corvane_api.h"
#include "free_radical.h"
#include "gel_correlation.h"

// The second free-radical reaction set: the first one's members, a gel-effect term per reaction
// and numbered gel correlations. Kinetics models read it by name; it states no equations.
class CORVANE_API KT_FRGLOBAL2 : public KT_GENERICSTRUCTURE {
#define KT_CLASS KT_FRGLOBAL2
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "frglobal2.def"
#include "kt_class_body.inc"

    KT_SetValue& UnionFn84120112();
    KT_SetValue& UnionFn84105920();
    KT_SetValue& UnionFn78803960();
    KT_SetValue& UnionFn74573864();
    KT_SetValue& UnionFn82792560();
    KT_SetValue& UnionFn73880784();
    KT_SetValue& UnionFn80321096();
    KT_SetValue& UnionFn81474960();
    KT_SetValue& UnionFn79406776();
    KT_SetValue& UnionFn80165496();
};

KT_DECLARE_WRAPPERS(KT_FRGLOBAL2)
extern template class CORVANE_API KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL2>;
