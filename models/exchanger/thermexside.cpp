// Exchanger side: option type, items, dimensions, assignments, aggregate members and exports.
// Its equations are in thermexside_equations.cpp.
#include "thermexside.h"

#include "exchanger_defaults.h"
#include "kt_aggregates.h"
#include "thermexside_tests.h"
#include "true_components.h"

// kt_class_impl.inc reads these four macros, so they must stand above its include. KT_CLASS and
// KT_BASE have to name the same class and base as the declaration in thermexside.h.
#define KT_CLASS KT_THERMEXSIDE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "thermexside.def"
#define KT_TYPE_ID "Model THERMEXSIDE\tV7.2"
#include "kt_class_impl.inc"

// The energy balance tests MAINMODEL for exactly these two strings. Rename one here and its branch
// there no longer matches, which leaves the side without an energy equation.
KT_STRING_OPTION_IMPL(KT_MAINMODELTYPE_THERMEXSIDE, "Thermex", "Thermex\"PolyThermex\"")

KT_DEFINE_EXPORTS(THERMEXSIDE, KT_THERMEXSIDE)
KT_DEFINE_WRAPPERS(KT_THERMEXSIDE)
KT_DEFINE_WRAPPERS(KT_MAINMODELTYPE_THERMEXSIDE)
KT_DEFINE_ELEMENT_ARRAY(KT_THERMEXSIDE)

using namespace kt::exchanger;

void KT_THERMEXSIDE::IndexSets(kt::Assigner& a, int pass)
{
    // Inlet sets are numbered from 8 and outlet sets from 17, which leaves 8 to 16 for the inlet
    // cases.
    auto t = CurrentTests(*this);
    InletIndexSets(a, *this, t, 8, pass);
    // An outlet set depends on one phase case, and the equations then look up element 1 of the
    // array. The case tested here must stay the same as in the matching Bind call of
    // EquationSection.
    a.indexSet(17, KT_PSOL_SET1, kt::OneIf(t.Case(kSolid)), pass);
    a.indexSet(18, KT_PVAP_SET1, kt::OneIf(t.Case(kVapour)), pass);
    a.indexSet(19, KT_PLIQ_SET1, kt::OneIf(t.Case(kLiquid)), pass);
    a.indexSet(20, KT_PELIQ_SET1, kt::OneIf(t.Case(kTrueLiquid)), pass);
    a.indexSet(21, KT_PLIQW_SET1, kt::OneIf(t.Case(kFreeWater)), pass);
    a.indexSet(22, KT_PFLASH2_SET1, kt::OneIf(t.Case(kVapourLiquid)), pass);
    a.indexSet(23, KT_PEFLASH2_SET1, kt::OneIf(t.Case(kTrueVapourLiquid)), pass);
    a.indexSet(24, KT_PFLASH2W_SET1, kt::OneIf(t.Case(kVapourFreeWater)), pass);
    a.indexSet(25, KT_PFLASH3_SET1, kt::OneIf(t.Case(kThreePhase)), pass);
}

