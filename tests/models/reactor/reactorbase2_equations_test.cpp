// The reactor vessel's equations: conformance over its options, what each statement states per
// configuration, token streams, call keys and flags, residuals against physics, missing elements.
#include "kt_journal.h"
#include "model_run.h"
#include "reactorbase2.h"

#include <cmath>
#include <map>
#include <tuple>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* const kModel = "REACTORBASE2";

using Conns = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Fills both component lists for any configuration, also for those without solids, so the solids'
// switches decide whether the lists are used. Each list has one member; the statement test puts in
// a second CI component for the one row that needs it.
ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets, Conns conns = {{"IN_F", {"S1"}}})
{
    ModelConfig c = kt_test::MakeConfig(std::move(what), std::move(comps), std::move(sets), std::move(conns));
    c.componentLists = {{"NC1", {"COAL"}}, {"CI1", {"SAND"}}};
    return c;
}

std::vector<std::string> Feeds(int n)
{
    // Feeds(0) gives a port without connections and Feeds(3) gives S1, S2 and S3, the names by
    // which NC_IN_FEED and CI_IN_FEED are indexed.
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back("S" + std::to_string(i));
    return out;
}

// ---- conformance ---------------------------------------------------------------------------------

// Every reactor type with every phase option and true-component text; the other options turn
// with the configuration's number, so each meets each of the others over the table.
TEST(ReactorBase2Conformance, OptionsFeedsPortsAndSolids)
{
    // Types, phases and true-component texts form the loops, 4 x 9 x 3 = 108 configurations. pfr
    // and vapor-liquid repeat an option in lower case, while Plasma and Maybe are texts the model
    // does not know, so the paths that match no option are run as well.
    const std::vector<std::string> types{"CSTR", "Instantaneous", "PFR", "pfr"};
    const std::vector<std::string> phases{"Solid-Only",  "Vapor-Only",          "Liquid-Only",
                                          "Liquid-FreeWater", "Vapor-Liquid",   "Vapor-Liquid-Liquid",
                                          "Vapor-Liquid-FreeWater", "vapor-liquid", "Plasma"};
    const std::vector<std::string> truecomps{"Yes", "No", "Maybe"};
    const std::vector<std::string> heat{"Constant duty", "Constant temperature", "LMTD", "Condensing",
                                        "Evaporating",   "Dynamic",              "Induction"};
    const std::vector<std::string> classes{"CONVEN", "MIXNC", "MIXCISLD", "MCINCPSD", "MIXNCPSD", "MIXCIPSD"};
    const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    // At n = 13 the loops stand at CSTR, Vapor-Liquid and "No". The configuration then has one
    // feed, no component, the heat option Induction, a P_DROPR.SPEC of 1, both logical switches
    // false, a water port and two heat streams. 13 / 3 = 4 leaves a rest of 1 by 3, so solids are
    // present, with class MIXNC and COAL fixed by the block, but 13 % 3 = 1 keeps the NC flag off
    // S1.
    int n = 0;
    for (auto& rt : types)
        for (auto& vp : phases)
            for (auto& tc : truecomps) {
                const int feeds = n % 4;
                ModelConfig c = Config(rt + " / " + vp + " / " + tc + " / " + std::to_string(n), comps[(n / 2) % 3],
                                       {{"RTYPE", rt}, {"VALIDPHASES", vp}, {"TRUECOMPS", tc},
                                        {"HEATOPT", heat[n % heat.size()]},
                                        {"P_DROPR.SPEC", n % 5 < 2 ? "4" : "1"},
                                        {"GLOBALPDRIVEN", (n / 3) % 2 ? "true" : "false"},
                                        {"PFLAG", (n / 5) % 2 ? "true" : "false"}},
                                       {{"IN_F", Feeds(feeds)}});
                // The optional ports use other divisors than the options set before them, 4 and 7
                // against 3 and 5, so a port is not tied to one value of such an option.
                if ((n / 4) % 2) c.connections.push_back({"OUT_WD", {"W"}});
                if ((n / 7) % 2) c.connections.push_back({"IN_HS", {"H1", "H2"}});
                if ((n / 3) % 3 != 0) {
                    c.sets.push_back({"SOLIDSPRESENT", "Yes"});
                    c.sets.push_back({"STREAMCLASS", classes[n % classes.size()]});
                    // A solids flag names a feed, so it waits until the feed count includes that
                    // feed: S1 needs one feed, S2 two and S3 three.
                    if (feeds >= 1 && n % 3 != 1) c.sets.push_back({"NC_IN_FEED(\"S1\")", "Yes"});
                    if (feeds >= 2 && n % 3 != 2) c.sets.push_back({"CI_IN_FEED(\"S2\")", "Yes"});
                    if (feeds >= 2 && n % 5 == 0) c.sets.push_back({"NC_IN_FEED(\"S2\")", "Yes"});
                    if (feeds >= 3) c.sets.push_back({"CI_IN_FEED(\"S3\")", "Yes"});
                    // The analyses of COAL and the first CI group, with 0, 1 or 3 components fixed by the block.
                    for (const char* g : {"PROXANALCOMPS", "ULTANALCOMPS", "SULFANALCOMPS", "GENANALCOMPS"})
                        c.sets.push_back({g, "{COAL}"});
                    c.sets.push_back({"CAUSR1COMPS", "{SAND}"});
                    const char* fixed[] = {"{}", "{COAL}", "{COAL,PEAT,LIGNITE}"};
                    c.sets.push_back({"BLKNCATTR", fixed[(n / 11) % 3]});
                }
                ++n;
                kt_test::ExpectConforms(kModel, c);
            }
}

// ---- what each statement states --------------------------------------------------------------

