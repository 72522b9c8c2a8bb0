// The tray flooding sub-model: conformance over its options, the equations each method states,
// its fixed constants, both flood correlations against hand-worked points, and its use as a
// stage's conditional sub-model.
#include "model_run.h"
#include "tray_flood.h"

#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>

// A host holding the sub-model as the column stages do: a conditional array, the method
// handed down by assignment, the flooding factor taken back by an equation.
class KT_TRAYFLOODHOLDER : public KT_GENERICMODEL {
// The class is made in two includes: this one expands the item list into the class body, and the
// block after the class expands it again for the implementation. Both must name the same class,
// base and item file, or the declared members and their implementation no longer agree.
#define KT_CLASS KT_TRAYFLOODHOLDER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tray_flood_holder.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_TRAYFLOODHOLDER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tray_flood_holder.def"
#define KT_TYPE_ID "Model TRAYFLOODHOLDER\tV7.2"
#include "kt_class_impl.inc"

// The set runs from 1 to the upper bound given here, so ON true yields the single index 1 and ON
// false the empty range 1 to 0. That range decides whether TRAY_FLOOD(1) exists at all, which the
// host test checks in both states.
void KT_TRAYFLOODHOLDER::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(1, KT_TRAY_FLOOD_SET1, KT_IntSetValue(1, ON.v() ? 1 : 0), pass);
}

void KT_TRAYFLOODHOLDER::Assignments(kt::Assigner& a)
{
    // The host's text is handed on as it stands, with no check against known methods. An empty
    // host option therefore reaches the element as empty text and selects the seventeen-equation
    // arm, not the element's own default.
    a.set(2, kt::mem(kt::at(TRAY_FLOOD, 1), &KT_TRAY_FLOOD::FLOOD_CALC_METH), TRAY_FLOOD_CALC_METH.v());
}

template <class P>
void KT_TRAYFLOODHOLDER::EquationSection(P& x)
{
    using namespace kt::op;
    x.stmt([&] {
        // Stating the equation over the set ties it to the element: one instance when ON is true,
        // none when the set is empty, so the host has no dangling reference to a missing
        // sub-model.
        x.each(kt::Over(KT_TRAY_FLOOD_SET1), [&](kt::IntElem i) {
            x.eq("KT_Eqn1", Equals(FLOOD_FAC, kt::mem(kt::at(TRAY_FLOOD, static_cast<int>(i)), &KT_TRAY_FLOOD::FLOOD_FAC)));
        });
    });
}

namespace {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;
using Names = std::vector<std::string>;

const char* const kModel = "TRAY_FLOOD";

// A null method leaves the option list empty, so the model keeps its own default. Empty text is
// not null: it is set explicitly and counts as a method other than Fair. Callers rely on that
// difference.
ModelConfig Method(const std::string& what, const char* method, std::vector<std::string> comps = {"A", "B"})
{
    ModelConfig c;
    c.what = what;
    c.components = std::move(comps);
    if (method) c.sets = {{"FLOOD_CALC_METH", method}};
    return c;
}

// ---- conformance ----------------------------------------------------------------------

class TrayFloodConforms : public ::testing::TestWithParam<ModelConfig> {};

TEST_P(TrayFloodConforms, PassesAgreeStreamsWellFormedNothingLeaks) { kt_test::ExpectConforms(kModel, GetParam()); }

// The description doubles as the test name through TestNameOf, and GoogleTest demands unique names
// within a suite, so a new row needs a text that stays distinct after that conversion.
INSTANTIATE_TEST_SUITE_P(
    Configurations, TrayFloodConforms,
    ::testing::Values(Method("default method", nullptr), Method("default method, no components", nullptr, {}),
                      Method("Fair", "Fair"), Method("FAIR", "FAIR"), Method("fair, no components", "fair", {}),
                      Method("fAiR, one component", "fAiR", {"A"}), Method("Kister-Haas", "Kister-Haas"),
                      Method("Kister-Haas, no components", "Kister-Haas", {}), Method("empty text", ""),
                      Method("unknown method", "No such method", {"A", "B", "C"}),
                      Method("Fair with a trailing blank", "Fair ")),
    [](const ::testing::TestParamInfo<ModelConfig>& i) { return kt_test::TestNameOf(i.param.what); });

// ---- which equations each method states ------------------------------------------------

struct EqLine {
    int index;
    std::string name;
    int group;
};

// The listing's equation lines of the top model: index, name and group offset.
std::vector<EqLine> EquationLines(const ModelRun& r)
{
    std::vector<EqLine> out;
    std::istringstream in(r.run->Listing());
    std::string line;
    // Only lines that begin with an equation header match. For "eq 4 KT_Eqn12 g+5: ..." the three
    // captures are 4, KT_Eqn12 and 5. The pattern is static so that it is compiled once and not on
    // every call.
    static const std::regex eq(R"(^eq (\d+) (\S+) g\+(\d+): )");
    // The match refers into the text of line, so its captures have to be turned into numbers and
    // strings before the next getline overwrites that text.
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, eq)) out.push_back({std::stoi(m[1]), m[2], std::stoi(m[3])});
    return out;
}

