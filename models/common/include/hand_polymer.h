#pragma once
// A holder hands its polymer option and segment set to a property sub-model that carries
// polymer attributes: the relief methods and the pipes alike.
#include "kt_passes.h"

namespace kt {

// The polymer option ("yes") and the segments into a sub-model, at ordinal and ordinal + 1.
template <class M, class Sub>
void HandPolymer(Assigner& a, M& m, Sub* e, int ordinal)
{
    if (!e) return;
    a.set(ordinal, e->POLYMERPROP, "yes");
    a.set(ordinal + 1, e->SEGMENTS, m.SEGMENTS.v());
}

}  // namespace kt
