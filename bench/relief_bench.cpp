// Times the counting and the symbolic pass of the Henry-Fauske frozen-flow method with two
// liquids (the three-phase throat flash) and 50 components, with and without polymer segments,
// and counts what each pass allocates.
#include "pass_bench.h"

namespace {

constexpr int kComponents = 50;

void Register()
{
    for (bool polymer : {false, true}) {
        Setup s;
        s.model = "PSV_HFF";
        for (int i = 1; i <= kComponents; ++i) {
            std::string c = "C";
            c += std::to_string(i);
            s.options.components.push_back(c);
        }
        s.options.haveComponents = true;
        s.options.sets = {{"VALIDPHASES", "Vapor-Liquid-Liquid"}};
        if (polymer) s.options.sets.insert(s.options.sets.end(), {{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2,S3}"}});
        s.label = std::string("PSV_HFF/two-liquids/components:") + std::to_string(kComponents) + (polymer ? "/polymer" : "");
        benchmark::RegisterBenchmark(("CountPass/" + s.label).c_str(), Passes<CountPass>, s);
        benchmark::RegisterBenchmark(("SymbolicPass/" + s.label).c_str(), Passes<SymbolicPass>, s);
    }
}

}  // namespace

int main(int argc, char** argv) { return RunPassBenchmarks(argc, argv, Register); }
