// Reactor vessel: option type, items, dimensions, assignments, aggregate members and exports.
#include "reactorbase2.h"

#include "attribute_holdups.h"
#include "kt_aggregates.h"
#include "true_components.h"

// KT_NO_INDEXSETS is not defined here, unlike in the reduced reactor, because this class writes
// its own IndexSets below.
#define KT_CLASS KT_REACTORBASE2
#define KT_BASE KT_INLETMIXERFWD
#define KT_ITEMS "reactorbase2.def"
#define KT_TYPE_ID "Model REACTORBASE2\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_REACTORTYPE_REACTORBASE2, "Instantaneous", "CSTR\"Instantaneous\"PFR\"")

KT_DEFINE_EXPORTS(REACTORBASE2, KT_REACTORBASE2)
KT_DEFINE_WRAPPERS(KT_REACTORBASE2)
KT_DEFINE_WRAPPERS(KT_REACTORTYPE_REACTORBASE2)

namespace {

using kt::at;
using kt::Is;
using kt::mem;
using kt::agg::ValueOf;
using kt::attributes::Holdups;

// Tests of a row made left to right, stopping at the first that fails.
bool Phases(const char* phases, const char* want) { return Is(phases, want); }
// Both texts are arguments, so the caller has read VALIDPHASES and TRUECOMPS before this runs;
// stopping early saves only the second comparison, not the read.
bool Phases(const char* phases, const char* want, const char* truecomps, const char* flash)
{
    return Is(phases, want) && Is(truecomps, flash);
}

// Callers also pass a bool, which converts to 0 or 1: true gives the range 1..1, a single element,
// and false gives 1..0, which names none. UpTo(10) gives 1..10.
KT_IntSetValue UpTo(int n) { return KT_IntSetValue(1, n); }

}  // namespace

