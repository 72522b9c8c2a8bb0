// The host as a user runs it: listings of whole models, and one-line refusals.
#include <gtest/gtest.h>

#include "host_args.h"
#include "host_program.h"
#include "shell_words.h"
#include "model_classes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <future>
#include <regex>
#include <sstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>
#if defined(_WIN32)
#include "../windows/run_program.h"
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A size refusal's message as the host words it, the allocator's own words, or a full journal.
bool NamesARefusal(const std::string& message)
{
    return message.find(" refused") != std::string::npos || message.find("allocation failed") != std::string::npos ||
           message.rfind("modelhost: journal full", 0) == 0;
}

// What a refused run's listing left out: a word on the listing, not one of the run's messages.
bool ListingCut(const std::string& line) { return line.rfind("modelhost: listing cut at ", 0) == 0; }

using Result = kt_test::HostResult;
// The host with arguments written for a POSIX shell; stdout and stderr together.
Result Host(const std::string& args) { return kt_test::RunHost(args); }

using kt_test::ProgramDir;

std::string Read(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The host's output past the warnings it gives of the values before the listing.
std::string AfterWarnings(std::string out)
{
    while (out.rfind("modelhost: warning: ", 0) == 0) out.erase(0, out.find('\n') + 1);
    return out;
}

// The host's first message after the listing, past what it left out of one: what the reader is told first.
// Where the messages after the listing begin, past what a cut listing left out.
size_t MessagesAt(const std::string& listed)
{
    const size_t at = listed.find("\nmodelhost: ");
    return at != std::string::npos && ListingCut(listed.substr(at + 1, 32)) ? listed.find("\nmodelhost: ", at + 1) : at;
}

std::string FirstMessage(const std::string& out)
{
    const std::string listed = AfterWarnings(out);
    const size_t first = MessagesAt(listed);
    if (first == std::string::npos) return "";
    return listed.substr(first + 1, listed.find('\n', first + 1) - first - 1);
}

// A case of host_configurations.txt: the host's arguments and what its output must show.
struct RecordedCase {
    std::string args;
    std::string golden;              // the whole listing, recorded in golden/
    std::vector<std::string> holds;  // whole lines, in this order
    int status = 0;
    std::string ends;  // the last line, after the listing
    bool endsPrefix = false;  // ends gives only how the last line begins
};
void PrintTo(const RecordedCase& c, std::ostream* os) { *os << c.args; }

// Lines the reader could not place; a test reports them.
std::vector<std::string> recordErrors;

std::vector<RecordedCase> RecordedCases()
{
    std::vector<RecordedCase> cases;
    std::ifstream in(kt_test::Beside(__FILE__, "host_configurations.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t sp = line.find(' ');
        std::string key = line.substr(0, sp), rest = sp == std::string::npos ? "" : line.substr(sp + 1);
        if (key == "run") {
            cases.emplace_back().args = rest;
        } else if (key.empty() || key[0] == '#') {
            continue;
        } else if (cases.empty()) {
            recordErrors.push_back("before any run: " + line);
        } else if (key == "golden") {
            cases.back().golden = rest;
        } else if (key == "holds") {
            cases.back().holds.push_back(rest);
        } else if (key == "status") {
            cases.back().status = std::stoi(rest);
        } else if (key == "ends") {
            cases.back().ends = rest;
        } else if (key == "cause") {
            cases.back().ends = rest;
            cases.back().endsPrefix = true;
        } else {
            recordErrors.push_back("unknown line: " + line);
        }
    }
    if (cases.empty()) recordErrors.push_back("no cases read from " + kt_test::Beside(__FILE__, "host_configurations.txt"));
    return cases;
}

class HostListing : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(HostListing, ShowsWhatIsRecorded)
{
    const RecordedCase& c = GetParam();
    Result r = Host(c.args);
    EXPECT_EQ(r.status, c.status) << r.out;
    if (!c.golden.empty()) {
        EXPECT_EQ(r.out, Read(kt_test::Beside(__FILE__, "golden/" + c.golden)));
    }
    size_t at = 0;
    for (const std::string& line : c.holds) {
        size_t found = ("\n" + r.out).find("\n" + line + "\n", at);
        EXPECT_NE(found, std::string::npos) << "not found in order: " << line << "\n" << r.out;
        if (found != std::string::npos) at = found + line.size();
    }
    if (!c.ends.empty()) {
        // The listing first, then the refusal or the cause, ahead of what follows from it.
        std::string model = c.args.substr(0, c.args.find(' '));
        EXPECT_EQ(AfterWarnings(r.out).rfind("model " + model + " ", 0), 0u) << r.out;
        const std::string line = FirstMessage(r.out);
        if (c.endsPrefix) EXPECT_EQ(line.rfind(c.ends, 0), 0u) << line;
        else EXPECT_EQ(line, c.ends);
    }
}

INSTANTIATE_TEST_SUITE_P(Recorded, HostListing, ::testing::ValuesIn(RecordedCases()));

TEST(HostListingFile, EveryLineIsRead)
{
    for (const std::string& e : recordErrors) ADD_FAILURE() << e;
}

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
    RefusalCase{"INLETMIXER --set PDRIVEN=maybe", "malformed value for PDRIVEN: maybe (a logical is true, false, yes, no, 1 or 0)"},
    RefusalCase{"INLETMIXER --components A --set 'ZIN(\"B\")=0.5'",
                "unknown item: ZIN(\"B\") (ZIN is over the components {A}, as 'ZIN(\"A\")=0.5')"},
    RefusalCase{"INLETMIXER --set 'ZIN(A=1'", "malformed path: ZIN(A"},
    RefusalCase{"INLETMIXER --connect FIN=S1", "FIN is not a port of INLETMIXER: --connect takes the model's own ports (IN_F)"},
    // A port the model lacks, split off a connection's names, is hinted as a connection of its own,
    // whose form is refused as that one is.
    RefusalCase{"INLETMIXER --connect IN_F=S1 OUT=S3", "OUT is not a port of INLETMIXER: --connect takes the model's own ports (IN_F)"},
    RefusalCase{"INLETMIXER --connect IN_F", "malformed --connect: IN_F (the form is --connect PORT=C1,C2)"},
    RefusalCase{"INLETMIXER --level x", "malformed --level: x (the form is --level N)"},
    RefusalCase{"INLETMIXER --level -5", "malformed --level: -5 (the form is --level N)"},
    RefusalCase{"INLETMIXER --context -1", "malformed --context: -1 (the form is --context N)"},
    // Names that the listing could not give back, or that would merge into one.
    RefusalCase{"INLETMIXER --components A,A", "name given twice in --components: A"},
    RefusalCase{"INLETMIXER --components ,,,", "empty name in --components: ,,,"},
    RefusalCase{"INLETMIXER --components 'A\"B'", "a name holds a double quote in --components: A\"B"},
    RefusalCase{"INLETMIXER --connect IN_F=S1,,S2", "empty name in --connect: S1,,S2"},
    // The runtime's sets compare names trimmed and without regard to case.
    RefusalCase{"INLETMIXERFWD --components a,A", "name given twice in --components: a and A"},
    RefusalCase{"STAGE --components 'WATER, water '", "name given twice in --components: WATER and water"},
    RefusalCase{"INLETMIXERFWD --components A --connect IN_F=s1,S1", "name given twice in --connect: s1 and S1"},
    RefusalCase{"INLETMIXERFWD --components A --connect IN_F=S1 --connect IN_F=s1", "name given twice in --connect: S1 and s1"},
    RefusalCase{"INLETMIXER --components ''", "empty name in --components"},
    RefusalCase{"INLETMIXER --components 'A, ,B'", "empty name in --components: A, ,B"},
    RefusalCase{"INLETMIXER --connect IN_F=", "empty name in --connect"},
    RefusalCase{"INLETMIXER --frobnicate", "unknown option: --frobnicate"},
    // Values wait for the assignments to create their paths; these never appear, or read wrong.
    RefusalCase{"LHHW --components A,B --set NR=1 --set 'NTERMS(5)=1'", "unknown item: NTERMS(5) (NTERMS is over REACTIONS {1}, as 'NTERMS(1)=1')"},
    RefusalCase{"LHHW --components A,B --set NR=1 --value 'RATEL(2)=1'", "unknown item: RATEL(2) (RATEL is over REACTIONS {1}, as 'RATEL(1)=1')"},
    RefusalCase{"LHHW --components A,B --set 'NTERMS(1)=x' --set NR=1", "malformed value for NTERMS(1): x"},
    RefusalCase{"DISTRIBUTION1DREV --value 'VALUE(30)=2'", "unknown item: VALUE(30) (VALUE is over KT_VALUE_SET1 {0:8}, as 'VALUE(0)=2')"},
    // A run's global structures: made by a structure's factory, once per name.
    RefusalCase{"INLETMIXER --structure RS=NOSUCHMODEL", "unknown model: NOSUCHMODEL"},
    RefusalCase{"INLETMIXER --structure RS=INLETMIXER", "not a structure: INLETMIXER"},
    RefusalCase{"INLETMIXER --structure RS", "malformed --structure: RS (the form is --structure NAME=CLASS)"},
    RefusalCase{"INLETMIXER --structure RS=ZNGLOBAL --structure rs=FRGLOBAL", "structure rs given twice"},
    RefusalCase{"INLETMIXER --structure RS=ZNGLOBAL --set RS.NOPE=1", "unknown item: RS.NOPE"}));
// clang-format on

// What a user types is read one way, and a slip is answered with the form that works: each
// command ends with its status and its one message, or lists as the plainer command beside it.
struct ReadingCase {
    const char* args;
    int status;
    const char* message = nullptr;  // the whole of what it says, with no listing
    const char* sameAs = nullptr;   // the command it lists as
    const char* hinted = nullptr;   // the command with the form the message shows, pasted as shown
    int hintedStatus = 0;           // which ends as the class does with it, never as a slip (2)
    const char* hintedHolds = nullptr;  // a whole line of its listing: the form did what the words meant
};
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.args; }

class HostReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(HostReading, EndsWithItsStatusAndMessageOrListsAsThePlainerForm)
{
    const ReadingCase& c = GetParam();
    const Result r = Host(c.args);
    EXPECT_EQ(r.status, c.status) << r.out.substr(0, 2000);
    if (c.message) EXPECT_EQ(r.out, std::string("modelhost: ") + c.message + "\n");
    if (c.sameAs) {
        const Result plain = Host(c.sameAs);
        EXPECT_EQ(plain.status, c.status) << c.sameAs;
        EXPECT_EQ(r.out, plain.out);
    }
    if (c.hinted) {
        const Result followed = Host(c.hinted);
        EXPECT_EQ(followed.status, c.hintedStatus) << c.hinted << "\n" << followed.out.substr(0, 2000);
        if (c.hintedHolds)
            EXPECT_NE(followed.out.find(std::string("\n") + c.hintedHolds + "\n"), std::string::npos) << c.hinted << ": " << c.hintedHolds;
    }
}

const char kModelPorts[] = "IN_SF, OUT_B, OUT_OVERHEAD, OUT_RELIEF, IN_STEAM, IN_RHS, OUT_RHS, INPUTSIGNAL2, INPUTSIGNAL3, "
                           "INPUTSIGNAL4, OUTPUTSIGNAL2, OUTPUTSIGNAL3, OUTPUTSIGNAL4";
const std::string kSubModelPort = std::string("REBOILER(1).IN_HS is a port of a sub-model, which the model's connection statements "
                                              "bind: --connect takes the model's own ports (") + kModelPorts + ")";

