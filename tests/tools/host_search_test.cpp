// The search for a value to try, run in the test's own process at a tenth of the host's byte
// ceilings, so that each of its runs is cheap and each can be seen as it ends: how many it makes,
// what each counts against the bound, which were refused.
#include "host_args.h"
#include "readme_classes.h"
#include "shell_words.h"

#include "../../platform/sim/src/suggest.h"

#include "kt_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <set>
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
Searched Search(const std::string& args, const std::function<void()>& slow = {}, std::string* listing = nullptr,
                const std::string& program = "modelhost")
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
    // The try's command is run in this process, at the same ceilings.
    kt::sim::HostCommand command;
    command.program = program;
    command.args = kt::test::ShellWords(args);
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
        },
        command);
    kt::sim::WatchSearch({});
    kt::SetAllocationCeiling(0);
    kt::SetJournalCeiling(0);
    // A command run to confirm a try is never run again: its status is kept by its words.
    std::set<std::vector<std::string>> commands;
    for (const kt::sim::SearchRun& r : s.runs)
        if (r.command) EXPECT_TRUE(commands.insert(r.words).second) << "run twice: " << ::testing::PrintToString(r.words);
    return s;
}

int StatusOf(const std::vector<std::string>& words);

// The README's Ziegler-Natta run with propagation over its polymer's attributes.
const char* const kZieglerNatta =
    "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
    "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
    "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
    "--set 'RS.REACTION(\"PROPAGATION\")=Yes'";

// The search's value in the try: the largest of the counts it lowered from those given (-1 for
// no try).
long long ValueTried(const Searched& s, const std::string& given)
{
    if (s.last.rfind("try ", 0) != 0) return -1;
    const std::vector<std::string> before = kt::test::ShellWords(given);
    long long value = -1;
    for (const std::string& w : kt::test::ShellWords(s.last)) {
        const size_t eq = w.find('=');
        if (eq == std::string::npos || std::find(before.begin(), before.end(), w) != before.end()) continue;
        const std::string figure = w.substr(eq + 1);
        if (!figure.empty() && figure.find_first_not_of("0123456789") == std::string::npos) value = std::max(value, std::stoll(figure));
    }
    return value;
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
        // The counts that sized what was refused meet one level; NPT, which the class makes from
        // NPOINT, is left to it. The next level, refused as a command, closes the bracket.
        SearchCase{"PUMPPERFCURVE --components A,B --set NPOINT=1000 --set NPT=1000 --set NCURVE=1000",
                   "try modelhost PUMPPERFCURVE --components A,B --set NPOINT=73 --set NCURVE=73", {1, 4, 32, 73, 86}, 86, true},
        // The first runs cautious by the power two values may grow as; both values sized what was
        // refused and meet one level: the next level is refused in a run, and the try seen to list.
        SearchCase{"LHHW --components A,B --set NR=3000 --set NTERM=3000", "try modelhost LHHW --components A,B --set NR=57 --set NTERM=57",
                   {1, 4, 32, 57, 68, 57}, 68, false},
        // One value that grows as a line: a third run on the line, the value fitted, and the next
        // level refused as a command.
        SearchCase{"PIPE_INT --components A,B --set NPTS=1000000", "try modelhost PIPE_INT --components A,B --set NPTS=490", {1, 15, 58, 116, 490, 580}, 580, true}));

// Whatever the build counts: no more runs than the bound allows, none made once what the runs
// before it made passed the bound, the value given below every value seen refused and, where
// the last run was made at it, seen to fit, and a search that ran out of its bound on a refused
// run making none after it.
TEST_P(HostSuggestionSearch, StaysWithinItsBound)
{
    const SearchCase& c = GetParam();
    const Searched s = Search(c.args);
    ASSERT_EQ(s.status, 3);
    const long long value = ValueTried(s, c.args);
    ASSERT_GT(value, 0) << s.last;
    ASSERT_FALSE(s.runs.empty());
    EXPECT_LE(s.runs.size(), static_cast<size_t>(kt::sim::kSearchRuns + kt::sim::kSearchCommands));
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
    // Each run of the search is what its command does.
    for (const kt::sim::SearchRun& r : s.runs)
        if (!r.command && !r.words.empty()) {
            EXPECT_EQ(StatusOf(r.words), r.refused ? 3 : r.failed ? 4 : 0) << r.value;
        }
#if !defined(_WIN32)
    // As a 64-bit build counts its blocks.
    EXPECT_EQ(s.runs.back().refused, c.endsRefused) << s.runs.back().value;
    EXPECT_EQ(s.last, c.line);
    std::vector<long long> values;
    for (const kt::sim::SearchRun& r : s.runs) {
        values.push_back(r.value);
        EXPECT_EQ(r.refused, r.value == c.refusedAt) << r.value;
    }
    EXPECT_EQ(values, c.values);
#endif
}

std::string Followed(const std::string& tried);

// The next level above v, as the README states it: the least figure of two significant digits at
// or above v / 0.85.
long long NextLevel(long long v)
{
    long long n = (v * 100 + 84) / 85, scale = 1;
    if (n <= v) n = v + 1;
    while (n / scale >= 100) scale *= 10;
    return (n + scale - 1) / scale * scale;
}

// The largest figure of two significant digits at or below v.
long long PlainBelow(long long v)
{
    long long scale = 1;
    while (v / scale >= 100) scale *= 10;
    return std::max(1LL, v / scale * scale);
}

// Whether the try says its search's bound ended before the bracket closed.
bool Unbracketed(const std::string& last) { return last.find("  # ") != std::string::npos; }

// The try's words with each value it lowered from the command given raised to the next level.
std::string Raised(const std::string& tried, const std::string& given)
{
    const std::vector<std::string> words = kt::test::ShellWords(tried), before = kt::test::ShellWords(given);
    std::string out;
    for (size_t at = 0; at < words.size(); ++at) {
        const std::string& w = words[at];
        const std::string option = at > 0 ? words[at - 1] : "";
        std::string word = w;
        const std::string value = w.substr(w.find('=') + 1);
        const bool integers = !value.empty() && value.find_first_not_of("0123456789{}:,") == std::string::npos;
        if (std::find(before.begin(), before.end(), w) == before.end() && w.find('=') != std::string::npos && integers) {
            const size_t digits = w.find_last_of("0123456789");
            size_t first = digits;
            while (first > 0 && std::isdigit(static_cast<unsigned char>(w[first - 1]))) --first;
            if (digits != std::string::npos && first > w.find('=')) {
                const long long v = std::stoll(w.substr(first, digits - first + 1));
                // A real given below it that grew (a spacing) sizes by its inverse: its next level
                // is the other way, 15 % smaller, at two figures.
                const std::string path = w.substr(0, w.find('=') + 1);
                // The word in force under the same option: the last.
                auto was = before.rend();
                for (auto b = before.rbegin(); b + 1 < before.rend() && was == before.rend(); ++b)
                    if (b->rfind(path, 0) == 0 && *(b + 1) == option) was = b;
                char* end = nullptr;
                const double given = was == before.rend() ? 0 : std::strtod(was->c_str() + path.size(), &end);
                const bool grew = was != before.rend() && end && *end == '\0' && end != was->c_str() + path.size() &&
                                  value.find_first_not_of("0123456789") == std::string::npos && given < static_cast<double>(v);
                word = w.substr(0, first) + std::to_string(grew ? PlainBelow(v * 85 / 100) : NextLevel(v)) + w.substr(digits + 1);
            }
        }
        out += (out.empty() ? "" : " ") + kt::test::ShellWord(word);
    }
    return out;
}

