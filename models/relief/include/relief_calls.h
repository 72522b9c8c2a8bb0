#pragma once
// What the relief flow methods share: the base library's heat-capacity calls (temperature,
// pressure and a composition over the model's component list, for a polymer-bearing liquid also
// its moments and segment flows; one output), and the hand-over into their entropy flashes.
#include "hand_polymer.h"
#include "kt_procedures.h"
#include "true_components.h"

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
    // Each statement reads the options itself: a set is known by its own statement's reads.
    auto two = [&](const char* want) {
        return KT_IntSetValue(1, FlashOnTwoPhases(m.VALIDPHASES.v(), m.TRUECOMPS.v(), want) ? 1 : 0);
    };
    a.indexSet(first, m.KT_ENTR_A2_SET1, two("No"), pass);
    a.indexSet(first + 1, m.KT_ENTR_EA2_SET1, two("Yes"), pass);
    a.indexSet(first + 2, m.KT_ENTR_A3_SET1, KT_IntSetValue(1, Is(m.VALIDPHASES.v(), "Vapor-Liquid-Liquid") ? 1 : 0), pass);
}

// The electrolyte flash's phases, chemistry and yes/no option, from ordinal `first`.
template <class M, class A>
void ElectrolyteFlashOptions(Assigner& a, M& m, A& flash, int first)
{
    kt::attach::HandToElectrolyteInlet(a, m, flash, FlashOnTwoPhases(m.VALIDPHASES.v(), m.TRUECOMPS.v(), "Yes"), first);
}
template <class M>
void ElectrolyteFlashOptions(Assigner& a, M& m, int first)
{
    ElectrolyteFlashOptions(a, m, m.ENTR_EA2, first);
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
    if (FlashOnTwoPhases(m.VALIDPHASES.v(), m.TRUECOMPS.v(), "No")) HandPolymer(a, m, kt::at(m.ENTR_A2, 1), first);
    else if (Is(m.VALIDPHASES.v(), "Vapor-Liquid-Liquid")) HandPolymer(a, m, kt::at(m.ENTR_A3, 1), first + 2);
}

// A sub-model's moments and segment flows bound to the model's: three equations.
template <class Pass, class M, class Sub>
void PolymerBindings(Pass& x, M& m, Sub* e, const char* const (&names)[3])
{
    using kt::op::Equals;
    if (!e) return x.fail();
    x.eq(names[0], Equals(e->ZMOMC, m.ZMOMC));
    x.each(kt::Both(e->SEGMENTS, m.SEGMENTS),
           [&](const char* s) { x.eq(names[1], Equals(kt::at(e->SFLOWC, s), kt::at(m.SFLOWC, s))); });
    x.eq(names[2], Equals(e->SMOMC, m.SMOMC));
}

// The entropy flash's moments and segment flows bound to the method's: three equations.
template <class Pass, class M, class A>
void PolymerFlashBindings(Pass& x, M& m, A& array, const char* const (&names)[3])
{
    PolymerBindings(x, m, kt::at(array, 1), names);
}

// ---- the integral methods and their specific-volume fit FIT_SPECVOL ----------------------------

// FIT_SPECVOL's options from ordinal `first`: with true components the option and the chemistry
// (into the structure its reference designates), its phases; the method's polymer default, and
// with a polymer the option and segments into FIT_SPECVOL and into the entropy flash.
template <class M>
void FitOptions(Assigner& a, M& m, int first)
{
    auto& fit = m.FIT_SPECVOL;
    if (Is(m.TRUECOMPS.v(), "Yes")) {
        a.set(first, fit.TRUECOMPS, static_cast<const char*>(m.TRUECOMPS.v()));
        auto* chem = kt::ptr(m.CHEMISTRYNAME);
        if (chem) a.set(first + 1, kt::ptr(fit.CHEMISTRYNAME), static_cast<const char*>(chem->v().v()));
    }
    a.set(first + 2, fit.VALIDPHASES, static_cast<const char*>(m.VALIDPHASES.v()));
    a.set(first + 3, m.POLYMERPROP, "No");
    if (!Is(m.POLYMERPROP.v(), "Yes")) return;
    HandPolymer(a, m, &fit, first + 4);
    PolymerFlashOptions(a, m, first + 6);
}

