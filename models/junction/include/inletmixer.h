/*
 * Declares the mixer class: three macros name the class, its base and its item list ahead of the
 * class body include, and evaluators for five sums and one minimum follow.
 */
#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Inlet mixer for simulations that may reverse flow.
class CORVANE_API KT_INLETMIXER : public KT_GENERICMODEL {
#define KT_CLASS KT_INLETMIXER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "inletmixer.def"
#include "kt_class_body.inc"

    double Sigma187980872();
    double Sigma187982664(KT_StringSetIter& j);
    double Sigma187984576(KT_StringSetIter& j);
    double Sigma187986192();
    double Sigma187987984();
    double Min187989600(int k, double x);
};

KT_DECLARE_WRAPPERS(KT_INLETMIXER)