// clang-format off
const ReadingCase kReadings[] = {
    // A list option's set is read as --set reads one: no listing could show a member holding a
    // comma or a brace, and a quoted member is one member.
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT=ZMOM,SFLOW'", 2,
                "the list option POLY-ATT is a set, written in braces: 'POLY-ATT={ZMOM,SFLOW}'", nullptr,
                "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}'", 0},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT=ZMOM}'", 2,
                "opening brace missing in the set for the list option POLY-ATT: 'POLY-ATT={ZMOM}'"},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT={\"ZMOM,SFLOW\"}'", 2,
                "a member holds a comma in the set for the list option POLY-ATT: {\"ZMOM,SFLOW\"}"},
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={\"ZMOM,SFLOW\"}'", 2,
                "a member holds a comma in the set for FRM.POLYATTSEL: {\"ZMOM,SFLOW\"}"},
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,{SFLOW}}'", 2,
                "a member holds a brace in the set for FRM.POLYATTSEL: {ZMOM,{SFLOW}}"},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,\"SF\"LOW}'", 2,
                "a member holds a double quote in the set for the list option POLY-ATT: {ZMOM,\"SF\"LOW}"},
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,zmom}'", 2,
                "member given twice in the set for FRM.POLYATTSEL: ZMOM and zmom"},
    ReadingCase{"ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --set 'POLYMER={PE'", 2,
                "closing brace missing in the set for POLYMER: 'POLYMER={PE}'", nullptr,
                "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --set 'POLYMER={PE}'", 0},
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={\"ZMOM\", SFLOW }'", 0, nullptr,
                "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'"},
    // A value on a whole array shows an element that exists, as the listing writes it, or an
    // item of one where the elements are models; with no element, the set that would make them.
    ReadingCase{"PIPE_CDP2 --components A,B --value PCALC=0.5", 2,
                "PCALC is an array of models: a value goes to an item of one of its elements, as 'PCALC(1).VOIDAGE=0.5'", nullptr,
                "PIPE_CDP2 --components A,B --value 'PCALC(1).VOIDAGE=0.5'", 0},
    ReadingCase{"POWERLAW --components A,B --set NR=1 --value COEF=1", 2,
                "COEF is an array: a value goes to one of its elements, as 'COEF(\"A\",1)=1'"},
    ReadingCase{"POWERLAW --components A,B --set NR=1 --value COEF=abc", 2,
                "COEF is an array: a value goes to one of its elements, such as COEF(\"A\",1)"},
    ReadingCase{"PIPE_CDP2 --components A,B --value PCALC=x", 2,
                "PCALC is an array of models: a value goes to an item of one of its elements, such as PCALC(1)"},
    ReadingCase{"PIPE_CDP2 --components A,B --value 'PVAPI(1).Z=1'", 2,
                "PVAPI(1).Z is an array: a value goes to one of its elements, as 'PVAPI(1).Z(\"A\")=1'"},
    ReadingCase{"POWERLAW --components A,B --value COEF=1", 2,
                "COEF is an array with no element: its elements are made over REACTIONS, which is empty"},
    ReadingCase{"STRIPPER --components A,B --set REBOILERTYPE=Kettle --connect 'REBOILER(1).IN_HS=H1'", 2, kSubModelPort.c_str()},
    // The command line itself.
    ReadingCase{"PIPE_CD2 --components A,B", 2, "unknown model: PIPE_CD2 (the nearest classes: PIPE_CDP2, PIPE_CDP)"},
    ReadingCase{"stag --components A,B", 2, "unknown model: stag (the nearest class: STAGE)"},
    ReadingCase{"PIPE_CDP2 --components=A,B", 2,
                "unknown option: --components=A,B (the option and its value are two words: --components A,B)"},
    ReadingCase{"INLETMIXER --residuals=1", 2, "unknown option: --residuals=1 (--residuals takes no value)"},
    ReadingCase{"--components A,B PIPE_CDP2", 2, "the class comes first: modelhost PIPE_CDP2 --components A,B"},
    ReadingCase{"--components CAT,COCAT,C2H4,PE --set 'POLYMER={PE}' ZIEGLERNATTA4", 2,
                "the class comes first: modelhost ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --set 'POLYMER={PE}'"},
    // Put first, the class is told what it would refuse of the rest.
    ReadingCase{"--components A,B --set 'POLYMER={PE}' STAGE", 2, "unknown item: POLYMER"},
    ReadingCase{"--components A,B PIPE_CD2", 2, "unknown model: PIPE_CD2 (the nearest classes: PIPE_CDP2, PIPE_CDP)"},
    ReadingCase{"--components A,B", 2, "no class given: the class comes first, before the options"},
    ReadingCase{"INLETMIXERFWD --components --residuals", 2, "--components needs a list (the form is --components A,B,C)"},
    ReadingCase{"INLETMIXERFWD --components --connect IN_F=S1", 2, "--components needs a list (the form is --components A,B,C)"},
    ReadingCase{"INLETMIXERFWD --set --residuals", 2, "malformed --set: --residuals (the form is --set PATH=VALUE)"},
    ReadingCase{"INLETMIXERFWD --value", 2, "--value needs a value (the form is --value PATH=NUMBER)"},
    ReadingCase{"INLETMIXERFWD --components A,B --components C", 2,
                "--components given twice: one list holds every component (--components A,B,C)"},
    // Names and texts the listing could not give back on one line.
    ReadingCase{"INLETMIXERFWD --components 'A\nB'", 2, "a name holds a control character in --components: A\\nB"},
    ReadingCase{"TUBRX_COOLANT1 --components A,B --set 'TRUECOMPS=Ma\"ybe'", 2,
                "a text holds a double quote in the value for TRUECOMPS: Ma\"ybe"},
    ReadingCase{"INLETMIXER --structure 'R\tS=ZNGLOBAL'", 2, "a name holds a control character in --structure: R\\tS"},
    // One reading whatever the spelling: accessors and logicals in any case, blanks around
    // names, index members and numbers.
    ReadingCase{"POLYTHERMEXSTREAM --components A,B --set nz.value=3", 0, nullptr, "POLYTHERMEXSTREAM --components A,B --set NZ=3"},
    ReadingCase{"INLETMIXER --components A,B --set fin.Spec=1", 0, nullptr, "INLETMIXER --components A,B --set FIN.SPEC=1"},
    ReadingCase{"POLYTHERMEXSTREAM --components A,B --set 'NZ = 3'", 0, nullptr, "POLYTHERMEXSTREAM --components A,B --set NZ=3"},
    ReadingCase{"INLETMIXER --components A,B --connect 'IN_F =S1'", 0, nullptr, "INLETMIXER --components A,B --connect IN_F=S1"},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT ={ZMOM,SFLOW}'", 0, nullptr,
                "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}'"},
    ReadingCase{"ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure 'RS = ZNGLOBAL ' --set ZN=RS", 0, nullptr,
                "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS"},
    ReadingCase{"STAGE --components A,B --set 'X( \"A\" )=0.5'", 0, nullptr, "STAGE --components A,B --set 'X(\"A\")=0.5'"},
    ReadingCase{"POWERLAW --components A,B --set NR=1 --set 'COEF(\"A\", 1)=1'", 0, nullptr,
                "POWERLAW --components A,B --set NR=1 --set 'COEF(\"A\",1)=1'"},
    ReadingCase{"LHHW --components A,B --set NR=1 --set NTERM=1 --set 'NTERMS( 1 )=1'", 0, nullptr,
                "LHHW --components A,B --set NR=1 --set NTERM=1 --set 'NTERMS(1)=1'"},
    ReadingCase{"INLETMIXER --components A,B --set PDRIVEN=True", 0, nullptr, "INLETMIXER --components A,B --set PDRIVEN=true"},
    ReadingCase{"INLETMIXER --components A,B --set PDRIVEN=yes", 0, nullptr, "INLETMIXER --components A,B --set PDRIVEN=true"},
    ReadingCase{"INLETMIXER --components A,B --set PDRIVEN=1.0", 0, nullptr, "INLETMIXER --components A,B --set PDRIVEN=true"},
    ReadingCase{"INLETMIXER --components A,B --set PDRIVEN=NO", 0, nullptr, "INLETMIXER --components A,B --set PDRIVEN=false"},
    ReadingCase{"INLETMIXER --components A,B --set PDRIVEN=2", 2, "malformed value for PDRIVEN: 2 (a logical is true, false, yes, no, 1 or 0)"},
    ReadingCase{"INLETMIXERFWD --components A,B --set GLOBALPDRIVEN=maybe", 2,
                "malformed value for GLOBALPDRIVEN: maybe (a logical is true, false, yes, no, 1 or 0)"},
    ReadingCase{"INLETMIXER --components A,B --level ' 4 '", 0, nullptr, "INLETMIXER --components A,B --level 4"},
    // After a slip, the form that works: a list the host takes, a name once in it.
    ReadingCase{"INLETMIXERFWD --components A,B --components A", 2,
                "--components given twice: one list holds every component (--components A,B)"},
    ReadingCase{"INLETMIXERFWD --components A,B --components b,C", 2,
                "--components given twice: one list holds every component (--components A,B,C)"},
    ReadingCase{"INLETMIXERFWD --components 'A,B 2' --components C", 2,
                "--components given twice: one list holds every component (--components 'A,B 2,C')"},
    ReadingCase{"INLETMIXERFWD --components A,B --components A,,C", 2, "empty name in --components: A,,C"},
    // A real past the largest is out of range, not malformed; an infinity is written as such.
    ReadingCase{"PSV_SIMPLE --value RHO=1e309", 2,
                "value out of range for RHO: 1e309 (the largest finite real is 1.7976931348623157e+308; an infinite one is written inf)"},
    ReadingCase{"PSV_SIMPLE --set RHO=-1e309", 2,
                "value out of range for RHO: -1e309 (the least finite real is -1.7976931348623157e+308; an infinite one is written -inf)"},
    ReadingCase{"PSV_SIMPLE --value RHO=inf --residuals", 0, nullptr, "PSV_SIMPLE --value RHO=Infinity --residuals"},
    // A quoted member's blanks at its ends: the listing writes members bare, and could not show them.
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={\" ZMOM \",SFLOW}'", 2,
                "a member begins or ends with a blank in the set for FRM.POLYATTSEL: {\" ZMOM \",SFLOW}"},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,\"SFLOW \"}'", 2,
                "a member begins or ends with a blank in the set for the list option POLY-ATT: {ZMOM,\"SFLOW \"}"},
    ReadingCase{"STAGE --components A,B --list-option 'CHEMISTRY=\" C1\"'", 2,
                "a member begins or ends with a blank in the set for the list option CHEMISTRY: \" C1\""},
    ReadingCase{"TUBRX_TCOOL --set 'NPOINTS={\" 1 \",2}'", 0, nullptr, "TUBRX_TCOOL --set 'NPOINTS={1,2}'"},
    // A number with its unit after it: the host knows no item's unit, so no number is named (T=300
    // would be 300 °C, P=500 500 bar). A count has no unit: a fraction, or a number with letters
    // after it, is told to be an integer. Other slips keep their message.
    ReadingCase{"DECANTERKOL --components A,B --set T=300K", 2,
                "malformed value for T: 300K (no unit is read or converted: T takes a number in its own unit; see Units in the README)"},
    ReadingCase{"DECANTERKOL --components A,B --value 'T=1.5e2 degC'", 2,
                "malformed value for T: 1.5e2 degC (no unit is read or converted: T takes a number in its own unit; see Units in the "
                "README)"},
    ReadingCase{"PSV_VAP --value P=500kPa", 2,
                "malformed value for P: 500kPa (no unit is read or converted: P takes a number in its own unit; see Units in the README)"},
    // A unit after a blank is the same slip, whether the shell split it off or not: quoting the two
    // words would only be refused for the unit. So is a blank for the '=' before a number and unit.
    ReadingCase{"DECANTERKOL --components A,B --set T=300 K", 2,
                "malformed value for T: 300 K (no unit is read or converted: T takes a number in its own unit; see Units in the README)"},
    ReadingCase{"DECANTERKOL --components A,B --set 'T=300 K'", 2,
                "malformed value for T: 300 K (no unit is read or converted: T takes a number in its own unit; see Units in the README)"},
    ReadingCase{"PSV_VAP --value P=5 bar --residuals", 2,
                "malformed value for P: 5 bar (no unit is read or converted: P takes a number in its own unit; see Units in the README)"},
    ReadingCase{"DECANTERKOL --components A,B --set T= 300 K", 2,
                "malformed value for T: 300 K (no unit is read or converted: T takes a number in its own unit; see Units in the README)"},
    ReadingCase{"DECANTERKOL --components A,B --set T 300 K", 2,
                "malformed --set: T (the form is --set PATH=VALUE; no unit is read or converted: T takes a number in its own unit; see "
                "Units in the README)"},
    ReadingCase{"DECANTERKOL --components A,B --set 'T=1e+'", 2, "malformed value for T: 1e+"},
    ReadingCase{"POWERLAW --components A,B --set NR=1x", 2, "malformed value for NR: 1x (NR is an integer)"},
    ReadingCase{"POWERLAW --components A,B --set NR=1.5", 2, "malformed value for NR: 1.5 (NR is an integer)"},
    ReadingCase{"STRIPPER --components A,B --set NSTAGE=3st", 2, "malformed value for NSTAGE: 3st (NSTAGE is an integer)"},
    ReadingCase{"STRIPPER --components A,B --set NSTAGE=2.5st", 2, "malformed value for NSTAGE: 2.5st (NSTAGE is an integer)"},
    ReadingCase{"DECANTERKOL --components A,B --set T=1e", 2, "malformed value for T: 1e"},
    ReadingCase{"DECANTERKOL --components A,B --set T=0xF", 2, "malformed value for T: 0xF"},
    ReadingCase{"STRIPPER --components A,B --set NSTAGE=3e9", 2, "malformed value for NSTAGE: 3e9"},
    // An element that is not there: the sets its array is over, and the element nearest it.
    ReadingCase{"DECANTERKOL --components A,B --set 'X1(\"D\")=1'", 2,
                "unknown item: X1(\"D\") (X1 is over the components {A,B}, as 'X1(\"A\")=1')", nullptr,
                "DECANTERKOL --components A,B --set 'X1(\"A\")=1'", 0},
    ReadingCase{"DECANTERKOL --components A,B --set 'X1(\"D\")=x'", 2, "unknown item: X1(\"D\") (X1 is over the components {A,B})"},
    ReadingCase{"DECANTERKOL --components C1,C2,C3,C4,C5,C6,C7,C8,C9,C10 --set 'X1(\"D\")=1'", 2,
                "unknown item: X1(\"D\") (X1 is over the components {C1,C2,C3,C4,...,C10}, as 'X1(\"C1\")=1')"},
    ReadingCase{"POWERLAW --components A,B --set NR=1 --set 'COEF(\"B\",5)=1'", 2,
                "unknown item: COEF(\"B\",5) (COEF is over the components {A,B} and REACTIONS {1}, as 'COEF(\"B\",1)=1')"},
    ReadingCase{"POWERLAW --components A,B --set 'COEF(\"A\",1)=1'", 2,
                "unknown item: COEF(\"A\",1) (COEF is an array with no element: its elements are made over REACTIONS, which is empty)"},
    ReadingCase{"INLETMIXERFWD --components A,B --connect IN_F=S1,S2 --set 'IN_F.CONNECTION(\"S9\").T=300'", 2,
                "unknown item: IN_F.CONNECTION(\"S9\").T (IN_F.CONNECTION is over IN_F.CONNECTIONSET {S1,S2}, as "
                "'IN_F.CONNECTION(\"S1\").T=300')"},
    ReadingCase{"PIPE_CDP2 --components A,B --value 'PCALC(4).VOIDAGE=0.5'", 2,
                "unknown item: PCALC(4).VOIDAGE (PCALC is over KT_PCALC_SET1 {1:2}, as 'PCALC(1).VOIDAGE=0.5')"},
    // Indices too few or too many: the element shown has as many as the array's sets.
    ReadingCase{"POWERLAW --components A,B --set NR=1 --set 'COEF(\"A\")=1'", 2,
                "unknown item: COEF(\"A\") (COEF is over the components {A,B} and REACTIONS {1}, as 'COEF(\"A\",1)=1')"},
    ReadingCase{"DECANTERKOL --components A,B --set 'X1(\"A\",\"B\")=1'", 2,
                "unknown item: X1(\"A\",\"B\") (X1 is over the components {A,B}, as 'X1(\"A\")=1')"},
    // A member of an array reached without an element's index: through the first element, where
    // the member is there; with no element, the sets that would make them.
    ReadingCase{"STAGE --components A,B --set NR=2 --set POW.NR=2", 2,
                "unknown item: POW.NR (POW is an array of models: a value goes to an item of one of its elements, as 'POW(1).NR=2')",
                nullptr, "STAGE --components A,B --set NR=2 --set 'POW(1).NR=2'", 0},
    ReadingCase{"PSV_BASE --components A,B --value FSIMPLE.MW=30", 2,
                "unknown item: FSIMPLE.MW (FSIMPLE is an array of models: a value goes to an item of one of its elements, as "
                "'FSIMPLE(1).MW=30')"},
    ReadingCase{"POWERLAW --components A,B --set NR=1 --set COEF.SPEC=1", 2,
                "unknown item: COEF.SPEC (COEF is an array: a value goes to one of its elements, as 'COEF(\"A\",1).SPEC=1')"},
    ReadingCase{"STAGE --components A,B --set NR=2 --set POW.NOPE=2", 2,
                "unknown item: POW.NOPE (POW is an array of models: a value goes to an item of one of its elements, such as POW(1))"},
    // A set the model gives itself is named with the values its statement reads, also those it
    // reads only under other values of what it read: RTYPE while NR is 0 too.
    ReadingCase{"STAGE --components A,B --set POW.NR=2", 2,
                "unknown item: POW.NR (POW is an array with no element: its elements are made over KT_POW_SET1, which NR and RTYPE "
                "leave empty)",
                nullptr, "STAGE --components A,B --set NR=2 --set 'POW(1).NR=2'", 0},
    ReadingCase{"STAGE --components A,B --set NR=2 --set RTYPE=USERREACTION --set 'POW(1).NR=2'", 2,
                "unknown item: POW(1).NR (POW is an array with no element: its elements are made over KT_POW_SET1, which NR and RTYPE "
                "leave empty)"},
    ReadingCase{"STAGE --components A,B --set 'USR(1).NINT=2'", 2,
                "unknown item: USR(1).NINT (USR is an array with no element: its elements are made over KT_USR_SET1, which NR and RTYPE "
                "leave empty)",
                nullptr, "STAGE --components A,B --set NR=2 --set RTYPE=USERREACTION --set 'USR(1).NINT=2'", 0},
    ReadingCase{"STAGE --components A,B --set NR=2 --set 'USR(1).NINT=2'", 2,
                "unknown item: USR(1).NINT (USR is an array with no element: its elements are made over KT_USR_SET1, which NR and RTYPE "
                "leave empty)"},
    // Read through an external reference, by the path the user gives it; of three options tested
    // in turn, each that another's value reaches.
    ReadingCase{"POLPLUG --components A,B --set POLMETHOD=Equation --set 'FR(1).X=2'", 2,
                "unknown item: FR(1).X (FR is an array with no element: its elements are made over KT_FR_SET1, which POLKINETICS and "
                "POLMETHOD leave empty)"},
    ReadingCase{"POLPLUGPDE --components A,B --set POLMETHOD=Equation --set 'FR(1).X=2'", 2,
                "unknown item: FR(1).X (FR is an array with no element: its elements are made over KT_FR_SET1, which POLKINETICS and "
                "POLMETHOD leave empty)"},
    ReadingCase{"CONDENSERCRD --components A,B --set 'PLIQSUB(1).T=1'", 2,
                "unknown item: PLIQSUB(1).T (PLIQSUB is an array with no element: its elements are made over KT_PLIQSUB_SET1, which "
                "SUBCOOLED and VALIDPHASES leave empty)"},
    // What the model computes from a user's value is named by that value: NPT from NPOINT, the
    // true components from SSIMAPP.
    ReadingCase{"PUMPPERFCURVE --components A,B --set NPOINT=0 --value HEADTAB=1", 2,
                "HEADTAB is an array with no element: its elements are made over KT_HEADTAB_SET2, which NPOINT leaves empty"},
    ReadingCase{"PUMPAROUND --components A,B --set 'PELIQ(1).T=1'", 2,
                "unknown item: PELIQ(1).T (PELIQ is an array with no element: its elements are made over KT_PELIQ_SET1, which "
                "VALIDPHASES and SSIMAPP leave empty)"},
    ReadingCase{"GASTRAINCOOLER --components A,B --set 'PEVAP(1).T=1'", 2,
                "unknown item: PEVAP(1).T (PEVAP is an array with no element: its elements are made over KT_PEVAP_SET1, which "
                "VALIDPHASES, GLOBALCHEM and SSIMAPP leave empty)"},
    // Each set of a block by its own statement's reads, not by what the block read for the first.
    ReadingCase{"COMPRINTEGRATION --components A,B --set VALIDPHASES=Vapor-Only --set 'PFLASH3(1)=1'", 2,
                "unknown item: PFLASH3(1) (PFLASH3 is an array with no element: its elements are made over KT_PFLASH3_SET1, which "
                "VALIDPHASES leaves empty)"},
    ReadingCase{"CONDENSER --components A,B --set 'PFLASH2W(1).T=1'", 2,
                "unknown item: PFLASH2W(1).T (PFLASH2W is an array with no element: its elements are made over KT_PFLASH2W_SET1, which "
                "VALIDPHASES leaves empty)"},
    ReadingCase{"FURNACE --components A,B --connect IN_F=S1 --set 'PFLASH2W(1).T=1'", 2,
                "unknown item: PFLASH2W(1).T (PFLASH2W is an array with no element: its elements are made over KT_PFLASH2W_SET1, which "
                "VALIDPHASES leaves empty)"},
    ReadingCase{"PIPE_CDP --components A,B --set 'PLIQI(1).T=1'", 2,
                "unknown item: PLIQI(1).T (PLIQI is an array with no element: its elements are made over KT_PLIQI_SET1, which "
                "VALIDPHASES leaves empty)"},
    ReadingCase{"PIPE_CDP2 --components A,B --set 'PLIQWI(1).T=1'", 2,
                "unknown item: PLIQWI(1).T (PLIQWI is an array with no element: its elements are made over KT_PLIQWI_SET1, which "
                "VALIDPHASES leaves empty)"},
    ReadingCase{"PIPE_CDP3 --components A,B --set 'PELIQI(1).T=1'", 2,
                "unknown item: PELIQI(1).T (PELIQI is an array with no element: its elements are made over KT_PELIQI_SET1, which "
                "VALIDPHASES and SSIMAPP leave empty)"},
    ReadingCase{"PSV_SPECVOLC --components A,B --set 'ENTR_3P2(1).T=1'", 2,
                "unknown item: ENTR_3P2(1).T (ENTR_3P2 is an array with no element: its elements are made over KT_ENTR_3P2_SET1, which "
                "VALIDPHASES leaves empty)"},
    ReadingCase{"PSV_DIENER --components A,B --set 'FIT_SPECVOL.ENTR_2EP1(1).T=1'", 2,
                "unknown item: FIT_SPECVOL.ENTR_2EP1(1).T (FIT_SPECVOL.ENTR_2EP1 is an array with no element: its elements are made "
                "over FIT_SPECVOL.KT_ENTR_2EP1_SET1, which FIT_SPECVOL.VALIDPHASES and FIT_SPECVOL.TRUECOMPS leave empty)"},
    ReadingCase{"PSV_HEMD --components A,B --set 'ENTR_EA2(1).T=1'", 2,
                "unknown item: ENTR_EA2(1).T (ENTR_EA2 is an array with no element: its elements are made over KT_ENTR_EA2_SET1, which "
                "VALIDPHASES and TRUECOMPS leave empty)"},
    ReadingCase{"PSV_HEMS --components A,B --set 'ENTR_A3(1).T=1'", 2,
                "unknown item: ENTR_A3(1).T (ENTR_A3 is an array with no element: its elements are made over KT_ENTR_A3_SET1, which "
                "VALIDPHASES leaves empty)"},
    ReadingCase{"PSV_HFF --components A,B --set 'ENTR_EA2(1).T=1'", 2,
                "unknown item: ENTR_EA2(1).T (ENTR_EA2 is an array with no element: its elements are made over KT_ENTR_EA2_SET1, which "
                "VALIDPHASES and TRUECOMPS leave empty)"},
    ReadingCase{"REBOILERCRD --components A,B --set 'PFLASH2EQ(1).T=1'", 2,
                "unknown item: PFLASH2EQ(1).T (PFLASH2EQ is an array with no element: its elements are made over KT_PFLASH2EQ_SET1, "
                "which VALIDPHASES and THERMALEFFTYPE leave empty)"},
    ReadingCase{"TEEMIXER --components A,B --set 'PLIQLEG(1).T=1'", 2,
                "unknown item: PLIQLEG(1).T (PLIQLEG is an array with no element: its elements are made over KT_PLIQLEG_SET1, which "
                "VALIDPHASES leaves empty)"},
    ReadingCase{"TEESPLITTER --components A,B --set 'PFLASH3(1).T=1'", 2,
                "unknown item: PFLASH3(1).T (PFLASH3 is an array with no element: its elements are made over KT_PFLASH3_SET1, which "
                "VALIDPHASES leaves empty)"},
    ReadingCase{"THERMOSYPHON --components A,B --set 'PEFLASH2(1).T=1'", 2,
                "unknown item: PEFLASH2(1).T (PEFLASH2 is an array with no element: its elements are made over KT_PEFLASH2_SET1, which "
                "VALIDPHASES and SSIMAPP leave empty)"},
    // The set of a sub-model's own: the value by its path from the model run.
    ReadingCase{"STRIPPER --components A,B --set REBOILERTYPE=Kettle --set 'REBOILER(1).PVAPOUT2(1).T=1'", 2,
                "unknown item: REBOILER(1).PVAPOUT2(1).T (REBOILER(1).PVAPOUT2 is an array with no element: its elements are made over "
                "REBOILER(1).KT_PVAPOUT2_SET1, which REBOILER(1).ABOVES leaves empty)", nullptr,
                "STRIPPER --components A,B --set REBOILERTYPE=Kettle --set 'REBOILER(1).ABOVES={S1}' --set 'REBOILER(1).PVAPOUT2(1).T=1'", 0},
    // A name mistyped: the nearest names its holder has, ranked as classes and options are.
    ReadingCase{"CONDENSER --components A,B --value RHOLL=10", 2, "unknown item: RHOLL (the nearest: RHOL, RHOL1, RHOL2)"},
    ReadingCase{"STRIPPER --components A,B --set NSTAG=3", 2, "unknown item: NSTAG (the nearest: NSTAGE)"},
    ReadingCase{"STAGE --components A,B --set NR=2 --set 'POW(1).NRR=2'", 2, "unknown item: POW(1).NRR (the nearest: POW(1).NR)"},
    ReadingCase{"POWERLAW --components A,B --set NR=1 --value 'COEFF(\"A\",1)=2'", 2,
                "unknown item: COEFF(\"A\",1) (the nearest: COEF(\"A\",1))"},
    ReadingCase{"INLETMIXER --structure RS=ZNGLOBAL --set RS.NCOCATT=1", 2, "unknown item: RS.NCOCATT (the nearest: RS.NCOCAT)"},
    // Only a path the host takes with the value given: PI is no array, FR (a structure reference)
    // holds no POLYATTSEL, NSTAGE takes no text.
    ReadingCase{"STAGE --components A,B --set NR=2 --set 'PIW(1).NR=2'", 2, "unknown item: PIW(1).NR (the nearest: POW(1).NR)", nullptr,
                "STAGE --components A,B --set NR=2 --set 'POW(1).NR=2'", 0},
    ReadingCase{"FREERADICAL --components A,B --set 'FRN.POLYATTSEL={ZMOM,SFLOW}'", 2,
                "unknown item: FRN.POLYATTSEL (the nearest: FRM.POLYATTSEL)", nullptr,
                "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'", 0},
    ReadingCase{"STRIPPER --components A,B --set NSTAG=abc", 2, "unknown item: NSTAG"},
    // An option mistyped: the nearest of the host's own, as for a class.
    ReadingCase{"INLETMIXER --compnents A,B", 2, "unknown option: --compnents (the nearest: --components)"},
    ReadingCase{"INLETMIXER --compnents=A,B,C", 2, "unknown option: --compnents=A,B,C (the nearest: --components)"},
    ReadingCase{"INLETMIXER --Residuals", 2, "unknown option: --Residuals (the nearest: --residuals)"},
    // A shell's slips: a value split at its blanks, a blank for the '=', and each hint in shell
    // words, as it is typed.
    ReadingCase{"PSV_BASE --components A,B --set FLOW_CALC=Ideal HEM", 2,
                "unknown option: HEM (a value with blanks is one word, quoted: --set 'FLOW_CALC=Ideal HEM')"},
    ReadingCase{"PSV_BASE --components A,B --set FLOW_CALC=Compressible Fluid --residuals", 2,
                "unknown option: Fluid (a value with blanks is one word, quoted: --set 'FLOW_CALC=Compressible Fluid')"},
    // A NAME=VALUE word after a value is an item of its own, its option left out; a plain word still
    // joins the item before it, and a set takes none (the word is named).
    ReadingCase{"POWERLAW --components A,B --set NR=1 T=300", 2,
                "unknown option: T=300 (each value takes its own option: --set NR=1 --set T=300)", nullptr,
                "POWERLAW --components A,B --set NR=1 --set T=300", 0},
    // After a component list too, whose names take no NAME=: the words up to the first NAME=VALUE
    // word are its names, that word and the plain words after it items for --set. After a connection's
    // names, a NAME=VALUE word for an item of the model that is no port of it is one for --set; one
    // for a port, or for nothing the model has, stays a connection (the port given again joins them;
    // HostRefusal has one the model lacks).
    ReadingCase{"POWERLAW --components A,B NR=1 T=300", 2,
                "unknown option: NR=1 (each value takes its own option: --components A,B --set NR=1 --set T=300)", nullptr,
                "POWERLAW --components A,B --set NR=1 --set T=300", 0},
    ReadingCase{"POWERLAW --components A B NR=1", 2,
                "unknown option: B (a list is one word, its names split by commas, and each value takes its own option: --components "
                "A,B --set NR=1)", nullptr, "POWERLAW --components A,B --set NR=1", 0},
    ReadingCase{"INLETMIXER --components A, B GLOBALPDRIVEN=false", 2,
                "empty name in --components: A, (a list is one word, its names split by commas, and each value takes its own option: "
                "--components A,B --set GLOBALPDRIVEN=false)", nullptr, "INLETMIXER --components A,B --set GLOBALPDRIVEN=false", 0},
    ReadingCase{"INLETMIXER --components A,B GLOBALPDRIVEN = false", 2,
                "unknown option: GLOBALPDRIVEN (each value takes its own option: --components A,B --set GLOBALPDRIVEN=false)", nullptr,
                "INLETMIXER --components A,B --set GLOBALPDRIVEN=false", 0},
    ReadingCase{"REACTORBASE2 --components A,B --connect IN_F=S1 S2 RTYPE=CSTR", 2,
                "unknown option: S2 (a list is one word, its names split by commas, and each value takes its own option: --connect "
                "IN_F=S1,S2 --set RTYPE=CSTR)", nullptr, "REACTORBASE2 --components A,B --connect IN_F=S1,S2 --set RTYPE=CSTR", 0},
    // A blank around the '=' of an item after a value splits it, not a unit after the number.
    ReadingCase{"POWERLAW --components A,B --set NR=1 T = 300", 2,
                "unknown option: T (each value takes its own option: --set NR=1 --set T=300)", nullptr,
                "POWERLAW --components A,B --set NR=1 --set T=300", 0},
    ReadingCase{"POWERLAW --components A,B --set NR = 1 T = 300", 2,
                "malformed --set: NR (the form is --set PATH=VALUE, one word each: --set NR=1 --set T=300)", nullptr,
                "POWERLAW --components A,B --set NR=1 --set T=300", 0},
    // A name no class reads as a list option, where the model holds an item by it, is that item; a
    // list option named again is a member of the one before, so that the hint names each once.
    ReadingCase{"ZIEGLERNATTA4 --components A,B --list-option SITES=2 NSITES=2", 2,
                "unknown option: NSITES=2 (each value takes its own option: --list-option SITES=2 --set NSITES=2)", nullptr,
                "ZIEGLERNATTA4 --components A,B --list-option SITES=2 --set NSITES=2", 0},
    // After a component list or a connection's names, a name the class reads as a list option is
    // that option, before the class's item of that name: ZIEGLERNATTA4 makes NSITES (and its set
    // SITES) from the option, and --set 'SITES={2}' would leave NSITES 0. A list option the class
    // does not read is no such name (POWERLAW's SITES is an item for --set, which it lacks).
    ReadingCase{"ZIEGLERNATTA4 --components A,B SITES=2", 2,
                "unknown option: SITES=2 (each value takes its own option: --components A,B --list-option SITES=2)", nullptr,
                "ZIEGLERNATTA4 --components A,B --list-option SITES=2", 0, "assign #51 NSITES := 2 integer level=5 context=7"},
    ReadingCase{"STAGE --components A,B --connect FAB=S1 chemistry=C1", 2,
                "unknown option: chemistry=C1 (each value takes its own option: --connect FAB=S1 --list-option chemistry=C1)", nullptr,
                "STAGE --components A,B --connect FAB=S1 --list-option chemistry=C1", 0,
                "assign #219 GLOBALCHEM := {C1} set level=5 context=7"},
    ReadingCase{"POWERLAW --components A,B SITES=2", 2, "unknown item: SITES"},
    // After a --set as after a list: the README's two sites, the option typed bare at the end, and
    // with the model's own count given before it, whose refused statement shows the class reads it.
    ReadingCase{"ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
                "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
                "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
                "--set 'RS.REACTION(\"PROPAGATION\")=Yes' SITES=2",
                2,
                "unknown option: SITES=2 (each value takes its own option: --set 'RS.REACTION(\"PROPAGATION\")=Yes' --list-option "
                "SITES=2)",
                nullptr,
                "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
                "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
                "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
                "--set 'RS.REACTION(\"PROPAGATION\")=Yes' --list-option SITES=2",
                0, "assign #51 NSITES := 2 integer level=5 context=7"},
    ReadingCase{"ZIEGLERNATTA4 --components A,B --set NSITES=2 SITES=2", 2,
                "unknown option: SITES=2 (each value takes its own option: --set NSITES=2 --list-option SITES=2)", nullptr,
                "ZIEGLERNATTA4 --components A,B --set NSITES=2 --list-option SITES=2", 0,
                "assign #51 NSITES := 2 integer level=5 context=7 refused"},
    ReadingCase{"POWERLAW --components A,B --set NR=1 SITES=2", 2, "unknown item: SITES"},
    ReadingCase{"FREERADICAL --components A,B --list-option POLY-ATT=ZMOM SEGMENTS=S1 poly-att=SFLOW", 2,
                "unknown option: SEGMENTS=S1 (each value takes its own option: --list-option 'POLY-ATT={ZMOM,SFLOW}' --list-option "
                "SEGMENTS=S1)", nullptr, "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}' --list-option SEGMENTS=S1",
                0},
    ReadingCase{"POWERLAW --components A,B --set NR 2 T=300", 2,
                "malformed --set: NR (the form is --set PATH=VALUE, one word each: --set NR=2 --set T=300)", nullptr,
                "POWERLAW --components A,B --set NR=2 --set T=300", 0},
    ReadingCase{"FREERADICAL --components A,B --set FRM.POLYATTSEL=ZMOM FRM.POLYATTSEL=SFLOW FR=RS", 2,
                "unknown option: FRM.POLYATTSEL=SFLOW (each value takes its own option: --set 'FRM.POLYATTSEL={ZMOM,SFLOW}' --set "
                "FR=RS)", nullptr, "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}' --set FR=RS", 0},
    ReadingCase{"PSV_BASE --components A,B --set FLOW_CALC=Compressible Fluid GLOBALPDRIVEN=true", 2,
                "unknown option: Fluid (each value takes its own option: --set 'FLOW_CALC=Compressible Fluid' --set GLOBALPDRIVEN=true)",
                nullptr, "PSV_BASE --components A,B --set 'FLOW_CALC=Compressible Fluid' --set GLOBALPDRIVEN=true", 0},
    ReadingCase{"FREERADICAL --components A,B --set FRM.POLYATTSEL=ZMOM FRM.POLYATTSEL=SFLOW HEM", 2,
                "unknown option: FRM.POLYATTSEL=SFLOW (a set is one word, quoted: --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'; HEM after the set "
                "is a word of its own)"},
    // A set shown as the form to give is one its item takes: a real takes none, and that is told.
    ReadingCase{"POWERLAW --components A,B --set 'T={300}' K", 2, "malformed value for T: {300} (T is a real and takes no set)"},
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}' HEM", 2,
                "unknown option: HEM (a set is one word, quoted: --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'; HEM after the set is a word of its "
                "own)"},
    ReadingCase{"DECANTERKOL --components A,B --set NR=1 T=300 K", 2,
                "malformed value for T: 300 K (no unit is read or converted: T takes a number in its own unit; see Units in the README)"},
    // The same typed as one value: the set ends at its brace.
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW} FR=RS'", 2,
                "the set for FRM.POLYATTSEL ends at its brace, and what follows it is a word of its own: --set "
                "'FRM.POLYATTSEL={ZMOM,SFLOW}' --set FR=RS", nullptr,
                "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}' --set FR=RS", 0},
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW} HEM'", 2,
                "the set for FRM.POLYATTSEL ends at its brace, and HEM after it is a word of its own: --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'"},
    // Bare words after the brace that are members the class's own sets hold are the set's.
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM} SFLOW'", 2,
                "SFLOW after the set for FRM.POLYATTSEL is a member of it, inside its braces: --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'",
                nullptr, "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'", 0},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT={} ZMOM, SFLOW' --list-option SEGMENTS=S1", 2,
                "ZMOM, SFLOW after the set for the list option POLY-ATT are members of it, inside its braces: --list-option "
                "'POLY-ATT={ZMOM,SFLOW}'", nullptr,
                "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}' --list-option SEGMENTS=S1", 0},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM} zmom'", 2,
                "the set for the list option POLY-ATT ends at its brace, and zmom after it is a word of its own: --list-option "
                "'POLY-ATT={ZMOM}'"},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW} SEGMENTS={S1}'", 2,
                "the set for the list option POLY-ATT ends at its brace, and what follows it is a word of its own: --list-option "
                "'POLY-ATT={ZMOM,SFLOW}' --list-option 'SEGMENTS={S1}'", nullptr,
                "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}' --list-option 'SEGMENTS={S1}'", 0},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW} X Y'", 2,
                "the set for the list option POLY-ATT ends at its brace, and X Y after it are words of their own: --list-option "
                "'POLY-ATT={ZMOM,SFLOW}'"},
    // What follows the brace is read back as its items take it: where they refuse it, that is told.
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW} T={300}'", 2,
                "malformed value for T: {300} (T is a real and takes no set)"},
    ReadingCase{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW} FR={RS}'", 2,
                "FR is a text and takes no set: {RS} would be its one text"},
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM} SEGMENTS={S1,}'", 2,
                "empty member in the set for the list option SEGMENTS: {S1,}"},
    ReadingCase{"TEEMIXER --components A,B --set 'POLYMER=PE,\"X'", 2, "a member holds a double quote in the set for POLYMER: {PE,\"X}"},
    // A fault of a value the run came to besides is that value's, told once the hint is followed.
    ReadingCase{"FREERADICAL --components A,B --set NOPE=1 --set 'FRM.POLYATTSEL={ZMOM,SFLOW} FR=RS'", 2,
                "the set for FRM.POLYATTSEL ends at its brace, and what follows it is a word of its own: --set "
                "'FRM.POLYATTSEL={ZMOM,SFLOW}' --set FR=RS"},
    // The values the run came to after the one mended stay in the read back: the element hinted is
    // made by the one after it.
    ReadingCase{"POWERLAW --components A,B --set 'COEF(\"B\",5)=1' --set NR=1", 2,
                "unknown item: COEF(\"B\",5) (COEF is over the components {A,B} and REACTIONS {1}, as 'COEF(\"B\",1)=1')"},
    // A number given a set, quoted, or unquoted as the shell splits it: the model, run with the
    // options before it, tells the item takes none (a sub-model's, once the assignments made it).
    // Where the item is not there to tell, the set hinted has nothing to take it either: that is told.
    ReadingCase{"STAGE --components A,B --set NR=2 --set 'POW(1).NR={2,3}'", 2,
                "malformed value for POW(1).NR: {2,3} (POW(1).NR is an integer and takes no set)"},
    ReadingCase{"STAGE --components A,B --set NR=2 --set 'POW(1).NR=2' 'POW(1).NR=3'", 2,
                "unknown option: POW(1).NR=3 (POW(1).NR is an integer and takes no set, one value: --set 'POW(1).NR=2')", nullptr,
                "STAGE --components A,B --set NR=2 --set 'POW(1).NR=2'", 0},
    // One explanation, for the word named: the number's, or each item's own option.
    ReadingCase{"STAGE --components A,B --set NR=2 --set 'POW(1).NR=2' 'POW(1).NR=3' T=1", 2,
                "unknown option: POW(1).NR=3 (POW(1).NR is an integer and takes no set, one value: --set 'POW(1).NR=2' --set T=1)",
                nullptr, "STAGE --components A,B --set NR=2 --set 'POW(1).NR=2' --set T=1", 0},
    ReadingCase{"STAGE --components A,B --set NR=2 --set T=1 'POW(1).NR=2' 'POW(1).NR=3'", 2,
                "unknown option: POW(1).NR=2 (each value takes its own option: --set T=1 --set 'POW(1).NR=2')", nullptr,
                "STAGE --components A,B --set NR=2 --set T=1 --set 'POW(1).NR=2'", 0},
    ReadingCase{"DECANTERKOL --components A,B --set T=300 T=310 --set P=1", 2,
                "unknown option: T=310 (T is a real and takes no set, one value: --set T=300)"},
    ReadingCase{"STAGE --components A,B --set 'POW(1).NR=2' 'POW(1).NR=3'", 2,
                "unknown item: POW(1).NR (POW is an array with no element: its elements are made over KT_POW_SET1, which NR and RTYPE "
                "leave empty)"},
    ReadingCase{"TUBRX_COOLANT1 --components A,B --set TRUECOMPS=No TRUECOMPS=Yes", 2,
                "TRUECOMPS is a text and takes no set: {No,Yes} would be its one text"},
    ReadingCase{"DECANTERKOL --components A,B --set 'T={300,310}'", 2, "malformed value for T: {300,310} (T is a real and takes no set)"},
    ReadingCase{"INLETMIXER --components A B", 2, "unknown option: B (a list is one word, its names split by commas: --components A,B)"},
    ReadingCase{"INLETMIXER --components A , B", 2, "unknown option: , (a list is one word, its names split by commas: --components A,B)"},
    ReadingCase{"INLETMIXER --components A, B", 2,
                "empty name in --components: A, (a list is one word, its names split by commas: --components A,B)"},
    ReadingCase{"INLETMIXER --components A,B --connect IN_F=S1 S2", 2,
                "unknown option: S2 (a list is one word, its names split by commas: --connect IN_F=S1,S2)"},
    ReadingCase{"INLETMIXER --components A,B --level 4 5", 2, "unknown option: 5"},
    // An unquoted set, NAME={A,B}, reaches the host as bash expands it, NAME=A NAME=B: shown as the
    // set, quoted, or as a list where the option takes one; a current value takes no set.
    ReadingCase{"FREERADICAL --components A,B --list-option POLY-ATT=ZMOM POLY-ATT=SFLOW", 2,
                "unknown option: POLY-ATT=SFLOW (a set is one word, quoted: --list-option 'POLY-ATT={ZMOM,SFLOW}')", nullptr,
                "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}'", 0},
    // Several bare words after the '=' of a list option, or of an item that holds a set, are its
    // members (a text keeps its blanks, above), with or without blanks around the '='.
    ReadingCase{"FREERADICAL --components A,B --list-option POLY-ATT=ZMOM SFLOW", 2,
                "unknown option: SFLOW (a set is one word, quoted, its members split by commas: --list-option 'POLY-ATT={ZMOM,SFLOW}')",
                nullptr, "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}'", 0},
    ReadingCase{"FREERADICAL --components A,B --list-option POLY-ATT = ZMOM SFLOW", 2,
                "malformed --list-option: POLY-ATT (the form is --list-option NAME=VALUE, one word: --list-option "
                "'POLY-ATT={ZMOM,SFLOW}')", nullptr, "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}'", 0},
    // A set the shell split at its blanks; words a member may not be are no hint (what the set
    // would be refused for is told).
    ReadingCase{"FREERADICAL --components A,B --list-option POLY-ATT={ZMOM SFLOW}", 2,
                "unknown option: SFLOW} (a set is one word, quoted, its members split by commas: --list-option 'POLY-ATT={ZMOM,SFLOW}')",
                nullptr, "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}'", 0},
    ReadingCase{"FREERADICAL --components A,B --set FRM.POLYATTSEL={ZMOM SFLOW}", 2,
                "unknown option: SFLOW} (a set is one word, quoted, its members split by commas: --set 'FRM.POLYATTSEL={ZMOM,SFLOW}')",
                nullptr, "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'", 0},
    ReadingCase{"FREERADICAL --components A,B --list-option POLY-ATT=ZMOM SFLOW '\"X,Y\"'", 2,
                "a member holds a comma in the set for the list option POLY-ATT: {ZMOM,SFLOW,\"X,Y\"}"},
    ReadingCase{"FREERADICAL --components A,B --list-option POLY-ATT=ZMOM SFLOW '{X}'", 2,
                "a member holds a brace in the set for the list option POLY-ATT: {ZMOM SFLOW {X}"},
    ReadingCase{"FREERADICAL --components A,B --set FRM.POLYATTSEL=ZMOM SFLOW 'X\"Y'", 2,
                "a member holds a double quote in the set for FRM.POLYATTSEL: {ZMOM SFLOW X\"Y}"},
    // One quoted member with blanks, whose words the class's sets hold, lists where a pass fails:
    // the hint is told beside it (HostValueWarnings).
    ReadingCase{"FREERADICAL --components A,B --list-option 'POLY-ATT=ZMOM SFLOW'", 4, nullptr, nullptr,
                "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}'", 0},
    ReadingCase{"FREERADICAL --components A,B --set FRM.POLYATTSEL=ZMOM SFLOW", 2,
                "unknown option: SFLOW (a set is one word, quoted, its members split by commas: --set 'FRM.POLYATTSEL={ZMOM,SFLOW}')",
                nullptr, "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'", 0},
    ReadingCase{"FREERADICAL --components A,B --set FRM.POLYATTSEL = ZMOM, SFLOW", 2,
                "malformed --set: FRM.POLYATTSEL (the form is --set PATH=VALUE, one word: --set 'FRM.POLYATTSEL={ZMOM,SFLOW}')",
                nullptr, "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'", 0},
    ReadingCase{"FREERADICAL --components A,B --set FRM.POLYATTSEL=ZMOM FRM.POLYATTSEL=SFLOW --residuals", 2,
                "unknown option: FRM.POLYATTSEL=SFLOW (a set is one word, quoted: --set 'FRM.POLYATTSEL={ZMOM,SFLOW}')", nullptr,
                "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}' --residuals", 0},
    ReadingCase{"INLETMIXER --components A,B --connect IN_F=S1 IN_F=S2 IN_F=S3", 2,
                "unknown option: IN_F=S2 (a list is one word, its names split by commas: --connect IN_F=S1,S2,S3)", nullptr,
                "INLETMIXER --components A,B --connect IN_F=S1,S2,S3", 0},
    ReadingCase{"PSV_SIMPLE --value RHO=1 RHO=2", 2, "unknown option: RHO=2"},
    ReadingCase{"POWERLAW --components A,B --set NR 2", 2, "malformed --set: NR (the form is --set PATH=VALUE, one word: --set NR=2)"},
    ReadingCase{"POWERLAW --components A,B --set NR = 2 --residuals", 2,
                "malformed --set: NR (the form is --set PATH=VALUE, one word: --set NR=2)"},
    ReadingCase{"PSV_BASE --components A,B --set FLOW_CALC Ideal HEM", 2,
                "malformed --set: FLOW_CALC (the form is --set PATH=VALUE, one word: --set 'FLOW_CALC=Ideal HEM')"},
    ReadingCase{"INLETMIXER --components A,B --connect IN_F S1", 2,
                "malformed --connect: IN_F (the form is --connect PORT=C1,C2, one word: --connect IN_F=S1)"},
    ReadingCase{"PSV_BASE --components A,B '--set=FLOW_CALC=Ideal HEM (Simpson)'", 2,
                "unknown option: --set=FLOW_CALC=Ideal HEM (Simpson) (the option and its value are two words: --set 'FLOW_CALC=Ideal "
                "HEM (Simpson)')"},
    // A port the model does not have: the ports it has.
    ReadingCase{"INLETMIXER --components A,B --connect NOPE=S1", 2,
                "NOPE is not a port of INLETMIXER: --connect takes the model's own ports (IN_F)"},
    ReadingCase{"POWERLAW --components A,B --connect IN=S1", 2,
                "IN is not a port of POWERLAW: --connect takes the model's own ports, and POWERLAW has none"},
    // A current value the assignments size a set from (also one they give over first, as NPTS := 10
    // before NPOINTS := 1..NPTS) would list a state no run gives; beside a lock of its own value
    // it is no second value, and a current value no size reads is taken.
    ReadingCase{"PIPE_INT --components A,B --value NPTS=3", 2,
                "--value NPTS=3: the assignments read NPTS to size a set or an array, which a current value set after them "
                "would not resize: give it with --set (--set NPTS=3)"},
    ReadingCase{"USERREACTION --value NBINT=3", 2,
                "--value NBINT=3: the assignments read NBINT to size a set or an array, which a current value set after them "
                "would not resize: give it with --set (--set NBINT=3)"},
    ReadingCase{"STAGE --components A,B --set NR=2 --value 'POW(1).NR=2'", 2,
                "--value POW(1).NR=2: the assignments read POW(1).NR to size a set or an array, which a current value set after them "
                "would not resize: give it with --set (--set 'POW(1).NR=2')", nullptr,
                "STAGE --components A,B --set NR=2 --set 'POW(1).NR=2'", 0},
    // Given twice, the last value is the one in force: the one to give, in place of both.
    ReadingCase{"POLYTHERMEXSTREAM --components A,B --value NZ=7 --value NZ=3", 2,
                "--value NZ=3: the assignments read NZ to size a set or an array, which a current value set after them would not "
                "resize: give it with --set in place of its --value options (--set NZ=3)", nullptr,
                "POLYTHERMEXSTREAM --components A,B --set NZ=3", 0},
    ReadingCase{"TUBRX_TCOOL --components A,B --set NPTS=3 --value NPTS=3", 0, nullptr, "TUBRX_TCOOL --components A,B --set NPTS=3"},
    // Read in a condition that chose nothing sized (a statement that did not run, one after the last).
    ReadingCase{"PIPE_INT --components A,B --value PDRIVEN=1", 0, nullptr, "PIPE_INT --components A,B --value PDRIVEN=true"},
    ReadingCase{"COMPRPERFCURVE --components A,B --value LATESTVERSION=12", 0},
    ReadingCase{"STAGECRD --components A,B --value NSTAGE=3", 0},
    ReadingCase{"POLYTHERMEXSTREAM --components A,B --value DECANT=0", 0},
    ReadingCase{"PSV_SIMPLE --value RHO=1000", 0, nullptr, "PSV_SIMPLE --value RHO=1000.0"}};
