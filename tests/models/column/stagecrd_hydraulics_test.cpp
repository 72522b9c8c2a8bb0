// The petroleum-column stage's later statements: pressure and liquid head, flooding links, tray,
// packing and vessel hydraulics, vapour pressure drop, heat duty, draws, relief and feed flashes;
// their counts, groups, procedure calls and trees, residuals at states built by hand, and the
// aggregate members.
#include "model_run.h"
#include "stagecrd.h"
#include "stagecrd_fixture.h"

#include <cfloat>
#include <cctype>
#include <sstream>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace {

using namespace kt_test::stagecrd;

const char* const kModel = "STAGECRD";
// The expected numbers below assume exactly two components, because a statement made per component
// appears once for A and once for B: KT_Eqn276 is expected 2 times in the murphree row. A third
// name here would change those numbers. The vector must also stay above kCounts, since
// namespace-scope objects of one source file are initialised in the order of their definitions and
// kCounts copies it while it is being built.
const std::vector<std::string> AB{"A", "B"};

// ---- equations per configuration -------------------------------------------------------------

struct CountCase {
    // config.what identifies the row: PrintTo prints it and the suite's test name is made from it.
    // Googletest refuses two parameterised tests of one name, so the texts must stay distinct from
    // row to row.
    ModelConfig config;
    // A name left out of the map is not checked at all, so an equation that must be absent needs
    // an explicit 0.
    std::map<std::string, int> stated;  // lines per name (a procedure's: one per output); 0: none
    // These are distinct equation indices, not lines, so two arms of a run-time conditional that
    // share an index count once here although they count twice in the map above. An offset left
    // out is not checked.
    std::map<int, int> groups{};        // instances per group offset
};
// Googletest finds this overload through the argument's namespace and uses it when a parameter has
// to be shown; without it a failing row would be printed as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.config.what; }

// The names a row without a flooding link expects to be absent. Rows merge it with their own
// expectations: the last stage, the stage beyond it, trays without flooding, and packing on the
// last stage. It has to be defined before kCounts, whose initialiser reads it.
const std::map<std::string, int> kNoLinks{{"KT_Eqn175", 0}, {"KT_Eqn188", 0}, {"KT_Eqn189", 0}, {"KT_Eqn203", 0}};

// The first map is taken by value, so merging into it leaves kNoLinks unchanged for the next row.
std::map<std::string, int> Merged(std::map<std::string, int> a, const std::map<std::string, int>& b)
{
    // Assignment through the index makes the second map win on a shared name, where insert would
    // keep the first value. A row can therefore start from kNoLinks and still override one of its
    // zeros.
    for (auto& [k, v] : b) a[k] = v;
    return a;
}

