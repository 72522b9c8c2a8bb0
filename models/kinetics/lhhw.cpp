/*
 * Sets up the model's sets, defaults and scales, and evaluates the sums and products of its
 * equations on current values. Assignments builds REACTIONS and NOTERMS, fills the arrays over
 * them and last replaces the neutral scales of partial-pressure reactions, using the first three
 * aggregate members. The order matters, since those scales read the exponents, coefficients and
 * term counts set before them. The other aggregates mirror the concentration products, component
 * rates, heats and duty of the equation section and must change along with it.
 */
#include "lhhw.h"

#include "kt_aggregates.h"
#include "lhhw_support.h"

#include <cmath>

using kt::at;
using kt::Is;
using kt::agg::ValueOf;
using kt::lhhw::valueOf;

// Read by kt_class_impl.inc, so they must stand before it; KT_ITEMS names the same list as the
// class body in the header.
#define KT_CLASS KT_LHHW
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "lhhw.def"
#define KT_TYPE_ID "Model LHHW\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(LHHW, KT_LHHW)
KT_DEFINE_WRAPPERS(KT_LHHW)

namespace
{

// The temperature form shared by the adsorption and driving-force constants, at T in kelvin.
double TemperatureForm(double a1, double a2, double a3, double a4, double tk)
{
    // Must stay equal to the exponential of the form the equation section builds. All coefficients
    // zero give 1, and a3 = 1 alone gives tk itself. The logarithm and the division need tk above
    // zero.
    return std::exp((a1 + a2 / tk) + (a3 * std::log(tk) + a4 * tk));
}

}  // namespace

void KT_LHHW::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(9, KT_KAD_SET3, KT_IntSetValue("1\":4\""), pass);
    a.indexSet(10, KT_KDR1_SET2, KT_IntSetValue("1\":4\""), pass);
    a.indexSet(11, KT_KDR2_SET2, KT_IntSetValue("1\":4\""), pass);
}

