// The compressor performance curve: conformance over its options and sizes, the statements each
// option set states, the argument layout of its lookups, its assignments, and its published
// relations (fan laws, flow coefficient, tip speed) through the evaluator.
#include "comprperfcurve.h"
#include "curve_listing.h"
#include "model_run.h"
#include "../../procedures/procedure_fixture.h"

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

const char* const kModel = "COMPRPERFCURVE";

// The two components A and B match what ExpectStates and ExpectCallNonZeros configure, so a
// listing read directly in a test is comparable with one checked through those helpers.
ModelConfig Config(std::string what, Pairs sets)
{
    return kt_test::MakeConfig(std::move(what), {"A", "B"}, std::move(sets));
}

// A lookup's three output lines, one name per output.
Names Lookup(int group, int n) { return At(group, {n, n, n}); }

// ---- conformance --------------------------------------------------------------------------

std::vector<ModelConfig> Configurations()
{
    // The blocks add up to 432 + 48 + 45 + 1 = 526 configurations. Crossing the efficiency and
    // format options with the first block as well would multiply the run time for little extra
    // coverage.
    std::vector<ModelConfig> out;
    // Besides the regular spellings, the lists hold a change of case ("mass-flow", "HEAD") and a
    // value outside the named options ("Other"), so both the comparison of option text and the
    // fall-through branches are run.
    const char* flows[] = {"Vol-Flow", "Mass-Flow", "Vol-Flow/N", "Flow-Coeff", "mass-flow", "Other"};
    const char* perfs[] = {"Head", "Power", "Dis-Pressure", "Pres-Ratio", "Pres-Change", "Head-Coef", "None", "HEAD"};
    for (const char* f : flows)
        for (const char* p : perfs)
            for (const char* h : {"Isentropic", "Polytropic", "None"})
                for (const char* e : {"Yes", "No", "Maybe"})
                    out.push_back(Config(std::string(f) + " " + p + " " + h + " " + e,
                                         {{"FLOWVAR", f}, {"PERFVAR", p}, {"HEADCALC", h}, {"EXTRAPOLATEFANL", e}}));
    // Efficiency is varied against the flow variable and extrapolation with the performance
    // variable left at its default: 4 * 6 * 2 = 48 more runs.
    for (const char* eff : {"Polytropic", "Isentropic", "None", "isentropic"})
        for (const char* f : flows)
            for (const char* e : {"Yes", "No"})
                out.push_back(Config(std::string("eff ") + eff + " " + f + " " + e,
                                     {{"EFFVAR", eff}, {"FLOWVAR", f}, {"EXTRAPOLATEFANL", e}}));
    // Zero curves gives empty index ranges, and one and three give a single and a repeated curve.
    // NPOINT and NPOINTE move together here, so unequal table lengths are not reached by this
    // block.
    for (const char* format : {"Tabular data", "Polynomials", "Extended Polynomials", "extended polynomials", "Other"})
        for (const char* n : {"0", "1", "3"})
            for (const char* p : {"6", "10", "12"})
                out.push_back(Config(std::string(format) + " curves " + n + " points " + p,
                                     {{"CURVEFORMAT", format}, {"NCURVE", n}, {"NPOINT", p}, {"NPOINTE", p}}));
    out.push_back(Config("newer block", {{"BLOCKVERSION", "\"20.5\""}}));
    return out;
}

class ComprCurveConforms : public ::testing::TestWithParam<ModelConfig> {};

