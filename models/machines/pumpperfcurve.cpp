// Pump performance curve: option types, items, index sets, assignments and its one equation
// section for both passes.
#include "pumpperfcurve.h"

#include "perf_curve_common.h"
#include "kt_procedures.h"

// Computes a pump's head, power or pressure, and its efficiency, from tables or polynomials of
// flow and speed. NCURVE and NPOINT set the sizes that IndexSets turns into ranges; Assignments
// also fixes the table cells, fills curve 1 from a built-in relative curve and sets the bounds.
// EquationSection relates the chosen variables, looks up the curve, limits one side of the result
// and, when extrapolating by affinity laws, carries reference-speed values to the actual speed.
// Its statement numbers are also the keys of kCallIds, so both must change together.
#define KT_CLASS KT_PUMPPERFCURVE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pumpperfcurve.def"
#define KT_TYPE_ID "Model PUMPPERFCURVE\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_CURVEFORMATTYPE_PUMPPERFCURVE, "Tabular data", "Polynomials\"Tabular data\"")
KT_STRING_OPTION_IMPL(KT_PERFVARTYPE_PUMPPERFCURVE, "Head",
                      "Dis-Pressure\"Head\"Head-Coef\"None\"Power\"Pres-Change\"Pres-Ratio\"")
KT_STRING_OPTION_IMPL(KT_EFFVARTYPE_PUMPPERFCURVE, "Calculated", "Calculated\"None\"")
KT_STRING_OPTION_IMPL(KT_FLOWVARTYPE_PUMPPERFCURVE, "Vol-Flow", "Flow-Coef\"Mass-Flow\"Vol-Flow\"Vol-Flow/N\"")
KT_STRING_OPTION_IMPL(KT_INTERPOLATIONTYPE_PUMPPERFCURVE, "Hermite", "Harwell\"Hermite\"Linear\"")

KT_DEFINE_EXPORTS(PUMPPERFCURVE, KT_PUMPPERFCURVE)
KT_DEFINE_WRAPPERS(KT_PUMPPERFCURVE)
KT_DEFINE_WRAPPERS(KT_CURVEFORMATTYPE_PUMPPERFCURVE)
KT_DEFINE_WRAPPERS(KT_EFFVARTYPE_PUMPPERFCURVE)
KT_DEFINE_WRAPPERS(KT_FLOWVARTYPE_PUMPPERFCURVE)
KT_DEFINE_WRAPPERS(KT_INTERPOLATIONTYPE_PUMPPERFCURVE)
KT_DEFINE_WRAPPERS(KT_PERFVARTYPE_PUMPPERFCURVE)

using kt::Is;
using namespace kt::curves;

// A table with its two internal sets, as the sweeps take them.
#define KT_TABLE(N) N, KT_##N##_SET1, KT_##N##_SET2

