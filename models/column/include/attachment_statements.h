#pragma once
// What the holdup-free column attachments (thermosyphon reboiler, pumparound) share: their
// electrolyte assignments and the statements they state alike.
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_procedures.h"
#include "property_bindings.h"
#include "true_components.h"
#include "two_liquids.h"

namespace kt::attach {

// With the true mole fractions ZT split evenly after GEN (ten ordinals).
template <class M>
void ElectrolyteAssignments(Assigner& a, M& m, int first)
{
    ElectrolyteSequence(a, m, first, [&](int o) {
        EvenSplit(a, o, m, m.ZT);
        return o + 1;
    });
}

// Statements and parts of statements the two attachments state alike, by their own names.
template <class Pass, class M>
struct Statements : TwoLiquids<Pass, M> {
    using TwoLiquids<Pass, M>::x;
    using TwoLiquids<Pass, M>::m;
    using TwoLiquids<Pass, M>::Split;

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

    // The liquid outlet's composition and enthalpy as the two liquids' mix.
    void MixedLiquid(const char* composition, const char* enthalpy)
    {
        using namespace kt::op;
        x.each(Both(m.LIQOUT.ComponentList(), m.ComponentList()), [&](const char* c) {
            x.eq(composition, Equals(kt::at(m.LIQOUT.Z, c), Split(*kt::at(m.X1, c), *kt::at(m.X2, c))));
        });
        x.eq(enthalpy, Equals(m.LIQOUT.H, Split(m.HL1, m.HL2)));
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
    return Statements<Pass, M>{{x, m}};
}

}  // namespace kt::attach

// The members of a flash with a vapour and two liquids up to the vapour fraction, and their
// densities: the rows both attachments bind.
#define KT_BIND_THREE_PHASES(N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, N12)                              \
    KT_BIND(N1, T, T), KT_BIND(N2, P, P), KT_BIND_COMPS(N3, Y, Y, ComponentList()),                          \
        KT_BIND_COMPS(N4, X1, X1, ComponentList()), KT_BIND_COMPS(N5, X2, X2, ComponentList()),              \
        KT_BIND_COMPS(N6, Z, PUMPIN.Z, PUMPIN.ComponentList()), KT_BIND(N7, HL1, HL1), KT_BIND(N8, HL2, HL2), \
        KT_BIND(N9, HV, HV), KT_BIND(N10, LF1, LF1), KT_BIND(N11, LF2, LF2), KT_BIND(N12, VF, VF)
#define KT_BIND_THREE_DENSITIES(N1, N2, N3) KT_BIND(N1, RHOV, RHOV), KT_BIND(N2, RHOL1, RHOL1), KT_BIND(N3, RHOL2, RHOL2)
