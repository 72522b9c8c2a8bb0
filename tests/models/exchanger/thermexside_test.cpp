// The exchanger side: conformance over its options, the equations each configuration states, its
// assignments, its token streams and call sites, and its equations evaluated at built states.
#include "../column/attachment_fixture.h"
#include "thermexside.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kt_test;
using namespace attachment_test;

const char* const kModel = "THERMEXSIDE";

// Two entries go beyond the plain cases: the lower-case spelling repeats an earlier entry in other
// letters, and "Gas" matches none of the other names. They keep the passes tested where the
// comparison ignores case and where no phase case applies.
const std::vector<std::string> kPhases{"Solid-Only",       "Vapor-Only",         "Liquid-Only",
                                       "Liquid-FreeWater", "Vapor-Liquid",       "Vapor-Liquid-FreeWater",
                                       "Vapor-Liquid-Liquid", "vapor-liquid-freewater", "Gas"};

// The equation and call lines of the top model named KT_Eqn<first> to KT_Eqn<last>, both arms of
// a run-time condition counted.
int Stated(const ModelRun& r, int first, int last)
{
    // The text is scanned line by line, so an equation stated for several components is counted
    // once for each line it prints, not once for its number.
    std::istringstream in(OwnBlock(r));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // rfind with position 0 can match only at the start, so this is a prefix test. Both
        // residuals ("eq ") and external calls ("proc ") pass it; declarations, assignments and
        // condition lines drop out.
        if (line.rfind("eq ", 0) != 0 && line.rfind("proc ", 0) != 0) continue;
        size_t at = line.find(" KT_Eqn");
        if (at == std::string::npos) continue;
        // The search text is seven characters long with its leading blank, so the digits begin at
        // at + 7. stoi stops at the first character that is no digit: "KT_Eqn229[1]" gives 229 and
        // "KT_Eqn246 g+174" gives 246. A name with no digits after KT_Eqn would throw.
        int k = std::stoi(line.substr(at + 7));
        // The comparison adds 1 or 0. Both ends are included, so a range such as 225..225 counts a
        // single statement.
        n += (k >= first && k <= last);
    }
    return n;
}

// ---- conformance ----------------------------------------------------------------------------

// Every phase case with and without true components and under each pressure option; the other
// options turn through their values from one configuration to the next.
TEST(ThermexSideConformance, EveryPhasePressureAndOptionCombination)
{
    // The component list and FEEDFLASH are both picked by n % 3, so they move together: no
    // components goes with "Yes", one with "No" and three with "yes". Changing the length of
    // either list breaks up that pairing.
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    static const std::vector<std::string> presopt{"Fixed", "Calculated", "calculated", "Estimated"};
    // 19.9 and 20 lie on the two sides of the limit at which the inlet flash stops being stated by
    // version alone. The empty text and "abc" are there to show that a version which is not a
    // number still leaves the passes in agreement.
    static const std::vector<std::string> versions{"13.2", "19.9", "20", "25", "", "abc"};
    static const std::vector<std::string> feeds{"Yes", "No", "yes"};
    static const std::vector<std::string> mainModels{"Thermex", "polythermex", "Plate"};
    static const std::vector<std::pair<std::string, std::string>> flows{
        {"false", "false"}, {"true", "false"}, {"false", "true"}, {"true", "true"}};
    // n numbers the configurations from 0 to 71 (nine phase cases, two TRUECOMPS values, four
    // pressure options) and picks the remaining options by remainder, so a run stays reproducible
    // without a full product of the options.
    int n = 0;
    for (auto& phases : kPhases)
        for (const char* truecomps : {"Yes", "No"})
            for (auto& pressure : presopt) {
                // The pressure loop is the innermost one and has four values, so n % 4 is also the
                // index into presopt. "Fixed" therefore runs with both flags false, "Calculated"
                // with only GLOBALRFLOW true, "calculated" with only PDRIVEN true and "Estimated"
                // with both true. Adding a pressure option would shift these pairs.
                auto& [rflow, pdriven] = flows[n % 4];
                // For n = 7 this gives Solid-Only, TRUECOMPS "No" and PRESOPT "Estimated" from the
                // loops, both flow flags true, FEEDFLASH "No", version 19.9, DECANT true,
                // MAINMODEL "Thermex" (7 / 2 = 3, and 3 % 3 = 0), SOLIDSPRESENT "No" and
                // POLYMERPROP false (7 / 3 = 2, which is even), with the single component A.
                Pairs sets{{"VALIDPHASES", phases},
                           {"TRUECOMPS", truecomps},
                           {"PRESOPT", pressure},
                           {"GLOBALRFLOW", rflow},
                           {"PDRIVEN", pdriven},
                           {"FEEDFLASH", feeds[n % 3]},
                           {"BLOCKVERSION", versions[n % 6]},
                           {"DECANT", n % 2 ? "true" : "false"},
                           {"MAINMODEL", mainModels[(n / 2) % 3]},
                           {"SOLIDSPRESENT", n % 5 ? "No" : "Yes"},
                           {"POLYMERPROP", (n / 3) % 2 ? "true" : "false"},
                           {"SEGMENTS", "{S1,S2}"}};
                // Every fourth configuration gets non-empty solid sets, so the sums over solids
                // have terms to go through. By the pairing above these are the ones with PRESOPT
                // "Calculated".
                if (n % 4 == 1) {
                    sets.push_back({"NCSOLID", "{1,2}"});
                    sets.push_back({"CISOLID", "{1,2}"});
                }
                // The counter goes into the description so that a failure can be traced back to
                // the options derived from n, which the phase, component and pressure texts alone
                // don't show.
                ExpectConforms(kModel, Config(phases + " / " + truecomps + " / " + pressure + " #" + std::to_string(n),
                                              comps[n % 3], sets));
                // This has to stay the last step: the flags, the options, the component list and
                // the description of one configuration must be taken from the same n.
                ++n;
            }
}

