// Times both passes of the second discretised pipe and counts what each allocates: the full model,
// separated three-phase flow with 20 components, one of them a polymer of three segments, over 10,
// 100 and 500 intervals, so that the time per node shows whether the passes grow linearly.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    for (int n : {10, 100, 500}) {
        kt::sim::Options o;
        for (int i = 1; i <= 20; ++i) o.components.push_back(kt_bench::Numbered('C', i));
        o.haveComponents = true;
        o.sets = {{"NPTS", std::to_string(n)}, {"INITIALIZE", "No"}, {"MOMCALC", "Separated"},
                  {"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"FLOWREVBASIS", "Local-Flow"}, {"MOMTYPE", "Dynamic"},
                  {"HTOPT", "Thermal"}, {"HTSPEC", "Yes"}, {"POLYMERPROP", "Yes"}, {"POLYMER", "{C1}"},
                  {"SEGMENTS", "{S1,S2,S3}"}};
        kt_bench::RegisterPasses("PIPE_INT2", "/intervals:" + std::to_string(n) + "/components:20", o, n);
    }
    return kt_bench::RunAll(argc, argv);
}
