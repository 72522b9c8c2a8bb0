// The Henry-Fauske frozen-flow method: conformance over its options, the equations each
// configuration states, call sites, and the frozen-flow relations against the ideal-gas
// nozzle and the incompressible orifice at their limits.
#include "psv_hff.h"
#include "relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PSV_HFF";

class PsvHffConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PsvHffConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
// The configurations include polymer and component variations chosen by the fixture; the test name
// comes from `what`, which has to remain unique within the suite.
INSTANTIATE_TEST_SUITE_P(Configurations, PsvHffConforms, ::testing::ValuesIn(PhaseConfigurations(true)),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// The sums are left partly unexpanded to show their parts. Two phases give 11 + n + 1 + 24 = 39,
// and Stage1 in either case drops two, to 37. A polymer brings 39 to 43, that is 2 + m more, and
// likewise 51 to 55 with two liquids. With the electrolyte flash the total stays at 42 with or
// without a polymer, and a single phase stays at 24.
TEST(PsvHff, CountsByConfiguration)
{
    struct Case {
        Pairs sets;
        int count;
    };
    // These must match the three component names and the two segment names passed to MakeConfig in
    // the loop.
    const int n = 3, m = 2;  // components, segments
    const std::vector<Case> cases{
        {{{"VALIDPHASES", "Vapor-Liquid"}}, 36 + n},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"INITIALIZE", "Stage1"}}, 34 + n},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"INITIALIZE", "stage1"}}, 34 + n},
        {{{"VALIDPHASES", "Vapor-Only"}}, 24},
        {{{"VALIDPHASES", "Liquid-Only"}, {"POLYMERPROP", "Yes"}}, 24},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}}, 11 + 2 * n + 1 + 24},
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, 15 + n + 6 + 3 + 24},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}}, 11 + n + 24 + 3 + m},
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"POLYMERPROP", "Yes"}}, 15 + n + 6 + 1 + 24 + 4 + m},
        // The electrolyte flash takes no polymer attributes: only the heat-capacity call remains.
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}, {"TRUECOMPS", "Yes"}}, 11 + 2 * n + 24 + 1},
    };
    for (const Case& c : cases) {
        Pairs sets = c.sets;
        // Segments are supplied to the cases without a polymer too, so their counts also show that
        // segments alone add no equations.
        sets.emplace_back("SEGMENTS", "{S1,S2}");
        ModelRun r(kModel, kt_test::MakeConfig("c", {"A", "B", "C"}, sets));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, c.count) << c.sets[0].second << " " << c.sets.back().second;
        EXPECT_EQ(r.problems(), "");
    }
}

// One configuration with two liquids and a polymer reaches the quotient call, the four
// heat-capacity calls and the three-phase flash's segment binding at once.
TEST(PsvHff, CallSitesAndStreams)
{
    ModelRun r(kModel, kt_test::MakeConfig("vll", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"POLYMERPROP", "Yes"},
                                                            {"SEGMENTS", "{S1}"}}));
    EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{"KT_Eqn44[1]", 191387016, 0},
                                                   {"VapHeatCapConP[1]", 191389816, 1},
                                                   {"VapHeatCapConV[1]", 191390480, 1},
                                                   {"InletLiqMolarHeatCap1[1]", 191421184, 1},
                                                   {"InletLiqMolarHeatCap2[1]", 191422088, 1}}));
    const std::string text = r.run->Listing();
    // The streams are in prefix order. psi_calc reads PSI + CP_V * MWV * (1/N - 1/K) * (DS0 +
    // 1e-05) / (DS0^2 + 1e-05) - 1/N, so the small constants keep it finite at DS0 = 0, and N = K
    // leaves PSI = 1/K. In the other two, Max holds K - 1 at 1e-05 or more, which keeps K / (K -
    // 1) finite as K nears 1.
    const std::vector<std::pair<std::string, std::string>> lines{
        {"psi_calc", "Plus PSI Minus Divide Times Times CP_V MWV Times Minus Divide 1 N Divide 1 K Plus 1e-05 DS0 Plus "
                     "1e-05 Sqr DS0 Divide 1 N"},
        {"eta_crit_calc1", "Minus Times Power ETA_CRIT Divide Plus -1.0 K K Plus Divide 1 Max Times 2 Times PSI Sqr EA "
                           "1e-07 Divide K Max Plus -1.0 K 1e-05 Plus Times Divide Minus 1 E0 Plus E0 EPS Minus 1 "
                           "ETA_CRIT Divide K Max Plus -1.0 K 1e-05"},
        {"Flux_calc", "Minus Divide Sqr G2 UCF3 Times Divide Times 2 P Sqr V2_BAR Plus Times Times Minus 1 X0 V_L0 Minus "
                      "1 ETA_A Times Times X0 V_V0 Times Divide K Max Plus -1.0 K 1e-05 Minus 1 Power ETA_A Divide Plus "
                      "-1.0 K K"},
        {"KT_Eqn83", "Minus ENTR_A3(1).SFLOWC(\"S1\") SFLOWC(\"S1\")"},
    };
    for (auto& [name, stream] : lines) {
        // The leading blank and the trailing " g+" make the match a whole name; without the blank,
        // "Flux_calc" would also be found inside "Critical_Flux_calc".
        std::string line = kt_test::ListingLine(text, " " + name + " g+");
        // Must stop the test: on an empty line find gives npos, npos + 2 wraps round to 1, and
        // substr(1) of an empty string throws.
        ASSERT_FALSE(line.empty()) << name;
        EXPECT_EQ(line.substr(line.find(": ") + 2), stream) << name;
    }
    EXPECT_NE(text.find("assign #38 ENTR_A3(1).POLYMERPROP := \"yes\" text"), std::string::npos);
    EXPECT_NE(text.find("assign #34 G2.SPEC := 1 spec"), std::string::npos);
}

