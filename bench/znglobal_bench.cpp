// Times the Ziegler-Natta reaction set's assignments at a realistic size (10 monomers, one species
// in every other role, 5 sites, all 28 reaction types on) and counts what one run allocates;
// the structure's two passes state nothing, and are timed for comparison.
#include "pass_bench.h"
#include "zn_reaction_types.h"

namespace {

kt::sim::Options Config()
{
    kt::sim::Options o;
    o.haveComponents = true;
    o.sets.push_back({"NMON", "10"});
    for (int i = 1; i <= 10; ++i) {
        o.components.push_back(kt_bench::Numbered('M', i));
        o.sets.push_back({"MONOMER(" + std::to_string(i) + ")", o.components.back()});
    }
    const char* roles[][3] = {{"NCOCAT", "COCATALYST", "COC"}, {"NH2", "HYDROGEN", "H2"},   {"NPOI", "POISON", "POI"},
                              {"NPRECAT", "PRECATALYST", "PRE"}, {"NSOL", "SOLVENT", "SOL"}, {"NAG", "AGENT", "AG"},
                              {"NDONOR", "DONOR", "DON"}};
    o.components.push_back("CAT");
    o.sets.push_back({"CATALYST(1)", "CAT"});
    for (auto& r : roles) {
        o.components.push_back(r[2]);
        o.sets.push_back({r[0], "1"});
        o.sets.push_back({std::string(r[1]) + "(1)", r[2]});
    }
    o.sets.push_back({"TDB", "M1"});
    for (const char* t : kt_bench::kZnReactionTypes) o.sets.push_back({"REACTION(\"" + std::string(t) + "\")", "Yes"});
    return o;
}

void Assignments(benchmark::State& state)
{
    kt_bench::Fixture& f = kt_bench::Build("ZNGLOBAL", "ZNGLOBAL/assignments", Config());
    if (!f.error.empty()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    KT_ModelType* m = f.run->Model();
    auto options = m->ComponentListName()->Options();
    options.Set("SITES", KT_StrSetValue("5\""));
    options.Set("SEGMENTS", KT_StrSetValue("M1\""));
    // Two runs size the sets and arrays; the timed runs find them in place.
    m->ExecuteAssignments(5, 7);
    m->ExecuteAssignments(5, 7);
    kt_bench::Allocs total;
    for (auto _ : state) {
        kt_bench::Allocs before = kt_bench::Now();
        m->ExecuteAssignments(5, 7);
        kt_bench::Allocs after = kt_bench::Now();
        total.runtime += after.runtime - before.runtime;
        total.heap += after.heap - before.heap;
    }
    state.counters["runtime_allocs"] =
        benchmark::Counter(static_cast<double>(total.runtime), benchmark::Counter::kAvgIterations);
    state.counters["heap_allocs"] = benchmark::Counter(static_cast<double>(total.heap), benchmark::Counter::kAvgIterations);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("Assignments/ZNGLOBAL/monomers:10/sites:5/types:28", Assignments);
    kt_bench::RegisterPasses("ZNGLOBAL", "/monomers:10/types:28", Config());
    return kt_bench::RunAll(argc, argv);
}