// The fit's results read back, P1 into `start`: four statements named from ordinal `first`.
template <class Pass, class M, class Start>
void FitResults(Pass& x, M& m, Start& start, int first)
{
    using kt::op::Equals;
    auto& fit = m.FIT_SPECVOL;
    x.stmt([&] { x.eq(EqnName(first), Equals(fit.SIM_ALPHA, m.SIM_ALPHA)); });
    x.stmt([&] { x.eq(EqnName(first + 1), Equals(fit.SIM_BETA, m.SIM_BETA)); });
    x.stmt([&] { x.eq(EqnName(first + 2), Equals(fit.V_A, m.V_A)); });
    x.stmt([&] { x.eq(EqnName(first + 3), Equals(fit.P1, start)); });
}

// The inlet's entropy and composition into the fit, apparent ones with true components: one
// statement of up to five, named from ordinal `first`.
template <class Pass, class M>
void FitInlet(Pass& x, M& m, int first)
{
    using kt::op::Equals;
    auto& fit = m.FIT_SPECVOL;
    x.stmt([&] {
        const auto comps = kt::Both(fit.ComponentList(), m.ComponentList());
        if (Is(x.read(m.TRUECOMPS), "Yes")) {
            x.eq(EqnName(first), Equals(fit.FIN, m.FIN));
            x.eq(EqnName(first + 1), Equals(fit.S_INO, m.S_INO));
            x.each(comps, [&](const char* c) { x.eq(EqnName(first + 2), Equals(kt::at(fit.ZIN, c), kt::at(m.ZIN, c))); });
        } else {
            x.eq(EqnName(first + 3), Equals(fit.S_IN, m.S_IN));
            x.each(comps, [&](const char* c) { x.eq(EqnName(first + 4), Equals(kt::at(fit.Z, c), kt::at(m.Z, c))); });
        }
    });
}

// The inlet flash's liquid phase factors into the fit: one statement named from `first`.
template <class Pass, class M>
void FitPhaseFactors(Pass& x, M& m, int first)
{
    using kt::op::Equals;
    auto& fit = m.FIT_SPECVOL;
    x.stmt([&] {
        const char* phases = x.read(m.VALIDPHASES);
        if (Is(phases, "Vapor-Liquid")) {
            x.eq(EqnName(first), Equals(fit.LFACTOR, m.LFACTOR));
        } else if (Is(phases, "Vapor-Liquid-Liquid")) {
            x.eq(EqnName(first + 1), Equals(fit.L1FACTOR, m.L1FACTOR));
            x.eq(EqnName(first + 2), Equals(fit.L2FACTOR, m.L2FACTOR));
        }
    });
}

// The polymer statement of an integral method: FIT_SPECVOL's three bindings, then the entropy
// flash's (the plain two-phase or the three-phase one), named from ordinals fit, two and three.
template <class Pass, class M>
void FitPolymer(Pass& x, M& m, int fit, int two, int three)
{
    x.stmt([&] {
        if (!Is(x.read(m.POLYMERPROP), "Yes")) return;
        PolymerBindings(x, m, &m.FIT_SPECVOL, {EqnName(fit), EqnName(fit + 1), EqnName(fit + 2)});
        if (FlashOnTwoPhases(x.read(m.VALIDPHASES), x.read(m.TRUECOMPS), "No"))
            PolymerFlashBindings(x, m, m.ENTR_A2, {EqnName(two), EqnName(two + 1), EqnName(two + 2)});
        else if (Is(x.read(m.VALIDPHASES), "Vapor-Liquid-Liquid"))
            PolymerFlashBindings(x, m, m.ENTR_A3, {EqnName(three), EqnName(three + 1), EqnName(three + 2)});
    });
}

}  // namespace kt::relief
