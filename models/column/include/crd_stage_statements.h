#pragma once
// What the petroleum stage and the petroleum reboiler state alike: the links of the equilibrium
// flashes and of the property sub-models, the holdups, the thermal-efficiency bypass, the
// outlets that copy the equilibrium state, and the feed flashes. Names are each class's own.
#include "kt_base.h"
#include "kt_generated.h"
#include "stage_equations.h"

namespace kt::crd {

template <class Pass, class M>
struct Statements {
    Pass& x;
    M& m;

    // A conditional sub-model is reached through a range of one element or none, built anew for
    // each statement from the condition that sizes its array.
    template <class Body>
    void Once(bool holds, Body&& body)
    {
        x.each(kt::OverValue(KT_IntSetValue(1, holds ? 1 : 0)), [&](kt::IntElem i) { body(i); });
    }

    // An element that should exist; a missing one fails the pass.
    template <class E>
    E* Element(E* e)
    {
        if (!e) x.fail();
        return e;
    }

    // SUB(k).member = var, and the same over the element's components the model also holds.
    template <class A, class Member, class V>
    void Link(bool holds, A& array, const char* name, Member member, V& var)
    {
        kt::stage::Link(x, holds, array, name, member, var);
    }
    template <class A, class Member, class V>
    void LinkComponents(bool holds, A& array, const char* name, Member member, V& var)
    {
        kt::stage::LinkEach(x, holds, array, name, member, var, m.ComponentList());
    }

    // The equilibrium flash's results into the *_EQ items: 22 statements, KT_Eqn1 to KT_Eqn22.
    void EquilibriumFlashLinks(bool vaporLiquid, bool freeWater, bool noThermal)
    {
        using F2 = KT_PROPS_FLASH2;
        using F2W = KT_PROPS_FLASH2W;
        const bool eq = vaporLiquid && !noThermal;
        const bool eqW = freeWater && !noThermal;
        Link(eq, m.PFLASH2EQ, "KT_Eqn1", &F2::T, m.T_EQ);
        Link(eq, m.PFLASH2EQ, "KT_Eqn2", &F2::P, m.P);
        LinkComponents(eq, m.PFLASH2EQ, "KT_Eqn3", &F2::Y, m.Y_EQ);
        LinkComponents(eq, m.PFLASH2EQ, "KT_Eqn4", &F2::X, m.X_EQ);
        Link(eq, m.PFLASH2EQ, "KT_Eqn5", &F2::HV, m.HV_EQ);
        Link(eq, m.PFLASH2EQ, "KT_Eqn6", &F2::HL, m.HL_EQ);
        Link(eq, m.PFLASH2EQ, "KT_Eqn7", &F2::LF, m.LF_EQ);
        Link(eq, m.PFLASH2EQ, "KT_Eqn8", &F2::VF, m.VF_EQ);
        Link(eq, m.PFLASH2EQ, "KT_Eqn9", &F2::MWV, m.MWV_EQ);
        Link(eq, m.PFLASH2EQ, "KT_Eqn10", &F2::RHOV, m.RHOV_EQ);
        Link(eqW, m.PFLASH2WEQ, "KT_Eqn11", &F2W::T, m.T_EQ);
        Link(eqW, m.PFLASH2WEQ, "KT_Eqn12", &F2W::P, m.P);
        LinkComponents(eqW, m.PFLASH2WEQ, "KT_Eqn13", &F2W::Y, m.Y_EQ);
        LinkComponents(eqW, m.PFLASH2WEQ, "KT_Eqn14", &F2W::X1, m.X1_EQ);
        LinkComponents(eqW, m.PFLASH2WEQ, "KT_Eqn15", &F2W::X2, m.X2_EQ);
        Link(eqW, m.PFLASH2WEQ, "KT_Eqn16", &F2W::HL1, m.HL1_EQ);
        Link(eqW, m.PFLASH2WEQ, "KT_Eqn17", &F2W::HL2, m.HL2_EQ);
        Link(eqW, m.PFLASH2WEQ, "KT_Eqn18", &F2W::LF1, m.LF1_EQ);
        Link(eqW, m.PFLASH2WEQ, "KT_Eqn19", &F2W::LF2, m.LF2_EQ);
        Link(eqW, m.PFLASH2WEQ, "KT_Eqn20", &F2W::VF, m.VF_EQ);
        Link(eqW, m.PFLASH2WEQ, "KT_Eqn21", &F2W::MWV, m.MWV_EQ);
        Link(eqW, m.PFLASH2WEQ, "KT_Eqn22", &F2W::RHOV, m.RHOV_EQ);
    }

