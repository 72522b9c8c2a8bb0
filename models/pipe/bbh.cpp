/*
 * Works out the fraction of a pipe filled by liquid from the velocity, the input liquid fraction
 * LAMDA, the fluid properties and the inclination. Assignments supplies unit factors, solver
 * bounds and SINPHI; EquationSection converts the SI inputs, forms the Froude number NFR and the
 * liquid velocity number NLV, and places the flow among boundaries that depend on LAMDA. The
 * holdups HL1, HL2 and HL3 of the single patterns are then blended into HL. The equations hold
 * simultaneously, so some use variables that are stated only further down.
 */
#include "bbh.h"

#include <cmath>

using namespace kt::op;

// These macros parameterise kt_class_impl.inc and so must precede its include; class, base and
// item list match those in bbh.h.
#define KT_CLASS KT_BBH
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "bbh.def"
#define KT_TYPE_ID "Model BBH\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(BBH, KT_BBH)
KT_DEFINE_WRAPPERS(KT_BBH)

void KT_BBH::Assignments(kt::Assigner& a)
{
    // The correlation works in feet, pounds mass and seconds.
    a.set(1, ZLCONV, 0.3048);
    a.set(2, RCONV, 0.062428);
    a.set(3, VCONV, 1488.2);
    a.set(4, SCONV, 2.204634);
    a.set(5, PCONST_GSUBC, 32.174);
    // EPS and the LINE bounds below belong together. At LAMDA = 0 the logarithm of LAMDA + EPS is
    // -5, giving LINE1 = 0.99, LINE2 = 9.31, LINE3 = 6.26 and LINE4 = 33.39, all just inside their
    // limits; a tenfold smaller EPS would push them outside.
    a.set(6, EPS, 1e-05);
    a.set(7, VMIX.LOWER(), 1e-05);
    // Stays below the smallest value KT_Eqn5 can give, about 3.3e-10 at zero velocity and LAMDA =
    // 0.
    a.set(8, VSL.LOWER(), 1e-10);
    a.set(9, NFR.LOWER(), 1e-12);
    a.set(10, NLV.LOWER(), 1e-12);
    // The boundaries are decimal logarithms, the holdups and switch weights may overshoot
    // while the solver moves.
    a.set(11, LINE1.LOWER(), 0.9);
    a.set(12, LINE1.UPPER(), 3);
    a.set(13, LINE2.LOWER(), -3.5);
    a.set(14, LINE2.UPPER(), 10);
    a.set(15, LINE3.LOWER(), -1.5);
    a.set(16, LINE3.UPPER(), 7);
    a.set(17, LINE4.LOWER(), -0.5);
    a.set(18, LINE4.UPPER(), 35);
    a.set(19, XTEMP.LOWER(), 1e-10);
    a.set(20, HL1.LOWER(), -1000);
    a.set(21, HL1.UPPER(), 1000);
    a.set(22, XTEMP2.LOWER(), 1e-10);
    a.set(23, HL2.LOWER(), -1000);
    a.set(24, HL2.UPPER(), 1000);
    a.set(25, PI, 3.141592653);
    a.set(26, NFR_LINE1_AV.LOWER(), -100);
    a.set(27, NFR_LINE1_AV.UPPER(), 100);
    a.set(28, NFR_LINE2_AV.LOWER(), -100);
    a.set(29, NFR_LINE2_AV.UPPER(), 100);
    a.set(30, NFR_LINE3_AV.LOWER(), -100);
    a.set(31, NFR_LINE3_AV.UPPER(), 100);
    a.set(32, NFR_BORDER_AV.LOWER(), -100);
    a.set(33, NFR_BORDER_AV.UPPER(), 100);
    a.set(34, LAMDA_AV.LOWER(), -100);
    a.set(35, LAMDA_AV.UPPER(), 100);
    a.set(36, NFR_MIN_AV.LOWER(), -100);
    a.set(37, NFR_MIN_AV.UPPER(), 100);
    a.set(38, HL3.LOWER(), -1000);
    a.set(39, HL3.UPPER(), 1000);
    a.set(40, XTEMP1.LOWER(), 1e-10);
    a.set(41, HL4.LOWER(), -1000);
    a.set(42, HL4.UPPER(), 1000);
    a.set(43, HLA.LOWER(), -1000);
    a.set(44, HLA.UPPER(), 1000);
    a.set(45, HLB.LOWER(), -1000);
    a.set(46, HLB.UPPER(), 1000);
    // The inclination term of the correction: sin(1.8 theta) - sin^3(1.8 theta) / 3.
    const double theta = THETA.v();
    // The angle is in radians: 0.1 gives 0.1790 - 0.0019 = 0.1771. A horizontal pipe gives 0,
    // which turns every inclination correction into 1.
    a.set(47, SINPHI, std::sin(theta * 1.8) - std::pow(std::sin(theta * 1.8), 3.0) * 0.3333333333333333);
}