// In the two-panel row g+96 holds 22: 204, 208, 216, 218, 219, 252, 253 and 254 once, 215, 217,
// 220 and 249 twice, which makes 16, and the six panel results 225 to 230. Its g+98 holds 15, the
// ten outputs of 267, the calls 268 and 269, and equations 270 to 272. With three components a
// draw takes 6 + 3 = 9, so two liquid draws fill g+109 with 18. In the feeds row m and n are both
// 2, so a flashed feed takes 7 + 2 + 4 = 13 and two of them 26.
const std::vector<CountCase> kCounts{
    // The last stage: no inlet pressure relation, no flooding link, the liquid head in any case,
    // the vessel arm of g+96 and nothing in g+98 for simple trays.
    {MakeConfig("last stage with liquid head", AB, {{"STAGENUMBER", "3"}, {"LIQUIDHEAD", "yes"}, {"FLOOD_CALC", "Yes"}}),
     Merged(kNoLinks, {{"KT_Eqn165", 0}, {"KT_Eqn166", 0}, {"KT_Eqn169", 1}, {"KT_Eqn170", 0}, {"KT_Eqn171", 1},
                       {"KT_Eqn174", 1}, {"KT_Eqn204", 0}, {"KT_Eqn255", 1}, {"KT_Eqn256", 1}, {"KT_Eqn261", 0},
                       {"KT_Eqn260", 1}, {"KT_Eqn274", 1}, {"KT_Eqn388", 1}, {"KT_Eqn389", 1}}),
     {{61, 0}, {96, 2}, {97, 1}, {98, 0}}},
    {MakeConfig("last stage without liquid head", AB, {{"STAGENUMBER", "3"}}),
     {{"KT_Eqn169", 0}, {"KT_Eqn170", 1}, {"KT_Eqn260", 0}, {"KT_Eqn274", 0}}},
    // Beyond the last: g+61 is stated (inequality), no link (less than), PHEAD = 0.
    {MakeConfig("beyond the last stage", AB, {{"STAGENUMBER", "4"}, {"FLOOD_CALC", "Yes"}, {"LIQUIDHEAD", "Yes"}}),
     Merged(kNoLinks, {{"KT_Eqn165", 1}, {"KT_Eqn170", 1}, {"KT_Eqn255", 1}, {"KT_Eqn261", 0}})},
    {MakeConfig("trays with flooding", AB, {{"STAGENUMBER", "2"}, {"FLOOD_CALC", "Yes"}}),
     {{"KT_Eqn165", 1}, {"KT_Eqn167", 0}, {"KT_Eqn175", 1}, {"KT_Eqn181", 1}, {"KT_Eqn188", 1}, {"KT_Eqn189", 0},
      {"KT_Eqn204", 1}, {"KT_Eqn208", 1}, {"KT_Eqn210", 1}, {"KT_Eqn211", 1}, {"KT_Eqn213", 1}, {"KT_Eqn252", 1},
      {"KT_Eqn254", 1}, {"KT_Eqn260", 1}, {"KT_Eqn261", 1}, {"KT_Eqn262", 1}, {"KT_Eqn263", 1}, {"KT_Eqn266", 0},
      {"KT_Eqn276", 2}, {"KT_Eqn281", 2}, {"KT_Eqn283", 1}},
     {{61, 1}, {67, 1}, {80, 1}, {81, 0}, {95, 0}, {96, 9}, {97, 1}, {98, 3}, {105, 5}}},
    {MakeConfig("trays without flooding", AB, {{"STAGENUMBER", "2"}}),
     Merged(kNoLinks, {{"KT_Eqn210", 1}, {"KT_Eqn211", 0}, {"KT_Eqn213", 0}, {"KT_Eqn254", 1}, {"KT_Eqn260", 0},
                       {"KT_Eqn274", 0}, {"KT_Eqn280", 0}}),
     {{96, 6}, {97, 0}, {99, 0}, {105, 0}}},
    {MakeConfig("packing with flooding", AB, {{"STAGENUMBER", "2"}, {"FLOOD_CALC", "yes"}, {"NHYPASS", "7"}}),
     {{"KT_Eqn165", 1}, {"KT_Eqn175", 0}, {"KT_Eqn189", 1}, {"KT_Eqn197", 1}, {"KT_Eqn203", 1}, {"KT_Eqn209", 1},
      {"KT_Eqn214", 1}, {"KT_Eqn252", 0}, {"KT_Eqn254", 0}, {"KT_Eqn260", 0}, {"KT_Eqn263", 1}, {"KT_Eqn266", 1}},
     {{67, 0}, {81, 1}, {95, 1}, {96, 3}, {97, 0}, {98, 4}}},
    {MakeConfig("packing with flooding on the last stage", AB, {{"STAGENUMBER", "3"}, {"FLOOD_CALC", "Yes"}, {"NHYPASS", "7"}}),
     Merged(kNoLinks, {{"KT_Eqn261", 0}, {"KT_Eqn266", 1}, {"KT_Eqn255", 1}})},
    {MakeConfig("packing in reverse", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "7"}, {"REVERSEFLOW", "true"}}),
     {{"KT_Eqn261", 1}, {"KT_Eqn262", 1}, {"KT_Eqn263", 0}, {"KT_Eqn264", 1}, {"KT_Eqn265", 1}, {"KT_Eqn266", 0}}},
    {MakeConfig("one panel", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "1"}}),
     {{"KT_Eqn166", 1}, {"KT_Eqn167", 1}, {"KT_Eqn168", 1}, {"KT_Eqn215", 1}, {"KT_Eqn219", 0}, {"KT_Eqn221", 1},
      {"KT_Eqn224", 1}, {"KT_Eqn225", 0}, {"KT_Eqn249", 1}, {"KT_Eqn260", 1}}},
    {MakeConfig("two panels", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "2"}}),
     {{"KT_Eqn204", 1}, {"KT_Eqn208", 1}, {"KT_Eqn215", 2}, {"KT_Eqn216", 1}, {"KT_Eqn217", 2}, {"KT_Eqn218", 1},
      {"KT_Eqn219", 1}, {"KT_Eqn220", 2}, {"KT_Eqn224", 0}, {"KT_Eqn225", 1}, {"KT_Eqn230", 1}, {"KT_Eqn231", 0},
      {"KT_Eqn249", 2}, {"KT_Eqn252", 1}, {"KT_Eqn254", 1}, {"KT_Eqn260", 1}, {"KT_Eqn267", 10}, {"KT_Eqn268", 1},
      {"KT_Eqn269", 1}, {"KT_Eqn270", 1}, {"KT_Eqn271", 1}, {"KT_Eqn272", 1}, {"KT_Eqn273", 0}},
     {{61, 3}, {96, 22}, {97, 1}, {98, 15}}},
    {MakeConfig("three panels", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "3"}}),
     {{"KT_Eqn219", 2}, {"KT_Eqn230", 0}, {"KT_Eqn231", 1}, {"KT_Eqn238", 1}, {"KT_Eqn239", 0}, {"KT_Eqn249", 3}}},
    {MakeConfig("four panels", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "4"}}),
     {{"KT_Eqn219", 3}, {"KT_Eqn238", 0}, {"KT_Eqn239", 1}, {"KT_Eqn248", 1}, {"KT_Eqn249", 4}}},
    {MakeConfig("five", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "5"}}),
     {{"KT_Eqn208", 0}, {"KT_Eqn209", 1}, {"KT_Eqn215", 0}, {"KT_Eqn250", 1}, {"KT_Eqn251", 1}, {"KT_Eqn252", 0},
      {"KT_Eqn254", 0}, {"KT_Eqn260", 1}, {"KT_Eqn267", 10}, {"KT_Eqn272", 0}, {"KT_Eqn273", 1}}},
    {MakeConfig("six", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "6"}}),
     {{"KT_Eqn250", 1}, {"KT_Eqn260", 1}, {"KT_Eqn273", 1}, {"KT_Eqn274", 1}}},
    {MakeConfig("eight", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "8"}}),
     {{"KT_Eqn166", 1}, {"KT_Eqn250", 1}, {"KT_Eqn260", 0}, {"KT_Eqn267", 10}, {"KT_Eqn273", 1}, {"KT_Eqn274", 0}}},
    // No panels at all: empty sums, no panel result, weeping, the tray routine.
    {MakeConfig("negative", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "-1"}}),
     {{"KT_Eqn166", 1}, {"KT_Eqn208", 1}, {"KT_Eqn215", 0}, {"KT_Eqn216", 1}, {"KT_Eqn218", 1}, {"KT_Eqn219", 0},
      {"KT_Eqn221", 0}, {"KT_Eqn249", 0}, {"KT_Eqn252", 1}, {"KT_Eqn260", 0}, {"KT_Eqn267", 10}, {"KT_Eqn269", 1},
      {"KT_Eqn272", 1}}},
    {MakeConfig("total liquid draw", AB, {{"STAGENUMBER", "2"}, {"TOTALLIQDRAW", "Yes"}}),
     {{"KT_Eqn204", 0}, {"KT_Eqn252", 0}, {"KT_Eqn255", 1}, {"KT_Eqn256", 1}, {"KT_Eqn257", 0}}},
    {MakeConfig("two liquids in the vessel", AB, {{"STAGENUMBER", "3"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
     {{"KT_Eqn256", 0}, {"KT_Eqn257", 1}, {"KT_Eqn258", 1}, {"KT_Eqn259", 1}}},
    {MakeConfig("two liquids on a tray", AB, {{"STAGENUMBER", "2"}, {"VALIDPHASES", "vapor-liquid-liquid"}}),
     {{"KT_Eqn204", 0}, {"KT_Eqn205", 1}, {"KT_Eqn206", 1}, {"KT_Eqn207", 1}, {"KT_Eqn307", 0}}},
    {MakeConfig("murphree in lower case", AB, {{"EFFTYPE", "murphree"}}),
     {{"KT_Eqn274", 1}, {"KT_Eqn276", 2}, {"KT_Eqn279", 1}, {"KT_Eqn280", 1}, {"KT_Eqn281", 2}, {"KT_Eqn282", 1}}},
    // Heat duty.
    {MakeConfig("no thermal efficiency in lower case", AB, {{"THERMALEFFTYPE", "none"}}),
     {{"KT_Eqn284", 0}, {"KT_Eqn285", 0}, {"KT_Eqn286", 0}, {"KT_Eqn287", 1}, {"KT_Eqn288", 0}}, {{107, 1}}},
    {MakeConfig("constant duty, two heat streams in", AB, {{"THERMALEFFTYPE", "Liquid"}}, {{"IN_HS", {"H1", "H2"}}}),
     {{"KT_Eqn284", 1}, {"KT_Eqn285", 1}, {"KT_Eqn286", 1}, {"KT_Eqn287", 1}, {"KT_Eqn288", 0}}, {{107, 3}}},
    {MakeConfig("constant duty, heat out", AB, {}, {{"IN_HS", {"H1"}}, {"OUT_HS", {"X"}}}),
     {{"KT_Eqn285", 0}, {"KT_Eqn286", 0}, {"KT_Eqn287", 1}, {"KT_Eqn288", 1}}},
    {MakeConfig("constant temperature, heat out", AB, {{"HEATOPT", "Constant Temperature"}}, {{"OUT_HS", {"X"}}}),
     {{"KT_Eqn287", 0}, {"KT_Eqn290", 1}, {"KT_Eqn291", 1}, {"KT_Eqn292", 1}}},
    {MakeConfig("LMTD", AB, {{"HEATOPT", "lmtd"}}),
     {{"KT_Eqn293", 1}, {"KT_Eqn294", 1}, {"KT_Eqn295", 1}, {"KT_Eqn296", 1}, {"KT_Eqn297", 1}, {"KT_Eqn298", 0}},
     {{107, 5}}},
    {MakeConfig("another heat option", AB, {{"HEATOPT", "Other"}}),
     {{"KT_Eqn287", 0}, {"KT_Eqn290", 0}, {"KT_Eqn293", 0}}, {{107, 0}, {108, 1}}},
    // Environment loss.
    {MakeConfig("environment loss above the last stage", AB, {{"ENVHTTRANS", "Yes"}, {"STAGENUMBER", "2"}}),
     {{"KT_Eqn299", 0}, {"KT_Eqn302", 1}, {"KT_Eqn303", 1}, {"KT_Eqn304", 0}}},
    {MakeConfig("environment loss, elliptical heads", AB,
                {{"ENVHTTRANS", "yes"}, {"STAGENUMBER", "3"}, {"H_TYPE", "Elliptical"}}),
     {{"KT_Eqn299", 0}, {"KT_Eqn300", 1}, {"KT_Eqn302", 0}, {"KT_Eqn303", 1}}},
    {MakeConfig("environment loss, hemispherical heads", AB,
                {{"ENVHTTRANS", "Yes"}, {"STAGENUMBER", "3"}, {"H_TYPE", "hemispherical"}}),
     {{"KT_Eqn301", 1}, {"KT_Eqn303", 1}}},
    {MakeConfig("environment loss, another head", AB, {{"ENVHTTRANS", "Yes"}, {"STAGENUMBER", "3"}, {"H_TYPE", "Conical"}}),
     {{"KT_Eqn299", 0}, {"KT_Eqn300", 0}, {"KT_Eqn301", 0}, {"KT_Eqn303", 1}}, {{108, 1}}},
    {MakeConfig("no environment loss", AB, {{"ENVHTTRANS", "No"}}), {{"KT_Eqn303", 0}, {"KT_Eqn304", 1}}},
    // Draws and relief: 6 + n per connection, n the components both lists hold.
    {MakeConfig("draws and relief", {"A", "B", "C"}, {},
                {{"LIQDRAW", {"D1", "D2"}}, {"VAPDRAW", {"V1"}}, {"RELIEF", {"R1", "R2"}}}),
     {{"KT_Eqn305", 2}, {"KT_Eqn306", 4}, {"KT_Eqn307", 0}, {"KT_Eqn308", 2}, {"KT_Eqn311", 0}, {"KT_Eqn314", 6},
      {"KT_Eqn317", 0}, {"KT_Eqn323", 2}, {"KT_Eqn324", 1}, {"KT_Eqn327", 3}, {"KT_Eqn331", 2}, {"KT_Eqn333", 6}},
     {{109, 18}, {110, 0}, {111, 9}, {112, 2}, {113, 2}, {114, 6}, {115, 2}, {116, 2}, {117, 2}, {118, 2}}},
    {MakeConfig("water draw", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}, {{"LIQDRAW", {"D1"}}, {"OUT_WD", {"W"}}}),
     {{"KT_Eqn306", 0}, {"KT_Eqn307", 2}, {"KT_Eqn311", 2}, {"KT_Eqn313", 1}, {"KT_Eqn314", 0}, {"KT_Eqn317", 2},
      {"KT_Eqn318", 2}, {"KT_Eqn322", 1}},
     {{109, 8}, {110, 8}, {111, 0}, {112, 0}}},
    {MakeConfig("draw temperatures, liquid efficiency", AB, {{"THERMALEFFTYPE", "Liquid"}},
                {{"LIQDRAW", {"D1"}}, {"VAPDRAW", {"V1"}}}),
     {{"KT_Eqn308", 0}, {"KT_Eqn309", 1}, {"KT_Eqn310", 0}, {"KT_Eqn324", 0}, {"KT_Eqn325", 1}, {"KT_Eqn326", 0}}},
    {MakeConfig("draw temperatures, vapour efficiency", AB, {{"THERMALEFFTYPE", "Vapor"}},
                {{"LIQDRAW", {"D1"}}, {"VAPDRAW", {"V1"}}}),
     {{"KT_Eqn309", 0}, {"KT_Eqn310", 1}, {"KT_Eqn325", 0}, {"KT_Eqn326", 1}}},
    {MakeConfig("draw temperatures, another efficiency", AB, {{"THERMALEFFTYPE", "Other"}},
                {{"LIQDRAW", {"D1"}}, {"VAPDRAW", {"V1"}}}),
     {{"KT_Eqn308", 0}, {"KT_Eqn309", 0}, {"KT_Eqn310", 0}, {"KT_Eqn324", 0}, {"KT_Eqn325", 0}, {"KT_Eqn326", 0}},
     {{109, 7}, {111, 7}}},
    // Feeds: 7 + m + 2n per flashed feed, 8 + m + 2n with free water.
    {MakeConfig("feeds", AB, {{"ONS", "{F1,F2}"}}, {{"FAB", {"S1", "S2"}}, {"FON", {"F1", "F2"}}}),
     {{"KT_Eqn338", 2}, {"KT_Eqn340", 2}, {"KT_Eqn344", 4}, {"KT_Eqn345", 4}, {"KT_Eqn352", 0}, {"KT_Eqn363", 2},
      {"KT_Eqn369", 4}, {"KT_Eqn376", 2}, {"KT_Eqn388", 1}, {"KT_Eqn389", 1}},
     {{119, 2}, {120, 2}, {121, 2}, {122, 2}, {123, 26}, {124, 2}, {127, 2}, {128, 26}, {129, 1}, {130, 1}}},
    {MakeConfig("free-water feeds", AB, {{"ONS", "{F1}"}, {"FEEDVALIDPHASES", "vapor-liquid-freewater"}},
                {{"FAB", {"S1"}}, {"FON", {"F1", "F2"}}}),
     {{"KT_Eqn342", 0}, {"KT_Eqn356", 2}, {"KT_Eqn358", 1}, {"KT_Eqn362", 1}, {"KT_Eqn381", 2}, {"KT_Eqn382", 1},
      {"KT_Eqn387", 1}},
     {{123, 14}, {126, 1}, {128, 14}}},
    {MakeConfig("feeds of another phase text", AB, {{"ONS", "{F1}"}, {"FEEDVALIDPHASES", "Liquid-Only"}},
                {{"FAB", {"S1"}}, {"FON", {"F1"}}}),
     {{"KT_Eqn338", 1}, {"KT_Eqn341", 1}, {"KT_Eqn363", 1}, {"KT_Eqn366", 1}, {"KT_Eqn388", 1}},
     {{123, 0}, {128, 0}}},
    {MakeConfig("no feeds", AB, {}), {{"KT_Eqn388", 1}, {"KT_Eqn389", 1}}, {{119, 0}, {123, 0}, {124, 0}, {128, 0}}},
};

class StageCrdLaterCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(StageCrdLaterCounts, StatesTheEquationsOfItsConfiguration)
{
    const CountCase& c = GetParam();
    ModelRun r(kModel, c.config);
    // An ASSERT, because the remaining checks read the top run and its listing, which have no
    // meaning when the model could not be set up.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    // A failed pass reports -1, so the sign is tested first and the names the run could not find
    // are printed with it.
    EXPECT_GE(r.top().countResult, 0) << MissingNames();
    // The counting pass fixes how many equations are expected and the symbolic pass then states
    // them. A conditional treated differently in the two passes shows up here even when the names
    // below happen to match.
    EXPECT_EQ(r.top().countResult, r.top().symbolicResult);
    const std::string block = OwnBlock(r);
    // EXPECT rather than ASSERT, so that one run reports the full list of names and groups that
    // differ, which is what is needed when a changed condition moves several counts together.
    for (auto& [name, n] : c.stated) EXPECT_EQ(Stated(block, name), n) << name;
    for (auto& [k, n] : c.groups) EXPECT_EQ(IndicesOfGroup(block, k), n) << "g+" << k;
}

// The prefix registers this suite as Table/StageCrdLaterCounts. That keeps it apart from the plain
// TEST below that uses the same suite name with the default fixture; googletest does not accept
// two fixture classes within one suite.
INSTANTIATE_TEST_SUITE_P(Table, StageCrdLaterCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// Whatever arm is taken, statement k keeps group g+k and the name "KT_Eqn289" is nobody's.
TEST(StageCrdLaterCounts, GroupsFollowTheStatementsNotTheInstances)
{
    // The values choose different arms: 0 gives trays, 7 packing, 2 two panels, 5 the tray routine
    // without panel equations, and -1 a panel count that leaves the panel sums empty.
    for (const char* panels : {"0", "7", "2", "5", "-1"}) {
        ModelRun r(kModel, MakeConfig("groups", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", panels}, {"FLOOD_CALC", "Yes"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string b = OwnBlock(r);
        for (const std::string& l : Lines(b, "eq ")) {
            // std::stoi stops at the first character that is not a digit, so parsing starts just
            // after the six letters of KT_Eqn and needs no end position. The group is read the
            // same way after the three characters of the g+ mark.
            const int n = std::stoi(l.substr(l.find("KT_Eqn") + 6));
            const int k = std::stoi(l.substr(l.find(" g+") + 3));
            // Statements 204 to 259 share g+96 and 261 to 273 share g+98. The gap at 260 is
            // deliberate in the numbers: that call sits at g+97. A name outside the listed ranges,
            // such as KT_Eqn165 at g+61, falls back to its own k, so this line places no demand on
            // it.
            const int expected = n >= 204 && n <= 259 ? 96 : n >= 261 && n <= 273 ? 98 : n == 388 ? 129 : n == 389 ? 130 : k;
            EXPECT_EQ(k, expected) << l;
        }
        EXPECT_EQ(Stated(b, "KT_Eqn289"), 0);
    }
}

// ---- procedure calls ----------------------------------------------------------------------------

// The counting pass makes one SetGroupLimits per call, however many outputs the call has.
TEST(StageCrdCalls, OneGroupLimitPerCallInTheCountingPass)
{
    ModelRun r(kModel, MakeConfig("three panels", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& run = r.top();
    const auto& ev = kt::GetJournal().events;
    std::map<int, int> limits;
    // The event range restricts the journal to the counting pass, and the model test leaves out
    // limits set by other models in that range. Subtracting the run's group base turns the
    // absolute group number into the offset that the listing prints after g+.
    for (size_t i = run.countBegin; i < run.countEnd; ++i)
        if (ev[i].kind == kt::Event::GroupLimits && ev[i].model == r.model()) ++limits[ev[i].a - run.groupBase];
    EXPECT_EQ(limits[98], 3 + 3);   // three calls and three equations
    // The single output and the single limit coincide for this call, so g+97 counts 1 in both the
    // limits and the listing.
    EXPECT_EQ(limits[97], 1);       // the surface-tension call
    // 204, 208, three each of 215, 217, 220 and 249, 216, 218, two of 219, eight panel results,
    // 252, 253 and the limiter's call.
    EXPECT_EQ(limits[96], 2 + 4 * 3 + 2 + 2 + 8 + 2 + 1);
    // Two equations, 166 and 168, and the phase-factor call 167. The call has one output, so here
    // the limits equal the number of indices.
    EXPECT_EQ(limits[61], 2 + 1);
    // The listing of the same group holds 15 indices against 6 limits: the call of 267 takes one
    // limit but states ten equations, one per output. The calls 268 and 269 and the three
    // equations add one to both numbers.
    EXPECT_EQ(IndicesOfGroup(OwnBlock(r), 98), 10 + 1 + 1 + 3);
}

TEST(StageCrdCalls, ProcedureLinesNameTheirOutputsAndEntryPoints)
{
    ModelRun trays(kModel, MakeConfig("two panels", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "2"}}));
    ASSERT_TRUE(trays.ok()) << trays.error;
    const std::string t = OwnBlock(trays);
    // The order is part of the expectation. The number in brackets after KT_Eqn267 is the
    // one-based position of an output within the call, so P_DIFF must be stated as [1] and
    // HT_BACKUPD as [10].
    const char* outputs[] = {"P_DIFF",     "VL_HYD",     "FLOOD_FACA", "FLOOD_FACB", "FLOOD_FACC",
                             "FLOOD_FACD", "HT_BACKUPA", "HT_BACKUPB", "HT_BACKUPC", "HT_BACKUPD"};
    // The ten lines of one call repeat the same input list. The expected text ends in a newline,
    // so an input added at the end of the list fails the search instead of matching as a prefix.
    for (int k = 1; k <= 10; ++k)
        EXPECT_NE(t.find("KT_Eqn267[" + std::to_string(k) + "] g+98 XR55IF_sphydrp: out " + outputs[k - 1] +
                         " in DIAM P FL_HYT FV_HYT RHOL RHOVHYT MWL MWVHYT VISCL VISCVHYT SURFL\n"),
                  std::string::npos)
            << k;
    // Component inputs are spread out in the order of the component list, X("A") before X("B").
    // The vapour-viscosity call takes the hydraulic vapour's TV_HYT, PV_HYT and Y_HYT where the
    // liquid one takes the stage's own T, P and X.
    for (const char* line : {"KT_Eqn167[1] g+61 XR55IF_spphasefac: out ZFACTOR in IN_VAP.F F_FAC\n",
                             "KT_Eqn254[1] g+96 XR55IF_splimit: out RATIO_FV_IN in RATIO_FV_INX\n",
                             "KT_Eqn260[1] g+97 XR55IF_spsurf_tensy: out SURFL in T P X(\"A\") X(\"B\") Y(\"A\") Y(\"B\")\n",
                             "KT_Eqn268[1] g+98 XR55IF_spvisc_liq: out VISCL in T P X(\"A\") X(\"B\")\n",
                             "KT_Eqn269[1] g+98 XR55IF_spvisc_vap: out VISCVHYT in TV_HYT PV_HYT Y_HYT(\"A\") Y_HYT(\"B\")\n",
                             "KT_Eqn287[1] g+107 XR55IF_spqspc: out Q in QR T\n"})
        EXPECT_NE(t.find(line), std::string::npos) << line;

    // Stage 3 is the last one here and brings in the vessel call 256, while LMTD brings in 297;
    // neither appears in the two-panel run above.
    ModelRun ports(kModel, MakeConfig("draws", AB, {{"STAGENUMBER", "3"}, {"HEATOPT", "LMTD"}},
                                      {{"LIQDRAW", {"D1", "D2"}}, {"VAPDRAW", {"V1"}}}));
    ASSERT_TRUE(ports.ok()) << ports.error;
    const std::string p = OwnBlock(ports);
    // A draw makes one call with two outputs, the connection's AV and the FL_OVER element of the
    // same name. Both connections are checked so that a call bound to the wrong name does not
    // pass.
    for (const std::string d : {"D1", "D2"}) {
        EXPECT_NE(p.find("KT_Eqn306[1] g+109 XR55IF_spchrx: out LIQDRAW.CONNECTION(\"" + d + "\").AV in VL V\n"),
                  std::string::npos) << d;
        EXPECT_NE(p.find("KT_Eqn306[2] g+109 XR55IF_spchrx: out FL_OVER(\"" + d + "\") in VL V\n"), std::string::npos) << d;
    }
    for (const char* line : {"KT_Eqn323[1] g+111 XR55IF_spchrx: out VAPDRAW.CONNECTION(\"V1\").AV in P\n",
                             "KT_Eqn323[2] g+111 XR55IF_spchrx: out FV_OVER(\"V1\") in P\n",
                             "KT_Eqn256[1] g+96 XR55IF_splevv: out VL in LEVEL HT DIAM\n",
                             "KT_Eqn297[1] g+107 XR55IF_splmtd: out LMTD in T TMED_IN T_STAGE TMED_OUT\n"})
        EXPECT_NE(p.find(line), std::string::npos) << line;

    // With two liquids the level inputs depend on the port: the liquid draw receives VL1 before
    // VL2 and the water draw VL2 before VL1. The expected lines fix that order, because the
    // routine is the same and tells the two liquids apart by position.
    ModelRun water(kModel, MakeConfig("free water", AB,
                                      {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"FEEDVALIDPHASES", "Vapor-Liquid-FreeWater"}},
                                      {{"LIQDRAW", {"D1"}}, {"OUT_WD", {"W"}}, {"FAB", {"S1"}}}));
    ASSERT_TRUE(water.ok()) << water.error;
    const std::string w = OwnBlock(water);
    for (const char* line : {"KT_Eqn307[1] g+109 XR55IF_spl12x: out LIQDRAW.CONNECTION(\"D1\").AV in VL1 VL2 V\n",
                             "KT_Eqn317[1] g+110 XR55IF_spl12x: out OUT_WD.AV in VL2 VL1 V\n",
                             "KT_Eqn317[2] g+110 XR55IF_spl12x: out WD_OVER in VL2 VL1 V\n",
                             "KT_Eqn358[1] g+123 XR55IF_spdivi: out BETAAB(\"S1\") in PFLASH2WAB(1,\"S1\").LF1 LFAB(\"S1\")\n"})
        EXPECT_NE(w.find(line), std::string::npos) << line;
}

// Every call site hands the runtime its own identifier and flag with each of its equations.
TEST(StageCrdCalls, IdentifiersAndFlagsPerCallSite)
{
    // The pairs are the identifier and the flag as the runtime received them. The closing
    // comparison is for equality of the whole map, so a procedure call that newly appears in one
    // of the configurations below has to be added here, and a call no longer reached fails too.
    const std::map<std::string, std::pair<int, int>> expected{
        {"KT_Eqn167", {198544520, 0}}, {"KT_Eqn254", {198586464, 1}}, {"KT_Eqn256", {198587792, 0}},
        {"KT_Eqn257", {198588752, 0}}, {"KT_Eqn258", {198589608, 0}}, {"KT_Eqn260", {198590904, 1}},
        {"KT_Eqn262", {198592824, 0}}, {"KT_Eqn266", {198597040, 1}}, {"KT_Eqn267", {198599904, 0}},
        {"KT_Eqn268", {198600560, 1}}, {"KT_Eqn269", {198601240, 1}}, {"KT_Eqn287", {198619024, 0}},
        {"KT_Eqn297", {198625488, 0}}, {"KT_Eqn306", {198633392, 0}}, {"KT_Eqn307", {198634480, 0}},
        {"KT_Eqn317", {198639360, 0}}, {"KT_Eqn323", {198641944, 0}}, {"KT_Eqn358", {198657688, 0}}};
    // The three configurations are chosen to reach all the names in the map. The first gives the
    // tray routine, the draws and LMTD; the second the packing calls and, through the total liquid
    // draw on stage 2, the vessel call 256; the third the two-liquid calls 257, 258, 307, 317 and
    // 358.
    const std::vector<ModelConfig> configs{
        MakeConfig("tray routine", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "2"}, {"HEATOPT", "LMTD"}},
                   {{"LIQDRAW", {"D1"}}, {"VAPDRAW", {"V1"}}}),
        MakeConfig("packing", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "7"}, {"FLOOD_CALC", "Yes"}, {"TOTALLIQDRAW", "Yes"}}),
        MakeConfig("free water", AB,
                   {{"TOTALLIQDRAW", "Yes"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"},
                    {"FEEDVALIDPHASES", "Vapor-Liquid-FreeWater"}},
                   {{"LIQDRAW", {"D1"}}, {"OUT_WD", {"W"}}, {"FAB", {"S1"}}})};
    // Pairs are gathered in a set per name, across outputs and across configurations, so that a
    // second, different pair for the same name stays visible instead of overwriting the first.
    std::map<std::string, std::set<std::pair<int, int>>> seen;
    for (const ModelConfig& c : configs) {
        ModelRun r(kModel, c);
        ASSERT_TRUE(r.ok()) << r.error;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::ProcEquation && e.model == r.model())
                seen[e.text.substr(0, e.text.find('['))].insert({e.c, e.extra().d});
    }
    std::map<std::string, std::pair<int, int>> got;
    for (auto& [name, pairs] : seen) {
        // One pair per name means that the outputs of a call agree among themselves, as do
        // repeated calls for different connections.
        EXPECT_EQ(pairs.size(), 1u) << name;
        // KT_Eqn66 is checked for a single pair above but is left out of the comparison, as it has
        // no entry in the expected map.
        if (name != "KT_Eqn66") got[name] = *pairs.begin();
    }
    EXPECT_EQ(got, expected);
}

