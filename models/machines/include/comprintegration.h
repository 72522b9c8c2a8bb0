#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

KT_STRING_OPTION(CORVANE_API, KT_COMPRINTEGRATIONSTEP_COMPRINTEGRATION)
KT_STRING_OPTION(CORVANE_API, KT_COMPRINTEGRATIONMETHOD_COMPRINTEGRATION)

// Polytropic head of a compression, integrated piecewise between the suction and the discharge
// state with a property sub-model at every interior point. A port-less sub-model of a
// compressor block, which supplies the two end states through external references.
class CORVANE_API KT_COMPRINTEGRATION : public KT_GENERICMODEL {
#define KT_CLASS KT_COMPRINTEGRATION
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "comprintegration.def"
#include "kt_class_body.inc"
public:
    double Sigma188839424();
};

KT_DECLARE_WRAPPERS(KT_COMPRINTEGRATION)
KT_DECLARE_WRAPPERS(KT_COMPRINTEGRATIONSTEP_COMPRINTEGRATION)
KT_DECLARE_WRAPPERS(KT_COMPRINTEGRATIONMETHOD_COMPRINTEGRATION)
