// The multistream-exchanger stream's equations, stated once for the counting and the symbolic pass.
#include "exchanger_polymer.h"
#include "kt_base.h"
#include "kt_procedures.h"
#include "polythermexstream.h"
#include "property_bindings.h"
#include "thermexside_tests.h"

using namespace kt::op;

namespace {

using kt::at;
using kt::Both;
using kt::Is;
using kt::Over;
using namespace kt::exchanger;
using Stream = KT_POLYTHERMEXSTREAM;
using Zone = KT_THERMEXSIDE;

// The inlet property sub-models of the nine phase cases against the stream's inlet values, one
// statement per row, each member of element 1 (found by the catalogue's labels) first.
// clang-format off
const kt::attach::Binding<KT_PROPS_SOLID, Stream> kPSOL_IN[] = {
    KT_BIND("KT_Eqn1", T, TIN),
    KT_BIND("KT_Eqn2", P, P_IN),
    KT_BIND_COMPS("KT_Eqn3", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn4", H, H_IN),
    KT_BIND("KT_Eqn5", RHOS, RHO_IN),
    KT_BIND("KT_Eqn6", MWS, MW_IN),
};
// For an all-vapour inlet the density and weight go to RHOV_IN and MWV_IN, the pair KT_Eqn170
// reads for the pressure drop; the solid table fills RHO_IN and MW_IN for KT_Eqn169 instead.
const kt::attach::Binding<KT_PROPS_VAPOR, Stream> kPVAP_IN[] = {
    KT_BIND("KT_Eqn7", T, TIN),
    KT_BIND("KT_Eqn8", P, P_IN),
    KT_BIND_COMPS("KT_Eqn9", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn10", H, H_IN),
    KT_BIND("KT_Eqn11", RHOV, RHOV_IN),
    KT_BIND("KT_Eqn12", MWV, MWV_IN),
};
// Used while TRUECOMPS is "No"; with "Yes" the electrolyte table below takes the same phase case
// and fills the same stream variables.
const kt::attach::Binding<KT_PROPS_LIQUID, Stream> kPLIQ_IN[] = {
    KT_BIND("KT_Eqn13", T, TIN),
    KT_BIND("KT_Eqn14", P, P_IN),
    KT_BIND_COMPS("KT_Eqn15", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn16", H, H_IN),
    KT_BIND("KT_Eqn17", RHOL, RHOL_IN),
    KT_BIND("KT_Eqn18", MWL, MWL_IN),
};
// The electrolyte liquid binds its liquid members, not its feed ones.
const kt::attach::Binding<KT_PROPS_EFLASH, Stream> kPELIQ_IN[] = {
    KT_BIND("KT_Eqn19", T, TIN),
    KT_BIND("KT_Eqn20", P, P_IN),
    KT_BIND_COMPS("KT_Eqn21", X, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn22", HL, H_IN),
    KT_BIND("KT_Eqn23", RHOL, RHOL_IN),
    KT_BIND("KT_Eqn24", MWL, MWL_IN),
    KT_BIND_COMPS("KT_Eqn25", GEN, GEN, ComponentList()),
};
// Two liquids and no vapour. No row gives RHOL_IN or MWL_IN: KT_Eqn173 to KT_Eqn175 build them
// from the two liquids' values bound here, and KT_Eqn171 then uses them.
const kt::attach::Binding<KT_PROPS_LWE, Stream> kPLIQW_IN[] = {
    KT_BIND("KT_Eqn26", T, TIN),
    KT_BIND("KT_Eqn27", P, P_IN),
    KT_BIND_COMPS("KT_Eqn28", X1, X1_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn29", X2, X2_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn30", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn31", H, H_IN),
    KT_BIND("KT_Eqn32", LF1, LF1_IN),
    KT_BIND("KT_Eqn33", LF2, LF2_IN),
    KT_BIND("KT_Eqn34", RHOL1, RHOL1_IN),
    KT_BIND("KT_Eqn35", MWL1, MWL1_IN),
    KT_BIND("KT_Eqn36", RHOL2, RHOL2_IN),
    KT_BIND("KT_Eqn37", MWL2, MWL2_IN),
};
// Both phase fractions, densities and weights are bound because KT_Eqn172 weighs the two phases
// with them.
const kt::attach::Binding<KT_PROPS_FLASH2, Stream> kPFLASH2_IN[] = {
    KT_BIND("KT_Eqn38", T, TIN),
    KT_BIND("KT_Eqn39", P, P_IN),
    KT_BIND_COMPS("KT_Eqn40", Y, Y_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn41", X, X_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn42", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn43", H, H_IN),
    KT_BIND("KT_Eqn44", LF, LF_IN),
    KT_BIND("KT_Eqn45", VF, VF_IN),
    KT_BIND("KT_Eqn46", RHOL, RHOL_IN),
    KT_BIND("KT_Eqn47", MWL, MWL_IN),
    KT_BIND("KT_Eqn48", RHOV, RHOV_IN),
    KT_BIND("KT_Eqn49", MWV, MWV_IN),
};
// The electrolyte flash's mixture is its true total (ZT, H), declared after its vapour.
const kt::attach::Binding<KT_PROPS_EFLASH, Stream> kPEFLASH2_IN[] = {
    KT_BIND("KT_Eqn50", T, TIN),
    KT_BIND("KT_Eqn51", P, P_IN),
    KT_BIND_COMPS("KT_Eqn52", Y, Y_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn53", X, X_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn54", ZT, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn55", H, H_IN),
    KT_BIND("KT_Eqn56", LF, LF_IN),
    KT_BIND("KT_Eqn57", VF, VF_IN),
    KT_BIND("KT_Eqn58", RHOL, RHOL_IN),
    KT_BIND("KT_Eqn59", MWL, MWL_IN),
    KT_BIND("KT_Eqn60", RHOV, RHOV_IN),
    KT_BIND("KT_Eqn61", MWV, MWV_IN),
    KT_BIND_COMPS("KT_Eqn62", GEN, GEN, ComponentList()),
};
// The sixteen rows that both three-phase sub-models share; only the statement names differ. Names
// pair with variables by position, so a name passed out of order would label another relation.
// LF_IN, RHOL_IN and MWL_IN have no row: KT_Eqn173, KT_Eqn174 and KT_Eqn176 relate them to the two
// liquids.
#define KT_BIND_THREE_PHASE_INLET(N1, N2, N3, N4, N5, N6, N7, N8, N9, N10, N11, N12, N13, N14, N15, N16)                  \
    KT_BIND(N1, T, TIN), KT_BIND(N2, P, P_IN), KT_BIND_COMPS(N3, Y, Y_IN, ComponentList()),                               \
        KT_BIND_COMPS(N4, X1, X1_IN, ComponentList()), KT_BIND_COMPS(N5, X2, X2_IN, ComponentList()),                     \
        KT_BIND_COMPS(N6, Z, Z_IN, ComponentList()), KT_BIND(N7, H, H_IN), KT_BIND(N8, LF1, LF1_IN),                      \
        KT_BIND(N9, LF2, LF2_IN), KT_BIND(N10, VF, VF_IN), KT_BIND(N11, RHOL1, RHOL1_IN), KT_BIND(N12, MWL1, MWL1_IN),     \
        KT_BIND(N13, RHOL2, RHOL2_IN), KT_BIND(N14, MWL2, MWL2_IN), KT_BIND(N15, RHOV, RHOV_IN), KT_BIND(N16, MWV, MWV_IN)
const kt::attach::Binding<KT_PROPS_FLASH2W, Stream> kPFLASH2W_IN[] = {
    KT_BIND_THREE_PHASE_INLET("KT_Eqn63", "KT_Eqn64", "KT_Eqn65", "KT_Eqn66", "KT_Eqn67", "KT_Eqn68", "KT_Eqn69",
                              "KT_Eqn70", "KT_Eqn71", "KT_Eqn72", "KT_Eqn73", "KT_Eqn74", "KT_Eqn75", "KT_Eqn76",
                              "KT_Eqn77", "KT_Eqn78"),
};
const kt::attach::Binding<KT_PROPS_FLASH3, Stream> kPFLASH3_IN[] = {
    KT_BIND_THREE_PHASE_INLET("KT_Eqn79", "KT_Eqn80", "KT_Eqn81", "KT_Eqn82", "KT_Eqn83", "KT_Eqn84", "KT_Eqn85",
                              "KT_Eqn86", "KT_Eqn87", "KT_Eqn88", "KT_Eqn89", "KT_Eqn90", "KT_Eqn91", "KT_Eqn92",
                              "KT_Eqn93", "KT_Eqn94"),
};
#undef KT_BIND_THREE_PHASE_INLET
// clang-format on

}  // namespace

// One body serves both passes, so they meet the same statements in the same order. Options are
// tested inside the x.stmt blocks, not around them: a block whose option is off is still reached
// but states no equation, which keeps the later statements in their places.
template <class Pass>
void KT_POLYTHERMEXSTREAM::EquationSection(Pass& x)
{
    InletStatements(x);
    ZoneStatements(x);
    PressureStatements(x);
}

// Binds the inlet variables to the sub-model of the phase case that holds, then sets pressure,
// composition and enthalpy of that inlet from the stream variables.
template <class Pass>
void KT_POLYTHERMEXSTREAM::InletStatements(Pass& x)
{
    // The tests read through the pass, so a GLOBALRFLOW or FEEDFLASH that cannot be found fails
    // the pass instead of counting as false, as it does in the assignments.
    auto t = PassTests(x, *this);
    // The tables are matched to sub-models by position, in the order BindInletCases unpacks them.
    // Its static assertion checks the count, not the order, and the two KT_PROPS_EFLASH tables
    // share a row type, so take care not to swap them.
    BindInletCases(x, *this, t, kPSOL_IN, kPVAP_IN, kPLIQ_IN, kPELIQ_IN, kPLIQW_IN, kPFLASH2_IN, kPEFLASH2_IN,
                   kPFLASH2W_IN, kPFLASH3_IN);

    // The inlet state is the inlet port's, or with the flow reversed the outlet port's.
    x.stmt([&] {
        auto comps = [&] { return Over(ComponentList()); };
        // Pairs each statement name with the source it belongs to; the three possible sources
        // differ only in these arguments.
        auto state = [&](const char* p, auto& pressure, const char* z, auto& fractions, const char* h, auto& enthalpy) {
            x.eq(p, Minus(pressure, P_IN));
            x.each(comps(), [&](const char* c) { x.eq(z, Minus(at(fractions, c), at(Z_IN, c))); });
            x.eq(h, Minus(enthalpy, H_IN));
        };
        // The C++ test picks the form from the options while the pass runs; x.cond instead carries
        // a condition on the variable IN_F_F. With IN_F_F = -5 the state comes from OUT_P_P,
        // OUT_P_ZREV and OUT_P_HREV; zero flow counts as forward.
        if (t.ReverseFlow())
            x.cond(
                "KT_If4", Ge(IN_F_F, 0), [&] { state("KT_Eqn95", IN_F_P, "KT_Eqn96", IN_F_Z, "KT_Eqn97", IN_F_H); },
                [&] { state("KT_Eqn98", OUT_P_P, "KT_Eqn99", OUT_P_ZREV, "KT_Eqn100", OUT_P_HREV); });
        else
            state("KT_Eqn101", IN_F_P, "KT_Eqn102", IN_F_Z, "KT_Eqn103", IN_F_H);
    });
}

// Ties the stream's ends to the end zones, links neighbouring zones, and shares out pressure
// change and duty. Zones are fetched by number inside each statement, and a zone that is not there
// fails the pass.
template <class Pass>
void KT_POLYTHERMEXSTREAM::ZoneStatements(Pass& x)
{
    auto t = PassTests(x, *this);
    auto zone = [&](int n) { return at(ZONE, n); };
    // The inlet zone is N0 even when it has the higher number: with N0 = 5 and NZ = 1 the stream
    // enters at zone 5 and leaves at zone 1.
    auto first = [&] { return zone(x.read(N0)); };
    auto last = [&] { return zone(x.read(NZ)); };
    // The stream's variable equals the zone's member of the same name; a composition over the
    // components both hold, the stream's first.
    auto tie = [&](const char* name, Zone* z, auto& mine, auto member) {
        // Must come before the member access, which would otherwise go through a null zone.
        if (!z) return x.fail();
        x.eq(name, Minus(mine, z->*member));
    };
    auto tieComps = [&](const char* name, Zone* z, auto& mine, auto member) {
        if (!z) return x.fail();
        // A component held by only one of the two lists gets no equation.
        x.each(Both(ComponentList(), z->ComponentList()),
               [&](const char* c) { x.eq(name, Minus(at(mine, c), at(z->*member, c))); });
    };

    // The stream's inlet is the first zone's.
    x.stmt([&] { tie("KT_Eqn104", first(), IN_F_F, &Zone::IN_F_F); });
    x.stmt([&] { tie("KT_Eqn105", first(), IN_F_T, &Zone::IN_F_T); });
    x.stmt([&] { tie("KT_Eqn106", first(), IN_F_P, &Zone::IN_F_P); });
    x.stmt([&] { tie("KT_Eqn107", first(), IN_F_H, &Zone::IN_F_H); });
    x.stmt([&] { tieComps("KT_Eqn108", first(), IN_F_Z, &Zone::IN_F_Z); });
    x.stmt([&] { tie("KT_Eqn109", first(), IN_F_AV, &Zone::IN_F_AV); });
    x.stmt([&] {
        // Without reverse flow the reverse variables are left untied here, at the outlet below and
        // in the zone links alike.
        if (!t.ReverseFlow()) return;
        Zone* z = first();
        tie("KT_Eqn110", z, IN_F_TREV, &Zone::IN_F_TREV);
        tie("KT_Eqn111", z, IN_F_HREV, &Zone::IN_F_HREV);
        tieComps("KT_Eqn112", z, IN_F_ZREV, &Zone::IN_F_ZREV);
        tie("KT_Eqn113", z, IN_F_AVREV, &Zone::IN_F_AVREV);
    });

    // Its outlet, and with decanting its decant outlet, the last zone's.
    x.stmt([&] { tie("KT_Eqn114", last(), OUT_P_F, &Zone::OUT_P_F); });
    x.stmt([&] { tie("KT_Eqn115", last(), OUT_P_T, &Zone::OUT_P_T); });
    x.stmt([&] { tie("KT_Eqn116", last(), OUT_P_P, &Zone::OUT_P_P); });
    x.stmt([&] { tie("KT_Eqn117", last(), OUT_P_H, &Zone::OUT_P_H); });
    x.stmt([&] { tieComps("KT_Eqn118", last(), OUT_P_Z, &Zone::OUT_P_Z); });
    x.stmt([&] { tie("KT_Eqn119", last(), OUT_P_AV, &Zone::OUT_P_AV); });
    x.stmt([&] { tie("KT_Eqn120", last(), OUT_P_V, &Zone::OUT_P_V); });
    x.stmt([&] {
        if (!t.ReverseFlow()) return;
        Zone* z = last();
        tie("KT_Eqn121", z, OUT_P_TREV, &Zone::OUT_P_TREV);
        tie("KT_Eqn122", z, OUT_P_HREV, &Zone::OUT_P_HREV);
        tieComps("KT_Eqn123", z, OUT_P_ZREV, &Zone::OUT_P_ZREV);
        tie("KT_Eqn124", z, OUT_P_AVREV, &Zone::OUT_P_AVREV);
    });
    x.stmt([&] {
        // The draw is taken from the last zone alone, the one whose DECANT the assignments switch
        // on.
        if (!x.read(DECANT)) return;
        Zone* z = last();
        tie("KT_Eqn125", z, OUT_WD_F, &Zone::OUT_WD_F);
        tie("KT_Eqn126", z, OUT_WD_T, &Zone::OUT_WD_T);
        tie("KT_Eqn127", z, OUT_WD_P, &Zone::OUT_WD_P);
        tie("KT_Eqn128", z, OUT_WD_H, &Zone::OUT_WD_H);
        tieComps("KT_Eqn129", z, OUT_WD_Z, &Zone::OUT_WD_Z);
        tie("KT_Eqn130", z, OUT_WD_AV, &Zone::OUT_WD_AV);
        tie("KT_Eqn131", z, OUT_WD_V, &Zone::OUT_WD_V);
    });

    // Each zone's outlet is the next zone's inlet, from N0 towards NZ: one name per link and
    // direction, the outlet zone's components first.
    x.stmt([&] {
        // INDEX is ZONES without its lowest number, so zone i - 1 exists for each i. For zones 1
        // to 3 it is {2, 3}: rising gives the links 1 to 2 and 2 to 3, falling (N0 = 3) gives 2 to
        // 1 and 3 to 2. A single zone leaves it empty and states no link.
        x.each(Over(INDEX), [&](int i) {
            const bool rising = x.read(N0) <= x.read(NZ);
            Zone* from = zone(rising ? i - 1 : i);
            Zone* to = zone(rising ? i : i - 1);
            if (!from || !to) return x.fail();
            // Ten names per direction: 132 to 141 rising, 142 to 151 falling. The offsets passed
            // to link and linkComps must stay within 0 to 9, or names would run into the other
            // range or into KT_Eqn152.
            const int base = rising ? 132 : 142;
            auto link = [&](int k, auto outlet, auto inlet) { x.eq(kt::EqnName(base + k), Minus(from->*outlet, to->*inlet)); };
            auto linkComps = [&](int k, auto outlet, auto inlet) {
                x.each(Both(from->ComponentList(), to->ComponentList()), [&](const char* c) {
                    x.eq(kt::EqnName(base + k), Minus(at(from->*outlet, c), at(to->*inlet, c)));
                });
            };
            link(0, &Zone::OUT_P_F, &Zone::IN_F_F);
            link(1, &Zone::OUT_P_T, &Zone::IN_F_T);
            link(2, &Zone::OUT_P_P, &Zone::IN_F_P);
            link(3, &Zone::OUT_P_H, &Zone::IN_F_H);
            linkComps(4, &Zone::OUT_P_Z, &Zone::IN_F_Z);
            link(5, &Zone::OUT_P_AV, &Zone::IN_F_AV);
            // Leaves only this link's function; the loop goes on with the next pair.
            if (!t.ReverseFlow()) return;
            link(6, &Zone::OUT_P_TREV, &Zone::IN_F_TREV);
            link(7, &Zone::OUT_P_HREV, &Zone::IN_F_HREV);
            linkComps(8, &Zone::OUT_P_ZREV, &Zone::IN_F_ZREV);
            link(9, &Zone::OUT_P_AVREV, &Zone::IN_F_AVREV);
        });
    });

    // Every zone but the last takes its share of the stream's pressure change.
    x.stmt([&] {
        x.each(Over(ZONES), [&](int i) {
            const bool fixed = Is(x.read(PRESOPT), "Fixed");
            // The last zone's DP_RATIO is not used. With zones 1 to 3, PDROPR = 0.3 and ratios 0.5
            // and 0.2 for the first two, they get 0.15 and 0.06 and zone 3 gets no equation.
            if (i == x.read(NZ)) return;
            Zone* z = zone(i);
            if (!z) return x.fail();
            if (fixed) x.eq("KT_Eqn152", Minus(Times(PDROPR, at(DP_RATIO, i)), z->PDROPR));
            else x.eq("KT_Eqn153", Minus(Times(PDROP, at(DP_RATIO, i)), z->PDROP));
        });
    });

    // The zone duties, and their total as one sum.
    x.stmt([&] {
        x.each(Over(ZONES), [&](int i) {
            Zone* z = zone(i);
            if (!z) return x.fail();
            x.eq("KT_Eqn154", Minus(at(Q, i), z->Q));
        });
    });
    // Sums the stream's own Q(i), which KT_Eqn154 has tied to the zones, so no zone is looked up
    // here.
    x.stmt([&] { x.eq("KT_Eqn155", Minus(QTOTAL, Sigma(Over(ZONES), [&](int i) { return at(Q, i); }))); });
}

// Works with three drops: PDROPR is the specified one, PDROP the actual difference between inlet
// and outlet pressure, and PDROPC the one the flow correlation gives.
template <class Pass>
void KT_POLYTHERMEXSTREAM::PressureStatements(Pass& x)
{
    auto t = PassTests(x, *this);
    // Holds for every pressure option: an inlet at 5 with a drop of 0.2 leaves at 4.8. A negative
    // PDROP means the outlet pressure is the higher one.
    x.stmt([&] { x.eq("KT_Eqn156", Plus(OUT_P_P, Minus(PDROP, IN_F_P))); });

    x.stmt([&] {
        // The procedure takes its arguments by position, with PDROP last. The same relation serves
        // the specified drop (PDROPR) and the calculated one (PDROPC), each under its own name and
        // key.
        auto ramp = [&](const char* name, int key, auto& drop) {
            kt::call<KTProc_PMINRAMP>(x, name, key, 0, [&](auto& a) {
                a.ref(drop);
                a.ref(OUT_P_P);
                a.ref(P_MIN);
                a.ref(PDROP);
            });
        };
        if (Is(x.read(PRESOPT), "Fixed")) {
            if (t.ReverseFlow()) x.eq("KT_Eqn157", Minus(PDROP, PDROPR));
            else ramp("KT_Eqn158", 189822440, PDROPR);
            // A fixed drop needs no flow correlation, so the outlet flow, PDROPC and the mixture
            // relations below are stated for "Calculated" only.
            return;
        }
        if (!Is(x.read(PRESOPT), "Calculated")) return;
        const char* phases = x.read(VALIDPHASES);

        // The outlet flow; under reverse flow by the sign of the clipped drop.
        if (t.ReverseFlow()) {
            // The upstream end's availability scales the flow, and the equation moves to the other
            // end with the sign: for PDROPC at or above zero it gives OUT_P_F from IN_F_AV, below
            // zero IN_F_F from OUT_P_AVREV.
            x.cond(
                "KT_If19", Ge(PDROPC, 0), [&] { x.eq("KT_Eqn159", Minus(OUT_P_F, Times(F, IN_F_AV))); },
                [&] { x.eq("KT_Eqn160", Minus(IN_F_F, Times(F, OUT_P_AVREV))); });
        } else if (x.read(DECANT)) {
            // The decanted water leaves by its own outlet: the product keeps the rest.
            if (Is(phases, "Liquid-FreeWater") || Is(phases, "Vapor-Liquid-FreeWater")) {
                Zone* z = at(ZONE, static_cast<int>(x.read(NZ)));
                if (!z) return x.fail();
                // With F = 10, availability 1 and LF1 = 0.7 the product takes 7 and the other 3
                // belong to the second liquid. With vapour present VF is added: 0.2 + 0.5 gives 7
                // as well.
                if (Is(phases, "Liquid-FreeWater")) x.eq("KT_Eqn161", Minus(OUT_P_F, Times(Times(F, z->LF1), IN_F_AV)));
                else x.eq("KT_Eqn162", Minus(OUT_P_F, Times(Times(F, Plus(z->VF, z->LF1)), IN_F_AV)));
            }
        } else {
            x.eq("KT_Eqn163", Minus(OUT_P_F, Times(F, IN_F_AV)));
        }

        // The clipped drop.
        if (x.read(PDRIVEN)) {
            auto* rflow = kt::ptr(GLOBALRFLOW);
            if (!rflow) return x.fail();
            if (x.read(*rflow)) {
                // Left unlimited, so that a negative drop reaches PDROPC and KT_If19 can choose
                // its reverse branch.
                x.eq("KT_Eqn164", Minus(PDROPC, PDROP));
            } else {
                kt::call<KTProc_PLIMIT>(x, "KT_Eqn165", 189828048, 0, [&](auto& a) {
                    a.ref(PDROP);
                    a.ref(DPMIN);
                    a.ref(DPMAX);
                    a.ref(PDROPC);
                });
            }
        } else {
            // Without pressure-driven flow the correlation gives PDROPC, and the ramp relates it
            // to the PDROP that sets the outlet pressure.
            ramp("KT_Eqn166", 189828856, PDROPC);
        }

        // The drop against the flow: from the inlet's molar volume, or by the phase case. F (|F| +
        // EPS) keeps the drop's sign with the flow's.
        auto signedSquare = [&] { return Times(F, Plus(Abs(F), EPS)); };
        // For F = -10 and a small EPS the signed square is about -100, where a plain square would
        // lose the direction. EPS also leaves a slope at zero flow, where F |F| is flat, and keeps
        // the divisor from being zero at zero density.
        auto oneDensity = [&](const char* name, auto& weight, auto& density) {
            x.eq(name, Minus(PDROPC, Divide(Times(Times(C0, weight), signedSquare()), Plus(density, EPS))));
        };
        // Here the inlet is not flashed, so no inlet sub-model supplies a density or weight. The
        // weight is computed from Z_IN, and IN_F_V multiplies where the other forms divide by a
        // density.
        if (LogicalNot(t.ReverseFlow()) && t.FeedFlashIs("No") && !t.OldVersion()) {
            kt::call<KTProc_PMOLWEIGHT>(x, "KT_Eqn167", 189829528, 0, [&](auto& a) {
                a.vector(Over(ComponentList()), [&](const char* c) { return at(Z_IN, c); });
                a.ref(MW_IN);
            });
            x.eq("KT_Eqn168", Minus(PDROPC, Times(Times(C0, MW_IN), Times(signedSquare(), IN_F_V))));
        } else if (Is(phases, "Solid-Only")) {
            oneDensity("KT_Eqn169", MW_IN, RHO_IN);
        } else if (Is(phases, "Vapor-Only")) {
            oneDensity("KT_Eqn170", MWV_IN, RHOV_IN);
        } else if (Is(phases, "Liquid-Only") || Is(phases, "Liquid-FreeWater")) {
            oneDensity("KT_Eqn171", MWL_IN, RHOL_IN);
        } else {
            // The remaining cases, all with vapour and liquid: mean weight times mean molar
            // volume. With LF_IN = 0.75, VF_IN = 0.25, weights 40 and 20 and densities 10 and 0.1,
            // the weight is 35 and the volume 0.075 + 2.5, nearly all from the vapour.
            x.eq("KT_Eqn172",
                 Minus(PDROPC, Times(Times(C0, F), Times(Times(Plus(Abs(F), EPS), Plus(Times(MWL_IN, LF_IN), Times(MWV_IN, VF_IN))),
                                                         Plus(Divide(LF_IN, Plus(RHOL_IN, EPS)),
                                                              Divide(VF_IN, Plus(RHOV_IN, EPS)))))));
        }

        // The inlet's two liquids, where it is flashed.
        if (!(t.ReverseFlow() || t.FeedFlash() || t.OldVersion())) return;
        if (!(Is(phases, "Liquid-FreeWater") || Is(phases, "Vapor-Liquid-FreeWater") || Is(phases, "Vapor-Liquid-Liquid")))
            return;
        // Molar volumes add, not densities: with BETA_IN = 0.5 and densities 10 and 40 the volume
        // is 0.05 + 0.0125 = 0.0625, so RHOL_IN is 16, not the mean of 25.
        x.eq("KT_Eqn173",
             Minus(1.0, Times(RHOL_IN, Plus(Divide(BETA_IN, RHOL1_IN), Divide(Minus(1.0, BETA_IN), RHOL2_IN)))));
        x.eq("KT_Eqn174", Minus(MWL_IN, Plus(Times(BETA_IN, MWL1_IN), Times(Minus(1.0, BETA_IN), MWL2_IN))));
        if (Is(phases, "Liquid-FreeWater")) {
            // Without vapour the first liquid's fraction of the whole is already its share of the
            // liquid.
            x.eq("KT_Eqn175", Minus(BETA_IN, LF1_IN));
        } else {
            x.eq("KT_Eqn176", Minus(LF_IN, Plus(LF1_IN, LF2_IN)));
            // With vapour the share must be taken of the liquid alone: LF1_IN = 0.3 and LF2_IN =
            // 0.2 make LF_IN 0.5 and BETA_IN 0.6. The arguments are numerator, denominator and
            // result.
            kt::call<KTProc_PDIVIDE>(x, "KT_Eqn177", 189839848, 0, [&](auto& a) {
                a.ref(LF1_IN);
                a.ref(LF_IN);
                a.ref(BETA_IN);
            });
        }
    });

    // Polymer attributes: the inlet sub-model of the first case that holds, then every zone. The
    // liquid and vapour-liquid cases need TRUECOMPS "No": with "Yes" their sub-models do not exist.
    x.stmt([&] {
        if (!x.read(POLYMERPROP)) return;
        // Each call uses three names from its base, hence the steps of three from 178 to 193; the
        // zones follow at 196.
        auto inlet = [&](auto& array, int first) { SubModelPolymerTies(x, *this, array, first); };
        auto inletCase = [&](const char* phases) { return t.Phase(phases) && t.Inlet(); };
        if (inletCase("Vapor-Only")) inlet(PVAP_IN, 178);
        else if (t.InletCase(kLiquid)) inlet(PLIQ_IN, 181);
        else if (inletCase("Liquid-FreeWater")) inlet(PLIQW_IN, 184);
        else if (t.InletCase(kVapourLiquid)) inlet(PFLASH2_IN, 187);
        else if (inletCase("Vapor-Liquid-FreeWater")) inlet(PFLASH2W_IN, 190);
        else if (inletCase("Vapor-Liquid-Liquid")) inlet(PFLASH3_IN, 193);
        // Runs whether or not an inlet case held, since the zones carry the polymer attributes
        // even when the inlet is not flashed. All zones share the names 196 to 198.
        x.each(Over(ZONES), [&](int i) {
            Zone* z = at(ZONE, i);
            if (!z) return x.fail();
            PolymerTies(x, *this, *z, 196);
        });
    });
}

// The template bodies live in this source file, so each pass type used elsewhere needs its
// instantiation here; the three private parts are instantiated along with it.
template void KT_POLYTHERMEXSTREAM::EquationSection(kt::CountPass<KT_POLYTHERMEXSTREAM>&);
template void KT_POLYTHERMEXSTREAM::EquationSection(kt::SymbolicPass<KT_POLYTHERMEXSTREAM>&);