INSTANTIATE_TEST_SUITE_P(Rows, HostReading, ::testing::ValuesIn(kReadings));

#if !defined(_WIN32)
// A unit written with a degree sign, after the number or a blank, split off by the shell or not.
// Windows hands a program its arguments in its own code page, not as UTF-8: POSIX systems only.
INSTANTIATE_TEST_SUITE_P(Degrees, HostReading, ::testing::Values(
    ReadingCase{"DECANTERKOL --components A,B --set T=80°C", 2,
                "malformed value for T: 80°C (no unit is read or converted: T takes a number in its own unit; see Units in the README)"},
    ReadingCase{"DECANTERKOL --components A,B --set 'T=300 °C'", 2,
                "malformed value for T: 300 °C (no unit is read or converted: T takes a number in its own unit; see Units in the README)"},
    ReadingCase{"DECANTERKOL --components A,B --set T=300 °C", 2,
                "malformed value for T: 300 °C (no unit is read or converted: T takes a number in its own unit; see Units in the README)"}));
#endif
// clang-format on

// A hint for a value the shell split, pasted in place of the words it was given for, reads back
// as the items the user meant, each under its own option.
TEST(HostHints, ASplitValueHintedReadsBackAsTheItemsMeant)
{
    const struct {
        const char* before;  // the command up to the option
        const char* split;   // the option and the words the shell made of what was typed
        const char* items;   // what the hint pasted gives
    } cases[] = {
        {"POWERLAW --components A,B", "--set NR=1 T=300", "set NR=1; set T=300"},
        {"FREERADICAL --components A,B", "--set FRM.POLYATTSEL=ZMOM FRM.POLYATTSEL=SFLOW FR=RS",
         "set FRM.POLYATTSEL={ZMOM,SFLOW}; set FR=RS"},
        {"PSV_BASE --components A,B", "--set FLOW_CALC=Ideal HEM (Simpson) GLOBALPDRIVEN=true",
         "set FLOW_CALC=Ideal HEM (Simpson); set GLOBALPDRIVEN=true"},
        {"STAGE --components A,B --set NR=2", "--set 'POW(1).NR=2' 'COEF(\"A\",1)=x=1' 'POW(1).RTYPE=A B'",
         "set NR=2; set POW(1).NR=2; set COEF(\"A\",1)=x=1; set POW(1).RTYPE=A B"},
        {"PSV_SIMPLE", "--value RHO=1 T=2", "value RHO=1; value T=2"},
        {"INLETMIXER --components A,B", "--connect IN_F=S1 IN_F=S2 OUT=S3", "connect IN_F=S1,S2; connect OUT=S3"},
        {"FREERADICAL --components A,B", "--list-option POLY-ATT=ZMOM POLY-ATT=SFLOW SEGMENTS=S1",
         "list-option POLY-ATT={ZMOM,SFLOW}; list-option SEGMENTS=S1"},
        {"FREERADICAL --components A,B", "--list-option POLY-ATT = ZMOM SFLOW SEGMENTS=S1",
         "list-option POLY-ATT={ZMOM,SFLOW}; list-option SEGMENTS=S1"},
        {"POWERLAW", "--components A B NR=1 T=300", "components A,B; set NR=1; set T=300"},
        {"INLETMIXER --components A,B", "--connect IN_F=S1 S2 'POW(1).NR=2'", "set POW(1).NR=2; connect IN_F=S1,S2"},
        {"POWERLAW --components A,B", "--set NR=1 T = 300", "set NR=1; set T=300"},
        {"POWERLAW --components A,B", "--set NR = 1 T =300 K= 2", "set NR=1; set T=300; set K=2"},
        {"FREERADICAL --components A,B", "--list-option POLY-ATT={ZMOM SFLOW} SEGMENTS=S1",
         "list-option POLY-ATT={ZMOM,SFLOW}; list-option SEGMENTS=S1"},
        {"FREERADICAL --components A,B", "--list-option POLY-ATT=ZMOM SEGMENTS=S1 POLY-ATT=SFLOW",
         "list-option POLY-ATT={ZMOM,SFLOW}; list-option SEGMENTS=S1"},
    };
    // The component list where the split value is it (the words before it give the others').
    auto itemsOf = [](const kt::sim::Options& o, bool components) {
        std::string out;
        auto add = [&](const std::string& item) { out += (out.empty() ? "" : "; ") + item; };
        if (components) {
            std::string list;
            for (const std::string& n : o.components) list += (list.empty() ? "" : ",") + n;
            add("components " + list);
        }
        for (const auto& [path, value] : o.sets) add("set " + path + "=" + value);
        for (const auto& [path, value] : o.values) add("value " + path + "=" + value);
        for (const auto& [name, value] : o.listOptions) add("list-option " + name + "=" + value);
        for (const auto& [port, names] : o.connections) {
            std::string list;
            for (const std::string& n : names) list += (list.empty() ? "" : ",") + n;
            add("connect " + port + "=" + list);
        }
        return out;
    };
    for (const auto& c : cases) {
        const std::string typed = std::string(c.before) + " " + c.split;
        const kt_test::HostArgs split = kt_test::ReadHostArgs(typed);
        // The options the hint shows run from its first option to the message's closing parenthesis.
        const size_t from = split.error.find(": --");
        ASSERT_NE(from, std::string::npos) << typed << ": " << split.error;
        ASSERT_EQ(split.error.back(), ')') << split.error;
        const std::string pasted = std::string(c.before) + " " + split.error.substr(from + 2, split.error.size() - from - 3);
        const kt_test::HostArgs read = kt_test::ReadHostArgs(pasted);
        EXPECT_EQ(read.error, "") << pasted;
        EXPECT_EQ(itemsOf(read.options, std::string(c.split).rfind("--components", 0) == 0), c.items)
            << typed << "\n  hinted as " << pasted;
    }
}

