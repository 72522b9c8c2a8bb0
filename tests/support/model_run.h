#pragma once
// A model of the library driven through the harness in one configuration, for the per-class
// tests: configuration tables, the shared conformance check, counts and residuals by name.
#include "kt_journal.h"
#include "kt_runtime.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kt_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One configuration: components, connections per multiport, locked user values (as the host's
// --set) and current values (as --value), applied in that order.
struct ModelConfig {
    std::string what;
    std::vector<std::string> components{"A", "B"};
    std::vector<std::pair<std::string, std::vector<std::string>>> connections;
    Pairs sets;
    Pairs values;
    // Named component lists of the simulation (a text assigned to a component list names one).
    std::vector<std::pair<std::string, std::vector<std::string>>> componentLists{};
    // Global structures of the run (as the host's --structure NAME=MODEL), made before the rest.
    Pairs structures{};
};

inline void PrintTo(const ModelConfig& c, std::ostream* os) { *os << c.what; }

inline std::string Joined(const std::vector<std::string>& lines)
{
    std::string s;
    for (auto& l : lines) s += l + "\n";
    return s;
}

// A test name from a configuration's description: letters and digits kept, the rest '_'.
inline std::string TestNameOf(const std::string& what)
{
    std::string s;
    for (char c : what) s += (std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return s.empty() ? "default" : s;
}

// The model created through its factory, configured and driven through its whole life cycle.
struct ModelRun {
    std::unique_ptr<kt::sim::Run> run;
    std::string error;

    ModelRun(const std::string& model, const ModelConfig& c, bool execute = true)
        : run(std::make_unique<kt::sim::Run>(kt::sim::LinkedFactory(model), model))
    {
        kt::sim::Options o;
        o.components = c.components;
        o.haveComponents = true;
        o.connections = c.connections;
        o.sets = c.sets;
        o.values = c.values;
        o.componentLists = c.componentLists;
        o.structures = c.structures;
        if (!run->Model()) error = "no factory for " + model;
        else if (run->Apply(o, error) && execute) run->Execute();
    }

    bool ok() const { return error.empty(); }
    KT_ModelType* model() const { return run->Model(); }
    const kt::sim::ModelRun& top() const { return run->Models().front(); }
    std::string problems() const { return Joined(run->Conformance()); }

    // Equation instances of the top model (or of m) with this name, in index order.
    std::vector<int> Indices(const std::string& name, const KT_ModelType* m = nullptr) const
    {
        std::vector<int> out;
        for (auto& [i, r] : run->Residuals(m ? m : model()))
            if (r.first == name) out.push_back(i);
        return out;
    }
    int Count(const std::string& name, const KT_ModelType* m = nullptr) const
    {
        return static_cast<int>(Indices(name, m).size());
    }

    // Sets current values (not locked), as the host's --value; fails the test on a bad path.
    void Values(const Pairs& values)
    {
        for (auto& [path, text] : values) {
            std::string e;
            EXPECT_TRUE(run->SetValue(path, text, false, e)) << path << ": " << e;
        }
    }

    // Residuals of the top model (or of m) by index: name and value.
    std::map<int, std::pair<std::string, double>> Residuals(const KT_ModelType* m = nullptr) const
    {
        return run->Residuals(m ? m : model());
    }
    // The residual of the n-th instance of an equation name.
    double Residual(const std::string& name, int n = 0, const KT_ModelType* m = nullptr) const
    {
        auto idx = Indices(name, m);
        EXPECT_LT(n, static_cast<int>(idx.size())) << name;
        if (n >= static_cast<int>(idx.size())) return 0.0;
        return run->Residuals(m ? m : model()).at(idx[n]).second;
    }
};

// The conformance check over one configuration, with the leak check around the whole run.
inline void ExpectConforms(const std::string& model, const ModelConfig& c)
{
    long long liveBefore = kt::GetAllocStats().live;
    {
        ModelRun r(model, c);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        EXPECT_EQ(r.problems(), "") << c.what;
        EXPECT_GE(r.top().countResult, 0) << c.what;
        EXPECT_EQ(r.top().countResult, r.top().symbolicResult) << c.what;
    }
    EXPECT_EQ(kt::GetAllocStats().live, liveBefore) << c.what << ": a block was not given back";
}

// A configuration from its parts.
inline ModelConfig MakeConfig(std::string what, std::vector<std::string> comps, Pairs sets,
                              std::vector<std::pair<std::string, std::vector<std::string>>> conns = {})
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = std::move(comps);
    c.connections = std::move(conns);
    c.sets = std::move(sets);
    return c;
}

// A configuration with the texts its listing must hold and those it must not.
struct ListingCase {
    ModelConfig config;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};
inline std::ostream& operator<<(std::ostream& os, const ListingCase& c) { return os << c.config.what; }

