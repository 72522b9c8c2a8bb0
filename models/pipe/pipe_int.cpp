// Discretised pipe: items, index sets, assignments, aggregates and exports. Its equations are in
// pipe_int_equations.cpp.
#include "pipe_int.h"

#define KT_CLASS KT_PIPE_INT
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_int.def"
#define KT_TYPE_ID "Model PIPE_INT\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PIPE_INT, KT_PIPE_INT)
KT_DEFINE_WRAPPERS(KT_PIPE_INT)

// One inlet sub-model and one per point 1..NPTS for the phase option; none for any other value.
void KT_PIPE_INT::IndexSets(kt::Assigner& a, int pass)
{
    using kt::Is;
    using kt::OneIf;
    // The phases and NPTS read for each set: a size is known by what its statement read.
    auto is = [&](const char* phase) { return Is(VALIDPHASES.v(), phase); };
    auto points = [&](const char* phase) { return KT_IntSetValue(1, is(phase) ? NPTS.v() : 0); };
    a.indexSet(22, KT_PVAPI_SET1, OneIf(is("Vapor-Only")), pass);
    a.indexSet(23, KT_PLIQI_SET1, OneIf(is("Liquid-Only")), pass);
    a.indexSet(24, KT_PFLASH2I_SET1, OneIf(is("Vapor-Liquid")), pass);
    a.indexSet(25, KT_PFLASH3I_SET1, OneIf(is("Vapor-Liquid-Liquid")), pass);
    a.indexSet(26, KT_PVAP__SET1, points("Vapor-Only"), pass);
    a.indexSet(27, KT_PLIQ__SET1, points("Liquid-Only"), pass);
    a.indexSet(28, KT_PFLASH2__SET1, points("Vapor-Liquid"), pass);
    a.indexSet(29, KT_PFLASH3__SET1, points("Vapor-Liquid-Liquid"), pass);
}

void KT_PIPE_INT::Assignments(kt::Assigner& a)
{
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(30, TIMESCALER, g->v());
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(31, PDRIVEN.VALUE(), static_cast<bool>(g->v()));
    a.set(32, UOM, 1);
    a.set(33, NPTS.VALUE(), 10);
    a.set(34, NPOINTS, KT_IntSetValue(1, NPTS.v()));
    a.set(35, NRANGE, KT_IntSetValue(0, NPTS.v()));
    auto& comps = ComponentList();
    a.evenSplit(36, comps, Z_IN);
    a.evenSplit(37, comps, X_IN);
    a.evenSplit(38, comps, X1_IN);
    a.evenSplit(39, comps, X2_IN);
    a.evenSplit(40, comps, Y_IN);
    // Every point and component, in that order; 1/n is counted anew for each element.
    auto perPoint = [&](auto&& body) {
        a.each(NPOINTS, [&](int i) { a.each(comps, [&](const char* c) { body(i, c); }); });
    };
    auto split = [&](int ordinal, auto& array) {
        perPoint([&](int i, const char* c) { a.set(ordinal, kt::at(array, i, c), 1.0 / SetElementCount(comps.v())); });
    };
    split(41, Z_);
    // The component and heat holdups are the element's states, starting from 0.
    perPoint([&](int i, const char* c) { a.spec(42, kt::at(MC_, i, c), 8); });
    perPoint([&](int i, const char* c) { a.set(43, kt::at(MC_, i, c), 0); });
    a.each(NPOINTS, [&](int i) { a.spec(44, kt::at(E_, i), 8); });
    a.each(NPOINTS, [&](int i) { a.set(45, kt::at(E_, i), 0); });
    split(46, X_);
    split(47, X1_);
    split(48, X2_);
    split(49, Y_);
    a.each(NPOINTS, [&](int i) { a.spec(50, kt::at(QR_, i), 4); });
    a.spec(51, QINR, 4);
    a.set(52, QINR.VALUE(), 0.0);
    if (PDRIVEN.v()) a.spec(53, P_DROPIN, 4);
}

double KT_PIPE_INT::Sigma200499368()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(Z_, 1, c)); });
}

double KT_PIPE_INT::Sigma200500680(KT_IntegerSetIter& i)
{
    const int n = i.v();
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(Z_, n, c)); });
}

double KT_PIPE_INT::Sigma200502272()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(MC_, 1, c)); });
}

double KT_PIPE_INT::Sigma200503632(KT_IntegerSetIter& i)
{
    const int n = i.v();
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(MC_, n, c)); });
}
