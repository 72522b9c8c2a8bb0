// The ideal HEM (DIERS) method: conformance over its options, counts per configuration, call
// site and streams, and the omega method against Leung's published forms.
#include "psv_hemd.h"
#include "relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PSV_HEMD";

class PsvHemdConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PsvHemdConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PsvHemdConforms, ::testing::ValuesIn(PhaseConfigurations(true)),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// 15 always, 2 fluxes unless "Stage1", the flash's bindings, the polymer's 2 + ns.
TEST(PsvHemd, CountsByConfiguration)
{
    const int nc = 3, ns = 2;
    struct Case {
        Pairs sets;
        int count;
    };
    const std::vector<Case> cases{
        {{{"VALIDPHASES", "Vapor-Liquid"}}, 15 + 2 + 9 + nc},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"INITIALIZE", "stage1"}}, 15 + 9 + nc},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}}, 15 + 2 + 9 + 2 * nc},
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, 15 + 2 + 16 + nc},
        {{{"VALIDPHASES", "Vapor-Only"}}, 17},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}}, 15 + 2 + 9 + nc + 2 + ns},
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"POLYMERPROP", "yes"}}, 15 + 2 + 16 + nc + 2 + ns},
        // No polymer attributes for the electrolyte flash.
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}, {"TRUECOMPS", "Yes"}}, 15 + 2 + 9 + 2 * nc},
        {{{"VALIDPHASES", "Liquid-Only"}, {"POLYMERPROP", "Yes"}}, 17},
    };
    for (const Case& c : cases) {
        Pairs sets = c.sets;
        sets.emplace_back("SEGMENTS", "{S1,S2}");
        ModelRun r(kModel, kt_test::MakeConfig("c", {"A", "B", "C"}, sets));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, c.count) << c.sets[0].second << " " << c.sets.back().second;
    }
    ModelRun r(kModel, kt_test::MakeConfig("stage1", {"A"}, {{"INITIALIZE", "Stage1"}}));
    const std::string text = r.run->Listing();
    EXPECT_NE(text.find("assign #23 G2.SPEC := 4 spec"), std::string::npos);
    EXPECT_NE(text.find("assign #24 GC.SPEC := 4 spec"), std::string::npos);
    EXPECT_EQ(text.find("assign #25 "), std::string::npos);
}

TEST(PsvHemd, CallSiteAndStreams)
{
    ModelRun r(kModel, kt_test::MakeConfig("vll", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}));
    EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{"KT_Eqn37[1]", 191153984, 0}}));
    const std::string text = r.run->Listing();
    const std::vector<std::pair<std::string, std::string>> lines{
        {"eta_crit_calc", "Minus Sqr Times ETA_CRIT Plus 1 Divide Times HEM_A Minus 1 ETA_CRIT ETA_CRIT Times -2 Times "
                          "HEM_A Plus Times HEM_A Ln ETA_CRIT Times Plus -1.0 HEM_A Minus 1 ETA_CRIT"},
        {"Flux_calc", "Minus Divide Times Times Sqr G2 V_0 Sqr Plus 1 Divide Times HEM_A Plus Minus 1 ETA_A EPS ETA_A "
                      "UCF3 Times -2 Times P Plus Times HEM_A Ln ETA_A Times Plus -1.0 HEM_A Minus 1 ETA_A"},
        {"Critical_Flux_calc", "Minus Divide Times Times Sqr GC HEM_A V_0 UCF3 Times P Sqr ETA_CRIT"},
    };
    for (auto& [name, stream] : lines) {
        std::string line = kt_test::ListingLine(text, " " + name + " g+");
        ASSERT_FALSE(line.empty()) << name;
        EXPECT_EQ(line.substr(line.find(": ") + 2), stream) << name;
    }
}

// Leung's omega method at 5.564 bar: v0 0.01945 and v(0.9 P) 0.02265 m3/kg give omega 1.4807,
// the critical ratio 0.65622 and the critical flux eta sqrt(P / (omega v0)) = 2884.3 kg/m2 s.
TEST(PsvHemd, OmegaMethod)
{
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    const double v0 = 0.01945, v9 = 0.02265, p = 5.564;
    const double w = 9 * (v9 / v0 - 1);
    EXPECT_NEAR(w, 1.4807, 1e-4);
    // The root of Leung's equation, by bisection of its published form.
    auto leung = [&](double eta) {
        return eta * eta + (w * w - 2 * w) * std::pow(1 - eta, 2) + 2 * w * w * std::log(eta) + 2 * w * w * (1 - eta);
    };
    double lo = 0.05, hi = 0.999;
    for (int i = 0; i < 200; ++i) (leung((lo + hi) / 2) < 0 ? lo : hi) = (lo + hi) / 2;
    const double eta = (lo + hi) / 2;
    EXPECT_NEAR(eta, 0.65622, 1e-5);
    const double gc = eta * std::sqrt(p * 1e5 / (w * v0));
    EXPECT_NEAR(gc, 2884.3, 0.1);
    const Pairs state{{"HEM_ETA", "0.9"},       {"V_0", kt_test::Num(v0)},   {"V_A", kt_test::Num(v9)},
                      {"HEM_A1", kt_test::Num(w)}, {"HEM_A", kt_test::Num(w)}, {"ETA_CRIT", kt_test::Num(eta)},
                      {"P", kt_test::Num(p)},    {"GC", kt_test::Num(gc)},    {"PA", kt_test::Num(0.9 * p)},
                      {"P_CRIT", kt_test::Num(p * eta)}};
    kt_test::ExpectBalanced(r, state,
                            {{"ReferencePressure", {{"PA", "5"}}},
                             {"HEM_a_calc", {{"HEM_A1", "1.5"}}},
                             {"KT_Eqn49", {{"HEM_A", "1.5"}}},
                             {"eta_crit_calc", {{"ETA_CRIT", "0.66"}}},
                             {"KT_Eqn51", {{"P_CRIT", "3"}}}},
                            1e-8);
    kt_test::ExpectBalanced(r, state, {{"Critical_Flux_calc", {{"GC", "3000"}}}});
    // The flux at the exit ratio eta_c is the critical flux, up to EPS beside 1 - eta.
    r.Values(state);
    r.Values({{"ETA_A", kt_test::Num(eta)}, {"G2", kt_test::Num(gc)}});
    EXPECT_NEAR(r.Residual("Flux_calc"), 0.0, 1e-3 * 2884.3 * 2884.3 * v0 / 1e5);
    // omega = 1: the critical ratio is e^-0.5.
    r.Values({{"HEM_A", "1"}, {"ETA_CRIT", kt_test::Num(std::exp(-0.5))}});
    EXPECT_NEAR(r.Residual("eta_crit_calc"), 0.0, 1e-12);
}

// At ETA_A = ETA_CRIT the flow is critical; the reference liquid's ratio comes from the quotient.
TEST(PsvHemd, CriticalArmAtEqualityAndQuotient)
{
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_spdivi", Quotient);
    ModelRun r(kModel, kt_test::MakeConfig("vll", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}));
    kt_test::ExpectBalanced(r, {{"LF1A", "0.3"}, {"LFA", "0.4"}, {"BETAA", "0.75"}}, {{"KT_Eqn37[1]", {{"LFA", "0.5"}}}});
    r.Values({{"ETA_CRIT", "0.6"}, {"ETA_A", "0.6"}});
    EXPECT_EQ(r.Count("KT_Eqn56"), 1);
    r.Values({{"ETA_A", "0.61"}});
    EXPECT_EQ(r.Count("KT_Eqn54"), 1);
    kt::ClearRoutines();
}

}  // namespace
