// The thermosyphon reboiler's equations, stated once for the counting and the symbolic pass.
#include "attachment_statements.h"
#include "thermosyphon.h"
#include "heat_duty.h"

using namespace kt::op;

namespace {

using kt::Is;
using M = KT_THERMOSYPHON;
using kt::attach::Binding;

// Each row gives the equation name, the flash's variable and the reboiler's variable it is equated
// to. The overall composition comes straight from the feed port, so that row runs over the port's
// component list and the others over the model's own.
const Binding<KT_PROPS_FLASH2, M> kFlash2[] = {
    KT_BIND("KT_Eqn1", T, T),
    KT_BIND("KT_Eqn2", P, P),
    KT_BIND_COMPS("KT_Eqn3", Y, Y, ComponentList()),
    KT_BIND_COMPS("KT_Eqn4", X, X, ComponentList()),
    KT_BIND_COMPS("KT_Eqn5", Z, PUMPIN.Z, PUMPIN.ComponentList()),
    KT_BIND("KT_Eqn6", HL, HL),
    KT_BIND("KT_Eqn7", HV, HV),
    KT_BIND("KT_Eqn8", LF, LF),
    KT_BIND("KT_Eqn9", VF, VF),
    KT_BIND("KT_Eqn10", MWV, MWV),
    KT_BIND("KT_Eqn11", MWL, MWL),
    KT_BIND("KT_Eqn12", RHOV, RHOV),
    KT_BIND("KT_Eqn13", RHOL, RHOL),
};

// The electrolyte flash's overall composition is its true one (ZT); its liquid enthalpy is HL.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2[] = {
    KT_BIND("KT_Eqn14", T, T),
    KT_BIND("KT_Eqn15", P, P),
    KT_BIND_COMPS("KT_Eqn16", Y, Y, ComponentList()),
    KT_BIND_COMPS("KT_Eqn17", X, X, ComponentList()),
    KT_BIND_COMPS("KT_Eqn18", ZT, ZT, ComponentList()),
    KT_BIND("KT_Eqn19", HL, HL),
    KT_BIND("KT_Eqn20", HV, HV),
    KT_BIND("KT_Eqn21", LF, LF),
    KT_BIND("KT_Eqn22", VF, VF),
    KT_BIND("KT_Eqn23", MWV, MWV),
    KT_BIND("KT_Eqn24", MWL, MWL),
    KT_BIND("KT_Eqn25", RHOV, RHOV),
    KT_BIND("KT_Eqn26", RHOL, RHOL),
    KT_BIND_COMPS("KT_Eqn27", GEN, GEN, ComponentList()),
};

// The vapour and two liquids, alike for the three-phase flash and the free-water flash.
const Binding<KT_PROPS_FLASH3, M> kFlash3[] = {
    KT_BIND_THREE_PHASES("KT_Eqn28", "KT_Eqn29", "KT_Eqn30", "KT_Eqn31", "KT_Eqn32", "KT_Eqn33", "KT_Eqn34",
                         "KT_Eqn35", "KT_Eqn36", "KT_Eqn37", "KT_Eqn38", "KT_Eqn39"),
    KT_BIND("KT_Eqn40", MWV, MWV), KT_BIND("KT_Eqn41", MWL1, MWL1), KT_BIND("KT_Eqn42", MWL2, MWL2),
    KT_BIND_THREE_DENSITIES("KT_Eqn43", "KT_Eqn44", "KT_Eqn45")};

// The rows match the three-phase table, but a binding is typed by its sub-model, so the free-water
// flash needs its own table with its own equation names.
const Binding<KT_PROPS_FLASH2W, M> kFlash2W[] = {
    KT_BIND_THREE_PHASES("KT_Eqn46", "KT_Eqn47", "KT_Eqn48", "KT_Eqn49", "KT_Eqn50", "KT_Eqn51", "KT_Eqn52",
                         "KT_Eqn53", "KT_Eqn54", "KT_Eqn55", "KT_Eqn56", "KT_Eqn57"),
    KT_BIND("KT_Eqn58", MWV, MWV), KT_BIND("KT_Eqn59", MWL1, MWL1), KT_BIND("KT_Eqn60", MWL2, MWL2),
    KT_BIND_THREE_DENSITIES("KT_Eqn61", "KT_Eqn62", "KT_Eqn63")};

}  // namespace

