// Times the host's whole run of one command, as a user gives it, its listing discarded: runs refused
// at a ceiling with the search for a value to try that follows, beside runs that list. A refused run
// must end within 5 s of CPU in an optimised build, one that lists within 10 s; the counters tell
// what the search did (its runs, what they counted against its bound) and how much listing was made.
#include "pass_bench.h"

#include "../platform/sim/src/suggest.h"
#include "../tests/support/shell_words.h"

#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The README's Ziegler-Natta run, its sites listed whole (no --list-option SITES).
const std::string kZieglerNatta =
    "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
    "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
    "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
    "--set 'RS.REACTION(\"PROPAGATION\")=Yes'";

std::string Sites(long long n)
{
    return kZieglerNatta + " --set NSITES=" + std::to_string(n) + " --set RS.NSITES=" + std::to_string(n);
}

void Host(benchmark::State& state, const std::string& args)
{
    kt::sim::HostArguments given;
    std::string error;
    if (!kt::sim::ReadHostArguments(kt::test::ShellWords(args), given, error)) return state.SkipWithError(error.c_str());
    const kt::sim::FactoryFn factory = kt::sim::LinkedFactory(given.model);
    if (!factory) return state.SkipWithError(("no class " + given.model).c_str());
    int status = 0, runs = 0;
    double charge = 0, listed = 0;
    std::string last;
    kt::sim::WatchSearch([&](const kt::sim::SearchRun& r) {
        ++runs;
        charge += r.charge;
    });
    for (auto _ : state) {
        runs = 0;
        charge = listed = 0;
        status = kt::sim::HostRun(
            factory, given.model, given.options, given.residuals, [&](const std::string& chunk) { listed += static_cast<double>(chunk.size()); },
            [&](const std::string& m) { last = m; });
    }
    kt::sim::WatchSearch({});
    state.counters["status"] = status;
    state.counters["search_runs"] = runs;
    state.counters["search_MiB"] = charge / double(1 << 20);
    state.counters["listing_MB"] = listed / 1e6;
    if (last.rfind("try ", 0) == 0) state.SetLabel(last);
}

