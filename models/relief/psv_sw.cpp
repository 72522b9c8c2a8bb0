/*
 * Works out the mass flux through a relief valve whose inlet may be liquid, two-phase or vapour,
 * by the omega method. Inlet properties give specific volumes, the vapour pressure ratio ETA_S and
 * OMIGA; these give a critical ratio and a flow function for each regime, and ETA_S selects the
 * pair that becomes ETA_CRIT and PSI_SQ, from which FLUX follows. The statements are relations,
 * not assignments in sequence: T0 is used before the statement that defines it, and ETA_CRIT_2P is
 * given only implicitly.
 */
#include "psv_sw.h"

#include "relief_calls.h"

using namespace kt::op;

#define KT_CLASS KT_PSV_SW
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_sw.def"
// ETA divides ETA_S and sits inside a logarithm in FlowFunction_2p, so its bound must stay above
// zero.
#define KT_TYPE_ID "Model PSV_SW\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PSV_SW, KT_PSV_SW)
KT_DEFINE_WRAPPERS(KT_PSV_SW)
KT_DEFINE_ELEMENT_ARRAY(KT_PSV_SW)

void KT_PSV_SW::Assignments(kt::Assigner& a)
{
    a.set(7, GJ_TO_MJ.VALUE(), 1000.0);
    a.set(8, MJ_TO_J.VALUE(), 1000000.0);
    a.set(9, KJ_TO_J.VALUE(), 1000.0);
    a.set(10, POLYMERPROP, "No");
    a.set(11, ETA.LOWER(), 0.0001);
    a.set(12, ETA_CRIT, 1.0);
    a.set(13, ETA_CRIT.LOWER(), 0.0001);
    a.set(14, ETA_CRIT_LIQ, 1.0);
    a.set(15, ETA_CRIT_2P, 1.0);
    a.set(16, ETA_CRIT_VAP, 1.0);
    a.set(17, CP_V, 1);
    a.set(18, CV_V, 1);
    a.evenSplit(19, ComponentList(), X);
    a.evenSplit(20, ComponentList(), X1);
    a.evenSplit(21, ComponentList(), X2);
    a.evenSplit(22, ComponentList(), Y);
}

