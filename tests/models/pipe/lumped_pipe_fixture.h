#pragma once
// What the lumped pipes' tests read of a run: the statements' ordinals, the instances and indices
// the symbolic pass gave a span of statements, and the indices of one statement's instances.
#include "model_run.h"

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace pipe_test {

using kt_test::ModelRun;

inline int Ordinal(const std::string& name)
{
    const size_t at = name.find("KT_Eqn");
    return at == std::string::npos ? 0 : std::atoi(name.c_str() + at + 6);
}

// The instances and the distinct indices of the statements named from..to.
struct Span {
    int instances = 0;
    int indices = 0;
};
inline Span Within(const ModelRun& r, int from, int to)
{
    Span s;
    std::set<int> seen;
    for (const kt::Event& e : kt::GetJournal().events)
        if ((e.kind == kt::Event::Equation || e.kind == kt::Event::ProcEquation) && e.model == r.model() &&
            e.phase == kt::Phase::Symbolic) {
            const int k = Ordinal(e.text);
            if (k < from || k > to) continue;
            ++s.instances;
            seen.insert(e.a);
        }
    s.indices = static_cast<int>(seen.size());
    return s;
}

// The indices the symbolic pass gave the instances of one statement name, both arms included.
inline std::vector<int> Stated(const ModelRun& r, const std::string& name)
{
    std::vector<int> out;
    for (const kt::Event& e : kt::GetJournal().events)
        if ((e.kind == kt::Event::Equation || e.kind == kt::Event::ProcEquation) && e.model == r.model() &&
            e.phase == kt::Phase::Symbolic && e.text == name)
            out.push_back(e.a);
    return out;
}

}  // namespace pipe_test
