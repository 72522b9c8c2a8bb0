/*
 * States the kinetics of KT_FRMECH2: concentrations and rate constants, species and radical
 * balances, the moments of the live chains, and the rates of the polymer attributes.
 * EquationSection checks FR once and passes it to the five groups. Their statements are assembled
 * from the sums in Moments, and the macros at the end evaluate such sums as plain numbers for the
 * class's members. Switches, selected attributes, gel indices and segment names are read while
 * building, so they decide which equations and operands exist.
 */
#include "frmech2.h"

#include "free_radical_passes.h"

#include <limits>

using namespace kt::op;
using kt::at;
using kt::Both;
using kt::Except;
using kt::Over;
using kt::polymer::Filled;
using kt::polymer::Hidden;
using kt::polymer::Loops;

namespace {

// A rate-constant law: its switch, its literals (no left factor where left is 0; an integer
// right factor stays integer) and whether a gel factor closes it.
struct Law {
    // Looked up through Hidden; a hidden family has its constants stated as zero.
    const char* keyword;
    // Scales the whole equation, not the constant. For the laws that have a left factor, right /
    // left is 3600, for example 0.0036 / 1e-06, the same factor that the laws without one carry
    // directly.
    double left;
    double right;
    // Keeps 3600 an integer literal in the expression; the cast is made in RateConstant.
    bool integerRight;
    bool gel;
    // One of these two names is used per constant: zero for a hidden family, full for the complete
    // law.
    const char* zero;
    const char* full;
};
constexpr Law kID{"INIT-DEC", 0, 3600, true, true, "KT_Eqn4", "KT_Eqn5"};
constexpr Law kSI{"INIT-SP", 0, 3600, true, true, "KT_Eqn8", "KT_Eqn9"};
// The left factor tames large constants: K = 1e8 enters the equation as 100, while the solution
// stays K = 3600 * (...).
constexpr Law kCI{"CHAIN-INI", 1e-06, 0.0036, false, true, "KT_Eqn10", "KT_Eqn11"};
constexpr Law kCP{"PROPAGATION", 1e-06, 0.0036, false, true, "KT_Eqn12", "KT_Eqn13"};
constexpr Law kCTM{"CHAT-MON", 0.001, 3.6, false, true, "KT_Eqn14", "KT_Eqn15"};
constexpr Law kCTA{"CHAT-AGENT", 0.001, 3.6, false, true, "KT_Eqn17", "KT_Eqn18"};
// Inhibition switches on its own keyword in both passes and has no gel factor.
constexpr Law kCX{"INHIBITION", 0.001, 3.6, false, false, "KT_Eqn19", "KT_Eqn21"};
// Termination constants get the strongest scaling: K = 1e11 becomes 0.1 in the equation, and
// 3.6e-09 / 1e-12 is again 3600.
constexpr Law kTC{"TERM-COMB", 1e-12, 3.6e-09, false, true, "KT_Eqn24", "KT_Eqn25"};
constexpr Law kTD{"TERM-DIS", 1e-12, 3.6e-09, false, true, "KT_Eqn26", "KT_Eqn27"};
constexpr Law kIDC{"INIT-CAT", 0, 3600, true, true, "KT_Eqn28", "KT_Eqn29"};
constexpr Law kCTP{"CHAT-POL", 0.001, 3.6, false, true, "KT_Eqn30", "KT_Eqn31"};
constexpr Law kCTS{"CHAT-SOL", 0.001, 3.6, false, true, "KT_Eqn33", "KT_Eqn34"};
// Scission is stated without a gel factor too. Its family still carries a gel array because the
// struct has that member, but RateConstant returns before reading it.
constexpr Law kBS{"B-SCISSION", 1e-06, 0.0036, false, false, "KT_Eqn35", "KT_Eqn36"};
constexpr Law kSCB{"SC-BRANCH", 1e-06, 0.0036, false, true, "KT_Eqn37", "KT_Eqn38"};

// A family's arrays: the model's constant, the reaction set's four parameters and gel indices.
template <class K, class K0, class AE, class AV, class TR, class G>
struct Family {
    // The members are references, so a Family owns nothing and must not outlive the model and the
    // reaction set; the laws are constants with static storage.
    const Law& law;
    K& k;
    K0& k0;
    AE& ae;
    AV& av;
    TR& tr;
    G& gel;
};
// Lets a statement write Family{...} and have the six array types deduced from the arguments.
template <class K, class K0, class AE, class AV, class TR, class G>
Family(const Law&, K&, K0&, AE&, AV&, TR&, G&) -> Family<K, K0, AE, AV, TR, G>;

// GF at the index a gel array holds for t, read while building and never registered. An index
// that is no element of the block's GF is a null operand: the lookup journals it, the pass fails.
template <class Pass, class G, class... I>
KT_VarParam* GelFactor(Pass& x, KT_FRMECH2& m, G& gel, I... i)
{
    // The indices are those of the constant itself, so a gel array must be shaped like its family.
    // An index of 0, the default of KT_FRGLOBAL2, asks for GF(0).
    auto* index = at(gel, i...);
    if (!index) return nullptr;
    return at(m.GF, static_cast<int>(x.read(*index)));
}

// The segment a monomer forms, read while building; null where the reaction set names none.
template <class Pass>
const char* SegmentOf(Pass& x, KT_FRGLOBAL2& fr, const char* m)
{
    // The first argument may be a pass or a Moments object, since both offer read. This lets one
    // lookup serve the equations and the numeric members.
    auto* seg = at(fr.SEGMON, m);
    return seg ? x.read(*seg) : nullptr;
}

// The element (segment of monomer i, attribute) of a segment array; null (the pass fails) where
// the reaction set names no segment for i or the block holds no such element.
template <class Pass, class A>
KT_VarParam* SegmentElement(Pass& x, KT_FRMECH2&, KT_FRGLOBAL2& fr, A& array, const char* i, const char* attribute)
{
    // The name is tested before the lookup so that a null segment does not reach the array as an
    // index.
    const char* seg = SegmentOf(x, fr, i);
    return seg ? at(array, seg, attribute) : nullptr;
}

// A live moment from the segment attribute of monomer i, once per polymer component j:
// moment / scale = POLSEG(segment of i, attribute) * CONC(j) * MWS(j).
template <class Pass, class V, class S>
void SegmentHoldup(Pass& x, KT_FRMECH2& m, KT_FRGLOBAL2& fr, const char* name, V* moment, S* scale, const char* i,
                   const char* attribute)
{
    // The element does not depend on the polymer, so it is looked up once. With POLSEG 2, CONC 3,
    // MWS 0.5 and scale 10 the moment is 10 * 2 * 3 * 0.5 = 30. An empty POLYMER set states
    // nothing.
    auto* held = SegmentElement(x, m, fr, m.POLSEG, i, attribute);
    x.each(Over(m.POLYMER), [&](const char* j) {
        x.eq(name, Minus(Divide(moment, scale), Times(Times(held, at(m.CONC, j)), at(m.MWS, j))));
    });
}

// One special-initiation term: K_SI(i, k, c) * (CONC(c) + EPS) ^ A_SI(k) * ((CONC(k) + EPS) ^ B_SI(k) *
// (HNU_SI + EPS) ^ C_SI(k)), k the monomer and c the co-initiator.
inline auto SpecialTerm(KT_FRMECH2& m, KT_FRGLOBAL2& fr, const char* i, const char* k, const char* c)
{
    // EPS keeps the bases of the powers above zero for absent species, so fractional or negative
    // exponents stay defined. An exponent of 0 makes its factor 1, which removes that species from
    // the rate.
    return Times(Times(at(m.K_SI, i, k, c), Power(Plus(at(m.CONC, c), m.EPS), at(fr.A_SI, k))),
                 Times(Power(Plus(at(m.CONC, k), m.EPS), at(fr.B_SI, k)), Power(Plus(fr.HNU_SI, m.EPS), at(fr.C_SI, k))));
}

// One sum over two or three nested loops, the first outermost; the body takes their elements.
template <class A, class B, class F>
auto Sum2(A a, B b, F body)
{
    // The body is captured by value because the lambda becomes part of the returned sum, after
    // this function's own parameter is gone. std::apply unpacks the loop elements, so the body
    // needs one parameter per loop, in loop order.
    return Sigma(kt::Nested(a, b), [body](auto e) { return std::apply(body, e); });
}
template <class A, class B, class C, class F>
auto Sum3(A a, B b, C c, F body)
{
    return Sigma(kt::Nested(a, b, c), [body](auto e) { return std::apply(body, e); });
}

// The whole-set sums that the moment statements share.
struct Moments {
    // The members are references, and the sums below capture this. A Moments object must therefore
    // stay alive until the expressions made from it have been handed to x.eq or evaluated; a
    // temporary whose sum is kept for later would leave it dangling.
    KT_FRMECH2& m;
    KT_FRGLOBAL2& fr;

