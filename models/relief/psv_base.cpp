// Relief valve: items, option types, dimensions, which sub-models exist, assignments and aggregate
// members. Its equations are in psv_base_equations.cpp.
#include "psv_base.h"

#include "kt_aggregates.h"
#include "polymer_sets.h"
#include "reverse_flow.h"
#include "true_components.h"

#define KT_CLASS KT_PSV_BASE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_base.def"
#define KT_TYPE_ID "Model PSV_BASE\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_FLOWMETHODS_PSV_BASE, "Incompressible Fluid",
                      "Compressible Fluid\"Diener\"Henry-Fauske Frozen\"Ideal HEM (DIERS)\"Ideal HEM (Simpson)\""
                      "Incompressible Fluid\"Leung-Grolmes\"Schmidt-Westphal\"")
KT_STRING_OPTION_IMPL(KT_FLASHMETHODS_PSV_BASE, "Constant Enthalpy", "Constant Enthalpy\"Constant Entropy\"")
KT_STRING_OPTION_IMPL(KT_CONNECTED_PSV_BASE, "Connected", "Connected\"Disconnected\"")
KT_STRING_OPTION_IMPL(KT_STAGCALCTYPE_PSV_BASE, "Shortcut", "Ideal HEM (Simpson)\"Shortcut\"")

KT_DEFINE_EXPORTS(PSV_BASE, KT_PSV_BASE)
KT_DEFINE_WRAPPERS(KT_PSV_BASE)
KT_DEFINE_WRAPPERS(KT_FLOWMETHODS_PSV_BASE)
KT_DEFINE_WRAPPERS(KT_FLASHMETHODS_PSV_BASE)
KT_DEFINE_WRAPPERS(KT_CONNECTED_PSV_BASE)
KT_DEFINE_WRAPPERS(KT_STAGCALCTYPE_PSV_BASE)

using kt::at;
using kt::Is;

namespace kt::psv {

namespace {
bool Phases(const Choice& c, const char* v) { return Is(c.phases, v); }
bool Static(const Choice& c) { return Is(c.inletIsStag, "No"); }
bool TrueComps(const Choice& c, const char* v) { return Is(c.trueComps, v); }
bool TwoPhase(const Choice& c) { return Phases(c, "Vapor-Liquid") || Phases(c, "Vapor-Liquid-Liquid"); }
}  // namespace

// The inlet static state has its own flash only where the inlet pressure is not the stagnation
// pressure; the stagnation and outlet flashes always exist for the phases named.
bool PVAPIN(const Choice& c) { return Phases(c, "Vapor-Only") && Static(c); }
bool PLIQIN(const Choice& c) { return Phases(c, "Liquid-Only") && Static(c) && TrueComps(c, "No"); }
bool PELIQIN(const Choice& c) { return Phases(c, "Liquid-Only") && Static(c) && TrueComps(c, "Yes"); }
bool PFLASH2IN(const Choice& c) { return Phases(c, "Vapor-Liquid") && Static(c) && TrueComps(c, "No"); }
bool PEFLASH2IN(const Choice& c) { return Phases(c, "Vapor-Liquid") && Static(c) && TrueComps(c, "Yes"); }
bool PFLASH3IN(const Choice& c) { return Phases(c, "Vapor-Liquid-Liquid") && Static(c); }
bool PVAP(const Choice& c) { return Phases(c, "Vapor-Only"); }
bool PLIQ(const Choice& c) { return Phases(c, "Liquid-Only") && TrueComps(c, "No"); }
bool PELIQ(const Choice& c) { return Phases(c, "Liquid-Only") && TrueComps(c, "Yes"); }
bool PFLASH2(const Choice& c) { return Phases(c, "Vapor-Liquid") && TrueComps(c, "No"); }
bool PEFLASH2(const Choice& c) { return Phases(c, "Vapor-Liquid") && TrueComps(c, "Yes"); }
bool PFLASH3(const Choice& c) { return Phases(c, "Vapor-Liquid-Liquid"); }
bool PVAPO(const Choice& c) { return PVAP(c); }
bool PLIQO(const Choice& c) { return PLIQ(c); }
bool PELIQO(const Choice& c) { return PELIQ(c); }
bool PFLASH2O(const Choice& c) { return PFLASH2(c); }
bool PEFLASH2O(const Choice& c) { return PEFLASH2(c); }
bool PFLASH3O(const Choice& c) { return PFLASH3(c); }
// A nitrogen purge is a gas: never for a liquid-only valve.
bool PPURGE(const Choice& c) { return c.nitrogen && !Phases(c, "Liquid-Only"); }
bool FSIMPLE(const Choice& c) { return Is(c.flow, "Incompressible Fluid"); }
bool FVAP(const Choice& c) { return Is(c.flow, "Compressible Fluid"); }
bool FSW(const Choice& c) { return Is(c.flow, "Schmidt-Westphal"); }
bool FHFF(const Choice& c) { return Is(c.flow, "Henry-Fauske Frozen"); }
bool FHEMD(const Choice& c) { return Is(c.flow, "Ideal HEM (DIERS)"); }
bool FHEMS(const Choice& c) { return Is(c.flow, "Ideal HEM (Simpson)"); }
bool FDIENER(const Choice& c) { return Is(c.flow, "Diener"); }
bool FSC(const Choice& c) { return Is(c.flow, "Leung-Grolmes"); }
bool FHEMS_STAG(const Choice& c) { return Static(c) && Is(c.stag, "Ideal HEM (Simpson)") && TwoPhase(c); }

int SamplePoints(KT_PSV_BASE& m) { return kt::polysets::SamplePoints(m); }

}  // namespace kt::psv