// From just past what lists up to the largest integer, alone, lowered together and multiplying:
// the value to try ends on a bracket at these ceilings, as two runs tell (it lists; the next
// level above it is refused), where it does not say the search's bound ended first.
TEST(HostSuggestionSearch, LiesNearTheLargestThatListsForEveryValueGiven)
{
    const struct {
        const char* form;  // `@` where the value goes
        std::vector<long long> given;
    } rows[] = {
        {"LHHW --components A,B --set NR=@ --set NTERM=@", {1000, 45000, 700000}},
        // Also where the refused run cut off before the class made the terms: the search's first run tells.
        {"LHHW --components A,B --set NR=@ --set NTERM=@ --set 'NTERMS(1)=@'", {200000, 5000000}},
        {"COMPRPERFCURVE --components A,B --set NCURVE=@ --set NPOINT=@", {300000, 30000000}},
        {"PUMPPERFCURVE --components A,B --set NCURVE=@ --set NPOINT=@ --set NPT=@", {300000}},
        {"PIPE_INT2 --components A,B --set NPTS=@", {2000, 2147483647}},
        {"PIPE_INT --components A,B --set NPTS=@ --set 'NPOINTS={1:@}'", {100000}},
        {"STAGE --components A,B --set NR=@ --set 'POW(1).NR=@'", {20000}},
        // The next level above a try that lists, refused, is what closes the bracket.
        {"PUMPPERFCURVE --components A,B --set NPOINT=@ --set NPT=@ --set NCURVE=@", {1000}},
    };
    const auto at = [](std::string form, long long v) {
        for (size_t to; (to = form.find('@')) != std::string::npos;) form.replace(to, 1, std::to_string(v));
        return form;
    };
    for (const auto& row : rows)
        for (const long long given : row.given) {
            SCOPED_TRACE(at(row.form, given));
            const Searched s = Search(at(row.form, given));
            EXPECT_EQ(s.status, 3);
            if (s.status != 3) continue;
            // The try lists as printed; with every value it lowered at the next level, the run is
            // refused or its passes fail (a count past another kept).
            const std::string tried = Followed(s.last);
            EXPECT_FALSE(tried.empty()) << s.last;
            if (tried.empty()) continue;
            const Searched lists = Search(tried);
            EXPECT_EQ(lists.status, 0) << s.last << ": " << lists.last;
            if (Unbracketed(s.last)) continue;
            const Searched over = Search(Raised(tried, at(row.form, given)));
            EXPECT_NE(over.status, 0) << s.last << ": " << over.last;
        }
}

