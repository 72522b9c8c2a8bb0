#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Inlet mixer without reverse flow; base of the reactor models and the compressor intercooler.
class CORVANE_API KT_INLETMIXERFWD : public KT_GENERICMODEL {
#define KT_CLASS KT_INLETMIXERFWD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "inletmixerfwd.def"
#include "kt_class_body.inc"

    double Sigma188006616();
    double Sigma188008384(KT_StringSetIter& j);
    double Sigma188010296(KT_StringSetIter& j);
    double Sigma188011944();
    double Sigma188013736();
    double Min188014736(int k, double x);
};

KT_DECLARE_WRAPPERS(KT_INLETMIXERFWD)
