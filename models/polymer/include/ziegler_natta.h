#pragma once
#include "corvane_api.h"
#include "znglobal.h"

// Ziegler-Natta site and moment kinetics: rate constants of the 28 reaction types from the
// reaction set that "ZN" names, component rates, catalyst-site balances, live-chain moments and
// the polymer-attribute rates of the enclosing plug-in. The plug-ins hold it as "ZN".
class CORVANE_API KT_ZIEGLERNATTA4 : public KT_GENERICMODEL {
#define KT_CLASS KT_ZIEGLERNATTA4
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "ziegler_natta.def"
#include "kt_class_body.inc"

    KT_SetValue& UnionFn129721736();

    // The sums of the equation section by value, for other model libraries; nothing here calls
    // them but a sum held in another's term, called by its holder.
    using ArgI = KT_IntegerSetIter&;
    using ArgS = KT_StringSetIter&;
#define KT_ZN_SIGMA(NAME, EQUATION, POSITION, PARAMETERS, ARGUMENTS, LOOPS, TERM) double NAME PARAMETERS;
#include "ziegler_natta_sums.def"
#undef KT_ZN_SIGMA

    // A set of the reaction set for a dimension; an empty one while there is none to reach.
    KT_STRINGSET& ZNSet(KT_STRINGSET KT_ZNGLOBAL::*member);

    // The statements, in the order the frame runs them.
    template <class Pass>
    void RateConstants(Pass& x, KT_ZNGLOBAL& zn);
    template <class Pass>
    void SpeciesRates(Pass& x, KT_ZNGLOBAL& zn);
    template <class Pass>
    void CatalystSites(Pass& x, KT_ZNGLOBAL& zn);
    template <class Pass>
    void ChainsAndSegments(Pass& x, KT_ZNGLOBAL& zn);
    // A site's moment attributes, inside the site loop of ChainsAndSegments.
    template <class Pass, class Terms, class Site, class Selected, class Tdb, class SegmentOf>
    void SiteMoments(Pass& x, Terms& t, Site s, Selected& selected, Tdb& tdb, SegmentOf& segmentOf);
};

KT_DECLARE_WRAPPERS(KT_ZIEGLERNATTA4)
// The plug-ins' conditional sub-model "ZN".
KT_DECLARE_ELEMENT_ARRAY(KT_ZIEGLERNATTA4)
