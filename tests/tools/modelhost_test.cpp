// The host as a user runs it: listings of whole models, and one-line refusals.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#if defined(_WIN32)
#include "../windows/run_program.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

std::string Here(const std::string& file)
{
    std::string src = __FILE__;
    return src.substr(0, src.find_last_of('/') + 1) + file;
}

struct Result {
    int status;
    std::string out;
};

#if defined(_WIN32)
// The same argument strings, run without a shell.
Result Host(const std::string& args)
{
    char buf[MAX_PATH];
    std::string self(buf, GetModuleFileNameA(nullptr, buf, MAX_PATH));
    auto r = kt::test::RunProgram(self.substr(0, self.find_last_of("\\/") + 1) + "modelhost.exe", args);
    return {r.status, r.out};
}
#else
std::string ProgramDir()
{
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return p.substr(0, p.find_last_of('/'));
}

// Runs the host with arguments (single-quoted for the shell) and collects stdout and stderr.
Result Host(const std::string& args)
{
    std::string cmd = ProgramDir() + "/modelhost " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    Result r{-1, ""};
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}
#endif

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct GoldenCase {
    const char* args;
    const char* golden;
};

class HostListing : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(HostListing, MatchesTheRecordedListing)
{
    Result r = Host(GetParam().args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, Read(Here(std::string("golden/") + GetParam().golden)));
}

INSTANTIATE_TEST_SUITE_P(
    Models, HostListing,
    ::testing::Values(GoldenCase{"INLETMIXERFWD --components A,B,C --connect IN_F=S1,S2",
                                 "inletmixerfwd_three_components_two_feeds.txt"},
                      GoldenCase{"INLETMIXER --components A,B --connect IN_F=S1,S2 --set GLOBALRFLOW=true --set PDRIVEN=true",
                                 "inletmixer_reverse_flow_pressure_driven.txt"}));

struct RefusalCase {
    const char* args;
    const char* message;
};

class HostRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(HostRefusal, OneLineNamingTheFaultAndStatusTwo)
{
    Result r = Host(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, std::string("modelhost: ") + GetParam().message + "\n");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HostRefusal, ::testing::Values(
    RefusalCase{"NOSUCHMODEL", "unknown model: NOSUCHMODEL"},
    RefusalCase{"INLETMIXER --set NOPE=1", "unknown item: NOPE"},
    RefusalCase{"INLETMIXER --set NC=abc", "malformed value for NC: abc"},
    RefusalCase{"INLETMIXER --set PDRIVEN=maybe", "malformed value for PDRIVEN: maybe"},
    RefusalCase{"INLETMIXER --components A --set 'ZIN(\"B\")=0.5'", "unknown item: ZIN(\"B\")"},
    RefusalCase{"INLETMIXER --set 'ZIN(A=1'", "malformed path: ZIN(A"},
    RefusalCase{"INLETMIXER --connect FIN=S1", "not a port: FIN"},
    RefusalCase{"INLETMIXER --connect IN_F", "malformed --connect: IN_F"},
    RefusalCase{"INLETMIXER --level x", "malformed --level: x"},
    RefusalCase{"INLETMIXER --frobnicate", "unknown option: --frobnicate"}));
// clang-format on

// A size a user mistyped: refused at once, the listing still printed, then the refusal and status 3.
class HostSizeRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(HostSizeRefusal, ListsTheModelAndEndsWithTheRefusalAndStatusThree)
{
    Result r = Host(GetParam().args);
    EXPECT_EQ(r.status, 3);
    std::string model = std::string(GetParam().args).substr(0, std::string(GetParam().args).find(' '));
    EXPECT_EQ(r.out.rfind("model " + model + " ", 0), 0u) << r.out;
    std::string tail = std::string("\nmodelhost: ") + GetParam().message + "\n";
    ASSERT_GE(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HostSizeRefusal, ::testing::Values(
    RefusalCase{"USERREACTION --set NBINT=2000000000",
                "KT_DBLKINT_SET1 := set of 2000000000 elements not made: allocation failed (ceiling 10000000)"},
    RefusalCase{"LHHW --components A,B --set NTERM=100000000",
                "NOTERMS := set of 100000000 elements not made: allocation failed (ceiling 10000000)"}));
// clang-format on

TEST(HostValues, ResidualsAtAConsistentStateVanish)
{
    // One feed copied into the mixture: every residual is zero.
    Result r = Host("INLETMIXERFWD --components A --connect IN_F=S1 --value 'IN_F.CONNECTION(\"S1\").F=3' "
                    "--value FIN=3 --value 'IN_F.CONNECTION(\"S1\").Z(\"A\")=1' --value 'ZIN(\"A\")=1' --residuals");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("residual 0 KT_Eqn1 0.0\nresidual 1 KT_Eqn2 0.0\nresidual 2 KT_Eqn5 0.0\nresidual 3 KT_Eqn9 0.0\n"),
              std::string::npos)
        << r.out;
}

// Every model runs alone in its default configuration: listed whole, with its equations.
class HostDefault : public ::testing::TestWithParam<const char*> {};

TEST_P(HostDefault, ListsTheModelWithItsEquations)
{
    const std::string name = GetParam();
    Result r = Host(name + " --components A,B");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("model " + name + " \"Model " + name + "\tV7.2\"\n", 0), 0u) << r.out;
    EXPECT_TRUE(r.out.find("\neq ") != std::string::npos || r.out.find("\nproc ") != std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Models, HostDefault,
                         ::testing::Values("USERREACTION", "POWERLAW", "LHHW", "CUSTOMREACTION", "TRAY_FLOOD",
                                           "PACK_FLOOD", "REACTORBASE"));

}  // namespace
