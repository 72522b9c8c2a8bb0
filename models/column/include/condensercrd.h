#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// The petroleum condenser's own options, equal in text to the equilibrium condenser's but types of
// their own.
KT_STRING_OPTION(CORVANE_API, KT_FLOWTYPE_CONDENSERCRD)
KT_STRING_OPTION(CORVANE_API, KT_HEATOPTTYPE2_CONDENSERCRD)
KT_STRING_OPTION(CORVANE_API, KT_HTCTYPE_CONDENSERCRD)
KT_STRING_OPTION(CORVANE_API, KT_HXTYPE_CONDENSERCRD)

// Overhead condenser of the petroleum column: a vapour and a liquid product, subcooling, a vapour
// thermal efficiency, a Murphree vapour composition, an orifice pressure drop and one flash per
// feed named in ONS.
class CORVANE_API KT_CONDENSERCRD : public KT_GENERICMODEL {
#define KT_CLASS KT_CONDENSERCRD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "condensercrd.def"
#include "kt_class_body.inc"

    double Sigma190283880(KT_StringSetIter& component);
    double Sigma190285224(KT_StringSetIter& component);
    double Sigma190287344();
    double Sigma190288208();
    double Sigma190289416();
    double Sigma190290320();
    double Sigma190292744();
    double Sigma190295688();
    double Sigma190297456();
    double Sigma190297648();
    double Sigma190298256();
    double Sigma190298456();
    double Sigma190300432(KT_StringSetIter& component);
    double Sigma190301280(KT_StringSetIter& component);
    double Sigma190302528(KT_StringSetIter& component);
    double Sigma190306256(KT_StringSetIter& component);
    double Sigma190307104(KT_StringSetIter& component);
    double Sigma190310144();
    double Sigma190310856();
    double Sigma190311968();
    double Sigma190313768();
    double Sigma190317248();
    double Sigma190317960();
    double Sigma190324000();
    double Sigma190324200();
    double Sigma190326008(KT_StringSetIter& component);
    double Sigma190326856(KT_StringSetIter& component);
    double Sigma190353936();
    double Sigma190356960();
    double Sigma190361832();
    double Sigma190364872();

    // The feeds that enter whole as liquid: (ONS_TOT - ONS) - ONSVAP, as current values.
    KT_StrSetValue LiquidFeeds();
};

KT_DECLARE_WRAPPERS(KT_CONDENSERCRD)
KT_DECLARE_WRAPPERS(KT_FLOWTYPE_CONDENSERCRD)
KT_DECLARE_WRAPPERS(KT_HEATOPTTYPE2_CONDENSERCRD)
KT_DECLARE_WRAPPERS(KT_HTCTYPE_CONDENSERCRD)
KT_DECLARE_WRAPPERS(KT_HXTYPE_CONDENSERCRD)
