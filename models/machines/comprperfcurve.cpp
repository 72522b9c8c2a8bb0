// Compressor performance curve: option types, items, index sets, assignments and its one
// equation section for both passes.
#include "comprperfcurve.h"

#include "kt_procedures.h"
#include "perf_curve_common.h"

// Describes a compressor performance curve block whose lookups give head, power, pressure or
// efficiency from flow and shaft speed. Assignments picks the defaults, sizes the tables through
// counts such as NCT, NPT and NCP, and can seed a first curve from the current operating point.
// IndexSets turns those same counts into the index ranges of every table, so a changed count
// resizes the arrays. EquationSection then reads the option strings to choose which lookups and
// algebraic equations exist. With EXTRAPOLATEFANL at Yes, lookups that have a reference variable
// run at the reference speed, and speed-ratio laws carry their results to the actual speed.
#define KT_CLASS KT_COMPRPERFCURVE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "comprperfcurve.def"
#define KT_TYPE_ID "Model COMPRPERFCURVE\tV7.2"
#include "kt_class_impl.inc"

// Each type takes its default first, then its choices, each closed by a quote mark. Assignments
// and EquationSection match the format, flow, performance, efficiency and head choices as text, so
// an entry renamed only here would match no branch and its equations would not be written.
KT_STRING_OPTION_IMPL(KT_CURVEFORMATTYPE_COMPRPERFCURVE, "Tabular data",
                      "Extended Polynomials\"Polynomials\"Tabular data\"")
KT_STRING_OPTION_IMPL(KT_PERFVARTYPE_COMPRPERFCURVE, "Head",
                      "Dis-Pressure\"Head\"Head-Coef\"None\"Power\"Pres-Change\"Pres-Ratio\"")
KT_STRING_OPTION_IMPL(KT_EFFVARTYPE_COMPRPERFCURVE, "Polytropic", "Isentropic\"None\"Polytropic\"")
KT_STRING_OPTION_IMPL(KT_FLOWVARTYPE_COMPRPERFCURVE, "Vol-Flow", "Flow-Coeff\"Mass-Flow\"Vol-Flow\"Vol-Flow/N\"")
KT_STRING_OPTION_IMPL(KT_HEADCALCTYPE_COMPRPERFCURVE, "Polytropic", "Isentropic\"None\"Polytropic\"")
KT_STRING_OPTION_IMPL(KT_INTERPOLATIONTYPE_COMPRPERFCURVE, "Harwell", "Harwell\"Hermite\"Linear\"")
KT_STRING_OPTION_IMPL(KT_OFFDESIGNOPTION_COMPRPERFCURVE, "None", "Corrected Flow\"Dimensionless\"None\"")
KT_STRING_OPTION_IMPL(KT_CORRECTEDFLOWOPTION_COMPRPERFCURVE, "Based on T and P", "Based on P and V\"Based on T and P\"")
KT_STRING_OPTION_IMPL(KT_CURVEDIMENSIONOPTION_COMPRPERFCURVE, "Quasi", "Quasi\"Quasi with gas constant\"")
KT_STRING_OPTION_IMPL(KT_DEFPRATIO_COMPRPERFCURVE, "Pout/Pin", "Pin/Pout\"Pout/Pin\"")
KT_STRING_OPTION_IMPL(KT_PINUNITS_COMPRPERFCURVE, "bar", "atm\"bar\"in-water\"kPa\"N/m2\"psi\"")
KT_STRING_OPTION_IMPL(KT_TINUNITS_COMPRPERFCURVE, "C", "C\"F\"K\"R\"")
KT_STRING_OPTION_IMPL(KT_GASCONSTUNITS_COMPRPERFCURVE, "cal/mol-K", "Btu/lbmol-R\"cal/mol-K\"J/kmol-K\"kcal/kmol-K\"")

KT_DEFINE_EXPORTS(COMPRPERFCURVE, KT_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_CURVEFORMATTYPE_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_PERFVARTYPE_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_EFFVARTYPE_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_FLOWVARTYPE_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_HEADCALCTYPE_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_INTERPOLATIONTYPE_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_OFFDESIGNOPTION_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_CORRECTEDFLOWOPTION_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_CURVEDIMENSIONOPTION_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_DEFPRATIO_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_PINUNITS_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_TINUNITS_COMPRPERFCURVE)
KT_DEFINE_WRAPPERS(KT_GASCONSTUNITS_COMPRPERFCURVE)

using kt::Is;
using namespace kt::curves;

// Expands a table name into the table and its two index sets: KT_TABLE(HEADTAB) gives HEADTAB,
// KT_HEADTAB_SET1, KT_HEADTAB_SET2. It relies on the sets keeping that naming pattern.
#define KT_TABLE(N) N, KT_##N##_SET1, KT_##N##_SET2

