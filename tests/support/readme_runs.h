#pragma once
// The sensible run of each class as the README gives it (the block under "### The runs"), each
// as the host's arguments, the class first.
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace kt_test {

inline std::vector<std::string> SensibleRuns(const std::string& readme)
{
    static const std::regex command(R"(build/bin/modelhost (\S.*\S)\s+# exit 0\s*)");
    std::ifstream in(readme);
    std::vector<std::string> runs;
    bool inRuns = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("### ", 0) == 0) inRuns = line == "### The runs";
        std::smatch m;
        if (inRuns && std::regex_match(line, m, command)) runs.push_back(m[1]);
    }
    return runs;
}

}  // namespace kt_test
