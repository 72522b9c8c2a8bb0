/*
 * Rates how close a tray is to flooding by dividing the actual vapour capacity factor C_SB by the
 * factor at flood, C_SB_FLOOD. Molar flows and densities are first turned into mass terms; one of
 * two correlations then gives the flood value, and the last statements form the actual one and the
 * ratio. AUX1 to AUX3 are shared by both correlations but hold different quantities in each.
 */
#include "tray_flood.h"

using namespace kt::op;

#define KT_CLASS KT_TRAY_FLOOD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tray_flood.def"
#define KT_TYPE_ID "Model TRAY_FLOOD\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(TRAY_FLOOD, KT_TRAY_FLOOD)
KT_DEFINE_WRAPPERS(KT_TRAY_FLOOD)
KT_DEFINE_ELEMENT_ARRAY(KT_TRAY_FLOOD)

// The host binds the thirteen inputs by its own equations, so none is specified here; only the
// correlation constants and unit factors are fixed.
void KT_TRAY_FLOOD::Assignments(kt::Assigner& a)
{
    // A factor of 1 leaves the flood capacity as calculated; 0.8 would cut it by a fifth and raise
    // FLOOD_FAC by 1.25.
    a.set(3, SYS_FOAM_FAC, 1.0);
    // Fair's capacity fit: C2 + C1 ln(F_LV), scaled by exp((C3 F_LV + C4) HT).
    a.fix(4, C1, -0.00667);
    a.fix(6, C2, 0.0192);
    a.fix(8, C3, -0.434);
    a.fix(10, C4, 1.466);
    // The froth-to-spray correlation works in inches, gpm per inch of weir, lb/ft3 and mN/m.
    a.fix(12, M_TO_IN, 39.37008);
    a.fix(14, IN_TO_M, 0.0254);
    a.fix(16, N_TO_MN, 1000.0);
    a.fix(18, KG_PER_CUM_TO_LB_PER_CUFT, 0.062427962);
    a.fix(20, FT_TO_M, 0.3048);
    a.fix(22, M3_PER_S_TO_GPM, 15850.32324);
}

