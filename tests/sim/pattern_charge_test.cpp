// The Jacobian pattern's cursor buffers count against the byte ceiling as the counting pass
// registers their non-zeros, and a pattern refused there stops the pass instead of walking the rest.
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_journal.h"
#include "ktsim.h"
#include "host_args.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// What the counting pass's innermost loop did: its bodies, and the pattern's bytes as each began.
struct Walked {
    long long bodies = 0;
    long long firstBytes = -1, lastBytes = -1;
};
Walked g_walked;

}  // namespace

class KT_PATTERNPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_PATTERNPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "nestprobe.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_PATTERNPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "nestprobe.def"
#define KT_TYPE_ID "Model PATTERNPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_PATTERNPROBE::Assignments(kt::Assigner&) {}

// N x M equations of three non-zeros each (X and the two loop indices), a Sigma over M in the
// last: its pattern grows as the product of the sets a user gives.
template <class P>
void KT_PATTERNPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    using kt::Over;
    x.stmt([&] { x.eq("KT_Eqn1", Minus(Y, X)); });
    x.stmt([&] {
        x.each(Over(N), [&](auto i) {
            x.each(Over(M), [&](auto j) {
                if constexpr (!P::symbolic) {
                    const long long bytes = kt::GetAllocStats().patternBytes;
                    if (g_walked.firstBytes < 0) g_walked.firstBytes = bytes;
                    g_walked.lastBytes = bytes;
                    ++g_walked.bodies;
                }
                x.eq("KT_Eqn2", Minus(X, Times(i, j)));
            });
        });
    });
    x.stmt([&] {
        x.each(Over(N), [&](auto i) { x.eq("KT_Eqn3", Minus(Z, Times(i, Sigma(Over(M), [&](auto j) { return Times(j, W); })))); });
    });
}

