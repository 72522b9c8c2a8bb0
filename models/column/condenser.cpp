// Equilibrium-column condenser: option types, items, assignments, aggregate members and exports.
// Its equations are in condenser_equations.cpp.
#include "condenser.h"

#include "condenser_common.h"
#include "condenser_heat.h"

// Prepares a condenser model for solving: the four macros feed the shared class body, IndexSets
// decides which flash exists, and Assignments gives the members their values and specs.
// Assignments runs from fixed defaults to values derived from them, so TRUECOMPS is settled before
// the electrolyte flash is addressed, and HEATOPT has its default before the spec of QR is chosen
// from it. The Sigma methods at the end compute as plain numbers the sums that the equations state
// symbolically over feeds, components and heat streams.
#define KT_CLASS KT_CONDENSER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "condenser.def"
#define KT_TYPE_ID "Model CONDENSER\tV7.2"
#include "kt_class_impl.inc"

// The last argument lists the permitted values, each closed by a quote mark, so "Mass\"Mole\""
// holds two. The value before it need not head the list: HTCTYPE names Fixed, which is second in
// its own.
KT_STRING_OPTION_IMPL(KT_FLOWTYPE_CONDENSER, "Mass", "Mass\"Mole\"")
KT_STRING_OPTION_IMPL(KT_HEATOPTTYPE2_CONDENSER, "Constant duty",
                      "Constant duty\"Constant temperature\"Evaporating\"LMTD\"")
KT_STRING_OPTION_IMPL(KT_HTCTYPE_CONDENSER, "Fixed", "Film Coefficient\"Fixed\"Power-Law Medium\"Power-Law Process\"")
KT_STRING_OPTION_IMPL(KT_HXTYPE_CONDENSER, "Process on shell-side", "Process on shell-side\"Process on tube-side\"")

KT_DEFINE_EXPORTS(CONDENSER, KT_CONDENSER)
KT_DEFINE_WRAPPERS(KT_CONDENSER)
KT_DEFINE_WRAPPERS(KT_FLOWTYPE_CONDENSER)
KT_DEFINE_WRAPPERS(KT_HEATOPTTYPE2_CONDENSER)
KT_DEFINE_WRAPPERS(KT_HTCTYPE_CONDENSER)
KT_DEFINE_WRAPPERS(KT_HXTYPE_CONDENSER)

namespace {

using kt::Is;
using kt::condenser::EvenSplit;

}  // namespace

// At most one flash exists: the valid phases choose it, and for a vapour-liquid flash whether it
// works on true components.
void KT_CONDENSER::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads the options itself: a set is known by its own statement's reads.
    auto phases = [&](const char* want) { return Is(VALIDPHASES.v(), want); };
    // The set runs from 1 to the second argument, so a true condition gives the single index 1 and
    // a false one gives 1 to 0, which is empty.
    a.indexSet(10, KT_PFLASH2_SET1, KT_IntSetValue(1, phases("Vapor-Liquid") && Is(TRUECOMPS.v(), "No") ? 1 : 0), pass);
    a.indexSet(11, KT_PEFLASH2_SET1, KT_IntSetValue(1, phases("Vapor-Liquid") && Is(TRUECOMPS.v(), "Yes") ? 1 : 0), pass);
    a.indexSet(12, KT_PFLASH3_SET1, KT_IntSetValue(1, phases("Vapor-Liquid-Liquid") ? 1 : 0), pass);
    a.indexSet(13, KT_PFLASH2W_SET1, KT_IntSetValue(1, phases("Vapor-Liquid-FreeWater") ? 1 : 0), pass);
}

