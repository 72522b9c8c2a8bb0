#pragma once
// The fixture of procedure tests: routines come from the registry, settings start from their
// defaults, and every runtime block taken is given back.
#include "make_procedure.h"

#include <gtest/gtest.h>

namespace kt_test {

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
