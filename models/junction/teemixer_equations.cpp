// The tee mixer's equations, stated once for the counting and the symbolic pass.
#include "flash_attachment.h"
#include "kt_procedures.h"
#include "teemixer.h"

using namespace kt::op;

namespace {

using kt::attach::Binding;
using M = KT_TEEMIXER;

// Mixture: enthalpy, pressure, composition and temperature; single phases give MW their phase's.
const Binding<KT_PROPS_VAPOR, M> kVapor[] = {
    KT_BIND("KT_Eqn1", H, H), KT_BIND("KT_Eqn2", P, P), KT_BIND_COMPS("KT_Eqn3", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn4", T, T), KT_BIND("KT_Eqn5", RHOV, RHOV), KT_BIND("KT_Eqn6", MWV, MWV),
};
const Binding<KT_PROPS_LIQUID, M> kLiquid[] = {
    KT_BIND("KT_Eqn7", H, H), KT_BIND("KT_Eqn8", P, P), KT_BIND_COMPS("KT_Eqn9", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn10", T, T), KT_BIND("KT_Eqn11", RHOL, RHOL), KT_BIND("KT_Eqn12", MWL, MWL),
};
const Binding<KT_PROPS_FLASH2, M> kFlash2[] = {
    KT_BIND("KT_Eqn13", H, H),
    KT_BIND("KT_Eqn14", P, P),
    KT_BIND_COMPS("KT_Eqn15", Z, Z, ComponentList()),
    KT_BIND_COMPS("KT_Eqn16", X, X, ComponentList()),
    KT_BIND_COMPS("KT_Eqn17", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn18", LF, LF),
    KT_BIND("KT_Eqn19", VF, VF),
    KT_BIND("KT_Eqn20", T, T),
    KT_BIND("KT_Eqn21", HL, HL),
    KT_BIND("KT_Eqn22", RHOL, RHOL),
    KT_BIND("KT_Eqn23", MWL, MWL),
    KT_BIND("KT_Eqn24", HV, HV),
    KT_BIND("KT_Eqn25", RHOV, RHOV),
    KT_BIND("KT_Eqn26", MWV, MWV),
};
const Binding<KT_PROPS_FLASH3, M> kFlash3[] = {
    KT_BIND("KT_Eqn27", H, H),
    KT_BIND("KT_Eqn28", P, P),
    KT_BIND_COMPS("KT_Eqn29", Z, Z, ComponentList()),
    KT_BIND_COMPS("KT_Eqn30", X1, X1, ComponentList()),
    KT_BIND_COMPS("KT_Eqn31", X2, X2, ComponentList()),
    KT_BIND_COMPS("KT_Eqn32", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn33", LF1, LF1),
    KT_BIND("KT_Eqn34", LF2, LF2),
    KT_BIND("KT_Eqn35", VF, VF),
    KT_BIND("KT_Eqn36", T, T),
    KT_BIND("KT_Eqn37", HL1, HL1),
    KT_BIND("KT_Eqn38", HL2, HL2),
    KT_BIND("KT_Eqn39", RHOL1, RHOL1),
    KT_BIND("KT_Eqn40", RHOL2, RHOL2),
    KT_BIND("KT_Eqn41", MWL1, MWL1),
    KT_BIND("KT_Eqn42", MWL2, MWL2),
    KT_BIND("KT_Eqn43", HV, HV),
    KT_BIND("KT_Eqn44", RHOV, RHOV),
    KT_BIND("KT_Eqn45", MWV, MWV),
};
// Leg feed: at the leg port's own pressure, no temperature, only fractions, densities and weights.
const Binding<KT_PROPS_VAPOR, M> kVaporLeg[] = {
    KT_BIND("KT_Eqn46", H, HLEG),          KT_BIND("KT_Eqn47", P, IN_LEG.P),
    KT_BIND_COMPS("KT_Eqn48", Z, ZLEG, ComponentList()), KT_BIND("KT_Eqn49", RHOV, RHOV_LEG),
    KT_BIND("KT_Eqn50", MWV, MWV_LEG),
};
const Binding<KT_PROPS_LIQUID, M> kLiquidLeg[] = {
    KT_BIND("KT_Eqn51", H, HLEG),          KT_BIND("KT_Eqn52", P, IN_LEG.P),
    KT_BIND_COMPS("KT_Eqn53", Z, ZLEG, ComponentList()), KT_BIND("KT_Eqn54", RHOL, RHOL_LEG),
    KT_BIND("KT_Eqn55", MWL, MWL_LEG),
};
const Binding<KT_PROPS_FLASH2, M> kFlash2Leg[] = {
    KT_BIND("KT_Eqn56", H, HLEG),
    KT_BIND("KT_Eqn57", P, IN_LEG.P),
    KT_BIND_COMPS("KT_Eqn58", Z, ZLEG, ComponentList()),
    KT_BIND("KT_Eqn59", LF, LF_LEG),
    KT_BIND("KT_Eqn60", VF, VF_LEG),
    KT_BIND("KT_Eqn61", RHOL, RHOL_LEG),
    KT_BIND("KT_Eqn62", RHOV, RHOV_LEG),
    KT_BIND("KT_Eqn63", MWL, MWL_LEG),
    KT_BIND("KT_Eqn64", MWV, MWV_LEG),
};
const Binding<KT_PROPS_FLASH3, M> kFlash3Leg[] = {
    KT_BIND("KT_Eqn65", H, HLEG),
    KT_BIND("KT_Eqn66", P, IN_LEG.P),
    KT_BIND_COMPS("KT_Eqn67", Z, ZLEG, ComponentList()),
    KT_BIND("KT_Eqn68", LF1, LF1_LEG),
    KT_BIND("KT_Eqn69", LF2, LF2_LEG),
    KT_BIND("KT_Eqn70", VF, VF_LEG),
    KT_BIND("KT_Eqn71", RHOL1, RHOL1_LEG),
    KT_BIND("KT_Eqn72", RHOL2, RHOL2_LEG),
    KT_BIND("KT_Eqn73", RHOV, RHOV_LEG),
    KT_BIND("KT_Eqn74", MWL1, MWL1_LEG),
    KT_BIND("KT_Eqn75", MWL2, MWL2_LEG),
    KT_BIND("KT_Eqn76", MWV, MWV_LEG),
};

// Polymer and catalyst attributes and the distribution: one statement. A single carrying feed
// passes its attributes through; two are mixed weighted by flow times the carried component's
// mole fraction.
template <class Pass>
void Polymer(Pass& x, M& m, const char* phases)
{
    using kt::at;
    using kt::Both;
    using kt::Is;
    using kt::Over;
    const bool polyFeed = Is(x.read(m.POLYMER_IN_FEED), "Yes");
    const bool polyLeg = Is(x.read(m.POLYMER_IN_LEG), "Yes");
    auto no = [&](auto& option) { return Is(x.read(option), "No"); };
    auto yes = [&](auto& option) { return Is(x.read(option), "Yes"); };
    // attribute * F_IN * Z_IN(p) = feed's attribute * F * Z(p) + leg's.
    auto mixed = [&](auto&& mine, auto&& feeds, auto&& legs, const char* p) {
        return Equals(Times(Times(mine, m.F_IN), at(m.Z_IN, p)),
                      Plus(Times(Times(feeds, m.IN_F.F), at(m.IN_F.Z, p)), Times(Times(legs, m.IN_LEG.F), at(m.IN_LEG.Z, p))));
    };
    // The catalyst's site and scalar attributes, from one feed or mixed from both.
    auto catalystFrom = [&](auto& port, const char* site, const char* scalar) {
        x.each(Both(m.SITES, port.SITES), [&](auto s) {
            x.each(Both(m.CATSITEATTS, port.CATSITEATTS),
                   [&](const char* a) { x.eq(site, Equals(at(m.CATSITE_IN, s, a), at(port.CATSITE, s, a))); });
        });
        x.each(Both(m.CATATTS, port.CATATTS),
               [&](const char* a) { x.eq(scalar, Equals(at(m.CATSCALAR_IN, a), at(port.CATSCALAR, a))); });
    };
    auto catalystMixed = [&](const char* site, const char* scalar) {
        x.each(Over(m.SITES), [&](auto s) {
            x.each(Over(m.CATSITEATTS), [&](const char* a) {
                x.each(Over(m.CATALYST), [&](const char* p) {
                    x.eq(site, mixed(at(m.CATSITE_IN, s, a), at(m.IN_F.CATSITE, s, a), at(m.IN_LEG.CATSITE, s, a), p));
                });
            });
        });
        x.each(Over(m.CATATTS), [&](const char* a) {
            x.each(Over(m.CATALYST), [&](const char* p) {
                x.eq(scalar, mixed(at(m.CATSCALAR_IN, a), at(m.IN_F.CATSCALAR, a), at(m.IN_LEG.CATSCALAR, a), p));
            });
        });
    };
    auto catalystOut = [&](const char* site, const char* scalar) {
        x.each(Both(m.OUT_P.SITES, m.SITES), [&](auto s) {
            x.each(Both(m.OUT_P.CATSITEATTS, m.CATSITEATTS),
                   [&](const char* a) { x.eq(site, Equals(at(m.OUT_P.CATSITE, s, a), at(m.CATSITE_IN, s, a))); });
        });
        x.each(Both(m.OUT_P.CATATTS, m.CATATTS),
               [&](const char* a) { x.eq(scalar, Equals(at(m.OUT_P.CATSCALAR, a), at(m.CATSCALAR_IN, a))); });
    };

    if (no(m.POLYMER_IN_FEED) && no(m.POLYMER_IN_LEG)) {
        if (!(yes(m.CATALYST_IN_FEED) || yes(m.CATALYST_IN_LEG))) return;
        catalystOut("KT_Eqn159", "KT_Eqn160");
        if (yes(m.CATALYST_IN_FEED) && no(m.CATALYST_IN_LEG)) catalystFrom(m.IN_F, "KT_Eqn161", "KT_Eqn162");
        else if (yes(m.CATALYST_IN_LEG) && no(m.CATALYST_IN_FEED)) catalystFrom(m.IN_LEG, "KT_Eqn163", "KT_Eqn164");
        else catalystMixed("KT_Eqn165", "KT_Eqn166");
        return;
    }

    // Moments of the mixture's property sub-model.
    auto moments = [&](auto& array, const char* zmom, const char* sflow, const char* smom) {
        auto* e = at(array, 1);
        if (!e) return x.fail();
        x.eq(zmom, Equals(e->ZMOMC, m.ZMOMC));
        x.each(Both(e->SEGMENTS, m.SEGMENTS), [&](const char* g) { x.eq(sflow, Equals(at(e->SFLOWC, g), at(m.SFLOWC, g))); });
        x.eq(smom, Equals(e->SMOMC, m.SMOMC));
    };
    if (Is(phases, "Vapor-Only")) moments(m.PVAP, "KT_Eqn167", "KT_Eqn168", "KT_Eqn169");
    else if (Is(phases, "Vapor-Liquid")) moments(m.PFLASH2, "KT_Eqn170", "KT_Eqn171", "KT_Eqn172");
    else if (Is(phases, "Vapor-Liquid-Liquid")) moments(m.PFLASH3, "KT_Eqn173", "KT_Eqn174", "KT_Eqn175");
    else if (Is(phases, "Liquid-Only")) moments(m.PLIQ, "KT_Eqn176", "KT_Eqn177", "KT_Eqn178");

    // The distribution.
    auto* distribution = kt::ptr(m.DISTRIBUTION);
    if (!distribution) return x.fail();
    if (Is(x.read(*distribution), "On")) {
        x.each(Both(m.OUT_P.RSET, m.RSET), [&](auto r) { x.eq("KT_Eqn179", Equals(at(m.OUT_P.W, r), at(m.W, r))); });
        if (polyFeed && !polyLeg && no(m.POLYMER_IN_LEG)) {
            x.each(Both(m.RSET, m.IN_F.RSET), [&](auto r) { x.eq("KT_Eqn180", Equals(at(m.W, r), at(m.IN_F.W, r))); });
        } else if (polyLeg && no(m.POLYMER_IN_FEED)) {
            x.each(Both(m.RSET, m.IN_LEG.RSET), [&](auto r) { x.eq("KT_Eqn181", Equals(at(m.W, r), at(m.IN_LEG.W, r))); });
        } else {
            x.each(Over(m.RSET), [&](auto r) {
                x.each(Over(m.POLYMER), [&](const char* p) {
                    x.eq("KT_Eqn182",
                         Equals(Times(1000, Times(Times(m.F_IN, at(m.Z_IN, p)), at(m.W, r))),
                                Times(1000, Plus(Times(Times(m.IN_F.F, at(m.IN_F.Z, p)), at(m.IN_F.W, r)),
                                                 Times(Times(m.IN_LEG.F, at(m.IN_LEG.Z, p)), at(m.IN_LEG.W, r))))));
                });
            });
        }
    }

    if (x.read(m.SITES) == KT_SetValue(8)) {
        // Polymer without sites.
        auto scalarsFrom = [&](auto& port, const char* scalar, const char* segment) {
            x.each(Both(m.ATTS, port.ATTS),
                   [&](const char* a) { x.eq(scalar, Equals(at(m.POLSCALAR_IN, a), at(port.POLSCALAR, a))); });
            x.each(Both(m.SEGMENTS, port.SEGMENTS), [&](const char* g) {
                x.each(Both(m.SEGATTS, port.SEGATTS),
                       [&](const char* a) { x.eq(segment, Equals(at(m.POLSEG_IN, g, a), at(port.POLSEG, g, a))); });
            });
        };
        if (polyFeed && no(m.POLYMER_IN_LEG)) {
            scalarsFrom(m.IN_F, "KT_Eqn183", "KT_Eqn184");
        } else if (polyLeg && no(m.POLYMER_IN_FEED)) {
            scalarsFrom(m.IN_LEG, "KT_Eqn185", "KT_Eqn186");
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
        x.each(Both(m.OUT_P.SEGMENTS, m.SEGMENTS), [&](const char* g) {
            x.each(Both(m.OUT_P.SEGATTS, m.SEGATTS),
                   [&](const char* a) { x.eq("KT_Eqn189", Equals(at(m.OUT_P.POLSEG, g, a), at(m.POLSEG_IN, g, a))); });
        });
        x.each(Both(m.OUT_P.ATTS, m.ATTS),
               [&](const char* a) { x.eq("KT_Eqn190", Equals(at(m.OUT_P.POLSCALAR, a), at(m.POLSCALAR_IN, a))); });
        x.eq("KT_Eqn191", Equals(Divide(Times(0.001, m.ZMOMC), at(m.POLSCALES, "ZMOM")), at(m.POLSCALAR_IN, "ZMOM")));
        x.each(Over(m.SEGMENTS), [&](const char* g) {
            x.eq("KT_Eqn192",
                 Equals(Divide(Times(0.001, at(m.SFLOWC, g)), at(m.POLSCALES, "SFLOW")), at(m.POLSEG_IN, g, "SFLOW")));
        });
        if (SetContainsString("SMOM", x.read(m.ATTS)))
            x.eq("KT_Eqn193", Equals(Divide(m.SMOMC, at(m.POLSCALES, "SMOM")), at(m.POLSCALAR_IN, "SMOM")));
        else
            x.eq("KT_Eqn194", Equals(m.SMOMC, 0));
        return;
    }

    // Polymer with sites.
    auto sitesFrom = [&](auto& port, const char* site, const char* siteSegment) {
        x.each(Both(m.SITES, port.SITES), [&](auto s) {
            x.each(Both(m.SITEATTS, port.SITEATTS),
                   [&](const char* a) { x.eq(site, Equals(at(m.POLSITE_IN, s, a), at(port.POLSITE, s, a))); });
        });
        x.each(Both(m.SEGMENTS, port.SEGMENTS), [&](const char* g) {
            x.each(Both(m.SITES, port.SITES), [&](auto s) {
                x.each(Both(m.SITESEGATTS, port.SITESEGATTS), [&](const char* a) {
                    x.eq(siteSegment, Equals(at(m.POLSITESEG_IN, g, s, a), at(port.POLSITESEG, g, s, a)));
                });
            });
        });
    };
    if (polyFeed && no(m.POLYMER_IN_LEG)) {
        sitesFrom(m.IN_F, "KT_Eqn195", "KT_Eqn196");
    } else if (no(m.POLYMER_IN_FEED) && polyLeg) {
        sitesFrom(m.IN_LEG, "KT_Eqn197", "KT_Eqn198");
    } else {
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
    if (yes(m.CATALYST_IN_FEED) && no(m.CATALYST_IN_LEG)) catalystFrom(m.IN_F, "KT_Eqn201", "KT_Eqn202");
    else if (no(m.CATALYST_IN_FEED) && yes(m.CATALYST_IN_LEG)) catalystFrom(m.IN_LEG, "KT_Eqn203", "KT_Eqn204");
    else catalystMixed("KT_Eqn205", "KT_Eqn206");
    x.each(Both(m.OUT_P.SITES, m.SITES), [&](auto s) {
        x.each(Both(m.OUT_P.SITEATTS, m.SITEATTS),
               [&](const char* a) { x.eq("KT_Eqn207", Equals(at(m.OUT_P.POLSITE, s, a), at(m.POLSITE_IN, s, a))); });
    });
    x.each(Both(m.OUT_P.SEGMENTS, m.SEGMENTS), [&](const char* g) {
        x.each(Both(m.OUT_P.SITES, m.SITES), [&](auto s) {
            x.each(Both(m.OUT_P.SITESEGATTS, m.SITESEGATTS), [&](const char* a) {
                x.eq("KT_Eqn208", Equals(at(m.OUT_P.POLSITESEG, g, s, a), at(m.POLSITESEG_IN, g, s, a)));
            });
        });
    });
    catalystOut("KT_Eqn209", "KT_Eqn210");
    auto overSites = [&](auto&& term) { return Sigma(Over(m.SITES), term); };
    x.eq("KT_Eqn211", Equals(Divide(Times(0.001, m.ZMOMC), at(m.POLSCALES, "SZMOM")),
                             overSites([&](auto s) { return at(m.POLSITE_IN, s, "SZMOM"); })));
    x.each(Over(m.SEGMENTS), [&](const char* g) {
        x.eq("KT_Eqn212", Equals(Divide(Times(0.001, at(m.SFLOWC, g)), at(m.POLSCALES, "SSFLOW")),
                                 overSites([&](auto s) { return at(m.POLSITESEG_IN, g, s, "SSFLOW"); })));
    });
    if (SetContainsString("SSMOM", x.read(m.SITEATTS)))
        x.eq("KT_Eqn213", Equals(Divide(m.SMOMC, at(m.POLSCALES, "SSMOM")),
                                 overSites([&](auto s) { return at(m.POLSITE_IN, s, "SSMOM"); })));
    else
        x.eq("KT_Eqn214", Equals(m.SMOMC, 0));
}

}  // namespace

template <class Pass>
void KT_TEEMIXER::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::Is;
    using kt::Over;
    auto& comps = ComponentList();
    const char* phases = x.read(VALIDPHASES);

    kt::attach::Bind(x, *this, PVAP, Is(phases, "Vapor-Only"), kVapor);
    kt::attach::Bind(x, *this, PLIQ, Is(phases, "Liquid-Only"), kLiquid);
    kt::attach::Bind(x, *this, PFLASH2, Is(phases, "Vapor-Liquid"), kFlash2);
    kt::attach::Bind(x, *this, PFLASH3, Is(phases, "Vapor-Liquid-Liquid"), kFlash3);
    kt::attach::Bind(x, *this, PVAPLEG, Is(phases, "Vapor-Only"), kVaporLeg);
    kt::attach::Bind(x, *this, PLIQLEG, Is(phases, "Liquid-Only"), kLiquidLeg);
    kt::attach::Bind(x, *this, PFLASH2LEG, Is(phases, "Vapor-Liquid"), kFlash2Leg);
    kt::attach::Bind(x, *this, PFLASH3LEG, Is(phases, "Vapor-Liquid-Liquid"), kFlash3Leg);

    // "GLOBALRFLOW" first, "PDRIVEN" only when it holds; without the global the pass fails.
    auto reverse = [&] {
        auto* rflow = kt::ptr(GLOBALRFLOW);
        if (!rflow) {
            x.fail();
            return false;
        }
        return x.read(*rflow) && x.read(PDRIVEN);
    };
    // In reverse flow every stream enters the balances with at least EPS / NS.
    auto floor = [&] { return Divide(EPS, NS); };
    auto feed = [&] { return Max(floor(), IN_F.F); };
    auto leg = [&] { return Max(floor(), IN_LEG.F); };
    auto back = [&] { return Min(Negate(floor()), OUT_P.F); };
    auto inflow = [&] { return Minus(Plus(feed(), leg()), back()); };

    // Component balance.
    x.stmt([&] {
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
            x.eq("KT_Eqn88", Equals(Times(H, inflow()),
                                    Minus(Plus(Times(feed(), IN_F.H), Times(leg(), IN_LEG.H)), Times(back(), OUT_P.HREV))));
            x.eq("KT_Eqn89", Equals(OUT_P.H, H));
            x.eq("KT_Eqn90", Equals(IN_F.HREV, H));
            x.eq("KT_Eqn91", Equals(IN_LEG.HREV, H));
            return;
        }
        x.cond(
            "KT_If14", Gt(F_IN, EPS),
            [&] { x.eq("KT_Eqn92", Equals(Times(F_IN, H_IN), Plus(Times(IN_F.F, IN_F.H), Times(IN_LEG.F, IN_LEG.H)))); },
            [&] { x.eq("KT_Eqn93", Equals(Times(2, H_IN), Plus(IN_F.H, IN_LEG.H))); });
        x.eq("KT_Eqn94", Equals(H_IN, H));
        x.eq("KT_Eqn95", Equals(OUT_P.H, H_IN));
    });
    // The fraction the streams carry.
    x.stmt([&] {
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
    // Mixture density and molar weight.
    x.stmt([&] {
        if (Is(phases, "Vapor-Only")) {
            x.eq("MwVeq", Equals(MW, MWV));
            x.eq("RhoVeq", Equals(RHO, RHOV));
        } else if (Is(phases, "Liquid-Only")) {
            x.eq("MwLeq", Equals(MW, MWL));
            x.eq("RhoLeq", Equals(RHO, RHOL));
            x.eq("RhomLeq", Equals(RHOML, Times(RHOL, MWL)));
        } else if (Is(phases, "Vapor-Liquid")) {
            x.eq("RhoVLeq", Equals(1.0, Times(RHO, Plus(Divide(LF, RHOL), Divide(VF, RHOV)))));
            x.eq("MwVLeq", Equals(MW, Plus(Times(LF, MWL), Times(VF, MWV))));
            x.eq("RhomlVLeq", Equals(RHOML, Times(RHOL, MWL)));
        } else if (Is(phases, "Vapor-Liquid-Liquid")) {
            x.eq("RhoVLLeq",
                 Equals(1.0, Times(RHO, Plus(Plus(Divide(LF1, RHOL1), Divide(LF2, RHOL2)), Divide(VF, RHOV)))));
            x.eq("MwVLLeq", Equals(MW, Plus(Plus(Times(LF1, MWL1), Times(LF2, MWL2)), Times(VF, MWV))));
            x.eq("Rhoml1VLLeq", Equals(RHOML1, Times(RHOL1, MWL1)));
            x.eq("Rhoml2VLLeq", Equals(RHOML2, Times(RHOL2, MWL2)));
        }
    });
    // The leg feed's density and molar weight.
    x.stmt([&] {
        if (Is(phases, "Vapor-Only")) {
            x.eq("MwlegV", Equals(MW_LEG, MWV_LEG));
            x.eq("RholegV", Equals(RHO_LEG, RHOV_LEG));
        } else if (Is(phases, "Liquid-Only")) {
            x.eq("MwlegL", Equals(MW_LEG, MWL_LEG));
            x.eq("RholegL", Equals(RHO_LEG, RHOL_LEG));
            x.eq("RhomlegL", Equals(RHOML_LEG, Times(RHOL_LEG, MWL_LEG)));
        } else if (Is(phases, "Vapor-Liquid")) {
            x.eq("RholegVL", Equals(1.0, Times(RHO_LEG, Plus(Divide(LF_LEG, RHOL_LEG), Divide(VF_LEG, RHOV_LEG)))));
            x.eq("MwlegVL", Equals(MW_LEG, Plus(Times(LF_LEG, MWL_LEG), Times(VF_LEG, MWV_LEG))));
            x.eq("RhomllegVL", Equals(RHOML_LEG, Times(RHOL_LEG, MWL_LEG)));
        } else if (Is(phases, "Vapor-Liquid-Liquid")) {
            x.eq("RholegVLL", Equals(1.0, Times(RHO_LEG, Plus(Plus(Divide(LF1_LEG, RHOL1_LEG), Divide(LF2_LEG, RHOL2_LEG)),
                                                              Divide(VF_LEG, RHOV_LEG)))));
            x.eq("MwlegVLL",
                 Equals(MW_LEG, Plus(Plus(Times(LF1_LEG, MWL1_LEG), Times(LF2_LEG, MWL2_LEG)), Times(VF_LEG, MWV_LEG))));
            x.eq("Rhoml1legVLL", Equals(RHOML1_LEG, Times(RHOL1_LEG, MWL1_LEG)));
            x.eq("Rhoml2legVLL", Equals(RHOML2_LEG, Times(RHOL2_LEG, MWL2_LEG)));
        }
    });
    // The product's flows.
    x.stmt([&] { x.eq("OutPFvol", Equals(OUT_P.F, Times(FVOL, RHO))); });
    x.stmt([&] { x.eq("OutPFout", Equals(OUT_P.F, FOUT)); });
    x.stmt([&] { x.eq("OutPFmass", Equals(Times(OUT_P.F, MW), FMASS)); });
    x.stmt([&] {
        x.eq("OutFvlstd", Equals(FVLSTD, Times(FOUT, Divide(Sigma(Over(comps), [&](const char* c) { return Times(at(Z, c), at(VLSTDC, c)); }),
                                                            Sigma(Over(comps), [&](const char* c) { return at(Z, c); })))));
    });
    x.stmt([&] { x.eq("OutFmass", Equals(Times(FVLSTD, RHOML_STD), FMASS)); });
    // Inlet pressures: driven by the pressures, or the lower of the two arriving ones.
    x.stmt([&] {
        if (x.read(PDRIVEN)) {
            x.eq("PDInP", Equals(IN_F.P, P_IN));
            x.eq("PDInlegP", Equals(IN_LEG.P, Plus(P_IN, P_DROP)));
            return;
        }
        x.eq("FDPleg", Equals(PLEG, Minus(IN_LEG.P, P_DROP)));
        x.eq("FDPstraight", Equals(PSTRAIGHT, IN_F.P));
        x.eq("FDPin", Equals(P_IN, Min(PLEG, PSTRAIGHT)));
    });
    x.stmt([&] { x.eq("Pintee", Equals(P, P_IN)); });
    x.stmt([&] { x.eq("straightP", Equals(OUT_P.P, P)); });
    // The leg's velocity heads and the state it brings, by the leg flow's direction.
    x.stmt([&] {
        auto legState = [&](const char* kh, auto& heads, const char* z, auto& zs, const char* h, auto& hs) {
            x.eq(kh, Equals(KH, heads));
            x.each(Both(comps, IN_LEG.ComponentList()), [&](const char* c) { x.eq(z, Equals(at(ZLEG, c), at(zs, c))); });
            x.eq(h, Equals(HLEG, hs));
        };
        if (!reverse()) return legState("khflow", KHEAD, "KT_Eqn148", IN_LEG.Z, "KT_Eqn149", IN_LEG.H);
        x.cond(
            "KT_If26", Ge(IN_LEG.F, 0), [&] { legState("Khforw", KHEAD, "zlegforw", IN_LEG.Z, "hlegforw", IN_LEG.H); },
            [&] { legState("Khrev", KHEADREV, "zlegrev", IN_LEG.ZREV, "hlegrev", IN_LEG.HREV); });
    });
    x.stmt([&] { x.eq("Area", Equals(A, Times(0.25, Times(PI, Sqr(DIAM))))); });
    x.stmt([&] { x.eq("Vel_eq", Equals(IN_LEG.F, Times(Times(VEL, A), Times(RHO_LEG, UCF1)))); });
    x.stmt([&] {
        x.eq("Pdrop_corr", Equals(Times(2, P_DROPC), Times(Times(RHO_LEG, MW_LEG),
                                                           Times(Times(KH, VEL), Times(Plus(Abs(VEL), EPS), UCF8)))));
    });
    // The leg's pressure drop, ramped down toward P_MIN by the routine in forward flow.
    x.stmt([&] {
        if (reverse()) return x.eq("P_dropC_eq_rflow", Equals(P_DROPC, P_DROP));
        kt::call<KTProc_PMINRAMP>(x, "P_dropC_eq", 222599392, 0, [&](auto& a) {
            a.ref(P_DROPC);
            a.ref(P);
            a.ref(P_MIN);
            a.ref(P_DROP);
        });
    });
    x.stmt([&] { x.eq("KT_Eqn155", Equals(OUT_P.T, T)); });
    x.stmt([&] {
        if (!reverse()) return;
        x.eq("inTrev", Equals(IN_F.TREV, T));
        x.eq("inlegTrev", Equals(IN_LEG.TREV, T));
    });
    x.stmt([&] { x.eq("molarvol", Equals(1.0, Times(OUT_P.V, RHO))); });
    x.stmt([&] { Polymer(x, *this, phases); });
}

template void KT_TEEMIXER::EquationSection(kt::CountPass<KT_TEEMIXER>&);
template void KT_TEEMIXER::EquationSection(kt::SymbolicPass<KT_TEEMIXER>&);
