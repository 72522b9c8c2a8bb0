// The lumped plug-flow coolant: conformance over its options, sizes and component lists, the
// instances its statements state and their groups, counter-current indices, the option types,
// the failure below one cell, and the segment balance against a worked value.
#include "model_run.h"
#include "tubrx_coolant.h"

#include <regex>
#include <sstream>

namespace {

using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

// Every run here builds this model by name, and the cast to KT_TUBRX_COOLANT further down relies
// on the name giving that type.
const char* const kModel = "TUBRX_COOLANT";

// Returns the listing lines that start with the given word, in listing order, and keeps to one
// model: the first one that has such a line. Models listed before it without a match are passed
// over.
std::vector<std::string> Lines(const ModelRun& r, const std::string& word)
{
    std::istringstream in(r.run->Listing());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        // The test on out lets the first model header through, as nothing has been collected by
        // then. Without it the scan would end before any equation was read.
        if (line.rfind("model ", 0) == 0 && !out.empty()) break;
        // The added space makes the word match whole, so "eq" does not pick up a longer word that
        // begins with it.
        if (line.rfind(word + " ", 0) == 0) out.push_back(line);
    }
    return out;
}

// Crosses 5 cooling types, 5 phase sets, 3 driving-force models and 2 cell counts into 150
// configurations. Component lists rotate through them instead of forming a fifth loop, which would
// triple the number of runs.
std::vector<ModelConfig> ConformanceTable()
{
    std::vector<ModelConfig> out;
    const std::vector<std::vector<std::string>> lists = {{}, {"A"}, {"A", "B", "C"}};
    for (const char* ctype : {"Counter-Cool", "co-cool", "Adiabatic", "TCool-Spec", "Unknown"})
        for (const char* phases : {"Vapor-Only", "Liquid-Only", "vapor-liquid", "Vapor-Liquid-Liquid", "Liquid-FreeWater"})
            for (const char* model : {"LMTD", "Point", "other"})
                for (const char* n : {"1", "3"}) {
                    // The size before the push is the index of the configuration being built. Each
                    // phase set spans 6 entries, so the rotation repeats identically there: LMTD
                    // with 1 cell gets the empty list, LMTD with 3 gets A, Point with 1 gets A, B,
                    // C, and Point with 3 is empty again.
                    const auto& comps = lists[(out.size()) % lists.size()];
                    // The label carries all four options and the component count because the test
                    // name is made from it, and googletest needs distinct names within a suite.
                    out.push_back(MakeConfig(std::string(ctype) + " " + phases + " " + model + " NPTS " + n + " C" +
                                                 std::to_string(comps.size()),
                                             comps,
                                             {{"CTYPE", ctype}, {"CVALIDPHASES", phases}, {"TEMPDIFFMODEL", model},
                                              {"NPTS", n}}));
                }
    return out;
}

class CoolantConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(CoolantConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, CoolantConforms, ::testing::ValuesIn(ConformanceTable()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// ---- what the statements state ------------------------------------------------------------

TEST(CoolantEquations, InstanceCountIsThirteenPlusElevenPerCellPlusComponentsPerNode)
{
    // Expected counts follow 13 + 11 * NPTS + (NPTS + 2) * components and are left as sums so that
    // a mismatch can be traced to its term. Three cells with two components give 13 + 33 + 5 * 2 =
    // 56; with no components the last term vanishes and 46 remain.
    const struct {
        const char* ctype;
        const char* model;
        const char* phases;
        int npts, comps, expected;
    } cases[] = {
        {"Counter-Cool", "Point", "Vapor-Only", 1, 2, 13 + 11 + 3 * 2},
        {"Co-Cool", "LMTD", "Liquid-Only", 3, 3, 13 + 33 + 5 * 3},
        {"Counter-Cool", "LMTD", "Vapor-Liquid", 3, 2, 13 + 33 + 5 * 2},
        {"co-cool", "Point", "Vapor-Liquid-Liquid", 4, 1, 13 + 44 + 6 * 1},
        {"Counter-Cool", "Point", "Vapor-Only", 3, 0, 13 + 33},
    };
    for (const auto& c : cases) {
        std::vector<std::string> comps;
        for (int i = 0; i < c.comps; ++i) comps.push_back(std::string(1, static_cast<char>('A' + i)));
        ModelRun r(kModel, MakeConfig(c.ctype, comps,
                                      {{"CTYPE", c.ctype}, {"TEMPDIFFMODEL", c.model}, {"CVALIDPHASES", c.phases},
                                       {"NPTS", std::to_string(c.npts)}}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, c.expected) << c.ctype << " " << c.phases;
        // The count returned by the pass and the one the model stores in itself must both equal
        // the formula.
        EXPECT_EQ(static_cast<KT_TUBRX_COOLANT*>(r.model())->m_nLocalEqns, c.expected);
    }
}

TEST(CoolantEquations, AdiabaticKeepsTheStatementGroups)
{
    ModelRun r(kModel, MakeConfig("adiabatic", {"A"}, {{"CTYPE", "Adiabatic"}, {"NPTS", "2"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto eqs = Lines(r, "eq");
    ASSERT_GE(eqs.size(), 2u);
    // Only one instance comes before this one, yet it already sits in group 3. Group numbers
    // therefore belong to the statements and do not close up when a statement yields no instances.
    EXPECT_EQ(eqs[1].rfind("eq 1 KT_Eqn6 g+3: ", 0), 0u) << eqs[1];
    for (auto& e : eqs) {
        if (e.find(" KT_Eqn18 ") != std::string::npos) {
            EXPECT_NE(e.find(" g+9: "), std::string::npos) << e;
        }
    }
    // These two are the counter-current enthalpy and log-mean statements checked in the next test;
    // an adiabatic run must not state them at all.
    EXPECT_EQ(r.run->Listing().find("KT_Eqn10"), std::string::npos);
    EXPECT_EQ(r.run->Listing().find("KT_Eqn14"), std::string::npos);
}

TEST(CoolantEquations, CounterCurrentCellsTakeTheirSegmentFromTheFarEnd)
{
    ModelRun r(kModel, MakeConfig("counter", {"A"},
                                  {{"CTYPE", "Counter-Cool"}, {"TEMPDIFFMODEL", "LMTD"}, {"NPTS", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string listing = r.run->Listing();
    // Expressions are in prefix form, so "Minus T_PROF(0) T(3)" is T_PROF(0) - T(3). H is numbered
    // along the coolant flow and H_DIFF by cell, so the step to H(i) takes H_DIFF(NPTS + 1 - i):
    // with 3 cells H(1) uses H_DIFF(3) and H(3) uses H_DIFF(1).
    for (const char* line : {
             "KT_Eqn2 g+2: Minus T_PROF(0) T(3)",
             "KT_Eqn3 g+2: Minus T_PROF(3) IN_C.T",
             "KT_Eqn10 g+7: Plus Minus H(0) H(1) H_DIFF(3)",
             "KT_Eqn10 g+7: Plus Minus H(2) H(3) H_DIFF(1)",
             "KT_Eqn11[1] g+7 XR55IF_spdivi: out H_DIFF(3) in Q(3) IN_C.F",
             "KT_Eqn11[1] g+7 XR55IF_spdivi: out H_DIFF(1) in Q(1) IN_C.F",
             "KT_Eqn14[1] g+8 XR55IF_splmtd: out LMTD(1) in T(2) T_CELL(0) T(3) T_CELL(1)",
             "KT_Eqn18 g+9: Minus Q(1) Times Times UCF6 U Times Times NTUBE PI Times Times DIAM DX LMTD(1)",
             "KT_Eqn41[1] g+13 XR55IF_spminrmp: out P_DROP(1) in P_DROPR(1) P(1)",
         })
        EXPECT_NE(listing.find(line), std::string::npos) << line;

    // TEMPDIFFMODEL is left out on purpose, so this also shows that the default is the point form.
    // Cell 1 is still paired with T(3), the mirrored index.
    ModelRun point(kModel, MakeConfig("point", {"A"}, {{"CTYPE", "Counter-Cool"}, {"NPTS", "3"}}));
    EXPECT_NE(point.run->Listing().find("KT_Eqn15 g+8: Plus LMTD(1) Minus T(3) T_CELL(1)"), std::string::npos);
    // Co-current flow needs no mirroring: the inlet temperature lands on profile point 0, and cell
    // 1 uses T(0) and T(1).
    ModelRun co(kModel, MakeConfig("co", {"A"}, {{"CTYPE", "Co-Cool"}, {"TEMPDIFFMODEL", "LMTD"}, {"NPTS", "1"}}));
    const std::string col = co.run->Listing();
    EXPECT_NE(col.find("KT_Eqn4 g+2: Minus T_PROF(0) IN_C.T"), std::string::npos);
    EXPECT_NE(col.find("KT_Eqn5 g+2: Minus T_PROF(1) T(1)"), std::string::npos);
    EXPECT_NE(col.find("KT_Eqn16[1] g+8 XR55IF_splmtd: out LMTD(1) in T(0) T_CELL(0) T(1) T_CELL(1)"), std::string::npos);
    EXPECT_EQ(col.find("KT_Eqn42"), std::string::npos);
}

TEST(CoolantAssignments, PhasesPickThePropertyArrayOfEveryNode)
{
    const struct {
        const char* phases;
        const char* set;  // null: none
    } cases[] = {{"Vapor-Only", "KT_PVAP_SET1"}, {"LIQUID-ONLY", "KT_PLIQ_SET1"}, {"vapor-liquid", "KT_PFLASH2_SET1"},
                 {"Vapor-Liquid-Liquid", "KT_PFLASH3_SET1"}, {"Liquid-FreeWater", nullptr}};
    for (const auto& c : cases) {
        // Ten cells give nodes 0 to 10, which is why the chosen set lists eleven indices and
        // NEND.VALUE is 11.
        ModelRun r(kModel, MakeConfig(c.phases, {"A"}, {{"CVALIDPHASES", c.phases}, {"NPTS", "10"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string listing = r.run->Listing();
        for (const char* set : {"KT_PVAP_SET1", "KT_PLIQ_SET1", "KT_PFLASH2_SET1", "KT_PFLASH3_SET1"}) {
            // The null check comes first because a null pointer must not be compared with a
            // std::string. For Liquid-FreeWater it leaves chosen false throughout, so all four
            // sets must be empty.
            const bool chosen = c.set && std::string(set) == c.set;
            EXPECT_NE(listing.find(std::string("pass=1 ") + set + (chosen ? " := {0,1,2,3,4,5,6,7,8,9,10}" : " := {}")), std::string::npos)
                << c.phases << " " << set << "\n"
                << listing;
        }
        // These assignments must come out the same whichever phases are picked.
        for (const char* a : {"assign #13 NEND.VALUE := 11 integer", "assign #16 TEMPDIFFMODEL := \"Point\" text",
                              "assign #17 PT_DROP.SPEC := 4 spec", "assign #18 U.SPEC := 4 spec"})
            EXPECT_NE(listing.find(a), std::string::npos) << a;
        // CTYPE is not configured here, and its default must not show up as an assignment; the
        // option type supplies it, as the next test checks.
        EXPECT_EQ(listing.find("CTYPE :="), std::string::npos);
    }
}

TEST(CoolantOptions, OwnValidSetsAndDefaultsUnderTheStringParameterId)
{
    KT_COOLTYPEOPT_TUBRX_COOLANT ctype(true);
    KT_TEMPDIFFMODELTYPE_TUBRX_COOLANT model(true);
    EXPECT_STREQ(ctype.v(), "Adiabatic");
    EXPECT_STREQ(model.v(), "Point");
    EXPECT_EQ(ctype.KT_DefaultVALID()->value.SetSize(), 4);
    EXPECT_STREQ(model.KT_DefaultVALID()->value.String(0), "LMTD");
    // Compares addresses, not contents: separate instances must share one valid set.
    EXPECT_EQ(KT_TEMPDIFFMODELTYPE_TUBRX_COOLANT(true).KT_DefaultVALID(), model.KT_DefaultVALID());
    KT_External<KT_COOLTYPEOPT_TUBRX_COOLANT> e;
    EXPECT_STREQ(e.ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
    KT_Virtual<KT_TUBRX_COOLANT> v;
    EXPECT_STREQ(v.VirtualBaseType(), "Model TUBRX_COOLANT\tV7.2");
}

// Without a cell, cell 1's elements do not exist: both passes fail and the journal says which.
TEST(CoolantFailure, NoCellFailsBothPasses)
{
    // The missing element differs with the count: zero cells fail first on element 1, while -1
    // already fails on index -1.
    const struct {
        const char* n;
        const char* element;  // the first element the passes miss
    } cases[] = {{"0", "no element (1)"}, {"-1", "no element (-1)"}};
    for (auto [n, element] : cases) {
        ModelRun r(kModel, MakeConfig(n, {"A"}, {{"NPTS", n}, {"CTYPE", "Counter-Cool"}}));
        // Building the model still succeeds; the bad cell count only shows when the passes run, as
        // a result of -1 from each.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1) << n;
        EXPECT_EQ(r.top().symbolicResult, -1) << n;
        int missing = 0;
        for (const auto& e : kt::GetJournal().events) missing += e.kind == kt::Event::Missing && e.text == element;
        // At least one matching event is enough, since how often the passes miss the element is
        // not part of the rule.
        EXPECT_GT(missing, 0) << n;
    }
}

// ---- against worked values ----------------------------------------------------------------

TEST(CoolantNumerics, SegmentEnthalpyRisesByItsDifference)
{
    // Co-current, two cells: H(1) = H(0) + H_DIFF(1), H(2) = H(1) + H_DIFF(2); point driving force.
    ModelRun r(kModel, MakeConfig("co", {"A"}, {{"CTYPE", "Co-Cool"}, {"NPTS", "2"}}));
    // The base values close each balance: -250000 + 1000 = -249000, -249000 + 500 = -248500, and
    // 600 - 550 = 50. Each later entry names an equation, its zero-based instance and one changed
    // value that upsets it: H_DIFF(1) = 900 leaves the first segment off by 100, H(1) = -249100
    // the second by 100, and T(1) = 560 the driving force by 10.
    kt_test::ExpectBalanced(r,
                            {{"H(0)", "-250000"}, {"H(1)", "-249000"}, {"H(2)", "-248500"}, {"H_DIFF(1)", "1000"},
                             {"H_DIFF(2)", "500"}, {"T_CELL(1)", "600"}, {"T(1)", "550"}, {"LMTD(1)", "50"}},
                            {{"KT_Eqn12", 0, {{"H_DIFF(1)", "900"}}},
                             {"KT_Eqn12", 1, {{"H(1)", "-249100"}}},
                             {"KT_Eqn17", 0, {{"T(1)", "560"}}}});
}

}  // namespace
