// The dynamic volume's equations, stated once for the counting and the symbolic pass: the
// property links, the balances, holdups and outlets, catalyst and polymer attributes.
#include "exchanger_ramp.h"
#include "kt_base.h"
#include "kt_procedures.h"
#include "property_bindings.h"
#include "thermexdynvol.h"

using namespace kt::op;

namespace {

using kt::at;
using kt::Is;
using kt::Over;
using Vol = KT_THERMEXDYNVOL;

// The ties of the selected property sub-model to the volume: each member of element 1 of the
// block's array against the volume's operand, compositions over the element's components that
// the volume also holds.
// clang-format off
const kt::attach::Binding<KT_PROPS_SOLID, Vol> kPSOL[] = {
    KT_BIND("KT_Eqn1", T, T),
    KT_BIND("KT_Eqn2", P, P),
    KT_BIND_COMPS("KT_Eqn3", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn4", H, H),
    KT_BIND("KT_Eqn5", RHOS, RHO),
};
// One phase, so there are no phase fractions to tie: the flash's enthalpy is the volume's overall
// H, and the density goes to RHOV, which the holdup equation for vapour alone uses.
const kt::attach::Binding<KT_PROPS_VAPOR, Vol> kPVAP[] = {
    KT_BIND("KT_Eqn6", T, T),
    KT_BIND("KT_Eqn7", P, P),
    KT_BIND_COMPS("KT_Eqn8", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn9", H, H),
    KT_BIND("KT_Eqn10", RHOV, RHOV),
};
// As for the vapour, with the density going to RHOL. This block serves apparent components; with
// true components the electrolyte block below takes its place.
const kt::attach::Binding<KT_PROPS_LIQUID, Vol> kPLIQ[] = {
    KT_BIND("KT_Eqn11", T, T),
    KT_BIND("KT_Eqn12", P, P),
    KT_BIND_COMPS("KT_Eqn13", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn14", H, H),
    KT_BIND("KT_Eqn15", RHOL, RHOL),
};
// Liquid only: the mixture is the flash's liquid.
const kt::attach::Binding<KT_PROPS_EFLASH, Vol> kPELIQ[] = {
    KT_BIND("KT_Eqn16", T, T),
    KT_BIND("KT_Eqn17", P, P),
    KT_BIND_COMPS("KT_Eqn18", X, Z, ComponentList()),
    KT_BIND("KT_Eqn19", HL, H),
    KT_BIND("KT_Eqn20", RHOL, RHOL),
    KT_BIND_COMPS("KT_Eqn21", GEN, GEN, ComponentList()),
};
// The phase fractions, enthalpies and densities are tied, but not X1 and X2. Those are tied
// separately in EquationSection, and only under DECANT, where the outlet and the draw need them.
const kt::attach::Binding<KT_PROPS_LWE, Vol> kPLIQW[] = {
    KT_BIND("KT_Eqn22", T, T),
    KT_BIND("KT_Eqn23", P, P),
    KT_BIND_COMPS("KT_Eqn24", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn25", H, H),
    KT_BIND("KT_Eqn26", LF1, LF1),
    KT_BIND("KT_Eqn27", LF2, LF2),
    KT_BIND("KT_Eqn28", HL1, HL1),
    KT_BIND("KT_Eqn29", HL2, HL2),
    KT_BIND("KT_Eqn30", RHOL1, RHOL1),
    KT_BIND("KT_Eqn31", RHOL2, RHOL2),
};
// The phase compositions X and Y get start values from the volume but no tie here; the volume's
// balances work with the overall Z and the phase fractions.
const kt::attach::Binding<KT_PROPS_FLASH2, Vol> kPFLASH2[] = {
    KT_BIND("KT_Eqn32", T, T),
    KT_BIND("KT_Eqn33", P, P),
    KT_BIND_COMPS("KT_Eqn34", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn35", H, H),
    KT_BIND("KT_Eqn36", VF, VF),
    KT_BIND("KT_Eqn37", LF, LF),
    KT_BIND("KT_Eqn38", HV, HV),
    KT_BIND("KT_Eqn39", HL, HL),
    KT_BIND("KT_Eqn40", RHOV, RHOV),
    KT_BIND("KT_Eqn41", RHOL, RHOL),
};
// ZT, the true overall composition, is matched with the volume's Z. GEN is tied as well because
// the component balances use it for the generation term and for the step from MCP to MC.
const kt::attach::Binding<KT_PROPS_EFLASH, Vol> kPEFLASH2[] = {
    KT_BIND("KT_Eqn42", T, T),
    KT_BIND("KT_Eqn43", P, P),
    KT_BIND_COMPS("KT_Eqn44", ZT, Z, ComponentList()),
    KT_BIND("KT_Eqn45", H, H),
    KT_BIND("KT_Eqn46", VF, VF),
    KT_BIND("KT_Eqn47", LF, LF),
    KT_BIND("KT_Eqn48", HV, HV),
    KT_BIND("KT_Eqn49", HL, HL),
    KT_BIND("KT_Eqn50", RHOV, RHOV),
    KT_BIND("KT_Eqn51", RHOL, RHOL),
    KT_BIND_COMPS("KT_Eqn52", GEN, GEN, ComponentList()),
};
// The vapour and two liquids of both three-phase flashes, in the same order.
#define KT_BIND_VAPOUR_TWO_LIQUIDS(N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, N12, N13)                   \
    KT_BIND(N1, T, T), KT_BIND(N2, P, P), KT_BIND_COMPS(N3, Z, Z, ComponentList()), KT_BIND(N4, H, H),       \
        KT_BIND(N5, VF, VF), KT_BIND(N6, LF1, LF1), KT_BIND(N7, LF2, LF2), KT_BIND(N8, HV, HV),               \
        KT_BIND(N9, HL1, HL1), KT_BIND(N10, HL2, HL2), KT_BIND(N11, RHOV, RHOV), KT_BIND(N12, RHOL1, RHOL1), \
        KT_BIND(N13, RHOL2, RHOL2)
// Names are matched to ties by position: the first is T, the third Z, and the seventh, KT_Eqn59,
// ties LF2. Reordering the macro's ties without the names would silently relabel equations.
const kt::attach::Binding<KT_PROPS_FLASH2W, Vol> kPFLASH2W[] = {
    KT_BIND_VAPOUR_TWO_LIQUIDS("KT_Eqn53", "KT_Eqn54", "KT_Eqn55", "KT_Eqn56", "KT_Eqn57", "KT_Eqn58", "KT_Eqn59",
                               "KT_Eqn60", "KT_Eqn61", "KT_Eqn62", "KT_Eqn63", "KT_Eqn64", "KT_Eqn65"),
};
// The same thirteen ties in the same order, so here the seventh name, KT_Eqn72, is the LF2 one.
const kt::attach::Binding<KT_PROPS_FLASH3, Vol> kPFLASH3[] = {
    KT_BIND_VAPOUR_TWO_LIQUIDS("KT_Eqn66", "KT_Eqn67", "KT_Eqn68", "KT_Eqn69", "KT_Eqn70", "KT_Eqn71", "KT_Eqn72",
                               "KT_Eqn73", "KT_Eqn74", "KT_Eqn75", "KT_Eqn76", "KT_Eqn77", "KT_Eqn78"),
};
#undef KT_BIND_VAPOUR_TWO_LIQUIDS
// clang-format on

}  // namespace

// Ties the selected property sub-model to the volume and then calls the balances, the polymer
// attributes and the solids. Switches are read through x, not straight from the variables, so the
// pass sees which of them the structure of the equations depends on.
template <class Pass>
void KT_THERMEXDYNVOL::EquationSection(Pass& x)
{
    auto& comps = ComponentList();
    const char* v = x.read(VALIDPHASES);
    // The switch is read only when the phases match.
    auto holds = [&](const char* phases, const char* truecomps = nullptr) {
        // A null truecomps means the case does not depend on the switch. The && and || keep the
        // read from happening unless the phases match and the case asks for it.
        return Is(v, phases) && (!truecomps || Is(static_cast<const char*>(x.read(TRUECOMPS)), truecomps));
    };
    // All nine calls are made each time, with holds true for one at most. The tests have to agree
    // with those in IndexSets, which decide whether element 1 of the array exists.
    kt::attach::Bind(x, *this, PSOL, holds("Solid-Only"), kPSOL);
    kt::attach::Bind(x, *this, PVAP, holds("Vapor-Only"), kPVAP);
    kt::attach::Bind(x, *this, PLIQ, holds("Liquid-Only", "No"), kPLIQ);
    kt::attach::Bind(x, *this, PELIQ, holds("Liquid-Only", "Yes"), kPELIQ);
    kt::attach::Bind(x, *this, PLIQW, holds("Liquid-FreeWater"), kPLIQW);
    kt::attach::Bind(x, *this, PFLASH2, holds("Vapor-Liquid", "No"), kPFLASH2);
    kt::attach::Bind(x, *this, PEFLASH2, holds("Vapor-Liquid", "Yes"), kPEFLASH2);
    kt::attach::Bind(x, *this, PFLASH2W, holds("Vapor-Liquid-FreeWater"), kPFLASH2W);
    kt::attach::Bind(x, *this, PFLASH3, holds("Vapor-Liquid-Liquid"), kPFLASH3);

    // The decanted phases' compositions from the free-water flash, element 1 reached directly.
    x.stmt([&] {
        // Without decanting, nothing leaves as a separate phase, so the volume needs no phase
        // compositions and the statement adds no equations.
        if (!x.read(DECANT)) return;
        auto tie = [&](const char* name, auto* e, auto& mine, auto theirs) {
            // A missing element fails the pass here, where the start value statements in
            // Assignments would simply skip it: an equation left out unnoticed would change the
            // count.
            if (!e) return x.fail();
            x.each(kt::Both(comps, e->ComponentList()),
                   [&](const char* c) { x.eq(name, Equals(at(mine, c), at(e->*theirs, c))); });
        };
        if (Is(v, "Liquid-FreeWater")) {
            auto* e = at(PLIQW, 1);
            tie("KT_Eqn79", e, X1, &KT_PROPS_LWE::X1);
            tie("KT_Eqn80", e, X2, &KT_PROPS_LWE::X2);
        } else if (Is(v, "Vapor-Liquid-FreeWater")) {
            auto* e = at(PFLASH2W, 1);
            tie("KT_Eqn81", e, Y, &KT_PROPS_FLASH2W::Y);
            tie("KT_Eqn82", e, X1, &KT_PROPS_FLASH2W::X1);
            tie("KT_Eqn83", e, X2, &KT_PROPS_FLASH2W::X2);
        }
    });

    // Read together with KT_Eqn161, MC(c) = M * Z(c): summing that over the components and putting
    // it in here gives M = M * sum of Z, so the overall fractions add up to 1 whenever M is not
    // zero.
    x.stmt([&] { x.eq("KT_Eqn84", Equals(M, Sigma(Over(comps), [&](const char* c) { return at(MC, c); }))); });

    Balances(x);
    PolymerAttributes(x);
    Solids(x);
}

// States the component and energy balances, holdups, outflows, outlet state and catalyst
// attributes, one x.stmt for each group. Which equations a group adds depends on the phases and on
// reverse flow, decanting and true components, so the groups must branch alike or the equations no
// longer match the variables.
template <class Pass>
void KT_THERMEXDYNVOL::Balances(Pass& x)
{
    auto& comps = ComponentList();
    const char* v = x.read(VALIDPHASES);
    // Rates per model time unit to rates per hour; the factor is never folded.
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
    // Reverse flow of a pressure-driven volume: PDRIVEN read only under GLOBALRFLOW.
    auto reverse = [&] {
        // A missing global both fails the pass and returns false, so the caller carries on along
        // its branch without reverse flow.
        auto* rflow = kt::ptr(GLOBALRFLOW);
        if (!rflow) {
            x.fail();
            return false;
        }
        return x.read(*rflow) && x.read(PDRIVEN);
    };
    const bool trueComps =
        Is(static_cast<const char*>(x.read(TRUECOMPS)), "YES") && (Is(v, "Liquid-Only") || Is(v, "Vapor-Liquid"));
    // A flow split by sign: the forward part carries the forward state, the reverse part the
    // reverse state.
    auto forward = [&](auto& f, auto&& state) { return Times(Max(0, f), state); };
    // With a flow of 5 the forward part is 5 * state and this part is 0; with -5 the forward part
    // is 0 and this one is -5 * state. Their sum carries one state at a time and keeps the sign of
    // the flow.
    auto backward = [&](auto& f, auto&& state) { return Times(Min(0, f), state); };

    // Component balances.
    x.stmt([&] {
        const bool r = reverse();
        // Reverse flow takes precedence: when it is on, DECANT is not read here and the component
        // balances have no draw term.
        const bool decant = !r && x.read(DECANT);
        // Built as a lambda so that the expression is made only in the branches for true
        // components.
        auto generated = [&](const char* c) { return Times(Times(KTC, M), at(GEN, c)); };
        auto apparent = [&](const char* name, const char* c) {
            // MC = MCP * (1 + GEN) + TOL_MCP * GEN. With GEN = 0 this is MC = MCP. With MCP = 2,
            // GEN = -0.5 and TOL_MCP = 0.001 it gives 1 - 0.0005 = 0.9995.
            x.eq(name, Equals(at(MC, c), Plus(Times(at(MCP, c), Plus(1.0, at(GEN, c))), Times(TOL_MCP, at(GEN, c)))));
        };
        x.each(Over(comps), [&](const char* c) {
            auto in = [&] { return Times(IN_F_F, at(IN_F_Z, c)); };
            auto out = [&] { return Times(OUT_P_F, at(OUT_P_Z, c)); };
            auto draw = [&] { return Times(OUT_WD_F, at(OUT_WD_Z, c)); };
            auto reverseIn = [&] { return Plus(forward(IN_F_F, at(IN_F_Z, c)), backward(IN_F_F, at(IN_F_ZREV, c))); };
            if (r && trueComps) {
                // With true components the derivative is on MCP and a generation term is added; MC
                // then follows from the algebraic equation stated next. The outlet's backward part
                // is negative under reverse flow, so subtracting it adds material to the volume.
                x.eq("KT_Eqn85", Equals(perHour(Der(at(MCP, c))),
                                        Plus(Minus(Minus(reverseIn(), forward(OUT_P_F, at(OUT_P_Z, c))),
                                                   backward(OUT_P_F, at(OUT_P_ZREV, c))),
                                             generated(c))));
                apparent("KT_Eqn86", c);
            } else if (r) {
                // ((in - out+) - out-): both differences turned round.
                x.eq("KT_Eqn87", Add(perHour(Der(at(MC, c))),
                                     Sub(backward(OUT_P_F, at(OUT_P_ZREV, c)),
                                         Minus(reverseIn(), forward(OUT_P_F, at(OUT_P_Z, c))))));
            } else if (decant && trueComps) {
                x.eq("KT_Eqn88",
                     Equals(perHour(Der(at(MCP, c))), Plus(Minus(Minus(in(), out()), draw()), generated(c))));
                apparent("KT_Eqn89", c);
            } else if (decant) {
                // The same balance as in the branch for true components, but on MC and without
                // generation, written as a sum whose terms are all on one side: the accumulation,
                // plus the draw, less the difference of feed and outlet.
                x.eq("KT_Eqn90", Add(perHour(Der(at(MC, c))), Sub(draw(), Minus(in(), out()))));
            } else if (trueComps) {
                x.eq("KT_Eqn91", Equals(perHour(Der(at(MCP, c))), Plus(Minus(in(), out()), generated(c))));
                apparent("KT_Eqn92", c);
            } else {
                // The plain case: accumulation per hour equals feed less outlet. With IN_F_F = 10,
                // OUT_P_F = 8 and a fraction of 0.5 in both, component c builds up at 1 per hour.
                x.eq("KT_Eqn93", Equals(perHour(Der(at(MC, c))), Minus(in(), out())));
            }
        });
    });

    // Energy balance with the solids' enthalpy flows.
    x.stmt([&] {
        // The incoming solids' enthalpy is already a flow per member, so it is summed as it is;
        // the outgoing one is built below from flow times enthalpy.
        auto ciIn = [&] { return Sigma(Over(CISOLID), [&](int i) { return at(SIGMAFH_CI, i); }); };
        auto ciOut = [&] {
            return Sigma(Over(CISOLID), [&](int i) { return Times(at(OUT_P_F_CI, i), at(OUT_P_H_CI, i)); });
        };
        auto ncIn = [&] { return Sigma(Over(NCSOLID), [&](int i) { return at(SIGMAFMHM_NC, i); }); };
        auto ncOut = [&] {
            return Sigma(Over(NCSOLID),
                         [&](int i) { return Times(0.001, Times(at(OUT_P_FM_NC, i), at(OUT_P_HM_NC, i))); });
        };
        // Wraps the fluid's net enthalpy flow and adds the solids': CI in less CI out, then NC in
        // less NC out. The three forms of the energy balance differ only in the fluid part they
        // pass in. With an empty solids set a sum has no terms.
        auto solids = [&](auto&& fluid) { return Minus(Plus(Minus(Plus(fluid, ciIn()), ciOut()), ncIn()), ncOut()); };
        auto dE = [&] { return perHour(Der(E)); };
        if (reverse()) {
            // Each end of the volume uses its own reverse enthalpy when its flow is negative, so
            // material coming back in through the outlet brings OUT_P_HREV and not the volume's
            // own H.
            x.eq("KT_Eqn94",
                 Equals(dE(), solids(Minus(Minus(Plus(forward(IN_F_F, IN_F_H), backward(IN_F_F, IN_F_HREV)),
                                                 forward(OUT_P_F, OUT_P_H)),
                                           backward(OUT_P_F, OUT_P_HREV)))));
        } else if (x.read(DECANT)) {
            // The draw carries enthalpy away as a second outlet, matching the draw term in the
            // component balances.
            x.eq("KT_Eqn95", Equals(dE(), solids(Minus(Minus(Times(IN_F_F, IN_F_H), Times(OUT_P_F, OUT_P_H)),
                                                       Times(OUT_WD_F, OUT_WD_H)))));
        } else {
            x.eq("KT_Eqn96", Equals(dE(), solids(Minus(Times(IN_F_F, IN_F_H), Times(OUT_P_F, OUT_P_H)))));
        }
    });

    kt::exchanger::AvailabilityRamps(
        x, *this, {"KT_Eqn97", 189068920, "KT_Eqn98", "KT_Eqn99", 189070312, "KT_Eqn100", 189071064, "KT_Eqn101"});

    x.stmt([&] {
        // Under reverse flow the availability seen from the feed is the one passed in from the
        // outlet side. Without it the equation is not stated.
        if (reverse()) x.eq("KT_Eqn102", Equals(IN_F_AVREV, OUT_P_AVREV));
    });

    // Holdups, volumes, energy content, phase outflows and outlet molar volumes.
    x.stmt([&] {
        // "No", the value Assignments gives EQHEATCAP, leaves the equipment's heat content out of
        // E; any other value selects the equations that add EQUIPMASS * EQUIPCP * T.
        const bool plainVessel = Is(static_cast<const char*>(x.read(EQHEATCAP)), "No");
        // Kept as a lambda because only the liquid and the vapour-liquid branches need it, and in
        // the other cases the switch should not be read.
        auto trueHoldup = [&] { return Is(static_cast<const char*>(x.read(TRUECOMPS)), "Yes"); };
        // Subtracted from the enthalpy content in each form of E, turning enthalpy into internal
        // energy; UCF13 scales the product of pressure and volume.
        auto pv = [&] { return Times(Times(UCF13, P), V); };
        auto vessel = [&] { return Divide(Times(Times(EQUIPMASS, EQUIPCP), T), UCF18); };
        auto sci = [&] { return Times(SUM_CI, Sigma(Over(CISOLID), [&](int i) { return at(OUT_P_H_CI, i); })); };
        auto snc = [&] {
            return Times(0.001, Times(SUM_NC, Sigma(Over(NCSOLID), [&](int i) { return at(OUT_P_HM_NC, i); })));
        };
        // Used in place of M * H with true components, so the energy content rests on MCP, the
        // same holdup the component balances integrate.
        auto sumMCP = [&] { return Times(Sigma(Over(comps), [&](const char* c) { return at(MCP, c); }), H); };
        // The energy content without and with the vessel: no solids in a lone vapour or solid.
        auto lone = [&](const char* plain, const char* withVessel) {
            if (plainVessel) x.eq(plain, Equals(E, Minus(Times(M, H), pv())));
            else x.eq(withVessel, Equals(E, Plus(Minus(Times(M, H), pv()), vessel())));
        };
        auto withSolids = [&](const char* plain, const char* withVessel, auto&& ht) {
            // Two names are passed and one is used. ht is a callable, so the enthalpy expression
            // is built only for the equation that is stated.
            if (plainVessel) x.eq(plain, Equals(E, Plus(Plus(Minus(ht(), pv()), sci()), snc())));
            else x.eq(withVessel, Equals(E, Plus(Plus(Minus(ht(), pv()), vessel()), Plus(sci(), snc()))));
        };
        auto holdup = [&](const char* name, auto& m, auto& vol, auto& rho) { x.eq(name, Equals(m, Times(vol, rho))); };
        auto share = [&](const char* name, auto& m, auto& fraction) { x.eq(name, Equals(m, Times(M, fraction))); };
        auto outflow = [&](const char* name, auto& f, auto& m) {
            // States f = OUT_P_F * m / M without dividing, so the equation stays defined at M = 0.
            // With M = 100, m = 40 and OUT_P_F = 10 the phase's outflow is 4.
            x.eq(name, Equals(Times(f, M), Times(OUT_P_F, m)));
        };
        // Under decanting the split is made on F_OUTR, the outflow before limiting, because the
        // phases leave through different outlets and are limited one by one later.
        auto decanted = [&](const char* name, auto& f, auto& fraction) { x.eq(name, Equals(f, Times(fraction, F_OUTR))); };
        // The molar volume is the reciprocal of the density: a density of 50 gives 0.02. The
        // product form avoids a division by the density.
        auto single = [&](const char* name, auto& vol, auto& rho) { x.eq(name, Equals(1.0, Times(vol, rho))); };
        auto twoLiquids = [&] { return Plus(Times(ML1, HL1), Times(ML2, HL2)); };
        // From here each phase case states its own holdups, energy content, outflows and outlet
        // volume. Names within a case are used by no other case.
        if (Is(v, "Vapor-Only")) {
            holdup("KT_Eqn103", M, V, RHOV);
            lone("KT_Eqn104", "KT_Eqn105");
            single("KT_Eqn106", OUT_P_V, RHOV);
        } else if (Is(v, "Solid-Only")) {
            holdup("KT_Eqn107", M, V, RHO);
            lone("KT_Eqn108", "KT_Eqn109");
            single("KT_Eqn110", OUT_P_V, RHO);
        } else if (Is(v, "Liquid-Only")) {
            holdup("KT_Eqn111", M, V, RHOL);
            // The null names belong to the form that plainVessel has just ruled out, so withSolids
            // does not pass a null name on to x.eq.
            if (plainVessel) {
                if (trueHoldup()) withSolids("KT_Eqn112", nullptr, sumMCP);
                else withSolids("KT_Eqn113", nullptr, [&] { return Times(M, H); });
            } else {
                if (trueHoldup()) withSolids(nullptr, "KT_Eqn114", sumMCP);
                else withSolids(nullptr, "KT_Eqn115", [&] { return Times(M, H); });
            }
            single("KT_Eqn116", OUT_P_V, RHOL);
        } else if (Is(v, "Liquid-FreeWater")) {
            holdup("KT_Eqn117", ML1, VL1, RHOL1);
            holdup("KT_Eqn118", ML2, VL2, RHOL2);
            x.eq("KT_Eqn119", Equals(V, Plus(Plus(VL1, VL2), VSOLID)));
            share("KT_Eqn120", ML1, LF1);
            share("KT_Eqn121", ML2, LF2);
            withSolids("KT_Eqn122", "KT_Eqn123", twoLiquids);
            // Liquid 1 leaves through the outlet and liquid 2 through the draw. Without decanting
            // both leave together and are split in proportion to their holdups.
            if (x.read(DECANT)) {
                decanted("KT_Eqn124", FL1_OUT, LF1);
                decanted("KT_Eqn125", FL2_OUT, LF2);
            } else {
                outflow("KT_Eqn126", FL1_OUT, ML1);
                outflow("KT_Eqn127", FL2_OUT, ML2);
            }
            if (x.read(DECANT)) {
                single("KT_Eqn128", OUT_WD_V, RHOL2);
                single("KT_Eqn129", OUT_P_V, RHOL1);
            } else {
                // The volume of one mole of mixture is the sum of fraction over density. With both
                // fractions 0.5 and densities 50 and 25 it is 0.01 + 0.02 = 0.03.
                x.eq("KT_Eqn130", Equals(OUT_P_V, Plus(Divide(LF1, RHOL1), Divide(LF2, RHOL2))));
            }
        } else if (Is(v, "Vapor-Liquid")) {
            holdup("KT_Eqn131", ML, VL, RHOL);
            holdup("KT_Eqn132", MV, VV, RHOV);
            x.eq("KT_Eqn133", Equals(V, Plus(Plus(VL, VV), VSOLID)));
            // The vapour holdup comes from this sum and the liquid's from its fraction below: M =
            // 100 and LF = 0.3 give ML = 30 and so MV = 70. A further equation for MV from VF
            // would repeat what these already fix.
            x.eq("KT_Eqn134", Equals(M, Plus(MV, ML)));
            share("KT_Eqn135", ML, LF);
            auto phases = [&] { return Plus(Times(ML, HL), Times(MV, HV)); };
            if (plainVessel) {
                if (trueHoldup()) withSolids("KT_Eqn136", nullptr, sumMCP);
                else withSolids("KT_Eqn137", nullptr, phases);
            } else {
                if (trueHoldup()) withSolids(nullptr, "KT_Eqn138", sumMCP);
                else withSolids(nullptr, "KT_Eqn139", phases);
            }
            outflow("KT_Eqn140", FL_OUT, ML);
            outflow("KT_Eqn141", FV_OUT, MV);
            x.eq("KT_Eqn142", Equals(OUT_P_V, Plus(Divide(VF, RHOV), Divide(LF, RHOL))));
        } else if (Is(v, "Vapor-Liquid-Liquid") || Is(v, "Vapor-Liquid-FreeWater")) {
            holdup("KT_Eqn143", ML1, VL1, RHOL1);
            holdup("KT_Eqn144", ML2, VL2, RHOL2);
            holdup("KT_Eqn145", MV, VV, RHOV);
            x.eq("KT_Eqn146", Equals(V, Plus(Plus(VL1, VL2), Plus(VV, VSOLID))));
            x.eq("KT_Eqn147", Equals(M, Plus(Plus(MV, ML1), ML2)));
            share("KT_Eqn148", ML1, LF1);
            share("KT_Eqn149", ML2, LF2);
            // Liquid and vapour enthalpies are weighted with the phase holdups, so E follows a
            // shift between phases even when M stays the same.
            withSolids("KT_Eqn150", "KT_Eqn151", [&] { return Plus(twoLiquids(), Times(MV, HV)); });
            if (x.read(DECANT)) {
                decanted("KT_Eqn152", FV_OUT, VF);
                decanted("KT_Eqn153", FL1_OUT, LF1);
                decanted("KT_Eqn154", FL2_OUT, LF2);
            } else {
                outflow("KT_Eqn155", FL1_OUT, ML1);
                outflow("KT_Eqn156", FL2_OUT, ML2);
                outflow("KT_Eqn157", FV_OUT, MV);
            }
            if (x.read(DECANT)) {
                single("KT_Eqn158", OUT_WD_V, RHOL2);
                // The outlet holds vapour and liquid 1 only, so its volume is averaged over VF +
                // LF1. With VF = 0.2, LF1 = 0.3, RHOV = 0.04 and RHOL1 = 10 the right side is 5.03
                // and OUT_P_V is 10.06. Multiplying out avoids a division when both fractions
                // vanish.
                x.eq("KT_Eqn159", Equals(Times(OUT_P_V, Plus(VF, LF1)), Plus(Divide(VF, RHOV), Divide(LF1, RHOL1))));
            } else {
                x.eq("KT_Eqn160",
                     Equals(OUT_P_V, Plus(Plus(Divide(VF, RHOV), Divide(LF1, RHOL1)), Divide(LF2, RHOL2))));
            }
        }
    });

    x.stmt([&] { x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn161", Equals(at(MC, c), Times(M, at(Z, c)))); }); });
    // With KT_Eqn174, which sets the outlet pressure to P, this makes the inlet and outlet
    // pressures equal: the volume has no pressure drop of its own.
    x.stmt([&] { x.eq("KT_Eqn162", Equals(P, IN_F_P)); });

    // The outflow follows the filling of the volume; with reverse flow the feed's sign chooses.
    x.stmt([&] {
        // The correction is flow * V_GAIN * (V - VOL) / VOL, zero when the contents just fill VOL.
        // VOL must not be zero. A larger V_GAIN brings V back to VOL faster.
        auto excess = [&](auto&& flow, auto&& volume) {
            return Divide(Times(Times(flow, V_GAIN), Minus(volume, VOL)), VOL);
        };
        if (reverse()) {
            // The correction is put on the end where material leaves. With V_GAIN = 1 and V = 1.1
            // * VOL, a feed of 10 gives an outflow of 11. A feed of -10 gives -10 = OUT_P_F - 1,
            // so OUT_P_F = -9: 10 leave by the inlet while 9 come in, and the overfull volume
            // drains. The floors of 1 and -1 keep the correction alive when the feed is near zero.
            x.cond(
                "KT_If39", Ge(IN_F_F, 0),
                [&] { x.eq("KT_Eqn163", Equals(OUT_P_F, Plus(IN_F_F, excess(Max(IN_F_F, 1), V)))); },
                [&] { x.eq("KT_Eqn164", Equals(IN_F_F, Plus(OUT_P_F, excess(Min(IN_F_F, -1), V)))); });
        } else {
            // The outer Max keeps the outflow from turning negative. With a feed of 10 and V_GAIN
            // = 1, V = VOL gives 10 and an empty volume gives 10 - 10 = 0, so it fills first. With
            // no feed the inner Max still uses 1, so V = 1.1 * VOL drains at 0.1.
            x.eq("KT_Eqn165", Equals(F_OUTR, Max(Plus(IN_F_F, excess(Max(IN_F_F, 1), Max(V, 0))), 0)));
        }
    });

    // Outlet flows, held between F_MIN and F_MAX.
    x.stmt([&] {
        auto limited = [&](const char* name, int key, auto& flow, auto& out) {
            // The arguments go in by reference and by position: raw flow, lower limit, upper
            // limit, limited flow.
            kt::call<KTProc_PLIMIT>(x, name, key, 0, [&](auto& a) {
                a.ref(flow);
                a.ref(F_MIN);
                a.ref(F_MAX);
                a.ref(out);
            });
        };
        if (reverse()) {
            // No limiting here, since a reverse flow has to be able to go negative; for the same
            // reason Assignments sets no zero lower bounds in this case.
            x.eq("KT_Eqn166", Equals(OUT_P_F, F_OUTR));
        } else if (x.read(DECANT)) {
            if (Is(v, "Liquid-FreeWater")) {
                limited("KT_Eqn167", 189130944, FL1_OUT, OUT_P_F);
                limited("KT_Eqn168", 189131640, FL2_OUT, OUT_WD_F);
            } else if (Is(v, "Vapor-Liquid-FreeWater")) {
                // Vapour and liquid 1 share the outlet, so they are added up first and limited as
                // one flow. Liquid 2 is limited on its own on its way to the draw.
                x.eq("KT_Eqn169", Equals(FVL1_OUT, Plus(FV_OUT, FL1_OUT)));
                limited("KT_Eqn170", 189133016, FVL1_OUT, OUT_P_F);
                limited("KT_Eqn171", 189133664, FL2_OUT, OUT_WD_F);
            }
        } else {
            limited("KT_Eqn172", 189134488, F_OUTR, OUT_P_F);
        }
    });

    x.stmt([&] { x.eq("KT_Eqn173", Equals(OUT_P_T, T)); });
    x.stmt([&] { x.eq("KT_Eqn174", Equals(OUT_P_P, P)); });

    // The outlet's composition and enthalpy; under decant also the draw's state.
    x.stmt([&] {
        // Without decanting the outlet carries the mixture as it stands in the volume, and the
        // draw's state is not set.
        if (!x.read(DECANT)) {
            x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn183", Equals(at(OUT_P_Z, c), at(Z, c))); });
            x.eq("KT_Eqn184", Equals(OUT_P_H, H));
            return;
        }
        if (Is(v, "Liquid-FreeWater")) {
            x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn175", Equals(at(OUT_P_Z, c), at(X1, c))); });
            x.eq("KT_Eqn176", Equals(OUT_P_H, HL1));
        } else if (Is(v, "Vapor-Liquid-FreeWater")) {
            x.each(Over(comps), [&](const char* c) {
                // The outlet composition is the mean of Y and X1 weighted by VF and LF1. With VF =
                // 0.2, LF1 = 0.3, Y = 0.9 and X1 = 0.1 it is (0.18 + 0.03) / 0.5 = 0.42.
                x.eq("KT_Eqn177", Equals(Times(at(OUT_P_Z, c), Plus(VF, LF1)),
                                         Plus(Times(VF, at(Y, c)), Times(LF1, at(X1, c)))));
            });
            x.eq("KT_Eqn178", Equals(Times(OUT_P_H, Plus(VF, LF1)), Plus(Times(VF, HV), Times(LF1, HL1))));
        }
        x.eq("KT_Eqn179", Equals(OUT_WD_T, T));
        x.eq("KT_Eqn180", Equals(OUT_WD_P, P));
        // The draw is liquid 2 alone, so it takes X2 and, below, HL2, in line with its volume from
        // RHOL2.
        x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn181", Equals(at(OUT_WD_Z, c), at(X2, c))); });
        x.eq("KT_Eqn182", Equals(OUT_WD_H, HL2));
    });

    // What the volume hands back to its feed under reverse flow.
    x.stmt([&] {
        if (!reverse()) return;
        // These are the states the balances multiply by the negative part of IN_F_F: what flows
        // back to the feed has the volume's own temperature, composition and enthalpy.
        x.eq("KT_Eqn185", Equals(IN_F_TREV, T));
        x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn186", Equals(at(IN_F_ZREV, c), at(Z, c))); });
        x.eq("KT_Eqn187", Equals(IN_F_HREV, H));
    });

    x.stmt([&] {
        // The molecular weights are needed only by the polymer and catalyst attribute equations,
        // so they are fetched once if either is on.
        if (!x.read(POLYMERPROP) && !x.read(CATALYSTPROP)) return;
        kt::call<KTProc_PMOLWEIGHTS>(x, "KT_Eqn188", 189189760, 0, &comps, [&](auto& a) {
            a.vector(Over(comps), [&](const char* c) { return at(MWS, c); });
        });
    });

    // Catalyst attributes: a balance and a holdup per catalyst component, on one holdup.
    x.stmt([&] {
        if (!x.read(CATALYSTPROP)) return;
        auto balance = [&](const char* name, auto* held, auto* in, auto* out) {
            x.each(Over(CATALYST), [&](const char* k) {
                // Accumulation is attribute carried in less attribute carried out, each being
                // component flow * molecular weight * attribute per unit mass.
                x.eq(name, Equals(perHour(Der(held)), Minus(Times(Times(IN_F_F, at(IN_F_Z, k)), Times(at(MWS, k), in)),
                                                            Times(Times(OUT_P_F, at(OUT_P_Z, k)), Times(at(MWS, k), out)))));
            });
        };
        auto holdup = [&](const char* name, auto* held, auto* out) {
            // The attribute leaving is the one held, so the contents count as well mixed. With MC
            // = 2, MWS = 100 and an outlet attribute of 0.01 the holdup is 2.
            x.each(Over(CATALYST),
                   [&](const char* k) { x.eq(name, Equals(held, Times(Times(out, at(MC, k)), at(MWS, k)))); });
        };
        // The site attributes come per site and attribute, the scalar ones below per attribute
        // alone; both go through the same balance and holdup, so a change to either lambda affects
        // both.
        x.each(Over(SITES), [&](int s) {
            x.each(Over(CATSITEATTS), [&](const char* a) {
                balance("KT_Eqn189", at(MCATSITE, s, a), at(IN_F_CATSITE, s, a), at(OUT_P_CATSITE, s, a));
                holdup("KT_Eqn190", at(MCATSITE, s, a), at(OUT_P_CATSITE, s, a));
            });
        });
        x.each(Over(CATATTS), [&](const char* a) {
            balance("KT_Eqn191", at(MCATSCALAR, a), at(IN_F_CATSCALAR, a), at(OUT_P_CATSCALAR, a));
            holdup("KT_Eqn192", at(MCATSCALAR, a), at(OUT_P_CATSCALAR, a));
        });
    });
}

// Ties the polymer moments of the selected sub-model to the volume, adds the chain-length balance
// if it is on, then states attribute balances for polymer without sites or with them, and finally
// links the moments to the outlet attributes.
template <class Pass>
void KT_THERMEXDYNVOL::PolymerAttributes(Pass& x)
{
    x.stmt([&] {
        if (!x.read(POLYMERPROP)) return;
        const char* v = x.read(VALIDPHASES);
        auto noTrueComps = [&] { return Is(static_cast<const char*>(x.read(TRUECOMPS)), "No"); };
        // The moments of the selected sub-model are the volume's.
        auto link = [&](auto* e, const char* zeroth, const char* segments, const char* second) {
            // The caller has already matched the phases, so a null element means the selected
            // sub-model has not been made, and the pass fails instead of losing its three links.
            if (!e) return x.fail();
            x.eq(zeroth, Equals(e->ZMOMC, ZMOMC));
            x.each(kt::Both(e->SEGMENTS, SEGMENTS), [&](const char* s) { x.eq(segments, Equals(at(e->SFLOWC, s), at(SFLOWC, s))); });
            x.eq(second, Equals(e->SMOMC, SMOMC));
        };
        // Of "Vapor-Liquid" and "Liquid-Only" only the apparent-component flashes exist to tie.
        if (Is(v, "Vapor-Liquid")) {
            // TRUECOMPS is read only in the two cases where it can rule the sub-model out.
            if (noTrueComps()) link(at(PFLASH2, 1), "KT_Eqn193", "KT_Eqn194", "KT_Eqn195");
        } else if (Is(v, "Vapor-Liquid-FreeWater")) {
            link(at(PFLASH2W, 1), "KT_Eqn196", "KT_Eqn197", "KT_Eqn198");
        } else if (Is(v, "Vapor-Liquid-Liquid")) {
            link(at(PFLASH3, 1), "KT_Eqn199", "KT_Eqn200", "KT_Eqn201");
        } else if (Is(v, "Vapor-Only")) {
            link(at(PVAP, 1), "KT_Eqn202", "KT_Eqn203", "KT_Eqn204");
        } else if (Is(v, "Liquid-Only")) {
            if (noTrueComps()) link(at(PLIQ, 1), "KT_Eqn205", "KT_Eqn206", "KT_Eqn207");
        } else if (Is(v, "Liquid-FreeWater")) {
            link(at(PLIQW, 1), "KT_Eqn208", "KT_Eqn209", "KT_Eqn210");
        }

        auto* distribution = kt::ptr(DISTRIBUTION);
        // A pass cannot tell which equations to state without the switch, so it fails here rather
        // than taking the distribution as off.
        if (!distribution) return x.fail();
        if (Is(static_cast<const char*>(x.read(*distribution)), "On")) {
            x.each(Over(RSET), [&](int r) {
                x.each(Over(POLYMER), [&](const char* p) {
                    // The left side is the product rule for the derivative of OUT_P_W(r) * MC(p),
                    // the amount held at chain length r. The factor 1000 stands on both sides, so
                    // it scales the residual and leaves the solution unchanged.
                    x.eq("KT_Eqn211",
                         Equals(Times(1000, Plus(Times(Der(at(OUT_P_W, r)), at(MC, p)), Times(at(OUT_P_W, r), Der(at(MC, p))))),
                                Times(1000, Minus(Times(Times(IN_F_F, at(IN_F_Z, p)), at(IN_F_W, r)),
                                                  Times(Times(OUT_P_F, at(OUT_P_Z, p)), at(OUT_P_W, r))))));
                });
            });
        }

        auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
        // An attribute carried by the polymer components: its balance for each of them, then its
        // holdup for each of them.
        auto attribute = [&](const char* balance, const char* holdup, auto* held, auto* in, auto* out) {
            x.each(Over(POLYMER), [&](const char* p) {
                x.eq(balance, Equals(perHour(Der(held)), Minus(Times(Times(IN_F_F, at(IN_F_Z, p)), Times(at(MWS, p), in)),
                                                               Times(Times(OUT_P_F, at(OUT_P_Z, p)), Times(at(MWS, p), out)))));
            });
            x.each(Over(POLYMER),
                   [&](const char* p) { x.eq(holdup, Equals(held, Times(Times(out, at(MC, p)), at(MWS, p)))); });
        };
        // Converts a moment to the scale of the outlet attribute. A moment of 200 with a POLSCALES
        // entry of 0.1 gives 0.001 * 200 / 0.1 = 2.
        auto scaled = [&](auto&& moment, const char* scale) { return Divide(Times(0.001, moment), at(POLSCALES, scale)); };
        // Compares SITES with the same set value that Assignments uses as none for the solids. On
        // a match the scalar and segment attributes are used and the method ends at the return;
        // otherwise the per-site forms below apply, so a volume gets one family or the other.
        if (KT_SetValue(8) == x.read(SITES)) {
            x.each(Over(ATTS), [&](const char* a) {
                attribute("KT_Eqn212", "KT_Eqn213", at(MSCALAR, a), at(IN_F_POLSCALAR, a), at(OUT_P_POLSCALAR, a));
            });
            x.each(Over(SEGATTS), [&](const char* a) {
                x.each(Over(SEGMENTS), [&](const char* e) {
                    attribute("KT_Eqn214", "KT_Eqn215", at(MSEG, e, a), at(IN_F_POLSEG, e, a), at(OUT_P_POLSEG, e, a));
                });
            });
            // The zeroth moment and the segment flows are fixed by the outlet attributes, which
            // the balances above determine; the links at the start then carry them into the
            // property sub-model.
            x.eq("KT_Eqn216", Equals(scaled(ZMOMC, "ZMOM"), at(OUT_P_POLSCALAR, "ZMOM")));
            x.each(Over(SEGMENTS), [&](const char* e) {
                x.eq("KT_Eqn217", Equals(scaled(at(SFLOWC, e), "SFLOW"), at(OUT_P_POLSEG, e, "SFLOW")));
            });
            // The second moment is followed only if SMOM is among the attributes. Otherwise SMOMC
            // is set to 0, so it has one equation either way and the count does not depend on the
            // choice.
            if (SetContainsString("SMOM", x.read(ATTS)))
                x.eq("KT_Eqn218", Equals(Divide(SMOMC, at(POLSCALES, "SMOM")), at(OUT_P_POLSCALAR, "SMOM")));
            else x.eq("KT_Eqn219", Equals(SMOMC, 0));
            return;
        }
        x.each(Over(SITES), [&](int s) {
            x.each(Over(SITEATTS), [&](const char* a) {
                attribute("KT_Eqn220", "KT_Eqn221", at(MSITE, s, a), at(IN_F_POLSITE, s, a), at(OUT_P_POLSITE, s, a));
            });
            x.each(Over(SITESEGATTS), [&](const char* a) {
                x.each(Over(SEGMENTS), [&](const char* e) {
                    // The index order is segment, site, attribute, as in the specs in Assignments,
                    // although the loops here run over attributes before segments.
                    attribute("KT_Eqn222", "KT_Eqn223", at(MSITESEG, e, s, a), at(IN_F_POLSITESEG, e, s, a),
                              at(OUT_P_POLSITESEG, e, s, a));
                });
            });
        });
        auto sites = [&](auto&& term) { return Sigma(Over(SITES), term); };
        // The sub-model knows one overall moment, so the contributions of the sites are added up;
        // POLSCALES is looked up under the per-site name.
        x.eq("KT_Eqn224",
             Equals(scaled(ZMOMC, "SZMOM"), sites([&](int s) { return at(OUT_P_POLSITE, s, "SZMOM"); })));
        x.each(Over(SEGMENTS), [&](const char* e) {
            x.eq("KT_Eqn225", Equals(scaled(at(SFLOWC, e), "SSFLOW"),
                                     sites([&](int s) { return at(OUT_P_POLSITESEG, e, s, "SSFLOW"); })));
        });
        // As without sites: SMOMC is either the sum over the sites or 0, never left without an
        // equation.
        if (SetContainsString("SSMOM", x.read(SITEATTS)))
            x.eq("KT_Eqn226", Equals(Divide(SMOMC, at(POLSCALES, "SSMOM")),
                                     sites([&](int s) { return at(OUT_P_POLSITE, s, "SSMOM"); })));
        else x.eq("KT_Eqn227", Equals(SMOMC, 0));
    });
}

// The template bodies live in this source file, so each pass type used elsewhere has to be
// instantiated here. Instantiating EquationSection brings in the member templates it calls and
// that are defined above; a new kind of pass needs a line of its own.
template void KT_THERMEXDYNVOL::EquationSection(kt::CountPass<KT_THERMEXDYNVOL>&);
template void KT_THERMEXDYNVOL::EquationSection(kt::SymbolicPass<KT_THERMEXDYNVOL>&);
