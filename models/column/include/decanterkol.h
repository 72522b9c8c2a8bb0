#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// The decanter's two liquids: "Liquid-Liquid" (the default) or "Liquid-FreeWater".
KT_STRING_OPTION(CORVANE_API, KT_VALIDDECPHASETYPE_DECANTERKOL)

// Decanter of a column: two liquid phases with component and energy holdups, levels from the
// vessel geometry, return streams per liquid with their overflows, and one combined draw.
class CORVANE_API KT_DECANTERKOL : public KT_GENERICMODEL {
#define KT_CLASS KT_DECANTERKOL
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "decanterkol.def"
#include "kt_class_body.inc"

    double Sigma190469016();
    double Sigma190469520(KT_StringSetIter& c);
    double Sigma190470480(KT_StringSetIter& c);
    double Sigma190472040(KT_StringSetIter& c);
    double Sigma190473144(KT_StringSetIter& c);
    double Sigma190474784(KT_StringSetIter& c);
    double Sigma190476560();
    double Sigma190477384();
    double Sigma190478672();
    double Sigma190479632();
    double Sigma190481136();
};

KT_DECLARE_WRAPPERS(KT_DECANTERKOL)
KT_DECLARE_WRAPPERS(KT_VALIDDECPHASETYPE_DECANTERKOL)
