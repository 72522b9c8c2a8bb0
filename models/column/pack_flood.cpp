/*
 * Rates how near a packed bed runs to flooding, as the ratio of its vapour mass flux G to the flux
 * at flooding, G_FLOOD. The equations first turn molar flows and densities into mass terms, then
 * find G_FLOOD by the Eckert curve or from the Kister-Gill flood pressure drop, and last derive
 * velocities, capacity factors and FLOOD_FAC from both fluxes. The assignments supply the curve's
 * coefficients, the unit factors and the water composition those equations read.
 */
#include "pack_flood.h"

using namespace kt::op;

#define KT_CLASS KT_PACK_FLOOD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pack_flood.def"
#define KT_TYPE_ID "Model PACK_FLOOD\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_PRESSFLOWPARAM_PACK_FLOOD, "QN", "QN\"Leva\"")

KT_DEFINE_EXPORTS(PACK_FLOOD, KT_PACK_FLOOD)
KT_DEFINE_WRAPPERS(KT_PACK_FLOOD)
KT_DEFINE_ELEMENT_ARRAY(KT_PACK_FLOOD)
KT_DEFINE_WRAPPERS(KT_PRESSFLOWPARAM_PACK_FLOOD)

namespace {
using kt::Is;
}  // namespace

void KT_PACK_FLOOD::Assignments(kt::Assigner& a)
{
    a.each(ComponentList(), [&](const char* c) { a.spec(5, kt::at(Z_H2O, c), 4); });
    a.set(6, SYS_FOAM_FAC, 1.0);
    // C1 to C6 are the coefficients of one polynomial in X, KT_Eqn10, and have to be changed as a
    // set. At a flow parameter of 1, X is 0 and Y is C1 alone, so Y_FLOOD is about 0.0203.
    a.fix(7, C1, -3.897876);
    a.fix(9, C2, -1.082719);
    a.fix(11, C3, -0.08062004);
    a.fix(13, C4, 0.007572277);
    a.fix(15, C5, -0.004894856);
    a.fix(17, C6, -0.001011905);
    // KT_Eqn13 fixes only the square of G_FLOOD; the bound at zero rules out the negative root.
    a.set(19, G_FLOOD.LOWER(), 0.0);
    a.set(20, G_FLOOD2.LOWER(), 0.0);
    // The fitted range of the flooding line in ln(flow parameter): kept for the user, used nowhere.
    a.fix(21, XUB, -4.60517);
    a.fix(23, XLB, 2.302585);
    a.set(25, CALC_RHOM_H2O, "No");
    a.fix(26, IN_TO_M, 0.0254);
    a.fix(28, FT_TO_M, 0.3048);
    a.spec(30, C0, 1);
    a.fix(31, C2LEVA, 0.75);

    // Pure water for the density procedure. WATERID is the user's: a name that is not a component
    // leaves the water element unassigned (the runtime journals the miss).
    if (!Is(FLOOD_CALC_METH.v(), "Eckert") || !Is(CALC_RHOM_H2O.v(), "Yes")) return;
    KT_STRINGPARAMETER* water = kt::ptr(WATERID);
    if (!water) return;
    // The water is taken out of a copy of the list; the other components get 0 and the water 1, so
    // the fractions sum to one.
    KT_SetValue others(ComponentList().v());
    others -= water->v();
    kt::EachUntilRefused<void(const char*)>(others, [&](const char* c) { a.set(33, kt::at(Z_H2O, c), 0.0); });
    a.set(34, kt::at(Z_H2O, water->v()), 1.0);
}

