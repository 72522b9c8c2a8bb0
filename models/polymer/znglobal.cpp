/*
 * Fills the structure's sets, codes and rate parameters as numbered steps handed to an Assigner.
 * IndexSets takes ordinals 1 to 10 and Assignments carries on from 11. In Assignments the
 * component roles come first, then the segments and sites, the reaction codes and the chosen
 * reactions. Those reactions are split into one set per code, and the sets in turn index the rate
 * arrays, so a later step depends on what earlier ones left. The union functions at the end feed
 * the role and reaction steps.
 */
#include "znglobal.h"

using namespace kt::polymer;
using kt::at;

// These four macros are the input of kt_class_impl.inc, so they must be defined before it is
// included.
#define KT_CLASS KT_ZNGLOBAL
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "znglobal.def"
#define KT_TYPE_ID "Structure ZNGLOBAL\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(ZNGLOBAL, KT_ZNGLOBAL)
KT_DEFINE_WRAPPERS(KT_ZNGLOBAL)
template class KT_GLOBALSTRUCTUREREFNAME<KT_ZNGLOBAL>;

// The sets start at 1 and end at the role's count, so a changed count changes the set: NMON = 3
// gives monomer indices 1, 2 and 3.
void KT_ZNGLOBAL::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(1, KT_CATALYST_SET1, KT_IntSetValue(1, NCAT.v()), pass);
    a.indexSet(2, KT_COCATALYST_SET1, KT_IntSetValue(1, NCOCAT.v()), pass);
    a.indexSet(3, KT_MONOMER_SET1, KT_IntSetValue(1, NMON.v()), pass);
    a.indexSet(4, KT_HYDROGEN_SET1, KT_IntSetValue(1, NH2.v()), pass);
    a.indexSet(5, KT_POISON_SET1, KT_IntSetValue(1, NPOI.v()), pass);
    a.indexSet(6, KT_PRECATALYST_SET1, KT_IntSetValue(1, NPRECAT.v()), pass);
    a.indexSet(7, KT_SOLVENT_SET1, KT_IntSetValue(1, NSOL.v()), pass);
    a.indexSet(8, KT_AGENT_SET1, KT_IntSetValue(1, NAG.v()), pass);
    a.indexSet(9, KT_DONOR_SET1, KT_IntSetValue(1, NDONOR.v()), pass);
    a.indexSet(10, KT_BYPRODUCT_SET1, KT_IntSetValue(1, NBYP.v()), pass);
}

