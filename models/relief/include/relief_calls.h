#pragma once
// What the relief flow methods share: the base library's heat-capacity calls (temperature,
// pressure and a composition over the model's component list, for a polymer-bearing liquid also
// its moments and segment flows; one output), and the hand-over into their entropy flashes.
#include "flash_attachment.h"
#include "kt_procedures.h"

namespace kt::relief {

template <class Proc, class Pass, class Model, class Temperature, class Pressure, class Composition, class Out>
void HeatCapacity(Pass& x, Model& m, const char* name, int key, int flag, Temperature& t, Pressure& p,
                  Composition& composition, Out& out)
{
    kt::call<Proc>(x, name, key, flag, [&](auto& a) {
        a.ref(t);
        a.ref(p);
        a.vector(kt::Over(m.ComponentList()), [&](const char* c) { return kt::at(composition, c); });
        a.ref(out);
    });
}

template <class Pass, class Model, class Temperature, class Pressure, class Composition, class Out>
void PolymerLiquidHeatCapacity(Pass& x, Model& m, const char* name, int key, int flag, Temperature& t, Pressure& p,
                               Composition& composition, Out& out)
{
    kt::call<KTProc_PCP_MOL_LIQP>(x, name, key, flag, [&](auto& a) {
        a.ref(t);
        a.ref(p);
        a.vector(kt::Over(m.ComponentList()), [&](const char* c) { return kt::at(composition, c); });
        a.ref(m.ZMOMC);
        a.vector(kt::Over(m.SEGMENTS), [&](const char* s) { return kt::at(m.SFLOWC, s); });
        a.ref(m.SMOMC);
        a.ref(out);
    });
}

// The inlet liquid's molar heat capacity: one call for one liquid; for two liquids one call
// each, unless a polymer's calls give them, and their mix by BETA. keys: one, first, second.
template <class Pass, class M>
void LiquidHeatCapacities(Pass& x, M& m, const char* phases, const int (&keys)[3])
{
    using namespace kt::op;
    const bool noPolymer = Is(x.read(m.POLYMERPROP), "No");
    if (Is(phases, "Vapor-Liquid")) {
        if (noPolymer)
            HeatCapacity<KTProc_PCP_MOL_LIQ>(x, m, "InletLiqMolarHeatCap", keys[0], 1, m.T, m.P, m.X, m.CP_L0_MOL);
    } else if (Is(phases, "Vapor-Liquid-Liquid")) {
        if (noPolymer) {
            HeatCapacity<KTProc_PCP_MOL_LIQ>(x, m, "InletLiqMolarHeatCap1", keys[1], 1, m.T, m.P, m.X1, m.CP_L0_MOL1);
            HeatCapacity<KTProc_PCP_MOL_LIQ>(x, m, "InletLiqMolarHeatCap2", keys[2], 1, m.T, m.P, m.X2, m.CP_L0_MOL2);
        }
        x.eq("InletLiqMolarHeatCap2p",
             Equals(m.CP_L0_MOL, Plus(Times(m.BETA, m.CP_L0_MOL1), Times(Minus(1, m.BETA), m.CP_L0_MOL2))));
    }
}

// The same heat capacities of a polymer-bearing liquid, by the same names.
template <class Pass, class M>
void PolymerLiquidHeatCapacities(Pass& x, M& m, const char* phases, const int (&keys)[3])
{
    if (Is(phases, "Vapor-Liquid")) {
        PolymerLiquidHeatCapacity(x, m, "InletLiqMolarHeatCap", keys[0], 1, m.T, m.P, m.X, m.CP_L0_MOL);
    } else if (Is(phases, "Vapor-Liquid-Liquid")) {
        PolymerLiquidHeatCapacity(x, m, "InletLiqMolarHeatCap1", keys[1], 1, m.T, m.P, m.X1, m.CP_L0_MOL1);
        PolymerLiquidHeatCapacity(x, m, "InletLiqMolarHeatCap2", keys[2], 1, m.T, m.P, m.X2, m.CP_L0_MOL2);
    }
}

// The flux by the critical ratio against the exit ratio: below it G2 and flag 0, at it and
// above GC and flag 1. names: the two equations of each arm.
template <class Pass, class M, class Exit>
void LimitFlowBelowCritical(Pass& x, M& m, Exit& exitRatio, const char* const (&names)[4])
{
    using namespace kt::op;
    x.cond(
        "LimitFlowBelowCritical", Lt(m.ETA_CRIT, exitRatio),
        [&] {
            x.eq(names[0], Equals(m.FLUX, m.G2));
            x.eq(names[1], Equals(m.CRITICAL_FLOW, 0));
        },
        [&] {
            x.eq(names[2], Equals(m.FLUX, m.GC));
            x.eq(names[3], Equals(m.CRITICAL_FLOW, 1.0));
        });
}

// The nozzle's pressure ratio: held at the critical one when the exit ratio is at or below it.
template <class Pass, class M>
void CriticalPressureRatio(Pass& x, M& m, const char* condition)
{
    using namespace kt::op;
    x.cond(
        condition, Le(m.ETA_A, m.ETA_CRIT),
        [&] {
            x.eq("Pressurefactor", Equals(m.ETA, m.ETA_CRIT));
            x.eq("CriticalFlag", Equals(m.CRITICAL_FLOW, 1.0));
        },
        [&] {
            x.eq("Pressurefactor", Equals(m.ETA, m.ETA_A));
            x.eq("CriticalFlag", Equals(m.CRITICAL_FLOW, 0));
        });
}

// The throat or reference flash of the two-phase methods that work on an entropy flash: which
// flash exists, by the phases and the true-component option.
inline bool FlashOnTwoPhases(const char* phases, const char* trueComps, const char* want)
{
    return Is(phases, "Vapor-Liquid") && Is(trueComps, want);
}
inline bool Stage1(const char* initialize) { return Is(initialize, "Stage1"); }

template <class M>
void FlashIndexSets(Assigner& a, M& m, int first, int pass)
{
    const char* v = m.VALIDPHASES.v();
    const char* tc = m.TRUECOMPS.v();
    a.indexSet(first, m.KT_ENTR_A2_SET1, KT_IntSetValue(1, FlashOnTwoPhases(v, tc, "No") ? 1 : 0), pass);
    a.indexSet(first + 1, m.KT_ENTR_EA2_SET1, KT_IntSetValue(1, FlashOnTwoPhases(v, tc, "Yes") ? 1 : 0), pass);
    a.indexSet(first + 2, m.KT_ENTR_A3_SET1, KT_IntSetValue(1, Is(v, "Vapor-Liquid-Liquid") ? 1 : 0), pass);
}

// The electrolyte flash's phases, chemistry and yes/no option, from ordinal `first`.
template <class M>
void ElectrolyteFlashOptions(Assigner& a, M& m, int first)
{
    const bool electrolyte = FlashOnTwoPhases(m.VALIDPHASES.v(), m.TRUECOMPS.v(), "Yes");
    kt::attach::HandToElectrolyteFlash(a, m, m.ENTR_EA2, electrolyte, first);
    a.each(KT_IntSetValue(1, electrolyte ? 1 : 0), [&](int i) {
        if (auto* e = kt::at(m.ENTR_EA2, i)) a.set(first + 2, e->INLETOPT, "Yes");
    });
}

// Code 4 holds both fluxes while "Stage1" leaves their equations out; code 1 frees them.
template <class M>
void FluxSpecs(Assigner& a, M& m, int first)
{
    if (Stage1(m.INITIALIZE.v())) {
        a.spec(first, m.G2, 4);
        a.spec(first + 1, m.GC, 4);
    } else {
        a.spec(first + 2, m.G2, 1);
        a.spec(first + 3, m.GC, 1);
    }
}

// The polymer option and segments into the entropy flash, from ordinal `first`. The electrolyte
// flash takes no polymer attributes, so with true components nothing is handed over.
template <class M>
void PolymerFlashOptions(Assigner& a, M& m, int first)
{
    if (!Is(m.POLYMERPROP.v(), "Yes")) return;
    auto hand = [&](auto* e, int ordinal) {
        if (!e) return;
        a.set(ordinal, e->POLYMERPROP, "yes");
        a.set(ordinal + 1, e->SEGMENTS, m.SEGMENTS.v());
    };
    if (FlashOnTwoPhases(m.VALIDPHASES.v(), m.TRUECOMPS.v(), "No")) hand(kt::at(m.ENTR_A2, 1), first);
    else if (Is(m.VALIDPHASES.v(), "Vapor-Liquid-Liquid")) hand(kt::at(m.ENTR_A3, 1), first + 2);
}

// The entropy flash's moments and segment flows bound to the method's: three equations.
template <class Pass, class M, class A>
void PolymerFlashBindings(Pass& x, M& m, A& array, const char* const (&names)[3])
{
    using kt::op::Equals;
    auto* e = kt::at(array, 1);
    if (!e) return x.fail();
    x.eq(names[0], Equals(e->ZMOMC, m.ZMOMC));
    x.each(kt::Both(e->SEGMENTS, m.SEGMENTS),
           [&](const char* s) { x.eq(names[1], Equals(kt::at(e->SFLOWC, s), kt::at(m.SFLOWC, s))); });
    x.eq(names[2], Equals(e->SMOMC, m.SMOMC));
}

}  // namespace kt::relief
