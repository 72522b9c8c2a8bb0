// A sub-model of the library lists inside its parent as the class lists alone: run at the level it
// runs at inside the parent, with what the parent's final run gave its items locked, its ports
// bound as the parent's connection statements bind them, and the user's values on its paths. Only
// what the runtime's rules make differ may differ, each kind by name below.
#include "host_args.h"
#include "model_classes.h"
#include "model_run.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// A listing's blocks, one per model of the run in the run's order. The class alone is given what
// its parent gave it as user values, which list as such: the user's lines are left out on both sides.
std::vector<std::vector<std::string>> BlocksOf(const std::string& listing)
{
    std::vector<std::vector<std::string>> blocks;
    for (std::string& line : kt_test::Lines(listing, "")) {
        if (line.rfind("user ", 0) == 0) continue;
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
    // The names its external references are bound under in the parent, by that name ("L_EQV" for DX).
    std::map<std::string, std::string> renamed;
};

std::string Text(const XRValue& v) { return kt::sim::FormatValue(v); }

// Arrays of identical elements: the first, an interior and the last stand for them all, with every
// element a user value names.
std::set<std::string> Chosen(const std::vector<std::string>& paths, const kt::sim::Options& o)
{
    auto named = [&](const std::string& element) {
        for (const auto* given : {&o.sets, &o.values})
            for (auto& [path, text] : *given)
                if (path.rfind(element + ".", 0) == 0) return true;
        return false;
    };
    std::map<std::string, std::vector<std::string>> siblings;
    for (const std::string& p : paths)
        if (!p.empty() && p.back() == ')') siblings[p.substr(0, p.rfind('('))].push_back(p);
    std::set<std::string> dropped;
    for (auto& [array, elements] : siblings)
        for (size_t i = 1; i + 1 < elements.size(); ++i)
            if (i != elements.size() / 2 && !named(elements[i])) dropped.insert(elements[i]);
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
    const std::set<std::string> chosen = Chosen(paths, parent.options);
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
            given.push_back({kt::sim::ValueItemOf(kt::sim::ValueTargetOf(run.Resolve(path, ignored))), path, text, lock});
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
        // Its items by the path the class alone gives them: its own, the globals it names and the
        // parent's items its external references reach (alone, the synthetic block's).
        std::map<const KT_Containable*, std::string> linked;
        kt::sim::Walk(e.model, [&](KT_Containable* obj) {
            KT_Type* t = nullptr;
            if (auto* g = dynamic_cast<KT_GlobalBase*>(obj)) t = g->GlobalLink();
            else if (auto* x = dynamic_cast<KT_ExternalBase*>(obj)) t = x->ExternalLink();
            if (t && !Within(t, e.model)) linked.emplace(t, kt::sim::PathOf(obj, e.model));
        });
        auto pathOf = [&](const KT_Containable* obj) -> std::string {
            if (!obj) return "";
            if (Within(obj, e.model)) return kt::sim::PathOf(obj, e.model);
            const KT_Containable* item = kt::sim::ValueItemOf(obj);
            const KT_Containable* owner = item == obj ? obj->Owner() : item;
            // An accessor of a linked item (its SPEC) goes by the link's path too.
            for (const KT_Containable* o : {item, owner}) {
                auto l = linked.find(o);
                if (l != linked.end()) return o == item ? l->second : l->second + "." + obj->Name();
            }
            return "";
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
                    // Its component list is given as the run's list, which is how a class alone takes one.
                    if (p.empty() || g.obj == e.model->ComponentListName()) continue;
                    const KT_Containable* item = kt::sim::ValueItemOf(g.obj);
                    auto same = std::find_if(gifts.begin(), gifts.end(), [&](auto& x) { return x.first == item; });
                    if (same != gifts.end()) gifts.erase(same);
                    gifts.push_back({item, {p, Text(g.extra().value)}});
                } else if (g.kind == Event::Connect && g.model == r.model) {
                    for (auto [end, other] : {std::pair{g.extra().from, g.extra().to}, std::pair{g.extra().to, g.extra().from}})
                        if (Within(end, e.model)) o.connections.push_back({kt::sim::PathOf(end, e.model), {kt::BoundConnectionName(*other)}});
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
                if (!dynamic_cast<const KT_StructureType*>(top)) continue;
                p = u.path;
            }
            (u.lock ? o.sets : o.values).push_back({p, u.text});
        }
        // The externals map of the sub-model's declaration: "DX>L_EQV" binds DX to the parent's L_EQV.
        for (const KT_Containable* d : {static_cast<const KT_Containable*>(e.model), static_cast<const KT_Containable*>(e.model->Owner())}) {
            if (!d || (d != e.model && !e.model->IsElement())) continue;
            const std::string map = d->ExternalsMapText();
            for (size_t i = 0; i < map.size();) {
                size_t j = map.find(',', i);
                if (j == std::string::npos) j = map.size();
                const std::string pair = map.substr(i, j - i);
                const size_t gt = pair.find('>');
                if (gt != std::string::npos && gt + 1 < pair.size()) b.renamed[pair.substr(gt + 1)] = pair.substr(0, gt);
                i = j + 1;
            }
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

// ---- what the runtime's rules make differ ----------------------------------------------------

// An operand or target outside the sub-model is the parent's item an external reference reaches:
// the listing writes its path from the top with a leading dot (".T", ".FDIENER(1).X"). Alone, the
// reference reaches the synthetic block's property, which lists by its own name ("T").
std::string ThroughTheEnclosingBlock(const std::string& token, const std::string& path)
{
    std::string t = token.substr(1);
    for (size_t dot = path.size(); dot != std::string::npos && dot > 0; dot = path.rfind('.', dot - 1)) {
        const std::string enclosing = path.substr(0, dot);
        if (t.rfind(enclosing + ".", 0) == 0 && enclosing != path) {
            t = t.substr(enclosing.size() + 1);
            break;
        }
        if (dot == 0) break;
    }
    return t;
}

// Each token of a line through f; empty when f changed none.
std::string EachToken(const std::string& line, const std::function<std::string(const std::string&)>& f)
{
    std::string out, token;
    bool changed = false;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ' ') {
            token += line[i];
            continue;
        }
        const std::string t = token.empty() ? token : f(token);
        changed = changed || t != token;
        out += t;
        if (i < line.size()) out += ' ';
        token.clear();
    }
    return changed ? out : "";
}

