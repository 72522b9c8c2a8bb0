// The lumped pipe: conformance over its options and component lists, its assignments and
// counts, the statements each option states, the pressure-drop elements' binding, the calls'
// wiring and the physics of its own equations.
#include "../relief/relief_fixture.h"
#include "pipe_cdp.h"

#include <cstring>

namespace {

using namespace relief_test;
const char* const kModel = "PIPE_CDP";

// The last entry repeats Vapor-Liquid-Liquid in another letter case, so the sweep also checks that
// the option is matched without regard to case.
const char* const kPhases[] = {"Vapor-Only",          "Liquid-Only",          "Vapor-Liquid", "Vapor-Liquid-Liquid",
                               "Liquid-FreeWater",    "Vapor-Liquid-FreeWater", "Solid-Only", "vapor-liquid-LIQUID"};
const char* const kHeat[] = {"Adiabatic", "Thermal", "Constant temperature", "Linear temperature profile", "Insulated"};

// Builds the full cross of phase, heat option, duty flag and flux flag: 8 x 5 x 2 x 2 = 160
// configurations. Component lists and holdup options are not crossed in as well; they rotate with
// the running number n, which keeps the sweep small.
std::vector<ModelConfig> Configurations()
{
    // The same n % 3 picks from both arrays, so a list and a holdup option travel together: the
    // empty list with Lockhart-Martinelli, A alone with Slack, A, B and C with Beggs-Brill. The
    // four flag combinations of one phase and heat option have consecutive n, so that pair meets
    // all three lists. Lengthening just one of the arrays would need its own modulus.
    const Names comps[] = {{}, {"A"}, {"A", "B", "C"}};
    const char* const holdups[] = {"Lockhart-Martinelli", "Slack", "Beggs-Brill"};
    std::vector<ModelConfig> out;
    int n = 0;
    for (const char* phase : kPhases)
        for (const char* heat : kHeat)
            for (const char* spec : {"No", "Yes"})
                for (const char* flux : {"No", "yes"}) {
                    Pairs sets{{"VALIDPHASES", phase}, {"HTOPT", heat}, {"HTSPEC", spec}, {"HFLUX", flux},
                               {"HLDTYP", holdups[n % 3]}};
                    // The running number at the end keeps the names distinct even where two phases
                    // differ merely in letter case. The test names are derived from this text.
                    out.push_back(kt_test::MakeConfig(std::string(phase) + " " + heat + " " + spec + " " + flux + " " +
                                                          std::to_string(n),
                                                      comps[n % 3], sets));
                    ++n;
                }
    return out;
}

// Parameterised on the whole configuration, so a disagreement is reported under the options that
// caused it and the other combinations still run.
class PipeCdpConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PipeCdpConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PipeCdpConforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// Runs the pipe with the given settings and, unless told otherwise, two components. It does not
// check that the run succeeded, so a caller that reads results should test ok() first; otherwise a
// failed run would show up as a confusing mismatch further on.
ModelRun Pipe(Pairs sets, Names comps = {"A", "B"}) { return ModelRun(kModel, kt_test::MakeConfig("c", comps, std::move(sets))); }

// Returns pressure-drop element j of the pipe. The cast is unchecked, so r must be a run of this
// model. The index is the model's own and starts at 1: 1 is the element fed with the inlet state
// and 2 the one fed with the outlet state. The tests also compare the result with null to see
// whether the element exists.
KT_PIPEPRESCALC* Element(const ModelRun& r, int j) { return kt::at(static_cast<KT_PIPE_CDP*>(r.model())->PCALC, j); }

// The model's own equation count, base + perComponent N, for N = 1 and 4.
TEST(PipeCdp, CountsByPhaseAndHeatOption)
{
    // Vapor-Liquid, for example, must give 96 + 7 = 103 equations for one component and 96 + 28 =
    // 124 for four. The thermal rows differ by the one equation that states Q: 82 without it, 83
    // once the flux is chosen. Insulated stays at 82 with both flags set, since the flags act
    // under Thermal alone.
    ExpectCounts(kModel, {{{{"VALIDPHASES", "Vapor-Only"}}, 83, 3},
                          {{{"VALIDPHASES", "vapor-only"}}, 83, 3},
                          {{{"VALIDPHASES", "Liquid-Only"}}, 83, 3},
                          {{{"VALIDPHASES", "Vapor-Liquid"}}, 96, 7},
                          {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"HTOPT", "Thermal"}, {"HTSPEC", "Yes"}}, 112, 11},
                          {{{"VALIDPHASES", "Liquid-FreeWater"}}, 63, 1},
                          {{{"HTOPT", "Thermal"}}, 82, 3},
                          {{{"HTOPT", "Thermal"}, {"HFLUX", "Yes"}}, 83, 3},
                          {{{"HTOPT", "Insulated"}, {"HFLUX", "Yes"}, {"HTSPEC", "Yes"}}, 82, 3}});
}

