#pragma once
// What the two tees share: the reverse-flow test, the polymer and catalyst sets derived from the
// component list, the distribution's sample points, the attribute sets handed to the ports and
// the active property sub-model, and the sums over catalyst sites.
#include "kt_aggregates.h"
#include "kt_base.h"
#include "kt_generated.h"

#include <cmath>

namespace kt::tee {

// The assignments' test: unless the simulation supports reverse flow and the model is pressure
// driven ("PDRIVEN" read only when "GLOBALRFLOW" holds). Without the global, nothing is assigned.
template <class M>
bool ForwardOnly(M& m)
{
    auto* rflow = ptr(m.GLOBALRFLOW);
    return rflow && LogicalNot(rflow->v() && m.PDRIVEN.v());
}

// NPTSMWD while the distribution is on and a feed carries polymer, else 0.
template <class M>
int SamplePoints(M& m)
{
    auto* dist = ptr(m.DISTRIBUTION);
    auto* points = ptr(m.NPTSMWD);
    if (!dist || !points) return 0;
    bool polymer = Is(m.POLYMER_IN_FEED.v(), "Yes");
    if constexpr (requires { m.POLYMER_IN_LEG; }) polymer = polymer || Is(m.POLYMER_IN_LEG.v(), "Yes");
    const int flag = Is(dist->v(), "On") && polymer ? 1 : 0;
    return points->v() * flag;
}

// A set of the model intersected with a global set; an unlinked global leaves the copy whole.
template <class S, class G>
XRValue Intersected(const S& mine, G& global)
{
    KT_StrSetValue value(mine.v());
    if (auto* g = ptr(global)) value *= g->v();
    return value;
}

// The eight property sub-model sets, mixed state's then leg's: each 1..1 when the valid phases
// name its type, else empty.
template <class M>
void PhaseIndexSets(Assigner& a, M& m, int first, int pass)
{
    const char* v = m.VALIDPHASES.v();
    auto one = [&](const char* phases) { return KT_IntSetValue(1, Is(v, phases) ? 1 : 0); };
    KT_INTEGERSET* sets[] = {&m.KT_PVAP_SET1,    &m.KT_PLIQ_SET1,    &m.KT_PFLASH2_SET1,    &m.KT_PFLASH3_SET1,
                             &m.KT_PVAPLEG_SET1, &m.KT_PLIQLEG_SET1, &m.KT_PFLASH2LEG_SET1, &m.KT_PFLASH3LEG_SET1};
    const char* phases[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid"};
    for (int i = 0; i < 8; ++i) a.indexSet(first + i, *sets[i], one(phases[i % 4]), pass);
}

// NS, PDRIVEN from the simulation, the valid phases: `first` .. first + 2.
template <class M>
void ModelDefaults(Assigner& a, M& m, int first)
{
    a.set(first, m.NS, 3);
    if (auto* g = ptr(m.GLOBALPDRIVEN)) a.set(first + 1, m.PDRIVEN.VALUE(), g->v());
    a.set(first + 2, m.VALIDPHASES.VALUE(), "Vapor-Liquid");
}

// The standard volumes specified, the compositions evenly split, the leg's diameter and velocity
// heads fixed: `first` .. first + 12.
template <class M>
void StateDefaults(Assigner& a, M& m, int first, double kheads, double kheadsReverse)
{
    auto& comps = m.ComponentList();
    a.each(comps, [&](const char* c) { a.spec(first, at(m.VLSTDC, c), 4); });
    a.evenSplit(first + 1, comps, m.X);
    a.evenSplit(first + 2, comps, m.X1);
    a.evenSplit(first + 3, comps, m.X2);
    a.evenSplit(first + 4, comps, m.Y);
    a.evenSplit(first + 5, comps, m.Z);
    a.evenSplit(first + 6, comps, m.Z_IN);
    a.spec(first + 7, m.DIAM, 4);
    a.set(first + 8, m.DIAM.VALUE(), 0.1);
    a.spec(first + 9, m.KHEAD, 4);
    a.set(first + 10, m.KHEAD.VALUE(), kheads);
    a.spec(first + 11, m.KHEADREV, 4);
    a.set(first + 12, m.KHEADREV.VALUE(), kheadsReverse);
}

// The component list's options and the attribute selections: `first` .. first + 19.
template <class M>
void PolymerSets(Assigner& a, M& m, int first)
{
    auto options = m.ComponentList().Options();
    a.set(first, m.POLYMER, options("POLYMER")->v());
    a.set(first + 1, m.CATALYST, options("CATALYST")->v());
    a.set(first + 2, m.SEGMENTS, options("SEGMENTS")->v());
    a.set(first + 3, m.NSITES, ValueAsInteger(options("SITES")->v()));
    a.set(first + 4, m.SITES, KT_IntSetValue(1, m.NSITES.v()));
    a.set(first + 5, m.POLYATTSEL, options("POLY-ATT")->v());
    a.set(first + 6, m.CATATTSEL, options("CATA-ATT")->v());
    a.set(first + 7, m.ATTS, Intersected(m.POLYATTSEL, m.ATTSET));
    a.set(first + 8, m.SEGATTS, Intersected(m.POLYATTSEL, m.SEGATTSET));
    a.set(first + 9, m.SITEATTS, Intersected(m.POLYATTSEL, m.SITEATTSET));
    a.set(first + 10, m.SITESEGATTS, Intersected(m.POLYATTSEL, m.SITESEGATTSET));
    a.set(first + 11, m.CATATTS, Intersected(m.CATATTSEL, m.CATATTSET));
    a.set(first + 12, m.CATSITEATTS, Intersected(m.CATATTSEL, m.CATSITEATTSET));
    KT_StrSetValue scaled("SFLOW\"SMOM\"SSFLOW\"SSMOM\"SZMOM\"ZMOM\"");
    scaled *= m.POLYATTSEL.v();
    a.set(first + 13, m.POLSCALESET, static_cast<const XRValue&>(scaled));

    const struct {
        const char* key;
        KT_Global<KT_REALPARAMETER> M::*scale;
    } scales[] = {{"ZMOM", &M::ZMOM_SCALE},   {"SFLOW", &M::SFLOW_SCALE}, {"SMOM", &M::SMOM_SCALE},
                  {"SZMOM", &M::ZMOM_SCALE},  {"SSFLOW", &M::SFLOW_SCALE}, {"SSMOM", &M::SMOM_SCALE}};
    int ordinal = first + 14;
    for (const auto& s : scales) {
        auto* scale = ptr(m.*s.scale);
        if (scale && SetContainsString(s.key, m.POLSCALESET.v())) a.set(ordinal, at(m.POLSCALES, s.key), scale->v());
        ++ordinal;
    }
}

// The union of the sample points {RARRAY(i)}; a point not yet sized is left out.
template <class M>
KT_SetValue& SamplePointUnion(KT_SetValue& result, M& m)
{
    result.Clear(0);
    bool first = true;
    agg::EachInteger(KT_IntSetValue(1, SamplePoints(m)), [&](int i) {
        auto* point = at(m.RARRAY, i);
        if (!point) return;
        const int r = point->v();
        if (first) result = KT_SetValue(KT_IntSetValue(r, r));
        else result += KT_IntSetValue(r, r);
        first = false;
    });
    return result;
}

// RARRAY(i) = 10^(log10(U) i / N) truncated, RSET their distinct values and, for a model with a
// distribution W, W(r) >= -1: four ordinals from `first`.
template <class M, class U>
void SamplePointAssignments(Assigner& a, M& m, int first, U&& unionOfPoints)
{
    a.set(first, m.RSET, KT_SetValue(8));
    auto* upper = ptr(m.UPPER);
    auto* points = ptr(m.NPTSMWD);
    if (upper && points) {
        const double u = upper->v();
        const double n = points->v();
        a.each(KT_IntSetValue(1, SamplePoints(m)), [&](int i) {
            a.set(first + 1, at(m.RARRAY, i), RealToInteger(std::pow(10.0, (std::log10(u) * i) / n)));
        });
    }
    a.set(first + 2, m.RSET, static_cast<const XRValue&>(unionOfPoints()));
    if constexpr (requires { m.W; })
        a.each(m.RSET, [&](int r) {
            if (auto* w = at(m.W, r)) a.set(first + 3, w->LOWER(), -1);
        });
}

// The seven polymer sets of a port: SEGMENTS, RSET, SITES, ATTS, SEGATTS, SITEATTS, SITESEGATTS.
template <class M, class Port>
void PolymerPortSets(Assigner& a, M& m, Port& port, int first)
{
    a.set(first, port.SEGMENTS, m.SEGMENTS.v());
    a.set(first + 1, port.RSET, m.RSET.v());
    a.set(first + 2, port.SITES, m.SITES.v());
    a.set(first + 3, port.ATTS, m.ATTS.v());
    a.set(first + 4, port.SEGATTS, m.SEGATTS.v());
    a.set(first + 5, port.SITEATTS, m.SITEATTS.v());
    a.set(first + 6, port.SITESEGATTS, m.SITESEGATTS.v());
}

template <class M, class Port>
void CatalystPortSets(Assigner& a, M& m, Port& port, int first)
{
    a.set(first, port.SITES, m.SITES.v());
    a.set(first + 1, port.CATATTS, m.CATATTS.v());
    a.set(first + 2, port.CATSITEATTS, m.CATSITEATTS.v());
}

// A product that carries catalyst but no polymer: its catalyst attributes, sites and catalyst-site
// attributes.
template <class M, class Port>
void CatalystProductSets(Assigner& a, M& m, Port& port, int first)
{
    a.set(first, port.CATATTS, m.CATATTS.v());
    a.set(first + 1, port.SITES, m.SITES.v());
    a.set(first + 2, port.CATSITEATTS, m.CATSITEATTS.v());
}

// A product carrying polymer takes all nine sets.
template <class M, class Port>
void ProductSets(Assigner& a, M& m, Port& port, int first)
{
    PolymerPortSets(a, m, port, first);
    a.set(first + 7, port.CATATTS, m.CATATTS.v());
    a.set(first + 8, port.CATSITEATTS, m.CATSITEATTS.v());
}

// The mixed state's property sub-model of the valid phases computes polymer properties over the
// model's segments. Before the runtime sizes the array after a change of phases the element is
// missing and the assignment waits for the next run.
template <class M>
void PolymerProperties(Assigner& a, M& m, int first)
{
    const char* phases = m.VALIDPHASES.v();
    auto give = [&](auto& array, int ordinal) {
        auto* e = at(array, 1);
        if (!e) return;
        a.set(ordinal, e->POLYMERPROP, "yes");
        a.set(ordinal + 1, e->SEGMENTS, m.SEGMENTS.v());
    };
    if (Is(phases, "Vapor-Only")) give(m.PVAP, first);
    else if (Is(phases, "Vapor-Liquid")) give(m.PFLASH2, first + 2);
    else if (Is(phases, "Vapor-Liquid-Liquid")) give(m.PFLASH3, first + 4);
    else if (Is(phases, "Liquid-Only")) give(m.PLIQ, first + 6);
}

// Sums over the model's components: Z(c) VLSTDC(c), and Z(c).
template <class M>
double VolumeSum(M& m)
{
    return agg::Sigma(m.ComponentList().v(),
                      [&](const char* c) { return agg::ValueOf(at(m.Z, c)) * agg::ValueOf(at(m.VLSTDC, c)); });
}
template <class M>
double FractionSum(M& m)
{
    return agg::Sigma(m.ComponentList().v(), [&](const char* c) { return agg::ValueOf(at(m.Z, c)); });
}

// Sum over the sites of an attribute element.
template <class M, class A>
double SitesSum(M& m, A& array, const char* attribute)
{
    return agg::Sigma(m.SITES.v(), [&](int s) { return agg::ValueOf(at(array, s, attribute)); });
}
template <class M, class A>
double SitesSum(M& m, A& array, const char* segment, const char* attribute)
{
    return agg::Sigma(m.SITES.v(), [&](int s) { return agg::ValueOf(at(array, segment, s, attribute)); });
}

}  // namespace kt::tee
