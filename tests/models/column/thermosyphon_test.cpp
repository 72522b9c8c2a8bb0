// The thermosyphon reboiler: conformance over its options and ports, the equations each
// configuration states, its assignments, its token streams and its equations evaluated.
#include "attachment_fixture.h"
#include "thermosyphon.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kt_test;
using namespace attachment_test;

// Names the model under test. The option tables kCounts, kAssignments and kChemistry each feed a
// parameterised fixture with one test per row, and the residual tests further down set a worked
// state by hand and check that the equations balance there. Both kinds rely on helpers from the
// attachment fixture, so a new configuration usually needs only a new row.
const char* const kModel = "THERMOSYPHON";

// ---- conformance ----------------------------------------------------------------------------

const std::vector<Pairs> kPhaseOptions{
    {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}},
    {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "No"}},
    {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Perhaps"}},
    {{"VALIDPHASES", "Vapor-Liquid-Liquid"}},
    {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"TRUECOMPS", "yes"}},
    {{"VALIDPHASES", "Liquid-Only"}},
    {{"VALIDPHASES", "vapor-liquid-LIQUID"}},
    {{"VALIDPHASES", "vapor-liquid"}},
};
// "Evaporating" matches none of the forms the model has duty equations for: kCounts expects 38
// equations with it against 41 by default, the three duty equations being gone. It keeps the
// fall-through case in the sweep.
const std::vector<std::string> kHeat{"Constant duty", "Constant temperature", "LMTD", "Condensing", "Dynamic",
                                     "Evaporating"};
// "Spiral" is not among the valid values checked in OptionDefaultsAndValidValues, so the sweep
// also covers a coefficient option that selects no branch.
const std::vector<std::string> kHtc{"Fixed", "Power-Law Process", "Power-Law Medium", "Film Coefficient",
                                    "Spiral"};

TEST(ThermosyphonConformance, EveryPhaseHeatAndCoefficientOption)
{
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    // Counts the 8 x 6 x 5 = 240 option combinations and spreads three more choices over them:
    // components by n % 3, basis by n % 2 and ports by (n / 3) % 4. Dividing by 3 first holds the
    // ports still while the component lists go round, so lists and ports meet in all 12 pairings.
    // At n = 7 the run has component A, basis "Mass" and Ports(2).
    int n = 0;
    for (auto& phases : kPhaseOptions)
        for (auto& heat : kHeat)
            for (auto& htc : kHtc) {
                // A copy, because the options added below must not leak into kPhaseOptions, which
                // later iterations and the next test read.
                Pairs sets = phases;
                sets.push_back({"HEATOPT", heat});
                sets.push_back({"HTCOPT", htc});
                sets.push_back({"HTCBASIS", n % 2 ? "Mass" : "mole"});
                // phases.front() has to be the VALIDPHASES pair, since its value labels the
                // configuration. Entries that differ only in TRUECOMPS therefore share a label.
                ModelConfig c = Config(phases.front().second + " / " + heat + " / " + htc, comps[n % 3], sets,
                                       Ports((n / 3) % 4));
                ++n;
                ExpectConforms(kModel, c);
            }
}

TEST(ThermosyphonConformance, EveryPortPairAndComponentCount)
{
    // Unlike the sweep above, this one is a full product of 8 phase options, 4 port settings and 3
    // component lists, 96 runs, with the heat and coefficient options left at their defaults.
    // Ports takes 0 for none, 1 for heat in, 2 for heat out and 3 for both.
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    for (auto& phases : kPhaseOptions)
        for (int ports = 0; ports < 4; ++ports)
            for (auto& list : comps)
                ExpectConforms(kModel, Config(phases.front().second + " ports " + std::to_string(ports), list,
                                              phases, Ports(ports)));
}

// ---- the property sub-model by option pair ---------------------------------------------------

TEST(ThermosyphonSelection, AtMostOneSubModelByThePhasesAndTrueComponents)
{
    // Rows give the phases, TRUECOMPS and the expected sub-model, with an empty name where none
    // may exist. TRUECOMPS matters only for "Vapor-Liquid", where a value other than Yes or No
    // selects nothing; the other two flashes are chosen by the phases alone. Letter case is
    // ignored.
    ExpectSelections(kModel, {
        {"Vapor-Liquid", "No", "PFLASH2"},           {"vapor-liquid", "no", "PFLASH2"},
        {"Vapor-Liquid", "Yes", "PEFLASH2"},         {"VAPOR-LIQUID", "YES", "PEFLASH2"},
        {"Vapor-Liquid", "Perhaps", ""},             {"Vapor-Liquid-Liquid", "No", "PFLASH3"},
        {"Vapor-Liquid-Liquid", "Yes", "PFLASH3"},   {"Vapor-Liquid-FreeWater", "No", "PFLASH2W"},
        {"Vapor-Liquid-FreeWater", "Yes", "PFLASH2W"}, {"Liquid-Only", "No", ""},
        {"Liquid-Only", "Yes", ""},                  {"Vapor-Only", "No", ""},
    });
}

// ---- equations per configuration -------------------------------------------------------------

// Statements 66 to 74 with the defaults: 5 equalities, three duty equations, one port, two calls.
constexpr int kTail = 5 + 3 + 1 + 2;

