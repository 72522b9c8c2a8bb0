// The second discretised pipe from its property sub-models on: conformance with polymers and the
// user's viscosities, the equations statements 32 to 46 add, the refusals of a polymer that is no
// component and of polymers without a liquid flash, the operands and tokens of the polymer
// statements, and the published forms of the transport properties and the outlet.
#include "pipe_int2.h"
#include "pipe_int2_run.h"

#include <cmath>

namespace {

using kt_test::Check;
using namespace pipe_int2_test;

// Ignores case, so option values such as yes, stage3 and vapor-only in the tables below match
// their capitalised spellings here, and the expected counts follow them.
bool Is(const std::string& a, const char* b) { return XRValue::CompareCI(a.c_str(), b) == 0; }

// The property array of a phase case, empty for one without.
std::string ArrayOf(const std::string& phases)
{
    // Just the first element spells out its pair type. The range's element type is deduced from
    // it, and the other braced pairs are converted to that type, so the first entry must keep its
    // explicit form if the list is reordered.
    for (auto [phase, array] : {std::pair{"Vapor-Only", "PVAP_"}, {"Liquid-Only", "PLIQ_"}, {"Liquid-FreeWater", "PLIQW_"},
                                {"Vapor-Liquid", "PFLASH2_"}, {"Vapor-Liquid-FreeWater", "PFLASH2W_"},
                                {"Vapor-Liquid-Liquid", "PFLASH3_"}})
        if (Is(phases, phase)) return array;
    // Solid-Only ends here. Callers test for the empty text before they build a path such as
    // PLIQ_(0) from the result.
    return "";
}

// Vapor-Only has an array but no liquid, so a non-empty array name alone is not enough. vapor-only
// is excluded too because the comparison ignores case, and Solid-Only fails the first half.
bool LiquidBearing(const std::string& phases) { return !ArrayOf(phases).empty() && !Is(phases, "Vapor-Only"); }

// ---- conformance ------------------------------------------------------------------------------

std::vector<ModelConfig> Configurations()
{
    // The five loops span 8 * 2 * 2 * 3 * 2 = 192 combinations. The skip below drops 6 for each of
    // the three phase texts without liquid (Vapor-Only, Solid-Only, vapor-only), which leaves 174.
    std::vector<ModelConfig> out;
    // Counts the kept configurations only, since the skip comes before the increment. It therefore
    // equals the configuration's place in the result, and adding or dropping a loop value shifts
    // the rotated options of all that follow.
    int k = 0;
    for (const char* phases : kPhases)
        for (const char* polymerprop : {"No", "Yes"})
            for (const char* liqvisc : {"No", "Yes"})
                for (const char* init : {"No", "Stage1", "Stage2"})
                    for (bool rev : {true, false}) {
                        // Polymers without a liquid flash need the user's viscosity: the refusals below.
                        if (Is(polymerprop, "Yes") && Is(liqvisc, "No") && !LiquidBearing(phases)) continue;
                        Options o;
                        o.phases = phases;
                        o.polymerprop = polymerprop;
                        o.liqvisc = liqvisc;
                        o.vapvisc = k % 2 ? "No" : "Yes";
                        o.initialize = init;
                        o.rflow = o.pdriven = rev;
                        o.momcalc = k % 3 ? "Homogeneous" : "Separated";
                        o.npts = std::array{1, 2, 5}[k % 3];
                        o.comps = std::array{1, 3}[(k / 3) % 2];
                        // The third choice names B only if there is a second component, because a
                        // polymer that is no component is refused. For example k = 4 picks three
                        // components and {A,B}.
                        o.polymer = std::array{"{}", "{A}", o.comps > 1 ? "{A,B}" : "{A}"}[(k / 2) % 3];
                        // The text {} is not empty, so it is sent as a locked empty set. An empty
                        // string would leave SEGMENTS unset, which is a different case.
                        o.segments = k % 4 < 2 ? "{S1,S2,S3}" : "{}";
                        ModelConfig c = o.Config();
                        // A node's sub-model may hold other segments than the pipe.
                        const std::string array = ArrayOf(phases);
                        // A configuration without a property array has no node 0 to give segments
                        // to, so it is passed over even when its number is a multiple of five.
                        if (k % 5 == 0 && !array.empty()) {
                            c.sets.push_back({array + "(0).SEGMENTS", "{S2,X}"});
                            // The extra set is not among the Options, so What() cannot show it.
                            // The suffix carries it into the test name.
                            c.what += " own segments";
                        }
                        out.push_back(c);
                        ++k;
                    }
    return out;
}

class PipeInt2PolymerConforms : public ::testing::TestWithParam<ModelConfig> {};

TEST_P(PipeInt2PolymerConforms, PassesAgreeStreamsWellFormedNothingLeaks)
{
    kt_test::ExpectConforms(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Configurations, PipeInt2PolymerConforms, ::testing::ValuesIn(Configurations()),
                         [](const ::testing::TestParamInfo<ModelConfig>& i) {
                             // GoogleTest needs distinct names of letters, digits and underscores.
                             // The leading index keeps two configurations apart even if their
                             // texts reduce to the same name.
                             return std::to_string(i.index) + "_" + kt_test::TestNameOf(i.param.what);
                         });

// ---- refusals -------------------------------------------------------------------------------------

TEST(PipeInt2PolymerFailures, MissingElementsFailBothPassesNamingThem)
{
    // One refusal: the options that provoke it, and the array and element that the journal must
    // report as not found.
    struct Case {
        const char* what;
        Options o;
        const char* array;  // where the element was looked for
        const char* element;
    };
    std::vector<Case> cases;
    for (bool rev : {true, false}) {
        Options o;
        o.phases = "Liquid-Only";
        o.polymerprop = "Yes";
        // Options defaults to three components, A to C, so Q cannot be found among the molecular
        // weights.
        o.polymer = "{Q}";
        o.segments = "{S1}";
        o.rflow = o.pdriven = rev;
        cases.push_back({"a polymer that is no component", o, "MWC", "Q"});
    }
    for (const char* phases : {"Vapor-Only", "Solid-Only"}) {
        Options o;
        o.phases = phases;
        o.polymerprop = "Yes";
        o.polymer = "{A}";
        o.segments = "{S1}";
        // liqvisc stays at No, so the polymer statements look for a liquid flash. These phase
        // cases have no PFLASH2_ array, and its node 0 is the first element reported missing.
        cases.push_back({phases, o, "PFLASH2_", "0"});
    }
    for (const auto& c : cases) {
        // Taken before the run exists and compared after the inner scope has destroyed it. Without
        // that scope the run's own storage would still be counted and the comparison would fail.
        const long long live = kt::GetAllocStats().live;
        {
            ModelRun r(kModel, c.o.Config());
            // The model itself must build. The refusal is expected from the two passes, as a
            // result of -1, and not as a failed set-up.
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.top().countResult, -1) << c.what;
            EXPECT_EQ(r.top().symbolicResult, -1) << c.what;
            // A result of -1 alone could come from another cause. The loop asks for a Missing
            // event of the counting pass whose object is the expected array and whose text holds
            // the expected element.
            bool named = false;
            for (const auto& e : kt::GetJournal().events)
                if (e.kind == kt::Event::Missing && e.phase == kt::Phase::Count && e.obj &&
                    kt::sim::PathOf(e.obj, r.model()) == c.array && e.text.find(c.element) != std::string::npos)
                    named = true;
            EXPECT_TRUE(named) << c.what;
            EXPECT_EQ(r.problems(), "") << c.what;
        }
        EXPECT_EQ(kt::GetAllocStats().live, live) << c.what;
    }
}

// ---- what statements 32 to 46 add ---------------------------------------------------------------------

// The counts the statements' own rules give, 32 to 46; polymers and segments as locked.
std::vector<int> Later(const Options& o, int polymers, int segments)
{
    const int N = o.npts, C = o.comps, P = polymers, S = segments;
    const bool rev = o.rflow && o.pdriven;
    // Stage1 and Stage2 are the start-up stages. An empty text is neither full nor start, so the
    // two flags are not complements of each other.
    const bool full = Is(o.initialize, "No") || Is(o.initialize, "Stage3");
    const bool start = Is(o.initialize, "Stage1") || Is(o.initialize, "Stage2");
    const std::string& v = o.phases;
    const bool vo = Is(v, "Vapor-Only"), lo = Is(v, "Liquid-Only"), lfw = Is(v, "Liquid-FreeWater"),
               vl = Is(v, "Vapor-Liquid"), three = Is(v, "Vapor-Liquid-Liquid") || Is(v, "Vapor-Liquid-FreeWater");
    const bool polymer = Is(o.polymerprop, "Yes");
    // w is the liquid viscosity equation of statement 33 and u the one of statement 46, per node.
    // With polymers and no user viscosity w is 0 and u is 1, so the equation moves from one
    // statement to the other and is not stated twice.
    const int w = Is(o.liqvisc, "No") && !Is(o.polymerprop, "No") ? 0 : 1;
    const int u = Is(o.liqvisc, "No") ? 1 : 0;
    const int s32 = vo || lo ? 5 + C : lfw || vl ? 11 + 3 * C : three ? 15 + 4 * C : 0;
    const int s33 = vo ? 8 : lo || vl ? 7 + w : lfw ? 12 + w : three ? 14 + C + w : 0;
    // For N = 5, C = 4, P = 1, S = 3, the full model in forward flow and Liquid-Only without user
    // viscosity, the terms are 4 + 5 + 0 + 20 + 20 + 1 + 30 + 4 + 60 + 5 + 5 = 154, the figure
    // tabled below.
    const int s46 = !polymer ? 0
                             : C + (2 + S) + (start ? (N - 1) * (2 + S) : 0) + (full && !rev ? (N - 1) * P * (2 + S) : 0) +
                                   (N - 1) * P * (2 + S) + (full && !rev ? 1 : 0) + (LiquidBearing(v) ? (N + 1) * (2 + S) : 0) +
                                   C + (N + 1) * (3 + C + 2 * P + u) + (rev ? 0 : 2 + S) + (2 + S);
    return {(N + 1) * s32, (N + 1) * s33, vo || Is(o.polymerprop, "No") ? N + 1 : 0, N + 1, C + 2 + (full ? 1 : 0), C + 1, 1,
            Is(o.initialize, "Stage1") ? 1 : 0, rev ? 1 : 0, 1, rev ? 1 : 0, 1, 1, N + 1, s46};
}

std::vector<int> From32(const Passes& p)
{
    const auto all = p.Added(46);
    // Added() puts statement 1 at index 0, so statement 32 is at index 31. In the result, index 0
    // is statement 32, index 1 is 33, index 2 is 34 and index 14 is 46.
    return {all.begin() + 31, all.end()};
}

TEST(PipeInt2PolymerCounts, TabledCasesAddAsTheStatementsSay)
{
    {
        ModelRun r(kModel, Options{}.Config());
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(From32(Passes(r)), (std::vector<int>{120, 48, 6, 6, 6, 4, 1, 0, 1, 1, 1, 1, 1, 6, 0}));
        // The fifteen entries above add up to 202. With the 225 equations of statements 1 to 31
        // for the same default options this gives 427, so a change to either group of statements
        // moves this total.
        EXPECT_EQ(r.top().countResult, 427);
    }
    {
        Options o;
        o.comps = 4;
        o.polymer = "{A}";
        o.segments = "{S1,S2,S3}";
        o.rflow = o.pdriven = false;
        o.phases = "Liquid-Only";
        o.polymerprop = "Yes";
        ModelRun r(kModel, o.Config());
        ASSERT_TRUE(r.ok()) << r.error;
        const auto added = From32(Passes(r));
        EXPECT_EQ(added[14], 154);
        // Liquid-Only gives 7 + w per node. Here w is 0, because polymers are on without the
        // user's viscosity, so six nodes give 42.
        EXPECT_EQ(added[1], 42);
        EXPECT_EQ(added[2], 0);
        EXPECT_EQ(r.Count("KT_Eqn286[1]"), 0);
    }
    {
        Options o;
        o.npts = 4;
        o.polymer = "{A,B}";
        o.segments = "{S1,S2}";
        o.initialize = "Stage2";
        o.momcalc = "Separated";
        o.phases = "Vapor-Liquid-Liquid";
        o.polymerprop = "Yes";
        o.liqvisc = "Yes";
        ModelRun r(kModel, o.Config());
        ASSERT_TRUE(r.ok()) << r.error;
        const auto added = From32(Passes(r));
        // With N = 4, C = 3, P = 2, S = 2 in Stage2 and reverse flow: 3 + 4 + 12 + 24 + 20 + 3 +
        // 50 + 4 = 120. The terms that need the full model or forward flow drop out.
        EXPECT_EQ(added[14], 120);
        // Three phases give 14 + C + w = 18 per node, with w back at 1 because the viscosity is
        // the user's; five nodes make 90.
        EXPECT_EQ(added[1], 90);
    }
    {
        Options o;
        o.polymer = "{A}";
        o.segments = "{S1}";
        o.phases = "Vapor-Only";
        o.polymerprop = "Yes";
        o.liqvisc = "Yes";
        ModelRun r(kModel, o.Config());
        ASSERT_TRUE(r.ok()) << r.error;
        const auto added = From32(Passes(r));
        EXPECT_EQ(added[1], 48);
        EXPECT_EQ(added[2], 6);
        // Without a liquid the (N + 1) * (2 + S) term is gone: 3 + 3 + 12 + 3 + 48 + 3 = 72.
        EXPECT_EQ(added[14], 72);
    }
    {
        Options o;
        o.npts = 2;
        ModelRun r(kModel, o.Config());
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(From32(Passes(r))[0], 60);
    }
}

// Carries the set sizes beside the options, so the expected counts need not be parsed from texts
// such as {A,B}. The two must be kept in step where a case is built.
struct LaterCase {
    Options o;
    int polymers, segments;
};
// GoogleTest finds this by argument-dependent lookup and prints the option text for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const LaterCase& c, std::ostream* os) { *os << c.o.What(); }

class PipeInt2PolymerCounts : public ::testing::TestWithParam<LaterCase> {};

TEST_P(PipeInt2PolymerCounts, EachStatementAddsWhatItsRuleGives)
{
    const auto& c = GetParam();
    ModelRun r(kModel, c.o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(From32(Passes(r)), Later(c.o, c.polymers, c.segments)) << c.o.What();
    // Equal counts per statement come from the symbolic pass alone. This line ties them to the
    // counting pass, whose total must be the same.
    EXPECT_EQ(r.top().countResult, r.top().symbolicResult);
}

std::vector<LaterCase> LaterCases()
{
    // 8 * 2 * 4 * 2 = 128 cases. The spellings yes and stage3 differ in case from the usual ones,
    // so the table also covers comparison without regard to case.
    std::vector<LaterCase> out;
    int k = 0;
    for (const char* phases : kPhases)
        for (const char* polymerprop : {"No", "yes"})
            for (const char* init : {"No", "Stage1", "Stage2", "stage3"})
                for (bool rev : {true, false}) {
                    Options o;
                    o.phases = phases;
                    o.polymerprop = polymerprop;
                    o.initialize = init;
                    o.rflow = o.pdriven = rev;
                    o.liqvisc = k % 3 ? "No" : "Yes";
                    // Overrides the rotated value above, since polymers without a liquid flash and
                    // without the user's viscosity are refused and would give no counts to
                    // compare.
                    if (Is(polymerprop, "Yes") && !LiquidBearing(phases)) o.liqvisc = "Yes";
                    o.vapvisc = k % 2 ? "No" : "Yes";
                    o.momcalc = k % 4 < 2 ? "Homogeneous" : "Separated";
                    o.npts = std::array{1, 2, 4}[k % 3];
                    o.comps = std::array{2, 3}[(k / 3) % 2];
                    // One number picks the set text and also gives the expected P. Every case has
                    // at least two components, so A and B both exist.
                    const int polymers = (k / 2) % 3;
                    o.polymer = std::array{"{}", "{A}", "{A,B}"}[polymers];
                    const int segments = k % 5 < 3 ? 3 : 0;
                    o.segments = segments ? "{S1,S2,S3}" : "{}";
                    out.push_back({o, polymers, segments});
                    ++k;
                }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Options, PipeInt2PolymerCounts, ::testing::ValuesIn(LaterCases()));

// ---- operands and run-time arms ------------------------------------------------------------------

TEST(PipeInt2PolymerOperands, SumsAndRepeatedOperandsRegisterEveryOccurrence)
{
    Options o;
    o.npts = 2;
    o.comps = 4;
    o.phases = "Liquid-Only";
    o.polymerprop = "Yes";
    o.polymer = "{A}";
    o.segments = "{S1,S2}";
    o.initialize = "Stage2";
    ModelRun r(kModel, o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    const Passes p(r);
    using V = std::vector<std::string>;
    std::vector<V> group46;
    // Keeps the instances in the order in which they were counted, so the first one is the first
    // equation call of statement 46.
    for (const auto& i : p.counted)
        if (i.group == 46) group46.push_back(i.operands);
    ASSERT_FALSE(group46.empty());
    EXPECT_TRUE(group46.front().empty()) << "the molecular weights register nothing themselves";
    auto has = [&](const V& v) { return std::find(group46.begin(), group46.end(), v) != group46.end(); };
    // The segment flows appear twice, once in the weighted sum and once in the divisor. Each
    // occurrence registers its own operand, so a list with duplicates removed would not match.
    EXPECT_TRUE(has(V{"SIGMA_P_(0)", "PS(\"S1\")", "SFLOWC_(0,\"S1\")", "PS(\"S2\")", "SFLOWC_(0,\"S2\")", "SFLOWC_(0,\"S1\")",
                      "SFLOWC_(0,\"S2\")", "RHOPOL_(0)", "MWC(\"A\")", "ZMOMC_(0)"}));
    EXPECT_TRUE(has(V{"SIGMA1_(1)", "WP(1)", "SIGMA_P_(1)", "WP(1)", "SIGMA_NP_(1)"}));
    const Instance* profile = First(p, 45);
    ASSERT_NE(profile, nullptr);
    // The node number is an operand in its own right. It has no object path, so Passes records it
    // as the word index.
    EXPECT_EQ(profile->operands, (V{"L_PROF(0)", "DX", "index"}));
    // The molecular weights: one call, four equations.
    EXPECT_EQ(r.Count("KT_Eqn364[1_4]"), 1);
    EXPECT_EQ(r.Count("KT_Eqn364[1_5]"), 0);
    // The last node's closure in reverse flow, outside the full model: both arms registered.
    EXPECT_EQ(p.groupSettings.at(36), 2 * 4 + 4);
    EXPECT_EQ(p.conditionals.at(36), 2);
    EXPECT_EQ(p.added.at(36), 4 + 2);
}

TEST(PipeInt2PolymerOperands, FlashGuardedViscositiesTakeOneIndexPerNode)
{
    struct Case {
        const char *phases, *polymerprop, *condition, *fixed;
    };
    // The first three cases state the viscosity in statement 33 and the last three, with polymers,
    // in statement 46. The group number searched for below follows that split.
    for (const Case& c : {Case{"Vapor-Liquid", "No", "KT_If109", "KT_Eqn310"},
                          Case{"Vapor-Liquid-Liquid", "No", "KT_If117", "KT_Eqn332"},
                          Case{"Vapor-Liquid-FreeWater", "No", "KT_If118", "KT_Eqn334"},
                          Case{"Vapor-Liquid-Liquid", "Yes", "KT_If150", "KT_Eqn407"},
                          Case{"Vapor-Liquid", "Yes", "KT_If151", "KT_Eqn409"},
                          Case{"Vapor-Liquid-FreeWater", "Yes", "KT_If151", "KT_Eqn409"}}) {
        Options o;
        o.npts = 2;
        o.comps = 2;
        o.phases = c.phases;
        o.polymerprop = c.polymerprop;
        o.polymer = "{A}";
        o.segments = "{S1}";
        ModelRun r(kModel, o.Config());
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string l = kt_test::OwnBlock(r);
        const std::string array = ArrayOf(c.phases);
        // The trailing space ends the label, so KT_Eqn310 cannot match a longer label that begins
        // with the same characters.
        const std::string name = std::string(c.fixed) + " ";
        EXPECT_EQ(r.Count(c.fixed), 0) << "the routine's arm holds at the default values";
        int conditions = 0;
        for (int i = 0; i <= 2; ++i) {
            const std::string line = std::string("if ") + c.condition + " depth=1";
            const std::string condition = ": Le " + array + "(" + std::to_string(i) + ").VF_WIDE 1";
            // Each hit is cut at its own line end before the node's condition is looked for.
            // Otherwise the condition of a later line would be counted for this one.
            for (size_t at = l.find(line); at != std::string::npos; at = l.find(line, at + 1))
                if (l.substr(at, l.find('\n', at) - at).find(condition) != std::string::npos) ++conditions;
            // This is the other arm, which fixes the viscosity at 0.3. It is not active at the
            // default values but must still be listed for each node.
            EXPECT_NE(l.find(name + "g+" + (std::string(c.polymerprop) == "Yes" ? "46" : "33") + ": Plus -0.3 VISL_(" +
                             std::to_string(i) + ")"),
                      std::string::npos)
                << c.phases << " " << i;
        }
        // Two intervals have the nodes 0, 1 and 2, so exactly three matching conditions are
        // expected. More would mean that a node's condition is stated twice.
        EXPECT_EQ(conditions, 3) << c.phases << " " << c.condition;
    }
}

TEST(PipeInt2PolymerTokens, ParachorTreeAndCallsAsWritten)
{
    Options o;
    o.npts = 1;
    o.comps = 2;
    o.phases = "Liquid-Only";
    o.polymerprop = "Yes";
    o.polymer = "{A}";
    o.segments = "{S1,S2}";
    o.rflow = o.pdriven = false;
    ModelRun r(kModel, o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string l = kt_test::OwnBlock(r);
    // The tokens are in prefix order, with Sigma running to its End. Read back, the residual is
    // SIGMA_P_(0) less 0.001 times the fourth power of 0.001 * (parachor * RHOPOL_ * (MWC *
    // ZMOMC_)), where the parachor is the flow-weighted mean of PS.
    EXPECT_EQ(kt_test::ListingLine(l, "KT_Eqn403 "),
              "KT_Eqn403 g+46: Minus SIGMA_P_(0) Times 0.001 Power Times 0.001 Times Times Divide Sigma Times PS(\"S1\") "
              "SFLOWC_(0,\"S1\") Times PS(\"S2\") SFLOWC_(0,\"S2\") End Sigma SFLOWC_(0,\"S1\") SFLOWC_(0,\"S2\") End "
              "RHOPOL_(0) Times MWC(\"A\") ZMOMC_(0) 4");
    EXPECT_EQ(kt_test::ListingLine(l, "KT_Eqn405 "),
              "KT_Eqn405 g+46: Minus SIGMA1_(0) Plus Times WP(0) SIGMA_P_(0) Times Minus 1 WP(0) SIGMA_NP_(0)");
    // The literal is 1 / 999.89 evaluated as a double, and it must be sent with all its digits.
    EXPECT_EQ(kt_test::ListingLine(l, "KT_Eqn339 "),
              "KT_Eqn339 g+35: Minus Times 0.0010001100121013312 Times REYNO_(0) VISMX_(0) Times Times RHOM_(0) VEL_(0) DIAM_(0)");
    EXPECT_EQ(kt_test::ListingLine(l, "KT_Eqn363 "), "KT_Eqn363 g+45: Minus L_PROF(0) Times DX @i=0");
    EXPECT_EQ(kt_test::ListingLine(l, "KT_Eqn382 "), "KT_Eqn382 g+46: Minus PLIQ_(0).SFLOWC(\"S1\") SFLOWC_(0,\"S1\")");
    // Every call of the later statements with its identifier and flag.
    using F = std::map<int, std::set<int>>;
    const F flags = Passes(r).callFlags;
    // A missing call is compared as an empty set, which fails with its number printed, where at()
    // alone would throw. The flags are sets, so a call made with two different flags fails as
    // well.
    for (auto [key, flag] : {std::pair{200208328, 0}, {200223864, 1}, {200232824, 1}, {200233512, 1}, {200234344, 1},
                             {200170784, 0}})
        EXPECT_EQ(flags.count(key) ? flags.at(key) : std::set<int>{}, std::set<int>{flag}) << key;
    Options other = o;
    other.phases = "Vapor-Liquid-Liquid";
    other.polymerprop = "No";
    other.liqvisc = "No";
    // Passes copies what it needs out of the journal while it is constructed, so the flags stay
    // valid after the temporary run is gone.
    const F more = Passes(ModelRun(kModel, other.Config())).callFlags;
    for (auto [key, flag] : {std::pair{200154120, 0}, {200156440, 1}, {200159136, 0}, {200164240, 1}})
        EXPECT_EQ(more.count(key) ? more.at(key) : std::set<int>{}, std::set<int>{flag}) << key;
    other.polymerprop = "Yes";
    const F polymer = Passes(ModelRun(kModel, other.Config())).callFlags;
    for (auto [key, flag] : {std::pair{200240272, 0}, {200242896, 1}, {200243728, 1}})
        EXPECT_EQ(polymer.count(key) ? polymer.at(key) : std::set<int>{}, std::set<int>{flag}) << key;
}

// ---- published forms through the evaluator ----------------------------------------------------------

Options Small(const char* phases)
{
    // Two intervals are the fewest that leave an interior node. Both flow switches are off, which
    // selects the forward form of the equations.
    Options o;
    o.npts = 2;
    o.comps = 1;
    o.phases = phases;
    o.rflow = o.pdriven = false;
    return o;
}

TEST(PipeInt2PolymerNumeric, ReynoldsNumberVanishesAt999_89ForUnitFlowAndViscosity)
{
    ModelRun r(kModel, Small("Liquid-Only").Config());
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"VISMX_(0)", "1"}, {"RHOM_(0)", "1"}, {"VEL_(0)", "1"}, {"DIAM_(0)", "1"}, {"REYNO_(0)", "999.89"}});
    EXPECT_NEAR(r.Residual("KT_Eqn339"), 0.0, 1e-15);
    // The other four values stay at 1 from the call above. The residual is then 1000 / 999.89 - 1
    // = 0.11 / 999.89, about 1.1e-4.
    r.Values({{"REYNO_(0)", "1000"}});
    EXPECT_NEAR(r.Residual("KT_Eqn339"), 0.11 / 999.89, 1e-12);
}

TEST(PipeInt2PolymerNumeric, UserLiquidViscosityAndLengthProfile)
{
    Options o = Small("Liquid-Only");
    o.liqvisc = "Yes";
    ModelRun r(kModel, o.Config());
    const double a = -3.2, b = 1200, t = 60;
    // The viscosity is exp(a + b / (T + 273.15)) with T in degrees Celsius: 1200 / 333.15 - 3.2 is
    // about 0.402, which gives about 1.495. The profile at node 2 is 2 * 1.5 = 3. A temperature of
    // 70 or a DX of 1.6 no longer fits these results.
    kt_test::ExpectBalanced(r,
                            {{"VISCA", Num(a)}, {"VISCB", Num(b)}, {"T_(1)", Num(t)}, {"VISL_(1)", Num(std::exp(a + b / (t + 273.15)))},
                             {"DX", "1.5"}, {"L_PROF(2)", "3"}},
                            {Check("KT_Eqn287", 1, {{"T_(1)", "70"}}), Check("KT_Eqn363", 2, {{"DX", "1.6"}})}, 1e-12);
}

TEST(PipeInt2PolymerNumeric, PolymerSurfaceTensionByParachorMixedByWeight)
{
    Options o = Small("Liquid-Only");
    o.comps = 2;
    o.polymerprop = "Yes";
    o.polymer = "{A}";
    o.segments = "{S1,S2}";
    ModelRun r(kModel, o.Config());
    const double ps1 = 181.8, ps2 = 150, f1 = 2, f2 = 6, rho = 5, mw = 100, zmom = 0.2;
    // (181.8 * 2 + 150 * 6) / 8 = 157.95. With rho = 5 and mw * zmom = 20 the product is 15795, so
    // sigmaP is 0.001 * 15.795^4, about 62.24, and the mixture is 0.25 * 62.24 + 0.75 * 0.03,
    // about 15.58.
    const double parachor = (ps1 * f1 + ps2 * f2) / (f1 + f2);
    const double sigmaP = 0.001 * std::pow(0.001 * (parachor * rho * (mw * zmom)), 4);
    const double wp = 0.25, sigmaNP = 0.03;
    kt_test::ExpectBalanced(r,
                            {{"PS(\"S1\")", Num(ps1)}, {"PS(\"S2\")", Num(ps2)}, {"SFLOWC_(0,\"S1\")", Num(f1)},
                             {"SFLOWC_(0,\"S2\")", Num(f2)}, {"RHOPOL_(0)", Num(rho)}, {"MWC(\"A\")", Num(mw)},
                             {"ZMOMC_(0)", Num(zmom)}, {"SIGMA_P_(0)", Num(sigmaP)}, {"WP(0)", Num(wp)},
                             {"SIGMA_NP_(0)", Num(sigmaNP)}, {"SIGMA1_(0)", Num(wp * sigmaP + (1 - wp) * sigmaNP)}},
                            {Check("KT_Eqn403", 0, {{"PS(\"S2\")", "250"}}), Check("KT_Eqn405", 0, {{"WP(0)", "0.5"}})},
                            1e-9);
}

TEST(PipeInt2PolymerNumeric, NoOutletFlowGivesNoOutletCompositionOrEnthalpy)
{
    Options o = Small("Vapor-Liquid");
    o.momcalc = "Separated";
    ModelRun r(kModel, o.Config());
    ASSERT_TRUE(r.ok()) << r.error;
    // The phase compositions and enthalpies are deliberately not zero, so a zero outlet can come
    // only from the zero flows that multiply them.
    r.Values({{"F_(2)", "0"}, {"FV_(2)", "0"}, {"FL_(2)", "0"}, {"Y_(2,\"A\")", "0.7"}, {"X_(2,\"A\")", "0.2"},
              {"HV_(2)", "-0.1"}, {"HL_(2)", "-0.3"}, {"OUT_P_Z(\"A\")", "0"}, {"OUT_P_H", "0"}});
    EXPECT_EQ(r.Residual("KT_Eqn353"), 0.0);
    EXPECT_EQ(r.Residual("KT_Eqn354"), 0.0);
    // With flow, each phase weighs in by its share.
    r.Values({{"F_(2)", "4"}, {"FV_(2)", "1"}, {"FL_(2)", "3"}, {"OUT_P_Z(\"A\")", Num((0.7 + 3 * 0.2) / (4 + 1e-5))}});
    // Y and X keep their values from the first call. The total flow is raised by 1e-5 in the
    // divisor, so the expected fraction is 1.3 / 4.00001, slightly below 0.325.
    EXPECT_NEAR(r.Residual("KT_Eqn353"), 0.0, 1e-15);
}

}  // namespace
