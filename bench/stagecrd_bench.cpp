// Times the counting and the symbolic pass of the petroleum stage at a realistic size (50
// components, two feeds from above and three on the stage, reverse flow through the outlet
// regimes), then with four tray panels under the tray routine, flooding, two liquid and two
// vapour draws, the water draw and three relief connections, and counts what each pass allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    for (int i = 1; i <= 50; ++i) o.components.push_back(kt_bench::Numbered('C', i));
    o.haveComponents = true;
    o.connections = {{"FAB", {"S1", "S2"}}, {"FON", {"F1", "F2", "F3"}}};
    o.sets = {{"REVERSEFLOW", "true"}, {"STAGENUMBER", "2"}, {"ONS", "{F1}"}, {"ONSVAP", "{F2}"},
              {"THERMALEFFTYPE", "Vapor"}, {"EVALUATEMASSFRACTIONS", "Yes"}};
    kt_bench::RegisterPasses("STAGECRD", "/components:50/above:2/on:3/reverse", o);

    kt::sim::Options h = o;
    h.connections.insert(h.connections.end(), {{"LIQDRAW", {"D1", "D2"}},
                                               {"VAPDRAW", {"V1", "V2"}},
                                               {"OUT_WD", {"W"}},
                                               {"RELIEF", {"R1", "R2", "R3"}},
                                               {"IN_HS", {"H1", "H2"}}});
    h.sets.insert(h.sets.end(), {{"NHYPASS", "4"}, {"FLOOD_CALC", "Yes"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"},
                                 {"ENVHTTRANS", "Yes"}});
    kt_bench::RegisterPasses("STAGECRD", "/components:50/panels:4/flooding/draws:2+2+water/relief:3", h);
    return kt_bench::RunAll(argc, argv);
}