// The form a hint shows, as typed: the options after its last ": --", "(--" or ": modelhost ", up to
// the "; " or the closing parenthesis that ends it outside quotes; empty where it shows none.
std::string HintedForm(const std::string& message)
{
    size_t at = std::string::npos;
    for (const char* lead : {": --", "(--", ": modelhost "}) {
        const size_t found = message.rfind(lead);
        if (found != std::string::npos && (at == std::string::npos || found > at)) at = found;
    }
    if (at == std::string::npos) return "";
    size_t from = message.find_first_not_of(": (", at);
    if (message.compare(from, 10, "modelhost ") == 0) from += 10;
    bool quoted = false;
    size_t to = from;
    for (; to < message.size(); ++to) {
        if (message[to] == '\'') quoted = !quoted;
        else if (!quoted && (message[to] == ';' || (message[to] == ')' && to + 1 == message.size()))) break;
    }
    return message.substr(from, to - from);
}

// What the host said first, without its prefix: where a refused command's hint is.
std::string ToldFirst(const Result& r)
{
    return r.out.substr(0, r.out.find('\n')).substr(std::string("modelhost: ").size());
}

// A hint the host did not show, as it said what its form is refused for: the form pasted says the
// same, or, taken, is a text that would take the set's braces as its own (as the host said).
void ExpectToldAsPasted(const std::string& args, const Result& typed, const std::string& pasted)
{
    const Result followed = Host(pasted);
    if (followed.status == 0) {
        EXPECT_NE(ToldFirst(typed).find(" is a text and takes no set"), std::string::npos) << args << "\n  hinted as " << pasted;
        return;
    }
    EXPECT_EQ(followed.status, 2) << args << "\n  hinted as " << pasted;
    EXPECT_EQ(followed.out, typed.out) << args << "\n  hinted as " << pasted;
}

// A form shown and pasted lists, or is refused where the words around it are: a slip of theirs is
// theirs, and the form is refused only as they are (rest: their status without the form).
void ExpectListsWhereTheRestLists(const std::string& args, const std::string& pasted, const Result& followed,
                                  const std::function<int()>& rest)
{
    if (followed.status == 0) return;
    const int without = rest();
    EXPECT_TRUE(without != 0 && (followed.status != 2 || without == 2))
        << args << "\n  hinted as " << pasted << " (" << followed.status << ", the rest " << without << ")\n"
        << followed.out.substr(0, 2000);
}