template <class P>
void KT_TRAY_FLOOD::EquationSection(P& x)
{
    x.stmt([&] { x.eq("KT_Eqn1", Equals(FML, Times(FL, MWL))); });
    x.stmt([&] { x.eq("KT_Eqn2", Equals(RHOML, Times(RHOL, MWL))); });
    x.stmt([&] { x.eq("KT_Eqn3", Equals(FMV_IN, Times(FV_IN, MWV_IN))); });
    x.stmt([&] { x.eq("KT_Eqn4", Equals(RHOMV_IN, Times(RHOV_IN, MWV_IN))); });
    x.stmt([&] {
        // The comparison ignores case, and any other text selects the froth-to-spray correlation.
        if (XRValue::CompareCI("Fair", x.read(FLOOD_CALC_METH)) == 0) {
            x.eq("KT_Eqn5", Equals(FLOW_PARAM, Times(Divide(FML, Max(1e-07, FMV_IN)), Power(Divide(RHOMV_IN, RHOML), 0.5))));
            // Solved for AUX1, this is C2 + C1 ln(FLOW_PARAM): 0.1 gives 0.0346. The floor keeps
            // the logarithm finite without liquid flow.
            x.eq("KT_Eqn6", Equals(Ln(Max(1e-30, FLOW_PARAM)), Divide(Minus(AUX1, C2), C1)));
            x.eq("KT_Eqn7", Equals(AUX2, Plus(Times(C3, FLOW_PARAM), C4)));
            // With AUX1 0.0346, AUX2 1.4226 and HT 0.6 this is about 0.081. AUX1 turns negative
            // above a flow parameter of about 17.8; the floor then keeps the later divisor
            // positive.
            x.eq("KT_Eqn8", Equals(AUX3, Max(0.001, Times(AUX1, Exp(Times(AUX2, HT))))));
            // A hole ratio of 0.08 gives 0.9; from 0.1 upwards the correction stays at 1.
            x.eq("KT_Eqn9",
                 Equals(HOLE_AREA_CORR, Min(1.0, Plus(0.5, Divide(Times(5.0, HOLE_AREA), ACTIVE_AREA)))));
            // The correction is 1 at a surface tension of 0.02 N/m.
            x.eq("KT_Eqn10", Equals(SURFL_CORR, Power(Times(50.0, SURFL), 0.2)));
            x.eq("KT_Eqn11",
                 Equals(C_SB_FLOOD, Times(Times(AUX3, HOLE_AREA_CORR), Times(SURFL_CORR, SYS_FOAM_FAC))));
        } else {
            // Q_L may be zero, so the clear-liquid equation floors it before raising it to a
            // negative power.
            x.eq("KT_Eqn12", Equals(Q_L, Divide(Times(Divide(Divide(FML, UCF1), RHOML), M3_PER_S_TO_GPM),
                                                Times(L_WEIR, M_TO_IN))));
            x.eq("KT_Eqn13", Equals(A_F, Divide(HOLE_AREA, ACTIVE_AREA)));
            x.eq("KT_Eqn14", Equals(HOLE_DIA2, Times(HOLE_DIA, HOLE_DIA)));
            // The 1 is an integer literal in the source.
            x.eq("KT_Eqn15",
                 Equals(Times(H_CT_H2O, Plus(1, Times(0.0036, Times(Power(Max(Q_L, 1e-05), -0.59), Power(A_F, -1.79))))),
                        Times(0.29, Times(Times(IN_TO_M, Power(A_F, -0.791)), Power(Times(HOLE_DIA, M_TO_IN), 0.833)))));
            // A 0.0127 m hole is 0.5 in; with A_F 0.1, N is 0.1155 and the density exponent below
            // 0.442.
            x.eq("KT_Eqn16", Equals(N, Divide(Times(0.0231, Times(HOLE_DIA, M_TO_IN)), A_F)));
            // Corrects the water value for density; at 62.2 lb/ft3 the ratio is 1 and nothing
            // changes.
            x.eq("KT_Eqn17", Equals(H_CT, Times(H_CT_H2O, Power(Divide(62.2, Times(RHOML, KG_PER_CUM_TO_LB_PER_CUFT)),
                                                                Times(0.5, Minus(1.0, N))))));
            x.eq("KT_Eqn18",
                 Equals(AUX1, Power(Divide(Times(Times(HOLE_DIA2, Sqr(M_TO_IN)), Times(SURFL, N_TO_MN)),
                                           Times(RHOML, KG_PER_CUM_TO_LB_PER_CUFT)),
                                    0.125)));
            x.eq("KT_Eqn19", Equals(AUX2, Power(Divide(RHOMV_IN, RHOML), 0.1)));
            x.eq("KT_Eqn20", Equals(AUX3, Power(Divide(HT, H_CT), 0.5)));
            x.eq("KT_Eqn21",
                 Equals(C_SB_FLOOD, Times(0.144, Times(Times(FT_TO_M, AUX1), Times(Times(AUX2, AUX3), SYS_FOAM_FAC)))));
        }
    });
    x.stmt([&] { x.eq("KT_Eqn22", Equals(QV_IN, Divide(FMV_IN, RHOMV_IN))); });
    x.stmt([&] {
        // The liquid must be denser than the vapour, or the root has no real value.
        x.eq("KT_Eqn23", Equals(C_SB, Times(Divide(QV_IN, Times(ACTIVE_AREA, UCF1)),
                                            Power(Divide(RHOMV_IN, Minus(RHOML, RHOMV_IN)), 0.5))));
    });
    // A result of 0.8 means 80 percent of the flood capacity; 1 is the flood point.
    x.stmt([&] { x.eq("KT_Eqn24", Equals(FLOOD_FAC, Divide(C_SB, C_SB_FLOOD))); });
}
