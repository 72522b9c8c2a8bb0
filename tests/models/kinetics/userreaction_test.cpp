// The user-kinetics sub-model: conformance over its options, the routine each host kind
// selects, the equations it counts, and the failure policy.
#include "userreaction_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ur_test;

namespace {

// Two reactions held as the user's own set, so that their arrays exist before the assignments.
Pairs TwoReactions(Pairs more = {})
{
    Pairs p{{"NR", "2"}, {"REACTIONS", "{1:2}"}};
    // The caller's pairs go after the reaction set, so an element such as RPHASE(2) or USERHOR(1)
    // is assigned when the set {1:2} already holds its index. Keep this order when adding defaults
    // here.
    p.insert(p.end(), more.begin(), more.end());
    return p;
}

// The label only names the run. The sets are kept in the order given, and two components, A and B,
// are used unless a row passes its own list, an empty one included.
ModelConfig Config(std::string what, Pairs sets, std::vector<std::string> comps = {"A", "B"})
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = std::move(comps);
    c.sets = std::move(sets);
    return c;
}

// ---- conformance over every option value the class branches on ----------------------------

class Conformance : public ::testing::TestWithParam<ModelConfig> {};

// Each row is one full run through the shared conformance check, so a row needs no expected values
// of its own. Exact statements and counts are tested further down.
TEST_P(Conformance, PassesAgreeStreamsAreWellFormedNothingLeaks)
{
    kt_test::ExpectConforms("USERREACTION", GetParam());
}

// The fixed rows cover sizes, spellings and unknown values, and the loops below add the value
// lists. An option value that gains a branch in the class needs a row here, or no conformance run
// reaches that branch.
std::vector<ModelConfig> ConformanceTable()
{
    std::vector<ModelConfig> t{
        Config("defaults", {}),
        Config("no components no reactions", {}, {}),
        Config("no components two reactions KBASE 1", TwoReactions({{"KBASE", "1"}}), {}),
        Config("one component one reaction", {{"NR", "1"}}, {"A"}),
        Config("three components three reactions", {{"NR", "3"}, {"REACTIONS", "{1:3}"}}, {"A", "B", "C"}),
        Config("data vectors filled", {{"NBINT", "2"}, {"NBREL", "3"}, {"NINT", "1"}, {"NREL", "4"}}),
        Config("data vectors zero", {{"NBINT", "0"}, {"NBREL", "0"}, {"NINT", "0"}, {"NREL", "0"}}),
        Config("data vectors negative", {{"NBINT", "-2"}, {"NREL", "-1"}}),
        Config("DOFLASH true", {{"DOFLASH", "true"}}),
        Config("tank lower case", {{"MODTYPE", "tankrx"}}),
        Config("plug flow", TwoReactions({{"MODTYPE", "TUBRX"}})),
        Config("plug flow lower case", {{"MODTYPE", "tubrx"}}),
        Config("column stage", TwoReactions({{"MODTYPE", "KOLTRAY"}})),
        Config("column stage mixed case", {{"MODTYPE", "KolTray"}}),
        Config("unknown host", TwoReactions({{"MODTYPE", "CSTR"}})),
        Config("empty host", {{"MODTYPE", ""}}),
        Config("ISEXPORTEDSSMODEL Yes", TwoReactions({{"ISEXPORTEDSSMODEL", "Yes"}})),
        Config("ISEXPORTEDSSMODEL lower case no", TwoReactions({{"ISEXPORTEDSSMODEL", "no"}, {"KBASE", "1"}})),
        Config("ISEXPORTEDSSMODEL unknown", TwoReactions({{"ISEXPORTEDSSMODEL", "Maybe"}})),
        Config("KBASE 1", TwoReactions({{"KBASE", "1"}})),
        Config("KBASE 2", TwoReactions({{"KBASE", "2"}})),
        Config("KBASE 1 mixed phases and user heats",
               TwoReactions({{"KBASE", "1"}, {"RPHASE(1)", "v"}, {"RPHASE(2)", "L1"}, {"USERHOR(1)", "yes"},
                             {"USERHOR(2)", "NO"}})),
        Config("KBASE 1 unknown phase and user flag", TwoReactions({{"KBASE", "1"}, {"RPHASE(1)", "Solid"},
                                                                    {"USERHOR(2)", "Perhaps"}})),
        Config("KBASE 1 no reactions", {{"KBASE", "1"}}),
    };
    // MODTYPE is left at its default, which the selection rows further down show to be the tank.
    // Several spellings differ only in case, and "Plasma" stands for a value outside the known
    // list.
    for (const char* ph : {"Vapor-Only", "vapor-only", "Liquid-Only", "LIQUID-ONLY", "Liquid-FreeWater", "Liquid-Liquid",
                           "liquid-liquid", "Vapor-Liquid", "vapor-liquid", "Vapor-Liquid-FreeWater",
                           "Vapor-Liquid-Liquid", "VAPOR-LIQUID-LIQUID", "Solid-Only", "Plasma"})
        t.push_back(Config(std::string("tank phases ") + ph, TwoReactions({{"VALIDPHASES", ph}})));
    // The six liquid and four vapour bases are crossed, giving 24 rows. Values 1 to 3 each choose
    // a holdup equation, while values outside that range must still leave both passes in
    // agreement.
    for (const char* lb : {"0", "1", "2", "3", "4", "-1"})
        for (const char* vb : {"1", "2", "3", "7"})
            t.push_back(Config(std::string("holdup bases ") + lb + " " + vb,
                               {{"MODTYPE", "KOLTRAY"}, {"DISTI_IHLBAS", lb}, {"DISTI_IHVBAS", vb}}));
    // NRTY takes three neighbouring values and one far from them; each has to conform with the
    // other options at their defaults.
    for (const char* nrty : {"1", "2", "3", "9"})
        t.push_back(Config(std::string("NRTY ") + nrty, {{"NRTY", nrty}}));
    return t;
}

