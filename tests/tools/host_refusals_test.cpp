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

namespace {

// The host's last line: where a refusal's value to try is.
std::string LastLine(const std::string& out)
{
    size_t end = out.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const size_t begin = out.rfind('\n', end);
    return out.substr(begin == std::string::npos ? 0 : begin + 1, end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

// At the ceiling on elements the figure is exact, and the value is written as the user gave it;
// where no one integer value gave the size directly, nothing is suggested.
TEST(HostSuggestion, AtTheCeilingOnElementsIsTheLargestSizeKept)
{
    const struct {
        const char* args;
        const char* last;  // the try line; null for none
    } cases[] = {
        {"USERREACTION --set NBINT=2000000000", "modelhost: try --set NBINT=10000000"},
        {"LHHW --components A,B --set ntERM=1e8", "modelhost: try --set ntERM=10000000"},
        // Two values sized what was refused.
        {"USERREACTION --set NR=2000000000 --set NBINT=2000000000", nullptr},
        // Sizes of NPTS+1 and NPTS-1: the largest both keep.
        {"PIPE_INT2 --components A --set NPTS=2000000000", "modelhost: try --set NPTS=9999999"},
        // A set the user gave, not a number; beside one sized by a number.
        {"TUBRX_TCOOL --set NPTS=3 --set 'NPOINTS={1:20000000}'", nullptr},
        {"USERREACTION --set NBINT=20000000 --set 'REACTIONS={1:20000000}'", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const kt_test::HostResult r = kt_test::RunHost(c.args);
        EXPECT_EQ(r.status, 3);
        const std::string last = LastLine(r.out);
        if (c.last) {
            EXPECT_EQ(last, c.last);
        }
        EXPECT_EQ(r.out.find("modelhost: try "), c.last ? r.out.size() - last.size() - 1 : std::string::npos) << last;
    }
}

}  // namespace

#if !defined(_WIN32) && !defined(KT_HOST_ASAN)
#include <array>
#include <cstdio>
#include <sys/wait.h>

namespace {

// The host's status and its messages, the listing dropped: a run at the ceiling lists a million lines.
kt_test::HostResult Messages(const std::string& args)
{
    kt_test::HostResult r;
    FILE* p = popen((kt_test::ProgramDir() + "/modelhost " + args + " 2>&1 >/dev/null").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> chunk;
    for (size_t got; (got = fread(chunk.data(), 1, chunk.size(), p)) > 0;) r.out.append(chunk.data(), got);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

struct FollowCase {
    const char* args;  // without the value
    const char* name;
    long long given;
};

// A long component list shortened: the name is a test's name too.
void PrintTo(const FollowCase& c, std::ostream* os)
{
    const std::string args = c.args;
    *os << (args.size() > 100 ? args.substr(0, 40) + "..." + args.substr(args.size() - 30) : args) << " --set " << c.name
        << "=" << c.given;
}

// Each alone: every run fills the 640 MiB or the journal's 256, and ctest runs them side by side.
class HostSuggestionFollowed : public ::testing::TestWithParam<FollowCase> {};

std::string ManyComponents(int n)
{
    std::string list;
    for (int i = 1; i <= n; ++i) list += (i > 1 ? ",C" : "C") + std::to_string(i);
    return list;
}
const std::string kPowerLaw500 = "POWERLAW --components " + ManyComponents(500);

INSTANTIATE_TEST_SUITE_P(Cases, HostSuggestionFollowed, ::testing::Values(
        // Arrays refused at the 640 MiB: the journal the passes would have made is not there to count.
        FollowCase{"PIPE_INT --components A,B", "NPTS", 1000000},
        // Only the journal's own 256 MiB is named: what it dropped tells how far past it went.
        FollowCase{"PIPE_INT --components A,B", "NPTS", 6000},
        // The same, with nothing sized named in the message.
        FollowCase{"PIPE_INT2 --components A,B", "NPTS", 7500},
        // The ceiling on elements first, then the bytes.
        FollowCase{"USERREACTION", "NBINT", 2000000000},
        // An array over the value's set and the components past the ceiling on elements, whose
        // elements would not fit in the 640 MiB either: what one takes tells how far down.
        FollowCase{kPowerLaw500.c_str(), "NR", 20001}));

// From a refusal at a ceiling, the values it suggests in turn list within two more runs, each lower
// than the last and a figure a user types.
TEST_P(HostSuggestionFollowed, ListsWithinTwoRuns)
{
    const FollowCase& c = GetParam();
    const std::string prefix = std::string("modelhost: try --set ") + c.name + "=";
    long long value = c.given;
    kt_test::HostResult r = Messages(std::string(c.args) + " --set " + c.name + "=" + std::to_string(value));
    ASSERT_EQ(r.status, 3) << r.out;
    for (int more = 1; more <= 2 && r.status == 3; ++more) {
        const std::string last = LastLine(r.out);
        ASSERT_EQ(last.rfind(prefix, 0), 0u) << c.name << "=" << value << ":\n" << r.out;
        const long long next = std::stoll(last.substr(prefix.size()));
        EXPECT_GE(next, 1);
        EXPECT_LT(next, value);
        // Two significant figures, or the ceiling on elements exactly.
        const std::string figure = std::to_string(next);
        EXPECT_TRUE(next == 10000000 || figure.find_first_not_of('0', 2) == std::string::npos) << figure;
        value = next;
        r = Messages(std::string(c.args) + " --set " + c.name + "=" + std::to_string(value));
    }
    EXPECT_EQ(r.status, 0) << c.name << "=" << value << ":\n" << r.out;
}

}  // namespace
#endif

namespace {

// What a full journal dropped is counted near what it would have held, so that a refusal can scale
// a size by it; a run made after it starts the count anew.
TEST(JournalDropped, CountsNearWhatTheJournalWouldHaveHeld)
{
    const kt_test::HostArgs h = kt_test::ReadHostArgs("PIPE_INT --components A,B --set NPTS=50");
    ASSERT_EQ(h.error, "");
    auto journalled = [&](long long ceiling) {
        kt::SetJournalCeiling(ceiling);
        kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
        std::string error;
        EXPECT_TRUE(run.Apply(h.options, error)) << error;
        run.Execute(h.options.level, h.options.context, &error);
        const std::pair<long long, long long> taken{kt::JournalBytes(), kt::JournalDroppedBytes()};
        kt::SetJournalCeiling(0);
        return taken;
    };
    const auto whole = journalled(0);
    ASSERT_EQ(whole.second, 0);
    const auto third = journalled(whole.first / 3);
    EXPECT_GT(third.second, 0);
    const double counted = static_cast<double>(third.first + third.second);
    EXPECT_GT(counted, 0.95 * static_cast<double>(whole.first));
    EXPECT_LT(counted, 1.05 * static_cast<double>(whole.first));
    EXPECT_EQ(journalled(0).second, 0);
}

}  // namespace
