/*
 * Builds the equation set of a polymerisation kinetics model with several site types per catalyst,
 * handing each equation to a pass object. EquationSection is the entry: it states temperature and
 * concentrations, then has RateConstants, SpeciesRates, CatalystSites and ChainsAndSegments add
 * their groups, the last calling SiteMoments once per site type. They meet in shared arrays: rate
 * constants feed species rates and site balances, which in turn share the live-chain, vacant-site
 * and end-fraction variables. Terms and the free builders write a reaction's rate in one place, so
 * that what one balance loses another gains with the same expression.
 */
#include "ziegler_natta.h"

using namespace kt::op;
using kt::at;
using kt::Both;
using kt::EqnName;
using kt::Nested;
using kt::Over;

namespace {

// The rate of one reaction as the equations write it: rate constant times what it acts on, with
// the order on the concentration (or amount) that stands last.
template <class K, class X, class C, class O>
auto Rate(K* k, X* x, C* c, O* order)
{
    // Only the last factor is raised to the order; x enters to the first power. With k = 2, x = 3,
    // c = 4 and an order of 0.5 the rate is 2 * 3 * 4^0.5 = 12, so swapping x and c changes the
    // result.
    return Times(Times(k, x), Power(c, order));
}
template <class K, class C, class O>
auto Rate(K* k, C* c, O* order)
{
    // With no second reactant the order falls on the one quantity the constant acts on: a
    // concentration in ACC, a site amount in SRH, SRP and spontaneous activation.
    return Times(k, Power(c, order));
}

// The summands the statements share, each written once: a reaction type's rate by its indices
// (r the type's code, s a site, then the species in the rate constant's order).
struct Terms {
    // Both members are references, so copying a Terms into a summand is cheap and still reads the
    // caller's model and globals; those two objects have to outlive any term built from them.
    KT_ZIEGLERNATTA4& m;
    KT_ZNGLOBAL& z;

    auto ACC(const char* r, const char* q, const char* k) const
    {
        // The same expression is taken out of the precatalyst in KT_Eqn60 and given to the
        // catalyst in KT_Eqn61, and it is also the source of potential sites in KT_Eqn77. A change
        // here moves all three together.
        return Rate(at(m.K_ACC, r, q, k), at(m.CONC, q), at(z.ORD_ACC, r, q, k));
    }
    auto SRH(const char* r, int s, const char* h) const
    {
        // Freed hydrogen is counted from the inhibited sites of type s summed over the catalysts.
        // The balances of a single catalyst use CatalystSite::Reverse instead, which reads that
        // catalyst's own inhibited sites.
        return Rate(at(m.K_SRH, r, s, h), at(m.SUMCIS, s), at(z.ORD_SRH, r, s, h));
    }
    auto SRP(const char* r, int s, const char* p) const
    {
        return Rate(at(m.K_SRP, r, s, p), at(m.SUMCIS, s), at(z.ORD_SRP, r, s, p));
    }
    // Site activation: the catalyst's potential sites with the activator.
    template <class K, class O>
    auto Activation(K& k, O& order, const char* r, int s, const char* c, const char* x) const
    {
        // Index order matters: the constant and its order are read as type code, site, catalyst,
        // activator, while the amounts are the catalyst's potential sites and the activator's
        // concentration. The activator may be cocatalyst, donor, hydrogen or monomer, depending on
        // the arrays passed in.
        return Rate(at(k, r, s, c, x), at(m.CPS, c), at(m.CONC, x), at(order, r, s, c, x));
    }
    // Chain transfer: the live chains ending in monomer n with the transfer agent x.
    template <class K, class O>
    auto Transfer(K& k, O& order, const char* r, int s, const char* n, const char* x) const
    {
        // The chain's last monomer n comes before the agent x in the indices. Propagation has the
        // same shape, so the K_CP sums go through here too, with the added monomer in the agent's
        // place.
        return Rate(at(k, r, s, n, x), at(m.MU0, n, s), at(m.CONC, x), at(order, r, s, n, x));
    }
    // Site deactivation: the active sites with the deactivator.
    template <class K, class O>
    auto Deactivation(K& k, O& order, const char* r, int s, const char* x) const
    {
        // CAS counts vacant sites and live chains together (KT_Eqn84), so one term covers the
        // deactivator spent on both. The site balances split the same loss: the vacant part is in
        // VacantSiteRate, the live part in ALPHA.
        return Rate(at(k, r, s, x), at(m.CAS, s), at(m.CONC, x), at(order, r, s, x));
    }
    // Chain initiation and forward site inhibition act on the vacant sites.
    template <class K, class O>
    auto OnVacant(K& k, O& order, const char* r, int s, const char* x) const
    {
        return Rate(at(k, r, s, x), at(m.SUMCVS, s), at(m.CONC, x), at(order, r, s, x));
    }
    auto CCP(const char* r, const char* c, const char* p) const
    {
        // No order array is involved: the reaction is first order in cocatalyst c and in poison p.
        // The term is subtracted for the cocatalyst and the poison and added for the by-product,
        // so the three balances have to keep using this one product.
        return Times(Times(at(m.K_CCP, r, c, p), at(m.CONC, p)), at(m.CONC, c));
    }
};

// A term of one catalyst's sites of one type: a sum over the type's code and one partner set. The
// summands keep copies of what they name, so the term outlives the builder that made it.
template <class Set, class F>
auto SumOverCodeAndPartner(KT_STRINGSET& codes, Set& partners, F summand)
{
    // std::apply spreads the loop tuple into the summand's two parameters, the code first and the
    // partner second, so a summand passed here must take them in that order.
    return Sigma(Nested(Over(codes), Over(partners)), [summand](auto e) { return std::apply(summand, e); });
}

// Reactions of catalyst k's sites of type s with a partner y, summed over the type's code and y:
// on its vacant sites, at y's order, or on its inhibited sites, at their own.
struct CatalystSite {
    Terms t;
    const char* k;
    kt::IntElem s;

