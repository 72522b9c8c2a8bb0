// Petroleum stage: the aggregate members, one expression each, evaluated from current values.
#include "stagecrd.h"

#include "aggregate_terms.h"

using namespace kt::aggterm;

namespace {

// The feeds on the stage counted whole as liquid: (ONS_TOT - ONS) - ONSVAP, left to right.
KT_StrSetValue LiquidFeeds(KT_STAGECRD& m)
{
    // With ONS_TOT {a, b, c}, ONS {a} and ONSVAP {b}, the result is {c}. ONS_TOT must already hold
    // the FON connections, which Assignments gives it at ordinal 148.
    KT_StrSetValue s(m.ONS_TOT.v());
    s -= m.ONS.v();
    s -= m.ONSVAP.v();
    return s;
}
// Each member builds its set as its equation writes it, a set intersected with itself included.
KT_StrSetValue SelfBoth(const XRValue& a) { return Both(a, a); }

}  // namespace

// The expressions, by the names the member table gives them.
struct KT_STAGECRD_Aggregates {
    using It = KT_StringSetIter;
    // The functions here are static and take the model by reference, so they keep no state between
    // calls and the generated members can simply pass *this.
    static double HoldupTotal(KT_STAGECRD& m) { return Total(m.MC, m.ComponentList().v()); }
    static double ReliefComponent(KT_STAGECRD& m, It& i)
    {
        return ComponentFlow(m.RELIEF, SelfBoth(Names(m.RELIEF)), i.v());
    }
    static double FeedComponent(KT_STAGECRD& m, It& i) { return ComponentFlow(m.FON, SelfBoth(Names(m.FON)), i.v()); }
    static double AboveLiquidComponent(KT_STAGECRD& m, It& i)
    {
        // Adds flow times mole share over the feeds above, with X_AB indexed by component and then
        // feed, as byFeed fills it. Flows of 10 and 20 with fractions 0.5 and 0.25 give 5 + 5 =
        // 10.
        return Sigma(m.ABOVES.v(), [&](const char* k) { return Val(m.FL_AB, k) * Val(m.X_AB, i.v(), k); });
    }
    static double ReliefFlow(KT_STAGECRD& m) { return TotalFlow(m.RELIEF); }
    static double FeedEnthalpy(KT_STAGECRD& m) { return EnthalpyFlow(m.FON, SelfBoth(Names(m.FON))); }
    static double AboveLiquidEnthalpy(KT_STAGECRD& m)
    {
        return Sigma(m.ABOVES.v(), [&](const char* k) { return Val(m.FL_AB, k) * Val(m.HL_AB, k); });
    }
    // Feeds in ONS are counted by phase, through FV_ON here and FL_ON in OnLiquidFlow. Feeds
    // outside ONS are counted whole, from the flows of FON itself.
    static double OnVapourFlow(KT_STAGECRD& m) { return Total(m.FV_ON, m.ONS.v()); }
    // The names in ONSVAP are the user's: one that is no connection of FON reads as not a
    // number, so the sum is one too rather than a silently short total.
    static double VapourFeedFlow(KT_STAGECRD& m) { return TotalFlow(m.FON, m.ONSVAP.v()); }
    static double OnLiquidFlow(KT_STAGECRD& m) { return Total(m.FL_ON, m.ONS.v()); }
    static double AboveLiquidFlow(KT_STAGECRD& m) { return Total(m.FL_AB, m.ABOVES.v()); }
    // LiquidFeeds also selects the feeds for the enthalpy and component versions, so the three
    // totals cover the same connections. A feed put in ONSVAP moves out of them and into the
    // VapourFeed sums.
    static double LiquidFeedFlow(KT_STAGECRD& m) { return TotalFlow(m.FON, LiquidFeeds(m)); }
    static double OnVapourEnthalpy(KT_STAGECRD& m)
    {
        return Sigma(m.ONS.v(), [&](const char* k) { return Val(m.FV_ON, k) * Val(m.HV_ON, k); });
    }
    static double VapourFeedEnthalpy(KT_STAGECRD& m) { return EnthalpyFlow(m.FON, m.ONSVAP.v()); }
    static double OnVapourComponent(KT_STAGECRD& m, It& i)
    {
        return Sigma(m.ONS.v(), [&](const char* k) { return Val(m.FV_ON, k) * Val(m.Y_ON, i.v(), k); });
    }
    static double VapourFeedComponent(KT_STAGECRD& m, It& i) { return ComponentFlow(m.FON, m.ONSVAP.v(), i.v()); }
    static double VapDrawFlow(KT_STAGECRD& m) { return TotalFlow(m.VAPDRAW); }
    // The index is ignored, so every component gets the same total; the parameter is there to fit
    // the signature KT_STAGECRD_SUM_AT generates. AboveVapourFlowAt does likewise.
    static double VapDrawFlowAt(KT_STAGECRD& m, It&) { return VapDrawFlow(m); }
    static double AboveVapourFlow(KT_STAGECRD& m) { return Total(m.FV_AB, m.ABOVES.v()); }
    static double AboveVapourFlowAt(KT_STAGECRD& m, It&) { return AboveVapourFlow(m); }
    static double AboveVapourComponent(KT_STAGECRD& m, It& i)
    {
        return Sigma(m.ABOVES.v(), [&](const char* k) { return Val(m.FV_AB, k) * Val(m.Y_AB, i.v(), k); });
    }
    static double AboveVapourComponentEps(KT_STAGECRD& m, It& i)
    {
        // EPS is added to each feed's flow, not once to the sum, so a feed with zero flow still
        // carries weight. With EPS 0.001, no flow and a fraction of 0.5, that feed adds 0.0005.
        const double eps = ValueOf(kt::ptr(m.EPS));
        return Sigma(m.ABOVES.v(), [&](const char* k) { return (Val(m.FV_AB, k) + eps) * Val(m.Y_AB, i.v(), k); });
    }
    static double AboveVapourEnthalpy(KT_STAGECRD& m)
    {
        return Sigma(m.ABOVES.v(), [&](const char* k) { return Val(m.FV_AB, k) * Val(m.HV_AB, k); });
    }
    static double AboveVapourEnthalpyEps(KT_STAGECRD& m)
    {
        // The same per-feed offset as in AboveVapourComponentEps, which keeps the weights of the
        // two sums equal.
        const double eps = ValueOf(kt::ptr(m.EPS));
        return Sigma(m.ABOVES.v(), [&](const char* k) { return (Val(m.FV_AB, k) + eps) * Val(m.HV_AB, k); });
    }
    static double OnLiquidEnthalpy(KT_STAGECRD& m)
    {
        return Sigma(m.ONS.v(), [&](const char* k) { return Val(m.FL_ON, k) * Val(m.HL_ON, k); });
    }
    static double LiquidFeedEnthalpy(KT_STAGECRD& m) { return EnthalpyFlow(m.FON, SelfBoth(LiquidFeeds(m))); }
    static double OnLiquidComponent(KT_STAGECRD& m, It& i)
    {
        return Sigma(m.ONS.v(), [&](const char* k) { return Val(m.FL_ON, k) * Val(m.X_ON, i.v(), k); });
    }
    static double LiquidFeedComponent(KT_STAGECRD& m, It& i)
    {
        return ComponentFlow(m.FON, SelfBoth(LiquidFeeds(m)), i.v());
    }
    // Sums the model's own FL_OVER array over the LIQDRAW names, whereas LiqDrawFlow takes the
    // flows from the connections.
    static double LiqOverflow(KT_STAGECRD& m) { return Total(m.FL_OVER, Names(m.LIQDRAW)); }
    static double LiqDrawFlow(KT_STAGECRD& m) { return TotalFlow(m.LIQDRAW); }
    static double PanelLiquidVolume(KT_STAGECRD& m)
    {
        // Panels are keyed by integer, so the sum runs over HYPASS and its length follows NHYPASS:
        // a value of 2 adds VLP(1) and VLP(2).
        return Sigma(m.HYPASS.v(), [&](int k) { return ValueOf(kt::at(m.VLP, k)); });
    }
    static double PanelLiquidFlow(KT_STAGECRD& m)
    {
        return Sigma(m.HYPASS.v(), [&](int k) { return ValueOf(kt::at(m.QL_OUTM, k)); });
    }
    static double BackupFraction(KT_STAGECRD& m, KT_IntegerSetIter&, int position, double value)
    {
        // The term for each panel is its backup height divided by HT, so 0.2 over 0.5 gives 0.4;
        // HT must not be zero for the ratio to mean anything. The position and value arguments go
        // to Min unchanged, and the iterator is unused.
        return kt::agg::Min(m.HYPASS.v(), position, value,
                            [&](int k) { return ValueOf(kt::at(m.HT_BACKUPM, k)) / m.HT.v(); });
    }
    // The qualified name is needed: inside this struct a plain HeatIn would find this function and
    // hide the one in kt::aggterm.
    static double HeatIn(KT_STAGECRD& m) { return kt::aggterm::HeatIn(m.IN_HS); }
};

// Each macro turns a row of stagecrd_aggregates.def into a KT_STAGECRD member N that forwards to
// the expression E above. All three must be defined before the include, and they are undefined
// after it so the names do not leak further.
#define KT_STAGECRD_SUM(N, E) \
    double KT_STAGECRD::N() { return KT_STAGECRD_Aggregates::E(*this); }
// The indexed form passes the caller's iterator on, and the expression reads the component name
// from it with i.v().
#define KT_STAGECRD_SUM_AT(N, E) \
    double KT_STAGECRD::N(KT_StringSetIter& i) { return KT_STAGECRD_Aggregates::E(*this, i); }
// E must accept the iterator, position and value in this order, as BackupFraction does.
#define KT_STAGECRD_MIN(N, E)                                                \
    double KT_STAGECRD::N(KT_IntegerSetIter& h, int position, double value) \
    {                                                                        \
        return KT_STAGECRD_Aggregates::E(*this, h, position, value);         \
    }
#include "stagecrd_aggregates.def"
#undef KT_STAGECRD_SUM
#undef KT_STAGECRD_SUM_AT
#undef KT_STAGECRD_MIN