    // The sums of the rate statements, the balances and the live chains' zeroth moments.
    // A segment or gel index is read while building through r: the pass, or these sums (through v())
    // when a member evaluates.
    template <class T>
    decltype(auto) read(const T& value) const
    {
        return value.v();
    }
    auto decomposed(const char* n) const
    {
        // The decomposition of initiator n summed over its codes. It holds neither gel factor nor
        // efficiency, as it describes the initiator used up; decomposition() applies NRAD, EFF and
        // GF for the radicals gained.
        return Sigma(Over(fr.IDSET), [this, n](const char* d) { return Times(at(m.K_ID, d, n), at(m.CONC, n)); });
    }
    auto catalysed(const char* n) const
    {
        // K_IDC is indexed by code, initiator and catalyst, so n stands in the middle although it
        // is fixed here.
        return Sum2(Over(fr.IDCSET), Over(fr.CATSET), [this, n](const char* r, const char* c) {
            return Times(Times(at(m.K_IDC, r, n, c), at(m.CONC, n)), at(m.CONC, c));
        });
    }
    auto specialOf(const char* c) const
    {
        return Sum2(Over(fr.SISET), Over(fr.MONSISET),
                    [this, c](const char* s, const char* k) { return SpecialTerm(m, fr, s, k, c); });
    }
    // K(t, n, y) * CONC(y) * MU0(n): the transfer to, or inhibition by, one species y.
    template <class K>
    auto speciesTransfer(K& k, KT_STRINGSET& codes, const char* y) const
    {
        return Sum2(Over(codes), Over(fr.MONSET), [this, &k, y](const char* t, const char* n) {
            return Times(Times(at(k, t, n, y), at(m.CONC, y)), at(m.MU0, n));
        });
    }
    template <class R>
    auto segmentFlow(R& r) const
    {
        // Segment flows are weighed with the MWS of the monomer that forms the segment, which
        // turns them into a mass rate. The reader r is captured by reference, so the segment name
        // is looked up through whichever reader the caller uses.
        return Sigma(Over(fr.MONSET), [this, &r](const char* n) {
            return Times(at(m.MWS, n), SegmentElement(r, m, fr, m.RSEG, n, "SFLOW"));
        });
    }
    auto massRate(KT_STRINGSET& set) const
    {
        return Sigma(Over(set), [this](const char* i) { return Times(at(m.RATES, i), at(m.MWS, i)); });
    }
    auto consumed() const
    {
        // Factor of CONR in the radical balance. EPSMON is added to the concentration and not to
        // the sum, so it is weighed by K_CI like the monomer itself.
        return Sum2(Over(fr.CISET), Over(fr.MONSET),
                    [this](const char* c, const char* n) { return Times(at(m.K_CI, c, n), Plus(at(m.CONC, n), m.EPSMON)); });
    }
    template <class R>
    auto decomposition(R& r) const
    {
        // Radicals formed: NRAD 2, EFF 0.5, GF 1, K_ID 0.1 and CONC 3 give 1 * 0.1 * 3 = 0.3.
        return Sum2(Over(fr.IDSET), Over(fr.INISET), [this, &r](const char* d, const char* n) {
            return Times(Times(at(fr.NRAD, n), at(fr.EFF, n)),
                         Times(Times(GelFactor(r, m, fr.GEL_EFF, d, n), at(m.K_ID, d, n)), at(m.CONC, n)));
        });
    }
    // K(t, j, y) * CONC(y) * MU0(j) over a family's codes, the monomers and its species.
    template <class K>
    auto speciesTransfers(K& k, KT_STRINGSET& codes, KT_STRINGSET& species) const
    {
        // Transfer to agent, solvent or monomer, inhibition and propagation share the index order
        // code, live end, species, so this one sum serves them and just the array and its sets
        // change.
        return Sum3(Over(codes), Over(fr.MONSET), Over(species), [this, &k](const char* t, const char* j, const char* y) {
            return Times(Times(at(k, t, j, y), at(m.CONC, y)), at(m.MU0, j));
        });
    }
    auto scission() const
    {
        return Sum2(Over(fr.BSSET), Over(fr.MONSET),
                    [this](const char* b, const char* n) { return Times(at(m.K_BS, b, n), at(m.MU0, n)); });
    }
    // Frequencies of the live chains ending in monomer e: each constant's first monomer index is e.
    template <class K, class W>
    auto endingIn(K& k, KT_STRINGSET& codes, KT_STRINGSET& other, W& weight, const char* e) const
    {
        // The reverse view of addingAt: e is the live end and n the partner. The weight is CONC
        // for reactions with a species and LAM1 for transfer to polymer.
        return Sum2(Over(codes), Over(other),
                    [&k, &weight, e](const char* t, const char* n) { return Times(at(k, t, e, n), at(weight, n)); });
    }
    auto scissionOf(const char* e) const
    {
        return Sigma(Over(fr.BSSET), [this, e](const char* b) { return at(m.K_BS, b, e); });
    }
    template <class A>
    auto total(A& array) const
    {
        return Sigma(Over(fr.MONSET), [&array](const char* n) { return at(array, n); });
    }
    // The live chains ending in monomer i that propagate, end, move to polymer or branch: each
    // constant's indices the chain's end first, the monomer it meets second.
    auto propagatedFrom(const char* i) const
    {
        // The term n = i is kept. addingAt with K_CP holds the same product K_CP(t, i, i) *
        // CONC(i) * MU0(i) as a gain, so the two cancel in the balance of live ends, where adding
        // its own monomer does not change the end.
        return Sum2(Over(fr.CPSET), Over(fr.MONSET), [this, i](const char* t, const char* n) {
            return Times(Times(at(m.K_CP, t, i, n), at(m.CONC, n)), at(m.MU0, i));
        });
    }
    template <class K>
    auto endedFrom(K& k, KT_STRINGSET& codes, const char* i) const
    {
        // Each partner end n counts, i itself included. The result is the loss seen from i, so the
        // product carries no factor of one half.
        return Sum2(Over(codes), Over(fr.MONSET), [this, &k, i](const char* t, const char* n) {
            return Times(Times(at(k, t, i, n), at(m.MU0, i)), at(m.MU0, n));
        });
    }
    auto toPolymer(const char* i) const
    {
        // The gain of ends i by transfer to polymer: the chain ending in n stops, and a segment i
        // of the polymer becomes the new end. The loss of n is part of ALPHA, which contains K_CTP
        // weighed by LAM1.
        return Sum2(Over(fr.CTPSET), Over(fr.MONSET), [this, i](const char* t, const char* n) {
            return Times(Times(at(m.K_CTP, t, n, i), at(m.MU0, n)), at(m.LAM1, i));
        });
    }
    auto branchedInto(const char* i) const
    {
        return Sum2(Over(fr.SCBSET), Over(fr.MONSET),
                    [this, i](const char* t, const char* n) { return Times(at(m.K_SCB, t, n, i), at(m.MU0, n)); });
    }
    auto branchedFrom(const char* i) const
    {
        // Mirrors branchedInto with the two monomer indices exchanged. The terms n = i are equal
        // in both and cancel, so branching moves the end between monomers without changing the
        // number of live chains.
        return Sum2(Over(fr.SCBSET), Over(fr.MONSET),
                    [this, i](const char* t, const char* n) { return Times(at(m.K_SCB, t, i, n), at(m.MU0, i)); });
    }

