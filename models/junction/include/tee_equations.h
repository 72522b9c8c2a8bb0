/*
 * States a tee's equations as templates over a pass, a model and a port. Property sub-models
 * chosen by the valid phases are tied to the mixed state and to the leg's state, and Densities
 * combines their phase values through the pointers gathered by MixedVars or LegVars. LegState
 * selects velocity heads, composition and enthalpy, LegHydraulics uses the heads with the leg's
 * density and molar weight to give P_DROPC, and PressureDrop relates that to P_DROP. Moments and
 * the two Scaled functions link the sub-model's polymer moments to the ..._IN attributes, which
 * Copies exchanges with a port. The phase text passed in must be one of the four spellings
 * compared here, or no phase-dependent equation is stated.
 */
#pragma once
// Statements the two tees state alike, each under its own names: the ties of the phase property
// sub-models, the mixture and leg densities, the leg's state, hydraulics and pressure drop, and
// the polymer moments and scaled attributes.
#include "kt_procedures.h"
#include "property_bindings.h"
#include "reverse_flow.h"

namespace kt::tee {

// The eight binding tables of statements 1 to 76 for a tee class M: the mixed state at pressure
// P_MIX, the leg state at P_LEG (a port's pressure). The names are the statement numbers.
#define KT_TEE_PHASE_BINDINGS(M, P_MIX, P_LEG)                                                                       \
    const kt::attach::Binding<KT_PROPS_VAPOR, M> kVapor[] = {                                                        \
        KT_BIND("KT_Eqn1", H, H),   KT_BIND("KT_Eqn2", P, P_MIX),       KT_BIND_COMPS("KT_Eqn3", Z, Z, ComponentList()), \
        KT_BIND("KT_Eqn4", T, T),   KT_BIND("KT_Eqn5", RHOV, RHOV),     KT_BIND("KT_Eqn6", MWV, MWV)};                  \
    const kt::attach::Binding<KT_PROPS_LIQUID, M> kLiquid[] = {                                                      \
        KT_BIND("KT_Eqn7", H, H),   KT_BIND("KT_Eqn8", P, P_MIX),       KT_BIND_COMPS("KT_Eqn9", Z, Z, ComponentList()), \
        KT_BIND("KT_Eqn10", T, T),  KT_BIND("KT_Eqn11", RHOL, RHOL),    KT_BIND("KT_Eqn12", MWL, MWL)};                 \
    const kt::attach::Binding<KT_PROPS_FLASH2, M> kFlash2[] = {                                                      \
        KT_BIND("KT_Eqn13", H, H),          KT_BIND("KT_Eqn14", P, P_MIX),                                           \
        KT_BIND_COMPS("KT_Eqn15", Z, Z, ComponentList()), KT_BIND_COMPS("KT_Eqn16", X, X, ComponentList()),          \
        KT_BIND_COMPS("KT_Eqn17", Y, Y, ComponentList()), KT_BIND("KT_Eqn18", LF, LF),                               \
        KT_BIND("KT_Eqn19", VF, VF),        KT_BIND("KT_Eqn20", T, T),                                               \
        KT_BIND("KT_Eqn21", HL, HL),        KT_BIND("KT_Eqn22", RHOL, RHOL),                                         \
        KT_BIND("KT_Eqn23", MWL, MWL),      KT_BIND("KT_Eqn24", HV, HV),                                             \
        KT_BIND("KT_Eqn25", RHOV, RHOV),    KT_BIND("KT_Eqn26", MWV, MWV)};                                          \
    const kt::attach::Binding<KT_PROPS_FLASH3, M> kFlash3[] = {                                                      \
        KT_BIND("KT_Eqn27", H, H),          KT_BIND("KT_Eqn28", P, P_MIX),                                           \
        KT_BIND_COMPS("KT_Eqn29", Z, Z, ComponentList()), KT_BIND_COMPS("KT_Eqn30", X1, X1, ComponentList()),        \
        KT_BIND_COMPS("KT_Eqn31", X2, X2, ComponentList()), KT_BIND_COMPS("KT_Eqn32", Y, Y, ComponentList()),        \
        KT_BIND("KT_Eqn33", LF1, LF1),      KT_BIND("KT_Eqn34", LF2, LF2),                                           \
        KT_BIND("KT_Eqn35", VF, VF),        KT_BIND("KT_Eqn36", T, T),                                               \
        KT_BIND("KT_Eqn37", HL1, HL1),      KT_BIND("KT_Eqn38", HL2, HL2),                                           \
        KT_BIND("KT_Eqn39", RHOL1, RHOL1),  KT_BIND("KT_Eqn40", RHOL2, RHOL2),                                       \
        KT_BIND("KT_Eqn41", MWL1, MWL1),    KT_BIND("KT_Eqn42", MWL2, MWL2),                                         \
        KT_BIND("KT_Eqn43", HV, HV),        KT_BIND("KT_Eqn44", RHOV, RHOV),                                         \
        KT_BIND("KT_Eqn45", MWV, MWV)};                                                                              \
    const kt::attach::Binding<KT_PROPS_VAPOR, M> kVaporLeg[] = {                                                     \
        KT_BIND("KT_Eqn46", H, HLEG), KT_BIND("KT_Eqn47", P, P_LEG),                                                 \
        KT_BIND_COMPS("KT_Eqn48", Z, ZLEG, ComponentList()), KT_BIND("KT_Eqn49", RHOV, RHOV_LEG),                    \
        KT_BIND("KT_Eqn50", MWV, MWV_LEG)};                                                                          \
    const kt::attach::Binding<KT_PROPS_LIQUID, M> kLiquidLeg[] = {                                                   \
        KT_BIND("KT_Eqn51", H, HLEG), KT_BIND("KT_Eqn52", P, P_LEG),                                                 \
        KT_BIND_COMPS("KT_Eqn53", Z, ZLEG, ComponentList()), KT_BIND("KT_Eqn54", RHOL, RHOL_LEG),                    \
        KT_BIND("KT_Eqn55", MWL, MWL_LEG)};                                                                          \
    const kt::attach::Binding<KT_PROPS_FLASH2, M> kFlash2Leg[] = {                                                   \
        KT_BIND("KT_Eqn56", H, HLEG),         KT_BIND("KT_Eqn57", P, P_LEG),                                         \
        KT_BIND_COMPS("KT_Eqn58", Z, ZLEG, ComponentList()), KT_BIND("KT_Eqn59", LF, LF_LEG),                        \
        KT_BIND("KT_Eqn60", VF, VF_LEG),      KT_BIND("KT_Eqn61", RHOL, RHOL_LEG),                                   \
        KT_BIND("KT_Eqn62", RHOV, RHOV_LEG),  KT_BIND("KT_Eqn63", MWL, MWL_LEG),                                     \
        KT_BIND("KT_Eqn64", MWV, MWV_LEG)};                                                                          \
    const kt::attach::Binding<KT_PROPS_FLASH3, M> kFlash3Leg[] = {                                                   \
        KT_BIND("KT_Eqn65", H, HLEG),          KT_BIND("KT_Eqn66", P, P_LEG),                                        \
        KT_BIND_COMPS("KT_Eqn67", Z, ZLEG, ComponentList()), KT_BIND("KT_Eqn68", LF1, LF1_LEG),                      \
        KT_BIND("KT_Eqn69", LF2, LF2_LEG),     KT_BIND("KT_Eqn70", VF, VF_LEG),                                      \
        KT_BIND("KT_Eqn71", RHOL1, RHOL1_LEG), KT_BIND("KT_Eqn72", RHOL2, RHOL2_LEG),                                \
        KT_BIND("KT_Eqn73", RHOV, RHOV_LEG),   KT_BIND("KT_Eqn74", MWL1, MWL1_LEG),                                  \
        KT_BIND("KT_Eqn75", MWL2, MWL2_LEG),   KT_BIND("KT_Eqn76", MWV, MWV_LEG)};                                   \
    template <class Pass>                                                                                            \
    void PhaseTies(Pass& x, M& m, const char* phases)                                                                \
    {                                                                                                                \
        using kt::Is;                                                                                                \
        kt::attach::Bind(x, m, m.PVAP, Is(phases, "Vapor-Only"), kVapor);                                            \
        kt::attach::Bind(x, m, m.PLIQ, Is(phases, "Liquid-Only"), kLiquid);                                          \
        kt::attach::Bind(x, m, m.PFLASH2, Is(phases, "Vapor-Liquid"), kFlash2);                                      \
        kt::attach::Bind(x, m, m.PFLASH3, Is(phases, "Vapor-Liquid-Liquid"), kFlash3);                               \
        kt::attach::Bind(x, m, m.PVAPLEG, Is(phases, "Vapor-Only"), kVaporLeg);                                      \
        kt::attach::Bind(x, m, m.PLIQLEG, Is(phases, "Liquid-Only"), kLiquidLeg);                                    \
        kt::attach::Bind(x, m, m.PFLASH2LEG, Is(phases, "Vapor-Liquid"), kFlash2Leg);                                \
        kt::attach::Bind(x, m, m.PFLASH3LEG, Is(phases, "Vapor-Liquid-Liquid"), kFlash3Leg);                         \
    }


// The names of one density chain, in the order Vapor-Only (2), Liquid-Only (3), Vapor-Liquid (3),
// Vapor-Liquid-Liquid (4).
using DensityNames = const char* const[12];

// Density and molar weight of a state from its phase fractions; the leg's variables carry _LEG.
template <class Pass, class Vars>
void Densities(Pass& x, const char* phases, const DensityNames& n, const Vars& v)
{
    using namespace kt::op;
    // Exactly one arm states equations, and it uses only its own slice of the names: 0 to 1, 2 to
    // 4, 5 to 7 or 8 to 11. A new equation in one arm shifts the indices of the arms after it and
    // the size of DensityNames.
    if (Is(phases, "Vapor-Only")) {
        // With a single phase the state takes that phase's molar weight and density directly, so
        // no fractions enter. No RHOML is stated here because there is no liquid.
        x.eq(n[0], Equals(*v.MW, *v.MWV));
        x.eq(n[1], Equals(*v.RHO, *v.RHOV));
    } else if (Is(phases, "Liquid-Only")) {
        x.eq(n[2], Equals(*v.MW, *v.MWL));
        x.eq(n[3], Equals(*v.RHO, *v.RHOL));
        // Molar density times molar weight gives mass density: 10 times 18 gives 180.
        x.eq(n[4], Equals(*v.RHOML, Times(*v.RHOL, *v.MWL)));
    } else if (Is(phases, "Vapor-Liquid")) {
        // Molar volumes add, not densities, so RHO is the reciprocal of the fraction-weighted
        // volumes. With LF 0.2, RHOL 10, VF 0.8 and RHOV 0.5 the sum is 0.02 + 1.6 = 1.62 and RHO
        // is about 0.617, where averaging the densities would give 2.4. Writing it as 1 = RHO *
        // sum avoids dividing by the sum, but RHOL and RHOV must still be nonzero, even for a
        // phase whose fraction is zero.
        x.eq(n[5], Equals(1.0, Times(*v.RHO, Plus(Divide(*v.LF, *v.RHOL), Divide(*v.VF, *v.RHOV)))));
        // Molar weight, unlike density, is a plain mole-fraction average: fractions 0.2 and 0.8
        // with weights 50 and 30 give 10 + 24 = 34.
        x.eq(n[6], Equals(*v.MW, Plus(Times(*v.LF, *v.MWL), Times(*v.VF, *v.MWV))));
        x.eq(n[7], Equals(*v.RHOML, Times(*v.RHOL, *v.MWL)));
    } else if (Is(phases, "Vapor-Liquid-Liquid")) {
        // The same volume balance with three terms; each liquid brings its own fraction and
        // density, so all three densities must be nonzero.
        x.eq(n[8], Equals(1.0, Times(*v.RHO, Plus(Plus(Divide(*v.LF1, *v.RHOL1), Divide(*v.LF2, *v.RHOL2)),
                                                  Divide(*v.VF, *v.RHOV)))));
        x.eq(n[9], Equals(*v.MW, Plus(Plus(Times(*v.LF1, *v.MWL1), Times(*v.LF2, *v.MWL2)), Times(*v.VF, *v.MWV))));
        // The two liquids keep separate mass densities; no combined liquid value is formed.
        x.eq(n[10], Equals(*v.RHOML1, Times(*v.RHOL1, *v.MWL1)));
        x.eq(n[11], Equals(*v.RHOML2, Times(*v.RHOL2, *v.MWL2)));
    }
}

// The variables of one state's density chain.
template <class V, class W, class D, class DL, class DV, class DML, class F, class HF>
struct StateVars {
    // Holds pointers into the model and owns nothing, so it must not outlive the model. Variables
    // declared together share one type parameter: MWV, MWL, MWL1 and MWL2 must have the same type
    // in the model, or the initialisers below do not compile.
    V* MW;
    W *MWV, *MWL, *MWL1, *MWL2;
    D* RHO;
    DL *RHOL, *RHOL1, *RHOL2;
    DV* RHOV;
    DML *RHOML, *RHOML1, *RHOML2;
    F *LF, *LF1, *LF2;
    HF* VF;
};
// Collects the mixed state's variables, those without a suffix, for Densities.
template <class M>
auto MixedVars(M& m)
{
    // The initialiser is positional and must follow the member order of StateVars. Swapping
    // neighbours of one type, such as MWL1 and MWL2, would still compile and would pair a liquid's
    // fraction with the other liquid's weight.
    return StateVars<decltype(m.MW), decltype(m.MWV), decltype(m.RHO), decltype(m.RHOL), decltype(m.RHOV),
                     decltype(m.RHOML), decltype(m.LF), decltype(m.VF)>{
        &m.MW, &m.MWV, &m.MWL, &m.MWL1, &m.MWL2, &m.RHO, &m.RHOL, &m.RHOL1, &m.RHOL2, &m.RHOV,
        &m.RHOML, &m.RHOML1, &m.RHOML2, &m.LF, &m.LF1, &m.LF2, &m.VF};
}
// The leg's counterpart of MixedVars, so that one Densities template serves both states.
template <class M>
auto LegVars(M& m)
{
    // Each type is deduced from one representative variable, for instance RHOL_LEG for all three
    // liquid densities. The order rule of MixedVars holds here too.
    return StateVars<decltype(m.MW_LEG), decltype(m.MWV_LEG), decltype(m.RHO_LEG), decltype(m.RHOL_LEG),
                     decltype(m.RHOV_LEG), decltype(m.RHOML_LEG), decltype(m.LF_LEG), decltype(m.VF_LEG)>{
        &m.MW_LEG,  &m.MWV_LEG,    &m.MWL_LEG,    &m.MWL1_LEG, &m.MWL2_LEG, &m.RHO_LEG, &m.RHOL_LEG, &m.RHOL1_LEG,
        &m.RHOL2_LEG, &m.RHOV_LEG, &m.RHOML_LEG, &m.RHOML1_LEG, &m.RHOML2_LEG, &m.LF_LEG, &m.LF1_LEG, &m.LF2_LEG,
        &m.VF_LEG};
}

// Names of the leg statement: forward arm of the reverse form (3), its reverse arm (3), the
// condition, the forward form (3).
struct LegNames {
    // A call uses either the first seven names or the last three, depending on whether reverse
    // flow is enabled, so the forward equations are named differently in the two forms.
    const char *khForward, *zForward, *hForward;
    const char *khReverse, *zReverse, *hReverse;
    const char* condition;
    const char *kh, *z, *h;
};

// The leg's velocity heads and the state it carries, by the direction of its flow.
template <class Pass, class M, class Port>
void LegState(Pass& x, M& m, Port& leg, bool reverse, const LegNames& n)
{
    using namespace kt::op;
    // The reverse flag is tested at run time, so the port type must have ZREV and HREV for this
    // template to compile, even for a tee that passes false.
    auto& comps = m.ComponentList();
    // Both directions state the same three equations; only the names and the right-hand sides
    // differ. Keeping them in one lambda gives the two arms of the condition the same structure,
    // with KH, ZLEG and HLEG each defined in either arm.
    auto state = [&](const char* kh, auto& heads, const char* z, auto& zs, const char* h, auto& hs) {
        x.eq(kh, Equals(m.KH, heads));
        // Only components held by both the model and the port get an equation; one missing from
        // either set leaves its ZLEG without one here.
        x.each(Both(comps, leg.ComponentList()), [&](const char* c) { x.eq(z, Equals(at(m.ZLEG, c), at(zs, c))); });
        x.eq(h, Equals(m.HLEG, hs));
    };
    // Without reverse flow there is no condition at all: the forward heads and the port's forward
    // state apply whatever the sign of the flow.
    if (!reverse) return state(n.kh, m.KHEAD, n.z, leg.Z, n.h, leg.H);
    // Zero flow counts as forward. A flow of -0.5 takes KHEADREV and the port's ZREV and HREV
    // instead.
    x.cond(
        n.condition, Ge(leg.F, 0), [&] { state(n.khForward, m.KHEAD, n.zForward, leg.Z, n.hForward, leg.H); },
        [&] { state(n.khReverse, m.KHEADREV, n.zReverse, leg.ZREV, n.hReverse, leg.HREV); });
}

// Flow area, velocity and the velocity-head pressure drop of the leg: three statements.
template <class Pass, class M, class Port>
void LegHydraulics(Pass& x, M& m, Port& leg)
{
    using namespace kt::op;
    // Area of a circle from its diameter: 0.25 * PI * DIAM squared, so a diameter of 0.1 gives
    // about 0.00785.
    x.stmt([&] { x.eq("Area", Equals(m.A, Times(0.25, Times(m.PI, Sqr(m.DIAM))))); });
    // A and RHO_LEG being positive, VEL has the same sign as the port's flow, and a reversed leg
    // therefore has a negative velocity.
    x.stmt([&] { x.eq("Vel_eq", Equals(leg.F, Times(Times(m.VEL, m.A), Times(m.RHO_LEG, m.UCF1)))); });
    x.stmt([&] {
        // The drop is half of density times heads times velocity squared, with the square written
        // as VEL * (|VEL| + EPS) so that the sign survives: a velocity of -2 gives about -4, hence
        // a negative drop. A positive EPS keeps the slope at zero velocity from vanishing, which a
        // solver using derivatives depends on. RHO_LEG is molar, and MW_LEG turns it into a mass
        // density.
        x.eq("Pdrop_corr",
             Equals(Times(2, m.P_DROPC), Times(Times(m.RHO_LEG, m.MW_LEG),
                                               Times(Times(m.KH, m.VEL), Times(Plus(Abs(m.VEL), m.EPS), m.UCF8)))));
    });
}

// Which side the reverse-flow equality writes first: the mixer's P_DROPC = P_DROP, the
// splitter's P_DROP = P_DROPC. The order is the residual's sign and the operands' order.
enum class DropFirst { Correlation, Applied };

// The applied drop: the correlation's in reverse flow, else ramped toward P_MIN by the routine.
template <class Pass, class M>
void PressureDrop(Pass& x, M& m, bool reverse, DropFirst first, const char* plain, const char* call, int callNumber)
{
    using namespace kt::op;
    // Reverse flow needs a drop that can take either sign, so the two drops are simply equal, and
    // neither P nor P_MIN takes part. The routine below is then not called.
    if (reverse)
        return first == DropFirst::Applied ? x.eq(plain, Equals(m.P_DROP, m.P_DROPC))
                                           : x.eq(plain, Equals(m.P_DROPC, m.P_DROP));
    // The argument order is part of the routine's interface: the correlation's drop, the pressure,
    // its minimum, and last the applied drop. Reordering these lines would hand it the wrong
    // variables.
    kt::call<KTProc_PMINRAMP>(x, call, callNumber, 0, [&](auto& a) {
        a.ref(m.P_DROPC);
        a.ref(m.P);
        a.ref(m.P_MIN);
        a.ref(m.P_DROP);
    });
}

// The mixture's property sub-model computes the polymer moments: the first of Vapor-Only,
// Vapor-Liquid, Vapor-Liquid-Liquid and Liquid-Only that holds ties element 1 of its array.
// Names: three per option, in that order.
template <class Pass, class M>
void Moments(Pass& x, M& m, const char* phases, const char* const (&n)[12])
{
    using namespace kt::op;
    // Ties one sub-model's moments to the model's, using three consecutive names starting at the
    // pointer given.
    auto tie = [&](auto& array, const char* const* names) {
        auto* e = at(array, 1);
        // A missing element fails the pass instead of leaving the moments silently untied.
        // PolymerProperties, by contrast, skips a missing element and waits for a later run.
        if (!e) return x.fail();
        x.eq(names[0], Equals(e->ZMOMC, m.ZMOMC));
        // Segment flows are tied only for segments both sides know, so the sub-model's SEGMENTS
        // must have been assigned before this gives a full set.
        x.each(Both(e->SEGMENTS, m.SEGMENTS),
               [&](const char* g) { x.eq(names[1], Equals(at(e->SFLOWC, g), at(m.SFLOWC, g))); });
        x.eq(names[2], Equals(e->SMOMC, m.SMOMC));
    };
    // The order of the options differs from Densities: Liquid-Only comes last here and takes names
    // 9 to 11, while Vapor-Liquid-Liquid takes 6 to 8.
    if (Is(phases, "Vapor-Only")) tie(m.PVAP, n);
    else if (Is(phases, "Vapor-Liquid")) tie(m.PFLASH2, n + 3);
    else if (Is(phases, "Vapor-Liquid-Liquid")) tie(m.PFLASH3, n + 6);
    else if (Is(phases, "Liquid-Only")) tie(m.PLIQ, n + 9);
}

// X(key) = element * scale: the moments against the attributes they are kept as.
// Without sites: ZMOM, SFLOW per segment, and SMOM when selected (else SMOMC = 0).
template <class Pass, class M>
void ScaledWithoutSites(Pass& x, M& m, const char* zmom, const char* sflow, const char* smom, const char* noSmom)
{
    using namespace kt::op;
    // The moment is multiplied by 0.001 and divided by its scale: a ZMOMC of 5000 with a scale of
    // 2 corresponds to an attribute of 2.5. The scale must be nonzero.
    x.eq(zmom, Equals(Divide(Times(0.001, m.ZMOMC), at(m.POLSCALES, "ZMOM")), at(m.POLSCALAR_IN, "ZMOM")));
    x.each(Over(m.SEGMENTS), [&](const char* g) {
        // One scale, SFLOW, serves every segment, while the flow and the attribute are indexed by
        // segment.
        x.eq(sflow, Equals(Divide(Times(0.001, at(m.SFLOWC, g)), at(m.POLSCALES, "SFLOW")), at(m.POLSEG_IN, g, "SFLOW")));
    });
    // The second moment is optional. When it is not among the attributes, SMOMC is set to zero so
    // that it still has an equation. Unlike the other two moments it carries no factor of 0.001.
    if (SetContainsString("SMOM", x.read(m.ATTS)))
        x.eq(smom, Equals(Divide(m.SMOMC, at(m.POLSCALES, "SMOM")), at(m.POLSCALAR_IN, "SMOM")));
    else
        x.eq(noSmom, Equals(m.SMOMC, 0));
}

// With sites: the same moments as sums over the sites.
template <class Pass, class M>
void ScaledWithSites(Pass& x, M& m, const char* zmom, const char* sflow, const char* smom, const char* noSmom)
{
    using namespace kt::op;
    // Wraps a per-site term into a sum over the model's sites, so the three moments differ only in
    // the attribute they pick.
    auto overSites = [&](auto&& term) { return Sigma(Over(m.SITES), term); };
    // The scale applies to the total, not to each site: site values 0.4 and 0.6 with a scale of 2
    // give a sum of 1.0 and a ZMOMC of 2000.
    x.eq(zmom, Equals(Divide(Times(0.001, m.ZMOMC), at(m.POLSCALES, "SZMOM")),
                      overSites([&](auto s) { return at(m.POLSITE_IN, s, "SZMOM"); })));
    x.each(Over(m.SEGMENTS), [&](const char* g) {
        // The attribute is indexed by segment, then site, then name; the sum runs over the sites
        // for a fixed segment.
        x.eq(sflow, Equals(Divide(Times(0.001, at(m.SFLOWC, g)), at(m.POLSCALES, "SSFLOW")),
                           overSites([&](auto s) { return at(m.POLSITESEG_IN, g, s, "SSFLOW"); })));
    });
    // Selection is tested in the site attributes here, not in ATTS as in the form without sites,
    // and the name and scale are the site ones.
    if (SetContainsString("SSMOM", x.read(m.SITEATTS)))
        x.eq(smom, Equals(Divide(m.SMOMC, at(m.POLSCALES, "SSMOM")),
                          overSites([&](auto s) { return at(m.POLSITE_IN, s, "SSMOM"); })));
    else
        x.eq(noSmom, Equals(m.SMOMC, 0));
}

// Copies of attributes between the model's (..._IN) and a port's, over the sets both hold; `in`
// true copies the port's into the model's, false the model's into the port's.
template <class Pass, class M, class Port>
struct Copies {
    // References to the caller's pass, model and port: a Copies object is meant for use within the
    // statement that builds it and must not outlive them.
    Pass& x;
    M& m;
    Port& port;
    bool in;

