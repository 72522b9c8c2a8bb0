#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

KT_INTEGER_OPTION(CORVANE_API, KT_RPHASETYP_TUBRX_USERREACTION)

// User kinetics at one point of a plug-flow reactor: the user routine gives the rates per unit
// length, stated here per unit volume of the tubes.
class CORVANE_API KT_TUBRX_USERREACTION : public KT_GENERICMODEL {
#define KT_CLASS KT_TUBRX_USERREACTION
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_userreaction.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_TUBRX_USERREACTION)
KT_DECLARE_WRAPPERS(KT_RPHASETYP_TUBRX_USERREACTION)