// Control runs from the flash bindings through balances and outlets to the duty and then UA. The
// equations are simultaneous, so the duty may use UA before the statement that defines it. Each
// option must leave a matching set of equations and codes: a changed branch here usually needs the
// same change in Assignments or IndexSets.
template <class Pass>
void KT_THERMOSYPHON::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    auto& comps = ComponentList();
    // These two options are read once through the pass and captured by the statements below;
    // HEATOPT, HTCOPT and HTCBASIS are read inside the statements that use them.
    const char* v = x.read(VALIDPHASES);
    const char* tc = x.read(TRUECOMPS);
    const bool vaporLiquid = Is(v, "Vapor-Liquid");
    const bool plain = Is(tc, "No");

    // The four conditions exclude each other and repeat the tests that size the arrays. If the two
    // places disagreed, a table would be bound to an array without an element, or a flash would be
    // left unconnected.
    kt::attach::Bind(x, *this, PFLASH2, vaporLiquid && plain, kFlash2);
    kt::attach::Bind(x, *this, PEFLASH2, vaporLiquid && Is(tc, "Yes"), kElectrolyteFlash2);
    kt::attach::Bind(x, *this, PFLASH3, Is(v, "Vapor-Liquid-Liquid"), kFlash3);
    kt::attach::Bind(x, *this, PFLASH2W, Is(v, "Vapor-Liquid-FreeWater"), kFlash2W);

    auto st = kt::attach::StatementsOf(x, *this);
    st.MoleBalance(plain, "KT_Eqn64", "KT_Eqn65", "KT_Eqn66");

    // Outlets, energy balance per mole of feed and the mixed molar weight.
    x.stmt([&] {
        if (vaporLiquid) {
            x.eq("KT_Eqn67", Equals(LIQOUT.AV, 1.0));
            if (plain) {
                x.eq("KT_Eqn68", Equals(LIQOUT.F, Times(LF, PUMPIN.F)));
            } else {
                // Reactions in the liquid change the number of moles, so the liquid fraction
                // applies to the true total FT and not to the feed flow.
                x.eq("KT_Eqn69", Equals(LIQOUT.F, Times(LF, FT)));
                x.each(Both(PUMPIN.ComponentList(), comps), [&](const char* c) {
                    // Feed moles of a component are its true moles less those generated. If FT is
                    // 100, ZT 0.30 and GEN 0.05, the feed brings 100 x 0.25 = 25 of it; a
                    // component that is consumed has a negative GEN.
                    x.eq("KT_Eqn70", Equals(Times(PUMPIN.F, at(PUMPIN.Z, c)), Times(FT, Minus(at(ZT, c), at(GEN, c)))));
                });
            }
            x.each(Both(LIQOUT.ComponentList(), comps),
                   [&](const char* c) { x.eq("KT_Eqn71", Equals(at(LIQOUT.Z, c), at(X, c))); });
            x.eq("KT_Eqn72", Equals(LIQOUT.H, HL));
            // The volume is the reciprocal of the density, written as a product so that nothing is
            // divided by RHOL: a density of 40 gives 0.025.
            x.eq("KT_Eqn73", Equals(1.0, Times(LIQOUT.V, RHOL)));
            st.VapourOutlet({"KT_Eqn74", "KT_Eqn75", "KT_Eqn76", "KT_Eqn77"});
            st.Energy("KT_Eqn78");
            // MW also feeds the mass-based heat-transfer laws below. With VF 0.25, MWV 18, LF 0.75
            // and MWL 20 it is 4.5 + 15 = 19.5.
            x.eq("KT_Eqn79", Equals(MW, Plus(Times(VF, MWV), Times(LF, MWL))));
        } else if (Is(v, "Vapor-Liquid-Liquid") || Is(v, "Vapor-Liquid-FreeWater")) {
            // The total liquid fraction must be stated here because the outlet flow and the molar
            // weight use LF, while the flash gives the two liquids separately.
            x.eq("KT_Eqn80", Equals(LF, Plus(LF1, LF2)));
            x.eq("KT_Eqn81", Equals(LIQOUT.AV, 1.0));
            x.eq("KT_Eqn82", Equals(LIQOUT.F, Times(LF, PUMPIN.F)));
            st.LiquidShare("KT_Eqn83", 190710272);
            st.MixedLiquid("KT_Eqn84", "KT_Eqn85");
            x.eq("KT_Eqn86", Equals(1.0, Times(LIQOUT.V, RHOL)));
            st.VapourOutlet({"KT_Eqn87", "KT_Eqn88", "KT_Eqn89", "KT_Eqn90"});
            st.Energy("KT_Eqn91");
            // The 1 of (1 - BETA) is real here, an integer in the mixed composition and enthalpy.
            x.eq("KT_Eqn92", Equals(MWL, Plus(Times(BETA, MWL1), Times(Minus(1.0, BETA), MWL2))));
            st.MixedDensity("KT_Eqn93");
            x.eq("KT_Eqn94", Equals(MW, Plus(Times(VF, MWV), Times(LF, MWL))));
        }
    });

    st.OutletConditions({"KT_Eqn95", "KT_Eqn96", "KT_Eqn97", "KT_Eqn98", "KT_Eqn99"});

    // Duty by the heat-input option; the heat ports close on it: OUT_HS + D = IN_HS.
    x.stmt([&] {
        const char* heat = x.read(HEATOPT);
        // The duty is positive when the hot side is above the boiling temperature T. The caller
        // picks which medium temperature drives it.
        auto exchanged = [&](auto& hot) { return Times(Times(UA, UCF6), Minus(hot, T)); };
        if (Is(heat, "Constant duty")) {
            // The duty passes through two routines: QR and the temperature bounds give QRT, then
            // the ramp below takes QRT and the level variables and gives Q.
            kt::heat::SpecifiedDuty(x, "KT_Eqn100", 190719816, *this, T, QRT);
            // V and VL are inputs only: no equation of the reboiler states them.
            kt::call<KTProc_PMINRAMPA>(x, "KT_Eqn101", 190720552, 0, [&](auto& a) {
                a.ref(QRT);
                a.ref(VL);
                a.ref(DEL_VL);
                a.ref(V);
                a.ref(Q);
            });
            // The heat streams carry the specified duty; H_DIFF carries the ramped one.
            st.HeatPorts("KT_Eqn102", QR);
        } else if (Is(heat, "Constant temperature")) {
            // From here on QR merely reports the duty found, the reverse of the constant-duty case
            // where it is the input.
            x.eq("KT_Eqn103", Equals(QR, Q));
            x.eq("KT_Eqn104", Equals(Q, exchanged(TMED)));
            st.HeatPorts("KT_Eqn105", Q);
        } else if (Is(heat, "LMTD")) {
            // Q, TMED_OUT and LMTD are found together: the exchange rate and the medium's heat
            // loss must give the same Q, and the procedure ties LMTD to the four end temperatures.
            x.eq("KT_Eqn106", Equals(QR, Q));
            x.eq("KT_Eqn107", Equals(Q, Times(Times(UA, UCF6), LMTD)));
            x.eq("KT_Eqn108",
                 Equals(Q, Divide(Times(Times(Max(FL_MED, EPS), HEATCP), Minus(TMED_IN, TMED_OUT)), UCF18)));
            // The order of the arguments is the procedure's interface: process in, medium in,
            // process out, medium out, then the flow direction and the result.
            kt::call<KTProc_PLMTD>(x, "KT_Eqn109", 190725728, 0, [&](auto& a) {
                a.ref(PUMPIN.T);
                a.ref(TMED_IN);
                a.ref(T);
                a.ref(TMED_OUT);
                a.ref(LMTDFLOWDIR);
                a.ref(LMTD);
            });
            st.HeatPorts("KT_Eqn110", Q);
        } else if (Is(heat, "Condensing")) {
            x.eq("KT_Eqn111", Equals(QR, Q));
            x.eq("KT_Eqn112", Equals(QHT, exchanged(TMED)));
            // This is the most heat the medium can release by condensing completely. A flow of
            // 2000 with a latent heat of 2 gives 4000 x 0.001 = 4.
            x.eq("KT_Eqn113", Equals(QL, Times(Times(FL_MED, LAMBDA_HEAT), MJ_TO_GJ)));
            // The smaller limit rules: if the surface could pass 5 but the medium can release 4, Q
            // is 4, and more area would not help.
            x.eq("KT_Eqn114", Equals(Q, Min(QHT, QL)));
            st.HeatPorts("KT_Eqn115", Q);
        } else if (Is(heat, "Dynamic")) {
            x.eq("KT_Eqn116", Equals(QR, Q));
            // The medium is treated as well mixed, so its outlet temperature is also the one that
            // drives the exchange.
            x.eq("KT_Eqn117", Equals(Q, exchanged(TMED_OUT)));
            // A + Q = C: the medium's accumulation, its duty and what its flow brings.
            x.eq("KT_Eqn118",
                 Plus(Divide(Times(Times(MASS_MED, HEATCP), Times(Der(TMED_OUT), Divide(3600, TIMESCALER))), UCF18),
                      Minus(Q, Divide(Times(Times(FL_MED, HEATCP), Minus(TMED_IN, TMED_OUT)), UCF18))));
            st.HeatPorts("KT_Eqn119", Q);
        }
    });

    st.OpenHeatPort("KT_Eqn120", "KT_Eqn121");
    st.DutyPerMoleAndPressureDrop("KT_Eqn122", 190733936, "KT_Eqn123", 190734568);

    // Overall heat-transfer coefficient: a power law in the process or the medium flow, or the
    // tube's film resistances in series.
    x.stmt([&] {
        // The tests follow the same chain as in Assignments, so UA has an equation exactly where
        // it was given code 1 there.
        const char* htc = x.read(HTCOPT);
        const char* heat = x.read(HEATOPT);
        const bool mole = Is(x.read(HTCBASIS), "Mole");
        // The mass flow uses the calculated MW, so on a mass basis UA shifts with composition even
        // at a constant molar feed.
        auto massFeed = [&] { return Times(PUMPIN.F, MW); };
        if (Is(htc, "Power-Law Process")) {
            if (mole)
                x.eq("HTC_PLH_UA_mole", Equals(UA, Times(UA_REF, Power(Divide(PUMPIN.F, F_REF), UEXP))));
            else
                x.eq("HTC_PLH_UA_mass", Equals(UA, Times(UA_REF, Power(Divide(massFeed(), FM_REF), UEXP))));
        } else if (Is(htc, "Power-Law Medium") && Is(heat, "LMTD")) {
            // This name also serves the process law on a mass basis; the branches exclude each
            // other, so one pass states it at most once.
            x.eq("HTC_PLH_UA_mass", Equals(UA, Times(UA_REF, Power(Divide(FL_MED, FM_REF), UEXP))));
        } else if (Is(htc, "Film Coefficient") && Is(heat, "LMTD")) {
            if (mole)
                x.eq("HTC_film_htcp_mole",
                     Equals(HTC_PROC, Times(HTC_PROC_REF, Power(Divide(PUMPIN.F, F_PROC_REF), UEXP_PROC))));
            else
                x.eq("HTC_film_htcp_mass",
                     Equals(HTC_PROC, Times(HTC_PROC_REF, Power(Divide(massFeed(), FM_PROC_REF), UEXP_PROC))));
            x.eq("HTC_film_htcm_mass",
                 Equals(HTC_MED, Times(HTC_MED_REF, Power(Divide(FL_MED, FM_MED_REF), UEXP_MED))));
            // The resistances add up: medium film, process film scaled from inner to outer
            // diameter, and tube wall. With the default tube D_O / D_I is about 1.181 and its
            // logarithm 0.166, so the wall term is about 4.1e-5 times UCF15. EPS keeps the
            // divisions defined when a coefficient or UA is zero.
            x.eq("HTC_film_UA_HT",
                 Equals(Divide(A_EXCH, Plus(UA, EPS)),
                        Plus(Plus(Divide(1, Plus(HTC_MED, EPS)), Divide(Divide(D_O, D_I), Plus(HTC_PROC, EPS))),
                             Divide(Times(Times(UCF15, D_O), Ln(Divide(D_O, D_I))), Times(2, KW)))));
        }
    });
}

// The template body lives in this source file, so both pass types are instantiated here; a further
// pass type would need its own line or fail to link.
template void KT_THERMOSYPHON::EquationSection(kt::CountPass<KT_THERMOSYPHON>&);
template void KT_THERMOSYPHON::EquationSection(kt::SymbolicPass<KT_THERMOSYPHON>&);
