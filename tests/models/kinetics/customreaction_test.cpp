// Custom reaction kinetics: conformance over its bases and sets, what each configuration states,
// its token streams, and its equations evaluated at a hand-computed state.
#include "customreaction.h"
#include "model_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kt_test::ExpectConforms;
using kt_test::ModelConfig;
using kt_test::ModelRun;

const char* const kModel = "CUSTOMREACTION";

// The lines of a listing that start with "eq ".
std::vector<std::string> EqLines(const ModelRun& r)
{
    std::istringstream in(r.run->Listing());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("eq ", 0) == 0) out.push_back(line);
    return out;
}

int EventsOf(kt::Event::Kind kind)
{
    int n = 0;
    for (const kt::Event& e : kt::GetJournal().events) n += e.kind == kind;
    return n;
}

// ---- configurations ----------------------------------------------------------------

// What one configuration states: the number of instances of KT_Eqn1 .. KT_Eqn9.
struct Case {
    ModelConfig config;
    std::vector<int> counts;
};

std::vector<Case> Cases()
{
    const std::vector<std::string> abw{"A", "B", "Water"};
    return {
        // The default basis is the mole fraction; NR has no value, so no reaction.
        {{"default", {"A", "B"}, {}, {}, {}}, {2, 0, 0, 0, 0, 0, 0, 2, 1}},
        {{"no components, no reaction", {}, {}, {}, {}}, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {{"no components, two reactions", {}, {}, {{"NR", "2"}}, {}}, {0, 0, 0, 0, 0, 0, 2, 0, 1}},
        {{"one component, one reaction", {"A"}, {}, {{"NR", "1"}}, {}}, {1, 0, 0, 0, 0, 0, 1, 1, 1}},
        {{"negative NR is no reaction", {"A", "B"}, {}, {{"NR", "-2"}}, {}}, {2, 0, 0, 0, 0, 0, 0, 2, 1}},
        {{"reactions the user numbered", abw, {}, {{"NR", "1"}, {"REACTIONS", "{2,5,9}"}}, {}},
         {3, 0, 0, 0, 0, 0, 3, 3, 1}},
        {{"Mole fraction", abw, {}, {{"NR", "3"}, {"CBASIS", "Mole fraction"}}, {}}, {3, 0, 0, 0, 0, 0, 3, 3, 1}},
        {{"MOLE FRACTION", abw, {}, {{"NR", "3"}, {"CBASIS", "MOLE FRACTION"}}, {}}, {3, 0, 0, 0, 0, 0, 3, 3, 1}},
        {{"Mass fraction", abw, {}, {{"NR", "2"}, {"CBASIS", "Mass fraction"}}, {}}, {0, 3, 0, 0, 0, 0, 2, 3, 1}},
        {{"mass FRACTION", abw, {}, {{"NR", "2"}, {"CBASIS", "mass FRACTION"}}, {}}, {0, 3, 0, 0, 0, 0, 2, 3, 1}},
        {{"Molarity", abw, {}, {{"NR", "2"}, {"CBASIS", "Molarity"}}, {}}, {0, 0, 3, 0, 0, 0, 2, 3, 1}},
        {{"molarity", abw, {}, {{"NR", "2"}, {"CBASIS", "molarity"}}, {}}, {0, 0, 3, 0, 0, 0, 2, 3, 1}},
        {{"Molality with water", abw, {}, {{"NR", "2"}, {"CBASIS", "Molality"}}, {}}, {0, 0, 0, 3, 0, 0, 2, 3, 1}},
        {{"MOLALITY with water", abw, {}, {{"NR", "2"}, {"CBASIS", "MOLALITY"}}, {}}, {0, 0, 0, 3, 0, 0, 2, 3, 1}},
        {{"Molality, water named in other case", {"A", "water"}, {}, {{"NR", "1"}, {"CBASIS", "Molality"}}, {}},
         {0, 0, 0, 2, 0, 0, 1, 2, 1}},
        {{"Molality without water", {"A", "B"}, {}, {{"NR", "2"}, {"CBASIS", "Molality"}}, {}},
         {0, 0, 0, 0, 0, 0, 2, 2, 1}},
        {{"Molality, solvent B by WATERID", {"A", "B"}, {}, {{"WATERID", "B"}, {"CBASIS", "Molality"}}, {}},
         {0, 0, 0, 2, 0, 0, 0, 2, 1}},
        {{"Molality, no components", {}, {}, {{"NR", "1"}, {"CBASIS", "Molality"}}, {}}, {0, 0, 0, 0, 0, 0, 1, 0, 1}},
        {{"Partial pressure", abw, {}, {{"NR", "2"}, {"CBASIS", "Partial pressure"}}, {}}, {0, 0, 0, 0, 3, 0, 2, 3, 1}},
        {{"PARTIAL pressure", abw, {}, {{"NR", "2"}, {"CBASIS", "PARTIAL pressure"}}, {}}, {0, 0, 0, 0, 3, 0, 2, 3, 1}},
        {{"Mass concentration", abw, {}, {{"NR", "2"}, {"CBASIS", "Mass concentration"}}, {}},
         {0, 0, 0, 0, 0, 3, 2, 3, 1}},
        {{"mass concentration", abw, {}, {{"NR", "2"}, {"CBASIS", "mass concentration"}}, {}},
         {0, 0, 0, 0, 0, 3, 2, 3, 1}},
        {{"unknown basis", abw, {}, {{"NR", "2"}, {"CBASIS", "Volume fraction"}}, {}}, {0, 0, 0, 0, 0, 0, 2, 3, 1}},
        {{"empty basis", abw, {}, {{"NR", "1"}, {"CBASIS", ""}}, {}}, {0, 0, 0, 0, 0, 0, 1, 3, 1}},
        {{"basis with a trailing blank", abw, {}, {{"NR", "1"}, {"CBASIS", "Molarity "}}, {}},
         {0, 0, 0, 0, 0, 0, 1, 3, 1}},
    };
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.config.what; }

class CustomReactionCases : public ::testing::TestWithParam<Case> {};

TEST_P(CustomReactionCases, Conforms) { ExpectConforms(kModel, GetParam().config); }

// Each configuration states exactly the equations its basis and sets call for, each statement
// in its own group whether it stated anything or not.
TEST_P(CustomReactionCases, CountsAndGroups)
{
    const Case& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    int total = 0;
    for (int k = 1; k <= 9; ++k) {
        std::string name = "KT_Eqn" + std::to_string(k);
        EXPECT_EQ(r.Count(name), c.counts[k - 1]) << name;
        total += c.counts[k - 1];
    }
    EXPECT_EQ(r.top().countResult, total);
    EXPECT_EQ(static_cast<int>(r.Residuals().size()), total) << "an equation of an unexpected name";
    const std::map<std::string, std::string> groups{
        {"KT_Eqn1", "g+1"}, {"KT_Eqn2", "g+1"}, {"KT_Eqn3", "g+1"}, {"KT_Eqn4", "g+1"}, {"KT_Eqn5", "g+1"},
        {"KT_Eqn6", "g+1"}, {"KT_Eqn7", "g+2"}, {"KT_Eqn8", "g+3"}, {"KT_Eqn9", "g+4"}};
    for (const std::string& line : EqLines(r)) {
        std::istringstream in(line);
        std::string eq, index, name, group;
        in >> eq >> index >> name >> group;
        EXPECT_EQ(group, groups.at(name) + ":") << line;
    }
    // A user's value may be refused an assignment; nothing else may be missing.
    EXPECT_EQ(EventsOf(kt::Event::Missing), 0) << r.run->Listing();
}

INSTANTIATE_TEST_SUITE_P(Configurations, CustomReactionCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ---- token streams -------------------------------------------------------------------

// The first concentration equation of each basis, as the listing writes it: the operand tree
// exactly (the 1000 a real literal leading its product, the unit factor a global operand).
TEST(CustomReactionStreams, ConcentrationOfEachBasis)
{
    const struct {
        const char* basis;
        const char* line;
    } cases[] = {
        {"Mole fraction", "eq 0 KT_Eqn1 g+1: Minus CONC(\"A\") Z(\"A\")"},
        {"Mass fraction", "eq 0 KT_Eqn2 g+1: Minus CONC(\"A\") Divide Times Z(\"A\") MWC(\"A\") MW"},
        {"Molarity", "eq 0 KT_Eqn3 g+1: Minus CONC(\"A\") Times Z(\"A\") RHO"},
        {"Molality",
         "eq 0 KT_Eqn4 g+1: Minus CONC(\"A\") Divide Times 1000.0 Z(\"A\") Times Z(\"Water\") MWC(\"Water\")"},
        {"Partial pressure", "eq 0 KT_Eqn5 g+1: Minus CONC(\"A\") Times Times Z(\"A\") P UCF3"},
        {"Mass concentration", "eq 0 KT_Eqn6 g+1: Minus CONC(\"A\") Times Times Z(\"A\") RHO MWC(\"A\")"},
    };
    for (const auto& c : cases) {
        ModelRun r(kModel, {c.basis, {"A", "Water"}, {}, {{"CBASIS", c.basis}}, {}});
        ASSERT_TRUE(r.ok()) << r.error;
        auto lines = EqLines(r);
        ASSERT_FALSE(lines.empty()) << c.basis;
        EXPECT_EQ(lines.front(), c.line);
    }
}

// The rate and duty statements over two reactions, and over none: an empty sum is still sent.
TEST(CustomReactionStreams, RatesAndDuty)
{
    {
        ModelRun r(kModel, {"two reactions", {"A"}, {}, {{"NR", "2"}}, {}});
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(kt_test::Joined(EqLines(r)),
                  "eq 0 KT_Eqn1 g+1: Minus CONC(\"A\") Z(\"A\")\n"
                  "eq 1 KT_Eqn7 g+2: Identity RATERXN(1)\n"
                  "eq 2 KT_Eqn7 g+2: Identity RATERXN(2)\n"
                  "eq 3 KT_Eqn8 g+3: Minus RATE(\"A\") Sigma Times RATERXN(1) COEF(\"A\",1) "
                  "Times RATERXN(2) COEF(\"A\",2) End\n"
                  "eq 4 KT_Eqn9 g+4: Minus QTOT Sigma Times QH(1) RATERXN(1) Times QH(2) RATERXN(2) End\n");
    }
    {
        ModelRun r(kModel, {"no reaction", {"A"}, {}, {}, {}});
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(kt_test::Joined(EqLines(r)),
                  "eq 0 KT_Eqn1 g+1: Minus CONC(\"A\") Z(\"A\")\n"
                  "eq 1 KT_Eqn8 g+3: Minus RATE(\"A\") Sigma End\n"
                  "eq 2 KT_Eqn9 g+4: Minus QTOT Sigma End\n");
    }
}

// ---- assignments ------------------------------------------------------------------------

// The globals' defaults, the reaction set from NR, then every coefficient and heat of reaction
// fixed at zero, in that order and with those ordinals.
TEST(CustomReactionAssignments, OrdinalsAndTargets)
{
    ModelRun r(kModel, {"two reactions", {"A", "B"}, {}, {{"NR", "2"}}, {}});
    ASSERT_TRUE(r.ok()) << r.error;
    std::istringstream in(r.run->Listing());
    std::string got;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("assign ", 0) == 0) got += line.substr(0, line.find(" level=")) + "\n";
    EXPECT_EQ(got,
              "assign #1 UCF12 := 273.15 real\n"
              "assign #2 UCF3 := 1e+05 real\n"
              "assign #3 UEC4 := 8.31433 real\n"
              "assign #4 WATERID := \"Water\" text\n"
              "assign #5 REACTIONS := {1,2} set\n"
              "assign #6 COEF(\"A\",1).SPEC := 4 spec\n"
              "assign #6 COEF(\"A\",2).SPEC := 4 spec\n"
              "assign #6 COEF(\"B\",1).SPEC := 4 spec\n"
              "assign #6 COEF(\"B\",2).SPEC := 4 spec\n"
              "assign #7 COEF(\"A\",1) := 0 integer\n"
              "assign #7 COEF(\"A\",2) := 0 integer\n"
              "assign #7 COEF(\"B\",1) := 0 integer\n"
              "assign #7 COEF(\"B\",2) := 0 integer\n"
              "assign #8 QH(1).SPEC := 4 spec\n"
              "assign #8 QH(2).SPEC := 4 spec\n"
              "assign #9 QH(1) := 0 integer\n"
              "assign #9 QH(2) := 0 integer\n");
}

// ---- numeric checks ---------------------------------------------------------------------

// A state of three components and two reactions, computed by hand:
//   Z = (0.2, 0.3, 0.5), MWC = (46.07, 60.1, 18.015), MW = sum Z*MWC = 36.2515,
//   RHO = 12.5 kmol/m3, P = 2.5 bar, UCF3 = 1e5 Pa/bar;
//   reaction 1: A + B -> 2 Water, reaction 2: Water -> A;
//   RATERXN = (0.4, 0.1), so RATE = (-0.4 + 0.1, -0.4, 0.8 - 0.1) = (-0.3, -0.4, 0.7);
//   QH = (-50000, 20000), so QTOT = -20000 + 2000 = -18000.
const kt_test::Pairs kState{
    {"Z(\"A\")", "0.2"},       {"Z(\"B\")", "0.3"},          {"Z(\"Water\")", "0.5"},
    {"MWC(\"A\")", "46.07"},   {"MWC(\"B\")", "60.1"},       {"MWC(\"Water\")", "18.015"},
    {"MW", "36.2515"},         {"RHO", "12.5"},              {"P", "2.5"},
    {"COEF(\"A\",1)", "-1"},   {"COEF(\"B\",1)", "-1"},      {"COEF(\"Water\",1)", "2"},
    {"COEF(\"A\",2)", "1"},    {"COEF(\"B\",2)", "0"},       {"COEF(\"Water\",2)", "-1"},
    {"RATERXN(1)", "0.4"},     {"RATERXN(2)", "0.1"},
    {"RATE(\"A\")", "-0.3"},   {"RATE(\"B\")", "-0.4"},      {"RATE(\"Water\")", "0.7"},
    {"QH(1)", "-50000"},       {"QH(2)", "20000"},           {"QTOT", "-18000"},
};

ModelConfig StateConfig(const char* basis)
{
    return {basis, {"A", "B", "Water"}, {}, {{"NR", "2"}, {"CBASIS", basis}}, {}};
}

// CONC of A, B and Water by hand in each basis; the residual is zero there, and moves when one
// input of the basis moves.
TEST(CustomReactionNumbers, ConcentrationInEachBasis)
{
    const struct {
        const char* basis;
        const char* name;
        double conc[3];
        const char* perturbed;  // an input of that basis only
    } cases[] = {
        {"Mole fraction", "KT_Eqn1", {0.2, 0.3, 0.5}, "Z(\"A\")"},
        // 0.2*46.07/36.2515, 0.3*60.1/36.2515, 0.5*18.015/36.2515
        {"Mass fraction", "KT_Eqn2", {0.2541687930154614, 0.49735872998358693, 0.24847247700095168}, "MW"},
        // 0.2*12.5, 0.3*12.5, 0.5*12.5 kmol/m3
        {"Molarity", "KT_Eqn3", {2.5, 3.75, 6.25}, "RHO"},
        // mol per kg of water: 1000*z/(0.5*18.015)
        {"Molality", "KT_Eqn4", {22.203719122953093, 33.30557868442964, 55.50929780738274}, "MWC(\"Water\")"},
        // Pa: z*2.5 bar*1e5
        {"Partial pressure", "KT_Eqn5", {50000.0, 75000.0, 125000.0}, "UCF3"},
        // kg/m3: z*12.5*MWC
        {"Mass concentration", "KT_Eqn6", {115.175, 225.375, 112.59375}, "RHO"},
    };
    const char* comps[] = {"A", "B", "Water"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basis);
        ModelRun r(kModel, StateConfig(c.basis));
        ASSERT_TRUE(r.ok()) << r.error;
        r.Values(kState);
        for (int i = 0; i < 3; ++i) {
            std::ostringstream text;
            text.precision(17);
            text << c.conc[i];
            r.Values({{std::string("CONC(\"") + comps[i] + "\")", text.str()}});
        }
        ASSERT_EQ(r.Count(c.name), 3);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.Residual(c.name, i), 0.0, 1e-9 * c.conc[i]) << comps[i];
        r.Values({{c.perturbed, "0.25"}});
        EXPECT_GT(std::abs(r.Residual(c.name, 0)), 1e-3 * c.conc[0]) << c.perturbed;
    }
}