// Statement 101 by phase: its names and how many instances its group holds.
TEST(PipeCdp, MixtureStatementFollowsThePhases)
{
    struct Case {
        const char* phase;
        // The three-phase case has twelve single instances and two statements taken once per
        // component, which gives 12 + 2 * 3 = 18. The other phases do not depend on the number of
        // components here, and Liquid-FreeWater leaves the group empty.
        int group101;  // for three components
        Names present, absent;
    };
    const Case cases[] = {
        {"Vapor-Only", 4, {"KT_Eqn1", "KT_Eqn10", "KT_Eqn101", "KT_Eqn104"}, {"KT_Eqn11", "KT_Eqn84", "KT_Eqn105", "KT_Eqn126"}},
        {"Liquid-Only", 4, {"KT_Eqn11", "KT_Eqn20", "KT_Eqn105", "KT_Eqn108"}, {"KT_Eqn1", "KT_Eqn21", "KT_Eqn101", "KT_Eqn109"}},
        {"Vapor-Liquid", 4, {"KT_Eqn21", "KT_Eqn47", "KT_Eqn109", "KT_Eqn112"}, {"KT_Eqn20", "KT_Eqn48", "KT_Eqn108", "KT_Eqn113"}},
        {"Vapor-Liquid-Liquid", 12 + 2 * 3, {"KT_Eqn48", "KT_Eqn84", "KT_Eqn113", "KT_Eqn125[1]", "KT_Eqn126[1]"},
         {"KT_Eqn47", "KT_Eqn109", "KT_Eqn112"}},
        {"Liquid-FreeWater", 0, {"KT_Eqn85", "KT_Eqn161[1]"}, {"KT_Eqn1", "KT_Eqn84", "KT_Eqn101", "KT_Eqn135", "KT_Eqn141"}},
    };
    for (const Case& c : cases) {
        // The component list must stay at three, because the expected group sizes in the table are
        // worked out for that number.
        ModelRun r = Pipe({{"VALIDPHASES", c.phase}}, {"A", "B", "C"});
        ASSERT_TRUE(r.ok()) << r.error;
        // Counting listing lines catches an instance that carries a wrong or unexpected name,
        // which the checks by name below would miss.
        int inGroup = 0;
        for (const std::string& line : kt_test::Lines(kt_test::OwnBlock(r), ""))
            if (line.find(" g+101") != std::string::npos) ++inGroup;
        EXPECT_EQ(inGroup, c.group101) << c.phase;
        // The search compares whole names, so KT_Eqn1 is not found by way of KT_Eqn10. A statement
        // that is a routine call carries its [1] suffix and has to be written with it in the
        // table.
        const Names names = EquationNames(r);
        for (const auto& n : c.present) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << c.phase << " " << n;
        for (const auto& n : c.absent) EXPECT_EQ(std::find(names.begin(), names.end(), n), names.end()) << c.phase << " " << n;
    }
    // Vapour only: statements 11 to 84 state nothing, statement 101 its first four names alone.
    ModelRun r = Pipe({}, {"A", "B", "C"});
    const Names names = EquationNames(r);
    // The range is checked in two parts, 11 to 84 and 105 to 126. At 85 the counter jumps to 105,
    // which skips the geometry and flow equations from 85 on and the vapour's own 101 to 104, as
    // those are stated for this pipe.
    for (int k = 11; k <= 126; ++k) {
        if (k == 85) k = 105;
        EXPECT_EQ(std::find(names.begin(), names.end(), kt::EqnName(k)), names.end()) << k;
    }
}

// Defaults, SPEC codes and index sets with their ordinals: globals once, the index sets in
// both passes, the rest once between them.
TEST(PipeCdp, AssignsItsDefaultsAndIndexSets)
{
    ModelRun r = Pipe({}, {"A", "B", "C"});
    ASSERT_TRUE(r.ok()) << r.error;
    // The expected order of assignment, 66 entries for three components: 1 to 23 once, 24 to 41
    // with the composition entries tripled, then 15 to 23 again. The comparison is exact, so a new
    // default or index set in the model shifts the ordinals here and in the lines checked below.
    std::vector<int> expected;
    for (int k = 1; k <= 23; ++k) expected.push_back(k);
    for (int k = 24; k <= 41; ++k) {
        // Statements 28 to 35 fill composition arrays, one assignment per component, so each
        // ordinal occurs three times in a row. Setting k to 35 lets the loop's own increment carry
        // on at 36.
        if (k == 28) {
            for (int a = 28; a <= 35; ++a) expected.insert(expected.end(), 3, a);
            k = 35;
            continue;
        }
        expected.push_back(k);
    }
    // The second pass repeats the index sets alone. The defaults before and after them were made
    // in the first pass and must not run again.
    for (int k = 15; k <= 23; ++k) expected.push_back(k);
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), expected);
    const std::string own = kt_test::OwnBlock(r);
    // The compositions start at an equal share, 1/3 for three components, so their sum is 1 before
    // a user sets anything.
    for (const char* line : {"assign #4 GLOBALTIMESCALER := 3600.0 real", "assign #6 PI := 3.141593 real",
                             "assign #14 UCF6 := 0.0036 real", "assign #24 TIMESCALER := 3600.0 real",
                             "assign #25 PDRIVEN.VALUE := false logical", "assign #26 MTIME.SPEC := 2 spec",
                             "assign #27 MTIME := 0.0 real", "assign #28 X_IN(\"C\") := 0.3333333333333333 real",
                             "assign #35 Y_OUT(\"A\") := 0.3333333333333333 real", "assign #36 VEL_IN.LOWER := 0 integer",
                             "assign #37 VEL.LOWER := 0 integer", "assign #38 Q := 0 integer", "assign #39 QR.SPEC := 4 spec",
                             "assign #40 QR := 0 integer", "assign #41 VCULM.SPEC := 2 spec",
                             "indexset #23 pass=0 KT_PCALC_SET1 := {1,2}", "indexset #23 pass=1 KT_PCALC_SET1 := {1,2}"})
        EXPECT_NE(own.find(line), std::string::npos) << line;
    // The global's value as the user set it reaches the copy.
    ModelRun scaled = Pipe({{"GLOBALTIMESCALER", "60"}, {"GLOBALPDRIVEN", "true"}});
    // The local time scale and pressure-driven flag are copied from the globals. This holds only
    // if the user's setting is in place before statements 24 and 25 run; with the order reversed
    // the copies would keep 3600 and false.
    EXPECT_NE(scaled.run->Listing().find("assign #24 TIMESCALER := 60.0 real"), std::string::npos);
    EXPECT_NE(scaled.run->Listing().find("assign #25 PDRIVEN.VALUE := true logical"), std::string::npos);
    // No components: the composition arrays take nothing.
    ModelRun none = Pipe({}, {});
    // An empty result means that the listing has no such line. With no components the equal share
    // 1/N is not evaluated, so there is no division by zero.
    EXPECT_EQ(kt_test::ListingLine(none.run->Listing(), "assign #28 "), "");
}

