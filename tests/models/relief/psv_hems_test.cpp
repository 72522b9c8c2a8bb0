// The Simpson HEM method: conformance over its options, counts, ordinals, the integration call and
// the quality at the vena contracta; its fit FIT_SPECVOL runs as its own model.
#include "psv_hems.h"
#include "relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PSV_HEMS";

class PsvHemsConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PsvHemsConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
// Each configuration's `what` becomes its test name through TestNameOf, and GoogleTest refuses
// duplicate names in one suite, so a new configuration needs a text that stays distinct after that
// conversion.
INSTANTIATE_TEST_SUITE_P(Configurations, PsvHemsConforms, ::testing::ValuesIn(IntegralConfigurations(false)),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// The method's own statements; a polymer adds 2 + S for the fit and 2 + S for a flash that takes
// the attributes (not the electrolyte flash).
TEST(PsvHems, CountsByConfiguration)
{
    // Must equal the number of names in the SEGMENTS set below, because the expected counts use s
    // while the model reads the set.
    const int s = 2;
    const Pairs poly{{"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1,S2}"}};
    // Rows without a polymer leave POLYMERPROP and SEGMENTS unset rather than passing "No", so
    // they also exercise the defaults.
    auto with = [&](const char* phases, const char* trueComps, bool polymer) {
        Pairs p{{"VALIDPHASES", phases}, {"TRUECOMPS", trueComps}};
        if (polymer) p.insert(p.end(), poly.begin(), poly.end());
        return p;
    };
    // With s = 2 each polymer taker adds 2 + 2 = 4 statements: the plain two-phase row goes from
    // 19 to 27 because both fit and flash take them, but the true-component two-phase row only
    // from 20 to 24, for the fit alone. With two liquid phases, true components still give 21 + 8
    // = 29. A single phase has no second taker, so it goes from 13 to 17. The lower-case row must
    // match the first one, which shows that option values compare without regard to case.
    ExpectCounts(kModel, {
                             {with("Vapor-Liquid", "No", false), 19, 2},
                             {with("Vapor-Liquid", "Yes", false), 20, 3},
                             {with("Vapor-Liquid-Liquid", "No", false), 20, 2},
                             {with("Vapor-Liquid-Liquid", "Yes", false), 21, 2},
                             {with("Vapor-Only", "No", false), 13, 1},
                             {with("Liquid-Only", "Yes", false), 14, 1},
                             {with("vapor-liquid", "no", false), 19, 2},
                             {with("Vapor-Liquid", "No", true), 19 + 2 * (2 + s), 2},
                             {with("Vapor-Liquid-Liquid", "Yes", true), 21 + 2 * (2 + s), 2},
                             {with("Vapor-Liquid", "Yes", true), 20 + 2 + s, 3},
                             {with("Liquid-Only", "No", true), 13 + 2 + s, 1},
                         });
    // The fit states its own equations as a model of its own.
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A", "B"}, with("Vapor-Liquid", "No", false)));
    ASSERT_TRUE(r.ok()) << r.error;
    // The run hands back a base pointer; the concrete type is needed to reach the FIT_SPECVOL
    // member, whose address is the key for finding its own run record.
    auto* m = dynamic_cast<KT_PSV_HEMS*>(r.model());
    ASSERT_NE(m, nullptr);
    const kt::sim::ModelRun* fit = r.run->Find(&m->FIT_SPECVOL);
    ASSERT_NE(fit, nullptr);
    // 43 for this run of two components without a polymer, counted in the fit's record and
    // separate from the 19 expected of the method in the same configuration.
    EXPECT_EQ(fit->countResult, 37 + 3 * 2);
}

// Pins which numbered assignments run under each option. The numbers belong to the statements, so
// a skipped branch leaves a gap instead of renumbering what follows, and inserting an assignment
// in the model shifts the expected values here.
TEST(PsvHems, OrdinalsAndDefaults)
{
    struct Case {
        Pairs sets;
        std::vector<int> tail;  // after ZIN's defaults (18), pass 1 included
    };
    // The gaps show the branches taken. True components add 19 to 23 with two phases but only 22
    // and 23 with two liquids, since 21 sets an option of the electrolyte flash. A polymer adds 26
    // and 27 for the fit, then 28 and 29 for the two-phase flash or 30 and 31 for the three-phase
    // one. The electrolyte flash and the single phase stop at 27.
    const std::vector<Case> cases{
        {{{"VALIDPHASES", "Vapor-Liquid"}}, {24, 25, 7, 8, 9}},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}}, {19, 20, 21, 22, 23, 24, 25, 7, 8, 9}},
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"TRUECOMPS", "Yes"}}, {22, 23, 24, 25, 7, 8, 9}},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}}, {24, 25, 26, 27, 28, 29, 7, 8, 9}},
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"POLYMERPROP", "Yes"}}, {24, 25, 26, 27, 30, 31, 7, 8, 9}},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"POLYMERPROP", "Yes"}, {"TRUECOMPS", "Yes"}},
         {19, 20, 21, 22, 23, 24, 25, 26, 27, 7, 8, 9}},
        {{{"VALIDPHASES", "Vapor-Only"}, {"POLYMERPROP", "Yes"}}, {24, 25, 26, 27, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, kt_test::MakeConfig("c", {"A", "B", "C", "D"}, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        std::vector<int> ordinals = kt_test::AssignmentOrdinals(r.run->Listing());
        // Searching from the back finds the last 18, so the tail starts after all of ZIN's
        // defaults even if the number repeats. The base() of a reverse iterator points one element
        // past the match, which makes it the first ordinal of the tail.
        auto last = std::find(ordinals.rbegin(), ordinals.rend(), 18);
        ASSERT_NE(last, ordinals.rend());
        EXPECT_EQ(std::vector<int>(last.base(), ordinals.end()), c.tail) << c.sets.back().second;
    }
    // An unbound chemistry answers with the dummy structure, which takes the name.
    kt_test::ExpectListing(kModel, {kt_test::MakeConfig("tc", {"A", "B", "C", "D"},
                                                        {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"},
                                                         {"POLYMERPROP", "Yes"}, {"SEGMENTS", "{S1}"}}),
                                    {"assign #13 Z(\"C\") := 0.25 real", "assign #18 ZIN(\"D\") := 0.25 real",
                                     "assign #14 G2.LOWER := 0 integer", "assign #21 ENTR_EA2(1).INLETOPT := \"Yes\" text",
                                     "assign #22 FIT_SPECVOL.TRUECOMPS := \"Yes\" text",
                                     "assign #23 FIT_SPECVOL.CHEMISTRYNAME := ",
                                     "assign #24 FIT_SPECVOL.VALIDPHASES := \"Vapor-Liquid\" text",
                                     "assign #26 FIT_SPECVOL.POLYMERPROP := \"yes\" text",
                                     "assign #27 FIT_SPECVOL.SEGMENTS := {S1} set",
                                     // The holder's settings beat the fit's own defaults.
                                     "assign #27 TRUECOMPS := \"No\" text level=4 context=7 refused"},
                                    {}});
}

TEST(PsvHems, IntegrationCallAndQuality)
{
    // Routines live in a registry shared by the tests of this program, so it is emptied before use
    // as well as at the end; the run then sees just the integrations registered here.
    kt::ClearRoutines();
    RegisterIntegrations();
    ModelRun r(kModel, kt_test::MakeConfig("vl", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The three entries share one call-site number because a single integration statement yields
    // one equation per output.
    EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{"simp_int_call[1]", 191221768, 0},
                                                   {"simp_int_call[2]", 191221768, 0},
                                                   {"simp_int_call[3]", 191221768, 0}}));
    // KT_Eqn36 must be absent with two phases, where KT_Eqn37 gives the quality instead.
    EXPECT_EQ(r.Count("KT_Eqn36"), 0);
    const std::string text = r.run->Listing();
    // The outputs share the group offset 30 and the same seven inputs in the same order. The
    // closing newline in the pattern makes the match fail if an argument is appended.
    for (const char* out : {"FLUX", "PVC", "CRITICAL_FLOW"})
        EXPECT_NE(text.find(std::string(" g+30 XR55IF_psimpint: out ") + out +
                            " in P P1 POUT V_A SIM_ALPHA SIM_BETA INTEGRATION_POINTS\n"),
                  std::string::npos)
            << out;
    // Streams are in prefix order, so this reads X0A - VFA * MWVA / MW. The values used further
    // down give 0.25 * 18 / 60 = 0.075; raising MWVA to 20 would need 0.0833 and so upsets the
    // balance.
    EXPECT_NE(text.find(" KT_Eqn37 g+31: Minus X0A Divide Times VFA MWVA MW\n"), std::string::npos);
    // The routine's outputs in the order FLUX, PVC, CRITICAL_FLOW from the inputs in routine order.
    const std::vector<double> in{5, 4, 1, 0.02, 0.3, 0.8, 9};
    // The seven inputs repeat the numbers of `in` by name; change both together, or the weighted
    // sums no longer belong to the state.
    const Pairs state{{"P", "5"},         {"P1", "4"},         {"POUT", "1"}, {"V_A", "0.02"},
                      {"SIM_ALPHA", "0.3"}, {"SIM_BETA", "0.8"}, {"INTEGRATION_POINTS", "9"},
                      {"FLUX", kt_test::Num(WeightedSum(in, 0))}, {"PVC", kt_test::Num(WeightedSum(in, 1))},
                      {"CRITICAL_FLOW", kt_test::Num(WeightedSum(in, 2))}};
    // Each output's equation is upset through a different input, so the check covers the passing
    // of P1, INTEGRATION_POINTS and POUT and not just the outputs.
    kt_test::ExpectBalanced(r, state,
                            {{"simp_int_call[1]", {{"P1", "4.5"}}},
                             {"simp_int_call[2]", {{"INTEGRATION_POINTS", "11"}}},
                             {"simp_int_call[3]", {{"POUT", "2"}}}});
    // Quality: vapour mole fraction times its molar weight over the mixture's.
    kt_test::ExpectBalanced(r, {{"VFA", "0.25"}, {"MWVA", "18"}, {"MW", "60"}, {"X0A", "0.075"}},
                            {{"KT_Eqn37", {{"MWVA", "20"}}}});
    kt::ClearRoutines();
}

