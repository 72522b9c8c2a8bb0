// The free-radical mechanism over a reaction set of the run: its configurations, the instances
// each statement makes, the forms it sends and the moment balances it states.
#include "frmech.h"
#include "kt_journal.h"
#include "model_run.h"

#include <cmath>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace {

using kt_test::Check;
using kt_test::ListingLine;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

// Appends rather than replaces, so a key may stand twice in the result. The tests use it to
// override: Everything() states CHAT-POL as "Yes" and a later pair states "No", which works
// because the last pair for a key counts. Keep overrides in `more`, not in `base`.
Pairs With(Pairs base, const Pairs& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Everything() switches exactly these reaction types and the configuration sweep hides them one by
// one, so a reaction type added to the mechanism has to be added here to be exercised by either.
const char* const kKeywords[] = {"INIT-DEC", "INIT-SP",  "CHAIN-INI", "PROPAGATION", "CHAT-MON", "CHAT-AGENT", "TERM-COMB",
                                 "TERM-DIS", "INIT-CAT", "CHAT-POL",  "CHAT-SOL",    "B-SCISSION", "SC-BRANCH", "INHIBITION"};

// Every role filled once (monomers M1.. as asked), every reaction type switched to `types`.
Pairs Everything(int monomers = 2, const char* types = "Yes")
{
    // Each count attribute goes with its indexed members: FR.NAG "1" with FR.AGENT(1). A test that
    // adds a second agent must raise the count as well as state FR.AGENT(2), and a count of 0
    // drops a role although its member is still stated.
    Pairs p{{"FR", "FR"},
            {"POLYATTSEL", "{ZMOM,SFLOW}"},
            {"POLYMER", "{P}"},
            {"FR.INITIATOR(1)", "I"},
            {"FR.NCINI", "1"},
            {"FR.COINITIATOR(1)", "C"},
            {"FR.NAG", "1"},
            {"FR.AGENT(1)", "AG"},
            {"FR.NINH", "1"},
            {"FR.INHIBITOR(1)", "H"},
            {"FR.NSOL", "1"},
            {"FR.SOLVENT(1)", "S"},
            {"FR.NCAT", "1"},
            {"FR.CATALYST(1)", "K"},
            {"FR.NMON", std::to_string(monomers)}};
    // Indices start at 1. Config's default component list ends at M3, so asking for more than
    // three monomers also needs a longer list there.
    for (int k = 1; k <= monomers; ++k) p.push_back({"FR.MONOMER(" + std::to_string(k) + ")", "M" + std::to_string(k)});
    // M1 is the one monomer with special initiation, and its exponent FR.A_SI is left unstated.
    // Tests that need the other form of that rate state the exponent themselves.
    p.push_back({"FR.N_SI", "1"});
    p.push_back({"FR.MONSI(1)", "M1"});
    for (const char* k : kKeywords) p.push_back({std::string("FR.REACTION(\"") + k + "\")", types});
    return p;
}

// The default components cover the roles Everything() fills, plus X, which has a role just where a
// test names it, as in the polymer set {P,X}. With fewer than three monomers the unused ones stay
// in the run as components without a role.
ModelConfig Config(std::string what, Pairs sets, std::vector<std::string> comps = {"I", "C", "M1", "M2", "M3", "AG", "H",
                                                                                  "S", "K", "P", "X"})
{
    ModelConfig c = kt_test::MakeConfig(std::move(what), std::move(comps), std::move(sets));
    // Binds the name FR to a structure of type FRGLOBAL. The pairs whose keys start with "FR."
    // address that structure, so they depend on this line.
    c.structures = {{"FR", "FRGLOBAL"}};
    return c;
}

TEST(FrMech, ConformsInEveryConfiguration)
{
    // The named configurations aim at empty sets, missing polymers and combinations of switches;
    // the loops below add the regular sweeps. The override pairs come after Everything()'s own,
    // which is what lets a single "No" take effect.
    std::vector<ModelConfig> configs{
        Config("an empty reaction set", {{"FR", "FR"}, {"POLYATTSEL", "{ZMOM,SFLOW}"}}, {"A", "B", "C"}),
        Config("no components", {{"FR", "FR"}, {"POLYATTSEL", "{ZMOM,SFLOW}"}}, {}),
        Config("every attribute, LEFLOW and LSFLOW carried",
               With(Everything(), {{"POLYATTSEL", "{ZMOM,SFLOW,SMOM,TMOM,LSMOM,LCB,SCB,LEFLOW,LSFLOW}"}})),
        Config("TMOM without LSMOM", With(Everything(), {{"POLYATTSEL", "{ZMOM,SFLOW,TMOM}"}})),
        Config("no transfer to polymer, agents or inhibition",
               With(Everything(), {{"FR.REACTION(\"CHAT-POL\")", "No"}, {"FR.REACTION(\"CHAT-AGENT\")", "No"},
                                   {"FR.REACTION(\"INHIBITION\")", "No"}})),
        Config("no chain initiation", With(Everything(), {{"FR.REACTION(\"CHAIN-INI\")", "No"}})),
        Config("two polymers", With(Everything(), {{"POLYMER", "{P,X}"}})),
        Config("no polymer", With(Everything(), {{"POLYMER", "{}"}})),
        Config("special initiation stated", With(Everything(), {{"FR.A_SI(\"M1\")", "1.0"}})),
        Config("distribution on", With(Everything(), {{"DISTRIBUTION", "On"}})),
        Config("distribution on, no propagation", With(Everything(), {{"DISTRIBUTION", "On"}, {"FR.REACTION(\"PROPAGATION\")", "No"}})),
    };
    for (int n = 1; n <= 3; ++n) configs.push_back(Config(std::to_string(n) + " monomers", Everything(n)));
    // Hide comes in two spellings, so the lower-case form goes through the same comparison as the
    // capitalised one.
    for (const char* type : {"No", "Yes", "Hide", "hide"}) configs.push_back(Config(std::string("every type ") + type, Everything(2, type)));
    // Hides one reaction type while the other thirteen stay at "Yes", so a mismatch points at the
    // type named in the configuration's title.
    for (const char* k : kKeywords)
        configs.push_back(Config(std::string(k) + " hidden", With(Everything(), {{std::string("FR.REACTION(\"") + k + "\")", "Hide"}})));
    // ZMOM and SFLOW stay in each selection because the equations name them whatever else is
    // chosen; the attribute under test is added as the third.
    for (const char* att : {"SMOM", "TMOM", "LSMOM", "LCB", "SCB", "LEFLOW", "LSFLOW"})
        configs.push_back(Config(std::string("with ") + att, With(Everything(), {{"POLYATTSEL", std::string("{ZMOM,SFLOW,") + att + "}"}})));
    for (const auto& c : configs) kt_test::ExpectConforms("FRMECH", c);
}

// Alone over an empty reaction set: the ordinals that find their element and the instances that
// need none; without the two attributes its equations always name, both passes fail.
TEST(FrMech, AloneOverAnEmptyReactionSet)
{
    ModelRun r("FRMECH", Config("empty", {{"FR", "FR"}, {"POLYATTSEL", "{ZMOM,SFLOW}"}}, {"A", "B", "C"}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    std::vector<int> expected;
    // Gives 40 ordinals: 1 to 19, 27 to 29, 62 to 71 and 74 to 81. The gaps are the assignments
    // that find no element when the reaction sets are empty.
    for (int n = 1; n <= 81; ++n)
        if (n <= 19 || (n >= 27 && n <= 29) || (n >= 62 && n <= 71) || n >= 74) expected.push_back(n);
    std::vector<int> ordinals = kt_test::AssignmentOrdinals(kt_test::OwnBlock(r));
    // std::unique merges neighbours only. A statement repeated over several elements shrinks to
    // one entry, but an ordinal that came back later would survive and fail the comparison, so the
    // order of the assignments is checked too.
    ordinals.erase(std::unique(ordinals.begin(), ordinals.end()), ordinals.end());
    EXPECT_EQ(ordinals, expected);
    std::string names;
    // "KT_Eqn" has six characters, so substr(6) leaves the number. These are the numbers in the
    // equations' names, not the ordinals above: 46 and 47 are expected here though neither is an
    // expected ordinal. With components A, B and C, names 1, 2 and 80 come three times.
    for (auto& [i, res] : r.Residuals()) names += res.first.substr(6) + " ";
    EXPECT_EQ(names, "1 1 1 2 2 2 46 47 49 60 62 67 74 80 80 80 ");

    // POLYATTSEL is left out, so ZMOM and SFLOW cannot be found; the count pass and the symbolic
    // pass must each report -1.
    ModelRun bare("FRMECH", Config("no attributes", {{"FR", "FR"}}, {"A", "B", "C"}));
    EXPECT_EQ(bare.top().countResult, -1);
    EXPECT_EQ(bare.top().symbolicResult, -1);
}

// Instances per statement name in the configurations the edge cases name.
TEST(FrMech, InstancesFollowTheSetsAndSwitches)
{
    // S moves from solvent to second agent. FR.NSOL goes to 0 because Everything() has already
    // made S a solvent, and it would otherwise hold both roles.
    const Pairs twoAgents = {{"FR.NAG", "2"}, {"FR.AGENT(2)", "S"}, {"FR.NSOL", "0"}};
    // Counts are per statement name, and a 0 asserts that the alternative statement is absent.
    // With two agents and two monomers KT_Eqn20 stands 2 x 2 = 4 times and KT_Eqn21 once per
    // agent. The special initiation cases fix the boundary: an exponent of 1e-05 still gives
    // KT_Eqn10, and only a larger one such as 2e-05 gives KT_Eqn9.
    const struct {
        const char* what;
        Pairs sets;
        std::vector<std::pair<std::string, int>> counts;
    } cases[] = {
        {"two agents: per agent two constants, then the rate", With(Everything(), twoAgents),
         {{"KT_Eqn20", 4}, {"KT_Eqn21", 2}, {"KT_Eqn18", 0}}},
        {"agents hidden", With(With(Everything(), twoAgents), {{"FR.REACTION(\"CHAT-AGENT\")", "Hide"}}),
         {{"KT_Eqn18", 4}, {"KT_Eqn19", 2}, {"KT_Eqn23", 2}, {"KT_Eqn24", 1}, {"KT_Eqn25", 0}}},
        {"inhibition hidden changes nothing", With(Everything(), {{"FR.REACTION(\"INHIBITION\")", "Hide"}}),
         {{"KT_Eqn25", 2}, {"KT_Eqn26", 1}, {"KT_Eqn23", 0}}},
        {"special initiation below RMIN", Everything(), {{"KT_Eqn8", 1}, {"KT_Eqn10", 1}, {"KT_Eqn9", 0}}},
        {"special initiation at RMIN", With(Everything(), {{"FR.A_SI(\"M1\")", "1e-05"}}), {{"KT_Eqn10", 1}, {"KT_Eqn9", 0}}},
        {"special initiation above RMIN", With(Everything(), {{"FR.A_SI(\"M1\")", "2e-05"}}), {{"KT_Eqn9", 1}, {"KT_Eqn10", 0}}},
        {"special initiation hidden", With(Everything(), {{"FR.REACTION(\"INIT-SP\")", "Hide"}}), {{"KT_Eqn6", 1}, {"KT_Eqn7", 1}}},
        {"no special initiation", With(Everything(), {{"FR.REACTION(\"INIT-SP\")", "No"}}), {{"KT_Eqn11", 1}, {"KT_Eqn8", 0}}},
        {"LEFLOW, two monomers, one polymer", With(Everything(), {{"POLYATTSEL", "{ZMOM,SFLOW,LEFLOW}"}}),
         {{"KT_Eqn56", 2}, {"KT_Eqn57", 2}, {"KT_Eqn58", 2}, {"KT_Eqn59", 0}, {"KT_Eqn62", 0}}},
        {"one monomer", Everything(1), {{"KT_Eqn55", 1}, {"KT_Eqn54", 0}, {"KT_Eqn69", 1}, {"KT_Eqn68", 0}, {"KT_Eqn59", 0}}},
        {"three monomers, the last one left out", Everything(3), {{"KT_Eqn59", 2}, {"KT_Eqn54", 3}, {"KT_Eqn68", 3}}},
        {"TMOM without LSMOM", With(Everything(), {{"POLYATTSEL", "{ZMOM,SFLOW,TMOM}"}}),
         {{"KT_Eqn73", 1}, {"KT_Eqn77", 1}, {"KT_Eqn71", 0}, {"KT_Eqn53", 1}}},
        {"TMOM and LSMOM, two polymers", With(Everything(), {{"POLYATTSEL", "{ZMOM,SFLOW,TMOM,LSMOM}"}, {"POLYMER", "{P,X}"}}),
         {{"KT_Eqn71", 2}, {"KT_Eqn72", 1}, {"KT_Eqn73", 0}, {"KT_Eqn48", 2}, {"KT_Eqn51", 4}}},
        {"DISTRIBUTION on", With(Everything(), {{"DISTRIBUTION", "on"}}), {{"KT_Eqn81", 1}, {"KT_Eqn82", 1}}},
        {"no chain initiation: one KT_Eqn75 per monomer", With(Everything(), {{"FR.REACTION(\"CHAIN-INI\")", "No"}}),
         {{"KT_Eqn75", 2}, {"KT_Eqn13", 0}}},
        {"no transfer to polymer", With(Everything(), {{"FR.REACTION(\"CHAT-POL\")", "No"}}), {{"KT_Eqn51", 0}, {"KT_Eqn54", 0}}},
        {"a catalyst and an inert get zero rates", Everything(), {{"KT_Eqn2", 3}}},
    };
    // A run that cannot be built ends the whole test through ASSERT_TRUE, while a wrong count is
    // reported with its case and statement and the loop goes on.
    for (const auto& c : cases) {
        ModelRun r("FRMECH", Config(c.what, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.problems(), "") << c.what;
        for (const auto& [name, n] : c.counts) EXPECT_EQ(r.Count(name), n) << c.what << ": " << name;
    }
}

// Group g+8 with two agents, one agent code and two monomers: per agent the constants, then the rate.
TEST(FrMech, AgentBlockOrder)
{
    for (const char* types : {"Yes", "Hide"}) {
        ModelRun r("FRMECH", Config(types, With(Everything(2, types), {{"FR.NAG", "2"}, {"FR.AGENT(2)", "S"}, {"FR.NSOL", "0"}})));
        std::string names;
        // Keeps the equations whose listing line carries the tag of group g+8, in the order of the
        // residuals. The space after the number in the search text keeps "eq 1 " from matching
        // equation 10.
        for (auto& [i, res] : r.Residuals())
            if (ListingLine(r.run->Listing(), "eq " + std::to_string(i) + " ").find(" g+8:") != std::string::npos)
                names += res.first.substr(6) + " ";
        // The agent is the outer loop: two constants, one per monomer, then that agent's rate,
        // then the same for the second agent. Were the monomers outermost, the sequence would not
        // repeat as 20 20 21. Hidden types take KT_Eqn18 and KT_Eqn19 in the same order.
        EXPECT_EQ(names, std::string(types) == "Yes" ? "20 20 21 20 20 21 " : "18 18 19 18 18 19 ") << types;
    }
}

// Finds the n-th instance of a statement, counted from 0, and returns the text of its form after
// the ": " of its listing line. An instance that does not exist gives an empty string instead of
// an index past the end.
std::string Stream(ModelRun& r, const std::string& name, int n = 0)
{
    auto idx = r.Indices(name);
    if (n >= static_cast<int>(idx.size())) return "";
    std::string line = ListingLine(r.run->Listing(), "eq " + std::to_string(idx[n]) + " " + name + " ");
    return line.substr(line.find(": ") + 2);
}

TEST(FrMech, StreamsAsSent)
{
    ModelRun r("FRMECH", Config("all", Everything()));
    ASSERT_TRUE(r.ok()) << r.error;
    // The forms are in prefix order, each operator before its operands. Read out, this is 1e-06 K
    // - 0.0036 K0 exp(-(AE + 1e-04 P AV) / RGAS (1/TK - 1/TR)) GF. The two scale factors have the
    // ratio 3600, the same factor KT_Eqn5 below applies to an unscaled K_ID.
    EXPECT_EQ(Stream(r, "KT_Eqn15"),
              "Minus Times 1e-06 K_CP(\"CP\",\"M1\",\"M1\") Times 0.0036 Times Times FR.K0_CP(\"CP\",\"M1\",\"M1\") Exp "
              "Negate Times Divide Plus FR.AE_CP(\"CP\",\"M1\",\"M1\") Times 1e-04 Times P FR.AV_CP(\"CP\",\"M1\",\"M1\") "
              "RGAS Minus Divide 1 TK Divide 1 FR.TR_CP(\"CP\",\"M1\",\"M1\") GF(\"PROPAGATION\")");
    EXPECT_EQ(Stream(r, "KT_Eqn5"),
              "Minus K_ID(\"ID\",\"I\") Times 3600 Times Times FR.K0_ID(\"ID\",\"I\") Exp Negate Times Divide Plus "
              "FR.AE_ID(\"ID\",\"I\") Times 1e-04 Times P FR.AV_ID(\"ID\",\"I\") RGAS Minus Divide 1 TK Divide 1 "
              "FR.TR_ID(\"ID\",\"I\") GF(\"INITIATION\")");
    EXPECT_EQ(Stream(r, "KT_Eqn25").find("GF("), std::string::npos);
    // rfind(text, 0) == 0 asks whether the form starts with the text; it looks at position 0
    // alone. The checks written this way fix the scaling and the outer operators and leave the
    // long remainder free.
    EXPECT_EQ(Stream(r, "KT_Eqn45").rfind("Plus Plus Sigma", 0), 0u);
    EXPECT_EQ(Stream(r, "KT_Eqn48"), "Plus Times RATES(\"P\") MWS(\"P\") Minus CORR RPOLY");
    EXPECT_EQ(Stream(r, "KT_Eqn62").rfind("Minus Times 1e+08 SMU0 Times 1e+08 Divide Minus Sqrt Plus Plus EPS Times Sigma", 0), 0u);
    EXPECT_EQ(Stream(r, "KT_Eqn75").rfind("Minus Times 0.001 RSEG(", 0), 0u);
    // The first summand is the addition of primary radicals to the monomer. The run without chain
    // initiation below must have an empty sum, "Sigma End", at this same place, so the nesting of
    // the Plus operators does not change.
    EXPECT_NE(Stream(r, "KT_Eqn75").find("Plus Plus Plus Times Times K_CI(\"CI\",\"M1\") CONR CONC(\"M1\") Sigma"), std::string::npos);

    ModelRun noCi("FRMECH", Config("no CI", With(Everything(), {{"FR.REACTION(\"CHAIN-INI\")", "No"}})));
    EXPECT_NE(Stream(noCi, "KT_Eqn75").find("Plus Plus Plus Sigma End Sigma"), std::string::npos) << Stream(noCi, "KT_Eqn75");

    ModelRun on("FRMECH", Config("on", With(Everything(), {{"DISTRIBUTION", "On"}})));
    // The 1e-10 added to the sum in the divisor keeps the quotient finite when that sum is zero,
    // which DistributionWithoutPropagationStaysFinite relies on.
    EXPECT_EQ(Stream(on, "KT_Eqn81").rfind("Minus Times 10000.0 TAU Times Divide 10000.0 Plus 1e-10 Sigma", 0), 0u);

    // Eight cross combinations for two monomers: (n, m, k) with k not m, times the unused l.
    ModelRun second("FRMECH", Config("LSMOM", With(Everything(), {{"POLYATTSEL", "{ZMOM,SFLOW,TMOM,LSMOM}"}})));
    const std::string s = Stream(second, "KT_Eqn72");
    size_t halves = 0;
    // Counts each start of the halved term. For two monomers n and m give 2 x 2 choices and k is
    // then the other monomer, which makes 4; the two values of l double that to 8.
    for (size_t at = s.find("Times 0.5 Plus"); at != std::string::npos; at = s.find("Times 0.5 Plus", at + 1)) ++halves;
    EXPECT_EQ(halves, 8u);
    // Within a term the parts for (m, k) and (k, m) are added and halved. Both orders of a pair
    // occur in the sum, so the half keeps each product from counting twice.
    EXPECT_NE(s.find("Times 0.5 Plus Times Times K_CP(\"CP\",\"M1\",\"M1\") CONC(\"M1\") Times MU1(\"M2\") FEG(\"M1\") "
                     "Times Times K_CP(\"CP\",\"M1\",\"M2\") CONC(\"M2\") Times MU1(\"M1\") FEG(\"M1\")"),
              std::string::npos);
}

TEST(FrMech, ArrheniusLawAtItsReferenceTemperature)
{
    ModelRun r("FRMECH", Config("all", Everything()));
    // At TK = TR and no activation volume, L K = F K0 GF.
    const Pairs state{{"TK", "350"},        {"FR.TR_CP(\"CP\",\"M1\",\"M1\")", "350"}, {"P", "0"},
                      {"FR.K0_CP(\"CP\",\"M1\",\"M1\")", "5"}, {"FR.AE_CP(\"CP\",\"M1\",\"M1\")", "12"},
                      {"GF(\"PROPAGATION\")", "0.5"},           {"K_CP(\"CP\",\"M1\",\"M1\")", "9000"}};
    // TK = TR makes 1/TK - 1/TR zero and the exponential 1, whatever AE is. That leaves 3600 x 5 x
    // 0.5 = 9000, and in the scaled form 1e-06 x 9000 = 0.0036 x 2.5 = 0.009. At TK 360 the
    // exponent is no longer zero, so the same constant does not fit.
    kt_test::ExpectBalanced(r, state, {Check("KT_Eqn15", 0, {{"TK", "360"}})});
}

TEST(FrMech, LiveChainsAtTheQuasiSteadyState)
{
    ModelRun r("FRMECH", Config("one monomer", Everything(1)));
    ASSERT_EQ(r.problems(), "");
    const double ri = 2 * 0.6 * 1.0 * 0.5 * 0.01;  // NRAD EFF GF K_ID CONC(I)
    // Builds a state whose SMU0 is worked out from the same inhibition rate it states. The two
    // must stay together: changing K_CX or CONC(H) without recomputing l0 puts KT_Eqn62 out of
    // balance.
    auto state = [&](double kx, double inhConc) {
        const double term = 3.0 + 3.0;  // combination and disproportionation
        const double inh = kx * inhConc;
        // The positive root of term l0^2 + inh l0 - ri = 0. With inh = 0 it becomes sqrt(0.006 /
        // 6) = 0.0316. The other root is negative and cannot be a concentration.
        const double l0 = (std::sqrt(inh * inh + 4 * term * ri) - inh) / (2 * term);
        Pairs s{{"FEG(\"M1\")", "1"},         {"FR.NRAD(\"I\")", "2"},         {"FR.EFF(\"I\")", "0.6"},
                {"GF(\"INIT-EFF\")", "1"},    {"K_ID(\"ID\",\"I\")", "0.5"},    {"CONC(\"I\")", "0.01"},
                {"K_TC(\"TC\",\"M1\",\"M1\")", "3"}, {"K_TD(\"TD\",\"M1\",\"M1\")", "3"},
                {"K_CX(\"CX\",\"M1\",\"H\")", kt_test::Num(kx)}, {"CONC(\"H\")", kt_test::Num(inhConc)},
                {"K_SI(\"SI\",\"M1\",\"C\")", "0"}, {"SMU0", kt_test::Num(l0)}};
        return s;
    };
    // Without inhibition the familiar sqrt(Ri / kt); with an inhibitor stronger than the live
    // chains, the positive root.
    kt_test::ExpectBalanced(r, state(0, 0), {Check("KT_Eqn62", {{"SMU0", "1"}})}, 1e-6);
    // Here inh = 50 x 2 = 100, far above the termination term, and l0 comes to about ri / inh =
    // 0.006 / 100 = 6e-05. The root is then a small difference of two numbers near 100, which
    // costs digits.
    kt_test::ExpectBalanced(r, state(50.0, 2.0), {Check("KT_Eqn62", {{"SMU0", "1"}})}, 1e-6);
}

// The first moment at the quasi-steady state, one monomer: SMU1 = (Ri + kp M l0) / (kt l0), the
// primary radicals' addition to monomer standing for Ri.
TEST(FrMech, FirstMomentAtTheQuasiSteadyState)
{
    ModelRun r("FRMECH", Config("one monomer", Everything(1)));
    ASSERT_EQ(r.problems(), "");
    // l0 is simply given here and is not sqrt(ri / kt), about 0.0316; the balance of the first
    // moment takes SMU0 as an input, so any positive value serves. The result is (0.006 + 2 x 4 x
    // 0.03) / (6 x 0.03) = 0.246 / 0.18, about 1.367.
    const double ri = 0.006, kp = 2.0, kt = 6.0, mon = 4.0, l0 = 0.03;
    // CONR is ri / mon with K_CI at 1, so K_CI CONR CONC(M1) gives back ri = 0.0015 x 4 = 0.006.
    // The transfer constants are zero because the formula has no transfer term, and MU0(M1) equals
    // SMU0 because there is just one monomer.
    const Pairs state{{"FEG(\"M1\")", "1"},           {"ALPHA(\"M1\")", "0"},
                      {"SMU0", kt_test::Num(l0)},      {"K_TC(\"TC\",\"M1\",\"M1\")", "3"},
                      {"K_TD(\"TD\",\"M1\",\"M1\")", "3"}, {"K_CI(\"CI\",\"M1\")", "1"},
                      {"CONC(\"M1\")", kt_test::Num(mon)}, {"CONR", kt_test::Num(ri / mon)},
                      {"K_SI(\"SI\",\"M1\",\"C\")", "0"}, {"K_CTM(\"CTM\",\"M1\",\"M1\")", "0"},
                      {"K_CP(\"CP\",\"M1\",\"M1\")", kt_test::Num(kp)}, {"MU0(\"M1\")", kt_test::Num(l0)},
                      {"K_CTP(\"CTP\",\"M1\",\"M1\")", "0"}, {"SMU1", kt_test::Num((ri + kp * mon * l0) / (kt * l0))}};
    kt_test::ExpectBalanced(r, state, {Check("KT_Eqn67", {{"SMU1", "1"}})});
}

// Only the reaction types named switched on, every role still filled.
Pairs Only(int monomers, const char* attributes, std::initializer_list<const char*> types)
{
    // Starts with every type at "No" and then appends "Yes" for those asked for; the order
    // matters, since the later pair decides.
    Pairs p = With(Everything(monomers, "No"), {{"POLYATTSEL", attributes}});
    for (const char* k : types) p.push_back({std::string("FR.REACTION(\"") + k + "\")", "Yes"});
    return p;
}

// One monomer, chain initiation, propagation and termination at the quasi-steady state
// (Ri = kt l0^2, l1 = l0 (1 + nu), nu = kp M / (kt l0)): the rates of the chain count, the segment
// flow and the second moment give R0 R2 / R1^2 = (1 + 2 nu) / (1 + nu) by disproportionation,
// (3 nu + 2) / (2 nu + 2) by combination alone: 2 and 1.5 for long chains.
TEST(FrMech, PolydispersityAtTheQuasiSteadyState)
{
    // The small nu tests the exact formulas where chains are short, about 1.33 and 1.17 at nu =
    // 0.5; the large one comes close to the limits 2 and 1.5.
    const struct {
        bool combination;
        double nu;
    } cases[] = {{false, 0.5}, {false, 40.0}, {false, 1000.0}, {true, 0.5}, {true, 40.0}, {true, 1000.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.combination ? "combination" : "disproportionation") + " nu " + std::to_string(c.nu));
        ModelRun r("FRMECH", Config("one monomer", Only(1, "{ZMOM,SFLOW,SMOM}",
                                                         {"CHAIN-INI", "PROPAGATION", c.combination ? "TERM-COMB" : "TERM-DIS"})));
        const double kp = 2.0, mon = 4.0, l0 = 0.03;
        // kt is derived from nu, and ri and l1 from kt, so the state is stationary by
        // construction. For nu = 0.5: kt = 8 / 0.015 = 533.3, ri = 0.48 and l1 = 0.045.
        const double kt = kp * mon / (c.nu * l0), ri = kt * l0 * l0, l1 = l0 * (1 + c.nu);
        // Combination joins two live chains into one dead chain, so half the chains started are
        // lost from the count: 0.48 becomes 0.24 at nu = 0.5. Disproportionation leaves one dead
        // chain for each live one.
        const double r0 = c.combination ? ri - 0.5 * kt * l0 * l0 : ri;
        // Segments come from initiation and propagation and do not depend on how chains end: 0.48
        // + 0.24 = 0.72 at nu = 0.5, the same as ri (1 + nu).
        const double r1 = ri + kp * mon * l0;
        const double ratio = c.combination ? (3 * c.nu + 2) / (2 * c.nu + 2) : (1 + 2 * c.nu) / (1 + c.nu);
        // The scales are 1, so the stated rates are the plain moments. The second moment's rate is
        // obtained by solving R0 R2 / R1^2 = ratio for R2: at nu = 0.5 that is 1.44 for
        // disproportionation and 2.52 for combination.
        const Pairs state{{"K_CI(\"CI\",\"M1\")", "1"},
                          {"CONR", kt_test::Num(ri / mon)},
                          {"CONC(\"M1\")", kt_test::Num(mon)},
                          {"K_CP(\"CP\",\"M1\",\"M1\")", kt_test::Num(kp)},
                          {c.combination ? "K_TC(\"TC\",\"M1\",\"M1\")" : "K_TD(\"TD\",\"M1\",\"M1\")", kt_test::Num(kt)},
                          {"MU0(\"M1\")", kt_test::Num(l0)},
                          {"MU1(\"M1\")", kt_test::Num(l1)},
                          {"SMU1", kt_test::Num(l1)},
                          {"FEG(\"M1\")", "1"},
                          {"POLSCALES(\"ZMOM\")", "1"},
                          {"POLSCALES(\"SFLOW\")", "1"},
                          {"POLSCALES(\"SMOM\")", "1"},
                          {"RSCALAR(\"ZMOM\")", kt_test::Num(r0)},
                          {"RSEG(\"\",\"SFLOW\")", kt_test::Num(r1)},
                          {"RSCALAR(\"SMOM\")", kt_test::Num(ratio * r1 * r1 / r0)}};
        // Raising CONR by 1 adds K_CI x 4 = 4 to the initiation rate, which the rates of the chain
        // count and the segments must notice; the second moment is disturbed through MU1 instead.
        kt_test::ExpectBalanced(r, state,
                                {Check("KT_Eqn74", {{"CONR", kt_test::Num(ri / mon + 1)}}),
                                 Check("KT_Eqn75", {{"CONR", kt_test::Num(ri / mon + 1)}}),
                                 Check("KT_Eqn76", {{"MU1(\"M1\")", kt_test::Num(l1 + 1)}})});
    }
}

// Two monomers, propagation alone: the second moment's propagation, whether from the cross sum
// over five loops or over four, is sum kp M (mu0 + 2 FEG SMU1), SMU1 the live chains' first moment.
TEST(FrMech, SecondMomentPropagationOfACopolymer)
{
    ModelRun r("FRMECH", Config("two monomers", Only(2, "{ZMOM,SFLOW,SMOM,TMOM,LSMOM}", {"PROPAGATION"})));
    const char* mons[] = {"M1", "M2"};
    const double conc[] = {3.0, 5.0}, mu0[] = {0.02, 0.05}, mu1[] = {0.7, 1.3}, feg[] = {0.3, 0.7};
    // Indexed by live end first and added monomer second. The cross constants 11 and 0.5 differ
    // widely, so exchanged indices would change the total.
    const double kp[2][2] = {{2.0, 11.0}, {0.5, 7.0}};
    Pairs state{{"MU2", "0"}, {"POLSCALES(\"SMOM\")", "1"}, {"POLSCALES(\"LSMOM\")", "1"}};
    double x = 0;
    const double smu1 = mu1[0] + mu1[1];
    for (int n = 0; n < 2; ++n) {
        const std::string q = std::string("(\"") + mons[n] + "\")";
        state.insert(state.end(), {{"CONC" + q, kt_test::Num(conc[n])},
                                   {"MU0" + q, kt_test::Num(mu0[n])},
                                   {"MU1" + q, kt_test::Num(mu1[n])},
                                   {"FEG" + q, kt_test::Num(feg[n])},
                                   {"ALPHA" + q, "0"}});
        for (int m = 0; m < 2; ++m) {
            state.push_back({std::string("K_CP(\"CP\",\"") + mons[n] + "\",\"" + mons[m] + "\")", kt_test::Num(kp[n][m])});
            // The live end n sets the bracket and the added monomer m the rate. For M1 the bracket
            // is 0.02 + 2 x 0.3 x 2 = 1.22 and the rates sum to 2 x 3 + 11 x 5 = 61; for M2 they
            // are 2.85 and 36.5. The total is 74.42 + 104.025 = 178.445.
            x += kp[n][m] * conc[m] * (mu0[n] + 2 * feg[n] * smu1);
        }
    }
    // Both attributes get the same rate: with propagation alone, and with MU2 and the ALPHA values
    // at zero, the two statements have to agree on it.
    state.insert(state.end(), {{"RSCALAR(\"SMOM\")", kt_test::Num(x)}, {"RSCALAR(\"LSMOM\")", kt_test::Num(x)}});
    kt_test::ExpectBalanced(r, state,
                            {Check("KT_Eqn72", {{"MU1(\"M2\")", "2"}}), Check("KT_Eqn76", {{"MU1(\"M2\")", "2"}}),
                             Check("KT_Eqn72", {{"K_CP(\"CP\",\"M2\",\"M1\")", "1"}}),
                             Check("KT_Eqn76", {{"K_CP(\"CP\",\"M2\",\"M1\")", "1"}})});
}

// The live ends of each monomer: their rate is nil where initiation meets termination at
// l0 = sqrt(Ri / kt), and where the cross propagations balance, kp(2,1) M1 mu0(2) = kp(1,2) M2 mu0(1).
TEST(FrMech, LiveEndBalances)
{
    {
        ModelRun r("FRMECH", Config("one monomer", Only(1, "{ZMOM,SFLOW,LEFLOW}",
                                                         {"CHAIN-INI", "PROPAGATION", "TERM-COMB", "TERM-DIS"})));
        // MU0 is sqrt(0.006 / 6), with 6 the sum of the two termination constants. The propagation
        // constant 9 has no effect, because adding M1 to an M1 end leaves the kind of live end
        // unchanged.
        const double ri = 0.006, mon = 4.0;
        kt_test::ExpectBalanced(r,
                                {{"K_CI(\"CI\",\"M1\")", "1"},
                                 {"CONR", kt_test::Num(ri / mon)},
                                 {"CONC(\"M1\")", kt_test::Num(mon)},
                                 {"K_CP(\"CP\",\"M1\",\"M1\")", "9"},
                                 {"K_TC(\"TC\",\"M1\",\"M1\")", "2"},
                                 {"K_TD(\"TD\",\"M1\",\"M1\")", "4"},
                                 {"ALPHA(\"M1\")", "0"},
                                 {"MU0(\"M1\")", kt_test::Num(std::sqrt(ri / 6.0))},
                                 {"RSEG(\"\",\"LEFLOW\")", "0"}},
                                {Check("KT_Eqn57", {{"MU0(\"M1\")", "0.1"}})});
    }
    ModelRun r("FRMECH", Config("two monomers", Only(2, "{ZMOM,SFLOW,LEFLOW}", {"PROPAGATION"})));
    // MU0(M2) comes to 3 x 5 x 0.01 / (0.4 x 2) = 0.1875, so 0.15 passes from M1 ends to M2 ends
    // and 0.15 back. The constants 6 and 8 leave the ends as they are and drop out.
    const double k12 = 3.0, k21 = 0.4, m1 = 2.0, m2 = 5.0, a = 0.01;
    const Pairs state{{"K_CP(\"CP\",\"M1\",\"M1\")", "6"},
                      {"K_CP(\"CP\",\"M1\",\"M2\")", kt_test::Num(k12)},
                      {"K_CP(\"CP\",\"M2\",\"M1\")", kt_test::Num(k21)},
                      {"K_CP(\"CP\",\"M2\",\"M2\")", "8"},
                      {"CONC(\"M1\")", kt_test::Num(m1)},
                      {"CONC(\"M2\")", kt_test::Num(m2)},
                      {"ALPHA(\"M1\")", "0"},
                      {"ALPHA(\"M2\")", "0"},
                      {"MU0(\"M1\")", kt_test::Num(a)},
                      {"MU0(\"M2\")", kt_test::Num(k12 * m2 * a / (k21 * m1))},
                      {"RSEG(\"\",\"LEFLOW\")", "0"}};
    // Instances 0 and 1 are the balances of the two monomers. With MU0(M2) at 1 the flow back to
    // M1 ends is 0.8 against 0.15, which upsets both.
    kt_test::ExpectBalanced(r, state,
                            {Check("KT_Eqn57", 0, {{"MU0(\"M2\")", "1"}}), Check("KT_Eqn57", 1, {{"MU0(\"M2\")", "1"}})});
}

// Without propagation the distribution parameters' divisor stays finite.
TEST(FrMech, DistributionWithoutPropagationStaysFinite)
{
    ModelRun r("FRMECH", Config("no propagation", With(Everything(), {{"DISTRIBUTION", "On"},
                                                                      {"FR.REACTION(\"PROPAGATION\")", "No"}})));
    ASSERT_EQ(r.problems(), "");
    EXPECT_TRUE(std::isfinite(r.Residual("KT_Eqn81")));
    EXPECT_TRUE(std::isfinite(r.Residual("KT_Eqn82")));
}

// The sums' members, each with the loops around its sum standing at their first elements; the
// set stays the structure's own, so the iterator walks a value that outlives it.
KT_StringSetIter First(const KT_Set& set)
{
    // One Next() puts the new iterator on its first element. The members read the current element
    // of the loops around their sum, so an iterator that has not been advanced will not do.
    KT_StringSetIter it(set.v());
    it.Next();
    return it;
}

// The member's value at the first elements; false when it moved an iterator.
template <class F, class... S>
std::pair<double, bool> CallAtFirst(KT_FRMECH& m, F member, std::tuple<S...> sets)
{
    // The sets come in as pointers, so the tuple copies no set. The iterators are made once and
    // then handed on by reference, which lets a member that advances one be noticed.
    auto its = std::apply([](auto... s) { return std::make_tuple(First(*s)...); }, sets);
    // The positions are recorded after First() and before the call; taken at any other point they
    // could not show that the member itself moved an iterator.
    auto where = std::apply([](auto&... it) { return std::vector<std::string>{it.v()...}; }, its);
    double v = std::apply([&](auto&... it) { return (m.*member)(it...); }, its);
    auto after = std::apply([](auto&... it) { return std::vector<std::string>{it.v()...}; }, its);
    return {v, where == after};
}

// Ties a member to the sum it replaces: `equation` is the number in the KT_Eqn name and `position`
// counts that equation's sums from 1. `call` is a plain function pointer, so the lambdas that fill
// it may not capture anything.
struct SumMember {
    const char* name;
    int equation;
    int position;
    std::pair<double, bool> (*call)(KT_FRMECH&, KT_FRGLOBAL&);
};

// Turns a set named in the list into its address, the pointer CallAtFirst dereferences.
#define Texts(X) &X
// SETS arrives with its own parentheses, so `std::make_tuple SETS` becomes a complete call and an
// entry may name several sets or none. Entries that use no set of the structure leave `fr` unused,
// hence the attribute.
#define KT_FRMECH_SUM(NAME, EQUATION, POSITION, SETS)                            \
    {#NAME, EQUATION, POSITION, [](KT_FRMECH& m, [[maybe_unused]] KT_FRGLOBAL& fr) { \
         return CallAtFirst(m, &KT_FRMECH::NAME, std::make_tuple SETS);          \
     }},
// The list is expanded with the two macros above, which must be defined before the include and are
// removed after it so that they do not reach later code.
const SumMember kSumMembers[] = {
#include "frmech_sums.def"
};
#undef KT_FRMECH_SUM
#undef Texts

// Every type and attribute on in one of three runs (the tail moments' two forms, the segment
// flows apart), every operand its own value: each member at the first elements gives what the
// evaluator gives for the span of its sum, and leaves the caller's iterators where they stood.
TEST(FrMech, SumMembersEqualTheirSums)
{
    // Pins the size of the list; adding or removing an entry in frmech_sums.def means changing
    // this number too.
    ASSERT_EQ(std::size(kSumMembers), 119u);
    const Pairs runs[] = {
        With(Everything(), {{"POLYATTSEL", "{ZMOM,SFLOW,SMOM,TMOM,LSMOM,LCB,SCB}"}, {"FR.A_SI(\"M1\")", "1.0"},
                            {"DISTRIBUTION", "On"}}),
        With(Everything(), {{"POLYATTSEL", "{ZMOM,SFLOW,SMOM,TMOM,LCB,SCB}"}}),
        With(Everything(), {{"POLYATTSEL", "{ZMOM,SFLOW,LEFLOW,LSFLOW}"}}),
    };
    // Names already compared in an earlier run. Each member is compared once, in the first run
    // that states its equation.
    std::set<std::string> checked;
    for (const Pairs& sets : runs) {
        ModelRun r("FRMECH", Config("sums", sets));
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.problems(), "");
        Pairs values;
        int n = 0;
        for (const std::string& o : kt_test::Operands(r)) {
            const int k = n++;
            // The radicals per decomposition are counted.
            values.push_back({o, o.rfind("FR.NRAD(", 0) == 0 ? std::to_string(1 + k % 3) : kt_test::Num(1.0 + (k * 37 % 19) / 8.0)});
        }
        r.Values(values);

        // The cast holds because the run was built for the model "FRMECH".
        auto& m = *static_cast<KT_FRMECH*>(r.model());
        KT_FRGLOBAL* fr = kt::ptr(m.FR);
        ASSERT_NE(fr, nullptr);
        for (const auto& s : kSumMembers) {
            const auto instances = r.Indices("KT_Eqn" + std::to_string(s.equation));
            if (instances.empty() || checked.count(s.name)) continue;
            checked.insert(s.name);
            // The first instance is the one whose outer loops stand at their first elements, the
            // same place CallAtFirst puts the iterators. Another instance would give sums for
            // other elements.
            const auto sums = r.run->Sums(r.model(), instances[0]);
            ASSERT_GE(static_cast<int>(sums.size()), s.position) << s.name;
            const double expected = sums[static_cast<size_t>(s.position - 1)];
            const auto [value, unmoved] = s.call(m, *fr);
            // The tolerance is relative for sums above 1 in size and a fixed 1e-12 below that.
            EXPECT_NEAR(value, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << s.name << " of KT_Eqn" << s.equation;
            EXPECT_NE(expected, 0.0) << s.name << ": a sum over nothing proves little";
            EXPECT_TRUE(unmoved) << s.name;
        }
        // The test's sum stands in no equation: the total of the exponents over the special monomers.
        r.Values({{"FR.A_SI(\"M1\")", "0.25"}});
        auto it = First(fr->CINISET);
        EXPECT_DOUBLE_EQ(m.Sigma127992168(it), 0.25);
    }
    // Catches entries skipped in all three runs because their equation had no instance. A new
    // entry may therefore need a run whose switches and attributes state its equation.
    for (const auto& s : kSumMembers) EXPECT_TRUE(checked.count(s.name)) << s.name << ": its equation is never stated";
}

}  // namespace
