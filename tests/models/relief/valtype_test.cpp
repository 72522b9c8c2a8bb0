// The valve characteristic: conformance over its options, which lookups and which curve each
// version and flag combination states, the factors' codes, the curves against their table and
// a user table through a linear-interpolation routine.
#include "relief_fixture.h"
#include "valtype.h"

namespace {

using namespace relief_test;
const char* const kModel = "VALTYPE";

std::vector<ModelConfig> Configurations()
{
    std::vector<ModelConfig> out;
    const Names comps[] = {{}, {"A"}, {"A", "B", "C"}};
    int n = 0;
    for (const char* version : {"13.2", "19.9", "20", "20.1", "x"})
        for (const char* curve : {"EQUAL-PERCENTAGE", "HYPERBOLIC", "LINEAR", "NONE", "PARABOLIC", "QUICK-OPENING",
                                  "SQUARE-ROOT", "usrtab", "unknown"})
            for (const char* fl : {"No", "Yes"})
                for (const char* xt : {"no", "yes"})
                    for (const char* npts : {"0", "3"}) {
                        std::string what = std::string(version) + " " + curve + " FL " + fl + " XT " + xt + " " + npts;
                        out.push_back(kt_test::MakeConfig(what, comps[n++ % 3],
                                                          {{"BLOCKVERSION", version},
                                                           {"CHAR_EQN", curve},
                                                           {"FL_DAT", fl},
                                                           {"XT_DAT", xt},
                                                           {"NPTS", npts}}));
                    }
    return out;
}

class ValtypeConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(ValtypeConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, ValtypeConforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// The SPEC codes the class gave FL and XT, as "FL XT".
std::string FactorCodes(const ModelRun& r)
{
    auto code = [&](const char* item) {
        std::string line = kt_test::ListingLine(r.run->Listing(), std::string(item) + ".SPEC := ");
        return line.empty() ? std::string("-") : line.substr(line.find(":= ") + 3, 1);
    };
    return code("FL") + " " + code("XT");
}

TEST(Valtype, VersionAndFlagsChooseTheLookups)
{
    struct Case {
        Pairs sets;
        Names equations;
        std::vector<int> tail;  // the ordinals after 16
        std::string codes;      // FL and XT
    };
    const std::vector<Case> cases{
        {{}, {"KT_Eqn7"}, {27, 28}, "4 4"},
        {{{"CHAR_EQN", "usrtab"}}, {"KT_Eqn5[1]", "KT_Eqn6[1]", "KT_Eqn13[1]"}, {25, 26}, "1 1"},
        {{{"BLOCKVERSION", "19.9"}, {"CHAR_EQN", "USRTAB"}}, {"KT_Eqn5[1]", "KT_Eqn6[1]", "KT_Eqn13[1]"}, {25, 26}, "1 1"},
        {{{"BLOCKVERSION", "20"}, {"CHAR_EQN", "USRTAB"}}, {"KT_Eqn13[1]"}, {17, 18}, "4 4"},
        {{{"BLOCKVERSION", "20.1"}, {"XT_DAT", "Yes"}}, {"KT_Eqn1[1]", "KT_Eqn7"}, {19, 20}, "4 1"},
        {{{"BLOCKVERSION", "20.1"}, {"XT_DAT", "Yes"}, {"FL_DAT", "Yes"}},
         {"KT_Eqn3[1]", "KT_Eqn4[1]", "KT_Eqn7"},
         {23, 24},
         "1 1"},
        {{{"BLOCKVERSION", "20"}, {"FL_DAT", "Yes"}, {"CHAR_EQN", "NONE"}}, {"KT_Eqn2[1]"}, {21, 22}, "1 4"},
        // A version that is no number reads as 0: the older form.
        {{{"BLOCKVERSION", "x"}, {"XT_DAT", "Yes"}}, {"KT_Eqn7"}, {27, 28}, "4 4"},
        {{{"CHAR_EQN", "Parabolic"}}, {"KT_Eqn8"}, {27, 28}, "4 4"},
        {{{"CHAR_EQN", "unknown"}}, {}, {27, 28}, "4 4"},
    };
    const std::map<std::string, int> keys{{"KT_Eqn1[1]", 192788336}, {"KT_Eqn2[1]", 192789856},
                                          {"KT_Eqn3[1]", 192791224}, {"KT_Eqn4[1]", 192792208},
                                          {"KT_Eqn5[1]", 192793800}, {"KT_Eqn6[1]", 192794792},
                                          {"KT_Eqn13[1]", 192801784}};
    for (const Case& c : cases) {
        ModelRun r(kModel, kt_test::MakeConfig("case", {"A"}, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        SCOPED_TRACE(c.equations.empty() ? "no equation" : c.equations.back());
        EXPECT_EQ(EquationNames(r), c.equations);
        std::vector<int> ordinals = kt_test::AssignmentOrdinals(r.run->Listing());
        std::vector<int> expected{1, 2, 3, 4, 9, 10, 11, 12, 13, 14, 15, 16};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(ordinals, expected);
        EXPECT_EQ(FactorCodes(r), c.codes);
        for (auto& [name, key, flag] : CallSites(r)) {
            EXPECT_EQ(key, keys.at(name)) << name;
            EXPECT_EQ(flag, 0) << name;
        }
    }
}

TEST(Valtype, CurvesAsStated)
{
    const std::vector<std::pair<const char*, std::string>> streams{
        {"LINEAR", "KT_Eqn7 g+2: Minus Times 100 CV Times CVMAX POS"},
        {"PARABOLIC", "KT_Eqn8 g+2: Minus Times 100 CV Times 0.01 Times CVMAX Sqr POS"},
        {"HYPERBOLIC", "KT_Eqn9 g+2: Minus Times 100 CV Divide Times CVMAX Times 0.1 POS Sqrt Minus 1.0 Times 9.9e-05 Sqr POS"},
        {"SQUARE-ROOT", "KT_Eqn10 g+2: Minus Times 100 CV Times 10.0 Times CVMAX Sqrt POS"},
        {"QUICK-OPENING", "KT_Eqn11 g+2: Minus Times 100 CV Divide Times CVMAX Times 10.0 POS Sqrt Plus 1.0 Times 0.0099 Sqr POS"},
        {"EQUAL-PERCENTAGE",
         "KT_Eqn12 g+2: Minus Times 100 CV Divide Times CVMAX Times 0.01 Sqr POS Sqrt Minus 2.0 Times 1e-08 Power POS 4"},
    };
    for (auto& [curve, stream] : streams) {
        ModelRun r(kModel, kt_test::MakeConfig(curve, {"A"}, {{"CHAR_EQN", curve}}));
        EXPECT_EQ(Line(r, "eq 0 "), "eq 0 " + stream);
    }
}

// CV at POS 10, 50 and 100 with CVMAX 1, as the curves' table gives it.
TEST(Valtype, CurvesThroughTheirTable)
{
    struct Row {
        const char* curve;
        double cv[3];
    };
    const Row rows[] = {{"LINEAR", {0.1, 0.5, 1}},
                        {"PARABOLIC", {0.01, 0.25, 1}},
                        {"HYPERBOLIC", {0.01005, 0.057639, 1}},
                        {"SQUARE-ROOT", {0.316228, 0.707107, 1}},
                        {"QUICK-OPENING", {0.708881, 0.985329, 1}},
                        {"EQUAL-PERCENTAGE", {0.007071, 0.179605, 1}}};
    const double positions[] = {10, 50, 100};
    for (const Row& row : rows) {
        ModelRun r(kModel, kt_test::MakeConfig(row.curve, {"A"}, {{"CHAR_EQN", row.curve}}));
        for (int k = 0; k < 3; ++k) {
            r.Values({{"CVMAX", "1"}, {"POS", kt_test::Num(positions[k])}, {"CV", kt_test::Num(row.cv[k])}});
            // The table keeps six places; the residual is 100 times CV's.
            EXPECT_NEAR(r.Residuals().begin()->second.second, 0.0, 100 * 6e-7) << row.curve << " at " << positions[k];
            r.Values({{"CV", kt_test::Num(row.cv[k] + 0.01)}});
            EXPECT_NEAR(r.Residuals().begin()->second.second, 1.0, 100 * 6e-7) << row.curve << " at " << positions[k];
        }
    }
}

// The table routine: linear interpolation between the points, held within the bounds.
void Interpolate(double* in, int* inDims, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*,
                 int*, double*, int*, int*, int*)
{
    const int n = inDims[0];
    const double* xs = in + inOffsets[1] - 1;
    const double* ys = in + inOffsets[2] - 1;
    const double pos = In(in, inOffsets, 3);
    double y = n > 0 ? ys[0] : 0.0;
    for (int i = 1; i < n; ++i)
        if (pos >= xs[i - 1]) y = ys[i - 1] + (ys[i] - ys[i - 1]) * (pos - xs[i - 1]) / (xs[i] - xs[i - 1]);
    out[outOffsets[0] - 1] = std::min(std::max(y, In(in, inOffsets, 4)), In(in, inOffsets, 5));
}

TEST(Valtype, UserTableLookups)
{
    kt::ClearRoutines();
    kt::RegisterRoutine("Corvane", "XR55IF_spvalve", Interpolate);
    ModelRun r(kModel, kt_test::MakeConfig("table", {"A"}, {{"CHAR_EQN", "USRTAB"}, {"NPTS", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    Pairs state{{"POSX(1)", "0"},   {"POSX(2)", "50"},  {"POSX(3)", "100"}, {"CVAL(1)", "0"},  {"CVAL(2)", "20"},
                {"CVAL(3)", "100"}, {"FLVAL(1)", "0.9"}, {"FLVAL(2)", "0.8"}, {"FLVAL(3)", "0.7"}, {"XTVAL(1)", "0.7"},
                {"XTVAL(2)", "0.6"}, {"XTVAL(3)", "0.5"}, {"CVLOW", "0"},    {"CVUP", "1000"},  {"FLLOW", "0"},
                {"FLUP", "1"},      {"XTLOW", "0"},     {"XTUP", "1"},      {"POS", "75"},     {"CV", "60"},
                {"FL", "0.75"},     {"XT", "0.55"}};
    kt_test::ExpectBalanced(r, state,
                            {{"KT_Eqn13[1]", {{"POS", "80"}}},
                             {"KT_Eqn5[1]", {{"FLVAL(3)", "0.5"}}},
                             {"KT_Eqn6[1]", {{"XTVAL(2)", "0.4"}}}});
    kt::ClearRoutines();
}

}  // namespace
