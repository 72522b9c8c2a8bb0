// What the README quotes the host as printing for a command is what the host prints for it. The
// README writes such a claim as "`CMD` ends `TEXT`" (the last message), "`CMD` gives `TEXT`" (any
// message), chained with "and" ("`CMD` gives `A` and ends `B`"), or "`CMD` gives:" before a code
// block of messages, or as a row "| `CMD` | `TEXT` |" of a table headed "| given | try |", which
// reads as "`CMD` ends `TEXT`". A `…` in TEXT stands for any text; the figures move with the host,
// the form does not.
#include <gtest/gtest.h>

#include "host_program.h"
#include "model_classes.h"
#include "shell_words.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// A message line holds a quote: its parts between `…` in order, the first at the line's start or
// after a ": " unless the quote starts with `…`, the last at its end unless it ends with one. So a
// figure is matched whole: `try --set NSTAGE=1500` is not a line that offers 15000.
bool Holds(const std::string& line, const std::string& quote)
{
    static const std::string ellipsis = "…";
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t next = quote.find(ellipsis, at);
        parts.push_back(quote.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + ellipsis.size();
    }
    const std::string& last = parts.back();
    const bool openEnd = parts.size() > 1 && last.empty();
    for (size_t start = line.find(parts.front()); start != std::string::npos; start = line.find(parts.front(), start + 1)) {
        if (!parts.front().empty() && start != 0 && (start < 2 || line.compare(start - 2, 2, ": ") != 0)) continue;
        size_t at = start + parts.front().size();
        bool found = true;
        for (size_t k = 1; k < parts.size() && found; ++k) {
            size_t next = line.find(parts[k], at);
            if (k + 1 == parts.size() && !openEnd)
                next = line.size() >= at + last.size() && line.compare(line.size() - last.size(), last.size(), last) == 0
                           ? line.size() - last.size()
                           : std::string::npos;
            found = next != std::string::npos;
            if (found) at = next + parts[k].size();
        }
        if (found && (openEnd || at == line.size())) return true;
    }
    return false;
}

#if !defined(_WIN32)
struct Quote {
    int line;          // where the README says it
    bool last;         // "ends": the last message; "gives": any
    std::string text;  // without a leading "modelhost: "
};

struct Claim {
    std::string command;  // the host's arguments, written for a POSIX shell
    std::vector<Quote> quotes;
};

void PrintTo(const Claim& c, std::ostream* os) { *os << c.command; }

const std::string kPrefix = "modelhost: ";

std::string Unprefixed(const std::string& s) { return s.rfind(kPrefix, 0) == 0 ? s.substr(kPrefix.size()) : s; }

bool IsClass(const std::string& name)
{
    for (const char* c : kt::test::kModelClasses)
        if (name == c) return true;
    return false;
}

struct Paragraph {
    int line;
    std::string text;
    std::vector<std::string> block;  // the code block right after it
    bool blockRead = false;
};

// A row of a table of tries, "| `CMD` | `TEXT` |", as the sentence it stands for; empty where the
// row is not one command and one message.
std::string TryRowClaim(const std::string& row)
{
    static const std::regex form(R"(\|\s*(`[^`]+`)\s*\|\s*(`[^`]+`)\s*\|\s*)");
    std::smatch m;
    return std::regex_match(row, m, form) ? m[1].str() + " ends " + m[2].str() : std::string();
}

// README text's prose, its lines joined into paragraphs, so that a quote wrapped over two lines
// reads as one; each row of a table of tries is a paragraph of its own.
std::vector<Paragraph> Paragraphs(std::istream& in)
{
    std::vector<Paragraph> paragraphs;
    bool inBlock = false, open = false, tries = false;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (line.rfind('|', 0) != 0) tries = false;
        if (line.rfind("```", 0) == 0) {
            if (inBlock && !paragraphs.empty()) paragraphs.back().blockRead = true;
            inBlock = !inBlock;
            open = false;
        } else if (inBlock) {
            if (!paragraphs.empty() && !paragraphs.back().blockRead) paragraphs.back().block.push_back(line);
        } else if (line.find_first_not_of(' ') == std::string::npos) {
            open = false;
        } else if (!open && line == "| given | try |") {
            tries = true;
        } else if (tries) {
            const std::string claim = TryRowClaim(line);
            paragraphs.push_back({n, claim.empty() ? line : claim, {}});
        } else if (open) {
            paragraphs.back().text += " " + line.substr(line.find_first_not_of(' '));
        } else {
            paragraphs.push_back({n, line, {}});
            open = true;
        }
    }
    return paragraphs;
}