    template <class Set, class K, class O, class P>
    auto OnVacant(Set& set, K& kk, O& order, P& partners) const
    {
        // The copy c = *this keeps the catalyst, the site and the references in Terms inside the
        // summand, where a captured this would point at a builder that may be gone. kk and order
        // stay references because they name the model's own arrays.
        return SumOverCodeAndPartner(set, partners, [c = *this, &kk, &order](const char* r, const char* y) {
            return Rate(at(kk, r, c.s, y), at(c.t.m.CVS, c.k, c.s), at(c.t.m.CONC, y), at(order, r, c.s, y));
        });
    }
    template <class Set, class K, class O, class P>
    auto Reverse(Set& set, K& kk, O& order, P& partners) const
    {
        // The order applies to the inhibited sites themselves, as no concentration of y takes
        // part; y only selects the constant and its order.
        return SumOverCodeAndPartner(set, partners, [c = *this, &kk, &order](const char* r, const char* y) {
            return Rate(at(kk, r, c.s, y), at(c.t.m.CIS, c.k, c.s), at(order, r, c.s, y));
        });
    }
};

// The sites of type s on catalyst k that turn vacant, less those that stop being so: activation
// of the potential sites, initiation, transfer from the type's live chains (by the catalyst's
// share), deactivation and inhibition of its vacant sites and the reverse of inhibition.
inline auto VacantSiteRate(Terms t, const char* k, kt::IntElem s)
{
    // Live chains are tracked by last monomer and site type, not by catalyst. A site freed by
    // transfer is therefore credited to catalyst k through its fraction of the type's vacant
    // sites.
    auto share = at(t.m.FRACCVS, k, s);
    auto activation = [=](auto& set, auto& kk, auto& order, auto& partners) {
        // t, s and k are held by value, while the constant and order arrays are held by reference.
        // The same helper thus serves the four activator roles, and y is the partner that
        // activates catalyst k.
        return SumOverCodeAndPartner(set, partners, [=, &kk, &order](const char* r, const char* y) {
            return t.Activation(kk, order, r, s, k, y);
        });
    };
    auto transfer = [=](auto& set, auto& kk, auto& order, auto& partners) {
        // Transfer frees a site whatever unit the chain ends in, so the sum also runs over the
        // last monomer n, which the activation and vacant-site sums do not need.
        return Sigma(Nested(Over(set), Over(t.z.MONSET), Over(partners)), [=, &kk, &order](auto e) {
            auto [r, n, y] = e;
            return t.Transfer(kk, order, r, s, n, y);
        });
    };
    const CatalystSite site{t, k, s};
    auto onVacant = [=](auto&... a) { return site.OnVacant(a...); };
    auto reverse = [=](auto&... a) { return site.Reverse(a...); };
    // Spontaneous activation has no partner, so its order stands on the potential sites of the
    // catalyst rather than on a concentration.
    auto ssa = Sigma(Over(t.z.SSASET), [=](const char* r) {
        return Rate(at(t.m.K_SSA, r, s, k), at(t.m.CPS, k), at(t.z.ORD_SSA, r, s, k));
    });
    // Spontaneous transfer has no agent and no order: it is first order in the live chains ending
    // in n. The share is applied later, along with that of the other transfers.
    auto sct = Sigma(Nested(Over(t.z.SCTSET), Over(t.z.MONSET)), [=](auto e) {
        auto [r, n] = e;
        return Times(at(t.m.K_SCT, r, s, n), at(t.m.MU0, n, s));
    });
    auto ssd = Sigma(Over(t.z.SSDSET), [=](const char* r) { return Times(at(t.m.K_SSD, r, s), at(t.m.CVS, k, s)); });
    // The five activations add the sites that KT_Eqn77 removes from the catalyst's potential
    // sites, and initiation takes vacant sites away because they then carry a live chain. An
    // activation added here needs its counterpart there, or sites appear from nowhere.
    auto formed = Minus(Plus(Plus(activation(t.z.SACSET, t.m.K_SAC, t.z.ORD_SAC, t.z.COCATSET),
                                  activation(t.z.SAESET, t.m.K_SAE, t.z.ORD_SAE, t.z.DONSET)),
                             Plus(Plus(activation(t.z.SAHSET, t.m.K_SAH, t.z.ORD_SAH, t.z.H2SET),
                                       activation(t.z.SAMSET, t.m.K_SAM, t.z.ORD_SAM, t.z.MONSET)),
                                  ssa)),
                        onVacant(t.z.CISET, t.m.K_CI, t.z.ORD_CI, t.z.MONSET));
    // Transfer to monomer (the CTM constants) has no term here: it ends one chain and starts
    // another on the same site, so the number of vacant sites does not change. The other transfers
    // leave the site empty and are added, each times the catalyst's share.
    auto transferred = Plus(Plus(formed, Times(transfer(t.z.CTHSET, t.m.K_CTH, t.z.ORD_CTH, t.z.H2SET), share)),
                            Plus(Plus(Times(transfer(t.z.CTESET, t.m.K_CTE, t.z.ORD_CTE, t.z.DONSET), share),
                                      Times(transfer(t.z.CTCSET, t.m.K_CTC, t.z.ORD_CTC, t.z.COCATSET), share)),
                                 Plus(Plus(Times(transfer(t.z.CTASET, t.m.K_CTA, t.z.ORD_CTA, t.z.AGSET), share),
                                           Times(transfer(t.z.CTSSET, t.m.K_CTS, t.z.ORD_CTS, t.z.SOLSET), share)),
                                      Times(sct, share))));
    // Read from the inside out, the signs are minus for deactivation and inhibition by hydrogen,
    // plus for its reverse, the same three for poison, then minus for deactivation by monomer,
    // cocatalyst and donor and for spontaneous deactivation. The four inhibition terms reappear
    // with opposite signs in InhibitedSiteRate, so a site leaving one balance enters the other.
    return Minus(Minus(Minus(Minus(Plus(Minus(Minus(Plus(Minus(Minus(transferred, onVacant(t.z.SDHSET, t.m.K_SDH,
                                                                                           t.z.ORD_SDH, t.z.H2SET)),
                                                               onVacant(t.z.SIHSET, t.m.K_SIH, t.z.ORD_SIH, t.z.H2SET)),
                                                         reverse(t.z.SRHSET, t.m.K_SRH, t.z.ORD_SRH, t.z.H2SET)),
                                                    onVacant(t.z.SDPSET, t.m.K_SDP, t.z.ORD_SDP, t.z.POISET)),
                                              onVacant(t.z.SIPSET, t.m.K_SIP, t.z.ORD_SIP, t.z.POISET)),
                                        reverse(t.z.SRPSET, t.m.K_SRP, t.z.ORD_SRP, t.z.POISET)),
                                   onVacant(t.z.SDMSET, t.m.K_SDM, t.z.ORD_SDM, t.z.MONSET)),
                             onVacant(t.z.SDCSET, t.m.K_SDC, t.z.ORD_SDC, t.z.COCATSET)),
                       onVacant(t.z.SDESET, t.m.K_SDE, t.z.ORD_SDE, t.z.DONSET)),
                 ssd);
}

// Inhibition of catalyst k's vacant sites of type s, less its reverse: the terms the vacant
// sites carry with the other sign.
inline auto InhibitedSiteRate(Terms t, const char* k, kt::IntElem s)
{
    // Built from the same CatalystSite calls as VacantSiteRate, with the same sets and constants.
    // Adding the two rates cancels hydrogen and poison inhibition exactly, which holds only while
    // both functions list the same pairs.
    const CatalystSite site{t, k, s};
    return Minus(Plus(Minus(site.OnVacant(t.z.SIHSET, t.m.K_SIH, t.z.ORD_SIH, t.z.H2SET),
                            site.Reverse(t.z.SRHSET, t.m.K_SRH, t.z.ORD_SRH, t.z.H2SET)),
                      site.OnVacant(t.z.SIPSET, t.m.K_SIP, t.z.ORD_SIP, t.z.POISET)),
                 site.Reverse(t.z.SRPSET, t.m.K_SRP, t.z.ORD_SRP, t.z.POISET));
}

// Terminal-double-bond propagation on site s: the chains add the polymers' double-bond segments.
inline auto TdbPropagation(Terms t, kt::IntElem s)
{
    // KT_Eqn103 subtracts this sum from the double-bond segments, and KT_Eqn99 takes it as the
    // formation rate of long-chain branches, so one branch is counted for each double bond used
    // up.
    return Sigma(Nested(Over(t.z.TDBSET), Over(t.z.MONSET), Over(t.z.TDBSEG), Over(t.m.POLYMER)), [=](auto e) {
        auto [r, m, g, q] = e;
        // The order is applied to the whole product of segment attribute, scale, concentration and
        // molecular weight, that is, to the amount of double-bond segments. The stored attribute
        // alone is relative to the polymer's mass and to its scale.
        return Times(Times(at(t.m.K_TDB, r, s, m, g), at(t.m.MU0, m, s)),
                     Power(Times(Times(at(t.m.POLSITESEG, g, s, "SSFLOW"), at(t.m.POLSCALES, "SSFLOW")),
                                 Times(at(t.m.CONC, q), at(t.m.MWS, q))),
                           at(t.z.ORD_TDB, r, s, m, g)));
    });
}

// One rate-constant statement: per code of the type's subset, the switch is read once; "Hide"
// states the constants zero, anything else by the Arrhenius law at TK, both over the same loops.
template <class Pass, class K, class K0, class AE, class TR, class L>
void RateConstant(Pass& x, KT_ZIEGLERNATTA4& m, KT_ZNGLOBAL& zn, int zero, const char* keyword, KT_STRINGSET& subset,
                  K& k, K0& k0, AE& ae, TR& tr, double scale, const L& loops)
{
    // The codes of the subset form the outer loop and the caller's loops supply the remaining
    // indices, so an array is indexed as r followed by the tuple's elements. An empty subset
    // states nothing and never reads the switch.
    x.each(Over(subset), [&](const char* r) {
        auto* sw = at(zn.REACTION, keyword);
        if (!sw) return x.fail();
        // The comparison ignores case. Hidden constants still get an equation, so the number of
        // equations stated is the same whichever way the switch is set; only the equation's name
        // and its right-hand side differ.
        bool hide = XRValue::CompareCI(x.read(*sw), "Hide") == 0;
        x.each(loops, [&](const auto& t) {
            std::apply(
                [&](auto... i) {
                    // The law is k = 3600 * k0 * exp(-(ae / RGAS) * (1 / TK - 1 / tr)). At TK = tr
                    // the exponent is zero and k is 3600 * k0, so k0 is the per-second constant at
                    // its reference temperature tr. A scale multiplies both sides: with 0.001 the
                    // equation reads 0.001 * k = 3.6 * k0 * exp(...), which has the same solution.
                    auto* constant = at(k, r, i...);
                    if (hide) return x.eq(EqnName(zero), Equals(constant, 0));
                    auto arrhenius =
                        Times(at(k0, r, i...), Exp(Negate(Times(Divide(at(ae, r, i...), m.RGAS),
                                                                Minus(Divide(1, m.TK), Divide(1, at(tr, r, i...)))))));
                    // Per hour; a scaled constant keeps its factor as the double the product gives.
                    if (scale == 1.0)
                        x.eq(EqnName(zero + 1), Equals(constant, Times(3600, arrhenius)));
                    else
                        x.eq(EqnName(zero + 1), Equals(Times(scale, constant), Times(3600.0 * scale, arrhenius)));
                },
                t);
        });
    });
}

}  // namespace

