#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Equivalent length of a pipe with its fittings.
class CORVANE_API KT_PIPEFITTINGS : public KT_GENERICMODEL {
#define KT_CLASS KT_PIPEFITTINGS
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipefittings.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PIPEFITTINGS)
