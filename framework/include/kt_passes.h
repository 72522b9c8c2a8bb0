#pragma once
// The two equation passes as policies over one statement description, and the assignment writer.
#include "kt_aggregates.h"
#include "kt_expr.h"
#include "kt_journal.h"
#include "kt_procedure.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace kt {

template <class P>
struct ProcedureMode;

// A declaration object built the way the library's models build it: their own mode, and where
// the class takes a component list, the one the call names or else the model's own.
template <class Proc, class M>
Proc MakeProcedure(bool setup, M& model, KT_COMPONENTLISTNAME* list = nullptr)
{
    constexpr int mode = ProcedureMode<Proc>::value;
    static_assert(mode >= 0, "no mode is fixed for a declaration no model constructs");
    if constexpr (std::is_constructible_v<Proc, bool, int, KT_COMPONENTLISTNAME*>)
        return Proc(setup, mode, list ? list : model.ComponentListName());
    else
        return Proc(setup, mode);
}

// The arguments of one procedure call, declared on the object the way the pass reads items:
// scalars and constants in the routine's order, arrays with their sizes and then their elements
// (the first index fastest). A missing item fails the pass.
template <class Pass, class Proc>
class ProcArgs {
public:
    ProcArgs(Pass& pass, Proc& proc) : m_pass(pass), m_proc(proc) {}
    ProcArgs(const ProcArgs&) = delete;
    ProcArgs& operator=(const ProcArgs&) = delete;
    ~ProcArgs()
    {
        if (m_kept) m_kept->resize(m_base);
    }
    // A declaration made twice looks its elements up once: the first keeps them on top of kept,
    // the second (after Replay) takes them from there in the same order. kept is a stack, so a
    // call declared meanwhile keeps its own above them.
    void Keep(std::vector<KT_VarParam*>& kept)
    {
        m_kept = &kept;
        m_base = kept.size();
        m_replay = false;
    }
    void Replay()
    {
        m_replay = m_kept != nullptr;
        m_next = m_base;
    }

    // A variable or parameter by reference.
    template <class T>
    void ref(T&& item)
    {
        if (m_pass.failed) return;
        auto* v = ptr(item);
        if (!v) return m_pass.fail();
        m_proc.Argument(static_cast<KT_VarParam&>(*v));
    }

    // A constant input: an integer, a real, a text, or a loop's current element.
    void value(int v) { if (!m_pass.failed) m_proc.Argument(v); }
    void value(double v) { if (!m_pass.failed) m_proc.Argument(v); }
    void value(const char* v) { if (!m_pass.failed) m_proc.Argument(v); }
    void value(IntElem e)
    {
        if (m_pass.failed) return;
        if (e.it) m_proc.Argument(*e.it);
        else m_proc.Argument(e.value);
    }

    // A vector over a range; at(e) gives the element for each member.
    template <class R, class F>
    void vector(const R& range, F&& at)
    {
        if (m_pass.failed) return;
        kt::TakeReadOrigin();  // the sizes' reads alone tell what sized the argument
        int n = Size(range);
        if (m_pass.failed) return;
        m_proc.Argument();
        m_proc.SetDimensionSize(n);
        if (Refused()) return;
        Elements([&](auto&& element) { range.walk(m_pass, [&](auto e) { element([&] { return at(e); }); }); });
    }

    // A matrix over two ranges, first index fastest; at(a, b) gives the element.
    template <class R1, class R2, class F>
    void matrix(const R1& first, const R2& second, F&& at)
    {
        if (m_pass.failed) return;
        kt::TakeReadOrigin();  // the sizes' reads alone tell what sized the argument
        unsigned char o1, o2;
        int n1 = SizeRead(first, o1);
        int n2 = SizeRead(second, o2);
        if (m_pass.failed) return;
        m_proc.Argument();
        Dimension(n1, o1);
        Dimension(n2, o2);
        if (Refused() || n1 == 0 || n2 == 0) return;
        Elements([&](auto&& element) {
            second.walk(m_pass, [&](auto b) { first.walk(m_pass, [&](auto a) { element([&] { return at(a, b); }); }); });
        });
    }

