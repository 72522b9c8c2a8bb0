#pragma once
#include "kt_base.h"

namespace kt {

// The set a global holds, or an empty set while the global cannot be found, so an array sized
// over it then simply has no element.
template <class G>
KT_Set& SetOrNone(G& global)
{
    if (auto* s = ptr(global)) return *s;
    static KT_STRINGSET none(false);
    return none;
}

}  // namespace kt
