#pragma once
// Allocation through the runtime allocator, and the small value functions the generated code calls.
#include "corvane_api.h"
#include "kt_runtime.h"

#include <new>
#include <utility>

// Inline so that every library instantiating the templates allocates the same way.
inline void* HostNew(unsigned int size) { return MyAllocate(size); }
inline void HostDelete(void* p)
{
    if (p) MyFree(p);
}
inline void* HostNewArray(unsigned int size) { return MyAllocate(size); }
inline void HostDeleteArray(void* p)
{
    if (p) MyFree(p);
}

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

// Builds a T with the flag true in storage from the runtime allocator; null when there is none.
template <class T>
T* HostCreate()
{
    void* p = HostNew(sizeof(T));
    if (!p) return nullptr;
    try {
        return ::new (p) T(true);
    } catch (...) {
        HostDelete(p);
        throw;
    }
}

}  // namespace kt
