// The pipe pressure-drop element: conformance over its three options, the statements each
// option states, its defaults, the routine's wiring and the densities and hydrostatic drop.
#include "../relief/relief_fixture.h"
#include "pipeprescalc.h"

#include <numbers>

namespace {

using namespace relief_test;
const char* const kModel = "PIPEPRESCALC";

const char* const kPhases[] = {"Vapor-Only",          "Liquid-Only",    "Liquid-FreeWater",
                               "Vapor-Liquid",        "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater",
                               "Solid-Only",          "vapor-only"};
const char* const kHoldups[] = {"Lockhart-Martinelli", "Slack", "Beggs-Brill"};

// The version texts and whether each selects the packed-bed routine (the C library's atoi).
struct Version {
    const char* text;
    bool newer;
};
const Version kVersions[] = {{"13.2", false}, {"19.9", false}, {"abc", false}, {"", false}, {"-25", false},
                             {"20", true},    {"20.0", true},  {" 21", true},  {"+20", true}};

std::vector<ModelConfig> Configurations()
{
    const Names comps[] = {{}, {"A"}, {"A", "B", "C"}};
    std::vector<ModelConfig> out;
    int n = 0;
    for (const char* phase : kPhases)
        for (const char* holdup : kHoldups)
            for (const Version& v : kVersions) {
                out.push_back(kt_test::MakeConfig(
                    std::string(phase) + " " + holdup + " v" + v.text + " " + std::to_string(n), comps[n % 3],
                    {{"VALIDPHASES", phase}, {"HLDTYP", holdup}, {"BLOCKVERSION", v.text}}));
                ++n;
            }
    return out;
}

class PipePresCalcConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PipePresCalcConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PipePresCalcConforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

ModelRun Element(Pairs sets) { return ModelRun(kModel, kt_test::MakeConfig("c", {"A", "B"}, std::move(sets))); }

// The statements each phase and holdup option states, by name in index order, and the count; at
// rest the holdup equals the no-slip fraction, so Lockhart-Martinelli takes its second arm.
TEST(PipePresCalc, StatesWhatThePhaseAndHoldupOptionsSelect)
{
    struct Case {
        const char* phase;
        const char* holdup;
        Names names;
    };
    const Names calls{"KT_Eqn8[1]", "KT_Eqn8[2]", "KT_Eqn8[3]", "KT_Eqn10[1]"};
    auto with = [&](Names head, Names tail) {
        Names out = std::move(head);
        out.insert(out.end(), {"KT_Eqn6", "KT_Eqn7"});
        out.insert(out.end(), calls.begin(), calls.end());
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    const Case cases[] = {
        {"Vapor-Only", "Lockhart-Martinelli", with({"KT_Eqn1", "KT_Eqn2"}, {"KT_Eqn12", "KT_Eqn15"})},
        {"VAPOR-ONLY", "Slack", with({"KT_Eqn1", "KT_Eqn2"}, {"KT_Eqn13", "KT_Eqn14"})},
        {"Liquid-Only", "other", with({"KT_Eqn3"}, {"KT_Eqn13", "KT_Eqn15"})},
        {"Liquid-FreeWater", "slack", with({"KT_Eqn3"}, {"KT_Eqn13", "KT_Eqn14"})},
        {"Vapor-Liquid", "Lockhart-Martinelli", with({"KT_Eqn4", "KT_Eqn5"}, {"KT_Eqn12", "KT_Eqn15"})},
        {"Vapor-Liquid-Liquid", "lockhart-martinelli", with({"KT_Eqn4", "KT_Eqn5"}, {"KT_Eqn12", "KT_Eqn15"})},
        {"Vapor-Liquid-FreeWater", "other", with({"KT_Eqn4", "KT_Eqn5"}, {"KT_Eqn13", "KT_Eqn15"})},
        {"Solid-Only", "other", with({}, {"KT_Eqn13", "KT_Eqn15"})},
    };
    for (const Case& c : cases) {
        ModelRun r = Element({{"VALIDPHASES", c.phase}, {"HLDTYP", c.holdup}});
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(EquationNames(r), c.names) << c.phase << " " << c.holdup;
        EXPECT_EQ(r.top().countResult, static_cast<int>(c.names.size())) << c.phase;
        EXPECT_EQ(static_cast<KT_PIPEPRESCALC*>(r.model())->m_nLocalEqns, static_cast<int>(c.names.size()));
    }
}

TEST(PipePresCalc, VersionSelectsThePackedBedRoutine)
{
    for (const Version& v : kVersions) {
        ModelRun r = Element({{"BLOCKVERSION", v.text}});
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string line = Line(r, "proc 4 ");
        if (v.newer)
            EXPECT_EQ(line, "proc 4 KT_Eqn9[1] g+4 XR55IF_SPPINT3: out ML_FAC in DIAM DX EFF ANGLE RELRUF VOIDAGE "
                            "DIA_PART SPHERICITY VEL P_OUT LFVOL RHOML RHOMV SIGMA1 VISL VISG")
                << '"' << v.text << '"';
        else
            EXPECT_EQ(line, "proc 4 KT_Eqn8[1] g+4 XR55IF_SPPINT: out ML_FAC in DIAM DX EFF ANGLE RELRUF VEL P_OUT "
                            "LFVOL RHOML RHOMV SIGMA1 VISL VISG")
                << '"' << v.text << '"';
        const char* call = v.newer ? "KT_Eqn9" : "KT_Eqn8";
        EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{std::string(call) + "[1]", v.newer ? 198970200 : 198970100, 0},
                                                       {std::string(call) + "[2]", v.newer ? 198970200 : 198970100, 0},
                                                       {std::string(call) + "[3]", v.newer ? 198970200 : 198970100, 0},
                                                       {"KT_Eqn10[1]", 198970300, 0}}));
    }
}

