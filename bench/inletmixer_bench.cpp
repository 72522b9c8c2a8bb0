// Times the counting and the symbolic pass of the inlet mixers on a large configuration
// (100 feeds, 50 components) and counts what each pass allocates.
#include "pass_bench.h"

namespace {

constexpr int kConnections = 100;
constexpr int kComponents = 50;

void Register()
{
    for (const char* model : {"INLETMIXERFWD", "INLETMIXER"}) {
        Setup s;
        s.model = model;
        for (int i = 1; i <= kComponents; ++i) s.options.components.push_back(Numbered('C', i));
        s.options.haveComponents = true;
        std::vector<std::string> feeds;
        for (int i = 1; i <= kConnections; ++i) feeds.push_back(Numbered('S', i));
        s.options.connections = {{"IN_F", feeds}};
        s.label = std::string(model) + "/feeds:" + std::to_string(kConnections) + "/components:" + std::to_string(kComponents);
        benchmark::RegisterBenchmark(("CountPass/" + s.label).c_str(), Passes<CountPass>, s);
        benchmark::RegisterBenchmark(("SymbolicPass/" + s.label).c_str(), Passes<SymbolicPass>, s);
    }
}

}  // namespace

int main(int argc, char** argv) { return RunPassBenchmarks(argc, argv, Register); }