// Returns the first listing line that starts with the prefix; rfind with position 0 looks at the
// start of the line alone. No match gives an empty string, which then fails the caller's
// comparison with a non-empty line.
std::string ListingLine(const ModelRun& r, const std::string& prefix)
{
    std::istringstream in(r.run->Listing());
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

// Both ends of a range are included and ranges are appended in the order given, so {1, 11} and
// {22, 24} produce 11 + 3 = 14 names.
Names Numbered(std::initializer_list<std::pair<int, int>> ranges)
{
    Names n;
    for (auto [a, b] : ranges)
        for (int i = a; i <= b; ++i) n.push_back("KT_Eqn" + std::to_string(i));
    return n;
}

TEST(TrayFloodEquations, MethodSelectsFourteenOrSeventeenInOneGroupLayout)
{
    // The arms share equations 1 to 4 and 22 to 24. Fair adds 5 to 11 for 14 in all; the other arm
    // adds 12 to 21 for 17.
    const Names fair = Numbered({{1, 11}, {22, 24}});
    const Names other = Numbered({{1, 4}, {12, 24}});
    // The rows pin down how the option is compared: letter case is ignored, but the whole text
    // must match. A trailing blank, a shortened "Fai" or a longer "Fairly" all fall to the other
    // arm, as does empty text.
    const struct {
        const char* method;  // null: the option's default
        const Names* names;
    } cases[] = {
        {nullptr, &fair}, {"Fair", &fair},         {"FAIR", &fair}, {"fair", &fair},     {"fAIr", &fair},
        {"", &other},     {"Kister-Haas", &other}, {"Fair ", &other}, {"Fai", &other}, {"Fairly", &other},
    };
    for (const auto& c : cases) {
        std::string what = c.method ? std::string("'") + c.method + "'" : "default";
        ModelRun r(kModel, Method(what, c.method));
        ASSERT_TRUE(r.ok()) << r.error;
        auto lines = EquationLines(r);
        Names names;
        for (auto& l : lines) names.push_back(l.name);
        EXPECT_EQ(names, *c.names) << what;
        EXPECT_EQ(r.top().countResult, static_cast<int>(c.names->size())) << what;
        EXPECT_EQ(static_cast<KT_TRAY_FLOOD*>(r.model())->m_nLocalEqns, static_cast<int>(c.names->size())) << what;
        for (size_t i = 0; i < lines.size(); ++i) {
            // Indices run without gaps over the equations that are stated, whatever their names.
            // KT_Eqn22 is therefore index 11 under Fair, after eleven others, and index 14 under
            // the other arm.
            EXPECT_EQ(lines[i].index, static_cast<int>(i)) << what;
            // Groups 1 to 4, 5 for every equation of either arm, then 6 to 8.
            const int n = std::stoi(lines[i].name.substr(6));
            // The offset does not depend on the arm: KT_Eqn7 and KT_Eqn15 both give 5, and
            // KT_Eqn22 gives 22 - 16 = 6 in either case. A host can thus count on the same group
            // layout for both methods.
            const int group = n <= 4 ? n : n <= 21 ? 5 : n - 16;
            EXPECT_EQ(lines[i].group, group) << what << " " << lines[i].name;
        }
    }
}

// Literal kinds and tree shapes that the numbers alone would not show: the integer 1, negative
// exponents as single literals, chains grouped from the left.
TEST(TrayFloodEquations, TokenStreamsKeepTheSourceTree)
{
    // Streams are in prefix order, operator before operands. The first row reads as Q_L minus a
    // quotient: FML / UCF1 / RHOML times M3_PER_S_TO_GPM, over L_WEIR times M_TO_IN, which is
    // gallons per minute per inch of weir. Regrouping a product in the model changes this text
    // even where the value stays the same.
    const struct {
        const char* method;
        const char* line;
    } cases[] = {
        {"Kister-Haas", "eq 4 KT_Eqn12 g+5: Minus Q_L Divide Times Divide Divide FML UCF1 RHOML M3_PER_S_TO_GPM "
                        "Times L_WEIR M_TO_IN"},
        {"Kister-Haas", "eq 7 KT_Eqn15 g+5: Minus Times H_CT_H2O Plus 1 Times 0.0036 Times Power Max Q_L 1e-05 -0.59 "
                        "Power A_F -1.79 Times 0.29 Times Times IN_TO_M Power A_F -0.791 Power Times HOLE_DIA M_TO_IN 0.833"},
        {"Kister-Haas", "eq 9 KT_Eqn17 g+5: Minus H_CT Times H_CT_H2O Power Divide 62.2 Times RHOML "
                        "KG_PER_CUM_TO_LB_PER_CUFT Times 0.5 Minus 1.0 N"},
        {"Fair", "eq 5 KT_Eqn6 g+5: Minus Ln Max 1e-30 FLOW_PARAM Divide Minus AUX1 C2 C1"},
        {"Fair", "eq 12 KT_Eqn23 g+7: Minus C_SB Times Divide QV_IN Times ACTIVE_AREA UCF1 Power Divide RHOMV_IN "
                 "Minus RHOML RHOMV_IN 0.5"},
    };
    for (const auto& c : cases) {
        // One run at a time: each run starts the journal afresh.
        ModelRun r(kModel, Method(c.method, c.method));
        // The part before the first colon, such as "eq 4 KT_Eqn12 g+5", finds the line, and the
        // full text is then compared. An equation that moved to another index or group is not
        // found and fails too.
        std::string prefix = std::string(c.line).substr(0, std::string(c.line).find(':'));
        EXPECT_EQ(ListingLine(r, prefix), c.line);
    }
}

TEST(TrayFloodAssignments, GlobalDefaultsFoamingFactorAndFixedConstantsInOrder)
{
    ModelRun r(kModel, Method("default", nullptr));
    ASSERT_TRUE(r.ok()) << r.error;
    // The order of the rows is part of the check, because each row's place determines the
    // assignment numbers expected for it below.
    const struct {
        const char* target;
        double value;
    } fixed[] = {{"C1", -0.00667},     {"C2", 0.0192},      {"C3", -0.434},
                 {"C4", 1.466},        {"M_TO_IN", 39.37008}, {"IN_TO_M", 0.0254},
                 {"N_TO_MN", 1000.0},  {"KG_PER_CUM_TO_LB_PER_CUFT", 0.062427962},
                 {"FT_TO_M", 0.3048},  {"M3_PER_S_TO_GPM", 15850.32324}};
    Names expected = {"assign #1 PI := 3.141593 real level=5 context=7",
                      "assign #2 UCF1 := 3600.0 real level=5 context=7",
                      "assign #3 SYS_FOAM_FAC := 1.0 real level=5 context=7"};
    // Each constant takes two numbers, first its SPEC and then its value. Ten constants from 4 on
    // end with M3_PER_S_TO_GPM at 22 and 23; the missing-global test relies on that last number.
    int ordinal = 4;
    for (const auto& f : fixed) {
        expected.push_back("assign #" + std::to_string(ordinal++) + " " + f.target + ".SPEC := 4 spec level=5 context=7");
        expected.push_back("assign #" + std::to_string(ordinal++) + " " + f.target + " := " + kt::sim::FormatReal(f.value) +
                           " real level=5 context=7");
    }
    Names got;
    std::istringstream in(r.run->Listing());
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("assign ", 0) == 0) got.push_back(line);
    EXPECT_EQ(got, expected);
}