// Entry point, run once for each pass type. The body never branches on the type of pass; it goes
// through x for statements, loops, reads and failures, and each x.stmt wraps one statement of the
// model.
template <class Pass>
void KT_ZIEGLERNATTA4::EquationSection(Pass& x)
{
    // The globals hold the sets and parameters that the later steps use, so without them the pass
    // is failed under the name ZN before any equation is stated.
    KT_ZNGLOBAL* zn = kt::ptr(ZN);
    if (!zn) return x.fail(this, "ZN");
    // TK is T shifted by 273.15, so T = 70 gives TK = 343.15. The Arrhenius terms divide by TK and
    // need this absolute value, not T.
    x.stmt([&] { x.eq("KT_Eqn1", Equals(TK, Plus(273.15, T))); });
    x.stmt([&] {
        // Concentration is the component's fraction times the density RHOL. It is stated for the
        // whole component list, the inert ones included, since the later groups look up CONC by
        // component name.
        x.each(Over(ComponentList()),
               [&](const char* c) { x.eq("KT_Eqn2", Equals(at(CONC, c), Times(at(X, c), RHOL))); });
    });
    x.stmt([&] {
        // The components that take no part: every role and the polymer taken out.
        auto inert = kt::Except(ComponentList(), zn->CATSET, zn->COCATSET, zn->MONSET, zn->H2SET, zn->POISET,
                                zn->PRECATSET, zn->SOLSET, zn->AGSET, zn->DONSET, zn->BYPSET, POLYMER);
        // The roles taken out above are exactly those whose RATES get an equation in SpeciesRates
        // (KT_Eqn60 to KT_Eqn69 and KT_Eqn73). A new role with its own rate equation has to join
        // that list, or its rate is stated twice; a role listed without an equation would leave
        // its rate undetermined.
        x.each(inert, [&](const char* c) { x.eq("KT_Eqn3", Equals(at(RATES, c), 0)); });
    });
    RateConstants(x, *zn);
    SpeciesRates(x, *zn);
    CatalystSites(x, *zn);
    ChainsAndSegments(x, *zn);
}

template <class Pass>
void KT_ZIEGLERNATTA4::RateConstants(Pass& x, KT_ZNGLOBAL& zn)
{
// CODE is pasted into the names, so SAC selects zn.SACSET, K_SAC, zn.K0_SAC, zn.AE_SAC and
// zn.TR_SAC. LOOPS has to be a parenthesised list, because it becomes the argument list of Nested
// and its commas must survive the macro call. Each entry of the included list expands to one
// statement, and the loops are built inside this method, where the model's sets are in scope.
#define KT_ZN_RATE(ZERO, KEYWORD, CODE, SCALE, LOOPS)                                                               \
    x.stmt([&] {                                                                                                    \
        RateConstant(x, *this, zn, ZERO, KEYWORD, zn.CODE##SET, K_##CODE, zn.K0_##CODE, zn.AE_##CODE, zn.TR_##CODE, \
                     SCALE, Nested LOOPS);                                                                          \
    });
#include "ziegler_natta_rates.def"
#undef KT_ZN_RATE
}

