// Decanter: option type, items, dimensions, assignments, aggregate members and exports. Its
// equations are in decanterkol_equations.cpp.
#include "decanterkol.h"

#include "kt_aggregates.h"

// Sets up a two-liquid decanter around its equations: it fixes which phase sub-model exists, gives
// variables their starting values and specifications, and evaluates numerically the sums used in
// the balances. The macros come first because the class implementation include reads them. The
// phase option sizes the sub-model index sets, and MAXRET sizes the return-stream set over which
// the overflow defaults and most of the sums run.
#define KT_CLASS KT_DECANTERKOL
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "decanterkol.def"
#define KT_TYPE_ID "Model DECANTERKOL\tV7.2"
#include "kt_class_impl.inc"

// These spellings must match the literals compared in IndexSets and in the equations; a changed
// name would leave both sub-model sets at an upper bound of 0.
KT_STRING_OPTION_IMPL(KT_VALIDDECPHASETYPE_DECANTERKOL, "Liquid-Liquid", "Liquid-FreeWater\"Liquid-Liquid\"")

KT_DEFINE_EXPORTS(DECANTERKOL, KT_DECANTERKOL)
KT_DEFINE_WRAPPERS(KT_DECANTERKOL)
KT_DEFINE_WRAPPERS(KT_VALIDDECPHASETYPE_DECANTERKOL)

using kt::Is;

// A range of 1 to 1 gives the single element the equations look up at index 1, while 1 to 0 is
// empty. The tests exclude each other, so at most one of the two sub-models exists.
void KT_DECANTERKOL::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(14, KT_PLLE_SET1, KT_IntSetValue(1, Is(VALIDPHASES.v(), "Liquid-Liquid") ? 1 : 0), pass);
    a.indexSet(15, KT_PLWE_SET1, KT_IntSetValue(1, Is(VALIDPHASES.v(), "Liquid-FreeWater") ? 1 : 0), pass);
}

void KT_DECANTERKOL::Assignments(kt::Assigner& a)
{
    // A null global leaves the local setting as it was.
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(16, TIMESCALER, g->v());
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(17, PDRIVEN, static_cast<bool>(g->v()));
    a.set(18, MAXRET, 2);
    // Reads MAXRET back, so it must follow the line that sets it. The value 2 gives return streams
    // 1 and 2, and the overflow loops at the end depend on this set.
    a.set(19, SMAXRET, KT_IntSetValue(1, MAXRET.v()));
    // One common value supplies both liquids' margins, which the equations keep as separate
    // variables.
    if (auto* g = kt::ptr(DEL_VL)) {
        a.set(20, DEL_VL1, g->v());
        a.set(21, DEL_VL2, g->v());
    }
    a.set(22, ORIENTATION, "Vertical");
    a.set(23, H_TYPE, "Elliptical");
    if (auto* g = kt::ptr(GLOBALLIQHEAD)) a.set(24, LIQUIDHEAD, g->v());
    a.set(25, P_DROPR, 0.0);
    a.spec(26, P_DROPR, 4);
    a.set(27, QR, 0.0);
    a.spec(28, QR, 4);
    a.set(29, PHEAD.LOWER(), 0);
    a.set(30, PHEAD2.LOWER(), 0);
    a.spec(31, VESHEAD, 4);
    a.set(32, VESHEAD.VALUE(), 0);
    a.spec(33, VESHEAD2, 4);
    a.set(34, VESHEAD2.VALUE(), 0);
    auto& comps = ComponentList();
    a.each(comps, [&](const char* c) { a.spec(35, kt::at(MC, c), 2); });
    a.evenSplit(36, comps, Z);
    a.spec(37, E, 2);
    a.spec(38, DIAM, 4);
    a.spec(39, HT, 4);
    a.evenSplit(40, comps, X1);
    a.spec(41, FL1_DRAWR, 4);
    a.evenSplit(42, comps, X2);
    a.spec(43, FL2_DRAWR, 4);
    a.spec(44, LF1_OUT, 4);
    a.each(SMAXRET, [&](int k) { a.set(45, kt::at(FL1_OVER, k), 0.0); });
    a.each(SMAXRET, [&](int k) { a.set(46, kt::at(FL2_OVER, k), 0.0); });
}

// ---- numeric twins of the sums of the holdup and balance equations ----

