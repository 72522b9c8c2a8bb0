#pragma once
// Statements the two reactor vessels state alike under their own names and call keys: the
// plug-flow volume and residence time, the duty by the heat-transfer option, the heat streams,
// the outlet pressure and the pressure drop.
#include "heat_duty.h"
#include "kt_base.h"
#include "kt_procedures.h"
#include "plug_flow.h"

namespace kt::reactor {

// The plug-flow tube: its volume, the solution mode, the cumulative feed volume and the residence
// time. `eq` names the nine statements in order (the second is the call), `ifs` the three
// run-time conditionals.
template <class Pass, class M>
void PlugFlowVolume(Pass& x, M& m, const char* const (&eq)[9], int solmodeKey, const char* const (&ifs)[3])
{
    using namespace kt::op;
    x.eq(eq[0], Equals(Times(4, m.V), Times(Times(m.PI, m.DIAM), Times(m.DIAM, m.L))));
    kt::plug::SolutionMode(x, m, eq[1], solmodeKey);
    kt::plug::CumulativeVolume(x, m, m.FVOL, ifs[0], eq[2], eq[3]);
    kt::plug::EarlierVolume(x, m, eq[4]);
    x.eq(eq[5], Equals(m.FVOL0, Delay(m.FVOL, Time())));
    kt::plug::ResidenceTime(x, m, {eq[6], eq[7], eq[8]}, {ifs[1], ifs[2]});
}

// The duty by the heat-transfer option. `eq` names the fifteen statements in order: the
// specified-duty call, the open heat stream, constant temperature, the three LMTD equations and
// the LMTD call, three condensing, three evaporating and two dynamic-medium equations.
template <class Pass, class M>
void HeatTransfer(Pass& x, M& m, const char* const (&eq)[15], int dutyKey, int lmtdKey)
{
    using namespace kt::op;
    const char* heat = x.read(m.HEATOPT);
    auto exchanged = [&](auto& hot) { return Times(Times(m.UA, m.UCF6), Minus(hot, m.T)); };
    if (Is(heat, "Constant duty")) {
        kt::heat::SpecifiedDuty(x, eq[0], dutyKey, m, m.T, m.Q);
        bool streamsIn = KT_SetValue(8) != x.read((*m.IN_HS).ConnectionSet());
        if (streamsIn && LogicalNot(x.read(m.OUT_HS.ISCONNECTED()))) x.eq(eq[1], Equals(m.OUT_HS.Q, 0.0));
    } else if (Is(heat, "Constant temperature")) {
        x.eq(eq[2], Equals(m.Q, exchanged(m.T_MED)));
    } else if (Is(heat, "LMTD")) {
        x.eq(eq[3], Equals(m.Q, Times(Times(m.UA, m.UCF6), m.LMTD)));
        x.eq(eq[4], Equals(Plus(m.Q, Divide(Times(Times(Max(m.FL_MED, m.EPS), m.HEATCP), Minus(m.TMED_OUT, m.TMED_IN)),
                                            m.UCF18)),
                           0.0));
        x.eq(eq[5], Equals(m.TNORM, m.T));
        kt::call<KTProc_PLMTD>(x, eq[6], lmtdKey, 0, [&](auto& a) {
            a.ref(m.TNORM);
            a.ref(m.TMED_IN);
            a.ref(m.T);
            a.ref(m.TMED_OUT);
            a.ref(m.LMTDSPEC);
            a.ref(m.LMTD);
        });
    } else if (Is(heat, "Condensing")) {
        x.eq(eq[7], Equals(m.QHT, exchanged(m.T_MED)));
        x.eq(eq[8], Equals(m.QL, Times(Times(m.FL_MED, m.LAMBDA_HEAT), m.MJ_TO_GJ)));
        x.eq(eq[9], Equals(m.Q, Min(m.QHT, m.QL)));
    } else if (Is(heat, "Evaporating")) {
        x.eq(eq[10], Equals(m.QHT, exchanged(m.T_MED)));
        x.eq(eq[11], Equals(Plus(m.QL, Times(Times(m.FL_MED, m.LAMBDA_HEAT), m.MJ_TO_GJ)), 0.0));
        x.eq(eq[12], Equals(m.Q, Max(m.QHT, m.QL)));
    } else if (Is(heat, "Dynamic")) {
        auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, m.TIMESCALER)); };
        x.eq(eq[13], Equals(m.Q, exchanged(m.TMED_OUT)));
        x.eq(eq[14],
             Equals(Divide(Times(Times(m.MASS_MED, m.HEATCP), perHour(Der(m.TMED_OUT))), m.UCF18),
                    Minus(Divide(Times(Times(m.FL_MED, m.HEATCP), Minus(m.TMED_IN, m.TMED_OUT)), m.UCF18), m.Q)));
    }
}

