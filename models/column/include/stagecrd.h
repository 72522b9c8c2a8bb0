#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "pack_flood.h"
#include "tray_flood.h"

// One tray or packed stage of a petroleum column: equilibrium or thermal-efficiency outlet states,
// one liquid or a liquid with free water, feeds from above and on the stage, reverse vapour flow,
// tray or packing hydraulics, draws, relief and heat duty.
class CORVANE_API KT_STAGECRD : public KT_GENERICMODEL {
#define KT_CLASS KT_STAGECRD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "stagecrd.def"
#include "kt_class_body.inc"

    // Numeric twins of the sums and the minimum of the equations, for other model libraries.
#define KT_STAGECRD_SUM(N, E) double N();
#define KT_STAGECRD_SUM_AT(N, E) double N(KT_StringSetIter& i);
#define KT_STAGECRD_MIN(N, E) double N(KT_IntegerSetIter& h, int position, double value);
#include "stagecrd_aggregates.def"
#undef KT_STAGECRD_SUM
#undef KT_STAGECRD_SUM_AT
#undef KT_STAGECRD_MIN
};

KT_DECLARE_WRAPPERS(KT_STAGECRD)

// Which conditional sub-models exist: the index sets, the assignments and both equation passes
// ask these, each with the values it may read.
namespace kt::stagecrd {
// A flooding sub-model on a stage above the last; belowLast() is asked only where the rest holds,
// so that the stage's place is read only where it decides.
template <class F>
bool TrayFlood(int nhypass, const char* floodCalc, F&& belowLast)
{
    return nhypass == 0 && kt::Is(floodCalc, "Yes") && belowLast();
}
template <class F>
bool PackFlood(int nhypass, const char* floodCalc, F&& belowLast)
{
    return nhypass == 7 && kt::Is(floodCalc, "Yes") && belowLast();
}
inline bool TrayFlood(int nhypass, const char* floodCalc, int stage, int nstage)
{
    return TrayFlood(nhypass, floodCalc, [&] { return stage < nstage; });
}
inline bool PackFlood(int nhypass, const char* floodCalc, int stage, int nstage)
{
    return PackFlood(nhypass, floodCalc, [&] { return stage < nstage; });
}
// The hydraulic vapour state: procedure trays, a Murphree efficiency or flooding.
inline bool HydraulicVapour(int nhypass, const char* efftype, const char* floodCalc)
{
    return (nhypass >= 1 && nhypass <= 6) || kt::Is(efftype, "Murphree") || kt::Is(floodCalc, "Yes");
}
using kt::OneIf;
}  // namespace kt::stagecrd
// The side stripper's stage array.
KT_DECLARE_ELEMENT_ARRAY(KT_STAGECRD)
