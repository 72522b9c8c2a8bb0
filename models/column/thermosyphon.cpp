// Thermosyphon reboiler: option types, items, dimensions, assignments, aggregate member and
// exports. Its equations are in thermosyphon_equations.cpp.
#include "thermosyphon.h"

#include "attachment_statements.h"
#include "kt_aggregates.h"

// The include below takes these four macros as its parameters, so they must be defined before it.
#define KT_CLASS KT_THERMOSYPHON
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "thermosyphon.def"
#define KT_TYPE_ID "Model THERMOSYPHON\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_HTCTYPE_THERMOSYPHON, "Fixed",
                      "Film Coefficient\"Fixed\"Power-Law Medium\"Power-Law Process\"")
KT_STRING_OPTION_IMPL(KT_FLOWTYPE_THERMOSYPHON, "Mass", "Mass\"Mole\"")

KT_DEFINE_EXPORTS(THERMOSYPHON, KT_THERMOSYPHON)
KT_DEFINE_WRAPPERS(KT_THERMOSYPHON)
KT_DEFINE_WRAPPERS(KT_HTCTYPE_THERMOSYPHON)
KT_DEFINE_WRAPPERS(KT_FLOWTYPE_THERMOSYPHON)

using kt::Is;

namespace {

// The option tests that size the four flash arrays; the equations repeat them.
bool TwoPhase(const char* phases, const char* truecomps, const char* want)
{
    // Both options must match, so one phase choice can lead to either of two flashes, told apart
    // by TRUECOMPS.
    return Is(phases, "Vapor-Liquid") && Is(truecomps, want);
}

}  // namespace

void KT_THERMOSYPHON::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads the options itself: a set is known by its own statement's reads.
    auto v = [&] { return VALIDPHASES.v(); };
    auto tc = [&] { return TRUECOMPS.v(); };
    // The range 1..1 gives a flash array one element and 1..0 gives it none. With "Vapor-Liquid"
    // and TRUECOMPS "Yes", PEFLASH2 gets its element and the other three stay empty.
    a.indexSet(12, KT_PFLASH2_SET1, KT_IntSetValue(1, TwoPhase(v(), tc(), "No") ? 1 : 0), pass);
    a.indexSet(13, KT_PEFLASH2_SET1, KT_IntSetValue(1, TwoPhase(v(), tc(), "Yes") ? 1 : 0), pass);
    a.indexSet(14, KT_PFLASH3_SET1, KT_IntSetValue(1, Is(v(), "Vapor-Liquid-Liquid") ? 1 : 0), pass);
    a.indexSet(15, KT_PFLASH2W_SET1, KT_IntSetValue(1, Is(v(), "Vapor-Liquid-FreeWater") ? 1 : 0), pass);
}

