#pragma once
// The option tests of the exchanger side, read one way in the assignments (v()) and the pass's
// way in the equations, so both decide alike which sub-models exist.
#include "kt_base.h"
#include "kt_generated.h"

namespace kt::exchanger {

// A phase case of the side's property sub-models; truecomps is null where it is not tested.
struct PhaseCase {
    const char* phases;
    const char* truecomps;
};
inline constexpr PhaseCase kSolid{"Solid-Only", nullptr};
inline constexpr PhaseCase kVapour{"Vapor-Only", nullptr};
inline constexpr PhaseCase kLiquid{"Liquid-Only", "No"};
inline constexpr PhaseCase kTrueLiquid{"Liquid-Only", "Yes"};
inline constexpr PhaseCase kFreeWater{"Liquid-FreeWater", nullptr};
inline constexpr PhaseCase kVapourLiquid{"Vapor-Liquid", "No"};
inline constexpr PhaseCase kTrueVapourLiquid{"Vapor-Liquid", "Yes"};
inline constexpr PhaseCase kVapourFreeWater{"Vapor-Liquid-FreeWater", nullptr};
inline constexpr PhaseCase kThreePhase{"Vapor-Liquid-Liquid", nullptr};

// read(item) gives an item's value; missing() is told when a global or the enclosing block's
// option cannot be found (the test then fails). Every test stops as soon as its outcome is known.
template <class M, class Read, class Missing>
struct SideTests {
    M& m;
    Read read;
    Missing missing;

    bool Phase(const char* value) { return Is(read(m.VALIDPHASES), value); }
    bool Case(const PhaseCase& c) { return Phase(c.phases) && (!c.truecomps || Is(read(m.TRUECOMPS), c.truecomps)); }
    bool Calculated() { return Is(read(m.PRESOPT), "Calculated"); }
    bool ReverseFlow()
    {
        auto* rflow = kt::ptr(m.GLOBALRFLOW);
        if (!rflow) return missing(), false;
        return read(*rflow) && read(m.PDRIVEN);
    }
    bool FeedFlashIs(const char* value)
    {
        auto* feed = kt::ptr(m.FEEDFLASH);
        if (!feed) return missing(), false;
        return Is(read(*feed), value);
    }
    bool FeedFlash() { return FeedFlashIs("Yes"); }
    bool OldVersion() { return StringToInteger(read(m.BLOCKVERSION)) < 20; }
    // The inlet is flashed: its sub-models exist.
    bool Inlet() { return Calculated() && (ReverseFlow() || FeedFlash() || OldVersion()); }
    // The narrower test of the inlet's mixture relations and polymer ties, without the version.
    bool InletFlashed() { return Calculated() && (ReverseFlow() || FeedFlash()); }
    bool InletCase(const PhaseCase& c) { return Case(c) && Inlet(); }
};

template <class M, class Read, class Missing>
SideTests<M, Read, Missing> TestsOf(M& m, Read read, Missing missing)
{
    return SideTests<M, Read, Missing>{m, read, missing};
}

}  // namespace kt::exchanger
