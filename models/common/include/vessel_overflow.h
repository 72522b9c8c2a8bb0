#pragma once
// An outlet's availability and overflow rate from a holdup's liquid volume or its pressure: the
// column vessels and the reactor vessels call the same routine.
#include "kt_procedures.h"

namespace kt::vessel {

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

}  // namespace kt::vessel
