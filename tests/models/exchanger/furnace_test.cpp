// The furnace: conformance over its phases, pressure drive, inlets and components; the equations
// each configuration states, their groups and token streams; its assignments; the maximum inlet
// pressure; its equations evaluated at a mixed state.
#include "../column/attachment_fixture.h"
#include "furnace.h"

#include <cfloat>
#include <string>
#include <vector>

namespace {

using namespace kt_test;
using namespace attachment_test;

const char* const kModel = "FURNACE";

// n inlet connections S1..Sn (none: the multiport is left alone).
Connections Inlets(int n)
{
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back("S" + std::to_string(i));
    if (names.empty()) return {};
    return {{"IN_F", names}};
}

std::vector<std::string> Components(int n)
{
    // n has to be from 0 to 3: a larger value would move the end iterator past the three names.
    std::vector<std::string> all{"A", "B", "C"};
    return {all.begin(), all.begin() + n};
}

TEST(FurnaceConformance, EveryPhaseDriveInletAndComponentCase)
{
    // n runs on over all the loops. As the innermost loop has four steps, n % 4 moves in line with
    // the inlets: 0 inlets with 0 components, up to 3 with 3. That makes 4 phases * 2 drives * 4
    // inlet counts = 32 configurations.
    int n = 0;
    for (const char* phases : {"Vapor-Liquid", "vapor-liquid-freewater", "Vapor-Liquid-Liquid", "Steam"})
        for (const char* pdriven : {"false", "true"})
            for (int inlets = 0; inlets < 4; ++inlets) {
                const int comps = n++ % 4;
                ModelConfig c = Config(std::string(phases) + " / pdriven " + pdriven + " / inlets " +
                                           std::to_string(inlets) + " / components " + std::to_string(comps),
                                       Components(comps), {{"VALIDPHASES", phases}, {"PDRIVEN", pdriven}},
                                       Inlets(inlets));
                ExpectConforms(kModel, c);
            }
}

// ---- equations per configuration -------------------------------------------------------------

// The counts of the furnace's own equations, the duty's output included: a·nc + b, 5 more when
// pressure driven (the limit's output included).
TEST(FurnaceCounts, ByPhasesComponentsAndDrive)
{
    // perComponent is the a and fixed the b of the count formula, before the pressure-driven extra
    // is added.
    struct Phases {
        const char* value;
        int perComponent;
        int fixed;
    };
    for (const Phases& p : {Phases{"Vapor-Liquid", 4, 18}, Phases{"VAPOR-LIQUID-FREEWATER", 5, 23},
                            Phases{"Vapor-Liquid-Liquid", 3, 13}})
        for (int nc = 0; nc < 4; ++nc)
            for (bool pdriven : {false, true}) {
                // Two inlets stand for any number here, because the inlets enter the equations
                // through sums and a maximum and add no equations of their own. The three-inlet
                // row of the table below fits the same formula.
                ModelRun r(kModel, Config("counts", Components(nc),
                                          {{"VALIDPHASES", p.value}, {"PDRIVEN", pdriven ? "true" : "false"}},
                                          Inlets(2)));
                ASSERT_TRUE(r.ok()) << r.error;
                // For two components: 4 * 2 + 18 = 26 for vapour-liquid, 5 * 2 + 23 + 5 = 38 for
                // free water when pressure driven, and 3 * 2 + 13 = 19 for other phases. These are
                // the totals the table below uses.
                EXPECT_EQ(static_cast<int>(r.Residuals().size()), p.perComponent * nc + p.fixed + (pdriven ? 5 : 0))
                    << p.value << " nc=" << nc << " pdriven=" << pdriven;
                // This equation ties F to the sum of the inlet flows and exists only when pressure
                // driven, so it shows that the option took effect even if the total were right by
                // chance.
                EXPECT_EQ(r.Count("KT_Eqn35"), pdriven ? 1 : 0);
            }
}

// A row holds the configuration, the total number of equations and the count for chosen labels. A
// count of 0 asserts that the equation is absent, which matters for alternatives such as KT_Eqn18
// and KT_Eqn19, where the phases select one or neither. Labels with a count of 2 are stated once
// per component.
const std::vector<CountCase> kCounts{
    {Config("vapour-liquid", AB, {}, Inlets(2)), 26,
     {{"KT_Eqn1", 1}, {"KT_Eqn3", 2}, {"KT_Eqn4", 0}, {"KT_Eqn5", 0}, {"KT_Eqn18", 1}, {"KT_Eqn19", 0},
      {"KT_Eqn22", 1}, {"KT_Eqn24", 0}, {"KT_Eqn34[1]", 1}, {"KT_Eqn38[1]", 0}}},
    {Config("free water, pressure driven", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"PDRIVEN", "true"}},
            Inlets(3)),
     38,
     {{"KT_Eqn1", 0}, {"KT_Eqn4", 2}, {"KT_Eqn8", 1}, {"KT_Eqn18", 0}, {"KT_Eqn19", 1}, {"KT_Eqn22", 0},
      {"KT_Eqn25", 2}, {"KT_Eqn29", 1}, {"KT_Eqn35", 1}, {"KT_Eqn38[1]", 1}, {"KT_Eqn39", 1}}},
    {Config("other phases: no flash, no liquid flow", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, Inlets(1)),
     19, {{"KT_Eqn1", 0}, {"KT_Eqn4", 0}, {"KT_Eqn18", 0}, {"KT_Eqn19", 0}, {"KT_Eqn22", 0}, {"KT_Eqn24", 0}}},
};

