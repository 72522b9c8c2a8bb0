#pragma once
// The plug-flow residence time that the reactor vessels and the lumped pipes find alike from the
// volume that has flowed through them: the cumulative volume under the solution mode, that volume
// one residence time earlier, and the residence time from the start-up or the settled balance.
// Each holder states the pieces in its own order, around its own volumetric flow at time zero.
#include "kt_base.h"
#include "kt_procedures.h"

namespace kt::plug {

using namespace kt::op;

// A time in hours as model time.
template <class M, class H>
auto ModelTime(M& m, H&& hours)
{
    return Times(std::forward<H>(hours), Divide(3600, m.TIMESCALER));
}

// The elapsed simulation time in hours.
template <class M>
auto ElapsedHours(M& m)
{
    return Times(Time(), Times(0.0002777777777777778, m.TIMESCALER));
}

// The runtime's solution mode into SOLMODE.
template <class Pass, class M>
void SolutionMode(Pass& x, M& m, const char* name, int key)
{
    kt::call<KTProc_PSOLMODE>(x, name, key, 0, [&](auto& a) { a.ref(m.SOLMODE); });
}

// VCUM integrates `flow` per hour; with the solution mode at 1 it relaxes to nothing.
template <class Pass, class M, class Flow>
void CumulativeVolume(Pass& x, M& m, Flow& flow, const char* modeTest, const char* relaxed, const char* integrated)
{
    x.cond(
        modeTest, Lt(Abs(Plus(-1.0, m.SOLMODE)), 1e-05), [&] { x.eq(relaxed, Equals(Plus(Der(m.VCUM), m.VCUM), 0.0)); },
        [&] { x.eq(integrated, Equals(ModelTime(m, Der(m.VCUM)), flow)); });
}

// VCUM_OLD is VCUM one residence time TAU (hours) earlier.
template <class Pass, class M>
void EarlierVolume(Pass& x, M& m, const char* name)
{
    x.eq(name, Equals(m.VCUM_OLD, Delay(m.VCUM, ModelTime(m, m.TAU))));
}

// Once more than TAU hours have passed, the volume of the last TAU hours fills V; before, the
// flow of time zero FVOL0 stands in for the time before the start; without that flow TAU is V / EPS.
// `eq` names the settled, the start-up and the no-flow equation, `ifs` the outer and inner test.
template <class Pass, class M>
void ResidenceTime(Pass& x, M& m, const char* const (&eq)[3], const char* const (&ifs)[2])
{
    x.cond(
        ifs[0], Gt(ElapsedHours(m), m.TAU), [&] { x.eq(eq[0], Equals(m.V, Minus(m.VCUM, m.VCUM_OLD))); },
        [&] {
            x.cond(
                ifs[1], Gt(m.FVOL0, m.EPS),
                [&] {
                    x.eq(eq[1], Equals(m.V, Plus(Minus(m.VCUM, m.VCUM_OLD), Times(m.FVOL0, Minus(m.TAU, ElapsedHours(m))))));
                },
                [&] { x.eq(eq[2], Equals(m.TAU, Divide(m.V, m.EPS))); });
        });
}

}  // namespace kt::plug
