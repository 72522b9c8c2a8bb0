#pragma once
// Equations written once, sent by either pass: expressions are small stack objects that
// send their tokens in prefix order the moment a pass walks them.
#include "kt_host.h"
#include "kt_journal.h"
#include "kt_templates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kt {

struct ExprTag {};
template <class T>
inline constexpr bool is_expr_v = std::is_base_of_v<ExprTag, std::decay_t<T>>;

// ---- leaves ------------------------------------------------------------------

struct VarNode : ExprTag {
    KT_VarParam* var;
    template <class P>
    void send(P& p) const { p.operand(var); }
};

struct IntNode : ExprTag {
    int value;
    template <class P>
    void send(P& p) const { p.literal(value); }
};

struct RealNode : ExprTag {
    double value;
    template <class P>
    void send(P& p) const { p.literal(value); }
};

struct TextNode : ExprTag {
    const char* value;
    template <class P>
    void send(P& p) const { p.literal(value); }
};

// An integer loop index used as a number.
struct IterNode : ExprTag {
    KT_IntegerSetIter* it;
    template <class P>
    void send(P& p) const { p.operand(*it); }
};

// Element of an integer range: its value, and the iterator to send when it is an operand.
struct IntElem {
    int value;
    KT_IntegerSetIter* it;
    operator int() const { return value; }
};

// ---- conversion of operands ---------------------------------------------------

template <class T>
auto expr(T&& x)
{
    using D = std::remove_cv_t<std::remove_reference_t<T>>;
    if constexpr (is_expr_v<D>) {
        return D(x);
    } else if constexpr (std::is_same_v<D, bool>) {
        static_assert(!std::is_same_v<D, bool>, "no logical literals in equations");
    } else if constexpr (std::is_integral_v<D>) {
        return IntNode{{}, static_cast<int>(x)};
    } else if constexpr (std::is_floating_point_v<D>) {
        return RealNode{{}, static_cast<double>(x)};
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*> ||
                         (std::is_array_v<D> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<D>>, char>)) {
        return TextNode{{}, x};
    } else if constexpr (std::is_same_v<D, IntElem>) {
        return IterNode{{}, x.it};
    } else if constexpr (std::is_same_v<D, KT_IntegerSetIter>) {
        return IterNode{{}, &x};
    } else if constexpr (std::is_pointer_v<D>) {
        return VarNode{{}, static_cast<KT_VarParam*>(x)};
    } else {
        return VarNode{{}, static_cast<KT_VarParam*>(ptr(x))};
    }
}

template <class T>
using expr_t = decltype(expr(std::declval<T>()));

// ---- operators -----------------------------------------------------------------

template <EOp Code, class... A>
struct OpNode : ExprTag {
    std::tuple<A...> args;
    template <class P>
    void send(P& p) const
    {
        p.op(Code);
        std::apply([&](const auto&... a) { (a.send(p), ...); }, args);
    }
};

template <EOp Code, class... A>
auto make_op(A&&... a)
{
    return OpNode<Code, expr_t<A>...>{{}, {expr(std::forward<A>(a))...}};
}

// ---- ranges over sets -----------------------------------------------------------

// A string set read the pass's way, as a loop set built on a copy of it with the runtime's *= and
// -= : its elements kept where every set of keep holds them, left out where a set of drop holds
// them or they are the text dropText (compared as the runtime does, without regard to case); in
// the first set's own order, walked without building anything: the passes allocate nothing. A
// null operand is none (the forms below turn a set that cannot be found into a failed pass).
template <std::size_t K, std::size_t D>
struct SetExprRange {
    const KT_Set* set;
    std::array<const KT_Set*, K> keep{};
    std::array<const KT_Set*, D> drop{};
    const char* dropText = nullptr;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        if (!set) {
            p.fail();
            return;
        }
        const XRValue& value = p.read(*set);
        // A set intersected with itself is itself: no element to test.
        std::array<const XRValue*, K> kept{};
        for (std::size_t i = 0; i < K; ++i) kept[i] = keep[i] && keep[i] != set ? &p.read(*keep[i]) : nullptr;
        std::array<const XRValue*, D> dropped{};
        for (std::size_t i = 0; i < D; ++i) dropped[i] = drop[i] ? &p.read(*drop[i]) : nullptr;
        KT_StringSetIter it(value);
        while (it.Next() && !p.failed) {
            const char* e = p.read(it);
            if (!Holds(e, kept, dropped)) continue;
            if (dropText && XRValue::CompareCI(e, dropText) == 0) continue;
            f(e);
        }
    }

