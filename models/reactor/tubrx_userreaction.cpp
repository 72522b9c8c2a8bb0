#include "tubrx_userreaction.h"

#include "kt_procedures.h"
#include "user_kinetics_args.h"

using namespace kt::op;

#define KT_CLASS KT_TUBRX_USERREACTION
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_userreaction.def"
#define KT_TYPE_ID "Model TUBRX_USERREACTION\tV7.2"
#include "kt_class_impl.inc"

KT_INTEGER_OPTION_IMPL(KT_RPHASETYP_TUBRX_USERREACTION, "1\":3\"")

KT_DEFINE_EXPORTS(TUBRX_USERREACTION, KT_TUBRX_USERREACTION)
KT_DEFINE_WRAPPERS(KT_TUBRX_USERREACTION)
KT_DEFINE_WRAPPERS(KT_RPHASETYP_TUBRX_USERREACTION)

void KT_TUBRX_USERREACTION::IndexSets(kt::Assigner& a, int pass)
{
    kt::UserDataIndexSets(a, *this, 3, pass);
}

void KT_TUBRX_USERREACTION::Assignments(kt::Assigner& a)
{
    using kt::at;
    using kt::Is;
    a.set(7, UOM, 1);
    a.set(8, REACTIONS, KT_IntSetValue(1, NR.v()));
    a.set(9, VALIDPHASES.VALUE(), "Vapor-Only");
    // The block data are the user's here (code 1); the reaction data stay fixed.
    kt::UserDataAssignments(a, *this, 10, 1);
    a.set(16, PROPCALC, 1);
    a.set(17, XCURR, 0);

    // The routine's cooling code; the profile form has none of its own here.
    const char* cooling = CTYPE.v();
    if (Is(cooling, "T-Spec")) a.set(18, NCTYPE, 1);
    else if (Is(cooling, "Adiabatic")) a.set(19, NCTYPE, 2);
    else if (Is(cooling, "Co-Cool")) a.set(20, NCTYPE, 3);
    else if (Is(cooling, "Counter-Cool")) a.set(21, NCTYPE, 4);
    else if (Is(cooling, "TCool-Spec")) a.set(22, NCTYPE, 8);

    // Only the open-flash routines take the phase code.
    if (DOFLASH.v()) return;
    const char* phases = VALIDPHASES.v();
    if (Is(phases, "Vapor-Only")) a.set(23, IVALIDPHASES, 1);
    else if (Is(phases, "Liquid-Only")) a.set(24, IVALIDPHASES, 2);
    else if (Is(phases, "Liquid-FreeWater")) a.set(25, IVALIDPHASES, 3);
    else if (Is(phases, "Vapor-Liquid")) a.set(26, IVALIDPHASES, 4);
    else if (SetContainsString(phases, kt::VaporLiquidLiquidPhases())) a.set(27, IVALIDPHASES, 5);
}

// The pass parameter is not named P: the pressure member would hide it here.
template <class Pass>
void KT_TUBRX_USERREACTION::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Is;
    auto& comps = ComponentList();
    auto overC = [&](auto& a, auto& array) { kt::OverComponents(a, comps, array); };

    // The closed-flash routine takes no phase code; the open-flash ones take the code, the
    // property switch and the composition of every phase present.
    auto call = [&](auto tag, const char* name, int key, bool open, auto&& phaseCompositions) {
        using Proc = typename decltype(tag)::type;
        kt::call<Proc>(x, name, key, 0, [&](auto& a) {
            a.ref(BLOCKID);
            a.ref(RXID);
            if (open) {
                a.ref(IVALIDPHASES);
                a.ref(PROPCALC);
            }
            kt::PlugFlowState(a, *this, TL);
            phaseCompositions(a);
            a.ref(F);
            kt::UserReactionData(a, *this);
            kt::VolumesAndRates(a, *this, RATE_L);
        });
    };
    auto none = [](auto&) {};
    auto two = [&](auto& first, auto& second) {
        return [&](auto& a) {
            overC(a, first);
            overC(a, second);
        };
    };

    x.stmt([&] {
        if (x.read(DOFLASH)) return call(std::type_identity<KTProc_PRPUSR>{}, "KT_Eqn1", 188383400, false, none);
        const char* phases = x.read(VALIDPHASES);
        if (Is(phases, "Vapor-Only")) call(std::type_identity<KTProc_PRPUSR1>{}, "KT_Eqn2", 188386744, true, none);
        else if (Is(phases, "Liquid-Only"))
            call(std::type_identity<KTProc_PRPUSR1>{}, "KT_Eqn3", 188390040, true, none);
        else if (Is(phases, "Liquid-FreeWater"))
            call(std::type_identity<KTProc_PRPUSR2>{}, "KT_Eqn4", 188393496, true, two(X1, X2));
        else if (Is(phases, "Vapor-Liquid"))
            call(std::type_identity<KTProc_PRPUSR2>{}, "KT_Eqn5", 188396952, true, two(Y, X));
        else if (SetContainsString(phases, kt::VaporLiquidLiquidPhases()))
            call(std::type_identity<KTProc_PRPUSR3>{}, "KT_Eqn6", 188400488, true, [&](auto& a) {
                overC(a, Y);
                overC(a, X1);
                overC(a, X2);
            });
    });

    // Per unit volume of the tubes: the length rate over the cross-section of all tubes.
    x.stmt([&] {
        x.each(kt::Over(comps), [&](const char* c) {
            x.eq("KT_Eqn7", Equals(at(RATE, c), Divide(Times(4.0, at(RATE_L, c)), Times(Times(PI, DIAM), Times(DIAM, NTUBE)))));
        });
    });
}
