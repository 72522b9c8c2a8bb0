// The petroleum-column condenser: conformance over its options, ports and feed sets, the
// equations each configuration states, its assignment ordinals, its option types, the exact
// token forms, and feed names that are no connection.
#include "condenser.h"
#include "condenser_fixture.h"
#include "condensercrd.h"

#include <cmath>
#include <map>

namespace {

using kt_test::CountInRange;
using kt_test::EqLine;
using kt_test::ModelConfig;
using kt_test::OrdinalCase;
using kt_test::Ordinals;
using kt_test::Pairs;
using kt_test::RunWithOptions;
using kt_test::With;
using kt_test::Config;
using kt_test::Conns;

// The static_casts to KT_CONDENSERCRD below rely on this name building exactly that model, so the
// name and those casts must change together.
const char* const kModel = "CONDENSERCRD";

// ---- conformance ----------------------------------------------------------------------------

TEST(CondenserCrdConformance, PhasesEfficienciesSubcoolingAndFeedSets)
{
    // No components, one and three: the empty list tests that per-component equations and
    // assignments vanish cleanly, and three shows that they repeat.
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    static const std::vector<std::vector<std::string>> feeds{{}, {"S1"}, {"S1", "S2"}};
    // ONS and ONSVAP as subsets of the connections: none, one each, the flashed pair.
    static const std::vector<std::pair<std::string, std::string>> subsets{
        {"{}", "{}"}, {"{S1}", "{}"}, {"{}", "{S1}"}, {"{S1,S2}", "{}"}, {"{S2}", "{S1}"}};
    // One counter picks the side choices, so 60 runs (5 phase texts, 3 thermal, 2 subcooling, 2
    // efficiency) vary them without further loops. Case n = 7 is Vapor-Liquid / Vapor / Yes /
    // Murphree: components {A}, FON {S1,S2}, IN_HS {S1}, OUT_VAP connected, OUT_HS not, and the
    // subset pair {} and {S1}.
    int n = 0;
    // The last text repeats the free-water choice in lower case, as vAPOR does for Vapor below, so
    // that option texts are also tried in another letter case.
    for (const char* vp : {"Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "Liquid-Only",
                           "vapor-liquid-freewater"})
        for (const char* thermal : {"None", "Vapor", "vAPOR"})
            for (const char* sub : {"No", "Yes"})
                for (const char* eff : {"Vaporization", "Murphree"}) {
                    ModelConfig c;
                    c.what = std::string(vp) + " / " + thermal + " / " + sub + " / " + eff;
                    c.components = comps[n % 3];
                    // Dividing by 3 first makes the feeds change once in three cases while the
                    // components change in each, so nine cases in a row pair the three component
                    // lists with the three feed sets.
                    const auto& conns = feeds[(n / 3) % 3];
                    c.connections = {{"FON", conns}, {"IN_HS", feeds[n % 3]}};
                    // The efficiency loop is innermost and has two values, so an odd n means
                    // Murphree: OUT_VAP is connected in just those cases. In the same way n % 4 <
                    // 2 below coincides with SUBCOOLED No. Reordering the loops or changing the
                    // length of the inner two changes these pairings.
                    if (n % 2) c.connections.push_back({"OUT_VAP", {"V"}});
                    if (n % 4 < 2) c.connections.push_back({"OUT_HS", {"H"}});
                    c.sets = {{"VALIDPHASES", vp}, {"THERMALEFFTYPE", thermal}, {"SUBCOOLED", sub}, {"EFFTYPE", eff}};
                    // Only names of connections: the subsets that fit the feeds connected.
                    auto& s = subsets[n % subsets.size()];
                    // With two feeds all five pairs fit; with one feed the pairs that mention S2
                    // are left out; without feeds neither set is assigned. A name that is no
                    // connection makes both passes fail, which CondenserCrdFailures checks on its
                    // own.
                    if (conns.size() == 2 || (conns.size() == 1 && s.first.find("S2") == std::string::npos &&
                                              s.second.find("S2") == std::string::npos))
                        c.sets.insert(c.sets.end(), {{"ONS", s.first}, {"ONSVAP", s.second}});
                    // Advance only after the last choice that reads n, or the options of one case
                    // would be drawn from two different counts.
                    ++n;
                    kt_test::ExpectConformsWith(kModel, c);
                }
}

TEST(CondenserCrdConformance, HeatOptionsLawsAndSubcooling)
{
    // The same counter scheme over 6 * 4 * 2 * 2 = 96 runs. Case n = 5 is Constant duty / Film
    // Coefficient / No / Process on tube-side: IN_HS gets streams[2], that is H1 and H2, OUT_HS is
    // connected, and 5 % 4 = 1 gives the basis Mass.
    int n = 0;
    for (const char* heat : {"Constant duty", "Constant temperature", "LMTD", "Evaporating", "lmtd", "Cryogenic"})
        for (const char* law : {"Fixed", "Film Coefficient", "Power-Law Medium", "Power-Law Process"})
            for (const char* sub : {"No", "Yes"})
                for (const char* side : {"Process on shell-side", "Process on tube-side"}) {
                    ModelConfig c;
                    c.what = std::string(heat) + " / " + law + " / " + sub + " / " + side;
                    static const std::vector<std::vector<std::string>> streams{{}, {"H1"}, {"H1", "H2"}};
                    // The petroleum side stays at one feed here, because this test varies the heat
                    // side: none, one or two streams into IN_HS.
                    c.connections = {{"FON", {"S1"}}, {"IN_HS", streams[n % 3]}};
                    if (n % 2) c.connections.push_back({"OUT_HS", {"X"}});
                    // HTCBASIS moves in step with SUBCOOLED: Mass goes with No and MOLE with Yes,
                    // because n % 4 counts through the two inner loops.
                    c.sets = {{"HEATOPT", heat}, {"HTCOPT", law}, {"SUBCOOLED", sub}, {"CALCTYPE", side},
                              {"HTCBASIS", n % 4 < 2 ? "Mass" : "MOLE"}};
                    ++n;
                    kt_test::ExpectConformsWith(kModel, c);
                }
}

// ---- equations per configuration -------------------------------------------------------------

using CountCase = kt_test::StatedCase;

// Three components, so that a per-component equation counts 3 and can't be mistaken for one stated
// once. It must stay defined above the tables, since namespace-scope objects of one file are
// initialised in order of definition.
const std::vector<std::string> kABC{"A", "B", "C"};
// The option that turns on the thermal efficiency; With adds further options to it, row by row.
const Pairs kThermal{{"THERMALEFFTYPE", "Vapor"}};

// A row gives a configuration, the first and last number of the range, the instances expected in
// that range, and counts for single names. Totals are written as fixed part plus per-component
// part: 19 + 5 * 3 = 34 for three components, 7 + 3 + 2 * 3 = 16 for one flashed feed. The named
// counts aren't tied to the range: a row for 1 to 62 also names KT_Eqn159. A count of 0 says that
// the configuration must not state that equation.
const std::vector<CountCase> kCounts{
    // Statements 1 to 62, n = 3.
    {Config("defaults", kABC, {}), 1, 62, 2 + 3, {{"KT_Eqn3", 3}, {"KT_Eqn63", 0}}},
    {Config("vapour-liquid, thermal, subcooled", kABC, With(kThermal, {{"SUBCOOLED", "Yes"}})), 1, 62, 19 + 5 * 3,
     {{"KT_Eqn4", 3}, {"KT_Eqn41", 3}, {"KT_Eqn59", 3}, {"KT_Eqn63", 1}, {"KT_Eqn159", 1}}},
    {Config("free water, thermal, subcooled", kABC,
            With(kThermal, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"SUBCOOLED", "yes"}})),
     1, 62, 28 + 8 * 3, {{"KT_Eqn22", 3}, {"KT_Eqn39", 0}, {"KT_Eqn46", 3}}},
    {Config("free water, subcooled", kABC, {{"VALIDPHASES", "VAPOR-LIQUID-FREEWATER"}, {"SUBCOOLED", "Yes"}}), 1, 62,
     14 + 4 * 3, {{"KT_Eqn17", 3}, {"KT_Eqn44", 1}}},
    {Config("liquid only, thermal", kABC, With(kThermal, {{"VALIDPHASES", "Liquid-Only"}})), 1, 62, 5 + 3,
     {{"KT_Eqn57", 1}, {"KT_Eqn63", 0}, {"KT_Eqn64", 1}}},
    // Statements 63 to 67.
    {Config("thermal, vapour out", kABC, kThermal, {{"OUT_VAP", {"V"}}}), 63, 112, 16 + 5 * 3,
     {{"KT_Eqn70", 1}, {"KT_Eqn69", 0}, {"KT_Eqn96", 3}, {"KT_Eqn97", 3}, {"KT_Eqn103", 3}, {"KT_Eqn106", 0}}},
    {Config("equilibrium, vapour out", kABC, {}, {{"OUT_VAP", {"V"}}}), 63, 112, 10 + 3 * 3,
     {{"KT_Eqn66", 3}, {"KT_Eqn69", 1}, {"KT_Eqn88", 1}, {"KT_Eqn92", 1}, {"KT_Eqn93", 0}}},
    {Config("free water, subcooled, no vapour out", kABC, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"SUBCOOLED", "Yes"}}),
     63, 112, 8 + 3 * 3, {{"KT_Eqn72", 1}, {"KT_Eqn78", 3}, {"KT_Eqn79", 3}, {"KT_Eqn90", 1}, {"KT_Eqn93", 1}}},
    {Config("thermal, no vapour out", {"A"}, kThermal), 63, 112, 0 + 1 + 1 + 2 + 12,
     {{"KT_Eqn72", 1}, {"KT_Eqn97", 1}, {"KT_Eqn100", 1}, {"KT_Eqn101", 1}}},
    // Statement 80: 7 + n + 2N per flashed feed, 8 + n + 2N with free water.
    {Config("one flashed feed", kABC, {{"ONS", "{S1}"}}, {{"FON", {"S1", "S2"}}}), 136, 156, 7 + 3 + 2 * 3,
     {{"KT_Eqn132", 1}, {"KT_Eqn134", 1}, {"KT_Eqn139", 3}, {"KT_Eqn140", 3}}},
    {Config("two flashed feeds, free water", kABC, {{"ONS", "{S1,S2}"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}},
            {{"FON", {"S1", "S2"}}}),
     136, 156, 2 * (8 + 3 + 2 * 3), {{"KT_Eqn151", 2}, {"KT_Eqn156", 2}, {"KT_Eqn136", 0}}},
    // Statement 68 and the decision on the free-water flashes.
    {Config("Murphree", kABC, {{"EFFTYPE", "Murphree"}}), 113, 118, 1 + 3 + 3, {{"KT_Eqn115", 3}}},
    {Config("Murphree, three liquids", kABC, {{"EFFTYPE", "Murphree"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}), 113, 118,
     1 + 3, {{"KT_Eqn116", 0}}},
    {Config("Murphree, liquid only, thermal", kABC, With(kThermal, {{"EFFTYPE", "murphree"}, {"VALIDPHASES", "Liquid-Only"}})),
     113, 118, 1 + 3, {{"KT_Eqn118", 0}}},
    {Config("Murphree, free water, thermal", kABC,
            With(kThermal, {{"EFFTYPE", "Murphree"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}})),
     113, 118, 1 + 3 + 3, {{"KT_Eqn118", 3}}},
    // Statement 84 with subcooling, balance only with OUT_HS connected.
    {Config("constant duty subcooled", {"A"}, {{"SUBCOOLED", "Yes"}}, {{"OUT_HS", {"X"}}, {"IN_HS", {"H1"}}}), 160, 177, 2,
     {{"KT_Eqn161[1]", 1}, {"KT_Eqn160[1]", 0}, {"KT_Eqn162", 1}}},
    {Config("constant temperature subcooled", {"A"}, {{"SUBCOOLED", "Yes"}, {"HEATOPT", "Constant temperature"}},
            {{"OUT_HS", {"X"}}}),
     160, 177, 3, {{"KT_Eqn163", 1}, {"KT_Eqn164", 1}, {"KT_Eqn166", 1}}},
    {Config("LMTD, no heat outlet", {"A"}, {{"HEATOPT", "LMTD"}}), 160, 177, 4,
     {{"KT_Eqn167", 1}, {"KT_Eqn169", 1}, {"KT_Eqn171[1]", 1}, {"KT_Eqn172", 0}}},
    {Config("evaporating subcooled", {"A"}, {{"HEATOPT", "Evaporating"}, {"SUBCOOLED", "Yes"}}), 160, 177, 4,
     {{"KT_Eqn174", 1}, {"KT_Eqn177", 0}}},
    {Config("film with constant duty", {"A"}, {{"HTCOPT", "Film Coefficient"}}), 160, 177, 1, {{"HTC_film_UA_HS", 0}}},
    // Statement 85.
    {Config("mixture, thermal", {"A"}, kThermal), 178, 188, 4, {{"KT_Eqn178", 1}, {"KT_Eqn180", 1}}},
    {Config("mixture, subcooled", {"A"}, {{"SUBCOOLED", "Yes"}}), 178, 188, 2, {{"KT_Eqn181", 1}}},
};

