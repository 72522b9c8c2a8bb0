#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "psv_specvolc.h"

// The ideal homogeneous-equilibrium relief method by Simpson integration of the fitted specific
// volume from the inlet pressure; the vena contracta state from an isentropic flash.
class CORVANE_API KT_PSV_HEMS : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_HEMS
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_hems.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PSV_HEMS)
// The relief valve's conditional arrays FHEMS and FHEMS_STAG.
KT_DECLARE_ELEMENT_ARRAY(KT_PSV_HEMS)
