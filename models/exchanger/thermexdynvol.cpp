// Exchanger dynamic volume: volume variable type, items, dimensions, assignments, aggregate
// members and exports.
#include "thermexdynvol.h"

#include <cmath>

#include "attribute_holdups.h"
#include "hand_polymer.h"
#include "true_components.h"

// The include that follows the four defines works from them, and a macro expands to whatever
// definition stands at that point, so they have to be in place before it.
#define KT_CLASS KT_THERMEXDYNVOL
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "thermexdynvol.def"
#define KT_TYPE_ID "Model THERMEXDYNVOL\tV7.2"
#include "kt_class_impl.inc"

KT_VARIABLE_OPTION_IMPL(KT_VOLUME_HX_THERMEXDYNVOL, 1.0, 1e-06)

double Square(double x) { return x * x; }

KT_DEFINE_EXPORTS(THERMEXDYNVOL, KT_THERMEXDYNVOL)
KT_DEFINE_WRAPPERS(KT_THERMEXDYNVOL)
KT_DEFINE_WRAPPERS(KT_VOLUME_HX_THERMEXDYNVOL)

namespace {

using kt::at;
using kt::Is;
using kt::agg::ValueOf;

// A phase test, and one that also asks the true-components switch: made left to right, the
// switch read only when the phases match.
template <class M>
bool Phases(M& m, const char* want)
{
    return Is(m.VALIDPHASES.v(), want);
}
template <class M>
bool Phases(M& m, const char* want, const char* truecomps)
{
    return Is(m.VALIDPHASES.v(), want) && Is(m.TRUECOMPS.v(), truecomps);
}

// Reads an interval count held as a global parameter. An unresolved global counts as 0, so a range
// 1..n built on it has no members and a loop over it does nothing. The overload further down,
// which takes an array, is the loop itself.
int Intervals(KT_Global<KT_INTEGERPARAMETER>& n)
{
    auto* g = kt::ptr(n);
    return g ? static_cast<int>(g->v()) : 0;
}

// A start value statement of a property sub-model: its own loop over 1..1 or nothing.
template <class A, class F>
void Start(kt::Assigner& a, A& array, bool holds, F&& body)
{
    // When holds is false the set is empty and the body is not called. When it is true the body
    // still may get a null element, because the selected sub-model need not have been made yet, so
    // bodies must test for null.
    a.each(kt::OneIf(holds), [&](int i) { body(at(array, i)); });
}

// Each component of the element's list that the volume also holds gets Z(c), the element's set
// copied and narrowed to the volume's.
template <class E, class Member>
void StartFractions(kt::Assigner& a, int ordinal, E* e, Member member, KT_THERMEXDYNVOL& m)
{
    // A sub-model that does not exist yet has no component list to ask for, so the statement does
    // nothing.
    if (!e) return;
    KT_StrSetValue comps(e->ComponentList().v());
    // With an element list of A, B, C and a volume list of B, C, D the loop below runs over B and
    // C. The narrowing works on the local copy, so the element's own list keeps its members.
    comps *= m.ComponentList().v();
    a.each(comps, [&](const char* c) {
        // The source is the volume's overall Z whatever member is being filled, so X, X1, X2 and Y
        // of a flash all start from the overall composition, not from a phase composition of the
        // volume.
        if (auto* z = at(m.Z, c)) a.set(ordinal, at(e->*member, c), static_cast<double>(z->v()));
    });
}

// The value of one of the volume's variables into a member of an element that may be missing.
template <class E, class Member, class V>
void StartValue(kt::Assigner& a, int ordinal, E* e, Member member, V& source)
{
    if (e) a.set(ordinal, e->*member, static_cast<double>(source.v()));
}

// The start value statements of one sub-model array: each its own loop over 1..1 or nothing.
template <class A>
struct Starts {
    using E = typename A::element_type;
    // The struct holds references and owns nothing. It is meant to be built, used and dropped
    // inside one function while the assigner, the volume and the array are alive.
    kt::Assigner& a;
    KT_THERMEXDYNVOL& m;
    A& array;
    // The phase test as it stood when the struct was built; a later change of VALIDPHASES or
    // TRUECOMPS does not reach it.
    bool holds;
    template <class Member, class V>
    void value(int ordinal, Member member, V& source) const
    {
        // One loop per value, so each start value is a statement of its own with its own ordinal.
        Start(a, array, holds, [&](E* e) { StartValue(a, ordinal, e, member, source); });
    }
    template <class Member>
    void fractions(int ordinal, Member member) const
    {
        Start(a, array, holds, [&](E* e) { StartFractions(a, ordinal, e, member, m); });
    }
};
// Lets the compiler deduce A from the array argument, so callers need not spell out the
// sub-model's array type.
template <class A>
Starts<A> StartsOf(kt::Assigner& a, KT_THERMEXDYNVOL& m, A& array, bool holds)
{
    return Starts<A>{a, m, array, holds};
}

// The start values of a flash with a vapour and two liquids, from `first` (16 ordinals; the
// first, its temperature, at first).
template <class A>
void StartThreePhases(kt::Assigner& a, KT_THERMEXDYNVOL& m, A& array, bool holds, int first)
{
    using E = typename A::element_type;
    auto s = StartsOf(a, m, array, holds);
    auto start = [&](int ordinal, auto member, auto& source) { s.value(ordinal, member, source); };
    auto fractions = [&](int ordinal, auto member) { s.fractions(ordinal, member); };
    // The offsets are fixed: a call with first = 147 uses 147 to 162 and the next call starts at
    // 163. Adding a value here shifts the ordinals of whatever follows in Assignments.
    start(first, &E::T, m.T);
    start(first + 1, &E::P, m.P);
    fractions(first + 2, &E::Z);
    fractions(first + 3, &E::X1);
    fractions(first + 4, &E::X2);
    fractions(first + 5, &E::Y);
    start(first + 6, &E::H, m.H);
    start(first + 7, &E::VF, m.VF);
    start(first + 8, &E::LF1, m.LF1);
    start(first + 9, &E::LF2, m.LF2);
    start(first + 10, &E::HV, m.HV);
    start(first + 11, &E::HL1, m.HL1);
    start(first + 12, &E::HL2, m.HL2);
    start(first + 13, &E::RHOV, m.RHOV);
    start(first + 14, &E::RHOL1, m.RHOL1);
    start(first + 15, &E::RHOL2, m.RHOL2);
}

// The start values of a vapour-liquid flash, from `first` (12 ordinals): the overall
// composition is the member `overall`.
template <class A, class Z>
void StartVapourLiquid(kt::Assigner& a, KT_THERMEXDYNVOL& m, A& array, bool holds, int first,
                       Z A::element_type::*overall)
{
    using E = typename A::element_type;
    auto s = StartsOf(a, m, array, holds);
    auto start = [&](int ordinal, auto member, auto& source) { s.value(ordinal, member, source); };
    auto fractions = [&](int ordinal, auto member) { s.fractions(ordinal, member); };
    start(first, &E::T, m.T);
    start(first + 1, &E::P, m.P);
    // The overall composition comes in as a member pointer because the two flashes served here
    // keep it under different names, Z in one and ZT in the other; the remaining members are named
    // alike.
    fractions(first + 2, overall);
    fractions(first + 3, &E::Y);
    fractions(first + 4, &E::X);
    start(first + 5, &E::H, m.H);
    start(first + 6, &E::VF, m.VF);
    start(first + 7, &E::LF, m.LF);
    start(first + 8, &E::HV, m.HV);
    start(first + 9, &E::HL, m.HL);
    start(first + 10, &E::RHOV, m.RHOV);
    start(first + 11, &E::RHOL, m.RHOL);
}

// The polymer moments into the selected sub-model, at k to k + 4.
template <class E>
void StartPolymer(kt::Assigner& a, KT_THERMEXDYNVOL& m, E* e, int k)
{
    if (!e) return;
    // HandPolymer is given k and the statements here begin at k + 2, so k and k + 1 are left to
    // it. A caller has to reserve five ordinals.
    kt::HandPolymer(a, m, e, k);
    a.set(k + 2, e->ZMOMC, static_cast<double>(m.ZMOMC.v()));
    KT_StrSetValue segments(e->SEGMENTS.v());
    // The same narrowing as for components: a segment reaches the loop only if both the sub-model
    // and the volume list it.
    segments *= m.SEGMENTS.v();
    a.each(segments, [&](const char* s) {
        if (auto* f = at(m.SFLOWC, s)) a.set(k + 3, at(e->SFLOWC, s), static_cast<double>(f->v()));
    });
    a.set(k + 4, e->SMOMC, static_cast<double>(m.SMOMC.v()));
}

// A bound or code over 1..n that stops at the first interval the runtime has not made.
template <class A, class F>
void Intervals(A& array, int n, F&& body)
{
    // The body gets a non-null pointer. With n = 5 and elements 1 to 3 made, it runs three times
    // and then the function returns; an element 5 behind a missing 4 would not be visited.
    for (int i = 1; i <= n; ++i) {
        auto* e = at(array, i);
        if (!e) return;
        body(e);
    }
}

}  // namespace

