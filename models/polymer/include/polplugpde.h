#pragma once
#include "corvane_api.h"
#include "freeradical2.h"
#include "frglobal.h"
#include "frglobal2.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "ziegler_natta.h"
#include "znglobal.h"

// Second polymer kinetics plug-in: the second free-radical reaction set and wrapper, no liquid
// volume in the molar rates.
class CORVANE_API KT_POLPLUGPDE : public KT_GENERICMODEL {
#define KT_CLASS KT_POLPLUGPDE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "polplugpde.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_POLPLUGPDE)
