#include "lhhw.h"

#include "kt_aggregates.h"
#include "lhhw_support.h"

#include <cmath>

using kt::lhhw::el;
using kt::lhhw::Is;
using kt::lhhw::ValueOf;
using kt::lhhw::valueOf;

#define KT_CLASS KT_LHHW
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "lhhw.def"
#define KT_TYPE_ID "Model LHHW\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(LHHW, KT_LHHW)
template class KT_External<KT_LHHW>;
template class KT_Virtual<KT_LHHW>;

namespace
{

// The elements of a set's current value, in its order.
template <class F>
void EachInt(const KT_Set& set, F&& body)
{
    KT_IntegerSetIter it(set.v());
    while (it.Next()) body(it.v());
}

template <class F>
void EachText(const KT_Set& set, F&& body)
{
    KT_StringSetIter it(set.v());
    while (it.Next()) body(it.v());
}

// The temperature form shared by the adsorption and driving-force constants, at T in kelvin.
double TemperatureForm(double a1, double a2, double a3, double a4, double tk)
{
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
    auto reactions = [&](auto&& body) { EachInt(REACTIONS, body); };
    auto terms = [&](auto&& body) { EachInt(NOTERMS, body); };
    auto comps = [&](auto&& body) { EachText(ComponentList(), body); };

    a.set(12, REACTIONS, KT_IntSetValue(1, NR.v()));
    reactions([&](int i) { a.set(13, el(NTERMS, i), NTERM.v()); });
    a.set(14, NOTERMS, KT_IntSetValue(1, NTERM.v()));
    reactions([&](int i) { a.set(15, valueOf(el(TOTERM, i)), "No"); });
    reactions([&](int i) { a.set(16, valueOf(el(USERHOR, i)), "No"); });
    a.set(17, RTOL, 1e-09);
    reactions([&](int i) { a.spec(18, el(ACT_ENERGY, i), 4); });
    reactions([&](int i) { a.spec(19, el(PRE_EXP, i), 4); });
    comps([&](const char* c) { reactions([&](int i) { a.spec(20, el(COEF, c, i), 4); }); });
    comps([&](const char* c) { reactions([&](int i) { a.set(21, el(COEF, c, i), 0); }); });
    reactions([&](int i) { a.spec(22, el(TEMP_EXP, i), 4); });
    reactions([&](int i) { a.set(23, el(TEMP_EXP, i), 0); });
    reactions([&](int i) { a.spec(24, el(TO, i), 4); });
    reactions([&](int i) { a.set(25, el(TO, i), 0); });
    // The four coefficients run over 1..4 as written, not over the internal set.
    reactions([&](int i) {
        terms([&](int j) {
            for (int k = 1; k <= 4; ++k) a.spec(26, el(KAD, i, j, k), 4);
        });
    });
    reactions([&](int i) {
        terms([&](int j) {
            for (int k = 1; k <= 4; ++k) a.set(27, el(KAD, i, j, k), 0);
        });
    });
    reactions([&](int i) {
        for (int k = 1; k <= 4; ++k) a.spec(28, el(KDR1, i, k), 4);
    });
    reactions([&](int i) {
        for (int k = 1; k <= 4; ++k) a.set(29, el(KDR1, i, k), 0);
    });
    reactions([&](int i) {
        for (int k = 1; k <= 4; ++k) a.spec(30, el(KDR2, i, k), 4);
    });
    reactions([&](int i) {
        for (int k = 1; k <= 4; ++k) a.set(31, el(KDR2, i, k), 0);
    });
    reactions([&](int i) { a.spec(32, el(KDR1_SCALE, i), 4); });
    reactions([&](int i) { a.set(33, el(KDR1_SCALE, i), 1.0); });
    reactions([&](int i) { a.spec(34, el(KDR2_SCALE, i), 4); });
    reactions([&](int i) { a.set(35, el(KDR2_SCALE, i), 1.0); });
    reactions([&](int i) { a.spec(36, el(ADS_POW, i), 4); });
    reactions([&](int i) { a.set(37, el(ADS_POW, i), 0); });
    comps([&](const char* c) { reactions([&](int i) { terms([&](int j) { a.spec(38, el(AD_EXP, c, i, j), 4); }); }); });
    comps([&](const char* c) { reactions([&](int i) { terms([&](int j) { a.set(39, el(AD_EXP, c, i, j), 0); }); }); });
    comps([&](const char* c) { reactions([&](int i) { a.spec(40, el(DR_EXP1, c, i), 4); }); });
    comps([&](const char* c) { reactions([&](int i) { a.set(41, el(DR_EXP1, c, i), 0); }); });
    comps([&](const char* c) { reactions([&](int i) { a.spec(42, el(DR_EXP2, c, i), 4); }); });
    comps([&](const char* c) { reactions([&](int i) { a.set(43, el(DR_EXP2, c, i), 0); }); });
    reactions([&](int i) { terms([&](int j) { a.set(44, el(KADTERM1, i, j), 0); }); });
    reactions([&](int i) { a.set(45, el(ADEXPRESS, i), 0); });
    reactions([&](int i) { a.spec(46, el(QHR, i), 4); });
    reactions([&](int i) { a.set(47, el(QHR, i), 0); });
    // A component list without the option leaves KBASE as it is.
    if (auto* kbase = kt::lhhw::ComponentListOption(ComponentList(), "KBASE"))
        a.set(48, KBASE, ValueAsInteger(kbase->v()));
    reactions([&](int i) { a.spec(49, el(DRVSCALE, i), 4); });
    reactions([&](int i) { a.set(50, el(DRVSCALE, i), 1.0); });
    reactions([&](int i) { a.spec(51, el(ADSSCALE, i), 4); });
    reactions([&](int i) { a.set(52, el(ADSSCALE, i), 1.0); });
    reactions([&](int i) { terms([&](int j) { a.spec(53, el(KADTERMSCALE, i, j), 4); }); });
    reactions([&](int i) { terms([&](int j) { a.set(54, el(KADTERMSCALE, i, j), 1.0); }); });

    // Partial-pressure reactions scale the driving force and the adsorption expression to
    // their values at the current state.
    auto partialPressure = [&](int i) {
        auto* basis = el(CBASIS, i);
        return basis && Is(basis->v(), "Partial pressure");
    };
    {
        KT_IntegerSetIter i(REACTIONS.v());
        while (i.Next()) {
            auto* bar = kt::ptr(BAR_TO_N_M2);
            if (partialPressure(i.v()) && bar) a.set(55, el(DRVSCALE, i.v()), std::pow(bar->v(), Sigma100970096(i)));
        }
    }
    {
        KT_IntegerSetIter i(REACTIONS.v());
        while (i.Next()) {
            if (!partialPressure(i.v())) continue;
            auto* nterms = el(NTERMS, i.v());
            auto* ck = kt::ptr(C_TO_K);
            // A term the arrays do not hold leaves the adsorption scale as it was.
            bool complete = nterms && ck;
            int n = nterms ? nterms->v() : 0;
            for (int j = 1; j <= n && complete; ++j) {
                double tk = T.v() + ck->v();
                double k[4];
                for (int m = 0; m < 4; ++m) {
                    auto* kad = el(KAD, i.v(), j, m + 1);
                    if (!kad) complete = false;
                    k[m] = kad ? kad->v() : 0.0;
                }
                auto* scale = el(KADTERMSCALE, i.v(), j);
                if (!scale) complete = false;
                if (complete) a.set(56, scale, TemperatureForm(k[0], k[1], k[2], k[3], tk));
            }
            auto* power = el(ADS_POW, i.v());
            if (complete && power)
                a.set(57, el(ADSSCALE, i.v()), MaxReal(1.0, std::pow(Sigma100981664(i), power->v())));
        }
    }
    if (KBASE.v() == 1) {
        reactions([&](int i) {
            auto* user = el(USERHOR, i);
            if (!user) return;
            if (Is(user->v(), "No"))
                a.spec(58, el(QHR, i), 1);
            else
                a.spec(59, el(QHR, i), 4);
        });
    }
    reactions([&](int i) { a.spec(60, el(QH, i), 1); });
}

// ---- aggregate members ----

double KT_LHHW::Sigma100970096(KT_IntegerSetIter& i)
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return ValueOf(el(DR_EXP1, c, i.v())); });
}

