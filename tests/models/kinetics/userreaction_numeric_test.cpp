// The user-kinetics sub-model's equations evaluated by the harness: hand-computed heats of
// reaction and duty, the holdup relations, and the routine calls through fake routines.
#include "userreaction_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace ur_test;

namespace {

ModelConfig Config(Pairs sets, std::vector<std::string> comps = {"A", "B"})
{
    ModelConfig c;
    c.what = "numeric";
    c.components = std::move(comps);
    c.sets = std::move(sets);
    return c;
}

// Residual of the n-th instance of a statement with some operands overridden (paths as listed).
double ResidualWith(const ModelRun& r, const std::string& name, int n, const Pairs& overrides)
{
    std::map<const KT_Containable*, double> by;
    for (auto& [path, text] : overrides) {
        std::string error;
        KT_Containable* obj = r.run->Resolve(path, error);
        EXPECT_NE(obj, nullptr) << path << ": " << error;
        // An external reference's operand is the property it links to.
        if (auto* link = dynamic_cast<KT_ExternalBase*>(obj)) obj = link->ExternalLink();
        by[obj] = std::stod(text);
    }
    int seen = 0;
    for (auto& [index, rn] : r.run->Residuals(r.model(), by))
        if (rn.first == name && seen++ == n) return rn.second;
    ADD_FAILURE() << "no instance " << n << " of " << name;
    return 0.0;
}

class Numeric : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::ClearRoutines();
        kt::SetProcedureSettings(kt::ProcedureSettings());
    }
    void TearDown() override { kt::ClearRoutines(); }
};

// ---- heats of reaction and duty ---------------------------------------------------------------
// Two components, two reactions: reaction 1 in the vapour with a computed heat (USERHOR "No"),
// reaction 2 in the liquid with the user's heat QH(2) = 4.
//   RATEU(r) = RATE(A) + RATE(B) = 2 - 3 = -1 for both reactions
//   QPROP(1) = HV(A) COEF(A,1) + HV(B) COEF(B,1) = 10 (-1) + 20 (1) = 10
//   QPROP(2) = HL(A) COEF(A,2) + HL(B) COEF(B,2) = 5 (2) + 7 (-1) = 3
//   QH(1) = 0;  QHR(1) = 10 + 0 = 10;  QHR(2) = 3 + 4 = 7
//   QTOT = QH(1) RATEU(1) + QH(2) RATEU(2) = 0 + 4 (-1) = -4   (not QHR-weighted: -17)
const Pairs kHeatState{
    {"RATE(\"A\")", "2"},     {"RATE(\"B\")", "-3"},    {"RATEU(1)", "-1"},        {"RATEU(2)", "-1"},
    {"HV(\"A\")", "10"},      {"HV(\"B\")", "20"},      {"HL(\"A\")", "5"},        {"HL(\"B\")", "7"},
    {"COEF(\"A\",1)", "-1"},  {"COEF(\"B\",1)", "1"},   {"COEF(\"A\",2)", "2"},    {"COEF(\"B\",2)", "-1"},
    {"QPROP(1)", "10"},       {"QPROP(2)", "3"},        {"QH(1)", "0"},            {"QH(2)", "4"},
    {"QHR(1)", "10"},         {"QHR(2)", "7"},          {"QTOT", "-4"},
};

std::unique_ptr<ModelRun> HeatRun(const char* kbase)
{
    auto r = RunWith(Config({{"NR", "2"}, {"REACTIONS", "{1:2}"}, {"MODTYPE", "none"}, {"KBASE", kbase},
                             {"RPHASE(1)", "v"}, {"RPHASE(2)", "L"}, {"USERHOR(2)", "Yes"}}));
    r->Values(kHeatState);
    return r;
}

TEST_F(Numeric, HandComputedHeatsOfReactionAndDutyHold)
{
    auto r = HeatRun("1");
    ASSERT_EQ(r->problems(), "");
    for (auto& [index, rn] : r->Residuals()) {
        if (rn.first.find('[') != std::string::npos) {
            EXPECT_TRUE(std::isnan(rn.second)) << rn.first << ": no routine is registered";
            continue;
        }
        EXPECT_NEAR(rn.second, 0.0, 1e-12) << rn.first;
    }
    EXPECT_EQ(r->Count("KT_Eqn20"), 1);
    EXPECT_EQ(r->Count("KT_Eqn21"), 1);
    EXPECT_EQ(r->Count("KT_Eqn22"), 1);
    // Reaction by reaction: 20 (1), 22 (1), then 21 (2).
    auto i20 = r->Indices("KT_Eqn20"), i21 = r->Indices("KT_Eqn21"), i22 = r->Indices("KT_Eqn22");
    EXPECT_LT(i20[0], i22[0]);
    EXPECT_LT(i22[0], i21[0]);
}

