// The discretised pipe's equations, stated once for the counting and the symbolic pass.
#include "heat_duty.h"
#include "pipe_int.h"
#include "property_bindings.h"

#include <array>
#include <utility>

using namespace kt::op;

namespace {

using kt::Is;
using M = KT_PIPE_INT;
using kt::attach::Binding;

// A member of the inlet sub-model against point 0 of one of the pipe's arrays.
#define KT_BIND_INLET(MEMBER, ARRAY)                                                  \
    {nullptr, [](auto& s, const char*) -> KT_VarParam* { return kt::ptr(s.MEMBER); }, \
     [](auto& m, const char*) -> KT_VarParam* { return kt::at(m.ARRAY, 0); }, nullptr}

// The inlet sub-model of each phase option: its state in, its results out to point 0. The
// single-phase models take the port's composition, the flashes the pipe's feed composition.
const Binding<KT_PROPS_VAPOR, M> kVapourIn[] = {
    KT_BIND_INLET(T, T_),
    KT_BIND(nullptr, P, IN_F.P),
    KT_BIND_COMPS(nullptr, Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND_INLET(H, H_),
    KT_BIND_INLET(RHOV, RHOV_),
    KT_BIND_INLET(MWV, MWV_),
};
// Temperature and pressure come straight from the port, not from point 0. There is no row for H:
// KT_Eqn55 ties the port's enthalpy to H_ at point 0 directly.
const Binding<KT_PROPS_LIQUID, M> kLiquidIn[] = {
    KT_BIND(nullptr, T, IN_F.T),
    KT_BIND(nullptr, P, IN_F.P),
    KT_BIND_COMPS(nullptr, Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND_INLET(RHOL, RHOL_),
    KT_BIND_INLET(MWL, MWL_),
};
// Here the three compositions run over the pipe's own component list and use the Z_IN, X_IN and
// Y_IN arrays, which hold point 0's compositions. Pressure is the port's, while temperature is
// point 0's.
const Binding<KT_PROPS_FLASH2, M> kFlash2In[] = {
    KT_BIND_INLET(T, T_),
    KT_BIND(nullptr, P, IN_F.P),
    KT_BIND_COMPS(nullptr, Z, Z_IN, ComponentList()),
    KT_BIND_COMPS(nullptr, X, X_IN, ComponentList()),
    KT_BIND_COMPS(nullptr, Y, Y_IN, ComponentList()),
    KT_BIND_INLET(LF, LF_),
    KT_BIND_INLET(VF, VF_),
    KT_BIND_INLET(H, H_),
    KT_BIND_INLET(HL, HL_),
    KT_BIND_INLET(HV, HV_),
    KT_BIND_INLET(RHOL, RHOL_),
    KT_BIND_INLET(RHOV, RHOV_),
    KT_BIND_INLET(MWL, MWL_),
    KT_BIND_INLET(MWV, MWV_),
};
// Pressure is taken from point 0, so it already includes the inlet drop P_DROPIN. The table gives
// the two liquids only separately. The combined liquid values of point 0, such as LF_, MWL_, RHOL_
// and X_IN, are stated in Balances.
const Binding<KT_PROPS_FLASH3, M> kFlash3In[] = {
    KT_BIND_INLET(T, T_),
    KT_BIND_INLET(P, P_),
    KT_BIND_COMPS(nullptr, Z, Z_IN, ComponentList()),
    KT_BIND_COMPS(nullptr, X1, X1_IN, ComponentList()),
    KT_BIND_COMPS(nullptr, X2, X2_IN, ComponentList()),
    KT_BIND_COMPS(nullptr, Y, Y_IN, ComponentList()),
    KT_BIND_INLET(LF1, LF1_),
    KT_BIND_INLET(LF2, LF2_),
    KT_BIND_INLET(VF, VF_),
    KT_BIND_INLET(H, H_),
    KT_BIND_INLET(HL1, HL1_),
    KT_BIND_INLET(HL2, HL2_),
    KT_BIND_INLET(HV, HV_),
    KT_BIND_INLET(RHOL1, RHOL1_),
    KT_BIND_INLET(RHOL2, RHOL2_),
    KT_BIND_INLET(RHOV, RHOV_),
    KT_BIND_INLET(MWL1, MWL1_),
    KT_BIND_INLET(MWL2, MWL2_),
    KT_BIND_INLET(MWV, MWV_),
};
#undef KT_BIND_INLET

// Rows of a table named on from `first`.
template <class Pass, class A, class Sub, size_t N>
void BindFrom(Pass& x, M& m, A& array, bool holds, const Binding<Sub, M> (&rows)[N], int first)
{
    // Each row's equation number is the start number plus its index, so the length of a table
    // fixes where the next one may start. kFlash2In starts at 12 and has 14 rows, so it ends at 25
    // and kFlash3In starts at 26. Its 19 rows end at 44, just before KT_Eqn45. Adding, removing or
    // moving a row renames every later row of that table and can collide with the next table's
    // numbers.
    kt::attach::Bind(x, m, array, holds, rows, [&](size_t r) { return kt::EqnName(first + static_cast<int>(r)); });
}

// The integers lo..hi, empty when hi is below lo: a plain loop, so the counting pass builds no set.
template <class Pass, class F>
void Span(Pass& x, int lo, int hi, F&& body)
{
    // The failed flag is tested before each turn, so a failure inside one body keeps the later
    // integers from being stated. With NPTS equal to 2, the loops over 2..n-1 run from 2 to 1 and
    // state nothing, which leaves element 1 as the only holdup element.
    for (int i = lo; i <= hi && !x.failed; ++i) body(i);
}

// Reynolds number in product form: the constant is 1/999.89, the number's unit factor.
constexpr double kReynolds = 0.0010001100121013312;

}  // namespace

// Fewer than two elements would divide the pipe volume by zero and name point 0 of the arrays
// over NPOINTS: both passes refuse such a pipe before stating anything.
template <class Pass>
void KT_PIPE_INT::EquationSection(Pass& x)
{
    // n fixes the point layout used everywhere below: point 0 is the inlet, points 1 to n-1 are
    // the elements with holdup, and point n is the outlet, which has no holdup.
    const int n = x.read(NPTS);
    // This test comes before the first binding, so a refused pipe leaves no partly stated
    // equations behind.
    if (n < 2) return x.fail(&NPTS, "NPTS below 2");
    const char* v = x.read(VALIDPHASES);
    const Phases ph{Is(v, "Vapor-Only"), Is(v, "Liquid-Only"), Is(v, "Vapor-Liquid"), Is(v, "Vapor-Liquid-Liquid")};

    // All four tables are handed over whatever the phase option is, each with its own flag, and
    // the start numbers are fixed. An equation number therefore means the same thing in every
    // option.
    BindFrom(x, *this, PVAPI, ph.vapour, kVapourIn, 1);
    BindFrom(x, *this, PLIQI, ph.liquid, kLiquidIn, 7);
    BindFrom(x, *this, PFLASH2I, ph.twoPhase, kFlash2In, 12);
    BindFrom(x, *this, PFLASH3I, ph.threePhase, kFlash3In, 26);

    using kt::at;
    // Geometry: the NPTS - 1 holdup elements share the volume, the NPTS steps the length.
    x.stmt([&] { x.eq("KT_Eqn45", Equals(AREA_PIPE, Times(0.25, Times(Times(PI, DIAM), DIAM)))); });
    x.stmt([&] { x.eq("KT_Eqn46", Equals(V_PIPE, Times(AREA_PIPE, L))); });
    // The divisor differs from the one for DX. With NPTS = 5 there are four holdup elements, so DV
    // is a quarter of the pipe volume, while DX is a fifth of the length.
    x.stmt([&] { x.eq("KT_Eqn47", Equals(DV, Divide(V_PIPE, Plus(-1, NPTS)))); });
    x.stmt([&] { x.eq("KT_Eqn48", Equals(DX, Divide(L, NPTS))); });
    x.stmt([&] { x.eq("KT_Eqn49", Equals(at(L_PROF, 0), 0)); });
    x.stmt([&] {
        // Point 0 was set to zero above, and point i lies i steps of DX along the pipe. With NPTS
        // = 5 the last point is at 5 * DX, which is exactly L.
        x.each(kt::Over(NPOINTS), [&](kt::IntElem i) { x.eq("KT_Eqn50", Equals(at(L_PROF, i.value), Times(DX, i))); });
    });

    // The feed is the pipe's; a liquid enters at the port's state, anything else P_DROPIN below it.
    x.stmt([&] { x.eq("KT_Eqn51", Equals(IN_F.F, F_IN)); });
    x.stmt([&] {
        x.each(kt::Both(IN_F.ComponentList(), ComponentList()),
               [&](const char* c) { x.eq("KT_Eqn52", Equals(at(IN_F.Z, c), at(Z_IN, c))); });
    });
    x.stmt([&] {
        // A liquid gets three equalities, so there is no inlet drop and no inlet duty in that
        // option. The other options get only the pressure relation here; their H_ at point 0
        // follows from KT_Eqn123 in Balances, which adds the effect of the inlet duty.
        if (ph.liquid) {
            x.eq("KT_Eqn53", Equals(IN_F.P, at(P_, 0)));
            x.eq("KT_Eqn54", Equals(IN_F.T, at(T_, 0)));
            x.eq("KT_Eqn55", Equals(IN_F.H, at(H_, 0)));
        } else {
            x.eq("KT_Eqn56", Equals(P_DROPIN, Minus(IN_F.P, at(P_, 0))));
        }
    });
    x.stmt([&] { x.eq("KT_Eqn57", Equals(OUT_P.AV, IN_F.AV)); });

    // The three parts continue the numbering in this order: Balances holds 58 to 135,
    // PointStatements 136 to 184 and Hydraulics 185 to 284. They share the same arrays, so a
    // quantity used in one part may get its equation in another.
    Balances(x, n, ph);
    PointStatements(x, ph);
    Hydraulics(x, n, ph);
}

// Component balances and holdups of the elements 1..NPTS-1, mixture properties, the energy
// balance and the duties.
template <class Pass>
void KT_PIPE_INT::Balances(Pass& x, int n, const Phases& ph)
{
    using kt::at;
    using kt::Over;
    auto& comps = ComponentList();
    // Scales a time derivative to an hourly rate so that it can stand against the flows. With
    // TIMESCALER = 1 the factor is 3600; with TIMESCALER = 3600 it is 1.
    auto hours = [&](auto&& d) { return Times(d, Divide(3600, TIMESCALER)); };
    // Element i gains each component from upstream (the feed for element 1) and loses its outflow.
    auto balance = [&](const char* name, int i) {
        // Element 1 needs its own form because the inlet flow is F_IN and the inlet composition is
        // Z_IN, not entries of F_ and Z_. For example, 10 in at a fraction of 0.4 and 8 out at 0.5
        // give 4 - 4 = 0, so that component's holdup stays constant.
        x.each(Over(comps), [&](const char* c) {
            if (i == 1)
                x.eq(name, Equals(hours(Der(at(MC_, 1, c))),
                                  Minus(Times(F_IN, at(Z_IN, c)), Times(at(F_, 1), at(Z_, 1, c)))));
            else
                x.eq(name, Equals(hours(Der(at(MC_, i, c))), Minus(Times(at(F_, i - 1), at(Z_, i - 1, c)),
                                                                 Times(at(F_, i), at(Z_, i, c)))));
        });
    };
    auto fractionsClose = [&](const char* name, int i) {
        x.eq(name, Equals(Sigma(Over(comps), [&, i](const char* c) { return at(Z_, i, c); }), 1.0));
    };
    auto holdupSum = [&](const char* name, int i) {
        x.eq(name, Equals(at(M_, i), Sigma(Over(comps), [&, i](const char* c) { return at(MC_, i, c); })));
    };
    x.stmt([&] {
        // The closing equation depends on where M_ comes from. With a single phase, M_ follows
        // from density and volume and MC_ is M_ times Z_, so the fractions must be made to sum to
        // one. With two or three phases, MC_ is built from the phase holdups, and M_ is the sum of
        // MC_.
        if (ph.vapour || ph.liquid) {
            balance("KT_Eqn58", 1);
            fractionsClose("KT_Eqn59", 1);
            Span(x, 2, n - 1, [&](int i) {
                balance("KT_Eqn60", i);
                fractionsClose("KT_Eqn61", i);
            });
        } else if (ph.twoPhase || ph.threePhase) {
            balance("KT_Eqn62", 1);
            holdupSum("KT_Eqn63", 1);
            Span(x, 2, n - 1, [&](int i) {
                balance("KT_Eqn64", i);
                holdupSum("KT_Eqn65", i);
            });
        }
    });
    // The outlet point carries the last element's flow and composition.
    x.stmt([&] { x.eq("KT_Eqn66", Equals(at(F_, n - 1), at(F_, n))); });
    x.stmt([&] {
        x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn67", Equals(at(Z_, n - 1, c), at(Z_, n, c))); });
    });
    x.stmt([&] {
        if (!ph.any()) return;
        // Only elements 1 to n-1 are covered, since the outlet point holds nothing. With several
        // phases a component's holdup is its liquid part plus its vapour part. The two liquids of
        // the three-phase option enter through the combined ML_ and X_.
        Span(x, 1, n - 1, [&](int i) {
            x.each(Over(comps), [&](const char* c) {
                if (ph.vapour || ph.liquid) x.eq("KT_Eqn68", Equals(at(MC_, i, c), Times(at(M_, i), at(Z_, i, c))));
                else
                    x.eq("KT_Eqn69", Equals(at(MC_, i, c), Plus(Times(at(ML_, i), at(X_, i, c)),
                                                                Times(at(MV_, i), at(Y_, i, c)))));
            });
        });
    });
    // Each element's holdup fills its volume DV; a liquid's outflow is raised by any excess
    // volume instead, so the flow brings the holdup back to DV.
    x.stmt([&] {
        auto fill = [&](const char* name, auto& m, auto& rho, auto& vol, int i) {
            x.eq(name, Equals(at(m, i), Times(at(rho, i), at(vol, i))));
        };
        // The gain sets how sharply the outflow reacts to the volume error. With gain 100, a V_
        // that is 1% above DV doubles the upstream flow, and one 1% below brings the outflow to
        // zero; further below, it turns negative. With gain 1000 the same happens at 0.1%. The
        // correction multiplies the upstream flow, so with no flow coming in the outflow is zero
        // whatever the volume is.
        auto outflow = [&](const char* name, auto&& upstream, int gain, int i) {
            x.eq(name, Equals(at(F_, i), Times(upstream, Plus(1, Divide(Times(gain, Minus(at(V_, i), DV)), DV)))));
        };
        // V_ is set equal to DV in every arm but the liquid one. There the outflow relation takes
        // the place of that equation, and stating both would fix the volume twice.
        if (ph.vapour) {
            Span(x, 1, n - 1, [&](int i) {
                fill("KT_Eqn70", M_, RHOV_, V_, i);
                x.eq("KT_Eqn71", Equals(at(V_, i), DV));
            });
        } else if (ph.liquid) {
            fill("KT_Eqn72", M_, RHOL_, V_, 1);
            outflow("KT_Eqn73", F_IN, 100, 1);
            Span(x, 2, n - 1, [&](int i) {
                fill("KT_Eqn74", M_, RHOL_, V_, i);
                outflow("KT_Eqn75", at(F_, i - 1), 1000, i);
            });
        } else if (ph.twoPhase) {
            Span(x, 1, n - 1, [&](int i) {
                fill("KT_Eqn76", ML_, RHOL_, VL_, i);
                fill("KT_Eqn77", MV_, RHOV_, VV_, i);
                x.eq("KT_Eqn78", Equals(at(V_, i), Plus(at(VV_, i), at(VL_, i))));
                x.eq("KT_Eqn79", Equals(at(V_, i), DV));
            });
        } else if (ph.threePhase) {
            // VL1_ and VL2_ are worked out from their own holdups but are not added into V_. ML_
            // already contains both liquids, so adding them would count the liquid twice.
            Span(x, 1, n - 1, [&](int i) {
                fill("KT_Eqn80", ML_, RHOL_, VL_, i);
                fill("KT_Eqn81", MV_, RHOV_, VV_, i);
                x.eq("KT_Eqn82", Equals(at(V_, i), Plus(at(VL_, i), at(VV_, i))));
                fill("KT_Eqn83", ML1_, RHOL1_, VL1_, i);
                fill("KT_Eqn84", ML2_, RHOL2_, VL2_, i);
                x.eq("KT_Eqn85", Equals(at(V_, i), DV));
            });
        }
    });
    auto share = [&](const char* name, auto& part, auto& fraction, int i) {
        x.eq(name, Equals(at(part, i), Times(at(fraction, i), at(M_, i))));
    };
    x.stmt([&] {
        // The phase fractions come from the point's flash and split the total M_. In the
        // three-phase option the two liquids and the combined liquid each get a share of the same
        // M_, so ML_ agrees with ML1_ plus ML2_ because LF_ is the sum of LF1_ and LF2_.
        if (ph.twoPhase) {
            Span(x, 1, n - 1, [&](int i) {
                share("KT_Eqn86", ML_, LF_, i);
                share("KT_Eqn87", MV_, VF_, i);
            });
        } else if (ph.threePhase) {
            Span(x, 1, n - 1, [&](int i) {
                share("KT_Eqn88", ML1_, LF1_, i);
                share("KT_Eqn89", ML2_, LF2_, i);
                share("KT_Eqn90", ML_, LF_, i);
                share("KT_Eqn91", MV_, VF_, i);
            });
        }
    });

    // Mixture density and molar weight of every point; two liquids mix by BETA_.
    auto points = Over(NPOINTS);
    x.stmt([&] {
        auto is = [&](auto& a, auto& b, int i) { return Equals(at(a, i), at(b, i)); };
        // The volumes of the two phases add up. With LF_ = 0.5 at RHOL_ = 10 and VF_ = 0.5 at
        // RHOV_ = 1, the bracket is 0.05 + 0.5 = 0.55, so RHO_ is about 1.82, much nearer to the
        // vapour's density than to the liquid's.
        auto density = [&](int i) {
            return Equals(1.0, Times(at(RHO_, i), Plus(Divide(at(LF_, i), at(RHOL_, i)), Divide(at(VF_, i), at(RHOV_, i)))));
        };
        auto weight = [&](int i) {
            return Equals(at(MW_, i), Plus(Times(at(LF_, i), at(MWL_, i)), Times(at(VF_, i), at(MWV_, i))));
        };
        auto mass = [&](auto& rhom, auto& rho, auto& mw, int i) { return Equals(at(rhom, i), Times(at(rho, i), at(mw, i))); };
        // Suits quantities that average by amount, such as molar weight and composition. Density
        // does not, which is why liquidDensity weights the reciprocals instead.
        auto mix = [&](auto&& first, auto&& second, int i) {
            return Plus(Times(at(BETA_, i), first), Times(Minus(1, at(BETA_, i)), second));
        };
        auto liquidDensity = [&](int i) {
            return Equals(1.0, Times(at(RHOL_, i), Plus(Divide(at(BETA_, i), at(RHOL1_, i)),
                                                         Divide(Minus(1, at(BETA_, i)), at(RHOL2_, i)))));
        };
        // In each arm point 0 is stated apart from the loop, because the loop over NPOINTS does
        // not reach it. A change to a formula has to be made in both places; the shared lambdas
        // keep the two the same.
        if (ph.vapour) {
            x.eq("KT_Eqn92", is(RHO_, RHOV_, 0));
            x.eq("KT_Eqn93", is(MW_, MWV_, 0));
            x.each(points, [&](kt::IntElem e) {
                x.eq("KT_Eqn94", is(MW_, MWV_, e.value));
                x.eq("KT_Eqn95", is(RHO_, RHOV_, e.value));
            });
        } else if (ph.liquid) {
            x.eq("KT_Eqn96", is(RHO_, RHOL_, 0));
            x.eq("KT_Eqn97", is(MW_, MWL_, 0));
            x.each(points, [&](kt::IntElem e) {
                x.eq("KT_Eqn98", is(MW_, MWL_, e.value));
                x.eq("KT_Eqn99", is(RHO_, RHOL_, e.value));
                x.eq("KT_Eqn100", mass(RHOML_, RHOL_, MWL_, e.value));
            });
        } else if (ph.twoPhase) {
            x.eq("KT_Eqn101", density(0));
            x.eq("KT_Eqn102", weight(0));
            x.each(points, [&](kt::IntElem e) {
                x.eq("KT_Eqn103", weight(e.value));
                x.eq("KT_Eqn104", mass(RHOML_, RHOL_, MWL_, e.value));
                x.eq("KT_Eqn105", density(e.value));
            });
        } else if (ph.threePhase) {
            // Point 0 gets the whole combined liquid here: LF_, X_IN, RHOL_, MWL_ and BETA_. For
            // the later points only RHOL_ and MWL_ are stated in this arm, while LF_, X_, HL_ and
            // BETA_ are stated in PointStatements.
            x.eq("KT_Eqn106", density(0));
            x.eq("KT_Eqn107", Equals(at(MWL_, 0), mix(at(MWL1_, 0), at(MWL2_, 0), 0)));
            x.eq("KT_Eqn108", weight(0));
            x.each(points, [&](kt::IntElem e) {
                const int i = e.value;
                x.eq("KT_Eqn109", Equals(at(MWL_, i), mix(at(MWL1_, i), at(MWL2_, i), i)));
                x.eq("KT_Eqn110", weight(i));
                x.eq("KT_Eqn111", mass(RHOML_, RHOL_, MWL_, i));
                x.eq("KT_Eqn112", mass(RHOML1_, RHOL1_, MWL1_, i));
                x.eq("KT_Eqn113", mass(RHOML2_, RHOL2_, MWL2_, i));
                x.eq("KT_Eqn114", density(i));
                x.eq("KT_Eqn115", liquidDensity(i));
            });
            x.eq("KT_Eqn116", Equals(at(LF_, 0), Plus(at(LF1_, 0), at(LF2_, 0))));
            x.each(Over(comps), [&](const char* c) {
                x.eq("KT_Eqn117", Equals(at(X_IN, c), mix(at(X1_IN, c), at(X2_IN, c), 0)));
            });
            x.eq("KT_Eqn118", liquidDensity(0));
            LiquidShare(x, "KT_Eqn119", 200532160, 0);
        }
    });
    x.stmt([&] {
        x.each(points, [&](kt::IntElem e) {
            x.eq("KT_Eqn120", Equals(at(FM_, e.value), Times(at(F_, e.value), at(MW_, e.value))));
        });
    });

    // A liquid's pressure drops are held off the minimum pressure; any other option shifts the
    // inlet point's enthalpy by the inlet duty.
    auto ramp = [&](const char* name, int key, int i) {
        // The arguments are passed by position: the drop, the pressure it starts from, the minimum
        // pressure and P_DROPR_.
        kt::call<KTProc_PMINRAMP>(x, name, key, 0, [&](auto& a) {
            a.ref(at(P_DROP_, i));
            a.ref(at(P_, i));
            a.ref(P_MIN);
            a.ref(at(P_DROPR_, i));
        });
    };
    x.stmt([&] {
        if (!ph.liquid) return;
        ramp("KT_Eqn121", 200533568, 0);
        // Together with point 0 this covers points 0 to n-1, the same points whose P_DROP_ is
        // stated in Hydraulics. The outlet point has no next point and so no total drop.
        Span(x, 1, n - 1, [&](int i) { ramp("KT_Eqn122", 200534272, i); });
    });
    x.stmt([&] {
        if (ph.liquid) return;
        // Rearranged, H_ at point 0 is the port's enthalpy plus H_DIFF, and H_DIFF is the inlet
        // duty spread over the flow. With QIN = 500 and F_IN = 100, H_DIFF is 5, so a positive
        // duty raises the enthalpy at point 0.
        x.eq("KT_Eqn123", Equals(0, Plus(Minus(IN_F.H, at(H_, 0)), H_DIFF)));
        kt::call<KTProc_PDIVIDE>(x, "KT_Eqn124", 200535528, 0, [&](auto& a) {
            a.ref(QIN);
            a.ref(F_IN);
            a.ref(H_DIFF);
        });
        auto* t = at(T_, 0);
        kt::heat::SpecifiedDuty(x, "KT_Eqn125", 200536360, *this, QINR, t, QIN);
    });

    // Energy: the elements hold heat, the outlet point none.
    auto enthalpyIn = [&](int i) {
        // The net enthalpy brought in by flow, with F_IN standing in for the missing flow entry of
        // point 0. The lambda deduces its return type, so both returns must yield the same
        // expression type.
        if (i == 1) return Minus(Times(F_IN, at(H_, 0)), Times(at(F_, 1), at(H_, 1)));
        return Minus(Times(at(F_, i - 1), at(H_, i - 1)), Times(at(F_, i), at(H_, i)));
    };
    x.stmt([&] { x.eq("KT_Eqn126", Equals(hours(Der(at(E_, 1))), Plus(enthalpyIn(1), at(Q_, 1)))); });
    x.stmt([&] {
        Span(x, 2, n - 1, [&](int i) { x.eq("KT_Eqn127", Equals(hours(Der(at(E_, i))), Plus(enthalpyIn(i), at(Q_, i)))); });
    });
    // With no holdup the balance is steady. KT_Eqn66 makes the flows of points n-1 and n equal, so
    // the outlet enthalpy is that of point n-1 plus Q_ over the flow: a flow of 100 and a duty of
    // 50 raise it by 0.5.
    x.stmt([&] { x.eq("KT_Eqn128", Equals(0, Plus(enthalpyIn(n), at(Q_, n)))); });
    x.stmt([&] {
        if (!ph.any()) return;
        // The stored energy is internal energy, which is enthalpy less pressure times volume.
        // UCF13 brings that product into the units of the enthalpy term.
        auto pv = [&](int i) { return Times(Times(UCF13, at(P_, i)), at(V_, i)); };
        Span(x, 1, n - 1, [&](int i) {
            // A single phase uses the total holdup with the point's enthalpy. With several phases
            // each phase's holdup carries its own enthalpy, and HL_ stands for both liquids in the
            // three-phase option, as KT_Eqn183 states it.
            if (ph.vapour) x.eq("KT_Eqn129", Equals(at(E_, i), Minus(Times(at(M_, i), at(H_, i)), pv(i))));
            else if (ph.liquid) x.eq("KT_Eqn130", Equals(at(E_, i), Minus(Times(at(M_, i), at(H_, i)), pv(i))));
            else
                x.eq("KT_Eqn131", Equals(at(E_, i), Minus(Plus(Times(at(ML_, i), at(HL_, i)), Times(at(MV_, i), at(HV_, i))),
                                                         pv(i))));
        });
    });

    // Duties: through the wall to an ambient temperature that runs linearly from TAMB_IN to
    // TAMB_OUT, a flux per length, or the required duty.
    const char* ht = x.read(HTOPT);
    const bool thermal = Is(ht, "Thermal");
    const bool ambient = Is(x.read(HTSPEC), "Yes");
    const bool flux = Is(x.read(HFLUX), "Yes");
    x.stmt([&] {
        if (!thermal || !(ambient || flux)) return;
        // The duty is positive when the surroundings are warmer than the fluid. The ambient
        // temperature is taken at the fraction i / NPTS of the way: with NPTS = 4, TAMB_IN = 20
        // and TAMB_OUT = 40, point 1 sees 25 and point 4 sees 40. The area is the wall of one
        // step, PI * DIAM * DX.
        auto wall = [&](kt::IntElem i) {
            return Times(Times(UCF6, U),
                         Times(Times(PI, DIAM), Times(DX, Minus(Plus(TAMB_IN, Times(Divide(i, NPTS), Minus(TAMB_OUT, TAMB_IN))),
                                                               at(T_, i.value)))));
        };
        auto perLength = [&] { return Times(0.001, Times(Times(UCF6, QAD), DX)); };
        // The two sources add when both are chosen. The loop includes the outlet point, whose Q_
        // enters the steady balance KT_Eqn128.
        x.each(points, [&](kt::IntElem i) {
            if (ambient && flux) x.eq("KT_Eqn132", Equals(at(Q_, i.value), Plus(wall(i), perLength())));
            else if (ambient) x.eq("KT_Eqn133", Equals(at(Q_, i.value), wall(i)));
            else x.eq("KT_Eqn134", Equals(at(Q_, i.value), perLength()));
        });
    });
    x.stmt([&] {
        const bool required = Is(ht, "Linear temperature profile") || Is(ht, "Adiabatic") ||
                              Is(ht, "Constant temperature") || (thermal && flux && Is(x.read(HTSPEC), "No"));
        if (!required) return;
        x.each(points, [&](kt::IntElem i) {
            // Inside this loop the name means the point's QR_ entry and hides the flag tested
            // above.
            auto* required = at(QR_, i.value);
            auto* t = at(T_, i.value);
            auto* duty = at(Q_, i.value);
            kt::heat::SpecifiedDuty(x, "KT_Eqn135", 200548536, *this, required, t, duty);
        });
    });
}

// BETA_(i), the share of liquid 1 in the liquid, from the two fractions.
template <class Pass>
void KT_PIPE_INT::LiquidShare(Pass& x, const char* name, int key, int i)
{
    // The arguments are numerator, denominator and result: LF1_ = 0.3 and LF_ = 0.4 give BETA_ =
    // 0.75. It is called from the three-phase arms only, for point 0 in Balances and for the other
    // points in PointStatements, and LF_ has its own equation beside each call.
    kt::call<KTProc_PDIVIDE>(x, name, key, 0, [&](auto& a) {
        a.ref(kt::at(LF1_, i));
        a.ref(kt::at(LF_, i));
        a.ref(kt::at(BETA_, i));
    });
}

// Every point's property sub-model takes the point's state and gives its phase properties. Each
// point's sub-model is looked up before anything of the point is stated: a missing one, or one
// whose list lacks a component of the pipe's, fails the pass naming it.
template <class Pass>
void KT_PIPE_INT::PointStatements(Pass& x, const Phases& ph)
{
    using kt::at;
    using kt::Over;
    auto& comps = ComponentList();
    x.stmt([&] {
        auto each = [&](auto& array, auto&& body) {
            x.each(Over(NPOINTS), [&](kt::IntElem e) {
                const int i = e.value;
                auto* s = at(array, i);
                // The return leaves only this point's lambda; the pass itself learns of the
                // failure through fail. The check has to come first, because the body receives the
                // sub-model by reference.
                if (!s) return x.fail();
                body(*s, i);
            });
        };
        // These are equalities, not assignments, so the same form serves the state going in and
        // the properties coming out. One equation name is shared by all points, and in links by
        // all components as well.
        auto link = [&](const char* name, auto& member, auto& array, int i) { x.eq(name, Equals(member, at(array, i))); };
        auto links = [&](const char* name, auto& member, auto& array, int i) {
            x.each(Over(comps), [&](const char* c) { x.eq(name, Equals(at(member, c), at(array, i, c))); });
        };
        if (ph.vapour) {
            each(PVAP_, [&](KT_PROPS_VAPOR& s, int i) {
                link("KT_Eqn136", s.T, T_, i);
                link("KT_Eqn137", s.P, P_, i);
                links("KT_Eqn138", s.Z, Z_, i);
                link("KT_Eqn139", s.H, H_, i);
                link("KT_Eqn140", s.RHOV, RHOV_, i);
                link("KT_Eqn141", s.MWV, MWV_, i);
            });
        } else if (ph.liquid) {
            // The liquid option has no vapour links at all. Hydraulics allows for this by feeding
            // the vapour side of each pressure-drop element from the liquid.
            each(PLIQ_, [&](KT_PROPS_LIQUID& s, int i) {
                link("KT_Eqn142", s.T, T_, i);
                link("KT_Eqn143", s.P, P_, i);
                links("KT_Eqn144", s.Z, Z_, i);
                link("KT_Eqn145", s.H, H_, i);
                link("KT_Eqn146", s.RHOL, RHOL_, i);
                link("KT_Eqn147", s.MWL, MWL_, i);
            });
        } else if (ph.twoPhase) {
            each(PFLASH2_, [&](KT_PROPS_FLASH2& s, int i) {
                link("KT_Eqn148", s.T, T_, i);
                link("KT_Eqn149", s.P, P_, i);
                links("KT_Eqn150", s.Z, Z_, i);
                links("KT_Eqn151", s.X, X_, i);
                links("KT_Eqn152", s.Y, Y_, i);
                link("KT_Eqn153", s.LF, LF_, i);
                link("KT_Eqn154", s.VF, VF_, i);
                link("KT_Eqn155", s.H, H_, i);
                link("KT_Eqn156", s.HL, HL_, i);
                link("KT_Eqn157", s.HV, HV_, i);
                link("KT_Eqn158", s.RHOL, RHOL_, i);
                link("KT_Eqn159", s.RHOV, RHOV_, i);
                link("KT_Eqn160", s.MWL, MWL_, i);
                link("KT_Eqn161", s.MWV, MWV_, i);
            });
        } else if (ph.threePhase) {
            each(PFLASH3_, [&](KT_PROPS_FLASH3& s, int i) {
                link("KT_Eqn162", s.T, T_, i);
                link("KT_Eqn163", s.P, P_, i);
                links("KT_Eqn164", s.Z, Z_, i);
                links("KT_Eqn165", s.X1, X1_, i);
                links("KT_Eqn166", s.X2, X2_, i);
                links("KT_Eqn167", s.Y, Y_, i);
                link("KT_Eqn168", s.LF1, LF1_, i);
                link("KT_Eqn169", s.LF2, LF2_, i);
                link("KT_Eqn170", s.VF, VF_, i);
                link("KT_Eqn171", s.H, H_, i);
                link("KT_Eqn172", s.HL1, HL1_, i);
                link("KT_Eqn173", s.HL2, HL2_, i);
                link("KT_Eqn174", s.HV, HV_, i);
                link("KT_Eqn175", s.RHOL1, RHOL1_, i);
                link("KT_Eqn176", s.RHOL2, RHOL2_, i);
                link("KT_Eqn177", s.RHOV, RHOV_, i);
                link("KT_Eqn178", s.MWL1, MWL1_, i);
                link("KT_Eqn179", s.MWL2, MWL2_, i);
                link("KT_Eqn180", s.MWV, MWV_, i);
                // The point's one liquid is the two liquids weighted by BETA_.
                auto beta = at(BETA_, i);
                // These four combined values are needed because the shared two-phase and
                // three-phase equations know only one liquid: LF_ for the splits and densities, X_
                // for component holdups and properties, HL_ for the energy. With BETA_ = 0.75, X1_
                // = 0.2 and X2_ = 0.6, X_ is 0.15 + 0.15 = 0.3.
                x.eq("KT_Eqn181", Equals(at(LF_, i), Plus(at(LF1_, i), at(LF2_, i))));
                x.each(Over(comps), [&](const char* c) {
                    x.eq("KT_Eqn182",
                         Equals(at(X_, i, c), Plus(Times(beta, at(X1_, i, c)), Times(Minus(1, beta), at(X2_, i, c)))));
                });
                x.eq("KT_Eqn183", Equals(at(HL_, i), Plus(Times(beta, at(HL1_, i)), Times(Minus(1, beta), at(HL2_, i)))));
                LiquidShare(x, "KT_Eqn184", 200564048, i);
            });
        }
    });
}

// Flows and velocities, transport properties, friction, the pressure-drop elements, the pressure
// profile and the outlet.
template <class Pass>
void KT_PIPE_INT::Hydraulics(Pass& x, int n, const Phases& ph)
{
    using kt::at;
    using kt::Over;
    auto& comps = ComponentList();
    auto points = Over(NPOINTS);
    // Molar flow from velocity, area and molar density, with UCF1 as the unit factor. Since the
    // flows come from the balances, this relation is what ties down the velocity at each point.
    // Point 0 uses F_IN on the left for the same reason as in the balances.
    auto flow = [&](int i) { return Times(Times(UCF1, at(VEL_, i)), Times(AREA_PIPE, at(RHO_, i))); };
    x.stmt([&] { x.eq("KT_Eqn185", Equals(F_IN, flow(0))); });
    x.stmt([&] { Span(x, 1, n, [&](int i) { x.eq("KT_Eqn186", Equals(at(F_, i), flow(i))); }); });
    x.stmt([&] { x.eq("KT_Eqn187", Equals(RELRUF, Divide(RUFF, DIAM))); });
    x.stmt([&] { x.eq("KT_Eqn188", Equals(ZAVG, 1.0)); });

    // Liquid volume fractions, in product form where both phases flow.
    x.stmt([&] {
        // This follows on from the mixture density. With LF_ = 0.5, RHOL_ = 10 and RHO_ about
        // 1.82, LFVOL_ is about 0.09: half of the moles are liquid, but they fill only a eleventh
        // of the volume.
        auto byVolume = [&](int i) { return Equals(Times(at(LFVOL_, i), at(RHOL_, i)), Times(at(LF_, i), at(RHO_, i))); };
        if (ph.vapour) {
            x.eq("KT_Eqn189", Equals(at(LFVOL_, 0), 0));
            Span(x, 1, n, [&](int i) { x.eq("KT_Eqn190", Equals(at(LFVOL_, i), 0)); });
        } else if (ph.liquid) {
            x.eq("KT_Eqn191", Equals(at(LFVOL_, 0), 1.0));
            x.each(points, [&](kt::IntElem e) { x.eq("KT_Eqn192", Equals(at(LFVOL_, e.value), 1.0)); });
        } else if (ph.twoPhase || ph.threePhase) {
            x.eq("KT_Eqn193", byVolume(0));
            x.each(points, [&](kt::IntElem e) { x.eq("KT_Eqn194", byVolume(e.value)); });
        }
    });

    // A property routine at a temperature and point i's pressure over a composition.
    auto property = [&]<class Proc>(const char* name, int key, auto* temperature, int i, auto&& z, auto* out) {
        // The pressure is point i's own, even when the caller passes a temperature from elsewhere.
        // Arguments go by position, with the result last. Proc cannot be deduced from the
        // arguments, so callers have to name it through template operator().
        kt::call<Proc>(x, name, key, 0, [&](auto& a) {
            a.ref(temperature);
            a.ref(at(P_, i));
            a.vector(Over(comps), z);
            a.ref(out);
        });
    };
    auto inlet = [&](auto& array) { return [&array](const char* c) { return kt::at(array, c); }; };
    // The index is captured by copy because it is a parameter that ends with this call, while the
    // array is a model member that outlives the returned lambda.
    auto atPoint = [&](auto& array, int i) { return [&array, i](const char* c) { return kt::at(array, i, c); }; };
    auto vapourViscosity = [&](const char* name, int key, int i, auto&& z) {
        property.template operator()<KTProc_PVISC_VAP>(name, key, at(T_, i), i, z, at(VISG_, i));
    };
    auto liquidViscosity = [&](const char* name, int key, auto* temperature, int i, auto&& z) {
        property.template operator()<KTProc_PVISC_LIQ>(name, key, temperature, i, z, at(VISL_, i));
    };
    auto same = [&](auto& a, auto& b, int i) { return Equals(at(a, i), at(b, i)); };
    // Weighted by volume, not by moles, so it depends on LFVOL_ from the statements above.
    auto mixture = [&](int i) {
        return Equals(at(VISMX_, i), Plus(Times(at(LFVOL_, i), at(VISL_, i)), Times(Minus(1.0, at(LFVOL_, i)), at(VISG_, i))));
    };
    x.stmt([&] {
        // The phase decides both the viscosity routines and the composition they see: Z for a
        // single phase, X for the liquid and Y for the vapour when both flow. Point 0 reads the
        // inlet arrays Z_IN, X_IN and Y_IN, and the later points read the arrays indexed by point.
        if (ph.vapour) {
            x.eq("KT_Eqn195", same(VISMX_, VISG_, 0));
            vapourViscosity("KT_Eqn196", 200570272, 0, inlet(Z_IN));
            Span(x, 1, n, [&](int i) {
                x.eq("KT_Eqn197", same(VISMX_, VISG_, i));
                vapourViscosity("KT_Eqn198", 200571224, i, atPoint(Z_, i));
            });
        } else if (ph.liquid) {
            x.eq("KT_Eqn199", same(VISMX_, VISL_, 0));
            // The temperature is the port's, which KT_Eqn54 makes equal to T_ at point 0 in this
            // option.
            liquidViscosity("KT_Eqn200", 200572536, &IN_F.T, 0, inlet(Z_IN));
            x.each(points, [&](kt::IntElem e) {
                const int i = e.value;
                x.eq("KT_Eqn201", same(VISMX_, VISL_, i));
                liquidViscosity("KT_Eqn202", 200573488, at(T_, i), i, atPoint(Z_, i));
            });
        } else if (ph.twoPhase || ph.threePhase) {
            x.eq("KT_Eqn203", mixture(0));
            liquidViscosity("KT_Eqn204", 200575224, at(T_, 0), 0, inlet(X_IN));
            vapourViscosity("KT_Eqn205", 200575896, 0, inlet(Y_IN));
            x.each(points, [&](kt::IntElem e) {
                const int i = e.value;
                x.eq("KT_Eqn206", mixture(i));
                liquidViscosity("KT_Eqn207", 200577208, at(T_, i), i, atPoint(X_, i));
                vapourViscosity("KT_Eqn208", 200577824, i, atPoint(Y_, i));
            });
        }
    });
    // Surface tension over the single phase's composition, or over the liquid's.
    const bool single = ph.vapour || ph.liquid;
    auto tension = [&](const char* name, int key, int i, auto&& z) {
        property.template operator()<KTProc_PSURF_TENS>(name, key, at(T_, i), i, z, at(SIGMA1_, i));
    };
    x.stmt([&] {
        if (single) tension("KT_Eqn209", 200578776, 0, inlet(Z_IN));
        else tension("KT_Eqn210", 200579576, 0, inlet(X_IN));
    });
    x.stmt([&] {
        Span(x, 1, n, [&](int i) {
            if (single) tension("KT_Eqn211", 200580424, i, atPoint(Z_, i));
            else tension("KT_Eqn212", 200581168, i, atPoint(X_, i));
        });
    });
    // RHO_ times MW_ is the mass density. Moving the constant across multiplies by 999.89, so a
    // mass density of 1000, a velocity of 1, a diameter of 0.1 and a viscosity of 1 give 99989.
    // Keeping the viscosity on the left means nothing is divided by it.
    auto reynolds = [&](const char* name, int i) {
        x.eq(name, Equals(Times(kReynolds, Times(at(REYNO_, i), at(VISMX_, i))),
                          Times(Times(at(RHO_, i), at(MW_, i)), Times(at(VEL_, i), DIAM))));
    };
    // The friction factor FTP_ needs the Reynolds number of the same point and the relative
    // roughness from KT_Eqn187, and is then handed to that point's pressure-drop element through
    // tail.
    auto friction = [&](const char* name, int key, int i) {
        kt::call<KTProc_PPIPCBR>(x, name, key, 0, [&](auto& a) {
            a.ref(at(REYNO_, i));
            a.ref(RELRUF);
            a.ref(at(FTP_, i));
        });
    };
    x.stmt([&] { reynolds("KT_Eqn213", 0); });
    x.stmt([&] { friction("KT_Eqn214", 200582680, 0); });
    x.stmt([&] {
        Span(x, 1, n, [&](int i) {
            reynolds("KT_Eqn215", i);
            friction("KT_Eqn216", 200584024, i);
        });
    });

    // The pressure-drop element of every point: its outlet pressure is the next point's, and a
    // single phase hands its weight, density and viscosity to both phase sides.
    auto element = [&](int i) -> KT_PIPEPRESCALC* {
        // A missing element fails the pass and still returns null, so each caller must test the
        // pointer before using it.
        auto* e = at(PCALC_, i);
        if (!e) x.fail();
        return e;
    };
    auto pressureOut = [&](const char* name, int i, int next) {
        if (auto* e = element(i)) x.eq(name, Equals(e->P_OUT, at(P_, next)));
    };
    // The six phase links of an element, named on from the arm's first statement: a single phase
    // is both phase sides, with the mixture's molar weight.
    using Link = std::pair<KT_VarParam*, KT_VarParam*>;
    auto phaseLinks = [&](KT_PIPEPRESCALC& e, int i, int liquidFirst, int vapourFirst, int otherFirst) {
        // Each arm has six links and so takes six consecutive numbers: 219, 225 and 231 for point
        // 0, then 247, 253 and 259 for the rest. A seventh link would run into the next arm's
        // numbers. The array starts as the case with both phases and is replaced for a single
        // phase.
        int k = otherFirst;
        std::array<Link, 6> links{Link{&e.MWV, at(MWV_, i)}, Link{&e.RHOV, at(RHOV_, i)}, Link{&e.VISG, at(VISG_, i)},
                                  Link{&e.MWL, at(MWL_, i)}, Link{&e.RHOL, at(RHOL_, i)}, Link{&e.VISL, at(VISL_, i)}};
        if (ph.liquid) {
            k = liquidFirst;
            links = {Link{&e.MWL, at(MW_, i)}, Link{&e.RHOL, at(RHOL_, i)}, Link{&e.VISL, at(VISL_, i)},
                     Link{&e.MWV, at(MW_, i)}, Link{&e.RHOV, at(RHOL_, i)}, Link{&e.VISG, at(VISL_, i)}};
        } else if (ph.vapour) {
            k = vapourFirst;
            links = {Link{&e.MWV, at(MW_, i)}, Link{&e.RHOV, at(RHOV_, i)}, Link{&e.VISG, at(VISG_, i)},
                     Link{&e.MWL, at(MW_, i)}, Link{&e.RHOL, at(RHOV_, i)}, Link{&e.VISL, at(VISG_, i)}};
        }
        for (const Link& link : links) x.eq(kt::EqnName(k++), Equals(link.first, link.second));
    };
    // The element's remaining inputs and its three drops against point i's variables, in the
    // order they are stated; the drop it reads is DP_FRIC_C, before the element's limits.
    auto tail = [&](KT_PIPEPRESCALC& e, int i) {
        // The order of this array sets the equation names, 237 to 243 for point 0 and 265 to 271
        // for the others. The size also has to match the loop of seven below.
        return std::array<Link, 7>{Link{&e.SIGMA1, at(SIGMA1_, i)}, Link{&e.REYNO, at(REYNO_, i)},
                                   Link{&e.FTP, at(FTP_, i)},       Link{&e.LFVOL, at(LFVOL_, i)},
                                   Link{&e.DP_FRIC_C, at(DP_FR_, i)}, Link{&e.DP_ELV, at(DP_ELV_, i)},
                                   Link{&e.DP_ACC, at(DP_ACC_, i)}};
    };
    x.stmt([&] { pressureOut("KT_Eqn217", 0, 1); });
    x.stmt([&] {
        if (auto* e = element(0)) x.eq("KT_Eqn218", Equals(e->VEL, at(VEL_, 0)));
    });
    x.stmt([&] {
        if (auto* e = element(0)) phaseLinks(*e, 0, 219, 225, 231);
    });
    // Element 0's seven links are seven statements.
    for (int k = 0; k < 7; ++k)
        x.stmt([&] {
            // The lambda sees k by reference, so this depends on stmt running its body before the
            // loop moves on. The element is looked up again in each statement.
            if (auto* e = element(0)) {
                // The pair is copied because tail returns a temporary array; a reference into it
                // would dangle after this line.
                auto link = tail(*e, 0)[k];
                x.eq(kt::EqnName(237 + k), Equals(link.first, link.second));
            }
        });
    x.stmt([&] { Span(x, 1, n - 1, [&](int i) { pressureOut("KT_Eqn244", i, i + 1); }); });
    // The outlet point has no point after it, so its element's outlet pressure is tied to the
    // point's own pressure.
    x.stmt([&] { pressureOut("KT_Eqn245", n, n); });
    x.stmt([&] {
        Span(x, 1, n, [&](int i) {
            auto* e = element(i);
            // Leaves this point without stating any of its links; Span then stops because the
            // lookup has already failed the pass.
            if (!e) return;
            x.eq("KT_Eqn246", Equals(e->VEL, at(VEL_, i)));
            phaseLinks(*e, i, 247, 253, 259);
            int k = 265;
            for (auto& link : tail(*e, i)) x.eq(kt::EqnName(k++), Equals(link.first, link.second));
        });
    });

    // Each point's pressure is the previous point's less the three drops of that point's element.
    auto drop = [&](const char* name, int i) {
        x.eq(name, Equals(at(P_DROP_, i), Plus(Plus(at(DP_FR_, i), at(DP_ELV_, i)), at(DP_ACC_, i))));
    };
    // With P_ = 50 at point 0 and drops of 0.5, 0.2 and 0.1, P_DROP_ is 0.8 and point 1 is at
    // 49.2. A negative elevation drop would raise the pressure instead.
    auto step = [&](const char* name, int i) { x.eq(name, Equals(at(P_, i), Minus(at(P_, i - 1), at(P_DROP_, i - 1)))); };
    x.stmt([&] { step("KT_Eqn272", 1); });
    x.stmt([&] { drop("KT_Eqn273", 0); });
    x.stmt([&] {
        // Each turn pairs the pressure of point i with the total drop of point i-1. With the two
        // statements before it, this gives pressures for points 1 to n and drops for points 0 to
        // n-1, each stated once.
        Span(x, 2, n, [&](int i) {
            step("KT_Eqn274", i);
            drop("KT_Eqn275", i - 1);
        });
    });
    // Mass density, erosion velocity C / sqrt(rho) in product form, and the sonic velocity.
    x.stmt([&] {
        Span(x, 1, n, [&](int i) {
            // The erosion relation below needs density by mass, so the molar density is converted
            // first. With RHOM_ = 100 and CERO_VEL = 100, ERO_VEL_ is 100 / 10 = 10.
            x.eq("KT_Eqn276", Equals(at(RHOM_, i), Times(at(RHO_, i), at(MW_, i))));
            x.eq("KT_Eqn277", Equals(Times(at(ERO_VEL_, i), Sqrt(at(RHOM_, i))), CERO_VEL));
            kt::call<KTProc_PPSONIC>(x, "KT_Eqn278", 200604600, 0, [&](auto& a) {
                a.ref(at(T_, i));
                a.ref(at(P_, i));
                a.vector(Over(comps), atPoint(Z_, i));
                a.ref(at(MW_, i));
                a.ref(UOM);
                a.ref(at(SONIC_VEL_, i));
            });
        });
    });

    // The outlet port takes the last point's state.
    x.stmt([&] { x.eq("KT_Eqn279", Equals(OUT_P.F, at(F_, n))); });
    x.stmt([&] {
        x.each(kt::Both(OUT_P.ComponentList(), comps),
               [&](const char* c) { x.eq("KT_Eqn280", Equals(at(OUT_P.Z, c), at(Z_, n, c))); });
    });
    x.stmt([&] { x.eq("KT_Eqn281", Equals(OUT_P.T, at(T_, n))); });
    x.stmt([&] { x.eq("KT_Eqn282", Equals(OUT_P.H, at(H_, n))); });
    x.stmt([&] { x.eq("KT_Eqn283", Equals(OUT_P.P, at(P_, n))); });
    // The port's molar volume is the reciprocal of the outlet's molar density, again written as a
    // product: a density of 2 gives a volume of 0.5.
    x.stmt([&] { x.eq("KT_Eqn284", Equals(1.0, Times(OUT_P.V, at(RHO_, n)))); });
}

// The template bodies live in this source file, so each pass type has to be instantiated here; a
// further pass type would need its own line or it would not link. The private steps called by
// EquationSection are instantiated along with it.
template void KT_PIPE_INT::EquationSection(kt::CountPass<KT_PIPE_INT>&);
template void KT_PIPE_INT::EquationSection(kt::SymbolicPass<KT_PIPE_INT>&);
