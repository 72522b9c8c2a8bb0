#pragma once
// Procedure calls the column vessels share: a liquid volume from its level and the vessel's
// geometry, and one outlet's availability and overflow from the volumes of two liquids.
#include "kt_procedures.h"
#include "vessel_overflow.h"

#include <type_traits>
#include <utility>

namespace kt::vessel {

template <class Pass, class Level, class Height, class Diameter, class Orientation, class Head, class Volume>
void LevelVolume(Pass& x, const char* name, int callNumber, Level& level, Height& height, Diameter& diameter,
                 Orientation& orientation, Head& head, Volume& volume)
{
    kt::call<KTProc_PLEVVES>(x, name, callNumber, 0, [&](auto& a) {
        a.ref(level);
        a.ref(height);
        a.ref(diameter);
        a.ref(orientation);
        a.ref(head);
        a.ref(volume);
    });
}

// The served liquid's volume first and its own lower limit; the outputs are the outlet's
// availability (or the flow that a requested rate, the first input, allows) and its overflow rate.
template <class Pass, class Request, class Served, class Other, class FlowMax, class Total, class Lower, class Upper,
          class Avail, class Overflow>
void TwoLiquidOverflowFrom(Pass& x, const char* name, int callNumber, Request&& request, Served& served, Other& other,
                           FlowMax& flowMax, Total& total, Lower& lower, Upper& upper, Avail&& availability,
                           Overflow&& overflow)
{
    kt::call<KTProc_PL12CHAIRX>(x, name, callNumber, 0, [&](auto& a) {
        if constexpr (std::is_arithmetic_v<std::decay_t<Request>>) a.value(request);
        else a.ref(request);
        a.ref(served);
        a.ref(other);
        a.ref(flowMax);
        a.ref(total);
        a.ref(lower);
        a.ref(upper);
        a.ref(availability);
        a.ref(overflow);
    });
}

// An outlet that takes what it can: the requested fraction is 1.
template <class Pass, class Served, class Other, class FlowMax, class Total, class Lower, class Upper, class Avail,
          class Overflow>
void TwoLiquidOverflow(Pass& x, const char* name, int callNumber, Served& served, Other& other, FlowMax& flowMax,
                       Total& total, Lower& lower, Upper& upper, Avail&& availability, Overflow&& overflow)
{
    TwoLiquidOverflowFrom(x, name, callNumber, 1.0, served, other, flowMax, total, lower, upper,
                          std::forward<Avail>(availability), std::forward<Overflow>(overflow));
}

}  // namespace kt::vessel
