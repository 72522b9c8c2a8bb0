// The column stage's first 110 statements: the frame, the balances, the property couplings,
// volume, hydraulics and the mixed vapour, in both passes, through the listing and the evaluator.
#include "attachment_fixture.h"
#include "kt_procedure.h"
#include "kt_procedures.h"
#include "stage.h"

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kt_test;
using namespace attachment_test;

const char* const kModel = "STAGE";

// The top model's equation lines of groups 1 to 110: instances per name (a procedure output's
// suffix dropped) and the group of each name. The later statements' lines are left out.
struct Early {
    // A procedure with several outputs adds one per output, because each output has its own
    // listing line. The ten outputs of KT_Eqn254 therefore count as 10.
    std::map<std::string, int> count;
    // Holds the group of the last line read for a name, so it describes a name properly only while
    // its instances share one group.
    std::map<std::string, int> group;
    int total = 0;
};

// Reads the run's listing text instead of the model's own data. Each line is split at blanks into
// kind, index, name and group, and the rest of the line is ignored. "eq 7 KT_Eqn26 g+6: Minus ..."
// gives the name KT_Eqn26 and the group 6.
Early EarlyLines(const ModelRun& r)
{
    Early out;
    std::istringstream in(OwnBlock(r));
    std::string line;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 can only match at the start of the line, so this is
        // a prefix test. The blank after "eq" is part of the prefix.
        const bool eq = line.rfind("eq ", 0) == 0;
        // Conditional frames, which start with "if ", are dropped here. Only the equations inside
        // them are counted, so a THEN and an ELSE form each add to their own name.
        if (!eq && line.rfind("proc ", 0) != 0) continue;
        std::istringstream words(line);
        std::string kind, index, name, g;
        words >> kind >> index >> name >> g;
        // Without a bracket find returns npos and the whole name stays. With one the output index
        // is cut off, so KT_Eqn254[10] becomes KT_Eqn254.
        name = name.substr(0, name.find('['));
        // Skips the two characters "g+". The conversion stops at the first character that is no
        // digit, so "g+6:" and "g+6" both give 6. A line whose fourth word has no number there
        // would make stoi throw.
        const int k = std::stoi(g.substr(2));
        if (k > 110) continue;
        ++out.count[name];
        ++out.total;
        out.group[name] = k;
    }
    return out;
}

// Shortens the calls to the fixture's Config. The connections may be left out, and then no port is
// connected. The arguments come in by value and are moved on.
ModelConfig Cfg(std::string what, std::vector<std::string> comps, Pairs sets, Connections conns = {})
{
    return Config(std::move(what), std::move(comps), std::move(sets), std::move(conns));
}

// ---- which statements a configuration states ---------------------------------------------------

// n: instances per name (0: none); the rest of the early names are not checked.
struct StatementCase {
    ModelConfig config;
    // A count of 0 is a real check that the statement is absent, not a placeholder. Names left out
    // of the map are not looked at.
    std::map<std::string, int> n;
};
// GoogleTest prints a parameter through this operator, so a failing case shows its description
// instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const StatementCase& c) { return os << c.config.what; }

class StageStatements : public ::testing::TestWithParam<StatementCase> {};

// Runs one configuration through both passes and compares the number of listing lines per name
// with the table. The group of a name is not checked here; the StageGroups tests do that.
TEST_P(StageStatements, StateTheirFormsOnly)
{
    const StatementCase& c = GetParam();
    ModelRun r(kModel, c.config);
    // Ends the case here if the run itself failed, because the checks below read its results and
    // its listing.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    // A failed pass returns -1, as the StageFailures tests expect. Without this check two failing
    // passes would agree with each other and satisfy the comparison below.
    EXPECT_GE(r.top().countResult, 0);
    EXPECT_EQ(r.top().countResult, r.top().symbolicResult);
    Early e = EarlyLines(r);
    // Indexing the map inserts a zero for a name that was not stated, so an expected 0 needs no
    // special case. This is also why e is not const. The listing is added to the message to show
    // what was stated instead.
    for (auto& [name, n] : c.n) EXPECT_EQ(e.count[name], n) << name << "\n" << OwnBlock(r);
}

// The port FON with one connection. Cases that want the stage to use it as a feed mostly name it
// in the set ONS as well; a connection alone still enters the balances, as the steady-state test
// shows.
const Connections kFeed{{"FON", {"F1"}}};
const Connections kTwoFeeds{{"FON", {"F1", "F2"}}};
// A connection on FAB is what separates the "with above" cases from the "without above" ones when
// REVERSEFLOW is true.
const Connections kAbove{{"FAB", {"S1"}}};

// Component balances appear once per component, so KT_Eqn4 counts 2 for A and B, 3 for three
// components and 0 for none, while the energy balance KT_Eqn8 stays at 1. Flow direction, a
// connection above and true components select between alternative forms. KT_Eqn7 replaces KT_Eqn8
// only when DECONE is 1 and SCOPT is Reflux-and-Distillate together; the cases with just one of
// the two keep KT_Eqn8. Descriptions become test names, so they must differ within a suite.
INSTANTIATE_TEST_SUITE_P(
    Balances, StageStatements,
    ::testing::Values(
        StatementCase{Cfg("forward", AB, {}), {{"KT_Eqn3", 1}, {"KT_Eqn4", 2}, {"KT_Eqn5", 0}, {"KT_Eqn8", 1}, {"KT_Eqn19", 2}, {"KT_Eqn20", 1}}},
        StatementCase{Cfg("forward true components", AB, {{"TRUECOMPS", "Yes"}}),
                      {{"KT_Eqn4", 0}, {"KT_Eqn5", 2}, {"KT_Eqn6", 2}, {"KT_Eqn8", 1}, {"KT_Eqn21", 1}, {"KT_Eqn100", 1}}},
        StatementCase{Cfg("true components no", AB, {{"TRUECOMPS", "no"}}), {{"KT_Eqn4", 2}, {"KT_Eqn20", 1}}},
        StatementCase{Cfg("reverse without above", AB, {{"REVERSEFLOW", "true"}}),
                      {{"KT_Eqn4", 0}, {"KT_Eqn14", 2}, {"KT_Eqn18", 1}, {"KT_Eqn9", 0}}},
        StatementCase{Cfg("reverse with above", AB, {{"REVERSEFLOW", "true"}}, kAbove),
                      {{"KT_Eqn9", 2}, {"KT_Eqn13", 1}, {"KT_Eqn14", 0}}},
        StatementCase{Cfg("reverse with above, true", AB, {{"REVERSEFLOW", "true"}, {"TRUECOMPS", "Yes"}}, kAbove),
                      {{"KT_Eqn10", 2}, {"KT_Eqn11", 2}, {"KT_Eqn13", 1}}},
        StatementCase{Cfg("reverse without above, true", AB, {{"REVERSEFLOW", "true"}, {"TRUECOMPS", "Yes"}}),
                      {{"KT_Eqn15", 2}, {"KT_Eqn16", 2}, {"KT_Eqn18", 1}}},
        StatementCase{Cfg("decanter distillate", AB, {{"DECONE", "1"}, {"SCOPT", "Reflux-and-Distillate"}}),
                      {{"KT_Eqn7", 1}, {"KT_Eqn8", 0}}},
        StatementCase{Cfg("decanter distillate, reverse, above", AB,
                          {{"DECONE", "1"}, {"SCOPT", "Reflux-and-Distillate"}, {"REVERSEFLOW", "true"}}, kAbove),
                      {{"KT_Eqn12", 1}}},
        StatementCase{Cfg("decanter distillate, reverse", AB,
                          {{"DECONE", "1"}, {"SCOPT", "Reflux-and-Distillate"}, {"REVERSEFLOW", "true"}}),
                      {{"KT_Eqn17", 1}}},
        StatementCase{Cfg("decanter with subcooled reflux only", AB, {{"DECONE", "1"}, {"SCOPT", "Reflux"}}),
                      {{"KT_Eqn7", 0}, {"KT_Eqn8", 1}}},
        StatementCase{Cfg("distillate without decanter", AB, {{"SCOPT", "Reflux-and-Distillate"}}),
                      {{"KT_Eqn7", 0}, {"KT_Eqn8", 1}}},
        StatementCase{Cfg("equipment heat", AB, {{"EQHEATCAP", "Yes"}}), {{"KT_Eqn20", 0}, {"KT_Eqn22", 1}}},
        StatementCase{Cfg("equipment heat, true", AB, {{"EQHEATCAP", "yes"}, {"TRUECOMPS", "Yes"}}), {{"KT_Eqn23", 1}}},
        StatementCase{Cfg("no components", {}, {}), {{"KT_Eqn3", 1}, {"KT_Eqn4", 0}, {"KT_Eqn8", 1}, {"KT_Eqn19", 0}}},
        StatementCase{Cfg("one component", {"A"}, {}), {{"KT_Eqn4", 1}, {"KT_Eqn19", 1}}},
        StatementCase{Cfg("three components", {"A", "B", "C"}, {}), {{"KT_Eqn4", 3}, {"KT_Eqn115", 3}}},
        StatementCase{Cfg("external, no distillate", AB, {{"ISEXTERNAL", "true"}}),
                      {{"KT_Eqn1", 1}, {"KT_Eqn2", 1}, {"distv0", 0}, {"distl0", 0}}}),
    [](const auto& info) { return TestNameOf(info.param.config.what); });