// The component rates and the duty at the state above; the rates stated as zero are not zero
// there, and at RATERXN = 0 everything is.
TEST(CustomReactionNumbers, RatesAndDuty)
{
    ModelRun r(kModel, StateConfig("Mole fraction"));
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values(kState);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.Residual("KT_Eqn8", i), 0.0, 1e-12) << i;
    EXPECT_NEAR(r.Residual("KT_Eqn9"), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.Residual("KT_Eqn7", 0), 0.4);
    EXPECT_DOUBLE_EQ(r.Residual("KT_Eqn7", 1), 0.1);

    auto* m = static_cast<KT_CUSTOMREACTION*>(r.model());
    KT_StringSetIter c(m->ComponentList().v());
    const double rates[] = {-0.3, -0.4, 0.7};
    for (int i = 0; c.Next(); ++i) EXPECT_NEAR(m->Sigma188432832(c), rates[i], 1e-12) << i;
    EXPECT_NEAR(m->Sigma188433912(), -18000.0, 1e-9);

    // One coefficient off: only its component's rate moves, by the coefficient's change times
    // its reaction's rate.
    r.Values({{"COEF(\"B\",2)", "3"}});
    EXPECT_NEAR(r.Residual("KT_Eqn8", 0), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn8", 1), -0.3, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn8", 2), 0.0, 1e-12);
    // One heat of reaction off: the duty moves by its change times its reaction's rate.
    r.Values({{"QH(2)", "30000"}});
    EXPECT_NEAR(r.Residual("KT_Eqn9"), -1000.0, 1e-9);

    r.Values({{"RATERXN(1)", "0"}, {"RATERXN(2)", "0"}, {"RATE(\"A\")", "0"}, {"RATE(\"B\")", "0"},
              {"RATE(\"Water\")", "0"}, {"QTOT", "0"}});
    for (auto& [index, res] : r.Residuals())
        if (res.first != "KT_Eqn1") {
            EXPECT_EQ(res.second, 0.0) << res.first << " at " << index;
        }
}

