/*
 * Computes the critical flux GC and the actual flux G2 of a gas and liquid mixture that keeps its
 * inlet gas fraction up to the throat. Inlet properties give volumes, gas fraction and heat
 * capacity ratio, while a flash at the throat pressure PA with the inlet entropy gives the
 * equilibrium state there. Both feed N and PSI, which enter the equation for ETA_CRIT. Since
 * ETA_CRIT is also PA / P, the flash and the critical ratio depend on each other and must be
 * solved together. A last step limits the flow at the critical ratio.
 */
#include "psv_hff.h"

#include "property_bindings.h"
#include "relief_calls.h"

using namespace kt::op;

#define KT_CLASS KT_PSV_HFF
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_hff.def"
#define KT_TYPE_ID "Model PSV_HFF\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_INITMETHODS_PSV_HFF, "No", "No\"Stage1\"")

KT_DEFINE_EXPORTS(PSV_HFF, KT_PSV_HFF)
KT_DEFINE_WRAPPERS(KT_PSV_HFF)
KT_DEFINE_WRAPPERS(KT_INITMETHODS_PSV_HFF)
KT_DEFINE_ELEMENT_ARRAY(KT_PSV_HFF)

namespace {

using kt::Is;
using M = KT_PSV_HFF;
using kt::attach::Binding;

// The throat flash is handed the throat pressure, the inlet entropy and composition.
const Binding<KT_PROPS_FLASH2_ENTR, M> kFlash2[] = {
    KT_BIND("KT_Eqn1", T, TA),       KT_BIND("KT_Eqn2", P, PA),        KT_BIND_COMPS("KT_Eqn3", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn4", VF, VFA),     KT_BIND("KT_Eqn5", LF, LFA),      KT_BIND("KT_Eqn6", S, S_IN),
    KT_BIND("KT_Eqn7", SL, SLA),     KT_BIND("KT_Eqn8", SV, SVA),      KT_BIND("KT_Eqn9", RHOV, RHOVA),
    KT_BIND("KT_Eqn10", RHOL, RHOLA), KT_BIND("KT_Eqn11", MWV, MWVA),  KT_BIND("KT_Eqn12", MWL, MWLA),
};
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2[] = {
    KT_BIND("KT_Eqn13", T, TA),       KT_BIND("KT_Eqn14", P, PA),       KT_BIND_COMPS("KT_Eqn15", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn16", VF, VFA),     KT_BIND("KT_Eqn17", LF, LFA),     KT_BIND("KT_Eqn18", S, S_IN),
    KT_BIND("KT_Eqn19", SL, SLA),     KT_BIND("KT_Eqn20", SV, SVA),     KT_BIND("KT_Eqn21", RHOV, RHOVA),
    KT_BIND("KT_Eqn22", RHOL, RHOLA), KT_BIND("KT_Eqn23", MWV, MWVA),   KT_BIND("KT_Eqn24", MWL, MWLA),
    KT_BIND_COMPS("KT_Eqn25", GEN, GENVC, ComponentList()),
};
// This flash reports two separate liquids, so LFA, RHOLA, MWLA and SLA are not bound here as in
// the other two tables; EquationSection mixes them from these rows.
const Binding<KT_PROPS_FLASH3_ENTR, M> kFlash3[] = {
    KT_BIND("KT_Eqn26", T, TA),         KT_BIND("KT_Eqn27", P, PA),
    KT_BIND_COMPS("KT_Eqn28", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn29", VF, VFA),       KT_BIND("KT_Eqn30", LF1, LF1A),   KT_BIND("KT_Eqn31", LF2, LF2A),
    KT_BIND("KT_Eqn32", S, S_IN),       KT_BIND("KT_Eqn33", SL1, SL1A),   KT_BIND("KT_Eqn34", SL2, SL2A),
    KT_BIND("KT_Eqn35", SV, SVA),       KT_BIND("KT_Eqn36", RHOV, RHOVA), KT_BIND("KT_Eqn37", RHOL1, RHOL1A),
    KT_BIND("KT_Eqn38", RHOL2, RHOL2A), KT_BIND("KT_Eqn39", MWV, MWVA),   KT_BIND("KT_Eqn40", MWL1, MWL1A),
    KT_BIND("KT_Eqn41", MWL2, MWL2A),
};

using kt::relief::FlashOnTwoPhases;
using kt::relief::Stage1;

}  // namespace

void KT_PSV_HFF::IndexSets(kt::Assigner& a, int pass) { kt::relief::FlashIndexSets(a, *this, 7, pass); }

void KT_PSV_HFF::Assignments(kt::Assigner& a)
{
    using kt::at;
    auto& comps = ComponentList();
    a.set(10, GJ_TO_MJ, 1000.0);
    a.set(11, MJ_TO_J, 1000000.0);
    a.set(12, KJ_TO_J, 1000.0);
    a.set(13, POLYMERPROP, "No");
    a.evenSplit(14, comps, Z);
    a.evenSplit(15, comps, X);
    a.evenSplit(16, comps, X1);
    a.evenSplit(17, comps, X2);
    a.evenSplit(18, comps, Y);
    // G2 and GC appear squared in their equations, so a negative root would fit as well; the zero
    // bounds leave the positive one.
    a.set(19, G2.LOWER(), 0);
    a.set(20, GC.LOWER(), 0);
    a.set(21, ETA_CRIT, 1.0);
    // ETA_CRIT is raised to the power -1/K, which has no finite value at zero, so the bound stays
    // just above it.
    a.set(22, ETA_CRIT.LOWER(), 1e-08);
    a.each(comps, [&](const char* c) { a.set(23, at(GENVC, c), 0.0); });
    a.set(24, TRUECOMPS, "No");
    kt::relief::ElectrolyteFlashOptions(a, *this, 25);
    // Starting values from the inlet state as it stands (not finite on a fresh object).
    a.set(28, V_L0, 1.0 / (MWL.v() * RHOL.v()));
    a.set(29, V_V0, 1.0 / (MWV.v() * RHOV.v()));
    // The same formula as MassGasFraction, worked out once from present values, so that the
    // equation starts close to satisfied.
    a.set(30, X0, MWV.v() * VF.v() / MW.v());
    a.set(31, DS0, MWV.v() * SV0.v() - MWL.v() * SL0.v());
    kt::relief::FluxSpecs(a, *this, 32);
    kt::relief::PolymerFlashOptions(a, *this, 36);
}

template <class Pass>
void KT_PSV_HFF::EquationSection(Pass& x)
{
    using kt::at;
    using kt::relief::HeatCapacity;
    using kt::relief::PolymerLiquidHeatCapacity;
    const char* phases = x.read(VALIDPHASES);
    const char* trueComps = x.read(TRUECOMPS);
    const bool threePhase = Is(phases, "Vapor-Liquid-Liquid");
    // K / (K - 1) with a floor under the difference: K of 1.4 gives 3.5, and K of exactly 1 gives
    // 100000 instead of a division by zero.
    auto kOverKm1 = [&] { return Divide(K, Max(Plus(-1.0, K), 1e-05)); };

    kt::attach::Bind(x, *this, ENTR_A2, FlashOnTwoPhases(phases, trueComps, "No"), kFlash2);
    kt::attach::Bind(x, *this, ENTR_EA2, FlashOnTwoPhases(phases, trueComps, "Yes"), kElectrolyteFlash2);
    kt::attach::Bind(x, *this, ENTR_A3, threePhase, kFlash3);

    // The inlet liquid by BETA, the throat liquid from the two throat liquids by BETAA.
    x.stmt([&] {
        // With fewer liquids the flash binds the throat liquid directly, and these equations would
        // define it a second time.
        if (!threePhase) return;
        x.eq("KT_Eqn42", Equals(SL0, Plus(Times(BETA, SL10), Times(Minus(1, BETA), SL20))));
        x.eq("KT_Eqn43", Equals(LFA, Plus(LF1A, LF2A)));
        kt::call<KTProc_PDIVIDE>(x, "KT_Eqn44", 191387016, 0, [&](auto& a) {
            a.ref(LF1A);
            a.ref(LFA);
            a.ref(BETAA);
        });
        // Volumes add, not densities, so the mean is harmonic. With BETAA 0.75, RHOL1A 15 and
        // RHOL2A 5 the bracket is 0.05 + 0.05, giving RHOLA 10, where a plain average would give
        // 12.5.
        x.eq("KT_Eqn45", Equals(1.0, Times(RHOLA, Plus(Divide(BETAA, RHOL1A), Divide(Minus(1, BETAA), RHOL2A)))));
        x.eq("KT_Eqn46", Equals(MWLA, Plus(Times(BETAA, MWL1A), Times(Minus(1, BETAA), MWL2A))));
        x.eq("KT_Eqn47", Equals(SLA, Plus(Times(BETAA, SL1A), Times(Minus(1, BETAA), SL2A))));
    });

    x.stmt([&] { HeatCapacity<KTProc_PCP_MOL_VAP>(x, *this, "VapHeatCapConP", 191389816, 1, T, P, Y, CP_V); });
    x.stmt([&] { HeatCapacity<KTProc_PCV_MOL_VAP>(x, *this, "VapHeatCapConV", 191390480, 1, T, P, Y, CV_V); });
    x.stmt([&] { x.eq("KT_Eqn50", Equals(K, Divide(CP_V, CV_V))); });
    x.stmt([&] { kt::relief::LiquidHeatCapacities(x, *this, phases, {191391880, 191393040, 191393744}); });
    x.stmt([&] { x.eq("InletLiqMassHeatCap", Equals(CP_L0, Divide(CP_L0_MOL, MWL))); });
    x.stmt([&] { x.eq("SpecificVolume_liq", Equals(Times(Times(V_L0, RHOL), MWL), 1.0)); });
    x.stmt([&] { x.eq("SpecificVolume_vap", Equals(Times(Times(V_V0, RHOV), MWV), 1.0)); });
    x.stmt([&] { x.eq("MassGasFraction", Equals(X0, Divide(Times(VF, MWV), MW))); });
    x.stmt([&] {
        // Gas volume over total volume, multiplied out. With X0 0.1, V_V0 0.5 and V_L0 0.001, E0
        // is 0.05 / 0.0509, or about 0.98: a little gas by mass fills nearly all the space.
        x.eq("InletVolumeFraction",
             Equals(Times(E0, Plus(Times(X0, V_V0), Times(Minus(1, X0), V_L0))), Times(X0, V_V0)));
    });
    x.stmt([&] { x.eq("SpecificVolume_liq_a", Equals(Times(Times(V_LA, RHOLA), MWLA), 1.0)); });
    x.stmt([&] { x.eq("SpecificVolume_vap_a", Equals(Times(Times(V_VA, RHOVA), MWVA), 1.0)); });
    x.stmt([&] { x.eq("MassFraction_a", Equals(XA, Divide(Times(VFA, MWVA), MW))); });

    // Frozen flow: the polytropic exponent of the mixture, the flow function and the critical ratio.
    x.stmt([&] {
        auto liquidShare = [&] { return Divide(Times(Minus(1, XA), CP_L0), Times(CP_V, MWV)); };
        // N runs between two limits: with XA at 1 the liquid share vanishes and N equals K; with
        // XA at 0 both sides hold the same share and N is 1.
        x.eq("n_calc", Equals(Times(N, Plus(liquidShare(), Divide(XA, K))), Plus(liquidShare(), XA)));
    });
    x.stmt([&] { x.eq("KT_Eqn64", Plus(DS0, Minus(Times(SL0, MWL), Times(SV0, MWV)))); });
    x.stmt([&] {
        // The two 1e-05 terms stand in for a division by DS0: at DS0 of 0 the factor is 1, and at
        // 100 it is very nearly 1/100. Where N equals K the whole term drops out and PSI is 1/N.
        x.eq("psi_calc",
             Plus(PSI, Minus(Divide(Times(Times(CP_V, MWV), Times(Minus(Divide(1, N), Divide(1, K)), Plus(1e-05, DS0))),
                                    Plus(1e-05, Sqr(DS0))),
                             Divide(1, N))));
    });
    x.stmt([&] {
        // ETA_CRIT stands on both sides, so this is solved by iteration. The all-gas limit is a
        // useful check: with E0 and EA at 1, PSI at 1/K and K 1.4, the power of ETA_CRIT becomes 2
        // / (K + 1), which gives the familiar critical ratio of 0.528.
        x.eq("eta_crit_calc1",
             Equals(Times(Power(ETA_CRIT, Divide(Plus(-1.0, K), K)),
                          Plus(Divide(1, Max(Times(2, Times(PSI, Sqr(EA))), 1e-07)), kOverKm1())),
                    Plus(Times(Divide(Minus(1, E0), Plus(E0, EPS)), Minus(1, ETA_CRIT)), kOverKm1())));
    });
    // The inlet gas expanded to the critical ratio, which is not the same as V_VA, the vapour
    // volume the throat flash reports.
    x.stmt([&] { x.eq("SpecificVolume_a", Equals(V_A, Times(V_V0, Power(ETA_CRIT, Divide(-1, K))))); });
    x.stmt([&] {
        // Uses the inlet fraction X0, not XA, because no liquid evaporates on the way to the
        // throat in this balance.
        x.eq("VolumeFraction_a", Equals(Times(EA, Plus(Times(X0, V_A), Times(Minus(1, X0), V_LA))), Times(X0, V_A)));
    });
    // Closes the loop: the ratio solved above sets PA, the pressure at which the throat flash
    // runs.
    x.stmt([&] { x.eq("eta_crit_calc2", Equals(ETA_CRIT, Divide(PA, P))); });
    x.stmt([&] { x.eq("KT_Eqn70", Equals(P_CRIT, PA)); });
    x.stmt([&] {
        x.eq("v2_bar_calc", Equals(V2_BAR, Plus(Times(Minus(1, X0), V_L0),
                                                Times(Times(X0, V_V0), Power(ETA_A, Divide(-1, K))))));
    });
    x.stmt([&] {
        // The first initialization stage leaves out both flux equations, so the ratios and volumes
        // can be solved without them.
        if (Stage1(x.read(INITIALIZE))) return;
        // Liquid and gas expansion work drive the flow. Both terms vanish at ETA_A of 1, so no
        // pressure drop means no flux.
        x.eq("Flux_calc",
             Equals(Divide(Sqr(G2), UCF3),
                    Times(Divide(Times(2, P), Sqr(V2_BAR)),
                          Plus(Times(Times(Minus(1, X0), V_L0), Minus(1, ETA_A)),
                               Times(Times(X0, V_V0),
                                     Times(kOverKm1(), Minus(1, Power(ETA_A, Divide(Plus(-1.0, K), K)))))))));
        // X0 is held at 0.0001 or more, so an all-liquid inlet does not divide by zero.
        x.eq("Critical_Flux_calc",
             Equals(Divide(Sqr(GC), UCF3),
                    Divide(P_CRIT, Times(Max(X0, 0.0001),
                                         Minus(Divide(V_VA, N), Times(Minus(V_VA, V_LA), Minus(Divide(1, N), PSI)))))));
    });
    // At equality the flow is critical.
    x.stmt([&] { kt::relief::LimitFlowBelowCritical(x, *this, ETA_A, {"KT_Eqn74", "KT_Eqn75", "KT_Eqn76", "KT_Eqn77"}); });
    x.stmt([&] {
        if (!Is(x.read(POLYMERPROP), "Yes")) return;
        // Only the plain two-phase flash carries polymer attributes.
        if (FlashOnTwoPhases(phases, trueComps, "No"))
            kt::relief::PolymerFlashBindings(x, *this, ENTR_A2, {"KT_Eqn78", "KT_Eqn79", "KT_Eqn80"});
        else if (threePhase)
            kt::relief::PolymerFlashBindings(x, *this, ENTR_A3, {"KT_Eqn82", "KT_Eqn83", "KT_Eqn84"});
        // Stands outside the choice above, so the liquid heat capacities get their polymer data
        // even when neither flash binding applies.
        kt::relief::PolymerLiquidHeatCapacities(x, *this, phases, {191418800, 191421184, 191422088});
    });
}
