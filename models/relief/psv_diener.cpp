/*
 * Writes the equations for flow through a relief valve whose vapour and liquid slip past each
 * other. The inlet stream is flashed at throat pressure PA and inlet entropy, and the result,
 * beside the outlet's own phase properties, gives qualities, void fractions and slip volumes. One
 * integration runs to POUT and one to PA, each giving a candidate flux. The second also returns
 * PVC and SIGMA_STAR2, which lead back into the momentum balance, so the equations form one
 * coupled set and not steps in sequence. A final condition picks FLUX from the two.
 */
#include "psv_diener.h"

#include "property_bindings.h"
#include "relief_calls.h"

using namespace kt::op;

#define KT_CLASS KT_PSV_DIENER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_diener.def"
#define KT_TYPE_ID "Model PSV_DIENER\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PSV_DIENER, KT_PSV_DIENER)
KT_DEFINE_WRAPPERS(KT_PSV_DIENER)
KT_DEFINE_ELEMENT_ARRAY(KT_PSV_DIENER)

namespace {

using kt::Is;
using M = KT_PSV_DIENER;
using kt::attach::Binding;
using kt::relief::FlashOnTwoPhases;

// The throat flash: isentropic at PA with the inlet composition.
const Binding<KT_PROPS_FLASH2_ENTR, M> kFlash2[] = {
    KT_BIND("KT_Eqn1", T, TA),       KT_BIND("KT_Eqn2", P, PA),       KT_BIND_COMPS("KT_Eqn3", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn4", VF, VFA),     KT_BIND("KT_Eqn5", LF, LFA),     KT_BIND("KT_Eqn6", S, S_IN),
    KT_BIND("KT_Eqn7", RHOV, RHOVA), KT_BIND("KT_Eqn8", RHOL, RHOLA), KT_BIND("KT_Eqn9", MWV, MWVA),
    KT_BIND("KT_Eqn10", MWL, MWLA),
};
// Fills the same throat variables as the plain flash, the choice between them resting on
// TRUECOMPS, and adds GEN for GENVC, which Assignments sets to 0.0.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2[] = {
    KT_BIND("KT_Eqn11", T, TA),       KT_BIND("KT_Eqn12", P, PA),       KT_BIND_COMPS("KT_Eqn13", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn14", VF, VFA),     KT_BIND("KT_Eqn15", LF, LFA),     KT_BIND("KT_Eqn16", S, S_IN),
    KT_BIND("KT_Eqn17", RHOV, RHOVA), KT_BIND("KT_Eqn18", RHOL, RHOLA), KT_BIND("KT_Eqn19", MWV, MWVA),
    KT_BIND("KT_Eqn20", MWL, MWLA),   KT_BIND_COMPS("KT_Eqn21", GEN, GENVC, ComponentList()),
};
// Two separate liquids come back here, so LFA, RHOLA and MWLA are not bound. EquationSection forms
// the mixed liquid from the pair, and the later quality and volume equations need no case for a
// third phase.
const Binding<KT_PROPS_FLASH3_ENTR, M> kFlash3[] = {
    KT_BIND("KT_Eqn22", T, TA),         KT_BIND("KT_Eqn23", P, PA),
    KT_BIND_COMPS("KT_Eqn24", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn25", VF, VFA),       KT_BIND("KT_Eqn26", LF1, LF1A),   KT_BIND("KT_Eqn27", LF2, LF2A),
    KT_BIND("KT_Eqn28", S, S_IN),       KT_BIND("KT_Eqn29", RHOV, RHOVA), KT_BIND("KT_Eqn30", RHOL1, RHOL1A),
    KT_BIND("KT_Eqn31", RHOL2, RHOL2A), KT_BIND("KT_Eqn32", MWV, MWVA),   KT_BIND("KT_Eqn33", MWL1, MWL1A),
    KT_BIND("KT_Eqn34", MWL2, MWL2A),
};

}  // namespace

void KT_PSV_DIENER::IndexSets(kt::Assigner& a, int pass) { kt::relief::FlashIndexSets(a, *this, 7, pass); }

void KT_PSV_DIENER::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    a.set(10, GJ_TO_MJ, 1000.0);
    a.set(11, MJ_TO_J, 1000000.0);
    a.set(12, KJ_TO_J, 1000.0);
    a.evenSplit(13, comps, Z);
    // Holds SIGMA_STAR off zero, where contraction() in EquationSection would be 0 and the two
    // divisions by it would fail. At 1e-6 that term is still about 0.032.
    a.set(14, SIGMA_STAR.LOWER(), 1e-6);
    a.set(15, SIGMA_STAR2.LOWER(), 1e-6);
    a.set(16, G2.LOWER(), 0);
    a.set(17, GC.LOWER(), 0);
    a.each(comps, [&](const char* c) { a.set(18, kt::at(GENVC, c), 0.0); });
    a.set(19, TRUECOMPS, "No");
    a.evenSplit(20, comps, ZIN);
    kt::relief::ElectrolyteFlashOptions(a, *this, 21);
    kt::relief::FitOptions(a, *this, 24);
}

template <class Pass>
void KT_PSV_DIENER::EquationSection(Pass& x)
{
    const char* phases = x.read(VALIDPHASES);
    const char* trueComps = x.read(TRUECOMPS);
    const bool threePhase = Is(phases, "Vapor-Liquid-Liquid");
    kt::attach::Bind(x, *this, ENTR_A2, FlashOnTwoPhases(phases, trueComps, "No"), kFlash2);
    kt::attach::Bind(x, *this, ENTR_EA2, FlashOnTwoPhases(phases, trueComps, "Yes"), kElectrolyteFlash2);
    kt::attach::Bind(x, *this, ENTR_A3, threePhase, kFlash3);
    // The throat's mixed liquid from the two.
    x.stmt([&] {
        // In the two-phase cases the flash bindings already supply LFA, RHOLA and MWLA, so
        // equations for them here would determine them twice.
        if (!threePhase) return;
        x.eq("KT_Eqn35", Equals(MWLA, Plus(Times(LF1A, MWL1A), Times(LF2A, MWL2A))));
        x.eq("KT_Eqn36", Equals(LFA, Plus(LF1A, LF2A)));
        kt::call<KTProc_PDIVIDE>(x, "KT_Eqn37", 191290824, 0, [&](auto& a) {
            a.ref(LF1A);
            a.ref(LFA);
            a.ref(BETAA);
        });
        // A mole-weighted mean of the liquids' volumes, not of their densities: with BETAA 0.5 and
        // densities 10 and 40, 0.05 + 0.0125 = 0.0625, so RHOLA is 16.
        x.eq("KT_Eqn38", Equals(1.0, Times(RHOLA, Plus(Divide(BETAA, RHOL1A), Divide(Minus(1, BETAA), RHOL2A)))));
    });
    // The fit starts at the inlet saturation pressure.
    kt::relief::FitResults(x, *this, PSAT, 39);
    kt::relief::FitInlet(x, *this, 43);
    x.stmt([&] { x.eq("KT_Eqn48", Equals(FIT_SPECVOL.VFACTOR, VFACTOR)); });
    kt::relief::FitPhaseFactors(x, *this, 49);
    x.stmt([&] { x.eq("KT_Eqn52", Equals(FIT_SPECVOL.MW, MW)); });
    x.stmt([&] { x.eq("KT_Eqn53", Equals(FIT_SPECVOL.P, P)); });
    x.stmt([&] { x.eq("KT_Eqn54", Equals(FIT_SPECVOL.POUT, POUT)); });
    // The critical flux (to the outlet, flagged 1.0) and the flux to the throat pressure PA.
    auto integration = [&](const char* name, int call, auto& down, double critical, auto& flux, auto& throat,
                           auto& ratio) {
        x.stmt([&] {
            kt::call<KTProc_PDIENER_INTEGRATION>(x, name, call, 0, [&](auto& a) {
                a.ref(P);
                a.ref(PSAT);
                a.ref(down);
                a.ref(V_A);
                a.ref(SIM_ALPHA);
                a.ref(SIM_BETA);
                a.ref(A0);
                a.ref(C_DIENER);
                a.ref(KV);
                a.value(critical);
                a.ref(INTEGRATION_POINTS);
                a.ref(flux);
                a.ref(throat);
                a.ref(ratio);
            });
        });
    };
    integration("Critical_Flux_calc", 191302064, POUT, 1.0, GC, PVC_CRIT, SIGMA_STAR_CRIT);
    integration("Flux_calc", 191303544, PA, 0.0, G2, PVC, SIGMA_STAR2);
    // Qualities, then the void fractions by the slip of Diener and Schmidt at outlet and throat.
    x.stmt([&] { x.eq("KT_Eqn57", Equals(X0O, Divide(Times(VFO, MWVO), MW))); });
    x.stmt([&] { x.eq("KT_Eqn58", Equals(X0A, Divide(Times(VFA, MWVA), MW))); });
    auto voidFraction = [&](auto& eta, auto& q, auto& rhoL, auto& mwL, auto& rhoV, auto& mwV) {
        // The whole expression is to be zero, so eta is one minus the fraction. For q 0.5 and a
        // mass density ratio of 9 the root is 3 and eta is 1 - 0.5/3 = 0.833, against 0.9 without
        // slip. EPS keeps the denominator from vanishing at q = 1, where the fraction would
        // otherwise be 0/0.
        return Plus(eta, Plus(-1.0, Divide(Times(2, Sqr(Minus(1, q))),
                                           Plus(Minus(1, Times(2, Plus(q, EPS))),
                                                Sqrt(Plus(1, Times(4, Times(Times(q, Minus(1, q)),
                                                                            Plus(-1.0, Divide(Times(rhoL, mwL),
                                                                                              Times(rhoV, mwV)))))))))));
    };
    x.stmt([&] { x.eq("KT_Eqn59", voidFraction(ETA_OUT, X0O, RHOLO, MWLO, RHOVO, MWVO)); });
    x.stmt([&] { x.eq("KT_Eqn60", voidFraction(ETA_VC, X0A, RHOLA, MWLA, RHOVA, MWVA)); });
    // The momentum-weighted volume of a slipping mixture, x^2/(rhoV eps) + (1 - x)^2/(rhoL (1 - eps)).
    auto slipVolume = [&](auto& q, auto& rhoV, auto& mwV, auto& eta, auto& rhoL, auto& mwL) {
        // EPS keeps the single-phase ends finite: at q = 0 and eta = 0 the vapour term becomes 0
        // instead of 0/0, and so does the liquid term at q = 1 and eta = 1.
        return Plus(Divide(Sqr(q), Times(Times(rhoV, mwV), Plus(eta, EPS))),
                    Divide(Sqr(Minus(1, q)), Times(Times(rhoL, mwL), Plus(Minus(1, eta), EPS))));
    };
    x.stmt([&] { x.eq("KT_Eqn61", Equals(V_OUT, slipVolume(X0O, RHOVO, MWVO, ETA_OUT, RHOLO, MWLO))); });
    // The throat volume without slip, summed per mole and divided by MW to be per mass. It weights
    // the form resistance in KT_Eqn68, while V_VC and V_OUT carry the slip.
    x.stmt([&] { x.eq("KT_Eqn62", Equals(VHOM_VC, Divide(Plus(Divide(LFA, RHOLA), Divide(VFA, RHOVA)), MW))); });
    x.stmt([&] { x.eq("KT_Eqn63", Equals(V_VC, slipVolume(X0A, RHOVA, MWVA, ETA_VC, RHOLA, MWLA))); });
    // 1 - (1 - s^0.25)(1 - s), the contraction's share in both the form resistance and the balance.
    auto contraction = [&] { return Minus(1, Times(Minus(1, Power(SIGMA_STAR, 0.25)), Minus(1, SIGMA_STAR))); };
    x.stmt([&] {
        // Each branch gives one equation for ZETA_FORM and one for SIGMA_STAR, which keeps the
        // system the same size. With a value other than "No" the contraction is held at AREA_RATIO
        // and the form resistance drops out of KT_Eqn68.
        if (Is(x.read(CONSTANTSIGMA), "No")) {
            x.eq("KT_Eqn64",
                 Equals(ZETA_FORM, Plus(Plus(Times(Divide(1, C_DIENER), Sqr(Divide(Times(A0, SIGMA_STAR), KV))),
                                             Plus(-1.0, Sqr(SIGMA_STAR))),
                                        Divide(Times(2, Times(SIGMA_STAR, Minus(1, SIGMA_STAR))), contraction()))));
            x.eq("KT_Eqn65", Equals(SIGMA_STAR, SIGMA_STAR2));
        } else {
            x.eq("KT_Eqn66", Equals(ZETA_FORM, 0));
            x.eq("KT_Eqn67", Equals(SIGMA_STAR, AREA_RATIO));
        }
    });
    // Stated as the source has it: G2 times volumes added to pressures.
    x.stmt([&] {
        x.eq("KT_Eqn68",
             Plus(PVC, Minus(Times(G2, Minus(Divide(Times(SIGMA_STAR, Minus(V_VC, Times(SIGMA_STAR, V_OUT))), contraction()),
                                             Times(0.5, Times(ZETA_FORM, VHOM_VC)))),
                             POUT)));
    });
    x.stmt([&] { x.eq("KT_Eqn69", Equals(P_CRIT, Times(2.0 / 3.0, PVC_CRIT))); });
    // Below two thirds of the critical throat pressure the flow is critical.
    x.stmt([&] {
        // With PVC_CRIT 9, P_CRIT is 6: a POUT of 5.9 selects GC, while 6 itself selects G2
        // because the comparison is strict.
        x.cond(
            "LimitFlowBelowCritical", Lt(POUT, P_CRIT),
            [&] {
                x.eq("KT_Eqn70", Equals(FLUX, GC));
                x.eq("KT_Eqn71", Equals(CRITICAL_FLOW, 1.0));
            },
            [&] {
                x.eq("KT_Eqn72", Equals(FLUX, G2));
                x.eq("KT_Eqn73", Equals(CRITICAL_FLOW, 0));
            });
    });
    kt::relief::FitPolymer(x, *this, 74, 77, 80);
}