// A hint made while the options were applied or the model ran, pasted in place of the value it
// mends (found as the run found it, the at-th of its kind), lists wherever the command without that
// value lists; where the host said what the form is refused for instead, the form pasted says it.
void PasteRunHint(const ReadingCase& c, const std::vector<std::string>& words, const kt::sim::HostArguments& given)
{
    const kt::sim::FactoryFn factory = kt::sim::LinkedFactory(given.model);
    if (!factory) return;
    kt::sim::Run::Hint hint;
    std::string error;
    {
        kt::sim::Run run(factory, given.model);
        if (run.Apply(given.options, error)) run.Execute(given.options.level, given.options.context, &error);
        hint = run.Hinted();
    }
    if (hint.words.empty() || hint.error != error) return;
    // Where the words the value is given by are (the at-th of its kind), and those of the values it
    // stands in place of besides, which the form leaves out.
    size_t at = 0;
    std::vector<size_t> also;
    for (size_t k = 1, n = 0; k + 1 < words.size(); ++k)
        if (hint.listOption ? words[k] == "--list-option" : words[k] == "--set" || words[k] == "--value") {
            if (n == hint.at) at = k;
            if (std::find(hint.also.begin(), hint.also.end(), n) != hint.also.end()) also.push_back(k);
            ++n;
        }
    ASSERT_NE(at, 0u) << c.args;
    auto kept = [&](size_t k) { return std::none_of(also.begin(), also.end(), [&](size_t a) { return k == a || k == a + 1; }); };
    std::string before, after, form;
    for (size_t k = 0; k < at; ++k)
        if (kept(k)) before += (k ? " " : "") + kt::test::ShellWord(words[k]);
    for (size_t k = at + 2; k < words.size(); ++k)
        if (kept(k)) after += " " + kt::test::ShellWord(words[k]);
    const Result typed = Host(c.args);
    const std::string message = ToldFirst(typed);
    // Shown as another form of the same hint, where the class's own sets told the host how the
    // words were meant: that form is the one to paste.
    const std::string shown = HintedForm(message);
    if (message != error && !shown.empty() && !HintedForm(error).empty()) {
        const std::string pasted = before + " " + shown + after;
        return ExpectListsWhereTheRestLists(c.args, pasted, Host(pasted), [&] { return Host(before + after).status; });
    }
    for (const std::string& w : hint.words) form += " " + kt::test::ShellWord(w);
    const std::string pasted = before + form + after;
    // Not shown: the host said what the form is refused for, or that a text would take the set.
    if (message != error) return ExpectToldAsPasted(c.args, typed, pasted);
    // Shown: what is pasted is the message's own form.
    for (size_t k = 1; k < hint.words.size(); k += 2)
        EXPECT_NE(message.find(kt::test::ShellWord(hint.words[k])), std::string::npos) << c.args << ": " << hint.words[k];
    ExpectListsWhereTheRestLists(c.args, pasted, Host(pasted), [&] { return Host(before + after).status; });
}

// Every form the table's slips are hinted, pasted in place of the words it mends (what follows them
// is none of the hint's), lists wherever the words before them list: the host read the form back as
// the items it names take it before showing it. Where it would have been refused, that refusal is
// what the host says.
TEST(HostHints, EveryMendedFormOfTheSlipsListsWhereTheRestLists)
{
    for (const ReadingCase& c : kReadings) {
        if (c.status != 2) continue;
        kt::sim::HostArguments given;
        std::string error;
        const std::vector<std::string> words = kt::test::ShellWords(c.args);
        if (kt::sim::ReadHostArguments(words, given, error)) {
            PasteRunHint(c, words, given);
            continue;
        }
        if (given.hinted.empty()) continue;
        std::string before;
        for (size_t k = 0; k < given.hintedFrom; ++k) before += (k ? " " : "") + kt::test::ShellWord(words[k]);
        const Result typed = Host(c.args);
        const std::string form = HintedForm(ToldFirst(typed));
        if (form.empty()) {
            // The hint was not shown: the host said what its form is refused for.
            std::string pasted;
            for (const std::string& w : given.hinted) pasted += (pasted.empty() ? "" : " ") + kt::test::ShellWord(w);
            ExpectToldAsPasted(c.args, typed, pasted);
            continue;
        }
        const std::string pasted = (before.empty() ? "" : before + " ") + form;
        ExpectListsWhereTheRestLists(c.args, pasted, Host(pasted), [&] { return before.empty() ? 0 : Host(before).status; });
    }
}

// A component list's options as the host reads them.
// clang-format off
INSTANTIATE_TEST_SUITE_P(ListOptions, HostRefusal, ::testing::Values(
    RefusalCase{"STAGE --list-option CHEMISTRY", "malformed --list-option: CHEMISTRY (the form is --list-option NAME=VALUE)"},
    RefusalCase{"STAGE --list-option CHEMISTRY=", "malformed value for the list option CHEMISTRY: "},
    RefusalCase{"STAGE --list-option 'POLY-ATT={ZMOM,,SFLOW}'", "empty member in the set for the list option POLY-ATT: {ZMOM,,SFLOW}"},
    RefusalCase{"STAGE --list-option 'POLY-ATT={ZMOM, \"\" }'", "empty member in the set for the list option POLY-ATT: {ZMOM, \"\" }"},
    RefusalCase{"KT_VFC_TUBRX_COOLANT1 --list-option KBASE=1", "model KT_VFC_TUBRX_COOLANT1 has no component list"}));
// clang-format on

// The options reach every class that reads them, through the model's own list, the lists that
// follow it (a sub-model's) and the run's structures; names compare without regard to case, and
// one that no class reads is kept after a warning.
TEST(HostListOptions, ReachWhatReadsThemAsSets)
{
    const struct {
        const char* args;
        std::vector<const char*> holds;
        const char* warning = nullptr;
    } cases[] = {
        {"STAGE --components A,B", {"assign #219 GLOBALCHEM := {} set level=5 context=7"}},
        {"STAGE --components A,B --list-option CHEMISTRY=C1",
         {"assign #219 GLOBALCHEM := {C1} set level=5 context=7", "assign #222 CHEMID := \"Chemistry.C1\" text level=5 context=7"}},
        {"POWERLAW --components A,B --list-option kbase=1", {"assign #25 KBASE := 1 integer level=5 context=7"}},
        {"ZNGLOBAL --components A,B --list-option SITES=3 --list-option 'Segments={S1,S2}'",
         {"assign #41 SEGMENTS := {S1,S2} set level=5 context=7", "assign #46 SITES := {1,2,3} set level=5 context=7"}},
        {"FRMECH --components M1,P --list-option 'POLY-ATT={ZMOM,SFLOW}' --list-option 'SEGMENTS={S1}' --structure RS=FRGLOBAL "
         "--set FR=RS",
         {"assign #15 POLYATTSEL := {ZMOM,SFLOW} set level=5 context=7", "assign #30 SEGMENTS := {S1} set level=5 context=7"}},
        {"FREERADICAL --components M1,P --list-option 'poly-att={ZMOM,SFLOW}'",
         {"assign #15 POLYATTSEL := {ZMOM,SFLOW} set level=4 context=7"}},
        // Given twice, the last holds.
        {"STAGE --components A,B --list-option CHEMISTRY=C1 --list-option chemistry=C2",
         {"assign #219 GLOBALCHEM := {C2} set level=5 context=7"}},
        {"STAGE --components A,B --list-option CHEMISTRIES=C1", {"assign #219 GLOBALCHEM := {} set level=5 context=7"},
         "modelhost: warning: no class reads the list option CHEMISTRIES\n"},
        // One the class has an item by names the item's --set, where the host takes it in the option's
        // place: that --set gives the item the value (the option leaves it at its default).
        {"PIPE_INT --components A,B --list-option npts=3", {"assign #33 NPTS.VALUE := 10 integer level=5 context=7"},
         "modelhost: warning: no class reads the list option npts; npts is an item of PIPE_INT: --set npts=3\n"},
        {"PIPE_INT --components A,B --set npts=3", {"user NPTS := 3 integer --set", "assign #33 NPTS.VALUE := 10 integer level=5 context=7 refused"}},
        {"PIPE_INT --components A,B --list-option 'NPOINTS={1:3}'", {},
         "modelhost: warning: no class reads the list option NPOINTS; NPOINTS is an item of PIPE_INT: --set 'NPOINTS={1:3}'\n"},
        {"PIPE_INT --components A,B --list-option NPTS=abc", {}, "modelhost: warning: no class reads the list option NPTS\n"},
    };
    for (const auto& c : cases) {
        Result r = Host(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.out.substr(0, 2000);
        const std::string head = std::string(c.warning ? c.warning : "") + "model ";
        EXPECT_EQ(r.out.rfind(head, 0), 0u) << c.args << "\n" << r.out.substr(0, 300);
        // Whole lines: the assignment was taken, not refused.
        for (const char* line : c.holds) EXPECT_NE(r.out.find(std::string("\n") + line + "\n"), std::string::npos) << c.args << ": " << line;
    }
}

// A port given again joins its names to the ones before, whichever case the port is written in.
TEST(HostConnect, APortGivenAgainJoinsItsNames)
{
    const Result joined = Host("INLETMIXERFWD --components A --connect IN_F=S1,S2,S3");
    ASSERT_EQ(joined.status, 0) << joined.out;
    for (const char* again : {"--connect IN_F=S1 --connect IN_F=S2,S3", "--connect IN_F=S1,S2 --connect in_f=S3"}) {
        const Result r = Host(std::string("INLETMIXERFWD --components A ") + again);
        EXPECT_EQ(r.status, 0) << again;
        EXPECT_EQ(r.out, joined.out) << again;
    }
}

// Every model runs alone in its default configuration: listed whole, with its equations (a
// domain has none: its assignments are its work).
struct HostModel {
    const char* name;
    bool states = true;
    const char* args = "";  // settings a model needs to state anything
    bool bare = false;     // over a runtime model base: no component list
    bool assigns = true;   // a storage class over a section assigns nothing
    const char* kind = "Model";
    int declarations = -1;  // checked where given
    int status = 0;         // 4 where a sub-model's pass fails in the default configuration
};
void PrintTo(const HostModel& m, std::ostream* os) { *os << m.name; }

class HostDefault : public ::testing::TestWithParam<HostModel> {};

TEST_P(HostDefault, ListsTheModelWithItsEquations)
{
    const std::string name = GetParam().name;
    Result r = Host(name + (GetParam().bare ? "" : " --components A,B") + GetParam().args);
    EXPECT_EQ(r.status, GetParam().status) << r.out;
    EXPECT_EQ(AfterWarnings(r.out).rfind("model " + name + " \"" + GetParam().kind + " " + name + "\tV7.2\"\n", 0), 0u) << r.out;
    if (GetParam().declarations >= 0) {
        size_t n = 0;
        for (size_t at = r.out.find("\ndeclare "); at != std::string::npos; at = r.out.find("\ndeclare ", at + 1)) ++n;
        EXPECT_EQ(n, static_cast<size_t>(GetParam().declarations));
    }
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

// The exchanger side in each phase case: both passes agree, and the side's own block declares
// its 168 members.
TEST(HostExchangerSide, ListsInEveryPhaseCase)
{
    for (const char* phases : {"Solid-Only", "Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid",
                               "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}) {
        Result r = Host(std::string("THERMEXSIDE --components A,B --set VALIDPHASES=") + phases);
        EXPECT_EQ(r.status, 0) << phases << "\n" << r.out;
        EXPECT_TRUE(std::regex_search(r.out, std::regex("\nstatus count=([0-9]+) symbolic=\\1\n"))) << r.out;
        const std::string own = r.out.substr(0, r.out.find("\nmodel ", 1));
        size_t n = 0;
        for (size_t at = own.find("\ndeclare "); at != std::string::npos; at = own.find("\ndeclare ", at + 1)) ++n;
        EXPECT_EQ(n, 168u) << phases;
    }
}

// The furnace with none to three feeds: its ports as declared, its assignments by pass, both
// passes alike.
TEST(HostFurnace, ListsWithAnyNumberOfFeeds)
{
    for (const char* feeds : {"", "--connect IN_F=S1", "--connect IN_F=S1,S2", "--connect IN_F=S1,S2,S3"}) {
        Result r = Host(std::string("FURNACE --components A,B ") + feeds);
        EXPECT_EQ(r.status, 0) << feeds << "\n" << r.out;
        EXPECT_TRUE(std::regex_search(r.out, std::regex("\nstatus count=([0-9]+) symbolic=\\1\n"))) << r.out;
        for (const char* line : {"declare IN_F multiport dir=4 desc=- hostport=0\n",
                                 "declare OUT_VAP port dir=8 desc=- hostport=0\n",
                                 "declare OUT_LIQ port dir=8 desc=- hostport=0\n",
                                 "indexset #11 pass=0 KT_PFLASH2W_SET1 := {}\nassign #12 PDRIVEN := false",
                                 "assign #25 Y(\"B\") := 0.5 real level=5 context=7\nindexset #10 pass=1"})
            EXPECT_NE(r.out.find(line), std::string::npos) << line;
    }
}

// The multistream-exchanger stream over one zone and three in either direction: every block's
// passes alike, every zone a multistream zone (its own energy balance, not the two-stream one);
// a zone count past the ceiling is refused.
TEST(HostMultistreamStream, ListsItsZonesEitherWay)
{
    const std::regex status("\nstatus count=(-?[0-9]+) symbolic=(-?[0-9]+)\n");
    for (auto [n0, nz, zones] : {std::tuple{1, 1, 1}, std::tuple{1, 3, 3}, std::tuple{3, 1, 3}}) {
        Result r = Host("POLYTHERMEXSTREAM --components A,B --set N0=" + std::to_string(n0) + " --set NZ=" + std::to_string(nz));
        EXPECT_EQ(r.status, 0) << r.out;
        int blocks = 0;
        for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), status); it != std::sregex_iterator(); ++it) {
            EXPECT_EQ((*it)[1], (*it)[2]);
            EXPECT_GE(std::stoi((*it)[1]), 0);
            ++blocks;
        }
        EXPECT_GE(blocks, 1 + zones);
        int balances = 0;
        for (size_t at = r.out.find(" KT_Eqn225 g+"); at != std::string::npos; at = r.out.find(" KT_Eqn225 g+", at + 1))
            ++balances;
        EXPECT_EQ(balances, zones) << r.out;
        EXPECT_EQ(r.out.find("KT_If15"), std::string::npos);
    }
    EXPECT_EQ(Host("POLYTHERMEXSTREAM --components A,B --set NZ=2000000000").status, 3);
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
                                           HostModel{"STAGE"}, HostModel{"COMPRINTEGRATION"}, HostModel{"GASTRAINCOOLER"},
                                           HostModel{.name = "FRGLOBAL", .states = false, .kind = "Structure", .declarations = 123},
                                           HostModel{.name = "ZNGLOBAL", .states = false, .kind = "Structure", .declarations = 197},
                                           HostModel{.name = "FRGLOBAL2", .states = false, .kind = "Structure", .declarations = 143},
                                           HostModel{.name = "ZIEGLERNATTA4", .declarations = 132},
                                           HostModel{.name = "FRMECH", .args = " --set POLYATTSEL={ZMOM,SFLOW}", .declarations = 74},
                                           // The mechanism inside scales its segment flows by the polymer attributes given it.
                                           HostModel{.name = "FREERADICAL", .args = " --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'", .declarations = 95},
                                           HostModel{.name = "FREERADICAL2", .args = " --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'", .declarations = 97},
                                           HostModel{.name = "POLPLUG", .args = " --set POLMETHOD=Procedure", .declarations = 42},
                                           HostModel{.name = "POLPLUGPDE", .args = " --set POLMETHOD=Procedure", .declarations = 40},
                                           // Its polymer and segment flows are always stated: without their scales the passes refuse.
                                           HostModel{.name = "FRMECH2", .args = " --set 'POLYATTSEL={ZMOM,SFLOW}'", .declarations = 75},
                                           HostModel{"TUBRX_TCOOL1", false},
                                           HostModel{"TUBRX_TCOOL", true, " --set NPTS=3"},
                                           HostModel{"TUBRX_USERREACTION"},
                                           HostModel{"TUBRX_COOLANT", true, " --set NPTS=3 --set CTYPE=Counter-Cool"},
                                           HostModel{"KT_VSECTION", false, "", false, false}, HostModel{"KT_VXLEN_TUBRX_COOLANT1", false, "", true},
                                           HostModel{"KT_VFC_TUBRX_COOLANT1", false, "", true},
                                           HostModel{"KT_VFH_TUBRX_COOLANT1", false, "", true},
                                           HostModel{"KT_VH_TUBRX_COOLANT1", false, "", true},
                                           HostModel{"KT_VP_TUBRX_COOLANT1", false, "", true},
                                           HostModel{"TUBRX_COOLANT1"},
                                           HostModel{"PIPE_INT2", true, " --set NPTS=5"},                                           HostModel{"PSV_SPECVOLC", true, " --set VALIDPHASES=Vapor-Liquid --set TRUECOMPS=No"},
                                           HostModel{"PSV_HEMS", true, " --set VALIDPHASES=Vapor-Liquid --set TRUECOMPS=No"},
                                           HostModel{"PSV_DIENER", true, " --set VALIDPHASES=Vapor-Liquid --set TRUECOMPS=No --set CONSTANTSIGMA=No"},
                                           HostModel{"PSV_BASE"},
                                           HostModel{.name = "MATERIALSTREAMKOL", .args = " --connect IN_F=S", .declarations = 14},
                                           HostModel{.name = "REBOILERCRD", .args = " --set VALIDPHASES=Liquid-Only", .declarations = 238},
                                           HostModel{"STRIPPER"},
                                           HostModel{"PIPEPRESCALC"}, HostModel{"PIPEFITTINGS"}, HostModel{"BBH"},
                                           HostModel{"PIPE_CDP"}, HostModel{"PIPE_CDP2"}, HostModel{"THERMEXDYNVOL"},
                                           HostModel{"THERMEXSIDE"},
                                           HostModel{.name = "FURNACE", .args = " --connect IN_F=S1,S2 --set VALIDPHASES=Vapor-Liquid-Liquid", .declarations = 54},
                                           HostModel{"POLYTHERMEXSTREAM"}, HostModel{"PIPE_INT"}, HostModel{"PIPE_CDP3"}),
                         [](const ::testing::TestParamInfo<HostModel>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// A model that holds sub-models lists its own declarations first, in table order; its
// sub-models' blocks follow.
TEST(HostOwnDeclarations, ContainersListTheirOwnFirst)
{
    struct Case {
        const char* args;
        size_t count;
        const char* first;
        const char* last;
    };
    for (const Case& c : {Case{"STRIPPER --components A,B", 76, "EPS", "IS11"},
                          Case{"REBOILERCRD --components A,B", 238, "DEL_PL", "PFLASH2WON"},
                          Case{"MATERIALSTREAMKOL --components A,B", 14, "FR", "OUT_P"},
                          Case{"PIPE_CDP --components A,B", 142, "DELTA_T", "PCALC"},
                          Case{"PIPE_INT --components A,B", 147, "DEL_PL", "PCALC_"}}) {
        Result r = Host(c.args);
        ASSERT_EQ(r.status, 0) << r.out;
        std::string own = r.out.substr(0, r.out.find("\nmodel "));
        std::vector<std::string> names;
        for (size_t at = own.find("\ndeclare "); at != std::string::npos; at = own.find("\ndeclare ", at + 1))
            names.push_back(own.substr(at + 9, own.find(' ', at + 9) - at - 9));
        ASSERT_EQ(names.size(), c.count) << c.args;
        EXPECT_EQ(names.front(), c.first);
        EXPECT_EQ(names.back(), c.last);
    }
}

}  // namespace

