#pragma once
// The two tees run in one configuration: components, locked values and the component list's
// polymer and catalyst options, which the models read from the list.
#include "model_run.h"

#include "kt_base.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tee_test {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

struct TeeCase {
    std::string what;
    std::vector<std::string> components{"A", "B"};
    Pairs sets;     // locked values, as the host's --set
    Pairs options;  // the component list's options, each a set literal
    std::vector<std::pair<std::string, std::vector<std::string>>> connections{};
};
inline void PrintTo(const TeeCase& c, std::ostream* os) { *os << c.what; }

inline Pairs With(Pairs base, const Pairs& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// The reverse-flow forms: the simulation supports reverse flow and the model is pressure driven.
inline const Pairs kReverse{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}};

// Polymer with every scaled attribute and two segments; SITES as given ("" for none).
inline Pairs PolymerList(const char* sites, const char* polymer = "A\"")
{
    return {{"POLYMER", polymer},
            {"SEGMENTS", "S1\"S2\""},
            {"SITES", sites},
            {"POLY-ATT", "ZMOM\"SFLOW\"SMOM\"SZMOM\"SSFLOW\"SSMOM\""},
            {"CATALYST", "B\""},
            {"CATA-ATT", "CPSFLOW\"CVSFLOW\""}};
}

inline std::unique_ptr<ModelRun> Run(const char* model, const TeeCase& c, const Pairs& values = {})
{
    ModelConfig config;
    config.what = c.what;
    config.components = c.components;
    config.sets = c.sets;
    config.values = values;
    config.connections = c.connections;
    auto r = std::make_unique<ModelRun>(model, config, false);
    if (!r->ok()) return r;
    auto* m = dynamic_cast<KT_GENERICMODEL*>(r->model());
    for (auto& [name, literal] : c.options) m->ComponentList().Options().Set(name.c_str(), KT_StrSetValue(literal.c_str()));
    r->run->Execute();
    return r;
}

// The conformance check over one configuration, the leak check around it.
inline void ExpectConforms(const char* model, const TeeCase& c)
{
    long long live = kt::GetAllocStats().live;
    {
        auto r = Run(model, c);
        ASSERT_TRUE(r->ok()) << c.what << ": " << r->error;
        EXPECT_EQ(r->problems(), "") << c.what;
        EXPECT_GE(r->top().countResult, 0) << c.what;
        EXPECT_EQ(r->top().countResult, r->top().symbolicResult) << c.what;
    }
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live) << c.what << ": a block was not given back";
}

// Number of equation instances of the top model whose name is one of these.
inline int Instances(const ModelRun& r, const std::vector<std::string>& names)
{
    int n = 0;
    for (auto& name : names) n += r.Count(name);
    return n;
}

// Operands of an equation's first listed instance: the tokens that are neither operators nor
// literals.
inline int Operands(const ModelRun& r, const std::string& name)
{
    const std::string listing = r.run->Listing();
    const std::string line = kt_test::ListingLine(listing, " " + name + " g+");
    std::istringstream in(line.substr(line.find(':') + 1));
    const std::vector<std::string> ops{"Plus",  "Minus", "Times", "Divide", "Max", "Min",      "Negate",
                                       "Sigma", "End",   "Abs",   "Sqr",    "Gt",  "Identity", "Ge"};
    int n = 0;
    for (std::string t; in >> t;) {
        if (std::find(ops.begin(), ops.end(), t) != ops.end()) continue;
        if (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-') continue;
        ++n;
    }
    return n;
}

}  // namespace tee_test

namespace tee_test {

// A port's or sub-model's own component list, different from the model's: loops over an
// intersection shrink and the passes agree; a loop over the model's list that reads the element
// the list lacks fails both passes.
struct ListCase {
    std::string what;
    Pairs sets;
    std::function<KT_COMPONENTLISTNAME*(KT_ModelType*)> list;
    const char* literal;
    std::vector<std::pair<std::string, int>> counts;  // instances per name; empty: the passes fail
};

inline void ExpectOwnLists(const char* model, const std::vector<ListCase>& cases)
{
    for (const auto& c : cases) {
        long long live = kt::GetAllocStats().live;
        {
            auto r = Run(model, {c.what, {"A", "B"}, c.sets, {}});
            ASSERT_TRUE(r->ok()) << r->error;
            KT_COMPONENTLISTNAME* list = c.list(r->model());
            ASSERT_NE(list, nullptr) << c.what;
            list->SetRaw(KT_StrSetValue(c.literal));
            r->run->Execute();
            if (c.counts.empty()) {
                EXPECT_EQ(r->top().countResult, -1) << c.what;
                EXPECT_EQ(r->top().symbolicResult, -1) << c.what;
            } else {
                EXPECT_EQ(r->problems(), "") << c.what;
                EXPECT_GE(r->top().countResult, 0) << c.what;
                for (auto& [name, n] : c.counts) EXPECT_EQ(r->Count(name), n) << c.what << ": " << name;
            }
        }
        kt::ResetGlobals();
        EXPECT_EQ(kt::GetAllocStats().live, live) << c.what;
    }
}

}  // namespace tee_test