// Holds no state of its own; a separate type is needed because Google Test ties a table of
// parameters to the suite's name.
class CondenserCrdCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(CondenserCrdCounts, StatesTheEquationsOfItsConfiguration)
{
    const CountCase& c = GetParam();
    // The model type is given as a template argument, so it has to match kModel; the range and
    // both kinds of count come from the row.
    kt_test::ExpectStated<KT_CONDENSERCRD>(*RunWithOptions(kModel, c.config), c.first, c.last, c.instances, c.names);
}

// Google Test needs parameter names that are unique within the table and free of spaces and
// punctuation. TestNameOf builds them from the description, so two rows must not have descriptions
// that reduce to the same name.
INSTANTIATE_TEST_SUITE_P(Table, CondenserCrdCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

TEST(CondenserCrdEquations, TokenTrees)
{
    // Three feeds show a sum written out connection by connection. ONS and ONSVAP aren't set, so
    // the sums that stay empty appear as "Sigma End" instead of being dropped.
    auto r = RunWithOptions(kModel, Config("thermal", {"A"}, kThermal, {{"FON", {"S1", "S2", "S3"}}, {"OUT_VAP", {"V"}}}));
    ASSERT_TRUE(r->ok());
    // Keeps the expression and drops the equation's label. The line must contain ": ", since npos
    // + 2 would wrap round to 1 and cut at the wrong place.
    auto tail = [](const std::string& line) { return line.substr(line.find(": ") + 2); };
    // The trees are in prefix form: an operator comes before its two operands, and Sigma takes
    // terms up to End. This one reads (OUT_LIQ.F + EPS) * HL + (FV_OUT_EQ + EPS) * HV_EQ minus the
    // sum of EFF_THERMAL_VAP * (vapour heat in), the three feeds' F * H, and Q.
    EXPECT_EQ(tail(EqLine(*r, "KT_Eqn98")),
              "Minus Plus Times Plus OUT_LIQ.F EPS HL Times Plus FV_OUT_EQ EPS HV_EQ Plus Plus Times EFF_THERMAL_VAP "
              "Plus Plus Times Plus IN_VAP.F EPS IN_VAP.H Sigma End Sigma End Sigma "
              "Times FON.CONNECTION(\"S1\").F FON.CONNECTION(\"S1\").H Times FON.CONNECTION(\"S2\").F "
              "FON.CONNECTION(\"S2\").H Times FON.CONNECTION(\"S3\").F FON.CONNECTION(\"S3\").H End Plus Sigma End Q");
    // In infix form: OUT_VAP.F * HV - (FV_OUT_EQ * HV_EQ + (1 - EFF_THERMAL_VAP) * heat of the
    // incoming vapour). At an efficiency of 1 the second term drops out, leaving the equilibrium
    // vapour alone.
    EXPECT_EQ(tail(EqLine(*r, "KT_Eqn101")),
              "Minus Times OUT_VAP.F HV Plus Times FV_OUT_EQ HV_EQ Times Minus 1 EFF_THERMAL_VAP Plus Plus Times IN_VAP.F "
              "IN_VAP.H Sigma End Sigma End");
    // Reads P + (P_DIFF - IN_VAP.P), so at a zero residual P is the inlet pressure less the drop.
    EXPECT_EQ(tail(EqLine(*r, "KT_Eqn128")), "Plus P Minus P_DIFF IN_VAP.P");
    // The drop grows with the square of the flow: P_DIFFVP * RHOVIN = IN_VAP.F * (IN_VAP.F + EPS)
    // * C0. Leaving EPS aside, twice the flow gives four times the drop.
    EXPECT_EQ(tail(EqLine(*r, "KT_Eqn130")), "Minus Times P_DIFFVP RHOVIN Times Times IN_VAP.F Plus IN_VAP.F EPS C0");
    // Reads EFF * VF = VF_EQ * (1 - (1 - EFF) * VF). With EFF = 1 this is VF = VF_EQ; with EFF =
    // 0.5 and VF_EQ = 0.5 it gives 0.75 * VF = 0.5, so VF is 2/3.
    EXPECT_EQ(tail(EqLine(*r, "KT_Eqn179")),
              "Minus Times EFF_THERMAL_VAP VF Times VF_EQ Minus 1.0 Times Minus 1 EFF_THERMAL_VAP VF");
    // This one is a procedure call with outputs and inputs, not an expression tree, so a part of
    // the line is searched for, its offset included.
    EXPECT_NE(EqLine(*r, "KT_Eqn131").find(" g+75 XR55IF_splimit: out P_DIFFVP in P_DIFFV"), std::string::npos);

    auto fw = RunWithOptions(kModel, Config("free water", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}));
    // BETA = 1 - LF2 / (1e-10 + LF1 + LF2). With LF1 = 0.3 and LF2 = 0.1 BETA is 0.75, the share
    // of the first liquid. The 1e-10 keeps the quotient finite when both flows are zero, where
    // BETA becomes 1.
    EXPECT_EQ(tail(EqLine(*fw, "KT_Eqn81")), "Plus BETA Plus -1.0 Divide LF2 Plus 1e-10 Plus LF1 LF2");
    // HL is the mean of HL1 and HL2 weighted by BETA, so this form and the one for BETA above must
    // agree on which liquid BETA stands for.
    EXPECT_EQ(tail(EqLine(*fw, "KT_Eqn83")), "Minus HL Plus Times BETA HL1 Times Minus 1 BETA HL2");
}

