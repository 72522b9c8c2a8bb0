// The relief valve's equations: conformance over the options its statements branch on, the
// counts its statements give, token forms, call sites, physics through the evaluator, failures.
#include "../junction/tee_fixture.h"
#include "psv_base.h"
#include "relief_fixture.h"

#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>

namespace {

using Pairs = kt_test::Pairs;
using kt_test::Check;
using kt_test::ModelRun;
using tee_test::PolymerList;
using tee_test::TeeCase;
using tee_test::With;

const char* const kModel = "PSV_BASE";
const std::vector<std::string> kABC{"A", "B", "C"};
const Pairs kReverse{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}};
// A quote ends each item in these list values, so "GLOBAL\"" is a list of one. The pairs go into a
// case's options, its last member, and not among the sets.
const Pairs kTrueComps{{"CHEMISTRY", "GLOBAL\""}, {"TRUE-COMP", "Yes\""}};
const Pairs kPolymer{{"POLYMER_IN_FEED", "Yes"}};
// Both settings are needed: the stagnation method matters just when INLETSTAGPRESSURE is No, as
// otherwise the stagnation state is taken as given.
const Pairs kStagSimpson{{"INLETSTAGPRESSURE", "No"}, {"STAGCALC", "Ideal HEM (Simpson)"}};

// ---- conformance over what the statements branch on ------------------------------------------

std::vector<TeeCase> EquationCases()
{
    // The option loops give 50 cases, the purge 4, true components 2 and the polymer 18, which
    // makes 74.
    std::vector<TeeCase> cases;
    const char* const phases[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Solid-Only"};
    for (const char* ph : phases)
        for (const char* visc : {"No", "Yes"})
            for (const char* liq : {"No", "Yes"})
                for (const char* vap : {"No", "Yes"})
                    for (const char* flash : {"Constant Enthalpy", "Constant Entropy"}) {
                        // With the viscosity correction off, the two user viscosity options are
                        // tried in one combination alone. That leaves five viscosity settings
                        // instead of eight for each phase and flash option.
                        if (visc[0] == 'N' && (liq[0] == 'Y' || vap[0] == 'Y')) continue;
                        cases.push_back({std::string(ph) + " visc " + visc + liq + vap + " " + flash, kABC,
                                         {{"VALIDPHASES", ph}, {"VISCCORR", visc}, {"PROPUSER_LIQVISC", liq},
                                          {"PROPUSER_VAPVISC", vap}, {"FLASH_CALC", flash}},
                                         {}});
                    }
    // The purge, with and without reverse flow, by either energy balance.
    for (const char* flash : {"Constant Enthalpy", "Constant Entropy"})
        for (bool reverse : {false, true})
            cases.push_back({std::string("purge ") + flash + (reverse ? " reverse" : ""), {"A", "N2", "B"},
                             With(reverse ? kReverse : Pairs{}, {{"FLASH_CALC", flash}}), {}});
    // True components are tried once with the stagnation state given and once with the stagnation
    // integral, which the next case adds together with a second liquid.
    cases.push_back({"true components, no purge", kABC, {{"FLASH_CALC", "Constant Entropy"}}, kTrueComps});
    cases.push_back({"stagnation integral with true components", kABC,
                     With(kStagSimpson, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}), kTrueComps});
    // Polymer: sites none and two, viscosity from the polymer call, each method with sub-models.
    for (const char* sites : {"", "2\""})
        for (const char* ph : {"Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid"})
            for (const char* fc : {"Ideal HEM (DIERS)", "Henry-Fauske Frozen", "Diener"})
                cases.push_back({std::string("polymer sites ") + sites + " " + ph + " " + fc, {"A", "B"},
                                 With(With(kPolymer, kStagSimpson),
                                      {{"VALIDPHASES", ph}, {"FLOW_CALC", fc}, {"VISCCORR", "Yes"}}),
                                 PolymerList(sites)});
    return cases;
}

class PsvBaseEquationConformance : public ::testing::TestWithParam<TeeCase> {};

