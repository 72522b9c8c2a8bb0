// The Beggs and Brill holdup: conformance over the inclination's sign, its defaults, the two
// branches, and the correlation's published holdups, boundaries, groups and switches.
#include "../relief/relief_fixture.h"

#include <cmath>
#include <limits>

namespace {

using namespace relief_test;
// Shared by the conformance suite and by Holdup(), so both work on the same model.
const char* const kModel = "BBH";

// Crosses four inclinations with three component lists, 12 configurations in all. The angles cover
// downhill, level, uphill and NaN, for which each comparison with 0 is false.
std::vector<ModelConfig> Configurations()
{
    // No component, one and three: the lists vary so that a dependence on the number of components
    // would show.
    const Names comps[] = {{}, {"A"}, {"A", "B", "C"}};
    std::vector<ModelConfig> out;
    for (const char* theta : {"-0.3", "0", "0.2", "nan"})
        for (const Names& c : comps)
            out.push_back(kt_test::MakeConfig(std::string("theta ") + theta + " " + std::to_string(c.size()), c,
                                              {{"THETA", theta}}));
    return out;
}

class BbhConforms : public ::testing::TestWithParam<ModelConfig> {};
// Runs once for each configuration, and the label built above, such as "theta -0.3 3", tells which
// one failed. The label has to pass through TestNameOf, since GoogleTest allows no spaces, points
// or minus signs in a test name.
TEST_P(BbhConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, BbhConforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// The common start of the tests below: one component and the given settings. What is passed here
// is fixed before the equations are stated, so THETA belongs here, while variables such as LAMDA
// can be changed later through Values().
ModelRun Holdup(Pairs sets) { return ModelRun(kModel, kt_test::MakeConfig("c", {"A"}, std::move(sets))); }

// Both ends are included: Numbered(23, 26) gives four names, KT_Eqn23 to KT_Eqn26.
Names Numbered(int from, int to)
{
    Names out;
    for (int k = from; k <= to; ++k) out.push_back("KT_Eqn" + std::to_string(k));
    return out;
}

// Downhill states PSI and the three holdups with it; anything else (a NaN angle too) the three
// holdups alone. With LAMDA 0.1 the border switch takes its second arm.
TEST(Bbh, InclinationChoosesTheCorrectionBranch)
{
    // KT_Eqn14 is left out because it belongs to the border switch's first arm, which needs LAMDA
    // above 0.4. The common part has 13 + 1 + 7 = 21 names, so downhill ends with 25 and the other
    // branch with 24.
    Names common = Numbered(1, 13);
    common.push_back("KT_Eqn15");
    for (const auto& n : Numbered(16, 22)) common.push_back(n);
    Names downhill = common, other = common;
    for (const auto& n : Numbered(23, 26)) downhill.push_back(n);
    for (const auto& n : Numbered(27, 29)) other.push_back(n);
    // The angle -1e-300 shows that the branch compares with 0 exactly: the smallest slope
    // downwards already counts as downhill, with no tolerance around level.
    for (auto [theta, names] : {std::pair{"-0.3", downhill}, std::pair{"-1e-300", downhill}, std::pair{"0", other},
                                std::pair{"0.2", other}, std::pair{"nan", other}}) {
        ModelRun r = Holdup({{"THETA", theta}});
        ASSERT_TRUE(r.ok()) << r.error;
        // Set after the run is built, so the border switch has to follow a changed value and not
        // only the starting one.
        r.Values({{"LAMDA", "0.1"}});
        EXPECT_EQ(EquationNames(r), names) << theta;
        EXPECT_EQ(r.top().countResult, static_cast<int>(names.size())) << theta;
        // The listing counts from 0, so "eq 21" is the 22nd equation, the first after the 21
        // common ones. The 20 characters compared end just after the group number.
        EXPECT_EQ(Line(r, "eq 21 ").substr(0, 20), names[21] == "KT_Eqn23" ? "eq 21 KT_Eqn23 g+22:" : "eq 21 KT_Eqn27 g+22:");
    }
}

TEST(Bbh, StatesItsResidualsAsWritten)
{
    // A downhill angle, because KT_Eqn23 and KT_Eqn24 in the list below exist in that branch only.
    ModelRun r = Holdup({{"THETA", "-0.3"}});
    ASSERT_TRUE(r.ok()) << r.error;
    // The residuals are in prefix form: "Minus VMIX Divide Plus 1e-05 Abs VELSI ZLCONV" reads VMIX
    // - (1e-05 + |VELSI|) / ZLCONV. The search adds a line break to the text, so a residual with
    // further terms at its end doesn't pass.
    for (const char* line : {
             "eq 1 KT_Eqn2 g+2: Minus VMIX Divide Plus 1e-05 Abs VELSI ZLCONV",
             "eq 2 KT_Eqn3 g+3: Minus Times 0.016666666666666666 DENL Times 0.016666666666666666 Times RHOLSI RCONV",
             "eq 8 KT_Eqn9 g+9: Plus LINE2 Plus 3.033764376 Times 2.4684 Log10 Plus LAMDA EPS",
             "eq 11 KT_Eqn12 g+12: Minus AX Divide Abs Minus Power 10 LINE3 NFR Plus Abs Minus Power 10 LINE3 Power 10 "
             "LINE2 EPS",
             "eq 13 KT_Eqn14 g+14: Minus NFR_BORDER_AV Times 0.5 Plus 1 Sigmoid Divide Minus NFR Power 10 LINE4 NFR_BW",
             "if KT_If1 depth=1 first=13 last=13: Gt LAMDA 0.4",
             "eq 17 KT_Eqn19 g+18: Minus LAMDA_AV Times 0.5 Plus 1 Sigmoid Divide Plus -0.01 LAMDA LAMDA_BW",
             "eq 20 KT_Eqn22 g+21: Minus HL Min 1 Plus Times Minus 1 LAMDA_AV HLA Times LAMDA_AV HLB",
             "eq 21 KT_Eqn23 g+22: Minus PSI Plus 1.0 Times Times SINPHI Minus 1.0 LAMDA Minus Minus Plus Ln 4.7 Times "
             "0.1244 Ln NLV Times 0.3692 Ln Plus 1e-10 LAMDA Times 0.5056 Ln NFR",
             "eq 22 KT_Eqn24 g+22: Minus HL1 Divide Times 0.98 Times Times PSI LAMDA Power Plus LAMDA EPS -0.5154 Power "
             "NFR 0.0868",
         })
        EXPECT_NE(r.run->Listing().find(std::string(line) + "\n"), std::string::npos) << line;
}

TEST(Bbh, TakesItsDefaultsAndTheInclinationTerm)
{
    // The angle 0.5 gives sin(1.8 * 0.5) = sin(0.9), about 0.7833, and a SINPHI of about 0.6231.
    ModelRun r = Holdup({{"THETA", "0.5"}});
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<int> ordinals;
    // The ordinals must be 1 to 47 without a gap or repeat, so an added or dropped assignment
    // fails here even if it isn't among the lines checked below.
    for (int k = 1; k <= 47; ++k) ordinals.push_back(k);
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), ordinals);
    for (const char* line : {"assign #1 ZLCONV := 0.3048 real", "assign #6 EPS := 1e-05 real",
                             "assign #7 VMIX.LOWER := 1e-05 real", "assign #12 LINE1.UPPER := 3 integer",
                             "assign #13 LINE2.LOWER := -3.5 real", "assign #20 HL1.LOWER := -1000 integer",
                             "assign #25 PI := 3.141592653 real", "assign #37 NFR_MIN_AV.UPPER := 100 integer",
                             "assign #46 HLB.UPPER := 1000 integer"})
        EXPECT_NE(r.run->Listing().find(line), std::string::npos) << line;
    const double s = std::sin(0.9);
    const std::string line = Line(r, "assign #47 SINPHI := ");
    // Needed before the substr(21) below, which throws on an empty string. The 21 characters are
    // the length of the searched prefix, and stod stops at the text after the number.
    ASSERT_FALSE(line.empty());
    EXPECT_NE(line.find(" real level=5 context=7"), std::string::npos) << line;
    EXPECT_NEAR(std::stod(line.substr(21)), s - s * s * s / 3, 1e-15);
    // Without a THETA setting the term is the plain constant 0.0, not a computed sine.
    ModelRun level = Holdup({});
    EXPECT_EQ(Line(level, "assign #47 "), "assign #47 SINPHI := 0.0 real level=5 context=7");
}

