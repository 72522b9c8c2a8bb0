#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"
#include "psv_diener.h"
#include "psv_hemd.h"
#include "psv_hems.h"
#include "psv_hff.h"
#include "psv_simple.h"
#include "psv_subcooled.h"
#include "psv_sw.h"
#include "psv_vap.h"

// The relief valve's own options: the flow method, how the outlet state is flashed, whether the
// computed flow drives the feed, and how a two-phase stagnation pressure is found.
KT_STRING_OPTION(CORVANE_API, KT_FLOWMETHODS_PSV_BASE)
KT_STRING_OPTION(CORVANE_API, KT_FLASHMETHODS_PSV_BASE)
KT_STRING_OPTION(CORVANE_API, KT_CONNECTED_PSV_BASE)
KT_STRING_OPTION(CORVANE_API, KT_STAGCALCTYPE_PSV_BASE)

// Pressure-relief valve or nozzle: the mass flux through the throat by one of eight flow
// methods, each a conditional sub-model, with property sub-models at the inlet, the stagnation
// state, the outlet and an optional nitrogen purge.
class CORVANE_API KT_PSV_BASE : public KT_GENERICMODEL {
#define KT_CLASS KT_PSV_BASE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_base.def"
#include "kt_class_body.inc"

    double Sigma191787888();
    double Sigma191788656();
    double Sigma191804600();
    double Sigma191836656();
    double Sigma191846376();
    double Sigma191857256();
    double Sigma191864760();
    KT_SetValue& UnionFn124265888();
    double Sigma191931096();
    double Sigma191931776(KT_StringSetIter& g);
    double Sigma191932496();
};

KT_DECLARE_WRAPPERS(KT_PSV_BASE)
KT_DECLARE_WRAPPERS(KT_FLOWMETHODS_PSV_BASE)
KT_DECLARE_WRAPPERS(KT_FLASHMETHODS_PSV_BASE)
KT_DECLARE_WRAPPERS(KT_CONNECTED_PSV_BASE)
KT_DECLARE_WRAPPERS(KT_STAGCALCTYPE_PSV_BASE)

namespace kt::psv {

// The texts that decide which of the valve's conditional sub-models exist. The assignments read
// them through v(), the equation passes through the pass's reader; both test the same rules.
struct Choice {
    const char* phases;         // VALIDPHASES
    const char* inletIsStag;    // INLETSTAGPRESSURE
    const char* trueComps;      // TRUECOMPS
    const char* flow;           // FLOW_CALC
    const char* stag;           // STAGCALC
    bool nitrogen;              // "N2" among the valve's components
};

template <class Read>
Choice ChoiceOf(KT_PSV_BASE& m, Read&& read)
{
    return {read(m.VALIDPHASES), read(m.INLETSTAGPRESSURE), read(m.TRUECOMPS), read(m.FLOW_CALC), read(m.STAGCALC),
            SetContainsString("N2", read(m.ComponentList())) != 0};
}
inline Choice ChoiceOf(KT_PSV_BASE& m)
{
    return ChoiceOf(m, [](auto& item) -> decltype(auto) { return item.v(); });
}

// One rule per conditional array, by the array's name.
bool PVAPIN(const Choice& c);
bool PLIQIN(const Choice& c);
bool PELIQIN(const Choice& c);
bool PFLASH2IN(const Choice& c);
bool PEFLASH2IN(const Choice& c);
bool PFLASH3IN(const Choice& c);
bool PVAP(const Choice& c);
bool PLIQ(const Choice& c);
bool PELIQ(const Choice& c);
bool PFLASH2(const Choice& c);
bool PEFLASH2(const Choice& c);
bool PFLASH3(const Choice& c);
bool PVAPO(const Choice& c);
bool PLIQO(const Choice& c);
bool PELIQO(const Choice& c);
bool PFLASH2O(const Choice& c);
bool PEFLASH2O(const Choice& c);
bool PFLASH3O(const Choice& c);
bool PPURGE(const Choice& c);
bool FSIMPLE(const Choice& c);
bool FVAP(const Choice& c);
bool FSW(const Choice& c);
bool FHFF(const Choice& c);
bool FHEMD(const Choice& c);
bool FHEMS(const Choice& c);
bool FDIENER(const Choice& c);
bool FSC(const Choice& c);
bool FHEMS_STAG(const Choice& c);

// Points of the molecular-weight distribution: NPTSMWD while the distribution is on and the
// feed carries polymer, else none.
int SamplePoints(KT_PSV_BASE& m);

}  // namespace kt::psv
