// The reactor vessel's solid substreams, when present: non-conventional (NC) solids with their
// component attributes, conventional inert (CI) solids with the ten user attribute groups.
#include "kt_base.h"
#include "kt_procedures.h"
#include "reactorbase2.h"
#include "reactorbase2_ranges.h"

using namespace kt::op;

namespace {

using kt::at;
using kt::Is;
using kt::mem;
using kt::Over;
using kt::sets::Less;
using kt::reactor::NotFixed;

// One user attribute group of the CI components: its components, its outlet attributes, the
// port's member and its holdup, with the names of its statements in the five places it appears.
using Rb2 = KT_REACTORBASE2;
// The member pointer types are taken from group 1, so a group fits this table only if its four
// members have the same types as group 1's. The loops in CiSolids bind these pointers to the
// reactor or to a port.
struct CiGroup {
    decltype(Rb2::CAUSR1COMPS) Rb2::*comps;
    decltype(Rb2::CAUSR1_OUT) Rb2::*out;
    // One pointer serves both sides: it is applied to a feed's port when solids are mixed and to
    // the product port when they leave.
    decltype(KT_APPORT::CAUSR1) KT_APPORT::*port;
    decltype(Rb2::MCAUSR1) Rb2::*held;
    // A run uses either copied or mixed, by the number of feeds, and then passed for flow-through
    // or balance and value for the stirred tank.
    const char* copied;   // one feed
    const char* mixed;    // several feeds
    const char* passed;   // flow-through
    const char* balance;  // stirred tank
    const char* value;    // stirred tank
};

// The group letter is pasted into the member names and the numbers become statement names: group A
// with 431 gives CAUSRACOMPS and "KT_Eqn431". The ten groups take consecutive names in each
// family, such as 426 to 435, and the numbers between families belong to statements written out in
// CiSolids.
#define KT_CI_GROUP(G, N1, N2, N3, N4, N5)                                                                   \
    {&Rb2::CAUSR##G##COMPS, &Rb2::CAUSR##G##_OUT, &KT_APPORT::CAUSR##G, &Rb2::MCAUSR##G, "KT_Eqn" #N1, "KT_Eqn" #N2, \
     "KT_Eqn" #N3, "KT_Eqn" #N4, "KT_Eqn" #N5}
// clang-format off
const CiGroup kCiGroups[] = {
    KT_CI_GROUP(1, 426, 437, 448, 465, 479), KT_CI_GROUP(2, 427, 438, 449, 466, 480),
    KT_CI_GROUP(3, 428, 439, 450, 467, 481), KT_CI_GROUP(4, 429, 440, 451, 468, 482),
    KT_CI_GROUP(5, 430, 441, 452, 469, 483), KT_CI_GROUP(A, 431, 442, 453, 470, 484),
    KT_CI_GROUP(B, 432, 443, 454, 471, 485), KT_CI_GROUP(C, 433, 444, 455, 472, 486),
    KT_CI_GROUP(D, 434, 445, 456, 473, 487), KT_CI_GROUP(E, 435, 446, 457, 474, 488),
};
// clang-format on
#undef KT_CI_GROUP

}  // namespace

// Feed mixing comes first and sets the FM_NCIN, ZM_NCIN and attribute _OUT variables; the reactor
// type then decides how these reach the product port. Flows here are by mass and analyses are in
// per cent. Both passes run this same body, so a statement added here appears in the counting as
// well as the symbolic pass.
template <class Pass>
void KT_REACTORBASE2::NcSolids(Pass& x)
{
    auto& out = OUT_P;
    auto& feeds = (*IN_F);
    // The single-feed branch tests the port for null because it dereferences it directly; the sums
    // go through kt::mem instead.
    auto feed = [&](const char* j) { return at(feeds.CONNECTION, j); };
    const char* rt = x.read(RTYPE);
    const char* v = x.read(VALIDPHASES);
    const bool psd = x.read(PSDNC) == 1;
    // Turns a derivative per model time unit into a rate per hour, to match the flows. With
    // TIMESCALER 60 the factor is 60, so a holdup growing by 2 per time unit gives 120 per hour.
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
    // The factor is the same as in perHour but serves the other way round: it turns TAU from hours
    // into model time units. With TIMESCALER 60, a TAU of 0.5 delays by 30 time units.
    auto delayed = [&](auto&& what) { return Delay(what, Times(TAU, Divide(3600, TIMESCALER))); };
    // 1 - 0.01 moisture: the dry share of an analysis in per cent.
    auto dry = [&](auto&& moisture) { return Minus(1, Times(0.01, moisture)); };
    // The port arrays carry a leading substream index, and these helpers fix it at 1. The
    // reactor's own arrays, such as ZM_NCOUT, have no such index.
    auto outFlow = [&] { return at(out.FM_NC, 1); };
    auto outZ = [&](const char* c) { return at(out.ZM_NC, 1, c); };
    auto feedFlow = [&](const char* j) { return at(mem(feed(j), &KT_APPORT::FM_NC), 1); };
    auto feedZ = [&](const char* j, const char* c) { return at(mem(feed(j), &KT_APPORT::ZM_NC), 1, c); };
    // Flow of one component after mixing and reaction. In the stirred tank this is the term that
    // adds to the holdup, while outFlow() times outZ(c) drains it; in flow-through reactors the
    // two are set equal.
    auto leaving = [&](const char* c) { return Times(FM_NCOUT, at(ZM_NCOUT, c)); };
    auto moistureOut = [&](const char* c) { return at(PROXANAL_OUT, c, "MOISTURE"); };
    auto moistureOfProduct = [&](const char* c) { return at(out.PROXANAL, 1, c, "MOISTURE"); };
    auto moistureOfFeed = [&](const char* j, const char* c) {
        return at(mem(feed(j), &KT_APPORT::PROXANAL), 1, c, "MOISTURE");
    };
    // The set is needed to build the filter below, so without it the pass fails before any
    // statement is issued.
    auto* analysed = kt::ptr(PROXANALCOMPS);
    if (!analysed) return x.fail();
    // This one filter drives the proximate, ultimate and sulfur attributes alike, so a component
    // outside PROXANALCOMPS gets statements for none of the three. The general attributes run over
    // GENANALCOMPS and do not pass through the filter.
    const NotFixed<KT_STRINGSET> attributed{analysed, &BLKNCATTR};
    // These names are taken out of the general attribute loops because moisture, ash and sulfur
    // have statements of their own. Left in, they would be given a second equation for the same
    // variable.
    static const kt::ConstantSet<KT_StrSetValue> ashAndMoisture("ASH\"MOISTURE\"");
    static const kt::ConstantSet<KT_StrSetValue> sulfur("SULFUR\"");

    // Enthalpy and density of the product's substream from its composition and analyses.
    auto properties = [&](auto* proc, const char* name, int key, auto&& output) {
        using Proc = std::remove_pointer_t<decltype(proc)>;
        // The order in which arguments are added is the order of the procedure's parameters:
        // temperature, pressure, composition, four analysis matrices, then the output. Enthalpy
        // and density share the list and differ only in procedure, name, key and output.
        kt::call<Proc>(x, name, key, 1, kt::ptr(NCSOLIDS), [&](auto& a) {
            a.ref(T);
            a.ref(P);
            a.vector(Over(out.NCLIST), [&](const char* c) { return outZ(c); });
            auto analysis = [&](auto& comps, auto& atts, auto& array) {
                a.matrix(Over(comps), Over(atts), [&](const char* c, const char* t) { return at(array, 1, c, t); });
            };
            analysis(PROXANALCOMPS, PROXANALATTS, out.PROXANAL);
            analysis(ULTANALCOMPS, ULTANALATTS, out.ULTANAL);
            analysis(SULFANALCOMPS, SULFANALATTS, out.SULFANAL);
            analysis(GENANALCOMPS, GENANALATTS, out.GENANAL);
            a.ref(output);
        });
    };
    // The null pointer only carries the procedure type into the generic lambda, which strips the
    // pointer and never dereferences it.
    properties(static_cast<KTProc_PENTH_MASS_NCSOLID*>(nullptr), "KT_Eqn361", 192531520, at(out.HM_NC, 1));
    properties(static_cast<KTProc_PDENS_MASS_NCSOLID*>(nullptr), "KT_Eqn362", 192532496, RHOM_NC);

    // The factor 0.001 must agree with the one in KT_Eqn406, so that the held volume VNC equals
    // SUM_NC times this specific volume.
    x.eq("KT_Eqn363", Minus(at(out.VM_NC, 1), Divide(0.001, RHOM_NC)));
    x.eq("KT_Eqn364", Minus(at(out.T_NC, 1), T));
    x.eq("KT_Eqn365", Minus(at(FM_NCIN, 1), Sigma(Over(NCCONS), feedFlow)));
    // Flow-weighted mean enthalpy, kept as a product so that no division by the total flow
    // appears. Flows of 10 and 30 with enthalpies 2 and 6 give 200 / 40 = 5.
    x.eq("KT_Eqn366", Minus(Times(at(FM_NCIN, 1), HM_NCIN),
                            Sigma(kt::reactor::FeedSubstreams<true>{this}, [&](kt::reactor::FeedSubstream e) {
                                return Times(at(e.port->FM_NC, e.s), at(e.port->HM_NC, e.s));
                            })));

    // The feeds' solids mixed: copied from a single feed, else weighted by the feeds' flows.
    if (SetElementCount(x.read(NCCONS)) == 1) {
        x.each(Over(NCCONS), [&](const char* j) {
            KT_APPORT* port = feed(j);
            if (!port) return x.fail();
            // Only components that the reactor and the feed port both list get a copy statement,
            // since the port's composition is indexed by its own list.
            x.each(kt::Both(NCSOLIDS, port->NCLIST),
                   [&](const char* c) { x.eq("KT_Eqn367", Minus(at(ZM_NCIN, c), feedZ(j, c))); });
        });
        // Composition was copied to the inlet variable ZM_NCIN, but size distribution and
        // attributes go straight to the _OUT variables, which the reactor-type branches below
        // read.
        x.each(Over(NCCONS), [&](const char* j) {
            KT_APPORT* port = feed(j);
            if (!port) return x.fail();
            if (psd)
                x.each(kt::UpTo(NINTERVALSNC),
                       [&](int n) { x.eq("KT_Eqn369", Minus(at(PSD_NCOUT, n), at(port->PSD_NC, 1, n))); });
            x.each(attributed, [&](const char* c) {
                // The port's array takes the substream index 1 in front; the reactor's does not.
                // With one feed the attributes carry over unchanged, ash, moisture and sulfur
                // included, so no moisture correction or exclusion is needed.
                auto copy = [&](const char* name, auto& atts, auto& mine, auto& theirs) {
                    x.each(Over(atts), [&](const char* t) { x.eq(name, Minus(at(mine, c, t), at(theirs, 1, c, t))); });
                };
                copy("KT_Eqn370", PROXANALATTS, PROXANAL_OUT, port->PROXANAL);
                copy("KT_Eqn371", ULTANALATTS, ULTANAL_OUT, port->ULTANAL);
                copy("KT_Eqn372", SULFANALATTS, SULFANAL_OUT, port->SULFANAL);
            });
            x.each(Over(GENANALCOMPS), [&](const char* c) {
                x.each(Over(GENANALATTS), [&](const char* t) {
                    x.eq("KT_Eqn373", Minus(at(GENANAL_OUT, c, t), at(port->GENANAL, 1, c, t)));
                });
            });
        });
    } else {
        x.each(Over(NCSOLIDS), [&](const char* c) {
            // Composition of the combined feed, weighted by flow: 10 at fraction 0.2 and 30 at 0.6
            // give 20 / 40 = 0.5.
            x.eq("KT_Eqn368", Minus(Times(at(FM_NCIN, 1), at(ZM_NCIN, c)), Sigma(Over(NCCONS), [&](const char* j) {
                                        return Times(feedFlow(j), feedZ(j, c));
                                    })));
        });
        if (psd)
            x.each(kt::UpTo(NINTERVALSNC), [&](int n) {
                x.eq("KT_Eqn374", Minus(Times(FM_NCOUT, at(PSD_NCOUT, n)), Sigma(Over(NCCONS), [&](const char* j) {
                                            return Times(feedFlow(j), at(mem(feed(j), &KT_APPORT::PSD_NC), 1, n));
                                        })));
            });
        x.each(attributed, [&](const char* c) {
            // An attribute mixed on a moisture-free basis.
            auto mixedDry = [&](const char* name, auto&& atts, auto& mine, auto theirs) {
                // The attribute is weighted by dry mass. Take two feeds of 100 each: moisture 10
                // with attribute 50 carries 100 x 50 x 0.9 = 4500, and moisture 30 with attribute
                // 40 carries 2800. If 200 leaves at moisture 20, the result is 7300 / (200 x 0.8)
                // = 45.625.
                x.each(atts, [&](const char* t) {
                    x.eq(name, Minus(Times(leaving(c), Times(at(mine, c, t), dry(moistureOut(c)))),
                                     Sigma(Over(NCCONS), [&](const char* j) {
                                         return Times(
                                             Times(feedFlow(j), feedZ(j, c)),
                                             Times(at(mem(feed(j), theirs), 1, c, t), dry(moistureOfFeed(j, c))));
                                     })));
                });
            };
            // Moisture is balanced on the whole mass, not the dry mass, and its result feeds dry()
            // in the other attribute statements. If 10 enters at moisture 5 and 8 leaves, the
            // moisture becomes 50 / 8 = 6.25.
            x.eq("KT_Eqn375", Minus(Times(leaving(c), moistureOut(c)), Sigma(Over(NCCONS), [&](const char* j) {
                                        return Times(Times(feedFlow(j), feedZ(j, c)), moistureOfFeed(j, c));
                                    })));
            // Ash appears in both analyses. The ultimate one gets its ash from the mixing
            // statement KT_Eqn379, whose set leaves out only sulfur, and this line passes that
            // value to the proximate one.
            x.eq("KT_Eqn376", Minus(at(PROXANAL_OUT, c, "ASH"), at(ULTANAL_OUT, c, "ASH")));
            mixedDry("KT_Eqn377", Less(PROXANALATTS, ashAndMoisture), PROXANAL_OUT, &KT_APPORT::PROXANAL);
            // Total sulfur follows from the mixed sulfur forms instead of being mixed itself:
            // forms of 0.5, 1.0 and 0.3 give 1.8. This keeps the ultimate and sulfur analyses
            // consistent.
            x.eq("KT_Eqn378", Minus(at(ULTANAL_OUT, c, "SULFUR"),
                                    Sigma(Over(SULFANALATTS), [&](const char* t) { return at(SULFANAL_OUT, c, t); })));
            mixedDry("KT_Eqn379", Less(ULTANALATTS, sulfur), ULTANAL_OUT, &KT_APPORT::ULTANAL);
            mixedDry("KT_Eqn380", Over(SULFANALATTS), SULFANAL_OUT, &KT_APPORT::SULFANAL);
        });
        x.each(Over(GENANALCOMPS), [&](const char* c) {
            x.each(Over(GENANALATTS), [&](const char* t) {
                // General attributes are weighted by the component's whole mass, without the dry
                // share used for the other three analyses.
                x.eq("KT_Eqn381", Minus(Times(leaving(c), at(GENANAL_OUT, c, t)),
                                        Sigma(Over(NCCONS), [&](const char* j) {
                                            return Times(Times(feedFlow(j), feedZ(j, c)),
                                                         at(mem(feed(j), &KT_APPORT::GENANAL), 1, c, t));
                                        })));
            });
        });
    }

    // Flow-through: the product carries the mixed solids.
    if (Is(rt, "Instantaneous") || Is(rt, "PFR")) {
        if (psd)
            x.each(kt::UpTo(NINTERVALSNC),
                   [&](int n) { x.eq("KT_Eqn382", Minus(at(out.PSD_NC, 1, n), at(PSD_NCOUT, n))); });
        x.each(attributed, [&](const char* c) {
            // The two arrays come in the opposite order to copy above: the product port's first,
            // the reactor's second. Only the port's array is indexed by substream, so swapping the
            // arguments would misplace the index.
            auto pass = [&](const char* name, auto& atts, auto& theirs, auto& mine) {
                x.each(Over(atts), [&](const char* t) { x.eq(name, Minus(at(theirs, 1, c, t), at(mine, c, t))); });
            };
            pass("KT_Eqn383", PROXANALATTS, out.PROXANAL, PROXANAL_OUT);
            pass("KT_Eqn384", ULTANALATTS, out.ULTANAL, ULTANAL_OUT);
            pass("KT_Eqn385", SULFANALATTS, out.SULFANAL, SULFANAL_OUT);
        });
        x.each(Over(GENANALCOMPS), [&](const char* c) {
            x.each(Over(GENANALATTS),
                   [&](const char* t) { x.eq("KT_Eqn386", Minus(at(out.GENANAL, 1, c, t), at(GENANAL_OUT, c, t))); });
        });
        x.each(Over(NCSOLIDS), [&](const char* c) { x.eq("KT_Eqn387", Minus(outZ(c), at(ZM_NCOUT, c))); });
        x.eq("KT_Eqn388", Minus(outFlow(), FM_NCOUT));
    }

    // The stirred tank holds solids, so the product's composition and attributes come from holdups
    // and their derivatives, not from the mixed values directly.
    if (Is(rt, "CSTR")) {
        // The solid leaves with the slurry in proportion to its share of the held mass.
        auto share = [&](const char* name, auto&& fluidOut, auto&& fluidHeld) {
            // The outlet flow stands on both sides, since the solid is part of the total it takes
            // a share of. With 90 of fluid leaving, 900 held, 100 of this solid held and no inert
            // solid, the flow is 10: (90 + 10) x 100 / 1000. An empty solid holdup gives zero
            // flow, and the total held mass must not be zero.
            x.eq(name, Minus(outFlow(),
                             Divide(Times(Plus(Plus(fluidOut, outFlow()),
                                               Sigma(kt::Both(out.CISET, CISOLID),
                                                     [&](int s) { return Times(at(out.F_CI, s), at(MW_CI, s)); })),
                                          SUM_NC),
                                    Plus(Plus(fluidHeld,
                                              Times(SUM_CI, Sigma(Over(CISOLID), [&](int s) { return at(MW_CI, s); }))),
                                         SUM_NC))));
        };
        // Molar flow and holdup times molecular weight give masses that can be added to the
        // solid's. The liquid counted depends on the phases: the whole contents, the first liquid
        // when free water is present, or the total liquid beside a vapor. Vapor-Liquid-FreeWater
        // therefore goes with Liquid-FreeWater, not with Vapor-Liquid-Liquid.
        if (Is(v, "Liquid-Only"))
            share("KT_Eqn389", Times(out.F, MWL), Times(M, MWL));
        else if (Is(v, "Liquid-FreeWater") || Is(v, "Vapor-Liquid-FreeWater"))
            share("KT_Eqn390", Times(out.F, MWL1), Times(ML1, MWL1));
        else if (Is(v, "Vapor-Liquid") || Is(v, "Vapor-Liquid-Liquid"))
            share("KT_Eqn391", Times(FL_OUT, MWL), Times(ML, MWL));

        x.each(Over(NCSOLIDS), [&](const char* c) {
            // The holdup's rate plus outflow minus inflow is zero. With 12 entering and 10 drawn
            // off, M_NC grows by 2 per hour.
            x.eq("KT_Eqn392", Plus(perHour(Der(at(M_NC, c))), Minus(Times(outFlow(), outZ(c)), leaving(c))));
        });
        if (psd)
            x.each(kt::UpTo(NINTERVALSNC), [&](int n) {
                // Size intervals are balanced as masses WM_NC; KT_Eqn409 turns them back into the
                // product's distribution.
                x.eq("KT_Eqn393", Plus(perHour(Der(at(WM_NC, n))), Minus(Times(outFlow(), at(out.PSD_NC, 1, n)),
                                                                          Times(FM_NCOUT, at(PSD_NCOUT, n)))));
            });
        x.each(attributed, [&](const char* c) {
            // Moisture is balanced on the whole mass, and the 0.01 makes MPROX a held mass
            // although the attribute is in per cent.
            x.eq("KT_Eqn394", Minus(perHour(Der(at(MPROX, c, "MOISTURE"))),
                                    Times(0.01, Minus(Times(leaving(c), moistureOut(c)),
                                                      Times(Times(outFlow(), outZ(c)), moistureOfProduct(c))))));
            // Ties the held moisture back to the product's analysis: 200 held at moisture 10 makes
            // MPROX 20.
            x.eq("KT_Eqn395", Minus(at(MPROX, c, "MOISTURE"), Times(0.01, Times(moistureOfProduct(c), at(M_NC, c)))));
            // The held attribute on a moisture-free basis, its balance then its value, per attribute.
            auto held = [&](const char* balance, const char* value, auto&& atts, auto& holdup, auto& mine,
                            auto& theirs) {
                // The balance fixes how the held amount changes and the value statement reads the
                // product's attribute out of it, so the two must use the same basis and the same
                // 0.01.
                x.each(atts, [&](const char* t) {
                    x.eq(balance,
                         Minus(perHour(Der(at(holdup, c, t))),
                               Times(0.01, Minus(Times(leaving(c), Times(at(mine, c, t), dry(moistureOut(c)))),
                                                 Times(Times(outFlow(), outZ(c)),
                                                       Times(at(theirs, 1, c, t), dry(moistureOfProduct(c))))))));
                    // For 200 held at moisture 10 and attribute 50, the held amount is 0.01 x 50 x
                    // 200 x 0.9 = 90.
                    x.eq(value, Minus(at(holdup, c, t), Times(0.01, Times(Times(at(theirs, 1, c, t), at(M_NC, c)),
                                                                          dry(moistureOfProduct(c))))));
                });
            };
            // The exclusions match those used when the feeds are mixed, because ash and sulfur are
            // again closed by statements of their own below.
            held("KT_Eqn396", "KT_Eqn397", Less(PROXANALATTS, ashAndMoisture), MPROX, PROXANAL_OUT, out.PROXANAL);
            held("KT_Eqn398", "KT_Eqn399", Less(ULTANALATTS, sulfur), MULT, ULTANAL_OUT, out.ULTANAL);
            held("KT_Eqn400", "KT_Eqn401", Over(SULFANALATTS), MSULF, SULFANAL_OUT, out.SULFANAL);
            // Flow-through reactors get the product's ash and sulfur by copying. Here they are
            // recomputed from the product's own analyses: proximate ash from the ultimate
            // analysis, and total sulfur from its forms.
            x.eq("KT_Eqn402", Minus(at(out.PROXANAL, 1, c, "ASH"), at(out.ULTANAL, 1, c, "ASH")));
            x.eq("KT_Eqn403", Minus(at(out.ULTANAL, 1, c, "SULFUR"), Sigma(Over(SULFANALATTS), [&](const char* t) {
                                        return at(out.SULFANAL, 1, c, t);
                                    })));
        });
        x.each(Over(GENANALCOMPS), [&](const char* c) {
            x.each(Over(GENANALATTS), [&](const char* t) {
                // Balance and value pair like the one above, but on the whole mass with no dry
                // share, as in the mixing of these attributes.
                x.eq("KT_Eqn404",
                     Minus(perHour(Der(at(MGEN, c, t))),
                           Times(0.01, Minus(Times(leaving(c), at(GENANAL_OUT, c, t)),
                                             Times(Times(outFlow(), outZ(c)), at(out.GENANAL, 1, c, t))))));
                x.eq("KT_Eqn405", Minus(at(MGEN, c, t), Times(0.01, Times(at(out.GENANAL, 1, c, t), at(M_NC, c)))));
            });
        });
        // With SUM_NC 500 and RHOM_NC 2 the solid takes up 0.001 x 500 / 2 = 0.25.
        x.eq("KT_Eqn406", Minus(VNC, Divide(Times(0.001, SUM_NC), RHOM_NC)));
        // Together with KT_Eqn408 this makes the product's mass fractions add up to one whenever
        // some solid is held, so no separate summation statement is written.
        x.eq("KT_Eqn407", Minus(SUM_NC, Sigma(Over(NCSOLIDS), [&](const char* c) { return at(M_NC, c); })));
        x.each(Over(NCSOLIDS), [&](const char* c) { x.eq("KT_Eqn408", Minus(at(M_NC, c), Times(outZ(c), SUM_NC))); });
        if (psd)
            x.each(kt::UpTo(NINTERVALSNC),
                   [&](int n) { x.eq("KT_Eqn409", Minus(at(WM_NC, n), Times(at(out.PSD_NC, 1, n), SUM_NC))); });
    } else if (Is(rt, "PFR")) {
        // Plug flow reaches this branch after the flow-through copies above, so it has both. The
        // delay applies to the mixed feed's composition and enthalpy, taken one residence time
        // earlier.
        x.each(Over(NCSOLIDS),
               [&](const char* c) { x.eq("KT_Eqn410", Minus(at(ZM_NCDELAY, c), delayed(at(ZM_NCIN, c)))); });
        x.eq("KT_Eqn411", Minus(at(HM_NCDELAY, 1), delayed(HM_NCIN)));
    }
}

// Runs in the same stages as NcSolids, but flows, fractions and holdups are molar, so molecular
// weights come in wherever a mass is needed. The attributes carry no moisture correction and no
// per cent factor.
template <class Pass>
void KT_REACTORBASE2::CiSolids(Pass& x)
{
    auto& out = OUT_P;
    auto& feeds = (*IN_F);
    auto feed = [&](const char* j) { return at(feeds.CONNECTION, j); };
    const char* rt = x.read(RTYPE);
    const char* v = x.read(VALIDPHASES);
    const bool psd = x.read(PSDCI) == 1;
    auto perHour = [&](auto&& derivative) { return Times(derivative, Divide(3600, TIMESCALER)); };
    auto delayed = [&](auto&& what) { return Delay(what, Times(TAU, Divide(3600, TIMESCALER))); };
    auto outFlow = [&] { return at(out.F_CI, 1); };
    auto outZ = [&](const char* c) { return at(out.Z_CI, 1, c); };
    auto feedFlow = [&](const char* j) { return at(mem(feed(j), &KT_APPORT::F_CI), 1); };
    auto feedZ = [&](const char* j, const char* c) { return at(mem(feed(j), &KT_APPORT::Z_CI), 1, c); };
    auto leaving = [&](const char* c) { return Times(F_CIOUT, at(Z_CIOUT, c)); };
    KT_COMPONENTLISTNAME* list = kt::ptr(CISOLIDS);
    // The vector follows the port's own component list, which may differ between feeds. A missing
    // port fails the pass; the product port passed as &out cannot be null.
    auto composition = [&](auto& a, KT_APPORT* port) {
        if (!port) return x.fail();
        a.vector(Over(port->CILIST), [&](const char* c) { return at(port->Z_CI, 1, c); });
    };

    // The product substream's enthalpy, density and molecular weight, then its molar volume.
    kt::call<KTProc_PENTH_MOL_CISOL>(x, "KT_Eqn414", 192599952, 1, list, [&](auto& a) {
        a.ref(T);
        a.ref(P);
        composition(a, &out);
        a.ref(at(out.H_CI, 1));
    });
    kt::call<KTProc_PDENS_MOL_CISOL>(x, "KT_Eqn415", 192600568, 1, list, [&](auto& a) {
        a.ref(T);
        a.ref(P);
        composition(a, &out);
        a.ref(RHO_CI);
    });
    // Molecular weight depends on composition alone, so no temperature or pressure is passed. The
    // result, MW_CI at index 1, converts the product's molar flow and holdup to mass further down.
    kt::call<KTProc_PMOLWEIGHT>(x, "KT_Eqn416", 192601112, 0, list, [&](auto& a) {
        composition(a, &out);
        a.ref(at(MW_CI, 1));
    });
    // A plain reciprocal of the molar density, without the 0.001 of the NC solids: a density of 20
    // gives 0.05.
    x.each(Over(out.CISET), [&](int s) { x.eq("KT_Eqn417", Minus(at(out.V_CI, s), Divide(1, RHO_CI))); });
    // Each feed's molecular weight, one call per feed, and the components'.
    x.each(Over(CICONS), [&](const char* j) {
        // These feed values are needed when size distributions are mixed, where each feed's molar
        // flow has to be turned into mass.
        kt::call<KTProc_PMOLWEIGHT>(x, "KT_Eqn418", 192601976, 0, list, [&](auto& a) {
            composition(a, feed(j));
            a.ref(at(MWIN_CI, j));
        });
    });
    // One weight per component, as opposed to the mixture weight above; the attribute statements
    // use it through weighted().
    kt::call<KTProc_PMOLWEIGHTS>(x, "KT_Eqn419", 192602432, 0, list, [&](auto& a) {
        a.vector(Over(CISOLIDS), [&](const char* c) { return at(MWS_CI, c); });
    });

    x.eq("KT_Eqn420", Minus(at(out.T_CI, 1), T));
    x.eq("KT_Eqn421", Minus(at(F_CIIN, 1), Sigma(Over(CICONS), feedFlow)));
    x.eq("KT_Eqn422", Minus(Times(at(F_CIIN, 1), H_CIIN),
                            Sigma(kt::reactor::FeedSubstreams<false>{this}, [&](kt::reactor::FeedSubstream e) {
                                return Times(at(e.port->F_CI, e.s), at(e.port->H_CI, e.s));
                            })));

    // A group's attribute as a mass flow: the component's molecular weight times the attribute.
    auto weighted = [&](const char* c, auto&& attribute) { return Times(at(MWS_CI, c), attribute); };
    // Binds the group's component set to this reactor and visits each pair of component and
    // attribute. A group without components issues no statements.
    auto eachOf = [&](const CiGroup& g, auto&& f) {
        x.each(Over(this->*g.comps), [&](const char* c) { x.each(Over(CAUSRATTS), [&](const char* t) { f(c, t); }); });
    };
    if (SetElementCount(x.read(CICONS)) == 1) {
        x.each(Over(CICONS), [&](const char* j) {
            KT_APPORT* port = feed(j);
            if (!port) return x.fail();
            x.each(kt::Both(CISOLIDS, port->CILIST),
                   [&](const char* c) { x.eq("KT_Eqn423", Minus(at(Z_CIIN, c), feedZ(j, c))); });
        });
        x.each(Over(CICONS), [&](const char* j) {
            KT_APPORT* port = feed(j);
            if (!port) return x.fail();
            if (psd)
                x.each(kt::UpTo(NINTERVALSCI),
                       [&](int k) { x.eq("KT_Eqn425", Minus(at(PSD_CIOUT, k), at(port->PSD_CI, 1, k))); });
            // The attributes go directly to the group's _OUT arrays, while the composition above
            // went to Z_CIIN.
            for (const CiGroup& g : kCiGroups)
                eachOf(g, [&](const char* c, const char* t) {
                    x.eq(g.copied, Minus(at(this->*g.out, c, t), at(port->*g.port, 1, c, t)));
                });
        });
    } else {
        x.each(Over(CISOLIDS), [&](const char* c) {
            x.eq("KT_Eqn424", Minus(Times(at(F_CIIN, 1), at(Z_CIIN, c)), Sigma(Over(CICONS), [&](const char* j) {
                                        return Times(feedFlow(j), feedZ(j, c));
                                    })));
        });
        if (psd)
            x.each(kt::UpTo(NINTERVALSCI), [&](int k) {
                // Size distribution is by mass, so molar flows are multiplied by molecular weights
                // first. Feeds of 2 at weight 50 with share 0.4 and 1 at weight 100 with share 0.2
                // carry 40 + 20; over an outlet mass of 200 that is 0.3.
                x.eq("KT_Eqn436", Minus(Times(Times(F_CIOUT, at(MW_CI, 1)), at(PSD_CIOUT, k)),
                                        Sigma(Over(CICONS), [&](const char* j) {
                                            return Times(Times(feedFlow(j), at(MWIN_CI, j)),
                                                         at(mem(feed(j), &KT_APPORT::PSD_CI), 1, k));
                                        })));
            });
        for (const CiGroup& g : kCiGroups)
            eachOf(g, [&](const char* c, const char* t) {
                // The component's molecular weight stands on both sides, so it turns the terms
                // into mass flows without changing the mixed attribute.
                x.eq(g.mixed, Minus(Times(leaving(c), weighted(c, at(this->*g.out, c, t))),
                                    Sigma(Over(CICONS), [&](const char* j) {
                                        return Times(Times(feedFlow(j), feedZ(j, c)),
                                                     weighted(c, at(mem(feed(j), g.port), 1, c, t)));
                                    })));
            });
    }

    // Flow-through: the product carries the mixed solids.
    if (Is(rt, "Instantaneous") || Is(rt, "PFR")) {
        if (psd)
            x.each(kt::UpTo(NINTERVALSCI),
                   [&](int k) { x.eq("KT_Eqn447", Minus(at(out.PSD_CI, 1, k), at(PSD_CIOUT, k))); });
        for (const CiGroup& g : kCiGroups)
            eachOf(g, [&](const char* c, const char* t) {
                // The pointer that read the feeds' ports now selects the same array on the product
                // port.
                x.eq(g.passed, Minus(at(out.*g.port, 1, c, t), at(this->*g.out, c, t)));
            });
        x.each(Over(CISOLIDS), [&](const char* c) { x.eq("KT_Eqn458", Minus(outZ(c), at(Z_CIOUT, c))); });
        x.eq("KT_Eqn459", Minus(outFlow(), F_CIOUT));
    }

    if (Is(rt, "CSTR")) {
        // The substream leaves with the outlet mass in proportion to its moles per held mass.
        auto share = [&](const char* name, auto&& fluidOut, auto&& fluidHeld) {
            // The flow is molar but the share is taken of a mass, so SUM_CI alone multiplies the
            // outlet mass while SUM_CI times MW_CI enters the held mass. With 90 of fluid leaving,
            // 900 held, SUM_CI 2, weight 50 and no NC solid, the flow is (90 + 0.2 x 50) x 2 /
            // 1000 = 0.2.
            x.eq(name,
                 Minus(outFlow(),
                       Divide(Times(Plus(Plus(fluidOut, Sigma(Over(NCSOLID), [&](int s) { return at(out.FM_NC, s); })),
                                         Times(outFlow(), at(MW_CI, 1))),
                                    SUM_CI),
                              Plus(Plus(fluidHeld, Times(SUM_CI, at(MW_CI, 1))), SUM_NC))));
        };
        // The choice of liquid must match the one in NcSolids, since the two solids' shares refer
        // to the same outlet and the same contents.
        if (Is(v, "Liquid-Only"))
            share("KT_Eqn460", Times(out.F, MWL), Times(M, MWL));
        else if (Is(v, "Liquid-FreeWater") || Is(v, "Vapor-Liquid-FreeWater"))
            share("KT_Eqn461", Times(out.F, MWL1), Times(ML1, MWL1));
        else if (Is(v, "Vapor-Liquid") || Is(v, "Vapor-Liquid-Liquid"))
            share("KT_Eqn462", Times(FL_OUT, MWL), Times(ML, MWL));

        x.each(Over(CISOLIDS), [&](const char* c) {
            x.eq("KT_Eqn463", Plus(perHour(Der(at(M_CI, c))), Minus(Times(outFlow(), outZ(c)), leaving(c))));
        });
        if (psd)
            x.each(kt::UpTo(NINTERVALSCI), [&](int k) {
                // WM_CI is a mass, so both molar flows are multiplied by the molecular weight at
                // index 1.
                x.eq("KT_Eqn464", Plus(perHour(Der(at(WM_CI, k))),
                                       Minus(Times(Times(outFlow(), at(MW_CI, 1)), at(out.PSD_CI, 1, k)),
                                             Times(Times(F_CIOUT, at(MW_CI, 1)), at(PSD_CIOUT, k)))));
            });
        for (const CiGroup& g : kCiGroups)
            eachOf(g, [&](const char* c, const char* t) {
                // Same sign pattern as the component balance, with each term a mass flow times the
                // attribute, so the holdup is the attribute's total over the held mass.
                x.eq(g.balance, Plus(perHour(Der(at(this->*g.held, c, t))),
                                     Minus(Times(Times(outFlow(), outZ(c)), weighted(c, at(out.*g.port, 1, c, t))),
                                           Times(leaving(c), weighted(c, at(this->*g.out, c, t))))));
            });
        // Held moles over molar density, so unlike VNC this needs no further factor.
        x.eq("KT_Eqn475", Minus(VCI, Divide(SUM_CI, RHO_CI)));
        x.eq("KT_Eqn476", Minus(SUM_CI, Sigma(Over(CISOLIDS), [&](const char* c) { return at(M_CI, c); })));
        x.each(Over(CISOLIDS), [&](const char* c) { x.eq("KT_Eqn477", Minus(at(M_CI, c), Times(outZ(c), SUM_CI))); });
        if (psd)
            x.each(kt::UpTo(NINTERVALSCI), [&](int k) {
                // A share of 0.3 with 2 moles held at weight 50 gives an interval mass of 30.
                x.eq("KT_Eqn478", Minus(at(WM_CI, k), Times(Times(at(out.PSD_CI, 1, k), SUM_CI), at(MW_CI, 1))));
            });
        // A second pass over the groups keeps the statements in the order of their names: the
        // balances 465 to 474, the totals 475 to 478, then these values.
        for (const CiGroup& g : kCiGroups)
            eachOf(g, [&](const char* c, const char* t) {
                // An attribute of 0.2 on 3 moles at component weight 100 gives a held amount of
                // 60, the same mass basis as in the balance.
                x.eq(g.value, Minus(at(this->*g.held, c, t),
                                    Times(Times(at(out.*g.port, 1, c, t), at(M_CI, c)), at(MWS_CI, c))));
            });
    } else if (Is(rt, "PFR")) {
        // Composition and enthalpy of the mixed feed are delayed by the residence time, next to
        // the undelayed product copies issued above for plug flow.
        x.each(Over(CISOLIDS),
               [&](const char* c) { x.eq("KT_Eqn489", Minus(at(Z_CIDELAY, c), delayed(at(Z_CIIN, c)))); });
        x.eq("KT_Eqn490", Minus(at(H_CIDELAY, 1), delayed(H_CIIN)));
    }
}

// The template bodies live in this source file, so code elsewhere can link only to the pass types
// instantiated here. A new pass type needs a line for each of the two methods.
template void KT_REACTORBASE2::NcSolids(kt::CountPass<KT_REACTORBASE2>&);
template void KT_REACTORBASE2::NcSolids(kt::SymbolicPass<KT_REACTORBASE2>&);
template void KT_REACTORBASE2::CiSolids(kt::CountPass<KT_REACTORBASE2>&);
template void KT_REACTORBASE2::CiSolids(kt::SymbolicPass<KT_REACTORBASE2>&);