// Sizes the sets behind the property sub-model arrays and the solids' interval arrays. VALIDPHASES
// holds one value and TRUECOMPS splits the two cases that need it, so at most one of the nine
// sub-model sets is 1..1 and the others are empty. The same tests appear in Assignments and in
// EquationSection, and a change to one of them has to be made in all three places.
void KT_THERMEXDYNVOL::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(34, KT_PSOL_SET1, kt::OneIf(Phases(*this, "Solid-Only")), pass);
    a.indexSet(35, KT_PVAP_SET1, kt::OneIf(Phases(*this, "Vapor-Only")), pass);
    a.indexSet(36, KT_PLIQ_SET1, kt::OneIf(Phases(*this, "Liquid-Only", "No")), pass);
    a.indexSet(37, KT_PELIQ_SET1, kt::OneIf(Phases(*this, "Liquid-Only", "Yes")), pass);
    a.indexSet(38, KT_PLIQW_SET1, kt::OneIf(Phases(*this, "Liquid-FreeWater")), pass);
    a.indexSet(39, KT_PFLASH2_SET1, kt::OneIf(Phases(*this, "Vapor-Liquid", "No")), pass);
    a.indexSet(40, KT_PEFLASH2_SET1, kt::OneIf(Phases(*this, "Vapor-Liquid", "Yes")), pass);
    a.indexSet(41, KT_PFLASH2W_SET1, kt::OneIf(Phases(*this, "Vapor-Liquid-FreeWater")), pass);
    a.indexSet(42, KT_PFLASH3_SET1, kt::OneIf(Phases(*this, "Vapor-Liquid-Liquid")), pass);
    // The three NC sets share one count and the three CI sets below share another, so arrays
    // indexed by them keep equal lengths within each group.
    a.indexSet(43, KT_WM_NC_SET1, KT_IntSetValue(1, Intervals(NINTERVALSNC)), pass);
    a.indexSet(44, KT_OUT_P_PSD_NC_SET1, KT_IntSetValue(1, Intervals(NINTERVALSNC)), pass);
    a.indexSet(45, KT_SIGMAFMPSD_NC_SET1, KT_IntSetValue(1, Intervals(NINTERVALSNC)), pass);
    a.indexSet(46, KT_WM_CI_SET1, KT_IntSetValue(1, Intervals(NINTERVALSCI)), pass);
    a.indexSet(47, KT_OUT_P_PSD_CI_SET1, KT_IntSetValue(1, Intervals(NINTERVALSCI)), pass);
    a.indexSet(48, KT_SIGMAFPSD_CI_SET1, KT_IntSetValue(1, Intervals(NINTERVALSCI)), pass);
}

