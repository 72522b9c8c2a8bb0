// The exchanger's dynamic volume's equations: what each statement counts per configuration,
// token streams, call keys and flags, residuals against physics, missing elements.
#include "kt_journal.h"
#include "model_run.h"
#include "thermexdynvol.h"

#include <cmath>
#include <map>
#include <tuple>
#include <string>
#include <vector>

namespace {

using kt_test::Check;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

// Registered name that ModelRun builds the model from. The tests cast r.model() to
// KT_THERMEXDYNVOL without a check, so this name and that class must stay paired.
const char* const kModel = "THERMEXDYNVOL";
const std::vector<std::string> kThree{"A", "B", "C"};

// Takes its arguments by value and moves them on, so a caller's shared set lists stay usable for
// the next configuration.
ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets)
{
    ModelConfig c = kt_test::MakeConfig(std::move(what), std::move(comps), std::move(sets));
    // These lists must hold the names that Solids puts into NCSOLIDS and CISOLIDS. They are
    // assigned after MakeConfig and replace whatever lists it set.
    c.componentLists = {{"NC1", {"COAL", "PEAT"}}, {"CI1", {"SAND"}}};
    return c;
}

// Appends without looking for duplicates. Several callers repeat a name that base already holds,
// such as ATTS with "{}" after "{ZMOM}", and count on the later entry taking effect, so the order
// of base before more matters.
Pairs With(Pairs base, const Pairs& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// nc and ci are substream sets written as text, "{1}" or "{}" for none. The one psd text goes to
// both PSDNC and PSDCI, so the two kinds can't differ here.
Pairs Solids(const char* nc, const char* ci, const char* psd, bool analyses)
{
    Pairs p{{"SOLIDSPRESENT", "Yes"}, {"NCSOLIDS", "{COAL,PEAT}"}, {"CISOLIDS", "{SAND}"}, {"NCSOLID", nc},
            {"CISOLID", ci},          {"PSDNC", psd},      {"PSDCI", psd}};
    if (analyses) {
        // The analyses cover COAL alone although NCSOLIDS also holds PEAT, so analysis equations
        // can be told apart from those that run over the whole NC set.
        for (const char* g : {"PROXANALCOMPS", "ULTANALCOMPS", "SULFANALCOMPS", "GENANALCOMPS"}) p.push_back({g, "{COAL}"});
        p.push_back({"CAUSR1COMPS", "{SAND}"});
    }
    return p;
}

// What the counting pass registered, per statement (group less the first group).
struct Counted {
    // The keys are statement numbers. A statement that registered nothing has no entry, and
    // operator[] then gives zero, which the tests use to expect a count of 0. Three maps come from
    // the counting pass; instances is filled from the symbolic pass.
    std::map<int, int> instances, nonzeros, groupCalls, conditionals;
};

// Walks the counting pass in journal order: a GroupLimits event names the statement, and the
// NonZero and Conditional events after it belong to that statement until the next GroupLimits. The
// order of events therefore carries the meaning, and sorting or filtering them beforehand would
// credit the counts wrongly.
Counted CountedOf(const ModelRun& r)
{
    auto* m = static_cast<KT_THERMEXDYNVOL*>(r.model());
    Counted out;
    const auto& ev = kt::GetJournal().events;
    // Events ahead of the first GroupLimits would be booked under 0, which lies outside the 1 to
    // 80 range that the tests sum.
    int k = 0;
    for (size_t i = r.top().countBegin; i < r.top().countEnd; ++i) {
        const kt::Event& e = ev[i];
        // The journal can hold events of other models too, and their groups would be wrong against
        // this model's first group.
        if (e.model != r.model()) continue;
        if (e.kind == kt::Event::GroupLimits) {
            // With first group 1000, group 1006 is statement 6.
            k = e.a - m->m_nFirstGroup;
            ++out.groupCalls[k];
        } else if (e.kind == kt::Event::NonZero) {
            ++out.nonzeros[k];
        } else if (e.kind == kt::Event::Conditional) {
            ++out.conditionals[k];
        }
    }
    // Instances by index: both arms of a conditional share theirs.
    for (auto& [index, named] : r.Residuals()) {
        (void)named;
        // Looks for the first symbolic Equation event with this index and stops there, so an index
        // sent twice counts once. The reverse-flow case of statement 88 shows the difference: two
        // group calls but one instance.
        for (const kt::Event& e : ev)
            if (e.kind == kt::Event::Equation && e.model == r.model() && e.phase == kt::Phase::Symbolic && e.a == index) {
                ++out.instances[e.b - m->m_nFirstGroup];
                break;
            }
    }
    return out;
}

// Both bounds are included. An empty map, or a range without entries, sums to 0.
int Sum(const std::map<int, int>& by, int from, int to)
{
    int n = 0;
    for (auto& [k, v] : by)
        if (k >= from && k <= to) n += v;
    return n;
}

// ---- statements 1 to 80 per phase case: 3 components common to volume and sub-model -------------

struct LinkCase {
    // Given to VALIDPHASES as it stands. The "liquid-only" row, with "yes" for the true
    // components, checks that letter case doesn't matter.
    const char* phases;
    const char* truecomps;
    bool decant;
    // instances is compared with the GroupLimits calls of statements 1 to 80, not with
    // Counted::instances.
    int instances, nonzeros;  // n = N = 3
};

TEST(ThermexDynVolCounts, PropertyLinksAndTotalHoldup)
{
    // The rows share one rule: two nonzeros for each link, and 1 + 3 for the total holdup, which
    // sees M and the three component holdups. Vapor-Only has 5 + 3 = 8 instances, so 2 * 7 + 4 =
    // 18 nonzeros. DECANT adds two links per component to Liquid-FreeWater (3 becomes 9) and three
    // to Vapor-Liquid-FreeWater (3 becomes 12), while the Vapor-Liquid-Liquid row keeps 13 + 3
    // with it on.
    const std::vector<LinkCase> cases{
        {"Solid-Only", "No", false, 5 + 3, 2 * (4 + 3) + 1 + 3},
        {"Vapor-Only", "No", false, 5 + 3, 2 * (4 + 3) + 1 + 3},
        {"Liquid-Only", "No", false, 5 + 3, 2 * (4 + 3) + 1 + 3},
        {"liquid-only", "yes", false, 5 + 6, 2 * (4 + 6) + 1 + 3},
        {"Liquid-FreeWater", "No", false, 10 + 3, 2 * (9 + 3) + 1 + 3},
        {"Liquid-FreeWater", "No", true, 10 + 9, 2 * (9 + 9) + 1 + 3},
        {"Vapor-Liquid", "No", false, 10 + 3, 2 * (9 + 3) + 1 + 3},
        {"Vapor-Liquid", "Yes", false, 10 + 6, 2 * (9 + 6) + 1 + 3},
        {"Vapor-Liquid-FreeWater", "No", false, 13 + 3, 2 * (12 + 3) + 1 + 3},
        {"Vapor-Liquid-FreeWater", "No", true, 13 + 12, 2 * (12 + 12) + 1 + 3},
        {"Vapor-Liquid-Liquid", "No", true, 13 + 3, 2 * (12 + 3) + 1 + 3},
    };
    for (const LinkCase& c : cases) {
        ModelRun r(kModel, Config(c.phases, kThree,
                                  {{"VALIDPHASES", c.phases}, {"TRUECOMPS", c.truecomps},
                                   {"DECANT", c.decant ? "true" : "false"}}));
        // Must come before CountedOf, which dereferences the model.
        ASSERT_TRUE(r.ok()) << r.error;
        Counted n = CountedOf(r);
        EXPECT_EQ(Sum(n.groupCalls, 1, 80), c.instances) << c.phases << " " << c.decant;
        EXPECT_EQ(Sum(n.nonzeros, 1, 80), c.nonzeros) << c.phases << " " << c.decant;
    }
}

// Groups from the runtime's last group: a statement without instances leaves its number empty.
TEST(ThermexDynVolCounts, GroupsFollowTheStatementNumbers)
{
    ModelRun r(kModel, Config("vapour", kThree, {{"VALIDPHASES", "Vapor-Only"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_THERMEXDYNVOL*>(r.model());
    // Marks the end of what the run has recorded so far, so that the loop below sees just the
    // events of the direct SetUpEquations call.
    const size_t from = kt::GetJournal().events.size();
    // The last group is a static shared by the models. Setting it by hand gives the next set-up a
    // known first group, and statement 6 must then appear as 1006 whatever ran before.
    KT_ModelType::m_stLastGroup = 1000;
    const int count = m->SetUpEquations();
    std::vector<int> groups;
    for (size_t i = from; i < kt::GetJournal().events.size(); ++i) {
        const kt::Event& e = kt::GetJournal().events[i];
        if (e.kind == kt::Event::GroupLimits && e.model == m) groups.push_back(e.a);
    }
    EXPECT_EQ(m->m_nFirstGroup, 1000);
    // Guards the begin() + 8 below, which would run past the end of a shorter list.
    ASSERT_GE(groups.size(), 8u);
    // 1008 comes three times, once per component. The jump from 1010 to 1080 shows that statements
    // without instances still use up their numbers; packing the groups would give 1011 instead.
    // The eight entries are the 5 + 3 instances of the Vapor-Only row above.
    EXPECT_EQ(std::vector<int>(groups.begin(), groups.begin() + 8),
              (std::vector<int>{1006, 1007, 1008, 1008, 1008, 1009, 1010, 1080}));
    EXPECT_EQ(m->m_nLocalEqns, count);
    // Holds here because no statement in this configuration has two arms; a conditional would make
    // two group calls for one equation.
    EXPECT_EQ(static_cast<int>(groups.size()), count);
}

// Statement 85 per phase case; 88 with and without reverse flow; 81's order on true components.
TEST(ThermexDynVolCounts, HoldupsOutflowAndBalances)
{
    // The fields are the phases, DECANT and the expected group calls of statement 85 for one
    // component. DECANT moves Liquid-FreeWater from 9 to 10, and the unknown option "Steam" must
    // give none.
    const std::vector<std::tuple<const char*, bool, int>> holdups{
        {"Vapor-Only", false, 3},       {"Solid-Only", false, 3},          {"Liquid-Only", false, 3},
        {"Liquid-FreeWater", true, 10}, {"Liquid-FreeWater", false, 9},    {"Vapor-Liquid", true, 9},
        {"Vapor-Liquid-Liquid", true, 13}, {"Vapor-Liquid-FreeWater", false, 12}, {"Steam", false, 0}};
    for (auto& [phases, decant, n] : holdups) {
        ModelRun r(kModel, Config(phases, {"A"}, {{"VALIDPHASES", phases}, {"DECANT", decant ? "true" : "false"}}));
        EXPECT_EQ(CountedOf(r).groupCalls[85], n) << phases;
    }
    // With reverse flow the statement is a conditional, and the counting pass visits both arms: 2
    // group calls and 2 * 7 = 14 nonzeros. Without it there is a single arm with 7. The instance
    // count stays 1 in both cases, as the arms share one equation index.
    for (bool reverse : {true, false}) {
        const char* on = reverse ? "true" : "false";
        ModelRun r(kModel, Config("outflow", {"A"}, {{"GLOBALRFLOW", on}, {"PDRIVEN", "true"}}));
        Counted n = CountedOf(r);
        EXPECT_EQ(n.instances[88], 1);
        EXPECT_EQ(n.groupCalls[88], reverse ? 2 : 1);
        EXPECT_EQ(n.conditionals[88], reverse ? 2 : 0);
        EXPECT_EQ(n.nonzeros[88], reverse ? 14 : 7);
    }
    // Two components are needed to see the loop order. Both equations are written for A before B
    // follows; a loop per equation would give 85, 85, 86, 86.
    ModelRun r(kModel, Config("true components", {"A", "B"},
                              {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"TRUECOMPS", "YES"}}));
    std::vector<std::string> order;
    for (auto& [i, named] : r.Residuals())
        if (named.first == "KT_Eqn85" || named.first == "KT_Eqn86") order.push_back(named.first);
    EXPECT_EQ(order, (std::vector<std::string>{"KT_Eqn85", "KT_Eqn86", "KT_Eqn85", "KT_Eqn86"}));
}

// Statement 97: without solids the three zeros; the worked example raises the count by 31.
TEST(ThermexDynVolCounts, SolidsStatement)
{
    ModelRun none(kModel, Config("no solids", {"A"}, {}));
    std::vector<std::string> names;
    auto* m = static_cast<KT_THERMEXDYNVOL*>(none.model());
    // The text of a symbolic Equation event is the equation's name, and b is its group, so first
    // group + 97 selects the statement.
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Equation && e.model == m && e.phase == kt::Phase::Symbolic && e.b == m->m_nFirstGroup + 97)
            names.push_back(e.text);
    EXPECT_EQ(names, (std::vector<std::string>{"KT_Eqn228", "KT_Eqn229", "KT_Eqn230"}));

    // One NC substream, no CI substream, size distribution on and analyses off. Changing one of
    // these arguments changes the sum below.
    ModelRun r(kModel, Config("worked example", {"A"},
                              With(Solids("{1}", "{}", "1", false), {{"VALIDPHASES", "Liquid-Only"}})));
    ASSERT_TRUE(r.ok()) << r.error;
    // 1 + 1 for the call + 1 + 2 + 10 + 1 + 2 + 10 + 1 + 2, the call one SetGroupLimits for its one output.
    EXPECT_EQ(CountedOf(r).groupCalls[97], 31);
}

// ---- token streams ---------------------------------------------------------------------------------

std::string Tokens(const std::string& listing, const std::string& name)
{
    // The space before the name and the " g+" after it keep a short name from matching inside a
    // longer one, such as KT_Eqn23 in KT_Eqn235.
    std::string line = kt_test::ListingLine(listing, " " + name + " g+");
    size_t colon = line.find(": ");
    // An equation that isn't in the listing gives an empty string, so the comparison fails instead
    // of reading past the line. The + 2 skips the colon and its space.
    return colon == std::string::npos ? std::string() : line.substr(colon + 2);
}

struct TokenCase {
    ModelConfig config;
    std::string name, tokens;
};

TEST(ThermexDynVolTokens, ResidualsAsSent)
{
    const Pairs solids = Solids("{1}", "{1}", "1", true);
    // The site sets hold one element each, which keeps the streams short. POLSCALESET must name
    // SZMOM and SSFLOW, since the site equations look up their scales by those names.
    const Pairs polymer{{"POLYMERPROP", "true"}, {"CATALYSTPROP", "true"}, {"CATALYST", "{A}"}, {"SITES", "{1}"},
                        {"CATSITEATTS", "{CIONFLOW}"}, {"SITEATTS", "{SZMOM}"}, {"SITESEGATTS", "{SSFLOW}"},
                        {"POLSCALESET", "{SZMOM,SSFLOW}"}};
    // The streams are in prefix order, operator first and operands after it, with End closing a
    // Sigma. "Minus VNC Divide Times 0.001 SUM_NC RHOM_NC" reads VNC - (0.001 * SUM_NC) / RHOM_NC,
    // and "Sigma End" is a sum over an empty set. In the reverse-flow rows Max 0 F and Min 0 F
    // pick the side: a flow of 3 takes H and drops HREV, a flow of -3 does the opposite.
    const std::vector<TokenCase> cases{
        {Config("reverse", {"A"}, {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"VALIDPHASES", "Vapor-Only"}}),
         "KT_Eqn94",
         "Plus Times $E Divide 3600 TIMESCALER Minus Sigma End Plus Minus Plus Minus Minus Plus Times Max 0 IN_F_F IN_F_H "
         "Times Min 0 IN_F_F IN_F_HREV Times Max 0 OUT_P_F OUT_P_H Times Min 0 OUT_P_F OUT_P_HREV Sigma End Sigma End "
         "Sigma End"},
        {Config("reverse", {"A"}, {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}}), "KT_Eqn87",
         "Plus Times $MC(\"A\") Divide 3600 TIMESCALER Plus Times Min 0 OUT_P_F OUT_P_ZREV(\"A\") Minus Times Max 0 "
         "OUT_P_F OUT_P_Z(\"A\") Plus Times Max 0 IN_F_F IN_F_Z(\"A\") Times Min 0 IN_F_F IN_F_ZREV(\"A\")"},
        {Config("catalyst", {"A"}, polymer), "KT_Eqn189",
         "Plus Times $MCATSITE(1,\"CIONFLOW\") Divide 3600 TIMESCALER Minus Times Times OUT_P_F OUT_P_Z(\"A\") Times "
         "MWS(\"A\") OUT_P_CATSITE(1,\"CIONFLOW\") Times Times IN_F_F IN_F_Z(\"A\") Times MWS(\"A\") "
         "IN_F_CATSITE(1,\"CIONFLOW\")"},
        {Config("sites", {"A"}, polymer), "KT_Eqn224",
         "Minus Divide Times 0.001 ZMOMC POLSCALES(\"SZMOM\") Sigma OUT_P_POLSITE(1,\"SZMOM\") End"},
        {Config("sites", {"A"}, polymer), "KT_Eqn227", "Identity SMOMC"},
        {Config("solids", {"A"}, With(solids, {{"VALIDPHASES", "Liquid-Only"}})), "KT_Eqn235",
         "Minus OUT_P_FM_NC(1) Divide Times Plus Plus Times OUT_P_F MWL OUT_P_FM_NC(1) Sigma Times OUT_P_F_CI(1) MW_CI(1) "
         "End SUM_NC Plus Plus Times M MWL Times SUM_CI Sigma MW_CI(1) End SUM_NC"},
        {Config("solids", {"A"}, solids), "KT_Eqn240",
         "Plus Times $M_NC(\"COAL\") Divide 3600 TIMESCALER Minus Times OUT_P_FM_NC(1) OUT_P_ZM_NC(\"COAL\") "
         "SIGMAFMZM_NC(\"COAL\")"},
        {Config("solids", {"A"}, solids), "KT_Eqn251",
         "Minus MPROX(\"COAL\",\"FC\") Times 0.01 Times Times OUT_P_PROXANAL(\"COAL\",\"FC\") M_NC(\"COAL\") Minus 1 "
         "Times 0.01 OUT_P_PROXANAL(\"COAL\",\"MOISTURE\")"},
        {Config("solids", {"A"}, solids), "KT_Eqn255", "Minus VNC Divide Times 0.001 SUM_NC RHOM_NC"},
        {Config("solids", {"A"}, With(solids, {{"VALIDPHASES", "Liquid-Only"}})), "KT_Eqn259",
         "Minus OUT_P_F_CI(1) Divide Times Plus Plus Times OUT_P_F MWL Sigma OUT_P_FM_NC(1) End Times OUT_P_F_CI(1) "
         "MW_CI(1) SUM_CI Plus Plus Times M MWL Times SUM_CI MW_CI(1) SUM_NC"},
        {Config("solids", {"A"}, solids), "KT_Eqn263",
         "Plus Times $WM_CI(1) Divide 3600 TIMESCALER Minus Times Times OUT_P_F_CI(1) MW_CI(1) OUT_P_PSD_CI(1) "
         "SIGMAFPSD_CI(1)"},
        {Config("solids", {"A"}, solids), "KT_Eqn287", "Minus VCI Divide SUM_CI RHO_CI"},
        {Config("empty", {}, {}), "KT_Eqn84", "Minus M Sigma End"},
        {Config("vapour", {"A"}, {{"VALIDPHASES", "Vapor-Only"}}), "KT_Eqn104",
         "Plus E Minus Times Times UCF13 P V Times M H"},
    };
    for (const TokenCase& c : cases) {
        ModelRun r(kModel, c.config);
        ASSERT_TRUE(r.ok()) << r.error;
        // Checked before the tokens, so that a complaint from the run shows up beside a stream
        // that differs.
        EXPECT_EQ(r.problems(), "") << c.name;
        EXPECT_EQ(Tokens(r.run->Listing(), c.name), c.tokens) << c.config.what << ": " << c.name;
    }
}

// Every call's key and flag as the journal holds them: 1 on the two density calls.
TEST(ThermexDynVolTokens, CallsCarryTheirKeysAndFlags)
{
    struct Call {
        ModelConfig config;
        // Maps an instance's name, subscripts in brackets, to its key and flag. The two instances
        // of KT_Eqn188 share one key, so the key belongs to the call in the statement and not to
        // the instance.
        std::map<std::string, std::pair<int, int>> keys;
    };
    const std::vector<Call> calls{
        {Config("decant, liquid and free water", {"A"}, {{"DECANT", "true"}, {"VALIDPHASES", "Liquid-FreeWater"}}),
         {{"KT_Eqn97[1]", {189068920, 0}}, {"KT_Eqn100[1]", {189071064, 0}}, {"KT_Eqn167[1]", {189130944, 0}},
          {"KT_Eqn168[1]", {189131640, 0}}}},
        {Config("decant, three phases", {"A"}, {{"DECANT", "true"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
         {{"KT_Eqn99[1]", {189070312, 0}}, {"KT_Eqn170[1]", {189133016, 0}}, {"KT_Eqn171[1]", {189133664, 0}}}},
        {Config("solids and weights", {"A", "B"}, With(Solids("{1}", "{1}", "0", false), {{"CATALYSTPROP", "true"}})),
         {{"KT_Eqn172[1]", {189134488, 0}}, {"KT_Eqn188[1_1]", {189189760, 0}}, {"KT_Eqn188[1_2]", {189189760, 0}},
          {"KT_Eqn234[1]", {189328240, 1}}, {"KT_Eqn258[1]", {189353496, 1}}}},
    };
    for (const Call& c : calls) {
        ModelRun r(kModel, c.config);
        ASSERT_TRUE(r.ok()) << r.error;
        std::map<std::string, std::pair<int, int>> seen;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::ProcEquation && e.model == r.model() && e.phase == kt::Phase::Symbolic)
                seen[e.text] = {e.c, e.extra().d};
        // A call that was not recorded reads as {0, 0}, which can't pass because the expected keys
        // are nonzero.
        for (auto& [name, key] : c.keys) EXPECT_EQ(seen[name], key) << c.config.what << ": " << name;
    }
}

// ---- residuals against physics --------------------------------------------------------------------

// A consistent state balances each equation; moving one input unbalances it.
TEST(ThermexDynVolPhysics, ConsistentStatesBalance)
{
    {
        // E = M H - UCF13 P V, M = V RHOV, a steady balance with equal flows and compositions.
        ModelRun r(kModel, Config("vapour", {"A", "B"}, {{"VALIDPHASES", "Vapor-Only"}}));
        // M = 4 * 5 = 20 and M H = -600. P V is 8, and the remaining 0.0008 in E is UCF13 times
        // that. Inflow and outflow are both 3 with the same composition and enthalpy, so the
        // balances hold without a change in holdup. A value edited here must be carried through
        // these sums.
        const Pairs state{{"M", "20"},         {"V", "4"},          {"RHOV", "5"},       {"H", "-30"},
                          {"P", "2"},          {"E", "-600.0008"},  {"IN_F_F", "3"},     {"OUT_P_F", "3"},
                          {"IN_F_Z(\"A\")", "0.4"}, {"OUT_P_Z(\"A\")", "0.4"}, {"IN_F_H", "-30"}, {"OUT_P_H", "-30"}};
        kt_test::ExpectBalanced(r, state,
                                {Check("KT_Eqn104", {{"P", "3"}}), Check("KT_Eqn103", {{"RHOV", "6"}}),
                                 Check("KT_Eqn93", 0, {{"OUT_P_Z(\"A\")", "0.5"}}), Check("KT_Eqn96", {{"IN_F_H", "-29"}})});
    }
    {
        // V = VL + VV + VSOLID with the phase holdups.
        ModelRun r(kModel, Config("vapour-liquid", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}}));
        // 6 + 3.5 + 0.5 = 10 for the volume and 6 * 2 = 12 for the liquid holdup. Moving VV to 3
        // leaves 9.5 against 10; moving VL to 5 gives 10 against 12.
        const Pairs state{{"V", "10"}, {"VL", "6"}, {"VV", "3.5"}, {"VSOLID", "0.5"}, {"ML", "12"}, {"RHOL", "2"}};
        kt_test::ExpectBalanced(r, state, {Check("KT_Eqn133", {{"VV", "3"}}), Check("KT_Eqn131", {{"VL", "5"}})});
    }
    {
        // The dry basis: 1 - 0.01 moisture; the NC outflow as the mass outflow times the NC share.
        ModelRun r(kModel, Config("solids", {"A"},
                                  With(Solids("{1}", "{}", "0", true), {{"VALIDPHASES", "Liquid-Only"}})));
        // MPROX is 0.01 * 40 * 50 * (1 - 0.01 * 10) = 18. For KT_Eqn235 the outflow is 4 * 25 + 40
        // = 140 and the holdup 10 * 25 + 100 = 350, so 140 * 100 / 350 = 40. The CI substream set
        // is empty, which removes its sums from both.
        const Pairs state{{"OUT_P_PROXANAL(\"COAL\",\"FC\")", "40"}, {"OUT_P_PROXANAL(\"COAL\",\"MOISTURE\")", "10"},
                          {"M_NC(\"COAL\")", "50"},                   {"MPROX(\"COAL\",\"FC\")", "18"},
                          // fluid 4 kmol/h of 25 kg/kmol and 2 kg/h of solids leave; 10 kmol held, 100 kg solids
                          {"OUT_P_F", "4"}, {"MWL", "25"}, {"M", "10"}, {"SUM_NC", "100"}, {"SUM_CI", "0"},
                          // 140 kg/h leave in all, 100 of the 350 kg held are NC solids: 40 kg/h of them
                          {"OUT_P_FM_NC(1)", "40"}};
        kt_test::ExpectBalanced(r, state,
                                {Check("KT_Eqn235", {{"SUM_NC", "120"}}),
                                 Check("KT_Eqn251", 0, {{"OUT_P_PROXANAL(\"COAL\",\"MOISTURE\")", "20"}})});
    }
}

// ---- missing elements --------------------------------------------------------------------------------

struct MissingCase {
    ModelConfig config;
    // Matched as a substring of the Missing event's text, so an index such as "(1)" serves as well
    // as a name.
    std::string element;  // what the journal names
};

TEST(ThermexDynVolMissing, FailBothPassesNamingTheElement)
{
    // Starts from sets in which the looked-up names are present. A case then takes one name away,
    // or adds one without its counterpart, so that a failure has a single cause.
    const Pairs polymer{{"POLYMERPROP", "true"}, {"ATTS", "{ZMOM}"}, {"SEGMENTS", "{S1}"}, {"SEGATTS", "{SFLOW}"},
                        {"POLSCALESET", "{ZMOM,SFLOW}"}};
    // POLSCALESET appears twice in the result; the appended entry with the site names is the one
    // meant to count.
    const Pairs sites = With(polymer, {{"SITES", "{1}"}, {"SITEATTS", "{SZMOM}"}, {"SITESEGATTS", "{SSFLOW}"},
                                       {"POLSCALESET", "{SZMOM,SSFLOW}"}});
    const Pairs solids = Solids("{1}", "{1}", "1", true);
    // The SMOM row works the other way round from its neighbours: it adds SMOM to the attributes
    // while the scale set still lacks it, so the lookup of the scale fails. The last row offers
    // substream 2 alone, while the molar weight is asked for at substream 1.
    const std::vector<MissingCase> cases{
        {Config("no ZMOM among the attributes", {"A"}, With(polymer, {{"ATTS", "{}"}})), "ZMOM"},
        {Config("no SFLOW among the segment attributes", {"A"}, With(polymer, {{"SEGATTS", "{}"}})), "SFLOW"},
        {Config("no SMOM scale", {"A"}, With(polymer, {{"ATTS", "{ZMOM,SMOM}"}})), "SMOM"},
        {Config("no SZMOM among the site attributes", {"A"}, With(sites, {{"SITEATTS", "{}"}})), "SZMOM"},
        {Config("no SSFLOW among the site segment attributes", {"A"}, With(sites, {{"SITESEGATTS", "{}"}})), "SSFLOW"},
        {Config("no ASH among the proximate attributes", {"A"}, With(solids, {{"PROXANALATTS", "{FC,MOISTURE,VM}"}})),
         "ASH"},
        {Config("no MOISTURE among the proximate attributes", {"A"}, With(solids, {{"PROXANALATTS", "{ASH,FC,VM}"}})),
         "MOISTURE"},
        {Config("no SULFUR among the ultimate attributes", {"A"}, With(solids, {{"ULTANALATTS", "{ASH,CARBON}"}})),
         "SULFUR"},
        {Config("an analysed component outside the NC list", {"A"}, With(solids, {{"GENANALCOMPS", "{LIGNITE}"}})),
         "LIGNITE"},
        {Config("a user attribute component outside the CI list", {"A"}, With(solids, {{"CAUSR2COMPS", "{GRIT}"}})),
         "GRIT"},
        {Config("no substream 1 for the CI molar weight", {"A"}, With(solids, {{"CISOLID", "{2}"}})), "(1)"},
    };
    for (const MissingCase& c : cases) {
        ModelRun r(kModel, c.config);
        // A missing element is not an error of the run itself: ok() stays true, and the failure
        // shows in the -1 results of the two passes.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1) << c.config.what;
        EXPECT_EQ(r.top().symbolicResult, -1) << c.config.what;
        // Giving up part of the way through must still leave a journal without complaints.
        EXPECT_EQ(r.problems(), "") << c.config.what;
        bool named = false;
        // One Missing event that names the element is enough; further ones are allowed.
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.text.find(c.element) != std::string::npos) named = true;
        EXPECT_TRUE(named) << c.config.what;
    }
}

}  // namespace