// A try keeps word for word every value given that sized nothing: a default written out, a count
// below what the class would make of it, a value that only shares a figure with what goes down, a
// count that holds the paths given under it. Followed, it lists.
TEST(HostSuggestionSearch, KeepsWhatSizedNothing)
{
    std::string sections;
    for (int i = 1; i <= 10; ++i) sections += " --set 'SECTION(" + std::to_string(i) + ").NUMELEMENTS=10000'";
    const struct {
        std::string args;
        std::vector<std::string> kept;  // words of the try, as given
    } rows[] = {
        {"DOMAINREV --set NUMSECTIONS=10" + sections, {"NUMSECTIONS=10"}},
        {"LHHW --components A,B --set NR=2 --set NTERM=40000 --set 'NTERMS(1)=40000' --set 'NTERMS(2)=10'", {"NR=2", "NTERMS(2)=10"}},
        {"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=30000' --set NHYPASS=0", {"NHYPASS=0"}},
        {"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=20000' --set STAGENUMBER=20000", {"STAGENUMBER=20000"}},
        {"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=100'", {"POW(1).NR=100"}},
        {"PIPE_INT --components A,B --set NPTS=100000 --set UOM=100000", {"UOM=100000"}},
        {"PIPE_INT --components A,B --set NPTS=100000 --list-option L=100000", {"L=100000"}},
        {"DOMAINREV --set NUMSECTIONS=3000 --set 'SECTION(1).INTERIORNODES={1:990000}'", {"SECTION(1).INTERIORNODES={1:990000}"}},
        // A holder of a small share of the bytes sized nothing.
        {"USERREACTION --set NBINT=130000 --set NR=500", {"NR=500"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        const Searched s = Search(row.args);
        EXPECT_EQ(s.status, 3);
        if (s.status != 3) continue;
        const std::string tried = Followed(s.last);
#if defined(_WIN32)
        // A 32-bit build's smaller blocks fill the tenth of the ceilings elsewhere: what it keeps is
        // read where it gives a try.
        if (tried.empty()) continue;
#endif
        EXPECT_FALSE(tried.empty()) << s.last;
        if (tried.empty()) continue;
        const std::vector<std::string> words = kt::test::ShellWords(tried);
        for (const std::string& k : row.kept) EXPECT_NE(std::find(words.begin(), words.end(), k), words.end()) << k << ": " << s.last;
        EXPECT_EQ(Search(tried).status, 0) << s.last;
    }
}

// One level, not one factor: every value given at or below the level stays word for word (a count
// given small beside a large one, a default written out, an overridden --set, a list option no
// class reads), values given apart that must agree meet at it, and a count the class makes from
// one the try keeps comes down itself. The try adds no word, lists as printed, and ends on a
// bracket: at the next level, with the others as it gives them, the run is refused.
TEST(HostSuggestionSearch, LowersOnlyWhatStandsAboveTheLevel)
{
    const struct {
        const char* args;
        std::vector<std::string> kept;     // words of the try, as given
        std::vector<std::string> lowered;  // paths the try gives below what was given
        std::vector<std::string> meet;     // paths the try gives one value
    } rows[] = {
        {"COMPRPERFCURVE --components A,B --set NCURVE=10 --set NPOINT=100000", {"NCURVE=10"}, {"NPOINT"}, {}},
        {"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=10000'", {}, {"NR", "POW(1).NR"}, {"NR", "POW(1).NR"}},
        {"PIPE_INT --components A,B --set NPTS=20000 --set 'NPOINTS={1:10000}'", {}, {"NPTS"}, {}},
        {"DOMAINREV --set NUMSECTIONS=3 --set 'SECTION(3).NUMELEMENTS=300000' --set 'SECTION(1).NUMELEMENTS=8'",
         {"NUMSECTIONS=3", "SECTION(1).NUMELEMENTS=8"}, {"SECTION(3).NUMELEMENTS"}, {}},
        {"DOMAINREV --set NUMSECTIONS=1 --set 'SECTION(1).NUMELEMENTS=2000000'", {"NUMSECTIONS=1"}, {"SECTION(1).NUMELEMENTS"}, {}},
        // A set the class derives otherwise goes down itself.
        {"DOMAINREV --set 'SECTION(1).INTERIORNODES={1:20000000}'", {}, {}, {}},
        {"COMPRPERFCURVE --components A,B --set NCT=1 --set NCURVE=1 --set NCOEFS=4 --set NCP=1 --set NPOINTD=10 --set NPOINTE=10 "
         "--set NPTE=10 --set NPOINT=40000",
         {"NCT=1", "NCURVE=1", "NCOEFS=4", "NCP=1", "NPOINTD=10", "NPOINTE=10", "NPTE=10"}, {"NPOINT"}, {}},
        // A set the class makes from a count the try keeps comes down to the level itself.
        {"TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:600000}'", {"NPTS=3"}, {"NPOINTS"}, {}},
        // A count given that the class makes from the count a set is made of spells it: the set
        // meets it.
        {"TUBRX_COOLANT1 --components A,B --set ENDNODE=300000 --set 'NPOINTS={1:300000}'", {}, {"ENDNODE"}, {}},
        {"PIPE_INT --components A,B --set NPTS=5 --set NPTS=690 --set 'NPOINTS={1:690}'", {"NPTS=5"}, {}, {}},
        {"PIPE_INT --components A,B --set NPTS=100000 --list-option NPTS=1", {"NPTS=1"}, {"NPTS"}, {}},
        {"PIPE_INT --components A,B --set 'NPTS=\"20000\"'", {}, {"NPTS"}, {}},
        // NCT sized the refusal too: it stays where the level lies above it, and meets it below.
        {"COMPRPERFCURVE --components A,B --set NCURVE=100000 --set NCT=200 --set NPOINT=2000 --set NCOEFS=4 --set NPOINTD=10 "
         "--set NPOINTE=10",
         {"NCOEFS=4", "NPOINTD=10", "NPOINTE=10"}, {"NCURVE", "NPOINT"}, {}},
        // Pairs given apart, one small: the other meets it; a value the class makes from one that
        // goes down, given below what the class makes, comes down with it.
        {"STAGE --components A,B --set NR=200000 --set 'POW(1).NR=5'", {"POW(1).NR=5"}, {"NR"}, {"NR", "POW(1).NR"}},
        {"USERREACTION --set NBINT=20000000 --set 'KT_DBLKINT_SET1={1:3}'", {"KT_DBLKINT_SET1={1:3}"}, {"NBINT"}, {}},
        {"PIPE_INT --components A,B --set NPTS=1000000 --set 'NPOINTS={1:3}'", {"NPOINTS={1:3}"}, {"NPTS"}, {}},
        {"LHHW --components A,B --set NR=1 --set NTERM=300000 --set 'NTERMS(1)=100000'", {"NR=1"}, {"NTERM", "NTERMS(1)"}, {"NTERM", "NTERMS(1)"}},
        // Only the word in force changes: a list option given twice keeps the first as written;
        // a count given small beside a set with gaps stays, the set goes down itself.
        {"ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
         "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
         "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
         "--set 'RS.REACTION(\"PROPAGATION\")=Yes' --list-option SITES=3 --list-option SITES=700",
         {"SITES=3"}, {}, {}},
        // (Its members past the gap go first: the level lies in the gap, and no figure of the
        // try's raised is the next level.)
        {"TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:3,5:600000}'", {"NPTS=3"}, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        const Searched s = Search(row.args);
#if defined(_WIN32)
        // A 32-bit build's smaller blocks fit some of these at the tenth of the ceilings.
        if (s.status != 3 || Followed(s.last).empty()) continue;
#endif
        EXPECT_EQ(s.status, 3);
        if (s.status != 3) continue;
        const std::string tried = Followed(s.last);
        EXPECT_FALSE(tried.empty()) << s.last;
        if (tried.empty()) continue;
        const std::vector<std::string> words = kt::test::ShellWords(tried), given = kt::test::ShellWords(row.args);
        for (const std::string& k : row.kept) EXPECT_NE(std::find(words.begin(), words.end(), k), words.end()) << k << ": " << s.last;
        // Each PATH=VALUE of the try is a path given; a value lowered is an integer below the one given.
        std::vector<std::pair<std::string, long long>> values;
        for (const std::string& w : words) {
            const size_t eq = w.find('=');
            if (eq == std::string::npos || w.rfind("--", 0) == 0) continue;
            const std::string path = w.substr(0, eq);
            EXPECT_TRUE(std::any_of(given.begin(), given.end(), [&](const std::string& g) { return g.rfind(path + "=", 0) == 0; }))
                << "added: " << w;
            std::string figure = w.substr(eq + 1);
            figure.erase(std::remove_if(figure.begin(), figure.end(), [](char c) { return c == '"' || c == '{' || c == '}'; }), figure.end());
            if (const size_t colon = figure.find(':'); colon != std::string::npos) figure = figure.substr(colon + 1);
            if (!figure.empty() && figure.find_first_not_of("0123456789") == std::string::npos) values.emplace_back(path, std::stoll(figure));
        }
        for (const std::string& l : row.lowered) {
            const auto at = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.first == l; });
            EXPECT_NE(at, values.end()) << l << ": " << s.last;
            if (at == values.end()) continue;
            EXPECT_EQ(std::find(given.begin(), given.end(), l + "=" + std::to_string(at->second)), given.end()) << l << ": " << s.last;
        }
        // One level: the most any count given went to. Every count given in force that the try
        // names stays word for word at or below it (above it, one that sized nothing stays too).
        const auto count = [](const std::string& w, std::string& path, long long& v) {
            const size_t eq = w.find('=');
            if (eq == std::string::npos || w.rfind("--", 0) == 0) return false;
            const std::string figure = w.substr(eq + 1);
            if (figure.empty() || figure.find_first_not_of("0123456789") != std::string::npos) return false;
            path = w.substr(0, eq);
            v = std::stoll(figure);
            return true;
        };
        long long level = 0;
        for (const std::string& w : words) {
            std::string path;
            long long v = 0;
            if (count(w, path, v) && std::find(given.begin(), given.end(), w) == given.end()) level = std::max(level, v);
        }
        for (size_t i = 0; i + 1 < given.size(); ++i) {
            std::string path, other;
            long long v = 0, o = 0;
            if (given[i] != "--set" || !count(given[i + 1], path, v)) continue;
            bool later = false;
            for (size_t j = i + 2; j + 1 < given.size(); ++j) later = later || (given[j] == "--set" && count(given[j + 1], other, o) && other == path);
            // The try's word in force for that path: its last.
            const auto in = std::find_if(words.rbegin(), words.rend(), [&](const std::string& w) { return count(w, other, o) && other == path; });
            if (later || in == words.rend() || level == 0) continue;
            if (v <= level) {
                EXPECT_EQ(*in, given[i + 1]) << "level " << level << ": " << s.last;
            }
        }
        std::vector<long long> met;
        for (const auto& [path, v] : values)
            if (std::find(row.meet.begin(), row.meet.end(), path) != row.meet.end()) met.push_back(v);
        if (!met.empty()) {
            EXPECT_EQ(std::count(met.begin(), met.end(), met.front()), static_cast<long>(met.size())) << s.last;
        }
        EXPECT_EQ(Search(tried).status, 0) << s.last;
        if (const std::string raised = Raised(tried, row.args); !row.lowered.empty() && raised != tried && !Unbracketed(s.last)) {
            EXPECT_NE(Search(raised).status, 0) << s.last;
        }
    }
}

// What goes down, and in what form: a model's count and its structure's, given as large, down
// together to one value; a list option the model reads as a count, as a list option. Each run the
// search makes lowers them all, so none fails its passes for values that disagree.
TEST(HostSuggestionSearch, LowersWhatMustAgreeTogetherAndInTheFormGiven)
{
    const std::string zn = kZieglerNatta;
    const struct {
        const char* given;
        const char* sizedBy;  // in the first message ("": a journal that filled names none)
        std::vector<std::string> lowered;  // as the value to try gives them, in order
    } rows[] = {
        // The structure's count sized nothing refused: it stays as given.
        {" --set NSITES=2000 --set RS.NSITES=2000", "", {" --set NSITES=", " --set RS.NSITES=2000"}},
        {" --list-option SITES=2000", "", {" --list-option SITES="}},
        // Each holder by its path: the structure's sets as `RS.`, the model's as its own.
        {" --list-option SITES=160000", "RS.SITES, 160000 elements, 0.61 MiB, sized by SITES=160000", {" --list-option SITES="}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given);
        const Searched s = Search(zn + row.given);
        EXPECT_NE(s.messages.front().find(row.sizedBy), std::string::npos) << s.messages.front();
        EXPECT_EQ(s.status, 3);
        if (s.status != 3) continue;
        // The figure the first value lowered is given at.
        const std::string first = row.lowered.front();
        const size_t at = s.last.find(first, zn.size());
        const long long value = at == std::string::npos ? -1 : std::atoll(s.last.c_str() + at + first.size());
        EXPECT_GT(value, 0) << s.last;
        if (value <= 0) continue;
        std::string expected = "try modelhost " + zn;
        for (const std::string& l : row.lowered) expected += l + (l.back() == '=' ? std::to_string(value) : "");
        EXPECT_EQ(s.last, expected);
    }
}

// What a search leaves in the process is charged to no later one: the same refused command says
// the same after other searches of its class, whose runs built the class's constants first.
TEST(HostSuggestionSearch, SaysTheSameAfterOtherSearchesOfItsClass)
{
    const std::string zn = kZieglerNatta;
    const std::string refused = zn + " --list-option SITES=2 --list-option SITES=4500";
    const Searched first = Search(refused);
    Search(zn + " --list-option SITES=160000");
    const Searched again = Search(refused);
    EXPECT_EQ(again.messages, first.messages);
    ASSERT_EQ(again.runs.size(), first.runs.size());
    for (size_t i = 0; i < first.runs.size(); ++i) {
        EXPECT_EQ(again.runs[i].value, first.runs[i].value);
        EXPECT_EQ(again.runs[i].charge, first.runs[i].charge);
    }
}

#if !defined(_WIN32)
// Below a count held at a path given under it, several values give one command: it is run once
// (Search checks that of every search), and the command a repeat would have cost goes to a level
// of its own. As a 64-bit build counts its blocks: a 32-bit build's runs go elsewhere.
TEST(HostSuggestionSearch, RunsACommandOnceBelowAHeldCount)
{
    const Searched s = Search("DOMAINREV --set NUMSECTIONS=20000 --set 'SECTION(2101).NUMELEMENTS=8'");
    ASSERT_EQ(s.status, 3);
    EXPECT_EQ(s.last, "try modelhost DOMAINREV --set NUMSECTIONS=2200 --set 'SECTION(2101).NUMELEMENTS=8'  # the search's bound "
                      "ended with NUMSECTIONS=2200 listing and NUMSECTIONS=3500 refused");
    EXPECT_EQ(std::count_if(s.runs.begin(), s.runs.end(), [](const kt::sim::SearchRun& r) { return r.command; }), 3);
}
#endif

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
    EXPECT_EQ(tried.line.rfind("try modelhost PIPE_INT --components A,B --set NPTS=", 0), 0u) << tried.line;
    EXPECT_GE(tried.modelsNeed, static_cast<double>(refused.held - refused.journal));
    EXPECT_GE(tried.journalNeed, static_cast<double>(refused.journal));
}

