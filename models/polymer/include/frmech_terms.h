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
        return op::Sigma(Cross(Over(codes), Mon()), [this, &k, y](auto e) {
            auto [x, n] = e;
            return op::Times(op::Times(at(k, x, n, y), at(m.CONC, y)), at(m.MU0, n));
        });
    }
    // The same over every species of its set.
    template <class K>
    auto AllTransfer(K& k, KT_STRINGSET& codes, KT_STRINGSET& species) const
    {
        return op::Sigma(Cross(Over(codes), Mon(), Over(species)), [this, &k](auto e) {
            auto [x, n, y] = e;
            return op::Times(op::Times(at(k, x, n, y), at(m.CONC, y)), at(m.MU0, n));
        });
    }
    // Into monomer i: K(x, n, i) CONC(i) MU0(n) (propagation, transfer to monomer).
    template <class K>
    auto Into(K& k, KT_STRINGSET& codes, const char* i) const
    {
        return op::Sigma(Cross(Over(codes), Mon()), [this, &k, i](auto e) {
            auto [x, n] = e;
            return op::Times(op::Times(at(k, x, n, i), at(m.CONC, i)), at(m.MU0, n));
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
        return op::Sigma(Cross(Over(codes), Mon(), Mon()), [this, &k](auto e) {
            auto [x, n, j] = e;
            return op::Times(op::Times(at(k, x, n, j), at(m.FEG, j)), at(m.FEG, n));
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
        return op::Sigma(Cross(Over(codes), Mon(), Mon()), [this, &k](auto e) {
            auto [x, n, j] = e;
            return op::Times(op::Times(at(k, x, n, j), at(m.MU0, n)), at(m.CONC, j));
        });
    }
    // K(x, n, j) CONC(j) MU0(n): the propagation divisor of the distribution, and its kin.
    template <class K>
    auto LiveInto(K& k, KT_STRINGSET& codes) const
    {
        return op::Sigma(Cross(Over(codes), Mon(), Mon()), [this, &k](auto e) {
            auto [x, n, j] = e;
            return op::Times(op::Times(at(k, x, n, j), at(m.CONC, j)), at(m.MU0, n));
        });
    }
    // K(x, j, n) MU0(n) MU0(j), loops x, n, j: live-live termination of the distribution.
    template <class K>
    auto LiveLive(K& k, KT_STRINGSET& codes) const
    {
        return op::Sigma(Cross(Over(codes), Mon(), Mon()), [this, &k](auto e) {
            auto [x, n, j] = e;
            return op::Times(op::Times(at(k, x, j, n), at(m.MU0, n)), at(m.MU0, j));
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
    // j in CPSET, i and n monomers, k a monomer other than i.
    auto CrossLoops() const
    {
        return Then(Cross(Over(fr.CPSET), Mon(), Mon()), [this](const auto& e) { return MonLess(std::get<1>(e)); });
    }
};

}  // namespace kt::polymer
