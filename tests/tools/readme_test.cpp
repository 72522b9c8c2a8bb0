// The README's host commands run as written, from the project root, and end with the exit status
// the README gives beside each.
#include <gtest/gtest.h>

#include "host_program.h"
#include "model_classes.h"
#include "readme_classes.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#if !defined(_WIN32)
struct Command {
    int line;
    std::string args;
    int status;
};

constexpr const char kHost[] = "build/bin/modelhost";

// Every code-block line that runs the host must say how it ends: "... # exit N".
std::vector<Command> HostCommands(const std::string& readme, std::vector<std::string>& errors)
{
    std::ifstream in(readme);
    if (!in) errors.push_back("cannot read " + readme);
    static const std::regex ending(R"((.*\S)\s+# exit ([0-9]+)\s*)");
    std::vector<Command> commands;
    bool inBlock = false;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            continue;
        }
        const size_t at = line.find(std::string(kHost) + " ");
        if (!inBlock || at == std::string::npos) continue;
        std::smatch m;
        const std::string rest = line.substr(at + sizeof kHost - 1);
        if (std::regex_match(rest, m, ending))
            commands.push_back({n, m[1], std::stoi(m[2])});
        else
            errors.push_back("README line " + std::to_string(n) + " gives no '# exit N': " + line);
    }
    return commands;
}

// The classes section, its errors each a failure.
kt_test::ClassesSection ReadmeClasses()
{
    std::vector<std::string> errors;
    kt_test::ClassesSection s = kt_test::ReadClassesSection(std::string(KT_PROJECT_ROOT) + "/README.md", errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    return s;
}

struct Listing {
    int status = -1;
    long count = -1;        // the first block's `status count=N`
    std::string nonFinite;  // the first residual that is inf or NaN, with its block
    std::map<std::string, std::string> residuals;  // "BLOCK INDEX" to the value as printed
};

bool IsNumber(const std::string& value)
{
    return value != "inf" && value != "-inf" && value != "nan" && value != "-nan" && value != "n/a";
}

Listing ReadListing(const kt_test::HostResult& r)
{
    Listing l;
    l.status = r.status;
    std::istringstream lines(r.out);
    std::string block;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("model ", 0) == 0) block = line.substr(6, line.find(' ', 6) - 6);
        else if (line.rfind("status count=", 0) == 0 && l.count < 0) l.count = std::atol(line.c_str() + 13);
        else if (line.rfind("residual ", 0) == 0) {
            const std::string value = line.substr(line.find_last_of(' ') + 1);
            l.residuals[block + " " + line.substr(9, line.find(' ', 9) - 9)] = value;
            if (!IsNumber(value) && value != "n/a" && l.nonFinite.empty()) l.nonFinite = block + ": " + line;
        }
    }
    return l;
}

// Host runs four at a time: a Debug run is cheap, but there are a couple of hundred of them.
std::vector<Listing> RunAll(const std::vector<std::string>& args)
{
    std::vector<Listing> listings(args.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < 4; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < args.size();) listings[i] = ReadListing(kt_test::RunHost(args[i]));
        });
    for (std::thread& t : pool) t.join();
    return listings;
}

// The `--value` (or `--set`) words of a command, each with where it starts and ends in the command
// as written (a single-quoted value with its quotes), so that one can be left out and the rest run
// unchanged.
struct ValueWord {
    size_t begin, end;
    std::string value;  // as the host reads it: PATH=VALUE
};

std::vector<ValueWord> ValueWords(const std::string& args, const std::string& option = " --value ")
{
    std::vector<ValueWord> words;
    for (size_t at = args.find(option); at != std::string::npos; at = args.find(option, at + 1)) {
        const size_t from = at + option.size();
        const bool quoted = args[from] == '\'';
        const size_t close = args.find(quoted ? '\'' : ' ', from + 1);
        const size_t end = close == std::string::npos ? args.size() : close + (quoted ? 1 : 0);
        const std::string word = args.substr(from, end - from);
        words.push_back({at, end, quoted ? word.substr(1, word.size() - 2) : word});
    }
    return words;
}

