// The second discretised pipe: conformance over its options, sizes and component lists, the
// equations each statement adds and the operands it registers, its assignment streams, the
// refusal below one interval, the tokens of its calls and conditions, and the published forms
// of its equations through the evaluator.
#include "pipe_int2.h"
#include "pipe_int2_run.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace {

using kt_test::Check;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using namespace pipe_int2_test;

// ---- conformance --------------------------------------------------------------------------

// Phases, momentum option, flow mode and stage in full; the other options and the sizes turn
// with the configuration's number, so every value meets every phase case.
std::vector<ModelConfig> Configurations()
{
    // 8 phase texts, 2 momentum options, 4 flow modes and 5 stages make 320 configurations.
    std::vector<ModelConfig> out;
    int k = 0;
    for (const char* phases : kPhases)
        for (const char* momcalc : {"Homogeneous", "Separated"})
            for (int flow = 0; flow < 4; ++flow)
                for (const char* init : {"No", "Stage1", "Stage2", "Stage3", ""}) {
                    Options o;
                    o.phases = phases;
                    o.momcalc = momcalc;
                    // The two bits of flow are the two switches: 0 sets neither, 1 reverse flow
                    // alone, 2 pressure driving alone and 3 both, which is the one mode with the
                    // reverse-flow equations.
                    o.rflow = flow & 1;
                    o.pdriven = flow & 2;
                    o.initialize = init;
                    o.momtype = k % 2 ? "Dynamic" : "Steady";
                    // The seven heat rows have no common factor with the periods 2, 3 and 4 used
                    // around them, so the rows do not settle on one fixed partner.
                    const Heat& h = kHeat[k % std::size(kHeat)];
                    o.eqheatcap = h.eqheatcap;
                    o.htopt = h.htopt;
                    o.htspec = h.htspec;
                    o.hflux = h.hflux;
                    o.fitcalc = k % 3 ? "No" : "Yes";
                    o.flowrev = k % 4 < 2 ? "Local-Flow" : "InletOutlet-Flow";
                    o.npts = std::array{1, 2, 5}[k % 3];
                    // Moves one step each time the interval count has gone round, so nine
                    // successive configurations pair each of the three sizes with each of the
                    // three component counts, the empty list included.
                    o.comps = std::array{0, 1, 3}[(k / 3) % 3];
                    out.push_back(o.Config());
                    ++k;
                }
    return out;
}

class PipeInt2Conforms : public ::testing::TestWithParam<ModelConfig> {};