// Pass 0 sees NS and TRUECOMPS as the previous call left them; pass 1 after this call's own.
void KT_REACTORBASE2::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads what it builds from, so that a size is known by its own statement's reads.
    auto v = [&] { return VALIDPHASES.v(); };
    // Only the statements that call tc() read TRUECOMPS, so the size of the Solid-Only set, for
    // example, does not depend on it.
    auto tc = [&] { return TRUECOMPS.v(); };
    // The inlet sub-models serve only a plug-flow vessel with several feeds; NS is read last.
    auto inlet = [&](bool phases) { return phases && Is(RTYPE.v(), "PFR") && NS.v() > 1; };
    // The nine inlet sets exclude each other, as do the nine holdup sets after them. With
    // Vapor-Liquid, TRUECOMPS "Yes", a PFR and three feeds, KT_PEFLASH2I_SET1 and KT_PEFLASH2_SET1
    // are 1..1 and the other sixteen are empty; with one feed the inlet set is empty too.
    // Assignments and EquationSection repeat these conditions and must stay in step with them.
    a.indexSet(41, KT_PSOLI_SET1, UpTo(inlet(Phases(v(), "Solid-Only"))), pass);
    a.indexSet(42, KT_PVAPI_SET1, UpTo(inlet(Phases(v(), "Vapor-Only"))), pass);
    a.indexSet(43, KT_PLIQI_SET1, UpTo(inlet(Phases(v(), "Liquid-Only", tc(), "No"))), pass);
    a.indexSet(44, KT_PELIQI_SET1, UpTo(inlet(Phases(v(), "Liquid-Only", tc(), "Yes"))), pass);
    a.indexSet(45, KT_PLIQWI_SET1, UpTo(inlet(Phases(v(), "Liquid-FreeWater"))), pass);
    a.indexSet(46, KT_PFLASH2I_SET1, UpTo(inlet(Phases(v(), "Vapor-Liquid", tc(), "No"))), pass);
    a.indexSet(47, KT_PEFLASH2I_SET1, UpTo(inlet(Phases(v(), "Vapor-Liquid", tc(), "Yes"))), pass);
    a.indexSet(48, KT_PFLASH3I_SET1, UpTo(inlet(Phases(v(), "Vapor-Liquid-Liquid"))), pass);
    a.indexSet(49, KT_PFLASH2WI_SET1, UpTo(inlet(Phases(v(), "Vapor-Liquid-FreeWater"))), pass);
    // The holdup sets look at the phases and, where two sub-models compete, at TRUECOMPS. The
    // reactor type plays no part, so a vessel of any type has its holdup property model.
    a.indexSet(50, KT_PSOL_SET1, UpTo(Phases(v(), "Solid-Only")), pass);
    a.indexSet(51, KT_PVAP_SET1, UpTo(Phases(v(), "Vapor-Only")), pass);
    a.indexSet(52, KT_PLIQ_SET1, UpTo(Phases(v(), "Liquid-Only", tc(), "No")), pass);
    a.indexSet(53, KT_PELIQ_SET1, UpTo(Phases(v(), "Liquid-Only", tc(), "Yes")), pass);
    a.indexSet(54, KT_PLIQW_SET1, UpTo(Phases(v(), "Liquid-FreeWater")), pass);
    a.indexSet(55, KT_PFLASH2_SET1, UpTo(Phases(v(), "Vapor-Liquid", tc(), "No")), pass);
    a.indexSet(56, KT_PEFLASH2_SET1, UpTo(Phases(v(), "Vapor-Liquid", tc(), "Yes")), pass);
    a.indexSet(57, KT_PFLASH3_SET1, UpTo(Phases(v(), "Vapor-Liquid-Liquid")), pass);
    a.indexSet(58, KT_PFLASH2W_SET1, UpTo(Phases(v(), "Vapor-Liquid-FreeWater")), pass);
    // An unbound interval count gives 0, so the two sets sized by it stay empty.
    auto nc = [&] { return kt::ptr(NINTERVALSNC) ? static_cast<int>(kt::ptr(NINTERVALSNC)->v()) : 0; };
    auto ci = [&] { return kt::ptr(NINTERVALSCI) ? static_cast<int>(kt::ptr(NINTERVALSCI)->v()) : 0; };
    a.indexSet(59, KT_PSD_NCOUT_SET1, UpTo(nc()), pass);
    a.indexSet(60, KT_PSD_CIOUT_SET1, UpTo(ci()), pass);
    a.indexSet(61, KT_WM_NC_SET1, UpTo(nc()), pass);
    a.indexSet(62, KT_WM_CI_SET1, UpTo(ci()), pass);
}

