/*
 * Holds the option types, index sets, starting values and numeric sums of a reaction model whose
 * rates come from a user routine. Assignments runs in a fixed order: the reaction set and the
 * options come first, because the phase flag and the heat specifications at its end read them
 * back. The Sigma methods repeat sums of the equation section on current values and have to change
 * with them.
 */
#include "userreaction.h"

#include "kt_aggregates.h"
#include "user_kinetics_args.h"

#define KT_CLASS KT_USERREACTION
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "userreaction.def"
#define KT_TYPE_ID "Model USERREACTION\tV7.2"
#include "kt_class_impl.inc"

// Every entry of a list ends with a quote mark, the last one included. The host names in the list
// below are compared as literal text in the assignments and equations, so a renamed entry would
// match no branch.
KT_STRING_OPTION_IMPL(KT_COOLTYPEOPT_USERREACTION, "Adiabatic", "Adiabatic\"Co-Cool\"Counter-Cool\"TCool-Spec\"")
KT_STRING_OPTION_IMPL(KT_MODELTYPE_USERREACTION, "TANKRX", "KOLTRAY\"TANKRX\"TUBRX\"")
KT_INTEGER_OPTION_DEFAULT_IMPL(KT_HOLDUPBASIS_USERREACTION, 1, "1\":3\"")
KT_INTEGER_OPTION_IMPL(KT_RPHASETYP_USERREACTION, "1\":3\"")

KT_DEFINE_EXPORTS(USERREACTION, KT_USERREACTION)
KT_DEFINE_WRAPPERS(KT_USERREACTION)
KT_DEFINE_ELEMENT_ARRAY(KT_USERREACTION)
KT_DEFINE_WRAPPERS(KT_COOLTYPEOPT_USERREACTION)
KT_DEFINE_WRAPPERS(KT_MODELTYPE_USERREACTION)
KT_DEFINE_WRAPPERS(KT_HOLDUPBASIS_USERREACTION)
KT_DEFINE_WRAPPERS(KT_RPHASETYP_USERREACTION)


void KT_USERREACTION::IndexSets(kt::Assigner& a, int pass)
{
    kt::UserDataIndexSets(a, *this, 4, pass);
}

void KT_USERREACTION::Assignments(kt::Assigner& a)
{
    using kt::at;
    using kt::Is;
    a.set(8, UOM, 1);
    a.set(9, REACTIONS, KT_IntSetValue(1, NR.v()));
    a.set(10, BLOCKID.VALUE(), "Block_ID");
    a.each(REACTIONS, [&](int r) {
        if (auto* u = at(USERHOR, r)) a.set(11, u->VALUE(), "No");
    });
    a.set(12, STAGENUMBER, 1);
    // Receives 13 as its statement number; the next number used here is 19, which leaves 14 to 18
    // to the shared helper.
    kt::UserDataAssignments(a, *this, 13, 4);
    a.set(19, PROPCALC, 1);
    a.set(20, V_REAC_FR, 1);
    a.spec(21, DISTR_TIMLIQ, 4);
    a.spec(22, DISTR_TIMVAP, 4);
    // The holdup equations multiply by this ratio and by LIQHOLDRAT, so 1.0 passes the holdups on
    // unscaled.
    a.fix(23, VAPHOLDRAT, 1.0);
    a.fix(25, LIQHOLDRAT, 1.0);
    a.set(27, ISEXPORTEDSSMODEL.VALUE(), "No");
    a.set(28, KBASE, ValueAsInteger(ComponentList().Options()("KBASE")->v()));
    a.each(REACTIONS, [&](int r) { a.spec(29, at(QHR, r), 4); });
    a.each(REACTIONS, [&](int r) { a.set(30, at(QHR, r), 0); });

    // The phase flag only the open-flash stirred-tank routines take.
    if (Is(MODTYPE.v(), "TANKRX") && !DOFLASH.v()) {
        // The codes follow the branches of the equation section: 1 and 2 go with PRKUSR1, 3 and 4
        // with PRKUSR2, 5 with PRKUSR3. A new phase option needs an entry in both places.
        const char* phases = VALIDPHASES.v();
        if (Is(phases, "Vapor-Only")) a.set(31, IVALIDPHASES, 1);
        else if (Is(phases, "Liquid-Only")) a.set(32, IVALIDPHASES, 2);
        else if (SetContainsString(phases, KT_StrSetValue("Liquid-FreeWater\"Liquid-Liquid\""))) a.set(33, IVALIDPHASES, 3);
        else if (Is(phases, "Vapor-Liquid")) a.set(34, IVALIDPHASES, 4);
        else if (SetContainsString(phases, KT_StrSetValue("Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"")))
            a.set(35, IVALIDPHASES, 5);
    }

    // Heats of reaction: computed unless the user gives them; read after 11, 27 and 28 above.
    if (!Is(ISEXPORTEDSSMODEL.v(), "No")) return;
    if (KBASE.v() == 1) {
        a.each(REACTIONS, [&](int r) {
            auto* user = at(USERHOR, r);
            if (!user) return;
            if (Is(user->v(), "No")) a.spec(36, at(QHR, r), 1);
            else a.spec(37, at(QHR, r), 4);
        });
    }
    a.each(REACTIONS, [&](int r) { a.spec(38, at(QH, r), 1); });
}

// ---- numeric twins of the four sums of the equations ----

using kt::agg::ValueOf;

// Ignores the reaction because KT_Eqn17 uses the same sum for each one.
double KT_USERREACTION::Sigma188321496(KT_IntegerSetIter&)
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return ValueOf(kt::at(RATE, c)); });
}

double KT_USERREACTION::Sigma188323792(KT_IntegerSetIter& r)
{
    int k = r.v();
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) {
        return ValueOf(kt::at(HV, c)) * ValueOf(kt::at(COEF, c, k));
    });
}

double KT_USERREACTION::Sigma188325112(KT_IntegerSetIter& r)
{
    int k = r.v();
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) {
        return ValueOf(kt::at(HL, c)) * ValueOf(kt::at(COEF, c, k));
    });
}

// Numeric counterpart of the sum in KT_Eqn25.
double KT_USERREACTION::Sigma188327920()
{
    return kt::agg::Sigma(REACTIONS.v(), [&](int r) { return ValueOf(kt::at(QH, r)) * ValueOf(kt::at(RATEU, r)); });
}
