// Times both passes of the lumped pipe with two liquids over 50 components (three-phase flashes
// at both ends, the liquid split and the viscosity and surface-tension calls over the model's
// list), and counts what each allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    for (int i = 1; i <= 50; ++i) o.components.push_back("C" + std::to_string(i));
    o.haveComponents = true;
    o.sets = {{"VALIDPHASES", "Vapor-Liquid-Liquid"}};
    kt_bench::RegisterPasses("PIPE_CDP", "/components:50", o);
    return kt_bench::RunAll(argc, argv);
}
