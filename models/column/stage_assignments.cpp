// Column stage: the internal index sets (which sub-models exist) and the assignments.
#include "stage.h"

using kt::at;
using kt::Is;

namespace {

using kt::OneIf;
// KT_SetValue(8) is the same value the assignments use to clear sets such as PUMPAB and
// COMP3PHASE, so a set that was cleared and not refilled tests as empty.
bool NotEmpty(const XRValue& set) { return KT_SetValue(8) != set; }

// The stage's own flash, and the flashes of the feeds above and on it, follow one phase test.
bool Flash2(KT_STAGE& m, const char* truecomps)
{
    return Is(m.VALIDPHASES.v(), "Vapor-Liquid") && Is(m.TRUECOMPS.v(), truecomps);
}

}  // namespace

// Decides which sub-model elements exist, under statement numbers 36 to 63; Assignments continues
// from 64. A switched set is either one index or empty, so changing an option removes one
// sub-model and creates another. Assignments repeats several of these conditions before it writes
// into an element, and the two must stay in step.
void KT_STAGE::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads what it builds from, so that a size is known by its own statement's reads.
    auto phases = [&](const char* p) { return Is(VALIDPHASES.v(), p); };
    auto scopt = [&] { return !Is(SCOPT.v(), "None"); };
    auto flood = [&] { return Is(FLOOD_CALC.v(), "Yes") && STAGETYPE.v() == 0; };
    auto vl2 = [&] { return Flash2(*this, "No"); };
    auto evl2 = [&] { return Flash2(*this, "Yes"); };
    auto vll = [&] { return phases("Vapor-Liquid-Liquid"); };
    auto vlw = [&] { return phases("Vapor-Liquid-FreeWater"); };
    a.indexSet(36, KT_INTV_SET1, KT_IntSetValue(1, NINT.v()), pass);
    a.indexSet(37, KT_REALV_SET1, KT_IntSetValue(1, NREAL.v()), pass);
    a.indexSet(38, KT_INTBV_SET1, KT_IntSetValue(1, NINTB.v()), pass);
    a.indexSet(39, KT_REALBV_SET1, KT_IntSetValue(1, NREALB.v()), pass);
    // At most one of these four flashes exists, because VALIDPHASES holds one value and TRUECOMPS
    // splits the two-phase case. "Vapor-Liquid" with TRUECOMPS "No" gives PFLASH2, and with "Yes"
    // PEFLASH2.
    a.indexSet(40, KT_PFLASH2_SET1, OneIf(vl2()), pass);
    a.indexSet(41, KT_PEFLASH2_SET1, OneIf(evl2()), pass);
    a.indexSet(42, KT_PFLASH3_SET1, OneIf(vll()), pass);
    a.indexSet(43, KT_PFLASH2W_SET1, OneIf(vlw()), pass);
    // The subcooling flashes need SCOPT other than "None" while the decanters further down need it
    // to be "None", so a stage never has both.
    a.indexSet(44, KT_PLIQSUB_SET1, OneIf(scopt() && Flash2(*this, "NO")), pass);
    a.indexSet(45, KT_PELIQSUB_SET1, OneIf(scopt() && Flash2(*this, "YES")), pass);
    a.indexSet(46, KT_PLLESUB_SET1, OneIf(scopt() && vll()), pass);
    a.indexSet(47, KT_PLWESUB_SET1, OneIf(scopt() && vlw()), pass);
    // The decanter's count decides only for the phases that have one.
    a.indexSet(48, KT_PLLEDEC_SET1, OneIf(vll() && !scopt() && DECONE.v() == 1), pass);
    a.indexSet(49, KT_PLWEDEC_SET1, OneIf(vlw() && !scopt() && DECONE.v() == 1), pass);
    // Flood calculation picks the tray model at NHYPASS 0 and the packing model at 7. With 1 to 6
    // neither exists, even when FLOOD_CALC is "Yes".
    a.indexSet(50, KT_TRAY_FLOOD_SET1, OneIf(NHYPASS.v() == 0 && flood()), pass);
    a.indexSet(51, KT_PACK_FLOOD_SET1, OneIf(NHYPASS.v() == 7 && flood()), pass);
    // NHYPASS 3 with STAGETYPE 1 and a nonempty ONS creates this element without any flood
    // calculation. NHYPASS 7 needs flood, which in turn requires STAGETYPE 0. An empty ONS rules
    // it out in both cases.
    a.indexSet(52, KT_PVAPHYT_SET1,
               OneIf(((NHYPASS.v() >= 1 && NHYPASS.v() <= 6) || flood()) && (STAGETYPE.v() == 0 || STAGETYPE.v() == 1) &&
                     NotEmpty(ONS.v())),
               pass);
    a.indexSet(53, KT_POW_SET1, OneIf(NR.v() != 0 && Is(RTYPE.v(), "POWERLAW")), pass);
    a.indexSet(54, KT_USR_SET1, OneIf(NR.v() != 0 && Is(RTYPE.v(), "USERREACTION")), pass);
    // The flashes for the streams above and on the stage repeat the tests of the stage's own
    // flash, so all three groups use the same kind of model.
    a.indexSet(55, KT_PFLASH2AB_SET1, OneIf(vl2()), pass);
    a.indexSet(56, KT_PEFLASH2AB_SET1, OneIf(evl2()), pass);
    a.indexSet(57, KT_PFLASH3AB_SET1, OneIf(vll()), pass);
    a.indexSet(58, KT_PFLASH2WAB_SET1, OneIf(vlw()), pass);
    a.indexSet(59, KT_PVAPOUT_SET1, OneIf(NotEmpty(ABOVES.v())), pass);
    a.indexSet(60, KT_PFLASH2ON_SET1, OneIf(vl2()), pass);
    a.indexSet(61, KT_PEFLASH2ON_SET1, OneIf(evl2()), pass);
    a.indexSet(62, KT_PFLASH3ON_SET1, OneIf(vll()), pass);
    a.indexSet(63, KT_PFLASH2WON_SET1, OneIf(vlw()), pass);
}

