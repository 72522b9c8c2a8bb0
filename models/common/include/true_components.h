#pragma once
// A holder whose property sub-models may flash on true components (electrolytes): the test, its
// assignments from the component list's options, and the hand-over into an electrolyte flash.
#include "kt_base.h"
#include "kt_generated.h"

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

}  // namespace kt::attach
