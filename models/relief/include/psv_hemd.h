#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// "Stage1" holds both mass fluxes at their values while a start is prepared.
KT_STRING_OPTION(CORVANE_API, KT_INITMETHODS_PSV_HEMD)

// The homogeneous-equilibrium (omega) relief method of DIERS: omega from the mixture's volume at
// the inlet and at a reference state reached by an isentropic flash.
class CORVANE_API KT_PSV_HEMD : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_HEMD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_hemd.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PSV_HEMD)
KT_DECLARE_WRAPPERS(KT_INITMETHODS_PSV_HEMD)
// The relief valve's conditional array FHEMD.
KT_DECLARE_ELEMENT_ARRAY(KT_PSV_HEMD)
