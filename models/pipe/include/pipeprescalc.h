#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Pressure drops of one point of a pipe over a length DX; every pipe of the library holds an
// array of them.
class CORVANE_API KT_PIPEPRESCALC : public KT_GENERICMODEL {
#define KT_CLASS KT_PIPEPRESCALC
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipeprescalc.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_PIPEPRESCALC)
// The pipes' array PCALC.
KT_DECLARE_ELEMENT_ARRAY(KT_PIPEPRESCALC)
