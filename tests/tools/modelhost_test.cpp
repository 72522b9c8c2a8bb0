// The host as a user runs it: listings of whole models, and one-line refusals.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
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
    RefusalCase{"INLETMIXER --frobnicate", "unknown option: --frobnicate"},
    // Values wait for the assignments to create their paths; these never appear, or read wrong.
    RefusalCase{"LHHW --components A,B --set NR=1 --set 'NTERMS(5)=1'", "unknown item: NTERMS(5)"},
    RefusalCase{"LHHW --components A,B --set NR=1 --value 'RATEL(2)=1'", "unknown item: RATEL(2)"},
    RefusalCase{"LHHW --components A,B --set 'NTERMS(1)=x' --set NR=1", "malformed value for NTERMS(1): x"}));
// clang-format on

struct HoldsCase {
    const char* args;
    std::vector<const char*> lines;  // each a whole line of the listing
};

class HostListingHolds : public ::testing::TestWithParam<HoldsCase> {};

TEST_P(HostListingHolds, TheLinesThatShowIt)
{
    Result r = Host(GetParam().args);
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* line : GetParam().lines)
        EXPECT_NE(("\n" + r.out).find("\n" + std::string(line) + "\n"), std::string::npos) << line << "\n" << r.out;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, HostListingHolds, ::testing::Values(
    // Elements over REACTIONS exist once the assignments built it from NR: the user's values
    // wait for them, stay locked, and the model's own assignment is refused.
    HoldsCase{"LHHW --components A,B --set NR=1 --set 'NTERMS(1)=1' --set 'CBASIS(1)=Mole fraction'",
              {"assign #12 REACTIONS := {1} set level=5 context=7",
               "assign #13 NTERMS(1) := 0 integer level=5 context=7 refused",
               "eq 0 KT_Eqn1 g+1: Minus CONC(\"A\",1) Z(\"A\",1)"}},
    HoldsCase{"LHHW --components A,B --set NR=1 --set NTERM=1 --set 'NTERMS(1)=1' --set 'CBASIS(1)=Mass fraction'",
              {"assign #13 NTERMS(1) := 1 integer level=5 context=7 refused",
               "eq 0 KT_Eqn2 g+1: Minus CONC(\"A\",1) Divide Times Z(\"A\",1) MWS(\"A\") MW(1)",
               "status count=13 symbolic=13"}},
    // A size larger than the vector the user fixed: both passes fail, and the listing says so.
    HoldsCase{"USERREACTION --components A,B --set 'KT_DBLKINT_SET1={1}' --set NBINT=3",
              {"status count=-1 symbolic=-1"}}));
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
                "NOTERMS := set of 100000000 elements not made: allocation failed (ceiling 10000000)"},
    // A node spacing typed a million times too fine: the domain and the distribution over it
    // stop at the first node that is not there instead of walking two billion of them.
    RefusalCase{"DOMAINREV --set SPACINGPREFERENCE=1e-12",
                "KT_VALUE_SET1 := set of 2147483648 elements not made: allocation failed (ceiling 10000000)"},
    RefusalCase{"DISTRIBUTION1DREV --set XDOMAIN.SPACINGPREFERENCE=1e-12",
                "KT_DDX_SET1 := set of 2147483648 elements not made: allocation failed (ceiling 10000000)"}));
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

// A distribution run alone is listed over its synthetic domain, which the host places first;
// paths through the domain's slots name the bound objects, and values reach paths that only the
// assignments create.
TEST(HostSynthetic, DistributionOverItsPlacedDomain)
{
    Result r = Host("DISTRIBUTION1DREV --set XDOMAIN.NUMSECTIONS=2 --value 'VALUE(3)=2' --residuals");
    EXPECT_EQ(r.status, 0) << r.out;
    size_t block = r.out.find("\nmodel XDOMAIN \"Model DOMAINREV\tV7.2\"\n");
    ASSERT_NE(block, std::string::npos) << r.out;
    EXPECT_LT(r.out.find("\neq 16 KT_Eqn6 g+2: Plus Times DDX(16) XDOMAIN.SECTION(2).ELEMENTLENGTH Minus VALUE(15) VALUE(16)\n"),
              block)
        << r.out;
    EXPECT_NE(r.out.find("\nassign #4 LENGTH := 1.0 real", block), std::string::npos);
    EXPECT_NE(r.out.find("\nassign #49 VALUE(16) := 1.0 real", block), std::string::npos);
    EXPECT_NE(r.out.find("\nassign #27 SECTION(2).STARTLOCATION := 0.5 real", block), std::string::npos);
    EXPECT_NE(r.out.find("\nresidual 3 KT_Eqn3 -2.0\nresidual 4 KT_Eqn3 2.0\n"), std::string::npos) << r.out;
}

