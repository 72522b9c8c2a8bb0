// The equilibrium-column condenser's equations, stated once for the counting and the symbolic pass.
#include "condenser.h"
#include "condenser_common.h"
#include "condenser_heat.h"

using namespace kt::op;

namespace {

using kt::Is;
using kt::at;
using kt::mem;
using kt::Over;

using kt::condenser::ForFlash;

}  // namespace

// States the condenser's equations for whichever pass it is given. The options are read once at
// the top and then steer the statements: ties between the chosen flash and the condenser, balances
// of flow, components and heat, pressure, heat duty, mixture properties and outlet volume. Each
// equation has a fixed name, used or not, so a branch that is not taken leaves a gap instead of
// renumbering the rest.
template <class Pass>
void KT_CONDENSER::EquationSection(Pass& x)
{
    auto& comps = ComponentList();
    auto& feeds = (*FON);
    const char* phases = x.read(VALIDPHASES);
    const char* trueComps = x.read(TRUECOMPS);
    const bool vl = Is(phases, "Vapor-Liquid");
    // Picks between the balances with and without feeds, and is one of the conditions for
    // KT_Eqn99.
    const bool feedsIn = KT_SetValue(8) != x.read(feeds.ConnectionSet());

    // ---- 1 to 57: the flash's state is the condenser's ----
    auto ties = kt::condenser::TiesOf(x, *this);
    // The feed composition is the outlet's, over the components the outlet has.
    auto tieOutlet = [&](bool on, auto& array, auto member, const char* name) {
        ties.components(on, array, member, LIQOUT.ComponentList(), [&](const char* j) { return at(LIQOUT.Z, j); }, name);
    };

    using F2 = KT_PROPS_FLASH2;
    // The same test as KT_PFLASH2_SET1 in IndexSets, so the ties are on exactly when the flash
    // element exists. The calls below are made in either case and carry the flag as their first
    // argument.
    const bool flash2 = vl && Is(trueComps, "No");
    ties.scalar(flash2, PFLASH2, &F2::T, T, "KT_Eqn1");
    ties.scalar(flash2, PFLASH2, &F2::P, P, "KT_Eqn2");
    ties.components(flash2, PFLASH2, &F2::Y, Y, "KT_Eqn3");
    ties.components(flash2, PFLASH2, &F2::X, X, "KT_Eqn4");
    tieOutlet(flash2, PFLASH2, &F2::Z, "KT_Eqn5");
    ties.scalar(flash2, PFLASH2, &F2::H, LIQOUT.H, "KT_Eqn6");
    ties.scalar(flash2, PFLASH2, &F2::LF, LF, "KT_Eqn7");
    ties.scalar(flash2, PFLASH2, &F2::VF, VF, "KT_Eqn8");
    ties.scalar(flash2, PFLASH2, &F2::MWV, MWV, "KT_Eqn9");
    ties.scalar(flash2, PFLASH2, &F2::MWL, MWL, "KT_Eqn10");
    ties.scalar(flash2, PFLASH2, &F2::RHOV, RHOV, "KT_Eqn11");
    ties.scalar(flash2, PFLASH2, &F2::RHOL, RHOL, "KT_Eqn12");

    using FE = KT_PROPS_EFLASH;
    // Cannot hold together with flash2, since TRUECOMPS would have to be both Yes and No. KT_Eqn13
    // to KT_Eqn24 repeat the ties above for this flash, and KT_Eqn25 adds GEN.
    const bool eflash = vl && Is(trueComps, "Yes");
    ties.scalar(eflash, PEFLASH2, &FE::T, T, "KT_Eqn13");
    ties.scalar(eflash, PEFLASH2, &FE::P, P, "KT_Eqn14");
    ties.components(eflash, PEFLASH2, &FE::Y, Y, "KT_Eqn15");
    ties.components(eflash, PEFLASH2, &FE::X, X, "KT_Eqn16");
    tieOutlet(eflash, PEFLASH2, &FE::Z, "KT_Eqn17");
    ties.scalar(eflash, PEFLASH2, &FE::H, LIQOUT.H, "KT_Eqn18");
    ties.scalar(eflash, PEFLASH2, &FE::LF, LF, "KT_Eqn19");
    ties.scalar(eflash, PEFLASH2, &FE::VF, VF, "KT_Eqn20");
    ties.scalar(eflash, PEFLASH2, &FE::MWV, MWV, "KT_Eqn21");
    ties.scalar(eflash, PEFLASH2, &FE::MWL, MWL, "KT_Eqn22");
    ties.scalar(eflash, PEFLASH2, &FE::RHOV, RHOV, "KT_Eqn23");
    ties.scalar(eflash, PEFLASH2, &FE::RHOL, RHOL, "KT_Eqn24");
    // Only this flash supplies GEN, which the balances for true components below depend on.
    ties.components(eflash, PEFLASH2, &FE::GEN, GEN, "KT_Eqn25");

    // The two three-phase flashes tie the same sixteen members in the same order.
    auto threePhase = [&](bool on, auto& array, int first) {
        using E = typename std::remove_reference_t<decltype(array)>::element_type;
        static const char* const names[] = {"KT_Eqn26", "KT_Eqn27", "KT_Eqn28", "KT_Eqn29", "KT_Eqn30", "KT_Eqn31",
                                            "KT_Eqn32", "KT_Eqn33", "KT_Eqn34", "KT_Eqn35", "KT_Eqn36", "KT_Eqn37",
                                            "KT_Eqn38", "KT_Eqn39", "KT_Eqn40", "KT_Eqn41", "KT_Eqn42", "KT_Eqn43",
                                            "KT_Eqn44", "KT_Eqn45", "KT_Eqn46", "KT_Eqn47", "KT_Eqn48", "KT_Eqn49",
                                            "KT_Eqn50", "KT_Eqn51", "KT_Eqn52", "KT_Eqn53", "KT_Eqn54", "KT_Eqn55",
                                            "KT_Eqn56", "KT_Eqn57"};
        // The table starts at KT_Eqn26, so first = 26 gives offset 0 and the names 26 to 41, while
        // first = 42 gives offset 16 and the names 42 to 57. Adding a tie to the lambda means
        // enlarging the table and moving the second starting number.
        const char* const* n = names + (first - 26);
        ties.scalar(on, array, &E::T, T, n[0]);
        ties.scalar(on, array, &E::P, P, n[1]);
        ties.components(on, array, &E::Y, Y, n[2]);
        ties.components(on, array, &E::X1, X1, n[3]);
        ties.components(on, array, &E::X2, X2, n[4]);
        tieOutlet(on, array, &E::Z, n[5]);
        ties.scalar(on, array, &E::H, LIQOUT.H, n[6]);
        ties.scalar(on, array, &E::LF1, LF1, n[7]);
        ties.scalar(on, array, &E::LF2, LF2, n[8]);
        ties.scalar(on, array, &E::VF, VF, n[9]);
        ties.scalar(on, array, &E::MWV, MWV, n[10]);
        ties.scalar(on, array, &E::MWL1, MWL1, n[11]);
        ties.scalar(on, array, &E::MWL2, MWL2, n[12]);
        ties.scalar(on, array, &E::RHOV, RHOV, n[13]);
        ties.scalar(on, array, &E::RHOL1, RHOL1, n[14]);
        ties.scalar(on, array, &E::RHOL2, RHOL2, n[15]);
    };
    threePhase(Is(phases, "Vapor-Liquid-Liquid"), PFLASH3, 26);
    threePhase(Is(phases, "Vapor-Liquid-FreeWater"), PFLASH2W, 42);

    // ---- 58: the external form hands its heat stream on ----
    x.stmt([&] {
        if (x.read(ISEXTERNAL) && x.read(OUT_CHS.ISCONNECTED())) x.connect("hpc0", HPC, OUT_HS, OUT_CHS);
    });

    // An equation is written as an expression that must equal zero, so this one fixes LIQOUT.AV at
    // 1.
    x.stmt([&] { x.eq("KT_Eqn58", Plus(-1.0, LIQOUT.AV)); });

    // Here c is the name of a connection in the feed port, not a component.
    auto feed = [&](const char* c) { return at(feeds.CONNECTION, c); };
    auto feedFlows = [&] {
        return Sigma(Over(feeds.ConnectionSet()), [&](const char* c) { return mem(feed(c), &KT_MATERIALPORT::F); });
    };
    auto generated = [&] { return Sigma(Over(comps), [&](const char* i) { return at(GEN, i); }); };
    // Total flow balance. Without true components, outflow equals inflow. With them, GEN counts
    // per unit of outlet flow: an inflow of 90 and a GEN sum of 0.1 need an outflow of 100,
    // because 100 * (1 - 0.1) = 90.
    x.stmt([&] {
        if (Is(trueComps, "No"))
            x.eq("KT_Eqn59", Minus(LIQOUT.F, Plus(VAPIN.F, feedFlows())));
        else
            x.eq("KT_Eqn60", Minus(Plus(VAPIN.F, feedFlows()), Times(LIQOUT.F, Minus(1.0, generated()))));
    });

    // EPS keeps a flow term from vanishing at zero flow. Otherwise KT_Eqn62 would divide by zero,
    // and the product forms would lose the outlet composition and enthalpy they are meant to
    // determine.
    auto guarded = [&](auto& flow) { return Plus(flow, EPS); };
    x.stmt([&] {
        // With no feeds, the component and heat balances reduce to inlet against outlet. The
        // return at the end of this arm leaves only this statement; the ones after it still run.
        if (!feedsIn) {
            if (Is(trueComps, "No")) {
                x.each(kt::Both(LIQOUT.ComponentList(), VAPIN.ComponentList()),
                       [&](const char* j) { x.eq("KT_Eqn61", Minus(at(LIQOUT.Z, j), at(VAPIN.Z, j))); });
                // Q counts as heat added, so cooling is negative: with a vapour flow of 10 and Q =
                // -50 the enthalpy falls by 5, leaving EPS aside.
                x.eq("KT_Eqn62", Minus(LIQOUT.H, Plus(VAPIN.H, Divide(Q, guarded(VAPIN.F)))));
            } else {
                // GEN is subtracted from the outlet fraction before scaling by the outlet flow. An
                // inflow of 90 at 0.5 brings 45; with an outflow of 100 and GEN of 0.1, the outlet
                // fraction is 0.55, as 100 * (0.55 - 0.1) = 45.
                x.each(kt::Both(VAPIN.ComponentList(), LIQOUT.ComponentList(), comps), [&](const char* j) {
                    x.eq("KT_Eqn63", Minus(Times(VAPIN.F, at(VAPIN.Z, j)),
                                           Times(LIQOUT.F, Minus(at(LIQOUT.Z, j), at(GEN, j)))));
                });
                // Inlet and outlet flows can differ here because of GEN, so each enthalpy is
                // weighted by its own flow instead of dividing Q by one of them.
                x.eq("KT_Eqn64", Minus(Times(guarded(LIQOUT.F), LIQOUT.H), Plus(Times(guarded(VAPIN.F), VAPIN.H), Q)));
            }
            return;
        }
        x.each(Over(comps), [&](const char* j) {
            auto fed = [&] {
                return Sigma(kt::Both(feeds.ConnectionSet(), feeds.ConnectionSet()), [&](const char* c) {
                    return Times(mem(feed(c), &KT_MATERIALPORT::F), at(mem(feed(c), &KT_MATERIALPORT::Z), j));
                });
            };
            // The port flows carry EPS but the feed flows do not. As EPS stands on both sides, at
            // zero flow and without feeds the outlet composition falls back to that of the vapour
            // inlet.
            if (Is(trueComps, "No"))
                x.eq("KT_Eqn65", Minus(Times(guarded(LIQOUT.F), at(LIQOUT.Z, j)),
                                       Plus(Times(guarded(VAPIN.F), at(VAPIN.Z, j)), fed())));
            else
                x.eq("KT_Eqn66", Minus(Plus(Times(guarded(VAPIN.F), at(VAPIN.Z, j)), fed()),
                                       Times(guarded(LIQOUT.F), Minus(at(LIQOUT.Z, j), at(GEN, j)))));
        });
        auto fedHeat = Sigma(kt::Both(feeds.ConnectionSet(), feeds.ConnectionSet()), [&](const char* c) {
            return Times(mem(feed(c), &KT_MATERIALPORT::F), mem(feed(c), &KT_MATERIALPORT::H));
        });
        // One form serves both settings of TRUECOMPS, since GEN does not enter the heat balance.
        x.eq("KT_Eqn67",
             Minus(Times(guarded(LIQOUT.F), LIQOUT.H), Plus(Plus(Times(guarded(VAPIN.F), VAPIN.H), fedHeat), Q)));
    });

    // The outlet leaves at the inlet pressure; P is the inlet's less P_DIFF (below).
    x.stmt([&] { x.eq("KT_Eqn68", Minus(LIQOUT.P, VAPIN.P)); });
    x.stmt([&] { x.eq("KT_Eqn69", Minus(T, LIQOUT.T)); });
    x.stmt([&] {
        if (x.read(ISEXTERNAL)) {
            // The external condenser takes its pressure from what its inlet carries and hands its
            // vapour inflow on through its outlet.
            x.eq("KT_Eqn70", Minus(P, VAPIN.F_EXT));
            x.eq("KT_Eqn71", Minus(LIQOUT.F_EXT, VAPIN.F));
        } else {
            // Gives P = VAPIN.P - P_DIFF: an inlet at 1.05 with a difference of 0.05 makes P 1.0.
            x.eq("KT_Eqn72", Plus(P, Minus(P_DIFF, VAPIN.P)));
            // Holds F_EXT at zero, so the outlet variable still has an equation when the condenser
            // is not external.
            x.eq("KT_Eqn73", Identity(LIQOUT.F_EXT));
        }
    });

    x.stmt([&] {
        // Hands the shared heat routine the names KT_Eqn74 to KT_Eqn88 and the temperature to work
        // with, which is T. Members not set here keep what the empty braces give them. The names
        // are tied to roles, so they must stay distinct and in step with the numbering around this
        // block.
        kt::condenser::HeatForm f{};
        f.qspec = {"KT_Eqn74", 190072464, &T};
        f.dutyBalance = "KT_Eqn75";
        f.tempSpec = "KT_Eqn76";
        f.tempLaw = "KT_Eqn77";
        f.tempLawT = &T;
        f.tempBalance = "KT_Eqn78";
        f.lmtdSpec = "KT_Eqn79";
        f.lmtdLaw = "KT_Eqn80";
        f.lmtdMedium = "KT_Eqn81";
        f.lmtd = {"KT_Eqn82", 190077848, &T};
        f.lmtdBalance = "KT_Eqn83";
        f.evapSpec = "KT_Eqn84";
        f.evapExchanged = "KT_Eqn85";
        f.evapLatent = "KT_Eqn86";
        f.evapDuty = "KT_Eqn87";
        f.evapBalance = "KT_Eqn88";
        f.balance = true;
        kt::condenser::HeatDuty(x, *this, VAPIN, f);
    });

    // Heat streams in and nothing to take them out: no heat leaves. (The other arm states none.)
    x.stmt([&] {
        // The same condition under which Assignments gives QR spec 1 for a constant duty. A change
        // to one needs the same change in the other, or the specs and the number of equations no
        // longer match.
        if (KT_SetValue(8) != x.read((*IN_HS).ConnectionSet()) && LogicalNot(x.read(OUT_HS.ISCONNECTED())))
            x.eq("KT_Eqn89", Identity(OUT_HS.Q));
    });

    x.stmt([&] {
        if (vl) {
            // The phase fractions weight the molecular weights: VF 0.25 with MWV 20 and LF 0.75
            // with MWL 40 give 35.
            x.eq("KT_Eqn91", Minus(MW, Plus(Times(VF, MWV), Times(LF, MWL))));
            // The volumes of the phases add up, not their densities. LF 0.5 at RHOL 10 and VF 0.5
            // at RHOV 0.5 give 0.05 + 1 = 1.05, so RHO is about 0.95.
            x.eq("KT_Eqn92", Minus(1.0, Times(RHO, Plus(Divide(LF, RHOL), Divide(VF, RHOV)))));
        } else if (Is(phases, "Vapor-Liquid-Liquid") || Is(phases, "Vapor-Liquid-FreeWater")) {
            // A three-phase flash ties MWL1, MWL2, LF1 and LF2 but neither MWL nor LF, so both are
            // built here for KT_Eqn96. BETA weights the first liquid: 0.75 with weights 20 and 40
            // gives 25.
            x.eq("KT_Eqn93", Minus(MWL, Plus(Times(BETA, MWL1), Times(Minus(1.0, BETA), MWL2))));
            x.eq("KT_Eqn94", Minus(LF, Plus(LF1, LF2)));
            // BETA is obtained through a procedure call and not an equation of its own. The order
            // of the references matters: LF1, LF, then BETA.
            kt::call<KTProc_PDIVIDE>(x, "KT_Eqn95", 190085608, 0, [&](auto& a) {
                a.ref(LF1);
                a.ref(LF);
                a.ref(BETA);
            });
            x.eq("KT_Eqn96", Minus(MW, Plus(Times(VF, MWV), Times(LF, MWL))));
            x.eq("KT_Eqn97",
                 Minus(1.0, Times(RHO, Plus(Plus(Divide(LF1, RHOL1), Divide(LF2, RHOL2)), Divide(VF, RHOV)))));
        }
    });

    x.stmt([&] {
        if (x.read(ISEXTERNAL)) {
            x.eq("KT_Eqn98", Minus(VAPIN.V, LIQOUT.V));
            auto* pdriven = kt::ptr(GLOBALPDRIVEN);
            // Fails the pass when the global is absent; KT_Eqn98 has already been stated by then.
            if (!pdriven) return x.fail();
            // Without feeds, or when the global is off, KT_Eqn98 is the only equation this
            // statement gives for the volumes.
            if (x.read(*pdriven) && feedsIn) x.eq("KT_Eqn99", Minus(1.0, Times(LIQOUT.V, RHO)));
        } else {
            // The outlet volume is the reciprocal of the mixture density: RHO 20 gives V 0.05.
            x.eq("KT_Eqn100", Minus(1.0, Times(LIQOUT.V, RHO)));
        }
    });

    x.stmt([&] { kt::condenser::HeatTransferCoefficient(x, *this, VAPIN); });
}

// The body of the template lives in this source file, so each pass type used elsewhere must be
// instantiated here. A new pass without its own line would fail to link.
template void KT_CONDENSER::EquationSection(kt::CountPass<KT_CONDENSER>&);
template void KT_CONDENSER::EquationSection(kt::SymbolicPass<KT_CONDENSER>&);