namespace {

using kt::agg::ValueOf;

// A draw or connection is looked up by key and its members read through the pointer, so the sums
// below can stay one line each.
KT_MATERIALPORT* Draw(KT_ARRAY_I<KT_MATERIALPORT, KT_MATERIALPORT>& draws, int k) { return kt::at(draws, k); }
double F(KT_MATERIALPORT* p) { return ValueOf(kt::mem(p, &KT_MATERIALPORT::F)); }
double H(KT_MATERIALPORT* p) { return ValueOf(kt::mem(p, &KT_MATERIALPORT::H)); }
double Zc(KT_MATERIALPORT* p, const char* c) { return ValueOf(kt::at(kt::mem(p, &KT_MATERIALPORT::Z), c)); }

}  // namespace

// Counterpart of the sum in KT_Eqn27; a change to that equation must be repeated here.
double KT_DECANTERKOL::Sigma190469016()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return ValueOf(kt::at(MC, c)); });
}

// First sum of KT_Eqn28 for one component. Overflows of 2 and 3 with fractions 0.5 and 0.2 give 1
// + 0.6 = 1.6.
double KT_DECANTERKOL::Sigma190469520(KT_StringSetIter& c)
{
    return kt::agg::Sigma(SMAXRET.v(),
                          [&](int k) { return ValueOf(kt::at(FL1_OVER, k)) * Zc(Draw(LIQ1DRAW, k), c.v()); });
}

double KT_DECANTERKOL::Sigma190470480(KT_StringSetIter& c)
{
    return kt::agg::Sigma(SMAXRET.v(),
                          [&](int k) { return ValueOf(kt::at(FL2_OVER, k)) * Zc(Draw(LIQ2DRAW, k), c.v()); });
}

// This and the next sum use the drawn flow instead of the overflow, as the third and fourth sums
// of KT_Eqn28.
double KT_DECANTERKOL::Sigma190472040(KT_StringSetIter& c)
{
    return kt::agg::Sigma(SMAXRET.v(), [&](int k) { return F(Draw(LIQ2DRAW, k)) * Zc(Draw(LIQ2DRAW, k), c.v()); });
}

double KT_DECANTERKOL::Sigma190473144(KT_StringSetIter& c)
{
    return kt::agg::Sigma(SMAXRET.v(), [&](int k) { return F(Draw(LIQ1DRAW, k)) * Zc(Draw(LIQ1DRAW, k), c.v()); });
}

double KT_DECANTERKOL::Sigma190474784(KT_StringSetIter& c)
{
    auto& feeds = (*FON);
    return kt::agg::Sigma(feeds.ConnectionSet().v(), [&](const char* j) {
        auto* p = kt::at(feeds.CONNECTION, j);
        return F(p) * Zc(p, c.v());
    });
}

// From here the sums belong to the energy balance KT_Eqn29, with enthalpy in place of the
// component fraction.
double KT_DECANTERKOL::Sigma190476560()
{
    return kt::agg::Sigma(SMAXRET.v(), [&](int k) { return ValueOf(kt::at(FL1_OVER, k)) * H(Draw(LIQ1DRAW, k)); });
}

double KT_DECANTERKOL::Sigma190477384()
{
    return kt::agg::Sigma(SMAXRET.v(), [&](int k) { return ValueOf(kt::at(FL2_OVER, k)) * H(Draw(LIQ2DRAW, k)); });
}

double KT_DECANTERKOL::Sigma190478672()
{
    return kt::agg::Sigma(SMAXRET.v(), [&](int k) { return F(Draw(LIQ2DRAW, k)) * H(Draw(LIQ2DRAW, k)); });
}

double KT_DECANTERKOL::Sigma190479632()
{
    return kt::agg::Sigma(SMAXRET.v(), [&](int k) { return F(Draw(LIQ1DRAW, k)) * H(Draw(LIQ1DRAW, k)); });
}

// Covers the feed connections only; LIQIN is a separate term in the equation and must not be added
// here.
double KT_DECANTERKOL::Sigma190481136()
{
    auto& feeds = (*FON);
    return kt::agg::Sigma(feeds.ConnectionSet().v(), [&](const char* j) {
        auto* p = kt::at(feeds.CONNECTION, j);
        return F(p) * H(p);
    });
}
