/*
 * Works out how much of a vessel's surface a pool fire reaches and the heat load that follows
 * under one of three fire standards. The assignments supply constants, starting values and option
 * texts; the equation section then writes two statements joined by AFIRE. The first turns
 * elevation, level and shape into FIRELEVEL, passes that to the wetted-area routine and reduces
 * the resulting AWETTED to AFIRE. The second builds FACTOR from the credit options and applies the
 * chosen standard's law to AFIRE to give HEATLOAD. Plain ifs on option texts pick the statements,
 * while tests that involve variables go through x.cond.
 */
#include "firecalcs.h"

#include "kt_procedures.h"

using namespace kt::op;

#define KT_CLASS KT_FIRECALCS
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "firecalcs.def"
#define KT_TYPE_ID "Model FIRECALCS\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

// The heat-load statement tests API-521 and API-2000 by name and lets NFPA-30 fall through to the
// remaining arms, so a further standard added to this list would be computed as NFPA-30 until it
// gets its own branch.
KT_STRING_OPTION_IMPL(KT_FIRESTANDARDTYPE_FIRECALCS, "API-521", "API-2000\"API-521\"NFPA-30\"")
KT_LOGICAL_OPTION_IMPL(KT_DISCHARGEAREACALCTYPE_FIRECALCS, false)

KT_DEFINE_EXPORTS(FIRECALCS, KT_FIRECALCS)
KT_DEFINE_WRAPPERS(KT_FIRECALCS)
KT_DEFINE_WRAPPERS(KT_FIRESTANDARDTYPE_FIRECALCS)
KT_DEFINE_WRAPPERS(KT_DISCHARGEAREACALCTYPE_FIRECALCS)

using kt::Is;

// (Not in an unnamed namespace: the equation section's lambdas capture it.)
namespace kt::firecase {

// A vertical vessel's form: the fire zone's height and the names of its statements (above the
// zone; liquid surface in the zone; above it), each with its wetted-area call.
struct VerticalForm {
    // In metres, on the same datum as ELEVATION, since the two are compared directly.
    double zone;
    const char* aboveIf;
    const char* surfaceIf;
    const char* headIf[2];
    const char* above[3];  // AFIRE, FIRELEVEL, call
    const char* level[2][5];  // per arm of the surface test: FIRELEVEL, call, elliptical, other head, no deduction
    // Keys of the wetted-area calls: entry 0 for a vessel above the zone, entries 1 and 2 for the
    // two arms of the surface test, hence the arm + 1 in levelArm.
    int keys[3];
};

const VerticalForm kApi521Vertical{7.62,
                                   "KT_If6",
                                   "KT_If7",
                                   {"KT_If8", "KT_If10"},
                                   {"KT_Eqn13", "KT_Eqn14", "KT_Eqn15"},
                                   {{"KT_Eqn16", "KT_Eqn17", "KT_Eqn18", "KT_Eqn19", "KT_Eqn20"},
                                    {"KT_Eqn21", "KT_Eqn22", "KT_Eqn23", "KT_Eqn24", "KT_Eqn25"}},
                                   {193024015, 193024017, 193024022}};
// Serves both API-2000 and NFPA-30, whose zone is 30 ft (9.144 m) against the 25 ft (7.62 m) of
// API-521.
const VerticalForm kOtherVertical{9.144,
                                  "KT_If12",
                                  "KT_If13",
                                  {"KT_If14", "KT_If16"},
                                  {"KT_Eqn26", "KT_Eqn27", "KT_Eqn28"},
                                  {{"KT_Eqn29", "KT_Eqn30", "KT_Eqn31", "KT_Eqn32", "KT_Eqn33"},
                                   {"KT_Eqn34", "KT_Eqn35", "KT_Eqn36", "KT_Eqn37", "KT_Eqn38"}},
                                  {193024028, 193024030, 193024035}};

}  // namespace kt::firecase