// The horizontal holdups of Beggs and Brill (1973), a lambda^b / Fr^c, at lambda 0.3 and Fr 5
// with EPS locked at 0; SINPHI is 0, so the uphill corrections are 1.
TEST(Bbh, HorizontalHoldupsArePublishedOnes)
{
    // The model writes lambda * (lambda + EPS)^-d. With EPS at 0 that becomes the published
    // lambda^(1 - d): for HL1, 1 - 0.5154 = 0.4846, the exponent in the table below.
    ModelRun r = Holdup({{"EPS", "0"}});
    const double lambda = 0.3;
    struct Case {
        const char* eqn;
        const char* holdup;
        double a, b, c, expected;
    };
    for (const Case& c : {Case{"KT_Eqn29", "HL1", 0.98, 0.4846, 0.0868, 0.4755196},
                          Case{"KT_Eqn28", "HL2", 0.845, 0.5351, 0.0173, 0.4314914},
                          Case{"KT_Eqn27", "HL3", 1.065, 0.5824, 0.0609, 0.4789142}}) {
        const double h = c.a * std::pow(lambda, c.b) / std::pow(5.0, c.c);
        // Checks the formula against a fixed number first, so that a mistyped coefficient in the
        // table isn't simply passed on to the model's check.
        EXPECT_NEAR(h, c.expected, 5e-8) << c.holdup;
        kt_test::ExpectBalanced(r, {{"LAMDA", "0.3"}, {"NFR", "5"}, {"NLV", "1"}, {c.holdup, kt_test::Num(h)}},
                                {{c.eqn, {{"NFR", "6"}}}}, 1e-12);
    }
    // The boundaries, held as decimal logarithms.
    const Pairs lines{{"LAMDA", "0.3"},
                      {"LINE1", kt_test::Num(std::log10(316 * std::pow(lambda, 0.302)))},
                      {"LINE2", kt_test::Num(std::log10(0.0009252 * std::pow(lambda, -2.4684)))},
                      {"LINE3", kt_test::Num(std::log10(0.1 * std::pow(lambda, -1.4516)))},
                      {"LINE4", kt_test::Num(std::log10(0.5 * std::pow(lambda, -6.738)))}};
    // The tolerance is looser than the 1e-12 above because the model holds a coefficient as a
    // rounded logarithm: 3.033764376 stands for -log10(0.0009252).
    kt_test::ExpectBalanced(r, lines,
                            {{"KT_Eqn8", {{"LINE1", "2"}}},
                             {"KT_Eqn9", {{"LINE2", "2"}}},
                             {"KT_Eqn10", {{"LINE3", "2"}}},
                             {"KT_Eqn11", {{"LINE4", "2"}}}},
                            1e-8);
}