// ---- token trees ------------------------------------------------------------------------------

TEST(StageCrdLaterTokens, TreesAndLiteralKinds)
{
    // Each run starts the journal afresh: read its block before the next.
    auto block = [](const ModelConfig& c) {
        ModelRun r(kModel, c);
        // EXPECT is needed inside this lambda: a failing ASSERT executes a bare return, which does
        // not compile in a function that returns a string.
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.problems(), "") << c.what;
        return OwnBlock(r);
    };
    const std::string t = block(MakeConfig("trays", AB, {{"STAGENUMBER", "2"}, {"FLOOD_CALC", "Yes"}}));
    const std::string p = block(MakeConfig("panels", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "2"}, {"HEATOPT", "LMTD"}}));
    const std::string l = block(MakeConfig(
        "last", AB, {{"STAGENUMBER", "3"}, {"LIQUIDHEAD", "Yes"}, {"ENVHTTRANS", "Yes"}, {"H_TYPE", "Elliptical"}}));
    // The streams are in prefix order, an operator followed by its operands. This one reads
    // (IN_VAP.P - P) - P_DIFF, the residual that is zero when the equation holds. The space at the
    // end of the searched name closes the number, so a longer one cannot match.
    EXPECT_EQ(ListingLine(t, "KT_Eqn165 "), "KT_Eqn165 g+61: Minus Minus IN_VAP.P P P_DIFF");
    EXPECT_EQ(ListingLine(p, "KT_Eqn166 "), "KT_Eqn166 g+61: Plus Minus IN_VAP.P P Minus F_FAC P_DIFF");
    // Reads PHEAD - (RHOML UEC1) ((VESHEAD + LEVEL) UCF8). The grouping matters as well as the
    // result, since the test compares the tokens and not the value: an algebraically equal
    // rearrangement would fail.
    EXPECT_EQ(ListingLine(l, "KT_Eqn169 "),
              "KT_Eqn169 g+62: Minus PHEAD Times Times RHOML UEC1 Times Plus VESHEAD LEVEL UCF8");
    // The integer 0 under Max, the real 1.5 as the exponent.
    EXPECT_EQ(ListingLine(t, "KT_Eqn210 "),
              "KT_Eqn210 g+96: Minus QL_OUT Times Times UEC7 L_WEIR Power Max Times Minus LEVEL HT_WEIR UCF2 0 1.5");
    // The pressure drop is cut off at zero before it is turned into a height of liquid, so a
    // negative P_DIFF adds nothing to the backup, which is then the level plus the downcomer loss.
    EXPECT_EQ(ListingLine(t, "KT_Eqn212 "),
              "KT_Eqn212 g+96: Minus HT_BACKUP Plus Plus Divide Max 0 P_DIFF Times Times RHOML UEC1 UCF8 LEVEL HT_DOWNCOMER");
    // Panels keep their levels in proportion to LEVELPM0. The relation is cross-multiplied instead
    // of being written as a quotient, so a zero LEVELPM0 causes no division by zero. One such
    // equation links two panels, which is why the count table expects n - 1 of them for n panels.
    EXPECT_EQ(ListingLine(p, "KT_Eqn219 "), "KT_Eqn219 g+96: Minus Times LEVELPM(2) LEVELPM0(1) Times LEVELPM(1) LEVELPM0(2)");
    auto lines = Lines(p, "eq ");
    // Two lines carry this name, one per panel, so they are collected in listing order. The text
    // before the name is cut off because the comparison is about the operands. The quotient is
    // capped at 1.0, which a backup reaching the full HT attains.
    std::vector<std::string> fractions;
    for (auto& line : lines)
        if (line.find(" KT_Eqn249 ") != std::string::npos) fractions.push_back(line.substr(line.find("KT_Eqn249")));
    EXPECT_EQ(fractions, (std::vector<std::string>{
                             "KT_Eqn249 g+96: Minus HT_BACKUP_FRACM(1) Min 1.0 Divide HT_BACKUPM(1) HT",
                             "KT_Eqn249 g+96: Minus HT_BACKUP_FRACM(2) Min 1.0 Divide HT_BACKUPM(2) HT"}));
    // The flow handed to the hydraulic routine is what remains after weeping, held at 1e-07 or
    // above: with FL_OUT 5 and FL_WEEP 7 it is 1e-07, not -2.
    EXPECT_EQ(ListingLine(p, "KT_Eqn272 "), "KT_Eqn272 g+98: Minus FL_HYT Max Minus FL_OUT FL_WEEP 1e-07");
    // EPS bounds the medium flow from below, so the right side keeps its dependence on the
    // temperature difference when FL_MED is zero.
    EXPECT_EQ(ListingLine(p, "KT_Eqn295 "),
              "KT_Eqn295 g+107: Minus Q Divide Times Times Max FL_MED EPS HEATCP Minus TMED_IN TMED_OUT UCF18");
    // The factor times PI is about 2.16797, which agrees with the 2 x 1.084 of the residual test
    // below to within about 1.4 parts in 100,000. That difference is the reason for the wider
    // tolerance there.
    EXPECT_EQ(ListingLine(l, "KT_Eqn300 "),
              "KT_Eqn300 g+108: Minus AENV Plus Times Times PI DIAM HT Times 0.69008649 Times Times PI DIAM DIAM");
    // Reads FL_WEEP - (COF_WEEP_RATE RHOML) (LEVEL (1.0 - RATIO_FV_IN)). At a ratio of 1.0 the
    // weeping flow vanishes, and it grows linearly as the ratio falls.
    EXPECT_EQ(ListingLine(p, "KT_Eqn253 "),
              "KT_Eqn253 g+96: Minus FL_WEEP Times Times COF_WEEP_RATE RHOML Times LEVEL Minus 1.0 RATIO_FV_IN");

    // Two one-sided terms make up DP_RHO. Max 0 lets the forward part act for a positive P_DIFFV,
    // with RHOVIN over C0; Min 0 lets the reverse part act when the pressure drop plus C1 times
    // the liquid head is negative, with RHOV over C0 times REV_COF.
    EXPECT_EQ(ListingLine(block(MakeConfig("reverse", AB, {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}})), "KT_Eqn264 "),
              "KT_Eqn264 g+98: Minus DP_RHO Plus Divide Times Max 0 P_DIFFV RHOVIN C0 Divide Times Min 0 Plus P_DIFF "
              "Times Times C1 RHOML Times Times UEC1 LEVEL UCF8 RHOV Times C0 REV_COF");
    // The factor 0.5 stands for both flat heads together: two discs of PI D D / 4 make 0.5 PI D D.
    EXPECT_EQ(ListingLine(block(MakeConfig("flat", AB, {{"STAGENUMBER", "3"}, {"ENVHTTRANS", "Yes"}})), "KT_Eqn299 "),
              "KT_Eqn299 g+108: Minus AENV Plus Times Times PI DIAM HT Times 0.5 Times Times PI DIAM DIAM");
    // A single component is enough here and leaves one KT_Eqn356 line for the one feed above, so
    // the lookup has a single candidate.
    const std::string f = block(MakeConfig("free-water feeds", {"A"}, {{"ONS", "{F1}"}, {"FEEDVALIDPHASES", "Vapor-Liquid-FreeWater"}},
                                           {{"FAB", {"S1"}}, {"FON", {"F1"}}}));
    // Reads BETAAB X1 + (1 - BETAAB) X2 - X_AB: the feed's liquid composition is the mix of both
    // flash liquids, weighted by the share of the first.
    EXPECT_EQ(ListingLine(f, "KT_Eqn356 "),
              "KT_Eqn356 g+123: Minus Plus Times BETAAB(\"S1\") PFLASH2WAB(1,\"S1\").X1(\"A\") Times Minus 1 BETAAB(\"S1\") "
              "PFLASH2WAB(1,\"S1\").X2(\"A\") X_AB(\"A\",\"S1\")");
    // Solved for the share, this is BETAON = 1 - LF2 / (1e-10 + LF1 + LF2). The small constant
    // keeps the quotient defined when the flash gives no liquid at all; the share is then 1.
    EXPECT_EQ(ListingLine(f, "KT_Eqn382 "),
              "KT_Eqn382 g+128: Plus BETAON(\"F1\") Plus -1.0 Divide PFLASH2WON(1,\"F1\").LF2 Plus 1e-10 Plus "
              "PFLASH2WON(1,\"F1\").LF1 PFLASH2WON(1,\"F1\").LF2");
}

