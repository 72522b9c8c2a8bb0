// The petroleum-column condenser's equations, stated once for the counting and the symbolic pass.
#include "condensercrd.h"

#include "condenser_common.h"
#include "condenser_heat.h"

using namespace kt::op;

namespace {

using kt::at;
using kt::Is;
using kt::mem;
using kt::Over;
using kt::condenser::ForFlash;

}  // namespace

// Writes the condenser's balances, equilibrium links and outlet states mostly as named residuals
// handed to a pass object, each meant to equal zero. Options read at the top choose the branches:
// phase set, vapour thermal efficiency, subcooling and a connected vapour outlet. Sub-model
// results are first tied to the condenser's own variables, and the mixing, balance and density
// relations that follow work on those variables. The flashed feeds supply the split flows that the
// efficiency and Murphree relations use. Duty and heat transfer are left to shared helpers near
// the end.
template <class Pass>
void KT_CONDENSERCRD::EquationSection(Pass& x)
{
    auto& comps = ComponentList();
    auto& feeds = (*FON);
    const char* phases = x.read(VALIDPHASES);
    // The two flags test different literals and are treated as exclusive below. With a phase value
    // that matches neither, both are false, so the flash ties, the liquid outlet composition and
    // the phase fraction relations are left out.
    const bool vl = Is(phases, "Vapor-Liquid");
    const bool fw = Is(phases, "Vapor-Liquid-FreeWater");
    // This flag switches between two formulations. When false, one flash sees the whole feed at
    // composition Z; when true, a separate equilibrium flash works on the _EQ variables and part
    // of the vapour goes round it.
    const bool thermal = Is(x.read(THERMALEFFTYPE), "Vapor");
    const bool sub = Is(x.read(SUBCOOLED), "Yes");
    const bool vapOut = x.read(OUT_VAP.ISCONNECTED());

    // ---- 1 to 62: the property sub-models' state is the condenser's ----
    auto ties = kt::condenser::TiesOf(x, *this);

    using FX = KT_PROPS_FLASH2_EXT;
    // The first argument of each tie says whether its sub-model is in use. The conditions must
    // agree with the branches further down, because a balance that reads a variable from a
    // sub-model not in use would lose the equation that determines it.
    ties.scalar(vl && !thermal, PFLASH2, &FX::MWL, MWL, "KT_Eqn1");
    ties.scalar(vl && !thermal, PFLASH2, &FX::RHOL, RHOL, "KT_Eqn2");
    ties.components(vl && !thermal, PFLASH2, &FX::Z, Z, "KT_Eqn3");

    using F2 = KT_PROPS_FLASH2;
    const bool eq2 = vl && thermal;
    ties.components(eq2, PFLASH2EQ, &F2::Z, Z_EQ, "KT_Eqn4");
    ties.scalar(eq2, PFLASH2EQ, &F2::T, T_EQ, "KT_Eqn5");
    // The equilibrium flash has its own temperature T_EQ but shares the condenser's P, so
    // bypassing vapour changes temperatures and compositions and never the pressure level.
    ties.scalar(eq2, PFLASH2EQ, &F2::P, P, "KT_Eqn6");
    ties.components(eq2, PFLASH2EQ, &F2::Y, Y_EQ, "KT_Eqn7");
    ties.components(eq2, PFLASH2EQ, &F2::X, X_EQ, "KT_Eqn8");
    ties.scalar(eq2, PFLASH2EQ, &F2::HV, HV_EQ, "KT_Eqn9");
    ties.scalar(eq2, PFLASH2EQ, &F2::HL, HL_EQ, "KT_Eqn10");
    ties.scalar(eq2, PFLASH2EQ, &F2::LF, LF_EQ, "KT_Eqn11");
    ties.scalar(eq2, PFLASH2EQ, &F2::VF, VF_EQ, "KT_Eqn12");
    ties.scalar(eq2, PFLASH2EQ, &F2::MWV, MWV_EQ, "KT_Eqn13");
    ties.scalar(eq2, PFLASH2EQ, &F2::RHOV, RHOV_EQ, "KT_Eqn14");
    ties.scalar(eq2, PFLASH2EQ, &F2::MWL, MWL_EQ, "KT_Eqn15");
    ties.scalar(eq2, PFLASH2EQ, &F2::RHOL, RHOL_EQ, "KT_Eqn16");

    using WX = KT_PROPS_FLASH2W_EXT;
    ties.components(fw && !thermal, PFLASH2W, &WX::Z, Z, "KT_Eqn17");
    ties.scalar(fw && !thermal, PFLASH2W, &WX::MWL1, MWL1, "KT_Eqn18");
    ties.scalar(fw && !thermal, PFLASH2W, &WX::MWL2, MWL2, "KT_Eqn19");
    ties.scalar(fw && !thermal, PFLASH2W, &WX::RHOL1, RHOL1, "KT_Eqn20");
    ties.scalar(fw && !thermal, PFLASH2W, &WX::RHOL2, RHOL2, "KT_Eqn21");

    using W = KT_PROPS_FLASH2W;
    const bool eqw = fw && thermal;
    ties.components(eqw, PFLASH2WEQ, &W::Z, Z_EQ, "KT_Eqn22");
    ties.scalar(eqw, PFLASH2WEQ, &W::T, T_EQ, "KT_Eqn23");
    ties.scalar(eqw, PFLASH2WEQ, &W::P, P, "KT_Eqn24");
    ties.components(eqw, PFLASH2WEQ, &W::Y, Y_EQ, "KT_Eqn25");
    ties.components(eqw, PFLASH2WEQ, &W::X1, X1_EQ, "KT_Eqn26");
    ties.components(eqw, PFLASH2WEQ, &W::X2, X2_EQ, "KT_Eqn27");
    ties.scalar(eqw, PFLASH2WEQ, &W::HL1, HL1_EQ, "KT_Eqn28");
    ties.scalar(eqw, PFLASH2WEQ, &W::HL2, HL2_EQ, "KT_Eqn29");
    ties.scalar(eqw, PFLASH2WEQ, &W::LF1, LF1_EQ, "KT_Eqn30");
    ties.scalar(eqw, PFLASH2WEQ, &W::LF2, LF2_EQ, "KT_Eqn31");
    ties.scalar(eqw, PFLASH2WEQ, &W::VF, VF_EQ, "KT_Eqn32");
    ties.scalar(eqw, PFLASH2WEQ, &W::MWV, MWV_EQ, "KT_Eqn33");
    ties.scalar(eqw, PFLASH2WEQ, &W::RHOV, RHOV_EQ, "KT_Eqn34");
    ties.scalar(eqw, PFLASH2WEQ, &W::MWL1, MWL1_EQ, "KT_Eqn35");
    ties.scalar(eqw, PFLASH2WEQ, &W::MWL2, MWL2_EQ, "KT_Eqn36");
    ties.scalar(eqw, PFLASH2WEQ, &W::RHOL1, RHOL1_EQ, "KT_Eqn37");
    ties.scalar(eqw, PFLASH2WEQ, &W::RHOL2, RHOL2_EQ, "KT_Eqn38");

    using LQ = KT_PROPS_LIQUID;
    ties.scalar(sub && vl, PLIQSUB, &LQ::T, TL_SUB, "KT_Eqn39");
    ties.scalar(sub && vl, PLIQSUB, &LQ::P, P, "KT_Eqn40");
    // Cooling a single liquid does not change its composition, so the subcooled liquid takes X
    // directly. That is why the outlet composition in KT_Eqn73 is X with or without subcooling,
    // while the enthalpy switches to HL_SUB.
    ties.components(sub && vl, PLIQSUB, &LQ::Z, X, "KT_Eqn41");
    ties.scalar(sub && vl, PLIQSUB, &LQ::H, HL_SUB, "KT_Eqn42");
    ties.scalar(sub && vl, PLIQSUB, &LQ::RHOL, RHOL_SUB, "KT_Eqn43");

    using LW = KT_PROPS_LWE;
    // With two liquids the split is worked out again at TL_SUB, since cooling shifts the phase
    // amounts and both compositions. Everything from this sub-model therefore lands in _SUB
    // variables, apart from the P and Z it shares with the condenser.
    const bool lw = sub && fw;
    ties.scalar(lw, PLWSUB, &LW::T, TL_SUB, "KT_Eqn44");
    ties.scalar(lw, PLWSUB, &LW::P, P, "KT_Eqn45");
    ties.components(lw, PLWSUB, &LW::Z, Z, "KT_Eqn46");
    ties.components(lw, PLWSUB, &LW::X1, X1_SUB, "KT_Eqn47");
    ties.components(lw, PLWSUB, &LW::X2, X2_SUB, "KT_Eqn48");
    ties.scalar(lw, PLWSUB, &LW::MWL1, MWL1_SUB, "KT_Eqn49");
    ties.scalar(lw, PLWSUB, &LW::MWL2, MWL2_SUB, "KT_Eqn50");
    ties.scalar(lw, PLWSUB, &LW::LF1, LF1_SUB, "KT_Eqn51");
    ties.scalar(lw, PLWSUB, &LW::LF2, LF2_SUB, "KT_Eqn52");
    ties.scalar(lw, PLWSUB, &LW::HL1, HL1_SUB, "KT_Eqn53");
    ties.scalar(lw, PLWSUB, &LW::HL2, HL2_SUB, "KT_Eqn54");
    ties.scalar(lw, PLWSUB, &LW::RHOL1, RHOL1_SUB, "KT_Eqn55");
    ties.scalar(lw, PLWSUB, &LW::RHOL2, RHOL2_SUB, "KT_Eqn56");

    using V = KT_PROPS_VAPOR;
    // With a thermal efficiency the vapour product is a blend of equilibrium and bypassed vapour,
    // so it has a temperature of its own. Y comes from KT_Eqn97 and HV from KT_Eqn101; TV_OUT is
    // then the temperature at which this vapour model gives that HV at P.
    ties.scalar(thermal, PVAPOUT, &V::T, TV_OUT, "KT_Eqn57");
    ties.scalar(thermal, PVAPOUT, &V::P, P, "KT_Eqn58");
    ties.components(thermal, PVAPOUT, &V::Z, Y, "KT_Eqn59");
    ties.scalar(thermal, PVAPOUT, &V::H, HV, "KT_Eqn60");
    ties.scalar(thermal, PVAPOUT, &V::RHOV, RHOV, "KT_Eqn61");
    ties.scalar(thermal, PVAPOUT, &V::MWV, MWV, "KT_Eqn62");

    // ---- 63 to 67: outlets, liquid mixing, balances ----
    x.stmt([&] {
        // The subcooled liquid is DELTA_T_SUB colder than the condenser.
        if (sub) x.eq("KT_Eqn63", Plus(TL_SUB, Minus(DELTA_T_SUB, T)));
    });
    // The liquid outlet is marked available without any condition, unlike the vapour outlet below,
    // whose relations depend on its connection.
    x.stmt([&] { x.eq("KT_Eqn64", Plus(-1.0, OUT_LIQ.AV)); });
    x.stmt([&] {
        // Without a vapour connection nothing may leave as vapour, so VF itself is the residual
        // and is held at zero. The early return matters: the relations below it describe a port
        // that is not in use.
        if (!vapOut) return x.eq("KT_Eqn72", Identity(VF));
        x.eq("KT_Eqn65", Plus(-1.0, OUT_VAP.AV));
        x.each(kt::Both(OUT_VAP.ComponentList(), comps),
               [&](const char* c) { x.eq("KT_Eqn66", Minus(at(OUT_VAP.Z, c), at(Y, c))); });
        // The port enthalpy is HV in both formulations, but the temperature is not: the blended
        // vapour leaves at TV_OUT, while the plain equilibrium vapour leaves at T.
        x.eq("KT_Eqn67", Minus(OUT_VAP.H, HV));
        x.eq("KT_Eqn68", Minus(OUT_VAP.P, P));
        if (!thermal) x.eq("KT_Eqn69", Minus(OUT_VAP.T, T));
        else x.eq("KT_Eqn70", Minus(OUT_VAP.T, TV_OUT));
        x.eq("KT_Eqn71", Minus(1.0, Times(OUT_VAP.V, RHOV)));
    });

    // The share of liquid 1 in the liquid: 1 at no liquid, the denominator kept off zero.
    auto share = [&](auto& beta, auto& lf1, auto& lf2) {
        // The residual rearranges to beta = 1 - lf2 / (lf1 + lf2). With lf1 = 0.3 and lf2 = 0.1 it
        // gives 1 - 0.1 / 0.4 = 0.75, the part of the liquid that is liquid 1.
        return Plus(beta, Plus(-1.0, Divide(lf2, Plus(1e-10, Plus(lf1, lf2)))));
    };
    // Weights a molar property of the two liquids by beta. With beta = 0.75 and enthalpies of -100
    // and -200 the result is -75 - 50 = -125. It suits quantities that add per mole; densities
    // need the reciprocal form in twoLiquids.
    auto mixed = [&](auto& beta, auto&& one, auto&& two) { return Plus(Times(beta, one), Times(Minus(1, beta), two)); };
    // Only components known to both the port and the condenser get an equation, so the lists may
    // differ without a lookup on a component one side lacks.
    auto outletIsX = [&](const char* name, auto& liquid) {
        x.each(kt::Both(OUT_LIQ.ComponentList(), comps),
               [&](const char* c) { x.eq(name, Minus(at(OUT_LIQ.Z, c), at(liquid, c))); });
    };
    x.stmt([&] {
        if (vl) {
            outletIsX("KT_Eqn73", X);
            if (sub) x.eq("KT_Eqn74", Minus(OUT_LIQ.H, HL_SUB));
            else x.eq("KT_Eqn75", Minus(OUT_LIQ.H, HL));
        } else if (fw) {
            // The subcooled branch recomputes the share from the phase fractions after cooling.
            // Using BETA here would weight the cooled liquids by the split they had at condenser
            // temperature.
            if (sub) {
                x.eq("KT_Eqn76", share(BETA_SUB, LF1_SUB, LF2_SUB));
                x.eq("KT_Eqn77", Minus(HL_SUB, mixed(BETA_SUB, HL1_SUB, HL2_SUB)));
                x.each(Over(comps), [&](const char* c) {
                    x.eq("KT_Eqn78", Minus(at(X_SUB, c), mixed(BETA_SUB, at(X1_SUB, c), at(X2_SUB, c))));
                });
                outletIsX("KT_Eqn79", X_SUB);
                x.eq("KT_Eqn80", Minus(OUT_LIQ.H, HL_SUB));
            } else {
                if (!thermal) x.eq("KT_Eqn81", share(BETA, LF1, LF2));
                else x.eq("KT_Eqn82", share(BETA, LF1_EQ, LF2_EQ));
                // In the thermal case HL1, HL2, X1 and X2 are copied from the equilibrium flash by
                // KT_Eqn107 to KT_Eqn111, so this one mixing rule serves both formulations. Only
                // the share above has to choose between the two sets of phase fractions.
                x.eq("KT_Eqn83", Minus(HL, mixed(BETA, HL1, HL2)));
                x.each(Over(comps),
                       [&](const char* c) { x.eq("KT_Eqn84", Minus(at(X, c), mixed(BETA, at(X1, c), at(X2, c)))); });
                outletIsX("KT_Eqn85", X);
                x.eq("KT_Eqn86", Minus(OUT_LIQ.H, HL));
            }
        }
    });

    // These accessors go through the connection looked up by name, so the sums below can be
    // written per feed. Enthalpy and flow are read from the port itself, not from the flashed-feed
    // variables.
    auto feed = [&](const char* j) { return at(feeds.CONNECTION, j); };
    auto flowOf = [&](const char* j) { return mem(feed(j), &KT_MATERIALPORT::F); };
    auto fracOf = [&](const char* j, const char* c) { return at(mem(feed(j), &KT_MATERIALPORT::Z), c); };
    auto enthOf = [&](const char* j) { return mem(feed(j), &KT_MATERIALPORT::H); };
    auto connections = [&] { return Over(feeds.ConnectionSet()); };
    auto itself = [&] { return kt::Both(feeds.ConnectionSet(), feeds.ConnectionSet()); };
    // The feeds that enter whole as liquid: (ONS_TOT - ONS) - ONSVAP.
    const auto liquidFeeds = kt::Except(ONS_TOT, ONS, ONSVAP);
    // EPS keeps the enthalpy in the equation at zero flow: the product is then EPS * H instead of
    // zero, so a nonzero EPS still leaves H determined. The same offset has to stand on matching
    // inlet and outlet terms.
    auto guarded = [&](auto& flow) { return Plus(flow, EPS); };
    x.stmt([&] {
        if (!thermal) {
            // Equilibrium over the whole feed, one mixture of composition Z.
            auto total = [&] { return Plus(IN_VAP.F, Sigma(connections(), flowOf)); };
            // A mixing balance per component. Entering vapour of 100 at fraction 0.4 and one feed
            // of 50 at 0.1 give (40 + 5) / 150 = 0.3. It is written as Z times the total, which
            // avoids a division when the total is zero.
            x.each(Over(comps), [&](const char* c) {
                x.eq("KT_Eqn87", Minus(Times(at(Z, c), total()),
                                       Plus(Times(IN_VAP.F, at(IN_VAP.Z, c)), Sigma(itself(), [&](const char* j) {
                                                return Times(flowOf(j), fracOf(j, c));
                                            }))));
            });
            // Phase fractions are per mole of total feed, so the outlet flows are fractions of
            // total(). With a total of 150 and VF = 0.2 the vapour is 30. Without a vapour outlet
            // this is skipped and KT_Eqn72 fixes VF instead.
            if (vapOut) x.eq("KT_Eqn88", Minus(OUT_VAP.F, Times(VF, total())));
            // With two liquids the outlet carries both, so their fractions are added. When
            // subcooled, the fractions after cooling are used, in line with the composition and
            // enthalpy of that outlet.
            if (vl) x.eq("KT_Eqn89", Minus(OUT_LIQ.F, Times(LF, total())));
            else if (fw && sub) x.eq("KT_Eqn90", Minus(OUT_LIQ.F, Times(Plus(LF1_SUB, LF2_SUB), total())));
            else if (fw) x.eq("KT_Eqn91", Minus(OUT_LIQ.F, Times(Plus(LF1, LF2), total())));
            // Q stands on the inflow side, so positive Q adds heat. When the outlet streams carry
            // less enthalpy than the inlets, as in condensing, Q comes out negative.
            auto inflow = [&] {
                return Plus(Plus(Times(guarded(IN_VAP.F), IN_VAP.H),
                                 Sigma(itself(), [&](const char* j) { return Times(flowOf(j), enthOf(j)); })),
                            Q);
            };
            if (vapOut)
                x.eq("KT_Eqn92", Minus(Plus(Times(guarded(OUT_LIQ.F), OUT_LIQ.H), Times(guarded(OUT_VAP.F), OUT_VAP.H)),
                                       inflow()));
            else
                x.eq("KT_Eqn93", Minus(Times(guarded(OUT_LIQ.F), OUT_LIQ.H), inflow()));
            // Ends the statement for the single-flash formulation. What follows is the alternative
            // set for a thermal efficiency; stating both would determine the outlet flows twice.
            return;
        }
        // A vapour thermal efficiency: that share of the vapour inflow meets the whole liquid
        // inflow at equilibrium, the rest joins the vapour product unchanged.
        auto onsSum = [&](auto&& term) { return Sigma(Over(ONS), term); };
        auto vapSum = [&](auto&& term) { return Sigma(Over(ONSVAP), term); };
        // Liquid inflow is the wholly liquid feeds plus the liquid part of each flashed feed in
        // ONS. The vapour parts of those feeds, and the ONSVAP feeds, are counted in FV_IN, so no
        // feed's flow enters twice.
        x.eq("KT_Eqn94", Minus(FL_IN, Plus(Sigma(liquidFeeds, flowOf), onsSum([&](const char* j) { return at(FL_ON, j); }))));
        x.eq("KT_Eqn95", Minus(FV_IN, Plus(Plus(IN_VAP.F, onsSum([&](const char* j) { return at(FV_ON, j); })),
                                           vapSum(flowOf))));
        // With EFF_THERMAL_VAP = 0.7, FV_IN = 100 and FL_IN = 50 the flash receives 120. If VF_EQ
        // = 0.25, it gives 30 of vapour and 90 of liquid; the bypassed 30 joins the vapour, making
        // 60. Outflow is 60 + 90 = 150, the same as the inflow.
        auto equilibriumFeed = [&] { return Plus(Times(EFF_THERMAL_VAP, FV_IN), FL_IN); };
        auto bypass = [&] { return Minus(1, EFF_THERMAL_VAP); };
        x.each(Over(comps), [&](const char* c) {
            // Component flow of the entering vapour before any split. Both uses scale this one
            // sum, by the efficiency for the flash feed and by bypass() for the product, so the
            // two shares add back to the whole.
            auto vapour = [&] {
                return Plus(Plus(Times(IN_VAP.F, at(IN_VAP.Z, c)),
                                 onsSum([&](const char* j) { return Times(at(FV_ON, j), at(Y_ON, c, j)); })),
                            vapSum([&](const char* j) { return Times(flowOf(j), fracOf(j, c)); }));
            };
            x.eq("KT_Eqn96",
                 Minus(Times(at(Z_EQ, c), equilibriumFeed()),
                       Plus(Plus(Times(EFF_THERMAL_VAP, vapour()), Sigma(liquidFeeds, [&](const char* j) {
                                     return Times(flowOf(j), fracOf(j, c));
                                 })),
                            onsSum([&](const char* j) { return Times(at(FL_ON, j), at(X_ON, c, j)); }))));
            // Continuing the flows above, with Y_EQ = 0.6 and 40 of this component entering as
            // vapour: 30 * 0.6 + 0.3 * 40 = 30, and dividing by the product flow of 60 gives Y =
            // 0.5.
            x.eq("KT_Eqn97", Minus(Times(OUT_VAP.F, at(Y, c)),
                                   Plus(Times(FV_OUT_EQ, at(Y_EQ, c)), Times(bypass(), vapour()))));
        });
        // The inlet term is passed in because the two callers differ: the equilibrium balance uses
        // the flow with EPS, the bypass balance the plain flow. The other vapour contributions are
        // the same for both.
        auto vapourHeat = [&](auto&& inlet) {
            return Plus(Plus(inlet, onsSum([&](const char* j) { return Times(at(FV_ON, j), at(HV_ON, j)); })),
                        vapSum([&](const char* j) { return Times(flowOf(j), enthOf(j)); }));
        };
        // Heat balance around the equilibrium part alone. Q appears here and not in KT_Eqn101, so
        // the whole duty acts on the stream that reaches equilibrium, and the bypassed vapour
        // keeps the enthalpy it came in with.
        x.eq("KT_Eqn98",
             Minus(Plus(Times(guarded(OUT_LIQ.F), HL), Times(guarded(FV_OUT_EQ), HV_EQ)),
                   Plus(Plus(Times(EFF_THERMAL_VAP, vapourHeat(Times(guarded(IN_VAP.F), IN_VAP.H))),
                             Sigma(liquidFeeds, [&](const char* j) { return Times(flowOf(j), enthOf(j)); })),
                        Plus(onsSum([&](const char* j) { return Times(at(FL_ON, j), at(HL_ON, j)); }), Q))));
        x.eq("KT_Eqn99", Minus(FV_OUT_EQ, Times(VF_EQ, equilibriumFeed())));
        x.eq("KT_Eqn100", Minus(OUT_VAP.F, Plus(FV_OUT_EQ, Times(bypass(), FV_IN))));
        // The bypass enthalpy carries no EPS.
        x.eq("KT_Eqn101", Minus(Times(OUT_VAP.F, HV),
                                Plus(Times(FV_OUT_EQ, HV_EQ), Times(bypass(), vapourHeat(Times(IN_VAP.F, IN_VAP.H))))));
        // The outlet, subcooling and density relations read the plain variables, which the ties
        // leave open in this formulation. These copies close the gap; without them X, HL and RHOL
        // would have no link to the equilibrium flash.
        if (vl) {
            x.eq("KT_Eqn102", Minus(OUT_LIQ.F, Times(LF_EQ, Plus(FL_IN, Times(EFF_THERMAL_VAP, FV_IN)))));
            x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn103", Minus(at(X, c), at(X_EQ, c))); });
            x.eq("KT_Eqn104", Minus(HL, HL_EQ));
            x.eq("KT_Eqn105", Minus(RHOL, RHOL_EQ));
        } else if (fw) {
            // Each liquid is copied separately, since the combined values are formed later by the
            // BETA relations from these same variables.
            x.eq("KT_Eqn106", Minus(OUT_LIQ.F, Times(Plus(LF1_EQ, LF2_EQ), equilibriumFeed())));
            x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn107", Minus(at(X1, c), at(X1_EQ, c))); });
            x.eq("KT_Eqn108", Minus(HL1, HL1_EQ));
            x.eq("KT_Eqn109", Minus(RHOL1, RHOL1_EQ));
            x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn110", Minus(at(X2, c), at(X2_EQ, c))); });
            x.eq("KT_Eqn111", Minus(HL2, HL2_EQ));
            x.eq("KT_Eqn112", Minus(RHOL2, RHOL2_EQ));
        }
    });

    // ---- 68 to 83 ----
    x.stmt([&] {
        if (!Is(x.read(EFFTYPE), "Murphree")) return;
        x.eq("KT_Eqn113", Minus(FV_HYT, Plus(Plus(IN_VAP.F, Sigma(Over(ONS), [&](const char* j) { return at(FV_ON, j); })),
                                             Sigma(Over(ONSVAP), flowOf))));
        // EPS is added to both FV_HYT and the main vapour flow. With no other vapour feeds the two
        // factors are equal and cancel, so Y_HYT equals IN_VAP.Z exactly. At zero flow a nonzero
        // EPS still leaves the composition defined.
        x.each(Over(comps), [&](const char* c) {
            x.eq("KT_Eqn114",
                 Minus(Times(guarded(FV_HYT), at(Y_HYT, c)),
                       Plus(Plus(Times(guarded(IN_VAP.F), at(IN_VAP.Z, c)),
                                 Sigma(Over(ONS), [&](const char* j) { return Times(at(FV_ON, j), at(Y_ON, c, j)); })),
                            Sigma(Over(ONSVAP), [&](const char* j) { return Times(flowOf(j), fracOf(j, c)); }))));
        });
        // The entering vapour's composition to the flash that exists; the free-water flashes
        // exist only for "Vapor-Liquid-FreeWater", so any other value hands it to none.
        auto toFlash = [&](const char* name, auto* flash) {
            if (!flash) return x.fail();
            x.each(kt::Both(flash->ComponentList(), comps),
                   [&](const char* c) { x.eq(name, Minus(at(flash->YIN, c), at(Y_HYT, c))); });
        };
        // The receiving flash must be the one the ties selected: the _EQ flash with a thermal
        // efficiency, the plain one otherwise. A selected flash that is missing makes the pass
        // fail instead of dropping the equations silently.
        if (!thermal) {
            if (vl) toFlash("KT_Eqn115", at(PFLASH2, 1));
            else if (fw) toFlash("KT_Eqn116", at(PFLASH2W, 1));
        } else {
            if (vl) toFlash("KT_Eqn117", at(PFLASH2EQ, 1));
            else if (fw) toFlash("KT_Eqn118", at(PFLASH2WEQ, 1));
        }
    });
    x.stmt([&] {
        // The port carries a volume, the inverse of density. Writing 1 - V * rho = 0 gives that
        // inverse without a division in the residual.
        auto oneOver = [&](auto& rho) { return Minus(1.0, Times(OUT_LIQ.V, rho)); };
        // Volumes add, densities do not, so the mix goes through reciprocals. With beta = 0.75,
        // rho1 = 10 and rho2 = 50 the volume is 0.075 + 0.005 = 0.08, hence rho = 12.5, not the
        // weighted mean of 20.
        auto twoLiquids = [&](auto& rho, auto& beta, auto& rho1, auto& rho2) {
            return Minus(1.0, Times(rho, Plus(Divide(beta, rho1), Divide(Minus(1.0, beta), rho2))));
        };
        if (fw && sub) {
            x.eq("KT_Eqn119", twoLiquids(RHOL_SUB, BETA_SUB, RHOL1_SUB, RHOL2_SUB));
            x.eq("KT_Eqn120", oneOver(RHOL_SUB));
        } else if (fw) {
            x.eq("KT_Eqn121", twoLiquids(RHOL, BETA, RHOL1, RHOL2));
            x.eq("KT_Eqn122", oneOver(RHOL));
        } else if (sub) {
            x.eq("KT_Eqn123", oneOver(RHOL_SUB));
        } else {
            x.eq("KT_Eqn124", oneOver(RHOL));
        }
    });
    x.stmt([&] { x.eq("KT_Eqn125", Minus(OUT_LIQ.P, P)); });
    x.stmt([&] {
        if (sub) x.eq("KT_Eqn126", Minus(OUT_LIQ.T, TL_SUB));
        else x.eq("KT_Eqn127", Minus(OUT_LIQ.T, T));
    });
    // Rearranged, P is the inlet pressure less the drop: an inlet at 1.5 with P_DIFF = 0.2 puts
    // the condenser at 1.3.
    x.stmt([&] { x.eq("KT_Eqn128", Plus(P, Minus(P_DIFF, IN_VAP.P))); });
    x.stmt([&] { x.eq("KT_Eqn129", Minus(P_DIFFV, P_DIFF)); });
    // The orifice acts on the non-negative part of the drop only.
    x.stmt([&] { x.eq("KT_Eqn130", Minus(Times(P_DIFFVP, RHOVIN), Times(Times(IN_VAP.F, guarded(IN_VAP.F)), C0))); });
    // The arguments go by position: the raw drop, the two bounds, then P_DIFFVP as the value
    // KT_Eqn130 reads. That relation uses the flow twice, so doubling the flow needs about four
    // times the drop when EPS is negligible.
    x.stmt([&] {
        kt::call<KTProc_PLIMIT>(x, "KT_Eqn131", 190337288, 0, [&](auto& a) {
            a.ref(P_DIFFV);
            a.ref(ZERO);
            a.ref(LARGE);
            a.ref(P_DIFFVP);
        });
    });
    // Turns flash fractions into flows per feed. A feed of 200 with LFON = 0.3 and VFON = 0.7
    // counts as 60 of liquid here and 140 of vapour in the next statement, the amounts the
    // balances above add up.
    x.stmt([&] {
        x.each(Over(ONS), [&](const char* j) { x.eq("KT_Eqn132", Minus(at(FL_ON, j), Times(at(LFON, j), flowOf(j)))); });
    });
    x.stmt([&] {
        x.each(Over(ONS), [&](const char* j) { x.eq("KT_Eqn133", Minus(at(FV_ON, j), Times(at(VFON, j), flowOf(j)))); });
    });
    // The port's enthalpy becomes the flash's specification through H_ONC. Since pressure is fixed
    // as well, temperature and phase split are results of the flash and must not be tied to the
    // port.
    x.stmt([&] {
        x.each(kt::Both(feeds.ConnectionSet(), ONS), [&](const char* j) { x.eq("KT_Eqn134", Minus(enthOf(j), at(H_ONC, j))); });
    });
    x.stmt([&] {
        x.each(Over(ONS), [&](const char* j) { x.eq("KT_Eqn135", Minus(at(P_ONC, j), Times(at(P_RATON, j), P))); });
    });
    // Each flashed feed at its own enthalpy and at P_RATON * P.
    x.stmt([&] {
        // The composition comes from the port, so both the flash and the connection have to exist.
        // If either is absent the pass fails before their component lists are touched.
        auto feedComposition = [&](const char* name, auto* flash, const char* j) {
            auto* port = feed(j);
            if (!flash || !port) return x.fail();
            x.each(kt::Both(flash->ComponentList(), port->ComponentList()),
                   [&](const char* c) { x.eq(name, Minus(at(flash->Z, c), at(port->Z, c))); });
        };
        if (vl) {
            x.each(Over(ONS), [&](const char* j) {
                auto* f = at(PFLASH2ON, 1, j);
                x.eq("KT_Eqn136", Minus(mem(f, &F2::T), at(T_ONC, j)));
                x.eq("KT_Eqn137", Minus(mem(f, &F2::P), at(P_ONC, j)));
                feedComposition("KT_Eqn138", f, j);
                x.each(Over(comps), [&](const char* c) {
                    x.eq("KT_Eqn139", Minus(at(mem(f, &F2::Y), c), at(Y_ON, c, j)));
                    x.eq("KT_Eqn140", Minus(at(mem(f, &F2::X), c), at(X_ON, c, j)));
                });
                x.eq("KT_Eqn141", Minus(mem(f, &F2::HL), at(HL_ON, j)));
                x.eq("KT_Eqn142", Minus(mem(f, &F2::HV), at(HV_ON, j)));
                x.eq("KT_Eqn143", Minus(mem(f, &F2::H), at(H_ONC, j)));
                x.eq("KT_Eqn144", Minus(mem(f, &F2::LF), at(LFON, j)));
                x.eq("KT_Eqn145", Minus(mem(f, &F2::VF), at(VFON, j)));
            });
        } else if (fw) {
            x.each(Over(ONS), [&](const char* j) {
                auto* w = at(PFLASH2WON, 1, j);
                // The share and the phase fractions are held in named locals because share and
                // mixed take them by non-const reference, to which a temporary could not bind.
                auto* beta = at(BETAON, j);
                x.eq("KT_Eqn146", Minus(mem(w, &W::T), at(T_ONC, j)));
                x.eq("KT_Eqn147", Minus(mem(w, &W::P), at(P_ONC, j)));
                feedComposition("KT_Eqn148", w, j);
                x.each(Over(comps), [&](const char* c) {
                    x.eq("KT_Eqn149", Minus(at(mem(w, &W::Y), c), at(Y_ON, c, j)));
                    // Downstream balances know one liquid per feed, so the two liquids are merged
                    // here into X_ON, and into HL_ON and LFON below. With two liquid fractions of
                    // 0.2 and 0.1, LFON is 0.3.
                    x.eq("KT_Eqn150", Minus(mixed(beta, at(mem(w, &W::X1), c), at(mem(w, &W::X2), c)), at(X_ON, c, j)));
                });
                auto* lf1 = mem(w, &W::LF1);
                auto* lf2 = mem(w, &W::LF2);
                x.eq("KT_Eqn151", share(beta, lf1, lf2));
                x.eq("KT_Eqn152", Minus(mem(w, &W::VF), at(VFON, j)));
                x.eq("KT_Eqn153", Minus(mixed(beta, mem(w, &W::HL1), mem(w, &W::HL2)), at(HL_ON, j)));
                x.eq("KT_Eqn154", Minus(mem(w, &W::HV), at(HV_ON, j)));
                x.eq("KT_Eqn155", Minus(mem(w, &W::H), at(H_ONC, j)));
                x.eq("KT_Eqn156", Minus(Plus(lf1, lf2), at(LFON, j)));
            });
        }
    });
    x.stmt([&] {
        if (vapOut) x.eq("KT_Eqn157", Minus(FMV_OUT, Times(OUT_VAP.F, MWV)));
    });
    x.stmt([&] { x.eq("KT_Eqn158", Minus(FML_OUT, Times(OUT_LIQ.F, MWL))); });
    // The liquid leaves the equilibrium part, so the condenser temperature T is that of the flash.
    // The vapour product has its separate TV_OUT.
    x.stmt([&] {
        if (thermal) x.eq("KT_Eqn159", Minus(T, T_EQ));
    });

    // ---- 84: the heat family, with subcooling and a balance only while OUT_HS is connected ----
    x.stmt([&] {
        const char* subcooled = x.read(SUBCOOLED);
        // The form gives the shared routine this model's equation names and the temperature each
        // relation should use: TL_SUB for a subcooled outlet, T otherwise. It is
        // value-initialised, so a field not set here is empty and not random.
        kt::condenser::HeatForm f{};
        // The duty routine tests against "No", the other two relations against "Yes".
        if (Is(subcooled, "No")) f.qspec = {"KT_Eqn160", 190352336, &T};
        else f.qspec = {"KT_Eqn161", 190353288, &TL_SUB};
        f.dutyBalance = "KT_Eqn162";
        f.tempSpec = "KT_Eqn163";
        f.tempLaw = sub ? "KT_Eqn164" : "KT_Eqn165";
        f.tempLawT = sub ? &TL_SUB : &T;
        f.tempBalance = "KT_Eqn166";
        f.lmtdSpec = "KT_Eqn167";
        f.lmtdLaw = "KT_Eqn168";
        f.lmtdMedium = "KT_Eqn169";
        if (sub) f.lmtd = {"KT_Eqn170", 190360208, &TL_SUB};
        else f.lmtd = {"KT_Eqn171", 190361184, &T};
        f.lmtdBalance = "KT_Eqn172";
        f.evapSpec = "KT_Eqn173";
        f.evapExchanged = "KT_Eqn174";
        f.evapLatent = "KT_Eqn175";
        f.evapDuty = "KT_Eqn176";
        f.evapBalance = "KT_Eqn177";
        f.balance = x.read(OUT_HS.ISCONNECTED());
        kt::condenser::HeatDuty(x, *this, IN_VAP, f);
    });

    // ---- 85: molar weights and phase fractions ----
    x.stmt([&] {
        // Relates the overall vapour fraction to that of the flash. With efficiency 0.5 and VF_EQ
        // = 0.5, 0.5 * VF = 0.5 * (1 - 0.5 * VF) gives VF = 2/3. At efficiency 1 it reduces to VF
        // = VF_EQ.
        auto efficiency = [&](const char* name) {
            x.eq(name, Minus(Times(EFF_THERMAL_VAP, VF), Times(VF_EQ, Minus(1.0, Times(Minus(1, EFF_THERMAL_VAP), VF)))));
        };
        // Overall molar weight from the phase fractions: VF = 0.25 with MWV = 30 and LF = 0.75
        // with MWL = 100 give 7.5 + 75 = 82.5.
        auto mixture = [&](const char* name) { x.eq(name, Minus(MW, Plus(Times(VF, MWV), Times(LF, MWL)))); };
        auto weighted = [&](const char* name, auto& beta, auto& one, auto& two) {
            x.eq(name, Minus(MWL, Plus(Times(beta, one), Times(Minus(1.0, beta), two))));
        };
        if (vl) {
            // Thermal efficiency is tested before subcooling, so with both options on the molar
            // weight of the liquid comes from the equilibrium flash.
            if (thermal) {
                x.eq("KT_Eqn178", Minus(MWL, MWL_EQ));
                efficiency("KT_Eqn179");
                x.eq("KT_Eqn180", Plus(LF, Plus(-1.0, VF)));
            } else if (sub) {
                x.eq("KT_Eqn181", Minus(MWL, MWL_SUB));
            }
            mixture("KT_Eqn182");
        } else if (fw) {
            if (thermal) {
                efficiency("KT_Eqn183");
                weighted("KT_Eqn184", BETA, MWL1_EQ, MWL2_EQ);
            } else if (sub) {
                weighted("KT_Eqn185", BETA_SUB, MWL1_SUB, MWL2_SUB);
            } else {
                weighted("KT_Eqn186", BETA, MWL1, MWL2);
            }
            x.eq("KT_Eqn187", Plus(LF, Plus(-1.0, VF)));
            mixture("KT_Eqn188");
        }
    });

    x.stmt([&] { kt::condenser::HeatTransferCoefficient(x, *this, IN_VAP); });
}

// The template body lives in this source file, so each pass type must be instantiated here. A new
// pass without such a line would compile elsewhere and fail at link time.
template void KT_CONDENSERCRD::EquationSection(kt::CountPass<KT_CONDENSERCRD>&);
template void KT_CONDENSERCRD::EquationSection(kt::SymbolicPass<KT_CONDENSERCRD>&);
