#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

KT_STRING_OPTION(CORVANE_API, KT_COOLTYPEOPT_TUBRX_COOLANT)
KT_STRING_OPTION(CORVANE_API, KT_TEMPDIFFMODELTYPE_TUBRX_COOLANT)

// The coolant of a multitube plug-flow reactor, lumped per axial cell: nodes 0..NPTS, one
// property sub-model per node of the phases it flows in.
class CORVANE_API KT_TUBRX_COOLANT : public KT_GENERICMODEL {
#define KT_CLASS KT_TUBRX_COOLANT
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_coolant.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_TUBRX_COOLANT)
KT_DECLARE_WRAPPERS(KT_COOLTYPEOPT_TUBRX_COOLANT)
KT_DECLARE_WRAPPERS(KT_TEMPDIFFMODELTYPE_TUBRX_COOLANT)