    // The holdups and volumes of the phases present: five statements with one liquid, fifteen
    // with free water and then the caller's total volume, which the two classes state apart.
    template <class Volume>
    void Holdups(bool vaporLiquid, bool freeWater, const char* const (&names)[20], Volume&& freeWaterVolume)
    {
        using namespace kt::op;
        x.stmt([&] {
            if (vaporLiquid) {
                x.eq(names[0], Minus(m.M, Plus(m.ML, m.MV)));
                x.eq(names[1], Minus(m.ML, Times(m.LF, m.M)));
                x.eq(names[2], Minus(m.ML, Times(m.VL, m.RHOL)));
                x.eq(names[3], Minus(m.MV, Times(m.VV, m.RHOV)));
                x.eq(names[4], Minus(m.V, Plus(m.VL, m.VV)));
            } else if (freeWater) {
                auto split = [&](auto&& first, auto&& second) {
                    return Plus(Times(m.BETA, first), Times(Minus(1, m.BETA), second));
                };
                // BETA: the first liquid's share of the two; 1e-10 keeps it 1 with no liquid at all.
                x.eq(names[5], Plus(m.BETA, Plus(-1.0, Divide(m.LF2, Plus(1e-10, Plus(m.LF1, m.LF2))))));
                x.each(Over(m.ComponentList()), [&](const char* i) {
                    x.eq(names[6], Minus(kt::at(m.X, i), split(kt::at(m.X1, i), kt::at(m.X2, i))));
                });
                x.eq(names[7], Minus(m.HL, split(m.HL1, m.HL2)));
                x.eq(names[8], Minus(m.M, Plus(Plus(m.ML1, m.ML2), m.MV)));
                x.eq(names[9], Minus(m.ML, Plus(m.ML1, m.ML2)));
                x.eq(names[10], Minus(m.ML, Times(m.LF, m.M)));
                x.eq(names[11], Minus(m.ML1, Times(m.LF1, m.M)));
                x.eq(names[12], Minus(m.ML2, Times(m.LF2, m.M)));
                x.eq(names[13], Minus(m.MWL, split(m.MWL1, m.MWL2)));
                x.eq(names[14], Minus(m.ML1, Times(m.VL1, m.RHOL1)));
                x.eq(names[15], Minus(m.ML2, Times(m.VL2, m.RHOL2)));
                x.eq(names[16], Minus(1.0, Times(m.RHOL, Plus(Divide(m.BETA, m.RHOL1), Divide(Minus(1, m.BETA), m.RHOL2)))));
                x.eq(names[17], Minus(m.RHOML, Times(m.RHOL, m.MWL)));
                x.eq(names[18], Minus(m.MV, Times(m.VV, m.RHOV)));
                x.eq(names[19], Minus(m.VL, Plus(m.VL1, m.VL2)));
                freeWaterVolume();
            }
        });
    }

    // The thermal-efficiency bypass: (1 - efficiency) of what enters in the phase the efficiency is
    // on, nothing of the other; with no efficiency nothing bypasses. vapourIn() is the vapour
    // entering, liquidFeedFlow() the flow of the feeds on the stage counted whole as liquid.
    template <class VapourIn, class LiquidFeedFlow>
    void Bypass(bool vaporThermal, bool liquidThermal, bool noThermal, const char* const (&names)[6], VapourIn&& vapourIn,
                LiquidFeedFlow&& liquidFeedFlow)
    {
        using namespace kt::op;
        x.stmt([&] {
            if (vaporThermal) {
                x.eq(names[0], Minus(m.FV_BYPASS, Times(Minus(1.0, m.EFF_THERMAL_VAP), vapourIn())));
                x.eq(names[1], Identity(m.FL_BYPASS));
            } else if (liquidThermal) {
                x.eq(names[2],
                     Minus(m.FL_BYPASS,
                           Times(Minus(1.0, m.EFF_THERMAL_LIQ),
                                 Plus(Plus(m.IN_LIQ.F, Sigma(Over(m.ONS), [&](const char* c) { return kt::at(m.FL_ON, c); })),
                                      Plus(Sigma(Over(m.ABOVES), [&](const char* c) { return kt::at(m.FL_AB, c); }),
                                           liquidFeedFlow())))));
                x.eq(names[3], Identity(m.FV_BYPASS));
            } else if (noThermal) {
                x.eq(names[4], Identity(m.FV_BYPASS));
                x.eq(names[5], Identity(m.FL_BYPASS));
            }
        });
    }

    // The vapour outlet's property sub-model, while feeds come from above: six statements.
    void MixedVapourProperties(bool aboveFeeds, const char* const (&names)[6])
    {
        using Vap = KT_PROPS_VAPOR;
        Link(aboveFeeds, m.PVAPOUT2, names[0], &Vap::T, m.OUT_VAP.T);
        Link(aboveFeeds, m.PVAPOUT2, names[1], &Vap::P, m.P);
        kt::stage::LinkEach(x, aboveFeeds, m.PVAPOUT2, names[2], &Vap::Z, m.OUT_VAP.Z, m.OUT_VAP.ComponentList());
        Link(aboveFeeds, m.PVAPOUT2, names[3], &Vap::H, m.OUT_VAP.H);
        Link(aboveFeeds, m.PVAPOUT2, names[4], &Vap::RHOV, m.RHO_OUT_VAP);
        Link(aboveFeeds, m.PVAPOUT2, names[5], &Vap::MWV, m.MW_OUT_VAP);
    }

