// Times both passes of the plug-flow coolants and counts what each allocates: the lumped coolant
// over 500 cells with three components, counter-current with log-mean driving forces; the
// distributed coolant over 200 nodes with ten components, counter-current through a two-phase
// flash, with the approximate log mean and with the user's flux routine at every node.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    o.components = {"A", "B", "C"};
    o.haveComponents = true;
    o.sets = {{"NPTS", "500"}, {"CTYPE", "Counter-Cool"}, {"TEMPDIFFMODEL", "LMTD"}, {"CVALIDPHASES", "Vapor-Liquid"}};
    kt_bench::RegisterPasses("TUBRX_COOLANT", "/cells:500/components:3", o);

    kt::sim::Options d;
    for (int i = 1; i <= 10; ++i) d.components.push_back(kt_bench::Numbered('C', i));
    d.haveComponents = true;
    d.sets = {{"XLEN.ENDNODE", "199"}, {"CTYPE", "Counter-Cool"}, {"CVALIDPHASES", "Vapor-Liquid"},
              {"TEMPDIFFMODEL", "Approximate-LMTD"}, {"PRESOPT", "Calculated"}};
    kt_bench::RegisterPasses("TUBRX_COOLANT1", "/nodes:200/components:10", d);
    d.sets.push_back({"USERQ_FLUX", "Yes"});
    kt_bench::RegisterPasses("TUBRX_COOLANT1", "/nodes:200/components:10/user-flux", d);
    return kt_bench::RunAll(argc, argv);
}
