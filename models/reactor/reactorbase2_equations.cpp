// The reactor vessel's equations, stated once for the counting and the symbolic pass.
#include "kt_base.h"
#include "kt_procedures.h"
#include "property_bindings.h"
#include "reactorbase2.h"
#include "reactorbase2_ranges.h"
#include "vessel_statements.h"

using namespace kt::op;

namespace {

using kt::at;
using kt::Is;
using kt::mem;
using kt::Over;

// The ties of the property sub-models to the vessel, one statement per row, block by block: each
// member of element 1 of the block's array (found by the catalogue's labels) against the vessel's
// operand, the compositions over the components the element shares with the vessel.
// clang-format off
const kt::attach::Binding<KT_PROPS_SOLID, KT_REACTORBASE2> kPSOLI[] = {
    KT_BIND("KT_Eqn10", H, HIN),
    KT_BIND("KT_Eqn11", P, PIN),
    KT_BIND_COMPS("KT_Eqn12", Z, ZIN, ComponentList()),
    KT_BIND("KT_Eqn13", T, TIN),
    KT_BIND("KT_Eqn14", RHOS, RHOIN),
};
// A single-phase feed ties its phase density straight to RHOIN, so EquationSection needs no mixing
// equation for it.
const kt::attach::Binding<KT_PROPS_VAPOR, KT_REACTORBASE2> kPVAPI[] = {
    KT_BIND("KT_Eqn15", H, HIN),
    KT_BIND("KT_Eqn16", P, PIN),
    KT_BIND_COMPS("KT_Eqn17", Z, ZIN, ComponentList()),
    KT_BIND("KT_Eqn18", T, TIN),
    KT_BIND("KT_Eqn19", RHOV, RHOIN),
};
// Used only when TRUECOMPS is "No"; with "Yes" the same five vessel operands are tied to PELIQI
// instead.
const kt::attach::Binding<KT_PROPS_LIQUID, KT_REACTORBASE2> kPLIQI[] = {
    KT_BIND("KT_Eqn20", H, HIN),
    KT_BIND("KT_Eqn21", P, PIN),
    KT_BIND_COMPS("KT_Eqn22", Z, ZIN, ComponentList()),
    KT_BIND("KT_Eqn23", T, TIN),
    KT_BIND("KT_Eqn24", RHOL, RHOIN),
};
// The element is an electrolyte flash, yet only its liquid density is tied, since a Liquid-Only
// feed has no vapour to report.
const kt::attach::Binding<KT_PROPS_EFLASH, KT_REACTORBASE2> kPELIQI[] = {
    KT_BIND("KT_Eqn25", H, HIN),
    KT_BIND("KT_Eqn26", P, PIN),
    KT_BIND_COMPS("KT_Eqn27", Z, ZIN, ComponentList()),
    KT_BIND("KT_Eqn28", T, TIN),
    KT_BIND("KT_Eqn29", RHOL, RHOIN),
};
// There is no row for RHOIN: the two liquid shares and densities are combined by KT_Eqn262. Shares
// of 0.5 each at densities 1000 and 500 give a specific volume of 0.0015 and so RHOIN of about
// 667.
const kt::attach::Binding<KT_PROPS_LWE, KT_REACTORBASE2> kPLIQWI[] = {
    KT_BIND("KT_Eqn30", H, HIN),
    KT_BIND("KT_Eqn31", P, PIN),
    KT_BIND_COMPS("KT_Eqn32", Z, ZIN, ComponentList()),
    KT_BIND("KT_Eqn33", T, TIN),
    KT_BIND_COMPS("KT_Eqn34", X1, X1IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn35", X2, X2IN, ComponentList()),
    KT_BIND("KT_Eqn36", LF1, LF1IN),
    KT_BIND("KT_Eqn37", LF2, LF2IN),
    KT_BIND("KT_Eqn38", RHOL1, RHOL1IN),
    KT_BIND("KT_Eqn39", RHOL2, RHOL2IN),
};
// RHOIN follows from VFIN, LFIN and the two phase densities through KT_Eqn263.
const kt::attach::Binding<KT_PROPS_FLASH2, KT_REACTORBASE2> kPFLASH2I[] = {
    KT_BIND("KT_Eqn40", H, HIN),
    KT_BIND("KT_Eqn41", P, PIN),
    KT_BIND_COMPS("KT_Eqn42", Z, ZIN, ComponentList()),
    KT_BIND("KT_Eqn43", T, TIN),
    KT_BIND_COMPS("KT_Eqn44", X, XIN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn45", Y, YIN, ComponentList()),
    KT_BIND("KT_Eqn46", VF, VFIN),
    KT_BIND("KT_Eqn47", LF, LFIN),
    KT_BIND("KT_Eqn48", RHOV, RHOVIN),
    KT_BIND("KT_Eqn49", RHOL, RHOLIN),
};
// Ties the same ten pairs as kPFLASH2I, but on the electrolyte flash type. A vessel operand
// changed in one table normally has to change in the other.
const kt::attach::Binding<KT_PROPS_EFLASH, KT_REACTORBASE2> kPEFLASH2I[] = {
    KT_BIND("KT_Eqn50", H, HIN),
    KT_BIND("KT_Eqn51", P, PIN),
    KT_BIND_COMPS("KT_Eqn52", Z, ZIN, ComponentList()),
    KT_BIND("KT_Eqn53", T, TIN),
    KT_BIND_COMPS("KT_Eqn54", X, XIN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn55", Y, YIN, ComponentList()),
    KT_BIND("KT_Eqn56", VF, VFIN),
    KT_BIND("KT_Eqn57", LF, LFIN),
    KT_BIND("KT_Eqn58", RHOV, RHOVIN),
    KT_BIND("KT_Eqn59", RHOL, RHOLIN),
};
// Three phases each bring a share, a composition and a density; KT_Eqn264 turns the shares and
// densities into RHOIN.
const kt::attach::Binding<KT_PROPS_FLASH3, KT_REACTORBASE2> kPFLASH3I[] = {
    KT_BIND("KT_Eqn60", H, HIN),
    KT_BIND("KT_Eqn61", P, PIN),
    KT_BIND_COMPS("KT_Eqn62", Z, ZIN, ComponentList()),
    KT_BIND("KT_Eqn63", T, TIN),
    KT_BIND_COMPS("KT_Eqn64", X1, X1IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn65", X2, X2IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn66", Y, YIN, ComponentList()),
    KT_BIND("KT_Eqn67", VF, VFIN),
    KT_BIND("KT_Eqn68", LF1, LF1IN),
    KT_BIND("KT_Eqn69", LF2, LF2IN),
    KT_BIND("KT_Eqn70", RHOV, RHOVIN),
    KT_BIND("KT_Eqn71", RHOL1, RHOL1IN),
    KT_BIND("KT_Eqn72", RHOL2, RHOL2IN),
};
// The same thirteen pairs as kPFLASH3I, for the option whose second liquid is free water.
const kt::attach::Binding<KT_PROPS_FLASH2W, KT_REACTORBASE2> kPFLASH2WI[] = {
    KT_BIND("KT_Eqn73", H, HIN),
    KT_BIND("KT_Eqn74", P, PIN),
    KT_BIND_COMPS("KT_Eqn75", Z, ZIN, ComponentList()),
    KT_BIND("KT_Eqn76", T, TIN),
    KT_BIND_COMPS("KT_Eqn77", X1, X1IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn78", X2, X2IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn79", Y, YIN, ComponentList()),
    KT_BIND("KT_Eqn80", VF, VFIN),
    KT_BIND("KT_Eqn81", LF1, LF1IN),
    KT_BIND("KT_Eqn82", LF2, LF2IN),
    KT_BIND("KT_Eqn83", RHOV, RHOVIN),
    KT_BIND("KT_Eqn84", RHOL1, RHOL1IN),
    KT_BIND("KT_Eqn85", RHOL2, RHOL2IN),
};
// In each row the sub-model's member comes first and the vessel's operand second, even where the
// names are equal. RHOS is tied directly to RHO, which is why the product port states no density
// equation for Solid-Only.
const kt::attach::Binding<KT_PROPS_SOLID, KT_REACTORBASE2> kPSOL[] = {
    KT_BIND("KT_Eqn86", T, T),
    KT_BIND("KT_Eqn87", P, P),
    KT_BIND_COMPS("KT_Eqn88", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn89", H, H),
    KT_BIND("KT_Eqn90", RHOS, RHO),
};
// The enthalpy goes to HV rather than H_OUT; KT_Eqn185 passes it on. The product's RHO likewise
// comes from RHOV through KT_Eqn339.
const kt::attach::Binding<KT_PROPS_VAPOR, KT_REACTORBASE2> kPVAP[] = {
    KT_BIND("KT_Eqn91", T, T),
    KT_BIND("KT_Eqn92", P, P),
    KT_BIND_COMPS("KT_Eqn93", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn94", H, HV),
    KT_BIND("KT_Eqn95", RHOV, RHOV),
};
// HL reaches H_OUT through KT_Eqn186 and RHOL reaches RHO through KT_Eqn342.
const kt::attach::Binding<KT_PROPS_LIQUID, KT_REACTORBASE2> kPLIQ[] = {
    KT_BIND("KT_Eqn96", T, T),
    KT_BIND("KT_Eqn97", P, P),
    KT_BIND_COMPS("KT_Eqn98", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn99", H, HL),
    KT_BIND("KT_Eqn100", RHOL, RHOL),
};
// Unlike the other Liquid-Only table, this one ties Z_OUT to the flash's liquid composition X. It
// also brings GEN into the vessel, where the true-component balances and outlet flows use it.
const kt::attach::Binding<KT_PROPS_EFLASH, KT_REACTORBASE2> kPELIQ[] = {
    KT_BIND("KT_Eqn101", T, T),
    KT_BIND("KT_Eqn102", P, P),
    KT_BIND_COMPS("KT_Eqn103", X, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn104", HL, HL),
    KT_BIND("KT_Eqn105", RHOL, RHOL),
    KT_BIND_COMPS("KT_Eqn106", GEN, GEN, ComponentList()),
};
// The overall enthalpy is tied straight to H_OUT, so no equation for it is stated later. The
// separate HL1, HL2, MWL1 and MWL2 are needed for the mixed HL and MWL.
const kt::attach::Binding<KT_PROPS_LWE, KT_REACTORBASE2> kPLIQW[] = {
    KT_BIND("KT_Eqn107", T, T),
    KT_BIND("KT_Eqn108", P, P),
    KT_BIND_COMPS("KT_Eqn109", Z, Z_OUT, ComponentList()),
    KT_BIND_COMPS("KT_Eqn110", X1, X1, ComponentList()),
    KT_BIND_COMPS("KT_Eqn111", X2, X2, ComponentList()),
    KT_BIND("KT_Eqn112", LF1, LF1),
    KT_BIND("KT_Eqn113", LF2, LF2),
    KT_BIND("KT_Eqn114", HL1, HL1),
    KT_BIND("KT_Eqn115", HL2, HL2),
    KT_BIND("KT_Eqn116", H, H_OUT),
    KT_BIND("KT_Eqn117", RHOL1, RHOL1),
    KT_BIND("KT_Eqn118", RHOL2, RHOL2),
    KT_BIND("KT_Eqn119", MWL1, MWL1),
    KT_BIND("KT_Eqn120", MWL2, MWL2),
};
// MWL is tied because KT_Eqn283 and KT_Eqn284 convert the liquid outlet flows with it.
const kt::attach::Binding<KT_PROPS_FLASH2, KT_REACTORBASE2> kPFLASH2[] = {
    KT_BIND("KT_Eqn121", T, T),
    KT_BIND("KT_Eqn122", P, P),
    KT_BIND_COMPS("KT_Eqn123", Z, Z_OUT, ComponentList()),
    KT_BIND_COMPS("KT_Eqn124", X, X, ComponentList()),
    KT_BIND_COMPS("KT_Eqn125", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn126", VF, VF),
    KT_BIND("KT_Eqn127", LF, LF),
    KT_BIND("KT_Eqn128", HL, HL),
    KT_BIND("KT_Eqn129", HV, HV),
    KT_BIND("KT_Eqn130", H, H_OUT),
    KT_BIND("KT_Eqn131", RHOV, RHOV),
    KT_BIND("KT_Eqn132", RHOL, RHOL),
    KT_BIND("KT_Eqn133", MWL, MWL),
};
// Z_OUT is tied to ZT here, where the plain flash uses Z, and a GEN row is added; otherwise the
// pairs are those of kPFLASH2.
const kt::attach::Binding<KT_PROPS_EFLASH, KT_REACTORBASE2> kPEFLASH2[] = {
    KT_BIND("KT_Eqn134", T, T),
    KT_BIND("KT_Eqn135", P, P),
    KT_BIND_COMPS("KT_Eqn136", ZT, Z_OUT, ComponentList()),
    KT_BIND_COMPS("KT_Eqn137", X, X, ComponentList()),
    KT_BIND_COMPS("KT_Eqn138", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn139", VF, VF),
    KT_BIND("KT_Eqn140", LF, LF),
    KT_BIND("KT_Eqn141", HL, HL),
    KT_BIND("KT_Eqn142", HV, HV),
    KT_BIND("KT_Eqn143", H, H_OUT),
    KT_BIND("KT_Eqn144", RHOV, RHOV),
    KT_BIND("KT_Eqn145", RHOL, RHOL),
    KT_BIND("KT_Eqn146", MWL, MWL),
    KT_BIND_COMPS("KT_Eqn147", GEN, GEN, ComponentList()),
};
// The element gives no values for the combined liquid: X, HL, RHOL and MWL come from the mixing
// equations KT_Eqn193 to KT_Eqn196, and LF from the shares or the holdups.
const kt::attach::Binding<KT_PROPS_FLASH3, KT_REACTORBASE2> kPFLASH3[] = {
    KT_BIND("KT_Eqn148", T, T),
    KT_BIND("KT_Eqn149", P, P),
    KT_BIND_COMPS("KT_Eqn150", Z, Z_OUT, ComponentList()),
    KT_BIND_COMPS("KT_Eqn151", X1, X1, ComponentList()),
    KT_BIND_COMPS("KT_Eqn152", X2, X2, ComponentList()),
    KT_BIND_COMPS("KT_Eqn153", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn154", VF, VF),
    KT_BIND("KT_Eqn155", LF1, LF1),
    KT_BIND("KT_Eqn156", LF2, LF2),
    KT_BIND("KT_Eqn157", HL1, HL1),
    KT_BIND("KT_Eqn158", HL2, HL2),
    KT_BIND("KT_Eqn159", HV, HV),
    KT_BIND("KT_Eqn160", H, H_OUT),
    KT_BIND("KT_Eqn161", RHOV, RHOV),
    KT_BIND("KT_Eqn162", RHOL1, RHOL1),
    KT_BIND("KT_Eqn163", RHOL2, RHOL2),
    KT_BIND("KT_Eqn164", MWL1, MWL1),
    KT_BIND("KT_Eqn165", MWL2, MWL2),
};
// The same eighteen pairs as kPFLASH3 under their own labels, so the equations that follow can
// treat both options alike.
const kt::attach::Binding<KT_PROPS_FLASH2W, KT_REACTORBASE2> kPFLASH2W[] = {
    KT_BIND("KT_Eqn166", T, T),
    KT_BIND("KT_Eqn167", P, P),
    KT_BIND_COMPS("KT_Eqn168", Z, Z_OUT, ComponentList()),
    KT_BIND_COMPS("KT_Eqn169", X1, X1, ComponentList()),
    KT_BIND_COMPS("KT_Eqn170", X2, X2, ComponentList()),
    KT_BIND_COMPS("KT_Eqn171", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn172", VF, VF),
    KT_BIND("KT_Eqn173", LF1, LF1),
    KT_BIND("KT_Eqn174", LF2, LF2),
    KT_BIND("KT_Eqn175", HL1, HL1),
    KT_BIND("KT_Eqn176", HL2, HL2),
    KT_BIND("KT_Eqn177", HV, HV),
    KT_BIND("KT_Eqn178", H, H_OUT),
    KT_BIND("KT_Eqn179", RHOV, RHOV),
    KT_BIND("KT_Eqn180", RHOL1, RHOL1),
    KT_BIND("KT_Eqn181", RHOL2, RHOL2),
    KT_BIND("KT_Eqn182", MWL1, MWL1),
    KT_BIND("KT_Eqn183", MWL2, MWL2),
};
// clang-format on

// One statement per row; the block's condition is tested afresh for each, and element 1 is
// reached only while it holds. A missing element (the options changed after the assignments)
// fails the pass, the lookup naming it.
template <class Pass, class A, class Sub, size_t N, class C>
void Ties(Pass& x, KT_REACTORBASE2& m, A& array, C&& holds, const kt::attach::Binding<Sub, KT_REACTORBASE2> (&rows)[N])
{
    for (const auto& row : rows)
        x.stmt([&] {
            if (!holds()) return;
            Sub* e = at(array, 1);
            if (!e) return x.fail();
            // A plain row has no component set and gives one equation with a null component. A
            // composition row gives one equation per shared component: an element with A, B and C
            // against a vessel with A and B gives two.
            if (!row.also) return x.eq(row.name, Equals(row.member(*e, nullptr), row.operand(m, nullptr)));
            x.each(kt::StrRange{&e->ComponentList(), row.also(m)},
                   [&](const char* c) { x.eq(row.name, Equals(row.member(*e, c), row.operand(m, c))); });
        });
}

}  // namespace

// Goes from the property ties through the holdup, outlet and energy statements to the vessel
// geometry, the ports and the solids. Each x.stmt block tests the options and states only the
// equations that apply, so both passes must take the same branches for the count to fit the
// equations. Many variables are closed by different equations depending on the option, so adding
// an equation to one branch means checking where that variable is already fixed.
template <class Pass>
void KT_REACTORBASE2::EquationSection(Pass& x)
{
    auto& comps = ComponentList();
    // Reads on every call, so the conditions given to Ties see the current option for each row.
    auto phases = [&] { return static_cast<const char*>(x.read(VALIDPHASES)); };
    auto truecomps = [&] { return static_cast<const char*>(x.read(TRUECOMPS)); };
    auto rtype = [&] { return static_cast<const char*>(x.read(RTYPE)); };
    // Tests made left to right, stopping at the first that fails.
    auto holdup = [&](const char* v, const char* tc = nullptr) {
        // v and tc are copied into the returned test because they are parameters, already gone
        // when Ties calls it.
        return [=] { return Is(phases(), v) && (!tc || Is(truecomps(), tc)); };
    };
    // Adds to the holdup test that the reactor is a PFR with more than one feed; a single feed
    // already brings its own state on its port. NS is read only after the other tests pass.
    auto inlet = [&](const char* v, const char* tc = nullptr) {
        return [=, this, &x] {
            return Is(phases(), v) && (!tc || Is(truecomps(), tc)) && Is(rtype(), "PFR") && x.read(NS) > 1;
        };
    };
    // Each condition must be the one IndexSets used to size the same array. If the test here holds
    // while the set is empty, element 1 is not found and Ties fails the pass.
    Ties(x, *this, PSOLI, inlet("Solid-Only"), kPSOLI);
    Ties(x, *this, PVAPI, inlet("Vapor-Only"), kPVAPI);
    Ties(x, *this, PLIQI, inlet("Liquid-Only", "No"), kPLIQI);
    Ties(x, *this, PELIQI, inlet("Liquid-Only", "Yes"), kPELIQI);
    Ties(x, *this, PLIQWI, inlet("Liquid-FreeWater"), kPLIQWI);
    Ties(x, *this, PFLASH2I, inlet("Vapor-Liquid", "No"), kPFLASH2I);
    Ties(x, *this, PEFLASH2I, inlet("Vapor-Liquid", "Yes"), kPEFLASH2I);
    Ties(x, *this, PFLASH3I, inlet("Vapor-Liquid-Liquid"), kPFLASH3I);
    Ties(x, *this, PFLASH2WI, inlet("Vapor-Liquid-FreeWater"), kPFLASH2WI);
    Ties(x, *this, PSOL, holdup("Solid-Only"), kPSOL);
    Ties(x, *this, PVAP, holdup("Vapor-Only"), kPVAP);
    Ties(x, *this, PLIQ, holdup("Liquid-Only", "No"), kPLIQ);
    Ties(x, *this, PELIQ, holdup("Liquid-Only", "Yes"), kPELIQ);
    Ties(x, *this, PLIQW, holdup("Liquid-FreeWater"), kPLIQW);
    Ties(x, *this, PFLASH2, holdup("Vapor-Liquid", "No"), kPFLASH2);
    Ties(x, *this, PEFLASH2, holdup("Vapor-Liquid", "Yes"), kPEFLASH2);
    Ties(x, *this, PFLASH3, holdup("Vapor-Liquid-Liquid"), kPFLASH3);
    Ties(x, *this, PFLASH2W, holdup("Vapor-Liquid-FreeWater"), kPFLASH2W);

    // From here on the phase and reactor type are read once and shared by all later blocks, unlike
    // in the ties above.
    const char* v = phases();
    const char* rt = rtype();
    const bool cstr = Is(rt, "CSTR");
    const bool pfr = Is(rt, "PFR");
    // Neither of these two types holds material, so they share the outlet flow equations; the
    // stirred tank has its own.
    const bool flowThrough = Is(rt, "Instantaneous") || pfr;
    const bool twoLiquidsAndVapour = Is(v, "Vapor-Liquid-Liquid") || Is(v, "Vapor-Liquid-FreeWater");
    // The three-phase options count as vapour-liquid as well, so they take the same outlet ramps
    // and product equations.
    const bool vapourLiquid = Is(v, "Vapor-Liquid") || twoLiquidsAndVapour;
    // Rates per model time unit to rates per hour.
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
    auto av = [&](const char* phase) { return at(AV, phase); };
    // BETA first + (1 - BETA) second, the 1 an integer.
    auto split = [&](auto&& first, auto&& second) { return Plus(Times(BETA, first), Times(Minus(1, BETA), second)); };
    auto sumZ = [&] { return Sigma(Over(comps), [&](const char* i) { return at(Z_OUT, i); }); };
    auto sumMC = [&] { return Sigma(Over(comps), [&](const char* i) { return at(MC, i); }); };

    // Holdup enthalpy of the single-phase options.
    x.stmt([&] {
        // No branch is needed for the other options: their property tables already tie the
        // sub-model's H to H_OUT, and a second equation would fix it twice.
        if (Is(v, "Solid-Only")) x.eq("KT_Eqn184", Minus(H_OUT, H));
        else if (Is(v, "Vapor-Only")) x.eq("KT_Eqn185", Minus(H_OUT, HV));
        else if (Is(v, "Liquid-Only")) x.eq("KT_Eqn186", Minus(H_OUT, HL));
    });

    // The liquid split and the mixed liquid of two liquids.
    x.stmt([&] {
        auto mixed = [&](const char* density, const char* composition, const char* enthalpy, const char* weight) {
            // Specific volumes add, not densities: BETA 0.25 with RHOL1 1000 and RHOL2 500 gives
            // 0.00025 + 0.0015 = 0.00175, so RHOL is about 571. Composition, enthalpy and
            // molecular weight below are plain weighted means.
            x.eq(density, Minus(1.0, Times(RHOL, Plus(Divide(BETA, RHOL1), Divide(Minus(1, BETA), RHOL2)))));
            x.each(Over(comps), [&](const char* c) {
                x.eq(composition, Minus(at(X, c), split(at(X1, c), at(X2, c))));
            });
            x.eq(enthalpy, Minus(HL, split(HL1, HL2)));
            x.eq(weight, Minus(MWL, split(MWL1, MWL2)));
        };
        if (Is(v, "Liquid-FreeWater")) {
            // Without vapour the whole contents are liquid, so the first liquid's share of the
            // liquid is its share of the total.
            x.eq("KT_Eqn187", Minus(BETA, LF1));
            mixed("KT_Eqn188", "KT_Eqn189", "KT_Eqn190", "KT_Eqn191");
        } else if (twoLiquidsAndVapour) {
            // With vapour present LF1 is a share of everything, not of the liquid, so BETA has to
            // be formed from LF1 and LF.
            kt::call<KTProc_PDIVIDE>(x, "KT_Eqn192", 192306896, 0, [&](auto& a) {
                a.ref(LF1);
                a.ref(LF);
                a.ref(BETA);
            });
            mixed("KT_Eqn193", "KT_Eqn194", "KT_Eqn195", "KT_Eqn196");
            // The stirred tank is left out because there LF already follows from the holdup
            // equation KT_Eqn248.
            if (!cstr) x.eq("KT_Eqn197", Plus(LF, Plus(-1.0, VF)));
        }
    });

    // Tank volume: five per cent above the reactor's with the pressure setting on.
    x.stmt([&] {
        if (!cstr) return;
        // V_TANK is the upper limit of the liquid outlet ramp when vapour is present. With V = 10
        // it is 10.5 if PFLAG is set and 10 otherwise.
        if (x.read(PFLAG)) x.eq("KT_Eqn198", Minus(V_TANK, Times(1.05, V)));
        else x.eq("KT_Eqn199", Minus(V_TANK, V));
    });

    // Stirred tank: component balances and holdups; plug flow: the tube and the delayed feed.
    x.stmt([&] {
        if (cstr) {
            // The outlet composition balanced with one phase's overflow, closed by its sum.
            auto onePhase = [&](const char* balance, const char* holdups, const char* closure, auto& overflow) {
                x.each(Over(comps), [&](const char* i) {
                    // FOUT with ZOUT is the supply term and F_OUT with Z_OUT the draw. With FOUT
                    // 100, ZOUT 0.3, F_OUT 80, Z_OUT 0.25 and no overflow, the component builds up
                    // at 30 - 20 = 10 per hour.
                    x.eq(balance, Plus(perHour(Der(at(MC, i))),
                                       Minus(Times(Plus(F_OUT, overflow), at(Z_OUT, i)), Times(FOUT, at(ZOUT, i)))));
                });
                x.each(Over(comps), [&](const char* i) { x.eq(holdups, Minus(at(MC, i), Times(M, at(Z_OUT, i)))); });
                // With MC = M Z_OUT for each component, compositions that sum to 1 make M the sum
                // of the component holdups, so no separate total balance is stated.
                x.eq(closure, Plus(-1.0, sumZ()));
            };
            auto phaseHoldups = [&](const char* name) {
                x.each(Over(comps), [&](const char* i) {
                    x.eq(name, Minus(at(MC, i), Plus(Times(ML, at(X, i)), Times(MV, at(Y, i)))));
                });
            };
            // Holdups on true components: generation scaled by KTC, MC tied to MCP.
            auto trueHoldups = [&](const char* name) {
                // The TOL_MCP term keeps MC tied to GEN even when MCP is zero: MCP 0 and GEN 0.1
                // give MC = 0.1 TOL_MCP. Without generation MC is simply MCP.
                x.each(Over(comps), [&](const char* i) {
                    x.eq(name,
                         Minus(at(MC, i), Plus(Times(at(MCP, i), Plus(1.0, at(GEN, i))), Times(TOL_MCP, at(GEN, i)))));
                });
            };
            // Enters the MCP balances as a source in proportion to the total holdup M.
            auto generated = [&](const char* i) { return Times(Times(KTC, M), at(GEN, i)); };
            auto twoPhases = [&](const char* balance, const char* holdups, const char* closure) {
                x.each(Over(comps), [&](const char* i) {
                    // Each phase leaves with its own composition and its own overflow, so the draw
                    // is split into a liquid part at X and a vapour part at Y.
                    x.eq(balance, Plus(perHour(Der(at(MC, i))), Plus(Times(Plus(FL_OUT, FL_OVERFLOW), at(X, i)),
                                                                     Minus(Times(Plus(FV_OUT, FV_OVERFLOW), at(Y, i)),
                                                                           Times(FOUT, at(ZOUT, i))))));
                });
                phaseHoldups(holdups);
                // Closes on mass rather than on the sum of Z_OUT, since the holdups are formed
                // from X and Y and Z_OUT does not appear in them.
                x.eq(closure, Minus(M, sumMC()));
            };
            if (Is(v, "Solid-Only")) {
                onePhase("KT_Eqn200", "KT_Eqn201", "KT_Eqn202", FS_OVERFLOW);
            } else if (Is(v, "Vapor-Only")) {
                onePhase("KT_Eqn203", "KT_Eqn204", "KT_Eqn205", FV_OVERFLOW);
            } else if (Is(v, "Liquid-Only")) {
                if (Is(truecomps(), "YES")) {
                    x.each(Over(comps), [&](const char* i) {
                        // The derivative is that of MCP, not of MC; trueHoldups then links the
                        // two.
                        x.eq("KT_Eqn206",
                             Minus(perHour(Der(at(MCP, i))),
                                   Plus(Minus(Times(FOUT, at(ZOUT, i)), Times(Plus(F_OUT, FL_OVERFLOW), at(Z_OUT, i))),
                                        generated(i))));
                    });
                    trueHoldups("KT_Eqn207");
                    x.each(Over(comps),
                           [&](const char* i) { x.eq("KT_Eqn208", Minus(at(MC, i), Times(M, at(Z_OUT, i)))); });
                    x.eq("KT_Eqn209", Plus(-1.0, sumZ()));
                } else {
                    onePhase("KT_Eqn210", "KT_Eqn211", "KT_Eqn212", FL_OVERFLOW);
                }
            } else if (Is(v, "Liquid-FreeWater")) {
                onePhase("KT_Eqn213", "KT_Eqn214", "KT_Eqn215", FL_OVERFLOW);
            } else if (Is(v, "Vapor-Liquid")) {
                if (Is(truecomps(), "YES")) {
                    x.each(Over(comps), [&](const char* i) {
                        x.eq("KT_Eqn216",
                             Minus(
                                 perHour(Der(at(MCP, i))),
                                 Plus(Minus(Minus(Times(FOUT, at(ZOUT, i)), Times(Plus(FV_OUT, FV_OVERFLOW), at(Y, i))),
                                            Times(Plus(FL_OUT, FL_OVERFLOW), at(X, i))),
                                      generated(i))));
                    });
                    trueHoldups("KT_Eqn217");
                    phaseHoldups("KT_Eqn218");
                    x.eq("KT_Eqn219", Minus(M, sumMC()));
                } else {
                    twoPhases("KT_Eqn220", "KT_Eqn221", "KT_Eqn222");
                }
            } else if (twoLiquidsAndVapour) {
                twoPhases("KT_Eqn223", "KT_Eqn224", "KT_Eqn225");
            }

            // The mass equation uses the volume the contents really take: VS or VL for solids and
            // liquids, which may fill the vessel only partly, but the full V for a vapour.
            if (Is(v, "Solid-Only")) {
                x.eq("KT_Eqn226", Minus(M, Times(RHO, VS)));
            } else if (Is(v, "Vapor-Only")) {
                x.eq("KT_Eqn227", Minus(M, Times(RHOV, V)));
            } else if (Is(v, "Liquid-Only")) {
                x.eq("KT_Eqn228", Minus(M, Times(RHOL, VL)));
            } else if (Is(v, "Liquid-FreeWater")) {
                kt::reactor::TwoLiquidHoldups(x, *this,
                                              {"KT_Eqn229", "KT_Eqn230", "KT_Eqn231", "KT_Eqn232", "KT_Eqn233"});
            } else if (Is(v, "Vapor-Liquid")) {
                x.eq("KT_Eqn234", Minus(ML, Times(RHOL, VL)));
                x.eq("KT_Eqn235", Minus(MV, Times(RHOV, VV)));
                // Held solids take up room, so at a fixed V more VSOLID leaves less volume for
                // liquid and vapour.
                x.eq("KT_Eqn236", Minus(V, Plus(Plus(VL, VV), VSOLID)));
                x.eq("KT_Eqn237", Minus(ML, Times(LF, M)));
                x.eq("KT_Eqn238", Minus(MV, Times(VF, M)));
            } else if (twoLiquidsAndVapour) {
                x.eq("KT_Eqn239", Minus(ML, Times(RHOL, VL)));
                x.eq("KT_Eqn240", Minus(MV, Times(RHOV, VV)));
                x.eq("KT_Eqn241", Minus(ML1, Times(RHOL1, VL1)));
                x.eq("KT_Eqn242", Minus(ML2, Times(RHOL2, VL2)));
                x.eq("KT_Eqn243", Minus(V, Plus(Plus(VL, VV), VSOLID)));
                x.eq("KT_Eqn244", Minus(ML, Plus(ML1, ML2)));
                x.eq("KT_Eqn245", Minus(ML1, Times(LF1, M)));
                x.eq("KT_Eqn246", Minus(ML2, Times(LF2, M)));
                x.eq("KT_Eqn247", Minus(MV, Times(VF, M)));
                // The three-phase property tables have no row for LF, so this equation is what
                // fixes it in the tank.
                x.eq("KT_Eqn248", Minus(ML, Times(LF, M)));
            }
        } else if (pfr) {
            // The names must follow the order PlugFlowVolume expects, the second being the label
            // of the solution mode call that the number belongs to. The last three label its
            // run-time conditionals.
            kt::reactor::PlugFlowVolume(x, *this,
                                        {"KT_Eqn249", "KT_Eqn250", "KT_Eqn251", "KT_Eqn252", "KT_Eqn253", "KT_Eqn254",
                                         "KT_Eqn255", "KT_Eqn256", "KT_Eqn257"},
                                        192344840, {"KT_If39", "KT_If40", "KT_If41"});
            // TAU is in hours and the delay in model time units: TAU 0.5 with TIMESCALER 60 delays
            // by 30 units. What leaves the tube thus has the composition and enthalpy of the feed
            // that entered one residence time ago.
            auto delayed = [&](auto&& what) { return Delay(what, Times(TAU, Divide(3600, TIMESCALER))); };
            x.each(Over(comps), [&](const char* i) { x.eq("KT_Eqn258", Minus(at(ZDELAY, i), delayed(at(ZIN, i)))); });
            x.eq("KT_Eqn259", Minus(HDELAY, delayed(HIN)));
            x.eq("KT_Eqn260", Minus(FIN, Times(FVOL, RHOIN)));
            // With one feed no inlet property model exists, so RHOIN is taken from the specific
            // volume on the port: V of 0.001 gives 1000. The branches below serve several feeds of
            // more than one phase; for single-phase feeds the ties already fix RHOIN.
            if (x.read(NS) == 1) {
                auto& feeds = (*IN_F);
                x.each(Over(feeds.ConnectionSet()), [&](const char* c) {
                    x.eq("KT_Eqn261", Minus(1.0, Times(mem(at(feeds.CONNECTION, c), &KT_APPORT::V), RHOIN)));
                });
            } else if (Is(v, "Liquid-FreeWater")) {
                x.eq("KT_Eqn262", Minus(1.0, Times(RHOIN, Plus(Divide(LF1IN, RHOL1IN), Divide(LF2IN, RHOL2IN)))));
            } else if (Is(v, "Vapor-Liquid")) {
                x.eq("KT_Eqn263", Minus(1.0, Times(RHOIN, Plus(Divide(LFIN, RHOLIN), Divide(VFIN, RHOVIN)))));
            } else if (twoLiquidsAndVapour) {
                x.eq("KT_Eqn264", Minus(1.0, Times(RHOIN, Plus(Plus(Divide(LF1IN, RHOL1IN), Divide(LF2IN, RHOL2IN)),
                                                             Divide(VFIN, RHOVIN)))));
            }
        }
    });

    // Outlet flows; for the stirred tank the overflow ramps and the vapour-liquid split.
    x.stmt([&] {
        if (flowThrough) {
            auto& feeds = (*IN_F);
            // The outlet counts as available as soon as one feed is, since the largest of the
            // feeds' values is taken.
            x.eq("KT_Eqn265", Minus(AV_OUT, SetMax(Over(feeds.ConnectionSet()), [&](const char* c) {
                                        return mem(at(feeds.CONNECTION, c), &KT_APPORT::VF);
                                    })));
            if (Is(truecomps(), "YES") && (Is(v, "Liquid-Only") || Is(v, "Vapor-Liquid"))) {
                // GEN moves the total flow from the apparent to the true basis. With F_T 100 and a
                // GEN sum of 0.05, F_OUT is 95.
                x.eq("KT_Eqn266", Minus(F_OUT, Times(F_T, Minus(1.0, Sigma(Over(comps), [&](const char* i) {
                                                                     return at(GEN, i);
                                                                 })))));
                x.each(Over(comps), [&](const char* i) {
                    // A component with ZOUT 0.3 and GEN 0.01 keeps a flow of 100 x 0.29 = 29,
                    // which in the 95 leaving is a Z_OUT of about 0.305.
                    x.eq("KT_Eqn267", Minus(Times(F_OUT, at(Z_OUT, i)), Times(F_T, Minus(at(ZOUT, i), at(GEN, i)))));
                });
                x.eq("KT_Eqn268", Minus(FOUT, F_T));
            } else {
                x.eq("KT_Eqn269", Minus(F_OUT, FOUT));
                x.each(Over(comps), [&](const char* i) { x.eq("KT_Eqn270", Minus(at(Z_OUT, i), at(ZOUT, i))); });
            }
        } else if (cstr) {
            // Availability and overflow of a volume-monitored outlet (solid or liquid).
            auto volumeRamp = [&](const char* name, int key, auto& held, auto& limit, auto&& availability,
                                  auto& overflow) {
                // The arguments are positional, and pressureRamp passes the same ten places to the
                // same procedure. Keep both lists in the same order when changing either.
                kt::call<KTProc_PCHAIRX>(x, name, key, 0, [&](auto& a) {
                    a.value(1.0);
                    a.ref(held);
                    a.ref(F_MAX);
                    a.ref(V_HEEL);
                    a.ref(limit);
                    a.ref(DEL_VL);
                    a.ref(DEL_VU);
                    a.value(1);
                    a.ref(availability);
                    a.ref(overflow);
                });
            };
            // The overflow is always FV_OVERFLOW, because only the options with a vapour phase use
            // this ramp.
            auto pressureRamp = [&](const char* name, int key, auto&& availability) {
                kt::call<KTProc_PCHAIRX>(x, name, key, 0, [&](auto& a) {
                    a.value(1.0);
                    a.ref(P);
                    a.ref(F_MAX);
                    a.ref(P_MIN);
                    a.ref(P_MAX);
                    a.ref(DEL_PL);
                    a.ref(DEL_PU);
                    a.value(0);
                    a.ref(availability);
                    a.ref(FV_OVERFLOW);
                });
            };
            if (Is(v, "Solid-Only")) {
                // Without vapour the limit is V itself rather than V_TANK, so PFLAG has no effect
                // on this ramp.
                volumeRamp("KT_Eqn271", 192359528, VS, V, AV_OUT, FS_OVERFLOW);
                x.eq("KT_Eqn272", Minus(AV_OUT, av("SOLID")));
            } else if (Is(v, "Vapor-Only")) {
                pressureRamp("KT_Eqn273", 192361104, AV_OUT);
                x.eq("KT_Eqn274", Minus(AV_OUT, av("VAPOR")));
            } else if (Is(v, "Liquid-Only") || Is(v, "Liquid-FreeWater")) {
                volumeRamp("KT_Eqn275", 192362680, VL, V, AV_OUT, FL_OVERFLOW);
                x.eq("KT_Eqn276", Minus(AV_OUT, av("LIQUID")));
            } else if (vapourLiquid) {
                pressureRamp("KT_Eqn277", 192364296, av("VAPOR"));
                // Liquid and vapour have separate ramps here: the liquid is limited by V_TANK and
                // the vapour by pressure. Each sets its own element of AV.
                volumeRamp("KT_Eqn278", 192365336, VL, V_TANK, av("LIQUID"), FL_OVERFLOW);
                static const kt::ConstantSet<KT_StrSetValue> liquidVapor("Liquid\"Vapor\"");
                // One available phase is enough for the outlet to count as available.
                x.eq("KT_Eqn279",
                     Minus(AV_OUT, SetMax(kt::OverValue(liquidVapor), [&](const char* s) { return av(s); })));
                if (x.read(PDRIVEN)) {
                    // Both phases available (1 and 1) give VF_OUT x F_OUT. Vapour alone (1 and 0)
                    // gives 1 x (2 - 1 - 0) = 1, so all of F_OUT is vapour; without vapour the
                    // result is 0. The formula needs no switch between the cases.
                    x.eq("KT_Eqn280",
                         Minus(FV_OUT,
                               Times(F_OUT, Plus(Times(Times(VF_OUT, av("VAPOR")), av("LIQUID")),
                                                 Times(av("VAPOR"), Minus(Minus(2.0, av("VAPOR")), av("LIQUID")))))));
                } else {
                    // The requested flows are scaled by availability, so a phase with availability
                    // 0 does not leave, whatever is asked for. Multiplying by MWL below gives the
                    // matching mass flows.
                    x.eq("KT_Eqn281", Minus(FL_OUT, Times(FL_OUTR, av("LIQUID"))));
                    x.eq("KT_Eqn282", Minus(FV_OUT, Times(FV_OUTR, av("VAPOR"))));
                    x.eq("KT_Eqn283", Minus(FML_OUT, Times(FL_OUT, MWL)));
                    x.eq("KT_Eqn284", Minus(FML_OUTR, Times(FL_OUTR, MWL)));
                }
                // Also closes the pressure-driven case, where only FV_OUT is stated above and
                // FL_OUT follows as the remainder.
                x.eq("KT_Eqn285", Minus(F_OUT, Plus(FL_OUT, FV_OUT)));
            }
        }
    });

    // Energy balance and internal energy, with the solids' enthalpy flows.
    x.stmt([&] {
        auto& out = OUT_P;
        // Written as lambdas so that the sums are formed only in the branches that call them. The
        // NC terms have a factor of 0.001 and the CI terms none, and the same holds for the
        // product and the held solids below.
        auto ncFeed = [&] {
            return Sigma(kt::reactor::FeedSubstreams<true>{this}, [&](kt::reactor::FeedSubstream e) {
                return Times(0.001, Times(at(e.port->FM_NC, e.s), at(e.port->HM_NC, e.s)));
            });
        };
        auto ciFeed = [&] {
            return Sigma(kt::reactor::FeedSubstreams<false>{this}, [&](kt::reactor::FeedSubstream e) {
                return Times(at(e.port->F_CI, e.s), at(e.port->H_CI, e.s));
            });
        };
        auto ncProduct = [&] {
            return Sigma(Over(NCSOLID), [&](int j) { return Times(0.001, Times(at(out.FM_NC, j), at(out.HM_NC, j))); });
        };
        auto ciProduct = [&] {
            return Sigma(Over(CISOLID), [&](int j) { return Times(at(out.F_CI, j), at(out.H_CI, j)); });
        };
        // The inlet enthalpy is a parameter because the PFR uses the delayed HDELAY where the
        // other types use HIN; the flow stays FIN.
        auto flowIn = [&](auto& h) { return Minus(Times(FIN, h), Times(F_OUT, H_OUT)); };
        auto dE = [&] { return perHour(Der(E)); };
        if (Is(rt, "Instantaneous")) {
            // There is no holdup and so no derivative: enthalpy in, duty and solids in must
            // balance what leaves.
            x.eq("KT_Eqn286",
                 Minus(Minus(Plus(Plus(flowIn(HIN), Q), Plus(ncFeed(), ciFeed())), ncProduct()), ciProduct()));
        } else if (pfr) {
            // The solids are delayed like the fluid: the current substream flow is multiplied by
            // the enthalpy that entered one residence time earlier.
            auto ncDelayed =
                Sigma(Over(NCSOLID), [&](int j) { return Times(0.001, Times(at(FM_NCIN, j), at(HM_NCDELAY, j))); });
            auto ciDelayed = Sigma(Over(CISOLID), [&](int j) { return Times(at(F_CIIN, j), at(H_CIDELAY, j)); });
            x.eq("KT_Eqn287",
                 Minus(Minus(Plus(Plus(flowIn(HDELAY), Q), Plus(ncDelayed, ciDelayed)), ncProduct()), ciProduct()));
        } else if (cstr) {
            auto solids = [&](auto&& before) {
                return Plus(Minus(Minus(Plus(Plus(before, ncFeed()), ciFeed()), ncProduct()), ciProduct()), Q);
            };
            // Each overflow carries the enthalpy of its own phase. With vapour and liquid both
            // leaving, flowIn cannot be used, because the two streams are charged separately at HV
            // and HL instead of together at H_OUT.
            if (Is(v, "Solid-Only"))
                x.eq("KT_Eqn288", Minus(dE(), Plus(Minus(flowIn(HIN), Times(FS_OVERFLOW, H)), Q)));
            else if (Is(v, "Vapor-Only"))
                x.eq("KT_Eqn289", Minus(dE(), Plus(Minus(flowIn(HIN), Times(FV_OVERFLOW, HV)), Q)));
            else if (Is(v, "Liquid-Only") || Is(v, "Liquid-FreeWater"))
                x.eq("KT_Eqn290", Minus(dE(), solids(Minus(flowIn(HIN), Times(FL_OVERFLOW, HL)))));
            else
                x.eq("KT_Eqn291", Minus(dE(), solids(Minus(Minus(Times(FIN, HIN), Times(Plus(FV_OUT, FV_OVERFLOW), HV)),
                                                           Times(Plus(FL_OUT, FL_OVERFLOW), HL)))));
            // The solids in the tank are valued at the enthalpies of the product's substreams, so
            // held and leaving solids are in the same state.
            auto solidsHeld = [&](auto&& before) {
                return Plus(Plus(before, Times(0.001, Times(SUM_NC, Sigma(Over(NCSOLID), [&](int j) {
                                                               return at(out.HM_NC, j);
                                                           })))),
                            Times(SUM_CI, Sigma(Over(CISOLID), [&](int j) { return at(out.H_CI, j); })));
            };
            // Only the options with vapour subtract the pressure-volume term: if M H_OUT is 100
            // and UCF13 P V is 10, E is 90. For solids and liquids the internal energy is taken
            // equal to the enthalpy.
            const bool liquids = Is(v, "Liquid-Only") || Is(v, "Liquid-FreeWater");
            if (!Is(v, "Solid-Only") && !liquids) {
                if (Is(v, "Vapor-Only")) x.eq("KT_Eqn292", Plus(E, Minus(Times(UCF13, Times(P, V)), Times(M, H_OUT))));
                else x.eq("KT_Eqn293", Minus(E, solidsHeld(Minus(Times(M, H_OUT), Times(UCF13, Times(P, V))))));
            } else if (Is(v, "Solid-Only")) {
                x.eq("KT_Eqn294", Minus(E, Times(M, H_OUT)));
            } else {
                x.eq("KT_Eqn295", Minus(E, solidsHeld(Times(M, H_OUT))));
            }
        }
    });

    x.stmt([&] {
        // All fifteen names are passed, but only those of the branch chosen by HEATOPT are used.
        // The first number belongs to the specified-duty call, the second to the LMTD call.
        kt::reactor::HeatTransfer(x, *this,
                                  {"KT_Eqn296", "KT_Eqn297", "KT_Eqn298", "KT_Eqn299", "KT_Eqn300", "KT_Eqn301",
                                   "KT_Eqn302", "KT_Eqn303", "KT_Eqn304", "KT_Eqn305", "KT_Eqn306", "KT_Eqn307",
                                   "KT_Eqn308", "KT_Eqn309", "KT_Eqn310"},
                                  192407200, 192411744);
    });
    // Whatever the vessel does not use goes on: inlet streams of 5 in total with a duty of 3 leave
    // 2 on OUT_HS.
    x.stmt([&] { kt::reactor::HeatStreams(x, *this, "KT_Eqn311"); });
    x.stmt([&] { kt::reactor::OutletPressure(x, *this, "KT_Eqn312"); });
    // The branch depends on the code Assignments gives P_DROPR: a PFR gets 4 and so the ramp, a
    // CSTR only when PDRIVEN is set.
    x.stmt([&] { kt::reactor::PressureDrop(x, *this, "KT_Eqn313", 192419896, "KT_Eqn314"); });

    // Vessel volume and the volumes below the levels.
    x.stmt([&] {
        // Only the stirred tank has a level; the plug-flow volume was already stated by
        // PlugFlowVolume.
        if (!cstr) return;
        kt::reactor::VesselVolume(x, *this, "KT_Eqn315", 192421152);
        auto below = [&](const char* name, int key, auto& level, auto& volume) {
            kt::reactor::VolumeBelow(x, *this, name, key, level, volume);
        };
        if (!Is(v, "Vapor-Only")) {
            if (Is(v, "Solid-Only")) {
                below("KT_Eqn316", 192422312, LEVEL, VS);
            } else {
                // The level is taken below liquid and solids together, so held solids raise it
                // even when VL stays the same.
                x.eq("KT_Eqn317", Minus(VSLURRY, Plus(VL, VSOLID)));
                below("KT_Eqn318", 192423696, LEVEL, VSLURRY);
            }
        }
        // LEVEL2 is the height that encloses only the second liquid, so it is stated only for
        // options with two liquids.
        if (twoLiquidsAndVapour || Is(v, "Liquid-FreeWater")) below("KT_Eqn319", 192424720, LEVEL2, VL2);
    });

    // The product port, and the water port when it draws the free water off.
    x.stmt([&] {
        auto& out = OUT_P;
        auto& water = OUT_WD;
        // Only components known to both the port and the vessel get an equation.
        auto product = [&](auto&& f) { x.each(kt::Both(out.ComponentList(), comps), f); };
        if (x.read(water.ISCONNECTED())) {
            if (Is(v, "Liquid-FreeWater")) {
                // The first liquid goes to the product and the second to the water port: F_OUT 100
                // with LF1 0.9 sends 90 and 10.
                x.eq("KT_Eqn320", Minus(out.F, Times(F_OUT, LF1)));
                product([&](const char* c) { x.eq("KT_Eqn321", Minus(at(out.Z, c), at(X1, c))); });
                x.eq("KT_Eqn322", Minus(out.H, HL1));
                x.eq("KT_Eqn323", Minus(1.0, Times(out.V, RHOL1)));
            } else if (Is(v, "Vapor-Liquid-FreeWater")) {
                x.eq("KT_Eqn324", Minus(out.F, Times(F_OUT, Plus(LF1, VF))));
                product([&](const char* c) {
                    // Multiplied through by the share drawn, so nothing is divided by LF1 + VF.
                    // With LF1 0.5, X1 0.2, VF 0.3 and Y 0.6, Z is 0.28 / 0.8 = 0.35.
                    x.eq("KT_Eqn325",
                         Minus(Times(at(out.Z, c), Plus(LF1, VF)), Plus(Times(LF1, at(X1, c)), Times(VF, at(Y, c)))));
                });
                x.eq("KT_Eqn326", Minus(Times(out.H, Plus(LF1, VF)), Plus(Times(LF1, HL1), Times(VF, HV))));
                x.eq("KT_Eqn327",
                     Minus(1.0, Divide(Times(out.V, Plus(VF, LF1)), Plus(Divide(VF, RHOV), Divide(LF1, RHOL1)))));
            }
            x.eq("KT_Eqn328", Minus(water.F, Times(F_OUT, LF2)));
            x.each(kt::Both(water.ComponentList(), comps),
                   [&](const char* c) { x.eq("KT_Eqn329", Minus(at(water.Z, c), at(X2, c))); });
            x.eq("KT_Eqn330", Minus(water.H, HL2));
            x.eq("KT_Eqn331", Minus(water.T, T));
            x.eq("KT_Eqn332", Minus(water.P, P));
            x.eq("KT_Eqn333", Minus(water.AV, AV_OUT));
            x.eq("KT_Eqn334", Minus(1.0, Times(water.V, RHOL2)));
            // Leaves the block before the ordinary product equations, which would fix the flow and
            // state of OUT_P a second time.
            return;
        }
        x.eq("KT_Eqn335", Minus(out.F, F_OUT));
        // The port carries a specific volume, so it is the reciprocal of RHO; the branches below
        // say where RHO comes from.
        x.eq("KT_Eqn336", Minus(1.0, Times(out.V, RHO)));
        auto same = [&](const char* composition, const char* enthalpy) {
            product([&](const char* c) { x.eq(composition, Minus(at(out.Z, c), at(Z_OUT, c))); });
            x.eq(enthalpy, Minus(out.H, H_OUT));
        };
        if (Is(v, "Solid-Only")) {
            same("KT_Eqn337", "KT_Eqn338");
        } else if (Is(v, "Vapor-Only")) {
            x.eq("KT_Eqn339", Minus(RHO, RHOV));
            same("KT_Eqn340", "KT_Eqn341");
        } else if (Is(v, "Liquid-Only") || Is(v, "Liquid-FreeWater")) {
            x.eq("KT_Eqn342", Minus(RHO, RHOL));
            same("KT_Eqn343", "KT_Eqn344");
        } else if (vapourLiquid) {
            if (cstr) {
                // Uses the flows that actually leave, since the ramps can draw the phases in
                // another ratio than the tank holds them. FL_OUT 80 at RHOL 800 and FV_OUT 20 at
                // RHOV 2 take a volume of 10.1, so RHO is about 9.9.
                x.eq("KT_Eqn345", Minus(F_OUT, Times(RHO, Plus(Divide(FL_OUT, RHOL), Divide(FV_OUT, RHOV)))));
                product([&](const char* c) {
                    x.eq("KT_Eqn346",
                         Minus(Times(at(out.Z, c), F_OUT), Plus(Times(FL_OUT, at(X, c)), Times(FV_OUT, at(Y, c)))));
                });
                x.eq("KT_Eqn347", Minus(Times(out.H, F_OUT), Plus(Times(FL_OUT, HL), Times(FV_OUT, HV))));
            } else {
                // Without holdup everything leaves together, so the flash shares VF and LF apply
                // and the product has the overall Z_OUT and H_OUT.
                x.eq("KT_Eqn348", Minus(1.0, Times(RHO, Plus(Divide(VF, RHOV), Divide(LF, RHOL)))));
                same("KT_Eqn349", "KT_Eqn350");
            }
        }
    });

    x.stmt([&] { x.eq("KT_Eqn351", Minus(OUT_P.T, T)); });
    x.stmt([&] { x.eq("KT_Eqn352", Minus(OUT_P.P, P)); });
    // This port member carries the availability, not a vapour fraction. KT_Eqn265 reads VF of the
    // feeds in the same sense, so availability passes from vessel to vessel.
    x.stmt([&] { x.eq("KT_Eqn353", Minus(OUT_P.VF, AV_OUT)); });
    // The slip is fixed at 1.
    x.stmt([&] { x.eq("KT_Eqn354", Plus(-1.0, OUT_P.SLIP)); });

    // Solids: nothing held without them; with them each substream absent or present.
    x.stmt([&] {
        // The three equations are needed only in the stirred tank, whose volume and energy
        // equations use VSOLID, SUM_NC and SUM_CI; the flow-through types return without any.
        if (!Is(x.read(SOLIDSPRESENT), "Yes")) {
            if (!cstr) return;
            x.eq("KT_Eqn355", Identity(VSOLID));
            x.eq("KT_Eqn356", Identity(SUM_NC));
            x.eq("KT_Eqn357", Identity(SUM_CI));
            return;
        }
        if (cstr) x.eq("KT_Eqn358", Minus(VSOLID, Plus(VCI, VNC)));
        const XRValue& none = KT_SetValue(8);
        // An absent substream still needs its sum and volume closed, because KT_Eqn358 adds VCI
        // and VNC whichever of them is present.
        if (x.read(NCSOLID) == none) {
            x.eq("KT_Eqn359", Identity(SUM_NC));
            x.eq("KT_Eqn360", Identity(VNC));
        } else {
            NcSolids(x);
        }
        if (x.read(CISOLID) == none) {
            x.eq("KT_Eqn412", Identity(SUM_CI));
            x.eq("KT_Eqn413", Identity(VCI));
        } else {
            // Gets the same pass, so its statements are counted and built inside this block, just
            // as those of NcSolids are.
            CiSolids(x);
        }
    });
}

// The template body is visible only in this source, so each pass type used elsewhere must be
// instantiated here; a new pass needs its own line or it will not link.
template void KT_REACTORBASE2::EquationSection(kt::CountPass<KT_REACTORBASE2>&);
template void KT_REACTORBASE2::EquationSection(kt::SymbolicPass<KT_REACTORBASE2>&);