// gtest takes only letters, digits and underscores in a test name and refuses duplicates, so the
// free-text label is converted first. Labels must stay distinct after that conversion.
INSTANTIATE_TEST_SUITE_P(Configurations, Conformance, ::testing::ValuesIn(ConformanceTable()),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.what); });

// ---- routine selection ---------------------------------------------------------------------

using ProcTest = bool (*)(const KT_ProcedureType*);
// A dynamic_cast of a null pointer gives null, so a missing declaration answers false instead of
// crashing. A class derived from T would also answer true. Each instantiation has the plain
// signature of ProcTest, so a table row can store it.
template <class T>
bool Is(const KT_ProcedureType* p)
{
    return dynamic_cast<const T*>(p) != nullptr;
}

// One row of the selection table. A row with a null entry expects no call at all, and its
// declaration may then be null too, because the test returns before using it.
struct Selection {
    const char* what;
    // Options on top of the defaults. The row with DOFLASH true and Solid-Only shows that for a
    // tank the closed flash is chosen whatever the phases say; the plug-flow row with DOFLASH true
    // shows it has no effect there.
    Pairs sets;
    std::vector<std::string> statements;  // what the routine statement states, in order
    const char* entry;                    // the routine called, if any
    ProcTest declaration;
    // For plug flow this is 2, from KT_Eqn7 and KT_Eqn8, next to the three equations of the call
    // KT_Eqn9.
    int plainEquations;                   // equations besides the call's one per component
};

// gtest finds this overload through the argument's namespace and prints the label in failure
// messages, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const Selection& s, std::ostream* os) { *os << s.what; }

class RoutineSelection : public ::testing::TestWithParam<Selection> {};