// Works from defaults to dependent values, and the order matters: NS and TRUECOMPS are set before
// the inlet and electrolyte tests read them, and the stream class before the solids settings that
// follow from it. The statement numbers run on from those of IndexSets, and the last part is
// reached only with solids present.
void KT_REACTORBASE2::Assignments(kt::Assigner& a)
{
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(63, TIMESCALER, g->v());
    a.set(64, BLOCKVERSION, "13.2");
    a.set(65, MJ_TO_GJ, 0.001);
    a.set(66, VSTYPE, "Vertical");
    a.set(67, HTYPE, "Elliptical");
    a.set(68, HEATOPT, "Constant duty");
    a.set(69, LMTDSPEC, "Countercurrent");
    // With PFLAG false, KT_Eqn199 makes V_TANK equal to V; setting it true selects the enlarged
    // tank volume of KT_Eqn198.
    a.set(70, PFLAG.VALUE(), false);
    a.set(71, UOM, 1);
    a.set(72, DEL_VL.VALUE(), -0.001);
    a.set(73, DEL_VU.VALUE(), -0.001);

    auto& comps = ComponentList();
    a.evenSplit(74, comps, ZTANK);
    a.evenSplit(75, comps, X);
    a.evenSplit(76, comps, X1);
    a.evenSplit(77, comps, X2);
    a.evenSplit(78, comps, Y);
    a.evenSplit(79, comps, YIN);
    a.evenSplit(80, comps, XIN);
    a.evenSplit(81, comps, X1IN);
    a.evenSplit(82, comps, X2IN);
    a.evenSplit(83, comps, ZDELAY);
    a.each(STRAVAIL, [&](const char* s) { a.set(84, at(AV, s), 1.0); });
    a.evenSplit(85, comps, Z_OUT);
    a.evenSplit(86, comps, ZOUT);
    a.set(87, AV_OUT, 1.0);
    a.set(88, FL_OVERFLOW, 0.0);
    a.set(89, FS_OVERFLOW, 0.0);
    a.set(90, FV_OVERFLOW, 0.0);

    a.spec(91, E, 2);
    a.each(comps, [&](const char* c) { a.spec(92, at(MC, c), 2); });
    a.set(93, QHT.LOWER(), -1e10);
    a.set(94, QHT.UPPER(), 1e10);
    a.set(95, VSLURRY, 0.0);
    // This follows the zero above and takes VL as it stands now, which agrees with KT_Eqn317
    // (VSLURRY is VL plus VSOLID) as long as no solids are held.
    a.set(96, VSLURRY, static_cast<double>(VL.v()));
    // Numbers 97 to 103 are left to this call; the next statement is 104.
    kt::reactor::FixMediumInputs(a, *this, 97);
    a.spec(104, VCUM, 2);

    const char* rtype = RTYPE.v();
    if (Is(rtype, "Instantaneous")) {
        a.spec(105, P, 4);
    } else if (Is(rtype, "CSTR")) {
        const char* phases = VALIDPHASES.v();
        // In these options the contents need not fill the vessel and no vapour volume closes the
        // balance, so the holdup equations do not settle P and it is given instead. With vapour
        // present, the vapour holdup and V do that.
        if (Is(phases, "Solid-Only") || Is(phases, "Liquid-Only") || Is(phases, "Liquid-FreeWater")) a.spec(106, P, 4);
        if (PDRIVEN.v()) a.spec(107, P_DROPR, 4);
    } else if (Is(rtype, "PFR")) {
        a.spec(108, P_DROPR, 4);
    }

    auto& feeds = (*IN_F).ConnectionSet();
    // The feed count decides whether inlet sub-models exist. It is set before the inlet test
    // further down, and pass 1 of IndexSets sizes by the same value.
    a.set(109, NS, SetElementCount(feeds.v()));
    a.set(110, VSOLID, 0.0);
    a.set(111, SOLIDSPRESENT.VALUE(), "No");
    a.set(112, SUM_NC, 0.0);
    a.set(113, SUM_CI, 0.0);
    // Only a user's "Yes" puts a feed into NCCONS or CICONS: the default is "No".
    a.each(feeds, [&](const char* c) { a.set(114, at(NC_IN_FEED, c), "No"); });
    a.each(feeds, [&](const char* c) { a.set(115, at(CI_IN_FEED, c), "No"); });
    // A feed marked "Yes" stores its own connection name in its array element. With feeds S1 and
    // S2 and only S2 marked for NC, just NCARRAY(S2) is assigned, and the union below turns that
    // into NCCONS = {S2}.
    a.each(feeds, [&](const char* c) {
        auto* nc = at(NC_IN_FEED, c);
        if (nc && Is(nc->v(), "Yes")) a.set(116, at(NCARRAY, c), c);
        auto* ci = at(CI_IN_FEED, c);
        if (ci && Is(ci->v(), "Yes")) a.set(117, at(CIARRAY, c), c);
    });
    KT_SetValue& ncFeeds = UnionFn124820416();
    // The filler text that OneText adds is taken out so that NCCONS holds connection names only.
    // ncFeeds is a reference, so this changes the set UnionFn124820416 returned, not a copy.
    ncFeeds -= "";
    a.set(118, NCCONS, ncFeeds);
    KT_SetValue& ciFeeds = UnionFn124821288();
    ciFeeds -= "";
    a.set(119, CICONS, ciFeeds);

    a.each(comps, [&](const char* c) { a.set(120, at(GEN, c), 0.0); });
    // Each option is looked up by name and may be absent; GLOBALCHEM or SIMAPP is then left as it
    // was.
    auto options = comps.Options();
    if (auto* o = options("CHEMISTRY")) a.set(121, GLOBALCHEM, o->v());
    a.each(comps, [&](const char* c) { a.spec(122, at(MCP, c), 2); });
    if (auto* o = options("TRUE-COMP")) a.set(123, SIMAPP, o->v());
    a.set(124, TRUECOMPS, "No");
    // A member C1 gives CHEMID the text Chemistry.C1. The next statement copies CHEMID to
    // CHEMISTRYNAME, so it has to come after this loop.
    a.each(GLOBALCHEM, [&](const char* g) { a.set(125, CHEMID, KT_Concat("Chemistry.", g)); });
    a.set(126, kt::ptr(CHEMISTRYNAME), static_cast<const char*>(CHEMID.v()));
    a.each(SIMAPP, [&](const char* s) { a.set(127, SSIMAPP, s); });
    // With true components the tank balances differentiate MCP instead of MC. Code 2, given to MCP
    // above, therefore stays there while MC changes to 1, and in a CSTR T takes code 2 while E
    // gets 1. The other branch gives T code 1 and E code 2.
    if (kt::attach::Electrolyte(*this)) {
        a.set(128, TRUECOMPS, "Yes");
        a.each(comps, [&](const char* c) { a.spec(129, at(MC, c), 1); });
        a.spec(130, E, 1);
        if (Is(RTYPE.v(), "CSTR")) a.spec(131, T, 2);
    } else {
        a.set(132, TRUECOMPS, "No");
        a.spec(133, T, 1);
        a.spec(134, E, 2);
    }

    // Element 1 of these arrays exists only once the index sets of pass 1 have sized them: until
    // then the lookups find nothing and the statements are skipped.
    const char* v = VALIDPHASES.v();
    const char* tc = TRUECOMPS.v();
    // Must match the inlet test in IndexSets: that one decides whether element 1 exists, this one
    // whether it is addressed. Here NS and TRUECOMPS already hold the values set above.
    auto inlet = [&](bool phases) { return phases && Is(RTYPE.v(), "PFR") && NS.v() > 1; };
    const bool eliqi = inlet(Phases(v, "Liquid-Only", tc, "Yes"));
    // Each of the four hand-over calls uses two statement numbers, here 135 and 136, which is why
    // the next statement is 137.
    kt::attach::HandToElectrolyteFlash(a, *this, PELIQI, eliqi, 135);
    // The range has one element or none, so the loop serves as a condition: INLETOPT is set only
    // when the inlet flash is in use.
    a.each(UpTo(eliqi), [&](int i) { a.set(137, mem(at(PELIQI, i), &KT_PROPS_EFLASH::INLETOPT), "Yes"); });
    const bool eflash2i = inlet(Phases(VALIDPHASES.v(), "Vapor-Liquid", TRUECOMPS.v(), "Yes"));
    kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2I, eflash2i, 138);
    a.each(UpTo(eflash2i), [&](int i) { a.set(140, mem(at(PEFLASH2I, i), &KT_PROPS_EFLASH::INLETOPT), "Yes"); });
    kt::attach::HandToElectrolyteFlash(a, *this, PELIQ, Phases(VALIDPHASES.v(), "Liquid-Only", TRUECOMPS.v(), "Yes"),
                                       141);
    kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2,
                                       Phases(VALIDPHASES.v(), "Vapor-Liquid", TRUECOMPS.v(), "Yes"), 143);

    // Numbers 145 to 147 are left to this call.
    kt::reactor::HeatOptionCodes(a, *this, 145);

    if (auto* g = kt::ptr(GLOBALSTREAMCLASS)) a.set(148, STREAMCLASS, static_cast<const char*>(g->v()));
    if (auto* g = kt::ptr(STREAMCLASSSET)) a.set(149, STREAMCLASS.VALID(), g->v());
    // Both particle-size flags start at 0 and are raised to 1 only by the stream classes tested
    // below, so a vessel without solids keeps 0.
    a.set(150, PSDCI, 0);
    a.set(151, PSDNC, 0);
    a.set(152, RHOM_NC, 1);
    a.set(153, VCI, 0.0);
    a.set(154, VNC, 0.0);
    const int nIntervalsNc = kt::ptr(NINTERVALSNC) ? static_cast<int>(kt::ptr(NINTERVALSNC)->v()) : 0;
    const int nIntervalsCi = kt::ptr(NINTERVALSCI) ? static_cast<int>(kt::ptr(NINTERVALSCI)->v()) : 0;
    a.each(UpTo(nIntervalsNc), [&](int i) {
        // The lookup gives null until the index sets have sized WM_NC, and the bound is then
        // skipped.
        if (auto* w = at(WM_NC, i)) a.set(155, w->LOWER(), -1);
    });
    a.each(UpTo(nIntervalsCi), [&](int i) {
        if (auto* w = at(WM_CI, i)) a.set(156, w->LOWER(), -1);
    });

    // Everything below concerns solids, so a vessel without them stops here and none of the later
    // statement numbers is used.
    if (!Is(SOLIDSPRESENT.v(), "Yes")) return;

    const char* sc = STREAMCLASS.v();
    // The class decides the substreams. MIXNC and MIXNCPSD give NC1 only, MIXCISLD and MIXCIPSD
    // give CI1 only, and MIXCINC and MCINCPSD give both. The tests further down add the size
    // flags: both for MCINCPSD, one each for MIXCIPSD and MIXNCPSD.
    if (Is(sc, "MCINCPSD") || Is(sc, "MIXCINC") || Is(sc, "MIXNC") || Is(sc, "MIXNCPSD")) {
        a.set(157, NCSOLIDS, "NC1");
        // Substream 1 is assigned only if the component list is not empty; otherwise NCSOLID is
        // left alone, and the test against none below decides whether NC statements follow.
        if (SetElementCount(NCSOLIDS.v()) > 0) a.set(158, NCSOLID, KT_IntSetValue("1\""));
    }
    if (Is(sc, "MCINCPSD") || Is(sc, "MIXCINC") || Is(sc, "MIXCISLD") || Is(sc, "MIXCIPSD")) {
        a.set(159, CISOLIDS, "CI1");
        if (SetElementCount(CISOLIDS.v()) > 0) a.set(160, CISOLID, KT_IntSetValue("1\""));
    }
    if (Is(sc, "MCINCPSD")) {
        a.set(161, PSDCI, 1);
        a.set(162, PSDNC, 1);
    } else if (Is(sc, "MIXCIPSD")) {
        a.set(163, PSDCI, 1);
    } else if (Is(sc, "MIXNCPSD")) {
        a.set(164, PSDNC, 1);
    }

    // The feeds carrying solids take the substream settings; the product takes them all.
    auto feed = [&](const char* c) { return at((*IN_F).CONNECTION, c); };
    // Only feeds listed in NCCONS are touched, so a feed without solids keeps its own substream
    // sets. The values copied here were settled above, so this must stay after the stream class
    // tests.
    a.each(NCCONS, [&](const char* c) {
        KT_APPORT* p = feed(c);
        a.set(165, mem(p, &KT_APPORT::NCLIST), NCSOLIDS.ListName());
        a.set(166, mem(p, &KT_APPORT::NCSET), NCSOLID.v());
        a.set(167, mem(p, &KT_APPORT::PSDNC), PSDNC.v());
    });
    a.each(CICONS, [&](const char* c) {
        KT_APPORT* p = feed(c);
        a.set(168, mem(p, &KT_APPORT::CILIST), CISOLIDS.ListName());
        a.set(169, mem(p, &KT_APPORT::CISET), CISOLID.v());
        a.set(170, mem(p, &KT_APPORT::PSDCI), PSDCI.v());
    });
    a.set(171, OUT_P.NCLIST, NCSOLIDS.ListName());
    a.set(172, OUT_P.NCSET, NCSOLID.v());
    a.set(173, OUT_P.CILIST, CISOLIDS.ListName());
    a.set(174, OUT_P.CISET, CISOLID.v());
    a.set(175, OUT_P.PSDNC, PSDNC.v());
    a.set(176, OUT_P.PSDCI, PSDCI.v());

    // Binding the temporary to a const reference keeps it alive to the end of the method, where
    // the CI test uses it again.
    const XRValue& none = KT_SetValue(8);
    if (NCSOLID.v() != none) {
        // The product's analyses of the NC components the block gives attributes for.
        auto analyses = [&](int first) {
            // Each analysis kind has its own number: first, first + 1 and first + 2, so 177 to 179
            // for flow-through reactors and 186 to 188 for the tank. The early return skips one
            // component, not the rest of the loop.
            a.each(kt::SetOrNone(PROXANALCOMPS), [&](const char* g) {
                if (!SetContainsString(g, BLKNCATTR.v())) return;
                a.each(kt::SetOrNone(PROXANALATTS),
                       [&](const char* t) { a.spec(first, at(OUT_P.PROXANAL, 1, g, t), 4); });
                a.each(kt::SetOrNone(ULTANALATTS),
                       [&](const char* t) { a.spec(first + 1, at(OUT_P.ULTANAL, 1, g, t), 4); });
                a.each(kt::SetOrNone(SULFANALATTS),
                       [&](const char* t) { a.spec(first + 2, at(OUT_P.SULFANAL, 1, g, t), 4); });
            });
        };
        const char* r = RTYPE.v();
        if (Is(r, "Instantaneous") || Is(r, "PFR")) analyses(177);
        // Only the stirred tank accumulates solids, so only here do the component masses, the size
        // intervals and the attribute holdups get code 2.
        if (Is(RTYPE.v(), "CSTR")) {
            a.each(NCSOLIDS, [&](const char* c) { a.spec(180, at(M_NC, c), 2); });
            a.each(UpTo(nIntervalsNc), [&](int i) { a.spec(181, at(WM_NC, i), 2); });
            Holdups(a, 182, MPROX, kt::SetOrNone(PROXANALCOMPS), kt::SetOrNone(PROXANALATTS), "ASH");
            Holdups(a, 183, MULT, kt::SetOrNone(ULTANALCOMPS), kt::SetOrNone(ULTANALATTS), "SULFUR");
            Holdups(a, 184, MSULF, kt::SetOrNone(SULFANALCOMPS), kt::SetOrNone(SULFANALATTS), nullptr);
            Holdups(a, 185, MGEN, kt::SetOrNone(GENANALCOMPS), kt::SetOrNone(GENANALATTS), nullptr);
            analyses(186);
        }
    }

    // The CI settings below concern holdup alone, so a vessel without a CI substream, or one that
    // is not a stirred tank, is finished here.
    if (CISOLID.v() == none || !Is(RTYPE.v(), "CSTR")) return;
    a.each(CISOLIDS, [&](const char* c) { a.spec(189, at(M_CI, c), 2); });
    a.each(UpTo(nIntervalsCi), [&](int i) { a.spec(190, at(WM_CI, i), 2); });
    // The ten user attribute groups share this one attribute list but have separate component
    // lists.
    KT_Set& atts = kt::SetOrNone(CAUSRATTS);
    Holdups(a, 191, MCAUSR1, kt::SetOrNone(CAUSR1COMPS), atts, nullptr);
    Holdups(a, 192, MCAUSR2, kt::SetOrNone(CAUSR2COMPS), atts, nullptr);
    Holdups(a, 193, MCAUSR3, kt::SetOrNone(CAUSR3COMPS), atts, nullptr);
    Holdups(a, 194, MCAUSR4, kt::SetOrNone(CAUSR4COMPS), atts, nullptr);
    Holdups(a, 195, MCAUSR5, kt::SetOrNone(CAUSR5COMPS), atts, nullptr);
    Holdups(a, 196, MCAUSRA, kt::SetOrNone(CAUSRACOMPS), atts, nullptr);
    Holdups(a, 197, MCAUSRB, kt::SetOrNone(CAUSRBCOMPS), atts, nullptr);
    Holdups(a, 198, MCAUSRC, kt::SetOrNone(CAUSRCCOMPS), atts, nullptr);
    Holdups(a, 199, MCAUSRD, kt::SetOrNone(CAUSRDCOMPS), atts, nullptr);
    Holdups(a, 200, MCAUSRE, kt::SetOrNone(CAUSRECOMPS), atts, nullptr);
}