void KT_FIRECALCS::Assignments(kt::Assigner& a)
{
    a.set(30, MJ_TO_GJ, 0.001);
    // DEL_VL may be absent; both copies then get no value here.
    if (auto* delVl = kt::ptr(DEL_VL)) {
        a.set(31, DEL_VL1, delVl->v());
        a.set(32, DEL_VL2, delVl->v());
    }
    a.set(33, ISEXPORTEDSSMODEL.VALUE(), "No");
    a.set(34, PHASEVOLSPEC.VALUE(), "No");
    a.set(35, FRAC_MIN, 0.0001);
    a.set(36, INERT, "");
    a.set(37, CONVERGED.VALUE(), "No");
    // The counts come before the sets because NRID copies NURID and the three ranges read the
    // counts through v(). With zero counts each range is asked for as 1 to 0.
    a.set(38, NURID, 0);
    a.set(39, NRUTOT, 0);
    a.set(40, NRID, NURID.v());
    a.set(41, UREACTIONS, KT_IntSetValue(1, NRUTOT.v()));
    a.set(42, NRTYPE, KT_IntSetValue(1, NRID.v()));
    a.set(43, NURTYPE, KT_IntSetValue(1, NURID.v()));
    a.set(44, DISABLEREACS.VALUE(), "No");
    // No equation here determines ENVFACTOR, so at 1.0 the insulation credit changes nothing under
    // API-521 or API-2000 until another value is supplied.
    a.set(45, ENVFACTOR, 1.0);
    a.set(46, DRAINFACTOR, 1.0);
    a.set(47, FACTOR, 1.0);
    a.set(48, INSULCREDIT.VALUE(), "No");
    a.set(49, DRAINCREDIT.VALUE(), "No");
    a.set(50, WATERSPRAYCREDIT.VALUE(), "No");
    a.set(51, PORTABLETANK.VALUE(), "No");
    a.set(52, REFRIGERATEDTANK.VALUE(), "No");
    a.set(53, ORIENTATION.VALUE(), "Vertical");
    a.set(54, H_TYPE.VALUE(), "Elliptical");
    // Lies below the 1.0821976 limit tested in KT_If32, so by default a large unrefrigerated tank
    // gets the capped load.
    a.set(55, DESIGNP, 1.0);
    // The value first, then its code.
    a.set(56, DISCHARGE_COEFFICIENT, 0.975);
    a.spec(57, DISCHARGE_COEFFICIENT, 4);
    a.set(58, PAMB, 1.01325);
    a.spec(59, PAMB, 4);
    a.set(60, ZC, 1);
    a.evenSplit(61, ComponentList(), Y);
}

