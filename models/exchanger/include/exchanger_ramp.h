#pragma once
// The outlet availabilities of an exchanger's side and of its dynamic volume: ramped on the
// liquid fractions when a free-water phase is decanted, else passed through. The two classes
// state it under their own statement names and call keys.
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_procedures.h"

namespace kt::exchanger {

// Names and call keys of the statement's five rows, in the order they may be stated.
struct RampNames {
    const char* liquidRamp;   // OUT_P_AV ramped on LF1 ("Liquid-FreeWater")
    int liquidRampKey;
    const char* vapourLiquid;  // VL1F = LF1 + VF ("Vapor-Liquid-FreeWater")
    const char* mixedRamp;     // OUT_P_AV ramped on VL1F
    int mixedRampKey;
    const char* waterRamp;     // OUT_WD_AV ramped on LF2, in every decant case
    int waterRampKey;
    const char* passThrough;   // OUT_P_AV = IN_F_AV without decanting
};

// One top-level statement. The phase tests ignore case; any other phase case ramps the water
// draw alone.
template <class Pass, class M>
void AvailabilityRamps(Pass& x, M& m, const RampNames& n)
{
    using namespace kt::op;
    x.stmt([&] {
        auto ramp = [&](const char* name, int key, auto& fraction, auto& out) {
            kt::call<KTProc_PMINRAMP>(x, name, key, 0, [&](auto& a) {
                a.ref(m.IN_F_AV);
                a.ref(fraction);
                a.ref(m.FRAC_MIN);
                a.ref(out);
            });
        };
        if (!x.read(m.DECANT)) return x.eq(n.passThrough, Equals(m.OUT_P_AV, m.IN_F_AV));
        const char* phases = x.read(m.VALIDPHASES);
        if (Is(phases, "Liquid-FreeWater")) {
            ramp(n.liquidRamp, n.liquidRampKey, m.LF1, m.OUT_P_AV);
        } else if (Is(phases, "Vapor-Liquid-FreeWater")) {
            x.eq(n.vapourLiquid, Equals(m.VL1F, Plus(m.LF1, m.VF)));
            ramp(n.mixedRamp, n.mixedRampKey, m.VL1F, m.OUT_P_AV);
        }
        ramp(n.waterRamp, n.waterRampKey, m.LF2, m.OUT_WD_AV);
    });
}

}  // namespace kt::exchanger