// General values and codes come first, then the option branches restate some of them. QR, for
// example, has code 4 at first and gets code 1 under the options whose equations derive it from Q.
void KT_THERMOSYPHON::Assignments(kt::Assigner& a)
{
    // While the global cannot be found, this statement leaves TIMESCALER alone.
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(16, TIMESCALER, g->v());
    a.set(17, MJ_TO_GJ, 0.001);
    a.set(18, VALIDPHASES, "Vapor-Liquid");
    a.set(19, HEATOPT, "Constant duty");
    a.set(20, LMTDFLOWDIR, "Countercurrent");
    a.set(21, P_DROPR, 0.0);
    a.spec(22, P_DROPR, 4);
    a.set(23, QR, 0.0);
    a.spec(24, QR, 4);
    // QHT is signed: it turns negative when the medium is colder than the boiling side, so the
    // lower bound has to lie below zero.
    a.set(25, QHT.LOWER(), -1e10);
    a.set(26, QHT.UPPER(), 1e10);
    a.spec(27, TMED, 4);
    a.spec(28, A_EXCH, 4);
    a.spec(29, TMED_IN, 4);
    a.spec(30, HEATCP, 4);
    a.spec(31, FL_MED, 4);
    a.spec(32, MASS_MED, 4);
    a.spec(33, LAMBDA_HEAT, 4);
    kt::attach::EvenSplit(a, 34, *this, X);
    kt::attach::EvenSplit(a, 35, *this, X1);
    kt::attach::EvenSplit(a, 36, *this, X2);
    kt::attach::EvenSplit(a, 37, *this, Y);
    a.spec(38, UA_REF, 4);
    a.set(39, UA_REF.VALUE(), UA.v());
    a.spec(40, HTC_PROC_REF, 4);
    a.spec(41, HTC_MED_REF, 4);
    a.spec(42, F_REF, 4);
    a.spec(43, F_PROC_REF, 4);
    a.spec(44, FM_REF, 4);
    a.spec(45, FM_PROC_REF, 4);
    a.spec(46, FM_MED_REF, 4);
    a.spec(47, UEXP, 4);
    a.set(48, UEXP.VALUE(), 1);
    a.spec(49, UEXP_PROC, 4);
    a.set(50, UEXP_PROC.VALUE(), 1);
    a.spec(51, UEXP_MED, 4);
    a.set(52, UEXP_MED.VALUE(), 1);
    a.spec(53, D_O, 4);
    a.set(54, D_O.VALUE(), 0.022225);
    a.spec(55, D_I, 4);
    a.set(56, D_I.VALUE(), 0.018823);
    a.spec(57, KW, 4);
    a.set(58, KW.VALUE(), 45.0);
    kt::attach::ElectrolyteAssignments(a, *this, 59);
    // The condition is the one that sizes PEFLASH2, so the hand-over applies just when that array
    // has an element.
    kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2, TwoPhase(VALIDPHASES.v(), TRUECOMPS.v(), "Yes"), 69);

    const char* heat = HEATOPT.v();
    if (Is(heat, "Constant duty")) {
        a.spec(71, QR, 4);
    } else if (Is(heat, "Constant temperature")) {
        a.spec(72, QR, 1);
    } else if (Is(heat, "LMTD")) {
        a.spec(73, QR, 1);
    } else if (Is(heat, "Condensing")) {
        a.spec(74, QR, 1);
    } else if (Is(heat, "Dynamic")) {
        a.spec(75, QR, 1);
        // The Dynamic balance holds the time derivative of TMED_OUT, which makes it a state; hence
        // code 2 and not the 1 used for QR.
        a.spec(76, TMED_OUT, 2);
    }
    // Heat that only enters: the heat stream fixes the duty.
    if (IN_HS.ISCONNECTED().v() && LogicalNot(OUT_HS.ISCONNECTED().v())) a.spec(77, QR, 1);

    const char* htc = HTCOPT.v();
    const bool mole = Is(HTCBASIS.v(), "Mole");
    const double feed = PUMPIN.F.v();
    // The present UA and flow become the reference point, so the power law returns exactly this UA
    // when the option is switched on. With UEXP 0.8, a feed that later goes from 100 to 200 raises
    // UA by 2^0.8, about 1.74 times.
    if (Is(htc, "Power-Law Process")) {
        a.spec(78, UA, 1);
        a.set(79, UA_REF.VALUE(), UA.v());
        if (mole) a.set(80, F_REF.VALUE(), feed);
        else a.set(81, FM_REF.VALUE(), MW.v() * feed);
    } else if (Is(htc, "Power-Law Medium") && Is(heat, "LMTD")) {
        a.spec(82, UA, 1);
        a.set(83, UA_REF.VALUE(), UA.v());
        a.set(84, FM_REF.VALUE(), FL_MED.v());
    } else if (Is(htc, "Film Coefficient") && Is(heat, "LMTD")) {
        a.spec(85, UA, 1);
        a.set(86, UA_REF.VALUE(), UA.v());
        if (mole) a.set(87, F_PROC_REF.VALUE(), feed);
        else a.set(88, FM_PROC_REF.VALUE(), MW.v() * feed);
        // The medium film is referred to FL_MED on either basis; HTCBASIS matters for the process
        // side alone.
        a.set(89, FM_MED_REF.VALUE(), FL_MED.v());
    } else {
        // No UA equation is stated in these cases, which include both medium-dependent options
        // without "LMTD", so UA gets code 4 as a given value.
        a.spec(90, UA, 4);
    }
}

double KT_THERMOSYPHON::Sigma190702232()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(GEN, c)); });
}
