// What a hint or a warning asks of the class (what it holds by a name, whether it reads a list
// option, whether the host takes the form shown) it asks in a few runs of its own, however many
// names there are to ask of, and none of them at the sizes given.
#include <gtest/gtest.h>

#include "kt_journal.h"
#include "ktsim.h"
#include "shell_words.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The runs a message made of the class, and the most any one of them held.
struct Asked {
    int runs = 0;
    double most = 0;
};

template <class Tell>
Asked Watched(Tell tell)
{
    Asked asked;
    kt::sim::WatchAskingRuns([&](double held) {
        ++asked.runs;
        asked.most = std::max(asked.most, held);
    });
    tell();
    kt::sim::WatchAskingRuns({});
    return asked;
}

// A run of PIPE_INT at a million points holds hundreds of MiB, one at a few points well under this.
double Small() { return static_cast<double>(kt::AllocationCeiling()) / 64; }

// Items of PIPE_INT that take a real: a list option of each name is warned of with its --set.
const char* const kItems[] = {"DIAM",   "L",       "ANGLE",    "EFF", "RUFF", "RELRUF", "ZAVG",   "DX",       "QIN",  "QINR",
                              "H_DIFF", "TAMB_IN", "TAMB_OUT", "U",   "QAD",  "DV",     "V_PIPE", "CERO_VEL", "F_IN", "P_DROPIN"};

// The warnings of a command the host reads, told as the host tells them.
std::vector<std::string> Warnings(const std::string& args)
{
    kt::sim::HostArguments given;
    std::string error;
    EXPECT_TRUE(kt::sim::ReadHostArguments(kt::test::ShellWords(args), given, error)) << args << ": " << error;
    return kt::sim::WarningsTold(kt::sim::LinkedFactory(given.model), given.model, given.options);
}

// However many list options name items, their warnings cost the same few runs, each at a few
// points: the million given to NPTS (and to the one list option that names it) is never run.
TEST(AskingRuns, AWarningAsksInAFewSmallRunsHoweverManyOptionsNameItems)
{
    int runs = -1;
    for (size_t n : {1, 10, 60}) {
        SCOPED_TRACE(n);
        std::string args = "PIPE_INT --components A,B --set NPTS=1000000";
        std::vector<std::string> expected;
        for (size_t k = 0; k < n; ++k) {
            const std::string name = kItems[k % std::size(kItems)];
            args += " --list-option " + name + "=1";
            expected.push_back("no class reads the list option " + name + "; " + name + " is an item of PIPE_INT: --set " + name + "=1");
        }
        std::vector<std::string> told;
        const Asked asked = Watched([&] { told = Warnings(args); });
        EXPECT_EQ(told, expected);
        EXPECT_LE(asked.runs, 2);
        EXPECT_GT(asked.runs, 0);
        if (runs >= 0) {
            EXPECT_EQ(asked.runs, runs);
        }
        runs = asked.runs;
        EXPECT_LT(asked.most, Small());
    }
    const Asked sized = Watched([] {
        EXPECT_EQ(Warnings("PIPE_INT --components A,B --value DIAM=0.1 --list-option NPTS=1000000"),
                  std::vector<std::string>{"no class reads the list option NPTS; NPTS is an item of PIPE_INT: --set NPTS=1000000"});
    });
    EXPECT_LE(sized.runs, 2);
    EXPECT_LT(sized.most, Small());
}

// Each option is judged by its own value where the others name items too, and none is told where
// the host would refuse the command with every --set in its option's place.
TEST(AskingRuns, AWarningTellsEachItemByItsOwnValue)
{
    const struct {
        const char* args;
        std::vector<std::string> told;
    } cases[] = {
        {"PIPE_INT --components A,B --set NPTS=1000000 --list-option NPTS=abc --list-option DIAM=0.1 --list-option 'NPOINTS={1:500000}'",
         {"no class reads the list option NPTS", "no class reads the list option DIAM; DIAM is an item of PIPE_INT: --set DIAM=0.1",
          "no class reads the list option NPOINTS; NPOINTS is an item of PIPE_INT: --set 'NPOINTS={1:500000}'"}},
        {"PIPE_INT --components A,B --list-option DIAM=0.1 --list-option ANGLE=1 --set NOSUCHITEM=1",
         {"no class reads the list option DIAM", "no class reads the list option ANGLE"}},
        {"PIPE_INT --components A,B --list-option NOSUCHITEM=1 --list-option CHEMISTRY=C1", {"no class reads the list option NOSUCHITEM"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> told;
        const Asked asked = Watched([&] { told = Warnings(c.args); });
        EXPECT_EQ(told, c.told) << c.args;
        EXPECT_LE(asked.runs, 2) << c.args;
        EXPECT_LT(asked.most, Small()) << c.args;
    }
}

// The message for a command the host refuses, as the host tells it.
std::string Told(const kt::sim::Library& lib, const std::string& args)
{
    const std::vector<std::string> words = kt::test::ShellWords(args);
    kt::sim::HostArguments given;
    std::string error;
    EXPECT_FALSE(kt::sim::ReadHostArguments(words, given, error)) << args;
    return kt::sim::HintTold(lib, words, given, error);
}

// Words after a component list that name list options the class reads are those options: one run
// asks which the class reads, however many words name them, each run at a few sites where a million
// were given before them. At a million a run is refused at the ceiling and would read none of them,
// and a form the host refuses would pass for one it takes: what the hint says is what it says at a
// few sites.
TEST(AskingRuns, AHintAsksInAFewSmallRunsHoweverManyWordsNameListOptions)
{
    const kt::sim::Library lib;
    ASSERT_TRUE(lib.Loaded()) << lib.Error();
    EXPECT_EQ(Told(lib, "ZIEGLERNATTA4 --list-option SITES=1000000 --components A,B SEGMENTS=S1"),
              "unknown option: SEGMENTS=S1 (each value takes its own option: --components A,B --list-option SEGMENTS=S1)");
    // A name asked in two letter cases is read in both.
    EXPECT_EQ(Told(lib, "ZIEGLERNATTA4 --list-option SITES=1000000 --components A,B segments=S1 SITES=2 SEGMENTS=S2"),
              "unknown option: segments=S1 (each value takes its own option: --components A,B --list-option 'segments={S1,S2}' "
              "--list-option SITES=2)");
    int runs = -1;
    for (size_t n : {1, 10, 60}) {
        SCOPED_TRACE(n);
        std::string words;
        for (size_t k = 1; k <= n; ++k) words += k % 2 ? " SEGMENTS=S" + std::to_string(k) : " SITES=" + std::to_string(k);
        const std::string few = Told(lib, "ZIEGLERNATTA4 --list-option SITES=2 --components A,B" + words);
        std::string told;
        const Asked asked = Watched([&] { told = Told(lib, "ZIEGLERNATTA4 --list-option SITES=1000000 --components A,B" + words); });
        EXPECT_EQ(told, few);
        EXPECT_NE(told.find("--list-option"), std::string::npos) << told;
        EXPECT_GT(asked.runs, 0);
        if (runs >= 0) {
            EXPECT_EQ(asked.runs, runs);
        }
        runs = asked.runs;
        EXPECT_LT(asked.most, Small());
    }
    // Where the class has no item by the name, the form is refused at any size.
    const Asked refused = Watched([&] {
        EXPECT_EQ(Told(lib, "PIPE_INT --set NPTS=1000000 --components A,B SITES=2"), "unknown item: SITES");
    });
    EXPECT_LT(refused.most, Small());
}

}  // namespace
