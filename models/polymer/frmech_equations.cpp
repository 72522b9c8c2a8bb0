/*
 * States the model's equations through a pass object, so that one body of code serves both pass
 * types instantiated at the end. EquationSection runs the rate statements and then the moment
 * statements; within them x.stmt groups equations, x.each walks a set and x.eq takes a name and an
 * expression that is to be zero. FrTerms supplies the sums, and the helpers in the unnamed
 * namespace build the repeated blocks. Sets, switches and attribute lists are read through x, and
 * what they hold decides which of several alternative equations is stated.
 */
#include "frmech.h"

#include "free_radical_passes.h"
#include "frmech_terms.h"

using namespace kt::op;
using kt::at;
using kt::Both;
using kt::Cross;
using kt::Except;
using kt::Over;
using kt::polymer::Filled;
using kt::polymer::FrTerms;
using kt::polymer::Hidden;
using kt::polymer::Loops;

namespace {

// A rate-constant family: its switch, the literals of its law (no left factor where left is 0;
// an integer right factor stays integer) and its gel group.
struct Family {
    const char* keyword;
    // Where left is set, right is 3600 times left: 0.0036 for 1e-06, 3.6 for 0.001, 3.6e-09 for
    // 1e-12. The pair thus scales the equation without changing the K it defines; altering one of
    // them alone would change K.
    double left;
    double right;
    bool integerRight;
    // Null leaves the GF factor out of the law.
    const char* gel;
    // The equation name used when the family is hidden; law is the name used otherwise.
    const char* zero;
    const char* law;
};
constexpr Family kID{"INIT-DEC", 0, 3600, true, "INITIATION", "KT_Eqn4", "KT_Eqn5"};
constexpr Family kSI{"INIT-SP", 0, 3600, true, "INITIATION", "KT_Eqn6", "KT_Eqn8"};
constexpr Family kCI{"CHAIN-INI", 1e-06, 0.0036, false, nullptr, "KT_Eqn12", "KT_Eqn13"};
constexpr Family kCP{"PROPAGATION", 1e-06, 0.0036, false, "PROPAGATION", "KT_Eqn14", "KT_Eqn15"};
constexpr Family kCTM{"CHAT-MON", 0.001, 3.6, false, "CHAT-MON", "KT_Eqn16", "KT_Eqn17"};
constexpr Family kCTA{"CHAT-AGENT", 0.001, 3.6, false, "CHAT-AGENT", "KT_Eqn18", "KT_Eqn20"};
// Inhibition follows the agent switch and has no gel factor.
constexpr Family kCX{"CHAT-AGENT", 0.001, 3.6, false, nullptr, "KT_Eqn23", "KT_Eqn25"};
constexpr Family kTC{"TERM-COMB", 1e-12, 3.6e-09, false, "TERMINATION", "KT_Eqn28", "KT_Eqn29"};
constexpr Family kTD{"TERM-DIS", 1e-12, 3.6e-09, false, "TERMINATION", "KT_Eqn30", "KT_Eqn31"};
constexpr Family kIDC{"INIT-CAT", 0, 3600, true, "INITIATION", "KT_Eqn32", "KT_Eqn33"};
constexpr Family kCTP{"CHAT-POL", 0.001, 3.6, false, "CHAT-POL", "KT_Eqn34", "KT_Eqn35"};
constexpr Family kCTS{"CHAT-SOL", 0.001, 3.6, false, "CHAT-SOL", "KT_Eqn36", "KT_Eqn38"};
constexpr Family kBS{"B-SCISSION", 1e-06, 0.0036, false, nullptr, "KT_Eqn41", "KT_Eqn42"};
// Short-chain branching takes the gel group of transfer to monomer.
constexpr Family kSCB{"SC-BRANCH", 1e-06, 0.0036, false, "CHAT-MON", "KT_Eqn43", "KT_Eqn44"};

// A family's rate arrays: the model's constant and the reaction set's four parameters.
template <class K, class K0, class AE, class AV, class TR>
struct Rates {
    // The members are references, so a Rates must not outlive the arrays it names; here each one
    // is built inside the statement that uses it.
    const Family& f;
    K& k;
    K0& k0;
    AE& ae;
    AV& av;
    TR& tr;
};
// Lets callers write Rates{kCP, K_CP, ...} without spelling out the array types, which an
// aggregate cannot deduce by itself before C++20.
template <class K, class K0, class AE, class AV, class TR>
Rates(const Family&, K&, K0&, AE&, AV&, TR&) -> Rates<K, K0, AE, AV, TR>;

// K(i) = 0 when hidden; otherwise [L *] K(i) = F * (K0 * exp(-((AE + 0.0001 * P * AV) / RGAS *
// (1 / TK - 1 / TR))) [* GF(group)]).
template <class Pass, class R, class... I>
void RateConstant(Pass& x, KT_FRMECH& m, const R& r, bool hidden, I... i)
{
    // One index pack addresses K and the four parameter arrays, so callers must pass the indices
    // in the arrays' order: the code first, then the members of the family's sets.
    auto* k = at(r.k, i...);
    if (hidden) return x.eq(r.f.zero, Identity(k));
    // At TK = TR the two reciprocals cancel, the exponential is 1 and K becomes 3600 * K0, times
    // the gel factor if there is one. TK, TR and RGAS are divisors here.
    auto law = Times(at(r.k0, i...),
                     Exp(Negate(Times(Divide(Plus(at(r.ae, i...), Times(0.0001, Times(m.P, at(r.av, i...)))), m.RGAS),
                                      Minus(Divide(1, m.TK), Divide(1, at(r.tr, i...)))))));
    auto state = [&](auto&& rhs) {
        // A left of 0 means that there is no factor. Multiplying by it would remove K from its own
        // equation.
        if (r.f.left != 0) x.eq(r.f.law, Minus(Times(r.f.left, k), rhs));
        else x.eq(r.f.law, Minus(k, rhs));
    };
    auto scaled = [&](auto&& body) {
        // The cast selects an integer constant for the expression; 3600 passes through it
        // unchanged.
        if (r.f.integerRight) state(Times(static_cast<int>(r.f.right), body));
        else state(Times(r.f.right, body));
    };
    if (r.f.gel) scaled(Times(law, at(m.GF, r.f.gel)));
    else scaled(law);
}

// A whole-block family: for each of its codes, the switch decides both arms' form over the
// family's other sets.
template <class Pass, class R, class... S>
void FamilyBlock(Pass& x, KT_FRMECH& m, KT_FRGLOBAL& fr, KT_STRINGSET& codes, const R& r, S&... sets)
{
    // The switch is looked up once for each code and then holds for every combination of the other
    // sets. Loops supplies those indices in the order in which the sets were passed, and the code
    // is put in front.
    x.each(Over(codes), [&](const char* c) {
        const bool hidden = Hidden(x, fr, r.f.keyword);
        Loops(x, [&](auto... i) { RateConstant(x, m, r, hidden, c, i...); }, sets...);
    });
}

// The block of a species y with its own transfer family (agents, inhibitors, solvents): the
// constants, then the species' rate, or a zero rate when the family is not in use.
template <class Pass, class R, class K>
void SpeciesBlock(Pass& x, KT_FRMECH& m, KT_FRGLOBAL& fr, KT_STRINGSET& species, KT_STRINGSET& codes, const R& r,
                  K& k, const char* zeroRate, const char* rate, const char* empty)
{
    FrTerms<Pass> t{m, fr, x};
    x.each(Over(species), [&](const char* y) {
        auto* rates = at(m.RATES, y);
        // Tested before the switch: without codes there are no constants to state, and the species
        // still needs one equation for its rate.
        if (!Filled(x, codes)) return x.eq(empty, Identity(rates));
        if (Hidden(x, fr, r.f.keyword)) {
            // This arm goes code by code and then monomer by monomer, the visible arm below the
            // other way round. Swapping either nest would change the order in which the equations
            // are stated.
            x.each(Over(codes), [&](const char* c) {
                x.each(Over(fr.MONSET), [&](const char* n) { RateConstant(x, m, r, true, c, n, y); });
            });
            return x.eq(zeroRate, Identity(rates));
        }
        x.each(Over(fr.MONSET), [&](const char* n) {
            x.each(Over(codes), [&](const char* c) { RateConstant(x, m, r, false, c, n, y); });
        });
        // Subtracting a negative multiple adds the two terms, so the equation reads 1e8 * (rate +
        // transfer) = 0: a transfer sum of 2 gives a rate of -2. The common factor affects only
        // the scaling.
        x.eq(rate, Minus(Times(100000000.0, rates), Times(-100000000.0, t.SpeciesTransfer(k, codes, y))));
    });
}

// A live moment of monomer i carried as a segment attribute of each polymer.
template <class Pass, class Tm, class A>
void CarriedMoment(Pass& x, KT_FRMECH& m, Tm& t, const char* name, A& moment, const char* attr, const char* i)
{
    x.each(Over(m.POLYMER), [&](const char* p) {
        // Relates the moment to the scaled attribute: with attribute 0.5, CONC 2 and MWS 3 the
        // product is 3, and a scale of 100 makes the moment 300.
        x.eq(name, Minus(Divide(at(moment, i), at(m.POLSCALES, attr)),
                         Times(Times(t.SegAttr(m.POLSEG, i, attr), at(m.CONC, p)), at(m.MWS, p))));
    });
}

}  // namespace

