/*
 * Works out the mass flux for a vapour relief valve from ideal-nozzle relations. The heat
 * capacities give K, K gives the critical pressure ratio, and the flow function at ETA then sets
 * FLUX.
 */
#include "psv_vap.h"

#include "relief_calls.h"

using namespace kt::op;

#define KT_CLASS KT_PSV_VAP
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_vap.def"
#define KT_TYPE_ID "Model PSV_VAP\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PSV_VAP, KT_PSV_VAP)
KT_DEFINE_WRAPPERS(KT_PSV_VAP)
KT_DEFINE_ELEMENT_ARRAY(KT_PSV_VAP)

void KT_PSV_VAP::Assignments(kt::Assigner& a)
{
    // K stays off 1 so that K / (K - 1) is finite.
    a.set(3, K.LOWER(), 1.00001);
    a.evenSplit(4, ComponentList(), Y);
    a.set(5, CP_V, 1);
    a.set(6, CV_V, 1);
    a.set(7, ETA.LOWER(), 0.0001);
    a.set(8, ETA_CRIT, 1.0);
    a.set(9, ETA_CRIT.LOWER(), 0.0001);
}

template <class Pass>
void KT_PSV_VAP::EquationSection(Pass& x)
{
    x.stmt([&] {
        kt::relief::HeatCapacity<KTProc_PCP_MOL_VAP>(x, *this, "VapHeatCapConP", 191509968, 0, T, P, Y, CP_V);
    });
    x.stmt([&] {
        kt::relief::HeatCapacity<KTProc_PCV_MOL_VAP>(x, *this, "VapHeatCapConV", 191510632, 0, T, P, Y, CV_V);
    });
    // The floor matches the lower bound set in Assignments, so the equation cannot ask for a K
    // that the bound forbids. Change both together.
    x.stmt([&] { x.eq("KT_Eqn3", Equals(K, Max(1.00001, Divide(CP_V, CV_V)))); });
    x.stmt([&] {
        // K = 1.4 gives (2/2.4)^3.5, about 0.528.
        x.eq("CriticalPresFactor", Equals(ETA_CRIT, Power(Divide(2, Plus(1, K)), Divide(K, Plus(-1.0, K)))));
    });
    x.stmt([&] { x.eq("CriticalPressure", Equals(P_CRIT, Times(P, ETA_CRIT))); });
    // At equality the flow is critical.
    x.stmt([&] { kt::relief::CriticalPressureRatio(x, *this, "KT_If1"); });
    x.stmt([&] {
        // For K = 1.4 at the critical ratio 0.528 this is 3.5 * (0.402 - 0.335), about 0.234.
        x.eq("FlowFunction", Equals(PSI_SQ, Times(Divide(K, Plus(-1.0, K)),
                                                  Minus(Power(ETA, Divide(2, K)), Power(ETA, Divide(Plus(1, K), K))))));
    });
    x.stmt([&] {
        // FLUX times an absolute value, rather than a square, lets the left side keep the sign of
        // FLUX; a non-zero EPS also keeps its slope from vanishing at zero flux. AREA_RATIO = 0.5
        // scales the left side by 0.75, and a ratio of 1 would remove FLUX from the equation.
        x.eq("MassFlux",
             Equals(Times(Divide(Times(Times(FLUX, Abs(Plus(FLUX, EPS))), Minus(1, Times(AREA_RATIO, AREA_RATIO))),
                                 Times(2.0, MW)),
                          UCF8),
                    Times(Times(PSI_SQ, P), RHO)));
    });
}
