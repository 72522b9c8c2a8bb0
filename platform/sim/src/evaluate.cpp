#include "sim_structure.h"

#include "kt_procedure_base.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <strings.h>

namespace kt::sim {

namespace {

// Reads the frames of a symbolic pass. An AddConditional followed by a condition closes a
// first arm; any other AddConditional closes the innermost second arm.
class Parser {
public:
    explicit Parser(Structure& s) : m_s(s), m_frames{&s.top} {}

    void Take(const Event& e, size_t at)
    {
        if (m_pending && e.kind != Event::CondOpen) {
            m_pending = false;
            CloseSecondArm();
        }
        switch (e.kind) {
        case Event::Equation: OpenEquation(e, at); break;
        case Event::ProcEquation: {
            Item& item = OpenEquation(e, at);
            item.isProc = true;
            m_callEquations.push_back({&item, e.extra().proc});
            break;
        }
        case Event::ProcExpr: TakeOrdinal(e); break;
        case Event::ProcCall: CloseCall(e); break;
        case Event::Conditional:
            if (m_inCondition) Problem("AddConditional inside the condition of " + m_open.back()->name);
            m_pending = true;
            break;
        case Event::CondOpen: OpenCondition(e, at); break;
        case Event::CondClose: CloseCondition(e); break;
        default:
            if (!IsToken(e.kind)) break;
            if (m_target) m_target->tokens.push_back(at);
            else Problem("token outside any equation or condition");
            break;
        }
    }

    void Finish()
    {
        if (m_pending) CloseSecondArm();
        m_pending = false;
        if (m_inCondition) Problem("condition of " + m_open.back()->name + " never closed");
        if (m_frames.size() != 1) Problem("conditional left open at the end of the pass");
    }

private:
    Item& OpenEquation(const Event& e, size_t at)
    {
        if (m_inCondition) Problem("equation " + e.text + " opened inside the condition of " + m_open.back()->name);
        auto item = std::make_unique<Item>();
        item->index = e.a;
        item->name = e.text;
        item->group = e.b;
        item->position = at;
        m_target = item.get();
        m_frames.back()->push_back(std::move(item));
        return *m_target;
    }

    void OpenCondition(const Event& e, size_t at)
    {
        if (!m_pending) Problem("condition " + e.text + " opened without AddConditional after its first arm");
        if (m_inCondition) Problem("condition " + e.text + " opened inside another condition");
        m_pending = false;
        auto cond = std::make_unique<Item>();
        cond->isCond = true;
        cond->name = e.text;
        cond->depth = e.b;
        cond->index = e.a;
        cond->position = at;
        // Its first arm: the trailing items of this frame from its first equation on. A
        // conditional of the same depth with empty arms can carry that index too; it is a
        // sibling, not part of the arm.
        Items& frame = *m_frames.back();
        size_t cut = frame.size();
        while (cut > 0) {
            const Item& prev = *frame[cut - 1];
            if (prev.index < e.a || (prev.isCond && prev.depth <= e.b)) break;
            --cut;
        }
        for (size_t k = cut; k < frame.size(); ++k) cond->thenArm.push_back(std::move(frame[k]));
        frame.resize(cut);
        Item* c = cond.get();
        frame.push_back(std::move(cond));
        m_target = c;
        m_open.push_back(c);
        m_frames.push_back(&c->elseArm);
        m_inCondition = true;
    }

    void CloseCondition(const Event& e)
    {
        if (!m_inCondition) Problem("EndCondExpress without an open condition");
        else m_open.back()->last = e.a;
        m_inCondition = false;
        m_target = nullptr;
    }

    void CloseSecondArm()
    {
        if (m_open.empty() || m_frames.size() < 2) {
            Problem("AddConditional closes no conditional");
            return;
        }
        m_frames.pop_back();
        m_open.pop_back();
        m_target = nullptr;
    }

    // The expression of the equation just opened names its output element.
    void TakeOrdinal(const Event& e)
    {
        if (m_callEquations.empty()) return;
        auto& [item, proc] = m_callEquations.back();
        if (item->ordinal == 0 && proc == e.extra().proc && item->index == e.b) item->ordinal = e.a;
    }

    // The call closes its equations; what follows belongs to the next opener. Only an object
    // the call handed over is held by the model, so only its equations can be computed.
    void CloseCall(const Event& e)
    {
        m_target = nullptr;
        for (auto& [item, proc] : m_callEquations)
            if (e.extra().proc && proc == e.extra().proc && item->ordinal > 0)
                item->procedure = static_cast<KT_ProcedureType*>(const_cast<void*>(e.extra().proc));
        m_callEquations.clear();
    }

    void Problem(std::string p) { m_s.problems.push_back(std::move(p)); }