// States the net formation rate of each reacting component, then the polymer's rate from the mass
// of the rest. The helpers below fix the species y and sum over what remains, which is the same
// set of reactions the site balances sum from the catalyst's or the chain's side.
template <class Pass>
void KT_ZIEGLERNATTA4::SpeciesRates(Pass& x, KT_ZNGLOBAL& zn)
{
    Terms t{*this, zn};
    auto sites = Over(SITES);
    // A species y's share in one reaction type, summed over the type's code, the sites and what
    // else the rate runs over: the catalysts it activates, the live chains it stops, the active
    // or the vacant sites.
    auto activation = [&](auto& set, auto& k, auto& order, const char* y) {
        // y is captured by copy because it is a parameter of the helper and ends with the call,
        // while t and the arrays outlast it. The other three helpers capture it the same way.
        return Sigma(Nested(Over(set), sites, Over(zn.CATSET)), [&, y](auto e) {
            auto [r, s, c] = e;
            return t.Activation(k, order, r, s, c, y);
        });
    };
    auto transfer = [&](auto& set, auto& k, auto& order, const char* y) {
        // The last monomer n is summed out: the agent is used up whatever unit the chain ended in.
        return Sigma(Nested(Over(set), sites, Over(zn.MONSET)), [&, y](auto e) {
            auto [r, s, n] = e;
            return t.Transfer(k, order, r, s, n, y);
        });
    };
    auto deactivation = [&](auto& set, auto& k, auto& order, const char* y) {
        return Sigma(Nested(Over(set), sites), [&, y](auto e) {
            auto [r, s] = e;
            return t.Deactivation(k, order, r, s, y);
        });
    };
    auto onVacant = [&](auto& set, auto& k, auto& order, const char* y) {
        return Sigma(Nested(Over(set), sites), [&, y](auto e) {
            auto [r, s] = e;
            return t.OnVacant(k, order, r, s, y);
        });
    };
    x.stmt([&] {
        x.each(Over(zn.PRECATSET), [&](const char* q) {
            // One precatalyst may turn into several catalysts, so its loss runs over all of them.
            // KT_Eqn61 sums the same terms over the precatalysts, and the total lost equals the
            // total gained.
            auto acc = Sigma(Nested(Over(zn.ACCSET), Over(zn.CATSET)), [&](auto e) {
                auto [r, k] = e;
                return t.ACC(r, q, k);
            });
            x.eq("KT_Eqn60", Equals(at(RATES, q), Neg(acc)));
        });
    });
    x.stmt([&] {
        x.each(Over(zn.CATSET), [&](const char* k) {
            auto acc = Sigma(Nested(Over(zn.ACCSET), Over(zn.PRECATSET)), [&](auto e) {
                auto [r, q] = e;
                return t.ACC(r, q, k);
            });
            x.eq("KT_Eqn61", Equals(at(RATES, k), acc));
        });
    });
    x.stmt([&] {
        x.each(Over(zn.H2SET), [&](const char* h) {
            auto srh = Sigma(Nested(Over(zn.SRHSET), sites), [&](auto e) {
                auto [r, s] = e;
                return t.SRH(r, s, h);
            });
            // Reverse inhibition gives hydrogen back; activation, transfer, deactivation and
            // inhibition use it. The 100 stands on both sides and leaves the solution alone,
            // changing only the size of the equation's residual, so an edit has to keep it on
            // both. The other constant factors in these equations work the same way.
            x.eq("KT_Eqn62", Equals(Times(100.0, at(RATES, h)),
                                    Times(100.0, Minus(srh, Plus(Plus(activation(zn.SAHSET, K_SAH, zn.ORD_SAH, h),
                                                                      transfer(zn.CTHSET, K_CTH, zn.ORD_CTH, h)),
                                                                 Plus(deactivation(zn.SDHSET, K_SDH, zn.ORD_SDH, h),
                                                                      onVacant(zn.SIHSET, K_SIH, zn.ORD_SIH, h)))))));
        });
    });
    x.stmt([&] {
        x.each(Over(zn.COCATSET), [&](const char* c) {
            auto ccp = Sigma(Nested(Over(zn.CCPSET), Over(zn.POISET)), [&](auto e) {
                auto [r, p] = e;
                return t.CCP(r, c, p);
            });
            // Written as uses plus rate equal to zero, which makes the rate the negative of the
            // uses. The cocatalyst is spent by activation, transfer, deactivation and the reaction
            // with poison, and nothing here gives it back.
            x.eq("KT_Eqn63", Equals(Plus(Plus(activation(zn.SACSET, K_SAC, zn.ORD_SAC, c),
                                              transfer(zn.CTCSET, K_CTC, zn.ORD_CTC, c)),
                                         Plus(at(RATES, c), Plus(deactivation(zn.SDCSET, K_SDC, zn.ORD_SDC, c), ccp))),
                                    0));
        });
    });
    x.stmt([&] {
        x.each(Over(zn.DONSET), [&](const char* d) {
            x.eq("KT_Eqn64", Equals(at(RATES, d), Neg(Plus(Plus(activation(zn.SAESET, K_SAE, zn.ORD_SAE, d),
                                                                transfer(zn.CTESET, K_CTE, zn.ORD_CTE, d)),
                                                           deactivation(zn.SDESET, K_SDE, zn.ORD_SDE, d)))));
        });
    });
    x.stmt([&] {
        x.each(Over(zn.AGSET), [&](const char* a) {
            x.eq("KT_Eqn65",
                 Equals(Times(100.0, at(RATES, a)), Neg(Times(100.0, transfer(zn.CTASET, K_CTA, zn.ORD_CTA, a)))));
        });
    });
    x.stmt([&] {
        x.each(Over(zn.SOLSET), [&](const char* v) {
            x.eq("KT_Eqn66",
                 Equals(Times(100.0, at(RATES, v)), Neg(Times(100.0, transfer(zn.CTSSET, K_CTS, zn.ORD_CTS, v)))));
        });
    });
    x.stmt([&] {
        x.each(Over(zn.BYPSET), [&](const char* b) {
            // The by-product gains the sum over every pair of cocatalyst and poison. KT_Eqn63
            // fixes the cocatalyst and KT_Eqn68 the poison, so each of them sums over the other
            // partner only.
            auto ccp = Sigma(Nested(Over(zn.CCPSET), Over(zn.COCATSET), Over(zn.POISET)), [&](auto e) {
                auto [r, c, p] = e;
                return t.CCP(r, c, p);
            });
            x.eq("KT_Eqn67", Equals(Times(100.0, at(RATES, b)), Times(100.0, ccp)));
        });
    });
    x.stmt([&] {
        x.each(Over(zn.POISET), [&](const char* p) {
            auto srp = Sigma(Nested(Over(zn.SRPSET), sites), [&](auto e) {
                auto [r, s] = e;
                return t.SRP(r, s, p);
            });
            auto ccp = Sigma(Nested(Over(zn.CCPSET), Over(zn.COCATSET)), [&](auto e) {
                auto [r, c] = e;
                return t.CCP(r, c, p);
            });
            // Poison is lost by deactivating active sites and by inhibiting vacant ones; only the
            // inhibiting part can come back, through srp in the equation below.
            auto lost = Plus(deactivation(zn.SDPSET, K_SDP, zn.ORD_SDP, p), onVacant(zn.SIPSET, K_SIP, zn.ORD_SIP, p));
            x.eq("KT_Eqn68", Equals(Times(100000.0, at(RATES, p)), Times(100000.0, Minus(Minus(srp, lost), ccp))));
        });
    });
    x.stmt([&] {
        x.each(Over(zn.MONSET), [&](const char* m) {
            // Propagation goes through the transfer helper: m is the monomer being added and the
            // helper sums over the chain ends it adds to. Activation and transfer to monomer join
            // these uses in the equation, so the monomer's rate comes out negative while it is
            // consumed.
            auto used =
                Plus(Plus(transfer(zn.CPSET, K_CP, zn.ORD_CP, m), deactivation(zn.SDMSET, K_SDM, zn.ORD_SDM, m)),
                     onVacant(zn.CISET, K_CI, zn.ORD_CI, m));
            x.eq("KT_Eqn69", Equals(Plus(Plus(activation(zn.SAMSET, K_SAM, zn.ORD_SAM, m),
                                              transfer(zn.CTMSET, K_CTM, zn.ORD_CTM, m)),
                                         Plus(at(RATES, m), used)),
                                    0));
        });
    });
    x.stmt([&] {
        x.each(sites, [&](auto s) {
            // The total over catalysts is what initiation, inhibition and the live-site count work
            // with. KT_Eqn74 divides it up again when there is more than one catalyst.
            auto cvs = Sigma(Over(zn.CATSET), [&](const char* k) { return at(CVS, k, s); });
            x.eq("KT_Eqn70", Equals(Times(100000.0, at(SUMCVS, s)), Times(100000.0, cvs)));
        });
    });
    x.stmt([&] {
        // Molar rates become mass rates through MWS. The sum is negative while monomer is
        // consumed, and KT_Eqn73 turns the sign round for the polymer.
        auto monomers =
            Sigma(Both(zn.MONSET, zn.MONSET), [&](const char* m) { return Times(at(MWS, m), at(RATES, m)); });
        x.eq("KT_Eqn71", Equals(RPOLY, monomers));
    });
    x.stmt([&] {
        auto mass = [&](KT_STRINGSET& role) {
            return Sigma(Both(role, role), [&](const char* e) { return Times(at(RATES, e), at(MWS, e)); });
        };
        // The by-products are formed from cocatalyst and poison: their mass joins the other
        // species' with the same sign, so the polymer's total conserves mass.
        auto others = Plus(Plus(Plus(Plus(mass(zn.H2SET), mass(zn.AGSET)),
                                     Plus(Plus(mass(zn.SOLSET), mass(zn.POISET)), mass(zn.COCATSET))),
                                mass(zn.BYPSET)),
                           mass(zn.DONSET));
        x.eq("KT_Eqn72", Equals(CORR, others));
    });
    x.stmt([&] {
        x.each(Over(POLYMER), [&](const char* y) {
            // The polymer gains the mass the others lose: with RPOLY = -10 and CORR = -0.5 its
            // mass rate is 10.5. The molar rate follows from dividing by the polymer's MWS, which
            // therefore must not be zero.
            x.eq("KT_Eqn73", Equals(Times(at(RATES, y), at(MWS, y)), Neg(Plus(RPOLY, CORR))));
        });
    });
}

