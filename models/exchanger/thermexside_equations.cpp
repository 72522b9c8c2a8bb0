// The exchanger side's equations, stated once for the counting and the symbolic pass.
#include "exchanger_polymer.h"
#include "exchanger_ramp.h"
#include "kt_base.h"
#include "kt_procedures.h"
#include "property_bindings.h"
#include "thermexside.h"
#include "thermexside_tests.h"
#include "two_liquids.h"

using namespace kt::op;

namespace {

using kt::at;
using kt::Both;
using kt::Is;
using kt::Over;
using namespace kt::exchanger;
using Side = KT_THERMEXSIDE;

// The ties of the property sub-models to the side, one statement per row, block by block: each
// member of element 1 of the block's array (found by the catalogue's labels) against the side's
// variable, the compositions over the components the element shares with the side.
// clang-format off
const kt::attach::Binding<KT_PROPS_SOLID, Side> kPSOL_IN[] = {
    KT_BIND("KT_Eqn1", P, P_IN),
    KT_BIND_COMPS("KT_Eqn2", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn3", H, H_IN),
    KT_BIND("KT_Eqn4", RHOS, RHO_IN),
    KT_BIND("KT_Eqn5", MWS, MW_IN),
};
// As in the other inlet tables, no row ties a temperature: the state is carried by pressure,
// composition and enthalpy. TIN reaches the side through the stream equations instead.
const kt::attach::Binding<KT_PROPS_VAPOR, Side> kPVAP_IN[] = {
    KT_BIND("KT_Eqn6", P, P_IN),
    KT_BIND_COMPS("KT_Eqn7", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn8", H, H_IN),
    KT_BIND("KT_Eqn9", RHOV, RHOV_IN),
    KT_BIND("KT_Eqn10", MWV, MWV_IN),
};
// Weight and density go to the liquid variables MWL_IN and RHOL_IN, which the liquid pressure drop
// forms read. The solid table above ties the plain MW_IN and RHO_IN instead.
const kt::attach::Binding<KT_PROPS_LIQUID, Side> kPLIQ_IN[] = {
    KT_BIND("KT_Eqn11", P, P_IN),
    KT_BIND_COMPS("KT_Eqn12", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn13", H, H_IN),
    KT_BIND("KT_Eqn14", RHOL, RHOL_IN),
    KT_BIND("KT_Eqn15", MWL, MWL_IN),
};
// In this sub-model the enthalpy tied to H_IN is HZ, not H as in the ordinary liquid table.
const kt::attach::Binding<KT_PROPS_EFLASH, Side> kPELIQ_IN[] = {
    KT_BIND("KT_Eqn16", P, P_IN),
    KT_BIND_COMPS("KT_Eqn17", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn18", HZ, H_IN),
    KT_BIND("KT_Eqn19", RHOL, RHOL_IN),
    KT_BIND("KT_Eqn20", MWL, MWL_IN),
};
// Both liquid compositions are tied here as well as the overall one. The outlet table kPLIQW ties
// only the overall composition and leaves X1 and X2 to the decant statement.
const kt::attach::Binding<KT_PROPS_LWE, Side> kPLIQW_IN[] = {
    KT_BIND("KT_Eqn21", P, P_IN),
    KT_BIND_COMPS("KT_Eqn22", X1, X1_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn23", X2, X2_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn24", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn25", H, H_IN),
    KT_BIND("KT_Eqn26", LF1, LF1_IN),
    KT_BIND("KT_Eqn27", LF2, LF2_IN),
    KT_BIND("KT_Eqn28", RHOL1, RHOL1_IN),
    KT_BIND("KT_Eqn29", MWL1, MWL1_IN),
    KT_BIND("KT_Eqn30", RHOL2, RHOL2_IN),
    KT_BIND("KT_Eqn31", MWL2, MWL2_IN),
};
// The phase fractions LF_IN and VF_IN tied here weight the two-phase pressure drop forms KT_Eqn243
// and KT_Eqn246.
const kt::attach::Binding<KT_PROPS_FLASH2, Side> kPFLASH2_IN[] = {
    KT_BIND("KT_Eqn32", P, P_IN),
    KT_BIND_COMPS("KT_Eqn33", Y, Y_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn34", X, X_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn35", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn36", H, H_IN),
    KT_BIND("KT_Eqn37", LF, LF_IN),
    KT_BIND("KT_Eqn38", VF, VF_IN),
    KT_BIND("KT_Eqn39", RHOL, RHOL_IN),
    KT_BIND("KT_Eqn40", MWL, MWL_IN),
    KT_BIND("KT_Eqn41", RHOV, RHOV_IN),
    KT_BIND("KT_Eqn42", MWV, MWV_IN),
};
// Same sub-model type as kPELIQ_IN but for two phases, so the vapour members and both phase
// fractions are tied as well. H_IN is again matched to HZ.
const kt::attach::Binding<KT_PROPS_EFLASH, Side> kPEFLASH2_IN[] = {
    KT_BIND("KT_Eqn43", P, P_IN),
    KT_BIND_COMPS("KT_Eqn44", Y, Y_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn45", X, X_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn46", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn47", HZ, H_IN),
    KT_BIND("KT_Eqn48", LF, LF_IN),
    KT_BIND("KT_Eqn49", VF, VF_IN),
    KT_BIND("KT_Eqn50", RHOL, RHOL_IN),
    KT_BIND("KT_Eqn51", MWL, MWL_IN),
    KT_BIND("KT_Eqn52", RHOV, RHOV_IN),
    KT_BIND("KT_Eqn53", MWV, MWV_IN),
};
// LF_IN has no row, because the sub-model's two liquid fractions are tied separately. KT_Eqn269
// adds them up.
const kt::attach::Binding<KT_PROPS_FLASH2W, Side> kPFLASH2W_IN[] = {
    KT_BIND("KT_Eqn54", P, P_IN),
    KT_BIND_COMPS("KT_Eqn55", Y, Y_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn56", X1, X1_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn57", X2, X2_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn58", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn59", H, H_IN),
    KT_BIND("KT_Eqn60", LF1, LF1_IN),
    KT_BIND("KT_Eqn61", LF2, LF2_IN),
    KT_BIND("KT_Eqn62", VF, VF_IN),
    KT_BIND("KT_Eqn63", RHOL1, RHOL1_IN),
    KT_BIND("KT_Eqn64", MWL1, MWL1_IN),
    KT_BIND("KT_Eqn65", RHOL2, RHOL2_IN),
    KT_BIND("KT_Eqn66", MWL2, MWL2_IN),
    KT_BIND("KT_Eqn67", RHOV, RHOV_IN),
    KT_BIND("KT_Eqn68", MWV, MWV_IN),
};
// Row for row the same members as kPFLASH2W_IN, for another sub-model type. A row added to one
// table is probably needed in the other, since the mixture equations treat the two cases alike.
const kt::attach::Binding<KT_PROPS_FLASH3, Side> kPFLASH3_IN[] = {
    KT_BIND("KT_Eqn69", P, P_IN),
    KT_BIND_COMPS("KT_Eqn70", Y, Y_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn71", X1, X1_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn72", X2, X2_IN, ComponentList()),
    KT_BIND_COMPS("KT_Eqn73", Z, Z_IN, ComponentList()),
    KT_BIND("KT_Eqn74", H, H_IN),
    KT_BIND("KT_Eqn75", LF1, LF1_IN),
    KT_BIND("KT_Eqn76", LF2, LF2_IN),
    KT_BIND("KT_Eqn77", VF, VF_IN),
    KT_BIND("KT_Eqn78", RHOL1, RHOL1_IN),
    KT_BIND("KT_Eqn79", MWL1, MWL1_IN),
    KT_BIND("KT_Eqn80", RHOL2, RHOL2_IN),
    KT_BIND("KT_Eqn81", MWL2, MWL2_IN),
    KT_BIND("KT_Eqn82", RHOV, RHOV_IN),
    KT_BIND("KT_Eqn83", MWV, MWV_IN),
};
// The outlet tables also tie T, which the inlet ones leave out. A solid's density and weight go
// straight to RHO and MW, which is why the mixture statement adds nothing for Solid-Only.
const kt::attach::Binding<KT_PROPS_SOLID, Side> kPSOL[] = {
    KT_BIND("KT_Eqn84", T, T),
    KT_BIND("KT_Eqn85", P, P),
    KT_BIND_COMPS("KT_Eqn86", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn87", H, H),
    KT_BIND("KT_Eqn88", RHOS, RHO),
    KT_BIND("KT_Eqn89", MWS, MW),
};
// MW and RHO are not tied here; KT_Eqn247 and KT_Eqn248 set them equal to the vapour values.
const kt::attach::Binding<KT_PROPS_VAPOR, Side> kPVAP[] = {
    KT_BIND("KT_Eqn90", T, T),
    KT_BIND("KT_Eqn91", P, P),
    KT_BIND_COMPS("KT_Eqn92", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn93", H, H),
    KT_BIND("KT_Eqn94", RHOV, RHOV),
    KT_BIND("KT_Eqn95", MWV, MWV),
};
// MW and RHO follow from MWL and RHOL through KT_Eqn249 and KT_Eqn250.
const kt::attach::Binding<KT_PROPS_LIQUID, Side> kPLIQ[] = {
    KT_BIND("KT_Eqn96", T, T),
    KT_BIND("KT_Eqn97", P, P),
    KT_BIND_COMPS("KT_Eqn98", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn99", H, H),
    KT_BIND("KT_Eqn100", RHOL, RHOL),
    KT_BIND("KT_Eqn101", MWL, MWL),
};
// With a single liquid phase the sub-model's liquid composition X and enthalpy HL stand for the
// side's Z and H. GEN is tied too, since the material balance needs the generation per component.
const kt::attach::Binding<KT_PROPS_EFLASH, Side> kPELIQ[] = {
    KT_BIND("KT_Eqn102", T, T),
    KT_BIND("KT_Eqn103", P, P),
    KT_BIND_COMPS("KT_Eqn104", X, Z, ComponentList()),
    KT_BIND("KT_Eqn105", HL, H),
    KT_BIND("KT_Eqn106", RHOL, RHOL),
    KT_BIND("KT_Eqn107", MWL, MWL),
    KT_BIND_COMPS("KT_Eqn108", GEN, GEN, ComponentList()),
};
// X1, X2, HL1 and HL2 are absent on purpose of count: KT_Eqn166 to KT_Eqn169 tie them when DECANT
// is on. A row for them here would state the same tie twice.
const kt::attach::Binding<KT_PROPS_LWE, Side> kPLIQW[] = {
    KT_BIND("KT_Eqn109", T, T),
    KT_BIND("KT_Eqn110", P, P),
    KT_BIND_COMPS("KT_Eqn111", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn112", H, H),
    KT_BIND("KT_Eqn113", LF1, LF1),
    KT_BIND("KT_Eqn114", LF2, LF2),
    KT_BIND("KT_Eqn115", RHOL1, RHOL1),
    KT_BIND("KT_Eqn116", RHOL2, RHOL2),
    KT_BIND("KT_Eqn117", MWL1, MWL1),
    KT_BIND("KT_Eqn118", MWL2, MWL2),
};
// Unlike the inlet table, this one ties no phase compositions, only the overall one.
const kt::attach::Binding<KT_PROPS_FLASH2, Side> kPFLASH2[] = {
    KT_BIND("KT_Eqn119", T, T),
    KT_BIND("KT_Eqn120", P, P),
    KT_BIND_COMPS("KT_Eqn121", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn122", H, H),
    KT_BIND("KT_Eqn123", VF, VF),
    KT_BIND("KT_Eqn124", LF, LF),
    KT_BIND("KT_Eqn125", RHOV, RHOV),
    KT_BIND("KT_Eqn126", RHOL, RHOL),
    KT_BIND("KT_Eqn127", MWV, MWV),
    KT_BIND("KT_Eqn128", MWL, MWL),
};
// The side's Z meets ZT here, where the inlet table uses Z, and its H meets H rather than HZ. GEN
// is tied as in kPELIQ, for the true component balance.
const kt::attach::Binding<KT_PROPS_EFLASH, Side> kPEFLASH2[] = {
    KT_BIND("KT_Eqn129", T, T),
    KT_BIND("KT_Eqn130", P, P),
    KT_BIND_COMPS("KT_Eqn131", ZT, Z, ComponentList()),
    KT_BIND("KT_Eqn132", H, H),
    KT_BIND("KT_Eqn133", VF, VF),
    KT_BIND("KT_Eqn134", LF, LF),
    KT_BIND("KT_Eqn135", RHOV, RHOV),
    KT_BIND("KT_Eqn136", RHOL, RHOL),
    KT_BIND("KT_Eqn137", MWV, MWV),
    KT_BIND("KT_Eqn138", MWL, MWL),
    KT_BIND_COMPS("KT_Eqn139", GEN, GEN, ComponentList()),
};
// Y, X1, X2 and the phase enthalpies are left to KT_Eqn170 to KT_Eqn175, which apply only with
// DECANT on. LF has no row because KT_Eqn264 forms it from LF1 and LF2.
const kt::attach::Binding<KT_PROPS_FLASH2W, Side> kPFLASH2W[] = {
    KT_BIND("KT_Eqn140", T, T),
    KT_BIND("KT_Eqn141", P, P),
    KT_BIND_COMPS("KT_Eqn142", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn143", H, H),
    KT_BIND("KT_Eqn144", VF, VF),
    KT_BIND("KT_Eqn145", LF1, LF1),
    KT_BIND("KT_Eqn146", LF2, LF2),
    KT_BIND("KT_Eqn147", RHOV, RHOV),
    KT_BIND("KT_Eqn148", RHOL1, RHOL1),
    KT_BIND("KT_Eqn149", RHOL2, RHOL2),
    KT_BIND("KT_Eqn150", MWV, MWV),
    KT_BIND("KT_Eqn151", MWL1, MWL1),
    KT_BIND("KT_Eqn152", MWL2, MWL2),
};
// Ties the same members as kPFLASH2W. The decant statement has no branch for this phase case, so
// its phase compositions stay inside the sub-model.
const kt::attach::Binding<KT_PROPS_FLASH3, Side> kPFLASH3[] = {
    KT_BIND("KT_Eqn153", T, T),
    KT_BIND("KT_Eqn154", P, P),
    KT_BIND_COMPS("KT_Eqn155", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn156", H, H),
    KT_BIND("KT_Eqn157", VF, VF),
    KT_BIND("KT_Eqn158", LF1, LF1),
    KT_BIND("KT_Eqn159", LF2, LF2),
    KT_BIND("KT_Eqn160", RHOV, RHOV),
    KT_BIND("KT_Eqn161", RHOL1, RHOL1),
    KT_BIND("KT_Eqn162", RHOL2, RHOL2),
    KT_BIND("KT_Eqn163", MWV, MWV),
    KT_BIND("KT_Eqn164", MWL1, MWL1),
    KT_BIND("KT_Eqn165", MWL2, MWL2),
};
// clang-format on

// 1 = RHO_L (BETA / RHO_1 + (1 - BETA) / RHO_2): ideal mixing of two liquids.
template <class A, class B, class C, class D>
auto TwoLiquidDensity(A& rhol, B& beta, C& rhol1, D& rhol2)
{
    // The volumes add up, not the densities. With BETA 0.25, RHO_1 10 and RHO_2 50 the bracket is
    // 0.025 + 0.015 = 0.04, so RHO_L is 25. The product form avoids a division by the unknown
    // RHO_L.
    return Equals(1.0, Times(rhol, Plus(Divide(beta, rhol1), Divide(Minus(1.0, beta), rhol2))));
}

// MW_L = BETA MW_1 + (1 - BETA) MW_2, the 1 a real.
template <class A, class B, class C, class D>
auto TwoLiquidWeight(A& mwl, B& beta, C& mwl1, D& mwl2)
{
    // BETA weights the first liquid: 0.25 with weights 40 and 20 gives 10 + 15 = 25. Swapping the
    // two liquids in a call would go unnoticed by the compiler.
    return Equals(mwl, Plus(Times(beta, mwl1), Times(Minus(1.0, beta), mwl2)));
}

}  // namespace

// One body serves both passes, so a branch is chosen through x.read or the tests built from the
// pass. A choice made any other way could let the counted equations differ from the stated ones.
template <class Pass>
void KT_THERMEXSIDE::EquationSection(Pass& x)
{
    auto t = PassTests(x, *this);
    namespace attach = kt::attach;

    // Inlet property sub-models, bound only while the inlet is flashed.
    BindInletCases(x, *this, t, kPSOL_IN, kPVAP_IN, kPLIQ_IN, kPELIQ_IN, kPLIQW_IN, kPFLASH2_IN, kPEFLASH2_IN,
                   kPFLASH2W_IN, kPFLASH3_IN);
    // Outlet property sub-models, by the phase case alone.
    attach::Bind(x, *this, PSOL, t.Case(kSolid), kPSOL);
    // The case given here must be the one that fills the array's index set in IndexSets. If they
    // differ, the binding looks for an element that was not created, or an existing element stays
    // untied.
    attach::Bind(x, *this, PVAP, t.Case(kVapour), kPVAP);
    attach::Bind(x, *this, PLIQ, t.Case(kLiquid), kPLIQ);
    attach::Bind(x, *this, PELIQ, t.Case(kTrueLiquid), kPELIQ);
    attach::Bind(x, *this, PLIQW, t.Case(kFreeWater), kPLIQW);
    attach::Bind(x, *this, PFLASH2, t.Case(kVapourLiquid), kPFLASH2);
    attach::Bind(x, *this, PEFLASH2, t.Case(kTrueVapourLiquid), kPEFLASH2);
    attach::Bind(x, *this, PFLASH2W, t.Case(kVapourFreeWater), kPFLASH2W);
    attach::Bind(x, *this, PFLASH3, t.Case(kThreePhase), kPFLASH3);


    auto comps = [&] { return Over(ComponentList()); };

    // The decanted phases from the free-water sub-model, the side's variable first.
    x.stmt([&] {
        // Separate phase compositions and enthalpies are needed only to split the outlet into
        // product and draw, so without DECANT nothing is stated.
        if (!x.read(DECANT)) return;
        if (t.Phase("Liquid-FreeWater")) {
            auto* e = at(PLIQW, 1);
            // A missing sub-model makes the statement fail rather than drop its ties silently,
            // which would leave X1, X2 and the liquid enthalpies undetermined.
            if (!e) return x.fail();
            // The ties run over components found in both lists. A component the sub-model does not
            // carry gets no equation here.
            auto shared = Both(ComponentList(), e->ComponentList());
            x.each(shared, [&](const char* c) { x.eq("KT_Eqn166", Equals(at(X1, c), at(e->X1, c))); });
            x.each(shared, [&](const char* c) { x.eq("KT_Eqn167", Equals(at(X2, c), at(e->X2, c))); });
            // HL1 becomes the product's enthalpy in KT_Eqn205 and HL2 the draw's in KT_Eqn211.
            x.eq("KT_Eqn168", Equals(HL1, e->HL1));
            x.eq("KT_Eqn169", Equals(HL2, e->HL2));
        } else if (t.Phase("Vapor-Liquid-FreeWater")) {
            auto* e = at(PFLASH2W, 1);
            if (!e) return x.fail();
            auto shared = Both(ComponentList(), e->ComponentList());
            // The vapour composition is needed here as well, because the product mixes the vapour
            // with the first liquid in KT_Eqn206.
            x.each(shared, [&](const char* c) { x.eq("KT_Eqn170", Equals(at(Y, c), at(e->Y, c))); });
            x.each(shared, [&](const char* c) { x.eq("KT_Eqn171", Equals(at(X1, c), at(e->X1, c))); });
            x.each(shared, [&](const char* c) { x.eq("KT_Eqn172", Equals(at(X2, c), at(e->X2, c))); });
            x.eq("KT_Eqn173", Equals(HV, e->HV));
            x.eq("KT_Eqn174", Equals(HL1, e->HL1));
            x.eq("KT_Eqn175", Equals(HL2, e->HL2));
        }
    });

    // The stream variables: by the sign of F where the flow may reverse, else inlet to product.
    x.stmt([&] {
        // Both branches state eight scalar equations and three over the components, so the
        // equation count does not change when F changes sign. Keep them balanced when adding one.
        // DECANT is not consulted on this path.
        if (t.ReverseFlow()) {
            x.cond(
                "KT_If7", Ge(F, 0),
                [&] {
                    x.eq("KT_Eqn176", Equals(IN_F_P, P_IN));
                    x.each(comps(), [&](const char* c) { x.eq("KT_Eqn177", Equals(at(IN_F_Z, c), at(Z_IN, c))); });
                    x.eq("KT_Eqn178", Equals(IN_F_H, H_IN));
                    x.eq("KT_Eqn179", Equals(IN_F_T, TIN));
                    x.eq("KT_Eqn180", Equals(OUT_P_P, P));
                    x.eq("KT_Eqn181", Equals(OUT_P_T, T));
                    x.each(comps(), [&](const char* c) { x.eq("KT_Eqn182", Equals(at(OUT_P_Z, c), at(Z, c))); });
                    x.eq("KT_Eqn183", Equals(OUT_P_H, H));
                    // With forward flow the reverse variables of the inlet port simply repeat the
                    // inlet state, so they stay determined while unused by the flow direction.
                    x.eq("KT_Eqn184", Equals(IN_F_TREV, TIN));
                    x.eq("KT_Eqn185", Equals(IN_F_HREV, H_IN));
                    x.each(comps(), [&](const char* c) { x.eq("KT_Eqn186", Equals(at(IN_F_ZREV, c), at(Z_IN, c))); });
                },
                [&] {
                    // Reversed, the fluid enters at the product port: its pressure is P_IN, and
                    // the feed port takes the outlet pressure P in KT_Eqn191.
                    x.eq("KT_Eqn187", Equals(OUT_P_P, P_IN));
                    x.each(comps(), [&](const char* c) { x.eq("KT_Eqn188", Equals(at(OUT_P_ZREV, c), at(Z_IN, c))); });
                    x.eq("KT_Eqn189", Equals(OUT_P_HREV, H_IN));
                    x.eq("KT_Eqn190", Equals(OUT_P_TREV, TIN));
                    x.eq("KT_Eqn191", Equals(IN_F_P, P));
                    x.eq("KT_Eqn192", Equals(IN_F_TREV, T));
                    x.each(comps(), [&](const char* c) { x.eq("KT_Eqn193", Equals(at(IN_F_ZREV, c), at(Z, c))); });
                    x.eq("KT_Eqn194", Equals(IN_F_HREV, H));
                    // The ordinary product variables repeat the entering state too, matching the
                    // REV ones above.
                    x.eq("KT_Eqn195", Equals(OUT_P_T, TIN));
                    x.eq("KT_Eqn196", Equals(OUT_P_H, H_IN));
                    x.each(comps(), [&](const char* c) { x.eq("KT_Eqn197", Equals(at(OUT_P_Z, c), at(Z_IN, c))); });
                });
            // Leaves before the one-way equations, which would state the port variables a second
            // time.
            return;
        }
        x.eq("KT_Eqn198", Equals(IN_F_P, P_IN));
        x.each(comps(), [&](const char* c) { x.eq("KT_Eqn199", Equals(at(IN_F_Z, c), at(Z_IN, c))); });
        x.eq("KT_Eqn200", Equals(IN_F_H, H_IN));
        x.eq("KT_Eqn201", Equals(IN_F_T, TIN));
        x.eq("KT_Eqn202", Equals(OUT_P_P, P));
        x.eq("KT_Eqn203", Equals(OUT_P_T, T));
        // Without a draw the whole outlet, Z and H, goes to the product.
        if (!x.read(DECANT)) {
            x.each(comps(), [&](const char* c) { x.eq("KT_Eqn212", Equals(at(OUT_P_Z, c), at(Z, c))); });
            x.eq("KT_Eqn213", Equals(OUT_P_H, H));
            return;
        }
        // The product takes the phases the draw leaves: the first liquid, and the vapour with it.
        if (t.Phase("Liquid-FreeWater")) {
            x.each(comps(), [&](const char* c) { x.eq("KT_Eqn204", Equals(at(OUT_P_Z, c), at(X1, c))); });
            x.eq("KT_Eqn205", Equals(OUT_P_H, HL1));
        } else if (t.Phase("Vapor-Liquid-FreeWater")) {
            auto mixed = [&](auto&& product, auto&& vapour, auto&& liquid) {
                // Multiplied through by VF + LF1, since the product holds only that part of the
                // outlet and the sum is below 1 when water is drawn. With VF 0.5, LF1 0.3, vapour
                // 0.9 and liquid 0.1 the right side is 0.48, so the product value is 0.48 / 0.8 =
                // 0.6.
                return Equals(Times(product, Plus(VF, LF1)), Plus(Times(VF, vapour), Times(LF1, liquid)));
            };
            x.each(comps(), [&](const char* c) { x.eq("KT_Eqn206", mixed(at(OUT_P_Z, c), at(Y, c), at(X1, c))); });
            x.eq("KT_Eqn207", mixed(OUT_P_H, HV, HL1));
        }
        // The draw leaves at the outlet's pressure and temperature, with the second liquid's
        // composition and enthalpy.
        x.eq("KT_Eqn208", Equals(OUT_WD_P, P));
        x.eq("KT_Eqn209", Equals(OUT_WD_T, T));
        x.each(comps(), [&](const char* c) { x.eq("KT_Eqn210", Equals(at(OUT_WD_Z, c), at(X2, c))); });
        x.eq("KT_Eqn211", Equals(OUT_WD_H, HL2));
    });

    // Material balance; with true components the apparent inlet flow carries the generation.
    x.stmt([&] {
        if (Is(x.read(TRUECOMPS), "Yes")) {
            // GEN counts per unit of the true flow F_T. With F_T 100 and generation summing to
            // 0.1, the apparent inlet flow is 100 * 0.9 = 90.
            x.eq("KT_Eqn214", Equals(IN_F_F, Times(F_T, Minus(1.0, Sigma(comps(), [&](const char* c) {
                                                            return at(GEN, c);
                                                        })))));
            x.each(comps(), [&](const char* c) {
                // Component form of the same balance: with Z 0.2, GEN 0.05 and the flows above, 90
                // * Z_IN = 100 * 0.15, so Z_IN is about 0.167. Summed over the components it
                // agrees with KT_Eqn214 when both compositions sum to 1.
                x.eq("KT_Eqn215", Equals(Times(IN_F_F, at(Z_IN, c)), Times(F_T, Minus(at(Z, c), at(GEN, c)))));
            });
            // Here the side's flow F is the true flow, so F and IN_F_F may differ. In the other
            // branch they are equal.
            x.eq("KT_Eqn216", Equals(F, F_T));
        } else {
            x.eq("KT_Eqn217", Equals(IN_F_F, F));
            x.each(comps(), [&](const char* c) { x.eq("KT_Eqn218", Equals(at(Z_IN, c), at(Z, c))); });
        }
    });

    // Outlet flows: the draw takes the second liquid.
    x.stmt([&] {
        if (x.read(DECANT)) {
            x.eq("KT_Eqn219", Equals(F, Plus(OUT_P_F, OUT_WD_F)));
            // LF2 is the share of the outlet that is drawn: F 100 and LF2 0.2 give a draw of 20,
            // and KT_Eqn219 leaves 80 for the product.
            x.eq("KT_Eqn220", Equals(OUT_WD_F, Times(F, LF2)));
        } else {
            x.eq("KT_Eqn221", Equals(F, OUT_P_F));
        }
    });

    // Energy balance. Both flows enter by magnitude, so a reversed side states the same duty.
    x.stmt([&] {
        // This test comes before MAINMODEL, so solids or true components use the full balance
        // whichever main model is chosen. It multiplies by the flows and so needs no guard against
        // zero flow.
        if (Is(x.read(TRUECOMPS), "Yes") || Is(x.read(SOLIDSPRESENT), "Yes")) {
            auto nc = [&](auto& flows, auto& enthalpies) {
                // The 0.001 is the same mass-based scaling as in the Sigma members of the class.
                return Sigma(Over(NCSOLID), [&](int i) { return Times(0.001, Times(at(flows, i), at(enthalpies, i))); });
            };
            auto ci = [&](auto& flows, auto& enthalpies) {
                return Sigma(Over(CISOLID), [&](int i) { return Times(at(flows, i), at(enthalpies, i)); });
            };
            // The terms sum to zero: outlet enthalpy plus Q less inlet enthalpy, solids included
            // on both sides. Q is thus positive when the side gives off heat.
            x.eq("KT_Eqn222",
                 Plus(Minus(Minus(Minus(Plus(Plus(nc(OUT_F_FM_NC, OUT_F_HM_NC), ci(OUT_F_F_CI, OUT_F_H_CI)), Q),
                                        Times(H_IN, Abs(IN_F_F))),
                                  nc(IN_F_FM_NC, IN_F_HM_NC)),
                            ci(IN_F_F_CI, IN_F_H_CI)),
                      Times(H, Abs(F))));
        } else if (Is(x.read(MAINMODEL), "Thermex")) {
            // Without flow the outlet leaves at the other side's outlet temperature.
            x.cond(
                "KT_If15", Gt(Abs(F), EPS), [&] { x.eq("KT_Eqn223", Plus(Minus(Divide(Q, Abs(F)), H_IN), H)); },
                [&] { x.eq("KT_Eqn224", Equals(OTHERSIDEOUTT, T)); });
        } else if (Is(x.read(MAINMODEL), "PolyThermex")) {
            // Same sign of Q as in the Thermex form: with flow 10, H_IN 50 and H 30, Q is 200. The
            // divisor is held at EPS or above, so one equation covers zero flow without a switch
            // to the other side's temperature.
            x.eq("KT_Eqn225", Plus(Divide(Q, Max(Abs(F), EPS)), Minus(H, H_IN)));
        }
    });

    kt::exchanger::AvailabilityRamps(x, *this,
                                     {"KT_Eqn226", 189618568, "KT_Eqn227", "KT_Eqn228", 189619960, "KT_Eqn229",
                                      189620720, "KT_Eqn230"});
    x.stmt([&] {
        if (t.ReverseFlow()) x.eq("KT_Eqn231", Equals(OUT_P_AVREV, IN_F_AVREV));
    });
    // Reads as OUT_P_P = IN_F_P - PDROP, on the ports and not on P_IN and P. With reversed flow
    // the ports swap pressures, so a loss along the flow makes PDROP negative.
    x.stmt([&] { x.eq("KT_Eqn232", Plus(OUT_P_P, Minus(PDROP, IN_F_P))); });

    // Pressure drop: specified and ramped, or calculated from the coefficient C0.
    x.stmt([&] {
        // PDROPR and PDROPC share this call; the argument order is the requested drop, P, P_MIN
        // and then PDROP. Each caller brings its own label and key.
        auto ramp = [&](const char* name, int key, auto& drop) {
            kt::call<KTProc_PMINRAMP>(x, name, key, 0, [&](auto& a) {
                a.ref(drop);
                a.ref(P);
                a.ref(P_MIN);
                a.ref(PDROP);
            });
        };
        if (Is(x.read(PRESOPT), "Fixed")) {
            // A side that may reverse takes the specified drop as it stands, without the ramp.
            if (LogicalNot(t.ReverseFlow())) ramp("KT_Eqn233", 189623016, PDROPR);
            else x.eq("KT_Eqn234", Equals(PDROP, PDROPR));
            return;
        }
        // Past this point PDROPC has to be determined as well as PDROP, so two relations are
        // stated: one from PDROPC to PDROP, then one of the flow forms below.
        if (!Is(x.read(PRESOPT), "Calculated")) return;
        if (x.read(PDRIVEN)) {
            if (t.ReverseFlow()) {
                // The limits DPMIN and DPMAX apply only to one-way flow; a reversible side passes
                // the calculated drop through unchanged, sign included.
                x.eq("KT_Eqn235", Equals(PDROP, PDROPC));
            } else {
                kt::call<KTProc_PLIMIT>(x, "KT_Eqn236", 189625120, 0, [&](auto& a) {
                    a.ref(PDROP);
                    a.ref(DPMIN);
                    a.ref(DPMAX);
                    a.ref(PDROPC);
                });
            }
        } else {
            // When not pressure driven, the calculated drop goes through the same ramp as a
            // specified one.
            ramp("KT_Eqn237", 189625928, PDROPC);
        }
        const char* phases = x.read(VALIDPHASES);
        // Free water counts as liquid here, so both cases use the inlet liquid weight MWL_IN and
        // density RHOL_IN.
        auto liquidOnly = [&] { return Is(phases, "Liquid-Only") || Is(phases, "Liquid-FreeWater"); };
        // The magnitude term F (|F| + EPS) keeps the drop's sign with the flow's.
        auto signedSquare = [&](auto& flow) { return Times(flow, Plus(Abs(flow), EPS)); };
        // The drop is C0 * weight * flow * |flow| / density. With C0 0.001, weight 20, flow 10 and
        // density 4 it is 0.5, and flow -10 gives -0.5. EPS in the divisor keeps a density of zero
        // from dividing by zero.
        auto oneDensity = [&](auto& weight, auto& flow, auto& density) {
            return Equals(PDROPC, Divide(Times(Times(C0, weight), signedSquare(flow)), Plus(density, EPS)));
        };
        // The vapour's density at the mean of the inlet and outlet pressures.
        auto meanVapour = [&] { return Times(0.5, Times(RHOV_IN, Plus(1.0, Divide(P_IN, P)))); };
        // Dividing the drop by the flow's magnitude leaves a right side linear in F, which still
        // carries the sign. EPS keeps the quotient finite at zero flow.
        auto perFlow = [&](auto&& drop) { return Divide(drop, Plus(Abs(F), EPS)); };
        // Assignments sets BLOCKVERSION to 13.2, so a side left at its default takes the forms
        // from KT_Eqn244 on.
        if (StringToInteger(x.read(BLOCKVERSION)) >= 20) {
            // Without a flashed feed the inlet sub-models are not bound, so the phase weights and
            // densities have no source. This form needs only the composition Z_IN and the port's
            // molar volume IN_F_V.
            if (LogicalNot(t.ReverseFlow()) && t.FeedFlashIs("No")) {
                kt::call<KTProc_PMOLWEIGHT>(x, "KT_Eqn238", 189626776, 0, [&](auto& a) {
                    a.vector(comps(), [&](const char* c) { return at(Z_IN, c); });
                    a.ref(MW_IN);
                });
                // The molar volume multiplies where the other forms divide by a density, so no
                // guard on the divisor is needed.
                x.eq("KT_Eqn239", Equals(PDROPC, Times(Times(C0, MW_IN), Times(signedSquare(IN_F_F), IN_F_V))));
            } else if (Is(phases, "Solid-Only")) {
                x.eq("KT_Eqn240", oneDensity(MW_IN, IN_F_F, RHO_IN));
            } else if (Is(phases, "Vapor-Only")) {
                x.eq("KT_Eqn241", oneDensity(MWV_IN, F, RHOV_IN));
            } else if (liquidOnly()) {
                x.eq("KT_Eqn242", oneDensity(MWL_IN, IN_F_F, RHOL_IN));
            } else {
                // One mean weight times one mean volume for the mixture. With LF and VF both 0.5,
                // weights 20 and 10 give 15, and densities 50 and 1 give about 0.01 + 0.5 = 0.51.
                x.eq("KT_Eqn243",
                     Equals(PDROPC,
                            Times(Times(C0, IN_F_F),
                                  Times(Times(Plus(Abs(IN_F_F), EPS), Plus(Times(MWL_IN, LF_IN), Times(MWV_IN, VF_IN))),
                                        Plus(Divide(LF_IN, Plus(RHOL_IN, EPS)), Divide(VF_IN, Plus(RHOV_IN, EPS)))))));
            }
        } else if (Is(phases, "Vapor-Only")) {
            x.eq("KT_Eqn244", Equals(perFlow(PDROPC), Divide(Times(Times(C0, MWV_IN), F), meanVapour())));
        } else if (liquidOnly()) {
            // The density is multiplied onto the left side, so nothing is divided by RHOL_IN.
            x.eq("KT_Eqn245", Equals(perFlow(Times(PDROPC, RHOL_IN)), Times(Times(C0, MWL_IN), F)));
        } else {
            // Here the liquid and the vapour each contribute their own drop and the two are added.
            // The phase fraction enters twice, in the weight and in the flow, so a liquid fraction
            // of 0.5 gives a quarter of the all-liquid term.
            x.eq("KT_Eqn246",
                 Equals(perFlow(PDROPC),
                        Times(C0, Plus(Divide(Times(Times(MWL_IN, LF_IN), Times(F, LF_IN)), RHOL_IN),
                                       Divide(Times(Times(MWV_IN, VF_IN), Times(F, VF_IN)), meanVapour())))));
        }
    });

    // Mixture molar weight and density from the phases; two liquids split by BETA.
    x.stmt([&] {
        auto shared = attach::TwoLiquidsOf(x, *this);
        // kPSOL already ties MW and RHO, so equations here would overdetermine them.
        if (t.Phase("Solid-Only")) return;
        if (t.Phase("Vapor-Only")) {
            x.eq("KT_Eqn247", Equals(MW, MWV));
            x.eq("KT_Eqn248", Equals(RHO, RHOV));
        } else if (t.Phase("Liquid-Only")) {
            x.eq("KT_Eqn249", Equals(MW, MWL));
            x.eq("KT_Eqn250", Equals(RHO, RHOL));
        } else if (t.Phase("Liquid-FreeWater")) {
            shared.MixedDensity("KT_Eqn251");
            x.eq("KT_Eqn252", Equals(RHO, RHOL));
            x.eq("KT_Eqn253", TwoLiquidWeight(MWL, BETA, MWL1, MWL2));
            // With no vapour the first liquid's share of the liquid is its share of the whole
            // outlet, so BETA is LF1 directly.
            x.eq("KT_Eqn254", Equals(BETA, LF1));
            x.eq("KT_Eqn255", Equals(MW, MWL));
            // The inlet liquid densities, weights and fractions come from the inlet sub-model,
            // which is bound only for a flashed inlet.
            if (!t.InletFlashed()) return;
            x.eq("KT_Eqn256", TwoLiquidDensity(RHOL_IN, BETA_IN, RHOL1_IN, RHOL2_IN));
            x.eq("KT_Eqn257", TwoLiquidWeight(MWL_IN, BETA_IN, MWL1_IN, MWL2_IN));
            x.eq("KT_Eqn258", Equals(BETA_IN, LF1_IN));
        } else if (t.Phase("Vapor-Liquid")) {
            x.eq("KT_Eqn259", Equals(MW, Plus(Times(VF, MWV), Times(LF, MWL))));
            // Volumes add by phase: LF 0.5 at density 50 and VF 0.5 at density 1 give 0.51, so RHO
            // is about 1.96.
            x.eq("KT_Eqn260", Equals(1.0, Times(RHO, Plus(Divide(LF, RHOL), Divide(VF, RHOV)))));
        } else if (t.Phase("Vapor-Liquid-Liquid") || t.Phase("Vapor-Liquid-FreeWater")) {
            // The density is formed from the three phases directly, while for the weight the two
            // liquids are first merged into MWL through BETA and then combined with the vapour as
            // in KT_Eqn259.
            x.eq("KT_Eqn261",
                 Equals(1.0, Times(RHO, Plus(Plus(Divide(VF, RHOV), Divide(LF1, RHOL1)), Divide(LF2, RHOL2)))));
            shared.MixedDensity("KT_Eqn262");
            x.eq("KT_Eqn263", TwoLiquidWeight(MWL, BETA, MWL1, MWL2));
            // Neither kPFLASH2W nor kPFLASH3 ties LF, so this is what determines it.
            x.eq("KT_Eqn264", Equals(LF, Plus(LF1, LF2)));
            shared.LiquidShare("KT_Eqn265", 189650600);
            x.eq("KT_Eqn266", Equals(MW, Plus(Times(VF, MWV), Times(LF, MWL))));
            if (!t.InletFlashed()) return;
            x.eq("KT_Eqn267", TwoLiquidDensity(RHOL_IN, BETA_IN, RHOL1_IN, RHOL2_IN));
            x.eq("KT_Eqn268", TwoLiquidWeight(MWL_IN, BETA_IN, MWL1_IN, MWL2_IN));
            x.eq("KT_Eqn269", Equals(LF_IN, Plus(LF1_IN, LF2_IN)));
            // With vapour present BETA_IN is the first liquid's share of the liquid alone, not of
            // the whole stream: LF1_IN 0.3 and LF_IN 0.4 give 0.75.
            kt::call<KTProc_PDIVIDE>(x, "KT_Eqn270", 189654000, 0, [&](auto& a) {
                a.ref(LF1_IN);
                a.ref(LF_IN);
                a.ref(BETA_IN);
            });
        }
    });

    // Outlet molar volumes.
    x.stmt([&] {
        // Molar volume is the reciprocal of the mixture density: RHO 4 gives 0.25.
        if (!x.read(DECANT)) return x.eq("KT_Eqn274", Equals(1.0, Times(OUT_P_V, RHO)));
        // The draw is pure second liquid, so its volume follows from RHOL2 and not from the
        // mixture density.
        x.eq("KT_Eqn271", Equals(1.0, Times(OUT_WD_V, RHOL2)));
        if (t.Phase("Liquid-FreeWater")) {
            x.eq("KT_Eqn272", Equals(1.0, Times(OUT_P_V, RHOL1)));
        } else if (t.Phase("Vapor-Liquid-FreeWater")) {
            // Per mole of product, hence the factor VF + LF1 as in KT_Eqn206. With VF 0.5 at
            // density 1 and LF1 0.3 at density 30 the right side is 0.51, and the volume is 0.51 /
            // 0.8 = 0.6375.
            x.eq("KT_Eqn273", Equals(Times(OUT_P_V, Plus(VF, LF1)), Plus(Divide(VF, RHOV), Divide(LF1, RHOL1))));
        }
    });

    // Polymer attributes of the outlet sub-model and, under its inlet test, the inlet one. A
    // sub-model its own condition leaves out is not tied: nothing would feed it.
    x.stmt([&] {
        if (!x.read(POLYMERPROP)) return;
        t.EachPolymerSubModel([&](auto& array, int k, bool inlet) {
            // Labels are spaced six per k, the outlet from the base and the inlet three further: k
            // = 1 starts at 281 for the outlet and 284 for the inlet. A fourth label in one group
            // would run into the next.
            SubModelPolymerTies(x, *this, array, 275 + 6 * k + (inlet ? 3 : 0));
        });
    });
}

// The template's body is in this source file, so both passes are instantiated here by name.
// Another pass type needs its own line, or its use elsewhere fails to link.
template void KT_THERMEXSIDE::EquationSection(kt::CountPass<KT_THERMEXSIDE>&);
template void KT_THERMEXSIDE::EquationSection(kt::SymbolicPass<KT_THERMEXSIDE>&);
