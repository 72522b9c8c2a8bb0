#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Liquid holdup of two-phase pipe flow by Beggs and Brill, with smooth switches between the
// flow patterns.
class CORVANE_API KT_BBH : public KT_GENERICMODEL {
#define KT_CLASS KT_BBH
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "bbh.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_BBH)
