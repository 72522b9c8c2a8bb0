// The search for a value to try, run in the test's own process at a tenth of the host's byte
// ceilings, so that each of its runs is cheap and each can be seen as it ends: how many it makes,
// what each counts against the bound, which were refused.
#include "host_args.h"
#include "shell_words.h"

#include "../../platform/sim/src/agree.h"
#include "../../platform/sim/src/suggest.h"

#include "kt_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr long long kCeiling = 64LL << 20;

struct Searched {
    int status = -1;
    std::string last;  // the last message: where the value to try is
    std::vector<std::string> messages;
    std::vector<kt::sim::SearchRun> runs;
};

// The host's run, its listing dropped, with the journal's ceiling in the host's proportion; `slow`
// is called after each run of the search.
Searched Search(const std::string& args, const std::function<void()>& slow = {}, std::string* listing = nullptr)
{
    const kt_test::HostArgs h = kt_test::ReadHostArgs(args);
    EXPECT_EQ(h.error, "");
    Searched s;
    kt::SetAllocationCeiling(kCeiling);
    kt::SetJournalCeiling(kCeiling * 2 / 5);
    kt::sim::WatchSearch([&](const kt::sim::SearchRun& r) {
        s.runs.push_back(r);
        if (slow) slow();
    });
    s.status = kt::sim::HostRun(
        kt::sim::LinkedFactory(h.model), h.model, h.options, false,
        [&](const std::string& chunk) {
            if (listing) *listing += chunk;
        },
        [&](const std::string& m) {
            // What the dropped listing left out is no message of the run's.
            if (m.rfind("listing cut at ", 0) == 0) return;
            s.last = m;
            s.messages.push_back(m);
        });
    kt::sim::WatchSearch({});
    kt::SetAllocationCeiling(0);
    kt::SetJournalCeiling(0);
    return s;
}

long long ValueTried(const Searched& s)
{
    const size_t at = s.last.find_first_of("0123456789", s.last.rfind('='));
    return s.last.rfind("try ", 0) == 0 && at != std::string::npos ? std::stoll(s.last.substr(at)) : -1;
}

struct SearchCase {
    const char* args;
    const char* line;  // the value to try (64-bit)
    std::vector<long long> values;  // the runs the search made, in order (64-bit)
    long long refusedAt;  // the one refused, 0 for none
    bool endsRefused;     // the last run was refused: what was left of the bound made no run after it
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.args; }

class HostSuggestionSearch : public ::testing::TestWithParam<SearchCase> {};

INSTANTIATE_TEST_SUITE_P(AtATenth, HostSuggestionSearch, ::testing::Values(
        // Two values that multiply: runs each a few times the last, then one at the value fitted.
        SearchCase{"PUMPPERFCURVE --components A,B --set NCURVE=1000 --set NPOINT=1000 --set NPT=1000",
                   "try --set NCURVE=74 --set NPOINT=74 --set NPT=74", {1, 3, 24, 36, 74}, 0, false},
        // The first runs cautious by the power two values may grow as, and the value fitted seen to
        // list where the polynomial through the runs puts the ceiling.
        SearchCase{"LHHW --components A,B --set NR=3000 --set NTERM=3000", "try --set NR=57 --set NTERM=57", {1, 4, 32, 57}, 0,
                   false},
        // One value that grows as a line: a third run on the line, then the value fitted.
        SearchCase{"PIPE_INT --components A,B --set NPTS=1000000", "try --set NPTS=490", {1, 15, 58, 490}, 0, false}));

