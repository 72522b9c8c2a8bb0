// The cooler's equations, stated once for the counting and the symbolic pass, after the inlet
// mixer's.
#include "gastraincooler.h"
#include "kt_base.h"
#include "kt_procedures.h"
#include "heat_duty.h"
#include "two_liquids.h"

using namespace kt::op;

// Writes the cooler's equations through a pass object x, so one body serves both instantiations at
// the end. Control goes from the option reads to the bindings that tie the active property
// sub-model to the cooler's variables, then to the balances for one or two outlets, the pressure
// drop, the mixing of two liquids, the heat ports and the specific volumes. Branches test model
// options and connections, not which pass is running, so both passes meet the same statements in
// the same order.
template <class Pass>
void KT_GASTRAINCOOLER::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::Is;
    using kt::Over;
    auto& comps = ComponentList();
    const char* v = x.read(VALIDPHASES);
    const char* truecomps = x.read(TRUECOMPS);
    const char* presopt = x.read(PRESOPT);
    const bool vaporOnly = Is(v, "Vapor-Only");
    const bool twoPhase = Is(v, "Vapor-Liquid");
    const bool threePhase = Is(v, "Vapor-Liquid-Liquid");
    const bool trueYes = Is(truecomps, "Yes");
    const bool calculated = Is(presopt, "Calculated");
    // A connected OUT_LK port is what makes a knock-out cooler; there is no option for it. It
    // decides between one mixed outlet and separate vapour and liquid outlets, in the balances and
    // again in the volume equations.
    const bool knockOut = !LogicalNot(x.read(OUT_LK.ISCONNECTED()));
    auto& feeds = (*IN_F);
    auto& heat = (*IN_HS);

    // One statement per binding row of a property sub-model: element 1 while its option test
    // holds; a component row over the element's list met with `also`.
    auto bind = [&](auto& array, bool holds, const char* name, auto member, auto& operand) {
        // The flag is tested inside the statement, so an inactive sub-model still makes its
        // statement, only without an equation, and the statement sequence does not shift with the
        // options. When the flag holds but element 1 is missing, the pass is told through x.fail()
        // instead of a null pointer being followed.
        x.stmt([&] {
            if (!holds) return;
            auto* e = at(array, 1);
            if (!e) return x.fail();
            x.eq(name, Equals(member(*e), operand));
        });
    };
    auto bindC = [&](auto& array, bool holds, const char* name, auto& also, auto member, auto operand) {
        x.stmt([&] {
            if (!holds) return;
            auto* e = at(array, 1);
            if (!e) return x.fail();
            x.each(Both(e->ComponentList(), also), [&](const char* c) { x.eq(name, Equals(at(member(*e), c), operand(c))); });
        });
    };
    auto zin = [&](const char* c) { return at(ZIN, c); };
