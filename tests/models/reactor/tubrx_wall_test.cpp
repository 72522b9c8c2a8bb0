// The plug-flow reactor's wall sub-models: the coolant-temperature heat flux (TUBRX_TCOOL1) and
// the cell duty (TUBRX_TCOOL). Conformance over their options and sizes, the instances and
// groups each form states, the first cell's token stream, and both against hand-worked values.
#include "model_run.h"
#include "tubrx_tcool.h"

#include <cmath>
#include <regex>
#include <sstream>

namespace {

using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

struct EqLine {
    std::string name;
    int group;
    std::string tokens;
};

// Picks the "eq" lines out of the listing and splits them into name, group and tokens; "proc"
// lines do not fit the pattern and are skipped. The group is the number after "g+", which is
// relative to the model's group base.
std::vector<EqLine> EquationLines(const ModelRun& r)
{
    std::vector<EqLine> out;
    std::istringstream in(r.run->Listing());
    std::string line;
    static const std::regex eq(R"(^eq \d+ (\S+) g\+(\d+): (.*)$)");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, eq)) out.push_back({m[1], std::stoi(m[2]), m[3]});
    return out;
}

// Nonzeros the top model's counting pass registered.
int CountedNonZeros(const ModelRun& r)
{
    const auto& top = r.top();
    const auto& ev = kt::GetJournal().events;
    int n = 0;
    // The counting pass is the half-open range countBegin to countEnd, cut at the journal's end.
    // The model test leaves out events of other models, and the comparison's bool adds 0 or 1.
    for (size_t i = top.countBegin; i < top.countEnd && i < ev.size(); ++i)
        n += ev[i].kind == kt::Event::NonZero && ev[i].model == r.model();
    return n;
}

// ---- conformance ----------------------------------------------------------------------

std::vector<ModelConfig> Tcool1Configs()
{
    std::vector<ModelConfig> out;
    // Six forms times three sizes, plus the default case, give 19 configurations. TCool-Spec and
    // TCOOL-SPEC differ in letter case alone, so their test names stay unique just as long as
    // TestNameOf keeps the case.
    for (const char* form : {"TCool-Spec", "tcool-prof", "TCOOL-SPEC", "Adiabatic", "Counter-Cool", "No such form"})
        for (const char* n : {"0", "1", "3"}) {
            std::string what = std::string(form) + " NPTS " + n;
            out.push_back(MakeConfig(what, {"A"}, {{"CTYPE", form}, {"NPTS", n}}));
        }
    out.push_back(MakeConfig("default, no components", {}, {}));
    return out;
}

