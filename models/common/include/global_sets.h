#pragma once
// Sets a holder takes from a global that may not be linked: the reactor vessels, the dynamic
// exchanger and the discretised pipes size arrays over them; the polymer holders narrow their
// attribute selections by them.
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

// A set of the model intersected with a global set; an unlinked global leaves the copy whole.
template <class S, class G>
XRValue Intersected(const S& mine, G& global)
{
    KT_StrSetValue value(mine.v());
    if (auto* g = ptr(global)) value *= g->v();
    return value;
}

}  // namespace kt
