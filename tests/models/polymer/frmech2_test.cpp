// The second free-radical mechanism over a FRGLOBAL2 reaction set named FR: its assignments, the
// instances each switch states, the token streams its decisions fix, and balances at known states.
#include "frmech2.h"
#include "model_run.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <set>
#include <sstream>

namespace {

using kt_test::Check;
using kt_test::ListingLine;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

// Runs FRMECH2 with a FRGLOBAL2 set bound to it as FR and checks it from three sides. Roles, Every
// and Config build the settings as an ordered list of pairs in which a later pair replaces an
// earlier one for the same name. ModelRun turns them into a run, which the tests read as equation
// names and counts, as listing text, or as residuals at values they set. The last tests call the
// model's sum members directly and compare them with the evaluator's sums or with zero.
constexpr const char* kModel = "FRMECH2";

// Every role filled once, two monomers, the flows selected; `extra` are further --set pairs.
Pairs Roles(int monomers = 2)
{
    // The pair FR = FR ties the mechanism to the structure that Config creates under that name. A
    // serves as an ordinary monomer and as the special-initiation monomer.
    Pairs p{{"FR", "FR"},
            {"POLYATTSEL", "{ZMOM,SFLOW}"},
            {"FR.NMON", std::to_string(monomers)},
            {"FR.NINI", "1"},
            {"FR.INITIATOR(1)", "I"},
            {"FR.NCINI", "1"},
            {"FR.COINITIATOR(1)", "CI"},
            {"FR.NAG", "1"},
            {"FR.AGENT(1)", "AG"},
            {"FR.NINH", "1"},
            {"FR.INHIBITOR(1)", "IN"},
            {"FR.NSOL", "1"},
            {"FR.SOLVENT(1)", "S"},
            {"FR.NCAT", "1"},
            {"FR.CATALYST(1)", "CAT"},
            {"FR.N_SI", "1"},
            {"FR.MONSI(1)", "A"}};
    const char* names[] = {"A", "B", "M3"};
    // The names array has three entries and the loop does not check, so monomers must lie between
    // 0 and 3.
    for (int i = 0; i < monomers; ++i) p.push_back({"FR.MONOMER(" + std::to_string(i + 1) + ")", names[i]});
    return p;
}

// Every switches exactly these fourteen types and Configurations varies each in turn, so a type
// left out here is covered by neither.
const char* const kKeywords[] = {"INIT-DEC",  "INIT-SP",   "CHAIN-INI", "PROPAGATION", "CHAT-MON",
                                 "CHAT-AGENT", "INHIBITION", "TERM-COMB", "TERM-DIS",    "INIT-CAT",
                                 "CHAT-POL",  "CHAT-SOL",  "B-SCISSION", "SC-BRANCH"};

std::string Switch(const char* keyword) { return std::string("FR.REACTION(\"") + keyword + "\")"; }

// Appends the value for each type after the roles. Tests then append a further pair for the type
// they look at, which wins over the one given here.
Pairs Every(const char* value, Pairs p = Roles())
{
    for (const char* k : kKeywords) p.push_back({Switch(k), value});
    return p;
}

// M3 and X are among the default components because the runs with three monomers and with POLYMER
// {P,X} need them. The FR structure is created in every case, so leaving out the pair FR = FR
// gives an unbound mechanism beside an existing set.
ModelConfig Config(std::string what, Pairs sets, std::vector<std::string> comps = {"A", "B", "M3", "I", "CI", "AG", "IN",
                                                                                   "S", "CAT", "P", "X"})
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = std::move(comps);
    c.sets = std::move(sets);
    c.structures = {{"FR", "FRGLOBAL2"}};
    return c;
}

