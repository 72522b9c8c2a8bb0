#include "scripted_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using Residuals = std::map<int, std::pair<std::string, double>>;

std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

// ---- the mixers against a mixture worked out by hand ----

struct Feed {
    double f, zA, h, p;
};

struct MixCase {
    const char* what;
    const char* model;
    std::vector<Feed> feeds;
    bool pdriven;
    const char* arm;  // the composition equation the state selects
};

void PrintTo(const MixCase& c, std::ostream* os) { *os << c.what; }

class MixerResiduals : public ::testing::TestWithParam<MixCase> {
protected:
    void SetUp() override
    {
        const MixCase& c = GetParam();
        kt::sim::Options o;
        o.haveComponents = true;
        o.components = {"A", "B"};
        std::vector<std::string> names;
        for (size_t i = 0; i < c.feeds.size(); ++i) names.push_back("S" + std::to_string(i + 1));
        o.connections = {{"IN_F", names}};
        o.sets = {{"PDRIVEN", c.pdriven ? "true" : "false"}};
        run = std::make_unique<kt::sim::Run>(kt::sim::LinkedFactory(c.model), c.model);
        std::string error;
        ASSERT_TRUE(run->Apply(o, error)) << error;
        run->Execute();
        ASSERT_EQ(Joined(run->Conformance()), "");
        SetMixture(c.feeds, names);
    }

    // Inlets as given, the outlet as the mixing rules make it: flow-weighted means above the
    // flow threshold, plain means below it, the smallest pressure unless pressure driven.
    void SetMixture(const std::vector<Feed>& feeds, const std::vector<std::string>& names)
    {
        double fin = 0, sfz = 0, sfh = 0, sz = 0, sh = 0, pmin = 1e300;
        for (size_t i = 0; i < feeds.size(); ++i) {
            const Feed& s = feeds[i];
            std::string port = "IN_F.CONNECTION(\"" + names[i] + "\").";
            Set(port + "F", s.f);
            Set(port + "Z(\"A\")", s.zA);
            Set(port + "Z(\"B\")", 1 - s.zA);
            Set(port + "H", s.h);
            Set(port + "P", s.p);
            fin += s.f;
            sfz += s.f * s.zA;
            sfh += s.f * s.h;
            sz += s.zA;
            sh += s.h;
            pmin = std::min(pmin, s.p);
        }
        double n = static_cast<double>(feeds.size());
        bool weighted = fin > 1e-05;
        double zA = weighted ? sfz / fin : sz / n;
        Set("FIN", fin);
        Set("ZIN(\"A\")", zA);
        Set("ZIN(\"B\")", 1 - zA);
        Set("HIN", weighted ? sfh / fin : sh / n);
        Set("PIN", pmin);
    }

    void Set(const std::string& path, double v)
    {
        std::string error;
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", v);
        ASSERT_TRUE(run->SetValue(path, text, false, error)) << error;
    }

    Residuals Evaluate(const std::map<const KT_Containable*, double>& overrides = {})
    {
        return run->Residuals(run->Model(), overrides);
    }

    const KT_Containable* At(const std::string& path)
    {
        std::string error;
        const KT_Containable* obj = run->Resolve(path, error);
        EXPECT_NE(obj, nullptr) << error;
        return obj;
    }

    static double Largest(const Residuals& rs)
    {
        double m = 0;
        for (auto& [i, r] : rs) m = std::max(m, std::fabs(r.second));
        return m;
    }

    std::unique_ptr<kt::sim::Run> run;
};

TEST_P(MixerResiduals, ConsistentStateSolvesEveryEquation)
{
    Residuals rs = Evaluate();
    ASSERT_EQ(static_cast<int>(rs.size()), run->Models().front().symbolicResult);
    for (auto& [index, r] : rs) EXPECT_NEAR(r.second, 0.0, 1e-9) << r.first << " [" << index << "]";
    // The condition chose the arm the state calls for.
    EXPECT_EQ(rs.at(1).first, GetParam().arm);
}

TEST_P(MixerResiduals, PerturbedInputLeavesResidual)
{
    std::string second = "IN_F.CONNECTION(\"S2\").";
    EXPECT_GT(Largest(Evaluate({{At(second + "Z(\"A\")"), GetParam().feeds[1].zA + 0.05}})), 1e-4);
    EXPECT_GT(Largest(Evaluate({{At(second + "H"), GetParam().feeds[1].h + 10.0}})), 1e-4);
    // Below every inlet, so the smallest pressure moves too.
    EXPECT_GT(Largest(Evaluate({{At(second + "P"), 0.5}})), 0.1);
}