namespace {

using M = KT_PSV_BASE;
using kt::psv::Choice;

using kt::OneIf;

// The conditional arrays' index sets in their order, from ordinal 25.
const struct {
    KT_INTEGERSET M::*set;
    bool (*holds)(const Choice&);
} kConditional[] = {
    {&M::KT_PVAPIN_SET1, kt::psv::PVAPIN},       {&M::KT_PLIQIN_SET1, kt::psv::PLIQIN},
    {&M::KT_PELIQIN_SET1, kt::psv::PELIQIN},     {&M::KT_PFLASH2IN_SET1, kt::psv::PFLASH2IN},
    {&M::KT_PEFLASH2IN_SET1, kt::psv::PEFLASH2IN}, {&M::KT_PFLASH3IN_SET1, kt::psv::PFLASH3IN},
    {&M::KT_PVAP_SET1, kt::psv::PVAP},           {&M::KT_PLIQ_SET1, kt::psv::PLIQ},
    {&M::KT_PELIQ_SET1, kt::psv::PELIQ},         {&M::KT_PFLASH2_SET1, kt::psv::PFLASH2},
    {&M::KT_PEFLASH2_SET1, kt::psv::PEFLASH2},   {&M::KT_PFLASH3_SET1, kt::psv::PFLASH3},
    {&M::KT_PVAPO_SET1, kt::psv::PVAPO},         {&M::KT_PLIQO_SET1, kt::psv::PLIQO},
    {&M::KT_PELIQO_SET1, kt::psv::PELIQO},       {&M::KT_PFLASH2O_SET1, kt::psv::PFLASH2O},
    {&M::KT_PEFLASH2O_SET1, kt::psv::PEFLASH2O}, {&M::KT_PFLASH3O_SET1, kt::psv::PFLASH3O},
    {&M::KT_PPURGE_SET1, kt::psv::PPURGE},       {&M::KT_FSIMPLE_SET1, kt::psv::FSIMPLE},
    {&M::KT_FVAP_SET1, kt::psv::FVAP},           {&M::KT_FSW_SET1, kt::psv::FSW},
    {&M::KT_FHFF_SET1, kt::psv::FHFF},           {&M::KT_FHEMD_SET1, kt::psv::FHEMD},
    {&M::KT_FHEMS_SET1, kt::psv::FHEMS},         {&M::KT_FDIENER_SET1, kt::psv::FDIENER},
    {&M::KT_FSC_SET1, kt::psv::FSC},
    {&M::KT_FHEMS_STAG_SET1, kt::psv::FHEMS_STAG},
};

}  // namespace

void KT_PSV_BASE::IndexSets(kt::Assigner& a, int pass)
{
    const Choice c = kt::psv::ChoiceOf(*this);
    int ordinal = 25;
    for (const auto& rule : kConditional) a.indexSet(ordinal++, this->*rule.set, OneIf(rule.holds(c)), pass);
    a.indexSet(53, KT_RARRAY_SET1, KT_IntSetValue(1, kt::psv::SamplePoints(*this)), pass);
}

