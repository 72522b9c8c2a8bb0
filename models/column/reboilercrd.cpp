// Petroleum-column reboiler: option type, items, index sets, assignments and exports. Its
// equations are in reboilercrd_equations.cpp.
#include "reboilercrd.h"

#include "condenser_common.h"

// These four names are the parameters of kt_class_impl.inc, so they must be defined before it is
// included.
#define KT_CLASS KT_REBOILERCRD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "reboilercrd.def"
#define KT_TYPE_ID "Model REBOILERCRD\tV7.2"
#include "kt_class_impl.inc"

// The first text is the default and the second lists the permitted ones, separated by quote marks.
// The same five texts are compared in Assignments and in the heat-input equations, and neither
// chain has a final else. A text renamed or added only here would therefore get no specification
// of QR and no duty equations.
KT_STRING_OPTION_IMPL(KT_HEATOPTTYPE2_REBOILERCRD, "Constant duty",
                      "Condensing\"Constant duty\"Constant temperature\"Dynamic\"LMTD\"")

KT_DEFINE_EXPORTS(REBOILERCRD, KT_REBOILERCRD)
KT_DEFINE_WRAPPERS(KT_REBOILERCRD)
KT_DEFINE_WRAPPERS(KT_HEATOPTTYPE2_REBOILERCRD)
KT_DEFINE_ELEMENT_ARRAY(KT_REBOILERCRD)

namespace {

using kt::at;
using kt::Is;

using kt::OneIf;

}  // namespace

// Each condition is read in place, so pass 1 sees what pass 0's assignments left.
void KT_REBOILERCRD::IndexSets(kt::Assigner& a, int pass)
{
    // The three helpers look the option up at each call instead of keeping its text, which is what
    // lets a later pass give a different answer.
    auto phases = [&](const char* want) { return static_cast<bool>(Is(VALIDPHASES.v(), want)); };
    auto thermal = [&](const char* want) { return static_cast<bool>(Is(THERMALEFFTYPE.v(), want)); };
    auto feeds = [&](const char* want) { return static_cast<bool>(Is(FEEDVALIDPHASES.v(), want)); };
    // Each set holds the index 1 or is empty, and the block of that name exists only in the first
    // case. That is why other code fetches at(PFLASH2, 1) and tests the result. The first four
    // conditions exclude one another: "Vapor-Liquid-FreeWater" with a thermal type of "Vapor"
    // fills only KT_PFLASH2WEQ_SET1 among them.
    a.indexSet(32, KT_PFLASH2_SET1, OneIf(phases("Vapor-Liquid") && thermal("None")), pass);
    a.indexSet(33, KT_PFLASH2EQ_SET1, OneIf(phases("Vapor-Liquid") && !thermal("None")), pass);
    a.indexSet(34, KT_PFLASH2W_SET1, OneIf(phases("Vapor-Liquid-FreeWater") && thermal("None")), pass);
    a.indexSet(35, KT_PFLASH2WEQ_SET1, OneIf(phases("Vapor-Liquid-FreeWater") && !thermal("None")), pass);
    a.indexSet(36, KT_PVAPOUT_SET1, OneIf(thermal("Vapor")), pass);
    // KT_SetValue(8) serves in this class as the empty set, so the comparison asks whether there
    // are feeds from above. ABOVES is itself filled in Assignments, so the answer can change
    // between passes.
    a.indexSet(37, KT_PVAPOUT2_SET1, OneIf(KT_SetValue(8) != ABOVES.v()), pass);
    a.indexSet(38, KT_PLIQOUT_SET1, OneIf(thermal("Liquid")), pass);
    // The feed flashes follow FEEDVALIDPHASES and not VALIDPHASES, so the feeds may be flashed
    // with other phases than the stage. Feeds from above and feeds on the stage share the one
    // option.
    a.indexSet(39, KT_PFLASH2AB_SET1, OneIf(feeds("Vapor-Liquid")), pass);
    a.indexSet(40, KT_PFLASH2WAB_SET1, OneIf(feeds("Vapor-Liquid-FreeWater")), pass);
    a.indexSet(41, KT_PFLASH2ON_SET1, OneIf(feeds("Vapor-Liquid")), pass);
    a.indexSet(42, KT_PFLASH2WON_SET1, OneIf(feeds("Vapor-Liquid-FreeWater")), pass);
}

