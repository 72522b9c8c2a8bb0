// The pumparound's equations, stated once for the counting and the symbolic pass.
#include "attachment_statements.h"
#include "pumparound.h"
#include "heat_duty.h"

using namespace kt::op;

namespace {

using kt::Is;
using M = KT_PUMPAROUND;
using kt::attach::Binding;

// Each row ties one variable of a property block, the second argument, to one of the pumparound's,
// the third, under its own equation name. The two names may differ: the vapour block's H becomes
// the model's HV. KT_BIND_COMPS does this for a composition and also names the component list that
// goes with it. This table fills neither HL nor RHOL, which decides what the absent liquid outlet
// is given below.
const Binding<KT_PROPS_VAPOR, M> kVapor[] = {
    KT_BIND("KT_Eqn1", T, T),
    KT_BIND("KT_Eqn2", P, P),
    KT_BIND_COMPS("KT_Eqn3", Z, PUMPIN.Z, PUMPIN.ComponentList()),
    KT_BIND("KT_Eqn4", H, HV),
    KT_BIND("KT_Eqn5", RHOV, RHOV),
};

const Binding<KT_PROPS_LIQUID, M> kLiquid[] = {
    KT_BIND("KT_Eqn6", T, T),
    KT_BIND("KT_Eqn7", P, P),
    KT_BIND_COMPS("KT_Eqn8", Z, PUMPIN.Z, PUMPIN.ComponentList()),
    KT_BIND("KT_Eqn9", H, HL),
    KT_BIND("KT_Eqn10", RHOL, RHOL),
};

// The electrolyte liquid gives the outlet's composition and its overall enthalpy is HL.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteLiquid[] = {
    KT_BIND("KT_Eqn11", T, T),
    KT_BIND("KT_Eqn12", P, P),
    KT_BIND_COMPS("KT_Eqn13", X, LIQOUT.Z, LIQOUT.ComponentList()),
    KT_BIND("KT_Eqn14", H, HL),
    KT_BIND("KT_Eqn15", RHOL, RHOL),
    KT_BIND_COMPS("KT_Eqn16", GEN, GEN, ComponentList()),
};

// Two liquids come out of this block and no merged one: the table fills HL1, HL2, RHOL1 and RHOL2
// but neither HL nor RHOL. The Liquid-FreeWater branch has to combine them before RHOL can serve
// for the outlet volumes.
const Binding<KT_PROPS_LWE, M> kFreeWater[] = {
    KT_BIND("KT_Eqn17", T, T),
    KT_BIND("KT_Eqn18", P, P),
    KT_BIND_COMPS("KT_Eqn19", X1, X1, ComponentList()),
    KT_BIND_COMPS("KT_Eqn20", X2, X2, ComponentList()),
    KT_BIND_COMPS("KT_Eqn21", Z, PUMPIN.Z, PUMPIN.ComponentList()),
    KT_BIND("KT_Eqn22", HL1, HL1),
    KT_BIND("KT_Eqn23", HL2, HL2),
    KT_BIND("KT_Eqn24", LF1, LF1),
    KT_BIND("KT_Eqn25", LF2, LF2),
    KT_BIND("KT_Eqn26", RHOL1, RHOL1),
    KT_BIND("KT_Eqn27", RHOL2, RHOL2),
};

const Binding<KT_PROPS_FLASH2, M> kFlash2[] = {
    KT_BIND("KT_Eqn28", T, T),
    KT_BIND("KT_Eqn29", P, P),
    KT_BIND_COMPS("KT_Eqn30", Y, Y, ComponentList()),
    KT_BIND_COMPS("KT_Eqn31", X, X, ComponentList()),
    KT_BIND_COMPS("KT_Eqn32", Z, PUMPIN.Z, PUMPIN.ComponentList()),
    KT_BIND("KT_Eqn33", HL, HL),
    KT_BIND("KT_Eqn34", HV, HV),
    KT_BIND("KT_Eqn35", LF, LF),
    KT_BIND("KT_Eqn36", VF, VF),
    KT_BIND("KT_Eqn37", RHOV, RHOV),
    KT_BIND("KT_Eqn38", RHOL, RHOL),
};

