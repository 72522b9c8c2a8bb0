// Reverse-flow distribution: items, index sets, defaults and exports. Its equations are in
// distribution1drev_equations.cpp.
#include "distribution1drev.h"

#define KT_CLASS KT_DISTRIBUTION1DREV
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "distribution1drev.def"
#define KT_TYPE_ID "Model DISTRIBUTION1DREV\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(DISTRIBUTION1DREV, KT_DISTRIBUTION1DREV)
KT_DEFINE_WRAPPERS(KT_DISTRIBUTION1DREV)

// The domain's values are read at each statement: pass 0 sizes from this class's values as they
// stood, pass 1 from those the defaults below have just given.
void KT_DISTRIBUTION1DREV::IndexSets(kt::Assigner& a, int pass)
{
    KT_DOMAINREV* d = kt::ptr(XDOMAIN);
    if (!d) return;
    a.indexSet(1, KT_VALUE_SET1, KT_IntSetValue(0, d->ENDNODE.v()), pass);
    a.indexSet(2, KT_DIRECTION_SET1, KT_IntSetValue(0, d->ENDNODE.v()), pass);
    int d1 = HIGHESTORDERXDERIVATIVEUSED.v() > 0 ? 1 : 0;
    a.indexSet(3, KT_DDX_SET1, KT_IntSetValue(0, d1 * d->ENDNODE.v()), pass);
    int d2 = HIGHESTORDERXDERIVATIVEUSED.v() > 1 ? 1 : 0;
    XRValue second = KT_IntSetValue(1, d2 * d->ENDNODE.v());
    second *= d->INTERIOR.v();
    a.indexSet(4, KT_D2DX2_SET1, second, pass);
    long long c = SetContainsString("idx", INTEGRALS.v());
    long long top = (2 * c - 1) * d->ENDNODE.v();
    a.indexSet(5, KT_IDX_SET1, KT_IntSetValue(0, top < -2147483647 ? -2147483647 : static_cast<int>(top)), pass);
}

void KT_DISTRIBUTION1DREV::Assignments(kt::Assigner& a)
{
    KT_DOMAINREV* d = kt::ptr(XDOMAIN);
    if (!d) return;
    a.set(6, HIGHESTORDERXDERIVATIVE, d->HIGHESTORDERDERIVATIVE.v());
    a.set(7, HIGHESTORDERXDERIVATIVEUSED, HIGHESTORDERXDERIVATIVE.v());
    // Past the first node missing (a node set refused for its size) none follows: stop there
    // rather than journal a miss per node.
    for (long long i = 0, last = d->ENDNODE.v(); i <= last; ++i) {
        auto* node = kt::at(DIRECTION, static_cast<int>(i));
        a.spec(8, node, 4);
        if (!node) break;
    }
    for (long long i = 0, last = d->ENDNODE.v(); i <= last; ++i) {
        auto* node = kt::at(DIRECTION, static_cast<int>(i));
        a.set(9, node, 1.0);
        if (!node) break;
    }
    if (d->HIGHESTORDERDERIVATIVE.v() == 2 && HIGHESTORDERXDERIVATIVE.v() == 1) a.set(10, HIGHESTORDERXDERIVATIVEUSED, 2);
    a.set(11, INTEGRALS, "None");
}
