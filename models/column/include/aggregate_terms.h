#pragma once
// Terms the column classes' aggregate members share: connection names, members of connection
// ports and array elements read as values, a missing one as not a number.
#include "kt_aggregates.h"
#include "kt_templates.h"

namespace kt::aggterm {

using kt::agg::Sigma;
using kt::agg::ValueOf;

// The names of a multiport's connections.
template <class MP>
const XRValue& Names(MP& port)
{
    return (*port).ConnectionSet().v();
}
// a * b, built as the runtime builds it: a copy of a, then *= b.
inline KT_StrSetValue Both(const XRValue& a, const XRValue& b)
{
    KT_StrSetValue s(a);
    s *= b;
    return s;
}

template <class MP>
auto* Port(MP& port, const char* k)
{
    return kt::at((*port).CONNECTION, k);
}
template <class P>
double Flow(P* p)
{
    return ValueOf(p ? &p->F : nullptr);
}
template <class P>
double Enthalpy(P* p)
{
    return ValueOf(p ? &p->H : nullptr);
}
template <class P>
double Fraction(P* p, const char* c)
{
    return ValueOf(p ? kt::at(p->Z, c) : nullptr);
}
template <class A>
double Val(A& array, const char* k)
{
    return ValueOf(kt::at(array, k));
}
template <class A>
double Val(A& array, const char* i, const char* j)
{
    return ValueOf(kt::at(array, i, j));
}

// The flows of a multiport's connections named by a set, times the component's mole fraction.
template <class MP>
double ComponentFlow(MP& port, const XRValue& names, const char* c)
{
    return Sigma(names, [&](const char* k) { return Flow(Port(port, k)) * Fraction(Port(port, k), c); });
}
template <class MP>
double ComponentFlow(MP& port, KT_StringSetIter& c)
{
    return ComponentFlow(port, Names(port), c.v());
}
template <class MP>
double TotalFlow(MP& port, const XRValue& names)
{
    return Sigma(names, [&](const char* k) { return Flow(Port(port, k)); });
}
template <class MP>
double TotalFlow(MP& port)
{
    return TotalFlow(port, Names(port));
}
// Flow times molar enthalpy over the connections named by a set.
template <class MP>
double EnthalpyFlow(MP& port, const XRValue& names)
{
    return Sigma(names, [&](const char* k) { return Flow(Port(port, k)) * Enthalpy(Port(port, k)); });
}
template <class A>
double Total(A& array, const XRValue& set)
{
    return Sigma(set, [&](const char* k) { return Val(array, k); });
}
// A heat multiport's heat flows.
template <class MP>
double HeatIn(MP& port)
{
    return Sigma(Names(port), [&](const char* k) {
        auto* p = Port(port, k);
        return ValueOf(p ? &p->Q : nullptr);
    });
}

}  // namespace kt::aggterm