// States defaults, start values, bounds and specs in order, each under a fixed ordinal. The order
// matters: switches such as VALIDPHASES, TRUECOMPS and POLYMERPROP are given their defaults before
// the tests that read them, and some branches end the method early.
void KT_THERMEXDYNVOL::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    // Without the global, TIMESCALER is left as it is and ordinal 49 goes unused.
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(49, TIMESCALER, static_cast<double>(g->v()));
    a.set(50, VALIDPHASES, "Vapor-Liquid");
    a.set(51, EQHEATCAP, "No");
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(52, PDRIVEN, static_cast<bool>(g->v()));
    a.set(53, DECANT, false);
    a.set(54, FRAC_MIN, 0.0001);
    a.spec(55, E, 2);
    a.each(comps, [&](const char* c) { a.spec(56, at(MC, c), 2); });
    a.evenSplit(57, comps, X1);
    a.evenSplit(58, comps, X2);
    a.evenSplit(59, comps, Y);
    a.set(60, V_GAIN, 1.0);

    a.spec(61, V_GAIN, 4);
    a.evenSplit(62, comps, Z);
    a.evenSplit(63, comps, IN_F_Z);
    a.set(64, IN_F_AV, 1.0);
    a.evenSplit(65, comps, IN_F_ZREV);
    a.set(66, IN_F_AVREV, 1.0);
    a.evenSplit(67, comps, OUT_P_Z);
    a.set(68, OUT_P_AV, 1.0);
    a.evenSplit(69, comps, OUT_P_ZREV);
    a.set(70, OUT_P_AVREV, 1.0);
    a.evenSplit(71, comps, OUT_WD_Z);
    a.set(72, OUT_WD_AV, 1.0);
    a.set(73, SOLIDSPRESENT.VALUE(), "No");
    a.set(74, VSOLID, 0.0);
    a.set(75, SUM_NC, 0.0);
    a.set(76, SUM_CI, 0.0);
    a.each(comps, [&](const char* c) { a.set(77, at(GEN, c), 0.0); });
    // An option the component list does not carry comes back as null, and the set it would have
    // filled keeps its present value.
    auto options = comps.Options();
    if (auto* o = options("CHEMISTRY")) a.set(78, GLOBALCHEM, o->v());
    a.each(comps, [&](const char* c) { a.spec(79, at(MCP, c), 2); });
    if (auto* o = options("TRUE-COMP")) a.set(80, SIMAPP, o->v());
    a.set(81, TRUECOMPS, "No");
    // The name is built by prefixing, so a member C1 gives "Chemistry.C1". Every member writes the
    // same CHEMID, which the next statement passes on to CHEMISTRYNAME; the two cannot be swapped.
    a.each(GLOBALCHEM, [&](const char* g) { a.set(82, CHEMID, KT_Concat("Chemistry.", g)); });
    a.set(83, kt::ptr(CHEMISTRYNAME), static_cast<const char*>(CHEMID.v()));
    a.each(SIMAPP, [&](const char* s) { a.set(84, SSIMAPP, s); });
    // Settles TRUECOMPS before the start values, because the phase tests below read it to choose
    // between the apparent-component and the electrolyte sub-models.
    if (kt::attach::Electrolyte(*this)) a.set(85, TRUECOMPS, "Yes");
    else a.set(86, TRUECOMPS, "No");

    // Start values of the selected property sub-model. Where TRUECOMPS has just changed, the
    // element its new value selects is made by pass 1; until then its statements are skipped.
    auto one = [&](auto& array, bool holds, int ordinal, auto member, auto& source) {
        StartsOf(a, *this, array, holds).value(ordinal, member, source);
    };
    auto fractions = [&](auto& array, bool holds, int ordinal, auto member) {
        StartsOf(a, *this, array, holds).fractions(ordinal, member);
    };
    {
        const bool on = Phases(*this, "Solid-Only");
        one(PSOL, on, 87, &KT_PROPS_SOLID::T, T);
        one(PSOL, on, 88, &KT_PROPS_SOLID::P, P);
        fractions(PSOL, on, 89, &KT_PROPS_SOLID::Z);
        one(PSOL, on, 90, &KT_PROPS_SOLID::H, H);
        one(PSOL, on, 91, &KT_PROPS_SOLID::RHOS, RHO);
    }
    {
        const bool on = Phases(*this, "Vapor-Only");
        one(PVAP, on, 92, &KT_PROPS_VAPOR::T, T);
        one(PVAP, on, 93, &KT_PROPS_VAPOR::P, P);
        fractions(PVAP, on, 94, &KT_PROPS_VAPOR::Z);
        one(PVAP, on, 95, &KT_PROPS_VAPOR::H, H);
        one(PVAP, on, 96, &KT_PROPS_VAPOR::RHOV, RHOV);
    }
    {
        const bool on = Phases(*this, "Liquid-Only", "No");
        one(PLIQ, on, 97, &KT_PROPS_LIQUID::T, T);
        one(PLIQ, on, 98, &KT_PROPS_LIQUID::P, P);
        fractions(PLIQ, on, 99, &KT_PROPS_LIQUID::Z);
        one(PLIQ, on, 100, &KT_PROPS_LIQUID::H, H);
        one(PLIQ, on, 101, &KT_PROPS_LIQUID::RHOL, RHOL);
    }
    {
        const bool on = Phases(*this, "Liquid-Only", "Yes");
        // Ordinals 102 and 103 belong to this call; the plain start values resume at 104.
        kt::attach::HandToElectrolyteFlash(a, *this, PELIQ, on, 102);
        one(PELIQ, on, 104, &KT_PROPS_EFLASH::T, T);
        one(PELIQ, on, 105, &KT_PROPS_EFLASH::P, P);
        // With liquid alone, the volume's overall composition and enthalpy are those of the
        // flash's liquid, so Z starts X here and H starts HL below.
        fractions(PELIQ, on, 106, &KT_PROPS_EFLASH::X);
        one(PELIQ, on, 107, &KT_PROPS_EFLASH::HL, H);
        one(PELIQ, on, 108, &KT_PROPS_EFLASH::RHOL, RHOL);
    }
    {
        const bool on = Phases(*this, "Liquid-FreeWater");
        one(PLIQW, on, 109, &KT_PROPS_LWE::T, T);
        one(PLIQW, on, 110, &KT_PROPS_LWE::P, P);
        fractions(PLIQW, on, 111, &KT_PROPS_LWE::Z);
        fractions(PLIQW, on, 112, &KT_PROPS_LWE::X1);
        fractions(PLIQW, on, 113, &KT_PROPS_LWE::X2);
        one(PLIQW, on, 114, &KT_PROPS_LWE::H, H);
        one(PLIQW, on, 115, &KT_PROPS_LWE::LF1, LF1);
        one(PLIQW, on, 116, &KT_PROPS_LWE::LF2, LF2);
        one(PLIQW, on, 117, &KT_PROPS_LWE::HL1, HL1);
        one(PLIQW, on, 118, &KT_PROPS_LWE::HL2, HL2);
        one(PLIQW, on, 119, &KT_PROPS_LWE::RHOL1, RHOL1);
        one(PLIQW, on, 120, &KT_PROPS_LWE::RHOL2, RHOL2);
    }
    StartVapourLiquid(a, *this, PFLASH2, Phases(*this, "Vapor-Liquid", "No"), 121,
                                       &KT_PROPS_FLASH2::Z);
    {
        // The electrolyte flash's overall composition is its true one.
        const bool on = Phases(*this, "Vapor-Liquid", "Yes");
        kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2, on, 133);
        StartVapourLiquid(a, *this, PEFLASH2, on, 135, &KT_PROPS_EFLASH::ZT);
    }
    StartThreePhases(a, *this, PFLASH2W, Phases(*this, "Vapor-Liquid-FreeWater"), 147);
    StartThreePhases(a, *this, PFLASH3, Phases(*this, "Vapor-Liquid-Liquid"), 163);

    if (Is(TRUECOMPS.v(), "YES")) {
        // Changes codes given earlier: MC and E had 2 from statements 55 and 56 and now get 1,
        // while T gets 2. MCP keeps the 2 of statement 79.
        a.each(comps, [&](const char* c) { a.spec(179, at(MC, c), 1); });
        a.spec(180, E, 1);
        a.spec(181, T, 2);
    }
    auto* rflow = kt::ptr(GLOBALRFLOW);
    // The outflows get a zero lower bound unless the volume is pressure-driven with reverse flow
    // enabled, where the outlet flow may turn negative. A missing GLOBALRFLOW counts as no reverse
    // flow, so the bounds are set.
    if (LogicalNot(rflow && rflow->v() && PDRIVEN.v())) {
        a.set(182, F_OUTR.LOWER(), 0.0);
        a.set(183, FL_OUT.LOWER(), 0.0);
        a.set(184, FL1_OUT.LOWER(), 0.0);
        a.set(185, FL2_OUT.LOWER(), 0.0);
        a.set(186, FV_OUT.LOWER(), 0.0);
    }

    if (auto* o = options("POLYMER")) a.set(187, POLYMER, o->v());
    if (auto* o = options("CATALYST")) a.set(188, CATALYST, o->v());
    // SEGMENTS must be filled before the loops over it below, which otherwise would run over its
    // old members.
    if (auto* o = options("SEGMENTS")) a.set(189, SEGMENTS, o->v());
    a.set(190, POLYMERPROP, false);
    a.set(191, CATALYSTPROP, false);
    a.set(192, ITAU, 0.0002);
    a.set(193, IBETA, 0.0001);
    a.each(RSET, [&](int i) {
        // A bound of -1 lies below zero, so a weight of exactly 0 does not sit on its bound.
        if (auto* w = at(IN_F_W, i)) a.set(194, w->LOWER(), -1);
    });
    a.each(ATTS, [&](const char* t) { a.spec(195, at(OUT_P_POLSCALAR, t), 2); });
    a.each(SEGMENTS, [&](const char* s) {
        a.each(SEGATTS, [&](const char* t) { a.spec(196, at(OUT_P_POLSEG, s, t), 2); });
    });
    a.each(SITES, [&](int k) { a.each(SITEATTS, [&](const char* t) { a.spec(197, at(OUT_P_POLSITE, k, t), 2); }); });
    a.each(SEGMENTS, [&](const char* s) {
        a.each(SITES, [&](int k) {
            a.each(SITESEGATTS, [&](const char* t) { a.spec(198, at(OUT_P_POLSITESEG, s, k, t), 2); });
        });
    });
    a.each(CATATTS, [&](const char* t) { a.spec(199, at(OUT_P_CATSCALAR, t), 2); });
    a.each(SITES, [&](int k) { a.each(CATSITEATTS, [&](const char* t) { a.spec(200, at(OUT_P_CATSITE, k, t), 2); }); });
    a.each(RSET, [&](int i) {
        if (auto* w = at(OUT_P_W, i)) a.set(201, w->LOWER(), -1);
    });

    if (POLYMERPROP.v()) {
        // Of "Vapor-Liquid" and "Liquid-Only" only the apparent-component flashes carry
        // polymer: with true components the element does not exist.
        if (Is(VALIDPHASES.v(), "Vapor-Liquid")) {
            // Each branch owns five ordinals whether or not it runs: 202 to 206 here, 207 to 211
            // in the next, and so on up to 231.
            if (Is(TRUECOMPS.v(), "No")) StartPolymer(a, *this, at(PFLASH2, 1), 202);
        } else if (Is(VALIDPHASES.v(), "Vapor-Liquid-FreeWater")) {
            StartPolymer(a, *this, at(PFLASH2W, 1), 207);
        } else if (Is(VALIDPHASES.v(), "Vapor-Liquid-Liquid")) {
            StartPolymer(a, *this, at(PFLASH3, 1), 212);
        } else if (Is(VALIDPHASES.v(), "Vapor-Only")) {
            StartPolymer(a, *this, at(PVAP, 1), 217);
        } else if (Is(VALIDPHASES.v(), "Liquid-Only")) {
            if (Is(TRUECOMPS.v(), "No")) StartPolymer(a, *this, at(PLIQ, 1), 222);
        } else if (Is(VALIDPHASES.v(), "Liquid-FreeWater")) {
            StartPolymer(a, *this, at(PLIQW, 1), 227);
        }
        // A missing DISTRIBUTION is treated as switched off here, while the polymer equations
        // treat it as a failure.
        auto* distribution = kt::ptr(DISTRIBUTION);
        if (distribution && Is(distribution->v(), "On")) {
            a.each(RSET, [&](int i) { a.spec(232, at(OUT_P_W, i), 2); });
            // The most probable chain-length distribution with parameter ITAU.
            a.each(RSET, [&](int i) {
                // The start value is i * ITAU^2 * exp(-i * ITAU), which peaks at i = 1 / ITAU.
                // With ITAU = 0.0002 the peak is at i = 5000, where the value is 5000 * 4e-8 *
                // exp(-1), about 7.4e-5.
                a.set(233, at(OUT_P_W, i), i * Square(ITAU.v()) * std::exp(-(i * ITAU.v())));
            });
        }
    }

    a.set(234, VCI, 0.0);
    a.set(235, VNC, 0.0);
    a.set(236, PSDCI, 0);
    a.set(237, PSDNC, 0);
    a.set(238, RHOM_NC, 1);
    Intervals(WM_NC, Intervals(NINTERVALSNC), [&](KT_POS_LARGE* w) { a.set(239, w->LOWER(), -1); });
    Intervals(WM_CI, Intervals(NINTERVALSCI), [&](KT_POS_LARGE* w) { a.set(240, w->LOWER(), -1); });
    // Everything below concerns solids and is skipped without them. A statement that must run for
    // a fluid-only volume has to go above this line.
    if (!Is(SOLIDSPRESENT.v(), "Yes")) return;

    const XRValue& none = KT_SetValue(8);
    if (NCSOLID.v() != none) {
        a.each(NCSOLIDS, [&](const char* c) { a.spec(241, at(M_NC, c), 2); });
        Intervals(WM_NC, Intervals(NINTERVALSNC), [&](KT_POS_LARGE* w) { a.spec(242, w, 2); });
        using kt::attributes::Holdups;
        Holdups(a, 243, MPROX, kt::SetOrNone(PROXANALCOMPS), kt::SetOrNone(PROXANALATTS), "ASH");
        Holdups(a, 244, MULT, kt::SetOrNone(ULTANALCOMPS), kt::SetOrNone(ULTANALATTS), "SULFUR");
        Holdups(a, 245, MSULF, kt::SetOrNone(SULFANALCOMPS), kt::SetOrNone(SULFANALATTS), nullptr);
        Holdups(a, 246, MGEN, kt::SetOrNone(GENANALCOMPS), kt::SetOrNone(GENANALATTS), nullptr);
    }
    // Ends the method when there are no CI solids; the NC statements above have already been made
    // by then.
    if (CISOLID.v() == none) return;
    a.each(CISOLIDS, [&](const char* c) { a.spec(247, at(M_CI, c), 2); });
    Intervals(WM_CI, Intervals(NINTERVALSCI), [&](KT_POS_LARGE* w) { a.spec(248, w, 2); });
    // One attribute set serves all ten holdups below, whereas each of the four NC holdups above
    // has its own.
    KT_Set& atts = kt::SetOrNone(CAUSRATTS);
    using kt::attributes::Holdups;
    Holdups(a, 249, MCAUSR1, kt::SetOrNone(CAUSR1COMPS), atts, nullptr);
    Holdups(a, 250, MCAUSR2, kt::SetOrNone(CAUSR2COMPS), atts, nullptr);
    Holdups(a, 251, MCAUSR3, kt::SetOrNone(CAUSR3COMPS), atts, nullptr);
    Holdups(a, 252, MCAUSR4, kt::SetOrNone(CAUSR4COMPS), atts, nullptr);
    Holdups(a, 253, MCAUSR5, kt::SetOrNone(CAUSR5COMPS), atts, nullptr);
    Holdups(a, 254, MCAUSRA, kt::SetOrNone(CAUSRACOMPS), atts, nullptr);
    Holdups(a, 255, MCAUSRB, kt::SetOrNone(CAUSRBCOMPS), atts, nullptr);
    Holdups(a, 256, MCAUSRC, kt::SetOrNone(CAUSRCCOMPS), atts, nullptr);
    Holdups(a, 257, MCAUSRD, kt::SetOrNone(CAUSRDCOMPS), atts, nullptr);
    Holdups(a, 258, MCAUSRE, kt::SetOrNone(CAUSRECOMPS), atts, nullptr);
}

