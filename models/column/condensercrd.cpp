// Petroleum-column condenser: option types, items, assignments, aggregate members and exports.
// Its equations are in condensercrd_equations.cpp.
#include "condensercrd.h"

#include "condenser_common.h"
#include "condenser_heat.h"

// Prepares a condenser whose feeds fall into three groups: those flashed on entry (ONS), those
// taken as vapour (ONSVAP) and the remainder, which LiquidFeeds works out. IndexSets turns the
// phase, efficiency and subcooling options into the flashes that exist, and Assignments sets
// defaults first and then the values that depend on them. The Sigma methods evaluate the sums of
// the equations numerically over those groups. They read the current sets and members when called,
// so ONS_TOT, ONS and ONSVAP must be filled beforehand.
#define KT_CLASS KT_CONDENSERCRD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "condensercrd.def"
#define KT_TYPE_ID "Model CONDENSERCRD\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_FLOWTYPE_CONDENSERCRD, "Mass", "Mass\"Mole\"")
KT_STRING_OPTION_IMPL(KT_HEATOPTTYPE2_CONDENSERCRD, "Constant duty",
                      "Constant duty\"Constant temperature\"Evaporating\"LMTD\"")
KT_STRING_OPTION_IMPL(KT_HTCTYPE_CONDENSERCRD, "Fixed",
                      "Film Coefficient\"Fixed\"Power-Law Medium\"Power-Law Process\"")
KT_STRING_OPTION_IMPL(KT_HXTYPE_CONDENSERCRD, "Process on shell-side", "Process on shell-side\"Process on tube-side\"")

KT_DEFINE_EXPORTS(CONDENSERCRD, KT_CONDENSERCRD)
KT_DEFINE_WRAPPERS(KT_CONDENSERCRD)
KT_DEFINE_WRAPPERS(KT_FLOWTYPE_CONDENSERCRD)
KT_DEFINE_WRAPPERS(KT_HEATOPTTYPE2_CONDENSERCRD)
KT_DEFINE_WRAPPERS(KT_HTCTYPE_CONDENSERCRD)
KT_DEFINE_WRAPPERS(KT_HXTYPE_CONDENSERCRD)

namespace {

using kt::Is;
using kt::condenser::EvenSplit;

// Upper bound for an index set that starts at 1: true gives 1 to 1, one element, and false gives 1
// to 0, none.
int When(bool c) { return c ? 1 : 0; }

}  // namespace

// The valid phases choose the flash, the thermal efficiency whether it is the equilibrium one.
void KT_CONDENSERCRD::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads the options itself: a set is known by its own statement's reads.
    auto vl = [&] { return Is(VALIDPHASES.v(), "Vapor-Liquid"); };
    auto fw = [&] { return Is(VALIDPHASES.v(), "Vapor-Liquid-FreeWater"); };
    auto thermal = [&] { return Is(THERMALEFFTYPE.v(), "Vapor"); };
    auto sub = [&] { return Is(SUBCOOLED.v(), "Yes"); };
    // The first four sets exclude one another, so at most one main flash exists. With
    // Vapor-Liquid-FreeWater, a thermal efficiency of Vapor and subcooling on, the sets with an
    // element are 15, 17, 18 and 20.
    a.indexSet(12, KT_PFLASH2_SET1, KT_IntSetValue(1, When(vl() && !thermal())), pass);
    a.indexSet(13, KT_PFLASH2EQ_SET1, KT_IntSetValue(1, When(vl() && thermal())), pass);
    a.indexSet(14, KT_PFLASH2W_SET1, KT_IntSetValue(1, When(fw() && !thermal())), pass);
    a.indexSet(15, KT_PFLASH2WEQ_SET1, KT_IntSetValue(1, When(fw() && thermal())), pass);
    // Subcooling is independent of the thermal efficiency, but the valid phases still decide which
    // of the two subcooling sets gets the element.
    a.indexSet(16, KT_PLIQSUB_SET1, KT_IntSetValue(1, When(sub() && vl())), pass);
    a.indexSet(17, KT_PLWSUB_SET1, KT_IntSetValue(1, When(sub() && fw())), pass);
    // Depends on the thermal efficiency alone, whatever the phases.
    a.indexSet(18, KT_PVAPOUT_SET1, KT_IntSetValue(1, When(thermal())), pass);
    // The last two sets follow the phases only; neither efficiency nor subcooling affects them.
    a.indexSet(19, KT_PFLASH2ON_SET1, KT_IntSetValue(1, When(vl())), pass);
    a.indexSet(20, KT_PFLASH2WON_SET1, KT_IntSetValue(1, When(fw())), pass);
}

