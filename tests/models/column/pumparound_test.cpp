// The pumparound: conformance over its phases and ports, the equations each configuration
// states, its assignments, its token streams and its equations evaluated.
#include "attachment_fixture.h"
#include "pumparound.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace kt_test;
using namespace attachment_test;

const char* const kModel = "PUMPAROUND";

// The last two entries repeat earlier options in other letter case, so matching that heeds case
// would show up here. An entry added to this list runs through 16 more configurations: four
// TRUECOMPS spellings by four port cases.
const std::vector<std::string> kPhases{"Vapor-Only",       "Liquid-Only",          "Liquid-FreeWater",
                                       "Vapor-Liquid",     "Vapor-Liquid-Liquid",  "Vapor-Liquid-FreeWater",
                                       "Solid-Only",       "vapor-ONLY",           "liquid-only"};

TEST(PumparoundConformance, EveryPhaseTrueComponentAndPortCase)
{
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    // The counter runs on across all three loops, so the component list changes with each
    // configuration. Four port cases against three lists shift the pairing by one on each pass:
    // ports 0 gets the empty list under "No" (0 % 3), {"A"} under "Yes" (4 % 3) and three
    // components under "yes" (8 % 3). Every port case therefore meets every list, the empty one
    // included, without a fourth loop.
    int n = 0;
    for (auto& phases : kPhases)
        for (const char* truecomps : {"No", "Yes", "yes", "Perhaps"})
            for (int ports = 0; ports < 4; ++ports) {
                // The port number acts as two bits, 1 for heat in and 2 for heat out, so 0 to 3
                // covers neither, either one and both. The label spells out phases, TRUECOMPS and
                // ports, but not which component list the counter picked.
                ModelConfig c = Config(phases + " / " + truecomps + " / ports " + std::to_string(ports),
                                       comps[n++ % 3], {{"VALIDPHASES", phases}, {"TRUECOMPS", truecomps}},
                                       Ports(ports));
                ExpectConforms(kModel, c);
            }
}

// ---- the property sub-model by option pair ---------------------------------------------------

TEST(PumparoundSelection, AtMostOneSubModelByThePhasesAndTrueComponents)
{
    // Each row gives the phases, TRUECOMPS and the one sub-model expected. TRUECOMPS matters where
    // an ordinary and an electrolyte variant exist, as with PLIQ and PELIQ; there "Maybe" matches
    // neither, so no sub-model is bound. Vapor-Only gives PVAP under both "No" and "Yes".
    ExpectSelections(kModel, {
        {"Vapor-Only", "No", "PVAP"},                {"vapor-only", "Yes", "PVAP"},
        {"Liquid-Only", "No", "PLIQ"},               {"Liquid-Only", "Yes", "PELIQ"},
        {"Liquid-Only", "Maybe", ""},                {"Liquid-FreeWater", "Yes", "PLIQW"},
        {"Vapor-Liquid", "no", "PFLASH2"},           {"Vapor-Liquid", "yes", "PEFLASH2"},
        {"Vapor-Liquid", "Maybe", ""},               {"Vapor-Liquid-Liquid", "Yes", "PFLASH3"},
        {"Vapor-Liquid-FreeWater", "No", "PFLASH2W"}, {"Solid-Only", "No", ""},
    });
}

// ---- equations per configuration -------------------------------------------------------------

// Statements 83 to 92 with IN_HS open: five equalities, the port balance, the open port, three calls.
constexpr int kTail = 5 + 1 + 1 + 3;