// The equation indices of each top-level statement (its group less the class's first), both arms
// of a conditional sharing theirs.
std::map<int, std::set<int>> IndicesByStatement(const ModelRun& r)
{
    // The first group's number is a member of the concrete class, hence the cast. It holds because
    // kModel names that class in each run of these tests.
    auto* m = static_cast<KT_REACTORBASE2*>(r.model());
    std::map<int, std::set<int>> out;
    // Keeps the model's own equations and calls from the symbolic phase and leaves out those of
    // its sub-models and of other phases. Statements number from 1, so a group not above the first
    // is dropped.
    for (const kt::Event& e : kt::GetJournal().events)
        if ((e.kind == kt::Event::Equation || e.kind == kt::Event::ProcEquation) && e.model == r.model() &&
            e.phase == kt::Phase::Symbolic && e.b > m->m_nFirstGroup)
            out[e.b - m->m_nFirstGroup].insert(e.a);
    // A set and not a counter, so an index stated by two arms of a conditional counts as one
    // equation.
    return out;
}

struct StatementCase {
    ModelConfig config;
    // A statement left out of a row is not compared by itself, but its equations still enter the
    // total that closes the test.
    std::map<int, int> equations;           // statement k -> equation indices it opens
    // The default lets a row end after its counts. A name left out is not checked, which is not
    // the same as listing it with 0.
    std::map<std::string, int> names = {};  // instances per name (0: not stated)
};

std::ostream& operator<<(std::ostream& os, const StatementCase& c) { return os << c.config.what; }

const std::vector<std::string> kThree{"A", "B", "C"};

// Solids in both substreams: NC from the first feed, CI from the first two; COAL carries the NC
// analyses and SAND the first CI attribute group.
Pairs Solids(const char* rtype, const char* phases, const char* streamClass = "MCINCPSD")
{
    // The flags name S1 and S2, so a caller has to connect both, as kTwoFeeds does. One NC feed
    // and two CI feeds separate the statements that copy a single inlet from those that mix
    // several. The default class MCINCPSD has both substreams with size distributions; a row that
    // wants less passes its own class.
    return {{"RTYPE", rtype},
            {"VALIDPHASES", phases},
            {"SOLIDSPRESENT", "Yes"},
            {"STREAMCLASS", streamClass},
            {"NC_IN_FEED(\"S1\")", "Yes"},
            {"CI_IN_FEED(\"S1\")", "Yes"},
            {"CI_IN_FEED(\"S2\")", "Yes"},
            {"PROXANALCOMPS", "{COAL}"},
            {"ULTANALCOMPS", "{COAL}"},
            {"SULFANALCOMPS", "{COAL}"},
            {"CAUSR1COMPS", "{SAND}"}};
}

Pairs With(Pairs base, Pairs more)
{
    // The additions go behind the base pairs, and where a name occurs twice the rows count on the
    // later pair: {"ULTANALCOMPS", "{}"} behind the {COAL} from Solids has to leave that set
    // empty.
    for (auto& p : more) base.push_back(p);
    return base;
}
// Two feeds are what a plug flow needs before it opens its inlet blocks; for one feed the table
// expects none.
const Conns kTwoFeeds{{"IN_F", {"S1", "S2"}}};

int Sum(const std::map<int, std::set<int>>& by, int first, int last)
{
    // Both ends of the range are included. A statement that opened nothing is absent from the map
    // and adds 0; it is tested for first because at() throws on a key that is not there.
    int n = 0;
    for (int k = first; k <= last; ++k)
        if (by.count(k)) n += static_cast<int>(by.at(k).size());
    return n;
}