double KT_LHHW::Prod100981456(KT_IntegerSetIter& i, KT_IntegerSetIter& j, int skip)
{
    double bar = ValueOf(kt::ptr(BAR_TO_N_M2));
    return kt::agg::Prod(ComponentList().v(), skip,
                         [&](const char* c) { return std::pow(bar, ValueOf(el(AD_EXP, c, i.v(), j.v()))); });
}

double KT_LHHW::Sigma100981664(KT_IntegerSetIter& i)
{
    auto* nterms = el(NTERMS, i.v());
    if (!nterms) return std::numeric_limits<double>::quiet_NaN();
    KT_IntSetValue range(1, nterms->v());
    KT_IntegerSetIter j(range);
    double s = 0.0;
    while (j.Next()) s += ValueOf(el(KADTERMSCALE, i.v(), j.v())) * Prod100981456(i, j, -1);
    return s;
}

double KT_LHHW::Prod188199120(KT_IntegerSetIter& i, KT_IntegerSetIter& j, int skip)
{
    double rtol = RTOL.v();
    return kt::agg::Prod(ComponentList().v(), skip, [&](const char* c) {
        return std::pow(rtol + ValueOf(el(CONC, c, i.v())), ValueOf(el(AD_EXP, c, i.v(), j.v())));
    });
}

