// The reduced reactor's equations, stated once for the counting and the symbolic pass.
#include "kt_base.h"
#include "kt_procedures.h"
#include "reactorbase.h"
#include "vessel_overflow.h"
#include "vessel_statements.h"

using namespace kt::op;

namespace {

using kt::Is;

// The phases of AV that the outlet availability takes the larger of, built once.
const KT_StrSetValue& LiquidVapor()
{
    // The set is a function-local static, so the returned reference stays valid after the call and
    // for as long as an expression refers to it.
    static const kt::ConstantSet<KT_StrSetValue> phases("Liquid\"Vapor\"");
    return phases;
}

}  // namespace

// (The pass type is not named P: the reactor's pressure is.)
template <class Pass>
void KT_REACTORBASE::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Over;
    auto& comps = ComponentList();
    const char* rt = x.read(RTYPE);
    const char* v = x.read(VALIDPHASES);
    // CSTR and plug flow exclude each other; an instantaneous reactor leaves both flags false and
    // gets no holdup or delay statements.
    const bool cstr = Is(rt, "CSTR");
    const bool pfr = !cstr && Is(rt, "PFR");
    // The flags overlap on purpose of use: vaporLiquid is also true for three phases, so code
    // meant for exactly two phases must compare the string itself. Liquid-FreeWater counts as
    // liquidOnly, and Vapor-Only sets none of the three.
    const bool threePhase = Is(v, "Vapor-Liquid-Liquid") || Is(v, "Vapor-Liquid-FreeWater");
    const bool vaporLiquid = Is(v, "Vapor-Liquid") || threePhase;
    const bool liquidOnly = Is(v, "Liquid-Only") || Is(v, "Liquid-FreeWater");
    // Rates per model time unit to rates per hour.
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
    auto vapor = [&] { return at(AV, "VAPOR"); };
    auto liquid = [&] { return at(AV, "LIQUID"); };

    // Component balances and holdups, or the plug-flow delay.
    x.stmt([&] {
        if (cstr) {
            // Closes the tank composition. KT_Eqn15 then makes the component holdups add up to M.
            x.eq("KT_Eqn10", Equals(Sigma(Over(comps), [&](const char* i) { return at(ZTANK, i); }), 1.0));
            // In L = A - B - C, the right side's differences are turned round from the top down.
            auto balance = [&](const char* name, auto& overflow) {
                x.each(Over(comps), [&](const char* i) {
                    // Written as a sum that equals zero: accumulation plus overflow minus the net
                    // of feed and outlet. With 10 fed, 6 drawn off and 1 overflowing, the rate is
                    // 3, since 3 + (1 - (10 - 6)) = 0.
                    x.eq(name, Add(perHour(Der(at(MC, i))),
                                   Sub(Times(overflow, at(ZTANK, i)),
                                       Sub(Times(FIN, at(ZIN, i)), Times(FOUT, at(ZTANK, i))))));
                });
            };
            // A single-phase tank can overflow in its own phase only, so vapor uses FV_OVERFLOW
            // and the liquid cases FL_OVERFLOW. With a vapor and a liquid both overflows and both
            // outlets count.
            if (Is(v, "Vapor-Only")) balance("KT_Eqn11", FV_OVERFLOW);
            else if (Is(v, "Liquid-Only")) balance("KT_Eqn12", FL_OVERFLOW);
            else if (Is(v, "Liquid-FreeWater")) balance("KT_Eqn13", FL_OVERFLOW);
            else if (vaporLiquid)
                x.each(Over(comps), [&](const char* i) {
                    x.eq("KT_Eqn14", Equals(perHour(Der(at(MC, i))),
                                            Minus(Times(FIN, at(ZIN, i)),
                                                  Times(Plus(Plus(FV_OUT, FL_OUT), Plus(FV_OVERFLOW, FL_OVERFLOW)),
                                                        at(ZTANK, i)))));
                });
            x.each(Over(comps), [&](const char* i) { x.eq("KT_Eqn15", Equals(at(MC, i), Times(M, at(ZTANK, i)))); });
            if (Is(v, "Vapor-Only")) {
                // Vapor fills the whole vessel, so the holdup uses V, whereas liquid uses VL, the
                // volume worked out from the level.
                x.eq("KT_Eqn16", Equals(M, Times(RHOV, V)));
            } else if (Is(v, "Liquid-Only")) {
                x.eq("KT_Eqn17", Equals(M, Times(RHOL, VL)));
            } else if (Is(v, "Liquid-FreeWater")) {
                kt::reactor::TwoLiquidHoldups(x, *this, {"KT_Eqn18", "KT_Eqn19", "KT_Eqn20", "KT_Eqn21", "KT_Eqn22"});
            } else if (Is(v, "Vapor-Liquid")) {
                // The phase fractions split M, the densities turn the parts into volumes, and the
                // volumes must fill the vessel. With M 100, LF 0.8 and RHOL 10, ML is 80 and VL is
                // 8; a V of 20 leaves 12 for the vapor.
                x.eq("KT_Eqn23", Equals(ML, Times(RHOL, VL)));
                x.eq("KT_Eqn24", Equals(MV, Times(RHOV, VV)));
                x.eq("KT_Eqn25", Equals(V, Plus(VL, VV)));
                x.eq("KT_Eqn26", Equals(ML, Times(LF, M)));
                x.eq("KT_Eqn27", Equals(MV, Times(VF, M)));
            } else if (threePhase) {
                x.eq("KT_Eqn28", Equals(ML, Times(RHOL, VL)));
                x.eq("KT_Eqn29", Equals(MV, Times(RHOV, VV)));
                x.eq("KT_Eqn30", Equals(V, Plus(VL, VV)));
                // The two liquids are described in addition to the total liquid above, each with
                // its own density and its own fraction of the whole holdup M, not of ML.
                x.eq("KT_Eqn31", Equals(ML1, Times(RHOL1, VL1)));
                x.eq("KT_Eqn32", Equals(ML2, Times(RHOL2, VL2)));
                x.eq("KT_Eqn33", Equals(ML1, Times(LF1, M)));
                x.eq("KT_Eqn34", Equals(ML2, Times(LF2, M)));
                x.eq("KT_Eqn35", Equals(MV, Times(VF, M)));
                x.eq("KT_Eqn36", Equals(ML, Times(LF, M)));
            }
        } else if (pfr) {
            // Multiplying TAU by 3600 / TIMESCALER gives the delay in model time units; with
            // TIMESCALER 60 a TAU of 0.25 becomes 15.
            auto delayed = [&](auto&& what) { return Delay(what, Times(TAU, Divide(3600, TIMESCALER))); };
            kt::reactor::PlugFlowVolume(x, *this,
                                        {"KT_Eqn37", "KT_Eqn38", "KT_Eqn39", "KT_Eqn40", "KT_Eqn41", "KT_Eqn42",
                                         "KT_Eqn43", "KT_Eqn44", "KT_Eqn45"},
                                        192056136, {"KT_If22", "KT_If23", "KT_If24"});
            x.eq("KT_Eqn46", Equals(TDELAY, delayed(TIN)));
            x.each(Over(comps), [&](const char* i) { x.eq("KT_Eqn47", Equals(at(ZDELAY, i), delayed(at(ZIN, i)))); });
            // The plug-flow energy balance KT_Eqn72 uses this delayed enthalpy in place of HIN.
            x.eq("KT_Eqn48", Equals(HDELAY, delayed(HIN)));
            if (Is(v, "Vapor-Only")) {
                x.eq("KT_Eqn49", Equals(FIN, Times(FVOL, RHOVIN)));
            } else if (Is(v, "Liquid-Only")) {
                x.eq("KT_Eqn50", Equals(FIN, Times(FVOL, RHOLIN)));
            } else if (Is(v, "Liquid-FreeWater")) {
                x.eq("KT_Eqn51", Equals(1.0, Times(RHOIN, Plus(Divide(LF1IN, RHOL1IN), Divide(LF2IN, RHOL2IN)))));
                x.eq("KT_Eqn52", Equals(FIN, Times(FVOL, RHOIN)));
            } else if (Is(v, "Vapor-Liquid")) {
                // Volumes add, not densities: RHOIN is the reciprocal of the sum of fraction over
                // density. Halves at densities 10 and 0.1 give 1 / (0.05 + 5), about 0.198, so the
                // light phase dominates.
                x.eq("KT_Eqn53", Equals(1.0, Times(RHOIN, Plus(Divide(LFIN, RHOLIN), Divide(VFIN, RHOVIN)))));
                x.eq("KT_Eqn54", Equals(FIN, Times(FVOL, RHOIN)));
            } else if (threePhase) {
                x.eq("KT_Eqn55", Equals(1.0, Times(RHOIN, Plus(Plus(Divide(LF1IN, RHOL1IN), Divide(LF2IN, RHOL2IN)),
                                                             Divide(VFIN, RHOVIN)))));
                x.eq("KT_Eqn56", Equals(FIN, Times(FVOL, RHOIN)));
            }
        }
    });

    // Outlet availability; for the stirred tank the vent and overflow ramps and the outlet flows.
    x.stmt([&] {
        if (Is(rt, "Instantaneous") || Is(rt, "PFR")) {
            auto& feed = (*IN_F);
            // Without a holdup, the availability is the largest VF among the connected feeds:
            // values of 0 and 0.3 give 0.3.
            x.eq("KT_Eqn57", Equals(AV_OUT, SetMax(Over(feed.ConnectionSet()), [&](const char* c) {
                                        return kt::mem(at(feed.CONNECTION, c), &KT_APPORT::VF);
                                    })));
        } else if (cstr) {
            auto pressureRamp = [&](const char* name, int callNumber, auto&& availability) {
                kt::vessel::PressureOverflow(x, name, callNumber, *this, availability, FV_OVERFLOW);
            };
            auto levelRamp = [&](const char* name, int callNumber, auto& volume, auto&& availability) {
                kt::vessel::LiquidOverflow(x, name, callNumber, *this, volume, availability, FL_OVERFLOW);
            };
            if (Is(v, "Vapor-Only")) {
                // The ramp takes AV_OUT here, and the next statement ties that to the vapor entry
                // of AV. With both phases present the ramps take the phase entries directly,
                // because AV_OUT is then their maximum.
                pressureRamp("KT_Eqn58", 192070688, AV_OUT);
                x.eq("KT_Eqn59", Equals(AV_OUT, vapor()));
            } else if (liquidOnly) {
                levelRamp("KT_Eqn60", 192072264, V, AV_OUT);
                x.eq("KT_Eqn61", Equals(AV_OUT, liquid()));
            } else if (vaporLiquid) {
                pressureRamp("KT_Eqn62", 192073880, vapor());
                levelRamp("KT_Eqn63", 192074912, V_TANK, liquid());
                x.eq("KT_Eqn64",
                     Equals(AV_OUT, SetMax(kt::OverValue(LiquidVapor()), [&](const char* s) { return at(AV, s); })));
                if (x.read(PDRIVEN)) {
                    // With both availabilities at 1 the second term vanishes and the vapor flow is
                    // FOUT times VF_OUT. With vapor 1 and liquid 0 the bracket is 0 + 1 x (2 - 1 -
                    // 0) = 1, so all of FOUT is vapor. With vapor 0 it is zero.
                    x.eq("KT_Eqn65",
                         Equals(FV_OUT, Times(FOUT, Plus(Times(Times(VF_OUT, vapor()), liquid()),
                                                         Times(vapor(), Minus(Minus(2.0, vapor()), liquid()))))));
                } else {
                    // Each phase's FL_OUTR or FV_OUTR is scaled by its availability, so the
                    // outflow of a phase stops when its availability reaches zero.
                    x.eq("KT_Eqn66", Equals(FL_OUT, Times(FL_OUTR, liquid())));
                    x.eq("KT_Eqn67", Equals(FV_OUT, Times(FV_OUTR, vapor())));
                    x.eq("KT_Eqn68", Equals(FML_OUT, Times(FL_OUT, MWL)));
                    x.eq("KT_Eqn69", Equals(FML_OUTR, Times(FL_OUTR, MWL)));
                }
                // Used in both cases but solved differently: when PDRIVEN is set, FOUT and FV_OUT
                // leave FL_OUT as the remainder; otherwise the two phase flows add up to FOUT.
                x.eq("KT_Eqn70", Equals(FOUT, Plus(FL_OUT, FV_OUT)));
            }
        }
    });

    // Energy balance.
    x.stmt([&] {
        // The net of enthalpy in and out, not the feed alone. The inlet enthalpy is a parameter
        // because plug flow passes the delayed value.
        auto feedIn = [&](auto& h) { return Minus(Times(FIN, h), Times(F_OUT, H_OUT)); };
        if (Is(rt, "Instantaneous")) {
            x.eq("KT_Eqn71", Equals(Plus(feedIn(HIN), Q), 0.0));
        } else if (pfr) {
            x.eq("KT_Eqn72", Equals(Plus(feedIn(HDELAY), Q), 0.0));
        } else if (cstr) {
            // Only the stirred tank stores energy; the other two reactor types balance to zero.
            // Overflows leave with the enthalpy of their own phase, HV or HL.
            auto dE = [&] { return perHour(Der(E)); };
            if (Is(v, "Vapor-Only"))
                x.eq("KT_Eqn73", Equals(dE(), Plus(Minus(feedIn(HIN), Times(FV_OVERFLOW, HV)), Q)));
            else if (liquidOnly)
                x.eq("KT_Eqn74", Equals(dE(), Plus(Minus(feedIn(HIN), Times(FL_OVERFLOW, HL)), Q)));
            else
                x.eq("KT_Eqn75", Equals(dE(), Plus(Minus(Minus(feedIn(HIN), Times(FL_OVERFLOW, HL)),
                                                         Times(FV_OVERFLOW, HV)),
                                                   Q)));
            // When a vapor may be present, the P times V term, scaled by UCF13, is taken off the
            // enthalpy to get the stored energy. The liquid-only cases store M times H_OUT alone.
            if (!liquidOnly) x.eq("KT_Eqn76", Equals(E, Minus(Times(M, H_OUT), Times(UCF13, Times(P, V)))));
            else x.eq("KT_Eqn77", Equals(E, Times(M, H_OUT)));
        }
    });

    // Duty by the heat-transfer option.
    x.stmt([&] {
        // The names are matched by position, so their order in this list decides which statement
        // gets which name.
        kt::reactor::HeatTransfer(x, *this,
                                  {"KT_Eqn78", "KT_Eqn79", "KT_Eqn80", "KT_Eqn81", "KT_Eqn82", "KT_Eqn83", "KT_Eqn84",
                                   "KT_Eqn85", "KT_Eqn86", "KT_Eqn87", "KT_Eqn88", "KT_Eqn89", "KT_Eqn90", "KT_Eqn91",
                                   "KT_Eqn92"},
                                  192087864, 192092408);
    });

    // The heat streams close on the duty.
    x.stmt([&] { kt::reactor::HeatStreams(x, *this, "KT_Eqn93"); });
    x.stmt([&] { kt::reactor::OutletPressure(x, *this, "KT_Eqn94"); });
    // Pressure drop: ramped from the specified drop, or equal to it.
    x.stmt([&] { kt::reactor::PressureDrop(x, *this, "KT_Eqn95", 192100552, "KT_Eqn96"); });

    // Vessel volume and liquid volumes from the geometry.
    x.stmt([&] {
        // Leaves only this block's lambda, not EquationSection. The geometry serves the tank's
        // holdup statements, which the other reactor types do not have.
        if (!cstr) return;
        kt::reactor::VesselVolume(x, *this, "KT_Eqn97", 192101808);
        auto level = [&](const char* name, int callNumber, auto& height, auto& volume) {
            kt::reactor::VolumeBelow(x, *this, name, callNumber, height, volume);
        };
        // A level is turned into the liquid volume VL that the holdup statements use, so a vessel
        // with vapor alone has none. Three phases add LEVEL2 for the second liquid, whose VL2
        // enters KT_Eqn32.
        if (!Is(v, "Vapor-Only")) level("KT_Eqn98", 192102808, LEVEL, VL);
        if (threePhase) level("KT_Eqn99", 192103832, LEVEL2, VL2);
    });
}

// The template is defined in this source file, so these lines provide the code for the two pass
// types; another pass type would not link without its own line.
template void KT_REACTORBASE::EquationSection(kt::CountPass<KT_REACTORBASE>&);
template void KT_REACTORBASE::EquationSection(kt::SymbolicPass<KT_REACTORBASE>&);
