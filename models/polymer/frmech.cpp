/*
 * Sets the defaults of the free-radical kinetics block that works with KT_FRGLOBAL. Assignments
 * first copies the component list's polymer options, derives the selected attributes from them,
 * and then walks the sets of the bound structure to give rate constants and moments their values
 * and scales. Fr hands out those sets and falls back to a fixed one while FR is unbound.
 */
#include "frmech.h"

#include "free_radical_defaults.h"
#include "global_sets.h"

using kt::at;
using kt::polymer::Nest;
using kt::polymer::AttributeScales;
using kt::polymer::RateAndMomentDefaults;
using kt::polymer::ValueThenScale;

#define KT_CLASS KT_FRMECH
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "frmech.def"
#define KT_TYPE_ID "Model FRMECH\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(FRMECH, KT_FRMECH)
KT_DEFINE_WRAPPERS(KT_FRMECH)

KT_STRINGSET& KT_FRMECH::Fr(KT_STRINGSET KT_FRGLOBAL::*set)
{
    static KT_STRINGSET none(false);
    KT_FRGLOBAL* fr = kt::ptr(FR);
    return fr ? fr->*set : none;
}

namespace {

template <class V>
KT_RealProp* UpperOf(V* v)
{
    // Taking the bound of a missing element would dereference null, so null is passed on in its
    // place.
    return v ? &v->UPPER() : nullptr;
}

}  // namespace

void KT_FRMECH::Assignments(kt::Assigner& a)
{
    auto options = ComponentList().Options();
    if (auto* o = options("POLYMER")) a.set(13, POLYMER, o->v());
    if (auto* o = options("SEGMENTS")) a.set(14, SEGMENTS, o->v());
    if (auto* o = options("POLY-ATT")) a.set(15, POLYATTSEL, o->v());
    // POLYATTSEL must be assigned first: the selected attributes are the part of it that ATTSET
    // knows.
    a.set(16, ATTS, kt::Intersected(POLYATTSEL, ATTSET));
    a.set(17, SEGATTS, kt::Intersected(POLYATTSEL, SEGATTSET));
    AttributeScales(a, *this, 18);
    a.set(27, RMIN, 1e-5);
    a.set(28, EPS, 1e-30);
    a.set(29, RGAS, 8.31439e-6);

    KT_STRINGSET& mon = Fr(&KT_FRGLOBAL::MONSET);
    Nest([&](const char* m) { a.set(30, UpperOf(at(F, m)), 10); }, mon);
    Nest([&](const char* r, const char* i) { a.set(31, at(K_ID, r, i), 10); }, Fr(&KT_FRGLOBAL::IDSET),
         Fr(&KT_FRGLOBAL::INISET));
    // This helper takes two positions, 32 for the value and 33 for the scale, so the next call
    // starts at 34.
    ValueThenScale(a, 32, 1e-6, K_SI, Fr(&KT_FRGLOBAL::SISET), Fr(&KT_FRGLOBAL::MONSISET),
                   Fr(&KT_FRGLOBAL::CINISET));
    RateAndMomentDefaults<KT_FRGLOBAL>(a, *this, 34, [&](auto set) -> KT_STRINGSET& { return Fr(set); });
}
