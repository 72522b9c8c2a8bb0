// Times the construction, the assignments and the two passes of a column stage at a realistic
// size (50 components, 10 feeds above and 10 on the stage, 5 connections per draw and relief, 4
// panels; and an inner stage with reverse flow), the passes again at 100 and 1,000 components,
// and counts what each allocates.
#include "pass_bench.h"

namespace {

using namespace kt_bench;

// The configuration of the benchmarks: the model and what the host would be given.
struct Setup {
    std::string label;
    std::string model;
    kt::sim::Options options;
};

constexpr int kComponents = 50;
constexpr int kFeeds = 10;
constexpr int kDraws = 5;

std::vector<std::string> Names(char prefix, int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(Numbered(prefix, i));
    return out;
}

template <class Body>
void Counted(benchmark::State& state, Body&& body)
{
    Allocs total;
    for (auto _ : state) {
        Allocs before = Now();
        body();
        Allocs after = Now();
        total.runtime += after.runtime - before.runtime;
        total.heap += after.heap - before.heap;
    }
    state.counters["runtime_allocs"] = benchmark::Counter(static_cast<double>(total.runtime), benchmark::Counter::kAvgIterations);
    state.counters["heap_allocs"] = benchmark::Counter(static_cast<double>(total.heap), benchmark::Counter::kAvgIterations);
}

// The factory's object: 419 members built and registered, then released.
void Construction(benchmark::State& state, const Setup& setup)
{
    Fixture& f = Build(setup.model, setup.label, setup.options);
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    auto factory = kt::sim::LinkedFactory(setup.model);
    kt::SetPhase(kt::Phase::Construct);
    Counted(state, [&] {
        KT_ModelType* m = factory();
        benchmark::DoNotOptimize(m);
        if (m) m->Release();
    });
    kt::SetPhase(kt::Phase::None);
}

// One more call of the assignments on the configured stage, as the runtime repeats them.
void Assignments(benchmark::State& state, const Setup& setup)
{
    Fixture& f = Build(setup.model, setup.label, setup.options);
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    KT_ModelType* m = f.run->Model();
    kt::SetPhase(kt::Phase::Assign);
    kt::SetCurrentModel(m);
    Counted(state, [&] { benchmark::DoNotOptimize(m->ExecuteAssignments(5, 7)); });
    kt::SetPhase(kt::Phase::None);
}

// The stage with n components, every feed and draw connected, 4 panels.
Setup StageWith(int components)
{
    Setup s;
    s.model = "STAGE";
    s.options.components = Names('C', components);
    s.options.haveComponents = true;
    s.options.connections = {{"FAB", Names('A', kFeeds)},     {"FON", Names('O', kFeeds)},
                             {"LIQDRAW", Names('L', kDraws)}, {"VAPDRAW", Names('V', kDraws)},
                             {"LIQ1DRAW", Names('P', kDraws)}, {"LIQ2DRAW", Names('Q', kDraws)},
                             {"RELIEF", Names('R', kDraws)}};
    std::string ons = "{";
    for (auto& n : Names('O', kFeeds)) ons += (ons.size() > 1 ? "," : "") + n;
    s.options.sets = {{"ONS", ons + "}"}, {"NHYPASS", "4"}};
    s.label = "STAGE/components:" + std::to_string(components) + "/feeds:" + std::to_string(kFeeds) + "+" +
              std::to_string(kFeeds) + "/draws:" + std::to_string(kDraws) + "/panels:4";
    return s;
}

void Register()
{
    Setup s = StageWith(kComponents);
    benchmark::RegisterBenchmark(("Construction/" + s.label).c_str(), Construction, s);
    benchmark::RegisterBenchmark(("Assignments/" + s.label).c_str(), Assignments, s);
    benchmark::RegisterBenchmark(("CountPass/" + s.label).c_str(), Passes<CountPass>, s.model, s.label, s.options);
    benchmark::RegisterBenchmark(("SymbolicPass/" + s.label).c_str(), Passes<SymbolicPass>, s.model, s.label, s.options);
    // An inner stage whose vapour may flow back: the outlet's mixing in three arms per component.
    Setup r = s;
    r.options.sets.back() = {"NHYPASS", "0"};
    r.options.sets.push_back({"REVERSEFLOW", "true"});
    r.options.sets.push_back({"STAGENUMBER", "2"});
    r.label = "STAGE/components:" + std::to_string(kComponents) + "/feeds:" + std::to_string(kFeeds) + "+" +
              std::to_string(kFeeds) + "/draws:" + std::to_string(kDraws) + "/reverse";
    benchmark::RegisterBenchmark(("CountPass/" + r.label).c_str(), Passes<CountPass>, r.model, r.label, r.options);
    benchmark::RegisterBenchmark(("SymbolicPass/" + r.label).c_str(), Passes<SymbolicPass>, r.model, r.label, r.options);
    // Many components: a pass's cost per component must not grow with their number.
    for (int components : {100, 1000}) {
        Setup m = StageWith(components);
        benchmark::RegisterBenchmark(("CountPass/" + m.label).c_str(), Passes<CountPass>, m.model, m.label, m.options);
        benchmark::RegisterBenchmark(("SymbolicPass/" + m.label).c_str(), Passes<SymbolicPass>, m.model, m.label,
                                     m.options);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Register();
    return kt_bench::RunAll(argc, argv);
}
