// The packed-stage flooding model: conformance over its options and component lists, the
// equations each configuration states, its water composition, and the two flood-point
// correlations evaluated against their published forms.
#include "model_run.h"
#include "pack_flood.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* kModel = "PACK_FLOOD";
const std::vector<std::string> kNoComponents{};
const std::vector<std::string> kWaterAndTwo{"A", "Water", "B"};

// ---- which equations a configuration states ---------------------------------------------

struct Case {
    ModelConfig config;
    std::vector<std::string> branch;  // group g+5, each as the listing names it
};

const std::vector<std::string> kEckert{"KT_Eqn6", "KT_Eqn7", "KT_Eqn8", "KT_Eqn9", "KT_Eqn10", "KT_Eqn11", "KT_Eqn12", "KT_Eqn13"};
const std::vector<std::string> kEckertWater{"KT_Eqn5[1]", "KT_Eqn7", "KT_Eqn8", "KT_Eqn9", "KT_Eqn10", "KT_Eqn11", "KT_Eqn12", "KT_Eqn13"};
const std::vector<std::string> kQN{"KT_Eqn14", "KT_Eqn15", "KT_Eqn16", "KT_Eqn17", "KT_Eqn20"};
const std::vector<std::string> kLeva{"KT_Eqn14", "KT_Eqn15", "KT_Eqn16", "KT_Eqn18", "KT_Eqn19", "KT_Eqn20"};
const std::vector<std::string> kNoRelation{"KT_Eqn14", "KT_Eqn15", "KT_Eqn16", "KT_Eqn20"};

ModelConfig Config(std::string what, Pairs sets, std::vector<std::string> components = {"A", "B"})
{
    ModelConfig c;
    c.what = std::move(what);
    c.sets = std::move(sets);
    c.components = std::move(components);
    return c;
}

const std::vector<Case>& Cases()
{
    static const std::vector<Case> cases{
        {Config("default", {}), kEckert},
        {Config("default, no components", {}, kNoComponents), kEckert},
        {Config("default, one component", {}, {"Water"}), kEckert},
        {Config("Eckert", {{"FLOOD_CALC_METH", "Eckert"}}), kEckert},
        {Config("ECKERT", {{"FLOOD_CALC_METH", "ECKERT"}}), kEckert},
        {Config("Eckert, CALC_RHOM_H2O No", {{"FLOOD_CALC_METH", "Eckert"}, {"CALC_RHOM_H2O", "No"}}), kEckert},
        {Config("Eckert, CALC_RHOM_H2O unknown", {{"CALC_RHOM_H2O", "Maybe"}}), kEckert},
        {Config("Eckert, Yes, water present", {{"CALC_RHOM_H2O", "Yes"}}, kWaterAndTwo), kEckertWater},
        {Config("eckert, YES, water present", {{"FLOOD_CALC_METH", "eckert"}, {"CALC_RHOM_H2O", "YES"}}, kWaterAndTwo),
         kEckertWater},
        {Config("Eckert, Yes, water absent", {{"CALC_RHOM_H2O", "Yes"}}), kEckertWater},
        {Config("Eckert, Yes, no components", {{"CALC_RHOM_H2O", "Yes"}}, kNoComponents), kEckertWater},
        {Config("Eckert, Yes, only water", {{"CALC_RHOM_H2O", "Yes"}}, {"Water"}), kEckertWater},
        {Config("Eckert, Yes, WATERID renamed", {{"CALC_RHOM_H2O", "Yes"}, {"WATERID", "H2O"}}, {"H2O", "A"}), kEckertWater},
        {Config("Kister-Gill", {{"FLOOD_CALC_METH", "Kister-Gill"}}), kQN},
        {Config("kister-gill, no components", {{"FLOOD_CALC_METH", "kister-gill"}}, kNoComponents), kQN},
        {Config("Kister-Gill, Yes", {{"FLOOD_CALC_METH", "Kister-Gill"}, {"CALC_RHOM_H2O", "Yes"}}, kWaterAndTwo), kQN},
        {Config("Kister-Gill, QN", {{"FLOOD_CALC_METH", "Kister-Gill"}, {"PRESSFLOW", "QN"}}), kQN},
        {Config("Kister-Gill, qn", {{"FLOOD_CALC_METH", "Kister-Gill"}, {"PRESSFLOW", "qn"}}), kQN},
        {Config("Kister-Gill, Leva", {{"FLOOD_CALC_METH", "Kister-Gill"}, {"PRESSFLOW", "Leva"}}), kLeva},
        {Config("KISTER-GILL, LEVA", {{"FLOOD_CALC_METH", "KISTER-GILL"}, {"PRESSFLOW", "LEVA"}}, {"Water"}), kLeva},
        {Config("Kister-Gill, PRESSFLOW unknown", {{"FLOOD_CALC_METH", "Kister-Gill"}, {"PRESSFLOW", "Ergun"}}), kNoRelation},
        {Config("method unknown", {{"FLOOD_CALC_METH", "Billet"}}), {}},
        {Config("method unknown, Yes", {{"FLOOD_CALC_METH", "Billet"}, {"CALC_RHOM_H2O", "Yes"}}, kWaterAndTwo), {}},
        {Config("method empty", {{"FLOOD_CALC_METH", ""}}, kNoComponents), {}},
    };
    return cases;
}