// Rows give a configuration, its total number of equations and the counts of some names. The first
// term of a sum is the flash, and the default total is 16 + 1 + 13 + 11 = 41. Later rows vary
// that: LMTD swaps three duty equations for five (43), Dynamic for four (42), and two connected
// heat ports drop one (40). A power law adds one equation and films add three, so film with LMTD
// gives 46.
const std::vector<CountCase> kCounts{
    {Config("defaults", AB, {}), 16 + 1 + 13 + kTail,
     {{"KT_Eqn1", 1}, {"KT_Eqn3", 2}, {"KT_Eqn5", 2}, {"KT_Eqn13", 1}, {"KT_Eqn14", 0}, {"KT_Eqn28", 0},
      {"KT_Eqn64", 1}, {"KT_Eqn65", 0}, {"KT_Eqn68", 1}, {"KT_Eqn69", 0}, {"KT_Eqn71", 2}, {"KT_Eqn78", 1},
      {"KT_Eqn80", 0}, {"KT_Eqn100[1]", 1}, {"KT_Eqn101[1]", 1}, {"KT_Eqn102", 1}, {"KT_Eqn120", 0},
      {"KT_Eqn121", 1}, {"KT_Eqn122[1]", 1}, {"KT_Eqn123[1]", 1}}},
    {Config("lower-case phases", AB, {{"VALIDPHASES", "vapor-LIQUID"}}), 16 + 1 + 13 + kTail, {{"KT_Eqn1", 1}}},
    {Config("true components", AB, {{"TRUECOMPS", "Yes"}}), 18 + 2 + 15 + kTail,
     {{"KT_Eqn1", 0}, {"KT_Eqn14", 1}, {"KT_Eqn16", 2}, {"KT_Eqn18", 2}, {"KT_Eqn27", 2}, {"KT_Eqn64", 0},
      {"KT_Eqn65", 1}, {"KT_Eqn66", 1}, {"KT_Eqn68", 0}, {"KT_Eqn69", 1}, {"KT_Eqn70", 2}}},
    // Neither Yes nor No: no flash, yet the true-component balances.
    {Config("true components neither", AB, {{"TRUECOMPS", "Perhaps"}}), 0 + 2 + 15 + kTail,
     {{"KT_Eqn1", 0}, {"KT_Eqn14", 0}, {"KT_Eqn65", 1}, {"KT_Eqn70", 2}}},
    {Config("two liquids", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}), 22 + 1 + 17 + kTail,
     {{"KT_Eqn28", 1}, {"KT_Eqn30", 2}, {"KT_Eqn33", 2}, {"KT_Eqn45", 1}, {"KT_Eqn46", 0}, {"KT_Eqn64", 1},
      {"KT_Eqn67", 0}, {"KT_Eqn80", 1}, {"KT_Eqn83[1]", 1}, {"KT_Eqn84", 2}, {"KT_Eqn94", 1}}},
    {Config("free water, true components", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"TRUECOMPS", "Yes"}}),
     22 + 2 + 17 + kTail,
     {{"KT_Eqn28", 0}, {"KT_Eqn46", 1}, {"KT_Eqn51", 2}, {"KT_Eqn63", 1}, {"KT_Eqn65", 1}, {"KT_Eqn82", 1}}},
    {Config("liquid only", AB, {{"VALIDPHASES", "Liquid-Only"}}), 1 + kTail,
     {{"KT_Eqn1", 0}, {"KT_Eqn64", 1}, {"KT_Eqn67", 0}, {"KT_Eqn80", 0}}},
    {Config("no components", {}, {}), 10 + 1 + 9 + kTail, {{"KT_Eqn3", 0}, {"KT_Eqn71", 0}}},
    {Config("constant temperature", AB, {{"HEATOPT", "Constant temperature"}}), 41,
     {{"KT_Eqn100[1]", 0}, {"KT_Eqn103", 1}, {"KT_Eqn104", 1}, {"KT_Eqn105", 1}}},
    {Config("LMTD", AB, {{"HEATOPT", "LMTD"}}), 43,
     {{"KT_Eqn106", 1}, {"KT_Eqn108", 1}, {"KT_Eqn109[1]", 1}, {"KT_Eqn110", 1}}},
    {Config("condensing", AB, {{"HEATOPT", "Condensing"}}), 43, {{"KT_Eqn111", 1}, {"KT_Eqn115", 1}}},
    {Config("dynamic", AB, {{"HEATOPT", "dynamic"}}), 42, {{"KT_Eqn116", 1}, {"KT_Eqn118", 1}, {"KT_Eqn119", 1}}},
    {Config("evaporating states no duty", AB, {{"HEATOPT", "Evaporating"}}), 38,
     {{"KT_Eqn100[1]", 0}, {"KT_Eqn121", 1}, {"KT_Eqn122[1]", 1}}},
    {Config("heat in only", AB, {}, Ports(1)), 41, {{"KT_Eqn120", 1}, {"KT_Eqn121", 0}}},
    {Config("heat out only", AB, {}, Ports(2)), 41, {{"KT_Eqn120", 0}, {"KT_Eqn121", 1}}},
    // Both connected: statement 72 states nothing, the calls still follow it.
    {Config("heat in and out", AB, {}, Ports(3)), 40, {{"KT_Eqn120", 0}, {"KT_Eqn121", 0}, {"KT_Eqn122[1]", 1}}},
    {Config("process power law, mole", AB, {{"HTCOPT", "Power-Law Process"}, {"HTCBASIS", "mole"}}), 42,
     {{"HTC_PLH_UA_mole", 1}, {"HTC_PLH_UA_mass", 0}}},
    {Config("process power law, mass, any duty", AB, {{"HTCOPT", "Power-Law Process"}, {"HEATOPT", "Dynamic"}}),
     43, {{"HTC_PLH_UA_mass", 1}, {"HTC_PLH_UA_mole", 0}}},
    {Config("medium power law, LMTD", AB, {{"HTCOPT", "Power-Law Medium"}, {"HEATOPT", "LMTD"}}), 44,
     {{"HTC_PLH_UA_mass", 1}}},
    {Config("medium power law, constant duty", AB, {{"HTCOPT", "Power-Law Medium"}}), 41,
     {{"HTC_PLH_UA_mass", 0}}},
    {Config("film, LMTD, mole", AB, {{"HTCOPT", "Film Coefficient"}, {"HEATOPT", "LMTD"}, {"HTCBASIS", "Mole"}}),
     46, {{"HTC_film_htcp_mole", 1}, {"HTC_film_htcp_mass", 0}, {"HTC_film_htcm_mass", 1}, {"HTC_film_UA_HT", 1}}},
    {Config("film, LMTD, mass", AB, {{"HTCOPT", "Film Coefficient"}, {"HEATOPT", "LMTD"}}), 46,
     {{"HTC_film_htcp_mass", 1}, {"HTC_film_UA_HT", 1}}},
    {Config("film, condensing", AB, {{"HTCOPT", "Film Coefficient"}, {"HEATOPT", "Condensing"}}), 43,
     {{"HTC_film_UA_HT", 0}}},
};

