// Compressor head integration: option types, items, index sets, assignments and its one
// equation section for both passes.
#include "comprintegration.h"

#include "perf_curve_common.h"
#include "size_arithmetic.h"

#define KT_CLASS KT_COMPRINTEGRATION
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "comprintegration.def"
#define KT_TYPE_ID "Model COMPRINTEGRATION\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_COMPRINTEGRATIONSTEP_COMPRINTEGRATION, "Equal DelP", "Equal DelP\"Equal PRatio\"")
KT_STRING_OPTION_IMPL(KT_COMPRINTEGRATIONMETHOD_COMPRINTEGRATION, "Direct Method", "Direct Method\"N Method\"")

KT_DEFINE_EXPORTS(COMPRINTEGRATION, KT_COMPRINTEGRATION)
KT_DEFINE_WRAPPERS(KT_COMPRINTEGRATION)
KT_DEFINE_WRAPPERS(KT_COMPRINTEGRATIONSTEP_COMPRINTEGRATION)
KT_DEFINE_WRAPPERS(KT_COMPRINTEGRATIONMETHOD_COMPRINTEGRATION)

using kt::Is;
using kt::curves::EqnName;

namespace {

// The valid-phases text of the enclosing block, or null when it has none.
const char* PhasesOf(KT_External<KT_STRINGPARAMETER>& phases)
{
    // Looks the parameter up anew on each call and keeps no pointer between statements.
    auto* p = kt::ptr(phases);
    return p ? static_cast<const char*>(p->v()) : nullptr;
}

}  // namespace

// One property array per phase option: one element per interior point while its option holds.
void KT_COMPRINTEGRATION::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads the phases itself: a set is known by its own statement's reads.
    auto first = [&](const char* option) {
        const char* v = PhasesOf(VALIDPHASES);
        // Yields 1..1 while the option holds and the empty range 1..0 otherwise, also when there
        // is no phases text. An empty first set means the property array has no elements.
        return KT_IntSetValue(1, v && Is(v, option) ? 1 : 0);
    };
    // Read for each set: a size is known by what its statement read.
    auto interior = [&] { return KT_IntSetValue(2, NINTERVALS.v()); };
    // The sets come in pairs, one pair per property array: the first switches the array on, the
    // second spans the interior points. Five intervals give points 2 to 5; a single interval gives
    // 2..1, which is empty, as there is no point between the ends.
    a.indexSet(7, KT_PVAP_SET1, first("Vapor-Only"), pass);
    a.indexSet(8, KT_PVAP_SET2, interior(), pass);
    a.indexSet(9, KT_PFLASH2_SET1, first("Vapor-Liquid"), pass);
    a.indexSet(10, KT_PFLASH2_SET2, interior(), pass);
    a.indexSet(11, KT_PFLASH2W_SET1, first("Vapor-Liquid-FreeWater"), pass);
    a.indexSet(12, KT_PFLASH2W_SET2, interior(), pass);
    a.indexSet(13, KT_PFLASH3_SET1, first("Vapor-Liquid-Liquid"), pass);
    a.indexSet(14, KT_PFLASH3_SET2, interior(), pass);
}

void KT_COMPRINTEGRATION::Assignments(kt::Assigner& a)
{
    // Lower-case p as the block has always written it; the passes compare without case.
    a.set(15, INTEGRATIONSTEP, "Equal Delp");
    a.set(16, INTEGRATIONMETHOD, "Direct Method");
    // Must precede the two sets below, which are sized from it. Five intervals make points 1 to 6
    // and intervals 1 to 5.
    a.set(17, NINTERVALS, 5);
    // The 1LL makes the addition in a wider type, so the largest int does not overflow before the
    // range is limited.
    a.set(18, NPOINTS, kt::SaturatedRange(1, NINTERVALS.v() + 1LL));
    a.set(19, NINTVL, KT_IntSetValue(1, NINTERVALS.v()));
    a.spec(20, PRATIOSTEP, 4);
    // Applies to every step but the last, which has its own ratio below. With five intervals the
    // starting values multiply the pressure by 1.25 four times and by 1.375 once, about 3.36 in
    // total.
    a.set(21, PRATIOSTEP, 1.25);
    a.set(22, PRATIOLASTSTEP, 1.375);
}