// Each total is written as sub-model equations, then flow balances, then the phase block at offset
// 82, then kTail, so a wrong count can be traced to its part. Plain vapour-liquid is 14 + 1 + 12 +
// 10 = 37; true components add two sub-model equations, one balance and two in the phase block,
// giving 42. Solid-Only has no sub-model and no phase block, so 1 + 10 = 11. Zero entries check
// that the alternative equation is absent. The port rows differ only in the open-port equation:
// one open port keeps 37, none gives 36.
const std::vector<CountCase> kCounts{
    {Config("vapour-liquid", AB, {}), 14 + 1 + 12 + kTail,
     {{"KT_Eqn28", 1}, {"KT_Eqn30", 2}, {"KT_Eqn32", 2}, {"KT_Eqn38", 1}, {"KT_Eqn39", 0}, {"KT_Eqn81", 1},
      {"KT_Eqn82", 0}, {"KT_Eqn118", 1}, {"KT_Eqn119", 1}, {"KT_Eqn120", 0}, {"KT_Eqn122", 2}, {"KT_Eqn129", 1},
      {"KT_Eqn148", 1}, {"KT_Eqn149", 0}, {"KT_Eqn150", 1}, {"KT_Eqn151[1]", 1}, {"KT_Eqn152[1]", 1},
      {"KT_Eqn153[1]", 1}}},
    {Config("vapour-liquid, true components", AB, {{"TRUECOMPS", "Yes"}}), 16 + 2 + 14 + kTail,
     {{"KT_Eqn28", 0}, {"KT_Eqn39", 1}, {"KT_Eqn43", 2}, {"KT_Eqn50", 2}, {"KT_Eqn82", 1}, {"KT_Eqn83", 1},
      {"KT_Eqn119", 0}, {"KT_Eqn120", 1}, {"KT_Eqn121", 2}}},
    {Config("vapour only", AB, {{"VALIDPHASES", "vapor-only"}}), 6 + 1 + 12 + kTail,
     {{"KT_Eqn1", 1}, {"KT_Eqn3", 2}, {"KT_Eqn5", 1}, {"KT_Eqn84", 1}, {"KT_Eqn86", 2}, {"KT_Eqn90", 2},
      {"KT_Eqn93", 1}}},
    {Config("liquid only", AB, {{"VALIDPHASES", "Liquid-Only"}}), 6 + 1 + 12 + kTail,
     {{"KT_Eqn6", 1}, {"KT_Eqn8", 2}, {"KT_Eqn11", 0}, {"KT_Eqn95", 1}, {"KT_Eqn96", 2}, {"KT_Eqn97", 0},
      {"KT_Eqn102", 2}, {"KT_Eqn105", 1}}},
    {Config("liquid only, true components", AB, {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}}),
     8 + 2 + 12 + kTail,
     {{"KT_Eqn6", 0}, {"KT_Eqn11", 1}, {"KT_Eqn13", 2}, {"KT_Eqn16", 2}, {"KT_Eqn95", 0}, {"KT_Eqn97", 1},
      {"KT_Eqn98", 2}}},
    // Any TRUECOMPS but No takes the true-component balances, yet no flash binds.
    {Config("liquid only, true components neither", AB, {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Maybe"}}),
     0 + 2 + 12 + kTail, {{"KT_Eqn6", 0}, {"KT_Eqn11", 0}, {"KT_Eqn82", 1}, {"KT_Eqn97", 1}, {"KT_Eqn98", 2}}},
    {Config("liquid and free water", AB, {{"VALIDPHASES", "Liquid-FreeWater"}, {"TRUECOMPS", "Yes"}}),
     14 + 2 + 14 + kTail,
     {{"KT_Eqn17", 1}, {"KT_Eqn19", 2}, {"KT_Eqn21", 2}, {"KT_Eqn27", 1}, {"KT_Eqn107", 1}, {"KT_Eqn108[1]", 1},
      {"KT_Eqn109", 2}, {"KT_Eqn117", 1}}},
    {Config("two liquids", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}), 19 + 1 + 15 + kTail,
     {{"KT_Eqn51", 1}, {"KT_Eqn56", 2}, {"KT_Eqn65", 1}, {"KT_Eqn66", 0}, {"KT_Eqn130", 1}, {"KT_Eqn133[1]", 1},
      {"KT_Eqn139", 2}, {"KT_Eqn142", 1}}},
    {Config("vapour and free water", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}), 19 + 1 + 15 + kTail,
     {{"KT_Eqn51", 0}, {"KT_Eqn66", 1}, {"KT_Eqn71", 2}, {"KT_Eqn80", 1}, {"KT_Eqn130", 1}}},
    {Config("solid only", AB, {{"VALIDPHASES", "Solid-Only"}}), 1 + kTail,
     {{"KT_Eqn81", 1}, {"KT_Eqn84", 0}, {"KT_Eqn143", 1}}},
    {Config("heat in only", AB, {}, Ports(1)), 37, {{"KT_Eqn149", 1}, {"KT_Eqn150", 0}}},
    {Config("heat out only", AB, {}, Ports(2)), 37, {{"KT_Eqn149", 0}, {"KT_Eqn150", 1}}},
    {Config("heat in and out", AB, {}, Ports(3)), 36, {{"KT_Eqn149", 0}, {"KT_Eqn150", 0}, {"KT_Eqn151[1]", 1}}},
};