void Register(const std::string& name, const std::string& args)
{
    benchmark::RegisterBenchmark(("Host/" + name).c_str(), Host, args)->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

int main(int argc, char** argv)
{
#if defined(__GLIBC__)
    // As the host keeps its heap (tools/modelhost): a set of millions copied is not mapped afresh.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    // An open array grows: sites made one at a time, each site's sums over the sites.
    for (long long n : {500, 1000, 2000, 4600}) Register("ZN4/sites:" + std::to_string(n), Sites(n));
    // The sites' sums make the Jacobian pattern grow as the square of the sites: its cursor buffers
    // count against the 640 MiB as the counting pass registers them, and a pattern past it stops
    // the pass there. Runs that list beside those refused.
    for (long long n : {3500, 4000, 12000}) Register("ZN4/sites:" + std::to_string(n), Sites(n));
    for (long long n : {500, 1000, 3000, 6250, 9000, 12500, 18000})
        Register("ZN4/list-sites:" + std::to_string(n), kZieglerNatta + " --list-option SITES=" + std::to_string(n));
    Register("ZN4/sites:10000000", Sites(10000000));
    Register("ZN4/list-sites:10000000", kZieglerNatta + " --list-option SITES=10000000");
    // Loops of the polymer helpers over an array refused whole.
    Register("FRGLOBAL2/NGEL:10000000", "FRGLOBAL2 --components A,B --set NGEL=10000000");
    Register("FREERADICAL2/RS.NGEL:10000000", "FREERADICAL2 --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}' "
                                              "--structure RS=FRGLOBAL2 --set FR=RS --set RS.NGEL=10000000");
    Register("FRGLOBAL2/GELIDSET:10000000", "FRGLOBAL2 --components A,B --set 'GELIDSET={1:10000000}'");
    // Values that multiply into a size: the search's power fit.
    Register("PUMPPERFCURVE/1000x1000x1000",
             "PUMPPERFCURVE --components A,B --set NCURVE=1000 --set NPOINT=1000 --set NPT=1000");
    Register("LHHW/3000x3000", "LHHW --components A,B --set NR=3000 --set NTERM=3000");
    Register("LHHW/490x490", "LHHW --components A,B --set NR=490 --set NTERM=490");
    // One value that grows as a line.
    Register("PIPE_INT/NPTS:1000000", "PIPE_INT --components A,B --set NPTS=1000000");
    Register("STRIPPER/NSTAGE:1000000", "STRIPPER --set NSTAGE=1000000");
    // Runs that list, near the ceilings: the values to try above.
    Register("LHHW/180x180", "LHHW --components A,B --set NR=180 --set NTERM=180");
    Register("PUMPPERFCURVE/250x1000x250", "PUMPPERFCURVE --components A,B --set NCURVE=250 --set NPOINT=1000 --set NPT=250");
    Register("PIPE_INT/NPTS:4900", "PIPE_INT --components A,B --set NPTS=4900");
    Register("STRIPPER/NSTAGE:1500", "STRIPPER --set NSTAGE=1500");
    // Refused runs whose time went to the runs' bookkeeping and teardown rather than the models'
    // work, the search for a value to try included: each within 5 s of CPU. (Filter "Refused/"; the
    // peaks, one command at a time, from /usr/bin/time -v build-rel/bin/modelhost ...)
    Register("Refused/STRIPPER/NSTAGE:2200", "STRIPPER --components A,B --set NSTAGE=2200");
    Register("Refused/STRIPPER/NSTAGE:3000", "STRIPPER --components A,B --set NSTAGE=3000");
    Register("Refused/ZN4/NSITES:700000", kZieglerNatta + " --set NSITES=700000");
    Register("Refused/ZN4/sites:4250", Sites(4250));
    Register("Refused/ZN4/list-sites:700000", kZieglerNatta + " --list-option SITES=700000");
    std::string components = "C1";
    for (int c = 2; c <= 50; ++c) components += ",C" + std::to_string(c);
    Register("Refused/POLYTHERMEXSTREAM/50x:NZ:4500", "POLYTHERMEXSTREAM --components " + components + " --set NZ=4500");
    std::string coolant = "TUBRX_COOLANT1 --components A,B";
    for (const char* item : {"ENDNODE", "ICOOL_TYPE", "NREALQ", "NINTQ", "NIWORKQ", "NRWORKQ"})
        coolant += std::string(" --set ") + item + "=65536";
    Register("Refused/TUBRX_COOLANT1/65536", coolant);
    // Refused where what the class makes is read whatever else is given: its reading runs at small
    // values, the reals that sized something left out, beside the search (filter "Agree/").
    const char* const agree[][2] = {
        {"STAGE/pair+own", "STAGE --components A,B --set NR=200000 --set 'POW(1).NR=200000' --set NHYPASS=0 --set NSTAGE=3"},
        {"LHHW/set+value", "LHHW --components A,B --set NR=1 --set NTERM=3000000 --value NTERM=3000000 --set 'NTERMS(1)=3000000'"},
        {"LHHW/2x400000", "LHHW --components A,B --set NR=2 --set NTERM=400000 --set 'NTERMS(1)=400000' --set 'NTERMS(2)=400000'"},
        {"DOMAINREV/loop", "DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=3000000' --set 'SECTION(1).INTERIORNODES={1:2999999}'"},
        {"DOMAINREV/spacing+own", "DOMAINREV --set NUMSECTIONS=3000 --set SPACINGPREFERENCE=1.05e-7 --set MINNODECOUNT=2 "
                                  "--set HIGHESTORDERDERIVATIVE=1 --set NUMPOLYPOINTS=1 --set 'SECTION(1).FIRSTNODE=0' "
                                  "--set 'SECTION(2).FIRSTNODE=0'"},
        {"USERREACTION/indexset", "USERREACTION --set NBINT=2000000 --set 'KT_DBLKINT_SET1={1:2000000}'"},
        {"COMPRPERFCURVE/NCT", "COMPRPERFCURVE --components A,B --set NCURVE=100 --set NPOINT=3000 --set NCT=3000"},
        {"COMPRPERFCURVE/NCURVES", "COMPRPERFCURVE --components A,B --set 'NCURVES={1:3000000}'"},
        {"PIPE_INT/NPOINTS:default", "PIPE_INT --components A,B --value DIAM=0.1 --set 'NPOINTS={1:300000}'"},
        {"POLYTHERMEXSTREAM/ZONES", "POLYTHERMEXSTREAM --components A,B --set 'ZONES={1:4000}'"},
    };
    for (const auto& [name, args] : agree) Register(std::string("Agree/") + name, args);
    return kt_bench::RunAll(argc, argv);
}