    // An array over three ranges, first index fastest; at(a, b, c) gives the element. An empty
    // range still declares its size.
    template <class R1, class R2, class R3, class F>
    void array3(const R1& first, const R2& second, const R3& third, F&& at)
    {
        if (m_pass.failed) return;
        kt::TakeReadOrigin();  // the sizes' reads alone tell what sized the argument
        unsigned char o1, o2, o3;
        int n1 = SizeRead(first, o1);
        int n2 = SizeRead(second, o2);
        int n3 = SizeRead(third, o3);
        if (m_pass.failed) return;
        m_proc.Argument();
        Dimension(n1, o1);
        Dimension(n2, o2);
        Dimension(n3, o3);
        if (Refused() || n1 == 0 || n2 == 0 || n3 == 0) return;
        Elements([&](auto&& element) {
            third.walk(m_pass, [&](auto c) {
                second.walk(m_pass, [&](auto b) {
                    first.walk(m_pass, [&](auto a) { element([&] { return at(a, b, c); }); });
                });
            });
        });
    }

private:
    // A size with what its own reads came from: a size refused on its own (or with those before
    // it) names what built it and those, not the sizes declared after it.
    template <class R>
    int SizeRead(const R& range, unsigned char& origin)
    {
        const int n = Size(range);
        origin = kt::TakeReadOrigin();
        return n;
    }
    void Dimension(int n, unsigned char origin)
    {
        kt::NoteOrigin(origin);
        m_proc.SetDimensionSize(n);
    }

    // An argument whose sizes the object refused (past the ceiling) fails the pass before a
    // lookup: walking it would cost the product of those sizes. An empty one has nothing to
    // walk, however large its other size.
    bool Refused()
    {
        if constexpr (requires { m_proc.Overrun(); })
            if (m_proc.Overrun()) m_pass.fail();
        return m_pass.failed;
    }

    template <class R>
    int Size(const R& range)
    {
        if constexpr (requires { range.size(m_pass); }) return range.size(m_pass);
        int n = 0;
        range.walk(m_pass, [&](auto) { ++n; });
        return n;
    }

    // An array's elements, in the order walk hands element() their lookups. The declaration that
    // keeps them looks them all up before declaring any: a lookup leaves the element untouched,
    // so each is on its way while the next is found, where declaring at once met one cache miss
    // after another in a model larger than the cache.
    template <class W>
    void Elements(W&& walk)
    {
        if (!m_kept || m_replay) return walk([&](auto&& at) { Element(at); });
        const size_t from = m_kept->size();
        walk([&](auto&& at) {
            if (m_pass.failed) return;
            if (KT_VarParam* v = Found(at)) {
                __builtin_prefetch(v);
                m_kept->push_back(v);
            }
        });
        for (size_t i = from; i < m_kept->size(); ++i) m_proc.Element(*(*m_kept)[i]);
    }

    // One element declared at once, when nothing is kept: at() gives it, or a replay takes it
    // from the declaration that kept it.
    template <class F>
    void Element(F&& at)
    {
        if (m_pass.failed) return;
        KT_VarParam* v = m_replay && m_next < m_kept->size() ? (*m_kept)[m_next++] : Found(at);
        if (v) m_proc.Element(*v);
    }

    // The element at() gives; none fails the pass.
    template <class F>
    KT_VarParam* Found(F&& at)
    {
        auto* found = ptr(at());
        if (!found) m_pass.fail();
        return found ? static_cast<KT_VarParam*>(found) : nullptr;
    }

    Pass& m_pass;
    Proc& m_proc;
    std::vector<KT_VarParam*>* m_kept = nullptr;
    size_t m_base = 0;
    size_t m_next = 0;
    bool m_replay = false;
};

// The stack ProcArgs keep their first declaration's elements on. The passes run on one thread,
// as the runtime's phase and journal do; kept between calls, so a warm pass allocates nothing.
inline std::vector<KT_VarParam*>& KeptElements()
{
    static std::vector<KT_VarParam*> kept;
    return kept;
}

