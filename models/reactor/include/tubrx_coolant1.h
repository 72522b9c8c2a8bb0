#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "tubrx_coolant1_storage.h"

// The coolant of a multitube plug-flow reactor as distributions over its own length domain XLEN:
// enthalpy H and pressure P along the tubes, per-component flows FC and the enthalpy flow FH for a
// true-component electrolyte, and one property sub-model per node of the phases it flows in.
class CORVANE_API KT_TUBRX_COOLANT1 : public KT_GENERICMODEL {
#define KT_CLASS KT_TUBRX_COOLANT1
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_coolant1.def"
#include "kt_class_body.inc"

    // The sum of the mole fractions at the iterator's node, from the current values.
    double Sigma193035768(KT_IntegerSetIter& node);
};

KT_DECLARE_WRAPPERS(KT_TUBRX_COOLANT1)