// Every equation instance as "name g+k", in index order, from the listing.
std::vector<std::string> Stated(const ModelRun& r)
{
    std::istringstream in(r.run->Listing());
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("eq ", 0) != 0 && line.rfind("proc ", 0) != 0) continue;
        std::istringstream words(line);
        std::string kind, index, name, group;
        words >> kind >> index >> name >> group;
        if (!group.empty() && group.back() == ':') group.pop_back();
        out.push_back(name + " " + group);
    }
    return out;
}

std::vector<std::string> Expected(const std::vector<std::string>& branch)
{
    std::vector<std::string> out{"KT_Eqn1 g+1", "KT_Eqn2 g+2", "KT_Eqn3 g+3", "KT_Eqn4 g+4"};
    for (auto& b : branch) out.push_back(b + " g+5");
    for (int k = 21; k <= 26; ++k) out.push_back("KT_Eqn" + std::to_string(k) + " g+" + std::to_string(k - 15));
    return out;
}

class PackFloodConfigurations : public ::testing::TestWithParam<Case> {};

TEST_P(PackFloodConfigurations, Conforms) { kt_test::ExpectConforms(kModel, GetParam().config); }

TEST_P(PackFloodConfigurations, StatesItsBranch)
{
    const Case& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(kt_test::Joined(Stated(r)), kt_test::Joined(Expected(c.branch)));
    EXPECT_EQ(r.top().countResult, static_cast<int>(10 + c.branch.size()));
}

INSTANTIATE_TEST_SUITE_P(Table, PackFloodConfigurations, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ---- failure policy and the water composition ----------------------------------------------

std::vector<std::string> MissesIn(kt::Phase phase)
{
    std::vector<std::string> out;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing && e.phase == phase) out.push_back(e.text);
    return out;
}

KT_PACK_FLOOD& Flood(const ModelRun& r) { return *static_cast<KT_PACK_FLOOD*>(r.model()); }

// A default configuration reaches nothing that is not there.
TEST(PackFlood, DefaultRunMissesNothing)
{
    ModelRun r(kModel, Config("default", {}));
    ASSERT_TRUE(r.ok()) << r.error;
    for (kt::Phase p : {kt::Phase::Assign, kt::Phase::Count, kt::Phase::Symbolic})
        EXPECT_EQ(kt_test::Joined(MissesIn(p)), "") << kt::PhaseName(p);
}