    auto ci() const
    {
        // Leaves CONR out, for statements that multiply the whole sum by it once; started() holds
        // the same products with CONR inside each term.
        return Sum2(Over(fr.CISET), Over(fr.MONSET),
                    [this](const char* c, const char* n) { return Times(at(m.K_CI, c, n), at(m.CONC, n)); });
    }
    auto si() const
    {
        return Sum3(Over(fr.SISET), Over(fr.MONSISET), Over(fr.CINISET), [this](const char* s, const char* k, const char* c) {
            return SpecialTerm(m, fr, s, k, c);
        });
    }
    // K(t, a, b) * MU0(a) * CONC(b) over a family's codes.
    template <class K>
    auto growth(K& k, KT_STRINGSET& codes) const
    {
        return Sum3(Over(codes), Over(fr.MONSET), Over(fr.MONSET), [this, &k](const char* t, const char* a, const char* b) {
            return Times(Times(at(k, t, a, b), at(m.MU0, a)), at(m.CONC, b));
        });
    }
    template <class K>
    auto ending(K& k, KT_STRINGSET& codes) const
    {
        // The weights are the fractions FEG, not the moments, so the sum is a mean constant per
        // pair of live ends. Multiplied by SMU0 it is a frequency, by SMU0 squared a rate. With
        // one monomer and FEG 1 it is just the sum of the constants.
        return Sum3(Over(codes), Over(fr.MONSET), Over(fr.MONSET), [this, &k](const char* t, const char* a, const char* b) {
            return Times(Times(at(k, t, a, b), at(m.FEG, b)), at(m.FEG, a));
        });
    }
    // The gains of the chains that monomer i starts or adds: chain and special initiation at i,
    // and a family's constants K(t, n, i) * CONC(i) * MU0(n).
    auto chainAt(const char* i) const
    {
        return Sigma(Over(fr.CISET), [this, i](const char* c) { return Times(Times(at(m.K_CI, c, i), m.CONR), at(m.CONC, i)); });
    }
    auto specialAt(const char* i) const
    {
        // Both narrows the loop to i where i belongs to MONSISET and to nothing otherwise, so a
        // monomer without special initiation contributes zero instead of looking up a missing
        // element.
        return Sum3(Over(fr.SISET), Over(fr.CINISET), kt::Both(i, fr.MONSISET),
                    [this](const char* s, const char* c, const char* k) { return SpecialTerm(m, fr, s, k, c); });
    }
    template <class K>
    auto addingAt(K& k, KT_STRINGSET& codes, const char* i) const
    {
        return Sum2(Over(codes), Over(fr.MONSET), [this, &k, i](const char* t, const char* n) {
            return Times(Times(at(k, t, n, i), at(m.CONC, i)), at(m.MU0, n));
        });
    }
    // Chain initiation with the primary radicals inside each term.
    auto started() const
    {
        return Sum2(Over(fr.CISET), Over(fr.MONSET), [this](const char* c, const char* n) {
            return Times(Times(at(m.K_CI, c, n), m.CONR), at(m.CONC, n));
        });
    }
    auto transfer() const
    {
        // The stopping frequency of the average live chain: ALPHA 10 and 20 with FEG 0.25 and 0.75
        // give 2.5 + 15 = 17.5. Termination between chains is not part of it; loss() adds that.
        return Sigma(kt::Both(fr.MONSET, fr.MONSET), [this](const char* n) { return Times(at(m.ALPHA, n), at(m.FEG, n)); });
    }
    // The live-end, radical and live-moment sums of the statements without the segment flows, and of the second moment.
    // Propagation code p at monomer i: the ends i leaves for every monomer, and those it gains from the others.
    auto leaving(const char* p, const char* i) const
    {
        // Includes n = i, which KT_Eqn53 takes out again by adding K_CP(p, i, i) * F(i);
        // arriving() leaves i out from the start.
        return Sigma(Over(fr.MONSET), [this, p, i](const char* n) { return Times(at(m.K_CP, p, i, n), at(m.F, n)); });
    }
    auto arriving(const char* p, const char* i) const
    {
        return Sigma(Except(fr.MONSET, i), [this, p, i](const char* n) {
            return Times(Times(at(m.K_CP, p, n, i), at(m.F, i)), at(m.FEG, n));
        });
    }
    auto inhibited() const
    {
        // Weighed by FEG, so it is the coefficient of the linear term in the quadratic for SMU0.
        return Sum3(Over(fr.CXSET), Over(fr.MONSET), Over(fr.INHSET), [this](const char* c, const char* n, const char* h) {
            return Times(Times(at(m.K_CX, c, n, h), at(m.FEG, n)), at(m.CONC, h));
        });
    }
    // The first moment of monomer i: stopped, branched through polymer, ended by a family.
    auto stoppedAt(const char* i) const
    {
        return Sigma(Over(fr.MONSET), [this, i](const char* n) { return Times(Times(at(m.FEG, n), at(m.MU1, i)), at(m.ALPHA, n)); });
    }
    auto branchedAt(const char* i) const
    {
        return Sum2(Over(fr.CTPSET), Over(fr.MONSET), [this, i](const char* t, const char* n) {
            return Times(Times(at(m.K_CTP, t, n, i), m.LAM2), Times(at(m.SFRAC, i), at(m.MU0, n)));
        });
    }
    template <class K>
    auto endedAt(K& k, KT_STRINGSET& codes, const char* i) const
    {
        return Sum3(Over(codes), Over(fr.MONSET), Over(fr.MONSET), [this, &k, i](const char* t, const char* a, const char* b) {
            return Times(Times(at(m.FEG, a), at(m.MU1, i)), Times(at(m.MU0, b), at(k, t, a, b)));
        });
    }
    // K_CTP(t, a, b) MU0(a) (LAM2 SFRAC(b)).
    auto toPolymerSegments() const
    {
        return Sum3(Over(fr.CTPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
            return Times(Times(at(m.K_CTP, t, a, b), at(m.MU0, a)), Times(m.LAM2, at(m.SFRAC, b)));
        });
    }
    // Propagation weighed by the live-end fractions: all of it, and into monomer i.
    auto propagating() const
    {
        // The denominator of FPL. Both this sum and propagatingInto use FEG for the live ends, so
        // SMU0 drops out of their ratio.
        return Sum3(Over(fr.CPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* p, const char* a, const char* b) {
            return Times(Times(at(m.K_CP, p, a, b), at(m.FEG, a)), at(m.CONC, b));
        });
    }
    auto propagatingInto(const char* i) const
    {
        return Sum2(Over(fr.CPSET), Over(fr.MONSET), [this, i](const char* p, const char* a) {
            return Times(Times(at(m.K_CP, p, a, i), at(m.FEG, a)), at(m.CONC, i));
        });
    }
    // Chain initiation, monomers outer.
    auto startedByMonomer() const
    {
        // Has the same terms as started() with the two loops exchanged; the value is equal, the
        // order of the terms differs.
        return Sum2(Over(fr.MONSET), Over(fr.CISET), [this](const char* n, const char* c) {
            return Times(Times(at(m.K_CI, c, n), m.CONR), at(m.CONC, n));
        });
    }
    // K_CP(p, b, a) CONC(a) (MU0(b) + 2 (MU1(a) FEG(b))).
    auto propagation2() const
    {
        return Sum3(Over(fr.CPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* p, const char* a, const char* b) {
            // Adding a unit to a chain of length n raises its square by 2n + 1, from 9 to 16 for n
            // = 3, hence MU0 + 2 MU1. MU1(a) covers just the segments of the added monomer a;
            // cross2 and crossPropagation supply the other monomers' segments.
            return Times(Times(at(m.K_CP, p, b, a), at(m.CONC, a)), Plus(at(m.MU0, b), Times(2, Times(at(m.MU1, a), at(m.FEG, b)))));
        });
    }
    // Pairs of different monomers a and c, weighed 0.5; the last loop is unused. Exact for two monomers.
    auto crossPropagation() const
    {
        // Receives the elements of the loops before it and yields the monomers other than a. With
        // a single monomer the set is empty, and so is the sum.
        auto others = [this](const char*, const char* a, const char*) { return Except(fr.MONSET, a); };
        return Sigma(kt::Nested(Over(fr.CPSET), Over(fr.MONSET), Over(fr.MONSET), others, Over(fr.MONSET)), [this](auto e) {
            auto [p, a, b, c, unused] = e;
            (void)unused;
            // The idle loop repeats each term once per monomer, so for two monomers 0.5 * 2 = 1
            // and the sum equals cross2().
            return Times(0.5, Plus(Times(Times(at(m.K_CP, p, b, a), at(m.CONC, a)), Times(at(m.MU1, c), at(m.FEG, b))),
                                   Times(Times(at(m.K_CP, p, b, c), at(m.CONC, c)), Times(at(m.MU1, a), at(m.FEG, b)))));
        });
    }
    auto stoppedSecond() const
    {
        return Sigma(Over(fr.MONSET), [this](const char* n) { return Times(Times(at(m.FEG, n), at(m.ALPHA, n)), m.MU2); });
    }
    // A family's constants K(t, a, b) of one pair of chain ends.
    template <class K>
    auto constantsAt(K& k, KT_STRINGSET& codes, const char* a, const char* b) const
    {
        return Sigma(Over(codes), [&k, a, b](const char* t) { return at(k, t, a, b); });
    }
    // FEG(a) MU2 (MU0(b) ends(a, b)) over the pairs of chain ends; ends gives the pair's termination
    // constants, sent as the sums of both families or, for the holder member, its inner members' values.
    template <class E>
    auto endedSecond(E ends) const
    {
        // Written once for two kinds of operand: ends may return an expression or a plain number,
        // and Times takes either. It is copied into the lambda because the returned sum goes on
        // using it.
        return Sum2(Over(fr.MONSET), Over(fr.MONSET), [this, ends](const char* a, const char* b) {
            return Times(Times(at(m.FEG, a), m.MU2), Times(at(m.MU0, b), ends(a, b)));
        });
    }
    auto endedSecond() const
    {
        return endedSecond([this](const char* a, const char* b) {
            return Plus(constantsAt(m.K_TC, fr.TCSET, a, b), constantsAt(m.K_TD, fr.TDSET, a, b));
        });
    }
    // The inner members at the pair, each handed iterators that stand on a and b.
    auto endedSecondByMembers() const
    {
        return endedSecond([this](const char* a, const char* b) {
            // The members take iterators by reference, so both must be named variables. New ones
            // are made per pair because the position is what tells a member which element to use.
            KT_StringSetIter i = standingOn(fr.MONSET, a);
            KT_StringSetIter j = standingOn(fr.MONSET, b);
            return m.Sigma193786592(i, j) + m.Sigma193787400(i, j);
        });
    }
    static KT_StringSetIter standingOn(KT_STRINGSET& set, const char* e)
    {
        // Steps from the start until the element matches, ignoring case. The callers pass elements
        // of the same set, so a match is met before the end; a foreign name would run through to
        // the end.
        KT_StringSetIter it(set.v());
        while (it.Next() && XRValue::CompareCI(it.v(), e) != 0) {
        }
        return it;
    }
    auto branchedSecond() const
    {
        return Sum3(Over(fr.CTPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
            return Times(Times(at(m.K_CTP, t, a, b), at(m.SFRAC, a)), Times(m.LAM3, at(m.MU0, b)));
        });
    }
    // Frequency at which an average live chain ends, by transfer or by meeting another chain. The
    // steady first and second moments are the gains divided by this value.
    auto loss() const { return Plus(transfer(), Times(m.SMU0, Plus(ending(m.K_TC, fr.TCSET), ending(m.K_TD, fr.TDSET)))); }
    // The sums of the moment-rate, attribute-rate and distribution statements.
    // Propagation weighted by twice the first moment of the chain's end.
    auto doubled() const
    {
        // The 2n part of the growth of a square, (n + 1)^2 - n^2 = 2n + 1. KT_Eqn67 gets the
        // remaining 1 from growth() over the same propagation constants.
        return Sum3(Over(fr.CPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* p, const char* a, const char* b) {
            return Times(2, Times(Times(at(m.K_CP, p, a, b), at(m.MU1, a)), at(m.CONC, b)));
        });
    }
    // Chains lost by combination: half of each pair of ends.
    auto combinedZeroth() const
    {
        return Sum3(Over(fr.TCSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
            // The loops visit each pair of ends in both orders, and one combination turns two
            // chains into one. K_TC 10 and a single MU0 of 2 give 0.5 * 10 * 2 * 2 = 20 chains
            // lost.
            return Times(0.5, Times(Times(at(m.K_TC, t, b, a), at(m.MU0, b)), at(m.MU0, a)));
        });
    }
    // Pairs of different monomers a and c for the cross terms of propagation.
    template <class F>
    auto crossed(F body) const
    {
        auto others = [this](const char*, const char* a, const char*) { return Except(fr.MONSET, a); };
        return Sigma(kt::Nested(Over(fr.CPSET), Over(fr.MONSET), Over(fr.MONSET), others),
                     [body](auto e) { return std::apply(body, e); });
    }
    auto cross2() const
    {
        // The body is symmetric in a and c while the loops visit both orders, so each product is
        // counted twice. Together with propagation2 this makes up 2 * SMU1 * FEG(b) per added
        // monomer when SMU1 is the sum of MU1.
        return crossed([this](const char* p, const char* a, const char* b, const char* c) {
            return Plus(Times(Times(at(m.K_CP, p, b, a), at(m.CONC, a)), Times(at(m.MU1, c), at(m.FEG, b))),
                        Times(Times(at(m.K_CP, p, b, c), at(m.CONC, c)), Times(at(m.MU1, a), at(m.FEG, b))));
        });
    }
    auto combined2() const
    {
        return Sum3(Over(fr.TCSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
            // Joining lengths n and m raises the sum of squares by 2nm; the half for pairs counted
            // twice leaves nm, hence SMU1 twice and no numeric factor. FEG splits the product
            // among the ends.
            return Times(Times(at(m.K_TC, t, b, a), at(m.FEG, a)), Times(Times(at(m.FEG, b), m.SMU1), m.SMU1));
        });
    }
    auto propagation3() const
    {
        return Sum3(Over(fr.CPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* p, const char* a, const char* b) {
            // The cube grows by 3n^2 + 3n + 1: for n = 2 from 8 to 27, which is 12 + 6 + 1. MU0
            // stands for the 1, MU2 for the square, and MU1(a) for the added monomer's share of
            // the linear part; cross3 holds the other shares.
            return Times(Times(at(m.K_CP, p, b, a), at(m.CONC, a)),
                         Plus(Plus(at(m.MU0, b), Times(3, Times(m.MU2, at(m.FEG, b)))), Times(3, Times(at(m.MU1, a), at(m.FEG, b)))));
        });
    }
    auto cross3() const
    {
        return crossed([this](const char* p, const char* a, const char* b, const char* c) {
            // Has one product where cross2 has two: the factor 3 is applied to each ordered pair
            // once, as in the 3n of the cube.
            return Times(3, Times(Times(at(m.K_CP, p, b, a), at(m.CONC, a)), Times(at(m.MU1, c), at(m.FEG, b))));
        });
    }
    auto combined3() const
    {
        return Sum3(Over(fr.TCSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
            // Joining n and m adds 3n^2 m + 3n m^2 to the sum of cubes; with the half for pairs
            // counted twice that leaves 3 * MU2 * SMU1.
            return Times(3, Times(Times(at(m.K_TC, t, b, a), at(m.FEG, a)), Times(Times(at(m.FEG, b), m.SMU1), m.MU2)));
        });
    }
    auto longBranches() const
    {
        return Sum3(Over(fr.CTPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
            return Times(Times(at(m.K_CTP, t, a, b), at(m.MU0, a)), at(m.LAM1, b));
        });
    }
    auto shortBranches() const
    {
        return Sum3(Over(fr.SCBSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
            return Times(at(m.K_SCB, t, a, b), at(m.MU0, a));
        });
    }
    // K(t, b, a) * MU0(a) * MU0(b): live chains ending each other.
    template <class K>
    auto terminated(K& k, KT_STRINGSET& codes) const
    {
        return Sum3(Over(codes), Over(fr.MONSET), Over(fr.MONSET), [this, &k](const char* t, const char* a, const char* b) {
            return Times(Times(at(k, t, b, a), at(m.MU0, a)), at(m.MU0, b));
        });
    }
};

// A member's value: its sum's description over current values; not a number while FR is unbound.
template <class F>
double MomentValue(KT_FRMECH2& m, F term)
{
    KT_FRGLOBAL2* fr = kt::ptr(m.FR);
    if (!fr) return std::numeric_limits<double>::quiet_NaN();
    // Kept in a named object because the description built by term refers back to it while
    // kt::Value evaluates.
    const Moments sums{m, *fr};
    return kt::Value(term(sums));
}

// K(t) = 0 when hidden; otherwise [L *] K(t) = R * (K0 * exp(-((AE + 0.0001 * (P * AV)) / RGAS *
// (1 / TK - 1 / TR))) [* GF(gel(t))]). The gel index is read at build time and never registered.
template <class Pass, class F, class... I>
void RateConstant(Pass& x, KT_FRMECH2& m, const F& f, bool hidden, I... i)
{
    auto* k = at(f.k, i...);
    // A hidden law returns before the kinetic parameters and the gel index are touched, so these
    // may be missing for a family that is switched off.
    if (hidden) return x.eq(f.law.zero, Identity(k));
    // At TK equal to TR the difference of the reciprocals is zero and the exponential is 1. K0 =
    // 0.01 with a gel factor of 1 then gives K = 3600 * 0.01 = 36; for the scaled laws 1e-06 * K =
    // 0.0036 * 0.01 leads to the same 36.
    auto arrhenius =
        Times(at(f.k0, i...), Exp(Negate(Times(Divide(Plus(at(f.ae, i...), Times(0.0001, Times(m.P, at(f.av, i...)))),
                                                      m.RGAS),
                                               Minus(Divide(1, m.TK), Divide(1, at(f.tr, i...)))))));
    auto state = [&](auto&& rhs) {
        // Testing the factor here keeps a multiplication by a needless literal out of the
        // equations whose left is 0.
        if (f.law.left != 0) x.eq(f.law.full, Minus(Times(f.law.left, k), rhs));
        else x.eq(f.law.full, Minus(k, rhs));
    };
    auto scaled = [&](auto&& body) {
        // The two branches give the product different types, so they cannot be joined in one
        // conditional expression; state is generic for the same reason.
        if (f.law.integerRight) state(Times(static_cast<int>(f.law.right), body));
        else state(Times(f.law.right, body));
    };
    if (!f.law.gel) return scaled(arrhenius);
    scaled(Times(arrhenius, GelFactor(x, m, f.gel, i...)));
}

// A family whose switch is read once per code, before its inner loops.
template <class Pass, class F, class... S>
void CodeBlock(Pass& x, KT_FRMECH2& m, KT_FRGLOBAL2& fr, KT_STRINGSET& codes, const F& f, S&... sets)
{
    x.each(Over(codes), [&](const char* c) {
        const bool hidden = Hidden(x, fr, f.law.keyword);
        // The code c goes in front of the inner elements, so the sets must be passed in the order
        // of the constant's remaining indices. An empty set states no equations.
        Loops(x, [&](auto... i) { RateConstant(x, m, f, hidden, c, i...); }, sets...);
    });
}

// A transfer species y (agent, solvent): its consumption over the family's codes and the monomers'
// radicals, then the family's constants at y, the switch read for every pair.
template <class Pass, class F>
void TransferSpecies(Pass& x, KT_FRMECH2& m, KT_FRGLOBAL2& fr, KT_STRINGSET& species, KT_STRINGSET& codes, const F& f,
                     const char* rate)
{
    const Moments sums{m, fr};
    x.each(Over(species), [&](const char* y) {
        // Consumption is negative: RATES(y) = -transfer, with both sides scaled by 10000. A hidden
        // family needs no equation of its own, because its constants are zero and the sum is then
        // zero as well.
        x.eq(rate, Minus(Times(10000.0, at(m.RATES, y)), Times(-10000.0, sums.speciesTransfer(f.k, codes, y))));
        Loops(x, [&](const char* i, const char* j) { RateConstant(x, m, f, Hidden(x, fr, f.law.keyword), i, j, y); },
              codes, fr.MONSET);
    });
}

}  // namespace

