#pragma once
// Small helpers of the LHHW kinetics: the value accessor of an element that may be absent, and a
// counted range that is not a set.
#include "kt_base.h"
#include "kt_passes.h"

namespace kt::lhhw {

// The VALUE() accessor of an element that may be absent.
template <class T>
KT_ValueProp* valueOf(T* item)
{
    return item ? &item->VALUE() : nullptr;
}

// 1..n as a loop or sum of an equation walks it: a count read from a parameter, not a set.
struct CountRange {
    int n;
    template <class Pass, class F>
    void walk(Pass& p, F&& f) const
    {
        for (int j = 1; j <= n && !p.failed; ++j) f(IntElem{j, nullptr});
    }
};

}  // namespace kt::lhhw