// Which property sub-models exist, by the phase option in any letter case; the elements always.
TEST(PipeCdp, PhaseOptionSizesThePropertySubModels)
{
    // The order matters twice: position k gives the ordinal 15 + k, and neighbours form the inlet
    // and outlet pair of one sub-model kind, so k / 2 is the pair's number. For Vapor-Liquid, pair
    // 2 is k = 4 and 5, that is, index sets 19 and 20.
    const char* const sets[] = {"KT_PVAPI_SET1",    "KT_PVAPO_SET1",    "KT_PLIQI_SET1",    "KT_PLIQO_SET1",
                                "KT_PFLASH2I_SET1", "KT_PFLASH2O_SET1", "KT_PFLASH3I_SET1", "KT_PFLASH3O_SET1"};
    struct Case {
        const char* phase;
        int pair;  // which pair of sets holds {1}; -1 for none
    };
    for (const Case& c : {Case{"Vapor-Only", 0}, Case{"vapor-only", 0}, Case{"Liquid-Only", 1}, Case{"Vapor-Liquid", 2},
                          Case{"VAPOR-LIQUID-LIQUID", 3}, Case{"Liquid-FreeWater", -1}, Case{"Vapor-Liquid-FreeWater", -1}}) {
        ModelRun r = Pipe({{"VALIDPHASES", c.phase}});
        ASSERT_TRUE(r.ok()) << r.error;
        for (int k = 0; k < 8; ++k)
            for (int pass : {0, 1}) {
                // Sets outside the chosen pair must be stated as empty, not left out. With pair -1
                // no k / 2 matches, so all eight are empty. The line break added in the search
                // below anchors the end of the line.
                const std::string line = "indexset #" + std::to_string(15 + k) + " pass=" + std::to_string(pass) + " " +
                                         sets[k] + " := " + (k / 2 == c.pair ? "{1}" : "{}");
                EXPECT_NE(r.run->Listing().find(line + "\n"), std::string::npos) << c.phase << ": " << line;
            }
        EXPECT_NE(Element(r, 1), nullptr);
        EXPECT_NE(Element(r, 2), nullptr);
    }
}

// The heat statements by option: the specified duty, ambient transfer, the flux, or nothing.
TEST(PipeCdp, HeatOptionsStateTheDuty)
{
    struct Case {
        const char* htopt;
        const char* spec;
        const char* flux;
        const char* name;  // null: Q has no equation
    };
    // Under Thermal the two flags pick one of four outcomes: both give 130, the specified duty
    // alone 131, the flux alone 132, and neither leaves Q to be fixed from outside. The adiabatic,
    // constant and linear options use the call 129 whatever the flags say, and Insulated ignores
    // them too. Mixed letter case in the values must not change the choice.
    const Case cases[] = {{"Adiabatic", "Yes", "Yes", "KT_Eqn129[1]"},
                          {"Constant temperature", "No", "No", "KT_Eqn129[1]"},
                          {"Linear temperature profile", "No", "Yes", "KT_Eqn129[1]"},
                          {"Thermal", "Yes", "Yes", "KT_Eqn130"},
                          {"thermal", "YES", "no", "KT_Eqn131"},
                          {"Thermal", "No", "yes", "KT_Eqn132"},
                          {"Thermal", "No", "No", nullptr},
                          {"Insulated", "Yes", "Yes", nullptr}};
    for (const Case& c : cases) {
        ModelRun r = Pipe({{"HTOPT", c.htopt}, {"HTSPEC", c.spec}, {"HFLUX", c.flux}});
        ASSERT_TRUE(r.ok()) << r.error;
        // Collecting the matches and comparing the whole list also fails when two duty equations
        // are stated at once, which would overdetermine Q. A search for the expected name alone
        // would let that pass.
        Names heat;
        for (const auto& n : EquationNames(r))
            if (n == "KT_Eqn129[1]" || n == "KT_Eqn130" || n == "KT_Eqn131" || n == "KT_Eqn132") heat.push_back(n);
        EXPECT_EQ(heat, c.name ? Names{c.name} : Names{}) << c.htopt << " " << c.spec << " " << c.flux;
    }
}

// Every element's DX is the pipe's L_EQV, its other externals the pipe's items of that name;
// the pipe's length alone moves nothing in the elements.
TEST(PipeCdp, ElementsTakeTheEquivalentLength)
{
    ModelRun r = Pipe({{"VALIDPHASES", "Vapor-Liquid"}});
    ASSERT_TRUE(r.ok()) << r.error;
    // DX is the one external bound under a different name. The others are matched by having the
    // same name in the pipe, so renaming one of them in the pipe would break its binding.
    EXPECT_NE(r.run->Listing().find("declare PCALC array dir=0 desc=- externals=DX>L_EQV\n"), std::string::npos);
    auto* pipe = static_cast<KT_PIPE_CDP*>(r.model());
    for (int j : {1, 2}) {
        KT_PIPEPRESCALC* e = Element(r, j);
        ASSERT_NE(e, nullptr);
        // Addresses are compared, not values: the element must share the pipe's variable, so that
        // a later change to the pipe reaches it without a further equation.
        EXPECT_EQ(kt::ptr(e->DX), &pipe->L_EQV);
        EXPECT_EQ(kt::ptr(e->DIAM), &pipe->DIAM);
        EXPECT_EQ(kt::ptr(e->ANGLE), &pipe->ANGLE);
        EXPECT_EQ(kt::ptr(e->EFF), &pipe->EFF);
        EXPECT_EQ(kt::ptr(e->RELRUF), &pipe->RELRUF);
        EXPECT_EQ(kt::ptr(e->HLDTYP), &pipe->HLDTYP);
        EXPECT_EQ(kt::ptr(e->FRICTYP), &pipe->FRICTYP);
        EXPECT_EQ(kt::ptr(e->PDRIVEN), &pipe->PDRIVEN);
        EXPECT_EQ(kt::ptr(e->VALIDPHASES), &pipe->VALIDPHASES);
    }
    // 900 kg/m3 over 40 m of equivalent length at 30 degrees: 900 g 40 / 2 / 1e5 bar.
    const double drop = 900 * 9.80665 * 40 * 0.5 / 1e5;
    r.Values({{"L_EQV", "40"}, {"L", "25"}, {"ANGLE", kt_test::Num(std::asin(0.5))}, {"PCALC(1).RHOM", "900"},
              {"PCALC(2).RHOM", "900"}, {"PCALC(1).DP_ELV", kt_test::Num(drop)}, {"PCALC(2).DP_ELV", kt_test::Num(drop)}});
    // A snapshot of the residuals of both elements, taken before L changes. The second loop visits
    // them in the same order, so they can be compared by position.
    std::vector<double> before;
    for (int j : {1, 2}) {
        EXPECT_NEAR(r.Residual("KT_Eqn15", 0, Element(r, j)), 0.0, 1e-12) << j;
        for (auto& [i, v] : r.Residuals(Element(r, j))) before.push_back(v.second);
    }
    r.Values({{"L", "250"}});
    std::vector<double> after;
    for (int j : {1, 2})
        for (auto& [i, v] : r.Residuals(Element(r, j))) after.push_back(v.second);
    ASSERT_EQ(before.size(), after.size());
    // Equations whose variables were given no value have a NaN residual. NaN is unequal even to
    // itself, so those entries are passed over; the rest must match exactly, since none of their
    // inputs moved.
    for (size_t i = 0; i < before.size(); ++i)
        if (!std::isnan(before[i])) {
            EXPECT_EQ(before[i], after[i]) << i;
        }
    // The counterpart to the check on L: at 50 m the elevation drop would be 2.2065 bar while
    // DP_ELV still holds 1.7652, so the equation must now be out of balance. Without this step, an
    // element that ignored both lengths would pass the comparison above.
    r.Values({{"L_EQV", "50"}});
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn15", 0, Element(r, 1))), 1e-3);
}

