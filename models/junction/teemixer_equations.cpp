// The tee mixer's equations, stated once for the counting and the symbolic pass.
#include "tee_equations.h"
#include "teemixer.h"

using namespace kt::op;

namespace {

using M = KT_TEEMIXER;

// The mixed state at the model's pressure, the leg's at the leg port's.
KT_TEE_PHASE_BINDINGS(M, P, IN_LEG.P)

// Polymer and catalyst attributes and the distribution: one statement. A single carrying feed
// passes its attributes through; two are mixed weighted by flow times the carried component's
// mole fraction.
template <class Pass>
void Polymer(Pass& x, M& m, const char* phases)
{
    using kt::at;
    using kt::Is;
    using kt::Over;
    using kt::tee::From;
    using kt::tee::To;
    // The options are read through the pass rather than directly, so the pass sees which values
    // the choice of equations depends on.
    auto no = [&](auto& option) { return Is(x.read(option), "No"); };
    auto yes = [&](auto& option) { return Is(x.read(option), "Yes"); };
    // attribute * F_IN * Z_IN(p) = feed's attribute * F * Z(p) + leg's.
    auto mixed = [&](auto&& mine, auto&& feeds, auto&& legs, const char* p) {
        // Stated as a product rather than a quotient, so no flow or fraction is divided by. With
        // attribute 10 at flow 2 in the feed, 20 at flow 6 in the leg and a mole fraction of 0.5
        // throughout, the right side is 10 + 60 = 70, the left is the mixed attribute times 4, and
        // the mixed attribute comes to 17.5.
        return Equals(Times(Times(mine, m.F_IN), at(m.Z_IN, p)),
                      Plus(Times(Times(feeds, m.IN_F.F), at(m.IN_F.Z, p)), Times(Times(legs, m.IN_LEG.F), at(m.IN_LEG.Z, p))));
    };
    // The first two branches need exactly one feed with catalyst. The last one takes whatever
    // remains, which is both feeds and, when called for a polymer with sites, also neither. In the
    // mixing pair, name 0 belongs to the site attributes and name 1 to the scalar ones.
    auto catalyst = [&](const char* fromFeed[2], const char* fromLeg[2], const char* mixing[2]) {
        if (yes(m.CATALYST_IN_FEED) && no(m.CATALYST_IN_LEG)) {
            From(x, m, m.IN_F).Catalyst(fromFeed[0], fromFeed[1]);
        } else if (yes(m.CATALYST_IN_LEG) && no(m.CATALYST_IN_FEED)) {
            From(x, m, m.IN_LEG).Catalyst(fromLeg[0], fromLeg[1]);
        } else {
            x.each(Over(m.SITES), [&](auto s) {
                x.each(Over(m.CATSITEATTS), [&](const char* a) {
                    x.each(Over(m.CATALYST), [&](const char* p) {
                        x.eq(mixing[0], mixed(at(m.CATSITE_IN, s, a), at(m.IN_F.CATSITE, s, a), at(m.IN_LEG.CATSITE, s, a), p));
                    });
                });
            });
            x.each(Over(m.CATATTS), [&](const char* a) {
                x.each(Over(m.CATALYST), [&](const char* p) {
                    x.eq(mixing[1], mixed(at(m.CATSCALAR_IN, a), at(m.IN_F.CATSCALAR, a), at(m.IN_LEG.CATSCALAR, a), p));
                });
            });
        }
    };

    // Without polymer the statement ends in this block: either the catalyst equations alone or
    // nothing at all. The code below can therefore count on a feed whose polymer option is not
    // "No".
    if (no(m.POLYMER_IN_FEED) && no(m.POLYMER_IN_LEG)) {
        if (!(yes(m.CATALYST_IN_FEED) || yes(m.CATALYST_IN_LEG))) return;
        To(x, m, m.OUT_P).Catalyst("KT_Eqn159", "KT_Eqn160");
        const char* feed[2] = {"KT_Eqn161", "KT_Eqn162"};
        const char* leg[2] = {"KT_Eqn163", "KT_Eqn164"};
        const char* mixing[2] = {"KT_Eqn165", "KT_Eqn166"};
        return catalyst(feed, leg, mixing);
    }
    // Only one feed carries polymer when the other's option says "No".
    const bool onlyFeed = yes(m.POLYMER_IN_FEED) && no(m.POLYMER_IN_LEG);
    const bool onlyLeg = !onlyFeed && yes(m.POLYMER_IN_LEG) && no(m.POLYMER_IN_FEED);

    kt::tee::Moments(x, m, phases,
                     {"KT_Eqn167", "KT_Eqn168", "KT_Eqn169", "KT_Eqn170", "KT_Eqn171", "KT_Eqn172", "KT_Eqn173",
                      "KT_Eqn174", "KT_Eqn175", "KT_Eqn176", "KT_Eqn177", "KT_Eqn178"});

    auto* distribution = kt::ptr(m.DISTRIBUTION);
    // A missing option fails the pass here, after the moment equations have been stated and before
    // any attribute equation.
    if (!distribution) return x.fail();
    if (Is(x.read(*distribution), "On")) {
        To(x, m, m.OUT_P).Distribution("KT_Eqn179");
        if (onlyFeed) {
            From(x, m, m.IN_F).Distribution("KT_Eqn180");
        } else if (onlyLeg) {
            From(x, m, m.IN_LEG).Distribution("KT_Eqn181");
        } else {
            x.each(Over(m.RSET), [&](auto r) {
                x.each(Over(m.POLYMER), [&](const char* p) {
                    // The same weighting as in mixed, written out with a factor of 1000 on both
                    // sides. The factor leaves the solution as it is and enlarges the equation's
                    // residual a thousandfold.
                    x.eq("KT_Eqn182",
                         Equals(Times(1000, Times(Times(m.F_IN, at(m.Z_IN, p)), at(m.W, r))),
                                Times(1000, Plus(Times(Times(m.IN_F.F, at(m.IN_F.Z, p)), at(m.IN_F.W, r)),
                                                 Times(Times(m.IN_LEG.F, at(m.IN_LEG.Z, p)), at(m.IN_LEG.W, r))))));
                });
            });
        }
    }

    // This branch returns at its end, so the site equations and the catalyst call below belong to
    // polymers with sites.
    if (x.read(m.SITES) == KT_SetValue(8)) {
        // Polymer without sites.
        if (onlyFeed) {
            From(x, m, m.IN_F).Scalars("KT_Eqn183");
            From(x, m, m.IN_F).Segments("KT_Eqn184");
        } else if (onlyLeg) {
            From(x, m, m.IN_LEG).Scalars("KT_Eqn185");
            From(x, m, m.IN_LEG).Segments("KT_Eqn186");
        } else {
            x.each(Over(m.ATTS), [&](const char* a) {
                x.each(Over(m.POLYMER), [&](const char* p) {
                    x.eq("KT_Eqn187", mixed(at(m.POLSCALAR_IN, a), at(m.IN_F.POLSCALAR, a), at(m.IN_LEG.POLSCALAR, a), p));
                });
            });
            x.each(Over(m.SEGATTS), [&](const char* a) {
                x.each(Over(m.SEGMENTS), [&](const char* g) {
                    x.each(Over(m.POLYMER), [&](const char* p) {
                        x.eq("KT_Eqn188", mixed(at(m.POLSEG_IN, g, a), at(m.IN_F.POLSEG, g, a), at(m.IN_LEG.POLSEG, g, a), p));
                    });
                });
            });
        }
        To(x, m, m.OUT_P).Segments("KT_Eqn189");
        To(x, m, m.OUT_P).Scalars("KT_Eqn190");
        return kt::tee::ScaledWithoutSites(x, m, "KT_Eqn191", "KT_Eqn192", "KT_Eqn193", "KT_Eqn194");
    }

    // Polymer with sites.
    if (onlyFeed) {
        From(x, m, m.IN_F).Sites("KT_Eqn195");
        From(x, m, m.IN_F).SiteSegments("KT_Eqn196");
    } else if (onlyLeg) {
        From(x, m, m.IN_LEG).Sites("KT_Eqn197");
        From(x, m, m.IN_LEG).SiteSegments("KT_Eqn198");
    } else {
        // Mixing is done site by site, with the polymer's mole fraction as weight for all sites.
        // POLSITE is indexed by site first, POLSITESEG by segment first, whatever the nesting of
        // the loops.
        x.each(Over(m.SITES), [&](auto s) {
            x.each(Over(m.SITEATTS), [&](const char* a) {
                x.each(Over(m.POLYMER), [&](const char* p) {
                    x.eq("KT_Eqn199", mixed(at(m.POLSITE_IN, s, a), at(m.IN_F.POLSITE, s, a), at(m.IN_LEG.POLSITE, s, a), p));
                });
            });
            x.each(Over(m.SITESEGATTS), [&](const char* a) {
                x.each(Over(m.SEGMENTS), [&](const char* g) {
                    x.each(Over(m.POLYMER), [&](const char* p) {
                        x.eq("KT_Eqn200", mixed(at(m.POLSITESEG_IN, g, s, a), at(m.IN_F.POLSITESEG, g, s, a),
                                                at(m.IN_LEG.POLSITESEG, g, s, a), p));
                    });
                });
            });
        });
    }
    const char* feed[2] = {"KT_Eqn201", "KT_Eqn202"};
    const char* leg[2] = {"KT_Eqn203", "KT_Eqn204"};
    const char* mixing[2] = {"KT_Eqn205", "KT_Eqn206"};
    // The helper is shared with the polymer-free path above, and the separate names keep the two
    // paths' equations apart.
    catalyst(feed, leg, mixing);
    To(x, m, m.OUT_P).WithSites("KT_Eqn207", "KT_Eqn208", "KT_Eqn209", "KT_Eqn210");
    kt::tee::ScaledWithSites(x, m, "KT_Eqn211", "KT_Eqn212", "KT_Eqn213", "KT_Eqn214");
}

}  // namespace

