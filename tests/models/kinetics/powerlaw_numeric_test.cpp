// The power-law equations evaluated by the harness at hand-computed states, and the numeric
// twins of their products and sums.
#include "powerlaw.h"
#include "powerlaw_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace powerlaw_test;
using kt_test::ModelRun;

// Near zero against the size of the terms it balances.
void ExpectBalanced(double residual, double scale, const std::string& what)
{
    EXPECT_LE(std::fabs(residual), 1e-9 * std::max(1.0, std::fabs(scale))) << what;
}
void ExpectUnbalanced(double residual, double scale, const std::string& what)
{
    EXPECT_GT(std::fabs(residual), 1e-6 * std::max(1.0, std::fabs(scale))) << what;
}

// ---- the rate laws ----

// Reaction 1 is written about its reference temperature, reaction 2 on the absolute one.
// T = 80 C, TO(1) = 50 C; E in the model's units, scaled by 1e6 over R = 8.31433.
const Pairs kRateState = {
    {"T", "80"},           {"TO(1)", "50"},         {"ACT_ENERGY(1)", "0.05"}, {"PRE_EXP(1)", "2.5"},
    {"TEMP_EXP(1)", "1.5"}, {"V(1)", "0.8"},         {"CONCA(A,1)", "0.4"},     {"CONCA(B,1)", "2.0"},
    {"EXPONENT(A,1)", "1"}, {"EXPONENT(B,1)", "0.5"}, {"ACT_ENERGY(2)", "0.03"}, {"PRE_EXP(2)", "1200"},
    {"TEMP_EXP(2)", "-0.5"}, {"V(2)", "0.5"},        {"CONCA(A,2)", "0.3"},     {"CONCA(B,2)", "1e-40"},
    {"EXPONENT(A,2)", "2"}, {"EXPONENT(B,2)", "0.5"},
};

// k = A (T/T0)^n exp(-E/R (1/T - 1/T0)), and k = A T^n exp(-E/(R T)), in kelvin.
double ReferenceRate(double tc, double t0c, double a, double n, double e)
{
    double t = tc + 273.15, t0 = t0c + 273.15;
    return a * std::pow(t / t0, n) * std::exp(-(1e6 * e / 8.31433) * (1.0 / t - 1.0 / t0));
}
double PlainRate(double tc, double a, double n, double e)
{
    double t = tc + 273.15;
    return a * std::pow(t, n) * std::exp(-1e6 * e / (8.31433 * t));
}

