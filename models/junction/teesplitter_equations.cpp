// The tee splitter's equations, stated once for the counting and the symbolic pass.
#include "tee_equations.h"
#include "teesplitter.h"

using namespace kt::op;

namespace {

using M = KT_TEESPLITTER;

// Each product's state at its own port's pressure.
KT_TEE_PHASE_BINDINGS(M, OUT_P.P, OUT_LEG.P)

// Polymer and catalyst attributes pass from the feed to both products.
template <class Pass>
void Polymer(Pass& x, M& m, const char* phases)
{
    using kt::Is;
    using kt::tee::From;
    using kt::tee::To;
    // A feed without polymer leaves here at the latest in the catalyst branch, so no moment,
    // distribution or site tie is stated and neither DISTRIBUTION nor SITES is read. With catalyst
    // absent as well, nothing at all is stated.
    if (Is(x.read(m.POLYMER_IN_FEED), "No")) {
        if (!Is(x.read(m.CATALYST_IN_FEED), "Yes")) return;
        To(x, m, m.OUT_P).Catalyst("KT_Eqn168", "KT_Eqn169");
        To(x, m, m.OUT_LEG).Catalyst("KT_Eqn170", "KT_Eqn171");
        From(x, m, m.IN_F).Catalyst("KT_Eqn172", "KT_Eqn173");
        return;
    }
    // The names are taken by position, so their order has to stay as Moments expects it; swapping
    // two would label the wrong equations without a compile error.
    kt::tee::Moments(x, m, phases,
                     {"KT_Eqn174", "KT_Eqn175", "KT_Eqn176", "KT_Eqn177", "KT_Eqn178", "KT_Eqn179", "KT_Eqn180",
                      "KT_Eqn181", "KT_Eqn182", "KT_Eqn183", "KT_Eqn184", "KT_Eqn185"});
    // The option may be missing from the model. That fails the pass instead of counting as "off",
    // because the number of equations depends on the answer.
    auto* distribution = kt::ptr(m.DISTRIBUTION);
    if (!distribution) return x.fail();
    if (Is(x.read(*distribution), "On")) {
        To(x, m, m.OUT_P).Distribution("KT_Eqn186");
        To(x, m, m.OUT_LEG).Distribution("KT_Eqn187");
        From(x, m, m.IN_F).Distribution("KT_Eqn188");
    }
    // This one value of SITES selects the ties without per-site terms and returns. The two sets
    // are alternatives: falling through to the site ties below would state the scaled quantities
    // twice.
    if (x.read(m.SITES) == KT_SetValue(8)) {
        From(x, m, m.IN_F).Scalars("KT_Eqn189");
        From(x, m, m.IN_F).Segments("KT_Eqn190");
        To(x, m, m.OUT_P).Segments("KT_Eqn191");
        To(x, m, m.OUT_P).Scalars("KT_Eqn192");
        To(x, m, m.OUT_LEG).Segments("KT_Eqn193");
        To(x, m, m.OUT_LEG).Scalars("KT_Eqn194");
        return kt::tee::ScaledWithoutSites(x, m, "KT_Eqn195", "KT_Eqn196", "KT_Eqn197", "KT_Eqn198");
    }
    From(x, m, m.IN_F).Sites("KT_Eqn199");
    From(x, m, m.IN_F).SiteSegments("KT_Eqn200");
    // Without catalyst in the feed CATSITE_IN and CATSCALAR_IN are left to the products' ties.
    if (Is(x.read(m.CATALYST_IN_FEED), "Yes")) From(x, m, m.IN_F).Catalyst("KT_Eqn201", "KT_Eqn202");
    To(x, m, m.OUT_P).WithSites("KT_Eqn203", "KT_Eqn204", "KT_Eqn205", "KT_Eqn206");
    To(x, m, m.OUT_LEG).WithSites("KT_Eqn207", "KT_Eqn208", "KT_Eqn209", "KT_Eqn210");
    kt::tee::ScaledWithSites(x, m, "KT_Eqn211", "KT_Eqn212", "KT_Eqn213", "KT_Eqn214");
}

}  // namespace

