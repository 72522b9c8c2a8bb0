// The compressible relief method: conformance, its nine instances and token streams, the call
// sites, and the ideal-gas nozzle against its published forms.
#include "psv_vap.h"
#include "relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PSV_VAP";

class PsvVapConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PsvVapConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
// GoogleTest allows only letters, digits and underscores in a parameter name, and no duplicates,
// so labels with spaces such as "no components" pass through TestNameOf.
INSTANTIATE_TEST_SUITE_P(Configurations, PsvVapConforms,
                         ::testing::Values(kt_test::MakeConfig("no components", {}, {}),
                                           kt_test::MakeConfig("one component", {"A"}, {}),
                                           kt_test::MakeConfig("three components", {"A", "B", "C"}, {})),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

TEST(PsvVap, NineInstancesInEightGroups)
{
    // The equations and call sites stay the same for zero, one or three components; more
    // components only lengthen the operand list of the heat-capacity calls, as Y("A") Y("B") shows
    // below.
    for (auto comps : {Names{}, Names{"A"}, Names{"A", "B", "C"}}) {
        ModelRun r(kModel, kt_test::MakeConfig("comps", comps, {}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(EquationNames(r), (Names{"VapHeatCapConP[1]", "VapHeatCapConV[1]", "KT_Eqn3", "CriticalPresFactor",
                                           "CriticalPressure", "Pressurefactor", "CriticalFlag", "FlowFunction",
                                           "MassFlux"}));
        EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{"VapHeatCapConP[1]", 191509968, 0},
                                                       {"VapHeatCapConV[1]", 191510632, 0}}));
    }
    ModelRun r(kModel, kt_test::MakeConfig("two", {"A", "B"}, {}));
    EXPECT_EQ(Line(r, "proc 0 "), "proc 0 VapHeatCapConP[1] g+1 XR55IF_spcp_mol_vap: out CP_V in T P Y(\"A\") Y(\"B\")");
    // K - 1 divides here without a floor of its own. The floor sits in KT_Eqn3, which holds K at
    // 1.00001 when the heat capacities are equal, so the divisor stays at 1e-05; PSV_SW puts a Max
    // on the divisor instead.
    EXPECT_EQ(Line(r, "eq 3 "), "eq 3 CriticalPresFactor g+4: Minus ETA_CRIT Power Divide 2 Plus 1 K Divide K Plus -1.0 K");
    EXPECT_EQ(Line(r, "if "), "if KT_If1 depth=1 first=5 last=6: Le ETA_A ETA_CRIT");
    // CriticalFlag has one form per arm of KT_If1, so the prefix runs on to the first token to
    // pick the critical one, CRITICAL_FLOW = 1. Instance 3 sits at g+4 and instance 6 at g+6:
    // three instances on but two groups on, which is how nine fit in eight.
    EXPECT_EQ(Line(r, "eq 6 CriticalFlag g+6: Plus"), "eq 6 CriticalFlag g+6: Plus -1.0 CRITICAL_FLOW");
    EXPECT_EQ(Line(r, "eq 7 "), "eq 7 FlowFunction g+7: Minus PSI_SQ Times Divide K Plus -1.0 K Minus Power ETA "
                                "Divide 2 K Power ETA Divide Plus 1 K K");
    // FLUX is multiplied by a magnitude rather than squared, which keeps its sign: with PSI_SQ, P
    // and RHO positive and AREA_RATIO below 1, a negative FLUX cannot balance the equation.
    EXPECT_EQ(Line(r, "eq 8 "), "eq 8 MassFlux g+8: Minus Times Divide Times Times FLUX Abs Plus FLUX EPS Minus 1 "
                                "Times AREA_RATIO AREA_RATIO Times 2.0 MW UCF8 Times Times PSI_SQ P RHO");
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), (std::vector<int>{1, 2, 3, 4, 4, 5, 6, 7, 8, 9}));
}

// k = 1.4 from cp 35 and cv 25: the nozzle's critical ratio (2/(k+1))^(k/(k-1)) = 0.52828, the
// flow function there k/2 (2/(k+1))^((k+1)/(k-1)) = 0.23443, and the flux sqrt(2 PSI_SQ P rho).
TEST(PsvVap, IdealGasNozzle)
{
    kt::ClearRoutines();
    RegisterHeatCapacities();
    ModelRun r(kModel, kt_test::MakeConfig("two", {"A", "B"}, {}));
    const double k = 1.4;
    const double etaC = std::pow(2 / (k + 1), k / (k - 1));
    const double psiSq = k / 2 * std::pow(2 / (k + 1), (k + 1) / (k - 1));
    EXPECT_NEAR(etaC, 0.52828, 1e-5);
    EXPECT_NEAR(psiSq, 0.23443, 1e-5);
    // 10 bar, 29 kg/kmol at 0.4 kmol/m3.
    const double flux = std::sqrt(2 * psiSq * 10e5 * 29 * 0.4);
    // AREA_RATIO 0 makes the factor 1 - AREA_RATIO^2 equal to 1, so the flux is the plain nozzle
    // value, about 2332. P_CRIT is 10 times the critical ratio, 5.2828.
    const Pairs state{{"T", "300"},           {"P", "10"},           {"CP_V", "35"},
                      {"CV_V", "25"},         {"K", "1.4"},          {"ETA_CRIT", kt_test::Num(etaC)},
                      {"P_CRIT", kt_test::Num(10 * etaC)}, {"ETA_A", kt_test::Num(etaC)}, {"ETA", kt_test::Num(etaC)},
                      {"CRITICAL_FLOW", "1"}, {"PSI_SQ", kt_test::Num(psiSq)}, {"MW", "29"},
                      {"RHO", "0.4"},         {"AREA_RATIO", "0"},   {"FLUX", kt_test::Num(flux)}};
    // At ETA_A = ETA_CRIT the critical arm holds: CRITICAL_FLOW 1.
    kt_test::ExpectBalanced(r, state,
                            {{"VapHeatCapConP[1]", {{"CP_V", "36"}}},
                             {"VapHeatCapConV[1]", {{"CV_V", "26"}}},
                             {"KT_Eqn3", {{"CV_V", "30"}}},
                             {"CriticalPresFactor", {{"K", "1.3"}}},
                             {"CriticalPressure", {{"P", "11"}}},
                             {"Pressurefactor", {{"ETA", "0.6"}}},
                             {"CriticalFlag", {{"CRITICAL_FLOW", "0"}}},
                             {"FlowFunction", {{"ETA", "0.6"}}},
                             {"MassFlux", {{"FLUX", kt_test::Num(flux * 1.01)}}}},
                            1e-6);
    // Sub-critical: ETA follows ETA_A, the flag is 0; CP_V = CV_V holds K at its floor.
    r.Values(state);
    // These values override part of the state and the rest stays. ETA_CRIT keeps its value for k =
    // 1.4 while K drops to 1.00001, so CriticalPresFactor no longer balances, and only the three
    // residuals below are read. ETA_A 0.9 is above 0.52828, which selects the sub-critical arm.
    r.Values({{"ETA_A", "0.9"}, {"ETA", "0.9"}, {"CRITICAL_FLOW", "0"}, {"CV_V", "35"}, {"K", "1.00001"}});
    EXPECT_NEAR(r.Residual("Pressurefactor"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("CriticalFlag"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn3"), 0.0, 1e-12);
    kt::ClearRoutines();
}

}  // namespace
