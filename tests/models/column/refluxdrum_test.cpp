// The reflux drum: conformance over its options and ports, the ordinals of its assignments, the
// equations each configuration states, and its residuals at states built by hand.
#include "model_run.h"
#include "refluxdrum.h"

#include <cmath>
#include <map>

namespace {

using kt_test::AssignmentOrdinals;
using kt_test::Check;
using kt_test::ExpectBalanced;
using kt_test::ExpectConforms;
using kt_test::ListingLine;
using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Num;
using kt_test::Pairs;
using Conns = std::vector<std::pair<std::string, std::vector<std::string>>>;

const char* const kModel = "REFLUXDRUM";

// Heat ports: 0, 1 or 2 streams into IN_HS, OUT_HS connected or not.
Conns HeatPorts(int in, bool out)
{
    // The stream count indexes this list without a check, so it must be 0, 1 or 2. IN_HS is listed
    // even when it has no streams, while OUT_HS is left out of the connections when it is not
    // wanted.
    static const std::vector<std::vector<std::string>> streams{{}, {"H1"}, {"H1", "H2"}};
    Conns c{{"IN_HS", streams[in]}};
    if (out) c.push_back({"OUT_HS", {"X"}});
    return c;
}

// ---- conformance ----------------------------------------------------------------------------

const char* const kHeads[] = {"Flat", "elliptical", "Hemispherical", "Torispherical"};

TEST(RefluxDrumConformance, PhasesRefluxAndComponentLists)
{
    // The counter is raised before use, so the 3 x 3 x 3 = 27 configurations run from 1 to 27. Its
    // remainders spread the switches over them without more loops.
    int n = 0;
    for (const char* phases : {"Vapor-Liquid", "vapor-LIQUID-freewater", "Liquid-Only"})
        for (const char* reflux : {"Yes", "no", "Partial"})
            for (const std::vector<std::string>& comps :
                 std::vector<std::vector<std::string>>{{}, {"A"}, {"A", "B", "C"}}) {
                ++n;
                // The remainders tie some options together. The component list turns with n % 3,
                // so three components come with no heat stream in and LIQUIDHEAD "No". ENVHTTRANS
                // is "No" exactly when n % 4 is 0, which is also the flat head, so a flat head
                // with heat loss is left to the next test.
                ExpectConforms(kModel, MakeConfig(std::string(phases) + " / " + reflux + " / " +
                                                  std::to_string(comps.size()) + " components",
                                              comps,
                                              {{"VALIDPHASES", phases},
                                               {"TOTALREFLUX", reflux},
                                               {"EQHEATCAP", n % 2 ? "Yes" : "No"},
                                               {"LIQUIDHEAD", n % 3 ? "yes" : "No"},
                                               {"ENVHTTRANS", n % 4 ? "Yes" : "No"},
                                               {"H_TYPE", kHeads[n % 4]}},
                                              HeatPorts(n % 3, n % 2)));
            }
}

TEST(RefluxDrumConformance, HeatPortsEnvironmentAndHeadTypes)
{
    // Heat ports, heat loss and head types are crossed in full here, 3 x 2 x 2 x 4 = 48
    // configurations, because the duty and the vessel area depend on them in combination.
    // "Torispherical" is a head without an area equation.
    for (int in = 0; in < 3; ++in)
        for (bool out : {false, true})
            for (const char* env : {"Yes", "No"})
                for (const char* head : kHeads)
                    ExpectConforms(kModel,
                                   MakeConfig("IN_HS " + std::to_string(in) + (out ? " OUT_HS" : "") + " / " + env + " / " +
                                              head,
                                          {"A", "B"}, {{"ENVHTTRANS", env}, {"H_TYPE", head}}, HeatPorts(in, out)));
}

// ---- assignments --------------------------------------------------------------------------------

struct OrdinalCase {
    // The expected ordinals are computed from the two values beside the configuration and not
    // listed per row: the component count says how often the per-component ordinals repeat, and
    // the flag says whether the one conditional ordinal appears.
    ModelConfig config;
    int components;
    bool freesDuty;  // ordinal 70
};
// GoogleTest prints a failing parameter through this operator; without it the message would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const OrdinalCase& c) { return os << c.config.what; }

// The last three rows hold the rule for the duty: it is freed when a stream comes in and none goes
// out. An outlet alone, or an outlet together with streams in, leaves it specified.
const std::vector<OrdinalCase> kOrdinals{
    {MakeConfig("defaults", {"A", "B"}, {}), 2, false},
    {MakeConfig("no components", {}, {}), 0, false},
    {MakeConfig("stream in, none out", {"A", "B", "C"}, {}, HeatPorts(1, false)), 3, true},
    {MakeConfig("streams in and out", {"A"}, {}, HeatPorts(2, true)), 1, false},
    {MakeConfig("out only", {"A"}, {}, HeatPorts(0, true)), 1, false},
};

class RefluxDrumOrdinals : public ::testing::TestWithParam<OrdinalCase> {};

// The whole sequence is compared, so order and repetition count as well as presence. For two
// components it has 58 + 4 x 2 + 7 + 2 = 75 entries, and for three components with the duty freed
// 58 + 12 + 7 + 1 + 2 = 80.
TEST_P(RefluxDrumOrdinals, FollowTheStatementsOnePerElement)
{
    const OrdinalCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<int> expected;
    for (int i = 1; i <= 58; ++i) expected.push_back(i);
    // The ordinal is the outer loop because a statement finishes its components before the next
    // one starts: two components give 59, 59, 60, 60 and so on, not 59, 60, 61, 62 twice.
    for (int o = 59; o <= 62; ++o)
        for (int i = 0; i < c.components; ++i) expected.push_back(o);
    for (int i = 63; i <= 69; ++i) expected.push_back(i);
    if (c.freesDuty) expected.push_back(70);
    // The two index sets are assigned a second time at the end of the run. Their first turn is
    // already among the leading 58.
    expected.push_back(30);
    expected.push_back(31);
    EXPECT_EQ(AssignmentOrdinals(r.run->Listing()), expected);
    std::string text = r.run->Listing();
    // The ordinal shows that the statement ran, and the text shows what it did to the duty's
    // specification. Both have to agree with the flag.
    EXPECT_EQ(text.find("QR.SPEC := 1 spec") != std::string::npos, c.freesDuty);
}

// The configuration texts become the test names, and GoogleTest refuses duplicates, so each row
// needs its own text.
INSTANTIATE_TEST_SUITE_P(Table, RefluxDrumOrdinals, ::testing::ValuesIn(kOrdinals),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// Set contents are kept as the listing prints them, "{1}" for one sub-model and "{}" for none, so
// that they can be appended directly to the text searched for.
struct IndexSetCase {
    std::string phases;
    const char* liquid;  // KT_PLIQ_SET1 in both passes
    const char* water;   // KT_PLW_SET1
};

TEST(RefluxDrumAssignments, IndexSetsFollowThePhasesInBothPasses)
{
    // At most one of the two flashes exists. A text other than the two known ones, such as
    // "Vapor-Liquid-Liquid", leaves both sets empty, and the second row checks that letter case
    // does not matter.
    const std::vector<IndexSetCase> cases{{"Vapor-Liquid", "{1}", "{}"},
                                          {"VAPOR-liquid-FreeWater", "{}", "{1}"},
                                          {"Liquid-Only", "{}", "{}"},
                                          {"Vapor-Liquid-Liquid", "{}", "{}"}};
    for (auto& c : cases) {
        ModelRun r(kModel, MakeConfig(c.phases, {"A"}, {{"VALIDPHASES", c.phases}}));
        ASSERT_TRUE(r.ok()) << r.error;
        std::string text = r.run->Listing();
        // Neither set depends on anything assigned between the passes, so the same content is
        // expected in both.
        for (int pass : {0, 1}) {
            std::string p = "pass=" + std::to_string(pass);
            EXPECT_NE(text.find("indexset #30 " + p + " KT_PLIQ_SET1 := " + c.liquid), std::string::npos) << c.phases;
            EXPECT_NE(text.find("indexset #31 " + p + " KT_PLW_SET1 := " + c.water), std::string::npos) << c.phases;
        }
        // The index set is what creates the sub-model, so its block must be in the listing when
        // the set is {1} and must be missing otherwise.
        EXPECT_EQ(text.find("model PLIQ(1)") != std::string::npos, std::string(c.liquid) == "{1}") << c.phases;
        EXPECT_EQ(text.find("model PLW(1)") != std::string::npos, std::string(c.water) == "{1}") << c.phases;
    }
}

TEST(RefluxDrumAssignments, EvenCompositionsAndDefaults)
{
    // Four components make the even share 1/4, which prints exactly as 0.25. Three would bring a
    // rounded decimal into the text comparison.
    ModelRun r(kModel, MakeConfig("four", {"A", "B", "C", "D"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string text = r.run->Listing();
    // The last word of each line pins the kind of the value as well as its size: PHEAD.LOWER gets
    // the integer 0, the compositions a real, and MC and TAMB a specification code.
    for (const char* s : {"assign #60 X(\"D\") := 0.25 real", "assign #61 X1(\"A\") := 0.25 real",
                          "assign #62 X2(\"C\") := 0.25 real", "assign #59 MC(\"B\").SPEC := 2 spec",
                          "assign #16 TAMB.SPEC := 4 spec", "assign #12 PI := 3.141593 real",
                          "assign #37 LIQUIDHEAD.VALUE := \"No\" text", "assign #48 PHEAD.LOWER := 0 integer",
                          "assign #50 VESHEAD.VALUE := 0 integer", "assign #33 DEL_VL1 := -0.005 real"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

// ---- equations per configuration -------------------------------------------------------------

struct CountCase {
    // The total is compared with the model's own equation counter, and the map checks single
    // names. A name listed with 0 must not be stated, which pins the arm that was not taken.
    ModelConfig config;
    int own;
    std::map<std::string, int> names;  // instances per name (0: not stated)
};
std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.config.what; }

// The totals can be checked against each other: with default options they are 20, 24 and 28 for
// zero, one and two components, so each component adds four. Heat loss with a known head replaces
// KT_Eqn84 by the area equation and KT_Eqn83, hence 24 + 1. With an unknown head KT_Eqn83 is still
// stated but the area equation is not. KT_Eqn78 appears when streams come in and OUT_HS is open,
// which takes 24 to 25 whether there is one stream or two.
const std::vector<CountCase> kCounts{
    // 3 + 1 + 2 + 1 + 1 + (6 + 2) + (2 + 3) + 1 + 3 + 1 + 1 + 1
    {MakeConfig("defaults", {"A", "B"}, {}), 28,
     {{"KT_Eqn5", 2}, {"KT_Eqn6", 1}, {"KT_Eqn11", 1}, {"KT_Eqn16", 2}, {"KT_Eqn42", 2}, {"KT_Eqn54", 1},
      {"KT_Eqn64[1]", 1}, {"KT_Eqn65[1]", 1}, {"KT_Eqn65[2]", 1}, {"KT_Eqn74", 1}, {"KT_Eqn75", 1},
      {"KT_Eqn76", 0}, {"KT_Eqn78", 0}, {"KT_Eqn84", 1}, {"KT_Eqn34", 0}, {"KT_Eqn70[1]", 0}}},
    {MakeConfig("no components", {}, {}), 20, {{"KT_Eqn5", 0}, {"KT_Eqn6", 1}, {"KT_Eqn9", 1}, {"KT_Eqn10", 0}}},
    {MakeConfig("partial reflux, one liquid", {"A"}, {{"TOTALREFLUX", "NO"}}), 3 + 1 + 1 + 1 + 1 + 7 + 4 + 4 + 1 + 3 + 2 + 3,
     {{"KT_Eqn1", 1}, {"KT_Eqn2", 1}, {"KT_Eqn34", 1}, {"KT_Eqn37", 1}, {"KT_Eqn70[2]", 1}, {"KT_Eqn76", 1}}},
    // Free water, partial reflux, heat stream in, everything switched on: 64 instances.
    {MakeConfig("free water, everything on", {"A", "B"},
            {{"VALIDPHASES", "Vapor-Liquid-FreeWater"},
             {"TOTALREFLUX", "No"},
             {"EQHEATCAP", "Yes"},
             {"LIQUIDHEAD", "YES"},
             {"ENVHTTRANS", "Yes"},
             {"H_TYPE", "Elliptical"}},
            HeatPorts(1, false)),
     64,
     {{"KT_Eqn3", 2}, {"KT_Eqn4", 1}, {"KT_Eqn12", 1}, {"KT_Eqn21", 1}, {"KT_Eqn23", 2}, {"KT_Eqn25", 2},
      {"KT_Eqn33", 1}, {"KT_Eqn38", 2}, {"KT_Eqn50", 2}, {"KT_Eqn63", 1}, {"KT_Eqn66[1]", 1}, {"KT_Eqn67[1]", 1},
      {"KT_Eqn68[2]", 1}, {"KT_Eqn69", 1}, {"KT_Eqn71[1]", 1}, {"KT_Eqn72[1]", 1}, {"KT_Eqn72[2]", 1},
      {"KT_Eqn73", 1}, {"KT_Eqn76", 1}, {"KT_Eqn77", 1}, {"KT_Eqn78", 1}, {"KT_Eqn81", 1}, {"KT_Eqn83", 1}}},
    // Neither sub-model: the two-liquid forms alone, and an unknown head leaves AENV free.
    {MakeConfig("liquid only, torispherical", {"A", "B", "C"},
            {{"VALIDPHASES", "Liquid-Only"}, {"ENVHTTRANS", "Yes"}, {"H_TYPE", "Torispherical"}}),
     39,
     {{"KT_Eqn7", 3}, {"KT_Eqn8", 1}, {"KT_Eqn14", 0}, {"KT_Eqn21", 0}, {"KT_Eqn46", 3}, {"KT_Eqn50", 3},
      {"KT_Eqn72[1]", 0}, {"KT_Eqn77", 0}, {"KT_Eqn80", 0}, {"KT_Eqn83", 1}}},
    {MakeConfig("flat head", {"A"}, {{"ENVHTTRANS", "yes"}, {"H_TYPE", "flat"}}), 24 + 1,
     {{"KT_Eqn80", 1}, {"KT_Eqn83", 1}, {"KT_Eqn84", 0}}},
    {MakeConfig("hemispherical head", {"A"}, {{"ENVHTTRANS", "Yes"}, {"H_TYPE", "HEMISPHERICAL"}}), 25,
     {{"KT_Eqn82", 1}}},
    {MakeConfig("streams in and out", {"A"}, {}, HeatPorts(2, true)), 24, {{"KT_Eqn78", 0}, {"KT_Eqn79", 0}}},
    {MakeConfig("stream out only", {"A"}, {}, HeatPorts(0, true)), 24, {{"KT_Eqn78", 0}, {"KT_Eqn79", 0}}},
    {MakeConfig("two streams in", {"A"}, {}, HeatPorts(2, false)), 25, {{"KT_Eqn78", 1}}},
};

class RefluxDrumCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(RefluxDrumCounts, StatesTheEquationsOfItsConfiguration)
{
    const CountCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    // The counter is read from the model itself, so an added equation is caught even when no name
    // in the row mentions it.
    EXPECT_EQ(static_cast<KT_REFLUXDRUM*>(r.model())->m_nLocalEqns, c.own);
    for (auto& [name, n] : c.names) EXPECT_EQ(r.Count(name), n) << name;
}

INSTANTIATE_TEST_SUITE_P(Table, RefluxDrumCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// Group offsets stay with the statement whatever arm is taken; the balances go as written.
TEST(RefluxDrumEquations, FormsAndGroupOffsets)
{
    // This configuration takes the two-liquid arm with partial reflux, a heat stream in and heat
    // loss, so that one listing contains the less common forms.
    ModelRun r(kModel, MakeConfig("free water", {"A"},
                              {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"TOTALREFLUX", "No"}, {"ENVHTTRANS", "Yes"}},
                              HeatPorts(1, false)));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string t = r.run->Listing();
    // Some statements share a group offset: KT_Eqn3 and KT_Eqn4 at g+1, KT_Eqn68 and KT_Eqn69 at
    // g+29, KT_Eqn80 and KT_Eqn83 at g+37. The single-liquid procedure KT_Eqn65 further down is at
    // g+29 too, so the offset does not move when another arm is taken.
    for (const char* expected :
         {"KT_Eqn3 g+1: Plus Plus Times OUT_REFLUX.F X1(\"A\") Times REFLUX_OVER X1(\"A\") Plus Plus Times LD_OVER "
          "X1(\"A\") Times WD_OVER X2(\"A\") Plus Times $MC(\"A\") Divide 3600 TIMESCALER Plus Times OUT_WD.F X2(\"A\") "
          "Minus Times OUT_LD.F X1(\"A\") Times IN_LIQ.F IN_LIQ.Z(\"A\")",
          "KT_Eqn4 g+1: Plus Plus Times OUT_WD.F OUT_WD.H Times OUT_REFLUX.F OUT_REFLUX.H Plus Plus Times REFLUX_OVER "
          "OUT_REFLUX.H Times LD_OVER OUT_LD.H Plus Plus Times WD_OVER OUT_WD.H Times $E Divide 3600 TIMESCALER Plus "
          "Times OUT_LD.F OUT_LD.H Minus QENV Times IN_LIQ.F IN_LIQ.H",
          "KT_Eqn11 g+4: Plus E Minus Times Times UCF13 P VL Times ML HL",
          "KT_Eqn23 g+15: Minus PLW(1).Z(\"A\") X(\"A\")", "KT_Eqn24 g+16: Minus PLW(1).X1(\"A\") X1(\"A\")",
          "KT_Eqn25 g+17: Minus PLW(1).X2(\"A\") X2(\"A\")", "KT_Eqn28 g+20: Minus PLW(1).LF1 LF1",
          "KT_Eqn41 g+26: Minus 1.0 Times OUT_LD.V RHOL1", "KT_Eqn53 g+27: Minus 1.0 Times OUT_WD.V RHOL2",
          "KT_Eqn60 g+28: Minus 1.0 Times RHOL Plus Divide LF1 RHOL1 Divide LF2 RHOL2",
          "KT_Eqn68[1] g+29 XR55IF_spl12x: out OUT_REFLUX.AV in VL1 VL2", "KT_Eqn69 g+29: Minus LEVEL Plus LEVELL1 LEVELL2",
          "KT_Eqn71[2] g+30 XR55IF_spl12x: out LD_OVER in VL1 VL2",
          "KT_Eqn72[1] g+31 XR55IF_spl12x: out OUT_WD.AV in VL2 VL1", "KT_Eqn77 g+35: Minus OUT_WD.P Plus P PHEAD",
          "KT_Eqn78 g+36: Identity OUT_HS.Q",
          "KT_Eqn80 g+37: Minus AENV Plus Times Times PI DIAM HT Times 0.5 Times Times PI DIAM DIAM",
          "KT_Eqn83 g+37: Minus QENV Times Times UENV AENV Times UCF6 Minus T TAMB"})
        EXPECT_NE(t.find(expected), std::string::npos) << expected << "\n" << t;
    // KT_Eqn12's form, and one liquid's overflow call with its heel and trailing integer.
    ModelRun one(kModel, MakeConfig("one liquid", {"A"}, {{"EQHEATCAP", "Yes"}}));
    std::string u = one.run->Listing();
    // The blank after the number belongs to the key; without it "eq 4" would also fit "eq 40".
    // KT_Eqn12 takes the place of KT_Eqn11 at the same offset g+4 and adds the equipment's heat
    // content.
    EXPECT_EQ(ListingLine(u, "eq 4 "), "eq 4 KT_Eqn12 g+4: Minus E Plus Minus Times ML HL Times Times UCF13 P VL Divide Times "
                                "Times EQUIPMASS EQUIPCP T UCF18");
    // The two calls read the same volumes and differ in their output: the first sets the reflux
    // valve's opening, the second the overflow.
    EXPECT_EQ(ListingLine(u, "proc 19 "), "proc 19 KT_Eqn65[1] g+29 XR55IF_spchrx: out OUT_REFLUX.AV in VL V");
    EXPECT_EQ(ListingLine(u, "proc 20 "), "proc 20 KT_Eqn65[2] g+29 XR55IF_spchrx: out REFLUX_OVER in VL V");
}

// The four arms of the balances, each sent as the model writes it (top Plus).
TEST(RefluxDrumEquations, BalancesOfEveryArm)
{
    struct Arm {
        Pairs sets;
        std::string component, energy;
    };
    // Three arms are listed here; the fourth, two liquids with partial reflux, is KT_Eqn3 and
    // KT_Eqn4 in the test before. The arms differ in their outlets: partial reflux has OUT_LD and
    // LD_OVER terms, total reflux with one liquid drops them, and the two-liquid form brings in
    // OUT_WD and WD_OVER with the second composition X2.
    const std::vector<Arm> arms{
        {{{"TOTALREFLUX", "No"}},
         "KT_Eqn1 g+1: Plus Plus Times REFLUX_OVER X(\"A\") Times LD_OVER X(\"A\") Plus Times $MC(\"A\") Divide 3600 "
         "TIMESCALER Plus Times OUT_REFLUX.F X(\"A\") Minus Times OUT_LD.F X(\"A\") Times IN_LIQ.F IN_LIQ.Z(\"A\")",
         "KT_Eqn2 g+1: Plus Plus Times OUT_REFLUX.F OUT_REFLUX.H Times REFLUX_OVER OUT_REFLUX.H Plus Plus Times LD_OVER "
         "OUT_LD.H Times $E Divide 3600 TIMESCALER Plus Times OUT_LD.F OUT_LD.H Minus QENV Times IN_LIQ.F IN_LIQ.H"},
        {{},
         "KT_Eqn5 g+1: Plus Times $MC(\"A\") Divide 3600 TIMESCALER Plus Times REFLUX_OVER X(\"A\") Minus Times "
         "OUT_REFLUX.F X(\"A\") Times IN_LIQ.F IN_LIQ.Z(\"A\")",
         "KT_Eqn6 g+1: Plus Plus Times REFLUX_OVER OUT_REFLUX.H Times $E Divide 3600 TIMESCALER Plus Times OUT_REFLUX.F "
         "OUT_REFLUX.H Minus QENV Times IN_LIQ.F IN_LIQ.H"},
        {{{"VALIDPHASES", "Liquid-Only"}, {"TOTALREFLUX", ""}},
         "KT_Eqn7 g+1: Plus Plus Times REFLUX_OVER X1(\"A\") Times WD_OVER X2(\"A\") Plus Times $MC(\"A\") Divide 3600 "
         "TIMESCALER Plus Times OUT_REFLUX.F X1(\"A\") Minus Times OUT_WD.F X2(\"A\") Times IN_LIQ.F IN_LIQ.Z(\"A\")",
         "KT_Eqn8 g+1: Plus Plus Times OUT_REFLUX.F OUT_REFLUX.H Times REFLUX_OVER OUT_REFLUX.H Plus Plus Times WD_OVER "
         "OUT_WD.H Times $E Divide 3600 TIMESCALER Plus Times OUT_WD.F OUT_WD.H Minus QENV Times IN_LIQ.F IN_LIQ.H"},
    };
    for (const Arm& arm : arms) {
        ModelRun r(kModel, MakeConfig("arm", {"A"}, arm.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        std::string t = r.run->Listing();
        // With a single component the component balance is equation 0 and the energy balance
        // equation 1. A second component would put another balance between them.
        EXPECT_EQ(ListingLine(t, "eq 0 "), "eq 0 " + arm.component);
        EXPECT_EQ(ListingLine(t, "eq 1 "), "eq 1 " + arm.energy);
    }
}

// With streams in and none out the specified duty is freed, yet no equation holds QR or a
// stream's heat flow: the drum leaves the heat streams out of its energy balance.
TEST(RefluxDrumEquations, HeatStreamsLeaveTheDutyWithoutAnEquation)
{
    ModelRun r(kModel, MakeConfig("stream in", {"A"}, {}, HeatPorts(2, false)));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string t = r.run->Listing();
    EXPECT_NE(t.find("assign #70 QR.SPEC := 1 spec"), std::string::npos);
    std::istringstream in(t);
    std::string line;
    // The count proves that the search below really saw the equations. If the listing changed its
    // line starts, the loop would find nothing wrong because it looked at nothing.
    int equations = 0;
    while (std::getline(in, line)) {
        // The drum's own statements come before the first sub-model, and the flash's equations
        // must not be counted or searched.
        if (line.rfind("model PLIQ", 0) == 0) break;
        if (line.rfind("eq ", 0) != 0 && line.rfind("proc ", 0) != 0) continue;
        ++equations;
        // The blank before QR limits the match to an operand that starts with it, so a longer name
        // that merely contains those letters does not count.
        EXPECT_EQ(line.find(" QR"), std::string::npos) << line;
        EXPECT_EQ(line.find("IN_HS"), std::string::npos) << line;
    }
    EXPECT_EQ(equations, 25);
}

// ---- residuals at states built by hand -------------------------------------------------------------

// 800 kg/m3 liquid 1.5 m deep with the outlet 0.5 m below: rho g h, in bar.
TEST(RefluxDrumResiduals, HydrostaticHead)
{
    ModelRun r(kModel, MakeConfig("head", {"A"}, {{"LIQUIDHEAD", "Yes"}}));
    // The head is 800 x 9.80665 x (1.5 + 0.5) x 1e-5 = 0.1569064. Each entry after the state names
    // an equation, the instance and the change that must unbalance it, so level and density are
    // both shown to matter.
    ExpectBalanced(r, {{"RHOML", "800"}, {"LEVEL", "1.5"}, {"VESHEAD", "0.5"}, {"PHEAD", Num(800 * 9.80665 * 2.0 * 1e-5)}},
                   {{"KT_Eqn73", 0, {{"LEVEL", "1.6"}}}, {"KT_Eqn73", 0, {{"RHOML", "810"}}}});
}

// A 2 m by 3 m shell with flat, 2:1 ellipsoidal (each head about 1.084 D^2) or hemispherical heads,
// 0.5 kW/m2K to air 40 K colder: Q = U A dT, kW to GJ/h.
TEST(RefluxDrumResiduals, ShellAreaAndHeatLoss)
{
    // The model assigns PI as 3.141593, and the test has to use the same rounded value to stay
    // within 1e-9.
    const double pi = 3.141593, d = 2.0, h = 3.0;
    struct Head {
        const char* type;
        const char* name;
        double area;
    };
    // For this shell the areas are 8 pi = 25.133 with flat heads, 18.850 + 8.672 = 27.522 with
    // ellipsoidal ones and 10 pi = 31.416 with hemispheres.
    for (const Head& head : {Head{"Flat", "KT_Eqn80", pi * d * h + 0.5 * pi * d * d},
                             Head{"Elliptical", "KT_Eqn81", pi * d * h + 2 * 1.0840 * d * d},
                             Head{"Hemispherical", "KT_Eqn82", pi * d * h + pi * d * d}}) {
        ModelRun r(kModel, MakeConfig(head.type, {"A"}, {{"ENVHTTRANS", "Yes"}, {"H_TYPE", head.type}}));
        ASSERT_TRUE(r.ok()) << r.error;
        r.Values({{"DIAM", Num(d)}, {"HT", Num(h)}, {"AENV", Num(head.area)}});
        // The ellipsoidal head gets a wider tolerance because its factor 1.0840 is rounded to four
        // decimals; the other two areas follow exactly from pi.
        EXPECT_NEAR(r.Residual(head.name), 0.0, head.name == std::string("KT_Eqn81") ? 1e-3 : 1e-9) << head.type;
        // A shell 0.1 m taller adds pi x 2 x 0.1 = 0.63 m2, well above the limit of 0.1.
        r.Values({{"HT", "3.1"}});
        EXPECT_GT(std::fabs(r.Residual(head.name)), 0.1) << head.type;
        // The area is now set to 10 regardless of the geometry, so the heat loss is tested on its
        // own: 0.5 x 10 x 40 x 0.0036 = 0.072. The ambient temperature is not set, so the 40 K
        // rest on the model's default for TAMB.
        ExpectBalanced(r, {{"UENV", "0.5"}, {"AENV", "10"}, {"T", "50"}, {"QENV", Num(0.5 * 10 * 40 * 0.0036)}},
                       {{"KT_Eqn83", 0, {{"T", "51"}}}, {"KT_Eqn83", 0, {{"UENV", "0.6"}}}});
    }
}

// E = ML HL - UCF13 P VL, and the equipment's mass cp T in GJ with EQHEATCAP.
TEST(RefluxDrumResiduals, InternalEnergy)
{
    // ML x HL is -20000 and the pressure term 1e-4 x 2 x 5 = 0.001, so E is -20000.001 for the
    // bare drum. The equipment adds 1000 x 0.5 x 50 / 1e6 = 0.025, which gives -19999.976.
    const Pairs state{{"ML", "100"}, {"HL", "-200"}, {"P", "2"}, {"VL", "5"}, {"T", "50"},
                      {"EQUIPMASS", "1000"}, {"EQUIPCP", "0.5"}};
    ModelRun bare(kModel, MakeConfig("bare", {"A"}, {}));
    Pairs s = state;
    s.push_back({"E", Num(-20000.0 - 1e-4 * 2 * 5)});
    ExpectBalanced(bare, s, {{"KT_Eqn11", 0, {{"P", "3"}}}});
    ModelRun heavy(kModel, MakeConfig("equipment", {"A"}, {{"EQHEATCAP", "Yes"}}));
    // E was the last pair added, so back() replaces its value. Adding another pair after E would
    // make this overwrite the wrong entry.
    s.back().second = Num(-20000.0 - 1e-4 * 2 * 5 + 1000 * 0.5 * 50 / 1e6);
    ExpectBalanced(heavy, s, {{"KT_Eqn12", 0, {{"EQUIPMASS", "1100"}}}});
}

// Two liquids: 1/rho = LF1/rho1 + LF2/rho2, holdups and volumes per liquid.
TEST(RefluxDrumResiduals, TwoLiquidMixture)
{
    ModelRun r(kModel, MakeConfig("two liquids", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}));
    // 0.4 / 50 + 0.6 / 20 = 0.038, so the mixture density is 26.316. The fractions must agree with
    // the holdups below, 40 and 60 out of 100, and the volumes with both: 40 / 50 = 0.8 and 60 /
    // 20 = 3, together 3.8.
    const double rho = 1.0 / (0.4 / 50.0 + 0.6 / 20.0);
    ExpectBalanced(r,
                   {{"RHOL1", "50"}, {"RHOL2", "20"}, {"LF1", "0.4"}, {"LF2", "0.6"}, {"RHOL", Num(rho)},
                    {"ML", "100"}, {"ML1", "40"}, {"ML2", "60"}, {"VL1", "0.8"}, {"VL2", "3"}, {"VL", "3.8"}},
                   {{"KT_Eqn60", 0, {{"LF1", "0.45"}}},
                    {"KT_Eqn55", 0, {{"ML", "101"}}},
                    {"KT_Eqn57", 0, {{"VL1", "0.9"}}},
                    {"KT_Eqn58", 0, {{"RHOL2", "21"}}},
                    {"KT_Eqn63", 0, {{"VL2", "3.1"}}}});
}

// Total reflux at steady state: 10 kmol/h of 30/70 feed leaves as 8 reflux and 2 overflow. The
// component residuals vanish; with the reflux moved they sum to the total mole balance.
TEST(RefluxDrumResiduals, SteadyComponentBalances)
{
    ModelRun r(kModel, MakeConfig("steady", {"A", "B"}, {}));
    const Pairs steady{{"IN_LIQ.F", "10"},   {"IN_LIQ.Z(\"A\")", "0.3"}, {"IN_LIQ.Z(\"B\")", "0.7"},
                       {"OUT_REFLUX.F", "8"}, {"REFLUX_OVER", "2"},       {"X(\"A\")", "0.3"},
                       {"X(\"B\")", "0.7"},  {"$MC(\"A\")", "0"},         {"$MC(\"B\")", "0"}};
    ExpectBalanced(r, steady, {{"KT_Eqn5", 0, {{"IN_LIQ.Z(\"A\")", "0.31"}}}});
    // The state is set again because the check before it worked with a changed feed composition.
    r.Values(steady);
    r.Values({{"OUT_REFLUX.F", "9"}});
    const double a = r.Residual("KT_Eqn5", 0), b = r.Residual("KT_Eqn5", 1);
    // One more mole of reflux at 30/70 raises the residual of A by 0.3 and that of B by 0.7,
    // together the missing mole.
    EXPECT_NEAR(a, 0.3, 1e-12);
    EXPECT_NEAR(a + b, (9.0 + 2.0) - 10.0, 1e-12);
    // Accumulation in model time: TIMESCALER 3600 makes the derivative per hour.
    r.Values(steady);
    r.Values({{"$MC(\"B\")", "0.5"}});
    EXPECT_NEAR(r.Residual("KT_Eqn5", 1), 0.5, 1e-12);
}

// ---- identity and aggregate -------------------------------------------------------------------------

TEST(RefluxDrumModel, IdentityAndHoldupSum)
{
    ModelRun r(kModel, MakeConfig("identity", {"A", "B"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_REFLUXDRUM*>(r.model());
    // The type name is matched without regard to case but has to be complete: the bare model name
    // without the tab and version is refused.
    EXPECT_TRUE(m->ContainerDerivesFrom("model refluxdrum\tv7.2"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model REFLUXDRUM"));
    EXPECT_STREQ(KT_External<KT_REFLUXDRUM>().ExternalTypeName(), "Model REFLUXDRUM\tV7.2");
    r.Values({{"MC(\"A\")", "3"}, {"MC(\"B\")", "4.5"}});
    // 3, 4.5 and 7.5 are exact in binary, so an exact comparison is sound here.
    EXPECT_EQ(m->Sigma197160432(), 7.5);
    // Without components the sum has no terms and must give 0.
    ModelRun none(kModel, MakeConfig("none", {}, {}));
    EXPECT_EQ(static_cast<KT_REFLUXDRUM*>(none.model())->Sigma197160432(), 0.0);
}

}  // namespace