// Member names cannot be passed as function arguments, so these macros wrap them: KT_M(T) is a
// lambda returning a reference to the element's T, and KT_C(X) one that looks up X for a
// component.
#define KT_M(NAME) [](auto& e) -> auto& { return e.NAME; }
#define KT_C(ARRAY) [&](const char* c) { return at(ARRAY, c); }

    const bool pvap = vaporOnly && Is(x.read(EFLASH), "No");
    bind(PVAP, pvap, "KT_Eqn10", KT_M(T), T);
    bind(PVAP, pvap, "KT_Eqn11", KT_M(P), P);
    bindC(PVAP, pvap, "KT_Eqn12", comps, KT_M(Z), zin);
    // The sub-model's enthalpy goes straight to the outlet here, which is why the outlet blend in
    // KT_Eqn77 is confined to the phase choices with liquid.
    bind(PVAP, pvap, "KT_Eqn13", KT_M(H), OUT_P.H);
    bind(PVAP, pvap, "KT_Eqn14", KT_M(RHOV), RHOV);
    bind(PVAP, pvap, "KT_Eqn15", KT_M(MWV), MWV);

    // The electrolyte vapour takes the feed through its vapour composition.
    const bool pevap = vaporOnly && Is(x.read(EFLASH), "Yes");
    bind(PEVAP, pevap, "KT_Eqn16", KT_M(T), T);
    bind(PEVAP, pevap, "KT_Eqn17", KT_M(P), P);
    bindC(PEVAP, pevap, "KT_Eqn18", comps, KT_M(Y), zin);
    bind(PEVAP, pevap, "KT_Eqn19", KT_M(HV), OUT_P.H);
    bind(PEVAP, pevap, "KT_Eqn20", KT_M(RHOV), RHOV);
    bind(PEVAP, pevap, "KT_Eqn21", KT_M(MWV), MWV);

    // TRUECOMPS separates the two vapour-liquid sub-models. Both bind the same phase properties to
    // the same variables, so at most one may be active or those variables would be defined twice.
    const bool pflash2 = twoPhase && Is(truecomps, "No");
    bind(PFLASH2, pflash2, "KT_Eqn22", KT_M(T), T);
    bind(PFLASH2, pflash2, "KT_Eqn23", KT_M(P), P);
    bindC(PFLASH2, pflash2, "KT_Eqn24", comps, KT_M(Z), zin);
    bind(PFLASH2, pflash2, "KT_Eqn25", KT_M(LF), LF);
    bind(PFLASH2, pflash2, "KT_Eqn26", KT_M(VF), VF);
    bindC(PFLASH2, pflash2, "KT_Eqn27", comps, KT_M(X), KT_C(X));
    bindC(PFLASH2, pflash2, "KT_Eqn28", comps, KT_M(Y), KT_C(Y));
    bind(PFLASH2, pflash2, "KT_Eqn29", KT_M(HV), HV);
    bind(PFLASH2, pflash2, "KT_Eqn30", KT_M(HL), HL);
    bind(PFLASH2, pflash2, "KT_Eqn31", KT_M(RHOV), RHOV);
    bind(PFLASH2, pflash2, "KT_Eqn32", KT_M(RHOL), RHOL);
    bind(PFLASH2, pflash2, "KT_Eqn33", KT_M(MWV), MWV);
    bind(PFLASH2, pflash2, "KT_Eqn34", KT_M(MWL), MWL);

    // The electrolyte flash takes the outlet's (true) composition as its feed.
    const bool peflash2 = twoPhase && trueYes;
    bind(PEFLASH2, peflash2, "KT_Eqn35", KT_M(T), T);
    bind(PEFLASH2, peflash2, "KT_Eqn36", KT_M(P), P);
    bindC(PEFLASH2, peflash2, "KT_Eqn37", OUT_P.ComponentList(), KT_M(Z), KT_C(OUT_P.Z));
    bind(PEFLASH2, peflash2, "KT_Eqn38", KT_M(LF), LF);
    bind(PEFLASH2, peflash2, "KT_Eqn39", KT_M(VF), VF);
    bindC(PEFLASH2, peflash2, "KT_Eqn40", comps, KT_M(X), KT_C(X));
    bindC(PEFLASH2, peflash2, "KT_Eqn41", comps, KT_M(Y), KT_C(Y));
    bind(PEFLASH2, peflash2, "KT_Eqn42", KT_M(HV), HV);
    bind(PEFLASH2, peflash2, "KT_Eqn43", KT_M(HL), HL);
    bind(PEFLASH2, peflash2, "KT_Eqn44", KT_M(RHOV), RHOV);
    bind(PEFLASH2, peflash2, "KT_Eqn45", KT_M(RHOL), RHOL);
    bind(PEFLASH2, peflash2, "KT_Eqn46", KT_M(MWV), MWV);
    bind(PEFLASH2, peflash2, "KT_Eqn47", KT_M(MWL), MWL);
    // GEN is the net amount of a component formed per mole leaving; the true-component balances
    // below use it, and no other sub-model bound here supplies it.
    bindC(PEFLASH2, peflash2, "KT_Eqn48", comps, KT_M(GEN), KT_C(GEN));

    // This sub-model supplies LF1, LF2 and separate liquid properties but not LF, X, HL, RHOL or
    // MWL. Those follow from the two-liquid statement further down, so the outlet equations can be
    // shared with the vapour-liquid case.
    bind(PFLASH3, threePhase, "KT_Eqn49", KT_M(T), T);
    bind(PFLASH3, threePhase, "KT_Eqn50", KT_M(P), P);
    bindC(PFLASH3, threePhase, "KT_Eqn51", comps, KT_M(Z), zin);
    bind(PFLASH3, threePhase, "KT_Eqn52", KT_M(LF1), LF1);
    bind(PFLASH3, threePhase, "KT_Eqn53", KT_M(LF2), LF2);
    bind(PFLASH3, threePhase, "KT_Eqn54", KT_M(VF), VF);
    bindC(PFLASH3, threePhase, "KT_Eqn55", comps, KT_M(Y), KT_C(Y));
    bindC(PFLASH3, threePhase, "KT_Eqn56", comps, KT_M(X1), KT_C(X1));
    bindC(PFLASH3, threePhase, "KT_Eqn57", comps, KT_M(X2), KT_C(X2));
    bind(PFLASH3, threePhase, "KT_Eqn58", KT_M(HV), HV);
    bind(PFLASH3, threePhase, "KT_Eqn59", KT_M(HL1), HL1);
    bind(PFLASH3, threePhase, "KT_Eqn60", KT_M(HL2), HL2);
    bind(PFLASH3, threePhase, "KT_Eqn61", KT_M(RHOV), RHOV);
    bind(PFLASH3, threePhase, "KT_Eqn62", KT_M(RHOL1), RHOL1);
    bind(PFLASH3, threePhase, "KT_Eqn63", KT_M(RHOL2), RHOL2);
    bind(PFLASH3, threePhase, "KT_Eqn64", KT_M(MWL1), MWL1);
    bind(PFLASH3, threePhase, "KT_Eqn65", KT_M(MWL2), MWL2);
    bind(PFLASH3, threePhase, "KT_Eqn66", KT_M(MWV), MWV);
