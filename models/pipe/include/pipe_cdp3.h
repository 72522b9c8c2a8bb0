#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "pipeprescalc.h"

// A lumped pipe run between the enclosing block's reverse-flow ports: six phase sets, electrolyte
// flashes with true components, packed-bed inputs and two pressure-drop elements, one at each end.
class CORVANE_API KT_PIPE_CDP3 : public KT_GENERICMODEL {
#define KT_CLASS KT_PIPE_CDP3
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_cdp3.def"
#include "kt_class_body.inc"

    // The sums that the generation balance and the polymer surface tensions state, from current values.
#define KT_PIPE_CDP3_GEN_SIGMA(NAME) double NAME();
#define KT_PIPE_CDP3_SIGMA(NAME, FLOW, WEIGHTED) double NAME(KT_StringSetIter& i);
#include "pipe_cdp3_aggregates.def"
#undef KT_PIPE_CDP3_SIGMA
#undef KT_PIPE_CDP3_GEN_SIGMA

    // The statement groups after the property links, called in order from the equation section.
    template <class Pass>
    void StreamStatements(Pass& x, KT_MATERIALPORTRPREV& in, KT_MATERIALPORTRPREV& out);
    template <class Pass>
    void MixtureStatements(Pass& x, KT_MATERIALPORTRPREV& in, KT_MATERIALPORTRPREV& out);
    template <class Pass>
    void HydraulicStatements(Pass& x, KT_MATERIALPORTRPREV& in, KT_MATERIALPORTRPREV& out);
};

KT_DECLARE_WRAPPERS(KT_PIPE_CDP3)
