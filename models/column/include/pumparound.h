#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// Where a pumparound's vapour or liquid returns: "CONDENSER", "DECANTER" or "STAGE" (the default).
KT_STRING_OPTION(CORVANE_API, KT_DESTPARAMETER_PUMPAROUND)

// Pumparound: a column draw heated or cooled and flashed through the one property sub-model its
// phases select, returned as vapour and liquid.
class CORVANE_API KT_PUMPAROUND : public KT_GENERICMODEL {
#define KT_CLASS KT_PUMPAROUND
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pumparound.def"
#include "kt_class_body.inc"

    double Sigma190587424();
};

KT_DECLARE_WRAPPERS(KT_PUMPAROUND)
KT_DECLARE_WRAPPERS(KT_DESTPARAMETER_PUMPAROUND)