#undef KT_M
#undef KT_C

    auto feedAvailability = [&] {
        return SetMax(Over(feeds.ConnectionSet()), [&](const char* n) { return kt::mem(at(feeds.CONNECTION, n), &KT_APPORT::VF); });
    };
    // Despite its name this is one minus the summed GEN, the moles fed per mole leaving. With GEN
    // summing to 0.05, 100 leaving needs 95 fed.
    auto generated = [&] { return Minus(1.0, Sigma(Over(comps), [&](const char* c) { return at(GEN, c); })); };

    x.stmt([&] {
        if (!knockOut) {
            // With true components the moles change across the cooler, so the energy balance uses
            // total flows and Q. Without them FIN equals the outlet flow and the balance can be
            // per mole, with HDIFF standing for Q / FIN.
            if (trueYes) x.eq("KT_Eqn67", Plus(Minus(Times(FIN, HIN), Times(OUT_P.F, OUT_P.H)), Q));
            else x.eq("KT_Eqn68", Plus(Minus(HIN, OUT_P.H), HDIFF));
            if (trueYes) {
                x.eq("KT_Eqn69", Minus(FIN, Times(OUT_P.F, generated())));
                x.each(Both(comps, OUT_P.ComponentList(), comps), [&](const char* c) {
                    // The feed of a component equals what leaves less what was formed: with FIN
                    // 95, a feed fraction of 0.2, 100 leaving and GEN 0.01, the outlet fraction is
                    // 0.19 + 0.01 = 0.2.
                    x.eq("KT_Eqn70", Minus(Times(FIN, at(ZIN, c)), Times(OUT_P.F, Minus(at(OUT_P.Z, c), at(GEN, c)))));
                });
            } else {
                x.eq("KT_Eqn71", Minus(OUT_P.F, FIN));
                x.each(Both(OUT_P.ComponentList(), comps),
                       [&](const char* c) { x.eq("KT_Eqn72", Minus(at(OUT_P.Z, c), at(ZIN, c))); });
            }
            x.eq("KT_Eqn73", Minus(OUT_P.AV, feedAvailability()));
            x.eq("KT_Eqn74", Minus(OUT_P.T, T));
            x.eq("KT_Eqn75", Minus(OUT_P.P, P));
            if (calculated) x.eq("KT_Eqn76", Minus(OUT_P.F, Times(F, OUT_P.AV)));
            static const kt::ConstantSet<KT_StrSetValue> kWithLiquid("Vapor-Liquid\"Vapor-Liquid-Liquid\"");
            if (SetContainsString(v, kWithLiquid))
                x.eq("KT_Eqn77", Minus(OUT_P.H, Plus(Times(VF, HV), Times(LF, HL))));
            return;
        }
        if (trueYes)
            x.eq("KT_Eqn78", Plus(Minus(Minus(Times(FIN, HIN), Times(OUT_P.F, OUT_P.H)), Times(OUT_LK.F, OUT_LK.H)), Q));
        else
            x.eq("KT_Eqn79", Plus(Minus(Minus(HIN, Times(VF, OUT_P.H)), Times(LF, OUT_LK.H)), HDIFF));
        x.eq("KT_Eqn80", Minus(AVIN, feedAvailability()));
        // The vapour outlet's availability comes from the feed's and VF, with FRAC_MIN as the
        // threshold; the next call does the same for the liquid with LF. The arguments are
        // positional, with the result last.
        kt::call<KTProc_PMINRAMP>(x, "KT_Eqn81", 189939808, 0, [&](auto& a) {
            a.ref(AVIN);
            a.ref(VF);
            a.ref(FRAC_MIN);
            a.ref(OUT_P.AV);
        });
        kt::call<KTProc_PMINRAMP>(x, "KT_Eqn82", 189940488, 0, [&](auto& a) {
            a.ref(AVIN);
            a.ref(LF);
            a.ref(FRAC_MIN);
            a.ref(OUT_LK.AV);
        });
        auto outFlows = [&] { return Plus(OUT_P.F, OUT_LK.F); };
        if (trueYes) {
            x.eq("KT_Eqn83", Minus(FIN, Times(outFlows(), generated())));
            x.each(Both(comps, OUT_P.ComponentList(), OUT_LK.ComponentList()), [&](const char* c) {
                x.eq("KT_Eqn84", Plus(Times(FIN, at(ZIN, c)),
                                      Minus(Times(outFlows(), at(GEN, c)),
                                            Plus(Times(OUT_P.F, at(OUT_P.Z, c)), Times(OUT_LK.F, at(OUT_LK.Z, c))))));
            });
        } else {
            x.eq("KT_Eqn85", Minus(OUT_P.F, Times(FIN, VF)));
            x.eq("KT_Eqn86", Minus(OUT_LK.F, Times(FIN, LF)));
        }
        x.each(Both(OUT_P.ComponentList(), comps), [&](const char* c) { x.eq("KT_Eqn87", Minus(at(OUT_P.Z, c), at(Y, c))); });
        x.eq("KT_Eqn88", Minus(OUT_P.T, T));
        x.eq("KT_Eqn89", Minus(OUT_P.P, P));
        x.eq("KT_Eqn90", Minus(OUT_P.H, HV));
        x.each(Both(OUT_LK.ComponentList(), comps), [&](const char* c) { x.eq("KT_Eqn91", Minus(at(OUT_LK.Z, c), at(X, c))); });
        x.eq("KT_Eqn92", Minus(OUT_LK.T, T));
        x.eq("KT_Eqn93", Plus(OUT_LK.P, Minus(LK_PDROP, P)));
        x.eq("KT_Eqn94", Minus(OUT_LK.H, HL));
        if (calculated) {
            x.eq("KT_Eqn95", Minus(OUT_P.F, Times(Times(F, VF), OUT_P.AV)));
            x.eq("KT_Eqn96", Minus(OUT_LK.F, Times(Times(F, LF), OUT_LK.AV)));
        }
    });
    x.stmt([&] {
        if (!Is(truecomps, "No")) return;
        kt::call<KTProc_PDIVIDE>(x, "KT_Eqn97", 189948088, 0, [&](auto& a) {
            a.ref(Q);
            a.ref(FIN);
            a.ref(HDIFF);
        });
    });
    x.stmt([&] { x.eq("KT_Eqn98", Plus(OUT_P.P, Minus(PDROP, PIN))); });
    // Pressure drop C0 rho MW Q (Q + EPS), Q the volumetric flow of each phase.
    x.stmt([&] {
        auto drop = [&](auto& rho, auto& mw, auto& flow) { return Times(Times(rho, mw), Times(flow, Plus(flow, EPS))); };
        // The requested drop PDROPR is not used as it stands: it passes through the ramp with P
        // and P_MIN, which yields the PDROP that the pressure balance uses.
        if (Is(presopt, "Fixed")) {
            kt::call<KTProc_PMINRAMP>(x, "KT_Eqn99", 189949352, 0, [&](auto& a) {
                a.ref(PDROPR);
                a.ref(P);
                a.ref(P_MIN);
                a.ref(PDROP);
            });
        } else if (calculated) {
            if (vaporOnly) {
                x.eq("KT_Eqn100", Minus(PDROP, Times(Times(C0, RHOV), Times(Times(MWV, FVOL_OUT), Plus(FVOL_OUT, EPS)))));
                x.eq("KT_Eqn101", Minus(Times(FVOL_OUT, RHOV), F));
            } else if (Is(v, "Liquid-Only")) {
                x.eq("KT_Eqn102", Minus(PDROP, Times(Times(C0, RHOL), Times(Times(MWL, FVOL_OUT), Plus(FVOL_OUT, EPS)))));
                x.eq("KT_Eqn103", Minus(Times(FVOL_OUT, RHOL), F));
            } else {
                // Each phase's drop is worked out with its own density and volumetric flow, and
                // the two are added under one C0. Leaving EPS aside, density 2, weight 30 and flow
                // 0.5 contribute 15 C0.
                x.eq("KT_Eqn104", Minus(PDROP, Times(C0, Plus(drop(RHOL, MWL, FVOLL_OUT), drop(RHOV, MWV, FVOLV_OUT)))));
                x.eq("KT_Eqn105", Minus(Times(FVOLL_OUT, RHOL), Times(LF, F)));
                x.eq("KT_Eqn106", Minus(Times(FVOLV_OUT, RHOV), Times(VF, F)));
            }
        }
    });
    // The two liquids as one, BETA the share of liquid 1.
    x.stmt([&] {
        if (!threePhase) return;
        auto mix = [&](auto&& one, auto&& two) { return Plus(Times(BETA, one), Times(Minus(1.0, BETA), two)); };
        // Volumes add, not densities: BETA 0.25 with RHOL1 10 and RHOL2 30 gives 0.025 + 0.025 =
        // 0.05, so RHOL is 20, where a plain average would give 25. The weight, enthalpy and
        // composition below are weighted directly by BETA.
        x.eq("KT_Eqn107", Minus(1.0, Times(RHOL, Plus(Divide(BETA, RHOL1), Divide(Minus(1.0, BETA), RHOL2)))));
        x.eq("KT_Eqn108", Minus(MWL, mix(MWL1, MWL2)));
        x.eq("KT_Eqn109", Minus(HL, mix(HL1, HL2)));
        x.eq("KT_Eqn110", Minus(LF, Plus(LF1, LF2)));
        x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn111", Minus(at(X, c), mix(at(X1, c), at(X2, c)))); });
        kt::attach::TwoLiquidsOf(x, *this).LiquidShare("KT_Eqn112", 189959488);
    });
    x.stmt([&] {
        kt::heat::SpecifiedDuty(x, "KT_Eqn113", 189960336, *this, T, Q);
    });
    // The heat ports balance on the specified duty.
    auto heatIn = [&](const char* n) { return kt::mem(at(heat.CONNECTION, n), &KT_HEATPORT::Q); };
    // Duty that arrives and is not taken up passes on: OUT_HS.Q is the sum of the incoming duties
    // less QR. Incoming 30 and 20 with QR 70 leave -20.
    x.stmt([&] { x.eq("KT_Eqn114", Plus(OUT_HS.Q, Minus(QR, Sigma(Over(heat.ConnectionSet()), heatIn)))); });
    x.stmt([&] {
        if (KT_SetValue(8) != x.read(heat.ConnectionSet()) && LogicalNot(x.read(OUT_HS.ISCONNECTED())))
            x.eq("KT_Eqn115", Identity(OUT_HS.Q));
        else if (KT_SetValue(8) == x.read(heat.ConnectionSet()))
            x.each(Over(heat.ConnectionSet()), [&](const char* n) { x.eq("KT_Eqn116", Identity(heatIn(n))); });
    });
    x.stmt([&] {
        if (vaporOnly) {
            x.eq("KT_Eqn117", Minus(RHO, RHOV));
            x.eq("KT_Eqn118", Minus(1.0, Times(OUT_P.V, RHO)));
        } else if (twoPhase) {
            // With a knock-out each outlet carries one phase, so its volume is the reciprocal of
            // that phase's density. RHO is not written in that case.
            if (knockOut) {
                x.eq("KT_Eqn119", Minus(1.0, Times(OUT_P.V, RHOV)));
                x.eq("KT_Eqn120", Minus(1.0, Times(OUT_LK.V, RHOL)));
            } else {
                // Phase volumes per mole add: VF 0.8 at RHOV 0.1 and LF 0.2 at RHOL 50 give 8.004,
                // so RHO is about 0.125.
                x.eq("KT_Eqn121", Minus(1.0, Times(RHO, Plus(Divide(VF, RHOV), Divide(LF, RHOL)))));
                x.eq("KT_Eqn122", Minus(1.0, Times(OUT_P.V, RHO)));
            }
        } else if (threePhase) {
            if (knockOut) {
                x.eq("KT_Eqn123", Minus(1.0, Times(OUT_P.V, RHOV)));
                x.eq("KT_Eqn124", Minus(1.0, Times(OUT_LK.V, RHOL)));
            } else {
                x.eq("KT_Eqn125",
                     Minus(1.0, Times(RHO, Plus(Plus(Divide(VF, RHOV), Divide(LF1, RHOL1)), Divide(LF2, RHOL2)))));
                x.eq("KT_Eqn126", Minus(1.0, Times(OUT_P.V, RHO)));
            }
        }
    });
}

// The template body lives in this source file, so both passes must be instantiated here for other
// sources to link against them.
template void KT_GASTRAINCOOLER::EquationSection(kt::CountPass<KT_GASTRAINCOOLER>&);
template void KT_GASTRAINCOOLER::EquationSection(kt::SymbolicPass<KT_GASTRAINCOOLER>&);
