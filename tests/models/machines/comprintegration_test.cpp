// The compressor head integration: conformance over its options and sizes, its counts and the
// statements each configuration states, its assignment order, the refusal of a path without
// an interval, and the published forms of its equations through the evaluator.
#include "comprintegration.h"
#include "curve_listing.h"
#include "model_run.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

using kt_test::Check;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;
using kt_test::Stated;
using Names = std::vector<std::string>;

const char* const kModel = "COMPRINTEGRATION";

// The components come before the sets and have no default, so each test says how many it uses.
ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets)
{
    return kt_test::MakeConfig(std::move(what), std::move(comps), std::move(sets));
}

// Names run A, B, C and so on, so 3 gives A, B and C and 0 gives an empty list. Beyond 26 the
// characters would no longer be letters.
std::vector<std::string> Components(int n)
{
    std::vector<std::string> c;
    for (int i = 0; i < n; ++i) c.push_back(std::string(1, static_cast<char>('A' + i)));
    return c;
}

// Covers the vapour, vapour-liquid and three-phase branches, one of them in lower case as well,
// and values such as Liquid-Only that select none of them. Both the conformance and the count
// tables run over this list.
const char* const kPhases[] = {"Vapor-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid",
                               "vapor-liquid-liquid", "Liquid-Only", ""};

// ---- conformance --------------------------------------------------------------------------

std::vector<ModelConfig> Configurations()
{
    // The full product of 7 phase values, 3 steps, 2 methods, 3 interval counts and 3 component
    // counts, 378 runs in all. One more value in any list multiplies the total.
    std::vector<ModelConfig> out;
    for (const char* v : kPhases)
        for (const char* step : {"Equal Delp", "Equal PRatio", "Other"})
            for (const char* method : {"Direct Method", "N Method"})
                for (const char* n : {"1", "2", "5"})
                    for (int c : {0, 1, 3})
                        out.push_back(Config(std::string("[") + v + "] " + step + " " + method + " n" + n + " c" +
                                                 std::to_string(c),
                                             Components(c),
                                             {{"VALIDPHASES", v},
                                              {"INTEGRATIONSTEP", step},
                                              {"INTEGRATIONMETHOD", method},
                                              {"NINTERVALS", n}}));
    return out;
}

class ComprIntegrationConforms : public ::testing::TestWithParam<ModelConfig> {};

