// Times the counting and the symbolic pass of both tees on a large configuration (50 components,
// three phases, reverse flow) and counts what each pass allocates.
#include "pass_bench.h"

namespace {

constexpr int kComponents = 50;

void Register()
{
    for (const char* model : {"TEEMIXER", "TEESPLITTER"}) {
        Setup s;
        s.model = model;
        for (int i = 1; i <= kComponents; ++i) {
            std::string c = "C";
            c += std::to_string(i);
            s.options.components.push_back(c);
        }
        s.options.haveComponents = true;
        s.options.sets = {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}};
        s.label = std::string(model) + "/components:" + std::to_string(kComponents) + "/VLL/reverse";
        benchmark::RegisterBenchmark(("CountPass/" + s.label).c_str(), Passes<CountPass>, s);
        benchmark::RegisterBenchmark(("SymbolicPass/" + s.label).c_str(), Passes<SymbolicPass>, s);
    }
}

}  // namespace

int main(int argc, char** argv) { return RunPassBenchmarks(argc, argv, Register); }
