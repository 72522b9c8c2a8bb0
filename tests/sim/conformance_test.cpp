/*
 * Tests the simulator's conformance report from both sides: the real inlet mixers must produce no
 * problem line, and small models with a planted fault must produce the matching one. The mixer
 * tests apply options to a Run, execute it, then compare the report, the equation counts and the
 * allocation balance. The fault and declaration tests fill a Script, hand it to RunScript and
 * search the joined report for a fragment. The last tests build their own holder and domain
 * classes, or drive rounds of assignments by hand and read UnexplainedRefusals in place of the
 * conformance report.
 */
#include "inletmixer.h"
#include "inletmixerfwd.h"
#include "kt_system_domain.h"
#include "scripted_model.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// Every line gets a closing newline and an empty list gives an empty string, so comparing with ""
// asserts that nothing was reported. Exact expectations further down must therefore end in a
// newline too.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

// ---- both inlet mixers over the configurations they branch on ----

struct MixerConfig {
    const char* model;
    int connections;
    int components;
    bool pdriven;
    bool rflow;  // GLOBALRFLOW; only the reverse-flow mixer refers to it

    // Worked out apart from the models, so a mistake made alike in both passes still shows. With
    // m=2 and n=3 the mixing part is 1+2+1=4; pressure-driven adds one equation per connection for
    // 7, flow-driven adds a single one for 5. Reverse flow drops the mixing part only together
    // with pdriven, leaving n equations, which is 0 when nothing is connected.
    int ExpectedOwnEquations() const
    {
        int m = components, n = connections;
        int mixing = 1 + m + 1;
        if (rflow && pdriven) mixing = 0;
        return mixing + (pdriven ? n : 1);
    }
};

// Crosses 0 to 3 connections with 1 to 3 components and both flags, so the unconnected port is
// covered as well. That makes 24 configurations for INLETMIXERFWD and 48 for INLETMIXER.
std::vector<MixerConfig> MixerConfigs()
{
    std::vector<MixerConfig> out;
    for (const char* model : {"INLETMIXERFWD", "INLETMIXER"})
        for (int n = 0; n <= 3; ++n)
            for (int m = 1; m <= 3; ++m)
                for (bool pd : {false, true})
                    for (bool rf : {false, true}) {
                        // The forward mixer is never given GLOBALRFLOW, so a configuration with rf
                        // set would only repeat the one without it.
                        if (rf && std::string(model) == "INLETMIXERFWD") continue;
                        out.push_back({model, n, m, pd, rf});
                    }
    return out;
}

// Declared ahead of its definition because PrintTo needs it here. PrintTo passes index 0, which
// the name does not use.
std::string ConfigName(const ::testing::TestParamInfo<MixerConfig>& info);
void PrintTo(const MixerConfig& c, std::ostream* os) { *os << ConfigName({c, 0}); }

class MixerConformance : public ::testing::TestWithParam<MixerConfig> {};

TEST_P(MixerConformance, PassesAgreeAndStreamsAreWellFormed)
{
    const MixerConfig& c = GetParam();
    kt::sim::Options o;
    o.haveComponents = true;
    for (int j = 0; j < c.components; ++j) o.components.push_back(std::string(1, static_cast<char>('A' + j)));
    std::vector<std::string> feeds;
    for (int i = 1; i <= c.connections; ++i) feeds.push_back("S" + std::to_string(i));
    // With no connections the feed list is empty, yet IN_F is still named in the options.
    o.connections = {{"IN_F", feeds}};
    o.sets = {{"PDRIVEN", c.pdriven ? "true" : "false"}};
    if (std::string(c.model) == "INLETMIXER") o.sets.push_back({"GLOBALRFLOW", c.rflow ? "true" : "false"});

    // Taken before the Run exists. The inner scope destroys the Run before the count is read
    // again; comparing inside it would count blocks the run still holds.
    long long liveBefore = kt::GetAllocStats().live;
    {
        kt::sim::Run run(kt::sim::LinkedFactory(c.model), c.model);
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        run.Execute();

        EXPECT_EQ(Joined(run.Conformance()), "");
        // An assertion, not an expectation, because front() on an empty list is undefined. It also
        // pins that a mixer brings no further model into the run.
        ASSERT_EQ(run.Models().size(), 1u);
        const kt::sim::ModelRun& r = run.Models().front();
        EXPECT_EQ(r.countResult, c.ExpectedOwnEquations());
        EXPECT_EQ(r.symbolicResult, c.ExpectedOwnEquations());
        // This class level moved the cursors by what it sent with them.
        auto* m = run.Model();
        // Model() does not give the concrete class, so the cast must follow the configured name;
        // the wrong branch would read the member through an unrelated type.
        int moved = std::string(c.model) == "INLETMIXER" ? static_cast<KT_INLETMIXER*>(m)->m_nLocalNonZeros
                                                          : static_cast<KT_INLETMIXERFWD*>(m)->m_nLocalNonZeros;
        EXPECT_EQ(moved, r.cursorMoved);
    }
    // Every block the run took came back after the last Release.
    EXPECT_EQ(kt::GetAllocStats().live, liveBefore);
}

