// The reflux drum's equations, stated once for the counting and the symbolic pass.
#include "refluxdrum.h"
#include "vessel_calls.h"

using namespace kt::op;

// (The pass type is not named P: the drum's pressure is.)
template <class Pass>
void KT_REFLUXDRUM::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Is;
    using kt::mem;
    using kt::Over;
    auto& comps = ComponentList();
    const char* phases = x.read(VALIDPHASES);
    // One liquid; every other text takes the two-liquid forms, only free water has a sub-model.
    const bool oneLiquid = Is(phases, "Vapor-Liquid");
    const bool freeWater = Is(phases, "Vapor-Liquid-FreeWater");
    // Only the exact text "No" opens the distillate outlet; any other text takes the total-reflux
    // forms.
    const bool distillate = Is(x.read(TOTALREFLUX), "No");
    // Scales a time derivative by 3600/TIMESCALER so that it can be added to the flow terms: a
    // TIMESCALER of 3600 leaves it unchanged, and a TIMESCALER of 1 multiplies it by 3600.
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
    auto Xc = [&](auto& a, const char* c) { return at(a, c); };
    auto Zin = [&](const char* c) { return at(IN_LIQ.Z, c); };

    // Balances: every outflow and the heat loss against the inflow, as sent (top Plus).
    x.stmt([&] {
        // Two flags pick one of four pairs, each a component balance and an energy balance. Each
        // is a single expression whose terms sum to zero: the innermost Minus subtracts the feed,
        // while outflows, overflows, accumulation and QENV count as positive. A new outflow must
        // be added to both balances of every pair it applies to.
        if (distillate && oneLiquid) {
            x.each(Over(comps), [&](const char* c) {
                x.eq("KT_Eqn1", Plus(Plus(Times(REFLUX_OVER, Xc(X, c)), Times(LD_OVER, Xc(X, c))),
                                     Plus(perHour(Der(at(MC, c))),
                                          Plus(Times(OUT_REFLUX.F, Xc(X, c)),
                                               Minus(Times(OUT_LD.F, Xc(X, c)), Times(IN_LIQ.F, Zin(c)))))));
            });
            // An overflow leaves with the enthalpy of the outlet it belongs to, so it shares that
            // port's H and has none of its own.
            x.eq("KT_Eqn2", Plus(Plus(Times(OUT_REFLUX.F, OUT_REFLUX.H), Times(REFLUX_OVER, OUT_REFLUX.H)),
                                 Plus(Plus(Times(LD_OVER, OUT_LD.H), perHour(Der(E))),
                                      Plus(Times(OUT_LD.F, OUT_LD.H), Minus(QENV, Times(IN_LIQ.F, IN_LIQ.H))))));
        } else if (distillate) {
            // With two liquids, reflux and distillate both draw liquid 1 (X1) and the water outlet
            // draws liquid 2 (X2). The accumulation term stays on the total MC, so one balance per
            // component covers both liquids.
            x.each(Over(comps), [&](const char* c) {
                x.eq("KT_Eqn3",
                     Plus(Plus(Times(OUT_REFLUX.F, Xc(X1, c)), Times(REFLUX_OVER, Xc(X1, c))),
                          Plus(Plus(Times(LD_OVER, Xc(X1, c)), Times(WD_OVER, Xc(X2, c))),
                               Plus(perHour(Der(at(MC, c))),
                                    Plus(Times(OUT_WD.F, Xc(X2, c)),
                                         Minus(Times(OUT_LD.F, Xc(X1, c)), Times(IN_LIQ.F, Zin(c))))))));
            });
            x.eq("KT_Eqn4",
                 Plus(Plus(Times(OUT_WD.F, OUT_WD.H), Times(OUT_REFLUX.F, OUT_REFLUX.H)),
                      Plus(Plus(Times(REFLUX_OVER, OUT_REFLUX.H), Times(LD_OVER, OUT_LD.H)),
                           Plus(Plus(Times(WD_OVER, OUT_WD.H), perHour(Der(E))),
                                Plus(Times(OUT_LD.F, OUT_LD.H), Minus(QENV, Times(IN_LIQ.F, IN_LIQ.H)))))));
        } else if (oneLiquid) {
            // Total reflux drops OUT_LD and LD_OVER altogether, leaving reflux as the only liquid
            // outlet.
            x.each(Over(comps), [&](const char* c) {
                x.eq("KT_Eqn5", Plus(perHour(Der(at(MC, c))),
                                     Plus(Times(REFLUX_OVER, Xc(X, c)),
                                          Minus(Times(OUT_REFLUX.F, Xc(X, c)), Times(IN_LIQ.F, Zin(c))))));
            });
            x.eq("KT_Eqn6", Plus(Plus(Times(REFLUX_OVER, OUT_REFLUX.H), perHour(Der(E))),
                                 Plus(Times(OUT_REFLUX.F, OUT_REFLUX.H), Minus(QENV, Times(IN_LIQ.F, IN_LIQ.H)))));
        } else {
            x.each(Over(comps), [&](const char* c) {
                x.eq("KT_Eqn7", Plus(Plus(Times(REFLUX_OVER, Xc(X1, c)), Times(WD_OVER, Xc(X2, c))),
                                     Plus(perHour(Der(at(MC, c))),
                                          Plus(Times(OUT_REFLUX.F, Xc(X1, c)),
                                               Minus(Times(OUT_WD.F, Xc(X2, c)), Times(IN_LIQ.F, Zin(c)))))));
            });
            x.eq("KT_Eqn8", Plus(Plus(Times(OUT_REFLUX.F, OUT_REFLUX.H), Times(REFLUX_OVER, OUT_REFLUX.H)),
                                 Plus(Plus(Times(WD_OVER, OUT_WD.H), perHour(Der(E))),
                                      Plus(Times(OUT_WD.F, OUT_WD.H), Minus(QENV, Times(IN_LIQ.F, IN_LIQ.H))))));
        }
    });

    // Holdups, internal energy and pressure.
    x.stmt([&] { x.eq("KT_Eqn9", Equals(ML, Sigma(Over(comps), [&](const char* c) { return at(MC, c); }))); });
    // Summed over the components and combined with KT_Eqn9, this makes the X values add up to 1
    // while ML is not zero, so no separate normalising equation is stated.
    x.stmt([&] { x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn10", Equals(at(MC, c), Times(Xc(X, c), ML))); }); });
    // Internal energy is enthalpy less the pressure-volume term: E = ML*HL - UCF13*P*VL. KT_Eqn11
    // writes this as a sum equal to zero; KT_Eqn12 solves it for E and adds the heat held in the
    // vessel metal, and is used for every text other than "No".
    x.stmt([&] {
        if (Is(x.read(EQHEATCAP), "No"))
            x.eq("KT_Eqn11", Plus(E, Minus(Times(Times(UCF13, P), VL), Times(ML, HL))));
        else
            x.eq("KT_Eqn12", Equals(E, Plus(Minus(Times(ML, HL), Times(Times(UCF13, P), VL)),
                                            Divide(Times(Times(EQUIPMASS, EQUIPCP), T), UCF18))));
    });
    x.stmt([&] { x.eq("KT_Eqn13", Equals(P, IN_LIQ.P)); });

    // The sub-model that exists for the phase option, bound by meaning: one statement per quantity.
    auto bind = [&](bool exists, auto& array, const char* name, auto member, auto& own) {
        // The existence test comes before the lookup, because the unused sub-model has no member 1
        // and its statement should simply add nothing. A member missing although the phase option
        // calls for it fails the pass instead of being dereferenced.
        x.stmt([&] {
            if (!exists) return;
            auto* s = at(array, 1);
            if (!s) return x.fail();
            x.eq(name, Equals(mem(s, member), own));
        });
    };
    auto bindComposition = [&](bool exists, auto& array, const char* name, auto member, auto& own) {
        x.stmt([&] {
            if (!exists) return;
            auto* s = at(array, 1);
            if (!s) return x.fail();
            // The same component name indexes the sub-model's array and the drum's own, so the
            // loop is built from both lists rather than from either alone.
            x.each(kt::Both(s->ComponentList(), comps),
                   [&](const char* c) { x.eq(name, Equals(at(mem(s, member), c), at(own, c))); });
        });
    };
    using Liquid = KT_PROPS_LIQUID;
    // For one liquid the sub-model's results go straight into the drum's overall HL, RHOL, MWL and
    // RHOML. With two liquids those four come from the mixing equations KT_Eqn59 to KT_Eqn63
    // instead.
    bind(oneLiquid, PLIQ, "KT_Eqn14", &Liquid::T, T);
    bind(oneLiquid, PLIQ, "KT_Eqn15", &Liquid::P, P);
    bindComposition(oneLiquid, PLIQ, "KT_Eqn16", &Liquid::Z, X);
    bind(oneLiquid, PLIQ, "KT_Eqn17", &Liquid::H, HL);
    bind(oneLiquid, PLIQ, "KT_Eqn18", &Liquid::RHOL, RHOL);
    bind(oneLiquid, PLIQ, "KT_Eqn19", &Liquid::MWL, MWL);
    bind(oneLiquid, PLIQ, "KT_Eqn20", &Liquid::RHOML, RHOML);
    using Water = KT_PROPS_LWE;
    bind(freeWater, PLW, "KT_Eqn21", &Water::T, T);
    bind(freeWater, PLW, "KT_Eqn22", &Water::P, P);
    // Overall first, then liquid 1 and liquid 2: not the sub-model's member order.
    bindComposition(freeWater, PLW, "KT_Eqn23", &Water::Z, X);
    bindComposition(freeWater, PLW, "KT_Eqn24", &Water::X1, X1);
    bindComposition(freeWater, PLW, "KT_Eqn25", &Water::X2, X2);
    bind(freeWater, PLW, "KT_Eqn26", &Water::MWL1, MWL1);
    bind(freeWater, PLW, "KT_Eqn27", &Water::MWL2, MWL2);
    bind(freeWater, PLW, "KT_Eqn28", &Water::LF1, LF1);
    bind(freeWater, PLW, "KT_Eqn29", &Water::LF2, LF2);
    bind(freeWater, PLW, "KT_Eqn30", &Water::HL1, HL1);
    bind(freeWater, PLW, "KT_Eqn31", &Water::HL2, HL2);
    bind(freeWater, PLW, "KT_Eqn32", &Water::RHOL1, RHOL1);
    bind(freeWater, PLW, "KT_Eqn33", &Water::RHOL2, RHOL2);

    // Outlet states: each outlet carries its liquid.
    auto outlet = [&](KT_MATERIALPORT& port, const char* const* names, auto& x_, auto& h, auto& rho) {
        // The names array must hold four entries in this order: composition, enthalpy,
        // temperature, volume.
        x.each(kt::Both(port.ComponentList(), comps),
               [&](const char* c) { x.eq(names[0], Equals(at(port.Z, c), at(x_, c))); });
        x.eq(names[1], Equals(port.H, h));
        x.eq(names[2], Equals(port.T, T));
        // V is the reciprocal of the density, written as a product so that nothing is divided by
        // rho; a density of 50 gives V = 0.02.
        x.eq(names[3], Equals(1.0, Times(port.V, rho)));
    };
    static const char* const kDistillate1[] = {"KT_Eqn34", "KT_Eqn35", "KT_Eqn36", "KT_Eqn37"};
    static const char* const kDistillate2[] = {"KT_Eqn38", "KT_Eqn39", "KT_Eqn40", "KT_Eqn41"};
    static const char* const kReflux1[] = {"KT_Eqn42", "KT_Eqn43", "KT_Eqn44", "KT_Eqn45"};
    static const char* const kReflux2[] = {"KT_Eqn46", "KT_Eqn47", "KT_Eqn48", "KT_Eqn49"};
    static const char* const kWater[] = {"KT_Eqn50", "KT_Eqn51", "KT_Eqn52", "KT_Eqn53"};
    // Under total reflux the distillate port gets no state equations here, matching its absence
    // from the balances.
    x.stmt([&] {
        if (!distillate) return;
        if (oneLiquid) outlet(OUT_LD, kDistillate1, X, HL, RHOL);
        else outlet(OUT_LD, kDistillate2, X1, HL1, RHOL1);
    });
    x.stmt([&] {
        if (oneLiquid) {
            outlet(OUT_REFLUX, kReflux1, X, HL, RHOL);
        } else {
            outlet(OUT_REFLUX, kReflux2, X1, HL1, RHOL1);
            outlet(OUT_WD, kWater, X2, HL2, RHOL2);
        }
    });

    // Holdups, volumes and densities of the one or two liquids.
    x.stmt([&] {
        if (oneLiquid) {
            x.eq("KT_Eqn54", Equals(ML, Times(VL, RHOL)));
            return;
        }
        // LF1 and LF2 split the total holdup, and each part then fixes its own volume. With ML =
        // 10, LF1 = 0.9 and RHOL1 = 45, ML1 is 9 and VL1 is 0.2.
        x.eq("KT_Eqn55", Equals(ML1, Times(LF1, ML)));
        x.eq("KT_Eqn56", Equals(ML2, Times(LF2, ML)));
        x.eq("KT_Eqn57", Equals(ML1, Times(VL1, RHOL1)));
        x.eq("KT_Eqn58", Equals(ML2, Times(VL2, RHOL2)));
        x.eq("KT_Eqn59", Equals(MWL, Plus(Times(LF1, MWL1), Times(LF2, MWL2))));
        // Volumes add, not densities, so the mixture density is a harmonic mean: equal fractions
        // at densities 10 and 50 give 0.05 + 0.01 = 0.06, hence RHOL of about 16.7. This agrees
        // with VL = VL1 + VL2, so ML = VL*RHOL already follows and is not stated again for two
        // liquids.
        x.eq("KT_Eqn60", Equals(1.0, Times(RHOL, Plus(Divide(LF1, RHOL1), Divide(LF2, RHOL2)))));
        // KT_Eqn73 needs RHOML for the liquid head. With one liquid it comes from the sub-model
        // through KT_Eqn20.
        x.eq("KT_Eqn61", Equals(RHOML, Times(RHOL, MWL)));
        x.eq("KT_Eqn62", Equals(HL, Plus(Times(LF1, HL1), Times(LF2, HL2))));
        x.eq("KT_Eqn63", Equals(VL, Plus(VL1, VL2)));
    });

    // Volumes from levels, and each outlet's fraction and overflow from the liquid volume.
    auto levelVolume = [&](const char* name, int callNumber, auto& level, auto& volume) {
        // The vessel's shape enters here through HT, DIAM, ORIENTATION and H_TYPE. Each use of
        // these helpers passes a call number of its own.
        kt::vessel::LevelVolume(x, name, callNumber, level, HT, DIAM, ORIENTATION, H_TYPE, volume);
    };
    auto oneLiquidOverflow = [&](const char* name, int callNumber, KT_MATERIALPORT& port, auto& overflow) {
        kt::vessel::LiquidOverflow(x, name, callNumber, *this, V, port.AV, overflow);
    };
    // The served liquid's volume and lower limit first, the other liquid's volume second.
    auto twoLiquidOverflow = [&](const char* name, int callNumber, auto& served, auto& other, auto& lower,
                                 KT_MATERIALPORT& port, auto& overflow) {
        kt::vessel::TwoLiquidOverflow(x, name, callNumber, served, other, F_MAX, V, lower, DEL_VU, port.AV, overflow);
    };
    x.stmt([&] {
        if (oneLiquid) {
            levelVolume("KT_Eqn64", 197185416, LEVEL, VL);
            oneLiquidOverflow("KT_Eqn65", 197186408, OUT_REFLUX, REFLUX_OVER);
        } else {
            // Each liquid's level is found from its own volume alone and the two are then added,
            // so 0.8 and 0.2 give a LEVEL of 1.0.
            levelVolume("KT_Eqn66", 197187344, LEVELL1, VL1);
            levelVolume("KT_Eqn67", 197188200, LEVELL2, VL2);
            twoLiquidOverflow("KT_Eqn68", 197189208, VL1, VL2, DEL_VL1, OUT_REFLUX, REFLUX_OVER);
            x.eq("KT_Eqn69", Equals(LEVEL, Plus(LEVELL1, LEVELL2)));
        }
    });
    x.stmt([&] {
        if (!distillate) return;
        // Distillate is drawn from the same liquid as reflux and has the same volumes and lower
        // limit; only the port's AV and the overflow variable differ.
        if (oneLiquid) oneLiquidOverflow("KT_Eqn70", 197190952, OUT_LD, LD_OVER);
        else twoLiquidOverflow("KT_Eqn71", 197192080, VL1, VL2, DEL_VL1, OUT_LD, LD_OVER);
    });
    x.stmt([&] {
        // The volumes swap places for the water outlet, since liquid 2 is now the one served, and
        // its own limit DEL_VL2 replaces DEL_VL1.
        if (freeWater) twoLiquidOverflow("KT_Eqn72", 197193312, VL2, VL1, DEL_VL2, OUT_WD, WD_OVER);
    });

    // Hydrostatic head and the outlet pressures.
    x.stmt([&] {
        // The head grows with the liquid level plus VESHEAD, so a level of 2 with VESHEAD of 3
        // counts as 5. RHOML is the overall density, which gives every outlet the same PHEAD even
        // with two liquids.
        if (Is(x.read(LIQUIDHEAD), "Yes"))
            x.eq("KT_Eqn73", Equals(PHEAD, Times(Times(RHOML, UEC1), Times(Plus(VESHEAD, LEVEL), UCF8))));
        else
            x.eq("KT_Eqn74", Equals(PHEAD, 0));
    });
    // P equals the inlet pressure by KT_Eqn13, so an outlet differs from the feed only by PHEAD,
    // and not at all when the head is switched off.
    x.stmt([&] { x.eq("KT_Eqn75", Equals(OUT_REFLUX.P, Plus(P, PHEAD))); });
    x.stmt([&] {
        if (distillate) x.eq("KT_Eqn76", Equals(OUT_LD.P, Plus(P, PHEAD)));
    });
    x.stmt([&] {
        if (freeWater) x.eq("KT_Eqn77", Equals(OUT_WD.P, Plus(P, PHEAD)));
    });

    // Heat ports. The second arm only runs without incoming streams, so its loop is empty.
    x.stmt([&] {
        auto& streams = (*IN_HS);
        // Comparing with KT_SetValue(8) tells whether heat streams are connected, the same test
        // that frees QR in Assignments. With streams both in and out, neither arm adds an
        // equation.
        const bool streamsIn = KT_SetValue(8) != x.read(streams.ConnectionSet());
        if (streamsIn && LogicalNot(x.read(OUT_HS.ISCONNECTED()))) {
            x.eq("KT_Eqn78", Equals(OUT_HS.Q, 0));
        } else if (KT_SetValue(8) == x.read(streams.ConnectionSet())) {
            x.each(Over(streams.ConnectionSet()), [&](const char* n) {
                x.eq("KT_Eqn79", Equals(mem(at(streams.CONNECTION, n), &KT_HEATPORT::Q), 0));
            });
        }
    });

    // Heat loss through the shell and both heads (kW to GJ/h by UCF6).
    x.stmt([&] {
        // Without heat transfer to the surroundings QENV is fixed at zero and the method returns
        // before any area equation, so AENV is left without one.
        if (!Is(x.read(ENVHTTRANS), "Yes")) {
            x.eq("KT_Eqn84", Equals(QENV, 0));
            return;
        }
        const char* head = x.read(H_TYPE);
        // The shell is the side of a cylinder, and circle() is pi*D*D, the surface of a whole
        // sphere.
        auto shell = [&] { return Times(Times(PI, DIAM), HT); };
        auto circle = [&] { return Times(Times(PI, DIAM), DIAM); };
        // Two flat discs of pi*D*D/4 make half of circle(), and two hemispheres make all of it.
        // With DIAM = 2 and HT = 5 the shell is about 31.4, so AENV is about 37.7 with flat heads
        // and 44.0 with hemispherical ones.
        if (Is(head, "Flat")) x.eq("KT_Eqn80", Equals(AENV, Plus(shell(), Times(0.5, circle()))));
        else if (Is(head, "Elliptical")) x.eq("KT_Eqn81", Equals(AENV, Plus(shell(), Times(0.69008649, circle()))));
        else if (Is(head, "Hemispherical")) x.eq("KT_Eqn82", Equals(AENV, Plus(shell(), circle())));
        // QENV is positive when the drum is warmer than TAMB, which matches its place among the
        // outflows in the energy balances; a colder drum gives a negative loss, that is, heat
        // gained.
        x.eq("KT_Eqn83", Equals(QENV, Times(Times(UENV, AENV), Times(UCF6, Minus(T, TAMB)))));
    });
}

// The template's body lives in this source file, so each pass type used elsewhere must be
// instantiated here; another pass without its own line would fail to link.
template void KT_REFLUXDRUM::EquationSection(kt::CountPass<KT_REFLUXDRUM>&);
template void KT_REFLUXDRUM::EquationSection(kt::SymbolicPass<KT_REFLUXDRUM>&);