struct WaterCase {
    ModelConfig config;
    std::vector<std::pair<std::string, double>> z;  // Z_H2O after the assignments
    bool missIsJournalled;
};

TEST(PackFlood, WaterCompositionFollowsWaterid)
{
    const double untouched = 0.5;  // the mole fraction type's default
    const std::vector<WaterCase> cases{
        {Config("water among others", {{"CALC_RHOM_H2O", "Yes"}}, kWaterAndTwo), {{"A", 0.0}, {"Water", 1.0}, {"B", 0.0}}, false},
        {Config("water in other case", {{"CALC_RHOM_H2O", "Yes"}}, {"A", "WATER"}), {{"A", 0.0}, {"WATER", 1.0}}, false},
        {Config("renamed water", {{"CALC_RHOM_H2O", "Yes"}, {"WATERID", "H2O"}}, {"H2O", "Water"}), {{"H2O", 1.0}, {"Water", 0.0}}, false},
        // No element to take the 1: the others still get their 0, nothing crashes, the miss is journalled.
        {Config("water absent", {{"CALC_RHOM_H2O", "Yes"}}), {{"A", 0.0}, {"B", 0.0}}, true},
        {Config("no components", {{"CALC_RHOM_H2O", "Yes"}}, kNoComponents), {}, true},
        {Config("not asked for", {}, kWaterAndTwo), {{"A", untouched}, {"Water", untouched}, {"B", untouched}}, false},
        {Config("Kister-Gill", {{"FLOOD_CALC_METH", "Kister-Gill"}, {"CALC_RHOM_H2O", "Yes"}}, kWaterAndTwo),
         {{"A", untouched}, {"Water", untouched}, {"B", untouched}}, false},
    };
    for (const WaterCase& c : cases) {
        ModelRun r(kModel, c.config);
        ASSERT_TRUE(r.ok()) << c.config.what << ": " << r.error;
        EXPECT_EQ(r.problems(), "") << c.config.what;
        for (auto& [name, value] : c.z) EXPECT_EQ(Flood(r).Z_H2O(name.c_str()).v(), value) << c.config.what << " " << name;
        std::string misses = kt_test::Joined(MissesIn(kt::Phase::Assign));
        const char* water = Flood(r).WATERID.GlobalLink() ? static_cast<KT_STRINGPARAMETER*>(Flood(r).WATERID.GlobalLink())->v() : "";
        EXPECT_EQ(misses.find("\"" + std::string(water) + "\"") != std::string::npos, c.missIsJournalled)
            << c.config.what << ": " << misses;
        EXPECT_EQ(kt_test::Joined(MissesIn(kt::Phase::Count)), "") << c.config.what;
    }
}

// The user's option values win over the model's own assignment.
TEST(PackFlood, LockedOptionBeatsTheDefault)
{
    ModelRun r(kModel, Config("Yes", {{"CALC_RHOM_H2O", "Yes"}}, kWaterAndTwo));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_STREQ(Flood(r).CALC_RHOM_H2O.v(), "Yes");
    EXPECT_STREQ(Flood(r).PRESSFLOW.v(), "QN");
    EXPECT_EQ(Flood(r).XUB.v(), -4.60517);
    EXPECT_EQ(Flood(r).XLB.v(), 2.302585);
}

// ---- option type and wrappers ----------------------------------------------------------------

TEST(PackFloodTypes, OptionDefaultsAreSharedStatics)
{
    KT_PRESSFLOWPARAM_PACK_FLOOD a(true), b(true);
    ASSERT_NE(a.KT_DefaultVALUE(), nullptr);
    EXPECT_EQ(a.KT_DefaultVALUE(), b.KT_DefaultVALUE());
    EXPECT_STREQ(a.KT_DefaultVALUE()->value.String(), "QN");
    EXPECT_EQ(a.KT_DefaultVALID(), b.KT_DefaultVALID());
    const XRValue& valid = a.KT_DefaultVALID()->value;
    ASSERT_EQ(valid.SetSize(), 2);
    EXPECT_STREQ(valid.String(0), "QN");
    EXPECT_STREQ(valid.String(1), "Leva");
    EXPECT_EQ(&*a, &a);
}