// ---- assignments ----------------------------------------------------------------------------

const std::vector<OrdinalCase> kOrdinals{
    {Config("no components, no flashed feeds", {}, {}), {82, 92, 108}, {38, 47, 50, 83, 86, 87, 88, 89}},
    {Config("lmtd", {"A"}, {{"HEATOPT", "lmtd"}}), {94, 108}, {92, 93, 95}},
    {Config("film, LMTD, mass", {"A"}, {{"HTCOPT", "Film Coefficient"}, {"HEATOPT", "LMTD"}}), {103, 104, 106, 107},
     {105, 108}},
    {Config("medium law, constant duty", {"A"}, {{"HTCOPT", "Power-Law Medium"}}), {108}, {100}},
    {Config("Murphree, no thermal efficiency", {"A"}, {{"EFFTYPE", "Murphree"}}), {}, {90, 91}},
    {Config("Murphree, thermal", {"A"}, With(kThermal, {{"EFFTYPE", "Murphree"}})), {90}, {91}},
    // The free-water equilibrium flash exists for none of these: ordinal 91 is skipped.
    {Config("Murphree, thermal, three liquids", {"A"}, With(kThermal, {{"EFFTYPE", "Murphree"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}})),
     {}, {90, 91}},
    {Config("Murphree, thermal, free water", {"A"}, With(kThermal, {{"EFFTYPE", "Murphree"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}})),
     {91}, {90}},
    {Config("flashed feed", {"A", "B"}, {{"ONS", "{S1}"}}, {{"FON", {"S1"}}}), {83, 84, 85, 86, 87, 88}, {}},
};

