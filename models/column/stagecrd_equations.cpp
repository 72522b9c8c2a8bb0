// The petroleum stage's equations, stated once for the counting and the symbolic pass. Residuals
// are written as the trees they are sent as.
#include "kt_procedures.h"
#include "stagecrd.h"

using namespace kt::op;

// (The pass type is not named P: the stage's pressure is.)
template <class Pass>
void KT_STAGECRD::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::IntElem;
    using kt::Is;
    using kt::mem;
    using kt::Over;
    using Port = KT_MATERIALPORT;
    using Relief = KT_MATERIALPORTR;
    auto& comps = ComponentList();
    const char* phases = x.read(VALIDPHASES);
    const char* thermal = x.read(THERMALEFFTYPE);
    const bool vaporLiquid = Is(phases, "Vapor-Liquid");
    const bool freeWater = Is(phases, "Vapor-Liquid-FreeWater");
    const bool noThermal = Is(thermal, "None");
    const bool vaporThermal = Is(thermal, "Vapor");
    const bool liquidThermal = Is(thermal, "Liquid");
    const bool aboveFeeds = KT_SetValue(8) != x.read(ABOVES);
    auto* reverseFlow = kt::ptr(REVERSEFLOW);
    if (!reverseFlow) return x.fail();

    // A conditional sub-model is reached through a range of one element or none, built anew for
    // each statement from the condition that sizes its array.
    auto once = [&](bool holds, auto&& body) {
        x.each(kt::OverValue(KT_IntSetValue(1, holds ? 1 : 0)), [&](IntElem m) { body(m); });
    };
    // Element m of a sub-model array; a missing one fails the pass.
    auto element = [&](auto& array, int m) {
        auto* e = at(array, m);
        if (!e) x.fail();
        return e;
    };
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
    auto& reliefs = (*RELIEF).ConnectionSet();
    auto& feeds = (*FON).ConnectionSet();
    auto& vapDraws = (*VAPDRAW).ConnectionSet();
    auto& liqDraws = (*LIQDRAW).ConnectionSet();
    auto reliefF = [&](const char* c) { return mem(at((*RELIEF).CONNECTION, c), &Relief::F); };
    auto reliefZ = [&](const char* c, const char* i) { return at(mem(at((*RELIEF).CONNECTION, c), &Relief::Z), i); };
    auto feedF = [&](const char* c) { return mem(at((*FON).CONNECTION, c), &Port::F); };
    auto feedZ = [&](const char* c, const char* i) { return at(mem(at((*FON).CONNECTION, c), &Port::Z), i); };
    auto feedH = [&](const char* c) { return mem(at((*FON).CONNECTION, c), &Port::H); };

    // ---- equilibrium flash links (g+1 to g+22) ----
    const bool eqFlash = vaporLiquid && !noThermal;
    const bool eqFlashW = freeWater && !noThermal;
    auto flashLink = [&](bool holds, auto& array, const char* name, auto member, auto& var) {
        x.stmt([&] {
            once(holds, [&](int m) {
                if (auto* e = element(array, m)) x.eq(name, Minus(mem(e, member), var));
            });
        });
    };
    auto flashComponents = [&](bool holds, auto& array, const char* name, auto member, auto& var) {
        x.stmt([&] {
            once(holds, [&](int m) {
                auto* e = element(array, m);
                if (!e) return;
                x.each(Both(e->ComponentList(), comps),
                       [&](const char* i) { x.eq(name, Minus(at(mem(e, member), i), at(var, i))); });
            });
        });
    };
    using F2 = KT_PROPS_FLASH2;
    using F2W = KT_PROPS_FLASH2W;
    flashLink(eqFlash, PFLASH2EQ, "KT_Eqn1", &F2::T, T_EQ);
    flashLink(eqFlash, PFLASH2EQ, "KT_Eqn2", &F2::P, P);
    flashComponents(eqFlash, PFLASH2EQ, "KT_Eqn3", &F2::Y, Y_EQ);
    flashComponents(eqFlash, PFLASH2EQ, "KT_Eqn4", &F2::X, X_EQ);
    flashLink(eqFlash, PFLASH2EQ, "KT_Eqn5", &F2::HV, HV_EQ);
    flashLink(eqFlash, PFLASH2EQ, "KT_Eqn6", &F2::HL, HL_EQ);
    flashLink(eqFlash, PFLASH2EQ, "KT_Eqn7", &F2::LF, LF_EQ);
    flashLink(eqFlash, PFLASH2EQ, "KT_Eqn8", &F2::VF, VF_EQ);
    flashLink(eqFlash, PFLASH2EQ, "KT_Eqn9", &F2::MWV, MWV_EQ);
    flashLink(eqFlash, PFLASH2EQ, "KT_Eqn10", &F2::RHOV, RHOV_EQ);
    flashLink(eqFlashW, PFLASH2WEQ, "KT_Eqn11", &F2W::T, T_EQ);
    flashLink(eqFlashW, PFLASH2WEQ, "KT_Eqn12", &F2W::P, P);
    flashComponents(eqFlashW, PFLASH2WEQ, "KT_Eqn13", &F2W::Y, Y_EQ);
    flashComponents(eqFlashW, PFLASH2WEQ, "KT_Eqn14", &F2W::X1, X1_EQ);
    flashComponents(eqFlashW, PFLASH2WEQ, "KT_Eqn15", &F2W::X2, X2_EQ);
    flashLink(eqFlashW, PFLASH2WEQ, "KT_Eqn16", &F2W::HL1, HL1_EQ);
    flashLink(eqFlashW, PFLASH2WEQ, "KT_Eqn17", &F2W::HL2, HL2_EQ);
    flashLink(eqFlashW, PFLASH2WEQ, "KT_Eqn18", &F2W::LF1, LF1_EQ);
    flashLink(eqFlashW, PFLASH2WEQ, "KT_Eqn19", &F2W::LF2, LF2_EQ);
    flashLink(eqFlashW, PFLASH2WEQ, "KT_Eqn20", &F2W::VF, VF_EQ);
    flashLink(eqFlashW, PFLASH2WEQ, "KT_Eqn21", &F2W::MWV, MWV_EQ);
    flashLink(eqFlashW, PFLASH2WEQ, "KT_Eqn22", &F2W::RHOV, RHOV_EQ);

    // ---- Murphree: the entering vapour into the flash that exists (g+23) ----
    x.stmt([&] {
        if (!Is(x.read(EFFTYPE), "Murphree")) return;
        auto vapin = [&](const char* name, auto& array, auto member) {
            auto* e = element(array, 1);
            if (!e) return;
            x.each(Both(e->ComponentList(), COMPTPSAR),
                   [&](const char* i) { x.eq(name, Minus(at(mem(e, member), i), at(Y_HYT, i))); });
        };
        if (vaporLiquid) {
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
        if (noThermal) {
            if (vaporLiquid) {
                auto* e = element(PFLASH2, 1);
                if (!e) return;
                x.eq("KT_Eqn27", Minus(e->RHOML, RHOML));
                x.eq("KT_Eqn28", Minus(e->RHOL, RHOL));
                x.eq("KT_Eqn29", Minus(e->MWL, MWL));
            } else if (freeWater) {
                auto* e = element(PFLASH2W, 1);
                if (!e) return;
                x.eq("KT_Eqn30", Minus(e->RHOML1, RHOML1));
                x.eq("KT_Eqn31", Minus(e->RHOML2, RHOML2));
                x.eq("KT_Eqn32", Minus(e->RHOL1, RHOL1));
                x.eq("KT_Eqn33", Minus(e->RHOL2, RHOL2));
                x.eq("KT_Eqn34", Minus(e->MWL1, MWL1));
                x.eq("KT_Eqn35", Minus(e->MWL2, MWL2));
            }
        } else if (vaporLiquid) {
            auto* e = element(PFLASH2EQ, 1);
            if (!e) return;
            x.eq("KT_Eqn36", Minus(e->RHOML, RHOML_EQ));
            x.eq("KT_Eqn37", Minus(e->RHOL, RHOL_EQ));
            x.eq("KT_Eqn38", Minus(e->MWL, MWL_EQ));
        } else if (freeWater) {
            auto* e = element(PFLASH2WEQ, 1);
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
    x.stmt([&] {
        if (vaporLiquid) {
            x.eq("KT_Eqn45", Minus(M, Plus(ML, MV)));
            x.eq("KT_Eqn46", Minus(ML, Times(LF, M)));
            x.eq("KT_Eqn47", Minus(ML, Times(VL, RHOL)));
            x.eq("KT_Eqn48", Minus(MV, Times(VV, RHOV)));
            x.eq("KT_Eqn49", Minus(V, Plus(VL, VV)));
        } else if (freeWater) {
            // BETA: the first liquid's share of the two; 1e-10 keeps it 1 with no liquid at all.
            x.eq("KT_Eqn50", Plus(BETA, Plus(-1.0, Divide(LF2, Plus(1e-10, Plus(LF1, LF2))))));
            x.each(Over(comps), [&](const char* i) {
                x.eq("KT_Eqn51", Minus(at(X, i), Plus(Times(BETA, at(X1, i)), Times(Minus(1, BETA), at(X2, i)))));
            });
            x.eq("KT_Eqn52", Minus(HL, Plus(Times(BETA, HL1), Times(Minus(1, BETA), HL2))));
            x.eq("KT_Eqn53", Minus(M, Plus(Plus(ML1, ML2), MV)));
            x.eq("KT_Eqn54", Minus(ML, Plus(ML1, ML2)));
            x.eq("KT_Eqn55", Minus(ML, Times(LF, M)));
            x.eq("KT_Eqn56", Minus(ML1, Times(LF1, M)));
            x.eq("KT_Eqn57", Minus(ML2, Times(LF2, M)));
            x.eq("KT_Eqn58", Minus(MWL, Plus(Times(BETA, MWL1), Times(Minus(1, BETA), MWL2))));
            x.eq("KT_Eqn59", Minus(ML1, Times(VL1, RHOL1)));
            x.eq("KT_Eqn60", Minus(ML2, Times(VL2, RHOL2)));
            x.eq("KT_Eqn61", Minus(1.0, Times(RHOL, Plus(Divide(BETA, RHOL1), Divide(Minus(1, BETA), RHOL2)))));
            x.eq("KT_Eqn62", Minus(RHOML, Times(RHOL, MWL)));
            x.eq("KT_Eqn63", Minus(MV, Times(VV, RHOV)));
            x.eq("KT_Eqn64", Minus(VL, Plus(VL1, VL2)));
            x.eq("KT_Eqn65", Minus(V, Plus(VL, VV)));
        }
    });

    // ---- mass fractions (g+26) ----
    x.stmt([&] {
        if (!Is(x.read(EVALUATEMASSFRACTIONS), "Yes")) return;
        kt::call<KTProc_PMOLWEIGHTS>(x, "KT_Eqn66", 198417928, 0, [&](auto& a) {
            a.vector(Over(comps), [&](const char* i) { return at(MWC, i); });
        });
        auto massFractions = [&](const char* name, auto& w, auto& z, auto& mw) {
            x.each(Over(comps), [&](const char* i) {
                x.eq(name, Minus(at(w, i), Divide(Times(at(z, i), at(MWC, i)), mw)));
            });
        };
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
            return Sigma(Both(reliefs, reliefs), [&, i](const char* c) { return Times(reliefF(c), reliefZ(c, i)); });
        };
        auto reliefFlow = [&] { return Sigma(Over(reliefs), [&](const char* c) { return reliefF(c); }); };
        auto feedIn = [&](const char* i) {
            return Sigma(Both(feeds, feeds), [&, i](const char* c) { return Times(feedF(c), feedZ(c, i)); });
        };
        auto feedHeat = [&] {
            return Sigma(Both(feeds, feeds), [&](const char* c) { return Times(feedF(c), feedH(c)); });
        };
        auto aboveIn = [&](const char* i) {
            return Sigma(Over(ABOVES), [&, i](const char* c) { return Times(at(FL_AB, c), at(X_AB, i, c)); });
        };
        auto aboveHeat = [&] {
            return Sigma(Over(ABOVES), [&](const char* c) { return Times(at(FL_AB, c), at(HL_AB, c)); });
        };
        if (LogicalNot(x.read(*reverseFlow))) {
            x.each(Over(comps), [&](const char* i) {
                x.eq("KT_Eqn72",
                     Plus(Plus(reliefOut(i), perHour(Der(at(MC, i)))),
                          Plus(Times(FV_OUT, at(Y, i)),
                               Minus(Times(FL_OUT, at(X, i)),
                                     Plus(Plus(Times(IN_LIQ.F, at(IN_LIQ.Z, i)), Times(IN_VAP.F, at(IN_VAP.Z, i))),
                                          Plus(feedIn(i), aboveIn(i)))))));
            });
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
            return Minus(Minus(Plus(Plus(Times(IN_LIQ.F, at(IN_LIQ.Z, i)), Times(Max(0, IN_VAP.F), at(IN_VAP.Z, i))),
                                    Times(Min(0, IN_VAP.F), at(OUT_VAP.Z, i))),
                               Times(Max(0, FV_OUT), at(Y, i))),
                         Times(Min(0, FV_OUT), outZ));
        };
        auto heat = [&](auto& outH) {
            return Minus(Minus(Plus(Plus(Minus(Plus(Minus(Q, QENV), Times(IN_LIQ.F, IN_LIQ.H)), Times(FL_OUT, HL)),
                                         Times(Max(0, IN_VAP.F), IN_VAP.H)),
                                    Times(Min(0, IN_VAP.F), OUT_VAP.H)),
                               Times(Max(0, FV_OUT), HV)),
                         Times(Min(0, FV_OUT), outH));
        };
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
    auto vapourFeeds = [&] { return Sigma(Over(ONSVAP), [&](const char* c) { return feedF(c); }); };
    // The feeds on the stage counted whole as liquid: (ONS_TOT - ONS) - ONSVAP.
    auto liquidFeeds = [&] { return kt::Except(ONS_TOT, ONS, ONSVAP); };
    x.stmt([&] {
        if (vaporThermal) {
            x.eq("KT_Eqn78", Minus(FV_BYPASS, Times(Minus(1.0, EFF_THERMAL_VAP),
                                                    Plus(Plus(IN_VAP.F, onsVapour()), vapourFeeds()))));
            x.eq("KT_Eqn79", Identity(FL_BYPASS));
        } else if (liquidThermal) {
            x.eq("KT_Eqn80",
                 Minus(FL_BYPASS,
                       Times(Minus(1.0, EFF_THERMAL_LIQ),
                             Plus(Plus(IN_LIQ.F, Sigma(Over(ONS), [&](const char* c) { return at(FL_ON, c); })),
                                  Plus(Sigma(Over(ABOVES), [&](const char* c) { return at(FL_AB, c); }),
                                       Sigma(liquidFeeds(), [&](const char* c) { return feedF(c); }))))));
            x.eq("KT_Eqn81", Identity(FV_BYPASS));
        } else if (noThermal) {
            x.eq("KT_Eqn82", Identity(FV_BYPASS));
            x.eq("KT_Eqn83", Identity(FL_BYPASS));
        }
    });

    // ---- non-equilibrium vapour properties (g+30 to g+35) ----
    using Vap = KT_PROPS_VAPOR;
    flashLink(vaporThermal, PVAPOUT, "KT_Eqn84", &Vap::T, TV_OUT);
    flashLink(vaporThermal, PVAPOUT, "KT_Eqn85", &Vap::P, P);
    flashComponents(vaporThermal, PVAPOUT, "KT_Eqn86", &Vap::Z, Y);
    flashLink(vaporThermal, PVAPOUT, "KT_Eqn87", &Vap::H, HV);
    flashLink(vaporThermal, PVAPOUT, "KT_Eqn88", &Vap::RHOV, RHOV);
    flashLink(vaporThermal, PVAPOUT, "KT_Eqn89", &Vap::MWV, MWV);

    // ---- vapour outlet state (g+36) ----
    x.stmt([&] {
        if (vaporThermal) {
            x.eq("KT_Eqn90", Minus(FV_OUT, Plus(FV_OUT_EQ, FV_BYPASS)));
            x.eq("KT_Eqn91",
                 Minus(Times(FV_OUT, HV),
                       Plus(Times(FV_OUT_EQ, HV_EQ),
                            Times(Minus(1, EFF_THERMAL_VAP),
                                  Plus(Plus(Sigma(Over(ONS), [&](const char* c) { return Times(at(FV_ON, c), at(HV_ON, c)); }),
                                            Sigma(Over(ONSVAP), [&](const char* c) { return Times(feedF(c), feedH(c)); })),
                                       Times(IN_VAP.F, IN_VAP.H))))));
            x.each(Over(comps), [&](const char* i) {
                x.eq("KT_Eqn92",
                     Minus(Times(Plus(FV_OUT, EPS), at(Y, i)),
                           Plus(Times(Plus(FV_OUT_EQ, EPS), at(Y_EQ, i)),
                                Times(Minus(1, EFF_THERMAL_VAP),
                                      Plus(Plus(Sigma(Over(ONS), [&](const char* c) { return Times(at(FV_ON, c), at(Y_ON, i, c)); }),
                                                Sigma(Over(ONSVAP), [&](const char* c) { return Times(feedF(c), feedZ(c, i)); })),
                                           Times(IN_VAP.F, at(IN_VAP.Z, i)))))));
            });
        } else if (liquidThermal) {
            x.eq("KT_Eqn93", Minus(FV_OUT, FV_OUT_EQ));
            x.each(Over(comps), [&](const char* i) { x.eq("KT_Eqn94", Minus(at(Y, i), at(Y_EQ, i))); });
            x.eq("KT_Eqn95", Minus(HV, HV_EQ));
            x.eq("KT_Eqn96", Minus(RHOV, RHOV_EQ));
            x.eq("KT_Eqn97", Minus(MWV, MWV_EQ));
            x.eq("KT_Eqn98", Minus(TV_OUT, T_EQ));
        }
    });

    // ---- the outlet vapour's property sub-model with feeds from above (g+37 to g+42) ----
    flashLink(aboveFeeds, PVAPOUT2, "KT_Eqn99", &Vap::T, OUT_VAP.T);
    flashLink(aboveFeeds, PVAPOUT2, "KT_Eqn100", &Vap::P, P);
    x.stmt([&] {
        once(aboveFeeds, [&](int m) {
            auto* e = element(PVAPOUT2, m);
            if (!e) return;
            x.each(Both(e->ComponentList(), OUT_VAP.ComponentList()),
                   [&](const char* i) { x.eq("KT_Eqn101", Minus(at(e->Z, i), at(OUT_VAP.Z, i))); });
        });
    });
    flashLink(aboveFeeds, PVAPOUT2, "KT_Eqn102", &Vap::H, OUT_VAP.H);
    flashLink(aboveFeeds, PVAPOUT2, "KT_Eqn103", &Vap::RHOV, RHO_OUT_VAP);
    flashLink(aboveFeeds, PVAPOUT2, "KT_Eqn104", &Vap::MWV, MW_OUT_VAP);

    // ---- the vapour outlet port (g+43) ----
    x.stmt([&] {
        auto draws = [&] {
            return Sigma(Over(vapDraws), [&](const char* d) { return mem(at((*VAPDRAW).CONNECTION, d), &Port::F); });
        };
        auto above = [&] { return Sigma(Over(ABOVES), [&](const char* a) { return at(FV_AB, a); }); };
        auto aboveY = [&](const char* i) {
            return Sigma(Over(ABOVES), [&, i](const char* a) { return Times(at(FV_AB, a), at(Y_AB, i, a)); });
        };
        auto aboveH = [&] { return Sigma(Over(ABOVES), [&](const char* a) { return Times(at(FV_AB, a), at(HV_AB, a)); }); };
        const int stage = x.read(STAGENUMBER);
        if (aboveFeeds && stage != 1) {
            x.eq("KT_Eqn105", Plus(OUT_VAP.F, Minus(draws(), Plus(FV_OUT, above()))));
            if (!LogicalNot(x.read(*reverseFlow)) && SetContainsInteger(x.read(NHYPASS), KT_IntSetValue("0\"7\""))) {
                // Three regimes of the outlet flow: backwards, up to the feeds' vapour, beyond it.
                auto regimes = [&](const char* outer, const char* inner, auto&& backwards, auto&& feedsOnly,
                                   auto&& forwards) {
                    x.cond(outer, Lt(OUT_VAP.F, 0), backwards, [&] {
                        x.cond(inner, And(Ge(OUT_VAP.F, 0), Le(OUT_VAP.F, above())), feedsOnly, forwards);
                    });
                };
                x.each(Over(comps), [&](const char* i) {
                    regimes(
                        "KT_If27", "KT_If28",
                        [&] {
                            x.eq("KT_Eqn106", Plus(Times(at(OUT_VAP.Z, i), Minus(FV_OUT, draws())),
                                                   Minus(aboveY(i), Times(OUT_VAP.F, at(OUT_VAP.ZREV, i)))));
                        },
                        [&] {
                            x.eq("KT_Eqn107", Minus(Times(at(OUT_VAP.Z, i), Plus(above(), EPS)),
                                                    Sigma(Over(ABOVES), [&](const char* a) {
                                                        return Times(Plus(at(FV_AB, a), EPS), at(Y_AB, i, a));
                                                    })));
                        },
                        [&] {
                            x.eq("KT_Eqn108", Minus(Times(at(OUT_VAP.Z, i), OUT_VAP.F),
                                                    Plus(Times(Minus(FV_OUT, draws()), at(Y, i)), aboveY(i))));
                        });
                });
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
                x.each(Over(comps), [&](const char* i) {
                    x.eq("KT_Eqn112", Minus(Times(OUT_VAP.F, at(OUT_VAP.Z, i)),
                                            Plus(Times(Minus(FV_OUT, draws()), at(Y, i)), aboveY(i))));
                });
                x.eq("KT_Eqn113",
                     Minus(Times(Plus(OUT_VAP.F, EPS), OUT_VAP.H), Plus(Times(Minus(FV_OUT, draws()), HV), aboveH())));
                x.eq("KT_Eqn114", Minus(1.0, Times(OUT_VAP.V, RHO_OUT_VAP)));
            }
            return;
        }
        if (!aboveFeeds) {
            if (vaporThermal) x.eq("KT_Eqn115", Minus(OUT_VAP.T, TV_OUT));
            else if (liquidThermal) x.eq("KT_Eqn116", Minus(OUT_VAP.T, T_EQ));
            else x.eq("KT_Eqn117", Minus(OUT_VAP.T, T));
            x.eq("KT_Eqn118", Plus(OUT_VAP.F, Minus(draws(), FV_OUT)));
        } else {
            x.eq("KT_Eqn119", Plus(OUT_VAP.F, Minus(draws(), Plus(FV_OUT, above()))));
        }
        x.each(Both(OUT_VAP.ComponentList(), comps),
               [&](const char* i) { x.eq("KT_Eqn120", Minus(at(OUT_VAP.Z, i), at(Y, i))); });
        x.eq("KT_Eqn121", Minus(OUT_VAP.H, HV));
        x.eq("KT_Eqn122", Minus(1.0, Times(OUT_VAP.V, RHOV)));
    });

    // ---- what leaves backwards through the vapour inlet (g+44 to g+47) ----
    x.stmt([&] {
        x.each(Both(IN_VAP.ComponentList(), OUT_VAP.ComponentList()),
               [&](const char* i) { x.eq("KT_Eqn123", Minus(at(IN_VAP.ZREV, i), at(OUT_VAP.Z, i))); });
    });
    x.stmt([&] { x.eq("KT_Eqn124", Minus(IN_VAP.HREV, OUT_VAP.H)); });
    x.stmt([&] { x.eq("KT_Eqn125", Minus(IN_VAP.TREV, T)); });
    x.stmt([&] { x.eq("KT_Eqn126", Plus(-1.0, IN_VAP.AVREV)); });

    // ---- non-equilibrium liquid properties (g+48 to g+54) ----
    using Liq = KT_PROPS_LIQUID;
    flashLink(liquidThermal, PLIQOUT, "KT_Eqn127", &Liq::T, TL_OUT);
    flashLink(liquidThermal, PLIQOUT, "KT_Eqn128", &Liq::P, P);
    flashComponents(liquidThermal, PLIQOUT, "KT_Eqn129", &Liq::Z, X);
    flashLink(liquidThermal, PLIQOUT, "KT_Eqn130", &Liq::H, HL);
    flashLink(liquidThermal, PLIQOUT, "KT_Eqn131", &Liq::RHOL, RHOL);
    flashLink(liquidThermal, PLIQOUT, "KT_Eqn132", &Liq::MWL, MWL);
    flashLink(liquidThermal, PLIQOUT, "KT_Eqn133", &Liq::RHOML, RHOML);

    // ---- liquid outlet state (g+55) ----
    x.stmt([&] {
        if (liquidThermal) {
            x.eq("KT_Eqn134", Minus(FL_OUT, Plus(FL_OUT_EQ, FL_BYPASS)));
            x.eq("KT_Eqn135",
                 Minus(Times(Plus(FL_OUT, EPS), HL),
                       Plus(Times(Plus(FL_OUT_EQ, EPS), HL_EQ),
                            Times(Minus(1, EFF_THERMAL_LIQ),
                                  Plus(Plus(Sigma(Over(ONS), [&](const char* o) { return Times(at(FL_ON, o), at(HL_ON, o)); }),
                                            Sigma(Over(ABOVES), [&](const char* a) { return Times(at(FL_AB, a), at(HL_AB, a)); })),
                                       Plus(Sigma(liquidFeeds(), [&](const char* f) { return Times(feedF(f), feedH(f)); }),
                                            Times(IN_LIQ.F, IN_LIQ.H)))))));
            x.each(Over(comps), [&](const char* i) {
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
            x.each(Over(comps), [&](const char* i) { x.eq("KT_Eqn137", Minus(at(X, i), at(X_EQ, i))); });
            x.eq("KT_Eqn138", Minus(FL_OUT, FL_OUT_EQ));
            x.eq("KT_Eqn139", Minus(TL_OUT, T_EQ));
            x.eq("KT_Eqn140", Minus(RHOL, RHOL_EQ));
            x.eq("KT_Eqn141", Minus(RHOML, RHOML_EQ));
            x.eq("KT_Eqn142", Minus(HL, HL_EQ));
            x.eq("KT_Eqn143", Minus(MWL, MWL_EQ));
        }
    });

    // ---- liquid outlet temperature (g+56) ----
    x.stmt([&] {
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
        if (x.read(OUT_WD.ISCONNECTED())) {
            x.eq("KT_Eqn147", Minus(OUT_LIQ.H, HL1));
            x.each(Both(OUT_LIQ.ComponentList(), comps),
                   [&](const char* i) { x.eq("KT_Eqn148", Minus(at(OUT_LIQ.Z, i), at(X1, i))); });
            x.eq("KT_Eqn149", Minus(1.0, Times(OUT_LIQ.V, RHOL1)));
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
        auto efficiency = [&](auto& e, auto&& f, auto&& feq) {
            return Minus(Times(e, f), Times(feq, Minus(1.0, Times(Minus(1, e), f))));
        };
        if (vaporLiquid) {
            if (vaporThermal) x.eq("KT_Eqn155", efficiency(EFF_THERMAL_VAP, VF, VF_EQ));
            else x.eq("KT_Eqn156", efficiency(EFF_THERMAL_LIQ, LF, LF_EQ));
            x.eq("KT_Eqn157", Plus(LF, Plus(-1.0, VF)));
        } else {
            if (vaporThermal) x.eq("KT_Eqn158", efficiency(EFF_THERMAL_VAP, VF, VF_EQ));
            else x.eq("KT_Eqn159", efficiency(EFF_THERMAL_LIQ, Plus(LF1, LF2), Plus(LF1_EQ, LF2_EQ)));
            x.eq("KT_Eqn160",
                 Minus(Times(LF2_EQ, Plus(1e-10, Plus(LF1, LF2))), Times(LF2, Plus(1e-10, Plus(LF1_EQ, LF2_EQ)))));
            x.eq("KT_Eqn161", Plus(Plus(LF2, VF), Plus(-1.0, LF1)));
        }
    });

    // ---- component holdups and internal energy (g+59, g+60) ----
    x.stmt([&] {
        x.each(Over(comps), [&](const char* i) {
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
}

template void KT_STAGECRD::EquationSection(kt::CountPass<KT_STAGECRD>&);
template void KT_STAGECRD::EquationSection(kt::SymbolicPass<KT_STAGECRD>&);
