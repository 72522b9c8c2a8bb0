/*
 * Computes the critical and actual mass flux of a liquid that enters below its boiling point and
 * may flash in the nozzle, by the omega method. Inlet properties give OMEGA, which measures how
 * strongly the mixture expands on flashing, and the phase factors give the saturation pressure.
 * Comparing ETA_SAT with TEST_CONDITION chooses how GC and ETA_CRIT are found. G2 follows from the
 * pressure ratio ETA, which is finally limited by the critical ratio.
 */
#include "psv_subcooled.h"

#include "relief_calls.h"

using namespace kt::op;

#define KT_CLASS KT_PSV_SUBCOOLED
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_subcooled.def"
#define KT_TYPE_ID "Model PSV_SUBCOOLED\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PSV_SUBCOOLED, KT_PSV_SUBCOOLED)
KT_DEFINE_WRAPPERS(KT_PSV_SUBCOOLED)
KT_DEFINE_ELEMENT_ARRAY(KT_PSV_SUBCOOLED)

void KT_PSV_SUBCOOLED::Assignments(kt::Assigner& a)
{
    a.set(4, POLYMERPROP, "No");
    // GC is solved from its square, so the zero bound rules out the negative root.
    a.set(5, GC.LOWER(), 0);
    a.set(6, G2.LOWER(), 0);
    a.evenSplit(7, ComponentList(), X);
    a.evenSplit(8, ComponentList(), X1);
    a.evenSplit(9, ComponentList(), X2);
}

template <class Pass>
void KT_PSV_SUBCOOLED::EquationSection(Pass& x)
{
    using kt::Is;
    const char* phases = x.read(VALIDPHASES);
    const bool twoPhase = Is(phases, "Vapor-Liquid");
    const bool threePhase = !twoPhase && Is(phases, "Vapor-Liquid-Liquid");
    const bool polymer = Is(x.read(POLYMERPROP), "Yes");
    auto rhoMass = [&] { return Times(RHOL, MWL); };

    x.stmt([&] { kt::relief::LiquidHeatCapacities(x, *this, phases, {191801010, 191801020, 191801030}); });
    x.stmt([&] { x.eq("InletLiqMassHeatCap", Equals(CP_L0, Divide(CP_L0_MOL, MWL))); });
    x.stmt([&] { x.eq("SpecificVolume_liq", Equals(Times(Times(V_L0, RHOL), MWL), 1.0)); });
    x.stmt([&] { x.eq("SpecificVolume_vap", Equals(Times(Times(V_V0, RHOV), MWV), 1.0)); });
    // omega = cp T P (v_vl / h_vl)^2 / v_l, with the kJ and N/m2 conversions.
    x.stmt([&] {
        // Each enthalpy is divided by its own phase's molar mass before the difference is taken,
        // because the latent heat has to be per unit mass like the volumes.
        x.eq("OmegaEqn",
             Equals(Times(OMEGA, V_L0),
                    Times(0.001, Times(Times(CP_L0, Plus(T, UCF12)),
                                       Times(Times(P_SAT, BAR_TO_N_M2),
                                             Sqr(Divide(Minus(V_V0, V_L0),
                                                        Times(GJ_TO_KJ, Minus(Divide(HV, MWV), Divide(HL, MWL))))))))));
    });
    x.stmt([&] {
        if (twoPhase)
            x.eq("KT_Eqn9", Equals(Times(P_SAT, Minus(1, LFACTOR)), Times(P, Minus(1, VFACTOR))));
        else if (threePhase)
            x.eq("KT_Eqn10", Equals(Times(Times(P_SAT, Minus(1, L1FACTOR)), Minus(1, L2FACTOR)),
                                    Times(P, Minus(1, VFACTOR))));
    });
    x.stmt([&] { x.eq("SaturationPressureRatio", Equals(Times(ETA_SAT, P), P_SAT)); });
    x.stmt([&] { x.eq("CriticalPressureRatio", Equals(Times(ETA_CRIT, P), P_CRIT)); });
    x.stmt([&] {
        // Solved for the ratio, this is 1 - 1 / (2 OMEGA): OMEGA of 5 gives 0.9.
        x.eq("TestCondition", Equals(Times(2, Times(TEST_CONDITION, OMEGA)), Plus(-1.0, Times(2, OMEGA))));
    });
    // Below the test ratio the liquid stays liquid to the throat; at it, and above, it flashes.
    x.stmt([&] {
        x.cond(
            "CriticalFluxCalculation", Lt(ETA_SAT, TEST_CONDITION),
            [&] {
                // Plain liquid flow from P down to P_SAT, as in Bernoulli's equation; the throat
                // sits at saturation.
                x.eq("KT_Eqn14", Equals(Sqr(GC), Times(2, Times(rhoMass(), Times(BAR_TO_N_M2, Minus(P, P_SAT))))));
                x.eq("KT_Eqn15", Equals(ETA_CRIT, ETA_SAT));
            },
            [&] {
                x.eq("KT_Eqn16", Equals(Sqr(GC), Divide(Times(Times(P, BAR_TO_N_M2), Times(Sqr(ETA_CRIT), rhoMass())),
                                                        Times(OMEGA, ETA_SAT))));
                // With OMEGA 5 and ETA_SAT 0.95 this gives about 0.813. The branch condition keeps
                // the root's argument from going negative, and at equality the root is zero and
                // ETA_CRIT equals ETA_SAT, as in the other branch.
                x.eq("KT_Eqn17",
                     Equals(ETA_CRIT, Times(Divide(ETA_SAT, TEST_CONDITION),
                                            Minus(1, Power(Minus(1, Times(Divide(1, ETA_SAT), TEST_CONDITION)), 0.5)))));
            });
    });
    x.stmt([&] {
        // At ETA equal to ETA_SAT the logarithm and the difference vanish, leaving the square root
        // of 2 rho (P - P_SAT), the liquid flow above.
        x.eq("SubCriticalFluxCalculation",
             Equals(Times(G2, Plus(1, Times(OMEGA, Plus(-1.0, Divide(ETA_SAT, ETA))))),
                    Times(Power(Times(Times(P, BAR_TO_N_M2), rhoMass()), 0.5),
                          Power(Plus(Times(2, Minus(1, ETA_SAT)),
                                     Times(2, Minus(Times(Times(OMEGA, ETA_SAT), Ln(Divide(ETA_SAT, ETA))),
                                                    Times(Plus(-1.0, OMEGA), Minus(ETA_SAT, ETA))))),
                                0.5))));
    });
    // At equality the flow is critical.
    x.stmt([&] { kt::relief::LimitFlowBelowCritical(x, *this, ETA, {"KT_Eqn19", "KT_Eqn20", "KT_Eqn21", "KT_Eqn22"}); });
    x.stmt([&] {
        if (polymer) kt::relief::PolymerLiquidHeatCapacities(x, *this, phases, {191801040, 191801050, 191801060});
    });
}
