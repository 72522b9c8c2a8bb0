// The range 1..n of a count read the pass's way: rebuilt from the count at every walk, empty
// for zero or less, and a count that does not resolve fails the pass instead of walking nothing.
#include "kt_base.h"
#include "kt_expr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Count {
    int n;
    int v() const { return n; }
};

// Just what a range needs of a pass.
struct Walker {
    bool failed = false;
    int reads = 0;
    template <class T>
    int read(const T& x)
    {
        ++reads;
        return x.v();
    }
    void fail() { failed = true; }
};

std::vector<int> Walk(const auto& range, Walker& w)
{
    std::vector<int> seen;
    range.walk(w, [&](kt::IntElem e) {
        EXPECT_EQ(e.it, nullptr);
        seen.push_back(e);
    });
    return seen;
}

TEST(CountRange, FollowsTheCountAtEveryWalk)
{
    Count c{3};
    auto r = kt::UpTo(c);
    Walker w;
    EXPECT_EQ(Walk(r, w), (std::vector<int>{1, 2, 3}));
    c.n = 1;
    EXPECT_EQ(Walk(r, w), (std::vector<int>{1}));
    c.n = -2;
    EXPECT_TRUE(Walk(r, w).empty());
    EXPECT_EQ(w.reads, 3);
    c.n = 2000000000;
    EXPECT_EQ(r.size(w), 2000000000);
    EXPECT_FALSE(w.failed);
}

TEST(CountRange, AFixedCountAndAMissingCount)
{
    Walker w;
    EXPECT_EQ(Walk(kt::UpTo(4), w), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(w.reads, 0);
    EXPECT_EQ(kt::UpTo(0).size(w), 0);
    EXPECT_TRUE(Walk(kt::UpTo(static_cast<Count*>(nullptr)), w).empty());
    EXPECT_TRUE(w.failed);
}

TEST(CountRange, StopsOnceThePassHasFailed)
{
    Count c{5};
    Walker w;
    std::vector<int> seen;
    kt::UpTo(c).walk(w, [&](kt::IntElem e) {
        seen.push_back(e);
        if (e == 2) w.fail();
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

}  // namespace

namespace {

// lo..hi as a statement works it out: in order, empty below its start, up to the integer range's
// ends without wrapping, and the walk stops once the pass has failed.
TEST(CountRange, ALoToHiRangeWalksWithoutASetValue)
{
    struct Case {
        int lo, hi;
        std::vector<int> seen;
    };
    for (const Case& c : {Case{0, 3, {0, 1, 2, 3}}, Case{1, 1, {1}}, Case{1, 0, {}}, Case{0, -1, {}},
                          Case{2147483646, 2147483647, {2147483646, 2147483647}}}) {
        Walker w;
        auto r = kt::FromTo(c.lo, c.hi);
        EXPECT_EQ(Walk(r, w), c.seen) << c.lo << ".." << c.hi;
        EXPECT_EQ(r.size(w), static_cast<int>(c.seen.size()));
        EXPECT_EQ(w.reads, 0);
    }
    Walker w;
    std::vector<int> seen;
    kt::FromTo(0, 9).walk(w, [&](kt::IntElem e) {
        seen.push_back(e);
        if (e.value == 2) w.fail();
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

}  // namespace