TEST_P(PsvBaseEquationConformance, PassesAgreeAndNothingLeaks) { tee_test::ExpectConforms(kModel, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Options, PsvBaseEquationConformance, ::testing::ValuesIn(EquationCases()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// ---- the listing of the top model --------------------------------------------------------------

struct Stated {
    // The index is the equation's position and can repeat, because the arms of a run-time
    // condition share indices. The group is relative to the base the counting pass found. For a
    // procedure equation the tokens begin with the routine's name.
    int index;
    std::string name;
    int group;
    std::string tokens;
};

// The top model's eq and proc lines.
std::vector<Stated> StatedBy(const std::string& listing)
{
    std::vector<Stated> out;
    std::istringstream in(listing);
    std::string line;
    // The listing may go on with sub-models, each opened by its own "model " line. The first such
    // line belongs to the top model, so reading stops at the second; otherwise sub-model equations
    // with equal group numbers would mix into the counts.
    bool first = true;
    while (std::getline(in, line)) {
        if (line.rfind("model ", 0) == 0) {
            if (!first) break;
            first = false;
        }
        const bool eq = line.rfind("eq ", 0) == 0, proc = line.rfind("proc ", 0) == 0;
        if (!eq && !proc) continue;
        // Skips "eq " or "proc ", three or five characters, so that both kinds of line continue
        // with index, name and group.
        std::istringstream words(line.substr(eq ? 3 : 5));
        Stated s;
        std::string group;
        words >> s.index >> s.name >> group;
        // An equation line writes "g+194:" with a colon, a procedure line "g+193" without one,
        // where the colon follows the routine's name.
        if (!group.empty() && group.back() == ':') group.pop_back();
        // Drops "g+" before the conversion, so "g+194" gives 194. A line without a group would
        // make stoi throw.
        s.group = std::stoi(group.substr(2));
        std::getline(words, s.tokens);
        // getline keeps the blank after the group; removing it lets the tests compare the tokens
        // directly.
        if (!s.tokens.empty() && s.tokens[0] == ' ') s.tokens.erase(0, 1);
        out.push_back(s);
    }
    return out;
}

// Builds and runs the valve for one set of options. The sets come first here because many tests
// vary them alone, whereas TeeCase takes the components first.
std::unique_ptr<ModelRun> Valve(const Pairs& sets, const std::vector<std::string>& comps = kABC,
                              const Pairs& options = {})
{
    return tee_test::Run(kModel, TeeCase{"equations", comps, sets, options});
}

// Distinct equation indices in groups first..last: run-time arms share theirs.
int Instances(const std::vector<Stated>& stated, int first, int last)
{
    // With reverse flow and three components, group 194 states two arms of 17 equations over the
    // same indices; the set reduces these to 17, which is what the model counts.
    std::set<int> indices;
    for (auto& s : stated)
        if (s.group >= first && s.group <= last) indices.insert(s.index);
    return static_cast<int>(indices.size());
}
int Instances(const std::vector<Stated>& stated, int group) { return Instances(stated, group, group); }

// ---- counts the statements give ----------------------------------------------------------------

// n = 3 components throughout, each in every list.
struct CountRow {
    // `first` and `last` are both included in the range of groups. A range with 0 expected states
    // that none of its statements applies.
    const char* what;
    Pairs sets;
    int first, last;
    int expected;
    std::vector<std::string> comps = kABC;
};

TEST(PsvBaseEquationCounts, StatementsByOptions)
{
    // Has to equal the number of components in each row. The purge row replaces the list but keeps
    // three names, so the formulas still hold.
    const int n = 3;
    const Pairs vapourStatic{{"VALIDPHASES", "Vapor-Only"}, {"INLETSTAGPRESSURE", "No"}};
    auto method = [](const char* fc, const char* ph) { return Pairs{{"FLOW_CALC", fc}, {"VALIDPHASES", ph}}; };
    // Counts are written as a formula in n so that the share per component shows. For the purge, n
    // - 1 is the copies of the traces without nitrogen and the last 1 is the closure; the terms
    // add up to 12.
    const CountRow rows[] = {
        {"vapour inlet state", vapourStatic, 1, 5, 4 + n},
        {"vapour stagnation state", vapourStatic, 47, 53, 6 + n},
        {"vapour outlet state", vapourStatic, 132, 137, 5 + n},
        {"no other property statement", vapourStatic, 6, 46, 0},
        {"other phases: no property statement", {{"VALIDPHASES", "Solid-Only"}}, 1, 192, 0},
        {"solution mode, always", {{"VALIDPHASES", "Solid-Only"}}, 193, 193, 1},
        {"ports with reverse flow", kReverse, 194, 194, 8 + 3 * n},
        {"ports forward only", {}, 194, 194, 6 + 2 * n},
        {"mixture, one liquid", {{"VALIDPHASES", "Vapor-Liquid"}}, 195, 195, 3},
        {"mixture, two liquids", {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, 195, 195, 8},
        {"mixture, vapour", {{"VALIDPHASES", "Vapor-Only"}}, 195, 195, 0},
        {"viscosity off", {}, 197, 197, 1},
        {"viscosity, other phases", {{"VISCCORR", "Yes"}, {"VALIDPHASES", "Solid-Only"}}, 197, 197, 2},
        {"viscosity, two liquids", {{"VISCCORR", "Yes"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}, 197, 197, 5 + n},
        {"purge", {}, 198, 198, 1 + 1 + n + 1 + n + (n - 1) + 1, {"A", "N2", "B"}},
        {"availability without reverse flow", {}, 200, 200, 0},
        {"stagnation given", {}, 204, 204, 3},
        {"stagnation of a gas", vapourStatic, 204, 204, 8},
        {"stagnation integral", With(kStagSimpson, {{"VALIDPHASES", "Vapor-Liquid"}}), 204, 204, n + 9},
        {"stagnation shortcut", {{"INLETSTAGPRESSURE", "No"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}, 204, 204, 2},
        {"incompressible", method("Incompressible Fluid", "Liquid-Only"), 207, 207, 5},
        {"compressible", method("Compressible Fluid", "Vapor-Only"), 207, 207, 8 + n},
        {"Schmidt-Westphal, vapour", method("Schmidt-Westphal", "Vapor-Only"), 207, 207, 2 * n + 14},
        {"Schmidt-Westphal, one liquid", method("Schmidt-Westphal", "Vapor-Liquid"), 207, 207, 2 * n + 16},
        {"Schmidt-Westphal, two liquids", method("Schmidt-Westphal", "Vapor-Liquid-Liquid"), 207, 207, 3 * n + 20},
        {"Schmidt-Westphal, liquid", method("Schmidt-Westphal", "Liquid-Only"), 207, 207, n + 14},
        {"DIERS, one liquid", method("Ideal HEM (DIERS)", "Vapor-Liquid"), 207, 207, 3 * n + 14},
        {"DIERS, two liquids with the liquid tie", method("Ideal HEM (DIERS)", "Vapor-Liquid-Liquid"), 207, 207,
         4 * n + 17},
        {"Henry-Fauske, one liquid", method("Henry-Fauske Frozen", "Vapor-Liquid"), 207, 207, 3 * n + 15},
        {"Henry-Fauske, two liquids", method("henry-fauske frozen", "Vapor-Liquid-Liquid"), 207, 207, 4 * n + 19},
        {"Simpson", method("Ideal HEM (Simpson)", "Vapor-Liquid"), 207, 207, n + 8},
        {"Diener, one liquid", method("Diener", "Vapor-Liquid"), 207, 207, n + 18},
        {"Diener, two liquids", method("DIENER", "Vapor-Liquid-Liquid"), 207, 207, n + 22},
        {"Leung-Grolmes, vapour", method("Leung-Grolmes", "Vapor-Only"), 207, 207, 13},
        {"Leung-Grolmes, one liquid", method("Leung-Grolmes", "Vapor-Liquid"), 207, 207, n + 14},
        {"Leung-Grolmes, two liquids", method("leung-grolmes", "Vapor-Liquid-Liquid"), 207, 207, 2 * n + 16},
        {"no method", method("Sonic Boom", "Vapor-Liquid"), 207, 207, 0},
        {"disconnected", {{"FLOW_CONNECTED", "Disconnected"}}, 208, 208, 0},
    };
    for (const CountRow& row : rows) {
        auto r = Valve(row.sets, row.comps);
        ASSERT_TRUE(r->ok()) << row.what << ": " << r->error;
        // Checked before counting, so that a reported problem shows up as itself and not as a
        // puzzling number of equations.
        EXPECT_EQ(r->problems(), "") << row.what;
        EXPECT_EQ(Instances(StatedBy(r->run->Listing()), row.first, row.last), row.expected) << row.what;
    }
}

// With true components the method's block is n + m + 2 where it was n + 1 (m: components the
// feed, the method and the valve share), the sum running over all the valve's components.
TEST(PsvBaseEquationCounts, TrueComponentBlock)
{
    auto r = Valve({{"FLOW_CALC", "Ideal HEM (DIERS)"}}, kABC, kTrueComps);
    ASSERT_TRUE(r->ok()) << r->error;
    const auto stated = StatedBy(r->run->Listing());
    // The plain method states 3n + 14 = 23 equations for one liquid. Replacing n + 1 by n + m + 2
    // adds m + 1, which is 4 when the three components are shared, so 27 are expected.
    EXPECT_EQ(Instances(stated, 207), 3 * 3 + 14 + 3 + 1);
    std::string flow;
    for (auto& s : stated)
        if (s.name == "KT_Eqn373") flow = s.tokens;
    // Prefix order again: IN_F.F - FTVC * (1 - sum of GENVC). Sigma takes a varying number of
    // terms, and End closes it.
    EXPECT_EQ(flow, "Minus IN_F.F Times FTVC Minus 1.0 Sigma GENVC(\"A\") GENVC(\"B\") GENVC(\"C\") End");
}

// The purge's closure names every component once; the traces and their copies skip nitrogen.
TEST(PsvBaseEquationCounts, PurgeWithNitrogen)
{
    // Nitrogen stands in the middle, so a loop that merely left out the first or the last
    // component would not pass.
    auto r = Valve({}, {"A", "N2", "B"});
    ASSERT_TRUE(r->ok()) << r->error;
    EXPECT_EQ(r->Count("KT_Eqn263"), 3);
    EXPECT_EQ(r->Count("KT_Eqn264[1]"), 2);
    // An empty string means that no listing line contains the text, so this expects absence and
    // the next check expects presence.
    EXPECT_EQ(kt_test::ListingLine(r->run->Listing(), "KT_Eqn264[1] g+198 XR55IF_spcopy1: out Z_PURGE(\"N2\")"), "");
    EXPECT_NE(kt_test::ListingLine(r->run->Listing(), "KT_Eqn265 g+198: Plus -1.0 Sigma Z_PURGE(\"A\") Z_PURGE(\"N2\") "
                                                      "Z_PURGE(\"B\") End"),
              "");
}

// Simpson's and Diener's methods keep their critical flag to themselves.
TEST(PsvBaseEquationCounts, NoCriticalFlowTieForTheIntegralMethods)
{
    for (const char* fc : {"Ideal HEM (Simpson)", "Diener"}) {
        auto r = Valve({{"FLOW_CALC", fc}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}});
        ASSERT_TRUE(r->ok()) << r->error;
        // The flag must be missing from every statement of the top model, not just from the
        // method's own group.
        for (auto& s : StatedBy(r->run->Listing()))
            EXPECT_EQ(s.tokens.find("CRITICAL_FLOW"), std::string::npos) << fc << ": " << s.name;
    }
}

// The group base comes from the counting pass: with 40 before it the call lands in group 233
// though no earlier statement states anything.
TEST(PsvBaseEquationCounts, GroupsFromTheCountingPass)
{
    // The last argument holds the run back, so the static group counter can be set before Execute
    // starts the counting pass.
    ModelRun r(kModel, kt_test::MakeConfig("solid", kABC, {{"VALIDPHASES", "Solid-Only"}}), false);
    ASSERT_TRUE(r.ok()) << r.error;
    // The next pass numbers its groups from here: 40 + 193 = 233 and 40 + 206 = 246, as expected
    // below.
    KT_ModelType::m_stLastGroup = 40;
    r.run->Execute();
    EXPECT_EQ(r.top().groupBase, 40);
    std::vector<int> groups;
    // For a procedure equation the event's field b is the absolute group, base included, whereas
    // the listing shows it relative to the base.
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::ProcEquation && e.model == r.model()) groups.push_back(e.b);
    EXPECT_EQ(groups, (std::vector<int>{233, 246}));  // the solution mode, the limited drop
}

// ---- token forms --------------------------------------------------------------------------------

struct TokenRow {
    Pairs sets;
    std::string name;
    std::string tokens;
};

TEST(PsvBaseEquationTokens, FormsAsWritten)
{
    const Pairs twoLiquids{{"VALIDPHASES", "Vapor-Liquid-Liquid"}};
    const Pairs gas{{"VALIDPHASES", "Vapor-Only"}, {"INLETSTAGPRESSURE", "No"}};
    // A statement is an expression that has to be zero. "Plus -1.0 E0" therefore fixes E0 at 1 for
    // vapour, "Identity E0" at 0 for liquid, and "Plus P_DROP P_DROPABS" makes the drop the
    // negative of its absolute value. The density row reads 1 = RHO * (LF / RHOL + VF / RHOV).
    const TokenRow rows[] = {
        {{}, "Molar_density_in", "Minus 1.0 Times RHO Plus Divide LF RHOL Divide VF RHOV"},
        {twoLiquids, "KT_Eqn233", "Minus 1.0 Times RHO_O Plus Plus Divide LF1O RHOL1O Divide LF2O RHOL2O Divide VFO RHOVO"},
        {{{"VALIDPHASES", "Vapor-Only"}}, "KT_Eqn235", "Plus -1.0 E0"},
        {{{"VALIDPHASES", "Liquid-Only"}}, "KT_Eqn236", "Identity E0"},
        {{{"VISCCORR", "Yes"}}, "KT_Eqn251",
         "Minus Times 0.0007854842510407667 Times RE VISMX Divide FM Times D0 HR_TO_S"},
        {gas, "KT_Eqn285", "Minus K Max 1.00001 Divide CP_V CV_V"},
        {gas, "StagPressure", "Minus Divide P0 UCF8 Power Plus Divide A B C Divide 1 GM1"},
        {{{"VALIDPHASES", "Liquid-Only"}, {"INLETSTAGPRESSURE", "No"}}, "StagPressure",
         "Minus P0 Plus P Times Divide Times 0.5 Sqr Times Times FLUXABS CD Sqr Divide D0 DF Times 0.5 Times MW Plus "
         "RHO RHOS UCF8"},
        {{}, "PressureDrop", "Plus OUT_P.P Minus P_DROP IN_F.P"},
        {kReverse, "KT_Eqn317", "Plus P_DROP P_DROPABS"},
        {kReverse, "KT_Eqn318", "Plus FLUX FLUXABS"},
        {{{"FLOW_CALC", "Diener"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}, "KT_Eqn464",
         "Minus 1.0 Times FDIENER(1).RHOLO Plus Divide BETAO RHOL1O Divide Minus 1 BETAO RHOL2O"},
        {{{"FLOW_CALC", "Schmidt-Westphal"}, {"VALIDPHASES", "Vapor-Only"}}, "KT_Eqn338", "Identity FSW(1).LF"},
        {{{"FLOW_CALC", "Ideal HEM (DIERS)"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}, "KT_Eqn380",
         "Minus FHEMD(1).LF LF"},
    };
    for (const TokenRow& row : rows) {
        auto r = Valve(row.sets);
        ASSERT_TRUE(r->ok()) << row.name << ": " << r->error;
        // Stays empty when the statement is missing, so the comparison fails with its name. If a
        // name occurs more than once, the last statement counts.
        std::string found;
        for (auto& s : StatedBy(r->run->Listing()))
            if (s.name == row.name) found = s.tokens;
        EXPECT_EQ(found, row.tokens) << row.name;
    }
}

// The same entropy balance with the method's side first for Simpson, the feed's for Diener.
TEST(PsvBaseEquationTokens, TrueComponentEntropyBalances)
{
    // Swapping the sides changes the sign of the residual but not its root, so a balance check
    // could not tell the two forms apart; the token text can.
    const std::pair<const char*, std::pair<const char*, const char*>> rows[] = {
        {"Ideal HEM (Simpson)", {"KT_Eqn428", "Minus Times FHEMS(1).S_IN FTVC Times IN_F.F S_IN"}},
        {"Diener", {"KT_Eqn446", "Minus Times IN_F.F S_IN Times FTVC FDIENER(1).S_IN"}},
    };
    for (auto& [method, expected] : rows) {
        auto r = Valve({{"FLOW_CALC", method}}, kABC, kTrueComps);
        ASSERT_TRUE(r->ok()) << r->error;
        std::string found;
        for (auto& s : StatedBy(r->run->Listing()))
            if (s.name == expected.first) found = s.tokens;
        EXPECT_EQ(found, expected.second) << method;
    }
}

TEST(PsvBaseEquationTokens, ScaledMomentsWithoutSites)
{
    auto r = Valve(kPolymer, {"A", "B"}, PolymerList(""));
    ASSERT_TRUE(r->ok()) << r->error;
    ASSERT_EQ(r->problems(), "");
    // Keeps one token text per name, the last one stated. The later count() matters, because the
    // index operator would insert an empty entry for a name that is missing.
    std::map<std::string, std::string> tokens;
    for (auto& s : StatedBy(r->run->Listing())) tokens[s.name] = s.tokens;
    // The zeroth moment carries a factor 0.001 before its scale, the other moment does not.
    EXPECT_EQ(tokens["KT_Eqn554"], "Minus Divide Times 0.001 ZMOMC POLSCALES(\"ZMOM\") OUT_P.POLSCALAR(\"ZMOM\")");
    EXPECT_EQ(tokens["KT_Eqn556"], "Minus Divide SMOMC POLSCALES(\"SMOM\") OUT_P.POLSCALAR(\"SMOM\")");
    EXPECT_EQ(tokens.count("KT_Eqn557"), 0u);
}

// Each site adds one term to the zeroth moment's sum, none when SMOM is not an attribute.
TEST(PsvBaseEquationTokens, ScaledMomentsOverSites)
{
    auto r = Valve(kPolymer, {"A", "B"}, PolymerList("3\""));
    // The string asks for three sites on one segment, and the quote again ends the item, so the
    // sum below has three terms.
    ASSERT_TRUE(r->ok()) << r->error;
    ASSERT_EQ(r->problems(), "");
    std::string zeroth;
    for (auto& s : StatedBy(r->run->Listing()))
        if (s.name == "KT_Eqn562") zeroth = s.tokens;
    EXPECT_EQ(zeroth, "Minus Divide Times 0.001 ZMOMC POLSCALES(\"SZMOM\") Sigma OUT_P.POLSITE(1,\"SZMOM\") "
                      "OUT_P.POLSITE(2,\"SZMOM\") OUT_P.POLSITE(3,\"SZMOM\") End");

    // Rewrites the attribute list in place through the reference binding, leaving ZMOM and SFLOW.
    // Without SMOM the model states KT_Eqn557 in place of KT_Eqn556.
    Pairs noSmom = PolymerList("");
    for (auto& [k, v] : noSmom)
        if (k == "POLY-ATT") v = "ZMOM\"SFLOW\"";
    auto plain = Valve(kPolymer, {"A", "B"}, noSmom);
    ASSERT_TRUE(plain->ok()) << plain->error;
    EXPECT_EQ(plain->Count("KT_Eqn557"), 1);
    EXPECT_EQ(plain->Count("KT_Eqn556"), 0);
}

// ---- procedure calls: call sites and flags, as the journal has them ------------------------------

TEST(PsvBaseEquationCalls, SitesAndFlags)
{
    struct Row {
        Pairs sets;
        std::vector<std::string> comps;
        Pairs options;
        std::vector<relief_test::CallSite> calls;
    };
    // Each row lists its calls in journal order with key and flag. A row must start its sets with
    // VALIDPHASES, because the failure message takes the first value as its label.
    const Row rows[] = {
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"VISCCORR", "Yes"}},
         kABC,
         {},
         {{"KT_Eqn193", 191746864, 0},
          {"KT_Eqn228", 191759616, 0},
          {"KT_Eqn230", 191760792, 0},
          {"KT_Eqn247", 191774512, 1},
          {"KT_Eqn249", 191776184, 1},
          {"KT_Eqn252", 191778104, 1},
          {"KT_Eqn319", 191818472, 0}}},
        {{{"VALIDPHASES", "Vapor-Only"}, {"INLETSTAGPRESSURE", "No"}, {"VISCCORR", "Yes"},
          {"PROPUSER_VAPVISC", "Yes"}},
         {"A", "N2"},
         {},
         {{"KT_Eqn193", 191746864, 0},
          {"KT_Eqn241", 191768784, 1},
          {"KT_Eqn252", 191778104, 1},
          {"KT_Eqn254", 191779096, 1},
          {"KT_Eqn264", 191787544, 1},
          {"VapHeatCapConP", 191796064, 1},
          {"VapHeatCapConV", 191796752, 1},
          {"KT_Eqn319", 191818472, 0}}},
        {{{"VALIDPHASES", "Liquid-Only"}, {"VISCCORR", "Yes"}},
         kABC,
         {},
         {{"KT_Eqn193", 191746864, 0}, {"KT_Eqn243", 191770336, 1}, {"KT_Eqn252", 191778104, 1},
          {"KT_Eqn319", 191818472, 0}}},
        {{{"VALIDPHASES", "Vapor-Liquid"}, {"FLOW_CALC", "Diener"}, {"VISCCORR", "Yes"}, {"POLYMER_IN_FEED", "Yes"},
          {"PROPUSER_VAPVISC", "Yes"}},
         {"A", "B"},
         PolymerList(""),
         {{"KT_Eqn193", 191746864, 0},
          {"Molecular_weight_in", 191756928, 0},
          {"KT_Eqn250", 191776808, 1},
          {"KT_Eqn252", 191778104, 1},
          {"KT_Eqn319", 191818472, 0},
          {"KT_Eqn550", 191926048, 0}}},
        {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"FLOW_CALC", "Diener"}, {"POLYMER_IN_FEED", "Yes"},
          {"VISCCORR", "Yes"}},
         {"A", "B"},
         PolymerList(""),
         {{"KT_Eqn193", 191746864, 0},
          {"KT_Eqn228", 191759616, 0},
          {"KT_Eqn230", 191760792, 0},
          {"KT_Eqn249", 191776184, 1},
          {"KT_Eqn252", 191778104, 1},
          {"KT_Eqn319", 191818472, 0},
          {"KT_Eqn463", 191871080, 0},
          {"KT_Eqn550", 191926048, 0}}},
    };
    for (const Row& row : rows) {
        auto r = Valve(row.sets, row.comps, row.options);
        ASSERT_TRUE(r->ok()) << r->error;
        ASSERT_EQ(r->problems(), "");
        std::vector<relief_test::CallSite> calls;
        for (auto& [name, key, flag] : relief_test::CallSites(*r)) {
            // Removes the instance suffix, so "KT_Eqn264[1]" becomes "KT_Eqn264". A name without a
            // bracket stays whole, since substr accepts npos as the length.
            std::string base = name.substr(0, name.find('['));
            // Neighbouring calls of one statement are folded into a single entry, which keeps the
            // table free of the number of components. The key and flag kept are those of the first
            // call. The test for an empty list guards back().
            if (calls.empty() || std::get<0>(calls.back()) != base) calls.emplace_back(base, key, flag);
        }
        EXPECT_EQ(calls, row.calls) << row.sets[0].second;
    }
}

// ---- physics through the evaluator ---------------------------------------------------------------

std::unique_ptr<ModelRun> Evaluated(const Pairs& sets, const std::vector<std::string>& comps = kABC)
{
    // The routines are registered before the valve is built, so they are in place when the run
    // needs them.
    relief_test::RegisterHeatCapacities();
    relief_test::RegisterIntegrations();
    auto r = Valve(sets, comps);
    // EXPECT and not ASSERT, because googletest's fatal assertions need a function that returns
    // void.
    EXPECT_TRUE(r->ok()) << r->error;
    EXPECT_EQ(r->problems(), "");
    return r;
}

using kt_test::Num;

// A mixture of three components weighing 10, 20 and 30, in the order given.
void MolarWeight(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*,
                 int*, double*, int*, int*, int*)
{
    double mw = 0;
    // The loop length is fixed, so this routine fits a case with exactly three components. With
    // 0.2, 0.3 and 0.5 the sum is 2 + 6 + 15 = 23.
    for (int i = 0; i < 3; ++i) mw += 10 * (i + 1) * relief_test::In(in, inOffsets, 0, i);
    out[outOffsets[0] - 1] = mw;
}

TEST(PsvBaseEquationPhysics, MixtureMolarWeight)
{
    kt::RegisterRoutine("Vornel", "XR55IF_spmolweight", MolarWeight);
    auto r = Evaluated({});
    // Raising Z("A") to 0.3 makes the weight 24, so 23 must fail. The fractions need not add up to
    // 1 for that.
    kt_test::ExpectBalanced(*r, {{"Z(\"A\")", "0.2"}, {"Z(\"B\")", "0.3"}, {"Z(\"C\")", "0.5"}, {"MW", "23"}},
                            {Check("Molecular_weight_in[1]", {{"Z(\"A\")", "0.3"}})}, 1e-12);
}

// Bernoulli on the mean of stagnation and static density: G = 225 kg/m2 s on the entry side.
TEST(PsvBaseEquationPhysics, LiquidStagnationPressure)
{
    auto r = Evaluated({{"VALIDPHASES", "Liquid-Only"}, {"INLETSTAGPRESSURE", "No"}});
    // The flux is 1000 * 0.9 * (0.05 / 0.1)^2 = 225 and the mean density 0.5 * 18 * (55.5 + 55.4)
    // = 998.1. Half of 225^2 over 998.1 is 25.36 Pa, which UCF8 turns into the 0.0002536 bar above
    // P.
    kt_test::ExpectBalanced(*r,
                            {{"P", "10"}, {"FLUXABS", "1000"}, {"CD", "0.9"}, {"D0", "0.05"}, {"DF", "0.1"},
                             {"MW", "18"}, {"RHO", "55.5"}, {"RHOS", "55.4"}, {"UCF8", "1e-05"},
                             {"P0", Num(10.00025360685302)}},
                            {Check("StagPressure", {{"RHOS", "50"}})}, 1e-12);
}

// The isentropic gas nozzle at k = 1.4 and a stagnation mass density of 10: P0 = 10.509 bar.
// (The nozzle relation on the static density would give 10.528 bar.)
TEST(PsvBaseEquationPhysics, GasStagnationPressure)
{
    auto r = Evaluated({{"VALIDPHASES", "Vapor-Only"}, {"INLETSTAGPRESSURE", "No"}});
    // The pressure is taken in Pa, 10 bar / 1e-05 = 1e6, because the relation's powers act on P
    // divided by UCF8.
    const double k = 1.4, gm1 = (k - 1) / k, p = 10 / 1e-05, g = 1000;
    // CD is 1 and D0 equals DF, so the flux stays at 1000. A / B is 1/70 of C, and (1 + 1/70)^3.5
    // is about 1.0509, which lifts 10 bar to 10.509.
    const Pairs state{{"P", "10"},       {"UCF8", "1e-05"},  {"CD", "1"},       {"D0", "0.1"},
                      {"DF", "0.1"},     {"FLUXABS", "1000"}, {"RHO", "10"},    {"MW", "1"},
                      {"CP_V", "35"},    {"CV_V", "25"},     {"K", Num(k)},     {"GM1", Num(gm1)},
                      {"A", Num(g * g / 10 * gm1)},          {"B", Num(2 * std::pow(p, 1 / k))},
                      {"C", Num(std::pow(p, gm1))},          {"P0", Num(10.508992460661501)}};
    // Each check alters one input of the equation it names. The last one puts in the 10.528 bar of
    // the static-density form, so the test tells the two forms apart.
    kt_test::ExpectBalanced(*r, state,
                            {Check("KT_Eqn284", {{"K", "1.3"}}), Check("KT_Eqn285", {{"CV_V", "30"}}),
                             Check("KT_Eqn286", {{"FLUXABS", "900"}}), Check("KT_Eqn287", {{"P", "9"}}),
                             Check("KT_Eqn288", {{"P", "9"}}), Check("StagPressure", {{"P0", "10.528"}})},
                            1e-6);
}

// For a small flux the nozzle relation is Bernoulli's: P0 - P = G^2 / 2 rho.
TEST(PsvBaseEquationPhysics, GasStagnationAtSmallFlux)
{
    auto r = Evaluated({{"VALIDPHASES", "Vapor-Only"}, {"INLETSTAGPRESSURE", "No"}});
    const double k = 1.4, gm1 = (k - 1) / k, p = 10 / 1e-05, g = 1, rho = 10;
    // The residual is in Pa, since P0 is divided by UCF8. The expected rise G^2 / (2 rho) is 0.05
    // Pa on a pressure of a million.
    r->Values({{"P", "10"}, {"UCF8", "1e-05"}, {"CD", "1"}, {"D0", "0.1"}, {"DF", "0.1"}, {"FLUXABS", Num(g)},
               {"RHO", Num(rho)}, {"MW", "1"}, {"K", Num(k)}, {"GM1", Num(gm1)}, {"A", Num(g * g / rho * gm1)},
               {"B", Num(2 * std::pow(p, 1 / k))}, {"C", Num(std::pow(p, gm1))},
               {"P0", Num((p + g * g / (2 * rho)) * 1e-05)}});
    EXPECT_NEAR(r->Residual("StagPressure"), 0.0, 1e-7);
    // Leaving out the factor 1/2 doubles the rise to 0.1 Pa. The residual is then about 0.05, well
    // above the bound.
    r->Values({{"P0", Num((p + g * g / rho) * 1e-05)}});
    EXPECT_GT(std::fabs(r->Residual("StagPressure")), 1e-2);
}

TEST(PsvBaseEquationPhysics, VolumeFractionDischargeCoefficientAndDensity)
{
    auto r = Evaluated({{"VALIDPHASES", "Vapor-Liquid"}});
    // Vapour takes 0.2 / 0.5 = 0.4 and liquid 0.8 / 50 = 0.016 of the volume per mole. The
    // vapour's share is 0.4 / 0.416 = 0.9615, and the density is 1 / 0.416, about 2.404.
    kt_test::ExpectBalanced(*r,
                            {{"VF", "0.2"}, {"LF", "0.8"}, {"RHOV", "0.5"}, {"RHOL", "50"},
                             {"E0", Num(0.9615384615384615)}, {"CD", Num(0.8007692307692308)},
                             {"RHO", Num(1 / (0.8 / 50 + 0.2 / 0.5))}},
                            {Check("InletVolumeFraction", {{"RHOL", "40"}}), Check("DischargeCoeff2p", {{"E0", "0.9"}}),
                             Check("Molar_density_in", {{"VF", "0.3"}})},
                            1e-12);
}

// Re = 4 m / (pi D mu), the flow in kg/h and the viscosity in cP: the fitted constant lands
// within 0.02 %.
TEST(PsvBaseEquationPhysics, ReynoldsNumber)
{
    auto r = Evaluated({{"VISCCORR", "Yes"}});
    const double fm = 36000, d0 = 0.05, centipoise = 1;
    // 36000 kg/h is 10 kg/s and 1 cP is 1e-3 Pa s, so Re is about 254648.
    const double re = 4 * (fm / 3600) / (std::numbers::pi * d0 * centipoise * 1e-3);
    r->Values({{"FM", Num(fm)}, {"D0", Num(d0)}, {"VISMX", Num(centipoise)}, {"RE", Num(re)}, {"HR_TO_S", "3600"}});
    // Dividing by the equation's right side, 36000 / (0.05 * 3600) = 200, makes the residual
    // relative.
    const double scale = fm / (d0 * 3600);
    EXPECT_LT(std::fabs(r->Residual("KT_Eqn251")) / scale, 2e-4);
    // pi/4000 is 0.00078540 and the model has 0.00078548, about 1.1 parts in ten thousand more.
    // The relative residual is therefore near 1.1e-4 and falls between the two bounds.
    EXPECT_GT(std::fabs(r->Residual("KT_Eqn251")) / scale, 1e-5);  // the constant is not pi/4000
}

TEST(PsvBaseEquationPhysics, UserLiquidViscosity)
{
    auto r = Evaluated({{"VISCCORR", "Yes"}, {"VALIDPHASES", "Liquid-Only"}, {"PROPUSER_LIQVISC", "Yes"}});
    // T is in degrees Celsius and C_TO_K is added before the division: exp(-3 + 500 / 323.15) is
    // about 0.234.
    kt_test::ExpectBalanced(*r,
                            {{"VISCA", "-3"}, {"VISCB", "500"}, {"T", "50"}, {"C_TO_K", "273.15"},
                             {"VISL", Num(std::exp(-3 + 500 / (50 + 273.15)))}},
                            {Check("KT_Eqn244", {{"T", "60"}})}, 1e-12);
}

// The purge: every trace a ten-thousandth of the feed, nitrogen the rest.
TEST(PsvBaseEquationPhysics, PurgeComposition)
{
    auto r = Evaluated({}, {"A", "N2", "B"});
    // Nitrogen closes the sum, 1 - 5e-05 - 3e-05 = 0.99992. It has a trace value like the others,
    // but that value does not enter the purge.
    const Pairs state{{"Z(\"A\")", "0.5"},           {"Z(\"N2\")", "0.2"},         {"Z(\"B\")", "0.3"},
                      {"Z_TRACE(\"A\")", "5e-05"},   {"Z_TRACE(\"N2\")", "2e-05"}, {"Z_TRACE(\"B\")", "3e-05"},
                      {"Z_PURGE(\"A\")", "5e-05"},   {"Z_PURGE(\"B\")", "3e-05"},  {"Z_PURGE(\"N2\")", "0.99992"}};
    // The number in a check picks the instance, counted from 0, so 0 is A and 2 is B.
    kt_test::ExpectBalanced(*r, state,
                            {Check("KT_Eqn263", 0, {{"Z(\"A\")", "0.6"}}), Check("KT_Eqn263", 2, {{"Z(\"B\")", "0.6"}}),
                             Check("KT_Eqn265", {{"Z_PURGE(\"N2\")", "0.9"}})},
                            1e-12);
}

// Without reverse flow the exit ratio is held at 1 when the outlet is above the stagnation pressure.
TEST(PsvBaseEquationPhysics, ExitPressureRatio)
{
    auto r = Evaluated({});
    // The plain ratio would be 12 / 10 = 1.2 and is held at 1. With the outlet at 5 it is 0.5,
    // which the altered state shows by breaking the balance and the second part by restoring it.
    kt_test::ExpectBalanced(*r, {{"OUT_P.P", "12"}, {"P0", "10"}, {"ETA_A", "1"}},
                            {Check("KT_Eqn314", {{"OUT_P.P", "5"}})}, 1e-12);
    r->Values({{"OUT_P.P", "5"}, {"ETA_A", "0.5"}});
    EXPECT_NEAR(r->Residual("KT_Eqn314"), 0.0, 1e-12);
}

// ---- what the host lists ---------------------------------------------------------------------------

TEST(PsvBaseEquationListing, DefaultsAndReverseFlow)
{
    // The first list holds texts that must appear, the second texts that must not. Without reverse
    // flow there is no run-time condition at all, hence "if KT_If" among the latter.
    kt_test::ExpectListing(kModel, {kt_test::MakeConfig("defaults", kABC, {}),
                                    {"proc 38 KT_Eqn193[1] g+193 XR55IF_spsolmode: out SOLMODE",
                                     "KT_Eqn216 g+194: Minus DF DI", "KT_Eqn223 g+194: Minus OUT_P.H H_OUT",
                                     "Molecular_weight_in[1] g+195", "Molar_density_in g+195", "InletVolumeFraction g+196",
                                     "KT_Eqn253 g+197", "Enthapy_balance g+198", "Availability g+199", "Slip_eq g+201",
                                     "Molar_density g+202", "PressureDrop g+203", "InletPressure g+204",
                                     "KT_Eqn314 g+205", "KT_Eqn319[1] g+206", "KT_Eqn320 g+206",
                                     "KT_Eqn321 g+207", "KT_Eqn325 g+207", "Inlet_flow g+208"},
                                    {"if KT_If", "KT_Eqn194 "}});
    // The first condition covers equations 39 to 55, which are 17 or 8 + 3n for three components,
    // and starts right after the solution mode at 38. KT_Eqn216 belongs to the forward-only form
    // and has to be gone.
    kt_test::ExpectListing(kModel, {kt_test::MakeConfig("reverse", kABC, kReverse),
                                    {"if KT_If9 depth=1 first=39 last=55: Ge IN_F.P OUT_P.P",
                                     "if KT_If48 depth=1 first=76 last=77: Ge IN_F.P OUT_P.P", "KT_Eqn215 g+194",
                                     "KT_Eqn275 g+200", "KT_Eqn313 g+205"},
                                    {"KT_Eqn216 ", "KT_Eqn319"}});
}

// ---- failures -------------------------------------------------------------------------------------

struct FailureRow {
    const char* what;
    Pairs sets;
    std::vector<std::string> comps;
    Pairs options;
};

// A named element that does not exist fails both passes; nothing crashes and nothing leaks.
TEST(PsvBaseEquationFailures, MissingElementsFailBothPasses)
{
    // Takes ZMOM out of the attribute list, so the statement that scales the zeroth moment names
    // an element that does not exist.
    Pairs noZmom = PolymerList("");
    for (auto& [k, v] : noZmom)
        if (k == "POLY-ATT") v = "SFLOW\"SMOM\"";
    // With two sites the scale needed is SZMOM. ZMOM stays in the list, so the missing site
    // attribute is what fails.
    Pairs noSzmom = PolymerList("2\"");
    for (auto& [k, v] : noSzmom)
        if (k == "POLY-ATT") v = "ZMOM\"SFLOW\"SSFLOW\"";
    const FailureRow rows[] = {
        {"no ZMOM scale", kPolymer, {"A", "B"}, noZmom},
        {"no SZMOM scale", kPolymer, {"A", "B"}, noSzmom},
        {"stagnation option neither yes nor no",
         With(kStagSimpson, {{"INLETSTAGPRESSURE", "Perhaps"}, {"VALIDPHASES", "Vapor-Liquid"}}), kABC, {}},
    };
    for (const FailureRow& row : rows) {
        // Taken before the valve exists. The inner scope then destroys the run, and the globals
        // are reset, before the count is compared.
        long long live = kt::GetAllocStats().live;
        {
            auto r = Valve(row.sets, row.comps, row.options);
            ASSERT_TRUE(r->ok()) << row.what << ": " << r->error;
            EXPECT_EQ(r->top().countResult, -1) << row.what;
            EXPECT_EQ(r->top().symbolicResult, -1) << row.what;
            bool journalled = false;
            // One missing element in the journal is enough. The journal is read before
            // ResetGlobals, while it still belongs to this run.
            for (const kt::Event& e : kt::GetJournal().events) journalled = journalled || e.kind == kt::Event::Missing;
            EXPECT_TRUE(journalled) << row.what;
        }
        kt::ResetGlobals();
        EXPECT_EQ(kt::GetAllocStats().live, live) << row.what;
    }
}

// ---- ports whose component lists differ ---------------------------------------------------------

// The reverse-flow arms walk different ports' lists, so they may differ in size: the count goes
// on from the ELSE arm. (The shared conformance check wants equal arms; this stands alone.)
TEST(PsvBaseEquationPorts, ArmsOfDifferentSize)
{
    // The run is held back because the outlet's component list must be changed before the passes
    // walk it.
    ModelRun r(kModel, kt_test::MakeConfig("ports differ", kABC, kReverse), false);
    ASSERT_TRUE(r.ok()) << r.error;
    auto& valve = *static_cast<KT_PSV_BASE*>(r.model());
    // Leaves the outlet with component A alone while the feed keeps three; the quote ends the
    // list's one item.
    valve.OUT_P.ComponentListName()->SetRaw(KT_StrSetValue("A\""));
    r.run->Execute();
    // Both passes have to arrive at the same number although the arms differ in size.
    ASSERT_EQ(r.top().countResult, r.top().symbolicResult);
    const auto stated = StatedBy(r.run->Listing());
    int then = 0, otherwise = 0;
    for (auto& s : stated) {
        if (s.group != 194) continue;
        // "KT_Eqn" has six characters, so the number starts there, and stoi stops at a bracket if
        // there is one. Up to 204 the statement belongs to the THEN arm, above that to the ELSE
        // arm.
        const int n = std::stoi(s.name.substr(6));
        (n <= 204 ? then : otherwise)++;
    }
    EXPECT_EQ(then, 8 + 3 + 1 + 3);      // feed, product, feed lists
    EXPECT_EQ(otherwise, 8 + 1 + 3 + 1);  // product, feed, product lists
    // The arms state 15 and 13 equations from the same first index, so the shorter one's indices
    // lie within the longer one's and 15 distinct ones remain.
    EXPECT_EQ(Instances(stated, 194), 15);
}

}  // namespace