template <class Pass>
void KT_FRMECH2::EquationSection(Pass& x)
{
    KT_FRGLOBAL2* fr = kt::ptr(FR);
    // The groups take FR by reference, so the check has to come before the first of them.
    if (!fr) return x.fail();
    RateStatements(x, *fr);
    BalanceStatements(x, *fr);
    LiveZeroth(x, *fr);
    LiveHigher(x, *fr);
    AttributeRates(x, *fr);
}

template <class Pass>
void KT_FRMECH2::AttributeRates(Pass& x, KT_FRGLOBAL2& fr)
{
    KT_STRINGSET& mon = fr.MONSET;
    const Moments sums{*this, fr};
    // 0.001 * RSCALAR(a) = 0.001 / POLSCALES(a) * rate, stated only where the attribute is selected.
    auto attribute = [&](const char* name, const char* a, auto&& rate) {
        // The factor 0.001 scales the equation and cancels in the solution: a rate of 5e6 with
        // POLSCALES 1e6 gives RSCALAR 5.
        x.eq(name, Minus(Times(0.001, at(RSCALAR, a)), Times(Divide(0.001, at(POLSCALES, a)), rate)));
    };
    auto selected = [&](const char* a) { return SetContainsString(a, x.read(ATTS)) != 0; };
    auto initiation = [&] { return sums.started(); };
    x.stmt([&] {
        // Counts chains: each start adds one, transfer to monomer leaves a finished chain and
        // starts another, and combination takes one away. Disproportionation does not change the
        // count and is absent. This statement and the segment flows are not tied to the selection;
        // the balance for RPOLY needs the flows.
        attribute("KT_Eqn68", "ZMOM",
                  Minus(Plus(Plus(initiation(), sums.si()), sums.growth(K_CTM, fr.CTMSET)), sums.combinedZeroth()));
    });
    x.stmt([&] {
        auto* sflow = at(POLSCALES, "SFLOW");
        // Gathers the events that place a unit of monomer i in a chain: initiation, special
        // initiation, transfer to monomer and propagation. POLSCALES does not depend on i and is
        // looked up once, outside the loop.
        x.each(Over(mon), [&](const char* i) {
            x.eq("KT_Eqn69", Minus(Times(0.001, SegmentElement(x, *this, fr, RSEG, i, "SFLOW")),
                                   Times(Divide(0.001, sflow),
                                         Plus(Plus(sums.chainAt(i), sums.specialAt(i)),
                                              Plus(sums.addingAt(K_CTM, fr.CTMSET, i), sums.addingAt(K_CP, fr.CPSET, i))))));
        });
    });
    x.stmt([&] {
        if (!selected("SMOM")) return;
        // A new chain has length 1, whose square is 1, so the starting terms are the same as for
        // ZMOM. What differs is the growth and combination of existing chains, split into own and
        // cross terms.
        attribute("KT_Eqn70", "SMOM",
                  Plus(Plus(initiation(), sums.si()),
                       Plus(Plus(sums.growth(K_CTM, fr.CTMSET), sums.propagation2()), Plus(sums.cross2(), sums.combined2()))));
    });
    x.stmt([&] {
        if (!selected("TMOM")) return;
        // The starting terms again count 1 per chain, as 1 cubed is 1; propagation3, cross3 and
        // combined3 add the growth of the cubes.
        attribute("KT_Eqn71", "TMOM",
                  Plus(Plus(initiation(), sums.si()),
                       Plus(Plus(sums.growth(K_CTM, fr.CTMSET), sums.propagation3()), Plus(sums.cross3(), sums.combined3()))));
    });
    x.stmt([&] {
        if (!selected("LCB")) return;
        attribute("KT_Eqn72", "LCB", sums.longBranches());
    });
    x.stmt([&] {
        if (!selected("SCB")) return;
        attribute("KT_Eqn73", "SCB", sums.shortBranches());
    });
    x.stmt([&] {
        x.each(Over(ComponentList()), [&](const char* i) {
            // Converts the rates of the whole component list with MWS, reacting or not; components
            // without a reaction have a zero RATES and thus a zero RI.
            x.eq("KT_Eqn74", Minus(at(RI, i), Times(at(RATES, i), at(MWS, i))));
        });
    });
    x.stmt([&] {
        auto* distribution = kt::ptr(DISTRIBUTION);
        if (!distribution) return x.fail();
        // Any other setting leaves TAU and BETA without equations here.
        if (XRValue::CompareCI("On", x.read(*distribution)) != 0) return;
        // The offset keeps both parameters finite while nothing propagates.
        auto perPropagation = [&] { return Divide(10000.0, Plus(1e-10, sums.speciesTransfers(K_CP, fr.CPSET, mon))); };
        // TAU is the rate of chain stops other than combination over the propagation rate, and
        // BETA is the same ratio for combination. With propagation 1000 and stops of 2 TAU is
        // 0.002; the factor 10000 on both sides brings such small numbers near 1.
        x.eq("KT_Eqn75",
             Minus(Times(10000.0, TAU),
                   Times(perPropagation(),
                         Plus(Plus(sums.terminated(K_TD, fr.TDSET), sums.speciesTransfers(K_CTM, fr.CTMSET, mon)),
                              Plus(Plus(sums.speciesTransfers(K_CTA, fr.CTASET, fr.AGSET), sums.speciesTransfers(K_CTS, fr.CTSSET, fr.SOLSET)),
                                   Plus(sums.speciesTransfers(K_CX, fr.CXSET, fr.INHSET), sums.scission()))))));
        x.eq("KT_Eqn76", Minus(Times(10000.0, BETA), Times(perPropagation(), sums.terminated(K_TC, fr.TCSET))));
    });
}