    Structure& m_s;
    std::vector<Items*> m_frames;
    std::vector<Item*> m_open;  // conditionals whose second arm is being read
    Item* m_target = nullptr;   // where tokens go
    bool m_pending = false;     // an AddConditional that the next event explains
    bool m_inCondition = false;
    // procedure equations since the last call, with the object each named
    std::vector<std::pair<Item*, const void*>> m_callEquations;
};

}  // namespace

Structure ParseSymbolic(const ModelRun& r)
{
    const auto& ev = GetJournal().events;
    Structure s;
    Parser parser(s);
    for (size_t i = r.symbolicBegin; i < r.symbolicEnd && i < ev.size(); ++i)
        if (ev[i].model == r.model) parser.Take(ev[i], i);
    parser.Finish();
    return s;
}

int EquationCount(const Items& items)
{
    int n = 0;
    for (auto& it : items) n += it->isCond ? EquationCount(it->thenArm) : 1;
    return n;
}

namespace {

// The sign of a not-a-number from the maths library differs between C libraries (glibc's log(-1)
// is -nan, the 32-bit mingw-w64 runtime's nan; glibc's pow(-nan, 1) is nan), and the listing
// prints it. So a maths function's NaN is made what the processor's own arithmetic gives: a NaN
// operand passed on, else the default NaN of an invalid operation (sign set on x86).
double Maths(double r, double a, double b = 0.0)
{
    if (!std::isnan(r)) return r;
    if (std::isnan(a)) return a;
    if (std::isnan(b)) return b;
    return std::copysign(std::numeric_limits<double>::quiet_NaN(), -1.0);
}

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
        case Event::TermReal: return {e.extra().real};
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
            bool closed = false;
            while (!closed && m_pos < m_toks.size()) {
                const Event& e = GetJournal().events[m_toks[m_pos]];
                if (e.kind == Event::Op && e.a == EOpEnd) {
                    ++m_pos;
                    closed = true;
                } else {
                    xs.push_back(Eval().num);
                }
            }
            // A set operator that runs off the stream is malformed, not a sum of what was there.
            if (!closed) m_bad = true;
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
            case EOpSin: return {Maths(std::sin(a), a)};
            case EOpSigmoid: return {Maths(std::tanh(a), a)};
            case EOpSqrt: return {Maths(std::sqrt(a), a)};
            case EOpExp: return {Maths(std::exp(a), a)};
            case EOpLn: return {Maths(std::log(a), a)};
            case EOpLog10: return {Maths(std::log10(a), a)};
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
            case EOpPower: return {Maths(std::pow(a.num, b.num), a.num, b.num)};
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

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using ResidualMap = std::map<int, std::pair<std::string, double>>;

// A procedure reads its operands itself: the overridden ones are set for its call and put
// back afterwards exactly as they were, value and assignment state.
class OverriddenOperands {
public:
    OverriddenOperands(const KT_ProcedureType& p, const std::map<const KT_Containable*, double>& overrides)
    {
        if (overrides.empty() || !p.m_ppArgs) return;
        int n = std::min(p.ArgsCapacity(), p.m_nInputElements + p.m_nOutputElements);
        for (int i = 0; i < n; ++i) {
            KT_VarParam* v = p.m_ppArgs[i];
            if (!v) continue;
            auto it = overrides.find(v);
            if (it == overrides.end()) continue;
            m_saved.push_back({v, v->Raw(), v->IsDefaultAssignment()});
            v->SetCurrentValue(it->second);
        }
    }

    // Backwards, so an operand named twice ends with what it held first.
    ~OverriddenOperands()
    {
        for (auto s = m_saved.rbegin(); s != m_saved.rend(); ++s) s->var->RestoreRaw(s->value, s->assigned);
    }

    OverriddenOperands(const OverriddenOperands&) = delete;
    OverriddenOperands& operator=(const OverriddenOperands&) = delete;

private:
    struct Saved {
        KT_VarParam* var;
        XRValue value;
        bool assigned;
    };
    std::vector<Saved> m_saved;
};

class ItemEvaluator {
public:
    ItemEvaluator(const std::map<const KT_Containable*, double>& overrides, ResidualMap& out, std::set<int>* procs,
                  std::set<int>* uncalled)
        : m_overrides(overrides), m_out(out), m_procs(procs), m_uncalled(uncalled)
    {
    }

    void Items(const kt::sim::Items& items)
    {
        for (auto& it : items) {
            if (!it->isCond) {
                if (it->isProc) ProcEquation(*it);
                else Equation(*it, Value(*it));
                continue;
            }
            double v = Value(*it);
            if (v != v) {
                Unknown(it->thenArm);
                Unknown(it->elseArm);
            } else {
                Items(v != 0.0 ? it->thenArm : it->elseArm);
            }
        }
    }

private:
    // What one call of a procedure object gave: its status and all its residuals.
    struct Call {
        int status = -1;
        std::vector<double> residuals;
    };