void KT_LHHW::Assignments(kt::Assigner& a)
{
    auto reactions = [&](auto&& body) { a.each(REACTIONS, body); };
    auto terms = [&](auto&& body) { a.each(NOTERMS, body); };
    auto comps = [&](auto&& body) { a.each(ComponentList(), body); };

    // REACTIONS comes before the loops that walk it; NOTERMS likewise, two steps below.
    a.set(12, REACTIONS, KT_IntSetValue(1, NR.v()));
    // NTERM is the default term count of a reaction and also the upper end of NOTERMS. A reaction
    // may be given fewer terms, but a larger count would point beyond that set.
    reactions([&](int i) { a.set(13, at(NTERMS, i), NTERM.v()); });
    a.set(14, NOTERMS, KT_IntSetValue(1, NTERM.v()));
    // The accessor needs an element to refer to; valueOf passes null on for a missing one instead
    // of dereferencing it.
    reactions([&](int i) { a.set(15, valueOf(at(TOTERM, i)), "No"); });
    reactions([&](int i) { a.set(16, valueOf(at(USERHOR, i)), "No"); });
    // Added to a concentration before it is raised to a power, so a zero concentration stays
    // finite under a negative exponent: exponent -1 gives 1e9.
    a.set(17, RTOL, 1e-09);
    reactions([&](int i) { a.spec(18, at(ACT_ENERGY, i), 4); });
    reactions([&](int i) { a.spec(19, at(PRE_EXP, i), 4); });
    comps([&](const char* c) { reactions([&](int i) { a.spec(20, at(COEF, c, i), 4); }); });
    comps([&](const char* c) { reactions([&](int i) { a.set(21, at(COEF, c, i), 0); }); });
    reactions([&](int i) { a.spec(22, at(TEMP_EXP, i), 4); });
    reactions([&](int i) { a.set(23, at(TEMP_EXP, i), 0); });
    reactions([&](int i) { a.spec(24, at(TO, i), 4); });
    reactions([&](int i) { a.set(25, at(TO, i), 0); });
    // The four coefficients run over 1..4 as written, not over the internal set.
    reactions([&](int i) {
        terms([&](int j) {
            for (int k = 1; k <= 4; ++k) a.spec(26, at(KAD, i, j, k), 4);
        });
    });
    reactions([&](int i) {
        terms([&](int j) {
            // With four zeros the term's exponent is zero and its constant is 1, at whatever
            // temperature.
            for (int k = 1; k <= 4; ++k) a.set(27, at(KAD, i, j, k), 0);
        });
    });
    reactions([&](int i) {
        for (int k = 1; k <= 4; ++k) a.spec(28, at(KDR1, i, k), 4);
    });
    reactions([&](int i) {
        for (int k = 1; k <= 4; ++k) a.set(29, at(KDR1, i, k), 0);
    });
    reactions([&](int i) {
        for (int k = 1; k <= 4; ++k) a.spec(30, at(KDR2, i, k), 4);
    });
    reactions([&](int i) {
        for (int k = 1; k <= 4; ++k) a.set(31, at(KDR2, i, k), 0);
    });
    reactions([&](int i) { a.spec(32, at(KDR1_SCALE, i), 4); });
    reactions([&](int i) { a.set(33, at(KDR1_SCALE, i), 1.0); });
    reactions([&](int i) { a.spec(34, at(KDR2_SCALE, i), 4); });
    reactions([&](int i) { a.set(35, at(KDR2_SCALE, i), 1.0); });
    reactions([&](int i) { a.spec(36, at(ADS_POW, i), 4); });
    reactions([&](int i) { a.set(37, at(ADS_POW, i), 0); });
    comps([&](const char* c) { reactions([&](int i) { terms([&](int j) { a.spec(38, at(AD_EXP, c, i, j), 4); }); }); });
    comps([&](const char* c) { reactions([&](int i) { terms([&](int j) { a.set(39, at(AD_EXP, c, i, j), 0); }); }); });
    comps([&](const char* c) { reactions([&](int i) { a.spec(40, at(DR_EXP1, c, i), 4); }); });
    comps([&](const char* c) { reactions([&](int i) { a.set(41, at(DR_EXP1, c, i), 0); }); });
    comps([&](const char* c) { reactions([&](int i) { a.spec(42, at(DR_EXP2, c, i), 4); }); });
    comps([&](const char* c) { reactions([&](int i) { a.set(43, at(DR_EXP2, c, i), 0); }); });
    reactions([&](int i) { terms([&](int j) { a.set(44, at(KADTERM1, i, j), 0); }); });
    reactions([&](int i) { a.set(45, at(ADEXPRESS, i), 0); });
    reactions([&](int i) { a.spec(46, at(QHR, i), 4); });
    reactions([&](int i) { a.set(47, at(QHR, i), 0); });
    // A list without the option reads as 0; a user's locked KBASE stays.
    a.set(48, KBASE, ValueAsInteger(ComponentList().Options()("KBASE")->v()));
    reactions([&](int i) { a.spec(49, at(DRVSCALE, i), 4); });
    // Neutral scales. They have to be set before the partial-pressure blocks below, which
    // overwrite them; reactions on another basis keep 1.0.
    reactions([&](int i) { a.set(50, at(DRVSCALE, i), 1.0); });
    reactions([&](int i) { a.spec(51, at(ADSSCALE, i), 4); });
    reactions([&](int i) { a.set(52, at(ADSSCALE, i), 1.0); });
    reactions([&](int i) { terms([&](int j) { a.spec(53, at(KADTERMSCALE, i, j), 4); }); });
    reactions([&](int i) { terms([&](int j) { a.set(54, at(KADTERMSCALE, i, j), 1.0); }); });

    // Partial-pressure reactions scale the driving force and the adsorption expression to
    // their values at the current state.
    auto partialPressure = [&](int i) {
        // A reaction without a basis element counts as not on partial pressure and keeps its
        // scales.
        auto* basis = at(CBASIS, i);
        return basis && Is(basis->v(), "Partial pressure");
    };
    {
        // An explicit iterator in place of the reactions helper, because the aggregate members
        // take the iterator and not the bare index.
        KT_IntegerSetIter over(REACTIONS.v());
        kt::EachUntilRefused(over, [&](KT_IntegerSetIter& i) {
            auto* bar = kt::ptr(BAR_TO_N_M2);
            // Concentrations on this basis hold the conversion factor once each, so it comes out
            // of the product to the sum of the exponents. Exponents 1 and 2 with a factor of 1e5
            // give 1e15.
            if (partialPressure(i.v()) && bar) a.set(55, at(DRVSCALE, i.v()), std::pow(bar->v(), Sigma100970096(i)));
        });
    }
    {
        KT_IntegerSetIter over(REACTIONS.v());
        kt::EachUntilRefused(over, [&](KT_IntegerSetIter& i) {
            if (!partialPressure(i.v())) return;
            auto* nterms = at(NTERMS, i.v());
            auto* ck = kt::ptr(C_TO_K);
            // A term the arrays do not hold leaves the adsorption scale as it was.
            bool complete = nterms && ck;
            // A missing count reads as zero terms, so the loop is skipped; complete is false then
            // as well.
            int n = nterms ? nterms->v() : 0;
            for (int j = 1; j <= n && complete; ++j) {
                double tk = T.v() + ck->v();
                double k[4];
                for (int m = 0; m < 4; ++m) {
                    auto* kad = at(KAD, i.v(), j, m + 1);
                    if (!kad) complete = false;
                    // The zero only fills the slot: complete is already false, so this term's
                    // scale is not assigned and the loop ends. Terms before it keep the scale they
                    // were given.
                    k[m] = kad ? kad->v() : 0.0;
                }
                auto* scale = at(KADTERMSCALE, i.v(), j);
                if (!scale) complete = false;
                // Has to precede ADSSCALE, as Sigma100981664 multiplies by these term scales.
                if (complete) a.set(56, scale, TemperatureForm(k[0], k[1], k[2], k[3], tk));
            }
            // Without terms the expression is 1 whatever its power, and so is its scale: the sum of
            // no terms raised to a negative power would make the scale infinite and the rate zero.
            auto* power = at(ADS_POW, i.v());
            // The floor of 1 matches the one in KT_Eqn10. A sum of 100 gives 10000 at power 2, but
            // 1 and not 0.01 at power -1.
            if (complete && power && n > 0)
                a.set(57, at(ADSSCALE, i.v()), MaxReal(1.0, std::pow(Sigma100981664(i), power->v())));
        });
    }
    // USERHOR is looked at under KBASE 1 alone; a reaction without that element keeps the QHR
    // specification made earlier.
    if (KBASE.v() == 1) {
        reactions([&](int i) {
            auto* user = at(USERHOR, i);
            if (!user) return;
            if (Is(user->v(), "No"))
                a.spec(58, at(QHR, i), 1);
            else
                a.spec(59, at(QHR, i), 4);
        });
    }
    reactions([&](int i) { a.spec(60, at(QH, i), 1); });
}

