#include "frmech2.h"

#include "kt_aggregates.h"
#include "tee_common.h"

#include <limits>

using kt::at;
using kt::polymer::Nest;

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
    KT_FRGLOBAL2* fr = kt::ptr(FR);
    if (!fr) return std::numeric_limits<double>::quiet_NaN();
    return kt::agg::Sigma(fr->MONSISET.v(), [&](const char* m) { return kt::agg::ValueOf(at(fr->A_SI, m)); });
}

namespace {

template <class V>
KT_RealProp* ScaleOf(V* v)
{
    return v ? &v->SCALE() : nullptr;
}

// A rate-constant array's default: every element's value at n, then every element's scale at n+1.
template <class A, class... S>
void Default(kt::Assigner& a, int n, double value, A& array, S&... sets)
{
    Nest([&](auto... i) { a.set(n, at(array, i...), value); }, sets...);
    Nest([&](auto... i) { a.set(n + 1, ScaleOf(at(array, i...)), value); }, sets...);
}

}  // namespace

void KT_FRMECH2::Assignments(kt::Assigner& a)
{
    auto options = ComponentList().Options();
    if (auto* o = options("POLYMER")) a.set(13, POLYMER, o->v());
    if (auto* o = options("SEGMENTS")) a.set(14, SEGMENTS, o->v());
    if (auto* o = options("POLY-ATT")) a.set(15, POLYATTSEL, o->v());
    a.set(16, ATTS, kt::tee::Intersected(POLYATTSEL, ATTSET));
    a.set(17, SEGATTS, kt::tee::Intersected(POLYATTSEL, SEGATTSET));
    // An attribute the component list does not select has no scale element: nothing to assign.
    const std::pair<const char*, KT_Global<KT_REALPARAMETER> KT_FRMECH2::*> scales[] = {
        {"ZMOM", &KT_FRMECH2::ZMOM_SCALE},     {"SFLOW", &KT_FRMECH2::SFLOW_SCALE},
        {"SMOM", &KT_FRMECH2::SMOM_SCALE},     {"TMOM", &KT_FRMECH2::TMOM_SCALE},
        {"LCB", &KT_FRMECH2::LCB_SCALE},       {"SCB", &KT_FRMECH2::SCB_SCALE},
        {"LSFLOW", &KT_FRMECH2::LSFLOW_SCALE}, {"LEFLOW", &KT_FRMECH2::LEFLOW_SCALE},
        {"LSMOM", &KT_FRMECH2::LSMOM_SCALE}};
    int ordinal = 18;
    for (const auto& [key, global] : scales) {
        auto* scale = kt::ptr(this->*global);
        if (scale && SetContainsString(key, POLYATTSEL.v())) a.set(ordinal, at(POLSCALES, key), scale->v());
        ++ordinal;
    }
    a.set(27, RMIN, 1e-5);
    a.set(28, EPS, 1e-30);
    a.set(29, EPSMON, 1e-5);
    a.set(30, RGAS, 8.31439e-6);

    KT_STRINGSET& mon = Fr(&KT_FRGLOBAL2::MONSET);
    Nest(
        [&](const char* m) {
            auto* f = at(F, m);
            a.set(31, f ? &f->UPPER() : nullptr, 10);
        },
        mon);
    // Initiator decomposition keeps the runtime's scale.
    Nest([&](const char* r, const char* i) { a.set(32, at(K_ID, r, i), 10); }, Fr(&KT_FRGLOBAL2::IDSET),
         Fr(&KT_FRGLOBAL2::INISET));
    Default(a, 33, 1e-6, K_SI, Fr(&KT_FRGLOBAL2::SISET), Fr(&KT_FRGLOBAL2::MONSISET), Fr(&KT_FRGLOBAL2::CINISET));
    Default(a, 35, 1e6, K_CI, Fr(&KT_FRGLOBAL2::CISET), mon);
    Default(a, 37, 1e6, K_CP, Fr(&KT_FRGLOBAL2::CPSET), mon, mon);
    Default(a, 39, 1000.0, K_CTM, Fr(&KT_FRGLOBAL2::CTMSET), mon, mon);
    Default(a, 41, 1e10, K_TC, Fr(&KT_FRGLOBAL2::TCSET), mon, mon);
    Default(a, 43, 1e10, K_TD, Fr(&KT_FRGLOBAL2::TDSET), mon, mon);
    Default(a, 45, 1000.0, K_CTA, Fr(&KT_FRGLOBAL2::CTASET), mon, Fr(&KT_FRGLOBAL2::AGSET));
    Default(a, 47, 1000.0, K_CX, Fr(&KT_FRGLOBAL2::CXSET), mon, Fr(&KT_FRGLOBAL2::INHSET));
    Default(a, 49, 1000.0, K_CTP, Fr(&KT_FRGLOBAL2::CTPSET), mon, mon);
    Default(a, 51, 1000.0, K_CTS, Fr(&KT_FRGLOBAL2::CTSSET), mon, Fr(&KT_FRGLOBAL2::SOLSET));
    Default(a, 53, 1e6, K_BS, Fr(&KT_FRGLOBAL2::BSSET), mon);
    Default(a, 55, 1e6, K_SCB, Fr(&KT_FRGLOBAL2::SCBSET), mon, mon);
    Default(a, 57, 1e-9, MU0, mon);
    Default(a, 59, 1e-9, MU0_, mon);
    Default(a, 61, 0.001, MU1, mon);
    a.set(63, SMU1, 0.001);
    a.set(64, SMU1.SCALE(), 0.001);
    a.set(65, LAM2, 1000.0);
    a.set(66, LAM2.SCALE(), 1000.0);
    a.set(67, LAM3, 1e6);
    a.set(68, LAM3.SCALE(), 1e6);
    a.set(69, CONR, 1e-12);
    a.set(70, CONR.SCALE(), 1e-12);
    a.set(71, RPOLY, 1e6);
    a.set(72, RPOLY.SCALE(), 1e6);
    Default(a, 73, 1e6, ALPHA, mon);
    a.set(75, A, 1e12);
    a.set(76, A.SCALE(), 1e12);
    a.set(77, SMU0, 1e-9);
    a.set(78, SMU0.SCALE(), 1e-9);
    // TAU and BETA belong to the enclosing block: the defaults land there.
    a.set(79, TAU, 0.0001);
    a.set(80, ScaleOf(kt::ptr(TAU)), 0.0001);
    a.set(81, BETA, 0.0001);
    a.set(82, ScaleOf(kt::ptr(BETA)), 0.0001);
}
