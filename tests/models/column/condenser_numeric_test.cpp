// Both condensers' equations evaluated against hand-worked states: the film law, the log-mean
// duty against the medium balance, mixture densities and molar weights, the vapour thermal
// efficiency, the component balances of the efficiency arm, and the evaporating medium.
#include "condenser_fixture.h"
#include "condensercrd.h"
#include "kt_procedure_base.h"

#include <cmath>
#include <cstdio>

namespace {

using kt_test::ModelConfig;
using kt_test::Pairs;
using kt_test::RunWithOptions;
using Conns = std::vector<std::pair<std::string, std::vector<std::string>>>;

std::unique_ptr<kt_test::ModelRun> Configured(const char* model, Pairs sets, std::vector<std::string> comps = {"A"},
                                       Conns conns = {})
{
    ModelConfig c;
    c.what = "numeric";
    c.components = std::move(comps);
    c.sets = std::move(sets);
    c.connections = std::move(conns);
    auto r = RunWithOptions(model, c);
    EXPECT_TRUE(r->ok()) << r->error;
    EXPECT_EQ(r->problems(), "");
    return r;
}

std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Zero at the state; not zero once the one input is moved.
void ExpectHolds(kt_test::ModelRun& r, const Pairs& state, const std::string& eq, const Pairs& moved, int n = 0)
{
    r.Values(state);
    EXPECT_NEAR(r.Residual(eq, n), 0.0, 1e-9) << eq;
    r.Values(moved);
    EXPECT_GT(std::fabs(r.Residual(eq, n)), 1e-6) << eq << " moved by " << moved[0].first;
    r.Values(state);
}

// 1/U = 1/h_o + (D_o/D_i)/h_i + D_o ln(D_o/D_i)/(2k) on the outer area; h in kW/m2K, k in W/mK,
// so the wall term is scaled by UCF15 (W to kW). Medium on the shell, process in the tubes.
TEST(CondenserNumeric, FilmLawIsTheOuterAreaOverallCoefficient)
{
    for (const char* model : {"CONDENSER", "CONDENSERCRD"}) {
        auto r = Configured(model, {{"HEATOPT", "LMTD"}, {"HTCOPT", "Film Coefficient"}, {"CALCTYPE", "Process on tube-side"}});
        const double ho = 2.0, hi = 1.5, dO = 0.025, dI = 0.02, k = 45.0, area = 120.0, eps = 1e-5;
        const double resistance = 1.0 / (ho + eps) + (dO / dI) / (hi + eps) + 1000.0 * dO * std::log(dO / dI) / (2.0 * k);
        const double ua = area / resistance - eps;
        Pairs state{{"HTC_MED", Num(ho)}, {"HTC_PROC", Num(hi)}, {"D_O", Num(dO)}, {"D_I", Num(dI)},
                    {"KW", Num(k)},       {"A_EXCH", Num(area)}, {"UA", Num(ua)}};
        ExpectHolds(*r, state, "HTC_film_UA_HT", {{"KW", "15"}});
        ExpectHolds(*r, state, "HTC_film_UA_HT", {{"HTC_PROC", "1.6"}});
        // Equal diameters: no wall, no tube-side scaling.
        const double thin = area / (1.0 / (ho + eps) + 1.0 / (hi + eps)) - eps;
        ExpectHolds(*r, {{"D_O", "0.02"}, {"D_I", "0.02"}, {"UA", Num(thin)}}, "HTC_film_UA_HT", {{"KW", "1e-12"}, {"D_O", "0.021"}});
    }
}

// A fake log-mean routine, countercurrent, medium less process at each end:
// dT1 = TMED_OUT - T(process inlet), dT2 = TMED_IN - T, dTlm = (dT1 - dT2) / ln(dT1 / dT2).
void LogMean(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*, double*,
             int*, int*, int*)
{
    double inlet = in[inOffsets[0] - 1], mediumIn = in[inOffsets[1] - 1], t = in[inOffsets[2] - 1],
           mediumOut = in[inOffsets[3] - 1];
    double d1 = mediumOut - inlet, d2 = mediumIn - t;
    out[outOffsets[0] - 1] = (d1 - d2) / std::log(d1 / d2);
}

TEST(CondenserNumeric, LogMeanDutyAgreesWithTheMediumBalance)
{
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_splmtd", LogMean);
    for (const char* model : {"CONDENSER", "CONDENSERCRD"}) {
        const bool crd = std::string(model) == "CONDENSERCRD";
        auto r = Configured(model, {{"HEATOPT", "LMTD"}}, {"A"}, {{"OUT_HS", {"X"}}});
        const std::string inlet = crd ? "IN_VAP.T" : "VAPIN.T";
        const double d1 = 60.0 - 120.0, d2 = 20.0 - 100.0, lmtd = (d1 - d2) / std::log(d1 / d2);
        const double ua = 500.0, q = ua * 0.0036 * lmtd, cp = 4.2;
        // Q = FL_MED cp (TMED_IN - TMED_OUT) / UCF18: the medium takes up what the process gives.
        const double flow = q * 1e6 / (cp * (20.0 - 60.0));
        Pairs state{{inlet, "120"},    {"T", "100"},      {"TMED_IN", "20"},    {"TMED_OUT", "60"},
                    {"LMTD", Num(lmtd)}, {"UA", Num(ua)}, {"Q", Num(q)},        {"QR", Num(q)},
                    {"HEATCP", Num(cp)}, {"FL_MED", Num(flow)}, {"OUT_HS.Q", Num(-q)}};
        const char* law = crd ? "KT_Eqn168" : "KT_Eqn80";
        const char* medium = crd ? "KT_Eqn169" : "KT_Eqn81";
        const char* call = crd ? "KT_Eqn171[1]" : "KT_Eqn82[1]";
        const char* ports = crd ? "KT_Eqn172" : "KT_Eqn83";
        ExpectHolds(*r, state, law, {{"UA", "510"}});
        ExpectHolds(*r, state, medium, {{"FL_MED", Num(flow * 1.01)}});
        ExpectHolds(*r, state, call, {{"TMED_OUT", "61"}});
        ExpectHolds(*r, state, ports, {{"OUT_HS.Q", "0"}});
        EXPECT_LT(q, 0.0);  // heat leaves the process
    }
    kt::ClearRoutines();
}

TEST(CondenserNumeric, MixtureDensitiesAndMolarWeights)
{
    auto vl = Configured("CONDENSER", {});
    // 1/rho = LF/rhoL + VF/rhoV.
    const double rho = 1.0 / (0.6 / 10.0 + 0.4 / 0.05);
    ExpectHolds(*vl, {{"LF", "0.6"}, {"VF", "0.4"}, {"RHOL", "10"}, {"RHOV", "0.05"}, {"RHO", Num(rho)}}, "KT_Eqn92",
                {{"RHOV", "0.06"}});
    // MW = VF MWV + LF MWL.
    ExpectHolds(*vl, {{"VF", "0.4"}, {"LF", "0.6"}, {"MWV", "30"}, {"MWL", "80"}, {"MW", Num(0.4 * 30 + 0.6 * 80)}},
                "KT_Eqn91", {{"MWL", "81"}});
    // 1/rhoL = beta/rho1 + (1 - beta)/rho2, and MWL the beta-weighted mean, for free water.
    auto fw = Configured("CONDENSERCRD", {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}});
    const double rhoL = 1.0 / (0.3 / 12.0 + 0.7 / 50.0);
    ExpectHolds(*fw, {{"BETA", "0.3"}, {"RHOL1", "12"}, {"RHOL2", "50"}, {"RHOL", Num(rhoL)}}, "KT_Eqn121",
                {{"RHOL2", "55"}});
    ExpectHolds(*fw, {{"BETA", "0.3"}, {"MWL1", "100"}, {"MWL2", "18"}, {"MWL", Num(0.3 * 100 + 0.7 * 18)}}, "KT_Eqn186",
                {{"BETA", "0.31"}});
    // Liquid 1's share from the flash's two fractions, 1 with no liquid at all.
    ExpectHolds(*fw, {{"LF1", "0.2"}, {"LF2", "0.6"}, {"BETA", Num(1.0 - 0.6 / (1e-10 + 0.8))}}, "KT_Eqn81", {{"LF2", "0.5"}});
    ExpectHolds(*fw, {{"LF1", "0"}, {"LF2", "0"}, {"BETA", "1"}}, "KT_Eqn81", {{"BETA", "0.9"}});
}

