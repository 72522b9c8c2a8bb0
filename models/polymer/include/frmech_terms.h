#pragma once
// The free-radical mechanism's terms and sums, each written once: the equation passes send
// them as tokens, the aggregate members evaluate the same description on current values.
#include "frmech.h"
#include "kt_expr.h"

namespace kt::polymer {

// R reads build-time values: a pass (v() or fv()) or kt::ValueReader (v()).
template <class R>
struct FrTerms {
    KT_FRMECH& m;
    KT_FRGLOBAL& fr;
    R& r;

    // The segment of a monomer as an index; null where the monomer has none.
    const char* Seg(const char* mon) const
    {
        auto* s = at(fr.SEGMON, mon);
        return s ? static_cast<const char*>(r.read(*s)) : nullptr;
    }
    template <class A>
    auto SegAttr(A& array, const char* mon, const char* attr) const
    {
        const char* s = Seg(mon);
        return s ? at(array, s, attr) : nullptr;
    }

    auto Mon() const { return Over(fr.MONSET); }
    auto MonLess(const char* mon) const { return Except(fr.MONSET, mon); }

    // K_SI(s, n, c) (CONC(c) + EPS)^A_SI(n) ((CONC(n) + EPS)^B_SI(n) (HNU_SI + EPS)^C_SI(n))
    auto SiTerm(const char* s, const char* n, const char* c) const
    {
        using namespace op;
        return Times(Times(at(m.K_SI, s, n, c), Power(Plus(at(m.CONC, c), m.EPS), at(fr.A_SI, n))),
                     Times(Power(Plus(at(m.CONC, n), m.EPS), at(fr.B_SI, n)),
                           Power(Plus(fr.HNU_SI, m.EPS), at(fr.C_SI, n))));
    }
    // Special initiation of one co-initiator.
    auto SiOfCoinitiator(const char* c) const
    {
        return op::Sigma(Cross(Over(fr.SISET), Over(fr.MONSISET)), [this, c](auto e) {
            auto [s, n] = e;
            return SiTerm(s, n, c);
        });
    }
    // Special initiation into one monomer: r, co-initiator, then the monomer where it is one.
    auto SiOfMonomer(const char* mon) const
    {
        return op::Sigma(Cross(Over(fr.SISET), Over(fr.CINISET), Both(mon, fr.MONSISET)), [this](auto e) {
            auto [s, c, n] = e;
            return SiTerm(s, n, c);
        });
    }
    // Special initiation over everything.
    auto SiAll() const
    {
        return op::Sigma(Cross(Over(fr.SISET), Over(fr.MONSISET), Over(fr.CINISET)), [this](auto e) {
            auto [s, n, c] = e;
            return SiTerm(s, n, c);
        });
    }

