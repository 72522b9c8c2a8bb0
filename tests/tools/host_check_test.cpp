// The check that a value to try lists: the try's command run by the host as a command of its own,
// in a process apart, told by the environment to answer with its status alone; and what the search
// does with the answer.
#include "host_args.h"
#include "host_program.h"
#include "shell_words.h"

#include "../../platform/sim/src/suggest.h"

#include "kt_journal.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kCheckOnly = "KT_MODELHOST_STATUS_ONLY";

// The host run with the check switch at `value` (null: not set) in its environment.
kt_test::HostResult RunWithSwitch(const std::string& args, const char* value)
{
#if defined(_WIN32)
    _putenv_s(kCheckOnly, value ? value : "");
#else
    if (value) setenv(kCheckOnly, value, 1);
    else unsetenv(kCheckOnly);
#endif
    kt_test::HostResult r = kt_test::RunHost(args);
#if defined(_WIN32)
    _putenv_s(kCheckOnly, "");
#else
    unsetenv(kCheckOnly);
#endif
    return r;
}

// The switch is the host's own word for its check, 1: with it the host says nothing and exits
// with the run's status; any other value a user may have left set runs the command as typed, its
// warning and listing and all. (Windows keeps no empty variable: there it is no switch at all.)
TEST(HostCheckSwitch, IsOneAloneAndAnyOtherValueRunsAsTyped)
{
    const std::string args = "TUBRX_COOLANT1 --components A,B --set TRUECOMPS=Maybe";
    const kt_test::HostResult typed = RunWithSwitch(args, nullptr);
    ASSERT_EQ(typed.status, 0);
    ASSERT_EQ(typed.out.rfind("modelhost: warning: TRUECOMPS \"Maybe\"", 0), 0u) << typed.out.substr(0, 200);
    const kt_test::HostResult check = RunWithSwitch(args, "1");
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");
    for (const char* other : {"0", "no", "", "yes", "1 "}) {
        SCOPED_TRACE(std::string("'") + other + "'");
        const kt_test::HostResult r = RunWithSwitch(args, other);
        EXPECT_EQ(r.status, typed.status);
        EXPECT_EQ(r.out, typed.out);
    }
}

// The value given to the try's count, read back from its words.
long long ValueIn(const std::vector<std::string>& words, const std::string& name)
{
    for (const std::string& w : words)
        if (w.rfind(name + "=", 0) == 0) return std::stoll(w.substr(name.size() + 1));
    return -1;
}

// A try line as the in-process host writes the command's words.
std::string TryOf(const std::vector<std::string>& words)
{
    std::string tried = "try modelhost";
    for (const std::string& w : words) tried += " " + kt::test::ShellWord(w);
    return tried;
}

struct Checked {
    int status = -1;
    std::vector<std::string> messages;
    std::vector<std::vector<std::string>> commands;  // each the check was asked to run, in order
    std::vector<int> statuses;                       // what each answered
};

// The host's run in-process at a tenth of its byte ceilings, each check answered by `answer` from
// how many came before it: nothing runs the check as the host would, in-process, its status the
// answer; -1 is a check that gave no status (killed by a signal, or it could not start).
template <class Answer>
Checked HostRunChecked(const std::string& args, Answer answer)
{
    const kt_test::HostArgs h = kt_test::ReadHostArgs(args);
    EXPECT_EQ(h.error, "");
    Checked out;
    kt::SetAllocationCeiling(64LL << 20);
    kt::SetJournalCeiling((64LL << 20) * 2 / 5);
    kt::sim::HostCommand command;
    command.args = kt::test::ShellWords(args);
    command.run = [&](const std::vector<std::string>& words) {
        out.commands.push_back(words);
        const std::optional<int> answered = answer(out.commands.size() - 1);
        int status = answered.value_or(-1);
        if (!answered) {
            kt::sim::HostArguments read;
            std::string error;
            if (!kt::sim::ReadHostArguments(words, read, error)) return 2;
            kt::sim::HostCommand check;
            check.check = true;
            const kt::sim::Writer none = [](const std::string&) {};
            status = kt::sim::HostRun(kt::sim::LinkedFactory(read.model), read.model, read.options, false, none, none, check);
        }
        out.statuses.push_back(status);
        return status;
    };
    out.status = kt::sim::HostRun(
        kt::sim::LinkedFactory(h.model), h.model, h.options, false, [](const std::string&) {},
        [&](const std::string& m) { out.messages.push_back(m); }, command);
    kt::SetAllocationCeiling(0);
    kt::SetJournalCeiling(0);
    return out;
}

