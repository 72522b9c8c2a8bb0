// The vessel fire case: conformance over its options, its assignments, the forms each option
// chooses, and the heat-load laws and zone limits against the standards' own figures.
#include "firecalcs.h"
#include "relief_fixture.h"

#include <set>

namespace {

using namespace relief_test;
const char* const kModel = "FIRECALCS";
// The position in this array is the number that Configurations uses for a credit set alone.
const char* const kCredits[] = {"INSULCREDIT", "DRAINCREDIT", "WATERSPRAYCREDIT", "PORTABLETANK", "REFRIGERATEDTANK"};

// Four standards, three orientations, three heads and seven credit settings give 252
// configurations. "other" matches none of the three named standards, and HORIZONTAL tries a second
// spelling of the same orientation.
std::vector<ModelConfig> Configurations()
{
    std::vector<ModelConfig> out;
    const Names comps[] = {{}, {"A"}, {"A", "B", "C"}};
    // Runs through the component lists in turn instead of multiplying the table by three. There
    // are seven credit settings, which is not a multiple of three, so a given setting meets all
    // three lists as the outer loops advance.
    int n = 0;
    for (const char* standard : {"API-521", "api-2000", "NFPA-30", "other"})
        for (const char* orientation : {"Horizontal", "HORIZONTAL", "Vertical"})
            for (const char* head : {"Elliptical", "Flat", "Hemispherical"})
                // No credit, each credit alone, all of them.
                for (int credits = -1; credits <= 5; ++credits) {
                    Pairs sets{{"FIRESTANDARD", standard}, {"ORIENTATION", orientation}, {"H_TYPE", head}};
                    // With credits at -1 no k matches and nothing is added; 0 to 4 add one credit,
                    // and 5 adds the five of them.
                    for (int k = 0; k < 5; ++k)
                        if (credits == 5 || credits == k) sets.emplace_back(kCredits[k], "Yes");
                    // "credits -1" and "credits 1" differ by the minus sign alone, so TestNameOf
                    // has to keep the two apart: googletest refuses duplicate names.
                    std::string what = std::string(standard) + " " + orientation + " " + head + " credits " +
                                       std::to_string(credits);
                    out.push_back(kt_test::MakeConfig(what, comps[n++ % 3], sets));
                }
    return out;
}

class FirecalcsConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(FirecalcsConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, FirecalcsConforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

TEST(Firecalcs, AssignsOnceInOrder)
{
    for (auto comps : {Names{}, Names{"A", "B", "C"}}) {
        ModelRun r(kModel, kt_test::MakeConfig("defaults", comps, {}));
        ASSERT_TRUE(r.ok()) << r.error;
        std::vector<int> expected;
        for (int i = 1; i <= 60; ++i) expected.push_back(i);
        // Assignment 61 is the one that repeats, once per component: no components give 60
        // entries, three give 63.
        for (size_t i = 0; i < comps.size(); ++i) expected.push_back(61);
        EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), expected);
        const std::string text = r.run->Listing();
        for (const char* line :
             {"assign #31 DEL_VL1 := -0.005 real", "assign #36 INERT := \"\" text", "assign #40 NRID := 0 integer",
              "assign #41 UREACTIONS := {} set", "assign #54 H_TYPE.VALUE := \"Elliptical\" text",
              "assign #56 DISCHARGE_COEFFICIENT := 0.975 real", "assign #57 DISCHARGE_COEFFICIENT.SPEC := 4 spec",
              "assign #60 ZC := 1 integer"})
            EXPECT_NE(text.find(line), std::string::npos) << line;
        // Y("C") exists just in the run with three components, where it starts at 1/3, an equal
        // share.
        if (!comps.empty()) {
            EXPECT_NE(text.find("assign #61 Y(\"C\") := 0.3333333333333333 real"), std::string::npos);
        }
    }
}