template <class Pass>
void KT_FIRECALCS::EquationSection(Pass& x)
{
    // The routine receives FIRELEVEL rather than LEVEL, so only the height that counts for the
    // fire is wetted. Each path through the first statement makes this call once, even where AFIRE
    // is just EPS, so AWETTED is determined everywhere.
    auto wetted = [&](const char* name, int key) {
        kt::call<KTProc_PWETAREAVES>(x, name, key, 0, [&](auto& a) {
            a.ref(FIRELEVEL);
            a.ref(L_TANK);
            a.ref(D_TANK);
            a.ref(ORIENTATION);
            a.ref(H_TYPE);
            a.ref(AWETTED);
        });
    };
    // Keeps levels and areas from falling below EPS. The head deduction can exceed AWETTED at a
    // low level, and AFIRE is later raised to fractional powers, where a negative base has no real
    // result.
    auto atLeastEps = [&](auto&& e) { return Max(EPS, e); };

    // Fire level, wetted area and the area that counts.
    x.stmt([&] {
        const bool api521 = Is(x.read(FIRESTANDARD), "API-521");
        if (Is(x.read(ORIENTATION), "Horizontal")) {
            if (api521) {
                // A horizontal vessel whose top reaches above the zone is wetted up to the zone.
                x.cond(
                    "KT_If3", Gt(ELEVATION, 7.62),
                    [&] {
                        x.eq("KT_Eqn1", Equals(FIRELEVEL, EPS));
                        wetted("KT_Eqn2", 193024002);
                        x.eq("KT_Eqn3", Equals(AFIRE, EPS));
                    },
                    [&] {
                        x.cond(
                            "KT_If4", Le(Plus(ELEVATION, D_TANK), 7.62),
                            [&] {
                                x.eq("KT_Eqn4", Equals(FIRELEVEL, atLeastEps(LEVEL)));
                                wetted("KT_Eqn5", 193024005);
                                x.eq("KT_Eqn6", Equals(AFIRE, atLeastEps(AWETTED)));
                            },
                            [&] {
                                // With ELEVATION 6 and D_TANK 3 the top is at 9, above 7.62, so
                                // FIRELEVEL becomes 1.62.
                                x.eq("KT_Eqn7", Equals(FIRELEVEL, atLeastEps(Minus(7.62, ELEVATION))));
                                wetted("KT_Eqn8", 193024008);
                                x.eq("KT_Eqn9", Equals(AFIRE, atLeastEps(AWETTED)));
                            });
                    });
            } else {
                // The other standards apply no height limit to a horizontal vessel; three quarters
                // of the wetted area counts instead.
                x.eq("KT_Eqn10", Equals(FIRELEVEL, LEVEL));
                wetted("KT_Eqn11", 193024011);
                x.eq("KT_Eqn12", Equals(AFIRE, atLeastEps(Times(0.75, AWETTED))));
            }
            return;
        }
        const kt::firecase::VerticalForm& f = api521 ? kt::firecase::kApi521Vertical : kt::firecase::kOtherVertical;
        // A vessel standing on the flame source loses its bottom head's area, unless the head is flat.
        const double headShare = Is(x.read(H_TYPE), "Elliptical") ? 0.3450432495 : 0.5;
        auto levelArm = [&](int arm, auto&& fireLevel) {
            const char* const* names = f.level[arm];
            x.eq(names[0], Equals(FIRELEVEL, atLeastEps(fireLevel)));
            wetted(names[1], f.keys[arm + 1]);
            x.cond(
                f.headIf[arm], And(Le(ELEVATION, EPS), Ne("Flat", H_TYPE)),
                [&] {
                    // The shares multiply pi D squared: for D_TANK 2 an elliptical head takes off
                    // about 4.34 m2 and any other non-flat head 6.28 m2. Comparing with 0.5
                    // exactly is sound because headShare is set from that same literal.
                    x.eq(names[headShare == 0.5 ? 3 : 2],
                         Equals(AFIRE, atLeastEps(Minus(AWETTED, Times(headShare, Times(Times(PI, D_TANK), D_TANK))))));
                },
                [&] { x.eq(names[4], Equals(AFIRE, atLeastEps(AWETTED))); });
        };
        x.cond(
            f.aboveIf, Gt(ELEVATION, f.zone),
            [&] {
                x.eq(f.above[0], Equals(AFIRE, EPS));
                x.eq(f.above[1], Equals(FIRELEVEL, EPS));
                wetted(f.above[2], f.keys[0]);
            },
            [&] {
                // With ELEVATION 5 and LEVEL 4 the surface stands at 9. API-521 cuts FIRELEVEL to
                // 7.62 - 5 = 2.62, while the 9.144 zone keeps the full 4.
                x.cond(
                    f.surfaceIf, Le(Plus(ELEVATION, LEVEL), f.zone), [&] { levelArm(0, LEVEL); },
                    [&] { levelArm(1, Minus(f.zone, ELEVATION)); });
            });
    });

    // Credit factor and heat load. The laws are the standards' BTU/h over ft2, here in GJ/h over m2.
    x.stmt([&] {
        const char* standard = x.read(FIRESTANDARD);
        auto yes = [&](auto& option) { return Is(x.read(option), "Yes"); };
        // The area is converted inside the power because the laws' exponents belong to ft2; only
        // the coefficients carry the change from BTU/h to GJ/h. An AFIRE of 10 is 107.6 ft2.
        auto areaFt2 = [&](double exponent) { return Power(Times(10.763910416709722, AFIRE), exponent); };
        if (Is(standard, "API-521")) {
            // Drainage does not enter FACTOR under API-521; it selects the smaller coefficient
            // below. For AFIRE 10 and FACTOR 1 the load is about 1.03 GJ/h with the credit and
            // 1.69 without.
            if (yes(INSULCREDIT)) x.eq("KT_Eqn39", Equals(FACTOR, ENVFACTOR));
            else x.eq("KT_Eqn40", Equals(FACTOR, 1.0));
            // 21000 and 34500 F A^0.82 BTU/h.
            if (yes(DRAINCREDIT)) x.eq("KT_Eqn41", Equals(HEATLOAD, Times(0.0221561718, Times(FACTOR, areaFt2(0.82)))));
            else x.eq("KT_Eqn42", Equals(HEATLOAD, Times(0.0363994251, Times(FACTOR, areaFt2(0.82)))));
            return;
        }
        if (Is(standard, "API-2000")) {
            if (yes(DRAINCREDIT)) x.eq("KT_Eqn43", Equals(DRAINFACTOR, 0.5));
            else x.eq("KT_Eqn44", Equals(DRAINFACTOR, 1.0));
            // The credits multiply: ENVFACTOR 0.3 with drainage gives 0.3 x 0.5 = 0.15.
            if (yes(INSULCREDIT)) x.eq("KT_Eqn45", Equals(FACTOR, Times(ENVFACTOR, DRAINFACTOR)));
            else x.eq("KT_Eqn46", Equals(FACTOR, DRAINFACTOR));
        } else if (yes(PORTABLETANK)) {
            // From here on the NFPA-30 credits are alternatives, not products, and the first match
            // wins, so a portable tank gets no reduction whatever else is set.
            x.eq("KT_Eqn47", Equals(FACTOR, 1.0));
        } else if (yes(DRAINCREDIT) && yes(WATERSPRAYCREDIT) && yes(INSULCREDIT)) {
            x.eq("KT_Eqn48", Equals(FACTOR, 0.15));
        } else if (yes(DRAINCREDIT) && yes(WATERSPRAYCREDIT)) {
            x.eq("KT_Eqn49", Equals(FACTOR, 0.3));
        } else {
            const bool insulated = yes(INSULCREDIT);
            // The drainage credit alone needs more than about 200 ft2 of exposed area. When it
            // applies, 0.5 is used even if the tank is insulated; otherwise insulation decides
            // between 0.3 and 1.0.
            x.cond(
                "KT_If27", And(Eq("Yes", DRAINCREDIT), Gt(AFIRE, 18.580606)),
                [&] { x.eq("KT_Eqn50", Equals(FACTOR, 0.5)); },
                [&] {
                    if (insulated) x.eq("KT_Eqn51", Equals(FACTOR, 0.3));
                    else x.eq("KT_Eqn52", Equals(FACTOR, 1.0));
                });
        }
        // 20000 A, 199300 A^0.566, 963400 A^0.338 and 21000 A^0.82 BTU/h, in steps of 200, 1000 and
        // 2800 ft2; beyond, the load at 2800 ft2 unless the tank is refrigerated or above 1 psig.
        x.cond(
            "KT_If29", Le(AFIRE, 18.580608),
            [&] { x.eq("KT_Eqn53", Equals(HEATLOAD, Times(0.2271305223166002, Times(FACTOR, AFIRE)))); },
            [&] {
                x.cond(
                    "KT_If30", Le(AFIRE, 92.90304),
                    [&] {
                        x.eq("KT_Eqn54", Equals(HEATLOAD, Times(0.21027262094000002, Times(FACTOR, areaFt2(0.566)))));
                    },
                    [&] {
                        x.cond(
                            "KT_If31", Le(AFIRE, 260.128512),
                            [&] {
                                x.eq("KT_Eqn55", Equals(HEATLOAD, Times(1.01644075772, Times(FACTOR, areaFt2(0.338)))));
                            },
                            [&] {
                                // The pressure limit is 1.01325 bar plus 1 psi (0.0689476 bar), so
                                // DESIGNP is compared as an absolute pressure.
                                x.cond(
                                    "KT_If32",
                                    Or(Eq("Yes", REFRIGERATEDTANK),
                                       And(Eq("No", REFRIGERATEDTANK), Gt(DESIGNP, 1.0821976))),
                                    [&] {
                                        x.eq("KT_Eqn56",
                                             Equals(HEATLOAD, Times(0.0221561718, Times(FACTOR, areaFt2(0.82)))));
                                    },
                                    [&] {
                                        // AFIRE drops out here, so the load stays at about 14.87
                                        // GJ/h times FACTOR however large the area. The 0.82 law
                                        // gives nearly the same figure at 2800 ft2, so the two
                                        // arms start out level.
                                        x.eq("KT_Eqn57", Equals(HEATLOAD, Times(1.01644075772,
                                                                                Times(FACTOR, Power(2800, 0.338)))));
                                    });
                            });
                    });
            });
    });
}