TEST_P(ComprCurveConforms, PassesAgreeStreamsWellFormedNothingLeaks) { kt_test::ExpectConforms(kModel, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Configurations, ComprCurveConforms, ::testing::ValuesIn(Configurations()),
                         [](const ::testing::TestParamInfo<ModelConfig>& i) {
                             // GoogleTest needs unique names within a suite. The leading index
                             // supplies that even where two descriptions reduce to the same
                             // identifier.
                             return std::to_string(i.index) + "_" + kt_test::TestNameOf(i.param.what);
                         });

// ---- which statements each option set states, in which group ----------------------------


class ComprCurveStates : public ::testing::TestWithParam<Stating> {};

// The comparison covers the order, the groups and the repeats, so an extra statement fails as
// surely as a lost one. The defaults row has 3 + 4 + 3 = 10 entries, and the status line must then
// read count=10 symbolic=10.
TEST_P(ComprCurveStates, NamesAndGroups) { kt_test::ExpectStates(kModel, GetParam()); }

// Four entries in group 4: the three outputs of KT_Eqn22, then KT_Eqn23. Rows that change the flow
// variable, the efficiency type or the extrapolation spell out another pair instead, such as 41
// and 42 or 59 and 60.
const Names kIsentropicEffRef = Then(Lookup(4, 22), At(4, {23}));

// Rows are best read as differences from one another. Going from no head calculation to a
// polytropic one under the head coefficient adds KT_Eqn5 in group 2 and KT_Eqn68 and KT_Eqn69 in
// group 5. Names carry no index here, so two descriptions must not reduce to the same identifier.
INSTANTIATE_TEST_SUITE_P(
    Options, ComprCurveStates,
    ::testing::Values(
        Stating{"defaults", {}, Then(Then(Lookup(4, 9), kIsentropicEffRef), At(5, {63, 66, 74}))},
        Stating{"head coefficient without a head calculation",
                {{"PERFVAR", "Head-Coef"}, {"HEADCALC", "None"}},
                Then(Then(At(2, {4}), kIsentropicEffRef), At(5, {63, 67, 74}))},
        Stating{"head coefficient, polytropic",
                {{"PERFVAR", "Head-Coef"}, {"HEADCALC", "Polytropic"}},
                Then(Then(At(2, {4, 5}), kIsentropicEffRef), At(5, {63, 67, 68, 69, 74}))},
        Stating{"extended polynomials",
                {{"CURVEFORMAT", "Extended Polynomials"}},
                Then(Then(Then(At(3, {7, 8}), Lookup(4, 9)), kIsentropicEffRef), At(5, {63, 66, 74}))},
        Stating{"discharge pressure reads at the operating point",
                {{"PERFVAR", "Dis-Pressure"}},
                Then(Then(Lookup(4, 15), kIsentropicEffRef), At(5, {63, 74}))},
        Stating{"mass flow nests the head calculation outside the extrapolation",
                {{"FLOWVAR", "Mass-Flow"}, {"HEADCALC", "Polytropic"}, {"EXTRAPOLATEFANL", "No"}},
                Then(Then(At(1, {1}), Lookup(4, 29)), Then(Lookup(4, 41), At(4, {42})))},
        Stating{"lower-case mass flow",
                {{"FLOWVAR", "mass-flow"}, {"EXTRAPOLATEFANL", "No"}, {"EFFVAR", "Polytropic"}},
                Then(Then(At(1, {1}), Lookup(4, 27)), Then(Lookup(4, 37), At(4, {38})))},
        Stating{"flow coefficient, head at the reference speed: no performance lookup",
                {{"FLOWVAR", "Flow-Coeff"}},
                Then(Then(At(1, {3}), Then(Lookup(4, 59), At(4, {60}))), At(5, {66, 74}))},
        Stating{"head coefficient by flow per speed",
                {{"FLOWVAR", "Vol-Flow/N"}, {"PERFVAR", "Head-Coef"}, {"EFFVAR", "None"}, {"EXTRAPOLATEFANL", "No"}},
                Then(Then(At(1, {2}), At(2, {4, 6})), Lookup(4, 44))},
        Stating{"extrapolation neither yes nor no",
                {{"EXTRAPOLATEFANL", "Maybe"}, {"PERFVAR", "Pres-Ratio"}},
                Lookup(4, 16)},
        Stating{"head without a head calculation", {{"HEADCALC", "None"}}, Then(kIsentropicEffRef, At(5, {63, 74}))}),
    [](const ::testing::TestParamInfo<Stating>& i) { return kt_test::TestNameOf(i.param.what); });

// Pins the exact shape of the quadratic, not just its value: a tree using a power operator would
// give the same number but read the speed twice.
TEST(ComprCurveEquations, TheSurgeLineReadsTheSpeedThreeTimes)
{
    ModelRun r(kModel, Config("extended", {{"CURVEFORMAT", "Extended Polynomials"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The trailing space in the search text keeps KT_Eqn7 from matching KT_Eqn74, which this
    // option set also states. Read in prefix order, the tokens say SURGEP(1) - ((C1 + C2 * N) +
    // (C3 * N) * N), with C for COEFSURGE and N for ACTSHAFTSPEED.
    EXPECT_EQ(kt_test::ListingLine(r.run->Listing(), "KT_Eqn7 "),
              "KT_Eqn7 g+3: Minus SURGEP(1) Plus Plus COEFSURGE(1) Times COEFSURGE(2) ACTSHAFTSPEED Times Times "
              "COEFSURGE(3) ACTSHAFTSPEED ACTSHAFTSPEED");
}

TEST(ComprCurveEquations, AMissingSurgeValueFailsBothPassesAndSaysWhich)
{
    // With NCP at 0 the run itself still completes, so ok() holds and problems() is empty; the
    // failure shows as -1 in place of a statement count, once for the counting pass and once for
    // the symbolic one.
    ModelRun r(kModel, Config("no polynomial", {{"CURVEFORMAT", "Extended Polynomials"}, {"NCP", "0"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NE(r.run->Listing().find("status count=-1 symbolic=-1"), std::string::npos);
    EXPECT_EQ(r.problems(), "");
}

// ---- argument layout ---------------------------------------------------------------------

TEST(ComprCurveArguments, TablesGoCurveFastestOverTheSizes)
{
    // Two curves and three points are unequal on purpose: with equal sizes a swapped pair of
    // dimensions would still give the right number of elements.
    ModelRun r(kModel, Config("two curves of three points", {{"NCURVE", "2"}, {"NPOINT", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    // CallOperands drops the words "out" and "in", which leaves the output as the first entry and
    // the last argument as the final one. The two checks at the end rely on that.
    auto ops = kt_test::CallOperands(r.run->Listing(), "KT_Eqn9");
    // The first index, the curve, runs fastest, so point j of curve 1 lies at (j - 1) * curves
    // from the start. CurveOneAt and the fake routine below step through the tables with this same
    // stride.
    EXPECT_EQ(Only(ops, "HEADTAB("),
              (Names{"HEADTAB(1,1)", "HEADTAB(2,1)", "HEADTAB(1,2)", "HEADTAB(2,2)", "HEADTAB(1,3)", "HEADTAB(2,3)"}));
    // The polynomial arguments keep one curve although NCURVE is 2, because tabular data sets NCP
    // to 1.
    EXPECT_EQ(Only(ops, "COEFP("), (Names{"COEFP(1,1)", "COEFP(1,2)", "COEFP(1,3)", "COEFP(1,4)"}));
    EXPECT_EQ(Only(ops, "SURGEP("), (Names{"SURGEP(1)"}));
    EXPECT_EQ(Only(ops, "SWALLP("), (Names{"SWALLP(1)"}));
    EXPECT_EQ(ops.front(), "ISENHEADREF");
    EXPECT_EQ(ops.back(), "FV_INREF");
}

TEST(ComprCurveArguments, DischargePressureReadsAtTheOperatingPointWhateverTheFanLaws)
{
    // Other performance variables switch between reference and actual operands with the fan-law
    // option. Running both settings shows that this lookup does not: same statement number, actual
    // speed, actual inlet flow.
    for (const char* fanLaws : {"Yes", "No"}) {
        ModelRun r(kModel, Config("discharge pressure", {{"PERFVAR", "Dis-Pressure"}, {"EXTRAPOLATEFANL", fanLaws}}));
        ASSERT_TRUE(r.ok()) << r.error;
        auto ops = kt_test::CallOperands(r.run->Listing(), "KT_Eqn15");
        // Stops the test before front() and back(), which are undefined on an empty vector.
        // CallOperands returns an empty one when the statement is not in the listing.
        ASSERT_FALSE(ops.empty()) << fanLaws;
        EXPECT_EQ(ops.front(), "P");
        EXPECT_EQ(Only(ops, "ACTSHAFTSPEED").size(), 1u);
        EXPECT_TRUE(Only(ops, "REFSHAFTSPEED").empty());
        EXPECT_EQ(ops.back(), "FV_IN");
    }
}

TEST(ComprCurveArguments, EmptyRangesStillCountThreeEquations)
{
    // Switching the efficiency off leaves a single lookup in the listing, so what remains must
    // come from the performance table alone.
    ModelRun r(kModel, Config("no curves", {{"NCURVE", "0"}, {"EFFVAR", "None"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    auto ops = kt_test::CallOperands(r.run->Listing(), "KT_Eqn9");
    EXPECT_TRUE(Only(ops, "HEADTAB(").empty());
    EXPECT_TRUE(Only(ops, "CSPEED(").empty());
    // The three output lines survive with no table elements behind them, giving 3 + 2 = 5
    // statements. KT_Eqn74 from the defaults is gone because it goes with the efficiency.
    EXPECT_EQ(Stated(r.run->Listing()), Then(Lookup(4, 9), At(5, {63, 66})));
}

TEST(ComprCurveArguments, EveryCallCarriesItsIdentifierAndFlagZero)
{
    // CallMarks walks the global journal, so calls recorded by an earlier test would otherwise
    // land in the map and break the exact comparison.
    kt::ClearJournal();
    ModelRun r(kModel, Config("operating speed, polytropic", {{"EXTRAPOLATEFANL", "No"}, {"EFFVAR", "Polytropic"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    using Mark = std::pair<int, int>;
    // A call's outputs share one identifier, so three KT_Eqn11 entries map to the same mark.
    // KT_Eqn21 has a single output and an identifier of its own.
    const Mark head{188572600, 0}, eff{188590352, 0};
    EXPECT_EQ(kt_test::CallMarks(), (std::map<std::string, Mark>{{"KT_Eqn11[1]", head},
                                                                 {"KT_Eqn11[2]", head},
                                                                 {"KT_Eqn11[3]", head},
                                                                 {"KT_Eqn20[1]", eff},
                                                                 {"KT_Eqn20[2]", eff},
                                                                 {"KT_Eqn20[3]", eff},
                                                                 {"KT_Eqn21[1]", {188591032, 0}}}));
}

TEST(ComprCurveArguments, EachCallAddsOutputsTimesSolverInputsAndOne)
{
    // The expected total comes from the listing: a call line with five inputs adds 5 + 1 = 6, and
    // a call with three outputs adds that three times, once per line.
    kt_test::ExpectCallNonZeros(kModel, {{"NCURVE", "2"}, {"NPOINT", "3"}, {"CURVEFORMAT", "Extended Polynomials"}});
}

// ---- assignments ---------------------------------------------------------------------------

TEST(ComprCurveAssignments, DefaultsSizeTheTablesAndCopyTheFlowCurve)
{
    ModelRun r(kModel, Config("defaults", {}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string& l = r.run->Listing();
    // The last elements (1,10) are looked for because they prove that the tables run to the full
    // default length of one curve by ten points.
    for (const char* line : {"assign #76 NCT := 1 integer", "assign #77 NPT := 10 integer", "assign #78 NPTE := 10 integer",
                             "assign #63 NCP := 1 integer", "assign #48 LATESTVERSION := 11 integer",
                             "assign #73 PINUNIT := \"Bar\" text", "assign #75 GASCONSTUNIT := \"CAL/MOL-K\" text",
                             "assign #67 HEADCALC := \"Isentropic\" text", "assign #155 HEADTAB(1,10) :=",
                             "assign #159 IEFFTAB(1,10) :=", "assign #160 VOLFLOWTABE(1,10) :=",
                             "assign #119 COEFSURGE(3).SPEC := 4 spec"})
        EXPECT_NE(l.find(line), std::string::npos) << line;
    // Ordinals 157 and 160 both assign VOLFLOWTABE, and the defaults take 160. The newer block in
    // the next test takes 157 and leaves out 160.
    EXPECT_FALSE(HasOrdinal(l, 157));
    EXPECT_FALSE(HasOrdinal(l, 164));
}

TEST(ComprCurveAssignments, VersionsAndFormats)
{
    // Expected text is searched for as a substring, while absence is checked by ordinal number. A
    // text search for a short ordinal would also hit longer ones that start with the same digits.
    struct Case {
        const char* what;
        Pairs sets;
        Names present;
        std::vector<int> absent;
    };
    // One variable can be assigned under different ordinals by branch: NCP is #63 for tabular
    // data, #79 for polynomials and #81 for extended ones. Version text 20.5 gives 20 and 9.0
    // gives 10, not 9. With polynomials and three curves the head table shrinks to {1} by {1}
    // while the coefficients take {1,2,3}.
    const Case cases[] = {
        {"newer block", {{"BLOCKVERSION", "\"20.5\""}}, {"assign #48 LATESTVERSION := 20 integer", "assign #157 VOLFLOWTABE(1,1)"}, {160}},
        {"older block", {{"BLOCKVERSION", "\"9.0\""}}, {"assign #48 LATESTVERSION := 10 integer"}, {157}},
        {"polynomials",
         {{"CURVEFORMAT", "Polynomials"}, {"NCURVE", "3"}},
         {"assign #79 NCP := 3 integer", "indexset #11 pass=1 KT_HEADTAB_SET1 := {1}",
          "indexset #12 pass=1 KT_HEADTAB_SET2 := {1}", "indexset #35 pass=1 KT_COEFP_SET1 := {1,2,3}"},
         {76, 154, 160, 164}},
        {"extended polynomials",
         {{"CURVEFORMAT", "Extended Polynomials"}},
         {"assign #81 NCP := 1 integer", "assign #82 NCOEFS := 8 integer", "assign #164 SURGEP(1).SPEC := 1 spec",
          "assign #165 SURGEE(1).SPEC := 1 spec", "assign #113 SWALLP(1).SPEC := 4 spec"},
         {79}},
        {"no efficiency", {{"EFFVAR", "None"}}, {"assign #61 NPTE := 1 integer"}, {78, 158, 159, 160}},
        {"six points", {{"NPOINT", "6"}}, {"assign #154 VOLFLOWTAB(1,6) :="}, {}},
        {"flow coefficient", {{"FLOWVAR", "Flow-Coeff"}}, {"assign #163 FLOWCOEFTABE(1,10) :="}, {124, 154}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, Config(c.what, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string& l = r.run->Listing();
        for (auto& p : c.present) EXPECT_NE(l.find(p), std::string::npos) << c.what << ": " << p;
        for (int o : c.absent) EXPECT_FALSE(HasOrdinal(l, o)) << c.what << ": #" << o;
    }
    // Ordinal 154 is present for points 1 to 6, so HasOrdinal cannot show that the loop stops
    // there. The text of element (1,7) has to be searched for instead.
    ModelRun six(kModel, Config("six points", {{"NPOINT", "6"}}));
    EXPECT_EQ(six.run->Listing().find("assign #154 VOLFLOWTAB(1,7)"), std::string::npos);
}

TEST(ComprCurveOptions, EqualTypesKeepTheirOwnStatics)
{
    KT_EFFVARTYPE_COMPRPERFCURVE eff;
    KT_HEADCALCTYPE_COMPRPERFCURVE head;
    // The default has to differ between the two option types yet be the same for two objects of
    // one type. A static held in a shared base would fail the first check, a per-object copy the
    // second.
    EXPECT_NE(eff.KT_DefaultVALID(), head.KT_DefaultVALID());
    EXPECT_EQ(eff.KT_DefaultVALID(), KT_EFFVARTYPE_COMPRPERFCURVE().KT_DefaultVALID());
    EXPECT_STREQ(KT_Virtual<KT_HEADCALCTYPE_COMPRPERFCURVE>().VirtualBaseType(), KT_STRINGPARAMETER::KT_ContainerId());
    KT_COMPRPERFCURVE m(false);
    EXPECT_TRUE(m.ContainerDerivesFrom("model comprperfcurve\tv7.2"));
}

// The curve routine, as a fake: curve 1 read at the flow, and the flow's distance above the
// first point and below the last in percent (arguments by position from 0: 3 the points per
// curve, 7 the values, 8 the flows, 12 the flow; dimension 2 the curve count).
void CurveOneWithMargins(double* in, int* inDims, double* out, int*, int* inOffsets, int* outOffsets, int* status,
                         int*, double*, int*, double*, int*, int*, int*)
{
    // Offsets count from 1, as in Fortran, hence the - 1 here and on the outputs.
    auto arg = [&](int i) { return in + inOffsets[i] - 1; };
    // The point count is an integer stored in the array of doubles, so its storage is read as an
    // int; converting the double's value would give a wrong number.
    const int points = reinterpret_cast<const int*>(arg(3))[0], curves = inDims[2];
    const double* flows = arg(8);
    // The last point of curve 1 sits at (points - 1) * curves. With one curve of three points that
    // is index 2.
    const double x = *arg(12), first = flows[0], last = flows[(points - 1) * curves];
    out[outOffsets[0] - 1] = kt_test::CurveOneAt(arg(7), flows, curves, points, x);
    // Both margins are relative to their own end of the curve. For flows 1 to 3 and x = 1.5 they
    // are 100 * 0.5 / 1 = 50 and 100 * 1.5 / 3 = 50. The end flows must not be zero.
    out[outOffsets[1] - 1] = 100 * (x - first) / first;
    out[outOffsets[2] - 1] = 100 * (last - x) / last;
    *status = 0;
}

class ComprCurveLookups : public kt_test::ProcedureTest {};

TEST_F(ComprCurveLookups, HeadAndMarginsAtTheReferenceFlow)
{
    kt::RegisterRoutine("Corvane", "XR55IF_sppcurve", CurveOneWithMargins);
    ModelRun r(kModel, Config("three points", {{"NPOINT", "3"}}));
    // These are the values the fake returns for the table filled below: heads 50, 40 and 30 at
    // flows 1, 2 and 3 interpolate to 45 at 1.5, with 50 percent on either side.
    Pairs state{{"FV_INREF", "1.5"}, {"ISENHEADREF", "45"}, {"ABVSRG", "50"}, {"BLWSWL", "50"}};
    for (int j = 1; j <= 3; ++j) {
        const std::string at = "(1," + std::to_string(j) + ")";
        state.push_back({"VOLFLOWTAB" + at, std::to_string(j)});
        state.push_back({"HEADTAB" + at, std::to_string(60 - 10 * j)});
    }
    // Every change upsets a different output: a flow of 2 reads head 40, a first point of 1.2
    // moves the lower margin to 25, and a last point of 4 moves the upper one to 62.5.
    kt_test::ExpectBalanced(r, state,
                            {{"KT_Eqn9[1]", {{"FV_INREF", "2"}}},
                             {"KT_Eqn9[2]", {{"VOLFLOWTAB(1,1)", "1.2"}}},
                             {"KT_Eqn9[3]", {{"VOLFLOWTAB(1,3)", "4"}}}});
}

// ---- published relations -----------------------------------------------------------------

TEST(ComprCurveRelations, FanLawsScaleHeadByTheSquareAndPowerByTheCube)
{
    // Half the reference speed gives 100 * 0.5^2 = 25 for the head and 2 * 0.5 = 1 for the flow. A
    // ratio other than 1 is needed, since at equal speeds a wrong exponent would still balance.
    ModelRun head(kModel, Config("head", {}));
    kt_test::ExpectBalanced(head,
                            {{"ACTSHAFTSPEED", "1800"}, {"REFSHAFTSPEED", "3600"}, {"ISENHEADREF", "100"}, {"ISENHEAD", "25"},
                             {"FV_INREF", "2"}, {"FV_IN", "1"}},
                            {{"KT_Eqn66", {{"ISENHEAD", "26"}}}, {"KT_Eqn63", {{"FV_IN", "1.5"}}}});
    // The same speed ratio cubed: 800 * 0.125 = 100.
    ModelRun power(kModel, Config("power", {{"PERFVAR", "Power"}}));
    kt_test::ExpectBalanced(power, {{"ACTSHAFTSPEED", "1800"}, {"REFSHAFTSPEED", "3600"}, {"BPOWERREF", "800"}, {"BPOWER", "100"}},
                            {{"KT_Eqn72", {{"BPOWER", "110"}}}});
}

TEST(ComprCurveRelations, FlowCoefficientAndTipSpeed)
{
    // Q = phi (60 N) D^3; u = pi D N / 60; head = 0.001 psi u^2.
    const double D = 0.5, N = 3600, phi = 0.02, u = 3.141593 * D * N / 60, psi = 0.5;
    // With these inputs the flow is 0.02 * 60 * 3600 * 0.125 = 540, the tip speed about 94.25 and
    // the head about 4.44. The head calculation stays at its isentropic default, which is why
    // ISENHEAD carries the result.
    ModelRun r(kModel, Config("coefficients", {{"FLOWVAR", "Flow-Coeff"}, {"PERFVAR", "Head-Coef"}}));
    kt_test::ExpectBalanced(r,
                            {{"ACTSHAFTSPEED", "3600"}, {"IMPDIAM", kt_test::Num(D)}, {"FLOWCOEF", kt_test::Num(phi)},
                             {"FV_IN", kt_test::Num(phi * 60 * N * D * D * D)}, {"TIPSPEED", kt_test::Num(u)},
                             {"HEADCOEF", kt_test::Num(psi)}, {"ISENHEAD", kt_test::Num(0.001 * psi * u * u)}},
                            {{"KT_Eqn3", {{"FLOWCOEF", "0.03"}}},
                             {"KT_Eqn4", {{"TIPSPEED", "90"}}},
                             {"KT_Eqn6", {{"HEADCOEF", "0.6"}}}});
}

}  // namespace
