#pragma once
// Assignments the lumped pipes make alike, each pipe from its own ordinals.
#include "hand_polymer.h"
#include "kt_base.h"

namespace kt::pipe {

// The time scaler, options, duty, bounds, cumulative volume and the even compositions: 24 ordinals.
template <class M>
void Defaults(Assigner& a, M& m, int first)
{
    auto& comps = m.ComponentList();
    if (auto* g = ptr(m.GLOBALTIMESCALER)) a.set(first, m.TIMESCALER, static_cast<double>(g->v()));
    a.set(first + 1, m.POLYMERPROP, "No");
    a.set(first + 2, m.PFREFFECT, "No");
    a.set(first + 3, m.Q, 0);
    a.spec(first + 4, m.QR, 4);
    a.set(first + 5, m.QR, 0);
    a.set(first + 6, m.REYNO_ABS.LOWER(), 0.0);
    a.set(first + 7, m.REYNO_IN_ABS.LOWER(), 0.0);
    a.set(first + 8, m.TAU.UPPER(), 1e20);
    a.spec(first + 9, m.VCUM, 2);
    a.set(first + 10, m.VCUM, 0.0);
    a.set(first + 11, m.VEL_ABS.LOWER(), 0.0);
    a.set(first + 12, m.VEL_IN_ABS.LOWER(), 0.0);
    int o = first + 13;
    for (auto* array : {&m.X_IN, &m.X1_IN, &m.X2_IN, &m.Y_IN, &m.X_OUT, &m.X1_OUT, &m.X2_OUT, &m.Y_OUT, &m.ZDELAY, &m.Z_IN, &m.Z_OUT})
        a.evenSplit(o++, comps, *array);
}

// The polymer set, the segments and their parachors from the component list; with the polymer
// option element 1 of the active pair takes the option and the segments: 23 ordinals.
template <class M>
void PolymerAssignments(Assigner& a, M& m, const char* phases, int first)
{
    auto options = m.ComponentList().Options();
    if (auto* o = options("POLYMER")) a.set(first, m.POLYMER, o->v());
    if (auto* o = options("SEGMENTS")) a.set(first + 1, m.SEGMENTS, o->v());
    a.each(m.SEGMENTS, [&](const char* s) { a.set(first + 2, at(m.PS, s), 181.8); });
    if (!Is(m.POLYMERPROP.v(), "Yes")) return;
    auto hand = [&](auto& in, auto& out, int ordinal) {
        HandPolymer(a, m, at(in, 1), ordinal);
        HandPolymer(a, m, at(out, 1), ordinal + 2);
    };
    if (Is(phases, "Liquid-Only")) hand(m.PLIQI, m.PLIQO, first + 3);
    else if (Is(phases, "Liquid-FreeWater")) hand(m.PLIQWI, m.PLIQWO, first + 7);
    else if (Is(phases, "Vapor-Liquid")) hand(m.PFLASH2I, m.PFLASH2O, first + 11);
    else if (Is(phases, "Vapor-Liquid-FreeWater")) hand(m.PFLASH2WI, m.PFLASH2WO, first + 15);
    else if (Is(phases, "Vapor-Liquid-Liquid")) hand(m.PFLASH3I, m.PFLASH3O, first + 19);
}

}  // namespace kt::pipe