std::vector<Paragraph> ReadmeParagraphs()
{
    std::ifstream in(std::string(KT_PROJECT_ROOT) + "/README.md");
    return Paragraphs(in);
}

// The claims of README text by command, each command once however many places quote it.
std::vector<Claim> Claims(const std::vector<Paragraph>& paragraphs)
{
    std::map<std::string, Claim> byCommand;
    std::vector<std::string> order;
    for (const Paragraph& p : paragraphs) {
        struct Span {
            size_t begin, end;  // the text between the backticks
        };
        std::vector<Span> spans;
        for (size_t at = p.text.find('`'); at != std::string::npos;) {
            const size_t close = p.text.find('`', at + 1);
            if (close == std::string::npos) break;
            spans.push_back({at + 1, close});
            at = p.text.find('`', close + 1);
        }
        auto between = [&](size_t i) {
            return i + 1 < spans.size() ? p.text.substr(spans[i].end + 1, spans[i + 1].begin - 1 - spans[i].end - 1) : p.text.substr(spans[i].end + 1);
        };
        for (size_t i = 0; i < spans.size(); ++i) {
            const std::string command = p.text.substr(spans[i].begin, spans[i].end - spans[i].begin);
            if (command.find(' ') == std::string::npos || !IsClass(command.substr(0, command.find(' ')))) continue;
            std::vector<Quote> quotes;
            if (i + 1 == spans.size() && between(i) == " gives:")
                for (const std::string& m : p.block) quotes.push_back({p.line, false, Unprefixed(m)});
            for (size_t j = i; j + 1 < spans.size(); ++j) {
                std::string verb = between(j);
                if (verb.rfind(" and", 0) == 0 && j > i) verb = verb.substr(4);
                if (verb != " ends " && verb != " gives ") break;
                const Span& q = spans[j + 1];
                quotes.push_back({p.line, verb == " ends ", Unprefixed(p.text.substr(q.begin, q.end - q.begin))});
            }
            if (quotes.empty()) continue;
            if (!byCommand.count(command)) order.push_back(command);
            Claim& c = byCommand[command];
            c.command = command;
            c.quotes.insert(c.quotes.end(), quotes.begin(), quotes.end());
        }
    }
    std::vector<Claim> claims;
    for (const std::string& c : order) claims.push_back(byCommand[c]);
    return claims;
}

std::vector<Claim> ReadmeClaims() { return Claims(ReadmeParagraphs()); }

// A row of a table of tries is a claim on the command's last message, its `…` read as in prose,
// and the same command quoted in prose too is one claim; a row of another table is no claim, nor
// a row whose cells hold more than one quote each.
TEST(ReadmeQuotes, ATryTableRowEndsWithItsTry)
{
    std::istringstream text("`STAGE --components A,B --set NR=200000` gives `POW(1).REACTIONS …`.\n"
                            "\n"
                            "| given | try |\n"
                            "|---|---|\n"
                            "| `STAGE --components A,B --set NR=200000` | `no value to try: at NR=… the passes fail: …` |\n"
                            "| `PIPE_INT --components A,B --set NPTS=7` and more | `try x` |\n"
                            "| `PIPE_INT --components A,B --set NPTS=1000000` | `try build/bin/modelhost PIPE_INT --components A,B --set NPTS=4900` |\n"
                            "\n"
                            "| Message | Exit |\n"
                            "|---|---|\n"
                            "| `STAGE --components A,B --set NR=2` | `try build/bin/modelhost STAGE` |\n");
    const std::vector<Claim> claims = Claims(Paragraphs(text));
    ASSERT_EQ(claims.size(), 2u);
    const Claim& stage = claims[0];
    EXPECT_EQ(stage.command, "STAGE --components A,B --set NR=200000");
    ASSERT_EQ(stage.quotes.size(), 2u);
    EXPECT_FALSE(stage.quotes[0].last);
    EXPECT_TRUE(stage.quotes[1].last);
    EXPECT_EQ(stage.quotes[1].line, 5);
    EXPECT_TRUE(Holds("no value to try: at NR=1700 the passes fail: no element (1) of POW(1).MW", stage.quotes[1].text));
    EXPECT_FALSE(Holds("try build/bin/modelhost STAGE --components A,B --set NR=17000", stage.quotes[1].text));
    const Claim& pipe = claims[1];
    EXPECT_EQ(pipe.command, "PIPE_INT --components A,B --set NPTS=1000000");
    ASSERT_EQ(pipe.quotes.size(), 1u);
    EXPECT_TRUE(pipe.quotes[0].last);
    EXPECT_EQ(pipe.quotes[0].text, "try build/bin/modelhost PIPE_INT --components A,B --set NPTS=4900");
}