template <class Pass>
void KT_FRMECH::EquationSection(Pass& x)
{
    KT_FRGLOBAL* fr = kt::ptr(FR);
    // Both groups of statements take the reaction set by reference, so a missing one fails the
    // pass before an equation is stated.
    if (!fr) return x.fail();
    RateStatements(x, *fr);
    MomentStatements(x, *fr);
}

template <class Pass>
void KT_FRMECH::RateStatements(Pass& x, KT_FRGLOBAL& fr)
{
    FrTerms<Pass> t{*this, fr, x};
    x.stmt([&] {
        x.each(Over(ComponentList()), [&](const char* c) {
            x.eq("KT_Eqn1", Minus(at(CONC, c), Times(at(X, c), RHOL)));
        });
    });
    x.stmt([&] {
        // The sets left out here get their rates from later equations: initiators, co-initiators,
        // monomers and the three kinds of transfer species in this method, the polymer in
        // MomentStatements. A set that gains a rate equation of its own has to join this list, or
        // its members would have two.
        x.each(Except(ComponentList(), fr.INISET, fr.CINISET, fr.MONSET, fr.AGSET, fr.INHSET, fr.SOLSET, POLYMER),
               [&](const char* c) { x.eq("KT_Eqn2", Identity(at(RATES, c))); });
    });
    x.stmt([&] {
        Rates id{kID, K_ID, fr.K0_ID, fr.AE_ID, fr.AV_ID, fr.TR_ID};
        x.each(Over(fr.INISET), [&](const char* i) {
            // Stated ahead of the IDSET test, so an initiator has a rate equation even when there
            // are no ID codes. As in SpeciesBlock, the sign makes the rate minus the sum of both
            // terms.
            x.eq("KT_Eqn3",
                 Minus(Times(10000.0, at(RATES, i)), Times(-10000.0, Plus(t.Decomposition(i), t.Catalysed(i)))));
            if (!Filled(x, fr.IDSET)) return;
            const bool hidden = Hidden(x, fr, kID.keyword);
            x.each(Over(fr.IDSET), [&](const char* d) { RateConstant(x, *this, id, hidden, d, i); });
        });
    });
    x.stmt([&] {
        Rates si{kSI, K_SI, fr.K0_SI, fr.AE_SI, fr.AV_SI, fr.TR_SI};
        // The loop by hand: the test's member takes the co-initiator loop's iterator.
        KT_StringSetIter it(x.read(fr.CINISET));
        // Every path through the body states exactly one rate equation for the co-initiator:
        // KT_Eqn11 without codes, KT_Eqn7 when hidden, otherwise KT_Eqn9 or KT_Eqn10.
        while (!x.failed && it.Next()) {
            const char* c = x.read(it);
            auto* rates = at(RATES, c);
            if (!Filled(x, fr.SISET)) {
                x.eq("KT_Eqn11", Identity(rates));
                continue;
            }
            if (Hidden(x, fr, kSI.keyword)) {
                x.each(Over(fr.SISET), [&](const char* s) {
                    x.each(Over(fr.MONSISET), [&](const char* n) { RateConstant(x, *this, si, true, s, n, c); });
                });
                x.eq("KT_Eqn7", Identity(rates));
                continue;
            }
            x.each(Over(fr.MONSISET), [&](const char* n) {
                x.each(Over(fr.SISET), [&](const char* s) { RateConstant(x, *this, si, false, s, n, c); });
            });
            // A failure while stating the constants ends the statement here, before the member sum
            // is evaluated.
            if (x.failed) return;
            // Strict: a sum equal to RMIN, or one that is not a number, states no consumption.
            const double sum = x.member([&] { return Sigma127992168(it); });
            // The choice depends on current values: with RMIN at 1e-10, a sum of 1e-9 states the
            // consumption and a sum of 1e-12 a zero rate. Either way one equation results, so the
            // number of equations does not depend on the outcome.
            if (x.read(RMIN) < sum)
                x.eq("KT_Eqn9",
                     Minus(Times(10000.0, rates), Times(-10000.0, t.SiOfCoinitiator(c))));
            else
                x.eq("KT_Eqn10", Identity(rates));
        }
    });
    KT_STRINGSET& mon = fr.MONSET;
    x.stmt([&] { FamilyBlock(x, *this, fr, fr.CISET, Rates{kCI, K_CI, fr.K0_CI, fr.AE_CI, fr.AV_CI, fr.TR_CI}, mon); });
    // The two monomer indices follow the code, which matches K_CP(r, i, i) as LiveZeroth reads it.
    x.stmt([&] { FamilyBlock(x, *this, fr, fr.CPSET, Rates{kCP, K_CP, fr.K0_CP, fr.AE_CP, fr.AV_CP, fr.TR_CP}, mon, mon); });
    x.stmt([&] {
        FamilyBlock(x, *this, fr, fr.CTMSET, Rates{kCTM, K_CTM, fr.K0_CTM, fr.AE_CTM, fr.AV_CTM, fr.TR_CTM}, mon, mon);
    });
    x.stmt([&] {
        SpeciesBlock(x, *this, fr, fr.AGSET, fr.CTASET, Rates{kCTA, K_CTA, fr.K0_CTA, fr.AE_CTA, fr.AV_CTA, fr.TR_CTA},
                     K_CTA, "KT_Eqn19", "KT_Eqn21", "KT_Eqn22");
    });
    x.stmt([&] {
        SpeciesBlock(x, *this, fr, fr.INHSET, fr.CXSET, Rates{kCX, K_CX, fr.K0_CX, fr.AE_CX, fr.AV_CX, fr.TR_CX}, K_CX,
                     "KT_Eqn24", "KT_Eqn26", "KT_Eqn27");
    });
    x.stmt([&] { FamilyBlock(x, *this, fr, fr.TCSET, Rates{kTC, K_TC, fr.K0_TC, fr.AE_TC, fr.AV_TC, fr.TR_TC}, mon, mon); });
    x.stmt([&] { FamilyBlock(x, *this, fr, fr.TDSET, Rates{kTD, K_TD, fr.K0_TD, fr.AE_TD, fr.AV_TD, fr.TR_TD}, mon, mon); });
    x.stmt([&] {
        FamilyBlock(x, *this, fr, fr.IDCSET, Rates{kIDC, K_IDC, fr.K0_IDC, fr.AE_IDC, fr.AV_IDC, fr.TR_IDC}, fr.INISET,
                    fr.CATSET);
    });
    x.stmt([&] {
        FamilyBlock(x, *this, fr, fr.CTPSET, Rates{kCTP, K_CTP, fr.K0_CTP, fr.AE_CTP, fr.AV_CTP, fr.TR_CTP}, mon, mon);
    });
    x.stmt([&] {
        SpeciesBlock(x, *this, fr, fr.SOLSET, fr.CTSSET, Rates{kCTS, K_CTS, fr.K0_CTS, fr.AE_CTS, fr.AV_CTS, fr.TR_CTS},
                     K_CTS, "KT_Eqn37", "KT_Eqn39", "KT_Eqn40");
    });
    x.stmt([&] { FamilyBlock(x, *this, fr, fr.BSSET, Rates{kBS, K_BS, fr.K0_BS, fr.AE_BS, fr.AV_BS, fr.TR_BS}, mon); });
    x.stmt([&] {
        FamilyBlock(x, *this, fr, fr.SCBSET, Rates{kSCB, K_SCB, fr.K0_SCB, fr.AE_SCB, fr.AV_SCB, fr.TR_SCB}, mon, mon);
    });
    x.stmt([&] {
        x.each(Over(mon), [&](const char* i) {
            // The rate stands inside a plain sum that is to be zero, so it is minus the other four
            // terms: with 1, 0, 5 and 0.5 it is -6.5.
            x.eq("KT_Eqn45", Plus(Plus(t.SiOfMonomer(i), t.ChainInitiationOf(i)),
                                  Plus(at(RATES, i), Plus(t.Into(K_CP, fr.CPSET, i), t.Into(K_CTM, fr.CTMSET, i)))));
        });
    });
}