// What both passes share: statement groups, build-time reads, loops and failure.
template <class Derived>
class PassBase {
public:
    PassBase(int& count, int firstGroup) : count(count), first(firstGroup) {}

    // One top-level statement: everything inside takes the group first + k.
    template <class F>
    void stmt(F&& body)
    {
        ++k;
        group = first + k;
        if (!failed) body();
    }

    // A loop over a set's elements, read the pass's way.
    template <class R, class F>
    void each(const R& range, F&& body)
    {
        if (failed) return;
        range.walk(self(), body);
    }

    // Nested loops, the first range outermost; the body takes one element per range.
    template <class F, class... R>
    void nest(F&& body, const R&... ranges)
    {
        each(Nested(ranges...), [&](const auto& t) { std::apply(body, t); });
    }

    // A run-time conditional: both arms open the same indices; the pass frames them its way.
    // (A frame whose first arm opens no equation has no index for its condition; the shared
    // check reports one, so a class states none.)
    template <class C, class Then, class Else>
    void cond(const char* name, const C& c, Then&& thenArm, Else&& elseArm)
    {
        if (failed) return;
        int s = count;
        ++depth;
        thenArm();
        if (!failed) {
            self().FirstArmDone(name, c, s);
            count = s;
            elseArm();
            if (!failed) self().SecondArmDone();
        }
        --depth;
    }

    // Calls one of the class's aggregate members (a Sigma, Prod, Min, Max or UnionFn) and gives
    // its result: the one form for it in either pass, since the member reads v() in both.
    template <class F>
    decltype(auto) member(F&& call)
    {
        AggregateScope scope;
        return call();
    }

    void fail() { failed = true; }
    // A failed pass whose cause is a value, not a missing element: the journal names it.
    void fail(const KT_Containable* where, std::string what)
    {
        failed = true;
        if (!kt::Recording()) return;
        Event e{Event::Missing, kt::CurrentPhase()};
        e.obj = where;
        e.text = std::move(what);
        kt::Record(std::move(e));
    }

    int& count;
    int first;
    int group = 0;
    int k = 0;
    int depth = 0;
    bool failed = false;

protected:
    Derived& self() { return static_cast<Derived&>(*this); }
};

// Counting pass: groups, counts and the nonzero operands; sends no token, allocates nothing.
template <class M>
class CountPass : public PassBase<CountPass<M>> {
    using Base = PassBase<CountPass<M>>;

public:
    static constexpr bool symbolic = false;
    CountPass(M& model, int& count, int firstGroup) : Base(count, firstGroup), model(model) {}

    template <class T>
    decltype(auto) read(const T& x)
    {
        if constexpr (std::is_base_of_v<KT_Set, T>) {
            // The sets the pass walks size its pattern: a refused one names what sized them.
            const auto& value = x.v();
            kt::NotePatternOrigin(value.Origin());
            return value;
        } else {
            return x.v();
        }
    }

    template <class E>
    void eq(const char*, const E& e)
    {
        if (this->failed) return;
        model.SetGroupLimits(this->group);
        ++this->count;
        expr(e).send(*this);
    }

    // A connection statement: the runtime counts its equations.
    template <class C, class A, class B>
    void connect(const char*, C&& connection, A&& from, B&& to)
    {
        if (this->failed) return;
        auto* c = ptr(connection);
        auto* a = ptr(from);
        auto* b = ptr(to);
        if (!c || !a || !b) return this->fail();
        model.Connection(*c, *a, *b, this->group, this->count);
        Registered();
    }

    // A procedure-call statement: the object lives on the stack for this instance, declared
    // once; the call's nonzeros go to the model's total rather than one AddNonZero each.
    template <class Proc, class Args>
    void call(const char*, int, int, Args&& args, KT_COMPONENTLISTNAME* list = nullptr)
    {
        if (this->failed) return;
        Proc proc = MakeProcedure<Proc>(true, model, list);
        ProcArgs<CountPass, Proc> a(*this, proc);
        args(a);
        if (this->failed) return;
        int n = proc.NZAndEqnContribution(&model, this->group, this->count);
        if (n < 0 || !kt::ChargeNonZeros(n)) return this->fail();
        model.m_nNonZeros += n;
    }

