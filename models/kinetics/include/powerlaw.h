#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Power-law kinetics: concentrations in each reaction's basis, Arrhenius rates, component
// rates and the duty of the heats of reaction. The column stage holds it as "POW".
class CORVANE_API KT_POWERLAW : public KT_GENERICMODEL {
#define KT_CLASS KT_POWERLAW
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "powerlaw.def"
#include "kt_class_body.inc"

    // Numeric twins of the products and sums the equations state with set operators.
    double Prod188077768(KT_IntegerSetIter& reaction, int skip);
    double Prod188081264(KT_IntegerSetIter& reaction, int skip);
    double Sigma188082800(KT_StringSetIter& component);
    double Sigma188085624(KT_IntegerSetIter& reaction);
    double Sigma188086944(KT_IntegerSetIter& reaction);
    double Sigma188089760();
};

KT_DECLARE_WRAPPERS(KT_POWERLAW)
// The stage's conditional array "POW", with its link and slot forms.
KT_DECLARE_ELEMENT_ARRAY(KT_POWERLAW)