// Holds no state of its own; each row of kCounts becomes a separate test, so one wrong count does
// not hide the rows after it.
class PumparoundCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(PumparoundCounts, StatesWhatItsOptionsSelect)
{
    ExpectCounts(kModel, GetParam());
}

// The test name is made from the row's label. GoogleTest refuses duplicate names within a suite,
// so labels in the table must stay distinct after TestNameOf has converted them.
INSTANTIATE_TEST_SUITE_P(Table, PumparoundCounts, ::testing::ValuesIn(kCounts),
                         [](const ::testing::TestParamInfo<CountCase>& i) { return TestNameOf(i.param.config.what); });

// With both heat ports connected offset 89 takes nothing and the duty call keeps offset 90.
TEST(PumparoundGroups, OffsetIsTheStatementNumber)
{
    // Ports(3) connects both heat ports, which is the case that leaves a hole in the numbering.
    // Free water is chosen because its phase block holds both a procedure call and equalities,
    // KT_Eqn108[1] and KT_Eqn117, which must share offset 82.
    ModelRun r(kModel, Config("groups", AB, {{"VALIDPHASES", "Liquid-FreeWater"}}, Ports(3)));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<std::pair<std::string, int>> groups{
        {"KT_Eqn17", 17}, {"KT_Eqn27", 27},      {"KT_Eqn81", 81},      {"KT_Eqn108[1]", 82}, {"KT_Eqn117", 82},
        {"KT_Eqn143", 83}, {"KT_Eqn147", 87},    {"KT_Eqn148", 88},     {"KT_Eqn151[1]", 90}, {"KT_Eqn152[1]", 91},
        {"KT_Eqn153[1]", 92}};
    ExpectGroups(r, groups);
    // The limits are indexed by statement offset and not by position among the groups present. An
    // empty statement must still keep its slot: if 89 were dropped, the three calls would move
    // down to 89, 90 and 91.
    auto limits = GroupLimits(r);
    EXPECT_EQ(limits[89], 0);
    for (int k : {90, 91, 92}) EXPECT_EQ(limits[k], 1) << k;
}

