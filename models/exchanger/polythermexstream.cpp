// Multistream-exchanger stream: items, dimensions, assignments, aggregate member and exports. Its
// equations are in polythermexstream_equations.cpp.
#include "polythermexstream.h"

#include "exchanger_defaults.h"
#include "kt_aggregates.h"
#include "thermexside_tests.h"
#include "true_components.h"

#define KT_CLASS KT_POLYTHERMEXSTREAM
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "polythermexstream.def"
#define KT_TYPE_ID "Model POLYTHERMEXSTREAM\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(POLYTHERMEXSTREAM, KT_POLYTHERMEXSTREAM)
KT_DEFINE_WRAPPERS(KT_POLYTHERMEXSTREAM)

using namespace kt::exchanger;

void KT_POLYTHERMEXSTREAM::IndexSets(kt::Assigner& a, int pass)
{
    auto t = CurrentTests(*this);
    InletIndexSets(a, *this, t, 9, pass);
}

void KT_POLYTHERMEXSTREAM::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    a.set(18, BLOCKVERSION, "13.2");
    a.set(19, N0, 1);
    a.set(20, NZ, 1);
    const int n0 = N0.v();
    const int nz = NZ.v();
    if (n0 <= nz) a.set(21, ZONES, KT_IntSetValue(n0, nz));
    else a.set(22, ZONES, KT_IntSetValue(nz, n0));
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(23, PDRIVEN, g->v());
    a.set(24, PRESOPT, "Fixed");
    a.set(25, VALIDPHASES, "Vapor-Liquid");
    a.set(26, DECANT, false);
    a.fix(27, C0, 1e-10);
    a.each(ZONES, [&](int i) { a.spec(29, kt::at(DP_RATIO, i), 4); });
    a.set(30, PDROPR, 0.0);
    a.spec(31, PDROPR, 4);
    a.evenSplit(32, comps, X_IN);
    a.evenSplit(33, comps, X1_IN);
    a.evenSplit(34, comps, X2_IN);
    a.evenSplit(35, comps, Y_IN);
    a.evenSplit(36, comps, Z_IN);
    StreamStateDefaults(a, *this, 37);
    a.each(comps, [&](const char* c) { a.set(47, kt::at(GEN, c), 0.0); });

    kt::attach::TrueComponentSwitch(a, *this, 48);

    // Every zone is a multistream zone of the stream's list and phases with a fixed pressure
    // drop. A zone not sized yet is set on the next run of the assignments.
    a.each(ZONES, [&](int i) {
        if (auto* z = kt::at(ZONE, i)) a.set(56, z->ComponentList(), comps.v());
    });
    a.each(ZONES, [&](int i) {
        if (auto* z = kt::at(ZONE, i)) a.set(57, z->VALIDPHASES, static_cast<const char*>(VALIDPHASES.v()));
    });
    a.each(ZONES, [&](int i) {
        if (auto* z = kt::at(ZONE, i)) a.set(58, z->PRESOPT, "Fixed");
    });
    a.each(ZONES, [&](int i) {
        if (auto* z = kt::at(ZONE, i)) a.set(59, z->MAINMODEL, "PolyThermex");
    });

    auto t = CurrentTests(*this);
    kt::attach::HandToElectrolyteFlash(a, *this, PELIQ_IN, t.InletCase(kTrueLiquid), 60);
    kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2_IN, t.InletCase(kTrueVapourLiquid), 62);
    if (a.when(DECANT.v()))
        if (auto* last = kt::at(ZONE, static_cast<int>(NZ.v()))) a.set(64, last->DECANT, true);
    {
        KT_SetValue index(ZONES.v());
        if (n0 <= nz) {
            index -= n0;
            a.set(65, INDEX, index);
        } else {
            index -= nz;
            a.set(66, INDEX, index);
        }
    }
    a.set(67, POLYMERPROP, false);
    if (auto* segments = comps.Options()("SEGMENTS")) a.set(68, SEGMENTS, segments->v());
    // The zones' polymer arrays follow the flag handed to them below.
    if (!a.sizesWhen(POLYMERPROP.v())) return;

    // The first inlet case that holds hands its sub-model the segments. The liquid and
    // vapour-liquid cases need TRUECOMPS "No" as well: with "Yes" their sub-models do not exist.
    auto polymer = [&](auto& array, int ordinal) {
        if (auto* e = kt::at(array, 1)) {
            a.set(ordinal, e->POLYMERPROP, "yes");
            a.set(ordinal + 1, e->SEGMENTS, SEGMENTS.v());
        }
    };
    auto inletCase = [&](const char* phases) { return t.Phase(phases) && t.Inlet(); };
    if (inletCase("Vapor-Only")) polymer(PVAP_IN, 69);
    else if (t.InletCase(kLiquid)) polymer(PLIQ_IN, 71);
    else if (inletCase("Liquid-FreeWater")) polymer(PLIQW_IN, 73);
    else if (t.InletCase(kVapourLiquid)) polymer(PFLASH2_IN, 75);
    else if (inletCase("Vapor-Liquid-FreeWater")) polymer(PFLASH2W_IN, 77);
    else if (inletCase("Vapor-Liquid-Liquid")) polymer(PFLASH3_IN, 79);
    a.each(ZONES, [&](int i) {
        if (auto* z = kt::at(ZONE, i)) {
            a.set(81, z->POLYMERPROP, true);
            a.set(82, z->SEGMENTS, SEGMENTS.v());
        }
    });
}

double KT_POLYTHERMEXSTREAM::Sigma189820592()
{
    return kt::agg::Sigma(ZONES.v(), [&](int i) { return kt::agg::ValueOf(kt::at(Q, i)); });
}
