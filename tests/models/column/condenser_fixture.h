#pragma once
#include <functional>
// The two condensers driven through the harness: configurations that also give the component
// list its electrolyte options, the ordinals a run assigned, and equation instances by name.
#include "kt_base.h"
#include "kt_globals.h"
#include "model_run.h"

#include <algorithm>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace kt_test {

using Conns = std::vector<std::pair<std::string, std::vector<std::string>>>;

inline ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets, Conns conns = {})
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = std::move(comps);
    c.sets = std::move(sets);
    c.connections = std::move(conns);
    return c;
}

// Options of the model's component list, as its definition gives them.
struct ListOptions {
    std::vector<std::string> chemistry;  // "CHEMISTRY"; empty with given=false: not given
    std::vector<std::string> trueComp;   // "TRUE-COMP"
    bool given = false;
};

inline std::string SetLiteral(const std::vector<std::string>& items)
{
    std::string s;
    for (auto& i : items) s += i + "\"";
    return s;
}

// A model run whose component list carries the options before its assignments run.
// `again`, where given, changes what the first run's assignments made; the run then goes again.
inline std::unique_ptr<ModelRun> RunWithOptions(const std::string& model, const ModelConfig& c,
                                                const ListOptions& o = {},
                                                const std::function<void(ModelRun&)>& again = {})
{
    auto r = std::make_unique<ModelRun>(model, c, false);
    if (!r->ok()) return r;
    if (o.given) {
        auto options = r->model()->ComponentListName()->Options();
        options.Set("CHEMISTRY", KT_StrSetValue(o.chemistry.empty() ? nullptr : SetLiteral(o.chemistry).c_str()));
        options.Set("TRUE-COMP", KT_StrSetValue(o.trueComp.empty() ? nullptr : SetLiteral(o.trueComp).c_str()));
        // The simulation's chemistry structures, each named as the model binds to it.
        for (auto& e : o.chemistry) {
            auto* chemistry = kt::HostCreate<KT_CHEMISTRY>();
            if (!chemistry) continue;
            std::string name = "Chemistry." + e;
            KT_Value v(name.c_str(), 0);
            chemistry->AssignName(&v);
            kt::RegisterStructure(name.c_str(), chemistry);
        }
    }
    r->run->Execute();
    if (again) {
        again(*r);
        r->run->Execute();
    }
    return r;
}

inline void ExpectConformsWith(const std::string& model, const ModelConfig& c, const ListOptions& o = {},
                               const std::function<void(ModelRun&)>& again = {})
{
    long long liveBefore = kt::GetAllocStats().live;
    {
        auto r = RunWithOptions(model, c, o, again);
        ASSERT_TRUE(r->ok()) << c.what << ": " << r->error;
        EXPECT_EQ(r->problems(), "") << c.what;
        EXPECT_GE(r->top().countResult, 0) << c.what;
        EXPECT_EQ(r->top().countResult, r->top().symbolicResult) << c.what;
    }
    EXPECT_EQ(kt::GetAllocStats().live, liveBefore) << c.what << ": a block was not given back";
}

// The ordinals of the top model's assignments, index sets and connections, in emission order.
inline std::vector<int> Ordinals(const ModelRun& r)
{
    std::vector<int> out;
    std::istringstream in(OwnBlock(r));
    std::string line;
    static const std::regex ordinal("^(assign|indexset|connect) #(\\d+) ");
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, ordinal)) out.push_back(std::stoi(m[2]));
    return out;
}

// Equation instances of the top model named KT_Eqn<first> to KT_Eqn<last>.
inline int CountInRange(const ModelRun& r, int first, int last)
{
    int n = 0;
    for (auto& [i, res] : r.Residuals()) {
        const std::string& name = res.first;
        if (name.rfind("KT_Eqn", 0) != 0) continue;
        int k = std::atoi(name.c_str() + 6);
        if (k >= first && k <= last) ++n;
    }
    return n;
}

// What a configuration states: the instances named KT_Eqn<first> to KT_Eqn<last>, the instances
// per name, and the class's own count as its bookkeeping keeps it.
template <class M>
void ExpectStated(const ModelRun& r, int first, int last, int instances, const std::map<std::string, int>& names)
{
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    EXPECT_EQ(CountInRange(r, first, last), instances);
    EXPECT_EQ(static_cast<M*>(r.model())->m_nLocalEqns, r.top().countResult);
    for (auto& [name, n] : names) EXPECT_EQ(r.Count(name), n) << name;
}

// A configuration and what it states, checked by ExpectStated.
struct StatedCase {
    ModelConfig config;
    int first, last, instances;        // instances named KT_Eqn<first> to KT_Eqn<last>
    std::map<std::string, int> names;  // instances per name (0: not stated)
};
inline std::ostream& operator<<(std::ostream& os, const StatedCase& c) { return os << c.config.what; }

// The listing line of the first equation with this name ("eq <i> <name> ...").
inline std::string EqLine(const ModelRun& r, const std::string& name)
{
    std::istringstream in(OwnBlock(r));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, index, n;
        words >> kind >> index >> n;
        if ((kind == "eq" || kind == "proc") && (n == name || n.rfind(name + "[", 0) == 0)) return line;
    }
    return {};
}

// Option pairs a and then b.
inline Pairs With(Pairs a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A configuration and the assignment ordinals it must and must not emit.
struct OrdinalCase {
    ModelConfig config;
    std::vector<int> present;
    std::vector<int> absent;
};
inline std::ostream& operator<<(std::ostream& os, const OrdinalCase& c) { return os << c.config.what; }

// Runs the case and checks which ordinals it emitted; `all` receives them, in emission order.
inline void ExpectOrdinals(const char* model, const OrdinalCase& c, std::vector<int>& all)
{
    auto r = RunWithOptions(model, c.config);
    ASSERT_TRUE(r->ok()) << r->error;
    all = Ordinals(*r);
    auto has = [&](int o) { return std::find(all.begin(), all.end(), o) != all.end(); };
    for (int o : c.present) EXPECT_TRUE(has(o)) << o;
    for (int o : c.absent) EXPECT_FALSE(has(o)) << o;
}

}  // namespace kt_test
