// The equation section of the user-kinetics sub-model: the routine the host kind selects, the
// host's auxiliary equations, then the heats of reaction and their duty.
#include "kt_procedures.h"
#include "user_kinetics_args.h"
#include "userreaction.h"

using namespace kt::op;

namespace {

const XRValue& LiquidLiquid()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and later passes reuse the set.
    static const kt::ConstantSet<KT_StrSetValue> set("Liquid-FreeWater\"Liquid-Liquid\"");
    return set;
}

}  // namespace

// The pass parameter is not named P: the pressure member would hide it here.
template <class Pass>
void KT_USERREACTION::EquationSection(Pass& x)
{
    using kt::at;
    using kt::IntElem;
    using kt::Over;
    using kt::Is;
    auto& comps = ComponentList();

    // The helpers from here to twoPhaseTank add arguments to a call in the order they run. The
    // routines take their arguments by position, so reordering lines in a helper changes every
    // call that uses it.
    auto overC = [&](auto& a, auto& array) { kt::OverComponents(a, comps, array); };
    auto reactionData = [&](auto& a) { kt::UserReactionData(a, *this); };
    auto volumesAndRates = [&](auto& a) { kt::VolumesAndRates(a, *this, RATE); };
    // The open-flash stirred-tank routines start alike.
    auto tankHead = [&](auto& a) {
        a.ref(BLOCKID);
        a.ref(RXID);
        a.ref(IVALIDPHASES);
        a.ref(PROPCALC);
        a.ref(V);
        a.ref(V_REAC_FR);
        a.ref(T);
        a.ref(P);
        overC(a, Z);
    };
    // The caller chooses what the two composition vectors are: X1 and X2 for two liquids, Y and X
    // for vapor and liquid. Their order has to suit the phase code in IVALIDPHASES, which tankHead
    // passes along.
    auto twoPhaseTank = [&](const char* name, int callNumber, auto& first, auto& second) {
        kt::call<KTProc_PRKUSR2>(x, name, callNumber, 0, [&](auto& a) {
            tankHead(a);
            overC(a, first);
            overC(a, second);
            a.ref(F);
            reactionData(a);
            volumesAndRates(a);
        });
    };

    // The kinetics routine of the host kind, with the host's own equations.
    x.stmt([&] {
        // A host text that matches none of the three branches writes no kinetics equation at all.
        const char* host = x.read(MODTYPE);
        if (Is(host, "TANKRX")) {
            // This call carries neither IVALIDPHASES nor PROPCALC and no per-phase compositions,
            // only Z. Its return leaves just this statement's lambda; the statement with rates and
            // heats below still runs.
            if (x.read(DOFLASH)) {
                kt::call<KTProc_PRKUSR>(x, "KT_Eqn1", 188293640, 0, [&](auto& a) {
                    a.ref(BLOCKID);
                    a.ref(RXID);
                    a.ref(V);
                    a.ref(V_REAC_FR);
                    a.ref(T);
                    a.ref(P);
                    overC(a, Z);
                    a.ref(F);
                    reactionData(a);
                    volumesAndRates(a);
                });
                return;
            }
            const char* phases = x.read(VALIDPHASES);
            auto oneOrNoLiquid = [&](const char* name, int callNumber) {
                kt::call<KTProc_PRKUSR1>(x, name, callNumber, 0, [&](auto& a) {
                    tankHead(a);
                    a.ref(F);
                    reactionData(a);
                    volumesAndRates(a);
                });
            };
            // These tests mirror the ones that set IVALIDPHASES in the assignments, so routine and
            // code agree. "Vapor-Liquid" gives code 4 there and the call with Y and X here.
            if (Is(phases, "Vapor-Only")) oneOrNoLiquid("KT_Eqn2", 188296768);
            else if (Is(phases, "Liquid-Only")) oneOrNoLiquid("KT_Eqn3", 188299872);
            else if (SetContainsString(phases, LiquidLiquid())) twoPhaseTank("KT_Eqn4", 188303016, X1, X2);
            else if (Is(phases, "Vapor-Liquid")) twoPhaseTank("KT_Eqn5", 188306168, Y, X);
            else if (SetContainsString(phases, kt::VaporLiquidLiquidPhases())) {
                kt::call<KTProc_PRKUSR3>(x, "KT_Eqn6", 188309392, 0, [&](auto& a) {
                    tankHead(a);
                    overC(a, Y);
                    overC(a, X1);
                    overC(a, X2);
                    a.ref(F);
                    reactionData(a);
                    volumesAndRates(a);
                });
            }
        } else if (Is(host, "TUBRX")) {
            x.eq("KT_Eqn7", Equals(EL, L));
            x.eq("KT_Eqn8", Equals(XCURR, 0.0));
            kt::call<KTProc_PRPUSR>(x, "KT_Eqn9", 188313088, 0, [&](auto& a) {
                a.ref(BLOCKID);
                a.ref(RXID);
                kt::PlugFlowState(a, *this, L);
                a.ref(F);
                reactionData(a);
                volumesAndRates(a);
            });
        } else if (Is(host, "KOLTRAY")) {
            // Unlike the other hosts, this one passes the holdups and their basis codes and ends
            // with RATE alone in place of the shared volumes and rates.
            kt::call<KTProc_PKOLKUSER>(x, "KT_Eqn10", 188316176, 0, [&](auto& a) {
                a.ref(STAGENUMBER);
                a.ref(BLOCKID);
                a.ref(RXID);
                a.ref(V);
                a.ref(T);
                a.ref(P);
                overC(a, Z);
                a.ref(F);
                reactionData(a);
                a.ref(DISTI_IHLBAS);
                a.ref(DISTI_IHVBAS);
                a.ref(DISTR_HLDLIQ);
                a.ref(DISTR_HLDVAP);
                a.ref(DISTR_TIMLIQ);
                a.ref(DISTR_TIMVAP);
                overC(a, RATE);
            });
            // The basis code selects how the molar amount ML is expressed. With ML = 10, RHOL =
            // 50, MWL = 18 and a ratio of 1, code 1 gives 10 / 50 = 0.2, code 2 gives 10 * 18 =
            // 180 and code 3 gives 10. Any other code writes no holdup equation.
            switch (x.read(DISTI_IHLBAS)) {
            case 1: x.eq("KT_Eqn11", Equals(DISTR_HLDLIQ, Times(Divide(ML, RHOL), LIQHOLDRAT))); break;
            case 2: x.eq("KT_Eqn12", Equals(DISTR_HLDLIQ, Times(Times(ML, MWL), LIQHOLDRAT))); break;
            case 3: x.eq("KT_Eqn13", Equals(DISTR_HLDLIQ, Times(ML, LIQHOLDRAT))); break;
            default: break;
            }
            // The vapor basis is read separately, so it may differ from the liquid one.
            switch (x.read(DISTI_IHVBAS)) {
            case 1: x.eq("KT_Eqn14", Equals(DISTR_HLDVAP, Times(Divide(MV, RHOV), VAPHOLDRAT))); break;
            case 2: x.eq("KT_Eqn15", Equals(DISTR_HLDVAP, Times(Times(MV, MWV), VAPHOLDRAT))); break;
            case 3: x.eq("KT_Eqn16", Equals(DISTR_HLDVAP, Times(MV, VAPHOLDRAT))); break;
            default: break;
            }
        }
    });

    // Reaction rates, heats of reaction and the duty they make.
    x.stmt([&] {
        // An exported model gets a zero duty and none of the rate or heat equations below. The
        // assignments stop at the same condition before they specify QHR and QH, and the two tests
        // must stay alike.
        if (!Is(x.read(ISEXPORTEDSSMODEL), "No")) {
            x.eq("KT_Eqn26", Equals(QTOT, 0.0));
            return;
        }
        auto reactions = Over(REACTIONS);
        // Every reaction's rate is the same sum of all component rates.
        x.each(reactions, [&](IntElem r) {
            x.eq("KT_Eqn17", Equals(at(RATEU, r.value), Sigma(Over(comps), [&](const char* c) { return at(RATE, c); })));
        });
        if (x.read(KBASE) == 1) {
            kt::call<KTProc_PENTH_MOLAR>(x, "KT_Eqn18", 188322320, 0, [&](auto& a) {
                a.ref(T_STD);
                a.ref(P_STD);
                // The flag 0 goes with HL and the 1 of the next call with HV; swapping either
                // pairing would give every reaction the enthalpies of the other phase.
                a.value(0);
                overC(a, HL);
            });
            kt::call<KTProc_PENTH_MOLAR>(x, "KT_Eqn19", 188322928, 0, [&](auto& a) {
                a.ref(T_STD);
                a.ref(P_STD);
                a.value(1);
                overC(a, HV);
            });
            x.each(reactions, [&](IntElem r) {
                auto* phase = at(RPHASE, r.value);
                auto* user = at(USERHOR, r.value);
                // Checked before both pointers are dereferenced below; one missing element fails
                // the whole pass.
                if (!phase || !user) return x.fail();
                // Has to stay a reference: the next line compares its address with that of HV to
                // choose the equation name, and a copy would always yield KT_Eqn21.
                auto& h = Is(x.read(*phase), "V") ? HV : HL;
                x.eq(&h == &HV ? "KT_Eqn20" : "KT_Eqn21",
                     Equals(at(QPROP, r.value), Sigma(Over(comps), [&](const char* c) {
                                return Times(at(h, c), kt::at(COEF, c, r.value));
                            })));
                // For other reactions QH stays open and KT_Eqn23 settles it. A given QHR of -40
                // with a QPROP of -50 leaves QH = 10, while a tied QH of 0 makes QHR = -50.
                if (Is(x.read(*user), "No")) x.eq("KT_Eqn22", Equals(at(QH, r.value), 0.0));
            });
            x.each(reactions, [&](IntElem r) {
                x.eq("KT_Eqn23", Equals(at(QHR, r.value), Plus(at(QPROP, r.value), at(QH, r.value))));
            });
        } else {
            // With no computed part, QH carries the full heat and so all of it counts in QTOT.
            x.each(reactions, [&](IntElem r) { x.eq("KT_Eqn24", Equals(at(QHR, r.value), at(QH, r.value))); });
        }
        // Weighted by QH, not QHR: a reaction whose heat is computed (QH = 0) adds nothing.
        x.eq("KT_Eqn25", Equals(QTOT, Sigma(reactions, [&](IntElem r) {
                                    return Times(at(QH, r.value), at(RATEU, r.value));
                                })));
    });
}

// The template body is visible only in this source file, so other files can link only to the
// instantiations listed here. A further pass type needs its own line.
template void KT_USERREACTION::EquationSection(kt::CountPass<KT_USERREACTION>&);
template void KT_USERREACTION::EquationSection(kt::SymbolicPass<KT_USERREACTION>&);
