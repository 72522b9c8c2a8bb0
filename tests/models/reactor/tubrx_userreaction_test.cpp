// The plug-flow user-kinetics sub-model: conformance over its options and sizes, the routine
// each case calls with its arguments, the assignments' codes, the phase option type, and the
// rate per unit volume against a worked value.
#include "model_run.h"
#include "tubrx_userreaction.h"

#include <sstream>

namespace {

using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* const kModel = "TUBRX_USERREACTION";

// Returns the listing lines that start with the word and a space, in listing order. The added
// space keeps "assign #1" from matching "assign #14". With no match the vector is empty, so a
// caller that takes element 0 relies on at least one such line.
std::vector<std::string> Lines(const ModelRun& r, const std::string& word)
{
    std::istringstream in(r.run->Listing());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word + " ", 0) == 0) out.push_back(line);
    return out;
}

const char* const kPhases[] = {"Vapor-Only", "liquid-only", "Liquid-FreeWater", "VAPOR-LIQUID",
                               "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "Solid-Only"};

// Two flash settings, seven phase options and two sizes give 28 configurations, and the component
// loop adds three. The text in `what` becomes the test name, and googletest refuses duplicate
// names, so a new loop dimension has to show up in that text.
std::vector<ModelConfig> ConformanceTable()
{
    std::vector<ModelConfig> out;
    for (const char* flash : {"true", "false"})
        for (const char* phases : kPhases)
            for (const char* n : {"0", "2"}) {
                std::string what = std::string("DOFLASH ") + flash + " " + phases + " sizes " + n;
                out.push_back(MakeConfig(what, {"A", "B"},
                                         {{"DOFLASH", flash}, {"VALIDPHASES", phases}, {"NR", n}, {"NBINT", n},
                                          {"NREL", n}}));
            }
    // The first element spells out its type so that the compiler can deduce the list's element
    // type; the bare braces after it would give it none. NBREL and NINT get a size here, not in
    // the loop above.
    for (auto comps : {std::vector<std::string>{}, {"A"}, {"A", "B", "C"}})
        out.push_back(MakeConfig("Vapor-Liquid, " + std::to_string(comps.size()) + " components", comps,
                                 {{"VALIDPHASES", "Vapor-Liquid"}, {"NR", "2"}, {"NBREL", "2"}, {"NINT", "2"}}));
    return out;
}

class TubrxUserConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(TubrxUserConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, TubrxUserConforms, ::testing::ValuesIn(ConformanceTable()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// ---- the routine each case calls ---------------------------------------------------------

TEST(TubrxUserRoutine, CaseChoosesRoutineStatementPhaseCodeAndCompositions)
{
    const struct {
        const char* flash;
        const char* phases;
        const char* statement;  // null: no call
        const char* entry;
        const char* compositions;  // the inputs between P and F
        int phaseCode;             // 0: not assigned
    } cases[] = {
        {"true", "Vapor-Liquid", "KT_Eqn1", "XR55IF_sprpusr", R"(Z("A") Z("B"))", 0},
        {"false", "vapor-only", "KT_Eqn2", "XR55IF_sprpusr1", R"(Z("A") Z("B"))", 1},
        {"false", "Liquid-Only", "KT_Eqn3", "XR55IF_sprpusr1", R"(Z("A") Z("B"))", 2},
        {"false", "Liquid-FreeWater", "KT_Eqn4", "XR55IF_sprpusr2", R"(Z("A") Z("B") X1("A") X1("B") X2("A") X2("B"))", 3},
        {"false", "Vapor-Liquid", "KT_Eqn5", "XR55IF_sprpusr2", R"(Z("A") Z("B") Y("A") Y("B") X("A") X("B"))", 4},
        {"false", "Vapor-Liquid-Liquid", "KT_Eqn6", "XR55IF_sprpusr3",
         R"(Z("A") Z("B") Y("A") Y("B") X1("A") X1("B") X2("A") X2("B"))", 5},
        {"false", "Vapor-Liquid-FreeWater", "KT_Eqn6", "XR55IF_sprpusr3",
         R"(Z("A") Z("B") Y("A") Y("B") X1("A") X1("B") X2("A") X2("B"))", 5},
        {"false", "Solid-Only", nullptr, nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.flash) + " " + c.phases;
        ModelRun r(kModel, MakeConfig(what, {"A", "B"}, {{"DOFLASH", c.flash}, {"VALIDPHASES", c.phases}, {"NR", "1"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        auto procs = Lines(r, "proc");
        auto eqs = Lines(r, "eq");
        // n procedure equations in group +1 (when a routine is chosen), n rate equations in +2.
        ASSERT_EQ(procs.size(), c.statement ? 2u : 0u) << what;
        ASSERT_EQ(eqs.size(), 2u) << what;
        // With two components a chosen routine adds two procedure equations to the two rate
        // equations, hence 4; the solid-only row keeps just the rates.
        EXPECT_EQ(r.top().countResult, c.statement ? 4 : 2) << what;
        // In "eq 2 KT_Eqn7 g+2: ..." the index starts at position 3, so the next space plus one is
        // 5, where the name starts. Comparing positions ties name and group together however many
        // digits the index has.
        for (auto& e : eqs) EXPECT_EQ(e.find("KT_Eqn7 g+2:"), e.find(' ', 3) + 1) << e;
        if (c.statement) {
            // Equation indices start at 0, so the second component's line says "proc 1", while the
            // suffix [1_2] counts from 1: output 1, element 2, which is B.
            const std::string head = std::string("proc 1 ") + c.statement + "[1_2] g+1 " + c.entry + ": out RATE_L(\"B\") in ";
            EXPECT_EQ(procs[1].rfind(head, 0), 0u) << procs[1];
            const bool open = std::string(c.flash) == "false";
            const std::string inputs = std::string(open ? "PROPCALC " : "") + "NTUBE TL EL XCURR DIAM T P " +
                                       c.compositions + " F COEF(\"A\",1) COEF(\"B\",1) BETA VF LF VV VL";
            EXPECT_EQ(procs[1].substr(head.size()), inputs) << what;
        }
        // The ordinal follows from the code: code 1 is assignment 23, code 5 is assignment 27.
        // Code 0 would give 22, which is NCTYPE's ordinal for TCool-Spec, but the guard below
        // keeps that text from being searched for.
        const std::string code = "assign #" + std::to_string(22 + c.phaseCode) + " IVALIDPHASES := " +
                                 std::to_string(c.phaseCode) + " integer";
        EXPECT_EQ(r.run->Listing().find("IVALIDPHASES :=") != std::string::npos, c.phaseCode != 0) << what;
        if (c.phaseCode) {
            EXPECT_NE(r.run->Listing().find(code), std::string::npos) << what;
        }
    }
}

TEST(TubrxUserRoutine, ComponentRatesAreNamedByOutputAndElement)
{
    ModelRun r(kModel, MakeConfig("three", {"A", "B", "C"}, {{"DOFLASH", "false"}, {"VALIDPHASES", "Vapor-Only"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.Count("KT_Eqn2[1_3]"), 1);
    EXPECT_EQ(r.Count("KT_Eqn7"), 3);
    // Tokens are in prefix order, so this reads RATE(A) - 4 RATE_L(A) / ((PI DIAM)(DIAM NTUBE)).
    // The index is 3 because the three procedure equations took 0 to 2.
    EXPECT_EQ(Lines(r, "eq")[0], R"(eq 3 KT_Eqn7 g+2: Minus RATE("A") Divide Times 4.0 RATE_L("A") Times Times PI DIAM Times DIAM NTUBE)");
}

// Without reactions COEF is handed with no element; the data blocks follow their sizes.
TEST(TubrxUserRoutine, DataBlocksFollowTheirSizes)
{
    ModelRun none(kModel, MakeConfig("none", {"A", "B"}, {{"NR", "0"}}));
    ASSERT_TRUE(none.ok()) << none.error;
    EXPECT_EQ(Lines(none, "proc")[0].find("COEF"), std::string::npos);
    EXPECT_EQ(Lines(none, "assign #14").size(), 0u);

    // The sizes differ within each pair, 2 against 1 for NBINT and NBREL, 1 against 2 for NINT and
    // NREL, so a block that followed its partner's size would change the argument list.
    ModelRun sized(kModel, MakeConfig("sized", {"A"}, {{"NBINT", "2"}, {"NBREL", "1"}, {"NINT", "1"}, {"NREL", "2"}}));
    ASSERT_TRUE(sized.ok()) << sized.error;
    EXPECT_NE(Lines(sized, "proc")[0].find("F DBLKINT(1) DBLKINT(2) DBLKREAL(1) DRINT(1) DRREAL(1) DRREAL(2) BETA"),
              std::string::npos)
        << Lines(sized, "proc")[0];
    const std::string listing = sized.run->Listing();
    for (const char* a : {"assign #10 DBLKREAL(1).SPEC := 1 spec", "assign #11 DBLKINT(2).SPEC := 1 spec",
                          "assign #12 DRINT(1).SPEC := 4 spec", "assign #13 DRREAL(2).SPEC := 4 spec"})
        EXPECT_NE(listing.find(a), std::string::npos) << a;
}

// A block grown after the assignments reaches an element that does not exist: both passes fail.
TEST(TubrxUserRoutine, BlockLargerThanItsArrayFailsBothPasses)
{
    ModelConfig c = MakeConfig("grown", {"A"}, {});
    c.values = {{"NBINT", "1"}};
    ModelRun r(kModel, c);
    ASSERT_TRUE(r.ok()) << r.error;
    auto& m = *static_cast<KT_TUBRX_USERREACTION*>(r.model());
    // One component gives one procedure and one rate equation. The run succeeds at this size, so
    // the -1 below comes from the growth alone.
    ASSERT_EQ(r.top().countResult, 2);
    r.Values({{"NBINT", "3"}});
    EXPECT_EQ(m.SetUpEquations(), -1);
}

TEST(TubrxUserAssignments, CoolingTypeGivesTheRoutinesCode)
{
    // Ordinal 0 marks a type for which no NCTYPE assignment may appear. The codes are not
    // consecutive: TCool-Spec has 8 where Counter-Cool has 4.
    const struct {
        const char* ctype;
        int ordinal, code;
    } cases[] = {{"T-Spec", 18, 1}, {"adiabatic", 19, 2}, {"Co-Cool", 20, 3}, {"Counter-Cool", 21, 4},
                 {"TCool-Spec", 22, 8}, {"TCool-Prof", 0, 0}};
    for (const auto& c : cases) {
        ModelRun r(kModel, MakeConfig(c.ctype, {"A"}, {{"CTYPE", c.ctype}}));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string listing = r.run->Listing();
        const std::string line = "assign #" + std::to_string(c.ordinal) + " NCTYPE := " + std::to_string(c.code);
        if (c.ordinal) {
            EXPECT_NE(listing.find(line + " integer"), std::string::npos) << c.ctype;
        } else {
            EXPECT_EQ(listing.find("NCTYPE :="), std::string::npos) << c.ctype;
        }
    }
    ModelRun r(kModel, MakeConfig("defaults", {"A"}, {}));
    // The vectors are compared element by element, so order counts. 19 is the adiabatic ordinal of
    // the table above and 23 is 22 + 1, phase code 1; assignments 3 to 6 appear a second time at
    // the end.
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()),
              (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 19, 23, 3, 4, 5, 6}));
}

TEST(TubrxUserOption, PhaseTypeAnswersItsValidSetFirst)
{
    long long live = kt::GetAllocStats().live;
    {
        KT_RPHASETYP_TUBRX_USERREACTION phases(true);
        EXPECT_EQ(phases.FindProperty("vAlId"), &phases.VALID());
        EXPECT_EQ(phases.FindPropertyById(1), &phases.VALID());
        // Past "VALID" the integer parameter's own properties, one number lower.
        EXPECT_EQ(phases.FindPropertyById(3), phases.KT_INTEGERPARAMETER::FindPropertyById(2));
        int id = 0;
        EXPECT_TRUE(phases.PropertyNameToId("VALID", id));
        EXPECT_EQ(id, 1);
        // Two separate instances return the same pointer, so the default set is shared and has to
        // outlive the temporary that is destroyed here.
        EXPECT_EQ(KT_RPHASETYP_TUBRX_USERREACTION(true).KT_DefaultVALID(), phases.KT_DefaultVALID());
        EXPECT_EQ(phases.KT_DefaultVALID()->value.SetSize(), 3);
        KT_Virtual<KT_RPHASETYP_TUBRX_USERREACTION> slot;
        EXPECT_STREQ(slot.VirtualBaseType(), KT_INTEGERPARAMETER::KT_ContainerId());
        KT_Virtual<KT_TUBRX_USERREACTION> model;
        EXPECT_STREQ(model.VirtualBaseType(), "Model TUBRX_USERREACTION\tV7.2");
    }
    // Has to come before the comparison, since allocations still held by globals would count as
    // live.
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// r_V = 4 r_L / (pi D^2 N): 2 kmol/s/m over 10 tubes of 0.1 m gives 25.4647... kmol/s/m3.
TEST(TubrxUserNumerics, VolumeRateIsLengthRateOverTubeSection)
{
    // pi is written to six decimals. Full pi differs by about one part in ten million and would
    // shift the expected rate by as much.
    const double rv = 4 * 2.0 / (3.141593 * 0.1 * 0.1 * 10);
    // Solid-Only with DOFLASH false chooses no routine, so KT_Eqn7 stands alone and no rate
    // routine has to be registered.
    ModelRun r(kModel, MakeConfig("one", {"A"}, {{"VALIDPHASES", "Solid-Only"}, {"DOFLASH", "false"}}));
    // Doubling DIAM to 0.2 cuts the right side to a quarter, about 6.37 against 25.46, so that
    // altered state has to unbalance KT_Eqn7.
    kt_test::ExpectBalanced(r, {{"RATE_L(\"A\")", "2"}, {"DIAM", "0.1"}, {"NTUBE", "10"}, {"RATE(\"A\")", kt_test::Num(rv)}},
                            {{"KT_Eqn7", {{"DIAM", "0.2"}}}});
}

}  // namespace