struct Perturbation {
    const char* what;
    Pairs overrides;
    std::vector<std::pair<const char*, int>> instances;  // statement, instance
    std::vector<double> expected;                         // their residuals
};

void PrintTo(const Perturbation& p, std::ostream* os) { *os << p.what; }

class HeatPerturbations : public Numeric, public ::testing::WithParamInterface<Perturbation> {};

TEST_P(HeatPerturbations, OneInputMovesTheResidualsItShould)
{
    const Perturbation& p = GetParam();
    auto r = HeatRun("1");
    for (size_t i = 0; i < p.instances.size(); ++i)
        EXPECT_NEAR(ResidualWith(*r, p.instances[i].first, p.instances[i].second, p.overrides), p.expected[i], 1e-12)
            << p.instances[i].first << " " << p.instances[i].second;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Heats, HeatPerturbations, ::testing::Values(
    // Every reaction's rate is the same sum: both instances move alike.
    Perturbation{"one component rate", {{"RATE(\"A\")", "3"}}, {{"KT_Eqn17", 0}, {"KT_Eqn17", 1}}, {-1.0, -1.0}},
    // The duty weighs the rates with QH: a QHR-weighted duty does not satisfy it.
    Perturbation{"duty weighted with QHR", {{"QTOT", "-17"}}, {{"KT_Eqn25", 0}}, {-13.0}},
    // A reaction with a computed heat (QH = 0) adds nothing to the duty, whatever its QPROP.
    Perturbation{"QPROP of the computed heat", {{"QPROP(1)", "99"}},
                 {{"KT_Eqn20", 0}, {"KT_Eqn23", 0}, {"KT_Eqn25", 0}}, {89.0, -89.0, 0.0}},
    Perturbation{"user's heat", {{"QH(2)", "5"}}, {{"KT_Eqn23", 1}, {"KT_Eqn25", 0}}, {-1.0, 1.0}},
    Perturbation{"vapour enthalpy enters reaction 1 only", {{"HV(\"B\")", "21"}},
                 {{"KT_Eqn20", 0}, {"KT_Eqn21", 0}}, {-1.0, 0.0}},
    Perturbation{"liquid coefficient enters reaction 2 only", {{"COEF(\"B\",2)", "0"}},
                 {{"KT_Eqn20", 0}, {"KT_Eqn21", 0}}, {0.0, -7.0}},
    Perturbation{"computed heat must be zero", {{"QH(1)", "0.5"}}, {{"KT_Eqn22", 0}}, {0.5}}));
// clang-format on

TEST_F(Numeric, OtherKbaseTakesTheUsersHeatsAsTheyAre)
{
    auto r = HeatRun("2");
    r->Values({{"QHR(1)", "0"}, {"QHR(2)", "4"}});
    EXPECT_EQ(r->Count("KT_Eqn24"), 2);
    EXPECT_NEAR(r->Residual("KT_Eqn24", 0), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn24", 1), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn25"), 0.0, 1e-12);
    EXPECT_NEAR(ResidualWith(*r, "KT_Eqn24", 1, {{"QHR(2)", "7"}}), 3.0, 1e-12);
}

TEST_F(Numeric, ExportedModelHasNoDuty)
{
    auto r = RunWith(Config({{"ISEXPORTEDSSMODEL", "Yes"}, {"MODTYPE", "none"}}));
    r->Values({{"QTOT", "0"}});
    EXPECT_EQ(r->Residual("KT_Eqn26"), 0.0);
    EXPECT_EQ(ResidualWith(*r, "KT_Eqn26", 0, {{"QTOT", "2.5"}}), 2.5);
}

// ---- host equations -----------------------------------------------------------------------------

struct Holdup {
    const char* what;
    Pairs sets;
    Pairs state;
    const char* liquid;
    const char* vapour;
    Pairs perturb;  // moves both holdups off their relation
};

void PrintTo(const Holdup& h, std::ostream* os) { *os << h.what; }

class Holdups : public Numeric, public ::testing::WithParamInterface<Holdup> {};

