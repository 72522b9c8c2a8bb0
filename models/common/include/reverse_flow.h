#pragma once
// Whether a pressure-driven holder may see its flow reversed, as its equations and as its
// assignments ask it.
#include "kt_passes.h"

namespace kt {

// Reverse-flow mode of an equation pass: the simulation supports reverse flow ("GLOBALRFLOW") and
// the model is pressure driven ("PDRIVEN", its own item or the enclosing block's, read only when
// the global holds). A missing global or external fails the pass.
template <class Pass, class M>
bool ReverseFlow(Pass& x, M& m)
{
    auto* rflow = ptr(m.GLOBALRFLOW);
    if (!rflow) {
        x.fail();
        return false;
    }
    if (!x.read(*rflow)) return false;
    auto* pdriven = ptr(m.PDRIVEN);
    if (!pdriven) {
        x.fail();
        return false;
    }
    return x.read(*pdriven);
}

// The assignments' test: unless the simulation supports reverse flow and the model is pressure
// driven ("PDRIVEN" read only when "GLOBALRFLOW" holds). Without the global, nothing is assigned.
template <class M>
bool ForwardOnly(M& m)
{
    auto* rflow = ptr(m.GLOBALRFLOW);
    return rflow && LogicalNot(rflow->v() && m.PDRIVEN.v());
}

}  // namespace kt