// N is the first of six consecutive ordinals, so the next block starts at N + 6. CODE is pasted
// into the member names: SSA reaches K0_SSA, AE_SSA, ORD_SSA, TR_SSA and SSASET, which must exist
// under those spellings.
#define KT_ZN_RATES(N, CODE, ...) RateBlock(a, N, K0_##CODE, AE_##CODE, ORD_##CODE, TR_##CODE, CODE##SET, __VA_ARGS__)
// The chain-transfer types add the fraction of the reaction that leaves a terminal double bond.
#define KT_ZN_RATES_TDBF(N, CODE, ...)                  \
    KT_ZN_RATES(N, CODE, __VA_ARGS__);                  \
    Zero(a, N + 6, TDBF_##CODE, CODE##SET, __VA_ARGS__); \
    Spec4(a, N + 7, TDBF_##CODE, CODE##SET, __VA_ARGS__)

void KT_ZNGLOBAL::Assignments(kt::Assigner& a)
{
    KT_COMPONENTLISTNAME& comps = ComponentList();
    const KT_SetValue& names = comps.v();
    // A role takes three ordinals. Its lambda delays the union until Role asks for it, and the
    // auto& return type passes on a reference where a plain lambda would return a copy. The union
    // named here must be the one defined below over the same count and array.
    Role(a, 11, NCAT, 1, CATALYST, CATSET, names, [&]() -> auto& { return UnionFn79347288(); });
    Role(a, 14, NCOCAT, 0, COCATALYST, COCATSET, names, [&]() -> auto& { return UnionFn79489784(); });
    Role(a, 17, NMON, 1, MONOMER, MONSET, names, [&]() -> auto& { return UnionFn78824536(); });
    Role(a, 20, NH2, 0, HYDROGEN, H2SET, names, [&]() -> auto& { return UnionFn80862816(); });
    Role(a, 23, NPOI, 0, POISON, POISET, names, [&]() -> auto& { return UnionFn81159912(); });
    Role(a, 26, NPRECAT, 0, PRECATALYST, PRECATSET, names, [&]() -> auto& { return UnionFn81004728(); });
    Role(a, 29, NSOL, 0, SOLVENT, SOLSET, names, [&]() -> auto& { return UnionFn84988160(); });
    Role(a, 32, NAG, 0, AGENT, AGSET, names, [&]() -> auto& { return UnionFn84786696(); });
    Role(a, 35, NDONOR, 0, DONOR, DONSET, names, [&]() -> auto& { return UnionFn77541784(); });
    Role(a, 38, NBYP, 0, BYPRODUCT, BYPSET, names, [&]() -> auto& { return UnionFn73697600(); });

    auto options = comps.Options();
    // Without a SEGMENTS option the pointer is null and step 41 is skipped, leaving SEGMENTS as it
    // was.
    if (auto* o = options("SEGMENTS")) a.set(41, SEGMENTS, o->v());
    // The monomers share ordinal 42. The step reads SEGMENTS, so it has to follow step 41.
    a.each(MONSET, [&](const char* m) { a.valid(42, at(SEGMON, m), SEGMENTS.v()); });
    a.valid(43, TDB, SEGMENTS.v());
    // TDBSEG serves further down as an index set of the TDB rate block.
    a.set(44, TDBSEG, TDB.v());
    if (auto* o = options("SITES")) a.set(45, NSITES, ValueAsInteger(o->v()));
    a.set(46, SITES, KT_IntSetValue(1, NSITES.v()));
    // A quote mark ends each name, the last one included. The 28 names must match the keys of
    // RXNCODE in steps 48 to 75 letter for letter.
    a.set(47, ALLZNREACTIONS,
          KT_StrSetValue("ACT-COCAT\"ACT-EDONOR\"ACT-H2\"ACT-MON\"ACT-SPON\"ATACT-PROP\"CAT-ACTIVATE\"CHAIN-INI\""
                         "CHAT-AGENT\"CHAT-COCAT\"CHAT-EDONOR\"CHAT-H2\"CHAT-MON\"CHAT-SOL\"CHAT-SPON\"COCAT-POISON\""
                         "DEACT-COCAT\"DEACT-EDONOR\"DEACT-H2\"DEACT-MON\"DEACT-POISON\"DEACT-SPON\"FSINH-H2\""
                         "FSINH-POISON\"PROPAGATION\"RSINH-H2\"RSINH-POISON\"TDB-POLY\""));
    // The code links a reaction to its set and rate arrays: ACT-SPON has SSA, which step 80 uses
    // to fill SSASET, which then indexes K0_SSA. A new reaction needs an entry at each of these
    // places.
    a.set(48, at(RXNCODE, "ACT-SPON"), "SSA");
    a.set(49, at(RXNCODE, "ACT-COCAT"), "SAC");
    a.set(50, at(RXNCODE, "ACT-EDONOR"), "SAE");
    a.set(51, at(RXNCODE, "ACT-H2"), "SAH");
    a.set(52, at(RXNCODE, "ACT-MON"), "SAM");
    a.set(53, at(RXNCODE, "CHAIN-INI"), "CI");
    a.set(54, at(RXNCODE, "PROPAGATION"), "CP");
    a.set(55, at(RXNCODE, "CHAT-MON"), "CTM");
    a.set(56, at(RXNCODE, "CHAT-AGENT"), "CTA");
    a.set(57, at(RXNCODE, "CHAT-SOL"), "CTS");
    a.set(58, at(RXNCODE, "CHAT-COCAT"), "CTC");
    a.set(59, at(RXNCODE, "CHAT-H2"), "CTH");
    a.set(60, at(RXNCODE, "CHAT-EDONOR"), "CTE");
    a.set(61, at(RXNCODE, "CHAT-SPON"), "SCT");
    a.set(62, at(RXNCODE, "DEACT-POISON"), "SDP");
    a.set(63, at(RXNCODE, "DEACT-COCAT"), "SDC");
    a.set(64, at(RXNCODE, "DEACT-MON"), "SDM");
    a.set(65, at(RXNCODE, "DEACT-EDONOR"), "SDE");
    a.set(66, at(RXNCODE, "DEACT-H2"), "SDH");
    a.set(67, at(RXNCODE, "DEACT-SPON"), "SSD");
    a.set(68, at(RXNCODE, "COCAT-POISON"), "CCP");
    a.set(69, at(RXNCODE, "FSINH-H2"), "SIH");
    a.set(70, at(RXNCODE, "RSINH-H2"), "SRH");
    a.set(71, at(RXNCODE, "FSINH-POISON"), "SIP");
    a.set(72, at(RXNCODE, "RSINH-POISON"), "SRP");
    a.set(73, at(RXNCODE, "TDB-POLY"), "TDB");
    a.set(74, at(RXNCODE, "ATACT-PROP"), "ATA");
    a.set(75, at(RXNCODE, "CAT-ACTIVATE"), "ACC");
    Switches(
        a, 76, ALLZNREACTIONS, REACTION, RXNSET, RXNARRAY,
        [&](const char* r) {
            auto* code = at(RXNCODE, r);
            // The lookup gives a pointer that may be null, so it is tested before the code is
            // read.
            return code ? code->v() : "";
        },
        [&]() -> auto& { return UnionFn80977112(); });
    // The 28 subsets draw on RXNSET, so they follow the Switches step that fills it, and they
    // precede the rate blocks they index.
    a.set(80, SSASET, Subset("SSA", RXNSET));
    a.set(81, SACSET, Subset("SAC", RXNSET));
    a.set(82, SAESET, Subset("SAE", RXNSET));
    a.set(83, SAHSET, Subset("SAH", RXNSET));
    a.set(84, SAMSET, Subset("SAM", RXNSET));
    a.set(85, CISET, Subset("CI", RXNSET));
    a.set(86, CPSET, Subset("CP", RXNSET));
    a.set(87, CTMSET, Subset("CTM", RXNSET));
    a.set(88, CTASET, Subset("CTA", RXNSET));
    a.set(89, CTSSET, Subset("CTS", RXNSET));
    a.set(90, CTCSET, Subset("CTC", RXNSET));
    a.set(91, CTHSET, Subset("CTH", RXNSET));
    a.set(92, CTESET, Subset("CTE", RXNSET));
    a.set(93, SCTSET, Subset("SCT", RXNSET));
    a.set(94, SDPSET, Subset("SDP", RXNSET));
    a.set(95, SDCSET, Subset("SDC", RXNSET));
    a.set(96, SDMSET, Subset("SDM", RXNSET));
    a.set(97, SDESET, Subset("SDE", RXNSET));
    a.set(98, SDHSET, Subset("SDH", RXNSET));
    a.set(99, SSDSET, Subset("SSD", RXNSET));
    a.set(100, CCPSET, Subset("CCP", RXNSET));
    a.set(101, SIHSET, Subset("SIH", RXNSET));
    a.set(102, SRHSET, Subset("SRH", RXNSET));
    a.set(103, SIPSET, Subset("SIP", RXNSET));
    a.set(104, SRPSET, Subset("SRP", RXNSET));
    a.set(105, TDBSET, Subset("TDB", RXNSET));
    a.set(106, ATASET, Subset("ATA", RXNSET));
    a.set(107, ACCSET, Subset("ACC", RXNSET));

    // The reaction set is the first index, followed by the sets listed here. One SSA reaction with
    // 2 sites and 3 catalysts spans 1 x 2 x 3 = 6 combinations.
    KT_ZN_RATES(108, SSA, SITES, CATSET);
    KT_ZN_RATES(114, SAC, SITES, CATSET, COCATSET);
    KT_ZN_RATES(120, SAE, SITES, CATSET, DONSET);
    KT_ZN_RATES(126, SAH, SITES, CATSET, H2SET);
    KT_ZN_RATES(132, SAM, SITES, CATSET, MONSET);
    KT_ZN_RATES(138, CI, SITES, MONSET);
    // MONSET appears twice because the rate depends on a pair of monomers: 2 monomers make 4 pairs
    // per site.
    KT_ZN_RATES(144, CP, SITES, MONSET, MONSET);
    // Blocks with TDBF take eight ordinals: 150 to 155 for the rates, 156 and 157 for TDBF_CTM, so
    // CTA starts at 158.
    KT_ZN_RATES_TDBF(150, CTM, SITES, MONSET, MONSET);
    KT_ZN_RATES_TDBF(158, CTA, SITES, MONSET, AGSET);
    KT_ZN_RATES_TDBF(166, CTS, SITES, MONSET, SOLSET);
    KT_ZN_RATES_TDBF(174, CTC, SITES, MONSET, COCATSET);
    KT_ZN_RATES_TDBF(182, CTH, SITES, MONSET, H2SET);
    KT_ZN_RATES_TDBF(190, CTE, SITES, MONSET, DONSET);
    KT_ZN_RATES_TDBF(198, SCT, SITES, MONSET);
    KT_ZN_RATES(206, SDP, SITES, POISET);
    KT_ZN_RATES(212, SDC, SITES, COCATSET);
    KT_ZN_RATES(218, SDM, SITES, MONSET);
    KT_ZN_RATES(224, SDE, SITES, DONSET);
    KT_ZN_RATES(230, SDH, SITES, H2SET);
    // SSD is written out because it has no ORD array here. It uses five ordinals, 236 to 240, and
    // CCP follows at 241.
    Zero(a, 236, K0_SSD, SSDSET, SITES);
    Spec4(a, 237, K0_SSD, SSDSET, SITES);
    Zero(a, 238, AE_SSD, SSDSET, SITES);
    Spec4(a, 239, AE_SSD, SSDSET, SITES);
    Spec4(a, 240, TR_SSD, SSDSET, SITES);
    // CCP pairs cocatalysts with poisons and has no site index, so its rates do not vary by site.
    KT_ZN_RATES(241, CCP, COCATSET, POISET);
    KT_ZN_RATES(247, SIH, SITES, H2SET);
    KT_ZN_RATES(253, SRH, SITES, H2SET);
    KT_ZN_RATES(259, SIP, SITES, POISET);
    KT_ZN_RATES(265, SRP, SITES, POISET);
    KT_ZN_RATES(271, TDB, SITES, MONSET, TDBSEG);
    KT_ZN_RATES(277, ATA, SITES, MONSET, MONSET);
    // ACC also goes without sites, pairing precatalysts with catalysts. Its ordinals end at 288.
    KT_ZN_RATES(283, ACC, PRECATSET, CATSET);
}

// The count and array given here must agree with those in the matching Role call.
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn79347288, NCAT, CATALYST)
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn79489784, NCOCAT, COCATALYST)
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn78824536, NMON, MONOMER)
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn80862816, NH2, HYDROGEN)
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn81159912, NPOI, POISON)
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn81004728, NPRECAT, PRECATALYST)
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn84988160, NSOL, SOLVENT)
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn84786696, NAG, AGENT)
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn77541784, NDONOR, DONOR)
KT_NAMES_UNION(KT_ZNGLOBAL, UnionFn73697600, NBYP, BYPRODUCT)
KT_TEXTS_UNION(KT_ZNGLOBAL, UnionFn80977112, ALLZNREACTIONS, RXNARRAY)

template <class Pass>
void KT_ZNGLOBAL::EquationSection(Pass&)
{
}
