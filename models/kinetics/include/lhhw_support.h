#pragma once
// Small helpers of the LHHW kinetics: element lookup over several indices, a counted range that
// is not a set, and the component list's named options.
#include "kt_base.h"
#include "kt_passes.h"

#include <cmath>
#include <limits>

namespace kt::lhhw {

// An element of a typed array of any index form, or null (the runtime journals the miss).
template <class A, class... I>
auto el(A& array, I... idx) -> typename A::element_type*
{
    return static_cast<typename A::element_type*>(array.Find(idx...));
}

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

// The current value of a variable or parameter that may be absent: not a number when it is.
template <class T>
double ValueOf(const T* item)
{
    return item ? static_cast<double>(item->v()) : std::numeric_limits<double>::quiet_NaN();
}

// A named option of a component list ("KBASE", ...): a set value the list carries under that
// name; null when the list has none.
inline KT_SetVarParamProp* ComponentListOption(KT_COMPONENTLISTNAME& list, const char* name)
{
    return dynamic_cast<KT_SetVarParamProp*>(list.FindProperty(name));
}

// A text compared the way the model compares option values.
inline bool Is(const char* text, const char* what) { return text && XRValue::CompareCI(text, what) == 0; }

}  // namespace kt::lhhw
