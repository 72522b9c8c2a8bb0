// Times both passes of the pump and compressor curves with 20 curves of 50 points, affinity or
// fan laws on, and counts what each allocates: the symbolic pass only its procedure objects.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    for (const std::string model : {"PUMPPERFCURVE", "COMPRPERFCURVE"}) {
        kt::sim::Options o;
        o.sets = {{"NCURVE", "20"}, {"NPOINT", "50"}, {"NPOINTE", "50"}};
        if (model == "PUMPPERFCURVE") o.sets.push_back({"EXTRAPOLATEAFFL", "Yes"});
        kt_bench::RegisterPasses(model, "/curves:20/points:50", o);
    }
    return kt_bench::RunAll(argc, argv);
}