// Order matters here: an option or set gets its default before a later line reads it or loops over
// it. The decisions on EFFTYPE and HEATOPT stand at the end for that reason. The leading number of
// each call identifies the assignment, and a call inside a loop uses one number for all its
// elements.
void KT_REBOILERCRD::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    // The global may be absent, in which case the pointer is null and this assignment is left out.
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(43, TIMESCALER, g->v());
    // One global feeds two variables, because the overflow equations take DEL_VL1 for the first
    // liquid and DEL_VL2 for the second.
    if (auto* g = kt::ptr(DEL_VL)) {
        a.set(44, DEL_VL1, g->v());
        a.set(45, DEL_VL2, g->v());
    }
    a.set(46, MJ_TO_GJ, 0.001);
    a.set(47, NSTAGE, 3);
    a.set(48, VALIDPHASES, "Vapor-Liquid");
    a.set(49, FEEDVALIDPHASES, "Vapor-Liquid");
    a.set(50, PUMPAB, KT_SetValue(8));
    a.set(51, HEATOPT, "Constant duty");
    a.set(52, LMTDFLOWDIR, "Countercurrent");
    a.set(53, ORIENTATION, "Vertical");
    a.set(54, H_TYPE, "Flat");
    a.set(55, LIQUIDHEAD.VALUE(), "No");
    a.set(56, ONEDUM, 1);
    a.set(57, NHYPASS, 0);
    // The range is built from NHYPASS, so that must be set first. With its default of 0 the range
    // from 1 to 0 holds no number.
    a.set(58, HYPASS, KT_IntSetValue(1, NHYPASS.v()));
    a.set(59, EFFTYPE, "Vaporization");
    a.set(60, THERMALEFFTYPE, "None");
    // Starts empty and is filled further down only for a Murphree efficiency with flashed feeds on
    // the stage.
    a.set(61, COMPTPSAR, KT_SetValue(8));
    a.set(62, COMPSUB, KT_SetValue(8));
    a.set(63, EQHEATCAP, "No");
    a.set(64, ENVHTTRANS, "No");

    auto& liqDraws = (*LIQDRAW).ConnectionSet();
    a.each(liqDraws, [&](const char* d) { a.set(65, at(FL_OVER, d), 0.0); });
    a.each((*VAPDRAW).ConnectionSet(), [&](const char* d) { a.set(66, at(FV_OVER, d), 0.0); });
    a.set(67, WD_OVER, 0.0);
    a.set(68, BOTTOMS_LIQ_OVER, 0.0);
    a.spec(69, E, 1);
    a.set(70, PHEAD, 0.0);
    a.set(71, PHEAD.LOWER(), 0);
    a.spec(72, VESHEAD, 4);
    a.set(73, VESHEAD.VALUE(), 0);
    a.each(comps, [&](const char* c) { a.spec(74, at(MC, c), 2); });
    a.spec(75, V, 4);
    a.set(76, QR, 0.0);
    a.spec(77, QR, 4);
    // The limits are equally wide on both sides, so heat may flow either way between the medium
    // and the stage.
    a.set(78, QHT.LOWER(), -1e10);
    a.set(79, QHT.UPPER(), 1e10);
    a.spec(80, TMED, 4);
    a.spec(81, UA, 4);
    a.spec(82, TMED_IN, 4);
    a.spec(83, HEATCP, 4);
    a.spec(84, FL_MED, 4);
    a.spec(85, LAMBDA_HEAT, 4);
    a.spec(86, MASS_MED, 4);
    a.spec(87, STAGEAREA, 4);
    a.set(88, EFFO, 1.0);
    a.spec(89, EFFO, 4);
    a.spec(90, DIAM, 4);
    a.spec(91, HT, 4);
    a.evenSplit(92, comps, Y);
    a.evenSplit(93, comps, Y_EQ);
    a.evenSplit(94, comps, X);
    a.evenSplit(95, comps, X_EQ);
    a.evenSplit(96, comps, X1);
    a.evenSplit(97, comps, X1_EQ);
    a.evenSplit(98, comps, X2);
    a.evenSplit(99, comps, X2_EQ);

    // Feeds above and on the stage: compositions by component and connection.
    auto share = [&] { return 1.0 / SetElementCount(comps.v()); };
    // Gives each component the same fraction in each feed, so the fractions of one feed sum to
    // one. With four components each element becomes 0.25. The feed set must already be assigned,
    // because an empty one leaves nothing to loop over.
    auto byFeed = [&](int ordinal, auto& array, KT_STRINGSET& feeds) {
        a.each(comps, [&](const char* i) { a.each(feeds, [&](const char* c) { a.set(ordinal, at(array, i, c), share()); }); });
    };
    a.set(100, ABOVES, (*FAB).ConnectionSet().v());
    byFeed(101, X_AB, ABOVES);
    byFeed(102, X1_AB, ABOVES);
    byFeed(103, X2_AB, ABOVES);
    byFeed(104, Y_AB, ABOVES);
    // A ratio of 1 puts the flash of a feed from above at the stage's own pressure, as KT_Eqn211
    // multiplies it by P.
    a.each(ABOVES, [&](const char* c) { a.set(105, at(P_RATAB, c), 1.0); });
    a.each(ABOVES, [&](const char* c) { a.spec(106, at(P_RATAB, c), 4); });
    // ONS_TOT takes each connection of FON while ONS and ONSVAP start empty. By default a feed is
    // therefore in neither of the two and counts whole as liquid. It is flashed only once it is
    // named in ONS, and counts whole as vapour only once named in ONSVAP.
    a.set(107, ONS_TOT, (*FON).ConnectionSet().v());
    a.set(108, ONS, KT_SetValue(8));
    a.set(109, ONSVAP, KT_SetValue(8));
    byFeed(110, X_ON, ONS);
    byFeed(111, Y_ON, ONS);
    a.each(ONS, [&](const char* c) { a.set(112, at(P_RATON, c), 1.0); });
    a.each(ONS, [&](const char* c) { a.spec(113, at(P_RATON, c), 4); });
    // Read after ONS has been assigned, since the efficiency decisions that follow depend on it.
    const bool onStage = KT_SetValue(8) != ONS.v();
    if (Is(EFFTYPE.v(), "Murphree") && onStage) a.set(114, COMPTPSAR, comps.v());
    a.each(liqDraws, [&](const char* d) { a.set(115, at(FML, d), 1.0); });
    a.each(liqDraws, [&](const char* d) { a.spec(116, at(FML, d), 4); });
    a.set(117, EFF_THERMAL_VAP, 1.0);
    a.spec(118, EFF_THERMAL_VAP, 4);
    a.set(119, EFF_THERMAL_LIQ, 1.0);
    a.spec(120, EFF_THERMAL_LIQ, 4);
    a.set(121, FV_BYPASS, 0.0);
    a.set(122, FL_BYPASS, 0.0);
    a.spec(123, EQUIPMASS, 4);
    // With a mass of 0 the vessel's heat term in KT_Eqn140 vanishes, so asking for the equipment's
    // heat capacity has no effect until a mass is given.
    a.set(124, EQUIPMASS, 0.0);
    a.spec(125, EQUIPCP, 4);
    a.set(126, EQUIPCP, 0.5);
    a.set(127, QENV, 0.0);
    a.spec(128, UENV, 4);
    a.set(129, UENV, 0.0005);

    // A Murphree efficiency needs feeds on the stage; without them the stage vaporizes.
    const bool murphree = Is(EFFTYPE.v(), "Murphree") && (onStage || KT_SetValue(8) != ONSVAP.v());
    // With a thermal efficiency the stage uses one of the equilibrium flashes, and that block
    // needs the efficiency type as well. Without one, nothing is passed on here.
    if (murphree) {
        if (!Is(THERMALEFFTYPE.v(), "None")) {
            const char* phases = VALIDPHASES.v();
            if (Is(phases, "Vapor-Liquid")) {
                // The block may not exist, so the pointer is tested first. The cast hands over the
                // option's text instead of the option object.
                if (auto* f = at(PFLASH2EQ, 1)) a.set(130, f->EFFTYPE, static_cast<const char*>(EFFTYPE.v()));
            } else if (Is(phases, "Vapor-Liquid-FreeWater")) {
                // Only free water has the two-liquid equilibrium flash; any other text has none.
                if (auto* f = at(PFLASH2WEQ, 1)) a.set(131, f->EFFTYPE, static_cast<const char*>(EFFTYPE.v()));
            }
        }
    } else {
        // The option itself is set back, so the equations' own test of EFFTYPE also sees
        // "Vaporization" and states no entering vapour.
        a.set(132, EFFTYPE, "Vaporization");
    }

    // QR gets code 1 wherever the equations tie it to something else: to the incoming heat streams
    // in KT_Eqn153, or to Q under the other four options. It gets code 4 in the remaining
    // constant-duty case. The test on IN_HS and OUT_HS must stay the same as the one around
    // KT_Eqn153, or the number of unknowns no longer fits the number of equations.
    const char* heat = HEATOPT.v();
    if (Is(heat, "Constant duty")) {
        if (KT_SetValue(8) != (*IN_HS).ConnectionSet().v() && LogicalNot(OUT_HS.ISCONNECTED().v()))
            a.spec(133, QR, 1);
        else
            a.spec(134, QR, 4);
    } else if (Is(heat, "Constant temperature")) {
        a.spec(135, QR, 1);
    } else if (Is(heat, "LMTD")) {
        a.spec(136, QR, 1);
    } else if (Is(heat, "Dynamic")) {
        a.spec(137, QR, 1);
    } else if (Is(heat, "Condensing")) {
        a.spec(138, QR, 1);
    }
}

