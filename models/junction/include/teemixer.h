#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Pipe-network tee: a feed on the straight line and a feed through the leg join into one
// product; the leg is charged with a velocity-head pressure drop.
class CORVANE_API KT_TEEMIXER : public KT_GENERICMODEL {
#define KT_CLASS KT_TEEMIXER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "teemixer.def"
#include "kt_class_body.inc"

    double Sigma222588640();
    double Sigma222589360();
    KT_SetValue& UnionFn179897016();
    double Sigma222663704();
    double Sigma222664376(KT_StringSetIter& g);
    double Sigma222665088();

    // Points of the molecular-weight distribution: NPTSMWD while the distribution is on and a
    // feed carries polymer, else none.
    int SamplePoints();
};

KT_DECLARE_WRAPPERS(KT_TEEMIXER)
