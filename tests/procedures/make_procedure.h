#pragma once
// Procedure objects built outside a model, as the symbolic pass builds them: from the runtime
// allocator, both declaration rounds closed by LastArgument. Tests and benchmarks share it.
#include "kt_procedures.h"

#include <new>
#include <utility>

namespace kt_test {

// Declares the arguments twice, as the symbolic pass does; null when the allocator fails.
template <class P, class Declare, class... CtorArgs>
P* MakeProcedure(Declare&& declare, CtorArgs&&... ctorArgs)
{
    void* mem = HostNew(sizeof(P));
    if (!mem) return nullptr;
    P* p = ::new (mem) P(false, 0, std::forward<CtorArgs>(ctorArgs)...);
    declare(*p);
    p->LastArgument();
    declare(*p);
    p->LastArgument();
    return p;
}

// Drops the creator's reference.
struct ReleaseProcedure {
    void operator()(KT_ProcedureType* p) const
    {
        if (p) p->Release();
    }
};

}  // namespace kt_test
