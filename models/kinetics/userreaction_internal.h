#pragma once
// What the user-kinetics sub-model's assignments and equations share.
#include "userreaction.h"

namespace kt::userreaction {

inline bool Is(const char* value, const char* text) { return XRValue::CompareCI(value, text) == 0; }

// The elements of an integer set value, in its order.
template <class F>
void Each(const XRValue& set, F&& f)
{
    KT_IntegerSetIter it(set);
    while (it.Next()) f(it.v());
}

// COEF(c, r), or null when the element does not exist (the lookup journals it).
inline KT_NOTYPE* Coef(KT_USERREACTION& m, const char* c, int r)
{
    return static_cast<KT_NOTYPE*>((*m.COEF).Find(c, r));
}

}  // namespace kt::userreaction
