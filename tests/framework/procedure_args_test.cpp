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
    void Argument() { log.push_back("arg"); }
    void Argument(int v) { log.push_back("value " + std::to_string(v)); }
    void SetDimensionSize(int n) { log.push_back("size " + std::to_string(n)); }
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

}  // namespace