// Three components, so a call's #C equations are told apart from the plain ones.
TEST_P(RoutineSelection, HostKindSelectsRoutineStatementsAndCounts)
{
    const Selection& c = GetParam();
    Pairs sets = c.sets;
    sets.push_back({"ISEXPORTEDSSMODEL", "Yes"});  // the heat statement is then one equation
    auto r = RunWith(Config(c.what, sets, {"A", "B", "C"}));
    // The run must be free of problems before its statements are read, otherwise the comparisons
    // below would only repeat one failure in many forms.
    ASSERT_EQ(r->problems(), "");
    Stated s = StatedBy(*r);

    // Collects the routine statement's names in the order stated, without KT_Eqn26, which belongs
    // to the heat statement and would be the same in each row.
    std::vector<std::string> first;
    int inFirst = 0;
    for (const auto& name : s.order) {
        // The offsets hold one entry per equation, so this loop both checks the group and counts.
        // Offset 1 is the routine statement's group and offset 2 the heat statement's.
        for (int g : s.offsets[name]) {
            EXPECT_EQ(g, name == "KT_Eqn26" ? 2 : 1) << name;
            if (g == 1) ++inFirst;
        }
        if (name != "KT_Eqn26") first.push_back(name);
    }
    EXPECT_EQ(first, c.statements);
    int calls = c.entry ? 1 : 0;
    // For the column stage this is 3 * 1 + 2 = 5. With both bases out of range the two holdup
    // equations drop out and 3 remain.
    EXPECT_EQ(inFirst, 3 * calls + c.plainEquations);
    // The extra one is KT_Eqn26, the single equation of the exported heat statement. A row that
    // selects no routine therefore ends at 1.
    EXPECT_EQ(Model(*r).m_nLocalEqns, inFirst + 1);

    // A fatal check, because the lines below index the first element of the call lists.
    ASSERT_EQ(s.procs.size(), static_cast<size_t>(calls));
    if (!calls) return;
    EXPECT_EQ(s.entries[0], c.entry);
    EXPECT_TRUE(c.declaration(s.procs[0])) << "declaration class";
    // The user routines are declared with mode 50, whichever host is chosen. The enthalpy calls
    // checked further down carry mode 0, so the two sorts of call cannot be mixed up.
    EXPECT_EQ(s.procs[0]->Mode(), 50);
    // The call is the one statement with an equation per component.
    int perComponent = 0;
    // The comparison adds 0 or 1. For plug flow KT_Eqn7 and KT_Eqn8 count one equation each and
    // KT_Eqn9 counts three, so the sum is 1.
    for (const auto& name : first) perComponent += s.count[name] == 3;
    EXPECT_EQ(perComponent, 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Hosts, RoutineSelection, ::testing::Values(
    Selection{"tank closed flash", {{"DOFLASH", "true"}, {"VALIDPHASES", "Solid-Only"}}, {"KT_Eqn1"}, "XR55IF_sprkusr", Is<KTProc_PRKUSR>, 0},
    Selection{"tank vapour", {{"VALIDPHASES", "Vapor-Only"}}, {"KT_Eqn2"}, "XR55IF_sprkusr1", Is<KTProc_PRKUSR1>, 0},
    Selection{"tank vapour capitals", {{"VALIDPHASES", "VAPOR-ONLY"}}, {"KT_Eqn2"}, "XR55IF_sprkusr1", Is<KTProc_PRKUSR1>, 0},
    Selection{"tank liquid", {{"VALIDPHASES", "Liquid-Only"}}, {"KT_Eqn3"}, "XR55IF_sprkusr1", Is<KTProc_PRKUSR1>, 0},
    Selection{"tank liquid free water", {{"VALIDPHASES", "Liquid-FreeWater"}}, {"KT_Eqn4"}, "XR55IF_sprkusr2", Is<KTProc_PRKUSR2>, 0},
    Selection{"tank two liquids", {{"VALIDPHASES", "Liquid-Liquid"}}, {"KT_Eqn4"}, "XR55IF_sprkusr2", Is<KTProc_PRKUSR2>, 0},
    Selection{"tank vapour liquid", {{"VALIDPHASES", "Vapor-Liquid"}}, {"KT_Eqn5"}, "XR55IF_sprkusr2", Is<KTProc_PRKUSR2>, 0},
    Selection{"tank vapour liquid free water", {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}, {"KT_Eqn6"}, "XR55IF_sprkusr3", Is<KTProc_PRKUSR3>, 0},
    Selection{"tank three phases", {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, {"KT_Eqn6"}, "XR55IF_sprkusr3", Is<KTProc_PRKUSR3>, 0},
    Selection{"tank solid", {{"VALIDPHASES", "Solid-Only"}}, {}, nullptr, nullptr, 0},
    Selection{"tank lower case", {{"MODTYPE", "tankrx"}, {"VALIDPHASES", "Liquid-Only"}}, {"KT_Eqn3"}, "XR55IF_sprkusr1", Is<KTProc_PRKUSR1>, 0},
    Selection{"plug flow", {{"MODTYPE", "TUBRX"}, {"DOFLASH", "true"}}, {"KT_Eqn7", "KT_Eqn8", "KT_Eqn9"}, "XR55IF_sprpusr", Is<KTProc_PRPUSR>, 2},
    Selection{"column stage", {{"MODTYPE", "KOLTRAY"}}, {"KT_Eqn10", "KT_Eqn11", "KT_Eqn14"}, "XR55IF_spkolkuser", Is<KTProc_PKOLKUSER>, 2},
    Selection{"column stage bases 2 and 3", {{"MODTYPE", "koltray"}, {"DISTI_IHLBAS", "2"}, {"DISTI_IHVBAS", "3"}}, {"KT_Eqn10", "KT_Eqn12", "KT_Eqn16"}, "XR55IF_spkolkuser", Is<KTProc_PKOLKUSER>, 2},
    Selection{"column stage bases 3 and 2", {{"MODTYPE", "KOLTRAY"}, {"DISTI_IHLBAS", "3"}, {"DISTI_IHVBAS", "2"}}, {"KT_Eqn10", "KT_Eqn13", "KT_Eqn15"}, "XR55IF_spkolkuser", Is<KTProc_PKOLKUSER>, 2},
    Selection{"column stage bases out of range", {{"MODTYPE", "KOLTRAY"}, {"DISTI_IHLBAS", "0"}, {"DISTI_IHVBAS", "4"}}, {"KT_Eqn10"}, "XR55IF_spkolkuser", Is<KTProc_PKOLKUSER>, 0},
    Selection{"unknown host", {{"MODTYPE", "CSTR"}, {"DOFLASH", "true"}}, {}, nullptr, nullptr, 0}));
// clang-format on

// ---- what the heat statement counts -------------------------------------------------------

struct HeatCount {
    const char* what;
    Pairs sets;
    // At most 4, since the test cuts its list of four names down to this length. A larger number
    // would pad the list with empty names.
    int components;
    // Written as a sum in the table so that each statement's share stays visible. The share u is
    // the number of reactions whose USERHOR is not Yes: 2 in the first row, 1 in the second.
    int equations;  // of the heat statement
    // Each name appears once, at its first statement. With RPHASE(2) set to L and USERHOR(2) to
    // Yes, reaction 1 states KT_Eqn20 and KT_Eqn22 and reaction 2 only KT_Eqn21, which is why 21
    // follows 22 in that row.
    std::vector<std::string> statements;
    // Two whenever KBASE is 1 and the model is not exported, even without reactions or components;
    // otherwise none.
    int enthalpyCalls;
};

void PrintTo(const HeatCount& h, std::ostream* os) { *os << h.what; }

class HeatCounts : public ::testing::TestWithParam<HeatCount> {};

TEST_P(HeatCounts, StatementTwoStatesWhatTheOptionsSay)
{
    const HeatCount& c = GetParam();
    std::vector<std::string> comps{"A", "B", "C", "D"};
    // Shrinking keeps the leading names, so 2 leaves A and B and 0 leaves an empty list.
    comps.resize(c.components);
    Pairs sets = c.sets;
    sets.push_back({"MODTYPE", "none"});  // the routine statement then states nothing
    auto r = RunWith(Config(c.what, sets, comps));
    ASSERT_EQ(r->problems(), "");
    Stated s = StatedBy(*r);
    EXPECT_EQ(s.order, c.statements);
    // The model's own counter and the result of the counting pass must both equal the heat
    // statement's equations, as the routine statement adds nothing here.
    EXPECT_EQ(Model(*r).m_nLocalEqns, c.equations);
    EXPECT_EQ(r->top().countResult, c.equations);
    // The routine statement still takes up group offset 1 although it is empty, so the heat
    // equations stay at offset 2.
    for (const auto& [name, offsets] : s.offsets)
        for (int g : offsets) EXPECT_EQ(g, 2) << name;
    EXPECT_EQ(static_cast<int>(s.procs.size()), c.enthalpyCalls);
    for (auto* p : s.procs) {
        // Without components a call has no output element and hands over no object.
        if (comps.empty()) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        // Fatal, because the mode is read through the pointer two lines further on.
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Is<KTProc_PENTH_MOLAR>(p));
        EXPECT_EQ(p->Mode(), 0);
    }
}

// #R + 2 #C + #R + u + #R + 1 with KBASE 1, 2 #R + 1 with another KBASE, 1 when exported.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, HeatCounts, ::testing::Values(
    HeatCount{"KBASE 1 both user heats No", TwoReactions({{"KBASE", "1"}}), 3, 2 + 6 + 2 + 2 + 2 + 1,
              {"KT_Eqn17", "KT_Eqn18", "KT_Eqn19", "KT_Eqn20", "KT_Eqn22", "KT_Eqn23", "KT_Eqn25"}, 2},
    HeatCount{"KBASE 1 one user heat", TwoReactions({{"KBASE", "1"}, {"USERHOR(2)", "Yes"}, {"RPHASE(2)", "L"}}), 2, 2 + 4 + 2 + 1 + 2 + 1,
              {"KT_Eqn17", "KT_Eqn18", "KT_Eqn19", "KT_Eqn20", "KT_Eqn22", "KT_Eqn21", "KT_Eqn23", "KT_Eqn25"}, 2},
    HeatCount{"KBASE 1 no reactions", {{"KBASE", "1"}}, 2, 4 + 1, {"KT_Eqn18", "KT_Eqn19", "KT_Eqn25"}, 2},
    HeatCount{"KBASE 1 no components", TwoReactions({{"KBASE", "1"}}), 0, 2 + 2 + 2 + 2 + 1,
              {"KT_Eqn17", "KT_Eqn20", "KT_Eqn22", "KT_Eqn23", "KT_Eqn25"}, 2},
    HeatCount{"KBASE 2", TwoReactions({{"KBASE", "2"}}), 3, 2 + 2 + 1, {"KT_Eqn17", "KT_Eqn24", "KT_Eqn25"}, 0},
    HeatCount{"KBASE 0 no reactions", {}, 3, 1, {"KT_Eqn25"}, 0},
    HeatCount{"exported", TwoReactions({{"KBASE", "1"}, {"ISEXPORTEDSSMODEL", "Yes"}}), 3, 1, {"KT_Eqn26"}, 0},
    HeatCount{"exported unknown value", TwoReactions({{"ISEXPORTEDSSMODEL", "Partly"}}), 3, 1, {"KT_Eqn26"}, 0},
    HeatCount{"not exported in lower case", TwoReactions({{"ISEXPORTEDSSMODEL", "nO"}, {"KBASE", "2"}}), 1, 5,
              {"KT_Eqn17", "KT_Eqn24", "KT_Eqn25"}, 0}));
