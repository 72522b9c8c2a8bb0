#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// Options of the user-kinetics sub-model.
KT_STRING_OPTION(CORVANE_API, KT_COOLTYPEOPT_USERREACTION)
KT_STRING_OPTION(CORVANE_API, KT_MODELTYPE_USERREACTION)
KT_INTEGER_OPTION_DEFAULT(CORVANE_API, KT_HOLDUPBASIS_USERREACTION)
KT_INTEGER_OPTION(CORVANE_API, KT_RPHASETYP_USERREACTION)

// User kinetics: hands one reacting holdup to the user routine that the host kind selects,
// and forms the reaction rates, heats of reaction and their duty.
class CORVANE_API KT_USERREACTION : public KT_GENERICMODEL {
#define KT_CLASS KT_USERREACTION
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "userreaction.def"
#include "kt_class_body.inc"

    double Sigma188321496(KT_IntegerSetIter& r);
    double Sigma188323792(KT_IntegerSetIter& r);
    double Sigma188325112(KT_IntegerSetIter& r);
    double Sigma188327920();
};

KT_DECLARE_WRAPPERS(KT_USERREACTION)
KT_DECLARE_ELEMENT_ARRAY(KT_USERREACTION)
KT_DECLARE_WRAPPERS(KT_COOLTYPEOPT_USERREACTION)
KT_DECLARE_WRAPPERS(KT_MODELTYPE_USERREACTION)
KT_DECLARE_WRAPPERS(KT_HOLDUPBASIS_USERREACTION)
KT_DECLARE_WRAPPERS(KT_RPHASETYP_USERREACTION)
