#pragma once
// The runtime allocator, and the small value functions the generated code calls.
#include "corvane_api.h"
#include "kt_allocation.h"
#include "kt_runtime.h"

#include <utility>

CORVANE_API int ValueAsInteger(const XRValue& v);
CORVANE_API int SetContainsString(const char* element, const XRValue& set);
CORVANE_API int SetContainsInteger(int element, const XRValue& set);
CORVANE_API int SetElementCount(const XRValue& set);
CORVANE_API int LogicalNot(bool b);
CORVANE_API int IntegerNot(int i);
CORVANE_API double MinReal(double a, double b);
CORVANE_API double MaxReal(double a, double b);
CORVANE_API int MaxInteger(int a, int b);
CORVANE_API int RealToInteger(double x);
CORVANE_API int RoundToInteger(double x);
CORVANE_API int StringToInteger(const char* text);

namespace kt {

// An option's text against one of its values, without regard to case; no text matches nothing.
inline bool Is(const char* text, const char* value) { return text && XRValue::CompareCI(text, value) == 0; }

}  // namespace kt