// What the column stages bind by name: the method, the thirteen inputs and the result.
TEST(TrayFloodDeclarations, ItemsTheStageBindsCarryTheirNamesAndDescriptions)
{
    ModelRun r(kModel, Method("default", nullptr));
    ASSERT_TRUE(r.ok()) << r.error;
    // The strings are compared whole, so the double blanks in "entering  stage" and "leaving
    // stage" are part of what is expected and must not be tidied here alone.
    const Names bound = {
        R"(declare FLOOD_CALC_METH parameter dir=0 desc="Flooding calculation method for simple trays")",
        R"(declare HT variable dir=0 desc="Tray spacing")",
        R"(declare L_WEIR variable dir=0 desc="Weir length")",
        R"(declare SURFL variable dir=0 desc="Surface tension")",
        R"(declare HOLE_DIA variable dir=0 desc="Hole diameter")",
        R"(declare HOLE_AREA variable dir=0 desc="Hole area")",
        R"(declare ACTIVE_AREA variable dir=0 desc="Active area")",
        R"(declare MWV_IN variable dir=0 desc="Molecular weight of vapor entering stage")",
        R"(declare FV_IN variable dir=0 desc="Molar flow rate of vapor entering  stage")",
        R"(declare MWL variable dir=0 desc="Molecular weight of liquid entering stage")",
        R"(declare FL variable dir=0 desc="Molar flow rate of liquid leaving  stage")",
        R"(declare RHOV_IN variable dir=0 desc="Molar density of vapor entering the stage")",
        R"(declare RHOL variable dir=0 desc="Molar density of liquid leaving the stage")",
        R"(declare SYS_FOAM_FAC variable dir=0 desc="System foaming factor")",
        R"(declare FLOOD_FAC variable dir=0 desc="Flooding factor")",
    };
    std::istringstream in(r.run->Listing());
    std::string line;
    Names got;
    int declared = 0;
    while (std::getline(in, line)) {
        if (line.rfind("declare ", 0) != 0) continue;
        ++declared;
        // Matches are collected in listing order, not in the order of the table, so the comparison
        // after the loop catches an item that is missing, repeated or declared out of turn.
        for (auto& b : bound)
            if (line == b) got.push_back(line);
    }
    EXPECT_EQ(got, bound) << "in declaration order";
    // This counts every declaration in the listing, not just the bound ones, so adding or removing
    // any item of the model means changing this number.
    EXPECT_EQ(declared, 46);
    auto* m = static_cast<KT_TRAY_FLOOD*>(r.model());
    EXPECT_STREQ(m->FLOOD_CALC_METH.v(), "Fair") << "the base library's default";
}

// ---- numeric checks against hand-worked points ------------------------------------------

