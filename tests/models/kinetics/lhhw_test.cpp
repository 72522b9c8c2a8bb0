// LHHW kinetics over a table of configurations: the shared conformance check, the equations
// each configuration states, the token streams of the forms with fixed operand order, the
// component-list option KBASE, the journalled assignments and the host run.
#include "lhhw.h"
#include "model_run.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* kModel = "LHHW";

// Gives the text of an index set: 2 becomes "{1:2}" and 0 becomes "{}". Without the check on n, a
// model without reactions or terms would be handed "{1:0}".
std::string Range(int n) { return n > 0 ? "{1:" + std::to_string(n) + "}" : "{}"; }

// NR reactions and NTERM adsorption terms, with the sets given as the model would make them, so
// that options of single reactions can be set (as locked user values) before the assignments.
ModelConfig Kinetics(std::string what, std::vector<std::string> comps, int nr, int nterm, Pairs extra = {})
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = std::move(comps);
    c.sets = {{"NR", std::to_string(nr)},
              {"NTERM", std::to_string(nterm)},
              {"REACTIONS", Range(nr)},
              {"NOTERMS", Range(nterm)}};
    // The extra entries go behind the sets. An entry such as CBASIS(1) names an element of
    // reaction 1, which exists only through REACTIONS, so the order of this list matters.
    for (auto& p : extra) c.sets.push_back(p);
    return c;
}

// Equation instances by name; a procedure equation counts under its statement's name.
using Counts = std::map<std::string, int>;

// Two of these maps are equal only if they have the same keys as well as the same numbers, so an
// equation stated without being expected fails the comparison just as a missing one does.
Counts CountsOf(const ModelRun& r)
{
    Counts out;
    for (auto& [index, entry] : r.Residuals()) {
        // A procedure equation carries a bracketed suffix that differs from its statement's name,
        // so the name is cut at '['. Without a bracket find gives npos and substr keeps the whole
        // name.
        std::string name = entry.first.substr(0, entry.first.find('['));
        ++out[name];
    }
    return out;
}