    // Callers always pass the model's variable first. This function alone turns the pair round,
    // putting the destination on the left in both directions, so a table method is written once
    // for copying in and out.
    template <class Mine, class Theirs, class... I>
    void eq(const char* name, Mine* mine, Theirs* theirs)
    {
        using namespace kt::op;
        if (in) x.eq(name, Equals(mine, theirs));
        else x.eq(name, Equals(theirs, mine));
    }
    // Intersections in the order the tables write them: the model's set first when copying in.
    template <class A, class B>
    auto both(A& mine, B& theirs)
    {
        // Swapping the operands changes the order of the intersection, not its members. Both
        // orders must yield a common type for the conditional expression to compile.
        return in ? Both(mine, theirs) : Both(theirs, mine);
    }
    // Site first, attribute second, as in the arrays' indices. If either intersection is empty, no
    // equation is stated.
    void CatalystSites(const char* name)
    {
        x.each(both(m.SITES, port.SITES), [&](auto s) {
            x.each(both(m.CATSITEATTS, port.CATSITEATTS),
                   [&](const char* a) { eq(name, at(m.CATSITE_IN, s, a), at(port.CATSITE, s, a)); });
        });
    }
    void CatalystScalars(const char* name)
    {
        x.each(both(m.CATATTS, port.CATATTS), [&](const char* a) { eq(name, at(m.CATSCALAR_IN, a), at(port.CATSCALAR, a)); });
    }
    // Whole-polymer attributes, without a segment or site index. An attribute only one side
    // carries is skipped.
    void Scalars(const char* name)
    {
        x.each(both(m.ATTS, port.ATTS), [&](const char* a) { eq(name, at(m.POLSCALAR_IN, a), at(port.POLSCALAR, a)); });
    }
    // Per-segment attributes: the outer loop fixes the segment, the inner one walks the shared
    // attribute names.
    void Segments(const char* name)
    {
        x.each(both(m.SEGMENTS, port.SEGMENTS), [&](const char* g) {
            x.each(both(m.SEGATTS, port.SEGATTS), [&](const char* a) { eq(name, at(m.POLSEG_IN, g, a), at(port.POLSEG, g, a)); });
        });
    }
    void Sites(const char* name)
    {
        x.each(both(m.SITES, port.SITES), [&](auto s) {
            x.each(both(m.SITEATTS, port.SITEATTS), [&](const char* a) { eq(name, at(m.POLSITE_IN, s, a), at(port.POLSITE, s, a)); });
        });
    }
    // Three nested intersections in index order: segment, site, attribute. With 2 shared segments,
    // 3 sites and 1 attribute this states 6 equations under one name.
    void SiteSegments(const char* name)
    {
        x.each(both(m.SEGMENTS, port.SEGMENTS), [&](const char* g) {
            x.each(both(m.SITES, port.SITES), [&](auto s) {
                x.each(both(m.SITESEGATTS, port.SITESEGATTS),
                       [&](const char* a) { eq(name, at(m.POLSITESEG_IN, g, s, a), at(port.POLSITESEG, g, s, a)); });
            });
        });
    }
    // The catalyst's site and scalar attributes.
    void Catalyst(const char* sites, const char* scalars)
    {
        CatalystSites(sites);
        CatalystScalars(scalars);
    }
    // Everything a product takes when the polymer has sites.
    void WithSites(const char* sites, const char* siteSegments, const char* catalystSites, const char* catalystScalars)
    {
        // Leaves out Scalars, Segments and Distribution; a caller that needs them must state them
        // separately.
        Sites(sites);
        SiteSegments(siteSegments);
        Catalyst(catalystSites, catalystScalars);
    }
    // The distribution W is indexed by points of RSET, so only points present in both sets are
    // copied.
    void Distribution(const char* name)
    {
        x.each(both(m.RSET, port.RSET), [&](auto r) { eq(name, at(m.W, r), at(port.W, r)); });
    }
};
// Copies port values into the model's ..._IN variables. The function exists so that the template
// arguments are deduced from the call.
template <class Pass, class M, class Port>
Copies<Pass, M, Port> From(Pass& x, M& m, Port& port)
{
    return {x, m, port, true};
}
// The opposite direction, for handing the model's attributes on to a port; the same method calls
// then write the port's variable first.
template <class Pass, class M, class Port>
Copies<Pass, M, Port> To(Pass& x, M& m, Port& port)
{
    return {x, m, port, false};
}

}  // namespace kt::tee
