// Times both passes of the multistream-exchanger stream and counts what each allocates: 20 zones
// of 30 components, its inlet flashed with two liquids and its drop calculated under reverse flow,
// the zones' own passes included.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    for (int i = 1; i <= 30; ++i) o.components.push_back(kt_bench::Numbered('C', i));
    o.haveComponents = true;
    o.sets = {{"NZ", "20"}, {"PRESOPT", "Calculated"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}};
    kt_bench::RegisterPasses("POLYTHERMEXSTREAM", "/zones:20/components:30", o);
    o.sets.push_back({"GLOBALRFLOW", "true"});
    o.sets.push_back({"PDRIVEN", "true"});
    kt_bench::RegisterPasses("POLYTHERMEXSTREAM", "/zones:20/components:30/reverse-flow", o);
    return kt_bench::RunAll(argc, argv);
}