// Each call's name, key and flag, in the order stated, for the three-phase pipe with the
// specified duty and for the vapour.
TEST(PipeCdp, CallsTheirRoutinesWithTheirKeys)
{
    ModelRun three = Pipe({{"VALIDPHASES", "Vapor-Liquid-Liquid"}});
    ASSERT_TRUE(three.ok()) << three.error;
    // The comparison covers order as well as content, so a call that moves, disappears or is added
    // fails here. The keys are literal and must be kept as they are; calls shared with the vapour
    // pipe, such as 128 and 165, have the same key in both lists.
    EXPECT_EQ(CallSites(three), (std::vector<CallSite>{{"KT_Eqn125[1]", 198971216, 0},
                                                       {"KT_Eqn126[1]", 198971800, 0},
                                                       {"KT_Eqn128[1]", 198972864, 0},
                                                       {"KT_Eqn129[1]", 198974872, 0},
                                                       {"KT_Eqn155[1]", 198990272, 0},
                                                       {"KT_Eqn156[1]", 198990936, 0},
                                                       {"KT_Eqn157[1]", 198991600, 0},
                                                       {"KT_Eqn158[1]", 198992280, 0},
                                                       {"KT_Eqn161[1]", 198994664, 0},
                                                       {"KT_Eqn162[1]", 198995328, 0},
                                                       {"KT_Eqn165[1]", 198997568, 0},
                                                       {"KT_Eqn166[1]", 198998112, 0},
                                                       {"KT_Eqn209[1]", 199013256, 0}}));
    ModelRun vapour = Pipe({});
    EXPECT_EQ(CallSites(vapour), (std::vector<CallSite>{{"KT_Eqn128[1]", 198972864, 0},
                                                        {"KT_Eqn129[1]", 198974872, 0},
                                                        {"KT_Eqn145[1]", 198984464, 0},
                                                        {"KT_Eqn146[1]", 198985144, 0},
                                                        {"KT_Eqn159[1]", 198993200, 0},
                                                        {"KT_Eqn160[1]", 198993864, 0},
                                                        {"KT_Eqn165[1]", 198997568, 0},
                                                        {"KT_Eqn166[1]", 198998112, 0},
                                                        {"KT_Eqn209[1]", 199013256, 0}}));
    ModelRun liquid = Pipe({{"VALIDPHASES", "Liquid-Only"}});
    const auto sites = CallSites(liquid);
    // For the liquid only the two viscosity calls are looked up, as these are what sets its list
    // of calls apart from the vapour's.
    EXPECT_NE(std::find(sites.begin(), sites.end(), CallSite{"KT_Eqn151[1]", 198987248, 0}), sites.end());
    EXPECT_NE(std::find(sites.begin(), sites.end(), CallSite{"KT_Eqn152[1]", 198987928, 0}), sites.end());
    // The procedure lines name no global input.
    for (const std::string& line : kt_test::Lines(kt_test::OwnBlock(three), "proc "))
        for (const char* global : {" T_MIN", " T_MAX", " DELTA_T", " P_MIN"}) EXPECT_EQ(line.find(global), std::string::npos) << line;
}

// A property routine faked as T + 10 P + sum (j + 1) z_j, so an end, a composition or an element
// out of place shows.
template <int Scale>
void Property(double* in, int* inDims, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
              double*, int*, int*, int*)
{
    // The offsets count from 1, hence the - 1 on each. Input blocks 0, 1 and 2 are temperature,
    // pressure and composition, and the first input dimension gives the number of components. The
    // weights 1, 2 and so on make the sum depend on the order of the components.
    double mix = 0.0;
    for (int j = 0; j < inDims[0]; ++j) mix += (j + 1) * in[inOffsets[2] - 1 + j];
    out[outOffsets[0] - 1] = Scale * (in[inOffsets[0] - 1] + 10 * in[inOffsets[1] - 1] + mix);
}
// The expected value for the fake routine above, and the two must be changed together. For T =
// 300, P = 5 and z = {0.2, 0.8} at scale 1 it is 300 + 50 + 0.2 + 1.6 = 351.8.
double PropertyOf(int scale, double t, double p, std::vector<double> z)
{
    double mix = 0.0;
    for (size_t j = 0; j < z.size(); ++j) mix += (static_cast<double>(j) + 1) * z[j];
    return scale * (t + 10 * p + mix);
}