    // The condition itself registers nothing.
    template <class C>
    void FirstArmDone(const char*, const C&, int)
    {
        model.AddConditional();
    }
    void SecondArmDone() { model.AddConditional(); }

    void operand(KT_VarParam* v)
    {
        if (this->failed) return;
        if (!v) return this->fail();
        model.AddNonZero(*v);
        Registered();
    }
    void operand(KT_IntegerSetIter& it)
    {
        if (this->failed) return;
        model.AddNonZero(it);
        Registered();
    }
    void op(EOp) {}
    template <class L>
    void literal(L) {}

    M& model;

private:
    // A pattern refused past the byte ceiling fails the pass: every loop stops at its next element,
    // as the assignments' loops stop at an array refused whole.
    void Registered()
    {
        if (kt::PatternRefused()) this->fail();
    }
};

// Symbolic pass: opens each equation and sends its tokens with the count less one as index.
template <class M>
class SymbolicPass : public PassBase<SymbolicPass<M>> {
    using Base = PassBase<SymbolicPass<M>>;

public:
    static constexpr bool symbolic = true;
    SymbolicPass(M& model, int*& p, int*& q, int& count, int firstGroup)
        : Base(count, firstGroup), model(model), p(p), q(q)
    {
    }

    template <class T>
    decltype(auto) read(const T& x) { return x.fv(); }

    template <class E>
    void eq(const char* name, const E& e)
    {
        if (this->failed) return;
        model.AddEquation(name, this->count, this->group);
        expr(e).send(*this);
    }

    // A connection statement: the runtime states its equations under the statement's name.
    template <class C, class A, class B>
    void connect(const char* name, C&& connection, A&& from, B&& to)
    {
        if (this->failed) return;
        auto* c = ptr(connection);
        auto* a = ptr(from);
        auto* b = ptr(to);
        if (!c || !a || !b) return this->fail();
        // Without the object the counted equations would go missing: the pass fails instead.
        KT_Connection* joined = model.Connection(*c, *a, *b, this->group);
        if (!joined) return this->fail();
        joined->AddEquations(&model, p, q, this->count, name);
    }

    // A procedure-call statement: a new object from the runtime allocator, declared twice (the
    // layout, then the elements), its equations stated; the runtime keeps what it needs of it.
    template <class Proc, class Args>
    void call(const char* name, int callNumber, int callFlag, Args&& args, KT_COMPONENTLISTNAME* list = nullptr)
    {
        if (this->failed) return;
        void* mem = HostNew(sizeof(Proc));
        if (!mem) return this->fail();
        Proc* proc;
        try {
            proc = ::new (mem) Proc(MakeProcedure<Proc>(false, model, list));
        } catch (...) {
            HostDelete(mem);
            throw;
        }
        ProcArgs<SymbolicPass, Proc> a(*this, *proc);
        a.Keep(KeptElements());
        for (int round = 0; round < 2 && !this->failed; ++round) {
            if (round == 1) a.Replay();
            args(a);
            proc->LastArgument();
        }
        int status = this->failed ? -1 : proc->CreateEquationsAndSetGroup(this->group, callNumber, p, q, this->count,
                                                                          &model, name, callFlag);
        proc->Release();
        if (status < 0) this->fail();
    }

    // The condition follows the first arm, carrying the index of its last equation.
    template <class C>
    void FirstArmDone(const char* name, const C& c, int first)
    {
        model.AddConditional();
        model.AddCondExpress(first, name, this->depth);
        expr(c).send(*this);
        model.EndCondExpress(this->count - 1);
    }
    void SecondArmDone() { model.AddConditional(); }