// Polymer ties aimed at a sub-model that its own condition leaves out: nothing is tied and the
// passes still agree.
TEST(ThermexSideConformance, PolymerWhereTheSubModelIsMissing)
{
    // Sixteen configurations. With FEEDFLASH "No" and no reverse flow, only the version decides
    // whether the inlet flash exists: 13.2 has it and 25 does not. TRUECOMPS in turn swaps the
    // ordinary sub-models for the electrolyte ones in the cases that have them. The ties are thus
    // tried with their target present and absent.
    for (auto& phases : {"Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"})
        for (const char* truecomps : {"Yes", "No"})
            for (const char* version : {"13.2", "25"})
                ExpectConforms(kModel, Config(std::string(phases) + " " + truecomps + " " + version, AB,
                                              {{"VALIDPHASES", phases},
                                               {"TRUECOMPS", truecomps},
                                               {"PRESOPT", "Calculated"},
                                               {"BLOCKVERSION", version},
                                               {"FEEDFLASH", "No"},
                                               {"POLYMERPROP", "true"},
                                               {"SEGMENTS", "{S1}"}}));
}

// ---- equations per configuration -------------------------------------------------------------

struct RangeCase {
    ModelConfig config;
    // Zero means that the row makes no claim about the count; the test then looks at the ranges
    // alone.
    int status;                                    // the passes' count
    // Ranges may overlap or be nested, as in {222, 225} beside {225, 225}, because each one is
    // counted from the text anew. A count of 0 asserts that nothing in the range is stated.
    std::vector<std::tuple<int, int, int>> ranges;  // KT_Eqn first..last: lines stated
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RangeCase. Without it a failing row would be shown as raw bytes instead of its description.
void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.config.what; }

