#include "frmech2.h"

#include <limits>

using namespace kt::op;
using kt::at;
using kt::Both;
using kt::Except;
using kt::Over;

namespace {

// A rate-constant law: its switch, its literals (no left factor where left is 0; an integer
// right factor stays integer) and whether a gel factor closes it.
struct Law {
    const char* keyword;
    double left;
    double right;
    bool integerRight;
    bool gel;
    const char* zero;
    const char* full;
};
constexpr Law kID{"INIT-DEC", 0, 3600, true, true, "KT_Eqn4", "KT_Eqn5"};
constexpr Law kSI{"INIT-SP", 0, 3600, true, true, "KT_Eqn8", "KT_Eqn9"};
constexpr Law kCI{"CHAIN-INI", 1e-06, 0.0036, false, true, "KT_Eqn10", "KT_Eqn11"};
constexpr Law kCP{"PROPAGATION", 1e-06, 0.0036, false, true, "KT_Eqn12", "KT_Eqn13"};
constexpr Law kCTM{"CHAT-MON", 0.001, 3.6, false, true, "KT_Eqn14", "KT_Eqn15"};
constexpr Law kCTA{"CHAT-AGENT", 0.001, 3.6, false, true, "KT_Eqn17", "KT_Eqn18"};
// Inhibition switches on its own keyword in both passes and has no gel factor.
constexpr Law kCX{"INHIBITION", 0.001, 3.6, false, false, "KT_Eqn19", "KT_Eqn21"};
constexpr Law kTC{"TERM-COMB", 1e-12, 3.6e-09, false, true, "KT_Eqn24", "KT_Eqn25"};
constexpr Law kTD{"TERM-DIS", 1e-12, 3.6e-09, false, true, "KT_Eqn26", "KT_Eqn27"};
constexpr Law kIDC{"INIT-CAT", 0, 3600, true, true, "KT_Eqn28", "KT_Eqn29"};
constexpr Law kCTP{"CHAT-POL", 0.001, 3.6, false, true, "KT_Eqn30", "KT_Eqn31"};
constexpr Law kCTS{"CHAT-SOL", 0.001, 3.6, false, true, "KT_Eqn33", "KT_Eqn34"};
constexpr Law kBS{"B-SCISSION", 1e-06, 0.0036, false, false, "KT_Eqn35", "KT_Eqn36"};
constexpr Law kSCB{"SC-BRANCH", 1e-06, 0.0036, false, true, "KT_Eqn37", "KT_Eqn38"};

// A family's arrays: the model's constant, the reaction set's four parameters and gel indices.
template <class K, class K0, class AE, class AV, class TR, class G>
struct Family {
    const Law& law;
    K& k;
    K0& k0;
    AE& ae;
    AV& av;
    TR& tr;
    G& gel;
};
template <class K, class K0, class AE, class AV, class TR, class G>
Family(const Law&, K&, K0&, AE&, AV&, TR&, G&) -> Family<K, K0, AE, AV, TR, G>;

template <class Pass>
bool Hidden(Pass& x, KT_FRGLOBAL2& fr, const char* keyword)
{
    auto* sw = at(fr.REACTION, keyword);
    if (!sw) {
        x.fail();
        return false;
    }
    return XRValue::CompareCI("Hide", x.read(*sw)) == 0;
}

template <class Pass>
bool Filled(Pass& x, KT_STRINGSET& set)
{
    return SetElementCount(x.read(set)) > 0;
}

// GF at the index a gel array holds for t, read while building and never registered. An index
// that is no element of the block's GF is a null operand: the lookup journals it, the pass fails.
template <class Pass, class G, class... I>
KT_VarParam* GelFactor(Pass& x, KT_FRMECH2& m, G& gel, I... i)
{
    auto* index = at(gel, i...);
    if (!index) return nullptr;
    return at(m.GF, static_cast<int>(x.read(*index)));
}

// The segment a monomer forms, read while building; null where the reaction set names none.
template <class Pass>
const char* SegmentOf(Pass& x, KT_FRGLOBAL2& fr, const char* m)
{
    auto* seg = at(fr.SEGMON, m);
    return seg ? x.read(*seg) : nullptr;
}

// The element (segment of monomer i, attribute) of a segment array; null (the pass fails) where
// the reaction set names no segment for i or the block holds no such element.
template <class Pass, class A>
KT_VarParam* SegmentElement(Pass& x, KT_FRMECH2&, KT_FRGLOBAL2& fr, A& array, const char* i, const char* attribute)
{
    const char* seg = SegmentOf(x, fr, i);
    return seg ? at(array, seg, attribute) : nullptr;
}

// A live moment from the segment attribute of monomer i, once per polymer component j:
// moment / scale = POLSEG(segment of i, attribute) * CONC(j) * MWS(j).
template <class Pass, class V, class S>
void SegmentHoldup(Pass& x, KT_FRMECH2& m, KT_FRGLOBAL2& fr, const char* name, V* moment, S* scale, const char* i,
                   const char* attribute)
{
    auto* held = SegmentElement(x, m, fr, m.POLSEG, i, attribute);
    x.each(Over(m.POLYMER), [&](const char* j) {
        x.eq(name, Minus(Divide(moment, scale), Times(Times(held, at(m.CONC, j)), at(m.MWS, j))));
    });
}

// One special-initiation term: K_SI(i, k, c) * (CONC(c) + EPS) ^ A_SI(k) * ((CONC(k) + EPS) ^ B_SI(k) *
// (HNU_SI + EPS) ^ C_SI(k)), k the monomer and c the co-initiator.
inline auto SpecialTerm(KT_FRMECH2& m, KT_FRGLOBAL2& fr, const char* i, const char* k, const char* c)
{
    return Times(Times(at(m.K_SI, i, k, c), Power(Plus(at(m.CONC, c), m.EPS), at(fr.A_SI, k))),
                 Times(Power(Plus(at(m.CONC, k), m.EPS), at(fr.B_SI, k)), Power(Plus(fr.HNU_SI, m.EPS), at(fr.C_SI, k))));
}

// One sum over two or three nested loops, the first outermost; the body takes their elements.
template <class A, class B, class F>
auto Sum2(A a, B b, F body)
{
    return Sigma(kt::Nested(a, b), [body](auto e) { return std::apply(body, e); });
}
template <class A, class B, class C, class F>
auto Sum3(A a, B b, C c, F body)
{
    return Sigma(kt::Nested(a, b, c), [body](auto e) { return std::apply(body, e); });
}

// The whole-set sums that the moment statements share.
struct Moments {
    KT_FRMECH2& m;
    KT_FRGLOBAL2& fr;

