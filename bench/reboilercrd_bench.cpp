// Times the counting and the symbolic pass of the petroleum-column reboiler with 50 components and
// five connections on every multiport (feeds above and on the stage, draws, relief, heat streams),
// its feeds flashed, then with a vapour thermal efficiency, a Murphree vapour and free water, and
// of the side stripper with 30 stages and a reboiler; counts what each pass allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    using kt_bench::Numbered;
    constexpr int kComponents = 50;
    constexpr int kConnections = 5;
    kt::sim::Options o;
    for (int i = 1; i <= kComponents; ++i) o.components.push_back(Numbered('C', i));
    o.haveComponents = true;
    auto five = [&](char prefix) {
        std::vector<std::string> names;
        for (int i = 1; i <= kConnections; ++i) names.push_back(Numbered(prefix, i));
        return names;
    };
    o.connections = {{"FAB", five('A')}, {"FON", five('F')}, {"LIQDRAW", five('L')}, {"VAPDRAW", five('V')},
                     {"RELIEF", five('R')}, {"IN_HS", five('H')}};
    o.sets = {{"ONS", "{F1,F2,F3}"}, {"ONSVAP", "{F4}"}, {"ENVHTTRANS", "Yes"}, {"LIQUIDHEAD", "Yes"}};
    const std::string suffix = "/components:50/connections:5";
    kt_bench::RegisterPasses("REBOILERCRD", suffix, o);

    kt::sim::Options t = o;
    t.connections.push_back({"OUT_WD", {"W"}});
    t.sets.insert(t.sets.end(), {{"THERMALEFFTYPE", "Vapor"}, {"EFFTYPE", "Murphree"},
                                 {"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"FEEDVALIDPHASES", "Vapor-Liquid-FreeWater"}});
    kt_bench::RegisterPasses("REBOILERCRD", suffix + "/thermal/murphree/free_water", t);

    kt::sim::Options s;
    for (int i = 1; i <= kComponents; ++i) s.components.push_back(Numbered('C', i));
    s.haveComponents = true;
    s.connections = {{"IN_SF", {"S1", "S2"}}, {"OUT_RELIEF", {"R1", "R2"}}, {"OUT_OVERHEAD", {"O"}},
                     {"IN_RHS", {"H"}}, {"OUT_RHS", {"X"}}};
    s.sets = {{"NSTAGE", "30"}, {"REBOILERTYPE", "Kettle"}, {"PDRIVEN", "true"}};
    kt_bench::RegisterPasses("STRIPPER", "/components:50/stages:30/reboiler", s);
    return kt_bench::RunAll(argc, argv);
}
