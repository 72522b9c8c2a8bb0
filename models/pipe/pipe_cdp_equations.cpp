// The lumped pipe's equations, stated once for the counting and the symbolic pass.
#include "heat_duty.h"
#include "pipe_cdp.h"
#include "property_bindings.h"

using namespace kt::op;

namespace {

using kt::Is;
using M = KT_PIPE_CDP;
using kt::attach::Binding;

// The property sub-models at both ends, one statement per row, named by their place in the
// section. The outlet's single-phase models take the inlet's composition, the flashes the
// outlet's; the outlet enthalpy ties the outlet temperature to the energy balance.
const Binding<KT_PROPS_VAPOR, M> kVapourIn[] = {
    KT_BIND(nullptr, T, IN_F.T),
    KT_BIND(nullptr, P, IN_F.P),
    KT_BIND_COMPS(nullptr, Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND(nullptr, RHOV, RHOV_IN),
    KT_BIND(nullptr, MWV, MWV),
};
// MWV is not tied here: for a single phase KT_Eqn104 sets the outlet weight equal to the inlet's.
// H closes the energy balance, since the model's enthalpy at OUT_P.T must equal OUT_P.H.
const Binding<KT_PROPS_VAPOR, M> kVapourOut[] = {
    KT_BIND(nullptr, T, OUT_P.T),
    KT_BIND(nullptr, P, OUT_P.P),
    KT_BIND_COMPS(nullptr, Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND(nullptr, H, OUT_P.H),
    KT_BIND(nullptr, RHOV, RHOV_OUT),
};
// Five rows, KT_Eqn11 to KT_Eqn15. A row's place in its table is its name, so a row put in the
// middle renames those after it.
const Binding<KT_PROPS_LIQUID, M> kLiquidIn[] = {
    KT_BIND(nullptr, T, IN_F.T),
    KT_BIND(nullptr, P, IN_F.P),
    KT_BIND_COMPS(nullptr, Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND(nullptr, RHOL, RHOL_IN),
    KT_BIND(nullptr, MWL, MWL),
};
// RHOL_OUT is tied here, but the liquid branch of the mixture statement takes RHO_OUT from
// RHOL_IN.
const Binding<KT_PROPS_LIQUID, M> kLiquidOut[] = {
    KT_BIND(nullptr, T, OUT_P.T),
    KT_BIND(nullptr, P, OUT_P.P),
    KT_BIND_COMPS(nullptr, Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND(nullptr, H, OUT_P.H),
    KT_BIND(nullptr, RHOL, RHOL_OUT),
};
// The feed Z runs over the port's components, the phase compositions X and Y over the pipe's own
// list.
const Binding<KT_PROPS_FLASH2, M> kFlash2In[] = {
    KT_BIND(nullptr, T, IN_F.T),
    KT_BIND(nullptr, P, IN_F.P),
    KT_BIND_COMPS(nullptr, Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND_COMPS(nullptr, X, X_IN, ComponentList()),
    KT_BIND_COMPS(nullptr, Y, Y_IN, ComponentList()),
    KT_BIND(nullptr, LF, LF_IN),
    KT_BIND(nullptr, VF, VF_IN),
    KT_BIND(nullptr, HL, HL_IN),
    KT_BIND(nullptr, HV, HV_IN),
    KT_BIND(nullptr, RHOL, RHOL_IN),
    KT_BIND(nullptr, RHOV, RHOV_IN),
    KT_BIND(nullptr, MWL, MWL),
    KT_BIND(nullptr, MWV, MWV),
};
// Has the row H that the inlet table lacks, fourteen rows against thirteen. The outlet weights go
// to variables of their own because the phase split, and with it each phase's make-up, can change
// along the pipe.
const Binding<KT_PROPS_FLASH2, M> kFlash2Out[] = {
    KT_BIND(nullptr, T, OUT_P.T),
    KT_BIND(nullptr, P, OUT_P.P),
    KT_BIND_COMPS(nullptr, Z, OUT_P.Z, OUT_P.ComponentList()),
    KT_BIND_COMPS(nullptr, X, X_OUT, ComponentList()),
    KT_BIND_COMPS(nullptr, Y, Y_OUT, ComponentList()),
    KT_BIND(nullptr, LF, LF_OUT),
    KT_BIND(nullptr, VF, VF_OUT),
    KT_BIND(nullptr, H, OUT_P.H),
    KT_BIND(nullptr, HL, HL_OUT),
    KT_BIND(nullptr, HV, HV_OUT),
    KT_BIND(nullptr, RHOL, RHOL_OUT),
    KT_BIND(nullptr, RHOV, RHOV_OUT),
    KT_BIND(nullptr, MWL, MWL_OUT),
    KT_BIND(nullptr, MWV, MWV_OUT),
};
// The flash gives two separate liquids. The combined values MWL, RHOL_IN and X_IN, which later
// statements use, are not tied here but formed from both liquids in the mixture statement.
const Binding<KT_PROPS_FLASH3, M> kFlash3In[] = {
    KT_BIND(nullptr, T, IN_F.T),
    KT_BIND(nullptr, P, IN_F.P),
    KT_BIND_COMPS(nullptr, Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND_COMPS(nullptr, X1, X1_IN, ComponentList()),
    KT_BIND_COMPS(nullptr, X2, X2_IN, ComponentList()),
    KT_BIND_COMPS(nullptr, Y, Y_IN, ComponentList()),
    KT_BIND(nullptr, LF1, LF1_IN),
    KT_BIND(nullptr, LF2, LF2_IN),
    KT_BIND(nullptr, VF, VF_IN),
    KT_BIND(nullptr, HL1, HL1_IN),
    KT_BIND(nullptr, HL2, HL2_IN),
    KT_BIND(nullptr, HV, HV_IN),
    KT_BIND(nullptr, RHOL1, RHOL1_IN),
    KT_BIND(nullptr, RHOL2, RHOL2_IN),
    KT_BIND(nullptr, RHOV, RHOV_IN),
    KT_BIND(nullptr, MWV, MWV),
    KT_BIND(nullptr, MWL1, MWL1),
    KT_BIND(nullptr, MWL2, MWL2),
};
// Nineteen rows, KT_Eqn66 to KT_Eqn84, so the table ends right before the geometry at KT_Eqn85.
// One more row would need the written-out names after it to move.
const Binding<KT_PROPS_FLASH3, M> kFlash3Out[] = {
    KT_BIND(nullptr, T, OUT_P.T),
    KT_BIND(nullptr, P, OUT_P.P),
    KT_BIND_COMPS(nullptr, Z, OUT_P.Z, OUT_P.ComponentList()),
    KT_BIND_COMPS(nullptr, X1, X1_OUT, ComponentList()),
    KT_BIND_COMPS(nullptr, X2, X2_OUT, ComponentList()),
    KT_BIND_COMPS(nullptr, Y, Y_OUT, ComponentList()),
    KT_BIND(nullptr, LF1, LF1_OUT),
    KT_BIND(nullptr, LF2, LF2_OUT),
    KT_BIND(nullptr, VF, VF_OUT),
    KT_BIND(nullptr, H, OUT_P.H),
    KT_BIND(nullptr, HL1, HL1_OUT),
    KT_BIND(nullptr, HL2, HL2_OUT),
    KT_BIND(nullptr, HV, HV_OUT),
    KT_BIND(nullptr, RHOL1, RHOL1_OUT),
    KT_BIND(nullptr, RHOL2, RHOL2_OUT),
    KT_BIND(nullptr, RHOV, RHOV_OUT),
    KT_BIND(nullptr, MWV, MWV_OUT),
    KT_BIND(nullptr, MWL1, MWL1_OUT),
    KT_BIND(nullptr, MWL2, MWL2_OUT),
};

// Rows of a table named on from `first`.
template <class Pass, class A, class Sub, size_t N>
void BindFrom(Pass& x, M& m, A& array, bool holds, const Binding<Sub, M> (&rows)[N], int first)
{
    // Row numbers count from 0: with first = 34, the row of T is KT_Eqn34 and the row of H, the
    // eighth, is KT_Eqn41.
    kt::attach::Bind(x, m, array, holds, rows, [&](size_t r) { return kt::EqnName(first + static_cast<int>(r)); });
}

}  // namespace

// States the whole model for either kind of pass: first the ties to the sub-models, then geometry
// and flows, mixtures, energy, transport properties, the two pressure-drop elements and the drop
// between the ports. Names are fixed per equation and not per run, so a branch that is not taken
// leaves a gap in the numbers.
template <class Pass>
void KT_PIPE_CDP::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::Over;
    auto& comps = ComponentList();
    // Read once and turned into four flags, of which at most one is true. They steer the sub-model
    // ties and the branches of the later statements alike.
    const char* v = x.read(VALIDPHASES);
    const bool vapour = Is(v, "Vapor-Only");
    const bool liquid = Is(v, "Liquid-Only");
    const bool twoPhase = Is(v, "Vapor-Liquid");
    const bool threePhase = Is(v, "Vapor-Liquid-Liquid");

    // The first numbers are the running totals of the table lengths: 5, 5, 5, 5, 13, 14 and 18
    // rows lead to 6, 11, 16, 21, 34, 48 and 66. Changing the length of a table means changing the
    // numbers that follow it.
    BindFrom(x, *this, PVAPI, vapour, kVapourIn, 1);
    BindFrom(x, *this, PVAPO, vapour, kVapourOut, 6);
    BindFrom(x, *this, PLIQI, liquid, kLiquidIn, 11);
    BindFrom(x, *this, PLIQO, liquid, kLiquidOut, 16);
    BindFrom(x, *this, PFLASH2I, twoPhase, kFlash2In, 21);
    BindFrom(x, *this, PFLASH2O, twoPhase, kFlash2Out, 34);
    BindFrom(x, *this, PFLASH3I, threePhase, kFlash3In, 48);
    BindFrom(x, *this, PFLASH3O, threePhase, kFlash3Out, 66);

    // Geometry, the streams passed through, and the material balance.
    x.stmt([&] { x.eq("KT_Eqn85", Equals(AREA_PIPE, Times(0.25, Times(Times(PI, DIAM), DIAM)))); });
    x.stmt([&] { x.eq("KT_Eqn86", Equals(V_PIPE, Times(AREA_PIPE, L))); });
    // Same product as V_PIPE, but V is the one that enters the plug-flow balance in KT_Eqn97.
    x.stmt([&] { x.eq("KT_Eqn87", Equals(V, Times(AREA_PIPE, L))); });
    x.stmt([&] { x.eq("KT_Eqn88", Equals(OUT_P.AV, IN_F.AV)); });
    x.stmt([&] { x.eq("KT_Eqn89", Equals(OUT_P.SLIP, IN_F.SLIP)); });
    x.stmt([&] { x.eq("KT_Eqn90", Equals(OUT_P.F, IN_F.F)); });
    x.stmt([&] {
        // Runs over the components that both ports know, so a component found in one list alone
        // gets no equation.
        x.each(Both(OUT_P.ComponentList(), IN_F.ComponentList()),
               [&](const char* c) { x.eq("KT_Eqn91", Equals(at(OUT_P.Z, c), at(IN_F.Z, c))); });
    });
    x.stmt([&] { x.eq("KT_Eqn92", Equals(1.0, Times(OUT_P.V, RHO_OUT))); });

    // Plug flow: MTIME is the clock, VCULM the volume passed, VCULM_OLD the same one residence
    // time ago and FVOL0 the flow at the start; until the clock reaches TAU part of the first
    // content is still in the pipe.
    auto hours = [&](auto&& t) { return Times(t, Divide(3600, TIMESCALER)); };
    // The factor 3600 / TIMESCALER serves both ways: it turns a rate per model time unit into one
    // per hour, and a time in hours into model time units. With TIMESCALER 60 the factor is 60, so
    // MTIME grows by 1/60 per unit and a TAU of 2 becomes a delay of 120 units.
    x.stmt([&] { x.eq("KT_Eqn93", Equals(hours(Der(MTIME)), 1.0)); });
    x.stmt([&] { x.eq("KT_Eqn94", Equals(hours(Der(VCULM)), FVOL)); });
    x.stmt([&] { x.eq("KT_Eqn95", Equals(VCULM_OLD, Delay(VCULM, hours(TAU)))); });
    // Looking back by the whole elapsed time lands on the start of the run, whatever the clock
    // shows.
    x.stmt([&] { x.eq("KT_Eqn96", Equals(FVOL0, Delay(FVOL, hours(MTIME)))); });
    // Fixes TAU as the time the flow needs to fill V. Half of a number plus its absolute value is
    // the number when positive and zero otherwise. With TAU 5 and MTIME 2 the bracket gives 3, so
    // at a steady flow of 10 the volume is 20 passed since the start plus 30 from before it, 50 in
    // all. With MTIME 7 the bracket is zero and the two VCULM terms remain. Abs does this without
    // a branch in the equation.
    x.stmt([&] {
        x.eq("KT_Eqn97", Equals(V, Plus(Minus(VCULM, VCULM_OLD),
                                        Times(0.5, Times(FVOL0, Plus(Minus(TAU, MTIME), Abs(Minus(TAU, MTIME))))))));
    });
    x.stmt([&] { x.eq("KT_Eqn98", Equals(IN_F.F, Times(FVOL, RHO_OUT))); });
    // The two velocities share the flow and the area but not the density, so a gas that expands
    // along the pipe shows a higher VEL than VEL_IN.
    x.stmt([&] { x.eq("KT_Eqn99", Equals(IN_F.F, Times(Times(UCF1, VEL_IN), Times(AREA_PIPE, RHO_IN)))); });
    x.stmt([&] { x.eq("KT_Eqn100", Equals(IN_F.F, Times(Times(UCF1, VEL), Times(AREA_PIPE, RHO_OUT)))); });

    // Mixture density and molecular weight at both ends. A liquid is taken as incompressible:
    // the outlet density is the inlet liquid's.
    x.stmt([&] {
        auto mixtureWeight = [&](auto& lf, auto& mwl, auto& vf, auto& mwv) { return Plus(Times(lf, mwl), Times(vf, mwv)); };
        // Volumes per mole add up, not densities. Equal parts of liquid at 10 and vapour at 1 give
        // 1 / (0.05 + 0.5), about 1.82, far below the plain average of 5.5.
        auto density = [&](auto& rho, auto& lf, auto& rhol, auto& vf, auto& rhov) {
            return Equals(1.0, Times(rho, Plus(Divide(lf, rhol), Divide(vf, rhov))));
        };
        // Weights two values by beta and 1 - beta: with beta 0.25, the values 40 and 20 give 25.
        auto split = [&](auto& beta, auto&& first, auto&& second) {
            return Plus(Times(beta, first), Times(Minus(1, beta), second));
        };
        // The references go in the same order as in KT_Eqn128 below, where Q, the flow and H_DIFF
        // are passed, with the result last.
        auto share = [&](const char* name, int callNumber, auto& lf1, auto& lf, auto& beta) {
            kt::call<KTProc_PDIVIDE>(x, name, callNumber, 0, [&](auto& a) {
                a.ref(lf1);
                a.ref(lf);
                a.ref(beta);
            });
        };
        if (vapour) {
            x.eq("KT_Eqn101", Equals(RHO_IN, RHOV_IN));
            // A vapour's density is taken at outlet conditions, so it follows the pressure drop,
            // unlike the liquid's in the next branch.
            x.eq("KT_Eqn102", Equals(RHO_OUT, RHOV_OUT));
            x.eq("KT_Eqn103", Equals(MW, MWV));
            x.eq("KT_Eqn104", Equals(MW_OUT, MW));
        } else if (liquid) {
            x.eq("KT_Eqn105", Equals(RHO_IN, RHOL_IN));
            x.eq("KT_Eqn106", Equals(RHO_OUT, RHOL_IN));
            x.eq("KT_Eqn107", Equals(MW, MWL));
            x.eq("KT_Eqn108", Equals(MW_OUT, MW));
        } else if (twoPhase) {
            x.eq("KT_Eqn109", Equals(MW, mixtureWeight(LF_IN, MWL, VF_IN, MWV)));
            x.eq("KT_Eqn110", Equals(MW_OUT, mixtureWeight(LF_OUT, MWL_OUT, VF_OUT, MWV_OUT)));
            x.eq("KT_Eqn111", density(RHO_IN, LF_IN, RHOL_IN, VF_IN, RHOV_IN));
            x.eq("KT_Eqn112", density(RHO_OUT, LF_OUT, RHOL_OUT, VF_OUT, RHOV_OUT));
        } else if (threePhase) {
            // The liquid is the BETA-weighted mix of the two liquids.
            x.eq("KT_Eqn113", Equals(MWL, split(BETA_IN, MWL1, MWL2)));
            x.eq("KT_Eqn114", Equals(MWL_OUT, split(BETA_OUT, MWL1_OUT, MWL2_OUT)));
            x.eq("KT_Eqn115", Equals(MW, mixtureWeight(LF_IN, MWL, VF_IN, MWV)));
            x.eq("KT_Eqn116", Equals(MW_OUT, mixtureWeight(LF_OUT, MWL_OUT, VF_OUT, MWV_OUT)));
            x.eq("KT_Eqn117", Equals(LF_IN, split(BETA_IN, LF1_IN, LF2_IN)));
            x.eq("KT_Eqn118", Equals(LF_OUT, split(BETA_OUT, LF1_OUT, LF2_OUT)));
            x.eq("KT_Eqn119", density(RHO_IN, LF_IN, RHOL_IN, VF_IN, RHOV_IN));
            x.eq("KT_Eqn120", density(RHO_OUT, LF_OUT, RHOL_OUT, VF_OUT, RHOV_OUT));
            // The combined liquid density is formed by volume like the overall one: BETA_IN 0.5
            // with densities 10 and 40 gives 1 / (0.05 + 0.0125) = 16, not 25.
            x.eq("KT_Eqn121", Equals(1.0, Times(RHOL_IN, Plus(Divide(BETA_IN, RHOL1_IN), Divide(Minus(1, BETA_IN), RHOL2_IN)))));
            x.eq("KT_Eqn122",
                 Equals(1.0, Times(RHOL_OUT, Plus(Divide(BETA_OUT, RHOL1_OUT), Divide(Minus(1, BETA_OUT), RHOL2_OUT)))));
            // The viscosity and surface tension calls take a single liquid composition, so X_IN
            // and X_OUT must be formed for the three-phase case too.
            x.each(Over(comps), [&](const char* c) {
                x.eq("KT_Eqn123", Equals(at(X_IN, c), split(BETA_IN, at(X1_IN, c), at(X2_IN, c))));
            });
            x.each(Over(comps), [&](const char* c) {
                x.eq("KT_Eqn124", Equals(at(X_OUT, c), split(BETA_OUT, at(X1_OUT, c), at(X2_OUT, c))));
            });
            share("KT_Eqn125", 198971216, LF1_IN, LF_IN, BETA_IN);
            share("KT_Eqn126", 198971800, LF1_OUT, LF_OUT, BETA_OUT);
        }
    });

    // Energy: the outlet enthalpy is the inlet's plus the duty per mole.
    x.stmt([&] { x.eq("KT_Eqn127", Plus(Minus(IN_F.H, OUT_P.H), H_DIFF)); });
    // The duty is divided by the inlet flow, which KT_Eqn90 makes equal to the outlet flow. The
    // quotient H_DIFF is the last argument.
    x.stmt([&] {
        kt::call<KTProc_PDIVIDE>(x, "KT_Eqn128", 198972864, 0, [&](auto& a) {
            a.ref(Q);
            a.ref(IN_F.F);
            a.ref(H_DIFF);
        });
    });

    // Heat duty: the specified one, or ambient transfer and a flux per length.
    const char* ht = x.read(HTOPT);
    // This statement and the next one split the heat options between them. Under "Thermal" this
    // one states nothing, and under the three options named here the next one does.
    x.stmt([&] {
        if (Is(ht, "Linear temperature profile") || Is(ht, "Adiabatic") || Is(ht, "Constant temperature"))
            kt::heat::SpecifiedDuty(x, "KT_Eqn129", 198974872, *this, OUT_P.T, Q);
    });
    x.stmt([&] {
        if (!Is(ht, "Thermal")) return;
        const bool ambient = Is(x.read(HTSPEC), "Yes");
        const bool flux = Is(x.read(HFLUX), "Yes");
        // The driving force is the mean ambient temperature less the pipe's outlet temperature.
        // Ambient ends at 280 and 300 with an outlet at 310 give 290 - 310 = -20, a negative duty
        // that cools the stream.
        auto toAmbient = [&] {
            return Times(Times(UCF6, U), Times(Times(PI, DIAM), Times(L, Minus(Times(0.5, Plus(TAMB_OUT, TAMB_IN)), OUT_P.T))));
        };
        auto perLength = [&] { return Times(Divide(Times(UCF6, QAD), UCF15), L); };
        // The two contributions add when both options are "Yes". With neither, this statement puts
        // no equation on Q.
        if (ambient && flux) x.eq("KT_Eqn130", Equals(Q, Plus(toAmbient(), perLength())));
        else if (ambient) x.eq("KT_Eqn131", Equals(Q, toAmbient()));
        else if (flux) x.eq("KT_Eqn132", Equals(Q, perLength()));
    });
    // DIAM is a divisor here, so it must not be zero.
    x.stmt([&] { x.eq("KT_Eqn133", Equals(RELRUF, Divide(RUFF, DIAM))); });
    x.stmt([&] { x.eq("KT_Eqn134", Equals(ZAVG, 1.0)); });

    // Liquid volume fractions, in product form where both phases flow.
    const bool flashed = twoPhase || threePhase;
    x.stmt([&] {
        if (vapour) {
            x.eq("KT_Eqn135", Equals(LFVOL, 0));
            x.eq("KT_Eqn136", Equals(LFVOL_IN, 0));
        } else if (liquid) {
            x.eq("KT_Eqn137", Equals(LFVOL, 1.0));
            x.eq("KT_Eqn138", Equals(LFVOL_IN, 1.0));
        } else if (flashed) {
            // Half the moles as liquid at density 10 in a mixture of density 1.82 fill 0.5 x 1.82
            // / 10 = 0.091 of the volume. The product form keeps RHOL out of the denominator.
            x.eq("KT_Eqn139", Equals(Times(LFVOL_IN, RHOL_IN), Times(LF_IN, RHO_IN)));
            x.eq("KT_Eqn140", Equals(Times(LFVOL, RHOL_OUT), Times(LF_OUT, RHO_OUT)));
        }
    });

    // A property routine at an end's temperature and pressure over a composition.
    auto property = [&]<class Proc>(const char* name, int callNumber, auto& port, auto&& range, auto&& z, auto& out) {
        // The routine type cannot be deduced from the arguments, hence the explicit template
        // operator() at the calls. Arguments are passed as temperature, pressure, composition,
        // then the result.
        kt::call<Proc>(x, name, callNumber, 0, [&](auto& a) {
            a.ref(port.T);
            a.ref(port.P);
            a.vector(range, z);
            a.ref(out);
        });
    };
    // A single phase has the feed composition at both ends, so the inlet's Z also serves calls at
    // the outlet. This agrees with the single-phase tables above.
    auto feed = [&](const char* c) { return at(IN_F.Z, c); };
    auto feedComps = [&] { return Over(IN_F.ComponentList()); };
    // The array is captured by reference to the model's member, because the inner lambda is used
    // after this one has returned.
    auto ofModel = [&](auto& array) { return [&array](const char* c) { return at(array, c); }; };

    // Viscosities: a single phase's stand in for the absent phase and the mixture.
    x.stmt([&] {
        if (vapour) {
            // Both viscosities need a value even when one phase is absent, because the elements
            // below tie VISL and VISG in every case.
            x.eq("KT_Eqn141", Equals(VISMX_IN, VISG_IN));
            x.eq("KT_Eqn142", Equals(VISL_IN, VISG_IN));
            x.eq("KT_Eqn143", Equals(VISMX, VISG));
            x.eq("KT_Eqn144", Equals(VISL, VISG));
            property.template operator()<KTProc_PVISC_VAP>("KT_Eqn145", 198984464, IN_F, feedComps(), feed, VISG_IN);
            property.template operator()<KTProc_PVISC_VAP>("KT_Eqn146", 198985144, OUT_P, feedComps(), feed, VISG);
        } else if (liquid) {
            x.eq("KT_Eqn147", Equals(VISMX_IN, VISL_IN));
            x.eq("KT_Eqn148", Equals(VISG_IN, VISL_IN));
            x.eq("KT_Eqn149", Equals(VISMX, VISL));
            x.eq("KT_Eqn150", Equals(VISG, VISL));
            property.template operator()<KTProc_PVISC_LIQ>("KT_Eqn151", 198987248, IN_F, feedComps(), feed, VISL_IN);
            property.template operator()<KTProc_PVISC_LIQ>("KT_Eqn152", 198987928, OUT_P, feedComps(), feed, VISL);
        } else if (flashed) {
            // Weighted by volume fraction, not by mole fraction: LFVOL_IN 0.25 with viscosities
            // 1.0 and 0.02 gives 0.25 + 0.015 = 0.265.
            x.eq("KT_Eqn153", Equals(VISMX_IN, Plus(Times(LFVOL_IN, VISL_IN), Times(Minus(1.0, LFVOL_IN), VISG_IN))));
            x.eq("KT_Eqn154", Equals(VISMX, Plus(Times(LFVOL, VISL), Times(Minus(1.0, LFVOL), VISG))));
            property.template operator()<KTProc_PVISC_LIQ>("KT_Eqn155", 198990272, IN_F, Over(comps), ofModel(X_IN), VISL_IN);
            property.template operator()<KTProc_PVISC_VAP>("KT_Eqn156", 198990936, IN_F, Over(comps), ofModel(Y_IN), VISG_IN);
            property.template operator()<KTProc_PVISC_LIQ>("KT_Eqn157", 198991600, OUT_P, Over(comps), ofModel(X_OUT), VISL);
            property.template operator()<KTProc_PVISC_VAP>("KT_Eqn158", 198992280, OUT_P, Over(comps), ofModel(Y_OUT), VISG);
        }
    });
    x.stmt([&] {
        // Vapour alone gets a surface tension as well, since the elements tie SIGMA1 whatever the
        // phases. The other branch uses the liquid composition, which for three phases is the mix
        // from KT_Eqn123 and KT_Eqn124.
        if (vapour || liquid) {
            property.template operator()<KTProc_PSURF_TENS>("KT_Eqn159", 198993200, IN_F, feedComps(), feed, SIGMA1_IN);
            property.template operator()<KTProc_PSURF_TENS>("KT_Eqn160", 198993864, OUT_P, feedComps(), feed, SIGMA1);
        } else {
            property.template operator()<KTProc_PSURF_TENS>("KT_Eqn161", 198994664, IN_F, Over(comps), ofModel(X_IN), SIGMA1_IN);
            property.template operator()<KTProc_PSURF_TENS>("KT_Eqn162", 198995328, OUT_P, Over(comps), ofModel(X_OUT), SIGMA1);
        }
    });

    // Reynolds numbers in product form: the constant is 100/99989, the number's unit factor.
    constexpr double kReynolds = 0.0010001100121013312;
    // With RHO x MW of 1000, a velocity of 1, a diameter of 0.1 and a viscosity of 1, the right
    // side is 100 and the Reynolds number 99989. The viscosity is multiplied and not divided by.
    x.stmt([&] {
        x.eq("KT_Eqn163", Equals(Times(kReynolds, Times(REYNO_IN, VISMX_IN)), Times(Times(RHO_IN, MW), Times(VEL_IN, DIAM))));
    });
    x.stmt([&] {
        x.eq("KT_Eqn164", Equals(Times(kReynolds, Times(REYNO, VISMX)), Times(Times(RHO_OUT, MW_OUT), Times(VEL, DIAM))));
    });
    // RELRUF is common to both ends; only the Reynolds number differs. The friction factor comes
    // back in the last argument and goes on to the element of that end.
    auto friction = [&](const char* name, int callNumber, auto& reynolds, auto& factor) {
        x.stmt([&] {
            kt::call<KTProc_PPIPCBR>(x, name, callNumber, 0, [&](auto& a) {
                a.ref(reynolds);
                a.ref(RELRUF);
                a.ref(factor);
            });
        });
    };
    friction("KT_Eqn165", 198997568, REYNO_IN, FTP_IN);
    friction("KT_Eqn166", 198998112, REYNO, FTP);

    // The two pressure-drop elements: element 1 at the inlet state, element 2 at the outlet's.
    // A single phase hands the mixture's weight and density as both phases'. Each returns its
    // drops over the whole equivalent length.
    struct End {
        int first;  // number of the end's first statement
        KT_PRESSURE& p;
        KT_VELOCITY& vel;
        // The two weights share one type, so the compiler would not notice if an initialiser
        // swapped them.
        KT_MOLWEIGHT &mwl, &mwv;
        KT_DENS_MOL& rho;
        KT_DENS_MOL_LIQ& rhol;
        KT_DENS_MOL_VAP& rhov;
        KT_VISC_LIQ& visl;
        KT_VISC_VAP& visg;
        KT_SURF_TENS& sigma;
        KT_POSITIVE& reyno;
        KT_FRICFACTOR& ftp;
        KT_FRACTION& lfvol;
        // These three also share a type, and their order must match the initialisers below:
        // friction, elevation, acceleration.
        KT_PRESS_DIFF &fr, &elv, &acc;
    };
    const bool single = liquid || vapour;
    // Ties one element to the pipe's variables with 19 consecutive numbers. Element 1 has 167 to
    // 185, element 2 has 186 to 204, and the drops follow at 205.
    auto element = [&](int j, const End& end) {
        auto eq = [&](int k, auto member, auto& operand) {
            x.stmt([&] {
                // The element is looked up inside the statement. The index set must have created
                // elements 1 and 2 by then, since a missing one fails the pass.
                KT_PIPEPRESCALC* e = at(PCALC, j);
                if (!e) return x.fail();
                x.eq(kt::EqnName(k), Equals(member(*e), operand));
            });
        };
        // Reserves four numbers and states two of them. For element 1's liquid values a single
        // phase uses 169 and 170, two or more phases use 171 and 172, and VISL comes next at 173
        // in either case.
        auto branch = [&](int k, auto member, auto& mixture, auto& phase, auto memberRho, auto& rhoPhase) {
            x.stmt([&] {
                KT_PIPEPRESCALC* e = at(PCALC, j);
                if (!e) return x.fail();
                if (single) {
                    x.eq(kt::EqnName(k), Equals(member(*e), mixture));
                    x.eq(kt::EqnName(k + 1), Equals(memberRho(*e), end.rho));
                } else {
                    x.eq(kt::EqnName(k + 2), Equals(member(*e), phase));
                    x.eq(kt::EqnName(k + 3), Equals(memberRho(*e), rhoPhase));
                }
            });
        };
        const int k = end.first;
        // The accessors return auto&, so the equation refers to the element's own variable; a
        // plain auto would return a copy.
        eq(k, [](auto& e) -> auto& { return e.P_OUT; }, end.p);
        eq(k + 1, [](auto& e) -> auto& { return e.VEL; }, end.vel);
        // MW serves as the mixture weight for element 2 as well, which is right for a single phase
        // because MW_OUT equals MW there.
        branch(k + 2, [](auto& e) -> auto& { return e.MWL; }, MW, end.mwl, [](auto& e) -> auto& { return e.RHOL; }, end.rhol);
        eq(k + 6, [](auto& e) -> auto& { return e.VISL; }, end.visl);
        branch(k + 7, [](auto& e) -> auto& { return e.MWV; }, MW, end.mwv, [](auto& e) -> auto& { return e.RHOV; }, end.rhov);
        eq(k + 11, [](auto& e) -> auto& { return e.VISG; }, end.visg);
        eq(k + 12, [](auto& e) -> auto& { return e.SIGMA1; }, end.sigma);
        eq(k + 13, [](auto& e) -> auto& { return e.REYNO; }, end.reyno);
        eq(k + 14, [](auto& e) -> auto& { return e.FTP; }, end.ftp);
        eq(k + 15, [](auto& e) -> auto& { return e.LFVOL; }, end.lfvol);
        // The three drops are results of the element, tied here so that the sums below can use
        // them.
        eq(k + 16, [](auto& e) -> auto& { return e.DP_FRIC_C; }, end.fr);
        eq(k + 17, [](auto& e) -> auto& { return e.DP_ELV; }, end.elv);
        eq(k + 18, [](auto& e) -> auto& { return e.DP_ACC; }, end.acc);
    };
    // The values are matched to the fields by position, so the order here and in the next call
    // must follow the struct.
    element(1, End{167, IN_F.P, VEL_IN, MWL, MWV, RHO_IN, RHOL_IN, RHOV_IN, VISL_IN, VISG_IN, SIGMA1_IN, REYNO_IN, FTP_IN,
                   LFVOL_IN, DP_FR_IN, DP_ELV_IN, DP_ACC_IN});
    element(2, End{186, OUT_P.P, VEL, MWL_OUT, MWV_OUT, RHO_OUT, RHOL_OUT, RHOV_OUT, VISL, VISG, SIGMA1, REYNO, FTP, LFVOL,
                   DP_FR, DP_ELV, DP_ACC});

    // The drop between the ports is the mean of the two elements' estimates; the ramp call
    // then fixes the specified drop from it.
    x.stmt([&] { x.eq("KT_Eqn205", Plus(OUT_P.P, Minus(P_DROP, IN_F.P))); });
    x.stmt([&] { x.eq("KT_Eqn206", Equals(PDROP1, Plus(Plus(DP_FR_IN, DP_ELV_IN), DP_ACC_IN))); });
    x.stmt([&] { x.eq("KT_Eqn207", Equals(PDROP2, Plus(Plus(DP_FR, DP_ELV), DP_ACC))); });
    // Estimates of 0.3 at the inlet state and 0.5 at the outlet state give a drop of 0.4, and
    // KT_Eqn205 then puts an inlet pressure of 10 at 9.6 at the outlet. The outlet estimate itself
    // depends on that pressure, so these equations are solved together.
    x.stmt([&] { x.eq("KT_Eqn208", Equals(P_DROP, Times(0.5, Plus(PDROP1, PDROP2)))); });
    x.stmt([&] {
        kt::call<KTProc_PMINRAMP>(x, "KT_Eqn209", 199013256, 0, [&](auto& a) {
            a.ref(P_DROPR);
            a.ref(OUT_P.P);
            a.ref(P_MIN);
            a.ref(P_DROP);
        });
    });
    x.stmt([&] { x.eq("KT_Eqn210", Equals(RHOM_OUT, Times(RHO_OUT, MW))); });
    // Erosion velocity C / sqrt(rho), in product form.
    x.stmt([&] { x.eq("KT_Eqn211", Equals(Times(ERO_VEL, Sqrt(RHOM_OUT)), CERO_VEL)); });
}

// The template's body is in this source file, so the passes used elsewhere must be instantiated
// here. A new kind of pass needs a line of its own, or it will not link.
template void KT_PIPE_CDP::EquationSection(kt::CountPass<KT_PIPE_CDP>&);
template void KT_PIPE_CDP::EquationSection(kt::SymbolicPass<KT_PIPE_CDP>&);