// With the vapour alone (X0 = E0 = EA = 1, N = K, PSI = 1/K) the frozen flow is the ideal-gas
// nozzle: eta_c = (2/(k+1))^(k/(k-1)) and G^2 = k (2/(k+1))^((k+1)/(k-1)) P rho.
TEST(PsvHff, VapourLimitIsTheIdealGasNozzle)
{
    // With E0 = EA = 1 and PSI = 1/k, eta_crit_calc1 reduces to eta^((k-1)/k) * (k/2 + k/(k-1)) =
    // k/(k-1), hence eta^((k-1)/k) = 2/(k+1). For k = 1.4 that is 0.8333, and 0.8333^3.5 =
    // 0.52828.
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    const double k = 1.4, p = 10, vv0 = 1 / (0.4 * 29);
    const double eta = std::pow(2 / (k + 1), k / (k - 1));
    // Isentropic expansion keeps P v^k constant, so the volume grows from 0.0862 to about 0.136
    // m3/kg at the critical ratio.
    const double vva = vv0 * std::pow(eta, -1 / k);
    // The factor 1e5 turns bar into Pa; the result is about 2332 kg/m2 s.
    const double gc = std::sqrt(k * std::pow(2 / (k + 1), (k + 1) / (k - 1)) * p * 1e5 / vv0);
    EXPECT_NEAR(eta, 0.52828, 1e-5);
    // Sub-critical at the exit ratio 0.8: G^2 = 2 P rho k/(k-1) (eta^(2/k) - eta^((k+1)/k)).
    const double etaA = 0.8;
    // About 1910 kg/m2 s, below the critical 2332 as it must be at a ratio above 0.528. Flux_calc
    // divides by V2_BAR squared, and V2_BAR = V_V0 * eta^(-1/k) is what turns its bracket 1 -
    // eta^((k-1)/k) into the two powers written here.
    const double g2 = std::sqrt(2 * p * 1e5 / vv0 * k / (k - 1) * (std::pow(etaA, 2 / k) - std::pow(etaA, (k + 1) / k)));
    // ETA_A = 0.8 lies above ETA_CRIT, which selects the sub-critical equations. V_VA and V_A
    // belong to the critical ratio but V2_BAR to the exit ratio, so the two volumes differ on
    // purpose. The liquid volumes are weighted by 1 - X0 = 0 in the flux.
    const Pairs state{{"K", "1.4"},  {"E0", "1"},   {"EA", "1"},  {"PSI", kt_test::Num(1 / k)}, {"N", "1.4"},
                      {"XA", "1"},   {"X0", "1"},   {"P", "10"},  {"ETA_CRIT", kt_test::Num(eta)},
                      {"V_V0", kt_test::Num(vv0)}, {"V_VA", kt_test::Num(vva)}, {"V_A", kt_test::Num(vva)},
                      {"V_LA", "0.001"}, {"V_L0", "0.001"}, {"P_CRIT", kt_test::Num(p * eta)}, {"GC", kt_test::Num(gc)},
                      {"ETA_A", kt_test::Num(etaA)}, {"V2_BAR", kt_test::Num(vv0 * std::pow(etaA, -1 / k))},
                      {"G2", kt_test::Num(g2)}, {"CP_V", "35"}, {"MWV", "29"}, {"CP_L0", "2"}};
    kt_test::ExpectBalanced(r, state,
                            {{"eta_crit_calc1", {{"ETA_CRIT", "0.5"}}},
                             {"n_calc", {{"N", "1.3"}}},
                             {"SpecificVolume_a", {{"V_A", "0.1"}}},
                             {"VolumeFraction_a", {{"EA", "0.5"}}},
                             {"v2_bar_calc", {{"V2_BAR", "0.2"}}}});
    // The flux enters squared, so 1% more flux shifts a side by about 2%: for Flux_calc some 0.7
    // on a side of about 36, far beyond the tolerance of 1e-6.
    kt_test::ExpectBalanced(r, state,
                            {{"Critical_Flux_calc", {{"GC", kt_test::Num(gc * 1.01)}}},
                             {"Flux_calc", {{"G2", kt_test::Num(g2 * 1.01)}}}},
                            1e-6);
}

