// The second discretised pipe: items, index sets, assignments and the sums it exports.
#include "pipe_int2.h"
#include "size_arithmetic.h"

#include "hand_polymer.h"
#include "kt_aggregates.h"
#include "pipe_int2_cases.h"

#include <climits>

#define KT_CLASS KT_PIPE_INT2
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_int2.def"
#define KT_TYPE_ID "Model PIPE_INT2\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PIPE_INT2, KT_PIPE_INT2)
KT_DEFINE_WRAPPERS(KT_PIPE_INT2)

using kt::Is;
using kt::pipe_int2::Text;

namespace {

// The current NPTS of the block; 0 while it is not linked.
int Intervals(KT_External<KT_INTEGERPARAMETER>& npts)
{
    auto* n = kt::ptr(npts);
    return n ? static_cast<int>(n->v()) : 0;
}

}  // namespace

// Each property array gets the nodes 0..NPTS while the block's phases are its case, else
// 0..-NPTS: empty past node 0, and node 0 alone when NPTS is 0.
void KT_PIPE_INT2::IndexSets(kt::Assigner& a, int pass)
{
    // The phases and NPTS read for each set: a size is known by what its statement read.
    auto nodes = [&](const char* phase) {
        const int n = Intervals(NPTS);
        return kt::SaturatedRange(0, Is(Text(VALIDPHASES), phase) ? n : -static_cast<long long>(n));
    };
    a.indexSet(22, KT_PVAP__SET1, nodes("Vapor-Only"), pass);
    a.indexSet(23, KT_PLIQ__SET1, nodes("Liquid-Only"), pass);
    a.indexSet(24, KT_PLIQW__SET1, nodes("Liquid-FreeWater"), pass);
    a.indexSet(25, KT_PFLASH2__SET1, nodes("Vapor-Liquid"), pass);
    a.indexSet(26, KT_PFLASH2W__SET1, nodes("Vapor-Liquid-FreeWater"), pass);
    a.indexSet(27, KT_PFLASH3__SET1, nodes("Vapor-Liquid-Liquid"), pass);
}