// Replaces the external routines with simple sums and quotients whose results can be worked out by
// hand, then checks each call's equation against them. An argument taken from the wrong end, phase
// or position changes the result.
TEST(PipeCdp, HandsTheRoutinesTheirArgumentsInOrder)
{
    // The routine registry is shared by the whole test program. It is cleared here so that earlier
    // registrations cannot answer, and again at the end so that the fakes do not reach later
    // tests.
    kt::ClearRoutines();
    // Liquid viscosity, vapour viscosity and surface tension get the scales 1, 2 and 3, so a call
    // sent to the wrong one of these routines shows even when its arguments are right.
    kt::RegisterRoutine("Vornel", "XR55IF_spvisc_liq", Property<1>);
    kt::RegisterRoutine("Vornel", "XR55IF_spvisc_vap", Property<2>);
    kt::RegisterRoutine("Vornel", "XR55IF_spsurf_tens", Property<3>);
    kt::RegisterRoutine("Vornel", "XR55IF_spdivi", Quotient);
    kt::RegisterRoutine("Vornel", "XR55IF_spqspc", WeightedSums<5, 1>);
    kt::RegisterRoutine("Corvane", "XR55IF_SPPCBR", WeightedSums<2, 1>);
    kt::RegisterRoutine("Vornel", "XR55IF_spminrmp", WeightedSums<3, 1>);

    // The two ends differ in temperature and pressure, and the feed and the four phase
    // compositions all differ from each other, so each possible mix-up gives a different number.
    const Pairs ports{{"IN_F.T", "300"},      {"IN_F.P", "5"},         {"OUT_P.T", "290"},    {"OUT_P.P", "4"},
                      {"IN_F.Z(\"A\")", "0.2"}, {"IN_F.Z(\"B\")", "0.8"}, {"X_IN(\"A\")", "0.3"}, {"X_IN(\"B\")", "0.7"},
                      {"Y_IN(\"A\")", "0.6"},  {"Y_IN(\"B\")", "0.4"},  {"X_OUT(\"A\")", "0.35"}, {"X_OUT(\"B\")", "0.65"},
                      {"Y_OUT(\"A\")", "0.55"}, {"Y_OUT(\"B\")", "0.45"}};
    struct Case {
        const char* phase;
        const char* eqn;
        const char* out;
        int scale;
        bool outlet;
        std::vector<double> z;
    };
    // A single-phase pipe uses the feed composition {0.2, 0.8} at both ends. With two phases each
    // viscosity takes its own phase's composition at its own end, while surface tension takes the
    // liquid's: equation 162 gives 3 * (290 + 40 + 0.35 + 1.3) = 994.95.
    const Case cases[] = {{"Vapor-Only", "KT_Eqn145[1]", "VISG_IN", 2, false, {0.2, 0.8}},
                          {"Vapor-Only", "KT_Eqn146[1]", "VISG", 2, true, {0.2, 0.8}},
                          {"Liquid-Only", "KT_Eqn151[1]", "VISL_IN", 1, false, {0.2, 0.8}},
                          {"Liquid-Only", "KT_Eqn152[1]", "VISL", 1, true, {0.2, 0.8}},
                          {"Vapor-Only", "KT_Eqn159[1]", "SIGMA1_IN", 3, false, {0.2, 0.8}},
                          {"Liquid-Only", "KT_Eqn160[1]", "SIGMA1", 3, true, {0.2, 0.8}},
                          {"Vapor-Liquid", "KT_Eqn155[1]", "VISL_IN", 1, false, {0.3, 0.7}},
                          {"Vapor-Liquid", "KT_Eqn156[1]", "VISG_IN", 2, false, {0.6, 0.4}},
                          {"Vapor-Liquid", "KT_Eqn157[1]", "VISL", 1, true, {0.35, 0.65}},
                          {"Vapor-Liquid", "KT_Eqn158[1]", "VISG", 2, true, {0.55, 0.45}},
                          {"Vapor-Liquid", "KT_Eqn161[1]", "SIGMA1_IN", 3, false, {0.3, 0.7}},
                          {"Vapor-Liquid", "KT_Eqn162[1]", "SIGMA1", 3, true, {0.35, 0.65}}};
    for (const Case& c : cases) {
        ModelRun r = Pipe({{"VALIDPHASES", c.phase}});
        Pairs state = ports;
        const double value = c.outlet ? PropertyOf(c.scale, 290, 4, c.z) : PropertyOf(c.scale, 300, 5, c.z);
        state.emplace_back(c.out, kt_test::Num(value));
        // After the balance is checked, the temperature at the case's own end is moved to 310,
        // which must upset the equation. This shows that the result really depends on that end.
        kt_test::ExpectBalanced(r, state, {{c.eqn, {{c.outlet ? "OUT_P.T" : "IN_F.T", "310"}}}}, 1e-9);
    }

    ModelRun r = Pipe({{"VALIDPHASES", "Vapor-Liquid-Liquid"}});
    // The quotients are 0.3 / 0.6 = 0.5 and 0.1 / 0.4 = 0.25 for the liquid splits and 300 / 50 =
    // 6 for the enthalpy difference. None of them equals its own inverse, so swapped operands
    // would show.
    kt_test::ExpectBalanced(r,
                            {{"LF1_IN", "0.3"}, {"LF_IN", "0.6"}, {"BETA_IN", "0.5"}, {"LF1_OUT", "0.1"}, {"LF_OUT", "0.4"},
                             {"BETA_OUT", "0.25"}, {"Q", "300"}, {"IN_F.F", "50"}, {"H_DIFF", "6"},
                             {"QR", "2"}, {"OUT_P.T", "3"}, {"T_MIN", "5"}, {"T_MAX", "7"}, {"DELTA_T", "11"}},
                            {{"KT_Eqn125[1]", {{"LF1_IN", "0.2"}}},
                             {"KT_Eqn126[1]", {{"LF_OUT", "0.5"}}},
                             {"KT_Eqn128[1]", {{"IN_F.F", "60"}}}});
    // Q is given a new value here: 300 suited the quotient above, but the duty call needs the
    // weighted sum of its five inputs. The two checks therefore cannot share one state. The inputs
    // are distinct, so their order in the call matters.
    r.Values({{"QR", "2"}, {"OUT_P.T", "3"}, {"T_MIN", "5"}, {"T_MAX", "7"}, {"DELTA_T", "11"},
              {"Q", kt_test::Num(WeightedSum({2, 3, 5, 7, 11}, 0))}});
    EXPECT_NEAR(r.Residual("KT_Eqn129[1]"), 0.0, 1e-9);
    // Both friction calls share the relative roughness but have different Reynolds numbers, which
    // tells the inlet call from the outlet call. The limited pressure drop takes the raw drop, the
    // outlet pressure and the minimum pressure, in that order.
    r.Values({{"REYNO_IN", "2000"}, {"REYNO", "3000"}, {"RELRUF", "0.001"},
              {"FTP_IN", kt_test::Num(WeightedSum({2000, 0.001}, 0))}, {"FTP", kt_test::Num(WeightedSum({3000, 0.001}, 0))},
              {"P_DROPR", "0.3"}, {"OUT_P.P", "3"}, {"P_MIN", "1e-05"}, {"P_DROP", kt_test::Num(WeightedSum({0.3, 3, 1e-05}, 0))}});
    EXPECT_NEAR(r.Residual("KT_Eqn165[1]"), 0.0, 1e-9);
    EXPECT_NEAR(r.Residual("KT_Eqn166[1]"), 0.0, 1e-9);
    EXPECT_NEAR(r.Residual("KT_Eqn209[1]"), 0.0, 1e-9);
    kt::ClearRoutines();
}