// Balances the sites of each catalyst through their states: potential, vacant, inhibited and dead.
// Amounts such as CPS and CVS are tied to stored catalyst attributes by a scale and the catalyst's
// mass, and the rates of those attributes are tied to the reaction sums by the same scale.
template <class Pass>
void KT_ZIEGLERNATTA4::CatalystSites(Pass& x, KT_ZNGLOBAL& zn)
{
    Terms t{*this, zn};
    auto sites = Over(SITES);
    auto scale = [&](const char* attribute) { return at(POLSCALES, attribute); };
    x.stmt([&] {
        // The count is taken once, before the loops, so all pairs of catalyst and site take the
        // same branch. With two catalysts and three site types that gives six KT_Eqn74; with one
        // catalyst, three KT_Eqn75.
        bool shared = SetElementCount(x.read(zn.CATSET)) > 1;
        x.nest(
            [&](const char* k, auto s) {
                // Several catalysts need the fraction solved from the vacant sites. With a single
                // one it is simply 1, and stating that directly keeps the fraction defined when
                // there are no vacant sites, where KT_Eqn74 would read 0 = 0 * fraction.
                if (shared)
                    x.eq("KT_Eqn74", Equals(Times(100000.0, at(CVS, k, s)),
                                            Times(100000.0, Times(at(SUMCVS, s), at(FRACCVS, k, s)))));
                else
                    x.eq("KT_Eqn75", Equals(at(FRACCVS, k, s), 1.0));
            },
            Over(zn.CATSET), sites);
    });
    x.stmt([&] {
        x.each(Over(zn.CATSET), [&](const char* k) {
            // Solved for the amount, CPS = scale * attribute * CONC * MWS. With a scale of 0.001,
            // an attribute of 2 and CONC * MWS = 50, CPS is 0.1. KT_Eqn79, KT_Eqn83, KT_Eqn87 and
            // KT_Eqn89 have the same form.
            x.eq("KT_Eqn76", Equals(Divide(at(CPS, k), scale("CPSFLOW")),
                                    Times(Times(at(CATSCALAR, k, "CPSFLOW"), at(CONC, k)), at(MWS, k))));
            auto acc = Sigma(Nested(Over(zn.ACCSET), Over(zn.PRECATSET)), [&](auto e) {
                auto [r, q] = e;
                return t.ACC(r, q, k);
            });
            auto activation = [&](auto& set, auto& kk, auto& order, auto& partners) {
                // The catalyst k is fixed while sites and activators are summed. VacantSiteRate
                // has the same terms for one site, so its activations summed over the sites equal
                // what leaves the potential sites here.
                return Sigma(Nested(Over(set), sites, Over(partners)), [&](auto e) {
                    auto [r, s, c] = e;
                    return t.Activation(kk, order, r, s, k, c);
                });
            };
            auto ssa = Sigma(Nested(Over(zn.SSASET), sites), [&](auto e) {
                auto [r, s] = e;
                return Rate(at(K_SSA, r, s, k), at(CPS, k), at(zn.ORD_SSA, r, s, k));
            });
            // New potential sites come from the precatalyst: the molar rate acc is turned into
            // mass by MWS and into sites by MAX_SITES. The four activations with a partner and the
            // spontaneous one then take sites away.
            auto formed = Minus(Minus(Minus(Minus(Minus(Times(Times(acc, at(MWS, k)), MAX_SITES),
                                                        activation(zn.SACSET, K_SAC, zn.ORD_SAC, zn.COCATSET)),
                                                  activation(zn.SAESET, K_SAE, zn.ORD_SAE, zn.DONSET)),
                                            activation(zn.SAHSET, K_SAH, zn.ORD_SAH, zn.H2SET)),
                                      activation(zn.SAMSET, K_SAM, zn.ORD_SAM, zn.MONSET)),
                                ssa);
            x.eq("KT_Eqn77",
                 Equals(Times(0.001, at(RCATSCALAR, k, "CPSFLOW")), Times(Divide(0.001, scale("CPSFLOW")), formed)));
            // Deactivation acts on every active site of the type, shared out by the catalyst's
            // share of the vacant sites.
            auto dead = [&](auto& set, auto& kk, auto& order, auto& partners) {
                return Sigma(Nested(Over(set), sites, Over(partners)), [&](auto e) {
                    auto [r, s, y] = e;
                    // With 8 live chains, 4 vacant sites and a share of 0.25, CAS * FRACCVS is 12
                    // * 0.25 = 3: one of the catalyst's own vacant sites and its share of 2 in the
                    // live chains. Only the constant, the concentration and its order depend on
                    // the deactivator.
                    return Times(Times(at(kk, r, s, y), at(CAS, s)),
                                 Times(Power(at(CONC, y), at(order, r, s, y)), at(FRACCVS, k, s)));
                });
            };
            auto ssd = Sigma(Nested(Over(zn.SSDSET), sites), [&](auto e) {
                auto [r, s] = e;
                return Times(Times(at(K_SSD, r, s), at(CAS, s)), at(FRACCVS, k, s));
            });
            auto lost =
                Plus(Plus(dead(zn.SDHSET, K_SDH, zn.ORD_SDH, zn.H2SET), dead(zn.SDPSET, K_SDP, zn.ORD_SDP, zn.POISET)),
                     Plus(Plus(dead(zn.SDMSET, K_SDM, zn.ORD_SDM, zn.MONSET),
                               dead(zn.SDCSET, K_SDC, zn.ORD_SDC, zn.COCATSET)),
                          Plus(dead(zn.SDESET, K_SDE, zn.ORD_SDE, zn.DONSET), ssd)));
            x.eq("KT_Eqn78",
                 Equals(Times(0.001, at(RCATSCALAR, k, "CDSFLOW")), Times(Divide(0.001, scale("CDSFLOW")), lost)));
            x.each(sites, [&](auto s) {
                x.eq("KT_Eqn79", Equals(Divide(at(CVS, k, s), scale("CVSFLOW")),
                                        Times(Times(at(CATSITE, k, s, "CVSFLOW"), at(CONC, k)), at(MWS, k))));
                // The rate is that of the attribute, so the sum of reactions is divided by the
                // scale that KT_Eqn79 uses for the amount. The two have to name the same
                // attribute, or the amount and its rate would be in different units.
                x.eq("KT_Eqn80", Equals(Times(0.001, at(RCATSITE, k, s, "CVSFLOW")),
                                        Times(Divide(0.001, scale("CVSFLOW")), VacantSiteRate(t, k, s))));
            });
        });
    });
    x.stmt([&] {
        // The equations below index CATSITE, RCATSITE and the scales by CISFLOW, so they are
        // stated only when that attribute is among the catalyst's site attributes.
        if (!SetContainsString("CISFLOW", x.read(CATSITEATTS))) return;
        x.each(sites, [&](auto s) {
            auto cis = Sigma(Over(zn.CATSET), [&](const char* k) { return at(CIS, k, s); });
            // SUMCIS feeds the hydrogen and poison given back in SRH and SRP, while the loops
            // below balance each catalyst's own inhibited sites.
            x.eq("KT_Eqn81", Equals(Times(1000000000.0, at(SUMCIS, s)), Times(1000000000.0, cis)));
            x.each(Over(zn.CATSET), [&](const char* k) {
                x.eq("KT_Eqn82", Equals(Times(0.001, at(RCATSITE, k, s, "CISFLOW")),
                                        Times(Divide(0.001, scale("CISFLOW")), InhibitedSiteRate(t, k, s))));
                x.eq("KT_Eqn83", Equals(Divide(at(CIS, k, s), scale("CISFLOW")),
                                        Times(Times(at(CATSITE, k, s, "CISFLOW"), at(CONC, k)), at(MWS, k))));
            });
        });
    });
    x.stmt([&] {
        x.each(sites, [&](auto s) {
            auto live = Sigma(Over(zn.MONSET), [&](const char* m) { return at(MU0, m, s); });
            // A site is active whether it is empty or carries a chain, hence live chains of any
            // ending plus vacant sites. Inhibited, potential and dead sites are not part of it.
            x.eq("KT_Eqn84", Equals(Times(100000.0, at(CAS, s)), Times(100000.0, Plus(live, at(SUMCVS, s)))));
        });
    });
}

