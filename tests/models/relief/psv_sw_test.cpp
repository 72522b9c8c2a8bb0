// The Schmidt-Westphal method: conformance over phases and polymer, counts and call sites, the
// groupings as stated, and the omega method and the ideal-gas nozzle against their published forms.
#include "psv_sw.h"
#include "relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PSV_SW";

class PsvSwConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PsvSwConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PsvSwConforms, ::testing::ValuesIn(PhaseConfigurations(false)),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

TEST(PsvSw, CountsAndCallSites)
{
    struct Case {
        const char* phases;
        const char* polymer;
        int count;
        std::vector<CallSite> liquidCalls;
    };
    // In this table the count follows the phases alone. POLYMERPROP leaves it as it is and moves
    // the liquid calls to another site: for Vapor-Liquid, 191461000 becomes 191489216. The
    // lower-case "yes" must select the polymer site just as "Yes" does.
    const std::vector<Case> cases{
        {"Vapor-Only", "No", 28, {}},
        {"Vapor-Only", "Yes", 28, {}},
        {"Vapor-Liquid", "No", 28, {{"InletLiqMolarHeatCap[1]", 191461000, 1}}},
        {"Vapor-Liquid", "yes", 28, {{"InletLiqMolarHeatCap[1]", 191489216, 1}}},
        {"Vapor-Liquid-Liquid", "No", 30,
         {{"InletLiqMolarHeatCap1[1]", 191462160, 1}, {"InletLiqMolarHeatCap2[1]", 191462864, 1}}},
        {"Vapor-Liquid-Liquid", "Yes", 30,
         {{"InletLiqMolarHeatCap1[1]", 191490424, 1}, {"InletLiqMolarHeatCap2[1]", 191491376, 1}}},
        {"Liquid-Only", "No", 26, {}},
        {"Liquid-FreeWater", "Yes", 26, {}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, kt_test::MakeConfig("c", {"A", "B"}, {{"VALIDPHASES", c.phases}, {"POLYMERPROP", c.polymer}}));
        ASSERT_TRUE(r.ok()) << r.error;
        SCOPED_TRACE(std::string(c.phases) + " " + c.polymer);
        EXPECT_EQ(r.top().countResult, c.count);
        // Both vapour heat-capacity calls are expected at the same sites in every case,
        // Liquid-Only included. The vectors compare in order, so the liquid calls must come after
        // them.
        std::vector<CallSite> expected{{"VapHeatCapConP[1]", 191458360, 1}, {"VapHeatCapConV[1]", 191459024, 1}};
        expected.insert(expected.end(), c.liquidCalls.begin(), c.liquidCalls.end());
        EXPECT_EQ(CallSites(r), expected);
    }
    ModelRun r(kModel, kt_test::MakeConfig("assign", {"A", "B", "C", "D"}, {}));
    // With four components, ordinals 1 to 18 are assigned once and 19 to 22 once per component.
    // One ordinal runs through all components before the next starts, 19 19 19 19 20 and so on, 34
    // assignments in all.
    std::vector<int> ordinals{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    for (int o = 19; o <= 22; ++o) ordinals.insert(ordinals.end(), 4, o);
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), ordinals);
}

