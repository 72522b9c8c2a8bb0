#pragma once
// What the reactor vessels share of their items and assignments.
#include "global_sets.h"
#include "kt_base.h"
#include "kt_host.h"
#include "kt_passes.h"

namespace kt::reactor {

// The heating medium's seven inputs are the user's: code 4, at ordinals first to first + 6.
template <class M>
void FixMediumInputs(Assigner& a, M& m, int first)
{
    a.spec(first, m.T_MED, 4);
    a.spec(first + 1, m.UA, 4);
    a.spec(first + 2, m.TMED_IN, 4);
    a.spec(first + 3, m.HEATCP, 4);
    a.spec(first + 4, m.FL_MED, 4);
    a.spec(first + 5, m.MASS_MED, 4);
    a.spec(first + 6, m.LAMBDA_HEAT, 4);
}

// The codes of the heat-transfer option, at ordinals first to first + 2: under constant duty the
// duty is the heat streams' (code 1) when some enter and none leaves, else fixed (code 4); a
// dynamic medium's outlet temperature is a state (code 2). The other options fix nothing.
template <class M>
void HeatOptionCodes(Assigner& a, M& m, int first)
{
    const char* heat = m.HEATOPT.v();
    if (Is(heat, "Constant duty")) {
        const bool fromStreams =
            KT_SetValue(8) != (*m.IN_HS).ConnectionSet().v() && LogicalNot(m.OUT_HS.ISCONNECTED().v());
        if (fromStreams) a.spec(first, m.QR, 1);
        else a.spec(first + 1, m.QR, 4);
    } else if (Is(heat, "Constant temperature") || Is(heat, "LMTD") || Is(heat, "Condensing") ||
               Is(heat, "Evaporating")) {
        // The medium's own inputs carry these.
    } else if (Is(heat, "Dynamic")) {
        a.spec(first + 2, m.TMED_OUT, 2);
    }
}

}  // namespace kt::reactor
