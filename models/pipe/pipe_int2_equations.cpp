// The second discretised pipe's equations, stated once for the counting and the symbolic pass.
#include "heat_duty.h"
#include "kt_base.h"
#include "kt_procedures.h"
#include "pipe_int2.h"
#include "pipe_int2_cases.h"

using namespace kt::op;

namespace {

// 1 / 1e-05 as the double it rounds to: the weight that blends a phase flow near a single-phase end.
constexpr double kBlend = 99999.99999999999;

}  // namespace

// (The pass is not named P: the pipe's pressures are P_.)
template <class Pass>
void KT_PIPE_INT2::EquationSection(Pass& x)
{
    using kt::at;
    using kt::FromTo;
    using kt::Is;
    using kt::Over;
    namespace pc = kt::pipe_int2;
    // These components drive the balances: eachComponent states one equation per entry, and the
    // closure sums at KT_Eqn39 and KT_Eqn40 run over the same list.
    auto& comps = ComponentList();

    // A null NPTS ends the section at once, because nearly all that follows is sized or indexed by
    // it. The equations keep NPTS itself as a symbol, while n is its integer value for indexing
    // the end nodes.
    auto* nptsRef = kt::ptr(NPTS);
    if (!nptsRef) return x.fail();
    // Below one interval the statements name nodes 1 and NPTS - 1 that the arrays lack.
    const int n = static_cast<int>(x.read(*nptsRef));
    if (n < 1) return x.fail(&NPTS, "NPTS below 1: no interval between the nodes 0..NPTS");

    // Marks the pass as failed and returns null when the option has no object behind it. The
    // caller gets no other signal, so the run of reads below is followed by one test of x.failed
    // before the texts are compared.
    auto text = [&](auto& option) -> const char* {
        auto* p = kt::ptr(option);
        if (!p) {
            x.fail();
            return nullptr;
        }
        return x.read(*p);
    };
    const char* phases = text(VALIDPHASES);
    const char* initialize = text(INITIALIZE);
    const char* eqheatcap = text(EQHEATCAP);
    const char* htopt = text(HTOPT);
    const char* htspec = text(HTSPEC);
    const char* hflux = text(HFLUX);
    auto* rflow = kt::ptr(GLOBALRFLOW);
    if (!rflow) return x.fail();
    // Reverse flow needs both GLOBALRFLOW and PDRIVEN to be true. PDRIVEN is read only once
    // GLOBALRFLOW holds, so a missing PDRIVEN does not fail a model that runs forward only.
    bool reverse = static_cast<bool>(x.read(*rflow));
    if (reverse) {
        auto* pdriven = kt::ptr(PDRIVEN);
        if (!pdriven) return x.fail();
        reverse = static_cast<bool>(x.read(*pdriven));
    }
    // Stops here if an option read above failed, before a null text can reach the comparisons that
    // pick the equation set.
    if (x.failed) return;
    const bool full = pc::FullModel(initialize);
    const bool stage1 = Is(initialize, "Stage1");
    // Stage1 is tested first, so the two start-up flags can never both be true.
    const bool stage2 = !stage1 && Is(initialize, "Stage2");
    const char* momcalc = text(MOMCALC);
    const bool homogeneous = pc::Homogeneous(momcalc, phases);
    const bool singlePhase = pc::OneOf(phases, pc::SinglePhase());
    const bool thermal = Is(htopt, "Thermal");
    // A separate wall temperature needs all three options. If one differs, KT_Eqn85 and KT_Eqn86
    // are not stated and QENV_ is set to zero instead.
    const bool wall = Is(eqheatcap, "Yes") && thermal && Is(htspec, "Yes");

    // The statements over the interior nodes refer to i - 1 and i + 1, so NPOINTS has to leave out
    // both end nodes. NRANGE is used where a relation holds at the ends as well.
    auto nodes = Over(NRANGE);
    auto interior = Over(NPOINTS);
    auto eachComponent = [&](auto&& body) { x.each(Over(comps), body); };

    // The result is a condition for x.cond, not a C++ bool: the direction depends on the model's
    // variables, so both branches are stated. Plain if statements are kept for options that are
    // fixed when the section runs.
    auto forward = [&](int p) { return pc::Forward(*this, p); };
    // Converts a derivative from the model's time unit with the factor 3600 / TIMESCALER: 1 when
    // TIMESCALER is 3600, 60 when it is 60. The flows in the balances carry no such factor, so an
    // accumulation term written without it would not match them.
    auto scaled = [&](auto* variable) { return Times(Der(variable), Divide(3600, TIMESCALER)); };
    // Momentum flux of the mixture, the liquid and the vapour at node k, and with EPS on the flow.
    auto fmv = [&](int k) { return Times(Times(at(F_, k), at(MW_, k)), at(VEL_, k)); };
    // EPS is added to the flow alone. At zero flow the product then still depends on the molar
    // weight and velocity, as long as EPS is not zero. The forward-only equations use this form,
    // and the reversible ones mostly use the plain products.
    auto fmvEps = [&](int k) { return Times(Times(Plus(at(F_, k), EPS), at(MW_, k)), at(VEL_, k)); };
    auto liq = [&](int k) { return Times(Times(at(FL_, k), at(MWL_, k)), at(VELL_, k)); };
    auto liqEps = [&](int k) { return Times(Times(Plus(at(FL_, k), EPS), at(MWL_, k)), at(VELL_, k)); };
    auto vap = [&](int k) { return Times(Times(at(FV_, k), at(MWV_, k)), at(VELV_, k)); };
    auto vapEps = [&](int k) { return Times(Times(Plus(at(FV_, k), EPS), at(MWV_, k)), at(VELV_, k)); };
    // Dividing a momentum flux difference by this gives a pressure on the same basis as P_DROP_
    // and DP_FR_. It matches the interior momentum balance, where flux is divided by UCF1 and
    // pressures are multiplied by UCF3 and the area.
    auto accArea = [&](int k) { return Times(Times(at(AREA_, k), UCF3), UCF1); };
    // i / NPTS of the way from the inlet's ambient temperature to the outlet's.
    auto ambient = [&](kt::IntElem i) { return Plus(TAMB_IN, Times(Divide(i, NPTS), Minus(TAMB_OUT, TAMB_IN))); };
    // Lateral surface of one interval, PI times diameter times DX, with the temperature difference
    // already multiplied in. Callers add only the coefficient and UCF6, and the sign of the heat
    // comes from the order of the difference they pass.
    auto area = [&](int i, auto&& difference) { return Times(Times(PI, at(DIAM_, i)), Times(DX, difference)); };

    // ---- geometry, the largest end flow and the total pressure drop --------------------------
    x.stmt([&] { x.eq("KT_Eqn1", Minus(DX, Divide(L, NPTS))); });
    // DXL is the length handed to the pipe-flow routine, so fittings act on friction alone.
    // Elevation and heat transfer keep DX. Any FITCALC text other than "No" selects the equivalent
    // length L_EQV.
    x.stmt([&] {
        if (Is(text(FITCALC), "No")) x.eq("KT_Eqn2", Minus(DXL, DX));
        else x.eq("KT_Eqn3", Minus(DXL, Divide(L_EQV, NPTS)));
    });
    // Linear taper that meets both ends: with DIAM 0.5, DIAM_OUT 0.3 and NPTS 4, node 1 gets 0.5 +
    // 1 * (-0.2) / 4 = 0.45, and node 4 gets exactly 0.3.
    x.stmt([&] {
        x.each(nodes, [&](kt::IntElem i) {
            x.eq("KT_Eqn4", Minus(at(DIAM_, i), Plus(DIAM, Divide(Times(i, Minus(DIAM_OUT, DIAM)), NPTS))));
        });
    });
    // The end areas come straight from the end diameters, since the interpolation below covers the
    // interior nodes only.
    x.stmt([&] { x.eq("KT_Eqn5", Minus(at(AREA_, 0), Times(0.25, Times(PI, Sqr(DIAM))))); });
    x.stmt([&] { x.eq("KT_Eqn6", Minus(at(AREA_, n), Times(0.25, Times(PI, Sqr(DIAM_OUT))))); });
    // The interior areas interpolate over NPTS - 1 intervals, the diameters over NPTS.
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem i) {
            x.eq("KT_Eqn7", Minus(at(AREA_, i), Times(0.25, Times(PI, Sqr(Plus(DIAM, Divide(Times(i, Minus(DIAM_OUT, DIAM)),
                                                                                                Plus(-1, NPTS))))))));
            // The NPTS - 1 interior nodes share the whole length L, and the end nodes hold no
            // volume. With L 100 and NPTS 5 an interior node covers a length of 25, although DX is
            // 20.
            x.eq("KT_Eqn8", Minus(at(DV_, i), Divide(Times(at(AREA_, i), L), Plus(-1, NPTS))));
        });
    });
    x.stmt([&] {
        // F_MAX gets an equation here only when flow may reverse.
        if (reverse) x.eq("KT_Eqn9", Minus(F_MAX, Max(at(F_, 0), at(F_, n))));
    });
    // Solved for the drop this reads DPTOT = IN_F_P - DPIN - OUT_P_P: an inlet at 10, an entry
    // loss of 0.5 and an outlet at 8 leave 1.5. As in the other equations, the expression passed
    // is the residual that has to be zero.
    x.stmt([&] { x.eq("KT_Eqn10", Plus(DPTOT, Plus(DPIN, Minus(OUT_P_P, IN_F_P)))); });

    // ---- inlet boundary ------------------------------------------------------------------------
    auto inletMomentum = [&] {
        // Setting this to zero makes the pressure drop from node 0 cover elevation, friction and
        // the gain in momentum flux. It uses the flow of each node. The forward-only branch below
        // writes its own flux term with node 0's flow for both nodes.
        return Minus(Minus(Plus(Divide(Minus(fmv(0), fmv(1)), accArea(0)), at(P_DROP_, 0)), at(DP_ELV_, 0)), at(DP_FR_, 0));
    };
    x.stmt([&] {
        if (reverse) {
            // With reversal allowed the port flow equals the node flow directly, so it may take
            // either sign. The ...REV variables that follow give the port the state the pipe would
            // send back out.
            x.eq("KT_Eqn11", Minus(IN_F_F, at(F_, 0)));
            if (homogeneous) {
                eachComponent([&](const char* c) { x.eq("KT_Eqn12", Minus(at(IN_F_ZREV, c), at(Z_, 0, c))); });
                x.eq("KT_Eqn13", Minus(IN_F_HREV, at(H_, 0)));
            } else {
                // The two phases are mixed by the size of their flows, since both can be negative.
                // With vapour -2 at y 0.6 and liquid -8 at x 0.1 the result is (1.2 + 0.8) / 10 =
                // 0.2. EPS in the divisor keeps it from vanishing at zero flow.
                eachComponent([&](const char* c) {
                    x.eq("KT_Eqn14", Minus(at(IN_F_ZREV, c), Divide(Plus(Times(Abs(at(FV_, 0)), at(Y_, 0, c)),
                                                                          Times(Abs(at(FL_, 0)), at(X_, 0, c))),
                                                                     Abs(Plus(at(F_, 0), EPS)))));
                });
                // Enthalpy is weighted in the same way as the composition above, so both describe
                // the same mixed stream.
                x.eq("KT_Eqn15", Minus(IN_F_HREV, Divide(Plus(Times(Abs(at(FV_, 0)), at(HV_, 0)),
                                                              Times(Abs(at(FL_, 0)), at(HL_, 0))),
                                                         Abs(Plus(at(F_, 0), EPS)))));
            }
            x.eq("KT_Eqn16", Minus(IN_F_TREV, at(T_, 0)));
            // Both branches state the same number of equations: one per component, one for
            // enthalpy and, outside Stage1, one for momentum. A change to one side needs its
            // counterpart on the other, or the count would depend on the flow direction.
            x.cond("KT_If6", forward(1),
                   [&] {
                       eachComponent([&](const char* c) { x.eq("KT_Eqn17", Minus(at(Z_, 0, c), at(IN_F_Z, c))); });
                       x.eq("KT_Eqn18", Minus(at(H_, 0), IN_F_H));
                       // Stage1 leaves momentum out because KT_Eqn29 already fixes the interior
                       // pressures, so the drop from node 0 follows from KT_Eqn27.
                       if (!stage1) x.eq("KT_Eqn19", Negate(Times(0.001, inletMomentum())));
                   },
                   [&] {
                       // Backward flow brings node 1's composition to node 0, and the feed no
                       // longer has a say in it.
                       eachComponent([&](const char* c) { x.eq("KT_Eqn20", Minus(at(Z_, 0, c), at(Z_, 1, c))); });
                       // The flow is negative here, so subtracting EPS moves the divisor away from
                       // zero. With a flow of -10 and a duty of 50, H_ at node 1 minus H_ at node
                       // 0 is -5: the fluid has gained 5 on its way back to the inlet.
                       x.eq("KT_Eqn21", Minus(Minus(at(H_, 1), at(H_, 0)), Divide(at(Q_, 0), Minus(at(F_, 0), EPS))));
                       if (!stage1) x.eq("KT_Eqn22", Minus(at(FM_, 0), at(FM_, 1)));
                   });
        } else {
            // Without reversal the node flow is not simply equated to the port flow. The routine
            // gets both, with ZERO and LARGE between them, and the order of the a.ref calls is the
            // order of its arguments.
            kt::call<KTProc_PLIMIT>(x, "KT_Eqn23", 199923944, 0, [&](auto& a) {
                a.ref(at(F_, 0));
                a.ref(ZERO);
                a.ref(LARGE);
                a.ref(IN_F_F);
            });
            eachComponent([&](const char* c) { x.eq("KT_Eqn24", Minus(at(Z_, 0, c), at(IN_F_Z, c))); });
            x.eq("KT_Eqn25", Minus(at(H_, 0), IN_F_H));
            if (!stage1) {
                // Node 0's flow multiplies both velocity terms, so only the change in velocity
                // times molar weight counts. The inlet entry of DP_ACC_ uses the same expression
                // with opposite sign, and the two should be changed together.
                auto flux = Divide(Times(Plus(at(F_, 0), EPS), Minus(Times(at(MW_, 0), at(VEL_, 0)), Times(at(MW_, 1), at(VEL_, 1)))),
                                   accArea(0));
                // The sign change and the factor 0.001 only scale the residual. They match the
                // form of the steady interior momentum balances.
                x.eq("KT_Eqn26",
                     Negate(Times(0.001, Minus(Minus(Plus(flux, at(P_DROP_, 0)), at(DP_ELV_, 0)), at(DP_FR_, 0)))));
            }
        }
    });
    // Fixes the sign convention: P_DROP_ is positive when pressure falls from node 0 to node 1, so
    // 10 and 9.8 give 0.2.
    x.stmt([&] { x.eq("KT_Eqn27", Plus(at(P_DROP_, 0), Minus(at(P_, 1), at(P_, 0)))); });

    // ---- start-up stages: the interior takes the inlet's state ---------------------------------
    x.stmt([&] {
        // The full model skips this block and gets the same variables from its balances. Stating
        // both would fix them twice.
        if (!stage1 && !stage2) return;
        x.eq("KT_Eqn28", Minus(OUT_P_F, IN_F_F));
        x.each(interior, [&](kt::IntElem i) {
            // Stage1 also fixes interior pressure and enthalpy. Stage2 releases them: pressure
            // then comes from the Mom_balance_stage2 equations and enthalpy from KT_Eqn81, while
            // composition and flow stay at the inlet's values.
            if (stage1) {
                x.eq("KT_Eqn29", Minus(at(P_, i), IN_F_P));
                x.eq("KT_Eqn30", Minus(at(H_, i), IN_F_H));
            }
            eachComponent([&](const char* c) { x.eq("KT_Eqn31", Minus(at(Z_, i, c), at(IN_F_Z, c))); });
            x.eq("KT_Eqn32", Minus(at(F_, i), IN_F_F));
        });
    });

    // ---- component balances, closure and holdups --------------------------------------------------
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            eachComponent([&](const char* c) {
                // Outside the full model the compositions come from KT_Eqn31, so a balance here
                // would be one equation too many.
                if (!full) return;
                auto dmc = [&] { return scaled(at(MC_, i, c)); };
                auto fz = [&](int k) { return Times(at(F_, k), at(Z_, k, c)); };
                auto fzEps = [&](int k) { return Times(Plus(at(F_, k), EPS), at(Z_, k, c)); };
                auto lx = [&](int k) { return Times(at(FL_, k), at(X_, k, c)); };
                auto vy = [&](int k) { return Times(at(FV_, k), at(Y_, k, c)); };
                auto lxEps = [&](int k) { return Times(Plus(at(FL_, k), EPS), at(X_, k, c)); };
                auto vyEps = [&](int k) { return Times(Plus(at(FV_, k), EPS), at(Y_, k, c)); };
                // The balances all say that accumulation equals flow in minus flow out, and differ
                // in which neighbour supplies the inflow. Homogeneous flow moves the overall
                // composition with the total flow, and separated flow moves the liquid and vapour
                // compositions with their own flows.
                if (homogeneous) {
                    // The incoming stream carries the composition of the node it leaves: i - 1
                    // when forward, i + 1 when backward. With flows of -5, z 0.3 at i and 0.4 at i
                    // + 1, the backward form gives -1.5 - (-2) = 0.5, a gain, as it should be.
                    if (reverse)
                        x.cond("KT_If15", forward(i), [&] { x.eq("Comp_bal_hom_fwd", Plus(dmc(), Minus(fz(i), fz(i - 1)))); },
                               [&] { x.eq("Comp_bal_hom_rev", Plus(dmc(), Minus(fz(i + 1), fz(i)))); });
                    else
                        x.eq("Comp_bal_hom", Plus(dmc(), Minus(fzEps(i), fzEps(i - 1))));
                } else if (reverse) {
                    // Regrouped, the forward residual is accumulation minus the liquid and vapour
                    // entering from i - 1 plus the liquid and vapour leaving i. The backward one
                    // shifts both indices up by one.
                    x.cond("KT_If17", forward(i),
                           [&] { x.eq("Com_bal_2p_fwd", Plus(dmc(), Minus(lx(i), Plus(Minus(vy(i - 1), vy(i)), lx(i - 1))))); },
                           [&] { x.eq("Com_bal_2p_rev", Plus(dmc(), Minus(lx(i + 1), Plus(Minus(vy(i), vy(i + 1)), lx(i))))); });
                } else {
                    // With a fixed direction no switch is needed. EPS on the phase flows keeps the
                    // compositions in the equation when one phase stops flowing.
                    x.eq("Com_bal_2p", Plus(dmc(), Minus(lxEps(i), Plus(Minus(vyEps(i - 1), vyEps(i)), lxEps(i - 1)))));
                }
            });
        });
    });
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            // In the start-up stages the compositions are copies of the feed's, so no closure is
            // stated.
            if (!full) return;
            // A single-phase node closes on its mole fractions adding up to one. Otherwise the
            // component holdups add up to M_, which with KT_Eqn41 gives the same closure as long
            // as M_ is not zero.
            if (singlePhase)
                x.eq("KT_Eqn39", Plus(-1.0, Sigma(Over(comps), [&](const char* c) { return at(Z_, i, c); })));
            else
                x.eq("KT_Eqn40", Minus(at(M_, i), Sigma(Over(comps), [&](const char* c) { return at(MC_, i, c); })));
        });
    });
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            // Stated in the start-up stages too, so the component holdups match the composition
            // when the full model takes over.
            eachComponent([&](const char* c) { x.eq("KT_Eqn41", Minus(at(MC_, i, c), Times(at(M_, i), at(Z_, i, c)))); });
        });
    });
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            // Liquid fills what it is given: the flow out follows the flow in, scaled by the excess volume.
            auto excess = [&](int factor) { return Plus(1.0, Divide(Times(factor, Minus(at(V_, i), at(DV_, i))), at(DV_, i))); };
            // The outflow equals the inflow when the liquid just fills the node. A volume 0.1%
            // above DV_ gives a factor of 1 + 1000 * 0.001 = 2, and one 0.1% below gives 0. The
            // gain is steep, so V_ stays close to DV_. The inflow neighbour is i - 1 forward and i
            // + 1 backward.
            auto follow = [&](const char* fwd, const char* rev, const char* plain, const char* name) {
                if (reverse)
                    x.cond(name, forward(i), [&] { x.eq(fwd, Minus(at(F_, i), Times(at(F_, i - 1), excess(1000)))); },
                           [&] { x.eq(rev, Minus(at(F_, i), Times(at(F_, i + 1), excess(1000)))); });
                else
                    x.eq(plain, Minus(at(F_, i), Times(at(F_, i - 1), excess(1000))));
            };
            // Ties an amount to density times volume for one phase. With share, which sets the
            // same amount from its fraction of M_, it determines the phase's volume.
            auto holdup = [&](const char* name, auto& m, auto& rho, auto& v) {
                x.eq(name, Minus(at(m, i), Times(at(rho, i), at(v, i))));
            };
            auto share = [&](const char* name, auto& m, auto& fraction) {
                x.eq(name, Minus(at(m, i), Times(at(fraction, i), at(M_, i))));
            };
            if (Is(phases, "Vapor-Only")) {
                x.eq("KT_Eqn42", Minus(at(M_, i), Times(at(RHOV_, i), at(V_, i))));
                // Vapour fills the node at any amount, so the volume is fixed and no flow rule
                // like the liquid's is stated.
                x.eq("KT_Eqn43", Minus(at(V_, i), at(DV_, i)));
            } else if (Is(phases, "Liquid-Only")) {
                x.eq("KT_Eqn44", Minus(at(M_, i), Times(at(RHOL_, i), at(V_, i))));
                // V_ is not set equal to DV_ for a liquid. This flow rule takes that equation's
                // place and lets the volume differ slightly.
                follow("KT_Eqn45", "KT_Eqn46", "KT_Eqn47", "KT_If23");
            } else if (Is(phases, "Liquid-FreeWater")) {
                holdup("KT_Eqn48", ML1_, RHOL1_, VL1_);
                holdup("KT_Eqn49", ML2_, RHOL2_, VL2_);
                share("KT_Eqn50", ML1_, LF1_);
                share("KT_Eqn51", ML2_, LF2_);
                follow("KT_Eqn52", "KT_Eqn53", "KT_Eqn54", "KT_If26");
                // The two liquids together make up the volume that the flow rule above compares
                // with DV_.
                x.eq("KT_Eqn55", Minus(at(V_, i), Plus(at(VL1_, i), at(VL2_, i))));
            } else if (Is(phases, "Vapor-Liquid")) {
                holdup("KT_Eqn56", ML_, RHOL_, VL_);
                holdup("KT_Eqn57", MV_, RHOV_, VV_);
                share("KT_Eqn58", ML_, LF_);
                share("KT_Eqn59", MV_, VF_);
                // A node with vapour fills its volume; one full of liquid ties its pressure downstream.
                x.cond("KT_If28", Lt(at(LF_, i), 1.0), [&] { x.eq("KT_Eqn60", Minus(at(V_, i), at(DV_, i))); },
                       [&] {
                           // Reached when LF_ is 1 or more. The factor is 1 when the volume
                           // matches DV_ and 2 when it is 1% over, so an overfull node pushes its
                           // pressure above the downstream neighbour's. Downstream is i + 1
                           // forward and i - 1 backward.
                           if (reverse)
                               x.cond("KT_If30", forward(i),
                                      [&] { x.eq("KT_Eqn61", Minus(at(P_, i), Times(at(P_, i + 1), excess(100)))); },
                                      [&] { x.eq("KT_Eqn62", Minus(at(P_, i), Times(at(P_, i - 1), excess(100)))); });
                           else
                               x.eq("KT_Eqn63", Minus(at(P_, i), Times(at(P_, i + 1), excess(100))));
                       });
                // Stated outside the switch because the phase volumes add up to V_ whether or not
                // vapour is present.
                x.eq("KT_Eqn64", Minus(at(V_, i), Plus(at(VL_, i), at(VV_, i))));
            } else if (Is(phases, "Vapor-Liquid-Liquid") || Is(phases, "Vapor-Liquid-FreeWater")) {
                holdup("KT_Eqn65", ML_, RHOL_, VL_);
                holdup("KT_Eqn66", ML1_, RHOL1_, VL1_);
                holdup("KT_Eqn67", ML2_, RHOL2_, VL2_);
                holdup("KT_Eqn68", MV_, RHOV_, VV_);
                share("KT_Eqn69", ML_, LF_);
                share("KT_Eqn70", ML1_, LF1_);
                share("KT_Eqn71", ML2_, LF2_);
                share("KT_Eqn72", MV_, VF_);
                // With three phases the volume is fixed with no switch for a node full of liquid,
                // unlike the Vapor-Liquid case.
                x.eq("KT_Eqn73", Minus(at(V_, i), at(DV_, i)));
                // VL1_ and VL2_ have their own equations but are left out of this sum, which
                // counts the liquid through VL_ alone.
                x.eq("KT_Eqn74", Minus(at(V_, i), Plus(at(VL_, i), at(VV_, i))));
            }
        });
    });

    // ---- energy balances and holdup ------------------------------------------------------------
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            if (full) {
                auto de = [&] { return scaled(at(E_, i)); };
                auto fh = [&](int k) { return Times(at(F_, k), at(H_, k)); };
                auto fhEps = [&](int k) { return Times(Plus(at(F_, k), EPS), at(H_, k)); };
                auto vh = [&](int k) { return Times(at(FV_, k), at(HV_, k)); };
                auto lh = [&](int k) { return Times(at(FL_, k), at(HL_, k)); };
                auto vhEps = [&](int k) { return Times(Plus(at(FV_, k), EPS), at(HV_, k)); };
                auto lhEps = [&](int k) { return Times(Plus(at(FL_, k), EPS), at(HL_, k)); };
                auto q = [&] { return at(Q_, i); };
                // These balances mirror the component ones: the change in E_ is enthalpy in minus
                // enthalpy out plus Q_, with the inflow taken from the upstream node. A positive
                // Q_ heats the fluid.
                if (homogeneous) {
                    if (reverse)
                        x.cond("KT_If35", forward(i),
                               [&] { x.eq("Energy_bal_hom_fwd", Minus(de(), Plus(Minus(fh(i - 1), fh(i)), q()))); },
                               [&] { x.eq("Energy_bal_hom_rev", Minus(de(), Plus(Minus(fh(i), fh(i + 1)), q()))); });
                    else
                        x.eq("Energy_bal_hom", Minus(de(), Plus(Minus(fhEps(i - 1), fhEps(i)), q())));
                } else if (reverse) {
                    // The nested Minus and Plus terms amount to vapour and liquid enthalpy in,
                    // less vapour and liquid enthalpy out, plus the duty. Only the node pair
                    // changes with direction.
                    x.cond("KT_If37", forward(i),
                           [&] {
                               x.eq("Energy_bal_2p_fwd",
                                    Minus(de(), Plus(Minus(Plus(Minus(vh(i - 1), vh(i)), lh(i - 1)), lh(i)), q())));
                           },
                           [&] {
                               x.eq("Energy_bal_2p_rev",
                                    Minus(de(), Plus(Minus(Plus(Minus(vh(i), vh(i + 1)), lh(i)), lh(i + 1)), q())));
                           });
                } else {
                    x.eq("Energy_bal_2p",
                         Minus(de(), Plus(Minus(Plus(Minus(vhEps(i - 1), vhEps(i)), lhEps(i - 1)), lhEps(i)), q())));
                }
            } else if (stage2) {
                // Stage2 has no accumulation, so enthalpy is carried along the pipe as H_ at i - 1
                // plus duty over flow: 100 with a duty of 50 and a flow of 10 becomes 105. It
                // takes i - 1 as upstream even when reversal is allowed.
                x.eq("KT_Eqn81", Negate(Plus(Minus(at(H_, i - 1), at(H_, i)), Divide(at(Q_, i), Plus(at(F_, i), EPS)))));
            }
        });
    });
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            auto internal = [&](const char* name) {
                // Solved for E_, this is M_ times H_ less pressure times volume, which is internal
                // energy. UCF13 puts the product P_ V_ on the basis of E_.
                x.eq(name, Plus(at(E_, i), Minus(Times(Times(UCF13, at(P_, i)), at(V_, i)), Times(at(M_, i), at(H_, i)))));
            };
            if (Is(eqheatcap, "No")) {
                internal("KT_Eqn82");
            } else if (thermal && Is(htspec, "Yes")) {
                // In this case the wall's heat is not put into E_. When the wall has its own
                // temperature, KT_Eqn85 carries that heat, and adding it here would count it
                // twice.
                internal("KT_Eqn83");
            } else {
                // The wall's heat capacity, shared among the NPTS - 1 interior nodes.
                x.eq("KT_Eqn84",
                     Minus(at(E_, i), Plus(Minus(Times(at(M_, i), at(H_, i)), Times(Times(UCF13, at(P_, i)), at(V_, i))),
                                           Divide(Times(Times(Divide(EQUIPMASS, Plus(-1, NPTS)), EQUIPCP), at(T_, i)), UCF18))));
            }
        });
    });

    // ---- wall, required and actual duty --------------------------------------------------------
    // The wall mass per node is EQUIPMASS / (NPTS - 1) at every one of the NPTS + 1 nodes, as the
    // block has always stated it.
    x.stmt([&] {
        x.each(nodes, [&](kt::IntElem i) {
            // The wall temperature has its own dynamic balance: heat stored plus heat passed to
            // the fluid equals QENV_, the heat received from the surroundings.
            if (wall) {
                x.eq("KT_Eqn85",
                     Plus(Divide(Times(Divide(Times(scaled(at(TWALL_, i)), EQUIPMASS), Plus(-1, NPTS)), EQUIPCP), UCF18),
                          Minus(Times(Times(UCF6, UWALL), area(i, Minus(at(TWALL_, i), at(T_, i)))), at(QENV_, i))));
                // Positive when the surroundings are warmer than the wall. The ambient temperature
                // varies along the pipe, so the sign can differ from node to node.
                x.eq("KT_Eqn86",
                     Minus(at(QENV_, i), Times(Times(UCF6, UENV), area(i, Minus(ambient(i), at(TWALL_, i))))));
            } else {
                // Identity makes the variable itself the residual, so this sets QENV_ to zero and
                // the variable still has an equation.
                x.eq("KT_Eqn87", Identity(at(QENV_, i)));
            }
        });
    });
    x.stmt([&] {
        x.each(nodes, [&](kt::IntElem i) {
            // A duty specified per length: QAD is converted by UCF6 and UCF15 and multiplied by DX
            // to give the share of one node. No temperature enters.
            auto flux = [&] { return Times(Divide(Times(UCF6, QAD), UCF15), DX); };
            // Goes from ambient to fluid with the single coefficient U, for a model without a
            // separate wall temperature.
            auto fromAmbient = [&] { return Times(Times(UCF6, U), area(i, Minus(ambient(i), at(T_, i)))); };
            // The same expression that KT_Eqn85 takes out of the wall, so the heat lost by the
            // wall is the heat offered to the fluid. Changing one without the other would break
            // the energy balance between them.
            auto fromWall = [&] { return Times(Times(UCF6, UWALL), area(i, Minus(at(TWALL_, i), at(T_, i)))); };
            const bool noWall = Is(eqheatcap, "No");
            // Selects the required duty QR_: zero when adiabatic, otherwise the temperature-driven
            // part, the specified flux or their sum. HTSPEC turns on the first part and HFLUX the
            // second.
            if (Is(htopt, "Adiabatic")) {
                x.eq("KT_Eqn88", Identity(at(QR_, i)));
            } else if (thermal && Is(htspec, "Yes") && Is(hflux, "Yes")) {
                if (noWall) x.eq("KT_Eqn89", Minus(at(QR_, i), Plus(fromAmbient(), flux())));
                else x.eq("KT_Eqn90", Minus(at(QR_, i), Plus(fromWall(), flux())));
            } else if (thermal && Is(htspec, "Yes")) {
                if (noWall) x.eq("KT_Eqn91", Minus(at(QR_, i), fromAmbient()));
                else x.eq("KT_Eqn92", Minus(at(QR_, i), fromWall()));
            } else if (thermal && Is(hflux, "Yes")) {
                x.eq("KT_Eqn93", Minus(at(QR_, i), flux()));
            }
            // QR_ is what the heat-transfer options ask for, while Q_ is the duty the energy
            // balances use. The call receives both along with the fluid temperature, and keeping
            // them apart lets the actual duty have a rule of its own.
            auto* required = at(QR_, i);
            auto* temperature = at(T_, i);
            auto* duty = at(Q_, i);
            kt::heat::SpecifiedDuty(x, "KT_Eqn94", 199990656, *this, required, temperature, duty);
        });
    });

    // ---- momentum balances -------------------------------------------------------------------------
    x.stmt([&] {
        // Any MOMTYPE other than "Dynamic" gives the steady form, where forces and momentum flux
        // balance without accumulation.
        const bool dynamic = Is(text(MOMTYPE), "Dynamic");
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            // Pressure, elevation and friction forces on the node's cross-section.
            auto forces = [&] {
                // Friction and elevation both count against the pressure drop. For a horizontal
                // pipe Sin(ANGLE) is zero and the weight term vanishes. The elevation part is the
                // one in DP_ELV_, written in force units instead of being divided by UCF3.
                return Times(at(AREA_, i), Minus(Minus(Times(UCF3, at(P_DROP_, i)),
                                                       Times(Times(at(RHOM_, i), UEC1), Times(DX, Sin(ANGLE)))),
                                                 Times(UCF3, at(DP_FR_, i))));
            };
            // One form serves both cases: held adds the derivative of MOM_. The 0.001 on the right
            // matches the 0.001 in the definition of MOM_, so in the dynamic form it is part of
            // the physics. In the steady form it only scales the residual.
            auto balance = [&](const char* name, bool held, auto&& flux) {
                if (held) {
                    x.eq(name, Minus(Times(Divide(Der(at(MOM_, i)), UCF1), Divide(3600, TIMESCALER)),
                                     Times(0.001, Plus(flux(), forces()))));
                } else {
                    x.eq(name, Negate(Times(0.001, Plus(flux(), forces()))));
                }
            };
            // Momentum flux in minus out, taken between the node and its upstream neighbour. The
            // backward form uses i and i + 1, and the EPS form serves equations with a fixed
            // direction.
            auto homFwd = [&] { return Divide(Minus(fmv(i - 1), fmv(i)), UCF1); };
            auto homRev = [&] { return Divide(Minus(fmv(i), fmv(i + 1)), UCF1); };
            auto homEps = [&] { return Divide(Minus(fmvEps(i - 1), fmvEps(i)), UCF1); };
            // The liquid and vapour fluxes are differenced separately and then added, because each
            // phase moves at its own velocity.
            auto sepFwd = [&] { return Plus(Divide(Minus(liq(i - 1), liq(i)), UCF1), Divide(Minus(vap(i - 1), vap(i)), UCF1)); };
            auto sepRev = [&] { return Plus(Divide(Minus(liq(i), liq(i + 1)), UCF1), Divide(Minus(vap(i), vap(i + 1)), UCF1)); };
            auto sepEps = [&] {
                return Plus(Divide(Minus(liqEps(i - 1), liqEps(i)), UCF1), Divide(Minus(vapEps(i - 1), vapEps(i)), UCF1));
            };
            if (full) {
                // Holds just the labels for the four combinations of dynamic or steady and
                // homogeneous or separated. The mathematics is chosen by the arguments passed to
                // balance, so labels and arguments have to agree.
                struct Names {
                    const char *cond, *fwd, *rev, *plain;
                };
                const Names names = dynamic ? (homogeneous ? Names{"KT_If52", "Mom_bal_hom_dyn_fwd", "Mom_bal_hom_dyn_rev", "Mom_bal_hom_dyn"}
                                                           : Names{"KT_If54", "Mom_bal_sep_dyn_fwd", "Mom_bal_sep_dyn_rev", "Mom_bal_sep_dyn"})
                                            : (homogeneous ? Names{"KT_If57", "Mom_bal_hom_ss_fwd", "Mom_bal_hom_ss_rev", "Mom_bal_hom_ss"}
                                                           : Names{"KT_If59", "Mom_bal_sep_ss_fwd", "Mom_bal_sep_ss_rev", "Mom_bal_sep_ss"});
                if (homogeneous) {
                    if (reverse)
                        x.cond(names.cond, forward(i), [&] { balance(names.fwd, dynamic, homFwd); },
                               [&] { balance(names.rev, dynamic, homRev); });
                    else
                        balance(names.plain, dynamic, homEps);
                } else if (reverse) {
                    x.cond(names.cond, forward(i), [&] { balance(names.fwd, dynamic, sepFwd); },
                           [&] { balance(names.rev, dynamic, sepRev); });
                } else {
                    balance(names.plain, dynamic, sepEps);
                }
            } else if (stage2) {
                // Stage2 passes false for the accumulation and uses the forward flux even if
                // MOMTYPE is "Dynamic" or reversal is allowed. Stage1 states nothing here because
                // its pressures are fixed.
                if (homogeneous) balance("Mom_balance_stage2_1", false, homEps);
                else balance("Mom_balance_stage2_2", false, sepEps);
            }
        });
    });

    // ---- pressure profile, momentum holdup, flows and roughness ----------------------------------
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            // lo is the lower node of the pair, so the drop is positive when pressure falls toward
            // the outlet, whichever way the fluid flows.
            auto drop = [&](const char* name, int lo) {
                x.eq(name, Plus(at(P_DROP_, i), Minus(at(P_, lo + 1), at(P_, lo))));
            };
            // The drop is taken on the downstream side of the node, opposite the flux differences.
            // With pressures 10, 9 and 7 at nodes 1, 2 and 3, node 2 gets 9 - 7 = 2 forward and 10
            // - 9 = 1 backward.
            if (reverse)
                x.cond("KT_If63", forward(i), [&] { drop("KT_Eqn109", i); }, [&] { drop("KT_Eqn110", i - 1); });
            else
                drop("KT_Eqn111", i);
        });
    });
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            // Momentum held in the node is amount times molar weight times velocity, summed over
            // the phases when they move separately. A change to the 0.001 here has to be repeated
            // in the dynamic momentum balance.
            if (homogeneous)
                x.eq("KT_Eqn112", Minus(at(MOM_, i), Times(0.001, Times(Times(at(M_, i), at(MW_, i)), at(VEL_, i)))));
            else
                x.eq("KT_Eqn113",
                     Minus(at(MOM_, i), Times(0.001, Plus(Times(Times(at(ML_, i), at(MWL_, i)), at(VELL_, i)),
                                                          Times(Times(at(MV_, i), at(MWV_, i)), at(VELV_, i))))));
        });
    });
    x.stmt([&] {
        if (homogeneous) {
            x.each(nodes, [&](kt::IntElem i) { x.eq("KT_Eqn114", Minus(at(FM_, i), Times(at(F_, i), at(MW_, i)))); });
            // LAMBDA is the liquid's share of the volume flow: 0 for vapour and 1 for liquid. The
            // two-phase formula is skipped for these because their answer is known.
            if (Is(phases, "Vapor-Only"))
                x.each(nodes, [&](kt::IntElem i) { x.eq("KT_Eqn115", Identity(at(LAMBDA, i))); });
            else if (Is(phases, "Liquid-Only") || Is(phases, "Liquid-FreeWater"))
                x.each(nodes, [&](kt::IntElem i) { x.eq("KT_Eqn116", Plus(-1.0, at(LAMBDA, i))); });
            else
                x.each(nodes, [&](kt::IntElem i) {
                    // With both phases at one velocity the share of the flow equals the share of
                    // the volume, so this is the same ratio as LFVOL_ in KT_Eqn177.
                    x.eq("KT_Eqn117", Minus(at(LAMBDA, i), Divide(Times(at(LF_, i), at(RHO_, i)), at(RHOL_, i))));
                });
        } else {
            x.each(nodes, [&](kt::IntElem i) {
                x.eq("KT_Eqn118", Minus(at(FM_, i), Plus(Times(at(FL_, i), at(MWL_, i)), Times(at(FV_, i), at(MWV_, i)))));
            });
            x.each(nodes, [&](kt::IntElem i) {
                auto liquid = [&] { return Divide(Abs(at(FL_, i)), at(RHOL_, i)); };
                // Built from volume flows, so it ignores slip and can differ from LFVOL_. Liquid
                // at 2 and vapour at 6 give 2 / 8 = 0.25. Absolute values keep it between 0 and 1
                // in backward flow, and EPS avoids a division by zero when nothing flows.
                x.eq("KT_Eqn119", Minus(at(LAMBDA, i), Divide(liquid(), Plus(Plus(liquid(), Divide(Abs(at(FV_, i)), at(RHOV_, i))), EPS))));
            });
        }
    });
    x.stmt([&] { x.each(nodes, [&](kt::IntElem i) { x.eq("KT_Eqn120", Minus(at(RELRUF_, i), Divide(RUFF, at(DIAM_, i)))); }); });

    // ---- pipe-flow routine, pressure-drop increments and totals ----------------------------------
    x.stmt([&] {
        x.each(nodes, [&](kt::IntElem i) {
            auto pipeFlow = [&](const char* name, int key, int flag) {
                // The arguments are positional, so their order is part of the call. The friction
                // length DXL is passed, not DX. The last two feed equations in this section:
                // ML_FAC1_ drives the slip and DP_CONST_ the friction drop.
                kt::call<KTProc_PPIPMOM>(x, name, key, flag, [&](auto& a) {
                    a.ref(at(DIAM_, i));
                    a.ref(DXL);
                    a.ref(EFF);
                    a.ref(ANGLE);
                    a.ref(at(RELRUF_, i));
                    a.ref(at(VEL_, i));
                    a.ref(at(FM_, i));
                    a.ref(at(XDOT_, i));
                    a.ref(at(P_, i));
                    a.ref(at(LAMBDA, i));
                    a.ref(at(RHOML_, i));
                    a.ref(at(RHOMV_, i));
                    a.ref(at(SIGMA1_, i));
                    a.ref(at(VISL_, i));
                    a.ref(at(VISG_, i));
                    a.ref(HLDTYP);
                    a.ref(FRICTYP);
                    a.ref(at(ML_FAC1_, i));
                    a.ref(at(DP_CONST_, i));
                });
            };
            if (homogeneous) {
                pipeFlow("KT_Eqn121", 200045272, 1);
            } else {
                pipeFlow("KT_Eqn122", 200047224, 0);
                // Only separated flow adds this second call, which involves DP_CONST_ and
                // DP_CONST_TORN_ at the node. Homogeneous flow needs the pipe-flow routine alone.
                kt::call<KTProc_PCOPY1>(x, "KT_Eqn123", 200047704, 1, [&](auto& a) {
                    a.ref(at(DP_CONST_, i));
                    a.ref(at(DP_CONST_TORN_, i));
                });
            }
        });
    });
    x.stmt([&] {
        auto frictionElevation = [&](const char* friction, const char* elevation, auto&& range) {
            x.each(range, [&](kt::IntElem e) {
                const int i = e;
                // Velocity times its absolute value keeps the sign, so friction opposes the flow
                // either way: a constant of 2 and a velocity of -3 give about -18. EPS leaves a
                // small linear term near zero velocity, where the square alone would be flat.
                x.eq(friction, Minus(at(DP_FR_, i), Times(Times(at(DP_CONST_, i), at(VEL_, i)), Plus(Abs(at(VEL_, i)), EPS))));
                // Depends on density and slope but not on flow direction, so rising pipe costs
                // pressure and falling pipe returns it.
                x.eq(elevation, Minus(at(DP_ELV_, i), Divide(Times(Times(at(RHOM_, i), UEC1), Times(DX, Sin(ANGLE))), UCF3)));
            });
        };
        auto inlet = [&](const char* name) {
            // This is the inlet flux term of KT_Eqn26 with the sign turned, so DP_ACC_ is positive
            // when the fluid speeds up from node 0 to node 1.
            x.eq(name, Plus(at(DP_ACC_, 0), Divide(Times(Plus(at(F_, 0), EPS), Minus(Times(at(MW_, 0), at(VEL_, 0)),
                                                                                      Times(at(MW_, 1), at(VEL_, 1)))),
                                                   accArea(0))));
        };
        auto outlet = [&](const char* name) {
            // Node NPTS has no neighbour beyond it, so its difference looks back to n - 1.
            x.eq(name, Minus(at(DP_ACC_, n), Divide(Minus(fmv(n), fmv(n - 1)), accArea(n))));
        };
        auto homogeneousFwd = [&](const char* name, int i) {
            x.eq(name, Minus(at(DP_ACC_, i), Divide(Minus(fmv(i), fmv(i - 1)), accArea(i))));
        };
        auto homogeneousRev = [&](const char* name, int i) {
            x.eq(name, Minus(at(DP_ACC_, i), Divide(Minus(fmv(i + 1), fmv(i)), accArea(i))));
        };
        auto separatedFwd = [&](const char* name, int i) {
            // Rearranged, this is liquid plus vapour flux at i less the same sum at i - 1. The
            // separated backward form moves both indices up by one.
            x.eq(name, Minus(at(DP_ACC_, i), Divide(Minus(vap(i), Plus(Minus(liq(i - 1), liq(i)), vap(i - 1))), accArea(i))));
        };
        auto separatedRev = [&](const char* name, int i) {
            x.eq(name, Minus(at(DP_ACC_, i), Divide(Minus(vap(i + 1), Plus(Minus(liq(i), liq(i + 1)), vap(i))), accArea(i))));
        };
        if (homogeneous) {
            // A forward-only pipe needs these drops at nodes 0 to NPTS - 1, the range its totals
            // add up. With reversal, node NPTS can be upstream of an interval, so it gets values
            // too.
            if (reverse) frictionElevation("KT_Eqn124", "KT_Eqn125", nodes);
            else frictionElevation("KT_Eqn126", "KT_Eqn127", FromTo(0, n - 1));
            if (reverse) {
                // The end nodes sit outside the interior loop and use the mixture's flux, in the
                // separated branch as well.
                inlet("KT_Eqn128");
                outlet("KT_Eqn129");
                x.each(interior, [&](kt::IntElem i) {
                    x.cond("KT_If72", forward(i), [&] { homogeneousFwd("KT_Eqn130", i); },
                           [&] { homogeneousRev("KT_Eqn131", i); });
                });
            } else {
                inlet("KT_Eqn132");
                x.each(interior, [&](kt::IntElem i) { homogeneousFwd("KT_Eqn133", i); });
            }
        } else {
            if (reverse) frictionElevation("KT_Eqn134", "KT_Eqn135", nodes);
            else frictionElevation("KT_Eqn136", "KT_Eqn137", FromTo(0, n - 1));
            if (reverse) {
                inlet("KT_Eqn138");
                outlet("KT_Eqn139");
                x.each(interior, [&](kt::IntElem i) {
                    x.cond("KT_If75", forward(i), [&] { separatedFwd("KT_Eqn140", i); },
                           [&] { separatedRev("KT_Eqn141", i); });
                });
            } else {
                inlet("KT_Eqn142");
                x.each(interior, [&](kt::IntElem i) { separatedFwd("KT_Eqn143", i); });
            }
        }
    });
    // Node 0 counts toward the totals while the inlet flows forward, node NPTS while the outlet
    // flows back.
    x.stmt([&] {
        // Writes three consecutive equation names from ordinal upward. The ranges must not
        // overlap: the reversible cases take 144 to 155 and the forward-only case 156 to 158.
        auto totals = [&](int ordinal, int lo, int hi) {
            auto range = FromTo(lo, hi);
            x.eq(kt::EqnName(ordinal), Minus(DPACC, Sigma(range, [&](kt::IntElem j) { return at(DP_ACC_, j.value); })));
            x.eq(kt::EqnName(ordinal + 1), Minus(DPFRC, Sigma(range, [&](kt::IntElem j) { return at(DP_FR_, j.value); })));
            x.eq(kt::EqnName(ordinal + 2), Minus(DPELV, Sigma(range, [&](kt::IntElem j) { return at(DP_ELV_, j.value); })));
        };
        if (!reverse) return totals(156, 0, n - 1);
        // With NPTS 4, forward flow at both ends adds nodes 0 to 3, and backward flow at both ends
        // adds 1 to 4: four intervals either way. Flow entering at both ends adds 0 to 4, and flow
        // leaving at both ends adds 1 to 3.
        x.cond("KT_If77", forward(0),
               [&] { x.cond("KT_If78", forward(n), [&] { totals(144, 0, n - 1); }, [&] { totals(147, 0, n); }); },
               [&] { x.cond("KT_If79", forward(n), [&] { totals(150, 1, n - 1); }, [&] { totals(153, 1, n); }); });
    });

    // ---- erosion, sonic limits and end pressures -------------------------------------------------
    x.stmt([&] {
        x.each(interior, [&](kt::IntElem i) {
            // Written as a product, so no division by the density root is needed. A constant of
            // 120 and a density of 100 give an erosion velocity of 12.
            x.eq("KT_Eqn159", Minus(Times(at(ERO_VEL_, i), Sqrt(at(RHOM_, i))), CERO_VEL));
        });
    });
    x.stmt([&] {
        // Asks for the sonic velocity at one end from that node's enthalpy, pressure, composition
        // and molar weight. The composition goes in as one vector over the component list, and the
        // result is tied to the velocity passed in.
        auto sonic = [&](const char* name, int key, int end, auto& velocity) {
            kt::call<KTProc_PPSONICH>(x, name, key, 1, [&](auto& a) {
                a.ref(at(H_, end));
                a.ref(at(P_, end));
                a.vector(Over(comps), [&](const char* c) { return at(Z_, end, c); });
                a.ref(at(MW_, end));
                a.ref(UOM);
                a.ref(velocity);
            });
        };
        // Past 0.99 of the sonic velocity the end pressure rises by 100 P_MAX per unit of the fraction.
        auto choke = [&](auto& fraction) { return Times(100, Times(Plus(-0.99, Max(fraction, 0.99)), P_MAX)); };
        if (reverse) {
            // The sonic limit belongs to the full model. During start-up the end pressures follow
            // the ports, so a poor early velocity cannot shift them.
            if (full) {
                sonic("KT_Eqn160", 200084896, 0, SONIC_VEL_IN);
                sonic("KT_Eqn161", 200085720, n, SONIC_VEL_OUT);
                // The plus sign makes the fraction positive only for backward flow: a velocity of
                // -200 against a sonic 400 gives 0.5. Fluid entering at the inlet gives a negative
                // fraction and leaves the choke term at zero.
                x.eq("KT_Eqn162", Plus(VELFRACIN, Divide(at(VEL_, 0), SONIC_VEL_IN)));
                x.eq("KT_Eqn163", Minus(VELFRACOUT, Divide(at(VEL_, n), SONIC_VEL_OUT)));
                // At a fraction of 0.99 or less the node has the port's pressure. At 0.995 with
                // P_MAX 100 the addition is 100 * 0.005 * 100 = 50, a steep rise that holds the
                // velocity near the sonic limit.
                x.eq("KT_Eqn164", Minus(at(P_, n), Plus(OUT_P_P, choke(VELFRACOUT))));
                // Solved for node 0, this is port pressure plus choke term less DPIN. The choke
                // term acts when the pipe discharges through its inlet.
                x.eq("KT_Eqn165", Plus(at(P_, 0), Minus(DPIN, Plus(IN_F_P, choke(VELFRACIN)))));
            } else {
                x.eq("KT_Eqn166", Minus(at(P_, n), OUT_P_P));
                x.eq("KT_Eqn167", Plus(at(P_, 0), Minus(DPIN, IN_F_P)));
            }
            return;
        }
        if (full) {
            // With polymers the outlet's sonic velocity is the polymer routine's, stated later.
            if (Is(x.read(POLYMERPROP), "No")) sonic("KT_Eqn168", 200090024, n, SONIC_VEL_OUT);
            // In a forward-only pipe fluid leaves at the outlet alone, so that is the one end
            // given a velocity fraction and a choke term.
            x.eq("KT_Eqn169", Minus(VELFRACOUT, Divide(at(VEL_, n), SONIC_VEL_OUT)));
            x.eq("KT_Eqn170", Minus(at(P_, n), Plus(OUT_P_P, choke(VELFRACOUT))));
        } else {
            x.eq("KT_Eqn171", Minus(at(P_, n), OUT_P_P));
        }
        x.eq("KT_Eqn172", Plus(at(P_, 0), Minus(DPIN, IN_F_P)));
    });

    // ---- phase fractions, velocities, flows and slip ---------------------------------------------
    x.stmt([&] {
        // In a single-phase pipe the volume and vapour fractions are constants. They still get
        // equations because the velocity and flow relations below refer to them.
        if (Is(phases, "Vapor-Only")) {
            x.each(nodes, [&](kt::IntElem i) { x.eq("KT_Eqn173", Identity(at(LFVOL_, i))); });
            x.each(nodes, [&](kt::IntElem i) { x.eq("KT_Eqn174", Plus(-1.0, at(VF_, i))); });
        } else if (Is(phases, "Liquid-Only") || Is(phases, "Liquid-FreeWater")) {
            x.each(nodes, [&](kt::IntElem i) { x.eq("KT_Eqn175", Plus(-1.0, at(LFVOL_, i))); });
            x.each(nodes, [&](kt::IntElem i) { x.eq("KT_Eqn176", Identity(at(VF_, i))); });
        } else {
            x.each(nodes, [&](kt::IntElem i) {
                // Multiplied out to avoid dividing by the liquid density. It turns the liquid's
                // molar share LF_ into its share of the volume.
                x.eq("KT_Eqn177", Minus(Times(at(LFVOL_, i), at(RHOL_, i)), Times(at(LF_, i), at(RHO_, i))));
            });
        }
    });
    x.stmt([&] {
        if (homogeneous) {
            const bool liquid = Is(phases, "Liquid-Only") || Is(phases, "Liquid-FreeWater");
            const bool twoPhase = pc::OneOf(phases, pc::TwoPhase());
            x.each(nodes, [&](kt::IntElem i) {
                // XDOT_ is the vapour's share of the mass flow. With a molar share of 0.5, a
                // vapour weight of 16 and a mixture weight of 40 it is 0.2. Liquid cases set it to
                // zero without using the vapour properties.
                if (liquid) x.eq("KT_Eqn178", Identity(at(XDOT_, i)));
                else x.eq("KT_Eqn179", Minus(at(XDOT_, i), Divide(Times(at(VF_, i), at(MWV_, i)), at(MW_, i))));
                // Ties velocity to flow through area and density. Both sides keep their sign, so a
                // negative flow gives a negative velocity.
                x.eq("KT_Eqn180", Minus(Divide(at(F_, i), UCF1), Times(Times(at(VEL_, i), at(AREA_, i)), at(RHO_, i))));
                // The phase flows and velocities below are stated only for two-phase options.
                if (!twoPhase) return;
                x.eq("KT_Eqn181", Minus(at(FL_, i), Times(at(LF_, i), at(F_, i))));
                x.eq("KT_Eqn182", Minus(at(FV_, i), Times(at(VF_, i), at(F_, i))));
                // Both phases take the mixture velocity, which is the no-slip assumption of the
                // homogeneous model.
                x.eq("KT_Eqn183", Minus(at(VELL_, i), at(VEL_, i)));
                x.eq("KT_Eqn184", Minus(at(VELV_, i), at(VEL_, i)));
            });
            return;
        }
        x.each(nodes, [&](kt::IntElem i) {
            auto lfvol = [&] { return at(LFVOL_, i); };
            // Absolute flows keep the mass share positive in backward flow, and EPS keeps the
            // divisor above zero when the pipe is at rest.
            x.eq("KT_Eqn185", Minus(at(XDOT_, i), Divide(Times(Abs(at(FV_, i)), at(MWV_, i)), Plus(Abs(at(FM_, i)), EPS))));
            x.eq("KT_Eqn186", Minus(at(VELV_, i), Times(at(SLIP_, i), at(VELL_, i))));
            // The mixture velocity is weighted by volume: liquid at 1, vapour at 3 and a liquid
            // volume share of 0.25 give 0.25 + 2.25 = 2.5.
            x.eq("KT_Eqn187", Minus(at(VEL_, i), Plus(Times(at(VELL_, i), lfvol()), Times(at(VELV_, i), Minus(1, lfvol())))));
            x.eq("KT_Eqn188", Minus(at(F_, i), Plus(at(FV_, i), at(FL_, i))));
            // Near no liquid the liquid flow blends toward the molar split, near no vapour the vapour's.
            x.cond("KT_If90", Lt(lfvol(), 1e-05),
                   [&] {
                       // The two weights add up to one. At a liquid share of 0 the flow is F_
                       // times LF_, at 5e-06 it is half of each form, and at 1e-05 it is the
                       // velocity form alone. That last value meets the other branch, so the
                       // switch causes no jump.
                       x.eq("KT_Eqn189",
                            Minus(at(FL_, i),
                                  Plus(Times(kBlend, Times(Times(Minus(1e-05, lfvol()), at(F_, i)), at(LF_, i))),
                                       Times(kBlend, Times(Times(lfvol(), UCF1),
                                                           Times(Times(at(VELL_, i), at(AREA_, i)), Times(at(RHOL_, i), lfvol())))))));
                   },
                   [&] {
                       x.eq("KT_Eqn190",
                            Minus(at(FL_, i), Times(Times(UCF1, at(VELL_, i)), Times(Times(at(AREA_, i), at(RHOL_, i)), lfvol()))));
                   });
            // The mirror case for vapour, whose volume share falls below 1e-05 here. The weights
            // are equal at 0.999995, and at 0.99999 the blend meets the velocity form of the other
            // branch.
            x.cond("KT_If91", Gt(lfvol(), 0.99999),
                   [&] {
                       x.eq("KT_Eqn191",
                            Minus(at(FV_, i),
                                  Plus(Times(kBlend, Times(Times(Plus(-0.99999, lfvol()), at(F_, i)), at(VF_, i))),
                                       Times(kBlend, Times(Times(Minus(1, lfvol()), UCF1),
                                                           Times(Times(at(VELV_, i), at(AREA_, i)),
                                                                 Times(at(RHOV_, i), Minus(1, lfvol()))))))));
                   },
                   [&] {
                       x.eq("KT_Eqn192", Minus(at(FV_, i), Times(Times(UCF1, at(VELV_, i)),
                                                                  Times(Times(at(AREA_, i), at(RHOV_, i)), Minus(1, lfvol())))));
                   });
            // A steep rule that holds the liquid share near ML_FAC1_. Equal values give a slip of
            // 1, and a slip of 3 needs LFVOL_ only 0.0002 lower. If LFVOL_ is 0.0001 or more above
            // ML_FAC1_ the result is 0, and Max keeps it from going negative.
            x.eq("KT_Eqn193", Minus(at(SLIP_, i), Max(0, Plus(1, Times(10000, Minus(at(ML_FAC1_, i), lfvol()))))));
        });
    });

    // Hands over the choices made above, so the later statements follow the same direction, stage
    // and phase model without reading the options again.
    LaterStatements(x, pc::Cases{n, phases, reverse, full, stage1, stage2, homogeneous});
}

// The template's body is in this source file, so both passes are instantiated here for callers
// elsewhere to link against. A further pass type would need its own line.
template void KT_PIPE_INT2::EquationSection(kt::CountPass<KT_PIPE_INT2>&);
template void KT_PIPE_INT2::EquationSection(kt::SymbolicPass<KT_PIPE_INT2>&);
