#include "frmech.h"

#include "tee_common.h"

using kt::at;
using kt::polymer::Nest;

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

// A variable's scale property, or nothing where the element is missing.
template <class V>
KT_RealProp* ScaleOf(V* v)
{
    return v ? &v->SCALE() : nullptr;
}

template <class V>
KT_RealProp* UpperOf(V* v)
{
    return v ? &v->UPPER() : nullptr;
}

// One value, then one scale, to every element of an array over its sets (value loops first).
template <class A, class... S>
void ValueThenScale(kt::Assigner& a, int n, double value, A& array, S&... sets)
{
    Nest([&](auto... i) { a.set(n, at(array, i...), value); }, sets...);
    Nest([&](auto... i) { a.set(n + 1, ScaleOf(at(array, i...)), value); }, sets...);
}

}  // namespace

void KT_FRMECH::Assignments(kt::Assigner& a)
{
    auto options = ComponentList().Options();
    if (auto* o = options("POLYMER")) a.set(13, POLYMER, o->v());
    if (auto* o = options("SEGMENTS")) a.set(14, SEGMENTS, o->v());
    if (auto* o = options("POLY-ATT")) a.set(15, POLYATTSEL, o->v());
    a.set(16, ATTS, kt::tee::Intersected(POLYATTSEL, ATTSET));
    a.set(17, SEGATTS, kt::tee::Intersected(POLYATTSEL, SEGATTSET));
    // A scale goes only to an attribute the component list selects; the rest are skipped.
    const struct {
        const char* key;
        KT_Global<KT_REALPARAMETER> KT_FRMECH::*scale;
    } scales[] = {{"ZMOM", &KT_FRMECH::ZMOM_SCALE}, {"SFLOW", &KT_FRMECH::SFLOW_SCALE},
                  {"SMOM", &KT_FRMECH::SMOM_SCALE}, {"TMOM", &KT_FRMECH::TMOM_SCALE},
                  {"LCB", &KT_FRMECH::LCB_SCALE},   {"SCB", &KT_FRMECH::SCB_SCALE},
                  {"LSFLOW", &KT_FRMECH::LSFLOW_SCALE}, {"LEFLOW", &KT_FRMECH::LEFLOW_SCALE},
                  {"LSMOM", &KT_FRMECH::LSMOM_SCALE}};
    int ordinal = 18;
    for (const auto& s : scales) {
        auto* scale = kt::ptr(this->*s.scale);
        if (scale && SetContainsString(s.key, POLYATTSEL.v())) a.set(ordinal, at(POLSCALES, s.key), scale->v());
        ++ordinal;
    }
    a.set(27, RMIN, 1e-5);
    a.set(28, EPS, 1e-30);
    a.set(29, RGAS, 8.31439e-6);

    KT_STRINGSET& mon = Fr(&KT_FRGLOBAL::MONSET);
    Nest([&](const char* m) { a.set(30, UpperOf(at(F, m)), 10); }, mon);
    Nest([&](const char* r, const char* i) { a.set(31, at(K_ID, r, i), 10); }, Fr(&KT_FRGLOBAL::IDSET),
         Fr(&KT_FRGLOBAL::INISET));
    ValueThenScale(a, 32, 1e-6, K_SI, Fr(&KT_FRGLOBAL::SISET), Fr(&KT_FRGLOBAL::MONSISET),
                   Fr(&KT_FRGLOBAL::CINISET));
    ValueThenScale(a, 34, 1e6, K_CI, Fr(&KT_FRGLOBAL::CISET), mon);
    ValueThenScale(a, 36, 1e6, K_CP, Fr(&KT_FRGLOBAL::CPSET), mon, mon);
    ValueThenScale(a, 38, 1000.0, K_CTM, Fr(&KT_FRGLOBAL::CTMSET), mon, mon);
    ValueThenScale(a, 40, 1e10, K_TC, Fr(&KT_FRGLOBAL::TCSET), mon, mon);
    ValueThenScale(a, 42, 1e10, K_TD, Fr(&KT_FRGLOBAL::TDSET), mon, mon);
    ValueThenScale(a, 44, 1000.0, K_CTA, Fr(&KT_FRGLOBAL::CTASET), mon, Fr(&KT_FRGLOBAL::AGSET));
    ValueThenScale(a, 46, 1000.0, K_CX, Fr(&KT_FRGLOBAL::CXSET), mon, Fr(&KT_FRGLOBAL::INHSET));
    ValueThenScale(a, 48, 1000.0, K_CTP, Fr(&KT_FRGLOBAL::CTPSET), mon, mon);
    ValueThenScale(a, 50, 1000.0, K_CTS, Fr(&KT_FRGLOBAL::CTSSET), mon, Fr(&KT_FRGLOBAL::SOLSET));
    ValueThenScale(a, 52, 1e6, K_BS, Fr(&KT_FRGLOBAL::BSSET), mon);
    ValueThenScale(a, 54, 1e6, K_SCB, Fr(&KT_FRGLOBAL::SCBSET), mon, mon);
    ValueThenScale(a, 56, 1e-9, MU0, mon);
    ValueThenScale(a, 58, 1e-9, MU0_, mon);
    ValueThenScale(a, 60, 0.001, MU1, mon);
    a.set(62, SMU1, 0.001);
    a.set(63, SMU1.SCALE(), 0.001);
    a.set(64, LAM2, 1000.0);
    a.set(65, LAM2.SCALE(), 1000.0);
    a.set(66, LAM3, 1e6);
    a.set(67, LAM3.SCALE(), 1e6);
    a.set(68, CONR, 1e-12);
    a.set(69, CONR.SCALE(), 1e-12);
    a.set(70, RPOLY, 1e6);
    a.set(71, RPOLY.SCALE(), 1e6);
    ValueThenScale(a, 72, 1e6, ALPHA, mon);
    a.set(74, A, 1e12);
    a.set(75, A.SCALE(), 1e12);
    a.set(76, SMU0, 1e-9);
    a.set(77, SMU0.SCALE(), 1e-9);
    // TAU and BETA are the enclosing block's: the values land there.
    a.set(78, TAU, 0.0001);
    a.set(79, ScaleOf(kt::ptr(TAU)), 0.0001);
    a.set(80, BETA, 0.0001);
    a.set(81, ScaleOf(kt::ptr(BETA)), 0.0001);
}
