#pragma once
// The option tests that the second discretised pipe's assignments and both its passes share.
#include "kt_expr.h"
#include "kt_host.h"
#include "kt_templates.h"

namespace kt::pipe_int2 {

// The text of an option of the block, or null while the reference is not linked.
template <class T>
const char* Text(KT_External<T>& option)
{
    auto* p = kt::ptr(option);
    return p ? static_cast<const char*>(p->v()) : nullptr;
}

// Built once, on first need: the passes allocate nothing of their own.
inline const KT_StrSetValue& SinglePhase()
{
    static const kt::ConstantSet<KT_StrSetValue> phases("Liquid-FreeWater\"Liquid-Only\"Vapor-Only\"");
    return phases;
}
inline const KT_StrSetValue& TwoPhase()
{
    static const kt::ConstantSet<KT_StrSetValue> phases("Vapor-Liquid\"Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"");
    return phases;
}

inline bool OneOf(const char* phases, const KT_StrSetValue& set) { return phases && SetContainsString(phases, set); }

// "No" and "Stage3" state the whole model; "Stage1" and "Stage2" are start-up stages.
inline bool FullModel(const char* initialize) { return Is(initialize, "No") || Is(initialize, "Stage3"); }

// One mixture velocity: asked for, or only one phase flows. The set is consulted only when
// the momentum option does not decide.
inline bool Homogeneous(const char* momcalc, const char* phases)
{
    return Is(momcalc, "Homogeneous") || OneOf(phases, SinglePhase());
}

// What the build-time tests of one pass decided, for the statements split over two files.
struct Cases {
    int n;               // NPTS
    const char* phases;  // VALIDPHASES
    bool reverse;        // GLOBALRFLOW and PDRIVEN
    bool full;           // the full model rather than a start-up stage
    bool stage1;
    bool stage2;
    bool homogeneous;
};

// Flow runs from the inlet end at node p: judged at the node, or by the larger end flow.
template <class M>
auto Forward(M& m, int p)
{
    using namespace kt::op;
    return Or(And(Eq("Local-Flow", m.FLOWREVBASIS), Ge(kt::at(m.F_, p), 0)),
              And(Eq("InletOutlet-Flow", m.FLOWREVBASIS), Ge(m.F_MAX, Negate(m.EPS))));
}

}  // namespace kt::pipe_int2
