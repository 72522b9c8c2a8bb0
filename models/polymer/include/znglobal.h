#pragma once
#include "corvane_api.h"
#include "reaction_set.h"

// A Ziegler-Natta reaction set: species by role, segments and catalyst sites, 28 reaction types
// with their switches, codes and rate parameters. Kinetics models read it by name; it states no
// equations.
class CORVANE_API KT_ZNGLOBAL : public KT_GENERICSTRUCTURE {
#define KT_CLASS KT_ZNGLOBAL
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "znglobal.def"
#include "kt_class_body.inc"

    KT_SetValue& UnionFn79347288();
    KT_SetValue& UnionFn79489784();
    KT_SetValue& UnionFn78824536();
    KT_SetValue& UnionFn80862816();
    KT_SetValue& UnionFn81159912();
    KT_SetValue& UnionFn81004728();
    KT_SetValue& UnionFn84988160();
    KT_SetValue& UnionFn84786696();
    KT_SetValue& UnionFn77541784();
    KT_SetValue& UnionFn73697600();
    KT_SetValue& UnionFn80977112();
};

KT_DECLARE_WRAPPERS(KT_ZNGLOBAL)
extern template class CORVANE_API KT_GLOBALSTRUCTUREREFNAME<KT_ZNGLOBAL>;
