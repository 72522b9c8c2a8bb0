// The tee splitter: conformance over its options, the counts and names its statements fix, the
// split fractions and balances against hand-made states; and the aggregate members of both tees.
#include "tee_fixture.h"
#include "teemixer.h"
#include "teesplitter.h"

#include <cmath>

namespace {

using kt_test::Check;
using kt_test::Num;
using tee_test::PolymerList;
using tee_test::kReverse;
using tee_test::TeeCase;
using tee_test::With;
using Pairs = kt_test::Pairs;

// The default model of this file. Two tests at the end also run TEEMIXER by name, and those must
// not go through Splitter, which casts without a check.
const char* const kModel = "TEESPLITTER";

// The splitter has one inlet, so a single option brings polymer in; the mixer needs one for the
// feed and one for the leg.
const Pairs kPolymer{{"POLYMER_IN_FEED", "Yes"}};

// Gives access to the splitter's own members, such as SF and m_nLocalEqns. The reference is good
// only while the run that owns the model is alive.
KT_TEESPLITTER& Splitter(const kt_test::ModelRun& r) { return *static_cast<KT_TEESPLITTER*>(r.model()); }

// Yields 25 configurations, twelve of them from six phase options in both flow directions. Each
// text must stay unique after TestNameOf, since it becomes part of a test name.
std::vector<TeeCase> ConformanceCases()
{
    std::vector<TeeCase> cases;
    for (const char* ph : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Liquid-FreeWater",
                           "vapor-liquid"})
        for (bool reverse : {false, true}) {
            Pairs sets{{"VALIDPHASES", ph}};
            // kReverse is appended to the phase option, so both reverse-flow conditions hold at
            // once; the case with PDRIVEN alone follows further down.
            if (reverse) sets = With(sets, kReverse);
            cases.push_back({std::string(ph) + (reverse ? " reverse" : " forward"), {"A", "B", "C"}, sets, {}});
        }
    // Empty braces override TeeCase's default components A and B; loops over components then run
    // zero times and only the fixed equations remain.
    cases.push_back({"no components", {}, {}, {}});
    cases.push_back({"one component reverse", {"A"}, kReverse, {}});
    cases.push_back({"pressure driven without reverse-flow support", {"A", "B"}, {{"PDRIVEN", "true"}}, {}});
    cases.push_back({"catalyst only", {"A", "B"}, {{"CATALYST_IN_FEED", "Yes"}}, PolymerList("2\"")});
    // The empty SITES entry selects the equations written without sites. Solid-Only is included
    // although the splitter has no property ties for it.
    for (const char* ph : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Solid-Only"})
        cases.push_back({std::string("polymer without sites, ") + ph, {"A", "B"}, With(kPolymer, {{"VALIDPHASES", ph}}),
                         PolymerList("")});
    cases.push_back({"polymer with sites and catalyst", {"A", "B"}, With(kPolymer, {{"CATALYST_IN_FEED", "Yes"}}),
                     PolymerList("2\"")});
    // The feed's catalyst attributes are left out; the products' ties stay.
    cases.push_back({"polymer with sites, no catalyst", {"A", "B"}, kPolymer, PolymerList("3\"")});
    // Five locked values in all: the polymer option, the two reverse-flow conditions, the
    // distribution switch and a small point count that keeps the run short.
    cases.push_back({"distribution on, reverse", {"A", "B"},
                     With(With(kPolymer, kReverse), {{"DISTRIBUTION", "ON"}, {"NPTSMWD", "10"}}), PolymerList("")});
    // The attribute list names only ZMOM and SFLOW, and there are no sites and no catalyst, so
    // whatever depends on SMOM has to drop out of both passes alike.
    cases.push_back({"SMOM not selected", {"A"}, kPolymer,
                     {{"POLYMER", "A\""}, {"SEGMENTS", "S1\""}, {"POLY-ATT", "ZMOM\"SFLOW\""}}});
    return cases;
}

// A separate fixture class gives the splitter its own parameter list and suite name; it holds
// nothing that could carry over from one case to the next.
class TeeSplitterConformance : public ::testing::TestWithParam<TeeCase> {};

TEST_P(TeeSplitterConformance, PassesAgreeAndNothingLeaks) { tee_test::ExpectConforms(kModel, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Configurations, TeeSplitterConformance, ::testing::ValuesIn(ConformanceCases()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// Registrations of the counting pass for the top model.
int Events(const kt_test::ModelRun& r, kt::Event::Kind kind)
{
    const auto& events = kt::GetJournal().events;
    int n = 0;
    // The range from countBegin up to, but not including, countEnd keeps the symbolic pass's
    // events out, and the model comparison keeps the sub-models' events out. Without either test
    // the totals would be too high.
    for (size_t i = r.top().countBegin; i < r.top().countEnd; ++i)
        if (events[i].kind == kind && events[i].model == r.model()) ++n;
    return n;
}

// Two-phase, no polymer, n components everywhere; the procedure call sets its group once too.
TEST(TeeSplitterCounts, EquationsInstancesAndNonzeros)
{
    // Each total is a constant plus a share per component. Flow driven with three components gives
    // 61 + 9 * 3 = 88 equations and 151 + 24 * 3 = 223 nonzeros; reverse flow gives 64 + 27 = 91
    // equations, 66 + 30 = 96 groups and 184 + 138 = 322 nonzeros. A change to an equation's
    // operands moves the nonzeros even when the equation count holds.
    const struct {
        const char* what;
        Pairs sets;
        int eqs0, eqsN, groups0, groupsN, nz0, nzN;
    } cases[] = {
        {"flow driven", {}, 61, 9, 61, 9, 151, 24},
        {"pressure driven", {{"PDRIVEN", "true"}}, 61, 9, 61, 9, 155, 24},
        {"reverse flow", kReverse, 64, 9, 66, 10, 184, 46},
    };
    // Zero, one and three components are enough to pin the constant, the share per component and
    // the linear growth between them.
    for (const auto& c : cases)
        for (const std::vector<std::string>& comps : {std::vector<std::string>{}, {"A"}, {"A", "B", "C"}}) {
            auto r = tee_test::Run(kModel, {c.what, comps, c.sets, {}});
            ASSERT_TRUE(r->ok()) << r->error;
            EXPECT_EQ(r->problems(), "") << c.what;
            const int n = static_cast<int>(comps.size());
            // This is the model's own tally of its equations, whereas the next two figures are
            // counted from the journal, so the three lines check independent records.
            EXPECT_EQ(Splitter(*r).m_nLocalEqns, c.eqs0 + c.eqsN * n) << c.what << " n=" << n;
            EXPECT_EQ(Events(*r, kt::Event::GroupLimits), c.groups0 + c.groupsN * n) << c.what << " n=" << n;
            EXPECT_EQ(Events(*r, kt::Event::NonZero), c.nz0 + c.nzN * n) << c.what << " n=" << n;
            // The ramp's one output and its two solver inputs, P_DROPC and P; P_MIN is a parameter.
            EXPECT_EQ(r->top().procNonZeros, c.sets == kReverse ? 0 : 3) << c.what;
        }
}

// The figures are those of the mixer's test of the same name: Vapor-Liquid-Liquid with three
// components gives 26 + 3 * 5 = 41. The upper-case spelling must count like the usual one.
TEST(TeeSplitterCounts, PropertyTiesPerValidPhases)
{
    const struct {
        const char* phases;
        int fixed, perComponent;
    } cases[] = {{"Vapor-Only", 9, 2}, {"VAPOR-LIQUID", 19, 4}, {"Vapor-Liquid-Liquid", 26, 5}, {"Solid-Only", 0, 0}};
    for (const auto& c : cases) {
        auto r = tee_test::Run(kModel, {c.phases, {"A", "B", "C"}, {{"VALIDPHASES", c.phases}}, {}});
        std::vector<std::string> names;
        for (int k = 1; k <= 76; ++k) names.push_back("KT_Eqn" + std::to_string(k));
        EXPECT_EQ(tee_test::Instances(*r, names), c.fixed + 3 * c.perComponent) << c.phases;
    }
}

TEST(TeeSplitterCounts, NamesGroupsAndPolymerArms)
{
    // The fragments pin names, group offsets and operand order together. Forward, sigmasf reads
    // SF("leg") + SF("product") - 1 and OutlegP reads OUT_LEG.P + (P_DROP - P_IN). With 2 sites,
    // KT_Eqn199 has 4 instances while KT_Eqn206 keeps one. Zeros show that an arm is absent, as
    // KT_Eqn201 is without a catalyst.
    const struct {
        const char* what;
        Pairs sets;
        Pairs options;
        // Most fragments start with a space and end with a newline, so a longer name or a trailing
        // operand cannot satisfy the search.
        std::vector<std::string> lines;  // listing fragments
        std::vector<std::pair<std::string, int>> counts;
    } cases[] = {
        {"forward",
         {},
         {},
         {" Pdropramp[1] g+102 XR55IF_spminrmp: out P_DROP in P_DROPC P\n", " khflow g+98: Minus KH KHEAD\n",
          " OutlegP g+96: Plus OUT_LEG.P Minus P_DROP P_IN\n", " sigmasf g+77: Plus -1.0 Sigma SF(\"leg\") SF(\"product\") End\n"},
         {{"InFTrev", 0}, {"KT_Eqn156", 2}, {"KT_Eqn157", 1}, {"PdropC", 0}}},
        {"reverse",
         kReverse,
         {},
         {" InFTrev g+105: Minus IN_F.TREV T\n", "if KT_If20 depth=1", " PdropC g+102: Minus P_DROP P_DROPC\n",
          // E1 + (E2 + (E3 - E4)), the floor EPS / NS sent whole at each occurrence.
          " KT_Eqn77 g+77: Plus Times Z(\"A\") Minus Minus Max Divide EPS NS IN_F.F Min Negate Divide EPS NS OUT_P.F "
          "Min Negate Divide EPS NS OUT_LEG.F Plus Times Min Negate Divide EPS NS OUT_LEG.F OUT_LEG.ZREV(\"A\") Minus "
          "Times Min Negate Divide EPS NS OUT_P.F OUT_P.ZREV(\"A\") Times Max Divide EPS NS IN_F.F IN_F.Z(\"A\")\n"},
         {{"Khforw", 1}, {"KT_Eqn150", 2}, {"KT_Eqn151", 1}, {"Pdropramp[1]", 0}, {"khflow", 0}}},
        {"polymer, two-phase, no sites, SMOM selected",
         kPolymer,
         PolymerList(""),
         {},
         {{"KT_Eqn177", 1}, {"KT_Eqn178", 2}, {"KT_Eqn179", 1}, {"KT_Eqn189", 2}, {"KT_Eqn190", 2},
          {"KT_Eqn191", 2}, {"KT_Eqn192", 2}, {"KT_Eqn193", 2}, {"KT_Eqn194", 2}, {"KT_Eqn195", 1},
          {"KT_Eqn196", 2}, {"KT_Eqn197", 1}, {"KT_Eqn186", 0}, {"KT_Eqn198", 0}, {"KT_Eqn199", 0},
          {"KT_Eqn168", 0}}},
        {"polymer with sites, no catalyst",
         kPolymer,
         PolymerList("2\""),
         {},
         {{"KT_Eqn199", 4}, {"KT_Eqn201", 0}, {"KT_Eqn202", 0}, {"KT_Eqn205", 2}, {"KT_Eqn206", 1},
          {"KT_Eqn209", 2}, {"KT_Eqn210", 1}, {"KT_Eqn211", 1}, {"KT_Eqn212", 2}, {"KT_Eqn213", 1}}},
        {"catalyst only",
         {{"CATALYST_IN_FEED", "yes"}},
         PolymerList("2\""),
         {},
         {{"KT_Eqn168", 2}, {"KT_Eqn169", 1}, {"KT_Eqn170", 2}, {"KT_Eqn171", 1}, {"KT_Eqn172", 2}, {"KT_Eqn173", 1},
          {"KT_Eqn177", 0}}},
    };
    for (const auto& c : cases) {
        auto r = tee_test::Run(kModel, {c.what, {"A", "B"}, c.sets, c.options});
        ASSERT_TRUE(r->ok()) << r->error;
        EXPECT_EQ(r->problems(), "") << c.what;
        // The text is taken once per case and searched for each fragment; a case with no fragments
        // is judged by its counts alone.
        const std::string listing = r->run->Listing();
        for (auto& l : c.lines) EXPECT_NE(listing.find(l), std::string::npos) << c.what << ": " << l;
        for (auto& [name, n] : c.counts) EXPECT_EQ(r->Count(name), n) << c.what << ": " << name;
    }
}

// Covers which assignments run in each configuration and what they leave behind. Assignments 85
// and 86 belong to the flow-driven case and 87 to the two pressure-driven ones, so the present and
// absent lists trade places between the first two rows.
TEST(TeeSplitterAssignments, OutletsSplitFractionsAndOrdinals)
{
    auto has = [](const std::vector<int>& ords, int o) { return std::find(ords.begin(), ords.end(), o) != ords.end(); };
    const struct {
        const char* what;
        Pairs sets;
        std::vector<int> present, absent;
    } cases[] = {
        {"flow driven", {}, {74, 78, 79, 82, 84, 85, 86}, {87, 114, 124, 130}},
        {"pressure driven", {{"PDRIVEN", "true"}}, {74, 84, 87}, {85, 86}},
        {"reverse", kReverse, {73, 87, 88}, {74, 75, 79, 82, 83, 84, 85}},
        {"catalyst only", {{"CATALYST_IN_FEED", "Yes"}}, {121, 123, 124, 129}, {114, 130, 150}},
        {"polymer, two-phase", kPolymer, {114, 120, 130, 138, 139, 147, 150, 151}, {121, 124, 148, 152}},
    };
    for (const auto& c : cases) {
        auto r = tee_test::Run(kModel, {c.what, {"A", "B"}, c.sets, PolymerList("")});
        ASSERT_TRUE(r->ok()) << r->error;
        auto ords = kt_test::AssignmentOrdinals(r->run->Listing());
        for (int o : c.present) EXPECT_TRUE(has(ords, o)) << c.what << " #" << o;
        for (int o : c.absent) EXPECT_FALSE(has(ords, o)) << c.what << " #" << o;
    }
    // Either letter case names one element of each outlet array; the leg's fraction is fixed.
    auto r = tee_test::Run(kModel, {"names", {"A"}, {}, {}});
    auto& m = Splitter(*r);
    // The lookup returns a pointer, so equality means the very same element and not merely equal
    // values. The element count of 2 below confirms that the other spelling did not create an
    // extra one.
    EXPECT_EQ(kt::at(m.SF, "PRODUCT"), kt::at(m.SF, "product"));
    EXPECT_EQ(kt::at(m.FVOL, "LEG"), kt::at(m.FVOL, "leg"));
    EXPECT_EQ(m.SF.ElementCount(), 2);
    // Only one of the two fractions can be fixed: sigmasf makes them add up to 1, so a leg at 0.3
    // already settles the product at 0.7. Fixing both would leave that equation nothing to solve
    // for.
    EXPECT_EQ(static_cast<int>(kt::at(m.SF, "leg")->SPEC().v()), 4);
    EXPECT_EQ(static_cast<int>(kt::at(m.SF, "product")->SPEC().v()), 1);
    // The distribution follows the feed's polymer alone.
    auto on = tee_test::Run(kModel, {"on", {"A"}, With(kPolymer, {{"DISTRIBUTION", "On"}}), PolymerList("")});
    // The limit and the number of points are the defaults here too, so the set has the mixer's 89
    // distinct points.
    EXPECT_EQ(Splitter(*on).RSET.v().SetSize(), 89);
}

// A feed without B is an error even in forward flow. An outlet without B is not:
// PortsWithTheirOwnComponents expects outlegzin merely to fall from two instances to one.
TEST(TeeSplitterFailures, FeedLackingAComponentFailsThePass)
{
    auto r = tee_test::Run(kModel, {"feed lacks B", {"A", "B"}, {}, {}});
    // The list is replaced only after Run has built and executed the model, so a second Execute is
    // needed before the results reflect it.
    Splitter(*r).IN_F.ComponentList().SetRaw(KT_StrSetValue("A\""));
    r->run->Execute();
    EXPECT_EQ(r->top().countResult, -1);
    EXPECT_EQ(r->top().symbolicResult, -1);
}

// ---- residuals at states built by hand ---------------------------------------------------------

// Ten of 0.2 A enter; 0.3 of it leaves by the leg, 0.7 straight on, at the feed's state.
const Pairs kSplit{{"IN_F.F", "10"},       {"F_IN", "10"},           {"SF(leg)", "0.3"},      {"SF(product)", "0.7"},
                   {"OUT_P.F", "7"},        {"OUT_LEG.F", "3"},       {"IN_F.Z(A)", "0.2"},    {"IN_F.Z(B)", "0.8"},
                   {"Z_IN(A)", "0.2"},      {"Z_IN(B)", "0.8"},       {"Z(A)", "0.2"},         {"Z(B)", "0.8"},
                   {"OUT_P.Z(A)", "0.2"},   {"OUT_LEG.Z(A)", "0.2"},  {"OUT_P.ZREV(A)", "0.2"}, {"OUT_P.ZREV(B)", "0.8"},
                   {"OUT_LEG.ZREV(A)", "0.2"}, {"OUT_LEG.ZREV(B)", "0.8"}, {"IN_F.H", "-50"},  {"H", "-50"},
                   {"H_IN", "-50"},         {"OUT_P.HREV", "-50"},    {"OUT_LEG.HREV", "-50"}};

// The outlets are 10 * 0.7 = 7 and 10 * 0.3 = 3, and composition and enthalpy pass through
// unchanged because splitting mixes nothing. The flow-driven and pressure-driven forms have
// separate equations for the outlet flows, hence the two runs.
TEST(TeeSplitterResiduals, SplitFractionsSumToOneAndTheOutletsFollowThem)
{
    auto flow = tee_test::Run(kModel, {"flow driven", {"A", "B"}, {}, {}});
    kt_test::ExpectBalanced(*flow, kSplit,
                            {Check("sfPFD", {{"OUT_P.F", "6"}}), Check("sflegFD", {{"SF(leg)", "0.4"}}),
                             Check("sigmasf", {{"SF(product)", "0.6"}}), Check("Fineq", {{"F_IN", "9"}}),
                             Check("zineq", 0, {{"Z_IN(A)", "0.3"}}), Check("outPzin", 0, {{"OUT_P.Z(A)", "0.3"}}),
                             Check("hinFD", {{"IN_F.H", "-40"}})});
    // Pressure driven: the flows follow the fractions scaled by their sum.
    auto pressure = tee_test::Run(kModel, {"pressure driven", {"A", "B"}, {{"PDRIVEN", "true"}}, {}});
    // The state of the first run serves again, since its fractions add up to 1 and scaling by that
    // sum changes nothing.
    kt_test::ExpectBalanced(*pressure, kSplit, {Check("sfPPD", {{"OUT_P.F", "6"}}), Check("sflegPD", {{"OUT_LEG.F", "4"}})});
}

// Both outlets run forward, so each Min yields the floor -EPS / NS. Each floor adds 0.2 * EPS / NS
// through Z(A) and takes the same away through its ZREV(A), which leaves 0.2 * 10 - 10 * 0.2 = 0.
// The reverse compositions and enthalpies in kSplit must match the mixture's for this to hold.
TEST(TeeSplitterResiduals, ReverseFormsBalanceWithTheFloorFlows)
{
    auto r = tee_test::Run(kModel, {"reverse", {"A", "B"}, kReverse, {}});
    kt_test::ExpectBalanced(*r, kSplit,
                            {Check("KT_Eqn77", 0, {{"IN_F.Z(A)", "0.3"}}), Check("overallbal", {{"OUT_LEG.F", "4"}}),
                             Check("meanh", {{"IN_F.H", "-40"}})},
                            1e-7);
}

// The area is about 0.007854, which makes the leg's flow about 508.94 and the correlation's drop
// about 0.00486.
TEST(TeeSplitterResiduals, LegHydraulics)
{
    auto r = tee_test::Run(kModel, {"hydraulics", {"A", "B"}, {}, {}});
    const double pi = 3.141593, d = 0.1, v = 1.5, rho = 12, mw = 20, kh = 1.8, eps = 1e-5;
    const double area = pi * d * d / 4;
    const Pairs state{{"DIAM", "0.1"},  {"A", Num(area)},   {"VEL", Num(v)}, {"RHO_LEG", Num(rho)},
                      {"OUT_LEG.F", Num(v * area * rho * 3600)}, {"MW_LEG", Num(mw)}, {"KH", Num(kh)},
                      {"P_DROPC", Num(rho * mw * kh * v * (std::fabs(v) + eps) * 1e-5 / 2)}};
    // The velocity of -1.5 tests the sign: the drop goes with v * (|v| + eps) and turns negative,
    // whereas a plain square would give nearly the same value for both directions and go
    // unnoticed.
    kt_test::ExpectBalanced(*r, state,
                            {Check("Area", {{"DIAM", "0.11"}}), Check("Vel_eq", {{"OUT_LEG.F", "1"}}),
                             Check("Pdrop_corr", {{"VEL", "-1.5"}})});
}

// In reverse flow each tee equates the leg's applied drop with the correlation's, written its own
// way round: the splitter P_DROP = P_DROPC, the mixer P_DROPC = P_DROP. The residual's sign tells.
TEST(TeeResiduals, ReverseFlowDropIsWrittenEachTeesWayRound)
{
    const struct {
        const char* model;
        const char* equation;
        const char* line;
        double residual;  // at P_DROP = 3, P_DROPC = 1
    } cases[] = {
        {"TEESPLITTER", "PdropC", " PdropC g+102: Minus P_DROP P_DROPC\n", 2.0},
        {"TEEMIXER", "P_dropC_eq_rflow", " P_dropC_eq_rflow g+95: Minus P_DROPC P_DROP\n", -2.0},
    };
    for (const auto& c : cases) {
        auto r = tee_test::Run(c.model, {"reverse", {"A", "B"}, kReverse, {}});
        ASSERT_TRUE(r->ok()) << r->error;
        EXPECT_EQ(r->problems(), "") << c.model;
        EXPECT_NE(r->run->Listing().find(c.line), std::string::npos) << c.model;
        // Residual is asked for by name alone, so there must be exactly one instance for the
        // answer to be unambiguous.
        ASSERT_EQ(r->Count(c.equation), 1) << c.model;
        // Unequal drops are needed to tell the two forms apart: 3 - 1 = 2 for the splitter and 1 -
        // 3 = -2 for the mixer. Equal drops give 0 in either order.
        r->Values({{"P_DROP", "3"}, {"P_DROPC", "1"}});
        EXPECT_DOUBLE_EQ(r->Residual(c.equation), c.residual) << c.model;
        // Only P_DROPC is set again; P_DROP keeps its 3 from the call above, so the two are now
        // equal.
        r->Values({{"P_DROPC", "3"}});
        EXPECT_DOUBLE_EQ(r->Residual(c.equation), 0.0) << c.model;
    }
}

// Three phases: 1/RHO = sum of x/rho over the phases, MW = sum of x MW.
TEST(TeeSplitterResiduals, ThreePhaseMixtureProperties)
{
    auto r = tee_test::Run(kModel, {"three phases", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, {}});
    // The terms are 0.004, 0.0075 and 12.5, so the vapour dominates and the density comes to about
    // 0.0799. In the state below, MW is 0.2 * 18 + 0.3 * 100 + 0.5 * 30 = 48.6, and the liquids'
    // RHOML values are density times molar mass, 50 * 18 = 900 and 40 * 100 = 4000.
    const double rho = 1 / (0.2 / 50 + 0.3 / 40 + 0.5 / 0.04);
    const Pairs state{{"LF1", "0.2"},  {"LF2", "0.3"},   {"VF", "0.5"},     {"RHOL1", "50"},  {"RHOL2", "40"},
                      {"RHOV", "0.04"}, {"RHO", Num(rho)}, {"MWL1", "18"},   {"MWL2", "100"},  {"MWV", "30"},
                      {"MW", "48.6"},   {"RHOML1", "900"}, {"RHOML2", "4000"}};
    kt_test::ExpectBalanced(*r, state,
                            {Check("RhoVLLeq", {{"RHOL2", "30"}}), Check("MwVLLeq", {{"LF2", "0.25"}}),
                             Check("Rhoml1VLLeq", {{"MWL1", "20"}}), Check("Rhoml2VLLeq", {{"RHOML2", "3000"}})});
}

// ---- aggregate members of both tees ------------------------------------------------------------

TEST(TeeAggregates, SumsOverComponentsOutletsAndSitesAndOneSharedUnion)
{
    auto s = tee_test::Run(kModel, {"sums", {"A", "B"}, kPolymer, PolymerList("2\"")});
    auto& m = Splitter(*s);
    // The fractions of the two outlets add up to 0.9 on purpose, apart from the 1.0 of the mole
    // fractions, so the two sums cannot be mistaken for one another.
    s->Values({{"Z(A)", "0.25"}, {"Z(B)", "0.75"}, {"VLSTDC(A)", "0.04"}, {"VLSTDC(B)", "0.08"},
               {"SF(leg)", "0.3"}, {"SF(product)", "0.6"}, {"POLSITE_IN(1,SZMOM)", "2"}, {"POLSITE_IN(2,SZMOM)", "5"},
               {"POLSITESEG_IN(S2,1,SSFLOW)", "1.5"}, {"POLSITESEG_IN(S2,2,SSFLOW)", "2.5"}});
    // The sum is 0.01 + 0.06 = 0.07. The next line expects a second member to give exactly the
    // same figure.
    EXPECT_DOUBLE_EQ(m.Sigma222837136(), 0.25 * 0.04 + 0.75 * 0.08);
    EXPECT_DOUBLE_EQ(m.Sigma222838904(), m.Sigma222837136());
    EXPECT_DOUBLE_EQ(m.Sigma222837856(), 1.0);
    EXPECT_DOUBLE_EQ(m.Sigma222808008(), 0.9);
    EXPECT_DOUBLE_EQ(m.Sigma222897856(), 7.0);
    const KT_StrSetValue segments("S2\"");
    KT_StringSetIter segment(segments);
    // The iterator has to be advanced once before it stands on S2. The sum then runs over the
    // sites for that segment alone: 1.5 + 2.5 = 4.
    ASSERT_TRUE(segment.Next());
    EXPECT_DOUBLE_EQ(m.Sigma222898520(segment), 4.0);

    // With no components the sums run over nothing and must come out as exactly zero.
    auto t = tee_test::Run("TEEMIXER", {"mixer", {}, {}, {}});
    auto& mixer = *static_cast<KT_TEEMIXER*>(t->model());
    EXPECT_EQ(mixer.Sigma222588640(), 0.0);
    EXPECT_EQ(mixer.Sigma222663704(), 0.0);
    // One static per class, shared by every instance.
    KT_TEEMIXER other;
    // Comparing addresses shows that both instances return the same object and not two equal sets,
    // so a change made through one mixer would be seen by the other.
    EXPECT_EQ(&mixer.UnionFn179897016(), &other.UnionFn179897016());
    EXPECT_EQ(mixer.UnionFn179897016().SetSize(), 0);
}

}  // namespace

namespace {

// The list cases receive a plain KT_ModelType pointer; this cast gives their lambdas the
// splitter's ports and is valid because the cases run with kModel.
KT_TEESPLITTER* AsSplitter(KT_ModelType* m) { return static_cast<KT_TEESPLITTER*>(m); }

// Forward, each outlet's equations follow its own list: removing a component from one shortens
// outlegzin or outPzin to a single instance and leaves the other at two. In reverse, KT_Eqn77
// reads OUT_LEG.ZREV for each of the model's components, so the absent B makes both passes return
// -1, which the empty counts stand for.
TEST(TeeSplitterLists, PortsWithTheirOwnComponents)
{
    tee_test::ExpectOwnLists(
        kModel,
        {{"leg product lacks B, forward", {}, [](KT_ModelType* m) { return &AsSplitter(m)->OUT_LEG.ComponentList(); },
          "A\"", {{"outlegzin", 1}, {"outPzin", 2}, {"KT_Eqn156", 1}}},
         {"leg product lacks B, reverse", kReverse,
          [](KT_ModelType* m) { return &AsSplitter(m)->OUT_LEG.ComponentList(); }, "A\"", {}},
         {"straight product lacks A, forward", {}, [](KT_ModelType* m) { return &AsSplitter(m)->OUT_P.ComponentList(); },
          "B\"", {{"outPzin", 1}, {"outlegzin", 2}}}});
}

}  // namespace
