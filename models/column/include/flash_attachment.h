#pragma once
// What the holdup-free column attachments (thermosyphon reboiler, pumparound) share: the
// electrolyte (true-component) assignments, the hand-over into an electrolyte flash, and the
// binding statements of their conditional property sub-models.
#include "kt_base.h"
#include "kt_generated.h"

namespace kt::attach {

// The flash uses true components only with a chemistry, the true-component approach and phases
// the electrolyte flash handles.
template <class M>
bool Electrolyte(M& m)
{
    if (!Is(m.SSIMAPP.v(), "Yes")) return false;
    const XRValue& chem = m.GLOBALCHEM.v();
    if (!(chem != KT_StrSetValue("<none>\""))) return false;
    if (!(chem != KT_SetValue(8))) return false;
    return SetContainsString(m.VALIDPHASES.v(), KT_StrSetValue("Liquid-Only\"Vapor-Liquid\"")) != 0;
}

// TRUECOMPS, GEN, ZT, the chemistry and the approach, from ordinal `first` (ten ordinals).
template <class M>
void ElectrolyteAssignments(Assigner& a, M& m, int first)
{
    auto& comps = m.ComponentList();
    a.set(first, m.TRUECOMPS, "No");
    a.each(comps, [&](const char* c) { a.set(first + 1, kt::at(m.GEN, c), 0.0); });
    a.each(comps, [&](const char* c) { a.set(first + 2, kt::at(m.ZT, c), 1.0 / SetElementCount(comps.v())); });
    auto options = comps.Options();
    a.set(first + 3, m.GLOBALCHEM, options("CHEMISTRY")->v());
    a.set(first + 4, m.SIMAPP, options("TRUE-COMP")->v());
    a.each(m.GLOBALCHEM, [&](const char* c) { a.set(first + 5, m.CHEMID, KT_Concat("Chemistry.", c)); });
    a.set(first + 6, kt::ptr(m.CHEMISTRYNAME), static_cast<const char*>(m.CHEMID.v()));
    a.each(m.SIMAPP, [&](const char* s) { a.set(first + 7, m.SSIMAPP, s); });
    if (Electrolyte(m)) a.set(first + 8, m.TRUECOMPS, "Yes");
    else a.set(first + 9, m.TRUECOMPS, "No");
}

// The valid phases and the chemistry's name into element i of an electrolyte flash array while
// its option test holds. Before the runtime has sized the array the element is missing, and the
// assignment is skipped (the runtime journals the miss and runs the assignments again).
template <class M, class A>
void HandToElectrolyteFlash(Assigner& a, M& m, A& flash, bool holds, int first)
{
    a.each(KT_IntSetValue(1, holds ? 1 : 0), [&](int i) {
        if (auto* e = kt::at(flash, i)) a.set(first, e->VALIDPHASES, static_cast<const char*>(m.VALIDPHASES.v()));
    });
    a.each(KT_IntSetValue(1, holds ? 1 : 0), [&](int i) {
        auto* e = kt::at(flash, i);
        auto* chem = kt::ptr(m.CHEMISTRYNAME);
        if (e && chem) a.set(first + 1, e->CHEMISTRYNAME, static_cast<const char*>(chem->v().v()));
    });
}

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
template <class Pass, class M, class A, class Sub, size_t N>
void Bind(Pass& x, M& m, A& array, bool holds, const Binding<Sub, M> (&rows)[N])
{
    using kt::op::Equals;
    for (const auto& row : rows)
        x.stmt([&] {
            if (!holds) return;
            Sub* e = kt::at(array, 1);
            if (!e) return x.fail();
            if (!row.also) return x.eq(row.name, Equals(row.member(*e, nullptr), row.operand(m, nullptr)));
            x.each(StrRange{&e->ComponentList(), row.also(m)},
                   [&](const char* c) { x.eq(row.name, Equals(row.member(*e, c), row.operand(m, c))); });
        });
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
