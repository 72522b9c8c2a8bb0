// A sub-model of the library lists inside its parent as the class lists alone: run at the level it
// runs at inside the parent, with what the parent's final run gave its items locked, its ports
// bound as the parent's connection statements bind them, and the user's values on its paths. Only
// what the runtime's rules make differ may differ, each kind by name below.
#include "host_args.h"
#include "model_classes.h"
#include "model_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using kt::Event;
using kt_test::HostArgs;

// The library class a model line names, empty for a type of the stand-in's catalogue.
std::string LibraryClass(const KT_ModelType* m)
{
    std::string id = m->KT_DefaultDESCRIPTION();
    const std::string head = "Model ";
    if (id.rfind(head, 0) != 0) return "";
    id = id.substr(head.size(), id.find('\t') - head.size());
    for (const char* c : kt::test::kModelClasses)
        if (id == c) return id;
    return "";
}

bool Within(const KT_Containable* obj, const KT_Containable* m)
{
    for (; obj; obj = obj->Owner())
        if (obj == m) return true;
    return false;
}

// The item a value lands in: a VALUE() accessor stores into its variable.
const KT_Containable* ValueItem(const KT_Containable* obj)
{
    if (auto* v = dynamic_cast<const KT_ValueProp*>(obj)) return v->Owner();
    return obj;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find('\n', i);
        if (j == std::string::npos) j = text.size();
        out.push_back(text.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// A listing's blocks, one per model of the run in the run's order.
std::vector<std::vector<std::string>> BlocksOf(const std::string& listing)
{
    std::vector<std::vector<std::string>> blocks;
    for (std::string& line : SplitLines(listing)) {
        if (line.rfind("model ", 0) == 0 || blocks.empty()) blocks.emplace_back();
        blocks.back().push_back(std::move(line));
    }
    return blocks;
}

// A model line with its path relative to the block compared: "." for the sub-model itself.
std::string RelativeHead(const std::string& line, const std::string& path)
{
    const std::string rest = line.substr(6);
    const size_t space = rest.find(" \"");
    const std::string p = rest.substr(0, space), id = rest.substr(space);
    if (p == path) return "model ." + id;
    return "model " + p.substr(path.size() + 1) + id;
}

// One sub-model to run alone: the class, what the parent's run hands it, and the lines it listed.
struct Embedding {
    std::string path;
    HostArgs alone;
    std::vector<std::string> listed;
};

// The name of the connection a binding makes on a multiport, after the other end: a multiport's
// connection by its own name ("S1"), any other end by its name and indices ("OUTS_2").
std::string BoundName(const KT_Containable& other)
{
    const KT_Containable* array = other.IsElement() ? other.Owner() : nullptr;
    const auto& index = other.Indices();
    if (array && index.size() == 1 && index[0].isString && dynamic_cast<const KT_MULTIPORT_BaseType*>(array->Owner()))
        return index[0].s;
    std::string name = other.Name();
    for (const KT_Index& i : index) name += "_" + (i.isString ? i.s : std::to_string(i.i));
    return name;
}

std::string Text(const XRValue& v) { return kt::sim::FormatValue(v); }

// Arrays of identical elements: the first, an interior and the last stand for them all.
std::set<std::string> Chosen(const std::vector<std::string>& paths)
{
    std::map<std::string, std::vector<std::string>> siblings;
    for (const std::string& p : paths)
        if (!p.empty() && p.back() == ')') siblings[p.substr(0, p.rfind('('))].push_back(p);
    std::set<std::string> dropped;
    for (auto& [array, elements] : siblings)
        for (size_t i = 1; i + 1 < elements.size(); ++i)
            if (i != elements.size() / 2) dropped.insert(elements[i]);
    std::set<std::string> out;
    for (const std::string& p : paths) {
        bool keep = true;
        for (const std::string& d : dropped)
            if (p == d || p.rfind(d + ".", 0) == 0) keep = false;
        if (keep) out.insert(p);
    }
    return out;
}

// The embeddings of a parent's run, each with the configuration that runs its class alone.
std::vector<Embedding> Embeddings(const HostArgs& parent, std::string& error)
{
    std::vector<Embedding> out;
    kt::sim::Run run(kt::sim::LinkedFactory(parent.model), parent.model);
    if (!run.Model()) {
        error = "no factory for " + parent.model;
        return out;
    }
    if (!run.Apply(parent.options, error) || !run.Execute(parent.options.level, parent.options.context, &error)) return out;
    const std::vector<std::vector<std::string>> blocks = BlocksOf(run.Listing());
    const std::vector<kt::sim::ModelRun>& models = run.Models();
    if (blocks.size() != models.size()) {
        error = "the listing's blocks are not the run's models";
        return out;
    }
    std::vector<std::string> paths;
    for (const kt::sim::ModelRun& r : models)
        if (!r.synthetic && !r.path.empty() && !LibraryClass(r.model).empty()) paths.push_back(r.path);
    const std::set<std::string> chosen = Chosen(paths);
    const auto& ev = kt::GetJournal().events;
    // The user's values by their targets in the parent.
    struct Given {
        const KT_Containable* target;
        std::string path, text;
        bool lock;
    };
    std::vector<Given> given;
    for (bool lock : {true, false})
        for (auto& [path, text] : lock ? parent.options.sets : parent.options.values) {
            std::string ignored;
            given.push_back({ValueItem(kt::sim::ValueTargetOf(run.Resolve(path, ignored))), path, text, lock});
        }
    for (size_t k = 0; k < models.size(); ++k) {
        const kt::sim::ModelRun& e = models[k];
        if (!chosen.count(e.path)) continue;
        Embedding b;
        b.path = e.path;
        b.alone.model = LibraryClass(e.model);
        kt::sim::Options& o = b.alone.options;
        o.level = e.assignLevel;
        o.context = parent.options.context;
        o.listOptions = parent.options.listOptions;
        o.structures = parent.options.structures;
        o.componentLists = parent.options.componentLists;
        if (KT_COMPONENTLISTNAME* list = e.model->ComponentListName()) {
            o.haveComponents = true;
            for (const std::string& c : list->Raw().Strings()) o.components.push_back(c);
        }
        // Its items by the path the class alone gives them: its own, and the globals it names.
        std::map<const KT_Containable*, std::string> globals;
        kt::sim::Walk(e.model, [&](KT_Containable* obj) {
            if (auto* g = dynamic_cast<KT_GlobalBase*>(obj))
                if (KT_Type* t = g->GlobalLink()) globals.emplace(t, kt::sim::PathOf(obj, e.model));
        });
        auto pathOf = [&](const KT_Containable* obj) -> std::string {
            if (!obj) return "";
            if (Within(obj, e.model)) return kt::sim::PathOf(obj, e.model);
            auto g = globals.find(ValueItem(obj));
            return g == globals.end() ? "" : g->second;
        };
        // The parent's final gifts, the last one to each item: what the blocks that hold it gave.
        // Its siblings share its globals, but give them nothing: both are defaults alike.
        std::vector<std::pair<const KT_Containable*, std::pair<std::string, std::string>>> gifts;
        for (const kt::sim::ModelRun& r : models) {
            if (Within(r.model, e.model)) continue;
            const bool holds = Within(e.model, r.model);
            for (size_t i = r.assignBegin; i < r.assignEnd && i < ev.size(); ++i) {
                const Event& g = ev[i];
                if (g.retired) continue;
                if (g.kind == Event::Assign && holds) {
                    const std::string p = pathOf(g.obj);
                    if (p.empty()) continue;
                    const KT_Containable* item = ValueItem(g.obj);
                    auto same = std::find_if(gifts.begin(), gifts.end(), [&](auto& x) { return x.first == item; });
                    if (same != gifts.end()) gifts.erase(same);
                    gifts.push_back({item, {p, Text(g.extra().value)}});
                } else if (g.kind == Event::Connect && g.model == r.model) {
                    for (auto [end, other] : {std::pair{g.extra().from, g.extra().to}, std::pair{g.extra().to, g.extra().from}})
                        if (Within(end, e.model)) o.connections.push_back({kt::sim::PathOf(end, e.model), {BoundName(*other)}});
                }
            }
        }
        for (auto& [item, set] : gifts) o.sets.push_back(set);
        for (const Given& u : given) {
            std::string p = pathOf(u.target);
            if (p.empty()) {
                // A member of a run's structure keeps its path.
                const KT_Containable* top = u.target;
                while (top && top->Owner()) top = top->Owner();
                if (!top || top == run.Model()) continue;
                p = u.path;
            }
            (u.lock ? o.sets : o.values).push_back({p, u.text});
        }
        for (size_t j = k; j < models.size(); ++j) {
            if (j > k && models[j].path.rfind(e.path + ".", 0) != 0) continue;
            for (const std::string& line : blocks[j])
                b.listed.push_back(line.rfind("model ", 0) == 0 ? RelativeHead(line, e.path) : line);
        }
        out.push_back(std::move(b));
    }
    return out;
}

// The class alone, its blocks and its nested ones, with model lines as Embedding::listed has them.
std::vector<std::string> Alone(const HostArgs& a, std::string& error)
{
    std::vector<std::string> out;
    kt::sim::Run run(kt::sim::LinkedFactory(a.model), a.model);
    if (!run.Apply(a.options, error) || !run.Execute(a.options.level, a.options.context, &error)) return out;
    const std::vector<std::vector<std::string>> blocks = BlocksOf(run.Listing());
    const std::vector<kt::sim::ModelRun>& models = run.Models();
    for (size_t k = 0; k < models.size() && k < blocks.size(); ++k) {
        if (models[k].synthetic) continue;
        for (const std::string& line : blocks[k])
            out.push_back(k == 0 && line.rfind("model ", 0) == 0 ? "model ." + line.substr(6 + a.model.size()) : line);
    }
    return out;
}

// The lines only one side has, in order, paired where both have one at the same place.
struct Difference {
    std::string inside, alone;  // empty: that side has no line there
};

std::vector<Difference> Differences(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
    const size_t n = a.size() - head - tail, m = b.size() - head - tail;
    // Longest common subsequence of the middles.
    std::vector<std::vector<int>> l(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            l[i][j] = a[head + i] == b[head + j] ? l[i + 1][j + 1] + 1 : std::max(l[i + 1][j], l[i][j + 1]);
    std::vector<Difference> out;
    std::vector<std::string> onlyA, onlyB;
    auto flush = [&] {
        for (size_t k = 0; k < std::max(onlyA.size(), onlyB.size()); ++k)
            out.push_back({k < onlyA.size() ? onlyA[k] : "", k < onlyB.size() ? onlyB[k] : ""});
        onlyA.clear();
        onlyB.clear();
    };
    size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[head + i] == b[head + j]) {
            flush();
            ++i;
            ++j;
        } else if (j >= m || (i < n && l[i + 1][j] >= l[i][j + 1])) {
            onlyA.push_back(a[head + i++]);
        } else {
            onlyB.push_back(b[head + j++]);
        }
    }
    flush();
    return out;
}

struct EmbeddingCase {
    std::string args;  // the parent, as the host is given it
};
void PrintTo(const EmbeddingCase& c, std::ostream* os) { *os << c.args; }

class EmbeddedBlocks : public ::testing::TestWithParam<EmbeddingCase> {};

TEST_P(EmbeddedBlocks, ListAsTheClassAlone)
{
    const HostArgs parent = kt_test::ReadHostArgs(GetParam().args);
    ASSERT_EQ(parent.error, "");
    std::string error;
    const std::vector<Embedding> embeddings = Embeddings(parent, error);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(embeddings.empty()) << "no sub-model of the library";
    for (const Embedding& b : embeddings) {
        std::string why;
        const std::vector<std::string> alone = Alone(b.alone, why);
        std::string cmd = b.alone.model + " --level " + std::to_string(b.alone.options.level);
        if (b.alone.options.haveComponents) {
            cmd += " --components ";
            for (size_t i = 0; i < b.alone.options.components.size(); ++i)
                cmd += (i ? "," : "") + b.alone.options.components[i];
        }
        for (auto& [p, names] : b.alone.options.connections) {
            cmd += " --connect '" + p + "=";
            for (size_t i = 0; i < names.size(); ++i) cmd += (i ? "," : "") + names[i];
            cmd += "'";
        }
        for (auto& [p, t] : b.alone.options.listOptions) cmd += " --list-option '" + p + "=" + t + "'";
        for (auto& [p, t] : b.alone.options.structures) cmd += " --structure '" + p + "=" + t + "'";
        for (auto& [p, t] : b.alone.options.sets) cmd += " --set '" + p + "=" + t + "'";
        for (auto& [p, t] : b.alone.options.values) cmd += " --value '" + p + "=" + t + "'";
        SCOPED_TRACE(b.path + " as " + cmd);
        ASSERT_EQ(why, "");
        std::string text;
        for (const Difference& d : Differences(b.listed, alone))
            text += "  inside: " + d.inside + "\n  alone:  " + d.alone + "\n";
        EXPECT_TRUE(text.empty()) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Library, EmbeddedBlocks,
                         ::testing::Values(EmbeddingCase{"STRIPPER --components A,B --set NSTAGE=3 --set REBOILERTYPE=Kettle --set 'REBOILER(1).HEATOPT=LMTD'"},
                                           EmbeddingCase{"STRIPPER --components A,B --set NSTAGE=5 --connect IN_SF=S1"},
                                           EmbeddingCase{"PSV_BASE --components A,B --set POLYMER_IN_FEED=Yes --list-option 'POLY-ATT={ZMOM,SFLOW}' --set FLOW_CALC=Diener --set 'FDIENER(1).POLYMERPROP=No'"}));

}  // namespace
