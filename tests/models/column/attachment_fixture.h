#pragma once
// What the tests of the two column attachments share: configurations with heat ports, the
// listing lines of one run, and balanced states checked equation by equation.
#include "kt_system.h"
#include "model_run.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace attachment_test {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::OwnBlock;
using kt_test::Pairs;

using Connections = std::vector<std::pair<std::string, std::vector<std::string>>>;

inline ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets, Connections conns = {},
                   Pairs values = {})
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = std::move(comps);
    c.connections = std::move(conns);
    c.sets = std::move(sets);
    c.values = std::move(values);
    return c;
}

// The heat ports by bit: 1 IN_HS connected, 2 OUT_HS connected.
inline Connections Ports(int bits)
{
    Connections c;
    if (bits & 1) c.push_back({"IN_HS", {"H1"}});
    if (bits & 2) c.push_back({"OUT_HS", {"H2"}});
    return c;
}

// The listing line of the n-th instance of an equation, from its name on.
inline std::string Line(const ModelRun& r, const std::string& name, int n = 0)
{
    const std::string text = OwnBlock(r);
    const std::string key = " " + name + " ";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        size_t start = text.rfind('\n', at) + 1;
        if (text.compare(start, 3, "eq ") != 0 && text.compare(start, 5, "proc ") != 0) continue;
        if (n-- == 0) return text.substr(at + 1, text.find('\n', at) - at - 1);
    }
    return "";
}

const std::vector<std::string> AB{"A", "B"};

// ---- tables of cases -------------------------------------------------------------------------

// The equations one configuration states: the model's own instances and some names' counts.
struct CountCase {
    ModelConfig config;
    int own;                           // the class's own equation instances
    std::map<std::string, int> names;  // instances per name (0: not stated)
};
inline std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.config.what; }

inline void ExpectCounts(const char* model, const CountCase& c)
{
    ModelRun r(model, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    EXPECT_EQ(static_cast<int>(r.Residuals().size()), c.own);
    for (auto& [name, n] : c.names) EXPECT_EQ(r.Count(name), n) << name;
}

// The top model's assignments: lines (from "assign #") present, prefixes absent.
struct AssignCase {
    ModelConfig config;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};
inline std::ostream& operator<<(std::ostream& os, const AssignCase& c) { return os << c.config.what; }

inline void ExpectAssignments(const char* model, const AssignCase& c)
{
    ModelRun r(model, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = OwnBlock(r);
    for (auto& line : c.present) EXPECT_NE(text.find("\nassign " + line), std::string::npos) << line << "\n" << text;
    for (auto& line : c.absent) EXPECT_EQ(text.find("\nassign " + line), std::string::npos) << line;
}

// The electrolyte options come with the component list; the run reads them there.
struct ChemCase {
    std::string what;
    std::string phases;
    const char* chemistry;  // the list's "CHEMISTRY" option, a set literal
    const char* approach;   // its "TRUE-COMP" option
    std::vector<std::string> present;  // listing lines
    std::vector<std::string> absent;
};
inline std::ostream& operator<<(std::ostream& os, const ChemCase& c) { return os << c.what; }

inline void ExpectChemistry(const char* model, const ChemCase& c)
{
    ModelRun r(model, Config(c.what, AB, {{"VALIDPHASES", c.phases}}), false);
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = dynamic_cast<KT_GENERICMODEL*>(r.model());
    ASSERT_NE(m, nullptr);
    m->ComponentList().Options().Set("CHEMISTRY", KT_StrSetValue(c.chemistry));
    m->ComponentList().Options().Set("TRUE-COMP", KT_StrSetValue(c.approach));
    r.run->Execute();
    EXPECT_EQ(r.problems(), "");
    const std::string text = r.run->Listing();
    for (auto& line : c.present) EXPECT_NE(text.find("\n" + line), std::string::npos) << line << "\n" << text;
    for (auto& line : c.absent) EXPECT_EQ(text.find("\n" + line), std::string::npos) << line;
}

// Instances of a statement take its group, whatever their name's number.
inline void ExpectGroups(const ModelRun& r, const std::vector<std::pair<std::string, int>>& groups)
{
    for (auto& [name, k] : groups) {
        const std::string line = Line(r, name);
        const std::string g = " g+" + std::to_string(k);
        EXPECT_TRUE(line.find(g + ":") != std::string::npos || line.find(g + " ") != std::string::npos)
            << name << ": " << line;
    }
}

// Listing lines of several runs, one run at a time (the listing reads the latest run's journal).
inline void ExpectLines(const char* model, const std::vector<std::pair<ModelConfig, std::vector<std::string>>>& runs)
{
    for (auto& [config, lines] : runs) {
        ModelRun r(model, config);
        ASSERT_TRUE(r.ok()) << r.error;
        for (auto& line : lines) EXPECT_EQ(Line(r, line.substr(0, line.find(' '))), line) << config.what;
    }
}

// The sub-models a run holds: the blocks the listing opens after the top model's.
inline std::vector<std::string> SubModels(const ModelRun& r)
{
    std::vector<std::string> out;
    const std::string text = r.run->Listing();
    for (size_t at = text.find("\nmodel "); at != std::string::npos; at = text.find("\nmodel ", at + 1))
        out.push_back(text.substr(at + 7, text.find(' ', at + 7) - at - 7));
    return out;
}

// At most one property sub-model, the one the valid phases and TRUECOMPS select.
struct SelectionCase {
    std::string phases;
    std::string truecomps;
    std::string flash;  // the element the run holds, empty for none
};

inline void ExpectSelections(const char* model, const std::vector<SelectionCase>& cases)
{
    for (auto& c : cases) {
        ModelRun r(model, Config(c.phases + " " + c.truecomps, AB,
                                 {{"VALIDPHASES", c.phases}, {"TRUECOMPS", c.truecomps}}));
        ASSERT_TRUE(r.ok()) << r.error;
        std::vector<std::string> expected;
        if (!c.flash.empty()) expected.push_back(c.flash + "(1)");
        EXPECT_EQ(SubModels(r), expected) << c.phases << " / " << c.truecomps;
    }
}

// How many SetGroupLimits the counting pass of the top model made for each offset.
inline std::map<int, int> GroupLimits(const ModelRun& r)
{
    std::map<int, int> out;
    const auto& events = kt::GetJournal().events;
    for (size_t i = r.top().countBegin; i < r.top().countEnd && i < events.size(); ++i)
        if (events[i].kind == kt::Event::GroupLimits && events[i].model == r.model())
            ++out[events[i].a - r.top().groupBase];
    return out;
}

}  // namespace attachment_test