private:
    static bool Holds(const char* e, const std::array<const XRValue*, K>& kept,
                      const std::array<const XRValue*, D>& dropped)
    {
        for (const XRValue* k : kept)
            if (k && !SetContainsString(e, *k)) return false;
        for (const XRValue* d : dropped)
            if (d && SetContainsString(e, *d)) return false;
        return true;
    }
};

// Over(set), or a set met with up to two others and less up to two more (positions left null).
struct StrRange {
    const KT_Set* set;
    const KT_Set* filter = nullptr;   // intersection with this set, in the first set's order
    const KT_Set* filter2 = nullptr;  // and with this one
    const KT_Set* less1 = nullptr;    // less the elements of this set
    const KT_Set* less2 = nullptr;    // and of this one
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        SetExprRange<2, 2>{set, {filter, filter2}, {less1, less2}}.walk(p, f);
    }
};

struct IntRange {
    const KT_Set* set;
    const KT_Set* filter = nullptr;  // intersection with this set, in the first set's order
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        if (!set) {
            p.fail();
            return;
        }
        const XRValue* keep = filter && filter != set ? &p.read(*filter) : nullptr;
        KT_IntegerSetIter it(p.read(*set));
        while (it.Next() && !p.failed) {
            int e = p.read(it);
            if (keep && !(*keep >= e)) continue;
            f(IntElem{e, &it});
        }
    }
};

// An integer set value the statement builds in place, such as the one-element-or-empty
// KT_IntSetValue(1, e) through which a conditional sub-model is reached: it holds its own value,
// so no index set is read.
struct IntValueRange {
    KT_IntSetValue value;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        KT_IntegerSetIter it(value);
        while (it.Next() && !p.failed) f(IntElem{p.read(it), &it});
    }
};
inline IntValueRange OverValue(const KT_IntSetValue& v) { return IntValueRange{v}; }

// The index set of a conditional sub-model: {1} while it exists, empty otherwise.
inline KT_IntSetValue OneIf(bool holds) { return KT_IntSetValue(1, holds ? 1 : 0); }

// The elements of a set literal the statement builds afresh (not a set of the model), in the
// literal's order.
struct LiteralRange {
    KT_StrSetValue value;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        KT_StringSetIter it(value);
        while (it.Next() && !p.failed) f(static_cast<const char*>(p.read(it)));
    }
};
inline LiteralRange Literal(const char* literal) { return LiteralRange{KT_StrSetValue(literal)}; }

// The elements of a string set value the range does not own, such as a literal a statement
// builds once and keeps: walking it builds nothing, so the counting pass stays free of allocations.
struct StrValueRange {
    const KT_StrSetValue* value;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        KT_StringSetIter it(*value);
        while (it.Next() && !p.failed) f(static_cast<const char*>(p.read(it)));
    }
};
inline StrValueRange OverValue(const KT_StrSetValue& v) { return StrValueRange{&v}; }

// The range 1..n, n an integer parameter's current value read the pass's way (or a fixed
// count), rebuilt at each walk: array arguments follow the sizes, not the arrays' own sets.
// A count that does not resolve fails the pass rather than pass for an empty range.
template <class T>
struct UpToRange {
    const T* count;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        int n = size(p);
        for (int i = 1; i <= n && !p.failed; ++i) f(IntElem{i, nullptr});
    }
    // The element count without a walk: a size a user typed large costs nothing to declare.
    template <class P>
    int size(P& p) const
    {
        if (!count) {
            p.fail();
            return 0;
        }
        int n = static_cast<int>(p.read(*count));
        return n > 0 ? n : 0;
    }
};

struct FixedRange {
    int n;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        for (int i = 1; i <= n && !p.failed; ++i) f(IntElem{i, nullptr});
    }
    template <class P>
    int size(P&) const
    {
        return n > 0 ? n : 0;
    }
};

template <class T>
auto UpTo(T&& count)
{
    auto* c = ptr(count);
    return UpToRange<std::remove_pointer_t<decltype(c)>>{c};
}
inline FixedRange UpTo(int n) { return FixedRange{n}; }

