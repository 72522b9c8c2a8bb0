#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Relief flow of a compressible fluid through the valve nozzle, critical or not.
class CORVANE_API KT_PSV_VAP : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_VAP
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_vap.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PSV_VAP)
// The relief valve's conditional array FVAP.
KT_DECLARE_ELEMENT_ARRAY(KT_PSV_VAP)
