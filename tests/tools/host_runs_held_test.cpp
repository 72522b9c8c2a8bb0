// What a run builds and what it leaves, each run made in this process as the host's search makes
// them. A program of its own: no class runs before its tests, as the parameters of the search's
// tests run every class, so a first run in the process is the first run of its class.
#include "host_args.h"
#include "readme_classes.h"

#include "kt_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Nothing a run built outlives it: after every class's sensible run, each the first of its class,
// and after runs whose shared union results hold many elements, the set values and blocks held
// are what they were before.
TEST(HostSearchRuns, LeaveNothingHeldOnceTheyEnd)
{
    std::vector<std::string> runs = kt_test::SensibleRuns(std::string(KT_PROJECT_ROOT) + "/README.md");
    runs.push_back("DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=150000'");
    runs.push_back("DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).INTERIORNODES={1:100000}'");
    for (const std::string& run : runs) {
        SCOPED_TRACE(run);
        const kt_test::HostArgs h = kt_test::ReadHostArgs(run);
        if (!h.error.empty()) continue;
        kt::ClearJournal();
        const kt::AllocStats start = kt::GetAllocStats();
        {
            kt::sim::Run r(kt::sim::LinkedFactory(h.model), h.model);
            std::string error;
            ASSERT_TRUE(r.Model());
            if (r.Apply(h.options, error)) r.Execute(h.options.level, h.options.context, &error);
        }
        kt::ClearJournal();
        EXPECT_EQ(kt::GetAllocStats().setBytes, start.setBytes);
        EXPECT_EQ(kt::GetAllocStats().live, start.live);
    }
}

// The same through the host, which also lists, warns and works out residuals: what those ask of
// a class for the first time (an option's valid values) is the library's, held by no run.
TEST(HostSearchRuns, LeaveNothingHeldThroughTheHost)
{
    for (const std::string& run : kt_test::SensibleRuns(std::string(KT_PROJECT_ROOT) + "/README.md")) {
        SCOPED_TRACE(run);
        const kt_test::HostArgs h = kt_test::ReadHostArgs(run);
        if (!h.error.empty()) continue;
        kt::ClearJournal();
        const kt::AllocStats start = kt::GetAllocStats();
        const kt::sim::Writer none = [](const std::string&) {};
        EXPECT_EQ(kt::sim::HostRun(kt::sim::LinkedFactory(h.model), h.model, h.options, true, none, none), 0);
        kt::ClearJournal();
        EXPECT_EQ(kt::GetAllocStats().setBytes, start.setBytes);
        EXPECT_EQ(kt::GetAllocStats().live, start.live);
    }
}

// A value a member keeps between calls, filled while a run is made, is let go as that run ends,
// before any other starts: what the search reads between runs is what they left.
TEST(HostSearchRuns, EndWithoutWhatTheyKept)
{
    const kt::AllocStats start = kt::GetAllocStats();
    static KT_SetValue kept;
    {
        kt::sim::Run r(kt::sim::LinkedFactory("STAGE"), "STAGE");
        kept = KT_IntSetValue(1, 100000);
        kt::KeptForRun(kept);
        EXPECT_GT(kt::GetAllocStats().setBytes, start.setBytes);
    }
    EXPECT_EQ(kept.SetSize(), 0);
    EXPECT_EQ(kt::GetAllocStats().setBytes, start.setBytes);
}

// A value a member keeps between calls that was filled outside any run is let go as the next run
// starts: that run is charged nothing another built.
TEST(HostSearchRuns, StartWithoutWhatWasKeptBeforeThem)
{
    const kt::AllocStats start = kt::GetAllocStats();
    static KT_SetValue kept;
    kept = KT_IntSetValue(1, 100000);
    kt::KeptForRun(kept);
    EXPECT_GT(kt::GetAllocStats().setBytes, start.setBytes);
    kt::sim::Run r(kt::sim::LinkedFactory("STAGE"), "STAGE");
    EXPECT_EQ(kept.SetSize(), 0);
    EXPECT_EQ(kt::GetAllocStats().setBytes, start.setBytes);
}

}  // namespace