// The commands of a README section, from its heading to the next heading of its level or above.
std::vector<Command> SectionCommands(const std::string& readme, const std::string& heading)
{
    auto level = [](const std::string& line) { return line.find_first_not_of('#'); };
    std::vector<int> lines;  // the section's line numbers
    std::ifstream in(readme);
    bool inSection = false, inBlock = false;
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        ++n;
        if (line.rfind("```", 0) == 0) inBlock = !inBlock;
        if (line == heading) inSection = true;
        else if (!inBlock && line.rfind('#', 0) == 0 && level(line) <= level(heading)) inSection = false;
        if (inSection) lines.push_back(n);
    }
    std::vector<std::string> errors;
    std::vector<Command> commands;
    for (const Command& c : HostCommands(readme, errors))
        if (std::binary_search(lines.begin(), lines.end(), c.line)) commands.push_back(c);
    return commands;
}

#endif

TEST(Readme, HostCommandsEndAsStated)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the README's commands are for the Linux host";
#else
    const std::string root = KT_PROJECT_ROOT;
    std::vector<std::string> errors;
    const std::vector<Command> commands = HostCommands(root + "/README.md", errors);
    for (const std::string& e : errors) ADD_FAILURE() << e;
    EXPECT_FALSE(commands.empty()) << "no host command in the README";
    for (const Command& c : commands) {
        // The test build's host stands for the one the README builds.
        const std::string cmd = "cd '" + root + "' && '" + kt_test::ProgramDir() + "/modelhost'" + c.args + " >/dev/null 2>&1";
        const int st = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == c.status)
            << "README line " << c.line << ":" << c.args << "\nends " << (WIFEXITED(st) ? WEXITSTATUS(st) : -1) << ", the README says "
            << c.status;
    }
#endif
}

// Every class has a sensible run in the classes section, or is made sensible only inside its
// container: the run ends with exit 0, its own block states equations (none where the row says it
// states none in any arm) and no block has a residual that is infinite or not a number.
TEST(Readme, EveryClassHasASensibleRun)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the README's commands are for the Linux host";
#else
    const kt_test::ClassesSection s = ReadmeClasses();
    std::vector<std::string> classes;
    for (const char* c : kt::test::kModelClasses) {
        const auto row = s.rows.find(c);
        if (row == s.rows.end()) {
            ADD_FAILURE() << c << " has no row in the classes table";
            continue;
        }
        const bool containerOnly = row->second.find("only inside") != std::string::npos;
        const bool run = s.commands.count(c) != 0;
        if (containerOnly && run) ADD_FAILURE() << c << ": a row that says only its container makes it sensible, and a run";
        if (!containerOnly && !run) ADD_FAILURE() << c << " has no sensible run";
        if (run) classes.push_back(c);
    }
    for (const auto& [name, args] : s.commands)
        if (!s.rows.count(name)) ADD_FAILURE() << "a sensible run of " << name << ", which has no row";

    std::vector<std::string> runs;
    for (const std::string& c : classes) runs.push_back(c + s.commands.at(c) + " --residuals");
    const std::vector<Listing> listings = RunAll(runs);

    for (size_t i = 0; i < classes.size(); ++i) {
        const std::string& c = classes[i];
        const Listing& l = listings[i];
        const bool none = s.rows.at(c).find("states no equation in any arm") != std::string::npos;
        SCOPED_TRACE("modelhost " + c + s.commands.at(c));
        EXPECT_EQ(l.status, 0);
        if (none) EXPECT_EQ(l.count, 0) << "the row says it states no equation";
        else EXPECT_GT(l.count, 0) << "its own block states no equation";
        EXPECT_EQ(l.nonFinite, "");
    }
#endif
}

// Each start value of a sensible run is needed: left out, a residual that was a number is not one
// (inf, NaN or n/a) or the run ends otherwise, as `EveryClassHasASensibleRun` would tell. A value
// given for what the run shows is named in its class's row instead, and not dropped here. A value
// nothing needs is a guess a user copies into a run of their own.
TEST(Readme, EverySensibleValueIsNeeded)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the README's commands are for the Linux host";
#else
    const kt_test::ClassesSection s = ReadmeClasses();
    struct Drop {
        std::string model, value;
        size_t whole, without;  // the runs with every value and without this one
    };
    std::vector<std::string> runs;
    std::vector<Drop> drops;
    for (const auto& [model, args] : s.commands) {
        const auto named = s.named.find(model);
        const size_t whole = runs.size();
        for (const ValueWord& w : ValueWords(args)) {
            if (named != s.named.end() && named->second.count(w.value)) continue;
            if (runs.size() == whole) runs.push_back(model + args + " --residuals");
            drops.push_back({model, w.value, whole, runs.size()});
            runs.push_back(model + args.substr(0, w.begin) + args.substr(w.end) + " --residuals");
        }
    }
    ASSERT_FALSE(drops.empty()) << "no sensible run gives a --value its row does not name";
    const std::vector<Listing> listings = RunAll(runs);
    for (const Drop& d : drops) {
        const Listing &whole = listings[d.whole], &without = listings[d.without];
        bool noticed = without.status != whole.status;
        for (const auto& [where, value] : whole.residuals) {
            const auto other = without.residuals.find(where);
            if (IsNumber(value) && (other == without.residuals.end() || !IsNumber(other->second))) noticed = true;
        }
        EXPECT_TRUE(noticed) << d.model << ": without --value " << d.value
                             << " every residual that is a number stays one and the status is the same;"
                                " leave it out, or name it in the row with why it is given";
    }
