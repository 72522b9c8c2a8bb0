#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// The reboiler's heat option: the stage's options and condensing steam.
KT_STRING_OPTION(CORVANE_API, KT_HEATOPTTYPE2_REBOILERCRD)

// Bottom stage of a petroleum column with its reboiler: one liquid or a liquid with free water,
// thermal and Murphree efficiencies, feeds from above and on the stage, a sump whose level drives
// the bottoms overflow, draws, relief and five ways of heating.
class CORVANE_API KT_REBOILERCRD : public KT_GENERICMODEL {
#define KT_CLASS KT_REBOILERCRD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "reboilercrd.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_REBOILERCRD)
KT_DECLARE_WRAPPERS(KT_HEATOPTTYPE2_REBOILERCRD)
// The side stripper's reboiler array.
KT_DECLARE_ELEMENT_ARRAY(KT_REBOILERCRD)