class Tcool1Conforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(Tcool1Conforms, PassesAgree) { kt_test::ExpectConforms("TUBRX_TCOOL1", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, Tcool1Conforms, ::testing::ValuesIn(Tcool1Configs()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

class TcoolConforms : public ::testing::TestWithParam<ModelConfig> {};
// The cell counts start at one, because without a cell both passes fail;
// NoCellFailsBothPassesNamingTheElement covers that.
TEST_P(TcoolConforms, PassesAgree) { kt_test::ExpectConforms("TUBRX_TCOOL", GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, TcoolConforms,
                         ::testing::Values(MakeConfig("one cell", {}, {{"NPTS", "1"}}),
                                           MakeConfig("three cells", {"A", "B", "C"}, {{"NPTS", "3"}}),
                                           MakeConfig("four cells", {"A"}, {{"NPTS", "4"}})),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// ---- what each form states ----------------------------------------------------------------

TEST(Tcool1Equations, FormAndSizeFixInstancesGroupAndOperands)
{
    const struct {
        const char* form;
        const char* npts;
        const char* name;  // null: no equation
        int instances;
    } cases[] = {
        {"TCool-Spec", "3", "KT_Eqn1", 4}, {"tcool-prof", "3", "KT_Eqn2", 4}, {"TCool-Spec", "0", "KT_Eqn1", 1},
        {"TCool-Prof", "0", "KT_Eqn2", 1}, {"Adiabatic", "3", nullptr, 0},    {"T-Spec", "2", nullptr, 0},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.form) + " NPTS " + c.npts;
        ModelRun r("TUBRX_TCOOL1", MakeConfig(what, {"A"}, {{"CTYPE", c.form}, {"NPTS", c.npts}}));
        ASSERT_TRUE(r.ok()) << r.error;
        auto lines = EquationLines(r);
        // Points run from 0 to NPTS, so NPTS 3 gives 4 instances and NPTS 0 still gives one. The
        // assertion also protects the loop: a row with a null name expects no lines, so the name
        // is not turned into a string there.
        ASSERT_EQ(static_cast<int>(lines.size()), c.instances) << what;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].name, c.name) << what;
            EXPECT_EQ(lines[i].group, 1) << what;
            const std::string n = std::to_string(i);
            const std::string coolant = std::string(c.name) == "KT_Eqn1" ? "T_COOL" : "T_COOL_(" + n + ")";
            EXPECT_EQ(lines[i].tokens, "Minus Q_FLUX(" + n + ") Times U Minus T_PROCESS(" + n + ") " + coolant)
                << what;
        }
        EXPECT_EQ(r.top().countResult, c.instances) << what;
        // An instance has four operands, Q_FLUX, U, T_PROCESS and the coolant temperature, and
        // registers one nonzero for each.
        EXPECT_EQ(CountedNonZeros(r), 4 * c.instances) << what;
        // The single coolant temperature is specified whatever the form.
        EXPECT_NE(r.run->Listing().find("assign #2 T_COOL.SPEC := 4 spec"), std::string::npos) << what;
    }
}

TEST(TcoolEquations, CellsGiveOnePlusNInstancesInThreeGroups)
{
    const struct {
        const char* npts;
        std::vector<std::pair<std::string, int>> eqs;
    } cases[] = {
        {"1", {{"KT_Eqn1", 1}, {"KT_Eqn2", 2}}},
        {"4", {{"KT_Eqn1", 1}, {"KT_Eqn2", 2}, {"KT_Eqn3", 3}, {"KT_Eqn3", 3}, {"KT_Eqn3", 3}}},
    };
    for (const auto& c : cases) {
        ModelRun r("TUBRX_TCOOL", MakeConfig(c.npts, {}, {{"NPTS", c.npts}}));
        ASSERT_TRUE(r.ok()) << r.error;
        auto lines = EquationLines(r);
        std::vector<std::pair<std::string, int>> got;
        for (auto& l : lines) got.emplace_back(l.name, l.group);
        EXPECT_EQ(got, c.eqs) << c.npts;
        // The DX equation has 3 operands. A cell equation has 10: Q, UCF6, U, NTUBE, PI, DIAM, DX,
        // two cell temperatures and T_COOL, so constants are counted too. Four cells give 3 + 10 *
        // 4 = 43.
        EXPECT_EQ(CountedNonZeros(r), 3 + 10 * (static_cast<int>(c.eqs.size()) - 1)) << c.npts;
        if (std::string(c.npts) == "4") {
            // Entry 0 is the DX equation, so entry 3 belongs to cell 3, which averages its own
            // temperature with that of cell 2.
            EXPECT_EQ(lines[3].tokens, "Minus Q(3) Times Times UCF6 U Times Times NTUBE PI Times Times DIAM DX "
                                       "Minus Times 0.5 Plus T_CELL(3) T_CELL(2) T_COOL");
        }
    }
    ModelRun r("TUBRX_TCOOL", MakeConfig("two", {}, {{"NPTS", "2"}}));
    auto lines = EquationLines(r);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].tokens, "Minus DX Divide L NPTS");
    // The first cell has no cell before it and takes T_CELL0 instead, which is why it has an
    // equation of its own.
    EXPECT_EQ(lines[1].tokens, "Minus Q(1) Times Times UCF6 U Times Times NTUBE PI Times Times DIAM DX "
                               "Minus Times 0.5 Plus T_CELL(1) T_CELL0 T_COOL");
    const std::string listing = r.run->Listing();
    for (const char* a : {"assign #1 PI := 3.141593 real", "assign #2 UCF6 := 0.0036 real", "assign #4 U.SPEC := 4 spec",
                          "assign #5 T_COOL.SPEC := 4 spec"})
        EXPECT_NE(listing.find(a), std::string::npos) << a;
}

