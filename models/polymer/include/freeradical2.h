#pragma once
#include "corvane_api.h"
#include "frglobal2.h"
#include "frmech2.h"
#include "kt_base.h"
#include "kt_generated.h"

// Second free-radical kinetics wrapper: gel-effect factors by correlation number, GF(0) for the
// reactions without one.
class CORVANE_API KT_FREERADICAL2 : public KT_GENERICMODEL {
#define KT_CLASS KT_FREERADICAL2
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "freeradical2.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_FREERADICAL2)
// The second plug-in's conditional sub-model "FR".
KT_DECLARE_ELEMENT_ARRAY(KT_FREERADICAL2)