// clang-format on

TEST(UserReactionCounts, PlugFlowWithThreeComponentsAndTwoReactionsCountsTwenty)
{
    // The plug-flow routine gives 2 + 3 = 5 equations. The heat statement gives 2 + 6 + 2 + 2 + 2
    // + 1 = 15 with KBASE 1, two reactions and three components, hence 20 in total.
    auto r = RunWith(Config("plug flow", TwoReactions({{"MODTYPE", "TUBRX"}, {"KBASE", "1"}}), {"A", "B", "C"}));
    ASSERT_EQ(r->problems(), "");
    EXPECT_EQ(Model(*r).m_nLocalEqns, 20);
    EXPECT_EQ(r->top().countResult, 20);
    EXPECT_EQ(r->top().symbolicResult, 20);
    // Every output equation of the enthalpy calls carries the heat statement's group.
    Stated s = StatedBy(*r);
    // Three entries of 1: one equation per component, in the routine statement's group. The two
    // enthalpy calls below have the same three equations but sit one group further on.
    EXPECT_EQ(s.offsets["KT_Eqn9"], std::vector<int>(3, 1));
    EXPECT_EQ(s.offsets["KT_Eqn18"], std::vector<int>(3, 2));
    EXPECT_EQ(s.offsets["KT_Eqn19"], std::vector<int>(3, 2));
}