// A check refused at the ceiling (status 3), failing its passes (4) or losing a path given (2) is
// no listing: the search goes on below it, each command lower than the one before until one lists
// (one more may then be run above that one, to close the bracket), never one run twice, and gives
// as its try only a command whose check listed, the largest; where none did, no try at all.
TEST(HostCheckRefused, TheSearchGoesLowerAndGivesOnlyWhatListed)
{
    const std::string args = "USERREACTION --set NBINT=2000000000";
    const struct {
        int refused;  // how many checks, from the first, are answered `status`
        int status;
        bool tried;  // a try is given
    } rows[] = {{1, 3, true}, {2, 3, true}, {1000, 3, false}, {1, 2, true}, {2, 2, true}, {1, 4, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.refused) + " answered " + std::to_string(row.status));
        const Checked c = HostRunChecked(
            args, [&](size_t before) { return before < static_cast<size_t>(row.refused) ? std::optional(row.status) : std::nullopt; });
        for (size_t k = 0; k < c.commands.size(); ++k)
            for (size_t j = 0; j < k; ++j) EXPECT_NE(c.commands[k], c.commands[j]) << k << " runs " << j << " again";
        ASSERT_EQ(c.status, 3);
        ASSERT_FALSE(c.messages.empty());
        ASSERT_GE(c.commands.size(), row.tried ? static_cast<size_t>(row.refused) + 1 : 2u);
        ASSERT_LE(c.commands.size(), static_cast<size_t>(kt::sim::kSearchCommands));
        size_t listed = c.commands.size();
        for (size_t k = 0; k < c.commands.size() && listed == c.commands.size(); ++k)
            if (c.statuses[k] == 0) listed = k;
        for (size_t k = 1; k <= listed && k < c.commands.size(); ++k)
            EXPECT_LT(ValueIn(c.commands[k], "NBINT"), ValueIn(c.commands[k - 1], "NBINT")) << k;
        for (size_t k = listed + 1; k < c.commands.size(); ++k)
            EXPECT_GT(ValueIn(c.commands[k], "NBINT"), ValueIn(c.commands[listed], "NBINT")) << k;
        const std::string& last = c.messages.back();
        if (!row.tried) {
            EXPECT_EQ(last.rfind("try ", 0), std::string::npos) << last;
            continue;
        }
        // The largest command a check ran and saw list.
        size_t best = c.commands.size();
        for (size_t k = 0; k < c.commands.size(); ++k)
            if (c.statuses[k] == 0 && (best == c.commands.size() || ValueIn(c.commands[k], "NBINT") > ValueIn(c.commands[best], "NBINT")))
                best = k;
        ASSERT_LT(best, c.commands.size());
        EXPECT_EQ(listed, static_cast<size_t>(row.refused));
        const std::string tried = TryOf(c.commands[best]);
        // Refused where the search would not be, the bracket does not close: the line says so (as a
        // 64-bit build counts its blocks), the try first, then the least a check saw refused.
        const size_t comment = last.find("  # ");
        EXPECT_EQ(last.substr(0, comment), tried);
#if !defined(_WIN32)
        ASSERT_NE(comment, std::string::npos) << last;
#endif
        if (comment == std::string::npos) continue;
        long long refused = 0;
        for (size_t k = 0; k < c.commands.size(); ++k)
            if (c.statuses[k] != 0 && (refused == 0 || ValueIn(c.commands[k], "NBINT") < refused)) refused = ValueIn(c.commands[k], "NBINT");
        EXPECT_EQ(last.substr(comment), "  # the search's bound ended with NBINT=" + std::to_string(ValueIn(c.commands[best], "NBINT")) +
                                            " listing and NBINT=" + std::to_string(refused) + " refused");
    }
}

