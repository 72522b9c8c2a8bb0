#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Heat flux along a plug-flow reactor from one coolant temperature or a coolant profile.
class CORVANE_API KT_TUBRX_TCOOL1 : public KT_GENERICMODEL {
#define KT_CLASS KT_TUBRX_TCOOL1
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_tcool1.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_TUBRX_TCOOL1)
