#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// Heat-transfer coefficient method: "Film Coefficient", "Fixed" (the default), "Power-Law Medium"
// or "Power-Law Process".
KT_STRING_OPTION(CORVANE_API, KT_HTCTYPE_THERMOSYPHON)
// Flow basis of the power laws: "Mass" (the default) or "Mole".
KT_STRING_OPTION(CORVANE_API, KT_FLOWTYPE_THERMOSYPHON)

// Thermosyphon reboiler: heats a column draw, flashes it through the one property sub-model its
// phases select and splits it into vapour and liquid; the duty is specified or comes from a medium.
class CORVANE_API KT_THERMOSYPHON : public KT_GENERICMODEL {
#define KT_CLASS KT_THERMOSYPHON
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "thermosyphon.def"
#include "kt_class_body.inc"

    double Sigma190702232();
};

KT_DECLARE_WRAPPERS(KT_THERMOSYPHON)
KT_DECLARE_WRAPPERS(KT_HTCTYPE_THERMOSYPHON)
KT_DECLARE_WRAPPERS(KT_FLOWTYPE_THERMOSYPHON)
