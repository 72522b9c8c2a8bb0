// The tee mixer: conformance over its options, the counts and names its statements fix, the
// distribution's sample points, and its balances and leg hydraulics against hand-made states.
#include "tee_fixture.h"
#include "teemixer.h"

#include <cmath>

namespace {

using tee_test::PolymerList;
using tee_test::kReverse;
using tee_test::TeeCase;
using tee_test::With;
using Pairs = kt_test::Pairs;

// Names the model that the runs in this file build. Mixer and AsMixer cast without a check on the
// strength of it, so neither may be handed a run of another model.
const char* const kModel = "TEEMIXER";

// Locked values shared by the polymer cases. With takes its base by value and appends to the copy,
// so these constants stay unchanged when a case adds further options to them.
const Pairs kPolyFeed{{"POLYMER_IN_FEED", "Yes"}};
const Pairs kPolyBoth{{"POLYMER_IN_FEED", "Yes"}, {"POLYMER_IN_LEG", "Yes"}};

// Builds 32 configurations, each of which becomes a test of its own. The text in what also
// supplies the test's name, and GoogleTest demands unique names, so a new case needs a text that
// still differs from the others once TestNameOf has converted it.
std::vector<TeeCase> ConformanceCases()
{
    std::vector<TeeCase> cases;
    // The last entry is Vapor-Liquid again in lower case, so the names of those cases differ from
    // their twins by letter case alone.
    const char* phases[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Liquid-FreeWater",
                            "vapor-liquid"};
    for (const char* ph : phases)
        for (bool reverse : {false, true}) {
            Pairs sets{{"VALIDPHASES", ph}};
            // The reverse variant locks three values: the phase option first, then GLOBALRFLOW and
            // PDRIVEN appended from kReverse.
            if (reverse) sets = With(sets, kReverse);
            cases.push_back({std::string(ph) + (reverse ? " reverse" : " forward"), {"A", "B", "C"}, sets, {}});
        }
    // The explicit empty braces matter: TeeCase defaults its components to A and B, and leaving
    // the member out would bring those back instead of an empty list.
    cases.push_back({"no components", {}, {}, {}});
    cases.push_back({"one component reverse", {"A"}, kReverse, {}});
    // This case and the next lock one half of kReverse each. The reverse forms need both
    // conditions, so either one alone is a configuration of its own.
    cases.push_back({"pressure driven without reverse-flow support", {"A", "B"}, {{"PDRIVEN", "true"}}, {}});
    cases.push_back({"reverse flow without pressure driving", {"A", "B"}, {{"GLOBALRFLOW", "true"}}, {}});
    // Polymer and catalyst arms.
    cases.push_back({"catalyst in the feed only", {"A", "B"}, {{"CATALYST_IN_FEED", "Yes"}}, PolymerList("2\"")});
    cases.push_back({"catalyst in the leg only", {"A", "B"}, {{"CATALYST_IN_LEG", "yes"}}, PolymerList("2\"")});
    cases.push_back({"catalyst in both", {"A", "B"}, {{"CATALYST_IN_FEED", "Yes"}, {"CATALYST_IN_LEG", "Yes"}},
                     PolymerList("2\"")});
    // Solid-Only belongs here although PropertyTiesPerValidPhases expects no property ties for it:
    // the two passes must still agree on the polymer equations when no phase ties surround them.
    for (const char* ph : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Solid-Only"}) {
        cases.push_back({std::string("polymer in the feed without sites, ") + ph, {"A", "B"},
                         With(kPolyFeed, {{"VALIDPHASES", ph}}), PolymerList("")});
    }
    cases.push_back({"polymer in the leg without sites", {"A", "B"}, {{"POLYMER_IN_LEG", "Yes"}}, PolymerList("")});
    cases.push_back({"polymer in both without sites", {"A", "B"}, kPolyBoth, PolymerList("")});
    cases.push_back({"polymer in the feed with sites, catalyst in the feed", {"A", "B"},
                     With(kPolyFeed, {{"CATALYST_IN_FEED", "Yes"}}), PolymerList("2\"")});
    cases.push_back({"polymer in the leg with sites, catalyst in the leg", {"A", "B"},
                     {{"POLYMER_IN_LEG", "Yes"}, {"CATALYST_IN_LEG", "Yes"}}, PolymerList("3\"")});
    cases.push_back({"polymer in both with sites, catalyst in the feed", {"A", "B"},
                     With(kPolyBoth, {{"CATALYST_IN_FEED", "Yes"}}), PolymerList("2\"")});
    // Ten sample points in place of the default 100 keep the model small, because equations such
    // as KT_Eqn179 have one instance per point.
    cases.push_back({"distribution on, polymer in the feed", {"A", "B"}, With(kPolyFeed, {{"DISTRIBUTION", "On"}, {"NPTSMWD", "10"}}),
                     PolymerList("")});
    // The nested With calls join two polymer values, two reverse-flow values and four more into
    // one list of eight.
    cases.push_back({"distribution on, polymer in both, reverse", {"A", "B"},
                     With(With(kPolyBoth, kReverse), {{"DISTRIBUTION", "on"}, {"NPTSMWD", "10"}, {"CATALYST_IN_FEED", "Yes"},
                                                         {"CATALYST_IN_LEG", "Yes"}}),
                     PolymerList("2\"")});
    // Leaving out SMOM must not upset the passes, whereas leaving out ZMOM makes both return -1,
    // as MissingElementsFailThePass expects. This list also has a single segment and neither sites
    // nor catalyst entries.
    cases.push_back({"SMOM not selected", {"A", "B"}, kPolyFeed,
                     {{"POLYMER", "A\""}, {"SEGMENTS", "S1\""}, {"POLY-ATT", "ZMOM\"SFLOW\""}}});
    return cases;
}

// Carries the TeeCase parameter and no state. Each test builds and destroys its model inside
// ExpectConforms, which is what makes the live block count comparable before and after.
class TeeMixerConformance : public ::testing::TestWithParam<TeeCase> {};

TEST_P(TeeMixerConformance, PassesAgreeAndNothingLeaks) { tee_test::ExpectConforms(kModel, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Configurations, TeeMixerConformance, ::testing::ValuesIn(ConformanceCases()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

}  // namespace

namespace {

using kt_test::Check;
using kt_test::Num;

// Downcasts without a check to reach the mixer's own members. The model belongs to the run, so the
// pointer returned by Run has to stay alive for as long as the reference is used.
KT_TEEMIXER& Mixer(const kt_test::ModelRun& r) { return *static_cast<KT_TEEMIXER*>(r.model()); }

// Both ends are included: Range(1, 76) yields 76 names, KT_Eqn1 to KT_Eqn76. A from above to
// yields an empty list.
std::vector<std::string> Range(int from, int to)
{
    std::vector<std::string> out;
    for (int n = from; n <= to; ++n) out.push_back("KT_Eqn" + std::to_string(n));
    return out;
}

// Statements 1 to 76 per valid-phase option, the sub-models holding the model's n components.
TEST(TeeMixerCounts, PropertyTiesPerValidPhases)
{
    // The expected total is fixed + perComponent * n. Vapor-Liquid with three components gives 19
    // + 4 * 3 = 31 instances, and Vapor-Liquid-Liquid gives 26 + 5 * 3 = 41. The lower-case row
    // must match its capitalised twin.
    const struct {
        const char* phases;
        int fixed, perComponent;
    } cases[] = {
        {"Vapor-Only", 9, 2},           {"vapor-only", 9, 2},   {"Liquid-Only", 9, 2},
        {"Vapor-Liquid", 19, 4},        {"Vapor-Liquid-Liquid", 26, 5}, {"Liquid-FreeWater", 0, 0},
        {"Vapor-Liquid-FreeWater", 0, 0}, {"Solid-Only", 0, 0},
    };
    // Zero components isolate the fixed part, one adds the share per component and three confirm
    // that the growth is linear. The first element spells out its type because the other braced
    // lists have none to deduce from.
    for (const auto& c : cases)
        for (const std::vector<std::string>& comps : {std::vector<std::string>{}, {"A"}, {"A", "B", "C"}}) {
            auto r = tee_test::Run(kModel, {c.phases, comps, {{"VALIDPHASES", c.phases}}, {}});
            ASSERT_TRUE(r->ok()) << r->error;
            const int n = static_cast<int>(comps.size());
            EXPECT_EQ(tee_test::Instances(*r, Range(1, 76)), c.fixed + c.perComponent * n) << c.phases << " n=" << n;
            EXPECT_EQ(r->problems(), "") << c.phases;
        }
}

// The balances' forms, their names and what they register; the procedure's share of the nonzeros.
TEST(TeeMixerCounts, ForwardAndReverseForms)
{
    // With three components, a count of 3 marks an equation written per component and a count of 1
    // a single one. The zeros matter as much: they prove that the other form's equations stay out,
    // as with KT_Eqn82 in reverse and KT_Eqn77 in forward.
    const struct {
        const char* what;
        Pairs sets;
        std::vector<std::pair<std::string, int>> counts;  // instances per name, n = 3
        int procNonZeros;
    } cases[] = {
        {"forward",
         {},
         {{"KT_Eqn77", 0},   {"KT_Eqn82", 1},  {"KT_Eqn83", 3},     {"KT_Eqn86", 3},
          {"KT_Eqn87", 3},   {"KT_Eqn92", 1},  {"KT_Eqn103", 1}, {"khflow", 1},       {"KT_Eqn148", 3},
          {"KT_Eqn149", 1},  {"KT_Eqn155", 1}, {"P_dropC_eq[1]", 1}, {"P_dropC_eq_rflow", 0}, {"inTrev", 0},
          {"FDPleg", 1},     {"PDInP", 0}},
         3},
        {"reverse",
         kReverse,
         {{"KT_Eqn77", 3},  {"KT_Eqn78", 1},  {"KT_Eqn79", 3},  {"KT_Eqn80", 3},  {"KT_Eqn81", 3},
          {"KT_Eqn82", 0},  {"KT_Eqn88", 1},  {"KT_Eqn99", 1},  {"Khforw", 1},
          {"zlegforw", 3},   {"khflow", 0},    {"P_dropC_eq_rflow", 1}, {"inTrev", 1},
          {"inlegTrev", 1}, {"PDInP", 1},     {"FDPleg", 0}},
         0},
    };
    for (const auto& c : cases) {
        auto r = tee_test::Run(kModel, {c.what, {"A", "B", "C"}, c.sets, {}});
        ASSERT_TRUE(r->ok()) << r->error;
        EXPECT_EQ(r->problems(), "") << c.what;
        for (auto& [name, n] : c.counts) EXPECT_EQ(r->Count(name), n) << c.what << ": " << name;
        // The forward form's 3 is the procedure's output P_DROP plus its inputs P_DROPC and P. In
        // reverse the equation P_dropC_eq_rflow takes the procedure's place, which leaves 0.
        EXPECT_EQ(r->top().procNonZeros, c.procNonZeros) << c.what;
    }
    auto reverse = tee_test::Run(kModel, {"reverse", {"A", "B"}, kReverse, {}});
    // Six floored flows contribute EPS, NS and the flow itself, 18 operands, and the four mole
    // fractions Z, OUT_P.ZREV, IN_F.Z and IN_LEG.Z bring the total to 22.
    EXPECT_EQ(tee_test::Operands(*reverse, "KT_Eqn77"), 22);
    EXPECT_EQ(tee_test::Operands(*reverse, "KT_Eqn88"), 22);
    // Operators precede their operands. Inflows are held at or above EPS / NS by Max and the
    // product's backflow at or below -EPS / NS by Min, so the factor on Z cannot reach zero. A
    // negative OUT_P.F passes through the Min and brings material in with the composition
    // OUT_P.ZREV.
    EXPECT_NE(reverse->run->Listing().find(
                  " KT_Eqn77 g+77: Plus Times Z(\"A\") Minus Plus Max Divide EPS NS IN_F.F Max Divide EPS NS IN_LEG.F Min "
                  "Negate Divide EPS NS OUT_P.F Minus Times Min Negate Divide EPS NS OUT_P.F OUT_P.ZREV(\"A\") Plus Times "
                  "Max Divide EPS NS IN_F.F IN_F.Z(\"A\") Times Max Divide EPS NS IN_LEG.F IN_LEG.Z(\"A\")\n"),
              std::string::npos);
    auto forward = tee_test::Run(kModel, {"forward", {"A", "B"}, {}, {}});
    const std::string listing = forward->run->Listing();
    // The leading newline ties the match to the start of a listing line. The whole listing is
    // printed on failure, since group offsets such as g+95 shift when an earlier equation is added
    // or removed.
    EXPECT_NE(listing.find("\nproc 63 P_dropC_eq[1] g+95 XR55IF_spminrmp: out P_DROP in P_DROPC P\n"),
              std::string::npos)
        << listing;
    // Reads as -1.0 + OUT_P.SLIP, so a zero residual puts the slip at 1.
    EXPECT_NE(listing.find(" KT_Eqn104 g+80: Plus -1.0 OUT_P.SLIP\n"), std::string::npos);
    // Reads as PLEG + (P_DROP - IN_LEG.P): the leg's pressure at the junction is its inlet
    // pressure less the applied drop.
    EXPECT_NE(listing.find(" FDPleg g+88: Plus PLEG Minus P_DROP IN_LEG.P\n"), std::string::npos);
}

// Polymer and catalyst arms by the options and the sites.
TEST(TeeMixerCounts, PolymerArms)
{
    // Components, segments and catalyst attributes number two each, so the case with 3 sites is
    // the one whose counts of 3 and 6 can be traced to the sites. In the distribution case, 20
    // instances follow from NPTSMWD 20. The first case shows that listing a polymer and a catalyst
    // adds nothing until an option places them in a stream.
    const struct {
        const char* what;
        Pairs sets;
        Pairs options;
        std::vector<std::pair<std::string, int>> counts;
    } cases[] = {
        {"nothing carried", {}, PolymerList("2\""), {{"KT_Eqn159", 0}, {"KT_Eqn167", 0}, {"KT_Eqn170", 0}}},
        {"catalyst in the leg",
         {{"CATALYST_IN_LEG", "Yes"}},
         PolymerList("2\""),
         {{"KT_Eqn159", 2}, {"KT_Eqn160", 1}, {"KT_Eqn163", 2}, {"KT_Eqn164", 1}, {"KT_Eqn161", 0}, {"KT_Eqn170", 0}}},
        {"polymer in the feed, no sites, two-phase",
         kPolyFeed,
         PolymerList(""),
         {{"KT_Eqn170", 1}, {"KT_Eqn171", 2}, {"KT_Eqn172", 1}, {"KT_Eqn183", 2}, {"KT_Eqn184", 2},
          {"KT_Eqn189", 2}, {"KT_Eqn190", 2}, {"KT_Eqn191", 1}, {"KT_Eqn192", 2}, {"KT_Eqn193", 1},
          {"KT_Eqn194", 0}, {"KT_Eqn179", 0}, {"KT_Eqn201", 0}}},
        {"polymer in both, no sites",
         kPolyBoth,
         PolymerList(""),
         {{"KT_Eqn187", 2}, {"KT_Eqn188", 2}, {"KT_Eqn183", 0}}},
        {"polymer in the leg with 3 sites, catalyst in the leg",
         {{"POLYMER_IN_LEG", "Yes"}, {"CATALYST_IN_LEG", "Yes"}},
         PolymerList("3\""),
         {{"KT_Eqn197", 6}, {"KT_Eqn198", 6}, {"KT_Eqn203", 3}, {"KT_Eqn204", 1}, {"KT_Eqn207", 6},
          {"KT_Eqn208", 6}, {"KT_Eqn211", 1}, {"KT_Eqn212", 2}, {"KT_Eqn213", 1}, {"KT_Eqn189", 0}}},
        {"distribution on, polymer in the leg",
         {{"POLYMER_IN_LEG", "Yes"}, {"DISTRIBUTION", "ON"}, {"NPTSMWD", "20"}},
         PolymerList(""),
         {{"KT_Eqn179", 20}, {"KT_Eqn181", 20}, {"KT_Eqn180", 0}, {"KT_Eqn182", 0}}},
    };
    for (const auto& c : cases) {
        auto r = tee_test::Run(kModel, {c.what, {"A", "B"}, c.sets, c.options});
        ASSERT_TRUE(r->ok()) << r->error;
        EXPECT_EQ(r->problems(), "") << c.what;
        for (auto& [name, n] : c.counts) EXPECT_EQ(r->Count(name), n) << c.what << ": " << name;
    }
}

// 10^(i / 20) truncated with the defaults U = 100000, N = 100.
TEST(TeeMixerAssignments, DistributionSamplePoints)
{
    // The exponent step is log10(100000) / 100 = 1/20. NPTSMWD and UPPER are left unset here, so
    // the expected values hold only while the model's defaults do.
    auto r = tee_test::Run(kModel, {"on", {"A"}, With(kPolyFeed, {{"DISTRIBUTION", "On"}}), PolymerList("")});
    ASSERT_TRUE(r->ok()) << r->error;
    auto& m = Mixer(*r);
    // Point 6 is 10^0.3 = 1.995, truncated to 1; point 7 would be 10^0.35 = 2.24, hence 2. The
    // index starts at 1.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(kt::at(m.RARRAY, i)->v(), 1) << i;
    EXPECT_EQ(kt::at(m.RARRAY, 20)->v(), 10);
    EXPECT_EQ(kt::at(m.RARRAY, 100)->v(), 100000);
    // Truncation makes the low points collide: points 1 to 19 give just the eight values 1 to 8,
    // while points 20 to 100 give 81 different ones, and 8 + 81 = 89.
    EXPECT_EQ(m.RSET.v().SetSize(), 89);
    EXPECT_EQ(r->problems(), "");

    // A non-positive upper limit: every point 0, one distinct point.
    auto low = tee_test::Run(kModel, {"upper -5", {"A"}, With(kPolyFeed, {{"DISTRIBUTION", "On"}, {"UPPER", "-5"}}),
                                      PolymerList("")});
    ASSERT_TRUE(low->ok()) << low->error;
    auto& l = Mixer(*low);
    EXPECT_EQ(kt::at(l.RARRAY, 1)->v(), 0);
    EXPECT_EQ(kt::at(l.RARRAY, 100)->v(), 0);
    EXPECT_TRUE(l.RSET.v() == KT_IntSetValue(0, 0));

    // Off, or no polymer: no points.
    auto off = tee_test::Run(kModel, {"off", {"A"}, kPolyFeed, PolymerList("")});
    // The element count is read instead of a point, because with the distribution off the array
    // has no element to look up.
    EXPECT_EQ(Mixer(*off).RARRAY.ElementCount(), 0);
    EXPECT_EQ(Mixer(*off).RSET.v().SetSize(), 0);
}

// Checks which assignment statements ran, by their numbers in the listing. Numbers in neither list
// are left open, so a new assignment does not disturb the test unless it renumbers those named
// here.
TEST(TeeMixerAssignments, OrdinalsPerConfiguration)
{
    auto has = [](const std::vector<int>& ords, int o) { return std::find(ords.begin(), ords.end(), o) != ords.end(); };
    const struct {
        const char* what;
        Pairs sets;
        // The absent list catches an arm that runs when it should not, which the present list
        // alone would miss: forward runs 70, 71, 81 and 85, and reverse must run none of them.
        std::vector<int> present, absent;
    } cases[] = {
        {"forward", {}, {70, 71, 81, 85, 86, 110, 112}, {114, 134, 137, 146}},
        {"reverse", kReverse, {69, 86}, {70, 71, 72, 75, 80, 81, 85}},
        {"catalyst in the leg only", {{"CATALYST_IN_LEG", "Yes"}}, {131, 132, 133, 134, 135, 136}, {128, 137}},
        {"polymer in the feed, two-phase", kPolyFeed, {114, 120, 137, 145, 148, 149}, {121, 134, 146, 150}},
        {"polymer in the leg, liquid", {{"POLYMER_IN_LEG", "Yes"}, {"VALIDPHASES", "Liquid-Only"}},
         {121, 127, 137, 152, 153}, {114, 148}},
    };
    for (const auto& c : cases) {
        auto r = tee_test::Run(kModel, {c.what, {"A", "B"}, c.sets, PolymerList("")});
        ASSERT_TRUE(r->ok()) << r->error;
        auto ords = kt_test::AssignmentOrdinals(r->run->Listing());
        for (int o : c.present) EXPECT_TRUE(has(ords, o)) << c.what << " #" << o;
        for (int o : c.absent) EXPECT_FALSE(has(ords, o)) << c.what << " #" << o;
    }
}

// What the passes do with an element they cannot find: -1, and the journal names it.
TEST(TeeMixerFailures, MissingElementsFailThePass)
{
    // In these cases the model itself is built without trouble, so ok() holds; the failure shows
    // only in the results of the two passes.
    const struct {
        const char* what;
        Pairs sets;
        Pairs options;
        bool portLacksB;
    } cases[] = {
        // POLSCALES("ZMOM") and POLSCALAR_IN("ZMOM") do not exist without ZMOM selected.
        {"ZMOM not selected", kPolyFeed, {{"POLYMER", "A\""}, {"POLY-ATT", "SMOM\""}}, false},
        // The catalyst mixing form reads each feed's catalyst attributes, which neither was given.
        {"sites and catalyst attributes, no catalyst option", kPolyFeed, PolymerList("2\""), false},
        // The forward balance runs over C itself.
        {"leg port lacks a component", {}, {}, true},
    };
    for (const auto& c : cases) {
        auto r = tee_test::Run(kModel, {c.what, {"A", "B"}, c.sets, c.options});
        ASSERT_TRUE(r->ok()) << r->error;
        // The port's list is replaced after Run, which has already executed once with full lists.
        // The second Execute is what makes the passes meet the shorter list, and the results read
        // below are from that run.
        if (c.portLacksB) {
            Mixer(*r).IN_LEG.ComponentList().SetRaw(KT_StrSetValue("A\""));
            r->run->Execute();
        }
        EXPECT_EQ(r->top().countResult, -1) << c.what;
        EXPECT_EQ(r->top().symbolicResult, -1) << c.what;
        // One Missing event of any text is enough; which element it names is not compared.
        bool named = false;
        for (const kt::Event& e : kt::GetJournal().events) named = named || e.kind == kt::Event::Missing;
        EXPECT_TRUE(named) << c.what;
    }
}

// ---- residuals at states built by hand ---------------------------------------------------------

// Three of IN_F at 0.2 A, one of IN_LEG at 0.6 A: four of 0.3 A leave; enthalpies -100 and -60
// mix to -90.
const Pairs kMixed{{"IN_F.F", "3"},           {"IN_LEG.F", "1"},        {"IN_F.Z(A)", "0.2"},  {"IN_F.Z(B)", "0.8"},
                   {"IN_LEG.Z(A)", "0.6"},    {"IN_LEG.Z(B)", "0.4"},   {"F_IN", "4"},         {"Z_IN(A)", "0.3"},
                   {"Z_IN(B)", "0.7"},        {"Z(A)", "0.3"},          {"Z(B)", "0.7"},       {"OUT_P.F", "4"},
                   {"OUT_P.Z(A)", "0.3"},     {"OUT_P.Z(B)", "0.7"},    {"IN_F.H", "-100"},    {"IN_LEG.H", "-60"},
                   {"H_IN", "-90"},           {"H", "-90"},             {"OUT_P.H", "-90"},    {"OUT_P.ZREV(A)", "0.3"},
                   {"OUT_P.ZREV(B)", "0.7"},  {"OUT_P.HREV", "-90"}};

// The expected values follow from the flows: (3 * 0.2 + 1 * 0.6) / 4 = 0.3 for A and (3 * -100 + 1
// * -60) / 4 = -90 for the enthalpy. A Check's number picks the instance from zero, so 0 is A and
// 1 is B.
TEST(TeeMixerResiduals, ForwardBalancesConserveMassComponentsAndEnthalpy)
{
    auto r = tee_test::Run(kModel, {"forward", {"A", "B"}, {}, {}});
    // Each Check carries a value that departs from the balance. With IN_F.F at 3.5, for instance,
    // the feeds add up to 4.5 against an F_IN of 4.
    kt_test::ExpectBalanced(*r, kMixed,
                            {Check("KT_Eqn82", {{"IN_F.F", "3.5"}}),
                             Check("KT_Eqn83", 0, {{"IN_F.Z(A)", "0.3"}}),
                             Check("KT_Eqn83", 1, {{"IN_LEG.Z(B)", "0.5"}}),
                             Check("KT_Eqn85", {{"OUT_P.F", "4.1"}}),
                             Check("KT_Eqn86", 0, {{"Z(A)", "0.31"}}),
                             Check("KT_Eqn87", 1, {{"OUT_P.Z(B)", "0.6"}}),
                             Check("KT_Eqn92", {{"IN_LEG.H", "-50"}}),
                             Check("KT_Eqn94", {{"H", "-91"}}),
                             Check("KT_Eqn95", {{"OUT_P.H", "-91"}})});
}

// With both feeds at zero a flow-weighted mean would be 0 / 0, so KT_Eqn84 and KT_Eqn93 use plain
// means: (0.2 + 0.6) / 2 = 0.4 for A and (-100 - 60) / 2 = -80 for the enthalpy.
TEST(TeeMixerResiduals, StillFeedsTakeArithmeticMeans)
{
    auto r = tee_test::Run(kModel, {"still", {"A", "B"}, {}, {}});
    Pairs still = kMixed;
    // These pairs repeat names already in kMixed and rely on the later value winning. Z_IN(B)
    // keeps 0.7 although its plain mean is 0.6, which is why only instance 0 of KT_Eqn84 is named.
    still.insert(still.end(), {{"IN_F.F", "0"}, {"IN_LEG.F", "0"}, {"F_IN", "0.00001"}, {"Z_IN(A)", "0.4"},
                               {"H_IN", "-80"}});
    kt_test::ExpectBalanced(*r, still, {Check("KT_Eqn84", 0, {{"IN_LEG.Z(A)", "0.7"}}), Check("KT_Eqn93", {{"IN_F.H", "-90"}})});
}

// The forward state balances here as well. OUT_P.F is positive, so its Min yields the floor -EPS /
// NS; that adds 0.3 * EPS / NS through Z(A) and removes the same through OUT_P.ZREV(A). The
// reverse fractions and enthalpy must therefore equal the mixture's.
TEST(TeeMixerResiduals, ReverseFormsBalanceWithTheFloorFlows)
{
    auto r = tee_test::Run(kModel, {"reverse", {"A", "B"}, kReverse, {}});
    kt_test::ExpectBalanced(*r, kMixed,
                            {Check("KT_Eqn77", 0, {{"IN_LEG.Z(A)", "0.7"}}), Check("KT_Eqn77", 1, {{"Z(B)", "0.6"}}),
                             Check("KT_Eqn78", {{"OUT_P.F", "5"}}), Check("KT_Eqn88", {{"IN_F.H", "-90"}})},
                            1e-7);
}

TEST(TeeMixerResiduals, LegHydraulicsAndMixtureProperties)
{
    auto r = tee_test::Run(kModel, {"hydraulics", {"A", "B"}, {}, {}});
    const double pi = 3.141593, d = 0.1, v = 2, rho = 10, mw = 18, kh = 1.2, eps = 1e-5;
    const double area = pi * d * d / 4;
    const double flow = v * area * rho * 3600;
    // Multiplying v by its magnitude, not squaring it, keeps the drop's sign with the flow's
    // direction. The numbers give about 0.00432.
    const double drop = rho * mw * kh * v * (std::fabs(v) + eps) * 1e-5 / 2;
    // Volumes per mole add up, not densities: 0.4 / 20 + 0.6 / 0.05 = 12.02, so the mixture's
    // density is about 0.0832. The molar mass is a plain weighted sum, 0.4 * 18 + 0.6 * 30 = 25.2.
    const double rhoMix = 1 / (0.4 / 20 + 0.6 / 0.05);
    const Pairs state{{"DIAM", "0.1"},          {"A", Num(area)},    {"VEL", "2"},    {"RHO_LEG", "10"},
                      {"IN_LEG.F", Num(flow)},  {"MW_LEG", "18"},    {"KH", "1.2"},   {"P_DROPC", Num(drop)},
                      {"LF", "0.4"},            {"RHOL", "20"},      {"VF", "0.6"},   {"RHOV", "0.05"},
                      {"RHO", Num(rhoMix)},     {"MWL", "18"},       {"MWV", "30"},   {"MW", "25.2"}};
    kt_test::ExpectBalanced(*r, state,
                            {Check("Area", {{"DIAM", "0.2"}}), Check("Vel_eq", {{"VEL", "2.5"}}),
                             Check("Pdrop_corr", {{"KH", "1.8"}}), Check("RhoVLeq", {{"RHOV", "0.06"}}),
                             Check("MwVLeq", {{"MWV", "31"}})});
}

}  // namespace

namespace {

KT_TEEMIXER* AsMixer(KT_ModelType* m) { return static_cast<KT_TEEMIXER*>(m); }

// Forward, a product without B shortens KT_Eqn87 to one instance while KT_Eqn86 keeps two. In
// reverse, KT_Eqn77 reads OUT_P.ZREV and IN_LEG.Z for each of the model's components, so a port
// without B fails both passes; the empty counts say so. The feed's extra D drops out of the
// intersection and KT_Eqn80 stays at two.
TEST(TeeMixerLists, PortsAndSubModelsWithTheirOwnComponents)
{
    tee_test::ExpectOwnLists(
        kModel,
        {{"product lacks B, forward", {}, [](KT_ModelType* m) { return &AsMixer(m)->OUT_P.ComponentList(); }, "A\"",
          {{"KT_Eqn87", 1}, {"KT_Eqn86", 2}}},
         {"product lacks B, reverse", kReverse, [](KT_ModelType* m) { return &AsMixer(m)->OUT_P.ComponentList(); },
          "A\"", {}},
         {"feed has D besides A and B, reverse", kReverse,
          [](KT_ModelType* m) { return &AsMixer(m)->IN_F.ComponentList(); }, "A\"B\"D\"", {{"KT_Eqn80", 2}}},
         {"two-phase flash lacks A", {},
          [](KT_ModelType* m) {
              // A null from the lookup is passed on, so that ExpectOwnLists stops with its own
              // assertion instead of this lambda dereferencing it.
              auto* e = kt::at(AsMixer(m)->PFLASH2, 1);
              return e ? &e->ComponentList() : nullptr;
          },
          "B\"", {{"KT_Eqn15", 1}, {"KT_Eqn16", 1}, {"KT_Eqn14", 1}}},
         {"leg lacks B, reverse", kReverse, [](KT_ModelType* m) { return &AsMixer(m)->IN_LEG.ComponentList(); }, "A\"",
          {}}});
}

}  // namespace

namespace {

// A sample-point count typed with three zeros too many: the range of points is refused for its
// size and the run ends, instead of the machine's memory.
TEST(TeeMixerSizes, AnAbsurdSamplePointCountIsRefused)
{
    // The count still fits a 32-bit int, whose limit is 2147483647, so it is the size of the range
    // that is refused and not the number's text.
    auto r = tee_test::Run(kModel, {"huge NPTSMWD", {"A", "B"},
                                    With(kPolyFeed, {{"DISTRIBUTION", "On"}, {"NPTSMWD", "2000000000"}}),
                                    PolymerList("")});
    // The event's text is compared as well as its kind, because a Missing event also reports
    // elements that cannot be found.
    bool refused = false;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing && e.text.find("allocation failed") != std::string::npos) refused = true;
    EXPECT_TRUE(refused);
}

}  // namespace