struct Kind {
    const char* name;
    // The inside line as the class alone would list it, or empty when the kind does not apply.
    std::function<std::string(const std::string& inside, const Embedding& b)> alone;
};

const Kind kKinds[] = {
    {"a path through the enclosing block, written with a leading dot",
     [](const std::string& inside, const Embedding& b) {
         return EachToken(inside, [&](const std::string& t) { return t[0] == '.' ? ThroughTheEnclosingBlock(t, b.path) : t; });
     }},
    // The parent's item may itself be an external the synthetic block holds: then it has no dot.
    {"an external reference resolved to the parent's item that the externals map names",
     [](const std::string& inside, const Embedding& b) {
         bool renamed = false;
         std::string line = EachToken(inside, [&](const std::string& token) {
             const std::string t = token[0] == '.' ? ThroughTheEnclosingBlock(token, b.path) : token;
             const size_t end = t.find_first_of("(.");
             auto r = b.renamed.find(t.substr(0, end));
             if (r == b.renamed.end()) return t;
             renamed = true;
             return r->second + (end == std::string::npos ? "" : t.substr(end));
         });
         return renamed ? line : std::string();
     }},
};

// The name of the kind that explains a pair of lines, empty when none does.
std::string Explained(const Difference& d, const Embedding& b)
{
    if (d.inside.empty() || d.alone.empty()) return "";
    for (const Kind& k : kKinds)
        if (k.alone(d.inside, b) == d.alone) return k.name;
    return "";
}

struct EmbeddingCase {
    std::string args;  // the parent, as the host is given it
};
void PrintTo(const EmbeddingCase& c, std::ostream* os) { *os << c.args; }

class EmbeddedBlocks : public ::testing::TestWithParam<EmbeddingCase> {};

// The class alone as the host would be given it, for the reader of a failure.
std::string AloneCommand(const HostArgs& a)
{
    const kt::sim::Options& o = a.options;
    auto joined = [](const std::vector<std::string>& names) {
        std::string s;
        for (size_t i = 0; i < names.size(); ++i) s += (i ? "," : "") + names[i];
        return s;
    };
    std::string cmd = a.model + " --level " + std::to_string(o.level);
    if (o.haveComponents) cmd += " --components " + joined(o.components);
    for (auto& [p, names] : o.connections) cmd += " --connect '" + p + "=" + joined(names) + "'";
    for (auto& [p, t] : o.listOptions) cmd += " --list-option '" + p + "=" + t + "'";
    for (auto& [p, t] : o.structures) cmd += " --structure '" + p + "=" + t + "'";
    for (auto& [p, t] : o.sets) cmd += " --set '" + p + "=" + t + "'";
    for (auto& [p, t] : o.values) cmd += " --value '" + p + "=" + t + "'";
    return cmd;
}

