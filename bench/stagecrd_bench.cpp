// Times the counting and the symbolic pass of the petroleum stage at a realistic size (50
// components, two feeds from above and three on the stage, reverse flow through the outlet
// regimes) and counts what each pass allocates.
#include "pass_bench.h"

namespace {

constexpr int kComponents = 50;

void Register()
{
    Setup s;
    s.model = "STAGECRD";
    for (int i = 1; i <= kComponents; ++i) s.options.components.push_back(Numbered('C', i));
    s.options.haveComponents = true;
    s.options.connections = {{"FAB", {"S1", "S2"}}, {"FON", {"F1", "F2", "F3"}}};
    s.options.sets = {{"REVERSEFLOW", "true"}, {"STAGENUMBER", "2"}, {"ONS", "{F1}"}, {"ONSVAP", "{F2}"},
                      {"THERMALEFFTYPE", "Vapor"}, {"EVALUATEMASSFRACTIONS", "Yes"}};
    s.label = "STAGECRD/components:50/above:2/on:3/reverse";
    benchmark::RegisterBenchmark(("CountPass/" + s.label).c_str(), Passes<CountPass>, s);
    benchmark::RegisterBenchmark(("SymbolicPass/" + s.label).c_str(), Passes<SymbolicPass>, s);
}

}  // namespace

int main(int argc, char** argv) { return RunPassBenchmarks(argc, argv, Register); }