// ---- residuals ----------------------------------------------------------------------------------

// Fake routines: a limiter, the duty passed through, a countercurrent log-mean difference.
void Limit(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*, double*,
           int*, int*, int*)
{
    // The offsets are one-based positions in the input array, hence the subtraction. The order is
    // value, lower bound, upper bound.
    const double x = in[inOffsets[0] - 1], lo = in[inOffsets[1] - 1], hi = in[inOffsets[2] - 1];
    // The upper bound is applied last and would win if the bounds were crossed. For the test
    // below, 1.7 comes out as 1.0.
    out[outOffsets[0] - 1] = std::min(std::max(x, lo), hi);
}
void PassDuty(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*, double*,
              int*, int*, int*)
{
    // Hands back the first input, QR, and ignores the temperature that the call also passes. Q
    // then equals QR, which makes the duty test independent of a real specification routine.
    out[outOffsets[0] - 1] = in[inOffsets[0] - 1];
}
void LogMean(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*, double*,
             int*, int*, int*)
{
    // The inputs arrive in the order of the listing line for KT_Eqn297: T, TMED_IN, T_STAGE,
    // TMED_OUT.
    const double processIn = in[inOffsets[0] - 1], mediumIn = in[inOffsets[1] - 1];
    const double processOut = in[inOffsets[2] - 1], mediumOut = in[inOffsets[3] - 1];
    // Countercurrent ends: the medium's inlet faces the process outlet. With 200 in, 160 out and
    // 130 on both process sides the differences are 70 and 30, giving 40 / ln(70/30), about 47.21.
    // The two must differ and have the same sign: equal ones give 0/0, which is no number.
    const double d1 = mediumIn - processOut, d2 = mediumOut - processIn;
    out[outOffsets[0] - 1] = (d1 - d2) / std::log(d1 / d2);
}

// Guard for the routine registry, which is shared by the tests of the program. Declare it before
// the ModelRun objects that need the fakes; locals are destroyed in reverse order, so the fakes
// then outlive those runs.
struct Routines {
    Routines()
    {
        // Clearing first makes the registered set exactly the three fakes, whatever an earlier
        // test left behind.
        kt::ClearRoutines();
        kt::RegisterRoutine("Vornel", "XR55IF_splimit", Limit);
        kt::RegisterRoutine("Vornel", "XR55IF_spqspc", PassDuty);
        kt::RegisterRoutine("Vornel", "XR55IF_splmtd", LogMean);
    }
    // Clearing on the way out also covers an early return from a failed ASSERT, so the fakes do
    // not reach the next test.
    ~Routines() { kt::ClearRoutines(); }
};

// Conversion factors repeated by hand, so the expected values are worked out apart from the model
// and a changed parameter shows up as an imbalance. kPI is kept at six decimals: the library
// constant would shift the areas by about one part in ten million.
const double kUEC1 = 9.80665, kUEC6 = 1.2747e-8, kUEC7 = 0.2104, kUCF2 = 1000.0, kUCF8 = 1e-5, kUCF6 = 0.0036,
             kPI = 3.141593, kEPS = 1e-5;

TEST(StageCrdLaterResiduals, TrayHydraulics)
{
    ModelRun r(kModel, MakeConfig("trays", AB, {{"STAGENUMBER", "2"}, {"FLOOD_CALC", "Yes"}}));
    // Francis weir: QL_OUT = UEC7 L h^1.5, h the crest over the weir in mm.
    const double crest = (0.08 - 0.05) * kUCF2, q = kUEC7 * 1.2 * std::pow(crest, 1.5);
    // The crest is 30 and its power 1.5 about 164.32, so the weir carries 0.2104 x 1.2 x 164.32,
    // about 41.49. A weir length of 1.3 would need about 44.94 and no longer fits the same QL_OUT.
    ExpectBalanced(r, {{"LEVEL", "0.08"}, {"HT_WEIR", "0.05"}, {"L_WEIR", "1.2"}, {"QL_OUT", Num(q)}},
                   {Check("KT_Eqn210", {{"L_WEIR", "1.3"}})});
    // Below the weir nothing flows.
    ExpectBalanced(r, {{"LEVEL", "0.04"}, {"HT_WEIR", "0.05"}, {"QL_OUT", "0"}}, {Check("KT_Eqn210", {{"QL_OUT", "1"}})});
    // Downcomer loss grows with the square of the velocity under the apron.
    const double loss = kUEC6 * std::pow(30.0 / 0.1, 2);
    // A velocity of 30 / 0.1 = 300 gives a loss of 1.2747e-8 x 90000, about 0.00115.
    ExpectBalanced(r, {{"QL_OUT", "30"}, {"DCE_AREA", "0.1"}, {"HT_DOWNCOMER", Num(loss)}},
                   {Check("KT_Eqn211", {{"QL_OUT", "60"}})});
    // Twice the flow through the same DCE_AREA, which still holds the 0.1 of the state above,
    // quadruples the loss. With HT_DOWNCOMER at zero the residual is the negative of the whole
    // right side, so it shows the exponent directly: 60 / 0.1 = 600, squared 360000, four times
    // the former 90000.
    r.Values({{"QL_OUT", "60"}, {"HT_DOWNCOMER", "0"}});
    EXPECT_NEAR(r.Residual("KT_Eqn211"), -4 * loss, 1e-15);
    // Backup: the pressure drop as liquid head (rho g h in bar through UCF8), the level and the loss.
    const double backup = 0.005 / (700 * kUEC1 * kUCF8) + 0.08 + loss;
    // In numbers, 0.005 / (700 x 9.80665 x 1e-5) is about 0.0728 of liquid; with the level 0.08
    // and the loss 0.00115 the backup is about 0.154, and over an HT of 0.6 the fraction is about
    // 0.257. The same state thus balances both 212 and 213, the second using the result of the
    // first.
    ExpectBalanced(r, {{"P_DIFF", "0.005"}, {"RHOML", "700"}, {"LEVEL", "0.08"}, {"HT_DOWNCOMER", Num(loss)},
                       {"HT_BACKUP", Num(backup)}, {"HT", "0.6"}, {"HT_BACKUP_FRAC", Num(backup / 0.6)}},
                   {Check("KT_Eqn212", {{"P_DIFF", "0.006"}}), Check("KT_Eqn213", {{"HT", "0.7"}})});
}