// Whatever the build counts: no more runs than the bound allows, none made once what the runs
// before it made passed the bound, the value given below every value seen refused and, where
// the last run was made at it, seen to fit, and a search that ran out of its bound on a refused
// run making none after it.
TEST_P(HostSuggestionSearch, StaysWithinItsBound)
{
    const SearchCase& c = GetParam();
    const Searched s = Search(c.args);
    ASSERT_EQ(s.status, 3);
    const long long value = ValueTried(s);
    ASSERT_GT(value, 0) << s.last;
    ASSERT_FALSE(s.runs.empty());
    EXPECT_LE(s.runs.size(), static_cast<size_t>(kt::sim::kSearchRuns));
    double before = 0;
    for (size_t i = 0; i + 1 < s.runs.size(); ++i) before += s.runs[i].charge;
    EXPECT_LE(before, kt::sim::kSearchCeilings * static_cast<double>(kCeiling));
    for (const kt::sim::SearchRun& r : s.runs) {
        if (r.refused) {
            EXPECT_LT(value, r.value);
        }
    }
    if (s.runs.back().value == value) {
        EXPECT_FALSE(s.runs.back().refused);
    }
    EXPECT_EQ(s.runs.back().refused, c.endsRefused) << s.runs.back().value;
#if !defined(_WIN32)
    // As a 64-bit build counts its blocks.
    EXPECT_EQ(s.last, c.line);
    std::vector<long long> values;
    for (const kt::sim::SearchRun& r : s.runs) {
        values.push_back(r.value);
        EXPECT_EQ(r.refused, r.value == c.refusedAt) << r.value;
    }
    EXPECT_EQ(values, c.values);
#endif
}

// From just past what lists up to the largest integer, alone, lowered together and multiplying:
// the value to try lies within 15 % of the largest that lists at these ceilings, as two runs tell
// (it lists; 15 % above it is refused).
TEST(HostSuggestionSearch, LiesNearTheLargestThatListsForEveryValueGiven)
{
    const struct {
        const char* form;  // `@` where the value goes
        std::vector<long long> given;
    } rows[] = {
        {"LHHW --components A,B --set NR=@ --set NTERM=@", {1000, 45000, 700000, 2147483647}},
        {"LHHW --components A,B --set NR=@ --set NTERM=@ --set 'NTERMS(1)=@'", {200000}},
        {"COMPRPERFCURVE --components A,B --set NCURVE=@ --set NPOINT=@", {300000, 30000000, 2147483647}},
        {"PUMPPERFCURVE --components A,B --set NCURVE=@ --set NPOINT=@ --set NPT=@", {300000}},
        {"PIPE_INT2 --components A,B --set NPTS=@", {2000, 2147483647}},
        {"PIPE_INT --components A,B --set NPTS=@ --set 'NPOINTS={1:@}'", {100000}},
        {"STAGE --components A,B --set NR=@ --set 'POW(1).NR=@'", {20000}},
    };
    const auto at = [](std::string form, long long v) {
        for (size_t to; (to = form.find('@')) != std::string::npos;) form.replace(to, 1, std::to_string(v));
        return form;
    };
    for (const auto& row : rows)
        for (const long long given : row.given) {
            SCOPED_TRACE(at(row.form, given));
            const Searched s = Search(at(row.form, given));
            ASSERT_EQ(s.status, 3);
            // The first value the try names: every one it lowers is that one or made from it.
            const size_t eq = s.last.find('=');
            const long long value = s.last.rfind("try ", 0) == 0 && eq != std::string::npos ? std::atoll(s.last.c_str() + eq + 1) : -1;
            ASSERT_GT(value, 0) << s.last;
            const Searched lists = Search(at(row.form, value));
            EXPECT_EQ(lists.status, 0) << s.last << ": " << lists.last;
            const Searched over = Search(at(row.form, value * 100 / 85 + 1));
            EXPECT_EQ(over.status, 3) << s.last << ": " << over.last;
        }
}

// What goes down, and in what form: a model's count and its structure's, given as large, down
// together to one value; a list option the model reads as a count, as a list option. Each run the
// search makes lowers them all, so none fails its passes for values that disagree.
TEST(HostSuggestionSearch, LowersWhatMustAgreeTogetherAndInTheFormGiven)
{
    const std::string zn =
        "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
        "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
        "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
        "--set 'RS.REACTION(\"PROPAGATION\")=Yes'";
    const struct {
        const char* given;
        const char* sizedBy;  // in the first message ("": a journal that filled names none)
        std::vector<std::string> lowered;  // as the value to try gives them, in order
    } rows[] = {
        {" --set NSITES=2000 --set RS.NSITES=2000", "", {" --set NSITES=", " --set RS.NSITES="}},
        {" --list-option SITES=2000", "", {" --list-option SITES="}},
        // Each holder by its path: the structure's sets as `RS.`, the model's as its own.
        {" --list-option SITES=160000", "RS.SITES, 160000 elements, 0.61 MiB, sized by SITES=160000", {" --list-option SITES="}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given);
        const Searched s = Search(zn + row.given);
        EXPECT_NE(s.messages.front().find(row.sizedBy), std::string::npos) << s.messages.front();
        ASSERT_EQ(s.status, 3);
        const long long value = ValueTried(s);
        ASSERT_GT(value, 0) << s.last;
        std::string expected = "try";
        for (const std::string& l : row.lowered) expected += l + (l.back() == '=' ? std::to_string(value) : "");
        EXPECT_EQ(s.last, expected);
    }
}

