// A small generated class that uses what the mixers do not: internal index sets, a switched
// array, integer loops with the index as an operand, and nested run-time conditionals.
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <algorithm>

class KT_PROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_PROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "probe/probe.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_PROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "probe/probe.def"
#define KT_TYPE_ID "Model PROBE\tV7.2"
#include "kt_class_impl.inc"

void KT_PROBE::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(2, KT_Y_SET1, KT_IntSetValue(1, N.v()), pass);
    a.indexSet(3, KT_W_SET1, KT_IntSetValue(1, XRValue::CompareCI(MODE.v(), "Deep") == 0 ? 1 : 0), pass);
}

void KT_PROBE::Assignments(kt::Assigner& a)
{
    a.set(4, N, 3);
    a.set(5, MODE, "deep");
}

template <class P>
void KT_PROBE::EquationSection(P& x)
{
    using namespace kt::op;
    x.stmt([&] { x.each(kt::Over(KT_Y_SET1), [&](kt::IntElem i) { x.eq("KT_Eqn1", Minus(kt::at(Y, i), Times(2.0, i))); }); });
    x.stmt([&] {
        x.cond(
            "KT_If1", Gt(X, EPS),
            [&] {
                x.eq("KT_Eqn2", Identity(X));
                x.cond("KT_If2", Eq("Deep", MODE), [&] { x.eq("KT_Eqn3", Plus(-1.0, X)); },
                       [&] { x.eq("KT_Eqn4", Negate(Sqr(X))); });
            },
            [&] {
                x.cond("KT_If3", Le(X, 0), [&] { x.eq("KT_Eqn5", Identity(X)); },
                       [&] { x.eq("KT_Eqn6", Plus(-2, X)); });
                x.eq("KT_Eqn7", Minus(X, Sigma(kt::Over(KT_W_SET1), [&](kt::IntElem i) { return kt::at(W, i); })));
            });
    });
}