TEST(HostSynthetic, LockedValuesOnTheDomainAndUnknownPaths)
{
    Result locked = Host("DISTRIBUTION1DREV --set 'XDOMAIN.SECTION(1).NUMELEMENTS=4' --set XDOMAIN.LENGTH=2");
    EXPECT_EQ(locked.status, 0) << locked.out;
    EXPECT_NE(locked.out.find("assign #32 SECTION(1).NUMELEMENTS := 8 integer level=5 context=7 refused\n"),
              std::string::npos)
        << locked.out;
    EXPECT_NE(locked.out.find("assign #49 VALUE(4) := 2.0 real"), std::string::npos) << locked.out;
    EXPECT_NE(locked.out.find("\neq 4 KT_Eqn6 "), std::string::npos);
    EXPECT_EQ(locked.out.find("\neq 5 "), std::string::npos);

    Result never = Host("DISTRIBUTION1DREV --value 'VALUE(30)=2'");
    EXPECT_EQ(never.status, 2);
    EXPECT_NE(never.out.find("unknown item: VALUE(30)"), std::string::npos) << never.out;
}

// Every model runs alone in its default configuration: listed whole, with its equations (a
// domain has none: its assignments are its work).
struct HostModel {
    const char* name;
    bool states = true;
    const char* args = "";  // settings a model needs to state anything
    bool bare = false;     // over a runtime model base: no component list
    bool assigns = true;   // a storage class over a section assigns nothing
};
void PrintTo(const HostModel& m, std::ostream* os) { *os << m.name; }

class HostDefault : public ::testing::TestWithParam<HostModel> {};

TEST_P(HostDefault, ListsTheModelWithItsEquations)
{
    const std::string name = GetParam().name;
    Result r = Host(name + (GetParam().bare ? "" : " --components A,B") + GetParam().args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("model " + name + " \"Model " + name + "\tV7.2\"\n", 0), 0u) << r.out;
    bool states = r.out.find("\neq ") != std::string::npos || r.out.find("\nproc ") != std::string::npos;
    EXPECT_EQ(states, GetParam().states) << r.out;
    EXPECT_EQ(r.out.find("\nassign ") != std::string::npos, GetParam().assigns) << r.out;
    // Both passes succeed, alike.
    EXPECT_TRUE(std::regex_search(r.out, std::regex("\nstatus count=([0-9]+) symbolic=\\1\n"))) << r.out;
}

// The reactor vessel with any number of components and feeds, its solids switched on.
TEST(HostReactorVessel, ListsWithAnyComponentsAndFeeds)
{
    for (const char* comps : {"", "--components A", "--components A,B,C"})
        for (const char* feeds : {"", "--connect IN_F=S1", "--connect IN_F=S1,S2", "--connect IN_F=S1,S2,S3"}) {
            Result r = Host(std::string("REACTORBASE2 ") + comps + " " + feeds +
                            " --set SOLIDSPRESENT=Yes --set STREAMCLASS=MCINCPSD --set RTYPE=CSTR");
            EXPECT_EQ(r.status, 0) << comps << " " << feeds << "\n" << r.out;
            EXPECT_TRUE(std::regex_search(r.out, std::regex("\nstatus count=([0-9]+) symbolic=\\1\n"))) << r.out;
        }
}

INSTANTIATE_TEST_SUITE_P(Models, HostDefault,
                         ::testing::Values(HostModel{"USERREACTION"}, HostModel{"POWERLAW"}, HostModel{"LHHW"},
                                           HostModel{"CUSTOMREACTION"}, HostModel{"TRAY_FLOOD"},
                                           HostModel{"PACK_FLOOD"}, HostModel{"REACTORBASE"},
                                           HostModel{"REFLUXDRUM"}, HostModel{"DECANTERKOL"},
                                           HostModel{"THERMOSYPHON"}, HostModel{"PUMPAROUND"},
                                           HostModel{"DOMAINREV", false}, HostModel{"LENGTHDOMAINREV", false},
                                           HostModel{"DISTRIBUTION1DREV"}, HostModel{"CONDENSER"},
                                           HostModel{"CONDENSERCRD"},
                                           HostModel{"STAGECRD"},
                                           HostModel{"TEEMIXER"}, HostModel{"TEESPLITTER"},
                                           HostModel{"PSV_SIMPLE"}, HostModel{"PSV_VAP"}, HostModel{"VALTYPE"}, HostModel{"FIRECALCS"}, HostModel{"PSV_SUBCOOLED"}, HostModel{"PSV_SW"}, HostModel{"PSV_HFF"}, HostModel{"PSV_HEMD"},
                                           HostModel{"REACTORBASE2"},
                                           HostModel{"PUMPPERFCURVE"}, HostModel{"COMPRPERFCURVE"},
                                           HostModel{"STAGE", false},
                                           HostModel{"TUBRX_TCOOL1", false},
                                           HostModel{"TUBRX_TCOOL", true, " --set NPTS=3"},
                                           HostModel{"TUBRX_USERREACTION"},
                                           HostModel{"TUBRX_COOLANT", true, " --set NPTS=3 --set CTYPE=Counter-Cool"},
                                           HostModel{"KT_VSECTION", false, "", false, false}, HostModel{"KT_VXLEN_TUBRX_COOLANT1", false, "", true},
                                           HostModel{"KT_VFC_TUBRX_COOLANT1", false, "", true},
                                           HostModel{"KT_VFH_TUBRX_COOLANT1", false, "", true},
                                           HostModel{"KT_VH_TUBRX_COOLANT1", false, "", true},
                                           HostModel{"KT_VP_TUBRX_COOLANT1", false, "", true}),
                         [](const ::testing::TestParamInfo<HostModel>& i) { return std::string(i.param.name); });

}  // namespace