// The suffix for reverse flow keeps names unique, as GoogleTest requires: INLETMIXER with n=2, m=1
// and both flags gives INLETMIXER_n2_m1_pdriven_rflow, and without rflow the same name lacks the
// ending.
std::string ConfigName(const ::testing::TestParamInfo<MixerConfig>& info)
{
    const MixerConfig& c = info.param;
    return std::string(c.model) + "_n" + std::to_string(c.connections) + "_m" + std::to_string(c.components) +
           (c.pdriven ? "_pdriven" : "_flowdriven") + (c.rflow ? "_rflow" : "");
}

INSTANTIATE_TEST_SUITE_P(InletMixers, MixerConformance, ::testing::ValuesIn(MixerConfigs()), ConfigName);

// ---- the check finds what breaks the rules ----

struct FaultCase {
    const char* what;
    // The first string of an equation is what the symbolic pass sends, the second what the
    // counting pass registers, the third a condition. "Minus X Y" with "X Z" thus agrees on
    // nonzero 0 and differs at nonzero 1, Y against Z.
    std::vector<kt::test::ScriptedEquation> equations;
    const char* expected;  // a fragment of the problem line; empty when the stream is clean
};

// Without this GoogleTest would print a failing parameter as raw bytes.
void PrintTo(const FaultCase& f, std::ostream* os) { *os << f.what; }

class ConformanceCatches : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ConformanceCatches, StreamFault)
{
    const FaultCase& f = GetParam();
    kt::test::Script script;
    script.equations = f.equations;
    auto run = kt::test::RunScript(script);
    std::string problems = Joined(run->Conformance());
    if (*f.expected == '\0') {
        EXPECT_EQ(problems, "");
    } else {
        // A fragment is enough, so further problem lines do not fail the case.
        EXPECT_NE(problems.find(f.expected), std::string::npos) << problems;
        // rfind with position 0 can match only at the very start, so this checks that the report
        // opens with the model's name.
        EXPECT_EQ(problems.rfind("SCRIPTED: ", 0), 0u) << problems;
    }
}