// The search reads no clock: with its first run slower than the whole refused command was once
// allowed, it makes the same runs and says the same. (A search on the clock would give the
// fitted value unseen.)
TEST(HostSuggestionSearchClock, SaysTheSameWhateverItsRunsTake)
{
    const char* args = "LHHW --components A,B --set NR=3000 --set NTERM=3000";
    const Searched quick = Search(args);
    bool slowed = false;
    const Searched slow = Search(args, [&] {
        if (!slowed) std::this_thread::sleep_for(std::chrono::milliseconds(10500));
        slowed = true;
    });
    EXPECT_EQ(slow.status, quick.status);
    EXPECT_EQ(slow.last, quick.last);
    ASSERT_EQ(slow.runs.size(), quick.runs.size());
    for (size_t i = 0; i < quick.runs.size(); ++i) {
        EXPECT_EQ(slow.runs[i].value, quick.runs[i].value);
        EXPECT_EQ(slow.runs[i].refused, quick.runs[i].refused);
    }
}

// A refused run may have held more than the runs at smaller values fit at its value (what it held
// when it was cut short is not what they grow like): the need told is never below what it held.
// PIPE_INT at 560 points, which those runs fit at some 30 MiB of models, told it held the whole
// 64 MiB, 10 of them journal.
TEST(HostSuggestionNeed, IsNeverBelowWhatTheRefusedRunHeld)
{
    const kt_test::HostArgs h = kt_test::ReadHostArgs("PIPE_INT --components A,B --set NPTS=560");
    ASSERT_EQ(h.error, "");
    kt::sim::RunBytes refused;
    refused.held = kCeiling;
    refused.journal = 10LL << 20;
    refused.measured = true;
    refused.metCeiling = true;
    kt::sim::SizeRefusal bytes;
    bytes.kind = kt::sim::SizeRefusal::Bytes;
    bytes.by = {"NPTS=560"};
    kt::SetAllocationCeiling(kCeiling);
    kt::SetJournalCeiling(kCeiling * 2 / 5);
    kt::ClearJournal();
    const kt::sim::Tried tried =
        kt::sim::Suggestion({bytes}, {}, refused, h.options, kt::sim::LinkedFactory(h.model), h.model);
    kt::SetAllocationCeiling(0);
    kt::SetJournalCeiling(0);
    kt::ClearJournal();
    EXPECT_EQ(tried.line.rfind("try --set NPTS=", 0), 0u) << tried.line;
    EXPECT_GE(tried.modelsNeed, static_cast<double>(refused.held - refused.journal));
    EXPECT_GE(tried.journalNeed, static_cast<double>(refused.journal));
}

const char* const kZieglerNatta =
    "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
    "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
    "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
    "--set 'RS.REACTION(\"PROPAGATION\")=Yes'";

// The command with each value of a `try` line put where it was given, in the form given.
std::string Followed(const std::string& args, const std::string& tried)
{
    std::vector<std::string> words = kt::test::ShellWords(args);
    const std::vector<std::string> told = kt::test::ShellWords(tried.substr(0, tried.find(" (")));
    for (size_t k = 2; k < told.size(); k += 2) {
        bool found = false;
        for (size_t w = 1; w + 1 < words.size(); ++w)
            if (words[w] == told[k - 1] && words[w + 1].substr(0, words[w + 1].find('=')) == told[k].substr(0, told[k].find('='))) {
                words[w + 1] = told[k];
                found = true;
            }
        // A value of the class's own the try names beside what it makes.
        if (!found) words.insert(words.end(), {told[k - 1], told[k]});
    }
    std::string out;
    for (const std::string& w : words) {
        std::string quoted = "'";
        for (char c : w) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += (out.empty() ? "" : " ") + quoted + "'";
    }
    return out;
}