// ---- numeric twins of the sums of the equations ----

// A name that is no connection of FON takes no part, as in the equations.
KT_StrSetValue KT_REBOILERCRD::VapourFeeds()
{
    KT_StrSetValue names(ONSVAP.v());
    names *= (*FON).ConnectionSet().v();
    return names;
}

// The names left after removing the flashed and the vapour feeds, kept only if they are
// connections. With ONS_TOT = {A, B, C}, ONS = {A} and ONSVAP = {B} the result is {C}. It must
// select the same feeds as the liquidFeeds range in the equations.
KT_StrSetValue KT_REBOILERCRD::LiquidFeeds()
{
    KT_StrSetValue rest(ONS_TOT.v());
    rest -= ONS.v();
    rest -= ONSVAP.v();
    rest *= (*FON).ConnectionSet().v();
    return rest;
}

namespace {

using namespace kt::condenser;
using kt::agg::ValueOf;
using kt::mem;

double FlowTimesEnthalpy(KT_MATERIALPORT* p) { return Flow(p) * Enthalpy(p); }

// Relief ports are a type of their own, so the feed helper does not fit them. The caller's term
// receives the port pointer and returns what is to be summed.
template <class F>
double OverReliefs(KT_KT_MOMATERIALPORTR& reliefs, F&& term)
{
    return kt::agg::Sigma(reliefs.ConnectionSet().v(), [&](const char* c) { return term(at(reliefs.CONNECTION, c)); });
}

double Draws(KT_KT_MOMATERIALPORT& draws)
{
    return kt::agg::Sigma(draws.ConnectionSet().v(), [&](const char* c) { return Flow(at(draws.CONNECTION, c)); });
}

}  // namespace

