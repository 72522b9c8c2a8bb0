// The Diener-Schmidt method: conformance over its options, counts, ordinals, the two integration
// calls, the streams of its slip, momentum and critical-flow statements, and their physics.
#include "psv_diener.h"
#include "relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PSV_DIENER";

// Each ModelConfig becomes a test of its own, so a failure points to one combination of options
// instead of stopping a loop over all of them.
class PsvDienerConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PsvDienerConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
// GoogleTest needs names that are unique within the suite and made of plain identifier characters,
// so the name is derived from each configuration's what text. Two configurations with the same
// text would clash.
INSTANTIATE_TEST_SUITE_P(Configurations, PsvDienerConforms, ::testing::ValuesIn(IntegralConfigurations(true)),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// 38 + 2n for two phases; the electrolyte flash binds its rates and the apparent inlet; two
// liquids bind three more members and mix them (four more statements); no flash for one phase.
TEST(PsvDiener, CountsByConfiguration)
{
    // Builds the option list for one row. The polymer options are appended only on request, so the
    // other rows run with POLYMERPROP and SEGMENTS left unset.
    auto with = [](const char* phases, const char* trueComps, const char* sigma, bool polymer) {
        Pairs p{{"VALIDPHASES", phases}, {"TRUECOMPS", trueComps}, {"CONSTANTSIGMA", sigma}};
        if (polymer) p.insert(p.end(), {{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2}"}});
        return p;
    };
    // Each row gives the fixed part and then the factor of n, so {38, 2} is 38 + 2n. The first two
    // rows differ only in CONSTANTSIGMA and agree, because the option swaps one ZETA_FORM
    // statement for another and adds none. TRUECOMPS raises the factor from 2 to 3 for
    // Vapor-Liquid but leaves it at 2 with two liquids. Polymer increments are kept as sums: 8 for
    // Vapor-Liquid with apparent components, 4 with true components or vapor alone.
    ExpectCounts(kModel, {
                             {with("Vapor-Liquid", "No", "No", false), 38, 2},
                             {with("Vapor-Liquid", "No", "Yes", false), 38, 2},
                             {with("Vapor-Liquid", "Yes", "No", false), 39, 3},
                             {with("Vapor-Liquid-Liquid", "No", "No", false), 46, 2},
                             {with("Vapor-Liquid-Liquid", "Yes", "yes", false), 47, 2},
                             {with("Vapor-Only", "No", "No", false), 28, 1},
                             {with("Liquid-Only", "Yes", "No", false), 29, 1},
                             {with("Vapor-Liquid", "No", "No", true), 38 + 8, 2},
                             {with("Vapor-Liquid", "Yes", "No", true), 39 + 4, 3},
                             {with("Vapor-Only", "No", "No", true), 28 + 4, 1},
                         });
}

TEST(PsvDiener, OrdinalsAndDefaults)
{
    struct Case {
        Pairs sets;
        std::vector<int> tail;  // after ZIN's defaults (20), pass 1 included
    };
    // Ordinals 26 to 29 are common to the polymer cases. Vapor-Liquid then adds 30 and 31,
    // Vapor-Liquid-Liquid adds 32 and 33 in their place, and Liquid-Only adds neither. TRUECOMPS
    // brings in 21 to 25 instead. The closing 7, 8, 9 come after larger numbers, so the lists
    // follow the order of the listing and must not be sorted.
    const std::vector<Case> cases{
        {{{"VALIDPHASES", "Vapor-Liquid"}}, {26, 27, 7, 8, 9}},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}}, {21, 22, 23, 24, 25, 26, 27, 7, 8, 9}},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}}, {26, 27, 28, 29, 30, 31, 7, 8, 9}},
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"POLYMERPROP", "Yes"}}, {26, 27, 28, 29, 32, 33, 7, 8, 9}},
        {{{"VALIDPHASES", "Liquid-Only"}, {"POLYMERPROP", "Yes"}}, {26, 27, 28, 29, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, kt_test::MakeConfig("c", {"A", "B", "C", "D"}, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        std::vector<int> ordinals = kt_test::AssignmentOrdinals(r.run->Listing());
        // The search runs backwards because 20 can occur once per component. The base() of the
        // reverse iterator found is the element just after the last 20: from ..., 20, 20, 26, 27,
        // 7, 8, 9 the tail is 26, 27, 7, 8, 9.
        auto last = std::find(ordinals.rbegin(), ordinals.rend(), 20);
        // Without a 20, base() would be the start of the list and the whole listing would be
        // compared as the tail.
        ASSERT_NE(last, ordinals.rend());
        EXPECT_EQ(std::vector<int>(last.base(), ordinals.end()), c.tail) << c.sets.back().second;
    }
    // Four components make the default fractions 1/4, hence 0.25 for Z and ZIN. The last list
    // holds texts that must be absent: 24 and 25 belong to TRUECOMPS, which is off here, just as
    // the tails above skip them.
    kt_test::ExpectListing(kModel, {kt_test::MakeConfig("vl", {"A", "B", "C", "D"},
                                                        {{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"},
                                                         {"SEGMENTS", "{S1}"}}),
                                    {"assign #13 Z(\"D\") := 0.25 real", "assign #20 ZIN(\"A\") := 0.25 real",
                                     "assign #14 SIGMA_STAR.LOWER := 1e-06 real", "assign #16 G2.LOWER := 0 integer",
                                     "assign #18 GENVC(\"B\") := 0.0 real", "assign #19 TRUECOMPS := \"No\" text",
                                     "assign #28 FIT_SPECVOL.POLYMERPROP := \"yes\" text",
                                     "assign #30 ENTR_A2(1).POLYMERPROP := \"yes\" text",
                                     "assign #31 ENTR_A2(1).SEGMENTS := {S1} set"},
                                    {"assign #24 FIT_SPECVOL", "assign #25 FIT_SPECVOL"}});
    // With TRUECOMPS on, the assignments ruled out above must appear. The CHEMISTRYNAME entry
    // stops after the assignment sign, so its value is left open.
    kt_test::ExpectListing(kModel, {kt_test::MakeConfig("tc", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}}),
                                    {"assign #23 ENTR_EA2(1).INLETOPT := \"Yes\" text",
                                     "assign #24 FIT_SPECVOL.TRUECOMPS := \"Yes\" text",
                                     "assign #25 FIT_SPECVOL.CHEMISTRYNAME := "},
                                    {}});
}

