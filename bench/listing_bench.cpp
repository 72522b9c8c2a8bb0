// Times the listing of a model with many blocks (a side stripper's stages) and of a stage with
// many connections: its cost must grow with the journal, not with blocks times journal.
#include "pass_bench.h"

namespace {

using namespace kt_bench;

// A model run once with its journal recorded, kept so that listings can be taken from it
// repeatedly; a non-empty error makes the benchmark skip.
struct Listed {
    std::string key;
    std::unique_ptr<kt::sim::Run> run;
    std::string error;
};
std::unique_ptr<Listed> g_listed;

Listed& Prepare(const std::string& model, const std::string& key, const kt::sim::Options& o)
{
    // The library may call a benchmark several times while settling its iteration count; a
    // matching key spares running the model again.
    if (g_listed && g_listed->key == key) return *g_listed;
    g_fixture.reset();
    // Released before the new run is made: assigning over it would build the new run while the old
    // one was still alive.
    g_listed.reset();
    g_listed = std::make_unique<Listed>();
    Listed& l = *g_listed;
    l.key = key;
    // The pass fixture leaves the journal off, and the event count reported below is read from it.
    kt::GetJournal().enabled = true;
    l.run = std::make_unique<kt::sim::Run>(kt::sim::LinkedFactory(model), model);
    if (!l.run->Model()) l.error = "cannot create " + model;
    else if (l.run->Apply(o, l.error)) l.run->Execute(o.level, o.context, &l.error);
    return l;
}

void Listing(benchmark::State& state, const std::string& model, const std::string& key, const kt::sim::Options& o)
{
    Listed& l = Prepare(model, key, o);
    if (!l.error.empty()) return state.SkipWithError(l.error.c_str());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string text = l.run->Listing();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["events"] = static_cast<double>(kt::GetJournal().events.size());
    state.counters["blocks"] = static_cast<double>(l.run->Models().size());
    state.counters["listing_bytes"] = static_cast<double>(bytes);
}

void Register()
{
    // Each size doubles the last, so a cost linear in the journal about doubles per step, where
    // blocks times journal would about quadruple.
    for (int stages : {100, 200, 400, 800}) {
        kt::sim::Options o;
        o.components = {"A", "B"};
        o.haveComponents = true;
        o.sets = {{"NSTAGE", std::to_string(stages)}};
        // Serves as both benchmark name and cache key, so it must differ for each configuration.
        std::string key = "STRIPPER/stages:" + std::to_string(stages);
        benchmark::RegisterBenchmark(("Listing/" + key).c_str(), Listing, "STRIPPER", key, o)
            ->Unit(benchmark::kMillisecond);
    }
    for (int connections : {500, 1000, 2000}) {
        kt::sim::Options o;
        o.components = {"A", "B", "C"};
        o.haveComponents = true;
        std::vector<std::string> feeds;
        for (int i = 0; i < connections; ++i) feeds.push_back(Numbered('S', i));
        o.connections = {{"FAB", feeds}};
        std::string key = "STAGE/FAB:" + std::to_string(connections);
        benchmark::RegisterBenchmark(("Listing/" + key).c_str(), Listing, "STAGE", key, o)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // The host's ceilings refuse a stripper of several hundred stages: here the listing is timed.
    kt::SetAllocationCeiling(8LL << 30);
    kt::SetJournalCeiling(8LL << 30);
    Register();
    int status = kt_bench::RunAll(argc, argv);
    // RunAll drops only the pass fixture; this run is let go here rather than during static
    // destruction, after main returns.
    g_listed.reset();
    return status;
}
