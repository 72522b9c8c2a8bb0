#pragma once
// Reverse-flow mode of an equation pass: the simulation supports reverse flow ("GLOBALRFLOW") and
// the model is pressure driven ("PDRIVEN", its own item or the enclosing block's, read only when
// the global holds). A missing global or external fails the pass.
#include "kt_passes.h"

namespace kt {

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

}  // namespace kt
