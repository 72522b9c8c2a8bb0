#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// The specific volume of a relieving mixture along its isentropic expansion, fitted through
// flashes at three pressures as v(P) = V_E1 (1 + alpha ((P1 / P)^beta - 1)) for the integral
// relief methods, which hold it as FIT_SPECVOL.
class CORVANE_API KT_PSV_SPECVOLC : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_SPECVOLC
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_specvolc.def"
#include "kt_class_body.inc"

    // The generation rates' sums at the three points, over the component list.
    double Sigma191070016();
    double Sigma191071720();
    double Sigma191073440();
};

KT_DECLARE_WRAPPERS(KT_PSV_SPECVOLC)
