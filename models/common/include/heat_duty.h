#pragma once
// The duty a user specifies for a holdup, handed to the routine that keeps it within the
// holdup's temperature bounds: the same call in every class with a "Constant duty" option.
#include "kt_passes.h"
#include "kt_procedures.h"

namespace kt::heat {

// The required duty is the holder's own QR, or one of a node's (the discretised pipes' QR_(i)).
template <class Pass, class Model, class Required, class Temperature, class Duty>
void SpecifiedDuty(Pass& x, const char* name, int callNumber, Model& m, Required& required, Temperature& temperature,
                   Duty& duty)
{
    kt::call<KTProc_PQSPEC>(x, name, callNumber, 0, [&](auto& a) {
        a.ref(required);
        a.ref(temperature);
        a.ref(m.T_MIN);
        a.ref(m.T_MAX);
        a.ref(m.DELTA_T);
        a.ref(duty);
    });
}

template <class Pass, class Model, class Temperature, class Duty>
void SpecifiedDuty(Pass& x, const char* name, int callNumber, Model& m, Temperature& temperature, Duty& duty)
{
    SpecifiedDuty(x, name, callNumber, m, m.QR, temperature, duty);
}

}  // namespace kt::heat
