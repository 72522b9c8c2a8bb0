#pragma once
// What the pass benchmarks share: every heap allocation of the process counted, one model built
// through the harness, and its two passes repeated as the solver runs them, with what each
// allocates and, for the symbolic pass, the tokens it sends. Include in one source file per
// benchmark program (it replaces the global allocation operators).
#include "ktsim.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

// ---- every C++ heap allocation of the process, counted ----------------------------

namespace {
std::atomic<long long> g_heapAllocations{0};

void* CountedAlloc(std::size_t n, std::size_t align = 0)
{
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    if (n == 0) n = 1;
    void* p = nullptr;
    if (align > alignof(std::max_align_t)) {
        if (posix_memalign(&p, align, n) != 0) p = nullptr;
    } else {
        p = std::malloc(n);
    }
    return p;
}

// Out of line, so the compiler does not pair an inlined new with this free and warn.
[[gnu::noinline]] void CountedFree(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t n)
{
    if (void* p = CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n)
{
    if (void* p = CountedAlloc(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a)
{
    if (void* p = CountedAlloc(n, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a)
{
    if (void* p = CountedAlloc(n, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return CountedAlloc(n); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return CountedAlloc(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return CountedAlloc(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }

namespace kt_bench {

// One model built through the harness once; its runs give the results and buffer sizes
// each repeated pass must reproduce.
struct Fixture {
    std::string model;
    std::string key;
    std::unique_ptr<kt::sim::Run> run;
    std::vector<std::vector<int>> p, q;  // cursor buffers per equation model, as the harness sizes them
    long long tokens = 0;                // tokens one symbolic pass sends
    long long modelBytes = 0;            // what the model holds in runtime blocks once built
    long long journalBytes = 0;          // what the journal of the recorded run holds
    long long listingLines = 0;
    std::string error;
};

inline bool IsToken(kt::Event::Kind k)
{
    using E = kt::Event;
    return k == E::Op || k == E::TermInt || k == E::TermReal || k == E::TermText || k == E::TermVar ||
           k == E::TermIter;
}

// One model alive at a time: a run resets the globals the previous model still refers to.
inline std::unique_ptr<Fixture> g_fixture;

// "C7", "S12": built by appending, which GCC 12 does not misreport as an overlapping copy.
inline std::string Numbered(char prefix, int i)
{
    std::string s(1, prefix);
    s += std::to_string(i);
    return s;
}

// A fixture per model and configuration (key); built anew when the key changes.
inline Fixture& Build(const std::string& model, const std::string& key, const kt::sim::Options& o)
{
    if (g_fixture && g_fixture->key == key) return *g_fixture;
    g_fixture.reset();
    g_fixture = std::make_unique<Fixture>();
    Fixture& f = *g_fixture;
    f.model = model;
    f.key = key;

    kt::GetJournal().enabled = true;

    f.run = std::make_unique<kt::sim::Run>(kt::sim::LinkedFactory(model), model);
    if (!f.run->Model()) {
        f.error = "cannot create " + model;
        return f;
    }
    if (!f.run->Apply(o, f.error)) return f;
    if (!f.run->Execute(o.level, o.context, &f.error)) return f;

    const auto& ev = kt::GetJournal().events;
    for (const kt::sim::ModelRun& r : f.run->Models()) {
        if (r.countResult < 0 || r.symbolicResult < 0) f.error = "a pass of " + model + " failed";
        for (size_t i = r.symbolicBegin; i < r.symbolicEnd; ++i)
            if (IsToken(ev[i].kind)) ++f.tokens;
        f.p.push_back(r.pBuffer);
        f.q.push_back(r.qBuffer);
    }
    f.modelBytes = kt::GetAllocStats().liveBytes;
    f.journalBytes = kt::JournalBytes();
    const std::string listing = f.run->Listing();
    f.listingLines = static_cast<long long>(std::count(listing.begin(), listing.end(), '\n'));
    // The passes below run as the solver would run them: nothing recorded.
    kt::ClearJournal();
    kt::GetJournal().enabled = false;
    return f;
}

struct Allocs {
    long long runtime = 0, heap = 0;
};

inline Allocs Now() { return {kt::GetAllocStats().allocations, g_heapAllocations.load(std::memory_order_relaxed)}; }

// The counting pass over every equation model; false when a result differs from the first run.
inline bool CountPass(Fixture& f)
{
    const auto& runs = f.run->Models();
    kt::SetPhase(kt::Phase::Count);
    KT_ModelType::m_stLastGroup = runs.empty() ? 0 : runs.front().groupBase;
    bool same = true;
    for (const auto& r : runs) {
        kt::SetCurrentModel(r.model);
        same &= r.model->SetUpEquations() == r.countResult;
    }
    kt::SetPhase(kt::Phase::None);
    return same;
}

inline bool SymbolicPass(Fixture& f)
{
    const auto& runs = f.run->Models();
    kt::SetPhase(kt::Phase::Symbolic);
    bool same = true;
    for (size_t i = 0; i < runs.size(); ++i) {
        std::vector<int>& pb = f.p[i];
        std::vector<int>& qb = f.q[i];
        int* p = pb.data();
        int* q = qb.data();
        kt::SetCursorLimit(p + pb.size() - 1, q + qb.size() - 1);
        kt::SetCurrentModel(runs[i].model);
        same &= runs[i].model->JacPattern(p, q, nullptr) == runs[i].symbolicResult;
        same &= p - pb.data() == runs[i].cursorMoved;
    }
    kt::SetCursorLimit(nullptr, nullptr);
    kt::SetPhase(kt::Phase::None);
    return same;
}

// points > 0: the model's size is counted per point too.
template <bool (*Pass)(Fixture&)>
void PassesPer(benchmark::State& state, const std::string& model, const std::string& key,
               const kt::sim::Options& options, double points)
{
    Fixture& f = Build(model, key, options);
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    // Counted only inside the pass, so the benchmark loop's own bookkeeping does not show.
    Allocs total;
    bool same = true;
    for (auto _ : state) {
        Allocs before = Now();
        same &= Pass(f);
        Allocs after = Now();
        total.runtime += after.runtime - before.runtime;
        total.heap += after.heap - before.heap;
    }
    if (!same) state.SkipWithError("a repeated pass did not reproduce the first run");
    // Nothing is recorded while the journal is off: a pass that still journals shows here.
    state.counters["journal_events"] = static_cast<double>(kt::GetJournal().events.size());
    state.counters["model_bytes"] = static_cast<double>(f.modelBytes);
    if (points > 0) state.counters["bytes_per_point"] = static_cast<double>(f.modelBytes) / points;
    if (f.listingLines > 0)
        state.counters["journal_bytes_per_line"] =
            static_cast<double>(f.journalBytes) / static_cast<double>(f.listingLines);
    state.counters["runtime_allocs"] = benchmark::Counter(static_cast<double>(total.runtime), benchmark::Counter::kAvgIterations);
    state.counters["heap_allocs"] = benchmark::Counter(static_cast<double>(total.heap), benchmark::Counter::kAvgIterations);
    if (Pass == SymbolicPass) {
        state.counters["tokens"] = static_cast<double>(f.tokens);
        state.counters["tokens_per_s"] =
            benchmark::Counter(static_cast<double>(f.tokens), benchmark::Counter::kIsIterationInvariantRate);
    }
}

template <bool (*Pass)(Fixture&)>
void Passes(benchmark::State& state, const std::string& model, const std::string& key, const kt::sim::Options& options)
{
    PassesPer<Pass>(state, model, key, options, 0);
}

// Registers the two passes of a model in a configuration, then runs the benchmarks; a model over
// points reports its bytes per point.
inline void RegisterPasses(const std::string& model, const std::string& suffix, const kt::sim::Options& o,
                           double points = 0)
{
    const std::string key = model + suffix;
    benchmark::RegisterBenchmark(("CountPass/" + key).c_str(), PassesPer<CountPass>, model, key, o, points);
    benchmark::RegisterBenchmark(("SymbolicPass/" + key).c_str(), PassesPer<SymbolicPass>, model, key, o, points);
}

inline int RunAll(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    g_fixture.reset();
    benchmark::Shutdown();
    return 0;
}

}  // namespace kt_bench