    // Not a number when the stream cannot be read.
    double Value(const Item& it)
    {
        Evaluator ev(it.tokens, m_overrides);
        double v = ev.Eval().num;
        return ev.Bad() ? kNaN : v;
    }

    // The call is made for the first of its equations an evaluation reaches; the others share it.
    const Call& CallOf(KT_ProcedureType* p)
    {
        auto [at, fresh] = m_calls.try_emplace(p);
        Call& c = at->second;
        if (!fresh) return c;
        int n = p->ResidualCount();
        if (n <= 0) return c;
        c.residuals.assign(static_cast<size_t>(n), kNaN);
        OverriddenOperands scope(*p, m_overrides);
        int index = 0;
        c.status = p->Residuals(c.residuals.data(), index);
        return c;
    }

    void ProcEquation(const Item& it)
    {
        if (it.procedure) {
            const Call& c = CallOf(it.procedure);
            if (c.status >= 0 && it.ordinal <= static_cast<int>(c.residuals.size())) {
                Equation(it, c.residuals[static_cast<size_t>(it.ordinal - 1)]);
                return;
            }
        }
        Equation(it, kNaN, false);
    }

    void Equation(const Item& it, double v, bool called = true)
    {
        m_out[it.index] = {it.name, v};
        if (m_procs) {
            if (it.isProc) m_procs->insert(it.index);
            else m_procs->erase(it.index);
        }
        if (m_uncalled) {
            if (it.isProc && !called) m_uncalled->insert(it.index);
            else m_uncalled->erase(it.index);
        }
    }

    // Every equation of the items as not evaluable (under a condition that could not be read).
    void Unknown(const kt::sim::Items& items)
    {
        for (auto& it : items) {
            if (it->isCond) {
                Unknown(it->thenArm);
                Unknown(it->elseArm);
            } else {
                Equation(*it, kNaN, false);
            }
        }
    }

    const std::map<const KT_Containable*, double>& m_overrides;
    ResidualMap& m_out;
    std::set<int>* m_procs;
    std::set<int>* m_uncalled;
    std::map<KT_ProcedureType*, Call> m_calls;
};

// An override given for a global or external reference (as a path resolves to one) stands for
// what the reference links to, which is what equations carry as their operand.
std::map<const KT_Containable*, double> ThroughLinks(const std::map<const KT_Containable*, double>& overrides)
{
    std::map<const KT_Containable*, double> out = overrides;
    for (auto& [obj, value] : overrides) {
        auto* o = const_cast<KT_Containable*>(obj);
        KT_Containable* target = nullptr;
        if (auto* g = dynamic_cast<KT_GlobalBase*>(o)) target = g->GlobalLink();
        else if (auto* e = dynamic_cast<KT_ExternalBase*>(o)) target = e->ExternalLink();
        if (target) out.emplace(target, value);
    }
    return out;
}

}  // namespace

std::map<int, std::pair<std::string, double>> EvaluateModel(const ModelRun& r,
                                                            const std::map<const KT_Containable*, double>& overrides,
                                                            std::set<int>* procedures, std::set<int>* uncalled)
{
    ResidualMap out;
    Structure s = ParseSymbolic(r);
    std::map<const KT_Containable*, double> operands = ThroughLinks(overrides);
    ItemEvaluator(operands, out, procedures, uncalled).Items(s.top);
    return out;
}

namespace {

const Item* FindEquation(const Items& items, int index)
{
    for (auto& it : items) {
        if (it->isCond) {
            if (const Item* found = FindEquation(it->thenArm, index)) return found;
            if (const Item* found = FindEquation(it->elseArm, index)) return found;
        } else if (it->index == index && !it->isProc) {
            return it.get();
        }
    }
    return nullptr;
}

}  // namespace

std::vector<double> Run::Sums(const KT_ModelType* m, int index) const
{
    std::vector<double> out;
    const ModelRun* r = Find(m);
    if (!r) return out;
    Structure s = ParseSymbolic(*r);
    const Item* item = FindEquation(s.top, index);
    if (!item) return out;
    const std::map<const KT_Containable*, double> none;
    const auto& events = GetJournal().events;
    for (size_t k = 0; k < item->tokens.size(); ++k) {
        const Event& e = events[item->tokens[k]];
        if (e.kind != Event::Op || EOpArity(e.a) != -1) continue;
        // The span is the one expression that starts here.
        std::vector<size_t> span(item->tokens.begin() + static_cast<std::ptrdiff_t>(k), item->tokens.end());
        Evaluator ev(span, none);
        out.push_back(ev.Eval().num);
    }
    return out;
}

std::map<int, std::pair<std::string, double>> Run::Residuals(const KT_ModelType* m,
                                                             const std::map<const KT_Containable*, double>& overrides) const
{
    const ModelRun* r = Find(m);
    if (!r) return {};
    return EvaluateModel(*r, overrides);
}

}  // namespace kt::sim
