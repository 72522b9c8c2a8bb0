#pragma once
// What the user-kinetics sub-model's assignments and equations share.
#include "kt_aggregates.h"
#include "userreaction.h"

namespace kt::userreaction {

// The elements of an integer set value, in its order.
using agg::EachInteger;

// COEF(c, r), or null when the element does not exist (the lookup journals it).
inline KT_NOTYPE* Coef(KT_USERREACTION& m, const char* c, int r)
{
    return at(m.COEF, c, r);
}

}  // namespace kt::userreaction