// The integers lo..hi in order, a range a statement works out from a count (0..NPTS-1), walked
// without building a set value; empty when hi is below lo. Its elements are numbers only: no
// iterator stands behind them to send as an operand.
struct SpanRange {
    int lo;
    int hi;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        for (long long i = lo; i <= hi && !p.failed; ++i) f(IntElem{static_cast<int>(i), nullptr});
    }
    template <class P>
    int size(P&) const
    {
        return hi < lo ? 0 : static_cast<int>(static_cast<long long>(hi) - lo + 1);
    }
};
inline SpanRange FromTo(int lo, int hi) { return SpanRange{lo, hi}; }

template <class S>
auto Over(S&& s)
{
    auto* set = ptr(s);
    using SetT = std::remove_pointer_t<decltype(set)>;
    if constexpr (std::is_base_of_v<KT_INTEGERSET, SetT>) return IntRange{set};
    else return StrRange{set};
}

// {text} * S: the text alone when S holds it, nothing otherwise.
struct TextInRange {
    const char* text;
    const KT_Set* set;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        if (!set) {
            p.fail();
            return;
        }
        const XRValue& value = p.read(*set);
        if (text && SetContainsString(text, value)) f(text);
    }
};

template <class T>
inline constexpr bool is_text_v = std::is_convertible_v<T, const char*>;

// The intersection of two string sets as the runtime's *= forms it (the first set's elements that
// the second holds, in the first's order), walked without building it: the passes allocate nothing.
template <class A, class B>
    requires(!is_text_v<A>)
auto Both(A&& a, B&& b)
{
    auto* sa = ptr(a);
    using SetT = std::remove_pointer_t<decltype(sa)>;
    if constexpr (std::is_base_of_v<KT_INTEGERSET, SetT>) {
        auto* sb = ptr(b);
        // A missing second set fails the pass as a missing first one does.
        return IntRange{sb ? sa : nullptr, sb};
    } else {
        return StrRange{sa, ptr(b)};
    }
}
// {m} * b, m a loop's current element: m where b holds it.
template <class B>
TextInRange Both(const char* text, B&& b)
{
    return TextInRange{text, ptr(b)};
}
// ((a * b) * c) * ..., the same way; a missing set fails the pass as for one set.
template <class A, class... B>
    requires(sizeof...(B) >= 2)
SetExprRange<sizeof...(B), 0> Both(A&& a, B&&... b)
{
    SetExprRange<sizeof...(B), 0> r{ptr(a), {ptr(b)...}};
    for (const KT_Set* s : r.keep)
        if (!s) r.set = nullptr;
    return r;
}

// The first set's elements that none of the others holds, in its order: (a -= b) -= c ...,
// walked without building the difference; a missing set fails the pass.
template <class A, class... B>
    requires(sizeof...(B) >= 1 && (!is_text_v<B> && ...))
SetExprRange<0, sizeof...(B)> Except(A&& a, B&&... b)
{
    SetExprRange<0, sizeof...(B)> r{ptr(a), {}, {ptr(b)...}};
    for (const KT_Set* s : r.drop)
        if (!s) r.set = nullptr;
    return r;
}
// a less one text (a loop's current element, a parameter's text): the set less {text}.
template <class A>
SetExprRange<0, 0> Except(A&& a, const char* text)
{
    return SetExprRange<0, 0>{ptr(a), {}, {}, text};
}

// Several loops as one range, the first outermost: each step hands on a tuple of one element per
// loop. A loop may be given as a callable that builds its range from the outer loops' elements.
template <class... R>
struct NestedRange {
    std::tuple<R...> ranges;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        step<0>(p, f);
    }

private:
    template <size_t I, class P, class F, class... E>
    void step(P& p, F& f, E... e) const
    {
        if constexpr (I == sizeof...(R)) {
            f(std::make_tuple(e...));
        } else {
            const auto& r = std::get<I>(ranges);
            auto inner = [&](auto x) { step<I + 1>(p, f, e..., x); };
            if constexpr (std::is_invocable_v<const decltype(r)&, E...>) r(e...).walk(p, inner);
            else r.walk(p, inner);
        }
    }
};
template <class... R>
NestedRange<R...> Nested(R... ranges)
{
    return NestedRange<R...>{{ranges...}};
}

// Loops nested in one sum, the free-radical sums' name for Nested.
template <class... R>
NestedRange<R...> Cross(R... r)
{
    return NestedRange<R...>{{r...}};
}

