// The solver runs a model's passes again and again with nothing recorded: with the journal off,
// a pass leaves no event and no byte in it.
#include "ktsim.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Case {
    const char* model;
    std::vector<std::string> components;
    std::vector<std::pair<std::string, std::string>> sets;
};

TEST(RecordingOff, RepeatedPassesJournalNothing)
{
    const std::vector<Case> cases = {
        {"INLETMIXERFWD", {"A", "B", "C"}, {}},
        {"PIPE_INT", {"A", "B", "C"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"HTOPT", "Adiabatic"}, {"NPTS", "2"}}},
    };
    for (const Case& c : cases) {
        kt::sim::Options o;
        o.components = c.components;
        o.haveComponents = true;
        o.sets = c.sets;
        kt::GetJournal().enabled = true;
        kt::sim::Run run(kt::sim::LinkedFactory(c.model), c.model);
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << c.model << ": " << error;
        ASSERT_TRUE(run.Execute(o.level, o.context, &error)) << c.model << ": " << error;

        kt::ClearJournal();
        kt::GetJournal().enabled = false;
        const long long allocations = kt::GetAllocStats().allocations;
        kt::SetPhase(kt::Phase::Count);
        KT_ModelType::m_stLastGroup = run.Models().front().groupBase;
        for (const kt::sim::ModelRun& r : run.Models()) {
            kt::SetCurrentModel(r.model);
            EXPECT_EQ(r.model->SetUpEquations(), r.countResult) << c.model << " " << r.path;
        }
        kt::SetPhase(kt::Phase::Symbolic);
        for (const kt::sim::ModelRun& r : run.Models()) {
            std::vector<int> pb = r.pBuffer, qb = r.qBuffer;
            int* p = pb.data();
            int* q = qb.data();
            kt::SetCursorLimit(p + pb.size() - 1, q + qb.size() - 1);
            kt::SetCurrentModel(r.model);
            EXPECT_EQ(r.model->JacPattern(p, q, nullptr), r.symbolicResult) << c.model << " " << r.path;
        }
        kt::SetCursorLimit(nullptr, nullptr);
        kt::SetPhase(kt::Phase::None);
        kt::SetCurrentModel(nullptr);
        kt::GetJournal().enabled = true;

        EXPECT_TRUE(kt::GetJournal().events.empty()) << c.model;
        EXPECT_EQ(kt::JournalBytes(), 0) << c.model;
        EXPECT_EQ(kt::MissCount(), 0) << c.model;
        // The counting pass makes nothing, the symbolic pass only its procedure objects: a
        // variable's accessors were all made while the model was built.
        if (std::string(c.model) == "INLETMIXERFWD") {
            EXPECT_EQ(kt::GetAllocStats().allocations, allocations);
        }
    }
}

}  // namespace
