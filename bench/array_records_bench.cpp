// What an array's index holds at its most while its elements are made whole: its records are
// reserved once, where a buffer left to double held its old copy and its new one at once (LHHW's
// adsorption exponents, 1.6 million records, took some 50 MiB more resident that way). The peak is
// read as bytes held, not as resident pages: the C++ heap counted here as it is asked for, beside the
// runtime's blocks as its ceiling counts them, at each C++ allocation; and how often the records
// buffer moved.
#include "kt_base.h"
#include "kt_journal.h"
#include "kt_runtime.h"
#include "kt_templates.h"
#include "ktsim.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

// ---- the C++ heap, its bytes held counted --------------------------------------

namespace {

std::atomic<long long> g_heapBytes{0};
// Set only once the runtime's allocator is up: reading its figures inside operator new before
// then would make it, and allocate, from within an allocation.
std::atomic<bool> g_measuring{false};
long long g_peakBytes = 0;

long long RuntimeBlockBytes()
{
    const kt::AllocStats s = kt::GetAllocStats();
    return s.liveBytes + s.live * kt::kBlockBookkeeping;
}

// Each block carries its size ahead of it, as far ahead as its alignment asks, so that an unsized
// delete knows what it gives back.
struct alignas(std::max_align_t) Head {
    std::size_t size;
    std::size_t offset;
};

void* TakeBlock(std::size_t n, std::size_t align)
{
    align = std::max(align, alignof(Head));
    const std::size_t ahead = (sizeof(Head) + align - 1) / align * align;
    void* raw = nullptr;
    if (posix_memalign(&raw, align, ahead + std::max<std::size_t>(n, 1)) != 0) return nullptr;
    char* p = static_cast<char*>(raw) + ahead;
    Head* h = reinterpret_cast<Head*>(p) - 1;
    h->size = n;
    h->offset = ahead;
    const long long held = g_heapBytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed) + static_cast<long long>(n);
    if (g_measuring.load(std::memory_order_relaxed)) g_peakBytes = std::max(g_peakBytes, held + RuntimeBlockBytes());
    return p;
}

[[gnu::noinline]] void GiveBack(void* p) noexcept
{
    if (!p) return;
    Head* h = static_cast<Head*>(p) - 1;
    g_heapBytes.fetch_sub(static_cast<long long>(h->size), std::memory_order_relaxed);
    std::free(static_cast<char*>(p) - h->offset);
}