#endif
}

// A value a row names for its class is given in that class's run, with --value or --set: so a
// named value, which the test above does not drop, is not left out of the run unseen either.
TEST(Readme, ValuesARowNamesAreInItsRuns)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the README is read on the Linux host";
#else
    const kt_test::ClassesSection s = ReadmeClasses();
    ASSERT_FALSE(s.named.empty()) << "no row names a value";
    for (const auto& [model, values] : s.named) {
        const auto command = s.commands.find(model);
        if (command == s.commands.end()) {
            ADD_FAILURE() << "the row of " << model << " names values, and it has no sensible run";
            continue;
        }
        std::set<std::string> given;
        for (const char* option : {" --value ", " --set "})
            for (const ValueWord& w : ValueWords(command->second, option)) given.insert(w.value);
        for (const std::string& v : values)
            EXPECT_TRUE(given.count(v)) << "the row of " << model << " names " << v << ", which its run does not give";
    }
#endif
}

// The runs of what the sub-models need that are written with --residuals list none that is
// infinite or not a number: they give the start values a sub-model the command makes reads.
TEST(Readme, SubModelRunsWithResidualsAreFinite)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the README's commands are for the Linux host";
#else
    std::vector<std::string> runs;
    for (const Command& c : SectionCommands(std::string(KT_PROJECT_ROOT) + "/README.md", "### What the sub-models need"))
        if (c.status == 0 && c.args.find(" --residuals") != std::string::npos) runs.push_back(c.args);
    ASSERT_FALSE(runs.empty()) << "no run of what the sub-models need is written with --residuals";
    const std::vector<Listing> listings = RunAll(runs);
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(listings[i].status, 0) << runs[i];
        EXPECT_EQ(listings[i].nonFinite, "") << "modelhost" << runs[i];
    }
#endif
}

// The options --help prints, one line each, are the README's: the rows of its options table, the
// same forms with the same words.
TEST(Readme, HelpListsTheOptionsInTheReadmesWords)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the README is read on the Linux host";
#else
    std::ifstream in(std::string(KT_PROJECT_ROOT) + "/README.md");
    ASSERT_TRUE(in);
    // Rows "| `--NAME FORM` | WHAT IT DOES |" of the table under "## Options", read as the usage
    // writes them: "--NAME FORM: WHAT IT DOES".
    auto cell = [](std::string c) {
        c.erase(std::remove(c.begin(), c.end(), '`'), c.end());
        const size_t b = c.find_first_not_of(' '), e = c.find_last_not_of(' ');
        return b == std::string::npos ? std::string() : c.substr(b, e - b + 1);
    };
    std::vector<std::string> readme;
    bool options = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) options = line == "## Options";
        if (!options || line.rfind("| `--", 0) != 0) continue;
        const size_t bar = line.find(" | ");
        readme.push_back(cell(line.substr(1, bar - 1)) + ": " + cell(line.substr(bar + 3, line.rfind('|') - bar - 3)));
    }
    const kt_test::HostResult help = kt_test::RunHost("--help");
    ASSERT_EQ(help.status, 0);
    std::vector<std::string> printed;
    std::istringstream lines(help.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("usage: modelhost MODEL [options]", 0), 0u) << line;
    // The classes follow the options.
    while (std::getline(lines, line) && line.rfind("classes", 0) != 0) printed.push_back(line.rfind("  ", 0) == 0 ? line.substr(2) : line);
    EXPECT_EQ(printed, readme);
#endif
}

}  // namespace
