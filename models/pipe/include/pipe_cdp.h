#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "pipeprescalc.h"

// Lumped pipe: one segment between its own ports, with the phase state at both ends, a plug-flow
// residence volume, heat-duty options and two pressure-drop elements.
class CORVANE_API KT_PIPE_CDP : public KT_GENERICMODEL {
#define KT_CLASS KT_PIPE_CDP
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_cdp.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PIPE_CDP)