TEST(PsvDiener, CallSitesAndStreams)
{
    // CONSTANTSIGMA is set so that the listing holds KT_Eqn66, which fixes ZETA_FORM at zero; the
    // alternative, KT_Eqn64, is checked on a second run below.
    ModelRun r(kModel, kt_test::MakeConfig("vll", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"},
                                                          {"CONSTANTSIGMA", "Yes"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // A call has one statement per output, numbered in brackets. The three statements of a call
    // share the same second value, and the critical call comes before the actual one.
    EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{"KT_Eqn37[1]", 191290824, 0},
                                                   {"Critical_Flux_calc[1]", 191302064, 0},
                                                   {"Critical_Flux_calc[2]", 191302064, 0},
                                                   {"Critical_Flux_calc[3]", 191302064, 0},
                                                   {"Flux_calc[1]", 191303544, 0},
                                                   {"Flux_calc[2]", 191303544, 0},
                                                   {"Flux_calc[3]", 191303544, 0}}));
    const std::string text = r.run->Listing();
    // The streams are in prefix form, operator before operands, and each is a residual that is
    // zero at the solution. "Plus -1.0 CRITICAL_FLOW" is CRITICAL_FLOW - 1, so it sets the flag to
    // 1, while "Identity CRITICAL_FLOW" sets it to 0. KT_Eqn70 to KT_Eqn73 share g+58 because they
    // are the two arms of one condition, POUT < P_CRIT.
    const std::vector<std::string> lines{
        "KT_Eqn37[1] g+35 XR55IF_spdivi: out BETAA in LF1A LFA",
        "Critical_Flux_calc[2] g+46 XR55IF_pdienerint: out PVC_CRIT in P PSAT POUT V_A SIM_ALPHA SIM_BETA A0 C_DIENER "
        "KV INTEGRATION_POINTS",
        "Flux_calc[3] g+47 XR55IF_pdienerint: out SIGMA_STAR2 in P PSAT PA V_A SIM_ALPHA SIM_BETA A0 C_DIENER KV "
        "INTEGRATION_POINTS",
        "KT_Eqn42 g+39: Minus FIT_SPECVOL.P1 PSAT",
        "KT_Eqn59 g+50: Plus ETA_OUT Plus -1.0 Divide Times 2 Sqr Minus 1 X0O Plus Minus 1 Times 2 Plus X0O EPS Sqrt "
        "Plus 1 Times 4 Times Times X0O Minus 1 X0O Plus -1.0 Divide Times RHOLO MWLO Times RHOVO MWVO",
        "KT_Eqn60 g+51: Plus ETA_VC Plus -1.0 Divide Times 2 Sqr Minus 1 X0A Plus Minus 1 Times 2 Plus X0A EPS Sqrt "
        "Plus 1 Times 4 Times Times X0A Minus 1 X0A Plus -1.0 Divide Times RHOLA MWLA Times RHOVA MWVA",
        "KT_Eqn66 g+55: Identity ZETA_FORM",
        "KT_Eqn67 g+55: Minus SIGMA_STAR AREA_RATIO",
        "KT_Eqn68 g+56: Plus PVC Minus Times G2 Minus Divide Times SIGMA_STAR Minus V_VC Times SIGMA_STAR V_OUT Minus 1 "
        "Times Minus 1 Power SIGMA_STAR 0.25 Minus 1 SIGMA_STAR Times 0.5 Times ZETA_FORM VHOM_VC POUT",
        "KT_Eqn69 g+57: Minus P_CRIT Times 0.6666666666666666 PVC_CRIT",
        "KT_Eqn70 g+58: Minus FLUX GC",
        "KT_Eqn71 g+58: Plus -1.0 CRITICAL_FLOW",
        "LimitFlowBelowCritical depth=1 first=46 last=47: Lt POUT P_CRIT",
        "KT_Eqn72 g+58: Minus FLUX G2",
        "KT_Eqn73 g+58: Identity CRITICAL_FLOW",
    };
    // The leading space and the closing newline tie the match to a whole statement, so a missing
    // or additional operand at the end fails too.
    for (const std::string& l : lines) EXPECT_NE(text.find(" " + l + "\n"), std::string::npos) << l;
    ModelRun free(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"CONSTANTSIGMA", "No"}}));
    EXPECT_NE(free.run->Listing().find(
                  " KT_Eqn64 g+55: Minus ZETA_FORM Plus Plus Times Divide 1 C_DIENER Sqr Divide Times A0 SIGMA_STAR KV "
                  "Plus -1.0 Sqr SIGMA_STAR Divide Times 2 Times SIGMA_STAR Minus 1 SIGMA_STAR Minus 1 Times Minus 1 "
                  "Power SIGMA_STAR 0.25 Minus 1 SIGMA_STAR\n"),
              std::string::npos);
}

