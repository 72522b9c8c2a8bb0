/*
 * Makes the assignments that free-radical reaction sets have in common, in the order of their
 * ordinals. FreeRadicalAssignments first fills the component roles, then the reaction codes and
 * the sets of codes in use, and last the rate parameters indexed by those sets, so later steps
 * depend on earlier ones. The differing union members come in through FreeRadicalUnions, and the
 * gel functions take their ordinals from the caller.
 */
#pragma once
// What the two free-radical reaction sets assign alike: roles, segments, reaction types and their
// rate parameters (the first 160 ordinals), and the gel groups; each set names its own unions.
#include "reaction_set.h"

namespace kt::polymer {

template <class S>
struct FreeRadicalUnions {
    // Pointers to member functions, so each reaction set can plug in its own unions without a
    // common base class. They are called on s inside lambdas, which leaves it to the receiving
    // helper when the union is asked for.
    KT_SetValue& (S::*ini)();
    KT_SetValue& (S::*ag)();
    KT_SetValue& (S::*inh)();
    KT_SetValue& (S::*cini)();
    KT_SetValue& (S::*mon)();
    KT_SetValue& (S::*cat)();
    KT_SetValue& (S::*sol)();
    KT_SetValue& (S::*rxn)();
    KT_SetValue& (S::*monsi)();
};

// The eight internal index sets, 1 to each count, in both passes.
template <class S>
void FreeRadicalIndexSets(S& s, Assigner& a, int pass)
{
    a.indexSet(1, s.KT_INITIATOR_SET1, KT_IntSetValue(1, s.NINI.v()), pass);
    a.indexSet(2, s.KT_AGENT_SET1, KT_IntSetValue(1, s.NAG.v()), pass);
    a.indexSet(3, s.KT_INHIBITOR_SET1, KT_IntSetValue(1, s.NINH.v()), pass);
    a.indexSet(4, s.KT_COINITIATOR_SET1, KT_IntSetValue(1, s.NCINI.v()), pass);
    a.indexSet(5, s.KT_MONOMER_SET1, KT_IntSetValue(1, s.NMON.v()), pass);
    a.indexSet(6, s.KT_CATALYST_SET1, KT_IntSetValue(1, s.NCAT.v()), pass);
    a.indexSet(7, s.KT_SOLVENT_SET1, KT_IntSetValue(1, s.NSOL.v()), pass);
    a.indexSet(8, s.KT_MONSI_SET1, KT_IntSetValue(1, s.N_SI.v()), pass);
}

// Pastes the code into the member names: KT_RATES(95, CP, ...) passes K0_CP, AE_CP, AV_CP, TR_CP
// and CPSET. Each block takes six ordinals, as 89, 95, 101 show, so the next free one after 155 is
// 161. The sets must come in the arrays' index order.
#define KT_RATES(N, CODE, ...) \
    RateBlock(a, N, s.K0_##CODE, s.AE_##CODE, s.AV_##CODE, s.TR_##CODE, s.CODE##SET, __VA_ARGS__)

template <class S>
void FreeRadicalAssignments(S& s, Assigner& a, const FreeRadicalUnions<S>& u)
{
    KT_COMPONENTLISTNAME& comps = s.ComponentList();
    const KT_SetValue& names = comps.v();
    // Each role takes three ordinals, here 9 to 11. The roles come first because the sets they
    // fill, such as INISET and MONSET, drive the loops and rate blocks below.
    Role(a, 9, s.NINI, 1, s.INITIATOR, s.INISET, names, [&]() -> auto& { return (s.*u.ini)(); });
    Role(a, 12, s.NAG, 0, s.AGENT, s.AGSET, names, [&]() -> auto& { return (s.*u.ag)(); });
    Role(a, 15, s.NINH, 0, s.INHIBITOR, s.INHSET, names, [&]() -> auto& { return (s.*u.inh)(); });
    Role(a, 18, s.NCINI, 0, s.COINITIATOR, s.CINISET, names, [&]() -> auto& { return (s.*u.cini)(); });
    Role(a, 21, s.NMON, 0, s.MONOMER, s.MONSET, names, [&]() -> auto& { return (s.*u.mon)(); });
    Role(a, 24, s.NCAT, 0, s.CATALYST, s.CATSET, names, [&]() -> auto& { return (s.*u.cat)(); });
    Role(a, 27, s.NSOL, 0, s.SOLVENT, s.SOLSET, names, [&]() -> auto& { return (s.*u.sol)(); });

    if (auto* o = comps.Options()("SEGMENTS")) a.set(30, s.SEGMENTS, o->v());
    a.each(s.MONSET, [&](const char* m) { a.valid(31, at(s.SEGMON, m), s.SEGMENTS.v()); });
    a.each(s.MONSET, [&](const char* m) { a.set(32, s.AMON, m); });
    // A quote mark ends each keyword, including the last. A new reaction needs an entry here, a
    // code below and a subset of its own.
    a.set(33, s.ALLREACTIONS,
          KT_StrSetValue("B-SCISSION\"CHAIN-INI\"CHAT-AGENT\"CHAT-MON\"CHAT-POL\"CHAT-SOL\"INHIBITION\"INIT-CAT\""
                         "INIT-DEC\"INIT-SP\"PROPAGATION\"SC-BRANCH\"TERM-COMB\"TERM-DIS\""));
    // The codes must be set before the Switches call, whose callback reads them. The same texts
    // select the subsets at ordinals 52 to 65, so the two places have to agree.
    a.set(34, at(s.RXNCODE, "CHAIN-INI"), "CI");
    a.set(35, at(s.RXNCODE, "PROPAGATION"), "CP");
    a.set(36, at(s.RXNCODE, "CHAT-AGENT"), "CTA");
    a.set(37, at(s.RXNCODE, "INHIBITION"), "CX");
    a.set(38, at(s.RXNCODE, "CHAT-MON"), "CTM");
    a.set(39, at(s.RXNCODE, "INIT-DEC"), "ID");
    a.set(40, at(s.RXNCODE, "INIT-SP"), "SI");
    a.set(41, at(s.RXNCODE, "TERM-COMB"), "TC");
    a.set(42, at(s.RXNCODE, "TERM-DIS"), "TD");
    a.set(43, at(s.RXNCODE, "INIT-CAT"), "IDC");
    a.set(44, at(s.RXNCODE, "CHAT-POL"), "CTP");
    a.set(45, at(s.RXNCODE, "CHAT-SOL"), "CTS");
    a.set(46, at(s.RXNCODE, "B-SCISSION"), "BS");
    a.set(47, at(s.RXNCODE, "SC-BRANCH"), "SCB");
    Switches(
        a, 48, s.ALLREACTIONS, s.REACTION, s.RXNSET, s.RXNARRAY,
        [&](const char* r) {
            // The element may be null, so it is tested before its value is read.
            auto* code = at(s.RXNCODE, r);
            return code ? code->v() : "";
        },
        [&]() -> auto& { return (s.*u.rxn)(); });
    // These subsets are cut from RXNSET and therefore follow Switches. They index the rate blocks
    // below, and the equations test some of them for being empty.
    a.set(52, s.IDSET, Subset("ID", s.RXNSET));
    a.set(53, s.SISET, Subset("SI", s.RXNSET));
    a.set(54, s.CISET, Subset("CI", s.RXNSET));
    a.set(55, s.CPSET, Subset("CP", s.RXNSET));
    a.set(56, s.CTMSET, Subset("CTM", s.RXNSET));
    a.set(57, s.CTASET, Subset("CTA", s.RXNSET));
    a.set(58, s.CXSET, Subset("CX", s.RXNSET));
    a.set(59, s.TCSET, Subset("TC", s.RXNSET));
    a.set(60, s.TDSET, Subset("TD", s.RXNSET));
    a.set(61, s.IDCSET, Subset("IDC", s.RXNSET));
    a.set(62, s.CTPSET, Subset("CTP", s.RXNSET));
    a.set(63, s.CTSSET, Subset("CTS", s.RXNSET));
    a.set(64, s.BSSET, Subset("BS", s.RXNSET));
    a.set(65, s.SCBSET, Subset("SCB", s.RXNSET));

    a.each(s.INISET, [&](const char* i) { a.set(66, at(s.NRAD, i), 2); });
    a.each(s.INISET, [&](const char* i) { a.spec(67, at(s.EFF, i), 4); });
    a.each(s.INISET, [&](const char* i) { a.set(68, at(s.EFF, i), 1); });
    KT_RATES(69, ID, s.INISET);
    a.set(75, s.N_SI, 0);
    // The loop runs from 1 to N_SI, so the count has to receive its default of 0 first.
    a.each(KT_IntSetValue(1, s.N_SI.v()), [&](int k) { a.valid(76, at(s.MONSI, k), s.MONSET.v()); });
    // Has to precede the SI rate block and the A_SI, B_SI and C_SI defaults, which are all indexed
    // by MONSISET.
    a.set(77, s.MONSISET, WithoutEmpty((s.*u.monsi)()));
    KT_RATES(78, SI, s.MONSISET, s.CINISET);
    a.each(s.MONSISET, [&](const char* m) { a.set(84, at(s.A_SI, m), 0.0); });
    a.each(s.MONSISET, [&](const char* m) { a.set(85, at(s.B_SI, m), 1.0); });
    a.each(s.MONSISET, [&](const char* m) { a.set(86, at(s.C_SI, m), 0.0); });
    a.set(87, s.HNU_SI, 0);
    a.spec(88, s.HNU_SI, 4);
    KT_RATES(89, CI, s.MONSET);
    KT_RATES(95, CP, s.MONSET, s.MONSET);
    KT_RATES(101, CTM, s.MONSET, s.MONSET);
    KT_RATES(107, TC, s.MONSET, s.MONSET);
    KT_RATES(113, TD, s.MONSET, s.MONSET);
    KT_RATES(119, CTA, s.MONSET, s.AGSET);
    KT_RATES(125, CX, s.MONSET, s.INHSET);
    KT_RATES(131, IDC, s.INISET, s.CATSET);
    KT_RATES(137, CTP, s.MONSET, s.MONSET);
    KT_RATES(143, CTS, s.MONSET, s.SOLSET);
    KT_RATES(149, BS, s.MONSET);
    KT_RATES(155, SCB, s.MONSET, s.MONSET);
}

#undef KT_RATES

// The gel-group keywords.
template <class S>
void GelKeywords(S& s, Assigner& a, int ordinal)
{
    // The equations look up GF by some of these names, such as INITIATION and TERMINATION, so the
    // spelling must match there.
    a.set(ordinal, s.ALLGELSET,
          KT_StrSetValue("CHAT-AGENT\"CHAT-MON\"CHAT-POL\"CHAT-SOL\"INIT-EFF\"INITIATION\"PROPAGATION\"TERMINATION\""));
}

// The gel groups in use from their switches' ordinal on, then their ten parameters each.
template <class S, class U>
void GelGroups(S& s, Assigner& a, int switches, int params, U&& unionFn)
{
    // A gel group serves as its own code, hence the callback that returns its argument. The call
    // comes first because the two parameter steps, at params and params + 1, run over the GELSET
    // it is given.
    Switches(
        a, switches, s.ALLGELSET, s.GELEFFECT, s.GELSET, s.GELARRAY, [](const char* g) { return g; }, unionFn);
    Zero(a, params, s.GELPARAMS, s.GELSET, s.GELPARAMSET);
    Spec4(a, params + 1, s.GELPARAMS, s.GELSET, s.GELPARAMSET);
}

// The names are in text order, which puts a10 between a1 and a2.
inline KT_StrSetValue GelParameterNames() { return KT_StrSetValue("a1\"a10\"a2\"a3\"a4\"a5\"a6\"a7\"a8\"a9\""); }

}  // namespace kt::polymer