// ---- aggregate members ----

double KT_LHHW::Sigma100970096(KT_IntegerSetIter& i)
{
    // The total order of the forward driving force in reaction i, used as the exponent of the
    // pressure conversion in DRVSCALE.
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return ValueOf(at(DR_EXP1, c, i.v())); });
}

double KT_LHHW::Prod100981456(KT_IntegerSetIter& i, KT_IntegerSetIter& j, int skip)
{
    double bar = ValueOf(kt::ptr(BAR_TO_N_M2));
    // Equals the conversion factor raised to the sum of the term's exponents: 1 and 0.5 give the
    // power 1.5. With skip at 1 the second component's factor is left out.
    return kt::agg::Prod(ComponentList().v(), skip,
                         [&](const char* c) { return std::pow(bar, ValueOf(at(AD_EXP, c, i.v(), j.v()))); });
}

double KT_LHHW::Sigma100981664(KT_IntegerSetIter& i)
{
    auto* nterms = at(NTERMS, i.v());
    // Not-a-number and not zero, so a missing count cannot pass for a reaction without terms.
    if (!nterms) return std::numeric_limits<double>::quiet_NaN();
    KT_IntSetValue range(1, nterms->v());
    // An iterator instead of a plain counter, since the product member called below takes one for
    // the term.
    KT_IntegerSetIter j(range);
    double s = 0.0;
    while (j.Next()) s += ValueOf(at(KADTERMSCALE, i.v(), j.v())) * Prod100981456(i, j, -1);
    return s;
}