// The pipe's own physics at hand-built states.
TEST(PipeCdp, GeometryFlowAndReynoldsNumbers)
{
    ModelRun r = Pipe({{"VALIDPHASES", "Vapor-Liquid"}});
    // Pi is the model's own rounded value. A full-precision pi would move the area by about
    // 3.5e-9, more than the 1e-9 tolerance allows.
    const double pi = 3.141593, d = 0.2, area = pi * d * d / 4;
    // The same molar flow at two densities separates the ends: the inlet velocity is about 0.0318
    // m/s and the outlet's, at the lower density, about 0.0398 m/s.
    const double f = 36, rhoIn = 10, rhoOut = 8;
    kt_test::ExpectBalanced(
        r,
        {{"DIAM", kt_test::Num(d)},
         {"L", "100"},
         {"AREA_PIPE", kt_test::Num(area)},
         {"V_PIPE", kt_test::Num(100 * area)},
         {"V", kt_test::Num(100 * area)},
         {"IN_F.F", kt_test::Num(f)},
         {"OUT_P.F", kt_test::Num(f)},
         {"RHO_IN", kt_test::Num(rhoIn)},
         {"RHO_OUT", kt_test::Num(rhoOut)},
         {"OUT_P.V", kt_test::Num(1 / rhoOut)},
         {"FVOL", kt_test::Num(f / rhoOut)},
         // kmol/h over 3600 s/h, m2 and kmol/m3: m/s.
         {"VEL_IN", kt_test::Num(f / (3600 * area * rhoIn))},
         {"VEL", kt_test::Num(f / (3600 * area * rhoOut))},
         {"RUFF", "4.6e-05"},
         {"RELRUF", kt_test::Num(4.6e-05 / d)},
         {"ZAVG", "1"}},
        {{"KT_Eqn85", {{"DIAM", "0.3"}}},
         {"KT_Eqn86", {{"L", "90"}}},
         {"KT_Eqn87", {{"AREA_PIPE", "1"}}},
         {"KT_Eqn90", {{"OUT_P.F", "30"}}},
         {"KT_Eqn92", {{"OUT_P.V", "0.2"}}},
         {"KT_Eqn98", {{"FVOL", "1"}}},
         {"KT_Eqn99", {{"VEL_IN", "1"}}},
         {"KT_Eqn100", {{"VEL", "1"}}},
         {"KT_Eqn133", {{"RUFF", "1e-04"}}},
         {"KT_Eqn134", {{"ZAVG", "2"}}}},
        1e-9);
    // The Reynolds constant is 100/99989: zero at Re = 999.89 for rho MW v D = mu = 1.
    double literal = 0.0011;
    for (const std::string& l : kt_test::Lines(kt_test::OwnBlock(r), "eq "))
        if (l.find(" KT_Eqn163 ") != std::string::npos) literal = std::stod(l.substr(l.find("Times ") + 6));
    // The constant is compared bit for bit, because a tolerance would accept a literal printed
    // with too few digits. The bytes are in little-endian order and are copied with memcpy, so the
    // check presumes a host with that order.
    const unsigned char bytes[8] = {0x3B, 0x14, 0xD7, 0xF2, 0xC3, 0x62, 0x50, 0x3F};
    double expected;
    std::memcpy(&expected, bytes, 8);
    EXPECT_EQ(literal, expected);
    // At the outlet density and viscosity are both doubled, so their ratio and the Reynolds number
    // stay the same: 999.89 * 100 / 99989 = 1.
    kt_test::ExpectBalanced(r,
                            {{"RHO_IN", "1"}, {"MW", "1"}, {"VEL_IN", "1"}, {"DIAM", "1"}, {"VISMX_IN", "1"}, {"REYNO_IN", "999.89"},
                             {"RHO_OUT", "2"}, {"MW_OUT", "1"}, {"VEL", "1"}, {"VISMX", "2"}, {"REYNO", "999.89"}},
                            {{"KT_Eqn163", {{"REYNO_IN", "1000"}}}, {"KT_Eqn164", {{"REYNO", "1000"}}}}, 1e-12);
}

