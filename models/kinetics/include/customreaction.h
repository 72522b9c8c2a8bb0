#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Kinetics with custom rates: concentrations in one basis, a rate per reaction, the component
// rates from the stoichiometry and the duty from the heats of reaction.
class CORVANE_API KT_CUSTOMREACTION : public KT_GENERICMODEL {
#define KT_CLASS KT_CUSTOMREACTION
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "customreaction.def"
#include "kt_class_body.inc"

    double Sigma188432832(KT_StringSetIter& c);
    double Sigma188433912();
};

KT_DECLARE_WRAPPERS(KT_CUSTOMREACTION)
