// LHHW kinetics evaluated by the harness at a hand-computed state: rate = kinetic factor x
// driving force / (adsorption term)^n, on a mole-fraction and on a partial-pressure basis (whose
// scales the assignments set and the equations cancel again); and term counts beyond NTERM.
#include "lhhw.h"
#include "model_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

std::string Num(double v) { return kt::sim::FormatReal(v); }

// One reaction A -> B with the classic two adsorption terms: 1 + K * cA * cB^0.5, squared.
struct Point {
    const char* basis;
    const char* toterm;
    double adsPow = 2.0;
    // Host state and data.
    double T = 100.0, P = 2.0, zA = 0.6, zB = 0.4, V = 2.5;
    double preExp = 50.0, actEnergy = 0.02, tempExp = 0.5, to = 80.0;
    double kad[4] = {0.5, 100.0, 0.1, 0.001};  // second term; the first is all zero (K = 1)
    double kdr1[4] = {1.0, -200.0, 0.0, 0.0};
    double kdr2[4] = {-1.0, 0.0, 0.0, 0.002};
    double qh = -50.0;
    // Defaults of the globals.
    double cToK = 273.15, bar = 100000.0, hrToS = 3600.0, r = 8.31433, rtol = 1e-9;

    bool PartialPressure() const { return XRValue::CompareCI(basis, "Partial pressure") == 0; }
    double Tk() const { return T + cToK; }
    double Form(const double a[4]) const { return a[0] + a[1] / Tk() + a[2] * std::log(Tk()) + a[3] * Tk(); }
    double CA() const { return PartialPressure() ? zA * P * bar : zA; }
    double CB() const { return PartialPressure() ? zB * P * bar : zB; }
    double K() const { return std::exp(Form(kad)); }
    double Adsorption() const
    {
        return std::max(1.0, std::pow(1.0 + K() * (CA() + rtol) * std::sqrt(CB() + rtol), adsPow));
    }
    double DrivingForce() const { return std::exp(Form(kdr1)) * (CA() + rtol) - std::exp(Form(kdr2)) * (CB() + rtol); }
    double KineticFactor() const
    {
        double e = 1000000.0 * actEnergy / r;
        if (XRValue::CompareCI(toterm, "Yes") == 0) {
            double tok = to + cToK;
            return preExp * std::exp(-(e * (1.0 / Tk() - 1.0 / tok))) * std::pow(Tk() / tok, tempExp);
        }
        return preExp * std::exp(-e / Tk()) * std::pow(Tk(), tempExp);
    }
    double Rate() const { return hrToS * V * KineticFactor() * DrivingForce() / Adsorption(); }

    // What the assignments make of a partial-pressure basis: the driving force and adsorption
    // scales at this state; 1.0 otherwise.
    double DrvScale() const { return PartialPressure() ? std::pow(bar, 1.0) : 1.0; }
    double AdsScale() const
    {
        return PartialPressure() ? std::max(1.0, std::pow(1.0 + K() * std::pow(bar, 1.5), adsPow)) : 1.0;
    }

    // The model with its own sets, then the data as locked user values on the elements those
    // sets made, in place before the assignments run again and read them.
    ModelRun Run() const
    {
        ModelConfig c;
        c.what = std::string(basis) + " " + toterm;
        c.components = {"A", "B"};
        c.sets = {{"NR", "1"}, {"NTERM", "2"}, {"T", Num(T)}};
        ModelRun r("LHHW", c, false);
        if (!r.ok()) return r;
        r.run->Assign(5, 7);
        Pairs data{{"CBASIS(1)", basis},          {"TOTERM(1)", toterm},
                   {"PRE_EXP(1)", Num(preExp)},   {"ACT_ENERGY(1)", Num(actEnergy)},
                   {"TEMP_EXP(1)", Num(tempExp)}, {"TO(1)", Num(to)},
                   {"ADS_POW(1)", Num(adsPow)},   {"AD_EXP(\"A\",1,2)", "1.0"},
                   {"AD_EXP(\"B\",1,2)", "0.5"},  {"DR_EXP1(\"A\",1)", "1.0"},
                   {"DR_EXP2(\"B\",1)", "1.0"},   {"COEF(\"A\",1)", "-1.0"},
                   {"COEF(\"B\",1)", "1.0"}};
        for (int k = 0; k < 4; ++k) {
            std::string n = std::to_string(k + 1);
            data.push_back({"KAD(1,2," + n + ")", Num(kad[k])});
            data.push_back({"KDR1(1," + n + ")", Num(kdr1[k])});
            data.push_back({"KDR2(1," + n + ")", Num(kdr2[k])});
        }
        for (auto& [path, text] : data)
            if (!r.run->SetValue(path, text, true, r.error)) return r;
        r.run->Execute();
        return r;
    }