// Here the electrolyte flash's liquid enthalpy is HL and its true composition ZT.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2[] = {
    KT_BIND("KT_Eqn39", T, T),
    KT_BIND("KT_Eqn40", P, P),
    KT_BIND_COMPS("KT_Eqn41", Y, Y, ComponentList()),
    KT_BIND_COMPS("KT_Eqn42", X, X, ComponentList()),
    KT_BIND_COMPS("KT_Eqn43", ZT, ZT, ComponentList()),
    KT_BIND("KT_Eqn44", HL, HL),
    KT_BIND("KT_Eqn45", HV, HV),
    KT_BIND("KT_Eqn46", LF, LF),
    KT_BIND("KT_Eqn47", VF, VF),
    KT_BIND("KT_Eqn48", RHOV, RHOV),
    KT_BIND("KT_Eqn49", RHOL, RHOL),
    KT_BIND_COMPS("KT_Eqn50", GEN, GEN, ComponentList()),
};

// The macros take only equation names, so the order of the names decides which relation carries
// which one. kFlash2W goes through the same two macros, so both blocks must offer the members they
// use.
const Binding<KT_PROPS_FLASH3, M> kFlash3[] = {
    KT_BIND_THREE_PHASES("KT_Eqn51", "KT_Eqn52", "KT_Eqn53", "KT_Eqn54", "KT_Eqn55", "KT_Eqn56", "KT_Eqn57",
                         "KT_Eqn58", "KT_Eqn59", "KT_Eqn60", "KT_Eqn61", "KT_Eqn62"),
    KT_BIND_THREE_DENSITIES("KT_Eqn63", "KT_Eqn64", "KT_Eqn65")};

const Binding<KT_PROPS_FLASH2W, M> kFlash2W[] = {
    KT_BIND_THREE_PHASES("KT_Eqn66", "KT_Eqn67", "KT_Eqn68", "KT_Eqn69", "KT_Eqn70", "KT_Eqn71", "KT_Eqn72",
                         "KT_Eqn73", "KT_Eqn74", "KT_Eqn75", "KT_Eqn76", "KT_Eqn77"),
    KT_BIND_THREE_DENSITIES("KT_Eqn78", "KT_Eqn79", "KT_Eqn80")};

}  // namespace

