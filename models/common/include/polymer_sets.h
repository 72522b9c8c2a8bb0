#pragma once
// What a holder of polymer (the tees, the relief valve) derives from its component list: the
// polymer and catalyst sets, the molecular-weight distribution's sample points, the sets handed
// to its ports, and the sums over catalyst sites.
#include "global_sets.h"
#include "kt_aggregates.h"
#include "kt_base.h"
#include "kt_generated.h"

#include <cmath>

namespace kt::polysets {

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
    EachUntilRefused<void(int)>(KT_IntSetValue(1, SamplePoints(m)), [&](int i) {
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

}  // namespace kt::polysets