// The command a `try` line gives, after the program: the words to run.
std::string Followed(const std::string& tried)
{
    const std::string program = "try modelhost ";
    return tried.rfind(program, 0) == 0 ? tried.substr(program.size()) : std::string();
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

// What a try names, without its figures, which a 32-bit build's blocks change: each option and path.
std::vector<std::string> TriedNames(const std::string& line)
{
    std::vector<std::string> out;
    if (line.rfind("try ", 0) != 0) return out;
    const std::vector<std::string> told = kt::test::ShellWords(line.substr(4));
    for (size_t k = 2; k < told.size(); ++k)
        out.push_back(told[k].rfind("--", 0) == 0 ? told[k] : told[k].substr(0, told[k].find('=')));
    return out;
}

// A size given above what the class makes of the values the try lowered: the try leaves such a
// one to the class, so none stands above it in a listing followed. (One made from values the try
// keeps comes down to the level itself.)
bool Above(const kt::sim::SeenValue& s, const std::string& given, const std::vector<std::string>& lowered)
{
    // What a count of what the value lies in makes it (a section's elements of the sections) is no
    // size it is made from.
    const bool made = std::any_of(s.from.begin(), s.from.end(), [&](const std::string& from) {
        return std::find(lowered.begin(), lowered.end(), from) != lowered.end() &&
               std::none_of(s.within.begin(), s.within.end(), [&](const kt::sim::SeenValue::In& in) { return in.several && in.by == from; });
    });
    std::vector<long long> would, n;
    return made && Integers(s.would, would) && !would.empty() && Integers(given, n) && !n.empty() && n.back() > would.back();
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
    std::string last;       // the advice (64-bit): the value to try to its digits, or the whole line
    const char* mustSay;    // a message that must be among them ("" for none)
    const char* mustNotSay;
};
void PrintTo(const AdviceCase& c, std::ostream* os) { *os << c.args.substr(c.args.size() > 120 ? c.args.size() - 120 : 0); }

class HostAdvice : public ::testing::TestWithParam<AdviceCase> {};

INSTANTIATE_TEST_SUITE_P(AtATenth, HostAdvice, ::testing::Values(
        AdviceCase{"PIPE_INT --components A,B --set NPTS=2000 --set 'NPOINTS={1:2000}'",
                   "try modelhost PIPE_INT --components A,B --set NPTS=490", "", "pattern of 0"},
        // Past what the range sized alone: the arrays it sized, the integer it is made from sized too.
        AdviceCase{"PIPE_INT --components A,B --set NPTS=10000 --set 'NPOINTS={1:10000}'",
                   "try modelhost PIPE_INT --components A,B --set NPTS=490", "", "no value"},
        AdviceCase{"PIPE_INT --components A,B --set 'NPOINTS={1:2000}' --set NPTS=2000",
                   "try modelhost PIPE_INT --components A,B --set NPTS=490", "", "no value"},
        // A real of the same figure stays as given.
        AdviceCase{"PIPE_INT --components A,B --set NPTS=2000 --set 'NPOINTS={1:2000}' --set L=2000",
                   "try modelhost PIPE_INT --components A,B --set NPTS=490 --set L=2000", "", "no value"},
        // The class's own relation: its range ends one short of the integer.
        AdviceCase{"PIPE_INT2 --components A,B --set NPTS=2000 --set 'NPOINTS={1:1999}'",
                   "try modelhost PIPE_INT2 --components A,B --set NPTS=640", "", "no value"},
        AdviceCase{"PIPE_INT2 --components A,B --set NPTS=2000 --set 'NPOINTS={1:2000}'",
                   "try modelhost PIPE_INT2 --components A,B --set NPTS=640", "", "no value"},
        AdviceCase{"LHHW --components A,B --set NR=100 --set NTERM=100 --set 'NTERMS(1)=100'",
                   "try modelhost LHHW --components A,B --set NR=56 --set NTERM=56", "", "no value"},
        // A temperature and an element's real of the same figure are no counts.
        AdviceCase{"LHHW --components A,B --set NR=100 --set NTERM=100 --set 'NTERMS(1)=100' --set T=100 --set 'TO(1)=100'",
                   "try modelhost LHHW --components A,B --set NR=56 --set NTERM=56 --set T=100 --set 'TO(1)=100'", "", "no value"},
        // A value the class makes from what goes down, given below what it makes, must agree with
        // it: above the level it meets it, at or below it stays as given.
        AdviceCase{"LHHW --components A,B --set NR=100 --set NTERM=100 --set 'NTERMS(1)=80'",
                   "try modelhost LHHW --components A,B --set NR=56 --set NTERM=56 --set 'NTERMS(1)=56'", "", "no value"},
        AdviceCase{"LHHW --components A,B --set NR=100 --set NTERM=100 --set 'NTERMS(1)=20'",
                   "try modelhost LHHW --components A,B --set NR=57 --set NTERM=57 --set 'NTERMS(1)=20'", "", "no value"},
        AdviceCase{"LHHW --components A,B --set NR=300 --set NTERM=300 --set 'NTERMS(1)=500'",
                   "try modelhost LHHW --components A,B --set NR=57 --set NTERM=57", "", "no value"},
        // A range the class makes from the count, given below what it makes, meets the count at the
        // level: at or below the range, both agree.
        AdviceCase{"PIPE_INT --components A,B --set NPTS=2000 --set 'NPOINTS={1:1000}'",
                   "try modelhost PIPE_INT --components A,B --set NPTS=490 --set 'NPOINTS={1:490}'", "", "no value"},
        AdviceCase{"PIPE_INT --components A,B --set NPTS=2000 --set 'NPOINTS={1:100}'",
                   "try modelhost PIPE_INT --components A,B --set NPTS=100 --set 'NPOINTS={1:100}'", "", "no value"},
        // The integer the range is made from not given: named, lowered with the range as one given
        // would be, never left at the class's own value.
        AdviceCase{"PIPE_INT --components A,B --set 'NPOINTS={1:30000}'",
                   "try modelhost PIPE_INT --components A,B --set NPTS=490", "", "pattern of 0"},
        // The kinetics' count, which the refused run never reached: the class misses elements with
        // it apart from the stage's.
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=20000'",
                   "try modelhost STAGE --components A,B --set NR=1500 --set 'POW(1).NR=1500'", "", "no value"},
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=30000'",
                   "try modelhost STAGE --components A,B --set NR=1500 --set 'POW(1).NR=1500'", "", "no value"},
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=500'",
                   "try modelhost STAGE --components A,B --set NR=340 --set 'POW(1).NR=500'  # the search's bound ended with NR=340 listing and NR=1400 refused", "", "no value"},
        // The need is told from the fit the try was found by, at the value given.
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=10'", "try modelhost STAGE --components A,B --set NR=10 --set 'POW(1).NR=10'", "would need about 90 MiB for the models and 15 MiB for the journal",
                   "no value"},
        // A count in quotes goes down in quotes; a length that sizes by its spacing stays while the
        // spacing grows; a set's members past the level go, those below it stay.
        AdviceCase{"PIPE_INT --components A,B --set 'NPTS=\"20000\"'", "try modelhost PIPE_INT --components A,B --set 'NPTS=\"490\"'", "", "no value"},
        AdviceCase{"DOMAINREV --set LENGTH=2000000 --set SPACINGPREFERENCE=1", "try modelhost DOMAINREV --set LENGTH=2000000 --set SPACINGPREFERENCE=36", "", "no value"},
        AdviceCase{"DOMAINREV --set 'SECTION(1).INTERIORNODES={1:10,12:9000000,15000000:20000000}'", "try modelhost DOMAINREV --set 'SECTION(1).INTERIORNODES={1:10,12:2200000}'", "", "no value"},
        // What the class makes its sets from, named by whole paths: `NR` is no part of `POW(1).NR`.
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=20000' --set 'POW(1).REACTIONS={1:20000}' --set 'REACTIONS={1:20000}'",
                   "try modelhost STAGE --components A,B --set NR=1500 --set 'POW(1).NR=1500'", "which the class makes from POW(1).NR=1500, NR=1500", "no value"},
        // The kinetics' count not given: the run at the value fitted fits and fails its passes, as
        // every run below it does, and none is a value to try.
        AdviceCase{"STAGE --components A,B --set NR=20000",
                   "no value to try: at NR=1309 the passes fail: no element (1) of POW(1).MW, sized by POW(1).NR (not given, no value)",
                   "", "try --set"},
        // Refused at the least count too: the real beside it holds the most, and goes down as a
        // spacing, larger.
        AdviceCase{"DOMAINREV --set NUMSECTIONS=1024 --set SPACINGPREFERENCE=1.49e-8",
                   "try modelhost DOMAINREV --set NUMSECTIONS=1024 --set SPACINGPREFERENCE=2.5e-05", "", "no value"},
        // A spacing is told at two figures, so values the fit puts near one another may spell one
        // spacing: that run is made once, and the bracket closes at the spacing's own figures.
        AdviceCase{"DOMAINREV --set SPACINGPREFERENCE=1e-8 --set NUMPOLYPOINTS=3",
                   "try modelhost DOMAINREV --set SPACINGPREFERENCE=1.4e-05 --set NUMPOLYPOINTS=3", "", "no value"},
        AdviceCase{"DOMAINREV --set SPACINGPREFERENCE=1e-300 --set NUMSECTIONS=2 --set NUMPOLYPOINTS=3",
                   "try modelhost DOMAINREV --set SPACINGPREFERENCE=1.5e-05 --set NUMSECTIONS=2 --set NUMPOLYPOINTS=3", "", "no value"},
        AdviceCase{"PIPE_INT --components A,B --set NPTS=1000000", "try modelhost PIPE_INT --components A,B --set NPTS=490", "", "no value"},
        // A path in any case is the class's: what sized the refusal is read by the path, not its text.
        AdviceCase{"PIPE_INT --components A,B --set npts=1000000 --set 'npoints={1:1000000}'", "try modelhost PIPE_INT --components A,B --set npts=490", "", "no value"},
        // The bracket closed with a command left: it goes to the largest figure between, which lists.
        AdviceCase{"TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:600000}'",
                   "try modelhost TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:16000}'", "", "no value"},
        // A list option given again: the later one is in force, and the try lowers it.
        AdviceCase{kZieglerNatta + std::string(" --list-option SITES=2 --list-option SITES=4500"),
                   std::string("try modelhost ") + kZieglerNatta + " --list-option SITES=2 --list-option SITES=280", "", "no value"},
        AdviceCase{kZieglerNatta + std::string(" --list-option SITES=4500"), std::string("try modelhost ") + kZieglerNatta + " --list-option SITES=280", "set of 3 elements refused",
                   "no value"},
        AdviceCase{kZieglerNatta + std::string(" --list-option 'SITES={700}'"), std::string("try modelhost ") + kZieglerNatta + " --list-option 'SITES={280}'", "", "no value"},
        // The model's NSITES given below what the class makes of SITES meets it once the level lies
        // below both; the structure's, made from SITES as given, is left to the class.
        AdviceCase{kZieglerNatta + std::string(" --list-option SITES=700 --set RS.NSITES=700 --set NSITES=500"),
                   std::string("try modelhost ") + kZieglerNatta + " --list-option SITES=260 --set NSITES=260",
                   "the try leaves to the class RS.NSITES=700, which the class makes from SITES=260", "no value"},
        // What the class makes is read whatever else is given: counts of the class's own given
        // beside the pair, a count spelled with --set and --value, a range made inside a loop over
        // the sections, a generated index set, a count made from another that is kept.
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=20000' --set NHYPASS=0 --set NSTAGE=3",
                   "try modelhost STAGE --components A,B --set NR=1500 --set 'POW(1).NR=1500' --set NHYPASS=0 --set NSTAGE=3", "",
                   "no value"},
        AdviceCase{"LHHW --components A,B --set NR=1 --set NTERM=300000 --value NTERM=300000 --set 'NTERMS(1)=300000'",
                   "try modelhost LHHW --components A,B --set NR=1 --set NTERM=3400 --value NTERM=3400", "",
                   "no value"},
        AdviceCase{"DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=300000' --set 'SECTION(1).INTERIORNODES={1:299999}'",
                   "try modelhost DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=52000'", "", "no value"},
        AdviceCase{"USERREACTION --set NBINT=200000 --set 'KT_DBLKINT_SET1={1:200000}'",
                   "try modelhost USERREACTION --set NBINT=59000", "", "no value"},
        AdviceCase{"COMPRPERFCURVE --components A,B --set NCURVE=100 --set NPOINT=3000 --set NCT=3000",
                   "try modelhost COMPRPERFCURVE --components A,B --set NCURVE=73 --set NPOINT=73", "", "no value"},
        // A range spelled in pieces is a range; a count the class defaulted that a set given is made
        // from goes down with it; counts that must be equal given apart end at the least.
        AdviceCase{"PIPE_INT --components A,B --set NPTS=30000 --set 'NPOINTS={1:29999,30000}'",
                   "try modelhost PIPE_INT --components A,B --set NPTS=490", "", "no value"},
        AdviceCase{"COMPRPERFCURVE --components A,B --set 'NCURVES={1:300000}'", "try modelhost COMPRPERFCURVE --components A,B --set NCURVE=350", "", "no value"},
        // Far enough past the ceiling that a 32-bit build, whose blocks are smaller, is refused too.
        AdviceCase{"POLYTHERMEXSTREAM --components A,B --set 'ZONES={1:600}'", "try modelhost POLYTHERMEXSTREAM --components A,B --set NZ=290", "", "no value"},
        AdviceCase{"STAGE --components A,B --set NR=20000000 --set 'POW(1).NR=1'", "try modelhost STAGE --components A,B --set NR=1 --set 'POW(1).NR=1'", "", "no value"},
        // Counts given that the class makes from a list option of 1, which the try keeps: none is left
        // to the class; the model's, which sized what was refused, comes down to the level, the
        // structure's and its overridden 1 stay as written.
        AdviceCase{kZieglerNatta + std::string(" --set RS.NSITES=1 --list-option SITES=1 --set NSITES=425 --set RS.NSITES=425"),
                   std::string("try modelhost ") + kZieglerNatta + " --set RS.NSITES=1 --list-option SITES=1 --set NSITES=270 --set RS.NSITES=425",
                   "", "the try leaves"},
        // Each value given over a count keeps its item: the elements, which hold the bytes, go down,
        // not the sections they are given over.
        AdviceCase{"DOMAINREV --set NUMSECTIONS=10 --set 'SECTION(1).NUMELEMENTS=10000' --set 'SECTION(2).NUMELEMENTS=10000' --set 'SECTION(3).NUMELEMENTS=10000' --set 'SECTION(4).NUMELEMENTS=10000' --set 'SECTION(5).NUMELEMENTS=10000' --set 'SECTION(6).NUMELEMENTS=10000' --set 'SECTION(7).NUMELEMENTS=10000' --set 'SECTION(8).NUMELEMENTS=10000' --set 'SECTION(9).NUMELEMENTS=10000' --set 'SECTION(10).NUMELEMENTS=10000' --set SPACINGPREFERENCE=1e-5 --set LENGTH=1 --set USESMOOTHING=Yes --set MINNODECOUNT=2 --set HIGHESTORDERDERIVATIVE=1",
                   "try modelhost DOMAINREV --set NUMSECTIONS=10 --set 'SECTION(1).NUMELEMENTS=5100' --set 'SECTION(2).NUMELEMENTS=5100' --set 'SECTION(3).NUMELEMENTS=5100' --set 'SECTION(4).NUMELEMENTS=5100' --set 'SECTION(5).NUMELEMENTS=5100' --set 'SECTION(6).NUMELEMENTS=5100' --set 'SECTION(7).NUMELEMENTS=5100' --set 'SECTION(8).NUMELEMENTS=5100' --set 'SECTION(9).NUMELEMENTS=5100' --set 'SECTION(10).NUMELEMENTS=5100' --set SPACINGPREFERENCE=1e-5 --set LENGTH=1 --set USESMOOTHING=Yes --set MINNODECOUNT=2 --set HIGHESTORDERDERIVATIVE=1", "", "no value"},
        AdviceCase{"DOMAINREV --set NUMSECTIONS=5 --set 'SECTION(1).NUMELEMENTS=300000' --set 'SECTION(2).NUMELEMENTS=300000' --set 'SECTION(3).NUMELEMENTS=300000' --set 'SECTION(4).NUMELEMENTS=300000' --set 'SECTION(5).NUMELEMENTS=300000'", "try modelhost DOMAINREV --set NUMSECTIONS=5 --set 'SECTION(1).NUMELEMENTS=10000' --set 'SECTION(2).NUMELEMENTS=10000' --set 'SECTION(3).NUMELEMENTS=10000' --set 'SECTION(4).NUMELEMENTS=10000' --set 'SECTION(5).NUMELEMENTS=10000'", "", "no value"},
        // What the class makes from what goes down is left to it: every NTERMS(i), a section's nodes
        // after the section before it, the stage's reactions.
        AdviceCase{"LHHW --components A,B --set NR=5 --set NTERM=40000 --set 'NTERMS(1)=40000' --set 'NTERMS(2)=40000' --set 'NTERMS(3)=40000' --set 'NTERMS(4)=40000' --set 'NTERMS(5)=40000'", "try modelhost LHHW --components A,B --set NR=5 --set NTERM=690", "", "no value"},
        AdviceCase{"DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=300000' --set 'SECTION(2).NUMELEMENTS=300000' "
                   "--set 'SECTION(2).INTERIORNODES={300001:599999}'", "try modelhost DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=26000' --set 'SECTION(2).NUMELEMENTS=26000'", "",
                   "no value"},
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=20000' --set 'REACTIONS={1:20000}'", "try modelhost STAGE --components A,B --set NR=1500 --set 'POW(1).NR=1500'", "", "no value"},
        // A set with gaps the class makes from what goes down is left to it too; counts beside, at
        // or below the level, stay as given.
        AdviceCase{"STAGE --components A,B --set NR=20000 --set 'POW(1).NR=20000' --set 'REACTIONS={1:10000,10002:20001}' "
                   "--set NINT=500 --set NREAL=500",
                   "try modelhost STAGE --components A,B --set NR=1500 --set 'POW(1).NR=1500' --set NINT=500 --set NREAL=500", "", "no value"},
        // A real that sized what was refused, where no count does: a spacing goes up.
        AdviceCase{"DOMAINREV --set NUMSECTIONS=10 --set SPACINGPREFERENCE=1e-7 --set LENGTH=1 --set USESMOOTHING=Yes "
                   "--set MINNODECOUNT=2 --set HIGHESTORDERDERIVATIVE=1",
                   "try modelhost DOMAINREV --set NUMSECTIONS=10 --set SPACINGPREFERENCE=1.8e-05 --set LENGTH=1 --set USESMOOTHING=Yes "
                   "--set MINNODECOUNT=2 --set HIGHESTORDERDERIVATIVE=1", "", "no value"},
        // Of a value given twice only the word in force goes down, the other stays as written; a count
        // the class defaulted stands for the largest the values given imply.
        AdviceCase{"USERREACTION --set NBINT=5 --set NBINT=20000000 --set 'REACTIONS={1:20000000}'",
                   "try modelhost USERREACTION --set NBINT=5 --set NBINT=9200 --set NR=9200", "", "no value"},
        AdviceCase{"STAGE --components A,B --set NR=5 --set NR=20000", "no value to try: at NR=1309 the passes fail: no element (1) of POW(1).MW, sized by POW(1).NR (not given, no value)", "", "NR=5 "},
        // A set and a count given that the class makes from one count of its own: the count given is
        // that count's spelling, and the set meets it at the level; no word is added.
        AdviceCase{"COMPRPERFCURVE --components A,B --set 'NCURVES={1:300}' --set NCT=100 --set NPOINT=200",
                   "try modelhost COMPRPERFCURVE --components A,B --set 'NCURVES={1:73}' --set NCT=73 --set NPOINT=73", "", "no value"},
        // A count the class makes that was not given is never named as what failed: the one given is.
        AdviceCase{"STAGE --components A,B --set 'REACTIONS={1:20000}' --set NINT=20000", "no value to try: at NINT=", "", "at NR="},
        // A count given twice: the last is the one in force, and only it goes down.
        AdviceCase{"PIPE_INT --components A,B --set NPTS=5 --set NPTS=2000 --set 'NPOINTS={1:2000}'",
                   "try modelhost PIPE_INT --components A,B --set NPTS=5 --set NPTS=490", "", "no value"},
        // A held count whose largest index given under it has three figures is held at the least
        // two-figure number at or above it; below it, no run is made twice.
        AdviceCase{"LHHW --components A,B --set NR=3000 --set NTERM=3000 --set 'NTERMS(123)=5'", "try modelhost LHHW --components A,B --set NR=130 --set NTERM=23 --set 'NTERMS(123)=5'", "", "no value"},
        AdviceCase{"LHHW --components A,B --set NR=400 --set NTERM=400 --set 'NTERMS(123)=5'", "try modelhost LHHW --components A,B --set NR=130 --set NTERM=23 --set 'NTERMS(123)=5'", "", "no value"},
        // Where no count given makes the run fit and what sized it was untold, a spacing given among
        // the sections' counts grows, the counts kept.
        AdviceCase{"DOMAINREV --set NUMSECTIONS=8 --set 'SECTION(1).NUMELEMENTS=1000' --set 'SECTION(2).NUMELEMENTS=1000' "
                   "--set 'SECTION(4).NUMELEMENTS=1000' --set 'SECTION(5).NUMELEMENTS=1000' --set 'SECTION(6).NUMELEMENTS=1000' "
                   "--set 'SECTION(7).NUMELEMENTS=1000' --set 'SECTION(8).NUMELEMENTS=1000' --set 'SECTION(3).PREFERREDSPACING=1.5e-7'",
                   "try modelhost DOMAINREV --set NUMSECTIONS=8 --set 'SECTION(1).NUMELEMENTS=1000' --set 'SECTION(2).NUMELEMENTS=1000' "
                   "--set 'SECTION(4).NUMELEMENTS=1000' --set 'SECTION(5).NUMELEMENTS=1000' --set 'SECTION(6).NUMELEMENTS=1000' "
                   "--set 'SECTION(7).NUMELEMENTS=1000' --set 'SECTION(8).NUMELEMENTS=1000' --set 'SECTION(3).PREFERREDSPACING=2.6e-06'", "", "no value"}));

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
    if (s.last.rfind("try ", 0) == 0 && row.last.rfind("try ", 0) == 0) {
        EXPECT_EQ(TriedNames(s.last), TriedNames(row.last));
    }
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
    // The bracket: every value the try lowered, raised to the next level, is refused or fails its
    // passes, where the try does not say the search's bound ended first.
    if (s.last.rfind("try ", 0) == 0 && !Unbracketed(s.last)) {
        const std::string tried = Followed(s.last), raised = Raised(tried, row.args);
        if (raised != tried) {
            EXPECT_NE(Search(raised).status, 0) << raised;
        }
    }
    // Followed at the same ceilings, it lists or is refused in turn, and then its own advice
    // lists; its passes never fail.
    std::string args = row.args, last = s.last;
    for (int followed = 0; followed < 2 && last.rfind("try ", 0) == 0; ++followed) {
        const std::string next = Followed(last);
        SCOPED_TRACE(next);
        ASSERT_NE(next, args);
        std::string listing;
        const Searched again = Search(next, {}, &listing);
        ASSERT_TRUE(again.status == 0 || again.status == 3) << again.status << ": " << again.last;
        // No size it gives stands above what the class makes of the values given there.
        if (again.status == 0) {
            const kt_test::HostArgs h = kt_test::ReadHostArgs(next);
            kt::ClearJournal();
            kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
            std::string error;
            if (run.Apply(h.options, error)) run.Execute(h.options.level, h.options.context, &error);
            const kt::sim::SeenGiven seen = kt::sim::SeenIn(run, h.options, true);
            // The paths whose words the try changed.
            std::vector<std::string> lowered;
            const std::vector<std::string> before = kt::test::ShellWords(args);
            for (const std::string& w : kt::test::ShellWords(next))
                if (w.find('=') != std::string::npos && std::find(before.begin(), before.end(), w) == before.end())
                    lowered.push_back(w.substr(0, w.find('=')));
            for (size_t i = 0; i < h.options.sets.size(); ++i)
                EXPECT_FALSE(Above(seen[kt::sim::kSet][i], h.options.sets[i].second, lowered))
                    << h.options.sets[i].first << ": the class makes " << seen[kt::sim::kSet][i].would;
            kt::ClearJournal();
        }
        if (again.status == 0) break;
        EXPECT_EQ(followed, 0) << again.last;
        args = next;
        last = again.last;
    }
}

