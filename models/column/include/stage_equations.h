#pragma once
// Small statement shapes the stage's equation files share: conditional sub-model couplings and
// sums over a multiport's connections.
#include "kt_passes.h"

namespace kt::stage {

using namespace kt::op;

// Element k of a conditional sub-model array is reached only through the range 1..flag, built
// afresh by the statement (never its index set); a missing element fails the pass.
template <class Pass, class A, class F>
void Once(Pass& x, bool holds, A& array, F&& body)
{
    x.each(OverValue(KT_IntSetValue(1, holds ? 1 : 0)), [&](int k) {
        auto* e = at(array, k);
        if (!e) return x.fail();
        body(e);
    });
}

// One statement: SUB(k).member = stage quantity.
template <class Pass, class A, class M, class V>
void Link(Pass& x, bool holds, A& array, const char* name, M member, V& var)
{
    x.stmt([&] { Once(x, holds, array, [&](auto* e) { x.eq(name, Minus(mem(e, member), var)); }); });
}

// One statement: SUB(k).member(i) = stage array(i), i over the element's components that the
// set also holds.
template <class Pass, class A, class M, class V, class S>
void LinkEach(Pass& x, bool holds, A& array, const char* name, M member, V& var, S& set)
{
    x.stmt([&] {
        Once(x, holds, array, [&](auto* e) {
            x.each(Both(e->ComponentList(), set),
                   [&](const char* i) { x.eq(name, Minus(at(mem(e, member), i), at(var, i))); });
        });
    });
}

// The port of connection c of a multiport (null when there is none).
template <class MP>
auto Port(MP& multiport, const char* c)
{
    return at((*multiport).CONNECTION, c);
}

// Σ(c in range: f(port of c)), the body keeping its own copy of what it needs.
template <class MP, class R, class F>
auto SumPorts(MP& multiport, R range, F f)
{
    auto* m = &multiport;
    return Sigma(range, [m, f](const char* c) { return f(Port(*m, c)); });
}

// Σ(c in M ∩ M: M(c).F * M(c).Z(i)), the connections of one multiport intersected with themselves.
template <class MP>
auto SumFlowZ(MP& multiport, const char* i)
{
    auto& set = (*multiport).ConnectionSet();
    return SumPorts(multiport, Both(set, set), [i](auto* port) {
        using P = std::remove_pointer_t<decltype(port)>;
        return Times(mem(port, &P::F), at(mem(port, &P::Z), i));
    });
}

// Σ(c in M: M(c).F).
template <class MP>
auto SumFlow(MP& multiport)
{
    return SumPorts(multiport, Over((*multiport).ConnectionSet()), [](auto* port) {
        using P = std::remove_pointer_t<decltype(port)>;
        return mem(port, &P::F);
    });
}

// The derivative as the stage sends it: $X * (3600 / TIMESCALER).
template <class V, class TS>
auto PerHour(V&& var, TS& timescaler)
{
    return Times(Der(var), Divide(3600, timescaler));
}

}  // namespace kt::stage
