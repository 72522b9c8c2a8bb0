// The rules every aggregate member follows, over sets of numbers standing for their terms.
#include "kt_aggregates.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Elements 1..n of an integer set; the term of element i is values[i-1].
struct Terms {
    std::vector<double> values;
    KT_IntSetValue set() const { return KT_IntSetValue(1, static_cast<int>(values.size())); }
    double operator()(int i) const { return values[i - 1]; }
};

struct Case {
    const char* what;
    std::vector<double> values;
    int position;  // skip for Prod; position for Min and Max
    double x;
    double sigma, prod, min, max;
};

class AggregateRules : public ::testing::TestWithParam<Case> {};

void ExpectSame(double expected, double actual)
{
    if (std::isnan(expected)) EXPECT_TRUE(std::isnan(actual)) << actual;
    else EXPECT_EQ(expected, actual);
}

TEST_P(AggregateRules, SigmaProdMinMax)
{
    const Case& c = GetParam();
    Terms t{c.values};
    ExpectSame(c.sigma, kt::agg::Sigma(t.set(), t));
    ExpectSame(c.prod, kt::agg::Prod(t.set(), c.position, t));
    ExpectSame(c.min, kt::agg::Min(t.set(), c.position, c.x, t));
    ExpectSame(c.max, kt::agg::Max(t.set(), c.position, c.x, t));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, AggregateRules, ::testing::Values(
    Case{"EmptySet", {}, -1, 0.0, 0.0, 1.0, DBL_MAX, -DBL_MAX},
    Case{"AllTerms", {2.0, -3.0, 5.0}, -1, 0.0, 4.0, -30.0, -3.0, 5.0},
    Case{"SkipFirstProductTerm", {2.0, -3.0, 5.0}, 0, 2.0, 4.0, -15.0, 1.0, 1.0},
    Case{"PositionHoldsAnotherValue", {2.0, -3.0, 5.0}, 1, 2.0, 4.0, 10.0, 0.0, 0.0},
    Case{"PositionAtTheEnd", {2.0, -3.0}, 2, 2.0, -1.0, -6.0, DBL_MAX, -DBL_MAX},
    Case{"PositionBeyondTheEnd", {2.0}, 5, 2.0, 2.0, 2.0, DBL_MAX, -DBL_MAX},
    Case{"NotANumberReplacesTheRunningValue", {1.0, kNaN}, -1, 0.0, kNaN, kNaN, kNaN, kNaN},
    Case{"TheNextTermReplacesNotANumber", {kNaN, 4.0}, -1, 0.0, kNaN, kNaN, 4.0, 4.0},
    Case{"NotANumberNeverEqualsAtAPosition", {kNaN}, 0, kNaN, kNaN, 1.0, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });
// clang-format on

TEST(AggregateUnion, SharedResultIsRebuiltOnEveryCall)
{
    // Each member keeps its result in one static; a second call replaces the first's.
    static KT_SetValue result(8);
    auto letters = [](const char* e) { return KT_StrSetValue(KT_Concat(e, "\"")); };
    KT_SetValue& first = kt::agg::Union(result, KT_StrSetValue("A\"B\"A\""), letters);
    EXPECT_EQ(&first, &result);
    EXPECT_EQ(result.SetSize(), 2);
    kt::agg::Union(result, KT_StrSetValue("C\""), letters);
    ASSERT_EQ(result.SetSize(), 1);
    EXPECT_STREQ(result.String(0), "C");
    kt::agg::Union(result, KT_StrSetValue(""), letters);
    EXPECT_EQ(result.SetSize(), 0);
}

TEST(AggregateUnion, UnitesIntegerRanges)
{
    static KT_SetValue result(8);
    kt::agg::Union(result, KT_IntSetValue(1, 3), [](int i) { return KT_IntSetValue(i, i + 1); });
    ASSERT_EQ(result.SetSize(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(result.Integer(i), i + 1);
}

// Nested loops, the first outermost: an inner set is read afresh from the outer loop's iterator
// each time, the term reads the iterators where they stand, and each term is added to the total.
TEST(AggregateNested, SumsTermsOverLoopsReadAfresh)
{
    std::vector<std::string> visited;
    auto outer = kt::agg::Texts([](auto&...) { return KT_StrSetValue("A\"BB\"CCC\""); });
    auto inner = kt::agg::Integers([](KT_StringSetIter& text) {
        return KT_IntSetValue(1, static_cast<int>(std::string(text.v()).size()));
    });
    auto term = [&](KT_StringSetIter& text, KT_IntegerSetIter& i) {
        visited.push_back(std::string(text.v()) + std::to_string(i.v()));
        return 10.0 * i.v();
    };
    EXPECT_EQ(kt::agg::SigmaNested(std::make_tuple(outer, inner), term), 10.0 * (1 + 1 + 2 + 1 + 2 + 3));
    EXPECT_EQ(visited, (std::vector<std::string>{"A1", "BB1", "BB2", "CCC1", "CCC2", "CCC3"}));
    auto none = kt::agg::Texts([](auto&...) { return KT_StrSetValue(""); });
    EXPECT_EQ(kt::agg::SigmaNested(std::make_tuple(none, inner), term), 0.0);
}

}  // namespace