double KT_COMPRINTEGRATION::Sigma188839424()
{
    const int n = NINTERVALS.v();
    // Returns before a range running from 1 down to n is built; the equation section rejects such
    // counts outright.
    if (n < 1) return 0.0;
    return kt::agg::Sigma(KT_IntSetValue(1, n), [&](int k) { return kt::agg::ValueOf(kt::at(HEAD, k)); });
}

// Point 1 is the suction and point NINTERVALS + 1 the discharge. The end points are tied to the
// model's own inlet and outlet values, interior points take their properties from a property
// sub-model, and each interval links point i with point i + 1. The numbers given to eq become
// equation names, so every block owns a range of its own.
template <class Pass>
void KT_COMPRINTEGRATION::EquationSection(Pass& x)
{
    using namespace kt::op;
    using kt::at;
    using kt::Over;
    auto& comps = ComponentList();
    auto* phases = kt::ptr(VALIDPHASES);
    // The phases text decides which equations exist, so nothing can be written without it.
    if (!phases) return x.fail();
    // No count of intervals below 1 describes a compression: with 0 the one point would be
    // tied to both ends, below 0 the discharge point does not exist.
    const int n = static_cast<int>(x.read(NINTERVALS));
    if (n < 1) return x.fail(&NINTERVALS, "NINTERVALS below 1");
    // Index of the discharge point, again added in a wider type and then limited to the int range.
    const int last = kt::SaturatedInt(n + 1LL);
    const char* v = x.read(*phases);
    const char* step = x.read(INTEGRATIONSTEP);
    const bool vaporLiquid = Is(v, "Vapor-Liquid");
    // Built once: a pass allocates nothing of its own.
    static const kt::ConstantSet<KT_StrSetValue> kThreePhases("Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"");
    const bool threePhase = !vaporLiquid && SetContainsString(v, kThreePhases) != 0;
    // Read once here and used by every interval, so all intervals compute their head by the same
    // method.
    const bool nMethod = Is(x.read(INTEGRATIONMETHOD), "N Method");

    auto eq = [&](int k, auto&& residual) { x.eq(EqnName(k), residual); };
    // Per component, c from the model's list.
    auto eachC = [&](int k, auto&& residual) { x.each(Over(comps), [&](const char* c) { eq(k, residual(c)); }); };

    // The end points' phase quantities equal the model's own suction or discharge copies.
    auto endPhases = [&](int k, int pt, bool in) {
        // A call takes 25 numbers from k on, even though one layout uses only part of them: k = 5
        // covers 5 to 29 and k = 103 covers 103 to 127. "Vapor-Only" matches neither branch and
        // gets no equations here.
        if (vaporLiquid) {
            eq(k, Equals(at(RHOL, pt), in ? RHOL_IN : RHOL_OUT));
            eq(k + 1, Equals(at(RHOV, pt), in ? RHOV_IN : RHOV_OUT));
            eq(k + 2, Equals(at(HL, pt), in ? HL_IN : HL_OUT));
            eq(k + 3, Equals(at(HV, pt), in ? HV_IN : HV_OUT));
            eq(k + 4, Equals(at(MWL, pt), in ? MWL_IN : MWL_OUT));
            eq(k + 5, Equals(at(MWV, pt), in ? MWV_IN : MWV_OUT));
            eq(k + 6, Equals(at(VF, pt), in ? VF_IN : VF_OUT));
            eq(k + 7, Equals(at(LF, pt), in ? LF_IN : LF_OUT));
            eachC(k + 8, [&](const char* c) { return Equals(at(X, pt, c), at(in ? X_IN : X_OUT, c)); });
            eachC(k + 9, [&](const char* c) { return Equals(at(Y, pt, c), at(in ? Y_IN : Y_OUT, c)); });
        } else if (threePhase) {
            // Starts at offset 10, behind the numbers of the two-phase layout, so that no name
            // belongs to both layouts.
            eq(k + 10, Equals(at(RHOL1, pt), in ? RHOL1_IN : RHOL1_OUT));
            eq(k + 11, Equals(at(RHOL2, pt), in ? RHOL2_IN : RHOL2_OUT));
            eq(k + 12, Equals(at(RHOV, pt), in ? RHOV_IN : RHOV_OUT));
            eq(k + 13, Equals(at(HL1, pt), in ? HL1_IN : HL1_OUT));
            eq(k + 14, Equals(at(HL2, pt), in ? HL2_IN : HL2_OUT));
            eq(k + 15, Equals(at(HV, pt), in ? HV_IN : HV_OUT));
            eq(k + 16, Equals(at(MWL1, pt), in ? MWL1_IN : MWL1_OUT));
            eq(k + 17, Equals(at(MWL2, pt), in ? MWL2_IN : MWL2_OUT));
            eq(k + 18, Equals(at(MWV, pt), in ? MWV_IN : MWV_OUT));
            eq(k + 19, Equals(at(VF, pt), in ? VF_IN : VF_OUT));
            eq(k + 20, Equals(at(LF1, pt), in ? LF1_IN : LF1_OUT));
            eq(k + 21, Equals(at(LF2, pt), in ? LF2_IN : LF2_OUT));
            eachC(k + 22, [&](const char* c) { return Equals(at(X1, pt, c), at(in ? X1_IN : X1_OUT, c)); });
            eachC(k + 23, [&](const char* c) { return Equals(at(X2, pt, c), at(in ? X2_IN : X2_OUT, c)); });
            eachC(k + 24, [&](const char* c) { return Equals(at(Y, pt, c), at(in ? Y_IN : Y_OUT, c)); });
        }
    };

    // The two three-phase flashes differ only in their sub-model.
    auto threePhaseBlock = [&](int k, auto* e, int i) {
        // The element exists only if the matching index sets cover this option and point; without
        // it there is nothing to connect.
        if (!e) return x.fail();
        // Each call takes 20 numbers, k to k + 19: 54 to 73 for one flash and 74 to 93 for the
        // other. An equation added here would run into the next range.
        eq(k, Equals(e->T, at(TEMP, i)));
        eq(k + 1, Equals(e->P, at(PRES, i)));
        eq(k + 2, Equals(e->VF, at(VF, i)));
        eq(k + 3, Equals(e->LF1, at(LF1, i)));
        eq(k + 4, Equals(e->LF2, at(LF2, i)));
        eq(k + 5, Equals(e->HL1, at(HL1, i)));
        eq(k + 6, Equals(e->HL2, at(HL2, i)));
        eq(k + 7, Equals(e->HV, at(HV, i)));
        eq(k + 8, Equals(e->RHOL1, at(RHOL1, i)));
        eq(k + 9, Equals(e->RHOL2, at(RHOL2, i)));
        eq(k + 10, Equals(e->RHOV, at(RHOV, i)));
        eq(k + 11, Equals(e->MWL1, at(MWL1, i)));
        eq(k + 12, Equals(e->MWL2, at(MWL2, i)));
        eq(k + 13, Equals(e->MWV, at(MWV, i)));
        eachC(k + 14, [&](const char* c) { return Equals(at(e->X1, c), at(X1, i, c)); });
        eachC(k + 15, [&](const char* c) { return Equals(at(e->X2, c), at(X2, i, c)); });
        eachC(k + 16, [&](const char* c) { return Equals(at(e->Y, c), at(Y, i, c)); });
        // Every point gets the same overall composition Z, which has no point index; only the
        // split into phases changes along the compression.
        eachC(k + 17, [&](const char* c) { return Equals(at(e->Z, c), at(Z, c)); });
        // States 1/RHO = VF/RHOV + LF1/RHOL1 + LF2/RHOL2, multiplied out so that no density is a
        // divisor. RHOV = 1, RHOL1 = 10, RHOL2 = 20 with fractions 0.5, 0.3 and 0.2 give 200 = RHO
        // * (100 + 6 + 2), so RHO is about 1.85.
        eq(k + 18, Equals(Times(Times(at(RHOV, i), at(RHOL1, i)), at(RHOL2, i)),
                          Times(at(RHO, i), Plus(Plus(Times(Times(at(RHOL1, i), at(RHOL2, i)), at(VF, i)),
                                                      Times(Times(at(RHOV, i), at(RHOL2, i)), at(LF1, i))),
                                                 Times(Times(at(RHOV, i), at(RHOL1, i)), at(LF2, i))))));
        // The mixture enthalpy is the sum of the phase enthalpies weighted by the phase fractions.
        eq(k + 19, Equals(at(H, i), Plus(Plus(Times(at(VF, i), at(HV, i)), Times(at(LF1, i), at(HL1, i))),
                                         Times(at(LF2, i), at(HL2, i)))));
    };

    auto propertyBlock = [&](int i) {
        if (Is(v, "Vapor-Only")) {
            auto* e = at(PVAP, 1, i);
            if (!e) return x.fail();
            eq(34, Equals(e->H, at(H, i)));
            eq(35, Equals(e->T, at(TEMP, i)));
            eq(36, Equals(e->P, at(PRES, i)));
            // With a single phase the vapor density is the mixture density, so no closure
            // equations are needed as in the other options.
            eq(37, Equals(e->RHOV, at(RHO, i)));
            eachC(38, [&](const char* c) { return Equals(at(e->Z, c), at(Z, c)); });
        } else if (vaporLiquid) {
            // The first index is the single element of the option's set, the second is the point
            // number.
            auto* e = at(PFLASH2, 1, i);
            if (!e) return x.fail();
            eq(39, Equals(e->T, at(TEMP, i)));
            eq(40, Equals(e->P, at(PRES, i)));
            eq(41, Equals(e->VF, at(VF, i)));
            eq(42, Equals(e->LF, at(LF, i)));
            eq(43, Equals(e->HL, at(HL, i)));
            eq(44, Equals(e->HV, at(HV, i)));
            eq(45, Equals(e->RHOL, at(RHOL, i)));
            eq(46, Equals(e->RHOV, at(RHOV, i)));
            eq(47, Equals(e->MWL, at(MWL, i)));
            eq(48, Equals(e->MWV, at(MWV, i)));
            eachC(49, [&](const char* c) { return Equals(at(e->X, c), at(X, i, c)); });
            eachC(50, [&](const char* c) { return Equals(at(e->Y, c), at(Y, i, c)); });
            eachC(51, [&](const char* c) { return Equals(at(e->Z, c), at(Z, c)); });
            // The density closure takes 1 - VF, the enthalpy LF, as the block states them.
            eq(52, Equals(Times(at(RHOV, i), at(RHOL, i)),
                          Times(at(RHO, i), Plus(Times(at(RHOL, i), at(VF, i)), Times(at(RHOV, i), Minus(1, at(VF, i)))))));
            eq(53, Equals(at(H, i), Plus(Times(at(VF, i), at(HV, i)), Times(at(LF, i), at(HL, i)))));
        } else if (Is(v, "Vapor-Liquid-FreeWater")) {
            threePhaseBlock(54, at(PFLASH2W, 1, i), i);
        } else if (Is(v, "Vapor-Liquid-Liquid")) {
            threePhaseBlock(74, at(PFLASH3, 1, i), i);
        }
    };

    auto intervalBlock = [&](int i) {
        // Value at the end of the interval over the value at its start; it needs point i + 1, so
        // the block is valid only for i below last.
        auto ratio = [&](auto& a) { return Divide(at(a, i + 1), at(a, i)); };
        auto zt = [&](int p) { return Times(at(ZC, p), Plus(at(TEMP, p), UCF12)); };
        // The polytropic exponent from the two end states: a pressure ratio of 2 and a density
        // ratio of 1.6 give 0.693 / 0.470, about 1.47. The added EPS keeps the divisor from being
        // exactly ln(1) = 0 when both densities are equal.
        eq(94, Equals(at(N, i), Divide(Ln(Plus(ratio(PRES), EPS)), Ln(Plus(ratio(RHO), EPS)))));
        // Defines NR as (N - 1) / N without dividing: N = 1.4 gives 0.4 / 1.4, about 0.286. It is
        // written for both methods, though only the N method uses it in the head.
        eq(95, Equals(Times(at(NR, i), at(N, i)), Plus(-1.0, at(N, i))));
        // The N method raises the pressure ratio to NR and takes zt at the start of the interval
        // only. The direct method uses the logarithm of the ratio and the mean of zt at both ends,
        // hence its factor 0.5.
        if (nMethod)
            eq(96, Equals(Times(at(HEAD, i), at(NR, i)),
                          Times(Times(Divide(UEC4, MW), zt(i)), Plus(-1.0, Power(ratio(PRES), at(NR, i))))));
        else
            eq(97, Equals(at(HEAD, i), Times(Times(Divide(Times(0.5, UEC4), MW), Plus(zt(i), zt(i + 1))),
                                             Ln(Plus(ratio(PRES), EPS)))));
        // A second expression for the same head, from the enthalpy rise times PEFF. Together with
        // the equation above it ties the enthalpy at point i + 1 to the compression path.
        eq(98, Equals(at(HEAD, i), Divide(Times(Times(PEFF, Minus(at(H, i + 1), at(H, i))), UCF18), MW)));
    };

    // Point 1 gets its pressure from here and not from a step equation, which is why the step
    // tests below require i > 1.
    x.stmt([&] { eq(1, Equals(at(PRES, 1), P_IN)); });
    x.stmt([&] { eq(2, Equals(at(TEMP, 1), T_IN)); });
    x.stmt([&] { eq(3, Equals(at(RHO, 1), RHO_IN)); });
    x.stmt([&] { eq(4, Equals(at(H, 1), H_IN)); });
    x.stmt([&] { endPhases(5, 1, true); });
    x.stmt([&] {
        x.each(Over(NPOINTS), [&](int i) {
            // The same DELP applies to all steps, and equation 99 fixes the last pressure. From 1
            // to 6 in five intervals DELP comes out as 1.
            if (Is(step, "Equal DelP") && i > 1) eq(30, Equals(at(PRES, i), Plus(at(PRES, i - 1), DELP)));
            else if (Is(step, "Equal PRatio") && i > 1 && i < last)
                eq(31, Equals(at(PRES, i), Times(at(PRES, i - 1), PRATIOSTEP)));
            else if (Is(step, "Equal PRatio") && i == last)
                eq(32, Equals(at(PRES, i), Times(at(PRES, i - 1), PRATIOLASTSTEP)));
            // Defines the compressibility ZC at every point, both ends included, because the head
            // equations use it at either end of an interval. It is written as a product, so a zero
            // density causes no division.
            eq(33, Equals(Times(Times(at(ZC, i), at(RHO, i)), Times(Times(UEC4, UCF15), Plus(at(TEMP, i), UCF12))),
                          Times(at(PRES, i), UCF3)));
            // The end points are left out because endPhases and the inlet and outlet equations
            // supply their values. With five intervals this runs for points 2 to 5.
            if (i > 1 && i < last) propertyBlock(i);
            // Stops one short of the last point, since an interval reads point i + 1: six points
            // make five intervals.
            if (i < last) intervalBlock(i);
        });
    });
    // Closes the chain of pressure steps: the stepped pressure of the last point must meet P_OUT,
    // which determines the step size or ratio left open.
    x.stmt([&] { eq(99, Equals(at(PRES, last), P_OUT)); });
    x.stmt([&] { eq(100, Equals(at(TEMP, last), T_OUT)); });
    x.stmt([&] { eq(101, Equals(at(RHO, last), RHO_OUT)); });
    x.stmt([&] { eq(102, Equals(at(H, last), H_OUT)); });
    // Uses the same layout as the suction call with base 103, which ends at 127, just before the
    // head sum at 128.
    x.stmt([&] { endPhases(103, last, false); });
    // Over 1..NINTERVALS as the value stands now, not over NINTVL.
    x.stmt([&] { eq(128, Equals(POLYHEAD, Sigma(kt::UpTo(NINTERVALS), [&](int k) { return at(HEAD, k); }))); });
}
