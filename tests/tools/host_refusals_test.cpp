// Every refused assignment a recorded host configuration lists is explained: the user locked the
// item, or an assignment of the same final run ranks it higher. A refusal left over from an earlier
// run (a rank given before a user's value changed what the statements do) is not.
#include "host_args.h"
#include "host_program.h"
#include "shell_words.h"
#include "model_run.h"

#include "kt_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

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

// A set the user gave that was refused itself, which the class makes from a count of its own not
// given: that count goes down in its place, the set is left to the class, and the integer beside
// it that sized what was refused goes down with it by one factor.
TEST(HostSuggestion, ASetTheClassMakesGoesDownAsItsCount)
{
    const kt_test::HostResult r = kt_test::RunHost("USERREACTION --set NBINT=20000000 --set 'REACTIONS={1:20000000}'");
    EXPECT_EQ(r.status, 3);
    const std::string last = LastLine(r.out), head = "modelhost: try ";
    ASSERT_EQ(last.rfind(head, 0), 0u) << last;
    const std::vector<std::string> words = kt::test::ShellWords(last.substr(head.size()));
    ASSERT_EQ(words.size(), 6u) << last;
    EXPECT_EQ(words[1], "USERREACTION");
    EXPECT_EQ(words[3].rfind("NBINT=", 0), 0u);
    EXPECT_EQ(words[5].rfind("NR=", 0), 0u);
    // One factor: both at one figure, well below what was given.
    EXPECT_EQ(words[3].substr(6), words[5].substr(3));
    EXPECT_LT(std::atoll(words[3].c_str() + 6), 20000000);
}

// The README's Ziegler-Natta run, its sites listed whole.
const std::string kZieglerNatta =
    "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
    "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
    "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
    "--set 'RS.REACTION(\"PROPAGATION\")=Yes'";