// The call numbers the runtime receives with each call's equations.
TEST(UserReactionCounts, EachCallStatementHandsItsOwnCallNumber)
{
    struct Row {
        Pairs sets;
        // Expected call number by statement name. The numbers are fixed values that the runtime is
        // handed, so a change to one must be made in the model and here together.
        std::map<std::string, int> numbers;
    };
    // KBASE is set only in the plug-flow row. The other rows therefore state no enthalpy call, and
    // their map holds the routine's number alone.
    const std::vector<Row> rows{
        {{{"DOFLASH", "true"}}, {{"KT_Eqn1", 188293640}}},
        {{{"VALIDPHASES", "Vapor-Only"}}, {{"KT_Eqn2", 188296768}}},
        {{{"VALIDPHASES", "Liquid-Only"}}, {{"KT_Eqn3", 188299872}}},
        {{{"VALIDPHASES", "Liquid-Liquid"}}, {{"KT_Eqn4", 188303016}}},
        {{{"VALIDPHASES", "Vapor-Liquid"}}, {{"KT_Eqn5", 188306168}}},
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, {{"KT_Eqn6", 188309392}}},
        {{{"MODTYPE", "TUBRX"}, {"KBASE", "1"}}, {{"KT_Eqn9", 188313088}, {"KT_Eqn18", 188322320}, {"KT_Eqn19", 188322928}}},
        {{{"MODTYPE", "KOLTRAY"}}, {{"KT_Eqn10", 188316176}}},
    };
    for (const Row& row : rows) {
        auto r = RunWith(Config("call numbers", row.sets));
        std::map<std::string, int> seen;
        const auto& ev = kt::GetJournal().events;
        // The journal also holds events from outside the symbolic pass, so only the range recorded
        // for that pass is read.
        for (size_t i = r->top().symbolicBegin; i < r->top().symbolicEnd; ++i)
            if (ev[i].kind == kt::Event::ProcEquation) {
                // With two components a call sends two equations under one statement name. They
                // share one map entry, which ends with the number of the last.
                seen[Statement(ev[i].text)] = ev[i].c;
                EXPECT_EQ(ev[i].extra().d, 0) << ev[i].text;
            }
        // Comparing whole maps also fails when a call appears that the row does not list, not just
        // when a number differs.
        EXPECT_EQ(seen, row.numbers);
    }
}

