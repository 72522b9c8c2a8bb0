// Numbers and integer set literals as a user types them on the host's command line.
#include "ktsim.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

namespace {

TEST(UserNumbers, ReadAlikeForIntegersAndReals)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* text;
        bool real;  // read as a real
        double r;
        bool integer;  // read as an integer
        int i;
    } cases[] = {
        {"3", true, 3, true, 3},
        {"1e3", true, 1000, true, 1000},
        {"1.5E+2", true, 150, true, 150},
        {" -2", true, -2, true, -2},
        // Blanks around a number are trimmed alike on both sides.
        {"1 ", true, 1, true, 1},
        {"\t 4e0 \t", true, 4, true, 4},
        {"1 2", false, 0, false, 0},
        {"+7", true, 7, true, 7},
        {"-0", true, 0, true, 0},
        {"000123.000", true, 123, true, 123},
        {"0.5e1", true, 5, true, 5},
        {"21474836470e-1", true, 2147483647, true, 2147483647},
        {"-2147483648", true, -2147483648.0, true, std::numeric_limits<int>::min()},
        {".5", true, 0.5, false, 0},
        {"5.", true, 5, true, 5},
        {"0e999999999999999999999", true, 0, true, 0},
        // Integral only exactly: a double would round this one to 1.
        {"1.00000000000000001", true, 1.00000000000000001, false, 0},
        {"1.5", true, 1.5, false, 0},
        {"1e-3", true, 1e-3, false, 0},
        {"2147483648", true, 2147483648.0, false, 0},
        {"-2147483649", true, -2147483649.0, false, 0},
        {"1e10", true, 1e10, false, 0},
        {"1e999", false, 0, false, 0},
        {"-1e999", false, 0, false, 0},
        // Underflow is still a number: subnormals as they are, and below them zero.
        {"1e-320", true, 1e-320, false, 0},
        {"4.9e-324", true, 4.9e-324, false, 0},
        {"-1e-308", true, -1e-308, false, 0},
        {"1e-400", true, 0, false, 0},
        // The words a listing writes for a real that is not finite; no integer is one.
        {"inf", true, inf, false, 0},
        {"-Infinity", true, -inf, false, 0},
        {"nan", true, nan, false, 0},
        {"NaN", true, nan, false, 0},
        {"infinit", false, 0, false, 0},
        {"nan(1)", false, 0, false, 0},
        // Hexadecimal and trailing text, for both kinds.
        {"0x10", false, 0, false, 0},
        {"0X1p3", false, 0, false, 0},
        {"12abc", false, 0, false, 0},

        {"1.2.3", false, 0, false, 0},
        {"--1", false, 0, false, 0},
        {"", false, 0, false, 0},
        {" ", false, 0, false, 0},
        {".", false, 0, false, 0},
        {"e5", false, 0, false, 0},
        {"1e", false, 0, false, 0},
        {"1e+", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        double r = -99;
        EXPECT_EQ(kt::sim::ReadReal(c.text, r), c.real);
        if (c.real) {
            if (std::isnan(c.r)) EXPECT_TRUE(std::isnan(r));
            else EXPECT_EQ(r, c.r);
        }
        int i = -99;
        EXPECT_EQ(kt::sim::ReadInteger(c.text, i), c.integer);
        if (c.integer) {
            EXPECT_EQ(i, c.i);
        }
    }
}

TEST(UserNumbers, IntegerSetLiteralsAreCountedBeforeTheyAreBuilt)
{
    const struct {
        const char* items;  // inside the braces
        bool ok;
        const char* set;   // as the listing writes it; "" when refused
        long long wanted;  // the size a refused set would have had
    } cases[] = {
        {"", true, "{}", 0},
        {"1,3:5", true, "{1,3,4,5}", 0},
        {"\"2\",\"3\"", true, "{2,3}", 0},
        {"1e3:1.001e3", true, "{1000,1001}", 0},
        // A range whose end is below its start is empty, as the runtime's own ranges are.
        {"5:1", true, "{}", 0},
        {"7,5:1,2", true, "{2,7}", 0},
        {"3:5,1:4,4", true, "{1,2,3,4,5}", 0},
        {"-2147483648:-2147483646", true, "{-2147483648,-2147483647,-2147483646}", 0},
        // The last int closes the range (a loop over int would never end there).
        {"2147483646:2147483647", true, "{2147483646,2147483647}", 0},
        // Past the ten-million ceiling, counted from the bounds alone.
        {"1:2000000000", true, "", 2000000000},
        {"-2000000000:2000000000", true, "", 4000000001LL},
        {"-2147483648:2147483647", true, "", 4294967296LL},
        {"1:6000000,4000001:12000000", true, "", 12000000},
        {"1:10000001", true, "", 10000001},
        {"1:2,1:1000000000,3", true, "", 1000000000},
        {"1:", false, "", 0},
        {":3", false, "", 0},
        {"1:2:3", false, "", 0},
        {"0x10", false, "", 0},
        {"1.5", false, "", 0},
        {",1", false, "", 0},
        {"1:2147483648", false, "", 0},
        {"a:b", false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        XRValue set;
        auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(kt::sim::ReadIntSet(c.items, set), c.ok);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!c.ok) continue;
        EXPECT_EQ(set.ValueType(), XRValue::TIntSet);
        EXPECT_EQ(set.Oversized(), *c.set == 0);
        if (*c.set) {
            EXPECT_EQ(kt::sim::FormatValue(set), c.set);
        } else {
            EXPECT_EQ(set.WantedSize(), c.wanted);
        }
#if defined(NDEBUG)
        EXPECT_LT(seconds, *c.set ? 1.0 : 0.1);
#else
        (void)seconds;
#endif
    }
    // Ranges that overlap count once: exactly at the ceiling, and one past it.
    kt::SetSizeCeiling(5);
    XRValue at, past;
    EXPECT_TRUE(kt::sim::ReadIntSet("1:3,2:5,4", at));
    EXPECT_EQ(kt::sim::FormatValue(at), "{1,2,3,4,5}");
    EXPECT_TRUE(kt::sim::ReadIntSet("1:3,2:5,7", past));
    EXPECT_TRUE(past.Oversized());
    EXPECT_EQ(past.WantedSize(), 6);
    kt::SetSizeCeiling(0);
}

}  // namespace
