#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Duty of each equal cell of a tubular reactor through its wall to one coolant temperature.
class CORVANE_API KT_TUBRX_TCOOL : public KT_GENERICMODEL {
#define KT_CLASS KT_TUBRX_TCOOL
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_tcool.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_TUBRX_TCOOL)