// What a command at these ceilings does, told by its status alone, as a try's check runs it.
int StatusOf(const std::vector<std::string>& words)
{
    kt::sim::HostArguments read;
    std::string error;
    if (!kt::sim::ReadHostArguments(words, read, error)) return 2;
    kt::SetAllocationCeiling(kCeiling);
    kt::SetJournalCeiling(kCeiling * 2 / 5);
    kt::sim::HostCommand check;
    check.check = true;
    const kt::sim::Writer none = [](const std::string&) {};
    const int status = kt::sim::HostRun(kt::sim::LinkedFactory(read.model), read.model, read.options, false, none, none, check);
    kt::SetAllocationCeiling(0);
    kt::SetJournalCeiling(0);
    return status;
}

// Each run of the search is what its command does: one refused is that command refused, one
// whose passes failed that command failing them, one that fit that command listing. So the
// bracket a search closes with its runs is the one its try's commands would close.
TEST_P(HostAdvice, RunsOfTheSearchAreWhatTheirCommandsDo)
{
    const Searched s = Search(GetParam().args);
    std::vector<std::vector<std::string>> made;
    for (const kt::sim::SearchRun& r : s.runs) {
        if (r.command || r.words.empty()) continue;
        SCOPED_TRACE(r.value);
        // None is made twice: two values a real's figures spell alike are one run, and a second
        // would tell the fit that what the run holds stopped growing.
        EXPECT_EQ(std::count(made.begin(), made.end(), r.words), 0) << ::testing::PrintToString(r.words);
        made.push_back(r.words);
        const int status = StatusOf(r.words);
        if (r.refused) {
            EXPECT_EQ(status, 3);
        } else if (r.failed) {
            EXPECT_TRUE(status == 4 || status == 2) << status;
        } else {
            EXPECT_EQ(status, 0);
        }
    }
}