// One row of the table. If expected is empty, Expected() looks the counts up by config.what, so
// the text in what is a key as well as a label, and renaming such a row means changing both
// places.
struct CountCase {
    ModelConfig config;
    Counts expected;  // every name stated, with its number of instances
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's label in a
// failure message instead of the bytes of the struct.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.config.what; }

const std::vector<std::string> AB{"A", "B"};
const std::vector<std::string> ABW{"A", "B", "Water"};

// To derive the counts of a new row: one concentration equation per component and reaction;
// KT_Eqn7 and KT_Eqn8 per term in use; KT_Eqn9 for a reaction without terms, KT_Eqn10 for one with
// terms; KT_Eqn16 per component; KT_Eqn24 once. KBASE 1 adds KT_Eqn17 and KT_Eqn18 per component
// and puts KT_Eqn22 in the place of KT_Eqn23. With NTERMS of 0 and 3, KT_Eqn7 therefore counts 0 +
// 3 = 3, while KT_Eqn9 and KT_Eqn10 count 1 each.
std::vector<CountCase> CountCases()
{
    return {
        // Sets empty and not.
        {Kinetics("no components no reactions", {}, 0, 0), {{"KT_Eqn24", 1}}},
        {Kinetics("one component no reactions", {"A"}, 0, 0), {{"KT_Eqn16", 1}, {"KT_Eqn24", 1}}},
        {Kinetics("no reactions KBASE 1", {"A", "B", "C"}, 0, 2, {{"KBASE", "1"}}),
         {{"KT_Eqn16", 3}, {"KT_Eqn17", 3}, {"KT_Eqn18", 3}, {"KT_Eqn24", 1}}},
        {Kinetics("no components two reactions", {}, 2, 1),
         {{"KT_Eqn7", 2},
          {"KT_Eqn8", 2},
          {"KT_Eqn10", 2},
          {"KT_Eqn11", 2},
          {"KT_Eqn12", 2},
          {"KT_Eqn13", 2},
          {"KT_Eqn15", 2},
          {"KT_Eqn23", 2},
          {"KT_Eqn24", 1}}},
        {{"model makes its own sets", AB, {}, {{"NR", "2"}, {"NTERM", "1"}}, {}},
         {{"KT_Eqn1", 4},
          {"KT_Eqn7", 2},
          {"KT_Eqn8", 2},
          {"KT_Eqn10", 2},
          {"KT_Eqn11", 2},
          {"KT_Eqn12", 2},
          {"KT_Eqn13", 2},
          {"KT_Eqn15", 2},
          {"KT_Eqn16", 2},
          {"KT_Eqn23", 2},
          {"KT_Eqn24", 1}}},
        // The worked count: one reaction, two components, one term, KBASE 1, USERHOR "No": 19.
        {Kinetics("nineteen", AB, 1, 1, {{"KBASE", "1"}}),
         {{"KT_Eqn1", 2},
          {"KT_Eqn7", 1},
          {"KT_Eqn8", 1},
          {"KT_Eqn10", 1},
          {"KT_Eqn11", 1},
          {"KT_Eqn12", 1},
          {"KT_Eqn13", 1},
          {"KT_Eqn15", 1},
          {"KT_Eqn16", 2},
          {"KT_Eqn17", 2},
          {"KT_Eqn18", 2},
          {"KT_Eqn19", 1},
          {"KT_Eqn21", 1},
          {"KT_Eqn22", 1},
          {"KT_Eqn24", 1}}},
        // Term counts: none, fewer than NTERM, and NTERM.
        {Kinetics("no terms", AB, 1, 0),
         {{"KT_Eqn1", 2},
          {"KT_Eqn9", 1},
          {"KT_Eqn11", 1},
          {"KT_Eqn12", 1},
          {"KT_Eqn13", 1},
          {"KT_Eqn15", 1},
          {"KT_Eqn16", 2},
          {"KT_Eqn23", 1},
          {"KT_Eqn24", 1}}},
        {Kinetics("terms 0 and 3 of 3", AB, 2, 3, {{"NTERMS(1)", "0"}}),
         {{"KT_Eqn1", 4},
          {"KT_Eqn7", 3},
          {"KT_Eqn8", 3},
          {"KT_Eqn9", 1},
          {"KT_Eqn10", 1},
          {"KT_Eqn11", 2},
          {"KT_Eqn12", 2},
          {"KT_Eqn13", 2},
          {"KT_Eqn15", 2},
          {"KT_Eqn16", 2},
          {"KT_Eqn23", 2},
          {"KT_Eqn24", 1}}},
        // Concentration bases, in other letter case, unknown, and molality without water.
        {Kinetics("mass fraction", AB, 1, 0, {{"CBASIS(1)", "Mass fraction"}}), {}},
        {Kinetics("molarity", AB, 1, 0, {{"CBASIS(1)", "MOLARITY"}}), {}},
        {Kinetics("molality with water", ABW, 1, 0, {{"CBASIS(1)", "Molality"}}), {}},
        {Kinetics("molality without water", AB, 1, 0, {{"CBASIS(1)", "Molality"}}), {}},
        {Kinetics("partial pressure", AB, 1, 1, {{"CBASIS(1)", "partial pressure"}}), {}},
        {Kinetics("mass concentration", AB, 1, 0, {{"CBASIS(1)", "Mass Concentration"}}), {}},
        {Kinetics("unknown basis", AB, 1, 0, {{"CBASIS(1)", "Volume fraction"}}), {}},
        // Reference temperature switch.
        {Kinetics("TOTERM Yes", AB, 2, 0, {{"TOTERM(1)", "Yes"}, {"TOTERM(2)", "yes"}}), {}},
        {Kinetics("TOTERM unknown", AB, 1, 0, {{"TOTERM(1)", "Sometimes"}}), {}},
        // Phase and user heat of reaction, which matter with KBASE 1 only.
        {Kinetics("phases", AB, 4, 0,
                  {{"KBASE", "1"}, {"RPHASE(1)", "V"}, {"RPHASE(2)", "v"}, {"RPHASE(3)", "L"}, {"RPHASE(4)", "Gas"}}),
         {}},
        {Kinetics("user heats", AB, 4, 0,
                  {{"KBASE", "1"},
                   {"USERHOR(1)", "No"},
                   {"USERHOR(2)", "no"},
                   {"USERHOR(3)", "Yes"},
                   {"USERHOR(4)", "Maybe"}}),
         {}},
        {Kinetics("KBASE 2", AB, 1, 0, {{"KBASE", "2"}, {"USERHOR(1)", "Yes"}}), {}},
    };
}

// The cases above that leave their counts to this table (one reaction, two components unless said).
Counts Expected(const CountCase& c)
{
    // Empty can stand for "look it up here" because each configuration states at least KT_Eqn24,
    // so a real expectation is never empty.
    if (!c.expected.empty()) return c.expected;
    const std::string& w = c.config.what;
    // What one reaction without terms states besides its concentrations and its rate form.
    auto rest = [](Counts k, int reactions) {
        // The map comes in by value and operator[] starts an unknown name at 0, so these additions
        // work both for new names and for names the caller has already put in.
        k["KT_Eqn9"] += reactions;
        k["KT_Eqn11"] += reactions;
        k["KT_Eqn12"] += reactions;
        k["KT_Eqn13"] += reactions;
        // Two is the number of components, not of reactions: KT_Eqn16 is stated once per component
        // however many reactions there are.
        k["KT_Eqn16"] += 2;
        k["KT_Eqn24"] += 1;
        return k;
    };
    if (w == "mass fraction") return rest({{"KT_Eqn2", 2}, {"KT_Eqn15", 1}, {"KT_Eqn23", 1}}, 1);
    if (w == "molarity") return rest({{"KT_Eqn3", 2}, {"KT_Eqn15", 1}, {"KT_Eqn23", 1}}, 1);
    // This row has three components, hence three concentrations. The extra KT_Eqn16 is added to
    // the two that rest() counts, giving 3.
    if (w == "molality with water") return rest({{"KT_Eqn4", 3}, {"KT_Eqn15", 1}, {"KT_Eqn23", 1}, {"KT_Eqn16", 1}}, 1);
    // Without a water component the molality basis states no concentration equation at all, so the
    // counts are the same as for an unknown basis.
    if (w == "molality without water") return rest({{"KT_Eqn15", 1}, {"KT_Eqn23", 1}}, 1);
    if (w == "partial pressure") {
        Counts k = rest(
            {{"KT_Eqn5", 2}, {"KT_Eqn7", 1}, {"KT_Eqn8", 1}, {"KT_Eqn10", 1}, {"KT_Eqn15", 1}, {"KT_Eqn23", 1}}, 1);
        // The one row here with an adsorption term: KT_Eqn10 takes the place of the KT_Eqn9 that
        // rest() added. The key has to be erased, since an entry of 0 would still differ from a
        // map without it.
        k.erase("KT_Eqn9");
        return k;
    }
    if (w == "mass concentration") return rest({{"KT_Eqn6", 2}, {"KT_Eqn15", 1}, {"KT_Eqn23", 1}}, 1);
    if (w == "unknown basis") return rest({{"KT_Eqn15", 1}, {"KT_Eqn23", 1}}, 1);
    // Both spellings of "Yes" select KT_Eqn14, so neither reaction states KT_Eqn15. An
    // unrecognised TOTERM, as in the next row, gets KT_Eqn15 like "No".
    if (w == "TOTERM Yes") return rest({{"KT_Eqn1", 4}, {"KT_Eqn14", 2}, {"KT_Eqn23", 2}}, 2);
    if (w == "TOTERM unknown") return rest({{"KT_Eqn1", 2}, {"KT_Eqn15", 1}, {"KT_Eqn23", 1}}, 1);
    // The phases "V" and "v" fall on one side and "L" and "Gas" on the other, so KT_Eqn19 and
    // KT_Eqn20 count 2 each: letter case does not matter, and an unknown phase is treated like
    // "L". KT_Eqn21 is stated for all four because USERHOR is left at its default.
    if (w == "phases")
        return rest({{"KT_Eqn1", 8},
                     {"KT_Eqn15", 4},
                     {"KT_Eqn17", 2},
                     {"KT_Eqn18", 2},
                     {"KT_Eqn19", 2},
                     {"KT_Eqn20", 2},
                     {"KT_Eqn21", 4},
                     {"KT_Eqn22", 4}},
                    4);
    // KT_Eqn21 is stated only for the two reactions whose USERHOR is "No" in either letter case;
    // "Yes" and "Maybe" both leave it out. KT_Eqn22 does not depend on the switch and stays at one
    // per reaction.
    if (w == "user heats")
        return rest({{"KT_Eqn1", 8},
                     {"KT_Eqn15", 4},
                     {"KT_Eqn17", 2},
                     {"KT_Eqn18", 2},
                     {"KT_Eqn19", 4},
                     {"KT_Eqn21", 2},
                     {"KT_Eqn22", 4}},
                    4);
    // USERHOR(1) is "Yes" in this row but has no effect, because the switch is looked at only
    // under KBASE 1.
    if (w == "KBASE 2") return rest({{"KT_Eqn1", 2}, {"KT_Eqn15", 1}, {"KT_Eqn23", 1}}, 1);
    // Reached when a row without counts of its own has a label that no branch above knows. The
    // failure names that label, so the mismatch with the empty map that follows is easy to trace.
    ADD_FAILURE() << "no counts for " << w;
    return {};
}

class LhhwConfigurations : public ::testing::TestWithParam<CountCase>
{
};

// Runs for each row, including those whose counts come from Expected(); it needs only the
// configuration.
TEST_P(LhhwConfigurations, Conforms) { kt_test::ExpectConforms(kModel, GetParam().config); }

TEST_P(LhhwConfigurations, StatesTheEquationsOfItsConfiguration)
{
    const CountCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    Counts expected = Expected(c);
    EXPECT_EQ(CountsOf(r), expected);
    int total = 0;
    for (auto& [name, n] : expected) total += n;
    // The total is held against two further sources: the number the count pass returned and the
    // number the model keeps for itself. For the row "nineteen" the map, the pass and the member
    // must all agree on 19.
    EXPECT_EQ(r.top().countResult, total);
    EXPECT_EQ(static_cast<KT_LHHW*>(r.model())->m_nLocalEqns, total);
}

// The test names are built from the labels, and GoogleTest requires them to be unique within the
// suite, so each row needs a label that stays distinct after TestNameOf.
INSTANTIATE_TEST_SUITE_P(Table, LhhwConfigurations, ::testing::ValuesIn(CountCases()),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ---- token streams whose operand order is fixed ----

std::string EqLine(const ModelRun& r, const std::string& name)
{
    // Searches the listing for the first line that starts with "eq " and holds the name between
    // two spaces. The spaces keep KT_Eqn1 from matching KT_Eqn14. What follows the colon and one
    // blank is the token stream. Of several instances only the first is returned, so for KT_Eqn4
    // the stream is that of component A.
    std::istringstream in(r.run->Listing());
    for (std::string line; std::getline(in, line);) {
        auto at = line.find(' ' + name + ' ');
        if (line.rfind("eq ", 0) == 0 && at != std::string::npos) return line.substr(line.find(':') + 2);
    }
    return "(none)";
}

TEST(LhhwStreams, FormsAsStated)
{
    // These options together bring out the less usual forms in one run: molality with water
    // present, no adsorption terms, a reference temperature, and the heats of reaction that KBASE
    // 1 opens.
    ModelRun yes(kModel,
                 Kinetics("streams", ABW, 1, 0, {{"CBASIS(1)", "Molality"}, {"TOTERM(1)", "Yes"}, {"KBASE", "1"}}));
    ASSERT_TRUE(yes.ok()) << yes.error;
    // The streams are in prefix order, each operator before its operands, and state a residual.
    // This one reads CONC - Z * KMOLE_TO_MOLE / (Z of water * MWS of water). With Z = 0.25, water
    // 0.5 and MWS 18 the quotient is 250 / 9, about 27.8.
    EXPECT_EQ(EqLine(yes, "KT_Eqn4"),
              "Minus CONC(\"A\",1) Divide Times Z(\"A\",1) KMOLE_TO_MOLE Times Z(\"Water\",1) MWS(\"Water\")");
    EXPECT_EQ(EqLine(yes, "KT_Eqn9"), "Plus -1.0 ADEXPRESS(1)");
    // The factor DRVSCALE / ADSSCALE undoes the scaling inside the other two unknowns: DRFORC was
    // divided by DRVSCALE and ADEXPRESS by ADSSCALE, so RATEL itself does not depend on either
    // scale. Changing the scaling in one of the three equations alone would change the rate.
    EXPECT_EQ(EqLine(yes, "KT_Eqn14"),
              "Minus Times RATEL(1) ADEXPRESS(1) Times Times Divide DRVSCALE(1) ADSSCALE(1) HR_TO_S Times Times V(1) "
              "DRFORC(1) Times Times PRE_EXP(1) Exp Negate Times Divide Times 1e+06 ACT_ENERGY(1) R Minus Divide 1 "
              "Plus T C_TO_K Divide 1 Plus TO(1) C_TO_K Power Divide Plus T C_TO_K Plus TO(1) C_TO_K TEMP_EXP(1)");
    EXPECT_EQ(EqLine(yes, "KT_Eqn21"), "Identity QH(1)");
    EXPECT_EQ(EqLine(yes, "KT_Eqn22"), "Minus QHR(1) Plus QPROP(1) QH(1)");

    // The defaults give the other branches: no reference temperature leads to KT_Eqn15 and a KBASE
    // other than 1 to KT_Eqn23, while the single term brings in KT_Eqn10.
    ModelRun no(kModel, Kinetics("streams", {"A"}, 1, 1));
    ASSERT_TRUE(no.ok()) << no.error;
    // The residual adds the reverse part minus the forward part to DRFORC, which is the same as
    // DRFORC - (forward - reverse). RTOL is added to each concentration before the power is taken,
    // so a zero concentration does not give a zero base, which a negative exponent would turn into
    // a division by zero.
    EXPECT_EQ(
        EqLine(no, "KT_Eqn13"),
        "Plus DRFORC(1) Minus Times Divide 1.0 DRVSCALE(1) Times KDRFOR2(1) Product Power Plus CONC(\"A\",1) RTOL "
        "DR_EXP2(\"A\",1) End Times Divide 1.0 DRVSCALE(1) Times KDRFOR1(1) Product Power Plus CONC(\"A\",1) RTOL "
        "DR_EXP1(\"A\",1) End");
    EXPECT_EQ(EqLine(no, "KT_Eqn15"),
              "Minus Times RATEL(1) ADEXPRESS(1) Times Times Divide DRVSCALE(1) ADSSCALE(1) HR_TO_S Times Times V(1) "
              "DRFORC(1) Times Times PRE_EXP(1) Exp Negate Divide Times 1e+06 ACT_ENERGY(1) Times R Plus T C_TO_K "
              "Power Plus T C_TO_K TEMP_EXP(1)");
    // The sum has no "1 +" in front; a constant 1 in the adsorption expression has to come from a
    // term whose coefficients are all zero, as exp(0) = 1. Max holds the powered sum at 1.0 or
    // more before it is divided by the scale.
    EXPECT_EQ(EqLine(no, "KT_Eqn10"),
              "Minus ADEXPRESS(1) Times Divide 1.0 ADSSCALE(1) Max 1.0 Power Sigma Times KADTERM(1,1) Product Power "
              "Plus CONC(\"A\",1) RTOL AD_EXP(\"A\",1,1) End End ADS_POW(1)");
    EXPECT_EQ(EqLine(no, "KT_Eqn23"), "Minus QHR(1) QH(1)");

    // Without reactions the sums are empty but stated.
    ModelRun none(kModel, Kinetics("none", {"A"}, 0, 0));
    ASSERT_TRUE(none.ok()) << none.error;
    // With no reaction to sum over, Sigma is closed at once by End and counts as zero, so the
    // equation still fixes RATE at 0 and the unknown keeps its equation.
    EXPECT_EQ(EqLine(none, "KT_Eqn16"), "Minus RATE(\"A\") Sigma End");
    EXPECT_EQ(EqLine(none, "KT_Eqn24"), "Minus QTOT Sigma End");
}

TEST(LhhwStreams, GroupsFollowTheFiveStatements)
{
    ModelRun r(kModel, Kinetics("groups", AB, 1, 1, {{"KBASE", "1"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::map<std::string, int> group;
    for (const kt::Event& e : kt::GetJournal().events) {
        // The journal is shared, so events of other models and of passes other than the symbolic
        // one are left out; otherwise their group numbers could overwrite the ones wanted here.
        if (e.model != r.model() || e.phase != kt::Phase::Symbolic) continue;
        if (e.kind == kt::Event::Equation) group[e.text] = e.b;
        if (e.kind == kt::Event::ProcEquation) group[e.text.substr(0, e.text.find('['))] = e.b;
    }
    // Group numbers continue from wherever this model starts, so the table below holds offsets: 1
    // for the concentrations, 2 for adsorption, driving force and rate, 3 for the component rates,
    // 4 for the heats, 5 for the total.
    const int first = static_cast<KT_LHHW*>(r.model())->m_nFirstGroup;
    const std::map<std::string, int> offsets{{"KT_Eqn1", 1},  {"KT_Eqn7", 2},  {"KT_Eqn10", 2}, {"KT_Eqn15", 2},
                                             {"KT_Eqn16", 3}, {"KT_Eqn17", 4}, {"KT_Eqn18", 4}, {"KT_Eqn19", 4},
                                             {"KT_Eqn22", 4}, {"KT_Eqn24", 5}};
    for (auto& [name, offset] : offsets) EXPECT_EQ(group[name], first + offset) << name;
}

// ---- KBASE from the component list ----

int AssignedKbase(const ModelRun& r)
{
    // Only the events of the top-level assignment run are looked at, and ordinal 48 is the KBASE
    // assignment. The result -1 means that it never ran, which must stay distinct from 0, the
    // value a list without the option yields.
    for (size_t i = r.top().assignBegin; i < r.top().assignEnd; ++i) {
        const kt::Event& e = kt::GetJournal().events[i];
        if (e.kind == kt::Event::Assign && e.a == 48) return e.extra().value.Integer();
    }
    return -1;
}

TEST(LhhwKbase, TakenFromTheComponentListOption)
{
    for (const char* option : {"1\"", "2\""}) {
        // The last argument holds back the run, so that the option can be put into the component
        // list first. The assignments read the list, so setting it after Execute() would come too
        // late for this run.
        ModelRun r(kModel, Kinetics("kbase option", AB, 1, 0), false);
        ASSERT_TRUE(r.ok()) << r.error;
        auto* m = static_cast<KT_LHHW*>(r.model());
        m->ComponentList().Options().Set("KBASE", KT_StrSetValue(option));
        r.run->Execute();
        // The option text begins with the digit, so "1\"" gives 1.
        const int kbase = option[0] - '0';
        EXPECT_EQ(AssignedKbase(r), kbase);
        EXPECT_EQ(r.Count("KT_Eqn22"), kbase == 1 ? 1 : 0);
        EXPECT_EQ(r.Count("KT_Eqn23"), kbase == 1 ? 0 : 1);
        EXPECT_EQ(r.problems(), "");
    }
}

// An option the list was not given holds no value, which reads as 0.
TEST(LhhwKbase, ListWithoutTheOptionGivesZero)
{
    ModelRun r(kModel, Kinetics("no option", AB, 1, 0));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(AssignedKbase(r), 0);
    EXPECT_EQ(r.Count("KT_Eqn23"), 1);
}

// With KBASE 1 "No" frees the user's heat of reaction, anything else keeps it fixed; QH is free.
TEST(LhhwKbase, SpecCodesOfTheHeatsOfReaction)
{
    ModelRun r(kModel,
               Kinetics("specs", AB, 3, 0,
                        {{"KBASE", "1"}, {"USERHOR(1)", "no"}, {"USERHOR(2)", "Yes"}, {"USERHOR(3)", "Other"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::map<int, std::vector<int>> byOrdinal;
    for (size_t i = r.top().assignBegin; i < r.top().assignEnd; ++i) {
        const kt::Event& e = kt::GetJournal().events[i];
        // Ordinals 58 and 59 set the spec of QHR and 60 that of QH; 1 means free and 4 fixed. Of
        // the three reactions only "no" takes 58, "Yes" and "Other" both take 59, and 60 runs for
        // all three.
        if (e.kind == kt::Event::Assign && e.a >= 58) byOrdinal[e.a].push_back(e.extra().value.Integer());
    }
    EXPECT_EQ(byOrdinal[58], std::vector<int>({1}));
    EXPECT_EQ(byOrdinal[59], std::vector<int>({4, 4}));
    EXPECT_EQ(byOrdinal[60], std::vector<int>({1, 1, 1}));
}

// ---- assignments, as the listing journals them ----

// The assignment and index-set lines of the final assignment run, without level and context.
std::vector<std::string> AssignLines(const ModelRun& r)
{
    std::vector<std::string> out;
    std::istringstream in(r.run->Listing());
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("assign ", 0) != 0 && line.rfind("indexset ", 0) != 0) continue;
        // The mark has to be looked for before the line is cut at " level=", since the cut would
        // drop it if it stands behind that point. It is put back at the end, where AssignedTo()
        // expects it.
        bool refused = line.find(" refused") != std::string::npos;
        line = line.substr(0, line.find(" level="));
        out.push_back(refused ? line + " refused" : line);
    }
    return out;
}

// What one target received, in order: "#ordinal := value | ...".
std::string AssignedTo(const std::vector<std::string>& lines, const std::string& target)
{
    std::string out;
    for (const std::string& l : lines) {
        if (l.rfind("assign #", 0) != 0) continue;
        // Position 7 is the '#' after "assign ". The line "assign #46 QHR(1).SPEC := 4 integer"
        // splits into the ordinal "#46", the target "QHR(1).SPEC" and the rest "4 integer", and
        // ends up as "#46 := 4".
        const auto ordinalEnd = l.find(' ', 7);
        const auto becomes = l.find(" := ");
        // The whole target is compared, so asking for QHR(1) does not pick up QHR(1).SPEC.
        if (l.substr(ordinalEnd + 1, becomes - ordinalEnd - 1) != target) continue;
        const bool refused = l.size() > 8 && l.compare(l.size() - 8, 8, " refused") == 0;
        // The 8 characters of " refused" go first. If they stayed, the next line would strip that
        // word instead of the value kind.
        std::string rest = l.substr(becomes + 4, l.size() - becomes - 4 - (refused ? 8 : 0));
        rest = rest.substr(0, rest.rfind(' '));  // the value kind
        if (!out.empty()) out += " | ";
        out += l.substr(7, ordinalEnd - 7) + " := " + rest + (refused ? " refused" : "");
    }
    return out;
}

XRValue Current(const ModelRun& r, const std::string& path)
{
    std::string error;
    auto* p = dynamic_cast<KT_VarParamProp*>(r.run->Resolve(path, error));
    // This check does not end the test: after a failed lookup the caller gets an empty value and
    // goes on with its other comparisons.
    EXPECT_NE(p, nullptr) << path << ": " << error;
    return p ? p->Raw() : XRValue();
}

// Without reactions every statement over REACTIONS assigns nothing, and those outside any
// loop keep their own ordinals rather than a running count.
TEST(LhhwAssignments, WithoutReactionsTheOrdinalsKeepTheirNumbers)
{
    const std::vector<std::string> globals{"assign #1 BAR_TO_N_M2 := 1e+05 real",
                                           "assign #2 C_TO_K := 273.15 real",
                                           "assign #3 HR_TO_S := 3600.0 real",
                                           "assign #4 KMOLE_TO_MOLE := 1000.0 real",
                                           "assign #5 P_STD := 1.01325 real",
                                           "assign #6 R := 8.31433 real",
                                           "assign #7 T_STD := 15.55561 real",
                                           "assign #8 WATERID := \"Water\" text"};
    // The index sets are assigned in two passes under the same ordinals, once before and once
    // after the other statements, so only the pass number differs between the two groups of lines.
    auto indexSets = [](int pass) {
        const std::string p = " pass=" + std::to_string(pass) + " ";
        return std::vector<std::string>{"indexset #9" + p + "KT_KAD_SET3 := {1,2,3,4}",
                                        "indexset #10" + p + "KT_KDR1_SET2 := {1,2,3,4}",
                                        "indexset #11" + p + "KT_KDR2_SET2 := {1,2,3,4}"};
    };
    // In each case the ordinals jump from 17 to 48: the statements between them loop over the
    // reactions and leave no line here. A locked value still shows its assignment, marked as
    // refused, with the value the model would have set.
    const struct {
        std::string what;
        std::vector<std::string> components;
        Pairs sets;
        const char* listKbase;  // the component list's option, or none
        std::vector<std::string> once;  // between the index sets of pass 0 and those of pass 1
    } cases[] = {
        {"no components no terms", {}, {{"NR", "0"}, {"NTERM", "0"}}, nullptr,
         {"assign #12 REACTIONS := {} set", "assign #14 NOTERMS := {} set", "assign #17 RTOL := 1e-09 real",
          "assign #48 KBASE := 0 integer"}},
        // Terms and components exist, but every loop over them sits inside one over the reactions.
        {"two components two terms", {"A", "B"}, {{"NR", "0"}, {"NTERM", "2"}}, nullptr,
         {"assign #12 REACTIONS := {} set", "assign #14 NOTERMS := {1,2} set", "assign #17 RTOL := 1e-09 real",
          "assign #48 KBASE := 0 integer"}},
        // KBASE 1 opens the heat-of-reaction statements, which find no reaction either.
        {"KBASE 1 from the list", {"A", "B"}, {{"NR", "0"}, {"NTERM", "1"}}, "1\"",
         {"assign #12 REACTIONS := {} set", "assign #14 NOTERMS := {1} set", "assign #17 RTOL := 1e-09 real",
          "assign #48 KBASE := 1 integer"}},
        {"KBASE 1 locked", {"A"}, {{"NR", "0"}, {"NTERM", "0"}, {"KBASE", "1"}}, nullptr,
         {"assign #12 REACTIONS := {} set", "assign #14 NOTERMS := {} set", "assign #17 RTOL := 1e-09 real",
          "assign #48 KBASE := 0 integer refused"}},
        // The loops follow the set, not NR: a user's empty set leaves two reactions with nothing.
        {"NR 2 with REACTIONS locked empty", {"A", "B"}, {{"NR", "2"}, {"NTERM", "1"}, {"REACTIONS", "{}"}}, nullptr,
         {"assign #12 REACTIONS := {1,2} set refused", "assign #14 NOTERMS := {1} set",
          "assign #17 RTOL := 1e-09 real", "assign #48 KBASE := 0 integer"}},
    };
    for (const auto& c : cases) {
        ModelConfig config;
        config.what = c.what;
        config.components = c.components;
        config.sets = c.sets;
        ModelRun r(kModel, config, false);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        if (c.listKbase)
            static_cast<KT_LHHW*>(r.model())->ComponentList().Options().Set("KBASE", KT_StrSetValue(c.listKbase));
        r.run->Execute();
        // Eight globals, three index sets, the four lines of the case and the index sets again
        // make 18 lines. They are compared as one text, so the order counts as well as the
        // content.
        std::vector<std::string> expected = globals;
        for (auto& l : indexSets(0)) expected.push_back(l);
        for (auto& l : c.once) expected.push_back(l);
        for (auto& l : indexSets(1)) expected.push_back(l);
        EXPECT_EQ(kt_test::Joined(AssignLines(r)), kt_test::Joined(expected)) << c.what;
        EXPECT_EQ(r.problems(), "") << c.what;
    }
}

// KBASE other than 1 leaves each heat of reaction fixed at its value whatever USERHOR says; with
// 1, "No" (in any letter case) frees it. QH is freed either way.
TEST(LhhwKbase, OnlyKbaseOneTouchesTheHeatOfReactionSpec)
{
    const Pairs userhor{{"USERHOR(1)", "No"}, {"USERHOR(2)", "Yes"}, {"USERHOR(3)", "no"}};
    // Each QHR spec is first set to 4 by ordinal 46. Under KBASE 1 a second assignment follows and
    // wins: for "No" the history is "#46 := 4 | #58 := 1" and the final spec 1. For any other
    // KBASE the first one stands alone.
    const std::string fixed = "#46 := 4";
    // The values -1 and 11 contain the digit 1 but are not equal to 1, and they leave the specs
    // alone just as 2 does.
    const struct {
        std::string what;
        Pairs extra;            // besides the three USERHOR values
        const char* listKbase;  // the component list's option, or none
        std::vector<std::string> qhrSpec;  // per reaction
        std::vector<int> finalSpec;
        std::vector<double> finalValue;
    } cases[] = {
        {"KBASE 1 locked", {{"KBASE", "1"}}, nullptr,
         {fixed + " | #58 := 1", fixed + " | #59 := 4", fixed + " | #58 := 1"}, {1, 4, 1}, {0, 0, 0}},
        {"KBASE 1 from the list", {}, "1\"", {fixed + " | #58 := 1", fixed + " | #59 := 4", fixed + " | #58 := 1"},
         {1, 4, 1}, {0, 0, 0}},
        {"KBASE 2 locked", {{"KBASE", "2"}}, nullptr, {fixed, fixed, fixed}, {4, 4, 4}, {0, 0, 0}},
        {"KBASE 2 from the list", {}, "2\"", {fixed, fixed, fixed}, {4, 4, 4}, {0, 0, 0}},
        {"list without KBASE", {}, nullptr, {fixed, fixed, fixed}, {4, 4, 4}, {0, 0, 0}},
        {"KBASE -1 locked", {{"KBASE", "-1"}}, nullptr, {fixed, fixed, fixed}, {4, 4, 4}, {0, 0, 0}},
        {"KBASE 11 locked", {{"KBASE", "11"}}, nullptr, {fixed, fixed, fixed}, {4, 4, 4}, {0, 0, 0}},
        // A user's own heat of reaction stays as the value the fixed variable holds.
        {"KBASE 2 with a user's heat", {{"KBASE", "2"}, {"QHR(2)", "-42.5"}}, nullptr, {fixed, fixed, fixed},
         {4, 4, 4}, {0, -42.5, 0}},
    };
    for (const auto& c : cases) {
        // USERHOR is the same in all cases, so a difference in the results can only come from
        // KBASE, its source or the user's heat. Reactions count from 1 and the expected vectors
        // from 0, hence the i - 1 below.
        Pairs extra = userhor;
        extra.insert(extra.end(), c.extra.begin(), c.extra.end());
        ModelRun r(kModel, Kinetics(c.what, AB, 3, 0, extra), false);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        if (c.listKbase)
            static_cast<KT_LHHW*>(r.model())->ComponentList().Options().Set("KBASE", KT_StrSetValue(c.listKbase));
        r.run->Execute();
        const std::vector<std::string> lines = AssignLines(r);
        for (int i = 1; i <= 3; ++i) {
            const std::string qhr = "QHR(" + std::to_string(i) + ")";
            const std::string at = c.what + " " + qhr;
            // The journal shows which statements ran and in what order, the two checks after it
            // what the variable holds in the end. Both are needed, since a refused assignment is
            // journalled without taking effect.
            EXPECT_EQ(AssignedTo(lines, qhr + ".SPEC"), c.qhrSpec[i - 1]) << at;
            EXPECT_EQ(Current(r, qhr + ".SPEC").Integer(), c.finalSpec[i - 1]) << at;
            EXPECT_EQ(Current(r, qhr).Real(), c.finalValue[i - 1]) << at;
            EXPECT_EQ(AssignedTo(lines, "QH(" + std::to_string(i) + ").SPEC"), "#60 := 1") << at;
            EXPECT_EQ(Current(r, "QH(" + std::to_string(i) + ").SPEC").Integer(), 1) << at;
        }
        EXPECT_EQ(r.problems(), "") << c.what;
    }
}

// What the host runs by default, and a model that makes its own sets, reach only what exists.
TEST(LhhwAlone, DefaultRunsMissNothing)
{
    ModelConfig plain;
    plain.what = "default";
    ModelConfig own = plain;
    own.sets = {{"NR", "2"}, {"NTERM", "2"}, {"KBASE", "1"}};
    for (const ModelConfig& c : {plain, own}) {
        ModelRun r(kModel, c);
        ASSERT_TRUE(r.ok()) << r.error;
        // This goes over the whole journal and not just the range of the assignment run, so a
        // lookup that found no element is caught in the count and symbolic passes too.
        for (const kt::Event& e : kt::GetJournal().events)
            EXPECT_NE(e.kind, kt::Event::Missing) << c.what << ": " << e.text;
        EXPECT_GT(r.top().countResult, 0);
    }
}

TEST(LhhwIdentity, TypeIdAndDerivation)
{
    EXPECT_STREQ(KT_LHHW::KT_ContainerId(), "Model LHHW\tV7.2");
    ModelConfig plain;
    plain.what = "plain";
    ModelRun r(kModel, plain, false);
    ASSERT_TRUE(r.ok());
    // The id is matched without regard to letter case, but the tab between name and version
    // belongs to it and has to be written out.
    EXPECT_TRUE(r.model()->ContainerDerivesFrom("model lhhw\tv7.2"));
    EXPECT_FALSE(r.model()->ContainerDerivesFrom("Model POWERLAW\tV7.2"));
}

}  // namespace
