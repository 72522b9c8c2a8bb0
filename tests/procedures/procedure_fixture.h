#pragma once
// Procedure objects built outside a model, as the symbolic pass builds them: from the runtime
// allocator, both declaration rounds closed by LastArgument. Routines come from the registry.
#include "kt_procedures.h"

#include <gtest/gtest.h>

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

// Routines, library levels and settings start from nothing and are put back afterwards; every
// runtime block taken during a test is given back.
class ProcedureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::ClearRoutines();
        kt::SetProcedureSettings(kt::ProcedureSettings());
        m_live = kt::GetAllocStats().live;
    }
    void TearDown() override
    {
        kt::ClearRoutines();
        kt::SetProcedureSettings(kt::ProcedureSettings());
        EXPECT_EQ(kt::GetAllocStats().live, m_live) << "runtime blocks not given back";
    }
    long long m_live = 0;
};

}  // namespace kt_test