// The program as called heads the try in a form the shell runs: a word it would take for an
// assignment is quoted, any other stays as it is.
TEST(HostSuggestionSearch, NamesTheProgramAsTheShellRunsIt)
{
    for (const auto& [program, head] : {std::pair{"d=1/modelhost", "try 'd=1/modelhost' PIPE_INT "},
                                        std::pair{"./bin/modelhost", "try ./bin/modelhost PIPE_INT "},
                                        std::pair{"my host", "try 'my host' PIPE_INT "}}) {
        const Searched s = Search("PIPE_INT --components A,B --set NPTS=1000000", {}, nullptr, program);
        EXPECT_EQ(s.last.rfind(head, 0), 0u) << s.last;
    }
}

// No run is made to read the class apart from the search's: a fine spacing given beside five of the
// class's own counts, many counts given beside the pair, and a spacing so fine that its search
// starts again from a coarser one make no more runs than the search's bound, and no more commands,
// its restarts included.
TEST(HostSearchRuns, AreBoundWhateverElseIsGiven)
{
    size_t most = 0;
    for (const char* args :
         {"DOMAINREV --set NUMSECTIONS=300 --set SPACINGPREFERENCE=1.05e-7 --set MINNODECOUNT=2 "
          "--set HIGHESTORDERDERIVATIVE=1 --set NUMPOLYPOINTS=1 --set 'SECTION(1).FIRSTNODE=0' --set 'SECTION(2).FIRSTNODE=0'",
          "STAGE --components A,B --set NR=20000 --set 'POW(1).NR=20000' --set 'REACTIONS={1:10000,10002:20001}' "
          "--set STAGENUMBER=500 --set NSTAGE=500 --set STAGETYPE=500 --set DECONE=500 --set SECT=500 --set TPTYPE=500 "
          "--set NINT=500 --set NREAL=500",
          "DOMAINREV --set SPACINGPREFERENCE=1e-300 --set NUMPOLYPOINTS=1 --set HIGHESTORDERDERIVATIVE=2",
          // These reach the bound on runs, across a restart of the plan.
          "LHHW --components A,B --set NR=100 --set NTERM=100 --set 'NTERMS(1)=80'",
          "STAGE --components A,B --set 'REACTIONS={1:20000}' --set NINT=20000"}) {
        SCOPED_TRACE(args);
        const Searched s = Search(args);
        EXPECT_EQ(s.status, 3);
        const auto commands = std::count_if(s.runs.begin(), s.runs.end(), [](const kt::sim::SearchRun& r) { return r.command; });
        EXPECT_LE(s.runs.size() - static_cast<size_t>(commands), static_cast<size_t>(kt::sim::kSearchRuns));
        EXPECT_LE(commands, kt::sim::kSearchCommands);
        EXPECT_GT(s.runs.size(), 0u);
        most = std::max(most, s.runs.size() - static_cast<size_t>(commands));
    }
#if !defined(_WIN32)
    // Some row meets the bound: without it, that one would make more.
    EXPECT_EQ(most, static_cast<size_t>(kt::sim::kSearchRuns));
#endif
}