// Adds no state; it ties the suite name to the row type so that the table can be instantiated
// under it.
class FurnaceStatements : public ::testing::TestWithParam<CountCase> {};

TEST_P(FurnaceStatements, StatesWhatItsOptionsSelect)
{
    ExpectCounts(kModel, GetParam());
}

// The test names come from the rows' descriptions, and GoogleTest rejects duplicate names within a
// suite, so a new row needs a description that stays distinct.
INSTANTIATE_TEST_SUITE_P(Table, FurnaceStatements, ::testing::ValuesIn(kCounts),
                         [](const ::testing::TestParamInfo<CountCase>& i) { return TestNameOf(i.param.config.what); });

// A component the outlets or the flash do not carry gets no tie there; the mixing still has it.
TEST(FurnaceStatementsOverLists, OutletsAndFlashFollowTheirOwnLists)
{
    ModelRun r(kModel, Config("fewer components", {"A", "B", "C"}, {}, Inlets(2)), false);
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = dynamic_cast<KT_FURNACE*>(r.model());
    ASSERT_NE(m, nullptr);
    // A raw list closes every name with a quote character. D is not a component of the furnace and
    // B is not in this list, so only A and C can get a tie to the vapour outlet.
    m->OUT_VAP.ComponentList().SetRaw(KT_StrSetValue("A\"C\"D\""));
    m->OUT_LIQ.ComponentList().SetRaw(KT_StrSetValue("B\""));
    // The outlet lists are set before this run and the flash's list only after it. The second run
    // then states the equations over all three lists, and the checks look at that result.
    r.run->Execute();
    auto* flash = kt::at(m->PFLASH2, 1);
    ASSERT_NE(flash, nullptr);
    // The order C, B is deliberate: it differs from the furnace's own A, B, C and shows below
    // whose order the equations follow.
    flash->ComponentList().SetRaw(KT_StrSetValue("C\"B\""));
    r.run->Execute();
    EXPECT_EQ(r.problems(), "");
    // The mixing covers all three components. The vapour outlet shares A and C with the furnace,
    // giving 2 ties, and the liquid outlet shares only B, giving 1.
    EXPECT_EQ(r.Count("KT_Eqn9"), 3);
    EXPECT_EQ(r.Count("KT_Eqn12"), 2);
    EXPECT_EQ(r.Count("KT_Eqn30"), 1);
    ASSERT_EQ(r.Count("KT_Eqn3"), 2);
    // The first tie is for C, so the equations follow the flash's list. In the furnace's order B
    // would have come first.
    EXPECT_EQ(Line(r, "KT_Eqn3", 0), "KT_Eqn3 g+3: Minus PFLASH2(1).Z(\"C\") Z(\"C\")");
    EXPECT_EQ(Line(r, "KT_Eqn30", 0), "KT_Eqn30 g+22: Minus OUT_LIQ.Z(\"B\") X(\"B\")");
}

