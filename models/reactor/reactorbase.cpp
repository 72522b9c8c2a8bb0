// Reduced reactor: option type, items, dimensions, assignments, aggregate members and exports.
// Its equations are in reactorbase_equations.cpp.
#include "reactorbase.h"

#include "kt_aggregates.h"

// These macros are the input of the include below, so they must be defined before it.
#define KT_CLASS KT_REACTORBASE
#define KT_BASE KT_INLETMIXERFWD
#define KT_ITEMS "reactorbase.def"
#define KT_TYPE_ID "Model REACTORBASE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

// A double quote ends each text, so the list reads CSTR, Instantaneous, PFR; Assignments has one
// branch for each of the three.
KT_STRING_OPTION_IMPL(KT_REACTORTYPE_REACTORBASE, "Instantaneous", "CSTR\"Instantaneous\"PFR\"")

KT_DEFINE_EXPORTS(REACTORBASE, KT_REACTORBASE)
KT_DEFINE_WRAPPERS(KT_REACTORBASE)
KT_DEFINE_WRAPPERS(KT_REACTORTYPE_REACTORBASE)

namespace {

using kt::Is;

using kt::agg::ValueOf;

}  // namespace

void KT_REACTORBASE::Assignments(kt::Assigner& a)
{
    // Without a global time scaler the pointer is null and TIMESCALER keeps the value it already
    // has.
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(16, TIMESCALER, g->v());
    a.set(17, MJ_TO_GJ, 0.001);
    a.set(18, VSTYPE, "Vertical");
    a.set(19, HTYPE, "Elliptical");
    a.set(20, HEATOPT, "Constant duty");
    a.set(21, LMTDSPEC, "Countercurrent");
    a.set(22, UOM, 1);
    a.set(23, DEL_VL.VALUE(), -0.001);
    a.set(24, DEL_VU.VALUE(), -0.001);
    auto& comps = ComponentList();
    a.evenSplit(25, comps, ZTANK);
    a.evenSplit(26, comps, X);
    a.evenSplit(27, comps, X1);
    a.evenSplit(28, comps, X2);
    a.evenSplit(29, comps, Y);
    a.evenSplit(30, comps, YIN);
    a.evenSplit(31, comps, XIN);
    a.evenSplit(32, comps, X1IN);
    a.evenSplit(33, comps, X2IN);
    a.evenSplit(34, comps, ZDELAY);
    a.each(STRAVAIL, [&](const char* s) { a.set(35, kt::at(AV, s), 1.0); });
    a.evenSplit(36, comps, Z_OUT);
    a.set(37, AV_OUT, 1.0);
    a.set(38, FL_OVERFLOW, 0.0);
    a.set(39, FV_OVERFLOW, 0.0);
    a.set(40, QHT.LOWER(), -1e10);
    a.set(41, QHT.UPPER(), 1e10);
    // The next statement is number 49, so 42 to 48 are left to this call.
    kt::reactor::FixMediumInputs(a, *this, 42);

    // The reactor type decides which pressure quantity gets code 4: P for Instantaneous, P_DROPR
    // for PFR. A CSTR can get both, one or neither: a pressure-driven Liquid-Only tank gets
    // statements 50 and 51, an undriven Vapor-Liquid tank gets none.
    const char* rtype = RTYPE.v();
    if (Is(rtype, "Instantaneous")) {
        a.spec(49, P, 4);
    } else if (Is(rtype, "CSTR")) {
        const char* phases = VALIDPHASES.v();
        if (Is(phases, "Liquid-Only") || Is(phases, "Liquid-FreeWater")) a.spec(50, P, 4);
        if (PDRIVEN.v()) a.spec(51, P_DROPR, 4);
    } else if (Is(rtype, "PFR")) {
        a.spec(52, P_DROPR, 4);
    }

    kt::reactor::HeatOptionCodes(a, *this, 53);
}

double KT_REACTORBASE::Sigma192038632()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return ValueOf(kt::at(ZTANK, c)); });
}

double KT_REACTORBASE::Sigma192099280()
{
    // The sum runs over the connections present when it is called, reaching each heat port by its
    // connection name.
    return kt::agg::Sigma((*IN_HS).ConnectionSet().v(), [&](const char* c) {
        return ValueOf(kt::mem(kt::at((*IN_HS).CONNECTION, c), &KT_HEATPORT::Q));
    });
}

double KT_REACTORBASE::Max192069168(int index, double value)
{
    return kt::agg::Max((*IN_F).ConnectionSet().v(), index, value, [&](const char* c) {
        return ValueOf(kt::mem(kt::at((*IN_F).CONNECTION, c), &KT_APPORT::VF));
    });
}

double KT_REACTORBASE::Max192075200(int index, double value)
{
    // Solid is not in the set, so only the Liquid and Vapor elements of AV are compared.
    KT_StrSetValue phases("Liquid\"Vapor\"");
    return kt::agg::Max(phases, index, value, [&](const char* s) { return ValueOf(kt::at(AV, s)); });
}
