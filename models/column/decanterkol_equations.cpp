// The decanter's equations, stated once for the counting and the symbolic pass.
#include "decanterkol.h"
#include "kt_procedures.h"
#include "vessel_calls.h"
#include "heat_duty.h"

using namespace kt::op;

namespace {

using Port = KT_MATERIALPORT;

// Members of a port that may be absent (an element of a draw array, a feed connection).
auto FlowOf(Port* p) { return kt::mem(p, &Port::F); }
auto EnthalpyOf(Port* p) { return kt::mem(p, &Port::H); }
auto AvailabilityOf(Port* p) { return kt::mem(p, &Port::AV); }
auto FractionOf(Port* p, const char* c) { return kt::at(kt::mem(p, &Port::Z), c); }

}  // namespace

// (The pass type is not named P: the decanter's pressure is.)
template <class Pass>
void KT_DECANTERKOL::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::Is;
    using kt::mem;
    using kt::Over;
    auto& comps = ComponentList();
    auto& feeds = (*FON);
    const char* phases = x.read(VALIDPHASES);
    // Scales a time derivative to an hourly rate to match the flows. TIMESCALER = 3600 gives a
    // factor of 1; TIMESCALER = 1 gives 3600.
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };

    // The sub-model the phase option selects, bound by meaning: one statement per quantity.
    auto bindAll = [&](bool exists, auto& array, const char* const* names) {
        using Sub = std::remove_pointer_t<decltype(at(array, 1))>;
        // The statement is opened before the existence test, so both phase options pass through
        // the same sequence of statements and the unused one contributes no equations. A selected
        // sub-model without an element fails the pass.
        auto bind = [&](const char* name, auto member, auto& own) {
            x.stmt([&] {
                if (!exists) return;
                auto* s = at(array, 1);
                if (!s) return x.fail();
                x.eq(name, Equals(mem(s, member), own));
            });
        };
        auto bindComposition = [&](const char* name, auto member, auto& own) {
            x.stmt([&] {
                if (!exists) return;
                auto* s = at(array, 1);
                if (!s) return x.fail();
                x.each(Both(s->ComponentList(), comps),
                       [&](const char* c) { x.eq(name, Equals(at(mem(s, member), c), at(own, c))); });
            });
        };
        // Names are matched by position, so the order here and in the two tables below must stay
        // in step. Inserting a quantity in the middle shifts the name of each one after it.
        bind(names[0], &Sub::T, T);
        bind(names[1], &Sub::P, P);
        bindComposition(names[2], &Sub::X1, X1);
        bindComposition(names[3], &Sub::X2, X2);
        bindComposition(names[4], &Sub::Z, Z);
        bind(names[5], &Sub::LF1, LF1);
        bind(names[6], &Sub::LF2, LF2);
        bind(names[7], &Sub::HL1, HL1);
        bind(names[8], &Sub::RHOL1, RHOL1);
        bind(names[9], &Sub::MWL1, MWL1);
        bind(names[10], &Sub::HL2, HL2);
        bind(names[11], &Sub::RHOL2, RHOL2);
        bind(names[12], &Sub::MWL2, MWL2);
    };
    static const char* const kLiquidLiquid[] = {"KT_Eqn1", "KT_Eqn2",  "KT_Eqn3",  "KT_Eqn4", "KT_Eqn5",
                                                "KT_Eqn6", "KT_Eqn7",  "KT_Eqn8",  "KT_Eqn9", "KT_Eqn10",
                                                "KT_Eqn11", "KT_Eqn12", "KT_Eqn13"};
    static const char* const kFreeWater[] = {"KT_Eqn14", "KT_Eqn15", "KT_Eqn16", "KT_Eqn17", "KT_Eqn18",
                                             "KT_Eqn19", "KT_Eqn20", "KT_Eqn21", "KT_Eqn22", "KT_Eqn23",
                                             "KT_Eqn24", "KT_Eqn25", "KT_Eqn26"};
    // Both calls are made whatever the option; the flag decides which one yields equations. The
    // sub-models write to the same T, P and composition variables, so only one may be active.
    bindAll(Is(phases, "Liquid-Liquid"), PLLE, kLiquidLiquid);
    bindAll(Is(phases, "Liquid-FreeWater"), PLWE, kFreeWater);

    // Sums over the return streams of one liquid, and over the feed connections.
    auto overDraws = [&](auto& draws, auto&& term) {
        // The term is copied into the inner function while the draws are referenced. The copy
        // keeps it usable if the sum is evaluated after this helper has returned; the draws are
        // members and outlive it.
        return Sigma(Over(SMAXRET), [&, term](kt::IntElem r) { return term(at(draws, r.value), r.value); });
    };
    auto overFeeds = [&](auto&& term) {
        return Sigma(Both(feeds.ConnectionSet(), feeds.ConnectionSet()),
                     [&, term](const char* j) { return term(at(feeds.CONNECTION, j)); });
    };

    x.stmt([&] { x.eq("KT_Eqn27", Equals(ML, Sigma(Over(comps), [&](const char* c) { return at(MC, c); }))); });
    // Overflows and draws of both liquids plus accumulation against the feeds, as sent (top Plus).
    x.stmt([&] {
        x.each(Over(comps), [&](const char* c) {
            auto s1 = overDraws(LIQ1DRAW, [&, c](Port* p, int r) { return Times(at(FL1_OVER, r), FractionOf(p, c)); });
            auto s2 = overDraws(LIQ2DRAW, [&, c](Port* p, int r) { return Times(at(FL2_OVER, r), FractionOf(p, c)); });
            auto s3 = overDraws(LIQ2DRAW, [c](Port* p, int) { return Times(FlowOf(p), FractionOf(p, c)); });
            auto s4 = overDraws(LIQ1DRAW, [c](Port* p, int) { return Times(FlowOf(p), FractionOf(p, c)); });
            auto s5 = overFeeds([c](Port* p) { return Times(FlowOf(p), FractionOf(p, c)); });
            // Outflows and accumulation are positive, inflows negative. An inlet bringing 40 of a
            // component, feeds bringing 10 and draws taking 45 with no overflow leave an
            // accumulation of 5 per hour.
            x.eq("KT_Eqn28", Plus(Plus(s1, s2),
                                  Plus(perHour(Der(at(MC, c))),
                                       Plus(s3, Minus(s4, Plus(Times(LIQIN.F, at(LIQIN.Z, c)), s5))))));
        });
    });
    x.stmt([&] {
        // The same five sums as the component balance with enthalpy as the weight, which keeps
        // mass and energy consistent stream by stream. Q is grouped with the inflows, so positive
        // Q heats the holdup.
        auto s1 = overDraws(LIQ1DRAW, [&](Port* p, int r) { return Times(at(FL1_OVER, r), EnthalpyOf(p)); });
        auto s2 = overDraws(LIQ2DRAW, [&](Port* p, int r) { return Times(at(FL2_OVER, r), EnthalpyOf(p)); });
        auto s3 = overDraws(LIQ2DRAW, [](Port* p, int) { return Times(FlowOf(p), EnthalpyOf(p)); });
        auto s4 = overDraws(LIQ1DRAW, [](Port* p, int) { return Times(FlowOf(p), EnthalpyOf(p)); });
        auto s5 = overFeeds([](Port* p) { return Times(FlowOf(p), EnthalpyOf(p)); });
        x.eq("KT_Eqn29", Plus(Plus(s1, s2), Plus(perHour(Der(E)),
                                                  Plus(s3, Minus(s4, Plus(Plus(Q, Times(LIQIN.F, LIQIN.H)), s5))))));
    });
    // Molar density times molar weight gives mass density: 10 * 100 = 1000. The head relations
    // need the mass form, the holdup relations below the molar one.
    x.stmt([&] { x.eq("KT_Eqn30", Equals(RHOML1, Times(RHOL1, MWL1))); });
    x.stmt([&] { x.eq("KT_Eqn31", Equals(RHOML2, Times(RHOL2, MWL2))); });
    // Reciprocal mass densities weighted by the (molar) phase fractions, as the model states it.
    x.stmt([&] { x.eq("KT_Eqn32", Equals(1.0, Times(RHOML, Plus(Divide(LF1, RHOML1), Divide(LF2, RHOML2))))); });
    // Links holdup to volume for each liquid. The volumes found this way feed the level and
    // overflow relations, so a change in holdup reaches the outlets through them.
    x.stmt([&] { x.eq("KT_Eqn33", Equals(ML1, Times(VL1, RHOL1))); });
    x.stmt([&] { x.eq("KT_Eqn34", Equals(ML2, Times(VL2, RHOL2))); });
    x.stmt([&] { x.eq("KT_Eqn35", Equals(VL, Plus(VL1, VL2))); });
    x.stmt([&] {
        x.each(Over(comps), [&](const char* c) {
            x.eq("KT_Eqn36", Equals(at(MC, c), Plus(Times(ML1, at(X1, c)), Times(ML2, at(X2, c)))));
        });
    });
    // Rearranged, E is the enthalpy of both liquids less UCF13 * P * VL, an internal energy. The
    // energy balance differentiates E, so leaving out the pressure term would change the dynamics.
    x.stmt([&] { x.eq("KT_Eqn37", Plus(E, Minus(Times(Times(UCF13, P), VL), Plus(Times(ML1, HL1), Times(ML2, HL2))))); });
    x.stmt([&] { x.eq("KT_Eqn38", Equals(ML, Plus(ML1, ML2))); });
    // Only liquid 1 gets a fraction relation. With ML = 200 and LF1 = 0.6 it holds 120, and the
    // total above leaves 80 for liquid 2; a second such relation would repeat that information.
    x.stmt([&] { x.eq("KT_Eqn39", Equals(ML1, Times(LF1, ML))); });

    x.stmt([&] { x.eq("KT_Eqn40", Plus(P, Minus(P_DROP, LIQIN.P))); });
    x.stmt([&] {
        if (Is(x.read(LIQUIDHEAD), "Yes")) {
            // The two heads differ on purpose: PHEAD uses the mixture density and the level of all
            // the liquid, PHEAD2 the density and level of liquid 2. Each adds its own vessel head
            // to the level.
            x.eq("KT_Eqn41", Equals(PHEAD, Times(Times(RHOML, UEC1), Times(Plus(VESHEAD, LEVEL), UCF8))));
            x.eq("KT_Eqn42", Equals(PHEAD2, Times(Times(RHOML2, UEC1), Times(Plus(VESHEAD2, LEVELL2), UCF8))));
        } else {
            // The heads are set to zero rather than dropped, so the outlet pressure relations that
            // add them hold unchanged and give P.
            x.eq("KT_Eqn43", Equals(PHEAD, 0));
            x.eq("KT_Eqn44", Equals(PHEAD2, 0));
        }
    });

    // The combined draw from the first return stream of each liquid. Without a first stream it
    // has nothing to draw from: the lookup journals the missing element and the pass fails.
    x.stmt([&] {
        if (!x.read(LIQDRAW.ISCONNECTED())) return;
        Port* a = at(LIQ1DRAW, 1);
        Port* b = at(LIQ2DRAW, 1);
        if (!a || !b) return x.fail();
        Port& d = LIQDRAW;
        // The larger availability wins, so the combined draw counts as available when either
        // liquid is.
        x.eq("KT_Eqn45", Equals(d.AV, Max(AvailabilityOf(a), AvailabilityOf(b))));
        x.eq("KT_Eqn46", Equals(d.F, Plus(FlowOf(a), FlowOf(b))));
        x.each(Both(d.ComponentList(), a->ComponentList(), b->ComponentList()), [&](const char* c) {
            // Flow times fraction is kept as a product, here and for enthalpy and volume below, so
            // a zero combined flow causes no division by d.F.
            x.eq("KT_Eqn47", Equals(Times(d.F, at(d.Z, c)), Plus(Times(FlowOf(a), FractionOf(a, c)), Times(FlowOf(b), FractionOf(b, c)))));
        });
        x.eq("KT_Eqn48", Equals(d.T, T));
        x.eq("KT_Eqn49", Equals(d.P, Plus(P, PHEAD)));
        x.eq("KT_Eqn50", Equals(Times(d.F, d.H), Plus(Times(FlowOf(a), EnthalpyOf(a)), Times(FlowOf(b), EnthalpyOf(b)))));
        // Volumes of the two parts add. Flows of 10 at density 10 and 20 at density 50 occupy 1 +
        // 0.4 = 1.4, so V = 1.4 / 30 for the mixed stream.
        x.eq("KT_Eqn51", Equals(Times(d.V, d.F), Plus(Divide(FlowOf(a), RHOL1), Divide(FlowOf(b), RHOL2))));
        // Pressure-driven, the total flow is split by availability. With both at 1 the second term
        // is 2 - 1 - 1 = 0 and the factor is LF1_OUT. With only the first at 1 it is 2 - 0 - 1 =
        // 1; with the first at 0 the factor is 0.
        if (x.read(PDRIVEN)) {
            // LF1_OUT of the flow with both liquids available, all of it with liquid 1 alone.
            x.eq("KT_Eqn52", Equals(FlowOf(a), Times(d.F, Plus(Times(Times(LF1_OUT, AvailabilityOf(a)), AvailabilityOf(b)),
                                                         Times(AvailabilityOf(a), Minus(Minus(2.0, AvailabilityOf(b)), AvailabilityOf(a)))))));
        } else {
            // Otherwise each liquid has its own specified rate, multiplied by availability so that
            // a missing liquid gives zero flow.
            x.eq("KT_Eqn53", Equals(Times(FL1_DRAWR, AvailabilityOf(a)), FlowOf(a)));
            x.eq("KT_Eqn54", Equals(Times(FL2_DRAWR, AvailabilityOf(b)), FlowOf(b)));
        }
    });

    // Return streams: each draw's availability and overflow from the liquid volumes, then its state.
    auto returns = [&](auto& draws, auto& overflow, const char* const* names, int callNumber, auto& served,
                       auto& other, auto& lower, auto& xs, auto& head, auto& h, auto& rho) {
        // Runs once per return stream, so both the draw and its overflow are indexed by the same
        // number. The six names are used by position, as in the sub-model tables.
        x.each(Over(SMAXRET), [&](kt::IntElem r) {
            Port* p = at(draws, r.value);
            if (!p) return x.fail();
            kt::vessel::TwoLiquidOverflow(x, names[0], callNumber, served, other, F_MAX, V, lower, DEL_VU, p->AV,
                                          at(overflow, r.value));
            x.each(Both(p->ComponentList(), comps),
                   [&](const char* c) { x.eq(names[1], Equals(at(p->Z, c), at(xs, c))); });
            x.eq(names[2], Equals(p->T, T));
            // Each liquid leaves at vessel pressure plus the head passed in, which is why the
            // caller has to pair the head with the right draw.
            x.eq(names[3], Equals(p->P, Plus(P, head)));
            x.eq(names[4], Equals(p->H, h));
            x.eq(names[5], Equals(1.0, Times(p->V, rho)));
        });
    };
    static const char* const kLiquid1[] = {"KT_Eqn55", "KT_Eqn56", "KT_Eqn57", "KT_Eqn58", "KT_Eqn59", "KT_Eqn60"};
    static const char* const kLiquid2[] = {"KT_Eqn61", "KT_Eqn62", "KT_Eqn63", "KT_Eqn64", "KT_Eqn65", "KT_Eqn66"};
    // The argument lists mirror each other: the liquid served comes first and the other second,
    // and the margin, composition, head, enthalpy and density must belong to the one served.
    // Swapping a single argument would mix the two liquids' states.
    x.stmt([&] { returns(LIQ1DRAW, FL1_OVER, kLiquid1, 190497600, VL1, VL2, DEL_VL1, X1, PHEAD, HL1, RHOL1); });
    x.stmt([&] { returns(LIQ2DRAW, FL2_OVER, kLiquid2, 190500232, VL2, VL1, DEL_VL2, X2, PHEAD2, HL2, RHOL2); });

    // Vessel volume, liquid volumes from the levels, duty and pressure drop.
    x.stmt([&] {
        // Arguments are positional, with the volume last. That V is also the vessel volume passed
        // to the overflow relations above.
        kt::call<KTProc_PVTVOL>(x, "KT_Eqn67", 190502480, 0, [&](auto& a) {
            a.ref(HT);
            a.ref(DIAM);
            a.ref(H_TYPE);
            a.ref(V);
        });
    });
    // LEVEL belongs to the total liquid volume and LEVELL2 in the next statement to VL2 alone,
    // over the same vessel shape. This matches the heads, where LEVEL goes with the mixture
    // density and LEVELL2 with that of liquid 2.
    x.stmt([&] { kt::vessel::LevelVolume(x, "KT_Eqn68", 190503336, LEVEL, HT, DIAM, ORIENTATION, H_TYPE, VL); });
    x.stmt([&] { kt::vessel::LevelVolume(x, "KT_Eqn69", 190504168, LEVELL2, HT, DIAM, ORIENTATION, H_TYPE, VL2); });
    x.stmt([&] {
        kt::heat::SpecifiedDuty(x, "KT_Eqn70", 190504968, *this, T, Q);
    });
    // Takes the specified drop, P and P_MIN and relates them to P_DROP, the drop actually used in
    // KT_Eqn40. P_DROPR is therefore the value to specify, not P_DROP.
    x.stmt([&] {
        kt::call<KTProc_PMINRAMP>(x, "KT_Eqn71", 190505624, 0, [&](auto& a) {
            a.ref(P_DROPR);
            a.ref(P);
            a.ref(P_MIN);
            a.ref(P_DROP);
        });
    });
}

// Both pass types are instantiated here because the template is defined only in this source file;
// other translation units rely on these lines to link.
template void KT_DECANTERKOL::EquationSection(kt::CountPass<KT_DECANTERKOL>&);
template void KT_DECANTERKOL::EquationSection(kt::SymbolicPass<KT_DECANTERKOL>&);