void KT_PIPE_INT2::Assignments(kt::Assigner& a)
{
    using kt::at;
    auto& comps = ComponentList();
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(28, TIMESCALER, static_cast<double>(g->v()));
    a.set(29, POLYMERPROP, "No");
    a.set(30, PROPUSER_LIQVISC, "No");
    a.set(31, PROPUSER_VAPVISC, "No");
    a.set(32, UOM, 1);
    a.set(33, NPOINTS, kt::SaturatedRange(1, Intervals(NPTS) - 1LL));
    a.set(34, NRANGE, KT_IntSetValue(0, Intervals(NPTS)));
    a.spec(35, DPIN, 4);
    a.set(36, DPIN, 0.0);
    a.each(NPOINTS, [&](int i) { a.spec(37, at(E_, i), 8); });
    a.each(NPOINTS, [&](int i) { a.set(38, at(E_, i), 0.0); });
    a.each(NPOINTS, [&](int i) { a.each(comps, [&](const char* c) { a.spec(39, at(MC_, i, c), 8); }); });
    a.each(NPOINTS, [&](int i) { a.each(comps, [&](const char* c) { a.set(40, at(MC_, i, c), 0.0); }); });
    a.each(NPOINTS, [&](int i) { a.spec(41, at(MOM_, i), 8); });
    a.each(NRANGE, [&](int i) {
        if (auto* p = at(P_, i)) a.set(42, p->RECORD(), true);
    });
    a.each(NRANGE, [&](int i) { a.set(43, at(Q_, i), 0.0); });
    a.each(NRANGE, [&](int i) { a.set(44, at(QENV_, i), 0.0); });
    a.each(NRANGE, [&](int i) { a.set(45, at(QR_, i), 0.0); });
    a.each(NRANGE, [&](int i) {
        if (auto* s = at(SLIP_, i)) a.set(46, s->LOWER(), 0.0);
    });
    a.each(NRANGE, [&](int i) {
        if (auto* s = at(SLIP_, i)) a.set(47, s->UPPER(), 1000000.0);
    });
    a.each(NRANGE, [&](int i) {
        if (auto* t = at(T_, i)) a.set(48, t->RECORD(), true);
    });
    a.each(NRANGE, [&](int i) { a.spec(49, at(TWALL_, i), 2); });
    a.spec(50, VAPVISC, 4);
    a.each(NRANGE, [&](int i) {
        if (auto* v = at(VEL_, i)) a.set(51, v->RECORD(), true);
    });
    a.spec(52, VISCA, 4);
    a.spec(53, VISCB, 4);
    auto split = [&](int ordinal, auto& array) {
        a.each(NRANGE, [&](int i) {
            a.each(comps, [&](const char* c) { a.set(ordinal, at(array, i, c), 1.0 / SetElementCount(comps.v())); });
        });
    };
    split(54, X_);
    split(55, X1_);
    split(56, X2_);
    split(57, Y_);
    split(58, Z_);
    a.evenSplit(59, comps, IN_F_Z);
    a.set(60, IN_F_AV, 1.0);
    a.set(61, IN_F_SLIP, 1.0);
    a.evenSplit(62, comps, IN_F_ZREV);
    a.set(63, IN_F_AVREV, 1.0);
    a.evenSplit(64, comps, OUT_P_Z);
    a.set(65, OUT_P_AV, 1.0);
    a.set(66, OUT_P_SLIP, 1.0);
    a.evenSplit(67, comps, OUT_P_ZREV);
    a.set(68, OUT_P_AVREV, 1.0);

    // Flows and velocities may turn negative only where the flowsheet lets them reverse.
    auto* rflow = kt::ptr(GLOBALRFLOW);
    auto* pdriven = kt::ptr(PDRIVEN);
    const bool reverse = rflow && rflow->v() && pdriven && pdriven->v();
    auto lower = [&](int ordinal, auto* v) {
        if (v) a.set(ordinal, v->LOWER(), 0.0);
    };
    if (!reverse) {
        a.each(NRANGE, [&](int i) {
            lower(69, at(F_, i));
            lower(70, at(FL_, i));
            lower(71, at(FM_, i));
            lower(72, at(FV_, i));
            lower(73, at(VEL_, i));
            lower(74, at(VELL_, i));
            lower(75, at(VELV_, i));
        });
        lower(76, &IN_F_F);
        lower(77, &OUT_P_F);
    }

    // Holdups by start-up stage: held (8) in the full model, derived (1) while starting up.
    using kt::pipe_int2::FullModel;
    using kt::pipe_int2::Homogeneous;
    const char* phases = Text(VALIDPHASES);
    auto c1 = [&] { return FullModel(Text(INITIALIZE)); };
    auto c2 = [&] { return Homogeneous(Text(MOMCALC), phases); };
    auto holdup = [&](auto* v, int first) {
        if (c1()) a.spec(c2() ? first : first + 1, v, 8);
        else a.spec(first + 2, v, 1);
    };
    a.each(NPOINTS, [&](int i) { a.each(comps, [&](const char* c) { holdup(at(MC_, i, c), 78); }); });
    a.each(NPOINTS, [&](int i) { holdup(at(E_, i), 81); });

    const char* eqheatcap = Text(EQHEATCAP);
    const char* htopt = Text(HTOPT);
    const char* htspec = Text(HTSPEC);
    const char* hflux = Text(HFLUX);
    const bool thermal = Is(htopt, "Thermal");
    a.each(NRANGE, [&](int i) {
        if (Is(eqheatcap, "Yes") && thermal && Is(htspec, "Yes"))
            if (auto* w = at(TWALL_, i))
                if (auto* t = at(T_, i)) a.set(84, w->VALUE(), static_cast<double>(t->v()));
    });
    a.each(NRANGE, [&](int i) {
        if (Is(htopt, "Adiabatic")) return;
        if (thermal && Is(htspec, "Yes") && Is(hflux, "Yes")) a.spec(85, at(QR_, i), 1);
        else if (thermal && Is(htspec, "Yes")) a.spec(86, at(QR_, i), 1);
        else if (thermal && Is(hflux, "Yes")) a.spec(87, at(QR_, i), 1);
        else a.spec(88, at(QR_, i), 4);
    });
    a.each(NPOINTS, [&](int i) {
        if (!c1()) return a.spec(93, at(MOM_, i), 1);
        if (Is(Text(MOMTYPE), "Dynamic")) a.spec(c2() ? 89 : 90, at(MOM_, i), 8);
        else a.spec(c2() ? 91 : 92, at(MOM_, i), 1);
    });
    if (pdriven && pdriven->v()) {
        a.spec(94, DPIN, 4);
    } else {
        a.spec(95, DPIN, 1);
        a.spec(96, OUT_P_P, 4);
    }
    a.each(NRANGE, [&](int i) {
        if (Is(phases, "Vapor-Only")) {
            if (auto* r = at(RHOML_, i)) a.set(97, r->UPPER(), 1000);
        } else if (Is(phases, "Liquid-Only")) {
            if (auto* r = at(RHOMV_, i)) a.set(98, r->UPPER(), 500000.0);
        } else if (Is(phases, "Liquid-FreeWater")) {
            if (auto* r = at(RHOMV_, i)) a.set(99, r->UPPER(), 500000.0);
        }
    });

    auto options = comps.Options();
    if (auto* o = options("POLYMER")) a.set(100, POLYMER, o->v());
    if (auto* o = options("SEGMENTS")) a.set(101, SEGMENTS, o->v());
    a.each(SEGMENTS, [&](const char* s) { a.set(102, at(PS, s), 181.8); });
    if (!Is(POLYMERPROP.v(), "Yes")) return;
    const bool full = c1();
    a.each(NRANGE, [&](int i) { a.spec(full ? 103 : 106, at(MZMOM_, i), full ? 8 : 1); });
    a.each(NRANGE, [&](int i) { a.spec(full ? 104 : 107, at(MSMOM_, i), full ? 8 : 1); });
    a.each(NRANGE, [&](int i) {
        a.each(SEGMENTS, [&](const char* s) { a.spec(full ? 105 : 108, at(MSEG_, i, s), full ? 8 : 1); });
    });
    // The node's property sub-model carries the polymer attributes; one that is not there yet
    // is skipped (the lookup journals it) and handed over on the next run.
    a.each(NRANGE, [&](int i) {
        if (Is(phases, "Liquid-Only")) kt::HandPolymer(a, *this, at(PLIQ_, i), 109);
        else if (Is(phases, "Liquid-FreeWater")) kt::HandPolymer(a, *this, at(PLIQW_, i), 111);
        else if (Is(phases, "Vapor-Liquid")) kt::HandPolymer(a, *this, at(PFLASH2_, i), 113);
        else if (Is(phases, "Vapor-Liquid-FreeWater")) kt::HandPolymer(a, *this, at(PFLASH2W_, i), 115);
        else if (Is(phases, "Vapor-Liquid-Liquid")) kt::HandPolymer(a, *this, at(PFLASH3_, i), 117);
    });
}