// One tray's operating point in the units the model's variable types hold: flows in kmol/h,
// densities in kmol/m3, lengths in m, areas in m2, surface tension in N/m.
struct Tray {
    // The defaults give round mass figures: liquid 100 * 50 = 5000 kg/h at 16 * 50 = 800 kg/m3,
    // vapour 120 * 40 = 4800 kg/h at 0.1 * 40 = 4 kg/m3, hence 1200 m3/h of vapour. The worked
    // values in the tests below depend on them.
    double FL = 100, MWL = 50, FV = 120, MWV = 40, RHOL = 16, RHOV = 0.1;
    double HT = 0.6, L_WEIR = 1.2, HOLE_DIA = 0.0127, HOLE_AREA = 0.16, ACTIVE_AREA = 2.0;
    double SURFL = 0.02, SYS_FOAM_FAC = 1.0;
};

using State = std::map<std::string, double>;

// What both correlations share: mass flows and densities, the capacity parameter from the
// vapour velocity over the active area, the flooding factor as U / U_flood.
State Shared(const Tray& t)
{
    // The keys are the model's own variable names, because the fixture passes them straight to the
    // run when it sets the values. A misspelt key would not reach the intended variable.
    State s{{"FL", t.FL},         {"MWL", t.MWL},
            {"FV_IN", t.FV},      {"MWV_IN", t.MWV},
            {"RHOL", t.RHOL},     {"RHOV_IN", t.RHOV},
            {"HT", t.HT},         {"L_WEIR", t.L_WEIR},
            {"HOLE_DIA", t.HOLE_DIA}, {"HOLE_AREA", t.HOLE_AREA},
            {"ACTIVE_AREA", t.ACTIVE_AREA}, {"SURFL", t.SURFL},
            {"SYS_FOAM_FAC", t.SYS_FOAM_FAC}};
    s["FML"] = t.FL * t.MWL;
    s["RHOML"] = t.RHOL * t.MWL;
    s["FMV_IN"] = t.FV * t.MWV;
    s["RHOMV_IN"] = t.RHOV * t.MWV;
    s["QV_IN"] = s["FMV_IN"] / s["RHOMV_IN"];  // m3/h
    return s;
}

// Call this after C_SB_FLOOD has been stored. Indexing a map with an absent key inserts 0.0, so an
// early call would divide by a zero flooding velocity instead of reporting the missing entry.
void Finish(State& s)
{
    const double rl = s["RHOML"], rv = s["RHOMV_IN"];
    // At the base point this is 1200 / 3600 / 2.0, or about 0.1667 m/s.
    const double u = s["QV_IN"] / 3600.0 / s["ACTIVE_AREA"];                // m/s
    const double uFlood = s["C_SB_FLOOD"] * std::sqrt((rl - rv) / rv);    // Souders-Brown
    // The same density ratio appears here and in uFlood, so FLOOD_FAC equals C_SB / C_SB_FLOOD.
    // For the base tray under Fair that is about 0.0118 / 0.0779, or 0.152.
    s["C_SB"] = u * std::sqrt(rv / (rl - rv));
    s["FLOOD_FAC"] = u / uFlood;
}

// Fair: C_SB at flooding from the flow parameter F_LV = (L/V)(rhoV/rhoL)^0.5 and the tray
// spacing, times (sigma[mN/m] / 20)^0.2, the hole-area factor and the foaming factor.
State FairPoint(const Tray& t)
{
    State s = Shared(t);
    const double flv = s["FML"] / s["FMV_IN"] * std::sqrt(s["RHOMV_IN"] / s["RHOML"]);
    // The floor keeps the logarithm defined for a flow parameter of zero or less, matching the
    // guard in the model's KT_Eqn6. At the base point it has no effect: ln 0.07366 is about -2.608
    // and base comes to 0.0366.
    const double base = 0.0192 - 0.00667 * std::log(std::max(1e-30, flv));
    const double expo = 1.466 - 0.434 * flv;
    s["FLOW_PARAM"] = flv;
    s["AUX1"] = base;
    s["AUX2"] = expo;
    // Base tray: 0.0366 * exp(1.434 * 0.6) is about 0.0865 m/s. The 0.001 floor takes over when
    // base turns negative at very high liquid load, and so keeps the later division by the
    // flooding velocity away from zero.
    s["AUX3"] = std::max(0.001, base * std::exp(expo * t.HT));
    // A ratio of 0.16 / 2.0 = 0.08 gives 0.5 + 0.4 = 0.9. The cap is reached at a ratio of 0.10,
    // beyond which more hole area brings no further credit.
    s["HOLE_AREA_CORR"] = std::min(1.0, 0.5 + 5.0 * t.HOLE_AREA / t.ACTIVE_AREA);
    s["SURFL_CORR"] = std::pow(t.SURFL * 1000.0 / 20.0, 0.2);
    s["C_SB_FLOOD"] = s["AUX3"] * s["HOLE_AREA_CORR"] * s["SURFL_CORR"] * t.SYS_FOAM_FAC;
    Finish(s);
    return s;
}