void KT_PSV_BASE::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    auto eachComp = [&](auto&& body) { a.each(comps, body); };

    // Options, records, bounds and the fixed geometry and method constants.
    a.set(54, VALIDPHASES.VALUE(), "Vapor-Liquid");
    a.set(55, POLYMER_IN_FEED, "No");
    a.set(56, VISCCORR, "No");
    a.set(57, PROPUSER_LIQVISC, "No");
    a.set(58, PROPUSER_VAPVISC, "No");
    a.set(59, CONSTANTSIGMA, "No");
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(60, PDRIVEN, g->v());
    a.set(61, INLETSTAGPRESSURE, "Yes");
    a.set(62, STAGCALC, "Shortcut");
    a.set(63, P0.RECORD(), true);
    a.set(64, ETA_A.LOWER(), 0.0001);
    a.set(65, FM.RECORD(), true);
    a.fix(66, D0, 0.125);
    a.fix(68, DI, 0.125);
    a.fix(70, D_O, 0.125);
    a.set(72, AREA_RATIO, 0.8);
    a.fix(73, HEM_ETA, 0.7);
    a.fix(75, ALPHA_V, 0.81);
    a.fix(77, ALPHA_L, 0.57);
    a.fix(79, C_DIENER, 3.858e-10);
    a.fix(81, KV_DIENER, 1);
    a.fix(83, INTEGRATION_POINTS, 40);
    a.evenSplit(85, comps, Z);
    a.evenSplit(86, comps, Z_OUT);
    a.spec(87, VISCA, 4);
    a.spec(88, VISCB, 4);
    a.spec(89, VAPVISC, 4);
    a.evenSplit(90, comps, X);
    a.evenSplit(91, comps, X1);
    a.evenSplit(92, comps, X2);
    a.evenSplit(93, comps, Y);
    // The purge's value comes before its SPEC code.
    a.set(94, F_PURGE, 0.0001);
    a.spec(95, F_PURGE, 4);
    a.set(96, T_PURGE, 25);
    a.spec(97, T_PURGE, 4);
    a.evenSplit(98, comps, Z_PURGE);
    a.evenSplit(99, comps, Z_TRACE);
    a.set(100, FLUXABS.LOWER(), 0.0);
    a.set(101, CP_V, 1);
    a.set(102, CV_V, 1);
    a.set(103, K.LOWER(), 1.00001);
    eachComp([&](const char* c) { a.set(104, at(GEN, c), 0.0); });
    eachComp([&](const char* c) { a.set(105, at(GENVC, c), 0.0); });
    eachComp([&](const char* c) { a.set(106, at(GENVCS, c), 0.0); });

    // Electrolyte chemistry: true components only for liquid-only and vapour-liquid feeds with a
    // defined chemistry.
    kt::attach::TrueComponentSwitch(a, *this, 107);

    // From here the rules see this call's TRUECOMPS; pass 0's index sets were computed before it
    // changed, so an element may be missing until the runtime sizes the arrays again.
    const Choice c = kt::psv::ChoiceOf(*this);
    const char* phases = VALIDPHASES.v();
    const char* trueComps = TRUECOMPS.v();
    auto* chemistry = kt::ptr(CHEMISTRYNAME);
    const char* chemistryName = chemistry ? static_cast<const char*>(chemistry->v().v()) : nullptr;
    // One loop per assignment over the array's rule, as element i of the array.
    auto forEach = [&](bool holds, auto& array, auto&& body) {
        a.each(OneIf(holds), [&](int i) {
            if (auto* e = at(array, i)) body(*e);
        });
    };

    // The electrolyte flashes' phases, chemistry and yes/no options; the outlet's take one option.
    auto electrolyte = [&](int first, auto& array, bool holds, int yesNo) {
        forEach(holds, array, [&](auto& e) { a.set(first, e.VALIDPHASES, phases); });
        forEach(holds, array, [&](auto& e) {
            if (chemistryName) a.set(first + 1, e.CHEMISTRYNAME, chemistryName);
        });
        KT_YESNO KT_PROPS_EFLASH::*switches[] = {&KT_PROPS_EFLASH::INLETOPT, &KT_PROPS_EFLASH::INLETOPT2,
                                                 &KT_PROPS_EFLASH::INLETOPT3};
        for (int k = 0; k < yesNo; ++k)
            forEach(holds, array, [&](auto& e) { a.set(first + 2 + k, e.*switches[k], "Yes"); });
    };
    electrolyte(115, PELIQIN, kt::psv::PELIQIN(c), 3);
    electrolyte(120, PEFLASH2IN, kt::psv::PEFLASH2IN(c), 3);
    electrolyte(125, PELIQ, kt::psv::PELIQ(c), 3);
    electrolyte(130, PEFLASH2, kt::psv::PEFLASH2(c), 3);
    electrolyte(135, PELIQO, kt::psv::PELIQO(c), 1);
    electrolyte(138, PEFLASH2O, kt::psv::PEFLASH2O(c), 1);

    // Unless the simulation supports reverse flow and the valve is pressure driven, nothing flows
    // back: lower bounds, and a connected feed's reverse state fixed where it is matched.
    if (kt::ForwardOnly(*this)) {
        a.set(141, FLUX.LOWER(), 0.0);
        a.set(142, FM.LOWER(), 0.0);
        a.set(143, IN_F.F.LOWER(), 0.0);
        a.set(144, OUT_P.F.LOWER(), 0.0);
        if (IN_F.ISCONNECTED().v()) {
            a.specIfMatched(145, IN_F.TREV, 4);
            a.specIfMatched(146, IN_F.HREV, 4);
            a.specIfMatched(147, IN_F.AVREV, 4);
            eachComp([&](const char* comp) { a.specIfMatched(148, at(IN_F.ZREV, comp), 4); });
        }
    }

    // The discharge coefficient is fixed for a single phase and computed for two.
    if (Is(phases, "Vapor-Only")) a.spec(149, CD, 4);
    else if (Is(phases, "Liquid-Only")) a.spec(150, CD, 4);
    else a.spec(151, CD, 1);

    // A method (or the stagnation sub-model) on true components takes the option and the chemistry.
    auto electrolyteMethod = [&](int first, auto& array, bool holds) {
        if (!Is(trueComps, "Yes")) return;
        forEach(holds, array, [&](auto& e) { a.set(first, e.TRUECOMPS, trueComps); });
        forEach(holds, array, [&](auto& e) {
            if (chemistryName) a.set(first + 1, kt::ptr(e.CHEMISTRYNAME), chemistryName);
        });
    };
    auto methodPhases = [&](int ordinal, auto& array, bool holds) {
        forEach(holds, array, [&](auto& e) { a.set(ordinal, e.VALIDPHASES, phases); });
    };

    if (!Is(INLETSTAGPRESSURE.v(), "Yes") && !Is(phases, "Vapor-Only") && !Is(phases, "Liquid-Only") &&
        (Is(phases, "Vapor-Liquid") || Is(phases, "Vapor-Liquid-Liquid")) && Is(STAGCALC.v(), "Ideal HEM (Simpson)")) {
        electrolyteMethod(152, FHEMS_STAG, kt::psv::FHEMS_STAG(c));
        methodPhases(154, FHEMS_STAG, kt::psv::FHEMS_STAG(c));
    }

    // The selected method's options.
    if (kt::psv::FSIMPLE(c) || kt::psv::FVAP(c)) {
    } else if (kt::psv::FSW(c)) {
        methodPhases(155, FSW, true);
    } else if (kt::psv::FHEMD(c)) {
        electrolyteMethod(156, FHEMD, true);
        methodPhases(158, FHEMD, true);
    } else if (kt::psv::FHFF(c)) {
        electrolyteMethod(159, FHFF, true);
        methodPhases(161, FHFF, true);
    } else if (kt::psv::FHEMS(c)) {
        electrolyteMethod(162, FHEMS, true);
        methodPhases(164, FHEMS, true);
    } else if (kt::psv::FDIENER(c)) {
        electrolyteMethod(165, FDIENER, true);
        methodPhases(167, FDIENER, true);
        forEach(true, FDIENER, [&](auto& e) { a.set(168, e.CONSTANTSIGMA, static_cast<const char*>(CONSTANTSIGMA.v())); });
    } else if (kt::psv::FSC(c)) {
        methodPhases(169, FSC, true);
    }

    // A connected valve's flow is the feed's; a disconnected one leaves the feed flow fixed.
    if (Is(FLOW_CONNECTED.v(), "Connected")) a.spec(170, IN_F.F, 1);
    else a.spec(171, IN_F.F, 4);

    // Polymer and catalyst sets from the component list, the scales and the distribution's grid.
    a.set(172, CATALYST_IN_FEED, "No");
    kt::polysets::PolymerSets(a, *this, 173);
    kt::polysets::SamplePointAssignments(a, *this, 193, [&]() -> KT_SetValue& { return UnionFn124265888(); });

    // The feed carrying polymer or catalyst takes the valve's attribute sets; a product that
    // carries polymer takes all nine and the sub-models compute polymer properties.
    const bool polymer = Is(POLYMER_IN_FEED.v(), "Yes");
    const bool catalyst = Is(CATALYST_IN_FEED.v(), "Yes");
    if (polymer) kt::polysets::PolymerPortSets(a, *this, IN_F, 196);
    if (catalyst) kt::polysets::CatalystPortSets(a, *this, IN_F, 203);
    if (Is(POLYMER_IN_FEED.v(), "No")) {
        if (catalyst) kt::polysets::CatalystProductSets(a, *this, OUT_P, 206);
        return;
    }
    kt::polysets::ProductSets(a, *this, OUT_P, 209);

    // Each switch addresses element 1 under its array's own rule, so an array that exists only
    // without true components is passed over when they are used.
    auto polymerProps = [&](int ordinal, auto& array) {
        auto* e = at(array, 1);
        if (!e) return;
        a.set(ordinal, e->POLYMERPROP, "yes");
        a.set(ordinal + 1, e->SEGMENTS, SEGMENTS.v());
    };
    if (kt::psv::PLIQIN(c)) polymerProps(218, PLIQIN);
    else if (kt::psv::PFLASH2IN(c)) polymerProps(220, PFLASH2IN);
    else if (kt::psv::PFLASH3IN(c)) polymerProps(222, PFLASH3IN);
    if (kt::psv::PLIQ(c)) {
        polymerProps(224, PLIQ);
        polymerProps(226, PLIQO);
    } else if (kt::psv::PFLASH2(c)) {
        polymerProps(228, PFLASH2);
        polymerProps(230, PFLASH2O);
    } else if (kt::psv::PFLASH3(c)) {
        polymerProps(232, PFLASH3);
        polymerProps(234, PFLASH3O);
    }
    if (kt::psv::FHEMD(c)) polymerProps(236, FHEMD);
    else if (kt::psv::FSW(c)) polymerProps(238, FSW);
    else if (kt::psv::FHFF(c)) polymerProps(240, FHFF);
    else if (kt::psv::FHEMS(c)) polymerProps(242, FHEMS);
    else if (kt::psv::FDIENER(c)) polymerProps(244, FDIENER);
    else if (kt::psv::FSC(c)) polymerProps(246, FSC);
    if (kt::psv::FHEMS_STAG(c)) polymerProps(248, FHEMS_STAG);
}

