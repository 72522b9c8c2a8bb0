#pragma once
#include "corvane_api.h"
#include "inletmixerfwd.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"
#include "reactor_common.h"

// Reactor type: "CSTR", "Instantaneous" (the default) or "PFR".
KT_STRING_OPTION(CORVANE_API, KT_REACTORTYPE_REACTORBASE)

// Reduced reactor and vessel model: the forward inlet mixer's feed, then holdups, duty and
// pressure by the reactor type, the valid phases and the heat-transfer option.
class CORVANE_API KT_REACTORBASE : public KT_INLETMIXERFWD {
#define KT_CLASS KT_REACTORBASE
#define KT_BASE KT_INLETMIXERFWD
#define KT_ITEMS "reactorbase.def"
#include "kt_class_body.inc"

    double Sigma192038632();
    double Sigma192099280();
    double Max192069168(int index, double value);
    double Max192075200(int index, double value);
};

KT_DECLARE_WRAPPERS(KT_REACTORBASE)
KT_DECLARE_WRAPPERS(KT_REACTORTYPE_REACTORBASE)
