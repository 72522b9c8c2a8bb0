#pragma once
// Shared by the user-kinetics sub-model's tests: runs with a component-list option, the
// journal's procedure calls and equation groups of a run.
#include "kt_procedures.h"
#include "model_run.h"
#include "userreaction.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace ur_test {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

// A run whose component list was given the option "KBASE" (an empty text: none given).
inline std::unique_ptr<ModelRun> RunWith(const ModelConfig& c, const XRValue* kbase = nullptr)
{
    auto r = std::make_unique<ModelRun>("USERREACTION", c, false);
    EXPECT_TRUE(r->ok()) << r->error;
    if (!r->ok()) return r;
    if (kbase) r->model()->ComponentListName()->Options().Set("KBASE", *kbase);
    r->run->Execute();
    return r;
}

inline KT_USERREACTION& Model(const ModelRun& r) { return *dynamic_cast<KT_USERREACTION*>(r.model()); }

// Lines of the listing that start with the word.
inline std::vector<std::string> Lines(const ModelRun& r, const std::string& word)
{
    std::istringstream in(r.run->Listing());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(word + " ", 0) == 0) out.push_back(line);
    return out;
}

// The statement name of an equation instance: a procedure equation without its suffix.
inline std::string Statement(const std::string& name) { return name.substr(0, name.find('[')); }

// Equation instances of the symbolic pass by statement, with their group offsets.
struct Stated {
    std::vector<std::string> order;           // statement names, each once, in index order
    std::map<std::string, int> count;         // instances per statement
    std::map<std::string, std::vector<int>> offsets;  // group offsets per statement
    std::vector<const KT_ProcedureType*> procs;       // procedure objects handed over, in order
    std::vector<std::string> entries;                 // their entry points
};

inline Stated StatedBy(const ModelRun& r)
{
    Stated s;
    const auto& top = r.top();
    const auto& ev = kt::GetJournal().events;
    for (size_t i = top.symbolicBegin; i < top.symbolicEnd; ++i) {
        const kt::Event& e = ev[i];
        if (e.model != r.model()) continue;
        if (e.kind == kt::Event::Equation || e.kind == kt::Event::ProcEquation) {
            std::string name = Statement(e.text);
            if (!s.count.count(name)) s.order.push_back(name);
            ++s.count[name];
            s.offsets[name].push_back(e.b - top.groupBase);
        } else if (e.kind == kt::Event::ProcCall) {
            s.procs.push_back(static_cast<const KT_ProcedureType*>(e.extra().proc));
            s.entries.push_back(e.text);
        }
    }
    return s;
}

}  // namespace ur_test
