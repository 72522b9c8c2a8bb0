// Times both passes of the head integration with 100 intervals, 30 components and the
// three-phase flash at each of the 99 interior points, and counts what each allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    for (int i = 1; i <= 30; ++i) o.components.push_back("C" + std::to_string(i));
    o.haveComponents = true;
    o.sets = {{"NINTERVALS", "100"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}};
    kt_bench::RegisterPasses("COMPRINTEGRATION", "/intervals:100/components:30", o);
    return kt_bench::RunAll(argc, argv);
}