void KT_PUMPPERFCURVE::IndexSets(kt::Assigner& a, int pass)
{
    // Each range is built from what was read for it, so that it knows what sized it.
    KT_IntSetValue curves(1, NCT.v());
    KT_IntSetValue points(1, NPT.v());
    KT_IntSetValue pointsE(1, NPTE.v());
    a.indexSet(5, KT_VOLFLOWTAB_SET1, curves, pass);
    a.indexSet(6, KT_VOLFLOWTAB_SET2, points, pass);
    a.indexSet(7, KT_MASSFLOWTAB_SET1, curves, pass);
    a.indexSet(8, KT_MASSFLOWTAB_SET2, points, pass);
    a.indexSet(9, KT_VOLFLOWNTAB_SET1, curves, pass);
    a.indexSet(10, KT_VOLFLOWNTAB_SET2, points, pass);
    a.indexSet(11, KT_FLOWCOEFTAB_SET1, curves, pass);
    a.indexSet(12, KT_FLOWCOEFTAB_SET2, points, pass);
    a.indexSet(13, KT_HEADTAB_SET1, curves, pass);
    a.indexSet(14, KT_HEADTAB_SET2, points, pass);
    a.indexSet(15, KT_HEADCOEFTAB_SET1, curves, pass);
    a.indexSet(16, KT_HEADCOEFTAB_SET2, points, pass);
    a.indexSet(17, KT_POWERTAB_SET1, curves, pass);
    a.indexSet(18, KT_POWERTAB_SET2, points, pass);
    a.indexSet(19, KT_PRESTAB_SET1, curves, pass);
    a.indexSet(20, KT_PRESTAB_SET2, points, pass);
    a.indexSet(21, KT_PRESRATIOTAB_SET1, curves, pass);
    a.indexSet(22, KT_PRESRATIOTAB_SET2, points, pass);
    a.indexSet(23, KT_PRESDIFFTAB_SET1, curves, pass);
    a.indexSet(24, KT_PRESDIFFTAB_SET2, points, pass);
    a.indexSet(25, KT_VOLFLOWTABE_SET1, curves, pass);
    a.indexSet(26, KT_VOLFLOWTABE_SET2, pointsE, pass);
    a.indexSet(27, KT_MASSFLOWTABE_SET1, curves, pass);
    a.indexSet(28, KT_MASSFLOWTABE_SET2, pointsE, pass);
    a.indexSet(29, KT_VOLFLOWNTABE_SET1, curves, pass);
    a.indexSet(30, KT_VOLFLOWNTABE_SET2, pointsE, pass);
    a.indexSet(31, KT_FLOWCOEFTABE_SET1, curves, pass);
    a.indexSet(32, KT_FLOWCOEFTABE_SET2, pointsE, pass);
    a.indexSet(33, KT_EFFTAB_SET1, curves, pass);
    a.indexSet(34, KT_EFFTAB_SET2, pointsE, pass);
    a.indexSet(35, KT_COEFP_SET1, KT_IntSetValue(1, NCP.v()), pass);
    // Four coefficient columns, matching the 4 given to SpecCells and to the coefficient matrix of
    // the curve call; the three must agree.
    a.indexSet(36, KT_COEFP_SET2, KT_IntSetValue("1\":4\""), pass);
    a.indexSet(37, KT_COEFE_SET1, KT_IntSetValue(1, NCP.v()), pass);
    a.indexSet(38, KT_COEFE_SET2, KT_IntSetValue("1\":4\""), pass);
    a.indexSet(39, KT_VOLFLOWR_SET1, KT_IntSetValue(1, NPOINTD.v()), pass);
    a.indexSet(40, KT_HEADR_SET1, KT_IntSetValue(1, NPOINTD.v()), pass);
    a.indexSet(41, KT_EFFR_SET1, KT_IntSetValue(1, NPOINTD.v()), pass);
}

namespace {

// The built-in relative curve: flow, head and efficiency over their values at point 7.
constexpr double kRelFlow[10] = {0, 0.1667, 0.3333, 0.5, 0.6667, 0.8333, 1, 1.1667, 1.3333, 1.4167};
// Scaled by an operating head of 50, this runs from 62.5 at zero flow through 50 at point 7 to 0
// at 1.4167 times the operating flow.
constexpr double kRelHead[10] = {1.25, 1.24, 1.23, 1.21, 1.17, 1.11, 1, 0.82, 0.49, 0};
constexpr double kRelEff[10] = {0.2, 0.4, 0.595, 0.765, 0.893, 0.975, 1, 0.93, 0.6, 0.2};

}  // namespace

