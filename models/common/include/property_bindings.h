#pragma once
// The binding statements of a holder's conditional property sub-models, as data rows walked by
// one statement.
#include "kt_base.h"
#include "kt_generated.h"

namespace kt::attach {

// One binding of a property sub-model: a member of its element against an operand of the model;
// where `also` is given, once for each of the element's components that that set also holds.
template <class Sub, class M>
struct Binding {
    const char* name;
    KT_VarParam* (*member)(Sub&, const char*);
    KT_VarParam* (*operand)(M&, const char*);
    KT_Set* (*also)(M&);
};

// One statement per binding: nothing while the array's option test fails, else element 1 of the
// array (sized by the same test) bound row by row.
// nameOf(r) names the statement of row r where the rows carry no names of their own.
template <class Pass, class M, class A, class Sub, size_t N, class Name>
void Bind(Pass& x, M& m, A& array, bool holds, const Binding<Sub, M> (&rows)[N], Name&& nameOf)
{
    using kt::op::Equals;
    for (size_t r = 0; r < N; ++r)
        x.stmt([&] {
            if (!holds) return;
            Sub* e = kt::at(array, 1);
            if (!e) return x.fail();
            const auto& row = rows[r];
            const char* name = nameOf(r);
            if (!row.also) return x.eq(name, Equals(row.member(*e, nullptr), row.operand(m, nullptr)));
            x.each(StrRange{&e->ComponentList(), row.also(m)},
                   [&](const char* c) { x.eq(name, Equals(row.member(*e, c), row.operand(m, c))); });
        });
}
template <class Pass, class M, class A, class Sub, size_t N>
void Bind(Pass& x, M& m, A& array, bool holds, const Binding<Sub, M> (&rows)[N])
{
    Bind(x, m, array, holds, rows, [&](size_t r) { return rows[r].name; });
}

}  // namespace kt::attach

// A scalar binding row, and one over components shared with the model's own list or a port's.
#define KT_BIND(NAME, MEMBER, OPERAND)                                                  \
    {NAME, [](auto& s, const char*) -> KT_VarParam* { return kt::ptr(s.MEMBER); },      \
     [](auto& m, const char*) -> KT_VarParam* { return kt::ptr(m.OPERAND); }, nullptr}
#define KT_BIND_COMPS(NAME, MEMBER, OPERAND, ALSO)                                            \
    {NAME, [](auto& s, const char* c) -> KT_VarParam* { return kt::at(s.MEMBER, c); },        \
     [](auto& m, const char* c) -> KT_VarParam* { return kt::at(m.OPERAND, c); },             \
     [](auto& m) -> KT_Set* { return &m.ALSO; }}