TEST_P(Holdups, StageHoldupsFollowTheirBasis)
{
    const Holdup& c = GetParam();
    Pairs sets = c.sets;
    sets.push_back({"MODTYPE", "KOLTRAY"});
    auto r = RunWith(Config(sets));
    const Pairs common{{"ML", "10"}, {"RHOL", "4"}, {"MWL", "18"},          {"LIQHOLDRAT", "0.5"},
                       {"MV", "2"},  {"RHOV", "0.5"}, {"MWV", "30"},        {"VAPHOLDRAT", "0.25"}};
    r->Values(common);
    r->Values(c.state);
    EXPECT_NEAR(r->Residual(c.liquid), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual(c.vapour), 0.0, 1e-12);
    EXPECT_GT(std::fabs(ResidualWith(*r, c.liquid, 0, c.perturb)), 1e-6);
    EXPECT_GT(std::fabs(ResidualWith(*r, c.vapour, 0, c.perturb)), 1e-6);
}

// Volume basis: ML / RHOL * ratio; mass basis: ML * MWL * ratio; mole basis: ML * ratio.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Bases, Holdups, ::testing::Values(
    Holdup{"volume", {{"DISTI_IHLBAS", "1"}, {"DISTI_IHVBAS", "1"}},
           {{"DISTR_HLDLIQ", "1.25"}, {"DISTR_HLDVAP", "1"}}, "KT_Eqn11", "KT_Eqn14", {{"LIQHOLDRAT", "1"}, {"VAPHOLDRAT", "1"}}},
    Holdup{"mass", {{"DISTI_IHLBAS", "2"}, {"DISTI_IHVBAS", "2"}},
           {{"DISTR_HLDLIQ", "90"}, {"DISTR_HLDVAP", "15"}}, "KT_Eqn12", "KT_Eqn15", {{"ML", "11"}, {"MV", "3"}}},
    Holdup{"moles", {{"DISTI_IHLBAS", "3"}, {"DISTI_IHVBAS", "3"}},
           {{"DISTR_HLDLIQ", "5"}, {"DISTR_HLDVAP", "0.5"}}, "KT_Eqn13", "KT_Eqn16", {{"ML", "11"}, {"MV", "3"}}},
    Holdup{"volume liquid, moles vapour", {{"DISTI_IHLBAS", "1"}, {"DISTI_IHVBAS", "3"}},
           {{"DISTR_HLDLIQ", "1.25"}, {"DISTR_HLDVAP", "0.5"}}, "KT_Eqn11", "KT_Eqn16", {{"RHOL", "5"}, {"MV", "4"}}}));
// clang-format on

TEST_F(Numeric, PlugFlowElementStartsAtItsReactorLength)
{
    auto r = RunWith(Config({{"MODTYPE", "TUBRX"}}));
    r->Values({{"L", "12"}, {"EL", "12"}, {"XCURR", "0"}});
    EXPECT_EQ(r->Residual("KT_Eqn7"), 0.0);
    EXPECT_EQ(r->Residual("KT_Eqn8"), 0.0);
    EXPECT_EQ(ResidualWith(*r, "KT_Eqn7", 0, {{"EL", "3"}}), -9.0);
    EXPECT_EQ(ResidualWith(*r, "KT_Eqn8", 0, {{"XCURR", "0.5"}}), 0.5);
}

// ---- routine calls through fake routines ---------------------------------------------------------

int IntegerArg(const double* in, const int* offsets, int i)
{
    int v;
    std::memcpy(&v, in + offsets[i] - 1, sizeof v);
    return v;
}

bool g_textsSeen = false;

// The open-flash tank routine with one phase: rate(c) = IVALIDPHASES T Z(c) + sum_r r COEF(c, r) + NRTY,
// reading the arguments where the routine's layout puts them.
void TankRates(double* in, int* dims, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
               double*, int* outputCount, int*, int*)
{
    g_textsSeen = std::strncmp(reinterpret_cast<const char*>(in + inOffsets[0] - 1), "Block_ID", 8) == 0 &&
                  std::strncmp(reinterpret_cast<const char*>(in + inOffsets[1] - 1), "R7", 2) == 0;
    int phases = IntegerArg(in, inOffsets, 2);
    double t = in[inOffsets[6] - 1];
    const double* z = in + inOffsets[8] - 1;
    const double* coef = in + inOffsets[10] - 1;
    int nc = dims[1], nr = dims[2];  // Z's size, then COEF's two
    int nrty = IntegerArg(in, inOffsets, 20);
    for (int c = 0; c < *outputCount; ++c) {
        double sum = 0.0;
        for (int r = 0; r < nr; ++r) sum += (r + 1) * coef[c + nc * r];
        out[outOffsets[0] - 1 + c] = phases * t * z[c] + sum + nrty;
    }
}

