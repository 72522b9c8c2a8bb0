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

extern template class CORVANE_API KT_External<KT_PACK_FLOOD>;
extern template class CORVANE_API KT_Virtual<KT_PACK_FLOOD>;
extern template class CORVANE_API KT_ARRAY_I<KT_PACK_FLOOD, KT_PACK_FLOOD>;
extern template class CORVANE_API KT_External<KT_ARRAY_I<KT_PACK_FLOOD, KT_PACK_FLOOD>>;
extern template class CORVANE_API KT_Virtual<KT_ARRAY_I<KT_PACK_FLOOD, KT_PACK_FLOOD>>;
extern template class CORVANE_API KT_External<KT_PRESSFLOWPARAM_PACK_FLOOD>;
extern template class CORVANE_API KT_Virtual<KT_PRESSFLOWPARAM_PACK_FLOOD>;