// Kister and Haas in their published units (inches, gpm per inch of weir, lb/ft3, mN/m, ft/s):
// C_SB = 0.144 (dH^2 sigma / rhoL)^0.125 (rhoV/rhoL)^0.1 (S / h_ct)^0.5.
State KisterHaasPoint(const Tray& t)
{
    State s = Shared(t);
    // The factors are written independently of the model's constants, some of them the other way
    // round: lbPerFt3 is the kg/m3 in one lb/ft3 and is divided by, where the model multiplies by
    // 0.062427962. A wrong constant in the model therefore shows up as a residual.
    const double inch = 0.0254, lbPerFt3 = 16.01846337, gpmPerM3s = 60.0 / 3.785411784e-3, ft = 0.3048;
    const double dH = t.HOLE_DIA / inch;
    const double af = t.HOLE_AREA / t.ACTIVE_AREA;
    // Base tray: 5000 / 3600 / 800 m3/s is about 27.52 gpm, spread over a weir of 47.24 inches,
    // which gives 0.5825.
    const double ql = s["FML"] / 3600.0 / s["RHOML"] * gpmPerM3s / (t.L_WEIR / inch);
    // The load is floored at 1e-05 before the negative power is taken, since zero would give
    // infinity and a negative load has no real fractional power. Q_L itself is stored without the
    // floor.
    const double hctWaterIn = 0.29 * std::pow(af, -0.791) * std::pow(dH, 0.833) /
                              (1.0 + 0.0036 * std::pow(std::max(ql, 1e-05), -0.59) * std::pow(af, -1.79));
    const double n = 0.0231 * dH / af;
    const double rhoL = s["RHOML"] / lbPerFt3;
    s["Q_L"] = ql;
    s["A_F"] = af;
    s["HOLE_DIA2"] = t.HOLE_DIA * t.HOLE_DIA;
    // The correlation yields inches, while the model's variable is in metres. H_CT inherits metres
    // from it, so the ratio HT / H_CT below needs no conversion.
    s["H_CT_H2O"] = hctWaterIn * inch;
    s["N"] = n;
    s["H_CT"] = s["H_CT_H2O"] * std::pow(62.2 / rhoL, 0.5 * (1.0 - n));
    s["AUX1"] = std::pow(dH * dH * t.SURFL * 1000.0 / rhoL, 0.125);
    s["AUX2"] = std::pow(s["RHOMV_IN"] / s["RHOML"], 0.1);
    s["AUX3"] = std::sqrt(t.HT / s["H_CT"]);
    // The published formula gives ft/s; the last factor brings it to the m/s that Finish and the
    // model work in.
    s["C_SB_FLOOD"] = 0.144 * s["AUX1"] * s["AUX2"] * s["AUX3"] * t.SYS_FOAM_FAC * ft;
    Finish(s);
    return s;
}

class TrayFloodResiduals : public ::testing::Test {
protected:
    // A fatal assertion in a helper returns from the helper and not from the test that called it,
    // so a failed start is reported while the calling test runs on.
    void Start(const char* method)
    {
        r = std::make_unique<ModelRun>(kModel, Method(method, method));
        ASSERT_TRUE(r->ok()) << r->error;
        ASSERT_EQ(r->problems(), "");
    }
    // Values not named in the state stay as they were. The tests use this to load a complete
    // solution first and then overwrite one or two entries.
    void Set(const State& s)
    {
        Pairs v;
        char text[64];
        for (auto& [k, x] : s) {
            // Seventeen significant digits carry a double through text and back unchanged; fewer
            // would add rounding errors that the tight residual tolerances could pick up.
            std::snprintf(text, sizeof text, "%.17g", x);
            v.emplace_back(k, text);
        }
        r->Values(v);
    }
    // Every equation instance of the model, by name.
    std::map<std::string, double> All() const
    {
        // Keying by name would merge two equations that share one, so the size check in
        // ExpectSolved also guards against duplicate names.
        std::map<std::string, double> out;
        for (auto& [i, e] : r->Residuals()) out[e.first] = e.second;
        return out;
    }
    // The count is checked along with the values, because an equation that was not stated would
    // otherwise go unnoticed: there would be no residual to fail.
    void ExpectSolved(const std::string& what, size_t equations)
    {
        auto all = All();
        EXPECT_EQ(all.size(), equations) << what;
        for (auto& [name, value] : all) EXPECT_NEAR(value, 0.0, 1e-7) << what << " " << name;
    }
    std::unique_ptr<ModelRun> r;
};

