// Times both passes of a distribution over a long collocation domain: "OCFE4" with 1000 finite
// elements (4001 nodes), second derivatives and integrals on, and counts what each allocates.
#include "pass_bench.h"

namespace {

void Register()
{
    Setup s;
    s.model = "DISTRIBUTION1DREV";
    s.label = "DISTRIBUTION1DREV/OCFE4/elements:1000/U:2/idx";
    // 1000 elements of four intervals: a spacing of a 4000th of the unit length.
    s.options.sets = {{"XDOMAIN.DISCRETIZATIONMETHOD", "OCFE4"},
                      {"XDOMAIN.SPACINGPREFERENCE", "0.00025"},
                      {"HIGHESTORDERXDERIVATIVEUSED", "2"},
                      {"INTEGRALS", "{idx}"}};
    benchmark::RegisterBenchmark(("CountPass/" + s.label).c_str(), Passes<CountPass>, s);
    benchmark::RegisterBenchmark(("SymbolicPass/" + s.label).c_str(), Passes<SymbolicPass>, s);
}

}  // namespace

int main(int argc, char** argv) { return RunPassBenchmarks(argc, argv, Register); }
