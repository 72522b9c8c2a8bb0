#include "frglobal.h"

using namespace kt::polymer;
using kt::at;

#define KT_CLASS KT_FRGLOBAL
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "frglobal.def"
#define KT_TYPE_ID "Structure FRGLOBAL\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(FRGLOBAL, KT_FRGLOBAL)
KT_DEFINE_WRAPPERS(KT_FRGLOBAL)
template class KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL>;

void KT_FRGLOBAL::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(1, KT_INITIATOR_SET1, KT_IntSetValue(1, NINI.v()), pass);
    a.indexSet(2, KT_AGENT_SET1, KT_IntSetValue(1, NAG.v()), pass);
    a.indexSet(3, KT_INHIBITOR_SET1, KT_IntSetValue(1, NINH.v()), pass);
    a.indexSet(4, KT_COINITIATOR_SET1, KT_IntSetValue(1, NCINI.v()), pass);
    a.indexSet(5, KT_MONOMER_SET1, KT_IntSetValue(1, NMON.v()), pass);
    a.indexSet(6, KT_CATALYST_SET1, KT_IntSetValue(1, NCAT.v()), pass);
    a.indexSet(7, KT_SOLVENT_SET1, KT_IntSetValue(1, NSOL.v()), pass);
    a.indexSet(8, KT_MONSI_SET1, KT_IntSetValue(1, N_SI.v()), pass);
}

#define KT_RATES(N, CODE, ...) RateBlock(a, N, K0_##CODE, AE_##CODE, AV_##CODE, TR_##CODE, CODE##SET, __VA_ARGS__)

