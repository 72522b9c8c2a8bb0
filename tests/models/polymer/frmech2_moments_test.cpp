// The second free-radical mechanism's moment statements at known states: the live first moment's
// radical balance, the polydispersity the attribute rates give, the cross-propagation sums two
// statements share, and a gel index the enclosing block's GF does not hold.
#include "frmech2.h"
#include "model_run.h"

#include <cmath>

namespace {

using kt_test::Check;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Num;
using kt_test::Pairs;

constexpr const char* kModel = "FRMECH2";

std::string Switch(const char* keyword) { return std::string("FR.REACTION(\"") + keyword + "\")"; }

// Monomers A, B, M3 (the first n), one initiator and one co-initiator; the types given switched on.
ModelConfig Mechanism(std::string what, int monomers, std::vector<const char*> types, const char* atts)
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = {"A", "B", "M3", "I", "CI", "P"};
    c.structures = {{"FR", "FRGLOBAL2"}};
    c.sets = {{"FR", "FR"},
              {"POLYATTSEL", atts},
              {"FR.NMON", std::to_string(monomers)},
              {"FR.NINI", "1"},
              {"FR.INITIATOR(1)", "I"},
              {"FR.NCINI", "1"},
              {"FR.COINITIATOR(1)", "CI"},
              {"FR.SEGMENTS", "{SA,SB,SM}"}};
    const char* names[] = {"A", "B", "M3"};
    const char* segments[] = {"SA", "SB", "SM"};
    for (int i = 0; i < monomers; ++i) {
        c.sets.push_back({"FR.MONOMER(" + std::to_string(i + 1) + ")", names[i]});
        c.sets.push_back({std::string("FR.SEGMON(\"") + names[i] + "\")", segments[i]});
    }
    for (const char* t : types) c.sets.push_back({Switch(t), "Yes"});
    return c;
}

// One monomer: SMU1 (ALPHA FEG + SMU0 K_TC FEG FEG) = K_CI CONC CONR + K_CTM MU0 CONC + K_CP MU0 CONC.
TEST(FrMech2Moments, LiveFirstMomentBalancesItsGainsAgainstTransferAndTermination)
{
    ModelRun r(kModel, Mechanism("radical balance", 1, {"CHAIN-INI", "PROPAGATION", "CHAT-MON", "TERM-COMB"}, "{ZMOM,SFLOW}"));
    const double alpha = 0.3, feg = 1.0, smu0 = 2e-3, ktc = 5e3, kci = 2.0, conc = 4.0, conr = 1e-4, ktm = 0.7,
                 kp = 350.0, mu0 = 2e-3;
    const double smu1 = (kci * conc * conr + ktm * mu0 * conc + kp * mu0 * conc) / (alpha * feg + smu0 * ktc * feg * feg);
    kt_test::ExpectBalanced(r,
                            {{"ALPHA(\"A\")", Num(alpha)},
                             {"FEG(\"A\")", Num(feg)},
                             {"SMU0", Num(smu0)},
                             {"K_TC(\"TC\",\"A\",\"A\")", Num(ktc)},
                             {"K_CI(\"CI\",\"A\")", Num(kci)},
                             {"CONC(\"A\")", Num(conc)},
                             {"CONR", Num(conr)},
                             {"K_CTM(\"CTM\",\"A\",\"A\")", Num(ktm)},
                             {"K_CP(\"CP\",\"A\",\"A\")", Num(kp)},
                             {"MU0(\"A\")", Num(mu0)},
                             {"SMU1", Num(smu1)}},
                            {Check("KT_Eqn61", {{"SMU1", Num(2 * smu1)}}), Check("KT_Eqn61", {{"CONR", Num(2 * conr)}})},
                            1e-12 * smu1);
}