    // NRAD(i) EFF(i) (GF("INIT-EFF") K_ID(r, i) CONC(i)) over decomposition and initiators.
    auto Initiation() const
    {
        using namespace op;
        return Sigma(Cross(Over(fr.IDSET), Over(fr.INISET)), [this](auto e) {
            auto [d, i] = e;
            return Times(Times(at(fr.NRAD, i), at(fr.EFF, i)),
                         Times(Times(at(m.GF, "INIT-EFF"), at(m.K_ID, d, i)), at(m.CONC, i)));
        });
    }
    // Transfer of a species y (agent, inhibitor, solvent): K(x, m, y) CONC(y) MU0(m).
    template <class K>
    auto SpeciesTransfer(K& k, KT_STRINGSET& codes, const char* y) const
    {
        return op::Sigma(Cross(Over(codes), Mon()), [this, kp = &k, y](auto e) {
            auto [x, n] = e;
            return op::Times(op::Times(at(*kp, x, n, y), at(m.CONC, y)), at(m.MU0, n));
        });
    }
    // The same over every species of its set.
    template <class K>
    auto AllTransfer(K& k, KT_STRINGSET& codes, KT_STRINGSET& species) const
    {
        return op::Sigma(Cross(Over(codes), Mon(), Over(species)), [this, kp = &k](auto e) {
            auto [x, n, y] = e;
            return op::Times(op::Times(at(*kp, x, n, y), at(m.CONC, y)), at(m.MU0, n));
        });
    }
    // Into monomer i: K(x, n, i) CONC(i) MU0(n) (propagation, transfer to monomer).
    template <class K>
    auto Into(K& k, KT_STRINGSET& codes, const char* i) const
    {
        return op::Sigma(Cross(Over(codes), Mon()), [this, kp = &k, i](auto e) {
            auto [x, n] = e;
            return op::Times(op::Times(at(*kp, x, n, i), at(m.CONC, i)), at(m.MU0, n));
        });
    }
    // K_CI(x, i) CONR CONC(i) over the chain-initiation codes.
    auto ChainInitiationOf(const char* i) const
    {
        return op::Sigma(Over(fr.CISET), [this, i](const char* x) {
            return op::Times(op::Times(at(m.K_CI, x, i), m.CONR), at(m.CONC, i));
        });
    }
    // [chain initiation]: codes outer, monomers inner.
    auto ChainInitiation() const
    {
        return op::Sigma(Cross(Over(fr.CISET), Mon()), [this](auto e) {
            auto [x, i] = e;
            return op::Times(op::Times(at(m.K_CI, x, i), m.CONR), at(m.CONC, i));
        });
    }
    // K_CI(x, i) CONC(i), codes outer.
    auto ChainInitiationConc() const
    {
        return op::Sigma(Cross(Over(fr.CISET), Mon()), [this](auto e) {
            auto [x, i] = e;
            return op::Times(at(m.K_CI, x, i), at(m.CONC, i));
        });
    }
    // K(x, n, j) FEG(j) FEG(n) over codes and two monomers (termination).
    template <class K>
    auto TerminationOf(K& k, KT_STRINGSET& codes) const
    {
        return op::Sigma(Cross(Over(codes), Mon(), Mon()), [this, kp = &k](auto e) {
            auto [x, n, j] = e;
            return op::Times(op::Times(at(*kp, x, n, j), at(m.FEG, j)), at(m.FEG, n));
        });
    }
    auto Termination() const { return op::Plus(TerminationOf(m.K_TC, fr.TCSET), TerminationOf(m.K_TD, fr.TDSET)); }
    // K_CX(x, n, h) FEG(n) CONC(h).
    auto Inhibition() const
    {
        return op::Sigma(Cross(Over(fr.CXSET), Mon(), Over(fr.INHSET)), [this](auto e) {
            auto [x, n, h] = e;
            return op::Times(op::Times(at(m.K_CX, x, n, h), at(m.FEG, n)), at(m.CONC, h));
        });
    }
    // [transfer to monomer]: K_CTM(t, n, j) MU0(n) CONC(j).
    template <class K>
    auto FromLive(K& k, KT_STRINGSET& codes) const
    {
        return op::Sigma(Cross(Over(codes), Mon(), Mon()), [this, kp = &k](auto e) {
            auto [x, n, j] = e;
            return op::Times(op::Times(at(*kp, x, n, j), at(m.MU0, n)), at(m.CONC, j));
        });
    }
    // K(x, n, j) CONC(j) MU0(n): the propagation divisor of the distribution, and its kin.
    template <class K>
    auto LiveInto(K& k, KT_STRINGSET& codes) const
    {
        return op::Sigma(Cross(Over(codes), Mon(), Mon()), [this, kp = &k](auto e) {
            auto [x, n, j] = e;
            return op::Times(op::Times(at(*kp, x, n, j), at(m.CONC, j)), at(m.MU0, n));
        });
    }
    // K(x, j, n) MU0(n) MU0(j), loops x, n, j: live-live termination of the distribution.
    template <class K>
    auto LiveLive(K& k, KT_STRINGSET& codes) const
    {
        return op::Sigma(Cross(Over(codes), Mon(), Mon()), [this, kp = &k](auto e) {
            auto [x, n, j] = e;
            return op::Times(op::Times(at(*kp, x, j, n), at(m.MU0, n)), at(m.MU0, j));
        });
    }
    // [propagation 2]: K_CP(j, n, i) CONC(i) (MU0(n) + 2 (MU1(i) FEG(n))), loops j, i, n.
    auto Propagation2() const
    {
        using namespace op;
        return Sigma(Cross(Over(fr.CPSET), Mon(), Mon()), [this](auto e) {
            auto [j, i, n] = e;
            return Times(Times(at(m.K_CP, j, n, i), at(m.CONC, i)),
                         Plus(at(m.MU0, n), Times(2, Times(at(m.MU1, i), at(m.FEG, n)))));
        });
    }
    // K_CP(j, n, i) CONC(i) (MU1(k) FEG(n)) over j, i, n and k among the other monomers.
    auto CrossFirst(const char* j, const char* i, const char* n, const char* k) const
    {
        using namespace op;
        return Times(Times(at(m.K_CP, j, n, i), at(m.CONC, i)), Times(at(m.MU1, k), at(m.FEG, n)));
    }
    auto CrossSecond(const char* j, const char* i, const char* n, const char* k) const
    {
        using namespace op;
        return Times(Times(at(m.K_CP, j, n, k), at(m.CONC, k)), Times(at(m.MU1, i), at(m.FEG, n)));
    }
    // RATES(c) MWS(c) over a species set met with itself.
    auto Mass(KT_STRINGSET& set) const
    {
        return op::Sigma(Both(set, set), [this](const char* c) { return op::Times(at(m.RATES, c), at(m.MWS, c)); });
    }
    // An array's elements over the monomers.
    template <class A>
    auto Total(A& array) const
    {
        return op::Sigma(Mon(), [this, a = &array](const char* n) { return at(*a, n); });
    }
    // ALPHA(i) FEG(i) over the monomers met with themselves.
    auto Stopping() const
    {
        return op::Sigma(Both(fr.MONSET, fr.MONSET), [this](const char* i) { return op::Times(at(m.ALPHA, i), at(m.FEG, i)); });
    }
    // K_BS(r, n) MU0(n).
    auto Scission() const
    {
        return op::Sigma(Cross(Over(fr.BSSET), Mon()), [this](auto e) {
            auto [r, n] = e;
            return op::Times(at(m.K_BS, r, n), at(m.MU0, n));
        });
    }
    // Events of chain ends of monomer i: K(r, i, y) CONC(y) over codes and a species set.
    template <class K>
    auto WithConc(K& k, KT_STRINGSET& codes, KT_STRINGSET& other, const char* i) const
    {
        return op::Sigma(Cross(Over(codes), Over(other)), [this, kp = &k, i](auto e) {
            auto [r, y] = e;
            return op::Times(at(*kp, r, i, y), at(m.CONC, y));
        });
    }
    auto ScissionOf(const char* i) const
    {
        return op::Sigma(Over(fr.BSSET), [this, i](const char* r) { return at(m.K_BS, r, i); });
    }
    auto PolymerTransferOf(const char* i) const
    {
        return op::Sigma(Cross(Over(fr.CTPSET), Mon()), [this, i](auto e) {
            auto [r, n] = e;
            return op::Times(at(m.K_CTP, r, i, n), at(m.LAM1, n));
        });
    }
    // Loop pairs (code, monomer n) with a body of both.
    template <class F>
    auto Pairs(KT_STRINGSET& codes, F body) const
    {
        return op::Sigma(Cross(Over(codes), Mon()), [body](auto e) {
            auto [r, n] = e;
            return body(r, n);
        });
    }
    // The live chains of monomer i: lost to propagation, ended, branched, short branches.
    auto PropagatedFrom(const char* i) const
    {
        return Pairs(fr.CPSET, [this, i](const char* r, const char* n) {
            return op::Times(op::Times(at(m.K_CP, r, i, n), at(m.CONC, n)), at(m.MU0, i));
        });
    }
    template <class K>
    auto LiveEnded(K& k, KT_STRINGSET& codes, const char* i) const
    {
        return Pairs(codes, [this, kp = &k, i](const char* r, const char* n) {
            return op::Times(op::Times(at(*kp, r, i, n), at(m.MU0, i)), at(m.MU0, n));
        });
    }
    auto BranchedInto(const char* i) const
    {
        return Pairs(fr.CTPSET, [this, i](const char* r, const char* n) {
            return op::Times(op::Times(at(m.K_CTP, r, n, i), at(m.MU0, n)), at(m.LAM1, i));
        });
    }
    auto ShortInto(const char* i) const
    {
        return Pairs(fr.SCBSET, [this, i](const char* r, const char* n) { return op::Times(at(m.K_SCB, r, n, i), at(m.MU0, n)); });
    }
    auto ShortFrom(const char* i) const
    {
        return Pairs(fr.SCBSET, [this, i](const char* r, const char* n) { return op::Times(at(m.K_SCB, r, i, n), at(m.MU0, i)); });
    }
    // The quasi-steady segment balance of monomer i under code r.
    auto CpAll(const char* r, const char* i) const
    {
        return op::Sigma(Mon(), [this, r, i](const char* n) { return op::Times(at(m.K_CP, r, i, n), at(m.F, n)); });
    }
    auto CpOthers(const char* r, const char* i) const
    {
        return op::Sigma(MonLess(i), [this, r, i](const char* n) {
            return op::Times(op::Times(at(m.K_CP, r, n, i), at(m.F, i)), at(m.FEG, n));
        });
    }
    // The first moment of monomer i: stopped, branched, ended.
    auto StoppedFirst(const char* i) const
    {
        return op::Sigma(Mon(), [this, i](const char* n) {
            return op::Times(op::Times(at(m.FEG, n), at(m.MU1, i)), at(m.ALPHA, n));
        });
    }
    auto PolymerFirst(const char* i) const
    {
        return Pairs(fr.CTPSET, [this, i](const char* r, const char* n) {
            return op::Times(op::Times(at(m.K_CTP, r, n, i), m.LAM2), op::Times(at(m.SFRAC, i), at(m.MU0, n)));
        });
    }
    template <class K>
    auto EndedFirst(K& k, KT_STRINGSET& codes, const char* i) const
    {
        return op::Sigma(Cross(Over(codes), Mon(), Mon()), [this, kp = &k, i](auto e) {
            auto [r, n, j] = e;
            return op::Times(op::Times(at(m.FEG, n), at(m.MU1, i)), op::Times(at(m.MU0, j), at(*kp, r, n, j)));
        });
    }
    // K_CTP(r, n, j) MU0(n) (LAM2 SFRAC(j)).
    auto PolymerLive() const
    {
        return op::Sigma(Cross(Over(fr.CTPSET), Mon(), Mon()), [this](auto e) {
            auto [r, n, j] = e;
            return op::Times(op::Times(at(m.K_CTP, r, n, j), at(m.MU0, n)), op::Times(m.LAM2, at(m.SFRAC, j)));
        });
    }
    // Propagation weighed by the live-end fractions: all of it, and into monomer i.
    auto PropAll() const
    {
        return op::Sigma(Cross(Over(fr.CPSET), Mon(), Mon()), [this](auto e) {
            auto [r, n, j] = e;
            return op::Times(op::Times(at(m.K_CP, r, n, j), at(m.FEG, n)), at(m.CONC, j));
        });
    }
    auto PropInto(const char* i) const
    {
        return Pairs(fr.CPSET, [this, i](const char* r, const char* n) {
            return op::Times(op::Times(at(m.K_CP, r, n, i), at(m.FEG, n)), at(m.CONC, i));
        });
    }
    // Monomers outer, codes inner: the chain initiation of the second-moment rate.
    auto ChainInitiationByMonomer() const
    {
        return op::Sigma(Cross(Mon(), Over(fr.CISET)), [this](auto e) {
            auto [i, c] = e;
            return op::Times(op::Times(at(m.K_CI, c, i), m.CONR), at(m.CONC, i));
        });
    }
    // Five loops, the last unused: the cross terms of every monomer pair, weighed 0.5.
    auto CrossPropagation() const
    {
        return op::Sigma(Then(CrossLoops(), [this](const auto&) { return Mon(); }), [this](auto e) {
            auto [j, i, n, k, l] = e;
            (void)l;
            return op::Times(0.5, op::Plus(CrossFirst(j, i, n, k), CrossSecond(j, i, n, k)));
        });
    }
    auto StoppingSecond() const
    {
        return op::Sigma(Mon(), [this](const char* n) { return op::Times(op::Times(at(m.FEG, n), at(m.ALPHA, n)), m.MU2); });
    }
    // The termination codes of one pair of chain ends, sent anew for every pair.
    auto TcOf(const char* n, const char* i) const
    {
        return op::Sigma(Over(fr.TCSET), [this, n, i](const char* c) { return at(m.K_TC, c, n, i); });
    }
    auto TdOf(const char* n, const char* i) const
    {
        return op::Sigma(Over(fr.TDSET), [this, n, i](const char* d) { return at(m.K_TD, d, n, i); });
    }
    auto TerminatedSecond() const
    {
        return op::Sigma(Cross(Mon(), Mon()), [this](auto e) {
            auto [n, i] = e;
            return op::Times(op::Times(at(m.FEG, n), m.MU2), op::Times(at(m.MU0, i), op::Plus(TcOf(n, i), TdOf(n, i))));
        });
    }
    auto PolymerSecond() const
    {
        return op::Sigma(Cross(Over(fr.CTPSET), Mon(), Mon()), [this](auto e) {
            auto [c, n, i] = e;
            return op::Times(op::Times(at(m.K_CTP, c, n, i), at(m.SFRAC, n)), op::Times(m.LAM3, at(m.MU0, i)));
        });
    }
    auto PropagatedTwice() const
    {
        return op::Sigma(Cross(Over(fr.CPSET), Mon(), Mon()), [this](auto e) {
            auto [j, n, i] = e;
            return op::Times(2, op::Times(op::Times(at(m.K_CP, j, n, i), at(m.MU1, n)), at(m.CONC, i)));
        });
    }
    // Combination terms of the scalar rates over (c, i, n), K_TC(c, n, i) first.
    template <class F>
    auto Combined(F body) const
    {
        return op::Sigma(Cross(Over(fr.TCSET), Mon(), Mon()), [body](auto e) {
            auto [c, i, n] = e;
            return body(c, i, n);
        });
    }
    auto CombinedZeroth() const
    {
        return Combined([this](const char* c, const char* i, const char* n) {
            return op::Times(0.5, op::Times(op::Times(at(m.K_TC, c, n, i), at(m.MU0, n)), at(m.MU0, i)));
        });
    }
    auto CombinedSecond() const
    {
        return Combined([this](const char* c, const char* i, const char* n) {
            return op::Times(op::Times(at(m.K_TC, c, n, i), at(m.FEG, i)), op::Times(op::Times(at(m.FEG, n), m.SMU1), m.SMU1));
        });
    }
    auto CombinedThird() const
    {
        return Combined([this](const char* c, const char* i, const char* n) {
            return op::Times(3, op::Times(op::Times(at(m.K_TC, c, n, i), at(m.FEG, i)), op::Times(op::Times(at(m.FEG, n), m.SMU1), m.MU2)));
        });
    }
    auto CrossSecondMoment() const
    {
        return op::Sigma(CrossLoops(), [this](auto e) {
            auto [j, i, n, k] = e;
            return op::Plus(CrossFirst(j, i, n, k), CrossSecond(j, i, n, k));
        });
    }
    auto CrossThirdMoment() const
    {
        return op::Sigma(CrossLoops(), [this](auto e) {
            auto [j, i, n, k] = e;
            return op::Times(3, CrossFirst(j, i, n, k));
        });
    }
    auto PropagationThird() const
    {
        return op::Sigma(Cross(Over(fr.CPSET), Mon(), Mon()), [this](auto e) {
            auto [j, i, n] = e;
            return op::Times(op::Times(at(m.K_CP, j, n, i), at(m.CONC, i)),
                             op::Plus(op::Plus(at(m.MU0, n), op::Times(3, op::Times(m.MU2, at(m.FEG, n)))),
                                      op::Times(3, op::Times(at(m.MU1, i), at(m.FEG, n)))));
        });
    }
    auto LongBranches() const
    {
        return op::Sigma(Cross(Over(fr.CTPSET), Mon(), Mon()), [this](auto e) {
            auto [c, n, i] = e;
            return op::Times(op::Times(at(m.K_CTP, c, n, i), at(m.MU0, n)), at(m.LAM1, i));
        });
    }
    auto ShortBranches() const
    {
        return op::Sigma(Cross(Over(fr.SCBSET), Mon(), Mon()), [this](auto e) {
            auto [b, n, i] = e;
            return op::Times(at(m.K_SCB, b, n, i), at(m.MU0, n));
        });
    }
    // K_ID(d, i) CONC(i), and K_IDC(k, i, c) CONC(i) CONC(c): an initiator's consumption.
    auto Decomposition(const char* i) const
    {
        return op::Sigma(Over(fr.IDSET), [this, i](const char* d) { return op::Times(at(m.K_ID, d, i), at(m.CONC, i)); });
    }
    auto Catalysed(const char* i) const
    {
        return op::Sigma(Cross(Over(fr.IDCSET), Over(fr.CATSET)), [this, i](auto e) {
            auto [k, c] = e;
            return op::Times(op::Times(at(m.K_IDC, k, i, c), at(m.CONC, i)), at(m.CONC, c));
        });
    }
    auto SegmentFlow() const
    {
        return op::Sigma(Mon(), [this](const char* i) { return op::Times(at(m.MWS, i), SegAttr(m.RSEG, i, "SFLOW")); });
    }
    auto SumASI() const
    {
        return op::Sigma(Over(fr.MONSISET), [this](const char* n) { return at(fr.A_SI, n); });
    }
    // j in CPSET, i and n monomers, k a monomer other than i.
    auto CrossLoops() const
    {
        return Then(Cross(Over(fr.CPSET), Mon(), Mon()), [this](const auto& e) { return MonLess(std::get<1>(e)); });
    }
};

}  // namespace kt::polymer