namespace {

KT_ModelType* MakePatternProbe() { return kt::Factory<KT_PATTERNPROBE>(); }

std::unique_ptr<kt::sim::Run> ProbeRun(const std::string& n, const std::string& m)
{
    auto run = std::make_unique<kt::sim::Run>(MakePatternProbe, "PATTERNPROBE");
    kt::sim::Options o;
    o.sets = {{"N", n}, {"M", m}};
    std::string error;
    EXPECT_TRUE(run->Apply(o, error)) << error;
    return run;
}

struct Ceilings {
    ~Ceilings()
    {
        kt::SetAllocationCeiling(0);
        kt::SetJournalCeiling(0);
    }
};

const kt::Refusal* PatternRefusal(const kt::Event** at = nullptr)
{
    for (const kt::Event& e : kt::GetJournal().events)
        if (const kt::Refusal* r = e.refusal(); r && r->what == kt::Refusal::Pattern) {
            if (at) *at = &e;
            return r;
        }
    return nullptr;
}

TEST(PatternCharge, BuffersHeldUnderTheCeilingFromTheCountsAndGivenBack)
{
    const kt::AllocStats start = kt::GetAllocStats();
    g_walked = {};
    {
        auto run = ProbeRun("{1:20}", "{1:30}");
        run->Execute();
        const kt::sim::ModelRun& r = run->Models().front();
        ASSERT_GE(r.countResult, 0);
        EXPECT_EQ(r.symbolicResult, r.countResult);
        EXPECT_EQ(r.nonZeros, 2 + 20 * 30 * 3 + 20 * (2 + 30 * 2));
        // Each of the loop's equations took its three non-zeros' cursors as it was counted.
        EXPECT_EQ(g_walked.bodies, 20 * 30);
        EXPECT_EQ(g_walked.lastBytes - g_walked.firstBytes, (20 * 30 - 1) * 3 * kt::kPatternBytesEach);
        // Both buffers, a spare each, held while the run keeps them: what the ceiling counts.
        const long long buffers = (r.nonZeros + 1) * kt::kPatternBytesEach;
        EXPECT_EQ(static_cast<long long>(r.pBuffer.size() + r.qBuffer.size()) * static_cast<long long>(sizeof(int)), buffers);
        const kt::AllocStats held = kt::GetAllocStats();
        EXPECT_EQ(held.patternBytes - start.patternBytes, buffers);
        EXPECT_GE(held.peakBytes, kt::BlockBytes(held));
        EXPECT_EQ(PatternRefusal(), nullptr);
        // Counted again, the buffers of the count before go first.
        run->Count();
        EXPECT_EQ(kt::GetAllocStats().patternBytes - start.patternBytes, buffers);
    }
    const kt::AllocStats end = kt::GetAllocStats();
    EXPECT_EQ(end.patternBytes, start.patternBytes);
    EXPECT_EQ(end.live, start.live);
    EXPECT_EQ(kt::BlockBytes(end), kt::BlockBytes(start));
}

TEST(PatternCharge, PassRefusedPastTheCeilingStopsAndTellsWhatSizedIt)
{
    Ceilings restore;
    const kt::AllocStats start = kt::GetAllocStats();
    g_walked = {};
    {
        // A million equations, when the ceiling leaves room for a few thousand non-zeros.
        auto run = ProbeRun("{1:1000}", "{1:1000}");
        run->Assign(5, 7);
        constexpr long long kRoom = 4096 * kt::kPatternBytesEach;
        // The journal stops at its own bound, so that what is left goes to the pattern.
        kt::SetJournalCeiling(kt::JournalBytes() + (64 << 10));
        const long long ceiling = kt::BlockBytes(kt::GetAllocStats()) + kt::JournalCeiling() + kRoom;
        kt::SetAllocationCeiling(ceiling);
        kt::ResetAllocationPeak();
        run->Count();
        run->Symbolic();
        const kt::sim::ModelRun& r = run->Models().front();
        EXPECT_EQ(r.countResult, -1);
        EXPECT_TRUE(r.patternRefused);
        // Stopped at the refusal: no more registered than the room holds, and the loop ran on for
        // no element past it.
        EXPECT_LE(r.nonZeros, (kRoom + (64 << 10)) / kt::kPatternBytesEach);
        EXPECT_GE(r.nonZeros, kRoom / kt::kPatternBytesEach - 1);
        EXPECT_LE(g_walked.bodies, r.nonZeros / 3 + 1);
        // Its symbolic pass did not run: no buffers past the ceiling.
        EXPECT_EQ(r.symbolicResult, -1);
        EXPECT_TRUE(r.pBuffer.empty());
        EXPECT_EQ(r.symbolicBegin, r.symbolicEnd);
        EXPECT_LE(kt::GetAllocStats().peakBytes, ceiling);
        const kt::Event* at = nullptr;
        const kt::Refusal* facts = PatternRefusal(&at);
        ASSERT_NE(facts, nullptr);
        EXPECT_TRUE(facts->bytes);
        EXPECT_EQ(facts->path, "PATTERNPROBE");
        EXPECT_EQ(facts->count, static_cast<double>(r.nonZeros + 1));
        EXPECT_EQ(facts->limit, ceiling);
        EXPECT_EQ(facts->each, kt::kPatternBytesEach);
        EXPECT_EQ(facts->need, facts->count * static_cast<double>(kt::kPatternBytesEach));
        EXPECT_GT(facts->need + static_cast<double>(facts->held), static_cast<double>(ceiling));
        EXPECT_LE(facts->held, ceiling);
        ASSERT_TRUE(at->extended());
        EXPECT_EQ(at->extra().text2, "N={1:1000}\nM={1:1000}");
        EXPECT_EQ(at->text, kt::RefusalText(*facts));
        // Journalled once, though the pass had a million equations more to count.
        int refusals = 0;
        for (const kt::Event& e : kt::GetJournal().events)
            if (const kt::Refusal* f = e.refusal(); f && f->what == kt::Refusal::Pattern) ++refusals;
        EXPECT_EQ(refusals, 1);
    }
    EXPECT_EQ(kt::GetAllocStats().patternBytes, start.patternBytes);
}

// The run of the host's arguments, with nothing of its pattern refused under the host's ceilings.
void RunUnrefused(kt::sim::Run& run, const kt_test::HostArgs& h)
{
    std::string error;
    ASSERT_TRUE(run.Apply(h.options, error)) << error;
    ASSERT_TRUE(run.Execute(5, 7, &error)) << error;
    ASSERT_EQ(PatternRefusal(), nullptr);
}

// The Ziegler-Natta sites' sums over the sites: a pattern as large as the square of the sites,
// refused at a ceiling that holds the run's models, named by the value that sized the sites.
TEST(PatternCharge, ZieglerNattaSitesNamedBesideTheRefusedPattern)
{
    Ceilings restore;
    const kt_test::HostArgs h = kt_test::ReadHostArgs(
        "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
        "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
        "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
        "--set 'RS.REACTION(\"PROPAGATION\")=Yes' --set NSITES=200 --set RS.NSITES=200");
    ASSERT_EQ(h.error, "");
    kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
    ASSERT_NO_FATAL_FAILURE(RunUnrefused(run, h));
    // Counted again where the ceiling leaves 256 KiB beside what the models and the journal hold.
    kt::SetJournalCeiling(kt::JournalBytes() + (256 << 10));
    const long long pattern = kt::GetAllocStats().patternBytes;
    const long long ceiling = kt::BlockBytes(kt::GetAllocStats()) - pattern + kt::JournalCeiling() + (256 << 10);
    ASSERT_GT(pattern, 512 << 10);
    kt::SetAllocationCeiling(ceiling);
    run.Count();
    run.Symbolic();
    const kt::Event* at = nullptr;
    const kt::Refusal* facts = PatternRefusal(&at);
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->path, "ZIEGLERNATTA4");
    EXPECT_EQ(facts->limit, ceiling);
    ASSERT_TRUE(at->extended());
    // The sets its loops walk: the model's own sites among them, not the structure's.
    const std::string sizedBy = "\n" + at->extra().text2 + "\n";
    EXPECT_NE(sizedBy.find("\nNSITES=200\n"), std::string::npos) << sizedBy;
    EXPECT_EQ(sizedBy.find("RS.NSITES"), std::string::npos) << sizedBy;
    for (const kt::sim::ModelRun& r : run.Models())
        if (r.patternRefused) EXPECT_TRUE(r.pBuffer.empty()) << r.path;
}