// The integers of a value as the listing or a try writes it (`3`, `{1,2,3}`, `{1:3}`), read as the
// host reads them; false for any other.
bool Integers(const std::string& text, std::vector<long long>& out)
{
    out.clear();
    int n = 0;
    if (kt::sim::ReadInteger(text, n)) {
        out.push_back(n);
        return true;
    }
    std::vector<std::pair<long long, long long>> ranges;
    if (text.size() < 2 || text.front() != '{' || text.back() != '}' || !kt::sim::ReadIntRanges(text.substr(1, text.size() - 2), ranges))
        return false;
    for (const auto& [first, last] : ranges)
        for (long long v = first; v <= last; ++v) out.push_back(v);
    return true;
}

// The values a try names on the model itself that the class makes from another value and gives
// otherwise in the listing followed (its last statement giving one refused it in its final run),
// each `PATH: try T, the class C`: none, where the try makes them agree with what the class makes.
std::vector<std::string> Disagreeing(const std::string& listing, const std::string& tried, const std::vector<std::string>& made)
{
    std::vector<std::string> out;
    const std::vector<std::string> told = kt::test::ShellWords(tried.substr(0, tried.find(" (")));
    const size_t second = listing.find("\nmodel ");
    const std::string own = listing.substr(0, second);
    for (size_t k = 2; k < told.size(); k += 2) {
        const std::string path = told[k].substr(0, told[k].find('=')), value = told[k].substr(told[k].find('=') + 1);
        if (told[k - 1] != "--set" || path.find_first_of(".(") != std::string::npos ||
            std::find(made.begin(), made.end(), path) == made.end())
            continue;
        // The class's last statement giving it (a generated index set's in the passes), as its
        // final run refused it.
        std::string made;
        for (size_t at = 0; at < own.size();) {
            const size_t end = std::min(own.find('\n', at), own.size());
            const std::string line = own.substr(at, end - at);
            at = end + 1;
            const std::string key = " " + path + " := ", mark = " refused";
            const size_t found = line.find(key);
            if ((line.rfind("assign #", 0) != 0 && line.rfind("indexset #", 0) != 0) || found == std::string::npos ||
                line.size() < mark.size() || line.compare(line.size() - mark.size(), mark.size(), mark) != 0)
                continue;
            const size_t from = found + key.size();
            made = line.substr(from, line.find(' ', from) - from);
        }
        std::vector<long long> a, b;
        if (!made.empty() && !(Integers(made, a) && Integers(value, b) && a == b))
            out.push_back(path + ": try " + value + ", the class " + made);
    }
    return out;
}

// What a try names, without its figures, which a 32-bit build's blocks change: each option and path.
std::vector<std::string> TriedNames(const std::string& line)
{
    std::vector<std::string> out;
    if (line.rfind("try ", 0) != 0) return out;
    const std::vector<std::string> told = kt::test::ShellWords(line.substr(0, line.find(" (")));
    for (size_t k = 2; k < told.size(); k += 2) out.push_back(told[k - 1] + " " + told[k].substr(0, told[k].find('=')));
    return out;
}

// What a refusal advises holds when followed, and every refused run ends with it: a value to try,
// or no value to try with what the search saw and what else was given to lower. Values given that
// agree go down together, each in the form given (equal counts, a range a count bounds, an
// element's count bounded by it), so no run of the search fails its passes for values that
// disagree. A value to try lies at or above the floor the class sets it (a run there that fails
// its passes says where that is) and below any run seen to fail, so following it never fails the
// passes; where no run lists, none is given and the failing one is told. A value to try comes
// from what held the bytes where what was refused last needed next to nothing and only sets sized
// it, and a count given in braces goes down in braces. A pattern refused before anything of it was
// registered is no refusal: the pass says the run was full.
struct AdviceCase {
    std::string args;
    const char* last;       // the advice (64-bit): the value to try to its digits, or the whole line
    const char* mustSay;    // a message that must be among them ("" for none)
    const char* mustNotSay;
};
void PrintTo(const AdviceCase& c, std::ostream* os) { *os << c.args.substr(c.args.size() > 120 ? c.args.size() - 120 : 0); }

class HostAdvice : public ::testing::TestWithParam<AdviceCase> {};

