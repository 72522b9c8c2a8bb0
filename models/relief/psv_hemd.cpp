/*
 * Writes the equations for relief valve flow that treat vapour and liquid as one mixture moving at
 * one speed. A flash at reference pressure PA and inlet entropy gives a second specific volume
 * beside the inlet's, and the pair fixes the expansion parameter HEM_A. From HEM_A follow the
 * critical pressure ratio and the two fluxes, which a shared helper then uses to limit the flow.
 * In the first initialization stage the flux equations are left out.
 */
#include "psv_hemd.h"

#include "property_bindings.h"
#include "relief_calls.h"

using namespace kt::op;

#define KT_CLASS KT_PSV_HEMD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_hemd.def"
#define KT_TYPE_ID "Model PSV_HEMD\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_INITMETHODS_PSV_HEMD, "No", "No\"Stage1\"")

KT_DEFINE_EXPORTS(PSV_HEMD, KT_PSV_HEMD)
KT_DEFINE_WRAPPERS(KT_PSV_HEMD)
KT_DEFINE_WRAPPERS(KT_INITMETHODS_PSV_HEMD)
KT_DEFINE_ELEMENT_ARRAY(KT_PSV_HEMD)

namespace {

using kt::Is;
using M = KT_PSV_HEMD;
using kt::attach::Binding;
using kt::relief::FlashOnTwoPhases;

// The reference flash is handed the reference pressure, the inlet entropy and composition.
const Binding<KT_PROPS_FLASH2_ENTR, M> kFlash2[] = {
    KT_BIND("KT_Eqn2", T, TA),       KT_BIND("KT_Eqn3", P, PA),        KT_BIND_COMPS("KT_Eqn4", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn5", VF, VFA),     KT_BIND("KT_Eqn6", LF, LFA),      KT_BIND("KT_Eqn7", S, S_IN),
    KT_BIND("KT_Eqn8", RHOV, RHOVA), KT_BIND("KT_Eqn9", RHOL, RHOLA),  KT_BIND("KT_Eqn10", MWV, MWVA),
    KT_BIND("KT_Eqn11", MWL, MWLA),
};
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2[] = {
    KT_BIND("KT_Eqn12", T, TA),       KT_BIND("KT_Eqn13", P, PA),      KT_BIND_COMPS("KT_Eqn14", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn15", VF, VFA),     KT_BIND("KT_Eqn16", LF, LFA),    KT_BIND("KT_Eqn17", S, S_IN),
    KT_BIND("KT_Eqn18", RHOV, RHOVA), KT_BIND("KT_Eqn19", RHOL, RHOLA), KT_BIND("KT_Eqn20", MWV, MWVA),
    KT_BIND("KT_Eqn21", MWL, MWLA),   KT_BIND_COMPS("KT_Eqn22", GEN, GENVC, ComponentList()),
};
const Binding<KT_PROPS_FLASH3_ENTR, M> kFlash3[] = {
    KT_BIND("KT_Eqn23", T, TA),         KT_BIND("KT_Eqn24", P, PA),
    KT_BIND_COMPS("KT_Eqn25", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn26", VF, VFA),       KT_BIND("KT_Eqn27", LF1, LF1A),   KT_BIND("KT_Eqn28", LF2, LF2A),
    KT_BIND("KT_Eqn29", S, S_IN),       KT_BIND("KT_Eqn30", RHOV, RHOVA), KT_BIND("KT_Eqn31", RHOL1, RHOL1A),
    KT_BIND("KT_Eqn32", RHOL2, RHOL2A), KT_BIND("KT_Eqn33", MWV, MWVA),   KT_BIND("KT_Eqn34", MWL1, MWL1A),
    KT_BIND("KT_Eqn35", MWL2, MWL2A),
};

}  // namespace

void KT_PSV_HEMD::IndexSets(kt::Assigner& a, int pass) { kt::relief::FlashIndexSets(a, *this, 3, pass); }

void KT_PSV_HEMD::Assignments(kt::Assigner& a)
{
    using kt::at;
    auto& comps = ComponentList();
    a.set(6, GJ_TO_MJ, 1000.0);
    a.set(7, MJ_TO_J, 1000000.0);
    a.set(8, KJ_TO_J, 1000.0);
    a.evenSplit(9, comps, Z);
    a.evenSplit(10, comps, X);
    a.evenSplit(11, comps, X1);
    a.evenSplit(12, comps, X2);
    a.evenSplit(13, comps, Y);
    // Both fluxes appear squared in their equations, so a negative root would fit equally well;
    // the zero bound rules it out.
    a.set(14, G2.LOWER(), 0);
    a.set(15, GC.LOWER(), 0);
    a.set(16, ETA_CRIT, 1.0);
    // The critical-ratio equation takes the logarithm of ETA_CRIT and divides by it, so the ratio
    // must stay above zero.
    a.set(17, ETA_CRIT.LOWER(), 0.0001);
    a.each(comps, [&](const char* c) { a.set(18, at(GENVC, c), 0.0); });
    a.set(19, TRUECOMPS, "No");
    kt::relief::ElectrolyteFlashOptions(a, *this, 20);
    kt::relief::FluxSpecs(a, *this, 23);
    a.set(27, POLYMERPROP, "No");
    kt::relief::PolymerFlashOptions(a, *this, 28);
}

template <class Pass>
void KT_PSV_HEMD::EquationSection(Pass& x)
{
    const char* phases = x.read(VALIDPHASES);
    const char* trueComps = x.read(TRUECOMPS);
    const bool threePhase = Is(phases, "Vapor-Liquid-Liquid");
    // Leung's omega form: a ln(eta) + (a - 1)(1 - eta), at the critical and at the exit ratio.
    auto expansion = [&](auto& eta) { return Plus(Times(HEM_A, Ln(eta)), Times(Plus(-1.0, HEM_A), Minus(1, eta))); };

    // HEM_ETA places the reference point as a share of inlet pressure: P 10 and HEM_ETA 0.9 put
    // the flash at PA 9.
    x.stmt([&] { x.eq("ReferencePressure", Equals(PA, Times(P, HEM_ETA))); });
    kt::attach::Bind(x, *this, ENTR_A2, FlashOnTwoPhases(phases, trueComps, "No"), kFlash2);
    kt::attach::Bind(x, *this, ENTR_EA2, FlashOnTwoPhases(phases, trueComps, "Yes"), kElectrolyteFlash2);
    kt::attach::Bind(x, *this, ENTR_A3, threePhase, kFlash3);
    x.stmt([&] {
        if (!threePhase) return;
        x.eq("KT_Eqn36", Equals(LFA, Plus(LF1A, LF2A)));
        kt::call<KTProc_PDIVIDE>(x, "KT_Eqn37", 191153984, 0, [&](auto& a) {
            a.ref(LF1A);
            a.ref(LFA);
            a.ref(BETAA);
        });
        x.eq("KT_Eqn38", Equals(1.0, Times(RHOLA, Plus(Divide(BETAA, RHOL1A), Divide(Minus(1, BETAA), RHOL2A)))));
        // Weighted by shares of the liquid, not of the whole stream: BETAA 0.25 with weights 20
        // and 100 gives 80.
        x.eq("KT_Eqn39", Equals(MWLA, Plus(Times(BETAA, MWL1A), Times(Minus(1, BETAA), MWL2A))));
    });
    // Written as a product equal to 1, which avoids dividing by a density. RHOL 50 and MWL 20 give
    // a volume of 0.001.
    x.stmt([&] { x.eq("SpecificVolume_liq", Equals(Times(Times(V_L0, RHOL), MWL), 1.0)); });
    x.stmt([&] { x.eq("SpecificVolume_vap", Equals(Times(Times(V_V0, RHOV), MWV), 1.0)); });
    // LF as the valve binds it for two phases; with two liquids nothing here determines it.
    x.stmt([&] {
        x.eq("MassFraction", Equals(X0, Divide(Times(MWV, VF), Plus(Times(MWV, VF), Times(MWL, LF)))));
    });
    x.stmt([&] { x.eq("SpecificVolume", Equals(V_0, Plus(Times(X0, V_V0), Times(Minus(1, X0), V_L0)))); });
    x.stmt([&] { x.eq("SpecificVolume_liq_a", Equals(Times(Times(V_LA, RHOLA), MWLA), 1.0)); });
    x.stmt([&] { x.eq("SpecificVolume_vap_a", Equals(Times(Times(V_VA, RHOVA), MWVA), 1.0)); });
    x.stmt([&] {
        x.eq("MassFraction_a", Equals(XA, Divide(Times(MWVA, VFA), Plus(Times(MWVA, VFA), Times(MWLA, LFA)))));
    });
    x.stmt([&] { x.eq("SpecificVolume_a", Equals(V_A, Plus(Times(XA, V_VA), Times(Minus(1, XA), V_LA)))); });
    // omega = (v(eta)/v0 - 1) eta / (1 - eta), from the volumes at the inlet and the reference point.
    x.stmt([&] {
        // Multiplied out so that neither V_0 nor 1 - HEM_ETA is a divisor; the EPS floor keeps
        // HEM_A1 in the equation when HEM_ETA reaches 1. For HEM_ETA 0.9, V_0 0.02 and V_A 0.024,
        // 0.0036 / 0.002 gives 1.8.
        x.eq("HEM_a_calc",
             Equals(Times(Times(HEM_A1, V_0), Max(EPS, Minus(1, HEM_ETA))), Times(Minus(V_A, V_0), HEM_ETA)));
    });
    // A reference volume no larger than V_0 makes HEM_A1 zero or negative. The floor keeps HEM_A
    // positive, since at zero GC would drop out of its own equation.
    x.stmt([&] { x.eq("KT_Eqn49", Equals(HEM_A, Max(1e-05, HEM_A1))); });
    x.stmt([&] {
        // expansion is negative for a ratio below 1, hence the -2 on the right. With HEM_A 1 the
        // left side is 1 and the equation becomes ln(ETA_CRIT) = -0.5, so ETA_CRIT is about 0.607.
        x.eq("eta_crit_calc",
             Equals(Sqr(Times(ETA_CRIT, Plus(1, Divide(Times(HEM_A, Minus(1, ETA_CRIT)), ETA_CRIT)))),
                    Times(-2, Times(HEM_A, expansion(ETA_CRIT)))));
    });
    x.stmt([&] { x.eq("KT_Eqn51", Equals(P_CRIT, Max(1e-05, Times(P, ETA_CRIT)))); });
    x.stmt([&] {
        if (kt::relief::Stage1(x.read(INITIALIZE))) return;
        // At ETA_A 1 expansion is 0 and so is G2: no pressure drop, no flow.
        x.eq("Flux_calc",
             Equals(Divide(Times(Times(Sqr(G2), V_0),
                                 Sqr(Plus(1, Divide(Times(HEM_A, Plus(Minus(1, ETA_A), EPS)), ETA_A)))),
                           UCF3),
                    Times(-2, Times(P, expansion(ETA_A)))));
        // Apart from EPS this equals the flux equation above at ETA_A = ETA_CRIT, with
        // eta_crit_calc used to remove the logarithm. A change to either of those has to be
        // carried over here.
        x.eq("Critical_Flux_calc", Equals(Divide(Times(Times(Sqr(GC), HEM_A), V_0), UCF3), Times(P, Sqr(ETA_CRIT))));
    });
    // At equality the flow is critical.
    x.stmt([&] { kt::relief::LimitFlowBelowCritical(x, *this, ETA_A, {"KT_Eqn54", "KT_Eqn55", "KT_Eqn56", "KT_Eqn57"}); });
    x.stmt([&] {
        // The bindings go to ENTR_A2 or ENTR_A3, whichever the phase choice brings in; with the
        // electrolyte flash neither branch applies and none are written.
        if (!Is(x.read(POLYMERPROP), "Yes")) return;
        // Only the plain two-phase flash carries polymer attributes.
        if (FlashOnTwoPhases(phases, trueComps, "No"))
            kt::relief::PolymerFlashBindings(x, *this, ENTR_A2, {"KT_Eqn58", "KT_Eqn59", "KT_Eqn60"});
        else if (threePhase)
            kt::relief::PolymerFlashBindings(x, *this, ENTR_A3, {"KT_Eqn61", "KT_Eqn62", "KT_Eqn63"});
    });
}
