#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Relief flow of an incompressible fluid; the relief valve holds it as its default flow method.
class CORVANE_API KT_PSV_SIMPLE : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_SIMPLE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_simple.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PSV_SIMPLE)
// The relief valve's conditional array FSIMPLE.
KT_DECLARE_ELEMENT_ARRAY(KT_PSV_SIMPLE)