// The value an option holds is its system attribute: only a build with true (or a later
// initialisation) gives it the default. Its defaults, valid values and operator* are the type's,
// however it was built.
TEST(PackFloodTypes, OptionBuiltWithFalseHoldsNoDefault)
{
    using Option = KT_PRESSFLOWPARAM_PACK_FLOOD;
    using Visit = std::function<void(Option&)>;
    const struct {
        const char* how;
        std::function<void(const Visit&)> build;
        const char* held;
    } cases[] = {
        {"with true", [](const Visit& v) { Option o(true); v(o); }, "QN"},
        {"with false", [](const Visit& v) { Option o(false); v(o); }, ""},
        {"with false, then initialised",
         [](const Visit& v) {
             Option o(false);
             o.InitializeSystemAttributes();
             v(o);
         },
         "QN"},
        {"with false, then assigned one built with true",
         [](const Visit& v) {
             Option o(false);
             const Option source(true);
             EXPECT_EQ(&(o = source), &o);
             v(o);
         },
         "QN"},
        {"by the slot wrapper",
         [](const Visit& v) {
             KT_Virtual<Option> slot;
             KT_Type* made = slot.NewDefaultVirtual();
             auto* o = dynamic_cast<Option*>(made);
             ASSERT_NE(o, nullptr);
             v(*o);
             delete made;
         },
         "QN"},
        // The model builds its member with true even when it declares nothing.
        {"as PRESSFLOW of a model built with false",
         [](const Visit& v) {
             KT_PACK_FLOOD m(false);
             v(m.PRESSFLOW);
         },
         "QN"},
    };
    const Option reference(true);
    const long long liveBefore = kt::GetAllocStats().live;
    for (const auto& c : cases) {
        c.build([&](Option& o) {
            EXPECT_TRUE(o.Raw() == XRValue(c.held)) << c.how << ": holds " << kt::sim::FormatValue(o.Raw());
            EXPECT_EQ(o.KT_DefaultVALUE(), reference.KT_DefaultVALUE()) << c.how;
            EXPECT_EQ(o.KT_DefaultVALID(), reference.KT_DefaultVALID()) << c.how;
            ASSERT_NE(o.KT_DefaultVALUE(), nullptr) << c.how;
            EXPECT_EQ(o.KT_DefaultVALUE()->kind, KT_Value::KText) << c.how;
            EXPECT_TRUE(o.KT_DefaultVALUE()->value == XRValue("QN")) << c.how;
            const KT_SetValue& valid = o.KT_VALIDValue();
            ASSERT_EQ(valid.SetSize(), 2) << c.how;
            EXPECT_STREQ(valid.String(0), "QN") << c.how;
            EXPECT_STREQ(valid.String(1), "Leva") << c.how;
            EXPECT_EQ(&*o, &o) << c.how;
        });
    }
    EXPECT_EQ(kt::GetAllocStats().live, liveBefore) << "a block was not given back";
}