// SET1 runs over curves or polynomials and SET2 over points or coefficients. All ranges start at 1
// and come from counts held by the block, so they follow the curve format chosen in Assignments.
void KT_COMPRPERFCURVE::IndexSets(kt::Assigner& a, int pass)
{
    // Efficiency tables and their flows use their own point count, NPTE, so an efficiency curve
    // may have more or fewer points than the performance curve.
    KT_IntSetValue curves(1, NCT.v()), points(1, NPT.v()), pointsE(1, NPTE.v());
    KT_IntSetValue polys(1, NCP.v()), coefs(1, NCOEFS.v()), generic(1, NPOINTD.v());
    a.indexSet(3, KT_VOLFLOWTAB_SET1, curves, pass);
    a.indexSet(4, KT_VOLFLOWTAB_SET2, points, pass);
    a.indexSet(5, KT_MASSFLOWTAB_SET1, curves, pass);
    a.indexSet(6, KT_MASSFLOWTAB_SET2, points, pass);
    a.indexSet(7, KT_VOLFLOWNTAB_SET1, curves, pass);
    a.indexSet(8, KT_VOLFLOWNTAB_SET2, points, pass);
    a.indexSet(9, KT_FLOWCOEFTAB_SET1, curves, pass);
    a.indexSet(10, KT_FLOWCOEFTAB_SET2, points, pass);
    a.indexSet(11, KT_HEADTAB_SET1, curves, pass);
    a.indexSet(12, KT_HEADTAB_SET2, points, pass);
    a.indexSet(13, KT_HEADCOEFTAB_SET1, curves, pass);
    a.indexSet(14, KT_HEADCOEFTAB_SET2, points, pass);
    a.indexSet(15, KT_POWERTAB_SET1, curves, pass);
    a.indexSet(16, KT_POWERTAB_SET2, points, pass);
    a.indexSet(17, KT_PRESTAB_SET1, curves, pass);
    a.indexSet(18, KT_PRESTAB_SET2, points, pass);
    a.indexSet(19, KT_PRESRATIOTAB_SET1, curves, pass);
    a.indexSet(20, KT_PRESRATIOTAB_SET2, points, pass);
    a.indexSet(21, KT_PRESDIFFTAB_SET1, curves, pass);
    a.indexSet(22, KT_PRESDIFFTAB_SET2, points, pass);
    a.indexSet(23, KT_VOLFLOWTABE_SET1, curves, pass);
    a.indexSet(24, KT_VOLFLOWTABE_SET2, pointsE, pass);
    a.indexSet(25, KT_MASSFLOWTABE_SET1, curves, pass);
    a.indexSet(26, KT_MASSFLOWTABE_SET2, pointsE, pass);
    a.indexSet(27, KT_VOLFLOWNTABE_SET1, curves, pass);
    a.indexSet(28, KT_VOLFLOWNTABE_SET2, pointsE, pass);
    a.indexSet(29, KT_FLOWCOEFTABE_SET1, curves, pass);
    a.indexSet(30, KT_FLOWCOEFTABE_SET2, pointsE, pass);
    a.indexSet(31, KT_PEFFTAB_SET1, curves, pass);
    a.indexSet(32, KT_PEFFTAB_SET2, pointsE, pass);
    a.indexSet(33, KT_IEFFTAB_SET1, curves, pass);
    a.indexSet(34, KT_IEFFTAB_SET2, pointsE, pass);
    a.indexSet(35, KT_COEFP_SET1, polys, pass);
    a.indexSet(36, KT_COEFP_SET2, coefs, pass);
    a.indexSet(37, KT_COEFE_SET1, polys, pass);
    a.indexSet(38, KT_COEFE_SET2, coefs, pass);
    a.indexSet(39, KT_SURGEP_SET1, polys, pass);
    a.indexSet(40, KT_SURGEE_SET1, polys, pass);
    a.indexSet(41, KT_SWALLP_SET1, polys, pass);
    a.indexSet(42, KT_SWALLE_SET1, polys, pass);
    // Fixed at three whatever the curve format, because the surge equation reads entries 1 to 3 as
    // the constant, linear and quadratic terms in shaft speed.
    a.indexSet(43, KT_COEFSURGE_SET1, KT_IntSetValue("1\":3\""), pass);
    a.indexSet(44, KT_VOLFLOWR_SET1, generic, pass);
    a.indexSet(45, KT_HEADR_SET1, generic, pass);
    a.indexSet(46, KT_EFFR_SET1, generic, pass);
}