// Like the counts suite, it adds no state; it exists so that the ordinal table has a suite of its
// own.
class CondenserCrdOrdinals : public ::testing::TestWithParam<OrdinalCase> {};

TEST_P(CondenserCrdOrdinals, EmitsTheOrdinalsItsConfigurationAllows)
{
    const OrdinalCase& c = GetParam();
    std::vector<int> all;
    // A fatal failure inside the helper only leaves the helper. The wrapper ends this test as
    // well, so that the checks below don't read an incomplete list.
    ASSERT_NO_FATAL_FAILURE(kt_test::ExpectOrdinals(kModel, c, all));
    // Pass 0 opens and pass 1 closes every run.
    ASSERT_GE(all.size(), 20u);
    // The guard above must come first: all.end() - 9 is valid only with nine or more entries. The
    // last nine ordinals are compared as a block, so an extra, missing or reordered one at the end
    // of the run fails.
    EXPECT_EQ(std::vector<int>(all.end() - 9, all.end()), (std::vector<int>{12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

INSTANTIATE_TEST_SUITE_P(Table, CondenserCrdOrdinals, ::testing::ValuesIn(kOrdinals),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

TEST(CondenserCrdAssignments, IndexSetsFeedSetsAndValues)
{
    // Free water, thermal efficiency and subcooling together turn on the water variants of the
    // index sets, while their plain counterparts stay empty.
    auto r = RunWithOptions(kModel, Config("free water, thermal, subcooled", {"A", "B", "C"},
                                           With(kThermal, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"SUBCOOLED", "Yes"}}),
                                           {{"FON", {"S1", "S2"}}}));
    std::string own = kt_test::OwnBlock(*r);
    // A set {1} states its equations once, {} not at all. ONS_TOT holds both feeds even though
    // neither ONS nor ONSVAP is set, and the default composition is shared equally: 1/3 for each
    // of three components.
    for (const char* s : {"pass=1 KT_PFLASH2WEQ_SET1 := {1}", "pass=1 KT_PLWSUB_SET1 := {1}",
                          "pass=1 KT_PVAPOUT_SET1 := {1}", "pass=1 KT_PFLASH2WON_SET1 := {1}",
                          "pass=1 KT_PFLASH2_SET1 := {}", "pass=1 KT_PLIQSUB_SET1 := {}", "pass=1 KT_PFLASH2ON_SET1 := {}",
                          "assign #82 ONS_TOT := {S1,S2} set", "assign #38 X(\"C\") := 0.3333333333333333 real",
                          "assign #65 UEXP.VALUE := 1 integer"})
        EXPECT_NE(own.find(s), std::string::npos) << s << "\n" << own;
    auto* m = static_cast<KT_CONDENSERCRD*>(r->model());
    EXPECT_EQ(m->Sigma190297648(), 0.0);  // over an empty ONS
    // The identifier matches in another letter case, but the version after the tab belongs to it,
    // and the name of the plain condenser is refused.
    EXPECT_TRUE(m->ContainerDerivesFrom("model condensercrd\tv7.2"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model CONDENSER\tV7.2"));
}

// A name in ONS or ONSVAP that is no connection of FON: the passes fail and say which; the
// aggregates over it are not a number.
TEST(CondenserCrdFailures, FeedNameThatIsNoConnection)
{
    // Taken before the first run, so the comparison at the end covers both failing configurations.
    long long live = kt::GetAllocStats().live;
    for (const char* set : {"ONS", "ONSVAP"}) {
        // S1 is connected and S9 is not, so the set is partly valid and the failure comes from the
        // one stray element.
        auto r = RunWithOptions(kModel, Config(std::string("stray name in ") + set, {"A"},
                                               {{set, "{S1,S9}"}, {"EFFTYPE", "Murphree"}}, {{"FON", {"S1"}}}));
        // ok() holds although both passes fail: the failure shows in the two results, which are
        // -1, and in the journal.
        ASSERT_TRUE(r->ok());
        EXPECT_EQ(r->top().countResult, -1) << set;
        EXPECT_EQ(r->top().symbolicResult, -1) << set;
        bool named = false;
        // The event's text must contain the stray name, so that a user can tell which element was
        // wrong.
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.text.find("S9") != std::string::npos) named = true;
        EXPECT_TRUE(named) << set;
        auto* m = static_cast<KT_CONDENSERCRD*>(r->model());
        // The sums over ONS read only its own arrays; those over ONSVAP reach the connection.
        if (std::string(set) == "ONSVAP") EXPECT_TRUE(std::isnan(m->Sigma190298456()));
        else EXPECT_FALSE(std::isnan(m->Sigma190298256()));
    }
    // Must come before the count is compared; by then the results of the loop have also gone out
    // of scope.
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

TEST(CondenserCrdOptionTypes, OwnStaticsAndTheSameTexts)
{
    // The pointers are compared, not the texts: the CRD type must not share its default objects
    // with the plain condenser's type, though both hold the same string.
    KT_HTCTYPE_CONDENSERCRD crd;
    KT_HTCTYPE_CONDENSER plain;
    EXPECT_NE(crd.KT_DefaultVALID(), plain.KT_DefaultVALID());
    EXPECT_NE(crd.KT_DefaultVALUE(), plain.KT_DefaultVALUE());
    EXPECT_STREQ(crd.KT_DefaultVALUE()->value.String(), plain.KT_DefaultVALUE()->value.String());
    // A fresh object returns the same pointer, so the defaults belong to the type and not to the
    // instance.
    EXPECT_EQ(KT_HTCTYPE_CONDENSERCRD().KT_DefaultVALID(), crd.KT_DefaultVALID());
    EXPECT_NE(KT_FLOWTYPE_CONDENSERCRD().KT_DefaultVALUE(), KT_FLOWTYPE_CONDENSER().KT_DefaultVALUE());
    EXPECT_NE(KT_HXTYPE_CONDENSERCRD().KT_DefaultVALID(), KT_HXTYPE_CONDENSER().KT_DefaultVALID());
    EXPECT_NE(KT_HEATOPTTYPE2_CONDENSERCRD().KT_DefaultVALID(), KT_HEATOPTTYPE2_CONDENSER().KT_DefaultVALID());
    // An option type reports the string parameter's identifier, while the model reports its own,
    // with name, tab and version.
    EXPECT_STREQ(KT_Virtual<KT_FLOWTYPE_CONDENSERCRD>().VirtualBaseType(), KT_STRINGPARAMETER::KT_ContainerId());
    EXPECT_STREQ(KT_Virtual<KT_CONDENSERCRD>().VirtualBaseType(), "Model CONDENSERCRD\tV7.2");
}

}  // namespace