// States the tee's equations as a row of independent statements. A return inside one of them
// leaves that statement alone, and the next still runs. The same body serves both passes, so a
// branch has to come out the same in each, or the number of equations counted would not match the
// number stated.
template <class Pass>
void KT_TEEMIXER::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::Is;
    using kt::Over;
    auto& comps = ComponentList();
    // Read once and handed to the phase ties, both density statements and the polymer statement,
    // so these agree on the phases.
    const char* phases = x.read(VALIDPHASES);

    PhaseTies(x, *this, phases);
    auto reverse = [&] { return kt::ReverseFlow(x, *this); };

    // In reverse flow every stream enters the balances with at least EPS / NS.
    auto floor = [&] { return Divide(EPS, NS); };
    // The floored flows pick out what enters the tee: a feed enters when positive, the product
    // when negative. With a floor of 0.001, a feed of 5, a leg of -2 and a product of 3, feed() is
    // 5, leg() is 0.001, back() is -0.001 and inflow() is 5.002, so the mixed state is nearly the
    // feed's. As long as the floor is positive, inflow() stays above zero and the mixed state
    // remains determined even when all flows stop.
    auto feed = [&] { return Max(floor(), IN_F.F); };
    auto leg = [&] { return Max(floor(), IN_LEG.F); };
    auto back = [&] { return Min(Negate(floor()), OUT_P.F); };
    auto inflow = [&] { return Minus(Plus(feed(), leg()), back()); };

    // Component balance.
    x.stmt([&] {
        // back() is negative, so subtracting its term adds the product's returning material. The
        // total balance uses the plain signed flows, because floored ones would not close. The
        // mixed composition then goes to the product and to the feeds' reverse values, which is
        // what leaves through a feed that runs backwards.
        if (reverse()) {
            x.each(Over(comps), [&](const char* c) {
                x.eq("KT_Eqn77", Equals(Times(at(Z, c), inflow()),
                                        Minus(Plus(Times(feed(), at(IN_F.Z, c)), Times(leg(), at(IN_LEG.Z, c))),
                                              Times(back(), at(OUT_P.ZREV, c)))));
            });
            x.eq("KT_Eqn78", Equals(Plus(IN_F.F, IN_LEG.F), OUT_P.F));
            x.each(Both(OUT_P.ComponentList(), comps), [&](const char* c) { x.eq("KT_Eqn79", Equals(at(OUT_P.Z, c), at(Z, c))); });
            x.each(Both(IN_F.ComponentList(), comps), [&](const char* c) { x.eq("KT_Eqn80", Equals(at(IN_F.ZREV, c), at(Z, c))); });
            x.each(Both(IN_LEG.ComponentList(), comps),
                   [&](const char* c) { x.eq("KT_Eqn81", Equals(at(IN_LEG.ZREV, c), at(Z, c))); });
            return;
        }
        x.eq("KT_Eqn82", Equals(F_IN, Plus(IN_F.F, IN_LEG.F)));
        x.each(Over(comps), [&](const char* c) {
            // At very small flow the weighted balance no longer fixes the composition, so the
            // plain average takes over. Flows 3 and 1 with fractions 0.2 and 0.6 give (0.6 + 0.6)
            // / 4 = 0.3; below the threshold the same fractions give 0.4. Both branches state one
            // equation per component, so the count does not depend on the flow.
            x.cond(
                "KT_If12", Gt(F_IN, EPS),
                [&] {
                    x.eq("KT_Eqn83", Equals(Times(F_IN, at(Z_IN, c)),
                                            Plus(Times(IN_F.F, at(IN_F.Z, c)), Times(IN_LEG.F, at(IN_LEG.Z, c)))));
                },
                [&] { x.eq("KT_Eqn84", Equals(Times(2, at(Z_IN, c)), Plus(at(IN_F.Z, c), at(IN_LEG.Z, c)))); });
        });
        x.eq("KT_Eqn85", Equals(OUT_P.F, F_IN));
        x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn86", Equals(at(Z, c), at(Z_IN, c))); });
        x.each(Both(OUT_P.ComponentList(), comps), [&](const char* c) { x.eq("KT_Eqn87", Equals(at(OUT_P.Z, c), at(Z_IN, c))); });
    });
    // Enthalpy balance.
    x.stmt([&] {
        if (reverse()) {
            // The enthalpies are weighted with the same floored flows as the composition, so both
            // describe the same mixture. The ports' forward and reverse enthalpies then take the
            // mixed value.
            x.eq("KT_Eqn88", Equals(Times(H, inflow()),
                                    Minus(Plus(Times(feed(), IN_F.H), Times(leg(), IN_LEG.H)), Times(back(), OUT_P.HREV))));
            x.eq("KT_Eqn89", Equals(OUT_P.H, H));
            x.eq("KT_Eqn90", Equals(IN_F.HREV, H));
            x.eq("KT_Eqn91", Equals(IN_LEG.HREV, H));
            return;
        }
        // The test matches the one in the component balance, so composition and enthalpy change to
        // plain averages together.
        x.cond(
            "KT_If14", Gt(F_IN, EPS),
            [&] { x.eq("KT_Eqn92", Equals(Times(F_IN, H_IN), Plus(Times(IN_F.F, IN_F.H), Times(IN_LEG.F, IN_LEG.H)))); },
            [&] { x.eq("KT_Eqn93", Equals(Times(2, H_IN), Plus(IN_F.H, IN_LEG.H))); });
        x.eq("KT_Eqn94", Equals(H_IN, H));
        x.eq("KT_Eqn95", Equals(OUT_P.H, H_IN));
    });
    // The fraction the streams carry.
    x.stmt([&] {
        // The largest value wins and nothing is weighted by flow: 0.02 in the feed and 0.05 in the
        // leg give 0.05. In reverse flow the product's returning value competes as well.
        if (reverse()) {
            x.eq("KT_Eqn96", Equals(IN_F_AV, IN_F.AV));
            x.eq("KT_Eqn97", Equals(IN_LEG_AV, IN_LEG.AV));
            x.eq("KT_Eqn98", Equals(OUT_P_AVREV, OUT_P.AVREV));
            x.eq("KT_Eqn99", Equals(AV, Max(Max(IN_F_AV, IN_LEG_AV), OUT_P_AVREV)));
            x.eq("KT_Eqn100", Equals(IN_F.AVREV, AV));
            x.eq("KT_Eqn101", Equals(IN_LEG.AVREV, AV));
            x.eq("KT_Eqn102", Equals(OUT_P.AV, AV));
            return;
        }
        x.eq("KT_Eqn103", Equals(OUT_P.AV, Max(IN_F.AV, IN_LEG.AV)));
    });
    x.stmt([&] { x.eq("KT_Eqn104", Equals(OUT_P.SLIP, 1.0)); });
    // Mixture and leg feed density and molar weight.
    x.stmt([&] {
        // The names are taken by position, so this list and the leg's list below must keep the
        // same order.
        kt::tee::Densities(x, phases,
                           {"MwVeq", "RhoVeq", "MwLeq", "RhoLeq", "RhomLeq", "RhoVLeq", "MwVLeq", "RhomlVLeq", "RhoVLLeq",
                            "MwVLLeq", "Rhoml1VLLeq", "Rhoml2VLLeq"},
                           kt::tee::MixedVars(*this));
    });
    x.stmt([&] {
        kt::tee::Densities(x, phases,
                           {"MwlegV", "RholegV", "MwlegL", "RholegL", "RhomlegL", "RholegVL", "MwlegVL", "RhomllegVL",
                            "RholegVLL", "MwlegVLL", "Rhoml1legVLL", "Rhoml2legVLL"},
                           kt::tee::LegVars(*this));
    });
    // The product's flows.
    x.stmt([&] { x.eq("OutPFvol", Equals(OUT_P.F, Times(FVOL, RHO))); });
    x.stmt([&] { x.eq("OutPFout", Equals(OUT_P.F, FOUT)); });
    x.stmt([&] { x.eq("OutPFmass", Equals(Times(OUT_P.F, MW), FMASS)); });
    x.stmt([&] {
        // Dividing by the sum of the fractions keeps the mean volume right even while they do not
        // add up to one. Half and half of 0.02 and 0.04 gives 0.03, so FOUT = 100 makes FVLSTD 3,
        // and a mass flow of 1800 then gives RHOML_STD = 600.
        x.eq("OutFvlstd", Equals(FVLSTD, Times(FOUT, Divide(Sigma(Over(comps), [&](const char* c) { return Times(at(Z, c), at(VLSTDC, c)); }),
                                                            Sigma(Over(comps), [&](const char* c) { return at(Z, c); })))));
    });
    x.stmt([&] { x.eq("OutFmass", Equals(Times(FVLSTD, RHOML_STD), FMASS)); });
    // Inlet pressures: driven by the pressures, or the lower of the two arriving ones.
    x.stmt([&] {
        // Pressure driven, the port pressures are tied to P_IN: with P_IN at 8 and a drop of 1 the
        // leg port stands at 9.
        if (x.read(PDRIVEN)) {
            x.eq("PDInP", Equals(IN_F.P, P_IN));
            x.eq("PDInlegP", Equals(IN_LEG.P, Plus(P_IN, P_DROP)));
            return;
        }
        // Otherwise the drop is taken off the leg before comparing: a leg at 10 with a drop of 1
        // arrives at 9, a straight feed at 8 is lower, and P_IN becomes 8.
        x.eq("FDPleg", Equals(PLEG, Minus(IN_LEG.P, P_DROP)));
        x.eq("FDPstraight", Equals(PSTRAIGHT, IN_F.P));
        x.eq("FDPin", Equals(P_IN, Min(PLEG, PSTRAIGHT)));
    });
    // The straight line carries no loss of its own: P_IN, P and the product pressure are equal.
    x.stmt([&] { x.eq("Pintee", Equals(P, P_IN)); });
    x.stmt([&] { x.eq("straightP", Equals(OUT_P.P, P)); });
    // The leg's velocity heads and the state it brings, by the leg flow's direction.
    x.stmt([&] {
        kt::tee::LegState(x, *this, IN_LEG, reverse(),
                          {"Khforw", "zlegforw", "hlegforw", "Khrev", "zlegrev", "hlegrev", "KT_If26", "khflow",
                           "KT_Eqn148", "KT_Eqn149"});
    });
    kt::tee::LegHydraulics(x, *this, IN_LEG);
    // The leg's pressure drop, ramped toward P_MIN by the routine in forward flow.
    x.stmt([&] {
        kt::tee::PressureDrop(x, *this, reverse(), kt::tee::DropFirst::Correlation, "P_dropC_eq_rflow", "P_dropC_eq",
                              222599392);
    });
    x.stmt([&] { x.eq("KT_Eqn155", Equals(OUT_P.T, T)); });
    // These have equations in reverse flow only; in forward flow Assignments specifies them, and
    // doing both would fix the same value twice.
    x.stmt([&] {
        if (!reverse()) return;
        x.eq("inTrev", Equals(IN_F.TREV, T));
        x.eq("inlegTrev", Equals(IN_LEG.TREV, T));
    });
    // The product's V is the reciprocal of the mixture's RHO, so 20 gives 0.05.
    x.stmt([&] { x.eq("molarvol", Equals(1.0, Times(OUT_P.V, RHO))); });
    x.stmt([&] { Polymer(x, *this, phases); });
}

// The template's body lives in this file, so a further kind of pass needs its own instantiation
// here to link.
template void KT_TEEMIXER::EquationSection(kt::CountPass<KT_TEEMIXER>&);
template void KT_TEEMIXER::EquationSection(kt::SymbolicPass<KT_TEEMIXER>&);