// ---- token forms ------------------------------------------------------------------------------

TEST(UserReactionTokens, EquationsAreSentInResidualForm)
{
    // One configuration reaches many forms: KBASE 1 brings the enthalpy terms, and USERHOR(2) set
    // to Yes makes the two reactions differ.
    auto stage = RunWith(Config("stage", TwoReactions({{"MODTYPE", "KOLTRAY"}, {"KBASE", "1"}, {"USERHOR(2)", "Yes"}})));
    auto eqs = Lines(*stage, "eq");
    auto has = [&](const std::vector<std::string>& lines, const std::string& tail) {
        // Matches the end of a line, so whatever the listing puts before the statement name is
        // ignored. The size test must come first: the unsigned subtraction would wrap for a
        // shorter line and compare would throw.
        for (auto& l : lines)
            if (l.size() >= tail.size() && l.compare(l.size() - tail.size(), tail.size(), tail) == 0) return true;
        return false;
    };
    // The tokens are in prefix order and the residual is zero at the solution. This one reads
    // DISTR_HLDLIQ - (ML / RHOL) * LIQHOLDRAT, the form for liquid basis 1.
    EXPECT_TRUE(has(eqs, "KT_Eqn11 g+1: Minus DISTR_HLDLIQ Times Divide ML RHOL LIQHOLDRAT"));
    EXPECT_TRUE(has(eqs, "KT_Eqn14 g+1: Minus DISTR_HLDVAP Times Divide MV RHOV VAPHOLDRAT"));
    // Sigma takes a varying number of terms up to End. The terms run over the components, so
    // RATEU(1) is the sum of RATE for A and B.
    EXPECT_TRUE(has(eqs, "KT_Eqn17 g+2: Minus RATEU(1) Sigma RATE(\"A\") RATE(\"B\") End"));
    EXPECT_TRUE(has(eqs, "KT_Eqn17 g+2: Minus RATEU(2) Sigma RATE(\"A\") RATE(\"B\") End"));
    EXPECT_TRUE(has(eqs, "KT_Eqn20 g+2: Minus QPROP(2) Sigma Times HV(\"A\") COEF(\"A\",2) Times HV(\"B\") COEF(\"B\",2) End"));
    // Identity sets a single variable to zero. Reaction 1 has no user heat, so its QH is fixed
    // here; for reaction 2 the user routine supplies QH, and a second equation for it would be one
    // too many.
    EXPECT_TRUE(has(eqs, "KT_Eqn22 g+2: Identity QH(1)"));
    EXPECT_FALSE(has(eqs, "KT_Eqn22 g+2: Identity QH(2)"));
    EXPECT_TRUE(has(eqs, "KT_Eqn23 g+2: Minus QHR(1) Plus QPROP(1) QH(1)"));
    EXPECT_TRUE(has(eqs, "KT_Eqn25 g+2: Minus QTOT Sigma Times QH(1) RATEU(1) Times QH(2) RATEU(2) End"));

    auto stage2 = RunWith(Config("stage", {{"MODTYPE", "KOLTRAY"}, {"DISTI_IHLBAS", "2"}, {"DISTI_IHVBAS", "2"}}));
    eqs = Lines(*stage2, "eq");
    // Basis 2 multiplies by MWL where basis 1 divides by RHOL, so the holdup is taken as mass
    // instead of volume.
    EXPECT_TRUE(has(eqs, "KT_Eqn12 g+1: Minus DISTR_HLDLIQ Times Times ML MWL LIQHOLDRAT"));
    EXPECT_TRUE(has(eqs, "KT_Eqn15 g+1: Minus DISTR_HLDVAP Times Times MV MWV VAPHOLDRAT"));
    // No reactions: the duty is an empty sum.
    EXPECT_TRUE(has(eqs, "KT_Eqn25 g+2: Minus QTOT Sigma End"));

    auto tube = RunWith(Config("tube", {{"MODTYPE", "TUBRX"}, {"ISEXPORTEDSSMODEL", "Yes"}}));
    eqs = Lines(*tube, "eq");
    EXPECT_TRUE(has(eqs, "KT_Eqn7 g+1: Minus EL L"));
    EXPECT_TRUE(has(eqs, "KT_Eqn8 g+1: Identity XCURR"));
    // An exported model states no heat balance; its duty is simply fixed at zero.
    EXPECT_TRUE(has(eqs, "KT_Eqn26 g+2: Identity QTOT"));
}

