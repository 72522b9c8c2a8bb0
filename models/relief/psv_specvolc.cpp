/*
 * Fits a two-parameter law for how the volume of a flashing stream grows as its pressure falls: V
 * / V1 - 1 = alpha ((P1 / P)^beta - 1). P1, P2 and P3 are set from the inlet, its vapour pressure
 * and the outlet, and a flash at each gives phase fractions and densities. These become three
 * molar volumes, whose two rises above the first determine SIM_ALPHA_X and SIM_BETA_X. The fitted
 * pair is handed on as SIM_ALPHA and SIM_BETA. With true components, each point also has its own
 * flow, entropy and composition, tied to the inlet by balances.
 */
#include "psv_specvolc.h"

#include "property_bindings.h"
#include "relief_calls.h"

using namespace kt::op;

#define KT_CLASS KT_PSV_SPECVOLC
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_specvolc.def"
#define KT_TYPE_ID "Model PSV_SPECVOLC\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PSV_SPECVOLC, KT_PSV_SPECVOLC)
KT_DEFINE_WRAPPERS(KT_PSV_SPECVOLC)

namespace kt::relief {

// What one expansion point's statements reach: its own items, the inlet's items its flash
// shares, and its three conditional flashes. `base` is 30 (k - 1) for point k.
struct ExpansionPoint {
    // The point holds references only, so it must not outlive the model it was built from.
    KT_PSV_SPECVOLC& m;
    int base;
    KT_PRESSURE& P;
    KT_TEMPERATURE& T;
    KT_FRACTION& VFE;
    KT_FRACTION& LFE;
    KT_FRACTION& LF1E;
    KT_FRACTION& LF2E;
    KT_DENS_MOL_VAP& RHOVE;
    KT_DENS_MOL_LIQ& RHOLE;
    KT_DENS_MOL_LIQ& RHOL1E;
    KT_DENS_MOL_LIQ& RHOL2E;
    // Share of the first liquid in the total liquid; used only with two liquid phases.
    KT_FRACTION& BETAE;
    KT_VOL_MOL& V_E;
    // Flow on the true component basis. It differs from FIN when the electrolyte flash reports a
    // net change in moles.
    KT_FLOW_MOL& FP;
    KT_ENTR_MOL& S_INP;
    // True composition, for the electrolyte flash only; the other two flashes take the inlet's Z.
    KT_ARRAY_S<KT_MOLEFRACTION, KT_MOLEFRACTION>& ZP;
    KT_ARRAY_S<KT_NOTYPE, KT_NOTYPE>& GENP;
    KT_ARRAY_I<KT_PROPS_FLASH2_ENTR, KT_PROPS_FLASH2_ENTR>& ENTR_2P;
    KT_ARRAY_I<KT_PROPS_EFLASH, KT_PROPS_EFLASH>& ENTR_2EP;
    KT_ARRAY_I<KT_PROPS_FLASH3_ENTR, KT_PROPS_FLASH3_ENTR>& ENTR_3P;
    // Call number of this point's PDIVIDE, distinct for each point.
    int divideCall;

    // The inlet's items, shared by the three points' flashes.
    KT_ENTR_MOL& S_IN() const { return m.S_IN; }
    KT_ARRAY_S<KT_MOLEFRACTION, KT_MOLEFRACTION>& Z() const { return m.Z; }
    KT_COMPONENTLISTNAME& ComponentList() const { return m.ComponentList(); }
};

}  // namespace kt::relief

