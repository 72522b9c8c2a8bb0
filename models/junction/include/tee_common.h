#pragma once
// What the two tees share: the property sub-model sets, their defaults, the polymer attributes
// handed to the active property sub-model, and the sums over the components.
#include "kt_aggregates.h"
#include "kt_base.h"
#include "kt_generated.h"

namespace kt::tee {

// The eight property sub-model sets, mixed state's then leg's: each 1..1 when the valid phases
// name its type, else empty.
template <class M>
void PhaseIndexSets(Assigner& a, M& m, int first, int pass)
{
    // Each statement reads the phases itself: a set is known by its own statement's reads.
    auto one = [&](const char* phases) { return KT_IntSetValue(1, Is(m.VALIDPHASES.v(), phases) ? 1 : 0); };
    KT_INTEGERSET* sets[] = {&m.KT_PVAP_SET1,    &m.KT_PLIQ_SET1,    &m.KT_PFLASH2_SET1,    &m.KT_PFLASH3_SET1,
                             &m.KT_PVAPLEG_SET1, &m.KT_PLIQLEG_SET1, &m.KT_PFLASH2LEG_SET1, &m.KT_PFLASH3LEG_SET1};
    const char* phases[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid"};
    for (int i = 0; i < 8; ++i) a.indexSet(first + i, *sets[i], one(phases[i % 4]), pass);
}

// NS, PDRIVEN from the simulation, the valid phases: `first` .. first + 2.
template <class M>
void ModelDefaults(Assigner& a, M& m, int first)
{
    a.set(first, m.NS, 3);
    if (auto* g = ptr(m.GLOBALPDRIVEN)) a.set(first + 1, m.PDRIVEN.VALUE(), g->v());
    a.set(first + 2, m.VALIDPHASES.VALUE(), "Vapor-Liquid");
}

// The standard volumes specified, the compositions evenly split, the leg's diameter and velocity
// heads fixed: `first` .. first + 12.
template <class M>
void StateDefaults(Assigner& a, M& m, int first, double kheads, double kheadsReverse)
{
    auto& comps = m.ComponentList();
    a.each(comps, [&](const char* c) { a.spec(first, at(m.VLSTDC, c), 4); });
    a.evenSplit(first + 1, comps, m.X);
    a.evenSplit(first + 2, comps, m.X1);
    a.evenSplit(first + 3, comps, m.X2);
    a.evenSplit(first + 4, comps, m.Y);
    a.evenSplit(first + 5, comps, m.Z);
    a.evenSplit(first + 6, comps, m.Z_IN);
    a.spec(first + 7, m.DIAM, 4);
    a.set(first + 8, m.DIAM.VALUE(), 0.1);
    a.spec(first + 9, m.KHEAD, 4);
    a.set(first + 10, m.KHEAD.VALUE(), kheads);
    a.spec(first + 11, m.KHEADREV, 4);
    a.set(first + 12, m.KHEADREV.VALUE(), kheadsReverse);
}

// The mixed state's property sub-model of the valid phases computes polymer properties over the
// model's segments. Before the runtime sizes the array after a change of phases the element is
// missing and the assignment waits for the next run.
template <class M>
void PolymerProperties(Assigner& a, M& m, int first)
{
    const char* phases = m.VALIDPHASES.v();
    auto give = [&](auto& array, int ordinal) {
        auto* e = at(array, 1);
        if (!e) return;
        a.set(ordinal, e->POLYMERPROP, "yes");
        a.set(ordinal + 1, e->SEGMENTS, m.SEGMENTS.v());
    };
    if (Is(phases, "Vapor-Only")) give(m.PVAP, first);
    else if (Is(phases, "Vapor-Liquid")) give(m.PFLASH2, first + 2);
    else if (Is(phases, "Vapor-Liquid-Liquid")) give(m.PFLASH3, first + 4);
    else if (Is(phases, "Liquid-Only")) give(m.PLIQ, first + 6);
}

// Sums over the model's components: Z(c) VLSTDC(c), and Z(c).
template <class M>
double VolumeSum(M& m)
{
    return agg::Sigma(m.ComponentList().v(),
                      [&](const char* c) { return agg::ValueOf(at(m.Z, c)) * agg::ValueOf(at(m.VLSTDC, c)); });
}
template <class M>
double FractionSum(M& m)
{
    return agg::Sigma(m.ComponentList().v(), [&](const char* c) { return agg::ValueOf(at(m.Z, c)); });
}

}  // namespace kt::tee
