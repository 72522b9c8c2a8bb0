// The reactor vessel with 50 components and 3 feeds: construction, declaration, dimensions and
// assignments, timed, with the runtime's and the heap's allocations of each.
#include "pass_bench.h"
#include "reactorbase2.h"

namespace {

using namespace kt_bench;

// The configuration of the benchmarks: the model and what the host would be given.
struct Setup {
    std::string label;
    std::string model;
    kt::sim::Options options;
};

constexpr int kComponents = 50;
constexpr int kFeeds = 3;

Setup Vessel()
{
    Setup s;
    s.model = "REACTORBASE2";
    for (int i = 1; i <= kComponents; ++i) s.options.components.push_back(Numbered('C', i));
    s.options.haveComponents = true;
    std::vector<std::string> feeds;
    for (int i = 1; i <= kFeeds; ++i) feeds.push_back(Numbered('S', i));
    s.options.connections = {{"IN_F", feeds}};
    // A stirred tank with both solid substreams, so every skip point is passed.
    s.options.sets = {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}, {"SOLIDSPRESENT", "Yes"},
                      {"STREAMCLASS", "MCINCPSD"}, {"NC_IN_FEED(\"S1\")", "Yes"}, {"CI_IN_FEED(\"S2\")", "Yes"}};
    s.options.componentLists = {{"NC1", {"COAL"}}, {"CI1", {"SAND"}}};
    s.label = "REACTORBASE2/components:" + std::to_string(kComponents) + "/feeds:" + std::to_string(kFeeds);
    return s;
}

// The plug-flow vessel with the same feeds and both solid substreams: the delays, the run-time
// conditionals and the inlet property sub-model of several feeds.
Setup PlugFlow()
{
    Setup s = Vessel();
    s.options.sets[0] = {"RTYPE", "PFR"};
    s.options.sets[1] = {"VALIDPHASES", "Vapor-Liquid-Liquid"};
    s.options.sets.push_back({"CI_IN_FEED(\"S3\")", "Yes"});
    s.label = "REACTORBASE2/PFR/components:" + std::to_string(kComponents) + "/feeds:" + std::to_string(kFeeds);
    return s;
}

void Count(benchmark::State& state, Allocs total)
{
    state.counters["runtime_allocs"] = benchmark::Counter(static_cast<double>(total.runtime), benchmark::Counter::kAvgIterations);
    state.counters["heap_allocs"] = benchmark::Counter(static_cast<double>(total.heap), benchmark::Counter::kAvgIterations);
}

// Construction with the flag false (members only), then the declarations (Construct) on their own.
void Construction(benchmark::State& state, bool declare)
{
    g_fixture.reset();
    kt::GetJournal().enabled = false;
    Allocs total;
    for (auto _ : state) {
        Allocs before = Now();
        void* p = HostNew(sizeof(KT_REACTORBASE2));
        auto* m = ::new (p) KT_REACTORBASE2(false);
        if (declare) m->Construct();
        Allocs after = Now();
        total.runtime += after.runtime - before.runtime;
        total.heap += after.heap - before.heap;
        state.PauseTiming();
        m->AddRef();
        m->Release();
        kt::ResetGlobals();
        state.ResumeTiming();
    }
    Count(state, total);
}

template <class Step>
void OnTheVessel(benchmark::State& state, Step step)
{
    const Setup s = Vessel();
    Fixture& f = Build(s.model, s.label, s.options);
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    KT_ModelType* m = f.run->Model();
    Allocs total;
    for (auto _ : state) {
        Allocs before = Now();
        step(m);
        Allocs after = Now();
        total.runtime += after.runtime - before.runtime;
        total.heap += after.heap - before.heap;
    }
    Count(state, total);
}

void Register()
{
    const std::string label = Vessel().label;
    benchmark::RegisterBenchmark(("Construct/" + label).c_str(), Construction, false);
    benchmark::RegisterBenchmark(("ConstructAndDeclare/" + label).c_str(), Construction, true);
    benchmark::RegisterBenchmark(("SetDims/" + label).c_str(), [](benchmark::State& s) {
        OnTheVessel(s, [](KT_ModelType* m) {
            kt::SetPhase(kt::Phase::Dims);
            m->SetDims();
            kt::SetPhase(kt::Phase::None);
        });
    });
    benchmark::RegisterBenchmark(("Assignments/" + label).c_str(), [](benchmark::State& s) {
        OnTheVessel(s, [](KT_ModelType* m) {
            kt::SetPhase(kt::Phase::Assign);
            kt::SetCurrentModel(m);
            m->ExecuteAssignments(5, 7);
            kt::SetCurrentModel(nullptr);
            kt::SetPhase(kt::Phase::None);
        });
    });
    for (const Setup& v : {Vessel(), PlugFlow()}) {
        benchmark::RegisterBenchmark(("CountPass/" + v.label).c_str(), Passes<CountPass>, v.model, v.label, v.options);
        benchmark::RegisterBenchmark(("SymbolicPass/" + v.label).c_str(), Passes<SymbolicPass>, v.model, v.label,
                                     v.options);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    Register();
    return kt_bench::RunAll(argc, argv);
}