namespace {

using kt::EqnName;
using kt::Is;
using kt::agg::ValueOf;
using kt::attach::Binding;
using kt::relief::FlashOnTwoPhases;
using M = KT_PSV_SPECVOLC;
using Point = kt::relief::ExpansionPoint;

// Pastes the point number onto the member names, so K of 2 picks m.P2, m.T2 and so on, and needs a
// local named m. The order has to follow the fields of ExpansionPoint: several neighbours share a
// type, and a swap between them would compile without complaint.
#define KT_POINT(K, BASE, CALL)                                                                                       \
    Point{m, BASE, m.P##K, m.T##K, m.VFE##K, m.LFE##K, m.LF1E##K, m.LF2E##K, m.RHOVE##K, m.RHOLE##K, m.RHOL1E##K, \
          m.RHOL2E##K, m.BETAE##K, m.V_E##K, m.FP##K, m.S_INP##K, m.ZP##K, m.GENP##K, m.ENTR_2P##K, m.ENTR_2EP##K,  \
          m.ENTR_3P##K, CALL}

// Rows 1 to 27 of a point, by flash kind; the row's ordinal is base + its number.
#define KT_PT(MEMBER, OPERAND) {nullptr, [](auto& s, const char*) -> KT_VarParam* { return kt::ptr(s.MEMBER); }, \
                                [](auto& p, const char*) -> KT_VarParam* { return kt::ptr(p.OPERAND); }, nullptr}
// The last function supplies the set to run over, which is null in KT_PT for scalar rows. The name
// is null in both, because the equation name depends on the point and is made when the table is
// bound.
#define KT_PT_COMPS(MEMBER, OPERAND)                                                              \
    {nullptr, [](auto& s, const char* c) -> KT_VarParam* { return kt::at(s.MEMBER, c); },        \
     [](auto& p, const char* c) -> KT_VarParam* { return kt::at(p.OPERAND, c); },                \
     [](auto& p) -> KT_Set* { return &p.ComponentList(); }}

// The order and number of rows fix the equation names: 1 to 8 here, 9 to 17 for the electrolyte
// flash and 18 to 27 for three phases. An added row would run into the next table's range.
const Binding<KT_PROPS_FLASH2_ENTR, const Point> kFlash2[] = {
    KT_PT(T, T),         KT_PT(P, P),         KT_PT_COMPS(Z, Z()), KT_PT(VF, VFE),
    KT_PT(LF, LFE),      KT_PT(S, S_IN()),    KT_PT(RHOV, RHOVE),  KT_PT(RHOL, RHOLE),
};
const Binding<KT_PROPS_EFLASH, const Point> kElectrolyteFlash[] = {
    KT_PT(T, T),         KT_PT(P, P),          KT_PT_COMPS(Z, ZP), KT_PT(VF, VFE),
    KT_PT(LF, LFE),      KT_PT(S, S_INP),      KT_PT(RHOV, RHOVE), KT_PT(RHOL, RHOLE),
    KT_PT_COMPS(GEN, GENP),
};
const Binding<KT_PROPS_FLASH3_ENTR, const Point> kFlash3[] = {
    KT_PT(T, T),          KT_PT(P, P),          KT_PT_COMPS(Z, Z()), KT_PT(VF, VFE),     KT_PT(LF1, LF1E),
    KT_PT(LF2, LF2E),     KT_PT(S, S_IN()),     KT_PT(RHOV, RHOVE),  KT_PT(RHOL1, RHOL1E), KT_PT(RHOL2, RHOL2E),
};

#undef KT_PT
#undef KT_PT_COMPS

}  // namespace

void KT_PSV_SPECVOLC::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads the options itself: a set is known by its own statement's reads.
    auto plain = [&] { return KT_IntSetValue(1, FlashOnTwoPhases(VALIDPHASES.v(), TRUECOMPS.v(), "No") ? 1 : 0); };
    // The range 1 to 1 holds one flash, and 1 to 0 is empty, so the flash does not exist.
    // EquationSection has to use the same conditions.
    auto electrolyte = [&] { return KT_IntSetValue(1, FlashOnTwoPhases(VALIDPHASES.v(), TRUECOMPS.v(), "Yes") ? 1 : 0); };
    auto three = [&] { return KT_IntSetValue(1, Is(VALIDPHASES.v(), "Vapor-Liquid-Liquid") ? 1 : 0); };
    a.indexSet(7, KT_ENTR_2P1_SET1, plain(), pass);
    a.indexSet(8, KT_ENTR_2EP1_SET1, electrolyte(), pass);
    a.indexSet(9, KT_ENTR_3P1_SET1, three(), pass);
    a.indexSet(10, KT_ENTR_2P2_SET1, plain(), pass);
    a.indexSet(11, KT_ENTR_2EP2_SET1, electrolyte(), pass);
    a.indexSet(12, KT_ENTR_3P2_SET1, three(), pass);
    a.indexSet(13, KT_ENTR_2P3_SET1, plain(), pass);
    a.indexSet(14, KT_ENTR_2EP3_SET1, electrolyte(), pass);
    a.indexSet(15, KT_ENTR_3P3_SET1, three(), pass);
}

