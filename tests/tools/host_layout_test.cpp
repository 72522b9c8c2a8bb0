// What the host prints depends on its input alone: the same command, run with the process's memory
// laid out at fixed addresses and at random ones (and a larger environment), lists and says the
// same, byte for byte.
#include "host_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace {

#if !defined(_WIN32) && !defined(KT_HOST_ASAN)
struct Ran {
    std::string out, err;
    int status = -1;
};

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs each command line at once, the host's streams to files; what each wrote, in order.
std::vector<Ran> RunAll(const std::vector<std::string>& lines, const std::string& tag)
{
    // Tests of this program run side by side: each its own files.
    const std::string dir = ::testing::TempDir() + std::to_string(getpid()) + "_";
    std::vector<FILE*> running;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string base = dir + "layout_" + tag + "_" + std::to_string(k);
        running.push_back(popen((lines[k] + " >" + base + ".out 2>" + base + ".err; echo $?").c_str(), "r"));
    }
    std::vector<Ran> out;
    for (size_t k = 0; k < running.size(); ++k) {
        Ran r;
        if (running[k]) {
            char status[16] = {};
            if (std::fgets(status, sizeof status, running[k])) r.status = std::atoi(status);
            pclose(running[k]);
        }
        const std::string base = dir + "layout_" + tag + "_" + std::to_string(k);
        r.out = Read(base + ".out");
        r.err = Read(base + ".err");
        std::remove((base + ".out").c_str());
        std::remove((base + ".err").c_str());
        out.push_back(std::move(r));
    }
    return out;
}

// The two layouts: randomisation off, and on with the environment grown by a few kilobytes.
const std::string kFixed = "setarch -R ";
const std::string kRandom = "env KT_LAYOUT_PADDING=" + std::string(5000, 'x') + " ";

TEST(HostLayout, TheTwoLayoutsDiffer)
{
    const std::vector<Ran> heap = RunAll({kFixed + "grep -F '[heap]' /proc/self/maps", kRandom + "grep -F '[heap]' /proc/self/maps"}, "heap");
    ASSERT_EQ(heap[0].status, 0) << heap[0].err;
    ASSERT_EQ(heap[1].status, 0) << heap[1].err;
    EXPECT_NE(heap[0].out, heap[1].out) << "address randomisation is off on this machine: the layouts are one";
}

// A run that fills the journal, whose repeated misses a table of slots folds, and its search; and
// a listing with sub-models.
class HostLayout : public ::testing::TestWithParam<const char*> {};

TEST_P(HostLayout, SaysAndListsTheSameInBoth)
{
    const std::string host = kt_test::ProgramDir() + "/modelhost " + GetParam();
    const std::vector<Ran> ran = RunAll({kFixed + host, kRandom + host}, "host");
    EXPECT_EQ(ran[0].status, ran[1].status);
    EXPECT_EQ(ran[0].err, ran[1].err);
    EXPECT_TRUE(ran[0].out == ran[1].out) << "the listings differ (" << ran[0].out.size() << " and " << ran[1].out.size()
                                          << " bytes)";
    EXPECT_FALSE(ran[0].err.empty() && ran[0].out.empty());
}

INSTANTIATE_TEST_SUITE_P(Commands, HostLayout,
                         ::testing::Values("PUMPPERFCURVE --components A,B --set NCT=1000000",
                                           "STAGE --components A,B --set NR=2 --set 'POW(1).NR=2'"));
#endif

}  // namespace