// The two calls differ in the third input, the constant and the outputs.
TEST(PsvDiener, IntegrationCalls)
{
    // The integration routines are registered before the run is built, starting from an empty
    // registry.
    kt::ClearRoutines();
    RegisterIntegrations();
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The values all differ, so two inputs passed in the wrong order change the weighted sums and
    // show up as a residual.
    const double p = 5, psat = 4, pout = 1, pa = 3, va = 0.02, a = 0.3, b = 0.8, a0 = 0.01, c = 0.9, kv = 2, n = 9;
    // The order here is the argument order of the call. The constant, 1.0 here and 0.0 for the
    // actual flux, sits between KV and INTEGRATION_POINTS and does not appear among the inputs in
    // the listed streams.
    const std::vector<double> critical{p, psat, pout, va, a, b, a0, c, kv, 1.0, n};
    const std::vector<double> actual{p, psat, pa, va, a, b, a0, c, kv, 0.0, n};
    using kt_test::Num;
    const Pairs state{{"P", Num(p)},     {"PSAT", Num(psat)}, {"POUT", Num(pout)}, {"PA", Num(pa)},
                      {"V_A", Num(va)},  {"SIM_ALPHA", Num(a)}, {"SIM_BETA", Num(b)}, {"A0", Num(a0)},
                      {"C_DIENER", Num(c)}, {"KV", Num(kv)}, {"INTEGRATION_POINTS", Num(n)},
                      {"GC", Num(WeightedSum(critical, 0))}, {"PVC_CRIT", Num(WeightedSum(critical, 1))},
                      {"SIGMA_STAR_CRIT", Num(WeightedSum(critical, 2))}, {"G2", Num(WeightedSum(actual, 0))},
                      {"PVC", Num(WeightedSum(actual, 1))},   {"SIGMA_STAR2", Num(WeightedSum(actual, 2))}};
    // Every statement must balance at the state and lose its balance once the named input moves.
    // Six different inputs are moved, one per statement, POUT for the critical call and PA for the
    // actual one among them.
    kt_test::ExpectBalanced(r, state,
                            {{"Critical_Flux_calc[1]", {{"POUT", "1.5"}}},
                             {"Critical_Flux_calc[2]", {{"KV", "2.5"}}},
                             {"Critical_Flux_calc[3]", {{"INTEGRATION_POINTS", "10"}}},
                             {"Flux_calc[1]", {{"PA", "3.5"}}},
                             {"Flux_calc[2]", {{"PSAT", "4.5"}}},
                             {"Flux_calc[3]", {{"A0", "0.02"}}}},
                            1e-9);
    // The registry is global to the process, so it is emptied again for the tests that follow.
    kt::ClearRoutines();
}