namespace {

TEST(HostHelp, UsageOnStdoutAndStatusZero)
{
    // Anywhere on the line, before what would be refused.
    for (const char* args : {"--help", "INLETMIXERFWD --help", "NOSUCHMODEL --components A,A --frobnicate -h"}) {
        Result r = Host(args);
        EXPECT_EQ(r.status, 0) << args;
        EXPECT_EQ(r.out.rfind("usage: modelhost MODEL", 0), 0u) << args << "\n" << r.out;
    }
    // The classes, for a user without the README: each one, as a word of the lines after the options.
    const Result r = Host("--help");
    const size_t classes = r.out.find("\nclasses, in any letter case:\n");
    ASSERT_NE(classes, std::string::npos) << r.out;
    std::istringstream words(r.out.substr(classes + 30));
    std::vector<std::string> named{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    std::vector<std::string> all(std::begin(kt::test::kModelClasses), std::end(kt::test::kModelClasses));
    std::sort(all.begin(), all.end());
    EXPECT_EQ(named, all);
}

// Names are given back as the runtime holds them: trimmed of the blanks around them.
TEST(HostNames, AreTrimmed)
{
    Result r = Host("INLETMIXERFWD --components ' A, B' --connect 'IN_F= S1 ,S2'");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const char* line : {"Z(\"B\")", "IN_F.CONNECTION(\"S1\")"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
    EXPECT_EQ(r.out.find("\" B\""), std::string::npos);
    EXPECT_EQ(r.out.find("\" S1"), std::string::npos);
}

#if !defined(_WIN32) && !defined(KT_HOST_ASAN)
// One run of the host under a 2 GB address space: its status, its time, its own peak resident
// memory, the head of its listing and its messages.
struct BoundedRun {
    int status = -1;  // -1: ended by a signal
    double seconds = 0;
    long peakKB = 0;
    std::string head;
    std::vector<std::string> messages;  // stderr, warnings left out
};

BoundedRun RunBounded(const std::string& args)
{
    BoundedRun r;
    std::string line = "ulimit -v 2000000; exec " + ProgramDir() + "/modelhost " + args;
    int out[2], err[2];
    // Runs may start from several threads: no other child may hold these pipes open.
    if (pipe2(out, O_CLOEXEC) != 0) return r;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return r;
    }
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    close(err[1]);
    std::array<char, 65536> buf;
    ssize_t n;
    // Messages come after the listing (warnings before it are a few lines, far below what a pipe
    // holds): read the listing to its end first.
    while ((n = read(out[0], buf.data(), buf.size())) > 0)
        if (r.head.size() < 256) r.head.append(buf.data(), std::min<size_t>(static_cast<size_t>(n), 256));
    close(out[0]);
    std::string messages;
    while ((n = read(err[0], buf.data(), buf.size())) > 0) messages.append(buf.data(), static_cast<size_t>(n));
    close(err[0]);
    std::istringstream lines(messages);
    for (std::string m; std::getline(lines, m);)
        if (m.rfind("modelhost: warning: ", 0) != 0 && !ListingCut(m)) r.messages.push_back(m);
    int st = 0;
    struct rusage usage {};
    if (pid < 0 || wait4(pid, &st, 0, &usage) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.peakKB = usage.ru_maxrss;  // the shell exec'd the host: this is the host's own
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Sizes far under the ten-million ceiling that once exhausted the machine, crashed or ran for
// minutes: each run ends with a listing and a status, never an abort, within its time and memory.
// A run that fills the 640 MiB the stand-in may hold (blocks and journal together) peaks a quarter
// above it with the allocator's own bookkeeping and what the models keep outside it.
TEST(HostUnderHostileSizes, EndsWithAListingAndAStatus)
{
    // KB: a run that fills the ceiling stays under 1 GB too, its listing included (written as it
    // is made: a set of ten million elements is 80 MB of text)
    constexpr long kBelow = 1'000'000;
    const struct {
        const char* args;
        std::vector<int> statuses;
        long peakKB = kBelow;
        double seconds = 10.0;  // optimised
        const char* says = nullptr;  // what a message holds
    } cases[] = {
        {"LHHW --set NR=1 --set NTERM=1000000", {3}},
        {"CUSTOMREACTION --set NR=1000000", {3}},
        {"POWERLAW --set NR=1000000", {3}},
        {"USERREACTION --set NR=1000000", {3}},
        {"LHHW --set NR=100000", {3}},
        {"DECANTERKOL --set MAXRET=1000000", {3}},
        {"DOMAINREV --set NUMSECTIONS=1000000", {3}},
        {"STRIPPER --set NSTAGE=1000000", {3}},
        {"VALTYPE --set NPTS=1000000", {3}},
        {"TUBRX_COOLANT1 --set ENDNODE=100000", {3}},
        {"COMPRPERFCURVE --set NCURVE=1000 --set NPOINT=1000", {3}},
        {"FRGLOBAL --set NMON=10000000", {3}},
        {"PUMPPERFCURVE --set NCURVE=10000000", {3}},
        {"TUBRX_TCOOL --set NPTS=100000", {0}},
        {"COMPRINTEGRATION --set NINTERVALS=10000", {0, 3}},
        {"FRGLOBAL --set NMON=1000000", {3}},
        // A real size is not refused.
        {"STRIPPER --set NSTAGE=400", {0}},
        // A domain's sections freed under the listing.
        {"DOMAINREV --set 'SECTION(1).NUMELEMENTS=-5'", {0, 4}},
        {"DOMAINREV --set MINNODECOUNT=-5 --set SPACINGPREFERENCE=0", {0, 4}},
        {"DISTRIBUTION1DREV --set 'XDOMAIN.SECTION(1).NUMELEMENTS=-5'", {0, 4}},
        {"LENGTHDOMAINREV --set 'SECTION(1).NUMELEMENTS=-1'", {0, 4}},
        // Tens of thousands of sections, placed and freed each at a constant cost.
        {"DOMAINREV --set NUMSECTIONS=65536", {0, 3}},
        {"LENGTHDOMAINREV --set NUMSECTIONS=65536", {0, 3}},
        // Large domains and integrations: listed, or refused.
        {"DISTRIBUTION1DREV --set XDOMAIN.NUMSECTIONS=1000 --set XDOMAIN.MINNODECOUNT=1000 "
         "--set XDOMAIN.SPACINGPREFERENCE=0",
         {0, 3}},
        {"LENGTHDOMAINREV --set MINNODECOUNT=1000 --set 'SECTION(1).FIRSTNODE=-5'", {0, 3}},
        {"COMPRINTEGRATION --components C01,C02,C03,C04,C05,C06,C07,C08,C09,C10,C11,C12,C13,C14,C15,"
         "C16,C17,C18,C19,C20,C21,C22,C23,C24,C25,C26,C27,C28,C29,C30 --set NINTERVALS=1000",
         {0, 3}},
        // Tens of thousands of sections whose node sets fit one by one, not together: each counted as
        // it is built, refused once they would pass the ceiling, and named as sets.
        {"DOMAINREV --set DISCRETIZATIONMETHOD=-5 --set NUMSECTIONS=65536 --set NUMPOLYPOINTS=65536 "
         "--set 'KT_POLYPOINT_SET1={0}'",
         {3}, kBelow, 10.0, " more sets, sized by DISCRETIZATIONMETHOD=-5, NUMSECTIONS=65536, NUMPOLYPOINTS=65536: set of 65536 "
                            "elements refused: with the journal they would pass 640 MiB ("},
        // A node set of a billion elements is refused before it is walked; the runs that find a
        // spacing to try take their own seconds.
        {"DOMAINREV --set SPACINGPREFERENCE=1e-300 --set NUMPOLYPOINTS=1 --set HIGHESTORDERDERIVATIVE=2", {3}},
        {"LENGTHDOMAINREV --set NUMSECTIONS=2 --set NUMPOLYPOINTS=-1", {4}, kBelow, 1.0},
        // Procedure arguments whose dimensions multiply past any int: refused at once, then the
        // runs at smaller values that find the value to try take their own seconds.
        {"COMPRPERFCURVE --set NCURVE=2000000000", {3}},
        {"COMPRPERFCURVE --set NCT=2000000000", {3}},
        {"COMPRPERFCURVE --set NCP=2000000000", {3}},
        {"PUMPPERFCURVE --set NCURVE=2000000000", {3}},
        // Five hundred stages fit the ceiling and the journal: the whole column lists.
        {"STRIPPER --components A,B,C --set NSTAGE=500", {0}},
        {"STRIPPER --components A,B,C --set NSTAGE=2000000000", {3}},
        // An array bound into a slot has no name of its own.
        {"KT_VP_TUBRX_COOLANT1 --set XDOMAIN.ENDNODE=7e5", {3}},
        // Reactions that fill the ceiling: the symbolic pass fails for want of room and says so, and
        // what the host does after the run (an option's valid values made on first reading for its
        // warning, the user's values checked and set again, the residuals) is not refused.
        {"USERREACTION --components A,B,C,D --set NR=65536", {3}},
        {"USERREACTION --components A,B,C,D --set NR=65536 --set NRTY=-5", {3}},
        {"USERREACTION --components A,B,C,D --set NR=65536 --set NRTY=2 --value INTWRK=3 --residuals", {3}},
    };
#if defined(NDEBUG)
    constexpr size_t kAtOnce = 1;  // alone, so that its time is its own
#else
    constexpr size_t kAtOnce = 3;  // unoptimised, the table would take minutes one by one
#endif
    std::vector<BoundedRun> runs(std::size(cases));
    for (size_t i = 0; i < runs.size(); i += kAtOnce) {
        std::vector<std::future<void>> batch;
        for (size_t j = i; j < std::min(runs.size(), i + kAtOnce); ++j)
            batch.push_back(std::async(std::launch::async, [&, j] { runs[j] = RunBounded(cases[j].args); }));
        for (auto& f : batch) f.get();
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        const auto& c = cases[i];
        const BoundedRun& r = runs[i];
        std::printf("%-60.60s exit %d %6.2f s %8ld KB\n", c.args, r.status, r.seconds, r.peakKB);
        ASSERT_NE(r.status, -1) << c.args << "\n" << r.head;
        EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), r.status), c.statuses.end())
            << c.args << ": exit " << r.status << "\n" << r.head;
        std::string model = std::string(c.args).substr(0, std::string(c.args).find(' '));
        EXPECT_EQ(r.head.rfind("model " + model + " ", 0), 0u) << c.args << "\n" << r.head;
        EXPECT_LT(r.peakKB, c.peakKB) << c.args;
        // A handful of messages however many arrays are refused or blocks fail, the refusal or the
        // full journal first: what failed for want of room follows from it, and a value to try ends them.
        std::string said;
        for (const std::string& m : r.messages) said += m + "\n";
        const auto tries = std::count_if(r.messages.begin(), r.messages.end(),
                                         [](const std::string& m) { return m.rfind("modelhost: try ", 0) == 0; });
        EXPECT_LE(tries, 1) << c.args << "\n" << said;
        EXPECT_LE(r.messages.size() - static_cast<size_t>(tries), 5u) << c.args << "\n" << said;
        if (r.status == 3) {
            ASSERT_FALSE(r.messages.empty()) << c.args;
            const std::string& first = r.messages.front();
            EXPECT_TRUE(NamesARefusal(first)) << c.args << "\n" << said;
        }
        // Every refused array is named.
        EXPECT_EQ(said.find("elements of  "), std::string::npos) << c.args << "\n" << said;
        if (c.says) EXPECT_NE(said.find(c.says), std::string::npos) << c.args << "\n" << said;
        // A pass that failed for want of room says so, unless the journal had no room to say it.
        EXPECT_EQ(said.find("no cause journalled\n"), std::string::npos) << c.args << "\n" << said;
#if defined(NDEBUG)
        EXPECT_LT(r.seconds, c.seconds) << c.args;
#else
        // Unoptimised runs are several times slower; a walk that never stops is still caught.
        EXPECT_LT(r.seconds, 10 * c.seconds) << c.args;
#endif
    }
}

// Each size alone under the ceiling, their products far past it: a run that refused an array over
// two of them ends in seconds, its assignments and passes asking no more of what was refused. One
// test per row, so that they run side by side.
struct SizeProduct {
    std::string name;
    std::string args;
    std::vector<int> statuses;
};

void PrintTo(const SizeProduct& p, std::ostream* os) { *os << p.args; }

// MODEL with each of its integer sizes at 65536 at once, and what else the run needs (the
// generated distributions take no component list).
SizeProduct AllAt65536(const std::string& model, const char* sizes, std::vector<int> statuses, const char* more = "")
{
    const bool distribution = model.rfind("KT_V", 0) == 0 && model != "KT_VSECTION";
    std::string args = model + (distribution ? "" : " --components A,B");
    std::istringstream names(sizes);
    for (std::string n; names >> n;) args += " --set " + n + "=65536";
    if (*more) args += std::string(" ") + more;
    return {model, args, std::move(statuses)};
}

#define KT_FR_SIZES "RS.NMON RS.NCAT RS.NINI RS.NCINI RS.NINH RS.NSOL RS.NAG RS.N_SI"
#define KT_ZN_SIZES "RS.NAG RS.NBYP RS.NCAT RS.NCOCAT RS.NDONOR RS.NMON RS.NPOI RS.NPRECAT RS.NSITES RS.NSOL"

const SizeProduct kSizeProducts[] = {
    AllAt65536("INLETMIXERFWD", "NC", {0}),
    AllAt65536("INLETMIXER", "NC", {0}),
    AllAt65536("USERREACTION", "NR NINT NREL NBINT NBREL INTWRK RELWRK USERV INTWORK RELWORK", {3}),
    AllAt65536("POWERLAW", "NR", {3}),
    AllAt65536("LHHW", "NR NTERM", {3}),
    AllAt65536("CUSTOMREACTION", "NR", {0}),
    AllAt65536("TRAY_FLOOD", "", {0}),
    AllAt65536("PACK_FLOOD", "", {0}),
    AllAt65536("REACTORBASE", "NC", {0}),
    AllAt65536("REFLUXDRUM", "", {0}),
    AllAt65536("DECANTERKOL", "MAXRET", {3}),
    AllAt65536("THERMOSYPHON", "", {0}),
    AllAt65536("PUMPAROUND", "", {0}),
    AllAt65536("DOMAINREV", "NUMSECTIONS MINNODECOUNT NUMPOLYPOINTS HIGHESTORDERDERIVATIVE", {3}),
    AllAt65536("LENGTHDOMAINREV", "NUMSECTIONS MINNODECOUNT NUMPOLYPOINTS HIGHESTORDERDERIVATIVE", {3}),
    AllAt65536("DISTRIBUTION1DREV",
               "HIGHESTORDERXDERIVATIVE XDOMAIN.NUMSECTIONS XDOMAIN.MINNODECOUNT XDOMAIN.NUMPOLYPOINTS "
               "XDOMAIN.HIGHESTORDERDERIVATIVE",
               {3}),
    AllAt65536("CONDENSER", "", {0}),
    AllAt65536("CONDENSERCRD", "", {0}),
    AllAt65536("STAGECRD", "NSTAGE NINT NREAL NINTB NREALB NINTW NREALW NHYPASS", {3}),
    AllAt65536("TEEMIXER", "NC NS NSITES", {0}),
    AllAt65536("TEESPLITTER", "NS NSITES", {0}),
    AllAt65536("PSV_SIMPLE", "", {0}),
    AllAt65536("PSV_VAP", "", {0}),
    AllAt65536("VALTYPE", "NPTS", {0}),
    AllAt65536("FIRECALCS", "NURID NRUTOT NRID", {0}),
    AllAt65536("PSV_SUBCOOLED", "", {0}),
    AllAt65536("PSV_SW", "", {0}),
    AllAt65536("PSV_HFF", "", {0}),
    AllAt65536("PSV_HEMD", "", {0}),
    AllAt65536("REACTORBASE2", "NC NS NINTERVALSCI NINTERVALSNC", {0}),
    AllAt65536("PUMPPERFCURVE", "NCURVE NPOINT NPOINTE NCT NPT NPTE NCP NPOINTD", {3}),
    AllAt65536("COMPRPERFCURVE", "NCURVE NPOINT NPOINTE NCT NPT NPTE NCOEFS NCP NPOINTD", {3}),
    AllAt65536("STAGE", "NSTAGE NINT NREAL NINTB NREALB NINTW NREALW NR NHYPASS", {3}),
    AllAt65536("COMPRINTEGRATION", "NINTERVALS", {3}),
    AllAt65536("GASTRAINCOOLER", "NC", {0}),
    AllAt65536("FRGLOBAL", "NMON NCAT NINI NCINI NINH NSOL NAG N_SI", {0}),
    AllAt65536("ZNGLOBAL", "NAG NBYP NCAT NCOCAT NDONOR NMON NPOI NPRECAT NSITES NSOL", {3}),
    AllAt65536("FRGLOBAL2", "NMON NCAT NINI NCINI NINH NSOL NAG N_SI NGEL", {3}),
    // The polymer kinetics are sized by their reaction set.
    AllAt65536("ZIEGLERNATTA4", "NSITES " KT_ZN_SIZES, {3}, "--structure RS=ZNGLOBAL --set ZN=RS"),
    AllAt65536("FRMECH", KT_FR_SIZES, {0}, "--set 'POLYATTSEL={ZMOM,SFLOW}' --structure RS=FRGLOBAL --set FR=RS"),
    AllAt65536("FRMECH2", KT_FR_SIZES " RS.NGEL", {3},
               "--set 'POLYATTSEL={ZMOM,SFLOW}' --structure RS=FRGLOBAL2 --set FR=RS"),
    AllAt65536("FREERADICAL", KT_FR_SIZES, {0}, "--set 'FRM.POLYATTSEL={ZMOM,SFLOW}' --structure RS=FRGLOBAL --set FR=RS"),
    AllAt65536("FREERADICAL2", KT_FR_SIZES " RS.NGEL", {3},
               "--set 'FRM.POLYATTSEL={ZMOM,SFLOW}' --structure RS=FRGLOBAL2 --set FR=RS"),
    AllAt65536("POLPLUG", "", {0}),
    AllAt65536("POLPLUGPDE", "", {0}),
    AllAt65536("TUBRX_TCOOL1", "NPTS", {0}),
    AllAt65536("TUBRX_TCOOL", "NPTS", {0}),
    AllAt65536("TUBRX_USERREACTION", "NR NINT NREL NBINT NBREL INTWRK RELWRK USERV INTWORK RELWORK", {0}),
    AllAt65536("TUBRX_COOLANT", "NPTS", {3}),
    AllAt65536("KT_VSECTION", "NUMELEMENTS NUMFINITEELEMENTS", {0}),
    AllAt65536("KT_VXLEN_TUBRX_COOLANT1", "ENDNODE HIGHESTORDERDERIVATIVE", {0}),
    AllAt65536("KT_VFC_TUBRX_COOLANT1", "XDOMAIN.ENDNODE", {0}),
    AllAt65536("KT_VFH_TUBRX_COOLANT1", "XDOMAIN.ENDNODE", {0}),
    AllAt65536("KT_VH_TUBRX_COOLANT1", "XDOMAIN.ENDNODE", {0}),
    AllAt65536("KT_VP_TUBRX_COOLANT1", "XDOMAIN.ENDNODE HIGHESTORDERXDERIVATIVE", {0}),
    AllAt65536("TUBRX_COOLANT1", "ENDNODE NINTQ NREALQ NIWORKQ NRWORKQ", {3}),
    AllAt65536("PIPE_INT2", "NPTS", {3}),
    AllAt65536("PSV_SPECVOLC", "", {0}),
    AllAt65536("PSV_HEMS", "", {0}),
    AllAt65536("PSV_DIENER", "", {0}),
    AllAt65536("PSV_BASE", "NSITES", {0}),
    AllAt65536("MATERIALSTREAMKOL", "", {0}),
    AllAt65536("REBOILERCRD", "NSTAGE NINT NREAL NINTB NREALB NINTW NREALW NHYPASS", {0}),
    AllAt65536("STRIPPER", "NSTAGE", {3}),
    AllAt65536("PIPEPRESCALC", "", {0}),
    AllAt65536("PIPEFITTINGS", "", {0}),
    AllAt65536("BBH", "", {0}),
    AllAt65536("PIPE_CDP", "", {0}),
    AllAt65536("PIPE_CDP2", "", {0}),
    AllAt65536("THERMEXDYNVOL", "NINTERVALSCI NINTERVALSNC", {0}),
    AllAt65536("THERMEXSIDE", "", {0}),
    AllAt65536("FURNACE", "", {0}),
    AllAt65536("POLYTHERMEXSTREAM", "N0 NZ", {0}),
    AllAt65536("PIPE_INT", "NPTS", {3}),
    AllAt65536("PIPE_CDP3", "", {0}),
    // Curves by the hundred thousand against 65536 points; and no curve against points past the
    // ceiling, where only a call's argument list spans them.
    {"PUMPPERFCURVE_ManyCurves", "PUMPPERFCURVE --set NCURVE=100000 --set NPT=65536", {3}},
    {"PUMPPERFCURVE_NoCurve", "PUMPPERFCURVE --set NCURVE=0 --set NPOINT=2147483647", {3}},
};

#undef KT_FR_SIZES
#undef KT_ZN_SIZES

class HostUnderSizeProducts : public ::testing::TestWithParam<SizeProduct> {};

TEST_P(HostUnderSizeProducts, EndWithinTheBounds)
{
    const SizeProduct& c = GetParam();
    const BoundedRun r = RunBounded(c.args);
    std::printf("%-60.60s exit %d %6.2f s %8ld KB\n", c.args.c_str(), r.status, r.seconds, r.peakKB);
    ASSERT_NE(r.status, -1) << r.head;
    EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), r.status), c.statuses.end()) << "exit " << r.status << "\n"
                                                                                            << r.head;
    EXPECT_EQ(r.head.rfind("model " + c.args.substr(0, c.args.find(' ')) + " ", 0), 0u) << r.head;
    EXPECT_LT(r.peakKB, 1'000'000);
    std::string said;
    for (const std::string& m : r.messages) said += m + "\n";
    // A line per kind of refusal and of failure, not per element.
    EXPECT_LE(r.messages.size(), 10u) << said;
    if (r.status == 3) {
        ASSERT_FALSE(r.messages.empty());
        const std::string& first = r.messages.front();
        EXPECT_TRUE(NamesARefusal(first)) << said;
    }
