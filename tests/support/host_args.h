#pragma once
// A host command read into the harness's options as the host reads it, so that a check can run the
// recorded host configurations in-process, with the journal at hand.
#include "ktsim.h"
#include "shell_words.h"

#include <fstream>
#include <string>
#include <vector>

namespace kt_test {

struct HostArgs {
    std::string model;
    kt::sim::Options options;
    std::string error;  // what the host would refuse (it lists nothing then)
};

// The host's arguments (the model first), written for a POSIX shell, read as the host reads them.
inline HostArgs ReadHostArgs(const std::string& args)
{
    HostArgs h;
    kt::sim::HostArguments given;
    if (!kt::sim::ReadHostArguments(kt::test::ShellWords(args), given, h.error)) return h;
    h.model = given.model;
    h.options = given.options;
    return h;
}

// The arguments of each "run" line of a file of recorded host configurations, in order.
inline std::vector<std::string> RecordedRuns(const std::string& file)
{
    std::vector<std::string> runs;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("run ", 0) == 0) runs.push_back(line.substr(4));
    }
    return runs;
}

}  // namespace kt_test
