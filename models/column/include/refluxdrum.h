#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Overhead drum of a column: component and energy holdups of one liquid or a liquid with free
// water, levels from the vessel geometry, outlet overflows, hydrostatic head and heat loss.
class CORVANE_API KT_REFLUXDRUM : public KT_GENERICMODEL {
#define KT_CLASS KT_REFLUXDRUM
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "refluxdrum.def"
#include "kt_class_body.inc"

    double Sigma197160432();
};

KT_DECLARE_WRAPPERS(KT_REFLUXDRUM)