// Every equation of a branch statement takes the statement's group, the procedures' outputs too.
TEST(FurnaceGroups, OffsetIsTheStatementNumber)
{
    // The group is not the equation's own number: KT_Eqn19 is in group 18 and KT_Eqn24, KT_Eqn25
    // and KT_Eqn29 share group 21, because alternatives and the members of a branch belong to one
    // statement. Pressure drive is switched on so that group 27 has its equations.
    ModelRun free(kModel, Config("free water", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"PDRIVEN", "true"}},
                                 Inlets(2)));
    ASSERT_TRUE(free.ok()) << free.error;
    ExpectGroups(free, {{"KT_Eqn4", 4},   {"KT_Eqn8", 8},   {"KT_Eqn19", 18}, {"KT_Eqn20", 19}, {"KT_Eqn24", 21},
                        {"KT_Eqn25", 21}, {"KT_Eqn29", 21}, {"KT_Eqn30", 22}, {"KT_Eqn34[1]", 26},
                        {"KT_Eqn35", 27}, {"KT_Eqn36", 27}, {"KT_Eqn37", 27}, {"KT_Eqn38[1]", 27}, {"KT_Eqn39", 27}});
    // A second run is needed because KT_Eqn18 and KT_Eqn22 are not stated with free water. They
    // land in the same groups, 18 and 21, as the equations that replace them there.
    ModelRun two(kModel, Config("vapour-liquid", AB, {}, Inlets(2)));
    ASSERT_TRUE(two.ok()) << two.error;
    ExpectGroups(two, {{"KT_Eqn18", 18}, {"KT_Eqn22", 21}, {"KT_Eqn23", 21}, {"KT_Eqn33", 25}});
}

// Token streams as the furnace sends them: the integer 1 of the liquids' split, the differences
// turned round, and empty sums and maximum without inlets.
TEST(FurnaceTokens, AsSent)
{
    // The streams are in prefix order, an operator before its operands, and stand for a residual
    // that is zero when the equation holds. KT_Eqn24 reads BETA + (-1.0 + LF2 / (1e-10 + (LF1 +
    // LF2))). Sigma and SetMax take as many terms as there are inlets up to End, so without inlets
    // End follows at once. A procedure's line lists its outputs after out and its inputs after in.
    // Operand order and the spelling of 1 against 1.0 count, even where the value is the same.
    ExpectLines(kModel, {
        {Config("free water", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"PDRIVEN", "true"}}, Inlets(1)),
         {"KT_Eqn24 g+21: Plus BETA Plus -1.0 Divide LF2 Plus 1e-10 Plus LF1 LF2",
          "KT_Eqn25 g+21: Minus X(\"A\") Plus Times BETA X1(\"A\") Times Minus 1 BETA X2(\"A\")",
          "KT_Eqn27 g+21: Minus 1.0 Times RHOL Plus Divide BETA RHOL1 Divide Minus 1 BETA RHOL2",
          "KT_Eqn16 g+16: Plus -1.0 OUT_VAP.AV", "KT_Eqn37 g+27: Plus P_DROP Minus P PIN",
          "KT_Eqn38[1] g+27 XR55IF_splimit: out P_DROPC in P_DROP",
          "KT_Eqn39 g+27: Minus Times P_DROPC RHO Times Times C0 MW Times Plus F EPS F"}},
        {Config("no inlet", {"A"}, {{"PDRIVEN", "true"}}),
         {"KT_Eqn10 g+10: Minus OUT_VAP.F Times VF Sigma End",
          "KT_Eqn9 g+9: Minus Times Z(\"A\") Sigma End Sigma End",
          "KT_Eqn35 g+27: Minus F Sigma End", "KT_Eqn36 g+27: Minus SetMax End PIN",
          "KT_Eqn34[1] g+26 XR55IF_spqspc: out Q in QR T"}},
    });
}

