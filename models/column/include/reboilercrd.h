#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// The reboiler's heat option: the stage's options and condensing steam.
KT_STRING_OPTION(CORVANE_API, KT_HEATOPTTYPE2_REBOILERCRD)

// Bottom stage of a petroleum column with its reboiler: one liquid or a liquid with free water,
// thermal and Murphree efficiencies, feeds from above and on the stage, a sump whose level drives
// the bottoms overflow, draws, relief and five ways of heating.
class CORVANE_API KT_REBOILERCRD : public KT_GENERICMODEL {
#define KT_CLASS KT_REBOILERCRD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "reboilercrd.def"
#include "kt_class_body.inc"

    double Sigma196898696(KT_StringSetIter& i);
    double Sigma196899192(KT_StringSetIter& i);
    double Sigma196900040(KT_StringSetIter& i);
    double Sigma196902056(KT_StringSetIter& i);
    double Sigma196902552(KT_StringSetIter& i);
    double Sigma196903400(KT_StringSetIter& i);
    double Sigma196905664(KT_StringSetIter& i);
    double Sigma196906296(KT_StringSetIter& i);
    double Sigma196907144(KT_StringSetIter& i);
    double Sigma196909352(KT_StringSetIter& i);
    double Sigma196909984(KT_StringSetIter& i);
    double Sigma196910832(KT_StringSetIter& i);
    double Sigma196929448();
    double Sigma196930024(KT_StringSetIter& i);
    double Sigma196933536(KT_StringSetIter& i);
    double Sigma196935120(KT_StringSetIter& i);
    double Sigma196936592();
    double Sigma196938696();
    double Sigma196940152();
    double Sigma196941280();
    double Sigma196941472();
    double Sigma196942664();
    double Sigma196942864();
    double Sigma196943056();
    double Sigma196950352();
    double Sigma196951064();
    double Sigma196953616(KT_StringSetIter& i);
    double Sigma196954464(KT_StringSetIter& i);
    double Sigma196961584();
    double Sigma196961824();
    double Sigma196963120(KT_StringSetIter& i);
    double Sigma196964104(KT_StringSetIter& i);
    double Sigma196965848();
    double Sigma196966696();
    double Sigma196969544();
    double Sigma196976296();
    double Sigma196977008();
    double Sigma196977760();
    double Sigma196981392(KT_StringSetIter& i);
    double Sigma196982240(KT_StringSetIter& i);
    double Sigma196983128(KT_StringSetIter& i);
    double Sigma196989936();
    double Sigma196990096();
    double Sigma196991720();
    double Sigma196991880();
    double Sigma197011232();
    double Sigma197013176();
    double Sigma197015616();
    double Sigma197019328();
    double Sigma197022864();
    double Sigma197025928();

    // The feeds of FON the sums take whole, by the names the sets give: vapour (ONSVAP) and
    // liquid ((ONS_TOT - ONS) - ONSVAP), current values.
    KT_StrSetValue VapourFeeds();
    KT_StrSetValue LiquidFeeds();
};

KT_DECLARE_WRAPPERS(KT_REBOILERCRD)
KT_DECLARE_WRAPPERS(KT_HEATOPTTYPE2_REBOILERCRD)
// The side stripper's reboiler array.
KT_DECLARE_ELEMENT_ARRAY(KT_REBOILERCRD)