// Each x.stmt holds one group of equations. Where the flow direction matters, the group asks
// reverse(), states the reverse-flow set and returns, so the forward set after it is an
// alternative and never an addition. Since one body serves both passes, a new condition has to
// come out the same in each, or the count would not fit the equations built.
template <class Pass>
void KT_TEESPLITTER::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::Over;
    auto& comps = ComponentList();
    const char* phases = x.read(VALIDPHASES);

    PhaseTies(x, *this, phases);
    // A lambda, so the direction is asked for inside the statement that needs it and not once
    // ahead of them all.
    auto reverse = [&] { return kt::ReverseFlow(x, *this); };

    // In reverse flow every stream enters the balances with at least EPS / NS: the feed with its
    // forward flow, each product with its backward flow.
    auto floor = [&] { return Divide(EPS, NS); };
    // A feed that runs backward counts as the floor: with a floor of 0.001, a flow of -5 gives
    // 0.001 and a flow of 10 gives 10.
    auto feed = [&] { return Max(floor(), IN_F.F); };
    // Product flows are positive when leaving, so backflow is negative and the floor is negated.
    // With the same 0.001, a flow of 10 gives -0.001 and a flow of -3 gives -3.
    auto backP = [&] { return Min(Negate(floor()), OUT_P.F); };
    auto backLeg = [&] { return Min(Negate(floor()), OUT_LEG.F); };
    // Subtracting the negative backflows adds their size: feed 10, product -3 and leg -0.001 make
    // 13.001. With a positive floor the result stays above zero even when all flows are zero, so Z
    // and H remain determined.
    auto inflow = [&] { return Minus(Minus(feed(), backP()), backLeg()); };
    // E1 = E4 - E3 - E2, sent as E1 + (E2 + (E3 - E4)).
    auto mixing = [&](auto&& e1, auto&& e2, auto&& e3, auto&& e4) { return Plus(e1, Plus(e2, Minus(e3, e4))); };
    // The sum of the split fractions over the outlets' literal, built afresh for each sum.
    auto splits = [&] { return Sigma(kt::Literal("leg\"product\""), [&](const char* s) { return at(SF, s); }); };

    // Component balance and split.
    x.stmt([&] {
        if (reverse()) {
            x.each(Over(comps), [&](const char* c) {
                // Flow-weighted mixing: Z times the inflow equals what the feed and the two
                // backflows bring. Feed 10 at 0.5 and product backflow -10 at 0.3, the leg
                // neglected, give (5 + 3) / 20 = 0.4.
                x.eq("KT_Eqn77", mixing(Times(at(Z, c), inflow()), Times(backLeg(), at(OUT_LEG.ZREV, c)),
                                        Times(backP(), at(OUT_P.ZREV, c)), Times(feed(), at(IN_F.Z, c))));
            });
            // Uses the plain flows, not the floored ones, so the floor touches the mixture's
            // composition but not the total balance.
            x.eq("overallbal", Equals(IN_F.F, Plus(OUT_P.F, OUT_LEG.F)));
            x.each(Both(OUT_P.ComponentList(), comps), [&](const char* c) { x.eq("outPz", Equals(at(OUT_P.Z, c), at(Z, c))); });
            // The feed's reverse composition is the mixture's too, so material running back
            // upstream carries Z.
            x.each(Both(IN_F.ComponentList(), comps), [&](const char* c) { x.eq("inFzrev", Equals(at(IN_F.ZREV, c), at(Z, c))); });
            x.each(Both(OUT_LEG.ComponentList(), comps),
                   [&](const char* c) { x.eq("OutLegz", Equals(at(OUT_LEG.Z, c), at(Z, c))); });
            return;
        }
        // In forward flow the feed is copied to F_IN and Z_IN first, and the splits and product
        // compositions below refer to these copies.
        x.eq("Fineq", Equals(F_IN, IN_F.F));
        x.each(Over(comps), [&](const char* c) { x.eq("zineq", Equals(at(Z_IN, c), at(IN_F.Z, c))); });
        if (x.read(PDRIVEN)) {
            // Both sides carry the sum of the fractions. Adding this equation and the next gives
            // total outflow times the sum equal to F_IN times the sum, so the flows balance at any
            // nonzero sum, also while sigmasf is not yet met.
            x.eq("sfPPD", Equals(Times(OUT_P.F, splits()), Times(at(SF, "PRODUCT"), F_IN)));
            x.eq("sflegPD", Equals(Times(OUT_LEG.F, splits()), Times(at(SF, "LEG"), F_IN)));
        } else {
            // Here the fractions act directly: F_IN 100 with 0.7 and 0.3 gives 70 and 30. The
            // total balances through sigmasf alone, as this branch states no overall balance.
            x.eq("sfPFD", Equals(OUT_P.F, Times(at(SF, "PRODUCT"), F_IN)));
            x.eq("sflegFD", Equals(OUT_LEG.F, Times(at(SF, "LEG"), F_IN)));
        }
        x.eq("sigmasf", Equals(splits(), 1.0));
        x.each(Over(comps), [&](const char* c) { x.eq("zin", Equals(at(Z, c), at(Z_IN, c))); });
        x.each(Both(OUT_P.ComponentList(), comps), [&](const char* c) { x.eq("outPzin", Equals(at(OUT_P.Z, c), at(Z_IN, c))); });
        x.each(Both(OUT_LEG.ComponentList(), comps),
               [&](const char* c) { x.eq("outlegzin", Equals(at(OUT_LEG.Z, c), at(Z_IN, c))); });
    });
    // Enthalpy.
    x.stmt([&] {
        if (reverse()) {
            // The same weights as in KT_Eqn77, now for enthalpy; a change to the floors or signs
            // must reach both. Feed 10 at enthalpy 2 and product backflow -10 at 4 give H = 3,
            // again neglecting the leg.
            x.eq("meanh", mixing(Times(H, inflow()), Times(backLeg(), OUT_LEG.HREV), Times(backP(), OUT_P.HREV),
                                 Times(feed(), IN_F.H)));
            x.eq("OUthPD", Equals(OUT_P.H, H));
            x.eq("OutlegPD", Equals(OUT_LEG.H, H));
            x.eq("InfhrevPD", Equals(IN_F.HREV, H));
            return;
        }
        x.eq("hinFD", Equals(H_IN, IN_F.H));
        // Without backflow nothing mixes, so H is simply the feed's enthalpy.
        x.eq("hinFD2", Equals(H_IN, H));
        x.eq("outPh", Equals(OUT_P.H, H_IN));
        x.eq("outlegH", Equals(OUT_LEG.H, H_IN));
    });
    // The fraction the streams carry.
    x.stmt([&] {
        if (reverse()) {
            x.eq("InAvPD", Equals(IN_F_AV, IN_F.AV));
            x.eq("OutPAvrevPD", Equals(OUT_P_AVREV, OUT_P.AVREV));
            x.eq("OutlegAvrevPD", Equals(OUT_LEG_AVREV, OUT_LEG.AVREV));
            // The largest of the three values, not a flow-weighted mean as for Z and H: 0.2, 0.5
            // and 0.1 give 0.5. Max takes two arguments, hence the nesting.
            x.eq("AvPD", Equals(AV, Max(Max(IN_F_AV, OUT_P_AVREV), OUT_LEG_AVREV)));
            x.eq("InAvrevPD", Equals(IN_F.AVREV, AV));
            x.eq("OutPAvPD", Equals(OUT_P.AV, AV));
            x.eq("OutlegAvPD", Equals(OUT_LEG.AV, AV));
            return;
        }
        // The feed's value goes straight to both products; AV and the copies used in reverse flow
        // get no equation in this branch.
        x.eq("OutPAvFD", Equals(OUT_P.AV, IN_F.AV));
        x.eq("OutlegAvFD", Equals(OUT_LEG.AV, IN_F.AV));
    });
    x.stmt([&] { x.eq("OutPslip", Equals(OUT_P.SLIP, 1.0)); });
    x.stmt([&] { x.eq("Outlegslip", Equals(OUT_LEG.SLIP, 1.0)); });
    x.stmt([&] {
        // Twelve names, matched by position; the leg's list below must keep the same order.
        kt::tee::Densities(x, phases,
                           {"MwVeq", "RhoVeq", "MwLeq", "RhoLeq", "RhomlLeq", "RhoVLeq", "MwVLeq", "RhomlVLeq", "RhoVLLeq",
                            "MwVLLeq", "Rhoml1VLLeq", "Rhoml2VLLeq"},
                           kt::tee::MixedVars(*this));
    });
    x.stmt([&] {
        kt::tee::Densities(x, phases,
                           {"MwlegVeq", "RholegVeq", "MwlegLeq", "RholegLeq", "RhomllegLeq", "RHolegVLeq", "MwlegVLeq",
                            "RhomllegVLeq", "RholegVLLeq", "MwlegVLLeq", "Rhoml1legVLLeq", "Rhoml2legVLLeq"},
                           kt::tee::LegVars(*this));
    });
    // Each product's flows, at the tee's mixture density and molar weight.
    auto volumePerMole = [&] {
        // A mole-weighted mean, divided by the sum of Z so that it holds while the fractions do
        // not yet add up to one. Equal fractions with volumes 0.02 and 0.04 give 0.03; the sum
        // must not be zero.
        return Divide(Sigma(Over(comps), [&](const char* c) { return Times(at(Z, c), at(VLSTDC, c)); }),
                      Sigma(Over(comps), [&](const char* c) { return at(Z, c); }));
    };
    // Written as a product, so RHO is never a divisor: a flow of 10 at density 0.5 gives a volume
    // flow of 20.
    x.stmt([&] { x.eq("OutPFvol", Equals(OUT_P.F, Times(at(FVOL, "PRODUCT"), RHO))); });
    x.stmt([&] { x.eq("OutlegFvol", Equals(OUT_LEG.F, Times(at(FVOL, "LEG"), RHO))); });
    x.stmt([&] { x.eq("OutPFout", Equals(OUT_P.F, at(FOUT, "PRODUCT"))); });
    x.stmt([&] { x.eq("OutlegFout", Equals(OUT_LEG.F, at(FOUT, "LEG"))); });
    x.stmt([&] { x.eq("OutPFmass", Equals(Times(OUT_P.F, MW), at(FMASS, "PRODUCT"))); });
    x.stmt([&] { x.eq("OutlefFmass", Equals(Times(OUT_LEG.F, MW), at(FMASS, "LEG"))); });
    x.stmt([&] { x.eq("FvlPFmass", Equals(at(FVLSTD, "product"), Times(at(FOUT, "product"), volumePerMole()))); });
    x.stmt([&] { x.eq("FvllegFmass", Equals(at(FVLSTD, "leg"), Times(at(FOUT, "leg"), volumePerMole()))); });
    // FVLSTD already follows from FvlPFmass, so this equation settles the standard density: mass
    // flow 300 over volume flow 0.3 gives 1000.
    x.stmt([&] { x.eq("FvlPRho", Equals(Times(at(FVLSTD, "PRODUCT"), at(RHOML_STD, "PRODUCT")), at(FMASS, "PRODUCT"))); });
    x.stmt([&] { x.eq("FvllegRho", Equals(Times(at(FVLSTD, "LEG"), at(RHOML_STD, "LEG")), at(FMASS, "LEG"))); });
    // Pressures: the straight line keeps the feed's, the leg loses the drop.
    x.stmt([&] { x.eq("InFP", Equals(IN_F.P, P_IN)); });
    x.stmt([&] { x.eq("OutPP", Equals(OUT_P.P, P)); });
    x.stmt([&] { x.eq("OutlegP", Equals(OUT_LEG.P, Minus(P_IN, P_DROP))); });
    // Holds in both flow directions; through it OUT_P.P equals the feed's pressure.
    x.stmt([&] { x.eq("Pin", Equals(P, P_IN)); });
    x.stmt([&] {
        kt::tee::LegState(x, *this, OUT_LEG, reverse(),
                          {"Khforw", "KT_Eqn150", "KT_Eqn151", "Khrev", "KT_Eqn153", "KT_Eqn154", "KT_If20", "khflow",
                           "KT_Eqn156", "KT_Eqn157"});
    });
    kt::tee::LegHydraulics(x, *this, OUT_LEG);
    x.stmt([&] {
        kt::tee::PressureDrop(x, *this, reverse(), kt::tee::DropFirst::Applied, "PdropC", "Pdropramp", 222849728);
    });
    x.stmt([&] { x.eq("outPT", Equals(OUT_P.T, T)); });
    x.stmt([&] { x.eq("OutlegT", Equals(OUT_LEG.T, T)); });
    // In forward flow this statement stays empty and IN_F.TREV gets no equation here.
    x.stmt([&] {
        if (reverse()) x.eq("InFTrev", Equals(IN_F.TREV, T));
    });
    x.stmt([&] { x.eq("OutPvol", Equals(1.0, Times(OUT_P.V, RHO))); });
    x.stmt([&] { x.eq("OutlegVol", Equals(1.0, Times(OUT_LEG.V, RHO))); });
    x.stmt([&] { Polymer(x, *this, phases); });
}

// The template's body is in this source file, so both passes have to be instantiated here; a
// further pass type needs its own line or it will not link.
template void KT_TEESPLITTER::EquationSection(kt::CountPass<KT_TEESPLITTER>&);
template void KT_TEESPLITTER::EquationSection(kt::SymbolicPass<KT_TEESPLITTER>&);
