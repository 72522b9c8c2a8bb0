// The power-law kinetics through the harness: conformance over its options, the equations each
// configuration states, and what its assignments give.
#include "powerlaw.h"
#include "powerlaw_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace powerlaw_test;
using kt_test::ModelRun;

// ---- conformance over every option value the class branches on ----

std::vector<ModelConfig> ConformanceTable()
{
    // Each entry becomes one test. Entries built by hand leave REACTIONS alone, while those from
    // Reactions() give both NR and REACTIONS.
    std::vector<ModelConfig> t;
    // Only the label is set, so the harness's own components stay. CountTable shows the result:
    // two of KT_Eqn11, one KT_Eqn19 and nothing per reaction.
    ModelConfig plain;
    plain.what = "default";
    t.push_back(plain);
    ModelConfig none;
    none.what = "no components no reactions";
    none.components = {};
    t.push_back(none);
    // NR alone, so the model's assignments have to build the REACTIONS set themselves.
    ModelConfig fromNr;
    fromNr.what = "reactions from NR";
    fromNr.sets = {{"NR", "3"}};
    t.push_back(fromNr);
    t.push_back(Reactions("no components two reactions", {}, 2));
    t.push_back(Reactions("no components KBASE 1", {}, 2, {{"KBASE", "1"}}));
    t.push_back(Reactions("one component", {"A"}, 1));
    // The bases are given in several letter cases because matching must ignore case. "Volume
    // fraction" names no known basis, and a reaction with it states no equation for CONC; KT_Eqn7
    // or KT_Eqn8 still appear for it.
    for (const char* basis : {"Mole fraction", "Mass fraction", "Molarity", "Molality", "Partial pressure",
                              "Mass concentration", "MOLE FRACTION", "mass fraction", "molarity", "MOLALITY",
                              "partial PRESSURE", "Mass Concentration", "Volume fraction"})
        t.push_back(Reactions(std::string("basis ") + basis, {"A", "Water"}, 2,
                              {{"CBASIS(1)", basis}, {"CBASIS(2)", basis}}));
    // Without a "Water" component there is no solvent to refer to, and the reaction then states no
    // basis equation at all; it does not fall back to mole fraction. CountTable pins this with two
    // KT_Eqn1, both from reaction 2.
    t.push_back(Reactions("molality without water", {"A", "B"}, 1, {{"CBASIS(1)", "Molality"}}));
    t.push_back(Reactions("molality water named in other case", {"A", "WATER"}, 1, {{"CBASIS(1)", "Molality"}}));
    // Only reaction 1 is set. Reaction 2 keeps the default "No", so the "Yes" runs hold both rate
    // laws at once.
    for (const char* to : {"Yes", "yes", "YES", "No", "Maybe"})
        t.push_back(Reactions(std::string("TOTERM ") + to, {"A", "B"}, 2, {{"TOTERM(1)", to}}));
    // The full cross of 4 x 5 x 4 values gives 80 configurations. Only reaction 1 receives the
    // phase and user options; reaction 2 stays at "V" and "No", so most runs mix two arms in one
    // model.
    for (const char* kbase : {"0", "1", "2", "-1"})
        for (const char* phase : {"V", "v", "L", "L1", "X"})
            for (const char* user : {"No", "no", "Yes", "Other"})
                t.push_back(Reactions(std::string("KBASE ") + kbase + " RPHASE " + phase + " USERHOR " + user,
                                      {"A", "B", "C"}, 2,
                                      {{"KBASE", kbase}, {"RPHASE(1)", phase}, {"USERHOR(1)", user}}));
    // B sits exactly on RTOL, 1e-09, to hold the comparison strict: A with order 2 takes KT_Eqn7,
    // B takes KT_Eqn8.
    t.push_back(Reactions("orders above and at RTOL", {"A", "B"}, 1, {{"EXPONENT(A,1)", "2"}, {"EXPONENT(B,1)", "1e-09"}}));
    return t;
}

class PowerLawConforms : public ::testing::TestWithParam<ModelConfig> {};

TEST_P(PowerLawConforms, PassesAgreeStreamsWellFormedNoLeak) { kt_test::ExpectConforms(kModel, GetParam()); }

// GoogleTest needs distinct names within a suite, so a new entry must have a label that TestNameOf
// does not turn into one already used.
INSTANTIATE_TEST_SUITE_P(Configurations, PowerLawConforms, ::testing::ValuesIn(ConformanceTable()),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.what); });

// ---- equations per configuration: names, counts and groups ----

struct CountCase {
    ModelConfig config;
    // Compared as a whole map, so a name left out here must have no instances; leaving one out is
    // not a way to ignore it.
    std::map<std::string, int> counts;  // every name the configuration states
};