    void operand(KT_VarParam* v)
    {
        if (this->failed) return;
        if (!v) return this->fail();
        model.AddTerm(*v, p, q, this->count - 1);
    }
    void operand(KT_IntegerSetIter& it)
    {
        if (!this->failed) model.AddTerm(it, p, q, this->count - 1);
    }
    void op(EOp code)
    {
        if (!this->failed) model.AddOp(code, this->count - 1);
    }
    void literal(int v)
    {
        if (!this->failed) model.AddTerm(v, this->count - 1);
    }
    void literal(double v)
    {
        if (!this->failed) model.AddTerm(v, this->count - 1);
    }
    void literal(const char* v)
    {
        if (!this->failed) model.AddTerm(v, this->count - 1);
    }

    M& model;
    int*& p;
    int*& q;
};

// "KT_Eqn<n>" for a statement named by its ordinal, kept for the life of the library: the
// runtime holds statement names by address.
inline const char* EqnName(int n)
{
    static const auto names = [] {
        std::array<std::string, 1024> t;
        for (int i = 0; i < static_cast<int>(t.size()); ++i) t[i] = "KT_Eqn" + std::to_string(i);
        return t;
    }();
    return names.at(n).c_str();
}

// A procedure-call statement as a class writes it in its equation section, where the pass is a
// template parameter: kt::call<KTProc_PDIVIDE>(x, "KT_Eqn3", 12, 0, [&](auto& a) { ... }).
template <class Proc, class Pass, class Args>
void call(Pass& pass, const char* name, int callNumber, int callFlag, Args&& args)
{
    pass.template call<Proc>(name, callNumber, callFlag, std::forward<Args>(args));
}

// The same with another component list than the model's for a declaration that takes one (a
// solid substream's list); a missing list fails the pass.
template <class Proc, class Pass, class Args>
void call(Pass& pass, const char* name, int callNumber, int callFlag, KT_COMPONENTLISTNAME* list, Args&& args)
{
    static_assert(std::is_constructible_v<Proc, bool, int, KT_COMPONENTLISTNAME*>, "the declaration takes no list");
    if (!list) return pass.fail();
    pass.template call<Proc>(name, callNumber, callFlag, std::forward<Args>(args), list);
}

// Whether a lookup since the watch began met an array the runtime refused whole. A loop of the
// assignments stops there: the rest of it would only ask, index by index, for elements that were
// never made, and over two sizes a user typed large that is billions of questions.
class RefusalWatch {
public:
    bool met() const { return RefusedLookups() != m_from; }

private:
    long long m_from = RefusedLookups();
};

// The one walk of the assignments' loops, whichever helper writes them: over the elements of a set
// value (Term says which: a text each where it takes const char*, an int each where it takes int),
// stopping after the first element whose body met a refused array. A loop around it stops there
// too: its own watch saw the same refusal.
template <class Term, class F>
void EachUntilRefused(const XRValue& set, F&& body)
{
    RefusalWatch watch;
    agg::ForEachWhile<Term>(set, [&](auto e) {
        body(e);
        return !watch.met();
    });
}

// The same with the loop's own iterator, for a body that hands it on (to an aggregate member).
template <class It, class F>
    requires std::is_base_of_v<KT_SetIter, It>
void EachUntilRefused(It& it, F&& body)
{
    RefusalWatch watch;
    while (it.Next()) {
        body(it);
        if (watch.met()) return;
    }
}

// The same over first..last, for a loop over a count: no set value is built, so nothing is read
// or refused for the range itself.
template <class F>
void EachUntilRefused(int first, int last, F&& body)
{
    RefusalWatch watch;
    for (long long i = first; i <= last; ++i) {
        body(static_cast<int>(i));
        if (watch.met()) return;
    }
}

// Writes a class's assignments: each value carries the call's context and level and the
// statement's ordinal. A target that does not exist is skipped (the runtime journals it).
class Assigner {
public:
    Assigner(KT_ModelType& model, int level, int context) : model(model), level(level), context(context) {}