namespace {

KT_ModelType* ProbeFactory() { return kt::Factory<KT_PROBE>(); }

using Sets = std::vector<std::pair<std::string, std::string>>;

struct ProbeRun {
    kt::sim::Run run{ProbeFactory, "PROBE"};
    explicit ProbeRun(const Sets& sets = {})
    {
        kt::sim::Options o;
        o.sets = sets;
        std::string error;
        EXPECT_TRUE(run.Apply(o, error)) << error;
        run.Execute();
    }
};

TEST(GeneratedPattern, ListingPinsOrdinalsIndexSetPassesGroupsAndNesting)
{
    ProbeRun p;
    const std::string expected =
        "model PROBE \"Model PROBE\tV7.2\"\n"
        "declare EPS global dir=0 desc=-\n"
        "declare N parameter dir=0 desc=\"Number of points\"\n"
        "declare MODE parameter dir=0 desc=-\n"
        "declare X variable dir=0 desc=\"Flow\"\n"
        "declare KT_Y_SET1 set dir=0 desc=-\n"
        "declare Y array dir=0 desc=\"Profile\"\n"
        "declare KT_W_SET1 set dir=0 desc=-\n"
        "declare W array dir=0 desc=\"Switched\"\n"
        "assign #1 EPS := 1e-05 real level=5 context=7\n"
        "indexset #2 pass=0 KT_Y_SET1 := {1,2,3}\n"
        "indexset #3 pass=0 KT_W_SET1 := {1}\n"
        "assign #4 N := 3 integer level=5 context=7\n"
        "assign #5 MODE := \"deep\" text level=5 context=7\n"
        "indexset #2 pass=1 KT_Y_SET1 := {1,2,3}\n"
        "indexset #3 pass=1 KT_W_SET1 := {1}\n"
        "eq 0 KT_Eqn1 g+1: Minus Y(1) Times 2.0 @i=1\n"
        "eq 1 KT_Eqn1 g+1: Minus Y(2) Times 2.0 @i=2\n"
        "eq 2 KT_Eqn1 g+1: Minus Y(3) Times 2.0 @i=3\n"
        "eq 3 KT_Eqn2 g+2: Identity X\n"
        "eq 4 KT_Eqn3 g+2: Plus -1.0 X\n"
        "if KT_If2 depth=2 first=4 last=4: Eq \"Deep\" MODE\n"
        "eq 4 KT_Eqn4 g+2: Negate Sqr X\n"
        "if KT_If1 depth=1 first=3 last=4: Gt X EPS\n"
        "eq 3 KT_Eqn5 g+2: Identity X\n"
        "if KT_If3 depth=2 first=3 last=3: Le X 0\n"
        "eq 3 KT_Eqn6 g+2: Plus -2 X\n"
        "eq 4 KT_Eqn7 g+2: Minus X Sigma W(1) End\n"
        "status count=5 symbolic=5\n";
    EXPECT_EQ(p.run.Listing(), expected);
    EXPECT_TRUE(p.run.Conformance().empty());
    // The final run's first pass is built from what the run before left; the first run's from
    // the values before any.
    const auto& journal = kt::GetJournal().events;
    auto first = std::find_if(journal.begin(), journal.end(), [](const kt::Event& e) { return e.kind == kt::Event::IndexSet; });
    ASSERT_NE(first, journal.end());
    EXPECT_EQ(first->extra().d, 0);
    EXPECT_EQ(first->extra().value.SetSize(), 0);
}

TEST(GeneratedPattern, CountingPassRegistersLoopIndicesAndConditionalsLikeTheSymbolicPass)
{
    ProbeRun p;
    const kt::sim::ModelRun& r = p.run.Models().front();
    const auto& ev = kt::GetJournal().events;
    int conditionals = 0, iters = 0, nonzeros = 0;
    for (size_t i = r.countBegin; i < r.countEnd; ++i) {
        conditionals += ev[i].kind == kt::Event::Conditional;
        iters += ev[i].kind == kt::Event::NonZeroIter;
        nonzeros += ev[i].kind == kt::Event::NonZero;
    }
    EXPECT_EQ(conditionals, 6);  // three conditionals, two calls each
    EXPECT_EQ(iters, 3);
    EXPECT_EQ(r.countResult, 5);
    EXPECT_EQ(r.symbolicResult, 5);
    // The operands outside conditions, and only those, moved the cursors.
    EXPECT_EQ(r.cursorMoved, nonzeros + iters);
}

TEST(GeneratedPattern, SwitchedArrayFollowsItsOptionInAnyCase)
{
    for (const char* mode : {"DEEP", "Deep", "shallow"}) {
        ProbeRun p(Sets{{"MODE", mode}});
        auto* w = static_cast<KT_PROBE*>(p.run.Model());
        EXPECT_EQ(w->W.ElementCount(), XRValue::CompareCI(mode, "deep") == 0 ? 1 : 0) << mode;
        EXPECT_TRUE(p.run.Conformance().empty()) << mode;
    }
}

TEST(GeneratedPattern, UserValueOfAnIndexSetParameterIsKept)
{
    ProbeRun p(Sets{{"N", "0"}});
    auto* probe = static_cast<KT_PROBE*>(p.run.Model());
    EXPECT_EQ(probe->Y.ElementCount(), 0);
    EXPECT_EQ(p.run.Models().front().countResult, 2);
}

}  // namespace

// A class that states no equations of its own.
class KT_QUIET : public KT_GENERICMODEL {
#define KT_CLASS KT_QUIET
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "quiet/quiet.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_QUIET
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "quiet/quiet.def"
#define KT_TYPE_ID "Model QUIET\tV7.2"
#include "declaring_class.inc"

namespace {

KT_ModelType* QuietFactory() { return kt::Factory<KT_QUIET>(); }

TEST(GeneratedPattern, ClassWithoutStatementsPassesTheBaseCountOn)
{
    kt::GenericModelResults().count = 3;
    kt::GenericModelResults().symbolic = 3;
    {
        kt::sim::Run run(QuietFactory, "QUIET");
        KT_ModelType::m_stLastGroup = 17;
        run.Execute();
        auto* quiet = static_cast<KT_QUIET*>(run.Model());
        const kt::sim::ModelRun& r = run.Models().front();
        EXPECT_EQ(r.countResult, 3);
        EXPECT_EQ(r.symbolicResult, 3);
        EXPECT_EQ(quiet->m_nFirstGroup, 17);
        EXPECT_EQ(quiet->m_nLocalEqns, 0);
        EXPECT_EQ(quiet->m_nLocalNonZeros, 0);
        std::vector<kt::Event::Kind> symbolic;
        for (size_t i = r.symbolicBegin; i < r.symbolicEnd; ++i) symbolic.push_back(kt::GetJournal().events[i].kind);
        EXPECT_EQ(symbolic, std::vector<kt::Event::Kind>{kt::Event::ResetExpr});
    }
    kt::GenericModelResults() = kt::GenericResults{};
}

}  // namespace
