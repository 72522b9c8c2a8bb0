// Times both passes of the furnace and counts what each allocates: 50 feeds of 50 components,
// pressure driven, with the vapour-liquid flash and with free water.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    for (int i = 1; i <= 50; ++i) o.components.push_back(kt_bench::Numbered('C', i));
    o.haveComponents = true;
    std::vector<std::string> feeds;
    for (int i = 1; i <= 50; ++i) feeds.push_back(kt_bench::Numbered('S', i));
    o.connections = {{"IN_F", feeds}};
    o.sets = {{"PDRIVEN", "true"}};
    kt_bench::RegisterPasses("FURNACE", "/feeds:50/components:50", o);
    o.sets.push_back({"VALIDPHASES", "Vapor-Liquid-FreeWater"});
    kt_bench::RegisterPasses("FURNACE", "/feeds:50/components:50/free-water", o);
    return kt_bench::RunAll(argc, argv);
}