// Follows the live chains by last monomer (MU0), the segments they contain (MU1) and the total
// segments, then the site moments and the terminal double bonds. The lookups defined first are
// shared with SiteMoments, so both read attributes and segment names the same way.
template <class Pass>
void KT_ZIEGLERNATTA4::ChainsAndSegments(Pass& x, KT_ZNGLOBAL& zn)
{
    Terms t{*this, zn};
    auto sites = Over(SITES);
    auto monomers = Over(zn.MONSET);
    auto scale = [&](const char* attribute) { return at(POLSCALES, attribute); };
    auto mass = [&](const char* q) { return Times(at(CONC, q), at(MWS, q)); };
    // The enclosing block's attribute of a monomer's segment: the segment's name is read the
    // pass's way; a monomer without one names nothing, and the pass fails on it.
    auto segmentOf = [&](const char* m) -> const char* {
        auto* e = at(zn.SEGMON, m);
        return e ? x.read(*e) : nullptr;
    };
    // The polymer's arrays are indexed by segment and the kinetics by monomer; this is the bridge
    // between the two. A monomer without a segment yields a null element in place of an attribute.
    auto bySegment = [&](auto& array, const char* m, auto s, const char* attribute) {
        const char* g = segmentOf(m);
        return g ? at(array, g, s, attribute) : nullptr;
    };
    // Terminal-double-bond chemistry takes part only while the set names a segment and the
    // reaction is in use.
    auto tdb = [&] {
        // Both this method and SiteMoments ask tdb(), so KT_Eqn99 is stated in exactly the cases
        // in which KT_Eqn101 to KT_Eqn103 are.
        static const KT_SetValue none(8);
        return x.read(zn.TDBSEG) != none && x.read(zn.TDBSET) != none;
    };
    auto selected = [&](const char* attribute) { return SetContainsString(attribute, x.read(SITEATTS)) != 0; };

    x.stmt([&] {
        // Segments in SEGLIST get a zero rate for every attribute. The list must not name a
        // monomer's segment or an active double-bond segment, whose rates are stated further down,
        // or those would have two equations.
        x.nest([&](const char* g, auto s, const char* a) { x.eq("KT_Eqn85", Equals(at(RSITESEG, g, s, a), 0)); },
               Over(SEGLIST), sites, Over(SITESEGATTS));
    });
    x.stmt([&] {
        x.each(sites, [&](auto s) {
            // Additions of monomer m to the live chains: initiation, transfer to m, propagation with m.
            auto initiation = [&](const char* m) {
                return Sigma(Over(zn.CISET), [&, m](const char* r) { return t.OnVacant(K_CI, zn.ORD_CI, r, s, m); });
            };
            auto transferTo = [&](const char* m) {
                // The chain end n is summed out and m is the new chain's monomer, so the constant
                // is read as code, site, old end, new monomer.
                return Sigma(Nested(Over(zn.CTMSET), monomers), [&, m](auto e) {
                    auto [r, n] = e;
                    return t.Transfer(K_CTM, zn.ORD_CTM, r, s, n, m);
                });
            };
            auto propagationWith = [&](const char* m) {
                return Sigma(Nested(Over(zn.CPSET), monomers), [&, m](auto e) {
                    auto [r, n] = e;
                    return t.Transfer(K_CP, zn.ORD_CP, r, s, n, m);
                });
            };
            x.each(monomers, [&](const char* m) {
                // Termination of the chains ending in m: deactivation of the site, transfer from m.
                auto rate = [&](auto& set, auto& k, auto& order, auto& partners, auto... before) {
                    // The pack before is empty for deactivation, whose constants are indexed by
                    // code, site and partner, and holds m for transfer, whose constants also
                    // depend on the chain end. The number of live chains is left out on purpose:
                    // the sum is a rate per chain.
                    return Sigma(Nested(Over(set), Over(partners)), [&, before...](auto e) {
                        auto [r, y] = e;
                        return Rate(at(k, r, s, before..., y), at(CONC, y), at(order, r, s, before..., y));
                    });
                };
                auto ssd = Sigma(Over(zn.SSDSET), [&](const char* r) { return at(K_SSD, r, s); });
                auto sct = Sigma(Over(zn.SCTSET), [&](const char* r) { return at(K_SCT, r, s, m); });
                auto stopping = Plus(Plus(rate(zn.SDCSET, K_SDC, zn.ORD_SDC, zn.COCATSET),
                                          rate(zn.SDESET, K_SDE, zn.ORD_SDE, zn.DONSET)),
                                     Plus(Plus(rate(zn.SDHSET, K_SDH, zn.ORD_SDH, zn.H2SET),
                                               rate(zn.SDPSET, K_SDP, zn.ORD_SDP, zn.POISET)),
                                          Plus(Plus(rate(zn.SDMSET, K_SDM, zn.ORD_SDM, zn.MONSET), ssd),
                                               Plus(Plus(rate(zn.CTHSET, K_CTH, zn.ORD_CTH, zn.H2SET, m),
                                                         rate(zn.CTCSET, K_CTC, zn.ORD_CTC, zn.COCATSET, m)),
                                                    Plus(Plus(rate(zn.CTSSET, K_CTS, zn.ORD_CTS, zn.SOLSET, m),
                                                              rate(zn.CTASET, K_CTA, zn.ORD_CTA, zn.AGSET, m)),
                                                         Plus(Plus(rate(zn.CTESET, K_CTE, zn.ORD_CTE, zn.DONSET, m),
                                                                   rate(zn.CTMSET, K_CTM, zn.ORD_CTM, zn.MONSET, m)),
                                                              sct))))));
                // ALPHA is the stopping rate of one chain ending in m, so the balances multiply it
                // by a number of chains or by a moment. Every stopping reaction collected here
                // appears again in the sum for TAU in SiteMoments; a new one has to go into both.
                x.eq("KT_Eqn86", Equals(Times(0.001, at(ALPHA, m, s)), Times(0.001, stopping)));
                x.each(Over(POLYMER), [&](const char* p) {
                    // One equation is stated for each member of POLYMER, so MU0 is determined once
                    // only if that set holds a single component. The same holds for MU1 below.
                    x.eq("KT_Eqn87",
                         Equals(Divide(at(MU0, m, s), scale("LSEFLOW")),
                                Times(Times(bySegment(POLSITESEG, m, s, "LSEFLOW"), at(CONC, p)), at(MWS, p))));
                });
                auto added = [&] { return Plus(Plus(initiation(m), transferTo(m)), propagationWith(m)); };
                // The roles are swapped against propagationWith: here m is the chain's end and n
                // the monomer added, so this is the rate at which chains stop ending in m.
                auto propagationOf = Sigma(Nested(Over(zn.CPSET), monomers), [&](auto e) {
                    auto [r, n] = e;
                    return t.Transfer(K_CP, zn.ORD_CP, r, s, m, n);
                });
                // Chains ending in m are gained when m is added and lost when another unit is
                // added or the chain stops. Adding m to a chain that already ends in m occurs in
                // both sums and cancels, so with a single monomer propagation has no net effect on
                // the count.
                x.eq("KT_Eqn88",
                     Equals(Times(0.001, bySegment(RSITESEG, m, s, "LSEFLOW")),
                            Times(Divide(0.001, scale("LSEFLOW")),
                                  Minus(Minus(added(), propagationOf), Times(at(ALPHA, m, s), at(MU0, m, s))))));
                x.each(Over(POLYMER), [&](const char* p) {
                    x.eq("KT_Eqn89",
                         Equals(Divide(at(MU1, m, s), scale("LSSFLOW")),
                                Times(Times(bySegment(POLSITESEG, m, s, "LSSFLOW"), at(CONC, p)), at(MWS, p))));
                });
                x.each(Over(POLYMER), [&](const char* p) {
                    // A stopped chain takes its segments of m with it whatever its last unit, so
                    // the loss is the site's average stopping rate times MU1. With end fractions
                    // 0.75 and 0.25 and ALPHA of 4 and 8, the average is 3 + 2 = 5.
                    auto terminated = Sigma(monomers, [&](const char* n) {
                        return Times(Times(at(ALPHA, n, s), at(FEG, n, s)), at(MU1, m, s));
                    });
                    auto tdbEnds = Sigma(Nested(Over(zn.TDBSET), monomers, Over(zn.TDBSEG)), [&](auto e) {
                        auto [r, n, g] = e;
                        return Times(at(K_TDB, r, s, n, g), at(MU0, n, s));
                    });
                    // A chain joining through its double bond may have been made on any site, so
                    // its segments of m are summed over all the sites, not just s.
                    auto segments = Sigma(sites, [&](auto j) { return bySegment(POLSITESEG, m, j, "SSFLOW"); });
                    // Live segments of m grow by every addition of m, shrink as chains stop, and
                    // grow by the segments that joining chains bring. FTDBS scales the last part
                    // to the fraction of chains that carry a terminal double bond.
                    x.eq("KT_Eqn90", Equals(Times(0.001, bySegment(RSITESEG, m, s, "LSSFLOW")),
                                            Times(Divide(0.001, scale("LSSFLOW")),
                                                  Plus(Minus(added(), terminated),
                                                       Times(Times(tdbEnds, FTDBS),
                                                             Times(Times(segments, scale("SSFLOW")), mass(p)))))));
                });
                // The total counts segments in live and dead chains alike, so stopping a chain
                // changes nothing here and only the additions of m remain.
                x.eq("KT_Eqn91", Equals(Times(0.001, bySegment(RSITESEG, m, s, "SSFLOW")),
                                        Times(Divide(0.001, scale("SSFLOW")), added())));
            });
            auto live = [&] { return Sigma(monomers, [&](const char* n) { return at(MU0, n, s); }); };
            x.each(Both(zn.MONSET, zn.MONSET), [&](const char* m) {
                // Fraction of the site's live chains ending in m: counts of 3 and 1 give 0.75 and
                // 0.25. The 1e-12 keeps the denominator above zero when the site has no live
                // chains, and the fractions are then 0.
                x.eq("KT_Eqn92", Equals(at(FEG, m, s), Divide(at(MU0, m, s), Plus(1e-12, live()))));
            });
            SiteMoments(x, t, s, selected, tdb, segmentOf);
        });
    });
    x.stmt([&] {
        // Without this chemistry the whole statement is skipped, before any of its sums are built.
        if (!tdb()) return;
        auto segments = Sigma(Nested(Over(zn.TDBSEG), sites), [&](auto e) {
            auto [g, j] = e;
            return at(POLSITESEG, g, j, "SSFLOW");
        });
        auto chains = Sigma(sites, [&](auto j) { return at(POLSITE, j, "SZMOM"); });
        // Double-bond segments divided by the number of chains, each taken over all sites and
        // multiplied by its own scale. Scaled values of 2 and 10 give 0.2: one chain in five can
        // be added to a live chain.
        x.eq("KT_Eqn101", Equals(FTDBS, Divide(Times(segments, scale("SSFLOW")), Times(chains, scale("SZMOM")))));
        x.nest(
            [&](const char* g, auto s) {
                // A double-bond segment marks a chain end in the total segment flow only, so its
                // other attributes have zero rate. SSFLOW is left out because KT_Eqn103 states it,
                // and together the two give each attribute one equation.
                x.each(kt::Except(SITESEGATTS, "SSFLOW"),
                       [&](const char* a) { x.eq("KT_Eqn102", Equals(at(RSITESEG, g, s, a), 0)); });
            },
            Over(zn.TDBSEG), sites);
        x.nest(
            [&](auto s, const char* g) {
                // Transfer leaves a terminal double bond in the share its reaction names.
                auto left = [&](auto& set, auto& share, auto& k, auto& order, auto& partners) {
                    // The share is indexed like the constant, by code, site, chain end and agent,
                    // so each combination can leave a different fraction of its chains with a
                    // double bond.
                    return Sigma(Nested(Over(set), monomers, Over(partners)), [&](auto e) {
                        auto [r, m, y] = e;
                        return Times(Times(at(share, r, s, m, y), at(k, r, s, m, y)),
                                     Times(at(MU0, m, s), Power(at(CONC, y), at(order, r, s, m, y))));
                    });
                };
                auto sct = Sigma(Nested(Over(zn.SCTSET), monomers), [&](auto e) {
                    auto [r, m] = e;
                    return Times(Times(at(zn.TDBF_SCT, r, s, m), at(K_SCT, r, s, m)), at(MU0, m, s));
                });
                auto formed = Plus(Plus(left(zn.CTHSET, zn.TDBF_CTH, K_CTH, zn.ORD_CTH, zn.H2SET),
                                        left(zn.CTCSET, zn.TDBF_CTC, K_CTC, zn.ORD_CTC, zn.COCATSET)),
                                   Plus(Plus(left(zn.CTSSET, zn.TDBF_CTS, K_CTS, zn.ORD_CTS, zn.SOLSET),
                                             left(zn.CTASET, zn.TDBF_CTA, K_CTA, zn.ORD_CTA, zn.AGSET)),
                                        Plus(Plus(left(zn.CTESET, zn.TDBF_CTE, K_CTE, zn.ORD_CTE, zn.DONSET), sct),
                                             left(zn.CTMSET, zn.TDBF_CTM, K_CTM, zn.ORD_CTM, zn.MONSET))));
                // Double bonds are made by the transfer reactions and used up when a live chain
                // adds one. Deactivation is not among the sources.
                x.eq("KT_Eqn103", Equals(Times(0.001, at(RSITESEG, g, s, "SSFLOW")),
                                         Times(Divide(0.001, scale("SSFLOW")), Minus(formed, TdbPropagation(t, s)))));
            },
            sites, Over(zn.TDBSEG));
    });
    x.stmt([&] {
        // Turns each molar rate into a mass rate, including the zeros of the inert components and
        // the polymer's rate from KT_Eqn73.
        x.each(Over(ComponentList()),
               [&](const char* i) { x.eq("KT_Eqn104", Equals(at(RI, i), Times(at(RATES, i), at(MWS, i)))); });
    });
}

