// The equilibrium-column condenser: conformance over its configurations, the equations each
// configuration states, its assignment ordinals, its option types and the exact token forms.
#include "condenser.h"
#include "condenser_fixture.h"

#include <map>

namespace {

using kt_test::CountInRange;
using kt_test::EqLine;
using kt_test::ListOptions;
using kt_test::ModelConfig;
using kt_test::Ordinals;
using kt_test::Pairs;
using kt_test::RunWithOptions;
using kt_test::Config;
using kt_test::Conns;

const char* const kModel = "CONDENSER";

// `given` is true here, and RunWithOptions looks at that flag before anything else: only then does
// it write CHEMISTRY and TRUE-COMP to the component list and register a structure named
// "Chemistry.CHEM1". A default-constructed ListOptions leaves the list untouched.
const ListOptions kElectrolyte{{"CHEM1"}, {"Yes"}, true};

// ---- conformance ----------------------------------------------------------------------------

const std::vector<std::string> kPhases{"Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater", "Liquid-Only",
                                       "vapor-LIQUID"};
// "lmtd" repeats an option in another case to show that matching ignores case. "Cryogenic" matches
// no option, and the model must still conform when none of the heat arms is chosen.
const std::vector<std::string> kHeat{"Constant duty", "Constant temperature", "LMTD", "Evaporating", "lmtd",
                                     "Cryogenic"};
const std::vector<std::string> kLaws{"Fixed", "Film Coefficient", "Power-Law Medium", "power-law process"};

// Runs 5 phase options x 2 x 2 x 4 port masks = 80 configurations. Components and streams are not
// loops of their own but rotate with n, which keeps the number of runs down while still mixing
// sizes 0, 1 and 2 or 3 into the grid.
TEST(CondenserConformance, PhasesTrueComponentsPortsAndFeeds)
{
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    static const std::vector<std::vector<std::string>> lists{{}, {"S1"}, {"S1", "S2"}};
    int n = 0;
    for (auto& vp : kPhases)
        for (int electrolyte = 0; electrolyte < 2; ++electrolyte)
            for (int external = 0; external < 2; ++external)
                for (int ports = 0; ports < 4; ++ports) {
                    ModelConfig c;
                    c.what = vp + (electrolyte ? " / true components" : "") + (external ? " / external" : "") +
                             " / ports " + std::to_string(ports);
                    // Components and feeds share the index n % 3, so they grow together: none with
                    // no feed, one with one feed, three with two. IN_HS uses (n / 3) % 3 and
                    // changes every third run; n = 5 gives A, B, C with feeds S1, S2 and the one
                    // heat stream S1.
                    c.components = comps[n % 3];
                    c.connections = {{"FON", lists[n % 3]}, {"IN_HS", lists[(n / 3) % 3]}};
                    // Bit 0 of the mask connects OUT_CHS and bit 1 OUT_HS, so 0 to 3 covers
                    // neither, each alone and both.
                    if (ports & 1) c.connections.push_back({"OUT_CHS", {"X"}});
                    if (ports & 2) c.connections.push_back({"OUT_HS", {"Y"}});
                    // `ports` is the innermost loop and has four values, so n % 4 equals it.
                    // GLOBALPDRIVEN is therefore true in just the runs that connect OUT_CHS;
                    // adding or reordering loops changes that pairing.
                    c.sets = {{"VALIDPHASES", vp},
                              {"ISEXTERNAL", external ? "true" : "false"},
                              {"GLOBALPDRIVEN", n % 2 ? "true" : "false"}};
                    ++n;
                    kt_test::ExpectConformsWith(kModel, c, electrolyte ? kElectrolyte : ListOptions{});
                }
}

// Runs 6 heat options x 4 laws x 2 bases x 2 sides = 96 configurations, with some option texts in
// a different case from the declared values. Nothing is said here about which equations appear;
// the check is that the counting and symbolic passes agree and that no block stays allocated.
TEST(CondenserConformance, HeatOptionsWithEveryLaw)
{
    int n = 0;
    for (auto& heat : kHeat)
        for (auto& law : kLaws)
            for (const char* basis : {"Mass", "mole"})
                for (const char* side : {"Process on shell-side", "PROCESS ON TUBE-SIDE"}) {
                    ModelConfig c;
                    c.what = heat + " / " + law + " / " + basis + " / " + side;
                    static const std::vector<std::vector<std::string>> streams{{}, {"H1"}, {"H1", "H2"}};
                    c.connections = {{"FON", {"S1"}}, {"IN_HS", streams[n % 3]}};
                    // The side is the innermost loop of two, so odd n is the tube-side run: OUT_HS
                    // is connected there and left open on the shell side.
                    if (n % 2) c.connections.push_back({"OUT_HS", {"X"}});
                    c.sets = {{"HEATOPT", heat}, {"HTCOPT", law}, {"HTCBASIS", basis}, {"CALCTYPE", side}};
                    ++n;
                    kt_test::ExpectConformsWith(kModel, c);
                }
}

// ---- equations per configuration -------------------------------------------------------------

struct CountCase {
    ModelConfig config;
    ListOptions options;
    int flash;                         // instances of statements 1 to 57
    std::map<std::string, int> names;  // instances per name (0: not stated)
};
// GoogleTest prints a failing parameter through this operator, so a failure shows the
// configuration's name instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.config.what; }

// Three components make n = 3 in the flash formulas, which tells per-component equations (3
// instances) apart from single ones (1 instance).
const std::vector<std::string> kABC{"A", "B", "C"};

// Each row pairs a configuration with the number of instances named KT_Eqn1 to KT_Eqn57 and with
// chosen counts per name. The rows with one component expect 12, which is 9 + 3 x 1 from the
// two-phase formula; with three components it is 18, and 21 for the electrolyte flash. An expected
// 0 matters as much as a 1, since it shows that the competing arm stayed out.
const std::vector<CountCase> kCounts{
    // 9 + 3n: the two-phase flash.
    {Config("vapour-liquid", kABC, {}), {}, 9 + 3 * 3, {{"KT_Eqn3", 3}, {"KT_Eqn5", 3}, {"KT_Eqn13", 0}}},
    // 9 + 4n: the electrolyte flash, its generation tied too.
    {Config("vapour-liquid, true components", kABC, {}), kElectrolyte, 9 + 4 * 3,
     {{"KT_Eqn25", 3}, {"KT_Eqn1", 0}, {"KT_Eqn60", 1}, {"KT_Eqn63", 3}, {"KT_Eqn64", 1}}},
    // 12 + 4n for either three-phase flash, whatever TRUECOMPS holds.
    {Config("vapour-liquid-liquid", kABC, {{"VALIDPHASES", "VAPOR-LIQUID-LIQUID"}}), kElectrolyte, 12 + 4 * 3,
     {{"KT_Eqn26", 1}, {"KT_Eqn41", 1}, {"KT_Eqn93", 1}, {"KT_Eqn95[1]", 1}, {"KT_Eqn97", 1}, {"KT_Eqn59", 1}}},
    {Config("vapour-liquid-free water", kABC, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}), {}, 12 + 4 * 3,
     {{"KT_Eqn42", 1}, {"KT_Eqn47", 3}, {"KT_Eqn57", 1}, {"KT_Eqn96", 1}}},
    {Config("liquid only", kABC, {{"VALIDPHASES", "Liquid-Only"}}), {}, 0,
     {{"KT_Eqn58", 1}, {"KT_Eqn91", 0}, {"KT_Eqn93", 0}}},
    // Form B: feeds connected, every flow guarded.
    {Config("two feeds", kABC, {}, {{"FON", {"S1", "S2"}}}), {}, 18,
     {{"KT_Eqn65", 3}, {"KT_Eqn67", 1}, {"KT_Eqn61", 0}, {"KT_Eqn62", 0}}},
    {Config("two feeds, true components", kABC, {}, {{"FON", {"S1", "S2"}}}), kElectrolyte, 21,
     {{"KT_Eqn66", 3}, {"KT_Eqn67", 1}, {"KT_Eqn63", 0}}},
    // The external form: no pressure drop, the vapour inflow handed on.
    {Config("external", {"A"}, {{"ISEXTERNAL", "true"}}), {}, 12,
     {{"KT_Eqn70", 1}, {"KT_Eqn71", 1}, {"KT_Eqn72", 0}, {"KT_Eqn98", 1}, {"KT_Eqn99", 0}, {"KT_Eqn100", 0}}},
    {Config("external, pressure driven, feed", {"A"}, {{"ISEXTERNAL", "true"}, {"GLOBALPDRIVEN", "true"}},
            {{"FON", {"S1"}}}),
     {}, 12, {{"KT_Eqn98", 1}, {"KT_Eqn99", 1}}},
    {Config("heat stream in, none out", {"A"}, {}, {{"IN_HS", {"H1"}}}), {}, 12, {{"KT_Eqn89", 1}}},
    {Config("heat streams in and out", {"A"}, {}, {{"IN_HS", {"H1"}}, {"OUT_HS", {"X"}}}), {}, 12, {{"KT_Eqn89", 0}}},
    // Statement 65 by HEATOPT, 69 by HTCOPT.
    {Config("constant duty", {"A"}, {}), {}, 12,
     {{"KT_Eqn74[1]", 1}, {"KT_Eqn75", 1}, {"KT_Eqn76", 0}, {"HTC_PLH_UA_mass", 0}}},
    {Config("constant temperature, medium law", {"A"}, {{"HEATOPT", "Constant temperature"}, {"HTCOPT", "Power-Law Medium"}}),
     {}, 12, {{"KT_Eqn76", 1}, {"KT_Eqn77", 1}, {"KT_Eqn78", 1}, {"HTC_PLH_UA_mass", 0}}},
    {Config("LMTD, film, mole, tube side", {"A"},
            {{"HEATOPT", "LMTD"}, {"HTCOPT", "Film Coefficient"}, {"HTCBASIS", "MOLE"}, {"CALCTYPE", "Process on tube-side"}}),
     {}, 12,
     {{"KT_Eqn79", 1}, {"KT_Eqn81", 1}, {"KT_Eqn82[1]", 1}, {"KT_Eqn83", 1}, {"HTC_film_htcp_mole", 1},
      {"HTC_film_htcm_mass", 1}, {"HTC_film_UA_HT", 1}, {"HTC_film_UA_HS", 0}}},
    {Config("LMTD, medium law", {"A"}, {{"HEATOPT", "lmtd"}, {"HTCOPT", "Power-Law Medium"}}), {}, 12,
     {{"HTC_PLH_UA_mass", 1}}},
    {Config("evaporating, process law", {"A"}, {{"HEATOPT", "Evaporating"}, {"HTCOPT", "Power-Law Process"}}), {}, 12,
     {{"KT_Eqn84", 1}, {"KT_Eqn86", 1}, {"KT_Eqn87", 1}, {"KT_Eqn88", 1}, {"HTC_PLH_UA_mass", 1}}},
    {Config("unknown heat option, film", {"A"}, {{"HEATOPT", "Cryogenic"}, {"HTCOPT", "Film Coefficient"}}), {}, 12,
     {{"KT_Eqn74[1]", 0}, {"KT_Eqn75", 0}, {"HTC_film_UA_HS", 0}}},
};