// A missed element names what sized its array: the values given as a refusal names them, then the
// values not given that its sets were built from (with no value where none was assigned), then the
// values given that the class's own statement would have made otherwise, from what. A count in
// braces sizes as a bare one does. Where a statement misses several elements, which the journal
// holds first is the compiler's: each is a whole line.
TEST(HostMiss, NamesWhatSizedTheArray)
{
    const struct {
        std::string args;
        int status;
        std::vector<std::string> lines;  // the message, whole: any one of them
    } rows[] = {
        {"PIPE_INT --components A,B --value DIAM=0.1 --set 'NPOINTS={1:30000}'", 4,
         {"modelhost: PIPE_INT: counting pass failed: no element (11) of L_PROF, sized by NPTS=10 (not given); NPTS=10 (not "
          "given) makes NPOINTS={1:10}"}},
        {"TUBRX_TCOOL --components A,B,C", 4,
         {"modelhost: TUBRX_TCOOL: counting pass failed: no element (1) of T_CELL, sized by NPTS (not given, no value)",
          "modelhost: TUBRX_TCOOL: counting pass failed: no element (1) of Q, sized by NPTS (not given, no value)"}},
        {"STAGE --components A,B --set NR=2", 4,
         {"modelhost: STAGE: counting pass failed: no element (1) of POW(1).MW, sized by POW(1).NR (not given, no value)"}},
        {"USERREACTION --set NBINT=2000000000", 3,
         {"modelhost: USERREACTION: counting pass failed: no element (1) of DBLKINT, sized by NBINT=2000000000"}},
        {"PIPE_INT --components A,B --value DIAM=0.1 --set NPTS=5 --set 'NPOINTS={1:3}'", 4,
         {"modelhost: PIPE_INT: counting pass failed: no element (4,\"A\") of Z_, sized by NPOINTS={1:3}; NPTS=5 makes NPOINTS={1:5}",
          "modelhost: PIPE_INT: counting pass failed: no element (4,\"A\") of MC_, sized by NPOINTS={1:3}; NPTS=5 makes NPOINTS={1:5}"}},
        {"LHHW --components A,B --set NR=1 --set 'NTERMS(1)=3'", 4,
         {"modelhost: LHHW: counting pass failed: no element (1,1,4) of KAD, sized by NR=1, NTERM (not given, no value); NTERM "
          "(not given, no value) makes NTERMS(1)=0",
          "modelhost: LHHW: counting pass failed: no element (1,1,1) of KAD, sized by NR=1, NTERM (not given, no value); NTERM "
          "(not given, no value) makes NTERMS(1)=0",
          "modelhost: LHHW: counting pass failed: no element (1,1) of KADTERM1, sized by NR=1, NTERM (not given, no value); "
          "NTERM (not given, no value) makes NTERMS(1)=0"}},
#if !defined(KT_HOST_ASAN)
        // Refused on elements: a set given alone sized it, and no value not given is named beside
        // it. Its value to try fills the 640 MiB.
        {"PIPE_INT --components A,B --set 'NPOINTS={1:20000000}'", 3,
         {"modelhost: PIPE_INT: counting pass failed: no element (1,\"A\") of Z_, sized by NPOINTS={1:20000000}",
          "modelhost: PIPE_INT: counting pass failed: no element (1,\"A\") of MC_, sized by NPOINTS={1:20000000}"}},
#endif
        // Only a size given that the class would make otherwise is told so: the set's count agrees.
        {kZieglerNatta + " --list-option SITES=3 --set NSITES=4 --set RS.NSITES=3", 4,
         {"modelhost: ZIEGLERNATTA4: counting pass failed: no element (\"CP\",4,\"C2H4\",\"C2H4\") of RS.TR_CP, sized by "
          "RS.MONOMER(1)=C2H4, RS.REACTION(\"PROPAGATION\")=Yes, RS.NSITES=3; SITES=3 makes NSITES=3",
          "modelhost: ZIEGLERNATTA4: counting pass failed: no element (\"CP\",4,\"C2H4\",\"C2H4\") of RS.K0_CP, sized by "
          "RS.MONOMER(1)=C2H4, RS.REACTION(\"PROPAGATION\")=Yes, RS.NSITES=3; SITES=3 makes NSITES=3"}},
        {"ZNGLOBAL --components A,B --list-option 'SITES={20000000}'", 3,
         {"modelhost: SITES, sized by SITES={20000000}: set of 20000000 elements refused, past the ceiling of 10000000 "
          "elements in one set or array"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        const kt_test::HostResult r = kt_test::RunHost(row.args);
        EXPECT_EQ(r.status, row.status);
        // The message that names the failed pass, else the refused set.
        std::string said, refused;
        for (size_t at = 0; at < r.out.size() && said.empty();) {
            const size_t end = std::min(r.out.find('\n', at), r.out.size());
            const std::string line = r.out.substr(at, end - at);
            if (line.rfind("modelhost: ", 0) == 0 && line.find(" pass failed: ") != std::string::npos) said = line;
            if (line.rfind("modelhost: ", 0) == 0 && line.find(" elements refused") != std::string::npos && refused.empty())
                refused = line;
            at = end + 1;
        }
        if (said.empty()) said = refused;
        EXPECT_TRUE(std::find(row.lines.begin(), row.lines.end(), said) != row.lines.end()) << said;
        // A pass that failed alone is the last word.
        if (row.status == 4) EXPECT_EQ(LastLine(r.out), said);
    }
}

std::string ManyComponents(int n)
{
    std::string list;
    for (int i = 1; i <= n; ++i) list += (i > 1 ? ",C" : "C") + std::to_string(i);
    return list;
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

std::vector<std::string> Lines(const std::string& out)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < out.size();) {
        const size_t end = std::min(out.find('\n', at), out.size());
        lines.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// A figure in MiB that follows `after` in a message; -1 where there is none.
double MiBAfter(const std::string& message, const std::string& after)
{
    const size_t at = message.find(after);
    if (at == std::string::npos) return -1;
    const size_t figure = at + after.size();
    const size_t unit = message.find(" MiB", figure);
    return unit == std::string::npos ? -1 : std::stod(message.substr(figure, unit - figure));
}

// How a try begins: the program as these tests call it.
std::string TryHead() { return "modelhost: try " + kt::test::ShellWord(kt_test::ProgramDir() + "/modelhost") + " "; }

// The command a try gives, after the program: what following it runs ("" for no try).
std::string Followed(const std::string& last)
{
    const std::string head = TryHead();
    return last.rfind(head, 0) == 0 ? last.substr(head.size()) : std::string();
}

struct FollowCase {
    std::string args;                // without the values lowered
    std::vector<std::string> given;  // the values lowered together, each as given: "--set NPTS"
    long long value;                 // what they are given
    long long first;                 // the value to try
    long long largest;               // the largest value that lists (Release, 64-bit; found by halving)
    std::vector<std::string> made = {};  // of `given`, those the class makes from the others: the try leaves them to it
};

// A long component list shortened: the name is a test's name too.
void PrintTo(const FollowCase& c, std::ostream* os)
{
    *os << (c.args.size() > 100 ? c.args.substr(0, 40) + "..." + c.args.substr(c.args.size() - 30) : c.args);
    for (const std::string& g : c.given) *os << " " << g << "=" << c.value;
}

// The values at `value` (those the class makes from the others left out, with `kept`), written as
// the host writes them.
std::string Given(const FollowCase& c, long long value, bool kept = false)
{
    std::string out;
    for (const std::string& g : c.given) {
        if (kept && std::find(c.made.begin(), c.made.end(), g) != c.made.end()) continue;
        const size_t space = g.find(' ');
        out += " " + g.substr(0, space) + " " + kt::test::ShellWord(g.substr(space + 1) + "=" + std::to_string(value));
    }
    return out;
}

// The try that gives them `value`: the whole command, the user's words first as given.
std::string Tried(const FollowCase& c, long long value) { return TryHead() + c.args + Given(c, value, true); }

// Each alone: every run fills the 640 MiB or the journal's 256, and ctest runs them side by side.
class HostSuggestionFollowed : public ::testing::TestWithParam<FollowCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, HostSuggestionFollowed, ::testing::Values(
        // Arrays refused at the 640 MiB: the journal the passes would have made is not there to count.
        FollowCase{"PIPE_INT --components A,B", {"--set NPTS"}, 1000000, 4900, 5512},
        // Only the journal's own 256 MiB is named.
        FollowCase{"PIPE_INT --components A,B", {"--set NPTS"}, 6000, 4900, 5512},
        FollowCase{"PIPE_INT2 --components A,B", {"--set NPTS"}, 7500, 6600, 7321},
        // The ceiling on elements first, where the bytes bind far below it.
        FollowCase{"USERREACTION", {"--set NBINT"}, 2000000000, 600000, 665625},
        FollowCase{"LHHW --components A,B --set NTERM=1 --set 'NTERMS(1)=1'", {"--set NR"}, 12345678, 7600, 8431},
        // The ceiling on elements exactly: one more is refused.
        FollowCase{"LHHW --components A,B", {"--set NTERM"}, 100000000, 10000000, 10000000},
        FollowCase{"DOMAINREV", {"--set NUMSECTIONS"}, 12345678, 21000, 24000},
        // Refused early, with twenty components: their arrays count.
        FollowCase{"USERREACTION --components " + ManyComponents(20), {"--set NINT"}, 10000000, 190000, 219687},
        // An array over the value's set and 500 components.
        FollowCase{"POWERLAW --components " + ManyComponents(500), {"--set NR"}, 20001, 130, 152},
        // The stages a stripper makes grow once their assignments run.
        FollowCase{"STRIPPER --components A,B", {"--set NSTAGE"}, 4100, 1400, 1575},
        // Several values sized it: the largest goes down, the others stay as given.
        FollowCase{"LHHW --components A,B --set NR=1", {"--set NTERM"}, 3000000, 34000, 38781},
        // Two as large, each sizing its own: both go down together.
        FollowCase{"STAGE --components A,B", {"--set NR", "--set POW(1).NR"}, 20000000, 15000, 17343},
        // Refused before the kinetics' count made anything: as large, it goes down all the same.
        FollowCase{"STAGE --components A,B", {"--set NR", "--set POW(1).NR"}, 200000, 15000, 17343},
        // One value given twice in two spellings is one value.
        FollowCase{"USERREACTION", {"--set NBINT", "--value nbint"}, 20000000, 600000, 665625},
        // Both sized what was refused: both meet one level.
        FollowCase{"LHHW --components A,B", {"--set NTERM", "--set NR"}, 3000, 180, 195},
        // Its refused run filled the journal, which leaves the search's bound little: the try is
        // still one the host saw list.
        FollowCase{"LHHW --components A,B", {"--set NR", "--set NTERM"}, 490, 180, 195},
        // Its refused run is charged 1.5 GiB: counted at twice the 640 MiB, the bound leaves room for
        // the runs that find the value and, begun as far below as two values that multiply need, for
        // the one that sees it list.
        FollowCase{"LHHW --components A,B", {"--set NR", "--set NTERM"}, 400, 180, 195},
        // Equal counts go down together; NPT, which the class makes from NPOINT, is left to it.
        FollowCase{"PUMPPERFCURVE --components A,B", {"--set NPOINT", "--set NCURVE", "--set NPT"}, 1000, 240, 257, {"--set NPT"}},
        // A list option the model reads as a count goes down as it was given.
        FollowCase{"TEEMIXER --components A,B --set POLYMER_IN_FEED=Yes --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}'",
                   {"--list-option SITES"}, 10000000, 140000, 169699},
        // Each site's sums run over the sites: the journal grows as their square. The value
        // fitted, 1100, is refused and lowered.
        FollowCase{kZieglerNatta, {"--set NSITES", "--set RS.NSITES"}, 10000000, 1000, 1089}));

// From a refusal at a ceiling, the value to try is the one recorded, a third at least of the
// largest that lists, and lists; a value to try it gives where it does not lists in turn. Each
// is the whole command, followed as printed. The need the runs fitted is never below what the
// refused run held or was refused for.
TEST_P(HostSuggestionFollowed, ListsWithinTwoRuns)
{
    const FollowCase& c = GetParam();
    EXPECT_GE(3 * c.first, c.largest);
    kt_test::HostResult r = Messages(c.args + Given(c, c.value));
    ASSERT_EQ(r.status, 3) << r.out;
    EXPECT_EQ(LastLine(r.out), Tried(c, c.first)) << r.out;
    for (const std::string& m : Lines(r.out)) {
        const double models = MiBAfter(m, "(the run would need about ");
        if (models < 0) continue;
        SCOPED_TRACE(m);
        const double need = models + MiBAfter(m, " MiB for the models and ");
        EXPECT_GE(need, MiBAfter(m, "; it held "));
        if (m.find("would pass 640 MiB") != std::string::npos) {
            EXPECT_GT(need, 640);
        }
    }
    long long value = c.value;
    for (int more = 1; more <= 2 && r.status == 3; ++more) {
        const std::string last = LastLine(r.out), args = Followed(last);
        ASSERT_EQ(args.rfind(c.args + " ", 0), 0u) << value << ":\n" << r.out;
        const std::string lowered = args.substr(c.args.size());
        const long long next = std::stoll(lowered.substr(lowered.find('=') + 1));
        EXPECT_EQ(last, Tried(c, next));
        EXPECT_LT(next, value);
        // Two significant figures, or the ceiling on elements exactly.
        const std::string figure = std::to_string(next);
        EXPECT_TRUE(next == 10000000 || figure.find_first_not_of('0', 2) == std::string::npos) << figure;
        value = next;
        r = Messages(args);
    }
    EXPECT_NE(r.status, 3) << value << ":\n" << r.out;
    EXPECT_GE(3 * value, c.largest);
}

// A sample of the chains tools/chain_sweep follows (each integer item of a class's sensible run,
// given past a ceiling): the first value to try lists, where the value given sized the refusal.
// A count given goes down itself, also one the class makes from a count of its own: the try adds
// no word in its place.
struct ChainCase {
    const char* args;  // the class's sensible run
    const char* name;
    long long start;
    const char* lowered;  // what the try lowers
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.args << " --set " << c.name << "=" << c.start; }

class HostChains : public ::testing::TestWithParam<ChainCase> {};

INSTANTIATE_TEST_SUITE_P(Sample, HostChains, ::testing::Values(
        // Tables over two counts, the journal filling first.
        ChainCase{"PUMPPERFCURVE --components A,B", "NPT", 1000000, "NPT"},
        ChainCase{"COMPRPERFCURVE --components A,B", "NCT", 20000000, "NCT"},
        ChainCase{"DECANTERKOL --components A,B --value RHOML1=800 --value RHOML2=1000", "MAXRET", 20000000, "MAXRET"}));

TEST_P(HostChains, TheFirstValueToTryLists)
{
    const ChainCase& c = GetParam();
    const kt_test::HostResult r = Messages(c.args + std::string(" --set ") + c.name + "=" + std::to_string(c.start));
    ASSERT_EQ(r.status, 3) << r.out;
    EXPECT_NE(r.out.find(std::string("sized by ") + c.name + "=" + std::to_string(c.start)), std::string::npos) << r.out;
    const std::string last = LastLine(r.out), prefix = TryHead() + c.args + " --set " + c.lowered + "=";
    ASSERT_EQ(last.rfind(prefix, 0), 0u) << r.out;
    size_t digits = 0;
    const long long next = std::stoll(last.substr(prefix.size()), &digits);
    EXPECT_EQ(prefix.size() + digits, last.size()) << last;
    EXPECT_LT(next, c.start);
    const kt_test::HostResult followed = Messages(Followed(last));
    EXPECT_NE(followed.status, 3) << last << ":\n" << followed.out;
}

// The README's Ziegler-Natta run with the model's and the set's counts of sites given at 4250,
// where the class makes both from its list option of one site, which the try keeps: none is left
// to the class. The model's count, which sized what was refused, comes down to the level; the
// set's, and its overridden 1, stay as written; the try lists.
TEST(HostSuggestion, SitesMadeFromWhatTheTryKeepsComeDownToTheLevel)
{
    const std::string readme = "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS "
                               "--set 'RS.CATALYST(1)=CAT' --set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' "
                               "--set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' --set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}'";
    const std::string after = " --list-option SITES=1 --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
                              "--set 'RS.REACTION(\"PROPAGATION\")=Yes'";
    const kt_test::HostResult r = Messages(readme + " --set RS.NSITES=1" + after + " --set NSITES=4250 --set RS.NSITES=4250");
    ASSERT_EQ(r.status, 3) << r.out;
    const std::string last = LastLine(r.out), head = TryHead() + readme + " --set RS.NSITES=1" + after + " --set NSITES=";
    ASSERT_EQ(last.rfind(head, 0), 0u) << last;
    size_t digits = 0;
    const long long sites = std::stoll(last.substr(head.size()), &digits);
    EXPECT_LT(sites, 4250);
    EXPECT_EQ(last.substr(head.size() + digits), " --set RS.NSITES=4250");
    EXPECT_EQ(r.out.find("the try leaves to the class"), std::string::npos) << r.out;
    const kt_test::HostResult followed = Messages(Followed(last));
    EXPECT_EQ(followed.status, 0) << followed.out;
}

// Where a rule for the value to try does not hold, the README says what the host does instead:
// each such command, its status, and its try after the program or the start of its last line
// ("" for a command that is not refused); the commands beside it that show why.
TEST(HostSuggestion, DoesWhatTheReadmeSaysWhereARuleIsNarrowed)
{
    const std::string zn = kZieglerNatta;
    const struct {
        std::string args;
        int status;
        std::string last;  // a try's words after the program, or the start of the last line
    } rows[] = {
        // A set of integers given a member twice, or ranges that overlap, is one set.
        {"PIPE_INT --components A,B --value DIAM=0.1 --set NPTS=4 --set 'NPOINTS={1:3,2:4}'", 0, ""},
        {"PIPE_INT --components A,B --value DIAM=0.1 --set NPTS=3 --set 'NPOINTS={1,1,2,3}'", 0, ""},
        // In double quotes a number reads with blanks inside them, a logical or a set only without.
        {"PIPE_INT --components A,B --set 'NPOINTS=\" {1:300000} \"'", 2, "modelhost: a member holds a brace in the set for NPOINTS: "},
        {"INLETMIXERFWD --components A,B,C --connect IN_F=S1,S2 --set 'PDRIVEN=\" true \"'", 2, "modelhost: malformed value for PDRIVEN: "},
        {"INLETMIXERFWD --components A,B,C --connect IN_F=S1,S2 --set 'PDRIVEN=\"true\"'", 0, ""},
        {"PIPE_INT --components A,B --set 'NPTS=\" 3 \"'", 0, ""},
        // A value the `sized by` does not name may stay as given.
        {"DOMAINREV --set NUMSECTIONS=1000000 --set MINNODECOUNT=100000", 3, "DOMAINREV --set NUMSECTIONS=5 --set MINNODECOUNT=100000"},
        {"DOMAINREV --set NUMSECTIONS=600 --set MINNODECOUNT=600", 0, ""},
        // Of two spacings alike, one raised alone does not fit; both raised list.
        {"DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).PREFERREDSPACING=1e-9' --set 'SECTION(2).PREFERREDSPACING=1e-9'", 3,
         "modelhost: no value to try: at SECTION(2).PREFERREDSPACING="},
        {"DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).PREFERREDSPACING=2.4e-06' --set 'SECTION(2).PREFERREDSPACING=2.4e-06'", 0, ""},
        // A count given small beside a set that stands off it comes down below what lists.
        {"PIPE_INT2 --set NPTS=3 --set 'NPOINTS={1:300000}'", 3, "PIPE_INT2 --set NPTS=2"},
        {"PIPE_INT2 --set NPTS=3", 0, ""},
        {"TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={2:6000000}'", 3, "TUBRX_TCOOL --components A,B --set NPTS=2"},
        {"TUBRX_TCOOL --components A,B --set NPTS=3", 0, ""},
        // A count given large beside PIPE_INT2's set is lowered as any other.
        {"PIPE_INT2 --set NPTS=300000 --set 'NPOINTS={1:3}'", 3, "PIPE_INT2 --set NPTS="},
        // PIPE_INT2's count and a smaller set, both too large, never meet; the count alone lists.
        {"PIPE_INT2 --set NPTS=300000 --set 'NPOINTS={1:200000}'", 3, "modelhost: no value to try: "},
        {"PIPE_INT2 --set NPTS=50000 --set 'NPOINTS={1:20000}'", 3, "modelhost: no value to try: "},
        {"PIPE_INT2 --set NPTS=1000", 0, ""},
        // The pairs as they hold.
        {"PIPE_INT --components A,B --value DIAM=0.1 --set 'NPOINTS={1:10}'", 0, ""},
        {"PIPE_INT2 --components A,B --set NPTS=3 --set INITIALIZE=No --set 'NPOINTS={1:1}'", 0, ""},
        {"PIPE_INT2 --components A,B --set NPTS=3 --set INITIALIZE=No --set 'NPOINTS={1:3}'", 4, ""},
        {zn + " --set NSITES=1 --set RS.NSITES=2", 0, ""},
        {zn + " --set NSITES=2 --set RS.NSITES=1", 4, ""},
        // A section's nodes given stand as given, without a word.
        {"DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(2).INTERIORNODES={1:7}'", 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
#if defined(KT_HOST_ASAN)
        if (row.status == 3) continue;  // a run at the ceilings
#endif
        const kt_test::HostResult r = Messages(row.args);
        ASSERT_EQ(r.status, row.status) << r.out;
        const std::string last = LastLine(r.out);
        if (row.status == 0) {
            EXPECT_EQ(r.out, "");  // no warning either
        } else if (row.status == 3 && row.last.rfind("modelhost: ", 0) != 0) {
            // A try: its words after the program, to the figure where the row ends at an '='.
            const std::string words = Followed(last);
            if (row.last.back() == '=') EXPECT_EQ(words.rfind(row.last, 0), 0u) << last;
            else EXPECT_EQ(words, row.last) << last;
            EXPECT_EQ(Messages(words).status, 0) << words;
        } else if (!row.last.empty()) {
            EXPECT_EQ(last.rfind(row.last, 0), 0u) << last;
        }
    }
}

// Of two spacings or more given, the search raises one alone, and where that one does not make the
// run fit there is no value to try, whichever spacing the line names; all of them raised by one
// factor list, in every such shape: two alike, one moderate beside one fine in either order, three,
// the domain's own beside a section's.
TEST(HostSuggestion, SpacingsGivenListRaisedTogether)
{
    const auto spaced = [](std::initializer_list<std::pair<const char*, double>> spacings, double factor) {
        std::string args = "DOMAINREV --set NUMSECTIONS=" + std::to_string(std::max<size_t>(2, spacings.size()));
        for (const auto& [path, v] : spacings) {
            char value[32];
            std::snprintf(value, sizeof value, "%g", v * factor);
            args += std::string(" --set '") + path + "=" + value + "'";
        }
        return args;
    };
    const char* s1 = "SECTION(1).PREFERREDSPACING";
    const char* s2 = "SECTION(2).PREFERREDSPACING";
    const char* s3 = "SECTION(3).PREFERREDSPACING";
    const struct {
        std::initializer_list<std::pair<const char*, double>> spacings;
        bool tried;  // the one raised alone made it fit
    } rows[] = {
        {{{s1, 1e-9}, {s2, 1e-9}}, false},
        {{{s1, 2.4e-6}, {s2, 1e-9}}, false},
        {{{s1, 1e-9}, {s2, 2.4e-6}}, true},
        {{{s1, 1e-9}, {s2, 1e-9}, {s3, 1e-9}}, false},
        {{{s1, 2.4e-6}, {s2, 1e-9}, {s3, 1e-9}}, false},
        {{{"SPACINGPREFERENCE", 2e-6}, {s2, 1e-9}}, false},
        {{{"SPACINGPREFERENCE", 1e-9}, {s2, 1e-9}}, false},
    };
    for (const auto& row : rows) {
        const std::string given = spaced(row.spacings, 1);
        SCOPED_TRACE(given);
        const kt_test::HostResult r = Messages(given);
        ASSERT_EQ(r.status, 3) << r.out;
        const std::string last = LastLine(r.out);
        if (row.tried) EXPECT_EQ(Messages(Followed(last)).status, 0) << last;
        else EXPECT_EQ(last.rfind("modelhost: no value to try: ", 0), 0u) << last;
        const kt_test::HostResult raised = Messages(spaced(row.spacings, 1e4));
        EXPECT_EQ(raised.status, 0) << raised.out;
    }
}

// Below a count held at the path given under it, every value the search proposes is one command:
// it runs once, and the bracket is closed as the try's words stand, the count at its level. At
// SECTION(20001) the level is 21000, whose next level, 25000, the search saw refused.
TEST(HostSuggestion, ClosesTheBracketAtTheLevelAHeldCountStandsAt)
{
#if defined(KT_HOST_ASAN)
    GTEST_SKIP() << "a run at the ceilings";
#endif
    const std::string given = "DOMAINREV --set NUMSECTIONS=200000 --set 'SECTION(20001).NUMELEMENTS=8'";
    const kt_test::HostResult r = Messages(given);
    ASSERT_EQ(r.status, 3) << r.out;
    EXPECT_EQ(LastLine(r.out), TryHead() + "DOMAINREV --set NUMSECTIONS=21000 --set 'SECTION(20001).NUMELEMENTS=8'");
    EXPECT_EQ(Messages("DOMAINREV --set NUMSECTIONS=25000 --set 'SECTION(20001).NUMELEMENTS=8'").status, 3);
}

// Where a real the user gave sized what was refused, the value to try changes it the way that
// makes fewer elements (a spacing grows), in its place among the words given, and lists when
// followed. With the order of derivative beside it the spacing still sizes the nodes.
TEST(HostSuggestion, ARealThatSizedItGoesTheWayOfFewerElements)
{
    const struct {
        const char* model;
        const char* real;   // a spacing: fewer nodes as it grows
        const char* given;
        const char* after;  // the words given after it
    } rows[] = {
        {"DOMAINREV", "SPACINGPREFERENCE", "1e-12", ""},
        {"DOMAINREV", "SPACINGPREFERENCE", "1e-300", " --set NUMPOLYPOINTS=1 --set HIGHESTORDERDERIVATIVE=2"},
    };
    for (const auto& row : rows) {
        const std::string before = std::string(row.model) + " --set " + row.real + "=";
        const std::string args = before + row.given + row.after;
        SCOPED_TRACE(args);
        const kt_test::HostResult r = Messages(args);
        ASSERT_EQ(r.status, 3) << r.out;
        const std::string last = LastLine(r.out), prefix = TryHead() + before;
        ASSERT_EQ(last.rfind(prefix, 0), 0u) << r.out;
        // strtod: a figure below the normal doubles reads too.
        const char* text = last.c_str() + prefix.size();
        char* end = nullptr;
        const double tried = std::strtod(text, &end);
        ASSERT_NE(end, text) << last;
        EXPECT_EQ(std::string(end), row.after) << last;
        EXPECT_GT(tried, std::strtod(row.given, nullptr)) << last;
        const kt_test::HostResult followed = Messages(Followed(last));
        EXPECT_EQ(followed.status, 0) << last << ":\n" << followed.out;
    }
}

// The messages at the 640 MiB of one run, each with what the run held when it was met.
std::vector<std::string> AtTheBytes(const std::string& out)
{
    std::vector<std::string> at;
    for (const std::string& line : Lines(out))
        if (line.find("would pass 640 MiB") != std::string::npos) at.push_back(line);
    return at;
}

// Each message names what held the bytes when it was met: PVAP_ was refused before F_ was made,
// with 4 MiB held, most of it by the set over the points; Z_ and T_ after it. Each grouped line tells whose need it gives: the run's,
// from the runs that found the value to try.
TEST(HostRefusalFigures, EachMessageNamesWhatHeldTheBytesWhenItWasMet)
{
    const kt_test::HostResult r = Messages("PIPE_INT --components A,B --set NPTS=1000000");
    ASSERT_EQ(r.status, 3);
    const std::vector<std::string> at = AtTheBytes(r.out);
    ASSERT_EQ(at.size(), 3u) << r.out;
    EXPECT_EQ(at[0].rfind("modelhost: PVAP_ and 21 more arrays, sized by NPTS=1000000: ", 0), 0u) << at[0];
    EXPECT_NE(at[0].find("; most of it held by KT_PVAP__SET1, 1000000 elements, 3.8 MiB, sized by NPTS=1000000"),
              std::string::npos)
        << at[0];
    double before = 0;
    for (const std::string& m : at) {
        SCOPED_TRACE(m);
        const double held = MiBAfter(m, "; it held ");
        EXPECT_GE(held, before);
        EXPECT_LE(held, 640);
        before = held;
        EXPECT_NE(m.find(" more arrays, sized by NPTS=1000000: "), std::string::npos);
        // Some 58 KiB of blocks a point, and the journal beside them.
        const double models = MiBAfter(m, "(the run would need about ");
        EXPECT_GT(models, 40000);
        EXPECT_LT(models, 80000);
        EXPECT_GT(MiBAfter(m, " MiB for the models and "), 20000);
    }
    // Before F_: the sets over the points and little else.
    EXPECT_LT(MiBAfter(at[0], "; it held "), 40);
    EXPECT_GT(MiBAfter(at[1], "; it held "), 380);
    EXPECT_NE(at[1].find("; most of it held by F_, 1000000 elements, 381 MiB, sized by NPTS=1000000"), std::string::npos);
}

// The stripper's stages as a message names them holding the bytes: their elements and MiB, 0 where
// they are not named.
std::pair<long long, double> StagesHeld(const std::string& message)
{
    const std::string holder = "; most of it held by STAGE, ";
    const size_t named = message.find(holder);
    if (named == std::string::npos) return {0, 0};
    const long long elements = std::stoll(message.substr(named + holder.size()));
    return {elements, MiBAfter(message, holder + std::to_string(elements) + " elements, ")};
}

// A stripper refused at its 3493rd stage: the stages made so far hold the bytes, and are named
// while the array is still being made.
TEST(HostRefusalFigures, TheArrayBeingMadeHoldsWhatItMadeSoFar)
{
    const kt_test::HostResult r = Messages("STRIPPER --components A,B --set NSTAGE=4100");
    ASSERT_EQ(r.status, 3);
    const std::vector<std::string> at = AtTheBytes(r.out);
    ASSERT_EQ(at.size(), 1u) << r.out;
    const auto [elements, held] = StagesHeld(at[0]);
    EXPECT_GT(elements, 1000) << at[0];
    EXPECT_LT(elements, 4100);
    EXPECT_GT(held, 400) << at[0];
}

// A zone builds its arrays over the components in a later run of the assignments: with fifty
// components 20,000 zones take about 9 GiB, not what the zones took as they were first made.
TEST(HostRefusalFigures, AGrownSubModelArrayNeedsWhatItsElementsCameToHold)
{
    const kt_test::HostResult r = Messages("POLYTHERMEXSTREAM --components " + ManyComponents(50) + " --set NZ=20000");
    ASSERT_EQ(r.status, 3);
    const std::vector<std::string> at = AtTheBytes(r.out);
    ASSERT_FALSE(at.empty()) << r.out;
    const double models = MiBAfter(at[0], "(the run would need about ");
    EXPECT_GT(models, 8500) << at[0];
    EXPECT_LT(models, 10500) << at[0];
}

// What the models' blocks of a run that fits hold once it is over, the journal apart.
double ModelsHold(const std::string& args)
{
    const kt_test::HostArgs h = kt_test::ReadHostArgs(args);
    EXPECT_EQ(h.error, "");
    const double before = static_cast<double>(kt::BlockBytes(kt::GetAllocStats()));
    double held = 0;
    {
        kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
        std::string error;
        EXPECT_TRUE(run.Apply(h.options, error)) << error;
        run.Execute(h.options.level, h.options.context, &error);
        EXPECT_FALSE(kt::CeilingWasMet());
        held = static_cast<double>(kt::BlockBytes(kt::GetAllocStats())) - before;
    }
    return held / double(1 << 20);
}

// The need a stripper of 4100 stages is told is what 1000 stages really hold once their
// assignments ran, scaled: not what the stages took as they were first made. (3000 stages and
// their journal pass the 640 MiB; lifted, such a run takes minutes in a Debug build.)
TEST(HostRefusalFigures, TheNeedIsWhatTheElementsHoldOnceTheAssignmentsSettle)
{
    const kt_test::HostResult r = Messages("STRIPPER --components A,B --set NSTAGE=4100");
    ASSERT_EQ(r.status, 3);
    const std::vector<std::string> at = AtTheBytes(r.out);
    ASSERT_EQ(at.size(), 1u) << r.out;
    const double told = MiBAfter(at[0], "(the run would need about ");
    const double one = ModelsHold("STRIPPER --components A,B --set NSTAGE=1");
    const double scaled = one + (ModelsHold("STRIPPER --components A,B --set NSTAGE=1000") - one) * 4099 / 999;
    EXPECT_NEAR(told, scaled, 0.03 * scaled) << at[0];
}

// Two values that multiply: what the models need at 3000 reactions of 3000 terms is what runs at
// 20, 40 and 60 hold, scaled as they grow, with the square and the line beside it; a power
// through such runs bends below the square and told a fifth too little.
TEST(HostRefusalFigures, TheNeedWhereValuesMultiplyIsWhatSmallerRunsScaleTo)
{
    const kt_test::HostResult r = Messages("LHHW --components A,B --set NR=3000 --set NTERM=3000");
    ASSERT_EQ(r.status, 3);
    const std::vector<std::string> at = AtTheBytes(r.out);
    ASSERT_FALSE(at.empty()) << r.out;
    const double told = MiBAfter(at[0], "(the run would need about ");
    auto hold = [](int v) {
        const std::string n = std::to_string(v);
        return ModelsHold("LHHW --components A,B --set NR=" + n + " --set NTERM=" + n);
    };
    const double y1 = hold(20), y2 = hold(40), y3 = hold(60);
    // Through the three: the second difference gives the square, the first the line.
    const double a = (y3 - 2 * y2 + y1) / (2 * 20.0 * 20.0), b = (y2 - y1) / 20.0 - a * (40 + 20);
    const double scaled = y1 + b * (3000 - 20) + a * (3000.0 * 3000.0 - 20.0 * 20.0);
    EXPECT_NEAR(told, scaled, 0.1 * scaled) << at[0];
}

// A line that names several arrays: pipe points given as a set with a gap, which the class makes
// from a count of its own, goes down as that count; each array of twice the points as many MiB as
// Z_, of as many, holds, and what the run would need is the one fitted from the search's runs, the
// same on each line.
TEST(HostRefusalFigures, ALineOfSeveralArraysGivesTheNeedFitted)
{
    const kt_test::HostResult r = Messages("PIPE_INT --components A,B --set 'NPOINTS={1:299998,300000}'");
    ASSERT_EQ(r.status, 3);
    const std::vector<std::string> at = AtTheBytes(r.out);
    ASSERT_FALSE(at.empty()) << r.out;
    const std::string& m = at[0];
    const std::string more = " more arrays, sized by NPOINTS={1:299998,300000}: array of 599998 elements refused";
    const size_t named = m.find(more);
    ASSERT_NE(named, std::string::npos) << m;
    EXPECT_GT(std::stoll(m.substr(m.rfind(" and ", named) + 5)), 0);
    EXPECT_GT(MiBAfter(m, "most of it held by Z_, 599998 elements, "), 0) << m;
    const double need = MiBAfter(m, "(the run would need about ");
    EXPECT_GT(need, 640) << m;
    for (const std::string& line : at) EXPECT_EQ(MiBAfter(line, "(the run would need about "), need) << line;
    EXPECT_EQ(LastLine(r.out), TryHead() + "PIPE_INT --components A,B --set NPTS=4900");
}

// A set that holds the most is named as an array is, with what sized it; one the user gave does
// not name itself as sizing it. Before, neither run named a holder.
TEST(HostRefusalFigures, ASetHoldingTheMostIsNamed)
{
    const struct {
        const char* args;
        const char* named;
    } cases[] = {
        {"TUBRX_TCOOL --components A,B --set NPTS=10000000",
         "; it held 153 MiB); most of it held by NPOINTS, 10000000 elements, 38 MiB, sized by NPTS=10000000\n"},
        {"TUBRX_TCOOL --components A,B --set 'NPOINTS={1:9000000}'",
         "; it held 69 MiB); most of it held by NPOINTS, 9000000 elements, 34 MiB\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const kt_test::HostResult r = Messages(c.args);
        EXPECT_EQ(r.status, 3);
        EXPECT_NE(r.out.find(c.named), std::string::npos) << r.out;
    }
}

// A set the user gave sized the stages, which the class makes from its own count: the value to try
// leaves the set to the class and gives the count in its place, lowered as the count given alone
// would be (never to the class's own), and the models' need fitted at it is the count's.
TEST(HostRefusalFigures, AnArraysNeedIsWhatItsElementsTook)
{
    const kt_test::HostResult r = Messages("STRIPPER --components A,B --set 'STAGES={1:4100}'");
    ASSERT_EQ(r.status, 3);
    EXPECT_EQ(LastLine(r.out), TryHead() + "STRIPPER --components A,B --set NSTAGE=1400") << r.out;
    const kt_test::HostResult count = Messages("STRIPPER --components A,B --set NSTAGE=4100");
    EXPECT_EQ(LastLine(count.out), LastLine(r.out)) << count.out;
    const std::vector<std::string> at = AtTheBytes(r.out), atCount = AtTheBytes(count.out);
    ASSERT_EQ(at.size(), 1u) << r.out;
    ASSERT_EQ(atCount.size(), 1u) << count.out;
    const double models = MiBAfter(atCount[0], "(the run would need about ");
    ASSERT_GT(models, 0) << atCount[0];
    EXPECT_NEAR(MiBAfter(at[0], "(the run would need about "), models, 0.02 * models) << at[0];
}

// One unit: what the run held is in MiB below one MiB too.
TEST(HostRefusalFigures, WhatTheRunHeldIsInMiB)
{
    const kt_test::HostResult r = Messages("DOMAINREV --set NUMSECTIONS=200000");
    ASSERT_EQ(r.status, 3);
    const std::vector<std::string> at = AtTheBytes(r.out);
    ASSERT_EQ(at.size(), 1u) << r.out;
    const double held = MiBAfter(at[0], "; it held ");
    EXPECT_GT(held, 0.1) << at[0];
    EXPECT_LT(held, 10) << at[0];
    EXPECT_EQ(at[0].find(" bytes"), std::string::npos) << at[0];
}

}  // namespace
#endif

namespace {

// A run in-process under a lower ceiling, to the moment it was met: what held the bytes then, and
// the models' blocks at their most (the journal apart), in bytes.
struct AtTheCeiling {
    std::vector<kt::Holder> held;
    double models = 0;
};

AtTheCeiling RunToTheCeiling(const std::string& args, long long ceiling)
{
    const kt_test::HostArgs h = kt_test::ReadHostArgs(args);
    EXPECT_EQ(h.error, "");
    AtTheCeiling out;
    kt::SetAllocationCeiling(ceiling);
    {
        kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
        const long long before = kt::BlockBytes(kt::GetAllocStats());
        kt::ResetAllocationPeak();
        std::string error;
        if (run.Apply(h.options, error)) run.Execute(h.options.level, h.options.context, &error);
        EXPECT_TRUE(kt::CeilingWasMet());
        out.held = kt::HeldAtCeiling();
        out.models = static_cast<double>(kt::GetAllocStats().peakBytes - kt::JournalBytes() - before);
    }
    kt::SetAllocationCeiling(0);
    return out;
}

// Each zone's own assignments make arrays over the fifty components, each far below what names an
// array: the zones hold them, and what the zones are named with is what the models held when the
// ceiling was met, not what making the zones took (a fifth of it).
TEST(HoldersWhole, AnArrayOfSubModelsHoldsWhatItsElementsArraysHold)
{
    const AtTheCeiling at = RunToTheCeiling("POLYTHERMEXSTREAM --components " + ManyComponents(50) + " --set NZ=150", 64 << 20);
    ASSERT_FALSE(at.held.empty());
    EXPECT_EQ(at.held[0].name, "ZONE");
    EXPECT_EQ(at.held[0].elements, 150);
    EXPECT_EQ(at.held[0].sizedBy, "NZ=150");
    EXPECT_NEAR(static_cast<double>(at.held[0].bytes), at.models, 0.1 * at.models);
}

// Sets are holders as arrays are, by their path, with what sized them; each section's set holds
// its own, and the sections holding them do not count them again.
TEST(HoldersWhole, SetsHoldTheirElementsAndAreNamedApart)
{
    std::string sections = "DOMAINREV --set NUMSECTIONS=6";
    for (int n = 1; n <= 6; ++n) sections += " --set 'SECTION(" + std::to_string(n) + ").INTERIORNODES={1:990000}'";
    const AtTheCeiling at = RunToTheCeiling(sections, 64 << 20);
    ASSERT_EQ(at.held.size(), 3u);
    for (const kt::Holder& h : at.held) {
        EXPECT_EQ(h.name.rfind("SECTION(", 0), 0u) << h.name;
        EXPECT_NE(h.name.find(").INTERIORNODES"), std::string::npos) << h.name;
        EXPECT_EQ(h.elements, 990000);
        // Its elements' buffer, and no more.
        EXPECT_GE(h.bytes, 990000 * static_cast<long long>(sizeof(int)));
        EXPECT_LT(h.bytes, 1000000 * static_cast<long long>(sizeof(int)));
    }
    // A set the assignments build from a count, and a port's range that the base library renews
    // from a global, undeclared: each named by its path, with the value given that sized it.
    const struct {
        const char* args;
        const char* name;
        long long elements;
        const char* sizedBy;
        long long ceiling;
    } built[] = {
        {"TUBRX_TCOOL --components A,B --set NPTS=1000000", "NPOINTS", 1000000, "NPTS=1000000", 64 << 20},
        {"REACTORBASE2 --components A,B --set NINTERVALSNC=250000 --set NINTERVALSCI=5", "OUT_P.NCINTERVALS", 250000,
         "NINTERVALSNC=250000", 16 << 20},
    };
    for (const auto& b : built) {
        SCOPED_TRACE(b.args);
        const AtTheCeiling at = RunToTheCeiling(b.args, b.ceiling);
        const auto named = std::find_if(at.held.begin(), at.held.end(), [&](const kt::Holder& h) { return h.name == b.name; });
        std::string names;
        for (const kt::Holder& h : at.held) names += "[" + h.name + "] ";
        ASSERT_NE(named, at.held.end()) << names;
        EXPECT_EQ(named, at.held.begin()) << names;
        EXPECT_EQ(named->elements, b.elements);
        EXPECT_EQ(named->sizedBy, b.sizedBy);
        for (const kt::Holder& h : at.held) EXPECT_FALSE(h.name.empty());
    }
}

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

namespace {

// The host's run in-process, its listing and messages kept, at a ceiling on elements far below
// the host's: the sets of these runs are refused, or listed, at a fraction of what the host's are.
constexpr long long kFewElements = 10000;

struct Hosted {
    int status = -1;
    std::string listing;
    std::vector<std::string> messages;
};

Hosted HostInProcess(const kt_test::HostArgs& h)
{
    Hosted out;
    kt::SetSizeCeiling(kFewElements);
    out.status = kt::sim::HostRun(
        kt::sim::LinkedFactory(h.model), h.model, h.options, false, [&](const std::string& c) { out.listing += c; },
        [&](const std::string& m) { out.messages.push_back(m); });
    kt::SetSizeCeiling(0);
    return out;
}

// The listing of the same input, never cut.
std::string WholeListing(const kt_test::HostArgs& h)
{
    kt::SetSizeCeiling(kFewElements);
    std::string text;
    {
        kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
        std::string error;
        if (run.Apply(h.options, error)) {
            run.Execute(h.options.level, h.options.context, &error);
            text = run.Listing();
        }
    }
    kt::SetSizeCeiling(0);
    return text;
}

constexpr size_t kMiB = 1 << 20;
const std::string kCut = "listing cut at 1 MiB: ";

// A refused run's listing stops at its last whole line within the first MiB, and the host says
// what it left out, ahead of the refusals so that the advice stays last. Runs that list more and
// are not refused, passes failed or not, list whole.
TEST(HostRefusedListing, IsCutAtTheLastWholeLineWithinAMiB)
{
    const struct {
        const char* args;
        int status;
    } rows[] = {
        {"PIPE_INT --components A,B --set NPTS=300 --set 'NPOINTS={1:20000}'", 3},
        {"PIPE_INT --components A,B --set NPTS=150 --set 'NPOINTS={1:150}'", 0},
        {"PIPE_INT --components A,B --set NPTS=200 --set 'NPOINTS={1:250}'", 4},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        const kt_test::HostArgs h = kt_test::ReadHostArgs(row.args);
        ASSERT_EQ(h.error, "");
        const Hosted r = HostInProcess(h);
        ASSERT_EQ(r.status, row.status);
        const auto cut = std::find_if(r.messages.begin(), r.messages.end(),
                                      [](const std::string& m) { return m.rfind(kCut, 0) == 0; });
        if (row.status != 3) {
            EXPECT_GT(r.listing.size(), kMiB);
            EXPECT_EQ(r.listing.rfind("\nstatus count="), r.listing.rfind('\n', r.listing.size() - 2));
            EXPECT_EQ(cut, r.messages.end()) << *cut;
            continue;
        }
        const std::string whole = WholeListing(h);
        ASSERT_GT(whole.size(), kMiB);
        ASSERT_FALSE(r.listing.empty());
        EXPECT_LE(r.listing.size(), kMiB);
        EXPECT_EQ(r.listing.back(), '\n');
        EXPECT_EQ(whole.compare(0, r.listing.size(), r.listing), 0);
        // The line after it would pass the MiB.
        EXPECT_GE(whole.find('\n', r.listing.size()), kMiB);

        ASSERT_NE(cut, r.messages.end());
        ASSERT_NE(cut + 1, r.messages.end());
        const auto leftOut = whole.begin() + static_cast<std::ptrdiff_t>(r.listing.size());
        EXPECT_EQ(*cut, kCut + std::to_string(whole.size() - r.listing.size()) + " bytes in " +
                            std::to_string(std::count(leftOut, whole.end(), '\n')) + " lines left out");
        // Ahead of every refusal, and the advice last.
        for (auto m = cut + 1; m != r.messages.end(); ++m) EXPECT_EQ(m->rfind(kCut, 0), std::string::npos) << *m;
        EXPECT_NE(std::find_if(cut + 1, r.messages.end(),
                               [](const std::string& m) { return m.find(" refused") != std::string::npos; }),
                  r.messages.end());
        EXPECT_EQ(std::find_if(r.messages.begin(), cut,
                               [](const std::string& m) { return m.find(" refused") != std::string::npos; }),
                  cut);
        EXPECT_TRUE(r.messages.back().rfind("try ", 0) == 0 || r.messages.back().rfind("no value to try: ", 0) == 0)
            << r.messages.back();
    }
}

// Every section's nodes refused alike, each sized by its own section's count: one line says it,
// naming the first few counts and how many more, not a line per section. Run in-process under a
// lower byte ceiling, the sets refused are a few hundred KiB each.
TEST(HostRefusedLines, ElementsRefusedAlikeAreSaidOnce)
{
    std::string args = "DOMAINREV --set NUMSECTIONS=100";
    for (int s = 1; s <= 100; ++s) args += " --set 'SECTION(" + std::to_string(s) + ").NUMELEMENTS=50000'";
    const kt_test::HostArgs h = kt_test::ReadHostArgs(args);
    ASSERT_EQ(h.error, "");
    Hosted r;
    kt::SetAllocationCeiling(16 << 20);
    r.status = kt::sim::HostRun(kt::sim::LinkedFactory(h.model), h.model, h.options, false, [](const std::string&) {},
                                [&](const std::string& m) { r.messages.push_back(m); });
    kt::SetAllocationCeiling(0);
    ASSERT_EQ(r.status, 3);
    ASSERT_FALSE(r.messages.empty());
    // The advice last is the whole command, as long as the words given; the rest is small.
    size_t bytes = 0, nodes = 0;
    std::string said;
    for (auto m = r.messages.begin(); m + 1 != r.messages.end(); ++m) {
        bytes += m->size();
        if (m->find(".INTERIORNODES and ") != std::string::npos && m->find(" refused") != std::string::npos) {
            ++nodes;
            said = *m;
        }
    }
    EXPECT_LE(r.messages.size(), 6u);
    EXPECT_LT(bytes, 4000u);
    ASSERT_EQ(nodes, 1u);
    EXPECT_NE(said.find(" more sets, sized by SECTION("), std::string::npos) << said;
    const size_t more = said.find(" more: set of 49999 elements refused");
    ASSERT_NE(more, std::string::npos) << said;
    // Three counts named, the rest counted.
    const std::string named = said.substr(0, more);
    EXPECT_EQ(std::count(named.begin(), named.end(), '='), 3) << said;
}

}  // namespace
