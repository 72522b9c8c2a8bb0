// The specific-volume fit of the integral relief methods: conformance over its options, counts,
// ordinals, call sites and streams, the end point of the expansion on each arm, the volumes and
// the fit of the expansion law through three points.
#include "psv_specvolc.h"
#include "relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PSV_SPECVOLC";

class PsvSpecvolcConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PsvSpecvolcConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PsvSpecvolcConforms, ::testing::ValuesIn(IntegralConfigurations(false)),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// Each point adds 7 + N (plain flash), 7 + 2N (electrolyte) or 12 + N (two liquids); the
// balances of true components 3 (2 + N); polymer attributes 3 (2 + S) where a flash takes them.
TEST(PsvSpecvolc, CountsByConfiguration)
{
    const Pairs polymer{{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2}"}};
    auto with = [](Pairs a, const Pairs& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Pairs vl{{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "No"}};
    const Pairs vlTrue{{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}};
    const Pairs vll{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"TRUECOMPS", "No"}};
    const Pairs vllTrue{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"TRUECOMPS", "Yes"}};
    ExpectCounts(kModel, {
                             {vl, 37, 3},
                             {vlTrue, 43, 9},
                             {vll, 52, 3},
                             {vllTrue, 58, 6},
                             {{{"VALIDPHASES", "Vapor-Only"}, {"TRUECOMPS", "No"}}, 15, 0},
                             {{{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}}, 21, 3},
                             {{{"VALIDPHASES", "VAPOR-liquid-liquid"}, {"TRUECOMPS", "no"}}, 52, 3},
                             {with(vl, polymer), 37 + 12, 3},
                             {with(vll, polymer), 52 + 12, 3},
                             // The electrolyte flash takes no polymer attributes.
                             {with(vlTrue, polymer), 43, 9},
                             {with({{"VALIDPHASES", "Vapor-Only"}}, polymer), 15, 0},
                         });
}