template <class Pass>
void KT_PSV_SW::EquationSection(Pass& x)
{
    using kt::Is;
    using kt::relief::HeatCapacity;
    // At most one of the three flags is true. The statements below share them, so the phase choice
    // stays the same throughout the section.
    const char* phases = x.read(VALIDPHASES);
    const bool vaporOnly = Is(phases, "Vapor-Only");
    const bool twoPhase = !vaporOnly && Is(phases, "Vapor-Liquid");
    const bool threePhase = !vaporOnly && !twoPhase && Is(phases, "Vapor-Liquid-Liquid");
    // Keeps K / (K - 1) finite when K reaches 1 or drops below it. The vapour equations are stated
    // in every regime, so they must stay computable even when their result is not selected.
    auto vapExponent = [&] { return Max(Plus(-1.0, K), 1e-05); };

    x.stmt([&] { HeatCapacity<KTProc_PCP_MOL_VAP>(x, *this, "VapHeatCapConP", 191458360, 1, T, P, Y, CP_V); });
    x.stmt([&] { HeatCapacity<KTProc_PCV_MOL_VAP>(x, *this, "VapHeatCapConV", 191459024, 1, T, P, Y, CV_V); });
    x.stmt([&] { x.eq("KT_Eqn3", Equals(K, Divide(CP_V, CV_V))); });
    x.stmt([&] {
        // With no liquid at the inlet, CP_L0_MOL still needs an equation, so it takes the vapour
        // value.
        if (vaporOnly) x.eq("InletLiqMolarHeatCap", Equals(CP_L0_MOL, CP_V));
        else kt::relief::LiquidHeatCapacities(x, *this, phases, {191461000, 191462160, 191462864});
    });
    x.stmt([&] { x.eq("InletLiqMassHeatCap", Equals(CP_L0, Divide(CP_L0_MOL, MWL))); });
    // Written as a product equal to 1, so no density is divided by: RHOL = 50 and MWL = 18 give
    // V_L0 = 1/900.
    x.stmt([&] { x.eq("SpecificVolume_liq", Equals(Times(Times(V_L0, RHOL), MWL), 1.0)); });
    x.stmt([&] { x.eq("SpecificVolume_vap", Equals(Times(Times(V_V0, RHOV), MWV), 1.0)); });
    x.stmt([&] {
        // Turns the vapour volume fraction E0 into the mass fraction X0. With E0 = 0.5, V_L0 =
        // 0.001 and V_V0 = 0.099, X0 = 0.0005 / 0.05 = 0.01.
        x.eq("MassGasFraction",
             Equals(X0, Divide(Times(E0, V_L0), Plus(Times(Minus(1, E0), V_V0), Times(E0, V_L0)))));
    });
    // The vapour pressure at the inlet temperature, from the phase factors the valve hands over.
    x.stmt([&] {
        if (vaporOnly)
            x.eq("KT_Eqn13", Equals(P_T0, P));
        else if (twoPhase)
            x.eq("KT_Eqn14", Equals(Times(P_T0, Minus(1, LFACTOR)), Times(P, Minus(1, VFACTOR))));
        else if (threePhase)
            x.eq("KT_Eqn15", Equals(Times(Times(P_T0, Minus(1, L1FACTOR)), Minus(1, L2FACTOR)),
                                    Times(P, Minus(1, VFACTOR))));
    });
    x.stmt([&] { x.eq("DegreeOfSubCooling", Equals(ETA_S, Divide(P_T0, P))); });
    x.stmt([&] {
        // A single expression is held at zero, which makes DH_V0 equal GJ_TO_MJ * (HV/MWV -
        // HL/MWL), the vapour minus the liquid enthalpy per unit mass.
        x.eq("InletHeatEvap", Plus(Divide(DH_V0, GJ_TO_MJ), Minus(Divide(HL, MWL), Divide(HV, MWV))));
    });
    x.stmt([&] { x.eq("SpecificVolume", Equals(V_0, Plus(Times(X0, V_V0), Times(Minus(1, X0), V_L0)))); });
    // The ETA_S below which the inlet counts as liquid: OMIGA = 1 gives 2/3, OMIGA = 4.5 gives
    // 0.9.
    x.stmt([&] { x.eq("PressureFactor_in", Equals(ETA_SMIN, Divide(Times(2, OMIGA), Plus(1, Times(2, OMIGA))))); });
    x.stmt([&] { x.eq("CompressibilityFactor_gas", Equals(OMIGA_GAS, Divide(Times(X0, Minus(V_V0, V_L0)), V_0))); });
    // Left unguarded: a vapour-only inlet makes the quotient 0/0, and a guard would hand a vapour
    // an incompressible omega.
    x.stmt([&] {
        // ETA_S * P is the vapour pressure P_T0. KJ_TO_J and MJ_TO_J bring the heat capacity and
        // the heat of evaporation to the same energy unit before they are combined.
        x.eq("CompressibilityFactor",
             Equals(OMIGA, Plus(OMIGA_GAS, Times(Divide(Times(Times(ETA_S, CP_L0), Times(Times(KJ_TO_J, P), Times(UCF3, T0))),
                                                       V_0),
                                                Sqr(Divide(Minus(V_V0, V_L0), Times(DH_V0, MJ_TO_J)))))));
    });
    // P_CRIT = P * ETA_CRIT then equals P_T0, so liquid flow turns critical at the vapour
    // pressure.
    x.stmt([&] { x.eq("CriticalPresFactor_liq", Equals(ETA_CRIT_LIQ, ETA_S)); });
    x.stmt([&] {
        // The numerator is (OMIGA - 1)^2 * ETA_CRIT_2P^2. The 1e-08 in the divisor and the 1e-10
        // floor in the logarithm keep the equation defined at zero OMIGA and at tiny trial ratios.
        // With OMIGA = 1 and ETA_S = 1 it reduces to ln(ETA_CRIT_2P) = -0.5, a ratio of about
        // 0.607.
        auto a = Times(Minus(Plus(1, Sqr(OMIGA)), Times(2, OMIGA)), Sqr(ETA_CRIT_2P));
        auto b = Times(2, Times(ETA_S, Plus(1e-08, OMIGA)));
        x.eq("CriticalPresFactor_2p",
             Equals(1.0, Plus(Plus(Minus(Divide(a, b), Times(2, Times(Plus(-1.0, OMIGA), ETA_CRIT_2P))),
                                   Times(Times(OMIGA, ETA_S), Ln(Max(Divide(ETA_CRIT_2P, ETA_S), 1e-10)))),
                              Times(1.5, Times(OMIGA, ETA_S)))));
    });
    x.stmt([&] {
        x.eq("CriticalPresFactor_vap", Equals(ETA_CRIT_VAP, Power(Divide(2, Plus(1, K)), Divide(K, vapExponent()))));
    });
    // At equality the flow is critical.
    x.stmt([&] { kt::relief::CriticalPressureRatio(x, *this, "KT_If9"); });
    // The regime by the subcooling ratio: liquid, vapour, or two-phase between.
    x.stmt([&] {
        x.cond(
            "KT_If10", Lt(ETA_S, ETA_SMIN),
            [&] {
                x.eq("KT_Eqn29", Equals(ETA_CRIT, ETA_CRIT_LIQ));
                x.eq("KT_Eqn30", Equals(PSI_SQ, PSI_SQ_LIQ));
            },
            [&] {
                // The vapour pair needs a ratio above 1.001, so ETA_S = 1 stays with the two-phase
                // pair when OMIGA is positive.
                x.cond(
                    "KT_If11", Gt(ETA_S, 1.001),
                    [&] {
                        x.eq("KT_Eqn31", Equals(ETA_CRIT, ETA_CRIT_VAP));
                        x.eq("KT_Eqn32", Equals(PSI_SQ, PSI_SQ_VAP));
                    },
                    [&] {
                        x.eq("KT_Eqn33", Equals(ETA_CRIT, ETA_CRIT_2P));
                        x.eq("KT_Eqn34", Equals(PSI_SQ, PSI_SQ_2P));
                    });
            });
    });
    x.stmt([&] { x.eq("CriticalPressure", Equals(P_CRIT, Times(P, ETA_CRIT))); });
    x.stmt([&] { x.eq("FlowFunction_liq", Plus(PSI_SQ_LIQ, Plus(-1.0, ETA))); });
    x.stmt([&] {
        // At ETA = ETA_S this gives PSI_SQ_2P = 1 - ETA_S, the same as the liquid function there,
        // so the two join without a jump. For OMIGA = 1, ETA_S = 1 and ETA = 0.607 it gives about
        // 0.184.
        x.eq("FlowFunction_2p",
             Equals(Times(2, Times(PSI_SQ_2P, Sqr(Plus(1, Times(OMIGA, Plus(-1.0, Divide(ETA_S, ETA))))))),
                    Plus(Times(2, Minus(1, ETA_S)),
                         Times(2, Minus(Times(Times(OMIGA, ETA_S), Ln(Divide(ETA_S, ETA))),
                                        Times(Plus(-1.0, OMIGA), Minus(ETA_S, ETA)))))));
    });
    x.stmt([&] {
        x.eq("FlowFunction_vap", Equals(PSI_SQ_VAP, Times(Divide(K, vapExponent()),
                                                          Minus(Power(ETA, Divide(2, K)), Power(ETA, Divide(Plus(1, K), K))))));
    });
    x.stmt([&] {
        // PSI_SQ is already a square, hence the power 0.5; a negative PSI_SQ would have no real
        // root.
        x.eq("SpecificMassFlow", Equals(FLUX, Power(Divide(Times(2, Times(Times(PSI_SQ, P), UCF3)), V_0), 0.5)));
    });
    x.stmt([&] { x.eq("AbsTemp", Equals(T0, Plus(T, UCF12))); });
    x.stmt([&] {
        if (Is(x.read(POLYMERPROP), "Yes"))
            kt::relief::PolymerLiquidHeatCapacities(x, *this, phases, {191489216, 191490424, 191491376});
    });
}
