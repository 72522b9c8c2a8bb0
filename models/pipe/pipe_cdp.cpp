// Lumped pipe: items, index sets, assignments and exports. Its equations are in
// pipe_cdp_equations.cpp.
#include "pipe_cdp.h"

#define KT_CLASS KT_PIPE_CDP
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_cdp.def"
#define KT_TYPE_ID "Model PIPE_CDP\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PIPE_CDP, KT_PIPE_CDP)
KT_DEFINE_WRAPPERS(KT_PIPE_CDP)

// One property sub-model at each end for the phase option; the two pressure-drop elements always.
void KT_PIPE_CDP::IndexSets(kt::Assigner& a, int pass)
{
    using kt::Is;
    using kt::OneIf;
    // Each statement reads the phases itself: a set is known by its own statement's reads.
    auto v = [&] { return VALIDPHASES.v(); };
    a.indexSet(15, KT_PVAPI_SET1, OneIf(Is(v(), "Vapor-Only")), pass);
    a.indexSet(16, KT_PVAPO_SET1, OneIf(Is(v(), "Vapor-Only")), pass);
    a.indexSet(17, KT_PLIQI_SET1, OneIf(Is(v(), "Liquid-Only")), pass);
    a.indexSet(18, KT_PLIQO_SET1, OneIf(Is(v(), "Liquid-Only")), pass);
    a.indexSet(19, KT_PFLASH2I_SET1, OneIf(Is(v(), "Vapor-Liquid")), pass);
    a.indexSet(20, KT_PFLASH2O_SET1, OneIf(Is(v(), "Vapor-Liquid")), pass);
    a.indexSet(21, KT_PFLASH3I_SET1, OneIf(Is(v(), "Vapor-Liquid-Liquid")), pass);
    a.indexSet(22, KT_PFLASH3O_SET1, OneIf(Is(v(), "Vapor-Liquid-Liquid")), pass);
    a.indexSet(23, KT_PCALC_SET1, KT_IntSetValue(1, 2), pass);
}

void KT_PIPE_CDP::Assignments(kt::Assigner& a)
{
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(24, TIMESCALER, g->v());
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(25, PDRIVEN.VALUE(), static_cast<bool>(g->v()));
    // The clock starts at 0 and integrates from there.
    a.spec(26, MTIME, 2);
    a.set(27, MTIME, 0.0);
    a.evenSplit(28, ComponentList(), X_IN);
    a.evenSplit(29, ComponentList(), X1_IN);
    a.evenSplit(30, ComponentList(), X2_IN);
    a.evenSplit(31, ComponentList(), Y_IN);
    a.evenSplit(32, ComponentList(), X_OUT);
    a.evenSplit(33, ComponentList(), X1_OUT);
    a.evenSplit(34, ComponentList(), X2_OUT);
    a.evenSplit(35, ComponentList(), Y_OUT);
    a.set(36, VEL_IN.LOWER(), 0);
    a.set(37, VEL.LOWER(), 0);
    a.set(38, Q, 0);
    a.fix(39, QR, 0);
    a.spec(41, VCULM, 2);
}