    // One feed's flash against its family's arrays (from above or on the stage): temperature,
    // pressure, the feed's composition, and over the model's components the vapour and
    // liquid(i), the flash's liquid: names[0..4].
    template <class F, class Port, class T, class Pr, class Y, class X, class Liquid>
    void FeedFlash(F* f, Port* port, const char* c, const char* const* names, T& t, Pr& p, Y& y, X& xl, Liquid&& liquid)
    {
        using namespace kt::op;
        using kt::at;
        x.eq(names[0], Minus(f->T, at(t, c)));
        x.eq(names[1], Minus(f->P, at(p, c)));
        x.each(Both(f->ComponentList(), port->ComponentList()),
               [&](const char* i) { x.eq(names[2], Minus(at(f->Z, i), at(port->Z, i))); });
        x.each(Over(m.ComponentList()), [&](const char* i) {
            x.eq(names[3], Minus(at(f->Y, i), at(y, i, c)));
            x.eq(names[4], Minus(liquid(i), at(xl, i, c)));
        });
    }

    // A one-liquid feed flash's enthalpies and fractions: names[5..9].
    template <class HL, class HV, class H, class LF, class VF>
    void FeedFlashPhases(KT_PROPS_FLASH2* f, const char* c, const char* const* names, HL& hl, HV& hv, H& h, LF& lf, VF& vf)
    {
        using namespace kt::op;
        using kt::at;
        x.eq(names[5], Minus(f->HL, at(hl, c)));
        x.eq(names[6], Minus(f->HV, at(hv, c)));
        x.eq(names[7], Minus(f->H, at(h, c)));
        x.eq(names[8], Minus(f->LF, at(lf, c)));
        x.eq(names[9], Minus(f->VF, at(vf, c)));
    }

    // The non-equilibrium vapour's property sub-model: six statements.
    void VapourProperties(bool vaporThermal, const char* const (&names)[6])
    {
        using Vap = KT_PROPS_VAPOR;
        Link(vaporThermal, m.PVAPOUT, names[0], &Vap::T, m.TV_OUT);
        Link(vaporThermal, m.PVAPOUT, names[1], &Vap::P, m.P);
        LinkComponents(vaporThermal, m.PVAPOUT, names[2], &Vap::Z, m.Y);
        Link(vaporThermal, m.PVAPOUT, names[3], &Vap::H, m.HV);
        Link(vaporThermal, m.PVAPOUT, names[4], &Vap::RHOV, m.RHOV);
        Link(vaporThermal, m.PVAPOUT, names[5], &Vap::MWV, m.MWV);
    }

    // The non-equilibrium liquid's property sub-model: seven statements.
    void LiquidProperties(bool liquidThermal, const char* const (&names)[7])
    {
        using Liq = KT_PROPS_LIQUID;
        Link(liquidThermal, m.PLIQOUT, names[0], &Liq::T, m.TL_OUT);
        Link(liquidThermal, m.PLIQOUT, names[1], &Liq::P, m.P);
        LinkComponents(liquidThermal, m.PLIQOUT, names[2], &Liq::Z, m.X);
        Link(liquidThermal, m.PLIQOUT, names[3], &Liq::H, m.HL);
        Link(liquidThermal, m.PLIQOUT, names[4], &Liq::RHOL, m.RHOL);
        Link(liquidThermal, m.PLIQOUT, names[5], &Liq::MWL, m.MWL);
        Link(liquidThermal, m.PLIQOUT, names[6], &Liq::RHOML, m.RHOML);
    }

    // With the efficiency on the liquid the vapour leaves in equilibrium.
    void EquilibriumVapour(const char* const (&names)[6])
    {
        using namespace kt::op;
        x.eq(names[0], Minus(m.FV_OUT, m.FV_OUT_EQ));
        x.each(Over(m.ComponentList()), [&](const char* i) { x.eq(names[1], Minus(kt::at(m.Y, i), kt::at(m.Y_EQ, i))); });
        x.eq(names[2], Minus(m.HV, m.HV_EQ));
        x.eq(names[3], Minus(m.RHOV, m.RHOV_EQ));
        x.eq(names[4], Minus(m.MWV, m.MWV_EQ));
        x.eq(names[5], Minus(m.TV_OUT, m.T_EQ));
    }

    // With the efficiency on the vapour the liquid leaves in equilibrium.
    void EquilibriumLiquid(const char* const (&names)[7])
    {
        using namespace kt::op;
        x.each(Over(m.ComponentList()), [&](const char* i) { x.eq(names[0], Minus(kt::at(m.X, i), kt::at(m.X_EQ, i))); });
        x.eq(names[1], Minus(m.FL_OUT, m.FL_OUT_EQ));
        x.eq(names[2], Minus(m.TL_OUT, m.T_EQ));
        x.eq(names[3], Minus(m.RHOL, m.RHOL_EQ));
        x.eq(names[4], Minus(m.RHOML, m.RHOML_EQ));
        x.eq(names[5], Minus(m.HL, m.HL_EQ));
        x.eq(names[6], Minus(m.MWL, m.MWL_EQ));
    }
};

template <class Pass, class M>
Statements<Pass, M> StatementsOf(Pass& x, M& m)
{
    return Statements<Pass, M>{x, m};
}

}  // namespace kt::crd
