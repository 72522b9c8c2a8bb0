#pragma once
// Arithmetic on sizes and indices a user gives: done in 64 bits and brought back into the int
// range the runtime takes by saturating, never by wrapping. A size or index past that range
// saturates to one the runtime refuses as it would the true one: a set past its ceiling, an
// element past those the model made.
#include "kt_values.h"

#include <climits>

namespace kt {

inline int SaturatedInt(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// lo..hi inclusive, as the runtime's range, for bounds computed in 64 bits.
inline KT_IntSetValue SaturatedRange(long long lo, long long hi)
{
    return KT_IntSetValue(SaturatedInt(lo), SaturatedInt(hi));
}

}  // namespace kt