double KT_LHHW::Sigma188198576(KT_IntegerSetIter& i)
{
    auto* nterms = el(NTERMS, i.v());
    if (!nterms) return std::numeric_limits<double>::quiet_NaN();
    KT_IntSetValue range(1, nterms->v());
    KT_IntegerSetIter j(range);
    double s = 0.0;
    while (j.Next()) s += ValueOf(el(KADTERM, i.v(), j.v())) * Prod188199120(i, j, -1);
    return s;
}

double KT_LHHW::Prod188204576(KT_IntegerSetIter& i, int skip)
{
    double rtol = RTOL.v();
    return kt::agg::Prod(ComponentList().v(), skip, [&](const char* c) {
        return std::pow(rtol + ValueOf(el(CONC, c, i.v())), ValueOf(el(DR_EXP2, c, i.v())));
    });
}

double KT_LHHW::Prod188206280(KT_IntegerSetIter& i, int skip)
{
    double rtol = RTOL.v();
    return kt::agg::Prod(ComponentList().v(), skip, [&](const char* c) {
        return std::pow(rtol + ValueOf(el(CONC, c, i.v())), ValueOf(el(DR_EXP1, c, i.v())));
    });
}

double KT_LHHW::Sigma188212304(KT_StringSetIter& c)
{
    return kt::agg::Sigma(REACTIONS.v(), [&](int i) { return ValueOf(el(COEF, c.v(), i)) * ValueOf(el(RATEL, i)); });
}

double KT_LHHW::Sigma188215128(KT_IntegerSetIter& i)
{
    return kt::agg::Sigma(ComponentList().v(),
                          [&](const char* c) { return ValueOf(el(HV, c)) * ValueOf(el(COEF, c, i.v())); });
}

double KT_LHHW::Sigma188216448(KT_IntegerSetIter& i)
{
    return kt::agg::Sigma(ComponentList().v(),
                          [&](const char* c) { return ValueOf(el(HL, c)) * ValueOf(el(COEF, c, i.v())); });
}

double KT_LHHW::Sigma188219264()
{
    return kt::agg::Sigma(REACTIONS.v(), [&](int i) { return ValueOf(el(QH, i)) * ValueOf(el(RATEL, i)); });
}