template <class Pass>
void KT_FRMECH2::LiveHigher(Pass& x, KT_FRGLOBAL2& fr)
{
    KT_STRINGSET& mon = fr.MONSET;
    const Moments sums{*this, fr};
    x.stmt([&] {
        // Two ways to the first moments. With LSFLOW selected they are held in the polymer's
        // segment attribute and get a rate equation each; otherwise they follow algebraically from
        // gains and losses in balance. Both state MU1 and SMU1, so the first must return before
        // the second.
        if (SetContainsString("LSFLOW", x.read(SEGATTS))) {
            auto* lsflow = at(POLSCALES, "LSFLOW");
            x.each(Over(mon), [&](const char* i) {
                auto* mu1 = at(MU1, i);
                SegmentHoldup(x, *this, fr, "KT_Eqn58", mu1, lsflow, i, "LSFLOW");
                auto net = Minus(Minus(Plus(Minus(Plus(Plus(sums.chainAt(i), sums.specialAt(i)),
                                                       Plus(sums.addingAt(K_CTM, fr.CTMSET, i), sums.addingAt(K_CP, fr.CPSET, i))),
                                                  sums.stoppedAt(i)),
                                            sums.branchedAt(i)),
                                       sums.endedAt(K_TC, fr.TCSET, i)),
                                 sums.endedAt(K_TD, fr.TDSET, i));
                // The balance gives the rate of the scaled attribute, so it is divided by the same
                // POLSCALES element that multiplies POLSEG in SegmentHoldup; the two must use the
                // same attribute.
                x.eq("KT_Eqn59", Minus(Times(0.001, SegmentElement(x, *this, fr, RSEG, i, "LSFLOW")),
                                       Times(Divide(0.001, lsflow), net)));
            });
            x.eq("KT_Eqn60", Minus(SMU1, sums.total(MU1)));
            return;
        }
        // At steady state the moment times its loss frequency equals its gains: gains of 6 and a
        // loss of 0.02 give SMU1 = 300. CONR stands outside ci() here, which keeps one product
        // instead of one per term.
        x.eq("KT_Eqn61", Minus(Times(SMU1, sums.loss()),
                               Plus(Plus(Times(sums.ci(), CONR), sums.si()),
                                    Plus(Plus(sums.growth(K_CTM, fr.CTMSET), sums.growth(K_CP, fr.CPSET)), sums.toPolymerSegments()))));
        if (SetElementCount(x.read(mon)) > 1) {
            x.each(Over(mon), [&](const char* i) {
                // Written as a product, so nothing is divided by the propagation sum. With 30 of
                // 40 units going into i, FPL is 0.75.
                x.eq("KT_Eqn62", Minus(Times(1e-07, Times(at(FPL, i), sums.propagating())), Times(1e-07, sums.propagatingInto(i))));
            });
        } else {
            // With a single monomer the fraction is 1. The product form above would leave it
            // undetermined while nothing propagates.
            x.each(Over(mon), [&](const char* i) { x.eq("KT_Eqn63", Plus(-1.0, at(FPL, i))); });
        }
        x.each(Both(mon, mon), [&](const char* i) {
            x.eq("KT_Eqn64", Minus(Times(100000.0, at(MU1, i)), Times(100000.0, Times(at(FPL, i), SMU1))));
        });
    });
    x.stmt([&] {
        if (!SetContainsString("TMOM", x.read(ATTS))) return;
        // LSMOM is asked for inside the TMOM test, so without TMOM no equation for MU2 is stated
        // at all. When LSMOM is missing, the algebraic balance is stated and the statement ends
        // there.
        if (!SetContainsString("LSMOM", x.read(ATTS))) {
            return x.eq("KT_Eqn67", Minus(Times(MU2, sums.loss()),
                                          Plus(Plus(Times(sums.ci(), CONR), sums.si()),
                                               Plus(Plus(sums.growth(K_CTM, fr.CTMSET), sums.growth(K_CP, fr.CPSET)), sums.doubled()))));
        }
        auto* lsmom = at(POLSCALES, "LSMOM");
        x.each(Over(POLYMER), [&](const char* j) {
            x.eq("KT_Eqn65", Minus(Divide(MU2, lsmom), Times(Times(at(POLSCALAR, "LSMOM"), at(CONC, j)), at(MWS, j))));
        });
        auto net = Plus(Minus(Minus(Plus(Plus(sums.startedByMonomer(), sums.si()),
                                         Plus(Plus(sums.growth(K_CTM, fr.CTMSET), sums.propagation2()), sums.crossPropagation())),
                                    sums.stoppedSecond()),
                              sums.endedSecond()),
                        sums.branchedSecond());
        x.eq("KT_Eqn66", Minus(Times(0.001, at(RSCALAR, "LSMOM")), Times(Divide(0.001, lsmom), net)));
    });
}

