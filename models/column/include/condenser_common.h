#pragma once
// What the two overhead condensers share besides their heat family: uniform starting
// compositions, the walk to a conditional flash, and the numeric twins of their feed sums.
#include "kt_aggregates.h"
#include "kt_base.h"
#include "kt_passes.h"

namespace kt::condenser {

// Every element of a component array gets 1/n, n taken anew for each element.
template <class A>
void EvenSplit(kt::Assigner& a, int ordinal, KT_COMPONENTLISTNAME& comps, A& array)
{
    a.each(comps, [&](const char* c) { a.set(ordinal, kt::at(array, c), 1.0 / SetElementCount(comps.v())); });
}

// The element 1 of a conditional sub-model array while its option test holds: the range 1..1
// (or nothing) that the test gives, as the array's index set is, walked without building it so
// that the counting pass allocates nothing.
template <class Pass, class A, class F>
void ForFlash(Pass& x, bool on, A& array, F&& body)
{
    if (!x.failed && on) body(kt::at(array, 1));
}

// The statements that tie one member of a conditional flash to one variable of the condenser:
// each is one top-level statement, its residual the sub-model member minus the variable.
template <class Pass, class M>
struct FlashTies {
    Pass& x;
    M& model;

    template <class A, class Member, class V>
    void scalar(bool on, A& array, Member member, V&& mine, const char* name)
    {
        x.stmt([&] { ForFlash(x, on, array, [&](auto* e) { x.eq(name, kt::op::Minus(kt::mem(e, member), mine)); }); });
    }

    // Over the sub-model's components that the set also has (the model's own by default).
    template <class A, class Member, class F>
    void components(bool on, A& array, Member member, KT_Set& also, F&& mine, const char* name)
    {
        x.stmt([&] {
            ForFlash(x, on, array, [&](auto* e) {
                if (!e) return x.fail();
                x.each(kt::Both(e->ComponentList(), also), [&](const char* j) {
                    x.eq(name, kt::op::Minus(kt::at(kt::mem(e, member), j), mine(j)));
                });
            });
        });
    }
    template <class A, class Member, class Arr>
    void components(bool on, A& array, Member member, Arr& mine, const char* name)
    {
        components(on, array, member, model.ComponentList(), [&](const char* j) { return kt::at(mine, j); }, name);
    }
};

template <class Pass, class M>
FlashTies<Pass, M> TiesOf(Pass& x, M& model)
{
    return FlashTies<Pass, M>{x, model};
}

// The sum over the named connections of a feed multiport of term(port), read with v(); a name
// that is no connection makes the sum not a number.
template <class F>
double OverFeeds(KT_KT_MIMATERIALPORT& feeds, const XRValue& names, F&& term)
{
    return kt::agg::Sigma(names, [&](const char* c) { return term(kt::at(feeds.CONNECTION, c)); });
}

inline double Flow(const KT_MATERIALPORT* p) { return kt::agg::ValueOf(p ? &p->F : nullptr); }
inline double Enthalpy(const KT_MATERIALPORT* p) { return kt::agg::ValueOf(p ? &p->H : nullptr); }
inline double Fraction(KT_MATERIALPORT* p, const char* component)
{
    return kt::agg::ValueOf(kt::at(kt::mem(p, &KT_MATERIALPORT::Z), component));
}

inline double HeatInflows(KT_KT_MIHEATPORT& streams)
{
    return kt::agg::Sigma(streams.ConnectionSet().v(), [&](const char* c) {
        return kt::agg::ValueOf(kt::mem(kt::at(streams.CONNECTION, c), &KT_HEATPORT::Q));
    });
}

}  // namespace kt::condenser