// Counts follow from the index sets: KT_Eqn1 to KT_Eqn8 go by component and reaction, KT_Eqn9 or
// KT_Eqn10 by reaction, KT_Eqn11 by component, and KT_Eqn19 stands once. With KBASE 1, KT_Eqn18
// gives way to KT_Eqn12 and KT_Eqn13 per component (even with no reactions), KT_Eqn14 for vapour
// or KT_Eqn15 for liquid, KT_Eqn16 where the user gives no heat, and KT_Eqn17 per reaction.
std::vector<CountCase> CountTable()
{
    ModelConfig plain;
    plain.what = "no reactions";
    ModelConfig three;
    three.what = "NR 3 from assignments";
    three.components = {"A"};
    three.sets = {{"NR", "3"}};
    // Worked for "mole fraction default", two components and two reactions: 2 x 2 = 4 each of
    // KT_Eqn1 and KT_Eqn8, 2 each of KT_Eqn10, KT_Eqn11 and KT_Eqn18, and one KT_Eqn19, 15 in
    // total. KT_Eqn8 rather than KT_Eqn7 shows that the default order is not above RTOL.
    return {
        {plain, {{"KT_Eqn11", 2}, {"KT_Eqn19", 1}}},
        {three, {{"KT_Eqn1", 3}, {"KT_Eqn8", 3}, {"KT_Eqn10", 3}, {"KT_Eqn11", 1}, {"KT_Eqn18", 3}, {"KT_Eqn19", 1}}},
        {Reactions("mole fraction default", {"A", "B"}, 2),
         {{"KT_Eqn1", 4}, {"KT_Eqn8", 4}, {"KT_Eqn10", 2}, {"KT_Eqn11", 2}, {"KT_Eqn18", 2}, {"KT_Eqn19", 1}}},
        {Reactions("mass fraction and unknown basis", {"A", "B"}, 2,
                   {{"CBASIS(1)", "mass fraction"}, {"CBASIS(2)", "Volume fraction"}}),
         {{"KT_Eqn2", 2}, {"KT_Eqn8", 4}, {"KT_Eqn10", 2}, {"KT_Eqn11", 2}, {"KT_Eqn18", 2}, {"KT_Eqn19", 1}}},
        {Reactions("molarity and partial pressure", {"A", "B", "C"}, 2,
                   {{"CBASIS(1)", "Molarity"}, {"CBASIS(2)", "PARTIAL PRESSURE"}}),
         {{"KT_Eqn3", 3}, {"KT_Eqn5", 3}, {"KT_Eqn8", 6}, {"KT_Eqn10", 2}, {"KT_Eqn11", 3}, {"KT_Eqn18", 2},
          {"KT_Eqn19", 1}}},
        {Reactions("molality with water and mass concentration", {"A", "Water"}, 2,
                   {{"CBASIS(1)", "Molality"}, {"CBASIS(2)", "mass concentration"}}),
         {{"KT_Eqn4", 2}, {"KT_Eqn6", 2}, {"KT_Eqn8", 4}, {"KT_Eqn10", 2}, {"KT_Eqn11", 2}, {"KT_Eqn18", 2},
          {"KT_Eqn19", 1}}},
        {Reactions("molality without water", {"A", "B"}, 2, {{"CBASIS(1)", "Molality"}}),
         {{"KT_Eqn1", 2}, {"KT_Eqn8", 4}, {"KT_Eqn10", 2}, {"KT_Eqn11", 2}, {"KT_Eqn18", 2}, {"KT_Eqn19", 1}}},
        {Reactions("reference temperature in lower case", {"A", "B"}, 2, {{"TOTERM(2)", "yes"}}),
         {{"KT_Eqn1", 4}, {"KT_Eqn8", 4}, {"KT_Eqn9", 1}, {"KT_Eqn10", 1}, {"KT_Eqn11", 2}, {"KT_Eqn18", 2},
          {"KT_Eqn19", 1}}},
        {Reactions("orders above RTOL take CONC", {"A", "B"}, 1, {{"EXPONENT(A,1)", "1.5"}}),
         {{"KT_Eqn1", 2}, {"KT_Eqn7", 1}, {"KT_Eqn8", 1}, {"KT_Eqn10", 1}, {"KT_Eqn11", 2}, {"KT_Eqn18", 1},
          {"KT_Eqn19", 1}}},
        {Reactions("KBASE 1 vapour and user heat", {"A", "B"}, 2,
                   {{"KBASE", "1"}, {"RPHASE(1)", "v"}, {"RPHASE(2)", "L"}, {"USERHOR(2)", "Yes"}}),
         {{"KT_Eqn1", 4}, {"KT_Eqn8", 4}, {"KT_Eqn10", 2}, {"KT_Eqn11", 2}, {"KT_Eqn12", 2}, {"KT_Eqn13", 2},
          {"KT_Eqn14", 1}, {"KT_Eqn15", 1}, {"KT_Eqn16", 1}, {"KT_Eqn17", 2}, {"KT_Eqn19", 1}}},
        {Reactions("KBASE 1 no reactions", {"A", "B", "C"}, 0, {{"KBASE", "1"}}),
         {{"KT_Eqn11", 3}, {"KT_Eqn12", 3}, {"KT_Eqn13", 3}, {"KT_Eqn19", 1}}},
        // RPHASE defaults to "V".
        {Reactions("KBASE 1 no components", {}, 1, {{"KBASE", "1"}, {"USERHOR(1)", "no"}}),
         {{"KT_Eqn10", 1}, {"KT_Eqn14", 1}, {"KT_Eqn16", 1}, {"KT_Eqn17", 1}, {"KT_Eqn19", 1}}},
        {Reactions("KBASE 2", {"A"}, 2, {{"KBASE", "2"}}),
         {{"KT_Eqn1", 2}, {"KT_Eqn8", 2}, {"KT_Eqn10", 2}, {"KT_Eqn11", 1}, {"KT_Eqn18", 2}, {"KT_Eqn19", 1}}},
    };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CountCase. It makes a failing parameter print its label.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.config.what; }

class PowerLawCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(PowerLawCounts, NamesCountsAndGroups)
{
    const CountCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(CountsByName(r), c.counts);
    int total = 0;
    for (auto& [name, n] : c.counts) total += n;
    // The run's own count and, at the end, the model's m_nLocalEqns must both match the sum of the
    // table, so counting and stating cannot drift apart unnoticed.
    EXPECT_EQ(r.top().countResult, total);
    EXPECT_EQ(r.problems(), "");
    // One group per top-level statement, in statement order.
    static const std::map<std::string, int> kGroup = {
        {"KT_Eqn1", 1},  {"KT_Eqn2", 1},  {"KT_Eqn3", 1},  {"KT_Eqn4", 1},  {"KT_Eqn5", 1},
        {"KT_Eqn6", 1},  {"KT_Eqn7", 2},  {"KT_Eqn8", 2},  {"KT_Eqn9", 2},  {"KT_Eqn10", 2},
        {"KT_Eqn11", 3}, {"KT_Eqn12", 4}, {"KT_Eqn13", 4}, {"KT_Eqn14", 4}, {"KT_Eqn15", 4},
        {"KT_Eqn16", 4}, {"KT_Eqn17", 4}, {"KT_Eqn18", 4}, {"KT_Eqn19", 5}};
    // A name whose instances fall in different groups arrives as -1 and matches no entry. A name
    // missing from kGroup makes at() throw, so a new equation needs a line there.
    for (auto& [name, g] : GroupsByName(r.run->Listing())) EXPECT_EQ(g, kGroup.at(name)) << name;
    auto* m = static_cast<KT_POWERLAW*>(r.model());
    EXPECT_EQ(m->m_nLocalEqns, total);
}

