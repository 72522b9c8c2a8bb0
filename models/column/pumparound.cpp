// Pumparound: option type, items, dimensions, assignments, aggregate member and exports. Its
// equations are in pumparound_equations.cpp.
#include "pumparound.h"

#include "attachment_statements.h"
#include "kt_aggregates.h"

#define KT_CLASS KT_PUMPAROUND
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pumparound.def"
#define KT_TYPE_ID "Model PUMPAROUND\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_DESTPARAMETER_PUMPAROUND, "STAGE", "CONDENSER\"DECANTER\"STAGE\"")

KT_DEFINE_EXPORTS(PUMPAROUND, KT_PUMPAROUND)
KT_DEFINE_WRAPPERS(KT_PUMPAROUND)
KT_DEFINE_WRAPPERS(KT_DESTPARAMETER_PUMPAROUND)

using kt::Is;

namespace {

// The phase tests that size the eight property arrays; the equations repeat them.
bool Phases(const char* phases, const char* want) { return Is(phases, want); }
bool Phases(const char* phases, const char* want, const char* truecomps, const char* flash)
{
    return Is(phases, want) && Is(truecomps, flash);
}

}  // namespace

void KT_PUMPAROUND::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads the options itself: a set is known by its own statement's reads.
    auto v = [&] { return VALIDPHASES.v(); };
    auto tc = [&] { return TRUECOMPS.v(); };
    auto one = [](bool holds) { return KT_IntSetValue(1, holds ? 1 : 0); };
    a.indexSet(6, KT_PVAP_SET1, one(Phases(v(), "Vapor-Only")), pass);
    a.indexSet(7, KT_PLIQ_SET1, one(Phases(v(), "Liquid-Only", tc(), "No")), pass);
    a.indexSet(8, KT_PELIQ_SET1, one(Phases(v(), "Liquid-Only", tc(), "Yes")), pass);
    a.indexSet(9, KT_PLIQW_SET1, one(Phases(v(), "Liquid-FreeWater")), pass);
    a.indexSet(10, KT_PFLASH2_SET1, one(Phases(v(), "Vapor-Liquid", tc(), "No")), pass);
    a.indexSet(11, KT_PEFLASH2_SET1, one(Phases(v(), "Vapor-Liquid", tc(), "Yes")), pass);
    a.indexSet(12, KT_PFLASH3_SET1, one(Phases(v(), "Vapor-Liquid-Liquid")), pass);
    a.indexSet(13, KT_PFLASH2W_SET1, one(Phases(v(), "Vapor-Liquid-FreeWater")), pass);
}

void KT_PUMPAROUND::Assignments(kt::Assigner& a)
{
    using kt::at;
    a.set(14, SOURCESTAGE, 1);
    a.set(15, SOURCEPHASE, "V");
    a.set(16, DESTVAP, 1);
    a.set(17, DESTVAPTYPE, "STAGE");
    a.set(18, DESTLIQ, 1);
    a.set(19, DESTLIQTYPE, "STAGE");
    a.set(20, VALIDPHASES, "Vapor-Liquid");
    a.set(21, KEYCOMPS, KT_SetValue(8));
    a.set(22, P_DROPR, 0.0);
    a.spec(23, P_DROPR, 4);
    a.set(24, QR, 0.0);
    a.spec(25, QR, 4);
    kt::attach::EvenSplit(a, 26, *this, X);
    kt::attach::EvenSplit(a, 27, *this, X1);
    kt::attach::EvenSplit(a, 28, *this, X2);
    kt::attach::EvenSplit(a, 29, *this, Y);
    kt::attach::ElectrolyteAssignments(a, *this, 30);

    const char* v = VALIDPHASES.v();
    kt::attach::HandToElectrolyteFlash(a, *this, PELIQ, Phases(v, "Liquid-Only", TRUECOMPS.v(), "Yes"), 40);
    kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2, Phases(v, "Vapor-Liquid", TRUECOMPS.v(), "Yes"), 42);
    // The three-phase flash tells its liquids apart by the method and the key components.
    const bool threePhase = Phases(v, "Vapor-Liquid-Liquid");
    a.each(KT_IntSetValue(1, threePhase ? 1 : 0), [&](int i) {
        if (auto* e = at(PFLASH3, i)) a.set(44, e->LIQIDMETHOD, static_cast<const char*>(LIQIDMETHOD.v()));
    });
    a.each(KT_IntSetValue(1, threePhase ? 1 : 0), [&](int i) {
        if (auto* e = at(PFLASH3, i)) a.set(45, e->KEYCOMPS, KEYCOMPS.v());
    });

    // Heat that only enters: the heat stream fixes the duty.
    if (IN_HS.ISCONNECTED().v() && LogicalNot(OUT_HS.ISCONNECTED().v())) a.spec(46, QR, 1);
}

double KT_PUMPAROUND::Sigma190587424()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(GEN, c)); });
}
