#pragma once
// Readings of the petroleum stage's listing that its test files share.
#include "model_run.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kt_test::stagecrd {

// The top model's block of a listing.
inline std::string TopBlock(const ModelRun& r)
{
    std::string text = r.run->Listing();
    size_t next = text.find("\nmodel ");
    return next == std::string::npos ? text : text.substr(0, next + 1);
}

inline std::vector<std::string> Lines(const std::string& text, const std::string& start)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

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