    auto ci() const
    {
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
        return Sigma(kt::Both(fr.MONSET, fr.MONSET), [this](const char* n) { return Times(at(m.ALPHA, n), at(m.FEG, n)); });
    }
    auto loss() const { return Plus(transfer(), Times(m.SMU0, Plus(ending(m.K_TC, fr.TCSET), ending(m.K_TD, fr.TDSET)))); }
    // The sums of the moment-rate, attribute-rate and distribution statements.
    // Propagation weighted by twice the first moment of the chain's end.
    auto doubled() const
    {
        return Sum3(Over(fr.CPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* p, const char* a, const char* b) {
            return Times(2, Times(Times(at(m.K_CP, p, a, b), at(m.MU1, a)), at(m.CONC, b)));
        });
    }
    // Chains lost by combination: half of each pair of ends.
    auto combinedZeroth() const
    {
        return Sum3(Over(fr.TCSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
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
    // Propagation K_CP(p, b, a) onto monomer a, by moment.
    auto propagation2() const
    {
        return Sum3(Over(fr.CPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* p, const char* a, const char* b) {
            return Times(Times(at(m.K_CP, p, b, a), at(m.CONC, a)), Plus(at(m.MU0, b), Times(2, Times(at(m.MU1, a), at(m.FEG, b)))));
        });
    }
    auto cross2() const
    {
        return crossed([this](const char* p, const char* a, const char* b, const char* c) {
            return Plus(Times(Times(at(m.K_CP, p, b, a), at(m.CONC, a)), Times(at(m.MU1, c), at(m.FEG, b))),
                        Times(Times(at(m.K_CP, p, b, c), at(m.CONC, c)), Times(at(m.MU1, a), at(m.FEG, b))));
        });
    }
    auto combined2() const
    {
        return Sum3(Over(fr.TCSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
            return Times(Times(at(m.K_TC, t, b, a), at(m.FEG, a)), Times(Times(at(m.FEG, b), m.SMU1), m.SMU1));
        });
    }
    auto propagation3() const
    {
        return Sum3(Over(fr.CPSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* p, const char* a, const char* b) {
            return Times(Times(at(m.K_CP, p, b, a), at(m.CONC, a)),
                         Plus(Plus(at(m.MU0, b), Times(3, Times(m.MU2, at(m.FEG, b)))), Times(3, Times(at(m.MU1, a), at(m.FEG, b)))));
        });
    }
    auto cross3() const
    {
        return crossed([this](const char* p, const char* a, const char* b, const char* c) {
            return Times(3, Times(Times(at(m.K_CP, p, b, a), at(m.CONC, a)), Times(at(m.MU1, c), at(m.FEG, b))));
        });
    }
    auto combined3() const
    {
        return Sum3(Over(fr.TCSET), Over(fr.MONSET), Over(fr.MONSET), [this](const char* t, const char* a, const char* b) {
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
    // K(t, j, y) * CONC(y) * MU0(j): the live chains meeting species y (propagation where y is a monomer).
    template <class K>
    auto speciesTransfers(K& k, KT_STRINGSET& codes, KT_STRINGSET& species) const
    {
        return Sum3(Over(codes), Over(fr.MONSET), Over(species), [this, &k](const char* t, const char* j, const char* y) {
            return Times(Times(at(k, t, j, y), at(m.CONC, y)), at(m.MU0, j));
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
    auto scission() const
    {
        return Sum2(Over(fr.BSSET), Over(fr.MONSET),
                    [this](const char* b, const char* n) { return Times(at(m.K_BS, b, n), at(m.MU0, n)); });
    }
};

// A member's value: its sum's description over current values; not a number while FR is unbound.
template <class F>
double MomentValue(KT_FRMECH2& m, F term)
{
    KT_FRGLOBAL2* fr = kt::ptr(m.FR);
    if (!fr) return std::numeric_limits<double>::quiet_NaN();
    const Moments sums{m, *fr};
    return kt::Value(term(sums));
}

// K(t) = 0 when hidden; otherwise [L *] K(t) = R * (K0 * exp(-((AE + 0.0001 * (P * AV)) / RGAS *
// (1 / TK - 1 / TR))) [* GF(gel(t))]). The gel index is read at build time and never registered.
template <class Pass, class F, class... I>
void RateConstant(Pass& x, KT_FRMECH2& m, const F& f, bool hidden, I... i)
{
    auto* k = at(f.k, i...);
    if (hidden) return x.eq(f.law.zero, Identity(k));
    auto arrhenius =
        Times(at(f.k0, i...), Exp(Negate(Times(Divide(Plus(at(f.ae, i...), Times(0.0001, Times(m.P, at(f.av, i...)))),
                                                      m.RGAS),
                                               Minus(Divide(1, m.TK), Divide(1, at(f.tr, i...)))))));
    auto state = [&](auto&& rhs) {
        if (f.law.left != 0) x.eq(f.law.full, Minus(Times(f.law.left, k), rhs));
        else x.eq(f.law.full, Minus(k, rhs));
    };
    auto scaled = [&](auto&& body) {
        if (f.law.integerRight) state(Times(static_cast<int>(f.law.right), body));
        else state(Times(f.law.right, body));
    };
    if (!f.law.gel) return scaled(arrhenius);
    scaled(Times(arrhenius, GelFactor(x, m, f.gel, i...)));
}

// Nested loops over sets, the first outermost; f takes their elements.
template <class Pass, class F>
void Loops(Pass&, F&& f)
{
    f();
}
template <class Pass, class F, class S, class... More>
void Loops(Pass& x, F&& f, S& set, More&... more)
{
    x.each(Over(set), [&](const char* e) { Loops(x, [&](auto... inner) { f(e, inner...); }, more...); });
}

// A family whose switch is read once per code, before its inner loops.
template <class Pass, class F, class... S>
void CodeBlock(Pass& x, KT_FRMECH2& m, KT_FRGLOBAL2& fr, KT_STRINGSET& codes, const F& f, S&... sets)
{
    x.each(Over(codes), [&](const char* c) {
        const bool hidden = Hidden(x, fr, f.law.keyword);
        Loops(x, [&](auto... i) { RateConstant(x, m, f, hidden, c, i...); }, sets...);
    });
}

// A transfer species y (agent, solvent): its consumption over the family's codes and the monomers'
// radicals, then the family's constants at y, the switch read for every pair.
template <class Pass, class F>
void TransferSpecies(Pass& x, KT_FRMECH2& m, KT_FRGLOBAL2& fr, KT_STRINGSET& species, KT_STRINGSET& codes, const F& f,
                     const char* rate)
{
    x.each(Over(species), [&](const char* y) {
        auto transfer = Sum2(Over(codes), Over(fr.MONSET), [&](const char* t, const char* n) {
            return Times(Times(at(f.k, t, n, y), at(m.CONC, y)), at(m.MU0, n));
        });
        x.eq(rate, Minus(Times(10000.0, at(m.RATES, y)), Times(-10000.0, transfer)));
        Loops(x, [&](const char* i, const char* j) { RateConstant(x, m, f, Hidden(x, fr, f.law.keyword), i, j, y); },
              codes, fr.MONSET);
    });
}

}  // namespace

template <class Pass>
void KT_FRMECH2::EquationSection(Pass& x)
{
    KT_FRGLOBAL2* fr = kt::ptr(FR);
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
        x.eq(name, Minus(Times(0.001, at(RSCALAR, a)), Times(Divide(0.001, at(POLSCALES, a)), rate)));
    };
    auto selected = [&](const char* a) { return SetContainsString(a, x.read(ATTS)) != 0; };
    auto initiation = [&] { return sums.started(); };
    x.stmt([&] {
        attribute("KT_Eqn68", "ZMOM",
                  Minus(Plus(Plus(initiation(), sums.si()), sums.growth(K_CTM, fr.CTMSET)), sums.combinedZeroth()));
    });
    x.stmt([&] {
        auto* sflow = at(POLSCALES, "SFLOW");
        x.each(Over(mon), [&](const char* i) {
            x.eq("KT_Eqn69", Minus(Times(0.001, SegmentElement(x, *this, fr, RSEG, i, "SFLOW")),
                                   Times(Divide(0.001, sflow),
                                         Plus(Plus(sums.chainAt(i), sums.specialAt(i)),
                                              Plus(sums.addingAt(K_CTM, fr.CTMSET, i), sums.addingAt(K_CP, fr.CPSET, i))))));
        });
    });
    x.stmt([&] {
        if (!selected("SMOM")) return;
        attribute("KT_Eqn70", "SMOM",
                  Plus(Plus(initiation(), sums.si()),
                       Plus(Plus(sums.growth(K_CTM, fr.CTMSET), sums.propagation2()), Plus(sums.cross2(), sums.combined2()))));
    });
    x.stmt([&] {
        if (!selected("TMOM")) return;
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
            x.eq("KT_Eqn74", Minus(at(RI, i), Times(at(RATES, i), at(MWS, i))));
        });
    });
    x.stmt([&] {
        auto* distribution = kt::ptr(DISTRIBUTION);
        if (!distribution) return x.fail();
        if (XRValue::CompareCI("On", x.read(*distribution)) != 0) return;
        // The offset keeps both parameters finite while nothing propagates.
        auto perPropagation = [&] { return Divide(10000.0, Plus(1e-10, sums.speciesTransfers(K_CP, fr.CPSET, mon))); };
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
        if (SetContainsString("LSFLOW", x.read(SEGATTS))) {
            auto* lsflow = at(POLSCALES, "LSFLOW");
            x.each(Over(mon), [&](const char* i) {
                auto* mu1 = at(MU1, i);
                SegmentHoldup(x, *this, fr, "KT_Eqn58", mu1, lsflow, i, "LSFLOW");
                auto g5 = Sigma(Over(mon), [&](const char* n) { return Times(Times(at(FEG, n), mu1), at(ALPHA, n)); });
                auto g6 = Sum2(Over(fr.CTPSET), Over(mon), [&](const char* t, const char* n) {
                    return Times(at(K_CTP, t, n, i), Times(LAM2, Times(at(SFRAC, i), at(MU0, n))));
                });
                auto ended = [&](auto& k, KT_STRINGSET& codes) {
                    return Sum3(Over(codes), Over(mon), Over(mon), [&](const char* t, const char* a, const char* b) {
                        return Times(Times(at(FEG, a), mu1), Times(at(MU0, b), at(k, t, a, b)));
                    });
                };
                auto net = Minus(Minus(Plus(Minus(Plus(Plus(sums.chainAt(i), sums.specialAt(i)),
                                                       Plus(sums.addingAt(K_CTM, fr.CTMSET, i), sums.addingAt(K_CP, fr.CPSET, i))),
                                                  g5),
                                            g6),
                                       ended(K_TC, fr.TCSET)),
                                 ended(K_TD, fr.TDSET));
                x.eq("KT_Eqn59", Minus(Times(0.001, SegmentElement(x, *this, fr, RSEG, i, "LSFLOW")),
                                       Times(Divide(0.001, lsflow), net)));
            });
            x.eq("KT_Eqn60", Minus(SMU1, Sigma(Over(mon), [&](const char* n) { return at(MU1, n); })));
            return;
        }
        auto transferToPolymer = Sum3(Over(fr.CTPSET), Over(mon), Over(mon), [&](const char* t, const char* a, const char* b) {
            return Times(Times(at(K_CTP, t, a, b), at(MU0, a)), Times(LAM2, at(SFRAC, b)));
        });
        x.eq("KT_Eqn61", Minus(Times(SMU1, sums.loss()),
                               Plus(Plus(Times(sums.ci(), CONR), sums.si()),
                                    Plus(Plus(sums.growth(K_CTM, fr.CTMSET), sums.growth(K_CP, fr.CPSET)), transferToPolymer))));
        if (SetElementCount(x.read(mon)) > 1) {
            x.each(Over(mon), [&](const char* i) {
                auto all = Sum3(Over(fr.CPSET), Over(mon), Over(mon), [&](const char* p, const char* a, const char* b) {
                    return Times(Times(at(K_CP, p, a, b), at(FEG, a)), at(CONC, b));
                });
                auto into = Sum2(Over(fr.CPSET), Over(mon), [&](const char* p, const char* a) {
                    return Times(Times(at(K_CP, p, a, i), at(FEG, a)), at(CONC, i));
                });
                x.eq("KT_Eqn62", Minus(Times(1e-07, Times(at(FPL, i), all)), Times(1e-07, into)));
            });
        } else {
            x.each(Over(mon), [&](const char* i) { x.eq("KT_Eqn63", Plus(-1.0, at(FPL, i))); });
        }
        x.each(Both(mon, mon), [&](const char* i) {
            x.eq("KT_Eqn64", Minus(Times(100000.0, at(MU1, i)), Times(100000.0, Times(at(FPL, i), SMU1))));
        });
    });
    x.stmt([&] {
        if (!SetContainsString("TMOM", x.read(ATTS))) return;
        if (!SetContainsString("LSMOM", x.read(ATTS))) {
            return x.eq("KT_Eqn67", Minus(Times(MU2, sums.loss()),
                                          Plus(Plus(Times(sums.ci(), CONR), sums.si()),
                                               Plus(Plus(sums.growth(K_CTM, fr.CTMSET), sums.growth(K_CP, fr.CPSET)), sums.doubled()))));
        }
        auto* lsmom = at(POLSCALES, "LSMOM");
        x.each(Over(POLYMER), [&](const char* j) {
            x.eq("KT_Eqn65", Minus(Divide(MU2, lsmom), Times(Times(at(POLSCALAR, "LSMOM"), at(CONC, j)), at(MWS, j))));
        });
        auto q1 = Sum2(Over(mon), Over(fr.CISET), [&](const char* n, const char* c) {
            return Times(Times(at(K_CI, c, n), CONR), at(CONC, n));
        });
        auto q4 = Sum3(Over(fr.CPSET), Over(mon), Over(mon), [&](const char* p, const char* a, const char* b) {
            return Times(Times(at(K_CP, p, b, a), at(CONC, a)), Plus(at(MU0, b), Times(2, Times(at(MU1, a), at(FEG, b)))));
        });
        // Pairs of different monomers a and c; the last loop is unused. Exact for two monomers.
        auto others = [&](const char*, const char* a, const char*) { return Except(mon, a); };
        auto q5 = Sigma(kt::Nested(Over(fr.CPSET), Over(mon), Over(mon), others, Over(mon)),
                        [&](auto e) {
                            auto [p, a, b, c, unused] = e;
                            (void)unused;
                            return Times(0.5, Plus(Times(Times(at(K_CP, p, b, a), at(CONC, a)), Times(at(MU1, c), at(FEG, b))),
                                                   Times(Times(at(K_CP, p, b, c), at(CONC, c)), Times(at(MU1, a), at(FEG, b)))));
                        });
        auto q6 = Sigma(Over(mon), [&](const char* n) { return Times(Times(at(FEG, n), at(ALPHA, n)), MU2); });
        auto q7 = Sum2(Over(mon), Over(mon), [&](const char* a, const char* b) {
            return Times(Times(at(FEG, a), MU2),
                         Times(at(MU0, b), Plus(Sigma(Over(fr.TCSET), [&, a, b](const char* t) { return at(K_TC, t, a, b); }),
                                                Sigma(Over(fr.TDSET), [&, a, b](const char* t) { return at(K_TD, t, a, b); }))));
        });
        auto q8 = Sum3(Over(fr.CTPSET), Over(mon), Over(mon), [&](const char* t, const char* a, const char* b) {
            return Times(Times(at(K_CTP, t, a, b), at(SFRAC, a)), Times(LAM3, at(MU0, b)));
        });
        auto net = Plus(Minus(Minus(Plus(Plus(q1, sums.si()), Plus(Plus(sums.growth(K_CTM, fr.CTMSET), q4), q5)), q6), q7), q8);
        x.eq("KT_Eqn66", Minus(Times(0.001, at(RSCALAR, "LSMOM")), Times(Divide(0.001, lsmom), net)));
    });
}

template <class Pass>
void KT_FRMECH2::LiveZeroth(Pass& x, KT_FRGLOBAL2& fr)
{
    KT_STRINGSET& mon = fr.MONSET;
    const Moments sums{*this, fr};
    x.stmt([&] {
        auto total = [&](auto& array) { return Sigma(Over(mon), [&](const char* m) { return at(array, m); }); };
        if (SetContainsString("LEFLOW", x.read(SEGATTS))) {
            auto* leflow = at(POLSCALES, "LEFLOW");
            x.each(Over(mon), [&](const char* i) {
                auto* mu0 = at(MU0, i);
                SegmentHoldup(x, *this, fr, "KT_Eqn50", mu0, leflow, i, "LEFLOW");
                // Each constant's indices: the chain's end first, the monomer it meets second.
                auto pairs = [&](auto& k, KT_STRINGSET& codes, auto term) {
                    return Sum2(Over(codes), Over(mon), [&, term](const char* t, const char* n) { return term(k, t, n); });
                };
                auto cpOut = [&](auto& k, const char* t, const char* m) {
                    return Times(Times(at(k, t, i, m), at(CONC, m)), mu0);
                };
                auto ending = [&](auto& k, const char* t, const char* m) { return Times(Times(at(k, t, i, m), mu0), at(MU0, m)); };
                auto toPolymer = [&](auto& k, const char* t, const char* m) {
                    return Times(Times(at(k, t, m, i), at(MU0, m)), at(LAM1, i));
                };
                auto branchIn = [&](auto& k, const char* t, const char* m) { return Times(at(k, t, m, i), at(MU0, m)); };
                auto branchOut = [&](auto& k, const char* t, const char* m) { return Times(at(k, t, i, m), mu0); };
                auto net = Minus(
                    Plus(Plus(Minus(Minus(Minus(Minus(Plus(Plus(sums.chainAt(i), sums.specialAt(i)),
                                                                Plus(sums.addingAt(K_CTM, fr.CTMSET, i), sums.addingAt(K_CP, fr.CPSET, i))),
                                                      pairs(K_CP, fr.CPSET, cpOut)),
                                                Times(at(ALPHA, i), mu0)),
                                          pairs(K_TC, fr.TCSET, ending)),
                                    pairs(K_TD, fr.TDSET, ending)),
                              pairs(K_CTP, fr.CTPSET, toPolymer)),
                         pairs(K_SCB, fr.SCBSET, branchIn)),
                    pairs(K_SCB, fr.SCBSET, branchOut));
                x.eq("KT_Eqn51", Minus(Times(0.001, SegmentElement(x, *this, fr, RSEG, i, "LEFLOW")),
                                       Times(Divide(0.001, leflow), net)));
            });
            x.each(Both(mon, mon), [&](const char* i) {
                x.eq("KT_Eqn52", Minus(Times(at(FEG, i), total(MU0)), at(MU0, i)));
            });
            return;
        }
        const char* amon = x.read(fr.AMON);
        x.each(Except(mon, amon ? amon : ""), [&](const char* i) {
            x.each(Over(fr.CPSET), [&](const char* p) {
                auto leaving = Sigma(Over(mon), [&](const char* m) { return Times(at(K_CP, p, i, m), at(F, m)); });
                auto arriving = Sigma(Except(mon, i), [&](const char* n) {
                    return Times(Times(at(K_CP, p, n, i), at(F, i)), at(FEG, n));
                });
                x.eq("KT_Eqn53", Times(1e-06, Plus(Times(Minus(Times(at(K_CP, p, i, i), at(F, i)), leaving), at(FEG, i)),
                                                   arriving)));
            });
        });
        x.eq("KT_Eqn54", Plus(-1.0, total(FEG)));
        x.each(Both(mon, ComponentList()), [&](const char* i) {
            x.eq("KT_Eqn55", Minus(at(F, i), Divide(Plus(at(CONC, i), EPS), Plus(total(CONC), EPS))));
        });
        auto pairSum = [&](auto& k, KT_STRINGSET& codes, KT_STRINGSET& inner, auto term) {
            return Sum3(Over(codes), Over(mon), Over(inner),
                        [&, term](const char* c, const char* n, const char* y) { return term(k, c, n, y); });
        };
        auto cx = [&] {
            return pairSum(K_CX, fr.CXSET, fr.INHSET, [&](auto& k, const char* c, const char* m, const char* h) {
                return Times(Times(at(k, c, m, h), at(FEG, m)), at(CONC, h));
            });
        };
        auto termination = [&](auto& k, const char* t, const char* m, const char* n) {
            return Times(Times(at(k, t, m, n), at(FEG, n)), at(FEG, m));
        };
        auto terminating = [&] { return Plus(pairSum(K_TC, fr.TCSET, mon, termination), pairSum(K_TD, fr.TDSET, mon, termination)); };
        auto decomposition = Sum2(Over(fr.IDSET), Over(fr.INISET), [&](const char* d, const char* k) {
            return Times(Times(at(fr.NRAD, k), at(fr.EFF, k)),
                         Times(Times(GelFactor(x, *this, fr.GEL_EFF, d, k), at(K_ID, d, k)), at(CONC, k)));
        });
        auto special = Sum3(Over(fr.SISET), Over(fr.MONSISET), Over(fr.CINISET), [&](const char* s, const char* k, const char* c) {
            return SpecialTerm(*this, fr, s, k, c);
        });
        // The positive root of (TC + TD) SMU0^2 + CX SMU0 - (ID + SI) = 0.
        x.eq("KT_Eqn56",
             Minus(Times(100000000.0, SMU0),
                   Times(100000000.0,
                         Divide(Minus(Sqrt(Plus(Plus(EPS, Times(cx(), cx())), Times(4, Times(terminating(), Plus(decomposition, special))))),
                                      cx()),
                                Plus(EPS, Times(2, terminating()))))));
        x.each(Both(mon, mon), [&](const char* i) {
            x.eq("KT_Eqn57", Minus(Times(100000000.0, at(MU0, i)), Times(100000000.0, Times(at(FEG, i), SMU0))));
        });
    });
}

template <class Pass>
void KT_FRMECH2::BalanceStatements(Pass& x, KT_FRGLOBAL2& fr)
{
    KT_STRINGSET& mon = fr.MONSET;
    auto* sflow = at(POLSCALES, "SFLOW");
    // Both the pair element and a missing segment fail as a null operand.
    x.stmt([&] {
        x.eq("KT_Eqn40", Minus(RPOLY, Times(Sigma(Over(mon), [&](const char* m) {
                                          return Times(at(MWS, m), SegmentElement(x, *this, fr, RSEG, m, "SFLOW"));
                                      }),
                                      sflow)));
    });
    x.stmt([&] {
        auto massRate = [&](KT_STRINGSET& set) {
            return Sigma(Over(set), [&](const char* i) { return Times(at(RATES, i), at(MWS, i)); });
        };
        x.eq("KT_Eqn41", Minus(CORR, Plus(Plus(massRate(fr.INISET), massRate(fr.CINISET)),
                                          Plus(Plus(massRate(fr.AGSET), massRate(fr.SOLSET)), massRate(fr.INHSET)))));
    });
    x.stmt([&] {
        x.each(Over(POLYMER), [&](const char* p) {
            x.eq("KT_Eqn42", Plus(Times(at(RATES, p), at(MWS, p)), Minus(CORR, RPOLY)));
        });
    });
    x.stmt([&] {
        auto consumed = Sum2(Over(fr.CISET), Over(mon), [&](const char* c, const char* n) {
            return Times(at(K_CI, c, n), Plus(at(CONC, n), EPSMON));
        });
        auto decomposition = Sum2(Over(fr.IDSET), Over(fr.INISET), [&](const char* d, const char* n) {
            return Times(Times(at(fr.NRAD, n), at(fr.EFF, n)),
                         Times(Times(GelFactor(x, *this, fr.GEL_EFF, d, n), at(K_ID, d, n)), at(CONC, n)));
        });
        auto transfer = [&](auto& k, KT_STRINGSET& codes, KT_STRINGSET& species) {
            return Sum3(Over(codes), Over(mon), Over(species), [&](const char* t, const char* j, const char* y) {
                return Times(Times(at(k, t, j, y), at(CONC, y)), at(MU0, j));
            });
        };
        auto scission = Sum2(Over(fr.BSSET), Over(mon), [&](const char* b, const char* n) {
            return Times(at(K_BS, b, n), at(MU0, n));
        });
        x.eq("KT_Eqn43", Minus(Times(100000.0, Times(CONR, consumed)),
                               Times(100000.0, Plus(Plus(decomposition, transfer(K_CTA, fr.CTASET, fr.AGSET)),
                                                    Plus(transfer(K_CTS, fr.CTSSET, fr.SOLSET), scission)))));
    });
    x.stmt([&] {
        x.each(Over(mon), [&](const char* m) {
            // Frequencies of the live chains ending in m: each constant's first monomer index is m.
            auto by = [&](auto& k, KT_STRINGSET& codes, KT_STRINGSET& other, auto& weight) {
                return Sum2(Over(codes), Over(other), [&](const char* t, const char* n) {
                    return Times(at(k, t, m, n), at(weight, n));
                });
            };
            auto scission = Sigma(Over(fr.BSSET), [&](const char* i) { return at(K_BS, i, m); });
            x.eq("KT_Eqn44",
                 Minus(Times(0.001, at(ALPHA, m)),
                       Times(0.001, Plus(Plus(by(K_CTM, fr.CTMSET, mon, CONC), by(K_CTA, fr.CTASET, fr.AGSET, CONC)),
                                         Plus(Plus(by(K_CX, fr.CXSET, fr.INHSET, CONC), scission),
                                              Plus(by(K_CTS, fr.CTSSET, fr.SOLSET, CONC),
                                                   by(K_CTP, fr.CTPSET, mon, LAM1)))))));
        });
    });
    x.stmt([&] {
        if (!Filled(x, fr.CTPSET)) return;
        x.each(Over(mon), [&](const char* m) {
            x.each(Over(POLYMER), [&](const char* p) {
                x.eq("KT_Eqn45", Minus(at(LAM1, m), Times(Times(sflow, SegmentElement(x, *this, fr, POLSEG, m, "SFLOW")),
                                                          Times(at(CONC, p), at(MWS, p)))));
            });
        });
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
                x.eq("KT_Eqn48", Minus(at(SFRAC, m), Divide(at(LAM1, m), Plus(Sigma(Over(mon), [&](const char* n) {
                                                                                    return at(LAM1, n);
                                                                                }),
                                                                                EPS))));
            });
        } else {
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
            x.eq("KT_Eqn1", Minus(at(CONC, i), Times(at(X, i), RHOL)));
        });
    });
    x.stmt([&] {
        x.each(Except(ComponentList(), fr.INISET, fr.CINISET, fr.MONSET, fr.AGSET, fr.INHSET, fr.SOLSET, POLYMER),
               [&](const char* i) { x.eq("KT_Eqn2", Identity(at(RATES, i))); });
    });
    x.stmt([&] {
        Family id{kID, K_ID, fr.K0_ID, fr.AE_ID, fr.AV_ID, fr.TR_ID, fr.GEL_ID};
        x.each(Over(fr.INISET), [&](const char* n) {
            auto decomposition = Sigma(Over(fr.IDSET), [&](const char* d) { return Times(at(K_ID, d, n), at(CONC, n)); });
            auto catalysed = Sum2(Over(fr.IDCSET), Over(fr.CATSET), [&](const char* r, const char* c) {
                return Times(Times(at(K_IDC, r, n, c), at(CONC, n)), at(CONC, c));
            });
            x.eq("KT_Eqn3",
                 Minus(Times(10000.0, at(RATES, n)), Times(-10000.0, Plus(decomposition, catalysed))));
            x.each(Over(fr.IDSET), [&](const char* d) { RateConstant(x, *this, id, Hidden(x, fr, kID.keyword), d, n); });
        });
    });
    x.stmt([&] {
        Family si{kSI, K_SI, fr.K0_SI, fr.AE_SI, fr.AV_SI, fr.TR_SI, fr.GEL_SI};
        // By hand: the test's member takes this loop's iterator.
        KT_StringSetIter it(x.read(fr.CINISET));
        while (!x.failed && it.Next()) {
            const char* c = x.read(it);
            auto* rates = at(RATES, c);
            // Strict: a sum equal to RMIN, or one that is not a number, states no consumption.
            const double sum = x.member([&] { return Sigma128600552(it); });
            if (x.read(RMIN) < sum) {
                auto special = Sum2(Over(fr.SISET), Over(fr.MONSISET),
                                    [&](const char* s, const char* k) { return SpecialTerm(*this, fr, s, k, c); });
                x.eq("KT_Eqn6", Minus(Times(10000.0, rates), Times(-10000.0, special)));
            } else {
                x.eq("KT_Eqn7", Identity(rates));
            }
            Loops(x, [&](const char* i, const char* b) { RateConstant(x, *this, si, Hidden(x, fr, kSI.keyword), i, b, c); },
                  fr.SISET, fr.MONSISET);
        }
    });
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
        x.each(Over(fr.INHSET), [&](const char* h) {
            auto* rates = at(RATES, h);
            if (!Filled(x, fr.CXSET)) return x.eq("KT_Eqn23", Identity(rates));
            if (Hidden(x, fr, kCX.keyword)) {
                Loops(x, [&](const char* i, const char* j) { RateConstant(x, *this, cx, true, i, j, h); }, fr.CXSET, mon);
                return x.eq("KT_Eqn20", Identity(rates));
            }
            Loops(x, [&](const char* j, const char* i) { RateConstant(x, *this, cx, false, i, j, h); }, mon, fr.CXSET);
            auto inhibition = Sum2(Over(fr.CXSET), Over(mon), [&](const char* c, const char* n) {
                return Times(Times(at(K_CX, c, n, h), at(CONC, h)), at(MU0, n));
            });
            x.eq("KT_Eqn22", Minus(Times(10000.0, rates), Times(-10000.0, inhibition)));
        });
    });
    x.stmt([&] { CodeBlock(x, *this, fr, fr.TCSET, Family{kTC, K_TC, fr.K0_TC, fr.AE_TC, fr.AV_TC, fr.TR_TC, fr.GEL_TC}, mon, mon); });
    x.stmt([&] { CodeBlock(x, *this, fr, fr.TDSET, Family{kTD, K_TD, fr.K0_TD, fr.AE_TD, fr.AV_TD, fr.TR_TD, fr.GEL_TD}, mon, mon); });
    x.stmt([&] {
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
            x.eq("KT_Eqn39", Plus(Plus(sums.specialAt(m), sums.chainAt(m)),
                                  Plus(at(RATES, m), Plus(sums.addingAt(K_CP, fr.CPSET, m), sums.addingAt(K_CTM, fr.CTMSET, m)))));
        });
    });
}

template void KT_FRMECH2::EquationSection(kt::CountPass<KT_FRMECH2>&);
template void KT_FRMECH2::EquationSection(kt::SymbolicPass<KT_FRMECH2>&);

#define KT_FR2SUM0(NAME, EQUATION, POSITION, ...) \
    double KT_FRMECH2::NAME() { return MomentValue(*this, [&](const Moments& s) { return __VA_ARGS__; }); }
#define KT_FR2SUM1(NAME, SET, EQUATION, POSITION, ...)                                         \
    double KT_FRMECH2::NAME(KT_StringSetIter& it)                                              \
    {                                                                                          \
        const char* a = it.v();                                                                \
        return MomentValue(*this, [&](const Moments& s) { return __VA_ARGS__; });              \
    }
#include "frmech2_sums.def"
#undef KT_FR2SUM0
#undef KT_FR2SUM1