// Each run starts alike: a refused run whose shared union results held most of the ceiling, run
// ahead of a command, changes none of that command's search runs, what each was charged, whether
// each was refused, nor its try.
TEST(HostSearchRuns, StartAlikeWhateverRanBefore)
{
    const char* before = "DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=1500000'";
    for (const char* args : {"USERREACTION --set NBINT=200000 --set 'KT_DBLKINT_SET1={1:200000}'",
                             "COMPRPERFCURVE --components A,B --set 'NCURVES={1:300000}'", "PIPE_INT --components A,B --set NPTS=1000000",
                             before}) {
        SCOPED_TRACE(args);
        const Searched alone = Search(args);
        EXPECT_EQ(Search(before).status, 3);
        const Searched after = Search(args);
        EXPECT_EQ(after.status, alone.status);
        EXPECT_EQ(after.last, alone.last);
        EXPECT_EQ(after.runs.size(), alone.runs.size());
        if (after.runs.size() != alone.runs.size()) continue;
        for (size_t i = 0; i < alone.runs.size(); ++i) {
            EXPECT_EQ(after.runs[i].value, alone.runs[i].value) << i;
            EXPECT_EQ(after.runs[i].charge, alone.runs[i].charge) << i;
            EXPECT_EQ(after.runs[i].refused, alone.runs[i].refused) << i;
        }
    }
}

