#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"
#include "pack_flood.h"
#include "powerlaw.h"
#include "tray_flood.h"
#include "userreaction.h"

// The stage's own options.
KT_STRING_OPTION(CORVANE_API, KT_FLOWOPTTYPE_STAGE)
KT_INTEGER_OPTION_DEFAULT(CORVANE_API, KT_HOLDUPBASIS_STAGE)
KT_STRING_OPTION(CORVANE_API, KT_REACVAL_STAGE)
KT_STRING_OPTION(CORVANE_API, KT_SCOPTTYPE_STAGE)

// One equilibrium stage of a column, a tray or a packed section; its geometry items also
// describe a reflux drum or a sump. Holdup and energy balance, hydraulics, heat exchange,
// reactions, draws and feeds, with the property and kinetics sub-models these need.
class CORVANE_API KT_STAGE : public KT_GENERICMODEL {
#define KT_CLASS KT_STAGE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "stage.def"
#include "kt_class_body.inc"

    // Numeric twins of the sums and minima of the equations, for other model libraries.
#define KT_STAGE_SUM(N, E) double N();
#define KT_STAGE_SUM_AT(N, E) double N(KT_StringSetIter& c);
#define KT_STAGE_MIN(N, E) double N(KT_IntegerSetIter& h, int position, double value);
#include "stage_aggregates.def"
#undef KT_STAGE_SUM
#undef KT_STAGE_SUM_AT
#undef KT_STAGE_MIN

private:
    // The later statements (reactions, heat duty, draws, relief, feeds, vapour outlet), kept apart
    // from the frame that calls them after the first ones.
    template <class P>
    void LaterStatements(P& x);
};

KT_DECLARE_WRAPPERS(KT_STAGE)
KT_DECLARE_WRAPPERS(KT_FLOWOPTTYPE_STAGE)
KT_DECLARE_WRAPPERS(KT_HOLDUPBASIS_STAGE)
KT_DECLARE_WRAPPERS(KT_REACVAL_STAGE)
KT_DECLARE_WRAPPERS(KT_SCOPTTYPE_STAGE)