// Mixture densities and molecular weights, the three-phase liquid split and the energy balance.
TEST(PipeCdp, MixturePropertiesAndEnergy)
{
    ModelRun two = Pipe({{"VALIDPHASES", "Vapor-Liquid"}});
    // Molecular weights average by mole fraction: 0.25 * 80 + 0.75 * 20 = 35. Densities average
    // through molar volumes: 1 / (0.005 + 1.5) = 0.6645. The liquid's volume fraction is then only
    // 0.0033, and this fraction, not the mole fraction, weights the viscosities, to about 0.0239.
    const double lf = 0.25, vf = 0.75, rhol = 50, rhov = 0.5, mwl = 80, mwv = 20;
    kt_test::ExpectBalanced(two,
                            {{"LF_IN", kt_test::Num(lf)}, {"VF_IN", kt_test::Num(vf)}, {"RHOL_IN", kt_test::Num(rhol)},
                             {"RHOV_IN", kt_test::Num(rhov)}, {"MWL", kt_test::Num(mwl)}, {"MWV", kt_test::Num(mwv)},
                             {"MW", kt_test::Num(lf * mwl + vf * mwv)}, {"RHO_IN", kt_test::Num(1 / (lf / rhol + vf / rhov))},
                             {"LFVOL_IN", kt_test::Num(lf * (1 / (lf / rhol + vf / rhov)) / rhol)},
                             {"VISL_IN", "1.2"}, {"VISG_IN", "0.02"},
                             {"VISMX_IN", kt_test::Num(lf * (1 / (lf / rhol + vf / rhov)) / rhol * 1.2 +
                                                       (1 - lf * (1 / (lf / rhol + vf / rhov)) / rhol) * 0.02)},
                             {"IN_F.H", "-100"}, {"OUT_P.H", "-94"}, {"H_DIFF", "6"}},
                            {{"KT_Eqn109", {{"MWV", "30"}}},
                             {"KT_Eqn111", {{"RHOV_IN", "1"}}},
                             {"KT_Eqn139", {{"LF_IN", "0.5"}}},
                             {"KT_Eqn153", {{"VISG_IN", "0.2"}}},
                             {"KT_Eqn127", {{"H_DIFF", "5"}}}},
                            1e-9);

    ModelRun three = Pipe({{"VALIDPHASES", "Vapor-Liquid-Liquid"}});
    // Beta is the first liquid's share of the liquid. It weights the molecular weight to 67.2, the
    // liquid fraction to 0.26 and the content of B to 0.42, while the density goes through the
    // volumes and comes to about 12.15. Instance 1 of equation 123 is B, as instances count from
    // 0.
    const double beta = 0.4;
    kt_test::ExpectBalanced(three,
                            {{"BETA_IN", kt_test::Num(beta)}, {"MWL1", "18"}, {"MWL2", "100"},
                             {"MWL", kt_test::Num(beta * 18 + (1 - beta) * 100)}, {"LF1_IN", "0.2"}, {"LF2_IN", "0.3"},
                             {"LF_IN", kt_test::Num(beta * 0.2 + (1 - beta) * 0.3)}, {"RHOL1_IN", "55"}, {"RHOL2_IN", "8"},
                             {"RHOL_IN", kt_test::Num(1 / (beta / 55 + (1 - beta) / 8))}, {"X1_IN(\"B\")", "0.9"},
                             {"X2_IN(\"B\")", "0.1"}, {"X_IN(\"B\")", kt_test::Num(beta * 0.9 + (1 - beta) * 0.1)}},
                            {{"KT_Eqn113", {{"MWL2", "90"}}},
                             {"KT_Eqn117", {{"LF2_IN", "0.1"}}},
                             {"KT_Eqn121", {{"RHOL2_IN", "9"}}},
                             {"KT_Eqn123", 1, {{"X2_IN(\"B\")", "0.2"}}}},
                            1e-9);

    // A liquid is incompressible here: the outlet density is the inlet liquid's, whatever the
    // outlet's own.
    ModelRun liquid = Pipe({{"VALIDPHASES", "Liquid-Only"}});
    // The outlet liquid is given 54 and the mixture 55, so an equation that used the outlet's own
    // density would be left with a residual.
    kt_test::ExpectBalanced(liquid, {{"RHOL_IN", "55"}, {"RHOL_OUT", "54"}, {"RHO_OUT", "55"}, {"MWL", "18"}, {"MW", "18"},
                                     {"MW_OUT", "18"}, {"LFVOL", "1"}, {"LFVOL_IN", "1"}},
                            {{"KT_Eqn106", {{"RHOL_IN", "54"}}}, {"KT_Eqn107", {{"MWL", "20"}}}, {"KT_Eqn137", {{"LFVOL", "0.9"}}}});
}

// Plug flow: before MTIME reaches TAU part of the first content is still in the pipe.
TEST(PipeCdp, PlugFlowVolumeBeforeAndAfterTheResidenceTime)
{
    ModelRun r = Pipe({});
    // With MTIME 2 short of TAU 5, the volume is the accumulated difference plus what the first
    // flow still contributes: 30 - 10 + 4 * (5 - 2) = 32.
    const Pairs early{{"VCULM", "30"}, {"VCULM_OLD", "10"}, {"FVOL0", "4"}, {"TAU", "5"}, {"MTIME", "2"},
                      {"V", kt_test::Num(30 - 10 + 4 * (5 - 2))}};
    kt_test::ExpectBalanced(r, early, {{"KT_Eqn97", {{"FVOL0", "5"}}}});
    // At MTIME 8 the extra term must be dropped, not continued: 4 * (5 - 8) would take 12 away and
    // give 8 instead of 20.
    const Pairs late{{"VCULM", "30"}, {"VCULM_OLD", "10"}, {"FVOL0", "4"}, {"TAU", "5"}, {"MTIME", "8"}, {"V", "20"}};
    kt_test::ExpectBalanced(r, late, {{"KT_Eqn97", {{"VCULM_OLD", "12"}}}});
    // After the residence time the first flow no longer counts.
    r.Values(late);
    r.Values({{"FVOL0", "400"}});
    EXPECT_NEAR(r.Residual("KT_Eqn97"), 0.0, 1e-12);
    // These two statements hold a time derivative and a delay, so they are compared as text,
    // written with the operator first. The factor 3600 / TIMESCALER in both is 1 at the default
    // scale and keeps MTIME and the delay in the same unit when the scale changes.
    const std::string own = kt_test::OwnBlock(r);
    for (const char* line : {" KT_Eqn93 g+93: Plus -1.0 Times $MTIME Divide 3600 TIMESCALER\n",
                             " KT_Eqn95 g+95: Minus VCULM_OLD Delay VCULM Times TAU Divide 3600 TIMESCALER\n"})
        EXPECT_NE(own.find(line), std::string::npos) << line;
}

