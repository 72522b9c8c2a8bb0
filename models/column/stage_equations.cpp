// The stage's equations, stated once for the counting and the symbolic pass: the external
// condenser, the balances, the property sub-model couplings, volume and hydraulics.
#include "kt_procedures.h"
#include "stage.h"
#include "stage_equations.h"

#include <string>
#include <type_traits>

using namespace kt::op;

// (The pass type is not named P: the stage's pressure is.)
template <class Pass>
void KT_STAGE::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::IntElem;
    using kt::Is;
    using kt::mem;
    using kt::Over;
    using kt::stage::Link;
    using kt::stage::LinkEach;
    using kt::stage::Port;
    using kt::stage::SumFlow;
    using kt::stage::SumFlowZ;
    using kt::stage::SumPorts;
    using Mat = KT_MATERIALPORT;
    // The x.stmt bodies below capture this list and the locals that follow by reference, so a pass
    // has to run them before EquationSection returns.
    auto& comps = ComponentList();
    auto perHour = [&](auto&& v) { return kt::stage::PerHour(v, TIMESCALER); };

    // These options are read once, through the pass, and shared by the statements below. Reading
    // them through x and not directly keeps both passes on the same path through the branches.
    const char* phases = x.read(VALIDPHASES);
    const char* trueComps = x.read(TRUECOMPS);
    const char* scopt = x.read(SCOPT);
    // At most one of these three flags is true. A phase choice that matches none leaves them all
    // false, and the sections that pick a flash by phase (g+6, g+59, g+60) then write no
    // equations.
    const bool vaporLiquid = Is(phases, "Vapor-Liquid");
    const bool twoLiquids = Is(phases, "Vapor-Liquid-Liquid");
    const bool freeWater = Is(phases, "Vapor-Liquid-FreeWater");
    const bool noSubcooling = Is(scopt, "None");
    const int stageType = x.read(STAGETYPE);
    const int passes = x.read(NHYPASS);
    const bool floodCalc = Is(x.read(FLOOD_CALC), "Yes");
    const bool murphree = Is(x.read(EFFTYPE), "Murphree");
    const bool noFeeds = KT_SetValue(8) == x.read(ONS);
    const int stageNumber = x.read(STAGENUMBER);
    // In a column of one stage both tests hold for stage 1. End stages differ from inner ones in
    // their liquid head (g+64), their outlet pressure (g+66) and the liquid flow used by the
    // hydraulics (g+103).
    const bool endStage = stageNumber == 1 || stageNumber == x.read(NSTAGE);

    // ---- external condenser (g+1) ----
    x.stmt([&] {
        // The test sits inside the statement, so the statement is opened either way and the g+n
        // numbering of the later ones does not move.
        if (!x.read(ISEXTERNAL)) return;
        // Equations are handed over as one expression that is to be zero: Minus(a, b) states a =
        // b, Plus(-1.0, a) states a = 1 and Identity(a) states a = 0.
        x.eq("KT_Eqn1", Minus(FV_INP, VAPIN.F_EXT));
        // The reciprocal of VAPIN.V, written as a product so that no division by the volume is
        // needed.
        x.eq("KT_Eqn2", Plus(-1.0, Times(RHOVIN, VAPIN.V)));
        if (x.read(OUT_VD.ISCONNECTED())) x.connect("distv0", DISTV, VAPDRAW, OUT_VD);
        if (x.read(OUT_LD.ISCONNECTED())) x.connect("distl0", DISTL, LIQDRAW, OUT_LD);
    });

    // ---- total holdup (g+2) ----
    x.stmt([&] { x.eq("KT_Eqn3", Minus(M, Sigma(Over(comps), [&](const char* c) { return at(MC, c); }))); });

    // ---- component and energy balances (g+3) ----
    x.stmt([&] {
        // Component i brought in by the liquid streams listed in ABOVES: flow times composition,
        // stream by stream. An empty ABOVES contributes nothing.
        auto aboveIn = [&](const char* i) {
            return Sigma(Over(ABOVES), [this, i](const char* a) { return Times(at(FL_AB, a), at(X_AB, i, a)); });
        };
        // An overflow counts only for a draw that is also a connection of its multiport.
        auto overflow = [&](auto& set, auto& mp, auto& rate, const char* i) {
            // The inner lambda copies these pointers, not references to this call's parameters, so
            // it stays valid even if the sum is evaluated after overflow has returned.
            auto* m = &mp;
            auto* r = &rate;
            return Sigma(Both(set, (*mp).ConnectionSet()),
                         [m, r, i](const char* d) { return Times(at(*r, d), at(mem(Port(*m, d), &Mat::Z), i)); });
        };
        // Inflow terms (a chain) less every draw, overflow and relief, plus the reaction.
        auto outflows = [&](auto&& in, const char* i) {
            // Nine subtractions from the inflow: four draw multiports, their four overflows and
            // the relief. RATE and the electrolyte term are left to the callers, because the two
            // component forms add different terms.
            return Minus(Minus(Minus(Minus(Minus(Minus(Minus(Minus(Minus(in, SumFlowZ(LIQDRAW, i)), SumFlowZ(VAPDRAW, i)),
                                                                  SumFlowZ(LIQ1DRAW, i)),
                                                            SumFlowZ(LIQ2DRAW, i)),
                                                      overflow(LIQDRAWS, LIQDRAW, FL_OVER, i)),
                                                overflow(VAPDRAWS, VAPDRAW, FV_OVER, i)),
                                          overflow(LIQ1DRAWS, LIQ1DRAW, FL1_OVER, i)),
                                    overflow(LIQ2DRAWS, LIQ2DRAW, FL2_OVER, i)),
                         SumFlowZ(RELIEF, i));
        };
        // The balance of component i on its holdup: the electrolyte forms add KTC * M * RATEELEC(i)
        // and tie MC to MCP.
        auto balance = [&](const char* name, const char* tieName, auto& holdup, const char* i, auto&& right) {
            // The rate of change of the holdup equals the right-hand side. perHour applies
            // TIMESCALER here and to E in the energy balance, so both kinds of balance keep the
            // same time basis.
            x.eq(name, Minus(perHour(at(holdup, i)), right));
            // A null tieName means the balance is already on MC. Otherwise MC follows from MCP:
            // with MCP = 2, RATEELEC = 0.5 and TOL_MCP = 0.01, MC = 2 * 1.5 + 0.005 = 3.005. The
            // TOL_MCP term keeps MC dependent on RATEELEC even when MCP is zero.
            if (tieName)
                x.eq(tieName, Minus(at(MC, i), Plus(Times(at(MCP, i), Plus(1.0, at(RATEELEC, i))),
                                                    Times(TOL_MCP, at(RATEELEC, i)))));
        };
        auto electrolyte = [&](const char* i) { return Times(Times(KTC, M), at(RATEELEC, i)); };

        // The energy balance, the draws at the stage's enthalpies on the left of R.
        auto feedHeat = [&] {
            auto& feeds = (*FON).ConnectionSet();
            return SumPorts(FON, Both(feeds, feeds), [](auto* p) { return Times(mem(p, &Mat::F), mem(p, &Mat::H)); });
        };
        auto aboveHeat = [&] {
            return Sigma(Over(ABOVES), [this](const char* a) { return Times(at(FL_AB, a), at(HL_AB, a)); });
        };
        // Sums a rate over its draws without asking whether they are connected, unlike the
        // overflow term of the component balances, which intersects with the connection set.
        auto sumOver = [&](auto& set, auto& rate) {
            auto* r = &rate;
            return Sigma(Over(set), [r](const char* d) { return at(*r, d); });
        };
        auto sumOverTimes = [&](auto& set, auto& rate, auto& h) {
            auto* r = &rate;
            auto* hv = &h;
            return Sigma(Over(set), [r, hv](const char* d) { return Times(at(*r, d), *hv); });
        };
        // Flow out of a multiport's connections, valued at one stage enthalpy passed in and not at
        // the enthalpy held by the port.
        auto flowTimes = [&](auto& mp, auto& h) {
            auto* hv = &h;
            return SumPorts(mp, Over((*mp).ConnectionSet()),
                            [hv](auto* p) { return Times(mem(p, &Mat::F), *hv); });
        };
        // Gathers everything on one side: relief, accumulation and the vapour and liquid draws are
        // positive, and right, the net heat coming in, is subtracted. With draws of 30 and right =
        // 50, perHour(E) settles at 20.
        auto tail = [&](auto&& right) {
            return Plus(Plus(Times(SumFlow(RELIEF), HV), perHour(E)),
                        Plus(Times(SumFlow(VAPDRAW), HV), Minus(Times(SumFlow(LIQDRAW), HL), right)));
        };
        // Selects how the LIQ1DRAW and LIQ2DRAW heat is valued. With this option both leave at the
        // mixed enthalpy HL, so flows of 3 and 2 carry 5 * HL; in the other form they carry 3 *
        // HL1 + 2 * HL2.
        const bool decanterDistillate = x.read(DECONE) == 1 && Is(scopt, "Reflux-and-Distillate");
        // Takes two equation names because the two forms are separate equations in the numbering;
        // one call writes exactly one of them.
        auto energy = [&](const char* d1Name, const char* d2Name, auto&& right) {
            if (decanterDistillate) {
                x.eq(d1Name, Plus(Plus(Times(sumOver(LIQDRAWS, FL_OVER), HL), Times(sumOver(VAPDRAWS, FV_OVER), HV)),
                                  Plus(Plus(Times(Plus(SumFlow(LIQ1DRAW), SumFlow(LIQ2DRAW)), HL),
                                            Times(Plus(sumOver(LIQ1DRAWS, FL1_OVER), sumOver(LIQ2DRAWS, FL2_OVER)), HL)),
                                       tail(right))));
            } else {
                x.eq(d2Name, Plus(Plus(flowTimes(LIQ1DRAW, HL1), flowTimes(LIQ2DRAW, HL2)),
                                  Plus(Plus(Times(sumOver(LIQDRAWS, FL_OVER), HL), Times(sumOver(VAPDRAWS, FV_OVER), HV)),
                                       Plus(Plus(sumOverTimes(LIQ1DRAWS, FL1_OVER, HL1),
                                                 sumOverTimes(LIQ2DRAWS, FL2_OVER, HL2)),
                                            tail(Plus(right, aboveHeat()))))));
            }
        };
        auto duty = [&] { return Plus(Q, QENV); };

        auto* reverse = kt::ptr(REVERSEFLOW);
        // Without reverse flow the vapour terms need no sign handling, so the plain balances are
        // written and the statement ends at the return below. The rest of the statement is for
        // flows that may change direction.
        if (LogicalNot(x.read(*reverse))) {
            x.each(Over(comps), [&](const char* i) {
                // The net through-flow of component i, built afresh for each component. The
                // leaving liquid uses the outlet's own composition, the leaving vapour uses FV_OUT
                // with the stage's Y.
                auto in = [&] {
                    return Plus(Plus(Minus(Minus(Plus(Times(LIQIN.F, at(LIQIN.Z, i)), Times(VAPIN.F, at(VAPIN.Z, i))),
                                                 Times(LIQOUT.F, at(LIQOUT.Z, i))),
                                           Times(FV_OUT, at(Y, i))),
                                     SumFlowZ(FON, i)),
                                aboveIn(i));
                };
                // With "NO" the balance is on MC and needs no tie. Any other value puts it on MCP,
                // adds the electrolyte term and writes the tie to MC as a second equation for the
                // same component.
                if (Is(x.read(TRUECOMPS), "NO")) balance("KT_Eqn4", nullptr, MC, i, Plus(outflows(in(), i), at(RATE, i)));
                else
                    balance("KT_Eqn5", "KT_Eqn6", MCP, i,
                            Plus(Plus(outflows(in(), i), electrolyte(i)), at(RATE, i)));
            });
            energy("KT_Eqn7", "KT_Eqn8",
                   Plus(Minus(Minus(Plus(duty(), Plus(Times(LIQIN.F, LIQIN.H), Times(VAPIN.F, VAPIN.H))),
                                    Times(LIQOUT.F, LIQOUT.H)),
                              Times(FV_OUT, HV)),
                        feedHeat()));
            return;
        }
        // Vapour flows of either sign: out through VAPIN at VAPOUT's forward state; in through
        // VAPOUT at its forward state with streams from above, else at its reverse state.
        const bool above = KT_SetValue(8) != x.read(ABOVES);
        // Max and Min split a signed flow so that one of the two terms is zero. VAPIN.F = 5 adds 5
        // * VAPIN.Z; VAPIN.F = -5 adds -5 * VAPOUT.Z, a loss. outFlow = 4 removes 4 * Y; outFlow =
        // -4 subtracts -4 * backZ, a gain of 4 * backZ.
        auto signedIn = [&](const char* i, auto& outFlow, auto&& backZ) {
            return Minus(Minus(Plus(Plus(Minus(Times(LIQIN.F, at(LIQIN.Z, i)), Times(LIQOUT.F, at(LIQOUT.Z, i))),
                                         Times(Max(0, VAPIN.F), at(VAPIN.Z, i))),
                                    Times(Min(0, VAPIN.F), at(VAPOUT.Z, i))),
                               Times(Max(0, outFlow), at(Y, i))),
                         Times(Min(0, outFlow), backZ));
        };
        // The energy counterpart of signedIn, with the same splits so that mass and heat change
        // direction together. It already contains the duty and the feeds' heat, whereas signedIn
        // leaves the feeds to its callers.
        auto signedHeat = [&](auto& outFlow, auto& backH) {
            return Plus(Minus(Minus(Plus(Plus(Minus(Plus(duty(), Times(LIQIN.F, LIQIN.H)), Times(LIQOUT.F, LIQOUT.H)),
                                              Times(Max(0, VAPIN.F), VAPIN.H)),
                                         Times(Min(0, VAPIN.F), VAPOUT.H)),
                                    Times(Max(0, outFlow), HV)),
                              Times(Min(0, outFlow), backH)),
                        feedHeat());
        };
        // The same flow variable and back state must go into the component and energy balances:
        // FV_OUT with VAPOUT.Z and VAPOUT.H here, VAPOUT.F with VAPOUT.ZREV and VAPOUT.HREV in the
        // other arm. Mixing them would carry mass and heat by different streams.
        if (above) {
            x.each(Over(comps), [&](const char* i) {
                auto in = [&] { return Plus(Plus(signedIn(i, FV_OUT, at(VAPOUT.Z, i)), SumFlowZ(FON, i)), aboveIn(i)); };
                if (Is(x.read(TRUECOMPS), "NO")) balance("KT_Eqn9", nullptr, MC, i, Plus(outflows(in(), i), at(RATE, i)));
                else
                    balance("KT_Eqn10", "KT_Eqn11", MCP, i,
                            Plus(Plus(outflows(in(), i), electrolyte(i)), at(RATE, i)));
            });
            energy("KT_Eqn12", "KT_Eqn13", signedHeat(FV_OUT, VAPOUT.H));
        } else {
            x.each(Over(comps), [&](const char* i) {
                // aboveIn is left out because this arm is reached only when ABOVES has no streams.
                auto in = [&] { return Plus(signedIn(i, VAPOUT.F, at(VAPOUT.ZREV, i)), SumFlowZ(FON, i)); };
                if (Is(x.read(TRUECOMPS), "NO"))
                    balance("KT_Eqn14", nullptr, MC, i, Plus(outflows(in(), i), at(RATE, i)));
                else
                    balance("KT_Eqn15", "KT_Eqn16", MCP, i,
                            Plus(Plus(outflows(in(), i), electrolyte(i)), at(RATE, i)));
            });
            energy("KT_Eqn17", "KT_Eqn18", signedHeat(VAPOUT.F, VAPOUT.HREV));
        }
    });

    // ---- component holdups from the phases (g+4) ----
    x.stmt([&] {
        // Ties the holdups that the balances integrate to the phases of the stage. MV and ML come
        // from the split in g+60, and X is the composition of the whole liquid, also when there
        // are two liquids.
        x.each(Over(comps), [&](const char* i) {
            x.eq("KT_Eqn19", Minus(at(MC, i), Plus(Times(MV, at(Y, i)), Times(ML, at(X, i)))));
        });
    });

    // ---- internal energy (g+5) ----
    x.stmt([&] {
        // The two cases differ in where the enthalpy comes from: the phase holdups at HV and HL,
        // or the total of MCP at the enthalpy of the true-component flash. The flash is looked up
        // only in the second case.
        const bool apparent = Is(trueComps, "No");
        // The true-component flash exists only with "Vapor-Liquid"; without it the pass fails.
        auto* flash = apparent ? nullptr : at(PEFLASH2, 1);
        if (!apparent && !flash) return x.fail();
        auto trueHeat = [&] {
            return Times(Sigma(Over(comps), [this](const char* c) { return at(MCP, c); }), mem(flash, &KT_PROPS_EFLASH_EXT::H));
        };
        // UCF13 brings pressure times volume to the energy units of E. The equations below take
        // this off the enthalpy, since E is an internal energy: 100 of enthalpy and 4 of P * V
        // give E = 96.
        auto pv = [&] { return Times(Times(UCF13, P), V); };
        auto phaseHeat = [&] { return Plus(Times(MV, HV), Times(ML, HL)); };
        // Heat stored in the equipment at the stage temperature. Because it is part of E, the
        // energy balance must also heat or cool this mass before T can move: 96 for the fluid and
        // 10 here make E = 106.
        auto equipment = [&] { return Divide(Times(Times(EQUIPMASS, EQUIPCP), T), UCF18); };
        if (Is(x.read(EQHEATCAP), "No")) {
            if (apparent) x.eq("KT_Eqn20", Plus(E, Minus(pv(), phaseHeat())));
            else x.eq("KT_Eqn21", Plus(E, Minus(pv(), trueHeat())));
        } else {
            if (apparent) x.eq("KT_Eqn22", Minus(E, Plus(Minus(phaseHeat(), pv()), equipment())));
            else x.eq("KT_Eqn23", Minus(E, Plus(Minus(trueHeat(), pv()), equipment())));
        }
    });

    // ---- Murphree: the vapour entering the flash (g+6) ----
    x.stmt([&] {
        // YIN is needed only for the Murphree efficiency type, so other types write nothing here.
        if (!murphree) return;
        const bool apparent = Is(trueComps, "No");
        auto vapourOn = [&] { return Sigma(Over(ONS), [this](const char* c) { return at(FV_ON, c); }); };
        // The last stage takes the entering vapour from the ONS streams alone; VAPIN plays no part
        // in this branch.
        if (stageNumber == x.read(NSTAGE)) {
            // From the feeds' vapour: a copy for one feed, else the flow-weighted mean while the
            // feeds carry vapour and the plain mean when they do not.
            auto bottom = [&](auto& array, const char* copy, const char* weighted, const char* mean, const char* cond) {
                // A missing sub-model ends the statement as failed before any of its equations is
                // written. The other lookups of element 1 in these sections follow the same rule.
                auto* e = at(array, 1);
                if (!e) return x.fail();
                if (SetElementCount(x.read(ONS)) == 1) {
                    x.each(Over(comps), [&](const char* i) {
                        x.each(Over(ONS), [&](const char* c) { x.eq(copy, Minus(at(e->YIN, i), at(Y_ON, i, c))); });
                    });
                    return;
                }
                // The test depends on flows that change during a run, so it goes to the pass
                // through x.cond with both arms and is not decided here in C++.
                x.each(Over(comps), [&](const char* i) {
                    x.cond(
                        cond, Gt(vapourOn(), EPS),
                        [&] {
                            // Multiplied out instead of divided by the total flow. Flows of 3 and
                            // 1 with fractions 0.2 and 0.6 give 4 * YIN = 1.2, so YIN = 0.3. At
                            // zero total flow this form would read 0 = 0 and fix nothing, which is
                            // why the other arm exists.
                            x.eq(weighted, Minus(Times(at(e->YIN, i), vapourOn()),
                                                 Sigma(Over(ONS), [this, i](const char* c) {
                                                     return Times(at(FV_ON, c), at(Y_ON, i, c));
                                                 })));
                        },
                        [&] {
                            // The flows do not enter here, so YIN stays defined when no vapour
                            // comes in: with NONS = 2, fractions of 0.2 and 0.6 give 2 * YIN = 0.8
                            // and YIN = 0.4.
                            x.eq(mean, Minus(Times(NONS, at(e->YIN, i)),
                                             Sigma(Over(ONS), [this, i](const char* c) { return at(Y_ON, i, c); })));
                        });
                });
            };
            if (vaporLiquid) {
                if (apparent) bottom(PFLASH2, "KT_Eqn24", "KT_Eqn26", "KT_Eqn28", "KT_If27");
                else bottom(PEFLASH2, "KT_Eqn25", "KT_Eqn27", "KT_Eqn29", "KT_If27");
            } else if (twoLiquids) {
                bottom(PFLASH3, "KT_Eqn30", "KT_Eqn31", "KT_Eqn32", "KT_If32");
            } else if (freeWater) {
                bottom(PFLASH2W, "KT_Eqn33", "KT_Eqn34", "KT_Eqn35", "KT_If35");
            }
            return;
        }
        // Any other stage: from the vapour inlet without feeds, else from the mixed vapour.
        auto copy = [&](auto& array, const char* name, auto& other, auto& source) {
            auto* e = at(array, 1);
            if (!e) return x.fail();
            // Equations are written only for components known to both the flash and the source, so
            // neither array is indexed outside its own list.
            x.each(Both(e->ComponentList(), other), [&](const char* i) { x.eq(name, Minus(at(e->YIN, i), at(source, i))); });
        };
        auto& inlet = VAPIN.ComponentList();
        if (noFeeds) {
            if (vaporLiquid) {
                if (apparent) copy(PFLASH2, "KT_Eqn36", inlet, VAPIN.Z);
                else copy(PEFLASH2, "KT_Eqn37", inlet, VAPIN.Z);
            } else if (twoLiquids) {
                copy(PFLASH3, "KT_Eqn38", inlet, VAPIN.Z);
            } else if (freeWater) {
                copy(PFLASH2W, "KT_Eqn39", inlet, VAPIN.Z);
            }
        } else if (vaporLiquid) {
            // Y_HYT is the mixed vapour composition defined in the last statement of the hydraulic
            // vapour section. That statement's condition includes murphree for this reason, so the
            // two conditions have to be changed together.
            if (apparent) copy(PFLASH2, "KT_Eqn40", COMPTPSAR, Y_HYT);
            else copy(PEFLASH2, "KT_Eqn41", COMPTPSAR, Y_HYT);
        } else if (twoLiquids) {
            copy(PFLASH3, "KT_Eqn42", COMPTPSAR, Y_HYT);
        } else if (freeWater) {
            copy(PFLASH2W, "KT_Eqn43", COMPTPSAR, Y_HYT);
        }
    });

    // ---- subcooled liquid property sub-models (g+7 to g+39) ----
    {
        // The four flags exclude one another, and with "None" none of them holds. The 33 links
        // below take one number each whether or not their flag is true: 5 and 6 for the single
        // liquids, then twice 11, which is g+7 to g+39.
        const bool liqSub = !noSubcooling && vaporLiquid && Is(trueComps, "NO");
        const bool eliqSub = !noSubcooling && vaporLiquid && Is(trueComps, "YES");
        const bool lleSub = !noSubcooling && twoLiquids;
        const bool lweSub = !noSubcooling && freeWater;
        using Liq = KT_PROPS_LIQUID;
        using EF = KT_PROPS_EFLASH;
        using LLE = KT_PROPS_LLE;
        using LWE = KT_PROPS_LWE;
        // The sub-model sees the stage pressure but the subcooled temperature TL_SUB. Its enthalpy
        // and density are tied to HL_SUB and RHOLS, which the stage uses for the subcooled liquid.
        Link(x, liqSub, PLIQSUB, "KT_Eqn44", &Liq::T, TL_SUB);
        Link(x, liqSub, PLIQSUB, "KT_Eqn45", &Liq::P, P);
        LinkEach(x, liqSub, PLIQSUB, "KT_Eqn46", &Liq::Z, X, comps);
        Link(x, liqSub, PLIQSUB, "KT_Eqn47", &Liq::H, HL_SUB);
        Link(x, liqSub, PLIQSUB, "KT_Eqn48", &Liq::RHOL, RHOLS);
        Link(x, eliqSub, PELIQSUB, "KT_Eqn49", &EF::T, TL_SUB);
        Link(x, eliqSub, PELIQSUB, "KT_Eqn50", &EF::P, P);
        // The true-component model is tied to X_SUB and GEN_SUB, not to X as in the
        // apparent-component case.
        LinkEach(x, eliqSub, PELIQSUB, "KT_Eqn51", &EF::X, X_SUB, comps);
        Link(x, eliqSub, PELIQSUB, "KT_Eqn52", &EF::H, HL_SUB);
        Link(x, eliqSub, PELIQSUB, "KT_Eqn53", &EF::RHOL, RHOLS);
        LinkEach(x, eliqSub, PELIQSUB, "KT_Eqn54", &EF::GEN, GEN_SUB, comps);
        // The type tag carries the sub-model's class into the lambda, so that one body can form
        // member pointers for both classes. first selects the row of names and must be 0 or 1.
        auto twoLiquidSub = [&](bool holds, auto& array, auto type, int first) {
            using S = typename decltype(type)::type;
            static const char* const names[2][11] = {
                {"KT_Eqn55", "KT_Eqn56", "KT_Eqn57", "KT_Eqn58", "KT_Eqn59", "KT_Eqn60", "KT_Eqn61", "KT_Eqn62",
                 "KT_Eqn63", "KT_Eqn64", "KT_Eqn65"},
                {"KT_Eqn66", "KT_Eqn67", "KT_Eqn68", "KT_Eqn69", "KT_Eqn70", "KT_Eqn71", "KT_Eqn72", "KT_Eqn73",
                 "KT_Eqn74", "KT_Eqn75", "KT_Eqn76"}};
            const char* const* n = names[first];
            Link(x, holds, array, n[0], &S::T, TL_SUB);
            Link(x, holds, array, n[1], &S::P, P);
            // The two liquid compositions run over COMPSUB, while the overall composition Z below
            // runs over the full component list.
            LinkEach(x, holds, array, n[2], &S::X1, X1S, COMPSUB);
            LinkEach(x, holds, array, n[3], &S::X2, X2S, COMPSUB);
            Link(x, holds, array, n[4], &S::LF1, LF1S);
            Link(x, holds, array, n[5], &S::LF2, LF2S);
            LinkEach(x, holds, array, n[6], &S::Z, X, comps);
            Link(x, holds, array, n[7], &S::HL1, HL1S);
            Link(x, holds, array, n[8], &S::HL2, HL2S);
            Link(x, holds, array, n[9], &S::RHOL1, RHOL1S);
            Link(x, holds, array, n[10], &S::RHOL2, RHOL2S);
        };
        // The flag, the array, the type and the row of names belong together; a wrong pairing
        // would write one sub-model's equations under the names of the other.
        twoLiquidSub(lleSub, PLLESUB, std::type_identity<LLE>{}, 0);
        twoLiquidSub(lweSub, PLWESUB, std::type_identity<LWE>{}, 1);
    }

    // ---- decanter liquids (g+40 to g+57) ----
    {
        // Requires no subcooling, while the two-liquid links above require it, so the decanter and
        // the subcooled models are not linked at the same time.
        const bool decanter = x.read(DECONE) == 1 && noSubcooling;
        // Both decanter arrays go through members of KT_PROPS_LLE, so no type tag is needed.
        // Unlike the subcooled models they are evaluated at the stage's T, and their phase
        // fractions are not linked. Two calls of nine links make g+40 to g+57.
        auto decant = [&](bool holds, auto& array, int first) {
            using S = KT_PROPS_LLE;
            static const char* const names[2][9] = {
                {"KT_Eqn77", "KT_Eqn78", "KT_Eqn79", "KT_Eqn80", "KT_Eqn81", "KT_Eqn82", "KT_Eqn83", "KT_Eqn84",
                 "KT_Eqn85"},
                {"KT_Eqn86", "KT_Eqn87", "KT_Eqn88", "KT_Eqn89", "KT_Eqn90", "KT_Eqn91", "KT_Eqn92", "KT_Eqn93",
                 "KT_Eqn94"}};
            const char* const* n = names[first];
            Link(x, holds, array, n[0], &S::T, T);
            Link(x, holds, array, n[1], &S::P, P);
            LinkEach(x, holds, array, n[2], &S::X1, X1D, comps);
            LinkEach(x, holds, array, n[3], &S::X2, X2D, comps);
            LinkEach(x, holds, array, n[4], &S::Z, X, comps);
            Link(x, holds, array, n[5], &S::HL1, HL1D);
            Link(x, holds, array, n[6], &S::HL2, HL2D);
            Link(x, holds, array, n[7], &S::RHOL1, RHOL1D);
            Link(x, holds, array, n[8], &S::RHOL2, RHOL2D);
        };
        decant(decanter && twoLiquids, PLLEDEC, 0);
        decant(decanter && freeWater, PLWEDEC, 1);
    }

    // ---- vessel volume (g+58) ----
    x.stmt([&] {
        // With this specification on V neither equation is written, so V_ is not tied to the
        // vessel dimensions either.
        if (x.read(V.SPEC()) == KT_SpecType{4}) return;
        kt::call<KTProc_PVTVOL>(x, "KT_Eqn95", 197774392, 0, [&](auto& a) {
            a.ref(HT);
            a.ref(DIAM);
            a.ref(H_TYPE);
            a.ref(V_);
        });
        // EFFO relates the vessel's geometric volume to V: V_ = 8 with EFFO = 0.8 gives V = 10.
        // The same factor multiplies VL and the panel volumes in the tray hydraulics, so the
        // volumes stay on one basis.
        x.eq("KT_Eqn96", Minus(V_, Times(V, EFFO)));
    });

    // ---- liquid properties from the flash (g+59) ----
    x.stmt([&] {
        auto one = [&](auto& array, const char* n1, const char* n2, const char* n3) {
            auto* e = at(array, 1);
            if (!e) return x.fail();
            x.eq(n1, Minus(e->RHOML, RHOML));
            x.eq(n2, Minus(e->RHOL, RHOL));
            x.eq(n3, Minus(e->MWL, MWL));
        };
        // The two-liquid counterpart of one. It supplies values per liquid; the mixture values
        // RHOL, RHOML and MWL are then formed in g+60 and must not be taken from the flash as
        // well.
        auto two = [&](auto& array, int first) {
            auto* e = at(array, 1);
            if (!e) return x.fail();
            static const char* const names[2][6] = {
                {"KT_Eqn103", "KT_Eqn104", "KT_Eqn105", "KT_Eqn106", "KT_Eqn107", "KT_Eqn108"},
                {"KT_Eqn109", "KT_Eqn110", "KT_Eqn111", "KT_Eqn112", "KT_Eqn113", "KT_Eqn114"}};
            const char* const* n = names[first];
            x.eq(n[0], Minus(e->RHOML1, RHOML1));
            x.eq(n[1], Minus(e->RHOML2, RHOML2));
            x.eq(n[2], Minus(e->RHOL1, RHOL1));
            x.eq(n[3], Minus(e->RHOL2, RHOL2));
            x.eq(n[4], Minus(e->MWL1, MWL1));
            x.eq(n[5], Minus(e->MWL2, MWL2));
        };
        if (vaporLiquid) {
            // The true-component flash is used for any value other than "NO", matching the choice
            // made in the component balances.
            if (Is(trueComps, "NO")) one(PFLASH2, "KT_Eqn97", "KT_Eqn98", "KT_Eqn99");
            else one(PEFLASH2, "KT_Eqn100", "KT_Eqn101", "KT_Eqn102");
        } else if (twoLiquids) {
            two(PFLASH3, 0);
        } else if (freeWater) {
            two(PFLASH2W, 1);
        }
    });

    // ---- holdups, volumes and the liquid split (g+60) ----
    x.stmt([&] {
        // The outlet liquid is the stage's liquid. Only components in both lists are tied, so an
        // outlet with a shorter list is not indexed outside it.
        auto outlet = [&](const char* zName, const char* hName) {
            x.each(Both(LIQOUT.ComponentList(), comps), [&](const char* i) { x.eq(zName, Minus(at(LIQOUT.Z, i), at(X, i))); });
            x.eq(hName, Minus(LIQOUT.H, HL));
        };
        // Mole-weighted mean of the two liquids. With LF1 = 0.3 and LF2 = 0.1, BETA = 1 - 0.1 /
        // 0.4 = 0.75, so the first liquid counts three times as much as the second.
        auto mix = [&](auto&& first, auto&& second) { return Plus(Times(BETA, first), Times(Minus(1, BETA), second)); };
        // One liquid: with M = 10 and LF = 0.6, ML = 6 and MV = 4; at RHOL = 20 and RHOV = 0.5 the
        // volumes are 0.3 and 8, and V must equal 8.3. The last equation is what links the
        // pressure-dependent densities to the fixed space of the stage.
        if (vaporLiquid) {
            outlet("KT_Eqn115", "KT_Eqn116");
            x.eq("KT_Eqn117", Minus(M, Plus(ML, MV)));
            x.eq("KT_Eqn118", Minus(ML, Times(LF, M)));
            x.eq("KT_Eqn119", Minus(ML, Times(VL, RHOL)));
            x.eq("KT_Eqn120", Minus(MV, Times(VV, RHOV)));
            x.eq("KT_Eqn121", Minus(V, Plus(VL, VV)));
        } else if (twoLiquids || freeWater) {
            // BETA: the first liquid's share; 1e-10 keeps it 1 with no liquid at all.
            x.eq("KT_Eqn122", Plus(BETA, Plus(-1.0, Divide(LF2, Plus(1e-10, Plus(LF1, LF2))))));
            x.each(Both(comps, COMP3PHASE),
                   [&](const char* i) { x.eq("KT_Eqn123", Minus(at(X, i), mix(at(X1, i), at(X2, i)))); });
            x.eq("KT_Eqn124", Minus(HL, mix(HL1, HL2)));
            outlet("KT_Eqn125", "KT_Eqn126");
            if (!noSubcooling) {
                x.eq("KT_Eqn127", Minus(HL_SUB, mix(HL1S, HL2S)));
                // Volumes add, not densities, so the subcooled mixture density comes from the
                // reciprocal densities weighted by the subcooled model's own phase fractions.
                x.eq("KT_Eqn128", Minus(1.0, Times(RHOLS, Plus(Divide(LF1S, RHOL1S), Divide(LF2S, RHOL2S)))));
            }
            x.eq("KT_Eqn129", Minus(M, Plus(Plus(ML1, ML2), MV)));
            x.eq("KT_Eqn130", Minus(ML, Plus(ML1, ML2)));
            x.eq("KT_Eqn131", Minus(ML, Times(LF, M)));
            x.eq("KT_Eqn132", Minus(ML1, Times(LF1, M)));
            x.eq("KT_Eqn133", Minus(ML2, Times(LF2, M)));
            x.eq("KT_Eqn134", Minus(MWL, mix(MWL1, MWL2)));
            x.eq("KT_Eqn135", Minus(ML1, Times(VL1, RHOL1)));
            x.eq("KT_Eqn136", Minus(ML2, Times(VL2, RHOL2)));
            // The same volume rule with BETA as the weight. BETA = 0.75, RHOL1 = 20 and RHOL2 = 10
            // give 0.0375 + 0.025 = 0.0625 and RHOL = 16, where a plain weighted mean of the
            // densities would give 17.5.
            x.eq("KT_Eqn137", Minus(1.0, Times(RHOL, Plus(Divide(BETA, RHOL1), Divide(Minus(1, BETA), RHOL2)))));
            x.eq("KT_Eqn138", Minus(RHOML, Times(RHOL, MWL)));
            x.eq("KT_Eqn139", Minus(MV, Times(VV, RHOV)));
            x.eq("KT_Eqn140", Minus(VL, Plus(VL1, VL2)));
            // The volume balance is written from the phase fractions here, not as VL + VV as in
            // the one-liquid case. VL and VV still get their values from the equations above.
            x.eq("KT_Eqn141",
                 Minus(V, Times(M, Plus(Plus(Divide(LF1, RHOL1), Divide(LF2, RHOL2)), Divide(VF, RHOV)))));
        }
    });

    // ---- mass fractions (g+61) ----
    x.stmt([&] {
        // Mass fractions are optional. The outlet mass flows of the next two statements do not
        // depend on them, since they use MWL and MWV directly.
        if (!Is(x.read(EVALUATEMASSFRACTIONS), "Yes")) return;
        // Fills MWC for the component list, which the conversions below read, so the call and the
        // conversions share one condition.
        kt::call<KTProc_PMOLWEIGHTS>(x, "KT_Eqn142", 197795808, 0, [&](auto& a) {
            a.vector(Over(comps), [&](const char* i) { return at(MWC, i); });
        });
        auto massFractions = [&](const char* name, auto&& range, auto& w, auto& z, auto& mw) {
            x.each(range, [&](const char* i) {
                // Mole fraction to mass fraction: 0.5 at a component weight of 18 in a mixture of
                // mean weight 25 gives 0.5 * 18 / 25 = 0.36. The mean weight passed in must belong
                // to the same phase as the composition.
                x.eq(name, Minus(at(w, i), Divide(Times(at(z, i), at(MWC, i)), mw)));
            });
        };
        if (vaporLiquid) {
            massFractions("KT_Eqn143", Over(comps), XM, X, MWL);
        } else if (twoLiquids || freeWater) {
            massFractions("KT_Eqn144", Both(COMP3PHASE, comps), XM1, X1, MWL1);
            massFractions("KT_Eqn145", Both(COMP3PHASE, comps), XM2, X2, MWL2);
        }
        massFractions("KT_Eqn146", Over(comps), YM, Y, MWV);
    });

    // ---- outlet mass flows (g+62, g+63) ----
    x.stmt([&] { x.eq("KT_Eqn147", Minus(FML_OUT, Times(LIQOUT.F, MWL))); });
    x.stmt([&] { x.eq("KT_Eqn148", Minus(FMV_OUT, Times(VAPOUT.F, MWV))); });

    // ---- liquid head (g+64) ----
    x.stmt([&] {
        // The head of liquid over the outlet: density times UEC1 times the height VESHEAD + LEVEL,
        // converted by UCF8. The other case sets PHEAD to zero explicitly, so that the variable
        // has an equation in either case.
        if (endStage && Is(x.read(LIQUIDHEAD), "Yes"))
            x.eq("KT_Eqn149", Minus(PHEAD, Times(Times(RHOML, UEC1), Times(Plus(VESHEAD, LEVEL), UCF8))));
        else x.eq("KT_Eqn150", Identity(PHEAD));
    });

    // ---- vapour-side pressure (g+65) ----
    x.stmt([&] {
        // For these two pass settings P_DIFF is simply the inlet pressure less the stage pressure.
        // The others add a correction, F_FAC, so P_DIFF = VAPIN.P - P + F_FAC.
        if (passes == 0 || passes == 7) {
            x.eq("KT_Eqn151", Minus(Minus(VAPIN.P, P), P_DIFF));
            return;
        }
        x.eq("KT_Eqn152", Plus(Minus(VAPIN.P, P), Minus(F_FAC, P_DIFF)));
        // The procedure ties F_FAC to the vapour flow and ZFACTOR; the equation after it holds
        // ZFACTOR at 1.
        kt::call<KTProc_PPHASEFAC>(x, "KT_Eqn153", 197802248, 0, [&](auto& a) {
            a.ref(VAPIN.F);
            a.ref(F_FAC);
            a.ref(ZFACTOR);
        });
        x.eq("KT_Eqn154", Plus(-1.0, ZFACTOR));
    });

    // ---- outlet conditions (g+66 to g+71) ----
    x.stmt([&] {
        // An end stage delivers its liquid at the stage pressure raised by the head from g+64. An
        // inner stage passes on P alone.
        if (endStage) x.eq("KT_Eqn155", Minus(LIQOUT.P, Plus(P, PHEAD)));
        else x.eq("KT_Eqn156", Minus(LIQOUT.P, P));
    });
    x.stmt([&] { x.eq("KT_Eqn157", Minus(VAPOUT.P, P)); });
    x.stmt([&] { x.eq("KT_Eqn158", Minus(LIQOUT.T, T)); });
    x.stmt([&] { x.eq("KT_Eqn159", Minus(1.0, Times(LIQOUT.V, RHOL))); });
    x.stmt([&] { x.eq("KT_Eqn160", Plus(-1.0, LIQOUT.AV)); });
    x.stmt([&] { x.eq("KT_Eqn161", Plus(-1.0, VAPOUT.AV)); });

    // ---- flooding sub-model inputs (g+72 to g+100) ----
    {
        // The two flags cannot hold together. For pass counts 1 to 6 neither does, and FLOOD_FAC
        // then gets its equation in the tray hydraulics below, not from a flooding sub-model. The
        // 14 tray and 15 packing links make the 29 numbers g+72 to g+100.
        const bool tray = passes == 0 && floodCalc && stageType == 0;
        const bool packing = passes == 7 && floodCalc && stageType == 0;
        using TF = KT_TRAY_FLOOD;
        using PF = KT_PACK_FLOOD;
        Link(x, tray, TRAY_FLOOD, "KT_Eqn162", &TF::HT, HT);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn163", &TF::FL, FL_HYT);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn164", &TF::FV_IN, FV_HYT);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn165", &TF::RHOL, RHOL);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn166", &TF::RHOV_IN, RHOVHYT);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn167", &TF::MWL, MWL);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn168", &TF::MWV_IN, MWVHYT);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn169", &TF::SURFL, SURFL);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn170", &TF::HOLE_AREA, HOLE_AREA);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn171", &TF::HOLE_DIA, HOLE_DIA);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn172", &TF::ACTIVE_AREA, STAGEAREA);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn173", &TF::FLOOD_FAC, FLOOD_FAC);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn174", &TF::SYS_FOAM_FAC, SYS_FOAM_FAC);
        Link(x, tray, TRAY_FLOOD, "KT_Eqn175", &TF::L_WEIR, L_WEIR);
        Link(x, packing, PACK_FLOOD, "KT_Eqn176", &PF::T, T);
        Link(x, packing, PACK_FLOOD, "KT_Eqn177", &PF::P, P);
        Link(x, packing, PACK_FLOOD, "KT_Eqn178", &PF::FL, FL_HYT);
        Link(x, packing, PACK_FLOOD, "KT_Eqn179", &PF::FV_IN, FV_HYT);
        Link(x, packing, PACK_FLOOD, "KT_Eqn180", &PF::RHOL, RHOL);
        Link(x, packing, PACK_FLOOD, "KT_Eqn181", &PF::RHOV_IN, RHOVHYT);
        Link(x, packing, PACK_FLOOD, "KT_Eqn182", &PF::MWL, MWL);
        Link(x, packing, PACK_FLOOD, "KT_Eqn183", &PF::MWV_IN, MWVHYT);
        // VISCL is needed by the packing model but not by the tray model, which is why g+103
        // calculates it for pass setting 7 with flooding on.
        Link(x, packing, PACK_FLOOD, "KT_Eqn184", &PF::VISCL, VISCL);
        Link(x, packing, PACK_FLOOD, "KT_Eqn185", &PF::PACK_FAC, PACK_FAC);
        Link(x, packing, PACK_FLOOD, "KT_Eqn186", &PF::ACTIVE_AREA, STAGEAREA);
        Link(x, packing, PACK_FLOOD, "KT_Eqn187", &PF::HT, HT);
        Link(x, packing, PACK_FLOOD, "KT_Eqn188", &PF::C0, C0);
        Link(x, packing, PACK_FLOOD, "KT_Eqn189", &PF::FLOOD_FAC, FLOOD_FAC);
        Link(x, packing, PACK_FLOOD, "KT_Eqn190", &PF::SYS_FOAM_FAC, SYS_FOAM_FAC);
    }

    // ---- tray hydraulics (g+101) ----
    x.stmt([&] {
        // Relates a level to a volume through the vessel's shape and orientation, where the
        // cross-section is not constant. The two calls below use different keys and names, one
        // pair for each procedure call.
        auto vesselLevel = [&](const char* name, int key, auto& level, auto& volume) {
            kt::call<KTProc_PLEVVES>(x, name, key, 0, [&](auto& a) {
                a.ref(level);
                a.ref(HT);
                a.ref(DIAM);
                a.ref(ORIENTATION);
                a.ref(H_TYPE);
                a.ref(volume);
            });
        };
        // Stage types other than 0 and 2 let no liquid out through LIQOUT. Their liquid can leave
        // through draws, and the level follows from the vessel geometry instead of a flat tray
        // area.
        if (stageType != 0 && stageType != 2) {
            x.eq("KT_Eqn241", Identity(LIQOUT.F));
            vesselLevel("KT_Eqn242", 197845896, LEVEL, VL);
            if (twoLiquids || freeWater) vesselLevel("KT_Eqn243", 197846880, LEVELL2, VL2);
            return;
        }
        x.eq("KT_Eqn191", Minus(VL, Times(LEVEL, STAGEAREA)));
        if (twoLiquids || freeWater) x.eq("KT_Eqn192", Minus(VL2, Times(LEVELL2, STAGEAREA)));
        // FL_WEEP is added only where the draining statement (g+102) defines it: stage type 0 with
        // fewer than 5 passes. If one condition changes, the other must change with it.
        if (stageType == 0 && passes < 5) x.eq("KT_Eqn193", Minus(LIQOUT.F, Plus(Times(QL_OUT, RHOL), FL_WEEP)));
        else x.eq("KT_Eqn194", Minus(LIQOUT.F, Times(QL_OUT, RHOL)));
        // Flow over a weir: Q = UEC7 * Lw * crest^1.5, the crest clipped at 0 below the weir.
        auto weir = [&](auto&& length, auto&& level, auto&& height) {
            // Max keeps the base of the power from going negative, where an exponent of 1.5 has no
            // real value. A level 0.01 above the weir, with UCF2 = 1, gives 0.01^1.5 = 0.001, so Q
            // = UEC7 * length * 0.001; at or below the weir Q is zero.
            return Times(Times(UEC7, length), Power(Max(Times(Minus(level, height), UCF2), 0), 1.5));
        };
        // Backup as a fraction of the spacing HT, capped at 1, so a backup larger than the spacing
        // still reports 1.
        auto backupFraction = [&](auto&& backup) { return Min(1.0, Divide(backup, HT)); };
        if (passes == 0) {
            x.eq("KT_Eqn195", Minus(QL_OUT, weir(L_WEIR, LEVEL_TRAY, HT_WEIR)));
            // Together with VL = LEVEL * STAGEAREA this makes LEVEL_TRAY = LEVEL * EFFO: a LEVEL
            // of 0.05 at EFFO = 0.8 stands at 0.04. The weir equation uses LEVEL_TRAY, not LEVEL.
            x.eq("KT_Eqn196", Minus(Times(VL, EFFO), Times(STAGEAREA, LEVEL_TRAY)));
            if (floodCalc) {
                // The downcomer loss grows with the square of the velocity under it, so twice the
                // liquid flow gives four times the loss.
                x.eq("KT_Eqn197", Minus(HT_DOWNCOMER, Times(UEC6, Sqr(Divide(QL_OUT, DCE_AREA)))));
                // Backup is the sum of three heights: the vapour pressure drop expressed as
                // liquid, the liquid on the tray and the downcomer loss. A negative pressure drop
                // counts as zero and so does not lower the backup.
                x.eq("KT_Eqn198", Minus(HT_BACKUP, Plus(Plus(Divide(Max(0.0, P_DIFF), Times(Times(RHOML, UEC1), UCF8)),
                                                             LEVEL_TRAY),
                                                        HT_DOWNCOMER)));
                x.eq("KT_Eqn199", Minus(HT_BACKUP_FRAC, backupFraction(HT_BACKUP)));
            }
            return;
        }
        if (passes == 7) {
            // For this pass setting there is no weir: the liquid volume is proportional to the
            // liquid flow through K_PACK, which fixes LIQOUT.F from the holdup.
            x.eq("KT_Eqn200", Minus(Times(Times(RHOL, VL), STAGEAREA), Times(Times(K_PACK, LIQOUT.F), V)));
            return;
        }
        if (passes >= 5) {
            // For 5 passes and above, apart from 7, the liquid volume and the flooding factor are
            // taken over from VL_HYD and FLOOD_FACA, and none of the panel equations below
            // applies.
            x.eq("KT_Eqn239", Minus(VL, VL_HYD));
            x.eq("KT_Eqn240", Minus(FLOOD_FAC, FLOOD_FACA));
            return;
        }
        // Panels: a negative count gives an empty HYPASS and so empty loops and sums.
        x.each(Over(HYPASS), [&](IntElem p) {
            // A panel's liquid is what lies on its share of the tray area plus what stands in its
            // downcomer, so a rising backup takes up holdup that would otherwise raise the level.
            x.eq("KT_Eqn201", Minus(Times(at(VLP, p.value), EFFO),
                                    Plus(Times(Times(at(A_ACTFRACM, p.value), STAGEAREA), at(LEVELPM, p.value)),
                                         Times(at(DCE_AREAM, p.value), at(HT_BACKUPM, p.value)))));
        });
        x.eq("KT_Eqn202", Minus(VL, Sigma(Over(HYPASS), [this](IntElem p) { return at(VLP, p.value); })));
        x.each(Over(HYPASS), [&](IntElem p) {
            x.eq("KT_Eqn203", Minus(at(QL_OUTM, p.value),
                                    weir(at(L_WEIRM, p.value), at(LEVELPM, p.value), at(HT_WEIRM, p.value))));
        });
        x.eq("KT_Eqn204", Minus(QL_OUT, Sigma(Over(HYPASS), [this](IntElem p) { return at(QL_OUTM, p.value); })));
        // Neighbouring panels keep the ratio of their levels to their levels at time 0.
        x.each(kt::OverValue(KT_IntSetValue(2, passes)), [&](IntElem p) {
            // Runs from 2 to passes, giving one equation fewer than there are panels, and none for
            // a single pass. Starting levels of 40 and 50 mean that a first panel at 44 puts the
            // second at 55. The cross-multiplied form avoids dividing by a level.
            x.eq("KT_Eqn205", Minus(Times(at(LEVELPM, p.value), at(LEVELPM0, p.value - 1)),
                                    Times(at(LEVELPM, p.value - 1), at(LEVELPM0, p.value))));
        });
        x.each(Over(HYPASS), [&](IntElem p) {
            // The flow in a panel's downcomer is taken as its active-area share of the total
            // QL_OUT, not as the panel's own weir flow QL_OUTM.
            x.eq("KT_Eqn206", Minus(at(HT_DOWNCOMERM, p.value),
                                    Times(UEC6, Sqr(Divide(Times(at(A_ACTFRACM, p.value), QL_OUT), at(DCE_AREAM, p.value))))));
        });
        // Each panel's backup over the spacing, its own downcomer's.
        auto fractions = [&](const char* name) {
            x.each(Over(HYPASS), [&](IntElem p) {
                x.eq(name, Minus(at(HT_BACKUP_FRACM, p.value), backupFraction(at(HT_BACKUPM, p.value))));
            });
        };
        // These two tie entry p of a panel array to the separate lettered variable of that panel.
        // The arrays are as long as HYPASS, so each branch below may only use the panels its pass
        // count provides.
        auto backup = [&](const char* name, int p, auto& from) { x.eq(name, Minus(at(HT_BACKUPM, p), from)); };
        auto flood = [&](const char* name, int p, auto& from) { x.eq(name, Minus(at(FLOOD_FACM, p), from)); };
        auto fac = [&](int p) { return at(FLOOD_FACM, p); };
        auto frac = [&](int p) { return at(HT_BACKUP_FRACM, p); };
        // The branches repeat one pattern for 1 to 4 panels. The stage's FLOOD_FAC and
        // HT_BACKUP_FRAC are those of the worst panel: factors of 0.6, 0.8 and 0.7 report 0.8.
        if (passes == 1) {
            backup("KT_Eqn207", 1, HT_BACKUPA);
            flood("KT_Eqn208", 1, FLOOD_FACA);
            x.eq("KT_Eqn209", Minus(FLOOD_FAC, fac(1)));
            fractions("KT_Eqn210");
            x.eq("KT_Eqn211", Minus(HT_BACKUP_FRAC, frac(1)));
        } else if (passes == 2) {
            backup("KT_Eqn212", 1, HT_BACKUPA);
            backup("KT_Eqn213", 2, HT_BACKUPB);
            flood("KT_Eqn214", 1, FLOOD_FACA);
            flood("KT_Eqn215", 2, FLOOD_FACB);
            x.eq("KT_Eqn216", Minus(FLOOD_FAC, Max(fac(1), fac(2))));
            fractions("KT_Eqn217");
            x.eq("KT_Eqn218", Minus(HT_BACKUP_FRAC, Max(frac(1), frac(2))));
        } else if (passes == 3) {
            backup("KT_Eqn219", 1, HT_BACKUPA);
            backup("KT_Eqn220", 2, HT_BACKUPB);
            backup("KT_Eqn221", 3, HT_BACKUPC);
            flood("KT_Eqn222", 1, FLOOD_FACA);
            flood("KT_Eqn223", 2, FLOOD_FACB);
            flood("KT_Eqn224", 3, FLOOD_FACC);
            x.eq("KT_Eqn225", Minus(FLOOD_FAC, Max(Max(fac(1), fac(2)), fac(3))));
            fractions("KT_Eqn226");
            x.eq("KT_Eqn227", Minus(HT_BACKUP_FRAC, Max(Max(frac(1), frac(2)), frac(3))));
        } else if (passes == 4) {
            backup("KT_Eqn228", 1, HT_BACKUPA);
            backup("KT_Eqn229", 2, HT_BACKUPB);
            backup("KT_Eqn230", 3, HT_BACKUPC);
            backup("KT_Eqn231", 4, HT_BACKUPD);
            fractions("KT_Eqn232");
            flood("KT_Eqn233", 1, FLOOD_FACA);
            flood("KT_Eqn234", 2, FLOOD_FACB);
            flood("KT_Eqn235", 3, FLOOD_FACC);
            flood("KT_Eqn236", 4, FLOOD_FACD);
            x.eq("KT_Eqn237", Minus(FLOOD_FAC, Max(Max(Max(fac(1), fac(2)), fac(3)), fac(4))));
            x.eq("KT_Eqn238", Minus(HT_BACKUP_FRAC, Max(Max(Max(frac(1), frac(2)), frac(3)), frac(4))));
        }
    });

    // ---- draining (g+102) ----
    x.stmt([&] {
        // The same condition under which LIQOUT.F includes FL_WEEP in the tray hydraulics.
        // Elsewhere draining has no equations.
        if (stageType != 0 || passes >= 5) return;
        // Defines RATIO_FV_INX as the vapour inflow over the weep-point flow, multiplied out. EPS
        // keeps its coefficient from vanishing when FV_IN_NORM is zero.
        x.eq("KT_Eqn244", Minus(Times(Times(RATIO_FV_INX, Plus(FV_IN_NORM, EPS)), COF_WEEP_PT), VAPIN.F));
        // Draining falls linearly with the vapour ratio: in full at RATIO_FV_IN = 0, a quarter of
        // that at 0.75 and none at 1. It also scales with the liquid depth, LEVEL * EFFO, so an
        // empty tray does not drain.
        x.eq("KT_Eqn245",
             Minus(FL_WEEP, Times(Times(COF_WEEP_RATE, RHOML), Times(Times(LEVEL, EFFO), Minus(1.0, RATIO_FV_IN)))));
        kt::stage::WeepRatio(x, *this, "KT_Eqn246", 197849264);
    });

    // ---- vapour-side hydraulics (g+103) ----
    x.stmt([&] {
        // The vapour counterpart of the liquid rule in g+101: types 0 and 1 take vapour through
        // VAPIN, types 0 and 2 release liquid through LIQOUT.
        if (stageType != 0 && stageType != 1) {
            x.eq("KT_Eqn266", Identity(VAPIN.F));
            return;
        }
        if (passes == 0 || passes == 7) {
            kt::stage::VapourDrop(x, *this, "KT_Eqn247", "KT_Eqn248", 197851168);
            if (x.read(LATESTVERSION) <= 11.0) {
                // Pressure drop proportional to the flow squared. The EPS inside the product adds
                // a small linear term, so the slope at zero flow is EPS * C0 and not zero, which
                // keeps the equation solvable for the flow there.
                x.eq("KT_Eqn249", Minus(Times(P_DIFFVP, RHOVIN), Times(Times(FV_INP, Plus(FV_INP, EPS)), C0)));
            } else if (SetContainsString("Backflow", x.read(VAPDRAWS)) || LogicalNot(x.read(REVERSEFLOW))) {
                // The same law on VAPIN.F itself, used when reverse flow is off or a draw named
                // "Backflow" exists. The two-way form remains for reverse flow without such a
                // draw.
                x.eq("KT_Eqn250", Minus(Times(P_DIFFVP, RHOVIN), Times(Times(VAPIN.F, Plus(VAPIN.F, EPS)), C0)));
            } else {
                kt::stage::TwoWayVapourInflow(x, *this, VAPIN, "KT_Eqn251", "KT_Eqn252");
            }
            if (passes == 7 && floodCalc) kt::stage::LiquidViscosity(x, *this, "KT_Eqn253", 197856376);
        } else {
            kt::call<KTProc_PHYDRA>(x, "KT_Eqn254", 197859008, 0, [&](auto& a) {
                a.ref(BLOCKID);
                a.ref(STAGENUMBER);
                kt::stage::TrayRatingOperands(a, *this);
            });
            kt::stage::LiquidViscosity(x, *this, "KT_Eqn255", 197859664);
            // Vapour viscosity at the inlet's own temperature, pressure and composition when
            // nothing is mixed in. With feeds the viscosity has to be that of the mixed vapour
            // instead.
            if (noFeeds) {
                kt::call<KTProc_PVISC_VAP>(x, "KT_Eqn256", 197860512, 1, [&](auto& a) {
                    a.ref(VAPIN.T);
                    a.ref(VAPIN.P);
                    a.vector(Over(VAPIN.ComponentList()), [&](const char* i) { return at(VAPIN.Z, i); });
                    a.ref(VISCVHYT);
                });
            } else {
                kt::stage::HydraulicVapourViscosity(x, *this, "KT_Eqn257", 197861296);
            }
        }
        // The remaining quantities serve the tray rating and the flooding models, so they are
        // skipped when neither is in use.
        if (!((passes > 0 && passes < 7) || (floodCalc && stageType == 0))) return;
        kt::stage::SurfaceTension(x, *this, "KT_Eqn258", 197862232);
        // Type 1 uses the draws because LIQOUT.F is held at zero there. Below 5 passes the drained
        // part is taken off, as it is included in LIQOUT.F but does not cross the tray: 10 out, 2
        // drawn and 3 drained give 9. The floor of 1e-07 keeps the flow positive.
        if (stageType == 1) x.eq("KT_Eqn259", Minus(FL_HYT, SumFlow(LIQDRAW)));
        else if (endStage) x.eq("KT_Eqn260", Minus(FL_HYT, LIQOUT.F));
        else if (passes < 5)
            x.eq("KT_Eqn261", Minus(FL_HYT, Max(Minus(Plus(LIQOUT.F, SumFlow(LIQDRAW)), FL_WEEP), 1e-07)));
        else x.eq("KT_Eqn262", Minus(FL_HYT, Plus(LIQOUT.F, SumFlow(LIQDRAW))));
        // Without feeds the hydraulic vapour is the inlet vapour. With feeds the next section
        // supplies these values, and since the tests are opposite, FV_HYT does not get two
        // equations.
        if (noFeeds) {
            x.eq("KT_Eqn263", Minus(RHOVHYT, RHOVIN));
            x.eq("KT_Eqn264", Minus(MWVHYT, MWVIN));
            x.eq("KT_Eqn265", Minus(FV_HYT, VAPIN.F));
        }
    });

    // ---- the vapour entering the hydraulics (g+104 to g+110) ----
    {
        const bool typed = stageType == 0 || stageType == 1;
        const bool hydraulicPasses = passes > 0 && passes < 7;
        // vapourModel governs the six links of the mixed-vapour property model, g+104 to g+109.
        // The statement after them is g+110.
        const bool vapourModel = (hydraulicPasses || (floodCalc && stageType == 0)) && typed && !noFeeds;
        kt::stage::HydraulicVapourLinks(x, *this, vapourModel,
                                        {"KT_Eqn267", "KT_Eqn268", "KT_Eqn269", "KT_Eqn270", "KT_Eqn271", "KT_Eqn272"});

        // The inlet vapour mixed with the feeds' vapour and the pumped-back feed connections.
        x.stmt([&] {
            // Wider than vapourModel by murphree: the efficiency equations need Y_HYT even when no
            // tray rating or flooding calculation asks for the mixed vapour.
            if (!((hydraulicPasses || murphree || (floodCalc && stageType == 0)) && typed && !noFeeds)) return;
            auto& feeds = (*FON).ConnectionSet();
            // (The name is copied: the loop's element lives no longer than the loop.)
            std::string stale;
            // Checked before any equation is written, because the sums below look up a port of FON
            // for each name in PUMPAB. The first name that is no connection is kept for the
            // message, and later ones are passed over.
            x.each(Over(PUMPAB), [&](const char* p) {
                if (stale.empty() && !SetContainsString(p, x.read(feeds))) stale = p;
            });
            if (!stale.empty()) return x.fail(&PUMPAB, stale + " in PUMPAB is no connection of FON");
            auto pumped = [&](auto body) { return SumPorts(FON, Over(PUMPAB), body); };
            // Total vapour into the hydraulics: the inlet, the feeds' vapour and the pumped-back
            // connections. The mixing equations below must sum over the same three groups, or
            // their weights would no longer add up.
            x.eq("KT_Eqn273", Minus(FV_HYT, Plus(Plus(VAPIN.F, Sigma(Over(ONS), [this](const char* o) { return at(FV_ON, o); })),
                                                 pumped([](auto* p) { return mem(p, &Mat::F); }))));
            x.each(Over(comps), [&](const char* c) {
                // EPS stands on the left and on the inlet's term, so the weights still add up and,
                // with no flow at all, Y_HYT becomes VAPIN.Z instead of being undefined. Inlet 3
                // at 0.2 and a feed of 1 at 0.6 give about 1.2 / 4 = 0.3.
                x.eq("KT_Eqn274",
                     Minus(Times(Plus(FV_HYT, EPS), at(Y_HYT, c)),
                           Plus(Plus(Times(Plus(VAPIN.F, EPS), at(VAPIN.Z, c)),
                                     Sigma(Over(ONS), [this, c](const char* o) { return Times(at(FV_ON, o), at(Y_ON, c, o)); })),
                                pumped([c](auto* p) { return Times(mem(p, &Mat::F), at(mem(p, &Mat::Z), c)); }))));
            });
            // The same mixing rule for enthalpy, with the same EPS terms; without flow HV_HYT
            // falls back to VAPIN.H.
            x.eq("KT_Eqn275",
                 Minus(Times(Plus(FV_HYT, EPS), HV_HYT),
                       Plus(Plus(Times(Plus(VAPIN.F, EPS), VAPIN.H),
                                 Sigma(Over(ONS), [this](const char* o) { return Times(at(FV_ON, o), at(HV_ON, o)); })),
                            pumped([](auto* p) { return Times(mem(p, &Mat::F), mem(p, &Mat::H)); }))));
            x.eq("KT_Eqn276", Minus(PV_HYT, P));
        });
    }

    // Called last, so that whatever it adds is numbered after g+110.
    LaterStatements(x);
}

// The template's body is in this source file, so other sources can link only to the passes
// instantiated here. A further pass type needs its own line.
template void KT_STAGE::EquationSection(kt::CountPass<KT_STAGE>&);
template void KT_STAGE::EquationSection(kt::SymbolicPass<KT_STAGE>&);