template <class Pass>
void KT_FRMECH::MomentStatements(Pass& x, KT_FRGLOBAL& fr)
{
    FrTerms<Pass> t{*this, fr, x};
    KT_STRINGSET& mon = fr.MONSET;
    auto has = [&](KT_STRINGSET& set, const char* key) { return SetContainsString(key, x.read(set)) != 0; };
    auto scaleOf = [&](const char* key) { return at(POLSCALES, key); };
    x.stmt([&] { x.eq("KT_Eqn46", Minus(RPOLY, Times(t.SegmentFlow(), scaleOf("SFLOW")))); });
    x.stmt([&] {
        x.eq("KT_Eqn47", Minus(CORR, Plus(Plus(Plus(Plus(t.Mass(fr.INISET), t.Mass(fr.CINISET)), t.Mass(fr.AGSET)),
                                                t.Mass(fr.SOLSET)),
                                           t.Mass(fr.INHSET))));
    });
    x.stmt([&] {
        x.each(Over(POLYMER), [&](const char* p) {
            // Solved for the rate, this is (RPOLY - CORR) / MWS(p): RPOLY 100, CORR -2 and MWS 50
            // give 2.04. A negative CORR therefore raises the polymer's rate. The monomers are not
            // among the sets summed into CORR.
            x.eq("KT_Eqn48", Plus(Times(at(RATES, p), at(MWS, p)), Minus(CORR, RPOLY)));
        });
    });
    x.stmt([&] {
        // Balances CONR against its sources: CONR times the chain-initiation sum equals
        // initiation, transfer to agents and solvents, and scission. Transfer to inhibitors is
        // left out on purpose of the sum's role as a source; it appears only among the losses in
        // KT_Eqn50.
        x.eq("KT_Eqn49", Minus(Times(Times(100000.0, CONR), t.ChainInitiationConc()),
                               Times(100000.0, Plus(Plus(Plus(t.Initiation(), t.AllTransfer(K_CTA, fr.CTASET, fr.AGSET)),
                                                         t.AllTransfer(K_CTS, fr.CTSSET, fr.SOLSET)),
                                                    t.Scission()))));
    });
    x.stmt([&] {
        // ALPHA(i) collects the transfer and scission losses as a coefficient without MU0(i),
        // which LiveZeroth multiplies in for KT_Eqn57. Adding that factor here would count it
        // twice.
        x.each(Over(mon), [&](const char* i) {
            x.eq("KT_Eqn50",
                 Minus(Times(0.001, at(ALPHA, i)),
                       Times(0.001, Plus(Plus(Plus(Plus(Plus(t.WithConc(K_CTM, fr.CTMSET, mon, i),
                                                             t.WithConc(K_CTA, fr.CTASET, fr.AGSET, i)),
                                                        t.WithConc(K_CX, fr.CXSET, fr.INHSET, i)),
                                                   t.ScissionOf(i)),
                                              t.WithConc(K_CTS, fr.CTSSET, fr.SOLSET, i)),
                                         t.PolymerTransferOf(i)))));
        });
    });
    x.stmt([&] {
        // An empty CTPSET skips the equations for LAM1, LAM2, LAM3 and SFRAC together.
        if (!Filled(x, fr.CTPSET)) return;
        x.each(Over(mon), [&](const char* i) {
            x.each(Over(POLYMER), [&](const char* p) {
                x.eq("KT_Eqn51", Minus(at(LAM1, i), Times(Times(Times(scaleOf("SFLOW"), t.SegAttr(POLSEG, i, "SFLOW")),
                                                                at(CONC, p)),
                                                          at(MWS, p))));
            });
        });
        // The elements for SMOM and TMOM are looked up only after ATTS is known to contain the
        // attribute; each moment is tested separately.
        if (has(ATTS, "SMOM"))
            x.each(Over(POLYMER), [&](const char* p) {
                x.eq("KT_Eqn52", Minus(Times(0.001, LAM2),
                                       Times(Times(Times(Times(0.001, scaleOf("SMOM")), at(POLSCALAR, "SMOM")), at(CONC, p)),
                                             at(MWS, p))));
            });
        if (has(ATTS, "TMOM"))
            x.each(Over(POLYMER), [&](const char* p) {
                x.eq("KT_Eqn53", Minus(Times(1e-06, LAM3),
                                       Times(Times(Times(Times(1e-06, scaleOf("TMOM")), at(POLSCALAR, "TMOM")), at(CONC, p)),
                                             at(MWS, p))));
            });
        // LAM1 values of 3 and 1 give fractions close to 0.75 and 0.25, and EPS in the divisor
        // covers a total of zero. A single monomer has the fraction 1 outright, with no division.
        if (SetElementCount(x.read(mon)) > 1)
            x.each(Both(mon, mon), [&](const char* i) {
                x.eq("KT_Eqn54", Minus(at(SFRAC, i), Divide(at(LAM1, i), Plus(t.Total(LAM1), EPS))));
            });
        else
            x.each(Over(mon), [&](const char* i) { x.eq("KT_Eqn55", Plus(-1.0, at(SFRAC, i))); });
    });
    x.stmt([&] { LiveZeroth(x, fr, t); });
    x.stmt([&] { LiveFirst(x, fr, t); });
    x.stmt([&] {
        // MU2 gets its equation here only when TMOM is among the attributes.
        if (!has(ATTS, "TMOM")) return;
        // With LSMOM, MU2 is tied to the polymer's attribute and the balance goes into that
        // attribute's rate. Otherwise the balance itself determines MU2.
        if (has(ATTS, "LSMOM")) {
            x.each(Over(POLYMER), [&](const char* p) {
                x.eq("KT_Eqn71", Minus(Divide(MU2, scaleOf("LSMOM")),
                                       Times(Times(at(POLSCALAR, "LSMOM"), at(CONC, p)), at(MWS, p))));
            });
            x.eq("KT_Eqn72",
                 Minus(Times(0.001, at(RSCALAR, "LSMOM")),
                       Times(Divide(0.001, scaleOf("LSMOM")),
                             Plus(Minus(Minus(Plus(Plus(Plus(Plus(t.ChainInitiationByMonomer(), t.SiAll()),
                                                                   t.FromLive(K_CTM, fr.CTMSET)),
                                                              t.Propagation2()),
                                                         t.CrossPropagation()),
                                                    t.StoppingSecond()),
                                              t.TerminatedSecond()),
                                  t.PolymerSecond()))));
            // Leaving here keeps KT_Eqn73 from defining MU2 a second time.
            return;
        }
        // Gains equal losses, and the losses are proportional to MU2: with gains of 6, Stopping 1,
        // SMU0 0.5 and Termination 2, MU2 is 6 / (1 + 1) = 3.
        x.eq("KT_Eqn73", Minus(Times(MU2, Plus(t.Stopping(), Times(SMU0, t.Termination()))),
                               Plus(Plus(Plus(Plus(Times(t.ChainInitiationConc(), CONR), t.SiAll()),
                                              t.FromLive(K_CTM, fr.CTMSET)),
                                         t.FromLive(K_CP, fr.CPSET)),
                                    t.PropagatedTwice())));
    });
    AttributeRates(x, fr, t);
}