// The pairs of lines no kind explains, and the kinds that explained the rest.
std::string Unexplained(const Embedding& b, std::set<std::string>& kinds, std::string& why)
{
    const std::vector<std::string> alone = Alone(b.alone, why);
    std::string text;
    for (const Difference& d : Differences(b.listed, alone)) {
        const std::string kind = Explained(d, b);
        if (kind.empty()) text += "  inside: " + d.inside + "\n  alone:  " + d.alone + "\n";
        else kinds.insert(kind);
    }
    return text;
}

TEST_P(EmbeddedBlocks, ListAsTheClassAlone)
{
    const HostArgs parent = kt_test::ReadHostArgs(GetParam().args);
    ASSERT_EQ(parent.error, "");
    std::string error;
    const std::vector<Embedding> embeddings = Embeddings(parent, error);
    ASSERT_EQ(error, "");
    ASSERT_FALSE(embeddings.empty()) << "no sub-model of the library";
    std::set<std::string> kinds;
    for (const Embedding& b : embeddings) {
        SCOPED_TRACE(b.path + " as " + AloneCommand(b.alone));
        std::string why;
        const std::string text = Unexplained(b, kinds, why);
        ASSERT_EQ(why, "");
        EXPECT_TRUE(text.empty()) << text;
    }
}

// Each kind of difference allowed is one the library meets: none is kept for nothing.
TEST(EmbeddedBlockDifferences, EachAllowedKindIsMet)
{
    std::set<std::string> kinds;
    for (const char* args : {"STAGE --components A,B --set NR=1 --set RTYPE=USERREACTION", "PIPE_CDP --components A,B"}) {
        std::string error;
        for (const Embedding& b : Embeddings(kt_test::ReadHostArgs(args), error)) {
            std::string why;
            EXPECT_EQ(Unexplained(b, kinds, why), "") << args;
            EXPECT_EQ(why, "");
        }
        EXPECT_EQ(error, "");
    }
    std::set<std::string> all;
    for (const Kind& k : kKinds) all.insert(k.name);
    EXPECT_EQ(kinds, all);
}