// A loop inside nested loops whose set depends on their elements (M less the current m):
// make(outer) gives its range for each tuple of the outer loops' elements.
template <class Outer, class Make>
struct ThenRange {
    Outer outer;
    Make make;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        outer.walk(p, [&](const auto& e) { make(e).walk(p, [&](auto x) { f(std::tuple_cat(e, std::tuple(x))); }); });
    }
};
template <class Outer, class Make>
ThenRange<Outer, Make> Then(Outer outer, Make make)
{
    return ThenRange<Outer, Make>{outer, make};
}

template <EOp Code, class R, class F>
struct SetNode : ExprTag {
    R range;
    F body;
    template <class P>
    void send(P& p) const
    {
        p.op(Code);
        range.walk(p, [&](auto e) { expr(body(e)).send(p); });
        p.op(EOpEnd);
    }
};

namespace op {
// clang-format off
template <class A, class B> auto Plus(A&& a, B&& b) { return make_op<EOpPlus>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Minus(A&& a, B&& b) { return make_op<EOpMinus>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Times(A&& a, B&& b) { return make_op<EOpTimes>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Divide(A&& a, B&& b) { return make_op<EOpDivide>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Power(A&& a, B&& b) { return make_op<EOpPower>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Max(A&& a, B&& b) { return make_op<EOpMax>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Min(A&& a, B&& b) { return make_op<EOpMin>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Delay(A&& a, B&& b) { return make_op<EOpDelay>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto And(A&& a, B&& b) { return make_op<EOpAnd>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Or(A&& a, B&& b) { return make_op<EOpOr>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Eq(A&& a, B&& b) { return make_op<EOpEq>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Gt(A&& a, B&& b) { return make_op<EOpGt>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Lt(A&& a, B&& b) { return make_op<EOpLt>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Ge(A&& a, B&& b) { return make_op<EOpGe>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Le(A&& a, B&& b) { return make_op<EOpLe>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Ne(A&& a, B&& b) { return make_op<EOpNe>(std::forward<A>(a), std::forward<B>(b)); }
template <class A> auto Identity(A&& a) { return make_op<EOpIdentity>(std::forward<A>(a)); }
template <class A> auto Negate(A&& a) { return make_op<EOpNegate>(std::forward<A>(a)); }
template <class A> auto Sin(A&& a) { return make_op<EOpSin>(std::forward<A>(a)); }
template <class A> auto Sigmoid(A&& a) { return make_op<EOpSigmoid>(std::forward<A>(a)); }
template <class A> auto Sqrt(A&& a) { return make_op<EOpSqrt>(std::forward<A>(a)); }
template <class A> auto Exp(A&& a) { return make_op<EOpExp>(std::forward<A>(a)); }
template <class A> auto Ln(A&& a) { return make_op<EOpLn>(std::forward<A>(a)); }
template <class A> auto Log10(A&& a) { return make_op<EOpLog10>(std::forward<A>(a)); }
template <class A> auto Abs(A&& a) { return make_op<EOpAbs>(std::forward<A>(a)); }
template <class A> auto Sqr(A&& a) { return make_op<EOpSqr>(std::forward<A>(a)); }
inline auto Time() { return OpNode<EOpTime>{}; }
template <class R, class F> auto Sigma(R r, F f) { return SetNode<EOpSigma, R, F>{{}, r, f}; }
template <class R, class F> auto Product(R r, F f) { return SetNode<EOpProduct, R, F>{{}, r, f}; }
template <class R, class F> auto SetMax(R r, F f) { return SetNode<EOpSetMax, R, F>{{}, r, f}; }
template <class R, class F> auto SetMin(R r, F f) { return SetNode<EOpSetMin, R, F>{{}, r, f}; }
// The time derivative of a variable as an operand.
template <class V> auto Der(V&& v)
{
    auto* var = ptr(v);
    return VarNode{{}, var ? static_cast<KT_VarParam*>(&var->DERIVATIVE()) : nullptr};
}
// clang-format on
}  // namespace op

// ---- the residual normal form --------------------------------------------------
// Builders that write an expression as the runtime expects it, so a class can state its
// equations as its source writes them: literals lead sums and products, E - c goes as
// (-c) + E, E / c as (1/c) * E, A - (B - C) as A + (C - B), A -/+ (-B) as A +/- B, and two
// literals fold into one (integers stay integers; a quotient is real).

template <class T>
inline constexpr bool is_literal_v = std::is_same_v<T, IntNode> || std::is_same_v<T, RealNode>;
template <class T>
inline constexpr bool is_leaf_v = std::is_same_v<T, VarNode> || std::is_same_v<T, IterNode>;

template <class T>
struct OpOf {
    static constexpr int code = -1;
};
template <EOp Code, class... A>
struct OpOf<OpNode<Code, A...>> {
    static constexpr int code = Code;
};
template <class T>
inline constexpr int op_code_v = OpOf<T>::code;

template <class A, class B, class F>
auto Fold(const A& a, const B& b, F f)
{
    if constexpr (std::is_same_v<A, IntNode> && std::is_same_v<B, IntNode>) return IntNode{{}, f(a.value, b.value)};
    else return RealNode{{}, static_cast<double>(f(static_cast<double>(a.value), static_cast<double>(b.value)))};
}

template <class A>
auto Negated(const A& a)
{
    return A{{}, -a.value};
}

// X = 0 is X alone (Identity round a single operand); 0 = E is -E; X = c is (-c) + X; the
// rest is L - R in normal form. Whether a literal is zero is known when the tokens go.
template <class L, class R>
struct EqualsNode : ExprTag {
    L l;
    R r;
    template <class P>
    void send(P& p) const;
};

namespace op {

template <class A>
auto Neg(A&& x)
{
    auto a = expr(std::forward<A>(x));
    using TA = decltype(a);
    if constexpr (is_literal_v<TA>) return Negated(a);
    else if constexpr (op_code_v<TA> == EOpNegate) return std::get<0>(a.args);
    else return OpNode<EOpNegate, TA>{{}, {a}};
}

namespace rule {
template <size_t I, class N>
using Arg = std::tuple_element_t<I, decltype(N::args)>;

// Each rule builds the normal form of one operator from its two converted operands.
struct Add {
    template <class TA, class TB>
    auto operator()(const TA& a, const TB& b) const
    {
        if constexpr (is_literal_v<TA> && is_literal_v<TB>) return Fold(a, b, [](auto u, auto v) { return u + v; });
        else if constexpr (is_literal_v<TB>) return OpNode<EOpPlus, TB, TA>{{}, {b, a}};
        else if constexpr (op_code_v<TB> == EOpNegate) return OpNode<EOpMinus, TA, Arg<0, TB>>{{}, {a, std::get<0>(b.args)}};
        else return OpNode<EOpPlus, TA, TB>{{}, {a, b}};
    }
};

struct Sub {
    template <class TA, class TB>
    auto operator()(const TA& a, const TB& b) const
    {
        if constexpr (is_literal_v<TA> && is_literal_v<TB>) return Fold(a, b, [](auto u, auto v) { return u - v; });
        else if constexpr (is_literal_v<TB>) return OpNode<EOpPlus, TB, TA>{{}, {Negated(b), a}};
        else if constexpr (op_code_v<TB> == EOpNegate) return OpNode<EOpPlus, TA, Arg<0, TB>>{{}, {a, std::get<0>(b.args)}};
        else if constexpr (op_code_v<TB> == EOpMinus) {
            using Swapped = OpNode<EOpMinus, Arg<1, TB>, Arg<0, TB>>;
            return OpNode<EOpPlus, TA, Swapped>{{}, {a, Swapped{{}, {std::get<1>(b.args), std::get<0>(b.args)}}}};
        } else return OpNode<EOpMinus, TA, TB>{{}, {a, b}};
    }
};

struct Mul {
    template <class TA, class TB>
    auto operator()(const TA& a, const TB& b) const
    {
        if constexpr (is_literal_v<TA> && is_literal_v<TB>) return Fold(a, b, [](auto u, auto v) { return u * v; });
        else if constexpr (is_literal_v<TB>) return OpNode<EOpTimes, TB, TA>{{}, {b, a}};
        else return OpNode<EOpTimes, TA, TB>{{}, {a, b}};
    }
};

struct Div {
    template <class TA, class TB>
    auto operator()(const TA& a, const TB& b) const
    {
        if constexpr (is_literal_v<TA> && is_literal_v<TB>)
            return RealNode{{}, static_cast<double>(a.value) / static_cast<double>(b.value)};
        else if constexpr (is_literal_v<TB>)
            return OpNode<EOpTimes, RealNode, TA>{{}, {RealNode{{}, 1.0 / static_cast<double>(b.value)}, a}};
        else return OpNode<EOpDivide, TA, TB>{{}, {a, b}};
    }
};

template <class Rule, class A, class B>
auto Apply(A&& x, B&& y)
{
    return Rule{}(expr(std::forward<A>(x)), expr(std::forward<B>(y)));
}
}  // namespace rule

template <class A, class B> auto Add(A&& a, B&& b) { return rule::Apply<rule::Add>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Sub(A&& a, B&& b) { return rule::Apply<rule::Sub>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Mul(A&& a, B&& b) { return rule::Apply<rule::Mul>(std::forward<A>(a), std::forward<B>(b)); }
template <class A, class B> auto Div(A&& a, B&& b) { return rule::Apply<rule::Div>(std::forward<A>(a), std::forward<B>(b)); }

// The residual of the equation L = R.
template <class L, class R>
auto Equals(L&& x, R&& y)
{
    auto l = expr(std::forward<L>(x));
    auto r = expr(std::forward<R>(y));
    static_assert(!(is_literal_v<decltype(l)> && is_literal_v<decltype(r)>), "an equation between two literals");
    return EqualsNode<decltype(l), decltype(r)>{{}, l, r};
}

}  // namespace op

template <class L, class R>
template <class P>
void EqualsNode<L, R>::send(P& p) const
{
    if constexpr (is_literal_v<R>) {
        if (r.value != 0) return op::Sub(l, r).send(p);
        if constexpr (is_leaf_v<L>) return OpNode<EOpIdentity, L>{{}, {l}}.send(p);
        else return l.send(p);
    } else if constexpr (is_literal_v<L>) {
        if (l.value == 0) return op::Neg(r).send(p);
        return op::Sub(l, r).send(p);
    } else {
        return op::Sub(l, r).send(p);
    }
}


// ---- values ---------------------------------------------------------------------
// The current value of an expression, every operand read as an aggregate member reads it (v()):
// a member evaluates the very description its equation sends, so the two cannot drift apart.
// A missing element, or a set that cannot be found, gives not-a-number.
struct ValueReader {
    bool failed = false;
    template <class T>
    decltype(auto) read(const T& x) { return x.v(); }
    void fail() { failed = true; }
};

inline double Value(const VarNode& n)
{
    if (!n.var) return std::numeric_limits<double>::quiet_NaN();
    NoteRead(false, n.var);
    return n.var->Real();
}
inline double Value(const IntNode& n) { return n.value; }
inline double Value(const RealNode& n) { return n.value; }
inline double Value(const IterNode& n) { return n.it->v(); }
template <EOp Code, class... A>
double Value(const OpNode<Code, A...>& n);
template <EOp Code, class R, class F>
double Value(const SetNode<Code, R, F>& n);

template <EOp Code, class... A>
double Value(const OpNode<Code, A...>& n)
{
    auto at = [&](auto i) { return Value(std::get<decltype(i)::value>(n.args)); };
    using I0 = std::integral_constant<std::size_t, 0>;
    if constexpr (sizeof...(A) == 2) {
        using I1 = std::integral_constant<std::size_t, 1>;
        const double a = at(I0{}), b = at(I1{});
        if constexpr (Code == EOpPlus) return a + b;
        else if constexpr (Code == EOpMinus) return a - b;
        else if constexpr (Code == EOpTimes) return a * b;
        else if constexpr (Code == EOpDivide) return a / b;
        else if constexpr (Code == EOpPower) return std::pow(a, b);
        else if constexpr (Code == EOpMax) return std::max(a, b);
        else if constexpr (Code == EOpMin) return std::min(a, b);
        else static_assert(Code == EOpPlus, "no value form for this operator");
    } else {
        static_assert(sizeof...(A) == 1, "no value form for this operator");
        const double a = at(I0{});
        if constexpr (Code == EOpIdentity) return a;
        else if constexpr (Code == EOpNegate) return -a;
        else if constexpr (Code == EOpExp) return std::exp(a);
        else if constexpr (Code == EOpLn) return std::log(a);
        else if constexpr (Code == EOpSqrt) return std::sqrt(a);
        else if constexpr (Code == EOpSqr) return a * a;
        else if constexpr (Code == EOpAbs) return std::fabs(a);
        else static_assert(Code == EOpIdentity, "no value form for this operator");
    }
}

template <EOp Code, class R, class F>
double Value(const SetNode<Code, R, F>& n)
{
    static_assert(Code == EOpSigma, "only sums have a value form");
    ValueReader reader;
    double sum = 0;
    n.range.walk(reader, [&](auto e) { sum += Value(expr(n.body(e))); });
    return reader.failed ? std::numeric_limits<double>::quiet_NaN() : sum;
}

}  // namespace kt