// The two-phase tank routine takes its two compositions in the order of the phases it names.
TEST(UserReactionTokens, TwoPhaseTankCallsPassTheirCompositionsInOrder)
{
    auto inputsOf = [](const Pairs& sets) {
        auto r = RunWith(Config("tank", sets));
        auto procs = Lines(*r, "proc");
        EXPECT_FALSE(procs.empty());
        // The offset 4 skips the text " in " itself, leaving the input list. EXPECT_FALSE does not
        // stop the lambda, so the empty case is tested again before front() is called.
        return procs.empty() ? std::string() : procs.front().substr(procs.front().find(" in ") + 4);
    };
    // No KBASE is given, so no enthalpy call is stated and the first call line is the tank
    // routine's. The vapour composition Y comes before the liquid X.
    EXPECT_EQ(inputsOf({{"VALIDPHASES", "Vapor-Liquid"}}),
              "PROPCALC V V_REAC_FR T P Z(\"A\") Z(\"B\") Y(\"A\") Y(\"B\") X(\"A\") X(\"B\") F BETA VF LF VV VL");
    EXPECT_EQ(inputsOf({{"VALIDPHASES", "Liquid-Liquid"}}),
              "PROPCALC V V_REAC_FR T P Z(\"A\") Z(\"B\") X1(\"A\") X1(\"B\") X2(\"A\") X2(\"B\") F BETA VF LF VV VL");
    // Three phases add a third composition: Y first, then X1 and X2, with the remaining arguments
    // unchanged.
    EXPECT_EQ(inputsOf({{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
              "PROPCALC V V_REAC_FR T P Z(\"A\") Z(\"B\") Y(\"A\") Y(\"B\") X1(\"A\") X1(\"B\") X2(\"A\") X2(\"B\") F BETA "
              "VF LF VV VL");
    // Data vectors and coefficients in the column-stage call: reaction by reaction, component fastest.
    EXPECT_EQ(inputsOf(TwoReactions({{"MODTYPE", "KOLTRAY"}, {"NBREL", "1"}, {"NREL", "2"}})),
              "V T P Z(\"A\") Z(\"B\") F COEF(\"A\",1) COEF(\"B\",1) COEF(\"A\",2) COEF(\"B\",2) DBLKREAL(1) DRREAL(1) "
              "DRREAL(2) BETA VF LF DISTR_HLDLIQ DISTR_HLDVAP DISTR_TIMLIQ DISTR_TIMVAP");
}

// ---- failure policy ---------------------------------------------------------------------------

// A miss journalled on that array whose text holds what.
bool JournalNames(const KT_Containable* where, const std::string& what)
{
    // The array is compared by address, so the model it belongs to must still be alive when this
    // is called.
    for (const auto& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing && e.obj == where && e.text.find(what) != std::string::npos) return true;
    return false;
}

// A size larger than the data vector it indexes (the user fixed the vector's index set): both
// passes fail, the journal names the element, nothing is dereferenced and nothing leaks.
TEST(UserReactionFailure, SizeLargerThanItsVectorFailsBothPasses)
{
    // Taken before the run exists. The inner braces destroy the run before the second reading, so
    // the model's own allocations do not count as leaked.
    long long live = kt::GetAllocStats().live;
    {
        // The index set holds only element 1 while NBINT asks for 3. Element 1 is found and
        // element 2 is the first miss, which the two journal checks below tell apart.
        auto r = RunWith(Config("short vector", {{"KT_DBLKINT_SET1", "{1}"}, {"NBINT", "3"}}));
        EXPECT_EQ(r->top().countResult, -1);
        EXPECT_EQ(r->top().symbolicResult, -1);
        EXPECT_TRUE(JournalNames(&Model(*r).DBLKINT, "(2)"));
        EXPECT_FALSE(JournalNames(&Model(*r).DBLKINT, "(1)"));
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// Run alone, as the host runs it: nothing is looked for that a default configuration lacks.
TEST(UserReactionFailure, DefaultRunMissesNothing)
{
    for (const auto& comps : std::vector<std::vector<std::string>>{{"A", "B"}, {}}) {
        auto r = RunWith(Config("alone", {}, comps));
        // A miss counts as a failure here even if the run went on and returned a valid count, so
        // each lookup has to be guarded by its size or set.
        for (const auto& e : kt::GetJournal().events) EXPECT_NE(e.kind, kt::Event::Missing) << e.text;
        EXPECT_GE(r->top().countResult, 0);
    }
}

// A reaction set the user made larger than NR: the arrays follow the set, so everything exists.
TEST(UserReactionFailure, ReactionSetLargerThanNrStillConforms)
{
    // KBASE 1 is chosen because it states the heat equations reaction by reaction, so the arrays
    // are really read over the set {1:3} and not just declared.
    kt_test::ExpectConforms("USERREACTION", Config("set above NR", {{"NR", "1"}, {"REACTIONS", "{1:3}"}, {"KBASE", "1"}}));
}

}  // namespace
