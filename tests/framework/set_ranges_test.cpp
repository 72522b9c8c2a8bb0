// The string-set ranges the passes walk: sets intersected, a set less others or less one text,
// and a loop's element kept where a set holds it, in the first set's order, with a set that
// cannot be found failing the pass; walking one builds nothing.
#include "kt_base.h"
#include "kt_expr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

// Every allocation of this program is counted: a range walk must make none.
namespace {
long long g_news = 0;
}
void* operator new(std::size_t n)
{
    ++g_news;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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

// The loop sets the polymer kinetics statements build on a copy of their first set: a list less
// seven sets, a set intersected with itself up to five times, a set less one text (a loop's
// element, a parameter's text) and a loop's element kept where a set holds it.
TEST(SetRanges, ComputedLoopSetsOfThePolymerStatements)
{
    KT_STRINGSET comps, ini, cini, mon, ag, inh, sol, poly, monsi, empty;
    Give(comps, "I\"C\"M1\"M2\"A\"H\"S\"P\"W\"N2\"");
    Give(ini, "I\"");
    Give(cini, "C\"");
    Give(mon, "M1\"M2\"");
    Give(ag, "a\"");  // the runtime's sets ignore case
    Give(inh, "H\"");
    Give(sol, "S\"");
    Give(poly, "P\"");
    Give(monsi, "m2\"X\"");
    const char* m1 = "M1";
    const char* m2 = "M2";
    const struct {
        const char* what;
        Names walked;
        Names expected;
    } cases[] = {
        {"the list less seven role sets", Walk(kt::Except(comps, ini, cini, mon, ag, inh, sol, poly)), {"W", "N2"}},
        {"less sets that hold nothing", Walk(kt::Except(mon, empty, empty, empty)), {"M1", "M2"}},
        {"a set with itself", Walk(kt::Both(mon, mon)), {"M1", "M2"}},
        {"a set with itself five times", Walk(kt::Both(mon, mon, mon, mon, mon)), {"M1", "M2"}},
        {"four sets in the first's order", Walk(kt::Both(comps, mon, comps, monsi)), {"M2"}},
        {"a set less a loop's element", Walk(kt::Except(mon, m1)), {"M2"}},
        {"less an element in other case", Walk(kt::Except(mon, "m2")), {"M1"}},
        {"less a text it does not hold", Walk(kt::Except(mon, "Q")), {"M1", "M2"}},
        {"less nothing named", Walk(kt::Except(mon, static_cast<const char*>(nullptr))), {"M1", "M2"}},
        {"{m} with a set that holds it", Walk(kt::Both(m2, monsi)), {"M2"}},
        {"{m} with a set that does not", Walk(kt::Both(m1, monsi)), {}},
        {"{m} with an empty set", Walk(kt::Both(m1, empty)), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.walked, c.expected) << c.what;

    // A missing operand anywhere fails the pass, as a missing first set does.
    KT_STRINGSET* none = nullptr;
    const struct {
        const char* what;
        bool failed;
    } missing[] = {
        {"a list less a missing set", [&] { bool f = false; Walk(kt::Except(comps, ini, none, poly), &f); return f; }()},
        {"a missing set less a text", [&] { bool f = false; Walk(kt::Except(none, m1), &f); return f; }()},
        {"five sets, one missing", [&] { bool f = false; Walk(kt::Both(mon, mon, mon, none, mon), &f); return f; }()},
        {"{m} with a missing set", [&] { bool f = false; Walk(kt::Both(m1, none), &f); return f; }()},
    };
    for (const auto& c : missing) EXPECT_TRUE(c.failed) << c.what;
}

// The ranges are small values over the sets they read: nothing is copied or built, neither when
// a statement forms them nor while a pass walks them.
TEST(SetRanges, ComputedLoopSetsAreWalkedWithoutBuilding)
{
    KT_STRINGSET comps, a, b, c;
    Give(comps, "A\"B\"C\"D\"E\"");
    Give(a, "A\"");
    Give(b, "B\"C\"");
    Give(c, "E\"");
    static_assert(std::is_trivially_copyable_v<decltype(kt::Except(comps, a, b, c))>);
    static_assert(std::is_trivially_copyable_v<decltype(kt::Both(comps, comps, comps, comps, comps))>);
    static_assert(std::is_trivially_copyable_v<decltype(kt::Except(comps, "A"))>);
    static_assert(std::is_trivially_copyable_v<decltype(kt::Both("A", comps))>);

    const char* seen[16];
    int n = 0;
    auto keep = [&](const char* e) {
        if (n < 16) seen[n++] = e;
    };
    Walker w;
    const long long before = g_news;
    kt::Except(comps, a, b, c).walk(w, keep);
    kt::Both(comps, comps, comps, comps, comps).walk(w, keep);
    kt::Except(comps, "C").walk(w, keep);
    kt::Both("D", comps).walk(w, keep);
    EXPECT_EQ(g_news, before);
    Names walked(seen, seen + n);
    EXPECT_EQ(walked, (Names{"D", "A", "B", "C", "D", "E", "A", "B", "D", "E", "D"}));
    EXPECT_FALSE(w.failed);
}

// Loops nested as one range hand on one element per loop, the first outermost; a loop built from
// the outer elements (the monomers less the current one) is walked afresh for each, and a set
// that cannot be found fails the pass.
TEST(SetRanges, NestedLoopsAsOneRange)
{
    KT_STRINGSET monomers;
    Give(monomers, "M1\"M2\"M3\"");
    Walker w;
    auto loops = kt::Nested(kt::Over(monomers), [&](const char* m) { return kt::Except(monomers, m); });
    int n = 0;
    long long before = g_news;
    loops.walk(w, [&](const auto&) { ++n; });
    EXPECT_EQ(g_news, before);
    EXPECT_EQ(n, 6);
    Names pairs;
    loops.walk(w, [&](const auto& t) { pairs.push_back(std::string(std::get<0>(t)) + std::get<1>(t)); });
    EXPECT_EQ(pairs, (Names{"M1M2", "M1M3", "M2M1", "M2M3", "M3M1", "M3M2"}));
    EXPECT_FALSE(w.failed);
    kt::Nested(kt::Over(monomers), kt::Over(static_cast<KT_STRINGSET*>(nullptr))).walk(w, [](const auto&) {});
    EXPECT_TRUE(w.failed);
}

// Loops nested in one sum: the first outermost, each inner range walked anew for every element
// around it; an empty set anywhere gives nothing, and a missing one fails the walk.
TEST(SetRanges, NestedLoopsWalkInnermostFastest)
{
    KT_STRINGSET codes, mon, empty;
    Give(codes, "CP\"");
    Give(mon, "M1\"M2\"");
    auto pairs = [](const auto& range, bool* failed = nullptr) {
        Walker w;
        Names out;
        range.walk(w, [&](const auto& e) {
            std::string s;
            std::apply([&](const auto&... x) { ((s += std::string(x) + " "), ...); }, e);
            out.push_back(s);
        });
        if (failed) *failed = w.failed;
        return out;
    };
    const auto less = [&](const auto& e) { return kt::Except(mon, std::get<1>(e)); };
    const struct {
        const char* what;
        Names walked;
        Names expected;
    } cases[] = {
        {"three loops", pairs(kt::Cross(kt::Over(codes), kt::Over(mon), kt::Over(mon))),
         {"CP M1 M1 ", "CP M1 M2 ", "CP M2 M1 ", "CP M2 M2 "}},
        {"an element kept where a set holds it", pairs(kt::Cross(kt::Over(mon), kt::Both("M2", mon))), {"M1 M2 ", "M2 M2 "}},
        {"an inner loop less the outer element", pairs(kt::Then(kt::Cross(kt::Over(codes), kt::Over(mon)), less)),
         {"CP M1 M2 ", "CP M2 M1 "}},
        {"an empty outer set", pairs(kt::Cross(kt::Over(empty), kt::Over(mon))), {}},
        {"an empty inner set", pairs(kt::Cross(kt::Over(mon), kt::Over(empty))), {}},
        {"a one-element set less its element",
         pairs(kt::Then(kt::Cross(kt::Over(codes), kt::Over(codes)), [&](const auto& e) { return kt::Except(codes, std::get<1>(e)); })),
         {}},
        {"an empty set under the dependent loop", pairs(kt::Then(kt::Cross(kt::Over(codes), kt::Over(empty)), less)), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.walked, c.expected) << c.what;

    KT_STRINGSET* none = nullptr;
    bool failed = false;
    EXPECT_TRUE(pairs(kt::Cross(kt::Over(mon), kt::Over(none)), &failed).empty());
    EXPECT_TRUE(failed);
    failed = false;
    EXPECT_TRUE(pairs(kt::Then(kt::Cross(kt::Over(codes), kt::Over(mon)), [&](const auto&) { return kt::Over(none); }), &failed)
                    .empty());
    EXPECT_TRUE(failed);
}

// An expression's current value: the operators as the runtime evaluates them, a sum over nested
// loops term by term, nothing over an empty set, and not-a-number where an operand or a set
// cannot be found; no allocation.
TEST(SetRanges, ValueOfAnExpression)
{
    KT_STRINGSET codes, mon, empty;
    Give(codes, "A\"B\"");
    Give(mon, "M1\"M2\"M3\"");
    KT_REALVARIABLE x, y;
    x.SetCurrentValue(2.5);
    y.SetCurrentValue(4.0);
    using namespace kt::op;
    // Each (code, monomer) pair adds its own weight: a term skipped or read twice shows.
    auto weight = [](const char* c, const char* m) { return (c[0] == 'A' ? 1.0 : 10.0) * (m[1] - '0'); };
    const long long before = g_news;
    const double sum = kt::Value(Sigma(kt::Cross(kt::Over(codes), kt::Over(mon)), [&](auto e) {
        auto [c, m] = e;
        return Times(x, weight(c, m));
    }));
    const double less = kt::Value(Sigma(kt::Then(kt::Cross(kt::Over(codes), kt::Over(mon)),
                                                 [&](const auto& e) { return kt::Except(mon, std::get<1>(e)); }),
                                        [&](auto e) {
                                            auto [c, m, k] = e;
                                            return Plus(weight(c, m), Times(0.5, weight(c, k)));
                                        }));
    const double arithmetic = kt::Value(Minus(Divide(Sqrt(y), x), Negate(Exp(Times(0, y)))));
    const double power = kt::Value(Power(y, 0.5));
    const double nothing = kt::Value(Sigma(kt::Cross(kt::Over(codes), kt::Over(empty)), [&](auto) { return x; }));
    EXPECT_EQ(g_news, before);
    EXPECT_DOUBLE_EQ(sum, 2.5 * (1 + 2 + 3) * 11);
    // Every ordered pair of different monomers, each side weighted once as m and half as k.
    EXPECT_DOUBLE_EQ(less, 11 * (2 * 6 + 0.5 * 2 * 6));
    EXPECT_DOUBLE_EQ(arithmetic, 2.0 / 2.5 + 1.0);
    EXPECT_DOUBLE_EQ(power, 2.0);
    EXPECT_EQ(nothing, 0.0);

    KT_STRINGSET* none = nullptr;
    KT_REALVARIABLE* missing = nullptr;
    EXPECT_TRUE(std::isnan(kt::Value(Sigma(kt::Cross(kt::Over(codes), kt::Over(none)), [&](auto) { return x; }))));
    EXPECT_TRUE(std::isnan(kt::Value(Plus(x, missing))));
    EXPECT_TRUE(std::isnan(kt::Value(Sigma(kt::Over(mon), [&](auto) { return Times(x, missing); }))));
}

// Nested loops are small values too: forming and walking them builds nothing.
TEST(SetRanges, NestedLoopsAreWalkedWithoutBuilding)
{
    KT_STRINGSET codes, mon;
    Give(codes, "CP\"");
    Give(mon, "M1\"M2\"");
    auto less = [&](const auto& e) { return kt::Except(mon, std::get<1>(e)); };
    Walker w;
    int n = 0;
    const long long before = g_news;
    kt::Cross(kt::Over(codes), kt::Over(mon), kt::Both("M1", mon)).walk(w, [&](const auto&) { ++n; });
    kt::Then(kt::Cross(kt::Over(codes), kt::Over(mon), kt::Over(mon)), less).walk(w, [&](const auto&) { ++n; });
    EXPECT_EQ(g_news, before);
    EXPECT_EQ(n, 2 + 4);
    EXPECT_FALSE(w.failed);
}

}  // namespace