// E VF = VF_EQ (1 - (1 - E) VF): the bypassed vapour (1 - E) FV_IN joins the equilibrium vapour.
TEST(CondenserNumeric, VapourThermalEfficiency)
{
    auto r = Configured("CONDENSERCRD", {{"THERMALEFFTYPE", "Vapor"}});
    const double e = 0.8, vfEq = 0.5, vf = vfEq / (e + vfEq * (1 - e));
    ExpectHolds(*r, {{"EFF_THERMAL_VAP", Num(e)}, {"VF_EQ", Num(vfEq)}, {"VF", Num(vf)}}, "KT_Eqn179", {{"VF", "0.6"}});
    // E = 1: the vapour fraction is the equilibrium one.
    ExpectHolds(*r, {{"EFF_THERMAL_VAP", "1"}, {"VF_EQ", "0.3"}, {"VF", "0.3"}}, "KT_Eqn179", {{"VF", "0.31"}});
}

// Summed over the components, "KT_Eqn96" balances E FV_IN + FL_IN on both sides whenever every
// composition sums to one: a liquid feed, a flashed feed and a vapour feed.
TEST(CondenserNumeric, EfficiencyComponentBalancesSumToTheTotals)
{
    auto r = Configured("CONDENSERCRD", {{"THERMALEFFTYPE", "Vapor"}, {"ONS", "{S2}"}, {"ONSVAP", "{S3}"}}, {"A", "B"},
                 {{"FON", {"S1", "S2", "S3"}}, {"OUT_VAP", {"V"}}});
    const double fin = 10, f1 = 3, fv2 = 1.5, fl2 = 2.5, f3 = 4, e = 0.7;
    const double fvIn = fin + fv2 + f3, flIn = f1 + fl2;
    r->Values({{"IN_VAP.F", Num(fin)}, {"IN_VAP.Z(\"A\")", "0.6"}, {"IN_VAP.Z(\"B\")", "0.4"},
               {"FON.CONNECTION(\"S1\").F", Num(f1)}, {"FON.CONNECTION(\"S1\").Z(\"A\")", "0.1"},
               {"FON.CONNECTION(\"S1\").Z(\"B\")", "0.9"}, {"FON.CONNECTION(\"S2\").F", Num(fv2 + fl2)}, {"FON.CONNECTION(\"S2\").Z(\"A\")", "0.5"},
               {"FON.CONNECTION(\"S3\").F", Num(f3)}, {"FON.CONNECTION(\"S3\").Z(\"A\")", "0.75"},
               {"FON.CONNECTION(\"S3\").Z(\"B\")", "0.25"}, {"FV_ON(\"S2\")", Num(fv2)}, {"FL_ON(\"S2\")", Num(fl2)},
               {"Y_ON(\"A\",\"S2\")", "0.8"}, {"Y_ON(\"B\",\"S2\")", "0.2"}, {"X_ON(\"A\",\"S2\")", "0.35"},
               {"X_ON(\"B\",\"S2\")", "0.65"}, {"FV_IN", Num(fvIn)}, {"FL_IN", Num(flIn)},
               {"EFF_THERMAL_VAP", Num(e)}, {"Z_EQ(\"A\")", "0.5"}, {"Z_EQ(\"B\")", "0.5"}});
    EXPECT_NEAR(r->Residual("KT_Eqn94"), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn95"), 0.0, 1e-12);
    const double a = r->Residual("KT_Eqn96", 0), b = r->Residual("KT_Eqn96", 1);
    EXPECT_GT(std::fabs(a), 1e-3);  // Z_EQ is not the feed's, component by component
    EXPECT_NEAR(a + b, 0.0, 1e-9);
    // The aggregate members give the same sums from the current values.
    auto* m = static_cast<KT_CONDENSERCRD*>(r->model());
    EXPECT_DOUBLE_EQ(m->Sigma190297456(), f1);        // liquid feeds
    EXPECT_DOUBLE_EQ(m->Sigma190298456(), f3);        // vapour feeds
    EXPECT_DOUBLE_EQ(m->Sigma190297648(), fl2);       // flashed feeds' liquid
    EXPECT_DOUBLE_EQ(m->Sigma190298256(), fv2);       // and vapour
    EXPECT_DOUBLE_EQ(m->Sigma190287344(), f1 + fv2 + fl2 + f3);
    KT_StrSetValue components("A\"B\"");
    KT_StringSetIter first(components);
    ASSERT_TRUE(first.Next());
    EXPECT_DOUBLE_EQ(m->Sigma190302528(first), f1 * 0.1);
    EXPECT_DOUBLE_EQ(m->Sigma190300432(first), fv2 * 0.8);
    EXPECT_DOUBLE_EQ(m->Sigma190301280(first), f3 * 0.75);
    EXPECT_DOUBLE_EQ(m->Sigma190285224(first), f1 * 0.1 + (fv2 + fl2) * 0.5 + f3 * 0.75);  // every feed
    // The flashed feed's vapour counted twice would show.
    r->Values({{"Y_ON(\"B\",\"S2\")", "0.3"}});
    EXPECT_GT(std::fabs(r->Residual("KT_Eqn96", 0) + r->Residual("KT_Eqn96", 1)), 1e-3);
}

// Q = max(QHT, QL), QL = -FL_MED lambda MJ_TO_GJ: the duty is the smaller of the two removals.
TEST(CondenserNumeric, EvaporatingMediumTakesTheLargerOfTheTwoDuties)
{
    for (const char* model : {"CONDENSER", "CONDENSERCRD"}) {
        const bool crd = std::string(model) == "CONDENSERCRD";
        auto r = Configured(model, {{"HEATOPT", "Evaporating"}});
        const char* latent = crd ? "KT_Eqn175" : "KT_Eqn86";
        const char* duty = crd ? "KT_Eqn176" : "KT_Eqn87";
        // 2 t/h of a medium with 2000 kJ/kg: QL = -4 GJ/h.
        ExpectHolds(*r, {{"FL_MED", "2000"}, {"LAMBDA_HEAT", "2000"}, {"MJ_TO_GJ", "0.001"}, {"QL", "-4000"}}, latent,
                    {{"QL", "4000"}});
        ExpectHolds(*r, {{"QHT", "-5000"}, {"QL", "-4000"}, {"Q", "-4000"}}, duty, {{"Q", "-5000"}});
        ExpectHolds(*r, {{"QHT", "-3000"}, {"QL", "-4000"}, {"Q", "-3000"}}, duty, {{"Q", "-4000"}});
    }
}

}  // namespace