#if !defined(_WIN32) && !defined(KT_HOST_ASAN)
// Over every class's sensible run (the README's): its first integer item that sizes what is refused
// given large, beside every other integer item of the class written out at the value the class
// gives it. The try keeps each of those words as written, and lists.
struct Written {
    std::string run;    // the command, the class first
    std::string large;  // the item given large
    std::vector<std::string> kept;  // `ITEM=VALUE`, each as written
};
void PrintTo(const Written& w, std::ostream* os) { *os << w.run.substr(0, w.run.find(' ')) << " " << w.large; }

std::vector<Written> EveryClassWritten()
{
    std::vector<Written> out;
    for (const std::string& run : kt_test::SensibleRuns(std::string(KT_PROJECT_ROOT) + "/README.md")) {
        const kt_test::HostArgs h = kt_test::ReadHostArgs(run);
        if (!h.error.empty()) continue;
        std::vector<std::pair<std::string, int>> items;
        {
            kt::sim::Run base(kt::sim::LinkedFactory(h.model), h.model);
            std::string error;
            if (!base.Model() || !base.Apply(h.options, error) || !base.Execute(h.options.level, h.options.context, &error)) continue;
            if (KT_Container* top = base.Model()->AsContainer())
                for (KT_Containable* p : top->Properties()) {
                    auto* v = dynamic_cast<KT_VarParamProp*>(p);
                    const std::string path = kt::sim::PathOf(p, base.Model());
                    if (!v || v->AsMatrix() || path.empty() || path.find_first_of(".($") != std::string::npos ||
                        v->Raw().ValueType() != XRValue::TInteger || run.find(" " + path + "=") != std::string::npos ||
                        run.find("'" + path + "=") != std::string::npos)
                        continue;
                    items.emplace_back(path, v->Raw().Integer());
                }
        }
        // The first that sizes a set or an array that the ceiling on elements refuses.
        for (const auto& [path, value] : items) {
            const kt_test::HostArgs big = kt_test::ReadHostArgs(run + " --set " + path + "=20000000");
            kt::sim::Run r(kt::sim::LinkedFactory(big.model), big.model);
            std::string error;
            if (!r.Model()) break;
            if (r.Apply(big.options, error)) r.Execute(big.options.level, big.options.context, &error);
            if (!kt::SizedFromGiven(path + "=20000000")) continue;
            Written w{run, path, {}};
            for (const auto& [other, at] : items)
                if (other != path) {
                    w.kept.push_back(other + "=" + std::to_string(at));
                    w.run += " --set " + w.kept.back();
                }
            w.run += " --set " + path + "=20000000";
            out.push_back(std::move(w));
            break;
        }
        kt::ClearJournal();
    }
    return out;
}

class EveryClassTry : public ::testing::TestWithParam<Written> {};

INSTANTIATE_TEST_SUITE_P(Classes, EveryClassTry, ::testing::ValuesIn(EveryClassWritten()),
                         [](const ::testing::TestParamInfo<Written>& i) {
                             std::string name = i.param.run.substr(0, i.param.run.find(' ')) + "_" + i.param.large;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_P(EveryClassTry, KeepsEveryValueWrittenOutAndLists)
{
    const Written& w = GetParam();
    const Searched s = Search(w.run);
    if (s.status != 3) GTEST_SKIP() << "not refused at these ceilings: " << s.status;
    const std::string tried = Followed(s.last);
    ASSERT_FALSE(tried.empty()) << s.last;
    const std::vector<std::string> words = kt::test::ShellWords(tried);
    for (const std::string& k : w.kept) EXPECT_NE(std::find(words.begin(), words.end(), k), words.end()) << k << ": " << s.last;
    EXPECT_EQ(Search(tried).status, 0) << s.last;
}
#endif

}  // namespace