inline void ExpectListing(const std::string& model, const ListingCase& c)
{
    ModelRun r(model, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = r.run->Listing();
    for (auto& s : c.present) EXPECT_NE(text.find(s), std::string::npos) << s;
    for (auto& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << s;
}

// The ordinals of the top model's assignments and index sets, in the listing's order.
inline std::vector<int> AssignmentOrdinals(const std::string& listing)
{
    std::vector<int> out;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("model ", 0) == 0 && !out.empty()) break;  // a contained model's block
        for (const std::string start : {"assign #", "indexset #"})
            if (line.rfind(start, 0) == 0) out.push_back(std::stoi(line.substr(start.size())));
    }
    return out;
}

// The lines of a text that start with start, in order.
inline std::vector<std::string> Lines(const std::string& text, const std::string& start)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

// With no storage for its procedure objects the symbolic pass of a configuration that calls
// procedures fails, and every block is given back.
inline void ExpectSymbolicFailsWithoutStorage(const std::string& model, const ModelConfig& c)
{
    const long long live = kt::GetAllocStats().live;
    {
        ModelRun r(model, c);
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_GE(r.top().symbolicResult, 0);
        kt::FailAllAllocations(true);
        r.run->Symbolic();
        kt::FailAllAllocations(false);
        EXPECT_EQ(r.top().symbolicResult, -1);
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// Each procedure equation of the run's top model: its name, call key and call flag, in the order
// stated.
using CallSite = std::tuple<std::string, int, int>;
inline std::vector<CallSite> CallSites(const ModelRun& r)
{
    std::vector<CallSite> out;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::ProcEquation && e.model == r.model()) out.emplace_back(e.text, e.c, e.extra().d);
    return out;
}

// The identifier and flag each procedure equation of the top model was stated with, by its name.
inline std::map<std::string, std::pair<int, int>> CallIdentifiers(const ModelRun& r)
{
    std::map<std::string, std::pair<int, int>> out;
    for (const auto& [name, key, flag] : CallSites(r)) out[name] = {key, flag};
    return out;
}

// The top model's own block of a listing: its contained models' blocks follow it.
inline std::string OwnBlock(const std::string& listing)
{
    size_t next = listing.find("\nmodel ");
    return next == std::string::npos ? listing : listing.substr(0, next + 1);
}
inline std::string OwnBlock(const ModelRun& r) { return OwnBlock(r.run->Listing()); }

// The block of the model at path (the top model's own name for the top), up to the next block;
// empty when the listing has none.
inline std::string BlockOf(const std::string& listing, const std::string& path)
{
    const std::string head = "model " + path + " \"";
    size_t begin = listing.rfind(head, 0) == 0 ? 0 : listing.find("\n" + head);
    if (begin == std::string::npos) return "";
    if (begin) ++begin;
    return OwnBlock(listing.substr(begin));
}

// The listing's line that holds text, from that text on; empty when there is none.
inline std::string ListingLine(const std::string& listing, const std::string& text)
{
    size_t at = listing.find(text);
    return at == std::string::npos ? std::string() : listing.substr(at, listing.find('\n', at) - at);
}

// The operands the top model's own equations send, each once: variables, parameters and their
// elements (an element's indices in parentheses), neither operators nor literals.
inline std::set<std::string> Operands(const ModelRun& r)
{
    auto operand = [](const std::string& t) {
        const size_t open = t.find('(');
        const std::string head = t.substr(0, open);
        if (head.empty() || head.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789.") != std::string::npos)
            return false;
        return open != std::string::npos ? t.back() == ')' : std::isupper(static_cast<unsigned char>(head[0])) != 0;
    };
    std::set<std::string> out;
    for (const std::string& line : Lines(OwnBlock(r), "eq ")) {
        std::istringstream tokens(line.substr(line.find(": ") + 2));
        std::string t;
        while (tokens >> t)
            if (operand(t)) out.insert(t);
    }
    return out;
}

// A value as text, to the last digit.
inline std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// One equation instance that a state balances, and one input moved away from that state.
// Without an instance the equation must have exactly one.
struct Check {
    Check(std::string e, Pairs p) : equation(std::move(e)), instance(-1), perturbed(std::move(p)) {}
    Check(std::string e, int i, Pairs p) : equation(std::move(e)), instance(i), perturbed(std::move(p)) {}
    std::string equation;
    int instance;
    Pairs perturbed;
};

// Each checked equation is ~0 at the state, and not once its input is moved.
inline void ExpectBalanced(ModelRun& r, const Pairs& state, const std::vector<Check>& checks, double tol = 1e-9)
{
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    for (auto& c : checks) {
        if (c.instance < 0) {
            ASSERT_EQ(r.Count(c.equation), 1) << c.equation;
        }
        const int instance = c.instance < 0 ? 0 : c.instance;
        r.Values(state);
        EXPECT_NEAR(r.Residual(c.equation, instance), 0.0, tol) << c.equation;
        r.Values(c.perturbed);
        EXPECT_GT(std::fabs(r.Residual(c.equation, instance)), std::max(1e-6, 100 * tol))
            << c.equation << " moved by " << c.perturbed[0].first;
    }
}

}  // namespace kt_test
