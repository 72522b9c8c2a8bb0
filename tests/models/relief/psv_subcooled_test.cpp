// The Leung-Grolmes method: conformance over phases and polymer, the forms each states, its
// call sites, and the subcooled flux against the incompressible orifice and Leung's omega.
#include "psv_subcooled.h"
#include "relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PSV_SUBCOOLED";

class PsvSubcooledConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PsvSubcooledConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PsvSubcooledConforms, ::testing::ValuesIn(PhaseConfigurations(false)),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

TEST(PsvSubcooled, CountsAndCallsByPhase)
{
    struct Case {
        const char* phases;
        const char* polymer;
        int count;
        std::vector<std::pair<std::string, int>> calls;  // name and group offset
    };
    const std::vector<Case> cases{
        {"Vapor-Liquid", "No", 14, {{"InletLiqMolarHeatCap[1]", 1}}},
        {"Vapor-Liquid-Liquid", "No", 16, {{"InletLiqMolarHeatCap1[1]", 1}, {"InletLiqMolarHeatCap2[1]", 1}}},
        {"Vapor-Liquid", "yes", 14, {{"InletLiqMolarHeatCap[1]", 13}}},
        {"Vapor-Liquid-Liquid", "Yes", 16, {{"InletLiqMolarHeatCap1[1]", 13}, {"InletLiqMolarHeatCap2[1]", 13}}},
        {"Liquid-Only", "No", 12, {}},
        {"Vapor-Only", "Yes", 12, {}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, kt_test::MakeConfig("c", {"A", "B"}, {{"VALIDPHASES", c.phases}, {"POLYMERPROP", c.polymer}}));
        ASSERT_TRUE(r.ok()) << r.error;
        SCOPED_TRACE(std::string(c.phases) + " " + c.polymer);
        EXPECT_EQ(r.top().countResult, c.count);
        std::vector<std::pair<std::string, int>> calls;
        int lastKey = 0;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::ProcEquation && e.model == r.model()) {
                calls.emplace_back(e.text, e.b - static_cast<KT_PSV_SUBCOOLED*>(r.model())->m_nFirstGroup);
                EXPECT_EQ(e.extra().d, 1) << e.text;  // flag 1 at every heat-capacity call
                EXPECT_GT(e.c, lastKey);
                lastKey = e.c;
            }
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(r.Count("KT_Eqn9"), kt::Is(c.phases, "Vapor-Liquid") ? 1 : 0);
        EXPECT_EQ(r.Count("KT_Eqn10"), kt::Is(c.phases, "Vapor-Liquid-Liquid") ? 1 : 0);
    }
    ModelRun r(kModel, kt_test::MakeConfig("four", {"A", "B", "C", "D"}, {}));
    EXPECT_NE(r.run->Listing().find("assign #9 X2(\"D\") := 0.25 real"), std::string::npos);
    EXPECT_NE(r.run->Listing().find("assign #5 GC.LOWER := 0 integer"), std::string::npos);
}

// Saturated water at 1.01325 bar with its own numbers; the liquid held at 5 bar.
struct Water {
    double T = 100, P = 5, Psat = 1.01325, mw = 18.015, rhoL = 958.4 / 18.015, rhoV = 0.5977 / 18.015;
    double cp = 4.216, hfg = 2.2565e-3;  // kJ/kg K and GJ/kg
    double vl() const { return 1 / (rhoL * mw); }
    double vv() const { return 1 / (rhoV * mw); }
    // Leung's omega_s = cp T Ps (v_vl / h_vl)^2 / v_l, in SI.
    double omega() const { return cp * 1e3 * (T + 273.15) * Psat * 1e5 * std::pow((vv() - vl()) / (hfg * 1e9), 2) / vl(); }
    Pairs state() const
    {
        return {{"T", kt_test::Num(T)},       {"P", kt_test::Num(P)},          {"P_SAT", kt_test::Num(Psat)},
                {"MWL", kt_test::Num(mw)},    {"MWV", kt_test::Num(mw)},       {"RHOL", kt_test::Num(rhoL)},
                {"RHOV", kt_test::Num(rhoV)}, {"CP_L0", kt_test::Num(cp)},     {"V_L0", kt_test::Num(vl())},
                {"V_V0", kt_test::Num(vv())}, {"HL", "0"},                      {"HV", kt_test::Num(hfg * mw)},
                {"OMEGA", kt_test::Num(omega())}, {"ETA_SAT", kt_test::Num(Psat / P)}};
    }
};

TEST(PsvSubcooled, SubcooledLiquidFlux)
{
    const Water w;
    ModelRun r(kModel, kt_test::MakeConfig("water", {"W"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    Pairs state = w.state();
    const double incompressible = std::sqrt(2 * 958.4 * (w.P - w.Psat) * 1e5);
    state.insert(state.end(), {{"GC", kt_test::Num(incompressible)}, {"G2", kt_test::Num(incompressible)},
                               {"ETA", kt_test::Num(w.Psat / w.P)}, {"TEST_CONDITION", "0.9"}});
    kt_test::ExpectBalanced(r, state,
                            {{"OmegaEqn", {{"OMEGA", kt_test::Num(w.omega() * 1.01)}}},
                             {"SpecificVolume_liq", {{"V_L0", "0.002"}}},
                             {"SpecificVolume_vap", {{"V_V0", "2"}}}});
    kt_test::ExpectBalanced(r, state,
                            {{"KT_Eqn14", {{"P_SAT", "2"}}},
                             // At ETA = ETA_SAT the two-phase terms vanish: G2 = sqrt(2 rho (P - Psat)).
                             {"SubCriticalFluxCalculation", {{"G2", kt_test::Num(incompressible * 1.01)}}}},
                            1e-6 * incompressible);
    // Water's flashing parameter at 1 atm is about 84.
    EXPECT_NEAR(w.omega(), 84, 0.5);
}

// Which arm each conditional takes at its boundary: equality is the critical (else) arm of both.
TEST(PsvSubcooled, CriticalArmsAtEquality)
{
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    r.Values({{"ETA_SAT", "0.5"}, {"TEST_CONDITION", "0.5"}, {"ETA_CRIT", "0.6"}, {"ETA", "0.6"}});
    EXPECT_EQ(r.Count("KT_Eqn16"), 1);
    EXPECT_EQ(r.Count("KT_Eqn21"), 1);
    r.Values({{"ETA_SAT", "0.4"}, {"ETA", "0.7"}});
    EXPECT_EQ(r.Count("KT_Eqn14"), 1);
    EXPECT_EQ(r.Count("KT_Eqn19"), 1);
    // OMEGA 1 makes TEST_CONDITION 0.5.
    r.Values({{"OMEGA", "1"}, {"TEST_CONDITION", "0.5"}});
    EXPECT_NEAR(r.Residual("TestCondition"), 0.0, 1e-15);
}

}  // namespace