void KT_THERMEXSIDE::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    a.set(26, BLOCKVERSION, "13.2");
    // Without a global switch PDRIVEN is left as it was.
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(27, PDRIVEN, g->v());
    a.set(28, MAINMODEL, "Thermex");
    a.set(29, PRESOPT, "Fixed");
    a.set(30, VALIDPHASES, "Vapor-Liquid");
    a.set(31, DECANT, false);
    a.set(32, FRAC_MIN, 0.0001);
    a.fix(33, C0, 1e-10);
    a.evenSplit(35, comps, X_IN);
    a.evenSplit(36, comps, X1_IN);
    a.evenSplit(37, comps, X2_IN);
    a.evenSplit(38, comps, Y_IN);
    a.evenSplit(39, comps, Z_IN);
    a.evenSplit(40, comps, X);
    a.evenSplit(41, comps, X1);
    a.evenSplit(42, comps, X2);
    a.evenSplit(43, comps, Y);
    a.evenSplit(44, comps, Z);
    // The helper numbers its statements from 45, and the next one here is 55, so it has room for
    // ten.
    StreamStateDefaults(a, *this, 45);
    a.set(55, SOLIDSPRESENT.VALUE(), "No");
    a.each(comps, [&](const char* c) { a.set(56, kt::at(GEN, c), 0.0); });

    kt::attach::TrueComponentSwitch(a, *this, 57);

    // The electrolyte flashes that exist learn the phases and the chemistry; the inlet ones also
    // their two inlet options.
    auto t = CurrentTests(*this);
    // Takes two consecutive ordinals, first and first + 1, one per option. An element that does
    // not exist is skipped.
    auto inletOptions = [&](auto& flash, bool holds, int first) {
        a.each(kt::OneIf(holds), [&](int i) {
            if (auto* e = kt::at(flash, i)) a.set(first, e->INLETOPT, "Yes");
        });
        a.each(kt::OneIf(holds), [&](int i) {
            if (auto* e = kt::at(flash, i)) a.set(first + 1, e->INLETOPT2, "Yes");
        });
    };
    kt::attach::HandToElectrolyteFlash(a, *this, PELIQ_IN, t.InletCase(kTrueLiquid), 65);
    inletOptions(PELIQ_IN, t.InletCase(kTrueLiquid), 67);
    kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2_IN, t.InletCase(kTrueVapourLiquid), 69);
    inletOptions(PEFLASH2_IN, t.InletCase(kTrueVapourLiquid), 71);
    kt::attach::HandToElectrolyteFlash(a, *this, PELIQ, t.Case(kTrueLiquid), 73);
    kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2, t.Case(kTrueVapourLiquid), 75);

    // A flow that may reverse must stay free to go negative, or the second branch of KT_If7 could
    // not be reached.
    if (!t.ReverseFlow()) a.set(77, F.LOWER(), 0.0);
    a.set(78, POLYMERPROP, false);
    if (auto* segments = comps.Options()("SEGMENTS")) a.set(79, SEGMENTS, segments->v());
    if (!POLYMERPROP.v()) return;

    // The polymer sub-models take the switch and the segments.
    t.EachPolymerSubModel([&](auto& array, int k, bool inlet) {
        if (auto* e = kt::at(array, 1)) {
            // Four ordinals per k, the outlet pair first and then the inlet pair: k = 1 gives 84
            // and 85 for the outlet, 86 and 87 for the inlet.
            const int ordinal = 80 + 4 * k + (inlet ? 2 : 0);
            a.set(ordinal, e->POLYMERPROP, "yes");
            a.set(ordinal + 1, e->SEGMENTS, SEGMENTS.v());
        }
    });
}

double KT_THERMEXSIDE::Sigma189607576()
{
    // The same sum that KT_Eqn214 subtracts from 1, here over current values.
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(GEN, c)); });
}

namespace {

// One solid term: a flow times its enthalpy, from the current values.
template <class Flows, class Enthalpies>
double FlowEnthalpy(Flows& flows, Enthalpies& enthalpies, int i)
{
    return kt::agg::ValueOf(kt::at(flows, i)) * kt::agg::ValueOf(kt::at(enthalpies, i));
}

}  // namespace

// The NC terms are mass based, hence the 0.001.
double KT_THERMEXSIDE::Sigma189611472()
{
    // Example: a flow of 500 with an enthalpy of 20 adds 500 * 20 * 0.001 = 10. The factor must
    // agree with the nc sum in the energy balance.
    return kt::agg::Sigma(NCSOLID.v(), [&](int i) { return FlowEnthalpy(OUT_F_FM_NC, OUT_F_HM_NC, i) * 0.001; });
}
double KT_THERMEXSIDE::Sigma189612280()
{
    // The CI terms enter unscaled, as in the ci sum of the energy balance.
    return kt::agg::Sigma(CISOLID.v(), [&](int i) { return FlowEnthalpy(OUT_F_F_CI, OUT_F_H_CI, i); });
}
double KT_THERMEXSIDE::Sigma189613312()
{
    // Inlet counterpart of Sigma189611472; the balance subtracts it where the outlet sum is added.
    return kt::agg::Sigma(NCSOLID.v(), [&](int i) { return FlowEnthalpy(IN_F_FM_NC, IN_F_HM_NC, i) * 0.001; });
}
double KT_THERMEXSIDE::Sigma189614120()
{
    return kt::agg::Sigma(CISOLID.v(), [&](int i) { return FlowEnthalpy(IN_F_F_CI, IN_F_H_CI, i); });
}