// At equal phase mass densities the void fraction is the quality (up to EPS); at the
// homogeneous void fraction the momentum volume is the homogeneous volume.
TEST(PsvDiener, SlipAndMomentumVolumes)
{
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    using kt_test::Num;
    for (double x : {0.1, 0.5, 0.9}) {
        // rhoL MWL = rhoV MWV = 600 kg/m3
        r.Values({{"X0O", Num(x)}, {"ETA_OUT", Num(x)}, {"RHOLO", "30"}, {"MWLO", "20"}, {"RHOVO", "10"}, {"MWVO", "60"}});
        // With equal densities the root in KT_Eqn59 is 1 and the residual reduces to (1 - x) EPS /
        // (1 - x - EPS), about EPS itself. At x = 0.5 and EPS = 1e-05 that is 1e-05, inside the
        // 1e-4 allowed.
        EXPECT_NEAR(r.Residual("KT_Eqn59"), 0.0, 1e-4) << x;
        r.Values({{"EPS", "0"}});
        EXPECT_NEAR(r.Residual("KT_Eqn59"), 0.0, 1e-12) << x;
        // Values persist in the run, so EPS is put back for the looser check of the next quality.
        r.Values({{"EPS", "1e-05"}});
    }
    // The homogeneous void fraction x vL / (x vL... ) for mass densities 900 and 3 at quality 0.2.
    const double x = 0.2, rl = 900, rv = 3;
    // Vapor volume over total volume: 0.066667 / 0.067556 = 0.98684.
    const double eps = x / rv / (x / rv + (1 - x) / rl);
    const double vh = x / rv + (1 - x) / rl;
    const double vm = x * x / (rv * eps) + (1 - x) * (1 - x) / (rl * (1 - eps));
    // Checks the algebra before the model is involved. Since rv * eps = x / vh and rl * (1 - eps)
    // = (1 - x) / vh, the two terms add up to vh, about 0.067556.
    EXPECT_NEAR(vm, vh, 1e-12);
    r.Values({{"EPS", "0"}});
    // Throat and outlet reach the same mass densities by different products, 1 * 3 and 0.1 * 30
    // for vapor, 45 * 20 and 50 * 18 for liquid, so a statement that mixes up the two locations
    // does not balance.
    kt_test::ExpectBalanced(r,
                            {{"X0A", Num(x)}, {"ETA_VC", Num(eps)}, {"RHOVA", "1"}, {"MWVA", "3"}, {"RHOLA", "45"},
                             {"MWLA", "20"}, {"V_VC", Num(vh)}, {"X0O", Num(x)}, {"ETA_OUT", Num(eps)}, {"RHOVO", "0.1"},
                             {"MWVO", "30"}, {"RHOLO", "50"}, {"MWLO", "18"}, {"V_OUT", Num(vh)}},
                            {{"KT_Eqn63", {{"ETA_VC", "0.5"}}}, {"KT_Eqn61", {{"X0O", "0.3"}}}}, 1e-12);
    // The homogeneous volume per unit mass at the throat, and the qualities.
    kt_test::ExpectBalanced(r,
                            {{"LFA", "0.7"}, {"VFA", "0.3"}, {"RHOLA", "50"}, {"RHOVA", "0.2"}, {"MW", "24"},
                             {"VHOM_VC", Num((0.7 / 50 + 0.3 / 0.2) / 24)}, {"MWVA", "40"}, {"X0A", Num(0.3 * 40 / 24)}},
                            {{"KT_Eqn62", {{"RHOVA", "0.25"}}}, {"KT_Eqn58", {{"VFA", "0.35"}}}});
}