// clang-format off
const FaultCase kFaults[] = {
    {"clean", {{"Minus X Sigma Y Z End"}, {"Plus -1.0 Sigma X Y End"}, {"Identity X"},
               {"Minus Times 3600 X Power 2800 0.338", "=", "And Eq \"Yes\" Z Ge Y 0"}}, ""},
    {"two literals under Times", {{"Minus X Times 2 3.0"}}, "KT_Eqn1 [0]: Times of two literals"},
    {"literal second in Plus", {{"Plus X -1.0"}}, "literal as the second operand of Plus"},
    {"set operator without End", {{"Minus X Sigma Y Z"}}, "Sigma lacks its End"},
    {"operator short of operands", {{"Minus X"}}, "an operator lacks an operand"},
    {"tokens left over", {{"Minus X Y Z"}}, "1 tokens left after the expression"},
    {"negated literal", {{"Plus X Negate 2.0"}}, "Negate of a literal"},
    {"literal subtracted", {{"Minus X 2.0"}}, "literal as the second operand of Minus"},
    {"divided by a literal", {{"Minus X Divide Y 2.0"}}, "literal as the second operand of Divide"},
    {"difference subtracted", {{"Minus X Minus Y Z"}}, "Minus of a Minus"},
    {"negation subtracted", {{"Minus X Negate Y"}}, "Minus of a Negate"},
    {"negation added", {{"Plus X Negate Y"}}, "Plus of a Negate"},
    {"Identity of an expression", {{"Identity Times X Y"}}, "Identity of something other than one operand"},
    {"Identity inside an expression", {{"Minus X Identity Y"}}, "Identity below the top of a residual"},
    {"number first in a comparison", {{"Minus X Y", "=", "Lt 0 Y"}},
     "KT_If1 [0] condition: numeric literal first in Lt"},
    {"text second in a comparison", {{"Minus X Y", "=", "Eq Z \"Yes\""}}, "string literal second in Eq"},
    {"comparison in a residual", {{"Gt X Y"}}, "Gt outside a condition"},
    {"unknown operator", {{"Minus X #77 Y"}}, "unknown operator code 77"},
    {"SPEC code as an operand", {{"Minus X %spec"}}, "operand sent as a SPEC code"},
    {"passes disagree on an operand", {{"Minus X Y", "X Z"}},
     "nonzero 1: counting pass registers Z, symbolic pass sends Y"},
    {"counting pass misses an operand", {{"Minus X Sigma Y Y End", "X Y"}},
     "counting pass registers 2 nonzeros, symbolic pass sends 3 operands"},
    {"condition operands counted", {{"Minus X Y", "X Y Z", "Gt Z 0"}},
     "counting pass registers 6 nonzeros, symbolic pass sends 4 operands"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Scripted, ConformanceCatches, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             // GoogleTest allows only letters, digits and underscores here, so
                             // "literal second in Plus" becomes literal_second_in_Plus. Two
                             // descriptions that differ only in punctuation would collide. The
                             // cast matters because isalnum is undefined for negative char values.
                             std::string s = info.param.what;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

// ---- declarations ----

struct DeclarationCase {
    // A prefix marks a global, an external or an index set; a bare name is an ordinary item. The
    // order of the strings is the order of declaration, which is what is being tested.
    std::vector<std::string> items;
    const char* expected;
};

class DeclarationOrder : public ::testing::TestWithParam<DeclarationCase> {};

// Name order is not plain ASCII order: T_MIN must come before TAMB, although the underscore has a
// higher code than A. QNVERSION stands ahead of EPS in the accepted case.
TEST_P(DeclarationOrder, GlobalsThenExternalsThenItems)
{
    kt::test::Script script;
    script.items = GetParam().items;
    auto run = kt::test::RunScript(script);
    std::string problems = Joined(run->Conformance());
    if (*GetParam().expected == '\0') EXPECT_EQ(problems, "");
    else EXPECT_NE(problems.find(GetParam().expected), std::string::npos) << problems;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Scripted, DeclarationOrder, ::testing::Values(
    DeclarationCase{{"global:QNVERSION", "global:EPS", "global:T_MIN", "global:TAMB", "external:DX", "external:l_eqv",
                     "X", "set:KT_ZIN_SET1", "ZIN", "Y"}, ""},
    DeclarationCase{{"global:GLOBALPDRIVEN", "global:EPS", "X"},
                    "global EPS declared after GLOBALPDRIVEN, out of name order"},
    DeclarationCase{{"global:TAMB", "global:T_MIN", "X"}, "global T_MIN declared after TAMB"},
    DeclarationCase{{"external:DX", "global:EPS", "X"}, "declaration of global EPS after external DX"},
    DeclarationCase{{"global:EPS", "external:TAMB", "external:DX"}, "external DX declared after TAMB"},
    DeclarationCase{{"set:KT_ZIN_SET1", "X", "ZIN"},
                    "internal index set KT_ZIN_SET1 is not registered just before its array ZIN"}));
// clang-format on

// A pass that reached something missing must fail, not carry on.
TEST(ConformanceFailures, PassThatCarriesOnPastMissingLink)
{
    kt::test::Script script;
    script.items = {"external:TAMB", "X"};
    script.equations = {{"Identity X"}};
    EXPECT_EQ(Joined(kt::test::RunScript(script)->Conformance()), "");

    // Only this switch changes between the two runs, so the problems come from the link alone.
    // Nothing offers a TAMB to link to, and both passes are expected to be named, each on its own
    // line.
    script.linkExternals = true;
    std::string problems = Joined(kt::test::RunScript(script)->Conformance());
    EXPECT_NE(problems.find("SCRIPTED: counting pass journalled a missing item "
                            "(external TAMB has no property to link to) yet returned 1"),
              std::string::npos)
        << problems;
    EXPECT_NE(problems.find("SCRIPTED: symbolic pass journalled a missing item (external TAMB"), std::string::npos)
        << problems;
}

TEST(ConformanceFailures, ReadOfTheOtherPassesAccessor)
{
    kt::test::Script script;
    script.equations = {{"Identity X"}};
    script.symbolicReadWhileCounting = true;
    // Compared whole, so the faulty read must be the only problem and must be reported once.
    EXPECT_EQ(Joined(kt::test::RunScript(script)->Conformance()), "SCRIPTED: fv() read of X in the count phase\n");
}

// A model run by itself over the domain it references: the harness makes one of type D for it.
template <class D>
class DomainHolder : public KT_GENERICMODEL {
public:
    explicit DomainHolder(bool flag = true) : KT_GENERICMODEL(false)
    {
        if (flag) XDOMAIN.AddProperty(this, "XDOMAIN", nullptr, 0, false);
    }
    // Zero equations still go through SetLocalEqnCount, since a counting pass that never calls it
    // is itself reported. The holder must add no line of its own to the expected text.
    int SetUpEquations() override { return SetLocalEqnCount(0); }
    int JacPattern(int*&, int*&, KT_EquationType**) override { return 0; }
    KT_External<D> XDOMAIN;
};

// A domain of its own over the system library's, whose passes are left as the runtime's.
class DerivedDomain : public KT_DOMAIN {
public:
    explicit DerivedDomain(bool flag = true) : KT_DOMAIN(flag) {}
    static const char* KT_ContainerId() { return "Model DERIVEDDOMAIN\tV7.2"; }
    const char* KT_DefaultDESCRIPTION() const override { return KT_ContainerId(); }
};

// A function template gives each domain type a plain function whose address fits the table's
// FactoryFn.
template <class D>
KT_ModelType* MakeHolder()
{
    return kt::Factory<DomainHolder<D>>();
}

// The system library's own domain, made for the reference, is the runtime's and left alone; a
// class derived from it is held to the rules like any other.
TEST(ConformanceFailures, DomainMadeForAReference)
{
    const struct {
        const char* what;
        kt::sim::FactoryFn factory;
        const char* expected;
    } cases[] = {
        {"the system library's domain", MakeHolder<KT_DOMAIN>, ""},
        {"a derived domain", MakeHolder<DerivedDomain>, "XDOMAIN: counting pass never called SetLocalEqnCount\n"},
    };
    for (const auto& c : cases) {
        kt::sim::Run run(c.factory, "HOLDER");
        run.Execute();
        // The holder comes first and the domain made for its reference last, so the size has to be
        // certain before back() is read.
        ASSERT_EQ(run.Models().size(), 2u) << c.what;
        EXPECT_TRUE(run.Models().back().synthetic) << c.what;
        EXPECT_EQ(Joined(run.Conformance()), c.expected) << c.what;
    }
}

// A refusal of the final run is explained by the user's lock on its item or by an assignment of
// that run that ranks higher (a container's, one level up); a rank left over from an earlier run
// at a higher level explains nothing, and each such refusal is named as its block lists it.
TEST(ConformanceFailures, ARefusalThatNothingInTheFinalRunExplainsIsNamed)
{
    const std::string why = " level=5 refused, though the user did not lock it and no assignment of the final run ranks it higher\n";
    // Kept apart from the other three lines because the last case locks DPMAX, which explains that
    // refusal and leaves only the rest to be named.
    const std::string dpmax = "PSV_SIMPLE: assign #1 DPMAX := 5000.0" + why;
    const std::string rest = "PSV_SIMPLE: assign #2 DPMIN := 0.0" + why + "PSV_SIMPLE: assign #3 EPS := 1e-05" + why +
                             "PSV_SIMPLE: assign #4 UCF8 := 1e-05" + why;
    const struct {
        const char* what;
        const char* model;
        std::vector<std::pair<std::string, std::string>> sets;
        std::vector<int> levels;  // of each round of the assignments, the last the final one
        std::string named;
    } cases[] = {
        {"nothing refused", "PSV_SIMPLE", {}, {5}, ""},
        {"refused under the user's lock", "PSV_SIMPLE", {{"DPMAX", "1"}}, {5}, ""},
        {"refused for the container's higher level", "FREERADICAL", {}, {5}, ""},
        {"refused for a rank of an earlier run", "PSV_SIMPLE", {}, {6, 5}, dpmax + rest},
        {"the locked one explained among them", "PSV_SIMPLE", {{"DPMAX", "1"}}, {6, 5}, rest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kt::sim::Run run(kt::sim::LinkedFactory(c.model), c.model);
        kt::sim::Options o;
        o.components = {"A", "B"};
        o.haveComponents = std::string(c.model) == "FREERADICAL";
        o.sets = c.sets;
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        // One round per level. With {6, 5} the first round leaves the items ranked at 6, so the
        // second is refused at 5 while nothing in it ranks above 5; those refusals stay
        // unexplained. With {5} alone there is no earlier rank to run into.
        for (int level : c.levels) run.Assign(level, 7);
        EXPECT_EQ(Joined(run.UnexplainedRefusals()), c.named);
    }
}

}  // namespace
