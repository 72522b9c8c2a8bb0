/*
 * Sets up a power-law reaction rate model and states its equations, from concentrations through
 * reaction rates to component rates and heats of reaction. Assignments fills the REACTIONS set
 * first, because the later loops run over it, and then gives options and parameters their starting
 * values. The equation statements are chained through shared members: CONC feeds CONCA, CONCA
 * feeds RATEP, and RATEP feeds RATE and QTOT. The Prod and Sigma methods at the end work out the
 * matching products and sums as plain numbers from the current member values, so a changed
 * equation term must be changed there too.
 */
#include "powerlaw.h"

#include "kt_aggregates.h"
#include "kt_procedures.h"

#include <cmath>

// These macros parameterise the class implementation include below, so they have to be defined
// before it.
#define KT_CLASS KT_POWERLAW
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "powerlaw.def"
#define KT_TYPE_ID "Model POWERLAW\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(POWERLAW, KT_POWERLAW)
KT_DEFINE_WRAPPERS(KT_POWERLAW)
KT_DEFINE_ELEMENT_ARRAY(KT_POWERLAW)

namespace {

// The concentration product of reaction r, leaving out the component at position skip.
double ConcentrationProduct(KT_POWERLAW& m, int r, int skip)
{
    return kt::agg::Prod(m.ComponentList().v(), skip, [&](const char* c) {
        // The floor of 1e-35 keeps the power finite for a zero or negative concentration: with
        // exponent -1 the factor is 1e35 instead of a division by zero. The symbolic product in
        // EquationSection uses the same floor, and the two must stay equal.
        double conc = MaxReal(kt::agg::ValueOf(kt::at(m.CONCA, c, r)), 1e-35);
        return std::pow(conc, kt::agg::ValueOf(kt::at(m.EXPONENT, c, r)));
    });
}

}  // namespace

void KT_POWERLAW::Assignments(kt::Assigner& a)
{
    using kt::at;
    // Must come first, since every loop over REACTIONS below depends on it. NR = 3 gives the set
    // 1, 2, 3.
    a.set(9, REACTIONS, KT_IntSetValue(1, NR.v()));
    a.each(REACTIONS, [&](int r) {
        // An element that cannot be found is skipped here, whereas the equation section fails the
        // pass when it needs the same option.
        if (auto* e = at(TOTERM, r)) a.set(10, e->VALUE(), "No");
    });
    a.each(REACTIONS, [&](int r) {
        if (auto* e = at(USERHOR, r)) a.set(11, e->VALUE(), "No");
    });
    // Serves twice in the equations: as the threshold an exponent must exceed in KT_If7, and as
    // the amount added to the concentration in KT_Eqn8.
    a.set(12, RTOL, 1e-09);
    a.each(REACTIONS, [&](int r) { a.spec(13, at(ACT_ENERGY, r), 4); });
    a.each(REACTIONS, [&](int r) { a.spec(14, at(PRE_EXP, r), 4); });
    const XRValue& comps = ComponentList().v();
    a.each(comps, [&](const char* c) { a.each(REACTIONS, [&](int r) { a.spec(15, at(COEF, c, r), 4); }); });
    // With a coefficient of 0 a component takes no part in a reaction: its terms vanish from the
    // net rate and from the heat sums.
    a.each(comps, [&](const char* c) { a.each(REACTIONS, [&](int r) { a.set(16, at(COEF, c, r), 0); }); });
    a.each(REACTIONS, [&](int r) { a.spec(17, at(TEMP_EXP, r), 4); });
    // An exponent of 0 turns the temperature power into 1 and leaves only the exponential
    // temperature dependence.
    a.each(REACTIONS, [&](int r) { a.set(18, at(TEMP_EXP, r), 0); });
    a.each(REACTIONS, [&](int r) { a.spec(19, at(TO, r), 4); });
    // Enters the rate only where TOTERM is "Yes"; 0 then means a reference temperature of exactly
    // C_TO_K after the shift in the equations.
    a.each(REACTIONS, [&](int r) { a.set(20, at(TO, r), 0); });
    a.each(comps, [&](const char* c) { a.each(REACTIONS, [&](int r) { a.spec(21, at(EXPONENT, c, r), 4); }); });
    // An exponent of 0 makes the component's factor 1, so it drops out of the concentration
    // product whatever its concentration is.
    a.each(comps, [&](const char* c) { a.each(REACTIONS, [&](int r) { a.set(22, at(EXPONENT, c, r), 0); }); });
    a.each(REACTIONS, [&](int r) { a.spec(23, at(QHR, r), 4); });
    a.each(REACTIONS, [&](int r) { a.set(24, at(QHR, r), 0); });
    // A list without the option reads as 0; a user's locked KBASE stays.
    a.set(25, KBASE, ValueAsInteger(ComponentList().Options()("KBASE")->v()));
    // CONCA starts from CONC, the value KT_Eqn7 gives it and within RTOL of what KT_Eqn8 gives it.
    a.each(REACTIONS, [&](int r) {
        a.each(comps, [&](const char* c) {
            auto* conc = at(CONC, c, r);
            auto* conca = at(CONCA, c, r);
            if (conc && conca) a.set(26, conca->VALUE(), conc->v());
        });
    });
    // Has to follow the settings of USERHOR and KBASE above, as it reads both. It also replaces
    // the specification that statement 23 gave QHR, reaction by reaction, so it cannot move ahead
    // of that one.
    if (KBASE.v() == 1) {
        a.each(REACTIONS, [&](int r) {
            auto* user = at(USERHOR, r);
            if (!user) return;
            if (kt::Is(user->v(), "No")) a.spec(27, at(QHR, r), 1);
            else a.spec(28, at(QHR, r), 4);
        });
    }
    a.each(REACTIONS, [&](int r) { a.spec(29, at(QH, r), 1); });
}