template <class Pass>
void KT_PACK_FLOOD::EquationSection(Pass& x)
{
    x.stmt([&] { x.eq("KT_Eqn1", Equals(FML, Times(FL, MWL))); });
    x.stmt([&] { x.eq("KT_Eqn2", Equals(RHOML, Times(RHOL, MWL))); });
    x.stmt([&] { x.eq("KT_Eqn3", Equals(FMV_IN, Times(FV_IN, MWV_IN))); });
    x.stmt([&] { x.eq("KT_Eqn4", Equals(RHOMV_IN, Times(RHOV_IN, MWV_IN))); });
    // The method is chosen inside one statement. Both branches end by fixing G_FLOOD, which the
    // statements after this one need.
    x.stmt([&] {
        const char* method = x.read(FLOOD_CALC_METH);
        if (Is(method, "Eckert")) {
            if (Is(x.read(CALC_RHOM_H2O), "Yes")) {
                kt::call<KTProc_PDENS_MASS_LIQ>(x, "KT_Eqn5", 1, 0, [&](auto& a) {
                    a.ref(T);
                    a.ref(P);
                    a.vector(kt::Over(ComponentList()), [&](const char* c) { return kt::at(Z_H2O, c); });
                    a.ref(RHOM_H2O);
                });
            } else {
                x.eq("KT_Eqn6", Equals(RHOM_H2O, 1000.0));
            }
            x.eq("KT_Eqn7", Equals(PHI, Divide(RHOM_H2O, RHOML)));
            // The floor on the vapour flow avoids a division by zero when no vapour enters. Liquid
            // 2000, vapour 1000 and densities 8 and 800 give 2 * 0.1 = 0.2.
            x.eq("KT_Eqn8", Equals(FLOW_PARAM, Times(Divide(FML, Max(1e-07, FMV_IN)), Power(Divide(RHOMV_IN, RHOML), 0.5))));
            // With no liquid the floor keeps the logarithm defined, at about -69.
            x.eq("KT_Eqn9", Equals(Ln(Max(1e-30, FLOW_PARAM)), X));
            x.eq("KT_Eqn10", Equals(Y, Plus(C1, Times(X, Plus(C2, Times(X, Plus(C3, Times(X, Plus(C4, Times(X, Plus(C5, Times(X, C6))))))))))));
            // The cap stops the exponential from overflowing. It does act: at X near -69 the
            // fifth-power term alone drives Y above a million.
            x.eq("KT_Eqn11", Equals(Y_FLOOD, Exp(Min(70, Y))));
            x.eq("KT_Eqn12", Equals(G_FLOOD2, Min(10000000000.0, Divide(Times(Times(Y_FLOOD, RHOMV_IN), Times(RHOML, UCF7)),
                                                                        Times(Times(PACK_FAC, PHI), Power(VISCL, 0.2))))));
            // The floor keeps G_FLOOD at about 0.0032 or more, so KT_Eqn26 does not divide by zero
            // on this branch.
            x.eq("KT_Eqn13", Equals(Max(G_FLOOD2, 1e-05), Times(G_FLOOD, G_FLOOD)));
        } else if (Is(method, "Kister-Gill")) {
            x.eq("KT_Eqn14", Equals(RHOM_H2O, 1000.0));
            // PACK_FAC is converted from per metre to per foot before the power is taken: 100
            // becomes 30.48, which gives about 1.26 inches of water per foot.
            x.eq("KT_Eqn15", Equals(P_DROP_FLOOD_IN_H2O_PER_FT, Times(0.115, Power(Times(PACK_FAC, FT_TO_M), 0.7))));
            x.eq("KT_Eqn16", Equals(Divide(P_DROP_FLOOD, HT),
                                    Divide(Times(1e-05, Times(Times(P_DROP_FLOOD_IN_H2O_PER_FT, IN_TO_M), Times(UCF7, RHOM_H2O))),
                                           FT_TO_M)));
            const char* relation = x.read(*PRESSFLOW);
            if (Is(relation, "QN")) {
                // EPS leaves a linear term in the flow, so the slope does not vanish at zero flow.
                x.eq("KT_Eqn17", Equals(Times(P_DROP_FLOOD, RHOV_IN), Times(Times(FV_IN_FLOOD, Plus(FV_IN_FLOOD, EPS)), C0)));
            } else if (Is(relation, "Leva")) {
                // Leva's dry-bed relation in its own units: inH2O per ft from bar per m, and lb/ft3 times (ft/s)^2.
                x.eq("KT_Eqn18", Equals(Divide(Times(401.86465198521137, P_DROP_FLOOD), Times(3.280839895013123, HT)),
                                        Times(0.6719691166759927, Times(Times(C2LEVA, RHOMV_IN), Times(UGFLOOD, Max(UGFLOOD, 1e-05))))));
                x.eq("KT_Eqn19", Equals(Times(3600, Times(Times(UGFLOOD, RHOV_IN), ACTIVE_AREA)), FV_IN_FLOOD));
            }
            // UCF1 is the factor KT_Eqn21 also uses, which puts G_FLOOD and G on the same basis
            // for their ratio.
            x.eq("KT_Eqn20", Equals(Times(FV_IN_FLOOD, MWV_IN), Times(Times(G_FLOOD, ACTIVE_AREA), UCF1)));
        }
    });
    x.stmt([&] { x.eq("KT_Eqn21", Equals(Times(G, ACTIVE_AREA), Divide(FMV_IN, UCF1))); });
    x.stmt([&] { x.eq("KT_Eqn22", Equals(Times(VEL, RHOMV_IN), G)); });
    // The liquid must be denser than the vapour, or the root has no real value. Densities 10 and
    // 810 give the root of 10/800, about 0.112.
    x.stmt([&] { x.eq("KT_Eqn23", Equals(CS, Times(VEL, Power(Divide(RHOMV_IN, Minus(RHOML, RHOMV_IN)), 0.5)))); });
    x.stmt([&] { x.eq("KT_Eqn24", Equals(VEL_FLOOD, Min(100000.0, Divide(G_FLOOD, RHOMV_IN)))); });
    x.stmt([&] {
        x.eq("KT_Eqn25", Equals(CS_FLOOD, Min(100000.0, Times(VEL_FLOOD, Power(Divide(RHOMV_IN, Minus(RHOML, RHOMV_IN)), 0.5)))));
    });
    // A foam factor below 1 lowers the usable limit: G of 1.2 against G_FLOOD of 2 and a factor of
    // 0.8 gives 0.75 instead of 0.6.
    x.stmt([&] { x.eq("KT_Eqn26", Equals(FLOOD_FAC, Divide(G, Times(G_FLOOD, SYS_FOAM_FAC)))); });
}