TEST(PowerLawNumeric, ArrheniusRatesAtAHandComputedPoint)
{
    // The two rate constants worked out apart from the code.
    const double k1 = 13.878507742241602;
    const double k2 = 0.0023329128575140597;
    EXPECT_NEAR(ReferenceRate(80, 50, 2.5, 1.5, 0.05), k1, 1e-12 * k1);
    EXPECT_NEAR(PlainRate(80, 1200, -0.5, 0.03), k2, 1e-12 * k2);
    // RATEP = 3600 V k prod(max(CONCA, 1e-35)^EXPONENT); CONCA(B,2) is below the floor.
    const double r1 = 3600 * 0.8 * k1 * 0.4 * std::sqrt(2.0);
    const double r2 = 3600 * 0.5 * k2 * 0.09 * std::sqrt(1e-35);
    EXPECT_NEAR(r1, 22610.504303513946, 1e-9 * r1);
    EXPECT_NEAR(r2, 1.1951255504146787e-18, 1e-9 * r2);

    ModelRun r(kModel, Reactions("rates", {"A", "B"}, 2, {{"TOTERM(1)", "Yes"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    Pairs state = kRateState;
    state.push_back({"RATEP(1)", "22610.504303513946"});
    state.push_back({"RATEP(2)", "1.1951255504146787e-18"});
    r.Values(state);
    ASSERT_EQ(r.Count("KT_Eqn9"), 1);
    ASSERT_EQ(r.Count("KT_Eqn10"), 1);
    ExpectBalanced(r.Residual("KT_Eqn9"), r1, "about the reference temperature");
    EXPECT_LE(std::fabs(r.Residual("KT_Eqn10")), 1e-9 * r2) << "absolute temperature";

    // One input moved at a time: each law answers to its own inputs.
    struct Move {
        const char* path;
        const char* value;
        bool first, second;
    };
    for (const Move& m : {Move{"T", "81", true, true}, Move{"TO(1)", "55", true, false},
                          Move{"EXPONENT(B,1)", "0.6", true, false}, Move{"CONCA(B,2)", "1e-30", false, true},
                          Move{"HR_TO_S", "1", true, true}}) {
        SCOPED_TRACE(m.path);
        ModelRun moved(kModel, Reactions("rates", {"A", "B"}, 2, {{"TOTERM(1)", "Yes"}}));
        moved.Values(state);
        moved.Values({{m.path, m.value}});
        double e1 = moved.Residual("KT_Eqn9"), e2 = moved.Residual("KT_Eqn10");
        if (m.first) ExpectUnbalanced(e1, r1, "reaction 1");
        else ExpectBalanced(e1, r1, "reaction 1");
        if (m.second) EXPECT_GT(std::fabs(e2), 1e-3 * r2);
        else EXPECT_LE(std::fabs(e2), 1e-9 * r2);
    }
}

// The reference form only differs from the plain one in where the temperature is referred:
// with TO = T the reference law gives A; the plain law would give A T^n exp(-E/RT).
TEST(PowerLawNumeric, ReferenceFormAtItsReferenceTemperatureIsThePreExponentialFactor)
{
    ModelRun r(kModel, Reactions("at reference", {"A"}, 1, {{"TOTERM(1)", "YES"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"T", "120"}, {"TO(1)", "120"}, {"ACT_ENERGY(1)", "0.08"}, {"PRE_EXP(1)", "7"}, {"TEMP_EXP(1)", "2"},
              {"V(1)", "1"}, {"HR_TO_S", "1"}, {"CONCA(A,1)", "3"}, {"EXPONENT(A,1)", "1"}, {"RATEP(1)", "21"}});
    ExpectBalanced(r.Residual("KT_Eqn9"), 21, "A times the concentration");
}

// ---- concentration bases ----

struct BasisCase {
    const char* basis;
    const char* equation;
    double concA;  // CONC(A,1) by hand
};

class PowerLawBases : public ::testing::TestWithParam<BasisCase> {};

TEST_P(PowerLawBases, ConcentrationOfEachBasis)
{
    const BasisCase& c = GetParam();
    ModelRun r(kModel, Reactions(c.basis, {"A", "Water"}, 1, {{"CBASIS(1)", c.basis}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Z in mole fractions, MWS and MW in kg/kmol, RHO in kmol/m3, P in bar.
    Pairs state = {{"Z(A,1)", "0.2"}, {"Z(Water,1)", "0.8"}, {"MWS(A)", "30"}, {"MWS(Water)", "18"},
                   {"MW(1)", "20.4"}, {"RHO(1)", "12"},      {"P", "5"}};
    state.push_back({"CONC(A,1)", kt::sim::FormatReal(c.concA)});
    r.Values(state);
    ASSERT_EQ(r.Count(c.equation), 2);
    ExpectBalanced(r.Residual(c.equation, 0), c.concA, c.basis);
    r.Values({{"Z(A,1)", "0.25"}});
    ExpectUnbalanced(r.Residual(c.equation, 0), c.concA, c.basis);
}

INSTANTIATE_TEST_SUITE_P(
    Bases, PowerLawBases,
    ::testing::Values(BasisCase{"Mole fraction", "KT_Eqn1", 0.2},
                      BasisCase{"Mass fraction", "KT_Eqn2", 0.2 * 30 / 20.4},
                      BasisCase{"Molarity", "KT_Eqn3", 0.2 * 12},
                      BasisCase{"Molality", "KT_Eqn4", 0.2 * 1000 / (0.8 * 18)},
                      BasisCase{"Partial pressure", "KT_Eqn5", 0.2 * 5 * 1e5},
                      BasisCase{"Mass concentration", "KT_Eqn6", 0.2 * 12 * 30}),
    [](const auto& info) { return kt_test::TestNameOf(info.param.basis); });

// An order above RTOL takes CONC itself; one at RTOL takes CONC + RTOL, so a zero order never
// meets a zero base.
TEST(PowerLawNumeric, ConcentrationEnteringTheRateLawFollowsTheOrder)
{
    ModelRun r(kModel, Reactions("orders", {"A", "B"}, 1));
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"EXPONENT(A,1)", "1"}, {"EXPONENT(B,1)", "1e-09"}, {"CONC(A,1)", "0.4"}, {"CONCA(A,1)", "0.4"},
              {"CONC(B,1)", "0"}, {"CONCA(B,1)", "1e-09"}});
    auto res = r.Residuals();
    ASSERT_EQ(res.at(2).first, "KT_Eqn7");
    ASSERT_EQ(res.at(3).first, "KT_Eqn8");
    ExpectBalanced(res.at(2).second, 0.4, "CONCA = CONC");
    ExpectBalanced(res.at(3).second, 1e-9, "CONCA = CONC + RTOL");
    r.Values({{"CONCA(B,1)", "0"}});
    EXPECT_NE(r.Residuals().at(3).second, 0.0);
}

// ---- component rates, heats of reaction and duty, with the numeric twins ----

TEST(PowerLawNumeric, ComponentRatesHeatsAndDutyWeightedByQh)
{
    ModelRun r(kModel, Reactions("heats", {"A", "B"}, 2,
                                 {{"KBASE", "1"}, {"RPHASE(1)", "V"}, {"RPHASE(2)", "L"}, {"USERHOR(2)", "Yes"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Reaction 1: QH = 0, QHR = QPROP = 60. Reaction 2: QHR = -40 given, QPROP = -85, QH = 45.
    // QTOT = 0 * 3 + 45 * (-2) = -90 (with QHR it would be 260).
    r.Values({{"RATEP(1)", "3"},     {"RATEP(2)", "-2"},    {"COEF(A,1)", "-1"},  {"COEF(B,1)", "2"},
              {"COEF(A,2)", "1"},    {"COEF(B,2)", "-0.5"}, {"RATE(A)", "-5"},    {"RATE(B)", "7"},
              {"HV(A)", "-100"},     {"HV(B)", "-20"},      {"HL(A)", "-130"},    {"HL(B)", "-90"},
              {"QPROP(1)", "60"},    {"QPROP(2)", "-85"},   {"QH(1)", "0"},       {"QH(2)", "45"},
              {"QHR(1)", "60"},      {"QHR(2)", "-40"},     {"QTOT", "-90"}});
    for (const char* name : {"KT_Eqn11", "KT_Eqn14", "KT_Eqn15", "KT_Eqn16", "KT_Eqn17", "KT_Eqn19"})
        for (int i : r.Indices(name)) ExpectBalanced(r.Residuals().at(i).second, 100, name);
    EXPECT_EQ(r.Count("KT_Eqn11"), 2);
    EXPECT_EQ(r.Count("KT_Eqn17"), 2);

    auto* m = static_cast<KT_POWERLAW*>(r.model());
    KT_StringSetIter c(m->ComponentList().Value());
    ASSERT_TRUE(c.Next());
    EXPECT_DOUBLE_EQ(m->Sigma188082800(c), -5);
    ASSERT_TRUE(c.Next());
    EXPECT_DOUBLE_EQ(m->Sigma188082800(c), 7);
    KT_IntegerSetIter rx(m->REACTIONS.Value());
    ASSERT_TRUE(rx.Next());
    EXPECT_DOUBLE_EQ(m->Sigma188085624(rx), 60);
    EXPECT_DOUBLE_EQ(m->Sigma188086944(rx), -130 * -1 + -90 * 2.0);
    ASSERT_TRUE(rx.Next());
    EXPECT_DOUBLE_EQ(m->Sigma188086944(rx), -85);
    EXPECT_DOUBLE_EQ(m->Sigma188089760(), -90);

    // The duty follows QH, not the whole heat of reaction.
    r.Values({{"QTOT", "260"}});
    ExpectUnbalanced(r.Residual("KT_Eqn19"), 260, "QTOT weighted by QHR");
    r.Values({{"RATE(B)", "6"}});
    ExpectUnbalanced(r.Residual("KT_Eqn11", 1), 7, "RATE(B)");
}

// ---- the concentration products ----

TEST(PowerLawAggregates, ProductsLeaveOutOnePositionAndFloorTheBase)
{
    ModelRun r(kModel, Reactions("products", {"A", "B", "C"}, 1));
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"CONCA(A,1)", "0.5"}, {"CONCA(B,1)", "4"}, {"CONCA(C,1)", "1e-40"}, {"EXPONENT(A,1)", "2"},
              {"EXPONENT(B,1)", "0.5"}, {"EXPONENT(C,1)", "0.1"}});
    auto* m = static_cast<KT_POWERLAW*>(r.model());
    KT_IntegerSetIter rx(m->REACTIONS.Value());
    ASSERT_TRUE(rx.Next());
    const double a = 0.25, b = 2.0, c = std::pow(1e-35, 0.1);
    struct Case {
        int skip;
        double product;
    };
    for (const Case& k : {Case{-1, a * b * c}, Case{-7, a * b * c}, Case{0, b * c}, Case{1, a * c}, Case{2, a * b},
                          Case{3, a * b * c}, Case{9, a * b * c}}) {
        EXPECT_DOUBLE_EQ(m->Prod188077768(rx, k.skip), k.product) << "skip " << k.skip;
        EXPECT_DOUBLE_EQ(m->Prod188081264(rx, k.skip), k.product) << "skip " << k.skip;
    }
    // Not a number enters as the floor; the floor itself as itself.
    r.Values({{"CONCA(C,1)", "nan"}});
    EXPECT_DOUBLE_EQ(m->Prod188077768(rx, -1), a * b * c);
    r.Values({{"CONCA(C,1)", "1e-35"}, {"EXPONENT(C,1)", "1"}});
    EXPECT_DOUBLE_EQ(m->Prod188077768(rx, 2), a * b);
    EXPECT_DOUBLE_EQ(m->Prod188077768(rx, -1), a * b * 1e-35);
}

TEST(PowerLawAggregates, EmptySetsGiveTheNeutralValues)
{
    ModelRun noComps(kModel, Reactions("no components", {}, 1));
    ASSERT_TRUE(noComps.ok()) << noComps.error;
    auto* m = static_cast<KT_POWERLAW*>(noComps.model());
    KT_IntegerSetIter rx(m->REACTIONS.Value());
    ASSERT_TRUE(rx.Next());
    EXPECT_EQ(m->Prod188077768(rx, -1), 1.0);
    EXPECT_EQ(m->Sigma188085624(rx), 0.0);

    ModelRun noReactions(kModel, Reactions("no reactions", {"A"}, 0));
    ASSERT_TRUE(noReactions.ok()) << noReactions.error;
    auto* n = static_cast<KT_POWERLAW*>(noReactions.model());
    KT_StringSetIter c(n->ComponentList().Value());
    ASSERT_TRUE(c.Next());
    EXPECT_EQ(n->Sigma188082800(c), 0.0);
    EXPECT_EQ(n->Sigma188089760(), 0.0);
}

// ---- the class itself ----

int Declared(const KT_Containable* owner)
{
    int n = 0;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Declare && e.model == owner) ++n;
    return n;
}

TEST(PowerLawClass, TypeIdWrappersAndRegistration)
{
    EXPECT_STREQ(KT_POWERLAW::KT_ContainerId(), "Model POWERLAW\tV7.2");
    KT_External<KT_POWERLAW> link;
    KT_Virtual<KT_POWERLAW> slot;
    EXPECT_STREQ(link.ExternalTypeName(), "Model POWERLAW\tV7.2");
    EXPECT_STREQ(slot.VirtualBaseType(), "Model POWERLAW\tV7.2");

    kt::ClearJournal();
    {
        KT_POWERLAW quiet(false);
        EXPECT_EQ(Declared(&quiet), 0);
    }
    KT_Type* made = slot.NewDefaultVirtual();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(Declared(made), 39);
    EXPECT_TRUE(made->AsContainer() != nullptr);
    made->AddRef();
    made->Release();
}

TEST(PowerLawClass, AssignmentCopiesItemsAndBookkeeping)
{
    ModelRun r(kModel, Reactions("source", {"A", "B"}, 2, {{"KBASE", "1"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* src = static_cast<KT_POWERLAW*>(r.model());
    KT_POWERLAW* dst = kt::Factory<KT_POWERLAW>();
    ASSERT_NE(dst, nullptr);
    *dst = *src;
    EXPECT_EQ(dst->m_nFirstGroup, src->m_nFirstGroup);
    EXPECT_EQ(dst->m_nLocalEqns, src->m_nLocalEqns);
    EXPECT_EQ(dst->m_nLocalNonZeros, src->m_nLocalNonZeros);
    EXPECT_GT(dst->m_nLocalNonZeros, 0);
    EXPECT_EQ(dst->KBASE.v(), 1);
    EXPECT_EQ(dst->NR.v(), 2);
    EXPECT_DOUBLE_EQ(dst->RTOL.v(), 1e-09);
    dst->Release();
}

}  // namespace
