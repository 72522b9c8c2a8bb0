// Times both passes of the plug-flow coolants: the lumped coolant over 500 cells with three
// components, counter-current with log-mean driving forces, and counts what each allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    o.components = {"A", "B", "C"};
    o.haveComponents = true;
    o.sets = {{"NPTS", "500"}, {"CTYPE", "Counter-Cool"}, {"TEMPDIFFMODEL", "LMTD"}, {"CVALIDPHASES", "Vapor-Liquid"}};
    kt_bench::RegisterPasses("TUBRX_COOLANT", "/cells:500/components:3", o);
    return kt_bench::RunAll(argc, argv);
}
