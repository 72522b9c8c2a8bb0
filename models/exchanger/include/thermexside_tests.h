#pragma once
// The option tests of the exchanger side, read one way in the assignments (v()) and the pass's
// way in the equations, so both decide alike which sub-models exist.
#include "kt_base.h"
#include "kt_generated.h"
#include "property_bindings.h"

#include <tuple>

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

    // The sub-models that carry polymer attributes: of the first phase case that holds (k its
    // place among the six), the outlet one and, under the case's inlet test, the inlet one; each
    // only where its own condition made it. f(array, k, inlet).
    template <class F>
    void EachPolymerSubModel(F&& f)
    {
        auto both = [&](const PhaseCase& c, auto& outlet, auto& inlet, bool inletTest, int k) {
            if (Case(c)) f(outlet, k, false);
            if (inletTest && InletCase(c)) f(inlet, k, true);
        };
        if (Phase(kVapour.phases)) both(kVapour, m.PVAP, m.PVAP_IN, InletFlashed(), 0);
        else if (Phase(kLiquid.phases)) both(kLiquid, m.PLIQ, m.PLIQ_IN, InletFlashed(), 1);
        else if (Phase(kFreeWater.phases)) both(kFreeWater, m.PLIQW, m.PLIQW_IN, InletFlashed(), 2);
        else if (Phase(kVapourLiquid.phases)) both(kVapourLiquid, m.PFLASH2, m.PFLASH2_IN, Calculated(), 3);
        else if (Phase(kVapourFreeWater.phases)) both(kVapourFreeWater, m.PFLASH2W, m.PFLASH2W_IN, Calculated(), 4);
        else if (Phase(kThreePhase.phases)) both(kThreePhase, m.PFLASH3, m.PFLASH3_IN, Calculated(), 5);
    }
};

template <class M, class Read, class Missing>
SideTests<M, Read, Missing> TestsOf(M& m, Read read, Missing missing)
{
    return SideTests<M, Read, Missing>{m, read, missing};
}

// The tests on the current values, as the assignments read them; a missing global or enclosing
// option reads as false.
template <class M>
auto CurrentTests(M& m)
{
    return TestsOf(m, [](auto& item) -> decltype(auto) { return item.v(); }, [] {});
}

// The tests as an equation pass reads them; a missing global or enclosing option fails the pass.
template <class Pass, class M>
auto PassTests(Pass& x, M& m)
{
    return TestsOf(m, [&x](auto& item) -> decltype(auto) { return x.read(item); }, [&x] { x.fail(); });
}

// The nine inlet property index sets of a side or a stream, in declaration order from ordinal
// `first`: {1} while the set's case holds and the inlet is flashed.
template <class M, class Tests>
void InletIndexSets(Assigner& a, M& m, Tests& t, int first, int pass)
{
    a.indexSet(first, m.KT_PSOL_IN_SET1, OneIf(t.InletCase(kSolid)), pass);
    a.indexSet(first + 1, m.KT_PVAP_IN_SET1, OneIf(t.InletCase(kVapour)), pass);
    a.indexSet(first + 2, m.KT_PLIQ_IN_SET1, OneIf(t.InletCase(kLiquid)), pass);
    a.indexSet(first + 3, m.KT_PELIQ_IN_SET1, OneIf(t.InletCase(kTrueLiquid)), pass);
    a.indexSet(first + 4, m.KT_PLIQW_IN_SET1, OneIf(t.InletCase(kFreeWater)), pass);
    a.indexSet(first + 5, m.KT_PFLASH2_IN_SET1, OneIf(t.InletCase(kVapourLiquid)), pass);
    a.indexSet(first + 6, m.KT_PEFLASH2_IN_SET1, OneIf(t.InletCase(kTrueVapourLiquid)), pass);
    a.indexSet(first + 7, m.KT_PFLASH2W_IN_SET1, OneIf(t.InletCase(kVapourFreeWater)), pass);
    a.indexSet(first + 8, m.KT_PFLASH3_IN_SET1, OneIf(t.InletCase(kThreePhase)), pass);
}

// The nine inlet property sub-models bound row by row, each while its case holds and the inlet
// is flashed; the rows are the model's own, one table per sub-model in declaration order.
template <class Pass, class M, class Tests, class... Rows>
void BindInletCases(Pass& x, M& m, Tests& t, const Rows&... rows)
{
    static_assert(sizeof...(Rows) == 9, "one row table per inlet sub-model");
    const auto& [sol, vap, liq, eliq, liqw, flash2, eflash2, flash2w, flash3] = std::tie(rows...);
    attach::Bind(x, m, m.PSOL_IN, t.InletCase(kSolid), sol);
    attach::Bind(x, m, m.PVAP_IN, t.InletCase(kVapour), vap);
    attach::Bind(x, m, m.PLIQ_IN, t.InletCase(kLiquid), liq);
    attach::Bind(x, m, m.PELIQ_IN, t.InletCase(kTrueLiquid), eliq);
    attach::Bind(x, m, m.PLIQW_IN, t.InletCase(kFreeWater), liqw);
    attach::Bind(x, m, m.PFLASH2_IN, t.InletCase(kVapourLiquid), flash2);
    attach::Bind(x, m, m.PEFLASH2_IN, t.InletCase(kTrueVapourLiquid), eflash2);
    attach::Bind(x, m, m.PFLASH2W_IN, t.InletCase(kVapourFreeWater), flash2w);
    attach::Bind(x, m, m.PFLASH3_IN, t.InletCase(kThreePhase), flash3);
}

}  // namespace kt::exchanger
