#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "psv_specvolc.h"

// Diener and Schmidt's two-phase relief method: the critical and the actual flux by integration
// of the fitted specific volume, slip at throat and outlet, and a momentum balance between them.
class CORVANE_API KT_PSV_DIENER : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_DIENER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_diener.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PSV_DIENER)
// The relief valve's conditional array FDIENER.
KT_DECLARE_ELEMENT_ARRAY(KT_PSV_DIENER)
