// Times the counting and the symbolic pass of the petroleum stage at a realistic size (50
// components, two feeds from above and three on the stage, reverse flow through the outlet
// regimes) and counts what each pass allocates.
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
    return kt_bench::RunAll(argc, argv);
}