// One monomer, chains started at Ri and ended by one termination kind at the quasi-steady state
// (Ri = kt MU0^2, MU1 = MU0 (1 + nu), nu = kp M MU0 / Ri): the number, first and second moment
// rates that the attribute statements give are those whose polydispersity R0 R2 / R1^2 is
// (1 + 2 nu) / (1 + nu), tending to 2, by disproportionation and (2 + 3 nu) / (2 (1 + nu)),
// tending to 1.5, by combination.
TEST(FrMech2Moments, AttributeRatesGiveTheQuasiSteadyPolydispersity)
{
    const struct {
        const char* type;
        const char* constant;
        bool combination;
    } endings[] = {{"TERM-DIS", "K_TD(\"TD\",\"A\",\"A\")", false}, {"TERM-COMB", "K_TC(\"TC\",\"A\",\"A\")", true}};
    for (const auto& e : endings)
        for (double nu : {0.5, 10.0, 1000.0}) {
            ModelRun r(kModel, Mechanism(e.type, 1, {"CHAIN-INI", "PROPAGATION", e.type}, "{ZMOM,SFLOW,SMOM}"));
            const double kci = 2.0, conr = 0.25, conc = 4.0, kt = 8.0;
            const double ri = kci * conr * conc, mu0 = std::sqrt(ri / kt), kp = nu * ri / (conc * mu0), mu1 = mu0 * (1 + nu);
            const double r0 = e.combination ? ri / 2 : ri, r1 = ri * (1 + nu);
            const double pdi = e.combination ? (2 + 3 * nu) / (2 * (1 + nu)) : (1 + 2 * nu) / (1 + nu);
            const double r2 = pdi * r1 * r1 / r0;
            SCOPED_TRACE(std::string(e.type) + " nu " + Num(nu));
            kt_test::ExpectBalanced(r,
                                    {{"K_CI(\"CI\",\"A\")", Num(kci)},
                                     {"CONR", Num(conr)},
                                     {"CONC(\"A\")", Num(conc)},
                                     {e.constant, Num(kt)},
                                     {"K_CP(\"CP\",\"A\",\"A\")", Num(kp)},
                                     {"MU0(\"A\")", Num(mu0)},
                                     {"MU1(\"A\")", Num(mu1)},
                                     {"SMU1", Num(mu1)},
                                     {"FEG(\"A\")", "1"},
                                     {"POLSCALES(\"ZMOM\")", "1"},
                                     {"POLSCALES(\"SFLOW\")", "1"},
                                     {"POLSCALES(\"SMOM\")", "1"},
                                     {"RSCALAR(\"ZMOM\")", Num(r0)},
                                     {"RSEG(\"SA\",\"SFLOW\")", Num(r1)},
                                     {"RSCALAR(\"SMOM\")", Num(r2)}},
                                    {Check("KT_Eqn68", {{"RSCALAR(\"ZMOM\")", Num(2 * r0)}}),
                                     Check("KT_Eqn69", {{"RSEG(\"SA\",\"SFLOW\")", Num(2 * r1)}}),
                                     Check("KT_Eqn70", {{"RSCALAR(\"SMOM\")", Num(2 * r2)}})},
                                    1e-14 * r2);
        }
}

// Every operand of the run's listing its own value; radicals per initiator, an integer, 2.
void DistinctValues(ModelRun& r)
{
    Pairs values;
    int n = 0;
    for (const std::string& o : kt_test::Operands(r))
        values.push_back({o, o.rfind("FR.NRAD", 0) == 0 ? "2" : Num(1.0 + (n++ * 37 % 19) / 8.0)});
    r.Values(values);
}

// The live second moment's propagation sum and the attribute's are one; its cross sum halves
// pairs over an unused monomer loop, so it equals the attribute's for two monomers and is
// |monomers| / 2 times it beyond.
TEST(FrMech2Moments, LiveAndBulkSecondMomentsShareTheirPropagationSums)
{
    for (int monomers : {2, 3}) {
        ModelRun r(kModel, Mechanism("second moments", monomers, {"CHAIN-INI", "PROPAGATION", "TERM-COMB", "TERM-DIS"},
                                     "{ZMOM,SFLOW,TMOM,LSMOM,SMOM}"));
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.problems(), "");
        DistinctValues(r);
        ASSERT_EQ(r.Count("KT_Eqn66"), 1);
        ASSERT_EQ(r.Count("KT_Eqn70"), 1);
        const auto live = r.run->Sums(r.model(), r.Indices("KT_Eqn66")[0]);
        const auto bulk = r.run->Sums(r.model(), r.Indices("KT_Eqn70")[0]);
        ASSERT_GE(live.size(), 5u);
        ASSERT_EQ(bulk.size(), 6u);
        EXPECT_NE(bulk[3], 0.0);
        EXPECT_NE(bulk[4], 0.0);
        EXPECT_NEAR(live[3], bulk[3], 1e-12 * std::fabs(bulk[3])) << monomers;
        EXPECT_NEAR(live[4], monomers / 2.0 * bulk[4], 1e-12 * std::fabs(bulk[4])) << monomers;
    }
}

