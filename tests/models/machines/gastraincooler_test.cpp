// The multistage-compressor cooler: conformance over its options, feeds, heat inlets, knock-out
// outlet and component lists; its counts, statement names and groups after the mixer's; its
// assignments and electrolyte switches; its aggregates; and its balances through the evaluator
// with fakes of the quotient, ramp and duty routines.
#include "curve_listing.h"
#include "gastraincooler.h"
#include "model_run.h"
#include "../../procedures/procedure_fixture.h"

#include <algorithm>
#include <cmath>

namespace {

using kt_test::Check;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* const kModel = "GASTRAINCOOLER";

// Numbering starts at 1, and n = 0 gives an empty list. The same names connect the streams and
// build the expected operand text, so the two cannot drift apart.
std::vector<std::string> Names(const char* prefix, int n)
{
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

std::vector<std::string> Components(int n)
{
    std::vector<std::string> c;
    // One letter per component from A on, which limits n to 26 names in the alphabet. Zero gives
    // an empty component list, a case the tests use.
    for (int i = 0; i < n; ++i) c.push_back(std::string(1, static_cast<char>('A' + i)));
    return c;
}

// Tests fill this by position, as in {"knock-out", nc, 1, 0, true}, so the order of the members is
// part of its use. Swapping two of the same type would change what the tests run without a compile
// error.
struct Setup {
    std::string what;
    int comps = 2, feeds = 1, heatIn = 0;
    bool knockOut = false, heatOut = false;
    Pairs sets{};
    std::vector<std::pair<std::string, std::vector<std::string>>> lists{};
};

ModelConfig Make(const Setup& s)
{
    ModelConfig c = kt_test::MakeConfig(s.what, Components(s.comps), s.sets);
    // The feed port is connected in every configuration. The other ports are added just when asked
    // for, because whether a port is connected at all decides which statements the model states.
    c.connections.push_back({"IN_F", Names("S", s.feeds)});
    if (s.heatIn) c.connections.push_back({"IN_HS", Names("H", s.heatIn)});
    if (s.knockOut) c.connections.push_back({"OUT_LK", {"L"}});
    if (s.heatOut) c.connections.push_back({"OUT_HS", {"Q"}});
    c.componentLists = s.lists;
    return c;
}

// A chemistry and the true-component approach on the model's component list.
Pairs Electrolyte(Pairs more)
{
    // The switches go in front of the caller's own settings. The parameter is a copy, so the list
    // passed in stays as it was.
    more.insert(more.begin(), {{"GLOBALCHEM", "{BRINE}"}, {"SIMAPP", "{Yes}"}});
    return more;
}

// ---- conformance --------------------------------------------------------------------------

std::vector<ModelConfig> Configurations()
{
    // The first block gives 6 * 2 * 3 * 2 = 72 configurations over the options, the second 3 * 3 *
    // 2 * 2 * 3 = 108 over the connections and component counts, 180 together.
    std::vector<ModelConfig> out;
    const char* phases[] = {"Vapor-Liquid", "Vapor-Only", "Vapor-Liquid-Liquid", "vapor-only", "Liquid-Only", "Other"};
    for (const char* v : phases)
        for (bool electrolyte : {false, true})
            for (const char* presopt : {"Fixed", "Calculated", "Other"})
                for (bool knockOut : {false, true}) {
                    // Each combination starts from a fresh list, so the electrolyte switches of
                    // one run do not carry over to the next.
                    Pairs sets{{"VALIDPHASES", v}, {"PRESOPT", presopt}};
                    if (electrolyte) sets = Electrolyte(sets);
                    out.push_back(Make({std::string(v) + (electrolyte ? " electrolyte " : " ") + presopt +
                                            (knockOut ? " knock-out" : ""),
                                        2, 1, 0, knockOut, false, sets}));
                }
    // The connection counts are crossed in full because the heat and knock-out ports interact;
    // zero components checks that the per-component loops cope with an empty set.
    for (int feeds : {1, 2, 3})
        for (int heatIn : {0, 1, 2})
            for (bool heatOut : {false, true})
                for (bool knockOut : {false, true})
                    for (int comps : {0, 1, 3})
                        out.push_back(Make({"feeds " + std::to_string(feeds) + " heat " + std::to_string(heatIn) +
                                                (heatOut ? " out" : "") + (knockOut ? " knock-out" : "") + " c" +
                                                std::to_string(comps),
                                            comps, feeds, heatIn, knockOut, heatOut, {}}));
    return out;
}

class CoolerConforms : public ::testing::TestWithParam<ModelConfig> {};

TEST_P(CoolerConforms, PassesAgreeStreamsWellFormedNothingLeaks) { kt_test::ExpectConforms(kModel, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Configurations, CoolerConforms, ::testing::ValuesIn(Configurations()),
                         [](const ::testing::TestParamInfo<ModelConfig>& i) {
                             // The index in front keeps the names unique, which GoogleTest
                             // requires.
                             return std::to_string(i.index) + "_" + kt_test::TestNameOf(i.param.what);
                         });

// ---- counts and names ---------------------------------------------------------------------

// The cooler's own instances: the run's count less the mixer's.
int Own(const ModelRun& r)
{
    // The model's count includes the inlet mixer it builds on. Statement numbers below 10 are the
    // mixer's and the cooler's start at 10, so the number alone tells them apart.
    int mixer = 0;
    for (auto& [i, e] : r.Residuals()) {
        const std::string& n = e.first;
        // "KT_Eqn" is six characters long, and std::stoi stops at the first character that is not
        // a digit, so "KT_Eqn97[1]" reads as 97.
        if (n.rfind("KT_Eqn", 0) == 0 && std::stoi(n.substr(6)) < 10) ++mixer;
    }
    return r.top().countResult - mixer;
}

TEST(CoolerCounts, OneOutletAndWithTheKnockOut)
{
    // Zero components isolates the fixed part of each formula, and the other sizes confirm the
    // slope.
    for (int nc : {0, 1, 3, 4}) {
        ModelRun plain(kModel, Make({"plain", nc}));
        ASSERT_TRUE(plain.ok()) << plain.error;
        // Four statements per component on top of 23: 23 with none, 39 with four.
        EXPECT_EQ(Own(plain), 23 + 4 * nc) << nc;
        for (const char* call : {"KT_Eqn97[1]", "KT_Eqn99[1]", "KT_Eqn113[1]"}) EXPECT_EQ(plain.Count(call), 1) << call;
        ModelRun knockOut(kModel, Make({"knock-out", nc, 1, 0, true}));
        ASSERT_TRUE(knockOut.ok()) << knockOut.error;
        // The second outlet adds 6 + nc statements to the plain cooler: with four components 49
        // against 39.
        EXPECT_EQ(Own(knockOut), 29 + 5 * nc) << nc;
        for (const char* call : {"KT_Eqn81[1]", "KT_Eqn82[1]"}) EXPECT_EQ(knockOut.Count(call), 1) << call;
        // The sum is checked, not how it splits. KT_Eqn121, the mixture density from both phase
        // fractions, has no place once the liquid leaves by its own outlet.
        EXPECT_EQ(knockOut.Count("KT_Eqn119") + knockOut.Count("KT_Eqn120"), 2);
        EXPECT_EQ(knockOut.Count("KT_Eqn121"), 0);
    }
}

TEST(CoolerStatements, OwnNamesFollowTheMixersAndGroupsContinueItsCount)
{
    ModelRun r(kModel, Make({"defaults"}));
    ASSERT_TRUE(r.ok()) << r.error;
    const auto stated = kt_test::Stated(r.run->Listing());
    // The number is followed by "@" and the group, where std::stoi stops. The first entry of 10 or
    // more is therefore the first statement after the mixer's.
    auto first = std::find_if(stated.begin(), stated.end(), [](const std::string& s) { return std::stoi(s.substr(6)) >= 10; });
    // Guards the dereference that follows, should no statement of the cooler be in the list.
    ASSERT_NE(first, stated.end());
    // The mixer's nine statements shift the cooler's thirteenth to 13 + 9 = 22, and its four
    // groups shift the group to 13 + 4 = 17.
    EXPECT_EQ(*first, "KT_Eqn22@17") << "statement 13 of the cooler, the first of the two-phase flash";
    ModelRun vapor(kModel, Make({"vapor", 1, 1, 0, false, false, {{"VALIDPHASES", "Vapor-Only"}}}));
    // The first statement of the cooler lands in group 5, which fits the same shift of four. The
    // space after the number keeps KT_Eqn100 and its neighbours from matching.
    EXPECT_EQ(kt_test::ListingLine(vapor.run->Listing(), "KT_Eqn10 "), "KT_Eqn10 g+5: Minus PVAP(1).T T");
    EXPECT_EQ(kt_test::ListingLine(vapor.run->Listing(), "KT_Eqn118 "), "KT_Eqn118 g+70: Minus 1.0 Times OUT_P.V RHO");
}

TEST(CoolerStatements, OneAvailabilityOperandPerFeed)
{
    for (int feeds : {1, 3}) {
        ModelRun r(kModel, Make({"feeds", 1, feeds}));
        ASSERT_TRUE(r.ok()) << r.error;
        // SetMax takes a list closed by End, so the operand count has to follow the feeds: three
        // feeds must give S1, S2 and S3 in connection order.
        std::string expected = "KT_Eqn73 g+62: Minus OUT_P.AV SetMax";
        for (auto& n : Names("S", feeds)) expected += " IN_F.CONNECTION(\"" + n + "\").VF";
        EXPECT_EQ(kt_test::ListingLine(r.run->Listing(), "KT_Eqn73 "), expected + " End");
    }
}

TEST(CoolerStatements, HeatPortsBalanceOnTheSpecifiedDuty)
{
    struct Case {
        int heatIn;
        bool heatOut;
        const char* balance;
        int closures;
    };
    // The sum over heat inlets is written even when it is empty, as "Sigma End". The extra closure
    // KT_Eqn115 appears in the one row that has heat inlets but no connected heat outlet.
    for (const Case& k : {Case{0, false, "KT_Eqn114 g+68: Plus OUT_HS.Q Minus QR Sigma End", 0},
                          Case{2, false,
                               "KT_Eqn114 g+68: Plus OUT_HS.Q Minus QR Sigma IN_HS.CONNECTION(\"H1\").Q "
                               "IN_HS.CONNECTION(\"H2\").Q End",
                               1},
                          Case{1, true, "KT_Eqn114 g+68: Plus OUT_HS.Q Minus QR Sigma IN_HS.CONNECTION(\"H1\").Q End", 0}}) {
        ModelRun r(kModel, Make({"heat", 1, 1, k.heatIn, false, k.heatOut}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(kt_test::ListingLine(r.run->Listing(), "KT_Eqn114 "), k.balance);
        EXPECT_EQ(r.Count("KT_Eqn115"), k.closures);
        EXPECT_EQ(r.Count("KT_Eqn116"), 0);
    }
}

TEST(CoolerStatements, PressureDropOptions)
{
    struct Case {
        const char* presopt;
        const char* phases;
        std::vector<std::string> present, absent;
    };
    // A fixed drop goes through the call KT_Eqn99; a calculated one replaces it with equations
    // that depend on the phases. Lower-case "calculated" acts like the regular spelling, and an
    // unknown option states neither form.
    for (const Case& k : {Case{"Fixed", "Vapor-Liquid", {"KT_Eqn99[1]"}, {"KT_Eqn76", "KT_Eqn104"}},
                          Case{"calculated", "Vapor-Liquid", {"KT_Eqn76", "KT_Eqn104", "KT_Eqn105", "KT_Eqn106"}, {"KT_Eqn99[1]"}},
                          Case{"Calculated", "Vapor-Only", {"KT_Eqn100", "KT_Eqn101"}, {"KT_Eqn104"}},
                          Case{"Other", "Vapor-Liquid", {}, {"KT_Eqn99[1]", "KT_Eqn76", "KT_Eqn100", "KT_Eqn104"}}}) {
        ModelRun r(kModel, Make({"drop", 1, 1, 0, false, false, {{"PRESOPT", k.presopt}, {"VALIDPHASES", k.phases}}}));
        ASSERT_TRUE(r.ok()) << r.error;
        for (auto& n : k.present) EXPECT_EQ(r.Count(n), 1) << k.presopt << " " << n;
        for (auto& n : k.absent) EXPECT_EQ(r.Count(n), 0) << k.presopt << " " << n;
    }
}

// ---- assignments --------------------------------------------------------------------------

TEST(CoolerAssignments, MixerFirstOneLevelDownThenOwnOrdinalsFromOne)
{
    ModelRun r(kModel, Make({"four", 4}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string l = r.run->Listing();
    // Both lines carry ordinal 1, so the level separates the two numberings: EPS, which the
    // cooler's pressure-drop equations read, is at 4, and DELTA_T of the mixer lies one deeper at
    // 5.
    EXPECT_NE(l.find("assign #1 EPS := 1e-05 real level=4"), std::string::npos);
    EXPECT_NE(l.find("assign #1 DELTA_T := 5.0 real level=5"), std::string::npos);
    // Four components start at an equal share, 1 / 4 = 0.25. Checking A and D covers both ends of
    // the loop.
    for (const char* a : {"X", "Y", "X1", "X2"})
        for (const char* c : {"A", "D"})
            EXPECT_NE(l.find(std::string(" ") + a + "(\"" + c + "\") := 0.25 real"), std::string::npos) << a << c;
    EXPECT_NE(l.find("GEN(\"C\") := 0 integer"), std::string::npos);
    EXPECT_NE(l.find("indexset #8 pass=1 KT_PFLASH2_SET1 := {1}"), std::string::npos);
    // The "No" branch has an ordinal of its own, #37; with electrolytes the same variable is set
    // by #34. The ordinal therefore shows which branch ran as well as the value.
    EXPECT_NE(l.find("assign #37 TRUECOMPS := \"No\""), std::string::npos);
}

TEST(CoolerAssignments, ElectrolyteSwitchesAndTheirPassOrder)
{
    ModelRun vapor(kModel, Make({"electrolyte vapour", 2, 1, 0, false, false, Electrolyte({{"VALIDPHASES", "Vapor-Only"}})}));
    ASSERT_TRUE(vapor.ok()) << vapor.error;
    const std::string l = vapor.run->Listing();
    // The first run of the call switches EFLASH on after pass 0 has read it off.
    EXPECT_NE(l.find("assign #33 EFLASH := \"Yes\""), std::string::npos);
    // In the symbolic pass the electrolyte evaporator set holds one element and the plain vapour
    // set is empty, so just one of the two blocks states equations.
    EXPECT_NE(l.find("indexset #7 pass=1 KT_PEVAP_SET1 := {1}"), std::string::npos);
    EXPECT_NE(l.find("indexset #6 pass=1 KT_PVAP_SET1 := {}"), std::string::npos);
    EXPECT_NE(l.find("PEVAP(1).VALIDPHASES := \"Vapor-Only\""), std::string::npos);
    // The call's first run: PVAP on in pass 0, off in pass 1 once EFLASH has turned "Yes".
    std::vector<std::pair<int, int>> firstRun;  // (pass, elements) of KT_PVAP_SET1
    // Later runs of the call also record this set, so collecting stops after two events, which are
    // the two passes of the first run. The pass number and the set size come from the event's
    // extra data.
    for (const auto& e : kt::GetJournal().events)
        if (e.kind == kt::Event::IndexSet && e.obj && std::string(e.obj->Name()) == "KT_PVAP_SET1" && firstRun.size() < 2)
            firstRun.push_back({e.extra().d, static_cast<int>(e.extra().value.SetSize())});
    // One element in pass 0, none in pass 1. Evaluating EFLASH before the set in pass 0 would
    // change the first pair to (0, 0).
    EXPECT_EQ(firstRun, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
    EXPECT_EQ(vapor.Count("KT_Eqn18"), 2) << "the electrolyte vapour takes the feed through its vapour fractions";
    EXPECT_EQ(vapor.Count("KT_Eqn12"), 0);

    // With no phase option given this takes the default two-phase flash. It loses the KT_Eqn97
    // call that the plain cooler has, and KT_Eqn67 is stated in its place.
    ModelRun two(kModel, Make({"electrolyte flash", 2, 1, 0, false, false, Electrolyte({})}));
    EXPECT_NE(two.run->Listing().find("assign #34 TRUECOMPS := \"Yes\""), std::string::npos);
    EXPECT_EQ(two.Count("KT_Eqn97[1]"), 0) << "no duty per mole with true components";
    EXPECT_EQ(two.Count("KT_Eqn67"), 1);
    EXPECT_EQ(two.Count("KT_Eqn48"), 2);

    // SIMAPP stays at Yes, so it is the absent chemistry alone that turns the electrolyte flash
    // off.
    ModelRun none(kModel, Make({"no chemistry", 2, 1, 0, false, false,
                                {{"GLOBALCHEM", "{<none>}"}, {"SIMAPP", "{Yes}"}}}));
    EXPECT_NE(none.run->Listing().find("assign #36 EFLASH := \"No\""), std::string::npos);
}

TEST(CoolerAssignments, KnockOutDropIsComputedWhenPressureDriven)
{
    // The knock-out outlet is connected in both runs, which leaves the pressure-driven switch as
    // the single difference between them.
    ModelRun driven(kModel, Make({"driven", 1, 1, 0, true, false, {{"GLOBALPDRIVEN", "true"}}}));
    ASSERT_TRUE(driven.ok()) << driven.error;
    EXPECT_NE(driven.run->Listing().find("assign #42 LK_PDROP.SPEC := 1 spec"), std::string::npos);
    ModelRun flow(kModel, Make({"flow driven", 1, 1, 0, true}));
    EXPECT_EQ(flow.run->Listing().find("assign #42"), std::string::npos);
}

TEST(CoolerAggregates, FeedAvailabilityAndSums)
{
    ModelRun r(kModel, Make({"two feeds", 2, 2, 1}));
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"IN_F.CONNECTION(\"S1\").VF", "0.2"}, {"IN_F.CONNECTION(\"S2\").VF", "0.7"}, {"GEN(\"A\")", "0.5"},
              {"GEN(\"B\")", "0.25"}, {"IN_HS.CONNECTION(\"H1\").Q", "3"}});
    // The aggregates are methods of the concrete class, so the model pointer has to be cast down
    // before they can be called.
    auto* m = dynamic_cast<KT_GASTRAINCOOLER*>(r.model());
    ASSERT_NE(m, nullptr);
    // With -1 the method returns the maximum itself, max(0.2, 0.7) = 0.7. With a feed's index from
    // 0 and that maximum passed in, it returns the derivative: 1 for S2, which holds the maximum,
    // and 0 for S1.
    EXPECT_DOUBLE_EQ(m->Max189934632(-1, 0), 0.7);
    EXPECT_DOUBLE_EQ(m->Max189939024(1, 0.7), 1.0);
    EXPECT_DOUBLE_EQ(m->Max189934632(0, 0.7), 0.0);
    // Both sums run over the two components: 0.5 + 0.25 = 0.75. The heat sum further down has the
    // single inlet H1 and gives its duty of 3.
    EXPECT_DOUBLE_EQ(m->Sigma189932792(), 0.75);
    EXPECT_DOUBLE_EQ(m->Sigma189941200(), 0.75);
    EXPECT_DOUBLE_EQ(m->Sigma189960808(), 3.0);
    EXPECT_TRUE(m->ContainerDerivesFrom("model gastraincooler\tv7.2"));
    // The class answers to its base model as well as to its own name, and the capitals here
    // against the lower case above show that case does not matter.
    EXPECT_TRUE(m->ContainerDerivesFrom("Model INLETMIXERFWD\tV7.2"));
}

// ---- balances through the evaluator -------------------------------------------------------

// Vornel's quotient, ramp and duty as fakes: a / b; min(a, b) (the ramp's limit); the duty
// unchanged.
void Quotient(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int* status, int*, double*, int*,
              double*, int*, int*, int*)
{
    // Input and output offsets both count from 1. With Q = -2 over FIN = 4 this gives the -0.5 per
    // mole used in the energy test.
    out[outOffsets[0] - 1] = in[inOffsets[0] - 1] / in[inOffsets[1] - 1];
    *status = 0;
}
void Ramp(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int* status, int*, double*, int*,
          double*, int*, int*, int*)
{
    // A plain minimum stands in for the smooth ramp, so expected values can be worked out by hand
    // away from the rounded corner.
    out[outOffsets[0] - 1] = std::min(in[inOffsets[0] - 1], in[inOffsets[1] - 1]);
    *status = 0;
}
void Duty(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int* status, int*, double*, int*,
          double*, int*, int*, int*)
{
    out[outOffsets[0] - 1] = in[inOffsets[0] - 1];
    *status = 0;
}

class CoolerBalances : public kt_test::ProcedureTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the fakes are registered on top of what it
        // prepares.
        kt_test::ProcedureTest::SetUp();
        // Routines are registered by library and routine name together, so both strings have to
        // match what the model's calls carry.
        kt::RegisterRoutine("Vornel", "XR55IF_spdivi", Quotient);
        kt::RegisterRoutine("Vornel", "XR55IF_spminrmp", Ramp);
        kt::RegisterRoutine("Vornel", "XR55IF_spqspc", Duty);
    }
};

TEST_F(CoolerBalances, EnergyBalancePerMoleAndTheDuty)
{
    // The numbers chain through three statements: the duty QR = -2 passes through as Q, -2 / 4 =
    // -0.5 per mole, and 1.5 - 0.5 = 1.0 at the outlet. Each listed change breaks one link and
    // should upset the statement named with it.
    ModelRun r(kModel, Make({"energy", 1}));
    // HDIFF = Q / FIN; outlet enthalpy = inlet enthalpy + duty per mole.
    kt_test::ExpectBalanced(r, {{"FIN", "4"}, {"Q", "-2"}, {"QR", "-2"}, {"HDIFF", "-0.5"}, {"HIN", "1.5"}, {"OUT_P.H", "1.0"}},
                            {Check("KT_Eqn68", {{"OUT_P.H", "1.2"}}), Check("KT_Eqn97[1]", {{"HDIFF", "-0.4"}}),
                             Check("KT_Eqn113[1]", {{"Q", "-3"}})});
}

TEST_F(CoolerBalances, KnockOutMassAndEnergy)
{
    ModelRun r(kModel, Make({"knock-out", 1, 1, 0, true}));
    // The flows split as 10 * 0.75 = 7.5 and 10 * 0.25 = 2.5. The enthalpies balance as 0.75 * 3 +
    // 0.25 * (-1) = 2, the inlet value with no duty, and the liquid leaves at 3 - 0.5 = 2.5.
    // Unequal fractions make a swap of the two phases show.
    kt_test::ExpectBalanced(r,
                            {{"FIN", "10"}, {"VF", "0.75"}, {"LF", "0.25"}, {"OUT_P.F", "7.5"}, {"OUT_LK.F", "2.5"},
                             {"HIN", "2"}, {"OUT_P.H", "3"}, {"OUT_LK.H", "-1"}, {"HDIFF", "0"}, {"LK_PDROP", "0.5"},
                             {"P", "3"}, {"OUT_LK.P", "2.5"}},
                            {Check("KT_Eqn85", {{"OUT_P.F", "7"}}), Check("KT_Eqn86", {{"OUT_LK.F", "3"}}),
                             Check("KT_Eqn79", {{"OUT_LK.H", "0"}}), Check("KT_Eqn93", {{"LK_PDROP", "0.2"}})});
}

TEST_F(CoolerBalances, MixtureDensityAndQuadraticPressureDrop)
{
    ModelRun r(kModel, Make({"calculated", 1, 1, 0, false, false, {{"PRESOPT", "Calculated"}}}));
    // 1/rho = VF/rhoV + LF/rhoL; dP = C0 (rhoL MWL QL (QL + EPS) + rhoV MWV QV (QV + EPS)).
    const double qv = 2.0, ql = 0.5, eps = 1e-05, c0 = 0.01, rhov = 0.5, rhol = 10, mwv = 20, mwl = 18;
    // The liquid term is 10 * 18 * 0.5 * 0.50001 = 45.0009 and the vapour term 0.5 * 20 * 2 *
    // 2.00001 = 40.0002, so the drop is 0.01 * 85.0011 = 0.850011.
    const double drop = c0 * (rhol * mwl * ql * (ql + eps) + rhov * mwv * qv * (qv + eps));
    // RHO follows from 0.25 / 0.5 + 0.75 / 10 = 0.575, whose inverse is 1.73913. EPS is not in the
    // state, so the eps used for the expected drop has to equal the 1e-05 that the model assigns.
    kt_test::ExpectBalanced(r,
                            {{"VF", "0.25"}, {"LF", "0.75"}, {"RHOV", kt_test::Num(rhov)}, {"RHOL", kt_test::Num(rhol)},
                             {"RHO", "1.7391304347826089"}, {"MWV", kt_test::Num(mwv)}, {"MWL", kt_test::Num(mwl)},
                             {"C0", kt_test::Num(c0)}, {"FVOLV_OUT", kt_test::Num(qv)}, {"FVOLL_OUT", kt_test::Num(ql)},
                             {"PDROP", kt_test::Num(drop)}},
                            {Check("KT_Eqn121", {{"RHO", "1.8"}}), Check("KT_Eqn104", {{"FVOLV_OUT", "2.5"}})});
    // One phase: dP = C0 rho MW Q (Q + EPS), and Q rho = F.
    ModelRun vapor(kModel, Make({"calculated vapour", 1, 1, 0, false, false,
                                 {{"PRESOPT", "Calculated"}, {"VALIDPHASES", "Vapor-Only"}}}));
    // With one phase the flow is F = 2 * 0.5 = 1 and the drop 0.01 * 0.5 * 20 * 2 * 2.00001 =
    // 0.400002. The flow variable is FVOL_OUT here, where the two-phase form has one per phase.
    kt_test::ExpectBalanced(vapor,
                            {{"RHOV", kt_test::Num(rhov)}, {"MWV", kt_test::Num(mwv)}, {"C0", kt_test::Num(c0)},
                             {"FVOL_OUT", kt_test::Num(qv)}, {"F", kt_test::Num(qv * rhov)},
                             {"PDROP", kt_test::Num(c0 * rhov * mwv * qv * (qv + eps))}},
                            {Check("KT_Eqn100", {{"FVOL_OUT", "2.2"}}), Check("KT_Eqn101", {{"F", "1.5"}})});
}

}  // namespace

namespace {

// The pressure-drop trees as sent: the one-phase product groups from the left inside its bracket,
// the two-phase sum brackets each phase's flow term.
TEST(CoolerPressureDrop, TreesAsSent)
{
    // Regrouping a product leaves its value the same apart from rounding, so the balance tests
    // above would not notice. Comparing the tokens does.
    struct Row {
        const char* phases;
        const char* eqn;
        const char* tokens;
    };
    // In prefix order the vapour row reads (C0 * RHOV) * ((MWV * F) * (F + EPS)), with F for
    // FVOL_OUT. The two-phase row factors C0 out of the sum and groups each term as (density *
    // weight) * (flow * (flow + EPS)).
    for (const Row& row :
         {Row{"Vapor-Only", "KT_Eqn100 ", "Minus PDROP Times Times C0 RHOV Times Times MWV FVOL_OUT Plus FVOL_OUT EPS"},
          Row{"Liquid-Only", "KT_Eqn102 ", "Minus PDROP Times Times C0 RHOL Times Times MWL FVOL_OUT Plus FVOL_OUT EPS"},
          Row{"Vapor-Liquid", "KT_Eqn104 ",
              "Minus PDROP Times C0 Plus Times Times RHOL MWL Times FVOLL_OUT Plus FVOLL_OUT EPS "
              "Times Times RHOV MWV Times FVOLV_OUT Plus FVOLV_OUT EPS"}}) {
        ModelRun r(kModel, Make({row.phases, 1, 1, 0, false, false,
                                 {{"PRESOPT", "Calculated"}, {"VALIDPHASES", row.phases}}}));
        const std::string line = kt_test::ListingLine(r.run->Listing(), row.eqn);
        // Cutting the line after ": " removes the statement name and group, so the comparison
        // covers the tree alone and does not depend on group numbers.
        EXPECT_EQ(line.substr(line.find(": ") + 2), row.tokens) << row.phases;
    }
}

}  // namespace
