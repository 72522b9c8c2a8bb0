// Reflux drum: items, dimensions, assignments, aggregate member and exports. Its equations are in
// refluxdrum_equations.cpp.
#include "refluxdrum.h"

#include "kt_aggregates.h"

#define KT_CLASS KT_REFLUXDRUM
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "refluxdrum.def"
#define KT_TYPE_ID "Model REFLUXDRUM\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(REFLUXDRUM, KT_REFLUXDRUM)
KT_DEFINE_WRAPPERS(KT_REFLUXDRUM)

using kt::Is;

// Exactly one property sub-model for the two phase options the drum knows, none for any other.
void KT_REFLUXDRUM::IndexSets(kt::Assigner& a, int pass)
{
    // For "Vapor-Liquid" the PLIQ set gets upper bound 1 and the PLW set 0. EquationSection tests
    // the same two texts before it looks up member 1, so a new option has to be added in both
    // places.
    a.indexSet(30, KT_PLIQ_SET1, KT_IntSetValue(1, Is(VALIDPHASES.v(), "Vapor-Liquid") ? 1 : 0), pass);
    a.indexSet(31, KT_PLW_SET1, KT_IntSetValue(1, Is(VALIDPHASES.v(), "Vapor-Liquid-FreeWater") ? 1 : 0), pass);
}

void KT_REFLUXDRUM::Assignments(kt::Assigner& a)
{
    // Both globals come through a pointer that may be null; without one, the variables it would
    // fill get nothing from this method.
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(32, TIMESCALER, g->v());
    if (auto* g = kt::ptr(DEL_VL)) {
        a.set(33, DEL_VL1, g->v());
        a.set(34, DEL_VL2, g->v());
    }
    a.set(35, ORIENTATION, "Vertical");
    a.set(36, H_TYPE, "Flat");
    a.set(37, LIQUIDHEAD.VALUE(), "No");
    a.set(38, ONEDUM, 1);
    a.set(39, ENVHTTRANS, "No");
    a.set(40, VALIDPHASES, "Vapor-Liquid");
    a.set(41, EQHEATCAP, "No");
    a.set(42, TOTALREFLUX, "Yes");
    a.set(43, REFLUX_OVER, 0.0);
    // Under total reflux EquationSection states no equation for LD_OVER and leaves it out of the
    // balances.
    a.set(44, LD_OVER, 0.0);
    a.set(45, WD_OVER, 0.0);
    a.spec(46, E, 2);
    a.set(47, PHEAD, 0.0);
    a.set(48, PHEAD.LOWER(), 0);
    a.spec(49, VESHEAD, 4);
    a.set(50, VESHEAD.VALUE(), 0);
    a.spec(51, V, 4);
    a.set(52, QR, 0.0);
    a.spec(53, QR, 4);
    a.spec(54, HEATCP, 4);
    a.spec(55, FL_MED, 4);
    a.spec(56, STAGEAREA, 4);
    a.spec(57, DIAM, 4);
    a.spec(58, HT, 4);
    auto& comps = ComponentList();
    a.each(comps, [&](const char* c) { a.spec(59, kt::at(MC, c), 2); });
    a.evenSplit(60, comps, X);
    a.evenSplit(61, comps, X1);
    a.evenSplit(62, comps, X2);
    a.spec(63, EQUIPMASS, 4);
    a.set(64, EQUIPMASS, 0.0);
    // A zero mass cancels the metal term of KT_Eqn12, whatever EQUIPCP holds.
    a.spec(65, EQUIPCP, 4);
    a.set(66, EQUIPCP, 0.5);
    a.set(67, QENV, 0.0);
    a.spec(68, UENV, 4);
    a.set(69, UENV, 0.0005);
    // Heat streams in and none out: the specified duty is left free.
    if (KT_SetValue(8) != (*IN_HS).ConnectionSet().v() && LogicalNot(OUT_HS.ISCONNECTED().v())) a.spec(70, QR, 1);
}

// Adds MC over the full component list, the same total that KT_Eqn9 equates with ML; holdups of 2,
// 3 and 5 give 10.
double KT_REFLUXDRUM::Sigma197160432()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(MC, c)); });
}
