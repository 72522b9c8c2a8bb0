// A procedure's arguments declared twice: the second declaration hands the object the elements
// the first looked up, in the same order, without looking them up again.
#include "kt_base.h"
#include "kt_passes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Pass {
    bool failed = false;
    void fail() { failed = true; }
};

// What the declaration object was told, one line each.
struct Proc {
    std::vector<std::string> log;
    const KT_REALPARAMETER* first = nullptr;  // elements are logged by their position from it
    void Argument()
    {
        log.push_back("arg");
        elements = 1;
    }
    void Argument(int v) { log.push_back("value " + std::to_string(v)); }
    void SetDimensionSize(int n)
    {
        log.push_back("size " + std::to_string(n));
        elements *= n;
        overrun = overrun || n > ceiling || elements > ceiling;
    }
    bool Overrun() const { return overrun; }
    // A size or an argument past it is refused, as the runtime's object refuses one.
    long long ceiling = 2147483647;
    long long elements = 1;
    bool overrun = false;
    void Element(KT_VarParam& v) { log.push_back("element " + std::to_string(static_cast<KT_REALPARAMETER*>(&v) - first)); }
};

struct Fixture {
    KT_REALPARAMETER items[12];
    int lookups = 0;
    Pass pass;
    Proc proc;
    Fixture() { proc.first = items; }
    // A vector of three and a 2 x 3 matrix, first index fastest; nullptr at the element that fails.
    template <class A>
    void Declare(A& a, int failAt = -1)
    {
        auto find = [&](int k) -> KT_REALPARAMETER* {
            ++lookups;
            return k == failAt ? nullptr : &items[k];
        };
        a.value(7);
        a.vector(kt::UpTo(3), [&](kt::IntElem e) { return find(e.value - 1); });
        a.matrix(kt::UpTo(2), kt::UpTo(3), [&](kt::IntElem i, kt::IntElem j) { return find(3 + (i.value - 1) * 3 + j.value - 1); });
    }
};

const std::vector<std::string> kDeclared = {"value 7",   "arg",       "size 3",    "element 0", "element 1",
                                            "element 2", "arg",       "size 2",    "size 3",    "element 3",
                                            "element 6", "element 4", "element 7", "element 5", "element 8"};

TEST(ProcedureArguments, TheSecondDeclarationRepeatsTheFirstWithoutLookingUp)
{
    std::vector<KT_VarParam*> kept;
    Fixture f;
    {
        kt::ProcArgs<Pass, Proc> a(f.pass, f.proc);
        a.Keep(kept);
        f.Declare(a);
        EXPECT_EQ(f.proc.log, kDeclared);
        EXPECT_EQ(f.lookups, 9);
        a.Replay();
        f.Declare(a);
        EXPECT_EQ(f.lookups, 9);
        EXPECT_EQ(std::vector<std::string>(f.proc.log.begin() + 15, f.proc.log.end()), kDeclared);
    }
    EXPECT_TRUE(kept.empty());
    EXPECT_FALSE(f.pass.failed);
}

TEST(ProcedureArguments, WithoutKeepingEveryDeclarationLooksUp)
{
    Fixture f;
    kt::ProcArgs<Pass, Proc> a(f.pass, f.proc);
    f.Declare(a);
    a.Replay();
    f.Declare(a);
    EXPECT_EQ(f.lookups, 18);
    EXPECT_EQ(std::vector<std::string>(f.proc.log.begin() + 15, f.proc.log.end()), kDeclared);
}

// A call declared while another one is between its two declarations keeps its elements above
// the other's and takes them away when it ends.
TEST(ProcedureArguments, ACallDeclaredInBetweenLeavesTheOthersElements)
{
    std::vector<KT_VarParam*> kept;
    Fixture outer, inner;
    {
        kt::ProcArgs<Pass, Proc> a(outer.pass, outer.proc);
        a.Keep(kept);
        outer.Declare(a);
        {
            kt::ProcArgs<Pass, Proc> b(inner.pass, inner.proc);
            b.Keep(kept);
            inner.Declare(b);
            b.Replay();
            inner.Declare(b);
            EXPECT_EQ(kept.size(), 18u);
        }
        EXPECT_EQ(kept.size(), 9u);
        a.Replay();
        outer.Declare(a);
        EXPECT_EQ(std::vector<std::string>(outer.proc.log.begin() + 15, outer.proc.log.end()), kDeclared);
        EXPECT_EQ(inner.lookups, 9);
    }
    EXPECT_TRUE(kept.empty());
}

TEST(ProcedureArguments, AMissingElementFailsThePassAndNothingAfterItIsKept)
{
    std::vector<KT_VarParam*> kept;
    Fixture f;
    kt::ProcArgs<Pass, Proc> a(f.pass, f.proc);
    a.Keep(kept);
    f.Declare(a, 4);
    EXPECT_TRUE(f.pass.failed);
    EXPECT_EQ(kept.size(), 5u);
    EXPECT_EQ(f.proc.log.back(), "element 6");
}

// 1..n, counting the steps of its walks: an argument with no element along one size must not
// walk the other.
struct Steps {
    int n;
    long long* steps;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        for (int i = 1; i <= n && !p.failed; ++i) {
            ++*steps;
            f(kt::IntElem{i, nullptr});
        }
    }
    template <class P>
    int size(P&) const
    {
        return n;
    }
};

// Both sizes are declared either way; the elements of an empty argument are walked for none, and
// an argument the object refused fails the pass before any lookup.
TEST(ProcedureArguments, AnEmptyOrRefusedArgumentIsNotWalked)
{
    const struct {
        int n1, n2;
        long long ceiling;
        bool fails;
    } cases[] = {
        {0, 2147483647, 2147483647, false},
        {2147483647, 0, 2147483647, false},
        {100000, 65536, 10000000, true},
        {0, 2147483647, 10000000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.n1) + " x " + std::to_string(c.n2));
        Pass pass;
        Proc proc;
        proc.ceiling = c.ceiling;
        long long steps = 0;
        int lookups = 0;
        kt::ProcArgs<Pass, Proc> a(pass, proc);
        a.matrix(Steps{c.n1, &steps}, Steps{c.n2, &steps}, [&](kt::IntElem, kt::IntElem) {
            ++lookups;
            return static_cast<KT_REALPARAMETER*>(nullptr);
        });
        EXPECT_EQ(pass.failed, c.fails);
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(lookups, 0);
        EXPECT_EQ(proc.log, (std::vector<std::string>{"arg", "size " + std::to_string(c.n1), "size " + std::to_string(c.n2)}));
    }
}

}  // namespace