    // The consistent state of every equation's unknowns.
    Pairs State() const
    {
        double rate = Rate();
        return {{"P", Num(P)},
                {"Z(\"A\",1)", Num(zA)},
                {"Z(\"B\",1)", Num(zB)},
                {"V(1)", Num(V)},
                {"CONC(\"A\",1)", Num(CA())},
                {"CONC(\"B\",1)", Num(CB())},
                {"KADTERM1(1,1)", "0.0"},
                {"KADTERM(1,1)", "1.0"},
                {"KADTERM1(1,2)", Num(Form(kad))},
                {"KADTERM(1,2)", Num(K())},
                {"ADEXPRESS(1)", Num(Adsorption() / AdsScale())},
                {"KDRFOR1(1)", Num(std::exp(Form(kdr1)))},
                {"KDRFOR2(1)", Num(std::exp(Form(kdr2)))},
                {"DRFORC(1)", Num(DrivingForce() / DrvScale())},
                {"RATEL(1)", Num(rate)},
                {"RATE(\"A\")", Num(-rate)},
                {"RATE(\"B\")", Num(rate)},
                {"QH(1)", Num(qh)},
                {"QHR(1)", Num(qh)},
                {"QTOT", Num(qh * rate)}};
    }
};

void PrintTo(const Point& p, std::ostream* os) { *os << p.basis << " " << p.toterm; }

double ValueAt(const ModelRun& r, const std::string& path)
{
    std::string error;
    auto* obj = dynamic_cast<KT_REALVARIABLE*>(r.run->Resolve(path, error));
    EXPECT_NE(obj, nullptr) << path << ": " << error;
    return obj ? obj->Raw().Real() : 0.0;
}

class LhhwRate : public ::testing::TestWithParam<Point>
{
};

TEST_P(LhhwRate, ResidualsVanishAtTheHandComputedPoint)
{
    const Point& p = GetParam();
    ModelRun r = p.Run();
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    EXPECT_NEAR(ValueAt(r, "DRVSCALE(1)"), p.DrvScale(), 1e-9 * p.DrvScale());
    EXPECT_NEAR(ValueAt(r, "ADSSCALE(1)"), p.AdsScale(), 1e-9 * p.AdsScale());
    r.Values(p.State());
    // The rate is an order of magnitude a wrong form would miss, not a coincidence of zeros.
    ASSERT_GT(std::fabs(p.Rate()), 1.0);
    auto residuals = r.Residuals();
    ASSERT_EQ(residuals.size(), 15u);  // 2 + (2*2 + 5) + 2 + 1 + 1
    for (auto& [index, entry] : residuals) EXPECT_NEAR(entry.second, 0.0, 1e-7) << entry.first << " #" << index;
}

