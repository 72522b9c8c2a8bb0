// Multistage-compressor cooler: option type, items, index sets, assignments and aggregate
// members. Its equations are in gastraincooler_equations.cpp.
#include "gastraincooler.h"

#include "kt_aggregates.h"
#include "true_components.h"

// Prepares the cooler before its equations are built: it declares the phase option, decides which
// property sub-model exists and writes defaults and specification codes. Assignments turns the
// component list's chemistry and true-component options into EFLASH and TRUECOMPS; together with
// VALIDPHASES these drive IndexSets, which sizes the sub-model arrays. EquationSection repeats the
// same option tests, so a change to one must be carried into the other, or a binding will look up
// an element that was not created. The numbered aggregate members at the end sum or maximise over
// components and connected ports.
#define KT_CLASS KT_GASTRAINCOOLER
#define KT_BASE KT_INLETMIXERFWD
#define KT_ITEMS "gastraincooler.def"
#define KT_TYPE_ID "Model GASTRAINCOOLER\tV7.2"
#include "kt_class_impl.inc"

// Each allowed value, the last included, ends with a quote mark.
KT_STRING_OPTION_IMPL(KT_VALIDPHASETYPE_GASTRAINCOOLER, "Vapor-Liquid",
                      "Vapor-Liquid\"Vapor-Liquid-Liquid\"Vapor-Only\"")

KT_DEFINE_EXPORTS(GASTRAINCOOLER, KT_GASTRAINCOOLER)
KT_DEFINE_WRAPPERS(KT_GASTRAINCOOLER)
KT_DEFINE_WRAPPERS(KT_VALIDPHASETYPE_GASTRAINCOOLER)

using kt::Is;
using kt::agg::ValueOf;

namespace {

// Each property sub-model by the option values as they stand.
struct Choice {
    bool vapor, eVapor, flash2, eFlash2, flash3;
};

// Yields at most one true flag: vapour-only is split by EFLASH, vapour-liquid by TRUECOMPS, and
// three-phase ignores both. "Vapor-Only" with EFLASH "Yes", for example, sets eVapor alone.
Choice ChoiceOf(const char* v, const char* eflash, const char* truecomps)
{
    const bool vo = Is(v, "Vapor-Only"), vl = Is(v, "Vapor-Liquid");
    return {vo && Is(eflash, "No"), vo && Is(eflash, "Yes"), vl && Is(truecomps, "No"), vl && Is(truecomps, "Yes"),
            static_cast<bool>(Is(v, "Vapor-Liquid-Liquid"))};
}

using kt::OneIf;

}  // namespace

void KT_GASTRAINCOOLER::IndexSets(kt::Assigner& a, int pass)
{
    // ChoiceOf's tests, each statement reading the options itself: a set is known by its own
    // statement's reads.
    auto phases = [&](const char* want) { return static_cast<bool>(Is(VALIDPHASES.v(), want)); };
    // The test must match pvap in EquationSection, which looks up element 1 of this array while it
    // holds.
    a.indexSet(6, KT_PVAP_SET1, OneIf(phases("Vapor-Only") && Is(EFLASH.v(), "No")), pass);
    a.indexSet(7, KT_PEVAP_SET1, OneIf(phases("Vapor-Only") && Is(EFLASH.v(), "Yes")), pass);
    a.indexSet(8, KT_PFLASH2_SET1, OneIf(phases("Vapor-Liquid") && Is(TRUECOMPS.v(), "No")), pass);
    a.indexSet(9, KT_PEFLASH2_SET1, OneIf(phases("Vapor-Liquid") && Is(TRUECOMPS.v(), "Yes")), pass);
    a.indexSet(10, KT_PFLASH3_SET1, OneIf(phases("Vapor-Liquid-Liquid")), pass);
}

