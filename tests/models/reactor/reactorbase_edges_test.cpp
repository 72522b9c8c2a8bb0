// The reduced reactor at its edges: the pressure-drop equation chosen by the SPEC code, sums and
// maxima over empty sets, the plug flow's run-time conditions at the states on either side of
// them, and the assignments that some options must leave alone.
#include "model_run.h"
#include "reactorbase.h"

#include <cfloat>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* const kModel = "REACTORBASE";
using Connections = std::vector<std::pair<std::string, std::vector<std::string>>>;

ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets,
                   Connections conns = {{"IN_F", {"S1"}}})
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = std::move(comps);
    c.connections = std::move(conns);
    c.sets = std::move(sets);
    return c;
}

// The listing lines of an equation name, from the name on (the index before it varies).
std::vector<std::string> Lines(const std::string& listing, const std::string& name)
{
    std::vector<std::string> out;
    const std::string key = " " + name + " ";
    for (size_t at = listing.find(key); at != std::string::npos; at = listing.find(key, at + 1)) {
        size_t start = listing.rfind('\n', at);
        start = start == std::string::npos ? 0 : start + 1;
        if (listing.compare(start, 3, "eq ") != 0 && listing.compare(start, 5, "proc ") != 0) continue;
        out.push_back(listing.substr(at + 1, listing.find('\n', at) - at - 1));
    }
    return out;
}

// ---- pressure drop by the SPEC code of P_DROPR ------------------------------------------------

struct DropCase {
    ModelConfig config;
    bool ramp;  // the ramp procedure, else P_DROPR = P_DROP
};
std::ostream& operator<<(std::ostream& os, const DropCase& c) { return os << c.config.what; }

const std::vector<DropCase> kDrops{
    {Config("instantaneous code 1", {"A"}, {{"P_DROPR.SPEC", "1"}}), false},
    {Config("instantaneous code 2", {"A"}, {{"P_DROPR.SPEC", "2"}}), false},
    {Config("instantaneous code 4", {"A"}, {{"P_DROPR.SPEC", "4"}}), true},
    {Config("instantaneous code 8", {"A"}, {{"P_DROPR.SPEC", "8"}}), false},
    // The plug flow and the pressure-driven tank get code 4 by assignment; a SPEC code set
    // over it decides instead, whatever the reactor type.
    {Config("PFR as assigned", {"A"}, {{"RTYPE", "PFR"}}), true},
    {Config("PFR pressure driven as assigned", {"A"}, {{"RTYPE", "PFR"}, {"GLOBALPDRIVEN", "true"}}), true},
    {Config("PFR code 1", {"A"}, {{"RTYPE", "PFR"}, {"P_DROPR.SPEC", "1"}}), false},
    {Config("PFR code 8", {"A"}, {{"RTYPE", "PFR"}, {"P_DROPR.SPEC", "8"}}), false},
    {Config("CSTR pressure driven code 2", {"A"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}, {"GLOBALPDRIVEN", "true"}, {"P_DROPR.SPEC", "2"}}),
     false},
    {Config("CSTR flow driven code 4", {"A"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}, {"GLOBALPDRIVEN", "false"}, {"P_DROPR.SPEC", "4"}}),
     true},
};

class ReactorBaseDrop : public ::testing::TestWithParam<DropCase> {};