TEST(PackFloodTypes, WrappersNameTheirTypes)
{
    EXPECT_STREQ(KT_PACK_FLOOD::KT_ContainerId(), "Model PACK_FLOOD\tV7.2");
    KT_External<KT_PACK_FLOOD> e;
    KT_Virtual<KT_PACK_FLOOD> v;
    EXPECT_STREQ(e.ExternalTypeName(), "Model PACK_FLOOD\tV7.2");
    EXPECT_STREQ(v.VirtualBaseType(), "Model PACK_FLOOD\tV7.2");
    KT_External<KT_PRESSFLOWPARAM_PACK_FLOOD> oe;
    KT_Virtual<KT_PRESSFLOWPARAM_PACK_FLOOD> ov;
    EXPECT_STREQ(oe.ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
    EXPECT_STREQ(ov.VirtualBaseType(), KT_STRINGPARAMETER::KT_ContainerId());
}

// ---- the correlations, evaluated --------------------------------------------------------------

std::string Num(double v)
{
    std::ostringstream s;
    s.precision(17);
    s << v;
    return s.str();
}

// A hand-made operating point of a packed stage (SI with flows per hour; viscosity in cP).
struct Point {
    double FL = 100.0, MWL = 18.0, RHOL = 55.0;            // kmol/h, kg/kmol, kmol/m3
    double FV_IN = 120.0, MWV_IN = 20.0, RHOV_IN = 0.05;   // kmol/h, kg/kmol, kmol/m3
    double PACK_FAC = 200.0, VISCL = 0.3, ACTIVE_AREA = 1.2, HT = 0.5;
    double C0 = 2.0e-4;
    double FML() const { return FL * MWL; }
    double RHOML() const { return RHOL * MWL; }
    double FMV_IN() const { return FV_IN * MWV_IN; }
    double RHOMV_IN() const { return RHOV_IN * MWV_IN; }
    double G() const { return FMV_IN() / 3600.0 / ACTIVE_AREA; }  // kg/m2/s
};

// The operating point and everything that follows from the flood flux gf.
Pairs Common(const Point& s, double gf)
{
    double root = std::sqrt(s.RHOMV_IN() / (s.RHOML() - s.RHOMV_IN()));
    double vel = s.G() / s.RHOMV_IN(), velFlood = gf / s.RHOMV_IN();
    return {{"FL", Num(s.FL)},         {"MWL", Num(s.MWL)},         {"RHOL", Num(s.RHOL)},
            {"FV_IN", Num(s.FV_IN)},   {"MWV_IN", Num(s.MWV_IN)},   {"RHOV_IN", Num(s.RHOV_IN)},
            {"FML", Num(s.FML())},     {"RHOML", Num(s.RHOML())},   {"FMV_IN", Num(s.FMV_IN())},
            {"RHOMV_IN", Num(s.RHOMV_IN())},
            {"PACK_FAC", Num(s.PACK_FAC)}, {"VISCL", Num(s.VISCL)}, {"ACTIVE_AREA", Num(s.ACTIVE_AREA)},
            {"HT", Num(s.HT)},         {"C0", Num(s.C0)},
            {"G", Num(s.G())},         {"VEL", Num(vel)},           {"CS", Num(vel * root)},
            {"G_FLOOD", Num(gf)},      {"VEL_FLOOD", Num(velFlood)}, {"CS_FLOOD", Num(velFlood * root)},
            {"FLOOD_FAC", Num(s.G() / gf)}};
}

void ExpectAllNearZero(const ModelRun& r, const std::string& what)
{
    for (auto& [i, res] : r.Residuals()) EXPECT_NEAR(res.second, 0.0, 1e-9) << what << ": " << res.first;
}

double Perturbed(ModelRun& r, const std::string& eq, const std::string& path, double value)
{
    r.Values({{path, Num(value)}});
    return r.Residual(eq);
}

// Eckert's generalised pressure-drop correlation at flooding, in its published US form:
// ordinate G'^2 Fp psi muL^0.2 / (rhoG rhoL gc), G' in lb/ft2/s, Fp in 1/ft, densities in lb/ft3,
// gc = 32.174 ft/s2, psi = water over liquid density, muL in cP. The ordinate is dimensionless, so
// the model's SI form must give the same number.
double EckertOrdinateUS(double gSI, double fpSI, double rhoV, double rhoL, double rhoW, double mu)
{
    const double lbft3 = 0.062427960576144606;              // (lb/ft3) per (kg/m3)
    const double lbft2s = 0.20481614362568026;              // (lb/ft2/s) per (kg/m2/s)
    double g = gSI * lbft2s, fp = fpSI * 0.3048;            // 1/m to 1/ft
    return g * g * fp * (rhoW / rhoL) * std::pow(mu, 0.2) / (rhoV * lbft3 * rhoL * lbft3 * 32.17404855643044);
}

// The flooding line read off Eckert's chart, as Wankat fits it:
// log10 Y = -1.6678 - 1.085 log10 FLV - 0.29655 (log10 FLV)^2.
double PublishedFloodLine(double flv)
{
    double l = std::log10(flv);
    return std::pow(10.0, -1.6678 - 1.085 * l - 0.29655 * l * l);
}

TEST(PackFloodNumbers, EckertFloodPointMatchesThePublishedCorrelation)
{
    const double c[6] = {-3.897876, -1.082719, -0.08062004, 0.007572277, -0.004894856, -0.001011905};
    for (double fl : {100.0, 420.0, 2100.0}) {  // flow parameters about 0.024, 0.1 and 0.5
        Point s;
        s.FL = fl;
        double flv = s.FML() / s.FMV_IN() * std::sqrt(s.RHOMV_IN() / s.RHOML());
        double x = std::log(flv);
        double y = c[0] + x * (c[1] + x * (c[2] + x * (c[3] + x * (c[4] + x * c[5]))));
        double yf = std::exp(y);
        // The fitted line stays on the chart's line within a few per cent.
        EXPECT_NEAR(yf / PublishedFloodLine(flv), 1.0, 0.05) << "FLV " << flv;
        // Flood flux from the published ordinate in US units, back in SI.
        double unit = EckertOrdinateUS(1.0, s.PACK_FAC, s.RHOMV_IN(), s.RHOML(), 1000.0, s.VISCL);
        double gf = std::sqrt(yf / unit);

        ModelRun r(kModel, Config("Eckert", {}));
        ASSERT_TRUE(r.ok()) << r.error;
        Pairs v = Common(s, gf);
        v.insert(v.end(), {{"RHOM_H2O", "1000"},
                           {"PHI", Num(1000.0 / s.RHOML())},
                           {"FLOW_PARAM", Num(flv)},
                           {"X", Num(x)},
                           {"Y", Num(y)},
                           {"Y_FLOOD", Num(yf)},
                           {"G_FLOOD2", Num(gf * gf)}});
        r.Values(v);
        ExpectAllNearZero(r, "FLV " + Num(flv));
        EXPECT_GT(std::fabs(Perturbed(r, "KT_Eqn12", "VISCL", 2 * s.VISCL)), 1e-3);
        EXPECT_GT(std::fabs(Perturbed(r, "KT_Eqn8", "RHOML", 1.1 * s.RHOML())), 1e-4);
        EXPECT_GT(std::fabs(Perturbed(r, "KT_Eqn10", "C3", 0.0)), 1e-4);
    }
}

TEST(PackFloodNumbers, EckertLimitsApply)
{
    Point s;
    ModelRun r(kModel, Config("Eckert", {}));
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values(Common(s, 1.0));
    r.Values({{"PHI", Num(1000.0 / s.RHOML())}});
    // No vapour flow: 1e-07 stands in for it.
    double capped = s.FML() / 1e-07 * std::sqrt(s.RHOMV_IN() / s.RHOML());
    r.Values({{"FMV_IN", "0"}, {"FLOW_PARAM", Num(capped)}});
    EXPECT_NEAR(r.Residual("KT_Eqn8") / capped, 0.0, 1e-12);
    // No flow parameter: its logarithm is taken of 1e-30.
    r.Values({{"FLOW_PARAM", "0"}, {"X", Num(std::log(1e-30))}});
    EXPECT_NEAR(r.Residual("KT_Eqn9"), 0.0, 1e-12);
    // The ordinate's logarithm is capped at 70.
    r.Values({{"Y", "80"}, {"Y_FLOOD", Num(std::exp(70.0))}});
    EXPECT_NEAR(r.Residual("KT_Eqn11") / std::exp(70.0), 0.0, 1e-12);
    // The squared flood flux is floored at 1e-05 before the root ...
    r.Values({{"G_FLOOD2", "0"}, {"G_FLOOD", Num(std::sqrt(1e-05))}});
    EXPECT_NEAR(r.Residual("KT_Eqn13"), 0.0, 1e-15);
    // ... and capped at 1e10; the flood velocities at 1e5.
    r.Values({{"G_FLOOD2", "1e10"}, {"G_FLOOD", "1e9"}, {"VEL_FLOOD", "100000"}});
    EXPECT_NEAR(r.Residual("KT_Eqn12"), 0.0, 1e-6);
    EXPECT_NEAR(r.Residual("KT_Eqn24"), 0.0, 1e-9);
    r.Values({{"VEL_FLOOD", "1e9"}, {"CS_FLOOD", "100000"}});
    EXPECT_NEAR(r.Residual("KT_Eqn25"), 0.0, 1e-9);
    EXPECT_GT(std::fabs(Perturbed(r, "KT_Eqn25", "VEL_FLOOD", 1.0)), 1.0);
}

// Kister and Gill: the flood pressure drop in inH2O per ft of packing is 0.115 Fp^0.7 (Fp in 1/ft),
// converted here by hand to bar over the height HT through 1 inH2O = 1000 kg/m3 * g * 0.0254 m.
struct KisterGill {
    double dpInH2OPerFt, dpBar;
    explicit KisterGill(const Point& s)
    {
        dpInH2OPerFt = 0.115 * std::pow(s.PACK_FAC * 0.3048, 0.7);
        double paPerM = dpInH2OPerFt * 1000.0 * 9.80665 * 0.0254 / 0.3048;
        dpBar = paPerM * s.HT * 1e-5;
    }
};

TEST(PackFloodNumbers, KisterGillWithTheQNRelation)
{
    Point s;
    KisterGill k(s);
    // P_DROP_FLOOD RHOV_IN = F (F + EPS) C0, solved for the flood flow F.
    double eps = 1e-05, rhs = k.dpBar * s.RHOV_IN / s.C0;
    double f = (-eps + std::sqrt(eps * eps + 4 * rhs)) / 2;
    double gf = f * s.MWV_IN / (s.ACTIVE_AREA * 3600.0);
    ModelRun r(kModel, Config("Kister-Gill, QN", {{"FLOOD_CALC_METH", "Kister-Gill"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    Pairs v = Common(s, gf);
    v.insert(v.end(), {{"RHOM_H2O", "1000"},
                       {"P_DROP_FLOOD_IN_H2O_PER_FT", Num(k.dpInH2OPerFt)},
                       {"P_DROP_FLOOD", Num(k.dpBar)},
                       {"FV_IN_FLOOD", Num(f)}});
    r.Values(v);
    ExpectAllNearZero(r, "QN");
    // The rounded textbook coefficient 0.12 is not what the model states.
    EXPECT_GT(std::fabs(Perturbed(r, "KT_Eqn15", "P_DROP_FLOOD_IN_H2O_PER_FT",
                                  0.12 * std::pow(s.PACK_FAC * 0.3048, 0.7))),
              0.01);
    r.Values({{"P_DROP_FLOOD_IN_H2O_PER_FT", Num(k.dpInH2OPerFt)}});
    EXPECT_GT(std::fabs(Perturbed(r, "KT_Eqn16", "HT", 2 * s.HT)), 1e-4);
    EXPECT_GT(std::fabs(Perturbed(r, "KT_Eqn17", "C0", 2 * s.C0)), 1e-6);
}

TEST(PackFloodNumbers, KisterGillWithTheLevaRelation)
{
    Point s;
    KisterGill k(s);
    // Leva's dry-bed relation in US units: dP/Z [inH2O/ft] = C2 rhoG [lb/ft3] uG^2 [ft/s]^2,
    // dP/Z from bar/m with 1 inH2O (60 F) = 248.84 Pa.
    const double c2 = 0.75;
    double inH2OPerFt = k.dpBar * 1e5 / 248.84 / (s.HT / 0.3048);
    double uFtS = std::sqrt(inH2OPerFt / (c2 * s.RHOMV_IN() * 0.062427960576144606));
    double u = uFtS * 0.3048;
    double f = 3600.0 * u * s.RHOV_IN * s.ACTIVE_AREA;
    double gf = f * s.MWV_IN / (s.ACTIVE_AREA * 3600.0);
    ModelRun r(kModel, Config("Kister-Gill, Leva", {{"FLOOD_CALC_METH", "Kister-Gill"}, {"PRESSFLOW", "leva"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    Pairs v = Common(s, gf);
    v.insert(v.end(), {{"RHOM_H2O", "1000"},
                       {"P_DROP_FLOOD_IN_H2O_PER_FT", Num(k.dpInH2OPerFt)},
                       {"P_DROP_FLOOD", Num(k.dpBar)},
                       {"UGFLOOD", Num(u)},
                       {"FV_IN_FLOOD", Num(f)}});
    r.Values(v);
    for (auto& [i, res] : r.Residuals()) {
        // Leva's side is in inH2O/ft: the constant's own rounding of the inch of water stays below 1e-6.
        double tol = res.first == "KT_Eqn18" ? 1e-6 * inH2OPerFt : 1e-9;
        EXPECT_NEAR(res.second, 0.0, tol) << res.first;
    }
    EXPECT_GT(std::fabs(Perturbed(r, "KT_Eqn18", "C2LEVA", 2 * c2)), 0.01);
    EXPECT_GT(std::fabs(Perturbed(r, "KT_Eqn19", "UGFLOOD", 2 * u)), 1.0);
    r.Values({{"UGFLOOD", "1e-07"}});
    // Below 1e-05 the second velocity factor is held at 1e-05.
    double lhs = 401.86465198521137 * k.dpBar / (3.280839895013123 * s.HT);
    EXPECT_NEAR(r.Residual("KT_Eqn18"), lhs - 0.6719691166759927 * 2 * c2 * s.RHOMV_IN() * 1e-07 * 1e-05, 1e-12);
}

// The water-density routine receives T, P and pure water; its result is the equation's right side.
void WaterDensity(double* in, int* inDims, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*,
                  int*, double*, int*, int*, int*)
{
    double sum = 0.0, ones = 0.0;
    for (int j = 0; j < inDims[0]; ++j) {
        double z = in[inOffsets[2] - 1 + j];
        sum += z;
        ones += z == 1.0 ? 1.0 : 0.0;
    }
    // Pure water at 25 C; anything else is no water at all.
    out[outOffsets[0] - 1] = sum == 1.0 && ones == 1.0 ? 997.05 + 0.0 * in[inOffsets[0] - 1] : 0.0;
}

TEST(PackFloodNumbers, WaterDensityByProcedure)
{
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_spdens_mass_liq", WaterDensity);
    struct C {
        ModelConfig config;
        double expected;  // residual at RHOM_H2O = 997.05
    };
    const std::vector<C> cases{
        {Config("water present", {{"CALC_RHOM_H2O", "Yes"}}, kWaterAndTwo), 0.0},
        // WATERID names no component: the composition handed over holds no water.
        {Config("water absent", {{"CALC_RHOM_H2O", "Yes"}}), 997.05},
    };
    for (const C& c : cases) {
        ModelRun r(kModel, c.config);
        ASSERT_TRUE(r.ok()) << r.error;
        r.Values({{"T", "25"}, {"P", "1.01325"}, {"RHOM_H2O", "997.05"}});
        EXPECT_NEAR(r.Residual("KT_Eqn5[1]"), c.expected, 1e-9) << c.config.what;
    }
    kt::ClearRoutines();
}

}  // namespace