class CondenserCounts : public ::testing::TestWithParam<CountCase> {};

// ExpectStated also compares the class's own m_nLocalEqns with the result of the counting pass, so
// a statement that emits an equation without booking it fails here even when the names are right.
TEST_P(CondenserCounts, StatesTheEquationsOfItsConfiguration)
{
    const CountCase& c = GetParam();
    // The temporary run lives until the end of this full expression, so the reference handed to
    // ExpectStated stays valid for the whole check.
    kt_test::ExpectStated<KT_CONDENSER>(*RunWithOptions(kModel, c.config, c.options), 1, 57, c.flash, c.names);
}

// Test names come from `what`, and GoogleTest requires them to be unique within a suite, so each
// new row needs a `what` that gives a name of its own.
INSTANTIATE_TEST_SUITE_P(Table, CondenserCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// Groups are fixed by position: the connection holds 58 whether made or not.
TEST(CondenserEquations, ConnectionTakesGroup58AndNoNumber)
{
    // The connection needs both conditions, ISEXTERNAL true and OUT_CHS connected. This run meets
    // both; the loop below drops one at a time.
    auto made = RunWithOptions(kModel, Config("external, OUT_CHS", {"A"}, {{"ISEXTERNAL", "true"}}, {{"OUT_CHS", {"X"}}}));
    ASSERT_TRUE(made->ok());
    EXPECT_EQ(made->problems(), "");
    std::string own = kt_test::OwnBlock(*made);
    EXPECT_NE(own.find("connect #67 HPC: OUT_HS -> OUT_CHS"), std::string::npos) << own;
    EXPECT_NE(own.find(" hpc0 g+58: Minus OUT_HS.Q OUT_CHS.Q\n"), std::string::npos) << own;
    // The equation's name carries 58 but its group is 59: the connection occupies a group without
    // using up an equation number, so names and groups are one apart from here on.
    EXPECT_NE(EqLine(*made, "KT_Eqn58").find(" g+59: "), std::string::npos);

    for (const char* external : {"false", "true"}) {
        // External without OUT_CHS connected, or OUT_CHS connected without the external form.
        Conns conns;
        // With "false" the port is connected but the form is not external; with "true" the form is
        // external but the port stays open. Either way one condition is missing and no connection
        // may be listed.
        if (std::string(external) == "false") conns = {{"OUT_CHS", {"X"}}};
        auto none = RunWithOptions(kModel, Config("no connection", {"A"}, {{"ISEXTERNAL", external}}, conns));
        std::string text = kt_test::OwnBlock(*none);
        EXPECT_EQ(text.find("hpc0"), std::string::npos) << external;
        EXPECT_EQ(text.find("connect #67"), std::string::npos) << external;
        EXPECT_NE(EqLine(*none, "KT_Eqn58").find(" g+59: "), std::string::npos);
    }
    // No flash at all: the connection and the outlet equation keep their offsets.
    auto liquid = RunWithOptions(kModel, Config("liquid only", {"A"}, {{"VALIDPHASES", "Liquid-Only"}}));
    // Index 0 shows that this is the first equation listed, as no flash comes before it, while the
    // group is still 59. The group offset thus does not depend on how many equations were really
    // emitted. The residual is zero when LIQOUT.AV is 1.
    EXPECT_EQ(EqLine(*liquid, "KT_Eqn58"), "eq 0 KT_Eqn58 g+59: Plus -1.0 LIQOUT.AV");
}

// No connection object for "hpc0": the symbolic pass fails rather than lose the counted equations.
TEST(CondenserEquations, MissingConnectionObjectFailsTheSymbolicPass)
{
    // Built directly because RunWithOptions executes the run before it returns, and the failure
    // switch has to be on during Execute.
    auto r = std::make_unique<kt_test::ModelRun>(
        kModel, Config("external, OUT_CHS", {"A"}, {{"ISEXTERNAL", "true"}}, {{"OUT_CHS", {"X"}}}), false);
    kt::FailConnections(true);
    r->run->Execute();
    // The switch is global to the test host, so it is turned off before the checks and no later
    // run inherits it.
    kt::FailConnections(false);
    // The counting pass does not need the connection object and still reports its equations; only
    // the symbolic pass returns -1.
    EXPECT_GT(r->top().countResult, 0);
    EXPECT_EQ(r->top().symbolicResult, -1);
}

// The trees the Parts write out, token for token.
TEST(CondenserEquations, TokenTrees)
{
    // Two heat streams are connected so that the sum in KT_Eqn83 has more than one term to write
    // out.
    auto r = RunWithOptions(kModel, Config("LMTD film tube side", {"A"},
                                           {{"HEATOPT", "LMTD"},
                                            {"HTCOPT", "Film Coefficient"},
                                            {"CALCTYPE", "Process on tube-side"}},
                                           {{"IN_HS", {"H1", "H2"}}}));
    ASSERT_TRUE(r->ok());
    // Drops the kind, index, name and group in front of ": ", so these checks depend on the tree
    // alone. For an equation that is not listed EqLine returns an empty string; npos + 2 then
    // wraps to 1 and substr throws, which fails the test.
    auto tail = [](const std::string& line) { return line.substr(line.find(": ") + 2); };
    // The trees are in prefix form, each operator followed by its operands. This one reads A_EXCH
    // / (UA + EPS) - (1 / (HTC_MED + EPS) + (D_O / D_I) / (HTC_PROC + EPS) + UCF15 D_O ln(D_O /
    // D_I) / (2 KW)). The EPS terms keep the divisions defined when a coefficient or UA is zero.
    EXPECT_EQ(tail(EqLine(*r, "HTC_film_UA_HT")),
              "Minus Divide A_EXCH Plus UA EPS Plus Plus Divide 1 Plus HTC_MED EPS Divide Divide D_O D_I Plus HTC_PROC "
              "EPS Divide Times Times UCF15 D_O Ln Divide D_O D_I Times 2 KW");
    EXPECT_EQ(tail(EqLine(*r, "KT_Eqn81")),
              "Minus Q Divide Times Times Max FL_MED EPS HEATCP Minus TMED_IN TMED_OUT UCF18");
    // Sigma takes as many operands as there are connected streams, and End closes it. The residual
    // is zero when OUT_HS.Q is the sum of the incoming heat streams less Q.
    EXPECT_EQ(tail(EqLine(*r, "KT_Eqn83")),
              "Plus OUT_HS.Q Minus Q Sigma IN_HS.CONNECTION(\"H1\").Q IN_HS.CONNECTION(\"H2\").Q End");
    // Reads LIQOUT.H = VAPIN.H + Q / (VAPIN.F + EPS), the energy balance per unit of vapour feed;
    // EPS covers a zero feed.
    EXPECT_EQ(tail(EqLine(*r, "KT_Eqn62")), "Minus LIQOUT.H Plus VAPIN.H Divide Q Plus VAPIN.F EPS");
    // Reads P = VAPIN.P - P_DIFF: an inlet at 100 with a drop of 5 gives 95.
    EXPECT_EQ(tail(EqLine(*r, "KT_Eqn72")), "Plus P Minus P_DIFF VAPIN.P");
    // HTCBASIS is not set, so its default, Mass, applies and the feed is multiplied by MW before
    // it is divided by the reference flow.
    EXPECT_EQ(tail(EqLine(*r, "HTC_film_htcp_mass")),
              "Minus HTC_PROC Times HTC_PROC_REF Power Divide Times VAPIN.F MW FM_PROC_REF UEXP_PROC");
    // EqLine finds "KT_Eqn82[1]" from the bare name because it also accepts the name followed by
    // "[". The order of the inputs is part of the check, as the routine reads its arguments by
    // position.
    EXPECT_EQ(EqLine(*r, "KT_Eqn82"), "proc 23 KT_Eqn82[1] g+65 XR55IF_splmtd: out LMTD in VAPIN.T TMED_IN T TMED_OUT");

    // CALCTYPE is left at its default, process on the shell side. The two coefficients change
    // places: the process one now stands alone and the medium one carries the diameter ratio, and
    // the equation has another name.
    auto shell = RunWithOptions(kModel, Config("film shell side", {"A"}, {{"HEATOPT", "LMTD"}, {"HTCOPT", "Film Coefficient"}}));
    EXPECT_NE(tail(EqLine(*shell, "HTC_film_UA_HS")).find("Divide 1 Plus HTC_PROC EPS Divide Divide D_O D_I Plus HTC_MED EPS"),
              std::string::npos);
    auto evap = RunWithOptions(kModel, Config("evaporating", {"A"}, {{"HEATOPT", "Evaporating"}}));
    EXPECT_EQ(tail(EqLine(*evap, "KT_Eqn86")), "Plus QL Times Times FL_MED LAMBDA_HEAT MJ_TO_GJ");
    EXPECT_EQ(tail(EqLine(*evap, "KT_Eqn87")), "Minus Q Max QHT QL");
    // Reads QHT = UA UCF6 (TMED - T), which is negative while the medium is colder than the
    // process, so heat removed has a negative sign.
    EXPECT_EQ(tail(EqLine(*evap, "KT_Eqn85")), "Minus QHT Times Times UA UCF6 Minus TMED T");
    // Without heat streams the sum is written as "Sigma End", an empty sum, and the equation
    // reduces to OUT_HS.Q = -QR.
    auto duty = RunWithOptions(kModel, Config("constant duty, no streams", {"A"}, {}));
    EXPECT_EQ(tail(EqLine(*duty, "KT_Eqn75")), "Plus OUT_HS.Q Minus QR Sigma End");
}

// ---- assignments ----------------------------------------------------------------------------

std::vector<int> Seq(int from, int to)
{
    // Both ends are included, so Seq(1, 55) holds 55 values; it is empty when `from` is greater
    // than `to`.
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// The ordinals after 55 (the index sets of pass 1 end every run).
std::vector<int> TailFrom(const std::vector<int>& all, int from)
{
    // Copying starts at the first occurrence of `from` and never stops again, so the lower
    // ordinals 10 to 13 that return at the end are kept. If `from` does not occur the result is
    // empty and cannot match a row's tail.
    std::vector<int> out;
    bool on = false;
    for (int o : all) {
        if (o == from) on = true;
        if (on) out.push_back(o);
    }
    return out;
}

// Separate from kt_test::OrdinalCase, which lists ordinals that must and must not occur. This one
// adds list options and fixes the whole tail, including order and repeats.
struct OrdinalCase {
    ModelConfig config;
    ListOptions options;
    std::vector<int> tail;  // from ordinal 56 on
};
std::ostream& operator<<(std::ostream& os, const OrdinalCase& c) { return os << c.config.what; }

// The heat option selects one of 68 to 71, or none when unknown. A law in force adds its own
// group, 73, 74 and 75 or 76 for process, 77 to 79 for medium, 80 to 84 for film, and otherwise 85
// stands in its place; film under constant duty counts as no law. Ordinal 59 comes once per
// chemistry entry, hence twice for C1, C2. Keep rows to one component, since 30 to 33 repeat per
// component and would break the fixed first 55.
const std::vector<OrdinalCase> kOrdinals{
    {Config("defaults", {"A"}, {}), {}, {56, 57, 58, 60, 63, 66, 69, 85, 10, 11, 12, 13}},
    {Config("heat stream in, none out", {"A"}, {}, {{"IN_HS", {"H1"}}}), {}, {56, 57, 58, 60, 63, 66, 68, 85, 10, 11, 12, 13}},
    {Config("constant temperature", {"A"}, {{"HEATOPT", "Constant temperature"}}), {}, {56, 57, 58, 60, 63, 66, 70, 85, 10, 11, 12, 13}},
    {Config("unknown heat option", {"A"}, {{"HEATOPT", "Cryogenic"}}), {}, {56, 57, 58, 60, 63, 66, 85, 10, 11, 12, 13}},
    {Config("process law, mass", {"A"}, {{"HTCOPT", "Power-Law Process"}}), {},
     {56, 57, 58, 60, 63, 66, 69, 73, 74, 76, 10, 11, 12, 13}},
    {Config("process law, mole", {"A"}, {{"HTCOPT", "Power-Law Process"}, {"HTCBASIS", "mOLE"}}), {},
     {56, 57, 58, 60, 63, 66, 69, 73, 74, 75, 10, 11, 12, 13}},
    {Config("medium law, LMTD", {"A"}, {{"HTCOPT", "Power-Law Medium"}, {"HEATOPT", "LMTD"}}), {},
     {56, 57, 58, 60, 63, 66, 71, 77, 78, 79, 10, 11, 12, 13}},
    {Config("film, LMTD, mass", {"A"}, {{"HTCOPT", "Film Coefficient"}, {"HEATOPT", "LMTD"}}), {},
     {56, 57, 58, 60, 63, 66, 71, 80, 81, 83, 84, 10, 11, 12, 13}},
    {Config("film, constant duty", {"A"}, {{"HTCOPT", "Film Coefficient"}}), {}, {56, 57, 58, 60, 63, 66, 69, 85, 10, 11, 12, 13}},
    // One chemistry: CHEMID once, true components, the electrolyte flash's options handed down.
    {Config("one chemistry", {"A"}, {}), kElectrolyte, {56, 57, 58, 59, 60, 61, 62, 64, 65, 66, 69, 85, 10, 11, 12, 13}},
    {Config("two chemistries", {"A"}, {}), ListOptions{{"C1", "C2"}, {"Yes"}, true},
     {56, 57, 58, 59, 59, 60, 61, 62, 64, 65, 66, 69, 85, 10, 11, 12, 13}},
    {Config("chemistry <none>", {"A"}, {}), ListOptions{{"<none>"}, {"Yes"}, true},
     {56, 57, 58, 59, 60, 61, 63, 66, 69, 85, 10, 11, 12, 13}},
    {Config("no chemistry", {"A"}, {}), ListOptions{{}, {"Yes"}, true}, {56, 57, 58, 60, 61, 63, 66, 69, 85, 10, 11, 12, 13}},
    {Config("chemistry, three phases", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}), kElectrolyte,
     {56, 57, 58, 59, 60, 61, 63, 66, 69, 85, 10, 11, 12, 13}},
    // ISEXTERNAL false: no connection even with OUT_CHS connected.
    {Config("not external, OUT_CHS", {"A"}, {}, {{"OUT_CHS", {"X"}}}), {}, {56, 57, 58, 60, 63, 66, 69, 85, 10, 11, 12, 13}},
    {Config("external, OUT_CHS", {"A"}, {{"ISEXTERNAL", "true"}}, {{"OUT_CHS", {"X"}}}), {},
     {56, 57, 58, 60, 63, 66, 67, 69, 85, 10, 11, 12, 13}},
};

class CondenserOrdinals : public ::testing::TestWithParam<OrdinalCase> {};

TEST_P(CondenserOrdinals, EmitsTheOrdinalsItsConfigurationAllows)
{
    const OrdinalCase& c = GetParam();
    auto r = RunWithOptions(kModel, c.config, c.options);
    ASSERT_TRUE(r->ok()) << r->error;
    auto all = Ordinals(*r);
    // 1 to 13 (pass 0), then 14 to 55 (30 to 33 once for the one component).
    std::vector<int> expected = Seq(1, 55);
    // Must be an ASSERT: with fewer than 55 ordinals, all.begin() + 55 on the next line would run
    // past the end of the vector.
    ASSERT_GE(all.size(), expected.size());
    EXPECT_EQ(std::vector<int>(all.begin(), all.begin() + 55), expected);
    EXPECT_EQ(TailFrom(all, 56), c.tail);
}

INSTANTIATE_TEST_SUITE_P(Table, CondenserOrdinals, ::testing::ValuesIn(kOrdinals),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

TEST(CondenserAssignments, IndexSetsAndChemistryBinding)
{
    // CHEMID is assigned once for each chemistry and the last value stays, so C2 is what
    // CHEMISTRYNAME and the electrolyte flash receive. The three components start with equal
    // fractions, 1/3 each.
    auto two = RunWithOptions(kModel, Config("two chemistries", {"A", "B", "C"}, {}), ListOptions{{"C1", "C2"}, {"Yes"}, true});
    std::string own = kt_test::OwnBlock(*two);
    for (const char* s : {"assign #59 CHEMID := \"Chemistry.C1\"", "assign #59 CHEMID := \"Chemistry.C2\"",
                          "assign #60 CHEMISTRYNAME := \"Chemistry.C2\"", "assign #62 TRUECOMPS := \"Yes\"",
                          "indexset #11 pass=1 KT_PEFLASH2_SET1 := {1}", "indexset #10 pass=1 KT_PFLASH2_SET1 := {}",
                          "assign #64 PEFLASH2(1).VALIDPHASES := \"Vapor-Liquid\"",
                          "assign #65 PEFLASH2(1).CHEMISTRYNAME := \"Chemistry.C2\"",
                          "assign #30 X(\"C\") := 0.3333333333333333 real", "assign #56 GEN(\"B\") := 0.0 real"})
        EXPECT_NE(own.find(s), std::string::npos) << s << "\n" << own;

    // "Vapor-Only" selects no flash, so all four index sets must be empty in both passes, and with
    // no components the per-component assignment 30 is not emitted at all.
    auto none = RunWithOptions(kModel, Config("vapour only", {}, {{"VALIDPHASES", "Vapor-Only"}}));
    std::string text = kt_test::OwnBlock(*none);
    for (const char* set : {"KT_PFLASH2_SET1", "KT_PEFLASH2_SET1", "KT_PFLASH3_SET1", "KT_PFLASH2W_SET1"})
        for (const char* pass : {"0", "1"})
            EXPECT_NE(text.find(std::string("pass=") + pass + " " + set + " := {}"), std::string::npos) << set;
    EXPECT_EQ(text.find("assign #30"), std::string::npos);
    auto* m = static_cast<KT_CONDENSER*>(none->model());
    // With neither components nor feeds these aggregates return exactly zero, so the doubles are
    // compared without a tolerance.
    EXPECT_EQ(m->Sigma190055128(), 0.0);
    EXPECT_EQ(m->Sigma190081152(), 0.0);
}

// ---- declarations, as the host lists each condenser alone ----------------------------------------

struct Declared {
    const char* model;
    int items;
    std::vector<std::string> lines;  // present in this order; a pair of lines follows one another
};

// Checks the number of declarations and their relative order for each model. The order check
// compares the position of each expected text in the listing, so declarations between two expected
// ones are allowed unless a text spans two lines.
TEST(CondenserDeclarations, ListedAloneInRegistrationOrder)
{
    const Declared cases[] = {
        {"CONDENSER", 96,
         {"declare QHT variable dir=0 desc=\"Heat transfered from evaporating medium\"",
          "declare LMTD variable dir=0 desc=\"Log mean tempemperature difference\"",
          "declare VAPIN port dir=4 desc=- hostport=0", "declare LIQOUT port dir=8 desc=- hostport=0",
          "declare FON multiport dir=4 desc=- hostport=0", "declare IN_HS multiport dir=4 desc=- hostport=2",
          "declare OUT_HS port dir=8 desc=- hostport=2",
          "declare CHEMISTRYNAME structureref dir=0 desc=\"Name of the Global Structure of Electrolyte Chemistry "
          "Information\"",
          "declare KT_PFLASH2_SET1 set dir=0 desc=-\ndeclare PFLASH2 array dir=0 desc=-",
          "declare KT_PFLASH2W_SET1 set dir=0 desc=-\ndeclare PFLASH2W array dir=0 desc=-",
          "declare OUT_CHS port dir=8 desc=\"Condenser Heat Stream (Optional)\" hostport=2\ndeclare HPC connection"}},
        {"CONDENSERCRD", 182,
         {"declare LMTD variable dir=0 desc=\"Log mean tempemperature difference\"",
          "declare IN_VAP port dir=4 desc=- hostport=0", "declare OUT_VAP port dir=8 desc=- hostport=0",
          "declare OUT_HS port dir=8 desc=- hostport=2", "declare Y_HYT array dir=0 desc=-\ndeclare KT_PFLASH2_SET1 set",
          "declare KT_PFLASH2WON_SET1 set dir=0 desc=-\ndeclare PFLASH2WON array dir=0 desc=-"}},
    };
    for (const Declared& d : cases) {
        auto r = RunWithOptions(d.model, Config("alone", {"A", "B"}, {}));
        std::string own = kt_test::OwnBlock(*r);
        int n = 0, withDesc = 0;
        // The newline in the search text restricts matches to the start of a line, so the word
        // inside a description is not counted. Restarting at at + 1 steps past the current match;
        // restarting at `at` would find it forever.
        for (size_t at = own.find("\ndeclare "); at != std::string::npos; at = own.find("\ndeclare ", at + 1)) {
            ++n;
            std::string line = own.substr(at + 1, own.find('\n', at + 1) - at - 1);
            // Only ports carry "hostport=", and " desc=-" marks an empty description, so this
            // counts the ports that have one.
            if (line.find(" hostport=") != std::string::npos && line.find(" desc=-") == std::string::npos) ++withDesc;
        }
        EXPECT_EQ(n, d.items) << d.model;
        EXPECT_EQ(withDesc, std::string(d.model) == "CONDENSER" ? 1 : 0) << d.model;  // OUT_CHS alone
        size_t last = 0;
        for (auto& line : d.lines) {
            size_t at = own.find(line);
            EXPECT_NE(at, std::string::npos) << d.model << ": " << line;
            // Skips the update of `last`; storing npos there would report every following line as
            // out of order.
            if (at == std::string::npos) continue;
            EXPECT_GE(at, last) << d.model << ": out of order: " << line;
            last = at;
        }
    }
}

// ---- option types -------------------------------------------------------------------------------

TEST(CondenserOptionTypes, StaticsPerTypeLiteralsAndWrappers)
{
    // The comparisons below are on pointers, not on contents: two instances must hand out the very
    // same default objects, which belong to the type and not to the instance.
    KT_HTCTYPE_CONDENSER a, b;
    EXPECT_EQ(a.KT_DefaultVALID(), b.KT_DefaultVALID());
    EXPECT_EQ(a.KT_DefaultVALUE(), b.KT_DefaultVALUE());
    EXPECT_STREQ(a.KT_DefaultVALUE()->value.String(), "Fixed");
    // Ascending order: the default is the second value.
    KT_StringSetIter it(a.KT_DefaultVALID()->value);
    std::vector<std::string> valid;
    while (it.Next()) valid.push_back(it.v());
    EXPECT_EQ(valid, (std::vector<std::string>{"Film Coefficient", "Fixed", "Power-Law Medium", "Power-Law Process"}));
    EXPECT_STREQ(KT_FLOWTYPE_CONDENSER().KT_DefaultVALUE()->value.String(), "Mass");
    EXPECT_STREQ(KT_HEATOPTTYPE2_CONDENSER().KT_DefaultVALUE()->value.String(), "Constant duty");
    EXPECT_STREQ(KT_HXTYPE_CONDENSER().KT_DefaultVALUE()->value.String(), "Process on shell-side");
    EXPECT_EQ(SetElementCount(KT_HEATOPTTYPE2_CONDENSER().KT_DefaultVALID()->value), 4);
    // Instances inside two models share them too.
    auto r1 = RunWithOptions(kModel, Config("one", {"A"}, {}));
    // Both models are alive at the same time, so equal pointers mean shared defaults and not
    // memory reused after the first model was destroyed.
    auto r2 = RunWithOptions(kModel, Config("two", {"A"}, {}));
    auto* m1 = static_cast<KT_CONDENSER*>(r1->model());
    auto* m2 = static_cast<KT_CONDENSER*>(r2->model());
    EXPECT_EQ(m1->HTCOPT.KT_DefaultVALID(), m2->HTCOPT.KT_DefaultVALID());
    EXPECT_EQ(m1->CALCTYPE.KT_DefaultVALUE(), m2->CALCTYPE.KT_DefaultVALUE());
    // Both wrappers report an option type under the id of its string parameter base, whereas the
    // model is reported under its own name and version, joined by a tab.
    EXPECT_STREQ(KT_External<KT_HXTYPE_CONDENSER>().ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
    EXPECT_STREQ(KT_Virtual<KT_HXTYPE_CONDENSER>().VirtualBaseType(), KT_STRINGPARAMETER::KT_ContainerId());
    EXPECT_STREQ(KT_External<KT_CONDENSER>().ExternalTypeName(), "Model CONDENSER\tV7.2");
    // The lower-case text shows that container names are compared without regard to case; the
    // other condenser's name must still be refused.
    EXPECT_TRUE(m1->ContainerDerivesFrom("model condenser\tv7.2"));
    EXPECT_FALSE(m1->ContainerDerivesFrom("Model CONDENSERCRD\tV7.2"));
}

TEST(CondenserOptionTypes, NewDefaultVirtualWhenAllocationFails)
{
    // Read before the inner scope opens and compared after it closes, so that the slots' own
    // destructors are included in the balance.
    long long live = kt::GetAllocStats().live;
    {
        KT_Virtual<KT_HXTYPE_CONDENSER> slot;
        KT_Virtual<KT_CONDENSER> model;
        // While allocations fail, NewDefaultVirtual must return null for an option type and for a
        // whole model alike, and leave nothing allocated behind.
        kt::FailAllAllocations(true);
        EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
        EXPECT_EQ(model.NewDefaultVirtual(), nullptr);
        kt::FailAllAllocations(false);
        // The same slot is used again after its failed attempt, which shows that the failure left
        // it usable.
        KT_Type* made = slot.NewDefaultVirtual();
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(static_cast<KT_HXTYPE_CONDENSER*>(made)->KT_DefaultVALUE()->value.String(), "Process on shell-side");
        // The caller owns what NewDefaultVirtual returns. It is deleted through its concrete type,
        // and without this the live count at the end would not return to its starting value.
        delete static_cast<KT_HXTYPE_CONDENSER*>(made);
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

}  // namespace
