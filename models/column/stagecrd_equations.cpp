// The petroleum stage's equations, stated once for the counting and the symbolic pass. Residuals
// are written as the trees they are sent as.
#include "stagecrd.h"
#include "heat_duty.h"
#include "kt_procedures.h"
#include "crd_stage_statements.h"
#include "vessel_calls.h"

using namespace kt::op;

// (The pass type is not named P: the stage's pressure is.)
template <class Pass>
void KT_STAGECRD::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::Is;
    using kt::mem;
    using kt::Over;
    using Port = KT_MATERIALPORT;
    using Relief = KT_MATERIALPORTR;
    using F2 = KT_PROPS_FLASH2;
    using F2W = KT_PROPS_FLASH2W;
    auto& comps = ComponentList();
    // The passes instantiated at the end both run this body, so the branch texts are read through
    // the pass and compared once here. Phase text that matches neither flag, such as
    // "Vapor-Liquid-Liquid", leaves both phase flags false and takes the plain else branches
    // below.
    const char* phases = x.read(VALIDPHASES);
    const char* thermal = x.read(THERMALEFFTYPE);
    const bool vaporLiquid = Is(phases, "Vapor-Liquid");
    const bool freeWater = Is(phases, "Vapor-Liquid-FreeWater");
    const bool noThermal = Is(thermal, "None");
    const bool vaporThermal = Is(thermal, "Vapor");
    const bool liquidThermal = Is(thermal, "Liquid");
    // The component and energy balances, the mixed-vapour properties and the outlet port share
    // this one flag, so they agree on whether feeds from above take part.
    const bool aboveFeeds = KT_SetValue(8) != x.read(ABOVES);
    auto* reverseFlow = kt::ptr(REVERSEFLOW);
    // The balances, the outlet port and the vapour inflow dereference this pointer without testing
    // it again, so the pass fails here, before a statement has been stated.
    if (!reverseFlow) return x.fail();

    auto s = kt::crd::StatementsOf(x, *this);
    // Turns a time derivative into an hourly rate to match the flows in the balances. With
    // TIMESCALER at 1 the factor is 3600; with TIMESCALER at 3600 it is 1 and the derivative is
    // already hourly.
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
    auto& reliefs = (*RELIEF).ConnectionSet();
    auto& feeds = (*FON).ConnectionSet();
    auto& vapDraws = (*VAPDRAW).ConnectionSet();
    auto& liqDraws = (*LIQDRAW).ConnectionSet();
    // These helpers look up a connection by name and pick one member. They return an expression,
    // not a number, so they can be used inside sums as well as in single terms.
    auto reliefF = [&](const char* c) { return mem(at((*RELIEF).CONNECTION, c), &Relief::F); };
    auto reliefZ = [&](const char* c, const char* i) { return at(mem(at((*RELIEF).CONNECTION, c), &Relief::Z), i); };
    auto feedF = [&](const char* c) { return mem(at((*FON).CONNECTION, c), &Port::F); };
    auto feedZ = [&](const char* c, const char* i) { return at(mem(at((*FON).CONNECTION, c), &Port::Z), i); };
    auto feedH = [&](const char* c) { return mem(at((*FON).CONNECTION, c), &Port::H); };

    // ---- equilibrium flash links (g+1 to g+22) ----
    s.EquilibriumFlashLinks(vaporLiquid, freeWater, noThermal);

    // ---- Murphree: the entering vapour into the flash that exists (g+23) ----
    x.stmt([&] {
        // The option is tested inside the statement's body, not around x.stmt. The statement is
        // therefore reached whatever the efficiency type, and simply holds no equations when the
        // type is not Murphree. The option tests in the later statements are placed the same way.
        if (!Is(x.read(EFFTYPE), "Murphree")) return;
        // Ties the flash's entering vapour composition to Y_HYT for the components the flash and
        // COMPTPSAR have in common. Y_HYT is the mixture of inlet vapour and on-stage feed vapour
        // that KT_Eqn281 defines, not the composition of IN_VAP alone. A null element leaves the
        // statement without equations.
        auto vapin = [&](const char* name, auto& array, auto member) {
            auto* e = s.Element(at(array, 1));
            if (!e) return;
            x.each(Both(e->ComponentList(), COMPTPSAR),
                   [&](const char* i) { x.eq(name, Minus(at(mem(e, member), i), at(Y_HYT, i))); });
        };
        if (vaporLiquid) {
            // Without a thermal efficiency the flash stands for the stage itself. With one, the
            // separate equilibrium flash is fed, because the leaving streams then mix equilibrium
            // product with bypass.
            if (noThermal) vapin("KT_Eqn23", PFLASH2, &KT_PROPS_FLASH2_EXT::YIN);
            else vapin("KT_Eqn24", PFLASH2EQ, &F2::YIN);
        } else if (freeWater) {
            // Only free water has a two-liquid flash; any other phase text has none to feed.
            if (noThermal) vapin("KT_Eqn25", PFLASH2W, &KT_PROPS_FLASH2W_EXT::YIN);
            else vapin("KT_Eqn26", PFLASH2WEQ, &F2W::YIN);
        }
    });

    // ---- liquid properties of the flash that exists (g+24) ----
    x.stmt([&] {
        // Without a thermal efficiency the flash gives the stage's liquid properties directly.
        // With one, its results go to the _EQ variables, and the liquid that really leaves is
        // settled further down, in the liquid outlet state. Writing flash results straight to RHOL
        // or MWL in that case would state those variables twice over.
        if (noThermal) {
            if (vaporLiquid) {
                auto* e = s.Element(at(PFLASH2, 1));
                // The return leaves the whole statement, so a null element gives no property
                // equations, not a partial set.
                if (!e) return;
                x.eq("KT_Eqn27", Minus(e->RHOML, RHOML));
                x.eq("KT_Eqn28", Minus(e->RHOL, RHOL));
                x.eq("KT_Eqn29", Minus(e->MWL, MWL));
            } else if (freeWater) {
                // With two liquids the flash has separate values for liquid 1 and liquid 2. They
                // stay separate because the water draw takes the second liquid and the outlet then
                // takes the first.
                auto* e = s.Element(at(PFLASH2W, 1));
                if (!e) return;
                x.eq("KT_Eqn30", Minus(e->RHOML1, RHOML1));
                x.eq("KT_Eqn31", Minus(e->RHOML2, RHOML2));
                x.eq("KT_Eqn32", Minus(e->RHOL1, RHOL1));
                x.eq("KT_Eqn33", Minus(e->RHOL2, RHOL2));
                x.eq("KT_Eqn34", Minus(e->MWL1, MWL1));
                x.eq("KT_Eqn35", Minus(e->MWL2, MWL2));
            }
        } else if (vaporLiquid) {
            auto* e = s.Element(at(PFLASH2EQ, 1));
            if (!e) return;
            x.eq("KT_Eqn36", Minus(e->RHOML, RHOML_EQ));
            x.eq("KT_Eqn37", Minus(e->RHOL, RHOL_EQ));
            x.eq("KT_Eqn38", Minus(e->MWL, MWL_EQ));
        } else if (freeWater) {
            auto* e = s.Element(at(PFLASH2WEQ, 1));
            if (!e) return;
            x.eq("KT_Eqn39", Minus(e->RHOML1, RHOML1_EQ));
            x.eq("KT_Eqn40", Minus(e->RHOML2, RHOML2_EQ));
            x.eq("KT_Eqn41", Minus(e->RHOL1, RHOL1_EQ));
            x.eq("KT_Eqn42", Minus(e->RHOL2, RHOL2_EQ));
            x.eq("KT_Eqn43", Minus(e->MWL1, MWL1_EQ));
            x.eq("KT_Eqn44", Minus(e->MWL2, MWL2_EQ));
        }
    });

    // ---- holdups and volumes (g+25) ----
    s.Holdups(vaporLiquid, freeWater,
              {"KT_Eqn45", "KT_Eqn46", "KT_Eqn47", "KT_Eqn48", "KT_Eqn49", "KT_Eqn50", "KT_Eqn51", "KT_Eqn52", "KT_Eqn53", "KT_Eqn54",
               "KT_Eqn55", "KT_Eqn56", "KT_Eqn57", "KT_Eqn58", "KT_Eqn59", "KT_Eqn60", "KT_Eqn61", "KT_Eqn62", "KT_Eqn63", "KT_Eqn64"},
              [&] { x.eq("KT_Eqn65", Minus(V, Plus(VL, VV))); });

    // ---- mass fractions (g+26) ----
    x.stmt([&] {
        if (!Is(x.read(EVALUATEMASSFRACTIONS), "Yes")) return;
        // The routine is handed one MWC entry per component, in the order of the component list.
        // The mass fractions below multiply by these entries.
        kt::call<KTProc_PMOLWEIGHTS>(x, "KT_Eqn66", 198417928, 0, [&](auto& a) {
            a.vector(Over(comps), [&](const char* i) { return at(MWC, i); });
        });
        auto massFractions = [&](const char* name, auto& w, auto& z, auto& mw) {
            x.each(Over(comps), [&](const char* i) {
                // Mass fraction is mole fraction times component weight over the phase's mean
                // weight. A mole fraction of 0.5 with a weight of 18 in a phase of mean weight 30
                // gives 0.5 * 18 / 30 = 0.3.
                x.eq(name, Minus(at(w, i), Divide(Times(at(z, i), at(MWC, i)), mw)));
            });
        };
        // The liquid fractions depend on the phase text: one set for a single liquid, two sets for
        // two liquids. The vapour fractions after the branch are stated for either, and also for
        // phase text that matches no branch.
        if (vaporLiquid) {
            massFractions("KT_Eqn67", XM, X, MWL);
        } else if (Is(phases, "Vapor-Liquid-Liquid") || freeWater) {
            massFractions("KT_Eqn68", XM1, X1, MWL1);
            massFractions("KT_Eqn69", XM2, X2, MWL2);
        }
        massFractions("KT_Eqn70", YM, Y, MWV);
    });

    // ---- overall holdup (g+27) ----
    x.stmt([&] { x.eq("KT_Eqn71", Minus(M, Sigma(Over(comps), [&](const char* i) { return at(MC, i); }))); });

    // ---- component and energy balances (g+28) ----
    x.stmt([&] {
        // The sums outlive these helpers: their bodies keep their own copy of i.
        auto reliefOut = [&](const char* i) {
            // The relief leaves with its port's composition. KT_Eqn333 sets that equal to the
            // stage's vapour Y for the components both lists hold, so the balance removes vapour.
            return Sigma(Both(reliefs, reliefs), [&, i](const char* c) { return Times(reliefF(c), reliefZ(c, i)); });
        };
        auto reliefFlow = [&] { return Sigma(Over(reliefs), [&](const char* c) { return reliefF(c); }); };
        auto feedIn = [&](const char* i) {
            // On-stage feeds enter the balance whole, at their port's composition and enthalpy.
            // How they split into vapour and liquid matters for the bypass and the hydraulics, not
            // for the total content of the stage.
            return Sigma(Both(feeds, feeds), [&, i](const char* c) { return Times(feedF(c), feedZ(c, i)); });
        };
        auto feedHeat = [&] {
            return Sigma(Both(feeds, feeds), [&](const char* c) { return Times(feedF(c), feedH(c)); });
        };
        auto aboveIn = [&](const char* i) {
            // For a feed from above, only the liquid part FL_AB falls onto the stage and enters
            // its balance. The vapour part FV_AB joins beyond the stage, in the outlet port's
            // equations. Adding it here would count it twice.
            return Sigma(Over(ABOVES), [&, i](const char* c) { return Times(at(FL_AB, c), at(X_AB, i, c)); });
        };
        auto aboveHeat = [&] {
            return Sigma(Over(ABOVES), [&](const char* c) { return Times(at(FL_AB, c), at(HL_AB, c)); });
        };
        // Without reverse flow the flows are multiplied by their forward state directly, with no
        // split by sign. This branch returns at its end, so exactly one of the three balance forms
        // is stated.
        if (LogicalNot(x.read(*reverseFlow))) {
            x.each(Over(comps), [&](const char* i) {
                // Accumulation plus what leaves minus what enters is zero. If liquid and vapour
                // bring in 6 and 4 of a component, a feed adds 2, and the outlets take 5 each with
                // no relief or feed from above, the hourly derivative must be 6 + 4 + 2 - 10 = 2.
                x.eq("KT_Eqn72",
                     Plus(Plus(reliefOut(i), perHour(Der(at(MC, i)))),
                          Plus(Times(FV_OUT, at(Y, i)),
                               Minus(Times(FL_OUT, at(X, i)),
                                     Plus(Plus(Times(IN_LIQ.F, at(IN_LIQ.Z, i)), Times(IN_VAP.F, at(IN_VAP.Z, i))),
                                          Plus(feedIn(i), aboveIn(i)))))));
            });
            // Same layout as the component balance, for energy. Q counts as heat put in and QENV
            // as heat lost, so they enter with opposite signs. Relief leaves at the vapour
            // enthalpy HV, which KT_Eqn336 also gives to the relief ports.
            x.eq("KT_Eqn73",
                 Plus(perHour(Der(E)),
                      Minus(Times(reliefFlow(), HV),
                            Plus(Plus(Minus(Minus(Plus(Plus(Minus(Q, QENV), Times(IN_LIQ.F, IN_LIQ.H)),
                                                       Times(IN_VAP.F, IN_VAP.H)),
                                                  Times(FL_OUT, HL)),
                                            Times(FV_OUT, HV)),
                                      feedHeat()),
                                 aboveHeat()))));
            return;
        }
        // Vapour flows of either sign: what enters through IN_VAP backwards, and what enters
        // through the outlet, carry OUT_VAP's state.
        auto components = [&](const char* i, auto outZ) {
            // Max(0, F) and Min(0, F) split a flow by sign, so one of the two terms is zero at any
            // flow. With FV_OUT = -3 the forward term vanishes and the backward term becomes +3
            // outZ, an inflow. With IN_VAP.F = -2 the stage loses 2 at OUT_VAP's composition. The
            // liquid outlet is not included here; the callers subtract it.
            return Minus(Minus(Plus(Plus(Times(IN_LIQ.F, at(IN_LIQ.Z, i)), Times(Max(0, IN_VAP.F), at(IN_VAP.Z, i))),
                                    Times(Min(0, IN_VAP.F), at(OUT_VAP.Z, i))),
                               Times(Max(0, FV_OUT), at(Y, i))),
                         Times(Min(0, FV_OUT), outZ));
        };
        auto heat = [&](auto& outH) {
            // The energy counterpart of components, with the same split by sign. Unlike components
            // it already contains the liquid outlet term FL_OUT HL, so the callers must not
            // subtract that again.
            return Minus(Minus(Plus(Plus(Minus(Plus(Minus(Q, QENV), Times(IN_LIQ.F, IN_LIQ.H)), Times(FL_OUT, HL)),
                                         Times(Max(0, IN_VAP.F), IN_VAP.H)),
                                    Times(Min(0, IN_VAP.F), OUT_VAP.H)),
                               Times(Max(0, FV_OUT), HV)),
                         Times(Min(0, FV_OUT), outH));
        };
        // What returns through the outlet needs a different state in the two cases. With feeds
        // from above, their vapour mixes in between the stage and the port, and OUT_VAP.Z and
        // OUT_VAP.H describe that mixture. Without them the returning vapour arrives unmixed, so
        // the port's reverse values ZREV and HREV are used and the sums over ABOVES drop out.
        if (aboveFeeds) {
            x.each(Over(comps), [&](const char* i) {
                x.eq("KT_Eqn74", Plus(perHour(Der(at(MC, i))),
                                      Plus(reliefOut(i), Minus(Times(FL_OUT, at(X, i)),
                                                               Plus(Plus(components(i, at(OUT_VAP.Z, i)), feedIn(i)),
                                                                    aboveIn(i))))));
            });
            x.eq("KT_Eqn75", Plus(perHour(Der(E)),
                                  Minus(Times(reliefFlow(), HV), Plus(Plus(heat(OUT_VAP.H), feedHeat()), aboveHeat()))));
        } else {
            x.each(Over(comps), [&](const char* i) {
                x.eq("KT_Eqn76",
                     Plus(perHour(Der(at(MC, i))),
                          Plus(reliefOut(i), Minus(Times(FL_OUT, at(X, i)),
                                                   Plus(components(i, at(OUT_VAP.ZREV, i)), feedIn(i))))));
            });
            x.eq("KT_Eqn77",
                 Plus(perHour(Der(E)), Minus(Times(reliefFlow(), HV), Plus(heat(OUT_VAP.HREV), feedHeat()))));
        }
    });

    // ---- thermal-efficiency bypass (g+29) ----
    auto onsVapour = [&] { return Sigma(Over(ONS), [&](const char* c) { return at(FV_ON, c); }); };
    // Feeds in ONSVAP count with their full flow as vapour, while feeds in ONS count with their
    // flashed vapour part FV_ON. Together with liquidFeeds these split the on-stage feeds into
    // three groups that are handled differently.
    auto vapourFeeds = [&] { return Sigma(Over(ONSVAP), [&](const char* c) { return feedF(c); }); };
    // The feeds on the stage counted whole as liquid: (ONS_TOT - ONS) - ONSVAP.
    auto liquidFeeds = [&] { return kt::Except(ONS_TOT, ONS, ONSVAP); };
    // The first callback builds the vapour reaching the stage: inlet, flashed part of the ONS
    // feeds, and ONSVAP whole. KT_Eqn280 uses the same total for FV_HYT, so a change to one
    // belongs in the other. The second builds the feeds counted wholly as liquid.
    s.Bypass(vaporThermal, liquidThermal, noThermal, {"KT_Eqn78", "KT_Eqn79", "KT_Eqn80", "KT_Eqn81", "KT_Eqn82", "KT_Eqn83"},
             [&] { return Plus(Plus(IN_VAP.F, onsVapour()), vapourFeeds()); },
             [&] { return Sigma(liquidFeeds(), [&](const char* c) { return feedF(c); }); });

    // ---- non-equilibrium vapour properties (g+30 to g+35) ----
    s.VapourProperties(vaporThermal, {"KT_Eqn84", "KT_Eqn85", "KT_Eqn86", "KT_Eqn87", "KT_Eqn88", "KT_Eqn89"});

    // ---- vapour outlet state (g+36) ----
    x.stmt([&] {
        if (vaporThermal) {
            // The leaving vapour is the equilibrium vapour plus the part that went past the flash.
            x.eq("KT_Eqn90", Minus(FV_OUT, Plus(FV_OUT_EQ, FV_BYPASS)));
            // A share 1 - EFF_THERMAL_VAP of the entering vapour keeps its own enthalpy and mixes
            // with the equilibrium vapour. With an efficiency of 0.8 and 10 units entering, 2
            // units bypass and carry 20 percent of the entering heat. The sources are the three
            // that make up the bypass total: ONS, ONSVAP and the inlet.
            x.eq("KT_Eqn91",
                 Minus(Times(FV_OUT, HV),
                       Plus(Times(FV_OUT_EQ, HV_EQ),
                            Times(Minus(1, EFF_THERMAL_VAP),
                                  Plus(Plus(Sigma(Over(ONS), [&](const char* c) { return Times(at(FV_ON, c), at(HV_ON, c)); }),
                                            Sigma(Over(ONSVAP), [&](const char* c) { return Times(feedF(c), feedH(c)); })),
                                       Times(IN_VAP.F, IN_VAP.H))))));
            x.each(Over(comps), [&](const char* i) {
                // The same mixing for each component. EPS is added to the outlet and the
                // equilibrium flow alike, so when all flows are zero the equation reduces to EPS Y
                // = EPS Y_EQ and still fixes Y instead of becoming 0 = 0.
                x.eq("KT_Eqn92",
                     Minus(Times(Plus(FV_OUT, EPS), at(Y, i)),
                           Plus(Times(Plus(FV_OUT_EQ, EPS), at(Y_EQ, i)),
                                Times(Minus(1, EFF_THERMAL_VAP),
                                      Plus(Plus(Sigma(Over(ONS), [&](const char* c) { return Times(at(FV_ON, c), at(Y_ON, i, c)); }),
                                                Sigma(Over(ONSVAP), [&](const char* c) { return Times(feedF(c), feedZ(c, i)); })),
                                           Times(IN_VAP.F, at(IN_VAP.Z, i)))))));
            });
        } else if (liquidThermal) {
            s.EquilibriumVapour({"KT_Eqn93", "KT_Eqn94", "KT_Eqn95", "KT_Eqn96", "KT_Eqn97", "KT_Eqn98"});
        }
    });

    // ---- the outlet vapour's property sub-model with feeds from above (g+37 to g+42) ----
    s.MixedVapourProperties(aboveFeeds, {"KT_Eqn99", "KT_Eqn100", "KT_Eqn101", "KT_Eqn102", "KT_Eqn103", "KT_Eqn104"});

    // ---- the vapour outlet port (g+43) ----
    x.stmt([&] {
        // Vapour draws are taken off before the outlet port, so the flow that reaches the port
        // from the stage is FV_OUT less these draws.
        auto draws = [&] {
            return Sigma(Over(vapDraws), [&](const char* d) { return mem(at((*VAPDRAW).CONNECTION, d), &Port::F); });
        };
        auto above = [&] { return Sigma(Over(ABOVES), [&](const char* a) { return at(FV_AB, a); }); };
        auto aboveY = [&](const char* i) {
            return Sigma(Over(ABOVES), [&, i](const char* a) { return Times(at(FV_AB, a), at(Y_AB, i, a)); });
        };
        auto aboveH = [&] { return Sigma(Over(ABOVES), [&](const char* a) { return Times(at(FV_AB, a), at(HV_AB, a)); }); };
        const int stage = x.read(STAGENUMBER);
        // Mixing is stated where feeds from above exist and the stage is not the first. Stage 1
        // goes to the plain form further down: its flow still includes the feeds' vapour, but its
        // composition and enthalpy are those of the stage's vapour.
        if (aboveFeeds && stage != 1) {
            // Outlet flow is stage vapour plus the feeds' vapour less the draws. With 10 from the
            // stage, 2 from above and 1 drawn, 11 leaves.
            x.eq("KT_Eqn105", Plus(OUT_VAP.F, Minus(draws(), Plus(FV_OUT, above()))));
            // The regimes need both the reverse-flow option and the NHYPASS values that
            // simpleHydraulics tests below. That is also the case in which TwoWayVapourInflow is
            // stated for the inlet, so inlet and outlet turn around under the same options.
            if (!LogicalNot(x.read(*reverseFlow)) && SetContainsInteger(x.read(NHYPASS), KT_IntSetValue("0\"7\""))) {
                // Three regimes of the outlet flow: backwards, up to the feeds' vapour, beyond it.
                auto regimes = [&](const char* outer, const char* inner, auto&& backwards, auto&& feedsOnly,
                                   auto&& forwards) {
                    // With 2 units of vapour from above, a flow of -1 takes the backwards branch,
                    // 1 takes feedsOnly and 5 takes forwards. Flows of exactly 0 and exactly 2
                    // belong to feedsOnly, so the ranges neither overlap nor leave a gap.
                    x.cond(outer, Lt(OUT_VAP.F, 0), backwards, [&] {
                        x.cond(inner, And(Ge(OUT_VAP.F, 0), Le(OUT_VAP.F, above())), feedsOnly, forwards);
                    });
                };
                x.each(Over(comps), [&](const char* i) {
                    regimes(
                        "KT_If27", "KT_If28",
                        [&] {
                            // Backwards, OUT_VAP.Z is the mixture heading down to the stage. If
                            // the port flow is -3 and the feeds bring 2, then FV_OUT less the
                            // draws is -5, and the residual reads 5 Z = 2 Y_AB + 3 ZREV.
                            x.eq("KT_Eqn106", Plus(Times(at(OUT_VAP.Z, i), Minus(FV_OUT, draws())),
                                                   Minus(aboveY(i), Times(OUT_VAP.F, at(OUT_VAP.ZREV, i)))));
                        },
                        [&] {
                            // Here the outlet takes no more than the feeds' vapour, so nothing
                            // from the stage reaches it and Z is a mixture of the feeds alone. EPS
                            // keeps Z's coefficient from vanishing when the feeds carry no vapour.
                            x.eq("KT_Eqn107", Minus(Times(at(OUT_VAP.Z, i), Plus(above(), EPS)),
                                                    Sigma(Over(ABOVES), [&](const char* a) {
                                                        return Times(Plus(at(FV_AB, a), EPS), at(Y_AB, i, a));
                                                    })));
                        },
                        [&] {
                            // Forwards, the stage's remaining vapour mixes with the feeds' vapour.
                            // With 9 units from the stage and 2 from above, 11 Z = 9 Y + 2 Y_AB.
                            x.eq("KT_Eqn108", Minus(Times(at(OUT_VAP.Z, i), OUT_VAP.F),
                                                    Plus(Times(Minus(FV_OUT, draws()), at(Y, i)), aboveY(i))));
                        });
                });
                // Enthalpy goes through the same regimes as composition, with the same limits, so
                // both switch branch at the same flow. It stands outside the component loop
                // because there is one enthalpy for the port.
                regimes(
                    "KT_If29", "KT_If30",
                    [&] {
                        x.eq("KT_Eqn109", Plus(Times(OUT_VAP.H, Minus(FV_OUT, draws())),
                                               Minus(aboveH(), Times(OUT_VAP.F, OUT_VAP.HREV))));
                    },
                    [&] {
                        x.eq("KT_Eqn110", Minus(Times(OUT_VAP.H, Plus(above(), EPS)), Sigma(Over(ABOVES), [&](const char* a) {
                                                    return Times(Plus(at(FV_AB, a), EPS), at(HV_AB, a));
                                                })));
                    },
                    [&] {
                        x.eq("KT_Eqn111",
                             Minus(Times(OUT_VAP.H, OUT_VAP.F), Plus(Times(Minus(FV_OUT, draws()), HV), aboveH())));
                    });
            } else {
                // The flow is taken as forward here, so a single mixing equation per component is
                // enough, with no conditions.
                x.each(Over(comps), [&](const char* i) {
                    x.eq("KT_Eqn112", Minus(Times(OUT_VAP.F, at(OUT_VAP.Z, i)),
                                            Plus(Times(Minus(FV_OUT, draws()), at(Y, i)), aboveY(i))));
                });
                x.eq("KT_Eqn113",
                     Minus(Times(Plus(OUT_VAP.F, EPS), OUT_VAP.H), Plus(Times(Minus(FV_OUT, draws()), HV), aboveH())));
                // The mixture's own density is used, not RHOV, because the outlet no longer has
                // the stage's vapour composition. Writing volume times density equal to 1 avoids a
                // division.
                x.eq("KT_Eqn114", Minus(1.0, Times(OUT_VAP.V, RHO_OUT_VAP)));
            }
            return;
        }
        if (!aboveFeeds) {
            // The vapour's temperature follows the side that has the bypass. With a vapour
            // efficiency the mixed vapour has its own temperature TV_OUT; with a liquid efficiency
            // the vapour leaves at equilibrium; without either it leaves at the stage temperature.
            if (vaporThermal) x.eq("KT_Eqn115", Minus(OUT_VAP.T, TV_OUT));
            else if (liquidThermal) x.eq("KT_Eqn116", Minus(OUT_VAP.T, T_EQ));
            else x.eq("KT_Eqn117", Minus(OUT_VAP.T, T));
            x.eq("KT_Eqn118", Plus(OUT_VAP.F, Minus(draws(), FV_OUT)));
        } else {
            x.eq("KT_Eqn119", Plus(OUT_VAP.F, Minus(draws(), Plus(FV_OUT, above()))));
        }
        // With nothing mixed in, the port takes the stage's vapour state unchanged, for the
        // components both lists hold.
        x.each(Both(OUT_VAP.ComponentList(), comps),
               [&](const char* i) { x.eq("KT_Eqn120", Minus(at(OUT_VAP.Z, i), at(Y, i))); });
        x.eq("KT_Eqn121", Minus(OUT_VAP.H, HV));
        x.eq("KT_Eqn122", Minus(1.0, Times(OUT_VAP.V, RHOV)));
    });

    // ---- what leaves backwards through the vapour inlet (g+44 to g+47) ----
    x.stmt([&] {
        // Vapour leaving backwards has OUT_VAP's composition and enthalpy. The balances use those
        // same values for negative IN_VAP.F, so what the stage loses is what the port hands on.
        // These statements do not test the reverse-flow option, so the inlet's reverse variables
        // are tied with or without it.
        x.each(Both(IN_VAP.ComponentList(), OUT_VAP.ComponentList()),
               [&](const char* i) { x.eq("KT_Eqn123", Minus(at(IN_VAP.ZREV, i), at(OUT_VAP.Z, i))); });
    });
    x.stmt([&] { x.eq("KT_Eqn124", Minus(IN_VAP.HREV, OUT_VAP.H)); });
    x.stmt([&] { x.eq("KT_Eqn125", Minus(IN_VAP.TREV, T)); });
    x.stmt([&] { x.eq("KT_Eqn126", Plus(-1.0, IN_VAP.AVREV)); });

    // ---- non-equilibrium liquid properties (g+48 to g+54) ----
    s.LiquidProperties(liquidThermal, {"KT_Eqn127", "KT_Eqn128", "KT_Eqn129", "KT_Eqn130", "KT_Eqn131", "KT_Eqn132", "KT_Eqn133"});

    // ---- liquid outlet state (g+55) ----
    x.stmt([&] {
        if (liquidThermal) {
            // The liquid counterpart of the vapour outlet: equilibrium liquid plus bypassed
            // liquid.
            x.eq("KT_Eqn134", Minus(FL_OUT, Plus(FL_OUT_EQ, FL_BYPASS)));
            // The bypassed liquid comes from four sources: ONS, ABOVES, the feeds counted wholly
            // as liquid, and the inlet. With an efficiency of 0.9 and 100 units entering, 10 keep
            // their entering enthalpy. EPS on both flows leaves HL = HL_EQ when nothing flows.
            x.eq("KT_Eqn135",
                 Minus(Times(Plus(FL_OUT, EPS), HL),
                       Plus(Times(Plus(FL_OUT_EQ, EPS), HL_EQ),
                            Times(Minus(1, EFF_THERMAL_LIQ),
                                  Plus(Plus(Sigma(Over(ONS), [&](const char* o) { return Times(at(FL_ON, o), at(HL_ON, o)); }),
                                            Sigma(Over(ABOVES), [&](const char* a) { return Times(at(FL_AB, a), at(HL_AB, a)); })),
                                       Plus(Sigma(liquidFeeds(), [&](const char* f) { return Times(feedF(f), feedH(f)); }),
                                            Times(IN_LIQ.F, IN_LIQ.H)))))));
            x.each(Over(comps), [&](const char* i) {
                // The sources and the share must match the enthalpy equation above. If one of them
                // were left out here, composition and heat would describe different mixtures.
                x.eq("KT_Eqn136",
                     Minus(Times(Plus(FL_OUT, EPS), at(X, i)),
                           Plus(Times(Plus(FL_OUT_EQ, EPS), at(X_EQ, i)),
                                Times(Minus(1, EFF_THERMAL_LIQ),
                                      Plus(Plus(Sigma(Over(ONS), [&](const char* o) { return Times(at(FL_ON, o), at(X_ON, i, o)); }),
                                                Sigma(Over(ABOVES), [&](const char* a) { return Times(at(FL_AB, a), at(X_AB, i, a)); })),
                                           Plus(Sigma(liquidFeeds(), [&](const char* f) { return Times(feedF(f), feedZ(f, i)); }),
                                                Times(IN_LIQ.F, at(IN_LIQ.Z, i))))))));
            });
        } else if (vaporThermal) {
            s.EquilibriumLiquid({"KT_Eqn137", "KT_Eqn138", "KT_Eqn139", "KT_Eqn140", "KT_Eqn141", "KT_Eqn142", "KT_Eqn143"});
        }
    });

    // ---- liquid outlet temperature (g+56) ----
    x.stmt([&] {
        // The reverse of the vapour case: the liquid has its own mixed temperature when the
        // efficiency is on the liquid, and leaves at T_EQ when it is on the vapour.
        if (liquidThermal) x.eq("KT_Eqn144", Minus(OUT_LIQ.T, TL_OUT));
        else if (vaporThermal) x.eq("KT_Eqn145", Minus(OUT_LIQ.T, T_EQ));
        else x.eq("KT_Eqn146", Minus(OUT_LIQ.T, T));
    });

    // ---- liquid outlet, draws and water draw (g+57) ----
    x.stmt([&] {
        auto overflows = [&] { return Sigma(Over(liqDraws), [&](const char* d) { return at(FL_OVER, d); }); };
        auto drawn = [&] {
            return Sigma(Over(liqDraws), [&](const char* d) { return mem(at((*LIQDRAW).CONNECTION, d), &Port::F); });
        };
        // With the water port connected, the second liquid has its own way out, so the liquid
        // outlet carries liquid 1 alone and takes its enthalpy, composition and density. Otherwise
        // it carries the whole liquid.
        if (x.read(OUT_WD.ISCONNECTED())) {
            x.eq("KT_Eqn147", Minus(OUT_LIQ.H, HL1));
            x.each(Both(OUT_LIQ.ComponentList(), comps),
                   [&](const char* i) { x.eq("KT_Eqn148", Minus(at(OUT_LIQ.Z, i), at(X1, i))); });
            x.eq("KT_Eqn149", Minus(1.0, Times(OUT_LIQ.V, RHOL1)));
            // The stage's liquid is shared among water draw, its overflow, the outlet, the draws'
            // overflows and the draws themselves. If FL_OUT is 100, with 10, 0, 5 and 15 taken by
            // the others, the outlet is left with 70.
            x.eq("KT_Eqn150",
                 Plus(Plus(OUT_WD.F, WD_OVER), Plus(OUT_LIQ.F, Plus(overflows(), Minus(drawn(), FL_OUT)))));
        } else {
            x.eq("KT_Eqn151", Minus(OUT_LIQ.H, HL));
            x.each(Both(OUT_LIQ.ComponentList(), comps),
                   [&](const char* i) { x.eq("KT_Eqn152", Minus(at(OUT_LIQ.Z, i), at(X, i))); });
            x.eq("KT_Eqn153", Minus(1.0, Times(OUT_LIQ.V, RHOL)));
            x.eq("KT_Eqn154", Plus(OUT_LIQ.F, Plus(overflows(), Minus(drawn(), FL_OUT))));
        }
    });

    // ---- phase fractions under a thermal efficiency (g+58): e f = f_eq (1 - (1 - e) f) ----
    x.stmt([&] {
        if (noThermal) return;
        // An efficiency of 1 gives f = feq. With e = 0.5 and feq = 0.4 the equation is 0.5 f = 0.4
        // (1 - 0.5 f), so f = 0.4 / 0.7, about 0.57: the bypass raises the fraction of the phase
        // that carries it.
        auto efficiency = [&](auto& e, auto&& f, auto&& feq) {
            return Minus(Times(e, f), Times(feq, Minus(1.0, Times(Minus(1, e), f))));
        };
        if (vaporLiquid) {
            if (vaporThermal) x.eq("KT_Eqn155", efficiency(EFF_THERMAL_VAP, VF, VF_EQ));
            else x.eq("KT_Eqn156", efficiency(EFF_THERMAL_LIQ, LF, LF_EQ));
            x.eq("KT_Eqn157", Plus(LF, Plus(-1.0, VF)));
        } else {
            // With two liquids the efficiency acts on their sum, since the bypass does not tell
            // them apart. The next equation splits that sum.
            if (vaporThermal) x.eq("KT_Eqn158", efficiency(EFF_THERMAL_VAP, VF, VF_EQ));
            else x.eq("KT_Eqn159", efficiency(EFF_THERMAL_LIQ, Plus(LF1, LF2), Plus(LF1_EQ, LF2_EQ)));
            // Keeps the second liquid's share of the liquid at its equilibrium value,
            // cross-multiplied to avoid a division. Equilibrium fractions of 0.3 and 0.1 make the
            // share one quarter, so a total liquid fraction of 0.2 gives LF2 = 0.05. The 1e-10
            // keeps the coefficients from vanishing when there is no liquid.
            x.eq("KT_Eqn160",
                 Minus(Times(LF2_EQ, Plus(1e-10, Plus(LF1, LF2))), Times(LF2, Plus(1e-10, Plus(LF1_EQ, LF2_EQ)))));
            x.eq("KT_Eqn161", Plus(Plus(LF2, VF), Plus(-1.0, LF1)));
        }
    });

    // ---- component holdups and internal energy (g+59, g+60) ----
    x.stmt([&] {
        x.each(Over(comps), [&](const char* i) {
            // A component's holdup is its part of the vapour plus its part of the liquid. KT_Eqn71
            // adds these up to M, and the balances differentiate them.
            x.eq("KT_Eqn162", Minus(at(MC, i), Plus(Times(MV, at(Y, i)), Times(ML, at(X, i)))));
        });
    });
    x.stmt([&] {
        // UCF13 turns bar m3 into GJ; UCF18 the equipment's kJ into GJ.
        if (Is(x.read(EQHEATCAP), "No"))
            x.eq("KT_Eqn163", Plus(E, Minus(Times(Times(UCF13, P), V), Plus(Times(MV, HV), Times(ML, HL)))));
        else
            x.eq("KT_Eqn164", Minus(E, Plus(Minus(Plus(Times(MV, HV), Times(ML, HL)), Times(Times(UCF13, P), V)),
                                            Divide(Times(Times(EQUIPMASS, EQUIPCP), T), UCF18))));
    });

    // ---- stage pressure, liquid head and the outlet ports (g+61 to g+66) ----
    const int stageNo = x.read(STAGENUMBER);
    // This value and the ones read next are shared by the remaining statements. The last stage is
    // treated as the vessel end: it has no vapour inlet pressure drop, and may have a liquid head.
    const int lastStage = x.read(NSTAGE);
    // Chooses the liquid hydraulics below: 0 is a single weir, 1 to 4 the number of panels, 7 the
    // K_PACK relation, and other values from 5 up take the liquid volume from VL_HYD.
    const int nhypass = x.read(NHYPASS);
    const char* floodCalc = x.read(FLOOD_CALC);
    const bool flooding = Is(floodCalc, "Yes");
    const bool simpleHydraulics = SetContainsInteger(nhypass, KT_IntSetValue("0\"7\"")) != 0;
    x.stmt([&] {
        // The pressure difference is taken against the vapour inlet from below, so the last stage
        // states none.
        if (stageNo == lastStage) return;
        if (simpleHydraulics) {
            x.eq("KT_Eqn165", Minus(Minus(IN_VAP.P, P), P_DIFF));
            return;
        }
        // The drop here also contains F_FAC, which the routine below relates to the vapour inflow
        // and ZFACTOR, with ZFACTOR held at 1.
        x.eq("KT_Eqn166", Plus(Minus(IN_VAP.P, P), Minus(F_FAC, P_DIFF)));
        kt::call<KTProc_PPHASEFAC>(x, "KT_Eqn167", 198544520, 0, [&](auto& a) {
            a.ref(IN_VAP.F);
            a.ref(F_FAC);
            a.ref(ZFACTOR);
        });
        x.eq("KT_Eqn168", Plus(-1.0, ZFACTOR));
    });
    x.stmt([&] {
        // UEC1 g in m/s2, UCF8 Pa to bar.
        if (stageNo == lastStage && Is(x.read(LIQUIDHEAD), "Yes"))
            x.eq("KT_Eqn169", Minus(PHEAD, Times(Times(RHOML, UEC1), Times(Plus(VESHEAD, LEVEL), UCF8))));
        else
            x.eq("KT_Eqn170", Identity(PHEAD));
    });
    // The head is added at the liquid port only; the vapour port stays at P. With a density of
    // 1000 kg/m3, 2 m of liquid and g of 9.81 m/s2, PHEAD is about 0.196 bar. Where KT_Eqn170 sets
    // PHEAD to zero, both ports have the stage's pressure.
    x.stmt([&] { x.eq("KT_Eqn171", Minus(OUT_LIQ.P, Plus(P, PHEAD))); });
    x.stmt([&] { x.eq("KT_Eqn172", Minus(OUT_VAP.P, P)); });
    x.stmt([&] { x.eq("KT_Eqn173", Plus(-1.0, OUT_LIQ.AV)); });
    x.stmt([&] { x.eq("KT_Eqn174", Plus(-1.0, OUT_VAP.AV)); });

    // ---- what the flooding sub-models are handed (g+67 to g+95) ----
    using TF = KT_TRAY_FLOOD;
    // The flag goes into the links instead of being tested around them, so all the links of a
    // group switch together. An equation has no direction: results such as FLOOD_FAC are tied to
    // the stage in the same way as the inputs.
    const bool trayFlood = kt::stagecrd::TrayFlood(nhypass, floodCalc, stageNo, lastStage);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn175", &TF::HT, HT);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn176", &TF::FL, FL_OUT);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn177", &TF::FV_IN, FV_HYT);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn178", &TF::RHOL, RHOL);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn179", &TF::RHOV_IN, RHOVHYT);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn180", &TF::MWL, MWL);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn181", &TF::MWV_IN, MWVHYT);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn182", &TF::SURFL, SURFL);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn183", &TF::HOLE_AREA, HOLE_AREA);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn184", &TF::HOLE_DIA, HOLE_DIA);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn185", &TF::ACTIVE_AREA, STAGEAREA);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn186", &TF::SYS_FOAM_FAC, SYS_FOAM_FAC);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn187", &TF::L_WEIR, L_WEIR);
    s.Link(trayFlood, TRAY_FLOOD, "KT_Eqn188", &TF::FLOOD_FAC, FLOOD_FAC);
    using PF = KT_PACK_FLOOD;
    // The packing sub-model takes liquid viscosity, packing factor and C0 where the tray sub-model
    // takes surface tension, hole and weir data. The statements further down that supply surface
    // tension and viscosity follow this difference.
    const bool packFlood = kt::stagecrd::PackFlood(nhypass, floodCalc, stageNo, lastStage);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn189", &PF::T, T);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn190", &PF::P, P);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn191", &PF::FL, FL_OUT);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn192", &PF::FV_IN, FV_HYT);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn193", &PF::RHOL, RHOL);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn194", &PF::RHOV_IN, RHOVHYT);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn195", &PF::MWL, MWL);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn196", &PF::MWV_IN, MWVHYT);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn197", &PF::VISCL, VISCL);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn198", &PF::PACK_FAC, PACK_FAC);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn199", &PF::ACTIVE_AREA, STAGEAREA);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn200", &PF::HT, HT);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn201", &PF::C0, C0);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn202", &PF::SYS_FOAM_FAC, SYS_FOAM_FAC);
    s.Link(packFlood, PACK_FLOOD, "KT_Eqn203", &PF::FLOOD_FAC, FLOOD_FAC);

    // ---- liquid hydraulics: trays, packing, panels or the vessel (g+96) ----
    // The tray routine's results for one to four panels: backups and flooding factors, then the
    // stage's flooding factor and backup fraction as the largest over the panels.
    static const char* const panelNames[] = {
        "KT_Eqn221", "KT_Eqn222", "KT_Eqn223", "KT_Eqn224", "KT_Eqn225", "KT_Eqn226", "KT_Eqn227",
        "KT_Eqn228", "KT_Eqn229", "KT_Eqn230", "KT_Eqn231", "KT_Eqn232", "KT_Eqn233", "KT_Eqn234",
        "KT_Eqn235", "KT_Eqn236", "KT_Eqn237", "KT_Eqn238", "KT_Eqn239", "KT_Eqn240", "KT_Eqn241",
        "KT_Eqn242", "KT_Eqn243", "KT_Eqn244", "KT_Eqn245", "KT_Eqn246", "KT_Eqn247", "KT_Eqn248"};
    auto panelResults = [&] {
        // Outside 1 to 4 the offset below would point outside the name table, and the four-entry
        // arrays would be overrun.
        if (nhypass < 1 || nhypass > 4) return;
        // Finds the first name for this panel count. A count of n uses 2n + 2 names, so the blocks
        // start at 0, 4, 10 and 18. Three panels start at index 10, KT_Eqn231, and use eight names
        // up to KT_Eqn238. Inserting a name in the table would shift the later blocks.
        const char* const* name = panelNames + (nhypass - 1) * (nhypass + 2);
        KT_LENGTH* backups[] = {&HT_BACKUPA, &HT_BACKUPB, &HT_BACKUPC, &HT_BACKUPD};
        KT_REALVARIABLE* floods[] = {&FLOOD_FACA, &FLOOD_FACB, &FLOOD_FACC, &FLOOD_FACD};
        // The two loops advance the pointer, backups first and then flooding factors. After them
        // it stands on the block's last two names, which the calls to largest below use.
        for (int k = 1; k <= nhypass; ++k) x.eq(*name++, Minus(at(HT_BACKUPM, k), backups[k - 1]));
        for (int k = 1; k <= nhypass; ++k) x.eq(*name++, Minus(at(FLOOD_FACM, k), floods[k - 1]));
        // Hands the nested maximum to emit inside each case instead of returning it, so nestings
        // of different depth need not share one type. For three panels it is Max(Max(e1, e2), e3).
        auto largest = [&](auto& panels, auto&& emit) {
            auto e = [&](int k) { return at(panels, k); };
            switch (nhypass) {
            case 1: return emit(e(1));
            case 2: return emit(Max(e(1), e(2)));
            case 3: return emit(Max(Max(e(1), e(2)), e(3)));
            default: return emit(Max(Max(Max(e(1), e(2)), e(3)), e(4)));
            }
        };
        largest(FLOOD_FACM, [&](auto&& top) { x.eq(name[0], Minus(FLOOD_FAC, top)); });
        largest(HT_BACKUP_FRACM, [&](auto&& top) { x.eq(name[1], Minus(HT_BACKUP_FRAC, top)); });
    };
    x.stmt([&] {
        // An ordinary stage passes liquid down over weirs or packing. The last stage, or one whose
        // liquid is drawn off entirely, falls through to the vessel form below, where no liquid
        // leaves by OUT_LIQ.
        if (stageNo < lastStage && Is(x.read(TOTALLIQDRAW), "No")) {
            if (vaporLiquid) {
                // Level and volume are tied through the stage area. For the panel forms the volume
                // comes from the panels' sum, so LEVEL is then an average over the whole area.
                x.eq("KT_Eqn204", Minus(VL, Times(LEVEL, STAGEAREA)));
            } else {
                x.eq("KT_Eqn205", Minus(VL1, Times(LEVELL1, STAGEAREA)));
                x.eq("KT_Eqn206", Minus(VL2, Times(LEVELL2, STAGEAREA)));
                x.eq("KT_Eqn207", Minus(LEVEL, Plus(LEVELL1, LEVELL2)));
            }
            // Below 5 some liquid also drains through the tray as FL_WEEP, so the outlet is weir
            // flow plus weeping. From 5 up no weeping equations are stated and the outlet is the
            // volume flow alone.
            if (nhypass < 5) x.eq("KT_Eqn208", Minus(FL_OUT, Plus(Times(QL_OUT, RHOL), FL_WEEP)));
            else x.eq("KT_Eqn209", Minus(FL_OUT, Times(QL_OUT, RHOL)));
            // Francis weir: the crest over the weir in mm (UCF2), no flow below it.
            auto weir = [&](auto&& flow, auto&& length, auto&& level, auto&& height) {
                // Max with 0 keeps the base from going negative, where a power of 1.5 has no real
                // value. A level of 0.10 m over a weir of 0.05 m gives a crest of 50 mm, and 50 to
                // the 1.5 is about 354 before the weir length and UEC7 are applied.
                return Minus(flow, Times(Times(UEC7, length), Power(Max(Times(Minus(level, height), UCF2), 0), 1.5)));
            };
            if (nhypass == 0) {
                x.eq("KT_Eqn210", weir(QL_OUT, L_WEIR, LEVEL, HT_WEIR));
                if (flooding) {
                    // The loss grows with the square of the velocity through DCE_AREA, so twice
                    // the liquid flow gives four times the head.
                    x.eq("KT_Eqn211", Minus(HT_DOWNCOMER, Times(UEC6, Sqr(Divide(QL_OUT, DCE_AREA)))));
                    // Backup is pressure drop as liquid height, plus the level, plus the downcomer
                    // loss. A drop of 0.01 bar at 1000 kg/m3 is about 0.102 m. A negative drop
                    // counts as zero, so vapour running backwards does not lower the backup.
                    x.eq("KT_Eqn212", Minus(HT_BACKUP, Plus(Plus(Divide(Max(0, P_DIFF), Times(Times(RHOML, UEC1), UCF8)), LEVEL),
                                                            HT_DOWNCOMER)));
                    // The fraction of the tray spacing is capped at 1: a backup of 0.3 m with HT
                    // 0.6 m gives 0.5, and one of 0.9 m gives 1 rather than 1.5.
                    x.eq("KT_Eqn213", Minus(HT_BACKUP_FRAC, Min(1.0, Divide(HT_BACKUP, HT))));
                }
            } else if (nhypass == 7) {
                x.eq("KT_Eqn214", Minus(Times(Times(RHOL, VL), STAGEAREA), Times(Times(K_PACK, FL_OUT), V)));
            } else if (nhypass < 5) {
                x.each(Over(HYPASS), [&](int i) {
                    // A panel holds liquid on its share of the active area, at its own level, and
                    // in its downcomer, at the backup height. The panel volumes then add up to VL.
                    x.eq("KT_Eqn215", Minus(Times(at(VLP, i), EFFO),
                                            Plus(Times(Times(at(A_ACTFRACM, i), STAGEAREA), at(LEVELPM, i)),
                                                 Times(at(DCE_AREAM, i), at(HT_BACKUPM, i)))));
                });
                x.eq("KT_Eqn216", Minus(VL, Sigma(Over(HYPASS), [&](int j) { return at(VLP, j); })));
                x.each(Over(HYPASS), [&](int i) {
                    // The same weir law as the single weir, with each panel's own length, level
                    // and height. The panel flows add up to QL_OUT.
                    x.eq("KT_Eqn217", weir(at(QL_OUTM, i), at(L_WEIRM, i), at(LEVELPM, i), at(HT_WEIRM, i)));
                });
                x.eq("KT_Eqn218", Minus(QL_OUT, Sigma(Over(HYPASS), [&](int j) { return at(QL_OUTM, j); })));
                // Each panel's level keeps its proportion to the one before at time zero.
                x.each(kt::OverValue(KT_IntSetValue(2, nhypass)), [&](int i) {
                    // Starts at panel 2 because each equation compares a panel with the one before
                    // it. If the starting levels were 0.05 and 0.06, a first level of 0.10 gives a
                    // second of 0.12. The products avoid dividing by a starting level.
                    x.eq("KT_Eqn219", Minus(Times(at(LEVELPM, i), at(LEVELPM0, i - 1)),
                                            Times(at(LEVELPM, i - 1), at(LEVELPM0, i))));
                });
                x.each(Over(HYPASS), [&](int i) {
                    x.eq("KT_Eqn220", Minus(at(HT_DOWNCOMERM, i),
                                            Times(UEC6, Sqr(Divide(Times(at(A_ACTFRACM, i), QL_OUT), at(DCE_AREAM, i))))));
                });
                panelResults();
                // Each panel's own backup over the tray spacing: the least-loaded panel's would
                // hide a flooding one from the largest taken above.
                x.each(Over(HYPASS), [&](int i) {
                    x.eq("KT_Eqn249", Minus(at(HT_BACKUP_FRACM, i), Min(1.0, Divide(at(HT_BACKUPM, i), HT))));
                });
            } else {
                // The volume and the flooding factor come from the hydraulic variables VL_HYD and
                // FLOOD_FACA, instead of from a weir or packing relation stated here.
                x.eq("KT_Eqn250", Minus(VL, VL_HYD));
                x.eq("KT_Eqn251", Minus(FLOOD_FAC, FLOOD_FACA));
            }
            if (nhypass < 5) {
                // Weeping: the drain vanishes once the vapour reaches its onset flow.
                x.eq("KT_Eqn252", Minus(Times(Times(RATIO_FV_INX, Plus(FV_IN_NORM, EPS)), COF_WEEP_PT), IN_VAP.F));
                x.eq("KT_Eqn253",
                     Minus(FL_WEEP, Times(Times(COF_WEEP_RATE, RHOML), Times(LEVEL, Minus(1.0, RATIO_FV_IN)))));
                kt::stage::WeepRatio(x, *this, "KT_Eqn254", 198586464);
            }
            return;
        }
        // The outlet is closed here, so the liquid collects as in a vessel and leaves by the
        // draws. Level and volume are then related through the vessel's shape, not as level times
        // area.
        x.eq("KT_Eqn255", Identity(OUT_LIQ.F));
        if (vaporLiquid) {
            kt::vessel::LevelVolume(x, "KT_Eqn256", 198587792, LEVEL, HT, DIAM, ORIENTATION, H_TYPE, VL);
        } else {
            // Each liquid's volume gets its own level as if it stood in the vessel alone, and
            // LEVEL is the sum of the two.
            kt::vessel::LevelVolume(x, "KT_Eqn257", 198588752, LEVELL1, HT, DIAM, ORIENTATION, H_TYPE, VL1);
            kt::vessel::LevelVolume(x, "KT_Eqn258", 198589608, LEVELL2, HT, DIAM, ORIENTATION, H_TYPE, VL2);
            x.eq("KT_Eqn259", Minus(LEVEL, Plus(LEVELL1, LEVELL2)));
        }
    });

    // ---- surface tension, for the tray routine or the tray flooding sub-model (g+97) ----
    x.stmt([&] {
        // NHYPASS 7 is left out because the packing flooding links take viscosity, not surface
        // tension. With NHYPASS 0, surface tension matters only when flooding is calculated.
        if (!((nhypass > 0 && nhypass < 7) || (nhypass == 0 && flooding))) return;
        kt::stage::SurfaceTension(x, *this, "KT_Eqn260", 198590904);
    });

    // ---- vapour inflow against the pressure drop (g+98) ----
    x.stmt([&] {
        // Either the vapour inflow follows from an algebraic drop relation here, or the tray
        // routine below supplies the hydraulics. The return keeps the two from being stated
        // together.
        if (simpleHydraulics) {
            if (stageNo < lastStage) {
                kt::stage::VapourDrop(x, *this, "KT_Eqn261", "KT_Eqn262", 198592824);
                if (LogicalNot(x.read(*reverseFlow))) {
                    // Drop times density goes with the square of the flow. Writing F (F + EPS)
                    // instead of F squared keeps the slope with respect to F at EPS, not zero,
                    // when the flow is zero.
                    x.eq("KT_Eqn263", Minus(Times(P_DIFFVP, RHOVIN), Times(Times(IN_VAP.F, Plus(IN_VAP.F, EPS)), C0)));
                } else {
                    kt::stage::TwoWayVapourInflow(x, *this, IN_VAP, "KT_Eqn264", "KT_Eqn265");
                }
            }
            // KT_Eqn197 hands VISCL to the packing flooding sub-model, so viscosity is stated
            // here. The test stands outside the one on the last stage.
            if (nhypass == 7 && flooding) kt::stage::LiquidViscosity(x, *this, "KT_Eqn266", 198597040);
            return;
        }
        if (stageNo >= lastStage) return;
        // The operands are positional, with no names attached. The three identifiers must come
        // first and the rating data after them.
        kt::call<KTProc_PHYDRAP>(x, "KT_Eqn267", 198599904, 0, [&](auto& a) {
            a.ref(BLOCKID);
            a.ref(ICOL);
            a.ref(STAGENUMBER);
            kt::stage::TrayRatingOperands(a, *this);
        });
        kt::stage::LiquidViscosity(x, *this, "KT_Eqn268", 198600560);
        kt::stage::HydraulicVapourViscosity(x, *this, "KT_Eqn269", 198601240);
        // F-factor u sqrt(rho) and flow parameter (L/V) sqrt(rhoV/rhoL), both on a mass basis.
        x.eq("KT_Eqn270", Minus(Times(Times(FFACTOR, Sqrt(RHOVHYT)), UCF1), Times(FV_HYT, Sqrt(MWVHYT))));
        // On a mass basis the flow parameter is (L MWL) / (V MWV) times the square root of (rhoV
        // MWV) / (rhoL MWL). The weights partly cancel, which leaves L / V times the square root
        // of (rhoV MWL) / (rhoL MWV), and this is that form cross-multiplied. EPS covers a zero
        // vapour flow.
        x.eq("KT_Eqn271", Minus(Times(Times(FLOWPARAM, Plus(FV_HYT, EPS)), Sqrt(Times(RHOL, MWVHYT))),
                                Times(FL_HYT, Sqrt(Times(RHOVHYT, MWL)))));
        // Liquid that weeps through does not cross the tray, so it is taken off first. The floor
        // of 1e-07 keeps the hydraulic liquid flow above zero when weeping takes all of it.
        if (nhypass < 5) x.eq("KT_Eqn272", Minus(FL_HYT, Max(Minus(FL_OUT, FL_WEEP), 1e-07)));
        else x.eq("KT_Eqn273", Minus(FL_HYT, FL_OUT));
    });

    // ---- the hydraulic vapour: its property sub-model and its mixing (g+99 to g+105) ----
    const bool hydraulicVapour = kt::stagecrd::HydraulicVapour(nhypass, x.read(EFFTYPE), floodCalc);
    // One flag covers the property links and the mixing below. It depends on the efficiency type
    // too, because a Murphree efficiency needs Y_HYT even where the hydraulics do not.
    kt::stage::HydraulicVapourLinks(x, *this, hydraulicVapour,
                                    {"KT_Eqn274", "KT_Eqn275", "KT_Eqn276", "KT_Eqn277", "KT_Eqn278", "KT_Eqn279"});
    x.stmt([&] {
        if (!hydraulicVapour) return;
        x.eq("KT_Eqn280", Minus(FV_HYT, Plus(Plus(IN_VAP.F, onsVapour()), vapourFeeds())));
        x.each(Over(comps), [&](const char* i) {
            // EPS is added to the total and to the inlet flow, so with no vapour at all the
            // equation becomes EPS Y_HYT = EPS Z and the hydraulic vapour takes the inlet's
            // composition.
            x.eq("KT_Eqn281",
                 Minus(Times(Plus(FV_HYT, EPS), at(Y_HYT, i)),
                       Plus(Plus(Times(Plus(IN_VAP.F, EPS), at(IN_VAP.Z, i)),
                                 Sigma(Over(ONS), [&, i](const char* c) { return Times(at(FV_ON, c), at(Y_ON, i, c)); })),
                            Sigma(Over(ONSVAP), [&, i](const char* c) { return Times(feedF(c), feedZ(c, i)); }))));
        });
        // The same weighting as for the composition, so with zero flow the enthalpy also falls
        // back to the inlet's.
        x.eq("KT_Eqn282",
             Minus(Times(Plus(FV_HYT, EPS), HV_HYT),
                   Plus(Plus(Times(Plus(IN_VAP.F, EPS), IN_VAP.H),
                             Sigma(Over(ONS), [&](const char* c) { return Times(at(FV_ON, c), at(HV_ON, c)); })),
                        Sigma(Over(ONSVAP), [&](const char* c) { return Times(feedF(c), feedH(c)); }))));
        x.eq("KT_Eqn283", Minus(PV_HYT, P));
    });

    // ---- heat duty and environment loss (g+106 to g+108) ----
    x.stmt([&] {
        // With a thermal efficiency the stage has separate variables for its own and the
        // equilibrium temperature, and this makes them equal. The mixed outlet temperatures TV_OUT
        // and TL_OUT remain separate.
        if (!noThermal) x.eq("KT_Eqn284", Minus(T, T_EQ));
    });
    x.stmt([&] {
        auto& heatStreams = (*IN_HS).ConnectionSet();
        auto heatIn = [&] {
            return Sigma(Over(heatStreams),
                         [&](const char* c) { return mem(at((*IN_HS).CONNECTION, c), &KT_HEATPORT::Q); });
        };
        const bool heatOut = !LogicalNot(x.read(OUT_HS.ISCONNECTED()));
        const char* heat = x.read(HEATOPT);
        if (Is(heat, "Constant duty")) {
            // Incoming heat streams with no outgoing one must be used up completely: QR is their
            // sum and the outgoing stream is zero.
            if (KT_SetValue(8) != x.read(heatStreams) && !heatOut) {
                x.eq("KT_Eqn285", Minus(QR, heatIn()));
                x.eq("KT_Eqn286", Identity(OUT_HS.Q));
            }
            kt::heat::SpecifiedDuty(x, "KT_Eqn287", 198619024, *this, T, Q);
            // With an outgoing stream connected, it carries what is left. If 5 comes in and the
            // duty QR is 3, then 2 goes on.
            if (heatOut) x.eq("KT_Eqn288", Plus(OUT_HS.Q, Minus(QR, heatIn())));
        } else if (Is(heat, "Constant temperature")) {
            // The duty follows from the temperature difference to the medium, so heat flows in
            // while TMED is above T and out when it is below.
            x.eq("KT_Eqn290", Minus(QR, Q));
            // UA in kW/K, Q in GJ/h: UCF6.
            x.eq("KT_Eqn291", Minus(Q, Times(Times(UA, UCF6), Minus(TMED, T))));
            if (heatOut) x.eq("KT_Eqn292", Plus(OUT_HS.Q, Minus(Q, heatIn())));
        } else if (Is(heat, "LMTD")) {
            x.eq("KT_Eqn293", Minus(QR, Q));
            // The duty is stated twice, once by heat transfer and once by what the medium gives up
            // between TMED_IN and TMED_OUT. The two together with the LMTD routine settle the duty
            // and the medium's outlet temperature.
            x.eq("KT_Eqn294", Minus(Q, Times(Times(UA, UCF6), LMTD)));
            // The floor on FL_MED keeps the medium temperatures in the equation when the medium
            // flow is zero.
            x.eq("KT_Eqn295", Minus(Q, Divide(Times(Times(Max(FL_MED, EPS), HEATCP), Minus(TMED_IN, TMED_OUT)), UCF18)));
            // The stage has one temperature, so T and T_STAGE are equal. The routine takes them as
            // separate operands, each next to one of the medium's temperatures.
            x.eq("KT_Eqn296", Minus(T_STAGE, T));
            kt::call<KTProc_PLMTD>(x, "KT_Eqn297", 198625488, 0, [&](auto& a) {
                a.ref(T);
                a.ref(TMED_IN);
                a.ref(T_STAGE);
                a.ref(TMED_OUT);
                a.ref(LMTDFLOWDIR);
                a.ref(LMTD);
            });
            if (heatOut) x.eq("KT_Eqn298", Plus(OUT_HS.Q, Minus(Q, heatIn())));
        }
    });
    x.stmt([&] {
        // Without heat transfer to the surroundings the loss is set to zero, so the energy balance
        // can subtract QENV without testing the option.
        if (!Is(x.read(ENVHTTRANS), "Yes")) return x.eq("KT_Eqn304", Identity(QENV));
        // The shell, and on the last stage the vessel's two heads.
        auto shell = [&] { return Times(Times(PI, DIAM), HT); };
        // This is four times the area of a circle of this diameter, so the factors below cover
        // both heads together: two flat ends are 0.5 of it and two hemispheres exactly 1. With a
        // diameter of 2 and a height of 3, the shell is 18.85 and the flat ends 6.28, together
        // 25.13.
        auto disc = [&] { return Times(Times(PI, DIAM), DIAM); };
        if (stageNo == lastStage) {
            const char* head = x.read(H_TYPE);
            if (Is(head, "Flat")) x.eq("KT_Eqn299", Minus(AENV, Plus(shell(), Times(0.5, disc()))));
            else if (Is(head, "Elliptical")) x.eq("KT_Eqn300", Minus(AENV, Plus(shell(), Times(0.69008649, disc()))));
            else if (Is(head, "Hemispherical")) x.eq("KT_Eqn301", Minus(AENV, Plus(shell(), disc())));
        } else {
            x.eq("KT_Eqn302", Minus(AENV, shell()));
        }
        // Positive when the stage is warmer than the surroundings, which matches the minus sign
        // QENV has in the energy balance.
        x.eq("KT_Eqn303", Minus(QENV, Times(Times(UENV, AENV), Times(UCF6, Minus(T, TAMB)))));
    });

    // ---- side draws, water draw and relief (g+109 to g+118) ----
    const bool waterDraw = !LogicalNot(x.read(OUT_WD.ISCONNECTED()));
    // The port's state: its composition over the components both lists hold.
    auto portState = [&](auto* port, const char* zName, auto& z, const char* hName, auto& h, const char* vName,
                         auto& rho) {
        // Composition, enthalpy and volume are passed in together, so a port cannot end up with
        // the composition of one liquid and the density of another.
        x.each(Both(port->ComponentList(), comps),
               [&](const char* i) { x.eq(zName, Minus(at(port->Z, i), at(z, i))); });
        x.eq(hName, Minus(port->H, h));
        x.eq(vName, Minus(1.0, Times(port->V, rho)));
    };
    x.stmt([&] {
        x.each(Over(liqDraws), [&](const char* c) {
            auto* port = at((*LIQDRAW).CONNECTION, c);
            // A null port fails the pass, because the equations below would dereference it.
            if (!port) return x.fail();
            x.eq("KT_Eqn305", Minus(port->P, P));
            if (vaporLiquid) {
                // Relates the valve variable AV and the overflow FL_OVER for this draw. The outlet
                // balance, KT_Eqn150 or KT_Eqn154, subtracts the overflow from the liquid going
                // down.
                kt::vessel::LiquidOverflow(x, "KT_Eqn306", 198633392, *this, V, port->AV, at(FL_OVER, c));
            } else {
                kt::vessel::TwoLiquidOverflow(x, "KT_Eqn307", 198634480, VL1, VL2, F_MAX, V, DEL_VL1, DEL_VU, port->AV,
                                              at(FL_OVER, c));
            }
            if (noThermal) x.eq("KT_Eqn308", Minus(port->T, T));
            else if (liquidThermal) x.eq("KT_Eqn309", Minus(port->T, TL_OUT));
            else if (vaporThermal) x.eq("KT_Eqn310", Minus(port->T, T_EQ));
            // Follows the same rule as the liquid outlet: once the water port takes the second
            // liquid, the draws carry liquid 1 alone.
            if (waterDraw) portState(port, "KT_Eqn311", X1, "KT_Eqn312", HL1, "KT_Eqn313", RHOL1);
            else portState(port, "KT_Eqn314", X, "KT_Eqn315", HL, "KT_Eqn316", RHOL);
        });
    });
    x.stmt([&] {
        if (!waterDraw) return;
        // The same routine as for the liquid draws with the two volumes exchanged and DEL_VL2 in
        // place of DEL_VL1, because here the second liquid is the one that leaves.
        kt::vessel::TwoLiquidOverflow(x, "KT_Eqn317", 198639360, VL2, VL1, F_MAX, V, DEL_VL2, DEL_VU, OUT_WD.AV, WD_OVER);
        x.each(Both(OUT_WD.ComponentList(), comps),
               [&](const char* i) { x.eq("KT_Eqn318", Minus(at(OUT_WD.Z, i), at(X2, i))); });
        x.eq("KT_Eqn319", Minus(OUT_WD.T, T));
        x.eq("KT_Eqn320", Minus(OUT_WD.P, P));
        x.eq("KT_Eqn321", Minus(OUT_WD.H, HL2));
        x.eq("KT_Eqn322", Minus(1.0, Times(OUT_WD.V, RHOL2)));
    });
    x.stmt([&] {
        x.each(Over(vapDraws), [&](const char* c) {
            auto* port = at((*VAPDRAW).CONNECTION, c);
            if (!port) return x.fail();
            // The vapour draw's overflow comes from the pressure relation, where the liquid draws
            // use volumes.
            kt::vessel::PressureOverflow(x, "KT_Eqn323", 198641944, *this, port->AV, at(FV_OVER, c));
            if (noThermal) x.eq("KT_Eqn324", Minus(port->T, T));
            else if (liquidThermal) x.eq("KT_Eqn325", Minus(port->T, T_EQ));
            else if (vaporThermal) x.eq("KT_Eqn326", Minus(port->T, TV_OUT));
            x.each(Both(port->ComponentList(), comps),
                   [&](const char* i) { x.eq("KT_Eqn327", Minus(at(port->Z, i), at(Y, i))); });
            x.eq("KT_Eqn328", Minus(port->P, P));
            x.eq("KT_Eqn329", Minus(port->H, HV));
            x.eq("KT_Eqn330", Minus(1.0, Times(port->V, RHOV)));
        });
    });
    // Relief: one statement per kind, each over every connection.
    auto eachRelief = [&](auto&& body) {
        // Each call opens one statement of its own and runs body for each relief port. The order
        // of the calls below is therefore the order of the statements, and a null port fails the
        // pass before body sees it.
        x.stmt([&] {
            x.each(Over(reliefs), [&](const char* c) {
                auto* port = at((*RELIEF).CONNECTION, c);
                if (!port) return x.fail();
                body(port);
            });
        });
    };
    eachRelief([&](Relief* r) { x.eq("KT_Eqn331", Plus(-1.0, r->SLIP)); });
    eachRelief([&](Relief* r) { x.eq("KT_Eqn332", Plus(-1.0, r->AV)); });
    eachRelief([&](Relief* r) {
        x.each(Both(r->ComponentList(), comps), [&](const char* i) { x.eq("KT_Eqn333", Minus(at(r->Z, i), at(Y, i))); });
    });
    eachRelief([&](Relief* r) { x.eq("KT_Eqn334", Minus(r->T, T)); });
    eachRelief([&](Relief* r) { x.eq("KT_Eqn335", Minus(r->P, P)); });
    eachRelief([&](Relief* r) { x.eq("KT_Eqn336", Minus(r->H, HV)); });
    eachRelief([&](Relief* r) { x.eq("KT_Eqn337", Minus(1.0, Times(r->V, RHOV))); });

    // ---- feeds from above and on the stage, and the outlet mass flows (g+119 to g+130) ----
    auto& aboveFeedsSet = (*FAB).ConnectionSet();
    auto fab = [&](const char* c) { return at((*FAB).CONNECTION, c); };
    auto fabF = [&](const char* c) { return mem(fab(c), &Port::F); };
    x.stmt([&] {
        // The liquid part of a feed is its liquid fraction times its flow. A flow of 10 with LFAB
        // 0.3 puts 3 on the stage; VFAB in the next statement gives the vapour that goes to the
        // outlet.
        x.each(Both(ABOVES, aboveFeedsSet),
               [&](const char* c) { x.eq("KT_Eqn338", Minus(at(FL_AB, c), Times(at(LFAB, c), fabF(c)))); });
    });
    x.stmt([&] {
        x.each(Both(ABOVES, aboveFeedsSet),
               [&](const char* c) { x.eq("KT_Eqn339", Minus(at(FV_AB, c), Times(at(VFAB, c), fabF(c)))); });
    });
    x.stmt([&] {
        x.each(Both(aboveFeedsSet, ABOVES),
               [&](const char* c) { x.eq("KT_Eqn340", Minus(mem(fab(c), &Port::H), at(H_ABC, c))); });
    });
    x.stmt([&] {
        // The feed is flashed at the stage's pressure times a ratio, so the flash pressure moves
        // with P.
        x.each(Over(ABOVES), [&](const char* c) { x.eq("KT_Eqn341", Minus(at(P_ABC, c), Times(at(P_RATAB, c), P))); });
    });
    // The feeds have a phase option of their own, separate from the stage's, so their flashes may
    // use one liquid while the stage uses two, or the reverse.
    const char* feedPhases = x.read(FEEDVALIDPHASES);
    const bool feedFlash = Is(feedPhases, "Vapor-Liquid");
    const bool feedFlashW = Is(feedPhases, "Vapor-Liquid-FreeWater");
    // Each feed of a family (from above or on the stage) through its flash at its own enthalpy:
    // names n[0..4] in the order below, liquid(e, c, i) the flash's liquid composition, rest(e, c)
    // the family's further equations.
    auto feedFlashes = [&](const char* const* n, auto& flashes, auto& set, auto&& portOf, auto& t, auto& p, auto& y,
                           auto& xl, auto&& liquid, auto&& rest) {
        // Runs the equations that are the same for both families and then lets rest add its own
        // for the same feed. The flash is looked up by feed name, and a null flash or port fails
        // the pass.
        x.each(Over(set), [&](const char* c) {
            auto* port = portOf(c);
            auto* e = at(flashes, 1, c);
            if (!e || !port) return x.fail();
            s.FeedFlash(e, port, c, n, t, p, y, xl, [&](const char* i) { return liquid(e, c, i); });
            rest(e, c);
        });
    };
    auto oneLiquid = [&](KT_PROPS_FLASH2* e, const char*, const char* i) { return at(e->X, i); };
    // Liquid-1 share BETA weighting the two liquids' values.
    auto mix = [&](auto* beta, auto* one, auto* two) { return Plus(Times(beta, one), Times(Minus(1, beta), two)); };
    auto twoLiquids = [&](auto& shares) {
        // The returned function refers to the share array and does not copy it, so the array
        // handed in must outlive the flash loop.
        return [&](KT_PROPS_FLASH2W* e, const char* c, const char* i) { return mix(at(shares, c), at(e->X1, i), at(e->X2, i)); };
    };
    // The one-liquid table has ten names because it is handed to FeedFlashPhases as well. The
    // water tables have five, since those branches name their further equations themselves.
    static const char* const aboveNames[] = {"KT_Eqn342", "KT_Eqn343", "KT_Eqn344", "KT_Eqn345", "KT_Eqn346",
                                             "KT_Eqn347", "KT_Eqn348", "KT_Eqn349", "KT_Eqn350", "KT_Eqn351"};
    static const char* const aboveWaterNames[] = {"KT_Eqn352", "KT_Eqn353", "KT_Eqn354", "KT_Eqn355", "KT_Eqn356"};
    static const char* const onNames[] = {"KT_Eqn367", "KT_Eqn368", "KT_Eqn369", "KT_Eqn370", "KT_Eqn371",
                                          "KT_Eqn372", "KT_Eqn373", "KT_Eqn374", "KT_Eqn375", "KT_Eqn376"};
    static const char* const onWaterNames[] = {"KT_Eqn377", "KT_Eqn378", "KT_Eqn379", "KT_Eqn380", "KT_Eqn381"};
    x.stmt([&] {
        if (feedFlash) {
            feedFlashes(aboveNames, PFLASH2AB, ABOVES, fab, T_ABC, P_ABC, Y_AB, X_AB, oneLiquid,
                        [&](KT_PROPS_FLASH2* e, const char* c) {
                            s.FeedFlashPhases(e, c, aboveNames, HL_AB, HV_AB, H_ABC, LFAB, VFAB);
                        });
        } else if (feedFlashW) {
            // The share from the routine, after the liquid fractions' sum.
            feedFlashes(aboveWaterNames, PFLASH2WAB, ABOVES, fab, T_ABC, P_ABC, Y_AB, X_AB,
                        twoLiquids(BETAAB), [&](KT_PROPS_FLASH2W* e, const char* c) {
                            auto* beta = at(BETAAB, c);
                            // LFAB is stated first because the routine that follows divides by it.
                            // Liquid fractions of 0.3 and 0.1 give LFAB = 0.4 and a share of 0.75.
                            // KT_Eqn338 uses the same LFAB for the liquid that falls onto the
                            // stage.
                            x.eq("KT_Eqn357", Minus(Plus(e->LF1, e->LF2), at(LFAB, c)));
                            kt::call<KTProc_PDIVIDE>(x, "KT_Eqn358", 198657688, 0, [&](auto& a) {
                                a.ref(e->LF1);
                                a.ref(at(LFAB, c));
                                a.ref(beta);
                            });
                            x.eq("KT_Eqn359", Minus(mix(beta, &e->HL1, &e->HL2), at(HL_AB, c)));
                            x.eq("KT_Eqn360", Minus(e->HV, at(HV_AB, c)));
                            x.eq("KT_Eqn361", Minus(e->H, at(H_ABC, c)));
                            x.eq("KT_Eqn362", Minus(e->VF, at(VFAB, c)));
                        });
        }
    });
    auto fon = [&](const char* c) { return at((*FON).CONNECTION, c); };
    x.stmt([&] {
        // The same split as for the feeds from above, for the feeds in ONS only. Feeds counted
        // wholly as vapour or wholly as liquid are not flashed.
        x.each(Over(ONS), [&](const char* c) { x.eq("KT_Eqn363", Minus(at(FL_ON, c), Times(at(LFON, c), feedF(c)))); });
    });
    x.stmt([&] {
        x.each(Over(ONS), [&](const char* c) { x.eq("KT_Eqn364", Minus(at(FV_ON, c), Times(at(VFON, c), feedF(c)))); });
    });
    x.stmt([&] {
        // Gives the flash the enthalpy the feed arrives with, which is what fixes its temperature
        // and phase split at the pressure P_ONC.
        x.each(Both(feeds, ONS), [&](const char* c) { x.eq("KT_Eqn365", Minus(feedH(c), at(H_ONC, c))); });
    });
    x.stmt([&] {
        x.each(Over(ONS), [&](const char* c) { x.eq("KT_Eqn366", Minus(at(P_ONC, c), Times(at(P_RATON, c), P))); });
    });
    x.stmt([&] {
        if (feedFlash) {
            feedFlashes(onNames, PFLASH2ON, ONS, fon, T_ONC, P_ONC, Y_ON, X_ON, oneLiquid,
                        [&](KT_PROPS_FLASH2* e, const char* c) {
                            s.FeedFlashPhases(e, c, onNames, HL_ON, HV_ON, H_ONC, LFON, VFON);
                        });
        } else if (feedFlashW) {
            // The share stated outright: 1 less the second liquid's part of the liquid.
            feedFlashes(onWaterNames, PFLASH2WON, ONS, fon, T_ONC, P_ONC, Y_ON, X_ON,
                        twoLiquids(BETAON), [&](KT_PROPS_FLASH2W* e, const char* c) {
                            auto* beta = at(BETAON, c);
                            // Liquid fractions of 0.3 and 0.1 give a share of 1 - 0.1 / 0.4 =
                            // 0.75. The 1e-10 avoids dividing by zero, and a feed with no liquid
                            // gets a share of 1.
                            x.eq("KT_Eqn382", Plus(beta, Plus(-1.0, Divide(e->LF2, Plus(1e-10, Plus(e->LF1, e->LF2))))));
                            x.eq("KT_Eqn383", Minus(e->VF, at(VFON, c)));
                            x.eq("KT_Eqn384", Minus(mix(beta, &e->HL1, &e->HL2), at(HL_ON, c)));
                            x.eq("KT_Eqn385", Minus(e->HV, at(HV_ON, c)));
                            x.eq("KT_Eqn386", Minus(e->H, at(H_ONC, c)));
                            x.eq("KT_Eqn387", Minus(Plus(e->LF1, e->LF2), at(LFON, c)));
                        });
        }
    });
    // Mass flow is molar flow times mean weight: a flow of 10 with a weight of 30 gives 300.
    x.stmt([&] { x.eq("KT_Eqn388", Minus(FMV_OUT, Times(FV_OUT, MWV))); });
    x.stmt([&] { x.eq("KT_Eqn389", Minus(FML_OUT, Times(FL_OUT, MWL))); });
}

// The body stands in this source file, so each pass type used elsewhere needs its instantiation
// here, or the program will not link. Both passes run the same statements, which keeps the
// equation count in step with the equations that are sent.
template void KT_STAGECRD::EquationSection(kt::CountPass<KT_STAGECRD>&);
template void KT_STAGECRD::EquationSection(kt::SymbolicPass<KT_STAGECRD>&);