    template <class T, class V>
    void set(int ordinal, T&& target, const V& value)
    {
        auto* t = ptr(target);
        // A statement skipped gives nothing: what it read built nothing either.
        if (!t) return Skipped();
        KT_Value kv(value, context, level, ordinal);
        t->Assign(&kv);
    }

    template <class T>
    void spec(int ordinal, T&& target, int code)
    {
        auto* t = ptr(target);
        if (!t) return;
        KT_Value kv(KT_SpecType{code}, context, level, ordinal);
        t->SPEC().Assign(&kv);
    }

    // The valid values of a string parameter (its VALID() property).
    template <class T, class V>
    void valid(int ordinal, T&& target, const V& value)
    {
        auto* t = ptr(target);
        if (!t) return Skipped();
        KT_Value kv(value, context, level, ordinal);
        t->VALID().Assign(&kv);
    }

    // A fixed value: SPEC() code 4 with this ordinal, then the value with the next.
    template <class T, class V>
    void fix(int ordinal, T&& target, const V& value)
    {
        spec(ordinal, target, 4);
        set(ordinal + 1, target, value);
    }

    // Every element of a component array gets 1/n, n counted anew for each element (so an empty
    // list divides by nothing).
    template <class A>
    void evenSplit(int ordinal, KT_COMPONENTLISTNAME& comps, A& array)
    {
        each(comps, [&](const char* c) { set(ordinal, at(array, c), 1.0 / SetElementCount(comps.v())); });
    }

    // A SPEC() code that only a matched variable receives.
    template <class T>
    void specIfMatched(int ordinal, T&& target, int code)
    {
        auto* t = ptr(target);
        if (!t || !t->ISMATCHED().v()) return;
        spec(ordinal, *t, code);
    }

    template <class S, class V>
    void indexSet(int ordinal, S& set, const V& value, int pass)
    {
        KT_Value kv(value, context, level, ordinal);
        model.InitialiseInternalIndexSet(set, &kv, pass);
    }

    // A connection statement takes its ordinal from the same sequence as the assignments.
    template <class C, class A, class B>
    void connect(int ordinal, C&& connection, A&& from, B&& to)
    {
        auto* c = ptr(connection);
        auto* a = ptr(from);
        auto* b = ptr(to);
        if (!c || !a || !b) return;
        model.Connection(context, level, ordinal, *c, *a, *b);
    }

    // A loop of the assignments over a set's current value (a name per element of a string set,
    // a number per element of an integer set), or over a set value the statement builds. It
    // stops at the first element whose body met a refused array (so do the loops around it).
    template <class S, class F>
    void each(S&& set, F&& body)
    {
        using D = std::decay_t<S>;
        if constexpr (std::is_base_of_v<XRValue, D>) {
            Skipped();
            EachUntilRefused<F>(set, body);
        } else {
            auto* s = ptr(set);
            if (!s) return Skipped();
            // The loop's own set is read for the loop, not for the statements in it.
            const auto& over = s->v();
            Skipped();
            if constexpr (std::is_base_of_v<KT_INTEGERSET, std::remove_pointer_t<decltype(s)>>)
                EachUntilRefused<void(int)>(over, body);
            else
                EachUntilRefused<void(const char*)>(over, body);
        }
    }

    KT_ModelType& model;
    int level;
    int context;

    // The condition of a statement that has no other arm: where it does not hold, what it read
    // chose nothing, and the statement after it does not take it.
    static bool when(bool holds)
    {
        if (!holds) Skipped();
        return holds;
    }

    // The condition under which statements that size sets (a sub-model's, through what they give
    // it) run at all: where it does not hold, what it read chose those sizes, though no statement
    // takes it to name beside a refused one.
    static bool sizesWhen(bool holds)
    {
        if (!holds) kt::SizedFromOrigin(kt::TakeReadOrigin());
        return holds;
    }

    // Reads left over when a run of statements ends belong to none of them.
    static void sectionEnds() { kt::TakeReadOrigin(); }

private:
    static void Skipped() { kt::TakeReadOrigin(); }
};

}  // namespace kt