// The heat streams close on the duty.
template <class Pass, class M>
void HeatStreams(Pass& x, M& m, const char* name)
{
    using namespace kt::op;
    auto& streams = (*m.IN_HS);
    x.eq(name, Equals(m.OUT_HS.Q, Minus(Sigma(Over(streams.ConnectionSet()), [&](const char* c) {
                                            return kt::mem(at(streams.CONNECTION, c), &KT_HEATPORT::Q);
                                        }),
                                        m.Q)));
}

template <class Pass, class M>
void OutletPressure(Pass& x, M& m, const char* name)
{
    using namespace kt::op;
    x.eq(name, Equals(m.P, Minus(m.PIN, m.P_DROP)));
}

// The pressure drop: ramped from the specified drop when that is fixed (code 4), else equal to it.
template <class Pass, class M>
void PressureDrop(Pass& x, M& m, const char* ramped, int rampKey, const char* equal)
{
    using namespace kt::op;
    if (x.read(m.P_DROPR.SPEC()) == KT_SpecType{4}) {
        kt::call<KTProc_PMINRAMP>(x, ramped, rampKey, 0, [&](auto& a) {
            a.ref(m.P_DROPR);
            a.ref(m.P);
            a.ref(m.P_MIN);
            a.ref(m.P_DROP);
        });
    } else {
        x.eq(equal, Equals(m.P_DROPR, m.P_DROP));
    }
}

// Two liquids held apart: each one's holdup from its density and volume and from its share of the
// total, the liquid volume their sum.
template <class Pass, class M>
void TwoLiquidHoldups(Pass& x, M& m, const char* const (&eq)[5])
{
    using namespace kt::op;
    x.eq(eq[0], Minus(m.ML1, Times(m.RHOL1, m.VL1)));
    x.eq(eq[1], Minus(m.ML2, Times(m.RHOL2, m.VL2)));
    x.eq(eq[2], Minus(m.ML1, Times(m.LF1, m.M)));
    x.eq(eq[3], Minus(m.ML2, Times(m.LF2, m.M)));
    x.eq(eq[4], Minus(m.VL, Plus(m.VL1, m.VL2)));
}

// The vessel's volume from its length, diameter and head type.
template <class Pass, class M>
void VesselVolume(Pass& x, M& m, const char* name, int key)
{
    kt::call<KTProc_PVTVOL>(x, name, key, 0, [&](auto& a) {
        a.ref(m.L);
        a.ref(m.DIAM);
        a.ref(m.HTYPE);
        a.ref(m.V);
    });
}

// The volume below a level of the vessel.
template <class Pass, class M, class Level, class Volume>
void VolumeBelow(Pass& x, M& m, const char* name, int key, Level& level, Volume& volume)
{
    kt::call<KTProc_PLEVVES>(x, name, key, 0, [&](auto& a) {
        a.ref(level);
        a.ref(m.L);
        a.ref(m.DIAM);
        a.ref(m.VSTYPE);
        a.ref(m.HTYPE);
        a.ref(volume);
    });
}

}  // namespace kt::reactor