TEST_P(ComprIntegrationConforms, PassesAgreeStreamsWellFormedNothingLeaks)
{
    kt_test::ExpectConforms(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Configurations, ComprIntegrationConforms, ::testing::ValuesIn(Configurations()),
                         [](const ::testing::TestParamInfo<ModelConfig>& i) {
                             // The index in front keeps the names unique even where two labels
                             // differ only in case or punctuation, as gtest refuses duplicate
                             // names.
                             return std::to_string(i.index) + "_" + kt_test::TestNameOf(i.param.what);
                         });

// ---- counts -------------------------------------------------------------------------------

// The instance count as the sum of its parts: both ends, the end points' phase copies, the
// pressure steps, the state equations, the interval block, the interior points' properties
// and the total head.
int Expected(int n, const std::string& phases, int c, bool steps = true)
{
    // The spellings are compared exactly, while the model ignores case. A new spelling in kPhases
    // that selects a branch must be added here too, or the expected count falls back to that of no
    // phases.
    const bool vl = phases == "Vapor-Liquid" || phases == "vapor-liquid";
    const bool three = phases == "Vapor-Liquid-FreeWater" || phases == "Vapor-Liquid-Liquid" ||
                       phases == "vapor-liquid-liquid";
    // Equations for the phase copies of one end point. The final sum doubles it for the two ends;
    // vapour alone needs no copies.
    const int ends = vl ? 8 + 2 * c : three ? 12 + 3 * c : 0;
    // Equations for the properties of one interior point. Vapour-liquid with two components gives
    // 12 + 3 * 2 = 18.
    const int interior = phases == "Vapor-Only" ? 4 + c : vl ? 12 + 3 * c : three ? 16 + 4 * c : 0;
    // Five intervals, vapour only and no components give 8 + 0 + 5 + 6 + 20 + 16 + 1 = 56. One
    // interval has no interior point, so that term vanishes. The formula holds only for n of at
    // least 1.
    return 8 + 2 * ends + (steps ? n : 0) + (n + 1) + 4 * n + (n - 1) * interior + 1;
}

struct CountCase {
    int n;
    const char* phases;
    int c;
    const char* step;
};

class ComprIntegrationCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ComprIntegrationCounts, AddUpAsTheirParts)
{
    const auto& k = GetParam();
    // The integration method is not set, so these counts are for its default; the conformance
    // table is where both methods are run.
    ModelRun r(kModel, Config("count", Components(k.c),
                              {{"VALIDPHASES", k.phases}, {"NINTERVALS", std::to_string(k.n)}, {"INTEGRATIONSTEP", k.step}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // "Other" matches neither step option, so no pressure-step equation is stated and the count
    // drops by n.
    const bool steps = std::string(k.step) != "Other";
    EXPECT_EQ(r.top().countResult, Expected(k.n, k.phases, k.c, steps));
    EXPECT_EQ(r.top().symbolicResult, r.top().countResult);
}

std::vector<CountCase> CountCases()
{
    std::vector<CountCase> out;
    // 4 sizes, 7 phase values, 3 component counts and 3 steps give 252 cases. The size 1 is the
    // edge where interior points disappear.
    for (int n : {1, 2, 3, 5})
        for (const char* v : kPhases)
            for (int c : {0, 1, 3})
                for (const char* step : {"Equal Delp", "Equal PRatio", "Other"}) out.push_back({n, v, c, step});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ComprIntegrationCounts, ::testing::ValuesIn(CountCases()));

TEST(ComprIntegrationCounts, DefaultsWithVaporOnlyGiveFiftySixAndFourPerComponent)
{
    for (int c : {0, 1, 3}) {
        ModelRun r(kModel, Config("defaults", Components(c), {{"VALIDPHASES", "Vapor-Only"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        // The default of five intervals has four interior points, and each adds one equation per
        // component, hence 4 * c.
        EXPECT_EQ(r.top().countResult, 56 + 4 * c);
        // "Equal Delp" takes the equal-difference step, at every point after the first.
        EXPECT_EQ(r.Count("KT_Eqn30"), 5);
        // One for each interior point, 2 to 5; the two end points are not included.
        EXPECT_EQ(r.Count("KT_Eqn34"), 4);
    }
}

// ---- which statements, in which group ----------------------------------------------------

// Names with their groups; a component statement once per component.
Names Each(std::initializer_list<std::pair<int, int>> namesAndGroups, int times = 1)
{
    Names out;
    // The repeat is inside the loop over statements, so two statements with times 2 come out as a
    // a b b. That matches a model that finishes one component statement before it starts the next.
    for (auto [n, g] : namesAndGroups)
        for (int i = 0; i < times; ++i) out.push_back("KT_Eqn" + std::to_string(n) + "@" + std::to_string(g));
    return out;
}

TEST(ComprIntegrationStatements, OneIntervalHasNoInteriorPointAndOneRatioStep)
{
    // With a single interval the first step is also the last, so KT_Eqn32 with its own last ratio
    // is stated once and KT_Eqn31 not at all.
    ModelRun r(kModel, Config("one interval", {"A", "B"},
                              {{"VALIDPHASES", "Vapor-Liquid"}, {"NINTERVALS", "1"}, {"INTEGRATIONSTEP", "Equal PRatio"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    using kt_test::Then;
    Names expected = Each({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}, {11, 5}, {12, 5}});
    // KT_Eqn33 occurs twice because there is one state equation per point. Point 1 is followed by
    // the interval's block, then the pressure step KT_Eqn32 and the state equation of point 2. The
    // outlet end starts with group 7.
    expected = Then(Then(Then(expected, Each({{13, 5}}, 2)), Each({{14, 5}}, 2)),
                    Each({{33, 6}, {94, 6}, {95, 6}, {97, 6}, {98, 6}, {32, 6}, {33, 6}, {99, 7}, {100, 8}, {101, 9},
                          {102, 10}, {103, 11}, {104, 11}, {105, 11}, {106, 11}, {107, 11}, {108, 11}, {109, 11}, {110, 11}}));
    // The outlet's component statements come last before the total head in group 12. The whole
    // list has 40 entries, as the count formula gives: 8 + 24 + 1 + 2 + 4 + 0 + 1.
    expected = Then(Then(Then(expected, Each({{111, 11}}, 2)), Each({{112, 11}}, 2)), Each({{128, 12}}));
    EXPECT_EQ(Stated(r.run->Listing()), expected);
}

// The text of every eq line of the listing.
std::string Equations(const std::string& listing)
{
    std::istringstream in(listing);
    std::string line, out;
    while (std::getline(in, line))
        if (line.rfind("eq ", 0) == 0) out += line + "\n";
    return out;
}

TEST(ComprIntegrationStatements, TheTotalHeadSumsTheIntervalsAsTheyStandNow)
{
    ModelRun r(kModel, Config("three intervals", {"A"}, {{"NINTERVALS", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The sum has one HEAD term per interval, so it must follow the 3 set here and not the default
    // 5. The space after the name keeps a longer statement name from matching.
    EXPECT_EQ(kt_test::ListingLine(r.run->Listing(), "KT_Eqn128 "),
              "KT_Eqn128 g+12: Minus POLYHEAD Sigma HEAD(1) HEAD(2) HEAD(3) End");
}

TEST(ComprIntegrationStatements, EachStepOptionNamesOnlyItsOwnVariables)
{
    // "Equal DelP" is spelt with another case than in the other tests and has to select the same
    // step.
    ModelRun delp(kModel, Config("delp", {"A"}, {{"INTEGRATIONSTEP", "Equal DelP"}}));
    ASSERT_TRUE(delp.ok()) << delp.error;
    const std::string byDifference = Equations(delp.run->Listing());
    EXPECT_EQ(byDifference.find("PRATIO"), std::string::npos);
    // The last step is like the others: the outlet pressure PRES(6) is PRES(5) plus DELP, with no
    // separate remainder.
    EXPECT_NE(byDifference.find("KT_Eqn30 g+6: Minus PRES(6) Plus PRES(5) DELP"), std::string::npos);
    ModelRun ratio(kModel, Config("ratio", {"A"}, {{"INTEGRATIONSTEP", "Equal PRatio"}}));
    ASSERT_TRUE(ratio.ok()) << ratio.error;
    EXPECT_EQ(ratio.Count("KT_Eqn30"), 0);
    EXPECT_EQ(Equations(ratio.run->Listing()).find("DELP"), std::string::npos);
    // Points 2 to 5 use the common ratio, and point 6 uses KT_Eqn32 with PRATIOLASTSTEP. Together
    // they are the five steps of the default.
    EXPECT_EQ(ratio.Count("KT_Eqn31"), 4);
    EXPECT_EQ(ratio.Count("KT_Eqn32"), 1);
    EXPECT_EQ(kt_test::ListingLine(ratio.run->Listing(), "KT_Eqn32 "), "KT_Eqn32 g+6: Minus PRES(6) Times PRES(5) PRATIOLASTSTEP");
    // The lower-case value selects the other head equation in each of the five intervals and
    // leaves none of the direct form behind.
    ModelRun method(kModel, Config("n method", {"A"}, {{"INTEGRATIONMETHOD", "n method"}}));
    EXPECT_EQ(method.Count("KT_Eqn96"), 5);
    EXPECT_EQ(method.Count("KT_Eqn97"), 0);
}

TEST(ComprIntegrationStatements, PhaseTestsIgnoreCaseAndOtherValuesBindNothing)
{
    struct Case {
        const char* phases;
        const char* present;
        const char* absent;
    };
    // Free water and two liquids give the same equation count, so only the statement numbers,
    // KT_Eqn54 against KT_Eqn74, show which branch was taken.
    for (const Case& k : {Case{"vapor-liquid", "KT_Eqn39", "KT_Eqn34"}, Case{"VAPOR-ONLY", "KT_Eqn34", "KT_Eqn39"},
                          Case{"vapor-liquid-freewater", "KT_Eqn54", "KT_Eqn74"},
                          Case{"Vapor-Liquid-Liquid", "KT_Eqn74", "KT_Eqn54"}}) {
        ModelRun r(kModel, Config(k.phases, {"A"}, {{"VALIDPHASES", k.phases}}));
        ASSERT_TRUE(r.ok()) << r.error;
        // Four, because the default five intervals have four interior points.
        EXPECT_EQ(r.Count(k.present), 4) << k.phases;
        EXPECT_EQ(r.Count(k.absent), 0) << k.phases;
    }
    ModelRun liquid(kModel, Config("liquid only", {"A"}, {{"VALIDPHASES", "Liquid-Only"}}));
    // These numbers cover the phase-dependent statements. 30 and 33 are skipped because the
    // pressure step and the state equation are stated whatever the phases; 31 and 32 are absent
    // because the default step is by difference.
    for (int k = 5; k <= 93; ++k)
        if (k != 30 && k != 33) {
            EXPECT_EQ(liquid.Count("KT_Eqn" + std::to_string(k)), 0) << k;
        }
    // With no phase statements this leaves 8 + 5 + 6 + 20 + 1 = 40.
    EXPECT_EQ(liquid.top().countResult, 40);
}

// ---- assignments -------------------------------------------------------------------------

TEST(ComprIntegrationAssignments, GlobalsIndexSetsOnceEachThenTheSetsAgain)
{
    ModelRun r(kModel, Config("defaults", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<int> expected;
    // Assignments 1 to 22 run in order. The eight index sets 7 to 14 are then run again as pass 1,
    // when the sizes they depend on have been assigned, so the list has 30 entries.
    for (int k = 1; k <= 22; ++k) expected.push_back(k);
    for (int k = 7; k <= 14; ++k) expected.push_back(k);
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), expected);
    const std::string l = r.run->Listing();
    // Vapour-liquid with five intervals fills the two flash sets: the end of the first with {1},
    // the second with the interior points {2,3,4,5}. The vapour-only set stays empty, so its
    // submodels are not built.
    for (const char* line : {"indexset #9 pass=0 KT_PFLASH2_SET1 := {1}", "indexset #10 pass=1 KT_PFLASH2_SET2 := {2,3,4,5}",
                             "indexset #7 pass=1 KT_PVAP_SET1 := {}", "assign #15 INTEGRATIONSTEP := \"Equal Delp\" text",
                             "assign #18 NPOINTS := {1,2,3,4,5,6} set", "assign #19 NINTVL := {1,2,3,4,5} set",
                             "assign #20 PRATIOSTEP.SPEC := 4 spec", "assign #22 PRATIOLASTSTEP := 1.375 real"})
        EXPECT_NE(l.find(line), std::string::npos) << line;
    // DELP is left without a default even though the default step uses it.
    EXPECT_EQ(l.find("DELP :="), std::string::npos);
}

// The property arrays follow the count the user typed: pass 0 reads it before the default
// would have been assigned, and the default is refused against the lock.
TEST(ComprIntegrationAssignments, OneIntervalLeavesEverySecondSetEmpty)
{
    ModelRun r(kModel, Config("one", {"A"}, {{"VALIDPHASES", "Vapor-Only"}, {"NINTERVALS", "1"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string l = r.run->Listing();
    // The second set runs from 2 up to the interval count, so 1 makes it empty. Pass 0 must
    // already see the typed value, otherwise the arrays would be sized for the default five.
    EXPECT_NE(l.find("indexset #8 pass=0 KT_PVAP_SET2 := {}"), std::string::npos);
    EXPECT_NE(l.find("assign #18 NPOINTS := {1,2} set"), std::string::npos);
    // With the set empty no PVAP submodel may be created, so none is listed.
    EXPECT_EQ(l.find("model PVAP("), std::string::npos);
}

TEST(ComprIntegrationAssignments, TheSumAggregateAddsTheIntervalHeads)
{
    ModelRun r(kModel, Config("three", {"A"}, {{"NINTERVALS", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The values are exact in binary, so 1.5 + 2.25 + 4 gives 7.75 without rounding.
    r.Values({{"HEAD(1)", "1.5"}, {"HEAD(2)", "2.25"}, {"HEAD(3)", "4"}});
    auto* m = dynamic_cast<KT_COMPRINTEGRATION*>(r.model());
    ASSERT_NE(m, nullptr);
    EXPECT_DOUBLE_EQ(m->Sigma188839424(), 7.75);
}

// ---- no interval -------------------------------------------------------------------------

TEST(ComprIntegrationFailures, FewerThanOneIntervalFailsBothPassesNamingTheCount)
{
    for (const char* n : {"0", "-1", "-3"}) {
        ModelRun r(kModel, Config(n, {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"NINTERVALS", n}}));
        // Setting up the model still succeeds with a bad count; the refusal comes from the two
        // passes, which return -1.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1) << n;
        EXPECT_EQ(r.top().symbolicResult, -1) << n;
        const std::string l = r.run->Listing();
        EXPECT_NE(l.find("status count=-1 symbolic=-1"), std::string::npos);
        // The count must be tested before the first statement. A later test would leave the inlet
        // equations already sent when the pass fails.
        EXPECT_EQ(l.find("eq "), std::string::npos) << "nothing stated before the refusal";
        bool named = false;
        // The refusal is journalled as a miss whose text names NINTERVALS, which tells the user
        // which input to change.
        for (const auto& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.text.find("NINTERVALS") != std::string::npos) named = true;
        EXPECT_TRUE(named) << n;
        EXPECT_EQ(r.problems(), "") << n;
    }
}

// ---- published forms ---------------------------------------------------------------------

constexpr double kR = 8.31433;  // kJ/(kmol K), the block's gas constant

std::string Str(double v)
{
    // Seventeen significant digits let a double survive the trip through text unchanged. Fewer
    // would add an error that the tolerances of 1e-9 below could notice.
    char b[64];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

TEST(ComprIntegrationNumeric, RealGasLawAtOneBarAndTwentyFiveCelsius)
{
    ModelRun r(kModel, Config("state", {"A"}, {{"NINTERVALS", "1"}}));
    // Z rho R T = P with P in bar (x 1e5 Pa) and R in kJ (x 1e3 J).
    kt_test::ExpectBalanced(r, {{"ZC(1)", "1"}, {"RHO(1)", "0.04034018898312348"}, {"TEMP(1)", "25"}, {"PRES(1)", "1"}},
                            {Check("KT_Eqn33", 0, {{"RHO(1)", "0.05"}})}, 1e-8);
}

TEST(ComprIntegrationNumeric, PolytropicExponentOfAnIsentropicIdealGasPairIsKappa)
{
    ModelRun r(kModel, Config("exponent", {"A"}, {{"NINTERVALS", "1"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Here the exponent is ln(P2/P1) / ln(RHO2/RHO1). The density ratio 2^(1/1.4) makes that ln 2
    // / (ln 2 / 1.4) = 1.4.
    r.Values({{"PRES(1)", "1"}, {"PRES(2)", "2"}, {"RHO(1)", "1"}, {"RHO(2)", Str(std::pow(2.0, 1 / 1.4))}, {"N(1)", "1.4"}});
    EXPECT_LT(std::fabs(r.Residual("KT_Eqn94")) / 1.4, 1e-5);
    // A wrong exponent must leave a clear residual, otherwise an equation that balanced for any
    // input would pass the first check.
    r.Values({{"N(1)", "1.3"}});
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn94")), 0.05);
}

TEST(ComprIntegrationNumeric, HeadFormsOfBothMethods)
{
    const double n = 1.3, z = 0.95, t = 40.0, mw = 28.0, p1 = 2.0, p2 = 5.0;
    // The formulas need kelvin, while the model is given TEMP in Celsius. The value nr is 0.3 /
    // 1.3, about 0.2308.
    const double T = t + 273.15, nr = (n - 1) / n;
    {
        // N method: n/(n-1) Z R T / MW [(P2/P1)^((n-1)/n) - 1], in product form with NR.
        const double head = 1 / nr * z * kR * T / mw * (std::pow(p2 / p1, nr) - 1);
        // The head comes to about 90.1. The method has to be set here, because the default is the
        // direct one.
        ModelRun r(kModel, Config("n", {"A"}, {{"NINTERVALS", "1"}, {"INTEGRATIONMETHOD", "N Method"}}));
        kt_test::ExpectBalanced(r,
                                {{"ZC(1)", Str(z)}, {"TEMP(1)", Str(t)}, {"MW", Str(mw)}, {"PRES(1)", Str(p1)},
                                 {"PRES(2)", Str(p2)}, {"NR(1)", Str(nr)}, {"N(1)", Str(n)}, {"HEAD(1)", Str(head)}},
                                {Check("KT_Eqn96", {{"HEAD(1)", Str(head * 1.01)}}), Check("KT_Eqn95", {{"NR(1)", "0.3"}})},
                                1e-9);
    }
    {
        // Direct method, isothermal ideal gas: R T / MW ln(P2/P1), within EPS in the logarithm.
        const double head = kR * T / mw * std::log(p2 / p1);
        // No method is set, so KT_Eqn97 is the head equation. Its expected head is about 85.2,
        // from ln 2.5 = 0.916.
        ModelRun r(kModel, Config("direct", {"A"}, {{"NINTERVALS", "1"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        r.Values({{"ZC(1)", "1"}, {"ZC(2)", "1"}, {"TEMP(1)", Str(t)}, {"TEMP(2)", Str(t)}, {"MW", Str(mw)},
                  {"PRES(1)", Str(p1)}, {"PRES(2)", Str(p2)}, {"HEAD(1)", Str(head)}});
        EXPECT_LT(std::fabs(r.Residual("KT_Eqn97")) / head, 1e-5);
        // Ten degrees is about 3 percent of 313.15 K, so the residual has to rise well above the
        // 1e-5 allowed for the balanced case. This shows that the outlet temperature enters the
        // equation.
        r.Values({{"TEMP(2)", Str(t + 10)}});
        EXPECT_GT(std::fabs(r.Residual("KT_Eqn97")) / head, 1e-3);
    }
}

TEST(ComprIntegrationNumeric, HeadIsEfficiencyTimesEnthalpyRise)
{
    // kJ/kmol over kg/kmol to J/kg: the factor 1e6 is UCF18 with the enthalpy in GJ/kmol.
    const double peff = 0.8, h1 = -0.1, h2 = -0.09, mw = 20.0;
    // With these numbers the head is 0.8 * 0.01 * 1e6 / 20 = 400. An efficiency of 0.7 would give
    // 350, which is the disturbed case.
    const double head = peff * (h2 - h1) * 1e6 / mw;
    ModelRun r(kModel, Config("efficiency", {"A"}, {{"NINTERVALS", "1"}}));
    kt_test::ExpectBalanced(r, {{"PEFF", Str(peff)}, {"H(1)", Str(h1)}, {"H(2)", Str(h2)}, {"MW", Str(mw)}, {"HEAD(1)", Str(head)}},
                            {Check("KT_Eqn98", {{"PEFF", "0.7"}})}, 1e-9);
}

TEST(ComprIntegrationNumeric, TwoPhaseMixtureDensityAndEnthalpy)
{
    // 1/rho = VF/rhoV + (1 - VF)/rhoL, in product form.
    ModelRun r(kModel, Config("two phase", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"NINTERVALS", "2"}}));
    // Point 2 is the only interior point of two intervals. Its density follows from 0.25 / 0.5 +
    // 0.75 / 10 = 0.575, whose inverse is 1.73913, and its enthalpy from 0.25 * -0.1 + 0.75 * -0.3
    // = -0.25.
    kt_test::ExpectBalanced(r,
                            {{"RHOV(2)", "0.5"}, {"RHOL(2)", "10"}, {"VF(2)", "0.25"}, {"LF(2)", "0.75"},
                             {"RHO(2)", "1.7391304347826089"}, {"HV(2)", "-0.1"}, {"HL(2)", "-0.3"}, {"H(2)", "-0.25"}},
                            {Check("KT_Eqn52", {{"VF(2)", "0.5"}}), Check("KT_Eqn53", {{"LF(2)", "0.5"}})}, 1e-9);
}

}  // namespace