namespace {

// The generic compressor curve, relative to the operating point at point 6.
constexpr double kRelFlow[10] = {0, 0.09, 0.32, 0.43, 0.77, 1, 1.45, 1.91, 2.36, 2.82};
// Entry six is 1 in all three arrays, so scaling by the operating values puts that point exactly
// on the curve. The arrays are parallel: entry k of each belongs to the same point.
constexpr double kRelHead[10] = {0.49, 0.64, 0.79, 0.84, 0.96, 1, 1.07, 1.14, 1.18, 1.19};
// Efficiency peaks at 1.04 at 1.45 times the operating flow and drops to 0.17 at 2.82 times. The
// first entry is 0, at zero flow.
constexpr double kRelEff[10] = {0, 0.31, 0.64, 0.76, 0.94, 1, 1.04, 0.97, 0.63, 0.17};

}  // namespace

// Order matters here. Plain defaults come first, the format branch then overrides the counts, the
// cell loops use the settled counts, and the seeded curve and the changes for older or extended
// blocks come last. The number passed with each assignment identifies it and has to stay distinct
// from its neighbours.
void KT_COMPRPERFCURVE::Assignments(kt::Assigner& a)
{
    a.set(47, BLOCKVERSION, "11.1");
    LatestVersion(a, 48, *this);
    a.set(49, CURVEFORMAT, "Tabular data");
    a.set(50, PERFVAR, "Head");
    a.set(51, EFFVAR, "Isentropic");
    a.set(52, FLOWVAR, "Vol-Flow");
    a.set(53, NCURVE, 1);
    a.set(54, NPOINT, 10);
    a.set(55, NPOINTE, 10);
    a.set(56, NCURVES, KT_IntSetValue(1, NCURVE.v()));
    // Every curve starts with the common point count, which can differ per curve because NPOINTS
    // is indexed by curve.
    a.each(NCURVES, [&](int i) { a.set(57, kt::at(NPOINTS, i), NPOINT.v()); });
    a.each(NCURVES, [&](int i) { a.set(58, kt::at(NPOINTSE, i), NPOINTE.v()); });
    // One by one is the fallback size. Families of tables that the chosen format does not use keep
    // a single cell instead of disappearing, so the lookup call can still pass them.
    a.set(59, NCT, 1);
    a.set(60, NPT, 1);
    a.set(61, NPTE, 1);
    a.set(62, NCOEFS, 4);
    a.set(63, NCP, 1);
    a.set(64, EXTRAPOLATESS, "No");
    a.set(65, EXTRAPOLATEESS, "Yes");
    a.set(66, EXTRAPOLATEFANL, "Yes");
    a.set(67, HEADCALC, "Isentropic");
    a.set(68, INTERPOLATIONMETH, "Harwell");
    a.set(69, OFFDESIGN, "None");
    a.set(70, CORRECTEDFLOW, "Based on T and P");
    a.set(71, CURVEDIM, "Quasi");
    a.set(72, DEFINEPRATIO, "Pout/Pin");
    a.set(73, PINUNIT, "Bar");
    a.set(74, TINUNIT, "C");
    a.set(75, GASCONSTUNIT, "CAL/MOL-K");

    // These tests are taken once, after the defaults above, and steer both the sizes and the later
    // seeding.
    const bool tabular = Is(CURVEFORMAT.v(), "Tabular data");
    const bool withEff = !Is(EFFVAR.v(), "None");
    const bool extended = Is(CURVEFORMAT.v(), "Extended Polynomials");
    if (tabular) {
        a.set(76, NCT, NCURVE.v());
        a.set(77, NPT, NPOINT.v());
        // With EFFVAR at None the efficiency tables stay one point wide.
        if (withEff) a.set(78, NPTE, NPOINTE.v());
    } else if (Is(CURVEFORMAT.v(), "Polynomials")) {
        // One polynomial per curve with four coefficients. Three curves give a 3 by 4 coefficient
        // table, while the tabular counts stay at 1.
        a.set(79, NCP, NCURVE.v());
        a.set(80, NCOEFS, 4);
    } else if (extended) {
        // The extended form uses a single polynomial with eight coefficients, however many curves
        // NCURVE asks for. This is why its surge value is handled at index 1 only.
        a.set(81, NCP, 1);
        a.set(82, NCOEFS, 8);
    }

    // Equal speeds make the speed ratio 1, so reference and actual values coincide until one of
    // them is changed.
    a.set(83, ACTSHAFTSPEED, 3600);
    a.set(84, REFSHAFTSPEED, 3600);
    a.spec(85, REFSHAFTSPEED, 4);
    // Exponents on the speed ratio for efficiency, head and power. With these defaults, running at
    // 1800 against a reference of 3600 gives 0.5, 0.25 and 0.125 of the reference values.
    a.set(86, FANEE, 1);
    a.spec(87, FANEE, 4);
    a.set(88, FANEH, 2);
    a.spec(89, FANEH, 4);
    a.set(90, FANEP, 3);
    a.spec(91, FANEP, 4);
    a.each(NCURVES, [&](int i) { a.spec(92, kt::at(CSPEED, i), 4); });
    // Read only after the format branch, since earlier values would still be the fallback of 1. A
    // default tabular block has nct 1, npt 10 and npte 10 here.
    const int nct = NCT.v(), npt = NPT.v(), npte = NPTE.v(), ncp = NCP.v(), ncoefs = NCOEFS.v();
    SpecCells(a, 93, KT_TABLE(VOLFLOWTAB), nct, npt);
    SpecCells(a, 94, KT_TABLE(MASSFLOWTAB), nct, npt);
    SpecCells(a, 95, KT_TABLE(VOLFLOWNTAB), nct, npt);
    SpecCells(a, 96, KT_TABLE(FLOWCOEFTAB), nct, npt);
    SpecCells(a, 97, KT_TABLE(HEADTAB), nct, npt);
    SpecCells(a, 98, KT_TABLE(HEADCOEFTAB), nct, npt);
    SpecCells(a, 99, KT_TABLE(POWERTAB), nct, npt);
    SpecCells(a, 100, KT_TABLE(PRESTAB), nct, npt);
    SpecCells(a, 101, KT_TABLE(PRESRATIOTAB), nct, npt);
    SpecCells(a, 102, KT_TABLE(PRESDIFFTAB), nct, npt);
    SpecCells(a, 103, KT_TABLE(VOLFLOWTABE), nct, npte);
    SpecCells(a, 104, KT_TABLE(MASSFLOWTABE), nct, npte);
    SpecCells(a, 105, KT_TABLE(VOLFLOWNTABE), nct, npte);
    SpecCells(a, 106, KT_TABLE(FLOWCOEFTABE), nct, npte);
    SpecCells(a, 107, KT_TABLE(PEFFTAB), nct, npte);
    SpecCells(a, 108, KT_TABLE(IEFFTAB), nct, npte);
    SpecCells(a, 109, KT_TABLE(COEFP), ncp, ncoefs);
    SpecCells(a, 110, KT_TABLE(COEFE), ncp, ncoefs);
    // One-index counterpart of SpecCells, applying the same specification to the first n entries
    // of an array.
    auto specAll = [&](int ordinal, auto& array, auto& set, int n) {
        Cells(array, set, n, [&](int, auto* e) { a.spec(ordinal, e, 4); });
    };
    specAll(111, SURGEP, KT_SURGEP_SET1, ncp);
    specAll(112, SURGEE, KT_SURGEE_SET1, ncp);
    specAll(113, SWALLP, KT_SWALLP_SET1, ncp);
    specAll(114, SWALLE, KT_SWALLE_SET1, ncp);
    a.set(115, SCALEH, 1);
    a.spec(116, SCALEH, 4);
    a.set(117, SCALEE, 1);
    a.spec(118, SCALEE, 4);
    specAll(119, COEFSURGE, KT_COEFSURGE_SET1, 3);
    a.spec(120, IMPDIAM, 4);
    a.set(121, EFFMIN, 1e-05);
    a.set(122, EFFMAX, 1.0);
    // Matches the ten entries of the generic arrays above, which the loops below read as k - 1.
    a.set(123, NPOINTD, 10);

    // A first curve through the current operating point (point 6 of the generic curve).
    if (tabular && Is(FLOWVAR.v(), "Vol-Flow") && Is(PERFVAR.v(), "Head")) {
        // Each point has its own assignment number: flows take 124 to 133, heads 134 to 143 and
        // efficiencies 144 to 153. The next statement starts at 154, so an eleventh point would
        // need everything after it renumbered.
        for (int k = 1; k <= 10; ++k) a.set(123 + k, kt::at(VOLFLOWR, k), kRelFlow[k - 1]);
        for (int k = 1; k <= 10; ++k) a.set(133 + k, kt::at(HEADR, k), kRelHead[k - 1]);
        for (int k = 1; k <= 10; ++k) a.set(143 + k, kt::at(EFFR, k), kRelEff[k - 1]);
        // Above version 11 the efficiency curve gets its own flows here. At 11 and below the copy
        // further down fills them, so the two paths exclude each other.
        const bool ownEffFlows = LATESTVERSION.v() > 11;
        // Stops at the shorter of the generic curve and the table: NPOINT 20 still fills ten
        // points, and NPOINT 6 ends exactly at the operating point. Only curve 1 is filled.
        a.each(KT_IntSetValue(1, std::min(NPOINTD.v(), NPOINT.v())), [&](int j) {
            auto* rf = kt::at(VOLFLOWR, j);
            // With FV_IN at 100 the row becomes 0, 9, 32, 43, 77, 100 and so on up to 282.
            if (rf) a.set(154, kt::at(VOLFLOWTAB, 1, j), FV_IN.v() * rf->v());
            if (auto* rh = kt::at(HEADR, j)) {
                // The head that scales the curve has to be the one HEADCALC selects, because the
                // lookup later returns its result into that same variable. With HEADCALC at None
                // no head is written.
                if (Is(HEADCALC.v(), "Isentropic")) a.set(155, kt::at(HEADTAB, 1, j), ISENHEAD.v() * rh->v());
                else if (Is(HEADCALC.v(), "Polytropic")) a.set(156, kt::at(HEADTAB, 1, j), POLYHEAD.v() * rh->v());
            }
            if (ownEffFlows && rf) a.set(157, kt::at(VOLFLOWTABE, 1, j), FV_IN.v() * rf->v());
            if (auto* re = kt::at(EFFR, j)) {
                if (Is(EFFVAR.v(), "Polytropic")) a.set(158, kt::at(PEFFTAB, 1, j), PEFF.v() * re->v());
                else if (Is(EFFVAR.v(), "Isentropic")) a.set(159, kt::at(IEFFTAB, 1, j), IEFF.v() * re->v());
            }
        });
    }
    // Older blocks read efficiency against the performance flows.
    if (tabular && withEff && LATESTVERSION.v() <= 11) {
        // Only the flow table matching FLOWVAR is copied, as the efficiency lookup reads the table
        // of that same flow kind.
        const char* f = FLOWVAR.v();
        if (Is(f, "Vol-Flow"))
            CopyCells(a, 160, KT_TABLE(VOLFLOWTABE), VOLFLOWTAB, nct, npt);
        else if (Is(f, "Mass-Flow"))
            CopyCells(a, 161, KT_TABLE(MASSFLOWTABE), MASSFLOWTAB, nct, npt);
        else if (Is(f, "Vol-Flow/N"))
            CopyCells(a, 162, KT_TABLE(VOLFLOWNTABE), VOLFLOWNTAB, nct, npt);
        else if (Is(f, "Flow-Coeff"))
            CopyCells(a, 163, KT_TABLE(FLOWCOEFTABE), FLOWCOEFTAB, nct, npt);
    }
    // The extended polynomials compute their surge value (statement 3): it is no longer given.
    if (extended) {
        // Has to follow the loops above, which gave these two entries the specification 4. The
        // third statement of the equation section supplies one equation for each of them.
        a.spec(164, kt::at(SURGEP, 1), 1);
        a.spec(165, kt::at(SURGEE, 1), 1);
    }
}