TEST_P(ReactorBaseDrop, SpecCodeFourAloneSelectsTheRamp)
{
    const DropCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    const std::string text = r.run->Listing();
    EXPECT_EQ(r.Count("KT_Eqn95[1]"), c.ramp ? 1 : 0);
    EXPECT_EQ(r.Count("KT_Eqn96"), c.ramp ? 0 : 1);
    // The listing names a procedure's variable operands only.
    if (c.ramp) {
        EXPECT_EQ(Lines(text, "KT_Eqn95[1]"),
                  std::vector<std::string>{"KT_Eqn95[1] g+11 XR55IF_spminrmp: out P_DROP in P_DROPR P"});
    } else {
        EXPECT_EQ(Lines(text, "KT_Eqn96"), std::vector<std::string>{"KT_Eqn96 g+11: Minus P_DROPR P_DROP"});
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBaseDrop, ::testing::ValuesIn(kDrops),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ---- sums and maxima over empty sets -----------------------------------------------------------

struct EmptyCase {
    ModelConfig config;
    std::string equation;
    std::string line;               // its listing line from the name on
    Pairs state;
    double residual;                // at the state; infinity: above every finite value
    std::vector<std::string> gone;  // per-element equations that must not be stated
};
std::ostream& operator<<(std::ostream& os, const EmptyCase& c) { return os << c.config.what; }

const double kAboveAll = INFINITY;

const std::vector<EmptyCase> kEmpty{
    {Config("CSTR vapour-liquid without components", {}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}}),
     "KT_Eqn10", "KT_Eqn10 g+5: Plus -1.0 Sigma End", {}, -1.0, {"KT_Eqn14", "KT_Eqn15"}},
    {Config("CSTR vapour only without components", {}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Only"}}),
     "KT_Eqn10", "KT_Eqn10 g+5: Plus -1.0 Sigma End", {}, -1.0, {"KT_Eqn11", "KT_Eqn15"}},
    {Config("CSTR liquid only without components", {}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}}),
     "KT_Eqn10", "KT_Eqn10 g+5: Plus -1.0 Sigma End", {}, -1.0, {"KT_Eqn12", "KT_Eqn15"}},
    {Config("CSTR liquid-free water without components", {},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-FreeWater"}}),
     "KT_Eqn10", "KT_Eqn10 g+5: Plus -1.0 Sigma End", {}, -1.0, {"KT_Eqn13", "KT_Eqn15"}},
    {Config("PFR without components", {}, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Only"}}), "KT_Eqn57",
     "KT_Eqn57 g+6: Minus AV_OUT SetMax IN_F.CONNECTION(\"S1\").VF End", {{"AV_OUT", "0.5"},
     {"IN_F.CONNECTION(\"S1\").VF", "0.25"}}, 0.25, {"KT_Eqn47", "KT_Eqn10"}},
    // No feed: the largest of no fractions lies below any AV_OUT.
    {Config("instantaneous without feeds", {"A"}, {}, {}), "KT_Eqn57", "KT_Eqn57 g+6: Minus AV_OUT SetMax End",
     {{"AV_OUT", "0.5"}}, kAboveAll, {}},
    {Config("PFR without feeds", {"A"}, {{"RTYPE", "PFR"}}, {{"IN_F", {}}}), "KT_Eqn57",
     "KT_Eqn57 g+6: Minus AV_OUT SetMax End", {{"AV_OUT", "0"}}, kAboveAll, {}},
    // No heat streams in: the outlet carries the duty's negative.
    {Config("no heat streams", {"A"}, {}), "KT_Eqn93", "KT_Eqn93 g+9: Plus OUT_HS.Q Minus Q Sigma End",
     {{"OUT_HS.Q", "2"}, {"Q", "3"}}, 5.0, {"KT_Eqn79"}},
    {Config("no heat streams in, one out", {"A"}, {{"RTYPE", "CSTR"}}, {{"IN_F", {"S1"}}, {"OUT_HS", {"X"}}}),
     "KT_Eqn93", "KT_Eqn93 g+9: Plus OUT_HS.Q Minus Q Sigma End", {{"OUT_HS.Q", "-3"}, {"Q", "3"}}, 0.0,
     {"KT_Eqn79"}},
};

class ReactorBaseEmptySets : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(ReactorBaseEmptySets, StateTheAggregateWithNoOperand)
{
    const EmptyCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    EXPECT_EQ(Lines(r.run->Listing(), c.equation), std::vector<std::string>{c.line});
    for (auto& name : c.gone) EXPECT_EQ(r.Count(name), 0) << name;
    r.Values(c.state);
    const double v = r.Residual(c.equation);
    if (std::isinf(c.residual)) {
        EXPECT_GT(v, DBL_MAX / 2) << c.equation;
    } else {
        EXPECT_DOUBLE_EQ(v, c.residual) << c.equation;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBaseEmptySets, ::testing::ValuesIn(kEmpty),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// The aggregate members over empty and unordered sets.
TEST(ReactorBaseAggregates, FeedMaximumAndHeatSumOverEmptySets)
{
    ModelRun r(kModel, Config("no feeds", {"A"}, {}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* model = static_cast<KT_REACTORBASE*>(r.model());
    for (double v : {0.0, 1.0, -DBL_MAX}) {
        EXPECT_EQ(model->Max192069168(-1, v), -1.7976931348623157e308) << v;
        EXPECT_EQ(model->Max192069168(0, v), -1.7976931348623157e308) << v;
        EXPECT_EQ(model->Max192069168(-2, v), -1.7976931348623157e308) << v;
    }
    EXPECT_EQ(model->Sigma192099280(), 0.0);
}

TEST(ReactorBaseAggregates, FeedMaximumLetsAnUnorderedElementWin)
{
    struct Case {
        const char* s1;
        const char* s2;
        double largest;  // NaN: not a number
    };
    for (const Case& c : {Case{"nan", "0.5", 0.5}, Case{"0.5", "nan", NAN}, Case{"-1e308", "-1.5e308", -1e308},
                          Case{"0.25", "0.25", 0.25}}) {
        ModelRun r(kModel, Config("two feeds", {"A"}, {}, {{"IN_F", {"S1", "S2"}}, {"IN_HS", {"H1", "H2"}}}));
        ASSERT_TRUE(r.ok()) << r.error;
        auto* model = static_cast<KT_REACTORBASE*>(r.model());
        r.Values({{"IN_F.CONNECTION(\"S1\").VF", c.s1}, {"IN_F.CONNECTION(\"S2\").VF", c.s2},
                  {"IN_HS.CONNECTION(\"H1\").Q", "4"}, {"IN_HS.CONNECTION(\"H2\").Q", "-1.5"}});
        const double got = model->Max192069168(-1, 0.0);
        if (std::isnan(c.largest)) {
            EXPECT_TRUE(std::isnan(got)) << c.s1 << ", " << c.s2;
        } else {
            EXPECT_EQ(got, c.largest) << c.s1 << ", " << c.s2;
        }
        EXPECT_EQ(model->Sigma192099280(), 2.5);
    }
}

// ---- the plug flow's run-time conditions --------------------------------------------------------

// One state on one side of a condition; the harness's TIME is 0, so the time is past TAU only
// while TAU is negative.
struct ArmCase {
    std::string what;
    Pairs state;
    std::string arm;       // the equation evaluated at the shared index
    std::string next;      // the equation right after the shared index
    double residual;
};
std::ostream& operator<<(std::ostream& os, const ArmCase& c) { return os << c.what; }

// 3600 / TIMESCALER = 60; V = 3, VCUM - VCUM_OLD = 1.5, EPS = 1e-3.
const Pairs kPlugState{{"TIMESCALER", "60"}, {"$VCUM", "-3"}, {"VCUM", "5"},   {"FVOL", "7"},
                       {"V", "3"},           {"VCUM_OLD", "3.5"}, {"EPS", "0.001"}, {"SOLMODE", "1"},
                       {"TAU", "0.25"},      {"FVOL0", "2"}};

const std::vector<ArmCase> kArms{
    // $VCUM + VCUM = -3 + 5; $VCUM * 60 - FVOL = -180 - 7.
    {"steady mode", {{"SOLMODE", "1"}}, "KT_Eqn39", "KT_Eqn41", 2.0},
    {"just above steady mode", {{"SOLMODE", "1.000009"}}, "KT_Eqn39", "KT_Eqn41", 2.0},
    {"just below steady mode", {{"SOLMODE", "0.999991"}}, "KT_Eqn39", "KT_Eqn41", 2.0},
    {"outside the steady band", {{"SOLMODE", "1.00002"}}, "KT_Eqn40", "KT_Eqn41", -187.0},
    {"mode 0", {{"SOLMODE", "0"}}, "KT_Eqn40", "KT_Eqn41", -187.0},
    {"mode 2", {{"SOLMODE", "2"}}, "KT_Eqn40", "KT_Eqn41", -187.0},
    // V + (VCUM_OLD - VCUM) = 3 - 1.5, whatever the inlet flow.
    {"time past TAU", {{"TAU", "-0.5"}}, "KT_Eqn43", "KT_Eqn46", 1.5},
    {"time past TAU without inlet flow", {{"TAU", "-0.5"}, {"FVOL0", "0"}}, "KT_Eqn43", "KT_Eqn46", 1.5},
    // V - (VCUM - VCUM_OLD + FVOL0 * TAU) = 3 - (1.5 + 2 * 0.25).
    {"time at TAU", {{"TAU", "0"}}, "KT_Eqn44", "KT_Eqn46", 1.5},
    {"time before TAU", {}, "KT_Eqn44", "KT_Eqn46", 1.0},
    {"inlet flow just above EPS", {{"FVOL0", "0.0010001"}}, "KT_Eqn44", "KT_Eqn46", 1.5 - 0.0010001 * 0.25},
    // TAU - V / EPS = 0.25 - 3000.
    {"inlet flow equal to EPS", {{"FVOL0", "0.001"}}, "KT_Eqn45", "KT_Eqn46", -2999.75},
    {"no inlet flow", {{"FVOL0", "0"}}, "KT_Eqn45", "KT_Eqn46", -2999.75},
};

class ReactorBasePlugFlowArms : public ::testing::TestWithParam<ArmCase> {};

TEST_P(ReactorBasePlugFlowArms, StateSelectsTheArmAtItsSharedIndex)
{
    static const std::vector<std::string> kAll{"KT_Eqn39", "KT_Eqn40", "KT_Eqn43", "KT_Eqn44", "KT_Eqn45"};
    const ArmCase& c = GetParam();
    ModelRun r(kModel, Config("PFR", {"A"}, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Only"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    r.Values(kPlugState);
    r.Values(c.state);
    const bool first = c.next == "KT_Eqn41";
    for (auto& name : kAll) {
        const bool sameCondition = (name < "KT_Eqn41") == first;
        if (sameCondition) {
            EXPECT_EQ(r.Count(name), name == c.arm ? 1 : 0) << name;
        }
    }
    ASSERT_EQ(r.Count(c.arm), 1);
    EXPECT_EQ(r.Indices(c.arm)[0] + 1, r.Indices(c.next).at(0));
    EXPECT_NEAR(r.Residual(c.arm), c.residual, 1e-9 * (1 + std::fabs(c.residual)));
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBasePlugFlowArms, ::testing::ValuesIn(kArms),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.what); });

// ---- assignments some options must leave alone --------------------------------------------------

using AssignCase = kt_test::ListingCase;

// A heat stream in and none out: the heat-stream condition holds, so only the option keeps
// ordinal 53 away.
const Connections kHeatIn{{"IN_F", {"S1"}}, {"IN_HS", {"H1"}}};

const std::vector<AssignCase> kAssignments{
    {Config("PFR pressure driven", {"A"}, {{"RTYPE", "PFR"}, {"GLOBALPDRIVEN", "true"}}),
     {"assign #52 P_DROPR.SPEC := 4 spec"}, {"assign #49 ", "assign #50 ", "assign #51 ", " P.SPEC"}},
    {Config("pfr pressure driven, liquid only", {"A"},
            {{"RTYPE", "pfr"}, {"GLOBALPDRIVEN", "true"}, {"VALIDPHASES", "Liquid-Only"}}),
     {"assign #52 P_DROPR.SPEC := 4 spec"}, {"assign #49 ", "assign #50 ", "assign #51 "}},
    {Config("constant temperature", {"A"}, {{"HEATOPT", "Constant temperature"}}, kHeatIn), {},
     {"assign #53 ", "assign #54 ", "assign #55 ", "QR.SPEC", "TMED_OUT.SPEC"}},
    {Config("constant temperature in other case", {"A"}, {{"HEATOPT", "CONSTANT temperature"}}, kHeatIn), {},
     {"assign #53 ", "assign #54 ", "assign #55 "}},
    {Config("condensing", {"A"}, {{"HEATOPT", "Condensing"}}, kHeatIn), {},
     {"assign #53 ", "assign #54 ", "assign #55 ", "QR.SPEC", "TMED_OUT.SPEC"}},
    {Config("evaporating", {"A"}, {{"HEATOPT", "Evaporating"}}, kHeatIn), {},
     {"assign #53 ", "assign #54 ", "assign #55 ", "QR.SPEC", "TMED_OUT.SPEC"}},
    {Config("evaporating without heat streams", {"A"}, {{"HEATOPT", "evaporating"}}), {},
     {"assign #53 ", "assign #54 ", "assign #55 "}},
};

class ReactorBaseQuietAssignments : public ::testing::TestWithParam<AssignCase> {};

TEST_P(ReactorBaseQuietAssignments, AssignOnlyWhatTheirOptionsSelect)
{
    kt_test::ExpectListing(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBaseQuietAssignments, ::testing::ValuesIn(kAssignments),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

}  // namespace
