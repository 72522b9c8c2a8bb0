// Every refused assignment a recorded host configuration lists is explained: the user locked the
// item, or an assignment of the same final run ranks it higher. A refusal left over from an earlier
// run (a rank given before a user's value changed what the statements do) is not.
#include "host_args.h"
#include "host_program.h"
#include "model_run.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kRecorded = kt_test::Beside(__FILE__, "host_configurations.txt");

class HostRefusals : public ::testing::TestWithParam<std::string> {};

TEST_P(HostRefusals, AreExplainedByALockOrAHigherAssignment)
{
    const kt_test::HostArgs h = kt_test::ReadHostArgs(GetParam());
    ASSERT_EQ(h.error, "");
    kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
    ASSERT_NE(run.Model(), nullptr) << h.model;
    std::string error;
    // What the host refuses it does not list: no mark to explain.
    if (!run.Apply(h.options, error) || !run.Execute(h.options.level, h.options.context, &error)) return;
    EXPECT_EQ(kt_test::Joined(run.UnexplainedRefusals()), "");
}

INSTANTIATE_TEST_SUITE_P(Recorded, HostRefusals, ::testing::ValuesIn(kt_test::RecordedRuns(kRecorded)));

TEST(HostRefusalsFile, HoldsTheRecordedRuns) { EXPECT_GT(kt_test::RecordedRuns(kRecorded).size(), 50u); }

}  // namespace