TEST(StageCrdLaterResiduals, LiquidHeadVaporFlowAndHydraulicVapour)
{
    // The vessel head adds to the level: 800 x 9.80665 x (0.5 + 1.5) x 1e-5 is about 0.157.
    // LIQUIDHEAD must be set, because without it the last stage states KT_Eqn170 in place of 169.
    ModelRun last(kModel, MakeConfig("last", AB, {{"STAGENUMBER", "3"}, {"LIQUIDHEAD", "Yes"}}));
    // rho g h in bar: 800 kg/m3 under 1.5 m of liquid and 0.5 m of outlet.
    ExpectBalanced(last, {{"RHOML", "800"}, {"LEVEL", "1.5"}, {"VESHEAD", "0.5"}, {"PHEAD", Num(800 * kUEC1 * 2.0 * kUCF8)}},
                   {Check("KT_Eqn169", {{"VESHEAD", "1"}})});
    // The orifice: the vapour's drop rho dP = F (F + EPS) C0.
    ModelRun trays(kModel, MakeConfig("trays", AB, {{"STAGENUMBER", "2"}}));
    // The flow appears as F (F + EPS), not as a plain square, so the expected value carries kEPS
    // as well: 100 x 100.00001 x 2e-6 / 0.04, just above 0.5. Leaving it out would put a relative
    // error of 1e-7 into the state.
    ExpectBalanced(trays, {{"IN_VAP.F", "100"}, {"C0", "2e-6"}, {"RHOVIN", "0.04"},
                           {"P_DIFFVP", Num(100 * (100 + kEPS) * 2e-6 / 0.04)}},
                   {Check("KT_Eqn263", {{"IN_VAP.F", "110"}})});
    // F-factor F sqrt(MW) / (sqrt(rho) UCF1) and the flow parameter in mass terms.
    ModelRun panels(kModel, MakeConfig("panels", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "3"}}));
    const double fv = 120, fl = 90, mwv = 30, mwl = 80, rhov = 0.05, rhol = 9;
    // With these inputs the factor is about 0.8165: 120 x 5.477 over 0.2236 x 3600.
    const double ffactor = fv * std::sqrt(mwv) / (std::sqrt(rhov) * 3600.0);
    // The mass flow ratio is 7200 / 3600 = 2 but for kEPS, and the root of the density ratio 1.5 /
    // 720 about 0.0456, so the parameter is about 0.0913. Densities are multiplied by the
    // molecular weights because the state gives them per mole.
    const double flowParam = (fl * mwl) / ((fv + kEPS) * mwv) * std::sqrt((rhov * mwv) / (rhol * mwl));
    ExpectBalanced(panels, {{"FV_HYT", Num(fv)}, {"FL_HYT", Num(fl)}, {"MWVHYT", Num(mwv)}, {"MWL", Num(mwl)},
                            {"RHOVHYT", Num(rhov)}, {"RHOL", Num(rhol)}, {"FFACTOR", Num(ffactor)}, {"FLOWPARAM", Num(flowParam)}},
                   {Check("KT_Eqn270", {{"MWVHYT", "31"}}), Check("KT_Eqn271", {{"RHOL", "10"}})}, 1e-12);
}

// Two panels, the second flooding: each panel's fraction is its own backup over HT, and the
// stage's fraction, their largest, shows the flooding one. The least-loaded panel's fraction for
// both would leave panel 2's equation unbalanced here.
TEST(StageCrdLaterResiduals, EachPanelKeepsItsOwnBackupFraction)
{
    ModelRun r(kModel, MakeConfig("two panels", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "2"}}));
    // Panel 1 has 0.3 / 0.6 = 0.5. Panel 2 would have 0.66 / 0.6 = 1.1 and is held at 1.0, so this
    // state exercises the cap as well as the separation of the panels.
    const Pairs state{{"HT", "0.6"},
                      {"HT_BACKUPM(1)", "0.3"},
                      {"HT_BACKUPM(2)", "0.66"},
                      {"HT_BACKUP_FRACM(1)", "0.5"},
                      {"HT_BACKUP_FRACM(2)", "1.0"},
                      {"HT_BACKUP_FRAC", "1.0"}};
    // The number after the equation name picks one of its instances, counted from zero: 0 is panel
    // 1 and 1 is panel 2. Changing panel 1's backup to 0.36 makes its fraction 0.6 against the
    // stated 0.5.
    ExpectBalanced(r, state,
                   {Check("KT_Eqn249", 0, {{"HT_BACKUPM(1)", "0.36"}}), Check("KT_Eqn249", 1, {{"HT_BACKUPM(2)", "0.3"}}),
                    Check("KT_Eqn230", {{"HT_BACKUP_FRACM(2)", "0.9"}})});
    r.Values(state);
    // Panel 2 is now given panel 1's fraction. Its own equation still asks for 1.0, so the
    // residual is 0.5 - 1.0 = -0.5.
    r.Values({{"HT_BACKUP_FRACM(2)", "0.5"}});
    EXPECT_NEAR(r.Residual("KT_Eqn249", 1), -0.5, 1e-12);
}

TEST(StageCrdLaterResiduals, HeatDutyAndEnvironment)
{
    Routines routines;
    // Q = UA UCF6 (TMED - T): kW/K times K in GJ/h.
    ModelRun t(kModel, MakeConfig("constant temperature", AB, {{"HEATOPT", "Constant temperature"}}));
    // The duty is 50 x 0.0036 x (180 - 130) = 9, and QR is set to the same number because
    // KT_Eqn290 ties the two together.
    ExpectBalanced(t, {{"UA", "50"}, {"TMED", "180"}, {"T", "130"}, {"Q", Num(50 * kUCF6 * 50)}, {"QR", Num(50 * kUCF6 * 50)}},
                   {Check("KT_Eqn291", {{"TMED", "190"}}), Check("KT_Eqn290", {{"QR", "1"}})});
    // LMTD: the medium gives up what the process takes, and the log-mean closes the duty.
    ModelRun l(kModel, MakeConfig("LMTD", AB, {{"HEATOPT", "LMTD"}}, {{"OUT_HS", {"X"}}}));
    // The medium gives up 5000 x 2.5 x 40 / 1e6 = 0.5. The temperature differences are those the
    // LogMean fake will compute, so the expected LMTD and the routine's output agree.
    const double lmtd = (70.0 - 30.0) / std::log(70.0 / 30.0), flow = 5000, cp = 2.5, q = flow * cp * 40 / 1e6;
    // UA is solved backwards from the duty, 0.5 / (0.0036 x 47.21), about 2.94, so that KT_Eqn294
    // holds for the same Q that KT_Eqn295 gives.
    const double ua = q / (kUCF6 * lmtd);
    // T_STAGE repeats T because KT_Eqn296 equates them, and the outgoing heat stream carries the
    // negative of the duty. The state has to satisfy all five heat equations and the stream's
    // balance at once, so one changed value here usually means recalculating others.
    ExpectBalanced(l, {{"T", "130"}, {"T_STAGE", "130"}, {"TMED_IN", "200"}, {"TMED_OUT", "160"}, {"LMTD", Num(lmtd)},
                       {"FL_MED", Num(flow)}, {"HEATCP", Num(cp)}, {"Q", Num(q)}, {"QR", Num(q)}, {"UA", Num(ua)},
                       {"OUT_HS.Q", Num(-q)}},
                   {Check("KT_Eqn294", {{"UA", Num(ua * 1.1)}}), Check("KT_Eqn295", {{"TMED_OUT", "150"}}),
                    Check("KT_Eqn296", {{"T_STAGE", "131"}}), Check("KT_Eqn297[1]", {{"TMED_IN", "210"}}),
                    Check("KT_Eqn298", {{"OUT_HS.Q", "0"}})});
    // The specified duty passed through, and the heat streams' balance.
    ModelRun d(kModel, MakeConfig("constant duty", AB, {}, {{"IN_HS", {"H1", "H2"}}}));
    // The two incoming streams add up to 1 + 2 = 3, which is QR, and PassDuty turns that into Q.
    // Nothing is connected to OUT_HS, so KT_Eqn286 holds its Q at zero.
    ExpectBalanced(d, {{"QR", "3"}, {"Q", "3"}, {"IN_HS.CONNECTION(\"H1\").Q", "1"}, {"IN_HS.CONNECTION(\"H2\").Q", "2"},
                       {"OUT_HS.Q", "0"}},
                   {Check("KT_Eqn285", {{"IN_HS.CONNECTION(\"H2\").Q", "2.5"}}), Check("KT_Eqn287[1]", {{"Q", "4"}}),
                    Check("KT_Eqn286", {{"OUT_HS.Q", "1"}})});
    // Vessel areas: shell pi D H, heads 2 pi D2/4 flat, 2 x 1.084 D2 for 2:1 elliptical, pi D2 hemispherical.
    const double D = 2.0, H = 5.0, shell = kPI * D * H;
    // The order matters: the loop below counts the equation number up from 299, so flat,
    // elliptical and hemispherical must stay in the order of KT_Eqn299, 300 and 301. For D = 2 the
    // areas are about 6.28, 8.67 and 12.57.
    const std::pair<const char*, double> heads[] = {
        {"Flat", 2 * kPI * D * D / 4}, {"Elliptical", 2 * 1.084 * D * D}, {"Hemispherical", kPI * D * D}};
    int n = 299;
    for (auto& [head, area] : heads) {
        ModelRun v(kModel, MakeConfig(head, AB, {{"STAGENUMBER", "3"}, {"ENVHTTRANS", "Yes"}, {"H_TYPE", head}}));
        const std::string name = "KT_Eqn" + std::to_string(n++);
        v.Values({{"DIAM", Num(D)}, {"HT", Num(H)}, {"AENV", Num(shell + area)}});
        EXPECT_NEAR(v.Residual(name), 0.0, 1e-4 * (shell + area)) << head;  // 2 x 1.084 rounds the head factor
        // With AENV at the shell area alone, the residual is minus the heads' area. This separates
        // the head term from the shell term, which the balanced state above cannot do.
        v.Values({{"AENV", Num(shell)}});
        EXPECT_NEAR(v.Residual(name), -area, 1e-4 * area) << head;
    }
    // Stage 2 is not the last one, so the area is the shell alone by KT_Eqn302 and no head
    // equation is stated.
    ModelRun s(kModel, MakeConfig("shell", AB, {{"STAGENUMBER", "2"}, {"ENVHTTRANS", "Yes"}}));
    // The loss is 0.0005 x 31.416 x 0.0036 x (110 - 10), about 0.00565. The 10 is not set by this
    // state: the test counts on the model holding that outside temperature itself.
    ExpectBalanced(s, {{"DIAM", Num(D)}, {"HT", Num(H)}, {"AENV", Num(shell)}, {"UENV", "0.0005"}, {"T", "110"},
                       {"QENV", Num(0.0005 * shell * kUCF6 * (110 - 10))}},
                   {Check("KT_Eqn302", {{"DIAM", "2.1"}}), Check("KT_Eqn303", {{"T", "120"}})});
}

TEST(StageCrdLaterResiduals, LimitedWeepingRatio)
{
    // Without the Limit fake the value of KT_Eqn254 could not be worked out, because its right
    // side is a routine's output. The guard is declared before the run for that reason.
    Routines routines;
    ModelRun r(kModel, MakeConfig("trays", AB, {{"STAGENUMBER", "2"}}));
    // The ratio 1.7 is limited to 1.0, while 0.6 lies between the bounds and would come back
    // unchanged. In the state after it the factor 1.0 - 1.0 removes the weeping whatever the other
    // operands are; at a ratio of 0.5 the same level would drain 3 x 700 x 0.05 x 0.5 = 52.5.
    ExpectBalanced(r, {{"RATIO_FV_INX", "1.7"}, {"RATIO_FV_IN", "1.0"}}, {Check("KT_Eqn254[1]", {{"RATIO_FV_INX", "0.6"}})});
    // No drain once the vapour reaches its onset flow.
    ExpectBalanced(r, {{"RATIO_FV_IN", "1.0"}, {"FL_WEEP", "0"}, {"COF_WEEP_RATE", "3"}, {"RHOML", "700"}, {"LEVEL", "0.05"}},
                   {Check("KT_Eqn253", {{"RATIO_FV_IN", "0.5"}})});
}

// ---- aggregate members ----------------------------------------------------------------------------

