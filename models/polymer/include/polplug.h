#pragma once
#include "corvane_api.h"
#include "freeradical.h"
#include "frglobal.h"
#include "frglobal2.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "ziegler_natta.h"
#include "znglobal.h"

// Polymer kinetics plug-in: a reactor block's polymer reaction rates, from a Ziegler-Natta or
// free-radical child or from a base-library rate procedure.
class CORVANE_API KT_POLPLUG : public KT_GENERICMODEL {
#define KT_CLASS KT_POLPLUG
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "polplug.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_POLPLUG)
