#include "sim_structure.h"

#include "kt_system_domain.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <set>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace kt::sim {

namespace {

using Say = std::function<void(const std::string&)>;

std::string Num(long long v) { return std::to_string(v); }

std::string OpText(int code)
{
    const char* n = EOpName(code);
    return n ? n : "operator " + Num(code);
}

std::string Lower(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The events of one model inside a journal range.
template <class F>
void EachEvent(const ModelRun& r, size_t begin, size_t end, F&& f)
{
    const auto& ev = GetJournal().events;
    for (size_t i = begin; i < end && i < ev.size(); ++i)
        if (ev[i].model == r.model) f(ev[i]);
}

// ---- agreement of the two passes ------------------------------------------------

// An operand as both passes name it: the object, or a loop index by its value.
struct Operand {
    const KT_Containable* obj = nullptr;
    bool iter = false;
    int value = 0;
    bool operator==(const Operand& o) const { return obj == o.obj && iter == o.iter && value == o.value; }
};

std::string Describe(const Operand& o, const ModelRun& r)
{
    return o.iter ? "loop index @i=" + Num(o.value) : PathOf(o.obj, r.model);
}

struct PassSummary {
    // Counting: every group limit. Symbolic: a group per unit, a plain equation or a procedure
    // call (whose equations make no unit of their own).
    std::vector<int> groups;
    // Operands with cursors of the plain equations (counting: its AddNonZero calls).
    std::vector<Operand> operands;
    int procOperands = 0;  // symbolic: operands with cursors of the procedure equations
    int conditionals = 0;
    int overruns = 0;
    bool haveCount = false;
    int finalCount = 0;
};

PassSummary SummariseCounting(const ModelRun& r)
{
    PassSummary s;
    EachEvent(r, r.countBegin, r.countEnd, [&](const Event& e) {
        switch (e.kind) {
        case Event::GroupLimits: s.groups.push_back(e.a); break;
        case Event::NonZero: s.operands.push_back({e.obj, false, 0}); break;
        case Event::NonZeroIter: s.operands.push_back({nullptr, true, e.a}); break;
        case Event::Conditional: ++s.conditionals; break;
        case Event::LocalEqnCount:
            s.haveCount = true;
            s.finalCount = e.a;
            break;
        default: break;
        }
    });
    return s;
}

PassSummary SummariseSymbolic(const ModelRun& r)
{
    PassSummary s;
    bool inProc = false;  // the tokens go to a procedure equation
    auto operand = [&](const Operand& o) {
        if (inProc) ++s.procOperands;
        else s.operands.push_back(o);
    };
    EachEvent(r, r.symbolicBegin, r.symbolicEnd, [&](const Event& e) {
        switch (e.kind) {
        case Event::Equation:
            s.groups.push_back(e.b);
            inProc = false;
            break;
        case Event::ProcEquation: inProc = true; break;
        case Event::ProcCall:
            s.groups.push_back(e.a);
            inProc = false;
            break;
        case Event::CondOpen: inProc = false; break;
        case Event::TermVar:
            if (e.c == 1) operand({e.obj, false, 0});
            break;
        case Event::TermIter:
            if (e.c == 1) operand({nullptr, true, e.a});
            break;
        case Event::Conditional: ++s.conditionals; break;
        case Event::Overrun: ++s.overruns; break;
        default: break;
        }
    });
    return s;
}

void CompareGroups(const ModelRun& r, const PassSummary& c, const PassSummary& s, const Say& say)
{
    if (c.groups.size() != s.groups.size())
        say("counting pass sets " + Num(c.groups.size()) + " group limits, symbolic pass opens " +
            Num(s.groups.size()) + " equations and procedure calls");
    size_t n = std::min(c.groups.size(), s.groups.size());
    for (size_t i = 0; i < n; ++i) {
        if (c.groups[i] == s.groups[i]) continue;
        say("equation or call " + Num(i) + ": group g+" + Num(c.groups[i] - r.groupBase) +
            " in the counting pass, g+" + Num(s.groups[i] - r.groupBase) + " in the symbolic pass");
        return;  // the rest follows from the first difference
    }
}

void CompareOperands(const ModelRun& r, const PassSummary& c, const PassSummary& s, const Say& say)
{
    if (c.operands.size() != s.operands.size())
        say("counting pass registers " + Num(c.operands.size()) + " nonzeros, symbolic pass sends " +
            Num(s.operands.size()) + " operands with cursors");
    size_t n = std::min(c.operands.size(), s.operands.size());
    for (size_t i = 0; i < n; ++i) {
        if (c.operands[i] == s.operands[i]) continue;
        say("nonzero " + Num(i) + ": counting pass registers " + Describe(c.operands[i], r) +
            ", symbolic pass sends " + Describe(s.operands[i], r));
        break;
    }
    if (r.procNonZeros != s.procOperands)
        say("counting pass adds " + Num(r.procNonZeros) + " procedure nonzeros, procedure equations send " +
            Num(s.procOperands) + " operands with cursors");
}

void CheckAgreement(const ModelRun& r, const Say& say)
{
    PassSummary c = SummariseCounting(r);
    PassSummary s = SummariseSymbolic(r);
    CompareGroups(r, c, s, say);
    CompareOperands(r, c, s, say);
    if (c.conditionals != s.conditionals)
        say("counting pass makes " + Num(c.conditionals) + " AddConditional calls, symbolic pass " +
            Num(s.conditionals));
    if (!c.haveCount) say("counting pass never called SetLocalEqnCount");
    else if (c.finalCount != r.symbolicResult)
        say("counting pass counts " + Num(c.finalCount) + " equations, symbolic pass " + Num(r.symbolicResult));
    int sent = static_cast<int>(s.operands.size()) + s.procOperands;
    if (r.cursorMoved != sent)
        say("symbolic pass moved the cursor " + Num(r.cursorMoved) + " entries for " + Num(sent) +
            " operands outside conditions");
    if (s.overruns > 0) say("symbolic pass overran its cursor buffer " + Num(s.overruns) + " times");
}

// ---- the tree of equations and conditionals --------------------------------------------

class TreeChecker {
public:
    explicit TreeChecker(const Say& say) : m_say(say) {}

    void Check(const Items& top)
    {
        if (top.empty()) return;
        Walk(top, top.front()->index, 1);
    }

private:
    // Checks the items of one arm, which open equations from index on; returns the index after them.
    int Walk(const Items& items, int index, int level)
    {
        for (auto& it : items) index = it->isCond ? Conditional(*it, index, level) : Equation(*it, index);
        return index;
    }

    int Equation(const Item& eq, int index)
    {
        std::string label = eq.name + " [" + Num(eq.index) + "]";
        if (eq.index != index) m_say(label + ": index " + Num(eq.index) + " where " + Num(index) + " was due");
        TokenIndices(eq.tokens, eq.index, label);
        return index + 1;
    }

    int Conditional(const Item& c, int index, int level)
    {
        std::string label = c.name + " [" + Num(c.index) + "]";
        int first = EquationCount(c.thenArm);
        int second = EquationCount(c.elseArm);
        // The condition carries the index of the first arm's last equation: without one it has none.
        if (first == 0) m_say(label + ": first arm opens no equation");
        if (first != second)
            m_say(label + ": first arm opens " + Num(first) + " equations, second arm " + Num(second));
        if (c.index != index) m_say(label + ": first index " + Num(c.index) + " where " + Num(index) + " was due");
        if (c.depth != level) m_say(label + ": depth " + Num(c.depth) + " at nesting level " + Num(level));
        if (c.last != index + first - 1)
            m_say(label + ": condition closed with index " + Num(c.last) + ", its first arm ends at " +
                  Num(index + first - 1));
        TokenIndices(c.tokens, c.last, label + " condition");
        Walk(c.thenArm, index, level + 1);
        Walk(c.elseArm, index, level + 1);
        return index + first;
    }

    void TokenIndices(const std::vector<size_t>& tokens, int index, const std::string& label)
    {
        const auto& ev = GetJournal().events;
        for (size_t t : tokens) {
            if (ev[t].b == index) continue;
            m_say(label + ": a token carries index " + Num(ev[t].b));
            return;
        }
    }

    const Say& m_say;
};

// ---- token streams ----------------------------------------------------------------

bool IsComparison(int code) { return code >= EOpEq && code <= EOpNe; }
bool IsLogical(int code) { return code == EOpAnd || code == EOpOr || IsComparison(code); }

// Reads one prefix stream and holds it to the operand counts and the normal form.
class StreamChecker {
public:
    StreamChecker(const std::vector<size_t>& tokens, bool condition, std::string label, const Say& say)
        : m_tokens(tokens), m_condition(condition), m_label(std::move(label)), m_say(say)
    {
    }

    void Check()
    {
        if (m_tokens.empty()) {
            Problem(m_condition ? "empty condition" : "empty residual");
            return;
        }
        Node top = Expression(0);
        if (m_condition && !(top.kind == Node::Operator && IsLogical(top.code)))
            Problem("condition is not a comparison or a logical operator");
        if (m_pos < m_tokens.size()) Problem(Num(m_tokens.size() - m_pos) + " tokens left after the expression");
    }

private:
    struct Node {
        enum Kind { Missing, Number, Text, Operand, Operator, End } kind = Missing;
        int code = 0;
    };

    const Event& At(size_t i) const { return GetJournal().events[m_tokens[i]]; }
    bool AtEnd() const { return m_pos < m_tokens.size() && At(m_pos).kind == Event::Op && At(m_pos).a == EOpEnd; }

    Node Expression(int depth)
    {
        if (m_pos >= m_tokens.size()) {
            if (!m_short) Problem("an operator lacks an operand");
            m_short = true;
            return {};
        }
        const Event& e = At(m_pos++);
        switch (e.kind) {
        case Event::TermInt:
        case Event::TermReal: return {Node::Number};
        case Event::TermText:
            if (!m_condition) Problem("string literal outside a condition");
            return {Node::Text};
        case Event::TermVar:
        case Event::TermIter: return {Node::Operand};
        case Event::Op: return Operator(e.a, depth);
        default: Problem("unexpected event in the stream"); return {};
        }
    }

    Node Operator(int code, int depth)
    {
        Node self{Node::Operator, code};
        int arity = EOpArity(code);
        if (code == EOpEnd) {
            Problem("End outside a set operator");
            return {Node::End};
        }
        if (arity < -1) {
            Problem("unknown operator code " + Num(code));
            return self;
        }
        if (IsLogical(code) && !m_condition) Problem(OpText(code) + " outside a condition");
        if (arity == -1) {
            SetOperands(code, depth);
        } else if (arity == 1) {
            Unary(code, Expression(depth + 1), depth);
        } else if (arity == 2) {
            Node a = Expression(depth + 1);
            Node b = Expression(depth + 1);
            Binary(code, a, b);
        }
        return self;
    }

    void SetOperands(int code, int depth)
    {
        while (m_pos < m_tokens.size() && !AtEnd()) Expression(depth + 1);
        if (AtEnd()) ++m_pos;
        else if (!m_short) {
            Problem(OpText(code) + " lacks its End");
            m_short = true;
        }
    }

    void Unary(int code, const Node& a, int depth)
    {
        if (code == EOpIdentity) {
            if (depth > 0 || m_condition) Problem("Identity below the top of a residual");
            if (a.kind != Node::Operand && a.kind != Node::Missing)
                Problem("Identity of something other than one operand");
        }
        if (code == EOpNegate) {
            if (a.kind == Node::Number) Problem("Negate of a literal");
            if (a.kind == Node::Operator && a.code == EOpNegate) Problem("Negate of a Negate");
        }
    }

    void Binary(int code, const Node& a, const Node& b)
    {
        bool arithmetic = code == EOpPlus || code == EOpMinus || code == EOpTimes || code == EOpDivide;
        if (arithmetic && a.kind == Node::Number && b.kind == Node::Number) Problem(OpText(code) + " of two literals");
        else if (arithmetic && b.kind == Node::Number)
            // E - c goes as Plus -c E, E / c as Times 1/c E, and literals lead sums and products.
            Problem("literal as the second operand of " + OpText(code));
        // A - (B - C) goes as A + (C - B), A - (-B) as A + B, A + (-B) as A - B.
        if (code == EOpMinus && b.kind == Node::Operator && (b.code == EOpMinus || b.code == EOpNegate))
            Problem("Minus of a " + OpText(b.code));
        if (code == EOpPlus && b.kind == Node::Operator && b.code == EOpNegate) Problem("Plus of a Negate");
        if (IsComparison(code)) {
            if (a.kind == Node::Number) Problem("numeric literal first in " + OpText(code));
            if (b.kind == Node::Text) Problem("string literal second in " + OpText(code));
        }
    }

    void Problem(const std::string& p) { m_say(m_label + ": " + p); }

    const std::vector<size_t>& m_tokens;
    bool m_condition;
    std::string m_label;
    const Say& m_say;
    size_t m_pos = 0;
    bool m_short = false;  // ran out of tokens: said once
};

// A procedure equation's tokens are operands, not a prefix expression: the call check reads them.
void CheckStreams(const Items& items, const Say& say)
{
    for (auto& it : items) {
        std::string label = it->name + " [" + Num(it->index) + "]";
        if (it->isCond) {
            StreamChecker(it->tokens, true, label + " condition", say).Check();
            CheckStreams(it->thenArm, say);
            CheckStreams(it->elseArm, say);
        } else if (!it->isProc) {
            StreamChecker(it->tokens, false, label, say).Check();
        }
    }
}

// ---- procedure calls ----------------------------------------------------------------------

// Each call states its equations (each opened by ProcEquation, then its ProcExpr, then its
// output and solver inputs) and ends with one ProcCall in the same group, which hands over the
// procedure, or null when the call had no equation.
class ProcedureCallChecker {
public:
    ProcedureCallChecker(const ModelRun& r, const Say& say) : m_r(r), m_say(say) {}

    void Check()
    {
        EachEvent(m_r, m_r.symbolicBegin, m_r.symbolicEnd, [&](const Event& e) { Take(e); });
        Unended("at the end of the pass");
    }

private:
    struct Pending {
        const Event* eq;
        int ordinal = 0;               // from its ProcExpr; 0 without one
        const Event* first = nullptr;  // its first token
    };

    static std::string Label(const Event& eq) { return eq.text + " [" + Num(eq.a) + "]"; }

    void Take(const Event& e)
    {
        switch (e.kind) {
        case Event::ProcEquation:
            ExprDue();
            if (!m_call.empty() && m_call.front().eq->extra().proc != e.extra().proc) Unended("before another procedure's equation");
            m_call.push_back({&e});
            m_exprDue = true;
            break;
        case Event::ProcExpr: Expression(e); break;
        case Event::ProcCall: Call(e); break;
        case Event::Equation:
        case Event::CondOpen:
        case Event::Conditional:
            ExprDue();
            Unended("before the next equation or conditional");
            break;
        default:
            // Tokens after a ProcEquation are its own until the next opener or call.
            if (!IsToken(e.kind) || m_call.empty()) break;
            ExprDue();
            if (!m_call.back().first) m_call.back().first = &e;
            break;
        }
    }

    void Expression(const Event& e)
    {
        if (!m_exprDue) {
            m_say("ProcExpr of " + e.text + " for index " + Num(e.b) + " follows no procedure equation");
            return;
        }
        m_exprDue = false;
        Pending& p = m_call.back();
        std::string label = Label(*p.eq);
        int due = static_cast<int>(m_call.size());
        if (e.b != p.eq->a) m_say(label + ": its ProcExpr carries index " + Num(e.b));
        if (e.extra().proc != p.eq->extra().proc) m_say(label + ": its ProcExpr names another procedure");
        if (e.a != due) m_say(label + ": ProcExpr ordinal " + Num(e.a) + " where " + Num(due) + " was due");
        p.ordinal = e.a;
    }

    void Call(const Event& e)
    {
        ExprDue();
        if (!e.extra().proc) {
            if (!m_call.empty())
                m_say("a call of " + m_call.front().eq->extra().text2 + " without procedure ends " + Num(m_call.size()) +
                      " procedure equations");
            m_call.clear();
            return;
        }
        // The runtime holds this procedure now: its output elements can be asked for.
        const auto* proc = static_cast<const KT_ProcedureType*>(e.extra().proc);
        for (const Pending& p : m_call) {
            std::string label = Label(*p.eq);
            if (p.eq->extra().proc != e.extra().proc) {
                m_say(label + ": ended by the call of another procedure");
                continue;
            }
            if (p.eq->b != e.a)
                m_say(label + ": group g+" + Num(p.eq->b - m_r.groupBase) + ", its call's group g+" +
                      Num(e.a - m_r.groupBase));
            if (p.ordinal <= 0) continue;  // said already
            const KT_Containable* output = proc->OutputVar(p.ordinal - 1);
            if (!p.first || p.first->kind != Event::TermVar || !output || p.first->obj != output)
                m_say(label + ": its first term is not output element " + Num(p.ordinal) + " of its procedure");
        }
        m_call.clear();
    }

    void ExprDue()
    {
        if (m_exprDue) m_say(Label(*m_call.back().eq) + ": no ProcExpr follows it");
        m_exprDue = false;
    }

    void Unended(const std::string& where)
    {
        if (m_call.empty()) return;
        m_say(Num(m_call.size()) + " procedure equations from " + Label(*m_call.front().eq) +
              " not ended by their call " + where);
        m_call.clear();
    }

    const ModelRun& m_r;
    const Say& m_say;
    std::vector<Pending> m_call;  // the equations of the call being stated
    bool m_exprDue = false;       // the last ProcEquation still waits for its ProcExpr
};

// ---- declarations ---------------------------------------------------------------------

struct Declared {
    std::string name;
    std::string kind;  // the item's kind word
};

// The model's declarations in registration order, of the items it still holds (an element
// that went away may have left events behind whose objects are gone).
std::vector<Declared> Declarations(const ModelRun& r)
{
    const auto& props = r.model->Properties();
    std::unordered_set<const KT_Containable*> held(props.begin(), props.end());
    std::unordered_map<const KT_Containable*, const Event*> latest;
    std::vector<const Event*> order;
    EachEvent(r, 0, GetJournal().events.size(), [&](const Event& e) {
        if (e.kind != Event::Declare || !held.count(e.obj)) return;
        latest[e.obj] = &e;
        order.push_back(&e);
    });
    std::vector<Declared> out;
    for (const Event* e : order)
        if (latest[e->obj] == e) out.push_back({e->text, e->obj->KindWord()});
    return out;
}

int Rank(const Declared& d)
{
    if (d.kind == "global") return 0;
    if (d.kind == "external") return 1;
    return 2;
}

// Globals by lower-case name, except that QNVERSION leads.
std::string SortKey(const Declared& d)
{
    if (d.kind == "global" && d.name == "QNVERSION") return std::string();
    return Lower(d.name);
}

// Each class level declares globals, externals, then the rest; a derived class's level
// follows its base's, so a link after a plain item opens the next level.
void CheckDeclarationOrder(const std::vector<Declared>& ds, const Say& say)
{
    const Declared* prev = nullptr;
    for (const Declared& d : ds) {
        if (prev) {
            int rp = Rank(*prev), rd = Rank(d);
            bool newLevel = rp == 2 && rd < 2;
            if (!newLevel && rd < rp)
                say("declaration of " + d.kind + " " + d.name + " after " + prev->kind + " " + prev->name);
            else if (!newLevel && rd == rp && rd < 2 && SortKey(d) < SortKey(*prev))
                say(d.kind + " " + d.name + " declared after " + prev->name + ", out of name order");
        }
        prev = &d;
    }
}

// "KT_ZIN_SET2" -> ("ZIN", 2); position 0 for any other name.
std::pair<std::string, int> InternalSetOf(const Declared& d)
{
    const std::string& n = d.name;
    if (d.kind != "set" || n.size() < 9 || n.compare(0, 3, "KT_") != 0) return {{}, 0};
    char pos = n.back();
    if (pos < '1' || pos > '3' || n.compare(n.size() - 5, 4, "_SET") != 0) return {{}, 0};
    return {n.substr(3, n.size() - 8), pos - '0'};
}

// Internal index sets are registered just before their array, in position order.
void CheckInternalSets(const std::vector<Declared>& ds, const Say& say)
{
    for (size_t i = 0; i < ds.size(); ++i) {
        auto [array, pos] = InternalSetOf(ds[i]);
        if (pos == 0) continue;
        size_t j = i + 1;
        int last = pos;
        while (j < ds.size()) {
            auto [next, npos] = InternalSetOf(ds[j]);
            if (npos == 0 || next != array || npos <= last) break;
            last = npos;
            ++j;
        }
        if (j >= ds.size() || ds[j].name != array)
            say("internal index set " + ds[i].name + " is not registered just before its array " + array);
        i = j - 1;
    }
}

// ---- failures -----------------------------------------------------------------------------

void CheckMissing(const ModelRun& r, const Say& say)
{
    auto missing = [&](size_t begin, size_t end) {
        std::string what;
        const auto& ev = GetJournal().events;
        for (size_t i = begin; i < end && i < ev.size() && what.empty(); ++i)
            if (ev[i].kind == Event::Missing) what = ev[i].text;
        return what;
    };
    std::string c = missing(r.countBegin, r.countEnd);
    if (!c.empty() && r.countResult >= 0)
        say("counting pass journalled a missing item (" + c + ") yet returned " + Num(r.countResult));
    std::string s = missing(r.symbolicBegin, r.symbolicEnd);
    if (!s.empty() && r.symbolicResult >= 0)
        say("symbolic pass journalled a missing item (" + s + ") yet returned " + Num(r.symbolicResult));
    // Both passes reach the same items: a symbolic pass failing alone has stated something
    // its counting pass did not, unless it reached what only it reads (a condition's operands).
    if (s.empty() && r.symbolicResult < 0 && r.countResult >= 0)
        say("symbolic pass failed with " + Num(r.symbolicResult) + " after the counting pass counted " +
            Num(r.countResult) + " equations, and journalled no missing item");
}

// Everything the model holds now, with the accessors of its variables: the objects whose
// paths can still be read.
void CollectLive(KT_Containable* obj, std::set<const KT_Containable*>& live)
{
    live.insert(obj);
    if (auto* v = dynamic_cast<KT_Variable*>(obj)) {
        for (KT_Containable* a : std::initializer_list<KT_Containable*>{
                 &v->SPEC(), &v->LOWER(), &v->UPPER(), &v->SCALE(), &v->VALUE(), &v->RECORD(), &v->ISMATCHED(),
                 &v->DERIVATIVE()})
            live.insert(a);
    }
    if (KT_Container* c = obj->AsContainer()) {
        for (KT_Containable* p : c->Properties()) CollectLive(p, live);
    } else if (KT_Matrix* m = obj->AsMatrix()) {
        for (int i = 0; i < m->ElementCount(); ++i) CollectLive(m->ElementAt(i), live);
    }
}

// The same connection statements, joining the same ports, in the same groups in both passes.
void CheckConnections(const ModelRun& r, const Say& say)
{
    using Joint = std::tuple<const KT_Containable*, const KT_Containable*, const KT_Containable*, int>;
    std::vector<Joint> counted, stated;
    EachEvent(r, r.countBegin, r.countEnd, [&](const Event& e) {
        if (e.kind == Event::ConnectCount) counted.emplace_back(e.obj, e.extra().from, e.extra().to, e.a);
    });
    EachEvent(r, r.symbolicBegin, r.symbolicEnd, [&](const Event& e) {
        if (e.kind == Event::ConnectState) stated.emplace_back(e.obj, e.extra().from, e.extra().to, e.a);
    });
    if (counted != stated)
        say("counting pass makes " + Num(counted.size()) + " connection statements, symbolic pass " +
            Num(stated.size()) + ", or they differ in ports or groups");
}

// Operand forms of the expression interface that no model sends.
void CheckForms(const ModelRun& r, const Say& say)
{
    EachEvent(r, r.symbolicBegin, r.symbolicEnd, [&](const Event& e) {
        if (e.kind == Event::TermOther) say("equation " + Num(e.b) + ": operand sent as a " + e.text);
    });
}

void CheckReads(const std::string& name, KT_ModelType* top, std::vector<std::string>& out)
{
    std::set<std::tuple<const KT_Containable*, int, int>> seen;
    std::set<const KT_Containable*> live;
    if (top) CollectLive(top, live);
    for (const Event& e : GetJournal().events) {
        if (e.kind != Event::ReadViolation) continue;
        if (!seen.insert({e.obj, e.a, static_cast<int>(e.phase)}).second) continue;
        std::string what = !e.obj             ? "a set or iterator"
                           : live.count(e.obj) ? PathOf(e.obj, top)
                                               : "an item no longer held";
        out.push_back(name + ": " + (e.a ? "fv()" : "v()") + " read of " + what + " in the " + PhaseName(e.phase) +
                      " phase");
    }
}

// The domain the harness makes for a distribution that runs by itself is the system library's
// own, whose passes are the runtime's and none of the library's: the library's rules leave it alone.
bool IsStandInDomain(const ModelRun& r)
{
    return r.synthetic && std::strcmp(r.model->KT_DefaultDESCRIPTION(), KT_DOMAIN::KT_ContainerId()) == 0;
}

}  // namespace

std::vector<std::string> Run::UnexplainedRefusals() const
{
    // A rank outlives the run that gave it: a refusal that no statement of the final run accounts
    // for was decided by a run whose statements no longer hold. A global is one item in every
    // block that names it, which the targets show: the journal records the global, not the link.
    const auto& ev = GetJournal().events;
    std::unordered_map<const KT_Containable*, int> highest;
    for (const ModelRun& r : m_runs)
        for (size_t i = r.assignBegin; i < r.assignEnd && i < ev.size(); ++i) {
            const Event& e = ev[i];
            // A spare accessor's statement ranks nothing: the accessor was not made.
            if (e.kind != Event::Assign || e.retired || !e.extra().text2.empty()) continue;
            auto [at, added] = highest.emplace(ValueItemOf(e.obj), e.b);
            if (!added) at->second = std::max(at->second, e.b);
        }
    std::vector<std::string> out;
    for (const ModelRun& r : m_runs)
        for (size_t i = r.assignBegin; i < r.assignEnd && i < ev.size(); ++i) {
            const Event& e = ev[i];
            if (e.kind != Event::Refused || e.retired || !e.extra().text2.empty()) continue;
            const KT_Containable* item = ValueItemOf(e.obj);
            auto* held = dynamic_cast<const KT_VarParamProp*>(item);
            if (held && held->Locked()) continue;
            auto ranked = highest.find(item);
            if (ranked != highest.end() && ranked->second > e.b) continue;
            out.push_back((r.path.empty() ? m_name : r.path) + ": assign #" + Num(e.a) + " " + PathOf(e.obj, r.model) +
                          " := " + FormatValue(e.extra().value) + " level=" + Num(e.b) +
                          " refused, though the user did not lock it and no assignment of the final run ranks it higher");
        }
    return out;
}

std::vector<std::string> Run::Conformance() const
{
    std::vector<std::string> problems;
    for (const ModelRun& r : m_runs) {
        if (IsStandInDomain(r)) continue;
        std::string prefix = r.path.empty() ? m_name : r.path;
        Say say = [&](const std::string& p) { problems.push_back(prefix + ": " + p); };

        std::vector<Declared> ds = Declarations(r);
        CheckDeclarationOrder(ds, say);
        CheckInternalSets(ds, say);
        CheckMissing(r, say);
        CheckForms(r, say);
        // A failed pass stops part-way; its streams and counts say nothing more.
        if (r.countResult < 0 || r.symbolicResult < 0) continue;

        CheckAgreement(r, say);
        CheckConnections(r, say);
        ProcedureCallChecker(r, say).Check();
        Structure s = ParseSymbolic(r);
        for (auto& p : s.problems) say(p);
        TreeChecker(say).Check(s.top);
        CheckStreams(s.top, say);
    }
    CheckReads(m_name, m_model, problems);
    for (std::string& p : UnexplainedRefusals()) problems.push_back(std::move(p));
    return problems;
}

}  // namespace kt::sim