// Works in order, later values replacing earlier ones: table sizes start at 1 and are raised for
// the chosen format, and after that they are read to walk the tables. The curve data and
// efficiency flows depend on options and the version set above them, so moving a block up would
// make it act on old values.
void KT_PUMPPERFCURVE::Assignments(kt::Assigner& a)
{
    a.set(42, BLOCKVERSION, "11.1");
    // Version "11.1" counts as 11 because the comparison is by integer part. From 12 upwards the
    // efficiency flow tables hold their own data; up to 11 they are copied from the performance
    // flows in Block B.
    LatestVersion(a, 43, *this);
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(44, PDRIVEN, static_cast<bool>(g->v()));
    a.set(45, CURVEFORMAT, "Tabular data");
    a.set(46, PERFVAR, "Head");
    a.set(47, EFFVAR, "Calculated");
    a.set(48, FLOWVAR, "Vol-Flow");
    a.set(49, NCURVE, 1);
    a.set(50, NPOINT, 10);
    a.set(51, NPOINTE, 10);
    a.set(52, NCURVES, KT_IntSetValue(1, NCURVE.v()));
    a.each(NCURVES, [&](int i) { a.set(53, kt::at(NPOINTS, i), NPOINT.v()); });
    a.each(NCURVES, [&](int i) { a.set(54, kt::at(NPOINTSE, i), NPOINTE.v()); });
    a.set(55, NCT, 1);
    a.set(56, NPT, 1);
    a.set(57, NPTE, 1);
    a.set(58, NCP, 1);
    a.set(59, EXTRAPOLATEAFFL, "No");
    a.set(60, INTERPOLATIONMETH, "Harwell");
    const bool tabular = Is(CURVEFORMAT.v(), "Tabular data");
    if (tabular) {
        // The selected format alone gets its real size. With NCURVE 3 and NPOINT 10, tabular data
        // gives NCT 3 and NPT 10 while NCP stays 1; polynomials give NCP 3 and leave the tables at
        // one cell.
        a.set(61, NCT, NCURVE.v());
        a.set(62, NPT, NPOINT.v());
        a.set(63, NPTE, NPOINTE.v());
    } else if (Is(CURVEFORMAT.v(), "Polynomials")) {
        a.set(64, NCP, NCURVE.v());
    }
    a.set(65, ACTSHAFTSPEED, 3600);
    a.set(66, REFSHAFTSPEED, 3600);
    a.spec(67, REFSHAFTSPEED, 4);
    // Exponents of the speed ratio in the affinity laws. At half the reference speed the head
    // falls to 0.5^2 = 0.25 of its reference value and the power to 0.5^3 = 0.125.
    a.set(68, AFFEE, 1);
    a.spec(69, AFFEE, 4);
    a.set(70, AFFEH, 2);
    a.spec(71, AFFEH, 4);
    a.set(72, AFFEP, 3);
    a.spec(73, AFFEP, 4);
    a.each(NCURVES, [&](int i) { a.set(74, kt::at(CSPEED, i), 3600); });
    a.each(NCURVES, [&](int i) { a.spec(75, kt::at(CSPEED, i), 4); });
    // Read here because the format block above has just settled them. The sweeps that follow fix
    // the cells of every flow and performance table, whichever variables the options select.
    const int nct = NCT.v(), npt = NPT.v(), npte = NPTE.v(), ncp = NCP.v();
    SpecCells(a, 76, KT_TABLE(VOLFLOWTAB), nct, npt);
    SpecCells(a, 77, KT_TABLE(MASSFLOWTAB), nct, npt);
    SpecCells(a, 78, KT_TABLE(VOLFLOWNTAB), nct, npt);
    SpecCells(a, 79, KT_TABLE(FLOWCOEFTAB), nct, npt);
    SpecCells(a, 80, KT_TABLE(HEADTAB), nct, npt);
    SpecCells(a, 81, KT_TABLE(HEADCOEFTAB), nct, npt);
    SpecCells(a, 82, KT_TABLE(POWERTAB), nct, npt);
    SpecCells(a, 83, KT_TABLE(PRESTAB), nct, npt);
    SpecCells(a, 84, KT_TABLE(PRESRATIOTAB), nct, npt);
    SpecCells(a, 85, KT_TABLE(PRESDIFFTAB), nct, npt);
    SpecCells(a, 86, KT_TABLE(VOLFLOWTABE), nct, npte);
    SpecCells(a, 87, KT_TABLE(MASSFLOWTABE), nct, npte);
    SpecCells(a, 88, KT_TABLE(VOLFLOWNTABE), nct, npte);
    SpecCells(a, 89, KT_TABLE(FLOWCOEFTABE), nct, npte);
    SpecCells(a, 90, KT_TABLE(EFFTAB), nct, npte);
    SpecCells(a, 91, KT_TABLE(COEFP), ncp, 4);
    SpecCells(a, 92, KT_TABLE(COEFE), ncp, 4);
    a.set(93, SCALEH, 1);
    a.spec(94, SCALEH, 4);
    a.set(95, SCALEE, 1);
    a.spec(96, SCALEE, 4);
    a.spec(97, IMPDIAM, 4);
    a.spec(98, NS_BEP, 4);
    // 5500 is also the constant of KT_Eqn5, so at this default the throat diameter equals IMPDIAM;
    // 2750 would halve it.
    a.set(99, NS_BEP, 5500);
    a.set(100, NPOINTD, 10);

    // Block A: curve 1 through the current operating point (point 7 of the relative curve).
    if (tabular && Is(FLOWVAR.v(), "Vol-Flow") && Is(PERFVAR.v(), "Head")) {
        for (int k = 1; k <= 10; ++k) a.set(100 + k, kt::at(VOLFLOWR, k), kRelFlow[k - 1]);
        for (int k = 1; k <= 10; ++k) a.set(110 + k, kt::at(HEADR, k), kRelHead[k - 1]);
        for (int k = 1; k <= 10; ++k) a.set(120 + k, kt::at(EFFR, k), kRelEff[k - 1]);
        auto* flow = kt::ptr(FV_IN);
        // Newer blocks keep efficiency flows of their own; for the rest Block B copies the row
        // written here, so it has to stay after Block A.
        const bool ownEffFlows = LATESTVERSION.v() > 11;
        // Stops at the shorter of the relative curve and the table: NPOINT 5 fills points 1 to 5
        // alone. A product is skipped when its relative value, or the inlet flow it needs, is
        // absent. With an inlet flow of 20, point 4 gets 0.5 * 20 = 10 and a head of 1.21 times
        // HEAD.
        a.each(KT_IntSetValue(1, std::min(NPOINTD.v(), NPOINT.v())), [&](int j) {
            auto* rf = kt::at(VOLFLOWR, j);
            if (flow && rf) a.set(131, kt::at(VOLFLOWTAB, 1, j), rf->v() * flow->v());
            if (auto* rh = kt::at(HEADR, j)) a.set(132, kt::at(HEADTAB, 1, j), rh->v() * HEAD.v());
            if (ownEffFlows && flow && rf) a.set(133, kt::at(VOLFLOWTABE, 1, j), rf->v() * flow->v());
            if (auto* re = kt::at(EFFR, j)) a.set(134, kt::at(EFFTAB, 1, j), re->v() * EFF.v());
        });
    }
    // Block B: older blocks read efficiency against the performance flows.
    if (tabular && Is(EFFVAR.v(), "Calculated") && LATESTVERSION.v() <= 11) {
        const char* f = FLOWVAR.v();
        if (Is(f, "Vol-Flow"))
            CopyCells(a, 135, KT_TABLE(VOLFLOWTABE), VOLFLOWTAB, nct, npt);
        else if (Is(f, "Mass-Flow"))
            CopyCells(a, 136, KT_TABLE(MASSFLOWTABE), MASSFLOWTAB, nct, npt);
        else if (Is(f, "Vol-Flow/N"))
            CopyCells(a, 137, KT_TABLE(VOLFLOWNTABE), VOLFLOWNTAB, nct, npt);
        else if (Is(f, "Flow-Coef"))
            CopyCells(a, 138, KT_TABLE(FLOWCOEFTABE), FLOWCOEFTAB, nct, npt);
    }

    // Bounds for the Limit calls. Lower ones are constants, upper ones apart from EFFMAX come from
    // the variable's own upper bound, and an external that resolves to nothing leaves its maximum
    // unset here. The small 1e-05 keeps the floors of volume flow, mass flow and efficiency above
    // zero.
    a.set(139, FVMIN, 1e-05);
    UpperOf(a, 140, FVMAX, FV_IN);
    a.set(141, FMMIN, 1e-05);
    UpperOf(a, 142, FMMAX, FM_IN);
    a.set(143, FLOWCOEFMIN, 0.0);
    UpperOf(a, 144, FLOWCOEFMAX, FLOWCOEF);
    a.set(145, FV_NMIN, 0.0);
    UpperOf(a, 146, FV_NMAX, FV_N);
    a.set(147, HEADMIN, 0.0);
    UpperOf(a, 148, HEADMAX, HEAD);
    a.set(149, HEADCOEFMIN, 0.0);
    UpperOf(a, 150, HEADCOEFMAX, HEADCOEF);
    a.set(151, BPOWERMIN, 0.0);
    UpperOf(a, 152, BPOWERMAX, BPOWER);
    a.set(153, PRESSMIN, 0.0);
    UpperOf(a, 154, PRESSMAX, P);
    a.set(155, PRATIOMIN, 0.0);
    UpperOf(a, 156, PRATIOMAX, PRATIO);
    a.set(157, PDIFFMIN, 0.0);
    UpperOf(a, 158, PDIFFMAX, PDIFF);
    a.set(159, EFFMIN, 1e-05);
    a.set(160, EFFMAX, 1.0);
}