void KT_CONDENSER::Assignments(kt::Assigner& a)
{
    // Without the global, TIMESCALER keeps the value it already has.
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(14, TIMESCALER, g->v());
    a.set(15, MJ_TO_GJ, 0.001);
    a.set(16, VALIDPHASES, "Vapor-Liquid");
    a.set(17, HEATOPT, "Constant duty");
    a.set(18, LMTDFLOWDIR, "Countercurrent");
    a.set(19, QR, 0.0);
    // Only a starting spec: statements 68 to 72 write it again once HEATOPT is known.
    a.spec(20, QR, 4);
    a.set(21, QHT.UPPER(), 1e10);
    a.set(22, QHT.LOWER(), -1e10);
    a.spec(23, TMED, 4);
    a.spec(24, A_EXCH, 4);
    a.spec(25, TMED_IN, 4);
    a.spec(26, HEATCP, 4);
    a.spec(27, FL_MED, 4);
    a.spec(28, MASS_MED, 4);
    a.spec(29, LAMBDA_HEAT, 4);
    auto& comps = ComponentList();
    EvenSplit(a, 30, comps, X);
    EvenSplit(a, 31, comps, X1);
    EvenSplit(a, 32, comps, X2);
    EvenSplit(a, 33, comps, Y);
    // The last argument is the first ordinal the helper may use. The next statement here is 55,
    // which leaves it 34 to 54; a new statement must not take a number from that range.
    kt::condenser::HeatTransferDefaults(a, *this, 34);
    a.set(55, TRUECOMPS, "No");
    a.each(comps, [&](const char* c) { a.set(56, kt::at(GEN, c), 0.0); });

    // Electrolyte chemistry: the component list names it; CHEMID keeps the last of several.
    auto options = comps.Options();
    a.set(57, GLOBALCHEM, options("CHEMISTRY")->v());
    a.set(58, SIMAPP, options("TRUE-COMP")->v());
    // An empty GLOBALCHEM runs the loop zero times, and CHEMID then keeps its former value.
    a.each(GLOBALCHEM, [&](const char* e) { a.set(59, CHEMID, KT_Concat("Chemistry.", e)); });
    a.set(60, CHEMISTRYNAME, static_cast<const char*>(CHEMID.v()));
    a.each(SIMAPP, [&](const char* e) { a.set(61, SSIMAPP, e); });
    // True components only for a named chemistry, asked for, on a vapour-liquid flash.
    const bool trueComps = Is(SSIMAPP.v(), "Yes") && GLOBALCHEM.v() != KT_StrSetValue("<none>\"") &&
                           GLOBALCHEM.v() != KT_SetValue(8) && Is(VALIDPHASES.v(), "Vapor-Liquid");
    // IndexSets reads TRUECOMPS, so this choice also swaps PFLASH2 for PEFLASH2.
    if (trueComps) a.set(62, TRUECOMPS, "Yes");
    else a.set(63, TRUECOMPS, "No");
    // A lambda rather than a stored set, so the options are read at each use, after TRUECOMPS is
    // settled. The condition matches the one for KT_PEFLASH2_SET1; if the two differed, the loops
    // below could address a flash element that does not exist.
    auto electrolyte = [&] {
        return KT_IntSetValue(1, Is(VALIDPHASES.v(), "Vapor-Liquid") && Is(TRUECOMPS.v(), "Yes") ? 1 : 0);
    };
    a.each(electrolyte(), [&](int i) {
        a.set(64, kt::mem(kt::at(PEFLASH2, i), &KT_PROPS_EFLASH::VALIDPHASES), static_cast<const char*>(VALIDPHASES.v()));
    });
    a.each(electrolyte(), [&](int i) {
        auto* chemistry = kt::ptr(CHEMISTRYNAME);
        // With no chemistry name to hand over, the flash keeps its own.
        if (!chemistry) return;
        a.set(65, kt::mem(kt::at(PEFLASH2, i), &KT_PROPS_EFLASH::CHEMISTRYNAME),
              static_cast<const char*>(chemistry->v().v()));
    });

    a.set(66, ISEXTERNAL, false);
    // EquationSection states this connection under the same two conditions, so change both
    // together.
    if (ISEXTERNAL.v() && OUT_CHS.ISCONNECTED().v()) a.connect(67, HPC, OUT_HS, OUT_CHS);

    // A value outside the four options leaves QR with the spec from statement 20.
    const char* heat = HEATOPT.v();
    if (Is(heat, "Constant duty")) {
        // A duty fixed by the heat streams alone: some enter and none leaves.
        if (KT_SetValue(8) != (*IN_HS).ConnectionSet().v() && LogicalNot(OUT_HS.ISCONNECTED().v())) a.spec(68, QR, 1);
        else a.spec(69, QR, 4);
    } else if (Is(heat, "Constant temperature")) {
        a.spec(70, QR, 1);
    } else if (Is(heat, "LMTD")) {
        a.spec(71, QR, 1);
    } else if (Is(heat, "Evaporating")) {
        a.spec(72, QR, 1);
    }

    kt::condenser::HeatTransferSpecs(a, *this, VAPIN, 73);
}

// ---- numeric twins of the sums of the equations ----

namespace {

using namespace kt::condenser;

double AllFeeds(KT_KT_MIMATERIALPORT& feeds)
{
    // Total flow of the connected feeds.
    return OverFeeds(feeds, feeds.ConnectionSet().v(), [](auto* p) { return Flow(p); });
}

double AllFeeds(KT_KT_MIMATERIALPORT& feeds, const char* component)
{
    // Flow of one component over the feeds: 10 at a fraction of 0.2 and 30 at 0.4 give 2 + 12 =
    // 14.
    return OverFeeds(feeds, feeds.ConnectionSet().v(), [&](auto* p) { return Flow(p) * Fraction(p, component); });
}

}  // namespace

// Sums that recur in several equations have one method per occurrence, hence the equal bodies.
double KT_CONDENSER::Sigma190055128() { return AllFeeds(*FON); }
double KT_CONDENSER::Sigma190055672() { return AllFeeds(*FON); }
double KT_CONDENSER::Sigma190056016()
{
    // The same sum as generated() in EquationSection, which scales the outlet flow when true
    // components are used.
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(GEN, c)); });
}
double KT_CONDENSER::Sigma190061104(KT_StringSetIter& component) { return AllFeeds(*FON, component.v()); }
double KT_CONDENSER::Sigma190063656(KT_StringSetIter& component) { return AllFeeds(*FON, component.v()); }
double KT_CONDENSER::Sigma190067536()
{
    // Heat carried in by the feeds, the counterpart of fedHeat in EquationSection.
    return OverFeeds(*FON, (*FON).ConnectionSet().v(), [](auto* p) { return Flow(p) * Enthalpy(p); });
}
double KT_CONDENSER::Sigma190072936() { return HeatInflows(*IN_HS); }
double KT_CONDENSER::Sigma190074808() { return HeatInflows(*IN_HS); }
double KT_CONDENSER::Sigma190078312() { return HeatInflows(*IN_HS); }
double KT_CONDENSER::Sigma190081152() { return HeatInflows(*IN_HS); }
