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

// The host's arguments (the model first), written for a POSIX shell. Names compare as the host
// compares them only as far as the recorded configurations need: each is given once.
inline HostArgs ReadHostArgs(const std::string& args)
{
    HostArgs h;
    const std::vector<std::string> words = kt::test::ShellWords(args);
    if (words.empty() || words[0].empty() || words[0][0] == '-') {
        h.error = "no model";
        return h;
    }
    h.model = words[0];
    kt::sim::Options& o = h.options;
    auto split = [](const std::string& s, std::string& lhs, std::string& rhs) {
        bool quoted = false;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '"') quoted = !quoted;
            else if (s[i] == '=' && !quoted) {
                lhs = s.substr(0, i);
                rhs = s.substr(i + 1);
                return !lhs.empty();
            }
        }
        return false;
    };
    auto names = [](const std::string& s) {
        std::vector<std::string> out;
        size_t i = 0;
        while (i <= s.size()) {
            size_t j = s.find(',', i);
            if (j == std::string::npos) j = s.size();
            std::string n = s.substr(i, j - i);
            const size_t b = n.find_first_not_of(" \t"), e = n.find_last_not_of(" \t");
            out.push_back(b == std::string::npos ? "" : n.substr(b, e - b + 1));
            i = j + 1;
        }
        return out;
    };
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& a = words[i];
        if (a == "--residuals") continue;
        if (i + 1 >= words.size()) {
            h.error = a + " needs a value";
            return h;
        }
        const std::string& v = words[++i];
        std::string lhs, rhs;
        if (a == "--components") {
            o.components = names(v);
            o.haveComponents = true;
        } else if (a == "--level" || a == "--context") {
            (a == "--level" ? o.level : o.context) = std::stoi(v);
        } else if (!split(v, lhs, rhs)) {
            h.error = "malformed " + a + ": " + v;
            return h;
        } else if (a == "--connect") {
            o.connections.emplace_back(lhs, names(rhs));
        } else if (a == "--set") {
            o.sets.emplace_back(lhs, rhs);
        } else if (a == "--value") {
            o.values.emplace_back(lhs, rhs);
        } else if (a == "--list-option") {
            o.listOptions.emplace_back(lhs, rhs);
        } else if (a == "--structure") {
            o.structures.emplace_back(lhs, rhs);
        } else {
            h.error = "unknown option: " + a;
            return h;
        }
    }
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