TEST_P(PipeInt2Conforms, PassesAgreeStreamsWellFormedNothingLeaks) { kt_test::ExpectConforms(kModel, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Configurations, PipeInt2Conforms, ::testing::ValuesIn(Configurations()),
                         [](const ::testing::TestParamInfo<ModelConfig>& i) {
                             return std::to_string(i.index) + "_" + kt_test::TestNameOf(i.param.what);
                         });

// ---- what each statement adds and registers -----------------------------------------------

TEST(PipeInt2Counts, ReverseFlowHomogeneousVaporLiquidAddsAsTabled)
{
    // The defaults are five intervals, three components, both flow switches on and the full model.
    // For instance statement 9 adds 4 + 2 * 3 + 1 = 11, and statement 31 adds six times six.
    ModelRun r(kModel, Options{}.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    const std::vector<int> expected = {1, 1, 6, 1, 1, 8, 1, 1, 11, 1, 0, 12, 4, 12, 24, 4,
                                       4, 6, 12, 4, 4, 4, 12, 6, 12, 18, 3, 4, 6, 6, 36};
    EXPECT_EQ(Passes(r).Added(31), expected);
    int sum = 0;
    for (int v : expected) sum += v;
    EXPECT_EQ(sum, 225);
}

// The equations of statements 1 to 31 by the counts the statements' own rules give.
std::vector<int> Expected(const Options& o)
{
    auto is = [](const std::string& a, const char* b) { return XRValue::CompareCI(a.c_str(), b) == 0; };
    const int N = o.npts, C = o.comps;
    const bool rev = o.rflow && o.pdriven;
    const bool full = is(o.initialize, "No") || is(o.initialize, "Stage3");
    const bool stage1 = is(o.initialize, "Stage1"), stage2 = is(o.initialize, "Stage2");
    const bool single = is(o.phases, "Vapor-Only") || is(o.phases, "Liquid-Only") || is(o.phases, "Liquid-FreeWater");
    const bool two = is(o.phases, "Vapor-Liquid") || is(o.phases, "Vapor-Liquid-FreeWater") || is(o.phases, "Vapor-Liquid-Liquid");
    // A single phase has nothing to separate, so it uses the homogeneous form whatever MOMCALC
    // says. Solid-Only is neither single nor two here and follows the option.
    const bool hom = is(o.momcalc, "Homogeneous") || single;
    const int s = stage1 ? 0 : 1;
    // Equations per interior node in statement 15: 2 for one phase, 6 for two, 10 for three and 0
    // for Solid-Only. With five intervals Vapor-Liquid gives 4 * 6 = 24.
    const int p = is(o.phases, "Vapor-Only") || is(o.phases, "Liquid-Only")                 ? 2
                  : is(o.phases, "Liquid-FreeWater") || is(o.phases, "Vapor-Liquid")       ? 6
                  : is(o.phases, "Vapor-Liquid-Liquid") || is(o.phases, "Vapor-Liquid-FreeWater") ? 10
                                                                                          : 0;
    const bool thermal = is(o.htopt, "Thermal");
    // The wall equation needs all three options at once. It doubles statement 18 from one equation
    // per node to two.
    const bool wall = is(o.eqheatcap, "Yes") && thermal && is(o.htspec, "Yes");
    const int q = is(o.htopt, "Adiabatic") || (thermal && (is(o.htspec, "Yes") || is(o.hflux, "Yes"))) ? 1 : 0;
    // The start-up stages add one flow equation and a block per interior node. With five intervals
    // and three components Stage1 gives 1 + 4 * 6 = 25 and Stage2 gives 1 + 4 * 4 = 17; the full
    // model gives 0.
    const int stage11 = stage1 ? 1 + (N - 1) * (C + 3) : stage2 ? 1 + (N - 1) * (C + 1) : 0;
    // In forward flow the full model has an extra equation here as long as polymer properties are
    // off. In reverse flow the polymer option makes no difference.
    const int s29 = rev ? (full ? 6 : 2) : (full ? 3 + (is(o.polymerprop, "No") ? 1 : 0) : 2);
    return {1, 1, N + 1, 1, 1, 2 * (N - 1), rev ? 1 : 0, 1, rev ? 4 + 2 * C + s : 2 + C + s, 1, stage11,
            full ? (N - 1) * C : 0, full ? N - 1 : 0, (N - 1) * C, (N - 1) * p, full || stage2 ? N - 1 : 0, N - 1,
            wall ? 2 * (N + 1) : N + 1, (N + 1) * (1 + q), full || stage2 ? N - 1 : 0, N - 1, N - 1, 2 * (N + 1), N + 1,
            hom ? 2 * (N + 1) : 3 * (N + 1), rev ? 3 * N + 3 : 3 * N, 3, N - 1, s29, single ? 2 * (N + 1) : N + 1,
            hom ? (N + 1) * (2 + 4 * (two ? 1 : 0)) : 7 * (N + 1)};
}

class PipeInt2Counts : public ::testing::TestWithParam<Options> {};

TEST_P(PipeInt2Counts, EachStatementAddsWhatItsRuleGives)
{
    const Options& o = GetParam();
    ModelRun r(kModel, o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(Passes(r).Added(31), Expected(o)) << o.What();
}

std::vector<Options> CountCases()
{
    std::vector<Options> out;
    Options base;
    // The plain defaults come first, so the size of the list is 1 when the loops begin. That size
    // is the running number for the rotated options.
    out.push_back(base);
    for (int npts : {1, 2, 5})
        for (const char* phases : kPhases)
            for (const char* init : {"No", "Stage1", "Stage2", "stage3"})
                for (bool rev : {true, false}) {
                    Options o = base;
                    o.npts = npts;
                    o.phases = phases;
                    o.initialize = init;
                    o.rflow = o.pdriven = rev;
                    // The size does not change until the push at the end of the body, so all the
                    // options of one case are picked with the same number.
                    o.momcalc = out.size() % 2 ? "homogeneous" : "Separated";
                    const Heat& h = kHeat[out.size() % std::size(kHeat)];
                    o.eqheatcap = h.eqheatcap;
                    o.htopt = h.htopt;
                    o.htspec = h.htspec;
                    o.hflux = h.hflux;
                    o.comps = out.size() % 3;
                    // The polymer option matters in statement 29 of these counts, so one case in
                    // five turns it on.
                    o.polymerprop = out.size() % 5 ? "No" : "Yes";
                    out.push_back(o);
                }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Options, PipeInt2Counts, ::testing::ValuesIn(CountCases()));

TEST(PipeInt2Counts, OneIntervalLeavesTheInteriorStatementsEmpty)
{
    for (bool rev : {true, false}) {
        Options o;
        o.npts = 1;
        o.rflow = o.pdriven = rev;
        o.initialize = "Stage2";
        ModelRun r(kModel, o.Config());
        ASSERT_TRUE(r.ok()) << r.error;
        const auto added = Passes(r).Added(31);
        // These statements run over the interior nodes, of which there are N - 1, so with one
        // interval they must add nothing and must not fail.
        for (int k : {6, 12, 13, 14, 15, 16, 17, 20, 21, 22, 28}) EXPECT_EQ(added[k - 1], 0) << k;
        // 1 + (N - 1) * (C + 1) leaves the leading 1 when N is 1.
        EXPECT_EQ(added[10], 1) << "only the flow equation of the start-up stage";
        // Statement 26 gives 3 * N + 3 in reverse flow and 3 * N without it.
        EXPECT_EQ(added[25], rev ? 6 : 3);
        EXPECT_EQ(added[2], 2);
        EXPECT_EQ(r.top().countResult, r.top().symbolicResult);
    }
}

TEST(PipeInt2Counts, OperandsAreRegisteredInTheirOrderEveryTime)
{
    Options o;
    o.phases = "Liquid-Only";
    ModelRun r(kModel, o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    const Passes p(r);
    using V = std::vector<std::string>;
    const Instance* diameter = First(p, 3);
    ASSERT_NE(diameter, nullptr);
    // DIAM stands twice in the interpolation from inlet to outlet diameter, and both occurrences
    // are registered. The node number shows as index.
    EXPECT_EQ(diameter->operands, (V{"DIAM_(0)", "DIAM", "index", "DIAM_OUT", "DIAM", "NPTS"}));
    const Instance* follow = nullptr;
    // There is no break, so the last match stays. That is the final arm at the last interior node,
    // node 4 of five intervals.
    for (const auto& i : p.counted)
        if (i.group == 15 && i.operands.size() == 5) follow = &i;
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->operands, (V{"F_(4)", "F_(5)", "V_(4)", "DV_(4)", "DV_(4)"})) << "the reverse arm, last";
    // A pipe-flow call sets its group once for both of its equations and registers nothing itself.
    EXPECT_EQ(p.groupSettings.at(25), 6);
    EXPECT_EQ(p.added.at(25), 12);
    for (const auto& i : p.counted) EXPECT_TRUE(i.group != 25 || i.operands.empty());
    // The totals in reverse flow: four arms of three, under three conditionals.
    EXPECT_EQ(p.groupSettings.at(27), 12);
    EXPECT_EQ(p.conditionals.at(27), 6);
    EXPECT_EQ(p.added.at(27), 3);
    // With EQHEATCAP at No there is no wall, and the one equation per node registers only the
    // environment's heat flow.
    const Instance* wallFree = First(p, 18);
    ASSERT_NE(wallFree, nullptr);
    EXPECT_EQ(wallFree->operands, (V{"QENV_(0)"}));
}

// ---- run-time arms and build-time cases ----------------------------------------------------

TEST(PipeInt2Statements, MomentumOptionsIgnoreCaseAndSinglePhasesAreHomogeneous)
{
    struct Case {
        // Each case pairs a label that must be listed with one that belongs to the other form and
        // must not be.
        const char *phases, *momcalc, *present, *absent;
    };
    for (const Case& c : {Case{"Vapor-Liquid", "HOMOGENEOUS", "KT_Eqn121[1]", "KT_Eqn122[1]"},
                          Case{"Vapor-Liquid", "Separated", "KT_Eqn122[1]", "KT_Eqn121[1]"},
                          Case{"Vapor-Only", "Separated", "KT_Eqn121[1]", "KT_Eqn123[1]"},
                          Case{"Liquid-FreeWater", "Separated", "KT_Eqn178", "KT_Eqn185"},
                          Case{"Solid-Only", "Separated", "KT_Eqn185", "KT_Eqn42"}}) {
        Options o;
        o.phases = c.phases;
        o.momcalc = c.momcalc;
        ModelRun r(kModel, o.Config());
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string l = kt_test::OwnBlock(r);
        // The spaces on both sides delimit the label, so KT_Eqn42 is not found inside a longer one
        // such as KT_Eqn421.
        EXPECT_NE(l.find(std::string(" ") + c.present + " "), std::string::npos) << c.phases << " " << c.momcalc;
        EXPECT_EQ(l.find(std::string(" ") + c.absent + " "), std::string::npos) << c.phases << " " << c.momcalc;
    }
}

TEST(PipeInt2Statements, WithoutReverseFlowEveryFlowCarriesEpsAndNoConditionIsStated)
{
    Options o;
    // pdriven stays true, which shows that pressure driving alone does not bring in the
    // reverse-flow form.
    o.rflow = false;
    o.momcalc = "Separated";
    ModelRun r(kModel, o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string l = kt_test::OwnBlock(r);
    EXPECT_EQ(Passes(r).Added(31), Expected(o));
    for (const char* cond : {"KT_If15", "KT_If17", "KT_If35", "KT_If54", "KT_If63", "KT_If72", "KT_If75", "KT_If77"})
        EXPECT_EQ(l.find(std::string("if ") + cond + " "), std::string::npos) << cond;
    // One condition does remain, so the list above is not a claim that the listing is free of
    // conditions.
    EXPECT_NE(l.find("if KT_If28 depth=1"), std::string::npos);
    // The sum ends at node 4. Five intervals have six nodes, and in forward flow the last one
    // contributes no friction drop to the total.
    EXPECT_EQ(kt_test::ListingLine(l, "KT_Eqn157 "), "KT_Eqn157 g+27: Minus DPFRC Sigma DP_FR_(0) DP_FR_(1) DP_FR_(2) DP_FR_(3) DP_FR_(4) End");
    EXPECT_EQ(r.Count("KT_Eqn136"), 5);
    EXPECT_EQ(r.Count("KT_Eqn143"), 4);
}

// ---- refusals ------------------------------------------------------------------------------

TEST(PipeInt2Failures, FewerThanOneIntervalFailsBothPassesNamingNpts)
{
    for (const char* n : {"0", "-1"}) {
        const long long live = kt::GetAllocStats().live;
        {
            Options o;
            o.npts = std::stoi(n);
            ModelRun r(kModel, o.Config());
            // The set-up has to succeed for the two passes to be reached at all. Both then answer
            // -1.
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.top().countResult, -1) << n;
            EXPECT_EQ(r.top().symbolicResult, -1) << n;
            // Equation lines in the listing begin with eq, so finding none shows that the interval
            // check comes ahead of the first statement.
            EXPECT_EQ(kt_test::OwnBlock(r).find("\neq "), std::string::npos) << "nothing stated before the refusal";
            bool named = false;
            for (const auto& e : kt::GetJournal().events)
                if (e.kind == kt::Event::Missing && e.text.find("NPTS") != std::string::npos) named = true;
            EXPECT_TRUE(named) << n;
            EXPECT_EQ(r.problems(), "") << n;
        }
        // Compared after the run's scope has closed, so that whatever the refused passes had
        // allocated must have been released by then.
        EXPECT_EQ(kt::GetAllocStats().live, live) << n;
    }
}

TEST(PipeInt2Failures, SymbolicPassWithoutStorageForItsCallsFails)
{
    kt_test::ExpectSymbolicFailsWithoutStorage(kModel, Options{}.Config());
}

// ---- assignments ----------------------------------------------------------------------------

struct Stream {
    std::vector<int> v;
    // Both ends are included: Range(76, 77) appends two ordinals.
    Stream& Range(int a, int b)
    {
        for (int k = a; k <= b; ++k) v.push_back(k);
        return *this;
    }
    // Repeats one ordinal, as a loop around a single assignment does. A count of zero appends
    // nothing, which covers missing interior nodes and empty component lists.
    Stream& Times(int ordinal, int n)
    {
        for (int k = 0; k < n; ++k) v.push_back(ordinal);
        return *this;
    }
    // Repeats the whole group, as a loop around several assignments does: Each(2, {69, 70}) gives
    // 69 70 69 70, where two calls of Times would give 69 69 70 70.
    Stream& Each(int n, std::vector<int> ordinals)
    {
        for (int k = 0; k < n; ++k) v.insert(v.end(), ordinals.begin(), ordinals.end());
        return *this;
    }
};

// Ordinals 28 to 68 for n intervals and c components.
Stream Common(int n, int c)
{
    // Zero intervals still have node 0 but no interior, so the count is held at 0 and does not go
    // to -1.
    const int nodes = n + 1, interior = n > 1 ? n - 1 : 0;
    Stream s;
    s.Range(1, 27).Range(28, 36).Times(37, interior).Times(38, interior).Times(39, interior * c).Times(40, interior * c);
    s.Times(41, interior);
    for (int k : {42, 43, 44, 45, 46, 47, 48, 49}) s.Times(k, nodes);
    s.Times(50, 1).Times(51, nodes).Range(52, 53);
    // Composition assignments run over nodes and components: five intervals and three components
    // repeat each of these 18 times.
    for (int k : {54, 55, 56, 57, 58}) s.Times(k, nodes * c);
    s.Times(59, c).Range(60, 61).Times(62, c).Times(63, 1).Times(64, c).Range(65, 66).Times(67, c).Times(68, 1);
    return s;
}

TEST(PipeInt2Assignments, StreamsFollowFlowModePressureDrivingAndStages)
{
    struct Case {
        const char* what;
        Options o;
        std::vector<int> expected;
    };
    std::vector<Case> cases;
    {
        // One interval, one component, the block's empty options: no interior, flows bounded,
        // the duty fixed, the outlet pressure fixed.
        Options o;
        o.npts = 1;
        o.comps = 1;
        o.rflow = o.pdriven = false;
        o.phases = o.initialize = o.momcalc = o.htopt = "";
        Stream s = Common(1, 1);
        // Nodes 0 and 1 each take the group 69 to 75. Ordinals 22 to 27, already in the common
        // part, come round a second time at the end, here and in the other three cases.
        s.Each(2, {69, 70, 71, 72, 73, 74, 75}).Range(76, 77).Times(88, 2).Range(95, 96).Range(100, 101).Range(22, 27);
        cases.push_back({"one interval", o, s.v});
    }
    {
        // Reverse flow, pressure driven, start-up stage 1, vapour only, a wall.
        Options o;
        o.phases = "vapor-only";
        o.initialize = "Stage1";
        o.eqheatcap = "Yes";
        o.hflux = "Yes";
        Stream s = Common(5, 3);
        // The group 69 to 77 is absent in this case alone, the one where reverse flow and pressure
        // driving are both on and the flow bounds are dropped.
        s.Times(80, 12).Times(83, 4).Times(84, 6).Times(85, 6).Times(93, 4).Times(94, 1).Times(97, 6).Range(100, 101).Range(22, 27);
        cases.push_back({"reverse stage 1", o, s.v});
    }
    {
        // Reverse flow, not pressure driven: bounds kept; the full model in separated two-phase.
        Options o;
        o.pdriven = false;
        o.momcalc = "Separated";
        o.htopt = "Adiabatic";
        o.momtype = "Steady";
        // The sizes given here must match npts and comps set just below, since the stream and the
        // options are built independently.
        Stream s = Common(2, 2);
        o.npts = 2;
        o.comps = 2;
        s.Each(3, {69, 70, 71, 72, 73, 74, 75}).Range(76, 77).Times(79, 2).Times(82, 1).Times(92, 1).Range(95, 96).Range(100, 101).Range(22, 27);
        cases.push_back({"separated full model", o, s.v});
    }
    {
        // No components and homogeneous liquid: the composition loops assign nothing.
        Options o;
        o.comps = 0;
        o.rflow = false;
        o.phases = "Liquid-Only";
        o.htspec = "No";
        Stream s = Common(5, 0);
        s.Each(6, {69, 70, 71, 72, 73, 74, 75}).Range(76, 77).Times(81, 4).Times(88, 6).Times(89, 4).Times(94, 1).Times(98, 6);
        s.Range(100, 101).Range(22, 27);
        cases.push_back({"no components", o, s.v});
    }
    for (const auto& c : cases) {
        ModelRun r(kModel, c.o.Config());
        ASSERT_TRUE(r.ok()) << r.error;
        // The whole sequence is compared, so an assignment that is extra, missing or out of place
        // fails.
        EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), c.expected) << c.what;
    }
}

TEST(PipeInt2Assignments, NoIntervalGivesEveryPropertyArrayNodeZero)
{
    Options o;
    // The passes refuse this size, but the assignments and sub-models come earlier, so the model
    // still builds and its arrays hold node 0.
    o.npts = 0;
    ModelRun r(kModel, o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string l = r.run->Listing();
    for (const char* line : {"indexset #22 pass=1 KT_PVAP__SET1 := {0}", "indexset #27 pass=1 KT_PFLASH3__SET1 := {0}",
                             "assign #33 NPOINTS := {} set", "assign #34 NRANGE := {0} set"})
        EXPECT_NE(l.find(line), std::string::npos) << line;
    for (const char* model : {"model PVAP_(0)", "model PFLASH3_(0)"}) EXPECT_NE(l.find(model), std::string::npos) << model;
}

TEST(PipeInt2Assignments, PolymerAttributesGoToTheActiveArraysNodes)
{
    struct Case {
        const char* phases;
        // The ordinal after it belongs to the same sub-model, as the count further down expects
        // both.
        int option;  // the ordinal of the sub-model's polymer option, 0 for none
        const char* array;
    };
    for (const Case& c : {Case{"Liquid-Only", 109, "PLIQ_"}, Case{"Liquid-FreeWater", 111, "PLIQW_"},
                          Case{"Vapor-Liquid", 113, "PFLASH2_"}, Case{"Vapor-Liquid-FreeWater", 115, "PFLASH2W_"},
                          Case{"Vapor-Liquid-Liquid", 117, "PFLASH3_"}, Case{"Vapor-Only", 0, "PVAP_"}}) {
        for (const char* init : {"No", "Stage2"}) {
            Options o;
            o.phases = c.phases;
            o.npts = 2;
            o.comps = 1;
            o.rflow = false;
            o.initialize = init;
            o.polymerprop = "Yes";
            ModelConfig config = o.Config();
            config.sets.push_back({"SEGMENTS", "{S1,S2}"});
            ModelRun r(kModel, config);
            ASSERT_TRUE(r.ok()) << r.error;
            const auto ordinals = kt_test::AssignmentOrdinals(r.run->Listing());
            // The full model and the start-up stage assign through different ordinals: 103 and 105
            // against 106 and 108.
            const bool full = std::string(init) == "No";
            auto count = [&](int k) { return std::count(ordinals.begin(), ordinals.end(), k); };
            EXPECT_EQ(count(102), 2) << c.phases;
            // Two intervals have three nodes, which gives the 3. The 6 below is three nodes by the
            // two segments S1 and S2.
            EXPECT_EQ(count(full ? 103 : 106), 3) << c.phases;
            EXPECT_EQ(count(full ? 105 : 108), 6) << c.phases;
            EXPECT_EQ(count(full ? 106 : 103), 0) << c.phases;
            // Exactly the pair of the active array runs, once per node. The eight other ordinals
            // stay at zero, and all ten do for Vapor-Only, whose option is 0.
            for (int k = 109; k <= 118; ++k) EXPECT_EQ(count(k), c.option && (k == c.option || k == c.option + 1) ? 3 : 0) << k;
            if (!c.option) continue;
            const std::string l = r.run->Listing();
            const std::string line = std::string("assign #") + std::to_string(c.option) + " " + c.array +
                                     "(2).POLYMERPROP := \"yes\" text";
            EXPECT_NE(l.find(line), std::string::npos) << line;
            EXPECT_NE(l.find(std::string(c.array) + "(0).SEGMENTS := {S1,S2} set"), std::string::npos) << c.phases;
        }
    }
}

// ---- tokens ----------------------------------------------------------------------------------

TEST(PipeInt2Tokens, CallsCarryTheirIdentifiersAndFlags)
{
    auto flags = [](const Options& o) { return Passes(ModelRun(kModel, o.Config())).callFlags; };
    Options homogeneous;  // reverse flow, full model
    Options separated;
    separated.momcalc = "Separated";
    separated.rflow = false;
    using F = std::map<int, std::set<int>>;
    // Both with the two-phase flash's viscosities and surface tension.
    const F properties{{200145984, {0}}, {200147952, {1}}, {200164240, {1}}};
    // The maps are compared whole, so a call that is not listed fails the test just as a wrong
    // flag does.
    F expected{{199990656, {0}}, {200045272, {1}}, {200084896, {1}}, {200085720, {1}}};
    expected.insert(properties.begin(), properties.end());
    EXPECT_EQ(flags(homogeneous), expected);
    expected = {{199923944, {0}}, {199990656, {0}}, {200047224, {0}}, {200047704, {1}}, {200090024, {1}}, {200170784, {0}}};
    expected.insert(properties.begin(), properties.end());
    // Separated flow without reverse flow replaces all but one of the calls particular to the
    // homogeneous run; 199990656 is common to both.
    EXPECT_EQ(flags(separated), expected);
}

TEST(PipeInt2Tokens, ConditionsAndLiteralsAreSentAsWritten)
{
    Options o;
    o.momcalc = "Separated";
    o.npts = 2;
    o.comps = 1;
    ModelRun r(kModel, o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string l = kt_test::OwnBlock(r);
    const std::string condition = kt_test::ListingLine(l, "if KT_If6 ");
    // In prefix order: under Local-Flow the test is F_(1) at or above 0, under InletOutlet-Flow it
    // is F_MAX at or above minus EPS. The listing keeps both alternatives because the option is
    // compared inside the condition.
    EXPECT_EQ(condition.substr(condition.find(": ") + 2),
              "Or And Eq \"Local-Flow\" FLOWREVBASIS Ge F_(1) 0 And Eq \"InletOutlet-Flow\" FLOWREVBASIS Ge F_MAX Negate EPS");
    for (const char* text :
         {": Lt LFVOL_(0) 1e-05", ": Gt LFVOL_(0) 0.99999", ": Lt LF_(1) 1.0", "depth=2", "KT_If78 depth=2",
          "KT_Eqn1 g+1: Minus DX Divide L NPTS", "KT_Eqn5 g+4: Minus AREA_(0) Times 0.25 Times PI Sqr DIAM",
          "Com_bal_2p_fwd g+12: Plus Times $MC_(1,\"A\") Divide 3600 TIMESCALER",
          "Plus -1 NPTS", "Negate Times 0.001 ",
          "KT_Eqn164 g+29: Minus P_(2) Plus OUT_P_P Times 100 Times Plus -0.99 Max VELFRACOUT 0.99 P_MAX",
          "KT_Eqn189 g+31: Minus FL_(0) Plus Times 99999.99999999999 Times Times Minus 1e-05 LFVOL_(0) F_(0) LF_(0)",
          "KT_Eqn191 g+31: Minus FV_(0) Plus Times 99999.99999999999 Times Times Plus -0.99999 LFVOL_(0) F_(0) VF_(0)",
          "KT_Eqn193 g+31: Minus SLIP_(0) Max 0 Plus 1 Times 10000 Minus ML_FAC1_(0) LFVOL_(0)",
          "KT_Eqn187 g+31: Minus VEL_(0) Plus Times VELL_(0) LFVOL_(0) Times VELV_(0) Minus 1 LFVOL_(0)",
          "KT_Eqn162 g+29: Plus VELFRACIN Divide VEL_(0) SONIC_VEL_IN"})
        EXPECT_NE(l.find(text), std::string::npos) << text;
    // The blending weight is 1 / 1e-05 as a double, not 100000.
    int weights = 0;
    // The window from 99999 to 100001 catches the exact double as well as a rounded 100000, and
    // the comparison inside then tells them apart. The listing's text alone would depend on how
    // numbers are printed.
    for (size_t n = r.top().symbolicBegin; n < r.top().symbolicEnd; ++n) {
        const kt::Event& e = kt::GetJournal().events[n];
        if (e.kind == kt::Event::TermReal && e.model == r.model() && e.extra().real > 99999.0 && e.extra().real < 100001.0) {
            EXPECT_EQ(e.extra().real, 1.0 / 1e-05);
            EXPECT_NE(e.extra().real, 100000.0);
            ++weights;
        }
    }
    EXPECT_EQ(weights, 12) << "two in each of the two blended forms, at three nodes";
}

// ---- published forms through the evaluator ----------------------------------------------------

Options Steady(bool reverse)
{
    // Steady momentum with five intervals and one component. The argument moves both flow switches
    // together, as the reverse-flow form needs both.
    Options o;
    o.npts = 5;
    o.comps = 1;
    o.rflow = o.pdriven = reverse;
    o.momtype = "Steady";
    return o;
}

TEST(PipeInt2Numeric, GeometryFollowsTheDiameterProfileAndGlobalPi)
{
    ModelRun r(kModel, Steady(false).Config());
    // Six decimals on purpose: with a more exact pi the areas would differ by far more than the
    // tolerance of 1e-12.
    const double pi = 3.141593, d = 0.2, dout = 0.3;
    // DX is 10 / 5 = 2, the diameter at node 2 is 0.2 + 2 * 0.1 / 5 = 0.24, and the end areas are
    // about 0.0314 and 0.0707. Each changed value in the checks, such as 0.25 for the diameter, no
    // longer fits.
    kt_test::ExpectBalanced(r,
                            {{"L", "10"}, {"DX", "2"}, {"DIAM", Num(d)}, {"DIAM_OUT", Num(dout)},
                             {"AREA_(0)", Num(pi * d * d / 4)}, {"AREA_(5)", Num(pi * dout * dout / 4)},
                             {"DIAM_(2)", Num(d + 2 * (dout - d) / 5)}},
                            {Check("KT_Eqn1", {{"DX", "2.5"}}), Check("KT_Eqn5", {{"AREA_(0)", "0.05"}}),
                             Check("KT_Eqn6", {{"AREA_(5)", "0.05"}}), Check("KT_Eqn4", 2, {{"DIAM_(2)", "0.25"}})},
                            1e-12);
}

TEST(PipeInt2Numeric, ChokeTermIsZeroUpToNinetyNinePercentOfSonic)
{
    ModelRun r(kModel, Steady(false).Config());
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"OUT_P_P", "3"}, {"P_(5)", "3"}, {"P_MAX", "500"}});
    for (const char* v : {"0.5", "0.99"}) {
        r.Values({{"VELFRACOUT", v}});
        // An exact comparison works because the larger of the fraction and 0.99 is 0.99 itself in
        // both cases, so the difference is exactly zero.
        EXPECT_EQ(r.Residual("KT_Eqn170"), 0.0) << v;
    }
    r.Values({{"VELFRACOUT", "1.0"}});
    // One hundredth above the threshold, the term is 100 * 0.01 * 500 = 500. With both pressures
    // at 3 the residual is minus that amount.
    EXPECT_NEAR(r.Residual("KT_Eqn170"), -500.0, 1e-9);
}

