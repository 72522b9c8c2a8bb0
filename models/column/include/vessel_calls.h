#pragma once
// Procedure calls the column vessels share: a liquid volume from its level and the vessel's
// geometry, and one outlet's availability and overflow from the volumes of two liquids.
#include "kt_procedures.h"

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

// One liquid: an outlet's availability and overflow rate from the liquid volume against the
// total, the heel and the volume limits.
template <class Pass, class Model, class Total, class Avail, class Overflow>
void LiquidOverflow(Pass& x, const char* name, int callNumber, Model& m, Total& total, Avail&& availability,
                    Overflow&& overflow)
{
    kt::call<KTProc_PCHAIRX>(x, name, callNumber, 0, [&](auto& a) {
        a.value(1.0);
        a.ref(m.VL);
        a.ref(m.F_MAX);
        a.ref(m.V_HEEL);
        a.ref(total);
        a.ref(m.DEL_VL);
        a.ref(m.DEL_VU);
        a.value(1);
        a.ref(availability);
        a.ref(overflow);
    });
}

// A vapour outlet's availability and overflow rate from the pressure within its limits.
template <class Pass, class Model, class Avail, class Overflow>
void PressureOverflow(Pass& x, const char* name, int callNumber, Model& m, Avail&& availability, Overflow&& overflow)
{
    kt::call<KTProc_PCHAIRX>(x, name, callNumber, 0, [&](auto& a) {
        a.value(1.0);
        a.ref(m.P);
        a.ref(m.F_MAX);
        a.ref(m.P_MIN);
        a.ref(m.P_MAX);
        a.ref(m.DEL_PL);
        a.ref(m.DEL_PU);
        a.value(0);
        a.ref(availability);
        a.ref(overflow);
    });
}

// The served liquid's volume first and its own lower limit; the outputs are the outlet's
// availability and its overflow rate.
template <class Pass, class Served, class Other, class FlowMax, class Total, class Lower, class Upper, class Avail,
          class Overflow>
void TwoLiquidOverflow(Pass& x, const char* name, int callNumber, Served& served, Other& other, FlowMax& flowMax,
                       Total& total, Lower& lower, Upper& upper, Avail&& availability, Overflow&& overflow)
{
    kt::call<KTProc_PL12CHAIRX>(x, name, callNumber, 0, [&](auto& a) {
        a.value(1.0);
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

}  // namespace kt::vessel