// One body serves every pass type X. Options are read through the pass and decide which equations
// are written, while variables only appear inside the equations. Each x.stmt is one statement, and
// a return inside its lambda leaves that statement only.
template <class X>
void KT_POWERLAW::EquationSection(X& x)
{
    using namespace kt::op;
    using kt::at;
    using kt::IntElem;
    using kt::Is;
    auto& comps = ComponentList();
    auto reactions = kt::Over(REACTIONS);
    auto components = kt::Over(comps);
    // An option element read the pass's way; one that cannot be found fails the pass.
    auto option = [&](auto* element) -> const char* {
        // The null result must not be used as text, so callers check x.failed before they compare
        // it.
        if (!element) {
            x.fail();
            return nullptr;
        }
        return x.read(*element);
    };

    // Concentrations in each reaction's basis.
    x.stmt([&] {
        x.each(reactions, [&](IntElem r) {
            // The basis is chosen per reaction, so one model can mix them, for example reaction 1
            // in molarity and reaction 2 in partial pressure.
            const char* basis = option(at(CBASIS, r.value));
            if (x.failed) return;
            // Writes one CONC equation per component for the current reaction; the branches below
            // differ only in the right-hand side.
            auto each = [&](const char* name, auto rhs) {
                x.each(components, [&](const char* c) { x.eq(name, Equals(at(CONC, c, r.value), rhs(c))); });
            };
            if (Is(basis, "Mole fraction")) {
                each("KT_Eqn1", [&](const char* c) { return at(Z, c, r.value); });
            } else if (Is(basis, "Mass fraction")) {
                // Turns a mole-based fraction into a mass-based one: Z = 0.5, MWS = 18 and MW = 36
                // give 0.5 * 18 / 36 = 0.25.
                each("KT_Eqn2", [&](const char* c) { return Divide(Times(at(Z, c, r.value), at(MWS, c)), at(MW, r)); });
            } else if (Is(basis, "Molarity")) {
                each("KT_Eqn3", [&](const char* c) { return Times(at(Z, c, r.value), at(RHO, r)); });
            } else if (Is(basis, "Molality") && SetContainsString(option(kt::ptr(WATERID)), x.read(comps))) {
                // The branch is entered only if the WATERID component is in the component list,
                // because its Z and MWS form the denominator. Otherwise no later branch matches
                // the text "Molality" either, and no CONC equation is written for the reaction.
                const char* w = option(kt::ptr(WATERID));
                each("KT_Eqn4", [&](const char* c) {
                    return Divide(Times(at(Z, c, r.value), KMOLE_TO_MOLE), Times(at(Z, w, r.value), at(MWS, w)));
                });
            } else if (Is(basis, "Partial pressure")) {
                each("KT_Eqn5", [&](const char* c) { return Times(Times(at(Z, c, r.value), P), BAR_TO_N_M2); });
            } else if (Is(basis, "Mass concentration")) {
                each("KT_Eqn6", [&](const char* c) { return Times(Times(at(Z, c, r.value), at(RHO, r)), at(MWS, c)); });
            }
        });
    });

    // Concentrations entering the rate law, then each reaction's rate.
    x.stmt([&] {
        x.each(reactions, [&](IntElem r) {
            x.each(components, [&](const char* c) {
                // Both alternatives go to the pass, and the exponent decides between them. The
                // shift by RTOL tames exponents at or below zero: concentration 0 with exponent -1
                // gives 1e-9 and a factor of 1e9, where the bare floor of 1e-35 would give 1e35.
                x.cond(
                    "KT_If7", Gt(at(EXPONENT, c, r.value), RTOL),
                    [&] { x.eq("KT_Eqn7", Equals(at(CONCA, c, r.value), at(CONC, c, r.value))); },
                    [&] { x.eq("KT_Eqn8", Equals(at(CONCA, c, r.value), Plus(at(CONC, c, r.value), RTOL))); });
            });
            const char* toterm = option(at(TOTERM, r.value));
            if (x.failed) return;
            auto tk = Plus(T, C_TO_K);
            // Multiplying by V makes RATEP a total for the whole volume, not a rate per unit of
            // volume; RATE and QTOT inherit that.
            auto scale = Times(HR_TO_S, at(V, r));
            auto concentrations = Product(components, [&](const char* c) {
                return Power(Max(at(CONCA, c, r.value), 1e-35), at(EXPONENT, c, r.value));
            });
            if (Is(toterm, "Yes")) {
                // Form centred on the reference temperature. At T equal to TO the exponent is 0
                // and tk / tok is 1, so both temperature factors become 1 and PRE_EXP is the rate
                // constant at TO.
                auto tok = Plus(at(TO, r), C_TO_K);
                auto arrhenius = Exp(Negate(Times(Divide(Times(1000000.0, at(ACT_ENERGY, r)), R),
                                                  Minus(Divide(1, tk), Divide(1, tok)))));
                x.eq("KT_Eqn9", Equals(at(RATEP, r), Times(scale, Times(Times(at(PRE_EXP, r), Power(Divide(tk, tok), at(TEMP_EXP, r))),
                                                                       Times(arrhenius, concentrations)))));
            } else {
                // Form without a reference temperature. PRE_EXP means something else here than in
                // the branch above, so switching TOTERM without converting PRE_EXP changes the
                // rate. The factor on ACT_ENERGY has to be the same in both branches.
                auto arrhenius = Exp(Negate(Divide(Times(1000000.0, at(ACT_ENERGY, r)), Times(R, tk))));
                x.eq("KT_Eqn10", Equals(at(RATEP, r), Times(scale, Times(Times(at(PRE_EXP, r), Power(tk, at(TEMP_EXP, r))),
                                                                        Times(arrhenius, concentrations)))));
            }
        });
    });

    // Net rate of each component.
    x.stmt([&] {
        x.each(components, [&](const char* c) {
            // The sign comes from COEF. With RATEP = 3 and coefficients -1 and 2, the first
            // component gets -3 and the second 6.
            x.eq("KT_Eqn11",
                 Equals(at(RATE, c), Sigma(reactions, [&](IntElem r) { return Times(at(RATEP, r), at(COEF, c, r.value)); })));
        });
    });

    // Heats of reaction: from the standard component enthalpies while KBASE is 1, else the user's.
    x.stmt([&] {
        if (x.read(KBASE) == 1) {
            // Fills HL for all components, and the next call fills HV; the two differ in the flag
            // 0 or 1 and in the result vector. Both are made whatever the phases of the reactions
            // are, since each reaction picks its vector afterwards.
            kt::call<KTProc_PENTH_MOLAR>(x, "KT_Eqn12", 12, 0, [&](auto& a) {
                a.ref(T_STD);
                a.ref(P_STD);
                a.value(0);
                a.vector(components, [&](const char* c) { return at(HL, c); });
            });
            kt::call<KTProc_PENTH_MOLAR>(x, "KT_Eqn13", 13, 0, [&](auto& a) {
                a.ref(T_STD);
                a.ref(P_STD);
                a.value(1);
                a.vector(components, [&](const char* c) { return at(HV, c); });
            });
            x.each(reactions, [&](IntElem r) {
                const char* phase = option(at(RPHASE, r.value));
                const char* user = option(at(USERHOR, r.value));
                if (x.failed) return;
                // Any phase text other than "V" takes the HL sum.
                if (Is(phase, "V"))
                    x.eq("KT_Eqn14", Equals(at(QPROP, r), Sigma(components, [&](const char* c) {
                                               return Times(at(HV, c), at(COEF, c, r.value));
                                           })));
                else
                    x.eq("KT_Eqn15", Equals(at(QPROP, r), Sigma(components, [&](const char* c) {
                                               return Times(at(HL, c), at(COEF, c, r.value));
                                           })));
                // Ties QH to 0 only where the user gives no heat. For the others QH is left to
                // KT_Eqn17 as the gap between the given and the computed heat: QHR = -40 and QPROP
                // = -50 give QH = 10.
                if (Is(user, "No")) x.eq("KT_Eqn16", Equals(at(QH, r), 0));
            });
            x.each(reactions, [&](IntElem r) { x.eq("KT_Eqn17", Equals(at(QHR, r), Plus(at(QPROP, r), at(QH, r)))); });
        } else {
            // Without the enthalpy basis there is no computed part, so the whole heat goes into QH
            // and from there into QTOT.
            x.each(reactions, [&](IntElem r) { x.eq("KT_Eqn18", Equals(at(QHR, r), at(QH, r))); });
        }
    });

    // Duty of the heats of reaction, weighted by QH.
    x.stmt([&] {
        // A reaction with QH tied to 0 adds nothing here. QH = 10 and RATEP = 3 add 30.
        x.eq("KT_Eqn19", Equals(QTOT, Sigma(reactions, [&](IntElem r) { return Times(at(QH, r), at(RATEP, r)); })));
    });
}