void KT_GASTRAINCOOLER::Assignments(kt::Assigner& a)
{
    a.set(11, VALIDPHASES, "Vapor-Liquid");
    a.set(12, PRESOPT, "Fixed");
    a.set(13, FRAC_MIN, 0.001);
    a.spec(14, C0, 4);
    a.set(15, PDROPR, 0);
    a.spec(16, PDROPR, 4);
    a.set(17, QR, 0);
    a.set(18, LK_PDROP, 0);
    a.spec(19, LK_PDROP, 4);
    a.set(20, AVIN, 1);
    auto& comps = ComponentList();
    kt::attach::EvenSplit(a, 21, *this, Y);
    kt::attach::EvenSplit(a, 22, *this, X);
    kt::attach::EvenSplit(a, 23, *this, X1);
    kt::attach::EvenSplit(a, 24, *this, X2);
    a.each(comps, [&](const char* c) { a.set(25, kt::at(GEN, c), 0); });
    auto options = comps.Options();
    // These options must be in place before the electrolyte test below, which reads them back from
    // the block.
    a.set(26, GLOBALCHEM, options("CHEMISTRY")->v());
    a.set(27, SIMAPP, options("TRUE-COMP")->v());
    a.set(28, TRUECOMPS, "No");
    a.set(29, EFLASH, "No");
    a.each(GLOBALCHEM, [&](const char* c) { a.set(30, CHEMID, KT_Concat("Chemistry.", c)); });
    a.set(31, kt::ptr(CHEMISTRYNAME), static_cast<const char*>(CHEMID.v()));
    a.each(SIMAPP, [&](const char* s) { a.set(32, SSIMAPP, s); });
    // The true-component flash needs the approach and a chemistry ("<none>" or none at all is none).
    const XRValue& chem = GLOBALCHEM.v();
    const bool electrolyte = Is(SSIMAPP.v(), "Yes") && (chem != KT_StrSetValue("<none>\"")) && (chem != KT_SetValue(8));
    if (electrolyte) {
        a.set(33, EFLASH, "Yes");
        // TRUECOMPS goes to "Yes" for vapour-liquid alone. A vapour-only cooler with a chemistry
        // ends with EFLASH "Yes" and TRUECOMPS "No", so it uses PEVAP but keeps the plain
        // balances, in which the outlet flow equals the feed.
        if (SetContainsString(VALIDPHASES.v(), KT_StrSetValue("Vapor-Liquid\"")))
            a.set(34, TRUECOMPS, "Yes");
        else
            a.set(35, TRUECOMPS, "No");
    } else {
        a.set(36, EFLASH, "No");
        a.set(37, TRUECOMPS, "No");
    }
    // An electrolyte flash switched on by this very call has no element until the runtime sizes
    // it: the hand-over is skipped then and made on the next call.
    const Choice c = ChoiceOf(VALIDPHASES.v(), EFLASH.v(), TRUECOMPS.v());
    kt::attach::HandToElectrolyteFlash(a, *this, PEVAP, c.eVapor, 38);
    kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2, c.eFlash2, 40);
    // Replaces the code 4 given above, so it has to come after it: with the knock-out connected in
    // a pressure-driven run, LK_PDROP no longer carries the fixed code and follows from OUT_LK.P =
    // P - LK_PDROP.
    if (!LogicalNot(OUT_LK.ISCONNECTED().v()) && PDRIVEN.v()) a.spec(42, LK_PDROP, 1);
}

namespace {

template <class M>
double FeedAvailability(M& m, int index, double value)
{
    return kt::agg::Max((*m.IN_F).ConnectionSet().v(), index, value, [&](const char* c) {
        return ValueOf(kt::mem(kt::at((*m.IN_F).CONNECTION, c), &KT_APPORT::VF));
    });
}

}  // namespace

double KT_GASTRAINCOOLER::Sigma189932792()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return ValueOf(kt::at(GEN, c)); });
}
double KT_GASTRAINCOOLER::Max189934632(int index, double value) { return FeedAvailability(*this, index, value); }
double KT_GASTRAINCOOLER::Max189939024(int index, double value) { return FeedAvailability(*this, index, value); }
double KT_GASTRAINCOOLER::Sigma189941200() { return Sigma189932792(); }
double KT_GASTRAINCOOLER::Sigma189960808()
{
    return kt::agg::Sigma((*IN_HS).ConnectionSet().v(), [&](const char* c) {
        return ValueOf(kt::mem(kt::at((*IN_HS).CONNECTION, c), &KT_HEATPORT::Q));
    });
}
