#include "sim_structure.h"

#include <cmath>
#include <limits>
#include <strings.h>

namespace kt::sim {

namespace {

bool IsToken(Event::Kind k)
{
    return k == Event::Op || k == Event::TermInt || k == Event::TermReal || k == Event::TermText ||
           k == Event::TermVar || k == Event::TermIter;
}

int FirstIndex(const Item& it) { return it.index; }

}  // namespace

Structure ParseSymbolic(const ModelRun& r)
{
    const auto& ev = GetJournal().events;
    Structure s;
    std::vector<Items*> frames{&s.top};
    std::vector<Item*> open;  // conditionals whose second arm is being read
    Item* target = nullptr;    // where tokens go
    bool pendingConditional = false;

    auto closeArm = [&] {
        // An AddConditional not followed by a condition ends the innermost second arm.
        if (open.empty() || frames.size() < 2) {
            s.problems.push_back("AddConditional closes no conditional");
            return;
        }
        frames.pop_back();
        open.pop_back();
        target = nullptr;
    };

    for (size_t i = r.symbolicBegin; i < r.symbolicEnd && i < ev.size(); ++i) {
        const Event& e = ev[i];
        if (e.model != r.model) continue;
        bool structural = e.kind == Event::Equation || e.kind == Event::Conditional || e.kind == Event::CondOpen ||
                          e.kind == Event::CondClose || IsToken(e.kind);
        if (!structural) continue;
        if (pendingConditional && e.kind != Event::CondOpen) {
            pendingConditional = false;
            closeArm();
        }
        switch (e.kind) {
        case Event::Equation: {
            auto item = std::make_unique<Item>();
            item->index = e.a;
            item->name = e.text;
            item->group = e.b;
            item->position = i;
            target = item.get();
            frames.back()->push_back(std::move(item));
            break;
        }
        case Event::Conditional:
            if (pendingConditional) closeArm();
            pendingConditional = true;
            break;
        case Event::CondOpen: {
            pendingConditional = false;
            auto cond = std::make_unique<Item>();
            cond->isCond = true;
            cond->name = e.text;
            cond->depth = e.b;
            cond->index = e.a;
            cond->position = i;
            // Its first arm: the items of this frame from its first equation on.
            Items& frame = *frames.back();
            size_t cut = frame.size();
            while (cut > 0 && FirstIndex(*frame[cut - 1]) >= e.a) --cut;
            for (size_t k = cut; k < frame.size(); ++k) cond->thenArm.push_back(std::move(frame[k]));
            frame.resize(cut);
            Item* c = cond.get();
            frame.push_back(std::move(cond));
            target = c;
            open.push_back(c);
            frames.push_back(&c->elseArm);
            break;
        }
        case Event::CondClose:
            if (!open.empty()) open.back()->last = e.a;
            target = nullptr;
            break;
        default:
            if (IsToken(e.kind)) {
                if (target) target->tokens.push_back(i);
                else s.problems.push_back("token outside any equation or condition");
            }
            break;
        }
    }
    if (pendingConditional) closeArm();
    if (frames.size() != 1) s.problems.push_back("conditional left open at the end of the pass");
    return s;
}

int EquationCount(const Items& items)
{
    int n = 0;
    for (auto& it : items) n += it->isCond ? EquationCount(it->thenArm) : 1;
    return n;
}

namespace {

struct Val {
    double num = 0.0;
    const char* text = nullptr;  // set for string literals and text parameters
};

class Evaluator {
public:
    Evaluator(const std::vector<size_t>& toks, const std::map<const KT_Containable*, double>& overrides)
        : m_toks(toks), m_overrides(overrides)
    {
    }

    Val Eval()
    {
        if (m_pos >= m_toks.size()) {
            m_bad = true;
            return {};
        }
        const Event& e = GetJournal().events[m_toks[m_pos++]];
        switch (e.kind) {
        case Event::TermInt: return {static_cast<double>(e.a)};
        case Event::TermReal: return {e.real};
        case Event::TermText: return {0.0, e.text.c_str()};
        case Event::TermIter: return {static_cast<double>(e.a)};
        case Event::TermVar: return Operand(e.obj);
        case Event::Op: return Apply(e.a);
        default: m_bad = true; return {};
        }
    }

    bool Bad() const { return m_bad || m_pos != m_toks.size(); }

private:
    Val Operand(const KT_Containable* obj)
    {
        auto it = m_overrides.find(obj);
        if (it != m_overrides.end()) return {it->second};
        auto* p = dynamic_cast<const KT_VarParamProp*>(obj);
        if (!p) {
            m_bad = true;
            return {};
        }
        const XRValue& v = p->Raw();
        if (v.ValueType() == XRValue::TText) return {0.0, v.String()};
        return {v.Real()};
    }

