#pragma once
// A model whose declarations and equation passes follow a script, sent through the runtime's
// own calls: it shows the harness's checks streams that no generated class would send.
#include "kt_base.h"
#include "kt_generated.h"
#include "ktsim.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kt::test {

struct ScriptedEquation {
    ScriptedEquation(std::string tokens, std::string nonzeros = "=", std::string condition = "")
        : tokens(std::move(tokens)), nonzeros(std::move(nonzeros)), condition(std::move(condition))
    {
    }
    std::string tokens;     // the residual in the listing's words: "Minus X Sigma Y Z End"
    std::string nonzeros;   // the counting pass's operands; "=" registers the stream's own
    std::string condition;  // when set, the equation forms both arms of a conditional on it
};

struct Script {
    // Items in registration order: "X" a variable, "global:NAME", "external:NAME", "set:NAME".
    std::vector<std::string> items{"X", "Y", "Z"};
    std::vector<ScriptedEquation> equations;
    // Both passes look their external references up and carry on whatever they find.
    bool linkExternals = false;
    // The counting pass reads X the symbolic pass's way.
    bool symbolicReadWhileCounting = false;
};

inline Script& CurrentScript()
{
    static Script s;
    return s;
}

class ScriptedModel : public KT_GENERICMODEL {
public:
    explicit ScriptedModel(bool flag = true) : KT_GENERICMODEL(false)
    {
        if (flag) Construct();
    }

    void Construct()
    {
        for (const std::string& item : CurrentScript().items) Declare(item);
    }

    int SetUpEquations() override
    {
        m_first = KT_ModelType::m_stLastGroup;
        LinkExternals();
        if (CurrentScript().symbolicReadWhileCounting && Operand("X")) m_vars["X"]->fv();
        int count = 0;
        int group = m_first;
        for (const ScriptedEquation& e : CurrentScript().equations) {
            ++group;
            int s = count;
            CountOne(e, group, count);
            if (e.condition.empty()) continue;
            AddConditional();
            count = s;
            CountOne(e, group, count);
            AddConditional();
        }
        return SetLocalEqnCount(count);
    }

    int JacPattern(int*& p, int*& q, KT_EquationType**) override
    {
        ResetExpressions();
        LinkExternals();
        int count = 0;
        int group = m_first;
        int n = 0;
        for (const ScriptedEquation& e : CurrentScript().equations) {
            ++group;
            std::string name = "KT_Eqn" + std::to_string(++n);
            int s = count;
            AddEquation(name.c_str(), count, group);
            Send(e.tokens, p, q, count - 1);
            if (e.condition.empty()) continue;
            AddConditional();
            AddCondExpress(s, "KT_If1", 1);
            Send(e.condition, p, q, count - 1);
            EndCondExpress(count - 1);
            count = s;
            AddEquation(name.c_str(), count, group);
            Send(e.tokens, p, q, count - 1);
            AddConditional();
        }
        return count;
    }

    KT_VarParam* Operand(const std::string& name)
    {
        auto it = m_vars.find(name);
        return it == m_vars.end() ? nullptr : it->second.get();
    }

private:
    // A reference of a type the runtime has no maker for, so an unresolved link stays missing.
    struct UnmakeableExternal : KT_ExternalBase {
        const char* ExternalTypeName() const override { return KT_FLOW_MOL::KT_ContainerId(); }
    };

    void Declare(const std::string& item)
    {
        auto colon = item.find(':');
        std::string kind = colon == std::string::npos ? "" : item.substr(0, colon);
        const char* name = item.c_str() + (colon == std::string::npos ? 0 : colon + 1);
        if (kind == "global") {
            // From the runtime's allocator, which its class-level delete gives back to.
            using Global = KT_Global<KT_REALPARAMETER>;
            Own(std::unique_ptr<Global>(::new (HostNew(sizeof(Global))) Global())).AddProperty(this, name, nullptr, 0, false);
        } else if (kind == "external") {
            auto& link = Own(std::make_unique<UnmakeableExternal>());
            m_externals.push_back(link.AddProperty(this, name, nullptr, 0, false));
        } else if (kind == "set") {
            Own(std::make_unique<KT_INTEGERSET>()).AddProperty(this, name, nullptr, 0, false);
        } else {
            (m_vars[name] = std::make_unique<KT_FLOW_MOL>(true))->AddProperty(this, name, nullptr, 0, false);
        }
    }

    void LinkExternals()
    {
        if (CurrentScript().linkExternals)
            for (KT_ExternalBase* e : m_externals) e->ExternalLink();
    }

    template <class T>
    T& Own(std::unique_ptr<T> p)
    {
        T& r = *p;
        m_links.push_back(std::move(p));
        return r;
    }

    static bool IsNumber(const std::string& w)
    {
        char* end = nullptr;
        std::strtod(w.c_str(), &end);
        return !w.empty() && *end == '\0';
    }

    static int OpCode(const std::string& w)
    {
        for (int code = 0; code < 128; ++code)
            if (const char* n = EOpName(code); n && w == n) return code;
        return -1;
    }

    void CountOne(const ScriptedEquation& e, int group, int& count)
    {
        SetGroupLimits(group);
        ++count;
        std::istringstream in(e.nonzeros == "=" ? e.tokens : e.nonzeros);
        for (std::string w; in >> w;)
            if (KT_VarParam* v = Operand(w)) AddNonZero(*v);
    }

    void Send(const std::string& tokens, int*& p, int*& q, int index)
    {
        std::istringstream in(tokens);
        for (std::string w; in >> w;) {
            if (KT_VarParam* v = Operand(w)) AddTerm(*v, p, q, index);
            else if (w.front() == '"') AddTerm(Keep(w.substr(1, w.size() - 2)), index);
            else if (int code = OpCode(w); code >= 0) AddOp(static_cast<EOp>(code), index);
            else if (w.find_first_of(".e") != std::string::npos && IsNumber(w))
                AddTerm(std::strtod(w.c_str(), nullptr), index);
            else if (IsNumber(w)) AddTerm(std::atoi(w.c_str()), index);
            else if (w.front() == '#') AddOp(static_cast<EOp>(std::atoi(w.c_str() + 1)), index);  // a code by number
            else if (w == "%spec") AddTerm(KT_SpecType{4}, index);  // a form no model sends
            else throw std::invalid_argument("not a token of the script: " + w);
        }
    }

    // String literals stay the model's own texts.
    const char* Keep(const std::string& text)
    {
        m_texts.push_back(std::make_unique<std::string>(text));
        return m_texts.back()->c_str();
    }

    int m_first = 0;
    std::map<std::string, std::unique_ptr<KT_FLOW_MOL>> m_vars;
    std::vector<std::unique_ptr<KT_Containable>> m_links;
    std::vector<KT_ExternalBase*> m_externals;
    std::vector<std::unique_ptr<std::string>> m_texts;
};

inline KT_ModelType* MakeScripted() { return kt::Factory<ScriptedModel>(); }

// Runs the script through the harness's whole life cycle.
inline std::unique_ptr<kt::sim::Run> RunScript(const Script& script)
{
    CurrentScript() = script;
    auto run = std::make_unique<kt::sim::Run>(MakeScripted, "SCRIPTED");
    run->Execute();
    return run;
}

}  // namespace kt::test
