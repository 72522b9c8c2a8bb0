// Times the counting and the symbolic pass of the Henry-Fauske frozen-flow method with two
// liquids (the three-phase throat flash) and 50 components, with and without polymer segments,
// and of the integral methods' specific-volume fit with true components (three electrolyte
// flashes and the balances) and 50 components, and of the relief valve itself with two liquids,
// a nitrogen purge, reverse flow and Schmidt-Westphal's method over 50 components, and counts what
// each pass allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    for (bool polymer : {false, true}) {
        kt::sim::Options o;
        for (int i = 1; i <= 50; ++i) o.components.push_back(kt_bench::Numbered('C', i));
        o.haveComponents = true;
        o.sets = {{"VALIDPHASES", "Vapor-Liquid-Liquid"}};
        if (polymer) o.sets.insert(o.sets.end(), {{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2,S3}"}});
        kt_bench::RegisterPasses("PSV_HFF", std::string("/two-liquids/components:50") + (polymer ? "/polymer" : ""), o);
    }
    kt::sim::Options fit;
    for (int i = 1; i <= 50; ++i) fit.components.push_back(kt_bench::Numbered('C', i));
    fit.haveComponents = true;
    fit.sets = {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}};
    kt_bench::RegisterPasses("PSV_SPECVOLC", "/true-components/components:50", fit);
    kt::sim::Options valve;
    for (int i = 1; i <= 49; ++i) valve.components.push_back(kt_bench::Numbered('C', i));
    valve.components.push_back("N2");
    valve.haveComponents = true;
    valve.sets = {{"VALIDPHASES", "Vapor-Liquid-Liquid"},
                  {"FLOW_CALC", "Schmidt-Westphal"},
                  {"GLOBALRFLOW", "true"},
                  {"PDRIVEN", "true"}};
    kt_bench::RegisterPasses("PSV_BASE", "/two-liquids/purge/reverse/schmidt-westphal/components:50", valve);
    return kt_bench::RunAll(argc, argv);
}