template <class Pass>
void KT_BBH::EquationSection(Pass& x)
{
    auto lambda = [&] { return Plus(LAMDA, EPS); };
    auto tenTo = [&](auto& line) { return Power(10, line); };
    // A weight passing smoothly from 0 to 1 as x passes x0, over the band width b.
    auto weight = [&](auto&& difference, auto& b) { return Times(0.5, Plus(1, Sigmoid(Divide(difference, b)))); };
    // Beggs and Brill: a psi lambda (lambda + eps)^-d / Fr^c.
    auto holdup = [&](double a, auto&& psiLambda, double d, double c) {
        // With a = 0.98, psi = 1, LAMDA = 0.1, d = 0.5154, Fr = 1 this is 0.98 * 0.1^0.4846 =
        // 0.321. Keeping LAMDA itself as a factor makes the holdup exactly 0 without liquid, while
        // eps keeps the negative power finite.
        return Divide(Times(a, Times(psiLambda, Power(lambda(), -d))), Power(NFR, c));
    };
    auto lnLambda = [&] { return Ln(Plus(1e-10, LAMDA)); };
    auto correction = [&](auto&& terms) { return Plus(1.0, Times(Times(SINPHI, Minus(1.0, LAMDA)), terms)); };

    x.stmt([&] { x.eq("KT_Eqn1", Equals(DIAM, Divide(DIAMSI, ZLCONV))); });
    // The magnitude makes the holdup independent of flow direction, and the small offset keeps the
    // Froude number above zero at standstill.
    x.stmt([&] { x.eq("KT_Eqn2", Equals(VMIX, Divide(Plus(1e-05, Abs(VELSI)), ZLCONV))); });
    // The 1/60 on both sides cancels; it scales the residual, not the density.
    x.stmt([&] { x.eq("KT_Eqn3", Equals(Times(0.016666666666666666, DENL), Times(0.016666666666666666, Times(RHOLSI, RCONV)))); });
    // The floor keeps the division by SIG in KT_Eqn7 finite.
    x.stmt([&] { x.eq("KT_Eqn4", Equals(SIG, Times(Max(1e-05, SIGMASI), SCONV))); });
    x.stmt([&] { x.eq("KT_Eqn5", Equals(VSL, Times(VMIX, lambda()))); });
    x.stmt([&] { x.eq("KT_Eqn6", Equals(NFR, Divide(Sqr(VMIX), Times(PCONST_GSUBC, DIAM)))); });
    x.stmt([&] { x.eq("KT_Eqn7", Equals(NLV, Times(VSL, Power(Divide(DENL, Times(PCONST_GSUBC, SIG)), 0.25)))); });
    // The pattern boundaries as decimal logarithms; the last three state LINE = -(...).
    x.stmt([&] { x.eq("KT_Eqn8", Equals(LINE1, Plus(2.499687083, Times(0.302, Log10(lambda()))))); });
    x.stmt([&] { x.eq("KT_Eqn9", Equals(LINE2, Negate(Plus(3.033764376, Times(2.4684, Log10(lambda())))))); });
    x.stmt([&] { x.eq("KT_Eqn10", Equals(LINE3, Negate(Plus(1.0, Times(1.4516, Log10(lambda())))))); });
    x.stmt([&] { x.eq("KT_Eqn11", Equals(LINE4, Negate(Plus(0.301029996, Times(6.738, Log10(lambda())))))); });
    x.stmt([&] {
        // AX is 1 at the LINE2 boundary and 0 at LINE3. For LAMDA = 0.1 these lie at Fr = 0.272
        // and 2.83, so Fr = 1 gives 1.83 / 2.56 = 0.715. The boundaries cross near LAMDA = 0.01,
        // where EPS prevents a division by zero.
        x.eq("KT_Eqn12", Equals(AX, Divide(Abs(Minus(tenTo(LINE3), NFR)),
                                           Plus(Abs(Minus(tenTo(LINE3), tenTo(LINE2))), EPS))));
    });
    x.stmt([&] { x.eq("KT_Eqn13", Equals(HL4, Plus(Times(AX, HL1), Times(Minus(1.0, AX), HL2)))); });
    x.stmt([&] {
        // The two boundaries nearly meet at the switch, both at Fr of about 240 for LAMDA = 0.4,
        // so changing arms causes hardly any jump.
        x.cond(
            "KT_If1", Gt(LAMDA, 0.4),
            [&] { x.eq("KT_Eqn14", Equals(NFR_BORDER_AV, weight(Minus(NFR, tenTo(LINE4)), NFR_BW))); },
            [&] { x.eq("KT_Eqn15", Equals(NFR_BORDER_AV, weight(Minus(NFR, tenTo(LINE1)), NFR_BW))); });
    });
    x.stmt([&] { x.eq("KT_Eqn16", Equals(NFR_LINE1_AV, weight(Minus(NFR, tenTo(LINE1)), NFR_BW))); });
    x.stmt([&] { x.eq("KT_Eqn17", Equals(NFR_LINE2_AV, weight(Minus(NFR, tenTo(LINE2)), NFR_BW))); });
    x.stmt([&] { x.eq("KT_Eqn18", Equals(NFR_LINE3_AV, weight(Minus(NFR, tenTo(LINE3)), NFR_BW))); });
    x.stmt([&] { x.eq("KT_Eqn19", Equals(LAMDA_AV, weight(Plus(-0.01, LAMDA), LAMDA_BW))); });
    x.stmt([&] { x.eq("KT_Eqn20", Equals(HLA, Plus(Times(Minus(1, NFR_LINE1_AV), HL1), Times(NFR_LINE1_AV, HL3)))); });
    x.stmt([&] {
        // The four weights telescope to 1 whatever the switch values; a changed term needs its
        // neighbour changed too.
        x.eq("KT_Eqn21", Equals(HLB, Plus(Plus(Times(Minus(1, NFR_LINE2_AV), HL1), Times(Minus(NFR_LINE2_AV, NFR_LINE3_AV), HL4)),
                                          Plus(Times(Minus(NFR_LINE3_AV, NFR_BORDER_AV), HL2), Times(NFR_BORDER_AV, HL3)))));
    });
    x.stmt([&] { x.eq("KT_Eqn22", Equals(HL, Min(1, Plus(Times(Minus(1, LAMDA_AV), HLA), Times(LAMDA_AV, HLB))))); });
    // Downhill the three patterns share one correction; otherwise the distributed pattern has
    // none. A NaN angle is not below zero.
    x.stmt([&] {
        // This is a plain branch on the angle's current value, so a pass states one arm only. Both
        // arms must define HL1, HL2 and HL3, which the blending above needs.
        if (x.read(THETA) < 0.0) {
            x.eq("KT_Eqn23",
                 Equals(PSI, correction(Minus(Minus(Plus(Ln(4.7), Times(0.1244, Ln(NLV))), Times(0.3692, lnLambda())),
                                              Times(0.5056, Ln(NFR))))));
            x.eq("KT_Eqn24", Equals(HL1, holdup(0.98, Times(PSI, LAMDA), 0.5154, 0.0868)));
            x.eq("KT_Eqn25", Equals(HL3, holdup(1.065, Times(PSI, LAMDA), 0.4176, 0.0609)));
            x.eq("KT_Eqn26", Equals(HL2, holdup(0.845, Times(PSI, LAMDA), 0.4649, 0.0173)));
        } else {
            x.eq("KT_Eqn27", Equals(HL3, holdup(1.065, LAMDA, 0.4176, 0.0609)));
            x.eq("KT_Eqn28",
                 Equals(HL2, holdup(0.845,
                                    Times(correction(Plus(Plus(Minus(Ln(2.96), Times(0.4473, Ln(NLV))), Times(0.305, lnLambda())),
                                                          Times(0.0978, Ln(NFR)))),
                                          LAMDA),
                                    0.4649, 0.0173)));
            // The terms are the logarithm of 0.011 NLV^3.539 / (lambda^3.768 Fr^1.614), written as
            // a sum.
            x.eq("KT_Eqn29",
                 Equals(HL1, holdup(0.98,
                                    Times(correction(Minus(Minus(Plus(Ln(0.011), Times(3.539, Ln(NLV))), Times(3.768, lnLambda())),
                                                           Times(1.614, Ln(NFR)))),
                                          LAMDA),
                                    0.5154, 0.0868)));
        }
    });
}