// The sums in their table's order: member, what it sums, the equation (or condition) that sends
// the same sum and its place among that stream's sums, and whether it reads the loop's component.
struct Member {
    const char* name;
    // Index into the table of expected sums of the first test below. Members with the same sum
    // share a key: VapDrawFlow serves those of KT_Eqn105, 106 and several more.
    const char* key;
    const char* equation;
    // Counted from zero over the Sigma tokens of the stream. KT_Eqn80 sends three sums, so its
    // members carry 0, 1 and 2.
    int occurrence;
    bool readsIterator;
    // One signature for methods with and without an iterator. The lambdas in the macros capture
    // nothing, so they convert to this plain function pointer.
    double (*call)(KT_STAGECRD&, KT_StringSetIter&);
};
// The method name is used twice, as text for the failure messages and as the call itself, so the
// two cannot drift apart.
#define SUM(N, K, E, O) {#N, K, E, O, false, [](KT_STAGECRD& m, KT_StringSetIter&) { return m.N(); }}
#define SUM_AT(N, K, E, O) {#N, K, E, O, true, [](KT_STAGECRD& m, KT_StringSetIter& i) { return m.N(i); }}
// For methods that take the iterator but do not use its position. They are marked false so that
// the first test can call them at another component and still expect the same sum.
#define SUM_IGNORING(N, K, E, O) {#N, K, E, O, false, [](KT_STAGECRD& m, KT_StringSetIter& i) { return m.N(i); }}
const std::vector<Member> kMembers{
    SUM(Sigma198420832, "HoldupTotal", "KT_Eqn71", 0),
    SUM_AT(Sigma198421560, "ReliefComponent", "KT_Eqn72", 0),
    SUM_AT(Sigma198425656, "FeedComponent", "KT_Eqn72", 1),
    SUM_AT(Sigma198427240, "AboveLiquidComponent", "KT_Eqn72", 2),
    SUM(Sigma198428728, "ReliefFlow", "KT_Eqn73", 0),
    SUM(Sigma198431288, "FeedEnthalpy", "KT_Eqn73", 1),
    SUM(Sigma198432736, "AboveLiquidEnthalpy", "KT_Eqn73", 2),
    SUM_AT(Sigma198434504, "ReliefComponent", "KT_Eqn74", 0),
    SUM_AT(Sigma198439480, "FeedComponent", "KT_Eqn74", 1),
    SUM_AT(Sigma198441064, "AboveLiquidComponent", "KT_Eqn74", 2),
    SUM(Sigma198442552, "ReliefFlow", "KT_Eqn75", 0),
    SUM(Sigma198446232, "FeedEnthalpy", "KT_Eqn75", 1),
    SUM(Sigma198447680, "AboveLiquidEnthalpy", "KT_Eqn75", 2),
    SUM_AT(Sigma198449296, "ReliefComponent", "KT_Eqn76", 0),
    SUM_AT(Sigma198454232, "FeedComponent", "KT_Eqn76", 1),
    SUM(Sigma198456456, "ReliefFlow", "KT_Eqn77", 0),
    SUM(Sigma198460088, "FeedEnthalpy", "KT_Eqn77", 1),
    SUM(Sigma198462096, "OnVapourFlow", "KT_Eqn78", 0),
    SUM(Sigma198462296, "VapourFeedFlow", "KT_Eqn78", 1),
    SUM(Sigma198463496, "OnLiquidFlow", "KT_Eqn80", 0),
    SUM(Sigma198463696, "AboveLiquidFlow", "KT_Eqn80", 1),
    SUM(Sigma198463888, "LiquidFeedFlow", "KT_Eqn80", 2),
    SUM(Sigma198470192, "OnVapourEnthalpy", "KT_Eqn91", 0),
    SUM(Sigma198470904, "VapourFeedEnthalpy", "KT_Eqn91", 1),
    SUM_AT(Sigma198473896, "OnVapourComponent", "KT_Eqn92", 0),
    SUM_AT(Sigma198474744, "VapourFeedComponent", "KT_Eqn92", 1),
    SUM(Sigma198482408, "VapDrawFlow", "KT_Eqn105", 0),
    SUM(Sigma198482648, "AboveVapourFlow", "KT_Eqn105", 1),
    SUM_IGNORING(Sigma198484112, "VapDrawFlow", "KT_Eqn106", 0),
    SUM_AT(Sigma198484912, "AboveVapourComponent", "KT_Eqn106", 1),
    SUM_IGNORING(Sigma198486720, "AboveVapourFlow", "KT_If28", 0),
    SUM_IGNORING(Sigma198487600, "AboveVapourFlow", "KT_Eqn107", 0),
    SUM_AT(Sigma198488152, "AboveVapourComponentEps", "KT_Eqn107", 1),
    SUM_IGNORING(Sigma198490136, "VapDrawFlow", "KT_Eqn108", 0),
    SUM_AT(Sigma198491120, "AboveVapourComponent", "KT_Eqn108", 1),
    SUM(Sigma198492832, "VapDrawFlow", "KT_Eqn109", 0),
    SUM(Sigma198493632, "AboveVapourEnthalpy", "KT_Eqn109", 1),
    SUM(Sigma198495168, "AboveVapourFlow", "KT_If30", 0),
    SUM(Sigma198495912, "AboveVapourFlow", "KT_Eqn110", 0),
    SUM(Sigma198496464, "AboveVapourEnthalpyEps", "KT_Eqn110", 1),
    SUM(Sigma198498176, "VapDrawFlow", "KT_Eqn111", 0),
    SUM(Sigma198499024, "AboveVapourEnthalpy", "KT_Eqn111", 1),
    SUM_IGNORING(Sigma198500888, "VapDrawFlow", "KT_Eqn112", 0),
    SUM_AT(Sigma198501872, "AboveVapourComponent", "KT_Eqn112", 1),
    SUM(Sigma198503640, "VapDrawFlow", "KT_Eqn113", 0),
    SUM(Sigma198504488, "AboveVapourEnthalpy", "KT_Eqn113", 1),
    SUM(Sigma198507488, "VapDrawFlow", "KT_Eqn118", 0),
    SUM(Sigma198508120, "VapDrawFlow", "KT_Eqn119", 0),
    SUM(Sigma198508360, "AboveVapourFlow", "KT_Eqn119", 1),
    SUM(Sigma198516224, "OnLiquidEnthalpy", "KT_Eqn135", 0),
    SUM(Sigma198516944, "AboveLiquidEnthalpy", "KT_Eqn135", 1),
    SUM(Sigma198517696, "LiquidFeedEnthalpy", "KT_Eqn135", 2),
    SUM_AT(Sigma198521328, "OnLiquidComponent", "KT_Eqn136", 0),
    SUM_AT(Sigma198522176, "AboveLiquidComponent", "KT_Eqn136", 1),
    SUM_AT(Sigma198523064, "LiquidFeedComponent", "KT_Eqn136", 2),
    SUM(Sigma198530832, "LiqOverflow", "KT_Eqn150", 0),
    SUM(Sigma198530992, "LiqDrawFlow", "KT_Eqn150", 1),
    SUM(Sigma198532664, "LiqOverflow", "KT_Eqn154", 0),
    SUM(Sigma198532824, "LiqDrawFlow", "KT_Eqn154", 1),
    SUM(Sigma198568328, "PanelLiquidVolume", "KT_Eqn216", 0),
    SUM(Sigma198569640, "PanelLiquidFlow", "KT_Eqn218", 0),
    SUM(Sigma198609352, "OnVapourFlow", "KT_Eqn280", 0),
    SUM(Sigma198609552, "VapourFeedFlow", "KT_Eqn280", 1),
    SUM_AT(Sigma198611296, "OnVapourComponent", "KT_Eqn281", 0),
    SUM_AT(Sigma198612144, "VapourFeedComponent", "KT_Eqn281", 1),
    SUM(Sigma198614504, "OnVapourEnthalpy", "KT_Eqn282", 0),
    SUM(Sigma198615216, "VapourFeedEnthalpy", "KT_Eqn282", 1),
    SUM(Sigma198617704, "HeatIn", "KT_Eqn285", 0),
    SUM(Sigma198619648, "HeatIn", "KT_Eqn288", 0),
    SUM(Sigma198622088, "HeatIn", "KT_Eqn292", 0),
    SUM(Sigma198626088, "HeatIn", "KT_Eqn298", 0),
};
#undef SUM
#undef SUM_AT
#undef SUM_IGNORING

// Paths are also the keys under which the test stores its values, so both uses go through these
// helpers: Conn("RELIEF", "R1", "F") gives RELIEF.CONNECTION("R1").F. A path spelled differently
// in one place would not be found in the other.
std::string Conn(const char* port, const char* c, const char* member)
{
    return std::string(port) + ".CONNECTION(\"" + c + "\")." + member;
}
std::string El(const char* array, const std::string& index) { return std::string(array) + "(" + index + ")"; }
std::string Q(const char* name) { return std::string("\"") + name + "\""; }