void KT_CONDENSERCRD::Assignments(kt::Assigner& a)
{
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(21, TIMESCALER, g->v());
    a.set(22, MJ_TO_GJ, 0.001);
    a.set(23, VALIDPHASES, "Vapor-Liquid");
    // HEATOPT must have its default before the choice near the end of this method, which reads it
    // to set the spec of QR again.
    a.set(24, HEATOPT, "Constant duty");
    a.set(25, LMTDFLOWDIR, "Countercurrent");
    a.set(26, EFFTYPE, "Vaporization");
    a.set(27, THERMALEFFTYPE, "None");
    a.set(28, QR, 0.0);
    a.spec(29, QR, 4);
    a.set(30, QHT.UPPER(), 1e10);
    a.set(31, QHT.LOWER(), -1e10);
    a.spec(32, TMED, 4);
    a.spec(33, A_EXCH, 4);
    a.spec(34, TMED_IN, 4);
    a.spec(35, FL_MED, 4);
    a.spec(36, MASS_MED, 4);
    a.spec(37, LAMBDA_HEAT, 4);
    auto& comps = ComponentList();
    EvenSplit(a, 38, comps, X);
    EvenSplit(a, 39, comps, X_EQ);
    EvenSplit(a, 40, comps, X1);
    EvenSplit(a, 41, comps, X1_EQ);
    EvenSplit(a, 42, comps, X2);
    EvenSplit(a, 43, comps, X2_EQ);
    EvenSplit(a, 44, comps, Y);
    EvenSplit(a, 45, comps, Y_EQ);
    EvenSplit(a, 46, comps, Z);
    EvenSplit(a, 47, comps, Z_EQ);
    // With this default both subcooling sets in IndexSets are empty.
    a.set(48, SUBCOOLED, "No");
    a.spec(49, DELTA_T_SUB, 4);
    EvenSplit(a, 50, comps, X_SUB);
    EvenSplit(a, 51, comps, X1_SUB);
    EvenSplit(a, 52, comps, X2_SUB);
    a.set(53, WATERDECANT, "Yes");
    a.spec(54, C0, 4);
    // Ordinals 55 to 75 belong to the helper, as the next statement here is 76.
    kt::condenser::HeatTransferDefaults(a, *this, 55);
    a.set(76, EFF_THERMAL_VAP, 1.0);
    a.spec(77, EFF_THERMAL_VAP, 4);
    a.set(78, EFF_THERMAL_LIQ, 1.0);
    a.spec(79, EFF_THERMAL_LIQ, 4);
    a.set(80, FV_BYPASS, 0.0);
    a.set(81, FL_BYPASS, 0.0);
    // The complete set of connected feeds. LiquidFeeds subtracts from it, so a feed missing here
    // would drop out of the liquid sums.
    a.set(82, ONS_TOT, (*FON).ConnectionSet().v());
    // Per flashed feed, component first.
    auto perFeed = [&](int ordinal, auto& array) {
        // An even split over the components for each feed in ONS: four components give 0.25
        // apiece. The division sits inside the loop over the same components, so it is never
        // reached with a count of zero. The ordinal is the same for the whole array.
        a.each(comps, [&](const char* c) {
            a.each(ONS, [&](const char* j) { a.set(ordinal, kt::at(array, c, j), 1.0 / SetElementCount(comps.v())); });
        });
    };
    perFeed(83, X_ON);
    perFeed(84, X1_ON);
    perFeed(85, X2_ON);
    perFeed(86, Y_ON);
    a.each(ONS, [&](const char* j) { a.set(87, kt::at(P_RATON, j), 1.0); });
    a.each(ONS, [&](const char* j) { a.spec(88, kt::at(P_RATON, j), 4); });
    EvenSplit(a, 89, comps, Y_HYT);

    // The Murphree option handed to the equilibrium flash; a missing element is skipped.
    if (Is(EFFTYPE.v(), "Murphree") && Is(THERMALEFFTYPE.v(), "Vapor")) {
        // A thermal efficiency of Vapor is what makes an equilibrium flash exist, and its only
        // index is 1. The phases then tell which of the two arrays holds it.
        if (Is(VALIDPHASES.v(), "Vapor-Liquid"))
            a.set(90, kt::mem(kt::at(PFLASH2EQ, 1), &KT_PROPS_FLASH2::EFFTYPE), static_cast<const char*>(EFFTYPE.v()));
        else
            a.set(91, kt::mem(kt::at(PFLASH2WEQ, 1), &KT_PROPS_FLASH2W::EFFTYPE), static_cast<const char*>(EFFTYPE.v()));
    }

    const char* heat = HEATOPT.v();
    // Unlike KT_CONDENSER, a constant duty gives spec 4 here whether or not heat streams are
    // connected.
    if (Is(heat, "Constant duty")) a.spec(92, QR, 4);
    else if (Is(heat, "Constant temperature")) a.spec(93, QR, 1);
    else if (Is(heat, "LMTD")) a.spec(94, QR, 1);
    else if (Is(heat, "Evaporating")) a.spec(95, QR, 1);

    kt::condenser::HeatTransferSpecs(a, *this, IN_VAP, 96);
}

