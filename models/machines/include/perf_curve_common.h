#pragma once
// What the pump and compressor curves share: the version their assignments follow, element
// sweeps over their tables, and the limit call that holds a curve value within bounds.
#include "kt_expr.h"
#include "kt_host.h"
#include "kt_passes.h"
#include "vornel_procedures.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace kt::curves {

// The later of the simulator's and the block's version, by integer part.
template <class M>
void LatestVersion(Assigner& a, int ordinal, M& m)
{
    auto* qn = ptr(m.QNVERSION);
    if (!qn) return;
    a.set(ordinal, m.LATESTVERSION, MaxInteger(StringToInteger(qn->v()), StringToInteger(m.BLOCKVERSION.v())));
}

// Elements (i, j) of a table for i in 1..n1, then j in 1..n2. An element outside the table is
// skipped (and journalled by the lookup); a sweep stops one past the table's own extent, so a
// size that disagrees with the table costs one miss per row, not one per requested index, and
// stops at once in a table the runtime refused whole, as the loops of the assignments do.
template <class T, class S1, class S2, class F>
void Cells(T& table, const S1& set1, const S2& set2, int n1, int n2, F&& body)
{
    n1 = std::min(n1, set1.v().SetSize() + 1);
    n2 = std::min(n2, set2.v().SetSize() + 1);
    EachUntilRefused(1, n1, [&](int i) { EachUntilRefused(1, n2, [&](int j) { body(i, j, at(table, i, j)); }); });
}

// Elements i in 1..n of a one-index array, with the same guards as Cells.
template <class T, class S, class F>
void Cells(T& array, const S& set, int n, F&& body)
{
    n = std::min(n, set.v().SetSize() + 1);
    EachUntilRefused(1, n, [&](int i) { body(i, at(array, i)); });
}

// Every element of a table fixed by the user: SPEC code 4.
template <class T, class S1, class S2>
void SpecCells(Assigner& a, int ordinal, T& table, const S1& set1, const S2& set2, int n1, int n2)
{
    Cells(table, set1, set2, n1, n2, [&](int, int, auto* e) { a.spec(ordinal, e, 4); });
}

// One element array copied into another of the same shape, element by element.
template <class T, class S1, class S2, class U>
void CopyCells(Assigner& a, int ordinal, T& to, const S1& set1, const S2& set2, U& from, int n1, int n2)
{
    Cells(to, set1, set2, n1, n2, [&](int i, int j, auto* e) {
        if (!e) return;
        if (auto* f = at(from, i, j)) a.set(ordinal, e, f->v());
    });
}

// An upper limit from a variable's own upper bound; an external that resolves to nothing skips it.
template <class T, class V>
void UpperOf(Assigner& a, int ordinal, T& target, V& variable)
{
    if (auto* v = ptr(variable)) a.set(ordinal, target, v->UPPER().v());
}

// Y = limit(V, L, U): the value held within its bounds by the base library's routine.
template <class X, class V, class L, class U, class Y>
void Limit(X& x, const char* name, int id, V& value, L& lower, U& upper, Y& out)
{
    call<KTProc_PLIMIT>(x, name, id, 0, [&](auto& a) {
        a.ref(value);
        a.ref(lower);
        a.ref(upper);
        a.ref(out);
    });
}

// A call statement's identifier from its class's table of (statement, identifier).
template <std::size_t N>
int CallIdOf(const std::pair<int, int> (&table)[N], int statement)
{
    for (auto [n, id] : table)
        if (n == statement) return id;
    return 0;
}

using kt::EqnName;

}  // namespace kt::curves
