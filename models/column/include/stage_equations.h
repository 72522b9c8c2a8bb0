#pragma once
// Small statement shapes the stages' equation files share: conditional sub-model couplings, sums
// over a multiport's connections and the calls of the tray hydraulics.
#include "kt_passes.h"
#include "kt_procedures.h"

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

// ---- tray hydraulics, as the column stage and the petroleum stage call them ----

// The hydraulic vapour's property sub-model: six statements.
template <class Pass, class M>
void HydraulicVapourLinks(Pass& x, M& m, bool holds, const char* const (&names)[6])
{
    using Vap = KT_PROPS_VAPOR;
    Link(x, holds, m.PVAPHYT, names[0], &Vap::T, m.TV_HYT);
    Link(x, holds, m.PVAPHYT, names[1], &Vap::P, m.PV_HYT);
    LinkEach(x, holds, m.PVAPHYT, names[2], &Vap::Z, m.Y_HYT, m.COMPTPSAR);
    Link(x, holds, m.PVAPHYT, names[3], &Vap::H, m.HV_HYT);
    Link(x, holds, m.PVAPHYT, names[4], &Vap::RHOV, m.RHOVHYT);
    Link(x, holds, m.PVAPHYT, names[5], &Vap::MWV, m.MWVHYT);
}

// The liquid's viscosity at the stage's state.
template <class Pass, class M>
void LiquidViscosity(Pass& x, M& m, const char* name, int callNumber)
{
    kt::call<KTProc_PVISC_LIQ>(x, name, callNumber, 1, [&](auto& a) {
        a.ref(m.T);
        a.ref(m.P);
        a.vector(Over(m.ComponentList()), [&](const char* i) { return at(m.X, i); });
        a.ref(m.VISCL);
    });
}

// The vapour's viscosity at the hydraulic vapour state.
template <class Pass, class M>
void HydraulicVapourViscosity(Pass& x, M& m, const char* name, int callNumber)
{
    kt::call<KTProc_PVISC_VAP>(x, name, callNumber, 1, [&](auto& a) {
        a.ref(m.TV_HYT);
        a.ref(m.PV_HYT);
        a.vector(Over(m.COMPTPSAR), [&](const char* i) { return at(m.Y_HYT, i); });
        a.ref(m.VISCVHYT);
    });
}

// The liquid's surface tension against the stage's vapour.
template <class Pass, class M>
void SurfaceTension(Pass& x, M& m, const char* name, int callNumber)
{
    kt::call<KTProc_PSURF_TENSY>(x, name, callNumber, 1, [&](auto& a) {
        a.ref(m.T);
        a.ref(m.P);
        a.vector(Over(m.ComponentList()), [&](const char* i) { return at(m.X, i); });
        a.vector(Over(m.ComponentList()), [&](const char* i) { return at(m.Y, i); });
        a.ref(m.SURFL);
    });
}

// The tray routine's operands after the stage's number: section, tray type, diameter, the
// flows and properties, and the flooding and backup results.
template <class A, class M>
void TrayRatingOperands(A& a, M& m)
{
    a.ref(m.SECT);
    a.ref(m.TPTYPE);
    a.ref(m.DIAM);
    a.ref(m.P);
    a.ref(m.FL_HYT);
    a.ref(m.FV_HYT);
    a.ref(m.RHOL);
    a.ref(m.RHOVHYT);
    a.ref(m.MWL);
    a.ref(m.MWVHYT);
    a.ref(m.VISCL);
    a.ref(m.VISCVHYT);
    a.ref(m.SURFL);
    a.ref(m.P_DIFF);
    a.ref(m.VL_HYD);
    for (auto* out : {&m.FLOOD_FACA, &m.FLOOD_FACB, &m.FLOOD_FACC, &m.FLOOD_FACD}) a.ref(*out);
    for (auto* out : {&m.HT_BACKUPA, &m.HT_BACKUPB, &m.HT_BACKUPC, &m.HT_BACKUPD}) a.ref(*out);
}

// The weeping ratio clipped to [0, 1].
template <class Pass, class M>
void WeepRatio(Pass& x, M& m, const char* name, int callNumber)
{
    kt::call<KTProc_PLIMIT>(x, name, callNumber, 1, [&](auto& a) {
        a.ref(m.RATIO_FV_INX);
        a.ref(m.ZERO);
        a.ref(m.ONE);
        a.ref(m.RATIO_FV_IN);
    });
}

// The liquid head's share of the drop (switched by C1), which the vapour does not overcome.
template <class M>
auto LiquidHead(M& m)
{
    return Times(Times(m.C1, m.RHOML), Times(Times(m.UEC1, m.LEVEL), m.UCF8));
}

// The vapour's own drop, P_DIFF less the head, and its part of at least zero.
template <class Pass, class M>
void VapourDrop(Pass& x, M& m, const char* drop, const char* clipped, int callNumber)
{
    x.eq(drop, Plus(m.P_DIFFV, Minus(LiquidHead(m), m.P_DIFF)));
    kt::call<KTProc_PLIMIT>(x, clipped, callNumber, 0, [&](auto& a) {
        a.ref(m.P_DIFFV);
        a.ref(m.ZERO);
        a.ref(m.LARGE);
        a.ref(m.P_DIFFVP);
    });
}

// Vapour flowing both ways through its inlet: forward on the clipped drop, backward at the
// stage's own vapour.
template <class Pass, class M, class Port>
void TwoWayVapourInflow(Pass& x, M& m, Port& inlet, const char* dpRho, const char* flow)
{
    x.eq(dpRho, Minus(m.DP_RHO, Plus(Divide(Times(Max(0, m.P_DIFFV), m.RHOVIN), m.C0),
                                     Divide(Times(Min(0, Plus(m.P_DIFF, LiquidHead(m))), m.RHOV), Times(m.C0, m.REV_COF)))));
    x.eq(flow, Minus(Divide(m.DP_RHO, Plus(Abs(inlet.F), m.EPS)), inlet.F));
}

}  // namespace kt::stage