// A refused block ends the counting pass: the blocks after it are neither counted nor stated,
// for each would only be refused in turn. The work asserted is the groups the pass registered
// (every block walked registers its statements' groups before it meets a refusal).
TEST(PatternCharge, CountingStopsAtTheBlockRefused)
{
    Ceilings restore;
    const kt_test::HostArgs h = kt_test::ReadHostArgs("STRIPPER --components A,B --set NSTAGE=40");
    ASSERT_EQ(h.error, "");
    kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
    ASSERT_NO_FATAL_FAILURE(RunUnrefused(run, h));
    // Room for the top block and about half of the stages' patterns after it; the journal stops at
    // its own bound, so that what is left goes to the pattern.
    const auto& models = run.Models();
    long long top = 0, stages = 0;
    for (size_t i = 0; i < models.size(); ++i) {
        ASSERT_GE(models[i].countResult, 0) << models[i].path;
        (i == 0 ? top : stages) += models[i].nonZeros + 1;
    }
    kt::SetJournalCeiling(kt::JournalBytes() + (8 << 10));
    const long long pattern = kt::GetAllocStats().patternBytes;
    const long long ceiling =
        kt::BlockBytes(kt::GetAllocStats()) - pattern + kt::JournalCeiling() + (top + stages / 2) * kt::kPatternBytesEach;
    kt::SetAllocationCeiling(ceiling);
    run.Count();
    run.Symbolic();
    size_t refused = models.size();
    for (size_t i = 0; i < models.size() && refused == models.size(); ++i)
        if (models[i].patternRefused) refused = i;
    ASSERT_GT(refused, 0u);
    ASSERT_LT(refused + 2, models.size()) << "no stage after the refused one";
    for (size_t i = 0; i < refused; ++i) EXPECT_GE(models[i].countResult, 0) << models[i].path;
    // No group past the refused block's own, and none of the blocks after it stated.
    for (size_t i = refused + 1; i < models.size(); ++i) {
        EXPECT_EQ(models[i].groupBase, KT_ModelType::m_stLastGroup) << models[i].path;
        EXPECT_EQ(models[i].countResult, -1) << models[i].path;
        EXPECT_EQ(models[i].symbolicResult, -1) << models[i].path;
        EXPECT_EQ(models[i].symbolicBegin, models[i].symbolicEnd) << models[i].path;
    }
}

}  // namespace
