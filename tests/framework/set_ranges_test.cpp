// The string-set ranges the passes walk: two or three sets intersected, and a set less one or two
// others, in the first set's order, with a set that cannot be found failing the pass.
#include "kt_base.h"
#include "kt_expr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads the way the counting pass does.
struct Walker {
    bool failed = false;
    const XRValue& read(const KT_Set& s) { return s.v(); }
    const char* read(KT_StringSetIter& it) { return it.v(); }
    void fail() { failed = true; }
};

void Give(KT_STRINGSET& set, const char* literal)
{
    KT_Value v(KT_StrSetValue(literal), 0);
    set.Assign(&v);
}

template <class R>
std::vector<std::string> Walk(const R& range, bool* failed = nullptr)
{
    Walker w;
    std::vector<std::string> out;
    range.walk(w, [&](const char* e) { out.emplace_back(e); });
    if (failed) *failed = w.failed;
    return out;
}

using Names = std::vector<std::string>;

TEST(SetRanges, IntersectionsAndDifferencesInTheFirstSetsOrder)
{
    KT_STRINGSET all, some, few;
    Give(all, "D\"A\"C\"B\"");
    Give(some, "B\"C\"D\"");
    Give(few, "d\"B\"X\"");
    EXPECT_EQ(Walk(kt::Both(all, some)), (Names{"D", "C", "B"}));
    EXPECT_EQ(Walk(kt::Both(all, some, few)), (Names{"D", "B"}));
    EXPECT_EQ(Walk(kt::Both(all, all, all)), (Names{"D", "A", "C", "B"}));
    EXPECT_EQ(Walk(kt::Except(all, some, few)), (Names{"A"}));
    EXPECT_EQ(Walk(kt::Except(all, few, few)), (Names{"A", "C"}));
    EXPECT_EQ(Walk(kt::Except(all, some)), (Names{"A"}));
    EXPECT_EQ(Walk(kt::Except(all, few)), (Names{"A", "C"}));
    KT_STRINGSET empty;
    EXPECT_EQ(Walk(kt::Except(all, empty, empty)), (Names{"D", "A", "C", "B"}));
    EXPECT_TRUE(Walk(kt::Both(empty, all, some)).empty());
}

TEST(SetRanges, ASetThatCannotBeFoundFailsThePass)
{
    KT_STRINGSET all;
    Give(all, "A\"B\"");
    KT_STRINGSET* none = nullptr;
    bool failed = false;
    EXPECT_TRUE(Walk(kt::Both(all, all, none), &failed).empty());
    EXPECT_TRUE(failed);
    failed = false;
    EXPECT_TRUE(Walk(kt::Except(all, none, all), &failed).empty());
    EXPECT_TRUE(failed);
    failed = false;
    EXPECT_TRUE(Walk(kt::Except(all, none), &failed).empty());
    EXPECT_TRUE(failed);
}

}  // namespace