TEST_P(LhhwRate, PerturbedStateLeavesResiduals)
{
    const Point& p = GetParam();
    ModelRun r = p.Run();
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values(p.State());
    const std::string rateEq = XRValue::CompareCI(p.toterm, "Yes") == 0 ? "KT_Eqn14" : "KT_Eqn15";
    // A rate 1 % off.
    r.Values({{"RATEL(1)", Num(p.Rate() * 1.01)}});
    EXPECT_GT(std::fabs(r.Residual(rateEq)), 1e-3);
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn16")), 1e-3);
    r.Values({{"RATEL(1)", Num(p.Rate())}});
    EXPECT_NEAR(r.Residual(rateEq), 0.0, 1e-7);
    // One kelvin more moves every temperature-dependent constant off its value.
    r.Values({{"T", Num(p.T + 1.0)}});
    for (const char* eq : {"KT_Eqn11", "KT_Eqn12"}) EXPECT_GT(std::fabs(r.Residual(eq)), 1e-6) << eq;
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn7", 1)), 1e-6);
    EXPECT_GT(std::fabs(r.Residual(rateEq)), 1e-3);
    r.Values({{"T", Num(p.T)}});
    // More of A adsorbed slows the reaction: the adsorption expression no longer matches.
    r.Values({{"CONC(\"A\",1)", Num(p.CA() * 1.1)}});
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn10")), 1e-6);
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn13")), 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Bases, LhhwRate,
                         ::testing::Values(Point{"Mole fraction", "No"}, Point{"Mole fraction", "Yes"},
                                           Point{"Partial pressure", "No", 0.5}, Point{"partial pressure", "yes", 0.5}),
                         [](const auto& info) {
                             return kt_test::TestNameOf(std::string(info.param.basis) + "_" + info.param.toterm);
                         });

// A partial-pressure reaction whose adsorption sum is small keeps the scale at exactly 1.0, as does
// the driving force with the default exponents; other bases leave the scales alone.
TEST(LhhwScales, AdsorptionScaleNeverBelowOne)
{
    for (const char* basis : {"PARTIAL PRESSURE", "Molarity"}) {
        ModelConfig c;
        c.what = basis;
        c.sets = {{"NR", "1"}, {"NTERM", "1"}, {"T", "25.0"}};
        ModelRun r("LHHW", c, false);
        ASSERT_TRUE(r.ok()) << r.error;
        r.run->Assign(5, 7);
        for (auto [path, text] : Pairs{{"CBASIS(1)", basis}, {"KAD(1,1,1)", "-5.0"}, {"ADS_POW(1)", "1.0"}})
            ASSERT_TRUE(r.run->SetValue(path, text, true, r.error)) << r.error;
        r.run->Execute();
        EXPECT_EQ(ValueAt(r, "KADTERMSCALE(1,1)"), std::string(basis) == "Molarity" ? 1.0 : std::exp(-5.0)) << basis;
        EXPECT_EQ(ValueAt(r, "ADSSCALE(1)"), 1.0) << basis;
        EXPECT_EQ(ValueAt(r, "DRVSCALE(1)"), 1.0) << basis;
    }
}

// A partial-pressure reaction without adsorption terms keeps the scale at 1.0, even under a
// negative power.
TEST(LhhwScales, NoTermsKeepTheAdsorptionScaleAtOne)
{
    for (const char* power : {"2.0", "-1.0"}) {
        ModelConfig c;
        c.what = power;
        c.sets = {{"NR", "1"}, {"NTERM", "1"}, {"T", "25.0"}};
        ModelRun r("LHHW", c, false);
        ASSERT_TRUE(r.ok()) << r.error;
        r.run->Assign(5, 7);
        for (auto [path, text] : Pairs{{"CBASIS(1)", "Partial pressure"}, {"NTERMS(1)", "0"}, {"ADS_POW(1)", power}})
            ASSERT_TRUE(r.run->SetValue(path, text, true, r.error)) << r.error;
        r.run->Execute();
        EXPECT_EQ(ValueAt(r, "ADSSCALE(1)"), 1.0) << power;
        EXPECT_EQ(r.problems(), "") << power;
    }
}