// psi = 1 + (1 - lambda) ln(e lambda^f N_LV^g N_Fr^h) (s - s^3/3), s = sin(1.8 theta), with the
// uphill and downhill coefficients.
TEST(Bbh, InclinationCorrectsTheHoldups)
{
    // eps repeats the default of EPS, which these runs leave in place, unlike the horizontal test.
    const double lambda = 0.3, nlv = 2.5, nfr = 5, eps = 1e-05;
    // Leaves out the 1e-10 that the model adds to LAMDA inside the logarithm. At lambda 0.3 this
    // changes psi by less than the 1e-9 tolerance.
    auto psi = [&](double theta, double e, double f, double g, double h) {
        const double s = std::sin(1.8 * theta);
        return 1 + (1 - lambda) * std::log(e * std::pow(lambda, f) * std::pow(nlv, g) * std::pow(nfr, h)) *
                       (s - s * s * s / 3);
    };
    // Here p is the inclination correction and d the exponent as the model writes it, so a p of 1
    // gives the uncorrected holdup.
    auto holdup = [&](double a, double p, double d, double c) {
        return a * p * lambda * std::pow(lambda + eps, -d) / std::pow(nfr, c);
    };
    const Pairs flow{{"LAMDA", "0.3"}, {"NLV", kt_test::Num(nlv)}, {"NFR", kt_test::Num(nfr)}};

    // Uphill, HL1 and HL2 have coefficients of their own and HL3 stays uncorrected, which is why
    // its factor is 1.0.
    ModelRun up = Holdup({{"THETA", "0.2"}});
    Pairs state = flow;
    state.insert(state.end(), {{"HL1", kt_test::Num(holdup(0.98, psi(0.2, 0.011, -3.768, 3.539, -1.614), 0.5154, 0.0868))},
                               {"HL2", kt_test::Num(holdup(0.845, psi(0.2, 2.96, 0.305, -0.4473, 0.0978), 0.4649, 0.0173))},
                               {"HL3", kt_test::Num(holdup(1.065, 1.0, 0.4176, 0.0609))}});
    // Each entry pairs an equation with a value off the solution. KT_Eqn27 has no NLV in it, so
    // LAMDA is moved there instead.
    kt_test::ExpectBalanced(up, state,
                            {{"KT_Eqn29", {{"NLV", "3"}}}, {"KT_Eqn28", {{"NLV", "3"}}}, {"KT_Eqn27", {{"LAMDA", "0.4"}}}},
                            1e-9);

    ModelRun down = Holdup({{"THETA", "-0.2"}});
    // Downhill one correction serves all three holdups and is a variable of its own, PSI. For
    // these numbers it is about 0.6945, so the holdups shrink.
    const double p = psi(-0.2, 4.7, -0.3692, 0.1244, -0.5056);
    state = flow;
    state.insert(state.end(), {{"PSI", kt_test::Num(p)},
                               {"HL1", kt_test::Num(holdup(0.98, p, 0.5154, 0.0868))},
                               {"HL2", kt_test::Num(holdup(0.845, p, 0.4649, 0.0173))},
                               {"HL3", kt_test::Num(holdup(1.065, p, 0.4176, 0.0609))}});
    kt_test::ExpectBalanced(down, state,
                            {{"KT_Eqn23", {{"NLV", "3"}}},
                             {"KT_Eqn24", {{"PSI", "1"}}},
                             {"KT_Eqn25", {{"PSI", "1"}}},
                             {"KT_Eqn26", {{"PSI", "1"}}}},
                            1e-9);
}