void KT_FRGLOBAL::Assignments(kt::Assigner& a)
{
    KT_COMPONENTLISTNAME& comps = ComponentList();
    const XRValue& names = comps.v();
    Role(a, 9, NINI, 1, INITIATOR, INISET, names, [&]() -> auto& { return UnionFn84566352(); });
    Role(a, 12, NAG, 0, AGENT, AGSET, names, [&]() -> auto& { return UnionFn82225544(); });
    Role(a, 15, NINH, 0, INHIBITOR, INHSET, names, [&]() -> auto& { return UnionFn79185944(); });
    Role(a, 18, NCINI, 0, COINITIATOR, CINISET, names, [&]() -> auto& { return UnionFn85281872(); });
    Role(a, 21, NMON, 0, MONOMER, MONSET, names, [&]() -> auto& { return UnionFn85374368(); });
    Role(a, 24, NCAT, 0, CATALYST, CATSET, names, [&]() -> auto& { return UnionFn85358552(); });
    Role(a, 27, NSOL, 0, SOLVENT, SOLSET, names, [&]() -> auto& { return UnionFn85344496(); });

    if (auto* o = comps.Options()("SEGMENTS")) a.set(30, SEGMENTS, o->v());
    a.each(MONSET, [&](const char* m) { a.valid(31, at(SEGMON, m), SEGMENTS.v()); });
    a.each(MONSET, [&](const char* m) { a.set(32, AMON, m); });
    a.set(33, ALLREACTIONS,
          KT_StrSetValue("B-SCISSION\"CHAIN-INI\"CHAT-AGENT\"CHAT-MON\"CHAT-POL\"CHAT-SOL\"INHIBITION\"INIT-CAT\""
                         "INIT-DEC\"INIT-SP\"PROPAGATION\"SC-BRANCH\"TERM-COMB\"TERM-DIS\""));
    a.set(34, at(RXNCODE, "CHAIN-INI"), "CI");
    a.set(35, at(RXNCODE, "PROPAGATION"), "CP");
    a.set(36, at(RXNCODE, "CHAT-AGENT"), "CTA");
    a.set(37, at(RXNCODE, "INHIBITION"), "CX");
    a.set(38, at(RXNCODE, "CHAT-MON"), "CTM");
    a.set(39, at(RXNCODE, "INIT-DEC"), "ID");
    a.set(40, at(RXNCODE, "INIT-SP"), "SI");
    a.set(41, at(RXNCODE, "TERM-COMB"), "TC");
    a.set(42, at(RXNCODE, "TERM-DIS"), "TD");
    a.set(43, at(RXNCODE, "INIT-CAT"), "IDC");
    a.set(44, at(RXNCODE, "CHAT-POL"), "CTP");
    a.set(45, at(RXNCODE, "CHAT-SOL"), "CTS");
    a.set(46, at(RXNCODE, "B-SCISSION"), "BS");
    a.set(47, at(RXNCODE, "SC-BRANCH"), "SCB");
    Switches(
        a, 48, ALLREACTIONS, REACTION, RXNSET, RXNARRAY,
        [&](const char* r) {
            auto* code = at(RXNCODE, r);
            return code ? code->v() : "";
        },
        [&]() -> auto& { return UnionFn80505224(); });
    a.set(52, IDSET, Subset("ID", RXNSET));
    a.set(53, SISET, Subset("SI", RXNSET));
    a.set(54, CISET, Subset("CI", RXNSET));
    a.set(55, CPSET, Subset("CP", RXNSET));
    a.set(56, CTMSET, Subset("CTM", RXNSET));
    a.set(57, CTASET, Subset("CTA", RXNSET));
    a.set(58, CXSET, Subset("CX", RXNSET));
    a.set(59, TCSET, Subset("TC", RXNSET));
    a.set(60, TDSET, Subset("TD", RXNSET));
    a.set(61, IDCSET, Subset("IDC", RXNSET));
    a.set(62, CTPSET, Subset("CTP", RXNSET));
    a.set(63, CTSSET, Subset("CTS", RXNSET));
    a.set(64, BSSET, Subset("BS", RXNSET));
    a.set(65, SCBSET, Subset("SCB", RXNSET));

    a.each(INISET, [&](const char* i) { a.set(66, at(NRAD, i), 2); });
    a.each(INISET, [&](const char* i) { a.spec(67, at(EFF, i), 4); });
    a.each(INISET, [&](const char* i) { a.set(68, at(EFF, i), 1); });
    KT_RATES(69, ID, INISET);
    a.set(75, N_SI, 0);
    a.each(KT_IntSetValue(1, N_SI.v()), [&](int k) { a.valid(76, at(MONSI, k), MONSET.v()); });
    a.set(77, MONSISET, WithoutEmpty(UnionFn74008320()));
    KT_RATES(78, SI, MONSISET, CINISET);
    a.each(MONSISET, [&](const char* m) { a.set(84, at(A_SI, m), 0.0); });
    a.each(MONSISET, [&](const char* m) { a.set(85, at(B_SI, m), 1.0); });
    a.each(MONSISET, [&](const char* m) { a.set(86, at(C_SI, m), 0.0); });
    a.set(87, HNU_SI, 0);
    a.spec(88, HNU_SI, 4);
    KT_RATES(89, CI, MONSET);
    KT_RATES(95, CP, MONSET, MONSET);
    KT_RATES(101, CTM, MONSET, MONSET);
    KT_RATES(107, TC, MONSET, MONSET);
    KT_RATES(113, TD, MONSET, MONSET);
    KT_RATES(119, CTA, MONSET, AGSET);
    KT_RATES(125, CX, MONSET, INHSET);
    KT_RATES(131, IDC, INISET, CATSET);
    KT_RATES(137, CTP, MONSET, MONSET);
    KT_RATES(143, CTS, MONSET, SOLSET);
    KT_RATES(149, BS, MONSET);
    KT_RATES(155, SCB, MONSET, MONSET);

    a.set(161, ALLGELSET,
          KT_StrSetValue("CHAT-AGENT\"CHAT-MON\"CHAT-POL\"CHAT-SOL\"INIT-EFF\"INITIATION\"PROPAGATION\"TERMINATION\""));
    a.set(162, GELPARAMSET, KT_StrSetValue("a1\"a10\"a2\"a3\"a4\"a5\"a6\"a7\"a8\"a9\""));
    Switches(
        a, 163, ALLGELSET, GELEFFECT, GELSET, GELARRAY, [](const char* g) { return g; },
        [&]() -> auto& { return UnionFn78809224(); });
    Nest([&](auto g, auto p) { a.set(167, at(GELPARAMS, g, p), 0); }, GELSET, GELPARAMSET);
    Nest([&](auto g, auto p) { a.spec(168, at(GELPARAMS, g, p), 4); }, GELSET, GELPARAMSET);
}

KT_SetValue& KT_FRGLOBAL::UnionFn84566352()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NINI, INITIATOR);
}
KT_SetValue& KT_FRGLOBAL::UnionFn82225544()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NAG, AGENT);
}
KT_SetValue& KT_FRGLOBAL::UnionFn79185944()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NINH, INHIBITOR);
}
KT_SetValue& KT_FRGLOBAL::UnionFn85281872()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NCINI, COINITIATOR);
}
KT_SetValue& KT_FRGLOBAL::UnionFn85374368()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NMON, MONOMER);
}
KT_SetValue& KT_FRGLOBAL::UnionFn85358552()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NCAT, CATALYST);
}
KT_SetValue& KT_FRGLOBAL::UnionFn85344496()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NSOL, SOLVENT);
}
KT_SetValue& KT_FRGLOBAL::UnionFn80505224()
{
    static KT_SetValue result(8);
    return TextsUnion(result, ALLREACTIONS, RXNARRAY);
}
KT_SetValue& KT_FRGLOBAL::UnionFn74008320()
{
    static KT_SetValue result(8);
    return NamesUnion(result, N_SI, MONSI);
}
KT_SetValue& KT_FRGLOBAL::UnionFn78809224()
{
    static KT_SetValue result(8);
    return TextsUnion(result, ALLGELSET, GELARRAY);
}

template <class Pass>
void KT_FRGLOBAL::EquationSection(Pass&)
{
}