// The zeroth live moments: carried as "LEFLOW", or at the quasi-steady state.
template <class Pass, class Tm>
void KT_FRMECH::LiveZeroth(Pass& x, KT_FRGLOBAL& fr, Tm& t)
{
    KT_STRINGSET& mon = fr.MONSET;
    // Both branches settle MU0 and FEG, in opposite directions. The carried form takes MU0 from
    // the attribute and derives FEG from it; the steady form finds FEG and SMU0 first and
    // multiplies them to get MU0.
    if (SetContainsString("LEFLOW", x.read(SEGATTS))) {
        x.each(Over(mon), [&](const char* i) {
            CarriedMoment(x, *this, t, "KT_Eqn56", MU0, "LEFLOW", i);
            // Read from the inside out: chain initiation, the SI term, transfer to monomer and
            // propagation into i are gains. Propagation away from i, the ALPHA losses and both
            // terminations are then subtracted, the two branching gains added and ShortFrom
            // subtracted last. Moving a term to another nesting level can flip its sign.
            auto bracket =
                Minus(Plus(Plus(Minus(Minus(Minus(Minus(Plus(Plus(Plus(t.ChainInitiationOf(i), t.SiOfMonomer(i)),
                                                                      t.Into(K_CTM, fr.CTMSET, i)),
                                                                 t.Into(K_CP, fr.CPSET, i)),
                                                            t.PropagatedFrom(i)),
                                                      Times(at(ALPHA, i), at(MU0, i))),
                                                t.LiveEnded(K_TC, fr.TCSET, i)),
                                          t.LiveEnded(K_TD, fr.TDSET, i)),
                                t.BranchedInto(i)),
                           t.ShortInto(i)),
                      t.ShortFrom(i));
            // The segment rate is the bracket divided by the attribute's scale: a bracket of 5 at
            // scale 10 gives 0.5. The 0.001 on both sides cancels.
            x.eq("KT_Eqn57", Minus(Times(0.001, t.SegAttr(RSEG, i, "LEFLOW")),
                                   Times(Divide(0.001, at(POLSCALES, "LEFLOW")), bracket)));
        });
        // Written as a product, FEG(i) * total = MU0(i), so a zero total causes no division by
        // zero.
        x.each(Over(mon), [&](const char* i) { x.eq("KT_Eqn58", Minus(Times(at(FEG, i), t.Total(MU0)), at(MU0, i))); });
        return;
    }
    const char* amon = x.read(fr.AMON);
    // AMON is left out because the closing equation KT_Eqn60 takes its place. With three monomers
    // and one CP code, two balances and the closure make three equations for three FEG values.
    x.each(Except(mon, amon), [&](const char* i) {
        x.each(Over(fr.CPSET), [&](const char* r) {
            // Set to zero, this reads FEG(i) * (CpAll - K_CP(i,i) * F(i)) = CpOthers: with 10, 4
            // and 3 for the three terms, FEG(i) is 0.5.
            x.eq("KT_Eqn59", Times(1e-06, Plus(Times(Minus(Times(at(K_CP, r, i, i), at(F, i)), t.CpAll(r, i)), at(FEG, i)),
                                               t.CpOthers(r, i))));
        });
    });
    x.eq("KT_Eqn60", Plus(-1.0, t.Total(FEG)));
    x.each(Both(mon, ComponentList()), [&](const char* i) {
        // EPS stands in the numerator as well as the divisor, so when both concentrations are zero
        // the ratio is EPS / EPS = 1 instead of 0 / 0.
        x.eq("KT_Eqn61", Minus(at(F, i), Divide(Plus(at(CONC, i), EPS), Plus(t.Total(CONC), EPS))));
    });
    // The positive root of term * l0^2 + inh * l0 = init + SI, so a strong inhibitor cannot
    // drive the live chains negative.
    auto root = Divide(Minus(Sqrt(Plus(Plus(EPS, Times(t.Inhibition(), t.Inhibition())),
                                       Times(4, Times(t.Termination(), Plus(t.Initiation(), t.SiAll()))))),
                             t.Inhibition()),
                       Plus(EPS, Times(2, t.Termination())));
    // With inhibition 1, termination 2 and sources adding up to 3, and EPS neglected, the root is
    // (sqrt(1 + 24) - 1) / 4 = 1, and 2 * 1 + 1 * 1 gives back 3. EPS also keeps the divisor from
    // zero when there is no termination.
    x.eq("KT_Eqn62", Minus(Times(100000000.0, SMU0), Times(100000000.0, root)));
    x.each(Over(mon), [&](const char* i) {
        // Shares SMU0 out by FEG. Since KT_Eqn60 makes the shares add up to 1, the MU0 values add
        // up to SMU0.
        x.eq("KT_Eqn63", Minus(Times(100000000.0, at(MU0, i)), Times(Times(100000000.0, at(FEG, i)), SMU0)));
    });
}