// Water in a 0.1 m pipe at 2 m/s: feet, lb/ft3, the Froude and liquid velocity numbers.
TEST(Bbh, GroupsAndUnitsOfTheCorrelation)
{
    // The 1e-05 is the model's floor on the speed and has to be included to balance at 1e-9. The
    // results are about 0.328 ft, 6.562 ft/s and 62.30 lb/ft3, which give a Froude number near
    // 4.08.
    const double d = 0.1 / 0.3048, v = (1e-05 + 2) / 0.3048, rho = 998 * 0.062428, sig = 0.072 * 2.204634;
    const double vsl = v * (0.3 + 1e-05);
    const Pairs state{{"DIAMSI", "0.1"},
                      {"VELSI", "-2"},
                      {"RHOLSI", "998"},
                      {"SIGMASI", "0.072"},
                      {"LAMDA", "0.3"},
                      {"DIAM", kt_test::Num(d)},
                      {"VMIX", kt_test::Num(v)},
                      {"DENL", kt_test::Num(rho)},
                      {"SIG", kt_test::Num(sig)},
                      {"VSL", kt_test::Num(vsl)},
                      {"NFR", kt_test::Num(v * v / (32.174 * d))},
                      {"NLV", kt_test::Num(vsl * std::pow(rho / (32.174 * sig), 0.25))}};
    ModelRun r = Holdup({});
    kt_test::ExpectBalanced(r, state,
                            {{"KT_Eqn1", {{"DIAMSI", "0.2"}}},
                             {"KT_Eqn2", {{"VELSI", "3"}}},
                             {"KT_Eqn3", {{"RHOLSI", "1000"}}},
                             {"KT_Eqn4", {{"SIGMASI", "0.06"}}},
                             {"KT_Eqn5", {{"LAMDA", "0.2"}}},
                             {"KT_Eqn6", {{"DIAM", "1"}}},
                             {"KT_Eqn7", {{"SIG", "1"}}}},
                            1e-9);
    // Either direction of flow; a surface tension below 1e-05 counts as 1e-05.
    r.Values(state);
    r.Values({{"VELSI", "2"}, {"SIGMASI", "1e-9"}, {"SIG", kt_test::Num(1e-05 * 2.204634)}});
    EXPECT_NEAR(r.Residual("KT_Eqn2"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn4"), 0.0, 1e-15);
    // At rest the floor alone remains, so VMIX stays above 0.
    r.Values({{"VELSI", "0"}, {"VMIX", kt_test::Num(1e-05 / 0.3048)}});
    EXPECT_NEAR(r.Residual("KT_Eqn2"), 0.0, 1e-15);
}

// The switches (the evaluator's sigmoid is tanh) and the blend of the pattern holdups.
TEST(Bbh, SwitchesBlendThePatterns)
{
    // The lines are logarithms, so the boundaries lie near 15.8, 3.16, 63.1 and 126. An NFR of 40
    // falls between the second and third, where the interpolated HL4 carries most of the weight in
    // HLB.
    const double nfr = 40, bw = 10, l1 = 1.2, l2 = 0.5, l3 = 1.8, l4 = 2.1;
    // Goes from 0 well below a boundary to 1 well above it and is 0.5 on it; bw sets how wide the
    // change is.
    auto w = [&](double line) { return 0.5 * (1 + std::tanh((nfr - std::pow(10, line)) / bw)); };
    // The share of HL1 in HL4: (63.1 - 40) / (63.1 - 3.16), about 0.385. The 1e-05 keeps the
    // divisor above 0 if both lines meet.
    const double hl1 = 0.5, hl2 = 0.6, hl3 = 0.7, ax = std::fabs(std::pow(10, l3) - nfr) /
                                                      (std::fabs(std::pow(10, l3) - std::pow(10, l2)) + 1e-05);
    const double hl4 = ax * hl1 + (1 - ax) * hl2;
    const double hla = (1 - w(l1)) * hl1 + w(l1) * hl3;
    const double hlb = (1 - w(l2)) * hl1 + (w(l2) - w(l3)) * hl4 + ((w(l3) - w(l4)) * hl2 + w(l4) * hl3);
    // The switch between HLA and HLB is centred on LAMDA 0.01. Here it is 0.5 * (1 + tanh(0.98)),
    // about 0.877, so HLB prevails.
    const double wl = 0.5 * (1 + std::tanh((0.5 - 0.01) / 0.5));
    const Pairs state{{"NFR", kt_test::Num(nfr)},   {"NFR_BW", kt_test::Num(bw)},   {"LAMDA_BW", "0.5"},
                      {"LAMDA", "0.5"},             {"LINE1", kt_test::Num(l1)},    {"LINE2", kt_test::Num(l2)},
                      {"LINE3", kt_test::Num(l3)},  {"LINE4", kt_test::Num(l4)},    {"HL1", kt_test::Num(hl1)},
                      {"HL2", kt_test::Num(hl2)},   {"HL3", kt_test::Num(hl3)},     {"AX", kt_test::Num(ax)},
                      {"HL4", kt_test::Num(hl4)},   {"NFR_LINE1_AV", kt_test::Num(w(l1))},
                      {"NFR_LINE2_AV", kt_test::Num(w(l2))}, {"NFR_LINE3_AV", kt_test::Num(w(l3))},
                      {"NFR_BORDER_AV", kt_test::Num(w(l4))}, {"LAMDA_AV", kt_test::Num(wl)},
                      {"HLA", kt_test::Num(hla)},   {"HLB", kt_test::Num(hlb)},
                      {"HL", kt_test::Num((1 - wl) * hla + wl * hlb)}};
    ModelRun r = Holdup({});
    kt_test::ExpectBalanced(r, state,
                            {{"KT_Eqn12", {{"NFR", "50"}}},
                             {"KT_Eqn13", {{"AX", "0.2"}}},
                             {"KT_Eqn14", {{"LINE4", "2"}}},
                             {"KT_Eqn16", {{"LINE1", "1"}}},
                             {"KT_Eqn17", {{"LINE2", "1"}}},
                             {"KT_Eqn18", {{"LINE3", "1"}}},
                             {"KT_Eqn19", {{"LAMDA_BW", "0.2"}}},
                             {"KT_Eqn20", {{"HL3", "0.1"}}},
                             {"KT_Eqn21", {{"HL4", "0.1"}}},
                             {"KT_Eqn22", {{"HLA", "0.1"}}}},
                            1e-9);
    // At LAMDA 0.4 the border is boundary L1; a blend above 1 gives a holdup of exactly 1.
    r.Values(state);
    // The model's test is LAMDA > 0.4, so 0.4 itself takes the second arm: KT_Eqn14 is gone and
    // KT_Eqn15 ties the border to LINE1.
    r.Values({{"LAMDA", "0.4"}, {"NFR_BORDER_AV", kt_test::Num(w(l1))}});
    EXPECT_EQ(r.Count("KT_Eqn14"), 0);
    EXPECT_NEAR(r.Residual("KT_Eqn15"), 0.0, 1e-12);
    // With HLA equal to HLB the blend is 1.5 whatever LAMDA_AV is, and the minimum cuts it to 1,
    // so an exact comparison is possible.
    r.Values({{"HLA", "1.5"}, {"HLB", "1.5"}, {"HL", "1"}});
    EXPECT_EQ(r.Residual("KT_Eqn22"), 0.0);
}

// No liquid: every logarithm and negative power stays finite and the holdups vanish.
TEST(Bbh, NoLiquidKeepsEveryTermFinite)
{
    ModelRun r = Holdup({});
    // VSL is 3 * (0 + 1e-05) = 3e-05, which balances KT_Eqn5. The other terms rely on EPS: log10(0
    // + 1e-05) is -5 rather than minus infinity.
    r.Values({{"LAMDA", "0"}, {"NFR", "5"}, {"NLV", "1e-12"}, {"VMIX", "3"}, {"VSL", "3e-05"}});
    // The factor LAMDA makes the right sides of KT_Eqn27 to KT_Eqn29 exactly 0, although the power
    // beside it is large.
    for (const char* e : {"KT_Eqn5", "KT_Eqn27", "KT_Eqn28", "KT_Eqn29"}) EXPECT_NEAR(r.Residual(e), 0.0, 1e-15) << e;
    for (const char* e : {"KT_Eqn8", "KT_Eqn9", "KT_Eqn10", "KT_Eqn11"}) EXPECT_TRUE(std::isfinite(r.Residual(e))) << e;
}

}  // namespace