// An allocation the allocator was told to refuse is no size: the search checks the command as the
// class would make it, and where that check is refused too, no try is printed.
TEST(HostCheckRefused, NoTryWhereTheRefusalHadNoSizeAndTheCheckIsRefused)
{
    kt::FailAllocationAfter(200);
    const Checked c = HostRunChecked("PIPE_INT --components A,B --set NPTS=20", [](size_t) { return std::optional(3); });
    kt::FailAllocationAfter(-1);
    ASSERT_EQ(c.status, 3);
    ASSERT_FALSE(c.messages.empty());
    EXPECT_EQ(c.commands.size(), 1u);
    EXPECT_EQ(c.messages.back().rfind("try ", 0), std::string::npos) << c.messages.back();
}

// A check that gives no status (its process killed, or the program gone) tells nothing: asked
// again it runs again and counts, so the search ends within its bounds whatever the checks answer,
// and says what it said before a status was kept: the same try, or no value to try.
std::optional<int> NoneEver(size_t) { return -1; }
std::optional<int> NoneFirst(size_t before) { return before == 0 ? std::optional(-1) : std::nullopt; }
std::optional<int> NoneEveryOther(size_t before) { return before % 2 == 0 ? std::optional(-1) : std::nullopt; }

TEST(HostCheckNoStatus, EndsWithinTheBoundsAsIfEachRepeatWereACommand)
{
    const std::string user = "USERREACTION --set NBINT=2000000000", pipe = "PIPE_INT --components A,B --set NPTS=1000000";
    const struct {
        const std::string& args;
        std::optional<int> (*answer)(size_t);
        const char* answered;
        std::string last;  // as a 64-bit build counts its blocks
    } rows[] = {
        {user, NoneEver, "always", "no value to try: at NBINT=122068 the passes fail: no cause journalled (the journal is full)"},
        {user, NoneFirst, "the first", "try modelhost USERREACTION --set NBINT=60000"},
        {user, NoneEveryOther, "every other",
         "try modelhost USERREACTION --set NBINT=60000  # the search's bound ended with NBINT=60000 listing and NBINT=122068 refused"},
        {pipe, NoneEver, "always", "no value to try: at NPTS=1 the passes fail: NPTS below 2"},
        {pipe, NoneFirst, "the first", "try modelhost PIPE_INT --components A,B --set NPTS=490"},
        {pipe, NoneEveryOther, "every other",
         "try modelhost PIPE_INT --components A,B --set NPTS=490  # the search's bound ended with NPTS=490 listing and NPTS=1000000 refused"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args + ", no status " + row.answered);
        size_t runs = 0;
        kt::sim::WatchSearch([&](const kt::sim::SearchRun& r) { runs += r.command ? 0 : 1; });
        const Checked c = HostRunChecked(row.args, row.answer);
        kt::sim::WatchSearch({});
        ASSERT_EQ(c.status, 3);
        ASSERT_FALSE(c.messages.empty());
        if (sizeof(void*) == 8) {
            EXPECT_EQ(c.messages.back(), row.last);
        }
        EXPECT_LE(c.commands.size(), static_cast<size_t>(kt::sim::kSearchCommands));
        EXPECT_LE(runs, static_cast<size_t>(kt::sim::kSearchRuns));
        for (size_t k = 0; k < c.commands.size(); ++k)
            for (size_t j = 0; j < k; ++j)
                if (c.statuses[j] >= 0) {
                    EXPECT_NE(c.commands[k], c.commands[j]) << k << " runs " << j << ", which gave a status, again";
                }
    }
}