// The site's moment attributes: each rate scaled by its attribute's scale, TAU when the
// distribution is wanted, and the long-chain branches of terminal-double-bond propagation.
template <class Pass, class Terms, class Site, class Selected, class Tdb, class SegmentOf>
void KT_ZIEGLERNATTA4::SiteMoments(Pass& x, Terms& t, Site s, Selected& selected, Tdb& tdb, SegmentOf& segmentOf)
{
    KT_ZNGLOBAL& zn = t.z;
    auto monomers = Over(zn.MONSET);
    auto sites = Over(SITES);
    auto scale = [&](const char* attribute) { return at(POLSCALES, attribute); };
    auto mass = [&](const char* q) { return Times(at(CONC, q), at(MWS, q)); };
    // Gives the rate of a site attribute as r divided by the attribute's scale: with a scale of
    // 0.01 and r = 5 the rate is 500. The attribute name selects both the array element and the
    // scale, so the two cannot drift apart.
    auto rate = [&](const char* attribute, auto r) {
        return Equals(Times(0.001, at(RSITE, s, attribute)), Times(Divide(0.001, scale(attribute)), r));
    };
    // The sums the statements share, stated anew at each use.
    auto init = [&] {
        return Sigma(Nested(Over(zn.CISET), monomers), [&](auto e) {
            auto [r, i] = e;
            return t.OnVacant(K_CI, zn.ORD_CI, r, s, i);
        });
    };
    auto transMon = [&] {
        // Here i is the monomer that starts the new chain and j the end of the old one, hence the
        // swapped order j, i in the call. prop and propagation follow the same convention.
        return Sigma(Nested(Over(zn.CTMSET), monomers, monomers), [&](auto e) {
            auto [r, i, j] = e;
            return t.Transfer(K_CTM, zn.ORD_CTM, r, s, j, i);
        });
    };
    auto prop = [&] {
        return Sigma(Nested(Over(zn.CPSET), monomers, monomers), [&](auto e) {
            auto [r, i, j] = e;
            return t.Transfer(K_CP, zn.ORD_CP, r, s, j, i);
        });
    };
    auto tdbEnd = [&] {
        // Uses the end fraction FEG where the balances of chain numbers use MU0, because its
        // callers multiply it by sums over the segments of the live chains, not by a number of
        // chains.
        return Sigma(Nested(Over(zn.TDBSET), monomers, Over(zn.TDBSEG)), [&](auto e) {
            auto [r, m, g] = e;
            return Times(at(K_TDB, r, s, m, g), at(FEG, m, s));
        });
    };
    auto liveSeg = [&] {
        return Sigma(Over(SEGMENTS), [&](const char* f) { return at(POLSITESEG, f, s, "LSSFLOW"); });
    };
    auto allSeg = [&] {
        return Sigma(Nested(Over(SEGMENTS), sites), [&](auto e) {
            auto [f, j] = e;
            return at(POLSITESEG, f, j, "SSFLOW");
        });
    };
    auto perSite = [&](const char* attribute) {
        return Sigma(sites, [&, attribute](auto j) { return at(POLSITE, j, attribute); });
    };
    auto propagation = [&](const char* i, const char* j, auto r) {
        // The rate per live chain ending in j at which i is added. Callers supply the chain count
        // or the moment it acts on.
        return Times(at(K_CP, r, s, j, i), Power(at(CONC, i), at(zn.ORD_CP, r, s, j, i)));
    };
    // Propagation lengthens the chains by the first moment of each monomer's live segments.
    auto lengthening = [&](int factor) {
        // Adding one unit to a chain of n units raises n^2 by 2n + 1 and n^3 by 3n^2 + 3n + 1.
        // This sum is the part linear in n, so the factor is 2 for the second moment and 3 for the
        // third.
        return Sigma(Nested(Over(zn.CPSET), monomers, monomers, monomers), [&, factor](auto e) {
            auto [r, i, j, k] = e;
            return Times(factor, Times(Times(at(K_CP, r, s, j, i), at(MU1, k, s)),
                                       Times(at(FEG, j, s), Power(at(CONC, i), at(zn.ORD_CP, r, s, j, i)))));
        });
    };
    if (selected("LSSMOM")) {
        x.each(Over(POLYMER), [&](const char* p) {
            auto t3 = Sigma(Nested(Over(zn.CPSET), monomers, monomers), [&](auto e) {
                auto [r, i, j] = e;
                // The MU0 part is the 1 of 2n + 1 and the rest is 2n, but only for segments of the
                // same monomer i as the one added. The cross terms between different monomers
                // follow in t4.
                return Times(propagation(i, j, r), Plus(at(MU0, j, s), Times(2, Times(at(MU1, i, s), at(FEG, j, s)))));
            });
            // Pairs of distinct monomers: the third loop runs over the monomers less the first.
            auto t4 = Sigma(Nested(Over(zn.CPSET), monomers, monomers,
                                   [&](const char*, const char* i, const char*) { return kt::Except(zn.MONSET, i); }),
                            [&](auto e) {
                                auto [r, i, j, k] = e;
                                // With monomers A and B, the loop visits the pairs (A, B) and (B,
                                // A), and each gives P_A * M_B + P_B * M_A, where P is the
                                // propagation rate and M the segment moment. Together with 2 * P_A
                                // * M_A + 2 * P_B * M_B from t3 this makes 2 * (P_A + P_B) * (M_A
                                // + M_B).
                                return Plus(Times(propagation(i, j, r), Times(at(MU1, k, s), at(FEG, j, s))),
                                            Times(propagation(k, j, r), Times(at(MU1, i, s), at(FEG, j, s))));
                            });
            auto terminated = Sigma(monomers, [&](const char* m) { return Times(at(ALPHA, m, s), at(FEG, m, s)); });
            // Stopped chains take their squared lengths out of the live moment at the site's
            // average stopping rate; the attribute becomes an amount through its scale and the
            // polymer's mass.
            auto t5 = Times(Times(terminated, at(POLSITE, s, "LSSMOM")),
                            Times(Times(scale("LSSMOM"), at(CONC, p)), at(MWS, p)));
            auto t6 = Sigma(Nested(Over(zn.TDBSET), monomers, Over(zn.TDBSEG), Over(POLYMER)), [&](auto e) {
                auto [r, m, g, q] = e;
                auto firstMoments = Sigma(monomers, [&](const char* n) { return at(MU1, n, s); });
                auto segments = Sigma(Nested(monomers, sites), [&](auto f) {
                    auto [n, j] = f;
                    const char* seg = segmentOf(n);
                    return seg ? at(POLSITESEG, seg, j, "SSFLOW") : nullptr;
                });
                // Joining a chain of m units to a live one of n units raises n^2 by m^2 + 2nm. The
                // first product is the m^2 part, number of live chains times second moment; the
                // second is 2nm, live segments times all segments.
                return Times(
                    Times(at(K_TDB, r, s, m, g), FTDBS),
                    Times(mass(q),
                          Plus(Times(Times(at(MU0, m, s), perSite("SSMOM")), scale("SSMOM")),
                               Times(2, Times(Times(firstMoments, at(FEG, m, s)), Times(segments, scale("SSFLOW")))))));
            });
            x.eq("KT_Eqn93", rate("LSSMOM", Plus(Minus(Plus(Plus(init(), transMon()), Plus(t3, t4)), t5), t6)));
        });
    }
    x.each(Over(POLYMER), [&](const char* p) {
        auto ends = Sigma(Nested(Over(zn.TDBSET), monomers, Over(zn.TDBSEG)), [&](auto e) {
            auto [r, m, g] = e;
            return Times(at(K_TDB, r, s, m, g), at(MU0, m, s));
        });
        // The zeroth moment counts chains: initiation and transfer to monomer each start one,
        // while propagation only lengthens a chain and is absent. This equation and KT_Eqn95 are
        // stated without asking selected().
        x.eq("KT_Eqn94",
             rate("SZMOM", Plus(Plus(init(), transMon()),
                                Times(Times(ends, FTDBS), Times(Times(perSite("SZMOM"), scale("SZMOM")), mass(p))))));
    });
    x.each(Over(POLYMER), [&](const char* p) {
        // Each attribute takes its own scale: the site-segment flow's, not the zeroth moment's.
        auto t5 = Times(2, Times(Times(tdbEnd(), FTDBS),
                                 Times(Times(liveSeg(), allSeg()),
                                       Times(Times(scale("LSSFLOW"), scale("SSFLOW")), Times(mass(p), mass(p))))));
        // Starting chains contribute 1 each, and propagation contributes 2n + 1 through
        // lengthening(2) and prop(). In t5 the factor 2 is the cross term 2nm of joining two
        // chains, and the mass appears twice because the live and the total segment attributes are
        // both relative to it.
        x.eq("KT_Eqn95", rate("SSMOM", Plus(Plus(init(), transMon()), Plus(Plus(prop(), lengthening(2)), t5))));
    });
    if (selected("STMOM")) {
        x.each(Over(POLYMER), [&](const char* p) {
            auto t3 = Sigma(Nested(Over(zn.CPSET), monomers, monomers, Over(POLYMER)), [&](auto e) {
                auto [r, i, j, q] = e;
                // Together with lengthening(3) this gives 3n^2 + 3n + 1 for each unit added: MU0
                // supplies the 1, the live second moment the 3n^2.
                return Times(propagation(i, j, r),
                             Plus(at(MU0, j, s), Times(3, Times(Times(at(POLSITE, s, "LSSMOM"), scale("LSSMOM")),
                                                                Times(mass(q), at(FEG, j, s))))));
            });
            auto t5 =
                Times(3, Times(Times(tdbEnd(), FTDBS),
                               Plus(Times(Times(liveSeg(), perSite("SSMOM")),
                                          Times(Times(scale("LSSFLOW"), scale("SSMOM")), Times(mass(p), mass(p)))),
                                    Times(Times(at(POLSITE, s, "LSSMOM"), scale("LSSMOM")),
                                          Times(mass(p), Times(Times(allSeg(), scale("SSFLOW")), mass(p)))))));
            // In t5, joining chains of n and m units adds 3nm^2 + 3n^2m to the third moment: live
            // segments times the second moment of all chains, plus the live second moment times
            // all segments.
            x.eq("KT_Eqn96", rate("STMOM", Plus(Plus(init(), transMon()), Plus(Plus(t3, lengthening(3)), t5))));
        });
    }
    if (selected("SATFLOW")) {
        auto atactic = Sigma(Nested(Over(zn.ATASET), monomers, monomers), [&](auto e) {
            auto [r, i, j] = e;
            return Times(Times(at(K_ATA, r, s, i, j), at(MU0, i, s)), Power(at(CONC, j), at(zn.ORD_ATA, r, s, i, j)));
        });
        x.eq("KT_Eqn97", rate("SATFLOW", atactic));
    }
    auto* distribution = kt::ptr(DISTRIBUTION);
    // The failure ends the work on this site, so the branching equations after it are not stated
    // either.
    if (!distribution) return x.fail(this, "DISTRIBUTION");
    if (XRValue::CompareCI("On", x.read(*distribution)) == 0) {
        // Summed over the chain ends j as well as the agents, because TAU describes the site as a
        // whole and not one kind of chain end.
        auto transfer = [&](auto& set, auto& k, auto& order, auto& partners) {
            return Sigma(Nested(Over(set), monomers, Over(partners)), [&](auto e) {
                auto [r, j, y] = e;
                return t.Transfer(k, order, r, s, j, y);
            });
        };
        // Deactivation stops every live chain of the site, whatever its last unit.
        auto deactivation = [&](auto& set, auto& k, auto& order, auto& partners) {
            return Sigma(Nested(Over(set), Over(partners), monomers), [&](auto e) {
                auto [r, y, j] = e;
                return Times(Times(at(k, r, s, y), at(MU0, j, s)), Power(at(CONC, y), at(order, r, s, y)));
            });
        };
        auto sct = Sigma(Nested(Over(zn.SCTSET), monomers), [&](auto e) {
            auto [r, j] = e;
            return Times(at(K_SCT, r, s, j), at(MU0, j, s));
        });
        auto ssd = Sigma(Nested(Over(zn.SSDSET), monomers), [&](auto e) {
            auto [r, j] = e;
            return Times(at(K_SSD, r, s), at(MU0, j, s));
        });
        auto stopping = Plus(
            Plus(transfer(zn.CTHSET, K_CTH, zn.ORD_CTH, zn.H2SET), transfer(zn.CTCSET, K_CTC, zn.ORD_CTC, zn.COCATSET)),
            Plus(Plus(transfer(zn.CTSSET, K_CTS, zn.ORD_CTS, zn.SOLSET),
                      transfer(zn.CTASET, K_CTA, zn.ORD_CTA, zn.AGSET)),
                 Plus(Plus(transfer(zn.CTESET, K_CTE, zn.ORD_CTE, zn.DONSET), sct),
                      Plus(Plus(transMon(), deactivation(zn.SDCSET, K_SDC, zn.ORD_SDC, zn.COCATSET)),
                           Plus(Plus(deactivation(zn.SDESET, K_SDE, zn.ORD_SDE, zn.DONSET),
                                     deactivation(zn.SDHSET, K_SDH, zn.ORD_SDH, zn.H2SET)),
                                Plus(Plus(deactivation(zn.SDPSET, K_SDP, zn.ORD_SDP, zn.POISET), ssd),
                                     deactivation(zn.SDMSET, K_SDM, zn.ORD_SDM, zn.MONSET)))))));
        // TAU is the stopping rate over the propagation rate: 2 against 1000 gives 0.002. The
        // 1e-10 keeps the division defined when nothing propagates. The numerator equals ALPHA
        // times MU0 summed over the chain ends, written out by reaction.
        x.eq("KT_Eqn98", Equals(Times(10000.0, at(TAU, s)), Times(Divide(10000.0, Plus(1e-10, prop())), stopping)));
    }
    if (selected("SLCB")) {
        // When the attribute is selected its rate gets an equation either way: the double bonds
        // used up on this site, or zero while that chemistry is inactive.
        if (tdb())
            x.eq("KT_Eqn99", rate("SLCB", TdbPropagation(t, s)));
        else
            x.eq("KT_Eqn100", Equals(at(RSITE, s, "SLCB"), 0));
    }
}

// The member templates are defined in this source file, so other files can link only against the
// pass types instantiated here. A further pass type needs its own line; the helper methods are
// instantiated along with the entry point.
template void KT_ZIEGLERNATTA4::EquationSection(kt::CountPass<KT_ZIEGLERNATTA4>&);
template void KT_ZIEGLERNATTA4::EquationSection(kt::SymbolicPass<KT_ZIEGLERNATTA4>&);
