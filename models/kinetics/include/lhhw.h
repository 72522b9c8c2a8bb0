#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Langmuir-Hinshelwood-Hougen-Watson kinetics: per-reaction rates, component rates and the duty
// from the heats of reaction, for a host defined in another model library.
class CORVANE_API KT_LHHW : public KT_GENERICMODEL {
#define KT_CLASS KT_LHHW
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "lhhw.def"
#include "kt_class_body.inc"

    // Numeric twins of the sums and products of the assignments and equations (current values).
    // A Prod leaves out the factor at zero-based component position skip (-1: none).
    double Sigma100970096(KT_IntegerSetIter& i);
    double Prod100981456(KT_IntegerSetIter& i, KT_IntegerSetIter& j, int skip);
    double Sigma100981664(KT_IntegerSetIter& i);
    double Prod188199120(KT_IntegerSetIter& i, KT_IntegerSetIter& j, int skip);
    double Sigma188198576(KT_IntegerSetIter& i);
    double Prod188204576(KT_IntegerSetIter& i, int skip);
    double Prod188206280(KT_IntegerSetIter& i, int skip);
    double Sigma188212304(KT_StringSetIter& c);
    double Sigma188215128(KT_IntegerSetIter& i);
    double Sigma188216448(KT_IntegerSetIter& i);
    double Sigma188219264();
};

KT_DECLARE_WRAPPERS(KT_LHHW)