// The first live moments: carried as "LSFLOW", or at the quasi-steady state.
template <class Pass, class Tm>
void KT_FRMECH::LiveFirst(Pass& x, KT_FRGLOBAL& fr, Tm& t)
{
    KT_STRINGSET& mon = fr.MONSET;
    // Tested apart from LEFLOW, so one order of moments can be carried while the other is at the
    // steady state.
    if (SetContainsString("LSFLOW", x.read(SEGATTS))) {
        x.each(Over(mon), [&](const char* i) {
            CarriedMoment(x, *this, t, "KT_Eqn64", MU1, "LSFLOW", i);
            // The first four terms and PolymerFirst are gains; StoppedFirst and both terminations
            // are losses. Unlike the zeroth moment, propagation into i has no matching propagation
            // loss.
            auto bracket = Minus(Minus(Plus(Minus(Plus(Plus(Plus(t.ChainInitiationOf(i), t.SiOfMonomer(i)),
                                                            t.Into(K_CTM, fr.CTMSET, i)),
                                                       t.Into(K_CP, fr.CPSET, i)),
                                                  t.StoppedFirst(i)),
                                            t.PolymerFirst(i)),
                                       t.EndedFirst(K_TC, fr.TCSET, i)),
                                 t.EndedFirst(K_TD, fr.TDSET, i));
            x.eq("KT_Eqn65", Minus(Times(0.001, t.SegAttr(RSEG, i, "LSFLOW")),
                                   Times(Divide(0.001, at(POLSCALES, "LSFLOW")), bracket)));
        });
        // Here the total follows from the single moments; in the steady form below the total is
        // found first and then divided among the monomers.
        x.eq("KT_Eqn66", Minus(SMU1, t.Total(MU1)));
        return;
    }
    // The same form as KT_Eqn73: SMU1 times the combined stopping and termination losses equals
    // the gains, with SMU0 taken from the zeroth moments.
    x.eq("KT_Eqn67", Minus(Times(SMU1, Plus(t.Stopping(), Times(SMU0, t.Termination()))),
                           Plus(Plus(Plus(Plus(Times(t.ChainInitiationConc(), CONR), t.SiAll()), t.FromLive(K_CTM, fr.CTMSET)),
                                     t.FromLive(K_CP, fr.CPSET)),
                                t.PolymerLive())));
    // FPL(i) is the share PropInto(i) / PropAll, so 8 out of 10 gives 0.8. It is kept as a product
    // to avoid dividing by PropAll, and a single monomer simply takes 1.
    if (SetElementCount(x.read(mon)) > 1)
        x.each(Over(mon), [&](const char* i) {
            x.eq("KT_Eqn68", Minus(Times(Times(1e-07, at(FPL, i)), t.PropAll()), Times(1e-07, t.PropInto(i))));
        });
    else
        x.each(Over(mon), [&](const char* i) { x.eq("KT_Eqn69", Plus(-1.0, at(FPL, i))); });
    x.each(Over(mon), [&](const char* i) {
        x.eq("KT_Eqn70", Minus(Times(100000.0, at(MU1, i)), Times(Times(100000.0, at(FPL, i)), SMU1)));
    });
}