// Must stay defined above kRanges, which copies it while it is being built: objects at namespace
// scope are initialised in the order of their definition within one source file.
const Pairs kCalc{{"PRESOPT", "Calculated"}};
// base is taken by value, so the shared kCalc is not changed by the append. The calls in the table
// add only option names that the base does not hold, so the order of two settings for one option
// never comes into play; keep it that way when adding rows.
Pairs With(Pairs base, Pairs more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Two components throughout (n = m = 2). The tail with the defaults: fixed direction 6 + 2n,
// balance 1 + n, outlet flow 1, duty 1 (a conditional), AV 1, pressure 1, ramp 1, mixture 2,
// volume 1: 15 + 3n.
const std::vector<RangeCase> kRanges{
    {Config("defaults", AB, {}), 9 + 2 + 15 + 6, {{1, 118, 0}, {119, 128, 11}, {129, 165, 0}, {198, 213, 10}}},
    {Config("lower-case phases", AB, {{"VALIDPHASES", "vapor-liquid"}}), 32, {{119, 128, 11}}},
    // Single phases: five inlet statements, six outlet ones (seven for the electrolyte liquid).
    {Config("solid", AB, With(kCalc, {{"VALIDPHASES", "Solid-Only"}})), 0,
     {{1, 5, 6}, {84, 89, 7}, {247, 270, 0}}},
    {Config("vapour", AB, With(kCalc, {{"VALIDPHASES", "Vapor-Only"}})), 0, {{6, 10, 6}, {90, 95, 7}}},
    {Config("liquid", AB, With(kCalc, {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "No"}})), 0,
     {{11, 15, 6}, {96, 101, 7}, {16, 20, 0}, {102, 108, 0}}},
    {Config("electrolyte liquid", AB, With(kCalc, {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}})), 0,
     {{16, 20, 6}, {102, 108, 9}, {11, 15, 0}, {96, 101, 0}}},
    // Two-phase cases: inlets 8 + 3n or 11 + 4n, outlets 9 + n, 9 + 2n or 12 + n.
    {Config("free water", AB, With(kCalc, {{"VALIDPHASES", "Liquid-FreeWater"}})), 0,
     {{21, 31, 14}, {109, 118, 11}}},
    {Config("vapour-liquid", AB, With(kCalc, {{"VALIDPHASES", "Vapor-Liquid"}})), 0, {{32, 42, 14}, {119, 128, 11}}},
    {Config("electrolyte vapour-liquid", AB, With(kCalc, {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}})), 0,
     {{43, 53, 14}, {129, 139, 13}}},
    {Config("vapour and free water", AB, With(kCalc, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}})), 0,
     {{54, 68, 19}, {140, 152, 14}}},
    {Config("three phases", AB, With(kCalc, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}})), 0,
     {{69, 83, 19}, {153, 165, 14}}},
    // The inlet is flashed below version 20, in reverse flow or with a feed flash.
    {Config("version 19.9", AB, With(kCalc, {{"BLOCKVERSION", "19.9"}})), 0, {{32, 42, 14}}},
    {Config("empty version", AB, With(kCalc, {{"BLOCKVERSION", ""}})), 0, {{32, 42, 14}}},
    {Config("version 20", AB, With(kCalc, {{"BLOCKVERSION", "20"}})), 0, {{32, 42, 0}}},
    {Config("version 25, feed flash", AB, With(kCalc, {{"BLOCKVERSION", "25"}, {"FEEDFLASH", "yes"}})), 0,
     {{32, 42, 14}}},
    {Config("version 25, reverse flow", AB,
            With(kCalc, {{"BLOCKVERSION", "25"}, {"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}})),
     0, {{32, 42, 14}}},
    // Decanting: statement 166 states 2 + 2m or 3 + 3m; fixed direction 9 + 3n, else 8 + 2n.
    {Config("decant free water", AB, {{"VALIDPHASES", "Liquid-FreeWater"}, {"DECANT", "true"}}), 0,
     {{166, 169, 6}, {170, 175, 0}, {198, 213, 15}, {226, 226, 1}, {229, 229, 1}, {272, 272, 1}}},
    {Config("decant vapour and free water", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"DECANT", "true"}}), 0,
     {{166, 169, 0}, {170, 175, 9}, {198, 213, 15}, {227, 229, 3}, {271, 273, 2}}},
    {Config("decant vapour-liquid", AB, {{"DECANT", "true"}}), 0,
     {{166, 175, 0}, {198, 213, 12}, {204, 207, 0}, {226, 230, 1}, {229, 229, 1}, {271, 274, 1}}},
    // Reverse flow: each arm of KT_If7 states 8 + 3n, decanting or not.
    {Config("reverse flow", AB, {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"DECANT", "true"}}), 0,
     {{176, 186, 14}, {187, 197, 14}, {198, 213, 0}, {231, 231, 1}, {234, 234, 1}}},
    {Config("reverse flow, not pressure driven", AB, {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "false"}}), 0,
     {{176, 197, 0}, {198, 213, 10}, {231, 231, 0}, {233, 233, 1}}},
    // The energy balance by MAINMODEL, unless true components or solids.
    {Config("polythermex", AB, {{"MAINMODEL", "polythermex"}}), 0, {{222, 225, 1}, {225, 225, 1}}},
    {Config("other main model", AB, {{"MAINMODEL", "Plate"}}), 0, {{222, 225, 0}}},
    {Config("solids", AB, {{"SOLIDSPRESENT", "Yes"}, {"MAINMODEL", "PolyThermex"}}), 0, {{222, 222, 1}, {223, 225, 0}}},
    {Config("true components", AB, {{"TRUECOMPS", "Yes"}}), 0, {{214, 214, 1}, {215, 215, 2}, {216, 216, 1},
                                                                  {217, 218, 0}, {222, 222, 1}}},
    // Pressure options.
    {Config("other pressure option", AB, {{"PRESOPT", "Estimated"}}), 0, {{233, 246, 0}}},
    {Config("calculated, pressure driven", AB, With(kCalc, {{"PDRIVEN", "true"}})), 0,
     {{236, 236, 1}, {237, 237, 0}, {246, 246, 1}}},
    {Config("calculated, version 25, no feed flash", {"A", "B", "C"},
            With(kCalc, {{"BLOCKVERSION", "25"}, {"FEEDFLASH", "No"}})),
     0, {{238, 239, 2}, {240, 246, 0}}},
    {Config("calculated, version 25, solid", AB,
            With(kCalc, {{"BLOCKVERSION", "25"}, {"FEEDFLASH", "Yes"}, {"VALIDPHASES", "Solid-Only"}})),
     0, {{240, 240, 1}, {238, 239, 0}}},
    {Config("calculated, version 25, free water", AB,
            With(kCalc, {{"BLOCKVERSION", "25"}, {"FEEDFLASH", "Yes"}, {"VALIDPHASES", "Liquid-FreeWater"}})),
     0, {{242, 242, 1}, {256, 258, 3}}},
    {Config("calculated, version 25, three phases", AB,
            With(kCalc, {{"BLOCKVERSION", "25"}, {"FEEDFLASH", "Yes"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}})),
     0, {{243, 243, 1}, {261, 270, 10}}},
    {Config("calculated, old version, liquid", AB, With(kCalc, {{"VALIDPHASES", "Liquid-Only"}})), 0,
     {{245, 245, 1}}},
    {Config("calculated, old version, solid", AB, With(kCalc, {{"VALIDPHASES", "Solid-Only"}})), 0,
     {{246, 246, 1}}},
    // The inlet relations need reverse flow or a feed flash, whatever the version.
    {Config("calculated, old version, free water", AB, With(kCalc, {{"VALIDPHASES", "Liquid-FreeWater"}})), 0,
     {{251, 255, 5}, {256, 258, 0}}},
    // Polymer: the outlet ties, then the inlet's under its test.
    {Config("polymer vapour", AB,
            {{"POLYMERPROP", "true"}, {"SEGMENTS", "{S1,S2}"}, {"VALIDPHASES", "Vapor-Only"},
             {"PRESOPT", "Calculated"}, {"FEEDFLASH", "Yes"}}),
     0, {{275, 277, 4}, {278, 280, 4}}},
    {Config("polymer three phases, no segments", AB,
            {{"POLYMERPROP", "true"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"PRESOPT", "Calculated"},
             {"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}}),
     0, {{305, 307, 2}, {308, 310, 2}}},
    {Config("polymer electrolyte liquid", AB,
            {{"POLYMERPROP", "true"}, {"SEGMENTS", "{S1}"}, {"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}}),
     0, {{275, 310, 0}}},
    {Config("polymer vapour-liquid, version 25", AB,
            {{"POLYMERPROP", "true"}, {"SEGMENTS", "{S1}"}, {"PRESOPT", "Calculated"}, {"BLOCKVERSION", "25"}}),
     0, {{293, 295, 3}, {296, 298, 0}}},
    {Config("polymer solid", AB, {{"POLYMERPROP", "true"}, {"VALIDPHASES", "Solid-Only"}}), 0, {{275, 310, 0}}},
    {Config("no components", {}, {}), 9 + 15, {{121, 121, 0}, {199, 199, 0}}},
};

// Holds no state of its own. It only gives TEST_P the row through GetParam, and each row builds a
// fresh ModelRun.
class ThermexSideRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ThermexSideRanges, StatesWhatItsOptionsSelect)
{
    const RangeCase& c = GetParam();
    ModelRun r(kModel, c.config);
    // An assertion rather than an expectation, because the counts below mean nothing when the run
    // did not complete.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    if (c.status) {
        // For the defaults the row wants 32. The vapour-liquid outlet gives 9 + n = 11 and the
        // tail 15 + 3n = 21 at n = 2, made up of 10 for the fixed direction, 3 for the balance and
        // 8 for the rest.
        EXPECT_EQ(r.top().countResult, c.status);
    }
    // The text count and the status count differ for conditions: here both arms are counted, while
    // the passes take the indices of a condition once. In the reverse-flow row 176..186 and
    // 187..197 therefore want 14 lines each, although the model gains only 14 equations from them.
    // Printing the range tells which entry of the row failed.
    for (auto& [first, last, n] : c.ranges) EXPECT_EQ(Stated(r, first, last), n) << first << ".." << last;
}

// GoogleTest needs a distinct name for every instance, so no two rows may have descriptions that
// TestNameOf turns into the same name.
INSTANTIATE_TEST_SUITE_P(Table, ThermexSideRanges, ::testing::ValuesIn(kRanges),
                         [](const ::testing::TestParamInfo<RangeCase>& i) { return TestNameOf(i.param.config.what); });

// The status count against the fixed direction: reverse flow adds 8 + 3n once, not twice, and
// KT_If15 adds one.
TEST(ThermexSideCounts, ConditionsOpenTheirIndicesOnce)
{
    // Uses EXPECT_TRUE because the ASSERT macros return without a value and cannot be used in a
    // lambda that returns an int. After a failed run the count is still returned, so the
    // comparisons below may fail as well.
    auto count = [](Pairs sets) {
        ModelRun r(kModel, Config("count", {"A", "B", "C"}, sets));
        EXPECT_TRUE(r.ok()) << r.error;
        return r.top().countResult;
    };
    // MAINMODEL "Plate" states no energy balance, which makes this the base that lacks the duty
    // condition. The default main model must then come to exactly one more, though a condition may
    // print a line for each of its arms.
    const int forward = count({{"MAINMODEL", "Plate"}});
    EXPECT_EQ(count({}), forward + 1);
    // With three components the ties bring 8 + 9 = 17 and replace the 6 + 6 = 12 of the fixed
    // direction, so the difference is 17 - 12 + 1 = 6. Counting both arms of the condition would
    // add another 17 and give 23.
    EXPECT_EQ(count({{"MAINMODEL", "Plate"}, {"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}}) - forward,
              (8 + 3 * 3) - (6 + 2 * 3) + 1);  // ties, and KT_Eqn231 for the ramp call's place
}

// Instances take their statement's group, counted from the runtime's last group.
TEST(ThermexSideGroups, FromTheLastGroupByStatement)
{
    ModelRun r(kModel, Config("groups", AB,
                              {{"VALIDPHASES", "Solid-Only"}, {"PRESOPT", "Calculated"}, {"DECANT", "true"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The last group is a static member shared between models, and the count pass reads it. It is
    // set after construction and followed by a new Count and Symbolic, in that order, so that the
    // checks below see groups starting from 40 and not those of the first run.
    KT_ModelType::m_stLastGroup = 40;
    r.run->Count();
    r.run->Symbolic();
    auto* side = static_cast<KT_THERMEXSIDE*>(r.model());
    EXPECT_EQ(side->m_nFirstGroup, 40);
    EXPECT_EQ(side->m_nLocalEqns, r.top().countResult);
    // The offset equals the statement number only in the early part, as for 1, 84 and 89. Further
    // on the two drift apart: KT_Eqn198 has offset 167 and KT_Eqn271 has 176. Groups in the tail
    // can't be worked out from the number in the name.
    ExpectGroups(r, {{"KT_Eqn1", 1}, {"KT_Eqn84", 84}, {"KT_Eqn89", 89}, {"KT_Eqn198", 167}, {"KT_Eqn229[1]", 171},
                     {"KT_Eqn232", 173}, {"KT_Eqn246", 174}, {"KT_Eqn271", 176}});
    // The journal is shared by whatever runs, so only the stretch between countBegin and countEnd
    // belongs to this model's count pass. The filter on the model leaves out limits recorded by
    // its sub-models within that stretch.
    const auto& events = kt::GetJournal().events;
    std::vector<int> limits;
    for (size_t i = r.top().countBegin; i < r.top().countEnd && i < events.size(); ++i)
        if (events[i].kind == kt::Event::GroupLimits && events[i].model == r.model()) limits.push_back(events[i].a);
    // Must stop the test when nothing was recorded, since front() on an empty vector is undefined.
    ASSERT_FALSE(limits.empty());
    // The first limit is the saved last group plus one: 40 + 1 = 41.
    EXPECT_EQ(limits.front(), 41);
}

// A failed base pass is handed on at once: no group, no member written.
TEST(ThermexSideGroups, FailedBaseCountIsReturnedAsItIs)
{
    // The first run has to succeed so that the object is fully built; the failure is brought in
    // only for the second count.
    ModelRun r(kModel, Config("base fails", AB, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* side = static_cast<KT_THERMEXSIDE*>(r.model());
    // 11 and 12 are markers. They differ from each other and from the last group of 40, so a write
    // to either member by the count pass would show.
    side->m_nFirstGroup = 11;
    side->m_nLocalEqns = 12;
    KT_ModelType::m_stLastGroup = 40;
    // These results are shared and decide what the base pass returns. From here until they are
    // reset, any count that reaches the base pass gets -3.
    kt::GenericModelResults().count = -3;
    r.run->Count();
    // Reset directly after the call and before the checks, so that no later test inherits the
    // failure, whatever the expectations below find.
    kt::GenericModelResults() = kt::GenericResults{};
    EXPECT_EQ(r.top().countResult, -3);
    EXPECT_EQ(side->m_nFirstGroup, 11);
    EXPECT_EQ(side->m_nLocalEqns, 12);
    const auto& events = kt::GetJournal().events;
    // Group limits must not be recorded either once the base pass has failed. Events of other
    // models in the same stretch are let through.
    for (size_t i = r.top().countBegin; i < r.top().countEnd && i < events.size(); ++i)
        EXPECT_FALSE(events[i].kind == kt::Event::GroupLimits && events[i].model == r.model());
}

// ---- token streams and call sites ------------------------------------------------------------

TEST(ThermexSideTokens, LongerResidualsAsTheirSourcesWriteThem)
{
    // The expected residuals are in prefix form: an operator comes before its operands and Sigma
    // runs up to End. "Minus Times OUT_P_H Plus VF LF1 Plus Times VF HV Times LF1 HL1" reads
    // OUT_P_H * (VF + LF1) - (VF * HV + LF1 * HL1). Operand order and repeated operands are part
    // of the comparison, so an algebraically equal rewrite of an equation fails here. The g+
    // numbers are offsets from the model's first group.
    ExpectLines(kModel, {
        {Config("decant vapour and free water", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"DECANT", "true"}}),
         {"KT_Eqn206 g+167: Minus Times OUT_P_Z(\"A\") Plus VF LF1 Plus Times VF Y(\"A\") Times LF1 X1(\"A\")",
          "KT_Eqn207 g+167: Minus Times OUT_P_H Plus VF LF1 Plus Times VF HV Times LF1 HL1",
          "KT_Eqn227 g+171: Minus VL1F Plus LF1 VF", "KT_Eqn232 g+173: Plus OUT_P_P Minus PDROP IN_F_P",
          "KT_Eqn273 g+176: Minus Times OUT_P_V Plus VF LF1 Plus Divide VF RHOV Divide LF1 RHOL1"}},
        {Config("mixed phases, old version", {"A"}, {{"PRESOPT", "Calculated"}}),
         {"KT_Eqn246 g+174: Minus Divide PDROPC Plus Abs F EPS Times C0 Plus Divide Times Times MWL_IN LF_IN "
          "Times F LF_IN RHOL_IN Divide Times Times MWV_IN VF_IN Times F VF_IN Times 0.5 Times RHOV_IN Plus 1.0 "
          "Divide P_IN P"}},
        // Nine operands, F twice.
        {Config("vapour, old version", {"A"}, {{"PRESOPT", "Calculated"}, {"VALIDPHASES", "Vapor-Only"}, {"PDRIVEN", "true"}}),
         {"KT_Eqn244 g+174: Minus Divide PDROPC Plus Abs F EPS Divide Times Times C0 MWV_IN F Times 0.5 Times "
          "RHOV_IN Plus 1.0 Divide P_IN P",
          "KT_Eqn236[1] g+174 XR55IF_splimit: out PDROPC in PDROP"}},
        // 2 + n operands; five with EPS in the multistream form.
        {Config("true components", {"A", "B"}, {{"TRUECOMPS", "Yes"}}),
         {"KT_Eqn214 g+168: Minus IN_F_F Times F_T Minus 1.0 Sigma GEN(\"A\") GEN(\"B\") End",
          "KT_Eqn222 g+170: Plus Minus Minus Minus Plus Plus Sigma End Sigma End Q Times H_IN Abs IN_F_F Sigma End "
          "Sigma End Times H Abs F"}},
        {Config("polythermex", {"A"}, {{"MAINMODEL", "PolyThermex"}}),
         {"KT_Eqn225 g+170: Plus Divide Q Max Abs F EPS Minus H H_IN"}},
        {Config("molar weight call", {"A", "B", "C"},
                {{"PRESOPT", "Calculated"}, {"BLOCKVERSION", "25"}, {"FEEDFLASH", "No"}}),
         {"KT_Eqn238[1] g+174 XR55IF_spmolweight: out MW_IN in Z_IN(\"A\") Z_IN(\"B\") Z_IN(\"C\")",
          "KT_Eqn239 g+174: Minus PDROPC Times Times C0 MW_IN Times Times IN_F_F Plus Abs IN_F_F EPS IN_F_V"}},
    });
}

// The condition of the reverse-flow ties compares F with the integer 0.
TEST(ThermexSideTokens, ReverseFlowConditionOnTheSignOfF)
{
    // One component keeps the numbers small: the ties are 8 + 3n = 11 equations, which fill the
    // indices 10 to 20 named by the condition.
    ModelRun r(kModel, Config("reverse flow", {"A"}, {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = OwnBlock(r);
    // The line break in the search text makes the 0 the end of the line, so a real constant such
    // as 0.0 would not match.
    EXPECT_NE(text.find("if KT_If7 depth=1 first=10 last=20: Ge F 0\n"), std::string::npos) << text;
    // The last tie of each arm must carry the same index, 20. The arms share one block of indices
    // and only one of them holds at a time; a second block would make the system larger than its
    // count.
    EXPECT_NE(text.find("eq 20 KT_Eqn186 g+167:"), std::string::npos);
    EXPECT_NE(text.find("eq 20 KT_Eqn197 g+167:"), std::string::npos);
}

// Every call site hands its own identifier and flag 0.
TEST(ThermexSideTokens, CallSitesCarryTheirIdentifiers)
{
    // Maps a call statement to the identifier it must pass. A row need not list every call of its
    // configuration: the flag is checked for all sites found, the identifier only for those named.
    const std::vector<std::pair<ModelConfig, std::map<std::string, int>>> calls{
        {Config("free water decant", {"A"}, {{"VALIDPHASES", "Liquid-FreeWater"}, {"DECANT", "true"}}),
         {{"KT_Eqn226[1]", 189618568}, {"KT_Eqn229[1]", 189620720}, {"KT_Eqn233[1]", 189623016}}},
        {Config("three-phase decant", {"A"},
                {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"DECANT", "true"}, {"PRESOPT", "Calculated"},
                 {"FEEDFLASH", "Yes"}}),
         {{"KT_Eqn228[1]", 189619960}, {"KT_Eqn237[1]", 189625928}, {"KT_Eqn265[1]", 189650600},
          {"KT_Eqn270[1]", 189654000}}},
        {Config("limit and molar weight", {"A"},
                {{"PRESOPT", "Calculated"}, {"PDRIVEN", "true"}, {"BLOCKVERSION", "25"}, {"FEEDFLASH", "No"}}),
         {{"KT_Eqn236[1]", 189625120}, {"KT_Eqn238[1]", 189626776}}},
    };
    for (auto& [config, keys] : calls) {
        ModelRun r(kModel, config);
        ASSERT_TRUE(r.ok()) << r.error;
        auto seen = CallIdentifiers(r);
        for (auto& [name, site] : seen) EXPECT_EQ(site.second, 0) << name;
        // Indexing adds an empty entry for a name that is not among the sites, so a call that is
        // no longer stated shows up as identifier 0 against the expected one instead of ending the
        // test.
        for (auto& [name, key] : keys) EXPECT_EQ(seen[name].first, key) << config.what << ": " << name;
    }
}

// ---- assignments -----------------------------------------------------------------------------

TEST(ThermexSideAssignments, DefaultRunOrdinalsAndSubModels)
{
    ModelRun r(kModel, Config("defaults", AB, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<int> want;
    for (int i = 1; i <= 7; ++i) want.push_back(i);
    // The ordinals 8 to 25 form a block of their own because it is run a second time at the end of
    // the list, after the options have been assigned.
    for (int i = 8; i <= 25; ++i) want.push_back(i);
    for (int i = 26; i <= 34; ++i) want.push_back(i);
    for (int i = 35; i <= 56; ++i) {
        want.push_back(i);
        // With the two components A and B the ordinals 35 to 45, 47, 49, 51, 53 and 56 appear
        // twice in a row, and 46, 48, 50, 52, 54 and 55 once. Another component list would change
        // the number of repeats.
        if (i <= 45 || (i % 2 && i != 55) || i == 56) want.push_back(i);  // the component loops, twice
    }
    // The gaps are conditional assignments that the defaults pass over. 63 and 64 set TRUECOMPS to
    // "Yes" and "No", so only one of them may appear, and 77 is the lower bound of F, which
    // reverse flow leaves out.
    for (int i : {57, 58, 59, 61, 64, 77, 78, 79}) want.push_back(i);
    for (int i = 8; i <= 25; ++i) want.push_back(i);
    EXPECT_EQ(AssignmentOrdinals(r.run->Listing()), want);
    const std::string text = OwnBlock(r);
    // 36 agrees with the eighteen ordinals 8 to 25 being taken twice.
    EXPECT_EQ(Lines(text, "indexset").size(), 36u);
    for (auto& line : Lines(text, "indexset"))
        if (line.find("pass=1") != std::string::npos) {
            // An equivalence, checked both ways: among the lines of this pass the set of PFLASH2
            // must hold the element 1, and no other set may. This fits the single sub-model
            // expected below.
            EXPECT_EQ(line.find(":= {1}") != std::string::npos, line.find("KT_PFLASH2_SET1") != std::string::npos)
                << line;
        }
    EXPECT_EQ(SubModels(r), std::vector<std::string>{"PFLASH2(1)"});
    // The declarations in table order: globals, the external, each index set just before its array.
    std::vector<std::string> names;
    // "declare " is eight characters long, so the name runs from position 8 to the next blank.
    for (auto& line : Lines(text, "declare ")) names.push_back(line.substr(8, line.find(' ', 8) - 8));
    // An assertion, because the slice of nine names and the lookups up to row 168 below would run
    // past the end of a shorter list.
    ASSERT_EQ(names.size(), 168u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 9),
              (std::vector<std::string>{"DPMAX", "DPMIN", "EPS", "GLOBALPDRIVEN", "GLOBALRFLOW", "KTC", "P_MIN",
                                        "FEEDFLASH", "BLOCKVERSION"}));
    // Rows are counted from 1, hence the row - 1 below. The pairs 128/129 and 162/163 pin an index
    // set directly in front of its array; a declaration added or moved earlier in the table shifts
    // every row after it.
    const std::vector<std::pair<int, std::string>> at{{44, "X_IN"},       {77, "IN_F_F"},          {127, "CHEMISTRYNAME"},
                                                      {128, "KT_PSOL_IN_SET1"}, {129, "PSOL_IN"}, {162, "KT_PFLASH3_SET1"},
                                                      {163, "PFLASH3"},   {164, "POLYMERPROP"},     {168, "SMOMC"}};
    for (auto& [row, name] : at) EXPECT_EQ(names[row - 1], name) << row;
}

// Each row gives a configuration, the assignments that must appear and those that must not. The
// blank after an ordinal such as "#63 " ends the number, so a longer ordinal can't match. Start
// fractions are spread evenly: three components give 1/3 each. The polymer ties come as outlet
// pair, then inlet pair, so the old-version free-water row wants #88 and rules out #90.
const std::vector<AssignCase> kAssignments{
    {Config("three components", {"A", "B", "C"}, {}),
     {"#35 X_IN(\"C\") := 0.3333333333333333 real", "#53 OUT_WD_Z(\"A\") := 0.3333333333333333 real",
      "#33 C0.SPEC := 4 spec", "#34 C0 := 1e-10 real", "#55 SOLIDSPRESENT.VALUE := \"No\" text",
      "#77 F.LOWER := 0.0 real"},
     {"#63 "}},
    {Config("reverse flow keeps the flow's bound", AB, {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}}), {},
     {"#77 "}},
    {Config("polymer free water, inlet by feed flash", AB,
            {{"POLYMERPROP", "true"}, {"SEGMENTS", "{S1}"}, {"VALIDPHASES", "Liquid-FreeWater"},
             {"PRESOPT", "Calculated"}, {"FEEDFLASH", "Yes"}}),
     {"#88 PLIQW(1).POLYMERPROP := \"yes\" text", "#89 PLIQW(1).SEGMENTS := {S1} set",
      "#90 PLIQW_IN(1).POLYMERPROP := \"yes\" text", "#91 PLIQW_IN(1).SEGMENTS := {S1} set"},
     {"#80 ", "#84 ", "#92 "}},
    // The first three cases leave the version out of the inlet test.
    {Config("polymer free water, old version only", AB,
            {{"POLYMERPROP", "true"}, {"VALIDPHASES", "Liquid-FreeWater"}, {"PRESOPT", "Calculated"}}),
     {"#88 PLIQW(1).POLYMERPROP"}, {"#90 "}},
    {Config("polymer three phases", AB,
            {{"POLYMERPROP", "true"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"PRESOPT", "Calculated"}}),
     {"#100 PFLASH3(1).POLYMERPROP", "#102 PFLASH3_IN(1).POLYMERPROP"}, {}},
    // No element to reach: the electrolyte case has no PLIQ, version 25 no PFLASH2_IN.
    {Config("polymer electrolyte liquid", AB, {{"POLYMERPROP", "true"}, {"VALIDPHASES", "Liquid-Only"},
                                                {"TRUECOMPS", "Yes"}, {"PRESOPT", "Calculated"}, {"FEEDFLASH", "Yes"}}),
     {}, {"#84 ", "#86 "}},
    {Config("polymer vapour-liquid, version 25", AB,
            {{"POLYMERPROP", "true"}, {"PRESOPT", "Calculated"}, {"BLOCKVERSION", "25"}}),
     {"#92 PFLASH2(1).POLYMERPROP"}, {"#94 "}},
    {Config("polymer solid", AB, {{"POLYMERPROP", "true"}, {"VALIDPHASES", "Solid-Only"}}), {}, {"#8", "#9", "#10"}},
};

class ThermexSideAssigned : public ::testing::TestWithParam<AssignCase> {};
TEST_P(ThermexSideAssigned, AsTheOptionsSay)
{
    ExpectAssignments(kModel, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Table, ThermexSideAssigned, ::testing::ValuesIn(kAssignments),
                         [](const ::testing::TestParamInfo<AssignCase>& i) { return TestNameOf(i.param.config.what); });

// The true-component test: chemistry, approach and the phases, these compared without case.
const std::vector<ChemCase> kChemistry{
    {"electrolyte vapour-liquid", "Vapor-Liquid", "CH1\"", "Yes\"",
     {"assign #60 CHEMID := \"Chemistry.CH1\" text", "assign #63 TRUECOMPS := \"Yes\" text",
      "assign #75 PEFLASH2(1).VALIDPHASES := \"Vapor-Liquid\" text",
      "assign #76 PEFLASH2(1).CHEMISTRYNAME := ", "model PEFLASH2(1) "},
     {"assign #64 ", "model PFLASH2(1) "}},
    {"lower-case phases", "vapor-liquid", "CH1\"", "Yes\"", {"assign #63 TRUECOMPS := \"Yes\" text"}, {"assign #64 "}},
    {"electrolyte liquid", "Liquid-Only", "CH1\"", "Yes\"",
     {"assign #63 TRUECOMPS", "assign #73 PELIQ(1).VALIDPHASES := \"Liquid-Only\" text"}, {"model PLIQ(1) "}},
    {"no chemistry", "Vapor-Liquid", "<none>\"", "Yes\"", {"assign #64 TRUECOMPS := \"No\" text"}, {"assign #63 "}},
    {"empty chemistry", "Vapor-Liquid", "", "Yes\"", {"assign #64 "}, {"assign #60 ", "assign #63 "}},
    {"apparent approach", "Vapor-Liquid", "CH1\"", "No\"", {"assign #62 SSIMAPP := \"No\" text", "assign #64 "}, {}},
    {"three phases", "Vapor-Liquid-Liquid", "CH1\"", "Yes\"", {"assign #64 "}, {"assign #63 "}},
};

class ThermexSideChemistry : public ::testing::TestWithParam<ChemCase> {};
TEST_P(ThermexSideChemistry, TrueComponentsOnlyWhereTheFlashTakesThem)
{
    ExpectChemistry(kModel, GetParam());
}
INSTANTIATE_TEST_SUITE_P(Table, ThermexSideChemistry, ::testing::ValuesIn(kChemistry),
                         [](const ::testing::TestParamInfo<ChemCase>& i) { return TestNameOf(i.param.what); });

// The inlet electrolyte flash also gets its two inlet options.
TEST(ThermexSideAssignments, InletElectrolyteFlashOptions)
{
    // PRESOPT "Calculated" with the default version is what makes the inlet flash exist; with the
    // default pressure option there would be no PEFLASH2_IN to assign to.
    ModelRun r(kModel, Config("inlet", AB, {{"PRESOPT", "Calculated"}}), false);
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_THERMEXSIDE*>(r.model());
    // Both options must be on the component list before Execute below, because the chemistry and
    // the true-component choice are derived from them during that run.
    m->ComponentList().Options().Set("CHEMISTRY", KT_StrSetValue("CH1\""));
    m->ComponentList().Options().Set("TRUE-COMP", KT_StrSetValue("Yes\""));
    r.run->Execute();
    EXPECT_EQ(r.problems(), "");
    const std::string text = r.run->Listing();
    for (const char* line : {"assign #69 PEFLASH2_IN(1).VALIDPHASES := \"Vapor-Liquid\" text",
                             "assign #71 PEFLASH2_IN(1).INLETOPT := \"Yes\" text",
                             "assign #72 PEFLASH2_IN(1).INLETOPT2 := \"Yes\" text"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// ---- equations evaluated ---------------------------------------------------------------------

// The duty is |F| (H_IN - H) in every form and direction: F = IN_F_F = -2, H_IN 10, H 4, Q 12.
TEST(ThermexSideResiduals, DutyByMagnitudeInEitherDirection)
{
    // Only the two flows change sign between the states, and the duty stays 2 * (10 - 4) = 12 in
    // both. An equation that used a signed flow could not balance in the reversed state.
    const Pairs reversed{{"F", "-2"}, {"IN_F_F", "-2"}, {"H_IN", "10"}, {"H", "4"}, {"Q", "12"}};
    const Pairs forward{{"F", "2"}, {"IN_F_F", "2"}, {"H_IN", "10"}, {"H", "4"}, {"Q", "12"}};
    for (const Pairs& state : {reversed, forward}) {
        {
            ModelRun r(kModel, Config("thermex", AB, {}));
            // The changed Q is there to show that the equation reacts: 13 against a duty of 12 no
            // longer balances.
            ExpectBalanced(r, state, {Check("KT_Eqn223", 0, {{"Q", "13"}})});
        }
        {
            ModelRun r(kModel, Config("polythermex", AB, {{"MAINMODEL", "PolyThermex"}}));
            // This form divides by the flow: Q / max(|F|, EPS) + (H - H_IN) = 12 / 2 + 4 - 10 = 0.
            // With H at 5 it leaves 1.
            ExpectBalanced(r, state, {Check("KT_Eqn225", {{"H", "5"}})});
        }
        {
            ModelRun r(kModel, Config("solids", AB, {{"SOLIDSPRESENT", "Yes"}}));
            // Without solids the sums in this balance are empty, which leaves Q - H_IN * |IN_F_F|
            // + H * |F| = 12 - 20 + 8 = 0. With H_IN at 11 it leaves -2.
            ExpectBalanced(r, state, {Check("KT_Eqn222", {{"H_IN", "11"}})});
        }
    }
}

// The mended balance: the signed inlet flow would leave 40 here.
TEST(ThermexSideResiduals, ReversedEnergyBalanceDoesNotDependOnTheDatum)
{
    ModelRun r(kModel, Config("solids", AB, {{"SOLIDSPRESENT", "Yes"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Both enthalpies are 100 higher than in the duty test, with Q unchanged. The balance is 12 -
    // 110 * 2 + 104 * 2 = 0, since the shift adds 200 to both products and cancels. That holds
    // only while both flows enter by magnitude.
    r.Values({{"F", "-2"}, {"IN_F_F", "-2"}, {"H_IN", "110"}, {"H", "104"}, {"Q", "12"}});
    EXPECT_NEAR(r.Residual("KT_Eqn222"), 0.0, 1e-9);
}

// dP = C0 MW F (|F| + eps) / (rho + eps), by the phase's weight, flow and density.
TEST(ThermexSideResiduals, PressureDropFromTheCoefficient)
{
    // Has to agree with the EPS the model uses, because the expected drop is worked out here on
    // its own and then put in as PDROPC.
    const double eps = 1e-5;
    // About 36, from 2 * 10 * 3 * 3 / 5. A density of 6 would ask for about 30, so the changed
    // state in the check can't balance.
    const double drop = 2.0 * 10.0 * 3.0 * (3.0 + eps) / (5.0 + eps);
    struct Case {
        std::string phases, equation, weight, flow, density;
    };
    // The flow variable differs by case: the vapour equation takes F, the solid and free-water
    // ones IN_F_F. The density and weight names change with the phase too, so each row sets only
    // the variables its own equation reads.
    for (const Case& c : {Case{"Solid-Only", "KT_Eqn240", "MW_IN", "IN_F_F", "RHO_IN"},
                          Case{"Vapor-Only", "KT_Eqn241", "MWV_IN", "F", "RHOV_IN"},
                          Case{"Liquid-FreeWater", "KT_Eqn242", "MWL_IN", "IN_F_F", "RHOL_IN"}}) {
        // Version 25 together with a feed flash selects the equations 240 to 242. An older version
        // would state the relation with the pressure ratio, and no feed flash the one by molar
        // weight.
        ModelRun r(kModel, Config(c.phases, AB,
                                  {{"VALIDPHASES", c.phases}, {"PRESOPT", "Calculated"}, {"BLOCKVERSION", "25"},
                                   {"FEEDFLASH", "Yes"}}));
        ExpectBalanced(r, {{"C0", "2"}, {c.weight, "10"}, {c.flow, "3"}, {c.density, "5"}, {"PDROPC", Num(drop)}},
                       {Check(c.equation, {{c.density, "6"}})});
    }
}

// The mixture: ideal mixing of two liquids, the molar weight by fractions, the volume from the
// density.
TEST(ThermexSideResiduals, MixtureDensityWeightAndVolume)
{
    // The specific volumes are mixed, not the densities: 0.5 / 10 + 0.5 / 40 = 0.0625, and 1 /
    // 0.0625 = 16. The changed values break this: RHOL2 at 30 gives 15, and BETA at 0.4 moves the
    // result off 16 whichever liquid it weighs.
    const Pairs liquids{{"BETA", "0.5"}, {"RHOL1", "10"}, {"RHOL2", "40"}, {"RHOL", "16"}};
    {
        ModelRun r(kModel, Config("free water", AB, {{"VALIDPHASES", "Liquid-FreeWater"}}));
        ExpectBalanced(r, liquids, {Check("KT_Eqn251", {{"RHOL2", "30"}})});
    }
    {
        ModelRun r(kModel, Config("three phases", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}));
        ExpectBalanced(r, liquids, {Check("KT_Eqn262", {{"BETA", "0.4"}})});
    }
    ModelRun r(kModel, Config("vapour-liquid", AB, {}));
    // The weight is 0.25 * 20 + 0.75 * 60 = 50 and the volume 1 / 4 = 0.25. With VF at 0.3 and LF
    // left alone the weight would be 51, and with RHO at 5 the volume would be 0.2.
    ExpectBalanced(r,
                   {{"VF", "0.25"}, {"LF", "0.75"}, {"MWV", "20"}, {"MWL", "60"}, {"MW", "50"}, {"RHO", "4"},
                    {"OUT_P_V", "0.25"}},
                   {Check("KT_Eqn259", {{"VF", "0.3"}}), Check("KT_Eqn274", {{"RHO", "5"}})});
}

// ---- aggregates ------------------------------------------------------------------------------

TEST(ThermexSideAggregates, SumsOverComponentsAndSolids)
{
    // The two solid sets differ in size on purpose of the sums below: NCSOLID has two members and
    // CISOLID one, so a sum that ran over the wrong set would come out differently.
    ModelRun r(kModel, Config("solids", AB, {{"NCSOLID", "{1,2}"}, {"CISOLID", "{1}"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_THERMEXSIDE*>(r.model());
    // Taken before any value is set, so the terms are there but their start values add up to zero.
    EXPECT_EQ(m->Sigma189607576(), 0.0);
    r.Values({{"GEN(A)", "1.5"}, {"GEN(B)", "2"}, {"OUT_F_FM_NC(1)", "2"}, {"OUT_F_HM_NC(1)", "3"},
              {"OUT_F_FM_NC(2)", "4"}, {"OUT_F_HM_NC(2)", "5"}, {"OUT_F_F_CI(1)", "6"}, {"OUT_F_H_CI(1)", "7"},
              {"IN_F_FM_NC(1)", "1"}, {"IN_F_HM_NC(1)", "1"}, {"IN_F_F_CI(1)", "2"}, {"IN_F_H_CI(1)", "3"}});
    EXPECT_DOUBLE_EQ(m->Sigma189607576(), 3.5);
    // Flow times enthalpy for each member of NCSOLID, 2 * 3 + 4 * 5 = 26, scaled by 0.001. The sum
    // over CISOLID below has no such factor: 6 * 7 = 42.
    EXPECT_DOUBLE_EQ(m->Sigma189611472(), (6 + 20) * 0.001);
    EXPECT_DOUBLE_EQ(m->Sigma189612280(), 42.0);
    // Only member 1 was given inlet values, 1 * 1 * 0.001. Member 2 keeps its start values and
    // adds nothing.
    EXPECT_DOUBLE_EQ(m->Sigma189613312(), 0.001);
    EXPECT_DOUBLE_EQ(m->Sigma189614120(), 6.0);

    // With no components and no solids the sums have no terms and must return exactly 0.
    ModelRun empty(kModel, Config("empty", {}, {}));
    auto* e = static_cast<KT_THERMEXSIDE*>(empty.model());
    EXPECT_EQ(e->Sigma189607576(), 0.0);
    EXPECT_EQ(e->Sigma189611472(), 0.0);
    EXPECT_EQ(e->Sigma189614120(), 0.0);
}

// ---- the option type -------------------------------------------------------------------------

TEST(ThermexSideOption, MainModelDefaultsToThermex)
{
    KT_MAINMODELTYPE_THERMEXSIDE a(true), b(true);
    // An assertion, since the pointer is followed at the end of the test.
    ASSERT_NE(a.KT_DefaultVALUE(), nullptr);
    // Compares addresses, not contents: two separate objects must hand out the same default
    // object, so a change made through one would also be seen by the other.
    EXPECT_EQ(a.KT_DefaultVALUE(), b.KT_DefaultVALUE());
    EXPECT_EQ(a.KT_DefaultVALID(), b.KT_DefaultVALID());
    EXPECT_STREQ(a.KT_DefaultVALUE()->value.String(), "Thermex");
}

}  // namespace