TEST_F(TrayFloodResiduals, FairSolvesAtHandWorkedPointsAndNotWhenAnInputMoves)
{
    Start("Fair");
    Tray base;
    Tray lowLoad = base;  // lighter liquid load, wider spacing, hole-area factor at its cap
    // The ratio 0.24 / 2.0 = 0.12 would give 1.1 uncapped, so this tray exercises the cap at 1.
    lowLoad.FL = 20, lowLoad.HT = 0.9, lowLoad.HOLE_AREA = 0.24, lowLoad.SURFL = 0.05;
    Tray foaming = base;
    // Here the ratio is 0.06, giving a factor of 0.8, and foaming and low surface tension reduce
    // the capacity as well, so all three corrections differ from 1 together.
    foaming.SYS_FOAM_FAC = 0.75, foaming.SURFL = 0.008, foaming.HOLE_AREA = 0.12;
    for (auto* t : {&base, &lowLoad, &foaming}) {
        State s = FairPoint(*t);
        Set(s);
        ExpectSolved("Fair", 14);
    }
    // Worked through by hand at the base point: F_LV = (5000/4800)(4/800)^0.5, 0.6 m spacing,
    // hole area 8 % of the active area, 20 mN/m.
    State s = FairPoint(base);
    EXPECT_NEAR(s["FLOW_PARAM"], 0.0736570, 1e-6);
    EXPECT_NEAR(s["AUX3"], 0.08652, 2e-5);  // 0.284 ft/s, on Fair's 24-inch curve
    EXPECT_NEAR(s["HOLE_AREA_CORR"], 0.9, 1e-12);
    EXPECT_NEAR(s["SURFL_CORR"], 1.0, 1e-12);

    // One input moved by 5 %: the equation that reads it no longer holds.
    const struct {
        // Each row names one equation that reads the input directly. Moving MWL upsets KT_Eqn1
        // alone of the mass balance chain, because FML keeps its loaded value and nothing is
        // solved again.
        const char* input;
        const char* equation;
    } moves[] = {{"HT", "KT_Eqn8"},         {"SURFL", "KT_Eqn10"},     {"SYS_FOAM_FAC", "KT_Eqn11"},
                 {"HOLE_AREA", "KT_Eqn9"},  {"MWL", "KT_Eqn1"},        {"FMV_IN", "KT_Eqn5"},
                 {"ACTIVE_AREA", "KT_Eqn23"}, {"C_SB_FLOOD", "KT_Eqn24"}, {"RHOML", "KT_Eqn5"}};
    for (const auto& m : moves) {
        // The full solution is loaded again before each move; otherwise the previous row's shift
        // would still be in place and could cause the mismatch by itself.
        Set(s);
        Set({{m.input, s[m.input] * 1.05}});
        EXPECT_GT(std::fabs(All().at(m.equation)), 1e-5) << m.input;
    }
}

TEST_F(TrayFloodResiduals, FairCorrectionFactorsFollowThePublishedTables)
{
    Start("fair");
    // Hole-area factor: 1.0 from a tenth of the active area up, 0.9 at 0.08, 0.8 at 0.06.
    const struct {
        double ratio, factor;
    } holes[] = {{0.14, 1.0}, {0.10, 1.0}, {0.08, 0.9}, {0.06, 0.8}};
    for (const auto& h : holes) {
        // With the active area fixed at 2.0, ratio 0.08 means a hole area of 0.16. The remaining
        // variables are left inconsistent on purpose, since just the one residual is read.
        Set({{"HOLE_AREA", h.ratio * 2.0}, {"ACTIVE_AREA", 2.0}, {"HOLE_AREA_CORR", h.factor}});
        EXPECT_NEAR(All().at("KT_Eqn9"), 0.0, 1e-12) << h.ratio;
    }
    // Surface tension factor (sigma / 20 mN/m)^0.2.
    const struct {
        double sigma, factor;
    } tensions[] = {{0.020, 1.0}, {0.040, 1.148698355}, {0.005, 0.757858283}, {0.072, 1.291994010}};
    // For 0.040 N/m the factor is 2 to the power 0.2, or 1.1487. The table has nine decimals,
    // hence the looser 1e-9 tolerance compared with the hole-area check.
    for (const auto& t : tensions) {
        Set({{"SURFL", t.sigma}, {"SURFL_CORR", t.factor}});
        EXPECT_NEAR(All().at("KT_Eqn10"), 0.0, 1e-9) << t.sigma;
    }
    // The foaming factor scales the capacity at flooding directly.
    Set({{"AUX3", 0.08}, {"HOLE_AREA_CORR", 0.9}, {"SURFL_CORR", 1.1}, {"SYS_FOAM_FAC", 0.75}, {"C_SB_FLOOD", 0.0594}});
    // 0.08 * 0.9 * 1.1 * 0.75 is exactly the 0.0594 set for C_SB_FLOOD.
    EXPECT_NEAR(All().at("KT_Eqn11"), 0.0, 1e-12);
    Set({{"SYS_FOAM_FAC", 1.0}});
    // Without foaming the product rises to 0.0792, and the residual 0.0594 - 0.0792 = -0.0198 also
    // fixes its sign as left side minus right side.
    EXPECT_NEAR(All().at("KT_Eqn11"), -0.0198, 1e-12);
}

TEST_F(TrayFloodResiduals, FairGuardsHoldAtTheirLimits)
{
    Start("FAIR");
    State s = FairPoint(Tray{});
    Set(s);
    // No vapour: the mass flow counts as 1e-07.
    Set({{"FMV_IN", 0.0}, {"FLOW_PARAM", s["FML"] / 1e-07 * std::sqrt(s["RHOMV_IN"] / s["RHOML"])}});
    // The flow parameter is about 3.5e9 here, so the residual is scaled by 1e8 before the
    // comparison; an absolute 1e-12 on the raw value would lie far below the rounding of numbers
    // that size.
    EXPECT_NEAR(All().at("KT_Eqn5") / 1e8, 0.0, 1e-12);
    // A flow parameter of zero or below takes the logarithm of 1e-30.
    for (double flv : {0.0, -0.3}) {
        // The expected AUX1 is 0.0192 + 0.00667 * 69.08, about 0.48, the same for zero and for a
        // negative flow parameter.
        Set({{"FLOW_PARAM", flv}, {"AUX1", 0.0192 - 0.00667 * std::log(1e-30)}});
        EXPECT_NEAR(All().at("KT_Eqn6"), 0.0, 1e-9) << flv;
    }
    // A base value below zero (very high liquid load) leaves the capacity at 0.001.
    Set({{"AUX1", -0.01}, {"AUX2", 1.0}, {"AUX3", 0.001}});
    // HT is still 0.6 from the base state, so the unguarded product would be -0.01 * exp(0.6),
    // about -0.018, and the floor of 0.001 applies.
    EXPECT_NEAR(All().at("KT_Eqn8"), 0.0, 1e-15);
}

