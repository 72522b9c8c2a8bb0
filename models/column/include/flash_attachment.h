#pragma once
// What the holdup-free column attachments (thermosyphon reboiler, pumparound) share: the
// electrolyte (true-component) assignments, the hand-over into an electrolyte flash, and the
// binding statements of their conditional property sub-models.
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_procedures.h"

namespace kt::attach {

// The flash uses true components only with a chemistry, the true-component approach and phases
// the electrolyte flash handles.
template <class M>
bool Electrolyte(M& m, const char* phases)
{
    if (!Is(m.SSIMAPP.v(), "Yes")) return false;
    const XRValue& chem = m.GLOBALCHEM.v();
    if (!(chem != KT_StrSetValue("<none>\""))) return false;
    if (!(chem != KT_SetValue(8))) return false;
    return SetContainsString(phases, KT_StrSetValue("Liquid-Only\"Vapor-Liquid\"")) != 0;
}
// The valid phases as text, the model's own option or the enclosing block's ("" when unbound).
template <class M>
const char* PhasesOf(M& m)
{
    if constexpr (requires { m.VALIDPHASES.v(); }) {
        return m.VALIDPHASES.v();
    } else {
        auto* p = kt::ptr(m.VALIDPHASES);
        return p ? static_cast<const char*>(p->v()) : "";
    }
}
template <class M>
bool Electrolyte(M& m)
{
    return Electrolyte(m, PhasesOf(m));
}

// Every element of a component array gets 1/n, n taken anew for each element.
template <class M, class A>
void EvenSplit(Assigner& a, int ordinal, M& m, A& array)
{
    auto& comps = m.ComponentList();
    a.each(comps, [&](const char* c) { a.set(ordinal, kt::at(array, c), 1.0 / SetElementCount(comps.v())); });
}

// TRUECOMPS, GEN, the chemistry and the approach, from ordinal `first`; `between` takes its
// ordinals after GEN's and returns the next free one.
template <class M, class Between>
void ElectrolyteSequence(Assigner& a, M& m, int first, Between&& between)
{
    auto& comps = m.ComponentList();
    a.set(first, m.TRUECOMPS, "No");
    a.each(comps, [&](const char* c) { a.set(first + 1, kt::at(m.GEN, c), 0.0); });
    const int o = between(first + 2);
    auto options = comps.Options();
    a.set(o, m.GLOBALCHEM, options("CHEMISTRY")->v());
    a.set(o + 1, m.SIMAPP, options("TRUE-COMP")->v());
    a.each(m.GLOBALCHEM, [&](const char* c) { a.set(o + 2, m.CHEMID, KT_Concat("Chemistry.", c)); });
    a.set(o + 3, kt::ptr(m.CHEMISTRYNAME), static_cast<const char*>(m.CHEMID.v()));
    a.each(m.SIMAPP, [&](const char* s) { a.set(o + 4, m.SSIMAPP, s); });
    if (Electrolyte(m)) a.set(o + 5, m.TRUECOMPS, "Yes");
    else a.set(o + 6, m.TRUECOMPS, "No");
}

// With the true mole fractions ZT split evenly after GEN (ten ordinals).
template <class M>
void ElectrolyteAssignments(Assigner& a, M& m, int first)
{
    ElectrolyteSequence(a, m, first, [&](int o) {
        EvenSplit(a, o, m, m.ZT);
        return o + 1;
    });
}

// Without true mole fractions of its own (nine ordinals).
template <class M>
void ChemistryAssignments(Assigner& a, M& m, int first)
{
    ElectrolyteSequence(a, m, first, [](int o) { return o; });
}

// GLOBALCHEM and SIMAPP from the component list's options, TRUECOMPS "No", CHEMID (the last of
// several chemistries), the chemistry reference and SSIMAPP, then TRUECOMPS by the four-part test:
// ordinals first to first + 7, one of the last two.
template <class M>
void TrueComponentSwitch(Assigner& a, M& m, int first)
{
    auto options = m.ComponentList().Options();
    if (auto* o = options("CHEMISTRY")) a.set(first, m.GLOBALCHEM, o->v());
    if (auto* o = options("TRUE-COMP")) a.set(first + 1, m.SIMAPP, o->v());
    a.set(first + 2, m.TRUECOMPS, "No");
    a.each(m.GLOBALCHEM, [&](const char* g) { a.set(first + 3, m.CHEMID, KT_Concat("Chemistry.", g)); });
    a.set(first + 4, kt::ptr(m.CHEMISTRYNAME), static_cast<const char*>(m.CHEMID.v()));
    a.each(m.SIMAPP, [&](const char* s) { a.set(first + 5, m.SSIMAPP, s); });
    if (Electrolyte(m)) a.set(first + 6, m.TRUECOMPS, "Yes");
    else a.set(first + 7, m.TRUECOMPS, "No");
}

// The valid phases and the chemistry's name into element i of an electrolyte flash array while
// its option test holds. Before the runtime has sized the array the element is missing, and the
// assignment is skipped (the runtime journals the miss and runs the assignments again).
template <class M, class A>
void HandToElectrolyteFlash(Assigner& a, M& m, A& flash, bool holds, int first)
{
    a.each(KT_IntSetValue(1, holds ? 1 : 0), [&](int i) {
        if (auto* e = kt::at(flash, i)) a.set(first, e->VALIDPHASES, PhasesOf(m));
    });
    a.each(KT_IntSetValue(1, holds ? 1 : 0), [&](int i) {
        auto* e = kt::at(flash, i);
        auto* chem = kt::ptr(m.CHEMISTRYNAME);
        if (e && chem) a.set(first + 1, e->CHEMISTRYNAME, static_cast<const char*>(chem->v().v()));
    });
}

// As above for a flash at an inlet, which also takes "Yes" into its inlet option (three ordinals).
template <class M, class A>
void HandToElectrolyteInlet(Assigner& a, M& m, A& flash, bool holds, int first)
{
    HandToElectrolyteFlash(a, m, flash, holds, first);
    a.each(KT_IntSetValue(1, holds ? 1 : 0), [&](int i) {
        if (auto* e = kt::at(flash, i)) a.set(first + 2, e->INLETOPT, "Yes");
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


// Statements and parts of statements the two attachments state alike, by their own names.
template <class Pass, class M>
struct Statements {
    Pass& x;
    M& m;

    // Overall mole balance; with true components the apparent flow FT carries the generation.
    void MoleBalance(bool plain, const char* total, const char* apparent, const char* outlets)
    {
        using namespace kt::op;
        x.stmt([&] {
            if (plain) return x.eq(total, Equals(m.PUMPIN.F, Plus(m.VAPOUT.F, m.LIQOUT.F)));
            x.eq(apparent, Equals(m.PUMPIN.F, Times(m.FT, Minus(1.0, Sigma(Over(m.ComponentList()), [&](const char* c) {
                                                              return kt::at(m.GEN, c);
                                                          })))));
            x.eq(outlets, Equals(m.FT, Plus(m.VAPOUT.F, m.LIQOUT.F)));
        });
    }

    // The outlets leave at the heater's state, the vapour's pressure the inlet's less the drop:
    // five statements.
    void OutletConditions(const char* const (&names)[5])
    {
        using namespace kt::op;
        x.stmt([&] { x.eq(names[0], Plus(m.VAPOUT.P, Minus(m.P_DROP, m.PUMPIN.P))); });
        x.stmt([&] { x.eq(names[1], Equals(m.T, m.VAPOUT.T)); });
        x.stmt([&] { x.eq(names[2], Equals(m.P, m.VAPOUT.P)); });
        x.stmt([&] { x.eq(names[3], Equals(m.LIQOUT.T, m.VAPOUT.T)); });
        x.stmt([&] { x.eq(names[4], Equals(m.LIQOUT.P, m.VAPOUT.P)); });
    }

    // OUT_HS + D = IN_HS: the heat streams carry the duty D.
    template <class D>
    void HeatPorts(const char* name, D& duty)
    {
        using namespace kt::op;
        x.eq(name, Plus(m.OUT_HS.Q, Minus(duty, m.IN_HS.Q)));
    }

    // An open heat port carries nothing; with both connected nothing is stated.
    void OpenHeatPort(const char* outletOpen, const char* inletOpen)
    {
        using namespace kt::op;
        x.stmt([&] {
            if (x.read(m.IN_HS.ISCONNECTED())) {
                if (LogicalNot(x.read(m.OUT_HS.ISCONNECTED()))) x.eq(outletOpen, Equals(m.OUT_HS.Q, 0.0));
            } else {
                x.eq(inletOpen, Equals(m.IN_HS.Q, 0.0));
            }
        });
    }

    // H_DIFF = Q / F_in, and the actual pressure drop from the specified one: a statement each.
    void DutyPerMoleAndPressureDrop(const char* duty, int dutyCall, const char* drop, int dropCall)
    {
        x.stmt([&] {
            kt::call<KTProc_PDIVIDE>(x, duty, dutyCall, 0, [&](auto& a) {
                a.ref(m.Q);
                a.ref(m.PUMPIN.F);
                a.ref(m.H_DIFF);
            });
        });
        x.stmt([&] {
            kt::call<KTProc_PMINRAMP>(x, drop, dropCall, 0, [&](auto& a) {
                a.ref(m.P_DROPR);
                a.ref(m.P);
                a.ref(m.P_MIN);
                a.ref(m.P_DROP);
            });
        });
    }

    // H_in + H_DIFF = LF H_L + VF H_V, sent with H_DIFF added last.
    void Energy(const char* name)
    {
        using namespace kt::op;
        x.eq(name, Plus(Minus(Minus(m.PUMPIN.H, Times(m.LF, m.LIQOUT.H)), Times(m.VF, m.VAPOUT.H)), m.H_DIFF));
    }

    // BETA, the first liquid's share of the liquid.
    void LiquidShare(const char* name, int callNumber)
    {
        kt::call<KTProc_PDIVIDE>(x, name, callNumber, 0, [&](auto& a) {
            a.ref(m.LF1);
            a.ref(m.LF);
            a.ref(m.BETA);
        });
    }

    // BETA first + (1 - BETA) second, the 1 an integer.
    template <class A, class B>
    auto Split(A& first, B& second)
    {
        using namespace kt::op;
        return Plus(Times(m.BETA, first), Times(Minus(1, m.BETA), second));
    }

    // The liquid outlet's composition and enthalpy as the two liquids' mix.
    void MixedLiquid(const char* composition, const char* enthalpy)
    {
        using namespace kt::op;
        x.each(Both(m.LIQOUT.ComponentList(), m.ComponentList()), [&](const char* c) {
            x.eq(composition, Equals(kt::at(m.LIQOUT.Z, c), Split(*kt::at(m.X1, c), *kt::at(m.X2, c))));
        });
        x.eq(enthalpy, Equals(m.LIQOUT.H, Split(m.HL1, m.HL2)));
    }

    // Ideal mixing of the two liquids: 1/RHOL = BETA/RHOL1 + (1 - BETA)/RHOL2.
    void MixedDensity(const char* name)
    {
        using namespace kt::op;
        x.eq(name, Equals(1.0, Times(m.RHOL, Plus(Divide(m.BETA, m.RHOL1), Divide(Minus(1.0, m.BETA), m.RHOL2)))));
    }

    // An outlet's full state: fraction 1, its composition over its components shared with `also`,
    // its enthalpy, and its molar volume from the density.
    template <class Also, class Z, class H, class D>
    void Outlet(KT_MATERIALPORT& port, const char* const (&names)[4], Also& also, Z&& zOf, H& enthalpy, D& density)
    {
        using namespace kt::op;
        x.eq(names[0], Equals(port.AV, 1.0));
        x.each(Both(port.ComponentList(), also), [&](const char* c) { x.eq(names[1], Equals(kt::at(port.Z, c), zOf(c))); });
        x.eq(names[2], Equals(port.H, enthalpy));
        x.eq(names[3], Equals(1.0, Times(port.V, density)));
    }

    // The vapour outlet in equilibrium: Y over the model's components, HV and RHOV.
    void VapourOutlet(const char* const (&names)[4])
    {
        Outlet(m.VAPOUT, names, m.ComponentList(), [&](const char* c) { return kt::at(m.Y, c); }, m.HV, m.RHOV);
    }
};

template <class Pass, class M>
Statements<Pass, M> StatementsOf(Pass& x, M& m)
{
    return Statements<Pass, M>{x, m};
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

// The members of a flash with a vapour and two liquids up to the vapour fraction, and their
// densities: the rows both attachments bind.
#define KT_BIND_THREE_PHASES(N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, N12)                              \
    KT_BIND(N1, T, T), KT_BIND(N2, P, P), KT_BIND_COMPS(N3, Y, Y, ComponentList()),                          \
        KT_BIND_COMPS(N4, X1, X1, ComponentList()), KT_BIND_COMPS(N5, X2, X2, ComponentList()),              \
        KT_BIND_COMPS(N6, Z, PUMPIN.Z, PUMPIN.ComponentList()), KT_BIND(N7, HL1, HL1), KT_BIND(N8, HL2, HL2), \
        KT_BIND(N9, HV, HV), KT_BIND(N10, LF1, LF1), KT_BIND(N11, LF2, LF2), KT_BIND(N12, VF, VF)
#define KT_BIND_THREE_DENSITIES(N1, N2, N3) KT_BIND(N1, RHOV, RHOV), KT_BIND(N2, RHOL1, RHOL1), KT_BIND(N3, RHOL2, RHOL2)