// Token forms: the real 1.0 of the viscosity and velocity weights, the integer 1 of the
// densities, the condition and the elevation term with its operands in order.
TEST(PipePresCalc, StatesItsResidualsAsWritten)
{
    ModelRun r = Element({{"VALIDPHASES", "Vapor-Liquid"}});
    ASSERT_TRUE(r.ok()) << r.error;
    for (const char* line : {
             "eq 0 KT_Eqn4 g+1: Minus VISMX Plus Times LFVOL VISL Times Minus 1.0 LFVOL VISG",
             "eq 1 KT_Eqn5 g+1: Minus VEL_GAS Times Minus 1.0 LFVOL VEL",
             "eq 2 KT_Eqn6 g+2: Minus RHOML Times RHOL MWL",
             "eq 3 KT_Eqn7 g+3: Minus RHOMV Times RHOV MWV",
             "proc 7 KT_Eqn10[1] g+5 XR55IF_splimit: out DP_FR in DP_FRIC_C",
             "eq 8 KT_Eqn11 g+6: Minus RHOM Plus Times LFVOL RHOML Times Minus 1 LFVOL RHOMV",
             "if KT_If6 depth=1 first=8 last=8: Lt ML_FAC LFVOL",
             "eq 8 KT_Eqn12 g+6: Minus RHOM Plus Times ML_FAC RHOML Times Minus 1 ML_FAC RHOMV",
             "eq 9 KT_Eqn15 g+7: Minus DP_ELV Divide Times Times DX UEC1 Times RHOM Sin ANGLE UCF3",
         })
        EXPECT_NE(r.run->Listing().find(std::string(line) + "\n"), std::string::npos) << line;
    Names counted = CountedNonZeros(r);
    EXPECT_EQ(Names(counted.end() - 6, counted.end()), (Names{"DP_ELV", "DX", "UEC1", "RHOM", "ANGLE", "UCF3"}));
    ModelRun slack = Element({{"HLDTYP", "Slack"}});
    EXPECT_EQ(Line(slack, "eq 9 "), "eq 9 KT_Eqn14 g+7: Identity DP_ELV");
}