// Feeds that are neither flashed nor taken as vapour. With ONS_TOT {A, B, C, D}, ONS {A} and
// ONSVAP {B}, the result is {C, D}. The subtraction works on the local set, which is built anew at
// each call and so follows changes in the three sets.
KT_StrSetValue KT_CONDENSERCRD::LiquidFeeds()
{
    KT_StrSetValue rest(ONS_TOT.v());
    rest -= ONS.v();
    rest -= ONSVAP.v();
    return rest;
}

// ---- numeric twins of the sums of the equations ----

namespace {

using namespace kt::condenser;
using kt::agg::ValueOf;

// Shared by the enthalpy sums over whole feeds, which differ only in the set of feeds they pass to
// OverFeeds.
double FlowTimesEnthalpy(KT_MATERIALPORT* p) { return Flow(p) * Enthalpy(p); }

}  // namespace

// The component is left unnamed because the total flow does not depend on it; the parameter only
// keeps the signature of a sum that stands inside a component loop.
double KT_CONDENSERCRD::Sigma190283880(KT_StringSetIter&) { return OverFeeds(*FON, (*FON).ConnectionSet().v(), Flow); }
double KT_CONDENSERCRD::Sigma190285224(KT_StringSetIter& c)
{
    // c.v() is the component the calling loop currently stands on, so the result changes as the
    // iterator moves.
    return OverFeeds(*FON, (*FON).ConnectionSet().v(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, c.v()); });
}
// The three methods after it return this same total, so a change here reaches them too.
double KT_CONDENSERCRD::Sigma190287344() { return OverFeeds(*FON, (*FON).ConnectionSet().v(), Flow); }
double KT_CONDENSERCRD::Sigma190288208() { return Sigma190287344(); }
double KT_CONDENSERCRD::Sigma190289416() { return Sigma190287344(); }
double KT_CONDENSERCRD::Sigma190290320() { return Sigma190287344(); }
double KT_CONDENSERCRD::Sigma190292744() { return OverFeeds(*FON, (*FON).ConnectionSet().v(), FlowTimesEnthalpy); }
double KT_CONDENSERCRD::Sigma190295688() { return Sigma190292744(); }
// Liquid feeds count with their whole flow, while flashed feeds add only their liquid part through
// FL_ON in the next sum. The vapour side is split likewise between FV_ON and ONSVAP. A flashed
// feed of 10 might thus add 4 as vapour and 6 as liquid.
double KT_CONDENSERCRD::Sigma190297456() { return OverFeeds(*FON, LiquidFeeds(), Flow); }
double KT_CONDENSERCRD::Sigma190297648()
{
    return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(kt::at(FL_ON, j)); });
}
double KT_CONDENSERCRD::Sigma190298256()
{
    return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(kt::at(FV_ON, j)); });
}
double KT_CONDENSERCRD::Sigma190298456() { return OverFeeds(*FON, ONSVAP.v(), Flow); }
double KT_CONDENSERCRD::Sigma190300432(KT_StringSetIter& c)
{
    // Vapour of one component from the flashed feeds. Y_ON is indexed by component and then feed,
    // the order perFeed fills it in; swapping the two would address the wrong element.
    return kt::agg::Sigma(ONS.v(), [&](const char* j) {
        return ValueOf(kt::at(FV_ON, j)) * ValueOf(kt::at(Y_ON, c.v(), j));
    });
}
double KT_CONDENSERCRD::Sigma190301280(KT_StringSetIter& c)
{
    // Vapour feeds are not flashed, so their own port composition is used in place of Y_ON.
    return OverFeeds(*FON, ONSVAP.v(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, c.v()); });
}
double KT_CONDENSERCRD::Sigma190302528(KT_StringSetIter& c)
{
    return OverFeeds(*FON, LiquidFeeds(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, c.v()); });
}
// Passes the same iterator on, so it evaluates for the component the caller stands on.
double KT_CONDENSERCRD::Sigma190306256(KT_StringSetIter& c) { return Sigma190300432(c); }
double KT_CONDENSERCRD::Sigma190307104(KT_StringSetIter& c) { return Sigma190301280(c); }
double KT_CONDENSERCRD::Sigma190310144()
{
    // Enthalpy brought by the flashed vapour, each flow weighted by its own HV_ON: flows of 4 and
    // 6 with enthalpies 10 and 20 give 160.
    return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(kt::at(FV_ON, j)) * ValueOf(kt::at(HV_ON, j)); });
}
double KT_CONDENSERCRD::Sigma190310856() { return OverFeeds(*FON, ONSVAP.v(), FlowTimesEnthalpy); }
// Together with the liquid of the flashed feeds in the next sum, this makes up the enthalpy that
// enters as liquid.
double KT_CONDENSERCRD::Sigma190311968() { return OverFeeds(*FON, LiquidFeeds(), FlowTimesEnthalpy); }
double KT_CONDENSERCRD::Sigma190313768()
{
    return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(kt::at(FL_ON, j)) * ValueOf(kt::at(HL_ON, j)); });
}
// From here on the methods repeat earlier sums under the numbers of later equations and delegate
// to them, so that the copies cannot drift apart.
double KT_CONDENSERCRD::Sigma190317248() { return Sigma190310144(); }
double KT_CONDENSERCRD::Sigma190317960() { return Sigma190310856(); }
double KT_CONDENSERCRD::Sigma190324000() { return Sigma190298256(); }
double KT_CONDENSERCRD::Sigma190324200() { return Sigma190298456(); }
double KT_CONDENSERCRD::Sigma190326008(KT_StringSetIter& c) { return Sigma190300432(c); }
double KT_CONDENSERCRD::Sigma190326856(KT_StringSetIter& c) { return Sigma190301280(c); }
// The heat-stream sums involve no feed group; they read only the connections of IN_HS.
double KT_CONDENSERCRD::Sigma190353936() { return HeatInflows(*IN_HS); }
double KT_CONDENSERCRD::Sigma190356960() { return HeatInflows(*IN_HS); }
double KT_CONDENSERCRD::Sigma190361832() { return HeatInflows(*IN_HS); }
double KT_CONDENSERCRD::Sigma190364872() { return HeatInflows(*IN_HS); }