template <class Pass>
void KT_FRMECH2::LiveZeroth(Pass& x, KT_FRGLOBAL2& fr)
{
    KT_STRINGSET& mon = fr.MONSET;
    const Moments sums{*this, fr};
    x.stmt([&] {
        auto total = [&](auto& array) { return sums.total(array); };
        // LEFLOW decides whether the live ends are tracked: if selected, MU0 comes from the
        // segment attribute with a rate equation per monomer; if not, the end fractions and SMU0
        // are solved algebraically. The return keeps MU0 and FEG from being stated twice.
        if (SetContainsString("LEFLOW", x.read(SEGATTS))) {
            auto* leflow = at(POLSCALES, "LEFLOW");
            x.each(Over(mon), [&](const char* i) {
                auto* mu0 = at(MU0, i);
                SegmentHoldup(x, *this, fr, "KT_Eqn50", mu0, leflow, i, "LEFLOW");
                // Gains and losses of the chains ending in i, in this order: starts and additions,
                // propagation away from i, stops through ALPHA, both terminations, transfer to
                // polymer, and branching in and out. With one monomer the additions by propagation
                // cancel the propagation away, so just starts, stops and transfers remain.
                auto net = Minus(
                    Plus(Plus(Minus(Minus(Minus(Minus(Plus(Plus(sums.chainAt(i), sums.specialAt(i)),
                                                                Plus(sums.addingAt(K_CTM, fr.CTMSET, i), sums.addingAt(K_CP, fr.CPSET, i))),
                                                      sums.propagatedFrom(i)),
                                                Times(at(ALPHA, i), mu0)),
                                          sums.endedFrom(K_TC, fr.TCSET, i)),
                                    sums.endedFrom(K_TD, fr.TDSET, i)),
                              sums.toPolymer(i)),
                         sums.branchedInto(i)),
                    sums.branchedFrom(i));
                x.eq("KT_Eqn51", Minus(Times(0.001, SegmentElement(x, *this, fr, RSEG, i, "LEFLOW")),
                                       Times(Divide(0.001, leflow), net)));
            });
            x.each(Both(mon, mon), [&](const char* i) {
                // The product form avoids dividing by the total, which may be zero before any
                // chain has started.
                x.eq("KT_Eqn52", Minus(Times(at(FEG, i), total(MU0)), at(MU0, i)));
            });
            return;
        }
        const char* amon = x.read(fr.AMON);
        // One monomer is left out because the balances of the ends add up to zero over the
        // monomers, so the last follows from the others. The condition that the fractions FEG sum
        // to 1 takes its place.
        x.each(Except(mon, amon ? amon : ""), [&](const char* i) {
            x.each(Over(fr.CPSET), [&](const char* p) {
                // For two monomers this says K_CP(p, 1, 2) * F(2) * FEG(1) = K_CP(p, 2, 1) * F(1)
                // * FEG(2). With constants 200 and 100 and equal F, FEG(2) is twice FEG(1), and
                // the sum of 1 makes them 1/3 and 2/3.
                x.eq("KT_Eqn53", Times(1e-06, Plus(Times(Minus(Times(at(K_CP, p, i, i), at(F, i)), sums.leaving(p, i)), at(FEG, i)),
                                                   sums.arriving(p, i))));
            });
        });
        x.eq("KT_Eqn54", Plus(-1.0, sums.total(FEG)));
        x.each(Both(mon, ComponentList()), [&](const char* i) {
            // Concentrations 3 and 1 give 0.75 and 0.25. EPS in both parts avoids 0 / 0 when no
            // monomer is present, and is too small to matter otherwise.
            x.eq("KT_Eqn55", Minus(at(F, i), Divide(Plus(at(CONC, i), EPS), Plus(sums.total(CONC), EPS))));
        });
        auto cx = [&] { return sums.inhibited(); };
        // The coefficient of SMU0 squared. With terminating 2, cx 1 and initiation 3 the root is
        // (sqrt(1 + 24) - 1) / 4 = 1, and 2 * 1 + 1 * 1 - 3 = 0 confirms it.
        auto terminating = [&] { return Plus(sums.ending(K_TC, fr.TCSET), sums.ending(K_TD, fr.TDSET)); };
        // Built through the pass, because the gel factors inside depend on indices that are read
        // while building.
        auto decomposition = sums.decomposition(x);
        auto special = sums.si();
        // The positive root of (TC + TD) SMU0^2 + CX SMU0 - (ID + SI) = 0.
        x.eq("KT_Eqn56",
             Minus(Times(100000000.0, SMU0),
                   Times(100000000.0,
                         Divide(Minus(Sqrt(Plus(Plus(EPS, Times(cx(), cx())), Times(4, Times(terminating(), Plus(decomposition, special))))),
                                      cx()),
                                Plus(EPS, Times(2, terminating()))))));
        x.each(Both(mon, mon), [&](const char* i) {
            // Splits the total by the end fractions, so the MU0 values add up to SMU0 because FEG
            // sums to 1.
            x.eq("KT_Eqn57", Minus(Times(100000000.0, at(MU0, i)), Times(100000000.0, Times(at(FEG, i), SMU0))));
        });
    });
}