// ---- the exported sums ----------------------------------------------------------------------

namespace {

template <class A>
double NodeSum(int lo, int hi, A& array)
{
    return kt::agg::Sigma(KT_IntSetValue(lo, hi), [&](int k) { return kt::agg::ValueOf(kt::at(array, k)); });
}

}  // namespace

double KT_PIPE_INT2::Sigma199939552(KT_IntegerSetIter& node)
{
    const int i = node.v();
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(Z_, i, c)); });
}
double KT_PIPE_INT2::Sigma199940064(KT_IntegerSetIter& node)
{
    const int i = node.v();
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(MC_, i, c)); });
}
double KT_PIPE_INT2::Sigma200076072() { return NodeSum(0, kt::SaturatedInt(Intervals(NPTS) - 1LL), DP_ACC_); }
double KT_PIPE_INT2::Sigma200076496() { return NodeSum(0, kt::SaturatedInt(Intervals(NPTS) - 1LL), DP_FR_); }
double KT_PIPE_INT2::Sigma200076896() { return NodeSum(0, kt::SaturatedInt(Intervals(NPTS) - 1LL), DP_ELV_); }
double KT_PIPE_INT2::Sigma200077400() { return NodeSum(0, Intervals(NPTS), DP_ACC_); }
double KT_PIPE_INT2::Sigma200077824() { return NodeSum(0, Intervals(NPTS), DP_FR_); }
double KT_PIPE_INT2::Sigma200078224() { return NodeSum(0, Intervals(NPTS), DP_ELV_); }
double KT_PIPE_INT2::Sigma200079616() { return NodeSum(1, kt::SaturatedInt(Intervals(NPTS) - 1LL), DP_ACC_); }
double KT_PIPE_INT2::Sigma200080040() { return NodeSum(1, kt::SaturatedInt(Intervals(NPTS) - 1LL), DP_FR_); }
double KT_PIPE_INT2::Sigma200080440() { return NodeSum(1, kt::SaturatedInt(Intervals(NPTS) - 1LL), DP_ELV_); }
double KT_PIPE_INT2::Sigma200080944() { return NodeSum(1, Intervals(NPTS), DP_ACC_); }
double KT_PIPE_INT2::Sigma200081368() { return NodeSum(1, Intervals(NPTS), DP_FR_); }
double KT_PIPE_INT2::Sigma200081768() { return NodeSum(1, Intervals(NPTS), DP_ELV_); }
double KT_PIPE_INT2::Sigma200082320() { return NodeSum(0, kt::SaturatedInt(Intervals(NPTS) - 1LL), DP_ACC_); }
double KT_PIPE_INT2::Sigma200082744() { return NodeSum(0, kt::SaturatedInt(Intervals(NPTS) - 1LL), DP_FR_); }
double KT_PIPE_INT2::Sigma200083144() { return NodeSum(0, kt::SaturatedInt(Intervals(NPTS) - 1LL), DP_ELV_); }

namespace {

// The parachor-weighted or plain segment flow at a node; the component iterator is not read.
template <class M>
double SegmentSum(M& m, int node, bool weighted)
{
    return kt::agg::Sigma(m.SEGMENTS.v(), [&](const char* s) {
        const double flow = kt::agg::ValueOf(kt::at(m.SFLOWC_, node, s));
        return weighted ? kt::agg::ValueOf(kt::at(m.PS, s)) * flow : flow;
    });
}

}  // namespace

double KT_PIPE_INT2::Sigma200235752(KT_IntegerSetIter& node, KT_StringSetIter&) { return SegmentSum(*this, node.v(), true); }
double KT_PIPE_INT2::Sigma200236600(KT_IntegerSetIter& node, KT_StringSetIter&) { return SegmentSum(*this, node.v(), false); }
double KT_PIPE_INT2::Sigma200245136(KT_IntegerSetIter& node, KT_StringSetIter&) { return SegmentSum(*this, node.v(), true); }
double KT_PIPE_INT2::Sigma200245992(KT_IntegerSetIter& node, KT_StringSetIter&) { return SegmentSum(*this, node.v(), false); }