// The other bases' concentrations at the same composition.
TEST(LhhwConcentration, EachBasisAtAHandComputedPoint)
{
    struct Case {
        const char* basis;
        const char* eq;
        double conc;  // of A: zA = 0.25, MWS(A) = 40, MW = 30, RHO = 12, P = 3, water zW = 0.5, MWS(W) = 18
    };
    for (const Case& c :
         {Case{"Mass fraction", "KT_Eqn2", 0.25 * 40.0 / 30.0}, Case{"Molarity", "KT_Eqn3", 0.25 * 12.0},
          Case{"Molality", "KT_Eqn4", 0.25 * 1000.0 / (0.5 * 18.0)},
          Case{"Partial pressure", "KT_Eqn5", 0.25 * 3.0 * 100000.0},
          Case{"Mass concentration", "KT_Eqn6", 0.25 * 12.0 * 40.0}}) {
        ModelConfig cfg;
        cfg.what = c.basis;
        cfg.components = {"A", "Water"};
        cfg.sets = {{"NR", "1"}, {"REACTIONS", "{1}"}, {"CBASIS(1)", c.basis}};
        ModelRun r("LHHW", cfg);
        ASSERT_TRUE(r.ok()) << r.error;
        r.Values({{"Z(\"A\",1)", "0.25"},
                  {"Z(\"Water\",1)", "0.5"},
                  {"MWS(\"A\")", "40.0"},
                  {"MWS(\"Water\")", "18.0"},
                  {"MW(1)", "30.0"},
                  {"RHO(1)", "12.0"},
                  {"P", "3.0"},
                  {"CONC(\"A\",1)", Num(c.conc)}});
        EXPECT_NEAR(r.Residual(c.eq, 0), 0.0, 1e-9 * c.conc) << c.basis;
        r.Values({{"CONC(\"A\",1)", Num(c.conc * 1.05)}});
        EXPECT_GT(std::fabs(r.Residual(c.eq, 0)), 1e-3 * c.conc) << c.basis;
    }
}

// ---- term counts beyond NTERM ----

std::vector<std::string> Missing(const ModelRun& r, kt::Phase phase)
{
    std::vector<std::string> out;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing && e.phase == phase)
            out.push_back(kt::sim::PathOf(e.obj, r.model()) + ": " + e.text);
    return out;
}

TEST(LhhwTermCount, BeyondNtermFailsThePassesAndSkipsTheAssignments)
{
    long long liveBefore = kt::GetAllocStats().live;
    {
        ModelConfig cfg;
        cfg.what = "three terms of two";
        cfg.sets = {{"NR", "1"},          {"NTERM", "2"},     {"REACTIONS", "{1}"},
                    {"NOTERMS", "{1:2}"}, {"NTERMS(1)", "3"}, {"CBASIS(1)", "Partial pressure"}};
        ModelRun r("LHHW", cfg);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1);
        EXPECT_EQ(r.top().symbolicResult, -1);
        // The journal names the element each pass looked for.
        for (kt::Phase phase : {kt::Phase::Count, kt::Phase::Symbolic}) {
            auto missing = Missing(r, phase);
            ASSERT_FALSE(missing.empty());
            EXPECT_NE(std::find(missing.begin(), missing.end(), "KADTERM1: no element (1,3)"), missing.end());
        }
        // The adsorption scale of the third term has no element: the terms there are keep their
        // scales, the expression's scale is not computed from a term that is not there.
        std::vector<int> ordinals;
        for (size_t i = r.top().assignBegin; i < r.top().assignEnd; ++i) {
            const kt::Event& e = kt::GetJournal().events[i];
            if (e.kind == kt::Event::Assign && (e.a == 56 || e.a == 57)) ordinals.push_back(e.a);
        }
        EXPECT_EQ(ordinals, std::vector<int>({56, 56}));
        auto assignMisses = Missing(r, kt::Phase::Assign);
        EXPECT_NE(std::find(assignMisses.begin(), assignMisses.end(), "KAD: no element (1,3,1)"), assignMisses.end());
        // The numeric twin of the adsorption sum reads nothing that is not there.
        auto* m = static_cast<KT_LHHW*>(r.model());
        KT_IntSetValue one(1, 1);
        KT_IntegerSetIter i(one);
        ASSERT_TRUE(i.Next());
        EXPECT_TRUE(std::isnan(m->Sigma188198576(i)));
        EXPECT_TRUE(std::isnan(m->Sigma100981664(i)));
    }
    EXPECT_EQ(kt::GetAllocStats().live, liveBefore);
}