template <class Pass>
void KT_FRMECH2::BalanceStatements(Pass& x, KT_FRGLOBAL2& fr)
{
    KT_STRINGSET& mon = fr.MONSET;
    auto* sflow = at(POLSCALES, "SFLOW");
    const Moments sums{*this, fr};
    // Both the pair element and a missing segment fail as a null operand.
    x.stmt([&] { x.eq("KT_Eqn40", Minus(RPOLY, Times(sums.segmentFlow(x), sflow))); });
    x.stmt([&] {
        // The mass rate of the species that react but are not monomers: initiators, co-initiators,
        // agents, solvents and inhibitors. These rates are negative for consumption, and so is
        // CORR.
        x.eq("KT_Eqn41", Minus(CORR, Plus(Plus(sums.massRate(fr.INISET), sums.massRate(fr.CINISET)),
                                          Plus(Plus(sums.massRate(fr.AGSET), sums.massRate(fr.SOLSET)), sums.massRate(fr.INHSET)))));
    });
    x.stmt([&] {
        x.each(Over(POLYMER), [&](const char* p) {
            // Closes the mass balance: the polymer gains the segments' mass and whatever the small
            // species lose. RPOLY 100 and CORR -2 make RATES(p) * MWS(p) = 102.
            x.eq("KT_Eqn42", Plus(Times(at(RATES, p), at(MWS, p)), Minus(CORR, RPOLY)));
        });
    });
    x.stmt([&] {
        // Radicals are used up by chain initiation as fast as decomposition, transfer to agent and
        // solvent, and scission form them. CONR stays a factor on the left, so no division is
        // needed; transfer to monomer is left out because it enters the chain balances directly as
        // a start.
        x.eq("KT_Eqn43", Minus(Times(100000.0, Times(CONR, sums.consumed())),
                               Times(100000.0, Plus(Plus(sums.decomposition(x), sums.speciesTransfers(K_CTA, fr.CTASET, fr.AGSET)),
                                                    Plus(sums.speciesTransfers(K_CTS, fr.CTSSET, fr.SOLSET), sums.scission())))));
    });
    x.stmt([&] {
        x.each(Over(mon), [&](const char* m) {
            auto by = [&](auto& k, KT_STRINGSET& codes, KT_STRINGSET& other, auto& weight) {
                return sums.endingIn(k, codes, other, weight, m);
            };
            // ALPHA is the frequency at which a chain ending in m stops by transfer, inhibition or
            // scission. Termination is kept apart because it depends on the other live chains.
            // Transfer to polymer is weighed by LAM1, the polymer's segments, and not by a
            // concentration.
            x.eq("KT_Eqn44",
                 Minus(Times(0.001, at(ALPHA, m)),
                       Times(0.001, Plus(Plus(by(K_CTM, fr.CTMSET, mon, CONC), by(K_CTA, fr.CTASET, fr.AGSET, CONC)),
                                         Plus(Plus(by(K_CX, fr.CXSET, fr.INHSET, CONC), sums.scissionOf(m)),
                                              Plus(by(K_CTS, fr.CTSSET, fr.SOLSET, CONC),
                                                   by(K_CTP, fr.CTPSET, mon, LAM1)))))));
        });
    });
    x.stmt([&] {
        // Without transfer to polymer the moments LAM1 to LAM3 and SFRAC get no equations here;
        // the sums over CTPSET that would use them are empty then as well.
        if (!Filled(x, fr.CTPSET)) return;
        x.each(Over(mon), [&](const char* m) {
            x.each(Over(POLYMER), [&](const char* p) {
                x.eq("KT_Eqn45", Minus(at(LAM1, m), Times(Times(sflow, SegmentElement(x, *this, fr, POLSEG, m, "SFLOW")),
                                                          Times(at(CONC, p), at(MWS, p)))));
            });
        });
        // The return inside leaves just this lambda, so an unselected SMOM does not prevent the
        // TMOM equation. The scale multiplies both sides and does not change the moment.
        auto moment = [&](const char* name, const char* attribute, double scale, auto& lam) {
            if (!SetContainsString(attribute, x.read(ATTS))) return;
            x.each(Over(POLYMER), [&](const char* p) {
                x.eq(name, Minus(Times(scale, lam),
                                 Times(scale, Times(Times(at(POLSCALES, attribute), at(POLSCALAR, attribute)),
                                                    Times(at(CONC, p), at(MWS, p))))));
            });
        };
        moment("KT_Eqn46", "SMOM", 0.001, LAM2);
        moment("KT_Eqn47", "TMOM", 1e-06, LAM3);
        if (SetElementCount(x.read(mon)) > 1) {
            x.each(Over(mon), [&](const char* m) {
                // Segments of 30 and 10 give 0.75 and 0.25; EPS keeps the quotient defined for a
                // polymer without segments.
                x.eq("KT_Eqn48", Minus(at(SFRAC, m), Divide(at(LAM1, m), Plus(sums.total(LAM1), EPS))));
            });
        } else {
            // A single monomer owns the whole polymer, so the fraction is 1 without reference to
            // LAM1.
            x.each(Over(mon), [&](const char* m) { x.eq("KT_Eqn49", Plus(-1.0, at(SFRAC, m))); });
        }
    });
}

