#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Pipe-network tee: one feed divides by split fractions between the straight line and the leg;
// the leg is charged with a velocity-head pressure drop.
class CORVANE_API KT_TEESPLITTER : public KT_GENERICMODEL {
#define KT_CLASS KT_TEESPLITTER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "teesplitter.def"
#include "kt_class_body.inc"

    double Sigma222808008();
    double Sigma222808704();
    double Sigma222810184();
    double Sigma222837136();
    double Sigma222837856();
    double Sigma222838904();
    double Sigma222839624();
    KT_SetValue& UnionFn180385936();
    double Sigma222897856();
    double Sigma222898520(KT_StringSetIter& g);
    double Sigma222899232();
};

KT_DECLARE_WRAPPERS(KT_TEESPLITTER)