#if defined(NDEBUG)
    EXPECT_LT(r.seconds, 10.0);
#else
    EXPECT_LT(r.seconds, 100.0);  // unoptimised
#endif
}

INSTANTIATE_TEST_SUITE_P(Classes, HostUnderSizeProducts, ::testing::ValuesIn(kSizeProducts),
                         [](const ::testing::TestParamInfo<SizeProduct>& info) { return info.param.name; });

// A class added to the library gets its row.
TEST(HostSizeProductRows, EveryClassHasOne)
{
    for (const char* model : kt::test::kModelClasses)
        EXPECT_TRUE(std::any_of(std::begin(kSizeProducts), std::end(kSizeProducts),
                                [&](const SizeProduct& p) { return p.name == model; }))
            << model;
}
#endif

}  // namespace

namespace {

// The first residual the listing gives for an equation name; NaN when there is none.
double ListedResidual(const std::string& out, const std::string& equation)
{
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, index, name, value;
        if (words >> word >> index >> name >> value && word == "residual" && name == equation) return std::stod(value);
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// The listing without its residual lines.
std::string WithoutResiduals(const std::string& out)
{
    std::istringstream in(out);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.rfind("residual ", 0) != 0) kept += line + "\n";
    return kept;
}

// A current value holds past the model's own assignment of it: the residual of an equation that
// reads it moves by what the value changed, worked out by hand; the model's assignments, SPEC
// codes and passes are listed as without it, the value's own line after the model line added.
TEST(HostCurrentValues, TheResidualFollowsTheValueGiven)
{
    const struct {
        const char* args;
        const char* value;
        const char* equation;
        double shift;
        const char* user;
    } cases[] = {
        // ETA_CRIT - (2 / (1 + K))^(K / (K - 1)); the model sets ETA_CRIT to 1.
        {"PSV_VAP --components A", "ETA_CRIT=0.5", "CriticalPresFactor", -0.5, "user ETA_CRIT := 0.5 real --value"},
        // ETA - ETA_CRIT.
        {"PSV_VAP --components A", "ETA_CRIT=0.25", "Pressurefactor", 0.75, "user ETA_CRIT := 0.25 real --value"},
        // ... - (IN_LIQ.F IN_LIQ.Z("A") + ...); the model sets IN_LIQ.F to 0 and Z("A") to 0.5.
        {"STAGECRD --components A,B", "IN_LIQ.F=2", "KT_Eqn72", -1.0, "user IN_LIQ.F := 2.0 real --value"},
        // Z("A") - Z_IN("A"), both 0.5 as the model sets them.
        {"TEEMIXER --components A,B", "'Z_IN(\"A\")=0.2'", "KT_Eqn86", 0.3, "user Z_IN(\"A\") := 0.2 real --value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " --value " + c.value);
        Result without = Host(std::string(c.args) + " --residuals");
        Result with = Host(std::string(c.args) + " --value " + c.value + " --residuals");
        ASSERT_EQ(without.status, 0) << without.out;
        ASSERT_EQ(with.status, 0) << with.out;
        EXPECT_NEAR(ListedResidual(with.out, c.equation) - ListedResidual(without.out, c.equation), c.shift, 1e-12);
        std::string expected = WithoutResiduals(without.out);
        expected.insert(expected.find('\n') + 1, std::string(c.user) + "\n");
        EXPECT_EQ(WithoutResiduals(with.out), expected);
    }
}

}  // namespace

namespace {

// Numbers read alike for every kind: an integer only where it is integral, hexadecimal for neither.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, HostRefusal, ::testing::Values(
    RefusalCase{"INLETMIXER --set NC=1.5", "malformed value for NC: 1.5 (NC is an integer)"},
    RefusalCase{"INLETMIXER --set NC=0x10", "malformed value for NC: 0x10"},
    RefusalCase{"INLETMIXER --set NC=2147483648", "malformed value for NC: 2147483648"},
    RefusalCase{"INLETMIXER --set EPS=0x10", "malformed value for EPS: 0x10"},
    RefusalCase{"TUBRX_TCOOL --set 'NPOINTS={1:2.5}'", "malformed value for NPOINTS: {1:2.5}"}));
// clang-format on

// A size typed in exponent form, and set ranges past the ceiling, are refused from the numbers
// alone: the listing first, then the refusal, at once.
TEST(HostTypedSizes, ExponentFormsAndSetRangesAreRefusedAtOnce)
{
    const struct {
        const char* args;
        const char* ends;
    } cases[] = {
        // Named beside the item the user gave for it, as given.
        {"USERREACTION --set NBINT=2e9",
         "modelhost: KT_DBLKINT_SET1, sized by NBINT=2e9: set of 2000000000 elements refused, past the ceiling of 10000000 "
         "elements in one set or array"},
        {"STRIPPER --components A,B --set NSTAGE=2000000000",
         "modelhost: KT_STAGETEMP_SET1 and 2 more sets, sized by NSTAGE=2000000000: set of 2000000000 elements refused, past "
         "the ceiling of 10000000 elements in one set or array"},
        {"TUBRX_TCOOL --set 'NPOINTS={1:2000000000}'",
         "modelhost: NPOINTS: set of 2000000000 elements refused, past the ceiling of 10000000 elements in one set or array"},
        {"TUBRX_TCOOL --set 'NPOINTS={-2147483648:2147483647}'",
         "modelhost: NPOINTS: set of 4294967296 elements refused, past the ceiling of 10000000 elements in one set or array"},
    };
    // Refused before an element is made; the runs that look for a value to try come after, and
    // their time is the benchmark's and the sweep's to bound, as every refusal's is.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = Host(c.args);
        EXPECT_EQ(r.status, 3) << r.out;
        std::string model = std::string(c.args).substr(0, std::string(c.args).find(' '));
        EXPECT_EQ(r.out.rfind("model " + model + " ", 0), 0u) << r.out;
        EXPECT_EQ(FirstMessage(r.out), c.ends);
    }
}

}  // namespace