INSTANTIATE_TEST_SUITE_P(AtATenth, HostAdvice, ::testing::Values(
        AdviceCase{"PIPE_INT --components A,B --set NPTS=2000 --set 'NPOINTS={1:2000}'",
                   "try --set NPTS=490 --set 'NPOINTS={1:490}'", "", "pattern of 0"},
        // Past what the range sized alone: the arrays it sized, the integer it is made from sized too.
        AdviceCase{"PIPE_INT --components A,B --set NPTS=10000 --set 'NPOINTS={1:10000}'",
                   "try --set NPTS=490 --set 'NPOINTS={1:490}'", "", "no value"},
        AdviceCase{"PIPE_INT --components A,B --set 'NPOINTS={1:2000}' --set NPTS=2000",
                   "try --set 'NPOINTS={1:490}' --set NPTS=490", "", "no value"},
        // A real of the same figure stays as given.
        AdviceCase{"PIPE_INT --components A,B --set NPTS=2000 --set 'NPOINTS={1:2000}' --set L=2000",
                   "try --set NPTS=490 --set 'NPOINTS={1:490}'", "", "no value"},
        // The class's own relation: its range ends one short of the integer.
        AdviceCase{"PIPE_INT2 --components A,B --set NPTS=2000 --set 'NPOINTS={1:1999}'",
                   "try --set NPTS=640 --set 'NPOINTS={1:639}'", "", "no value"},
        AdviceCase{"PIPE_INT2 --components A,B --set NPTS=2000 --set 'NPOINTS={1:2000}'",
                   "try --set NPTS=640 --set 'NPOINTS={1:639}'", "", "no value"},
        AdviceCase{"LHHW --components A,B --set NR=100 --set NTERM=100 --set 'NTERMS(1)=100'",
                   "try --set NR=56 --set NTERM=56 --set 'NTERMS(1)=56'", "", "no value"},
        // A temperature and an element's real of the same figure are no counts.
        AdviceCase{"LHHW --components A,B --set NR=100 --set NTERM=100 --set 'NTERMS(1)=100' --set T=100 --set 'TO(1)=100'",
                   "try --set NR=56 --set NTERM=56 --set 'NTERMS(1)=56'", "", "no value"},
        // Values that disagree are given agreeing: at the least of them where that lists, else lower.
        AdviceCase{"LHHW --components A,B --set NR=100 --set NTERM=100 --set 'NTERMS(1)=80'",
                   "try --set NR=56 --set NTERM=56 --set 'NTERMS(1)=56'", "", "no value"},
        AdviceCase{"LHHW --components A,B --set NR=100 --set NTERM=100 --set 'NTERMS(1)=20'",
                   "try --set NR=20 --set NTERM=20 --set 'NTERMS(1)=20'", "", "no value"},
        AdviceCase{"LHHW --components A,B --set NR=300 --set NTERM=300 --set 'NTERMS(1)=500'",
                   "try --set NR=57 --set NTERM=57 --set 'NTERMS(1)=57'", "", "no value"},
        AdviceCase{"PIPE_INT --components A,B --set NPTS=2000 --set 'NPOINTS={1:1000}'",
                   "try --set NPTS=490 --set 'NPOINTS={1:490}'", "", "(not seen to list)"},
        AdviceCase{"PIPE_INT --components A,B --set NPTS=2000 --set 'NPOINTS={1:100}'",
                   "try --set NPTS=100 --set 'NPOINTS={1:100}'", "", "(not seen to list)"},
        // The integer the range is made from not given: named, lowered with the range as one given
        // would be, never left at the class's own value.
        AdviceCase{"PIPE_INT --components A,B --set 'NPOINTS={1:30000}'",
                   "try --set NPTS=490 --set 'NPOINTS={1:490}'", "", "pattern of 0"},
        // The kinetics' count, which the refused run never reached: the class misses elements with
        // it apart from the stage's.
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=20000'",
                   "try --set NR=1500 --set 'POW(1).NR=1500'", "", "no value"},
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=30000'",
                   "try --set NR=1500 --set 'POW(1).NR=1500'", "", "no value"},
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=500'",
                   "try --set NR=500 --set 'POW(1).NR=500'", "", "no value"},
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=10'", "try --set NR=10 --set 'POW(1).NR=10'", "",
                   "no value"},
        // The kinetics' count not given: the run at the value fitted fits and fails its passes, as
        // every run below it does, and none is a value to try.
        AdviceCase{"STAGE --components A,B --set NR=20000",
                   "no value to try: at NR=10000 the passes fail: no element (1) of POW(1).MW, sized by POW(1).NR (not given, no value)",
                   "", "try --set"},
        // Refused at the least value too: the real beside it holds the most.
        AdviceCase{"DOMAINREV --set NUMSECTIONS=1024 --set SPACINGPREFERENCE=1.49e-8",
                   "no value to try: at NUMSECTIONS=1 the run is still refused; change SPACINGPREFERENCE=1.49e-8", "", "try --set"},
        AdviceCase{"PIPE_INT --components A,B --set NPTS=1000000", "try --set NPTS=490", "", "no value"},
        AdviceCase{kZieglerNatta + std::string(" --list-option SITES=4500"), "try --list-option SITES=280", "set of 3 elements refused",
                   "no value"},
        AdviceCase{kZieglerNatta + std::string(" --list-option 'SITES={700}'"), "try --list-option 'SITES={280}'", "", "no value"},
        AdviceCase{kZieglerNatta + std::string(" --list-option SITES=700 --set RS.NSITES=700 --set NSITES=500"), "try --set RS.NSITES=280 --set NSITES=280 --list-option SITES=280", "", "no value"},
        // What the class makes is read whatever else is given: counts of the class's own given
        // beside the pair, a count spelled with --set and --value, a range made inside a loop over
        // the sections, a generated index set, a count made from another that is kept.
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=20000' --set NHYPASS=0 --set NSTAGE=3",
                   "try --set NR=1500 --set 'POW(1).NR=1500'", "",
                   "no value"},
        AdviceCase{"LHHW --components A,B --set NR=1 --set NTERM=300000 --value NTERM=300000 --set 'NTERMS(1)=300000'",
                   "try --set NTERM=3300 --set 'NTERMS(1)=3300' --value NTERM=3300", "",
                   "no value"},
        AdviceCase{"DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=300000' --set 'SECTION(1).INTERIORNODES={1:299999}'",
                   "try --set 'SECTION(1).NUMELEMENTS=50000' --set 'SECTION(1).INTERIORNODES={1:49999}'", "", "no value"},
        AdviceCase{"USERREACTION --set NBINT=200000 --set 'KT_DBLKINT_SET1={1:200000}'",
                   "try --set NBINT=56000 --set 'KT_DBLKINT_SET1={1:56000}'", "", "no value"},
        AdviceCase{"COMPRPERFCURVE --components A,B --set NCURVE=100 --set NPOINT=3000 --set NCT=3000",
                   "try --set NPOINT=50 --set NCT=100 (not seen to list)", "", "no value"},
        // A range spelled in pieces is a range; a count the class defaulted that a set given is made
        // from goes down with it; counts that must be equal given apart end at the least.
        AdviceCase{"PIPE_INT --components A,B --set NPTS=30000 --set 'NPOINTS={1:29999,30000}'",
                   "try --set NPTS=490 --set 'NPOINTS={1:490}'", "", "no value"},
        AdviceCase{"COMPRPERFCURVE --components A,B --set 'NCURVES={1:300000}'", "try --set NCURVE=350 --set 'NCURVES={1:350}'", "", "no value"},
        // Far enough past the ceiling that a 32-bit build, whose blocks are smaller, is refused too.
        AdviceCase{"POLYTHERMEXSTREAM --components A,B --set 'ZONES={1:600}'", "try --set N0=290 --set 'ZONES={1:290}'", "", "no value"},
        AdviceCase{"STAGE --components A,B --set NR=20000000 --set 'POW(1).NR=1'", "try --set NR=1 --set 'POW(1).NR=1'", "", "no value"},
        // Counts given that the class makes from a list option of 1: down to it, agreeing.
        AdviceCase{kZieglerNatta + std::string(" --set RS.NSITES=1 --list-option SITES=1 --set NSITES=425 --set RS.NSITES=425"),
                   "try --set RS.NSITES=1 --set NSITES=1 --set RS.NSITES=1 --list-option SITES=1", "", "no value"},
        // A count given twice: the last is the one in force, and both go down.
        AdviceCase{"PIPE_INT --components A,B --set NPTS=5 --set NPTS=2000 --set 'NPOINTS={1:2000}'",
                   "try --set NPTS=490 --set NPTS=490 --set 'NPOINTS={1:490}'", "", "no value"}));