// A status that is neither a listing nor a refusal (5, a listing not written whole; 1, no status
// of the host's) is kept like any other, and moves no bound: the search ends of itself, never
// asking its command again, and gives no try it did not see list.
TEST(HostCheckNoStatus, AStatusThatMovesNoBoundEndsTheSearch)
{
    for (const int status : {1, 5}) {
        for (const char* args : {"USERREACTION --set NBINT=2000000000", "PIPE_INT --components A,B --set NPTS=1000000"}) {
            SCOPED_TRACE(std::string(args) + ", answered " + std::to_string(status));
            const Checked c = HostRunChecked(args, [&](size_t before) { return before == 0 ? std::optional(status) : std::nullopt; });
            ASSERT_EQ(c.status, 3);
            ASSERT_FALSE(c.messages.empty());
            ASSERT_FALSE(c.commands.empty());
            EXPECT_LE(c.commands.size(), static_cast<size_t>(kt::sim::kSearchCommands));
            for (size_t k = 1; k < c.commands.size(); ++k) EXPECT_NE(c.commands[k], c.commands[0]) << k;
            const std::string& last = c.messages.back();
            if (last.rfind("try ", 0) != 0) continue;
            bool seen = false;
            for (size_t k = 0; k < c.commands.size(); ++k)
                seen = seen || (c.statuses[k] == 0 && last.substr(0, last.find("  # ")) == TryOf(c.commands[k]));
            EXPECT_TRUE(seen) << last;
        }
    }
}

}  // namespace

#if defined(__linux__) && defined(__GLIBC__) && !defined(KT_HOST_ASAN)
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// One process of a host run as the preloaded library wrote it as it ended.
struct Ended {
    long pid = 0, parent = 0;
    long peakKiB = -1;        // the most it held resident
    long parentHeldKiB = -1;  // what its parent held resident as it began
    std::string check;        // its check switch, "-" for none
};

// The host run with the library preloaded, its listing dropped: its status, messages and processes.
struct Watched {
    int status = -1;
    std::string messages;
    std::vector<Ended> ended;
};

