#pragma once
// Allocation through the runtime allocator, for every library that instantiates the templates.
#include "kt_runtime.h"

#include <new>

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

namespace kt {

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