// A global operand is overridden through its reference's path, as the listing writes it: a
// threshold above the total flow turns the weighted means into plain ones.
TEST_P(MixerResiduals, OverriddenGlobalChoosesTheArm)
{
    if (GetParam().arm != std::string("KT_Eqn3")) return;
    double fin = 0;
    for (const Feed& f : GetParam().feeds) fin += f.f;
    Residuals rs = Evaluate({{At("EPS"), fin + 1.0}});
    EXPECT_EQ(rs.at(1).first, "KT_Eqn4");
}

// clang-format off
const std::vector<Feed> kThreeFeeds{{1.0, 0.2, -100.0, 3.0}, {3.0, 0.5, 250.0, 2.0}, {6.0, 0.9, 40.0, 4.5}};
const std::vector<Feed> kTwoTrickles{{2e-6, 0.1, 80.0, 1.5}, {3e-6, 0.7, -20.0, 1.2}};
const std::vector<Feed> kEqualPressures{{2.0, 0.3, 10.0, 2.5}, {5.0, 0.6, 70.0, 2.5}, {1.0, 0.8, -5.0, 2.5}};
INSTANTIATE_TEST_SUITE_P(Mixtures, MixerResiduals, ::testing::Values(
    MixCase{"ForwardWeighted", "INLETMIXERFWD", kThreeFeeds, false, "KT_Eqn3"},
    MixCase{"ForwardPlainBelowThreshold", "INLETMIXERFWD", kTwoTrickles, false, "KT_Eqn4"},
    MixCase{"ForwardPressureDriven", "INLETMIXERFWD", kEqualPressures, true, "KT_Eqn3"},
    MixCase{"ReverseWeighted", "INLETMIXER", kThreeFeeds, false, "KT_Eqn3"},
    MixCase{"ReversePlainBelowThreshold", "INLETMIXER", kTwoTrickles, false, "KT_Eqn4"},
    MixCase{"ReversePressureDriven", "INLETMIXER", kEqualPressures, true, "KT_Eqn3"}),
    [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.what); });
// clang-format on

// ---- a generated class with nested conditionals, conditionals in loops and empty sets ----
}  // namespace

// Outside the unnamed namespace: a generated class exports every member, used or not.
class KT_NESTPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_NESTPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "nestprobe.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_NESTPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "nestprobe.def"
#define KT_TYPE_ID "Model NESTPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_NESTPROBE::Assignments(kt::Assigner&) {}

template <class P>
void KT_NESTPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    using kt::Over;
    // A conditional closing each arm of another, so that closing frames follow one another.
    x.stmt([&] {
        x.cond(
            "KT_If1", Gt(X, 0),
            [&] {
                x.eq("KT_Eqn1", Minus(Y, X));
                x.cond("KT_If2", Gt(Y, 1), [&] { x.eq("KT_Eqn2", Plus(-1.0, Z)); },
                       [&] { x.eq("KT_Eqn3", Plus(-2.0, Z)); });
            },
            [&] {
                x.eq("KT_Eqn4", Plus(Y, X));
                x.cond("KT_If3", Lt(Y, 5), [&] { x.eq("KT_Eqn5", Plus(-3.0, Z)); },
                       [&] { x.eq("KT_Eqn6", Plus(-4.0, Z)); });
            });
    });
    // One conditional per loop element, with another opening its first arm; the loop
    // index is an operand of equations and conditions.
    x.stmt([&] {
        x.each(Over(N), [&](auto i) {
            x.cond(
                "KT_If4", Gt(X, i),
                [&] {
                    x.cond("KT_If5", Lt(Y, i), [&] { x.eq("KT_Eqn7", Minus(W, Y)); },
                           [&] { x.eq("KT_Eqn8", Plus(-5.0, W)); });
                    x.eq("KT_Eqn9", Minus(Times(i, X), Y));
                },
                [&] {
                    x.eq("KT_Eqn10", Minus(W, i));
                    x.eq("KT_Eqn11", Minus(Z, i));
                });
        });
    });
    // Conditionals whose arms are loops over M, which may open nothing.
    x.stmt([&] {
        x.each(Over(N), [&](auto) {
            x.cond("KT_If6", Gt(W, 0), [&] { x.each(Over(M), [&](auto j) { x.eq("KT_Eqn12", Minus(W, j)); }); },
                   [&] { x.each(Over(M), [&](auto j) { x.eq("KT_Eqn13", Minus(Z, j)); }); });
        });
    });
    x.stmt([&] { x.eq("KT_Eqn14", Minus(Z, Sigma(Over(M), [&](auto j) { return Times(j, X); }))); });
    x.stmt([&] { x.eq("KT_Eqn15", Minus(W, Product(Over(M), [&](auto j) { return Times(j, Y); }))); });
}

