#pragma once
// The polymer attributes an exchanger model hands on: a property sub-model, or a zone of a
// multistream stream, takes the holder's zeroth moment, segment flows and first moment.
#include "kt_base.h"
#include "kt_generated.h"

namespace kt::exchanger {

// Three statements named from `first`: the zeroth moment, the segment flows over the segments
// both hold (the other's set first) and the first moment, each the other's member first.
template <class Pass, class M, class Other>
void PolymerTies(Pass& x, M& m, Other& other, int first)
{
    using namespace kt::op;
    x.eq(EqnName(first), Equals(other.ZMOMC, m.ZMOMC));
    x.each(Both(other.SEGMENTS, m.SEGMENTS),
           [&](const char* s) { x.eq(EqnName(first + 1), Equals(at(other.SFLOWC, s), at(m.SFLOWC, s))); });
    x.eq(EqnName(first + 2), Equals(other.SMOMC, m.SMOMC));
}

// The same for element 1 of a conditional sub-model array; a missing element fails the pass.
template <class Pass, class M, class A>
void SubModelPolymerTies(Pass& x, M& m, A& array, int first)
{
    auto* e = at(array, 1);
    if (!e) return x.fail();
    PolymerTies(x, m, *e, first);
}

}  // namespace kt::exchanger
