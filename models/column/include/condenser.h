#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// The condenser's own options: heat option, HTC method, power-law flow basis, exchanger side.
KT_STRING_OPTION(CORVANE_API, KT_FLOWTYPE_CONDENSER)
KT_STRING_OPTION(CORVANE_API, KT_HEATOPTTYPE2_CONDENSER)
KT_STRING_OPTION(CORVANE_API, KT_HTCTYPE_CONDENSER)
KT_STRING_OPTION(CORVANE_API, KT_HXTYPE_CONDENSER)

// Overhead condenser of the equilibrium column: one flash sub-model by the valid phases (true
// components for an electrolyte vapour-liquid flash), balances, duty and an external form that
// hands its heat stream on through OUT_CHS.
class CORVANE_API KT_CONDENSER : public KT_GENERICMODEL {
#define KT_CLASS KT_CONDENSER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "condenser.def"
#include "kt_class_body.inc"

    double Sigma190055128();
    double Sigma190055672();
    double Sigma190056016();
    double Sigma190061104(KT_StringSetIter& component);
    double Sigma190063656(KT_StringSetIter& component);
    double Sigma190067536();
    double Sigma190072936();
    double Sigma190074808();
    double Sigma190078312();
    double Sigma190081152();
};

KT_DECLARE_WRAPPERS(KT_CONDENSER)
KT_DECLARE_WRAPPERS(KT_FLOWTYPE_CONDENSER)
KT_DECLARE_WRAPPERS(KT_HEATOPTTYPE2_CONDENSER)
KT_DECLARE_WRAPPERS(KT_HTCTYPE_CONDENSER)
KT_DECLARE_WRAPPERS(KT_HXTYPE_CONDENSER)