// Builds 59 settings: 2 frames, 14 x 3 switch values, 1 with all types hidden, 2 monomer counts, 4
// attribute lists, 3 distribution values, 2 polymer sets and 3 gel indices. The what text becomes
// the test name, so it must differ for every entry; GoogleTest refuses duplicates.
std::vector<ModelConfig> Configurations()
{
    std::vector<ModelConfig> out{Config("unbound, flows selected", {{"POLYATTSEL", "{ZMOM,SFLOW}"}}, {"A", "B"}),
                                 Config("roles only", Roles())};
    for (const char* k : kKeywords)
        for (const char* v : {"Yes", "Hide", "hide"}) {
            Pairs p = Every("Yes");
            p.push_back({Switch(k), v});
            out.push_back(Config(std::string(k) + " " + v, p));
        }
    out.push_back(Config("every type hidden", Every("Hide")));
    for (int n : {1, 3}) out.push_back(Config(std::to_string(n) + " monomers", Every("Yes", Roles(n))));
    for (const char* atts : {"{ZMOM,SFLOW,LEFLOW,LSFLOW,TMOM,LSMOM,SMOM,LCB,SCB}", "{ZMOM,SFLOW,TMOM}",
                             "{ZMOM,SFLOW,LEFLOW}", "{ZMOM,SFLOW,LSFLOW,SMOM}"}) {
        Pairs p = Every("Yes");
        p.push_back({"POLYATTSEL", atts});
        p.push_back({"FR.SEGMENTS", "{SA,SB}"});
        p.push_back({"FR.SEGMON(\"A\")", "SA"});
        p.push_back({"FR.SEGMON(\"B\")", "SB"});
        out.push_back(Config(std::string("attributes ") + atts, p));
    }
    for (const char* d : {"On", "on", "Off"}) {
        Pairs p = Every("Yes");
        p.push_back({"DISTRIBUTION", d});
        out.push_back(Config(std::string("distribution ") + d, p));
    }
    for (const char* polymers : {"{}", "{P,X}"}) {
        Pairs p = Every("Yes");
        p.push_back({"POLYMER", polymers});
        out.push_back(Config(std::string("polymers ") + polymers, p));
    }
    // NGEL is 2, so index 5 lies beyond the declared correlations, while 0 and 2 do not; the
    // passes must agree there as well.
    for (const char* gel : {"0", "2", "5"}) {
        Pairs p = Every("Yes");
        p.push_back({"FR.NGEL", "2"});
        p.push_back({"FR.GEL_CP(\"CP\",\"A\",\"B\")", gel});
        p.push_back({"FR.GEL_EFF(\"ID\",\"I\")", gel});
        out.push_back(Config(std::string("gel index ") + gel, p));
    }
    return out;
}

class FrMech2Conforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(FrMech2Conforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
// GoogleTest calls Configurations while it registers the tests, before any of them runs, so the
// function must not rely on state that a test sets up.
INSTANTIATE_TEST_SUITE_P(Configurations, FrMech2Conforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.what); });

// The check is an EXPECT because the ASSERT macros return without a value and so cannot stand in a
// function that returns one. The same holds for Names.
std::string Own(const ModelConfig& c)
{
    ModelRun r(kModel, c);
    EXPECT_TRUE(r.ok()) << r.error;
    return kt_test::OwnBlock(r);
}

// Gives one name per residual in the run's order, so an equation stated for three indices appears
// three times. Tests rely on both the order and the repeats.
std::vector<std::string> Names(const ModelConfig& c)
{
    ModelRun r(kModel, c);
    EXPECT_TRUE(r.ok()) << r.error;
    std::vector<std::string> out;
    for (auto& [i, res] : r.Residuals()) out.push_back(res.first);
    return out;
}