void KT_PSV_SPECVOLC::Assignments(kt::Assigner& a)
{
    using kt::at;
    auto& comps = ComponentList();
    a.set(16, GJ_TO_MJ, 1000.0);
    a.set(17, MJ_TO_J, 1000000.0);
    a.set(18, KJ_TO_J, 1000.0);
    a.evenSplit(19, comps, Z);
    a.set(20, SIM_BETA.LOWER(), 1e-05);
    a.set(21, SIM_ALPHA_X.LOWER(), 1e-05);
    a.set(22, SIM_BETA_X.LOWER(), 1e-05);
    // At an exponent of 0 both pressure terms of the fit vanish and any volumes would satisfy it,
    // so the bound keeps the search off that false root.
    a.set(23, SIM_BETA_X.UPPER(), 10);
    a.set(24, SIM_BETA_X, 1.0);
    a.set(25, DV1.LOWER(), 0);
    a.set(26, DV2.LOWER(), 0);
    a.set(27, TRUECOMPS, "No");
    // Zero generation makes the true and apparent flows equal, a neutral start for the balances at
    // each point.
    a.each(comps, [&](const char* c) { a.set(28, at(GENP1, c), 0.0); });
    a.each(comps, [&](const char* c) { a.set(29, at(GENP2, c), 0.0); });
    a.each(comps, [&](const char* c) { a.set(30, at(GENP3, c), 0.0); });
    a.evenSplit(31, comps, ZIN);
    a.evenSplit(32, comps, ZP1);
    a.evenSplit(33, comps, ZP2);
    a.evenSplit(34, comps, ZP3);
    kt::relief::ElectrolyteFlashOptions(a, *this, ENTR_2EP1, 35);
    kt::relief::ElectrolyteFlashOptions(a, *this, ENTR_2EP2, 38);
    kt::relief::ElectrolyteFlashOptions(a, *this, ENTR_2EP3, 41);
    a.set(44, POLYMERPROP, "No");
    if (!Is(POLYMERPROP.v(), "Yes")) return;
    // Only the plain two-phase flash takes polymer attributes; with true components it is absent.
    if (FlashOnTwoPhases(VALIDPHASES.v(), TRUECOMPS.v(), "No")) {
        // Index 1 exists only when IndexSets made the set non-empty, so this test repeats the one
        // used there. Each call takes two ordinals.
        kt::HandPolymer(a, *this, at(ENTR_2P1, 1), 45);
        kt::HandPolymer(a, *this, at(ENTR_2P2, 1), 47);
        kt::HandPolymer(a, *this, at(ENTR_2P3, 1), 49);
    } else if (Is(VALIDPHASES.v(), "Vapor-Liquid-Liquid")) {
        kt::HandPolymer(a, *this, at(ENTR_3P1, 1), 51);
        kt::HandPolymer(a, *this, at(ENTR_3P2, 1), 53);
        kt::HandPolymer(a, *this, at(ENTR_3P3, 1), 55);
    }
}

// Net generation summed over the components at point 1, as a plain number from present values. The
// next two do the same for points 2 and 3, and the mole balance in EquationSection holds the same
// sum as an expression.
double KT_PSV_SPECVOLC::Sigma191070016()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return ValueOf(kt::at(GENP1, c)); });
}
double KT_PSV_SPECVOLC::Sigma191071720()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return ValueOf(kt::at(GENP2, c)); });
}
double KT_PSV_SPECVOLC::Sigma191073440()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return ValueOf(kt::at(GENP3, c)); });
}