// The equation names each form states, one instance per name (arms share indices), and the
// conditions it sends with their depths.
TEST(Firecalcs, FormsByOrientationStandardAndCredits)
{
    struct Case {
        Pairs sets;
        int count;
        std::string first;  // the first equation sent
        std::string heat;   // statement 2's first equation
        std::vector<std::pair<std::string, int>> conditions;
    };
    // Conditions are compared in journal order, not by depth: the first row expects KT_If8 at
    // depth 3 before KT_If7 at depth 2. An empty list means that the conditions are not checked,
    // not that there are none.
    const std::vector<Case> cases{
        {{}, 5, "KT_Eqn13", "KT_Eqn40", {{"KT_If6", 1}, {"KT_If8", 3}, {"KT_If7", 2}, {"KT_If10", 3}}},
        {{{"ORIENTATION", "horizontal"}}, 5, "KT_Eqn1", "KT_Eqn40", {{"KT_If3", 1}, {"KT_If4", 2}}},
        {{{"ORIENTATION", "Horizontal"}, {"FIRESTANDARD", "API-2000"}},
         6,
         "KT_Eqn10",
         "KT_Eqn44",
         {{"KT_If29", 1}, {"KT_If30", 2}, {"KT_If31", 3}, {"KT_If32", 4}}},
        {{{"FIRESTANDARD", "NFPA-30"}, {"H_TYPE", "Flat"}},
         5,
         "KT_Eqn26",
         "KT_Eqn50",
         {{"KT_If12", 1},
          {"KT_If14", 3},
          {"KT_If13", 2},
          {"KT_If16", 3},
          {"KT_If27", 1},
          {"KT_If29", 1},
          {"KT_If30", 2},
          {"KT_If31", 3},
          {"KT_If32", 4}}},
        {{{"INSULCREDIT", "Yes"}, {"DRAINCREDIT", "yes"}}, 5, "KT_Eqn13", "KT_Eqn39", {}},
        {{{"FIRESTANDARD", "NFPA-30"}, {"PORTABLETANK", "Yes"}, {"DRAINCREDIT", "Yes"}}, 5, "KT_Eqn26", "KT_Eqn47", {}},
        {{{"FIRESTANDARD", "NFPA-30"}, {"DRAINCREDIT", "Yes"}, {"WATERSPRAYCREDIT", "Yes"}, {"INSULCREDIT", "Yes"}},
         5,
         "KT_Eqn26",
         "KT_Eqn48",
         {}},
        {{{"FIRESTANDARD", "NFPA-30"}, {"DRAINCREDIT", "Yes"}, {"WATERSPRAYCREDIT", "Yes"}}, 5, "KT_Eqn26", "KT_Eqn49", {}},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, kt_test::MakeConfig("case", {"A"}, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        SCOPED_TRACE(c.first + " " + c.heat);
        EXPECT_EQ(r.top().countResult, c.count);
        std::vector<std::string> eqs;
        std::vector<std::pair<std::string, int>> conds;
        // The journal holds both passes and possibly other models, so the filter keeps the
        // symbolic events of this model. Both arms of a condition are recorded, so the list of
        // names can be longer than countResult, where the arms share indices.
        for (const kt::Event& e : kt::GetJournal().events) {
            if (e.model != r.model() || e.phase != kt::Phase::Symbolic) continue;
            if (e.kind == kt::Event::Equation || e.kind == kt::Event::ProcEquation) eqs.push_back(e.text);
            if (e.kind == kt::Event::CondOpen) conds.emplace_back(e.text, e.b);
        }
        ASSERT_FALSE(eqs.empty());
        EXPECT_EQ(eqs.front(), c.first);
        // The heat equation may stand anywhere in the list, since the number of equations sent
        // before it depends on orientation and standard.
        EXPECT_NE(std::find(eqs.begin(), eqs.end(), c.heat), eqs.end());
        if (!c.conditions.empty()) {
            EXPECT_EQ(conds, c.conditions);
        }
        for (auto& [name, key, flag] : CallSites(r)) EXPECT_EQ(flag, 0) << name;
    }
}

// Ten call statements, each with its own key.
TEST(Firecalcs, CallKeysAreDistinct)
{
    // Keys are gathered over four combinations, as orientation and standard decide which calls are
    // stated. A call met in several runs counts once, and two calls sharing a key would leave
    // fewer than ten.
    std::set<int> keys;
    for (const char* orientation : {"Horizontal", "Vertical"})
        for (const char* standard : {"API-521", "NFPA-30"}) {
            ModelRun r(kModel, kt_test::MakeConfig("keys", {"A"}, {{"ORIENTATION", orientation}, {"FIRESTANDARD", standard}}));
            for (auto& [name, key, flag] : CallSites(r)) keys.insert(key);
        }
    EXPECT_EQ(keys.size(), 10u);
}

// A BTU is about 1055.0558 J, and 1e-9 turns joules into gigajoules, the unit in which HEATLOAD is
// set below.
constexpr double kGjPerBtu = 1055.0558e-9;
constexpr double kFt2PerM2 = 10.763910416709722;

// The standards' laws in BTU/h over ft2; the model's coefficients fold in the conversions.
TEST(Firecalcs, HeatLoadFollowsTheStandards)
{
    struct Case {
        Pairs sets;
        double area;  // m2
        double designP;
        // Absolute pressure in bar: the 1.0821976 used below is 1.01325 + 0.0689476, one psi above
        // the atmosphere. That value still belongs to the capped load, and 1.1 is past it.
        const char* equation;
        double btuPerHour;
    };
    auto ft2 = [](double m2) { return m2 * kFt2PerM2; };
    const std::vector<Case> cases{
        {{}, 50, 1, "KT_Eqn42", 34500 * std::pow(ft2(50), 0.82)},
        {{{"DRAINCREDIT", "Yes"}}, 50, 1, "KT_Eqn41", 21000 * std::pow(ft2(50), 0.82)},
        // 200, 1000 and 2800 ft2 belong to the lower law.
        {{{"FIRESTANDARD", "API-2000"}}, 18.580608, 1, "KT_Eqn53", 20000 * ft2(18.580608)},
        {{{"FIRESTANDARD", "API-2000"}}, 18.5807, 1, "KT_Eqn54", 199300 * std::pow(ft2(18.5807), 0.566)},
        {{{"FIRESTANDARD", "API-2000"}}, 92.90304, 1, "KT_Eqn54", 199300 * std::pow(ft2(92.90304), 0.566)},
        {{{"FIRESTANDARD", "API-2000"}}, 260.128512, 1, "KT_Eqn55", 963400 * std::pow(ft2(260.128512), 0.338)},
        // Beyond 2800 ft2: at 1 psig the load stays at 2800 ft2's; above it, or refrigerated, 21000 A^0.82.
        {{{"FIRESTANDARD", "API-2000"}}, 300, 1.0821976, "KT_Eqn57", 963400 * std::pow(2800.0, 0.338)},
        {{{"FIRESTANDARD", "API-2000"}}, 300, 1.1, "KT_Eqn56", 21000 * std::pow(ft2(300), 0.82)},
        {{{"FIRESTANDARD", "NFPA-30"}, {"REFRIGERATEDTANK", "Yes"}}, 300, 1, "KT_Eqn56", 21000 * std::pow(ft2(300), 0.82)},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, kt_test::MakeConfig("heat", {"A"}, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        const double gjPerHour = c.btuPerHour * kGjPerBtu;
        // Both factors are set to 1 so that the bare law remains. For the first row 50 m2 is about
        // 538.2 ft2, the law gives about 5.99 million BTU/h, and HEATLOAD becomes about 6.32 GJ/h.
        r.Values({{"AFIRE", kt_test::Num(c.area)}, {"FACTOR", "1"}, {"DRAINFACTOR", "1"},
                  {"DESIGNP", kt_test::Num(c.designP)}, {"HEATLOAD", kt_test::Num(gjPerHour)}});
        ASSERT_EQ(r.Count(c.equation), 1) << c.equation;
        // The tolerance grows with the load, since loads differ from row to row.
        EXPECT_NEAR(r.Residual(c.equation), 0.0, 1e-9 * gjPerHour) << c.equation;
    }
}

// The credit factors of NFPA 30 and the drainage credit's own limit, 18.580606 m2.
TEST(Firecalcs, CreditFactors)
{
    struct Case {
        Pairs sets;
        double area;
        const char* equation;
        double factor;
    };
    // The first two rows sit on either side of the drainage limit, and the limit itself gets no
    // credit. It lies 2e-6 m2 below the 18.580608 of the heat-load law, so 18.580607 is past the
    // one and still within the other; the two constants are not interchangeable.
    const std::vector<Case> cases{
        {{{"DRAINCREDIT", "Yes"}}, 18.580607, "KT_Eqn50", 0.5},
        {{{"DRAINCREDIT", "Yes"}}, 18.580606, "KT_Eqn52", 1.0},
        {{{"DRAINCREDIT", "Yes"}, {"INSULCREDIT", "Yes"}}, 10, "KT_Eqn51", 0.3},
        {{{"PORTABLETANK", "Yes"}, {"DRAINCREDIT", "Yes"}, {"WATERSPRAYCREDIT", "Yes"}}, 10, "KT_Eqn47", 1.0},
    };
    for (const Case& c : cases) {
        Pairs sets = c.sets;
        // Added to a copy of the row's options, because the four rows share this standard.
        sets.emplace_back("FIRESTANDARD", "NFPA-30");
        ModelRun r(kModel, kt_test::MakeConfig("credit", {"A"}, sets));
        r.Values({{"AFIRE", kt_test::Num(c.area)}, {"FACTOR", kt_test::Num(c.factor)}});
        ASSERT_EQ(r.Count(c.equation), 1) << c.equation;
        EXPECT_NEAR(r.Residual(c.equation), 0.0, 1e-12) << c.equation;
    }
}

// A vertical cylinder with a flat bottom, wetted to the level.
void WettedArea(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
                double*, int*, int*, int*)
{
    // Input 0 is the liquid height and input 2 the diameter; input 1 is not used. FireZone works
    // out its expected area from the fire level, so input 0 has to carry that level for the call
    // to balance.
    const double level = In(in, inOffsets, 0), d = In(in, inOffsets, 2);
    // Offsets count from 1, hence the -1. A height of 3 with diameter 2 gives 18.849558 for the
    // wall plus 3.141593 for the bottom, 21.991151 in total.
    out[outOffsets[0] - 1] = 3.141593 * d * level + 3.141593 * d * d / 4;
}

// The zone: 7.62 m (25 ft) under API 521, 9.144 m (30 ft) otherwise; a vessel at the zone's
// height is not above it.
TEST(Firecalcs, FireZone)
{
    // Clears at the start as well as at the end, because a failed ASSERT leaves a test at once and
    // skips its closing clean-up.
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_spwav", WettedArea);
    struct Case {
        Pairs sets;
        double elevation, level;
        const char* fireLevelEq;
        double fireLevel;
        const char* areaEq;
    };
    // The level counts from the vessel's bottom, so elevation plus level is held against the zone.
    // At elevation 5 with level 4 the top is at 9, and 7.62 - 5 leaves 2.62. At elevation 7.62
    // nothing is left and the level stays at its floor of 1e-05. Under API-2000, 5 + 4.144 just
    // reaches 9.144 and the level is kept whole.
    const std::vector<Case> cases{
        {{}, 7.62, 0.5, "KT_Eqn21", 1e-05, "KT_Eqn25"},
        {{}, 7.63, 0.5, "KT_Eqn14", 1e-05, "KT_Eqn13"},
        {{}, 2, 3, "KT_Eqn16", 3, "KT_Eqn20"},
        {{}, 5, 4, "KT_Eqn21", 2.62, "KT_Eqn25"},
        {{{"FIRESTANDARD", "API-2000"}}, 5, 4.144, "KT_Eqn29", 4.144, "KT_Eqn33"},
        // At the flame source the elliptical bottom head's area is taken off.
        {{}, 0, 3, "KT_Eqn16", 3, "KT_Eqn18"},
        {{{"H_TYPE", "Hemispherical"}}, 0, 3, "KT_Eqn16", 3, "KT_Eqn19"},
        {{{"H_TYPE", "Flat"}}, 0, 3, "KT_Eqn16", 3, "KT_Eqn20"},
    };
    for (const Case& c : cases) {
        ModelRun r(kModel, kt_test::MakeConfig("zone", {"A"}, c.sets));
        const double d = 2, wetted = 3.141593 * d * c.fireLevel + 3.141593 * d * d / 4;
        // The fire area is the wetted area unless the vessel stands above the zone or at the flame
        // source. At level 3 and diameter 2, 21.991 loses 4.336 for the elliptical head, leaving
        // 17.655, or 6.283 for the hemispherical one, leaving 15.708. A flat bottom takes nothing
        // off.
        double afire = wetted;
        if (std::string(c.areaEq) == "KT_Eqn13") afire = 1e-05;
        if (std::string(c.areaEq) == "KT_Eqn18") afire = wetted - 0.3450432495 * 3.141593 * d * d;
        if (std::string(c.areaEq) == "KT_Eqn19") afire = wetted - 0.5 * 3.141593 * d * d;
        r.Values({{"ELEVATION", kt_test::Num(c.elevation)}, {"LEVEL", kt_test::Num(c.level)}, {"D_TANK", "2"},
                  {"L_TANK", "10"}, {"FIRELEVEL", kt_test::Num(c.fireLevel)}, {"AWETTED", kt_test::Num(wetted)},
                  {"AFIRE", kt_test::Num(afire)}});
        SCOPED_TRACE(std::string(c.fireLevelEq) + " " + c.areaEq);
        ASSERT_EQ(r.Count(c.fireLevelEq), 1);
        ASSERT_EQ(r.Count(c.areaEq), 1);
        EXPECT_NEAR(r.Residual(c.fireLevelEq), 0.0, 1e-12);
        EXPECT_NEAR(r.Residual(c.areaEq), 0.0, 1e-9);
        // Names with a bracket belong to procedure equations, so this also holds AWETTED against
        // what the registered routine returns.
        for (auto& [i, res] : r.Residuals())
            if (res.first.find('[') != std::string::npos) {
                EXPECT_NEAR(res.second, 0.0, 1e-9) << res.first;
            }
    }
    kt::ClearRoutines();
}

}  // namespace