// With one monomer no pair of different monomers exists: both attribute cross sums are 0 while
// their statements stand.
TEST(FrMech2Moments, CrossSumsOfOneMonomerAreZero)
{
    ModelRun r(kModel, Mechanism("one monomer", 1, {"CHAIN-INI", "PROPAGATION", "TERM-COMB"}, "{ZMOM,SFLOW,TMOM,SMOM}"));
    ASSERT_TRUE(r.ok()) << r.error;
    DistinctValues(r);
    auto& m = *static_cast<KT_FRMECH2*>(r.model());
    for (const char* name : {"KT_Eqn70", "KT_Eqn71"}) {
        ASSERT_EQ(r.Count(name), 1) << name;
        const auto sums = r.run->Sums(r.model(), r.Indices(name)[0]);
        ASSERT_EQ(sums.size(), 6u) << name;
        EXPECT_NE(sums[3], 0.0) << name;
        EXPECT_EQ(sums[4], 0.0) << name;
    }
    EXPECT_EQ(m.Sigma193833704(), 0.0);
    EXPECT_EQ(m.Sigma193849816(), 0.0);
}

// The wrapper with two correlations holds GF over {0, 1, 2} only: a propagation gel index there
// states, index 3 fails both of the mechanism's passes and journals the element it missed.
TEST(FrMech2Moments, AGelIndexOutsideTheEnclosingGelFactorsFailsBothPasses)
{
    for (int index : {0, 1, 2, 3}) {
        ModelConfig c;
        c.what = "gel index " + std::to_string(index);
        c.components = {"A", "B"};
        c.structures = {{"FS", "FRGLOBAL2"}};
        c.sets = {{"FR", "FS"},
                  {"FRM.POLYATTSEL", "{ZMOM,SFLOW}"},
                  {"FS.NGEL", "2"},
                  {"FS.GELEFFECTS", "No"},
                  {"FS.NMON", "2"},
                  {"FS.MONOMER(1)", "A"},
                  {"FS.MONOMER(2)", "B"},
                  {Switch("PROPAGATION").replace(0, 2, "FS"), "Yes"},
                  {"FS.GEL_CP(\"CP\",\"A\",\"B\")", std::to_string(index)}};
        ModelRun r("FREERADICAL2", c);
        ASSERT_TRUE(r.ok()) << r.error;
        const kt::sim::ModelRun* mech = nullptr;
        for (const auto& run : r.run->Models())
            if (run.path == "FRM") mech = &run;
        ASSERT_NE(mech, nullptr);
        EXPECT_NE(kt_test::OwnBlock(r).find("KT_GF_SET1 := {0,1,2}"), std::string::npos);
        auto missed = [&](size_t begin, size_t end) {
            const auto& events = kt::GetJournal().events;
            for (size_t i = begin; i < end && i < events.size(); ++i)
                if (events[i].kind == kt::Event::Missing && events[i].text == "no element (3)") return true;
            return false;
        };
        SCOPED_TRACE(c.what);
        if (index <= 2) {
            EXPECT_GE(mech->countResult, 0);
            EXPECT_EQ(mech->countResult, mech->symbolicResult);
            EXPECT_EQ(r.Count("KT_Eqn13", mech->model), 4);
            EXPECT_NE(r.run->Listing().find("FS.TR_CP(\"CP\",\"A\",\"B\") .GF(" + std::to_string(index) + ")\n"),
                      std::string::npos);
        } else {
            EXPECT_EQ(mech->countResult, -1);
            EXPECT_EQ(mech->symbolicResult, -1);
            EXPECT_TRUE(missed(mech->countBegin, mech->countEnd));
            EXPECT_TRUE(missed(mech->symbolicBegin, mech->symbolicEnd));
        }
    }
}

}  // namespace