TEST(PipePresCalc, TakesItsDefaults)
{
    ModelRun r = Element({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    for (const char* line : {"assign #1 DPMAX := 5000.0 real", "assign #2 DPMIN := 0.0 real",
                             "assign #3 EPS := 1e-05 real", "assign #4 GLOBALPDRIVEN := false logical",
                             "assign #5 UCF3 := 1e+05 real", "assign #6 UEC1 := 9.80665 real",
                             "assign #7 BLOCKVERSION := \"13.2\" text", "assign #8 VOIDAGE.SPEC := 4 spec",
                             "assign #9 VOIDAGE := 1.0 real", "assign #10 DIA_PART.SPEC := 4 spec",
                             "assign #11 SPHERICITY.SPEC := 4 spec", "assign #12 SPHERICITY := 1.0 real",
                             "assign #13 REYNO.LOWER := 0.0 real", "assign #14 VEL.LOWER := 0.0 real",
                             "assign #15 VEL_GAS.LOWER := 0.0 real"})
        EXPECT_NE(r.run->Listing().find(line), std::string::npos) << line;
}

// Output k of the fake is the sum of (i + 1 + 10 k) times real input i, so an input in the
// wrong place shows in every output.
TEST(PipePresCalc, HandsTheRoutineItsInputsInOrder)
{
    struct Case {
        const char* version;
        const char* call;
        Names inputs;
    };
    const Case cases[] = {
        {"13.2", "KT_Eqn8",
         {"DIAM", "DX", "EFF", "ANGLE", "RELRUF", "VEL", "P_OUT", "LFVOL", "RHOML", "RHOMV", "SIGMA1", "VISL", "VISG"}},
        {"20", "KT_Eqn9",
         {"DIAM", "DX", "EFF", "ANGLE", "RELRUF", "VOIDAGE", "DIA_PART", "SPHERICITY", "VEL", "P_OUT", "LFVOL",
          "RHOML", "RHOMV", "SIGMA1", "VISL", "VISG"}},
    };
    kt::ClearRoutines();
    kt::RegisterRoutine("Corvane", "XR55IF_SPPINT", WeightedSums<13, 3>);
    kt::RegisterRoutine("Corvane", "XR55IF_SPPINT3", WeightedSums<16, 3>);
    kt::RegisterRoutine("Vornel", "XR55IF_splimit", Clamp);
    for (const Case& c : cases) {
        ModelRun r = Element({{"BLOCKVERSION", c.version}});
        ASSERT_TRUE(r.ok()) << r.error;
        Pairs state;
        std::vector<double> values;
        for (size_t i = 0; i < c.inputs.size(); ++i) {
            values.push_back(0.5 + 0.25 * static_cast<double>(i * i));
            state.emplace_back(c.inputs[i], kt_test::Num(values.back()));
        }
        const char* outputs[] = {"ML_FAC", "DP_FRIC_C", "DP_ACC"};
        for (int k = 0; k < 3; ++k) state.emplace_back(outputs[k], kt_test::Num(WeightedSum(values, k)));
        std::vector<kt_test::Check> checks;
        for (int k = 0; k < 3; ++k)
            checks.push_back({std::string(c.call) + "[" + std::to_string(k + 1) + "]", {{outputs[k], "1"}}});
        kt_test::ExpectBalanced(r, state, checks, 1e-9);
        // Swapping two inputs of different weight moves every output.
        r.Values(state);
        r.Values({{c.inputs[0], state[1].second}, {c.inputs[1], state[0].second}});
        for (int k = 0; k < 3; ++k)
            EXPECT_GT(std::fabs(r.Residual(std::string(c.call) + "[" + std::to_string(k + 1) + "]")), 1e-6);
        // The limit holds the routine's drop between DPMIN and DPMAX.
        r.Values({{"DP_FRIC_C", "6000"}, {"DP_FR", "5000"}});
        EXPECT_NEAR(r.Residual("KT_Eqn10[1]"), 0.0, 1e-12);
        r.Values({{"DP_FRIC_C", "-1"}, {"DP_FR", "0"}});
        EXPECT_NEAR(r.Residual("KT_Eqn10[1]"), 0.0, 1e-12);
    }
    kt::ClearRoutines();
}

// Water (55.5 kmol/m3, 18 kg/kmol) and air (0.04 kmol/m3, 29 kg/kmol) in a 30 degree riser.
TEST(PipePresCalc, DensitiesViscosityAndHydrostaticDrop)
{
    const double rhoML = 55.5 * 18, rhoMV = 0.04 * 29, holdup = 0.6, lf = 0.3;
    const double rhoM = holdup * rhoML + (1 - holdup) * rhoMV;
    const double angle = std::numbers::pi / 6, dx = 12.0;
    const Pairs state{{"RHOL", "55.5"},
                      {"MWL", "18"},
                      {"RHOV", "0.04"},
                      {"MWV", "29"},
                      {"RHOML", kt_test::Num(rhoML)},
                      {"RHOMV", kt_test::Num(rhoMV)},
                      {"ML_FAC", kt_test::Num(holdup)},
                      {"LFVOL", kt_test::Num(lf)},
                      {"RHOM", kt_test::Num(rhoM)},
                      {"ANGLE", kt_test::Num(angle)},
                      {"DX", kt_test::Num(dx)},
                      // rho g dx sin(theta) in bar
                      {"DP_ELV", kt_test::Num(rhoM * 9.80665 * dx * 0.5 / 1e5)},
                      {"VISL", "1.0"},
                      {"VISG", "0.018"},
                      {"VISMX", kt_test::Num(lf * 1.0 + (1 - lf) * 0.018)},
                      {"VEL", "4"},
                      {"VEL_GAS", kt_test::Num((1 - lf) * 4)}};
    ModelRun r = Element({{"VALIDPHASES", "Vapor-Liquid"}});
    kt_test::ExpectBalanced(r, state,
                            {{"KT_Eqn4", {{"VISG", "0.02"}}},
                             {"KT_Eqn5", {{"LFVOL", "0.4"}}},
                             {"KT_Eqn6", {{"MWL", "20"}}},
                             {"KT_Eqn7", {{"MWV", "30"}}},
                             {"KT_Eqn12", {{"RHOMV", "2"}}},
                             {"KT_Eqn15", {{"ANGLE", "0.6"}}}},
                            1e-9);
    // Lockhart-Martinelli: the holdup is never below the no-slip fraction; above it the arm
    // of the holdup, at it both arms agree.
    r.Values(state);
    EXPECT_NEAR(r.Residual("KT_Eqn12"), 0.0, 1e-9);
    const double noSlip = lf * rhoML + (1 - lf) * rhoMV;
    r.Values({{"ML_FAC", "0.2"}, {"RHOM", kt_test::Num(noSlip)}});
    EXPECT_NEAR(r.Residual("KT_Eqn11"), 0.0, 1e-9);
    EXPECT_EQ(r.Count("KT_Eqn12"), 0);
    r.Values({{"ML_FAC", kt_test::Num(lf)}});
    EXPECT_NEAR(r.Residual("KT_Eqn12"), 0.0, 1e-9);
    // Horizontal: no elevation drop.
    r.Values({{"ANGLE", "0"}, {"DP_ELV", "0"}});
    EXPECT_NEAR(r.Residual("KT_Eqn15"), 0.0, 1e-15);

    ModelRun vapour = Element({});
    kt_test::ExpectBalanced(vapour, {{"VISMX", "0.018"}, {"VISG", "0.018"}, {"VEL_GAS", "4"}, {"VEL", "4"}},
                            {{"KT_Eqn1", {{"VISG", "0.02"}}}, {"KT_Eqn2", {{"VEL", "5"}}}});
    ModelRun liquid = Element({{"VALIDPHASES", "Liquid-Only"}, {"HLDTYP", "other"}});
    kt_test::ExpectBalanced(liquid,
                            {{"VISMX", "1"}, {"VISL", "1"}, {"ML_FAC", "1"}, {"RHOML", "999"}, {"RHOMV", "1"},
                             {"RHOM", "999"}},
                            {{"KT_Eqn3", {{"VISL", "2"}}}, {"KT_Eqn13", {{"ML_FAC", "0.5"}}}});
}

TEST(PipePresCalc, SymbolicPassFailsWithoutStorageForItsCalls)
{
    kt_test::ExpectSymbolicFailsWithoutStorage(kModel, kt_test::MakeConfig("default", {"A"}, {}));
}

}  // namespace
