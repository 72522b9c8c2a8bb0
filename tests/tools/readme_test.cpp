// The README's host commands run as written, from the project root, and end with the exit status
// the README gives beside each.
#include <gtest/gtest.h>

#include "host_program.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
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
    while (std::getline(lines, line)) printed.push_back(line.rfind("  ", 0) == 0 ? line.substr(2) : line);
    EXPECT_EQ(printed, readme);
#endif
}

}  // namespace