// The form depends on the stage's position, the number of feeds in ONS, the valid phases and true
// components. Each chosen form is stated per component, hence the counts of 2 for A and B.
// KT_Eqn26 and KT_Eqn28 are the two branches of one conditional and so always appear here
// together. The last case leaves EFFTYPE at its default and must state none of the forms it lists,
// although it has a bottom stage and a feed.
INSTANTIATE_TEST_SUITE_P(
    Murphree, StageStatements,
    ::testing::Values(
        // Bottom stage (3 of 3): a copy for one feed, a conditional per component otherwise.
        StatementCase{Cfg("bottom, no feed", AB, {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "3"}}),
                      {{"KT_Eqn26", 2}, {"KT_Eqn28", 2}, {"KT_Eqn24", 0}}},
        StatementCase{Cfg("bottom, one feed", AB, {{"EFFTYPE", "murphree"}, {"STAGENUMBER", "3"}, {"ONS", "{F1}"}}, kFeed),
                      {{"KT_Eqn24", 2}, {"KT_Eqn26", 0}}},
        StatementCase{Cfg("bottom, two feeds", AB, {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "3"}, {"ONS", "{F1,F2}"}}, kTwoFeeds),
                      {{"KT_Eqn26", 2}, {"KT_Eqn28", 2}}},
        StatementCase{Cfg("bottom, two feeds, two liquids", AB,
                          {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "3"}, {"ONS", "{F1,F2}"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
                          kTwoFeeds),
                      {{"KT_Eqn31", 2}, {"KT_Eqn32", 2}}},
        StatementCase{Cfg("bottom, one feed, two liquids", AB,
                          {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "3"}, {"ONS", "{F1}"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
                          kFeed),
                      {{"KT_Eqn30", 2}}},
        StatementCase{Cfg("bottom, one feed, free water", AB,
                          {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "3"}, {"ONS", "{F1}"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}},
                          kFeed),
                      {{"KT_Eqn33", 2}}},
        StatementCase{Cfg("bottom, no feed, free water", AB,
                          {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "3"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
                      {{"KT_Eqn34", 2}, {"KT_Eqn35", 2}}},
        StatementCase{Cfg("bottom, true components", AB,
                          {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "3"}, {"ONS", "{F1}"}, {"TRUECOMPS", "Yes"}}, kFeed),
                      {{"KT_Eqn25", 2}, {"KT_Eqn24", 0}}},
        StatementCase{Cfg("bottom, liquid only", AB, {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "3"}, {"VALIDPHASES", "Liquid-Only"}}),
                      {{"KT_Eqn26", 0}, {"KT_Eqn28", 0}}},
        StatementCase{Cfg("top, no feed", AB, {{"EFFTYPE", "Murphree"}}), {{"KT_Eqn36", 2}, {"KT_Eqn40", 0}}},
        StatementCase{Cfg("middle, one feed", AB, {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "2"}, {"ONS", "{F1}"}}, kFeed),
                      {{"KT_Eqn40", 2}, {"KT_Eqn36", 0}, {"KT_Eqn273", 1}, {"KT_Eqn274", 2}}},
        StatementCase{Cfg("middle, two feeds, two liquids", AB,
                          {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "2"}, {"ONS", "{F1,F2}"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
                          kTwoFeeds),
                      {{"KT_Eqn42", 2}}},
        StatementCase{Cfg("middle, no feed, free water", AB,
                          {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "2"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
                      {{"KT_Eqn39", 2}}},
        StatementCase{Cfg("vaporization", AB, {{"STAGENUMBER", "3"}, {"ONS", "{F1}"}}, kFeed),
                      {{"KT_Eqn24", 0}, {"KT_Eqn26", 0}, {"KT_Eqn273", 0}}}),
    [](const auto& info) { return TestNameOf(info.param.config.what); });

// Many cases pair a count of 1 with a 0 for the rival set, so that stating both sets would fail.
// Two liquids take KT_Eqn55 to KT_Eqn65 and free water KT_Eqn66 to KT_Eqn76, or the matching
// decanter sets. KT_Eqn149 needs LIQUIDHEAD and the top stage: the middle stage with the same
// option gets KT_Eqn150. With flooding, NHYPASS 7 swaps the tray couplings for the packing ones,
// and STAGETYPE 1 removes the tray couplings.
INSTANTIATE_TEST_SUITE_P(
    Couplings, StageStatements,
    ::testing::Values(
        StatementCase{Cfg("subcooled liquid", AB, {{"SCOPT", "Reflux"}}),
                      {{"KT_Eqn44", 1}, {"KT_Eqn46", 2}, {"KT_Eqn48", 1}, {"KT_Eqn49", 0}, {"KT_Eqn55", 0}, {"KT_Eqn127", 0}}},
        StatementCase{Cfg("subcooled, true components", AB, {{"SCOPT", "Reflux"}, {"TRUECOMPS", "YES"}}),
                      {{"KT_Eqn44", 0}, {"KT_Eqn49", 1}, {"KT_Eqn51", 2}, {"KT_Eqn54", 2}}},
        // Two liquids: 16 + 2n rows in +60, two more with subcooling.
        StatementCase{Cfg("subcooled, two liquids", AB, {{"SCOPT", "Reflux"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
                      {{"KT_Eqn55", 1}, {"KT_Eqn57", 2}, {"KT_Eqn61", 2}, {"KT_Eqn65", 1}, {"KT_Eqn66", 0}, {"KT_Eqn127", 1}, {"KT_Eqn128", 1}}},
        StatementCase{Cfg("subcooled, free water", AB, {{"SCOPT", "Reflux"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
                      {{"KT_Eqn55", 0}, {"KT_Eqn66", 1}, {"KT_Eqn68", 2}, {"KT_Eqn76", 1}}},
        StatementCase{Cfg("subcooled, liquid only", AB, {{"SCOPT", "Reflux"}, {"VALIDPHASES", "Liquid-Only"}}),
                      {{"KT_Eqn44", 0}, {"KT_Eqn55", 0}, {"KT_Eqn66", 0}, {"KT_Eqn97", 0}, {"KT_Eqn115", 0}}},
        StatementCase{Cfg("decanter, two liquids", AB, {{"DECONE", "1"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
                      {{"KT_Eqn77", 1}, {"KT_Eqn79", 2}, {"KT_Eqn81", 2}, {"KT_Eqn85", 1}, {"KT_Eqn86", 0}, {"KT_Eqn55", 0}}},
        StatementCase{Cfg("decanter, free water", AB, {{"DECONE", "1"}, {"SCOPT", "none"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
                      {{"KT_Eqn77", 0}, {"KT_Eqn86", 1}, {"KT_Eqn94", 1}}},
        StatementCase{Cfg("decanter, vapour-liquid", AB, {{"DECONE", "1"}}), {{"KT_Eqn77", 0}, {"KT_Eqn86", 0}}},
        StatementCase{Cfg("two liquids", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
                      {{"KT_Eqn103", 1}, {"KT_Eqn108", 1}, {"KT_Eqn122", 1}, {"KT_Eqn123", 2}, {"KT_Eqn125", 2}, {"KT_Eqn127", 0}, {"KT_Eqn141", 1}}},
        StatementCase{Cfg("volume fixed", AB, {{"V.SPEC", "4"}}), {{"KT_Eqn95", 0}, {"KT_Eqn96", 0}}},
        StatementCase{Cfg("volume free", AB, {{"V.SPEC", "1"}}), {{"KT_Eqn95", 1}, {"KT_Eqn96", 1}}},
        StatementCase{Cfg("one-stage column", AB, {{"LIQUIDHEAD", "Yes"}, {"NSTAGE", "1"}}), {{"KT_Eqn149", 1}, {"KT_Eqn155", 1}}},
        StatementCase{Cfg("bottom stage without head", AB, {{"STAGENUMBER", "3"}}), {{"KT_Eqn150", 1}, {"KT_Eqn155", 1}}},
        StatementCase{Cfg("mass fractions", AB, {{"EVALUATEMASSFRACTIONS", "yes"}}),
                      {{"KT_Eqn142", 2}, {"KT_Eqn143", 2}, {"KT_Eqn146", 2}}},
        StatementCase{Cfg("mass fractions, no components", {}, {{"EVALUATEMASSFRACTIONS", "Yes"}}), {{"KT_Eqn142", 0}, {"KT_Eqn146", 0}}},
        StatementCase{Cfg("mass fractions, vapour only", AB, {{"EVALUATEMASSFRACTIONS", "Yes"}, {"VALIDPHASES", "Vapor-Only"}}),
                      {{"KT_Eqn142", 2}, {"KT_Eqn143", 0}, {"KT_Eqn144", 0}, {"KT_Eqn146", 2}}},
        StatementCase{Cfg("mass fractions, free water", AB, {{"EVALUATEMASSFRACTIONS", "Yes"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
                      {{"KT_Eqn144", 2}, {"KT_Eqn145", 2}}},
        StatementCase{Cfg("head on the top stage", AB, {{"LIQUIDHEAD", "Yes"}}), {{"KT_Eqn149", 1}, {"KT_Eqn155", 1}}},
        StatementCase{Cfg("middle stage", AB, {{"LIQUIDHEAD", "Yes"}, {"STAGENUMBER", "2"}}),
                      {{"KT_Eqn150", 1}, {"KT_Eqn156", 1}, {"KT_Eqn260", 0}}},
        StatementCase{Cfg("tray flooding", AB, {{"FLOOD_CALC", "Yes"}}),
                      {{"KT_Eqn162", 1}, {"KT_Eqn175", 1}, {"KT_Eqn176", 0}, {"KT_Eqn197", 1}, {"KT_Eqn199", 1}, {"KT_Eqn258", 1}, {"KT_Eqn260", 1}, {"KT_Eqn263", 1}}},
        StatementCase{Cfg("packing flooding", AB, {{"FLOOD_CALC", "yes"}, {"NHYPASS", "7"}}),
                      {{"KT_Eqn162", 0}, {"KT_Eqn176", 1}, {"KT_Eqn190", 1}, {"KT_Eqn194", 1}, {"KT_Eqn200", 1}, {"KT_Eqn253", 1}, {"KT_Eqn151", 1}}},
        StatementCase{Cfg("flooding on a vessel", AB, {{"FLOOD_CALC", "Yes"}, {"STAGETYPE", "1"}}),
                      {{"KT_Eqn162", 0}, {"KT_Eqn241", 1}, {"KT_Eqn242", 1}, {"KT_Eqn258", 0}}}),
    [](const auto& info) { return TestNameOf(info.param.config.what); });

// The settings shared by most hydraulics cases. The stage number is fixed at 2 so that they run on
// a middle stage, where statements such as KT_Eqn261 apply. A fake routine further down has the
// same name with other parameters; the two are overloads.
Pairs Hydraulics(const char* type, const char* passes, const char* flood)
{
    return {{"STAGETYPE", type}, {"NHYPASS", passes}, {"FLOOD_CALC", flood}, {"STAGENUMBER", "2"}};
}

// For one to four panels KT_Eqn201 is stated per panel and KT_Eqn205 per pair of neighbours: four
// panels give 4 and 3, one panel gives 1 and 0. Five and eight panels use KT_Eqn239 instead.
// KT_Eqn254 counts 10 because it is one call with ten outputs. Eight and -1 pin the edges of the
// panel ranges, where KT_Eqn258 drops out unless flooding asks for it. LATESTVERSION 11 and 12
// stand on the two sides of the switch from KT_Eqn249 to the newer forms.
INSTANTIATE_TEST_SUITE_P(
    Hydraulics, StageStatements,
    ::testing::Values(
        StatementCase{Cfg("tray", AB, Hydraulics("0", "0", "No")),
                      {{"KT_Eqn191", 1}, {"KT_Eqn193", 1}, {"KT_Eqn195", 1}, {"KT_Eqn196", 1}, {"KT_Eqn197", 0}, {"KT_Eqn244", 1},
                       {"KT_Eqn246", 1}, {"KT_Eqn247", 1}, {"KT_Eqn248", 1}, {"KT_Eqn249", 1}, {"KT_Eqn253", 0}, {"KT_Eqn258", 0}, {"KT_Eqn261", 0}}},
        StatementCase{Cfg("tray, two liquids", AB, {{"NHYPASS", "0"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}), {{"KT_Eqn192", 1}}},
        StatementCase{Cfg("one panel", AB, Hydraulics("0", "1", "No")),
                      {{"KT_Eqn201", 1}, {"KT_Eqn202", 1}, {"KT_Eqn203", 1}, {"KT_Eqn204", 1}, {"KT_Eqn205", 0}, {"KT_Eqn206", 1},
                       {"KT_Eqn207", 1}, {"KT_Eqn210", 1}, {"KT_Eqn211", 1}, {"KT_Eqn152", 1}, {"KT_Eqn153", 1}, {"KT_Eqn154", 1},
                       {"KT_Eqn254", 10}, {"KT_Eqn255", 1}, {"KT_Eqn256", 1}, {"KT_Eqn258", 1}, {"KT_Eqn261", 1}, {"KT_Eqn263", 1}}},
        StatementCase{Cfg("two panels", AB, Hydraulics("0", "2", "No")),
                      {{"KT_Eqn205", 1}, {"KT_Eqn212", 1}, {"KT_Eqn216", 1}, {"KT_Eqn217", 2}, {"KT_Eqn218", 1}, {"KT_Eqn207", 0}}},
        StatementCase{Cfg("three panels", AB, Hydraulics("0", "3", "Yes")),
                      {{"KT_Eqn205", 2}, {"KT_Eqn219", 1}, {"KT_Eqn225", 1}, {"KT_Eqn226", 3}, {"KT_Eqn227", 1}, {"KT_Eqn197", 0}}},
        StatementCase{Cfg("four panels", AB, Hydraulics("0", "4", "No")),
                      {{"KT_Eqn201", 4}, {"KT_Eqn205", 3}, {"KT_Eqn228", 1}, {"KT_Eqn232", 4}, {"KT_Eqn237", 1}, {"KT_Eqn238", 1}}},
        StatementCase{Cfg("five panels", AB, Hydraulics("0", "5", "No")),
                      {{"KT_Eqn194", 1}, {"KT_Eqn239", 1}, {"KT_Eqn240", 1}, {"KT_Eqn244", 0}, {"KT_Eqn254", 10}, {"KT_Eqn258", 1}, {"KT_Eqn262", 1}}},
        StatementCase{Cfg("eight panels", AB, Hydraulics("0", "8", "No")),
                      {{"KT_Eqn239", 1}, {"KT_Eqn254", 10}, {"KT_Eqn258", 0}, {"KT_Eqn262", 0}}},
        StatementCase{Cfg("eight panels, flooding", AB, Hydraulics("0", "8", "Yes")), {{"KT_Eqn258", 1}, {"KT_Eqn262", 1}}},
        StatementCase{Cfg("negative panels", AB, Hydraulics("0", "-1", "No")),
                      {{"KT_Eqn201", 0}, {"KT_Eqn202", 1}, {"KT_Eqn204", 1}, {"KT_Eqn205", 0}, {"KT_Eqn206", 0}, {"KT_Eqn207", 0},
                       {"KT_Eqn244", 1}, {"KT_Eqn254", 10}, {"KT_Eqn258", 0}}},
        StatementCase{Cfg("packing", AB, Hydraulics("0", "7", "No")), {{"KT_Eqn200", 1}, {"KT_Eqn253", 0}, {"KT_Eqn247", 1}}},
        StatementCase{Cfg("stage type 2", AB, Hydraulics("2", "0", "No")),
                      {{"KT_Eqn191", 1}, {"KT_Eqn194", 1}, {"KT_Eqn193", 0}, {"KT_Eqn244", 0}, {"KT_Eqn247", 0}, {"KT_Eqn266", 1}}},
        StatementCase{Cfg("vessel", AB, Hydraulics("1", "0", "No")),
                      {{"KT_Eqn241", 1}, {"KT_Eqn242", 1}, {"KT_Eqn243", 0}, {"KT_Eqn191", 0}, {"KT_Eqn244", 0}, {"KT_Eqn247", 1}}},
        StatementCase{Cfg("vessel, panels", AB, Hydraulics("1", "2", "No")),
                      {{"KT_Eqn241", 1}, {"KT_Eqn254", 10}, {"KT_Eqn258", 1}, {"KT_Eqn259", 1}}},
        StatementCase{Cfg("vessel, two liquids", AB, {{"STAGETYPE", "1"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
                      {{"KT_Eqn242", 1}, {"KT_Eqn243", 1}}},
        StatementCase{Cfg("stage type 3", AB, Hydraulics("3", "0", "Yes")),
                      {{"KT_Eqn241", 1}, {"KT_Eqn266", 1}, {"KT_Eqn162", 0}}},
        StatementCase{Cfg("newer version, forward", AB, {{"LATESTVERSION", "12"}}), {{"KT_Eqn249", 0}, {"KT_Eqn250", 1}}},
        StatementCase{Cfg("newer version, reverse", AB, {{"LATESTVERSION", "12"}, {"REVERSEFLOW", "true"}}),
                      {{"KT_Eqn250", 0}, {"KT_Eqn251", 1}, {"KT_Eqn252", 1}}},
        StatementCase{Cfg("newer version, reverse, backflow draw", AB, {{"LATESTVERSION", "12"}, {"REVERSEFLOW", "true"}},
                          {{"VAPDRAW", {"Backflow"}}}),
                      {{"KT_Eqn250", 1}, {"KT_Eqn251", 0}}},
        StatementCase{Cfg("version 11", AB, {{"LATESTVERSION", "11"}, {"REVERSEFLOW", "true"}}), {{"KT_Eqn249", 1}}}),
    [](const auto& info) { return TestNameOf(info.param.config.what); });

// The vapour entering the hydraulics: its property sub-model with the hydraulic condition,
// the mixture (+110) also for Murphree; panels 1 to 6 only (0 and 7 are no panels).
INSTANTIATE_TEST_SUITE_P(
    MixedVapour, StageStatements,
    ::testing::Values(
        StatementCase{Cfg("panels with feeds", AB, {{"NHYPASS", "2"}, {"ONS", "{F1}"}, {"STAGENUMBER", "2"}}, kFeed),
                      {{"KT_Eqn267", 1}, {"KT_Eqn269", 2}, {"KT_Eqn272", 1}, {"KT_Eqn273", 1}, {"KT_Eqn274", 2}, {"KT_Eqn276", 1},
                       {"KT_Eqn257", 1}, {"KT_Eqn256", 0}, {"KT_Eqn263", 0}}},
        StatementCase{Cfg("panels without feeds", AB, {{"NHYPASS", "2"}}), {{"KT_Eqn267", 0}, {"KT_Eqn273", 0}}},
        StatementCase{Cfg("tray flooding with feeds", AB, {{"FLOOD_CALC", "Yes"}, {"ONS", "{F1}"}}, kFeed),
                      {{"KT_Eqn267", 1}, {"KT_Eqn273", 1}}},
        StatementCase{Cfg("no panels, feeds, vaporization", AB, {{"ONS", "{F1}"}}, kFeed),
                      {{"KT_Eqn267", 0}, {"KT_Eqn269", 0}, {"KT_Eqn273", 0}, {"KT_Eqn274", 0}, {"KT_Eqn276", 0}}},
        StatementCase{Cfg("no panels, feeds, murphree", AB, {{"ONS", "{F1}"}, {"EFFTYPE", "Murphree"}}, kFeed),
                      {{"KT_Eqn267", 0}, {"KT_Eqn273", 1}, {"KT_Eqn274", 2}, {"KT_Eqn275", 1}, {"KT_Eqn276", 1}}},
        StatementCase{Cfg("panels, feeds, vessel", AB, {{"NHYPASS", "3"}, {"ONS", "{F1}"}, {"STAGETYPE", "1"}}, kFeed),
                      {{"KT_Eqn267", 1}, {"KT_Eqn273", 1}}},
        StatementCase{Cfg("packing, feeds, vessel", AB, {{"NHYPASS", "7"}, {"FLOOD_CALC", "Yes"}, {"ONS", "{F1}"}, {"STAGETYPE", "1"}}, kFeed),
                      {{"KT_Eqn267", 0}, {"KT_Eqn273", 0}, {"KT_Eqn253", 1}, {"KT_Eqn258", 0}}},
        StatementCase{Cfg("panels, feeds, stage type 2", AB, {{"NHYPASS", "3"}, {"ONS", "{F1}"}, {"STAGETYPE", "2"}}, kFeed),
                      {{"KT_Eqn267", 0}, {"KT_Eqn273", 0}}},
        StatementCase{Cfg("pumped feeds", AB, {{"NHYPASS", "2"}, {"ONS", "{F1}"}, {"PUMPAB", "{F2}"}}, kTwoFeeds),
                      {{"KT_Eqn273", 1}, {"KT_Eqn274", 2}}}),
    [](const auto& info) { return TestNameOf(info.param.config.what); });

// ---- groups ------------------------------------------------------------------------------------

// Every statement keeps its offset whether or not the ones before it state anything.
TEST(StageGroups, EachStatementHasItsOwnOffset)
{
    // Names mapped to their offset from the model's first group. The configurations switch whole
    // blocks on and off: KT_Eqn3 must be in group 2 both in the plain run, where KT_Eqn1 and
    // KT_Eqn2 are not expected, and in the external run, where they fill group 1.
    const std::vector<std::pair<ModelConfig, std::map<std::string, int>>> runs{
        {Cfg("plain", AB, {}),
         {{"KT_Eqn3", 2}, {"KT_Eqn4", 3}, {"KT_Eqn8", 3}, {"KT_Eqn19", 4}, {"KT_Eqn20", 5}, {"KT_Eqn95", 58}, {"KT_Eqn96", 58},
          {"KT_Eqn97", 59}, {"KT_Eqn115", 60}, {"KT_Eqn147", 62}, {"KT_Eqn148", 63}, {"KT_Eqn150", 64}, {"KT_Eqn151", 65},
          {"KT_Eqn155", 66}, {"KT_Eqn157", 67}, {"KT_Eqn161", 71}, {"KT_Eqn191", 101}, {"KT_Eqn244", 102}, {"KT_Eqn246", 102},
          {"KT_Eqn247", 103}}},
        {Cfg("subcooled two liquids, mass fractions", AB,
             {{"SCOPT", "Reflux"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"EVALUATEMASSFRACTIONS", "Yes"}}),
         {{"KT_Eqn55", 18}, {"KT_Eqn56", 19}, {"KT_Eqn57", 20}, {"KT_Eqn61", 24}, {"KT_Eqn65", 28}, {"KT_Eqn142", 61}}},
        {Cfg("subcooled", AB, {{"SCOPT", "Reflux"}}), {{"KT_Eqn44", 7}, {"KT_Eqn48", 11}}},
        {Cfg("subcooled free water", AB, {{"SCOPT", "Reflux"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
         {{"KT_Eqn66", 29}, {"KT_Eqn76", 39}}},
        {Cfg("decanter", AB, {{"DECONE", "1"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}), {{"KT_Eqn77", 40}, {"KT_Eqn85", 48}}},
        {Cfg("decanter free water", AB, {{"DECONE", "1"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
         {{"KT_Eqn86", 49}, {"KT_Eqn94", 57}}},
        {Cfg("external", AB, {{"ISEXTERNAL", "true"}}), {{"KT_Eqn1", 1}, {"KT_Eqn2", 1}, {"KT_Eqn3", 2}}},
        {Cfg("murphree", AB, {{"EFFTYPE", "Murphree"}}), {{"KT_Eqn36", 6}}},
        {Cfg("panels with feeds", AB, {{"NHYPASS", "1"}, {"ONS", "{F1}"}}, kFeed),
         {{"KT_Eqn152", 65}, {"KT_Eqn153", 65}, {"KT_Eqn254", 103}, {"KT_Eqn258", 103}, {"KT_Eqn267", 104}, {"KT_Eqn269", 106},
          {"KT_Eqn272", 109}, {"KT_Eqn273", 110}, {"KT_Eqn276", 110}}},
    };
    for (auto& [config, groups] : runs) {
        ModelRun r(kModel, config);
        ASSERT_TRUE(r.ok()) << r.error;
        Early e = EarlyLines(r);
        // A name that was not stated reads as group 0. The expected offsets start at 1, so a
        // missing statement fails here too.
        for (auto& [name, k] : groups) EXPECT_EQ(e.group[name], k) << config.what << ": " << name;
    }
}

// The fourteen tray and fifteen packing couplings, one group each, sub-model side first.
TEST(StageGroups, FloodingCouplingsOnePerGroup)
{
    // Each tuple holds the NHYPASS value, the first and last equation number and the offset of the
    // first. The trays fill groups 72 to 85 and the packing 86 to 100, so the two blocks meet
    // without overlapping, and KT_Eqn191 follows in group 101.
    for (auto [passes, first, last, offset] : {std::tuple{"0", 162, 175, 72}, std::tuple{"7", 176, 190, 86}}) {
        ModelRun r(kModel, Cfg("flooding", AB, {{"FLOOD_CALC", "Yes"}, {"NHYPASS", passes}}));
        ASSERT_TRUE(r.ok()) << r.error;
        Early e = EarlyLines(r);
        for (int n = first; n <= last; ++n) {
            const std::string name = "KT_Eqn" + std::to_string(n);
            EXPECT_EQ(e.count[name], 1) << name;
            // Equation numbers and offsets rise together. KT_Eqn172 gives 72 + 172 - 162 = 82, the
            // same g+82 as in the full line checked below.
            EXPECT_EQ(e.group[name], offset + n - first) << name;
        }
    }
    ModelRun r(kModel, Cfg("tray", AB, {{"FLOOD_CALC", "Yes"}}));
    // Compares the whole line, which fixes the operand order as well: the sub-model's variable
    // comes first and the stage's second. Swapping them would turn the sign of the residual while
    // leaving the counts and groups above unchanged.
    EXPECT_EQ(Line(r, "KT_Eqn172"), "KT_Eqn172 g+82: Minus TRAY_FLOOD(1).ACTIVE_AREA STAGEAREA");
    EXPECT_EQ(Line(r, "KT_Eqn164"), "KT_Eqn164 g+74: Minus TRAY_FLOOD(1).FV_IN FV_HYT");
}

// The names of one group's instances, in index order.
std::vector<std::string> GroupNames(const ModelRun& r, int k)
{
    std::vector<std::string> out;
    std::istringstream in(OwnBlock(r));
    std::string line;
    // The leading blank is taken off again before the comparison, which then works on "g+60".
    const std::string g = " g+" + std::to_string(k);
    while (std::getline(in, line)) {
        if (line.rfind("eq ", 0) != 0 && line.rfind("proc ", 0) != 0) continue;
        std::istringstream words(line);
        std::string kind, index, name, group;
        words >> kind >> index >> name >> group;
        // Compares the complete word, so group 10 does not pick up group 103. Both spellings are
        // accepted because equation lines put a colon after the group and procedure lines do not.
        if (group == g.substr(1) + ":" || group == g.substr(1)) out.push_back(name.substr(0, name.find('[')));
    }
    return out;
}

// Two liquids: 16 + 2n rows in +60 (two more with subcooling); four panels: the backup fractions
// before the flooding factors.
TEST(StageGroups, TwoLiquidRowsAndTheFourPanelOrder)
{
    // The row counts follow 16 + 2n: no components give 16, three give 22, and three with
    // subcooling give 24. The empty list shows that the 16 do not depend on the components.
    for (auto [comps, scopt, rows] : {std::tuple{std::vector<std::string>{}, "None", 16},
                                      std::tuple{std::vector<std::string>{"A", "B", "C"}, "None", 22},
                                      std::tuple{std::vector<std::string>{"A", "B", "C"}, "Reflux", 24}}) {
        ModelRun r(kModel, Cfg("two liquids", comps, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"SCOPT", scopt}}));
        ASSERT_TRUE(r.ok()) << r.error;
        // GroupNames returns one entry per row, so its size is the number of rows in the group.
        // The cast avoids comparing a signed with an unsigned number.
        EXPECT_EQ(GroupNames(r, 60).size(), static_cast<size_t>(rows)) << comps.size() << " " << scopt;
    }
    // One component is enough, since the repeats in this group come from the panels.
    ModelRun r(kModel, Cfg("four panels", {"A"}, {{"NHYPASS", "4"}, {"STAGENUMBER", "2"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<std::string> expected{"KT_Eqn191", "KT_Eqn193"};
    // Appends the name n times. The count and the name have different types, so the call picks the
    // vector's "n copies" overload and not the one taking two iterators.
    auto times = [&](const char* name, int n) { expected.insert(expected.end(), n, name); };
    times("KT_Eqn201", 4);
    times("KT_Eqn202", 1);
    times("KT_Eqn203", 4);
    times("KT_Eqn204", 1);
    // Three rows for four panels, because each ties a panel to its neighbour. The names around it
    // with a 4 have one row per panel.
    times("KT_Eqn205", 3);
    times("KT_Eqn206", 4);
    for (const char* n : {"KT_Eqn228", "KT_Eqn229", "KT_Eqn230", "KT_Eqn231"}) times(n, 1);
    // The four backup fractions must come before KT_Eqn233 and what follows. Comparing counts
    // would miss a change of that order, so the complete sequence is compared below.
    times("KT_Eqn232", 4);
    for (const char* n : {"KT_Eqn233", "KT_Eqn234", "KT_Eqn235", "KT_Eqn236", "KT_Eqn237", "KT_Eqn238"}) times(n, 1);
    EXPECT_EQ(GroupNames(r, 101), expected);
}

// The distillate connections of an external condenser: each when its port is connected, in
// group +1 of both passes, under its label.
TEST(StageGroups, DistillateConnectionsByPort)
{
    // The loop variable is a pair of bits: 1 connects OUT_VD and 2 connects OUT_LD. The values 0
    // to 3 therefore cover neither, each alone and both.
    for (int ports = 0; ports < 4; ++ports) {
        // VAPDRAW and LIQDRAW are connected in each round, so the rounds differ only in the two
        // OUT ports.
        Connections conns{{"VAPDRAW", {"V1"}}, {"LIQDRAW", {"L1"}}};
        if (ports & 1) conns.push_back({"OUT_VD", {"D1"}});
        if (ports & 2) conns.push_back({"OUT_LD", {"D2"}});
        ModelRun r(kModel, Cfg("external", {"A"}, {{"ISEXTERNAL", "true"}}, conns));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.problems(), "");
        std::vector<std::string> counted, stated;
        // The journal is global and also records other models and groups. The filter keeps events
        // of the top model in its second group, the one at offset 1.
        for (const kt::Event& e : kt::GetJournal().events) {
            if (e.model != r.model() || e.a != r.top().groupBase + 1) continue;
            // The passes leave different kinds of event, one for announcing a connection and one
            // for stating it. Collecting them apart shows a connection that only one pass makes.
            if (e.kind == kt::Event::ConnectCount) counted.push_back(kt::sim::PathOf(e.obj, r.model()));
            if (e.kind == kt::Event::ConnectState) stated.push_back(kt::sim::PathOf(e.obj, r.model()));
        }
        // With both bits set DISTV must come before DISTL. The vectors are compared in order, so a
        // swap or a duplicate in either pass fails.
        std::vector<std::string> expected;
        if (ports & 1) expected.push_back("DISTV");
        if (ports & 2) expected.push_back("DISTL");
        EXPECT_EQ(counted, expected) << ports;
        EXPECT_EQ(stated, expected) << ports;
        // KT_Eqn2 stays in the same group whichever ports are connected, so the connections share
        // offset 1 with it and do not move it.
        EXPECT_EQ(EarlyLines(r).group["KT_Eqn2"], 1);
    }
}

// The counting pass announces each early group as often as the symbolic pass states in it,
// and a procedure call once for all its outputs.
TEST(StageGroups, CountingAnnouncesWhatTheSymbolicPassStates)
{
    // Three panels, flooding, a feed and a middle stage are combined so that one run fills many
    // groups, including those where several names and procedure calls share an offset.
    ModelRun r(kModel, Cfg("panels", AB, {{"NHYPASS", "3"}, {"FLOOD_CALC", "Yes"}, {"ONS", "{F1}"}, {"STAGENUMBER", "2"}}, kFeed));
    ASSERT_TRUE(r.ok()) << r.error;
    auto limits = GroupLimits(r);
    Early e = EarlyLines(r);
    // Adds up the instances of the names sharing a group. The totals count listing lines, so a
    // call with several outputs is too high by its outputs less one until it is corrected below;
    // for the ten outputs of KT_Eqn254 that is 10 - 1 = 9.
    std::map<int, int> stated;
    for (auto& [name, n] : e.count) stated[e.group[name]] += n;
    // Group +103 holds four calls: PHYDRA (10 outputs), two viscosities and the surface tension.
    stated[103] -= 9;
    // Group +65 holds a procedure call as well, KT_Eqn153, but it has a single output and so needs
    // no correction.
    stated[65] -= 0;
    // Only groups with at least one early statement are visited; a group announced but never
    // stated is not looked at here.
    for (auto& [k, n] : stated) EXPECT_EQ(limits[k], n) << "g+" << k;
}

// ---- token streams -----------------------------------------------------------------------------

TEST(StageTokens, PublishedForms)
{
    // The expected texts are in prefix form: an operator comes before its operands, and Sigma adds
    // terms up to its End. "Minus FV_INP VAPIN.F_EXT" is FV_INP - VAPIN.F_EXT. Sums over nothing
    // stay in the text as "Sigma End", so dropping an empty sum from a balance changes the
    // expected line even though its value stays the same.
    ExpectLines(kModel, {
        {Cfg("one component, feed, draw", {"A"}, {}, {{"FON", {"F1"}}, {"LIQDRAW", {"D1"}}}),
         {"KT_Eqn4 g+3: Minus Times $MC(\"A\") Divide 3600 TIMESCALER Plus Minus Minus Minus Minus Minus Minus Minus Minus Minus "
          "Plus Plus Minus Minus Plus Times LIQIN.F LIQIN.Z(\"A\") Times VAPIN.F VAPIN.Z(\"A\") Times LIQOUT.F LIQOUT.Z(\"A\") "
          "Times FV_OUT Y(\"A\") Sigma Times FON.CONNECTION(\"F1\").F FON.CONNECTION(\"F1\").Z(\"A\") End Sigma End "
          "Sigma Times LIQDRAW.CONNECTION(\"D1\").F LIQDRAW.CONNECTION(\"D1\").Z(\"A\") End Sigma End Sigma End Sigma End "
          "Sigma Times FL_OVER(\"D1\") LIQDRAW.CONNECTION(\"D1\").Z(\"A\") End Sigma End Sigma End Sigma End Sigma End RATE(\"A\")",
          "KT_Eqn8 g+3: Plus Plus Sigma End Sigma End Plus Plus Times Sigma FL_OVER(\"D1\") End HL Times Sigma End HV "
          "Plus Plus Sigma End Sigma End Plus Plus Times Sigma End HV Times $E Divide 3600 TIMESCALER Plus Times Sigma End HV "
          "Minus Times Sigma LIQDRAW.CONNECTION(\"D1\").F End HL Plus Plus Minus Minus Plus Plus Q QENV Plus Times LIQIN.F "
          "LIQIN.H Times VAPIN.F VAPIN.H Times LIQOUT.F LIQOUT.H Times FV_OUT HV Sigma Times FON.CONNECTION(\"F1\").F "
          "FON.CONNECTION(\"F1\").H End Sigma End",
          "KT_Eqn20 g+5: Plus E Minus Times Times UCF13 P V Plus Times MV HV Times ML HL",
          "KT_Eqn159 g+69: Minus 1.0 Times LIQOUT.V RHOL",
          "KT_Eqn195 g+101: Minus QL_OUT Times Times UEC7 L_WEIR Power Max Times Minus LEVEL_TRAY HT_WEIR UCF2 0 1.5",
          "KT_Eqn247 g+103: Plus P_DIFFV Minus Times Times C1 RHOML Times Times UEC1 LEVEL UCF8 P_DIFF"}},
        {Cfg("external", {"A"}, {{"ISEXTERNAL", "true"}}),
         {"KT_Eqn1 g+1: Minus FV_INP VAPIN.F_EXT", "KT_Eqn2 g+1: Plus -1.0 Times RHOVIN VAPIN.V"}},
        {Cfg("head, two liquids", {"A"}, {{"LIQUIDHEAD", "Yes"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
         {"KT_Eqn122 g+60: Plus BETA Plus -1.0 Divide LF2 Plus 1e-10 Plus LF1 LF2",
          "KT_Eqn149 g+64: Minus PHEAD Times Times RHOML UEC1 Times Plus VESHEAD LEVEL UCF8"}},
        {Cfg("three panels", {"A"}, {{"NHYPASS", "3"}}),
         {"KT_Eqn205 g+101: Minus Times LEVELPM(2) LEVELPM0(1) Times LEVELPM(1) LEVELPM0(2)",
          "KT_Eqn226 g+101: Minus HT_BACKUP_FRACM(1) Min 1.0 Divide HT_BACKUPM(1) HT"}},
        {Cfg("mixed vapour", {"A"}, {{"NHYPASS", "2"}, {"ONS", "{F1}"}, {"PUMPAB", "{F2}"}}, kTwoFeeds),
         {"KT_Eqn274 g+110: Minus Times Plus FV_HYT EPS Y_HYT(\"A\") Plus Plus Times Plus VAPIN.F EPS VAPIN.Z(\"A\") "
          "Sigma Times FV_ON(\"F1\") Y_ON(\"A\",\"F1\") End Sigma Times FON.CONNECTION(\"F2\").F FON.CONNECTION(\"F2\").Z(\"A\") End"}},
        {Cfg("reverse with above", {"A"}, {{"REVERSEFLOW", "true"}, {"LATESTVERSION", "12"}}, kAbove),
         {"KT_Eqn251 g+103: Minus DP_RHO Plus Divide Times Max 0 P_DIFFV RHOVIN C0 Divide Times Min 0 Plus P_DIFF Times "
          "Times C1 RHOML Times Times UEC1 LEVEL UCF8 RHOV Times C0 REV_COF"}},
    });
    // Each panel's fraction reads its own backup.
    ModelRun r(kModel, Cfg("three panels", {"A"}, {{"NHYPASS", "3"}}));
    // The instance argument counts from zero, so 2 picks the third row, and that row must use
    // index 3 on both sides.
    EXPECT_EQ(Line(r, "KT_Eqn226", 2), "KT_Eqn226 g+101: Minus HT_BACKUP_FRACM(3) Min 1.0 Divide HT_BACKUPM(3) HT");
}

// One conditional per component, each frame after its THEN equation, the ELSE on its index.
TEST(StageTokens, BottomStageConditionalFrames)
{
    // Two feeds on the bottom stage select the conditional form, and two components give two
    // complete conditionals, which shows whether the frames are kept apart.
    ModelRun r(kModel, Cfg("bottom", AB, {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", "3"}, {"ONS", "{F1,F2}"}}, kTwoFeeds));
    ASSERT_TRUE(r.ok()) << r.error;
    // Collects the equations of group 6 together with the "if" lines in listing order. Frame lines
    // carry no group, so they are recognised by their prefix.
    std::vector<std::string> frame;
    std::istringstream in(OwnBlock(r));
    std::string line;
    while (std::getline(in, line))
        if (line.find(" g+6:") != std::string::npos || line.rfind("if ", 0) == 0) frame.push_back(line);
    // The same sum stands in the THEN equation and in the condition, so the text is built once.
    const std::string sum = "Sigma FV_ON(\"F1\") FV_ON(\"F2\") End";
    // Builds the three expected lines for one component at a given equation index.
    auto eqs = [&](int i, const char* c) {
        const std::string yin = "PFLASH2(1).YIN(\"" + std::string(c) + "\")";
        const std::string y1 = "Y_ON(\"" + std::string(c) + "\",\"F1\")", y2 = "Y_ON(\"" + std::string(c) + "\",\"F2\")";
        const std::string n = std::to_string(i);
        // The THEN and the ELSE equation carry the same index, and the frame names it as both
        // first and last. Only one branch applies at a time, so the pair takes a single place in
        // the system.
        return std::vector<std::string>{
            "eq " + n + " KT_Eqn26 g+6: Minus Times " + yin + " " + sum + " Sigma Times FV_ON(\"F1\") " + y1 +
                " Times FV_ON(\"F2\") " + y2 + " End",
            "if KT_If27 depth=1 first=" + n + " last=" + n + ": Gt " + sum + " EPS",
            "eq " + n + " KT_Eqn28 g+6: Minus Times NONS " + yin + " Sigma " + y1 + " " + y2 + " End"};
    };
    // A takes index 7 and B index 8. If the ELSE equation took an index of its own, B would start
    // at 9.
    auto expected = eqs(7, "A");
    for (auto& l : eqs(8, "B")) expected.push_back(l);
    EXPECT_EQ(frame, expected);
}

// ---- procedure calls ---------------------------------------------------------------------------

TEST(StageCalls, KeysFlagsAndOutputs)
{
    // Each entry is the output's name, the key of the call and its flag, in the order of the
    // listing. Outputs of one call repeat its key and flag, as the ten lines of KT_Eqn254 show.
    const std::vector<std::pair<ModelConfig, std::vector<CallSite>>> runs{
        {Cfg("tray", {"A"}, {{"EVALUATEMASSFRACTIONS", "Yes"}}),
         {{"KT_Eqn95[1]", 197774392, 0}, {"KT_Eqn142[1_1]", 197795808, 0}, {"KT_Eqn246[1]", 197849264, 1},
          {"KT_Eqn248[1]", 197851168, 0}}},
        {Cfg("packing, vessel two liquids", {"A"},
             {{"NHYPASS", "7"}, {"FLOOD_CALC", "Yes"}, {"STAGETYPE", "1"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
         {{"KT_Eqn95[1]", 197774392, 0}, {"KT_Eqn242[1]", 197845896, 0}, {"KT_Eqn243[1]", 197846880, 0},
          {"KT_Eqn248[1]", 197851168, 0}, {"KT_Eqn253[1]", 197856376, 1}}},
        {Cfg("panels, feeds", {"A"}, {{"NHYPASS", "1"}, {"ONS", "{F1}"}}, kFeed),
         [] {
             // The list is built by a lambda called on the spot, because a braced list cannot hold
             // the loop for the ten outputs.
             std::vector<CallSite> s{{"KT_Eqn95[1]", 197774392, 0}, {"KT_Eqn153[1]", 197802248, 0}, {"KT_Eqn246[1]", 197849264, 1}};
             for (int i = 1; i <= 10; ++i) s.emplace_back("KT_Eqn254[" + std::to_string(i) + "]", 197859008, 0);
             s.emplace_back("KT_Eqn255[1]", 197859664, 1);
             // With a feed the vapour viscosity call is KT_Eqn257; the run without feeds below has
             // KT_Eqn256 in this place.
             s.emplace_back("KT_Eqn257[1]", 197861296, 1);
             s.emplace_back("KT_Eqn258[1]", 197862232, 1);
             return s;
         }()},
        {Cfg("panels", {"A"}, {{"NHYPASS", "1"}}),
         {{"KT_Eqn95[1]", 197774392, 0}, {"KT_Eqn153[1]", 197802248, 0}, {"KT_Eqn246[1]", 197849264, 1},
          {"KT_Eqn254[1]", 197859008, 0}, {"KT_Eqn254[2]", 197859008, 0}, {"KT_Eqn254[3]", 197859008, 0},
          {"KT_Eqn254[4]", 197859008, 0}, {"KT_Eqn254[5]", 197859008, 0}, {"KT_Eqn254[6]", 197859008, 0},
          {"KT_Eqn254[7]", 197859008, 0}, {"KT_Eqn254[8]", 197859008, 0}, {"KT_Eqn254[9]", 197859008, 0},
          {"KT_Eqn254[10]", 197859008, 0}, {"KT_Eqn255[1]", 197859664, 1}, {"KT_Eqn256[1]", 197860512, 1},
          {"KT_Eqn258[1]", 197862232, 1}}},
    };
    for (auto& [config, sites] : runs) {
        ModelRun r(kModel, config);
        ASSERT_TRUE(r.ok()) << r.error;
        std::vector<CallSite> early;
        for (auto& s : CallSites(r)) {
            // Drops the six letters of "KT_Eqn" and reads up to the bracket, so "KT_Eqn95[1]"
            // gives 95.
            const int n = std::stoi(std::get<0>(s).substr(6));
            // Selects by equation number, where EarlyLines selects by group. KT_Eqn276 is the
            // highest early number in these tests, and it stands in group 110.
            if (n <= 276) early.push_back(s);
        }
        EXPECT_EQ(early, sites) << config.what;
    }
}

TEST(StageCalls, ListsAndSolverInputs)
{
    // Procedure lines show the output and the inputs by name. A component list is written out one
    // by one in the order of the set, so the second output of KT_Eqn142 belongs to B. HT_BACKUPD
    // is output 10 of KT_Eqn254, which the fake routine test relies on.
    ExpectLines(kModel, {
        {Cfg("panels", AB, {{"NHYPASS", "1"}, {"EVALUATEMASSFRACTIONS", "Yes"}}),
         {"KT_Eqn142[1_2] g+61 XR55IF_spmolweights: out MWC(\"B\")",
          "KT_Eqn153[1] g+65 XR55IF_spphasefac: out ZFACTOR in VAPIN.F F_FAC",
          "KT_Eqn254[10] g+103 XR55IF_sphydr: out HT_BACKUPD in DIAM P FL_HYT FV_HYT RHOL RHOVHYT MWL MWVHYT VISCL VISCVHYT SURFL",
          "KT_Eqn256[1] g+103 XR55IF_spvisc_vap: out VISCVHYT in VAPIN.T VAPIN.P VAPIN.Z(\"A\") VAPIN.Z(\"B\")",
          "KT_Eqn258[1] g+103 XR55IF_spsurf_tensy: out SURFL in T P X(\"A\") X(\"B\") Y(\"A\") Y(\"B\")"}},
        {Cfg("vessel", AB, {}),
         {"KT_Eqn246[1] g+102 XR55IF_splimit: out RATIO_FV_IN in RATIO_FV_INX"}},
    });
}

// A name in LIQDRAWS that is no connection of LIQDRAW: the component balances skip its overflow,
// the energy balance keeps it.
TEST(StageTokens, StrayDrawNameOnlyInTheEnergyBalance)
{
    // LIQDRAWS names D1 and ZZ while LIQDRAW has only D1, so the set and the port disagree on
    // purpose. The run must still finish without problems.
    ModelRun r(kModel, Cfg("stray", {"A"}, {{"LIQDRAWS", "{D1,ZZ}"}}, {{"LIQDRAW", {"D1"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    const std::string balance = Line(r, "KT_Eqn4"), energy = Line(r, "KT_Eqn8");
    EXPECT_NE(balance.find("Sigma Times FL_OVER(\"D1\") LIQDRAW.CONNECTION(\"D1\").Z(\"A\") End"), std::string::npos) << balance;
    // Looks for ZZ anywhere in the line, so neither its overflow nor its connection may appear in
    // the component balance.
    EXPECT_EQ(balance.find("ZZ"), std::string::npos) << balance;
    EXPECT_NE(energy.find("Times Sigma FL_OVER(\"D1\") FL_OVER(\"ZZ\") End HL"), std::string::npos) << energy;
}

// ---- evaluation --------------------------------------------------------------------------------

TEST(StageResiduals, HydraulicsAsPublished)
{
    {
        // A 1 m weir with a 0.02 m crest: 0.2104 * 20^1.5 with the crest in mm.
        ModelRun r(kModel, Cfg("weir", {"A"}, {{"FLOOD_CALC", "Yes"}}));
        // The first list balances the equations; the Check entries each move one value the named
        // residual reads. The crest is 0.07 - 0.05 = 0.02 m, or 20 mm, and the weir is 1 m long,
        // so the flow is 0.2104 * 20^1.5, about 18.82.
        ExpectBalanced(r,
                       {{"L_WEIR", "1"}, {"LEVEL_TRAY", "0.07"}, {"HT_WEIR", "0.05"}, {"QL_OUT", Num(0.2104 * std::pow(20.0, 1.5))}},
                       {Check("KT_Eqn195", {{"HT_WEIR", "0.04"}})}, 1e-9);
        EXPECT_NEAR(0.2104 * std::pow(20.0, 1.5), 18.82, 0.01);
        // A level below the weir gives no flow.
        r.Values({{"LEVEL_TRAY", "0.03"}, {"QL_OUT", "0"}});
        // The crest would be 0.03 - 0.05 = -0.02 m. The Max in KT_Eqn195 cuts it to 0 before the
        // power is taken; a negative base with the exponent 1.5 has no real value and would give
        // NaN.
        EXPECT_NEAR(r.Residual("KT_Eqn195"), 0.0, 1e-15);
    }
    {
        // 36 through 0.1 m2 loses 1.2747e-8 * 360^2 m; 0.01 over 800 * 9.80665 * 1e-5 adds 0.1275 m.
        ModelRun r(kModel, Cfg("downcomer", {"A"}, {{"FLOOD_CALC", "Yes"}}));
        // The velocity term is 36 / 0.1 = 360, and 1.2747e-8 * 129600 gives about 0.00165 m.
        const double loss = 1.2747e-8 * 360.0 * 360.0;
        // Adds the pressure head, the level on the tray and the loss: 0.1275 + 0.07 + 0.0017 is
        // about 0.199 m. At a spacing of 0.5 m that makes a fraction of about 0.40, below the cap
        // of 1.
        const double backup = 0.01 / (800 * 9.80665 * 1e-5) + 0.07 + loss;
        EXPECT_NEAR(loss, 1.652e-3, 1e-6);
        ExpectBalanced(r,
                       {{"QL_OUT", "36"}, {"DCE_AREA", "0.1"}, {"HT_DOWNCOMER", Num(loss)}, {"P_DIFF", "0.01"}, {"RHOML", "800"},
                        {"LEVEL_TRAY", "0.07"}, {"HT_BACKUP", Num(backup)}, {"HT", "0.5"}, {"HT_BACKUP_FRAC", Num(backup / 0.5)}},
                       {Check("KT_Eqn197", {{"QL_OUT", "37"}}), Check("KT_Eqn198", {{"P_DIFF", "0.02"}}),
                        Check("KT_Eqn199", {{"HT", "0.6"}})});
        // A negative pressure difference adds nothing.
        r.Values({{"P_DIFF", "-0.5"}, {"HT_BACKUP", Num(0.07 + loss)}, {"QL_OUT", "36"}});
        // The expected backup is only 0.07 plus the loss, about 0.0717 m. If the negative
        // difference were not cut off at zero, the pressure term would pull the backup far below
        // zero.
        EXPECT_NEAR(r.Residual("KT_Eqn198"), 0.0, 1e-12);
    }
    {
        // Backups 0.2 and 0.1 at a spacing of 0.5: each panel its own fraction, 0.4 and 0.2.
        ModelRun r(kModel, Cfg("panels", {"A"}, {{"NHYPASS", "3"}}));
        // The third panel shows the cap: 0.9 / 0.5 is 1.8, limited to 1. Its check has to move the
        // backup to 0.3, since a value still above 0.5 would leave the fraction at 1 and the
        // residual unmoved. The single HT_BACKUP_FRAC matches the largest of the three.
        ExpectBalanced(r,
                       {{"HT", "0.5"}, {"HT_BACKUPM(1)", "0.2"}, {"HT_BACKUPM(2)", "0.1"}, {"HT_BACKUPM(3)", "0.9"},
                        {"HT_BACKUP_FRACM(1)", "0.4"}, {"HT_BACKUP_FRACM(2)", "0.2"}, {"HT_BACKUP_FRACM(3)", "1"},
                        {"HT_BACKUP_FRAC", "1"}},
                       {Check("KT_Eqn226", 0, {{"HT_BACKUPM(1)", "0.25"}}), Check("KT_Eqn226", 1, {{"HT_BACKUPM(2)", "0.15"}}),
                        Check("KT_Eqn226", 2, {{"HT_BACKUPM(3)", "0.3"}}), Check("KT_Eqn227", {{"HT_BACKUP_FRACM(3)", "0.5"}})});
    }
    {
        // The head of the liquid on the top stage; the orifice law of the older version.
        ModelRun r(kModel, Cfg("head", {"A"}, {{"LIQUIDHEAD", "Yes"}}));
        // The head is 800 * 9.80665 * (1.5 + 0.5) * 1e-5, about 0.157. C0 is chosen to balance the
        // orifice law, whose right side is the flow times the flow plus 1e-5; that small term must
        // be in the expected value too.
        ExpectBalanced(r,
                       {{"RHOML", "800"}, {"VESHEAD", "1.5"}, {"LEVEL", "0.5"}, {"PHEAD", Num(800 * 9.80665 * 2.0 * 1e-5)},
                        {"P_DIFFVP", "0.02"}, {"RHOVIN", "0.05"}, {"FV_INP", "10"}, {"C0", Num(0.02 * 0.05 / (10 * (10 + 1e-5)))}},
                       {Check("KT_Eqn149", {{"LEVEL", "0.6"}}), Check("KT_Eqn249", {{"FV_INP", "11"}})});
    }
}

// The hydraulic liquid flow of a middle tray never falls below 1e-07.
TEST(StageResiduals, HydraulicLiquidFlowFloor)
{
    // The flow is the liquid out plus the draw less the weeping: 3 + 2 - 1 = 4.
    ModelRun r(kModel, Cfg("panels", {"A"}, {{"NHYPASS", "2"}, {"STAGENUMBER", "2"}}, {{"LIQDRAW", {"D1"}}}));
    ExpectBalanced(r, {{"LIQOUT.F", "3"}, {"LIQDRAW.CONNECTION(D1).F", "2"}, {"FL_WEEP", "1"}, {"FL_HYT", "4"}},
                   {Check("KT_Eqn261", {{"FL_WEEP", "0.5"}})});
    r.Values({{"FL_WEEP", "9"}, {"FL_HYT", "1e-07"}});
    // The sum is now 3 + 2 - 9 = -4, so the floor applies. The tolerance is far below 1e-07; a
    // looser one, such as 1e-6, would also accept a flow of zero.
    EXPECT_NEAR(r.Residual("KT_Eqn261"), 0.0, 1e-20);
}

TEST(StageResiduals, EnergyMixingRulesAndSplit)
{
    {
        // U = H - PV, with UCF13 0.0001.
        ModelRun r(kModel, Cfg("energy", {"A"}, {}));
        // The terms are 2 * -50 = -100, 8 * -100 = -800 and 0.0001 * 2 * 3 = 0.0006, so E is
        // -900.0006. The pressure term is tiny beside the others; moving P to 5 shifts the
        // residual by only 0.0009. UCF13 is not set here and comes from the model.
        ExpectBalanced(r,
                       {{"MV", "2"}, {"HV", "-50"}, {"ML", "8"}, {"HL", "-100"}, {"P", "2"}, {"V", "3"},
                        {"E", Num(2 * -50.0 + 8 * -100.0 - 0.0001 * 2 * 3)}},
                       {Check("KT_Eqn20", {{"P", "5"}})});
    }
    {
        // Two liquids: density and volume mixing rules; BETA 1 without any liquid.
        ModelRun r(kModel, Cfg("two liquids", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}));
        // The split agrees with the phase fractions set below: 0.2 / (0.2 + 0.6) = 0.25.
        const double beta = 0.25, rho1 = 10, rho2 = 40;
        // Volumes add, not densities: 0.25 / 10 + 0.75 / 40 = 0.04375, so the density is about
        // 22.86. Averaging the densities would give 32.5. The total volume below follows the same
        // rule: 10 * (0.02 + 0.015 + 0.4) = 4.35.
        const double rhol = 1 / (beta / rho1 + (1 - beta) / rho2);
        ExpectBalanced(r,
                       {{"BETA", Num(beta)}, {"RHOL1", Num(rho1)}, {"RHOL2", Num(rho2)}, {"RHOL", Num(rhol)}, {"M", "10"},
                        {"LF1", "0.2"}, {"LF2", "0.6"}, {"VF", "0.2"}, {"RHOV", "0.5"},
                        {"V", Num(10 * (0.2 / rho1 + 0.6 / rho2 + 0.2 / 0.5))}},
                       {Check("KT_Eqn137", {{"RHOL2", "30"}}), Check("KT_Eqn141", {{"VF", "0.3"}})});
        r.Values({{"LF1", "0"}, {"LF2", "0"}, {"BETA", "1"}});
        // KT_Eqn122 amounts to BETA - 1 + LF2 / (1e-10 + LF1 + LF2). The small constant keeps the
        // divisor above zero when both liquids vanish, and the quotient 0 then leaves BETA at 1.
        EXPECT_NEAR(r.Residual("KT_Eqn122"), 0.0, 1e-15);
    }
}

// At a hand-built steady state the component balances vanish, and their sum is the total
// balance; the energy balance vanishes too. Moving one flow upsets them.
TEST(StageResiduals, SteadyStateBalances)
{
    ModelRun r(kModel, Cfg("steady", AB, {}, {{"FON", {"F1"}}}));
    // In and out agree: 10 + 20 + 5 = 15 + 20 in total. Component A has 3 + 12 + 2.5 = 17.5 in and
    // 7.5 + 10 out, and B has 7 + 8 + 2.5 = 17.5 on both sides. For the energy, -1000 - 1000 - 400
    // equals -1350 - 1050. HV is -52.5 to make this close, so changing a flow or an enthalpy here
    // means working it out again.
    const Pairs state{{"LIQIN.F", "10"}, {"LIQIN.Z(A)", "0.3"}, {"LIQIN.Z(B)", "0.7"}, {"VAPIN.F", "20"},
                      {"VAPIN.Z(A)", "0.6"}, {"VAPIN.Z(B)", "0.4"}, {"FON.CONNECTION(F1).F", "5"},
                      {"FON.CONNECTION(F1).Z(A)", "0.5"}, {"FON.CONNECTION(F1).Z(B)", "0.5"}, {"LIQOUT.F", "15"},
                      {"LIQOUT.Z(A)", "0.5"}, {"LIQOUT.Z(B)", "0.5"}, {"FV_OUT", "20"}, {"Y(A)", "0.5"}, {"Y(B)", "0.5"},
                      {"RATE(A)", "0"}, {"RATE(B)", "0"}, {"Q", "0"}, {"QENV", "0"}, {"LIQIN.H", "-100"}, {"VAPIN.H", "-50"},
                      {"FON.CONNECTION(F1).H", "-80"}, {"LIQOUT.H", "-90"}, {"HV", "-52.5"}, {"HL", "-90"}};
    ExpectBalanced(r, state,
                   {Check("KT_Eqn4", 0, {{"LIQIN.F", "11"}}), Check("KT_Eqn4", 1, {{"VAPIN.F", "21"}}),
                    Check("KT_Eqn8", {{"FON.CONNECTION(F1).F", "6"}})});
    // Sets the whole state again, so that the next step starts from the balanced values whatever
    // the checks moved.
    r.Values(state);
    r.Values({{"LIQIN.F", "12"}});
    // Two more moles of liquid in: the component residuals share them by the inlet's fractions.
    EXPECT_NEAR(r.Residual("KT_Eqn4", 0) + r.Residual("KT_Eqn4", 1), -2.0, 1e-9);
}

// The base library's routines, faked: each output from the inputs as declared, arrays in the
// order of their sets.
void LiquidViscosity(double* in, int* inDims, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*,
                     int*, double*, int*, int*, int*)
{
    // Weights each fraction by its position. With equal weights, fractions passed in the wrong
    // order would give the same result and go unnoticed.
    double mix = 0.0;
    // Offsets count from 1, hence the -1 for a C array. The length of the fractions comes from the
    // first dimension, not from a fixed two components.
    for (int j = 0; j < inDims[0]; ++j) mix += (j + 1) * in[inOffsets[2] - 1 + j];
    out[outOffsets[0] - 1] = in[inOffsets[0] - 1] + 10 * in[inOffsets[1] - 1] + mix;
}
// Takes two fraction lists, each with a length of its own, so that exchanging liquid and vapour
// turns the sign of the result.
void SurfaceTension(double* in, int* inDims, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*,
                    int*, double*, int*, int*, int*)
{
    double liquid = 0.0, vapour = 0.0;
    for (int j = 0; j < inDims[0]; ++j) liquid += (j + 1) * in[inOffsets[2] - 1 + j];
    for (int j = 0; j < inDims[1]; ++j) vapour += (j + 1) * in[inOffsets[3] - 1 + j];
    out[outOffsets[0] - 1] = liquid - vapour;
}
// Output k of the hydraulics is k times the diameter plus the pressure.
void Hydraulics(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
                double*, int*, int*, int*)
{
    // Each output is written through its own offset, so the ten need not lie next to each other.
    // With a diameter of 1.5 and a pressure of 2, outputs 1, 3 and 10 are 3.5, 6.5 and 17.
    for (int k = 0; k < 10; ++k) out[outOffsets[k] - 1] = (k + 1) * in[inOffsets[4] - 1] + in[inOffsets[5] - 1];
}

// The modes the calls are built with, and the component list where the class takes one.
TEST(StageCalls, ModesAndComponentLists)
{
    ModelRun r(kModel, Cfg("plain", AB, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Building a procedure needs the concrete class, and kModel names the model, so the cast fits
    // only while that name creates a KT_STAGE.
    auto& stage = *static_cast<KT_STAGE*>(r.model());
    // The procedures are different classes and are passed as temporaries, so the lambda takes any
    // type by forwarding reference.
    auto check = [&](const char* what, auto&& proc, int mode, bool list) {
        EXPECT_EQ(proc.Mode(), mode) << what;
        // A call without a component list must report a null name, not an empty one; the others
        // must report the stage's own list.
        EXPECT_EQ(proc.ComponentListName(), list ? stage.ComponentListName() : nullptr) << what;
    };
    check("PVTVOL", kt::MakeProcedure<KTProc_PVTVOL>(false, stage), 0, true);
    check("PMOLWEIGHTS", kt::MakeProcedure<KTProc_PMOLWEIGHTS>(false, stage), 0, true);
    check("PPHASEFAC", kt::MakeProcedure<KTProc_PPHASEFAC>(false, stage), 20, false);
    check("PLEVVES", kt::MakeProcedure<KTProc_PLEVVES>(false, stage), 0, false);
    check("PLIMIT", kt::MakeProcedure<KTProc_PLIMIT>(false, stage), 0, false);
    check("PVISC_LIQ", kt::MakeProcedure<KTProc_PVISC_LIQ>(false, stage), 0, true);
    check("PHYDRA", kt::MakeProcedure<KTProc_PHYDRA>(false, stage), 10, false);
    check("PVISC_VAP", kt::MakeProcedure<KTProc_PVISC_VAP>(false, stage), 0, true);
    check("PSURF_TENSY", kt::MakeProcedure<KTProc_PSURF_TENSY>(false, stage), 0, true);
}

TEST(StageCalls, FakeRoutinesThroughTheEvaluator)
{
    // The table of routines is shared by the tests in a process, so it is emptied before the fakes
    // go in and again at the end. Otherwise the fakes would stay in use in later tests.
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_spvisc_liq", LiquidViscosity);
    kt::RegisterRoutine("Vornel", "XR55IF_spsurf_tensy", SurfaceTension);
    // Hydraulics is overloaded here. The function pointer type expected by the parameter selects
    // the routine and not the settings helper.
    kt::RegisterRoutine("Corvane", "XR55IF_sphydr", Hydraulics);
    ModelRun r(kModel, Cfg("panels", AB, {{"NHYPASS", "1"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The expected values repeat the fakes' arithmetic: the viscosity is 50 + 10 * 2 + 0.25 + 2 *
    // 0.75 = 71.75 and the surface tension 1.75 - 1.4 = 0.35. P_DIFF, FLOOD_FACA and HT_BACKUPD
    // receive outputs 1, 3 and 10 of the hydraulics.
    r.Values({{"T", "50"}, {"P", "2"}, {"X(A)", "0.25"}, {"X(B)", "0.75"}, {"Y(A)", "0.6"}, {"Y(B)", "0.4"}, {"DIAM", "1.5"},
              {"VISCL", Num(50 + 20 + 0.25 + 2 * 0.75)}, {"SURFL", Num(0.25 + 1.5 - 0.6 - 0.8)}, {"P_DIFF", "3.5"},
              {"FLOOD_FACA", "6.5"}, {"HT_BACKUPD", "17"}});
    EXPECT_NEAR(r.Residual("KT_Eqn255[1]"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn258[1]"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn254[1]"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn254[3]"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn254[10]"), 0.0, 1e-12);
    r.Values({{"X(B)", "0.5"}});
    // X(B) falls by 0.25 and has weight 2, so the routine returns 71.25 while VISCL is still
    // 71.75. The residual of +0.5 also fixes the sign: the variable less the computed output.
    EXPECT_NEAR(r.Residual("KT_Eqn255[1]"), 0.5, 1e-12);
    kt::ClearRoutines();
}

// ---- failures ----------------------------------------------------------------------------------

bool Journalled(const ModelRun& r, const std::string& what)
{
    // Looks only at events of the top model's counting pass, between countBegin and countEnd, and
    // at those of kind Missing. The text may be in the message or in the path of the object
    // concerned, so both are searched.
    const auto& ev = kt::GetJournal().events;
    for (size_t i = r.top().countBegin; i < r.top().countEnd && i < ev.size(); ++i)
        if (ev[i].kind == kt::Event::Missing && (ev[i].text.find(what) != std::string::npos ||
                                                 kt::sim::PathOf(ev[i].obj, r.model()).find(what) != std::string::npos))
            return true;
    return false;
}

// What the configuration reaches does not exist: both passes fail, nothing leaks, the journal
// says what.
TEST(StageFailures, MissingElementsFailBothPasses)
{
    struct Case {
        ModelConfig config;
        // Text that a Missing event has to contain, either in its message or in the path of its
        // object.
        std::string named;
    };
    // In each case a set or an option leads to an element that was never created. The last one
    // asks for three panels while HYPASS holds only 1 and 3, so the rows have no LEVELPM for panel
    // 2.
    const std::vector<Case> cases{
        {Cfg("pumped feed that is no connection", AB, {{"NHYPASS", "2"}, {"ONS", "{F1}"}, {"PUMPAB", "{F1,ZZ}"}}, kFeed), "ZZ in PUMPAB"},
        {Cfg("true components with two liquids", AB, {{"TRUECOMPS", "Yes"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}), "PEFLASH2"},
        {Cfg("a user's panels", AB, {{"NHYPASS", "3"}, {"HYPASS", "{1,3}"}}), "LEVELPM"},
    };
    for (const Case& c : cases) {
        // Taken before the run exists. The inner block destroys the run before the count is read
        // again, so memory the run rightly holds while alive is not mistaken for a leak.
        const long long live = kt::GetAllocStats().live;
        {
            ModelRun r(kModel, c.config);
            // The run itself still succeeds. A missing element shows only in the results of the
            // two passes, which are -1, and in the listing's status line.
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.top().countResult, -1) << c.config.what;
            EXPECT_EQ(r.top().symbolicResult, -1) << c.config.what;
            EXPECT_NE(r.run->Listing().find("status count=-1 symbolic=-1\n"), std::string::npos) << c.config.what;
            EXPECT_TRUE(Journalled(r, c.named)) << c.config.what;
        }
        EXPECT_EQ(kt::GetAllocStats().live, live) << c.config.what;
    }
}

// A procedure object the allocator cannot supply fails the symbolic pass.
TEST(StageFailures, NoStorageForAProcedureObject)
{
    // The plain configuration is enough, because it already states procedure calls such as
    // KT_Eqn95.
    ExpectSymbolicFailsWithoutStorage(kModel, Cfg("plain", {"A"}, {}));
}

}  // namespace
