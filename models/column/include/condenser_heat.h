#pragma once
// The heat family both overhead condensers share, and the column stage its duty: the duty by the
// heat option and the overall heat-transfer coefficient by its law. A class states each once,
// through a HeatForm that holds what they differ in (names, call identifiers, the process
// temperature of each duty relation, whether the heat ports close on the duty, the options only
// some have).
#include "kt_base.h"
#include "kt_expr.h"
#include "kt_passes.h"
#include "kt_procedures.h"
#include "heat_duty.h"

namespace kt::condenser {

using kt::Is;

struct HeatCall {
    const char* name;
    int id;
    KT_TEMPERATURE* temperature;  // the process temperature passed to the routine
};

struct HeatForm {
    // "Constant duty": the specified duty through the duty routine, then the heat-port balance.
    HeatCall qspec;
    const char* dutyBalance;
    // "Constant temperature".
    const char* tempSpec;
    const char* tempLaw;
    KT_TEMPERATURE* tempLawT;
    const char* tempBalance;
    // "LMTD".
    const char* lmtdSpec;
    const char* lmtdLaw;
    const char* lmtdMedium;
    HeatCall lmtd;
    const char* lmtdBalance;
    // "Evaporating".
    const char* evapSpec;
    const char* evapExchanged;
    const char* evapLatent;
    const char* evapDuty;
    const char* evapBalance;
    // The heat ports close on the duty (always, or only with OUT_HS connected).
    bool balance;
    // A holdup whose liquid can run low (the column's bottom stage): the specified duty limited into
    // QRT, then ramped down by the liquid volume into Q.
    bool rampDown = false;
    HeatCall qspecLimited{};
    HeatCall ramp{};
    // "Condensing" and "Dynamic", where a class has them (no name: the option states nothing).
    const char* condSpec = nullptr;
    const char* condExchanged = nullptr;
    const char* condLatent = nullptr;
    const char* condDuty = nullptr;
    const char* condBalance = nullptr;
    const char* dynSpec = nullptr;
    const char* dynLaw = nullptr;
    const char* dynMedium = nullptr;
    const char* dynBalance = nullptr;
};

// ---- assignments ----

// The reference values, exponents and tube data of the heat-transfer laws, fixed: ordinals n to
// n + 20.
template <class M>
void HeatTransferDefaults(kt::Assigner& a, M& m, int n)
{
    a.spec(n, m.UA_REF, 4);
    a.set(n + 1, m.UA_REF.VALUE(), m.UA.v());
    a.spec(n + 2, m.HTC_PROC_REF, 4);
    a.spec(n + 3, m.HTC_MED_REF, 4);
    a.spec(n + 4, m.F_REF, 4);
    a.spec(n + 5, m.F_PROC_REF, 4);
    a.spec(n + 6, m.FM_REF, 4);
    a.spec(n + 7, m.FM_PROC_REF, 4);
    a.spec(n + 8, m.FM_MED_REF, 4);
    a.spec(n + 9, m.UEXP, 4);
    a.set(n + 10, m.UEXP.VALUE(), 1);
    a.spec(n + 11, m.UEXP_PROC, 4);
    a.set(n + 12, m.UEXP_PROC.VALUE(), 1);
    a.spec(n + 13, m.UEXP_MED, 4);
    a.set(n + 14, m.UEXP_MED.VALUE(), 1);
    a.spec(n + 15, m.D_O, 4);
    a.set(n + 16, m.D_O.VALUE(), 0.022225);
    a.spec(n + 17, m.D_I, 4);
    a.set(n + 18, m.D_I.VALUE(), 0.018823);
    a.spec(n + 19, m.KW, 4);
    a.set(n + 20, m.KW.VALUE(), 45.0);
}

// A flow-dependent UA is free, its reference taken from the current state; a fixed one is
// specified. Ordinals n to n + 12, in is the process inlet.
template <class M, class Port>
void HeatTransferSpecs(kt::Assigner& a, M& m, Port& in, int n)
{
    const char* law = m.HTCOPT.v();
    const bool lmtd = Is(m.HEATOPT.v(), "LMTD");
    const bool mole = Is(m.HTCBASIS.v(), "Mole");
    if (Is(law, "Power-Law Process")) {
        a.spec(n, m.UA, 1);
        a.set(n + 1, m.UA_REF.VALUE(), m.UA.v());
        if (mole) a.set(n + 2, m.F_REF.VALUE(), in.F.v());
        else a.set(n + 3, m.FM_REF.VALUE(), in.F.v() * m.MW.v());
    } else if (Is(law, "Power-Law Medium") && lmtd) {
        a.spec(n + 4, m.UA, 1);
        a.set(n + 5, m.UA_REF.VALUE(), m.UA.v());
        a.set(n + 6, m.FM_REF.VALUE(), m.FL_MED.v());
    } else if (Is(law, "Film Coefficient") && lmtd) {
        a.spec(n + 7, m.UA, 1);
        a.set(n + 8, m.UA_REF.VALUE(), m.UA.v());
        if (mole) a.set(n + 9, m.F_PROC_REF.VALUE(), in.F.v());
        else a.set(n + 10, m.FM_PROC_REF.VALUE(), in.F.v() * m.MW.v());
        a.set(n + 11, m.FM_MED_REF.VALUE(), m.FL_MED.v());
    } else {
        a.spec(n + 12, m.UA, 4);
    }
}

// ---- equations ----

// Heat duty by HEATOPT. in is the process inlet whose temperature the log-mean routine takes.
template <class Pass, class M, class Port>
void HeatDuty(Pass& x, M& m, Port& in, const HeatForm& f)
{
    using namespace kt::op;
    auto& streams = (*m.IN_HS);
    auto inflows = [&] {
        return Sigma(Over(streams.ConnectionSet()),
                     [&](const char* c) { return kt::mem(kt::at(streams.CONNECTION, c), &KT_HEATPORT::Q); });
    };
    // The outflow plus (duty minus inflows).
    auto balance = [&](const char* name, auto& duty) {
        if (f.balance) x.eq(name, Plus(m.OUT_HS.Q, Minus(duty, inflows())));
    };
    auto exchanged = [&](auto& medium, KT_TEMPERATURE* process) {
        return Times(Times(m.UA, m.UCF6), Minus(medium, process));
    };
    const char* heat = x.read(m.HEATOPT);
    if (Is(heat, "Constant duty")) {
        bool ramped = false;
        if constexpr (requires { m.QRT; }) {
            if (f.rampDown) {
                kt::heat::SpecifiedDuty(x, f.qspecLimited.name, f.qspecLimited.id, m, f.qspecLimited.temperature, m.QRT);
                kt::call<KTProc_PMINRAMPA>(x, f.ramp.name, f.ramp.id, 0, [&](auto& a) {
                    a.ref(m.QRT);
                    a.ref(m.VL);
                    a.ref(m.DEL_VL);
                    a.ref(m.V);
                    a.ref(m.Q);
                });
                ramped = true;
            }
        }
        if (!ramped) kt::heat::SpecifiedDuty(x, f.qspec.name, f.qspec.id, m, f.qspec.temperature, m.Q);
        // The streams balance the specified duty, not the limited one: while a limit acts, QR - Q
        // leaves the heat-stream balance. With IN_HS connected and OUT_HS open, QR is the heat that
        // comes in, which Q would leave undetermined.
        balance(f.dutyBalance, m.QR);
    } else if (Is(heat, "Constant temperature")) {
        x.eq(f.tempSpec, Minus(m.QR, m.Q));
        x.eq(f.tempLaw, Minus(m.Q, exchanged(m.TMED, f.tempLawT)));
        balance(f.tempBalance, m.Q);
    } else if (Is(heat, "LMTD")) {
        x.eq(f.lmtdSpec, Minus(m.QR, m.Q));
        x.eq(f.lmtdLaw, Minus(m.Q, Times(Times(m.UA, m.UCF6), m.LMTD)));
        // The medium flow is bounded below by EPS.
        x.eq(f.lmtdMedium, Minus(m.Q, Divide(Times(Times(Max(m.FL_MED, m.EPS), m.HEATCP), Minus(m.TMED_IN, m.TMED_OUT)),
                                             m.UCF18)));
        kt::call<KTProc_PLMTD>(x, f.lmtd.name, f.lmtd.id, 0, [&](auto& a) {
            a.ref(in.T);
            a.ref(m.TMED_IN);
            a.ref(f.lmtd.temperature);
            a.ref(m.TMED_OUT);
            a.ref(m.LMTDFLOWDIR);
            a.ref(m.LMTD);
        });
        balance(f.lmtdBalance, m.Q);
    } else if (f.condSpec && Is(heat, "Condensing")) {
        x.eq(f.condSpec, Minus(m.QR, m.Q));
        x.eq(f.condExchanged, Minus(m.QHT, exchanged(m.TMED, &m.T)));
        x.eq(f.condLatent, Minus(m.QL, Times(Times(m.FL_MED, m.LAMBDA_HEAT), m.MJ_TO_GJ)));
        x.eq(f.condDuty, Minus(m.Q, Min(m.QHT, m.QL)));
        balance(f.condBalance, m.Q);
    } else if (Is(heat, "Evaporating")) {
        x.eq(f.evapSpec, Minus(m.QR, m.Q));
        x.eq(f.evapExchanged, Minus(m.QHT, exchanged(m.TMED, &m.T)));
        // QL = -(FL_MED LAMBDA_HEAT) MJ_TO_GJ: the medium's latent heat taken up.
        x.eq(f.evapLatent, Plus(m.QL, Times(Times(m.FL_MED, m.LAMBDA_HEAT), m.MJ_TO_GJ)));
        x.eq(f.evapDuty, Minus(m.Q, Max(m.QHT, m.QL)));
        balance(f.evapBalance, m.Q);
    } else if (f.dynSpec && Is(heat, "Dynamic")) {
        x.eq(f.dynSpec, Minus(m.QR, m.Q));
        x.eq(f.dynLaw, Minus(m.Q, exchanged(m.TMED_OUT, &m.T)));
        // The medium's holdup: accumulation plus duty is the heat the flowing medium gives up.
        x.eq(f.dynMedium, Plus(Divide(Times(Times(m.MASS_MED, m.HEATCP), Times(Der(m.TMED_OUT), Divide(3600, m.TIMESCALER))),
                                      m.UCF18),
                               Minus(m.Q, Divide(Times(Times(m.FL_MED, m.HEATCP), Minus(m.TMED_IN, m.TMED_OUT)), m.UCF18))));
        balance(f.dynBalance, m.Q);
    }
}

// The overall heat-transfer coefficient by HTCOPT; in is the process inlet whose flow the
// process laws take.
template <class Pass, class M, class Port>
void HeatTransferCoefficient(Pass& x, M& m, Port& in)
{
    using namespace kt::op;
    const char* law = x.read(m.HTCOPT);
    const char* heat = x.read(m.HEATOPT);
    const bool mole = Is(x.read(m.HTCBASIS), "Mole");
    auto processLaw = [&](const char* massName, const char* moleName, auto& coeff, auto& ref, auto& molar,
                          auto& mass, auto& exponent) {
        if (!mole)
            x.eq(massName, Minus(coeff, Times(ref, Power(Divide(Times(in.F, m.MW), mass), exponent))));
        else
            x.eq(moleName, Minus(coeff, Times(ref, Power(Divide(in.F, molar), exponent))));
    };
    if (Is(law, "Power-Law Process")) {
        processLaw("HTC_PLH_UA_mass", "HTC_PLH_UA_mole", m.UA, m.UA_REF, m.F_REF, m.FM_REF, m.UEXP);
    } else if (Is(law, "Power-Law Medium") && Is(heat, "LMTD")) {
        x.eq("HTC_PLH_UA_mass", Minus(m.UA, Times(m.UA_REF, Power(Divide(m.FL_MED, m.FM_REF), m.UEXP))));
    } else if (Is(law, "Film Coefficient") && Is(heat, "LMTD")) {
        processLaw("HTC_film_htcp_mass", "HTC_film_htcp_mole", m.HTC_PROC, m.HTC_PROC_REF, m.F_PROC_REF,
                   m.FM_PROC_REF, m.UEXP_PROC);
        x.eq("HTC_film_htcm_mass",
             Minus(m.HTC_MED, Times(m.HTC_MED_REF, Power(Divide(m.FL_MED, m.FM_MED_REF), m.UEXP_MED))));
        // Outer-area resistances: shell side, tube side scaled by D_O/D_I, and the wall.
        auto film = [&](const char* name, auto& shell, auto& tube) {
            x.eq(name, Minus(Divide(m.A_EXCH, Plus(m.UA, m.EPS)),
                             Plus(Plus(Divide(1, Plus(shell, m.EPS)), Divide(Divide(m.D_O, m.D_I), Plus(tube, m.EPS))),
                                  Divide(Times(Times(m.UCF15, m.D_O), Ln(Divide(m.D_O, m.D_I))), Times(2, m.KW)))));
        };
        if (Is(x.read(m.CALCTYPE), "Process on tube-side")) film("HTC_film_UA_HT", m.HTC_MED, m.HTC_PROC);
        else film("HTC_film_UA_HS", m.HTC_PROC, m.HTC_MED);
    }
}

}  // namespace kt::condenser