// Order matters throughout: defaults come first, then the sets and specs derived from them, then
// the values passed into sub-models. A statement moved above the one it reads from would work on
// an older value.
void KT_STAGE::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    // The statement number travels with the body, so all components are assigned under one number.
    auto eachComp = [&](int n, auto&& body) { a.each(comps, [&](const char* c) { body(n, c); }); };
    // Every element of a component array, or of one over the components and a feed set, to 1.
    auto ones = [&](int n, auto& array) { eachComp(n, [&](int k, const char* c) { a.set(k, at(array, c), 1.0); }); };
    auto onesBy = [&](int n, auto& array, KT_STRINGSET& feeds) {
        a.each(comps, [&](const char* c) { a.each(feeds, [&](const char* f) { a.set(n, at(array, c, f), 1.0); }); });
    };
    // The feeds above and those on the stage take the same seven statements.
    auto feeds = [&](int n, auto& x, auto& y, auto& pressureRatio, auto& x1, auto& x2, auto& zt, KT_STRINGSET& names) {
        onesBy(n, x, names);
        onesBy(n + 1, y, names);
        a.each(names, [&](const char* f) { a.set(n + 2, at(pressureRatio, f), 1.0); });
        a.each(names, [&](const char* f) { a.spec(n + 3, at(pressureRatio, f), 4); });
        onesBy(n + 4, x1, names);
        onesBy(n + 5, x2, names);
        onesBy(n + 6, zt, names);
    };

    // Parameters, options and sets.
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(64, TIMESCALER, static_cast<double>(g->v()));
    a.set(65, BLOCKVERSION, "11.1");
    if (auto* g = kt::ptr(QNVERSION))
        a.set(66, LATESTVERSION, MaxInteger(StringToInteger(g->v()), StringToInteger(BLOCKVERSION.v())));
    a.set(67, MJ_TO_GJ, 0.001);
    a.set(68, STAGENUMBER, 1);
    a.set(69, NSTAGE, 3);
    a.set(70, VALIDPHASES, "Vapor-Liquid");
    a.set(71, STAGETYPE, 0);
    a.set(72, PUMPAB, KT_SetValue(8));
    a.set(73, SCOPT, "None");
    a.set(74, DECONE, 0);
    a.set(75, RTYPE, "POWERLAW");
    a.set(76, HEATOPT, "Constant duty");
    a.set(77, LMTDFLOWDIR, "Countercurrent");
    a.set(78, ORIENTATION, "Vertical");
    a.set(79, H_TYPE, "Flat");
    a.set(80, LIQUIDHEAD.VALUE(), "No");
    a.set(81, NR, 0);
    a.set(82, REACTIONS, KT_IntSetValue(1, NR.v()));
    a.set(83, MODTYPE.VALUE(), "KOLTRAY");
    a.set(84, NHYPASS, 0);
    // The panel loops further down run over this range, so NHYPASS must have its value first.
    // NHYPASS 3 gives panels 1, 2 and 3.
    a.set(85, HYPASS, KT_IntSetValue(1, NHYPASS.v()));
    a.set(86, EFFTYPE, "Vaporization");
    if (auto* g = kt::ptr(DEL_VL)) {
        a.set(87, DEL_VL1, static_cast<double>(g->v()));
        a.set(88, DEL_VL2, static_cast<double>(g->v()));
    }
    // The three sets are emptied on each run and refilled only where their conditions hold.
    // Without this, going back from three phases to two would leave the old components in them.
    a.set(89, COMP3PHASE, KT_SetValue(8));
    a.set(90, COMPTPSAR, KT_SetValue(8));
    a.set(91, COMPSUB, KT_SetValue(8));
    a.set(92, EQHEATCAP, "No");
    a.set(93, ENVHTTRANS, "No");
    a.set(94, REVERSEFLOW, false);
    a.set(95, EVALUATEMASSFRACTIONS, "No");
    const bool liquids = Is(VALIDPHASES.v(), "Vapor-Liquid-Liquid") || Is(VALIDPHASES.v(), "Vapor-Liquid-FreeWater");
    if (liquids) a.set(96, COMP3PHASE, comps.v());
    if (!Is(SCOPT.v(), "None") && liquids) a.set(97, COMPSUB, comps.v());
    // The draw sets mirror the connected port names and must be filled before the overflow loops
    // below, which start each draw at zero. The overflow aggregates run over the same sets.
    a.set(98, LIQDRAWS, (*LIQDRAW).ConnectionSet().v());
    a.set(99, VAPDRAWS, (*VAPDRAW).ConnectionSet().v());
    a.set(100, LIQ1DRAWS, (*LIQ1DRAW).ConnectionSet().v());
    a.set(101, LIQ2DRAWS, (*LIQ2DRAW).ConnectionSet().v());

    // Holdup, heat, hydraulics and compositions.
    a.each(LIQDRAWS, [&](const char* d) { a.set(102, at(FL_OVER, d), 0.0); });
    a.each(VAPDRAWS, [&](const char* d) { a.set(103, at(FV_OVER, d), 0.0); });
    a.each(LIQ1DRAWS, [&](const char* d) { a.set(104, at(FL1_OVER, d), 0.0); });
    a.each(LIQ2DRAWS, [&](const char* d) { a.set(105, at(FL2_OVER, d), 0.0); });
    a.set(106, PHEAD, 0.0);
    a.set(107, PHEAD.LOWER(), 0);
    a.spec(108, VESHEAD, 4);
    a.set(109, VESHEAD.VALUE(), 0);
    a.set(110, V_, V.v());
    a.set(111, QR, 0.0);
    // This is only the starting spec. The HEATOPT branches and the heat port test near the end can
    // replace it.
    a.spec(112, QR, 4);
    a.set(113, QHT.LOWER(), -1e10);
    a.set(114, QHT.UPPER(), 1e10);
    a.spec(115, TMED, 4);
    a.spec(116, UA, 4);
    a.spec(117, TMED_IN, 4);
    a.spec(118, HEATCP, 4);
    a.spec(119, FL_MED, 4);
    a.spec(120, MASS_MED, 4);
    a.spec(121, LAMBDA_HEAT, 4);
    a.spec(122, STAGEAREA, 4);
    a.spec(123, HOLE_AREA, 4);
    a.spec(124, HOLE_DIA, 4);
    a.set(125, RATIO_FV_INX, 100000.0);
    a.set(126, RATIO_FV_IN, 1.0);
    a.set(127, COF_WEEP_PT, 0.1);
    a.spec(128, COF_WEEP_PT, 4);
    a.spec(129, COF_WEEP_RATE, 4);
    a.set(130, FV_IN_NORM, 0.0);
    a.spec(131, FV_IN_NORM, 4);
    a.set(132, HT_WEIR, 0.05);
    a.spec(133, HT_WEIR, 4);
    a.spec(134, L_WEIR, 4);
    a.set(135, FLOOD_CALC, "No");
    a.spec(136, DCE_AREA, 4);
    a.spec(137, K_PACK, 4);
    a.spec(138, PACK_FAC, 4);
    a.set(139, SYS_FOAM_FAC, 1.0);
    a.spec(140, SYS_FOAM_FAC, 4);
    a.each(HYPASS, [&](int h) { a.set(141, at(HT_WEIRM, h), 0.05); });
    a.each(HYPASS, [&](int h) { a.spec(142, at(HT_WEIRM, h), 4); });
    a.each(HYPASS, [&](int h) { a.spec(143, at(A_ACTFRACM, h), 4); });
    a.each(HYPASS, [&](int h) { a.spec(144, at(L_WEIRM, h), 4); });
    a.each(HYPASS, [&](int h) { a.spec(145, at(DCE_AREAM, h), 4); });
    a.set(146, EFFO, 1.0);
    a.spec(147, EFFO, 4);
    // The 1.0 is a fallback; statement 264 later overwrites it from LEVELPM for the panel counts
    // that use it.
    a.each(HYPASS, [&](int h) { a.set(148, at(LEVELPM0, h), 1.0); });
    a.each(HYPASS, [&](int h) { a.spec(149, at(LEVELPM0, h), 4); });
    a.spec(150, DIAM, 4);
    a.spec(151, HT, 4);
    a.spec(152, C0, 4);
    a.set(153, REV_COF, 1);
    a.spec(154, REV_COF, 4);
    a.set(155, C1, 0.0);
    a.spec(156, C1, 4);
    ones(157, Y);
    ones(158, X);
    ones(159, YM);
    ones(160, XM);
    ones(161, Z);
    // COMP3PHASE is empty unless the stage has a second liquid or free water, so these four loops
    // do nothing for "Vapor-Liquid".
    a.each(COMP3PHASE, [&](const char* c) { a.set(162, at(X1, c), 1.0); });
    a.each(COMP3PHASE, [&](const char* c) { a.set(163, at(XM1, c), 1.0); });
    a.each(COMP3PHASE, [&](const char* c) { a.set(164, at(X2, c), 1.0); });
    a.each(COMP3PHASE, [&](const char* c) { a.set(165, at(XM2, c), 1.0); });
    a.each(REACTIONS, [&](int r) { a.set(166, at(RPHASE, r), "L"); });
    a.each(comps, [&](const char* c) { a.each(REACTIONS, [&](int r) { a.spec(167, at(COEF, c, r), 4); }); });
    a.spec(168, RESTIMEL, 4);
    a.spec(169, RESTIMEV, 4);
    // The ranges repeat those of index sets 36 to 39, so the specs cover exactly the elements
    // created there.
    a.each(KT_IntSetValue(1, NINT.v()), [&](int i) { a.spec(170, at(INTV, i), 4); });
    a.each(KT_IntSetValue(1, NREAL.v()), [&](int i) { a.spec(171, at(REALV, i), 4); });
    a.each(KT_IntSetValue(1, NINTB.v()), [&](int i) { a.spec(172, at(INTBV, i), 4); });
    a.each(KT_IntSetValue(1, NREALB.v()), [&](int i) { a.spec(173, at(REALBV, i), 4); });

    // Reactive holdup, feeds above and on the stage, subcooling, draws and environment.
    if (MLR.SPEC().v() == 4) a.spec(174, LHOLD_RAT, 1);
    else a.spec(175, LHOLD_RAT, 4);
    if (MVR.SPEC().v() == 4) a.spec(176, VHOLD_RAT, 1);
    else a.spec(177, VHOLD_RAT, 4);
    // ABOVES has to be filled from the connections before feeds loops over it, or new streams
    // would get no starting values.
    a.set(178, ABOVES, (*FAB).ConnectionSet().v());
    feeds(179, X_AB, Y_AB, P_RATAB, X1_AB, X2_AB, ZT_AB, ABOVES);
    a.set(186, NONS, SetElementCount(ONS.v()));
    feeds(187, X_ON, Y_ON, P_RATON, X1_ON, X2_ON, ZT_ON, ONS);
    const int nhypass = NHYPASS.v();
    // Wider than the PVAPHYT test: "Murphree" qualifies at any NHYPASS, and STAGETYPE matters only
    // for flood. NHYPASS 7 with "Vaporization" and FLOOD_CALC "No" leaves COMPTPSAR empty, so
    // Y_HYT gets no values.
    if (((nhypass >= 1 && nhypass <= 6) || Is(EFFTYPE.v(), "Murphree") ||
         (Is(FLOOD_CALC.v(), "Yes") && STAGETYPE.v() == 0)) &&
        NotEmpty(ONS.v()))
        a.set(194, COMPTPSAR, comps.v());
    a.each(COMPTPSAR, [&](const char* c) { a.set(195, at(Y_HYT, c), 1.0); });
    a.spec(196, DELTA_T_SUB, 4);
    a.each(COMPSUB, [&](const char* c) { a.set(197, at(X1S, c), 1.0); });
    a.each(COMPSUB, [&](const char* c) { a.set(198, at(X2S, c), 1.0); });
    ones(199, X_SUB);
    a.set(200, FL1DIST_DRWR, 0.0);
    a.set(201, FL2DIST_DRWR, 0.0);
    a.set(202, FML1DIST_DRWR, 0.0);
    a.spec(203, FML1DIST_DRWR, 4);
    a.set(204, FML2DIST_DRWR, 0.0);
    a.spec(205, FML2DIST_DRWR, 4);
    a.each(LIQDRAWS, [&](const char* d) { a.set(206, at(FML, d), 1.0); });
    a.each(LIQDRAWS, [&](const char* d) { a.spec(207, at(FML, d), 4); });
    ones(208, X1D);
    ones(209, X2D);
    a.spec(210, EQUIPMASS, 4);
    a.set(211, EQUIPMASS, 0.0);
    a.spec(212, EQUIPCP, 4);
    a.set(213, EQUIPCP, 0.5);
    a.set(214, QENV, 0.0);
    a.spec(215, UENV, 4);
    a.set(216, UENV, 0.0005);
    a.set(217, TRUECOMPS, "No");
    eachComp(218, [&](int n, const char* c) { a.set(n, at(RATEELEC, c), 0.0); });

    // True components and the electrolyte chemistry. A list without the option reads empty.
    auto options = comps.Options();
    a.set(219, GLOBALCHEM, options("CHEMISTRY")->v());
    eachComp(220, [&](int n, const char* c) { a.spec(n, at(MCP, c), 2); });
    a.set(221, SIMAPP, options("TRUE-COMP")->v());
    // CHEMID is a single value, so with several names the last one visited stays. A name SALT
    // gives "Chemistry.SALT".
    a.each(GLOBALCHEM, [&](const char* g) { a.set(222, CHEMID, KT_Concat("Chemistry.", g)); });
    a.set(223, kt::ptr(CHEMISTRYNAME), static_cast<const char*>(CHEMID.v()));
    a.each(SIMAPP, [&](const char* s) { a.set(224, SSIMAPP, s); });
    if (Is(SSIMAPP.v(), "Yes") && GLOBALCHEM.v() != KT_StrSetValue("<none>\"") && NotEmpty(GLOBALCHEM.v()) &&
        Is(VALIDPHASES.v(), "Vapor-Liquid"))
        a.set(225, TRUECOMPS, "Yes");
    else
        a.set(226, TRUECOMPS, "No");
    // TRUECOMPS is assigned as "No" but tested as "NO", so this relies on Is ignoring case. With
    // true components MC changes to spec 1 and T takes spec 2, while MCP keeps the 2 given above.
    if (Is(TRUECOMPS.v(), "NO")) {
        eachComp(227, [&](int n, const char* c) { a.spec(n, at(MC, c), 2); });
    } else {
        eachComp(228, [&](int n, const char* c) { a.spec(n, at(MC, c), 1); });
        a.spec(229, T, 2);
    }

    // External condenser, reverse flow and the sub-models' options.
    a.set(230, ISEXTERNAL, false);
    a.set(231, DISTL_NAME, "distl");
    a.set(232, REFLUX_NAME, "reflux");
    if (ISEXTERNAL.v()) {
        a.set(233, BLOCKID, "");
        a.set(234, BLOCKVERSION, "");
        if (auto* g = kt::ptr(GLOBALLIQHEAD)) a.set(235, LIQUIDHEAD, static_cast<const char*>(g->v()));
        // No match test on the inlet: the external condenser owns LIQIN whatever feeds it.
        a.set(236, LIQIN.AV, 1.0);
        a.spec(237, LIQIN.AV, 4);
        a.set(238, LIQIN.F, 0.0);
        a.spec(239, LIQIN.F, 4);
        eachComp(240, [&](int n, const char* c) { a.spec(n, at(LIQIN.Z, c), 4); });
        a.spec(241, LIQIN.P, 4);
        a.spec(242, LIQIN.T, 4);
        a.spec(243, LIQIN.H, 4);
        eachComp(244, [&](int n, const char* c) { a.spec(n, at(VAPOUT.Z, c), 4); });
        eachComp(245, [&](int n, const char* c) { a.spec(n, at(VAPOUT.ZREV, c), 4); });
        a.spec(246, VAPOUT.T, 4);
        a.spec(247, VAPOUT.H, 4);
        a.spec(248, VAPOUT.HREV, 4);
        // STAGETYPE 1 makes the flood tests further down fail, since they require 0.
        a.set(249, STAGETYPE, 1);
        a.set(250, VAPOUT.F, 0.0);
        a.spec(251, VAPOUT.F, 4);
        if (OUT_VD.ISCONNECTED().v()) a.connect(252, DISTV, VAPDRAW, OUT_VD);
        // The default "distl" stands unless the parent's port is connected; the name then follows
        // the port that DISTL is linked to.
        if (OUT_LD.ISCONNECTED().v()) {
            a.connect(253, DISTL, LIQDRAW, OUT_LD);
            a.set(254, DISTL_NAME, "Out_LD");
        }
    }
    // The zero lower bounds apply only without reverse flow. With REVERSEFLOW on they are not set
    // here, so these flows are not held at zero or above by this block.
    if (LogicalNot(REVERSEFLOW.v())) {
        a.set(255, VAPIN.F.LOWER(), 0);
        a.set(256, FV_OUT.LOWER(), 0);
        a.set(257, FV_INP.LOWER(), 0);
    }
    // Elements that do not exist yet (the body may have just switched them on) are skipped; the
    // runtime's next run of the assignments finds them.
    auto chemistry = [&]() -> const char* {
        auto* chem = kt::ptr(CHEMISTRYNAME);
        return chem ? static_cast<const char*>(chem->v().v()) : nullptr;
    };
    // OneIf gives one index or none, so the loop acts as a condition that also supplies the
    // element's index. The condition must match index set 41.
    a.each(OneIf(Flash2(*this, "Yes")), [&](int i) {
        if (auto* e = at(PEFLASH2, i)) a.set(258, e->VALIDPHASES, static_cast<const char*>(VALIDPHASES.v()));
    });
    a.each(OneIf(Flash2(*this, "Yes")), [&](int i) {
        auto* e = at(PEFLASH2, i);
        const char* chem = chemistry();
        if (e && chem) a.set(259, e->CHEMISTRYNAME, chem);
    });
    const bool eliqsub = !Is(SCOPT.v(), "None") && Flash2(*this, "YES");
    a.each(OneIf(eliqsub), [&](int i) {
        // The subcooling flash gets "Liquid-Only" instead of the stage's VALIDPHASES, which is
        // "Vapor-Liquid" whenever this element exists.
        if (auto* e = at(PELIQSUB, i)) a.set(260, e->VALIDPHASES, "Liquid-Only");
    });
    a.each(OneIf(!Is(SCOPT.v(), "None") && Flash2(*this, "YES")), [&](int i) {
        auto* e = at(PELIQSUB, i);
        const char* chem = chemistry();
        if (e && chem) a.set(261, e->CHEMISTRYNAME, chem);
    });
    const bool flood = Is(FLOOD_CALC.v(), "Yes") && STAGETYPE.v() == 0;
    // These two conditions repeat index sets 50 and 51, so each method name goes only to the flood
    // model that was created.
    a.each(OneIf(NHYPASS.v() == 0 && flood), [&](int i) {
        if (auto* e = at(TRAY_FLOOD, i))
            a.set(262, e->FLOOD_CALC_METH, static_cast<const char*>(TRAY_FLOOD_CALC_METH.v()));
    });
    a.each(OneIf(NHYPASS.v() == 7 && Is(FLOOD_CALC.v(), "Yes") && STAGETYPE.v() == 0), [&](int i) {
        if (auto* e = at(PACK_FLOOD, i))
            a.set(263, e->FLOOD_CALC_METH, static_cast<const char*>(PACK_FLOOD_CALC_METH.v()));
    });
    // For counts from zero up this passes for NHYPASS 1 to 4. At 5 or 6 LEVELPM0 keeps the 1.0 set
    // earlier, as it does for a panel whose LEVELPM element is missing.
    if ((STAGETYPE.v() == 0 || STAGETYPE.v() == 2) && NHYPASS.v() != 0 && NHYPASS.v() != 7 && NHYPASS.v() < 5)
        a.each(HYPASS, [&](int h) {
            auto* level = at(LEVELPM, h);
            if (level) a.set(264, at(LEVELPM0, h), level->v());
        });
    const bool user = NR.v() != 0 && Is(RTYPE.v(), "USERREACTION");
    a.each(OneIf(user), [&](int i) {
        if (auto* e = at(USR, i)) a.set(265, e->MODTYPE, static_cast<const char*>(MODTYPE.v()));
    });
    a.each(OneIf(NR.v() != 0 && Is(RTYPE.v(), "USERREACTION")), [&](int i) {
        if (auto* e = at(USR, i)) a.set(266, e->BLOCKID, static_cast<const char*>(BLOCKID.v()));
    });
    // Only "USERREACTION" with a positive NR gets through, the same choice that creates USR.
    if (NR.v() > 0 && !Is(RTYPE.v(), "POWERLAW") && !Is(RTYPE.v(), "USER") && Is(RTYPE.v(), "USERREACTION")) {
        if (auto* e = at(USR, 1)) {
            a.set(267, e->STAGENUMBER, STAGENUMBER.v());
            // NRTY is 2 for vapour-liquid and 3 when a second liquid or free water is present;
            // other phase choices leave it unchanged.
            if (Is(VALIDPHASES.v(), "Vapor-Liquid"))
                a.set(268, e->NRTY, 2);
            else if (SetContainsString(VALIDPHASES.v(), KT_StrSetValue("Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"")))
                a.set(269, e->NRTY, 3);
        }
    }

    // Heat transfer, heat ports and the true-component flashes of the feeds.
    const char* heat = HEATOPT.v();
    // An option that matches no branch leaves QR with the spec 4 from statement 112. "Dynamic"
    // also changes TMED_OUT.
    if (Is(heat, "Constant duty")) a.spec(270, QR, 4);
    else if (Is(heat, "Constant temperature")) a.spec(271, QR, 1);
    else if (Is(heat, "LMTD")) a.spec(272, QR, 1);
    else if (Is(heat, "Condensing")) a.spec(273, QR, 1);
    else if (Is(heat, "Evaporating")) a.spec(274, QR, 1);
    else if (Is(heat, "Dynamic")) {
        a.spec(275, QR, 1);
        a.spec(276, TMED_OUT, 2);
    }
    // This comes after the option branches so that it wins: with heat streams coming in and OUT_HS
    // unconnected, QR gets spec 1 even under "Constant duty".
    if (NotEmpty((*IN_HS).ConnectionSet().v()) && LogicalNot(OUT_HS.ISCONNECTED().v())) a.spec(277, QR, 1);
    if (Is(VALIDPHASES.v(), "Vapor-Liquid")) {
        a.each(ABOVES, [&](const char* f) {
            // The return leaves only the lambda, so it skips this stream and not the rest of the
            // method. Elements are keyed by 1 and the stream name, because each stream above has
            // its own flash.
            if (Is(TRUECOMPS.v(), "NO")) return;
            if (auto* e = at(PEFLASH2AB, 1, f)) a.set(278, e->VALIDPHASES, static_cast<const char*>(VALIDPHASES.v()));
            auto* e = at(PEFLASH2AB, 1, f);
            const char* chem = chemistry();
            if (e && chem) a.set(279, e->CHEMISTRYNAME, chem);
        });
        // The streams on the stage get the same phase and chemistry settings as those above, so a
        // change to one loop belongs in the other too.
        a.each(ONS, [&](const char* f) {
            if (Is(TRUECOMPS.v(), "NO")) return;
            if (auto* e = at(PEFLASH2ON, 1, f)) a.set(280, e->VALIDPHASES, static_cast<const char*>(VALIDPHASES.v()));
            auto* e = at(PEFLASH2ON, 1, f);
            const char* chem = chemistry();
            if (e && chem) a.set(281, e->CHEMISTRYNAME, chem);
        });
    }
}
