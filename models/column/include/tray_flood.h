#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Flooding factor of a simple tray; the column stages hold it as a conditional sub-model.
class CORVANE_API KT_TRAY_FLOOD : public KT_GENERICMODEL {
#define KT_CLASS KT_TRAY_FLOOD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tray_flood.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_TRAY_FLOOD)
// The stages' conditional array TRAY_FLOOD.
KT_DECLARE_ELEMENT_ARRAY(KT_TRAY_FLOOD)
