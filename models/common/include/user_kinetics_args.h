#pragma once
// What the user-kinetics routines take alike, after the local state: the reaction data (the
// stoichiometry, the data blocks and their work-space sizes) and the phase fractions. Shared
// by the holdup and the plug-flow user-kinetics sub-models, whose members carry the same names.
#include "kt_passes.h"

#include <algorithm>

namespace kt {

// 1..N for a size parameter, read the pass's way; empty below 1. A size the array cannot
// hold (a user's typing error, or a size changed after the assignments) stops one past the
// array's last element: that element is missing and fails the pass, without counting up to N.
struct SizeRange {
    const KT_INTEGERPARAMETER* n;
    int held;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        int last = std::min(p.read(*n), held + 1);
        for (int i = 1; i <= last && !p.failed; ++i) f(IntElem{i, nullptr});
    }
};

// The phase options that hand a vapour and two liquid compositions to the routine.
inline const XRValue& VaporLiquidLiquidPhases()
{
    static const kt::ConstantSet<KT_StrSetValue> set("Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"");
    return set;
}

// An array argument over the model's components, in the list's order.
template <class A, class C, class Array>
void OverComponents(A& a, C& comps, Array& array)
{
    a.vector(Over(comps), [&](const char* c) { return at(array, c); });
}

// COEF (reactions outer, components inner) through LF, in the routines' order.
template <class A, class M>
void UserReactionData(A& a, M& m)
{
    auto sized = [&](KT_INTEGERPARAMETER& n, auto& array) {
        a.vector(SizeRange{&n, array.ElementCount()}, [&](IntElem i) { return at(array, i.value); });
    };
    a.matrix(Over(m.ComponentList()), Over(m.REACTIONS),
             [&](const char* c, IntElem r) { return at(m.COEF, c, r.value); });
    sized(m.NBINT, m.DBLKINT);
    sized(m.NBREL, m.DBLKREAL);
    a.ref(m.INTWORK);
    a.ref(m.RELWORK);
    a.ref(m.USERV);
    sized(m.NINT, m.DRINT);
    sized(m.NREL, m.DRREAL);
    a.ref(m.INTWRK);
    a.ref(m.RELWRK);
    a.ref(m.NRTY);
    a.ref(m.BETA);
    a.ref(m.VF);
    a.ref(m.LF);
}

// The plug-flow routines' local state: cooling code, geometry, temperature, pressure, composition.
template <class A, class M, class Length>
void PlugFlowState(A& a, M& m, Length& length)
{
    a.ref(m.NCTYPE);
    a.ref(m.NTUBE);
    a.ref(length);
    a.ref(m.EL);
    a.ref(m.XCURR);
    a.ref(m.DIAM);
    a.ref(m.T);
    a.ref(m.P);
    OverComponents(a, m.ComponentList(), m.Z);
}

// The routines' tail: the phase volumes, the unit code and the component rates they return.
template <class A, class M, class Rates>
void VolumesAndRates(A& a, M& m, Rates& rates)
{
    a.ref(m.VV);
    a.ref(m.VL);
    a.ref(m.UOM);
    OverComponents(a, m.ComponentList(), rates);
}

// The data blocks' internal index sets, 1..size each (ordinals first to first + 3).
template <class M>
void UserDataIndexSets(Assigner& a, M& m, int first, int pass)
{
    a.indexSet(first, m.KT_DBLKREAL_SET1, KT_IntSetValue(1, m.NBREL.v()), pass);
    a.indexSet(first + 1, m.KT_DBLKINT_SET1, KT_IntSetValue(1, m.NBINT.v()), pass);
    a.indexSet(first + 2, m.KT_DRINT_SET1, KT_IntSetValue(1, m.NINT.v()), pass);
    a.indexSet(first + 3, m.KT_DRREAL_SET1, KT_IntSetValue(1, m.NREL.v()), pass);
}

// The data blocks' SPEC codes over 1..size (ordinals first to first + 3), then the
// stoichiometry fixed at zero (first + 4 and first + 5).
template <class M>
void UserDataAssignments(Assigner& a, M& m, int first, int blockCode)
{
    a.each(KT_IntSetValue(1, m.NBREL.v()), [&](int i) { a.spec(first, at(m.DBLKREAL, i), blockCode); });
    a.each(KT_IntSetValue(1, m.NBINT.v()), [&](int i) { a.spec(first + 1, at(m.DBLKINT, i), blockCode); });
    a.each(KT_IntSetValue(1, m.NINT.v()), [&](int i) { a.spec(first + 2, at(m.DRINT, i), 4); });
    a.each(KT_IntSetValue(1, m.NREL.v()), [&](int i) { a.spec(first + 3, at(m.DRREAL, i), 4); });
    a.each(m.ComponentList(), [&](const char* c) {
        a.each(m.REACTIONS, [&](int r) { a.spec(first + 4, at(m.COEF, c, r), 4); });
    });
    a.each(m.ComponentList(), [&](const char* c) {
        a.each(m.REACTIONS, [&](int r) { a.set(first + 5, at(m.COEF, c, r), 0.0); });
    });
}

}  // namespace kt