namespace {

// A value outside its option type's valid set, or below its type's declared lower bound, is
// applied all the same: the host says so on stderr before the listing, and the status is the one
// the value gives (a warning is no failure). A valid value in another case is no cause.
TEST(HostValueWarnings, ComeBeforeTheListingAndLeaveTheStatus)
{
    struct Case {
        const char* args;
        const char* warning;  // none when empty
        int status;
        const char* holds;
    };
    for (const Case& c : {
             Case{"STAGE --components A,B --set TRUECOMPS=Maybe", "TRUECOMPS \"Maybe\" is not one of No, Yes", 4,
                  "status count=-1 symbolic=-1"},
             Case{"STAGE --components A,B --set TRUECOMPS=", "TRUECOMPS \"\" is not one of No, Yes", 4, "status count=-1 symbolic=-1"},
             Case{"STAGE --components A,B --set TRUECOMPS=yes", "", 0, nullptr},
             Case{"REACTORBASE --components A,B --set RTYPE=Bogus", "RTYPE \"Bogus\" is not one of CSTR, Instantaneous, PFR", 0,
                  "status count=9 symbolic=9"},
             Case{"REACTORBASE --components A,B --set RTYPE=cstr", "", 0, "status count=21 symbolic=21"},
             // The valid values as the model holds them: the reactor takes its stream classes from a global.
             Case{"REACTORBASE2 --components A,B --set STREAMCLASS=Foo",
                  "STREAMCLASS \"Foo\" is not one of CONVEN, MCINCPSD, MIXCINC, MIXCIPSD, MIXCISLD, MIXNC, MIXNCPSD", 0, nullptr},
             Case{"REACTORBASE2 --components A,B --set STREAMCLASS=mcincpsd", "", 0, nullptr},
             Case{"USERREACTION --components A,B --set NRTY=4", "NRTY \"4\" is not one of 1, 2, 3", 0, nullptr},
             // Options the classes read past any list: each text they do not name takes their other arm.
             Case{"STRIPPER --components A,B --set REBOILERTYPE=Kettle", "", 0, "model REBOILER(1) \"Model REBOILERCRD\tV7.2\""},
             Case{"TRAY_FLOOD --components A,B --set FLOOD_CALC_METH=Other", "", 0, "status count=17 symbolic=17"},
             Case{"TUBRX_COOLANT1 --components A,B --set PRESOPT=Calculated", "", 0, "status count=116 symbolic=116"},
             Case{"LENGTHDOMAINREV --set NUMSECTIONS=2 --set NUMPOLYPOINTS=-1", "NUMPOLYPOINTS -1 is below its lower bound 0", 4,
                  "status count=-1 symbolic=-1"},
             Case{"DOMAINREV --set NUMSECTIONS=0", "NUMSECTIONS 0 is below its lower bound 1", 0, "status count=0 symbolic=0"},
             Case{"DISTRIBUTION1DREV --set XDOMAIN.NUMPOLYPOINTS=-1", "XDOMAIN.NUMPOLYPOINTS -1 is below its lower bound 0", 4,
                  nullptr},
             Case{"DOMAINREV --set NUMPOLYPOINTS=0 --set NUMSECTIONS=1", "", 0, nullptr},
             // A variable's type declares its bound as a parameter's does: the library's own type, and
             // one of the base library's table. At the bound, and not a number, nothing is below it.
             Case{"THERMEXDYNVOL --components A,B --set V=5e-07", "V 5e-07 is below its lower bound 1e-06", 0, nullptr},
             Case{"THERMEXDYNVOL --components A,B --set V=1e-06", "", 0, nullptr},
             Case{"THERMEXDYNVOL --components A,B --set V=nan", "", 0, nullptr},
             Case{"INLETMIXERFWD --components A,B --set FIN=-1", "FIN -1 is below its lower bound 0.0", 0, nullptr},
             // One member typed for several, where a pass failed: the words are members the class's
             // own sets hold (HEM none).
             Case{"FREERADICAL --components A,B --list-option 'POLY-ATT=ZMOM SFLOW'",
                  "the list option POLY-ATT holds \"ZMOM SFLOW\", whose words are members of the class's own sets (a set's members "
                  "are split by commas: --list-option 'POLY-ATT={ZMOM,SFLOW}')", 4, "status count=-1 symbolic=-1"},
             Case{"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM SFLOW,LCB}'",
                  "FRM.POLYATTSEL holds \"ZMOM SFLOW\", whose words are members of the class's own sets (a set's members are split by "
                  "commas: --set 'FRM.POLYATTSEL={ZMOM,SFLOW,LCB}')", 4, nullptr},
             Case{"FREERADICAL --components A,B --list-option 'POLY-ATT=ZMOM HEM'", "", 4, nullptr},
             Case{"FREERADICAL --components A,B --list-option 'POLY-ATT=ZMOM SFLOW' --list-option poly-att=LCB", "", 4, nullptr},
             // A value given again: the one in force is judged.
             Case{"DOMAINREV --set NUMSECTIONS=0 --set NUMSECTIONS=2", "", 0, nullptr},
             Case{"STAGE --components A,B --set TRUECOMPS=Yes --set TRUECOMPS.VALUE=Maybe",
                  "TRUECOMPS.VALUE \"Maybe\" is not one of No, Yes", 4, nullptr}}) {
        auto start = std::chrono::steady_clock::now();
        Result r = Host(c.args);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
        std::string model = std::string(c.args).substr(0, std::string(c.args).find(' '));
        std::string head = *c.warning ? std::string("modelhost: warning: ") + c.warning + "\n" : "";
        EXPECT_EQ(r.out.rfind(head + "model " + model + " ", 0), 0u) << c.args << "\n" << r.out.substr(0, 300);
        EXPECT_EQ(r.out.find("warning"), *c.warning ? 11u : std::string::npos) << c.args;
        if (c.holds) {
            EXPECT_NE(r.out.find(std::string("\n") + c.holds + "\n"), std::string::npos) << c.args;
        }
#if defined(NDEBUG)
        EXPECT_LT(seconds, 1.0) << c.args;
#else
        EXPECT_LT(seconds, 10.0) << c.args;  // unoptimised or instrumented, on a loaded machine
#endif
    }
}

// A product of two sizes past the ceiling, small enough for the sanitizers: the refused arrays'
// lookups and the loops and procedure arguments that meet them end the run with its refusal.
// Each is its own test, so that they run beside the others.
class HostSizeProductUnderSanitizers : public ::testing::TestWithParam<const char*> {};

TEST_P(HostSizeProductUnderSanitizers, IsRefusedWithAListing)
{
    const std::string args = GetParam();
    Result r = Host(args);
    EXPECT_EQ(r.status, 3) << r.out.substr(0, 2000);
    EXPECT_EQ(r.out.rfind("model " + args.substr(0, args.find(' ')) + " ", 0), 0u) << r.out.substr(0, 300);
    const std::string first = FirstMessage(r.out);
    EXPECT_TRUE(first.find(" refused") != std::string::npos || first.find("allocation failed") != std::string::npos) << first;
    EXPECT_EQ(r.out.find("runtime error"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Products, HostSizeProductUnderSanitizers,
                         ::testing::Values(
#if !defined(_WIN32)
                             // Most of a 32-bit process's room: not under wine.
                             "LHHW --components A,B --set NR=4096 --set NTERM=4096",
#endif
                             "PUMPPERFCURVE --set NCURVE=0 --set NPOINT=2147483647"));

// The hostile runs that stay small: run in every build, the sanitizers' too, where a freed object
// read by the listing or a size product that overflows ends the host before its status.
TEST(HostUnderSanitizers, SmallHostileRunsEndWithAListingAndAStatus)
{
    const struct {
        const char* args;
        int status;
    } cases[] = {
        {"DOMAINREV --set 'SECTION(1).NUMELEMENTS=-5'", 0},
        {"DOMAINREV --set MINNODECOUNT=-5 --set SPACINGPREFERENCE=0", 0},
        {"DISTRIBUTION1DREV --set 'XDOMAIN.SECTION(1).NUMELEMENTS=-5'", 4},
        {"LENGTHDOMAINREV --set 'SECTION(1).NUMELEMENTS=-1'", 0},
        {"COMPRPERFCURVE --set NCURVE=2000000000", 3},
        {"COMPRPERFCURVE --set NCT=2000000000", 3},
        {"COMPRPERFCURVE --set NCP=2000000000", 3},
        {"PUMPPERFCURVE --set NCURVE=2000000000", 3},
        {"PUMPPERFCURVE --set NCT=2000000000", 3},
    };
    for (const auto& c : cases) {
        Result r = Host(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out.substr(0, 2000);
        std::string model = std::string(c.args).substr(0, std::string(c.args).find(' '));
        EXPECT_NE(r.out.find("model " + model + " "), std::string::npos) << c.args;
        EXPECT_EQ(r.out.find("runtime error"), std::string::npos) << c.args;
    }
}

}  // namespace

namespace {

// C1,C2,...,Cn
std::string Components(int n)
{
    std::string out;
    for (int i = 1; i <= n; ++i) out += (i > 1 ? ",C" : "C") + std::to_string(i);
    return out;
}

// At the ceilings a refusal names the values a user gave that its size was computed from, as they
// were given, and no other: not one the size equals or one read nearby; sets sized by different
// values stay apart, and a sub-model's set is named by its path. Each message begins as given.
struct SizedByCase {
    std::string what, args;
    std::vector<std::string> messages;  // how the first ones after the listing begin, in order
};
void PrintTo(const SizedByCase& c, std::ostream* os) { *os << c.what << ": " << c.args.substr(0, 120); }

// How the value to try of a run whose last value is the one lowered begins: the whole command as
// given (its words bare), up to that value's figure.
std::string TriedUpToTheLast(const std::string& args)
{
    return "modelhost: try " + ProgramDir() + "/modelhost " + args.substr(0, args.rfind('=') + 1);
}

std::vector<SizedByCase> SizedByCases()
{
    const std::string past = " elements refused, past the ceiling of 10000000 elements in one set or array";
    const std::string zn = "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS";
    return {
        {"directly", "USERREACTION --set NBINT=20000000",
         {"modelhost: KT_DBLKINT_SET1, sized by NBINT=20000000: set of 20000000" + past}},
        {"the value in force", "USERREACTION --set NBINT=5 --set NBINT=20000000",
         {"modelhost: KT_DBLKINT_SET1, sized by NBINT=20000000: set of 20000000" + past}},
        {"as spelled", "USERREACTION --set nbint=20000000", {"modelhost: KT_DBLKINT_SET1, sized by nbint=20000000: set of"}},
        {"a current value", "USERREACTION --value NBINT=20000000", {"modelhost: KT_DBLKINT_SET1, sized by NBINT=20000000: set of"}},
        {"of two values, the one read", "USERREACTION --set P_STD=2e7 --set NBINT=20000000",
         {"modelhost: KT_DBLKINT_SET1, sized by NBINT=20000000: set of"}},
        {"each set by its own", "USERREACTION --set NR=2000000000 --set NBINT=2000000000",
         {"modelhost: KT_DBLKINT_SET1, sized by NBINT=2000000000: set of 2000000000" + past,
          "modelhost: REACTIONS, sized by NR=2000000000: set of 2000000000" + past}},
        // NPT := NPOINT, then 1..NPT: NPOINTD sizes the relative curve only.
        {"through an item another statement gave", "PUMPPERFCURVE --components A,B --set NPOINTD=20000000 --set NPOINT=30000000",
         {"modelhost: KT_VOLFLOWR_SET1 and 2 more sets, sized by NPOINTD=20000000: set of 20000000",
          "modelhost: KT_VOLFLOWTAB_SET2 and 9 more sets, sized by NPOINT=30000000: set of 30000000",
          "modelhost: procedure argument 7, sized by NPOINT=30000000: 30000000 elements refused"}},
        {"arrays over a set the user gave", "PIPE_INT --components A,B --set 'NPOINTS={1:6000000}'",
         {"modelhost: F_ and 21 more arrays, sized by NPOINTS={1:6000000}: array of 6000000 elements refused",
          "modelhost: Z_ and 5 more arrays, sized by NPOINTS={1:6000000}: array of 12000000" + past}},
        {"a product over many components", "POWERLAW --components " + Components(2000) + " --set NR=5001",
         {"modelhost: COEF and 4 more arrays, sized by NR=5001: array of 10002000" + past}},
        {"a structure's member", zn + " --set RS.NCAT=20000000",
         {"modelhost: RS.KT_CATALYST_SET1, sized by RS.NCAT=20000000: set of 20000000" + past}},
        {"through a reference", zn + " --set ZN.NCAT=20000000",
         {"modelhost: RS.KT_CATALYST_SET1, sized by ZN.NCAT=20000000: set of 20000000" + past}},
        {"the structure's and the model's own", zn + " --set RS.NSITES=20000000 --set NSITES=15000000",
         {"modelhost: RS.SITES, sized by RS.NSITES=20000000: set of 20000000" + past,
          "modelhost: SITES, sized by NSITES=15000000: set of 15000000" + past}},
        {"a sub-model's set", "STAGE --components A,B --set NR=2 --set 'POW(1).NR=20000000'",
         {"modelhost: POW(1).REACTIONS, sized by POW(1).NR=20000000: set of 20000000" + past}},
        {"two sets of one value", "PIPE_INT2 --components A,B --set NPTS=20000000",
         {"modelhost: KT_PVAP__SET1 and 1 more set, sized by NPTS=20000000: set of 20000001" + past,
          "modelhost: NPOINTS, sized by NPTS=20000000: set of 19999999" + past}},
        // The user's set itself: nothing built it.
        {"nothing", "TUBRX_TCOOL --set NPTS=3 --set 'NPOINTS={1:20000000}'", {"modelhost: NPOINTS: set of 20000000" + past}},
        // A value read for another statement is not named, nor one read in a condition that chose nothing.
        {"a value read for another set", "STAGE --components A,B --set NHYPASS=0 --set NINT=20000000",
         {"modelhost: KT_INTV_SET1, sized by NINT=20000000: set of 20000000" + past, TriedUpToTheLast("STAGE --components A,B --set NHYPASS=0 --set NINT=20000000")}},
        // The ports' ranges the base library renews from the global first, with the class's sets.
        {"each set by the count it reads", "REACTORBASE2 --components A,B --connect IN_F=S1 --set NINTERVALSNC=12345678",
         {"modelhost: IN_F.CONNECTION(\"S1\").NCINTERVALS and 3 more sets, sized by NINTERVALSNC=12345678: set of 12345678" + past}},
        {"beside a count read for another set",
         "REACTORBASE2 --components A,B --connect IN_F=S1 --set NINTERVALSCI=20000000 --set NINTERVALSNC=5",
         {"modelhost: IN_F.CONNECTION(\"S1\").CIINTERVALS and 3 more sets, sized by NINTERVALSCI=20000000: set of 20000000" + past}},
        {"a condition read after the last statement",
         zn + " --set 'RS.CATALYST(1)=CAT' --set RS.NSITES=1 --set RS.NCAT=20000000 --set 'RS.REACTION(\"PROPAGATION\")=Yes'",
         {"modelhost: RS.KT_CATALYST_SET1, sized by RS.NCAT=20000000: set of 20000000" + past, "modelhost: unknown item: RS.CATALYST(1)"}},
        // The order of derivative chose the formula of the section's nodes, not the size of the domain's values.
        {"a condition that chose the statement", "DOMAINREV --set SPACINGPREFERENCE=1e-300 --set NUMPOLYPOINTS=1 --set HIGHESTORDERDERIVATIVE=2",
         {"modelhost: SECTION(1).INTERIORNODES, sized by SPACINGPREFERENCE=1e-300, NUMPOLYPOINTS=1, HIGHESTORDERDERIVATIVE=2: set of",
          "modelhost: KT_VALUE_SET1, sized by SPACINGPREFERENCE=1e-300, NUMPOLYPOINTS=1: set of"}},
        // An argument refused at its first size is sized by what read that size.
        {"an argument's first size", "PUMPPERFCURVE --components A,B --set NCT=20000000 --set NPOINT=2",
         {"modelhost: KT_VOLFLOWTAB_SET1 and 14 more sets, sized by NCT=20000000: set of 20000000" + past,
          "modelhost: procedure argument 7, sized by NCT=20000000: 20000000 elements refused"}},
        // A text or a logical the statement read is named, and leaves the value to try to the integer.
        {"a text in the size", "STRIPPER --components A,B --set REBOILERTYPE=Kettle --set NSTAGE=20000000",
         {"modelhost: KT_STAGETEMP_SET1 and 1 more set, sized by NSTAGE=20000000: set of 20000000" + past,
          "modelhost: STAGES, sized by REBOILERTYPE=Kettle, NSTAGE=20000000: set of 19999999" + past,
          "modelhost: STRIPPER: counting pass failed: no element (",
          TriedUpToTheLast("STRIPPER --components A,B --set REBOILERTYPE=Kettle --set NSTAGE=20000000")}},
        {"a text that chose the size", "PIPE_INT --components A,B --set VALIDPHASES=Vapor-Only --set NPTS=20000000",
         {"modelhost: KT_PVAP__SET1, sized by VALIDPHASES=Vapor-Only, NPTS=20000000: set of 20000000" + past,
          "modelhost: NPOINTS, sized by NPTS=20000000: set of 20000000" + past}},
        // Each of the six node sets reads the phases itself: read once ahead of them, only the first would name them.
        {"a text each set reads itself", "PIPE_INT2 --components A,B --set VALIDPHASES=Vapor-Liquid-Liquid --set NPTS=20000000",
         {"modelhost: KT_PFLASH3__SET1, sized by VALIDPHASES=Vapor-Liquid-Liquid, NPTS=20000000: set of 20000001" + past}},
        // A list option a model reads as a count is named as it was given, beside the set it filled.
        {"a list option read as a count",
         "TEEMIXER --components A,B --list-option SITES=10000000 --set POLYMER_IN_FEED=Yes "
         "--list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}'",
         {"modelhost: POLSITE_IN and 2 more arrays, sized by SITES=10000000, POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}: "
          "array of 20000000" + past}},
        {"a set's read", "USERREACTION --components A,B --set 'REACTIONS={1:6000000}'",
         {"modelhost: RPHASE and 5 more arrays, sized by REACTIONS={1:6000000}: array of 6000000 elements refused",
          "modelhost: CONC and 1 more array, sized by REACTIONS={1:6000000}: array of 12000000" + past,
          "modelhost: procedure argument 11, sized by REACTIONS={1:6000000}: 12000000 elements refused"}},
    };
}

// Each row alone: a refused run and its search for a value to try take seconds. Under the
// sanitizers and wine a row takes minutes and over a GiB, so side by side they would exhaust the
// machine: the g++ build covers them.
class HostSizedBy : public ::testing::TestWithParam<SizedByCase> {};
INSTANTIATE_TEST_SUITE_P(Rows, HostSizedBy, ::testing::ValuesIn(SizedByCases()));

TEST_P(HostSizedBy, NamesTheValuesTheSizeWasBuiltFrom)
{
#if defined(_WIN32) || defined(KT_HOST_ASAN)
    GTEST_SKIP() << "each row fills the ceilings";
#endif
    const SizedByCase& c = GetParam();
    Result r = Host(c.args);
    EXPECT_EQ(r.status, 3) << r.out.substr(0, 2000);
    const std::string listed = AfterWarnings(r.out);
    size_t at = MessagesAt(listed);
    for (const std::string& m : c.messages) {
        ASSERT_NE(at, std::string::npos);
        const size_t end = listed.find('\n', at + 1);
        EXPECT_EQ(listed.substr(at + 1, std::min(end - at - 1, m.size())), m);
        at = end;
    }
}

#if !defined(_WIN32) && !defined(KT_HOST_ASAN)
// Memory that runs out and stays out: the listing names each statement's own item, an accessor
// that could not be made marked so, and the user's value in force, and every message names what
// held the bytes and the value that sized it, a refused array what it needed beside what the run held.
struct CeilingCase {
    std::string args;
    std::vector<std::string> each;  // what every message at the ceiling holds
    const char* first;              // how the first message begins
    const char* user;               // the listing's second line
    const char* besides = "";       // a message that begins so is not at the byte ceiling
    int needMiB = 0;                // what the first message says the array refused needs, at least
};

// The name ctest lists the case by: a long component list cut short.
void PrintTo(const CeilingCase& c, std::ostream* os)
{
    *os << (c.args.size() > 100 ? c.args.substr(0, 40) + "..." + c.args.substr(c.args.size() - 30) : c.args);
}

// Each case alone: every one fills the 640 MiB, and ctest runs them side by side.
class HostAtTheByteCeiling : public ::testing::TestWithParam<CeilingCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, HostAtTheByteCeiling, ::testing::Values(
        CeilingCase{"USERREACTION --set NBINT=1300000",
         {"; most of it held by DBLKINT, 1300000 elements, 496 MiB, sized by NBINT=1300000"},
         "modelhost: SPEC of DBLKINT(", "user NBINT := 1300000 integer --set"},
        CeilingCase{"USERREACTION --set NBINT=672000",
         {"; most of it held by DBLKINT, 672000 elements, 256 MiB, sized by NBINT=672000"},
         "modelhost: an object of the symbolic pass not made: allocation failed past 640 MiB", "user NBINT := 672000 integer --set"},
        CeilingCase{"USERREACTION --set NBINT=10000000",
         {", sized by NBINT=10000000", "would pass 640 MiB (the run would need about ", " MiB for the journal; it held "},
         "modelhost: DBLKINT, sized by NBINT=10000000: array of 10000000 elements refused", "user NBINT := 10000000 integer --set"},
        CeilingCase{"PIPE_INT2 --components A,B --set NPTS=3000000", {", sized by NPTS=3000000", " MiB for the journal; it held "}, "modelhost: ",
         "user NPTS := 3000000 integer --set"},
        // Smaller runs tell what the stages need.
        CeilingCase{"STRIPPER --components A,B --set NSTAGE=4100", {", sized by NSTAGE=4100"},
                    "modelhost: STAGE, sized by NSTAGE=4100: array of 4100 elements refused: with the journal they would pass 640 MiB "
                    "(the run would need about ", "user NSTAGE := 4100 integer --set", "", 400},
        // The bytes spread over many arrays: the three largest, each with what it holds.
        CeilingCase{"POWERLAW --components " + Components(100) + " --set NR=110000",
                    {"; most of it held by CBASIS, 110000 elements, 60 MiB, sized by NR=110000; RPHASE, 110000 elements, 60 MiB, "
                     "sized by NR=110000; TOTERM, 110000 elements, 60 MiB, sized by NR=110000"},
                    "modelhost: COEF and 4 more arrays, sized by NR=110000: array of 11000000 elements refused, past the ceiling",
                    "user NR := 110000 integer --set", "modelhost: COEF and 4 more arrays"}));

TEST_P(HostAtTheByteCeiling, ListsEachStatementUnderItsItemAndNamesTheValueToLower)
{
    const CeilingCase& c = GetParam();
    Result r = Host(c.args);
    EXPECT_EQ(r.status, 3);
    const size_t second = r.out.find('\n') + 1;
    EXPECT_EQ(r.out.substr(second, r.out.find('\n', second) - second), c.user);
    std::istringstream lines(r.out);
    std::vector<std::string> messages;
    size_t others = 0;
    std::string other;
    for (std::string line; std::getline(lines, line);) {
        // The value to try that ends the messages names no holder.
        if (line.rfind("modelhost: ", 0) == 0 && line.find(" pass failed: ") == std::string::npos &&
            line.rfind("modelhost: try ", 0) != 0 && !ListingCut(line))
            messages.push_back(line);
        // USERREACTION's #14 gives every element of DBLKINT its SPEC.
        if (line.rfind("assign #14 ", 0) != 0 || c.args.rfind("USERREACTION ", 0) != 0) continue;
        if (line.rfind("assign #14 DBLKINT(", 0) != 0) {
            ++others;
            other = line;
        }
    }
    EXPECT_EQ(others, 0u) << other;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front().rfind(c.first, 0), 0u) << messages.front();
    for (const std::string& m : messages)
        for (const std::string& part : c.each) {
            if (!*c.besides || m.rfind(c.besides, 0) != 0) {
                EXPECT_NE(m.find(part), std::string::npos) << m;
            }
        }
    if (c.needMiB) {
        const std::string need = "(the run would need about ";
        const size_t at = messages.front().find(need);
        ASSERT_NE(at, std::string::npos) << messages.front();
        EXPECT_GE(std::atoi(messages.front().c_str() + at + need.size()), c.needMiB) << messages.front();
    }
    // The accessor that could not be made is named by its element; the journal, counted as the
    // models are, fills with them.
    if (c.args == "USERREACTION --set NBINT=1300000") {
        EXPECT_NE(messages.front().find(") not made: allocation failed"), std::string::npos) << messages.front();
        EXPECT_EQ(messages.back().rfind("modelhost: journal full: events past 640 MiB, the journal's and the models' "
                                        "together, dropped", 0),
                  0u)
            << messages.back();
    }
}
#endif

}  // namespace