struct HostRun {
    int status = -1;
    std::vector<std::string> messages;  // each without its "modelhost: "
    std::set<std::string> listed;       // the lines asked for that the listing holds
};

// A run of the host. The listing is read as it comes and not kept, and only where lines of it are
// asked for: a run at the ceiling lists a million lines.
HostRun RunModelhost(const std::string& args, const std::vector<std::string>& lines = {})
{
    HostRun r;
    char errPath[] = "/tmp/readme_messages_XXXXXX";
    const int fd = mkstemp(errPath);
    if (fd < 0) return r;
    close(fd);
    const std::string out = lines.empty() ? " >/dev/null" : "";
    if (FILE* p = popen((kt_test::ProgramDir() + "/modelhost " + args + " 2>" + errPath + out).c_str(), "r")) {
        char* buf = nullptr;
        size_t size = 0;
        for (ssize_t got; (got = getline(&buf, &size, p)) > 0;) {
            std::string line(buf, static_cast<size_t>(got));
            if (line.back() == '\n') line.pop_back();
            if (std::find(lines.begin(), lines.end(), line) != lines.end()) r.listed.insert(line);
        }
        free(buf);
        const int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    std::ifstream err(errPath);
    // A try names the program as it was called: here the build's, where the README's is build/bin/modelhost.
    const std::string called = "try " + kt_test::ProgramDir() + "/modelhost ";
    for (std::string line; std::getline(err, line);) {
        line = Unprefixed(line);
        if (line.rfind(called, 0) == 0) line = "try build/bin/modelhost " + line.substr(called.size());
        r.messages.push_back(line);
    }
    unlink(errPath);
    return r;
}

// The host's messages, each without its "modelhost: ".
std::vector<std::string> Messages(const std::string& args) { return RunModelhost(args).messages; }

// A value to try or a figure in MiB comes from runs at the ceilings, seconds each.
[[maybe_unused]] bool AtTheCeilings(const Claim& c)
{
    for (const Quote& q : c.quotes)
        if (q.text.find("try ") != std::string::npos || q.text.find(" MiB") != std::string::npos) return true;
    return false;
}

// A word as a POSIX shell reads it back: quoted where it holds more than a plain word does.
std::string ShellQuoted(const std::string& word)
{
    if (!word.empty() && word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.,=:/+-") == std::string::npos)
        return word;
    std::string quoted = "'";
    for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The command a value to try gives, as a user pastes it: its words after the program.
std::string Followed(const std::string& advice)
{
    const std::string program = "try build/bin/modelhost ";
    return advice.rfind(program, 0) == 0 ? advice.substr(program.size()) : std::string();
}

// Pasted as printed: quotes and all, nothing of the command it came from added.
TEST(ReadmeTries, AreTheWholeCommand)
{
    const struct {
        const char* advice;
        const char* followed;
    } cases[] = {
        {"try build/bin/modelhost PIPE_INT --components A,B --value DIAM=0.1 --set NPTS=4900",
         "PIPE_INT --components A,B --value DIAM=0.1 --set NPTS=4900"},
        {"try build/bin/modelhost STAGE --components A,B --set NR=15000 --set 'POW(1).NR=15000'",
         "STAGE --components A,B --set NR=15000 --set 'POW(1).NR=15000'"},
        // Not a command of this program: nothing to follow.
        {"try --set NPTS=4900", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Followed(c.advice), c.followed) << c.advice;
}

class ReadmeQuote : public ::testing::TestWithParam<Claim> {};

// The Windows host is not run: the README quotes the Linux one, and a 32-bit build's figures are
// smaller.
TEST_P(ReadmeQuote, IsWhatTheHostPrints)
{
    const Claim& c = GetParam();
#if defined(KT_HOST_ASAN)
    if (AtTheCeilings(c)) GTEST_SKIP() << "a run at the ceilings";
#endif
    const std::vector<std::string> messages = Messages(c.command);
    std::string printed;
    for (const std::string& m : messages) printed += "\n  " + m;
    for (const Quote& q : c.quotes) {
        bool held = false;
        if (q.last) held = !messages.empty() && Holds(messages.back(), q.text);
        else
            for (const std::string& m : messages) held = held || Holds(m, q.text);
        EXPECT_TRUE(held) << "README line " << q.line << ": " << c.command << (q.last ? " ends `" : " gives `") << q.text
                          << "`; the host printed:" << printed;
    }
}

INSTANTIATE_TEST_SUITE_P(Readme, ReadmeQuote, ::testing::ValuesIn(ReadmeClaims()));

// What the README says of a run outside the quoted forms: that it lists, what its listing holds, or
// a message of a command the sentence names apart or not at all. The words it says it in, and the
// run that shows it: a sentence reworded fails its row's words, one whose figures moved its run.
struct RunClaim {
    std::string says;  // in one paragraph, its lines joined
    std::string command;
    int status;
    std::vector<std::string> gives;  // messages, matched as the quotes are
    std::string ends;                // the last message, where one is said
    std::vector<std::string> lists;  // whole lines of the listing
    bool atTheCeilings = true;       // seconds and hundreds of MiB
};

void PrintTo(const RunClaim& c, std::ostream* os) { *os << c.command; }

const RunClaim kAtTheCeilings[] = {
    // The value to try is bracketed: the next level above it is refused.
    {"ends `modelhost: try build/bin/modelhost LHHW --components A,B --set NR=180 --set NTERM=180`, where 220 is refused",
     "LHHW --components A,B --set NR=220 --set NTERM=220", 3, {}, "", {}},
    {"`LHHW --components A,B --set NR=400 --set NTERM=400` ends `modelhost: try build/bin/modelhost LHHW --components A,B --set NR=180 --set NTERM=180`",
     "LHHW --components A,B --set NR=400 --set NTERM=400", 3, {}, "try build/bin/modelhost LHHW --components A,B --set NR=180 --set NTERM=180", {}},
    {"and so does `LHHW --components A,B --set NR=490 --set NTERM=490`, whose refused run filled the journal",
     "LHHW --components A,B --set NR=490 --set NTERM=490", 3, {"journal full: …"},
     "try build/bin/modelhost LHHW --components A,B --set NR=180 --set NTERM=180", {}},
    // The README names no command for it: a hostile run, its method none of the domain's.
    {"`SECTION(52).INTERIORNODES and 1023 more sets, …: set of 65536 elements refused: with the journal they would pass 640 MiB`",
     "DOMAINREV --set DISCRETIZATIONMETHOD=-5 --set NUMSECTIONS=65536 --set NUMPOLYPOINTS=65536 --set 'KT_POLYPOINT_SET1={0}'", 3,
     {"SECTION(52).INTERIORNODES and 1023 more sets, …: set of 65536 elements refused: with the journal they would pass 640 MiB …"}, "",
     {}},
    {"named by its element (`SPEC of DBLKINT(320576) not made` in `USERREACTION --set NBINT=1280000`) and, where the journal "
     "still has room, listed under it, marked (`assign #14 DBLKINT(320576).SPEC := 4 spec level=5 context=7 not made`, there past "
     "the first MiB, all the host writes of it)",
     "USERREACTION --set NBINT=1280000", 3, {"SPEC of DBLKINT(320576) not made: …", "listing cut at 1 MiB: …"}, "", {}},
};

// Messages of a command the quoted forms do not take for one, its first word no class.
const RunClaim kMessages[] = {
    {"`unknown model: PIPE_CD2 (the nearest classes: PIPE_CDP2, PIPE_CDP)`", "PIPE_CD2 --components A,B", 2,
     {"unknown model: PIPE_CD2 (the nearest classes: PIPE_CDP2, PIPE_CDP)"}, "", {}, false},
    {"`the class comes first: modelhost PIPE_CDP2 --components A,B`", "--components A,B PIPE_CDP2", 2,
     {"the class comes first: modelhost PIPE_CDP2 --components A,B"}, "", {}, false},
};

// Messages and listed lines beside a command given in a code block, too long for the sentence.
const std::string kZieglerNatta = "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
                                  "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
                                  "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}'";
const std::string kPropagation = " --set 'RS.REACTION(\"PROPAGATION\")=Yes'";
const std::string kAttributes = " --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}'";
const std::string kValve = "PSV_BASE --components A,B --value RHOL=30 --value RHOV=0.2 --value RHOLO=30 --value RHOVO=0.2 --value MW=30";

// Which of a site's data the passes read first is the order the compiler evaluates a call's
// arguments in; the host is built by the compiler that built this test.
#if defined(__clang__)
const char kFirstSiteDatum[] = "RS.K0_CP";
#else
const char kFirstSiteDatum[] = "RS.TR_CP";
#endif

const RunClaim kBesideABlock[] = {
    {"without the attributes the passes fail on the first missing (`no element (\"LSEFLOW\") of POLSCALES`)",
     kZieglerNatta + " --set RS.NSITES=1 --list-option SITES=1" + kPropagation, 4,
     {"no element (\"LSEFLOW\") of POLSCALES, sized by CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}"}, "", {}, false},
    {"the passes fail (`no element (\"CP\",2,\"C2H4\",\"C2H4\") of RS.TR_CP`, or `RS.K0_CP` as another compiler orders the reads)",
     kZieglerNatta + " --set RS.NSITES=1 --list-option SITES=2" + kAttributes + kPropagation, 4,
     {std::string("no element (\"CP\",2,\"C2H4\",\"C2H4\") of ") + kFirstSiteDatum +
      ", sized by RS.MONOMER(1)=C2H4, RS.NSITES=1, RS.REACTION(\"PROPAGATION\")=Yes; SITES=2 makes RS.NSITES=2"},
     "", {}, false},
    {"is an error (`unknown item: FSIMPLE(1).MW (FSIMPLE is an array with no element: …)`)",
     kValve + " --value 'FSIMPLE(1).MW=30' --set 'FLOW_CALC=Compressible Fluid'", 2,
     {"unknown item: FSIMPLE(1).MW (FSIMPLE is an array with no element: …)"}, "", {}, false},
    {"`STRIPPER --components A,B --set REBOILERTYPE=Kettle` lists `user REBOILERTYPE := \"Kettle\" text --set`, `assign #15 "
     "REBOILERTYPE := \"None\" text level=5 context=7 refused`",
     "STRIPPER --components A,B --set REBOILERTYPE=Kettle", 0, {}, "",
     {"user REBOILERTYPE := \"Kettle\" text --set", "assign #15 REBOILERTYPE := \"None\" text level=5 context=7 refused"}, false},
};

class ReadmeRun : public ::testing::TestWithParam<RunClaim> {};

TEST_P(ReadmeRun, IsWhatTheHostDoes)
{
    const RunClaim& c = GetParam();
    bool said = false;
    for (const Paragraph& p : ReadmeParagraphs()) said = said || p.text.find(c.says) != std::string::npos;
    EXPECT_TRUE(said) << "the README no longer says \"" << c.says << "\": reword the row with it";
#if defined(KT_HOST_ASAN)
    if (c.atTheCeilings) GTEST_SKIP() << "a run at the ceilings";
#endif
    const HostRun r = RunModelhost(c.command, c.lists);
    std::string printed;
    for (const std::string& m : r.messages) printed += "\n  " + m;
    EXPECT_EQ(r.status, c.status) << printed;
    for (const std::string& q : c.gives)
        EXPECT_TRUE(std::any_of(r.messages.begin(), r.messages.end(), [&](const std::string& m) { return Holds(m, q); }))
            << "gives `" << q << "`; the host printed:" << printed;
    if (!c.ends.empty()) {
        EXPECT_TRUE(!r.messages.empty() && Holds(r.messages.back(), c.ends)) << "ends `" << c.ends << "`; the host printed:" << printed;
    }
    for (const std::string& l : c.lists) EXPECT_TRUE(r.listed.count(l)) << "lists `" << l << "`";
}

INSTANTIATE_TEST_SUITE_P(Ceilings, ReadmeRun, ::testing::ValuesIn(kAtTheCeilings));
INSTANTIATE_TEST_SUITE_P(Readme, ReadmeRun, ::testing::ValuesIn(kMessages));
INSTANTIATE_TEST_SUITE_P(Blocks, ReadmeRun, ::testing::ValuesIn(kBesideABlock));

// Each README command quoted as ending with a value to try, and that try as the README quotes it.
struct TryClaim {
    std::string command;
    std::string advice;
};

void PrintTo(const TryClaim& c, std::ostream* os) { *os << c.command; }

std::vector<TryClaim> ReadmeTries()
{
    std::vector<TryClaim> tries;
    std::set<std::string> seen;
    auto add = [&](const std::string& command, const std::string& advice) {
        if (advice.rfind("try ", 0) == 0 && seen.insert(command).second) tries.push_back({command, advice});
    };
    for (const Claim& c : ReadmeClaims())
        for (const Quote& q : c.quotes)
            if (q.last) add(c.command, q.text);
    for (const RunClaim& c : kAtTheCeilings) add(c.command, c.ends);
    return tries;
}

class ReadmeTry : public ::testing::TestWithParam<TryClaim> {};

// A value to try lists when followed, or its own run's value to try does. The README's quote is
// followed, not a run of its command: the quotes above hold it to what the host prints.
TEST_P(ReadmeTry, ListsWithinTwoRuns)
{
#if defined(KT_HOST_ASAN)
    GTEST_SKIP() << "a run at the ceilings";
#endif
    std::string command = GetParam().command;
    std::string advice = GetParam().advice;
    if (advice.find("…") != std::string::npos) {
        const std::vector<std::string> messages = Messages(command);
        ASSERT_FALSE(messages.empty()) << command;
        advice = messages.back();
    }
    std::string trail;
    HostRun r;
    for (int run = 1; run <= 2; ++run) {
        command = Followed(advice);
        r = RunModelhost(command);
        trail += "\n  " + command + ": exit " + std::to_string(r.status) + (r.messages.empty() ? "" : ", " + r.messages.back());
        if (r.status != 3 || r.messages.empty() || r.messages.back().rfind("try ", 0) != 0) break;
        advice = r.messages.back();
    }
    EXPECT_EQ(r.status, 0) << GetParam().command << " followed:" << trail;
}

INSTANTIATE_TEST_SUITE_P(Followed, ReadmeTry, ::testing::ValuesIn(ReadmeTries()));

#endif

// A reworded claim the reader no longer sees would drop out unseen: the README quotes 86 messages
// of 75 commands in the forms above, 12 of them ending with a value to try that is followed.
TEST(ReadmeQuotes, NoneKnownIsLost)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the README is read on the Linux host";
#else
    const std::vector<Claim> claims = ReadmeClaims();
    size_t quotes = 0;
    for (const Claim& c : claims) quotes += c.quotes.size();
    EXPECT_GE(claims.size(), 75u);
    EXPECT_GE(quotes, 86u);
    EXPECT_GE(ReadmeTries().size(), 12u);
#endif
}

// The matching itself, on lines as the host writes them.
TEST(ReadmeQuotes, MatchWholeFiguresAndPartsInOrder)
{
    const std::string tryLine = "try --set NSTAGE=15000";
    const std::string failed = "STAGE: counting pass failed: no element (1) of POW(1).MW";
    struct Case {
        std::string line, quote;
        bool holds;
    } cases[] = {
        {tryLine, "try --set NSTAGE=15000", true},
        {tryLine, "try --set NSTAGE=1500", false},  // a figure is matched whole
        {"try --set NSTAGE=1500 --set X=2", "try --set NSTAGE=1500", false},
        {failed, "no element (1) of POW(1).MW", true},
        {failed, "element (1) of POW(1).MW", false},
        {failed, "STAGE: counting pass failed: …", true},
        {failed, "… pass failed: …", true},
        {failed, "…failed: no element (1) of POW", false},
        {failed, "STAGE: … no element (1) of POW(1).MW", true},
        {failed, "POW(1).MW … STAGE", false},  // parts in order
        {"A, 3492 elements, 478 MiB; B", "…; most of it held by …", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Holds(c.line, c.quote), c.holds) << c.line << " / " << c.quote;
}

}  // namespace