void* TakeOrThrow(std::size_t n, std::size_t align = alignof(std::max_align_t))
{
    if (void* p = TakeBlock(n, align)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return TakeOrThrow(n); }
void* operator new[](std::size_t n) { return TakeOrThrow(n); }
void* operator new(std::size_t n, std::align_val_t a) { return TakeOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return TakeOrThrow(n, static_cast<std::size_t>(a)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return TakeBlock(n, alignof(std::max_align_t)); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return TakeBlock(n, alignof(std::max_align_t)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return TakeBlock(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return TakeBlock(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { GiveBack(p); }
void operator delete[](void* p) noexcept { GiveBack(p); }
void operator delete(void* p, std::size_t) noexcept { GiveBack(p); }
void operator delete[](void* p, std::size_t) noexcept { GiveBack(p); }
void operator delete(void* p, std::align_val_t) noexcept { GiveBack(p); }
void operator delete[](void* p, std::align_val_t) noexcept { GiveBack(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { GiveBack(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { GiveBack(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { GiveBack(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { GiveBack(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { GiveBack(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { GiveBack(p); }

namespace {

constexpr double kMiB = 1 << 20;

long long HeldNow() { return g_heapBytes.load(std::memory_order_relaxed) + RuntimeBlockBytes(); }

// The peak and the records' moves over what runs between Begin and End.
struct Watch {
    long long held = 0, peak = 0, moves = 0, ceilingPeak = 0;
    long long startMoves = 0;
    void Begin()
    {
        g_peakBytes = HeldNow();
        kt::ResetAllocationPeak();
        startMoves = kt::RecordBufferMoves();
        g_measuring = true;
    }
    void End()
    {
        g_measuring = false;
        held = HeldNow();
        peak = std::max(g_peakBytes, held);
        moves = kt::RecordBufferMoves() - startMoves;
        ceilingPeak = kt::GetAllocStats().peakBytes;
    }
    void Report(benchmark::State& state, long long before) const
    {
        state.counters["peak_MiB"] = static_cast<double>(peak - before) / kMiB;
        state.counters["held_MiB"] = static_cast<double>(held - before) / kMiB;
        // What was held at the peak and let go by the end: a buffer's old copy.
        state.counters["transient_MiB"] = static_cast<double>(peak - held) / kMiB;
        state.counters["record_moves"] = static_cast<double>(moves);
    }
};

void Give(KT_Set& set, const XRValue& value)
{
    KT_Value v(value, 0);
    set.Assign(&v);
}

// The index alone, the shape of LHHW's adsorption exponents: components by reactions by terms,
// the terms given last. Components named at unequal lengths, the shortest first, as the first
// record does not tell.
void Reindex(benchmark::State& state, const char* names, int components)
{
    const int terms = static_cast<int>(state.range(0));
    // The index's own bytes, not the journal's; 1.6 million elements fill the host's ceiling alone.
    kt::SetAllocationCeiling(8LL << 30);
    kt::GetJournal().enabled = false;
    Watch w;
    long long before = 0;
    int elements = 0;
    for (auto _ : state) {
        kt::ClearJournal();
        KT_STRINGSET comps;
        KT_INTEGERSET reactions, t;
        KT_ARRAY_SII<KT_NOTYPE, KT_NOTYPE> a;
        (*a).SetDim(comps, reactions, t);
        Give(comps, KT_StrSetValue(names));
        Give(reactions, KT_IntSetValue(1, 2));
        const KT_IntSetValue given(1, terms);
        before = HeldNow();
        w.Begin();
        Give(t, given);
        w.End();
        elements = a.ElementCount();
    }
    kt::GetJournal().enabled = true;
    kt::SetAllocationCeiling(0);
    if (elements != 2 * components * terms) return state.SkipWithError("not every element was made");
    w.Report(state, before);
    state.counters["elements"] = elements;
    state.SetItemsProcessed(state.iterations() * elements);
    kt::ClearJournal();
}

// The host's LHHW --components A,B --set NR=2 --set NTERM=N --set 'NTERMS(1)=N' --set 'NTERMS(2)=N':
// its assignments and passes under the host's ceilings; at 400000 the run fills 640 MiB.
void Lhhw(benchmark::State& state)
{
    const std::string n = std::to_string(state.range(0));
    kt::sim::Options o;
    o.components = {"A", "B"};
    o.haveComponents = true;
    o.sets = {{"NR", "2"}, {"NTERM", n}, {"NTERMS(1)", n}, {"NTERMS(2)", n}};
    Watch w;
    long long before = 0;
    bool executed = false;
    std::string error;
    for (auto _ : state) {
        kt::ClearJournal();
        before = HeldNow();
        w.Begin();
        {
            kt::sim::Run run(kt::sim::LinkedFactory("LHHW"), "LHHW");
            if (!run.Model()) return state.SkipWithError("cannot create LHHW");
            error.clear();
            executed = run.Apply(o, error) && run.Execute(o.level, o.context, &error);
            w.End();
        }
        kt::ClearJournal();
    }
    w.Report(state, before);
    // As the runtime's ceiling counts what the run held at its most, the journal with it.
    state.counters["ceiling_peak_MiB"] = static_cast<double>(w.ceilingPeak) / kMiB;
    state.counters["executed"] = executed;
}

}  // namespace

BENCHMARK_CAPTURE(Reindex, A_B, "A\"B\"", 2)->Arg(25000)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reindex, A_WATER, "A\"WATER\"", 2)->Arg(400000)->Unit(benchmark::kMillisecond);
BENCHMARK(Lhhw)->Arg(17000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    // The runtime's allocator made before any figure of it is read from within an allocation.
    (void)kt::GetAllocStats();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
