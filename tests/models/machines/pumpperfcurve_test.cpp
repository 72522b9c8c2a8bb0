// The pump performance curve: conformance over its options and sizes, the statements each
// option set states, the argument layout of its calls, its assignments, and its published
// relations (affinity laws, tip speed, flow and head coefficients) through the evaluator.
#include "curve_listing.h"
#include "model_run.h"
#include "../../procedures/procedure_fixture.h"
#include "pumpperfcurve.h"

#include <algorithm>
#include <cmath>

namespace {

using kt_test::At;
using kt_test::HasOrdinal;
using kt_test::Only;
using kt_test::Stating;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;
using kt_test::Stated;
using kt_test::Then;
using Names = std::vector<std::string>;

// Every helper below finds the model under test by this name, so a misspelling would fail the
// whole suite rather than one case.
const char* const kModel = "PUMPPERFCURVE";

// Fixes the second argument of MakeConfig for the cases built here, so two of them differ only in
// their label and in the option pairs they set; an option left out of the pairs keeps the model's
// default.
ModelConfig Config(std::string what, Pairs sets)
{
    return kt_test::MakeConfig(std::move(what), {"A", "B"}, std::move(sets));
}

// ---- conformance --------------------------------------------------------------------------

std::vector<ModelConfig> Configurations()
{
    // The list grows to 343 cases: 6 flows x 8 performances x 3 extrapolations x 2 drive modes =
    // 288, then 3 x 6 = 18 for efficiency, 4 x 3 x 3 = 36 for the curve sizes, and one for the
    // block version.
    std::vector<ModelConfig> out;
    // Each option list mixes regular spellings with a change of case ("vol-flow", "HEAD") and a
    // value no branch expects ("Other", "Maybe"), so case folding and the fall-through path are
    // run as well.
    const char* flows[] = {"Vol-Flow", "Mass-Flow", "Vol-Flow/N", "Flow-Coef", "vol-flow", "Other"};
    const char* perfs[] = {"Head", "Power", "Dis-Pressure", "Pres-Ratio", "Pres-Change", "Head-Coef", "None", "HEAD"};
    const char* extrapolations[] = {"Yes", "No", "Maybe"};
    // These four options are crossed in full because the statements depend on their combination,
    // not on each one alone: Head-Coef states its own curve with Flow-Coef but none with Vol-Flow.
    for (const char* f : flows)
        for (const char* p : perfs)
            for (const char* e : extrapolations)
                for (const char* d : {"true", "false"})
                    out.push_back(Config(std::string(f) + " " + p + " " + e + " pdriven " + d,
                                         {{"FLOWVAR", f}, {"PERFVAR", p}, {"EXTRAPOLATEAFFL", e}, {"PDRIVEN", d}}));
    // EFFVAR is crossed with the flows alone; performance, extrapolation and drive mode stay at
    // their defaults, which keeps the list from multiplying again.
    for (const char* eff : {"None", "calculated", "x"})
        for (const char* f : flows) out.push_back(Config(std::string("eff ") + eff + " " + f, {{"EFFVAR", eff}, {"FLOWVAR", f}}));
    // NPOINT and NPOINTE move together. The counts 6, 10 and 12 lie below, at and above the ten
    // points of the built-in relative curve, and NCURVE 0 gives empty tables.
    for (const char* format : {"Tabular data", "Polynomials", "tabular DATA", "Other"})
        for (const char* n : {"0", "1", "3"})
            for (const char* p : {"6", "10", "12"})
                out.push_back(Config(std::string(format) + " curves " + n + " points " + p,
                                     {{"CURVEFORMAT", format}, {"NCURVE", n}, {"NPOINT", p}, {"NPOINTE", p}}));
    // The version option is text that carries its own quotation marks. 13.2 is new enough to take
    // the separate efficiency flows, a path the defaults do not reach.
    out.push_back(Config("newer block", {{"BLOCKVERSION", "\"13.2\""}, {"EXTRAPOLATEAFFL", "Yes"}}));
    return out;
}

class PumpCurveConforms : public ::testing::TestWithParam<ModelConfig> {};

TEST_P(PumpCurveConforms, PassesAgreeStreamsWellFormedNothingLeaks) { kt_test::ExpectConforms(kModel, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Configurations, PumpCurveConforms, ::testing::ValuesIn(Configurations()),
                         [](const ::testing::TestParamInfo<ModelConfig>& i) {
                             // The index leads the name because GoogleTest needs unique names, and
                             // labels such as "Vol-Flow" and "vol-flow" differ only in case.
                             return std::to_string(i.index) + "_" + kt_test::TestNameOf(i.param.what);
                         });

// ---- which statements each option set states, in which group ----------------------------


class PumpCurveStates : public ::testing::TestWithParam<Stating> {};

TEST_P(PumpCurveStates, NamesAndGroups) { kt_test::ExpectStates(kModel, GetParam()); }

// At pairs a group number with statement ordinals and Then joins such lists. Read the rows as
// differences from the defaults: PDRIVEN swaps 16 and 17 for 14 and 15, while the affinity laws
// replace the group 3 set and add group 4. A value that is neither Yes nor No is not treated as
// No: "Maybe" drops the head and efficiency statements but leaves 28, 31 and 32 for discharge
// pressure. These names carry no index, so each label must stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Options, PumpCurveStates,
    ::testing::Values(
        Stating{"defaults", {}, At(3, {13, 16, 17, 45, 46})},
        Stating{"pressure driven", {{"PDRIVEN", "true"}}, At(3, {13, 14, 15, 45, 46})},
        Stating{"affinity laws", {{"EXTRAPOLATEAFFL", "Yes"}}, Then(At(3, {8, 11, 12, 43, 44}), At(4, {114, 116, 121}))},
        Stating{"affinity laws, pressure driven",
                {{"EXTRAPOLATEAFFL", "Yes"}, {"PDRIVEN", "true"}},
                Then(At(3, {8, 9, 10, 43, 44}), At(4, {114, 116, 121}))},
        Stating{"flow and head coefficients",
                {{"FLOWVAR", "Flow-Coef"}, {"PERFVAR", "Head-Coef"}, {"EFFVAR", "None"}},
                Then(Then(At(1, {3, 4, 5}), At(2, {6, 7})), At(3, {105, 108, 109}))},
        Stating{"no curve at all", {{"PERFVAR", "None"}, {"EFFVAR", "None"}}, {}},
        Stating{"lower-case options", {{"FLOWVAR", "vol-flow"}, {"PERFVAR", "head"}}, At(3, {13, 16, 17, 45, 46})},
        Stating{"extrapolation neither yes nor no, head", {{"EXTRAPOLATEAFFL", "Maybe"}}, {}},
        Stating{"extrapolation neither yes nor no, pressure",
                {{"EXTRAPOLATEAFFL", "Maybe"}, {"PERFVAR", "Dis-Pressure"}},
                At(3, {28, 31, 32})},
        Stating{"discharge pressure with the affinity laws",
                {{"EXTRAPOLATEAFFL", "Yes"}, {"PERFVAR", "Dis-Pressure"}},
                Then(At(3, {28, 31, 32, 43, 44}), At(4, {114, 121}))},
        Stating{"mass flow, power",
                {{"FLOWVAR", "Mass-Flow"}, {"PERFVAR", "Power"}},
                Then(At(1, {1}), At(3, {62, 65, 66, 84, 85}))},
        Stating{"head coefficient by volume flow: no performance curve",
                {{"PERFVAR", "Head-Coef"}, {"EXTRAPOLATEAFFL", "Yes"}},
                Then(Then(At(2, {6, 7}), At(3, {43, 44})), At(4, {114, 117, 118, 119, 121}))},
        Stating{"head by flow per speed: no performance curve",
                {{"FLOWVAR", "Vol-Flow/N"}, {"EXTRAPOLATEAFFL", "Yes"}},
                Then(Then(At(1, {2}), At(3, {96, 97})), At(4, {116, 121}))},
        Stating{"unknown flow variable", {{"FLOWVAR", "Other"}, {"EXTRAPOLATEAFFL", "Yes"}}, At(4, {116, 121})}),
    [](const ::testing::TestParamInfo<Stating>& i) { return kt_test::TestNameOf(i.param.what); });

TEST(PumpCurveEquations, ThroatAreaRegistersTheDiameterTwice)
{
    ModelRun r(kModel, Config("flow coefficient", {{"FLOWVAR", "Flow-Coef"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The spaces around the name matter: without them the search could also stop at KT_Eqn45 or
    // KT_Eqn46, which the default efficiency option states.
    std::string line = kt_test::ListingLine(r.run->Listing(), " KT_Eqn4 ");
    size_t n = 0;
    // Each search restarts one character past the last hit, so every occurrence is counted once.
    // The expected count is two, so folding the repeated diameter into a single entry would fail
    // here.
    for (size_t at = line.find("DISTHROATDIAM"); at != std::string::npos; at = line.find("DISTHROATDIAM", at + 1)) ++n;
    EXPECT_EQ(n, 2u) << line;
}

// ---- argument layout ---------------------------------------------------------------------

Names Elements(const char* table, std::initializer_list<std::pair<int, int>> cells)
{
    // Keeps the cells in the order given, since the callers compare whole sequences: {2, 1} for
    // HEADTAB becomes "HEADTAB(2,1)".
    Names out;
    for (auto [i, j] : cells) out.push_back(std::string(table) + "(" + std::to_string(i) + "," + std::to_string(j) + ")");
    return out;
}

TEST(PumpCurveArguments, TablesGoFirstIndexFastestOverTheSizes)
{
    // Two curves of three points give unequal dimensions, so a swapped index order cannot pass
    // unnoticed. The first index is the curve: both curves' first points come before either second
    // point, which is the layout the curve routine has to step through.
    ModelRun r(kModel, Config("two curves of three points", {{"NCURVE", "2"}, {"NPOINT", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    auto ops = kt_test::CallOperands(r.run->Listing(), "KT_Eqn13");
    EXPECT_EQ(Only(ops, "HEADTAB("), Elements("HEADTAB", {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(Only(ops, "VOLFLOWTAB("), Elements("VOLFLOWTAB", {{1, 1}, {2, 1}, {1, 2}, {2, 2}, {1, 3}, {2, 3}}));
    EXPECT_EQ(Only(ops, "CSPEED("), (Names{"CSPEED(1)", "CSPEED(2)"}));
    // COEFP keeps a single row although NCURVE is 2, because in tabular format the curve count
    // sizes the tables and NCP stays at 1.
    EXPECT_EQ(Only(ops, "COEFP("), Elements("COEFP", {{1, 1}, {1, 2}, {1, 3}, {1, 4}}));
    // The result leads the operands and the flow closes them; together these two checks pin both
    // ends of the argument list.
    EXPECT_EQ(ops.front(), "HEADU");
    EXPECT_EQ(ops.back(), "FV_INU");
}

TEST(PumpCurveArguments, EmptyRangesDeclareNoElementButTheCallStillCounts)
{
    // With NCURVE 0 the tables and CSPEED contribute no operands, yet the speed, the one
    // coefficient row and the flow remain. The same statements are stated as with the defaults, so
    // an empty table does not remove the call.
    ModelRun r(kModel, Config("no curves", {{"NCURVE", "0"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    auto ops = kt_test::CallOperands(r.run->Listing(), "KT_Eqn13");
    EXPECT_EQ(ops, (Names{"HEADU", "ACTSHAFTSPEED", "COEFP(1,1)", "COEFP(1,2)", "COEFP(1,3)", "COEFP(1,4)", "FV_INU"}));
    EXPECT_EQ(Stated(r.run->Listing()), At(3, {13, 16, 17, 45, 46}));
}

TEST(PumpCurveArguments, ASizeThatDisagreesWithATableFailsBothPasses)
{
    // The coefficient rows locked at one while the polynomial count asks for two.
    ModelRun r(kModel, Config("polynomial count beyond the coefficients",
                              {{"KT_COEFP_SET1", "{1}"}, {"CURVEFORMAT", "Polynomials"}, {"NCURVE", "2"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The size clash shows up as -1 from both the count and the symbolic pass in the listing. It
    // is not a construction error, and problems() stays empty, so this text is the only sign of it
    // that the test looks for.
    EXPECT_NE(r.run->Listing().find("status count=-1 symbolic=-1"), std::string::npos);
    EXPECT_EQ(r.problems(), "");
}

TEST(PumpCurveArguments, EveryCallCarriesItsIdentifierAndFlagZero)
{
    // The journal outlives a single run, so it is emptied first; marks left by an earlier test
    // would otherwise enter the comparison below.
    kt::ClearJournal();
    ModelRun r(kModel, Config("affinity laws", {{"EXTRAPOLATEAFFL", "Yes"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    using Mark = std::pair<int, int>;
    // The whole map is compared, so an extra call fails just as a missing one does. Statement 12
    // is stated for these options too but has no entry, since it makes no marked call. The first
    // number of each pair is the identifier, the second the flag.
    EXPECT_EQ(kt_test::CallMarks(), (std::map<std::string, Mark>{{"KT_Eqn8[1]", {190861576, 0}},
                                                                 {"KT_Eqn11[1]", {190863464, 0}},
                                                                 {"KT_Eqn43[1]", {190889072, 0}},
                                                                 {"KT_Eqn44[1]", {190889736, 0}}}));
}

TEST(PumpCurveArguments, EachCallAddsOutputsTimesSolverInputsAndOne)
{
    kt_test::ExpectCallNonZeros(kModel, {{"NCURVE", "2"}, {"NPOINT", "3"}, {"EXTRAPOLATEAFFL", "Yes"}});
}

// ---- assignments ---------------------------------------------------------------------------

TEST(PumpCurveAssignments, DefaultsSizeTheTablesAndCopyTheFlowCurve)
{
    ModelRun r(kModel, Config("defaults", {}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string& l = r.run->Listing();
    // Entries that stop at ":=" check only that the cell is assigned, because its value depends on
    // operating values this test does not set. Cell (1,10) is the last one for the default ten
    // points.
    for (const char* line : {"assign #61 NCT := 1 integer", "assign #62 NPT := 10 integer", "assign #63 NPTE := 10 integer",
                             "assign #58 NCP := 1 integer", "assign #43 LATESTVERSION := 11 integer",
                             "assign #60 INTERPOLATIONMETH := \"Harwell\" text",
                             "assign #131 VOLFLOWTAB(1,10) :=", "assign #135 VOLFLOWTABE(1,10) :=",
                             "assign #140 FVMAX := 1e+35 real", "assign #160 EFFMAX := 1.0 real"})
        EXPECT_NE(l.find(line), std::string::npos) << line;
    // 133 is the separate efficiency flow curve of newer blocks, and 64 sets NCP in polynomial
    // format. Neither may appear here, where 135 and 58 do those jobs.
    EXPECT_FALSE(HasOrdinal(l, 133));
    EXPECT_FALSE(HasOrdinal(l, 64));
}

struct Version {
    // Version text as the block would give it, without the quotation marks that the test adds.
    const char* block;
    // Whole number expected in LATESTVERSION.
    int latest;
    // True where assignment 133 is expected, false where 135 is.
    bool ownEffCurve;
};

class PumpCurveVersions : public ::testing::TestWithParam<Version> {};

TEST_P(PumpCurveVersions, LatestVersionChoosesBetweenOwnAndCopiedEfficiencyFlows)
{
    const Version& v = GetParam();
    ModelRun r(kModel, Config(v.block, {{"BLOCKVERSION", std::string("\"") + v.block + "\""}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string& l = r.run->Listing();
    EXPECT_NE(l.find("assign #43 LATESTVERSION := " + std::to_string(v.latest) + " integer"), std::string::npos);
    // The two checks together require exactly one of the assignments: both present, or both
    // missing, is a failure.
    EXPECT_EQ(HasOrdinal(l, 133), v.ownEffCurve);
    EXPECT_EQ(HasOrdinal(l, 135), !v.ownEffCurve);
}

// "13.2" loses its fraction, " 12" is read despite the leading blank, and both "9.0" and the
// unreadable "none" end at 10. With the default of 11 also using copied flows, the switch to
// separate flows falls between 11 and 12. The tests are named by index because dots and blanks are
// not allowed in test names.
INSTANTIATE_TEST_SUITE_P(Blocks, PumpCurveVersions,
                         ::testing::Values(Version{"13.2", 13, true}, Version{"9.0", 10, false},
                                           Version{"none", 10, false}, Version{" 12", 12, true}),
                         [](const ::testing::TestParamInfo<Version>& i) { return std::to_string(i.index); });

TEST(PumpCurveAssignments, TheRelativeCurveFillsAsManyPointsAsBothCounts)
{
    // The filled length is the smaller of NPOINT and the ten relative points: 6 gives 6, and 12
    // gives 10.
    for (auto [points, last] : {std::pair{6, 6}, std::pair{12, 10}}) {
        ModelRun r(kModel, Config("points", {{"NPOINT", std::to_string(points)}}));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string& l = r.run->Listing();
        const std::string lastCell = "assign #131 VOLFLOWTAB(1," + std::to_string(last) + ") :=";
        // The cell after the last must stay unassigned: (1,7) for six points, (1,11) for twelve,
        // where the table has room but the relative curve has ended.
        const std::string past = "assign #131 VOLFLOWTAB(1," + std::to_string(last + 1) + ") :=";
        EXPECT_NE(l.find(lastCell), std::string::npos) << points;
        EXPECT_EQ(l.find(past), std::string::npos) << points;
        // The relative efficiency curve keeps its tenth point even when NPOINT is 6, so only the
        // copy into the tables is cut short.
        EXPECT_NE(l.find("assign #130 EFFR(10) := 0.2 real"), std::string::npos);
    }
}

TEST(PumpCurveAssignments, TheCurvePassesThroughTheOperatingPointAtPointSeven)
{
    // The false argument leaves the run to the explicit Execute below, so that the operating
    // values are in place before the assignments compute table cells from them.
    ModelRun r(kModel, Config("operating point", {}), false);
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"FV_IN", "0.02"}, {"HEAD", "40"}, {"EFF", "0.7"}});
    r.run->Execute();
    const std::string& l = r.run->Listing();
    // Point seven has a relative factor of 1, so the flow, head and efficiency come back
    // unchanged.
    EXPECT_NE(l.find("assign #131 VOLFLOWTAB(1,7) := 0.02 real"), std::string::npos);
    EXPECT_NE(l.find("assign #132 HEADTAB(1,7) := 40.0 real"), std::string::npos);
    EXPECT_NE(l.find("assign #134 EFFTAB(1,7) := 0.7 real"), std::string::npos);
    // The first point shows that the head is scaled and not just copied: 50 / 40 is a factor of
    // 1.25.
    EXPECT_NE(l.find("assign #132 HEADTAB(1,1) := 50.0 real"), std::string::npos);
}

TEST(PumpCurveAssignments, PolynomialsSizeTheCoefficientsNotTheTables)
{
    // In this format NCURVE reaches NCP through assignment 64, so three curves give three
    // coefficient rows, and cell (3,4) of COEFE exists. The table count 61 and the table fills 131
    // and 135 must then be absent.
    ModelRun r(kModel, Config("polynomials", {{"CURVEFORMAT", "Polynomials"}, {"NCURVE", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string& l = r.run->Listing();
    EXPECT_NE(l.find("assign #64 NCP := 3 integer"), std::string::npos);
    EXPECT_FALSE(HasOrdinal(l, 61));
    EXPECT_FALSE(HasOrdinal(l, 131));
    EXPECT_FALSE(HasOrdinal(l, 135));
    EXPECT_NE(l.find("COEFE(3,4).SPEC := 4"), std::string::npos);
}

// ---- published relations -----------------------------------------------------------------

TEST(PumpCurveRelations, AffinityLawsScaleHeadByTheSquareAndPowerByTheCubeOfSpeed)
{
    // The efficiency exponent is fixed at 1, so efficiency too scales with speed (half here).
    ModelRun head(kModel, Config("head", {{"EXTRAPOLATEAFFL", "Yes"}}));
    // The second argument is a state in which the relations hold; the third pairs a statement with
    // a changed value that must upset it. At half speed the flow is 0.04 x 0.5 = 0.02, the head
    // 100 x 0.25 = 25 and the efficiency 0.8 x 0.5 = 0.4.
    kt_test::ExpectBalanced(head,
                            {{"ACTSHAFTSPEED", "1800"}, {"REFSHAFTSPEED", "3600"}, {"HEADREF", "100"}, {"HEAD", "25"},
                             {"EFFREF", "0.8"}, {"EFF", "0.4"}, {"FV_INREF", "0.04"}, {"FV_IN", "0.02"}},
                            {{"KT_Eqn116", {{"HEAD", "26"}}}, {"KT_Eqn121", {{"EFF", "0.7"}}}, {"KT_Eqn114", {{"FV_IN", "0.03"}}}});
    ModelRun power(kModel, Config("power", {{"EXTRAPOLATEAFFL", "Yes"}, {"PERFVAR", "Power"}}));
    // The cube of one half is 0.125, so 800 becomes 100.
    kt_test::ExpectBalanced(power, {{"ACTSHAFTSPEED", "1800"}, {"REFSHAFTSPEED", "3600"}, {"BPOWERREF", "800"}, {"BPOWER", "100"}},
                            {{"KT_Eqn120", {{"BPOWER", "110"}}}});
}

TEST(PumpCurveRelations, TipSpeedHeadAndFlowCoefficients)
{
    // u = pi D N / 60; H = 0.001 psi u^2; Q / 3600 = phi u A with A = pi d^2 / 4; 5500 d = D Ns.
    const double pi = 3.141593, D = 0.5, N = 3600, u = pi * D * N / 60, psi = 0.4, d = 0.1;
    // A is about 0.007854 and Q about 133.24. The factor 3600 turns a flow per second into one per
    // hour, matching the relation above.
    const double A = pi * d * d / 4, phi = 0.05, Q = 3600 * phi * u * A;
    ModelRun r(kModel, Config("coefficients", {{"FLOWVAR", "Flow-Coef"}, {"PERFVAR", "Head-Coef"}}));
    // Checks the test's own arithmetic before the model is involved. The rounded pi matters: the
    // full value would move u by about 1e-5, far more than the 1e-9 passed to the balance check
    // below.
    EXPECT_NEAR(u, 94.24779, 1e-5);
    // The derived entries are a head of about 3.553 and an NS_BEP of 5500 x 0.1 / 0.5 = 1100. Each
    // change that follows touches one variable of one relation, so a failure points to a single
    // statement.
    kt_test::ExpectBalanced(r,
                            {{"ACTSHAFTSPEED", "3600"}, {"IMPDIAM", kt_test::Num(D)}, {"TIPSPEED", kt_test::Num(u)},
                             {"HEADCOEF", kt_test::Num(psi)}, {"HEAD", kt_test::Num(0.001 * psi * u * u)},
                             {"DISTHROATDIAM", kt_test::Num(d)}, {"DISTHROATAREA", kt_test::Num(A)},
                             {"FLOWCOEF", kt_test::Num(phi)}, {"FV_IN", kt_test::Num(Q)},
                             {"NS_BEP", kt_test::Num(5500 * d / D)}},
                            {{"KT_Eqn6", {{"TIPSPEED", "90"}}},
                             {"KT_Eqn7", {{"HEADCOEF", "0.5"}}},
                             {"KT_Eqn4", {{"DISTHROATDIAM", "0.2"}}},
                             {"KT_Eqn3", {{"FLOWCOEF", "0.06"}}},
                             {"KT_Eqn5", {{"NS_BEP", "6000"}}}},
                            1e-9);
}

// The base library's limit, as a fake: the value held within [lower, upper].
void Clamp(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*, double*,
           int*, int*, int*)
{
    // Offsets count from 1, hence the -1. The inputs arrive as value, lower bound, upper bound.
    const double v = in[inOffsets[0] - 1], lo = in[inOffsets[1] - 1], hi = in[inOffsets[2] - 1];
    // The upper bound is applied last, so it wins if the bounds ever cross.
    out[outOffsets[0] - 1] = std::min(std::max(v, lo), hi);
}

class PumpCurveLimits : public kt_test::ProcedureTest {};

TEST_F(PumpCurveLimits, TheCurveValueIsHeldWithinItsBounds)
{
    // Registered before the model is built and evaluated, so that the limit call reaches the fake.
    kt::RegisterRoutine("Vornel", "XR55IF_splimit", Clamp);
    ModelRun r(kModel, Config("limits", {}));
    // 50 is above the range 0 to 40, so the head sits at 40. Raising HEADMAX to 45 would make the
    // limit return 45, which no longer matches.
    kt_test::ExpectBalanced(r, {{"HEADU", "50"}, {"HEADMIN", "0"}, {"HEADMAX", "40"}, {"HEAD", "40"}},
                            {{"KT_Eqn16[1]", {{"HEADMAX", "45"}}}});
    // Reuses the same run, so HEADMIN is not given again. 30 lies inside the range and passes
    // through; here HEADU is the value to change, because moving a bound that is not reached would
    // alter nothing.
    kt_test::ExpectBalanced(r, {{"HEADU", "30"}, {"HEAD", "30"}, {"HEADMAX", "40"}}, {{"KT_Eqn16[1]", {{"HEADU", "35"}}}});
}

// The curve routine, as a fake: curve 1 read at the flow (arguments by position from 0: 3 the
// points per curve, 6 the values, 7 the flows, 9 the flow; dimension 2 the curve count).
void CurveOne(double* in, int* inDims, double* out, int*, int* inOffsets, int* outOffsets, int* status, int*, double*,
              int*, double*, int*, int*, int*)
{
    // Turns an argument position into its address, again from an offset that counts from 1.
    auto arg = [&](int i) { return in + inOffsets[i] - 1; };
    // The point count is an integer stored in the double argument array, so it is read as an int;
    // its slot taken as a double would not give the count.
    const int points = reinterpret_cast<const int*>(arg(3))[0];
    // The curve count is needed as the step between neighbouring points of curve 1, because the
    // curve index varies fastest in both tables.
    out[outOffsets[0] - 1] = kt_test::CurveOneAt(arg(6), arg(7), inDims[2], points, *arg(9));
    *status = 0;
}

TEST_F(PumpCurveLimits, TheCurveIsReadAtTheUnlimitedFlow)
{
    kt::RegisterRoutine("Corvane", "XR55IF_sppumpcurve", CurveOne);
    ModelRun r(kModel, Config("two curves", {{"NCURVE", "2"}, {"NPOINT", "4"}}));
    // FV_INU is the flow before limiting and HEADU the head before limiting. Flow 2.5 lies midway
    // between points 2 and 3, whose heads are 80 and 70, so 75 is expected.
    Pairs state{{"FV_INU", "2.5"}, {"HEADU", "75"}};
    for (int j = 1; j <= 4; ++j) {
        const std::string at = "(1," + std::to_string(j) + ")";
        state.push_back({"VOLFLOWTAB" + at, std::to_string(j)});
        state.push_back({"HEADTAB" + at, std::to_string(100 - 10 * j)});
        // Curve 2 is held at zero head, so stepping through the table wrongly would pull the
        // result away from 75.
        state.push_back({"HEADTAB(2," + std::to_string(j) + ")", "0"});
    }
    // Both changes break the balance through the curve: flow 3 reads 70, and lowering the third
    // head to 60 makes the midpoint (80 + 60) / 2 = 70. The same statement is listed twice, so the
    // cases must stay a sequence and not become a map.
    kt_test::ExpectBalanced(r, state, {{"KT_Eqn13[1]", {{"FV_INU", "3"}}}, {"KT_Eqn13[1]", {{"HEADTAB(1,3)", "60"}}}});
}

// ---- identity -----------------------------------------------------------------------------

TEST(PumpCurveIdentity, OptionTypesAndWrappers)
{
    KT_PUMPPERFCURVE m(false);
    // The identity is matched as one text, with a tab between the name and the version.
    EXPECT_TRUE(m.ContainerDerivesFrom("model pumpperfcurve\tv7.2"));
    EXPECT_STREQ(KT_External<KT_PUMPPERFCURVE>().ExternalTypeName(), m.KT_DefaultDESCRIPTION());
    // Unlike the model's wrapper, which reports the model's own description, an option's wrapper
    // reports the general string parameter identity.
    EXPECT_STREQ(KT_External<KT_FLOWVARTYPE_PUMPPERFCURVE>().ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
    KT_INTERPOLATIONTYPE_PUMPPERFCURVE method;
    // Compares two separate instances, so it checks that the default is stable without fixing its
    // text.
    EXPECT_EQ(method.KT_DefaultVALUE(), KT_INTERPOLATIONTYPE_PUMPPERFCURVE().KT_DefaultVALUE());
    // A null buffer with zero sizes must be accepted and return 0.
    EXPECT_EQ(m.Jacobian(nullptr, 0, 0), 0);
}

}  // namespace