TEST(FurnaceProcedures, KeysAndFlags)
{
    // Pressure drive is needed to see both procedures: KT_Eqn38[1] is stated only then, while
    // KT_Eqn34[1] is there without it too.
    ModelRun r(kModel, Config("pressure driven", AB, {{"PDRIVEN", "true"}}, Inlets(2)));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{"KT_Eqn34[1]", 188906392, 0}, {"KT_Eqn38[1]", 188908432, 0}}));
}

TEST(FurnaceProcedures, SymbolicPassFailsWithoutStorage)
{
    ExpectSymbolicFailsWithoutStorage(kModel, Config("pressure driven", AB, {{"PDRIVEN", "true"}}, Inlets(2)));
}

// ---- declarations and assignments ------------------------------------------------------------

TEST(FurnaceDeclarations, PortsAndSubModelsInTheirPlaces)
{
    // The positions checked below count from 0 in the order of declaration, so an item added or
    // moved near the top shifts every later position as well as the total of 54.
    ModelRun r(kModel, Config("declarations", AB, {}, Inlets(1)));
    ASSERT_TRUE(r.ok()) << r.error;
    auto lines = Lines(OwnBlock(r), "declare ");
    ASSERT_EQ(lines.size(), 54u);
    EXPECT_EQ(lines[0], "declare DELTA_T global dir=0 desc=-");
    // The inlet and the outlets differ in their direction, 4 against 8, and only the inlet is a
    // multiport.
    EXPECT_EQ(lines[11], "declare IN_F multiport dir=4 desc=- hostport=0");
    EXPECT_EQ(lines[13], "declare OUT_VAP port dir=8 desc=- hostport=0");
    EXPECT_EQ(lines[14], "declare OUT_LIQ port dir=8 desc=- hostport=0");
    EXPECT_EQ(lines[49], "declare BETA variable dir=0 desc=\"Moles liquid 1 / total moles liquid\"");
    EXPECT_EQ(lines[50], "declare KT_PFLASH2_SET1 set dir=0 desc=-");
    EXPECT_EQ(lines[53], "declare PFLASH2W array dir=0 desc=-");
}

// Globals once, the index sets around the defaults, then again after them.
TEST(FurnaceAssignments, OrdinalsInTheirPasses)
{
    ModelRun r(kModel, Config("ordinals", AB, {}, Inlets(1)));
    ASSERT_TRUE(r.ok()) << r.error;
    // Ordinals 21 to 25 appear twice in a row because each runs over the two components before the
    // next begins. The closing 10 and 11 are the two flash index sets evaluated a second time,
    // after the defaults they depend on.
    const std::vector<int> expected{1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                                    18, 19, 20, 21, 21, 22, 22, 23, 23, 24, 24, 25, 25, 10, 11};
    EXPECT_EQ(AssignmentOrdinals(r.run->Listing()), expected);
}

// Each row lists lines that must appear, then lines that must not. Fractions start as an equal
// split: 1 / 2 = 0.5 for two components and 1 / 4 = 0.25 for four; without components those loops
// assign nothing. C0 receives only its SPEC, so a line that gives it a value must be absent.
const std::vector<AssignCase> kAssignments{
    {Config("defaults", AB, {}),
     {"#14 C0.SPEC := 4 spec", "#16 EFFTYPE := \"Vaporization\" text", "#18 P_DROPR.SPEC := 4 spec",
      "#20 QR.SPEC := 4 spec", "#12 PDRIVEN := false logical", "#25 Y(\"B\") := 0.5 real"},
     {"#14 C0 :=", "#15 C0"}},
    {Config("four components", {"A", "B", "C", "D"}, {}), {"#21 Z(\"D\") := 0.25 real", "#24 X2(\"A\") := 0.25 real"}, {}},
    {Config("no component", {}, {}), {"#20 QR.SPEC"}, {"#21 ", "#22 ", "#25 "}},
    // PDRIVEN takes the global as it stands after the global's own default was refused.
    {Config("pressure driven simulation", AB, {{"GLOBALPDRIVEN", "true"}}),
     {"#5 GLOBALPDRIVEN := false logical level=5 context=7 refused", "#12 PDRIVEN := true logical"}, {}},
};