// Heat duty by ambient transfer and flux, the pressure drops, the mass density and erosion.
TEST(PipeCdp, DutyPressureDropsAndErosion)
{
    ModelRun r = Pipe({{"HTOPT", "Thermal"}, {"HTSPEC", "Yes"}, {"HFLUX", "Yes"}});
    const double pi = 3.141593;
    // 0.0036 U pi D L (mean ambient - T_out) + 0.0036 QAD / 1000 L.
    const double q = 0.0036 * 25 * (pi * 0.2 * (100 * (0.5 * (20 + 30) - 80))) + 0.0036 * 500 / 1000 * 100;
    const double rho = 12, mw = 30;
    // The pressure drops chain together: 0.26 at the inlet and 0.38 at the outlet average to 0.32,
    // which takes 5 down to 4.68. The mass density is 12 * 30 = 360, so the erosion velocity is
    // 122 / sqrt(360), about 6.43.
    kt_test::ExpectBalanced(
        r,
        {{"U", "25"}, {"DIAM", "0.2"}, {"L", "100"}, {"TAMB_IN", "30"}, {"TAMB_OUT", "20"}, {"OUT_P.T", "80"}, {"QAD", "500"},
         {"Q", kt_test::Num(q)}, {"DP_FR_IN", "0.2"}, {"DP_ELV_IN", "0.05"}, {"DP_ACC_IN", "0.01"},
         {"PDROP1", "0.26"}, {"DP_FR", "0.3"}, {"DP_ELV", "0.06"}, {"DP_ACC", "0.02"}, {"PDROP2", "0.38"},
         {"P_DROP", "0.32"}, {"IN_F.P", "5"}, {"OUT_P.P", "4.68"}, {"RHO_OUT", kt_test::Num(rho)}, {"MW", kt_test::Num(mw)},
         {"RHOM_OUT", kt_test::Num(rho * mw)}, {"CERO_VEL", "122"}, {"ERO_VEL", kt_test::Num(122 / std::sqrt(rho * mw))}},
        {{"KT_Eqn130", {{"TAMB_IN", "40"}}},
         {"KT_Eqn205", {{"P_DROP", "0.4"}}},
         {"KT_Eqn206", {{"DP_ELV_IN", "0.1"}}},
         {"KT_Eqn207", {{"DP_ACC", "0.1"}}},
         {"KT_Eqn208", {{"PDROP2", "0.5"}}},
         {"KT_Eqn210", {{"MW", "20"}}},
         {"KT_Eqn211", {{"CERO_VEL", "100"}}}},
        1e-9);
}

// The elements' inputs: a single phase hands the mixture's weight and density to both phases.
TEST(PipeCdp, ElementsTakeEachEndsState)
{
    struct Case {
        const char* phase;
        Names eqns;
        Pairs state;
    };
    // In the two-phase case the eight values differ, so a phase or an end that is crossed over
    // leaves a residual. In the vapour case the liquid inputs are filled from the mixture as well,
    // so the elements have values for both phases.
    const Case cases[] = {
        {"Vapor-Only",
         {"KT_Eqn169", "KT_Eqn170", "KT_Eqn174", "KT_Eqn175", "KT_Eqn188", "KT_Eqn189", "KT_Eqn193", "KT_Eqn194"},
         {{"MW", "29"}, {"RHO_IN", "2"}, {"RHO_OUT", "1.5"}, {"PCALC(1).MWL", "29"}, {"PCALC(1).RHOL", "2"},
          {"PCALC(1).MWV", "29"}, {"PCALC(1).RHOV", "2"}, {"PCALC(2).MWL", "29"}, {"PCALC(2).RHOL", "1.5"},
          {"PCALC(2).MWV", "29"}, {"PCALC(2).RHOV", "1.5"}}},
        {"Vapor-Liquid",
         {"KT_Eqn171", "KT_Eqn172", "KT_Eqn176", "KT_Eqn177", "KT_Eqn190", "KT_Eqn191", "KT_Eqn195", "KT_Eqn196"},
         {{"MWL", "80"}, {"RHOL_IN", "9"}, {"MWV", "20"}, {"RHOV_IN", "0.9"}, {"MWL_OUT", "81"}, {"RHOL_OUT", "8.9"},
          {"MWV_OUT", "19"}, {"RHOV_OUT", "0.8"}, {"PCALC(1).MWL", "80"}, {"PCALC(1).RHOL", "9"}, {"PCALC(1).MWV", "20"},
          {"PCALC(1).RHOV", "0.9"}, {"PCALC(2).MWL", "81"}, {"PCALC(2).RHOL", "8.9"}, {"PCALC(2).MWV", "19"},
          {"PCALC(2).RHOV", "0.8"}}},
    };
    for (const Case& c : cases) {
        ModelRun r = Pipe({{"VALIDPHASES", c.phase}});
        r.Values(c.state);
        for (const auto& e : c.eqns) EXPECT_NEAR(r.Residual(e), 0.0, 1e-12) << c.phase << " " << e;
    }
    // The rest of element 2 by name: the outlet's state, and the unlimited friction drop back.
    ModelRun r = Pipe({});
    // The element's two friction drops are set apart, 0.7 for DP_FRIC_C and 0.5 for DP_FR. Moving
    // the pipe's DP_FR to 0.5 must upset equation 202; if the pipe took the element's DP_FR
    // instead, that change would balance it.
    kt_test::ExpectBalanced(r,
                            {{"OUT_P.P", "4"}, {"PCALC(2).P_OUT", "4"}, {"VEL", "3"}, {"PCALC(2).VEL", "3"},
                             {"PCALC(2).DP_FRIC_C", "0.7"}, {"DP_FR", "0.7"}, {"PCALC(2).DP_FR", "0.5"}},
                            {{"KT_Eqn186", {{"OUT_P.P", "5"}}}, {"KT_Eqn187", {{"VEL", "2"}}}, {"KT_Eqn202", {{"DP_FR", "0.5"}}}});
}

// Covers two ways for the model to fail: no storage during the symbolic pass, and a sub-model that
// the phase option needs but that does not exist.
TEST(PipeCdp, FailsWhereAnElementIsMissingOrNoStorage)
{
    kt_test::ExpectSymbolicFailsWithoutStorage(kModel, kt_test::MakeConfig("three", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}));
    // A user's empty index set keeps the flash the option asks for from existing: both passes
    // fail and every block is given back.
    const long long live = kt::GetAllocStats().live;
    {
        ModelRun r = Pipe({{"VALIDPHASES", "Vapor-Liquid"}, {"KT_PFLASH2I_SET1", "{}"}});
        // The run itself succeeds; the failure is reported by the model through the -1 of its two
        // passes. Checking ok() first makes sure that the setting was accepted and that the passes
        // were reached.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1);
        EXPECT_EQ(r.top().symbolicResult, -1);
        EXPECT_NE(r.run->Listing().find("status count=-1 symbolic=-1"), std::string::npos);
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

}  // namespace
