#pragma once
// Small lookups the kinetics models share: elements of two-index arrays that may be absent,
// and case-blind option tests.
#include "kt_templates.h"

#include <limits>

namespace kt {

// Element (a, b) of a two-index array, or null when the array has no such element.
template <class A, class I, class J>
auto at(A* array, I a, J b) -> typename A::element_type*
{
    return array ? static_cast<typename A::element_type*>(array->Find(a, b)) : nullptr;
}
template <class A, class I, class J>
auto at(A& array, I a, J b)
{
    return at(ptr(array), a, b);
}

// An option's text against one of its values, without regard to case; no text matches nothing.
inline bool IsOption(const char* value, const char* literal)
{
    return value && XRValue::CompareCI(value, literal) == 0;
}

// A variable's current value for a numeric twin; one that cannot be found is not a number.
inline double ValueOrNaN(const KT_REALVARIABLE* v)
{
    return v ? v->v() : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace kt