// Without a cell the first cell's elements do not exist: both passes fail, nothing crashes,
// and the journal names the element.
TEST(TcoolEquations, NoCellFailsBothPassesNamingTheElement)
{
    for (const char* n : {"0", "-1"}) {
        ModelRun r("TUBRX_TCOOL", MakeConfig(n, {"A"}, {{"NPTS", n}}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1) << n;
        EXPECT_EQ(r.top().symbolicResult, -1) << n;
        EXPECT_NE(r.run->Listing().find("status count=-1 symbolic=-1"), std::string::npos) << n;
        // The address of the Q array tells which object the journal means: the text "no element
        // (1)" alone would fit another array as well.
        const auto* q = &static_cast<KT_TUBRX_TCOOL*>(r.model())->Q;
        bool named = false;
        for (const auto& e : kt::GetJournal().events)
            named = named || (e.kind == kt::Event::Missing && e.obj == q && e.text == "no element (1)");
        EXPECT_TRUE(named) << n;
    }
}

// ---- against worked values --------------------------------------------------------------

TEST(WallNumerics, FluxIsCoefficientTimesTemperatureDifference)
{
    // q = U (T - Tc): 250 (520 - 480) = 10000.
    ModelRun spec("TUBRX_TCOOL1", MakeConfig("spec", {}, {{"CTYPE", "TCool-Spec"}, {"NPTS", "1"}}));
    // With one point there are instances 0 and 1, and the check picks instance 1, whose values are
    // given. A coolant at 470 would need a flux of 250 * 50 = 12500, so 10000 no longer balances.
    kt_test::ExpectBalanced(spec, {{"U", "250"}, {"T_PROCESS(1)", "520"}, {"T_COOL", "480"}, {"Q_FLUX(1)", "10000"}},
                            {{"KT_Eqn1", 1, {{"T_COOL", "470"}}}});
    ModelRun prof("TUBRX_TCOOL1", MakeConfig("prof", {}, {{"CTYPE", "TCool-Prof"}, {"NPTS", "1"}}));
    kt_test::ExpectBalanced(prof, {{"U", "250"}, {"T_PROCESS(1)", "520"}, {"T_COOL_(1)", "480"}, {"Q_FLUX(1)", "10000"}},
                            {{"KT_Eqn2", 1, {{"T_COOL_(1)", "470"}}}});
}

TEST(WallNumerics, CellDutyIsUcfTimesCoefficientWallAreaAndMeanDifference)
{
    // L 6 m over 3 cells: DX 2; Q = 0.0036 * 300 * 10 * pi * 0.05 * 2 * ((500 + 520)/2 - 450).
    const double pi = 3.141593;
    const double dx = 2.0;
    // The wall area is 10 * pi * 0.05 * 2, about 3.14 m2. The mean differences are 60 in cell 1
    // and 85 in cell 3, which gives duties of about 203.6 and 288.4.
    const double area = 10 * pi * 0.05 * dx;
    const double q1 = 0.0036 * 300 * area * (0.5 * (520 + 500) - 450);
    const double q3 = 0.0036 * 300 * area * (0.5 * (530 + 540) - 450);
    ModelRun r("TUBRX_TCOOL", MakeConfig("three", {}, {{"NPTS", "3"}}));
    // KT_Eqn3 starts at cell 2, so its instance 1 is cell 3. That cell reads T_CELL(2) as the
    // temperature before it, and lowering it from 530 to 500 must upset the duty.
    kt_test::ExpectBalanced(r,
                            {{"L", "6"}, {"DX", "2"}, {"U", "300"}, {"NTUBE", "10"}, {"DIAM", "0.05"},
                             {"T_COOL", "450"}, {"T_CELL0", "500"}, {"T_CELL(1)", "520"}, {"T_CELL(2)", "530"},
                             {"T_CELL(3)", "540"}, {"Q(1)", kt_test::Num(q1)}, {"Q(3)", kt_test::Num(q3)}},
                            {{"KT_Eqn1", {{"L", "7"}}}, {"KT_Eqn2", {{"T_CELL0", "510"}}}, {"KT_Eqn3", 1, {{"T_CELL(2)", "500"}}}},
                            1e-7);
}

}  // namespace
