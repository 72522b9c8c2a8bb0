#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "pipeprescalc.h"

// A lumped pipe run between two stream states that it carries as its own variables, for a block
// that binds them: either direction of flow, an optional plug-flow delay, six phase sets and two
// pressure-drop elements, one at each end.
class CORVANE_API KT_PIPE_CDP2 : public KT_GENERICMODEL {
#define KT_CLASS KT_PIPE_CDP2
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_cdp2.def"
#include "kt_class_body.inc"

    // The sums over the segments that the polymer surface tensions state, from current values.
#define KT_PIPE_CDP2_SIGMA(NAME, FLOW, WEIGHTED) double NAME(KT_StringSetIter& i);
#include "pipe_cdp2_aggregates.def"
#undef KT_PIPE_CDP2_SIGMA

    // The statement groups, called in order from the equation section.
    template <class Pass>
    void StreamStatements(Pass& x);
    template <class Pass>
    void HydraulicStatements(Pass& x);
};

KT_DECLARE_WRAPPERS(KT_PIPE_CDP2)
