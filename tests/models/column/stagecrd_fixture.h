#pragma once
// Readings of the petroleum stage's listing that its test files share.
#include "model_run.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kt_test::stagecrd {

// The harness's names the stage's test files use.
using kt_test::Check;
using kt_test::ExpectBalanced;
using kt_test::ExpectConforms;
using kt_test::Lines;
using kt_test::ListingLine;
using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Num;
using kt_test::OwnBlock;
using kt_test::Pairs;

// Equation lines of the top block stating `name` (every arm of a run-time conditional counts).
inline int Stated(const std::string& block, const std::string& name)
{
    int n = 0;
    for (const std::string& l : Lines(block, "eq "))
        if (l.find(" " + name + " g+") != std::string::npos) ++n;
    for (const std::string& l : Lines(block, "proc "))
        if (l.find(" " + name + "[") != std::string::npos) ++n;
    return n;
}

// Distinct equation indices of one group, procedure equations included.
inline int IndicesOfGroup(const std::string& block, int k)
{
    std::set<int> idx;
    const std::string g = " g+" + std::to_string(k);
    for (const char* kind : {"eq ", "proc "})
        for (const std::string& l : Lines(block, kind)) {
            size_t at = l.find(g);
            if (at != std::string::npos && (l[at + g.size()] == ':' || l[at + g.size()] == ' '))
                idx.insert(std::stoi(l.substr(l.find(' ') + 1)));
        }
    return static_cast<int>(idx.size());
}

inline std::string MissingNames()
{
    std::string s;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing) s += e.text + "\n";
    return s;
}

}  // namespace kt_test::stagecrd