namespace {

// Keyed by the number that also names the equation, and covering 9 to 62 without a gap: volume
// flow 9 to 25, mass flow 26 to 42, flow per speed 43 to 52, flow coefficient 53 to 62.
// Renumbering a call below means changing its key here.
const std::pair<int, int> kCallIds[] = {
    {9, 188568224},  {10, 188570304}, {11, 188572600}, {12, 188574672}, {13, 188577056}, {14, 188579096},
    {15, 188581240}, {16, 188583304}, {17, 188585368}, {18, 188587632}, {19, 188588312}, {20, 188590352},
    {21, 188591032}, {22, 188593304}, {23, 188593984}, {24, 188596024}, {25, 188596704}, {26, 188599360},
    {27, 188601432}, {28, 188603736}, {29, 188605816}, {30, 188608192}, {31, 188610232}, {32, 188612368},
    {33, 188614432}, {34, 188616496}, {35, 188618760}, {36, 188619440}, {37, 188621480}, {38, 188622160},
    {39, 188624432}, {40, 188625112}, {41, 188627152}, {42, 188627832}, {43, 188630328}, {44, 188632400},
    {45, 188634608}, {46, 188635288}, {47, 188637328}, {48, 188638008}, {49, 188640272}, {50, 188640952},
    {51, 188642992}, {52, 188643672}, {53, 188646176}, {54, 188648256}, {55, 188650472}, {56, 188651152},
    {57, 188653200}, {58, 188653880}, {59, 188656152}, {60, 188656832}, {61, 188658880}, {62, 188659560},
};
int CallId(int n) { return CallIdOf(kCallIds, n); }

}  // namespace

