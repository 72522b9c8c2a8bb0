#pragma once
// Runs of the two inlet mixers through the harness, and journal reads shared by their tests.
#include "inletmixer.h"
#include "inletmixerfwd.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace mixtest {

using Sets = std::vector<std::pair<std::string, std::string>>;

struct Config {
    std::vector<std::string> components{"A", "B"};
    std::vector<std::string> connections;
    Sets sets;  // locked user values, as the host's --set
};

inline kt::sim::Options OptionsOf(const Config& c)
{
    kt::sim::Options o;
    o.components = c.components;
    o.haveComponents = true;
    if (!c.connections.empty()) o.connections = {{"IN_F", c.connections}};
    o.sets = c.sets;
    return o;
}

inline std::vector<std::string> Conns(int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("S" + std::to_string(i));
    return out;
}

// A mixer created through its factory and given its configuration (dimensions, user values).
struct MixerRun {
    kt::sim::Run run;
    MixerRun(const std::string& model, const Config& c) : run(kt::sim::LinkedFactory(model), model)
    {
        std::string error;
        ok = run.Model() && run.Apply(OptionsOf(c), error);
        EXPECT_TRUE(ok) << model << ": " << error;
    }
    KT_ModelType* model() const { return run.Model(); }
    const kt::sim::ModelRun& top() const { return run.Models().front(); }
    bool ok = false;
};

// The events of one kind that a model caused inside a journal range (begin, end).
inline std::vector<const kt::Event*> EventsOf(size_t begin, size_t end, const KT_Containable* model, kt::Event::Kind kind)
{
    std::vector<const kt::Event*> out;
    const auto& ev = kt::GetJournal().events;
    for (size_t i = begin; i < end && i < ev.size(); ++i)
        if (ev[i].kind == kind && ev[i].model == model) out.push_back(&ev[i]);
    return out;
}

// The three trailing integers of either mixer.
struct Trailing {
    int firstGroup, localEqns, localNonZeros;
};

inline Trailing TrailingOf(KT_ModelType* m)
{
    if (auto* f = dynamic_cast<KT_INLETMIXERFWD*>(m)) return {f->m_nFirstGroup, f->m_nLocalEqns, f->m_nLocalNonZeros};
    auto* i = dynamic_cast<KT_INLETMIXER*>(m);
    return {i->m_nFirstGroup, i->m_nLocalEqns, i->m_nLocalNonZeros};
}

inline void SetTrailing(KT_ModelType* m, Trailing t)
{
    if (auto* f = dynamic_cast<KT_INLETMIXERFWD*>(m)) {
        f->m_nFirstGroup = t.firstGroup;
        f->m_nLocalEqns = t.localEqns;
        f->m_nLocalNonZeros = t.localNonZeros;
    } else if (auto* i = dynamic_cast<KT_INLETMIXER*>(m)) {
        i->m_nFirstGroup = t.firstGroup;
        i->m_nLocalEqns = t.localEqns;
        i->m_nLocalNonZeros = t.localNonZeros;
    }
}

// The inlet port of a connection, looked up without journalling a miss.
template <class M>
KT_APPORT* Port(M* m, const char* connection)
{
    for (int i = 0; i < m->IN_F.CONNECTION.ElementCount(); ++i) {
        KT_Type* e = m->IN_F.CONNECTION.ElementAt(i);
        if (XRValue::CompareCI(e->Indices().at(0).s.c_str(), connection) == 0) return static_cast<KT_APPORT*>(e);
    }
    return nullptr;
}

// Restores the generic base's results whatever a test made them.
class BaseResultsGuard {
public:
    ~BaseResultsGuard() { kt::GenericModelResults() = kt::GenericResults{}; }
};

}  // namespace mixtest
