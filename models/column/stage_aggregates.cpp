// Column stage: the aggregate members, one expression each, evaluated from current values.
#include "stage.h"

#include "aggregate_terms.h"

namespace {

using namespace kt::aggterm;
using kt::at;

// An overflow rate times the draw's mole fraction, over the draws that are connected.
template <class A, class MP>
double OverflowComponent(A& rates, const KT_STRINGSET& draws, MP& port, KT_StringSetIter& c)
{
    // Both keeps only the names found in the set and among the port's connections, because a name
    // without a connection has no port to read a fraction from. Rates 2 and 3 with fractions 0.5
    // and 0.1 give 1.0 + 0.3 = 1.3.
    return Sigma(Both(draws.v(), Names(port)), [&](const char* k) { return Val(rates, k) * Fraction(Port(port, k), c.v()); });
}

}  // namespace

// The expressions, by the names the member table gives them.
struct KT_STAGE_Aggregates {
    using It = KT_StringSetIter;
    static double HoldupTotal(KT_STAGE& m) { return Total(m.MC, m.ComponentList().v()); }
    static double FeedsOnComponent(KT_STAGE& m, It& c) { return ComponentFlow(m.FON, c); }
    static double AboveLiquidComponent(KT_STAGE& m, It& c)
    {
        // X_AB takes the component first and the stream second. Flows 10 and 5 with fractions 0.2
        // and 0.4 give 2 + 2 = 4.
        return Sigma(m.ABOVES.v(), [&](const char* k) { return Val(m.FL_AB, k) * Val(m.X_AB, c.v(), k); });
    }
    static double LiqDrawComponent(KT_STAGE& m, It& c) { return ComponentFlow(m.LIQDRAW, c); }
    static double VapDrawComponent(KT_STAGE& m, It& c) { return ComponentFlow(m.VAPDRAW, c); }
    static double Liq1DrawComponent(KT_STAGE& m, It& c) { return ComponentFlow(m.LIQ1DRAW, c); }
    static double Liq2DrawComponent(KT_STAGE& m, It& c) { return ComponentFlow(m.LIQ2DRAW, c); }
    // The rate array, the draw set and the port must belong to the same phase, since one name k
    // indexes all three.
    static double LiqOverflowComponent(KT_STAGE& m, It& c) { return OverflowComponent(m.FL_OVER, m.LIQDRAWS, m.LIQDRAW, c); }
    static double VapOverflowComponent(KT_STAGE& m, It& c) { return OverflowComponent(m.FV_OVER, m.VAPDRAWS, m.VAPDRAW, c); }
    static double Liq1OverflowComponent(KT_STAGE& m, It& c)
    {
        return OverflowComponent(m.FL1_OVER, m.LIQ1DRAWS, m.LIQ1DRAW, c);
    }
    static double Liq2OverflowComponent(KT_STAGE& m, It& c)
    {
        return OverflowComponent(m.FL2_OVER, m.LIQ2DRAWS, m.LIQ2DRAW, c);
    }
    static double ReliefComponent(KT_STAGE& m, It& c) { return ComponentFlow(m.RELIEF, c); }
    // This totals over the whole draw set, without the connection test of LiqOverflowComponent. A
    // name in LIQDRAWS that has lost its connection still counts here but drops out of the
    // component sums.
    static double LiqOverflow(KT_STAGE& m) { return Total(m.FL_OVER, m.LIQDRAWS.v()); }
    static double VapOverflow(KT_STAGE& m) { return Total(m.FV_OVER, m.VAPDRAWS.v()); }
    static double Liq1DrawFlow(KT_STAGE& m) { return TotalFlow(m.LIQ1DRAW); }
    static double Liq2DrawFlow(KT_STAGE& m) { return TotalFlow(m.LIQ2DRAW); }
    static double Liq1Overflow(KT_STAGE& m) { return Total(m.FL1_OVER, m.LIQ1DRAWS.v()); }
    static double Liq2Overflow(KT_STAGE& m) { return Total(m.FL2_OVER, m.LIQ2DRAWS.v()); }
    static double ReliefFlow(KT_STAGE& m) { return TotalFlow(m.RELIEF); }
    static double VapDrawFlow(KT_STAGE& m) { return TotalFlow(m.VAPDRAW); }
    static double LiqDrawFlow(KT_STAGE& m) { return TotalFlow(m.LIQDRAW); }
    static double FeedsOnEnthalpy(KT_STAGE& m)
    {
        // Each feed brings its own enthalpy, so the flow has to be weighted port by port.
        return Sigma(Names(m.FON), [&](const char* k) { return Flow(Port(m.FON, k)) * Enthalpy(Port(m.FON, k)); });
    }
    static double Liq1DrawEnthalpy(KT_STAGE& m)
    {
        // Every draw leaves with the stage's own HL1 rather than a port enthalpy, so the result
        // equals the summed flow times HL1: flows 3 and 2 with HL1 at -250 give -1250.
        return Sigma(Names(m.LIQ1DRAW), [&](const char* k) { return Flow(Port(m.LIQ1DRAW, k)) * m.HL1.v(); });
    }
    static double Liq2DrawEnthalpy(KT_STAGE& m)
    {
        return Sigma(Names(m.LIQ2DRAW), [&](const char* k) { return Flow(Port(m.LIQ2DRAW, k)) * m.HL2.v(); });
    }
    static double Liq1OverflowEnthalpy(KT_STAGE& m)
    {
        // Overflow rates are indexed by draw name, so the loop runs over LIQ1DRAWS and not over
        // the port's connections as the draw enthalpy does.
        return Sigma(m.LIQ1DRAWS.v(), [&](const char* k) { return Val(m.FL1_OVER, k) * m.HL1.v(); });
    }
    static double Liq2OverflowEnthalpy(KT_STAGE& m)
    {
        return Sigma(m.LIQ2DRAWS.v(), [&](const char* k) { return Val(m.FL2_OVER, k) * m.HL2.v(); });
    }
    static double AboveLiquidEnthalpy(KT_STAGE& m)
    {
        return Sigma(m.ABOVES.v(), [&](const char* k) { return Val(m.FL_AB, k) * Val(m.HL_AB, k); });
    }
    static double TrueHoldupTotal(KT_STAGE& m) { return Total(m.MCP, m.ComponentList().v()); }
    // The component argument is ignored and the total is the same for each component. It is there
    // so that the member fits the form called with a component iterator.
    static double OnVapourFlowAt(KT_STAGE& m, It&) { return Total(m.FV_ON, m.ONS.v()); }
    static double OnVapourComponent(KT_STAGE& m, It& c)
    {
        return Sigma(m.ONS.v(), [&](const char* k) { return Val(m.FV_ON, k) * Val(m.Y_ON, c.v(), k); });
    }
    static double OnVapourFraction(KT_STAGE& m, It& c)
    {
        // This adds the fractions without flow weights, so it is not a mixed mole fraction when
        // ONS has several streams: 0.3 and 0.5 give 0.8. With a single stream it is that stream's
        // fraction.
        return Sigma(m.ONS.v(), [&](const char* k) { return Val(m.Y_ON, c.v(), k); });
    }
    static double PanelLiquidVolume(KT_STAGE& m)
    {
        return Sigma(m.HYPASS.v(), [&](int k) { return ValueOf(at(m.VLP, k)); });
    }
    static double PanelLiquidFlow(KT_STAGE& m)
    {
        return Sigma(m.HYPASS.v(), [&](int k) { return ValueOf(at(m.QL_OUTM, k)); });
    }
    static double BackupFraction(KT_STAGE& m, KT_IntegerSetIter&, int position, double value)
    {
        // The caller's position and value pass straight through to Min, and the iterator is not
        // used. Each candidate is a panel's backup over the common HT, which must be nonzero:
        // backups 0.2 and 0.3 with HT 0.5 compare as 0.4 and 0.6.
        return kt::agg::Min(m.HYPASS.v(), position, value, [&](int k) { return ValueOf(at(m.HT_BACKUPM, k)) / m.HT.v(); });
    }
    static double OnVapourFlow(KT_STAGE& m) { return Total(m.FV_ON, m.ONS.v()); }
    // The pumped feeds are names the parent gives; one that is not a connection of FON reads as
    // not a number, so the sum is one too rather than a silently short total.
    static double PumpedFlow(KT_STAGE& m)
    {
        return Sigma(m.PUMPAB.v(), [&](const char* k) { return Flow(Port(m.FON, k)); });
    }
    static double PumpedComponent(KT_STAGE& m, It& c)
    {
        return Sigma(m.PUMPAB.v(), [&](const char* k) { return Flow(Port(m.FON, k)) * Fraction(Port(m.FON, k), c.v()); });
    }
    static double OnVapourEnthalpy(KT_STAGE& m)
    {
        return Sigma(m.ONS.v(), [&](const char* k) { return Val(m.FV_ON, k) * Val(m.HV_ON, k); });
    }
    static double PumpedEnthalpy(KT_STAGE& m)
    {
        // These are ports of FON, so a pumped feed is also part of FeedsOnEnthalpy. A balance that
        // adds both counts it twice.
        return Sigma(m.PUMPAB.v(), [&](const char* k) { return Flow(Port(m.FON, k)) * Enthalpy(Port(m.FON, k)); });
    }
    // The full qualification is needed: inside the struct the plain name finds this member first
    // and hides the helper.
    static double HeatIn(KT_STAGE& m) { return kt::aggterm::HeatIn(m.IN_HS); }
    static double SubcooledGeneration(KT_STAGE& m, It&) { return Total(m.GEN_SUB, m.ComponentList().v()); }
    static double AboveGeneration(KT_STAGE& m, It& c)
    {
        // The first index of GEN_AB is summed and the second stays at c. Swapping them would total
        // the other direction of the array.
        return Sigma(m.ComponentList().v(), [&](const char* k) { return Val(m.GEN_AB, k, c.v()); });
    }
    static double AboveVapourFlow(KT_STAGE& m) { return Total(m.FV_AB, m.ABOVES.v()); }
    static double AboveVapourComponent(KT_STAGE& m, It& c)
    {
        return Sigma(m.ABOVES.v(), [&](const char* k) { return Val(m.FV_AB, k) * Val(m.Y_AB, c.v(), k); });
    }
    static double AboveVapourFlowAt(KT_STAGE& m, It&) { return Total(m.FV_AB, m.ABOVES.v()); }
    static double AboveVapourComponentEps(KT_STAGE& m, It& c)
    {
        // EPS is added to each stream's flow, not once to the total, so the composition survives
        // when all flows are zero: fractions 0.4 and 0.6 then give EPS times 1.0. A matching total
        // flow needs one EPS for each stream in ABOVES.
        const double eps = (*m.EPS).v();
        return Sigma(m.ABOVES.v(), [&](const char* k) { return (Val(m.FV_AB, k) + eps) * Val(m.Y_AB, c.v(), k); });
    }
    static double AboveVapourEnthalpy(KT_STAGE& m)
    {
        return Sigma(m.ABOVES.v(), [&](const char* k) { return Val(m.FV_AB, k) * Val(m.HV_AB, k); });
    }
    static double AboveVapourEnthalpyEps(KT_STAGE& m)
    {
        const double eps = (*m.EPS).v();
        // It uses the same per-stream EPS as AboveVapourComponentEps, so the enthalpy and
        // component sums share their weights. Change both together.
        return Sigma(m.ABOVES.v(), [&](const char* k) { return (Val(m.FV_AB, k) + eps) * Val(m.HV_AB, k); });
    }
    static double OnGeneration(KT_STAGE& m, It& c)
    {
        return Sigma(m.ComponentList().v(), [&](const char* k) { return Val(m.GEN_ON, k, c.v()); });
    }
};

// The three macros turn each entry of the .def list into a KT_STAGE member N that forwards to the
// static expression E. They differ only in signature, so an entry must use the macro whose
// arguments its expression takes.
#define KT_STAGE_SUM(N, E) \
    double KT_STAGE::N() { return KT_STAGE_Aggregates::E(*this); }
#define KT_STAGE_SUM_AT(N, E) \
    double KT_STAGE::N(KT_StringSetIter& c) { return KT_STAGE_Aggregates::E(*this, c); }
// The minimum form also carries a position and a value, which the member hands on unchanged.
#define KT_STAGE_MIN(N, E)                                                \
    double KT_STAGE::N(KT_IntegerSetIter& h, int position, double value) \
    {                                                                     \
        return KT_STAGE_Aggregates::E(*this, h, position, value);         \
    }
#include "stage_aggregates.def"
#undef KT_STAGE_SUM
#undef KT_STAGE_SUM_AT
#undef KT_STAGE_MIN