TEST(StageCrdAggregates, EachMemberSumsItsSetOnTheCurrentValues)
{
    // The four FON connections are divided on purpose: F1 is in ONS, F2 in ONSVAP, and F3 and F4
    // in neither, which makes them the liquid feeds. A sum that runs over the wrong one of these
    // sets then picks up wrong values.
    ModelRun r(kModel, MakeConfig("everything connected", AB, {{"ONS", "{F1}"}, {"ONSVAP", "{F2}"}, {"NHYPASS", "3"}},
                                  {{"RELIEF", {"R1", "R2"}},
                                   {"FON", {"F1", "F2", "F3", "F4"}},
                                   {"FAB", {"S1", "S2"}},
                                   {"VAPDRAW", {"V1", "V2"}},
                                   {"LIQDRAW", {"D1", "D2"}},
                                   {"IN_HS", {"H1", "H2"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    // Every term of every sum a value of its own.
    std::vector<std::string> paths{"MC(\"A\")", "MC(\"B\")"};
    // Component values are set for A alone. The expected component sums are built from A too, so a
    // member evaluated at B would not agree with them.
    for (const char* k : {"R1", "R2"})
        for (const char* member : {"F", "Z(\"A\")"}) paths.push_back(Conn("RELIEF", k, member));
    for (const char* k : {"F1", "F2", "F3", "F4"})
        for (const char* member : {"F", "Z(\"A\")", "H"}) paths.push_back(Conn("FON", k, member));
    for (const char* k : {"S1", "S2"}) {
        for (const char* a : {"FL_AB", "HL_AB", "FV_AB", "HV_AB"}) paths.push_back(El(a, Q(k)));
        for (const char* a : {"X_AB", "Y_AB"}) paths.push_back(El(a, "\"A\"," + Q(k)));
    }
    for (const char* a : {"FV_ON", "FL_ON", "HV_ON", "HL_ON"}) paths.push_back(El(a, "\"F1\""));
    for (const char* a : {"Y_ON", "X_ON"}) paths.push_back(El(a, "\"A\",\"F1\""));
    for (const char* k : {"V1", "V2"}) paths.push_back(Conn("VAPDRAW", k, "F"));
    for (const char* k : {"D1", "D2"}) {
        paths.push_back(Conn("LIQDRAW", k, "F"));
        paths.push_back(El("FL_OVER", Q(k)));
    }
    for (const char* k : {"1", "2", "3"}) {
        paths.push_back(El("VLP", k));
        paths.push_back(El("QL_OUTM", k));
    }
    for (const char* k : {"H1", "H2"}) paths.push_back(Conn("IN_HS", k, "Q"));
    std::map<std::string, double> held;
    double next = 1.0;
    for (auto& path : paths) {
        // The values start at 1.37 and rise by 0.37, so no two operands are equal and a swapped or
        // missing element changes the sum. The holdup total, for example, is 1.37 + 1.74 = 3.11.
        // The number is kept as well as sent, so the expected sums need no reading back.
        held[path] = next += 0.37;
        r.Values({{path, Num(next)}});
    }
    // at() throws for a path that was not given a value, so a misspelt operand in the expectations
    // ends the test instead of counting as zero.
    auto v = [&](const std::string& path) { return held.at(path); };
    // Adds up in the order of the listed names and starts at 0.0. The terms are passed as
    // functions because the sums differ in their terms more than in their sets.
    auto over = [&](std::initializer_list<const char*> set, const std::function<double(const char*)>& term) {
        double acc = 0.0;
        for (const char* k : set) acc += term(k);
        return acc;
    };
    auto F = [&](const char* port, const char* k) { return v(Conn(port, k, "F")); };
    auto Z = [&](const char* port, const char* k) { return v(Conn(port, k, "Z(\"A\")")); };
    auto H = [&](const char* port, const char* k) { return v(Conn(port, k, "H")); };
    auto E = [&](const char* a, const char* k) { return v(El(a, Q(k))); };
    auto EA = [&](const char* a, const char* k) { return v(El(a, "\"A\"," + Q(k))); };
    const double eps = kEPS;
    // FeedComponent and FeedEnthalpy run over all four connections, the liquid feed sums over F3
    // and F4 only. The auto names are initializer lists, whose elements live as long as the named
    // lists themselves.
    const auto relief = {"R1", "R2"}, feeds = {"F1", "F2", "F3", "F4"}, above = {"S1", "S2"}, liquidFeeds = {"F3", "F4"};
    const std::map<std::string, double> x{
        {"HoldupTotal", over({"A", "B"}, [&](const char* k) { return E("MC", k); })},
        {"ReliefComponent", over(relief, [&](const char* k) { return F("RELIEF", k) * Z("RELIEF", k); })},
        {"FeedComponent", over(feeds, [&](const char* k) { return F("FON", k) * Z("FON", k); })},
        {"AboveLiquidComponent", over(above, [&](const char* k) { return E("FL_AB", k) * EA("X_AB", k); })},
        {"ReliefFlow", over(relief, [&](const char* k) { return F("RELIEF", k); })},
        {"FeedEnthalpy", over(feeds, [&](const char* k) { return F("FON", k) * H("FON", k); })},
        {"AboveLiquidEnthalpy", over(above, [&](const char* k) { return E("FL_AB", k) * E("HL_AB", k); })},
        {"OnVapourFlow", E("FV_ON", "F1")},
        {"VapourFeedFlow", F("FON", "F2")},
        {"OnLiquidFlow", E("FL_ON", "F1")},
        {"AboveLiquidFlow", over(above, [&](const char* k) { return E("FL_AB", k); })},
        {"LiquidFeedFlow", over(liquidFeeds, [&](const char* k) { return F("FON", k); })},
        {"OnVapourEnthalpy", E("FV_ON", "F1") * E("HV_ON", "F1")},
        {"VapourFeedEnthalpy", F("FON", "F2") * H("FON", "F2")},
        {"OnVapourComponent", E("FV_ON", "F1") * EA("Y_ON", "F1")},
        {"VapourFeedComponent", F("FON", "F2") * Z("FON", "F2")},
        {"VapDrawFlow", F("VAPDRAW", "V1") + F("VAPDRAW", "V2")},
        {"AboveVapourFlow", over(above, [&](const char* k) { return E("FV_AB", k); })},
        {"AboveVapourComponent", over(above, [&](const char* k) { return E("FV_AB", k) * EA("Y_AB", k); })},
        {"AboveVapourComponentEps", over(above, [&](const char* k) { return (E("FV_AB", k) + eps) * EA("Y_AB", k); })},
        {"AboveVapourEnthalpy", over(above, [&](const char* k) { return E("FV_AB", k) * E("HV_AB", k); })},
        {"AboveVapourEnthalpyEps", over(above, [&](const char* k) { return (E("FV_AB", k) + eps) * E("HV_AB", k); })},
        {"OnLiquidEnthalpy", E("FL_ON", "F1") * E("HL_ON", "F1")},
        {"LiquidFeedEnthalpy", over(liquidFeeds, [&](const char* k) { return F("FON", k) * H("FON", k); })},
        {"OnLiquidComponent", E("FL_ON", "F1") * EA("X_ON", "F1")},
        {"LiquidFeedComponent", over(liquidFeeds, [&](const char* k) { return F("FON", k) * Z("FON", k); })},
        {"LiqOverflow", E("FL_OVER", "D1") + E("FL_OVER", "D2")},
        {"LiqDrawFlow", F("LIQDRAW", "D1") + F("LIQDRAW", "D2")},
        {"PanelLiquidVolume", v("VLP(1)") + v("VLP(2)") + v("VLP(3)")},
        {"PanelLiquidFlow", v("QL_OUTM(1)") + v("QL_OUTM(2)") + v("QL_OUTM(3)")},
        {"HeatIn", v(Conn("IN_HS", "H1", "Q")) + v(Conn("IN_HS", "H2", "Q"))},
    };

    KT_STAGECRD& m = *static_cast<KT_STAGECRD*>(r.model());
    // The iterator has to be advanced once before it stands on a component. This one stands on A,
    // the component whose values were set above.
    KT_StringSetIter a(m.ComponentList().v());
    ASSERT_TRUE(a.Next());
    KT_StringSetIter b(m.ComponentList().v());
    // Two steps bring this iterator to B. It serves the rows that do not read their iterator: one
    // that did read it would use B's operands, which were left unset, and miss the expected sum.
    ASSERT_TRUE(b.Next() && b.Next());
    // Guards against rows being dropped from the table unnoticed, since the loop would pass with
    // fewer rows.
    ASSERT_EQ(kMembers.size(), 71u);
    for (const Member& row : kMembers) {
        // A member that does not read its iterator is asked at the second component.
        const double value = row.call(m, row.readsIterator ? a : b);
        EXPECT_NEAR(value, x.at(row.key), 1e-9 * std::fabs(x.at(row.key))) << row.name << " " << row.key;
    }
    // The ones that take an iterator without reading it give the same at every position.
    EXPECT_EQ(m.Sigma198484112(a), m.Sigma198484112(b));
    // Two different members state the same sum over the vapour from above, one for a condition and
    // one for an equation. Asking them at different components checks both the equality and the
    // independence of the position.
    EXPECT_EQ(m.Sigma198486720(a), m.Sigma198487600(b));
}

// A sum as the listing sends it, evaluated from the operands' current values: Sigma, then a term
// per element (operands, literals, and the arithmetic the terms use), then End.
double EvaluateSum(const std::vector<std::string>& t, size_t& i, const std::function<double(const std::string&)>& value)
{
    // The index is a reference and moves past each token read, so after a call it stands behind
    // the whole subexpression. at() throws if the stream ends too early.
    const std::string& s = t.at(i++);
    auto next = [&] { return EvaluateSum(t, i, value); };
    if (s == "Sigma") {
        double acc = 0.0;
        while (t.at(i) != "End") acc += next();
        ++i;
        return acc;
    }
    if (s == "Plus") return next() + next();
    if (s == "Minus") {
        // The first operand is stored before the second is read. C++ does not fix the order in
        // which the two operands of a minus sign are evaluated, and with both calls in one
        // expression the operands could be read the wrong way round. Plus and Times can do without
        // this, because exchanging their operands leaves the result the same.
        const double a = next();
        return a - next();
    }
    if (s == "Times") return next() * next();
    if (s == "Divide") {
        const double a = next();
        return a / next();
    }
    char* end = nullptr;
    // A token counts as a number only if strtod uses it up to its last character; otherwise it is
    // taken as an operand's path. A literal such as 1e-10 passes, a name like FL_AB("S1") does
    // not.
    const double number = std::strtod(s.c_str(), &end);
    if (end && *end == '\0' && !s.empty()) return number;
    return value(s);
}

// Every member against the sum its equation sends, on states where every operand of every sum
// holds a value of its own. Four configurations between them state all the sums.
TEST(StageCrdAggregates, EachMemberEqualsTheSumItsEquationSends)
{
    // The configurations complement one another. The efficiency options, the flow direction and
    // the heat options exclude each other within one run, so a member is compared in the first
    // configuration that states its equation, and the check at the end fails if one was reached by
    // none of them.
    const std::vector<ModelConfig> configs{
        MakeConfig("forward, vapour efficiency, panels", AB,
                   {{"STAGENUMBER", "2"}, {"THERMALEFFTYPE", "Vapor"}, {"NHYPASS", "2"}, {"ONS", "{F1}"}, {"ONSVAP", "{F2}"}},
                   {{"FAB", {"S1", "S2"}}, {"FON", {"F1", "F2", "F3", "F4"}}, {"RELIEF", {"R1", "R2"}},
                    {"VAPDRAW", {"V1", "V2"}}, {"LIQDRAW", {"D1", "D2"}}, {"IN_HS", {"H1", "H2"}}}),
        MakeConfig("reverse through the regimes, liquid efficiency", AB,
                   {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}, {"THERMALEFFTYPE", "Liquid"}, {"ONS", "{F1}"},
                    {"ONSVAP", "{F2}"}},
                   {{"FAB", {"S1", "S2"}}, {"FON", {"F1", "F2", "F3", "F4"}}, {"RELIEF", {"R1"}}, {"VAPDRAW", {"V1", "V2"}},
                    {"LIQDRAW", {"D1", "D2"}}, {"OUT_WD", {"W"}}, {"OUT_HS", {"X"}}, {"IN_HS", {"H1"}}}),
        MakeConfig("reverse without feeds above", AB, {{"REVERSEFLOW", "true"}, {"HEATOPT", "Constant temperature"}},
                   {{"FON", {"F1", "F2"}}, {"RELIEF", {"R1", "R2"}}, {"VAPDRAW", {"V1"}}, {"OUT_HS", {"X"}},
                    {"IN_HS", {"H1", "H2"}}}),
        MakeConfig("feeds above the top stage", AB, {{"HEATOPT", "LMTD"}},
                   {{"FAB", {"S1", "S2"}}, {"VAPDRAW", {"V1", "V2"}}, {"OUT_HS", {"X"}}, {"IN_HS", {"H1", "H2"}}}),
    };
    std::set<std::string> checked;
    for (const ModelConfig& c : configs) {
        ModelRun r(kModel, c);
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.problems(), "") << c.what;
        // The first stream of each equation and condition: the loop's first component.
        std::map<std::string, std::vector<std::string>> streams;
        const std::string block = OwnBlock(r);
        // Conditions are read along with equations because some rows, such as those of KT_If28 and
        // KT_If30, have their sum in a condition.
        for (const char* kind : {"eq ", "if "})
            for (const std::string& line : Lines(block, kind)) {
                // The part before the colon holds the kind, the numbers and the name. The name is
                // its last word that starts with KT_, and the tokens begin after the colon.
                std::istringstream words(line.substr(0, line.find(':')));
                std::string word, name;
                while (words >> word)
                    if (word.rfind("KT_", 0) == 0) name = word;
                // Later lines of the same name belong to further components or further arms. The
                // first one matches the iterator below, which stands on the first component.
                if (streams.count(name)) continue;
                std::istringstream tokens(line.substr(line.find(':') + 1));
                while (tokens >> word) streams[name].push_back(word);
            }
        // Every operand inside a sum a value of its own.
        std::set<std::string> operands;
        for (auto& [name, t] : streams)
            for (size_t i = 0, depth = 0; i < t.size(); ++i) {
                // The depth keeps operands outside the sums out of the set. Literals fail the
                // capital-letter test, and Plus and Times are skipped as operators. EPS is skipped
                // because it must keep its own value, with which the map below is seeded. The cast
                // matters: isupper is undefined for a negative char.
                if (t[i] == "Sigma") ++depth;
                else if (t[i] == "End" && depth) --depth;
                else if (depth && std::isupper(static_cast<unsigned char>(t[i][0])) && t[i] != "Plus" &&
                         t[i] != "Times" && t[i] != "EPS")
                    operands.insert(t[i]);
            }
        double next = 1.0;
        std::map<std::string, double> held{{"EPS", kEPS}};
        for (const std::string& path : operands) {
            // Distinct values again, this time given to the operands the listing itself names, so
            // the test does not repeat the sets by hand.
            held[path] = next += 0.37;
            r.Values({{path, Num(next)}});
        }
        // The lambda returns a number, so it cannot use ASSERT. An unknown operand is reported as
        // a failure and then counted as 0.0, and the comparison goes on.
        auto value = [&](const std::string& path) {
            auto it = held.find(path);
            EXPECT_NE(it, held.end()) << path;
            return it == held.end() ? 0.0 : it->second;
        };
        auto& m = *static_cast<KT_STAGECRD*>(r.model());
        KT_StringSetIter a(m.ComponentList().v());
        ASSERT_TRUE(a.Next());
        for (const Member& row : kMembers) {
            // Each member where its equation first appears; the configuration gives that one terms.
            auto stream = streams.find(row.equation);
            // Passes over a row whose equation this configuration does not state, to be met by a
            // later one, and a row that has been compared already.
            if (stream == streams.end() || checked.count(row.name)) continue;
            const auto& t = stream->second;
            size_t at = 0;
            // The counter starts at -1 and rises at Sigma tokens only, thanks to the short
            // circuit. For occurrence 1 the first Sigma brings it to 0 and the search goes on; the
            // second brings it to 1 and stops with the position on that token, where EvaluateSum
            // expects to start.
            for (int seen = -1; at < t.size(); ++at)
                if (t[at] == "Sigma" && ++seen == row.occurrence) break;
            ASSERT_LT(at, t.size()) << row.name << " in " << row.equation;
            const double sent = EvaluateSum(t, at, value);
            // A sum without terms would give zero on both sides and agree without testing
            // anything, so the configuration has to supply terms for it.
            EXPECT_NE(sent, 0.0) << row.name << ": no term in " << c.what;
            EXPECT_NEAR(row.call(m, a), sent, 1e-12 * std::fabs(sent)) << row.name << " in " << row.equation;
            checked.insert(row.name);
        }
    }
    // Closes the gap left by the skipping above: a member whose equation appears in none of the
    // configurations fails here.
    EXPECT_EQ(checked.size(), kMembers.size());
}

// The members against the sums their equations send: X - SIGMA with X at zero is -SIGMA.
TEST(StageCrdAggregates, MembersMatchTheSumsTheEquationsSend)
{
    ModelRun r(kModel, MakeConfig("panels and heat", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "3"}, {"ONS", "{F1}"}, {"ONSVAP", "{F2}"}},
                                  {{"IN_HS", {"H1", "H2"}}, {"FON", {"F1", "F2"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // VL, QL_OUT, QR, FV_HYT and IN_VAP.F are set to zero so that the residuals consist of the
    // sums alone. The expected magnitudes are 0.95 for the volumes, 16 for the flows, 3.75 for the
    // heat and 12 + 30 = 42 for the vapour.
    r.Values({{"VLP(1)", "0.2"}, {"VLP(2)", "0.3"}, {"VLP(3)", "0.45"}, {"QL_OUTM(1)", "4"}, {"QL_OUTM(2)", "5"},
              {"QL_OUTM(3)", "7"}, {"IN_HS.CONNECTION(\"H1\").Q", "1.5"}, {"IN_HS.CONNECTION(\"H2\").Q", "2.25"},
              {"FV_ON(F1)", "12"}, {"FON.CONNECTION(\"F2\").F", "30"}, {"VL", "0"}, {"QL_OUT", "0"}, {"QR", "0"},
              {"FV_HYT", "0"}, {"IN_VAP.F", "0"}});
    auto& m = *static_cast<KT_STAGECRD*>(r.model());
    EXPECT_DOUBLE_EQ(-r.Residual("KT_Eqn216"), m.Sigma198568328());
    EXPECT_DOUBLE_EQ(-r.Residual("KT_Eqn218"), m.Sigma198569640());
    EXPECT_DOUBLE_EQ(-r.Residual("KT_Eqn285"), m.Sigma198617704());
    EXPECT_DOUBLE_EQ(-r.Residual("KT_Eqn280"), m.Sigma198609352() + m.Sigma198609552());
    // A fixed number next to the comparisons above, 4 + 5 + 7, so that a member and its equation
    // cannot agree on a wrong sum.
    EXPECT_DOUBLE_EQ(m.Sigma198569640(), 16.0);
}

TEST(StageCrdAggregates, EmptySetsAndTheSmallestBackup)
{
    ModelRun none(kModel, MakeConfig("nothing connected", AB, {}));
    ASSERT_TRUE(none.ok()) << none.error;
    auto& n = *static_cast<KT_STAGECRD*>(none.model());
    KT_StringSetIter a(n.ComponentList().v());
    a.Next();
    // HYPASS is empty without panels. The minimum over no elements is DBL_MAX, the start value of
    // the search, not zero as for the sums.
    KT_IntegerSetIter h(n.HYPASS.v());
    for (double value : {n.Sigma198421560(a), n.Sigma198428728(), n.Sigma198427240(a), n.Sigma198568328(),
                         n.Sigma198569640(), n.Sigma198617704(), n.Sigma198463888(), n.Sigma198482408()})
        EXPECT_EQ(value, 0.0);
    EXPECT_EQ(n.Min198583064(h, -1, 0.0), DBL_MAX);

    ModelRun three(kModel, MakeConfig("three panels", AB, {{"NHYPASS", "3"}, {"STAGENUMBER", "2"}}));
    ASSERT_TRUE(three.ok()) << three.error;
    // The fractions are 0.5, 0.2 and 0.75, with the smallest in the middle, so neither the first
    // nor the last element can pass for the minimum.
    three.Values({{"HT", "0.6"}, {"HT_BACKUPM(1)", "0.3"}, {"HT_BACKUPM(2)", "0.12"}, {"HT_BACKUPM(3)", "0.45"}});
    auto& t = *static_cast<KT_STAGECRD*>(three.model());
    KT_IntegerSetIter k(t.HYPASS.v());
    // Written as a quotient instead of 0.2 because the results are compared exactly, and the
    // division here rounds as the same division in the model does.
    const double second = 0.12 / 0.6;
    // One question to the minimum. Position -1 asks for its value. A position from 0 on asks about
    // that panel against x: 1.0 for a panel whose fraction equals x, 0.0 for the second panel's
    // 0.2 against 0.5.
    struct Ask {
        int position;
        double x;
        double expected;
    };
    // The third question uses the first panel's own 0.5 and gets 1.0 although that is not the
    // smallest, so x is taken as given and not checked against the minimum. Positions outside the
    // set, 3 and -2, give DBL_MAX, and an x that is no number gives 0.0.
    for (const Ask& q : {Ask{-1, 0.0, second}, Ask{1, second, 1.0}, Ask{1, 0.3 / 0.6, 0.0}, Ask{0, 0.3 / 0.6, 1.0},
                         Ask{3, second, DBL_MAX}, Ask{-2, second, DBL_MAX}, Ask{1, std::nan(""), 0.0}})
        EXPECT_EQ(t.Min198583064(k, q.position, q.x), q.expected) << q.position << " " << q.x;
}

// A name of ONSVAP that is no connection of FON: no number to sum, and the passes fail.
TEST(StageCrdAggregates, AVapourFeedThatIsNoConnectionIsNoNumber)
{
    ModelRun r(kModel, MakeConfig("stray", AB, {{"ONSVAP", "{ZZ}"}}, {{"FON", {"F1"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto& m = *static_cast<KT_STAGECRD*>(r.model());
    // isnan is needed because a NaN compares unequal even to itself, so EXPECT_EQ could not
    // confirm it.
    EXPECT_TRUE(std::isnan(m.Sigma198462296()));
    EXPECT_TRUE(std::isnan(m.Sigma198470904()));
    // ONS is left empty in this configuration, so its liquid sum is a proper zero: the stray name
    // affects the sums over ONSVAP alone.
    EXPECT_EQ(m.Sigma198463496(), 0.0);
}

// ---- failures ------------------------------------------------------------------------------------

TEST(StageCrdLaterFailures, AFeedNameThatIsNoConnectionFailsBothPasses)
{
    // Both sets hold names that must be connections, so the same stray name is tried in either.
    // Setting up the run still succeeds; the name is missed when the passes look it up, both
    // return -1, and the journal records which name it was.
    for (const char* set : {"ONS", "ABOVES"}) {
        ModelRun r(kModel, MakeConfig(set, AB, {{set, "{ZZ}"}}, {{"FON", {"F1"}}, {"FAB", {"S1"}}}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1) << set;
        EXPECT_EQ(r.top().symbolicResult, -1) << set;
        EXPECT_NE(MissingNames().find("ZZ"), std::string::npos) << MissingNames();
    }
}

// A procedure object the allocator cannot give fails the symbolic pass, and nothing is left.
TEST(StageCrdLaterFailures, ACallWithoutItsObjectFailsTheSymbolicPass)
{
    kt_test::ExpectSymbolicFailsWithoutStorage(kModel, MakeConfig("tray routine", AB, {{"STAGENUMBER", "2"}, {"NHYPASS", "3"}}));
}

// ---- conformance ------------------------------------------------------------------------------------

TEST(StageCrdConformance, HydraulicsHeatDrawsReliefAndFeeds)
{
    const char* const nhypass[] = {"-1", "0", "1", "2", "3", "4", "5", "7", "8"};
    const char* const heat[] = {"Constant duty", "constant temperature", "LMTD", "Other"};
    const char* const heads[] = {"Flat", "Elliptical", "Hemispherical", "Conical"};
    const char* const feeds[] = {"Vapor-Liquid", "Vapor-Liquid-FreeWater", "Liquid-Only"};
    const std::vector<std::vector<std::string>> draws{{}, {"D1"}, {"D1", "D2"}};
    const std::vector<std::vector<std::string>> reliefs{{}, {"R1"}, {"R1", "R2"}};
    const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    // Numbers the combinations from 1 to 36, nine panel settings by two flooding settings by two
    // stages, and drives the other options through different remainders. This spreads them over
    // the runs without a full product. Adding a value to a loop shifts the number and with it the
    // options of the runs that follow.
    int n = 0;
    for (const char* hy : nhypass)
        for (const char* flood : {"Yes", "No"})
            for (const char* stage : {"2", "3"}) {
                ++n;
                // In the first combination this gives one liquid draw, two vapour draws, no relief
                // and one feed above. The remainders are offset against each other so that the
                // three port lists differ in length within a run; a multiple of 3 has no liquid
                // draws and, further down, no components either.
                std::vector<std::pair<std::string, std::vector<std::string>>> c{{"LIQDRAW", draws[n % 3]},
                                 {"VAPDRAW", draws[(n + 1) % 3]},
                                 {"RELIEF", reliefs[(n + 2) % 3]},
                                 {"FAB", n % 2 ? std::vector<std::string>{"S1"} : std::vector<std::string>{}},
                                 {"FON", {"F1", "F2", "F3"}},
                                 {"IN_HS", draws[n % 3]}};
                // The same remainder selects the free-water phases below, so a water draw comes
                // together with a second liquid on the stage.
                if (n % 4 == 0) c.push_back({"OUT_WD", {"W"}});
                if (n % 5 < 2) c.push_back({"OUT_HS", {"X"}});
                // The spelling varies on purpose, for instance in the heat options, since the
                // option texts are matched without regard to case. The sets ONS and ONSVAP name F1
                // and F2, which must remain among the FON connections above; F3 is left as the
                // liquid feed.
                Pairs sets{{"NHYPASS", hy},
                           {"FLOOD_CALC", flood},
                           {"STAGENUMBER", stage},
                           {"LIQUIDHEAD", n % 3 ? "Yes" : "No"},
                           {"TOTALLIQDRAW", n % 7 == 0 ? "Yes" : "No"},
                           {"HEATOPT", heat[n % 4]},
                           {"ENVHTTRANS", n % 2 ? "Yes" : "No"},
                           {"H_TYPE", heads[(n / 2) % 4]},
                           {"FEEDVALIDPHASES", feeds[n % 3]},
                           {"VALIDPHASES", n % 4 == 0 ? "Vapor-Liquid-FreeWater" : "Vapor-Liquid"},
                           {"THERMALEFFTYPE", n % 6 == 1 ? "Vapor" : "None"},
                           {"EFFTYPE", n % 5 == 3 ? "Murphree" : "Vaporization"},
                           {"REVERSEFLOW", n % 3 == 1 ? "true" : "false"},
                           {"ONS", "{F1}"},
                           {"ONSVAP", "{F2}"}};
                ExpectConforms(kModel, MakeConfig(std::string("NHYPASS ") + hy + " / flooding " + flood + " / stage " + stage,
                                                  comps[n % 3], sets, c));
            }
    // The environment loss on the last stage and above it, for every head.
    for (const char* env : {"Yes", "no"})
        for (const char* head : heads)
            for (const char* stage : {"2", "3"})
                ExpectConforms(kModel, MakeConfig(std::string("environment ") + env + " / " + head + " / stage " + stage, AB,
                                                  {{"ENVHTTRANS", env}, {"H_TYPE", head}, {"STAGENUMBER", stage}}));
    // The tray routine without a hydraulic vapour: the vapour-viscosity call's array over an
    // empty COMPTPSAR, the call still built with the whole component list.
    for (const char* hy : {"-1", "8"})
        ExpectConforms(kModel, MakeConfig(std::string("empty vapour composition, NHYPASS ") + hy, {"A", "B", "C"},
                                          {{"NHYPASS", hy}, {"STAGENUMBER", "2"}}));
}

}  // namespace
