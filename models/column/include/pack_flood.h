#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Pressure drop/flow relation of the Kister-Gill flood point: "QN" or "Leva".
KT_STRING_OPTION(CORVANE_API, KT_PRESSFLOWPARAM_PACK_FLOOD)

// Flooding factor of a packed stage; a conditional sub-model of the column stages.
class CORVANE_API KT_PACK_FLOOD : public KT_GENERICMODEL {
#define KT_CLASS KT_PACK_FLOOD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pack_flood.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PACK_FLOOD)
KT_DECLARE_ELEMENT_ARRAY(KT_PACK_FLOOD)
KT_DECLARE_WRAPPERS(KT_PRESSFLOWPARAM_PACK_FLOOD)
