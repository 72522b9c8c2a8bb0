#pragma once
// Reading a curve model's listing: its equation and call lines as "name@group", and the
// operands of one call line.
#include "kt_journal.h"
#include "model_run.h"

#include <algorithm>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kt_test {

// "KT_Eqn13@3" per eq line and per proc line of the first model block (a call's outputs give one
// line each: "[1]".."[3]" are dropped, so a call with three outputs shows three times).
inline std::vector<std::string> Stated(const std::string& listing)
{
    std::vector<std::string> out;
    std::istringstream in(listing);
    std::string line;
    static const std::regex re(R"(^(?:eq|proc) \d+ (KT_Eqn\d+)(?:\[\d+\])? g\+(\d+)[: ])");
    std::smatch m;
    while (std::getline(in, line)) {
        if (line.rfind("status ", 0) == 0) break;
        if (std::regex_search(line, m, re)) out.push_back(std::string(m[1]) + "@" + std::string(m[2]));
    }
    return out;
}

// Names with one group: {"KT_Eqn13", ...} at g+k.
inline std::vector<std::string> At(int group, std::initializer_list<int> numbers)
{
    std::vector<std::string> out;
    for (int n : numbers) out.push_back("KT_Eqn" + std::to_string(n) + "@" + std::to_string(group));
    return out;
}

inline std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The operands after "in " on the first proc line of a statement (output first: "out X in ...").
inline std::vector<std::string> CallOperands(const std::string& listing, const std::string& name)
{
    std::string line = ListingLine(listing, " " + name + "[1] ");
    std::vector<std::string> out;
    size_t at = line.find(": out ");
    if (at == std::string::npos) return out;
    std::istringstream in(line.substr(at + 2));
    std::string w;
    while (in >> w)
        if (w != "out" && w != "in") out.push_back(w);
    return out;
}

// Operands that start with a prefix ("HEADTAB(" for a table's elements), in their order.
inline std::vector<std::string> Only(const std::vector<std::string>& operands, const std::string& prefix)
{
    std::vector<std::string> out;
    for (auto& o : operands)
        if (o.rfind(prefix, 0) == 0) out.push_back(o);
    return out;
}

inline bool HasOrdinal(const std::string& listing, int ordinal)
{
    auto o = AssignmentOrdinals(listing);
    return std::find(o.begin(), o.end(), ordinal) != o.end();
}

// One option set of a curve model and the statements it states, in order, with their groups.
struct Stating {
    const char* what;
    Pairs sets;
    std::vector<std::string> expected;
};

// Both passes state exactly those, the counts agreeing.
inline void ExpectStates(const std::string& model, const Stating& s)
{
    ModelRun r(model, MakeConfig(s.what, {"A", "B"}, s.sets));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(Stated(r.run->Listing()), s.expected) << s.what;
    const std::string n = std::to_string(s.expected.size());
    EXPECT_NE(r.run->Listing().find("status count=" + n + " symbolic=" + n), std::string::npos);
}

// What the calls of the first model block should add to the nonzero total: per output line,
// its solver inputs and itself.
inline int CallNonZeros(const std::string& listing)
{
    int n = 0;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("status ", 0) == 0) break;
        if (line.rfind("proc ", 0) != 0) continue;
        size_t at = line.find(" in");
        std::istringstream ops(at == std::string::npos ? std::string() : line.substr(at + 3));
        std::string w;
        ++n;
        while (ops >> w) ++n;
    }
    return n;
}

// Linear interpolation on curve 1 of a table sent curve fastest: point j at (j - 1) * curves.
inline double CurveOneAt(const double* values, const double* flows, int curves, int points, double x)
{
    double y = values[0];
    for (int j = 1; j < points; ++j) {
        const double x0 = flows[(j - 1) * curves], x1 = flows[j * curves];
        const double y0 = values[(j - 1) * curves], y1 = values[j * curves];
        if (x >= x0 && x <= x1) y = y0 + (x - x0) / (x1 - x0) * (y1 - y0);
    }
    return y;
}

// The calls' nonzero total as the counting pass added it, against the listing's call lines.
inline void ExpectCallNonZeros(const std::string& model, const Pairs& sets)
{
    ModelRun r(model, MakeConfig("nonzeros", {"A", "B"}, sets));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_GT(r.top().procNonZeros, 0);
    EXPECT_EQ(r.top().procNonZeros, CallNonZeros(r.run->Listing()));
}

// Each procedure equation the journal holds, "name[k]" -> (call identifier, call flag).
inline std::map<std::string, std::pair<int, int>> CallMarks()
{
    std::map<std::string, std::pair<int, int>> out;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::ProcEquation) out[e.text] = {e.c, e.extra().d};
    return out;
}

}  // namespace kt_test