// Without vapour (X0 = 0) the sub-critical flux is the orifice's sqrt(2 rho dP).
TEST(PsvHff, LiquidLimitIsTheOrifice)
{
    // With X0 = 0 the vapour term of Flux_calc vanishes, so V_V0 and K have no influence. What
    // remains is G^2 / 1e5 = 2 P (1 - ETA_A) V_L0 / V2_BAR^2, and equal volumes 1/rho reduce it to
    // 2 rho dP.
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    const double rho = 958.4, p = 5, etaA = 0.3;
    // The drop is 5 * 0.7 = 3.5 bar, which gives about 25901 kg/m2 s.
    const double g = std::sqrt(2 * rho * p * (1 - etaA) * 1e5);
    kt_test::ExpectBalanced(r,
                            {{"X0", "0"}, {"V_L0", kt_test::Num(1 / rho)}, {"V_V0", "1.7"}, {"P", "5"},
                             {"ETA_A", kt_test::Num(etaA)}, {"K", "1.3"}, {"V2_BAR", kt_test::Num(1 / rho)},
                             {"G2", kt_test::Num(g)}},
                            {{"Flux_calc", {{"G2", kt_test::Num(g * 1.01)}}}}, 1e-6);
}

// At ETA_A = ETA_CRIT the flow is critical; the quotient call gives BETAA.
TEST(PsvHff, CriticalArmAndQuotient)
{
    // The registry outlives a test, so it is cleared at both ends to keep the quotient routine
    // from reaching other tests and theirs from reaching this one.
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_spdivi", Quotient);
    ModelRun r(kModel, kt_test::MakeConfig("vll", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}));
    // BETAA is the quotient LF1A / LFA = 0.3 / 0.4 = 0.75, and the equal ratios sit exactly on the
    // boundary between the two branches.
    r.Values({{"ETA_CRIT", "0.5"}, {"ETA_A", "0.5"}, {"LF1A", "0.3"}, {"LFA", "0.4"}, {"BETAA", "0.75"}});
    EXPECT_EQ(r.Count("KT_Eqn76"), 1);
    EXPECT_NEAR(r.Residual("KT_Eqn44[1]"), 0.0, 1e-15);
    // A step of 1e-05 above ETA_CRIT is enough to switch from KT_Eqn76 to KT_Eqn74, so the
    // comparison is exact and equality belongs to the critical side.
    r.Values({{"ETA_A", "0.50001"}});
    EXPECT_EQ(r.Count("KT_Eqn74"), 1);
    kt::ClearRoutines();
}

}  // namespace

namespace {

// Polymer with true components: the electrolyte flash takes no polymer option or segments, and
// nothing addresses the two-phase flash, which has no element then.
TEST(PsvHff, PolymerWithTrueComponentsTouchesNoMissingFlash)
{
    // Both settings state the heat-capacity call, but only "No" assigns the two-phase flash's
    // polymer option and states KT_Eqn78. An empty problem list in the "Yes" run shows that no
    // statement addressed the absent ENTR_A2 element.
    for (const char* trueComps : {"No", "Yes"}) {
        ModelRun r(kModel, kt_test::MakeConfig("p", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"},
                                                            {"TRUECOMPS", trueComps}, {"SEGMENTS", "{S1}"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.problems(), "");
        const std::string text = r.run->Listing();
        const bool plain = std::string(trueComps) == "No";
        EXPECT_EQ(text.find("assign #36 ENTR_A2(1).POLYMERPROP := \"yes\"") != std::string::npos, plain);
        EXPECT_EQ(r.Count("KT_Eqn78"), plain ? 1 : 0);
        EXPECT_EQ(r.Count("InletLiqMolarHeatCap[1]"), 1);
    }
}

}  // namespace
