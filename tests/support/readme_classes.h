#pragma once
// The README's classes section: each table row's class names with its last cell, and each
// command of the block under the table (the sensible run of each class) by the class it runs.
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kt_test {

// A row names a value of a run as `PATH=NUMBER`, for the class it last named, or for every class
// of the row before it names one.
struct ClassesSection {
    std::map<std::string, std::string> rows;
    std::map<std::string, std::string> commands;
    std::map<std::string, std::set<std::string>> named;
};

inline void ReadNamedValues(const std::set<std::string>& classes, const std::string& cell, ClassesSection& s)
{
    static const std::regex quoted("`([^`]*)`");
    static const std::regex value(R"([A-Za-z][A-Za-z0-9_.(),"]*=[-+]?[0-9][0-9.eE+-]*)");
    std::set<std::string> current = classes;
    for (std::sregex_iterator i(cell.begin(), cell.end(), quoted), end; i != end; ++i) {
        const std::string word = (*i)[1];
        if (classes.count(word)) current = {word};
        else if (std::regex_match(word, value))
            for (const std::string& c : current) s.named[c].insert(word);
    }
}

inline ClassesSection ReadClassesSection(const std::string& readme, std::vector<std::string>& errors)
{
    std::ifstream in(readme);
    if (!in) errors.push_back("cannot read " + readme);
    static const std::regex command(R"(build/bin/modelhost (\S+)((?:\s.*\S)?)\s+# exit 0\s*)");
    static const std::regex name("`([A-Z0-9_]+)`");
    ClassesSection s;
    bool inSection = false, inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## Classes", 0) == 0) inSection = true;
        // The section's own subheadings ("### The runs") stay in it; the sub-models' needs follow it.
        else if (inSection && (line.rfind("## ", 0) == 0 || line == "### What the sub-models need")) break;
        if (!inSection) continue;
        if (line.rfind("```", 0) == 0) inBlock = !inBlock;
        std::smatch m;
        if (inBlock && std::regex_match(line, m, command)) {
            if (!s.commands.emplace(m[1], m[2]).second) errors.push_back("two sensible runs of " + m[1].str());
        } else if (inBlock && line.find("modelhost") != std::string::npos) {
            errors.push_back("a sensible run that does not end with exit 0: " + line);
        } else if (!inBlock && line.rfind("| ", 0) == 0 && line.rfind("| Family", 0) != 0) {
            std::vector<std::string> cells;
            std::stringstream split(line.substr(1));
            for (std::string cell; std::getline(split, cell, '|');) cells.push_back(cell);
            if (cells.size() < 4) continue;
            std::set<std::string> classes;
            for (std::sregex_iterator i(cells[1].begin(), cells[1].end(), name), end; i != end; ++i) {
                s.rows[(*i)[1]] = cells[3];
                classes.insert((*i)[1]);
            }
            ReadNamedValues(classes, cells[3], s);
        }
    }
    return s;
}

// Each sensible run as the host's arguments, the class first.
inline std::vector<std::string> SensibleRuns(const std::string& readme)
{
    std::vector<std::string> errors;
    std::vector<std::string> runs;
    for (const auto& [model, args] : ReadClassesSection(readme, errors).commands) runs.push_back(model + args);
    return runs;
}

}  // namespace kt_test