TEST(FrMech2, BoundAloneStatesItsFrameAndAssignsTheTabledOrdinals)
{
    const ModelConfig c = Config("bound", {{"FR", "FR"}, {"POLYATTSEL", "{ZMOM,SFLOW}"}}, {"A", "B", "C"});
    const std::string out = Own(c);
    std::vector<int> expected;
    // The bound set has no roles and no types on, so the ordinals fall in four stretches, 1-19,
    // 27-30, 63-72 and 75-82, 41 in all.
    for (int n = 1; n <= 82; ++n)
        if (n <= 19 || (n >= 27 && n <= 30) || (n >= 63 && n <= 72) || n >= 75) expected.push_back(n);
    std::vector<int> got = kt_test::AssignmentOrdinals(out);
    // Only neighbouring repeats are removed. An ordinal that came back after a different one would
    // stay in the list and fail the comparison, so the order is tested too.
    got.erase(std::unique(got.begin(), got.end()), got.end());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(Names(c), (std::vector<std::string>{"KT_Eqn1", "KT_Eqn1", "KT_Eqn1", "KT_Eqn2", "KT_Eqn2", "KT_Eqn2",
                                                  "KT_Eqn40", "KT_Eqn41", "KT_Eqn43", "KT_Eqn54", "KT_Eqn56", "KT_Eqn61",
                                                  "KT_Eqn68", "KT_Eqn74", "KT_Eqn74", "KT_Eqn74"}));
    // Sigma End with nothing between is an empty sum, which is what a set without monomers leaves.
    EXPECT_NE(out.find("KT_Eqn43 g+21: Minus Times 1e+05 Times CONR Sigma End Times"), std::string::npos) << out;
    EXPECT_NE(out.find("KT_Eqn56 g+24: Minus Times 1e+08 SMU0 Times 1e+08 Divide Minus Sqrt Plus Plus EPS"),
              std::string::npos);
    for (const char* line : {"assign #29 EPSMON := 1e-05 real", "assign #30 RGAS := 8.31439e-06 real"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
}

TEST(FrMech2, EachTypeStatesItsLawOrItsZeroWhereItsSwitchStands)
{
    // keyword, hidden name, law name, instances with two monomers and one of each species
    const struct {
        const char* keyword;
        const char* zero;
        const char* law;
        int count;
    } rows[] = {{"INIT-DEC", "KT_Eqn4", "KT_Eqn5", 1},       {"INIT-SP", "KT_Eqn8", "KT_Eqn9", 1},
                {"CHAIN-INI", "KT_Eqn10", "KT_Eqn11", 2},    {"PROPAGATION", "KT_Eqn12", "KT_Eqn13", 4},
                {"CHAT-MON", "KT_Eqn14", "KT_Eqn15", 4},     {"CHAT-AGENT", "KT_Eqn17", "KT_Eqn18", 2},
                {"INHIBITION", "KT_Eqn19", "KT_Eqn21", 2},   {"TERM-COMB", "KT_Eqn24", "KT_Eqn25", 4},
                {"TERM-DIS", "KT_Eqn26", "KT_Eqn27", 4},     {"INIT-CAT", "KT_Eqn28", "KT_Eqn29", 1},
                {"CHAT-POL", "KT_Eqn30", "KT_Eqn31", 4},     {"CHAT-SOL", "KT_Eqn33", "KT_Eqn34", 2},
                {"B-SCISSION", "KT_Eqn35", "KT_Eqn36", 2},   {"SC-BRANCH", "KT_Eqn37", "KT_Eqn38", 4}};
    for (const auto& row : rows)
        for (const char* value : {"No", "Yes", "Hide", "hide"}) {
            Pairs p = Every("Yes");
            p.push_back({Switch(row.keyword), value});
            ModelRun r(kModel, Config(row.keyword, p));
            ASSERT_TRUE(r.ok()) << r.error;
            // There are three outcomes: No states neither name, Yes the law, and Hide in either
            // spelling the zero. For PROPAGATION with Hide that means four KT_Eqn12, one for each
            // of the 2 x 2 monomer pairs, and no KT_Eqn13.
            const bool off = std::string(value) == "No";
            const bool hidden = !off && std::string(value) != "Yes";
            EXPECT_EQ(r.Count(row.zero), hidden ? row.count : 0) << row.keyword << " " << value;
            EXPECT_EQ(r.Count(row.law), hidden || off ? 0 : row.count) << row.keyword << " " << value;
        }
}

TEST(FrMech2, InhibitionFollowsItsOwnSwitchNotTheAgents)
{
    // In the first row KT_Eqn21 must still appear twice, once per monomer; a statement that looked
    // at the CHAT-AGENT switch would give KT_Eqn19 there. With inhibition off only KT_Eqn23 is
    // left of the group.
    const struct {
        const char* what;
        Pairs extra;
        std::vector<const char*> names;
    } rows[] = {{"agent transfer hidden", {{Switch("CHAT-AGENT"), "Hide"}}, {"KT_Eqn21", "KT_Eqn21", "KT_Eqn22"}},
                {"inhibition hidden", {{Switch("INHIBITION"), "Hide"}}, {"KT_Eqn19", "KT_Eqn19", "KT_Eqn20"}},
                {"no inhibition", {{Switch("INHIBITION"), "No"}}, {"KT_Eqn23"}}};
    for (const auto& row : rows) {
        Pairs p = Every("Yes");
        p.insert(p.end(), row.extra.begin(), row.extra.end());
        std::vector<std::string> group;
        // The names are compared as text, and KT_Eqn2 sorts between KT_Eqn19 and KT_Eqn23. The
        // length of eight keeps it out and lets the two-digit numbers through.
        for (auto& n : Names(Config(row.what, p)))
            if (n >= "KT_Eqn19" && n <= "KT_Eqn23" && n.size() == 8) group.push_back(n);
        EXPECT_EQ(group, std::vector<std::string>(row.names.begin(), row.names.end())) << row.what;
    }
}

TEST(FrMech2, WorkedExamplesCountTheirInstances)
{
    Pairs p = Roles();
    p.push_back({Switch("PROPAGATION"), "Yes"});
    ModelRun r(kModel, Config("propagation", p));
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<std::string> moments;
    for (auto& [i, res] : r.Residuals()) {
        const int n = std::atoi(res.first.c_str() + 6);
        if (n >= 53 && n <= 64) moments.push_back(res.first);
    }
    EXPECT_EQ(moments, (std::vector<std::string>{"KT_Eqn53", "KT_Eqn54", "KT_Eqn55", "KT_Eqn55", "KT_Eqn56", "KT_Eqn57",
                                                 "KT_Eqn57", "KT_Eqn61", "KT_Eqn62", "KT_Eqn62", "KT_Eqn64", "KT_Eqn64"}));
    EXPECT_EQ(r.Count("KT_Eqn13"), 4);
    const std::string out = kt_test::OwnBlock(r);
    // The rate law token for token: 0.0001 real, the two 1 integers, the gel factor last.
    EXPECT_NE(out.find("KT_Eqn13 g+6: Minus Times 1e-06 K_CP(\"CP\",\"A\",\"B\") Times 0.0036 Times Times "
                       "FR.K0_CP(\"CP\",\"A\",\"B\") Exp Negate Times Divide Plus FR.AE_CP(\"CP\",\"A\",\"B\") Times "
                       "1e-04 Times P FR.AV_CP(\"CP\",\"A\",\"B\") RGAS Minus Divide 1 TK Divide 1 "
                       "FR.TR_CP(\"CP\",\"A\",\"B\") GF(0)\n"),
              std::string::npos)
        << out;
}

TEST(FrMech2, CrossPropagationAndLongBranchesStateTheirTerms)
{
    Pairs p = Roles();
    p.insert(p.end(), {{Switch("PROPAGATION"), "Yes"}, {Switch("CHAT-POL"), "Yes"},
                       {"POLYATTSEL", "{ZMOM,SFLOW,TMOM,LSMOM,LCB}"}});
    const std::string out = Own(Config("cross", p));
    // Two monomers: a, b and c != a over the unused last loop give eight halves.
    const std::string q = ListingLine(out, "KT_Eqn66 g+26:");
    // With one propagation code the loops run 2 x 2 x 1 x 2 = 8 times: the loop over c skips a and
    // so has one turn, and the last loop only repeats the term.
    size_t halves = 0;
    for (size_t at = q.find("Times 0.5 "); at != std::string::npos; at = q.find("Times 0.5 ", at + 1)) ++halves;
    EXPECT_EQ(halves, 8u) << q;
    // The mirror element: K_CP(p, b, c) with b the chain's end, c the other monomer.
    EXPECT_NE(q.find("Times 0.5 Plus Times Times K_CP(\"CP\",\"A\",\"A\") CONC(\"A\") Times MU1(\"B\") FEG(\"A\") "
                     "Times Times K_CP(\"CP\",\"A\",\"B\") CONC(\"B\") Times MU1(\"A\") FEG(\"A\")"),
              std::string::npos)
        << q;
    // The whole line is compared. The first monomer of K_CTP goes with MU0 and the second with
    // LAM1, so the A,B and B,A terms are not interchangeable.
    EXPECT_EQ(ListingLine(out, "KT_Eqn72 g+31:"),
              "KT_Eqn72 g+31: Minus Times 0.001 RSCALAR(\"LCB\") Times Divide 0.001 POLSCALES(\"LCB\") Sigma "
              "Times Times K_CTP(\"CTP\",\"A\",\"A\") MU0(\"A\") LAM1(\"A\") "
              "Times Times K_CTP(\"CTP\",\"A\",\"B\") MU0(\"A\") LAM1(\"B\") "
              "Times Times K_CTP(\"CTP\",\"B\",\"A\") MU0(\"B\") LAM1(\"A\") "
              "Times Times K_CTP(\"CTP\",\"B\",\"B\") MU0(\"B\") LAM1(\"B\") End");
}

// The live segment flow's transfer to polymer groups as it is written: (K_CTP LAM2) (SFRAC MU0).
TEST(FrMech2, SegmentFlowTransferToPolymerGroupsTheRateWithLam2)
{
    Pairs p = Roles(1);
    p.insert(p.end(), {{Switch("CHAT-POL"), "Yes"}, {"POLYATTSEL", "{ZMOM,SFLOW,LSFLOW}"}, {"POLYMER", "{P}"}});
    const std::string q = ListingLine(Own(Config("segment flow", p)), "KT_Eqn59 ");
    // Any grouping of these four factors has the same value up to rounding; what is fixed here is
    // the order of the tokens. One monomer keeps the sum to a single pair.
    EXPECT_NE(q.find(" Times Times K_CTP(\"CTP\",\"A\",\"A\") LAM2 Times SFRAC(\"A\") MU0(\"A\") "), std::string::npos) << q;
}

TEST(FrMech2, TheDistributionDividesByAGuardedPropagationRate)
{
    Pairs p = Roles();
    p.push_back({"DISTRIBUTION", "on"});
    const std::string out = Own(Config("distribution", p));
    // No type is on, so both sums are empty. The divisor is then 1e-10 and not 0: 10000 / 1e-10 =
    // 1e14, and times the empty sum that gives 0, where a bare 0 / 0 would make the residual not a
    // number.
    EXPECT_NE(out.find("KT_Eqn76 g+34: Minus Times 10000.0 BETA Times Divide 10000.0 Plus 1e-10 Sigma End Sigma End\n"),
              std::string::npos)
        << out;
    // Nothing propagates: the parameters stay finite.
    ModelRun r(kModel, Config("distribution", p));
    EXPECT_TRUE(std::isfinite(r.Residual("KT_Eqn75")));
    EXPECT_TRUE(std::isfinite(r.Residual("KT_Eqn76")));
}

TEST(FrMech2, AMissingScaleOrGelElementFailsBothPasses)
{
    const struct {
        const char* what;
        Pairs sets;
    } rows[] = {{"no SFLOW scale", {{"FR", "FR"}, {"POLYATTSEL", "{ZMOM}"}}},
                {"no ZMOM scale", {{"FR", "FR"}, {"POLYATTSEL", "{SFLOW}"}}}};
    for (const auto& row : rows) {
        ModelRun r(kModel, Config(row.what, row.sets, {"A"}));
        ASSERT_TRUE(r.ok()) << r.error;
        // The run as a whole succeeds and r.ok() holds; the missing element shows in the model's
        // two pass results, and both have to be -1.
        EXPECT_EQ(r.top().countResult, -1) << row.what;
        EXPECT_EQ(r.top().symbolicResult, -1) << row.what;
    }
}

TEST(FrMech2, SpecialInitiationExponentsDecideTheCoinitiatorsRate)
{
    // Null exponents: no special-initiation monomer at all, an empty sum.
    const struct {
        const char* a;
        const char* b;
        const char* name;
    } rows[] = {{"1.5", "0.5", "KT_Eqn6"},
                {"0.0", "0.0", "KT_Eqn7"},
                {"0.000005", "0.000005", "KT_Eqn7"},
                {nullptr, nullptr, "KT_Eqn7"}};
    // The exponents add up to 2, 0, 1e-05 and an empty sum. That 1e-05 still gives KT_Eqn7 shows
    // that the choice is made with a tolerance, not by comparing with exact zero.
    for (const auto& row : rows) {
        Pairs p = Roles();
        p.push_back({Switch("INIT-SP"), "Yes"});
        // Roles supplies one special-initiation monomer. The rows with exponents raise N_SI to 2
        // and add B, so both exponents enter the sum; the null row takes the count and the name
        // out again.
        if (row.a)
            p.insert(p.end(), {{"FR.N_SI", "2"}, {"FR.MONSI(2)", "B"}, {"FR.A_SI(\"A\")", row.a}, {"FR.A_SI(\"B\")", row.b}});
        else
            std::erase_if(p, [](const auto& e) { return e.first == "FR.N_SI" || e.first == "FR.MONSI(1)"; });
        const char* what = row.a ? row.a : "no monomer";
        ModelRun r(kModel, Config(row.name, p));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.Count(row.name), 1) << what;
        auto* m = dynamic_cast<KT_FRMECH2*>(r.model());
        ASSERT_NE(m, nullptr);
        KT_StringSetIter it(m->POLYMER.v());
        EXPECT_DOUBLE_EQ(m->Sigma128600552(it), row.a ? std::atof(row.a) + std::atof(row.b) : 0.0) << what;
    }
}

// Values in the solver's units: the rate law balances at its Arrhenius value.
TEST(FrMech2, RateLawBalancesAtItsArrheniusValue)
{
    Pairs p = Roles();
    p.push_back({Switch("PROPAGATION"), "Yes"});
    ModelRun r(kModel, Config("law", p));
    const double k0 = 2.0e7, ae = 0.02, av = 0.001, pr = 1.0, rgas = 8.31439e-06, tk = 350.0, tr = 320.0, gf = 0.5;
    // TK is above TR, so 1/350 - 1/320 = -0.000268 is negative and the exponent comes out at
    // +0.644. The exponential is then about 1.90, and 3600 x 2e7 x 1.90 x 0.5 puts k at about
    // 6.86e10.
    const double k = 3600.0 * k0 * std::exp(-((ae + 0.0001 * pr * av) / rgas * (1 / tk - 1 / tr))) * gf;
    const std::string cp = "(\"CP\",\"A\",\"B\")";
    // The residual holds 1e-06 K_CP, so the tolerance of 1e-15 k amounts to a relative error of
    // 1e-9. The extra check halves GF(0), to see that the law uses the factor.
    kt_test::ExpectBalanced(r,
                            {{"FR.K0_CP" + cp, kt_test::Num(k0)},
                             {"FR.AE_CP" + cp, kt_test::Num(ae)},
                             {"FR.AV_CP" + cp, kt_test::Num(av)},
                             {"FR.TR_CP" + cp, kt_test::Num(tr)},
                             {"P", kt_test::Num(pr)},
                             {"TK", kt_test::Num(tk)},
                             {"GF(0)", kt_test::Num(gf)},
                             {"K_CP" + cp, kt_test::Num(k)}},
                            {Check("KT_Eqn13", 1, {{"GF(0)", "0.25"}})}, 1e-15 * k);
}

// One monomer, termination and initiation only: SMU0 is sqrt(Ri / kt) without an inhibitor.
TEST(FrMech2, RadicalRootBalancesAtTheQuasiSteadyState)
{
    Pairs p = Roles(1);
    p.insert(p.end(), {{Switch("INIT-DEC"), "Yes"}, {Switch("TERM-COMB"), "Yes"}});
    ModelRun r(kModel, Config("root", p));
    const double kd = 2.0, conc = 0.5, nrad = 2.0, eff = 0.6, kt = 1.0e4;
    // This is 2 x 0.6 x 2 x 0.5 = 1.2, and sqrt(1.2 / 1e4) is about 0.01095. GF(0) and FEG("A")
    // are set to 1 below, so they drop out of the formula.
    const double ri = nrad * eff * kd * conc;
    const double smu0 = std::sqrt(ri / kt);
    kt_test::ExpectBalanced(r,
                            {{"K_ID(\"ID\",\"I\")", kt_test::Num(kd)},
                             {"CONC(\"I\")", kt_test::Num(conc)},
                             {"FR.NRAD(\"I\")", kt_test::Num(nrad)},
                             {"FR.EFF(\"I\")", kt_test::Num(eff)},
                             {"GF(0)", "1"},
                             {"FEG(\"A\")", "1"},
                             {"K_TC(\"TC\",\"A\",\"A\")", kt_test::Num(kt)},
                             {"SMU0", kt_test::Num(smu0)}},
                            {Check("KT_Eqn56", {{"SMU0", kt_test::Num(2 * smu0)}})}, 1e-6);
}

// Chain initiation consumes the primary radicals as fast as decomposition forms them; the monomer
// concentrations carry the small offset EPSMON.
TEST(FrMech2, PrimaryRadicalsBalanceInitiationAgainstDecomposition)
{
    Pairs p = Roles();
    p.insert(p.end(), {{Switch("INIT-DEC"), "Yes"}, {Switch("CHAIN-INI"), "Yes"}});
    ModelRun r(kModel, Config("primary", p));
    const double kci[] = {2.0, 3.0}, conc[] = {0.4, 0.6}, epsmon = 1e-05;
    const double formed = 2.0 * 0.6 * 0.5 * 2.0 * 0.5;  // NRAD EFF GF K_ID CONC(I)
    // Here formed is 0.6 and the divisor 2 x 0.40001 + 3 x 0.60001 = 2.60005, so conr is about
    // 0.23076. The check raises EPSMON to 0.01, which lifts the divisor to 2.65.
    const double conr = formed / (kci[0] * (conc[0] + epsmon) + kci[1] * (conc[1] + epsmon));
    kt_test::ExpectBalanced(r,
                            {{"K_CI(\"CI\",\"A\")", kt_test::Num(kci[0])},
                             {"K_CI(\"CI\",\"B\")", kt_test::Num(kci[1])},
                             {"CONC(\"A\")", kt_test::Num(conc[0])},
                             {"CONC(\"B\")", kt_test::Num(conc[1])},
                             {"EPSMON", kt_test::Num(epsmon)},
                             {"FR.NRAD(\"I\")", "2"},
                             {"FR.EFF(\"I\")", "0.6"},
                             {"GF(0)", "0.5"},
                             {"K_ID(\"ID\",\"I\")", "2"},
                             {"CONC(\"I\")", "0.5"},
                             {"CONR", kt_test::Num(conr)}},
                            {Check("KT_Eqn43", {{"EPSMON", "0.01"}})}, 1e-8);
}


// The sum members, each with the loop around its sum at its first element.
struct SumMember {
    const char* name;
    int equation;
    // Counts the equation's sums from 1; the test subtracts 1 before it indexes.
    int position;
    // The member's value; false when it moved the iterator it was handed.
    std::pair<double, bool> (*call)(KT_FRMECH2&, KT_FRGLOBAL2&);
};
// These three macros turn each row of frmech2_sums.def into one SumMember. The variadic tail
// swallows further columns of a row, and the lambdas must stay without captures because call is a
// plain function pointer. With no iterator to move, this form reports true.
#define KT_FR2SUM0(NAME, EQUATION, POSITION, ...) \
    {#NAME, EQUATION, POSITION, [](KT_FRMECH2& m, KT_FRGLOBAL2&) { return std::pair(m.NAME(), true); }},
// A new iterator stands before its first element, so Next has to run before the member can read a
// current one. The position is noted before the call and compared after it.
#define KT_FR2SUM1(NAME, SET, EQUATION, POSITION, ...)                           \
    {#NAME, EQUATION, POSITION, [](KT_FRMECH2& m, KT_FRGLOBAL2& fr) {            \
         KT_StringSetIter it(fr.SET.v());                                        \
         it.Next();                                                              \
         const int at = it.Position();                                           \
         const double v = m.NAME(it);                                            \
         return std::pair(v, it.Position() == at);                               \
     }},
// Two separate iterators are needed even if both walk the same set, because each keeps its own
// position.
#define KT_FR2SUM2(NAME, SET, SET2, EQUATION, POSITION, ...)                     \
    {#NAME, EQUATION, POSITION, [](KT_FRMECH2& m, KT_FRGLOBAL2& fr) {            \
         KT_StringSetIter it(fr.SET.v()), it2(fr.SET2.v());                      \
         it.Next();                                                              \
         it2.Next();                                                             \
         const int at = it.Position(), at2 = it2.Position();                     \
         const double v = m.NAME(it, it2);                                       \
         return std::pair(v, it.Position() == at && it2.Position() == at2);      \
     }},
