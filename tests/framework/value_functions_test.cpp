// The small value functions the generated code calls in assignments, passes and aggregates.
#include "kt_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

enum class Pick { First, Second };

struct FoldCase {
    const char* what;
    double a, b;
    Pick min, max;
};

// Which argument comes back, checked by identity (sign of zero, NaN) rather than by value.
TEST(ValueFunctions, MinRealAndMaxRealReturnTheFirstArgumentUnlessTheTestPicksTheSecond)
{
    const FoldCase cases[] = {
        {"equal", 2.0, 2.0, Pick::First, Pick::First},
        {"+0 then -0", +0.0, -0.0, Pick::First, Pick::First},
        {"-0 then +0", -0.0, +0.0, Pick::First, Pick::First},
        {"smaller second", 3.0, 1.0, Pick::Second, Pick::First},
        {"larger second", 1.0, 3.0, Pick::First, Pick::Second},
        {"NaN first", kNaN, 1.0, Pick::Second, Pick::Second},
        {"NaN second", 1.0, kNaN, Pick::Second, Pick::Second},
    };
    auto same = [](double got, double want) {
        if (std::isnan(want)) return std::isnan(got);
        return got == want && std::signbit(got) == std::signbit(want);
    };
    for (const FoldCase& c : cases) {
        EXPECT_TRUE(same(MinReal(c.a, c.b), c.min == Pick::First ? c.a : c.b)) << "MinReal " << c.what;
        EXPECT_TRUE(same(MaxReal(c.a, c.b), c.max == Pick::First ? c.a : c.b)) << "MaxReal " << c.what;
    }
    // The cases the aggregates rely on, spelled out.
    EXPECT_FALSE(std::signbit(MinReal(+0.0, -0.0)));
    EXPECT_TRUE(std::signbit(MaxReal(-0.0, +0.0)));
    EXPECT_EQ(MinReal(kNaN, 1.0), 1.0);
    EXPECT_TRUE(std::isnan(MaxReal(1.0, kNaN)));
}

TEST(ValueFunctions, NaNInAFoldReplacesTheRunningValueAndIsReplacedByTheNextElement)
{
    double lo = 1.7976931348623157e308, hi = -1.7976931348623157e308;
    for (double x : {2.0, kNaN, 5.0}) {
        lo = MinReal(lo, x);
        hi = MaxReal(hi, x);
    }
    EXPECT_EQ(lo, 5.0);
    EXPECT_EQ(hi, 5.0);
}

TEST(ValueFunctions, MaxIntegerIsSigned)
{
    EXPECT_EQ(MaxInteger(-3, 2), 2);
    EXPECT_EQ(MaxInteger(2, -3), 2);
    EXPECT_EQ(MaxInteger(-1, -1), -1);
    EXPECT_EQ(MaxInteger(13, 11), 13);
}

TEST(ValueFunctions, RoundingGoesAwayFromZeroAtHalvesAndTruncationTowardZero)
{
    const struct {
        double x;
        int rounded, truncated;
    } cases[] = {
        {0.5, 1, 0},   {-0.5, -1, 0}, {2.5, 3, 2},   {-2.5, -3, -2}, {-0.4, 0, 0},
        {0.0, 0, 0},   {2.7, 3, 2},   {-2.7, -3, -2}, {1e3, 1000, 1000},
        // The half is added in double precision first: the sum rounds up to 1.0.
        {0.49999999999999994, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInteger(c.x), c.rounded) << c.x;
        EXPECT_EQ(RealToInteger(c.x), c.truncated) << c.x;
    }
}

TEST(ValueFunctions, StringToIntegerReadsTheLeadingDecimalPart)
{
    const struct {
        const char* text;
        int value;
    } cases[] = {{"13.2", 13},
                 {"11.1", 11},
                 {"", 0},
                 {"20", 20},
                 {"  7x", 7},
                 {"V13", 0},
                 {"-4.9", -4},
                 // Held at the int range, however far past it the text goes.
                 {"2147483647", 2147483647},
                 {"2147483648", 2147483647},
                 {"99999999999999999999", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"-2147483649", -2147483647 - 1},
                 {"-99999999999999999999.5", -2147483647 - 1}};
    for (const auto& c : cases) EXPECT_EQ(StringToInteger(c.text), c.value) << '"' << c.text << '"';
}

TEST(ValueFunctions, ValueAsIntegerTakesTheFirstSetElementOrTheScalarOrGivesZero)
{
    const struct {
        const char* what;
        XRValue value;
        int expected;
    } cases[] = {
        {"text set", KT_StrSetValue("12\"5\""), 12},
        {"text set, non-numeric first", KT_StrSetValue("SITE\"3\""), 0},
        {"integer set", KT_IntSetValue(4, 6), 4},
        {"empty text set", KT_StrSetValue(""), 0},
        {"empty integer set", KT_IntSetValue(1, 0), 0},
        {"untyped empty set", KT_SetValue(), 0},
        {"text", XRValue("7"), 7},
        {"text without digits", XRValue("seven"), 0},
        {"integer", XRValue(7), 7},
        {"real", XRValue(7.9), 0},
        {"logical", XRValue(true), 0},
        {"spec code", XRValue(KT_SpecType{4}), 0},
        {"nothing", XRValue(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ValueAsInteger(c.value), c.expected) << c.what;
}

TEST(ValueFunctions, NegationsLookOnlyAtZero)
{
    EXPECT_EQ(LogicalNot(false), 1);
    EXPECT_EQ(LogicalNot(true), 0);
    const struct {
        int in, out;
    } ints[] = {{0, 1}, {-1, 0}, {1, 0}, {256, 0}, {std::numeric_limits<int>::min(), 0}};
    // 256 has a zero low byte: the whole word counts for IntegerNot.
    for (const auto& c : ints) EXPECT_EQ(IntegerNot(c.in), c.out) << c.in;
}

TEST(ValueFunctions, SetSizeAndMembership)
{
    const KT_StrSetValue empty("");
    EXPECT_EQ(SetElementCount(empty), 0);
    EXPECT_EQ(SetElementCount(KT_IntSetValue(1, 0)), 0);
    EXPECT_EQ(SetContainsString("A", empty), 0);
    EXPECT_EQ(SetContainsString("", empty), 0);
    EXPECT_EQ(SetContainsInteger(0, KT_IntSetValue(1, 0)), 0);

    const KT_StrSetValue phases("Vapor-Only\"Liquid-Only\"Ideal HEM (Simpson)\"");
    EXPECT_EQ(SetElementCount(phases), 3);
    EXPECT_NE(SetContainsString("vapor-only", phases), 0);
    EXPECT_NE(SetContainsString("Ideal HEM (Simpson)", phases), 0);
    EXPECT_EQ(SetContainsString("Vapor", phases), 0);

    const KT_IntSetValue range(2, 4);
    EXPECT_EQ(SetElementCount(range), 3);
    EXPECT_NE(SetContainsInteger(2, range), 0);
    EXPECT_NE(SetContainsInteger(4, range), 0);
    EXPECT_EQ(SetContainsInteger(5, range), 0);
    EXPECT_EQ(SetContainsInteger(1, range), 0);
}

}  // namespace