// One definition per member of a row: the row's sum; an iterator argument may go unread.
#define KT_VOL_USE_NONE
// The cast marks the argument as used, so a row whose term ignores i compiles without an
// unused-parameter warning.
#define KT_VOL_USE_S (void)i;
#define KT_VOL_USE_I (void)i;
// ARGS is pasted onto two prefixes, one giving the parameter list and the other the statement that
// uses it, so a new kind of ARGS needs both macros.
#define KT_AGG_DEFINE3_(NAME, ARGS, ELEM, SET, TERM)                              \
    double KT_THERMEXDYNVOL::NAME(KT_VOL_ARGS_##ARGS)                             \
    {                                                                             \
        KT_VOL_USE_##ARGS return kt::agg::Sigma(SET, [&](ELEM e) { return TERM; }); \
    }
// This extra step is needed because the row arrives as one parenthesised argument. Passing through
// the variadic macro expands KT_UNPAREN first, and the rescan then sees five separate arguments
// for KT_AGG_DEFINE3_.
#define KT_AGG_DEFINE2_(...) KT_AGG_DEFINE3_(__VA_ARGS__)
#define KT_AGG_DEFINE_(ROW, NAME) KT_AGG_DEFINE2_(NAME, KT_UNPAREN ROW)
// Each row of the included list gives one shared sum and a parenthesised list of names, and every
// name becomes a method returning that sum.
#define KT_SUM(ARGS, ELEM, SET, TERM, NAMES) KT_FOR_EACH_WITH(KT_AGG_DEFINE_, (ARGS, ELEM, SET, TERM), KT_UNPAREN NAMES)
#include "thermexdynvol_aggregates.def"
#undef KT_SUM
#undef KT_AGG_DEFINE_
#undef KT_AGG_DEFINE2_
#undef KT_AGG_DEFINE3_