namespace {

// Call identifiers of the curve and limit statements, by statement number.
const std::pair<int, int> kCallIds[] = {
    {8, 190861576},   {9, 190862400},   {11, 190863464},  {13, 190865424},  {14, 190866240},
    {16, 190867312},  {18, 190869488},  {19, 190870320},  {21, 190871424},  {23, 190873376},
    {24, 190874192},  {26, 190875304},  {28, 190877304},  {29, 190878120},  {31, 190879232},
    {33, 190881160},  {34, 190881976},  {36, 190883088},  {38, 190885016},  {39, 190885832},
    {41, 190886944},  {43, 190889072},  {44, 190889736},  {45, 190891376},  {46, 190892040},
    {47, 190894088},  {48, 190894920},  {50, 190895984},  {52, 190897944},  {53, 190898760},
    {55, 190899832},  {57, 190902008},  {58, 190902840},  {60, 190903944},  {62, 190905896},
    {63, 190906712},  {65, 190907824},  {67, 190909824},  {68, 190910648},  {70, 190911760},
    {72, 190913688},  {73, 190914504},  {75, 190915616},  {77, 190917544},  {78, 190918360},
    {80, 190919472},  {82, 190921600},  {83, 190922264},  {84, 190923904},  {85, 190924568},
    {86, 190926600},  {87, 190927432},  {89, 190928560},  {91, 190930496},  {92, 190931336},
    {94, 190932464},  {96, 190934576},  {97, 190935240},  {98, 190936880},  {99, 190937544},
    {100, 190939592}, {101, 190940464}, {103, 190941584}, {105, 190943544}, {106, 190944416},
    {108, 190945536}, {110, 190947672}, {111, 190948336}, {112, 190949984}, {113, 190950648},
};
// Statements absent from the table give 0. The gaps are the plain equations: a leaf starting at 8
// has calls 8, 9 and 11, while 10 and 12 are equations.
int CallId(int n) { return CallIdOf(kCallIds, n); }

}  // namespace