// Like the statements' fixture, it only names the suite and its row type.
class FurnaceAssignmentCases : public ::testing::TestWithParam<AssignCase> {};

TEST_P(FurnaceAssignmentCases, Listed)
{
    ExpectAssignments(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, FurnaceAssignmentCases, ::testing::ValuesIn(kAssignments),
                         [](const ::testing::TestParamInfo<AssignCase>& i) { return TestNameOf(i.param.config.what); });

// The valid phases choose the flash without regard to case; any other value leaves none.
TEST(FurnaceSelection, FlashByValidPhases)
{
    // flash2 and flash2w are the index sets as the listing prints them: "{1}" creates one flash
    // and "{}" none. models names the sub-models that must exist as a result.
    struct Case {
        const char* phases;
        const char* flash2;
        const char* flash2w;
        std::vector<std::string> models;
    };
    for (const Case& c : {Case{"vapor-liquid", "{1}", "{}", {"PFLASH2(1)"}},
                          Case{"VAPOR-LIQUID-FREEWATER", "{}", "{1}", {"PFLASH2W(1)"}},
                          Case{"Vapor-Liquid-Liquid", "{}", "{}", {}}}) {
        ModelRun r(kModel, Config(c.phases, AB, {{"VALIDPHASES", c.phases}}, Inlets(1)));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string text = r.run->Listing();
        // The sets are evaluated in both passes and have to agree in each. The newline at the end
        // of the searched text makes the match cover the complete set, not just its beginning.
        for (int pass : {0, 1}) {
            const std::string p = " pass=" + std::to_string(pass) + " ";
            EXPECT_NE(text.find("indexset #10" + p + "KT_PFLASH2_SET1 := " + c.flash2 + "\n"), std::string::npos);
            EXPECT_NE(text.find("indexset #11" + p + "KT_PFLASH2W_SET1 := " + c.flash2w + "\n"), std::string::npos);
        }
        // The index sets only say which flash is wanted; this confirms that the matching sub-model
        // was created and the other was not.
        EXPECT_EQ(SubModels(r), c.models) << c.phases;
    }
}

// ---- aggregate members -----------------------------------------------------------------------

TEST(FurnaceAggregates, HighestInletPressureAndSums)
{
    ModelRun r(kModel, Config("three inlets", AB, {}, Inlets(3)));
    ASSERT_TRUE(r.ok()) << r.error;
    // The flows 1, 2 and 4 have no equal partial sums, so an inlet left out or counted twice would
    // change the totals. The highest pressure sits on the middle inlet, so picking simply the
    // first or the last would show.
    r.Values({{"IN_F.CONNECTION(\"S1\").P", "3"}, {"IN_F.CONNECTION(\"S2\").P", "7"}, {"IN_F.CONNECTION(\"S3\").P", "5"},
              {"IN_F.CONNECTION(\"S1\").F", "1"}, {"IN_F.CONNECTION(\"S2\").F", "2"}, {"IN_F.CONNECTION(\"S3\").F", "4"},
              {"IN_F.CONNECTION(\"S1\").H", "10"}, {"IN_F.CONNECTION(\"S2\").H", "20"}, {"IN_F.CONNECTION(\"S3\").H", "30"},
              {"IN_F.CONNECTION(\"S1\").Z(\"B\")", "0.5"}, {"IN_F.CONNECTION(\"S2\").Z(\"B\")", "0.25"},
              {"IN_F.CONNECTION(\"S3\").Z(\"B\")", "1"}, {"EPS", "0.5"}});
    auto* m = dynamic_cast<KT_FURNACE*>(r.model());
    ASSERT_NE(m, nullptr);
    // With -1 the call returns the highest pressure, 7. With an inlet's index, counted from 0, and
    // that highest value, it gives 1 for the inlet that holds it (S2) and 0 for another (S1).
    // Index 3 is past the three inlets and leaves the starting value, -DBL_MAX.
    EXPECT_EQ(m->Max188907232(-1, 0), 7.0);
    EXPECT_EQ(m->Max188907232(1, 7), 1.0);
    EXPECT_EQ(m->Max188907232(0, 7), 0.0);
    EXPECT_EQ(m->Max188907232(3, 7), -DBL_MAX);
    // Four separate aggregates must all give the sum of the inlet flows, 1 + 2 + 4 = 7.
    for (double sum : {m->Sigma188891352(), m->Sigma188896688(), m->Sigma188897600(), m->Sigma188906888()})
        EXPECT_EQ(sum, 7.0);
    // EPS, here 0.5, is added to each inlet's flow before it is multiplied by the enthalpy: 15 +
    // 50 + 135 = 200.
    EXPECT_DOUBLE_EQ(m->Sigma188892928(), 1.5 * 10 + 2.5 * 20 + 4.5 * 30);
    KT_StringSetIter b(m->ComponentList().v());
    // A new iterator stands before its first element, so two steps bring it to B, the component
    // whose fractions were set above.
    ASSERT_TRUE(b.Next() && b.Next());
    // The total flow does not depend on the component, while the next sum weights the flows by B's
    // fractions: 0.5 + 0.5 + 4 = 5.
    EXPECT_EQ(m->Sigma188888752(b), 7.0);
    EXPECT_DOUBLE_EQ(m->Sigma188889512(b), 1 * 0.5 + 2 * 0.25 + 4 * 1.0);

    ModelRun none(kModel, Config("no inlet", AB, {}));
    ASSERT_TRUE(none.ok()) << none.error;
    // An empty maximum stays at -DBL_MAX and does not fall back to 0.
    EXPECT_EQ(dynamic_cast<KT_FURNACE*>(none.model())->Max188907232(-1, 0), -DBL_MAX);
}

// ---- equations evaluated ---------------------------------------------------------------------

// Two feeds mixed: S1 2 mol of (0.25, 0.75) at -100, S2 6 mol of (0.5, 0.5) at -300; a quarter
// leaves as vapour.
const Pairs kMixed{{"IN_F.CONNECTION(\"S1\").F", "2"},        {"IN_F.CONNECTION(\"S2\").F", "6"},
                   {"IN_F.CONNECTION(\"S1\").Z(\"A\")", "0.25"}, {"IN_F.CONNECTION(\"S1\").Z(\"B\")", "0.75"},
                   {"IN_F.CONNECTION(\"S2\").Z(\"A\")", "0.5"},  {"IN_F.CONNECTION(\"S2\").Z(\"B\")", "0.5"},
                   {"IN_F.CONNECTION(\"S1\").H", "-100"},      {"IN_F.CONNECTION(\"S2\").H", "-300"},
                   {"Z(\"A\")", "0.4375"},                      {"Z(\"B\")", "0.5625"},
                   {"VF", "0.25"},                              {"LF", "0.75"},
                   {"OUT_VAP.F", "2"},                          {"OUT_LIQ.F", "6"},
                   {"OUT_VAP.H", "-50"},                        {"OUT_LIQ.H", "-200"},
                   // (2 + EPS)(-50) + (6 + EPS)(-200) - (2 + EPS)(-100) - (6 + EPS)(-300)
                   {"Q", "700.0015"}};

TEST(FurnacePhysics, MixingSplitAndEnergyAtAMixedState)
{
    // The state follows from the feeds: Z("A") = (2 * 0.25 + 6 * 0.5) / 8 = 0.4375, and the vapour
    // takes 0.25 * 8 = 2 of the 8 mol. The checks then change one value at a time to upset the
    // equation they name; where a number follows the label it picks the component, 0 for A and 1
    // for B.
    ModelRun r(kModel, Config("mixed", AB, {}, Inlets(2)));
    ExpectBalanced(r, kMixed,
                   {Check("KT_Eqn9", 0, {{"IN_F.CONNECTION(\"S1\").F", "3"}}),
                    Check("KT_Eqn9", 1, {{"IN_F.CONNECTION(\"S2\").Z(\"B\")", "0.6"}}),
                    Check("KT_Eqn10", {{"VF", "0.3"}}), Check("KT_Eqn18", {{"IN_F.CONNECTION(\"S2\").F", "7"}}),
                    Check("KT_Eqn11", {{"OUT_LIQ.H", "-201"}})});
    // The energy balance carries EPS on every flow: the exact duty 700 misses by EPS times the
    // enthalpies' difference.
    r.Values({{"Q", "700"}, {"OUT_LIQ.H", "-200"}});
    // The expected miss is 1e-5 * 150 = 0.0015, the same amount by which the balanced duty
    // 700.0015 exceeds 700.
    EXPECT_NEAR(r.Residual("KT_Eqn11"), 1e-5 * (-50 - 200 + 100 + 300), 1e-9);
}

TEST(FurnacePhysics, LiquidSplitWithFreeWater)
{
    // The values agree with each other: BETA = 0.3 / 0.4 = 0.75, X("A") = 0.75 * 0.2 + 0.25 * 0.6
    // = 0.3 and HL = 0.75 * -100 + 0.25 * -300 = -150. The guard term shifts the split by about
    // 6e-11, which is why the tolerance passed at the end cannot be much below 1e-10.
    ModelRun r(kModel, Config("free water", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}, Inlets(2)));
    // BETA = LF1/(LF1 + LF2) up to the 1e-10 that guards no liquid.
    ExpectBalanced(r,
                   {{"LF1", "0.3"}, {"LF2", "0.1"}, {"BETA", "0.75"}, {"X1(\"A\")", "0.2"}, {"X2(\"A\")", "0.6"},
                    {"X(\"A\")", "0.3"}, {"HL1", "-100"}, {"HL2", "-300"}, {"HL", "-150"}},
                   {Check("KT_Eqn24", {{"LF2", "0.2"}}), Check("KT_Eqn25", 0, {{"X2(\"A\")", "0.5"}}),
                    Check("KT_Eqn26", {{"BETA", "0.5"}})},
                   1e-10);
}

