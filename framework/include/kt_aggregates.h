#pragma once
// The rules of the aggregate members (Sigma, Prod, Min, Max, UnionFn): a class's member
// names its set and its term; these walk the set in its own order, reading with v().
#include "kt_host.h"

#include <cfloat>
#include <cstddef>
#include <tuple>
#include <limits>
#include <type_traits>

// M(CTX, X) for each X of a list of up to 64: one table row that names several members.
#define KT_PARENS_ ()
#define KT_EXPAND_(...) KT_EXPAND3_(KT_EXPAND3_(KT_EXPAND3_(KT_EXPAND3_(__VA_ARGS__))))
#define KT_EXPAND3_(...) KT_EXPAND2_(KT_EXPAND2_(KT_EXPAND2_(KT_EXPAND2_(__VA_ARGS__))))
#define KT_EXPAND2_(...) KT_EXPAND1_(KT_EXPAND1_(KT_EXPAND1_(KT_EXPAND1_(__VA_ARGS__))))
#define KT_EXPAND1_(...) __VA_ARGS__
#define KT_FOR_EACH_WITH(M, CTX, ...) __VA_OPT__(KT_EXPAND_(KT_FOR_EACH_STEP_(M, CTX, __VA_ARGS__)))
#define KT_FOR_EACH_STEP_(M, CTX, X, ...) M(CTX, X) __VA_OPT__(KT_FOR_EACH_AGAIN_ KT_PARENS_(M, CTX, __VA_ARGS__))
#define KT_FOR_EACH_AGAIN_() KT_FOR_EACH_STEP_

namespace kt::agg {

// A union member's result: one for each member, shared by every instance of its class (the library
// runs single-threaded, and the caller copies it before the next call refills it), released as
// the run ends so that no run is measured with what one before it built.
template <auto Member>
KT_SetValue& UnionResult()
{
    static KT_SetValue kept(8);
    return kt::KeptForRun(kept);
}

// The current value of a term's variable or parameter; one that cannot be found is not a number.
template <class T>
double ValueOf(const T* item)
{
    return item ? static_cast<double>(item->v()) : std::numeric_limits<double>::quiet_NaN();
}

template <class F>
void EachString(const XRValue& set, F&& f)
{
    KT_StringSetIter it(set);
    while (it.Next()) f(it.v());
}

template <class F>
void EachInteger(const XRValue& set, F&& f)
{
    KT_IntegerSetIter it(set);
    while (it.Next()) f(it.v());
}

// The same walks for as long as f returns true.
template <class F>
void EachStringWhile(const XRValue& set, F&& f)
{
    KT_StringSetIter it(set);
    while (it.Next() && f(it.v())) {
    }
}

template <class F>
void EachIntegerWhile(const XRValue& set, F&& f)
{
    KT_IntegerSetIter it(set);
    while (it.Next() && f(it.v())) {
    }
}

// Calls f with each element of a set value, for as long as f returns true: a text for a string
// set, an int otherwise (a Term that takes only one of them says which the set holds).
template <class Term, class F>
void ForEachWhile(const XRValue& set, F&& f)
{
    constexpr bool texts = std::is_invocable_v<Term&, const char*>;
    constexpr bool ints = std::is_invocable_v<Term&, int>;
    if constexpr (texts && !ints) {
        EachStringWhile(set, f);
    } else if constexpr (ints && !texts) {
        EachIntegerWhile(set, f);
    } else {
        if (set.ValueType() == XRValue::TStrSet) EachStringWhile(set, f);
        else EachIntegerWhile(set, f);
    }
}

// The same walk over every element.
template <class Term, class F>
void ForEach(const XRValue& set, F&& f)
{
    ForEachWhile<Term>(set, [&](auto e) {
        f(e);
        return true;
    });
}

// From 0, adding each term.
template <class F>
double Sigma(const XRValue& set, F&& term)
{
    double s = 0.0;
    ForEach<F>(set, [&](auto e) { s += term(e); });
    return s;
}

// From 1, multiplying by each term but the one at zero-based position skip (-1 skips none).
template <class F>
double Prod(const XRValue& set, int skip, F&& term)
{
    double p = 1.0;
    int pos = 0;
    ForEach<F>(set, [&](auto e) {
        if (pos++ != skip) p *= term(e);
    });
    return p;
}

namespace detail {
// position -1: the fold of every term into start; otherwise 1 when x equals the term at that
// position (0 when not, or when either is not a number), start when the set is too short.
template <class Fold, class F>
double Extreme(const XRValue& set, int position, double x, double start, Fold fold, F&& term)
{
    double r = start;
    if (position == -1) {
        ForEach<F>(set, [&](auto e) { r = fold(r, term(e)); });
        return r;
    }
    int pos = 0;
    bool found = false;
    ForEach<F>(set, [&](auto e) {
        if (found || pos++ != position) return;
        found = true;
        r = x == term(e) ? 1.0 : 0.0;
    });
    return r;
}
}  // namespace detail

template <class F>
double Min(const XRValue& set, int position, double x, F&& term)
{
    return detail::Extreme(set, position, x, DBL_MAX, MinReal, term);
}

template <class F>
double Max(const XRValue& set, int position, double x, F&& term)
{
    return detail::Extreme(set, position, x, -DBL_MAX, MaxReal, term);
}

// One loop of a nested sum: the set value it walks, taken afresh each time the loop starts, from
// the iterators of the loops around it; a loop over texts or over integers.
template <class It, class F>
struct Loop {
    using Iter = It;
    F set;
};
template <class F>
Loop<KT_StringSetIter, F> Texts(F set)
{
    return {set};
}
template <class F>
Loop<KT_IntegerSetIter, F> Integers(F set)
{
    return {set};
}

// From 0, adding term(iterators...) over nested loops, the first outermost: the term reads the
// loops' iterators where they stand. An inner set is read again for each element around it.
template <std::size_t K = 0, class Loops, class Term, class... I>
double SigmaNested(const Loops& loops, Term& term, I&... its)
{
    if constexpr (K == std::tuple_size_v<Loops>) {
        return term(its...);
    } else {
        const auto& loop = std::get<K>(loops);
        decltype(auto) value = loop.set(its...);
        typename std::decay_t<decltype(loop)>::Iter it(value);
        double total = 0.0;
        while (it.Next()) total = SigmaNested<K + 1>(loops, term, its..., it) + total;
        return total;
    }
}

// The union of setOf(e) over the range, kept in the caller's function-local static result
// (built with the set-value constructor given 8): valid until the next call of that member.
template <class F>
KT_SetValue& Union(KT_SetValue& result, const XRValue& range, F&& setOf)
{
    result.Clear(0);
    bool first = true;
    ForEach<F>(range, [&](auto e) {
        if (first) result = KT_SetValue(setOf(e));
        else result += setOf(e);
        first = false;
    });
    return result;
}

}  // namespace kt::agg