// The host run with `env` before it (a library preloaded among it), its listing dropped: its
// status (-1 where a signal ended it) and its messages.
int RunPreloaded(const std::string& env, const std::string& args, std::string& messages)
{
    FILE* p = popen((env + " " + kt_test::ProgramDir() + "/modelhost " + args + " 2>&1 >/dev/null").c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> chunk;
    for (size_t got; (got = fread(chunk.data(), 1, chunk.size(), p)) > 0;) messages.append(chunk.data(), got);
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

Watched RunWatched(const std::string& args)
{
    Watched w;
    const std::string file = ::testing::TempDir() + "host_check_peaks_" + std::to_string(getpid()) + ".txt";
    std::remove(file.c_str());
    w.status = RunPreloaded("KT_PEAKS_FILE=" + kt::test::ShellWord(file) + " LD_PRELOAD=" +
                                kt::test::ShellWord(kt_test::ProgramDir() + "/libhost_peaks.so"),
                            args, w.messages);
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Ended e;
        fields >> e.pid >> e.parent >> e.peakKiB >> e.parentHeldKiB >> e.check;
        w.ended.push_back(e);
    }
    std::remove(file.c_str());
    return w;
}

// A refused command near the ceiling whose try the host checks: the check runs in a process of its
// own, told to answer with its status alone, while the host, its heap given back, holds little
// beside it. Run in the host's own process, the check's peak would be the host's; told nothing,
// the check would list and look for a value of its own; with the heap the refused run and the
// search made kept, the two would hold past the 1000 MB a run of the host keeps within.
TEST(HostCheckProcess, RunsApartToldItsStatusOnlyBesideAHostThatGaveBackItsHeap)
{
    const Watched w = RunWatched("PIPE_INT --components A,B --set NPTS=1000000");
    ASSERT_EQ(w.status, 3) << w.messages;
    const std::string tried = "modelhost: try " + kt::test::ShellWord(kt_test::ProgramDir() + "/modelhost") +
                              " PIPE_INT --components A,B --set NPTS=4900\n";
    ASSERT_GE(w.messages.size(), tried.size());
    EXPECT_EQ(w.messages.substr(w.messages.size() - tried.size()), tried);
    // The host is the process none of the others started.
    const Ended* host = nullptr;
    for (const Ended& e : w.ended)
        if (std::none_of(w.ended.begin(), w.ended.end(), [&](const Ended& o) { return o.pid == e.parent; })) host = &e;
    ASSERT_NE(host, nullptr) << w.ended.size() << " processes";
    EXPECT_EQ(host->check, "-");
    std::vector<const Ended*> checks;
    for (const Ended& e : w.ended)
        if (e.parent == host->pid) checks.push_back(&e);
    ASSERT_FALSE(checks.empty()) << "no check ran apart";
    EXPECT_EQ(checks.size() + 1, w.ended.size()) << "a check ran commands of its own";
    for (const Ended* c : checks) {
        EXPECT_EQ(c->check, "1");
        EXPECT_GT(c->peakKiB, host->peakKiB);
        EXPECT_GT(c->parentHeldKiB, 0);
        EXPECT_LT((c->peakKiB + c->parentHeldKiB) * 1024.0, 1000e6) << "check " << c->peakKiB << " KiB, host beside it "
                                                                   << c->parentHeldKiB << " KiB";
    }
}

// The host as a process whose checks a signal ends as they start (the first, or every one), or
// whose checks cannot start: the refused run ends as a refused run, with the line it gave before a
// check's status was kept, the checks within their bound; a run that never ends is ended by the
// test, and fails it.
TEST(HostCheckProcess, ChecksKilledByASignalEndTheRunWithinItsBounds)
{
    const std::string program = kt::test::ShellWord(kt_test::ProgramDir() + "/modelhost");
    const struct {
        std::string args;
        const char* killed;
        std::string last;
    } rows[] = {
        {"USERREACTION --set NBINT=2000000000", "first", "modelhost: try " + program + " USERREACTION --set NBINT=600000"},
        {"PIPE_INT --components A,B --set NPTS=1000000", "all", "modelhost: no value to try: at NPTS=1 the passes fail: NPTS below 2"},
        {"USERREACTION --set NBINT=2000000000", "unstartable", "modelhost: no value to try: at NBINT=1999999999 the run is still refused"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args + ", killed " + row.killed);
        const std::string checks = ::testing::TempDir() + "host_check_kills_" + std::to_string(getpid()) + ".txt";
        std::remove(checks.c_str());
        std::string messages;
        const int status = RunPreloaded("KT_KILLS_FILE=" + kt::test::ShellWord(checks) + " KT_KILL_CHECKS=" + row.killed +
                                            " LD_PRELOAD=" + kt::test::ShellWord(kt_test::ProgramDir() + "/libhost_kills.so") +
                                            " timeout 300",
                                        row.args, messages);
        EXPECT_EQ(status, 3) << messages;
        size_t ran = 0;
        std::ifstream in(checks);
        for (std::string line; std::getline(in, line);) ++ran;
        std::remove(checks.c_str());
        EXPECT_GE(ran, 1u);
        EXPECT_LE(ran, static_cast<size_t>(kt::sim::kSearchCommands));
        const std::string last = row.last + "\n";
        ASSERT_GE(messages.size(), last.size()) << messages;
        EXPECT_EQ(messages.substr(messages.size() - last.size()), last);
    }
}

}  // namespace
#endif