namespace {
KT_ModelType* MakeNestProbe() { return kt::Factory<KT_NESTPROBE>(); }

struct ProbeState {
    const char* what;
    const char* n;  // the loop sets
    const char* m;
    double x, y, z, w;
};

std::unique_ptr<kt::sim::Run> RunProbe(const ProbeState& s)
{
    auto run = std::make_unique<kt::sim::Run>(MakeNestProbe, "NESTPROBE");
    kt::sim::Options o;
    o.sets = {{"N", s.n}, {"M", s.m}};
    o.values = {{"X", std::to_string(s.x)}, {"Y", std::to_string(s.y)}, {"Z", std::to_string(s.z)},
                {"W", std::to_string(s.w)}};
    std::string error;
    EXPECT_TRUE(run->Apply(o, error)) << error;
    run->Execute();
    return run;
}

void PrintTo(const ProbeState& s, std::ostream* os) { *os << s.what; }

class NestedConditionals : public ::testing::TestWithParam<ProbeState> {};

TEST_P(NestedConditionals, ConformAndCountEveryArmOnce)
{
    const ProbeState& s = GetParam();
    auto run = RunProbe(s);
    auto size = [](const char* set) { return std::string(set) == "{}" ? 0 : 2; };
    int n = size(s.n), m = size(s.m);
    std::string problems = Joined(run->Conformance());
    if (n > 0 && m == 0) {
        // Its arms are loops over an empty set: a frame with nothing to carry its condition.
        EXPECT_NE(problems.find("KT_If6"), std::string::npos) << problems;
        EXPECT_NE(problems.find("first arm opens no equation"), std::string::npos) << problems;
    } else {
        EXPECT_EQ(problems, "");
    }
    EXPECT_EQ(run->Models().front().symbolicResult, 2 + 2 * n + n * m + 2);
}

// Residuals as the arms the values select, worked out by hand.
TEST_P(NestedConditionals, EvaluateTheArmTheConditionSelects)
{
    const ProbeState& s = GetParam();
    auto run = RunProbe(s);
    Residuals expected;
    int k = 0;
    auto put = [&](const char* name, double v) { expected[k++] = {name, v}; };
    if (s.x > 0) {
        put("KT_Eqn1", s.y - s.x);
        put(s.y > 1 ? "KT_Eqn2" : "KT_Eqn3", s.z - (s.y > 1 ? 1 : 2));
    } else {
        put("KT_Eqn4", s.y + s.x);
        put(s.y < 5 ? "KT_Eqn5" : "KT_Eqn6", s.z - (s.y < 5 ? 3 : 4));
    }
    std::vector<int> ns = std::string(s.n) == "{}" ? std::vector<int>{} : std::vector<int>{1, 2};
    std::vector<int> ms = std::string(s.m) == "{}" ? std::vector<int>{} : std::vector<int>{1, 2};
    for (int i : ns) {
        if (s.x > i) {
            if (s.y < i) put("KT_Eqn7", s.w - s.y);
            else put("KT_Eqn8", s.w - 5);
            put("KT_Eqn9", i * s.x - s.y);
        } else {
            put("KT_Eqn10", s.w - i);
            put("KT_Eqn11", s.z - i);
        }
    }
    for (size_t i = 0; i < ns.size(); ++i)
        for (int j : ms) put(s.w > 0 ? "KT_Eqn12" : "KT_Eqn13", (s.w > 0 ? s.w : s.z) - j);
    double sum = 0, product = 1;
    for (int j : ms) {
        sum += j * s.x;
        product *= j * s.y;
    }
    put("KT_Eqn14", s.z - sum);
    put("KT_Eqn15", s.w - product);

    Residuals got = run->Residuals(run->Model());
    ASSERT_EQ(got.size(), expected.size());
    for (auto& [index, e] : expected) {
        EXPECT_EQ(got[index].first, e.first) << "equation " << index;
        EXPECT_DOUBLE_EQ(got[index].second, e.second) << e.first << " [" << index << "]";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Probe, NestedConditionals, ::testing::Values(
    ProbeState{"FirstArms", "{1:2}", "{1:2}", 2.0, 3.0, 0.5, 4.0},
    ProbeState{"InnerSecondArm", "{1:2}", "{1:2}", 1.5, 0.5, 2.0, -1.0},
    ProbeState{"OuterSecondArmAndEmptyArms", "{1:2}", "{}", -1.0, 3.0, 7.0, 2.0},
    ProbeState{"NoLoopInstances", "{}", "{1:2}", -2.0, 6.0, 1.0, 1.0},
    ProbeState{"EmptySumAndProduct", "{}", "{}", 0.0, 9.0, 1.0, 1.0}),
    [](const ::testing::TestParamInfo<ProbeState>& info) { return std::string(info.param.what); });
// clang-format on

// ---- streams the evaluator must refuse ----

TEST(EvaluatorRefuses, MalformedStreamsAreNotNumbers)
{
    kt::test::Script script;
    script.equations = {{"Sigma X Y"}, {"Minus X"}, {"Minus X Y Z"}, {"Minus X Y", "=", "Gt X"}, {"Minus X Y"}};
    auto run = kt::test::RunScript(script);
    Residuals rs = run->Residuals(run->Model());
    ASSERT_EQ(rs.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isnan(rs[i].second)) << rs[i].first << " = " << rs[i].second;
    EXPECT_EQ(rs[4].second, 0.0);  // X and Y both at the flow default
}

// The listing prints a NaN's sign, so it must not hang on the C library: a maths function passes
// a NaN operand on and otherwise gives the processor's invalid-operation NaN, on every system.
TEST(EvaluatorNaN, TheSignIsTheSameOnEverySystem)
{
    struct Case {
        const char* tokens;
        bool negative;
    };
    const Case cases[] = {
        {"Divide 0.0 0.0", true},  // the processor's own
        {"Ln -1.0", true},         // nan from the 32-bit Windows runtime
        {"Log10 -1.0", true},
        {"Sqrt -1.0", true},
        {"Power -1.0 0.5", true},
        {"Power Divide 0.0 0.0 1", true},  // nan from glibc
        {"Power Negate Divide 0.0 0.0 1", false},  // a NaN operand passed on as it is
        {"Exp Negate Divide 0.0 0.0", false},
        {"Sigmoid Divide 0.0 0.0", true},
    };
    kt::test::Script script;
    for (const Case& c : cases) script.equations.push_back({c.tokens});
    auto run = kt::test::RunScript(script);
    Residuals rs = run->Residuals(run->Model());
    ASSERT_EQ(rs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_TRUE(std::isnan(rs[i].second)) << cases[i].tokens << " = " << rs[i].second;
        EXPECT_EQ(std::signbit(rs[i].second), cases[i].negative) << cases[i].tokens;
    }
}

// An instance's set operators by value, in the order their spans begin: a sum held in another's
// term comes after its holder, an empty one is 0, and an instance without one gives none.
TEST(EvaluatorSums, EachSetOperatorsSpanByValue)
{
    kt::test::Script script;
    script.equations = {{"Minus X Plus Sigma Y Times Z Sigma Y Z End End Sigma End"}, {"Minus X Y"},
                        {"Minus Product Y Z End SetMax Y Z End"}};
    auto run = kt::test::RunScript(script);
    std::string error;
    ASSERT_TRUE(run->SetValue("Y", "2", false, error)) << error;
    ASSERT_TRUE(run->SetValue("Z", "3", false, error)) << error;
    EXPECT_EQ(run->Sums(run->Model(), 0), (std::vector<double>{2 + 3 * (2 + 3), 2 + 3, 0}));
    EXPECT_TRUE(run->Sums(run->Model(), 1).empty());
    EXPECT_EQ(run->Sums(run->Model(), 2), (std::vector<double>{6, 3}));
    EXPECT_TRUE(run->Sums(run->Model(), 7).empty());
}

}  // namespace
