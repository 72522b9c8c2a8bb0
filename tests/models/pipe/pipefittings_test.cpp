// The fittings' equivalent length: conformance over the connection text, the statements and
// their operands, and the correlation's lengths.
#include "../relief/relief_fixture.h"

namespace {

using namespace relief_test;
const char* const kModel = "PIPEFITTINGS";

std::vector<ModelConfig> Configurations()
{
    const Names comps[] = {{}, {"A"}, {"A", "B", "C"}};
    std::vector<ModelConfig> out;
    for (const char* how : {"Flanged-Welded", "screwed", "Soldered"})
        for (const Names& c : comps)
            out.push_back(kt_test::MakeConfig(std::string(how) + " " + std::to_string(c.size()), c, {{"FITCONNECT", how}}));
    return out;
}

class PipeFittingsConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PipeFittingsConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PipeFittingsConforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

ModelRun Fittings(const char* how) { return ModelRun(kModel, kt_test::MakeConfig("c", {"A"}, {{"FITCONNECT", how}})); }

TEST(PipeFittings, StatesItsLabelledEquations)
{
    const Names head{"ini_length", "ini_elbow_len", "ini_strtee_len", "ini_brchtee_len", "gateval_len", "Butterval_len"};
    Names all = head, plain = head;
    all.insert(all.end(), {"elbow_len", "strtee_len", "brchtee_len", "miscld_len", "equiv_len"});
    plain.insert(plain.end(), {"miscld_len", "equiv_len"});
    for (auto [how, names] : {std::pair{"Flanged-Welded", all}, std::pair{"FLANGED-WELDED", all}, std::pair{"Screwed", all},
                              std::pair{"screwed", all}, std::pair{"Soldered", plain}, std::pair{"", plain}}) {
        ModelRun r = Fittings(how);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(EquationNames(r), names) << how;
        EXPECT_EQ(r.top().countResult, static_cast<int>(names.size())) << how;
    }
    ModelRun r = Fittings("Screwed");
    EXPECT_EQ(Line(r, "eq 0 "),
              "eq 0 ini_length g+1: Minus XLIN Times 2.4051 Times Plus 1.0 Times 39.372 DIAM Power DIAM 0.1975");
    EXPECT_EQ(Line(r, "eq 6 "), "eq 6 elbow_len g+7: Minus XELBO Times 0.45 XELBI");
    EXPECT_EQ(Line(r, "eq 10 "), "eq 10 equiv_len g+9: Minus XLENGTH Plus Plus L XELBO Plus Plus XSTRTEEO XBRHTEEO "
                                 "Plus Plus XGATE XBUTT XOTHER");
    const Names counted = CountedNonZeros(r);
    EXPECT_EQ(Names(counted.begin(), counted.begin() + 3), (Names{"XLIN", "DIAM", "DIAM"}));
    EXPECT_EQ(Names(counted.end() - 8, counted.end()),
              (Names{"XLENGTH", "L", "XELBO", "XSTRTEEO", "XBRHTEEO", "XGATE", "XBUTT", "XOTHER"}));
    EXPECT_EQ(Line(r, "assign #1 "), "assign #1 L.VALUE := 0 integer level=5 context=7");
}

// A 0.1 m pipe of 100 m: XLIN = 2.4051 (1 + 3.9372) 0.1^0.1975.
TEST(PipeFittings, LengthsFollowTheCorrelation)
{
    const double xlin = 2.4051 * (1 + 39.372 * 0.1) * std::pow(0.1, 0.1975);
    EXPECT_NEAR(xlin, 7.5355310, 1e-7);
    struct Case {
        const char* how;
        double elbow, straight, branch;
    };
    for (const Case& c : {Case{"Flanged-Welded", 0.18, 0.1, 0.45}, Case{"screwed", 0.45, 0.15, 0.7}}) {
        ModelRun r = Fittings(c.how);
        // Two elbows, three straight tees, one branch tee, a gate and two butterfly valves, 35
        // diameters of other fittings.
        const double n[] = {2, 3, 1, 1, 2};
        const double elbows = c.elbow * xlin * n[0], straight = c.straight * xlin * n[1],
                     branch = c.branch * xlin * n[2], gate = 0.1 * xlin * n[3], butterfly = 0.8 * xlin * n[4],
                     other = 0.1 * 35;
        const Pairs state{{"DIAM", "0.1"},
                          {"L", "100"},
                          {"ELBOWNO", "2"},
                          {"STRTEENO", "3"},
                          {"BRCHTEENO", "1"},
                          {"GATVALNO", "1"},
                          {"BUTVALNO", "2"},
                          {"LDIAM", "35"},
                          {"XLIN", kt_test::Num(xlin)},
                          {"XELBI", kt_test::Num(xlin * n[0])},
                          {"XSTRTEEI", kt_test::Num(xlin * n[1])},
                          {"XBRHTEEI", kt_test::Num(xlin * n[2])},
                          {"XELBO", kt_test::Num(elbows)},
                          {"XSTRTEEO", kt_test::Num(straight)},
                          {"XBRHTEEO", kt_test::Num(branch)},
                          {"XGATE", kt_test::Num(gate)},
                          {"XBUTT", kt_test::Num(butterfly)},
                          {"XOTHER", kt_test::Num(other)},
                          {"XLENGTH", kt_test::Num(100 + elbows + straight + branch + gate + butterfly + other)}};
        kt_test::ExpectBalanced(r, state,
                                {{"ini_length", {{"DIAM", "0.2"}}},
                                 {"ini_elbow_len", {{"ELBOWNO", "3"}}},
                                 {"ini_strtee_len", {{"STRTEENO", "1"}}},
                                 {"ini_brchtee_len", {{"BRCHTEENO", "2"}}},
                                 {"gateval_len", {{"GATVALNO", "2"}}},
                                 {"Butterval_len", {{"BUTVALNO", "1"}}},
                                 {"elbow_len", {{"XELBI", "1"}}},
                                 {"strtee_len", {{"XSTRTEEI", "1"}}},
                                 {"brchtee_len", {{"XBRHTEEI", "1"}}},
                                 {"miscld_len", {{"LDIAM", "30"}}},
                                 {"equiv_len", {{"L", "90"}}}},
                                1e-9);
        // One elbow alone adds its factor times XLIN to the pipe's length.
        r.Values({{"L", "100"}, {"ELBOWNO", "1"}, {"STRTEENO", "0"}, {"BRCHTEENO", "0"}, {"GATVALNO", "0"}, {"BUTVALNO", "0"},
                  {"LDIAM", "0"}, {"XELBI", kt_test::Num(xlin)}, {"XSTRTEEI", "0"}, {"XBRHTEEI", "0"},
                  {"XELBO", kt_test::Num(c.elbow * xlin)}, {"XSTRTEEO", "0"}, {"XBRHTEEO", "0"}, {"XGATE", "0"},
                  {"XBUTT", "0"}, {"XOTHER", "0"}, {"XLENGTH", kt_test::Num(100 + c.elbow * xlin)}});
        for (const auto& [name, v] : r.Residuals()) EXPECT_NEAR(v.second, 0.0, 1e-9) << c.how << " " << v.first;
    }
    // No diameter: no base length and no other fittings.
    ModelRun r = Fittings("Flanged-Welded");
    r.Values({{"DIAM", "0"}, {"XLIN", "0"}, {"LDIAM", "35"}, {"XOTHER", "0"}});
    EXPECT_NEAR(r.Residual("ini_length"), 0.0, 1e-15);
    EXPECT_NEAR(r.Residual("miscld_len"), 0.0, 1e-15);
}

}  // namespace
