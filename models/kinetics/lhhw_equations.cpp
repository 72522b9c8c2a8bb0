// The equation section of the LHHW kinetics, stated once for both passes.
#include "kt_procedures.h"
#include "lhhw.h"
#include "lhhw_support.h"

using namespace kt::op;
using kt::IntElem;
using kt::Over;
using kt::lhhw::CountRange;
using kt::at;
using kt::Is;

// The statements build on one another: CONC feeds the adsorption and driving-force products, these
// give RATEL, and RATEL gives RATE and QTOT. Equations are sent as one expression that is to be
// zero, mostly Minus(left, right), so a changed sign alters the meaning without any error.
template <class X>
void KT_LHHW::EquationSection(X& x)
{
    auto& comps = ComponentList();
    // A lambda, so each use builds its own expression for the absolute temperature.
    auto tk = [&] { return Plus(T, C_TO_K); };
    // exp-argument form of a temperature-dependent constant with four coefficients.
    auto form = [&](auto* a1, auto* a2, auto* a3, auto* a4) {
        // Gives the exponent alone. KT_Eqn7 ties it to a variable of its own, while KT_Eqn11 and
        // KT_Eqn12 take the exponential at once. TemperatureForm in lhhw.cpp is the numeric
        // counterpart.
        return Plus(Plus(a1, Divide(a2, tk())), Plus(Times(a3, Ln(tk())), Times(a4, tk())));
    };
    // A build-time value of reaction i, read the pass's way; a missing element fails the pass.
    auto read = [&](auto& array, int i, auto fallback) {
        // After a failure the caller still receives the fallback and carries on, so it must test
        // x.failed or a null text before using the result.
        auto* item = at(array, i);
        if (!item) {
            x.fail();
            return fallback;
        }
        return static_cast<decltype(fallback)>(x.read(*item));
    };
    auto text = [&](auto& array, int i) { return read(array, i, static_cast<const char*>(nullptr)); };
    // (CONC(c, i) + RTOL) ^ exponent(c), multiplied over the components.
    auto concProduct = [&](int i, auto&& exponent) {
        // The exponent is kept by value: the product is sent after this call returns.
        return Product(Over(comps),
                       [this, i, exponent](const char* c) { return Power(Plus(at(CONC, c, i), RTOL), exponent(c)); });
    };

    // Concentrations on each reaction's basis; a basis none of these names gets none.
    x.stmt([&] {
        x.each(Over(REACTIONS), [&](IntElem ie) {
            int i = ie;
            const char* basis = text(CBASIS, i);
            if (!basis) return;
            if (Is(basis, "Mole fraction")) {
                x.each(Over(comps), [&](const char* c) { x.eq("KT_Eqn1", Minus(at(CONC, c, i), at(Z, c, i))); });
            } else if (Is(basis, "Mass fraction")) {
                x.each(Over(comps), [&](const char* c) {
                    // A mole fraction of 0.5 with molar weight 18 in a mixture of 30 gives a mass
                    // fraction of 0.3.
                    x.eq("KT_Eqn2", Minus(at(CONC, c, i), Divide(Times(at(Z, c, i), at(MWS, c)), at(MW, i))));
                });
            } else if (Is(basis, "Molarity")) {
                x.each(Over(comps),
                       [&](const char* c) { x.eq("KT_Eqn3", Minus(at(CONC, c, i), Times(at(Z, c, i), at(RHO, i)))); });
            } else if (Is(basis, "Molality")) {
                // A missing WATERID fails the pass. A name that is not in the component list just
                // ends this reaction's turn, leaving its CONC without an equation.
                auto* waterId = kt::ptr(WATERID);
                if (!waterId) return x.fail();
                const char* w = x.read(*waterId);
                if (!SetContainsString(w, x.read(comps))) return;
                x.each(Over(comps), [&](const char* c) {
                    // Moles per kilogram of water: fractions 0.02 and 0.9 with water at 18 give 20
                    // / 16.2, about 1.23. The water fraction must not be zero.
                    x.eq("KT_Eqn4", Minus(at(CONC, c, i),
                                          Divide(Times(at(Z, c, i), KMOLE_TO_MOLE), Times(at(Z, w, i), at(MWS, w)))));
                });
            } else if (Is(basis, "Partial pressure")) {
                x.each(Over(comps), [&](const char* c) {
                    // The conversion makes these concentrations large, which is why reactions on
                    // this basis get their own DRVSCALE and ADSSCALE.
                    x.eq("KT_Eqn5", Minus(at(CONC, c, i), Times(Times(at(Z, c, i), P), BAR_TO_N_M2)));
                });
            } else if (Is(basis, "Mass concentration")) {
                x.each(Over(comps), [&](const char* c) {
                    x.eq("KT_Eqn6", Minus(at(CONC, c, i), Times(Times(at(Z, c, i), at(RHO, i)), at(MWS, c))));
                });
            }
        });
    });

    // Rate of each reaction: adsorption terms, driving force, rate constant.
    x.stmt([&] {
        x.each(Over(REACTIONS), [&](IntElem ie) {
            int i = ie;
            // The fallback 0 is also a valid count, so the test of x.failed below is what tells a
            // missing element from a reaction without terms.
            int nterms = read(NTERMS, i, 0);
            if (x.failed) return;
            // A term beyond NTERM is an element the arrays do not hold: the pass fails on it.
            x.each(CountRange{nterms}, [&](IntElem je) {
                int j = je;
                // Two steps per term: the exponent first, then its exponential in KT_Eqn8. Four
                // zero coefficients give KADTERM1 = 0 and KADTERM = 1.
                x.eq("KT_Eqn7", Minus(at(KADTERM1, i, j),
                                      form(at(KAD, i, j, 1), at(KAD, i, j, 2), at(KAD, i, j, 3), at(KAD, i, j, 4))));
                x.eq("KT_Eqn8", Minus(at(KADTERM, i, j), Exp(at(KADTERM1, i, j))));
            });
            // A sum of no terms is 0, and 0 to a negative power is infinite, so the expression is
            // tied to 1 directly.
            if (nterms == 0) {
                x.eq("KT_Eqn9", Plus(-1.0, at(ADEXPRESS, i)));
            } else {
                // Indices are captured by value because Sigma and the product inside it call these
                // lambdas after the surrounding code has moved on.
                auto terms = Sigma(CountRange{nterms}, [&, i](IntElem je) {
                    int j = je;
                    return Times(at(KADTERM, i, j),
                                 concProduct(i, [&, i, j](const char* c) { return at(AD_EXP, c, i, j); }));
                });
                // Floored at 1 before scaling. A sum of 3 with power 2 gives 9, and with ADSSCALE
                // 9 the variable is 1.
                x.eq("KT_Eqn10", Minus(at(ADEXPRESS, i),
                                       Times(Divide(1.0, at(ADSSCALE, i)), Max(1.0, Power(terms, at(ADS_POW, i))))));
            }
            x.eq("KT_Eqn11",
                 Minus(at(KDRFOR1, i), Exp(form(at(KDR1, i, 1), at(KDR1, i, 2), at(KDR1, i, 3), at(KDR1, i, 4)))));
            x.eq("KT_Eqn12",
                 Minus(at(KDRFOR2, i), Exp(form(at(KDR2, i, 1), at(KDR2, i, 2), at(KDR2, i, 3), at(KDR2, i, 4)))));
            // Both directions share DRVSCALE, although it is formed from DR_EXP1 alone. A single
            // divisor is what lets the rate equation multiply it out again.
            auto scaled = [&](auto* k, auto& exponents) {
                return Times(Divide(1.0, at(DRVSCALE, i)),
                             Times(k, concProduct(i, [&, i](const char* c) { return at(exponents, c, i); })));
            };
            // Solved for DRFORC this is the scaled KDRFOR1 part less the scaled KDRFOR2 part: 6
            // and 2 before a scale of 4 give 1.
            x.eq("KT_Eqn13",
                 Plus(at(DRFORC, i), Minus(scaled(at(KDRFOR2, i), DR_EXP2), scaled(at(KDRFOR1, i), DR_EXP1))));
            // The adsorption expression multiplies the rate instead of dividing the driving force,
            // which keeps the division out of the equation.
            auto lhs = Times(at(RATEL, i), at(ADEXPRESS, i));
            // Undoes both scalings: DRFORC was divided by DRVSCALE and ADEXPRESS by ADSSCALE. The
            // scales cancel, so they change the size of the variables but not the rate.
            auto factor = Times(Divide(at(DRVSCALE, i), at(ADSSCALE, i)), HR_TO_S);
            auto force = Times(at(V, i), at(DRFORC, i));
            auto activation = Times(1000000.0, at(ACT_ENERGY, i));
            const char* reference = text(TOTERM, i);
            if (x.failed) return;
            if (Is(reference, "Yes")) {
                // Arrhenius form about a reference temperature. At T = TO the exponential and the
                // power are both 1, so PRE_EXP is the rate constant at TO.
                auto tref = Plus(at(TO, i), C_TO_K);
                auto k =
                    Times(Times(at(PRE_EXP, i),
                                Exp(Negate(Times(Divide(activation, R), Minus(Divide(1, tk()), Divide(1, tref)))))),
                          Power(Divide(tk(), tref), at(TEMP_EXP, i)));
                x.eq("KT_Eqn14", Minus(lhs, Times(factor, Times(force, k))));
            } else {
                // Without a reference PRE_EXP is the plain pre-exponential factor, multiplied by
                // the absolute temperature to TEMP_EXP. The same number therefore means something
                // different under the two TOTERM settings.
                auto k = Times(Times(at(PRE_EXP, i), Exp(Negate(Divide(activation, Times(R, tk()))))),
                               Power(tk(), at(TEMP_EXP, i)));
                x.eq("KT_Eqn15", Minus(lhs, Times(factor, Times(force, k))));
            }
        });
    });

    // Component rates.
    x.stmt([&] {
        x.each(Over(comps), [&](const char* c) {
            // Sums over the reactions with the sign of COEF: -1 and 2 with rates 3 and 1 give -1.
            x.eq("KT_Eqn16", Minus(at(RATE, c), Sigma(Over(REACTIONS), [&, c](IntElem i) {
                                       return Times(at(COEF, c, static_cast<int>(i)), at(RATEL, static_cast<int>(i)));
                                   })));
        });
    });

    // Heats of reaction: from the component enthalpies at standard conditions with KBASE 1.
    x.stmt([&] {
        // Read through the pass because it decides which equations exist. Other values skip the
        // property calls, so HL, HV and QPROP get no equation here.
        if (x.read(KBASE) == 1) {
            auto enthalpies = [&](const char* name, int callNumber, int phase, auto& h) {
                kt::call<KTProc_PENTH_MOLAR>(x, name, callNumber, 0, [&](auto& a) {
                    a.ref(T_STD);
                    a.ref(P_STD);
                    a.value(phase);
                    a.vector(Over(comps), [&](const char* c) { return at(h, c); });
                });
            };
            // Both phases are computed whatever RPHASE says, since the reactions may differ in
            // phase.
            enthalpies("KT_Eqn17", 188213648, 0, HL);
            enthalpies("KT_Eqn18", 188214256, 1, HV);
            x.each(Over(REACTIONS), [&](IntElem ie) {
                int i = ie;
                const char* phase = text(RPHASE, i);
                if (x.failed) return;
                auto heat = [&](auto& h) {
                    // Products count positive and reactants negative: enthalpy 10 at -1 and 4 at 1
                    // give -6, a reaction that releases heat.
                    return Sigma(Over(comps), [&, i](const char* c) { return Times(at(h, c), at(COEF, c, i)); });
                };
                // Any text other than "V" takes the HL enthalpies.
                if (Is(phase, "V"))
                    x.eq("KT_Eqn19", Minus(at(QPROP, i), heat(HV)));
                else
                    x.eq("KT_Eqn20", Minus(at(QPROP, i), heat(HL)));
                const char* user = text(USERHOR, i);
                if (x.failed) return;
                if (Is(user, "No")) x.eq("KT_Eqn21", Identity(at(QH, i)));
            });
            x.each(Over(REACTIONS), [&](IntElem ie) {
                int i = ie;
                x.eq("KT_Eqn22", Minus(at(QHR, i), Plus(at(QPROP, i), at(QH, i))));
            });
        } else {
            x.each(Over(REACTIONS), [&](IntElem ie) {
                int i = ie;
                x.eq("KT_Eqn23", Minus(at(QHR, i), at(QH, i)));
            });
        }
    });

    // Duty.
    x.stmt([&] {
        // Sigma188219264 in lhhw.cpp computes the same sum numerically; change the two together.
        x.eq("KT_Eqn24", Minus(QTOT, Sigma(Over(REACTIONS), [&](IntElem i) {
                                   return Times(at(QH, static_cast<int>(i)), at(RATEL, static_cast<int>(i)));
                               })));
    });
}

// The body is visible in this source file alone, so each pass type in use has to be instantiated
// here.
template void KT_LHHW::EquationSection(kt::CountPass<KT_LHHW>&);
template void KT_LHHW::EquationSection(kt::SymbolicPass<KT_LHHW>&);
