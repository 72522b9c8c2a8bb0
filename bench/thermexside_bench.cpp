// Times both passes of the exchanger side and counts what each allocates: 50 components, a
// vapour with free water decanted, reverse flow, a calculated pressure drop and polymer ties over
// 20 segments.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    for (int i = 1; i <= 50; ++i) o.components.push_back(kt_bench::Numbered('C', i));
    o.haveComponents = true;
    std::string segments = "{";
    for (int i = 1; i <= 20; ++i) segments += (i > 1 ? "," : "") + kt_bench::Numbered('S', i);
    segments += "}";
    o.sets = {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"DECANT", "true"}, {"GLOBALRFLOW", "true"},
              {"PDRIVEN", "true"}, {"PRESOPT", "Calculated"}, {"POLYMERPROP", "true"}, {"SEGMENTS", segments}};
    kt_bench::RegisterPasses("THERMEXSIDE", "/components:50/segments:20", o);
    return kt_bench::RunAll(argc, argv);
}