TEST(PipeInt2Numeric, SlipIsOneAtEqualFractionsAndNoneBelow)
{
    Options o = Steady(false);
    o.momcalc = "Separated";
    ModelRun r(kModel, o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    // The form is max(0, 1 + 10000 * (ML_FAC1_ - LFVOL_)). Equal fractions give 1, 0.4999 gives 0,
    // 0.3 is cut off at 0, and 0.50005 gives 1.5.
    r.Values({{"LFVOL_(0)", "0.5"}, {"ML_FAC1_(0)", "0.5"}, {"SLIP_(0)", "1"}});
    EXPECT_EQ(r.Residual("KT_Eqn193"), 0.0);
    r.Values({{"ML_FAC1_(0)", "0.4999"}, {"SLIP_(0)", "0"}});
    // A tolerance is needed here because 0.4999 - 0.5 is not exact in binary and is multiplied by
    // 10000. At 0.3 the cut-off makes the result exactly zero again.
    EXPECT_NEAR(r.Residual("KT_Eqn193"), 0.0, 1e-9);
    r.Values({{"ML_FAC1_(0)", "0.3"}});
    EXPECT_EQ(r.Residual("KT_Eqn193"), 0.0);
    r.Values({{"ML_FAC1_(0)", "0.50005"}, {"SLIP_(0)", "1.5"}});
    EXPECT_NEAR(r.Residual("KT_Eqn193"), 0.0, 1e-9);
}

TEST(PipeInt2Numeric, HoldupDerivativeIsScaledToOneAtAnHourTimescale)
{
    Options o = Steady(false);
    ModelRun r(kModel, o.Config());
    // Comp_bal_hom: $MC (3600 / TIMESCALER) + (F + EPS) Z - (F(i-1) + EPS) Z(i-1).
    kt_test::ExpectBalanced(r,
                            {{"TIMESCALER", "3600"}, {"$MC_(1,\"A\")", "2"}, {"F_(1)", "4"}, {"Z_(1,\"A\")", "0.5"},
                             {"F_(0)", "8"}, {"Z_(0,\"A\")", "0.5"}, {"EPS", "0"}},
                            {Check("Comp_bal_hom", 0, {{"TIMESCALER", "1800"}})}, 1e-12);
}

TEST(PipeInt2Numeric, ElevationDropIsDensityGravityRiseOverOneBar)
{
    ModelRun r(kModel, Steady(false).Config());
    // The angle is in radians, as std::sin takes it. The drop is 800 * 9.80665 * 2 * sin(0.5) /
    // 1e5, about 0.0752 bar.
    const double rho = 800, dx = 2, angle = 0.5;
    kt_test::ExpectBalanced(r,
                            {{"RHOM_(0)", Num(rho)}, {"DX", Num(dx)}, {"ANGLE", Num(angle)},
                             {"DP_ELV_(0)", Num(rho * 9.80665 * dx * std::sin(angle) / 1e5)}},
                            {Check("KT_Eqn127", 0, {{"ANGLE", "0.6"}})}, 1e-12);
}

TEST(PipeInt2Numeric, SteadyMomentumBalancesFluxChangeWithForcesOnTheArea)
{
    // Forward flow at node 1 in reverse-flow mode: the momentum gained from node 0 to node 1,
    // over UCF1, equals the pressure less elevation and friction forces on AREA_(1).
    ModelRun r(kModel, Steady(true).Config());
    const double fIn = 10, mw = 20, vIn = 2, vOut = 3, area = 0.01, rho = 50, dx = 2, angle = 0.1, dpfr = 1e-5;
    // (400 - 600) / 3600 is about -0.0556: the gas speeds up, so momentum leaves faster than it
    // enters and the pressure has to supply the difference.
    const double flux = (fIn * mw * vIn - fIn * mw * vOut) / 3600;
    const double elevation = rho * 9.80665 * (dx * std::sin(angle));
    // In pascals the parts are 5.56 for acceleration, 97.90 for elevation and 1 for friction.
    // Their sum of about 104.46 is divided by 1e5, which gives a drop of about 0.00104 bar.
    const double pdrop = (-flux / area + elevation + 1e5 * dpfr) / 1e5;
    kt_test::ExpectBalanced(r,
                            {{"F_(0)", Num(fIn)}, {"F_(1)", Num(fIn)}, {"MW_(0)", Num(mw)},
                             {"MW_(1)", Num(mw)}, {"VEL_(0)", Num(vIn)}, {"VEL_(1)", Num(vOut)}, {"AREA_(1)", Num(area)},
                             {"RHOM_(1)", Num(rho)}, {"DX", Num(dx)}, {"ANGLE", Num(angle)}, {"DP_FR_(1)", Num(dpfr)},
                             {"P_DROP_(1)", Num(pdrop)}},
                            {Check("Mom_bal_hom_ss_fwd", 0, {{"P_DROP_(1)", Num(pdrop * 1.01)}})}, 1e-12);
}

}  // namespace
