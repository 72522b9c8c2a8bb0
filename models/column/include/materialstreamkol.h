#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// A stream inside a column: copies its inlet to its outlet and reports flows, molar weight,
// densities and fractions, optionally held to a specified molar or mass flow.
class CORVANE_API KT_MATERIALSTREAMKOL : public KT_GENERICSTREAM {
#define KT_CLASS KT_MATERIALSTREAMKOL
#define KT_BASE KT_GENERICSTREAM
#define KT_ITEMS "materialstreamkol.def"
#include "kt_class_body.inc"

    double Sigma202615784();
    double Sigma202456264();
    double Sigma202462216(KT_StringSetIter& i);
    double Sigma202463016(KT_StringSetIter& i);
};

KT_DECLARE_WRAPPERS(KT_MATERIALSTREAMKOL)