TEST_F(TrayFloodResiduals, KisterHaasSolvesInPublishedUnitsAndNotWhenAnInputMoves)
{
    Start("Kister-Haas");
    Tray base;
    Tray other = base;  // larger holes, denser vapour, higher load
    other.HOLE_DIA = 0.019, other.RHOV = 0.4, other.FL = 300, other.HT = 0.45, other.SURFL = 0.012;
    other.SYS_FOAM_FAC = 0.85;
    for (auto* t : {&base, &other}) {
        Set(KisterHaasPoint(*t));
        ExpectSolved("Kister-Haas", 17);
    }
    State s = KisterHaasPoint(base);
    // Worked by hand: 0.5-inch holes, A_F = 0.08, 5000 kg/h of 800 kg/m3 liquid over a 47.24-inch weir.
    EXPECT_NEAR(s["Q_L"], 0.582463, 1e-6);
    // 0.0231 * 0.5 / 0.08, from a hole of 0.5 inch and the hole-area fraction.
    EXPECT_NEAR(s["N"], 0.144375, 1e-9);

    const struct {
        const char* input;
        const char* equation;
    } moves[] = {{"HOLE_DIA", "KT_Eqn14"}, {"L_WEIR", "KT_Eqn12"}, {"HOLE_AREA", "KT_Eqn13"},
                 {"A_F", "KT_Eqn15"},      {"N", "KT_Eqn17"},      {"SURFL", "KT_Eqn18"},
                 {"RHOMV_IN", "KT_Eqn19"}, {"HT", "KT_Eqn20"},     {"SYS_FOAM_FAC", "KT_Eqn21"}};
    for (const auto& m : moves) {
        Set(s);
        Set({{m.input, s[m.input] * 1.05}});
        EXPECT_GT(std::fabs(All().at(m.equation)), 1e-6) << m.input;
    }
}

TEST_F(TrayFloodResiduals, KisterHaasLiquidLoadBelowItsFloorCountsAsTheFloor)
{
    // Any text other than Fair selects this arm, so an unknown name serves as well as the
    // published one.
    Start("other");
    State s = KisterHaasPoint(Tray{});
    Set(s);
    const double af = s["A_F"], dH = s["HOLE_DIA"] / 0.0254;
    const double atFloor =
        0.29 * std::pow(af, -0.791) * std::pow(dH, 0.833) / (1.0 + 0.0036 * std::pow(1e-05, -0.59) * std::pow(af, -1.79)) * 0.0254;
    // The first load lies exactly on the floor and the others below it, including zero and a
    // negative value; all four must give the same clear liquid height.
    for (double ql : {1e-05, 1e-07, 0.0, -2.0}) {
        Set({{"Q_L", ql}, {"H_CT_H2O", atFloor}});
        EXPECT_NEAR(All().at("KT_Eqn15"), 0.0, 1e-8) << ql;
    }
}

// UCF1 enters one equation of each method; without the global the passes fail and say why,
// and the assignments skip only the two defaults.
TEST(TrayFloodFailure, MissingGlobalFailsBothPassesAndSkipsItsDefault)
{
    for (const char* method : {"Fair", "Kister-Haas"}) {
        // Taken before the run exists and compared after the inner block has destroyed it, so a
        // failed pass has to release everything it allocated.
        long long before = kt::GetAllocStats().live;
        {
            kt::sim::Run run(kt::sim::LinkedFactory(kModel), kModel);
            kt::sim::Options o;
            o.haveComponents = true;
            o.components = {"A"};
            o.sets = {{"FLOOD_CALC_METH", method}};
            std::string error;
            ASSERT_TRUE(run.Apply(o, error)) << error;
            // The reset has to come between Apply and Execute: the model is then run with its
            // options in place but without the global.
            kt::ResetGlobals();
            run.Execute();
            EXPECT_LT(run.Models().front().countResult, 0) << method;
            EXPECT_LT(run.Models().front().symbolicResult, 0) << method;
            int missing = 0;
            for (const kt::Event& e : kt::GetJournal().events)
                if (e.kind == kt::Event::Missing && e.text == "global UCF1") ++missing;
            EXPECT_GE(missing, 3) << method << ": the default and both passes";
            const std::string listing = run.Listing();
            // The blank after the 2 matters, since "assign #2" alone would also match numbers 20
            // to 23.
            EXPECT_EQ(listing.find("assign #2 "), std::string::npos) << method;
            // A skipped assignment still uses up its number, so the last constant remains number
            // 23 and the ones after the missing default are seen to have run.
            EXPECT_NE(listing.find("assign #23 M3_PER_S_TO_GPM := 15850.32324"), std::string::npos) << method;
        }
        kt::ResetGlobals();
        EXPECT_EQ(kt::GetAllocStats().live, before) << method;
    }
}