TEST(PsvSw, GroupingsAsStated)
{
    ModelRun r(kModel, kt_test::MakeConfig("vll", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}));
    // A stream puts each operator before its operands, and its value is the residual. The first
    // reads X0 - E0 V_L0 / ((1 - E0) V_V0 + E0 V_L0), so E0 0.5, V_L0 1 and V_V0 3 balance at X0 =
    // 0.5 / 2 = 0.25.
    const std::vector<std::pair<std::string, std::string>> lines{
        {"MassGasFraction", "Minus X0 Divide Times E0 V_L0 Plus Times Minus 1 E0 V_V0 Times E0 V_L0"},
        {"InletHeatEvap", "Plus Divide DH_V0 GJ_TO_MJ Minus Divide HL MWL Divide HV MWV"},
        {"CompressibilityFactor", "Minus OMIGA Plus OMIGA_GAS Times Divide Times Times ETA_S CP_L0 Times Times KJ_TO_J P "
                                  "Times UCF3 T0 V_0 Sqr Divide Minus V_V0 V_L0 Times DH_V0 MJ_TO_J"},
        {"CriticalPresFactor_2p",
         "Minus 1.0 Plus Plus Minus Divide Times Minus Plus 1 Sqr OMIGA Times 2 OMIGA Sqr ETA_CRIT_2P Times 2 Times "
         "ETA_S Plus 1e-08 OMIGA Times 2 Times Plus -1.0 OMIGA ETA_CRIT_2P Times Times OMIGA ETA_S Ln Max Divide "
         "ETA_CRIT_2P ETA_S 1e-10 Times 1.5 Times OMIGA ETA_S"},
        {"CriticalPresFactor_vap", "Minus ETA_CRIT_VAP Power Divide 2 Plus 1 K Divide K Max Plus -1.0 K 1e-05"},
        {"FlowFunction_2p", "Minus Times 2 Times PSI_SQ_2P Sqr Plus 1 Times OMIGA Plus -1.0 Divide ETA_S ETA Plus Times "
                            "2 Minus 1 ETA_S Times 2 Minus Times Times OMIGA ETA_S Ln Divide ETA_S ETA Times Plus -1.0 "
                            "OMIGA Minus ETA_S ETA"},
        {"FlowFunction_vap", "Minus PSI_SQ_VAP Times Divide K Max Plus -1.0 K 1e-05 Minus Power ETA Divide 2 K Power "
                             "ETA Divide Plus 1 K K"},
        {"SpecificMassFlow", "Minus FLUX Power Divide Times 2 Times Times PSI_SQ P UCF3 V_0 0.5"},
        {"KT_Eqn15", "Minus Times Times P_T0 Minus 1 L1FACTOR Minus 1 L2FACTOR Times P Minus 1 VFACTOR"},
        {"FlowFunction_liq", "Plus PSI_SQ_LIQ Plus -1.0 ETA"},
    };
    const std::string text = r.run->Listing();
    for (auto& [name, stream] : lines) {
        std::string line = kt_test::ListingLine(text, " " + name + " g+");
        EXPECT_EQ(line.substr(line.find(": ") + 2), stream) << name;
    }
    // OMIGA_GAS is also the second operand of CompressibilityFactor, so the search relies on the
    // gas equation coming first: its hit begins that equation's five operands, and the window
    // starts five further on. Unit factors such as KJ_TO_J count as operands too.
    Names counted = CountedNonZeros(r);
    // CompressibilityFactor's thirteen operands follow CompressibilityFactor_gas's five.
    auto at = std::find(counted.begin(), counted.end(), "OMIGA_GAS");
    ASSERT_NE(at, counted.end());
    EXPECT_EQ(Names(at + 5, at + 18), (Names{"OMIGA", "OMIGA_GAS", "ETA_S", "CP_L0", "KJ_TO_J", "P", "UCF3", "T0", "V_0",
                                             "V_V0", "V_L0", "DH_V0", "MJ_TO_J"}));
}

