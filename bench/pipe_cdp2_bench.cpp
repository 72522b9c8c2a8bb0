// Times the counting and the symbolic pass of the second and the third lumped pipe with 50
// components in reverse flow, with the plug-flow delay and polymer attributes on (two polymers,
// three segments, three phases), and counts what each pass allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    for (int i = 1; i <= 50; ++i) o.components.push_back(kt_bench::Numbered('C', i));
    o.haveComponents = true;
    o.sets = {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"GLOBALRFLOW", "true"},        {"PDRIVEN", "true"},
              {"PFREFFECT", "Yes"},                    {"POLYMERPROP", "Yes"},         {"POLYMER", "{C1,C2}"},
              {"SEGMENTS", "{S1,S2,S3}"}};
    kt_bench::RegisterPasses("PIPE_CDP2", "/reverse/delay/polymer/components:50", o);
    kt_bench::RegisterPasses("PIPE_CDP3", "/reverse/delay/polymer/components:50", o);
    return kt_bench::RunAll(argc, argv);
}