// h(c) = k T_STD + (c + 1) P_STD, k the phase literal.
void Enthalpies(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
                double*, int* outputCount, int*, int*)
{
    int k = IntegerArg(in, inOffsets, 2);
    for (int c = 0; c < *outputCount; ++c)
        out[outOffsets[0] - 1 + c] = k * in[inOffsets[0] - 1] + (c + 1) * in[inOffsets[1] - 1];
}

TEST_F(Numeric, TankRoutineReceivesItsArgumentsInTheRoutinesOrder)
{
    kt::RegisterRoutine("Corvane", "XR55IF_sprkusr1", TankRates);
    auto r = RunWith(Config({{"NR", "2"}, {"REACTIONS", "{1:2}"}, {"NRTY", "2"}, {"RXID", "R7"}}));
    ASSERT_EQ(r->problems(), "");
    // IVALIDPHASES 1 (vapour only, its assignment), T 50, Z 0.25 / 0.75:
    //   RATE(A) = 50 (0.25) + (-1 + 2 (2)) + 2 = 17.5;  RATE(B) = 50 (0.75) + (1 + 0) + 2 = 40.5
    r->Values({{"T", "50"}, {"Z(\"A\")", "0.25"}, {"Z(\"B\")", "0.75"}, {"COEF(\"A\",1)", "-1"},
               {"COEF(\"B\",1)", "1"}, {"COEF(\"A\",2)", "2"}, {"COEF(\"B\",2)", "0"}, {"RATE(\"A\")", "17.5"},
               {"RATE(\"B\")", "40.5"}});
    EXPECT_NEAR(r->Residual("KT_Eqn2[1_1]"), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn2[1_2]"), 0.0, 1e-12);
    EXPECT_TRUE(g_textsSeen) << "block and reaction names in their text slots";
    EXPECT_NEAR(ResidualWith(*r, "KT_Eqn2[1_1]", 0, {{"T", "60"}}), -2.5, 1e-12);
    EXPECT_NEAR(ResidualWith(*r, "KT_Eqn2[1_2]", 0, {{"COEF(\"B\",2)", "1"}}), -2.0, 1e-12);
    EXPECT_NEAR(ResidualWith(*r, "KT_Eqn2[1_1]", 0, {{"Z(\"B\")", "0.5"}}), 0.0, 1e-12);
}

TEST_F(Numeric, EnthalpyCallsTakeTheirPhaseLiteral)
{
    kt::RegisterRoutine("Corvane", "XR55IF_spenth_molar", Enthalpies);
    auto r = RunWith(Config({{"MODTYPE", "none"}, {"KBASE", "1"}}));
    const double t = 15.55561, p = 1.01325;  // the reference state's defaults
    r->Values({{"HL(\"A\")", kt::sim::FormatReal(p)},
               {"HL(\"B\")", kt::sim::FormatReal(2 * p)},
               {"HV(\"A\")", kt::sim::FormatReal(t + p)},
               {"HV(\"B\")", kt::sim::FormatReal(t + 2 * p)}});
    EXPECT_NEAR(r->Residual("KT_Eqn18[1_1]"), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn18[1_2]"), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn19[1_1]"), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn19[1_2]"), 0.0, 1e-12);
    EXPECT_NEAR(ResidualWith(*r, "KT_Eqn19[1_2]", 0, {{"HV(\"B\")", "0"}}), -(t + 2 * p), 1e-12);
}

TEST_F(Numeric, WithoutARoutineCallsAreNotAvailable)
{
    auto r = RunWith(Config({{"MODTYPE", "KOLTRAY"}}));
    r->Values({{"RHOL", "4"}});
    EXPECT_TRUE(std::isnan(r->Residual("KT_Eqn10[1_1]")));
    EXPECT_FALSE(std::isnan(r->Residual("KT_Eqn11")));
}

// ---- the aggregate members ---------------------------------------------------------------------

TEST_F(Numeric, AggregateMembersAddWhatTheEquationsSum)
{
    auto r = HeatRun("1");
    KT_USERREACTION& m = Model(*r);
    KT_IntSetValue reactions(1, 2);
    KT_IntegerSetIter it(reactions);
    ASSERT_TRUE(it.Next());
    EXPECT_DOUBLE_EQ(m.Sigma188321496(it), -1.0);
    EXPECT_DOUBLE_EQ(m.Sigma188323792(it), 10.0);
    EXPECT_DOUBLE_EQ(m.Sigma188325112(it), 5.0 * -1 + 7.0 * 1);
    ASSERT_TRUE(it.Next());
    EXPECT_DOUBLE_EQ(m.Sigma188325112(it), 3.0);
    EXPECT_DOUBLE_EQ(m.Sigma188327920(), -4.0);
}

}  // namespace
