// Petroleum-column stage: items, dimensions, assignments, index sets and exports. Its equations
// are in stagecrd_equations.cpp.
#include "stagecrd.h"

// These four macros are set ahead of kt_class_impl.inc because a textual include sees only the
// macros already defined above it.
#define KT_CLASS KT_STAGECRD
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "stagecrd.def"
#define KT_TYPE_ID "Model STAGECRD\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(STAGECRD, KT_STAGECRD)
KT_DEFINE_WRAPPERS(KT_STAGECRD)
KT_DEFINE_ELEMENT_ARRAY(KT_STAGECRD)

using kt::at;
using kt::Is;
using kt::stagecrd::OneIf;

// Each condition is read in place, so pass 0 sees the values held before this call's defaults.
void KT_STAGECRD::IndexSets(kt::Assigner& a, int pass)
{
    // The bounds 1 to NINT, NREAL, NINTB and NREALB are written again in Assignments at ordinals
    // 137 to 140, so a change to a range here has to be made there as well.
    a.indexSet(32, KT_INTV_SET1, KT_IntSetValue(1, NINT.v()), pass);
    a.indexSet(33, KT_REALV_SET1, KT_IntSetValue(1, NREAL.v()), pass);
    a.indexSet(34, KT_INTBV_SET1, KT_IntSetValue(1, NINTB.v()), pass);
    a.indexSet(35, KT_REALBV_SET1, KT_IntSetValue(1, NREALB.v()), pass);
    // VALIDPHASES and THERMALEFFTYPE together choose between four flash sets, and at most one
    // condition holds. "Vapor-Liquid" with "Vapor", for example, satisfies only the PFLASH2EQ
    // test. A VALIDPHASES text other than the two tested satisfies none of them.
    a.indexSet(36, KT_PFLASH2_SET1, OneIf(Is(VALIDPHASES.v(), "Vapor-Liquid") && Is(THERMALEFFTYPE.v(), "None")), pass);
    a.indexSet(37, KT_PFLASH2EQ_SET1, OneIf(Is(VALIDPHASES.v(), "Vapor-Liquid") && !Is(THERMALEFFTYPE.v(), "None")),
               pass);
    a.indexSet(38, KT_PFLASH2W_SET1,
               OneIf(Is(VALIDPHASES.v(), "Vapor-Liquid-FreeWater") && Is(THERMALEFFTYPE.v(), "None")), pass);
    a.indexSet(39, KT_PFLASH2WEQ_SET1,
               OneIf(Is(VALIDPHASES.v(), "Vapor-Liquid-FreeWater") && !Is(THERMALEFFTYPE.v(), "None")), pass);
    a.indexSet(40, KT_PVAPOUT_SET1, OneIf(Is(THERMALEFFTYPE.v(), "Vapor")), pass);
    // The test is inequality with KT_SetValue(8), the same value Assignments gives COMPTPSAR and
    // COMPSUB. ABOVES itself is filled from the FAB connections at ordinal 141, so in pass 0 this
    // still compares the earlier contents.
    a.indexSet(41, KT_PVAPOUT2_SET1, OneIf(KT_SetValue(8) != ABOVES.v()), pass);
    a.indexSet(42, KT_PLIQOUT_SET1, OneIf(Is(THERMALEFFTYPE.v(), "Liquid")), pass);
    // The comparison is passed as a callable, not a result, so STAGENUMBER and NSTAGE are read
    // only if the helper calls it. It is false on the last stage, such as stage 3 of 3.
    auto belowLast = [&] { return STAGENUMBER.v() < NSTAGE.v(); };
    a.indexSet(43, KT_TRAY_FLOOD_SET1, OneIf(kt::stagecrd::TrayFlood(NHYPASS.v(), FLOOD_CALC.v(), belowLast)), pass);
    a.indexSet(44, KT_PACK_FLOOD_SET1, OneIf(kt::stagecrd::PackFlood(NHYPASS.v(), FLOOD_CALC.v(), belowLast)), pass);
    // Assignments repeats this HydraulicVapour test at ordinal 155 to fill COMPTPSAR; the two must
    // stay the same, or the set and its component list would disagree.
    a.indexSet(45, KT_PVAPHYT_SET1,
               OneIf(kt::stagecrd::HydraulicVapour(NHYPASS.v(), EFFTYPE.v(), FLOOD_CALC.v())), pass);
    // The feed flashes follow FEEDVALIDPHASES, not the stage's own VALIDPHASES, so feeds and stage
    // can use different phase options. The AB and ON sets share the same two conditions.
    a.indexSet(46, KT_PFLASH2AB_SET1, OneIf(Is(FEEDVALIDPHASES.v(), "Vapor-Liquid")), pass);
    a.indexSet(47, KT_PFLASH2WAB_SET1, OneIf(Is(FEEDVALIDPHASES.v(), "Vapor-Liquid-FreeWater")), pass);
    a.indexSet(48, KT_PFLASH2ON_SET1, OneIf(Is(FEEDVALIDPHASES.v(), "Vapor-Liquid")), pass);
    a.indexSet(49, KT_PFLASH2WON_SET1, OneIf(Is(FEEDVALIDPHASES.v(), "Vapor-Liquid-FreeWater")), pass);
}