// The sums are written term by term so that the part growing with the component count, n = 3,
// stays visible. For the PFR with liquid and free water the inlet blocks give 7 + 9 = 16, the
// holdup blocks 11 + 9 = 20 and statement 176 gives 4 + 3 = 7. True components raise statement 178
// of the stirred vapour-liquid tank from 2n + 1 + 5 = 12 to 3n + 1 + 5 = 15, and a pressure-driven
// flowsheet takes its statement 179 from 10 down to 7.
const std::vector<StatementCase> kStatements{
    // Inlet blocks (n = 3): 4 + n, 7 + 3n, 9 + 4n; the holdup blocks alongside.
    {Config("PFR solid", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Solid-Only"}}, kTwoFeeds),
     {{-1, 4 + 3}, {-2, 4 + 3}}},
    {Config("PFR vapour", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Only"}}, kTwoFeeds), {{-1, 4 + 3}}},
    {Config("PFR liquid", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Liquid-Only"}}, kTwoFeeds),
     {{-1, 4 + 3}, {-2, 4 + 3}}},
    {Config("PFR liquid true", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "yes"}},
            kTwoFeeds),
     {{-1, 4 + 3}, {-2, 4 + 2 * 3}},
     {{"KT_Eqn25", 1}, {"KT_Eqn20", 0}, {"KT_Eqn106", 3}}},
    {Config("PFR liquid-free water", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Liquid-FreeWater"}}, kTwoFeeds),
     {{-1, 7 + 9}, {-2, 11 + 9}, {176, 4 + 3}}},
    {Config("PFR vapour-liquid", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Liquid"}}, kTwoFeeds),
     {{-1, 7 + 9}, {-2, 10 + 9}, {176, 0}}},
    {Config("PFR vapour-liquid true", kThree, {{"RTYPE", "Pfr"}, {"VALIDPHASES", "VAPOR-LIQUID"}, {"TRUECOMPS", "Yes"}},
            kTwoFeeds),
     {{-1, 7 + 9}, {-2, 10 + 12}}},
    {Config("PFR three phases", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}, kTwoFeeds),
     {{-1, 9 + 12}, {-2, 14 + 12}, {176, 5 + 3}},
     {{"KT_Eqn197", 1}, {"KT_Eqn192[1]", 1}}},
    {Config("PFR free water", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}, kTwoFeeds),
     {{-1, 9 + 12}, {-2, 14 + 12}}},
    // One feed: no inlet sub-model; statement 178 is 9 + n with the one density relation.
    {Config("PFR one feed", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Only"}}),
     {{-1, 0}, {178, 9 + 3}},
     {{"KT_Eqn261", 1}, {"KT_Eqn250[1]", 1}}},
    {Config("PFR other truecomps", kThree, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Maybe"}},
            kTwoFeeds),
     {{-1, 0}, {-2, 0}}},
    // Stirred tank: no inlet statement; balances 2n + 1 or 3n + 1 and 1/5/5/10 holdup relations.
    {Config("CSTR solid", kThree, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Solid-Only"}}, kTwoFeeds),
     {{-1, 0}, {178, 2 * 3 + 1 + 1}, {179, 3}, {185, 2}},
     {{"KT_Eqn271[1]", 1}, {"KT_Eqn271[2]", 1}, {"KT_Eqn184", 1}}},
    {Config("CSTR liquid-free water", kThree, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-FreeWater"}}),
     {{178, 2 * 3 + 1 + 5}, {185, 4}}},
    {Config("CSTR vapour-liquid", kThree, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}}),
     {{178, 2 * 3 + 1 + 5}, {179, 10}}},
    {Config("CSTR vapour-liquid true", kThree,
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "YES"}}),
     {{178, 3 * 3 + 1 + 5}}},
    {Config("CSTR vapour-liquid pressure driven", kThree,
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}, {"GLOBALPDRIVEN", "true"}}),
     {{179, 7}}},
    {Config("CSTR three phases", kThree, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     {{176, 4 + 3}, {178, 2 * 3 + 1 + 10}},
     {{"KT_Eqn197", 0}}},
    // Flow-through outlets: 3 + n with true components, else 2 + n.
    {Config("Instantaneous true liquid", kThree, {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}}),
     {{179, 3 + 3}}},
    {Config("Instantaneous true vapour", kThree, {{"VALIDPHASES", "Vapor-Only"}, {"TRUECOMPS", "Yes"}}),
     {{179, 2 + 3}}},
    // Solids: none held in a stirred tank without them; the absent substreams with them.
    {Config("CSTR without solids", kThree, {{"RTYPE", "CSTR"}, {"SOLIDSPRESENT", "No"}}),
     {{191, 3}},
     {{"KT_Eqn355", 1}, {"KT_Eqn356", 1}, {"KT_Eqn357", 1}}},
    {Config("Instantaneous without solids", kThree, {}), {{191, 0}}},
    {Config("CSTR solids without substreams", kThree, {{"RTYPE", "CSTR"}, {"SOLIDSPRESENT", "Yes"}}),
     {{191, 5}},
     {{"KT_Eqn358", 1}, {"KT_Eqn359", 1}, {"KT_Eqn360", 1}, {"KT_Eqn412", 1}, {"KT_Eqn413", 1}}},
    // Solids present: one NC feed copied, two CI feeds mixed, ten size intervals each.
    {Config("CSTR liquid with both substreams", {"A"}, Solids("CSTR", "Liquid-Only"), kTwoFeeds),
     {},
     {{"KT_Eqn361[1]", 1}, {"KT_Eqn362[1]", 1}, {"KT_Eqn367", 1}, {"KT_Eqn368", 0}, {"KT_Eqn369", 10},
      {"KT_Eqn370", 4}, {"KT_Eqn389", 1}, {"KT_Eqn393", 10}, {"KT_Eqn396", 2}, {"KT_Eqn410", 0},
      {"KT_Eqn418[1]", 2}, {"KT_Eqn419[1_1]", 1}, {"KT_Eqn423", 0}, {"KT_Eqn424", 1}, {"KT_Eqn436", 10},
      {"KT_Eqn437", 10}, {"KT_Eqn460", 1}, {"KT_Eqn465", 10}, {"KT_Eqn479", 10}, {"KT_Eqn489", 0}}},
    {Config("PFR with both substreams", {"A"}, Solids("PFR", "Vapor-Only"), kTwoFeeds),
     {},
     {{"KT_Eqn382", 10}, {"KT_Eqn388", 1}, {"KT_Eqn389", 0}, {"KT_Eqn410", 1}, {"KT_Eqn411", 1},
      {"KT_Eqn448", 10}, {"KT_Eqn459", 1}, {"KT_Eqn463", 0}, {"KT_Eqn490", 1}}},
    // Block-fixed attributes leave the copies and balances of COAL's analyses out.
    {Config("CSTR, COAL fixed by the block", {"A"}, With(Solids("CSTR", "Liquid-Only"), {{"BLKNCATTR", "{COAL}"}}),
            kTwoFeeds),
     {},
     {{"KT_Eqn370", 0}, {"KT_Eqn394", 0}, {"KT_Eqn392", 1}, {"KT_Eqn408", 1}}},
    // A stirred liquid with the CI substream alone, PSD on, one CI feed: 41 + 4n, n = 1, after
    // KT_Eqn358 and the absent NC substream.
    {Config("CSTR liquid, CI alone", {"A"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}, {"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXCIPSD"},
             {"CI_IN_FEED(\"S1\")", "Yes"}}),
     {{191, 3 + 41 + 4}},
     {{"KT_Eqn423", 1}, {"KT_Eqn425", 10}, {"KT_Eqn436", 0}}},
    // A CAUSR group of k components gives 10k instances in each of its statements.
    {Config("CSTR, two components in a CI group", {"A"},
            With(Solids("CSTR", "Liquid-Only", "MIXCISLD"), {{"CAUSR1COMPS", "{SAND,GRIT}"}}), kTwoFeeds),
     {},
     {{"KT_Eqn437", 20}, {"KT_Eqn465", 20}, {"KT_Eqn479", 20}, {"KT_Eqn438", 0}, {"KT_Eqn419[1_1]", 1},
      {"KT_Eqn419[1_2]", 1}}},
    // Pressure drop and heat by their settings.
    {Config("specified drop", kThree, {{"P_DROPR.SPEC", "4"}}), {{184, 1}}, {{"KT_Eqn313[1]", 1}, {"KT_Eqn314", 0}}},
    {Config("LMTD", kThree, {{"HEATOPT", "lmtd"}}), {{181, 4}}, {{"KT_Eqn302[1]", 1}}},
    {Config("open heat stream", kThree, {}, {{"IN_F", {"S1"}}, {"IN_HS", {"H1"}}}), {{181, 2}}, {{"KT_Eqn297", 1}}},
    // Water port connected: the free water leaves apart.
    {Config("water decant", kThree, {{"VALIDPHASES", "Liquid-FreeWater"}}, {{"IN_F", {"S1"}}, {"OUT_WD", {"W"}}}),
     {{186, 3 + 3 + 6 + 3}},
     {{"KT_Eqn320", 1}, {"KT_Eqn329", 3}, {"KT_Eqn335", 0}}},
    {Config("water decant, vapour", kThree, {{"VALIDPHASES", "Vapor-Only"}}, {{"IN_F", {"S1"}}, {"OUT_WD", {"W"}}}),
     {{186, 6 + 3}},
     {{"KT_Eqn328", 1}, {"KT_Eqn320", 0}, {"KT_Eqn324", 0}}},
};