double KT_PSV_BASE::Sigma191787888() { return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(at(Z_PURGE, c)); }); }
double KT_PSV_BASE::Sigma191788656() { return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(at(GEN, c)); }); }
double KT_PSV_BASE::Sigma191804600() { return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(at(GENVCS, c)); }); }
double KT_PSV_BASE::Sigma191836656() { return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(at(GENVC, c)); }); }
double KT_PSV_BASE::Sigma191846376() { return Sigma191836656(); }
double KT_PSV_BASE::Sigma191857256() { return Sigma191836656(); }
double KT_PSV_BASE::Sigma191864760() { return Sigma191836656(); }
// Walks 1..n from the globals, as the index set does; a point the runtime has not sized yet is
// left out. The result is shared by every valve.
KT_SetValue& KT_PSV_BASE::UnionFn124265888()
{
    KT_SetValue& result = kt::agg::UnionResult<&KT_PSV_BASE::UnionFn124265888>();
    return kt::polysets::SamplePointUnion(result, *this);
}
double KT_PSV_BASE::Sigma191931096() { return kt::polysets::SitesSum(*this, OUT_P.POLSITE, "SZMOM"); }
double KT_PSV_BASE::Sigma191931776(KT_StringSetIter& g) { return kt::polysets::SitesSum(*this, OUT_P.POLSITESEG, g.v(), "SSFLOW"); }
double KT_PSV_BASE::Sigma191932496() { return kt::polysets::SitesSum(*this, OUT_P.POLSITE, "SSMOM"); }
