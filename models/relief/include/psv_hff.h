#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// "Stage1" holds both mass fluxes at their values while a start is prepared.
KT_STRING_OPTION(CORVANE_API, KT_INITMETHODS_PSV_HFF)

// Henry and Fauske's frozen-flow relief method: the throat state from an isentropic flash of
// the inlet mixture, the vapour mass fraction frozen at its inlet value through the nozzle.
class CORVANE_API KT_PSV_HFF : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_HFF
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_hff.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PSV_HFF)
KT_DECLARE_WRAPPERS(KT_INITMETHODS_PSV_HFF)
// The relief valve's conditional array FHFF.
KT_DECLARE_ELEMENT_ARRAY(KT_PSV_HFF)