class ReactorBase2Statements : public ::testing::TestWithParam<StatementCase> {};

// Statement -1 stands for the inlet blocks (1 to 76), -2 for the holdup blocks (77 to 174).
TEST_P(ReactorBase2Statements, OpenTheEquationsOfTheirConfiguration)
{
    const StatementCase& c = GetParam();
    ModelConfig config = c.config;
    // The row that needs GRIT is recognised by the words "two components" in its text, so
    // rewording that row would take GRIT out of CI1 again. Its CAUSR1 group {SAND,GRIT} needs both
    // names in the list, since a group member outside the CI list makes the equation passes fail.
    config.componentLists = {{"NC1", {"COAL"}}, {"CI1", {"SAND", "GRIT"}}};
    if (c.config.what.find("two components") == std::string::npos) config.componentLists = c.config.componentLists;
    ModelRun r(kModel, config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    auto by = IndicesByStatement(r);
    for (auto& [k, n] : c.equations) {
        if (k == -1) EXPECT_EQ(Sum(by, 1, 76), n) << "inlet blocks";
        else if (k == -2) EXPECT_EQ(Sum(by, 77, 174), n) << "holdup blocks";
        else EXPECT_EQ(Sum(by, k, k), n) << "statement " << k;
    }
    // Instances are counted by name over the run, so KT_Eqn418[1] with 2 means the same output
    // stated once for each of two CI feeds.
    for (auto& [name, n] : c.names) EXPECT_EQ(r.Count(name), n) << name;
    auto* m = static_cast<KT_REACTORBASE2*>(r.model());
    // The model's own equation count has to equal the distinct indices over all 191 statements.
    // This catches an equation opened in a statement that the row does not list, and an index
    // counted twice.
    EXPECT_EQ(m->m_nLocalEqns, Sum(by, 1, 191));
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBase2Statements, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// Groups are positional: the first holdup tie takes +77 whatever came before it.
TEST(ReactorBase2Statements, GroupsArePositional)
{
    for (const char* rt : {"CSTR", "PFR"}) {
        ModelRun r(kModel, Config(rt, {"A"}, {{"RTYPE", rt}, {"VALIDPHASES", "Solid-Only"}}, kTwoFeeds));
        ASSERT_TRUE(r.ok()) << r.error;
        auto by = IndicesByStatement(r);
        ASSERT_TRUE(by.count(77)) << rt;
        EXPECT_EQ(r.Count("KT_Eqn86"), 1);
        // The map is sorted, so begin() is the lowest statement that opened an equation. The tank
        // opens nothing from 1 to 76 and still starts at 77, because a statement that opens
        // nothing keeps its number.
        EXPECT_EQ(by.begin()->first, kt::Is(rt, "PFR") ? 1 : 77) << rt;
    }
}

// ---- token streams -------------------------------------------------------------------------------

std::string LineOf(const std::string& text, const std::string& start)
{
    // Returns the text from the match to the end of its line, without what stands before the
    // match. On a last line without a newline, npos less at is still more than the text holds, and
    // substr stops at the end.
    size_t at = text.find(start);
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
}

// The tail of a listing line after its group: the tokens as sent.
std::string Tokens(const std::string& text, const std::string& name)
{
    // The blank before the name and the " g+" behind it make the name match whole; without them
    // KT_Eqn18 would also be found in KT_Eqn187.
    std::string line = LineOf(text, " " + name + " g+");
    size_t colon = line.find(": ");
    // A name that is not in the listing comes back as a text of its own, so the failed comparison
    // says which equation is absent instead of showing an empty string.
    return colon == std::string::npos ? "(missing " + name + ")" : line.substr(colon + 2);
}

struct TokenCase {
    ModelConfig config;
    std::vector<std::pair<std::string, std::string>> streams;
};

std::ostream& operator<<(std::ostream& os, const TokenCase& c) { return os << c.config.what; }

// The streams are in prefix order, an operator followed by its operands. "Minus X Plus Times BETA
// X1 Times Minus 1 BETA X2" reads X - (BETA * X1 + (1 - BETA) * X2), and "Plus LF Plus -1.0 VF"
// reads LF + (-1 + VF), which is zero when the two add up to 1. End closes a Sigma, so "Sigma End"
// is a sum without terms, as the heat balances show where no solids are present.
const std::vector<TokenCase> kTokens{
    {Config("liquid and free water", {"A"}, {{"VALIDPHASES", "Liquid-FreeWater"}}),
     {{"KT_Eqn187", "Minus BETA LF1"},
      {"KT_Eqn188", "Minus 1.0 Times RHOL Plus Divide BETA RHOL1 Divide Minus 1 BETA RHOL2"},
      {"KT_Eqn189", "Minus X(\"A\") Plus Times BETA X1(\"A\") Times Minus 1 BETA X2(\"A\")"}}},
    {Config("three phases, plug flow", {"A"}, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     {{"KT_Eqn193", "Minus 1.0 Times RHOL Plus Divide BETA RHOL1 Divide Minus 1 BETA RHOL2"},
      {"KT_Eqn194", "Minus X(\"A\") Plus Times BETA X1(\"A\") Times Minus 1 BETA X2(\"A\")"},
      {"KT_Eqn197", "Plus LF Plus -1.0 VF"},
      {"KT_Eqn249", "Minus Times 4 V Times Times PI DIAM Times DIAM L"}}},
    {Config("instantaneous", {"A"}, {}, {{"IN_F", {"S1"}}, {"OUT_HS", {"X"}}}),
     {{"KT_Eqn286",
       "Minus Minus Plus Plus Minus Times FIN HIN Times F_OUT H_OUT Q Plus Sigma End Sigma End Sigma End "
       "Sigma End"},
      {"KT_Eqn354", "Plus -1.0 OUT_P.SLIP"}}},
    {Config("stirred vapour-liquid", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}}),
     {{"KT_Eqn291",
       "Minus Times $E Divide 3600 TIMESCALER Plus Minus Minus Plus Plus Minus Minus Times FIN HIN "
       "Times Plus FV_OUT FV_OVERFLOW HV Times Plus FL_OUT FL_OVERFLOW HL Sigma End Sigma End Sigma End "
       "Sigma End Q"},
      {"KT_Eqn293",
       "Minus E Plus Plus Minus Times M H_OUT Times UCF13 Times P V Times 0.001 Times SUM_NC Sigma End "
       "Times SUM_CI Sigma End"}}},
    {Config("true components", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}}),
     {{"KT_Eqn206",
       "Minus Times $MCP(\"A\") Divide 3600 TIMESCALER Plus Minus Times FOUT ZOUT(\"A\") Times Plus "
       "F_OUT FL_OVERFLOW Z_OUT(\"A\") Times Times KTC M GEN(\"A\")"},
      {"KT_Eqn207", "Minus MC(\"A\") Plus Times MCP(\"A\") Plus 1.0 GEN(\"A\") Times TOL_MCP GEN(\"A\")"},
      {"KT_Eqn209", "Plus -1.0 Sigma Z_OUT(\"A\") End"}}},
    {Config("stirred solids", {"A"}, Solids("CSTR", "Liquid-Only"), kTwoFeeds),
     {{"KT_Eqn460",
       "Minus OUT_P.F_CI(1) Divide Times Plus Plus Times OUT_P.F MWL Sigma OUT_P.FM_NC(1) End Times "
       "OUT_P.F_CI(1) MW_CI(1) SUM_CI Plus Plus Times M MWL Times SUM_CI MW_CI(1) SUM_NC"},
      {"KT_Eqn463",
       "Plus Times $M_CI(\"SAND\") Divide 3600 TIMESCALER Minus Times OUT_P.F_CI(1) OUT_P.Z_CI(1,\"SAND\") "
       "Times F_CIOUT Z_CIOUT(\"SAND\")"},
      {"KT_Eqn417", "Minus OUT_P.V_CI(1) Divide 1 RHO_CI"},
      {"KT_Eqn395",
       "Minus MPROX(\"COAL\",\"MOISTURE\") Times 0.01 Times OUT_P.PROXANAL(1,\"COAL\",\"MOISTURE\") "
       "M_NC(\"COAL\")"}}},
};