// ---- the sub-model in its host ----------------------------------------------------------

KT_ModelType* HolderFactory() { return kt::Factory<KT_TRAYFLOODHOLDER>(); }

TEST(TrayFloodInHost, ElementTakesTheHostsMethodAndFloodingFactor)
{
    // The empty method is a row of its own because it must override the element's Fair default,
    // giving 17 equations, whereas a null row leaves the host's default in force and gives 14.
    const struct {
        const char* on;
        const char* method;  // the host's own option; null keeps its default
        int elementEquations;  // -1: no element
    } cases[] = {{"true", nullptr, 14}, {"true", "fair", 14}, {"true", "Kister-Haas", 17},
                 {"true", "", 17},      {"false", "Fair", -1}};
    for (const auto& c : cases) {
        long long before = kt::GetAllocStats().live;
        {
            kt::sim::Run run(HolderFactory, "TRAYFLOODHOLDER");
            kt::sim::Options o;
            o.haveComponents = true;
            o.components = {"A", "B"};
            o.sets = {{"ON", c.on}};
            if (c.method) o.sets.emplace_back("TRAY_FLOOD_CALC_METH", c.method);
            std::string error;
            ASSERT_TRUE(run.Apply(o, error)) << error;
            run.Execute();
            EXPECT_EQ(kt_test::Joined(run.Conformance()), "") << c.on << " " << (c.method ? c.method : "-");
            auto* holder = static_cast<KT_TRAYFLOODHOLDER*>(run.Model());
            auto* element = kt::at(holder->TRAY_FLOOD, 1);
            if (c.elementEquations < 0) {
                EXPECT_EQ(element, nullptr);
                // With the set empty the host is the sole model in the run, so no equations or
                // declarations of an absent element are counted.
                EXPECT_EQ(run.Models().size(), 1u);
                continue;
            }
            ASSERT_NE(element, nullptr);
            EXPECT_STREQ(element->FLOOD_CALC_METH.v(), c.method ? c.method : "Fair");
            EXPECT_EQ(element->m_nLocalEqns, c.elementEquations);
            // The lookup must return the address of the member itself, which shows that the
            // element was declared and that the name leads to this very object.
            EXPECT_EQ(element->FindProperty("FLOOD_FAC"), &element->FLOOD_FAC) << "built through NewElement: declared";
            std::string error2;
            ASSERT_TRUE(run.SetValue("TRAY_FLOOD(1).FLOOD_FAC", "0.8", false, error2)) << error2;
            ASSERT_TRUE(run.SetValue("FLOOD_FAC", "0.8", false, error2)) << error2;
            // Passing the holder limits the result to the host's own equations, here the single
            // KT_Eqn1. Both flooding factors come from the same text "0.8", so their difference is
            // exactly zero and needs no tolerance.
            auto res = run.Residuals(holder);
            ASSERT_EQ(res.size(), 1u);
            EXPECT_EQ(res.begin()->second.second, 0.0);
        }
        EXPECT_EQ(kt::GetAllocStats().live, before);
    }
}

TEST(TrayFloodWrappers, SlotDefaultAndTypeNamesAreTheClass)
{
    // Starts from an empty set of globals, so the count taken next does not include any left by an
    // earlier test.
    kt::ResetGlobals();
    long long before = kt::GetAllocStats().live;
    {
        KT_Virtual<KT_TRAY_FLOOD> slot;
        EXPECT_STREQ(slot.VirtualBaseType(), "Model TRAY_FLOOD\tV7.2");
        KT_Type* made = slot.NewDefaultVirtual();
        ASSERT_NE(made, nullptr);
        // The test takes its own reference and gives it back with Release below; the live count at
        // the end shows whether that last release freed the object.
        made->AddRef();
        auto* flood = dynamic_cast<KT_TRAY_FLOOD*>(made);
        ASSERT_NE(flood, nullptr);
        EXPECT_NE(flood->FindProperty("FLOOD_CALC_METH"), nullptr) << "constructed with true";
        flood->Release();
        KT_External<KT_TRAY_FLOOD> ref;
        EXPECT_STREQ(ref.ExternalTypeName(), "Model TRAY_FLOOD\tV7.2");

        // Built with false it declares nothing until Construct() runs.
        KT_TRAY_FLOOD* bare = ::new (HostNew(sizeof(KT_TRAY_FLOOD))) KT_TRAY_FLOOD(false);
        bare->AddRef();
        EXPECT_EQ(bare->FindProperty("FLOOD_FAC"), nullptr);
        bare->Construct();
        // The lower-case spelling finds the same member, so property lookup ignores case. The null
        // result just before shows that it is Construct that makes the name known.
        EXPECT_EQ(bare->FindProperty("flood_fac"), &bare->FLOOD_FAC);
        bare->Release();
    }
    kt::ResetGlobals();  // the globals the declarations linked to
    EXPECT_EQ(kt::GetAllocStats().live, before);
}

}  // namespace
