#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// The fire standard the heat load follows.
KT_STRING_OPTION(CORVANE_API, KT_FIRESTANDARDTYPE_FIRECALCS)
// Whether the holding block sizes a discharge area; nothing here reads it.
KT_LOGICAL_OPTION(CORVANE_API, KT_DISCHARGEAREACALCTYPE_FIRECALCS)

// A vessel's fire case: the level and wetted area exposed to a pool fire and its heat load
// under API 521, API 2000 or NFPA 30. Blocks of other libraries hold it.
class CORVANE_API KT_FIRECALCS : public KT_GENERICMODEL {
#define KT_CLASS KT_FIRECALCS
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "firecalcs.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_FIRECALCS)
KT_DECLARE_WRAPPERS(KT_FIRESTANDARDTYPE_FIRECALCS)
KT_DECLARE_WRAPPERS(KT_DISCHARGEAREACALCTYPE_FIRECALCS)