// Two thirds of the critical throat pressure; at the outlet at or above it the flow is subcritical.
TEST(PsvDiener, CriticalOutletPressureAndArms)
{
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Two thirds of 3 is 2. The loop below never sets P_CRIT and relies on this value staying in
    // the run.
    kt_test::ExpectBalanced(r, {{"PVC_CRIT", "3"}, {"P_CRIT", "2"}}, {{"KT_Eqn69", {{"PVC_CRIT", "3.1"}}}}, 1e-15);
    struct Case {
        const char* pout;
        const char* flux;
        const char* flag;
        double critical;
    };
    // The comparison is strict, so POUT = 2, equal to P_CRIT, must take the subcritical arm; 1.9
    // is just below it and takes the critical one.
    for (const Case& c : {Case{"2", "KT_Eqn72", "KT_Eqn73", 0.0}, Case{"2.5", "KT_Eqn72", "KT_Eqn73", 0.0},
                          Case{"1.9", "KT_Eqn70", "KT_Eqn71", 1.0}}) {
        // GC and G2 differ, so FLUX can match only the arm that is meant: 700 when critical, 500
        // otherwise.
        r.Values({{"POUT", c.pout}, {"GC", "700"}, {"G2", "500"},
                  {"FLUX", c.critical ? "700" : "500"}, {"CRITICAL_FLOW", kt_test::Num(c.critical)}});
        // The count shows that the expected arm is the active one, which the residuals alone would
        // not establish.
        EXPECT_EQ(r.Count(c.flux), 1) << c.pout;
        EXPECT_NEAR(r.Residual(c.flux), 0.0, 1e-12) << c.pout;
        EXPECT_NEAR(r.Residual(c.flag), 0.0, 1e-12) << c.pout;
    }
}

}  // namespace