// Liquid with free water states nothing for LF: it is only the divisor of BETA.
TEST(PumparoundFreeWater, LiquidFractionIsLeftFree)
{
    ModelRun r(kModel, Config("free water", AB, {{"VALIDPHASES", "Liquid-FreeWater"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = OwnBlock(r);
    std::vector<std::string> using_lf;
    // The leading space keeps out names that merely end in LF, and the search resumes one
    // character on, so a line naming LF twice is recorded twice. A single entry at the end thus
    // means one mention, not just one line.
    for (size_t at = text.find(" LF"); at != std::string::npos; at = text.find(" LF", at + 1)) {
        // A block that ends right after LF has no following character, so a newline stands in and
        // the mention still counts.
        char next = at + 3 < text.size() ? text[at + 3] : '\n';
        // Rejects longer names such as LF1. In "out BETA in LF1 LF" the first match is followed by
        // "1" and skipped, and only the second is kept.
        if (next != ' ' && next != '\n') continue;
        // When LF sits on the first line, rfind returns npos and adding one wraps to 0, which is
        // the start of the text.
        size_t start = text.rfind('\n', at) + 1;
        // Only equations and procedure calls count as uses; any other line of the block that names
        // LF is passed over.
        if (text.compare(start, 3, "eq ") == 0 || text.compare(start, 5, "proc ") == 0)
            using_lf.push_back(text.substr(start, text.find('\n', at) - start));
    }
    ASSERT_EQ(using_lf.size(), 1u);
    EXPECT_NE(using_lf[0].find("KT_Eqn108[1]"), std::string::npos) << using_lf[0];
}

// A component common to the inlet and the model but not the liquid outlet gets no balance.
TEST(PumparoundLiquid, TrueComponentBalanceOverThreeLists)
{
    // The false argument holds back execution, so the port lists can be replaced first; the
    // explicit Execute below then builds the equations from the changed lists.
    ModelRun r(kModel, Config("three lists", {"A", "B", "C", "D"}, {{"VALIDPHASES", "Liquid-Only"},
                                                                    {"TRUECOMPS", "Yes"}}),
               false);
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = dynamic_cast<KT_PUMPAROUND*>(r.model());
    ASSERT_NE(m, nullptr);
    // Every name in the raw set text is closed by a quote mark, the last one too. The model has A
    // to D, the inlet A, B, C, E and the outlet B to E. A is missing from the outlet, D from the
    // inlet and E from the model, so each list rules out one name and only B and C are left.
    m->PUMPIN.ComponentList().SetRaw(KT_StrSetValue("A\"B\"C\"E\""));
    m->LIQOUT.ComponentList().SetRaw(KT_StrSetValue("B\"C\"D\"E\""));
    r.run->Execute();
    EXPECT_EQ(r.problems(), "");
    // Asserted rather than expected, because the lines below read the balances at index 0 and 1.
    ASSERT_EQ(r.Count("KT_Eqn98"), 2);
    // Read from the operators inward, the residual is F z - FT (x - GEN) for component B, so
    // generation is taken off the outlet fraction before scaling by FT.
    EXPECT_EQ(Line(r, "KT_Eqn98", 0),
              "KT_Eqn98 g+82: Minus Times PUMPIN.F PUMPIN.Z(\"B\") Times FT Minus LIQOUT.Z(\"B\") GEN(\"B\")");
    EXPECT_NE(Line(r, "KT_Eqn98", 1).find("PUMPIN.Z(\"C\")"), std::string::npos);
    // The outlet composition bound to the electrolyte liquid follows the outlet's own list.
    EXPECT_EQ(r.Count("KT_Eqn13"), 3);
}

// ---- assignments -----------------------------------------------------------------------------

const std::vector<AssignCase> kAssignments{
    {Config("four components", {"A", "B", "C", "D"}, {}),
     {"#26 X(\"A\") := 0.25 real", "#27 X1(\"B\") := 0.25 real", "#28 X2(\"C\") := 0.25 real",
      "#29 Y(\"D\") := 0.25 real", "#32 ZT(\"A\") := 0.25 real", "#31 GEN(\"D\") := 0.0 real"},
     {}},
    {Config("defaults", AB, {}),
     {"#14 SOURCESTAGE := 1 integer", "#15 SOURCEPHASE := \"V\"", "#17 DESTVAPTYPE := \"STAGE\"",
      "#21 KEYCOMPS := {} set", "#25 QR.SPEC := 4 spec"},
     {"#46 "}},
    {Config("heat in only", AB, {}, Ports(1)), {"#25 QR.SPEC := 4 spec", "#46 QR.SPEC := 1 spec"}, {}},
    {Config("heat in and out", AB, {}, Ports(3)), {}, {"#46 "}},
    {Config("heat out only", AB, {}, Ports(2)), {}, {"#46 "}},
    {Config("two liquids hand on the method and key components", AB,
            {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"LIQIDMETHOD", "Density"}, {"KEYCOMPS", "{B}"}}),
     {"#44 PFLASH3(1).LIQIDMETHOD := \"Density\"", "#45 PFLASH3(1).KEYCOMPS := {B} set"},
     {"#40 ", "#42 "}},
};

// Rows list assignments that must appear and prefixes that must not. Four components give each
// fraction 1/4 = 0.25, while GEN starts at 0.0. QR.SPEC is set to 4 at #25, and #46 sets it to 1
// only when heat in is connected and heat out is not; the other port rows check that #46 stays
// away.
class PumparoundAssignments : public ::testing::TestWithParam<AssignCase> {};

TEST_P(PumparoundAssignments, AsTheOptionsAndPortsSay)
{
    ExpectAssignments(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, PumparoundAssignments, ::testing::ValuesIn(kAssignments),
                         [](const ::testing::TestParamInfo<AssignCase>& i) { return TestNameOf(i.param.config.what); });

// A row holds the label, phases, chemistry names, true-component approach, then lines required and
// prefixes forbidden. #38 sets TRUECOMPS to "Yes" and #39 to "No", so most rows require one and
// some forbid the other. An index set of {1} creates the chosen sub-model and {} leaves its
// counterpart without instances. With two chemistries #35 appears once for each name.
const std::vector<ChemCase> kChemistry{
    {"vapour-liquid electrolyte", "Vapor-Liquid", "ELEC\"", "yes\"",
     {"assign #38 TRUECOMPS := \"Yes\"", "assign #42 PEFLASH2(1).VALIDPHASES := \"Vapor-Liquid\"",
      "assign #43 PEFLASH2(1).CHEMISTRYNAME := ", "indexset #11 pass=1 KT_PEFLASH2_SET1 := {1}",
      "indexset #10 pass=1 KT_PFLASH2_SET1 := {}"},
     {"assign #39 ", "assign #40 "}},
    {"liquid electrolyte", "Liquid-Only", "ELEC\"", "Yes\"",
     {"assign #38 TRUECOMPS := \"Yes\"", "assign #40 PELIQ(1).VALIDPHASES := \"Liquid-Only\"",
      "assign #41 PELIQ(1).CHEMISTRYNAME := ", "indexset #8 pass=1 KT_PELIQ_SET1 := {1}",
      "indexset #7 pass=1 KT_PLIQ_SET1 := {}"},
     {"assign #42 "}},
    {"no chemistry", "Vapor-Liquid", "<none>\"", "Yes\"", {"assign #39 TRUECOMPS := \"No\""}, {"assign #38 "}},
    {"empty chemistry", "Vapor-Liquid", "", "Yes\"", {"assign #39 TRUECOMPS := \"No\""}, {"assign #35 "}},
    {"two chemistries", "Vapor-Liquid", "A\"B\"", "Yes\"",
     {"assign #35 CHEMID := \"Chemistry.A\"", "assign #35 CHEMID := \"Chemistry.B\""}, {}},
    // Two liquids never take true components; the three-phase flash gets its method instead.
    {"two liquids", "Vapor-Liquid-Liquid", "ELEC\"", "Yes\"",
     {"assign #39 TRUECOMPS := \"No\"", "assign #44 PFLASH3(1).LIQIDMETHOD := "}, {"assign #41 ", "assign #43 "}},
};

class PumparoundChemistry : public ::testing::TestWithParam<ChemCase> {};

TEST_P(PumparoundChemistry, TrueComponentsOnlyWithAChemistryAndTheApproach)
{
    ExpectChemistry(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, PumparoundChemistry, ::testing::ValuesIn(kChemistry),
                         [](const ::testing::TestParamInfo<ChemCase>& i) { return TestNameOf(i.param.what); });

// ---- token streams ---------------------------------------------------------------------------

TEST(PumparoundTokens, PrefixFormsAsStated)
{
    // Operators come before their operands, so KT_Eqn129 reads ((PUMPIN.H - LF LIQOUT.H) - VF
    // VAPOUT.H) + H_DIFF. Sigma takes a varying number of terms and needs End to close it.
    // Identity makes the variable itself the residual, which holds the duty of an open heat port
    // at zero. Ports(1) in the free-water run brings out KT_Eqn149 for OUT_HS in place of
    // KT_Eqn150 for IN_HS.
    const std::vector<std::pair<ModelConfig, std::vector<std::string>>> runs{
        {Config("vapour-liquid", AB, {}),
         {"KT_Eqn129 g+82: Plus Minus Minus PUMPIN.H Times LF LIQOUT.H Times VF VAPOUT.H H_DIFF",
          "KT_Eqn143 g+83: Plus VAPOUT.P Minus P_DROP PUMPIN.P",
          "KT_Eqn148 g+88: Plus OUT_HS.Q Minus QR IN_HS.Q",
          "KT_Eqn150 g+89: Identity IN_HS.Q",
          "KT_Eqn151[1] g+90 XR55IF_spqspc: out Q in QR T",
          "KT_Eqn152[1] g+91 XR55IF_spdivi: out H_DIFF in Q PUMPIN.F",
          "KT_Eqn153[1] g+92 XR55IF_spminrmp: out P_DROP in P_DROPR P"}},
        {Config("vapour only", AB, {{"VALIDPHASES", "Vapor-Only"}}),
         {"KT_Eqn84 g+82: Plus -1.0 VAPOUT.AV", "KT_Eqn92 g+82: Minus 1.0 Times LIQOUT.V RHOV",
          "KT_Eqn93 g+82: Plus Minus PUMPIN.H VAPOUT.H H_DIFF", "KT_Eqn4 g+4: Minus PVAP(1).H HV"}},
        {Config("liquid only, true components", AB, {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}}),
         {"KT_Eqn82 g+81: Minus PUMPIN.F Times FT Minus 1.0 Sigma GEN(\"A\") GEN(\"B\") End",
          "KT_Eqn105 g+82: Plus Minus PUMPIN.H LIQOUT.H H_DIFF", "KT_Eqn13 g+13: Minus PELIQ(1).X(\"A\") LIQOUT.Z(\"A\")",
          "KT_Eqn14 g+14: Minus PELIQ(1).H HL"}},
        {Config("liquid and free water", AB, {{"VALIDPHASES", "Liquid-FreeWater"}}, Ports(1)),
         {"KT_Eqn108[1] g+82 XR55IF_spdivi: out BETA in LF1 LF",
          "KT_Eqn109 g+82: Minus LIQOUT.Z(\"A\") Plus Times BETA X1(\"A\") Times Minus 1 BETA X2(\"A\")",
          "KT_Eqn111 g+82: Minus 1.0 Times RHOL Plus Divide BETA RHOL1 Divide Minus 1.0 BETA RHOL2",
          "KT_Eqn115 g+82: Minus VAPOUT.H Plus Times BETA HL1 Times Minus 1 BETA HL2",
          "KT_Eqn117 g+82: Plus Minus PUMPIN.H LIQOUT.H H_DIFF", "KT_Eqn149 g+89: Identity OUT_HS.Q"}},
        {Config("vapour and free water", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
         {"KT_Eqn133[1] g+82 XR55IF_spdivi: out BETA in LF1 LF",
          "KT_Eqn135 g+82: Minus LIQOUT.H Plus Times BETA HL1 Times Minus 1 BETA HL2",
          "KT_Eqn142 g+82: Plus Minus Minus PUMPIN.H Times LF LIQOUT.H Times VF VAPOUT.H H_DIFF"}},
    };
    ExpectLines(kModel, runs);
}

// ---- option type, aggregate and type id ------------------------------------------------------

TEST(PumparoundTypes, DestinationOptionAndGenerationSum)
{
    KT_DESTPARAMETER_PUMPAROUND a(true), b(true);
    EXPECT_STREQ(a.v(), "STAGE");
    // Two separate objects are compared to show that the defaults belong to the type and are not
    // built anew for each option.
    EXPECT_EQ(a.KT_DefaultVALUE(), b.KT_DefaultVALUE());
    EXPECT_EQ(a.KT_DefaultVALID(), b.KT_DefaultVALID());
    const XRValue& valid = a.KT_DefaultVALID()->value;
    ASSERT_EQ(valid.SetSize(), 3);
    EXPECT_STREQ(valid.String(0), "CONDENSER");
    EXPECT_STREQ(valid.String(1), "DECANTER");
    EXPECT_STREQ(valid.String(2), "STAGE");

    // The empty list checks that a sum over no components is 0.0; with A and B it is 2 + 0.5 =
    // 2.5. GEN has no elements in the empty case, so values are set only when there are
    // components.
    for (const std::vector<std::string>& comps : {std::vector<std::string>{}, AB}) {
        ModelRun r(kModel, Config("sum", comps, {}));
        ASSERT_TRUE(r.ok()) << r.error;
        auto* m = dynamic_cast<KT_PUMPAROUND*>(r.model());
        ASSERT_NE(m, nullptr);
        if (!comps.empty()) r.Values({{"GEN(\"A\")", "2"}, {"GEN(\"B\")", "0.5"}});
        EXPECT_DOUBLE_EQ(m->Sigma190587424(), comps.empty() ? 0.0 : 2.5);
        // The type id includes the part after the tab, so the bare model name is not enough to
        // match.
        EXPECT_TRUE(m->ContainerDerivesFrom("model pumparound\tv7.2"));
        EXPECT_FALSE(m->ContainerDerivesFrom("Model PUMPAROUND"));
    }
}

// ---- equations evaluated ---------------------------------------------------------------------

TEST(PumparoundResiduals, VapourOnlyLeavesNoLiquid)
{
    ModelRun r(kModel, Config("vapour only", AB, {{"VALIDPHASES", "Vapor-Only"}}));
    // The first list is a consistent state and the second names changes that must each upset one
    // equation. KT_Eqn93 gives -50 + 42 + 8 = 0, and -1 once H_DIFF drops to 7.
    ExpectBalanced(r,
                   {{"PUMPIN.F", "10"}, {"VAPOUT.F", "10"}, {"LIQOUT.F", "0"}, {"PUMPIN.H", "-50"},
                    {"VAPOUT.H", "-42"}, {"H_DIFF", "8"}},
                   {{"KT_Eqn81", {{"LIQOUT.F", "1"}}}, {"KT_Eqn85", {{"VAPOUT.F", "9"}}},
                    {"KT_Eqn93", {{"H_DIFF", "7"}}}});
}

TEST(PumparoundResiduals, EnergyBalanceAndIdealLiquidMixing)
{
    // H_in + H_DIFF = LF H_L + VF H_V: -100 + 30 = 0.6 (-90) + 0.4 (-40).
    ModelRun vl(kModel, Config("vapour-liquid", AB, {}));
    // The residual is -100 + 54 + 16 + 30 = 0. Moving VAPOUT.H to -41 makes the vapour term 16.4
    // and leaves 0.4.
    ExpectBalanced(vl,
                   {{"PUMPIN.H", "-100"}, {"H_DIFF", "30"}, {"LF", "0.6"}, {"LIQOUT.H", "-90"}, {"VF", "0.4"},
                    {"VAPOUT.H", "-40"}},
                   {{"KT_Eqn129", {{"VAPOUT.H", "-41"}}}});
    const double beta = 0.4, rho1 = 55, rho2 = 12;
    ModelRun fw(kModel, Config("free water", AB, {{"VALIDPHASES", "Liquid-FreeWater"}}));
    // Volumes mix linearly, densities do not: 0.4 / 55 + 0.6 / 12 is about 0.0573, so RHOL is
    // about 17.46, whereas averaging the densities would give 29.2. With RHOL1 at 50 the volume
    // becomes 0.058 and KT_Eqn111 no longer closes.
    ExpectBalanced(fw,
                   {{"BETA", Num(beta)}, {"RHOL1", Num(rho1)}, {"RHOL2", Num(rho2)},
                    {"RHOL", Num(1 / (beta / rho1 + (1 - beta) / rho2))}, {"LIQOUT.V", Num(beta / rho1 + (1 - beta) / rho2)}},
                   {{"KT_Eqn111", {{"RHOL1", "50"}}}, {"KT_Eqn112", {{"LIQOUT.V", "0.5"}}}});
}

}  // namespace
