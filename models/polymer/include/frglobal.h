#pragma once
#include "corvane_api.h"
#include "gel_correlation.h"
#include "free_radical.h"

// A free-radical polymerisation reaction set: species by role, fourteen reaction types with their
// switches and rate parameters, gel-effect groups. Kinetics models read it by name; it states no
// equations.
class CORVANE_API KT_FRGLOBAL : public KT_GENERICSTRUCTURE {
#define KT_CLASS KT_FRGLOBAL
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "frglobal.def"
#include "kt_class_body.inc"

    KT_SetValue& UnionFn84566352();
    KT_SetValue& UnionFn82225544();
    KT_SetValue& UnionFn79185944();
    KT_SetValue& UnionFn85281872();
    KT_SetValue& UnionFn85374368();
    KT_SetValue& UnionFn85358552();
    KT_SetValue& UnionFn85344496();
    KT_SetValue& UnionFn80505224();
    KT_SetValue& UnionFn74008320();
    KT_SetValue& UnionFn78809224();
};

KT_DECLARE_WRAPPERS(KT_FRGLOBAL)
extern template class CORVANE_API KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL>;
