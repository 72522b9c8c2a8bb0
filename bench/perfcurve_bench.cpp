// Times both passes of the pump and compressor curves with 20 curves of 50 points, affinity or
// fan laws on, and counts what each allocates: the symbolic pass only its procedure objects.
#include "pass_bench.h"

namespace {

void Register()
{
    for (const char* model : {"PUMPPERFCURVE", "COMPRPERFCURVE"}) {
        Setup s;
        s.model = model;
        s.label = std::string(model) + "/curves:20/points:50";
        s.options.sets = {{"NCURVE", "20"}, {"NPOINT", "50"}, {"NPOINTE", "50"}, {"EXTRAPOLATEAFFL", "Yes"}};
        if (std::string(model) == "COMPRPERFCURVE") s.options.sets.pop_back();
        benchmark::RegisterBenchmark(("CountPass/" + s.label).c_str(), Passes<CountPass>, s);
        benchmark::RegisterBenchmark(("SymbolicPass/" + s.label).c_str(), Passes<SymbolicPass>, s);
    }
}

}  // namespace

int main(int argc, char** argv) { return RunPassBenchmarks(argc, argv, Register); }