// Each kind explains only the pair it names: a line that differs in anything else, or that one
// side lacks, is left for the reader.
TEST(EmbeddedBlockDifferences, AKindExplainsOnlyThePairItNames)
{
    Embedding b;
    b.path = "FDIENER(1).FIT";
    b.renamed = {{"RATEELEC", "GEN"}};
    const std::string dotted = kKinds[0].name, renamed = kKinds[1].name;
    const struct {
        Difference d;
        std::string kind;  // empty: none
    } cases[] = {
        {{"eq 0 E g+1: Minus .T X", "eq 0 E g+1: Minus T X"}, dotted},
        {{"eq 0 E g+1: Minus .FDIENER(1).X T", "eq 0 E g+1: Minus X T"}, dotted},
        {{"eq 0 E g+1: Identity .RATEELEC", "eq 0 E g+1: Identity GEN"}, renamed},
        {{"eq 0 E g+1: Identity .T", "eq 0 E g+1: Identity Y"}, ""},
        {{"assign #3 X := 1.0 real level=4 context=7 refused", "assign #3 X := 1.0 real level=4 context=7"}, ""},
        {{"eq 0 E g+1: Identity .T", ""}, ""},
        {{"", "eq 0 E g+1: Identity T"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Explained(c.d, b), c.kind) << c.d.inside << " | " << c.d.alone;
}

// Configurations that switch every embedding of the library on, user values on the sub-models'
// items among them.
const EmbeddingCase kCases[] = {
    // The stripper's stages, reboiler and streams.
    {"STRIPPER --components A,B --set NSTAGE=5 --connect IN_SF=S1,S2"},
    {"STRIPPER --components A,B --set NSTAGE=3 --set REBOILERTYPE=Kettle --set PDRIVEN=true --connect IN_SF=S1 --connect IN_RHS=H --connect OUT_RHS=X"},
    {"STRIPPER --components A,B --set NSTAGE=3 --set REBOILERTYPE=Kettle --set 'REBOILER(1).HEATOPT=LMTD'"},
    {"STRIPPER --components A,B --set NSTAGE=3 --set REBOILERTYPE=Kettle --set 'REBOILER(1).HEATOPT=Evaporating'"},
    {"STRIPPER --components A,B --set NSTAGE=4 --set FLOOD_CALC=Yes --set 'STAGE(2).NHYPASS=7' --set 'STAGE(1).HEATOPT=LMTD'"},
    // The stages' kinetics and flooding.
    {"STAGE --components A,B --set NR=2 --set RTYPE=POWERLAW --set 'POW(1).NR=2'"},
    {"STAGE --components A,B --set NR=1 --set RTYPE=USERREACTION"},
    {"STAGE --components A,B --set FLOOD_CALC=Yes"},
    {"STAGE --components A,B --set NHYPASS=7 --set FLOOD_CALC=Yes --connect FON=S1 --set ONS={S1}"},
    // The relief valve's flow methods and their fits.
    {"PSV_BASE --components A,B --set 'FLOW_CALC=Incompressible Fluid'"},
    {"PSV_BASE --components A,B --set 'FLOW_CALC=Compressible Fluid'"},
    {"PSV_BASE --components A,B --set FLOW_CALC=Schmidt-Westphal"},
    {"PSV_BASE --components A,B --set 'FLOW_CALC=Henry-Fauske Frozen'"},
    {"PSV_BASE --components A,B --set 'FLOW_CALC=Ideal HEM (DIERS)'"},
    {"PSV_BASE --components A,B --set FLOW_CALC=Leung-Grolmes"},
    {"PSV_BASE --components A,N2 --set 'FLOW_CALC=Ideal HEM (Simpson)' --set INLETSTAGPRESSURE=No --set 'STAGCALC=Ideal HEM (Simpson)'"},
    {"PSV_BASE --components A,B --set POLYMER_IN_FEED=Yes --list-option 'POLY-ATT={ZMOM,SFLOW}' --set FLOW_CALC=Diener"},
    {"PSV_BASE --components A,B --set POLYMER_IN_FEED=Yes --list-option 'POLY-ATT={ZMOM,SFLOW}' --set FLOW_CALC=Diener --set 'FDIENER(1).POLYMERPROP=No'"},
    {"PSV_BASE --components A,B --set POLYMER_IN_FEED=Yes --list-option 'POLY-ATT={ZMOM,SFLOW}' --set 'FLOW_CALC=Ideal HEM (Simpson)' --set 'FHEMS(1).POLYMERPROP=No'"},
    {"PSV_DIENER --components A,B --set POLYMERPROP=Yes --list-option 'POLY-ATT={ZMOM,SFLOW}'"},
    {"PSV_HEMS --components A,B --set POLYMERPROP=Yes --set VALIDPHASES=Vapor-Liquid-Liquid --list-option 'POLY-ATT={ZMOM,SFLOW}'"},
    // The pipes' pressure-drop elements.
    {"PIPE_CDP --components A,B --set VALIDPHASES=Vapor-Liquid-Liquid --set HTOPT=Thermal --set HTSPEC=yes"},
    {"PIPE_CDP2 --components A,B --set 'PCALC(2).VOIDAGE=0.4' --set 'PCALC(1).VALIDPHASES=Vapor-Only'"},
    {"PIPE_CDP3 --components A,B --set VALIDPHASES=Liquid-Only --set GLOBALRFLOW=true --set PDRIVEN=true"},
    {"PIPE_INT --components A,B --set NPTS=4"},
    // The polymer plug-ins, wrappers and mechanisms.
    {"POLPLUG --components A,B,C"},
    {"POLPLUGPDE --components A,B"},
    {"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'"},
    {"FREERADICAL2 --components A,B --structure FS=FRGLOBAL2 --set FR=FS --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'"},
    // The multistream stream's zones.
    {"POLYTHERMEXSTREAM --components A,B --set NZ=4 --set 'ZONE(2).FRAC_MIN=0.01' --set 'ZONE(4).PRESOPT=Calculated'"},
    {"POLYTHERMEXSTREAM --components A,B --set N0=3 --set NZ=3 --set PRESOPT=Calculated --set GLOBALRFLOW=true --set PDRIVEN=true"},
    // The coolant's distributions.
    {"TUBRX_COOLANT1 --components A,B"},
    {"TUBRX_COOLANT1 --components A,B --set TRUECOMPS=Yes --set CVALIDPHASES=Liquid-Only --set ENDNODE=4"},
};

INSTANTIATE_TEST_SUITE_P(Library, EmbeddedBlocks, ::testing::ValuesIn(kCases));

}  // namespace