TEST(FurnacePhysics, PressureDrivenFlow)
{
    // F = 2 + 6 = 8, PIN is the higher of 3 and 7, and P_DROP = 7 - 6.5 = 0.5. To upset the
    // maximum the check lifts S1 to 8, above PIN; any value up to 7 would leave the maximum where
    // it is.
    ModelRun r(kModel, Config("pressure driven", AB, {{"PDRIVEN", "true"}}, Inlets(2)));
    // P_DROPC RHO = C0 MW (F + EPS) F: 0.5 * 20 * 8.00001 * 8 / 10.
    ExpectBalanced(r,
                   {{"C0", "0.5"}, {"MW", "20"}, {"F", "8"}, {"RHO", "10"}, {"P_DROPC", "64.00008"},
                    {"IN_F.CONNECTION(\"S1\").F", "2"}, {"IN_F.CONNECTION(\"S2\").F", "6"},
                    {"IN_F.CONNECTION(\"S1\").P", "3"}, {"IN_F.CONNECTION(\"S2\").P", "7"}, {"PIN", "7"},
                    {"P", "6.5"}, {"P_DROP", "0.5"}},
                   {Check("KT_Eqn39", {{"C0", "0.6"}}), Check("KT_Eqn35", {{"F", "9"}}),
                    Check("KT_Eqn36", {{"IN_F.CONNECTION(\"S1\").P", "8"}}), Check("KT_Eqn37", {{"P", "6"}})});
}

}  // namespace
