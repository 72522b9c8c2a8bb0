/*
 * Sets the defaults of the free-radical kinetics block that works with KT_FRGLOBAL2; its equations
 * are stated elsewhere in the class. Assignments takes the polymer options from the component
 * list, narrows them to the attributes in use and fills values, bounds and scales over the sets of
 * the bound structure. Sigma128600552 is called by the equations to decide whether co-initiators
 * are consumed.
 */
#include "frmech2.h"

#include "free_radical_defaults.h"
#include "global_sets.h"
#include "kt_aggregates.h"

#include <limits>

using kt::at;
using kt::polymer::Nest;
using kt::polymer::AttributeScales;
using kt::polymer::RateAndMomentDefaults;
using kt::polymer::ValueThenScale;

#define KT_CLASS KT_FRMECH2
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "frmech2.def"
#define KT_TYPE_ID "Model FRMECH2\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(FRMECH2, KT_FRMECH2)
KT_DEFINE_WRAPPERS(KT_FRMECH2)

KT_STRINGSET& KT_FRMECH2::Fr(KT_STRINGSET KT_FRGLOBAL2::*set)
{
    static KT_STRINGSET none(false);
    KT_FRGLOBAL2* fr = kt::ptr(FR);
    return fr ? fr->*set : none;
}

double KT_FRMECH2::Sigma128600552(KT_StringSetIter&)
{
    // The sum of the exponents A_SI does not depend on the iterator. Without FR the result is not
    // a number, which fails the caller's comparison with RMIN.
    KT_FRGLOBAL2* fr = kt::ptr(FR);
    if (!fr) return std::numeric_limits<double>::quiet_NaN();
    return kt::agg::Sigma(fr->MONSISET.v(), [&](const char* m) { return kt::agg::ValueOf(at(fr->A_SI, m)); });
}

void KT_FRMECH2::Assignments(kt::Assigner& a)
{
    auto options = ComponentList().Options();
    if (auto* o = options("POLYMER")) a.set(13, POLYMER, o->v());
    if (auto* o = options("SEGMENTS")) a.set(14, SEGMENTS, o->v());
    if (auto* o = options("POLY-ATT")) a.set(15, POLYATTSEL, o->v());
    a.set(16, ATTS, kt::Intersected(POLYATTSEL, ATTSET));
    a.set(17, SEGATTS, kt::Intersected(POLYATTSEL, SEGATTSET));
    AttributeScales(a, *this, 18);
    a.set(27, RMIN, 1e-5);
    a.set(28, EPS, 1e-30);
    // Added to the monomer concentrations in the radical balance, so that its factor of CONR does
    // not vanish when the monomers run out.
    a.set(29, EPSMON, 1e-5);
    a.set(30, RGAS, 8.31439e-6);

    KT_STRINGSET& mon = Fr(&KT_FRGLOBAL2::MONSET);
    Nest(
        [&](const char* m) {
            // The element may be missing, and its bound can be reached just through a valid
            // pointer.
            auto* f = at(F, m);
            a.set(31, f ? &f->UPPER() : nullptr, 10);
        },
        mon);
    // Initiator decomposition keeps the runtime's scale.
    Nest([&](const char* r, const char* i) { a.set(32, at(K_ID, r, i), 10); }, Fr(&KT_FRGLOBAL2::IDSET),
         Fr(&KT_FRGLOBAL2::INISET));
    ValueThenScale(a, 33, 1e-6, K_SI, Fr(&KT_FRGLOBAL2::SISET), Fr(&KT_FRGLOBAL2::MONSISET), Fr(&KT_FRGLOBAL2::CINISET));
    RateAndMomentDefaults<KT_FRGLOBAL2>(a, *this, 35, [&](auto set) -> KT_STRINGSET& { return Fr(set); });
}
