#pragma once
// Two liquid phases mixed as one, BETA the first liquid's share of the liquid.
#include "kt_generated.h"
#include "kt_procedures.h"

namespace kt::attach {

template <class Pass, class M>
struct TwoLiquids {
    Pass& x;
    M& m;

    // BETA, the first liquid's share of the liquid.
    void LiquidShare(const char* name, int callNumber)
    {
        kt::call<KTProc_PDIVIDE>(x, name, callNumber, 0, [&](auto& a) {
            a.ref(m.LF1);
            a.ref(m.LF);
            a.ref(m.BETA);
        });
    }

    // BETA first + (1 - BETA) second, the 1 an integer.
    template <class A, class B>
    auto Split(A& first, B& second)
    {
        using namespace kt::op;
        return Plus(Times(m.BETA, first), Times(Minus(1, m.BETA), second));
    }

    // Ideal mixing of the two liquids: 1/RHOL = BETA/RHOL1 + (1 - BETA)/RHOL2.
    void MixedDensity(const char* name)
    {
        using namespace kt::op;
        x.eq(name, Equals(1.0, Times(m.RHOL, Plus(Divide(m.BETA, m.RHOL1), Divide(Minus(1.0, m.BETA), m.RHOL2)))));
    }
};

template <class Pass, class M>
TwoLiquids<Pass, M> TwoLiquidsOf(Pass& x, M& m)
{
    return TwoLiquids<Pass, M>{x, m};
}

}  // namespace kt::attach