void KT_STAGECRD::Assignments(kt::Assigner& a)
{
    // The order of the calls below matters, because later conditions and loops read fields that
    // earlier calls set: STAGENUMBER is set at ordinal 53 and tested before 172, and NHYPASS is
    // set at 64 and sizes HYPASS at 65.
    auto& comps = ComponentList();
    // A null pointer here skips the call, leaving TIMESCALER as it was; the DEL_VL block below
    // works the same way and copies one value into two fields.
    if (auto* g = kt::ptr(GLOBALTIMESCALER)) a.set(50, TIMESCALER, g->v());
    if (auto* g = kt::ptr(DEL_VL)) {
        a.set(51, DEL_VL1, g->v());
        a.set(52, DEL_VL2, g->v());
    }
    a.set(53, STAGENUMBER, 1);
    a.set(54, ICOL, 1);
    a.set(55, NSTAGE, 3);
    a.set(56, VALIDPHASES, "Vapor-Liquid");
    a.set(57, FEEDVALIDPHASES, "Vapor-Liquid");
    a.set(58, HEATOPT, "Constant duty");
    a.set(59, LMTDFLOWDIR, "Countercurrent");
    a.set(60, ORIENTATION, "Vertical");
    a.set(61, H_TYPE, "Flat");
    a.set(62, LIQUIDHEAD.VALUE(), "No");
    a.set(63, ONEDUM, 1);
    a.set(64, NHYPASS, 0);
    // The set is built from NHYPASS, so it has to come after ordinal 64 and before the loops over
    // HYPASS. With NHYPASS at 2 those loops cover 1 and 2.
    a.set(65, HYPASS, KT_IntSetValue(1, NHYPASS.v()));
    a.set(66, EFFTYPE, "Vaporization");
    a.set(67, THERMALEFFTYPE, "None");
    // This is only the starting value: ordinal 155 replaces it with the full component list when
    // HydraulicVapour holds, before ordinal 156 loops over it.
    a.set(68, COMPTPSAR, KT_SetValue(8));
    a.set(69, COMPSUB, KT_SetValue(8));
    a.set(70, EQHEATCAP, "No");
    a.set(71, ENVHTTRANS, "No");
    a.set(72, EVALUATEMASSFRACTIONS, "No");
    a.set(73, PHEAD, 0.0);
    a.set(74, PHEAD.LOWER(), 0);
    a.spec(75, VESHEAD, 4);
    a.set(76, VESHEAD.VALUE(), 0);
    a.set(77, TOTALLIQDRAW, "No");

    // The reference is used again at ordinals 157 and 158, so FL_OVER and FML are filled for the
    // same connections.
    auto& liqDraws = (*LIQDRAW).ConnectionSet();
    a.each(liqDraws, [&](const char* c) { a.set(78, at(FL_OVER, c), 0.0); });
    a.each((*VAPDRAW).ConnectionSet(), [&](const char* c) { a.set(79, at(FV_OVER, c), 0.0); });
    a.set(80, WD_OVER, 0.0);
    a.each(comps, [&](const char* c) { a.spec(81, at(MC, c), 2); });
    a.spec(82, V, 4);
    a.set(83, QR, 0.0);
    a.spec(84, QR, 4);
    a.spec(85, TMED, 4);
    a.spec(86, UA, 4);
    a.spec(87, TMED_IN, 4);
    a.spec(88, HEATCP, 4);
    a.spec(89, FL_MED, 4);
    a.spec(90, STAGEAREA, 4);
    a.spec(91, HOLE_AREA, 4);
    a.spec(92, HOLE_DIA, 4);
    a.set(93, RATIO_FV_INX, 100000.0);
    a.set(94, RATIO_FV_IN, 1.0);
    a.set(95, COF_WEEP_PT, 0.1);
    a.spec(96, COF_WEEP_PT, 4);
    a.spec(97, COF_WEEP_RATE, 4);
    a.set(98, FV_IN_NORM, 0.0);
    a.spec(99, FV_IN_NORM, 4);
    a.set(100, HT_WEIR, 0.05);
    a.spec(101, HT_WEIR, 4);
    a.spec(102, L_WEIR, 4);
    a.set(103, FLOOD_CALC, "No");
    a.spec(104, DCE_AREA, 4);
    a.spec(105, K_PACK, 4);
    a.spec(106, PACK_FAC, 4);
    a.set(107, SYS_FOAM_FAC, 1.0);
    a.spec(108, SYS_FOAM_FAC, 4);
    a.each(HYPASS, [&](int k) { a.set(109, at(HT_WEIRM, k), 0.05); });
    a.each(HYPASS, [&](int k) { a.spec(110, at(HT_WEIRM, k), 4); });
    a.each(HYPASS, [&](int k) { a.spec(111, at(A_ACTFRACM, k), 4); });
    a.each(HYPASS, [&](int k) { a.spec(112, at(L_WEIRM, k), 4); });
    a.each(HYPASS, [&](int k) { a.spec(113, at(DCE_AREAM, k), 4); });
    a.set(114, EFFO, 1.0);
    a.spec(115, EFFO, 4);
    a.each(HYPASS, [&](int k) { a.set(116, at(LEVELPM0, k), 1.0); });
    a.each(HYPASS, [&](int k) { a.spec(117, at(LEVELPM0, k), 4); });
    a.spec(118, DIAM, 4);
    a.spec(119, HT, 4);
    a.spec(120, C0, 4);
    a.set(121, REV_COF, 1);
    a.spec(122, REV_COF, 4);
    a.set(123, C1, 0.0);
    a.spec(124, C1, 4);
    a.evenSplit(125, comps, Y);
    a.evenSplit(126, comps, Y_EQ);
    a.evenSplit(127, comps, X);
    a.evenSplit(128, comps, X_EQ);
    a.evenSplit(129, comps, X1);
    a.evenSplit(130, comps, X1_EQ);
    a.evenSplit(131, comps, X2);
    a.evenSplit(132, comps, X2_EQ);
    a.evenSplit(133, comps, YM);
    a.evenSplit(134, comps, XM);
    a.evenSplit(135, comps, XM1);
    a.evenSplit(136, comps, XM2);
    a.each(KT_IntSetValue(1, NINT.v()), [&](int k) { a.spec(137, at(INTV, k), 4); });
    a.each(KT_IntSetValue(1, NREAL.v()), [&](int k) { a.spec(138, at(REALV, k), 4); });
    a.each(KT_IntSetValue(1, NINTB.v()), [&](int k) { a.spec(139, at(INTBV, k), 4); });
    a.each(KT_IntSetValue(1, NREALB.v()), [&](int k) { a.spec(140, at(REALBV, k), 4); });

    // Feeds above and on the stage: compositions by component and connection.
    auto share = [&] { return 1.0 / SetElementCount(comps.v()); };
    // Writes one composition array, indexed by component first and feed second, under a single
    // ordinal. Four components and two feeds give eight writes of 1/4 = 0.25. The share is
    // computed inside the inner loop, so the division is reached only when there is a component to
    // write.
    auto byFeed = [&](int ordinal, auto& array, KT_STRINGSET& feeds) {
        a.each(comps, [&](const char* i) { a.each(feeds, [&](const char* c) { a.set(ordinal, at(array, i, c), share()); }); });
    };
    // ABOVES must be assigned before the loops below, which walk it; moved later, they would cover
    // the previous connections.
    a.set(141, ABOVES, (*FAB).ConnectionSet().v());
    byFeed(142, X_AB, ABOVES);
    byFeed(143, X1_AB, ABOVES);
    byFeed(144, X2_AB, ABOVES);
    byFeed(145, Y_AB, ABOVES);
    a.each(ABOVES, [&](const char* c) { a.set(146, at(P_RATAB, c), 1.0); });
    a.each(ABOVES, [&](const char* c) { a.spec(147, at(P_RATAB, c), 4); });
    // ONS_TOT takes all the connections of FON, while the loops that follow walk ONS, which this
    // method reads but does not assign. The aggregates rely on the difference between the two sets
    // to find feeds counted whole.
    a.set(148, ONS_TOT, (*FON).ConnectionSet().v());
    byFeed(149, X_ON, ONS);
    byFeed(150, X1_ON, ONS);
    byFeed(151, X2_ON, ONS);
    byFeed(152, Y_ON, ONS);
    a.each(ONS, [&](const char* c) { a.set(153, at(P_RATON, c), 1.0); });
    a.each(ONS, [&](const char* c) { a.spec(154, at(P_RATON, c), 4); });
    if (kt::stagecrd::HydraulicVapour(NHYPASS.v(), EFFTYPE.v(), FLOOD_CALC.v())) a.set(155, COMPTPSAR, comps.v());
    // The divisor is the size of the full component list, not of COMPTPSAR, whichever value
    // COMPTPSAR holds by now.
    a.each(COMPTPSAR, [&](const char* i) { a.set(156, at(Y_HYT, i), share()); });
    a.each(liqDraws, [&](const char* c) { a.set(157, at(FML, c), 1.0); });
    a.each(liqDraws, [&](const char* c) { a.spec(158, at(FML, c), 4); });
    a.set(159, EFF_THERMAL_VAP, 1.0);
    a.spec(160, EFF_THERMAL_VAP, 4);
    a.set(161, EFF_THERMAL_LIQ, 1.0);
    a.spec(162, EFF_THERMAL_LIQ, 4);
    a.set(163, FV_BYPASS, 0.0);
    a.set(164, FL_BYPASS, 0.0);
    // The ordinal after a fix call is left unused: 165 is followed by 167, 167 by 169 and 170 by
    // 172. Keep that gap when adding one.
    a.fix(165, EQUIPMASS, 0.0);
    a.fix(167, EQUIPCP, 0.5);
    a.set(169, QENV, 0.0);
    a.fix(170, UENV, 0.0005);

    // The ends of a column section: the top stage's liquid inlet and the bottom stage's vapour
    // inlet have no neighbour, so they are fixed whether connected or not.
    if (STAGENUMBER.v() == 1) {
        a.set(172, IN_LIQ.AV, 1.0);
        a.spec(173, IN_LIQ.AV, 4);
        a.set(174, IN_LIQ.F, 0.0);
        a.spec(175, IN_LIQ.F, 4);
        a.each(comps, [&](const char* c) { a.spec(176, at(IN_LIQ.Z, c), 4); });
        a.spec(177, IN_LIQ.P, 4);
        a.spec(178, IN_LIQ.T, 4);
        a.spec(179, IN_LIQ.H, 4);
        // The first stage's vapour outlet flow is set to zero here too, along with the liquid
        // inlet.
        a.set(180, OUT_VAP.F, 0);
        a.spec(181, OUT_VAP.F, 4);
    }
    if (STAGENUMBER.v() == NSTAGE.v()) {
        // A column with NSTAGE at 1 runs both this block and the one before it, since its only
        // stage is first and last.
        a.set(182, IN_VAP.AV, 1.0);
        a.spec(183, IN_VAP.AV, 4);
        a.each(comps, [&](const char* c) { a.spec(184, at(IN_VAP.Z, c), 4); });
        a.spec(185, IN_VAP.P, 4);
        a.spec(186, IN_VAP.T, 4);
        a.spec(187, IN_VAP.H, 4);
        a.set(188, IN_VAP.F, 0.0);
        a.spec(189, IN_VAP.F, 4);
    }

    const char* phases = VALIDPHASES.v();
    const bool thermal = !Is(THERMALEFFTYPE.v(), "None");
    if (Is(EFFTYPE.v(), "Murphree")) {
        // The test matches the condition of index set 37. When element 1 is null nothing is passed
        // down, and the text passed is "Murphree", as the enclosing test requires.
        if (Is(phases, "Vapor-Liquid") && thermal)
            if (auto* f = at(PFLASH2EQ, 1)) a.set(190, f->EFFTYPE, static_cast<const char*>(EFFTYPE.v()));
        // Only free water has the two-liquid equilibrium flash; any other text has none to tell.
        if (Is(phases, "Vapor-Liquid-FreeWater") && thermal)
            if (auto* f = at(PFLASH2WEQ, 1)) a.set(191, f->EFFTYPE, static_cast<const char*>(EFFTYPE.v()));
    }
    const int stage = STAGENUMBER.v();
    const int nstage = NSTAGE.v();
    const int nhypass = NHYPASS.v();
    // Uses the same TrayFlood rule as index set 43, here with plain stage numbers, so the method
    // text goes only to elements that set calls for. The packed case below pairs with index set 44
    // in the same way.
    a.each(OneIf(kt::stagecrd::TrayFlood(nhypass, FLOOD_CALC.v(), stage, nstage)), [&](int k) {
        if (auto* f = at(TRAY_FLOOD, k))
            a.set(192, f->FLOOD_CALC_METH, static_cast<const char*>(TRAY_FLOOD_CALC_METH.v()));
    });
    a.each(OneIf(kt::stagecrd::PackFlood(nhypass, FLOOD_CALC.v(), stage, nstage)), [&](int k) {
        if (auto* f = at(PACK_FLOOD, k))
            a.set(193, f->FLOOD_CALC_METH, static_cast<const char*>(PACK_FLOOD_CALC_METH.v()));
    });
    // Replaces the 1.0 from ordinal 116 with the current LEVELPM values. On stage 2 of 3 with
    // NHYPASS at 3 and TOTALLIQDRAW at "No" it covers panels 1 to 3; the last stage, or NHYPASS at
    // 0 or from 5 up, is skipped.
    if (stage < nstage && Is(TOTALLIQDRAW.v(), "No") && nhypass != 0 && nhypass != 7 && nhypass < 5)
        a.each(HYPASS, [&](int k) {
            // A null LEVELPM element leaves its LEVELPM0 entry as ordinal 116 left it.
            if (auto* level = at(LEVELPM, k)) a.set(194, at(LEVELPM0, k), level->v());
        });

    // Revises the spec of 4 that QR received at ordinal 84, so it has to run after it. A HEATOPT
    // text matching none of the branches keeps that earlier spec.
    const char* heat = HEATOPT.v();
    if (Is(heat, "Constant duty")) {
        // Under constant duty QR gets spec 1 only if the IN_HS connections differ from
        // KT_SetValue(8) and OUT_HS is not connected; failing either, it stays at 4.
        if (KT_SetValue(8) != (*IN_HS).ConnectionSet().v() && LogicalNot(OUT_HS.ISCONNECTED().v()))
            a.spec(195, QR, 1);
        else
            a.spec(196, QR, 4);
    } else if (Is(heat, "Constant temperature")) {
        a.spec(197, QR, 1);
    } else if (Is(heat, "LMTD")) {
        a.spec(198, QR, 1);
    }
}