// This and the next two functions give the sums of one Murphree equation: the vapour of the
// flashed feeds, the same by component, and the vapour feeds by component. The group appears four
// times, once for each flash that can receive the vapour. The iterator is unnamed here because the
// total is the same for each component.
double KT_REBOILERCRD::Sigma196898696(KT_StringSetIter&) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)); }); }
double KT_REBOILERCRD::Sigma196899192(KT_StringSetIter& i) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)) * ValueOf(at(Y_ON, i.v(), j)); }); }
double KT_REBOILERCRD::Sigma196900040(KT_StringSetIter& i) { return OverFeeds(*FON, VapourFeeds(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, i.v()); }); }
double KT_REBOILERCRD::Sigma196902056(KT_StringSetIter&) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)); }); }
double KT_REBOILERCRD::Sigma196902552(KT_StringSetIter& i) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)) * ValueOf(at(Y_ON, i.v(), j)); }); }
double KT_REBOILERCRD::Sigma196903400(KT_StringSetIter& i) { return OverFeeds(*FON, VapourFeeds(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, i.v()); }); }
double KT_REBOILERCRD::Sigma196905664(KT_StringSetIter&) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)); }); }
double KT_REBOILERCRD::Sigma196906296(KT_StringSetIter& i) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)) * ValueOf(at(Y_ON, i.v(), j)); }); }
double KT_REBOILERCRD::Sigma196907144(KT_StringSetIter& i) { return OverFeeds(*FON, VapourFeeds(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, i.v()); }); }
double KT_REBOILERCRD::Sigma196909352(KT_StringSetIter&) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)); }); }
double KT_REBOILERCRD::Sigma196909984(KT_StringSetIter& i) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)) * ValueOf(at(Y_ON, i.v(), j)); }); }
double KT_REBOILERCRD::Sigma196910832(KT_StringSetIter& i) { return OverFeeds(*FON, VapourFeeds(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, i.v()); }); }
double KT_REBOILERCRD::Sigma196929448() { return kt::agg::Sigma(ComponentList().v(), [&](const char* j) { return ValueOf(at(MC, j)); }); }
double KT_REBOILERCRD::Sigma196930024(KT_StringSetIter& i) { return OverReliefs(*RELIEF, [&](KT_MATERIALPORTR* p) { return ValueOf(mem(p, &KT_MATERIALPORTR::F)) * ValueOf(at(mem(p, &KT_MATERIALPORTR::Z), i.v())); }); }
// The component balance takes in each feed whole, whether flashed or not, so this runs over all
// connections and not over VapourFeeds.
double KT_REBOILERCRD::Sigma196933536(KT_StringSetIter& i) { return OverFeeds(*FON, (*FON).ConnectionSet().v(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, i.v()); }); }
double KT_REBOILERCRD::Sigma196935120(KT_StringSetIter& i) { return kt::agg::Sigma(ABOVES.v(), [&](const char* j) { return ValueOf(at(FL_AB, j)) * ValueOf(at(X_AB, i.v(), j)); }); }
double KT_REBOILERCRD::Sigma196936592() { return OverReliefs(*RELIEF, [](KT_MATERIALPORTR* p) { return ValueOf(mem(p, &KT_MATERIALPORTR::F)); }); }
double KT_REBOILERCRD::Sigma196938696() { return OverFeeds(*FON, (*FON).ConnectionSet().v(), FlowTimesEnthalpy); }
double KT_REBOILERCRD::Sigma196940152() { return kt::agg::Sigma(ABOVES.v(), [&](const char* j) { return ValueOf(at(FL_AB, j)) * ValueOf(at(HL_AB, j)); }); }
double KT_REBOILERCRD::Sigma196941280() { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)); }); }
double KT_REBOILERCRD::Sigma196941472() { return OverFeeds(*FON, VapourFeeds(), Flow); }
double KT_REBOILERCRD::Sigma196942664() { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FL_ON, j)); }); }
double KT_REBOILERCRD::Sigma196942864() { return kt::agg::Sigma(ABOVES.v(), [&](const char* j) { return ValueOf(at(FL_AB, j)); }); }
// The liquid counterpart of the vapour feed total. Feeds named in ONS are missing from both, since
// their liquid and vapour parts are summed separately through FL_ON and FV_ON.
double KT_REBOILERCRD::Sigma196943056() { return OverFeeds(*FON, LiquidFeeds(), Flow); }
double KT_REBOILERCRD::Sigma196950352() { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)) * ValueOf(at(HV_ON, j)); }); }
double KT_REBOILERCRD::Sigma196951064() { return OverFeeds(*FON, VapourFeeds(), FlowTimesEnthalpy); }
double KT_REBOILERCRD::Sigma196953616(KT_StringSetIter& i) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FV_ON, j)) * ValueOf(at(Y_ON, i.v(), j)); }); }
double KT_REBOILERCRD::Sigma196954464(KT_StringSetIter& i) { return OverFeeds(*FON, VapourFeeds(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, i.v()); }); }
double KT_REBOILERCRD::Sigma196961584() { return Draws(*VAPDRAW); }
double KT_REBOILERCRD::Sigma196961824() { return kt::agg::Sigma(ABOVES.v(), [&](const char* j) { return ValueOf(at(FV_AB, j)); }); }
// The same total as Sigma196961584, offered with an iterator because it is used once for each
// component.
double KT_REBOILERCRD::Sigma196963120(KT_StringSetIter&) { return Draws(*VAPDRAW); }
double KT_REBOILERCRD::Sigma196964104(KT_StringSetIter& i) { return kt::agg::Sigma(ABOVES.v(), [&](const char* j) { return ValueOf(at(FV_AB, j)) * ValueOf(at(Y_AB, i.v(), j)); }); }
// Several equations contain the same sum, so the later functions forward to the first one. A
// change to that one reaches them all.
double KT_REBOILERCRD::Sigma196965848() { return Sigma196961584(); }
double KT_REBOILERCRD::Sigma196966696() { return kt::agg::Sigma(ABOVES.v(), [&](const char* j) { return ValueOf(at(FV_AB, j)) * ValueOf(at(HV_AB, j)); }); }
double KT_REBOILERCRD::Sigma196969544() { return Sigma196961584(); }
double KT_REBOILERCRD::Sigma196976296() { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FL_ON, j)) * ValueOf(at(HL_ON, j)); }); }
double KT_REBOILERCRD::Sigma196977008() { return Sigma196940152(); }
double KT_REBOILERCRD::Sigma196977760() { return OverFeeds(*FON, LiquidFeeds(), FlowTimesEnthalpy); }
double KT_REBOILERCRD::Sigma196981392(KT_StringSetIter& i) { return kt::agg::Sigma(ONS.v(), [&](const char* j) { return ValueOf(at(FL_ON, j)) * ValueOf(at(X_ON, i.v(), j)); }); }
double KT_REBOILERCRD::Sigma196982240(KT_StringSetIter& i) { return kt::agg::Sigma(ABOVES.v(), [&](const char* j) { return ValueOf(at(FL_AB, j)) * ValueOf(at(X_AB, i.v(), j)); }); }
double KT_REBOILERCRD::Sigma196983128(KT_StringSetIter& i) { return OverFeeds(*FON, LiquidFeeds(), [&](KT_MATERIALPORT* p) { return Flow(p) * Fraction(p, i.v()); }); }
double KT_REBOILERCRD::Sigma196989936() { return kt::agg::Sigma((*LIQDRAW).ConnectionSet().v(), [&](const char* j) { return ValueOf(at(FL_OVER, j)); }); }
double KT_REBOILERCRD::Sigma196990096() { return Draws(*LIQDRAW); }
double KT_REBOILERCRD::Sigma196991720() { return Sigma196989936(); }
double KT_REBOILERCRD::Sigma196991880() { return Sigma196990096(); }
// The one place where the incoming heat is summed. The five functions after it return the same
// value for the pass-on equations of the five heat options.
double KT_REBOILERCRD::Sigma197011232() { return kt::condenser::HeatInflows(*IN_HS); }
double KT_REBOILERCRD::Sigma197013176() { return Sigma197011232(); }
double KT_REBOILERCRD::Sigma197015616() { return Sigma197011232(); }
double KT_REBOILERCRD::Sigma197019328() { return Sigma197011232(); }
double KT_REBOILERCRD::Sigma197022864() { return Sigma197011232(); }
double KT_REBOILERCRD::Sigma197025928() { return Sigma197011232(); }
