// Times both passes of a distribution over a long collocation domain: "OCFE4" with 1000 finite
// elements (4001 nodes), second derivatives and integrals on, and counts what each allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    kt::sim::Options o;
    // 1000 elements of four intervals: a spacing of a 4000th of the unit length.
    o.sets = {{"XDOMAIN.DISCRETIZATIONMETHOD", "OCFE4"},
              {"XDOMAIN.SPACINGPREFERENCE", "0.00025"},
              {"HIGHESTORDERXDERIVATIVEUSED", "2"},
              {"INTEGRALS", "{idx}"}};
    kt_bench::RegisterPasses("DISTRIBUTION1DREV", "/OCFE4/elements:1000/U:2/idx", o);
    return kt_bench::RunAll(argc, argv);
}