// Five statements: relations between flow variables, head from head coefficient, surge value,
// curve lookups, and speed scaling. The lambdas before them only build pieces and write nothing
// until a statement calls them. Names 1 to 8 and 63 to 74 are written directly, while 9 to 62 are
// computed from base numbers.
template <class X>
void KT_COMPRPERFCURVE::EquationSection(X& x)
{
    using namespace kt::op;
    // Has to ignore case: the lookup statement tests "Vol-flow" and "Mass-flow" while the options
    // spell them "Vol-Flow" and "Mass-Flow".
    auto is = [&](auto& option, const char* literal) { return XRValue::CompareCI(literal, x.read(option)) == 0; };
    // Yes means look up at reference conditions and scale later; No means look up directly at
    // actual conditions. Any other text writes nothing.
    auto yesOrNo = [&](auto&& yes, auto&& no) {
        if (is(EXTRAPOLATEFANL, "Yes")) yes();
        else if (is(EXTRAPOLATEFANL, "No")) no();
    };
    // One lookup: value, surge margin and stonewall margin of the performance (eff false) or
    // efficiency curve at a flow and speed.
    auto lookup = [&](int n, bool eff, auto& speed, auto& values, auto& flows, auto& flow, auto& out) {
        // The flag has to switch counts, limits, tables and coefficients together, or the matrix
        // bounds would no longer fit the arrays passed.
        auto& points = eff ? NPTE : NPT;
        auto& surge = eff ? SURGEE : SURGEP;
        auto& stonewall = eff ? SWALLE : SWALLP;
        kt::call<KTProc_PPCURVE>(x, EqnName(n), CallId(n), 0, [&](auto& a) {
            // The procedure gets tables and polynomial coefficients alike, with CURVEFORMAT
            // telling them apart. The sequence of these calls is the argument order, so keep it
            // when editing.
            a.ref(CURVEFORMAT);
            a.ref(NCURVE);
            a.ref(eff ? NPOINTE : NPOINT);
            a.vector(kt::Over(NCURVES), [&](int i) { return kt::at(eff ? NPOINTSE : NPOINTS, i); });
            a.ref(eff ? EXTRAPOLATEESS : EXTRAPOLATESS);
            a.ref(speed);
            a.vector(kt::Over(NCURVES), [&](int i) { return kt::at(CSPEED, i); });
            // Outside the tabular format both bounds are 1, so a single cell is passed.
            a.matrix(kt::UpTo(NCT), kt::UpTo(points), [&](int c, int p) { return kt::at(values, c, p); });
            a.matrix(kt::UpTo(NCT), kt::UpTo(points), [&](int c, int p) { return kt::at(flows, c, p); });
            a.matrix(kt::UpTo(NCP), kt::UpTo(NCOEFS), [&](int c, int k) { return kt::at(eff ? COEFE : COEFP, c, k); });
            a.vector(kt::UpTo(NCP), [&](int c) { return kt::at(surge, c); });
            a.vector(kt::UpTo(NCP), [&](int c) { return kt::at(stonewall, c); });
            a.ref(flow);
            a.ref(INTERPOLATIONMETH);
            a.ref(out);
            // Margins have separate outputs for performance and efficiency, since one flow arm can
            // run both lookups and they would otherwise share a result.
            a.ref(eff ? ABVSRGE : ABVSRG);
            a.ref(eff ? BLWSWLE : BLWSWL);
        });
    };
    // The efficiency part of an arm, numbered from n: lookup and limit, polytropic then isentropic.
    auto efficiency = [&](int n, auto& flowsE, auto& flowRef, auto& flowOp) {
        // Takes four numbers: m and m + 1 for the reference lookup and its limit, m + 2 and m + 3
        // for the actual ones. From n = 18, polytropic uses 18 to 21 and isentropic 22 to 25.
        auto arm = [&](int m, auto& table, auto& ref, auto& op) {
            yesOrNo(
                [&] {
                    // The raw result goes to EFFU and the limited one to the reference efficiency.
                    // Speed scaling comes afterwards, so the bounds apply to the reference value
                    // and not to the scaled one.
                    lookup(m, true, REFSHAFTSPEED, table, flowsE, flowRef, EFFU);
                    Limit(x, EqnName(m + 1), CallId(m + 1), EFFU, EFFMIN, EFFMAX, ref);
                },
                [&] {
                    lookup(m + 2, true, ACTSHAFTSPEED, table, flowsE, flowOp, EFFU);
                    Limit(x, EqnName(m + 3), CallId(m + 3), EFFU, EFFMIN, EFFMAX, op);
                });
        };
        if (is(EFFVAR, "Polytropic")) arm(n, PEFFTAB, PEFFREF, PEFF);
        else if (is(EFFVAR, "Isentropic")) arm(n + 4, IEFFTAB, IEFFREF, IEFF);
    };
    // The volume- and mass-flow arms, numbered from n0. Their head lookups nest the two tests
    // differently: extrapolation outside the head calculation by volume, inside it by mass.
    auto byFlow = [&](int n0, bool extrapolationOutside, auto& flows, auto& flowsE, auto& flowRef, auto& flowOp) {
        // Keeps speed and flow paired: reference speed goes with reference flow, actual speed with
        // actual flow. Mixing them would read the curve at a point the scaling equations do not
        // describe.
        auto at = [&](int n, bool ref, auto& table, auto& out) {
            if (ref) lookup(n, false, REFSHAFTSPEED, table, flows, flowRef, out);
            else lookup(n, false, ACTSHAFTSPEED, table, flows, flowOp, out);
        };
        if (is(PERFVAR, "Head")) {
            if (extrapolationOutside) {
                // Numbering here is reference isentropic, reference polytropic, actual isentropic,
                // actual polytropic, for example 9, 10, 11, 12.
                auto head = [&](int n, bool ref) {
                    if (is(HEADCALC, "Isentropic")) at(n, ref, HEADTAB, ref ? ISENHEADREF : ISENHEAD);
                    else if (is(HEADCALC, "Polytropic")) at(n + 1, ref, HEADTAB, ref ? POLYHEADREF : POLYHEAD);
                };
                yesOrNo([&] { head(n0, true); }, [&] { head(n0 + 2, false); });
            } else if (is(HEADCALC, "Isentropic")) {
                // The mass arm orders the same four cases by head type first: 26 and 27 are
                // isentropic reference and actual, 28 and 29 polytropic. Merging the two nestings
                // would attach different numbers to the calls.
                yesOrNo([&] { at(n0, true, HEADTAB, ISENHEADREF); }, [&] { at(n0 + 1, false, HEADTAB, ISENHEAD); });
            } else if (is(HEADCALC, "Polytropic")) {
                yesOrNo([&] { at(n0 + 2, true, HEADTAB, POLYHEADREF); }, [&] { at(n0 + 3, false, HEADTAB, POLYHEAD); });
            }
        } else if (is(PERFVAR, "Power")) {
            yesOrNo([&] { at(n0 + 4, true, POWERTAB, BPOWERREF); }, [&] { at(n0 + 5, false, POWERTAB, BPOWER); });
        } else if (is(PERFVAR, "Dis-Pressure")) {
            // Discharge pressure, pressure ratio and pressure change are looked up at the actual
            // speed even with EXTRAPOLATEFANL at Yes, because the last statement has no scaling
            // law for them.
            at(n0 + 6, false, PRESTAB, P);
        } else if (is(PERFVAR, "Pres-Ratio")) {
            at(n0 + 7, false, PRESRATIOTAB, PRATIO);
        } else if (is(PERFVAR, "Pres-Change")) {
            at(n0 + 8, false, PRESDIFFTAB, PDIFF);
        }
        // The nine numbers before this belong to performance, so efficiency starts at 18 for
        // volume flow and 35 for mass flow.
        efficiency(n0 + 9, flowsE, flowRef, flowOp);
    };
    // The arms read against a per-speed flow or a flow coefficient: head coefficient alone.
    auto bySpeedFree = [&](int n0, auto& flows, auto& flowsE, auto& flow) {
        if (is(PERFVAR, "Head-Coef"))
            yesOrNo([&] { lookup(n0, false, REFSHAFTSPEED, HEADCOEFTAB, flows, flow, HEADCOEFREF); },
                    [&] { lookup(n0 + 1, false, ACTSHAFTSPEED, HEADCOEFTAB, flows, flow, HEADCOEF); });
        // The same flow serves as reference and actual value, as flow per speed and flow
        // coefficient already have the speed divided out. The last statement accordingly writes no
        // reference-flow equation for them.
        efficiency(n0 + 2, flowsE, flow, flow);
    };
    // Fan law: value = value at Nref * (N / Nref)^e.
    auto fanLaw = [&](auto& ref, auto& exponent) { return Times(ref, Power(Divide(ACTSHAFTSPEED, REFSHAFTSPEED), exponent)); };
    auto surge = [&](auto& array) { return kt::at(array, 1); };

    // Ties the flow used for lookup to the inlet flow variables. Vol-Flow needs no equation
    // because FV_IN is itself the lookup flow.
    x.stmt([&] {
        if (is(FLOWVAR, "Mass-Flow"))
            x.eq("KT_Eqn1", Equals(FM_IN, Times(F_IN, MW_IN)));
        else if (is(FLOWVAR, "Vol-Flow/N"))
            x.eq("KT_Eqn2", Equals(FV_IN, Times(FV_N, ACTSHAFTSPEED)));
        else if (is(FLOWVAR, "Flow-Coeff"))
            x.eq("KT_Eqn3", Equals(FV_IN, Times(Times(FLOWCOEF, Times(60, ACTSHAFTSPEED)), Power(IMPDIAM, 3))));
    });
    // Head coefficient gives head through tip speed. At speed 3600 and IMPDIAM 0.5, TIPSPEED is
    // about 94.2, and a coefficient of 0.5 then gives a head of about 4.44.
    x.stmt([&] {
        if (!is(PERFVAR, "Head-Coef")) return;
        x.eq("KT_Eqn4", Equals(Times(60, TIPSPEED), Times(Times(ACTSHAFTSPEED, PI), IMPDIAM)));
        if (is(HEADCALC, "Polytropic"))
            x.eq("KT_Eqn5", Equals(POLYHEAD, Times(0.001, Times(HEADCOEF, Sqr(TIPSPEED)))));
        else if (is(HEADCALC, "Isentropic"))
            x.eq("KT_Eqn6", Equals(ISENHEAD, Times(0.001, Times(HEADCOEF, Sqr(TIPSPEED)))));
    });
    x.stmt([&] {
        if (!is(CURVEFORMAT, "Extended Polynomials")) return;
        // Quadratic in shaft speed: coefficients 10, 0.01 and 0.000001 at 3600 give 10 + 36 +
        // 12.96 = 58.96.
        x.eq("KT_Eqn7", Equals(surge(SURGEP), Plus(Plus(kt::at(COEFSURGE, 1), Times(kt::at(COEFSURGE, 2), ACTSHAFTSPEED)),
                                                   Times(Times(kt::at(COEFSURGE, 3), ACTSHAFTSPEED), ACTSHAFTSPEED))));
        // The efficiency curve takes the same surge value as the performance curve.
        x.eq("KT_Eqn8", Equals(surge(SURGEP), surge(SURGEE)));
    });
    // Picks one flow arm. The base numbers are spaced by what each arm can use, 17 for the first
    // two and 10 for the others, so a new lookup in an arm shifts all later bases.
    x.stmt([&] {
        if (is(FLOWVAR, "Vol-flow"))
            byFlow(9, true, VOLFLOWTAB, VOLFLOWTABE, FV_INREF, FV_IN);
        else if (is(FLOWVAR, "Mass-flow"))
            byFlow(26, false, MASSFLOWTAB, MASSFLOWTABE, FM_INREF, FM_IN);
        else if (is(FLOWVAR, "Vol-flow/N"))
            bySpeedFree(43, VOLFLOWNTAB, VOLFLOWNTABE, FV_N);
        else if (is(FLOWVAR, "Flow-Coeff"))
            bySpeedFree(53, FLOWCOEFTAB, FLOWCOEFTABE, FLOWCOEF);
    });
    // Links the reference results of the lookups to actual values. Without it the reference flow
    // and the actual head, power or efficiency would lack their equations.
    x.stmt([&] {
        if (!is(EXTRAPOLATEFANL, "Yes")) return;
        // Flow scales in proportion to speed. An actual flow of 50 at 1800 against 3600 means a
        // reference flow of 100. Cross-multiplying avoids a division here, but the laws below
        // still divide by REFSHAFTSPEED, which must not be zero.
        if (is(FLOWVAR, "Vol-Flow"))
            x.eq("KT_Eqn63", Equals(Times(FV_IN, REFSHAFTSPEED), Times(FV_INREF, ACTSHAFTSPEED)));
        else if (is(FLOWVAR, "Mass-Flow"))
            x.eq("KT_Eqn64", Equals(Times(FM_IN, REFSHAFTSPEED), Times(FM_INREF, ACTSHAFTSPEED)));
        if (is(PERFVAR, "Head")) {
            if (is(HEADCALC, "Polytropic")) x.eq("KT_Eqn65", Equals(POLYHEAD, fanLaw(POLYHEADREF, FANEH)));
            else if (is(HEADCALC, "Isentropic")) x.eq("KT_Eqn66", Equals(ISENHEAD, fanLaw(ISENHEADREF, FANEH)));
        } else if (is(PERFVAR, "Head-Coef")) {
            // The looked-up coefficient becomes a reference head through the reference tip speed,
            // and that head is then scaled to actual speed. HEADCOEF itself follows from the
            // second statement; with FANEH at 2 it equals HEADCOEFREF, since the speed ratio
            // cancels.
            x.eq("KT_Eqn67", Equals(Times(60, TIPSPEEDREF), Times(Times(REFSHAFTSPEED, PI), IMPDIAM)));
            if (is(HEADCALC, "Polytropic")) {
                x.eq("KT_Eqn68", Equals(POLYHEADREF, Times(0.001, Times(HEADCOEFREF, Sqr(TIPSPEEDREF)))));
                x.eq("KT_Eqn69", Equals(POLYHEAD, fanLaw(POLYHEADREF, FANEH)));
            } else if (is(HEADCALC, "Isentropic")) {
                x.eq("KT_Eqn70", Equals(ISENHEADREF, Times(0.001, Times(HEADCOEFREF, Sqr(TIPSPEEDREF)))));
                x.eq("KT_Eqn71", Equals(ISENHEAD, fanLaw(ISENHEADREF, FANEH)));
            }
        } else if (is(PERFVAR, "Power")) {
            x.eq("KT_Eqn72", Equals(BPOWER, fanLaw(BPOWERREF, FANEP)));
        }
        // Applies to whichever flow and performance variables are chosen, so it stands outside the
        // chain above.
        if (is(EFFVAR, "Polytropic")) x.eq("KT_Eqn73", Equals(PEFF, fanLaw(PEFFREF, FANEE)));
        else if (is(EFFVAR, "Isentropic")) x.eq("KT_Eqn74", Equals(IEFF, fanLaw(IEFFREF, FANEE)));
    });
}
