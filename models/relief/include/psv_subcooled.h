#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Leung and Grolmes' relief flow of a subcooled liquid that flashes in the nozzle.
class CORVANE_API KT_PSV_SUBCOOLED : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_SUBCOOLED
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_subcooled.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PSV_SUBCOOLED)
// The relief valve's conditional array FSC.
KT_DECLARE_ELEMENT_ARRAY(KT_PSV_SUBCOOLED)
