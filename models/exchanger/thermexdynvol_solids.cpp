// The dynamic volume's solid substreams: non-conventional (NC) solids with their coal analyses,
// conventional inert (CI) solids with the ten user attribute groups.
#include "kt_base.h"
#include "kt_procedures.h"
#include "set_ranges.h"
#include "thermexdynvol.h"

using namespace kt::op;

namespace {

using kt::at;
using kt::Is;
using kt::Over;
using kt::sets::Less;
using Vol = KT_THERMEXDYNVOL;

// One user attribute group of the CI components, with the names of its balance and its holdup.
struct CiGroup {
    // Each field is a pointer to member, so one constant table serves every volume and is resolved
    // with this->* at use. The types come from group 1, so the members of the other groups must
    // have exactly these types or the table does not compile.
    decltype(Vol::CAUSR1COMPS) Vol::*comps;
    decltype(Vol::MCAUSR1) Vol::*held;
    decltype(Vol::OUT_P_CAUSR1) Vol::*out;
    // The outlet comes before the inlet here, while analysisBalance below takes the inlet first.
    // The initialisers in KT_CI_GROUP follow this order; swapping the two would reverse the sign
    // of the balance.
    decltype(Vol::SIGMAFZ_CI_CAUSR1) Vol::*in;
    const char* balance;
    const char* holdup;
};
// ## pastes the group into the four member names and # turns the number into text that joins
// "KT_Eqn". KT_CI_GROUP(A, 269, 282) thus yields CAUSRACOMPS, MCAUSRA and so on, with "KT_Eqn269"
// and "KT_Eqn282".
#define KT_CI_GROUP(G, BALANCE, HOLDUP)                                                                  \
    {&Vol::CAUSR##G##COMPS, &Vol::MCAUSR##G, &Vol::OUT_P_CAUSR##G, &Vol::SIGMAFZ_CI_CAUSR##G, "KT_Eqn" #BALANCE, \
     "KT_Eqn" #HOLDUP}
// clang-format off
const CiGroup kCiGroups[] = {
    KT_CI_GROUP(1, 264, 277), KT_CI_GROUP(2, 265, 278), KT_CI_GROUP(3, 266, 279), KT_CI_GROUP(4, 267, 280),
    KT_CI_GROUP(5, 268, 281), KT_CI_GROUP(A, 269, 282), KT_CI_GROUP(B, 270, 283), KT_CI_GROUP(C, 271, 284),
    KT_CI_GROUP(D, 272, 285), KT_CI_GROUP(E, 273, 286),
};
// clang-format on
#undef KT_CI_GROUP

}  // namespace

// Writes the volume total first, then the NC block, then the CI block. Which equations exist
// depends on switches, sets and phases fetched through x.read, so both passes instantiated below
// run the same body and branch alike for the same values.
template <class Pass>
void KT_THERMEXDYNVOL::Solids(Pass& x)
{
    x.stmt([&] {
        // Without solids the total volume and both holdups are fixed at zero and the statement
        // ends, so no density call, balance or substream volume is written.
        if (!Is(static_cast<const char*>(x.read(SOLIDSPRESENT)), "Yes")) {
            x.eq("KT_Eqn228", Equals(VSOLID, 0));
            x.eq("KT_Eqn229", Equals(SUM_NC, 0));
            x.eq("KT_Eqn230", Equals(SUM_CI, 0));
            return;
        }
        x.eq("KT_Eqn231", Equals(VSOLID, Plus(VCI, VNC)));
        const char* v = x.read(VALIDPHASES);
        // Turns a derivative in scaled model time into a rate per hour, the basis of the flows it
        // is set against. With TIMESCALER 3600 the factor is 1; with TIMESCALER 1 it is 3600.
        auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
        // The outlet flow of a substream: the total outlet mass flow (fluid, NC and CI) times the
        // substream's share of the mass held. F, W and H by the phases; no equation without a
        // liquid.
        auto byPhases = [&](auto&& state) {
            // The first argument picks the equation name, so each caller's names array needs an
            // entry for every form. Form 2 takes the flow from FL_OUT instead of OUT_P_F, and the
            // weight and holdup change along with the form so that f * w and h * w describe the
            // same fluid.
            if (Is(v, "Liquid-Only")) state(0, OUT_P_F, MWL, M);
            else if (Is(v, "Liquid-FreeWater") || Is(v, "Vapor-Liquid-FreeWater")) state(1, OUT_P_F, MWL1, ML1);
            else if (Is(v, "Vapor-Liquid") || Is(v, "Vapor-Liquid-Liquid")) state(2, FL_OUT, MWL, ML);
        };

        const XRValue& none = KT_SetValue(8);
        // An absent NC substream still gets SUM_NC and VNC equations, because the volume total and
        // the CI outlet flow below use them.
        if (none == x.read(NCSOLID)) {
            x.eq("KT_Eqn232", Equals(SUM_NC, 0));
            x.eq("KT_Eqn233", Equals(VNC, 0));
        } else {
            // The arguments are temperature, pressure, mass fractions, the four analyses as
            // component by attribute matrices, and last the density that KT_Eqn255 turns into a
            // volume.
            kt::call<KTProc_PDENS_MASS_NCSOLID>(x, "KT_Eqn234", 189328240, 1, kt::ptr(NCSOLIDS), [&](auto& a) {
                a.ref(T);
                a.ref(P);
                a.vector(Over(NCSOLIDS), [&](const char* c) { return at(OUT_P_ZM_NC, c); });
                auto analysis = [&](auto& comps, auto& atts, auto& array) {
                    a.matrix(Over(comps), Over(atts), [&](const char* c, const char* t) { return at(array, c, t); });
                };
                analysis(PROXANALCOMPS, PROXANALATTS, OUT_P_PROXANAL);
                analysis(ULTANALCOMPS, ULTANALATTS, OUT_P_ULTANAL);
                analysis(SULFANALCOMPS, SULFANALATTS, OUT_P_SULFANAL);
                analysis(GENANALCOMPS, GENANALATTS, OUT_P_GENANAL);
                a.ref(RHOM_NC);
            });
            byPhases([&](int form, auto& f, auto& w, auto& h) {
                static const char* const names[] = {"KT_Eqn235", "KT_Eqn236", "KT_Eqn237"};
                x.each(Over(NCSOLID), [&](int n) {
                    auto ciMass = Sigma(Over(CISOLID), [&](int i) { return Times(at(OUT_P_F_CI, i), at(MW_CI, i)); });
                    auto ciWeights = Sigma(Over(CISOLID), [&](int i) { return at(MW_CI, i); });
                    // The equation is implicit, since the NC flow is also part of the total on the
                    // right. With fluid flow 60, NC flow 30 and CI flow 10, and holdups of 600,
                    // 300 and 100, it gives 100 * 300 / 1000 = 30. CI amounts are molar and need
                    // MW_CI to become mass.
                    x.eq(names[form], Equals(at(OUT_P_FM_NC, n),
                                             Divide(Times(Plus(Plus(Times(f, w), at(OUT_P_FM_NC, n)), ciMass), SUM_NC),
                                                    Plus(Plus(Times(h, w), Times(SUM_CI, ciWeights)), SUM_NC))));
                });
            });
            // Ash appears in two analyses and sulfur in two, so these equations tie the copies
            // together. The loop indexes the ULTANAL and SULFANAL arrays with PROXANALCOMPS, so
            // those arrays must cover the same components.
            x.each(Over(PROXANALCOMPS), [&](const char* c) {
                x.eq("KT_Eqn238", Equals(at(OUT_P_PROXANAL, c, "ASH"), at(OUT_P_ULTANAL, c, "ASH")));
                x.eq("KT_Eqn239", Equals(at(OUT_P_ULTANAL, c, "SULFUR"), Sigma(Over(SULFANALATTS), [&](const char* s) {
                                             return at(OUT_P_SULFANAL, c, s);
                                         })));
            });
            // What leaves of a component: the outlet mass flow times its mass fraction.
            auto leaving = [&](int n, const char* c) { return Times(at(OUT_P_FM_NC, n), at(OUT_P_ZM_NC, c)); };
            x.each(Over(NCSOLIDS), [&](const char* c) {
                x.each(Over(NCSOLID), [&](int n) {
                    // M_NC has no substream index, so this is one balance per component when
                    // NCSOLID has one member.
                    x.eq("KT_Eqn240", Equals(perHour(Der(at(M_NC, c))), Minus(at(SIGMAFMZM_NC, c), leaving(n, c))));
                });
            });
            // Read once and used for both the interval balances and the interval holdups, so that
            // WM_NC gets both equations or neither.
            const bool psd = x.read(PSDNC) == 1;
            if (psd)
                x.each(kt::UpTo(NINTERVALSNC), [&](int k) {
                    x.each(Over(NCSOLID), [&](int n) {
                        x.eq("KT_Eqn241", Equals(perHour(Der(at(WM_NC, k))),
                                                 Minus(at(SIGMAFMPSD_NC, k), Times(at(OUT_P_FM_NC, n), at(OUT_P_PSD_NC, k)))));
                    });
                });
            // Analyses in per cent, other than moisture on the dry mass: 1 - 0.01 moisture.
            auto moisture = [&](const char* c) { return at(OUT_P_PROXANAL, c, "MOISTURE"); };
            // Converts a dry-basis value to the whole mass. With 10 per cent moisture the factor
            // is 0.9, so 20 per cent on the dry mass is 18 per cent of the total.
            auto dry = [&](const char* c) { return Minus(1, Times(0.01, moisture(c))); };
            // These are left out of the PROXANAL loops: moisture has its own equations on the
            // total mass, and ash is carried by the ULTANAL loops through KT_Eqn238.
            static const kt::ConstantSet<KT_StrSetValue> ashAndMoisture("ASH\"MOISTURE\"");
            // Left out of the ULTANAL loops because KT_Eqn239 makes it the sum of the SULFANAL
            // attributes, which have their own balances.
            static const kt::ConstantSet<KT_StrSetValue> sulfur("SULFUR\"");
            auto analysisBalance = [&](const char* name, auto&& atts, auto& held, auto& in, auto& out, const char* c,
                                       bool onDry) {
                x.each(atts, [&](const char* t) {
                    x.each(Over(NCSOLID), [&](int n) {
                        auto share = [&](auto&& term) {
                            // The inlet term is scaled by 0.01 as well, so it must arrive as mass
                            // flow times per cent. An outlet of 100 with 20 per cent on the dry
                            // mass and 10 per cent moisture removes 0.01 * 100 * 20 * 0.9 = 18.
                            return Equals(perHour(Der(at(held, c, t))),
                                          Times(0.01, Minus(at(in, c, t), Times(leaving(n, c), term))));
                        };
                        if (onDry) x.eq(name, share(Times(at(out, c, t), dry(c))));
                        else x.eq(name, share(at(out, c, t)));
                    });
                });
            };
            x.each(Over(PROXANALCOMPS), [&](const char* c) {
                x.each(Over(NCSOLID), [&](int n) {
                    x.eq("KT_Eqn242", Equals(perHour(Der(at(MPROX, c, "MOISTURE"))),
                                             Times(0.01, Minus(at(SIGMAFMZM_NC_PROX, c, "MOISTURE"),
                                                               Times(leaving(n, c), moisture(c))))));
                });
                analysisBalance("KT_Eqn243", Less(PROXANALATTS, ashAndMoisture), MPROX, SIGMAFMZM_NC_PROX,
                                OUT_P_PROXANAL, c, true);
                analysisBalance("KT_Eqn244", Less(ULTANALATTS, sulfur), MULT, SIGMAFMZM_NC_ULT, OUT_P_ULTANAL, c, true);
                analysisBalance("KT_Eqn245", Over(SULFANALATTS), MSULF, SIGMAFMZM_NC_SULF, OUT_P_SULFANAL, c, true);
            });
            x.each(Over(GENANALCOMPS), [&](const char* c) {
                analysisBalance("KT_Eqn246", Over(GENANALATTS), MGEN, SIGMAFMZM_NC_GEN, OUT_P_GENANAL, c, false);
            });

            x.eq("KT_Eqn247", Equals(SUM_NC, Sigma(Over(NCSOLIDS), [&](const char* c) { return at(M_NC, c); })));
            // Together with KT_Eqn247 this makes the outlet mass fractions add up to 1 whenever
            // SUM_NC is not zero.
            x.each(Over(NCSOLIDS),
                   [&](const char* c) { x.eq("KT_Eqn248", Equals(at(M_NC, c), Times(at(OUT_P_ZM_NC, c), SUM_NC))); });
            if (psd)
                x.each(kt::UpTo(NINTERVALSNC), [&](int k) {
                    x.eq("KT_Eqn249", Equals(at(WM_NC, k), Times(at(OUT_P_PSD_NC, k), SUM_NC)));
                });
            // The algebraic partner of analysisBalance: it ties the held attribute mass to the
            // outlet analysis, treating the contents as mixed. Each call must use the same
            // attribute set and basis as its balance. For M_NC 200, 20 per cent dry and 10 per
            // cent moisture, the holdup is 36.
            auto analysisHoldup = [&](const char* name, auto&& atts, auto& held, auto& out, const char* c, bool onDry) {
                x.each(atts, [&](const char* t) {
                    auto mass = Times(at(out, c, t), at(M_NC, c));
                    if (onDry) x.eq(name, Equals(at(held, c, t), Times(0.01, Times(mass, dry(c)))));
                    else x.eq(name, Equals(at(held, c, t), Times(0.01, mass)));
                });
            };
            x.each(Over(PROXANALCOMPS), [&](const char* c) {
                x.eq("KT_Eqn250", Equals(at(MPROX, c, "MOISTURE"), Times(0.01, Times(moisture(c), at(M_NC, c)))));
                analysisHoldup("KT_Eqn251", Less(PROXANALATTS, ashAndMoisture), MPROX, OUT_P_PROXANAL, c, true);
                analysisHoldup("KT_Eqn252", Less(ULTANALATTS, sulfur), MULT, OUT_P_ULTANAL, c, true);
                analysisHoldup("KT_Eqn253", Over(SULFANALATTS), MSULF, OUT_P_SULFANAL, c, true);
            });
            x.each(Over(GENANALCOMPS),
                   [&](const char* c) { analysisHoldup("KT_Eqn254", Over(GENANALATTS), MGEN, OUT_P_GENANAL, c, false); });
            // The factor 0.001 bridges the units of holdup and density: SUM_NC 500 with RHOM_NC 2
            // gives VNC 0.25. The molar CI counterpart, KT_Eqn287, has no such factor.
            x.eq("KT_Eqn255", Equals(VNC, Divide(Times(0.001, SUM_NC), RHOM_NC)));
        }

        // This return ends the whole statement, so anything that must also hold without CI solids
        // has to be written above it.
        if (none == x.read(CISOLID)) {
            x.eq("KT_Eqn256", Equals(SUM_CI, 0));
            x.eq("KT_Eqn257", Equals(VCI, 0));
            return;
        }
        kt::call<KTProc_PDENS_MOL_CISOL>(x, "KT_Eqn258", 189353496, 1, kt::ptr(CISOLIDS), [&](auto& a) {
            a.ref(T);
            a.ref(P);
            a.vector(Over(CISOLIDS), [&](const char* c) { return at(OUT_P_Z_CI, c); });
            a.ref(RHO_CI);
        });
        byPhases([&](int form, auto& f, auto& w, auto& h) {
            static const char* const names[] = {"KT_Eqn259", "KT_Eqn260", "KT_Eqn261"};
            x.each(Over(CISOLID), [&](int i) {
                auto ncMass = Sigma(Over(NCSOLID), [&](int n) { return at(OUT_P_FM_NC, n); });
                // The CI form of the same outlet rule, but solved for a molar flow: the mass total
                // is multiplied by SUM_CI in moles. With fluid 60, NC 30, MW_CI 50, SUM_CI 2 and a
                // total holdup of 1000, the flow is (60 + 30 + 10) * 2 / 1000 = 0.2.
                x.eq(names[form],
                     Equals(at(OUT_P_F_CI, i),
                            Divide(Times(Plus(Plus(Times(f, w), ncMass), Times(at(OUT_P_F_CI, i), at(MW_CI, i))), SUM_CI),
                                   Plus(Plus(Times(h, w), Times(SUM_CI, at(MW_CI, i))), SUM_NC))));
            });
        });
        x.each(Over(CISOLIDS), [&](const char* c) {
            x.each(Over(CISOLID), [&](int i) {
                // This balance is in moles, unlike the NC one, so no molar weight appears.
                x.eq("KT_Eqn262", Equals(perHour(Der(at(M_CI, c))),
                                         Minus(at(SIGMAFZ_CI, c), Times(at(OUT_P_F_CI, i), at(OUT_P_Z_CI, c)))));
            });
        });
        // The interval balances and holdups take the molar weight of substream 1.
        const bool psd = x.read(PSDCI) == 1;
        if (psd)
            x.each(kt::UpTo(NINTERVALSCI), [&](int k) {
                x.each(Over(CISOLID), [&](int i) {
                    // WM_CI is a mass, so the molar outlet flow is multiplied by the molar weight
                    // first: flow 0.2, weight 50 and an interval fraction of 0.3 remove 3.
                    x.eq("KT_Eqn263", Equals(perHour(Der(at(WM_CI, k))),
                                             Minus(at(SIGMAFPSD_CI, k),
                                                   Times(Times(at(OUT_P_F_CI, i), at(MW_CI, 1)), at(OUT_P_PSD_CI, k)))));
                });
            });
        for (const CiGroup& g : kCiGroups)
            x.each(Over(this->*g.comps), [&](const char* c) {
                x.each(Over(CAUSRATTS), [&](const char* t) {
                    x.each(Over(CISOLID), [&](int i) {
                        // Component moles leaving times MWS_CI give the component's mass flow,
                        // which then carries the attribute value. No 0.01 is applied, so these
                        // attributes are not treated as per cent like the NC analyses.
                        x.eq(g.balance, Equals(perHour(Der(at(this->*g.held, c, t))),
                                               Minus(at(this->*g.in, c, t),
                                                     Times(Times(at(OUT_P_F_CI, i), at(OUT_P_Z_CI, c)),
                                                           Times(at(MWS_CI, c), at(this->*g.out, c, t))))));
                    });
                });
            });
        x.eq("KT_Eqn274", Equals(SUM_CI, Sigma(Over(CISOLIDS), [&](const char* c) { return at(M_CI, c); })));
        x.each(Over(CISOLIDS),
               [&](const char* c) { x.eq("KT_Eqn275", Equals(at(M_CI, c), Times(at(OUT_P_Z_CI, c), SUM_CI))); });
        if (psd)
            x.each(kt::UpTo(NINTERVALSCI), [&](int k) {
                x.eq("KT_Eqn276", Equals(at(WM_CI, k), Times(Times(at(OUT_P_PSD_CI, k), SUM_CI), at(MW_CI, 1))));
            });
        for (const CiGroup& g : kCiGroups)
            x.each(Over(this->*g.comps), [&](const char* c) {
                x.each(Over(CAUSRATTS), [&](const char* t) {
                    // Must use the same molar weight and scale as the balance of the group, since
                    // both equations describe the same held amount.
                    x.eq(g.holdup, Equals(at(this->*g.held, c, t),
                                          Times(Times(at(this->*g.out, c, t), at(M_CI, c)), at(MWS_CI, c))));
                });
            });
        x.eq("KT_Eqn287", Equals(VCI, Divide(SUM_CI, RHO_CI)));
    });
}

// The template body lives in this source file, so each pass type used elsewhere needs its own
// explicit instantiation here, or linking fails.
template void KT_THERMEXDYNVOL::Solids(kt::CountPass<KT_THERMEXDYNVOL>&);
template void KT_THERMEXDYNVOL::Solids(kt::SymbolicPass<KT_THERMEXDYNVOL>&);