INSTANTIATE_TEST_SUITE_P(Configurations, PowerLawCounts, ::testing::ValuesIn(CountTable()),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ---- assignments ----

int Spec(const ModelRun& r, const std::string& path)
{
    std::string e;
    auto* prop = dynamic_cast<KT_VarParamProp*>(r.run->Resolve(path + ".SPEC", e));
    // A failed lookup does not stop the test here; the -1 returned below differs from the codes
    // expected by the callers, so their comparison fails too.
    EXPECT_NE(prop, nullptr) << e;
    return prop ? prop->Raw().Integer() : -1;
}

// The three regimes of the heat of reaction: who fixes QHR, and QH free in each.
TEST(PowerLawAssignments, HeatOfReactionSpecCodesFollowKbaseAndUserHeat)
{
    struct Case {
        const char* kbase;
        const char* user;
        int qhrSpec;
    };
    // QHR gets 1 only when KBASE is 1 and USERHOR is "No" in either case. "Other" counts as a heat
    // given by the user, and with KBASE 0 or 2 the code is 4 for both user values tried.
    for (const Case& c : {Case{"0", "No", 4}, Case{"2", "Yes", 4}, Case{"1", "No", 1}, Case{"1", "no", 1},
                          Case{"1", "Yes", 4}, Case{"1", "Other", 4}}) {
        ModelRun r(kModel, Reactions("heat", {"A"}, 2, {{"KBASE", c.kbase}, {"USERHOR(1)", c.user}}));
        ASSERT_TRUE(r.ok()) << r.error;
        SCOPED_TRACE(std::string("KBASE ") + c.kbase + " USERHOR " + c.user);
        EXPECT_EQ(Spec(r, "QHR(1)"), c.qhrSpec);
        // The second reaction keeps the default "No".
        EXPECT_EQ(Spec(r, "QHR(2)"), std::string(c.kbase) == "1" ? 1 : 4);
        EXPECT_EQ(Spec(r, "QH(1)"), 1);
    }
}

TEST(PowerLawAssignments, ReactionsFromNrAndDefaults)
{
    // Built by hand because Reactions() would set REACTIONS as well and hide whether it is derived
    // from NR.
    ModelConfig c;
    c.what = "NR 2";
    c.sets = {{"NR", "2"}};
    c.values = {};
    ModelRun r(kModel, c);
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_POWERLAW*>(r.model());
    EXPECT_EQ(m->REACTIONS.Value(), KT_IntSetValue(1, 2));
    EXPECT_STREQ(m->TOTERM(2).v(), "No");
    EXPECT_STREQ(m->USERHOR(1).v(), "No");
    EXPECT_DOUBLE_EQ(m->RTOL.v(), 1e-09);
    EXPECT_EQ(Spec(r, "COEF(B,2)"), 4);
    EXPECT_EQ(Spec(r, "EXPONENT(A,1)"), 4);
    EXPECT_EQ(Spec(r, "TO(2)"), 4);
    EXPECT_EQ(Spec(r, "ACT_ENERGY(1)"), 4);
    EXPECT_EQ(Spec(r, "PRE_EXP(2)"), 4);
    EXPECT_EQ(Spec(r, "TEMP_EXP(1)"), 4);
    EXPECT_EQ(m->KBASE.v(), 0);
}

// CONCA starts from the current CONC, so the rate law starts where the concentrations are.
TEST(PowerLawAssignments, ConcaStartsFromConc)
{
    ModelConfig c = Reactions("conc", {"A", "B"}, 1);
    c.values = {{"CONC(A,1)", "0.7"}, {"CONC(B,1)", "2.5"}};
    ModelRun r(kModel, c);
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_POWERLAW*>(r.model());
    // The start is CONC exactly, without RTOL, although the default order selects KT_Eqn8, which
    // balances at CONC + RTOL.
    EXPECT_DOUBLE_EQ(m->CONCA("A", 1).v(), 0.7);
    EXPECT_DOUBLE_EQ(m->CONCA("B", 1).v(), 2.5);
}

// KBASE comes from the component list's option, whatever form its value takes.
TEST(PowerLawAssignments, KbaseFromTheComponentListOption)
{
    struct Case {
        const char* what;
        XRValue option;
        bool present;
        int kbase;
    };
    // A set counts by its first element, so {1:3} gives 1. Without the option KBASE stays 0.
    std::vector<Case> cases = {
        {"integer 1", XRValue(1), true, 1},
        {"text 1", XRValue("1"), true, 1},
        {"text set first 1", KT_StrSetValue("1\"2\""), true, 1},
        {"integer set from 1", KT_IntSetValue(1, 3), true, 1},
        {"integer 2", XRValue(2), true, 2},
        {"no option", XRValue(), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the model exists; the inner scope destroys the run before the count is
        // compared, otherwise its own live objects would look like a leak.
        long long liveBefore = kt::GetAllocStats().live;
        {
            // The false holds back execution, since the option has to be on the component list
            // before Execute() runs the assignment that reads it.
            ModelRun r(kModel, Reactions(c.what, {"A", "B"}, 1), false);
            ASSERT_TRUE(r.ok()) << r.error;
            auto* m = static_cast<KT_POWERLAW*>(r.model());
            if (c.present) m->ComponentList().Options().Set("KBASE", c.option);
            r.run->Execute();
            EXPECT_EQ(m->KBASE.v(), c.kbase);
            // With one reaction exactly one of KT_Eqn17 and KT_Eqn18 is stated, which shows that
            // KBASE was known before the equations were chosen.
            EXPECT_EQ(r.Count("KT_Eqn17"), c.kbase == 1 ? 1 : 0);
            EXPECT_EQ(r.Count("KT_Eqn18"), c.kbase == 1 ? 0 : 1);
            EXPECT_EQ(r.problems(), "");
        }
        EXPECT_EQ(kt::GetAllocStats().live, liveBefore);
    }
}

}  // namespace