// Numeric twin of the concentration product inside an adsorption term. RTOL goes into the base
// here just as in the equation; without it a zero concentration with a negative exponent would be
// infinite.
double KT_LHHW::Prod188199120(KT_IntegerSetIter& i, KT_IntegerSetIter& j, int skip)
{
    double rtol = RTOL.v();
    return kt::agg::Prod(ComponentList().v(), skip, [&](const char* c) {
        return std::pow(rtol + ValueOf(at(CONC, c, i.v())), ValueOf(at(AD_EXP, c, i.v(), j.v())));
    });
}

// Sums the terms with their actual constants KADTERM and concentrations, whereas Sigma100981664
// uses the term scales and the pressure conversion. An empty range gives 0.
double KT_LHHW::Sigma188198576(KT_IntegerSetIter& i)
{
    auto* nterms = at(NTERMS, i.v());
    if (!nterms) return std::numeric_limits<double>::quiet_NaN();
    KT_IntSetValue range(1, nterms->v());
    KT_IntegerSetIter j(range);
    double s = 0.0;
    while (j.Next()) s += ValueOf(at(KADTERM, i.v(), j.v())) * Prod188199120(i, j, -1);
    return s;
}

// Pairs with KDRFOR2, the part the driving force subtracts; the next member, with DR_EXP1, pairs
// with KDRFOR1.
double KT_LHHW::Prod188204576(KT_IntegerSetIter& i, int skip)
{
    double rtol = RTOL.v();
    return kt::agg::Prod(ComponentList().v(), skip, [&](const char* c) {
        return std::pow(rtol + ValueOf(at(CONC, c, i.v())), ValueOf(at(DR_EXP2, c, i.v())));
    });
}

double KT_LHHW::Prod188206280(KT_IntegerSetIter& i, int skip)
{
    double rtol = RTOL.v();
    return kt::agg::Prod(ComponentList().v(), skip, [&](const char* c) {
        return std::pow(rtol + ValueOf(at(CONC, c, i.v())), ValueOf(at(DR_EXP1, c, i.v())));
    });
}

// Numeric twin of the sum in KT_Eqn16.
double KT_LHHW::Sigma188212304(KT_StringSetIter& c)
{
    return kt::agg::Sigma(REACTIONS.v(), [&](int i) { return ValueOf(at(COEF, c.v(), i)) * ValueOf(at(RATEL, i)); });
}

// Stoichiometric sum of the vapour enthalpies, the twin of the sum in KT_Eqn19. Enthalpies 10 and
// 4 with coefficients -1 and 1 give -6.
double KT_LHHW::Sigma188215128(KT_IntegerSetIter& i)
{
    return kt::agg::Sigma(ComponentList().v(),
                          [&](const char* c) { return ValueOf(at(HV, c)) * ValueOf(at(COEF, c, i.v())); });
}

// The same sum over HL, as in KT_Eqn20.
double KT_LHHW::Sigma188216448(KT_IntegerSetIter& i)
{
    return kt::agg::Sigma(ComponentList().v(),
                          [&](const char* c) { return ValueOf(at(HL, c)) * ValueOf(at(COEF, c, i.v())); });
}

// Numeric twin of the sum in KT_Eqn24.
double KT_LHHW::Sigma188219264()
{
    return kt::agg::Sigma(REACTIONS.v(), [&](int i) { return ValueOf(at(QH, i)) * ValueOf(at(RATEL, i)); });
}