// Both passes run this one body, so a statement added, moved or made conditional here changes the
// count and the symbolic equations together. An option must read the same in both passes or the
// two would disagree.
template <class Pass>
void KT_PUMPAROUND::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    auto& comps = ComponentList();
    const char* v = x.read(VALIDPHASES);
    const char* tc = x.read(TRUECOMPS);
    const bool plain = Is(tc, "No");
    const bool electrolyte = Is(tc, "Yes");

    // All eight calls are made whatever the options say, with the choice passed in as a condition.
    // The conditions exclude one another: "Vapor-Liquid" with TRUECOMPS at "Yes" gives a true one
    // to PEFLASH2 alone. A new phase option needs a line here, a table above and a branch below.
    kt::attach::Bind(x, *this, PVAP, Is(v, "Vapor-Only"), kVapor);
    kt::attach::Bind(x, *this, PLIQ, Is(v, "Liquid-Only") && plain, kLiquid);
    kt::attach::Bind(x, *this, PELIQ, Is(v, "Liquid-Only") && electrolyte, kElectrolyteLiquid);
    kt::attach::Bind(x, *this, PLIQW, Is(v, "Liquid-FreeWater"), kFreeWater);
    kt::attach::Bind(x, *this, PFLASH2, Is(v, "Vapor-Liquid") && plain, kFlash2);
    kt::attach::Bind(x, *this, PEFLASH2, Is(v, "Vapor-Liquid") && electrolyte, kElectrolyteFlash2);
    kt::attach::Bind(x, *this, PFLASH3, Is(v, "Vapor-Liquid-Liquid"), kFlash3);
    kt::attach::Bind(x, *this, PFLASH2W, Is(v, "Vapor-Liquid-FreeWater"), kFlash2W);

    auto st = kt::attach::StatementsOf(x, *this);
    st.MoleBalance(plain, "KT_Eqn81", "KT_Eqn82", "KT_Eqn83");

    // Outlets and the energy balance per mole of feed. An outlet of an absent phase takes the
    // inlet's composition and the present phase's enthalpy and density.
    x.stmt([&] {
        auto feed = [&](const char* c) { return at(PUMPIN.Z, c); };
        auto& feedComps = PUMPIN.ComponentList();
        // One phase: H_in + H_DIFF = H_out.
        auto onePhase = [&](const char* name, KT_MATERIALPORT& port) {
            // Enthalpies are per mole, so no flow appears. With PUMPIN.H at -100 and H_DIFF at 5
            // the outlet must be at -95, since -100 + 95 + 5 = 0.
            x.eq(name, Plus(Minus(PUMPIN.H, port.H), H_DIFF));
        };
        if (Is(v, "Vapor-Only")) {
            x.eq("KT_Eqn84", Equals(VAPOUT.AV, 1.0));
            x.eq("KT_Eqn85", Equals(VAPOUT.F, PUMPIN.F));
            // Both walks the names found in each of its lists, so a component known to only one
            // side gets no equation instead of a failed lookup.
            x.each(Both(VAPOUT.ComponentList(), feedComps),
                   [&](const char* c) { x.eq("KT_Eqn86", Equals(at(VAPOUT.Z, c), feed(c))); });
            x.eq("KT_Eqn87", Equals(VAPOUT.H, HV));
            // The molar volume is stated as a product, which avoids dividing by the density: with
            // RHOV at 0.04, VAPOUT.V must be 25.
            x.eq("KT_Eqn88", Equals(1.0, Times(VAPOUT.V, RHOV)));
            // HV and RHOV go to the liquid outlet because the vapour table is the only one bound
            // here, and it leaves HL and RHOL without an equation.
            st.Outlet(LIQOUT, {"KT_Eqn89", "KT_Eqn90", "KT_Eqn91", "KT_Eqn92"}, feedComps, feed, HV, RHOV);
            onePhase("KT_Eqn93", VAPOUT);
        } else if (Is(v, "Liquid-Only")) {
            x.eq("KT_Eqn94", Equals(LIQOUT.AV, 1.0));
            if (plain) {
                x.eq("KT_Eqn95", Equals(LIQOUT.F, PUMPIN.F));
                x.each(Both(LIQOUT.ComponentList(), feedComps),
                       [&](const char* c) { x.eq("KT_Eqn96", Equals(at(LIQOUT.Z, c), feed(c))); });
            } else {
                x.eq("KT_Eqn97", Equals(LIQOUT.F, FT));
                x.each(Both(feedComps, LIQOUT.ComponentList(), comps), [&](const char* c) {
                    // Reactions change the mole total, so the balance runs from PUMPIN.F to FT,
                    // with GEN counted per mole of FT. For F = 100, a feed fraction of 0.3, FT =
                    // 125 and GEN = 0.02, the outlet fraction is 30/125 + 0.02 = 0.26.
                    x.eq("KT_Eqn98",
                         Equals(Times(PUMPIN.F, feed(c)), Times(FT, Minus(at(LIQOUT.Z, c), at(GEN, c)))));
                });
            }
            x.eq("KT_Eqn99", Equals(LIQOUT.H, HL));
            x.eq("KT_Eqn100", Equals(1.0, Times(LIQOUT.V, RHOL)));
            st.Outlet(VAPOUT, {"KT_Eqn101", "KT_Eqn102", "KT_Eqn103", "KT_Eqn104"}, feedComps, feed, HL, RHOL);
            onePhase("KT_Eqn105", LIQOUT);
        } else if (Is(v, "Liquid-FreeWater")) {
            x.eq("KT_Eqn106", Equals(LIQOUT.AV, 1.0));
            x.eq("KT_Eqn107", Equals(LIQOUT.F, PUMPIN.F));
            st.LiquidShare("KT_Eqn108", 190596976);
            st.MixedLiquid("KT_Eqn109", "KT_Eqn110");
            st.MixedDensity("KT_Eqn111");
            x.eq("KT_Eqn112", Equals(1.0, Times(LIQOUT.V, RHOL)));
            x.eq("KT_Eqn113", Equals(VAPOUT.AV, 1.0));
            x.each(Both(VAPOUT.ComponentList(), feedComps),
                   [&](const char* c) { x.eq("KT_Eqn114", Equals(at(VAPOUT.Z, c), feed(c))); });
            // There is no single HL in this case, so the absent vapour's enthalpy is composed from
            // the two liquids directly.
            x.eq("KT_Eqn115", Equals(VAPOUT.H, st.Split(HL1, HL2)));
            x.eq("KT_Eqn116", Equals(1.0, Times(VAPOUT.V, RHOL)));
            onePhase("KT_Eqn117", LIQOUT);
        } else if (Is(v, "Vapor-Liquid")) {
            x.eq("KT_Eqn118", Equals(LIQOUT.AV, 1.0));
            if (plain) {
                x.eq("KT_Eqn119", Equals(LIQOUT.F, Times(LF, PUMPIN.F)));
            } else {
                // With true components the phase fractions refer to FT, so PUMPIN.F would be the
                // wrong base here.
                x.eq("KT_Eqn120", Equals(LIQOUT.F, Times(LF, FT)));
                x.each(Both(feedComps, comps), [&](const char* c) {
                    // This is the balance of KT_Eqn98 written on ZT, the composition over both
                    // phases. The liquid outlet carries only X here, so its Z cannot close the
                    // balance.
                    x.eq("KT_Eqn121", Equals(Times(PUMPIN.F, feed(c)), Times(FT, Minus(at(ZT, c), at(GEN, c)))));
                });
            }
            x.each(Both(LIQOUT.ComponentList(), comps),
                   [&](const char* c) { x.eq("KT_Eqn122", Equals(at(LIQOUT.Z, c), at(X, c))); });
            x.eq("KT_Eqn123", Equals(LIQOUT.H, HL));
            x.eq("KT_Eqn124", Equals(1.0, Times(LIQOUT.V, RHOL)));
            st.VapourOutlet({"KT_Eqn125", "KT_Eqn126", "KT_Eqn127", "KT_Eqn128"});
            st.Energy("KT_Eqn129");
        } else if (Is(v, "Vapor-Liquid-Liquid") || Is(v, "Vapor-Liquid-FreeWater")) {
            // The outlet takes both liquids together. With LF1 = 0.3 and LF2 = 0.1, LF is 0.4, and
            // a feed of 100 sends 40 to LIQOUT.
            x.eq("KT_Eqn130", Equals(LF, Plus(LF1, LF2)));
            x.eq("KT_Eqn131", Equals(LIQOUT.AV, 1.0));
            x.eq("KT_Eqn132", Equals(LIQOUT.F, Times(LF, PUMPIN.F)));
            st.LiquidShare("KT_Eqn133", 190608408);
            st.MixedLiquid("KT_Eqn134", "KT_Eqn135");
            st.MixedDensity("KT_Eqn136");
            x.eq("KT_Eqn137", Equals(1.0, Times(LIQOUT.V, RHOL)));
            st.VapourOutlet({"KT_Eqn138", "KT_Eqn139", "KT_Eqn140", "KT_Eqn141"});
            st.Energy("KT_Eqn142");
        }
    });

    // From here on the statements stand outside the phase branches and so hold for each phase
    // option alike.
    st.OutletConditions({"KT_Eqn143", "KT_Eqn144", "KT_Eqn145", "KT_Eqn146", "KT_Eqn147"});
    // The heat streams carry the specified duty.
    x.stmt([&] { st.HeatPorts("KT_Eqn148", QR); });
    st.OpenHeatPort("KT_Eqn149", "KT_Eqn150");
    x.stmt([&] {
        kt::heat::SpecifiedDuty(x, "KT_Eqn151", 190616752, *this, T, Q);
    });
    st.DutyPerMoleAndPressureDrop("KT_Eqn152", 190617352, "KT_Eqn153", 190617984);
}

// The template's body is in this source file, so other sources can link only to the two versions
// named here. A further pass type needs its own line.
template void KT_PUMPAROUND::EquationSection(kt::CountPass<KT_PUMPAROUND>&);
template void KT_PUMPAROUND::EquationSection(kt::SymbolicPass<KT_PUMPAROUND>&);
