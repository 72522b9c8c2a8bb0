#pragma once
// Shared by the template tests: a clean simulation per test, and at its end every block the
// runtime allocator gave is back (globals, structures and synthetic properties released first).
#include "kt_globals.h"
#include "kt_journal.h"
#include "kt_runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tpl {

class NoLeak : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::ResetGlobals();
        kt::ClearJournal();
        kt::SetPhase(kt::Phase::None);
        kt::SetCurrentModel(nullptr);
        baseline = kt::GetAllocStats().live;
    }
    void TearDown() override
    {
        kt::FailAllocationAfter(-1);
        kt::FailAllAllocations(false);
        kt::SetCurrentModel(nullptr);
        kt::ResetGlobals();
        EXPECT_EQ(kt::GetAllocStats().live, baseline) << "blocks of the runtime allocator left live";
    }
    long long Live() const { return kt::GetAllocStats().live; }
    long long baseline = 0;
};

inline std::vector<const kt::Event*> Events(kt::Event::Kind kind, const KT_Containable* obj = nullptr)
{
    std::vector<const kt::Event*> out;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kind && (!obj || e.obj == obj)) out.push_back(&e);
    return out;
}

// Names declared with the given owner, in order.
inline std::vector<std::string> DeclaredBy(const KT_Containable* owner)
{
    std::vector<std::string> out;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Declare && e.model == owner) out.push_back(e.text);
    return out;
}

}  // namespace tpl