template <class Pass>
void KT_PSV_SPECVOLC::EquationSection(Pass& x)
{
    M& m = *this;
    // The bases are 30 apart because a point uses 30 equation names, so the three take 1 to 90 and
    // the shared equations go on at 91.
    const Point points[] = {KT_POINT(1, 0, 191032720), KT_POINT(2, 30, 191048024), KT_POINT(3, 60, 191063296)};
    const char* phases = x.read(VALIDPHASES);
    const char* trueComps = x.read(TRUECOMPS);
    const bool threePhase = Is(phases, "Vapor-Liquid-Liquid");

    // Statements 1 to 84: one family of 28 per point.
    for (const Point& pt : points) {
        // Names row r of a table, counted from 0, for this point. The GEN row of the electrolyte
        // flash is r = 8, so at point 3 it becomes 60 + 9 + 8 = 77.
        auto from = [&](int row) { return [&pt, row](size_t r) { return EqnName(pt.base + row + static_cast<int>(r)); }; };
        kt::attach::Bind(x, pt, pt.ENTR_2P, FlashOnTwoPhases(phases, trueComps, "No"), kFlash2, from(1));
        kt::attach::Bind(x, pt, pt.ENTR_2EP, FlashOnTwoPhases(phases, trueComps, "Yes"), kElectrolyteFlash, from(9));
        kt::attach::Bind(x, pt, pt.ENTR_3P, threePhase, kFlash3, from(18));
        // The mixed liquid of the two: its fraction, the first one's share and the harmonic density.
        x.stmt([&] {
            if (!threePhase) return;
            x.eq(EqnName(pt.base + 28), Equals(pt.LFE, Plus(pt.LF1E, pt.LF2E)));
            kt::call<KTProc_PDIVIDE>(x, EqnName(pt.base + 29), pt.divideCall, 0, [&](auto& a) {
                a.ref(pt.LF1E);
                a.ref(pt.LFE);
                a.ref(pt.BETAE);
            });
            // Liquid volumes add, so the mixed density is the harmonic mean weighted by BETAE.
            x.eq(EqnName(pt.base + 30), Equals(1.0, Times(pt.RHOLE, Plus(Divide(pt.BETAE, pt.RHOL1E),
                                                                         Divide(Minus(1, pt.BETAE), pt.RHOL2E)))));
        });
    }

    // The inlet vapour pressure from the inlet flash's phase factors.
    x.stmt([&] {
        // With P 10, LFACTOR 0 and VFACTOR 0.2, P_T0 is 8, a liquid that must lose pressure before
        // it boils. The product form avoids a division by 1 - LFACTOR.
        if (Is(phases, "Vapor-Liquid"))
            x.eq("KT_Eqn91", Equals(Times(P_T0, Minus(1, LFACTOR)), Times(P, Minus(1, VFACTOR))));
        else if (threePhase)
            x.eq("KT_Eqn92", Equals(Times(Times(P_T0, Minus(1, L1FACTOR)), Minus(1, L2FACTOR)), Times(P, Minus(1, VFACTOR))));
    });
    // A subcooled liquid hardly changes volume until it reaches its vapour pressure, so the fit
    // starts there; otherwise it starts at the inlet pressure.
    x.stmt([&] { x.eq("KT_Eqn93", Equals(P1, Min(P, P_T0))); });
    x.stmt([&] { x.eq("KT_Eqn94", Equals(P2, Times(0.5, Plus(P1, P3)))); });
    // The end of the expansion: the outlet, but not below half the start nor within 0.1 of it.
    x.stmt([&] {
        // With P1 at 10, an outlet of 1 gives P3 = 5, one of 7 gives 7, and one of 9.95 gives 9.9.
        x.cond(
            "KT_If6", Lt(POUT, Times(0.5, P1)), [&] { x.eq("KT_Eqn95", Equals(P3, Times(0.5, P1))); },
            [&] {
                // An outlet above P1 also lands here, since the difference is then negative.
                // Keeping P3 below P1 leaves a real expansion to fit, and the 0.001 floor keeps P3
                // positive for the ratio P1 / P3.
                x.cond(
                    "KT_If7", Lt(Minus(P1, POUT), 0.1),
                    [&] { x.eq("KT_Eqn96", Equals(P3, Max(Plus(-0.1, P1), 0.001))); },
                    [&] { x.eq("KT_Eqn97", Equals(P3, POUT)); });
            });
    });
    // Apparent inlet to true components at each point, by the rates the electrolyte flash reports.
    x.stmt([&] {
        if (!Is(trueComps, "Yes")) return;
        for (const Point& pt : points) {
            // Three names per point: the bases 0, 30 and 60 give 98, 101 and 104.
            const int n = 98 + pt.base / 10;
            // Entropy flow is the same on both bases, so the molar entropy scales inversely with
            // the flow.
            x.eq(EqnName(n), Equals(Times(FIN, S_INO), Times(pt.FP, pt.S_INP)));
            // GENP is counted per mole of true flow. With FIN 100 and a sum of 0.2, FP is 100 /
            // 0.8 = 125.
            x.eq(EqnName(n + 1),
                 Equals(FIN, Times(pt.FP, Minus(1.0, Sigma(kt::Over(ComponentList()),
                                                           [&](const char* c) { return kt::at(pt.GENP, c); })))));
            // Continuing with FP 125, a component with ZP 0.3 and GENP 0.1 gives 125 times 0.2 =
            // 25, which is ZIN 0.25 of FIN 100.
            x.each(kt::Over(ComponentList()), [&](const char* c) {
                x.eq(EqnName(n + 2),
                     Equals(Times(FIN, kt::at(ZIN, c)), Times(pt.FP, Minus(kt::at(pt.ZP, c), kt::at(pt.GENP, c)))));
            });
        }
    });
    // Homogeneous volumes: mass-specific at point 1, molar at each point.
    x.stmt([&] {
        x.eq("SpecificVolumeMass", Equals(V_A, Divide(Plus(Divide(LFE1, RHOLE1), Divide(VFE1, RHOVE1)), MW)));
    });
    for (const char* name : {"SpecificVolume1", "SpecificVolume2", "SpecificVolume3"}) {
        // Character 14 is the digit after "SpecificVolume", so '1' picks points[0]. Renaming these
        // equations would break the lookup.
        const Point& pt = points[name[14] - '1'];
        x.stmt([&] { x.eq(name, Equals(pt.V_E, Plus(Divide(pt.LFE, pt.RHOLE), Divide(pt.VFE, pt.RHOVE)))); });
    }
    // Rises of at least EPS, the second above the first, so 0 < DV1 / DV2 < 1.
    x.stmt([&] { x.eq("KT_Eqn111", Equals(DV1, Max(Minus(V_E2, V_E1), EPS))); });
    x.stmt([&] { x.eq("KT_Eqn112", Equals(DV2, Max(Minus(V_E3, V_E1), Plus(DV1, EPS)))); });
    // The fit: the coefficient from the first rise; the exponent where the rises' ratio is met
    // and the mismatch rises with the exponent.
    auto rise = [&](auto& to) { return Plus(-1.0, Power(Divide(P1, to), SIM_BETA_X)); };
    // Take pressures 10, 7.5 and 5 and volumes 1, 1.5 and 2.5. At exponent 1 the first pressure
    // term is 1/3, so a rise of 0.5 gives the coefficient 1.5.
    x.stmt([&] { x.eq("sim_alpha_x_fit", Equals(DV1, Times(Times(V_E1, SIM_ALPHA_X), rise(P2)))); });
    // The coefficient cancels in the ratio of the rises, leaving the exponent alone. In that
    // example the ratio is 0.5 / 1.5 and the pressure terms are 1/3 and 1, so RESID is 0 at
    // exponent 1.
    x.stmt([&] { x.eq("sim_beta_x_fit_resid", Plus(RESID, Minus(rise(P2), Times(Divide(DV1, DV2), rise(P3))))); });
    x.stmt([&] {
        x.eq("sim_beta_x_fit_deriv",
             Plus(DERIV, Minus(Times(Power(Divide(P1, P2), SIM_BETA_X), Ln(Divide(P1, P2))),
                               Times(Times(Divide(DV1, DV2), Power(Divide(P1, P3), SIM_BETA_X)), Ln(Divide(P1, P3))))));
    });
    // Neither term can be negative, so their sum is zero only when RESID is zero and DERIV is not
    // negative. In the example DERIV is about 0.08 at exponent 1 but negative at exponent 0, which
    // rules out the false root there.
    x.stmt([&] { x.eq("resid_zero", Plus(Abs(RESID), Max(Negate(DERIV), 0))); });
    x.stmt([&] {
        kt::call<KTProc_PCOPY1>(x, "sim_alpha_eqn", 191083760, 1, [&](auto& a) {
            a.ref(SIM_ALPHA_X);
            a.ref(SIM_ALPHA);
        });
    });
    x.stmt([&] {
        kt::call<KTProc_PCOPY1>(x, "sim_beta_eqn", 191084264, 1, [&](auto& a) {
            a.ref(SIM_BETA_X);
            a.ref(SIM_BETA);
        });
    });
    // Polymer attributes into the flashes that take them (not the electrolyte flash).
    x.stmt([&] {
        if (!Is(x.read(POLYMERPROP), "Yes")) return;
        for (const Point& pt : points) {
            // Gives 0, 3 and 6, so the plain flashes use names 119 to 127 and the three-phase ones
            // 128 to 136.
            const int n = pt.base / 10;
            if (FlashOnTwoPhases(phases, trueComps, "No"))
                kt::relief::PolymerFlashBindings(x, *this, pt.ENTR_2P,
                                                 {EqnName(119 + n), EqnName(120 + n), EqnName(121 + n)});
            else if (threePhase)
                kt::relief::PolymerFlashBindings(x, *this, pt.ENTR_3P,
                                                 {EqnName(128 + n), EqnName(129 + n), EqnName(130 + n)});
        }
    });
}
