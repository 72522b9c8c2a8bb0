// Times the counting and the symbolic pass of the exchanger's dynamic volume with 50 components,
// three phases with the free water decanted, a polymer with 3 sites and 10 segments and both solid
// substreams over 10 size intervals; counts what each pass allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    using kt_bench::Numbered;
    constexpr int kComponents = 50;
    kt::sim::Options o;
    for (int i = 1; i <= kComponents; ++i) o.components.push_back(Numbered('C', i));
    o.haveComponents = true;
    std::string segments = "{";
    for (int i = 1; i <= 10; ++i) segments += (i > 1 ? "," : "") + Numbered('G', i);
    segments += "}";
    o.sets = {{"VALIDPHASES", "Vapor-Liquid-FreeWater"},
              {"DECANT", "true"},
              {"POLYMERPROP", "true"},
              {"POLYMER", "{C1}"},
              {"SEGMENTS", segments},
              {"SITES", "{1:3}"},
              {"SITEATTS", "{SZMOM,SSMOM}"},
              {"SITESEGATTS", "{SSFLOW}"},
              {"POLSCALESET", "{SZMOM,SSFLOW,SSMOM}"},
              {"RSET", "{1:3}"},
              {"DISTRIBUTION", "On"},
              {"SOLIDSPRESENT", "Yes"},
              {"NCSOLIDS", "{COAL}"},
              {"CISOLIDS", "{SAND}"},
              {"NCSOLID", "{1}"},
              {"CISOLID", "{1}"},
              {"PSDNC", "1"},
              {"PSDCI", "1"}};
    kt_bench::RegisterPasses("THERMEXDYNVOL", "/components:50/decant/sites:3/segments:10/intervals:10", o);
    return kt_bench::RunAll(argc, argv);
}