TEST(PsvSpecvolc, OrdinalsAndDefaults)
{
    struct Case {
        Pairs sets;
        std::vector<int> tail;  // the ordinals after the component defaults, pass 1 included
    };
    const std::vector<Case> cases{
        {{{"VALIDPHASES", "Vapor-Liquid"}}, {44, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}},
         {35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}},
         {44, 45, 46, 47, 48, 49, 50, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}, {"TRUECOMPS", "Yes"}},
         {35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {{{"VALIDPHASES", "vapor-liquid-liquid"}, {"POLYMERPROP", "yes"}, {"TRUECOMPS", "Yes"}},
         {44, 51, 52, 53, 54, 55, 56, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {{{"VALIDPHASES", "Vapor-Only"}, {"POLYMERPROP", "Yes"}, {"TRUECOMPS", "Yes"}},
         {44, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, kt_test::MakeConfig("c", {"A", "B", "C", "D"}, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        std::vector<int> ordinals = kt_test::AssignmentOrdinals(r.run->Listing());
        auto last34 = std::find(ordinals.rbegin(), ordinals.rend(), 34);
        ASSERT_NE(last34, ordinals.rend());
        EXPECT_EQ(std::vector<int>(last34.base(), ordinals.end()), c.tail) << c.sets.back().second;
    }
    kt_test::ExpectListing(kModel, {kt_test::MakeConfig("four", {"A", "B", "C", "D"},
                                                        {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"},
                                                         {"POLYMERPROP", "Yes"}}),
                                    {"assign #19 Z(\"D\") := 0.25 real", "assign #34 ZP3(\"A\") := 0.25 real",
                                     "assign #30 GENP3(\"D\") := 0.0 real", "assign #23 SIM_BETA_X.UPPER := 10 integer",
                                     "assign #25 DV1.LOWER := 0 integer", "assign #24 SIM_BETA_X := 1.0 real",
                                     "assign #37 ENTR_2EP1(1).INLETOPT := \"Yes\" text",
                                     "assign #41 ENTR_2EP3(1).VALIDPHASES := \"Vapor-Liquid\" text"},
                                    {}});
    kt_test::ExpectListing(kModel, {kt_test::MakeConfig("polymer", {"A"},
                                                        {{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"},
                                                         {"SEGMENTS", "{S1,S2}"}}),
                                    {"assign #49 ENTR_2P3(1).POLYMERPROP := \"yes\" text",
                                     "assign #50 ENTR_2P3(1).SEGMENTS := {S1,S2} set"},
                                    {}});
}

TEST(PsvSpecvolc, CallSitesAndStreams)
{
    ModelRun r(kModel, kt_test::MakeConfig("vll", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{"KT_Eqn29[1]", 191032720, 0},
                                                   {"KT_Eqn59[1]", 191048024, 0},
                                                   {"KT_Eqn89[1]", 191063296, 0},
                                                   {"sim_alpha_eqn[1]", 191083760, 1},
                                                   {"sim_beta_eqn[1]", 191084264, 1}}));
    const std::string text = r.run->Listing();
    const std::vector<std::string> lines{
        "KT_Eqn29[1] g+28 XR55IF_spdivi: out BETAE1 in LF1E1 LFE1",
        "KT_Eqn59[1] g+56 XR55IF_spdivi: out BETAE2 in LF1E2 LFE2",
        "KT_Eqn89[1] g+84 XR55IF_spdivi: out BETAE3 in LF1E3 LFE3",
        "KT_Eqn60 g+56: Minus 1.0 Times RHOLE2 Plus Divide BETAE2 RHOL1E2 Divide Minus 1 BETAE2 RHOL2E2",
        "KT_Eqn92 g+85: Minus Times Times P_T0 Minus 1 L1FACTOR Minus 1 L2FACTOR Times P Minus 1 VFACTOR",
        "SpecificVolumeMass g+90: Minus V_A Divide Plus Divide LFE1 RHOLE1 Divide VFE1 RHOVE1 MW",
        "KT_Eqn112 g+95: Minus DV2 Max Minus V_E3 V_E1 Plus DV1 EPS",
        "sim_alpha_x_fit g+96: Minus DV1 Times Times V_E1 SIM_ALPHA_X Plus -1.0 Power Divide P1 P2 SIM_BETA_X",
        "sim_beta_x_fit_resid g+97: Plus RESID Minus Plus -1.0 Power Divide P1 P2 SIM_BETA_X Times Divide DV1 DV2 "
        "Plus -1.0 Power Divide P1 P3 SIM_BETA_X",
        "sim_beta_x_fit_deriv g+98: Plus DERIV Minus Times Power Divide P1 P2 SIM_BETA_X Ln Divide P1 P2 Times Times "
        "Divide DV1 DV2 Power Divide P1 P3 SIM_BETA_X Ln Divide P1 P3",
        "resid_zero g+99: Plus Abs RESID Max Negate DERIV 0",
        "KT_Eqn95 g+88: Minus P3 Times 0.5 P1",
        "KT_If6 depth=1 first=42 last=42: Lt POUT Times 0.5 P1",
        "KT_Eqn96 g+88: Minus P3 Max Plus -0.1 P1 0.001",
        "KT_If7 depth=2 first=42 last=42: Lt Minus P1 POUT 0.1",
        "KT_Eqn97 g+88: Minus P3 POUT",
        "sim_beta_eqn[1] g+101 XR55IF_spcopy1: out SIM_BETA in SIM_BETA_X",
    };
    for (const std::string& l : lines) EXPECT_NE(text.find(" " + l + "\n"), std::string::npos) << l;
    // The two-phase form of the inlet vapour pressure.
    ModelRun vl(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    EXPECT_NE(vl.run->Listing().find(" KT_Eqn91 g+85: Minus Times P_T0 Minus 1 LFACTOR Times P Minus 1 VFACTOR\n"),
              std::string::npos);
    // True components: one sum over the components per point, closed by End.
    ModelRun tc(kModel, kt_test::MakeConfig("tc", {"A", "B"}, {{"VALIDPHASES", "Vapor-Only"}, {"TRUECOMPS", "Yes"}}));
    const std::string t = tc.run->Listing();
    EXPECT_NE(t.find(" KT_Eqn102 g+89: Minus FIN Times FP2 Minus 1.0 Sigma GENP2(\"A\") GENP2(\"B\") End\n"),
              std::string::npos);
    EXPECT_NE(t.find(" KT_Eqn106 g+89: Minus Times FIN ZIN(\"B\") Times FP3 Minus ZP3(\"B\") GENP3(\"B\")\n"),
              std::string::npos);
}

// The end of the expansion on the arm the evaluator takes, and the mid point P2 with it.
TEST(PsvSpecvolc, ExpansionEndPoints)
{
    struct Case {
        double p1, pout, p3;
        const char* arm;
    };
    const Case cases[] = {
        {10, 1, 5, "KT_Eqn95"},        // below half the start: half of it
        {10, 9.95, 9.9, "KT_Eqn96"},   // within 0.1 of the start: 0.1 below it
        {10, 6, 6, "KT_Eqn97"},        // the outlet itself
        {0.05, 0.03, 0.001, "KT_Eqn96"},  // 0.1 below would be negative: the floor
        {10, 5, 5, "KT_Eqn97"},        // at half the start the outlet holds
    };
    ModelRun r(kModel, kt_test::MakeConfig("vo", {"A"}, {{"VALIDPHASES", "Vapor-Only"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    for (const Case& c : cases) {
        const double p2 = 0.5 * (c.p1 + c.p3);
        r.Values({{"P1", kt_test::Num(c.p1)}, {"POUT", kt_test::Num(c.pout)}, {"P3", kt_test::Num(c.p3)},
                  {"P2", kt_test::Num(p2)}});
        EXPECT_EQ(r.Count(c.arm), 1) << c.p1 << " " << c.pout;
        EXPECT_NEAR(r.Residual(c.arm), 0.0, 1e-12) << c.p1 << " " << c.pout;
        EXPECT_NEAR(r.Residual("KT_Eqn94"), 0.0, 1e-12) << c.p1 << " " << c.pout;
    }
    // P1 is the smaller of the inlet and its vapour pressure.
    kt_test::ExpectBalanced(r, {{"P", "12"}, {"P_T0", "10"}, {"P1", "10"}}, {{"KT_Eqn93", {{"P_T0", "13"}}}});
}

// Homogeneous volumes: V_E = LF / rhoL + VF / rhoV, and per unit mass at point 1.
TEST(PsvSpecvolc, HomogeneousVolumes)
{
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    const double lf = 0.4, vf = 0.6, rhoL = 20, rhoV = 0.5, mw = 30;
    const double ve = lf / rhoL + vf / rhoV;
    kt_test::ExpectBalanced(r,
                            {{"LFE1", kt_test::Num(lf)}, {"VFE1", kt_test::Num(vf)}, {"RHOLE1", kt_test::Num(rhoL)},
                             {"RHOVE1", kt_test::Num(rhoV)}, {"MW", kt_test::Num(mw)}, {"V_E1", kt_test::Num(ve)},
                             {"V_A", kt_test::Num(ve / mw)}, {"LFE3", kt_test::Num(vf)}, {"VFE3", kt_test::Num(lf)},
                             {"RHOLE3", kt_test::Num(rhoL)}, {"RHOVE3", kt_test::Num(rhoV)},
                             {"V_E3", kt_test::Num(vf / rhoL + lf / rhoV)}},
                            {{"SpecificVolumeMass", {{"MW", "31"}}},
                             {"SpecificVolume1", {{"RHOVE1", "0.6"}}},
                             {"SpecificVolume3", {{"LFE3", "0.5"}}}});
}

// Volumes from v(P) = V_E1 (1 + alpha ((P1 / P)^beta - 1)) at alpha 0.3, beta 0.8 satisfy the fit
// with RESID 0, and DERIV is the slope of the mismatch in beta, here positive.
TEST(PsvSpecvolc, ExpansionLawFit)
{
    kt::ClearRoutines();
    RegisterIntegrations();
    ModelRun r(kModel, kt_test::MakeConfig("vo", {"A"}, {{"VALIDPHASES", "Vapor-Only"}}));
    const double p1 = 10, p2 = 7.5, p3 = 5, v1 = 0.1, alpha = 0.3, beta = 0.8, eps = 1e-05;
    auto v = [&](double p, double b) { return v1 * (1 + alpha * (std::pow(p1 / p, b) - 1)); };
    const double dv1 = v(p2, beta) - v1, dv2 = v(p3, beta) - v1;
    const double deriv = dv1 / dv2 * std::pow(p1 / p3, beta) * std::log(p1 / p3) -
                         std::pow(p1 / p2, beta) * std::log(p1 / p2);
    EXPECT_GT(deriv, 0.0);
    const Pairs state{{"P1", "10"},       {"P2", "7.5"},      {"P3", "5"},
                      {"V_E1", kt_test::Num(v1)}, {"V_E2", kt_test::Num(v(p2, beta))}, {"V_E3", kt_test::Num(v(p3, beta))},
                      {"DV1", kt_test::Num(dv1)}, {"DV2", kt_test::Num(dv2)}, {"SIM_ALPHA_X", kt_test::Num(alpha)},
                      {"SIM_BETA_X", kt_test::Num(beta)}, {"RESID", "0"},  {"DERIV", kt_test::Num(deriv)},
                      {"SIM_ALPHA", kt_test::Num(alpha)}, {"SIM_BETA", kt_test::Num(beta)}, {"EPS", kt_test::Num(eps)}};
    kt_test::ExpectBalanced(r, state,
                            {{"KT_Eqn111", {{"V_E2", "0.2"}}},
                             {"KT_Eqn112", {{"V_E3", "0.3"}}},
                             {"sim_alpha_x_fit", {{"SIM_ALPHA_X", "0.31"}}},
                             {"sim_beta_x_fit_resid", {{"SIM_BETA_X", "1.2"}}},
                             {"sim_beta_x_fit_deriv", {{"SIM_BETA_X", "1.2"}}},
                             {"resid_zero", {{"DERIV", "-0.5"}}},
                             {"sim_alpha_eqn[1]", {{"SIM_ALPHA_X", "0.4"}}},
                             {"sim_beta_eqn[1]", {{"SIM_BETA_X", "0.9"}}}},
                            1e-12);
    // The statement's residual is RESID less the mismatch: its slope in beta is -DERIV.
    r.Values(state);
    const double h = 1e-6;
    r.Values({{"SIM_BETA_X", kt_test::Num(beta + h)}});
    const double up = r.Residual("sim_beta_x_fit_resid");
    r.Values({{"SIM_BETA_X", kt_test::Num(beta - h)}});
    const double down = r.Residual("sim_beta_x_fit_resid");
    EXPECT_NEAR((up - down) / (2 * h), -deriv, 1e-6);
    // No rise to point 2 gives the least rise EPS, and none to point 3 EPS more.
    r.Values({{"V_E2", kt_test::Num(v1)}, {"V_E3", kt_test::Num(v1)}, {"DV1", kt_test::Num(eps)},
              {"DV2", kt_test::Num(2 * eps)}});
    EXPECT_NEAR(r.Residual("KT_Eqn111"), 0.0, 1e-15);
    EXPECT_NEAR(r.Residual("KT_Eqn112"), 0.0, 1e-15);
    kt::ClearRoutines();
}

// The apparent inlet and the true flow at a point carry the same entropy and component flows.
TEST(PsvSpecvolc, TrueComponentBalances)
{
    ModelRun r(kModel, kt_test::MakeConfig("tc", {"A", "B"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}}));
    // Dissociation A -> 2 B: one mole of A in 10 gives 11 true moles, generation rates per true mole.
    const double fin = 10, fp = 11;
    kt_test::ExpectBalanced(r,
                            {{"FIN", kt_test::Num(fin)}, {"FP2", kt_test::Num(fp)}, {"S_INO", "55"},
                             {"S_INP2", kt_test::Num(55 * fin / fp)}, {"ZIN(\"A\")", "0.5"}, {"ZIN(\"B\")", "0.5"},
                             {"ZP2(\"A\")", kt_test::Num(4 / fp)}, {"ZP2(\"B\")", kt_test::Num(7 / fp)},
                             {"GENP2(\"A\")", kt_test::Num(-1 / fp)}, {"GENP2(\"B\")", kt_test::Num(2 / fp)}},
                            {{"KT_Eqn101", {{"S_INO", "56"}}},
                             {"KT_Eqn102", {{"GENP2(\"B\")", "0.1"}}},
                             {"KT_Eqn103", 0, {{"ZP2(\"A\")", "0.3"}}},
                             {"KT_Eqn103", 1, {{"GENP2(\"B\")", "0.1"}}}});
}

}  // namespace
