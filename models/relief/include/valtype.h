#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// The characteristic curve, by name.
KT_STRING_OPTION(CORVANE_API, KT_VALVECHAR_VALTYPE)

// A control valve's coefficient against its opening; blocks of other libraries hold it and
// share their recovery and pressure-drop-ratio factors with it.
class CORVANE_API KT_VALTYPE : public KT_GENERICMODEL {
#define KT_CLASS KT_VALTYPE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "valtype.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_VALTYPE)
KT_DECLARE_WRAPPERS(KT_VALVECHAR_VALTYPE)
