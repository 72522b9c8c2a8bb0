// The incompressible relief method: conformance, its two statements as stated, the limited
// drop and the flux against G = sqrt(2 rho dP).
#include "psv_simple.h"
#include "relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PSV_SIMPLE";

class PsvSimpleConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PsvSimpleConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PsvSimpleConforms,
                         ::testing::Values(kt_test::MakeConfig("no components", {}, {}),
                                           kt_test::MakeConfig("one component", {"A"}, {}),
                                           kt_test::MakeConfig("three components", {"A", "B", "C"}, {})),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

TEST(PsvSimple, StatesTheLimitedDropAndTheFlux)
{
    ModelRun r(kModel, kt_test::MakeConfig("default", {"A", "B"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(EquationNames(r), (Names{"DP_Limited[1]", "MassFlux"}));
    EXPECT_EQ(r.top().countResult, 2);
    EXPECT_EQ(static_cast<KT_PSV_SIMPLE*>(r.model())->m_nLocalEqns, 2);
    EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{"DP_Limited[1]", 191242640, 0}}));
    EXPECT_EQ(Line(r, "proc 0 "), "proc 0 DP_Limited[1] g+1 XR55IF_splimit: out PDROPC in P_DROP");
    // 21 tokens: integer 1, real 2.0.
    EXPECT_EQ(Line(r, "eq 1 "), "eq 1 MassFlux g+2: Minus Divide Times FLUX Minus 1 Times AREA_RATIO AREA_RATIO "
                                "Times 2.0 MW Divide Times Divide PDROPC UCF8 RHO Plus FLUX EPS");
    Names counted = CountedNonZeros(r);
    Names massFlux(counted.end() - 9, counted.end());
    EXPECT_EQ(massFlux, (Names{"FLUX", "AREA_RATIO", "AREA_RATIO", "MW", "PDROPC", "UCF8", "RHO", "FLUX", "EPS"}));
    for (const char* line : {"assign #1 DPMAX := 5000.0 real", "assign #2 DPMIN := 0.0 real",
                             "assign #3 EPS := 1e-05 real", "assign #4 UCF8 := 1e-05 real"})
        EXPECT_NE(r.run->Listing().find(line), std::string::npos) << line;
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), (std::vector<int>{1, 2, 3, 4}));
}

// 990 kg/m3 (18 kg/kmol at 55 kmol/m3) through 2 bar: G = sqrt(2 * 990 * 2e5) = 19899.75 kg/m2 s.
TEST(PsvSimple, FluxIsTheIncompressibleOrifice)
{
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_splimit", Clamp);
    ModelRun r(kModel, kt_test::MakeConfig("default", {"A"}, {}));
    const double G = std::sqrt(2 * 990.0 * 2e5);
    EXPECT_NEAR(G, 19899.75, 0.01);
    const Pairs state{{"P_DROP", "2"}, {"PDROPC", "2"},       {"MW", "18"},
                      {"RHO", "55"},   {"FLUX", kt_test::Num(G)}, {"AREA_RATIO", "0"}};
    // EPS beside the flux moves the balance by a few parts in 1e10 of its sides (about 550).
    kt_test::ExpectBalanced(r, state, {{"MassFlux", {{"FLUX", kt_test::Num(G * 1.001)}}}}, 1e-6);
    kt_test::ExpectBalanced(r, state, {{"DP_Limited[1]", {{"PDROPC", "3"}}}});
    // A drop above DPMAX is held at DPMAX; at no flux the residual stays finite.
    r.Values({{"P_DROP", "6000"}, {"PDROPC", "5000"}, {"FLUX", "0"}});
    EXPECT_NEAR(r.Residual("DP_Limited[1]"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("MassFlux"), -5000 / 1e-5 * 55 / 1e-5, 1.0);
    kt::ClearRoutines();
}

}  // namespace
