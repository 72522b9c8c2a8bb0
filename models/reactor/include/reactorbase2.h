#pragma once
#include "corvane_api.h"
#include "inletmixerfwd.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"
#include "reactor_common.h"

// Reactor type: "CSTR", "Instantaneous" (the default) or "PFR".
KT_STRING_OPTION(CORVANE_API, KT_REACTORTYPE_REACTORBASE2)

// Reactor and vessel model with solids, electrolytes and heat transfer: a stirred tank, an
// instantaneous vessel or a plug-flow delay, over the forward inlet mixer's feed.
class CORVANE_API KT_REACTORBASE2 : public KT_INLETMIXERFWD {
#define KT_CLASS KT_REACTORBASE2
#define KT_BASE KT_INLETMIXERFWD
#define KT_ITEMS "reactorbase2.def"
#include "kt_class_body.inc"

    // Aggregates of the equation section, evaluated from the current values.
#define KT_AGG_ARGS_NONE
#define KT_AGG_ARGS_S KT_StringSetIter& i
#define KT_AGG_ARGS_I KT_IntegerSetIter& j
#define KT_AGG_ARGS_SS KT_StringSetIter& i, KT_StringSetIter& a
#define KT_SIGMA(NAME, ARGS, ELEM, SET, TERM) double NAME(KT_AGG_ARGS_##ARGS);
#define KT_MAX(NAME, ELEM, SET, TERM) double NAME(int index, double value);
#include "reactorbase2_aggregates.def"
#undef KT_SIGMA
#undef KT_MAX

    // The feeds that carry NC (CI) solids: the texts of NCARRAY (CIARRAY). The result is
    // shared by every instance and refilled at each call; the library runs single-threaded.
    KT_SetValue& UnionFn124820416();
    KT_SetValue& UnionFn124821288();

    // The last statement's substreams, present (in reactorbase2_solids.cpp).
    template <class Pass>
    void NcSolids(Pass& x);
    template <class Pass>
    void CiSolids(Pass& x);
};

KT_DECLARE_WRAPPERS(KT_REACTORBASE2)
KT_DECLARE_WRAPPERS(KT_REACTORTYPE_REACTORBASE2)