// Without reactions the sums are empty: the rates and the duty are zero, the numeric twins too.
TEST(CustomReactionNumbers, NoReactionGivesZeroSums)
{
    ModelRun r(kModel, {"no reaction", {"A", "B"}, {}, {}, {}});
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"RATE(\"A\")", "0.5"}, {"RATE(\"B\")", "0"}, {"QTOT", "-7"}});
    EXPECT_DOUBLE_EQ(r.Residual("KT_Eqn8", 0), 0.5);
    EXPECT_DOUBLE_EQ(r.Residual("KT_Eqn8", 1), 0.0);
    EXPECT_DOUBLE_EQ(r.Residual("KT_Eqn9"), -7.0);
    auto* m = static_cast<KT_CUSTOMREACTION*>(r.model());
    KT_StringSetIter c(m->ComponentList().v());
    ASSERT_TRUE(c.Next());
    EXPECT_EQ(m->Sigma188432832(c), 0.0);
    EXPECT_EQ(m->Sigma188433912(), 0.0);
}

// ---- identity, wrappers and memory ----------------------------------------------------------

TEST(CustomReactionIdentity, TypeIdDerivationAndWrappers)
{
    const char* id = "Model CUSTOMREACTION\tV7.2";
    EXPECT_STREQ(KT_CUSTOMREACTION::KT_ContainerId(), id);
    ModelRun r(kModel, {"default", {"A"}, {}, {}, {}});
    ASSERT_TRUE(r.ok()) << r.error;
    KT_ModelType* m = r.model();
    EXPECT_STREQ(m->KT_DefaultDESCRIPTION(), id);
    EXPECT_TRUE(m->ContainerDerivesFrom("model customreaction\tv7.2"));
    EXPECT_TRUE(m->ContainerDerivesFrom("Model GENERICMODEL\tV7.2"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model CUSTOMREACTION V7.2"));
    EXPECT_FALSE(m->ContainerDerivesFrom("Model POWERLAW\tV7.2"));

    KT_External<KT_CUSTOMREACTION> ext;
    EXPECT_STREQ(ext.ExternalTypeName(), id);
    KT_Virtual<KT_CUSTOMREACTION> slot;
    EXPECT_STREQ(slot.VirtualBaseType(), id);
    KT_Type* made = slot.NewDefaultVirtual();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(static_cast<KT_CUSTOMREACTION*>(made)->KT_DefaultDESCRIPTION(), id);
    made->Release();
    kt::FailAllAllocations(true);
    EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
    kt::FailAllAllocations(false);
}

// Every allocation of a whole run fails once in turn: the factory gives null or the run goes on,
// nothing crashes and nothing leaks.
TEST(CustomReactionMemory, AnyOneFailedAllocationOfARunLeaksNothing)
{
    kt::ResetGlobals();
    const long long baseline = kt::GetAllocStats().live;
    kt::sim::Options o;
    o.components = {"A", "B", "Water"};
    o.haveComponents = true;
    o.sets = {{"NR", "2"}, {"CBASIS", "Molality"}};
    int n = 0;
    for (; n < 2000; ++n) {
        long long failedBefore = kt::GetAllocStats().failed;
        {
            kt::FailAllocationAfter(n);
            kt::sim::Run run(kt::sim::LinkedFactory(kModel), kModel);
            if (n == 0) {
                EXPECT_EQ(run.Model(), nullptr);
            }
            std::string error;
            if (run.Model() && run.Apply(o, error)) run.Execute();
            kt::FailAllocationAfter(-1);
        }
        kt::ResetGlobals();
        EXPECT_EQ(kt::GetAllocStats().live, baseline) << "failing allocation " << n;
        if (kt::GetAllocStats().failed == failedBefore) break;
    }
    EXPECT_GT(n, 20) << "the run made fewer allocations than a run with reactions does";
    EXPECT_LT(n, 2000);
}

// The copy takes the declared items' values and the three bookkeeping integers.
TEST(CustomReactionLifecycle, AssignmentCopiesItemsAndBookkeeping)
{
    ModelRun a(kModel, {"two reactions", {"A", "B"}, {}, {{"NR", "2"}}, {}});
    ASSERT_TRUE(a.ok()) << a.error;
    a.Values({{"MW", "44.5"}});
    auto* from = static_cast<KT_CUSTOMREACTION*>(a.model());
    KT_CUSTOMREACTION* to = kt::HostCreate<KT_CUSTOMREACTION>();
    ASSERT_NE(to, nullptr);
    to->AddRef();
    *to = *from;
    EXPECT_EQ(to->NR.v(), 2);
    EXPECT_EQ(to->MW.v(), 44.5);
    EXPECT_EQ(to->m_nFirstGroup, from->m_nFirstGroup);
    EXPECT_EQ(to->m_nLocalEqns, from->m_nLocalEqns);
    EXPECT_EQ(to->m_nLocalEqns, 2 + 2 + 2 + 1);
    EXPECT_EQ(to->m_nLocalNonZeros, from->m_nLocalNonZeros);
    EXPECT_GT(to->m_nLocalNonZeros, 0);
    to->Release();
}

}  // namespace