TEST_P(HostAdvice, HoldsWhenFollowed)
{
    const AdviceCase& row = GetParam();
    const Searched s = Search(row.args);
    ASSERT_EQ(s.status, 3);
    EXPECT_TRUE(s.last.rfind("try ", 0) == 0 || s.last.rfind("no value to try: ", 0) == 0) << s.last;
    bool said = !*row.mustSay;
    for (const std::string& m : s.messages) {
        said = said || m.find(row.mustSay) != std::string::npos;
        EXPECT_EQ(m.find(row.mustNotSay), std::string::npos) << m;
    }
    // Which values a try names is the class's, on every platform: a real lowered with its figure,
    // or a default left out, shows whatever figures the blocks give.
    if (s.last.rfind("try ", 0) == 0 && std::string(row.last).rfind("try ", 0) == 0) EXPECT_EQ(TriedNames(s.last), TriedNames(row.last));
#if !defined(_WIN32)
    // As a 64-bit build counts its blocks: a 32-bit build's fill the tenth of the ceilings
    // elsewhere, and what it says there differs.
    EXPECT_TRUE(said) << row.mustSay << "\n" << ::testing::PrintToString(s.messages);
    // A row's advice to its digits where it ends at an '=' or a brace, else its whole line.
    const std::string advice = row.last;
    if (!advice.empty() && (advice.back() == '=' || advice.back() == '{')) EXPECT_EQ(s.last.rfind(advice, 0), 0u) << s.last;
    else EXPECT_EQ(s.last, advice);
#else
    (void)said;
#endif
    // Followed at the same ceilings, it lists or is refused in turn, and then its own advice
    // lists; its passes never fail.
    std::string args = row.args, last = s.last;
    for (int followed = 0; followed < 2 && last.rfind("try ", 0) == 0; ++followed) {
        const std::string next = Followed(args, last);
        SCOPED_TRACE(next);
        ASSERT_NE(next, args);
        std::string listing;
        const Searched again = Search(next, {}, &listing);
        ASSERT_TRUE(again.status == 0 || again.status == 3) << again.status << ": " << again.last;
        // The values it names that the class makes from another agree with what it makes there.
        if (again.status == 0) {
            const kt_test::HostArgs h = kt_test::ReadHostArgs(next);
            std::vector<std::string> sizes, made;
            for (const auto& [path, text] : h.options.sets) sizes.push_back(path + "=" + text);
            for (const kt::sim::Agreement& a : kt::sim::ReadAgreements(kt::sim::LinkedFactory(h.model), h.model, h.options, sizes).made)
                made.push_back(a.value);
            EXPECT_EQ(Disagreeing(listing, last, made), std::vector<std::string>{}) << last;
        }
        if (again.status == 0) break;
        EXPECT_EQ(followed, 0) << again.last;
        args = next;
        last = again.last;
    }
}

// The reading of which values agree runs the class at small values of the sizes given, the reals
// that sized something left to the class: a fine spacing given beside five of the class's own
// counts builds its nodes in the refused run alone, and each reading run holds next to nothing.
TEST(HostAgreementReading, EachRunIsCheapWhateverElseIsGiven)
{
    std::vector<double> held;
    kt::sim::WatchReading([&](double h) { held.push_back(h); });
    const Searched s = Search("DOMAINREV --set NUMSECTIONS=300 --set SPACINGPREFERENCE=1.05e-7 --set MINNODECOUNT=2 "
                              "--set HIGHESTORDERDERIVATIVE=1 --set NUMPOLYPOINTS=1 --set 'SECTION(1).FIRSTNODE=0' "
                              "--set 'SECTION(2).FIRSTNODE=0'");
    kt::sim::WatchReading({});
    EXPECT_EQ(s.status, 3);
    ASSERT_FALSE(held.empty());
    for (double h : held) EXPECT_LT(h, kCeiling / 64.0);
}

}  // namespace