double KT_POWERLAW::Prod188077768(KT_IntegerSetIter& reaction, int skip)
{
    return ConcentrationProduct(*this, reaction.v(), skip);
}

double KT_POWERLAW::Prod188081264(KT_IntegerSetIter& reaction, int skip)
{
    return ConcentrationProduct(*this, reaction.v(), skip);
}

// Numeric counterpart of the sum in KT_Eqn11, for one component over all reactions.
double KT_POWERLAW::Sigma188082800(KT_StringSetIter& component)
{
    const char* c = component.v();
    return kt::agg::Sigma(REACTIONS.v(), [&](int r) {
        return kt::agg::ValueOf(kt::at(COEF, c, r)) * kt::agg::ValueOf(kt::at(RATEP, r));
    });
}

// Numeric counterpart of the HV sum in KT_Eqn14; the method after it does the same with HL for
// KT_Eqn15.
double KT_POWERLAW::Sigma188085624(KT_IntegerSetIter& reaction)
{
    int r = reaction.v();
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) {
        return kt::agg::ValueOf(kt::at(COEF, c, r)) * kt::agg::ValueOf(kt::at(HV, c));
    });
}

double KT_POWERLAW::Sigma188086944(KT_IntegerSetIter& reaction)
{
    int r = reaction.v();
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) {
        return kt::agg::ValueOf(kt::at(COEF, c, r)) * kt::agg::ValueOf(kt::at(HL, c));
    });
}

// Numeric counterpart of the sum in KT_Eqn19, likewise weighted by QH and not by QHR.
double KT_POWERLAW::Sigma188089760()
{
    return kt::agg::Sigma(REACTIONS.v(), [&](int r) {
        return kt::agg::ValueOf(kt::at(QH, r)) * kt::agg::ValueOf(kt::at(RATEP, r));
    });
}
