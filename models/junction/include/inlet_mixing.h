#pragma once
// What the two inlet mixers share: the inlet lookups, the mixing equations (stated with each
// mixer's own names and groups) and the numeric twins of their sums and minimum.
#include "kt_aggregates.h"
#include "kt_base.h"
#include "kt_passes.h"

#include <limits>

namespace kt::mixing {

inline KT_APPORT* Inlet(KT_KT_MIAPPORT& feed, const char* c) { return at((*feed).CONNECTION, c); }
inline KT_FLOW_MOL* F(KT_KT_MIAPPORT& feed, const char* c) { return mem(Inlet(feed, c), &KT_APPORT::F); }
inline KT_MOLEFRACTION* Z(KT_KT_MIAPPORT& feed, const char* c, const char* j)
{
    return at(mem(Inlet(feed, c), &KT_APPORT::Z), j);
}
inline KT_PRESSURE* P(KT_KT_MIAPPORT& feed, const char* c) { return mem(Inlet(feed, c), &KT_APPORT::P); }
inline KT_ENTH_MOL* H(KT_KT_MIAPPORT& feed, const char* c) { return mem(Inlet(feed, c), &KT_APPORT::H); }

struct Names {
    const char* copy;  // single inlet: the value copied
    const char* cond;  // several inlets: the condition FIN > EPS
    const char* weighted;
    const char* plain;
};

// FIN = sum of the inlet flows.
template <class X, class M>
void TotalFlow(X& x, M& m, const char* name)
{
    using namespace op;
    auto& feed = m.IN_F;
    x.eq(name, Equals(m.FIN, Sigma(Over((*feed).ConnectionSet()), [&](const char* c) { return F(feed, c); })));
}

// ZIN(j): copied from a single inlet, else the flow-weighted mean while FIN > EPS, the plain mean otherwise.
template <class X, class M>
void Composition(X& x, M& m, const Names& n)
{
    using namespace op;
    auto& feed = m.IN_F;
    auto& conns = (*feed).ConnectionSet();
    auto& comps = m.ComponentList();
    if (SetElementCount(x.read(conns)) == 1) {
        x.each(Over(comps), [&](const char* j) {
            x.each(Over(conns), [&](const char* c) { x.eq(n.copy, Equals(at(m.ZIN, j), Z(feed, c, j))); });
        });
        return;
    }
    x.each(Over(comps), [&](const char* j) {
        x.cond(
            n.cond, Gt(m.FIN, m.EPS),
            [&] {
                x.eq(n.weighted, Equals(Times(m.FIN, at(m.ZIN, j)), Sigma(Both(conns, conns), [&](const char* c) {
                                           return Times(F(feed, c), Z(feed, c, j));
                                       })));
            },
            [&] {
                x.eq(n.plain, Equals(Times(m.NC, at(m.ZIN, j)),
                                    Sigma(Over(conns), [&](const char* c) { return Z(feed, c, j); })));
            });
    });
}

// HIN: as the composition, one equation (or pair) for the mixture.
template <class X, class M>
void Enthalpy(X& x, M& m, const Names& n)
{
    using namespace op;
    auto& feed = m.IN_F;
    auto& conns = (*feed).ConnectionSet();
    if (SetElementCount(x.read(conns)) == 1) {
        x.each(Over(conns), [&](const char* c) { x.eq(n.copy, Equals(m.HIN, H(feed, c))); });
        return;
    }
    x.cond(
        n.cond, Gt(m.FIN, m.EPS),
        [&] {
            x.eq(n.weighted, Equals(Times(m.FIN, m.HIN), Sigma(Both(conns, conns), [&](const char* c) {
                                       return Times(F(feed, c), H(feed, c));
                                   })));
        },
        [&] {
            x.eq(n.plain,
                 Equals(Times(m.NC, m.HIN), Sigma(Over(conns), [&](const char* c) { return H(feed, c); })));
        });
}

// Every inlet pressure equal to PIN.
template <class X, class M>
void EqualPressures(X& x, M& m, const char* name)
{
    using namespace op;
    auto& feed = m.IN_F;
    x.each(Over((*feed).ConnectionSet()), [&](const char* c) { x.eq(name, Equals(P(feed, c), m.PIN)); });
}

// PIN as the smallest inlet pressure.
template <class X, class M>
void SmallestPressure(X& x, M& m, const char* name)
{
    using namespace op;
    auto& feed = m.IN_F;
    x.eq(name, Equals(m.PIN, SetMin(Over((*feed).ConnectionSet()), [&](const char* c) { return P(feed, c); })));
}

// ---- numeric twins (read with v() whichever pass calls them) ----

// An inlet that cannot be found makes its term not a number.
using agg::ValueOf;

// The connection set, or its intersection with itself as the sums of products walk it.
inline const XRValue& Inlets(KT_KT_MIAPPORT& feed) { return (*feed).ConnectionSet().v(); }
inline XRValue InletsBoth(KT_KT_MIAPPORT& feed)
{
    XRValue both = Inlets(feed);
    both *= Inlets(feed);
    return both;
}

// The five sums the mixing equations state, evaluated: F, F*Z(j), Z(j), F*H, H.
inline double SumF(KT_KT_MIAPPORT& feed)
{
    return agg::Sigma(Inlets(feed), [&](const char* c) { return ValueOf(F(feed, c)); });
}
inline double SumFZ(KT_KT_MIAPPORT& feed, const char* j)
{
    return agg::Sigma(InletsBoth(feed), [&](const char* c) { return ValueOf(F(feed, c)) * ValueOf(Z(feed, c, j)); });
}
inline double SumZ(KT_KT_MIAPPORT& feed, const char* j)
{
    return agg::Sigma(Inlets(feed), [&](const char* c) { return ValueOf(Z(feed, c, j)); });
}
inline double SumFH(KT_KT_MIAPPORT& feed)
{
    return agg::Sigma(InletsBoth(feed), [&](const char* c) { return ValueOf(F(feed, c)) * ValueOf(H(feed, c)); });
}
inline double SumH(KT_KT_MIAPPORT& feed)
{
    return agg::Sigma(Inlets(feed), [&](const char* c) { return ValueOf(H(feed, c)); });
}

// k = -1: the smallest inlet pressure; k >= 0: 1 when x equals the pressure at position k, else 0.
inline double MinPressure(KT_KT_MIAPPORT& feed, int k, double x)
{
    return agg::Min(Inlets(feed), k, x, [&](const char* c) { return ValueOf(P(feed, c)); });
}

}  // namespace kt::mixing
