/*
 * Builds the pressure-gradient equations of one pipe element. EquationSection reads the phase and
 * holdup texts first, and these choose the equations for mixture viscosity, gas velocity, mixture
 * density and elevation. Between them two external procedures are called: the first works on
 * holdup, friction and acceleration, and its DP_FRIC_C is passed on to the second together with
 * the limits DPMIN and DPMAX. ML_FAC links the first call to the mixture density, which in turn
 * enters the elevation term.
 */
#include "pipeprescalc.h"

#include "kt_procedures.h"

using namespace kt::op;

#define KT_CLASS KT_PIPEPRESCALC
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipeprescalc.def"
#define KT_TYPE_ID "Model PIPEPRESCALC\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PIPEPRESCALC, KT_PIPEPRESCALC)
KT_DEFINE_WRAPPERS(KT_PIPEPRESCALC)
KT_DEFINE_ELEMENT_ARRAY(KT_PIPEPRESCALC)

// The pipe binds the flow state; only the packed-bed data (read by the newer routine alone) and
// the bounds of the velocities and the Reynolds number are the element's own.
void KT_PIPEPRESCALC::Assignments(kt::Assigner& a)
{
    // This default lies below the 20 tested in EquationSection, so the older routine without
    // packed-bed data is used until another version is set.
    a.set(7, BLOCKVERSION, "13.2");
    a.fix(8, VOIDAGE, 1.0);
    a.spec(10, DIA_PART, 4);
    a.fix(11, SPHERICITY, 1.0);
    a.set(13, REYNO.LOWER(), 0.0);
    a.set(14, VEL.LOWER(), 0.0);
    a.set(15, VEL_GAS.LOWER(), 0.0);
}

template <class Pass>
void KT_PIPEPRESCALC::EquationSection(Pass& x)
{
    using kt::Is;
    auto* phases = kt::ptr(VALIDPHASES);
    auto* holdup = kt::ptr(HLDTYP);
    if (!phases || !holdup) return x.fail();
    const char* v = x.read(*phases);
    const char* h = x.read(*holdup);

    x.stmt([&] {
        if (Is(v, "Vapor-Only")) {
            x.eq("KT_Eqn1", Equals(VISMX, VISG));
            x.eq("KT_Eqn2", Equals(VEL_GAS, VEL));
        } else if (Is(v, "Liquid-Only") || Is(v, "Liquid-FreeWater")) {
            x.eq("KT_Eqn3", Equals(VISMX, VISL));
        } else if (Is(v, "Vapor-Liquid") || Is(v, "Vapor-Liquid-Liquid") || Is(v, "Vapor-Liquid-FreeWater")) {
            // Volume-weighted mean: LFVOL 0.25 with VISL 1 and VISG 0.02 gives 0.25 + 0.015 =
            // 0.265. The gas share of the velocity follows the same split, so VEL 4 gives VEL_GAS
            // 3.
            x.eq("KT_Eqn4", Equals(VISMX, Plus(Times(LFVOL, VISL), Times(Minus(1.0, LFVOL), VISG))));
            x.eq("KT_Eqn5", Equals(VEL_GAS, Times(Minus(1.0, LFVOL), VEL)));
        }
    });
    x.stmt([&] { x.eq("KT_Eqn6", Equals(RHOML, Times(RHOL, MWL))); });
    x.stmt([&] { x.eq("KT_Eqn7", Equals(RHOMV, Times(RHOV, MWV))); });
    // Holdup, friction and acceleration from one routine; from version 20 on it also takes the
    // packed-bed data.
    x.stmt([&] {
        auto arguments = [&](auto& a, bool packedBed) {
            a.ref(DIAM);
            a.ref(DX);
            a.ref(EFF);
            a.ref(ANGLE);
            a.ref(RELRUF);
            // The packed-bed references belong between RELRUF and VEL. Keeping both calls on one
            // list stops their common arguments from drifting apart.
            if (packedBed) {
                a.ref(VOIDAGE);
                a.ref(DIA_PART);
                a.ref(SPHERICITY);
            }
            a.ref(VEL);
            a.ref(P_OUT);
            a.ref(LFVOL);
            a.ref(RHOML);
            a.ref(RHOMV);
            a.ref(SIGMA1);
            a.ref(VISL);
            a.ref(VISG);
            a.ref(HLDTYP);
            a.ref(FRICTYP);
            a.ref(ML_FAC);
            a.ref(DP_FRIC_C);
            a.ref(DP_ACC);
        };
        if (StringToInteger(x.read(BLOCKVERSION)) >= 20)
            kt::call<KTProc_PPIPINT3>(x, "KT_Eqn9", 198970200, 0, [&](auto& a) { arguments(a, true); });
        else
            kt::call<KTProc_PPIPINT>(x, "KT_Eqn8", 198970100, 0, [&](auto& a) { arguments(a, false); });
    });
    x.stmt([&] {
        kt::call<KTProc_PLIMIT>(x, "KT_Eqn10", 198970300, 0, [&](auto& a) {
            a.ref(DP_FRIC_C);
            a.ref(DPMIN);
            a.ref(DPMAX);
            a.ref(DP_FR);
        });
    });
    // Lockhart-Martinelli never lets the holdup fall below the no-slip fraction.
    x.stmt([&] {
        auto mixture = [&](auto& holdupFraction) {
            return Equals(RHOM, Plus(Times(holdupFraction, RHOML), Times(Minus(1, holdupFraction), RHOMV)));
        };
        if (Is(h, "Lockhart-Martinelli")) {
            // The holdup text is settled while building, but this comparison is between variables,
            // so both branches are handed over with it. For ML_FAC 0.2, LFVOL 0.3, RHOML 800 and
            // RHOMV 10 the first branch holds and RHOM is 0.3 * 800 + 0.7 * 10 = 247; ML_FAC would
            // have given 168.
            x.cond(
                "KT_If6", Lt(ML_FAC, LFVOL), [&] { x.eq("KT_Eqn11", mixture(LFVOL)); },
                [&] { x.eq("KT_Eqn12", mixture(ML_FAC)); });
        } else {
            x.eq("KT_Eqn13", mixture(ML_FAC));
        }
    });
    x.stmt([&] {
        // Slack holdup drops the elevation term whatever the angle; otherwise the sine makes it
        // zero for a level element and turns its sign with the slope.
        if (Is(h, "Slack"))
            x.eq("KT_Eqn14", Equals(DP_ELV, 0));
        else
            x.eq("KT_Eqn15", Equals(DP_ELV, Divide(Times(Times(DX, UEC1), Times(RHOM, Sin(ANGLE))), UCF3)));
    });
}