namespace {

// The one-element set of a text parameter's current text ("" when the element is missing).
KT_StrSetValue OneText(const KT_STRINGPARAMETER* p)
{
    KT_StrSetValue one("");
    one += p ? p->v() : "";
    return one;
}

}  // namespace

KT_SetValue& KT_REACTORBASE2::UnionFn124820416()
{
    // The result is keyed by the member function, so the NC and CI unions have separate storage.
    // Assignments holds references to both at once, and one must not overwrite the other.
    KT_SetValue& result = kt::agg::UnionResult<&KT_REACTORBASE2::UnionFn124820416>();
    return kt::agg::Union(result, (*IN_F).ConnectionSet().v(), [&](const char* c) {
        return OneText(at(NCARRAY, c));
    });
}

KT_SetValue& KT_REACTORBASE2::UnionFn124821288()
{
    KT_SetValue& result = kt::agg::UnionResult<&KT_REACTORBASE2::UnionFn124821288>();
    return kt::agg::Union(result, (*IN_F).ConnectionSet().v(), [&](const char* c) {
        return OneText(at(CIARRAY, c));
    });
}

namespace {

KT_APPORT* Feed(KT_KT_MIAPPORT& feeds, const char* c) { return at((*feeds).CONNECTION, c); }

// A member of a port that may be absent, or one of its elements.
template <class M, class... I>
double Port(KT_APPORT* p, M KT_APPORT::*member, I... idx)
{
    // Chosen at compile time by the number of indices, so a scalar member is never given to the
    // element lookup.
    if constexpr (sizeof...(I) == 0) return ValueOf(mem(p, member));
    else return ValueOf(at(mem(p, member), idx...));
}

const XRValue& NoSet()
{
    // Built on the first call and kept, so returning a reference is valid and a missing port can
    // be summed over like any other.
    static const KT_SetValue none(8);
    return none;
}

const XRValue& SetOf(KT_Global<KT_STRINGSET>& g) { return kt::SetOrNone(g).v(); }

// The substreams two sets share, on a copy of the first.
KT_SetValue Common(const XRValue& a, const XRValue& b)
{
    // The copy matters: *= works in place and would otherwise shrink the set of the port itself.
    KT_SetValue s(a);
    s *= b;
    return s;
}

// A feed's solid enthalpy flow over its own substreams (none when the feed is missing).
double FeedNcEnthalpy(KT_APPORT* p, double scale)
{
    // The caller supplies the scale because NC flow times enthalpy needs a factor that CI does
    // not: a flow of 2 and an enthalpy of 500 at scale 0.001 give 1.
    return kt::agg::Sigma(p ? p->NCSET.v() : NoSet(), [&](int s) {
        return scale * Port(p, &KT_APPORT::FM_NC, s) * Port(p, &KT_APPORT::HM_NC, s);
    });
}

double FeedCiEnthalpy(KT_APPORT* p)
{
    return kt::agg::Sigma(p ? p->CISET.v() : NoSet(),
                          [&](int s) { return Port(p, &KT_APPORT::F_CI, s) * Port(p, &KT_APPORT::H_CI, s); });
}

}  // namespace

// Each row of the included list becomes one member function. TERM is pasted inside the lambda, so
// rows must call the running element e; ARGS picks the parameter list by token pasting.
#define KT_SIGMA(NAME, ARGS, ELEM, SET, TERM) \
    double KT_REACTORBASE2::NAME(KT_AGG_ARGS_##ARGS) { return kt::agg::Sigma(SET, [&](ELEM e) { return TERM; }); }
// The index and value parameters go on to kt::agg::Max, so rows of this kind need no ARGS column.
#define KT_MAX(NAME, ELEM, SET, TERM)                                                              \
    double KT_REACTORBASE2::NAME(int index, double value)                                          \
    {                                                                                              \
        return kt::agg::Max(SET, index, value, [&](ELEM e) { return TERM; });                      \
    }
#include "reactorbase2_aggregates.def"
#undef KT_SIGMA
#undef KT_MAX