// A polymer's attributes go to the fit and to the flash that takes them, by their names.
TEST(PsvHems, PolymerBindings)
{
    // The first three names are the fit's and are the same for both phase options; the last three
    // change with the flash in use, 41 to 43 for two phases and 44 to 46 for three.
    for (auto [phases, names] :
         {std::pair{"Vapor-Liquid", Names{"KT_Eqn38", "KT_Eqn39", "KT_Eqn40", "KT_Eqn41", "KT_Eqn42", "KT_Eqn43"}},
          std::pair{"Vapor-Liquid-Liquid", Names{"KT_Eqn38", "KT_Eqn39", "KT_Eqn40", "KT_Eqn44", "KT_Eqn45", "KT_Eqn46"}}}) {
        ModelRun r(kModel, kt_test::MakeConfig("p", {"A"}, {{"VALIDPHASES", phases}, {"POLYMERPROP", "Yes"},
                                                            {"SEGMENTS", "{S1}"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        Names got = EquationNames(r);
        // With one segment each taker states 2 + 1 = 3 equations, so the two takers fill exactly
        // the last six places. A second segment in the configuration would need a longer tail
        // here.
        EXPECT_EQ(Names(got.end() - 6, got.end()), names) << phases;
        EXPECT_NE(r.run->Listing().find(" KT_Eqn39 g+32: Minus FIT_SPECVOL.SFLOWC(\"S1\") SFLOWC(\"S1\")\n"),
                  std::string::npos);
    }
}

}  // namespace
