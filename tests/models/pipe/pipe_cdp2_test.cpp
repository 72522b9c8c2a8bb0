// The second lumped pipe: conformance over its options, the counts its statements fix, its
// defaults and hand-overs, the token forms the passes must agree on, and the physics of its
// drops, delay, duty and polymer surface tension at hand-computed states.
#include "../relief/relief_fixture.h"
#include "lumped_pipe_fixture.h"
#include "pipe_cdp2.h"

#include <cstdlib>
#include <numbers>
#include <set>

namespace {

using pipe_test::Ordinal;
using pipe_test::Stated;
using pipe_test::Within;

using namespace relief_test;
const char* const kModel = "PIPE_CDP2";
const Names kThree{"A", "B", "C"};

const char* const kPhases[] = {"Vapor-Only",          "Liquid-Only",            "Liquid-FreeWater", "Vapor-Liquid",
                               "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater", "Solid-Only",       "vapor-liquid-liquid"};

// Every phase value with reverse flow, pressure drive, the delay and the polymer switch, the
// other options turning with the configuration's number.
std::vector<ModelConfig> Configurations()
{
    const Names comps[] = {{}, {"A"}, kThree};
    const char* const heat[][3] = {{"Adiabatic", "No", "No"},
                                   {"Thermal", "Yes", "Yes"},
                                   {"thermal", "Yes", "No"},
                                   {"Thermal", "No", "yes"},
                                   {"Thermal", "No", "No"},
                                   {"Constant temperature", "Yes", "Yes"},
                                   {"Linear temperature profile", "No", "No"}};
    const char* const polymers[] = {"{}", "{A}", "{A,C}"};
    std::vector<ModelConfig> out;
    int n = 0;
    for (const char* phase : kPhases)
        for (const char* rflow : {"false", "true"})
            for (const char* pdriven : {"false", "true"})
                for (const char* delay : {"No", "yes"})
                    for (const char* polymer : {"No", "Yes"}) {
                        const Names& c = comps[n % 3];
                        Pairs sets{{"VALIDPHASES", phase}, {"GLOBALRFLOW", rflow},        {"PDRIVEN", pdriven},
                                   {"PFREFFECT", delay},   {"POLYMERPROP", polymer},     {"HTOPT", heat[n % 7][0]},
                                   {"HTSPEC", heat[n % 7][1]}, {"HFLUX", heat[n % 7][2]}};
                        if (n % 2) sets.emplace_back("SEGMENTS", "{S1,S2}");
                        // The polymer set within the components present, turning with each list.
                        const int p = c.size() == 3 ? (n / 3) % 3 : (c.size() == 1 ? (n / 6) % 2 : 0);
                        sets.emplace_back("POLYMER", polymers[p]);
                        out.push_back(kt_test::MakeConfig(std::string(phase) + " " + rflow + " " + pdriven + " " +
                                                              delay + " " + polymer + " " + std::to_string(n),
                                                          c, sets));
                        ++n;
                    }
    return out;
}

class PipeCdp2Conforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PipeCdp2Conforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PipeCdp2Conforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

ModelRun Pipe(Pairs sets, Names comps = kThree) { return ModelRun(kModel, kt_test::MakeConfig("c", comps, std::move(sets))); }


// A polymer outside the component list is an element that does not exist: both passes fail,
// the journal names it, nothing leaks.
TEST(PipeCdp2, PolymerOutsideTheComponentsFailsBothPasses)
{
    const long long live = kt::GetAllocStats().live;
    {
        ModelRun r = Pipe({{"POLYMERPROP", "Yes"}, {"POLYMER", "{A,Z}"}, {"VALIDPHASES", "Liquid-Only"}});
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1);
        EXPECT_EQ(r.top().symbolicResult, -1);
        EXPECT_NE(r.run->Listing().find("status count=-1 symbolic=-1"), std::string::npos);
        bool named = false;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.text.find("Z") != std::string::npos) named = true;
        EXPECT_TRUE(named);
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// The links of each phase set to its two sub-models: instances, two nonzeros each, member first.
TEST(PipeCdp2, LinksItsActiveSubModelsOnly)
{
    struct Case {
        const char* phase;
        int from, to, base, perComponent;
    };
    const Case cases[] = {{"Vapor-Only", 1, 10, 8, 2},         {"Liquid-Only", 11, 20, 8, 2},
                          {"Liquid-FreeWater", 21, 47, 21, 6}, {"vapor-liquid", 48, 74, 21, 6},
                          {"Vapor-Liquid-FreeWater", 75, 111, 29, 8}, {"Vapor-Liquid-Liquid", 112, 148, 29, 8},
                          {"Solid-Only", 0, 0, 0, 0}};
    for (const Case& c : cases)
        for (const Names& comps : {Names{"A"}, kThree}) {
            ModelRun r = Pipe({{"VALIDPHASES", c.phase}}, comps);
            ASSERT_TRUE(r.ok()) << r.error;
            const int n = static_cast<int>(comps.size());
            EXPECT_EQ(Within(r, 1, 148).instances, c.base + c.perComponent * n) << c.phase << " " << n;
            EXPECT_EQ(Within(r, c.from, c.to).instances, c.base + c.perComponent * n) << c.phase;
            // The first link: the sub-model's temperature, then the pipe's.
            Names counted = CountedNonZeros(r);
            if (c.base) {
                ASSERT_GE(counted.size(), 2u);
                EXPECT_EQ(counted[1], "T_IN");
                EXPECT_NE(counted[0].find(".T"), std::string::npos) << counted[0];
            }
        }
    // Statement 149 keeps its group whatever the links state.
    ModelRun solid = Pipe({{"VALIDPHASES", "Solid-Only"}});
    EXPECT_EQ(Line(solid, "eq 0 "), "eq 0 KT_Eqn149 g+149: Minus AREA_PIPE Times 0.25 Times Times PI DIAM DIAM");
}

// What the geometry, stream, delay and magnitude statements open, and the third-pipe-shared
// mixtures and pressure statements, by option.
TEST(PipeCdp2, CountsItsStatementsAsTheOptionsSelect)
{
    struct Case {
        bool reverse, delay;
        int base, perComponent;
    };
    const Case cases[] = {{true, true, 30, 5}, {true, false, 23, 4}, {false, true, 27, 4}, {false, false, 20, 3}};
    for (const Case& c : cases)
        for (const Names& comps : {Names{}, Names{"A"}, kThree}) {
            ModelRun r = Pipe({{"GLOBALRFLOW", "true"},
                               {"PDRIVEN", c.reverse ? "true" : "false"},
                               {"PFREFFECT", c.delay ? "Yes" : "No"}},
                              comps);
            ASSERT_TRUE(r.ok()) << r.error;
            const int n = static_cast<int>(comps.size());
            EXPECT_EQ(Within(r, 149, 216).indices, c.base + c.perComponent * n) << c.reverse << c.delay << n;
            // 44 indices for the friction, element and pressure statements whatever is on.
            EXPECT_EQ(Within(r, 292, 356).indices, 44);
        }
    // Reverse flow with three components: 34 instances on 17 indices.
    ModelRun r = Pipe({{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}});
    EXPECT_EQ(Within(r, 152, 181).instances, 34);
    EXPECT_EQ(Within(r, 152, 181).indices, 17);
    EXPECT_EQ(Stated(r, "KT_Eqn337"), Stated(r, "KT_Eqn335"));
    EXPECT_EQ(Stated(r, "KT_Eqn338"), Stated(r, "KT_Eqn336"));
    EXPECT_EQ(Stated(r, "KT_Eqn337").size(), 1u);

    // Group +164, its two calls among the three-phase cases' instances.
    struct Mixture {
        const char* phase;
        int base, perComponent;
    };
    const Mixture mixtures[] = {{"Vapor-Only", 4, 0},          {"Liquid-Only", 4, 0},
                                {"Liquid-FreeWater", 10, 2},   {"Vapor-Liquid", 4, 0},
                                {"Vapor-Liquid-Liquid", 12, 2}, {"Vapor-Liquid-FreeWater", 12, 2},
                                {"Solid-Only", 0, 0}};
    for (const Mixture& m : mixtures) {
        ModelRun p = Pipe({{"VALIDPHASES", m.phase}});
        EXPECT_EQ(Within(p, 217, 254).indices, m.base + m.perComponent * 3) << m.phase;
    }
    // The delay's conditions: five pairs, KT_If11 nested in the ELSE part of KT_If10.
    ModelRun delay = Pipe({{"PFREFFECT", "yes"}});
    const std::string text = delay.run->Listing();
    for (const char* cond : {"if KT_If7 depth=1", "if KT_If8 depth=1", "if KT_If9 depth=1", "if KT_If10 depth=1",
                             "if KT_If11 depth=2"})
        EXPECT_NE(text.find(cond), std::string::npos) << cond;
}

// Token forms both passes must agree on and the pipe's relations state as written.
TEST(PipeCdp2, StatesItsResidualsAsWritten)
{
    ModelRun r = Pipe({{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"PFREFFECT", "Yes"}}, {"A"});
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = r.run->Listing();
    for (const char* line : {
             ": Ge IN_F_F 0\n",
             ": Gt Abs FVOL EPS\n",
             ": Lt Abs Plus -1.0 SOLMODE 1e-05\n",
             ": Lt Times Time Times 0.0002777777777777778 TIMESCALER EPS\n",
             "KT_Eqn193 g+159: Minus Times $VCUM Divide 3600 TIMESCALER FVOL_ABS\n",
             "KT_Eqn197 g+159: Plus V Minus VCUM_OLD VCUM\n",
             "KT_Eqn203 g+161: Minus IN_F_F Times Times UCF1 VEL_IN Times AREA_PIPE RHO_IN\n",
             "KT_Eqn209 g+163: Plus VEL VEL_ABS\n",
             "KT_Eqn255 g+165: Plus Minus HDELAY H_OUT H_DIFF\n",
             "KT_Eqn292 g+172: Minus Times 0.0010001100121013312 Times REYNO_IN VISMX_IN Times Times RHO_IN MW Times VEL_IN DIAM\n",
             "KT_Eqn334 g+202: Plus OUT_P_P Minus P_DROPR IN_F_P\n",
             "KT_Eqn337 g+203: Negate Plus PDROP1 Plus Minus DP_FR_IN DP_ELV_IN DP_ACC_IN\n",
             "KT_Eqn345 g+205: Plus DP_FR Times 0.5 Plus DP_FR_IN DP_FR_OUT\n",
             "KT_Eqn356 g+208: Minus Times ERO_VEL Sqrt RHOM_OUT CERO_VEL\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The liquid's outlet mixture density is the inlet liquid's.
    ModelRun liquid = Pipe({{"VALIDPHASES", "Liquid-Only"}});
    EXPECT_NE(liquid.run->Listing().find("KT_Eqn222 g+164: Minus RHO_OUT RHOL_IN\n"), std::string::npos);
    // Pressure driven without reverse flow: the drop never below the elevation drop.
    ModelRun driven = Pipe({{"PDRIVEN", "true"}});
    EXPECT_NE(driven.run->Listing().find(": Gt P_DROPR DP_ELV\n"), std::string::npos);
    EXPECT_EQ(Stated(driven, "KT_Eqn352"), Stated(driven, "KT_Eqn353"));
    EXPECT_EQ(Stated(driven, "KT_Eqn352").size(), 1u);
    EXPECT_TRUE(Stated(driven, "KT_Eqn354").empty());
}

// Call sites: keys, flags and the component molar weights one per component.
TEST(PipeCdp2, CallsItsRoutinesWithTheirKeysAndFlags)
{
    ModelRun r = Pipe({{"VALIDPHASES", "Liquid-Only"}, {"POLYMERPROP", "Yes"}, {"POLYMER", "{B}"},
                       {"SEGMENTS", "{S1,S2}"}});
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<CallSite> sites = CallSites(r);
    auto site = [&](const std::string& name) {
        for (const CallSite& s : sites)
            if (std::get<0>(s) == name) return s;
        return CallSite{};
    };
    EXPECT_EQ(site("KT_Eqn257[1]"), (CallSite{"KT_Eqn257[1]", 199214952, 0}));
    EXPECT_EQ(site("KT_Eqn258[1]"), (CallSite{"KT_Eqn258[1]", 199215928, 0}));
    EXPECT_EQ(site("KT_Eqn294[1]"), (CallSite{"KT_Eqn294[1]", 199239608, 0}));
    for (const char* name : {"KT_Eqn357[1_1]", "KT_Eqn357[1_2]", "KT_Eqn357[1_3]"})
        EXPECT_EQ(site(name), (CallSite{name, 199288256, 0}));
    EXPECT_EQ(site("KT_Eqn375[1]"), (CallSite{"KT_Eqn375[1]", 199295592, 0}));
    for (auto [name, key] : {std::pair{"KT_Eqn377[1]", 199297200}, {"KT_Eqn378[1]", 199298136},
                             {"KT_Eqn384[1]", 199302808}, {"KT_Eqn385[1]", 199303744}})
        EXPECT_EQ(site(name), (CallSite{name, key, 1}));
    // With a polymer the liquid viscosity and surface tension calls of the plain pipe are not made.
    EXPECT_EQ(r.Count("KT_Eqn280[1]"), 0);
    EXPECT_EQ(r.Count("KT_Eqn288[1]"), 0);
    EXPECT_EQ(site("KT_Eqn189[1]"), CallSite{});
    // The polymer density takes the indicator composition and the segment flows.
    EXPECT_NE(r.run->Listing().find("XR55IF_spdens_mol_liqp: out RHOPOL_IN in T_IN P_IN X_P_(\"A\") X_P_(\"B\") "
                                    "X_P_(\"C\") ZMOMC_IN SFLOWC_IN(\"S1\") SFLOWC_IN(\"S2\") SMOMC_IN\n"),
              std::string::npos);
    ModelRun delay = Pipe({{"PFREFFECT", "Yes"}});
    EXPECT_EQ(CallSites(delay).front(), (CallSite{"KT_Eqn189[1]", 199177632, 0}));
}

TEST(PipeCdp2, TakesItsDefaultsAndHandsThePolymerToTheActivePair)
{
    ModelRun r = Pipe({{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2}"}},
                      {"A", "B", "C", "D"});
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = r.run->Listing();
    for (const char* line : {"assign #1 DELTA_T := 5.0 real", "assign #6 PI := 3.141593 real",
                             "assign #14 UCF6 := 0.0036 real", "indexset #21 pass=0 KT_PFLASH2I_SET1 := {1}",
                             "indexset #27 pass=1 KT_PCALC_SET1 := {1,2}", "assign #28 TIMESCALER := 3600.0 real",
                             "assign #32 QR.SPEC := 4 spec", "assign #36 TAU.UPPER := 1e+20 real",
                             "assign #41 X_IN(\"A\") := 0.25 real", "assign #62 OUT_P_F.LOWER := 0.0 real",
                             "assign #71 PS(\"S2\") := 181.8 real", "assign #80 PFLASH2I(1).POLYMERPROP := \"yes\" text",
                             "assign #83 PFLASH2O(1).SEGMENTS := {S1,S2} set", "declare PCALC array"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(text.find("assign #72 "), std::string::npos);
    // With reverse flow in a pressure-driven simulation the flows may turn negative.
    ModelRun reverse = Pipe({{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}});
    EXPECT_EQ(reverse.run->Listing().find("assign #62 "), std::string::npos);
    EXPECT_EQ(reverse.run->Listing().find("assign #68 "), std::string::npos);
    // Vapour alone takes no polymer attributes.
    ModelRun vapour = Pipe({{"POLYMERPROP", "Yes"}});
    EXPECT_EQ(vapour.run->Listing().find("POLYMERPROP := \"yes\""), std::string::npos);
}

// Globals once, the index sets in both passes, the rest once between them; ordinals per element.
TEST(PipeCdp2, AssignsInItsOrdinalOrder)
{
    auto range = [](int from, int to, int times = 1) {
        std::vector<int> out;
        for (int k = from; k <= to; ++k)
            for (int t = 0; t < times; ++t) out.push_back(k);
        return out;
    };
    auto join = [](std::initializer_list<std::vector<int>> parts) {
        std::vector<int> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    ModelRun r = Pipe({{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2}"}}, {"A", "B"});
    ASSERT_TRUE(r.ok()) << r.error;
    // Twelve component arrays of two elements among ordinals 41 to 61.
    const std::vector<int> fractions =
        join({range(41, 52, 2), range(53, 54), range(55, 55, 2), range(56, 56), range(57, 57, 2), range(58, 59),
              range(60, 60, 2), range(61, 61)});
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()),
              join({range(1, 27), range(28, 40), fractions, range(62, 70), range(71, 71, 2), range(80, 83), range(15, 27)}));
}

// The eight sums over the segments, weighted by the parachor or not; 0 without segments.
TEST(PipeCdp2, AggregateMembersSumOverTheSegments)
{
    using Member = double (KT_PIPE_CDP2::*)(KT_StringSetIter&);
    struct Case {
        Member member;
        bool inlet, weighted;
    };
    const Case cases[] = {{&KT_PIPE_CDP2::Sigma199299392, true, true},   {&KT_PIPE_CDP2::Sigma199300120, true, false},
                          {&KT_PIPE_CDP2::Sigma199304944, false, true},  {&KT_PIPE_CDP2::Sigma199305672, false, false},
                          {&KT_PIPE_CDP2::Sigma199312464, true, true},   {&KT_PIPE_CDP2::Sigma199313192, true, false},
                          {&KT_PIPE_CDP2::Sigma199318016, false, true},  {&KT_PIPE_CDP2::Sigma199318744, false, false}};
    ModelRun r = Pipe({{"SEGMENTS", "{S1,S2}"}}, {"A"});
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"PS(\"S1\")", "180"}, {"PS(\"S2\")", "200"}, {"SFLOWC_IN(\"S1\")", "3"}, {"SFLOWC_IN(\"S2\")", "1"},
              {"SFLOWC_OUT(\"S1\")", "0.5"}, {"SFLOWC_OUT(\"S2\")", "2"}});
    auto* pipe = static_cast<KT_PIPE_CDP2*>(r.model());
    KT_StringSetIter unused(pipe->SEGMENTS.v());
    for (const Case& c : cases) {
        const double expected = c.inlet ? (c.weighted ? 740.0 : 4.0) : (c.weighted ? 490.0 : 2.5);
        EXPECT_DOUBLE_EQ((pipe->*c.member)(unused), expected);
    }
    ModelRun none = Pipe({}, {"A"});
    auto* bare = static_cast<KT_PIPE_CDP2*>(none.model());
    KT_StringSetIter empty(bare->SEGMENTS.v());
    for (const Case& c : cases) EXPECT_EQ((bare->*c.member)(empty), 0.0);
}

// The element drops 0.3, 0.2 and 0.01 at both ends: 0.51 forward, -0.11 reversed, and the
// pipe's drop the sum of its three parts under either rule.
TEST(PipeCdp2, SumsTheElementDropsWithTheSignOfTheFlow)
{
    ModelRun r = Pipe({{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}}, {"A"});
    const Pairs ends{{"DP_FR_IN", "0.3"},  {"DP_ELV_IN", "0.2"},  {"DP_ACC_IN", "0.01"},
                     {"DP_FR_OUT", "0.3"}, {"DP_ELV_OUT", "0.2"}, {"DP_ACC_OUT", "0.01"}};
    struct Case {
        const char* flow;
        double drop, fr, acc;
        Names equations;  // the end drops, the pipe's drop, friction, acceleration, elevation
    };
    const Case cases[] = {
        {"5", 0.51, 0.3, 0.01, {"KT_Eqn335", "KT_Eqn336", "KT_Eqn341", "KT_Eqn342", "KT_Eqn343", "KT_Eqn344"}},
        {"0", 0.51, 0.3, 0.01, {"KT_Eqn335", "KT_Eqn336", "KT_Eqn341", "KT_Eqn342", "KT_Eqn343", "KT_Eqn344"}},
        {"-5", -0.11, -0.3, -0.01, {"KT_Eqn337", "KT_Eqn338", "KT_Eqn341", "KT_Eqn345", "KT_Eqn346", "KT_Eqn347"}}};
    for (const Case& c : cases) {
        r.Values(ends);
        r.Values({{"IN_F_F", c.flow}, {"PDROP1", kt_test::Num(c.drop)}, {"PDROP2", kt_test::Num(c.drop)},
                  {"P_DROP", kt_test::Num(c.drop)}, {"DP_FR", kt_test::Num(c.fr)}, {"DP_ACC", kt_test::Num(c.acc)},
                  {"DP_ELV", "0.2"}});
        for (const std::string& e : c.equations) EXPECT_NEAR(r.Residual(e), 0.0, 1e-12) << e << " flow " << c.flow;
        EXPECT_NEAR(c.drop, c.fr + 0.2 + c.acc, 1e-12);
        r.Values({{"PDROP1", "0.4"}});
        EXPECT_GT(std::fabs(r.Residual(c.equations[0])), 1e-3);
    }
    // Without reverse flow the forward forms alone.
    ModelRun plain = Pipe({}, {"A"});
    Pairs state = ends;
    state.emplace_back("PDROP1", "0.51");
    kt_test::ExpectBalanced(plain, state, {{"KT_Eqn339", {{"DP_ACC_IN", "0.02"}}}}, 1e-9);
}

// At constant flow after start-up V = VCUM - VCUM_OLD and TAU = V / FVOL_ABS in hours; at the
// switch the start-up relation gives the same.
TEST(PipeCdp2, PlugFlowDelayFillsThePipeVolume)
{
    ModelRun r = Pipe({{"PFREFFECT", "Yes"}}, {"A"});
    ASSERT_TRUE(r.ok()) << r.error;
    const double d = 0.2, len = 50, fvol = 18.0;  // m, m, m3/h
    const double area = std::numbers::pi / 4 * d * d, v = area * len, tau = v / fvol;
    const double vcum = 1000, vold = vcum - v;
    r.Values({{"PI", kt_test::Num(std::numbers::pi)}, {"DIAM", kt_test::Num(d)}, {"L", kt_test::Num(len)},
              {"AREA_PIPE", kt_test::Num(area)}, {"V", kt_test::Num(v)}, {"V_PIPE", kt_test::Num(v)},
              {"FVOL", kt_test::Num(fvol)}, {"FVOL_ABS", kt_test::Num(fvol)}, {"FVOL0", kt_test::Num(fvol)},
              {"VCUM", kt_test::Num(vcum)}, {"VCUM_OLD", kt_test::Num(vold)}, {"TAU", kt_test::Num(tau)},
              {"TIMESCALER", "3600"}, {"EPS", "1e-05"}});
    for (const char* e : {"KT_Eqn149", "KT_Eqn151", "KT_Eqn190"}) EXPECT_NEAR(r.Residual(e), 0.0, 1e-12) << e;
    // Time is 0 in the evaluator, so the start-up arm holds: with the pipe not yet swept
    // (VCUM_OLD = VCUM) it gives TAU = V / FVOL0, the settled residence time at constant flow.
    EXPECT_NEAR(r.Residual("KT_Eqn198"), -fvol * tau, 1e-9);
    r.Values({{"VCUM_OLD", kt_test::Num(vcum)}});
    EXPECT_NEAR(r.Residual("KT_Eqn198"), v - fvol * tau, 1e-9);
    EXPECT_NEAR(r.Residual("KT_Eqn198"), 0.0, 1e-9);
    r.Values({{"VCUM_OLD", kt_test::Num(vold)}});
    // No flow at time zero: TAU from V / EPS.
    r.Values({{"FVOL0", "0"}, {"TAU", kt_test::Num(v / 1e-05)}});
    EXPECT_NEAR(r.Residual("KT_Eqn199"), 0.0, 1e-6);
    // A small flow takes EPS as its magnitude.
    r.Values({{"FVOL", "-1e-06"}, {"FVOL_ABS", "1e-05"}});
    EXPECT_NEAR(r.Residual("KT_Eqn191"), 0.0, 1e-15);
}

// The wall duty U pi D L (mean ambient - T_OUT) UCF6 and the heat input QAD L UCF6 / UCF15.
TEST(PipeCdp2, ThermalDutyFromTheWallAndTheHeatInput)
{
    const double u = 25, d = 0.1, len = 100, tin = 20, tout = 40, t = 60, qad = 500;
    const double wallDuty = u * std::numbers::pi * d * len * (0.5 * (tin + tout) - t) * 0.0036;
    const double input = qad * len * 0.0036 / 1000;
    const Pairs state{{"U", kt_test::Num(u)},      {"PI", kt_test::Num(std::numbers::pi)}, {"DIAM", kt_test::Num(d)},
                      {"L", kt_test::Num(len)},    {"TAMB_IN", kt_test::Num(tin)},          {"TAMB_OUT", kt_test::Num(tout)},
                      {"T_OUT", kt_test::Num(t)},  {"QAD", kt_test::Num(qad)},              {"UCF6", "0.0036"},
                      {"UCF15", "1000"}};
    struct Case {
        const char* spec;
        const char* flux;
        const char* equation;
        double q;
    };
    for (const Case& c : {Case{"Yes", "Yes", "KT_Eqn259", wallDuty + input}, Case{"Yes", "No", "KT_Eqn260", wallDuty},
                          Case{"No", "Yes", "KT_Eqn261", input}, Case{"No", "No", "KT_Eqn262", 0.0}}) {
        ModelRun r = Pipe({{"HTOPT", "Thermal"}, {"HTSPEC", c.spec}, {"HFLUX", c.flux}}, {"A"});
        Pairs s = state;
        s.emplace_back("Q", kt_test::Num(c.q));
        kt_test::ExpectBalanced(r, s, {{c.equation, {{"Q", kt_test::Num(c.q + 1)}}}});
    }
    // The specified duty otherwise, and H_DIFF the duty per mole.
    ModelRun adiabatic = Pipe({{"HTOPT", "Adiabatic"}}, {"A"});
    EXPECT_EQ(adiabatic.Count("KT_Eqn258[1]"), 1);
    EXPECT_EQ(adiabatic.Count("KT_Eqn262"), 0);
}

// Polymer liquid: the parachor surface tension 1e-3 (1e-3 P rho M ZMOM)^4 with P the
// flow-weighted parachor, the mass fraction x M_p / M and the weighted mean.
TEST(PipeCdp2, PolymerSurfaceTensionByTheParachor)
{
    ModelRun r = Pipe({{"VALIDPHASES", "Liquid-Only"}, {"POLYMERPROP", "Yes"}, {"POLYMER", "{B}"},
                       {"SEGMENTS", "{S1,S2}"}});
    ASSERT_TRUE(r.ok()) << r.error;
    const double ps1 = 180, ps2 = 200, f1 = 3, f2 = 1, rho = 0.02, mwb = 5000, zmom = 0.1;
    const double parachor = (ps1 * f1 + ps2 * f2) / (f1 + f2);
    const double sigmaP = 1e-3 * std::pow(1e-3 * parachor * rho * mwb * zmom, 4);
    const double zb = 0.01, mw = 60, wp = zb * mwb / mw, sigmaNP = 0.03;
    const Pairs state{{"PS(\"S1\")", kt_test::Num(ps1)},    {"PS(\"S2\")", kt_test::Num(ps2)},
                      {"SFLOWC_IN(\"S1\")", kt_test::Num(f1)}, {"SFLOWC_IN(\"S2\")", kt_test::Num(f2)},
                      {"RHOPOL_IN", kt_test::Num(rho)},      {"MWC(\"B\")", kt_test::Num(mwb)},
                      {"ZMOMC_IN", kt_test::Num(zmom)},      {"SIGMA_P_IN", kt_test::Num(sigmaP)},
                      {"Z_IN(\"B\")", kt_test::Num(zb)},     {"MW", kt_test::Num(mw)},
                      {"WPIN", kt_test::Num(wp)},            {"SIGMA_NP_IN", kt_test::Num(sigmaNP)},
                      {"SIGMA1_IN", kt_test::Num(wp * sigmaP + (1 - wp) * sigmaNP)}};
    kt_test::ExpectBalanced(r, state,
                            {{"KT_Eqn381", {{"PS(\"S2\")", "300"}}},
                             {"KT_Eqn382", {{"MW", "70"}}},
                             {"KT_Eqn383", {{"SIGMA_NP_IN", "0.04"}}}},
                            1e-12);
    // The indicator composition and the solvent part.
    r.Values({{"X_P_(\"A\")", "0"}, {"X_P_(\"B\")", "1"}, {"X_NP_IN(\"B\")", "0"}, {"X_NP_IN(\"A\")", "0.7"},
              {"Z_IN(\"A\")", "0.7"}});
    for (const char* e : {"KT_Eqn373", "KT_Eqn374", "KT_Eqn379", "KT_Eqn380"}) EXPECT_NEAR(r.Residual(e), 0.0, 1e-15) << e;
    EXPECT_EQ(r.Count("KT_Eqn373"), 2);
    EXPECT_EQ(r.Count("KT_Eqn379"), 2);
    // The liquid sub-models take the attributes over their segments.
    EXPECT_EQ(r.Count("KT_Eqn408"), 2);
    EXPECT_EQ(r.Count("KT_Eqn411"), 2);
}

TEST(PipeCdp2, SymbolicPassFailsWithoutStorageForItsCalls)
{
    kt_test::ExpectSymbolicFailsWithoutStorage(
        kModel, kt_test::MakeConfig("polymer delay", {"A", "B"},
                                    {{"VALIDPHASES", "Vapor-Liquid"}, {"PFREFFECT", "Yes"}, {"POLYMERPROP", "Yes"},
                                     {"SEGMENTS", "{S1}"}}));
}

// Each pressure-drop element reads the pipe's L_EQV as its DX.
TEST(PipeCdp2, ElementsTakeTheEquivalentLengthAsTheirLength)
{
    ModelRun r = Pipe({}, {"A"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_NE(r.run->Listing().find("declare PCALC array dir=0 desc=- externals=DX>L_EQV\n"), std::string::npos);
    r.Values({{"L_EQV", "12.5"}});
    for (int i = 1; i <= 2; ++i) {
        auto* pipe = static_cast<KT_PIPE_CDP2*>(r.model());
        KT_PIPEPRESCALC* e = kt::at(pipe->PCALC, i);
        ASSERT_NE(e, nullptr);
        auto* dx = kt::ptr(e->DX);
        ASSERT_NE(dx, nullptr);
        EXPECT_EQ(static_cast<KT_VarParam*>(dx), static_cast<KT_VarParam*>(kt::ptr(pipe->L_EQV)));
    }
}

}  // namespace
