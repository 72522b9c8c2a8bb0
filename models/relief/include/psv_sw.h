#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Schmidt and Westphal's omega method for liquid, two-phase or vapour relief flow.
class CORVANE_API KT_PSV_SW : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_SW
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_sw.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PSV_SW)
// The relief valve's conditional array FSW.
KT_DECLARE_ELEMENT_ARRAY(KT_PSV_SW)