template <class Pass>
void KT_FRMECH2::RateStatements(Pass& x, KT_FRGLOBAL2& fr)
{
    KT_STRINGSET& mon = fr.MONSET;
    x.stmt([&] {
        x.each(Over(ComponentList()), [&](const char* i) {
            // Stated for the whole component list, since the sums below look CONC up for monomers,
            // initiators, solvents and polymer alike.
            x.eq("KT_Eqn1", Minus(at(CONC, i), Times(at(X, i), RHOL)));
        });
    });
    x.stmt([&] {
        // Components without a reacting role get a zero rate. The excluded sets have their rates
        // stated elsewhere, so dropping one from this list would state its rates twice. Catalysts
        // are not excluded: a component that is nothing but a catalyst is not consumed.
        x.each(Except(ComponentList(), fr.INISET, fr.CINISET, fr.MONSET, fr.AGSET, fr.INHSET, fr.SOLSET, POLYMER),
               [&](const char* i) { x.eq("KT_Eqn2", Identity(at(RATES, i))); });
    });
    x.stmt([&] {
        Family id{kID, K_ID, fr.K0_ID, fr.AE_ID, fr.AV_ID, fr.TR_ID, fr.GEL_ID};
        const Moments sums{*this, fr};
        x.each(Over(fr.INISET), [&](const char* n) {
            // RATES(n) = -(decomposed + catalysed), scaled by 10000 on both sides. The constants
            // K_IDC in the second sum are stated further down; the equations hold together, so the
            // order of statement does not matter to their solution.
            x.eq("KT_Eqn3",
                 Minus(Times(10000.0, at(RATES, n)), Times(-10000.0, Plus(sums.decomposed(n), sums.catalysed(n)))));
            x.each(Over(fr.IDSET), [&](const char* d) { RateConstant(x, *this, id, Hidden(x, fr, kID.keyword), d, n); });
        });
    });
    x.stmt([&] {
        Family si{kSI, K_SI, fr.K0_SI, fr.AE_SI, fr.AV_SI, fr.TR_SI, fr.GEL_SI};
        const Moments sums{*this, fr};
        // By hand: the test's member takes this loop's iterator.
        KT_StringSetIter it(x.read(fr.CINISET));
        // A failure inside the body must end the loop here, as x.each is not there to do it; the
        // flag is tested before the iterator moves on.
        while (!x.failed && it.Next()) {
            const char* c = x.read(it);
            auto* rates = at(RATES, c);
            // Strict: a sum equal to RMIN, or one that is not a number, states no consumption.
            const double sum = x.member([&] { return Sigma128600552(it); });
            // The exponents of CONC(c) decide whether co-initiators are used up: if the A_SI sum
            // to 0 the rate does not depend on them and is set to zero, while a sum of 0.5 exceeds
            // the default RMIN of 1e-5 and states the consumption. The sum does not involve c, so
            // the co-initiators take the same branch.
            if (x.read(RMIN) < sum) {
                x.eq("KT_Eqn6", Minus(Times(10000.0, rates), Times(-10000.0, sums.specialOf(c))));
            } else {
                x.eq("KT_Eqn7", Identity(rates));
            }
            // The constants are stated in either case, since special initiation still starts
            // chains when the co-initiator is not consumed.
            Loops(x, [&](const char* i, const char* b) { RateConstant(x, *this, si, Hidden(x, fr, kSI.keyword), i, b, c); },
                  fr.SISET, fr.MONSISET);
        }
    });
    // States constants alone; the monomers' consumption by this and the next two families is
    // collected in KT_Eqn39.
    x.stmt([&] { CodeBlock(x, *this, fr, fr.CISET, Family{kCI, K_CI, fr.K0_CI, fr.AE_CI, fr.AV_CI, fr.TR_CI, fr.GEL_CI}, mon); });
    x.stmt([&] {
        CodeBlock(x, *this, fr, fr.CPSET, Family{kCP, K_CP, fr.K0_CP, fr.AE_CP, fr.AV_CP, fr.TR_CP, fr.GEL_CP}, mon, mon);
    });
    x.stmt([&] {
        CodeBlock(x, *this, fr, fr.CTMSET, Family{kCTM, K_CTM, fr.K0_CTM, fr.AE_CTM, fr.AV_CTM, fr.TR_CTM, fr.GEL_CTM},
                  mon, mon);
    });
    x.stmt([&] {
        TransferSpecies(x, *this, fr, fr.AGSET, fr.CTASET,
                        Family{kCTA, K_CTA, fr.K0_CTA, fr.AE_CTA, fr.AV_CTA, fr.TR_CTA, fr.GEL_CTA}, "KT_Eqn16");
    });
    x.stmt([&] {
        Family cx{kCX, K_CX, fr.K0_CX, fr.AE_CX, fr.AV_CX, fr.TR_CX, fr.GEL_CX};
        const Moments sums{*this, fr};
        x.each(Over(fr.INHSET), [&](const char* h) {
            auto* rates = at(RATES, h);
            // Three cases, with one rate equation per inhibitor in each: no codes, zero rate and
            // no constants; hidden, zero constants and zero rate; active, full constants and the
            // consumption.
            if (!Filled(x, fr.CXSET)) return x.eq("KT_Eqn23", Identity(rates));
            if (Hidden(x, fr, kCX.keyword)) {
                Loops(x, [&](const char* i, const char* j) { RateConstant(x, *this, cx, true, i, j, h); }, fr.CXSET, mon);
                return x.eq("KT_Eqn20", Identity(rates));
            }
            // The monomers are the outer loop here and the codes in the hidden case. The lambda's
            // parameters are swapped to match, so RateConstant still receives code, monomer,
            // inhibitor.
            Loops(x, [&](const char* j, const char* i) { RateConstant(x, *this, cx, false, i, j, h); }, mon, fr.CXSET);
            x.eq("KT_Eqn22", Minus(Times(10000.0, rates), Times(-10000.0, sums.speciesTransfer(K_CX, fr.CXSET, h))));
        });
    });
    x.stmt([&] { CodeBlock(x, *this, fr, fr.TCSET, Family{kTC, K_TC, fr.K0_TC, fr.AE_TC, fr.AV_TC, fr.TR_TC, fr.GEL_TC}, mon, mon); });
    x.stmt([&] { CodeBlock(x, *this, fr, fr.TDSET, Family{kTD, K_TD, fr.K0_TD, fr.AE_TD, fr.AV_TD, fr.TR_TD, fr.GEL_TD}, mon, mon); });
    x.stmt([&] {
        // Initiator before catalyst, the index order of K_IDC that catalysed() relies on.
        CodeBlock(x, *this, fr, fr.IDCSET, Family{kIDC, K_IDC, fr.K0_IDC, fr.AE_IDC, fr.AV_IDC, fr.TR_IDC, fr.GEL_IDC},
                  fr.INISET, fr.CATSET);
    });
    x.stmt([&] {
        CodeBlock(x, *this, fr, fr.CTPSET, Family{kCTP, K_CTP, fr.K0_CTP, fr.AE_CTP, fr.AV_CTP, fr.TR_CTP, fr.GEL_CTP},
                  mon, mon);
    });
    x.stmt([&] {
        TransferSpecies(x, *this, fr, fr.SOLSET, fr.CTSSET,
                        Family{kCTS, K_CTS, fr.K0_CTS, fr.AE_CTS, fr.AV_CTS, fr.TR_CTS, fr.GEL_CTS}, "KT_Eqn32");
    });
    x.stmt([&] { CodeBlock(x, *this, fr, fr.BSSET, Family{kBS, K_BS, fr.K0_BS, fr.AE_BS, fr.AV_BS, fr.TR_BS, fr.GEL_BS}, mon); });
    x.stmt([&] {
        CodeBlock(x, *this, fr, fr.SCBSET, Family{kSCB, K_SCB, fr.K0_SCB, fr.AE_SCB, fr.AV_SCB, fr.TR_SCB, fr.GEL_SCB},
                  mon, mon);
    });
    x.stmt([&] {
        const Moments sums{*this, fr};
        x.each(Over(mon), [&](const char* m) {
            // The rate and the gains add up to zero, so RATES(m) is minus the units built into
            // chains. Initiation and special initiation also take up one monomer each; gains of 1,
            // 2, 50 and 3 give -56.
            x.eq("KT_Eqn39", Plus(Plus(sums.specialAt(m), sums.chainAt(m)),
                                  Plus(at(RATES, m), Plus(sums.addingAt(K_CP, fr.CPSET, m), sums.addingAt(K_CTM, fr.CTMSET, m)))));
        });
    });
}

// EquationSection is a template defined here, so other translation units can link just to the
// passes instantiated in these two lines. A further kind of pass needs its own line.
template void KT_FRMECH2::EquationSection(kt::CountPass<KT_FRMECH2>&);
template void KT_FRMECH2::EquationSection(kt::SymbolicPass<KT_FRMECH2>&);

// These macros turn the entries of the included list into members of the class. EQUATION and
// POSITION are accepted so the list keeps one shape, but are not used in these expansions; the
// variadic tail lets a sum contain commas.
#define KT_FR2SUM0(NAME, EQUATION, POSITION, ...) \
    double KT_FRMECH2::NAME() { return MomentValue(*this, [&](const Moments& s) { return __VA_ARGS__; }); }
// The iterator supplies the fixed element a. It is marked maybe_unused because a sum may run over
// whole sets and ignore it.
#define KT_FR2SUM1(NAME, SET, EQUATION, POSITION, ...)                                         \
    double KT_FRMECH2::NAME(KT_StringSetIter& it)                                              \
    {                                                                                          \
        [[maybe_unused]] const char* a = it.v();                                               \
        return MomentValue(*this, [&](const Moments& s) { return __VA_ARGS__; });              \
    }
// Both iterators must already stand on an element, because they are read and not advanced. The
// member can then be evaluated for one pair at a time.
#define KT_FR2SUM2(NAME, SET, SET2, EQUATION, POSITION, ...)                                   \
    double KT_FRMECH2::NAME(KT_StringSetIter& it, KT_StringSetIter& it2)                       \
    {                                                                                          \
        const char* a = it.v();                                                                \
        const char* b = it2.v();                                                               \
        return MomentValue(*this, [&](const Moments& s) { return __VA_ARGS__; });              \
    }
#include "frmech2_sums.def"
#undef KT_FR2SUM0
#undef KT_FR2SUM1
#undef KT_FR2SUM2