class ReactorBase2Tokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ReactorBase2Tokens, SendTheResidualsAsWritten)
{
    const TokenCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = r.run->Listing();
    // The text has to be equal token by token, so a swap of two operands fails even where the
    // value would be the same.
    for (auto& [name, tokens] : c.streams) EXPECT_EQ(Tokens(text, name), tokens) << name;
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBase2Tokens, ::testing::ValuesIn(kTokens),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// The plug flow's conditionals: one index per conditional, the nested one at depth 2.
TEST(ReactorBase2Tokens, PlugFlowConditionalsShareTheirIndices)
{
    ModelRun r(kModel, Config("PFR", {"A"}, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Only"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = r.run->Listing();
    std::map<std::string, int> index;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Equation && e.model == r.model() && e.phase == kt::Phase::Symbolic)
            index[e.text] = e.a;
    // operator[] gives 0 for a name that was not stated. If neither conditional were there, both
    // indices would read 0 and the check that s2 is s1 + 3 would fail.
    const int s1 = index["KT_Eqn251"];
    const int s2 = index["KT_Eqn255"];
    EXPECT_EQ(index["KT_Eqn252"], s1);
    // KT_Eqn251 and KT_Eqn252 share one index and KT_Eqn255 to KT_Eqn257 another, so these five
    // equations take two places in the count, with two more indices lying between them.
    EXPECT_EQ(s2, s1 + 3);
    EXPECT_EQ(index["KT_Eqn256"], s2);
    EXPECT_EQ(index["KT_Eqn257"], s2);
    const std::string at1 = std::to_string(s1), at2 = std::to_string(s2);
    // Equal first and last say that the conditional covers a single equation index. The test reads
    // |-1 + SOLMODE| < 1e-05, which holds when SOLMODE is 1 within a small tolerance.
    EXPECT_EQ(LineOf(text, "if KT_If39"),
              "if KT_If39 depth=1 first=" + at1 + " last=" + at1 + ": Lt Abs Plus -1.0 SOLMODE 1e-05");
    // The factor is 1/3600 times TIMESCALER, so with a TIMESCALER of 3600 the time is compared
    // with TAU as it stands.
    EXPECT_EQ(LineOf(text, "if KT_If40"), "if KT_If40 depth=1 first=" + at2 + " last=" + at2 +
                                              ": Gt Times Time Times 0.0002777777777777778 TIMESCALER TAU");
    // The nested conditional repeats the outer one's index and differs in depth: nesting opens no
    // further equation.
    EXPECT_EQ(LineOf(text, "if KT_If41"), "if KT_If41 depth=2 first=" + at2 + " last=" + at2 + ": Gt FVOL0 EPS");
    EXPECT_EQ(Tokens(text, "KT_Eqn251"), "Plus $VCUM VCUM");
    // Written out, this is V - ((VCUM - VCUM_OLD) + FVOL0 * (TAU - Time * TIMESCALER / 3600)).
    EXPECT_EQ(
        Tokens(text, "KT_Eqn256"),
        "Minus V Plus Minus VCUM VCUM_OLD Times FVOL0 Minus TAU Times Time Times 0.0002777777777777778 TIMESCALER");
    EXPECT_EQ(Tokens(text, "KT_Eqn257"), "Minus TAU Divide V EPS");
}

// Every call's key and flag as the journal holds them, and the two outputs of an overflow call.
TEST(ReactorBase2Tokens, CallsCarryTheirKeysAndFlags)
{
    struct Call {
        ModelConfig config;
        std::map<std::string, int> keys;
    };
    // Names that differ only in the bracketed number and carry one key are outputs of one call, as
    // KT_Eqn271[1] and KT_Eqn271[2] show. The keys are compared as fixed numbers, so a key changed
    // in the model has to be changed here too.
    const std::vector<Call> calls{
        {Config("CSTR solid", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Solid-Only"}, {"P_DROPR.SPEC", "4"}}),
         {{"KT_Eqn271[1]", 192359528}, {"KT_Eqn271[2]", 192359528}, {"KT_Eqn296[1]", 192407200},
          {"KT_Eqn313[1]", 192419896}, {"KT_Eqn315[1]", 192421152}, {"KT_Eqn316[1]", 192422312}}},
        {Config("CSTR vapour", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Only"}, {"HEATOPT", "LMTD"}}),
         {{"KT_Eqn273[1]", 192361104}, {"KT_Eqn302[1]", 192411744}}},
        {Config("CSTR liquid", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-FreeWater"}}),
         {{"KT_Eqn275[2]", 192362680}, {"KT_Eqn318[1]", 192423696}, {"KT_Eqn319[1]", 192424720}}},
        {Config("CSTR three phases", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
         {{"KT_Eqn192[1]", 192306896}, {"KT_Eqn277[1]", 192364296}, {"KT_Eqn278[2]", 192365336}}},
        {Config("PFR", {"A"}, {{"RTYPE", "PFR"}}), {{"KT_Eqn250[1]", 192344840}}},
    };
    for (const Call& c : calls) {
        ModelRun r(kModel, c.config);
        ASSERT_TRUE(r.ok()) << r.error;
        auto seen = kt_test::CallIdentifiers(r);
        // Checks the flag of all the calls seen, also of those whose keys the table leaves out.
        // None of these configurations has solids, whose property calls can carry flag 1.
        for (auto& [name, site] : seen) EXPECT_EQ(site.second, 0) << name;
        // Looking up a name that made no call inserts an entry with key 0, so an absent call fails
        // the comparison and does not pass unnoticed.
        for (auto& [name, key] : c.keys) EXPECT_EQ(seen[name].first, key) << c.config.what << ": " << name;
    }
}

// The solid property calls take their substream's component list and the flags their Parts give.
TEST(ReactorBase2Tokens, SolidCallsTakeTheirSubstreamsList)
{
    ModelRun r(kModel, Config("solids", {"A"}, Solids("CSTR", "Liquid-Only"), kTwoFeeds));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_REACTORBASE2*>(r.model());
    // The defaults differ from all the values expected in this test, so a call that was not
    // journalled fails on key, flag and list and cannot match by chance.
    struct Seen {
        int key = 0, flag = -1;
        const KT_COMPONENTLISTNAME* list = nullptr;
    };
    std::map<std::string, Seen> seen;
    // The map is keyed by the instance's name, so where a name is stated for two feeds the later
    // event is the one kept.
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::ProcEquation && e.model == r.model() && e.phase == kt::Phase::Symbolic)
            seen[e.text] = {e.c, e.extra().d, static_cast<const KT_ProcedureType*>(e.extra().proc)->ComponentListName()};
    // Addresses are compared and not names: a call has to hold the model's own list member, and a
    // copy with the same contents would not pass.
    const KT_COMPONENTLISTNAME* nc = &m->NCSOLIDS;
    const KT_COMPONENTLISTNAME* ci = &m->CISOLIDS;
    // The columns are instance name, key, flag and list. KT_Eqn315[1] is the contrast, a call that
    // stays on the model's own component list while the solids' calls take that of their
    // substream.
    const std::vector<std::tuple<std::string, int, int, const KT_COMPONENTLISTNAME*>> want{
        {"KT_Eqn361[1]", 192531520, 1, nc}, {"KT_Eqn362[1]", 192532496, 1, nc},
        {"KT_Eqn414[1]", 192599952, 1, ci}, {"KT_Eqn415[1]", 192600568, 1, ci},
        {"KT_Eqn416[1]", 192601112, 0, ci}, {"KT_Eqn418[1]", 192601976, 0, ci},
        {"KT_Eqn419[1_1]", 192602432, 0, ci}, {"KT_Eqn315[1]", 192421152, 0, m->ComponentListName()}};
    for (auto& [name, key, flag, list] : want) {
        EXPECT_EQ(seen[name].key, key) << name;
        EXPECT_EQ(seen[name].flag, flag) << name;
        EXPECT_EQ(seen[name].list, list) << name;
    }
    // One molecular-weight call per CI feed, each with its own output.
    EXPECT_EQ(r.run->Listing().find("KT_Eqn418[1] g+195 XR55IF_spmolweight: out MWIN_CI(\"S2\")") != std::string::npos,
              true);
}

// A call naming a list that is not there fails the pass before building anything; a named list
// serves the counting pass as the symbolic one.
TEST(ReactorBase2Tokens, CallNamingAMissingListFailsThePass)
{
    ModelRun r(kModel, Config("defaults", {"A"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_REACTORBASE2*>(r.model());
    int count = 0;
    // The total of allocations is taken and not the live ones, so an object built and released
    // again before the call failed would show up as well.
    const long long before = kt::GetAllocStats().allocations;
    kt::CountPass<KT_REACTORBASE2> missing(*m, count, 0);
    bool declared = false;
    // The null list is what stops the call. The lambda that would declare its arguments must not
    // run, so declared stays false and count stays 0.
    kt::call<KTProc_PMOLWEIGHT>(missing, "KT_Eqn416", 1, 0, nullptr, [&](auto&) { declared = true; });
    EXPECT_TRUE(missing.failed);
    EXPECT_FALSE(declared);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(kt::GetAllocStats().allocations, before);
    // A second pass object, since the first one is marked as failed. It shares the same count,
    // still 0, so the two outputs that the vector declares over UpTo(2) make it 2.
    kt::CountPass<KT_REACTORBASE2> named(*m, count, 0);
    kt::call<KTProc_PMOLWEIGHTS>(named, "KT_Eqn419", 1, 0, &m->CISOLIDS,
                                 [&](auto& a) { a.vector(kt::UpTo(2), [&](int) { return &m->T; }); });
    EXPECT_FALSE(named.failed);
    EXPECT_EQ(count, 2);
}

// ---- residuals against physics -------------------------------------------------------------------

struct PhysicsCase {
    ModelConfig config;
    Pairs values;
    std::string name;
    // Written as name=value and split at the first equals sign, so the name must not contain one.
    std::string perturb;  // a value that must move the residual away from zero
};

std::ostream& operator<<(std::ostream& os, const PhysicsCase& c) { return os << c.config.what; }

// Traced by hand: the density row has 0.4 / 10 + 0.6 / 50 = 0.052 and 1 / 0.052 = 19.23; the
// energy row has 2 * -0.25 - 1e-4 * 10 * 3 = -0.503; the duty row has 2000 * 4.2 * 20 / 1e6 =
// 0.168. In the mixing row the dry flows are 10 * 0.9 = 9 and 30 * 0.8 = 24, so the fixed carbon
// is 9 * 50 + 24 * 40 = 1410, spread over 40 * (1 - 0.175) = 33.
const std::vector<PhysicsCase> kPhysics{
    // 4V = pi D^2 L: a tube of 0.5 m by 4 m.
    {Config("tube volume", {"A"}, {{"RTYPE", "PFR"}}),
     {{"PI", "3.141593"}, {"DIAM", "0.5"}, {"L", "4"}, {"V", "0.7853982500000001"}},
     "KT_Eqn249",
     "V=0.8"},
    // 1/rho = beta/rho1 + (1 - beta)/rho2: 40 % of 10 kmol/m3 with 60 % of 50 kmol/m3.
    {Config("mixed liquid density", {"A"}, {{"VALIDPHASES", "Liquid-FreeWater"}}),
     {{"BETA", "0.4"}, {"RHOL1", "10"}, {"RHOL2", "50"}, {"RHOL", "19.23076923076923"}},
     "KT_Eqn188",
     "RHOL=20"},
    // U = H - PV: 2 kmol at -0.25 GJ/kmol, 10 bar in 3 m3 at 1e-4 GJ per bar m3.
    {Config("internal energy", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Only"}}),
     {{"UCF13", "1e-4"}, {"P", "10"}, {"V", "3"}, {"M", "2"}, {"H_OUT", "-0.25"}, {"E", "-0.503"}},
     "KT_Eqn292",
     "E=-0.5"},
    // LMTD duty: 2000 kg/h at 4.2 kJ/kg K cooled from 80 to 60 C, 1e6 kJ per GJ.
    {Config("medium duty", {"A"}, {{"HEATOPT", "LMTD"}}),
     {{"FL_MED", "2000"}, {"EPS", "1e-05"}, {"HEATCP", "4.2"}, {"TMED_IN", "80"}, {"TMED_OUT", "60"},
      {"UCF18", "1e6"}, {"Q", "0.168"}},
     "KT_Eqn300",
     "Q=0.1"},
    // The heat streams close on the duty: 0.3 + 0.2 in, 0.1 absorbed, 0.4 out.
    {Config("heat streams", {"A"}, {}, {{"IN_F", {"S1"}}, {"IN_HS", {"H1", "H2"}}, {"OUT_HS", {"X"}}}),
     {{"IN_HS.CONNECTION(\"H1\").Q", "0.3"}, {"IN_HS.CONNECTION(\"H2\").Q", "0.2"}, {"Q", "0.1"}, {"OUT_HS.Q", "0.4"}},
     "KT_Eqn311",
     "Q=0.2"},
    // A stirred vapour tank in steady state: what enters leaves, component by component.
    {Config("stirred steady state", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Only"}}),
     {{"F_OUT", "8"}, {"FV_OVERFLOW", "2"}, {"Z_OUT(\"A\")", "1"}, {"FOUT", "10"}, {"ZOUT(\"A\")", "1"},
      {"TIMESCALER", "3600"}},
     "KT_Eqn203",
     "FOUT=11"},
    // Moisture-free mixing of the fixed carbon over two feeds: 10 kg/h at 50 % FC and 10 %
    // moisture with 30 kg/h at 40 % and 20 %; the mix holds 17.5 % moisture, so 1410 / 33 % FC.
    {Config("dry mixing of an analysis", {"A"},
            With(Solids("Instantaneous", "Vapor-Only", "MIXNC"), {{"NC_IN_FEED(\"S2\")", "Yes"}}), kTwoFeeds),
     {{"IN_F.CONNECTION(\"S1\").FM_NC(1)", "10"}, {"IN_F.CONNECTION(\"S1\").ZM_NC(1,\"COAL\")", "1"},
      {"IN_F.CONNECTION(\"S1\").PROXANAL(1,\"COAL\",\"FC\")", "50"},
      {"IN_F.CONNECTION(\"S1\").PROXANAL(1,\"COAL\",\"MOISTURE\")", "10"},
      {"IN_F.CONNECTION(\"S2\").FM_NC(1)", "30"}, {"IN_F.CONNECTION(\"S2\").ZM_NC(1,\"COAL\")", "1"},
      {"IN_F.CONNECTION(\"S2\").PROXANAL(1,\"COAL\",\"FC\")", "40"},
      {"IN_F.CONNECTION(\"S2\").PROXANAL(1,\"COAL\",\"MOISTURE\")", "20"},
      {"FM_NCOUT", "40"}, {"ZM_NCOUT(\"COAL\")", "1"}, {"PROXANAL_OUT(\"COAL\",\"MOISTURE\")", "17.5"},
      {"PROXANAL_OUT(\"COAL\",\"FC\")", "42.72727272727273"}},
     "KT_Eqn377",
     "PROXANAL_OUT(\"COAL\",\"FC\")=40"},
};

class ReactorBase2Physics : public ::testing::TestWithParam<PhysicsCase> {};

TEST_P(ReactorBase2Physics, ResidualVanishesOnAConsistentState)
{
    const PhysicsCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    // The values go in after the model was set up, so they stand in place of what the assignments
    // gave, for instance for PI or TIMESCALER.
    r.Values(c.values);
    EXPECT_NEAR(r.Residual(c.name), 0.0, 1e-9) << c.name;
    const size_t eq = c.perturb.find('=');
    // One value changes while the others stay, so the second residual shows the effect of that
    // variable alone.
    r.Values({{c.perturb.substr(0, eq), c.perturb.substr(eq + 1)}});
    // Guards against a residual that is zero whatever it is given. For the density row RHOL = 20
    // yields 1 - 20 * 0.052 = -0.04, far outside the limit, while the consistent state has to stay
    // within 1e-9.
    EXPECT_GT(std::fabs(r.Residual(c.name)), 1e-6) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBase2Physics, ::testing::ValuesIn(kPhysics),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ---- elements that may not exist -------------------------------------------------------------------

struct MissingCase {
    ModelConfig config;
    std::string element;  // what the journal names
};

std::ostream& operator<<(std::ostream& os, const MissingCase& c) { return os << c.config.what; }

// The rows take away an element that the equations address by a fixed name, through STRAVAIL for
// the phases and the ATTS sets for the attributes, or name a component in one set that another set
// or list lacks. The phases are expected in upper case, as the journal names them, although the
// sets spell them Vapor or Liquid.
const std::vector<MissingCase> kMissing{
    {Config("no SOLID among the phases", {"A"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Solid-Only"}, {"STRAVAIL", "{Liquid,Vapor}"}}),
     "SOLID"},
    {Config("no VAPOR among the phases", {"A"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Only"}, {"STRAVAIL", "{Liquid,Solid}"}}),
     "VAPOR"},
    {Config("no Vapor for the larger availability", {"A"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}, {"STRAVAIL", "{Liquid}"}}),
     "VAPOR"},
    {Config("no LIQUID among the phases", {"A"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}, {"STRAVAIL", "{Vapor}"}}),
     "LIQUID"},
    {Config("no MOISTURE among the proximate attributes", {"A"},
            With(Solids("CSTR", "Liquid-Only"), {{"PROXANALATTS", "{ASH,FC,VM}"}}), kTwoFeeds),
     "MOISTURE"},
    {Config("no ASH among the proximate attributes", {"A"},
            With(Solids("CSTR", "Liquid-Only"), {{"PROXANALATTS", "{FC,MOISTURE,VM}"}}), kTwoFeeds),
     "ASH"},
    {Config("no SULFUR among the ultimate attributes", {"A"},
            With(Solids("CSTR", "Liquid-Only"), {{"ULTANALATTS", "{ASH,CARBON}"}}), kTwoFeeds),
     "SULFUR"},
    {Config("a proximate component without an ultimate analysis", {"A"},
            With(Solids("Instantaneous", "Liquid-Only"), {{"ULTANALCOMPS", "{}"}}), kTwoFeeds),
     "COAL"},
    {Config("a CI group component outside the CI list", {"A"},
            With(Solids("CSTR", "Liquid-Only"), {{"CAUSR1COMPS", "{GRIT}"}}), kTwoFeeds),
     "GRIT"},
};

class ReactorBase2Missing : public ::testing::TestWithParam<MissingCase> {};

TEST_P(ReactorBase2Missing, FailBothPassesNamingTheElement)
{
    const MissingCase& c = GetParam();
    ModelRun r(kModel, c.config);
    // ok() speaks for the setup alone. It holds here although both equation passes fail, so the
    // failure has to be read from their results.
    ASSERT_TRUE(r.ok()) << r.error;
    // Both passes have to report the failure with -1; a count that succeeded beside a symbolic
    // pass that stopped would promise equations that were not stated.
    EXPECT_EQ(r.top().countResult, -1);
    EXPECT_EQ(r.top().symbolicResult, -1);
    bool named = false;
    // The quotes demand the whole name, so ASH inside a longer word does not count. One matching
    // event is enough, as other missing elements may be journalled besides.
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing && e.text.find("\"" + c.element + "\"") != std::string::npos) named = true;
    EXPECT_TRUE(named) << c.element;
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBase2Missing, ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// A holdup sub-model whose element went away when the options changed after the assignments.
TEST(ReactorBase2Missing, SubModelElementGoneAfterTheAssignments)
{
    ModelRun r(kModel, Config("defaults", {"A"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Shows that the equations could be set up before the change, so the -1 further down comes
    // from the new phase option and not from the configuration.
    ASSERT_GE(r.top().countResult, 0);
    auto* m = static_cast<KT_REACTORBASE2*>(r.model());
    // Chooses a phase option that differs from the current one, whatever the default is; assigning
    // the same option again would leave the sub-model's element in place.
    KT_Value kv(kt::Is(m->VALIDPHASES.v(), "Vapor-Only") ? "Liquid-Only" : "Vapor-Only", 7, 9, 1);
    m->VALIDPHASES.Assign(&kv);
    // Called without running the assignments again. The index sets still belong to the old option,
    // so the equations for the new one ask for a sub-model element that was not made.
    int count = m->SetUpEquations();
    EXPECT_EQ(count, -1);
}

}  // namespace