// A flow family, chosen by FLOWVAR, holds performance leaves, chosen by PERFVAR, and an efficiency
// part. Numbers are reserved for unchosen branches too, so an equation keeps its name whatever the
// options are. Five are set aside per leaf: with 8 as the first, operating-speed head begins at 8
// + 5 = 13.
template <class X>
void KT_PUMPPERFCURVE::EquationSection(X& x)
{
    using namespace kt::op;
    // The comparison ignores case, which is why "Vol-flow" below matches the option value
    // "Vol-Flow".
    auto is = [&](auto& option, const char* literal) { return XRValue::CompareCI(literal, x.read(option)) == 0; };
    // "Yes" picks the reference-speed arm, "No" the operating one, anything else neither.
    auto refOrOp = [&](auto&& ref, auto&& op) {
        if (is(EXTRAPOLATEAFFL, "Yes")) ref();
        else if (is(EXTRAPOLATEAFFL, "No")) op();
    };
    // One curve lookup: n its statement, eff whether it reads the efficiency curve.
    auto curve = [&](int n, bool eff, auto& speed, auto& values, auto& flows, auto& flow, auto& out) {
        // Tabulated data and polynomial coefficients are both passed, together with CURVEFORMAT,
        // so one call serves either format. The arguments are positional and their order must be
        // kept; eff switches the point counts and coefficients, while the caller supplies the
        // matching tables, flow and output.
        auto& points = eff ? NPTE : NPT;
        kt::call<KTProc_PPUMPCURVE>(x, EqnName(n), CallId(n), 0, [&](auto& a) {
            a.ref(CURVEFORMAT);
            a.ref(NCURVE);
            a.ref(eff ? NPOINTE : NPOINT);
            a.vector(kt::Over(NCURVES), [&](int i) { return kt::at(eff ? NPOINTSE : NPOINTS, i); });
            a.ref(speed);
            a.vector(kt::Over(NCURVES), [&](int i) { return kt::at(CSPEED, i); });
            a.matrix(kt::UpTo(NCT), kt::UpTo(points), [&](int i, int j) { return kt::at(values, i, j); });
            a.matrix(kt::UpTo(NCT), kt::UpTo(points), [&](int i, int j) { return kt::at(flows, i, j); });
            a.matrix(kt::UpTo(NCP), kt::UpTo(4), [&](int i, int j) { return kt::at(eff ? COEFE : COEFP, i, j); });
            a.ref(flow);
            a.ref(INTERPOLATIONMETH);
            a.ref(out);
        });
    };
    // A performance leaf: the lookup, then either the flow limited and the value tied
    // (pressure driven) or the value limited and the flow tied.
    auto leaf = [&](int n, auto& speed, auto& table, auto& flows, auto& flowU, auto& fmin, auto& fmax, auto& flowTo,
                    auto& valueU, auto& vmin, auto& vmax, auto& value) {
        // The lookup reads flowU and yields valueU, neither limited yet. The branch decides which
        // of the two passes through Limit; the other is tied by an equality, so either way a leaf
        // adds one lookup, one limit and one equation.
        curve(n, false, speed, table, flows, flowU, valueU);
        if (x.read(PDRIVEN)) {
            Limit(x, EqnName(n + 1), CallId(n + 1), flowU, fmin, fmax, flowTo);
            x.eq(EqnName(n + 2), Equals(value, valueU));
        } else {
            Limit(x, EqnName(n + 3), CallId(n + 3), valueU, vmin, vmax, value);
            x.eq(EqnName(n + 4), Equals(flowTo, flowU));
        }
    };
    // A flow family of statement 3; n0 numbers its first statement. Volume and mass flow read
    // five performance variables, the two others the head coefficient alone.
    auto family = [&](int n0, bool byFlow, auto& flows, auto& flowsE, auto& flowU, auto& fmin, auto& fmax,
                      auto& flowRef, auto& flowOp) {
        auto lim = [&](int n, auto& speed, auto& table, auto& flowTo, auto& valueU, auto& vmin, auto& vmax,
                       auto& value) { leaf(n, speed, table, flows, flowU, fmin, fmax, flowTo, valueU, vmin, vmax, value); };
        int effAt;
        if (byFlow) {
            // Pressure, ratio and change have no reference-speed form and are read at the actual
            // speed; "None" matches no branch and writes no leaf.
            if (is(PERFVAR, "Head"))
                refOrOp([&] { lim(n0, REFSHAFTSPEED, HEADTAB, flowRef, HEADU, HEADMIN, HEADMAX, HEADREF); },
                        [&] { lim(n0 + 5, ACTSHAFTSPEED, HEADTAB, flowOp, HEADU, HEADMIN, HEADMAX, HEAD); });
            else if (is(PERFVAR, "Power"))
                refOrOp([&] { lim(n0 + 10, REFSHAFTSPEED, POWERTAB, flowRef, BPOWERU, BPOWERMIN, BPOWERMAX, BPOWERREF); },
                        [&] { lim(n0 + 15, ACTSHAFTSPEED, POWERTAB, flowOp, BPOWERU, BPOWERMIN, BPOWERMAX, BPOWER); });
            else if (is(PERFVAR, "Dis-Pressure"))
                lim(n0 + 20, ACTSHAFTSPEED, PRESTAB, flowOp, PU, PRESSMIN, PRESSMAX, P);
            else if (is(PERFVAR, "Pres-Ratio"))
                lim(n0 + 25, ACTSHAFTSPEED, PRESRATIOTAB, flowOp, PRATIOU, PRATIOMIN, PRATIOMAX, PRATIO);
            else if (is(PERFVAR, "Pres-Change"))
                lim(n0 + 30, ACTSHAFTSPEED, PRESDIFFTAB, flowOp, PDIFFU, PDIFFMIN, PDIFFMAX, PDIFF);
            // Seven leaves of five numbers come first. For volume flow that is 8 + 35 = 43; the
            // efficiency part takes 43 to 46 and mass flow starts at 47.
            effAt = n0 + 35;
        } else {
            if (is(PERFVAR, "Head-Coef"))
                refOrOp([&] { lim(n0, REFSHAFTSPEED, HEADCOEFTAB, flowRef, HEADCOEFU, HEADCOEFMIN, HEADCOEFMAX, HEADCOEFREF); },
                        [&] { lim(n0 + 5, ACTSHAFTSPEED, HEADCOEFTAB, flowOp, HEADCOEFU, HEADCOEFMIN, HEADCOEFMAX, HEADCOEF); });
            effAt = n0 + 10;
        }
        // Efficiency is read at the flow the leaf has settled, not at flowU, and its value is
        // limited whether or not the run is pressure driven.
        if (is(EFFVAR, "Calculated"))
            refOrOp(
                [&] {
                    curve(effAt, true, REFSHAFTSPEED, EFFTAB, flowsE, flowRef, EFFU);
                    Limit(x, EqnName(effAt + 1), CallId(effAt + 1), EFFU, EFFMIN, EFFMAX, EFFREF);
                },
                [&] {
                    curve(effAt + 2, true, ACTSHAFTSPEED, EFFTAB, flowsE, flowOp, EFFU);
                    Limit(x, EqnName(effAt + 3), CallId(effAt + 3), EFFU, EFFMIN, EFFMAX, EFF);
                });
    };
    // Affinity law: value = (N / Nref)^e * value at Nref.
    auto affinity = [&](auto& exponent, auto& ref) { return Times(Power(Divide(ACTSHAFTSPEED, REFSHAFTSPEED), exponent), ref); };

    x.stmt([&] {
        if (is(FLOWVAR, "Mass-Flow")) {
            x.eq("KT_Eqn1", Equals(FM_IN, Times(F_IN, MW_IN)));
        } else if (is(FLOWVAR, "Vol-Flow/N")) {
            x.eq("KT_Eqn2", Equals(FV_IN, Times(FV_N, ACTSHAFTSPEED)));
        } else if (is(FLOWVAR, "Flow-Coef")) {
            x.eq("KT_Eqn3", Equals(Divide(FV_IN, UCF1), Times(Times(FLOWCOEF, TIPSPEED), DISTHROATAREA)));
            x.eq("KT_Eqn4", Equals(DISTHROATAREA, Times(0.25, Times(Times(PI, DISTHROATDIAM), DISTHROATDIAM))));
            x.eq("KT_Eqn5", Equals(Times(5500, DISTHROATDIAM), Times(IMPDIAM, NS_BEP)));
        }
    });
    x.stmt([&] {
        if (is(PERFVAR, "Head-Coef")) {
            // Tip speed from revolutions per minute: 3600 with a diameter of 0.3 gives 3600 *
            // 3.1416 * 0.3 / 60, about 56.5.
            x.eq("KT_Eqn6", Equals(Times(60, TIPSPEED), Times(Times(ACTSHAFTSPEED, PI), IMPDIAM)));
            x.eq("KT_Eqn7", Equals(HEAD, Times(0.001, Times(HEADCOEF, Sqr(TIPSPEED)))));
        }
    });
    x.stmt([&] {
        // The first argument is each family's opening statement number and must lie beyond the
        // last number of the family before it. Flow per speed and flow coefficient are passed as
        // both reference and operating flow, since the affinity laws leave them unchanged between
        // speeds.
        if (is(FLOWVAR, "Vol-flow"))
            family(8, true, VOLFLOWTAB, VOLFLOWTABE, FV_INU, FVMIN, FVMAX, FV_INREF, FV_IN);
        else if (is(FLOWVAR, "Mass-flow"))
            family(47, true, MASSFLOWTAB, MASSFLOWTABE, FM_INU, FMMIN, FMMAX, FM_INREF, FM_IN);
        else if (is(FLOWVAR, "Vol-flow/N"))
            family(86, false, VOLFLOWNTAB, VOLFLOWNTABE, FV_NU, FV_NMIN, FV_NMAX, FV_N, FV_N);
        else if (is(FLOWVAR, "Flow-Coef"))
            family(100, false, FLOWCOEFTAB, FLOWCOEFTABE, FLOWCOEFU, FLOWCOEFMIN, FLOWCOEFMAX, FLOWCOEF, FLOWCOEF);
    });
    x.stmt([&] {
        // Links the reference-speed arms to the actual speed, where the curve was read at
        // REFSHAFTSPEED and gave the REF variables. Flow scales in proportion, so 100 at 1800
        // corresponds to 200 at 3600, and the results come back through the exponents.
        if (!is(EXTRAPOLATEAFFL, "Yes")) return;
        if (is(FLOWVAR, "Vol-Flow"))
            x.eq("KT_Eqn114", Equals(FV_INREF, Times(REFSHAFTSPEED, Divide(FV_IN, ACTSHAFTSPEED))));
        else if (is(FLOWVAR, "Mass-Flow"))
            x.eq("KT_Eqn115", Equals(FM_INREF, Times(REFSHAFTSPEED, Divide(FM_IN, ACTSHAFTSPEED))));
        if (is(PERFVAR, "Head")) {
            x.eq("KT_Eqn116", Equals(HEAD, affinity(AFFEH, HEADREF)));
        } else if (is(PERFVAR, "Head-Coef")) {
            // The head coefficient is first turned into a head with the tip speed at
            // REFSHAFTSPEED; the affinity law then works on HEADREF as in the plain head case.
            x.eq("KT_Eqn117", Equals(Times(60, TIPSPEEDREF), Times(Times(REFSHAFTSPEED, PI), IMPDIAM)));
            x.eq("KT_Eqn118", Equals(HEADREF, Times(0.001, Times(HEADCOEFREF, Sqr(TIPSPEEDREF)))));
            x.eq("KT_Eqn119", Equals(HEAD, affinity(AFFEH, HEADREF)));
        } else if (is(PERFVAR, "Power")) {
            x.eq("KT_Eqn120", Equals(BPOWER, affinity(AFFEP, BPOWERREF)));
        }
        if (is(EFFVAR, "Calculated")) x.eq("KT_Eqn121", Equals(EFF, affinity(AFFEE, EFFREF)));
    });
}