// Leung's saturated omega equation, whose root is the critical ratio.
double LeungResidual(double eta, double w)
{
    return eta * eta + (w * w - 2 * w) * std::pow(1 - eta, 2) + 2 * w * w * std::log(eta) + 2 * w * w * (1 - eta);
}
double LeungRoot(double w)
{
    double lo = 0.05, hi = 0.999;  // the residual is negative near 0 and positive below 1
    // For w 1 the first midpoint, 0.5245, gives about -0.29 and becomes lo; the next, 0.76175,
    // gives about 0.46 and becomes hi. The 200 halvings go far beyond the precision of a double,
    // so no tolerance is needed.
    for (int i = 0; i < 200; ++i) {
        double mid = (lo + hi) / 2;
        (LeungResidual(mid, w) < 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// A saturated two-phase inlet (ETA_S = 1): the critical ratio solves Leung's equation,
// PSI_SQ = eta^2 / (2 omega) there, and the flux is eta sqrt(P / (omega v0)).
TEST(PsvSw, OmegaMethodAtSaturation)
{
    // At omega 1 the equation reduces to 1 + 2 ln eta = 0, which gives an exact root to test the
    // bisection against.
    EXPECT_NEAR(LeungRoot(1.0), std::exp(-0.5), 1e-9);
    EXPECT_NEAR(LeungRoot(1.4807), 0.65622, 1e-5);
    for (double w : {1.0, 1.4807}) {
        ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
        const double eta = LeungRoot(w), v0 = 0.01945, p = 5.564;
        // SpecificMassFlow takes the square root of 2 PSI_SQ P / V_0, so this PSI_SQ cancels the 2
        // and leaves the flux on the next line, where 1e5 converts bar to pascal.
        const double psi = eta * eta / (2 * w);
        const double flux = eta * std::sqrt(p * 1e5 / (w * v0));
        // ETA_S 1 lies between ETA_SMIN, 0.667 for omega 1 and 0.748 for 1.4807, and the upper
        // bound 1.001, so the two-phase arms KT_Eqn33 and KT_Eqn34 hold. ETA_A 0.1 is below the
        // critical ratio, so ETA is set to that ratio.
        const Pairs state{{"OMIGA", kt_test::Num(w)},        {"ETA_S", "1"},
                          {"ETA_CRIT_2P", kt_test::Num(eta)}, {"ETA", kt_test::Num(eta)},
                          {"PSI_SQ_2P", kt_test::Num(psi)},   {"PSI_SQ", kt_test::Num(psi)},
                          {"P", kt_test::Num(p)},             {"V_0", kt_test::Num(v0)},
                          {"FLUX", kt_test::Num(flux)},       {"ETA_CRIT", kt_test::Num(eta)},
                          {"ETA_SMIN", kt_test::Num(2 * w / (1 + 2 * w))}, {"ETA_A", "0.1"}};
        // CriticalPresFactor_2p is Leung's equation divided by 2 omega, except that its
        // denominator adds 1e-08 to OMIGA. That shifts the residual by some 2e-10 at 1.4807, well
        // inside the tolerance of 1e-7.
        kt_test::ExpectBalanced(r, state,
                                {{"CriticalPresFactor_2p", {{"ETA_CRIT_2P", kt_test::Num(eta + 0.01)}}},
                                 {"FlowFunction_2p", {{"PSI_SQ_2P", kt_test::Num(psi * 1.01)}}},
                                 {"PressureFactor_in", {{"ETA_SMIN", "0.5"}}},
                                 {"KT_Eqn33", {{"ETA_CRIT", "0.7"}}},
                                 {"KT_Eqn34", {{"PSI_SQ", "0.3"}}},
                                 {"SpecificMassFlow", {{"FLUX", kt_test::Num(flux * 1.01)}}}},
                                1e-7);
        if (w == 1.0) {
            EXPECT_NEAR(psi, 0.18394, 1e-5);
            EXPECT_NEAR(flux, 0.60653 * std::sqrt(5.564e5 / 0.01945), 0.5);
        }
    }
}

// k = 1.4 above ETA_S 1.001: the vapour regime's ratio and flow function are the ideal gas's.
TEST(PsvSw, VapourRegimeIsTheIdealGasNozzle)
{
    // Registered routines are not tied to one run. Clearing first drops what another test left,
    // and clearing at the end keeps these from reaching the next test.
    kt::ClearRoutines();
    RegisterHeatCapacities();
    ModelRun r(kModel, kt_test::MakeConfig("vo", {"A"}, {{"VALIDPHASES", "Vapor-Only"}}));
    // With r = 2 / (k + 1), FlowFunction_vap at the critical ratio is k / (k - 1) (r^5 - r^6) =
    // 3.5 (0.40188 - 0.33490) = 0.23443, the same as the closed form k / 2 r^6 used here.
    const double k = 1.4, eta = std::pow(2 / (k + 1), k / (k - 1)), psi = k / 2 * std::pow(2 / (k + 1), (k + 1) / (k - 1));
    const Pairs state{{"CP_V", "35"}, {"CV_V", "25"}, {"K", "1.4"}, {"ETA_S", "1.5"}, {"ETA_SMIN", "0.6"},
                      {"ETA_CRIT_VAP", kt_test::Num(eta)}, {"ETA_CRIT", kt_test::Num(eta)},
                      {"ETA_A", kt_test::Num(eta)}, {"ETA", kt_test::Num(eta)}, {"CRITICAL_FLOW", "1"},
                      {"PSI_SQ_VAP", kt_test::Num(psi)}, {"PSI_SQ", kt_test::Num(psi)}};
    kt_test::ExpectBalanced(r, state,
                            {{"VapHeatCapConP[1]", {{"CP_V", "30"}}},
                             {"KT_Eqn3", {{"K", "1.3"}}},
                             {"CriticalPresFactor_vap", {{"K", "1.3"}}},
                             {"FlowFunction_vap", {{"ETA", "0.6"}}},
                             {"KT_Eqn31", {{"ETA_CRIT", "0.6"}}},
                             {"KT_Eqn32", {{"PSI_SQ", "0.3"}}},
                             // ETA_A = ETA_CRIT is critical flow.
                             {"CriticalFlag", {{"CRITICAL_FLOW", "0"}}}});
    kt::ClearRoutines();
}

// Each conditional's boundary: ETA_S = ETA_SMIN and ETA_S = 1.001 are both two-phase.
TEST(PsvSw, RegimeBoundaries)
{
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    struct Case {
        const char* etaS;
        const char* etaSmin;
        const char* equation;
    };
    // The two-phase range is closed at both ends: 0.4 falls below 0.5 and 1.0011 above 1.001, each
    // on an arm of its own. Both values are set on every pass, so no case depends on what an
    // earlier one left in the run.
    for (const Case& c : {Case{"0.5", "0.5", "KT_Eqn33"}, Case{"1.001", "0.5", "KT_Eqn33"}, Case{"0.4", "0.5", "KT_Eqn29"},
                          Case{"1.0011", "0.5", "KT_Eqn31"}}) {
        r.Values({{"ETA_S", c.etaS}, {"ETA_SMIN", c.etaSmin}});
        EXPECT_EQ(r.Count(c.equation), 1) << c.etaS;
    }
}

}  // namespace
