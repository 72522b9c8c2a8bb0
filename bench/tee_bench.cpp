// Times the counting and the symbolic pass of both tees on a large configuration (50 components,
// three phases, reverse flow) and counts what each pass allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    for (int i = 1; i <= 50; ++i) o.components.push_back(kt_bench::Numbered('C', i));
    o.haveComponents = true;
    o.sets = {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}};
    for (const char* model : {"TEEMIXER", "TEESPLITTER"})
        kt_bench::RegisterPasses(model, "/components:50/VLL/reverse", o);
    return kt_bench::RunAll(argc, argv);
}