// Needs no members, as the row arrives through GetParam. Having one test per row means that a
// configuration that fails does not hide the rest.
class ThermosyphonCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ThermosyphonCounts, StatesWhatItsOptionsSelect)
{
    ExpectCounts(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ThermosyphonCounts, ::testing::ValuesIn(kCounts),
                         [](const ::testing::TestParamInfo<CountCase>& i) {
                             // gtest wants parameter names that are unique and made of letters,
                             // digits and underscores, while the row texts hold spaces and commas.
                             // Two rows must therefore still differ after TestNameOf.
                             return kt_test::TestNameOf(i.param.config.what);
                         });

// Every instance of a statement takes its group, whatever its name's number.
TEST(ThermosyphonGroups, OffsetIsTheStatementNumber)
{
    // These options are chosen together so that the two-liquid, LMTD and film equations listed
    // below all exist in one run.
    ModelRun r(kModel, Config("groups", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"HEATOPT", "LMTD"},
                                              {"HTCOPT", "Film Coefficient"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Up to KT_Eqn64 the number in the name and the group agree. From there they part: KT_Eqn80,
    // KT_Eqn83[1] and KT_Eqn94 all belong to statement 65, so KT_Eqn95 falls in group 66 and
    // KT_Eqn121 in group 72.
    const std::vector<std::pair<std::string, int>> groups{
        {"KT_Eqn28", 28}, {"KT_Eqn45", 45},       {"KT_Eqn64", 64},       {"KT_Eqn80", 65},
        {"KT_Eqn83[1]", 65}, {"KT_Eqn94", 65},    {"KT_Eqn95", 66},       {"KT_Eqn99", 70},
        {"KT_Eqn106", 71}, {"KT_Eqn109[1]", 71},  {"KT_Eqn121", 72},      {"KT_Eqn122[1]", 73},
        {"KT_Eqn123[1]", 74}, {"HTC_film_UA_HT", 75}};
    ExpectGroups(r, groups);
}

// Each procedure equation counts as one group limit, beside the statement's plain equations.
TEST(ThermosyphonGroups, OneGroupLimitPerCallEquation)
{
    ModelRun r(kModel, Config("calls", AB, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto limits = GroupLimits(r);
    EXPECT_EQ(limits[71], 3);  // KT_Eqn100[1], KT_Eqn101[1], KT_Eqn102
    EXPECT_EQ(limits[73], 1);
    EXPECT_EQ(limits[74], 1);
    EXPECT_EQ(limits[75], 0);
    // The two procedure equations are stated once each, so the limit of 3 for group 71 is made up
    // of two calls and one plain equation, not of repeated instances.
    EXPECT_EQ(r.Count("KT_Eqn100[1]"), 1);
    EXPECT_EQ(r.Count("KT_Eqn101[1]"), 1);
}

// ---- assignments -----------------------------------------------------------------------------

const std::vector<AssignCase> kAssignments{
    {Config("four components", {"A", "B", "C", "D"}, {}),
     {"#34 X(\"D\") := 0.25 real", "#35 X1(\"A\") := 0.25 real", "#36 X2(\"B\") := 0.25 real",
      "#37 Y(\"C\") := 0.25 real", "#61 ZT(\"D\") := 0.25 real", "#60 GEN(\"A\") := 0.0 real"},
     {}},
    {Config("defaults", AB, {}),
     {"#24 QR.SPEC := 4 spec", "#71 QR.SPEC := 4 spec", "#90 UA.SPEC := 4 spec", "#39 UA_REF.VALUE := "},
     {"#76 ", "#77 ", "#78 ", "#79 ", "#82 ", "#85 "}},
    {Config("dynamic", AB, {{"HEATOPT", "Dynamic"}}),
     {"#24 QR.SPEC := 4 spec", "#75 QR.SPEC := 1 spec", "#76 TMED_OUT.SPEC := 2 spec"},
     {"#71 ", "#72 "}},
    {Config("any other heat option", AB, {{"HEATOPT", "Evaporating"}}), {"#24 QR.SPEC := 4 spec"},
     {"#71 ", "#72 ", "#73 ", "#74 ", "#75 ", "#76 "}},
    {Config("heat in only", AB, {}, Ports(1)), {"#71 QR.SPEC := 4 spec", "#77 QR.SPEC := 1 spec"}, {}},
    {Config("heat in and out", AB, {}, Ports(3)), {"#71 QR.SPEC := 4 spec"}, {"#77 "}},
    {Config("heat out only", AB, {}, Ports(2)), {}, {"#77 "}},
    {Config("process power law, mass", AB, {{"HTCOPT", "Power-Law Process"}}, {}, {{"PUMPIN.F", "10"}, {"MW", "18"}}),
     {"#78 UA.SPEC := 1 spec", "#81 FM_REF.VALUE := 180.0 real"}, {"#80 ", "#90 "}},
    {Config("process power law, mole", AB, {{"HTCOPT", "Power-Law Process"}, {"HTCBASIS", "mole"}}, {},
            {{"PUMPIN.F", "10"}, {"MW", "18"}}),
     {"#80 F_REF.VALUE := 10.0 real"}, {"#81 "}},
    {Config("medium power law, LMTD", AB, {{"HTCOPT", "Power-Law Medium"}, {"HEATOPT", "LMTD"}}, {},
            {{"FL_MED", "7"}}),
     {"#82 UA.SPEC := 1 spec", "#84 FM_REF.VALUE := 7.0 real"}, {"#90 "}},
    {Config("medium power law, other duty", AB, {{"HTCOPT", "Power-Law Medium"}}), {"#90 UA.SPEC := 4 spec"},
     {"#82 "}},
    {Config("film, LMTD, mole", AB, {{"HTCOPT", "Film Coefficient"}, {"HEATOPT", "LMTD"}, {"HTCBASIS", "Mole"}},
            {}, {{"PUMPIN.F", "4"}, {"FL_MED", "3"}}),
     {"#85 UA.SPEC := 1 spec", "#87 F_PROC_REF.VALUE := 4.0 real", "#89 FM_MED_REF.VALUE := 3.0 real"},
     {"#88 ", "#90 "}},
    {Config("film, other duty", AB, {{"HTCOPT", "Film Coefficient"}}), {"#90 UA.SPEC := 4 spec"}, {"#85 "}},
};

// Takes rows of kAssignments: a configuration, listing fragments that must occur and fragments
// that must not. The unwanted ones end in a space, so that "#71 " stands for a whole statement
// number. Most rows test which of several statements sets a SPEC: for a fixed coefficient #90
// gives UA.SPEC 4, while film with LMTD gives 1 through #85 and leaves #90 out.
class ThermosyphonAssignments : public ::testing::TestWithParam<AssignCase> {};

TEST_P(ThermosyphonAssignments, AsTheOptionsAndPortsSay)
{
    // The expected values come from the row's own inputs. Four components start at 1/4 = 0.25
    // each; with PUMPIN.F 10 and MW 18 the process power law takes 10 x 18 = 180 as its mass
    // reference and 10 as its molar one.
    ExpectAssignments(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ThermosyphonAssignments, ::testing::ValuesIn(kAssignments),
                         [](const ::testing::TestParamInfo<AssignCase>& i) {
                             return kt_test::TestNameOf(i.param.config.what);
                         });

// The chemistry and approach texts keep their closing quotation mark, which is how two names fit
// into one text: A"B" assigns CHEMID twice, and CHEMISTRYNAME ends up with B. Statements 67 and 68
// are the two outcomes for TRUECOMPS, and a row that expects one often forbids the other.
const std::vector<ChemCase> kChemistry{
    {"electrolyte", "Vapor-Liquid", "ELEC\"", "yes\"",
     {"assign #64 CHEMID := \"Chemistry.ELEC\"", "assign #66 SSIMAPP := \"yes\"", "assign #67 TRUECOMPS := \"Yes\"",
      "assign #69 PEFLASH2(1).VALIDPHASES := \"Vapor-Liquid\"", "assign #70 PEFLASH2(1).CHEMISTRYNAME := ",
      "indexset #13 pass=1 KT_PEFLASH2_SET1 := {1}", "indexset #12 pass=1 KT_PFLASH2_SET1 := {}"},
     {"assign #68 "}},
    {"no chemistry", "Vapor-Liquid", "<none>\"", "Yes\"", {"assign #68 TRUECOMPS := \"No\""}, {"assign #67 "}},
    {"empty chemistry", "Vapor-Liquid", "", "Yes\"", {"assign #68 TRUECOMPS := \"No\""}, {"assign #64 "}},
    {"two chemistries", "Vapor-Liquid", "A\"B\"", "Yes\"",
     {"assign #64 CHEMID := \"Chemistry.A\"", "assign #64 CHEMID := \"Chemistry.B\"",
      "assign #65 CHEMISTRYNAME := \"Chemistry.B\""},
     {}},
    {"apparent approach", "Vapor-Liquid", "ELEC\"", "No\"", {"assign #68 TRUECOMPS := \"No\""}, {"assign #69 "}},
    // Liquid only takes true components, yet no flash exists for it.
    {"liquid only", "Liquid-Only", "ELEC\"", "Yes\"",
     {"assign #67 TRUECOMPS := \"Yes\"", "indexset #12 pass=1 KT_PFLASH2_SET1 := {}",
      "indexset #13 pass=1 KT_PEFLASH2_SET1 := {}", "indexset #14 pass=1 KT_PFLASH3_SET1 := {}",
      "indexset #15 pass=1 KT_PFLASH2W_SET1 := {}"},
     {"model PEFLASH2"}},
    {"two liquids", "Vapor-Liquid-Liquid", "ELEC\"", "Yes\"",
     {"assign #68 TRUECOMPS := \"No\"", "indexset #14 pass=1 KT_PFLASH3_SET1 := {1}"}, {"assign #69 "}},
};

class ThermosyphonChemistry : public ::testing::TestWithParam<ChemCase> {};

// TRUECOMPS becomes "Yes" only when a chemistry is named, the approach is yes in either letter
// case, and the phases are not two liquids. The liquid-only row shows that this does not by itself
// create a flash: its four index sets stay empty.
TEST_P(ThermosyphonChemistry, TrueComponentsOnlyWithAChemistryAndTheApproach)
{
    ExpectChemistry(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ThermosyphonChemistry, ::testing::ValuesIn(kChemistry),
                         [](const ::testing::TestParamInfo<ChemCase>& i) { return kt_test::TestNameOf(i.param.what); });

// ---- token streams ---------------------------------------------------------------------------

TEST(ThermosyphonTokens, PrefixFormsAsStated)
{
    // One run at a time: the journal the listing reads is the latest run's.
    const std::vector<std::pair<ModelConfig, std::vector<std::string>>> runs{
        {Config("vapour-liquid", AB, {}),
         {"KT_Eqn78 g+65: Plus Minus Minus PUMPIN.H Times LF LIQOUT.H Times VF VAPOUT.H H_DIFF",
          "KT_Eqn67 g+65: Plus -1.0 LIQOUT.AV",
          "KT_Eqn73 g+65: Minus 1.0 Times LIQOUT.V RHOL",
          "KT_Eqn95 g+66: Plus VAPOUT.P Minus P_DROP PUMPIN.P",
          "KT_Eqn102 g+71: Plus OUT_HS.Q Minus QR IN_HS.Q",
          "KT_Eqn121 g+72: Identity IN_HS.Q",
          "KT_Eqn100[1] g+71 XR55IF_spqspc: out QRT in QR T",
          "KT_Eqn101[1] g+71 XR55IF_spminarm: out Q in QRT VL V",
          "KT_Eqn122[1] g+73 XR55IF_spdivi: out H_DIFF in Q PUMPIN.F",
          "KT_Eqn123[1] g+74 XR55IF_spminrmp: out P_DROP in P_DROPR P"}},
        {Config("two liquids, dynamic", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"HEATOPT", "Dynamic"}}),
         {"KT_Eqn91 g+65: Plus Minus Minus PUMPIN.H Times LF LIQOUT.H Times VF VAPOUT.H H_DIFF",
          "KT_Eqn83[1] g+65 XR55IF_spdivi: out BETA in LF1 LF",
          "KT_Eqn84 g+65: Minus LIQOUT.Z(\"A\") Plus Times BETA X1(\"A\") Times Minus 1 BETA X2(\"A\")",
          "KT_Eqn85 g+65: Minus LIQOUT.H Plus Times BETA HL1 Times Minus 1 BETA HL2",
          "KT_Eqn92 g+65: Minus MWL Plus Times BETA MWL1 Times Minus 1.0 BETA MWL2",
          "KT_Eqn93 g+65: Minus 1.0 Times RHOL Plus Divide BETA RHOL1 Divide Minus 1.0 BETA RHOL2",
          "KT_Eqn118 g+71: Plus Divide Times Times MASS_MED HEATCP Times $TMED_OUT Divide 3600 TIMESCALER "
          "UCF18 Minus Q Divide Times Times FL_MED HEATCP Minus TMED_IN TMED_OUT UCF18",
          "KT_Eqn119 g+71: Plus OUT_HS.Q Minus Q IN_HS.Q"}},
        {Config("film", AB, {{"HTCOPT", "Film Coefficient"}, {"HEATOPT", "LMTD"}}),
         {"KT_Eqn108 g+71: Minus Q Divide Times Times Max FL_MED EPS HEATCP Minus TMED_IN TMED_OUT UCF18",
          "KT_Eqn109[1] g+71 XR55IF_splmtd: out LMTD in PUMPIN.T TMED_IN T TMED_OUT",
          "HTC_film_UA_HT g+75: Minus Divide A_EXCH Plus UA EPS Plus Plus Divide 1 Plus HTC_MED EPS Divide "
          "Divide D_O D_I Plus HTC_PROC EPS Divide Times Times UCF15 D_O Ln Divide D_O D_I Times 2 KW"}},
        {Config("heat in", AB, {}, Ports(1)), {"KT_Eqn120 g+72: Identity OUT_HS.Q"}},
    };
    // In these prefix forms an operator precedes its operands, so "Plus VAPOUT.P Minus P_DROP
    // PUMPIN.P" is VAPOUT.P + (P_DROP - PUMPIN.P). "Identity IN_HS.Q" states that the duty of an
    // unconnected heat port is zero; with only heat in connected the same is said of OUT_HS.Q.
    // Operand order counts too, as the comparison is by text.
    ExpectLines(kModel, runs);
}

// ---- option types, aggregate and type id -----------------------------------------------------

template <class Option>
void ExpectOptionDefaults(const char* value, std::vector<std::string> valid)
{
    // Two instances are needed to show that the defaults are shared: the pointers must be equal,
    // not just the values behind them.
    Option a(true), b(true);
    EXPECT_STREQ(a.v(), value);
    // Checked before the comparison, because two null pointers would compare equal and prove
    // nothing.
    ASSERT_NE(a.KT_DefaultVALUE(), nullptr);
    EXPECT_EQ(a.KT_DefaultVALUE(), b.KT_DefaultVALUE());
    EXPECT_EQ(a.KT_DefaultVALID(), b.KT_DefaultVALID());
    const XRValue& set = a.KT_DefaultVALID()->value;
    // Asserted, not just expected, because the loop below indexes the set by the size of the
    // expected list. The comparison goes by position, so the order of the valid values matters as
    // well.
    ASSERT_EQ(set.SetSize(), static_cast<int>(valid.size()));
    for (size_t i = 0; i < valid.size(); ++i) EXPECT_STREQ(set.String(static_cast<int>(i)), valid[i].c_str());
    // operator* has to give back the option object itself, not a copy or its value, so the address
    // is compared.
    EXPECT_EQ(&*a, &a);
}

TEST(ThermosyphonTypes, OptionDefaultsAndValidValues)
{
    ExpectOptionDefaults<KT_HTCTYPE_THERMOSYPHON>(
        "Fixed", {"Film Coefficient", "Fixed", "Power-Law Medium", "Power-Law Process"});
    ExpectOptionDefaults<KT_FLOWTYPE_THERMOSYPHON>("Mass", {"Mass", "Mole"});
}

TEST(ThermosyphonTypes, GenerationSumAndTypeId)
{
    for (const std::vector<std::string>& comps : {std::vector<std::string>{}, AB}) {
        ModelRun r(kModel, Config("sum", comps, {}));
        ASSERT_TRUE(r.ok()) << r.error;
        auto* m = dynamic_cast<KT_THERMOSYPHON*>(r.model());
        ASSERT_NE(m, nullptr);
        // GEN has elements only when there are components, so the values are set in the second
        // round alone. The sum is then 0.25 - 1 = -0.75, and with no components it must be exactly
        // 0.
        if (!comps.empty()) r.Values({{"GEN(\"A\")", "0.25"}, {"GEN(\"B\")", "-1"}});
        EXPECT_DOUBLE_EQ(m->Sigma190702232(), comps.empty() ? 0.0 : -0.75);
        // The type id is matched as a whole text, with its tab and version; a name that differs in
        // letter case and lacks that tail does not match.
        EXPECT_TRUE(m->ContainerDerivesFrom("MODEL THERMOSYPHON\tV7.2"));
        EXPECT_FALSE(m->ContainerDerivesFrom("Model THERMOSYPHON"));
    }
}

// ---- equations evaluated ---------------------------------------------------------------------

TEST(ThermosyphonResiduals, EnergyBalancePerMoleOfFeed)
{
    // H_in + H_DIFF = LF H_L + VF H_V: -100 + 30 = 0.6 (-90) + 0.4 (-40).
    ModelRun r(kModel, Config("energy", AB, {}));
    // The second equation closes as well: MW = 0.4 x 18 + 0.6 x 38 = 30. Each equation in the last
    // list comes with one changed value that upsets it, such as H_DIFF 31, which leaves the energy
    // balance off by 1. Without such a change, an equation that ignored the variable would pass
    // too.
    ExpectBalanced(r,
                   {{"PUMPIN.H", "-100"}, {"H_DIFF", "30"}, {"LF", "0.6"}, {"LIQOUT.H", "-90"}, {"VF", "0.4"},
                    {"VAPOUT.H", "-40"}, {"MW", "30"}, {"MWV", "18"}, {"MWL", "38"}},
                   {{"KT_Eqn78", {{"H_DIFF", "31"}}}, {"KT_Eqn79", {{"MWV", "19"}}}});
}

TEST(ThermosyphonResiduals, TwoLiquidsMixIdeally)
{
    // 1/rho = beta/rho1 + (1 - beta)/rho2; MW = VF MWV + LF MWL with MWL the split's mean.
    const double beta = 0.3, rho1 = 50, rho2 = 20;
    // The volumes add: 0.3/50 + 0.7/20 = 0.041, so the mixed density is about 24.4, well below the
    // mole-weighted mean of 29. A model that averaged densities directly would not balance here.
    const double rho = 1 / (beta / rho1 + (1 - beta) / rho2);
    // This is 0.3 x 18 + 0.7 x 92 = 69.8, and the overall MW below follows as 0.25 x 40 + 0.75 x
    // 69.8 = 62.35. LF1 and LF2 are 0.3 and 0.7 of LF 0.75, which keeps BETA consistent with both.
    const double mwl = beta * 18 + (1 - beta) * 92;
    ModelRun r(kModel, Config("two liquids", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}));
    ExpectBalanced(r,
                   {{"BETA", Num(beta)}, {"RHOL1", Num(rho1)}, {"RHOL2", Num(rho2)}, {"RHOL", Num(rho)},
                    {"MWL1", "18"}, {"MWL2", "92"}, {"MWL", Num(mwl)}, {"VF", "0.25"}, {"LF", "0.75"}, {"MWV", "40"},
                    {"MW", Num(0.25 * 40 + 0.75 * mwl)}, {"LF1", "0.225"}, {"LF2", "0.525"},
                    {"HL1", "-80"}, {"HL2", "-120"}, {"LIQOUT.H", Num(beta * -80 + (1 - beta) * -120)}},
                   {{"KT_Eqn93", {{"RHOL2", "21"}}},
                    {"KT_Eqn92", {{"BETA", "0.31"}}},
                    {"KT_Eqn94", {{"LF", "0.7"}}},
                    {"KT_Eqn80", {{"LF1", "0.3"}}},
                    {"KT_Eqn85", {{"HL2", "-121"}}}});
}

TEST(ThermosyphonResiduals, PowerLawsAboutTheirReferences)
{
    // All three runs use a flow ratio of 1.2, so one UA of about 5.79 serves them: 12/10 by moles,
    // 12 x 18/180 by mass and 6/5 for the medium.
    const double ua = 5 * std::pow(1.2, 0.8);
    ModelRun mole(kModel, Config("process, mole", AB, {{"HTCOPT", "Power-Law Process"}, {"HTCBASIS", "Mole"}}));
    ExpectBalanced(mole, {{"PUMPIN.F", "12"}, {"F_REF", "10"}, {"UA_REF", "5"}, {"UEXP", "0.8"}, {"UA", Num(ua)}},
                   {{"HTC_PLH_UA_mole", {{"PUMPIN.F", "13"}}}});
    // HTCBASIS is left out because "Mass" is its default. Changing MW upsets this form, since the
    // mass flow is PUMPIN.F times MW.
    ModelRun mass(kModel, Config("process, mass", AB, {{"HTCOPT", "Power-Law Process"}}));
    ExpectBalanced(mass,
                   {{"PUMPIN.F", "12"}, {"MW", "18"}, {"FM_REF", "180"}, {"UA_REF", "5"}, {"UEXP", "0.8"},
                    {"UA", Num(ua)}},
                   {{"HTC_PLH_UA_mass", {{"MW", "20"}}}});
    // LMTD is required here: with the default duty the medium power law states no equation,
    // whereas the process power law applies under the other duty options as well.
    ModelRun medium(kModel, Config("medium", AB, {{"HTCOPT", "Power-Law Medium"}, {"HEATOPT", "LMTD"}}));
    ExpectBalanced(medium, {{"FL_MED", "6"}, {"FM_REF", "5"}, {"UA_REF", "5"}, {"UEXP", "0.8"}, {"UA", Num(ua)}},
                   {{"HTC_PLH_UA_mass", {{"FL_MED", "7"}}}});
}

// Film resistances in series, on the outer tube area: 1/U = 1/h_o + (D_o/D_i)/h_i + D_o ln(D_o/D_i)/(2 k_w),
// with U and the films in W/m2K and the wall in W/m K; the model holds the films and UA in kW.
TEST(ThermosyphonResiduals, FilmCoefficientsInSeries)
{
    const double ho = 5000, hi = 2000, dout = 0.025, din = 0.02, kw = 50, area = 10;
    // The three resistances are 0.0002, 0.000625 and about 0.0000558, which gives a U of about
    // 1135 W/m2K. With 10 m2 and the division by 1000, UA is about 11.35 kW/K.
    const double u = 1 / (1 / ho + (dout / din) / hi + dout * std::log(dout / din) / (2 * kw));
    const double ua = u * area / 1000;
    ModelRun r(kModel, Config("film", AB, {{"HTCOPT", "Film Coefficient"}, {"HEATOPT", "LMTD"}}));
    // The film values also satisfy their own power laws with exponent 1: 4 x 6/4.8 = 5 for the
    // medium and 2.5 x (8 x 18)/180 = 2 for the process. UCF15 = 1000 brings the wall term, which
    // uses W, to the kW of the films. EPS is zero so that the plain series formula holds exactly.
    Pairs state{{"HTC_MED", Num(ho / 1000)}, {"HTC_PROC", Num(hi / 1000)}, {"D_O", Num(dout)}, {"D_I", Num(din)},
                {"KW", Num(kw)}, {"A_EXCH", Num(area)}, {"UA", Num(ua)}, {"UCF15", "1000"}, {"EPS", "0"},
                {"HTC_MED_REF", "4"}, {"FL_MED", "6"}, {"FM_MED_REF", "4.8"}, {"UEXP_MED", "1"},
                {"HTC_PROC_REF", "2.5"}, {"PUMPIN.F", "8"}, {"MW", "18"}, {"FM_PROC_REF", "180"},
                {"UEXP_PROC", "1"}};
    ExpectBalanced(r, state,
                   {{"HTC_film_UA_HT", {{"KW", "45"}}},
                    {"HTC_film_htcm_mass", {{"FL_MED", "6.5"}}},
                    {"HTC_film_htcp_mass", {{"MW", "20"}}}},
                   1e-9);
    // The guards only shift the balance by the order of EPS.
    r.Values(state);
    r.Values({{"EPS", "1e-05"}});
    EXPECT_NEAR(r.Residual("HTC_film_UA_HT"), 0.0, 1e-4);
    // A residual of exactly zero would mean that EPS does not enter the equation at all, so the
    // guard is checked from below as well as from above.
    EXPECT_GT(std::fabs(r.Residual("HTC_film_UA_HT")), 0.0);
    // A_EXCH/(UA+EPS) = 1/(HTC_MED+EPS) + ... : reference check of the EPS-guarded value itself.
    const double eps = 1e-5;
    // Repeats the model's expression with EPS added to UA and to both films but not to the wall
    // term. The result is about 2.7e-6, well inside the 1e-4 allowed above, and the tight
    // tolerance below shows that the guards sit in just these places.
    const double guarded = area / (ua + eps) - (1 / (ho / 1000 + eps) + (dout / din) / (hi / 1000 + eps) +
                                                1000 * dout * std::log(dout / din) / (2 * kw));
    EXPECT_NEAR(r.Residual("HTC_film_UA_HT"), guarded, 1e-12);
}

// A countercurrent log-mean temperature difference: hot medium in against the heated process out.
void CountercurrentLmtd(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*,
                        int*, double*, int*, int*, int*)
{
    // The offsets count from one, hence the - 1. The input order is that of KT_Eqn109[1]:
    // PUMPIN.T, TMED_IN, T, TMED_OUT. Process and medium alternate, so swapping two of them would
    // give a wrong mean without any error.
    const double processIn = in[inOffsets[0] - 1], mediumIn = in[inOffsets[1] - 1];
    const double processOut = in[inOffsets[2] - 1], mediumOut = in[inOffsets[3] - 1];
    const double d1 = mediumIn - processOut, d2 = mediumOut - processIn;
    // Needs two different end differences of the same sign: equal ones give 0/0, and opposite
    // signs the logarithm of a negative number. The test's 70 and 40 give about 53.6.
    out[outOffsets[0] - 1] = (d1 - d2) / std::log(d1 / d2);
}

TEST(ThermosyphonResiduals, LmtdClosesTheDuty)
{
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_splmtd", CountercurrentLmtd);
    {
        // Medium 200 -> 160 C against process 120 -> 130 C: dT1 = 70, dT2 = 40.
        const double lmtd = (70.0 - 40.0) / std::log(70.0 / 40.0);
        const double flow = 5000, cp = 2.5;  // kg/hr, kJ/kg K
        const double q = flow * cp * 40 / 1e6;  // GJ/hr
        // One kW is 0.0036 GJ/hr. The duty is 5000 x 2.5 x 40 / 1e6 = 0.5 GJ/hr, so UA comes to
        // about 2.59 kW/K.
        const double ua = q / (0.0036 * lmtd);
        // Ports(3) connects both heat ports, so neither duty is forced to zero and the balance
        // over the ports can be checked: 1 in, less the 0.5 used, leaves 0.5 out.
        ModelRun r(kModel, Config("LMTD", AB, {{"HEATOPT", "LMTD"}}, Ports(3)));
        ExpectBalanced(r,
                       {{"PUMPIN.T", "120"}, {"T", "130"}, {"TMED_IN", "200"}, {"TMED_OUT", "160"},
                        {"LMTD", Num(lmtd)}, {"FL_MED", Num(flow)}, {"HEATCP", Num(cp)}, {"Q", Num(q)},
                        {"QR", Num(q)}, {"UA", Num(ua)}, {"IN_HS.Q", "1"}, {"OUT_HS.Q", Num(1 - q)}},
                       {{"KT_Eqn106", {{"QR", "0.4"}}},
                        {"KT_Eqn107", {{"UA", Num(ua * 1.1)}}},
                        {"KT_Eqn108", {{"TMED_OUT", "150"}}},
                        {"KT_Eqn109[1]", {{"TMED_IN", "210"}}},
                        {"KT_Eqn110", {{"OUT_HS.Q", "0"}}}});
    }
    kt::ClearRoutines();
}

TEST(ThermosyphonResiduals, DynamicMediumBalance)
{
    // M cp dT/dt (per hour) / UCF18 + Q = F cp (T_in - T_out) / UCF18, with minutes as the time unit.
    const double mass = 500, cp = 4.2, flow = 3000, tin = 180, tout = 150;
    const double q = 0.2;
    // The medium gives up 3000 x 4.2 x 30 / 1e6 = 0.378 GJ/hr, of which 0.2 goes to the process.
    // The other 0.178 heats 500 x 4.2 kJ/K, about 84.8 K per hour. UCF18 is not set in the state,
    // so the 1e6 here has to agree with the model's own value.
    const double perHour = (flow * cp * (tin - tout) / 1e6 - q) * 1e6 / (mass * cp);
    ModelRun r(kModel, Config("dynamic", AB, {{"HEATOPT", "Dynamic"}}));
    // The derivative is given per minute, about 1.41, and the equation scales it back to hours by
    // 3600/TIMESCALER = 60. With TIMESCALER 3600 that factor becomes 1 and the balance no longer
    // closes.
    ExpectBalanced(r,
                   {{"MASS_MED", Num(mass)}, {"HEATCP", Num(cp)}, {"FL_MED", Num(flow)}, {"TMED_IN", Num(tin)},
                    {"TMED_OUT", Num(tout)}, {"Q", Num(q)}, {"TIMESCALER", "60"}, {"$TMED_OUT", Num(perHour / 60)}},
                   {{"KT_Eqn118", {{"TIMESCALER", "3600"}}}}, 1e-9);
}

}  // namespace
