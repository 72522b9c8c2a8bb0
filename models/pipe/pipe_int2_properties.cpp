// The second discretised pipe's statements from the property sub-models on: bindings of every
// node's sub-model, mixture and transport properties, the outlet, the exported stream values and
// the polymer attributes, for both passes.
#include "kt_base.h"
#include "kt_procedures.h"
#include "pipe_int2.h"
#include "pipe_int2_cases.h"

using namespace kt::op;

namespace {

// A procedure class passed where a statement takes one of several.
template <class T>
struct Tag {
    using type = T;
};

}  // namespace

// States the later equations of the second discretised pipe for either pass, each written as an
// expression that is zero when satisfied. Control first picks one property sub-model per node from
// the phase case and ties the node's state to it. Mixture weights, densities, viscosities and
// surface tension are then built from those values and feed the Reynolds number, the outlet
// equations and the exported stream. The polymer part comes last; where polymer properties are on,
// it supplies the liquid viscosity and surface tension that the earlier node statements leave out.
// Equation names run in number order through the whole body, so an inserted statement must not
// reuse a number.
template <class Pass>
void KT_PIPE_INT2::LaterStatements(Pass& x, const kt::pipe_int2::Cases& k)
{
    using kt::at;
    using kt::Is;
    using kt::Over;
    auto& comps = ComponentList();
    const int n = k.n;
    const char* phases = k.phases;
    auto nodes = Over(NRANGE);
    // The loops over this set read node i - 1 as well as node i, so each of its elements needs a
    // predecessor.
    auto interior = Over(NPOINTS);
    auto eachComponent = [&](auto&& body) { x.each(Over(comps), body); };
    auto eachSegment = [&](auto&& body) { x.each(Over(SEGMENTS), body); };
    auto eachPolymer = [&](auto&& body) { x.each(Over(POLYMER), body); };
    // At most one of these six flags is true, since they compare one string with six different
    // names. A string that matches none gets no bindings and no node properties, while the
    // Reynolds, outlet and export statements are still made.
    const bool vapor = Is(phases, "Vapor-Only");
    const bool liquid = Is(phases, "Liquid-Only");
    const bool freeWater = Is(phases, "Liquid-FreeWater");
    const bool vaporLiquid = Is(phases, "Vapor-Liquid");
    const bool threePhase = Is(phases, "Vapor-Liquid-Liquid");
    const bool vaporFreeWater = Is(phases, "Vapor-Liquid-FreeWater");
    const char* liqvisc = x.read(PROPUSER_LIQVISC);
    const char* vapvisc = x.read(PROPUSER_VAPVISC);
    const char* polymerprop = x.read(POLYMERPROP);
    // VISL_ has one source per node outside the vapour-only case: the ordinary routine when this
    // flag is set, the user's formula whenever liqvisc is not "No", and the polymer routine when
    // liqvisc is "No" and polymerprop is "Yes". Changing one of these tests without the others
    // would give VISL_ two equations or none.
    const bool plainLiquid = Is(liqvisc, "No") && Is(polymerprop, "No");

    // ---- each node's state into its property sub-model -------------------------------------------
    // The node's sub-model is looked up before anything is stated: a missing one fails the pass.
    auto bind = [&](auto& array, auto&& bindings) {
        x.each(nodes, [&](kt::IntElem e) {
            const int i = e;
            auto* s = at(array, i);
            if (!s) return x.fail();
            bindings(*s, i);
        });
    };
    // The equation is member minus variable, held at zero, so it ties the two values without
    // making either one the input.
    auto one = [&](const char* name, auto& member, auto& variable, int i) { x.eq(name, Minus(member, at(variable, i))); };
    auto each = [&](const char* name, auto& member, auto& variable, int i) {
        eachComponent([&](const char* c) { x.eq(name, Minus(at(member, c), at(variable, i, c))); });
    };
    // The two three-phase flashes bind the same members under their own names, from `first` on.
    auto threePhases = [&](auto& array, int first) {
        // Offsets 0 to 18 make nineteen names, so a start of 234 uses 234 to 252 and a start of
        // 253 uses 253 to 271. The next statement is 272; a twentieth binding here would run into
        // the following block.
        bind(array, [&](auto& s, int i) {
            auto name = [&](int d) { return kt::EqnName(first + d); };
            one(name(0), s.T, T_, i);
            one(name(1), s.P, P_, i);
            one(name(2), s.LF1, LF1_, i);
            one(name(3), s.LF2, LF2_, i);
            one(name(4), s.VF, VF_, i);
            one(name(5), s.H, H_, i);
            one(name(6), s.HL1, HL1_, i);
            one(name(7), s.HL2, HL2_, i);
            one(name(8), s.HV, HV_, i);
            one(name(9), s.RHOL1, RHOL1_, i);
            one(name(10), s.RHOL2, RHOL2_, i);
            one(name(11), s.RHOV, RHOV_, i);
            one(name(12), s.MWL1, MWL1_, i);
            one(name(13), s.MWL2, MWL2_, i);
            one(name(14), s.MWV, MWV_, i);
            each(name(15), s.Z, Z_, i);
            each(name(16), s.X1, X1_, i);
            each(name(17), s.X2, X2_, i);
            each(name(18), s.Y, Y_, i);
        });
    };
    // One phase: the sub-model's enthalpy is the mixture's, its density and weight the phase's.
    auto single = [&](auto& array, int first, auto density, auto& rho, auto weight, auto& mw) {
        // The density and weight members have different names in the vapour and the liquid
        // sub-model, so they arrive as pointers to members and are applied to each node's
        // sub-model here. Six names are used from the start number: 194 to 199 for vapour, 200 to
        // 205 for liquid.
        bind(array, [&](auto& s, int i) {
            auto name = [&](int d) { return kt::EqnName(first + d); };
            one(name(0), s.T, T_, i);
            one(name(1), s.P, P_, i);
            one(name(2), s.H, H_, i);
            one(name(3), s.*density, rho, i);
            one(name(4), s.*weight, mw, i);
            each(name(5), s.Z, Z_, i);
        });
    };
    x.stmt([&] {
        if (vapor) single(PVAP_, 194, &KT_PROPS_VAPOR::RHOV, RHOV_, &KT_PROPS_VAPOR::MWV, MWV_);
        else if (liquid) single(PLIQ_, 200, &KT_PROPS_LIQUID::RHOL, RHOL_, &KT_PROPS_LIQUID::MWL, MWL_);
        else if (freeWater) {
            // This sub-model gives values for each of the two liquids but no combined liquid
            // density or weight to bind. RHOL_, MWL_ and BETA_ follow from these bindings through
            // KT_Eqn297, KT_Eqn290 and KT_Eqn299.
            bind(PLIQW_, [&](auto& s, int i) {
                one("KT_Eqn206", s.T, T_, i);
                one("KT_Eqn207", s.P, P_, i);
                one("KT_Eqn208", s.HL1, HL1_, i);
                one("KT_Eqn209", s.HL2, HL2_, i);
                one("KT_Eqn210", s.H, H_, i);
                one("KT_Eqn211", s.LF1, LF1_, i);
                one("KT_Eqn212", s.LF2, LF2_, i);
                one("KT_Eqn213", s.RHOL1, RHOL1_, i);
                one("KT_Eqn214", s.RHOL2, RHOL2_, i);
                one("KT_Eqn215", s.MWL1, MWL1_, i);
                one("KT_Eqn216", s.MWL2, MWL2_, i);
                each("KT_Eqn217", s.Z, Z_, i);
                each("KT_Eqn218", s.X1, X1_, i);
                each("KT_Eqn219", s.X2, X2_, i);
            });
        } else if (vaporLiquid) {
            bind(PFLASH2_, [&](auto& s, int i) {
                one("KT_Eqn220", s.T, T_, i);
                one("KT_Eqn221", s.P, P_, i);
                one("KT_Eqn222", s.LF, LF_, i);
                one("KT_Eqn223", s.VF, VF_, i);
                one("KT_Eqn224", s.H, H_, i);
                one("KT_Eqn225", s.HL, HL_, i);
                one("KT_Eqn226", s.HV, HV_, i);
                one("KT_Eqn227", s.RHOL, RHOL_, i);
                one("KT_Eqn228", s.RHOV, RHOV_, i);
                one("KT_Eqn229", s.MWL, MWL_, i);
                one("KT_Eqn230", s.MWV, MWV_, i);
                each("KT_Eqn231", s.Z, Z_, i);
                each("KT_Eqn232", s.X, X_, i);
                each("KT_Eqn233", s.Y, Y_, i);
            });
        } else if (threePhase) {
            threePhases(PFLASH3_, 234);
        } else if (vaporFreeWater) {
            threePhases(PFLASH2W_, 253);
        }
    });

    // ---- mixture properties and viscosities ---------------------------------------------------------
    // A composition argument over the model's components at node i.
    auto composition = [&](auto& a, auto& array, int i) {
        a.vector(Over(comps), [&](const char* c) { return at(array, i, c); });
    };
    // The proc argument carries only a type, from which the procedure class is taken; its value is
    // not used. The fractions array is the caller's choice of phase: Z_ for the whole stream, X_
    // for the liquid, Y_ for the vapour.
    auto property = [&](auto proc, const char* name, int key, int flag, auto& fractions, auto& out, int i) {
        using Proc = typename decltype(proc)::type;
        kt::call<Proc>(x, name, key, flag, [&](auto& a) {
            // The arguments go in by position: temperature, pressure, composition, then the
            // result. Reordering them would bind the wrong variables without any type error, as
            // the scalars look alike.
            a.ref(at(T_, i));
            a.ref(at(P_, i));
            composition(a, fractions, i);
            a.ref(at(out, i));
        });
    };
    auto vaporViscosity = Tag<KTProc_PVISC_VAP>{};
    auto liquidViscosity = Tag<KTProc_PVISC_LIQ>{};
    auto surfaceTension = Tag<KTProc_PSURF_TENS>{};
    // The user's liquid viscosity exp(VISCA + VISCB / (T + UCF12)).
    auto userLiquid = [&](const char* name, int i) {
        x.eq(name, Minus(at(VISL_, i), Exp(Plus(VISCA, Divide(VISCB, Plus(at(T_, i), UCF12))))));
    };
    // BETA_ weighs the first liquid and its complement the second. With BETA_ 0.25 and weights of
    // 18 and 100 the result is 0.25 * 18 + 0.75 * 100 = 79.5.
    auto split = [&](int i, auto& first, auto& second) {
        return Plus(Times(at(BETA_, i), at(first, i)), Times(Minus(1, at(BETA_, i)), at(second, i)));
    };
    auto product = [&](const char* name, auto& lhs, auto& a, auto& b, int i) {
        x.eq(name, Minus(at(lhs, i), Times(at(a, i), at(b, i))));
    };
    auto same = [&](const char* name, auto& lhs, auto& rhs, int i) { x.eq(name, Minus(at(lhs, i), at(rhs, i))); };
    // Molar volumes add, not densities, so the mixture density is a reciprocal mean. With LF_ and
    // VF_ both 0.5, RHOL_ 10 and RHOV_ 1, the sum is 0.05 + 0.5 = 0.55 and RHO_ is about 1.82.
    // Writing it as 1 minus a product avoids dividing by the sum.
    auto volumes = [&](const char* name, int i) {
        x.eq(name, Minus(1.0, Times(at(RHO_, i), Plus(Divide(at(LF_, i), at(RHOL_, i)), Divide(at(VF_, i), at(RHOV_, i))))));
    };
    // The same reciprocal mean within the liquid, where BETA_ and 1 - BETA_ share it between the
    // two liquids. It yields RHOL_, which the overall density then uses.
    auto liquidVolumes = [&](const char* name, int i) {
        x.eq(name, Minus(1.0, Times(at(RHOL_, i), Plus(Divide(at(BETA_, i), at(RHOL1_, i)),
                                                        Divide(Minus(1, at(BETA_, i)), at(RHOL2_, i))))));
    };
    auto molarWeight = [&](const char* name, int i) {
        x.eq(name, Minus(at(MW_, i), Plus(Times(at(LF_, i), at(MWL_, i)), Times(at(VF_, i), at(MWV_, i)))));
    };
    // The weights are LFVOL_ and its complement, not the molar LF_ and VF_ used for the mixture
    // weight. With LFVOL_ 0.2, VISL_ 0.5 and VISG_ 0.01 the mixture gets 0.1 + 0.008 = 0.108.
    auto mixedViscosity = [&](const char* name, int i) {
        x.eq(name, Minus(at(VISMX_, i), Plus(Times(at(LFVOL_, i), at(VISL_, i)), Times(Minus(1.0, at(LFVOL_, i)), at(VISG_, i)))));
    };
    // Where the flash's wide vapour fraction passes 1 the liquid viscosity is fixed at 0.3 rather
    // than asked of the routine; the flash is looked up first, so a missing one fails the pass.
    auto guarded = [&](const char* cond, auto* flash, auto&& call, const char* fixed, int i) {
        if (!flash) return x.fail();
        // Both branches state one equation for VISL_ at this node, so the number of equations is
        // the same whichever side holds. A VF_WIDE of exactly 1 still goes to the routine.
        x.cond(cond, Le(flash->VF_WIDE, 1), call, [&] { x.eq(fixed, Plus(-0.3, at(VISL_, i))); });
    };
    // With vapour beside liquid, the routine must see the vapour composition Y_; the vapour-only
    // case makes its own call with Z_ instead. A vapvisc other than "No" replaces the routine by
    // the constant VAPVISC.
    auto vaporFromFlash = [&](const char* call, int key, const char* fixed, int i) {
        if (Is(vapvisc, "No")) property(vaporViscosity, call, key, 1, Y_, VISG_, i);
        else x.eq(fixed, Minus(at(VISG_, i), VAPVISC));
    };
    x.stmt([&] {
        x.each(nodes, [&](kt::IntElem e) {
            const int i = e;
            if (vapor) {
                // With one phase, the mixture takes that phase's weight and density, and the
                // absent phase's mass density and viscosity are set equal to the present one's.
                // RHOML_ and VISL_ therefore still have an equation although no liquid exists; the
                // liquid case mirrors this for RHOMV_ and VISG_.
                same("KT_Eqn272", MW_, MWV_, i);
                same("KT_Eqn273", RHO_, RHOV_, i);
                product("KT_Eqn274", RHOMV_, RHO_, MW_, i);
                same("KT_Eqn275", RHOML_, RHOMV_, i);
                same("KT_Eqn276", RHOM_, RHOMV_, i);
                if (Is(vapvisc, "No")) property(vaporViscosity, "KT_Eqn277", 200130664, 1, Z_, VISG_, i);
                else x.eq("KT_Eqn278", Minus(at(VISG_, i), VAPVISC));
                same("KT_Eqn279", VISMX_, VISG_, i);
                same("KT_Eqn280", VISL_, VISG_, i);
            } else if (liquid) {
                same("KT_Eqn281", MW_, MWL_, i);
                same("KT_Eqn282", RHO_, RHOL_, i);
                product("KT_Eqn283", RHOML_, RHOL_, MWL_, i);
                same("KT_Eqn284", RHOMV_, RHOML_, i);
                same("KT_Eqn285", RHOM_, RHOML_, i);
                if (plainLiquid) property(liquidViscosity, "KT_Eqn286", 200134368, 1, Z_, VISL_, i);
                else if (!Is(liqvisc, "No")) userLiquid("KT_Eqn287", i);
                same("KT_Eqn288", VISMX_, VISL_, i);
                same("KT_Eqn289", VISG_, VISL_, i);
            } else if (freeWater) {
                x.eq("KT_Eqn290", Minus(at(MWL_, i), split(i, MWL1_, MWL2_)));
                same("KT_Eqn291", MW_, MWL_, i);
                product("KT_Eqn292", RHOML_, RHOL_, MWL_, i);
                product("KT_Eqn293", RHOML1_, RHOL1_, MWL1_, i);
                product("KT_Eqn294", RHOML2_, RHOL2_, MWL2_, i);
                same("KT_Eqn295", RHOMV_, RHOML_, i);
                same("KT_Eqn296", RHO_, RHOL_, i);
                liquidVolumes("KT_Eqn297", i);
                product("KT_Eqn298", RHOM_, RHO_, MW_, i);
                // The whole stream is liquid here, so the first liquid's fraction of the stream is
                // already its share of the liquid and needs no division by LF_.
                same("KT_Eqn299", BETA_, LF1_, i);
                if (plainLiquid) property(liquidViscosity, "KT_Eqn300", 200140864, 1, Z_, VISL_, i);
                else if (!Is(liqvisc, "No")) userLiquid("KT_Eqn301", i);
                same("KT_Eqn302", VISMX_, VISL_, i);
                same("KT_Eqn303", VISG_, VISL_, i);
            } else if (vaporLiquid) {
                product("KT_Eqn304", RHOML_, RHOL_, MWL_, i);
                product("KT_Eqn305", RHOMV_, RHOV_, MWV_, i);
                molarWeight("KT_Eqn306", i);
                volumes("KT_Eqn307", i);
                product("KT_Eqn308", RHOM_, RHO_, MW_, i);
                if (plainLiquid)
                    guarded("KT_If109", at(PFLASH2_, i),
                            [&] { property(liquidViscosity, "KT_Eqn309", 200145984, 0, X_, VISL_, i); }, "KT_Eqn310", i);
                else if (!Is(liqvisc, "No"))
                    userLiquid("KT_Eqn311", i);
                vaporFromFlash("KT_Eqn312", 200147952, "KT_Eqn313", i);
                mixedViscosity("KT_Eqn314", i);
            } else if (threePhase || vaporFreeWater) {
                x.eq("KT_Eqn315", Minus(at(MWL_, i), split(i, MWL1_, MWL2_)));
                molarWeight("KT_Eqn316", i);
                product("KT_Eqn317", RHOML_, RHOL_, MWL_, i);
                product("KT_Eqn318", RHOML1_, RHOL1_, MWL1_, i);
                product("KT_Eqn319", RHOML2_, RHOL2_, MWL2_, i);
                product("KT_Eqn320", RHOMV_, RHOV_, MWV_, i);
                volumes("KT_Eqn321", i);
                liquidVolumes("KT_Eqn322", i);
                product("KT_Eqn323", RHOM_, RHO_, MW_, i);
                // With vapour present, the first liquid's share is relative to LF_, which can be
                // zero at an all-vapour node. The relation between LF1_, LF_ and BETA_ therefore
                // goes through a procedure instead of a plain quotient.
                kt::call<KTProc_PDIVIDE>(x, "KT_Eqn324", 200154120, 0, [&](auto& a) {
                    a.ref(at(LF1_, i));
                    a.ref(at(LF_, i));
                    a.ref(at(BETA_, i));
                });
                // The three-phase sub-models are bound only for the two separate liquids, so the
                // combined composition, enthalpy and fraction are rebuilt here. X_ is what the
                // liquid viscosity and surface tension calls later read.
                eachComponent([&](const char* c) {
                    x.eq("KT_Eqn325", Minus(at(X_, i, c), Plus(Times(at(BETA_, i), at(X1_, i, c)),
                                                               Times(Minus(1, at(BETA_, i)), at(X2_, i, c)))));
                });
                x.eq("KT_Eqn326", Minus(at(HL_, i), split(i, HL1_, HL2_)));
                x.eq("KT_Eqn327", Minus(at(LF_, i), Plus(at(LF1_, i), at(LF2_, i))));
                vaporFromFlash("KT_Eqn328", 200156440, "KT_Eqn329", i);
                mixedViscosity("KT_Eqn330", i);
            }
            // The three-phase liquid viscosity, after the rest of the node's properties.
            if (!threePhase && !vaporFreeWater) return;
            if (plainLiquid) {
                if (threePhase)
                    guarded("KT_If117", at(PFLASH3_, i),
                            [&] { property(liquidViscosity, "KT_Eqn331", 200159136, 0, X_, VISL_, i); }, "KT_Eqn332", i);
                else
                    guarded("KT_If118", at(PFLASH2W_, i),
                            [&] { property(liquidViscosity, "KT_Eqn333", 200160496, 0, X_, VISL_, i); }, "KT_Eqn334", i);
            } else if (!Is(liqvisc, "No")) {
                userLiquid("KT_Eqn335", i);
            }
        });
    });
    x.stmt([&] {
        x.each(nodes, [&](kt::IntElem e) {
            const int i = e;
            // No liquid exists to evaluate, so the surface tension is fixed at 0.05. In the other
            // cases SIGMA1_ comes from the routine only without polymer properties; with them, the
            // last statement of the polymer node loop provides it.
            if (vapor) x.eq("KT_Eqn336", Plus(-0.05, at(SIGMA1_, i)));
            else if (liquid || freeWater) {
                if (Is(polymerprop, "No")) property(surfaceTension, "KT_Eqn337", 200163288, 1, Z_, SIGMA1_, i);
            } else if (Is(polymerprop, "No")) {
                property(surfaceTension, "KT_Eqn338", 200164240, 1, X_, SIGMA1_, i);
            }
        });
    });
    // REYNO mu / 999.89 = rho v D: the factor is the double nearest to 1 / 999.89.
    x.stmt([&] {
        x.each(nodes, [&](kt::IntElem i) {
            // Written as products, the equation needs no division by the viscosity. With density
            // 1000, velocity 1, diameter 0.1 and viscosity 1, the right side is 100 and REYNO_ is
            // 99989. The velocity keeps its sign, so a negative one gives a negative REYNO_.
            x.eq("KT_Eqn339", Minus(Times(0.0010001100121013312, Times(at(REYNO_, i), at(VISMX_, i))),
                                    Times(Times(at(RHOM_, i), at(VEL_, i)), at(DIAM_, i))));
        });
    });

    // ---- the outlet and the exported stream values ---------------------------------------------------
    auto fmv = [&](int p) { return Times(Times(at(F_, p), at(MW_, p)), at(VEL_, p)); };
    // The enthalpy rise over the last step is the heat at node n per unit of flow. EPS keeps the
    // quotient finite when the flow is exactly zero.
    auto outletEnthalpy = [&](const char* name) {
        x.eq(name, Minus(Minus(at(H_, n), at(H_, n - 1)), Divide(at(Q_, n), Plus(at(F_, n), EPS))));
    };
    auto lastComposition = [&](const char* name) {
        eachComponent([&](const char* c) { x.eq(name, Minus(at(Z_, n - 1, c), at(Z_, n, c))); });
    };
    x.stmt([&] {
        if (k.reverse) {
            if (k.full) x.eq("KT_Eqn340", Minus(OUT_P_F, at(F_, n)));
            // Each branch states one equation per component plus two more, so the system keeps its
            // size when the flow turns. Forward, node n takes its composition and enthalpy from
            // node n - 1; otherwise they come from the outlet port's reverse values.
            x.cond("KT_If125", kt::pipe_int2::Forward(*this, n - 1),
                   [&] {
                       lastComposition("KT_Eqn341");
                       outletEnthalpy("KT_Eqn342");
                       x.eq("KT_Eqn343", Minus(at(FM_, n - 1), at(FM_, n)));
                   },
                   [&] {
                       eachComponent([&](const char* c) { x.eq("KT_Eqn344", Minus(at(Z_, n, c), at(OUT_P_ZREV, c))); });
                       x.eq("KT_Eqn345", Minus(at(H_, n), OUT_P_HREV));
                       // The change in momentum flow over the last step, per unit of area. The
                       // next equation then gives P_DROP_ = DP_ELV_ + DP_FR_ - flux: with 0.2, 0.5
                       // and 0.1 the drop is 0.6. The factor -0.001 there only scales the equation
                       // and does not move its solution.
                       auto flux = Divide(Minus(fmv(n - 1), fmv(n)), Times(Times(at(AREA_, n), UCF3), UCF1));
                       x.eq("KT_Eqn346", Negate(Times(0.001, Minus(Minus(Plus(flux, at(P_DROP_, n)), at(DP_ELV_, n)),
                                                                     at(DP_FR_, n)))));
                   });
            // This leaves only the current statement's lambda; the export statements below are
            // still made in reverse flow.
            return;
        }
        if (k.full)
            kt::call<KTProc_PLIMIT>(x, "KT_Eqn347", 200170784, 0, [&](auto& a) {
                a.ref(at(F_, n));
                a.ref(ZERO);
                a.ref(LARGE);
                a.ref(OUT_P_F);
            });
        x.eq("KT_Eqn348", Minus(at(FM_, n - 1), at(FM_, n)));
        lastComposition("KT_Eqn349");
        outletEnthalpy("KT_Eqn350");
    });
    // Separated, each phase weighs in by the size of its flow; the divisor is offset by EPS.
    x.stmt([&] {
        if (k.homogeneous) {
            eachComponent([&](const char* c) { x.eq("KT_Eqn351", Minus(at(OUT_P_Z, c), at(Z_, n, c))); });
            x.eq("KT_Eqn352", Minus(OUT_P_H, at(H_, n)));
            return;
        }
        // EPS is added inside the absolute value, so zero flow still leaves a divisor. With FV_ 2
        // and FL_ 6 of a total of 8, the outlet gets about 0.25 of the vapour's value and 0.75 of
        // the liquid's, and the same shares when all three flows are negative.
        auto total = [&] { return Abs(Plus(at(F_, n), EPS)); };
        eachComponent([&](const char* c) {
            x.eq("KT_Eqn353", Minus(at(OUT_P_Z, c), Divide(Plus(Times(Abs(at(FV_, n)), at(Y_, n, c)),
                                                                Times(Abs(at(FL_, n)), at(X_, n, c))),
                                                           total())));
        });
        x.eq("KT_Eqn354", Minus(OUT_P_H, Divide(Plus(Times(Abs(at(FV_, n)), at(HV_, n)), Times(Abs(at(FL_, n)), at(HL_, n))),
                                                total())));
    });
    x.stmt([&] { x.eq("KT_Eqn355", Minus(OUT_P_T, at(T_, n))); });
    x.stmt([&] {
        // In the first stage the pressure at the last node is simply the inlet pressure, which
        // makes the profile's end independent of any pressure drop.
        if (k.stage1) x.eq("KT_Eqn356", Minus(at(P_, n), IN_F_P));
    });
    x.stmt([&] {
        // Turns the last step's drop into a pressure: node n lies below node n - 1 by P_DROP_. It
        // is stated only in reverse flow, the case whose outlet equations also work with P_DROP_
        // at node n.
        if (k.reverse) x.eq("KT_Eqn357", Plus(at(P_DROP_, n), Minus(at(P_, n), at(P_, n - 1))));
    });
    x.stmt([&] { x.eq("KT_Eqn358", Minus(IN_F_AV, OUT_P_AV)); });
    x.stmt([&] {
        if (k.reverse) x.eq("KT_Eqn359", Minus(IN_F_AVREV, OUT_P_AVREV));
    });
    // The exported volume is the reciprocal of the last node's molar density: a density of 5 gives
    // 0.2.
    x.stmt([&] { x.eq("KT_Eqn360", Minus(1.0, Times(OUT_P_V, at(RHO_, n)))); });
    x.stmt([&] {
        if (k.homogeneous) x.eq("KT_Eqn361", Plus(-1.0, OUT_P_SLIP));
        else x.eq("KT_Eqn362", Minus(OUT_P_SLIP, at(SLIP_, n)));
    });
    x.stmt([&] { x.each(nodes, [&](kt::IntElem i) { x.eq("KT_Eqn363", Minus(at(L_PROF, i), Times(DX, i))); }); });

    // ---- polymer attributes ------------------------------------------------------------------------------
    x.stmt([&] {
        // The test here is for "Yes" while the node properties above test for "No". A third value
        // would pass both by, leaving SIGMA1_ without a statement outside the vapour-only case.
        if (!Is(polymerprop, "Yes")) return;
        kt::call<KTProc_PMOLWEIGHTS>(x, "KT_Eqn364", 200208328, 0,
                                     [&](auto& a) { a.vector(Over(comps), [&](const char* c) { return at(MWC, c); }); });
        x.eq("KT_Eqn365", Minus(at(ZMOMC_, 0), IN_F_ZMOMC));
        eachSegment([&](const char* s) { x.eq("KT_Eqn366", Minus(at(SFLOWC_, 0, s), at(IN_F_SFLOWC, s))); });
        x.eq("KT_Eqn367", Minus(at(SMOMC_, 0), IN_F_SMOMC));
        // These stages hold a flat profile: each interior node takes the inlet's attributes
        // directly. The balances below determine the same values, so k.full without reverse flow
        // must not be combined with either stage.
        if (k.stage1 || k.stage2)
            x.each(interior, [&](kt::IntElem e) {
                const int i = e;
                x.eq("KT_Eqn368", Minus(at(ZMOMC_, i), IN_F_ZMOMC));
                x.eq("KT_Eqn369", Minus(at(SMOMC_, i), IN_F_SMOMC));
                eachSegment([&](const char* s) { x.eq("KT_Eqn370", Minus(at(SFLOWC_, i, s), at(IN_F_SFLOWC, s))); });
            });

        // Balances of the attributes carried with each polymer's flow; in reverse flow none.
        auto balances = [&](auto& flow, auto& fraction, const char* zeroth, const char* first, const char* segment) {
            x.each(interior, [&](kt::IntElem e) {
                const int i = e;
                auto balance = [&](const char* name, auto* held, const char* p, auto* here, auto* before) {
                    // The attribute travels with the polymer's molar flow at its own node. EPS
                    // keeps a coefficient on the attribute when the flow is zero, as long as the
                    // polymer fraction is not zero too.
                    auto carried = [&](int q, auto* attribute) {
                        return Times(Times(Plus(at(flow, q), EPS), at(fraction, q, p)), attribute);
                    };
                    // Accumulation plus what leaves at node i minus what arrives from node i - 1.
                    // The held amount is based on polymer mass, so dividing by MWC brings it to
                    // the molar basis of the flows. At steady state the derivative vanishes and
                    // the carried amounts at both nodes are equal.
                    x.eq(name, Plus(Divide(Times(Der(held), Divide(3600, TIMESCALER)), at(MWC, p)),
                                    Minus(carried(i, here), carried(i - 1, before))));
                };
                // The moments, segment flows and held amounts carry no polymer index. The
                // statements per polymer therefore fit a POLYMER set with one member; a second
                // would state further equations for the same unknowns.
                eachPolymer([&](const char* p) { balance(zeroth, at(MZMOM_, i), p, at(ZMOMC_, i), at(ZMOMC_, i - 1)); });
                eachPolymer([&](const char* p) { balance(first, at(MSMOM_, i), p, at(SMOMC_, i), at(SMOMC_, i - 1)); });
                eachSegment([&](const char* s) {
                    eachPolymer([&](const char* p) {
                        balance(segment, at(MSEG_, i, s), p, at(SFLOWC_, i, s), at(SFLOWC_, i - 1, s));
                    });
                });
            });
        };
        // In homogeneous flow the polymer moves with the whole stream, so total flow and Z_ are
        // used. Separated, it is carried by the liquid alone, hence FL_ and X_.
        if (k.full && !k.reverse) {
            if (k.homogeneous) balances(F_, Z_, "KT_Eqn371", "KT_Eqn372", "KT_Eqn373");
            else balances(FL_, X_, "KT_Eqn374", "KT_Eqn375", "KT_Eqn376");
        }
        // The attributes held: per mass of polymer, 0.001 first in the sum.
        x.each(interior, [&](kt::IntElem e) {
            const int i = e;
            // MC_ times MWC is the polymer mass held. With 2 and 100 and 0.05 per mass, the total
            // is 0.05 * 200.001 = 10.00005. The 0.001 keeps the per-mass attribute tied to the
            // total when no polymer is held.
            auto held = [&](const char* name, auto* total, auto* perMass, const char* p) {
                x.eq(name, Minus(total, Times(perMass, Plus(0.001, Times(at(MC_, i, p), at(MWC, p))))));
            };
            eachPolymer([&](const char* p) { held("KT_Eqn377", at(MZMOM_, i), at(ZMOMC_, i), p); });
            eachPolymer([&](const char* p) { held("KT_Eqn378", at(MSMOM_, i), at(SMOMC_, i), p); });
            eachSegment([&](const char* s) {
                eachPolymer([&](const char* p) { held("KT_Eqn379", at(MSEG_, i, s), at(SFLOWC_, i, s), p); });
            });
        });
        // The attributes per mass as an argument: zeroth moment, segments, first moment.
        auto attributes = [&](auto& a, int i) {
            a.ref(at(ZMOMC_, i));
            a.vector(Over(SEGMENTS), [&](const char* s) { return at(SFLOWC_, i, s); });
            a.ref(at(SMOMC_, i));
        };
        if (!k.reverse && k.full)
            kt::call<KTProc_PPSONICHP>(x, "KT_Eqn380", 200223864, 1, [&](auto& a) {
                a.ref(at(H_, n));
                a.ref(at(P_, n));
                composition(a, Z_, n);
                a.ref(at(MW_, n));
                a.ref(UOM);
                attributes(a, n);
                a.ref(SONIC_VEL_OUT);
            });

        // The node's property sub-model takes the attributes of the segments it and the pipe share.
        auto handOver = [&](auto& array, int first) {
            x.each(nodes, [&](kt::IntElem e) {
                const int i = e;
                auto* s = at(array, i);
                if (!s) return x.fail();
                x.eq(kt::EqnName(first), Minus(s->ZMOMC, at(ZMOMC_, i)));
                // Only segments known to both models are linked, because indexing either array
                // with a name from one side alone would have no matching entry. Each call uses
                // three names from its start number, such as 381 to 383, so a fourth would collide
                // with the next case.
                x.each(kt::Both(s->SEGMENTS, SEGMENTS),
                       [&](const char* g) { x.eq(kt::EqnName(first + 1), Minus(at(s->SFLOWC, g), at(SFLOWC_, i, g))); });
                x.eq(kt::EqnName(first + 2), Minus(s->SMOMC, at(SMOMC_, i)));
            });
        };
        if (liquid) handOver(PLIQ_, 381);
        else if (freeWater) handOver(PLIQW_, 384);
        else if (vaporLiquid) handOver(PFLASH2_, 387);
        else if (vaporFreeWater) handOver(PFLASH2W_, 390);
        else if (threePhase) handOver(PFLASH3_, 393);

        // 1 for a polymer component, 0 for the others.
        x.each(kt::Except(comps, POLYMER), [&](const char* c) { x.eq("KT_Eqn396", Identity(at(X_P_, c))); });
        eachPolymer([&](const char* p) { x.eq("KT_Eqn397", Plus(-1.0, at(X_P_, p))); });

        // Viscosity, density and surface tension of the polymer liquid, node by node: the liquid
        // cases weigh by the mixture, the others by the liquid phase.
        auto polymerLiquid = [&](auto proc, const char* name, int key, int flag, auto&& fractions, auto& out, int i) {
            using Proc = typename decltype(proc)::type;
            // The order matches the ordinary property call, except that the polymer attributes
            // stand between the composition and the result.
            kt::call<Proc>(x, name, key, flag, [&](auto& a) {
                a.ref(at(T_, i));
                a.ref(at(P_, i));
                fractions(a);
                attributes(a, i);
                a.ref(at(out, i));
            });
        };
        auto polymerViscosity = Tag<KTProc_PVISC_MOL_LIQP>{};
        auto polymerDensity = Tag<KTProc_PDENS_MOL_LIQP>{};
        x.each(nodes, [&](kt::IntElem e) {
            const int i = e;
            const bool liquidCase = liquid || freeWater;
            // Fractions and molar weight must be switched together: Z_ goes with MW_, X_ with
            // MWL_. Mixing them would spoil the mass fraction WP computed below.
            auto& fraction = liquidCase ? Z_ : X_;
            auto& weight = liquidCase ? MW_ : MWL_;
            auto mixture = [&](auto& a) { composition(a, fraction, i); };
            auto indicator = [&](auto& a) { a.vector(Over(comps), [&](const char* c) { return at(X_P_, c); }); };
            auto names = [&](int first) { return [first](int d) { return kt::EqnName(first + d); }; };
            // Seven names follow the start number: 399 to 405 for the liquid cases and 410 to 416
            // for the others. The viscosity statements between them, 406 to 409, are named
            // separately.
            auto name = names(liquidCase ? 399 : 410);
            if (liquidCase) {
                if (Is(liqvisc, "No")) polymerLiquid(polymerViscosity, "KT_Eqn398", 200232824, 1, mixture, VISL_, i);
            } else if (Is(liqvisc, "No")) {
                auto call = [&](const char* callName, int key) {
                    // The name and key are copied into the returned lambda because they are
                    // parameters of the outer one and are gone by the time the guard runs it. The
                    // other captures live until the end of the node's body.
                    return [&, callName, key] { polymerLiquid(polymerViscosity, callName, key, 0, mixture, VISL_, i); };
                };
                // Any case but three phases reads a two-phase flash: the free-water one, else the
                // plain one, which the phases without a liquid lack (the pass then fails).
                if (threePhase) guarded("KT_If150", at(PFLASH3_, i), call("KT_Eqn406", 200240272), "KT_Eqn407", i);
                else if (vaporFreeWater)
                    guarded("KT_If151", at(PFLASH2W_, i), call("KT_Eqn408", 200241840), "KT_Eqn409", i);
                else
                    guarded("KT_If151", at(PFLASH2_, i), call("KT_Eqn408", 200241840), "KT_Eqn409", i);
            }
            property(surfaceTension, name(0), liquidCase ? 200233512 : 200242896, 1, X_NP_, SIGMA_NP_, i);
            // The indicator is 1 for polymer and 0 for the rest, so the density routine sees pure
            // polymer at the node's temperature and pressure.
            polymerLiquid(polymerDensity, name(1), liquidCase ? 200234344 : 200243728, 1, indicator, RHOPOL_, i);
            // The remaining fractions are copied without rescaling: with a polymer fraction of 0.1
            // the others still add up to 0.9.
            x.each(kt::Except(comps, POLYMER),
                   [&](const char* c) { x.eq(name(2), Minus(at(X_NP_, i, c), at(fraction, i, c))); });
            eachPolymer([&](const char* p) { x.eq(name(3), Identity(at(X_NP_, i, p))); });
            // The parachor: the segments' parachors weighted by their flows, times the polymer's
            // molar density, weight and zeroth moment, to the fourth power.
            eachPolymer([&](const char* p) {
                auto weighted = Sigma(Over(SEGMENTS), [&](const char* s) { return Times(at(PS, s), at(SFLOWC_, i, s)); });
                auto flows = Sigma(Over(SEGMENTS), [&](const char* s) { return at(SFLOWC_, i, s); });
                // Segment parachors 100 and 200 with flows 3 and 1 average 125. With RHOPOL_ 10,
                // MWC 100 and ZMOMC_ 0.016 the product is 2000, scaled to 2; its fourth power is
                // 16 and SIGMA_P_ becomes 0.016. The segment flows must not add up to zero, as
                // they are the divisor.
                x.eq(name(4), Minus(at(SIGMA_P_, i),
                                    Times(0.001, Power(Times(0.001, Times(Times(Divide(weighted, flows), at(RHOPOL_, i)),
                                                                          Times(at(MWC, p), at(ZMOMC_, i)))),
                                                       4))));
            });
            eachPolymer([&](const char* p) {
                // Converts the polymer's mole fraction to a mass fraction. A fraction of 0.01 at
                // weight 10000 in a mixture of weight 199 gives 100 / 199, about 0.5, so a trace
                // in moles can dominate the surface tension below.
                x.eq(name(5), Minus(at(WP, i), Divide(Times(at(fraction, i, p), at(MWC, p)), at(weight, i))));
            });
            x.eq(name(6), Minus(at(SIGMA1_, i),
                                Plus(Times(at(WP, i), at(SIGMA_P_, i)), Times(Minus(1, at(WP, i)), at(SIGMA_NP_, i)))));
        });

        // Without reverse flow the last node repeats the attributes of node n - 1, as it does for
        // composition. The exports below read node n, so they depend on these equations.
        if (!k.reverse) {
            x.eq("KT_Eqn417", Minus(at(ZMOMC_, n - 1), at(ZMOMC_, n)));
            x.eq("KT_Eqn418", Minus(at(SMOMC_, n - 1), at(SMOMC_, n)));
            eachSegment([&](const char* s) { x.eq("KT_Eqn419", Minus(at(SFLOWC_, n - 1, s), at(SFLOWC_, n, s))); });
        }
        x.eq("KT_Eqn420", Minus(OUT_P_ZMOMC, at(ZMOMC_, n)));
        x.eq("KT_Eqn421", Minus(OUT_P_SMOMC, at(SMOMC_, n)));
        eachSegment([&](const char* s) { x.eq("KT_Eqn422", Minus(at(OUT_P_SFLOWC, s), at(SFLOWC_, n, s))); });
    });
}

// The template's body is visible only in this source file, so the passes that use it must be
// instantiated here. A new pass type needs its own line, or its calls from other files will not
// link.
template void KT_PIPE_INT2::LaterStatements(kt::CountPass<KT_PIPE_INT2>&, const kt::pipe_int2::Cases&);
template void KT_PIPE_INT2::LaterStatements(kt::SymbolicPass<KT_PIPE_INT2>&, const kt::pipe_int2::Cases&);
