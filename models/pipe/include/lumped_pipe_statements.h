#pragma once
// Statements the lumped pipes state alike, each under its own ordinals and call keys: the
// plug-flow delay, the mixture properties, the energy balance and duty, the transport
// properties, the friction factors, the links of the two pressure-drop elements, the pressure
// drops and the polymer attributes. A fragment states whole top-level statements, except the delay
// and the enthalpy, which state the body of the holder's statement; `first` is the ordinal of a
// fragment's first equation name, the names following without gap as the fragment states them.
#include "heat_duty.h"
#include "kt_base.h"
#include "kt_procedures.h"
#include "pipeprescalc.h"
#include "plug_flow.h"
#include "reverse_flow.h"

#include <type_traits>
#include <utility>

namespace kt::pipe {

using namespace kt::op;

inline bool SinglePhase(const char* phases)
{
    return Is(phases, "Liquid-Only") || Is(phases, "Vapor-Only") || Is(phases, "Liquid-FreeWater");
}
inline bool LiquidOnly(const char* phases) { return Is(phases, "Liquid-Only") || Is(phases, "Liquid-FreeWater"); }
inline bool VapourAndLiquid(const char* phases)
{
    return Is(phases, "Vapor-Liquid") || Is(phases, "Vapor-Liquid-Liquid") || Is(phases, "Vapor-Liquid-FreeWater");
}

// The text of an option the block supplies; a missing one fails the pass.
template <class Pass, class O>
const char* Option(Pass& x, O& option)
{
    auto* o = ptr(option);
    if (!o) {
        x.fail();
        return "";
    }
    return x.read(*o);
}

inline const char* Name(int first, int i) { return EqnName(first + i); }

// The plug-flow delay: solution mode, flow magnitude, cumulative volume, its earlier value, the
// flow of time zero, the residence time, then the inlet composition and enthalpy one residence
// time earlier. Thirteen names; `ifs` names the five tests in order.
template <class Pass, class M>
void PlugFlowDelay(Pass& x, M& m, int first, int solmodeKey, const char* const (&ifs)[5])
{
    auto n = [&](int i) { return Name(first, i); };
    kt::plug::SolutionMode(x, m, n(0), solmodeKey);
    x.cond(
        ifs[0], Gt(Abs(m.FVOL), m.EPS), [&] { x.eq(n(1), Equals(m.FVOL_ABS, Abs(m.FVOL))); },
        [&] { x.eq(n(2), Equals(m.FVOL_ABS, m.EPS)); });
    kt::plug::CumulativeVolume(x, m, m.FVOL_ABS, ifs[1], n(3), n(4));
    kt::plug::EarlierVolume(x, m, n(5));
    x.cond(
        ifs[2], Lt(kt::plug::ElapsedHours(m), m.EPS), [&] { x.eq(n(6), Equals(m.FVOL0, m.FVOL_ABS)); },
        [&] { x.eq(n(7), Equals(m.FVOL0, Delay(m.FVOL_ABS, Time()))); });
    kt::plug::ResidenceTime(x, m, {n(8), n(9), n(10)}, {ifs[3], ifs[4]});
    x.each(Over(m.ComponentList()), [&](const char* c) {
        x.eq(n(11), Equals(at(m.ZDELAY, c), Delay(at(m.Z_IN, c), kt::plug::ModelTime(m, m.TAU))));
    });
    x.eq(n(12), Equals(m.HDELAY, Delay(m.H_IN, kt::plug::ModelTime(m, m.TAU))));
}

// What one end of the pipe ties to the stream it meets: pressure, the forward temperature,
// composition and enthalpy, the reverse ones, and the components its compositions run over.
template <class P, class T, class Z, class H, class TR, class HR, class ZR, class Over>
struct EndStream {
    P& p;
    T& t;
    Z& z;
    H& h;
    TR& trev;
    HR& hrev;
    ZR& zrev;
    Over over;
};
template <class P, class T, class Z, class H, class TR, class HR, class ZR, class Over>
EndStream(P&, T&, Z&, H&, TR&, HR&, ZR&, Over) -> EndStream<P, T, Z, H, TR, HR, ZR, Over>;

// The _IN state is the material entering, at whichever end; the _OUT state the material leaving.
// With reverse flow the pair `test` on `flow` (22 names from `first`), otherwise eight names from
// `plain`. Returns whether the pair was stated.
template <class Pass, class M, class In, class Out, class Flow>
bool EndStreams(Pass& x, M& m, const In& in, const Out& out, Flow& flow, int first, int plain, const char* test)
{
    auto tie = [&](int k, auto& end, auto& state) { x.eq(EqnName(k), Equals(end, state)); };
    auto ties = [&](int k, const auto& end, auto& array, auto& state) {
        x.each(end.over(), [&](const char* c) { x.eq(EqnName(k), Equals(at(array, c), at(state, c))); });
    };
    auto forward = [&](int k) {
        tie(k, in.p, m.P_IN);
        tie(k + 1, in.t, m.T_IN);
        ties(k + 2, in, in.z, m.Z_IN);
        tie(k + 3, in.h, m.H_IN);
        tie(k + 4, out.p, m.P_OUT);
        tie(k + 5, out.t, m.T_OUT);
        ties(k + 6, out, out.z, m.Z_OUT);
        tie(k + 7, out.h, m.H_OUT);
    };
    const bool reverse = ReverseFlow(x, m);
    if (!reverse) {
        forward(plain);
        return false;
    }
    x.cond(
        test, Ge(flow, 0),
        [&] {
            forward(first);
            tie(first + 8, in.trev, m.T_IN);
            tie(first + 9, in.hrev, m.H_IN);
            ties(first + 10, in, in.zrev, m.Z_IN);
        },
        [&] {
            tie(first + 11, out.p, m.P_IN);
            tie(first + 12, out.trev, m.T_IN);
            ties(first + 13, out, out.zrev, m.Z_IN);
            tie(first + 14, out.hrev, m.H_IN);
            tie(first + 15, in.p, m.P_OUT);
            tie(first + 16, in.trev, m.T_OUT);
            ties(first + 17, in, in.zrev, m.Z_OUT);
            tie(first + 18, in.hrev, m.H_OUT);
            tie(first + 19, out.t, m.T_IN);
            tie(first + 20, out.h, m.H_IN);
            ties(first + 21, out, out.z, m.Z_IN);
        });
    return true;
}

// Velocities and Reynolds numbers equal their magnitudes in forward flow and their negatives in
// reverse flow (`flow` below 0); twelve names, the forward arm, the reverse arm, the plain form.
template <class Pass, class M, class Flow>
void Magnitudes(Pass& x, M& m, Flow& flow, int first, const char* test)
{
    auto n = [&](int i) { return Name(first, i); };
    auto arm = [&](int at, bool negative) {
        auto tie = [&](int i, auto& value, auto& magnitude) {
            if (negative) x.eq(n(at + i), Equals(value, Neg(magnitude)));
            else x.eq(n(at + i), Equals(value, magnitude));
        };
        tie(0, m.VEL, m.VEL_ABS);
        tie(1, m.VEL_IN, m.VEL_IN_ABS);
        tie(2, m.REYNO, m.REYNO_ABS);
        tie(3, m.REYNO_IN, m.REYNO_IN_ABS);
    };
    x.stmt([&] {
        if (ReverseFlow(x, m)) x.cond(test, Ge(flow, 0), [&] { arm(0, false); }, [&] { arm(4, true); });
        else arm(8, false);
    });
}

// B x1 + (1 - B) x2, the integer 1.
template <class B, class X1, class X2>
auto Share(B& beta, X1&& first, X2&& second)
{
    return Plus(Times(beta, std::forward<X1>(first)), Times(Minus(1, beta), std::forward<X2>(second)));
}

// Mixture molar weights and densities by the valid phases: 38 names.
template <class Pass, class M>
void Mixtures(Pass& x, M& m, const char* phases, int first, const int (&betaKeys)[2])
{
    auto n = [&](int i) { return Name(first, i); };
    // The two liquids make up the liquid by the first's share of its moles.
    auto liquids = [&](int mwIn, int mwOut, int rhoIn, int rhoOut, int xIn, int xOut) {
        auto share = [&](int i, auto& beta, auto& mix, auto& one, auto& two) { x.eq(n(i), Equals(mix, Share(beta, one, two))); };
        auto volume = [&](int i, auto& beta, auto& mix, auto& one, auto& two) {
            x.eq(n(i), Equals(1.0, Times(mix, Plus(Divide(beta, one), Divide(Minus(1, beta), two)))));
        };
        auto composition = [&](int i, auto& beta, auto& mix, auto& one, auto& two) {
            x.each(Over(m.ComponentList()),
                   [&](const char* c) { x.eq(n(i), Equals(at(mix, c), Share(beta, at(one, c), at(two, c)))); });
        };
        if (mwIn >= 0) {
            share(mwIn, m.BETA_IN, m.MWL, m.MWL1, m.MWL2);
            share(mwOut, m.BETA_OUT, m.MWL_OUT, m.MWL1_OUT, m.MWL2_OUT);
        }
        if (rhoIn >= 0) {
            volume(rhoIn, m.BETA_IN, m.RHOL_IN, m.RHOL1_IN, m.RHOL2_IN);
            volume(rhoOut, m.BETA_OUT, m.RHOL_OUT, m.RHOL1_OUT, m.RHOL2_OUT);
        }
        if (xIn >= 0) {
            composition(xIn, m.BETA_IN, m.X_IN, m.X1_IN, m.X2_IN);
            composition(xOut, m.BETA_OUT, m.X_OUT, m.X1_OUT, m.X2_OUT);
        }
    };
    // A vapour and a liquid: molar weights by phase fraction, molar volumes likewise.
    auto phaseWeights = [&](int mw) {
        x.eq(n(mw), Equals(m.MW, Plus(Times(m.LF_IN, m.MWL), Times(m.VF_IN, m.MWV))));
        x.eq(n(mw + 1), Equals(m.MW_OUT, Plus(Times(m.LF_OUT, m.MWL_OUT), Times(m.VF_OUT, m.MWV_OUT))));
    };
    auto phaseVolumes = [&](int rho) {
        x.eq(n(rho), Equals(1.0, Times(m.RHO_IN, Plus(Divide(m.LF_IN, m.RHOL_IN), Divide(m.VF_IN, m.RHOV_IN)))));
        x.eq(n(rho + 1),
             Equals(1.0, Times(m.RHO_OUT, Plus(Divide(m.LF_OUT, m.RHOL_OUT), Divide(m.VF_OUT, m.RHOV_OUT)))));
    };
    x.stmt([&] {
        if (Is(phases, "Vapor-Only")) {
            x.eq(n(0), Equals(m.RHO_IN, m.RHOV_IN));
            x.eq(n(1), Equals(m.RHO_OUT, m.RHOV_OUT));
            x.eq(n(2), Equals(m.MW, m.MWV));
            x.eq(n(3), Equals(m.MW_OUT, m.MW));
        } else if (Is(phases, "Liquid-Only")) {
            // An incompressible liquid: the outlet mixture takes the inlet liquid's density.
            x.eq(n(4), Equals(m.RHO_IN, m.RHOL_IN));
            x.eq(n(5), Equals(m.RHO_OUT, m.RHOL_IN));
            x.eq(n(6), Equals(m.MW, m.MWL));
            x.eq(n(7), Equals(m.MW_OUT, m.MW));
        } else if (Is(phases, "Liquid-FreeWater")) {
            liquids(8, 9, -1, -1, -1, -1);
            x.eq(n(10), Equals(m.MW, m.MWL));
            x.eq(n(11), Equals(m.MW_OUT, m.MWL_OUT));
            x.eq(n(12), Equals(m.RHO_IN, m.RHOL_IN));
            x.eq(n(13), Equals(m.RHO_OUT, m.RHOL_OUT));
            liquids(-1, -1, 14, 15, 16, 17);
            x.eq(n(18), Equals(m.BETA_IN, m.LF1_IN));
            x.eq(n(19), Equals(m.BETA_OUT, m.LF1_OUT));
        } else if (Is(phases, "Vapor-Liquid")) {
            phaseWeights(20);
            phaseVolumes(22);
        } else if (Is(phases, "Vapor-Liquid-Liquid") || Is(phases, "Vapor-Liquid-FreeWater")) {
            liquids(24, 25, -1, -1, -1, -1);
            phaseWeights(26);
            x.eq(n(28), Equals(m.LF_IN, Plus(m.LF1_IN, m.LF2_IN)));
            x.eq(n(29), Equals(m.LF_OUT, Plus(m.LF1_OUT, m.LF2_OUT)));
            phaseVolumes(30);
            liquids(-1, -1, 32, 33, 34, 35);
            auto share = [&](int i, int key, auto& one, auto& all, auto& beta) {
                kt::call<KTProc_PDIVIDE>(x, n(i), key, 0, [&](auto& a) {
                    a.ref(one);
                    a.ref(all);
                    a.ref(beta);
                });
            };
            share(36, betaKeys[0], m.LF1_IN, m.LF_IN, m.BETA_IN);
            share(37, betaKeys[1], m.LF1_OUT, m.LF_OUT, m.BETA_OUT);
        }
    });
}

// The outlet enthalpy is the inlet's (one residence time earlier with the delay) plus H_DIFF.
template <class Pass, class M, class H>
void Enthalpy(Pass& x, M& m, const char* name, H& inlet)
{
    x.eq(name, Plus(Minus(inlet, m.H_OUT), m.H_DIFF));
}

// H_DIFF is the duty per mole of the flow.
template <class Pass, class M, class Flow>
void DutyPerMole(Pass& x, M& m, const char* name, int key, Flow& flow)
{
    x.stmt([&] {
        kt::call<KTProc_PDIVIDE>(x, name, key, 0, [&](auto& a) {
            a.ref(m.Q);
            a.ref(flow);
            a.ref(m.H_DIFF);
        });
    });
}

// What the heat duty reads of the block: its option, the two switches of "Thermal", the heat
// input per length and the ambient temperatures at the two ends.
template <class Flux, class Ambient>
struct HeatInputs {
    const char* option;
    const char* wall;
    const char* flux;
    Flux& perLength;
    Ambient& ambientIn;
    Ambient& ambientOut;
};

// The duty by the heat-transfer option: five names (the specified-duty call first).
template <class Pass, class M, class Flux, class Ambient>
void HeatDuty(Pass& x, M& m, const HeatInputs<Flux, Ambient>& h, int first, int dutyKey)
{
    auto n = [&](int i) { return Name(first, i); };
    auto wall = [&] {
        return Times(Times(m.UCF6, m.U),
                     Times(Times(m.PI, m.DIAM), Times(m.L, Minus(Times(0.5, Plus(h.ambientOut, h.ambientIn)), m.T_OUT))));
    };
    auto input = [&] { return Times(Divide(Times(m.UCF6, h.perLength), m.UCF15), m.L); };
    x.stmt([&] {
        const bool thermal = Is(h.option, "Thermal");
        if (Is(h.option, "Linear temperature profile") || Is(h.option, "Adiabatic") || Is(h.option, "Constant temperature"))
            kt::heat::SpecifiedDuty(x, n(0), dutyKey, m, m.T_OUT, m.Q);
        else if (thermal && Is(h.wall, "Yes") && Is(h.flux, "Yes")) x.eq(n(1), Equals(m.Q, Plus(wall(), input())));
        else if (thermal && Is(h.wall, "Yes")) x.eq(n(2), Equals(m.Q, wall()));
        else if (thermal && Is(h.flux, "Yes")) x.eq(n(3), Equals(m.Q, input()));
        else x.eq(n(4), Equals(m.Q, 0.0));
    });
}

template <class Pass, class M>
void Roughness(Pass& x, M& m, const char* name)
{
    x.stmt([&] { x.eq(name, Equals(m.RELRUF, Divide(m.RUFF, m.DIAM))); });
}

// Liquid volume fractions: six names.
template <class Pass, class M>
void LiquidVolume(Pass& x, M& m, const char* phases, int first)
{
    auto n = [&](int i) { return Name(first, i); };
    x.stmt([&] {
        if (Is(phases, "Vapor-Only")) {
            x.eq(n(0), Equals(m.LFVOL, 0.0));
            x.eq(n(1), Equals(m.LFVOL_IN, 0.0));
        } else if (LiquidOnly(phases)) {
            x.eq(n(2), Equals(m.LFVOL, 1.0));
            x.eq(n(3), Equals(m.LFVOL_IN, 1.0));
        } else if (VapourAndLiquid(phases)) {
            x.eq(n(4), Equals(Times(m.LFVOL_IN, m.RHOL_IN), Times(m.LF_IN, m.RHO_IN)));
            x.eq(n(5), Equals(Times(m.LFVOL, m.RHOL_OUT), Times(m.LF_OUT, m.RHO_OUT)));
        }
    });
}

// A property of a composition at an end's temperature and pressure.
template <class Proc, class Pass, class M, class T, class P, class Z, class Out>
void PhaseProperty(Pass& x, M& m, const char* name, int key, int flag, T& t, P& p, Z& z, Out& out)
{
    kt::call<Proc>(x, name, key, flag, [&](auto& a) {
        a.ref(t);
        a.ref(p);
        a.vector(Over(m.ComponentList()), [&](const char* c) { return at(z, c); });
        a.ref(out);
    });
}

// Viscosities: eighteen names; keys of the vapour calls on the mixture, the liquid calls on the
// mixture, then the vapour and liquid calls on the phase compositions, inlet before outlet.
template <class Pass, class M>
void Viscosities(Pass& x, M& m, const char* phases, bool polymer, int first, const int (&keys)[8])
{
    auto n = [&](int i) { return Name(first, i); };
    auto calls = [&](int i, int key, auto proc, auto& zIn, auto& zOut, auto& in, auto& out) {
        using Proc = typename decltype(proc)::type;
        PhaseProperty<Proc>(x, m, n(i), keys[key], 0, m.T_IN, m.P_IN, zIn, in);
        PhaseProperty<Proc>(x, m, n(i + 1), keys[key + 1], 0, m.T_OUT, m.P_OUT, zOut, out);
    };
    const std::type_identity<KTProc_PVISC_VAP> vapour;
    const std::type_identity<KTProc_PVISC_LIQ> liquid;
    x.stmt([&] {
        if (Is(phases, "Vapor-Only")) {
            x.eq(n(0), Equals(m.VISMX_IN, m.VISG_IN));
            x.eq(n(1), Equals(m.VISL_IN, m.VISG_IN));
            x.eq(n(2), Equals(m.VISMX, m.VISG));
            x.eq(n(3), Equals(m.VISL, m.VISG));
            calls(4, 0, vapour, m.Z_IN, m.Z_OUT, m.VISG_IN, m.VISG);
        } else if (LiquidOnly(phases)) {
            x.eq(n(6), Equals(m.VISMX_IN, m.VISL_IN));
            x.eq(n(7), Equals(m.VISG_IN, m.VISL_IN));
            x.eq(n(8), Equals(m.VISMX, m.VISL));
            x.eq(n(9), Equals(m.VISG, m.VISL));
            if (!polymer) calls(10, 2, liquid, m.Z_IN, m.Z_OUT, m.VISL_IN, m.VISL);
        } else if (VapourAndLiquid(phases)) {
            x.eq(n(12), Equals(m.VISMX_IN, Plus(Times(m.LFVOL_IN, m.VISL_IN), Times(Minus(1.0, m.LFVOL_IN), m.VISG_IN))));
            x.eq(n(13), Equals(m.VISMX, Plus(Times(m.LFVOL, m.VISL), Times(Minus(1.0, m.LFVOL), m.VISG))));
            calls(14, 4, vapour, m.Y_IN, m.Y_OUT, m.VISG_IN, m.VISG);
            if (!polymer) calls(16, 6, liquid, m.X_IN, m.X_OUT, m.VISL_IN, m.VISL);
        }
    });
}

// Surface tensions of the mixture with a single fluid phase, of the liquid otherwise: four names.
template <class Pass, class M>
void SurfaceTensions(Pass& x, M& m, const char* phases, bool polymer, int first, const int (&keys)[4])
{
    auto n = [&](int i) { return Name(first, i); };
    x.stmt([&] {
        const int i = SinglePhase(phases) ? 0 : 2;
        if (polymer) return;
        if (i == 0) {
            PhaseProperty<KTProc_PSURF_TENS>(x, m, n(0), keys[0], 0, m.T_IN, m.P_IN, m.Z_IN, m.SIGMA1_IN);
            PhaseProperty<KTProc_PSURF_TENS>(x, m, n(1), keys[1], 0, m.T_OUT, m.P_OUT, m.Z_OUT, m.SIGMA1);
        } else {
            PhaseProperty<KTProc_PSURF_TENS>(x, m, n(2), keys[2], 0, m.T_IN, m.P_IN, m.X_IN, m.SIGMA1_IN);
            PhaseProperty<KTProc_PSURF_TENS>(x, m, n(3), keys[3], 0, m.T_OUT, m.P_OUT, m.X_OUT, m.SIGMA1);
        }
    });
}

// Reynolds numbers from the mass density, the signed velocity, the diameter and the mixture
// viscosity (in cP by the factor 1/999.89), and the friction factors from their magnitudes: four
// statements.
template <class Pass, class M>
void Friction(Pass& x, M& m, int first, const int (&keys)[2])
{
    auto n = [&](int i) { return Name(first, i); };
    x.stmt([&] {
        x.eq(n(0), Equals(Times(0.0010001100121013312, Times(m.REYNO_IN, m.VISMX_IN)),
                          Times(Times(m.RHO_IN, m.MW), Times(m.VEL_IN, m.DIAM))));
    });
    x.stmt([&] {
        x.eq(n(1), Equals(Times(0.0010001100121013312, Times(m.REYNO, m.VISMX)),
                          Times(Times(m.RHO_OUT, m.MW_OUT), Times(m.VEL, m.DIAM))));
    });
    auto factor = [&](int i, int key, auto& reynolds, auto& out) {
        x.stmt([&] {
            kt::call<KTProc_PPIPCBR>(x, n(i), key, 0, [&](auto& a) {
                a.ref(reynolds);
                a.ref(m.RELRUF);
                a.ref(out);
            });
        });
    };
    factor(2, keys[0], m.REYNO_IN_ABS, m.FTP_IN);
    factor(3, keys[1], m.REYNO_ABS, m.FTP);
}

// What one end hands its pressure-drop element and takes back.
struct EndState {
    KT_VarParam* P;
    KT_VarParam* VEL;
    KT_VarParam* RHO;
    KT_VarParam* MWL;
    KT_VarParam* RHOL;
    KT_VarParam* VISL;
    KT_VarParam* MWV;
    KT_VarParam* RHOV;
    KT_VarParam* VISG;
    KT_VarParam* SIGMA1;
    KT_VarParam* REYNO;
    KT_VarParam* FTP;
    KT_VarParam* LFVOL;
    KT_VarParam* DP_FR;
    KT_VarParam* DP_ELV;
    KT_VarParam* DP_ACC;
};

// Element i of PCALC at one end: thirteen statements, nineteen names. With a single phase both
// its phase inputs carry the mixture, the molar weight always the inlet's MW.
template <class Pass, class M>
void ElementLinks(Pass& x, M& m, int i, const EndState& end, bool single, int first)
{
    auto n = [&](int k) { return Name(first, k); };
    auto link = [&](int k, auto member, KT_VarParam* value) {
        KT_PIPEPRESCALC* e = at(m.PCALC, i);
        if (!e) return x.fail();
        x.eq(n(k), Equals(e->*member, value));
    };
    using E = KT_PIPEPRESCALC;
    x.stmt([&] { link(0, &E::P_OUT, end.P); });
    x.stmt([&] { link(1, &E::VEL, end.VEL); });
    auto phase = [&](int k, auto mw, auto rho, KT_VarParam* ownMW, KT_VarParam* ownRHO) {
        x.stmt([&] {
            if (single) {
                link(k, mw, ptr(m.MW));
                link(k + 1, rho, end.RHO);
            } else {
                link(k + 2, mw, ownMW);
                link(k + 3, rho, ownRHO);
            }
        });
    };
    phase(2, &E::MWL, &E::RHOL, end.MWL, end.RHOL);
    x.stmt([&] { link(6, &E::VISL, end.VISL); });
    phase(7, &E::MWV, &E::RHOV, end.MWV, end.RHOV);
    x.stmt([&] { link(11, &E::VISG, end.VISG); });
    x.stmt([&] { link(12, &E::SIGMA1, end.SIGMA1); });
    x.stmt([&] { link(13, &E::REYNO, end.REYNO); });
    x.stmt([&] { link(14, &E::FTP, end.FTP); });
    x.stmt([&] { link(15, &E::LFVOL, end.LFVOL); });
    x.stmt([&] { link(16, &E::DP_FR, end.DP_FR); });
    x.stmt([&] { link(17, &E::DP_ELV, end.DP_ELV); });
    x.stmt([&] { link(18, &E::DP_ACC, end.DP_ACC); });
}

template <class M>
EndState Inlet(M& m)
{
    return {ptr(m.P_IN),  ptr(m.VEL_IN_ABS), ptr(m.RHO_IN),    ptr(m.MWL),       ptr(m.RHOL_IN),  ptr(m.VISL_IN),
            ptr(m.MWV),   ptr(m.RHOV_IN),    ptr(m.VISG_IN),   ptr(m.SIGMA1_IN), ptr(m.REYNO_IN_ABS), ptr(m.FTP_IN),
            ptr(m.LFVOL_IN), ptr(m.DP_FR_IN), ptr(m.DP_ELV_IN), ptr(m.DP_ACC_IN)};
}
template <class M>
EndState Outlet(M& m)
{
    return {ptr(m.P_OUT), ptr(m.VEL_ABS), ptr(m.RHO_OUT), ptr(m.MWL_OUT), ptr(m.RHOL_OUT), ptr(m.VISL),
            ptr(m.MWV_OUT), ptr(m.RHOV_OUT), ptr(m.VISG), ptr(m.SIGMA1), ptr(m.REYNO_ABS), ptr(m.FTP),
            ptr(m.LFVOL), ptr(m.DP_FR_OUT), ptr(m.DP_ELV_OUT), ptr(m.DP_ACC_OUT)};
}

// The outlet pressure from the inlet's less P_DROPR; each end's drop and the pipe's own as means,
// friction and acceleration changing sign with the flow in reverse-flow mode; the balance that
// closes P_DROP. Five statements, 21 names; `ifs` names the three tests.
template <class Pass, class M, class PIn, class POut, class Flow>
void PressureDrops(Pass& x, M& m, PIn& pin, POut& pout, Flow& flow, int first, const char* const (&ifs)[3])
{
    auto n = [&](int i) { return Name(first, i); };
    x.stmt([&] { x.eq(n(0), Equals(pout, Minus(pin, m.P_DROPR))); });
    auto ends = [&](int i) {
        x.eq(n(i), Equals(m.PDROP1, Plus(Plus(m.DP_FR_IN, m.DP_ELV_IN), m.DP_ACC_IN)));
        x.eq(n(i + 1), Equals(m.PDROP2, Plus(Plus(m.DP_FR_OUT, m.DP_ELV_OUT), m.DP_ACC_OUT)));
    };
    x.stmt([&] {
        if (!ReverseFlow(x, m)) return ends(5);
        x.cond(
            ifs[0], Ge(flow, 0), [&] { ends(1); },
            [&] {
                x.eq(n(3), Equals(0.0, Plus(m.PDROP1, Plus(Minus(m.DP_FR_IN, m.DP_ELV_IN), m.DP_ACC_IN))));
                x.eq(n(4), Equals(0.0, Plus(m.PDROP2, Plus(Minus(m.DP_FR_OUT, m.DP_ELV_OUT), m.DP_ACC_OUT))));
            });
    });
    x.stmt([&] { x.eq(n(7), Equals(m.P_DROP, Times(0.5, Plus(m.PDROP1, m.PDROP2)))); });
    auto means = [&](int i, bool reversed) {
        auto mean = [&](auto& in, auto& out) { return Times(0.5, Plus(in, out)); };
        if (reversed) {
            x.eq(n(i), Equals(m.DP_FR, Neg(mean(m.DP_FR_IN, m.DP_FR_OUT))));
            x.eq(n(i + 1), Equals(m.DP_ACC, Neg(mean(m.DP_ACC_IN, m.DP_ACC_OUT))));
        } else {
            x.eq(n(i), Equals(m.DP_FR, mean(m.DP_FR_IN, m.DP_FR_OUT)));
            x.eq(n(i + 1), Equals(m.DP_ACC, mean(m.DP_ACC_IN, m.DP_ACC_OUT)));
        }
        x.eq(n(i + 2), Equals(m.DP_ELV, mean(m.DP_ELV_IN, m.DP_ELV_OUT)));
    };
    x.stmt([&] {
        if (!ReverseFlow(x, m)) return means(14, false);
        x.cond(ifs[1], Ge(flow, 0), [&] { means(8, false); }, [&] { means(11, true); });
    });
    x.stmt([&] {
        if (ReverseFlow(x, m)) return x.eq(n(17), Equals(m.P_DROP, m.P_DROPR));
        auto* pdriven = ptr(m.PDRIVEN);
        if (!pdriven) return x.fail();
        if (!x.read(*pdriven)) return x.eq(n(20), Equals(m.P_DROP, m.P_DROPR));
        // Pressure driven without reverse flow: never below the elevation drop.
        x.cond(
            ifs[2], Gt(m.P_DROPR, m.DP_ELV), [&] { x.eq(n(18), Equals(m.P_DROP, m.P_DROPR)); },
            [&] { x.eq(n(19), Equals(m.P_DROP, m.DP_ELV)); });
    });
}

// The outlet mass density (on the inlet molar weight) and the erosion velocity: two statements.
template <class Pass, class M>
void Erosion(Pass& x, M& m, int first)
{
    x.stmt([&] { x.eq(Name(first, 0), Equals(m.RHOM_OUT, Times(m.RHO_OUT, m.MW))); });
    x.stmt([&] { x.eq(Name(first, 1), Equals(Times(m.ERO_VEL, Sqrt(m.RHOM_OUT)), m.CERO_VEL)); });
}

// One end's polymer attributes.
template <class Z, class F, class S>
struct Attributes {
    Z& zmom;
    F& flows;
    S& smom;
};
template <class Z, class F, class S>
Attributes(Z&, F&, S&) -> Attributes<Z, F, S>;

// to = from, moment by moment and segment by segment over SEGMENTS: three names.
template <class Pass, class M, class A, class B>
void Ties(Pass& x, M& m, int first, const A& to, const B& from)
{
    x.eq(Name(first, 0), Equals(to.zmom, from.zmom));
    x.each(Over(m.SEGMENTS), [&](const char* s) { x.eq(Name(first, 1), Equals(at(to.flows, s), at(from.flows, s))); });
    x.eq(Name(first, 2), Equals(to.smom, from.smom));
}

// A property sub-model takes an end's attributes, its segment flows over its own segments that
// SEGMENTS holds: three names.
template <class Pass, class M, class Sub, class A>
void SubModelTies(Pass& x, M& m, Sub* e, int first, const A& end)
{
    if (!e) return x.fail();
    x.eq(Name(first, 0), Equals(e->ZMOMC, end.zmom));
    x.each(Both(e->SEGMENTS, m.SEGMENTS),
           [&](const char* s) { x.eq(Name(first, 1), Equals(at(e->SFLOWC, s), at(end.flows, s))); });
    x.eq(Name(first, 2), Equals(e->SMOMC, end.smom));
}

// The call keys of the polymer statement, in its order: component molar weights, the two
// viscosities and the four solvent and polymer calls of the mixture arm, then those of the liquid arm.
using PolymerKeys = int[13];

// The polymer statement: component molar weights, the ends' attributes tied to the stream
// interface (unless in reverse-flow mode), carried to the outlet (delayed with the plug flow),
// the polymer indicator composition, the polymer-aware liquid viscosity, density and surface
// tension on the mixture or the liquid, and the active property sub-models' attributes.
// Eighty names. With `electrolyte` a case whose holders hold no element states none of its ties.
template <class Pass, class M>
void PolymerStatement(Pass& x, M& m, const char* phases, int first, const PolymerKeys& keys, bool electrolyte = false)
{
    auto n = [&](int i) { return Name(first, i); };
    const Attributes in{m.ZMOMC_IN, m.SFLOWC_IN, m.SMOMC_IN};
    const Attributes out{m.ZMOMC_OUT, m.SFLOWC_OUT, m.SMOMC_OUT};
    const Attributes delayed{m.ZMOMDELAY, m.SFLOWDELAY, m.SMOMDELAY};
    x.stmt([&] {
        if (!Is(x.read(m.POLYMERPROP), "Yes")) return;
        auto& comps = m.ComponentList();
        kt::call<KTProc_PMOLWEIGHTS>(x, n(0), keys[0], 0, [&](auto& a) {
            a.vector(Over(comps), [&](const char* c) { return at(m.MWC, c); });
        });
        const bool reverse = ReverseFlow(x, m);
        if (x.failed) return;
        if (!reverse) {
            Ties(x, m, first + 1, Attributes{m.IN_F_ZMOMC, m.IN_F_SFLOWC, m.IN_F_SMOMC}, in);
            Ties(x, m, first + 4, Attributes{m.OUT_P_ZMOMC, m.OUT_P_SFLOWC, m.OUT_P_SMOMC}, out);
        }
        if (Is(x.read(m.PFREFFECT), "Yes")) {
            Ties(x, m, first + 7, delayed, out);
            auto late = [&](auto&& what) { return Delay(what, kt::plug::ModelTime(m, m.TAU)); };
            x.eq(n(10), Equals(m.ZMOMDELAY, late(m.ZMOMC_IN)));
            x.each(Over(m.SEGMENTS),
                   [&](const char* s) { x.eq(n(11), Equals(at(m.SFLOWDELAY, s), late(at(m.SFLOWC_IN, s)))); });
            x.eq(n(12), Equals(m.SMOMDELAY, late(m.SMOMC_IN)));
        } else {
            Ties(x, m, first + 13, in, out);
        }
        x.each(Except(comps, m.POLYMER), [&](const char* c) { x.eq(n(16), Equals(at(m.X_P_, c), 0.0)); });
        x.each(Over(m.POLYMER), [&](const char* p) { x.eq(n(17), Equals(at(m.X_P_, p), 1.0)); });

        // The arm's composition and molar weights: the mixture's with a liquid alone, else the liquid's.
        const bool mixture = LiquidOnly(phases);
        auto arm = [&](int at0, int key0, auto& zIn, auto& zOut, auto& mwIn, auto& mwOut) {
            auto polymerCall = [&](auto proc, int i, int key, int flag, auto& t, auto& p, auto& z, const auto& end, auto& result) {
                using Proc = typename decltype(proc)::type;
                kt::call<Proc>(x, n(i), key, flag, [&](auto& a) {
                    a.ref(t);
                    a.ref(p);
                    a.vector(Over(comps), [&](const char* c) { return at(z, c); });
                    a.ref(end.zmom);
                    a.vector(Over(m.SEGMENTS), [&](const char* s) { return at(end.flows, s); });
                    a.ref(end.smom);
                    a.ref(result);
                });
            };
            const std::type_identity<KTProc_PVISC_MOL_LIQP> viscosity;
            const std::type_identity<KTProc_PDENS_MOL_LIQP> density;
            polymerCall(viscosity, at0, keys[key0], 0, m.T_IN, m.P_IN, zIn, in, m.VISL_IN);
            polymerCall(viscosity, at0 + 1, keys[key0 + 1], 0, m.T_OUT, m.P_OUT, zOut, out, m.VISL);
            // Solvent and polymer surface tensions weighted by the polymer's mass fraction.
            auto end = [&](int i, int key, auto& t, auto& p, auto& xnp, auto& sigmaNP, const auto& attr, auto& rhopol,
                           auto& z, auto& sigmaP, auto& wp, auto& mw, auto& sigma) {
                PhaseProperty<KTProc_PSURF_TENS>(x, m, n(i), keys[key], 1, t, p, xnp, sigmaNP);
                polymerCall(density, i + 1, keys[key + 1], 1, t, p, m.X_P_, attr, rhopol);
                x.each(Except(comps, m.POLYMER, m.POLYMER), [&](const char* c) { x.eq(n(i + 2), Equals(at(xnp, c), at(z, c))); });
                x.each(Over(m.POLYMER), [&](const char* pc) { x.eq(n(i + 3), Equals(at(xnp, pc), 0.0)); });
                x.each(Over(m.POLYMER), [&](const char* pc) {
                    auto parachor = Divide(Sigma(Over(m.SEGMENTS), [&](const char* s) { return Times(at(m.PS, s), at(attr.flows, s)); }),
                                           Sigma(Over(m.SEGMENTS), [&](const char* s) { return at(attr.flows, s); }));
                    x.eq(n(i + 4),
                         Equals(sigmaP, Times(0.001, Power(Times(0.001, Times(Times(parachor, rhopol), Times(at(m.MWC, pc), attr.zmom))), 4))));
                });
                x.each(Over(m.POLYMER), [&](const char* pc) {
                    x.eq(n(i + 5), Equals(wp, Divide(Times(at(z, pc), at(m.MWC, pc)), mw)));
                });
                x.eq(n(i + 6), Equals(sigma, Plus(Times(wp, sigmaP), Times(Minus(1, wp), sigmaNP))));
            };
            end(at0 + 2, key0 + 2, m.T_IN, m.P_IN, m.X_NP_IN, m.SIGMA_NP_IN, in, m.RHOPOL_IN, zIn, m.SIGMA_P_IN, m.WPIN, mwIn,
                m.SIGMA1_IN);
            end(at0 + 9, key0 + 4, m.T_OUT, m.P_OUT, m.X_NP_OUT, m.SIGMA_NP_OUT, out, m.RHOPOL_OUT, zOut, m.SIGMA_P_OUT,
                m.WPOUT, mwOut, m.SIGMA1);
        };
        if (mixture) arm(18, 1, m.Z_IN, m.Z_OUT, m.MW, m.MW_OUT);
        else arm(34, 7, m.X_IN, m.X_OUT, m.MWL, m.MWL_OUT);

        auto subModels = [&](int at0, auto& inlet, auto& outlet) {
            if (electrolyte && inlet.ElementCount() == 0 && outlet.ElementCount() == 0) return;
            SubModelTies(x, m, at(inlet, 1), first + at0, in);
            SubModelTies(x, m, at(outlet, 1), first + at0 + 3, out);
        };
        if (Is(phases, "Liquid-Only")) subModels(50, m.PLIQI, m.PLIQO);
        else if (Is(phases, "Liquid-FreeWater")) subModels(56, m.PLIQWI, m.PLIQWO);
        else if (Is(phases, "Vapor-Liquid")) subModels(62, m.PFLASH2I, m.PFLASH2O);
        else if (Is(phases, "Vapor-Liquid-FreeWater")) subModels(68, m.PFLASH2WI, m.PFLASH2WO);
        else if (Is(phases, "Vapor-Liquid-Liquid")) subModels(74, m.PFLASH3I, m.PFLASH3O);
    });
}

}  // namespace kt::pipe
