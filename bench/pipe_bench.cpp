// Times both passes of the pipes and counts what each allocates: the lumped pipe with two liquids
// over 50 components (three-phase flashes at both ends, the liquid split and the viscosity and
// surface-tension calls over the model's list), and the discretised pipe with two liquids over
// 20 components at 10, 100 and 500 elements, where the cost per point should stay flat.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    for (int i = 1; i <= 50; ++i) o.components.push_back("C" + std::to_string(i));
    o.haveComponents = true;
    o.sets = {{"VALIDPHASES", "Vapor-Liquid-Liquid"}};
    kt_bench::RegisterPasses("PIPE_CDP", "/components:50", o);

    for (int points : {10, 100, 500}) {
        kt::sim::Options d;
        for (int i = 1; i <= 20; ++i) d.components.push_back(kt_bench::Numbered('C', i));
        d.haveComponents = true;
        d.sets = {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"HTOPT", "Adiabatic"}, {"NPTS", std::to_string(points)}};
        kt_bench::RegisterPasses("PIPE_INT", "/points:" + std::to_string(points) + "/components:20", d, points);
    }
    return kt_bench::RunAll(argc, argv);
}