const SumMember kSumMembers[] = {
#include "frmech2_sums.def"
};
#undef KT_FR2SUM0
#undef KT_FR2SUM1
#undef KT_FR2SUM2

// The members are the library's exported interface: 120 of them, numbered in rising order but for
// the co-initiator test's sum (third, smallest) and the holder placed after the two sums it contains.
TEST(FrMech2, SumMembersStandInTheirExportedOrder)
{
    std::vector<std::string> names;
    for (const auto& s : kSumMembers) names.emplace_back(s.name);
    ASSERT_GE(names.size(), 2u);
    // Sigma128600552 is not in the table and has its own test above, so it is put in by hand at
    // its place as the third member. The size check before this keeps begin() + 2 inside the
    // vector.
    names.insert(names.begin() + 2, "Sigma128600552");
    ASSERT_EQ(names.size(), 120u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    auto number = [&](size_t i) { return std::stoll(names[i].substr(5)); };
    auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
    const auto holder = at("Sigma193785720");
    EXPECT_EQ(at("Sigma193786592"), holder - 2);
    EXPECT_EQ(at("Sigma193787400"), holder - 1);
    for (size_t i = 1; i < names.size(); ++i) {
        // Step i compares members i - 1 and i, so each member out of order spoils two steps: 2 and
        // 3 for the small one, holder and holder + 1 for the holder.
        if (i == 2 || i == 3 || static_cast<long>(i) == holder || static_cast<long>(i) == holder + 1) continue;
        EXPECT_LT(number(i - 1), number(i)) << names[i - 1] << " before " << names[i];
    }
    // These three comparisons bridge the skipped steps. The holder's 193785720 is below its inner
    // 193786592 and 193787400, so it is compared with the member before those two.
    EXPECT_LT(number(1), number(3));
    EXPECT_LT(number(holder - 3), number(holder));
    EXPECT_LT(number(holder - 1), number(holder + 1));
    for (size_t i = 0; i < names.size(); ++i)
        if (i != 2) {
            EXPECT_LT(number(2), number(i));
        }
}

// Every type and attribute on, two monomers, every operand its own value: each member gives what
// the evaluator gives for its sum in the first instance of its equation, and leaves the caller's
// iterator where it stood. Without the live-end flows the moment statements take their other form,
// so a member is checked in the first configuration that states its equation.
TEST(FrMech2, SumMembersEqualTheirSums)
{
    std::set<std::string> checked;
    for (const char* atts : {"{ZMOM,SFLOW,LEFLOW,LSFLOW,TMOM,LSMOM,SMOM,LCB,SCB}", "{ZMOM,SFLOW,TMOM,SMOM,LCB,SCB}"}) {
        Pairs p = Every("Yes");
        p.insert(p.end(), {{"POLYATTSEL", atts}, {"FR.SEGMENTS", "{SA,SB}"}, {"FR.SEGMON(\"A\")", "SA"},
                           {"FR.SEGMON(\"B\")", "SB"}, {"DISTRIBUTION", "On"}, {"FR.A_SI(\"A\")", "1.5"}});
        ModelRun r(kModel, Config("sums", p));
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.problems(), "");
        Pairs values;
        int n = 0;
        // The formula gives 1.0, 3.25, 3.125 and so on: 37 n mod 19 runs through 19 values, so
        // neighbouring operands differ and all these values lie from 1.0 to 3.25.
        for (const std::string& o : kt_test::Operands(r))
            values.push_back({o, o.rfind("FR.NRAD", 0) == 0 ? "2" : kt_test::Num(1.0 + (n++ * 37 % 19) / 8.0)});
        r.Values(values);
        auto& m = *static_cast<KT_FRMECH2*>(r.model());
        auto* fr = kt::ptr(m.FR);
        ASSERT_NE(fr, nullptr);
        for (const auto& s : kSumMembers) {
            const std::string equation = "KT_Eqn" + std::to_string(s.equation);
            const auto instances = r.Indices(equation);
            // A member already compared in the first configuration is not repeated, and one whose
            // equation is not stated there waits for the second.
            if (checked.count(s.name) || instances.empty()) continue;
            // The first instance belongs to the first element of the enclosing loops, which is
            // where call puts its iterators.
            const auto sums = r.run->Sums(r.model(), instances[0]);
            ASSERT_GE(static_cast<int>(sums.size()), s.position) << s.name << " of " << equation;
            const double expected = sums[static_cast<size_t>(s.position - 1)];
            const auto [value, unmoved] = s.call(m, *fr);
            EXPECT_NEAR(value, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << s.name << " of " << equation;
            EXPECT_NE(expected, 0.0) << s.name << ": a sum over nothing proves little";
            EXPECT_TRUE(unmoved) << s.name;
            checked.insert(s.name);
        }
    }
    // Skipping is silent in the loop, so this count catches a member whose equation neither
    // configuration states.
    EXPECT_EQ(checked.size(), std::size(kSumMembers));
}

// A loop over the other monomers is empty with one monomer; without termination codes the holder
// still calls its inner members for every pair of chain ends and adds nothing.
TEST(FrMech2, SumsOverNoOtherMonomerOrNoTerminationAreZero)
{
    ModelRun one(kModel, Config("one monomer", Every("Yes", Roles(1))));
    ASSERT_TRUE(one.ok()) << one.error;
    auto& m = *static_cast<KT_FRMECH2*>(one.model());
    auto* fr = kt::ptr(m.FR);
    ASSERT_NE(fr, nullptr);
    KT_StringSetIter a(fr->MONSET.v()), p(fr->CPSET.v());
    ASSERT_TRUE(a.Next() && p.Next());
    EXPECT_EQ(m.Sigma193709840(a, p), 0.0);
    EXPECT_EQ(m.Sigma193780816(), 0.0);

    Pairs sets = Every("Yes");
    sets.insert(sets.end(), {{Switch("TERM-COMB"), "No"}, {Switch("TERM-DIS"), "No"}});
    ModelRun none(kModel, Config("no termination", sets));
    ASSERT_TRUE(none.ok()) << none.error;
    // These operands are non-zero, so that a result of 0 points to the missing termination terms
    // and not to zero factors.
    none.Values({{"MU2", "2"}, {"FEG(\"A\")", "0.5"}, {"FEG(\"B\")", "0.5"}, {"MU0(\"A\")", "3"}, {"MU0(\"B\")", "4"}});
    auto& n = *static_cast<KT_FRMECH2*>(none.model());
    auto* nfr = kt::ptr(n.FR);
    ASSERT_NE(nfr, nullptr);
    ASSERT_EQ(SetElementCount(nfr->TCSET.v()), 0);
    ASSERT_EQ(SetElementCount(nfr->TDSET.v()), 0);
    EXPECT_EQ(n.Sigma193785720(), 0.0);
}

}  // namespace