    Val Apply(int code)
    {
        int arity = EOpArity(code);
        if (code == EOpTime) return {0.0};
        if (arity == -1) {
            std::vector<double> xs;
            while (m_pos < m_toks.size()) {
                const Event& e = GetJournal().events[m_toks[m_pos]];
                if (e.kind == Event::Op && e.a == EOpEnd) {
                    ++m_pos;
                    break;
                }
                xs.push_back(Eval().num);
            }
            double r = 0.0;
            if (code == EOpSigma) {
                for (double x : xs) r += x;
            } else if (code == EOpProduct) {
                r = 1.0;
                for (double x : xs) r *= x;
            } else if (code == EOpSetMax) {
                r = -std::numeric_limits<double>::infinity();
                for (double x : xs) r = std::fmax(r, x);
            } else {
                r = std::numeric_limits<double>::infinity();
                for (double x : xs) r = std::fmin(r, x);
            }
            return {r};
        }
        if (arity == 1) {
            double a = Eval().num;
            switch (code) {
            case EOpIdentity: return {a};
            case EOpNegate: return {-a};
            case EOpSin: return {std::sin(a)};
            case EOpSigmoid: return {std::tanh(a)};
            case EOpSqrt: return {std::sqrt(a)};
            case EOpExp: return {std::exp(a)};
            case EOpLn: return {std::log(a)};
            case EOpLog10: return {std::log10(a)};
            case EOpAbs: return {std::fabs(a)};
            case EOpSqr: return {a * a};
            }
        }
        if (arity == 2) {
            Val a = Eval();
            Val b = Eval();
            auto cmp = [&]() -> double {
                if (a.text || b.text) return strcasecmp(a.text ? a.text : "", b.text ? b.text : "");
                return a.num < b.num ? -1.0 : (a.num > b.num ? 1.0 : 0.0);
            };
            switch (code) {
            case EOpPlus: return {a.num + b.num};
            case EOpMinus: return {a.num - b.num};
            case EOpTimes: return {a.num * b.num};
            case EOpDivide: return {a.num / b.num};
            case EOpPower: return {std::pow(a.num, b.num)};
            case EOpMax: return {std::fmax(a.num, b.num)};
            case EOpMin: return {std::fmin(a.num, b.num)};
            case EOpDelay: return {a.num};
            case EOpAnd: return {(a.num != 0.0 && b.num != 0.0) ? 1.0 : 0.0};
            case EOpOr: return {(a.num != 0.0 || b.num != 0.0) ? 1.0 : 0.0};
            case EOpEq: return {cmp() == 0 ? 1.0 : 0.0};
            case EOpNe: return {cmp() != 0 ? 1.0 : 0.0};
            case EOpGt: return {cmp() > 0 ? 1.0 : 0.0};
            case EOpLt: return {cmp() < 0 ? 1.0 : 0.0};
            case EOpGe: return {cmp() >= 0 ? 1.0 : 0.0};
            case EOpLe: return {cmp() <= 0 ? 1.0 : 0.0};
            }
        }
        m_bad = true;
        return {};
    }

    const std::vector<size_t>& m_toks;
    const std::map<const KT_Containable*, double>& m_overrides;
    size_t m_pos = 0;
    bool m_bad = false;
};

void EvaluateItems(const Items& items, const std::map<const KT_Containable*, double>& overrides,
                   std::map<int, std::pair<std::string, double>>& out)
{
    for (auto& it : items) {
        if (it->isCond) {
            Evaluator ev(it->tokens, overrides);
            bool holds = ev.Eval().num != 0.0;
            EvaluateItems(holds ? it->thenArm : it->elseArm, overrides, out);
            continue;
        }
        Evaluator ev(it->tokens, overrides);
        double v = ev.Eval().num;
        if (ev.Bad()) v = std::numeric_limits<double>::quiet_NaN();
        out[it->index] = {it->name, v};
    }
}

}  // namespace

std::map<int, std::pair<std::string, double>> Run::Residuals(const KT_ModelType* m,
                                                             const std::map<const KT_Containable*, double>& overrides) const
{
    std::map<int, std::pair<std::string, double>> out;
    const ModelRun* r = Find(m);
    if (!r) return out;
    Structure s = ParseSymbolic(*r);
    EvaluateItems(s.top, overrides, out);
    return out;
}

}  // namespace kt::sim
