#pragma once
// The defaults both free-radical mechanisms give alike, each from its own ordinals: the scales of
// the attributes the component list selects, and the rate constants' and moments' values with
// their scales. G is the reaction set's structure; fr(&G::SET) reaches one of its sets.
#include "free_radical.h"

namespace kt::polymer {

// A variable's scale property, or nothing where the element is missing.
template <class V>
KT_RealProp* ScaleOf(V* v)
{
    return v ? &v->SCALE() : nullptr;
}

// One value at n, then one scale at n + 1, to every element of an array over its sets.
template <class A, class... S>
void ValueThenScale(Assigner& a, int n, double value, A& array, S&... sets)
{
    Nest([&](auto... i) { a.set(n, kt::at(array, i...), value); }, sets...);
    Nest([&](auto... i) { a.set(n + 1, ScaleOf(kt::at(array, i...)), value); }, sets...);
}

// The attributes' scales from `first` (nine ordinals): only a key the list selects has an element.
template <class M>
void AttributeScales(Assigner& a, M& m, int first)
{
    const std::pair<const char*, KT_Global<KT_REALPARAMETER> M::*> scales[] = {
        {"ZMOM", &M::ZMOM_SCALE},     {"SFLOW", &M::SFLOW_SCALE},   {"SMOM", &M::SMOM_SCALE},
        {"TMOM", &M::TMOM_SCALE},     {"LCB", &M::LCB_SCALE},       {"SCB", &M::SCB_SCALE},
        {"LSFLOW", &M::LSFLOW_SCALE}, {"LEFLOW", &M::LEFLOW_SCALE}, {"LSMOM", &M::LSMOM_SCALE}};
    int ordinal = first;
    for (const auto& [key, global] : scales) {
        auto* scale = kt::ptr(m.*global);
        if (scale && SetContainsString(key, m.POLYATTSEL.v())) a.set(ordinal, kt::at(m.POLSCALES, key), scale->v());
        ++ordinal;
    }
}

// The rate constants from chain initiation on, the moments, TAU and BETA, from `first` (48
// ordinals). TAU and BETA are the enclosing block's: the values land there.
template <class G, class M, class Fr>
void RateAndMomentDefaults(Assigner& a, M& m, int first, Fr fr)
{
    KT_STRINGSET& mon = fr(&G::MONSET);
    const int n = first;
    ValueThenScale(a, n, 1e6, m.K_CI, fr(&G::CISET), mon);
    ValueThenScale(a, n + 2, 1e6, m.K_CP, fr(&G::CPSET), mon, mon);
    ValueThenScale(a, n + 4, 1000.0, m.K_CTM, fr(&G::CTMSET), mon, mon);
    ValueThenScale(a, n + 6, 1e10, m.K_TC, fr(&G::TCSET), mon, mon);
    ValueThenScale(a, n + 8, 1e10, m.K_TD, fr(&G::TDSET), mon, mon);
    ValueThenScale(a, n + 10, 1000.0, m.K_CTA, fr(&G::CTASET), mon, fr(&G::AGSET));
    ValueThenScale(a, n + 12, 1000.0, m.K_CX, fr(&G::CXSET), mon, fr(&G::INHSET));
    ValueThenScale(a, n + 14, 1000.0, m.K_CTP, fr(&G::CTPSET), mon, mon);
    ValueThenScale(a, n + 16, 1000.0, m.K_CTS, fr(&G::CTSSET), mon, fr(&G::SOLSET));
    ValueThenScale(a, n + 18, 1e6, m.K_BS, fr(&G::BSSET), mon);
    ValueThenScale(a, n + 20, 1e6, m.K_SCB, fr(&G::SCBSET), mon, mon);
    ValueThenScale(a, n + 22, 1e-9, m.MU0, mon);
    ValueThenScale(a, n + 24, 1e-9, m.MU0_, mon);
    ValueThenScale(a, n + 26, 0.001, m.MU1, mon);
    a.set(n + 28, m.SMU1, 0.001);
    a.set(n + 29, m.SMU1.SCALE(), 0.001);
    a.set(n + 30, m.LAM2, 1000.0);
    a.set(n + 31, m.LAM2.SCALE(), 1000.0);
    a.set(n + 32, m.LAM3, 1e6);
    a.set(n + 33, m.LAM3.SCALE(), 1e6);
    a.set(n + 34, m.CONR, 1e-12);
    a.set(n + 35, m.CONR.SCALE(), 1e-12);
    a.set(n + 36, m.RPOLY, 1e6);
    a.set(n + 37, m.RPOLY.SCALE(), 1e6);
    ValueThenScale(a, n + 38, 1e6, m.ALPHA, mon);
    a.set(n + 40, m.A, 1e12);
    a.set(n + 41, m.A.SCALE(), 1e12);
    a.set(n + 42, m.SMU0, 1e-9);
    a.set(n + 43, m.SMU0.SCALE(), 1e-9);
    a.set(n + 44, m.TAU, 0.0001);
    a.set(n + 45, ScaleOf(kt::ptr(m.TAU)), 0.0001);
    a.set(n + 46, m.BETA, 0.0001);
    a.set(n + 47, ScaleOf(kt::ptr(m.BETA)), 0.0001);
}

}  // namespace kt::polymer