// The attribute rates, the mass rates and the distribution parameters.
template <class Pass, class Tm>
void KT_FRMECH::AttributeRates(Pass& x, KT_FRGLOBAL& fr, Tm& t)
{
    KT_STRINGSET& mon = fr.MONSET;
    auto has = [&](const char* key) { return SetContainsString(key, x.read(ATTS)) != 0; };
    // Defines a scalar attribute's rate as bracket / scale: a bracket of 500 at scale 1000 gives
    // 0.5. The key must exist in RSCALAR and POLSCALES, so the optional attributes are tested
    // before the call.
    auto rate = [&](const char* name, const char* key, auto&& bracket) {
        x.eq(name, Minus(Times(0.001, at(RSCALAR, key)), Times(Divide(0.001, at(POLSCALES, key)), bracket)));
    };
    // The gains shared by the zeroth, second and third moments; each use builds a fresh
    // expression.
    auto common = [&] { return Plus(Plus(t.ChainInitiation(), t.SiAll()), t.FromLive(K_CTM, fr.CTMSET)); };
    // ZMOM is stated without consulting ATTS, unlike SMOM, TMOM, LCB and SCB.
    x.stmt([&] { rate("KT_Eqn74", "ZMOM", Minus(common(), t.CombinedZeroth())); });
    x.stmt([&] {
        x.each(Over(mon), [&](const char* i) {
            // Without chain initiation the element does not exist: an empty sum stands for it.
            auto* ci = SetContainsString("CI", x.read(fr.CISET)) ? at(K_CI, "CI", i) : nullptr;
            // Generic because the two calls pass expressions of different types, which one
            // conditional expression could not yield. Both state the same equation name, so the
            // choice affects only the first term.
            auto state = [&](auto&& first) {
                x.eq("KT_Eqn75",
                     Minus(Times(0.001, t.SegAttr(RSEG, i, "SFLOW")),
                           Times(Divide(0.001, at(POLSCALES, "SFLOW")),
                                 Plus(Plus(Plus(first, t.SiOfMonomer(i)), t.Into(K_CTM, fr.CTMSET, i)),
                                      t.Into(K_CP, fr.CPSET, i)))));
            };
            if (ci) state(Times(Times(ci, CONR), at(CONC, i)));
            else state(Sigma(kt::FixedRange{0}, [](int) { return 0; }));
        });
    });
    x.stmt([&] {
        if (has("SMOM"))
            rate("KT_Eqn76", "SMOM", Plus(Plus(Plus(common(), t.Propagation2()), t.CrossSecondMoment()), t.CombinedSecond()));
    });
    x.stmt([&] {
        if (has("TMOM"))
            rate("KT_Eqn77", "TMOM", Plus(Plus(Plus(common(), t.PropagationThird()), t.CrossThirdMoment()), t.CombinedThird()));
    });
    x.stmt([&] {
        if (has("LCB")) rate("KT_Eqn78", "LCB", t.LongBranches());
    });
    x.stmt([&] {
        if (has("SCB")) rate("KT_Eqn79", "SCB", t.ShortBranches());
    });
    x.stmt([&] {
        x.each(Over(ComponentList()), [&](const char* i) { x.eq("KT_Eqn80", Minus(at(RI, i), Times(at(RATES, i), at(MWS, i)))); });
    });
    x.stmt([&] {
        auto* on = kt::ptr(DISTRIBUTION);
        // A missing DISTRIBUTION fails the pass, while a value other than On merely leaves TAU and
        // BETA without equations here.
        if (!on) return x.fail();
        if (XRValue::CompareCI("On", x.read(*on)) != 0) return;
        // 1e-10 keeps the divisor finite without propagation.
        auto per = [&] { return Divide(10000.0, Plus(1e-10, t.LiveInto(K_CP, fr.CPSET))); };
        // TAU is the sum of disproportionation, transfer and scission per unit of propagation: 2
        // against 1000 gives about 0.002. Combination is kept out because BETA carries it over the
        // same divisor.
        x.eq("KT_Eqn81",
             Minus(Times(10000.0, TAU),
                   Times(per(), Plus(Plus(Plus(Plus(Plus(t.LiveLive(K_TD, fr.TDSET), t.LiveInto(K_CTM, fr.CTMSET)),
                                                    t.AllTransfer(K_CTA, fr.CTASET, fr.AGSET)),
                                               t.AllTransfer(K_CTS, fr.CTSSET, fr.SOLSET)),
                                          t.AllTransfer(K_CX, fr.CXSET, fr.INHSET)),
                                     t.Scission()))));
        x.eq("KT_Eqn82", Minus(Times(10000.0, BETA), Times(per(), t.LiveLive(K_TC, fr.TCSET))));
    });
}

// The template bodies are visible only in this source file, so a further pass type needs its own
// line here to link.
template void KT_FRMECH::EquationSection(kt::CountPass<KT_FRMECH>&);
template void KT_FRMECH::EquationSection(kt::SymbolicPass<KT_FRMECH>&);
