// The reboiler's equations, stated once for the counting and the symbolic pass. Residuals are
// written as the trees they are sent as.
#include "reboilercrd.h"

#include "heat_duty.h"
#include "kt_procedures.h"
#include "crd_stage_statements.h"
#include "vessel_calls.h"

using namespace kt::op;

// (The pass type is not named P: the stage's pressure is.)
template <class Pass>
void KT_REBOILERCRD::EquationSection(Pass& x)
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
    // The options are read once here and the flags drive all the statements that follow. A phase
    // text that matches neither of the two leaves vaporLiquid and freeWater both false, and some
    // branches below treat that like free water.
    const char* phases = x.read(VALIDPHASES);
    const char* thermal = x.read(THERMALEFFTYPE);
    const char* feedPhases = x.read(FEEDVALIDPHASES);
    const bool vaporLiquid = Is(phases, "Vapor-Liquid");
    const bool freeWater = Is(phases, "Vapor-Liquid-FreeWater");
    const bool noThermal = Is(thermal, "None");
    const bool vaporThermal = Is(thermal, "Vapor");
    const bool liquidThermal = Is(thermal, "Liquid");
    const bool aboveFeeds = KT_SetValue(8) != x.read(ABOVES);
    const bool waterDrawn = x.read(OUT_WD.ISCONNECTED());
    const bool heatOut = x.read(OUT_HS.ISCONNECTED());

    auto s = kt::crd::StatementsOf(x, *this);
    // Turns a derivative per model time unit into an hourly rate, to match the hourly flows in the
    // balances. With TIMESCALER at 3600 the factor is 1, and with 60 it is 60.
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
    auto& reliefs = (*RELIEF).ConnectionSet();
    auto& feeds = (*FON).ConnectionSet();
    auto& aboves = (*FAB).ConnectionSet();
    auto& vapDraws = (*VAPDRAW).ConnectionSet();
    auto& liqDraws = (*LIQDRAW).ConnectionSet();
    auto& heatIn = (*IN_HS).ConnectionSet();
    auto relief = [&](const char* c) { return at((*RELIEF).CONNECTION, c); };
    auto feed = [&](const char* c) { return at((*FON).CONNECTION, c); };
    auto above = [&](const char* c) { return at((*FAB).CONNECTION, c); };
    auto feedF = [&](const char* c) { return mem(feed(c), &Port::F); };
    auto feedZ = [&](const char* c, const char* i) { return at(mem(feed(c), &Port::Z), i); };
    auto feedH = [&](const char* c) { return mem(feed(c), &Port::H); };
    auto heatQ = [&](const char* c) { return mem(at((*IN_HS).CONNECTION, c), &KT_HEATPORT::Q); };
    // Feed names are the user's: a name that is no connection of FON takes no part.
    auto vapourFeeds = [&] { return Both(ONSVAP, feeds); };
    // The feeds on the stage counted whole as liquid: (ONS_TOT - ONS) - ONSVAP, among FON's.
    auto liquidFeeds = [&] { return kt::StrRange{&ONS_TOT, &feeds, nullptr, &ONS, &ONSVAP}; };
    // Kept as a function, so each equation that uses the sum builds its own copy of the tree.
    auto onsVapour = [&] { return Sigma(Over(ONS), [&](const char* j) { return at(FV_ON, j); }); };
    auto vapourFeedFlow = [&] { return Sigma(vapourFeeds(), [&](const char* c) { return feedF(c); }); };

    // ---- equilibrium flash links (g+1 to g+22) ----
    s.EquilibriumFlashLinks(vaporLiquid, freeWater, noThermal);

    // ---- Murphree: the vapour the feeds bring, into the flash that exists (g+23) ----
    x.stmt([&] {
        // The return leaves only this statement's body. The statement itself has been opened
        // either way, so the sequence of statements is the same for each choice of options.
        if (!Is(x.read(EFFTYPE), "Murphree")) return;
        if (!(KT_SetValue(8) != x.read(ONS)) && !(KT_SetValue(8) != x.read(ONSVAP))) return;
        // The entering composition weighs all the vapour the feeds bring, the flashed feeds' and
        // the vapour feeds' alike, so that it sums to one.
        auto vapin = [&](const char* name, auto* e, bool efficiency) {
            // The flash may not exist, and then no equation is stated for it.
            if (!s.Element(e)) return;
            x.each(Over(comps), [&](const char* i) {
                // The component's amount in the entering vapour. If one flashed feed brings 10 of
                // vapour with y = 0.5 and a vapour feed brings 30 with z = 0.1, the amount is 5 +
                // 3 = 8. Over a total of 40, YIN becomes 0.2 when no efficiency applies.
                auto brought = Plus(Sigma(Over(ONS), [&, i](const char* j) { return Times(at(FV_ON, j), at(Y_ON, i, j)); }),
                                    Sigma(vapourFeeds(), [&, i](const char* c) { return Times(feedF(c), feedZ(c, i)); }));
                auto left = Times(at(e->YIN, i), Plus(onsVapour(), vapourFeedFlow()));
                if (efficiency) x.eq(name, Minus(left, Times(EFF_THERMAL_VAP, brought)));
                else x.eq(name, Minus(left, brought));
            });
        };
        if (noThermal) {
            if (vaporLiquid) vapin("KT_Eqn23", at(PFLASH2, 1), false);
            // Only free water has a two-liquid flash; any other phase text has none to feed.
            else if (freeWater) vapin("KT_Eqn24", at(PFLASH2W, 1), false);
        } else {
            if (vaporLiquid) vapin("KT_Eqn25", at(PFLASH2EQ, 1), true);
            else if (freeWater) vapin("KT_Eqn26", at(PFLASH2WEQ, 1), true);
        }
    });

    // ---- liquid properties of the flash that exists (g+24) ----
    x.stmt([&] {
        // Without a thermal efficiency the flash describes the stage itself and its results go to
        // RHOL, MWL and the like. With one it describes only the equilibrium part, so the results
        // go to the names ending in _EQ, and the stage's own properties are stated further down.
        if (noThermal) {
            if (vaporLiquid) {
                auto* e = s.Element(at(PFLASH2, 1));
                if (!e) return;
                x.eq("KT_Eqn27", Minus(e->RHOML, RHOML));
                x.eq("KT_Eqn28", Minus(e->RHOL, RHOL));
                x.eq("KT_Eqn29", Minus(e->MWL, MWL));
            } else if (freeWater) {
                auto* e = s.Element(at(PFLASH2W, 1));
                if (!e) return;
                x.eq("KT_Eqn30", Minus(e->RHOL1, RHOL1));
                x.eq("KT_Eqn31", Minus(e->RHOL2, RHOL2));
                x.eq("KT_Eqn32", Minus(e->MWL1, MWL1));
                x.eq("KT_Eqn33", Minus(e->MWL2, MWL2));
            }
        } else if (vaporLiquid) {
            auto* e = s.Element(at(PFLASH2EQ, 1));
            if (!e) return;
            x.eq("KT_Eqn34", Minus(e->RHOML, RHOML_EQ));
            x.eq("KT_Eqn35", Minus(e->RHOL, RHOL_EQ));
            x.eq("KT_Eqn36", Minus(e->MWL, MWL_EQ));
        } else if (freeWater) {
            auto* e = s.Element(at(PFLASH2WEQ, 1));
            if (!e) return;
            x.eq("KT_Eqn37", Minus(e->RHOL1, RHOL1_EQ));
            x.eq("KT_Eqn38", Minus(e->RHOL2, RHOL2_EQ));
            x.eq("KT_Eqn39", Minus(e->MWL1, MWL1_EQ));
            x.eq("KT_Eqn40", Minus(e->MWL2, MWL2_EQ));
        }
    });

    // ---- holdups and volumes (g+25) ----
    s.Holdups(vaporLiquid, freeWater,
              {"KT_Eqn41", "KT_Eqn42", "KT_Eqn43", "KT_Eqn44", "KT_Eqn45", "KT_Eqn46", "KT_Eqn47", "KT_Eqn48", "KT_Eqn49", "KT_Eqn50",
               "KT_Eqn51", "KT_Eqn52", "KT_Eqn53", "KT_Eqn54", "KT_Eqn55", "KT_Eqn56", "KT_Eqn57", "KT_Eqn58", "KT_Eqn59", "KT_Eqn60"},
              [&] { x.eq("KT_Eqn61", Minus(V, Times(M, Plus(Plus(Divide(LF1, RHOL1), Divide(LF2, RHOL2)), Divide(VF, RHOV))))); });

    // ---- overall holdup (g+26) ----
    x.stmt([&] { x.eq("KT_Eqn62", Minus(M, Sigma(Over(comps), [&](const char* i) { return at(MC, i); }))); });

    // ---- component and energy balances (g+27, g+28) ----
    auto reliefF = [&](const char* c) { return mem(relief(c), &Relief::F); };
    // All that leaves plus what accumulates, less all that enters, is zero. An inlet of 100 with a
    // fraction of 0.5 brings 50; if 60 of liquid at 0.3 and 40 of vapour at 0.8 leave, 18 + 32 =
    // 50 and the holdup stands still. Only the liquid of the feeds from above is counted, because
    // their vapour joins the outlet without passing through the stage.
    x.stmt([&] {
        x.each(Over(comps), [&](const char* i) {
            auto reliefOut = Sigma(Over(reliefs), [&, i](const char* c) {
                return Times(reliefF(c), at(mem(relief(c), &Relief::Z), i));
            });
            auto feedIn = Sigma(Over(feeds), [&, i](const char* c) { return Times(feedF(c), feedZ(c, i)); });
            auto aboveIn = Sigma(Over(ABOVES), [&, i](const char* a) { return Times(at(FL_AB, a), at(X_AB, i, a)); });
            x.eq("KT_Eqn63", Plus(Plus(reliefOut, perHour(Der(at(MC, i)))),
                                  Plus(Times(FV_OUT, at(Y, i)),
                                       Minus(Times(FL_OUT, at(X, i)),
                                             Plus(Plus(Times(IN_LIQ.F, at(IN_LIQ.Z, i)), feedIn), aboveIn)))));
        });
    });
    // The same balance for energy: Q counts as heat entering and QENV as heat lost. Relief carries
    // HV, which agrees with KT_Eqn207, where each relief port is given that enthalpy. The vapour
    // from above is left out here too, and its enthalpy enters at KT_Eqn94.
    x.stmt([&] {
        x.eq("KT_Eqn64",
             Plus(perHour(Der(E)),
                  Minus(Times(Sigma(Over(reliefs), reliefF), HV),
                        Plus(Plus(Minus(Minus(Plus(Minus(Q, QENV), Times(IN_LIQ.F, IN_LIQ.H)), Times(FL_OUT, HL)),
                                        Times(FV_OUT, HV)),
                                  Sigma(Over(feeds), [&](const char* c) { return Times(feedF(c), feedH(c)); })),
                             Sigma(Over(ABOVES), [&](const char* a) { return Times(at(FL_AB, a), at(HL_AB, a)); })))));
    });

    // ---- thermal-efficiency bypass (g+29) ----
    s.Bypass(vaporThermal, liquidThermal, noThermal, {"KT_Eqn65", "KT_Eqn66", "KT_Eqn67", "KT_Eqn68", "KT_Eqn69", "KT_Eqn70"},
             [&] { return Plus(onsVapour(), vapourFeedFlow()); },
             [&] { return Sigma(liquidFeeds(), [&](const char* c) { return feedF(c); }); });

    // ---- non-equilibrium vapour properties (g+30 to g+35) ----
    s.VapourProperties(vaporThermal, {"KT_Eqn71", "KT_Eqn72", "KT_Eqn73", "KT_Eqn74", "KT_Eqn75", "KT_Eqn76"});

    // ---- vapour leaving the stage (g+36) ----
    x.stmt([&] {
        // A vapour efficiency lets part of the feeds' vapour go round the equilibrium and rejoin
        // afterwards. With an efficiency of 0.8 and 10 of feed vapour, 2 keep their own enthalpy
        // and composition. At 1 nothing goes round and the leaving vapour is the equilibrium one.
        if (vaporThermal) {
            x.eq("KT_Eqn77", Minus(FV_OUT, Plus(FV_OUT_EQ, FV_BYPASS)));
            x.eq("KT_Eqn78",
                 Minus(Times(FV_OUT, HV),
                       Plus(Times(FV_OUT_EQ, HV_EQ),
                            Times(Minus(1, EFF_THERMAL_VAP),
                                  Plus(Sigma(Over(ONS), [&](const char* j) { return Times(at(FV_ON, j), at(HV_ON, j)); }),
                                       Sigma(vapourFeeds(), [&](const char* c) { return Times(feedF(c), feedH(c)); }))))));
            x.each(Over(comps), [&](const char* i) {
                // EPS stands on both flows so that the equation still fixes Y when no vapour
                // flows: it then reduces to Y = Y_EQ.
                x.eq("KT_Eqn79",
                     Minus(Times(Plus(FV_OUT, EPS), at(Y, i)),
                           Plus(Times(Plus(FV_OUT_EQ, EPS), at(Y_EQ, i)),
                                Times(Minus(1, EFF_THERMAL_VAP),
                                      Plus(Sigma(Over(ONS),
                                                 [&, i](const char* j) { return Times(at(FV_ON, j), at(Y_ON, i, j)); }),
                                           Sigma(vapourFeeds(),
                                                 [&, i](const char* c) { return Times(feedF(c), feedZ(c, i)); }))))));
            });
        } else if (liquidThermal) {
            // The efficiency applies to the liquid here, so the vapour is left at its equilibrium
            // values.
            s.EquilibriumVapour({"KT_Eqn80", "KT_Eqn81", "KT_Eqn82", "KT_Eqn83", "KT_Eqn84", "KT_Eqn85"});
        }
    });

    // ---- the vapour outlet mixed with the vapour from above (g+37 to g+42) ----
    s.MixedVapourProperties(aboveFeeds, {"KT_Eqn86", "KT_Eqn87", "KT_Eqn88", "KT_Eqn89", "KT_Eqn90", "KT_Eqn91"});

    // ---- the vapour outlet (g+43) ----
    auto vapourDrawn = [&] { return Sigma(Over(vapDraws), [&](const char* c) { return mem(at((*VAPDRAW).CONNECTION, c), &Port::F); }); };
    // The vapour from above meets the stage's vapour here and not earlier. With FV_OUT = 50, draws
    // of 10 and 20 from above, OUT_VAP.F is 60.
    x.stmt([&] {
        if (aboveFeeds) {
            x.eq("KT_Eqn92",
                 Plus(OUT_VAP.F, Minus(vapourDrawn(), Plus(FV_OUT, Sigma(Over(ABOVES), [&](const char* a) { return at(FV_AB, a); })))));
            x.each(Over(comps), [&](const char* i) {
                // The draws are taken off before the mixing, so they are subtracted from FV_OUT
                // and carry Y. The equations of the vapour side draws give them the same Y, and
                // the two must stay in step.
                x.eq("KT_Eqn93",
                     Minus(Times(OUT_VAP.F, at(OUT_VAP.Z, i)),
                           Plus(Times(Minus(FV_OUT, vapourDrawn()), at(Y, i)),
                                Sigma(Over(ABOVES), [&, i](const char* a) { return Times(at(FV_AB, a), at(Y_AB, i, a)); }))));
            });
            // EPS keeps the factor in front of OUT_VAP.H from vanishing when there is no flow.
            x.eq("KT_Eqn94",
                 Minus(Times(Plus(OUT_VAP.F, EPS), OUT_VAP.H),
                       Plus(Times(Minus(FV_OUT, vapourDrawn()), HV),
                            Sigma(Over(ABOVES), [&](const char* a) { return Times(at(FV_AB, a), at(HV_AB, a)); }))));
            // The mixture has a density of its own, so RHOV serves only in the branch without
            // vapour from above.
            x.eq("KT_Eqn95", Minus(1.0, Times(OUT_VAP.V, RHO_OUT_VAP)));
        } else {
            // With no mixing the outlet takes the vapour's own temperature, which depends on the
            // efficiency: TV_OUT if part of the vapour went round the equilibrium, T_EQ if only
            // liquid did, and T if neither. In the mixed case above, the outlet is given an
            // enthalpy and no temperature is stated here.
            if (vaporThermal) x.eq("KT_Eqn96", Minus(OUT_VAP.T, TV_OUT));
            else if (liquidThermal) x.eq("KT_Eqn97", Minus(OUT_VAP.T, T_EQ));
            else x.eq("KT_Eqn98", Minus(OUT_VAP.T, T));
            x.eq("KT_Eqn99", Plus(OUT_VAP.F, Minus(vapourDrawn(), FV_OUT)));
            x.each(Both(OUT_VAP.ComponentList(), comps),
                   [&](const char* i) { x.eq("KT_Eqn100", Minus(at(OUT_VAP.Z, i), at(Y, i))); });
            x.eq("KT_Eqn101", Minus(OUT_VAP.H, HV));
            x.eq("KT_Eqn102", Minus(1.0, Times(OUT_VAP.V, RHOV)));
        }
    });

    // ---- non-equilibrium liquid properties (g+44 to g+50) ----
    s.LiquidProperties(liquidThermal, {"KT_Eqn103", "KT_Eqn104", "KT_Eqn105", "KT_Eqn106", "KT_Eqn107", "KT_Eqn108", "KT_Eqn109"});

    // ---- liquid leaving the stage (g+51) ----
    x.stmt([&] {
        // The liquid counterpart of the vapour efficiency, with more sources: flashed feeds, feeds
        // from above, liquid feeds and the liquid inlet. The helper takes one term for each, so
        // that enthalpy and composition share the same weighting. At an efficiency of 0.9 a tenth
        // of each source goes round the equilibrium.
        if (liquidThermal) {
            auto bypassed = [&](auto&& ons, auto&& above, auto&& liquid, auto&& inlet) {
                return Times(Minus(1, EFF_THERMAL_LIQ),
                             Plus(Plus(Sigma(Over(ONS), ons), Sigma(Over(ABOVES), above)),
                                  Plus(Sigma(liquidFeeds(), liquid), inlet)));
            };
            x.eq("KT_Eqn110", Minus(FL_OUT, Plus(FL_OUT_EQ, FL_BYPASS)));
            x.eq("KT_Eqn111",
                 Minus(Times(Plus(FL_OUT, EPS), HL),
                       Plus(Times(Plus(FL_OUT_EQ, EPS), HL_EQ),
                            bypassed([&](const char* j) { return Times(at(FL_ON, j), at(HL_ON, j)); },
                                     [&](const char* a) { return Times(at(FL_AB, a), at(HL_AB, a)); },
                                     [&](const char* c) { return Times(feedF(c), feedH(c)); }, Times(IN_LIQ.F, IN_LIQ.H)))));
            x.each(Over(comps), [&](const char* i) {
                // As for the vapour, EPS on both flows leaves X = X_EQ when no liquid flows.
                x.eq("KT_Eqn112",
                     Minus(Times(Plus(FL_OUT, EPS), at(X, i)),
                           Plus(Times(Plus(FL_OUT_EQ, EPS), at(X_EQ, i)),
                                bypassed([&, i](const char* j) { return Times(at(FL_ON, j), at(X_ON, i, j)); },
                                         [&, i](const char* a) { return Times(at(FL_AB, a), at(X_AB, i, a)); },
                                         [&, i](const char* c) { return Times(feedF(c), feedZ(c, i)); },
                                         Times(IN_LIQ.F, at(IN_LIQ.Z, i))))));
            });
        } else if (vaporThermal) {
            s.EquilibriumLiquid({"KT_Eqn113", "KT_Eqn114", "KT_Eqn115", "KT_Eqn116", "KT_Eqn117", "KT_Eqn118", "KT_Eqn119"});
        }
    });

    // ---- bottoms temperature (g+52) ----
    x.stmt([&] {
        // Follows the same choice as the liquid's other properties: TL_OUT when part of the liquid
        // went round the equilibrium, T_EQ when the efficiency is on the vapour, and T without
        // any.
        if (liquidThermal) x.eq("KT_Eqn120", Minus(OUT_B.T, TL_OUT));
        else if (vaporThermal) x.eq("KT_Eqn121", Minus(OUT_B.T, T_EQ));
        else x.eq("KT_Eqn122", Minus(OUT_B.T, T));
    });

    // ---- bottoms and free water (g+53): the liquid left after the draws ----
    auto liqDraw = [&](const char* c) { return at((*LIQDRAW).CONNECTION, c); };
    x.stmt([&] {
        // This is the negative of the liquid left: overflow plus draws less FL_OUT. Adding OUT_B.F
        // must give zero, so with FL_OUT = 100, draws of 20 and an overflow of 5 the bottoms are
        // 75.
        auto drawn = [&] {
            return Plus(Sigma(Over(liqDraws), [&](const char* c) { return at(FL_OVER, c); }),
                        Minus(Sigma(Over(liqDraws), [&](const char* c) { return mem(liqDraw(c), &Port::F); }), FL_OUT));
        };
        // Only the source of enthalpy, composition and density differs between the two cases, so
        // the caller passes those in along with the equation names.
        auto bottoms = [&](const char* enth, const char* comp, const char* vol, auto& h, auto& z, auto& rho) {
            x.eq(enth, Minus(OUT_B.H, h));
            x.each(Both(OUT_B.ComponentList(), comps), [&](const char* j) { x.eq(comp, Minus(at(OUT_B.Z, j), at(z, j))); });
            x.eq(vol, Minus(1.0, Times(OUT_B.V, rho)));
        };
        // If water leaves by its own outlet, its flow and overflow also come off the liquid, and
        // the bottoms are the first liquid alone. Otherwise both liquids leave together with the
        // merged HL, X and RHOL.
        if (waterDrawn) {
            x.eq("KT_Eqn123", Plus(Plus(OUT_WD.F, WD_OVER), Plus(OUT_B.F, drawn())));
            bottoms("KT_Eqn124", "KT_Eqn125", "KT_Eqn126", HL1, X1, RHOL1);
        } else {
            x.eq("KT_Eqn127", Plus(OUT_B.F, drawn()));
            bottoms("KT_Eqn128", "KT_Eqn129", "KT_Eqn130", HL, X, RHOL);
        }
    });

    // ---- thermal efficiency on the phase fractions (g+54) ----
    x.stmt([&] {
        if (noThermal) return;
        auto vapourEfficiency = [&](const char* name) {
            // The equilibrium flash sees the stage less the vapour that went round it. With an
            // efficiency of 0.8 and VF = 0.5, 0.1 goes round; of the remaining 0.9 the vapour is
            // 0.4, so VF_EQ = 0.4 / 0.9, about 0.444. At an efficiency of 1 the two fractions are
            // equal.
            x.eq(name, Minus(Times(EFF_THERMAL_VAP, VF),
                             Times(VF_EQ, Minus(1.0, Times(Minus(1, EFF_THERMAL_VAP), VF)))));
        };
        if (vaporLiquid) {
            // The same relation for the liquid fraction when the efficiency is on the liquid.
            if (vaporThermal) vapourEfficiency("KT_Eqn131");
            else x.eq("KT_Eqn132", Minus(Times(EFF_THERMAL_LIQ, LF), Times(LF_EQ, Minus(1.0, Times(Minus(1, EFF_THERMAL_LIQ), LF)))));
            x.eq("KT_Eqn133", Plus(LF, Plus(-1.0, VF)));
        } else {
            if (vaporThermal) vapourEfficiency("KT_Eqn134");
            else
                x.eq("KT_Eqn135", Minus(Times(EFF_THERMAL_LIQ, Plus(LF1, LF2)),
                                        Times(Plus(LF1_EQ, LF2_EQ),
                                              Minus(1.0, Times(Minus(1, EFF_THERMAL_LIQ), Plus(LF1, LF2))))));
            // Keeps the second liquid's share of all liquid the same in the equilibrium and on the
            // stage. With LF1 = 0.3 and LF2 = 0.1 the share is a quarter, so an equilibrium liquid
            // of 0.36 has LF2_EQ = 0.09. The 1e-10 keeps both factors above zero when there is no
            // liquid.
            x.eq("KT_Eqn136", Minus(Times(LF2_EQ, Plus(1e-10, Plus(LF1, LF2))), Times(LF2, Plus(1e-10, Plus(LF1_EQ, LF2_EQ)))));
            x.eq("KT_Eqn137", Plus(Plus(LF2, VF), Plus(-1.0, LF1)));
        }
    });

    // ---- component holdups, energy, head, outlet pressures (g+55 to g+60) ----
    x.stmt([&] {
        x.each(Over(comps), [&](const char* j) {
            x.eq("KT_Eqn138", Minus(at(MC, j), Plus(Times(MV, at(Y, j)), Times(ML, at(X, j)))));
        });
    });
    // Both forms are the same relation with opposite signs, apart from the vessel term. KT_Eqn140
    // gives the result of KT_Eqn139 as long as EQUIPMASS has its default of 0.
    x.stmt([&] {
        // E = MV HV + ML HL - P V (bar m3 to GJ), plus the vessel's own heat when asked for.
        if (Is(x.read(EQHEATCAP), "No"))
            x.eq("KT_Eqn139", Plus(E, Minus(Times(Times(UCF13, P), V), Plus(Times(MV, HV), Times(ML, HL)))));
        else
            x.eq("KT_Eqn140", Minus(E, Plus(Minus(Plus(Times(MV, HV), Times(ML, HL)), Times(Times(UCF13, P), V)),
                                             Divide(Times(Times(EQUIPMASS, EQUIPCP), T), UCF18))));
    });
    // An Identity residual says that the variable is zero, so without a liquid head the bottoms
    // leave at the stage's pressure.
    x.stmt([&] {
        // rho g h in bar: the level above the outlet plus its elevation change.
        if (Is(x.read(LIQUIDHEAD), "Yes"))
            x.eq("KT_Eqn141", Minus(PHEAD, Times(Times(RHOML, UEC1), Times(Plus(VESHEAD, LEVEL), UCF8))));
        else x.eq("KT_Eqn142", Identity(PHEAD));
    });
    // The liquid leaves under its own head and the vapour does not. With P at 2 and a head of 0.1,
    // OUT_B.P is 2.1 while OUT_VAP.P stays 2.
    x.stmt([&] { x.eq("KT_Eqn143", Minus(OUT_B.P, Plus(P, PHEAD))); });
    x.stmt([&] { x.eq("KT_Eqn144", Minus(OUT_VAP.P, P)); });
    x.stmt([&] { x.eq("KT_Eqn145", Plus(-1.0, OUT_VAP.AV)); });

    // ---- level, liquid volumes and bottoms overflow (g+61) ----
    x.stmt([&] {
        if (vaporLiquid) {
            kt::vessel::LevelVolume(x, "KT_Eqn146", 197005688, LEVEL, HT, DIAM, ORIENTATION, H_TYPE, VL);
            kt::vessel::LiquidOverflow(x, "KT_Eqn147", 197006760, *this, V, OUT_B.AV, BOTTOMS_LIQ_OVER);
        } else {
            kt::vessel::LevelVolume(x, "KT_Eqn148", 197007664, LEVELL1, HT, DIAM, ORIENTATION, H_TYPE, VL1);
            kt::vessel::LevelVolume(x, "KT_Eqn149", 197008520, LEVELL2, HT, DIAM, ORIENTATION, H_TYPE, VL2);
            // Each liquid's level comes from its own volume, as if it stood alone in the vessel,
            // and the total is their sum. LEVEL is what the liquid head above uses, so both cases
            // must define it.
            x.eq("KT_Eqn150", Minus(LEVEL, Plus(LEVELL1, LEVELL2)));
            // The first liquid's volume comes first because this outlet takes that liquid. The
            // free-water draw makes the same call with the two volumes exchanged.
            kt::vessel::TwoLiquidOverflow(x, "KT_Eqn151", 197009976, VL1, VL2, F_MAX, V, DEL_VL1, DEL_VU, OUT_B.AV,
                                          BOTTOMS_LIQ_OVER);
        }
    });
    x.stmt([&] {
        // The stage and its equilibrium flash share one temperature. The efficiency shows in
        // TV_OUT or TL_OUT, not here.
        if (!noThermal) x.eq("KT_Eqn152", Minus(T, T_EQ));
    });

    // ---- heat input (g+63) ----
    x.stmt([&] {
        const char* heat = x.read(HEATOPT);
        auto streamsIn = [&] { return Sigma(Over(heatIn), heatQ); };
        // The heat streams carry the duty through: what comes in less what the stage takes.
        auto passOn = [&](const char* name, auto& duty) {
            // Without an outgoing heat stream nothing is stated. With one, streams bringing 50 and
            // a duty of 30 leave OUT_HS.Q at 20.
            if (heatOut) x.eq(name, Plus(OUT_HS.Q, Minus(duty, streamsIn())));
        };
        if (Is(heat, "Constant duty")) {
            // Here the incoming streams set the duty, and the unconnected outlet is held at zero.
            // Assignments makes the same test when it chooses the specification of QR, so the two
            // conditions must change together.
            if (KT_SetValue(8) != x.read(heatIn) && LogicalNot(heatOut)) {
                x.eq("KT_Eqn153", Minus(QR, streamsIn()));
                x.eq("KT_Eqn154", Identity(OUT_HS.Q));
            }
            kt::heat::SpecifiedDuty(x, "KT_Eqn155", 197012552, *this, T, Q);
            passOn("KT_Eqn156", QR);
            // Over the connections of a multiport that has none: never an instance.
            if (KT_SetValue(8) == x.read(heatIn))
                x.each(Over(heatIn), [&](const char* c) { x.eq("KT_Eqn157", Identity(heatQ(c))); });
        } else if (Is(heat, "Constant temperature")) {
            // Under this and the remaining options the duty is a result, so QR simply follows Q.
            // Only constant duty goes through SpecifiedDuty.
            x.eq("KT_Eqn158", Minus(QR, Q));
            // Q is positive when the medium is hotter than the stage, which matches its sign in
            // the energy balance.
            x.eq("KT_Eqn159", Minus(Q, Times(Times(UA, UCF6), Minus(TMED, T))));
            passOn("KT_Eqn160", Q);
        } else if (Is(heat, "LMTD")) {
            x.eq("KT_Eqn161", Minus(QR, Q));
            x.eq("KT_Eqn162", Minus(Q, Times(Times(UA, UCF6), LMTD)));
            // The medium gives up what it loses between inlet and outlet. The lower limit on the
            // flow keeps the factor above zero when FL_MED is zero, so TMED_OUT stays determined.
            x.eq("KT_Eqn163", Minus(Q, Divide(Times(Times(Max(FL_MED, EPS), HEATCP), Minus(TMED_IN, TMED_OUT)), UCF18)));
            // The arguments go by position: stage side then medium side at the inlet, the same two
            // at the outlet, then the flow direction, and LMTD last. Two exchanged temperatures
            // would still compile.
            kt::call<KTProc_PLMTD>(x, "KT_Eqn164", 197018712, 0, [&](auto& a) {
                a.ref(IN_LIQ.T);
                a.ref(TMED_IN);
                a.ref(T);
                a.ref(TMED_OUT);
                a.ref(LMTDFLOWDIR);
                a.ref(LMTD);
            });
            passOn("KT_Eqn165", Q);
        } else if (Is(heat, "Dynamic")) {
            x.eq("KT_Eqn166", Minus(QR, Q));
            // The medium is treated as well mixed, so its outlet temperature drives the transfer
            // and is also the one whose change is tracked in the next equation.
            x.eq("KT_Eqn167", Minus(Q, Times(Times(UA, UCF6), Minus(TMED_OUT, T))));
            // The medium's holdup: its heat content changes by what flows through less the duty.
            x.eq("KT_Eqn168", Plus(Divide(Times(Times(MASS_MED, HEATCP), perHour(Der(TMED_OUT))), UCF18),
                                   Minus(Q, Divide(Times(Times(FL_MED, HEATCP), Minus(TMED_IN, TMED_OUT)), UCF18))));
            passOn("KT_Eqn169", Q);
        } else if (Is(heat, "Condensing")) {
            // The smaller of what the surface can transfer and what the medium gives condensing.
            x.eq("KT_Eqn170", Minus(QR, Q));
            // The surface limit. If it allows 3 while a medium flow of 1000 with LAMBDA_HEAT at 2
            // gives 1000 * 2 * 0.001 = 2, the minimum makes Q = 2. The two must be in the same
            // unit to be compared, which is why the second is scaled by MJ_TO_GJ.
            x.eq("KT_Eqn171", Minus(QHT, Times(Times(UA, UCF6), Minus(TMED, T))));
            x.eq("KT_Eqn172", Minus(QL, Times(Times(FL_MED, LAMBDA_HEAT), MJ_TO_GJ)));
            x.eq("KT_Eqn173", Minus(Q, Min(QHT, QL)));
            passOn("KT_Eqn174", Q);
        }
    });

    // ---- heat loss to the surroundings (g+64) ----
    x.stmt([&] {
        // Without heat loss the return leaves QENV = 0 as the only equation, and AENV is not
        // stated.
        if (!Is(x.read(ENVHTTRANS), "Yes")) return x.eq("KT_Eqn179", Identity(QENV));
        // The shell pi D H and two heads; a 2:1 ellipsoidal head has 1.38017298 pi D^2 / 4.
        auto shell = [&] { return Times(Times(PI, DIAM), HT); };
        // This is pi D^2, four times the area of a flat disc, so the factors below already cover
        // two heads. Two flat heads are 2/4 = 0.5 of it, two hemispheres are the whole, and two
        // ellipsoidal ones are 2 * 1.38017298 / 4 = 0.69008649. With D = 2, H = 5 and flat heads
        // the area is 31.4 + 6.3, about 37.7.
        auto disc = [&] { return Times(Times(PI, DIAM), DIAM); };
        const char* head = x.read(H_TYPE);
        if (Is(head, "Flat")) x.eq("KT_Eqn175", Minus(AENV, Plus(shell(), Times(0.5, disc()))));
        else if (Is(head, "Elliptical")) x.eq("KT_Eqn176", Minus(AENV, Plus(shell(), Times(0.69008649, disc()))));
        else if (Is(head, "Hemispherical")) x.eq("KT_Eqn177", Minus(AENV, Plus(shell(), disc())));
        // The loss is positive when the stage is warmer than its surroundings, and the energy
        // balance subtracts it from Q.
        x.eq("KT_Eqn178", Minus(QENV, Times(Times(UENV, AENV), Times(UCF6, Minus(T, TAMB)))));
    });

    // ---- liquid side draws (g+65) ----
    x.stmt([&] {
        x.each(Over(liqDraws), [&](const char* c) {
            auto* d = s.Element(liqDraw(c));
            if (!d) return;
            // Side draws leave under the same head as the bottoms.
            x.eq("KT_Eqn180", Minus(d->P, Plus(P, PHEAD)));
            // Each draw has its own overflow variable, and the bottoms balance subtracts all of
            // them. The two-liquid form is used for any phase option other than "Vapor-Liquid".
            if (vaporLiquid)
                kt::vessel::LiquidOverflow(x, "KT_Eqn181", 197032560, *this, V, d->AV, at(FL_OVER, c));
            else
                kt::vessel::TwoLiquidOverflow(x, "KT_Eqn182", 197033648, VL1, VL2, F_MAX, V, DEL_VL1, DEL_VU, d->AV,
                                              at(FL_OVER, c));
            auto comps1 = Both(d->ComponentList(), comps);
            // The draws must take the same liquid as the bottoms, which make the same choice on
            // waterDrawn.
            if (waterDrawn) {
                // With free water drawn apart, the draws take the first liquid.
                x.each(comps1, [&](const char* j) { x.eq("KT_Eqn183", Minus(at(d->Z, j), at(X1, j))); });
                x.eq("KT_Eqn184", Minus(d->H, HL1));
                x.eq("KT_Eqn185", Minus(1.0, Times(d->V, RHOL1)));
            } else {
                x.each(comps1, [&](const char* j) { x.eq("KT_Eqn186", Minus(at(d->Z, j), at(X, j))); });
                x.eq("KT_Eqn187", Minus(d->T, T));
                x.eq("KT_Eqn188", Minus(d->H, HL));
                x.eq("KT_Eqn189", Minus(1.0, Times(d->V, RHOL)));
            }
        });
    });

    // ---- free-water draw (g+66) ----
    x.stmt([&] {
        if (!waterDrawn) return;
        // The volumes stand in reverse order compared with the bottoms, and DEL_VL2 replaces
        // DEL_VL1, because this outlet takes the second liquid.
        kt::vessel::TwoLiquidOverflow(x, "KT_Eqn190", 197037176, VL2, VL1, F_MAX, V, DEL_VL2, DEL_VU, OUT_WD.AV, WD_OVER);
        x.each(Both(OUT_WD.ComponentList(), comps), [&](const char* j) { x.eq("KT_Eqn191", Minus(at(OUT_WD.Z, j), at(X2, j))); });
        x.eq("KT_Eqn192", Minus(OUT_WD.T, T));
        x.eq("KT_Eqn193", Minus(OUT_WD.P, P));
        x.eq("KT_Eqn194", Minus(OUT_WD.H, HL2));
        x.eq("KT_Eqn195", Minus(1.0, Times(OUT_WD.V, RHOL2)));
    });

    // ---- vapour side draws (g+67) ----
    x.stmt([&] {
        x.each(Over(vapDraws), [&](const char* c) {
            auto* d = s.Element(at((*VAPDRAW).CONNECTION, c));
            if (!d) return;
            // Vapour draws are governed by pressure and not by a liquid volume, so they use
            // another overflow procedure with FV_OVER.
            kt::vessel::PressureOverflow(x, "KT_Eqn196", 197039768, *this, d->AV, at(FV_OVER, c));
            x.each(Both(d->ComponentList(), comps), [&](const char* j) { x.eq("KT_Eqn197", Minus(at(d->Z, j), at(Y, j))); });
            x.eq("KT_Eqn198", Minus(d->T, T));
            x.eq("KT_Eqn199", Minus(d->P, P));
            x.eq("KT_Eqn200", Minus(d->H, HV));
            x.eq("KT_Eqn201", Minus(1.0, Times(d->V, RHOV)));
        });
    });

    // ---- relief (g+68 to g+73): the vapour at the stage's state ----
    auto eachRelief = [&](auto&& body) {
        // Each property gets a statement of its own that loops over the reliefs, so the six calls
        // below make six statements and not one for each relief. A port that is missing is passed
        // over.
        x.stmt([&] {
            x.each(Over(reliefs), [&](const char* c) {
                if (auto* r = s.Element(relief(c))) body(r);
            });
        });
    };
    eachRelief([&](Relief* r) { x.eq("KT_Eqn202", Plus(-1.0, r->SLIP)); });
    eachRelief([&](Relief* r) { x.eq("KT_Eqn203", Plus(-1.0, r->AV)); });
    eachRelief([&](Relief* r) {
        x.each(Both(r->ComponentList(), comps), [&](const char* j) { x.eq("KT_Eqn204", Minus(at(r->Z, j), at(Y, j))); });
    });
    eachRelief([&](Relief* r) { x.eq("KT_Eqn205", Minus(r->T, T)); });
    eachRelief([&](Relief* r) { x.eq("KT_Eqn206", Minus(r->P, P)); });
    eachRelief([&](Relief* r) { x.eq("KT_Eqn207", Minus(r->H, HV)); });

    // ---- feeds from above (g+74 to g+78) ----
    x.stmt([&] {
        // Splits the feed by its flash. With a flow of 100 and LFAB = 0.3, 30 enter the stage as
        // liquid; the vapour part from the next statement goes to the vapour outlet's mixing.
        x.each(Both(ABOVES, aboves), [&](const char* c) {
            x.eq("KT_Eqn208", Minus(at(FL_AB, c), Times(at(LFAB, c), mem(above(c), &Port::F))));
        });
    });
    x.stmt([&] {
        x.each(Both(ABOVES, aboves), [&](const char* c) {
            x.eq("KT_Eqn209", Minus(at(FV_AB, c), Times(at(VFAB, c), mem(above(c), &Port::F))));
        });
    });
    x.stmt([&] {
        // The feed's enthalpy is handed on unchanged while its pressure is taken from the stage
        // below, so the flash is adiabatic and its temperature is a result.
        x.each(Both(aboves, ABOVES), [&](const char* c) { x.eq("KT_Eqn210", Minus(mem(above(c), &Port::H), at(H_ABC, c))); });
    });
    x.stmt([&] {
        x.each(Over(ABOVES), [&](const char* c) { x.eq("KT_Eqn211", Minus(at(P_ABC, c), Times(at(P_RATAB, c), P))); });
    });
    // One feed's flash: its state from the feed port, its phases into the stage's feed arrays.
    struct FeedArrays {
        // The members are references to the stage's own arrays, so equations written through them
        // concern the stage directly. Both uses fill the struct by position, so a member added or
        // moved here must be moved in both lists.
        decltype(T_ABC)& t;
        decltype(P_ABC)& p;
        decltype(Y_AB)& y;
        decltype(X_AB)& xl;
        decltype(HL_AB)& hl;
        decltype(HV_AB)& hv;
        decltype(H_ABC)& h;
        decltype(LFAB)& lf;
        decltype(VFAB)& vf;
        decltype(BETAAB)& beta;
    };
    // The ten statement names of a vapour-liquid feed flash, in order.
    static const char* const kAboveFlash[] = {"KT_Eqn212", "KT_Eqn213", "KT_Eqn214", "KT_Eqn215", "KT_Eqn216",
                                              "KT_Eqn217", "KT_Eqn218", "KT_Eqn219", "KT_Eqn220", "KT_Eqn221"};
    static const char* const kOnFlash[] = {"KT_Eqn237", "KT_Eqn238", "KT_Eqn239", "KT_Eqn240", "KT_Eqn241",
                                           "KT_Eqn242", "KT_Eqn243", "KT_Eqn244", "KT_Eqn245", "KT_Eqn246"};
    auto plainFlash = [&](F2* f, KT_MATERIALPORT* port, const char* c, const FeedArrays& a, const char* const* names) {
        // FeedFlash is also given the five-name free-water lists, so it may use no more than the
        // first five names. The liquid composition comes in as a function, which lets the
        // free-water case supply a merged one.
        s.FeedFlash(f, port, c, names, a.t, a.p, a.y, a.xl, [&](const char* j) { return at(f->X, j); });
        s.FeedFlashPhases(f, c, names, a.hl, a.hv, a.h, a.lf, a.vf);
    };
    // The two liquids of a free-water flash merged into one, weighted by the first one's share.
    auto weighted = [&](auto* beta, auto&& first, auto&& second) {
        // With beta = 0.75 and fractions of 0.2 and 1.0 in the two liquids, the merged fraction is
        // 0.15 + 0.25 = 0.4. The result sums to one whenever both liquids' fractions do.
        return Plus(Times(beta, first), Times(Minus(1, beta), second));
    };
    // A free-water feed flash's state and phases, its two liquids merged by the first one's share.
    static const char* const kAboveWaterFlash[] = {"KT_Eqn222", "KT_Eqn223", "KT_Eqn224", "KT_Eqn225", "KT_Eqn226"};
    static const char* const kOnWaterFlash[] = {"KT_Eqn247", "KT_Eqn248", "KT_Eqn249", "KT_Eqn250", "KT_Eqn251"};
    auto waterFlashState = [&](F2W* f, KT_MATERIALPORT* port, const char* c, const FeedArrays& a, const char* const* names) {
        auto* beta = at(a.beta, c);
        s.FeedFlash(f, port, c, names, a.t, a.p, a.y, a.xl,
                    [&](const char* j) { return weighted(beta, at(f->X1, j), at(f->X2, j)); });
    };
    x.stmt([&] {
        // The arrays of the feeds from above, in the member order of FeedArrays.
        const FeedArrays a{T_ABC, P_ABC, Y_AB, X_AB, HL_AB, HV_AB, H_ABC, LFAB, VFAB, BETAAB};
        x.each(Both(ABOVES, aboves), [&](const char* c) {
            auto* port = s.Element(above(c));
            if (!port) return;
            if (Is(feedPhases, "Vapor-Liquid")) {
                // The flash exists only if IndexSets filled its set for the same feed-phase text,
                // so it is tested before use.
                if (auto* f = s.Element(at(PFLASH2AB, 1, c))) plainFlash(f, port, c, a, kAboveFlash);
            } else if (Is(feedPhases, "Vapor-Liquid-FreeWater")) {
                auto* f = s.Element(at(PFLASH2WAB, 1, c));
                if (!f) return;
                auto* beta = at(BETAAB, c);
                waterFlashState(f, port, c, a, kAboveWaterFlash);
                x.eq("KT_Eqn227", Minus(Plus(f->LF1, f->LF2), at(LFAB, c)));
                // The share is LF1 over the total liquid, passed as dividend, divisor and result.
                // With LF1 = 0.3 and LFAB = 0.4 beta is 0.75. LFAB is the sum stated just before.
                kt::call<KTProc_PDIVIDE>(x, "KT_Eqn228", 197053920, 0, [&](auto& d) {
                    d.ref(f->LF1);
                    d.ref(at(LFAB, c));
                    d.ref(beta);
                });
                x.eq("KT_Eqn229", Minus(weighted(beta, f->HL1, f->HL2), at(HL_AB, c)));
                x.eq("KT_Eqn230", Minus(f->HV, at(HV_AB, c)));
                x.eq("KT_Eqn231", Minus(f->H, at(H_ABC, c)));
                x.eq("KT_Eqn232", Minus(f->VF, at(VFAB, c)));
            }
        });
    });

    // ---- feeds on the stage (g+79 to g+83) ----
    x.stmt([&] {
        // Only feeds named in ONS are split by a flash. Those in ONSVAP and the remaining ones
        // enter the balances whole, as vapour or as liquid.
        x.each(Both(ONS, feeds), [&](const char* c) { x.eq("KT_Eqn233", Minus(at(FL_ON, c), Times(at(LFON, c), feedF(c)))); });
    });
    x.stmt([&] {
        x.each(Both(ONS, feeds), [&](const char* c) { x.eq("KT_Eqn234", Minus(at(FV_ON, c), Times(at(VFON, c), feedF(c)))); });
    });
    x.stmt([&] { x.each(Both(feeds, ONS), [&](const char* c) { x.eq("KT_Eqn235", Minus(feedH(c), at(H_ONC, c))); }); });
    x.stmt([&] {
        // The feed is flashed at the stage's pressure times its ratio, which is 1 by default.
        x.each(Over(ONS), [&](const char* c) { x.eq("KT_Eqn236", Minus(at(P_ONC, c), Times(at(P_RATON, c), P))); });
    });
    x.stmt([&] {
        // The same ten roles as for the feeds from above, filled with the arrays of the feeds on
        // the stage.
        const FeedArrays a{T_ONC, P_ONC, Y_ON, X_ON, HL_ON, HV_ON, H_ONC, LFON, VFON, BETAON};
        x.each(Both(ONS, feeds), [&](const char* c) {
            auto* port = s.Element(feed(c));
            if (!port) return;
            if (Is(feedPhases, "Vapor-Liquid")) {
                if (auto* f = s.Element(at(PFLASH2ON, 1, c))) plainFlash(f, port, c, a, kOnFlash);
            } else if (Is(feedPhases, "Vapor-Liquid-FreeWater")) {
                auto* f = s.Element(at(PFLASH2WON, 1, c));
                if (!f) return;
                auto* beta = at(BETAON, c);
                waterFlashState(f, port, c, a, kOnWaterFlash);
                // Here the share is found from the second liquid: beta = 1 - LF2 / (LF1 + LF2), so
                // 0.3 and 0.1 again give 0.75. The 1e-10 avoids a division by zero, and a feed
                // without liquid gets beta = 1.
                x.eq("KT_Eqn252", Plus(beta, Plus(-1.0, Divide(f->LF2, Plus(1e-10, Plus(f->LF1, f->LF2))))));
                x.eq("KT_Eqn253", Minus(f->VF, at(VFON, c)));
                x.eq("KT_Eqn254", Minus(weighted(beta, f->HL1, f->HL2), at(HL_ON, c)));
                x.eq("KT_Eqn255", Minus(f->HV, at(HV_ON, c)));
                x.eq("KT_Eqn256", Minus(f->H, at(H_ONC, c)));
                // Both liquids count towards the feed's liquid fraction, which KT_Eqn233 turns
                // into the flow FL_ON.
                x.eq("KT_Eqn257", Minus(Plus(f->LF1, f->LF2), at(LFON, c)));
            }
        });
    });
}

// As the body is in this source file, these lines provide the only two versions that other sources
// can link to.
template void KT_REBOILERCRD::EquationSection(kt::CountPass<KT_REBOILERCRD>&);
template void KT_REBOILERCRD::EquationSection(kt::SymbolicPass<KT_REBOILERCRD>&);