// ---- aggregate members ----

TEST(LhhwAggregates, SumsAndProductsOfCurrentValues)
{
    ModelConfig cfg;
    cfg.what = "aggregates";
    cfg.components = {"A", "B"};
    cfg.sets = {{"NR", "2"}, {"NTERM", "1"}, {"REACTIONS", "{1:2}"}, {"NOTERMS", "{1}"}};
    ModelRun r("LHHW", cfg);
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"DR_EXP1(\"A\",1)", "1.5"},  {"DR_EXP1(\"B\",1)", "0.5"},
              {"DR_EXP2(\"A\",1)", "2.0"},  {"DR_EXP2(\"B\",1)", "1.0"},
              {"AD_EXP(\"A\",1,1)", "1.0"}, {"AD_EXP(\"B\",1,1)", "0.5"},
              {"CONC(\"A\",1)", "4.0"},     {"CONC(\"B\",1)", "9.0"},
              {"KADTERM(1,1)", "3.0"},      {"KADTERMSCALE(1,1)", "2.0"},
              {"COEF(\"A\",1)", "-1.0"},    {"COEF(\"A\",2)", "2.0"},
              {"RATEL(1)", "5.0"},          {"RATEL(2)", "7.0"},
              {"QH(1)", "-10.0"},           {"QH(2)", "4.0"},
              {"HL(\"A\")", "-100.0"},      {"HL(\"B\")", "-50.0"},
              {"HV(\"A\")", "-80.0"},       {"HV(\"B\")", "-30.0"},
              {"COEF(\"B\",1)", "1.0"}});
    auto* m = static_cast<KT_LHHW*>(r.model());
    KT_IntSetValue one(1, 1);
    KT_IntegerSetIter i(one), j(one);
    ASSERT_TRUE(i.Next() && j.Next());
    KT_StrSetValue a("A\"");
    KT_StringSetIter c(a);
    ASSERT_TRUE(c.Next());
    const double rtol = 1e-9;
    EXPECT_DOUBLE_EQ(m->Sigma100970096(i), 2.0);
    EXPECT_DOUBLE_EQ(m->Prod100981456(i, j, -1), std::pow(1e5, 1.0) * std::pow(1e5, 0.5));
    EXPECT_DOUBLE_EQ(m->Prod100981456(i, j, 0), std::pow(1e5, 0.5));  // without A's factor
    EXPECT_DOUBLE_EQ(m->Sigma100981664(i), 2.0 * std::pow(1e5, 1.0) * std::pow(1e5, 0.5));
    double adsorbed = (4.0 + rtol) * std::pow(9.0 + rtol, 0.5);
    EXPECT_DOUBLE_EQ(m->Prod188199120(i, j, -1), adsorbed);
    EXPECT_DOUBLE_EQ(m->Sigma188198576(i), 3.0 * adsorbed);
    EXPECT_DOUBLE_EQ(m->Prod188204576(i, -1), std::pow(4.0 + rtol, 2.0) * (9.0 + rtol));
    EXPECT_DOUBLE_EQ(m->Prod188206280(i, 1), std::pow(4.0 + rtol, 1.5));  // without B's factor
    EXPECT_DOUBLE_EQ(m->Sigma188212304(c), -5.0 + 14.0);
    EXPECT_DOUBLE_EQ(m->Sigma188215128(i), 80.0 - 30.0);
    EXPECT_DOUBLE_EQ(m->Sigma188216448(i), 100.0 - 50.0);
    EXPECT_DOUBLE_EQ(m->Sigma188219264(), -50.0 + 28.0);
}

}  // namespace
