// The column stage's later statements (reactions, heat duty, draws, relief, feeds above and on the
// stage, the vapour outlet): groups, instances per configuration, token streams, procedure calls,
// numeric checks through the evaluator and the configurations that must fail.
#include "attachment_fixture.h"
#include "kt_procedure_base.h"
#include "kt_procedures.h"
#include "stage.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace kt_test;
using namespace attachment_test;

// Each model run in these tests builds this one model, so the configuration alone decides which
// statements appear. The expected numbers below therefore belong to option sets and not to
// different models.
const char* const kModel = "STAGE";
// Three components make a per-component statement show up as 3, which sets it apart from
// statements that run once or once per connection (1 or 2 in most rows).
const std::vector<std::string> ABC{"A", "B", "C"};

// The number n of "KT_Eqn<n>" (a procedure output's suffix ignored), 0 for other names.
int Ordinal(const std::string& name)
{
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test. A name that merely contains the text further on gives 0.
    if (name.rfind("KT_Eqn", 0) != 0) return 0;
    // The number starts at offset 6, the length of the prefix. Conversion stops at the first
    // character that is no digit, so "KT_Eqn285[1_1]" yields 285.
    return std::atoi(name.c_str() + 6);
}
// Both ends belong to the range. Names without the prefix have ordinal 0 and so fall outside it,
// which keeps foreign equations out of the counts without a separate test.
bool Later(const std::string& name) { return Ordinal(name) >= 277 && Ordinal(name) <= 577; }

// Instances of the later statements per base name (a procedure's outputs under their call's name).
std::map<std::string, int> LaterNames(const ModelRun& r)
{
    // A statement with no instance gets no entry at all. Readers must treat a missing key as zero,
    // as the table test does with find.
    std::map<std::string, int> out;
    // The name is cut at its bracket, so "KT_Eqn398[1]" and "KT_Eqn398[2]" add up to 2 under
    // "KT_Eqn398". Without a bracket the search returns npos and the whole name is kept.
    for (auto& [i, res] : r.Residuals())
        if (Later(res.first)) ++out[res.first.substr(0, res.first.find('['))];
    return out;
}
// Sums the per-name tallies, so each output of a procedure call counts as one. One liquid draw's
// KT_Eqn398 call contributes 2 here, not 1.
int LaterCount(const ModelRun& r)
{
    int n = 0;
    for (auto& [name, k] : LaterNames(r)) n += k;
    return n;
}

// The group offset on the listing line of an instance, -1 when there is none.
int GroupOf(const ModelRun& r, const std::string& name, int n = 0)
{
    // The last argument picks among instances of the same name, counted from 0. With the default
    // the first instance speaks for the statement, which is enough when all that is asked is the
    // statement's group.
    const std::string line = Line(r, name, n);
    size_t at = line.find(" g+");
    // The marker " g+" is three characters long, so the digits begin at its position plus 3. The
    // result is relative to the model's own group base, not an absolute group number.
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 3);
}

// The offset of statement 111: statement 145 is stated on every stage.
int Statement111(const ModelRun& r) { return GroupOf(r, "KT_Eqn524") - 34; }

// ---- groups ------------------------------------------------------------------------------------

TEST(StageLaterGroups, EachStatementTakesItsOwnGroup)
{
    // One connection on each of these ports gives every draw, relief and feed statement in the
    // list below something to loop over. With a port left open its statements would have no
    // listing line and their group would read as -1.
    const Connections ports{{"LIQDRAW", {"L1"}}, {"VAPDRAW", {"V1"}}, {"LIQ1DRAW", {"P1"}}, {"LIQ2DRAW", {"Q1"}},
                            {"RELIEF", {"R1"}},  {"FAB", {"S1"}},     {"FON", {"S2"}},      {"IN_HS", {"H1"}}};
    // The options are chosen together. Stage 2 of 5 is neither first nor last, which selects
    // KT_Eqn335 for the duty, POW(1).NR matches NR so the one reaction has its kinetics, and ONS
    // names the same S2 that is connected on FON.
    ModelRun r(kModel, Config("everything", AB,
                              {{"NR", "1"}, {"POW(1).NR", "1"}, {"RPHASE(1)", "V"}, {"ENVHTTRANS", "Yes"},
                               {"SCOPT", "Reflux"}, {"ONS", "{S2}"}, {"STAGENUMBER", "2"}, {"NSTAGE", "5"},
                               {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
                              ports));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    const int first = Statement111(r);
    // If KT_Eqn524 were not stated, GroupOf would return -1 and the offset would come out as -35.
    // Stopping here avoids a long list of misleading group mismatches below.
    ASSERT_GT(first, 0);
    // With the statements before these in place the offset is absolute.
    if (r.Count("KT_Eqn3") > 0) {
        // Offsets here are otherwise compared relative to statement 111. Only when an early
        // statement such as KT_Eqn3 is present can the position itself be pinned to 111.
        EXPECT_EQ(first, 111);
    }
    // Pairs an equation name with the number of the statement it belongs to. Several names may
    // share a number because they are parts of one statement: KT_Eqn285, KT_Eqn286 and KT_Eqn330
    // all sit in 117. Bracketed names address a single output of a procedure call.
    const std::vector<std::pair<std::string, int>> statements{
        {"KT_Eqn277", 111}, {"KT_Eqn278", 112},      {"KT_Eqn279", 113},    {"KT_Eqn285[1_1]", 117},
        {"KT_Eqn286", 117}, {"KT_Eqn330", 117},      {"KT_Eqn335[1]", 118}, {"KT_Eqn336", 118},
        {"KT_Eqn359", 119}, {"KT_Eqn367", 120},      {"KT_Eqn368", 120},    {"KT_Eqn370", 121},
        {"KT_Eqn372", 122}, {"KT_Eqn398[1]", 122},   {"KT_Eqn403[2]", 123}, {"KT_Eqn408", 123},
        {"KT_Eqn409[1]", 124}, {"KT_Eqn411", 124},   {"KT_Eqn424[2]", 125}, {"KT_Eqn438", 125},
        {"KT_Eqn439", 126}, {"KT_Eqn440", 127},      {"KT_Eqn441", 128},    {"KT_Eqn442", 129},
        {"KT_Eqn443", 130}, {"KT_Eqn444", 131},      {"KT_Eqn445", 132},    {"KT_Eqn446", 133},
        {"KT_Eqn452", 134}, {"KT_Eqn454", 135},      {"KT_Eqn476", 136},    {"KT_Eqn484[1]", 136},
        {"KT_Eqn498", 137}, {"KT_Eqn499", 138},      {"KT_Eqn500", 139},    {"KT_Eqn501", 140},
        {"KT_Eqn502", 141}, {"KT_Eqn503", 142},      {"KT_Eqn504", 143},    {"KT_Eqn508", 143},
        {"KT_Eqn513", 143}, {"KT_Eqn520", 144},      {"KT_Eqn524", 145},    {"KT_Eqn525", 146},
        {"KT_Eqn526", 147}, {"KT_Eqn532", 148},      {"KT_Eqn534", 149},    {"KT_Eqn556", 150},
        {"KT_Eqn565", 150}};
    // Turns a statement number into a group offset. KT_Eqn367 in statement 120 must lie at first +
    // 9, so a statement that took two groups, or none, would shift all the later ones and show up
    // here.
    for (auto& [name, k] : statements) EXPECT_EQ(GroupOf(r, name), first + k - 111) << name;
    // Statements 114 to 116 state nothing here; nothing takes their groups.
    for (int k : {114, 115, 116}) EXPECT_EQ(GroupLimits(r).count(first + k - 111), 0u) << k;
}

// ---- instances per configuration ---------------------------------------------------------------

struct LaterCase {
    // Carries the options and connections of the run as well as the text that names the row in
    // test names and failure output.
    ModelConfig config;
    int own;                           // instances of the later statements, -1: not checked
    std::map<std::string, int> names;  // instances per base name (0: not stated)
};
// GoogleTest prints a parameter through this operator when a case fails. Without it the output
// would be a dump of the struct's bytes instead of the row's description.
std::ostream& operator<<(std::ostream& os, const LaterCase& c) { return os << c.config.what; }

// L1 is neither the distillate's nor the reflux's name, so this draw takes the ordinary path
// through KT_Eqn398 whatever the subcooling options say.
const Connections kDrawL{{"LIQDRAW", {"L1"}}};

// A row lists just the names that its options decide, and a 0 asserts that a statement is absent.
// Counts multiply out from connections, outputs and components. With distl, REFLUX and x drawn and
// only the reflux subcooled, one draw takes KT_Eqn390 (2 outputs) and KT_Eqn391 (3 components),
// while the other two give KT_Eqn398 2 x 2 = 4 and KT_Eqn399 2 x 3 = 6. The one full total, 27 for
// the inner liquid draw, also catches statements that no row thought to name.
const std::vector<LaterCase> kCounts{
    // No reaction: one zero rate per component whatever the type, no hand-over.
    {Config("no reactions", ABC, {{"NR", "0"}, {"RTYPE", "USERREACTION"}}), -1,
     {{"KT_Eqn332", 3}, {"KT_Eqn277", 0}, {"KT_Eqn280", 0}, {"KT_Eqn313", 0}}},
    // A negative count: the kinetics exist (NR is not 0), the rates are zero (NR below 1).
    {Config("negative power law", ABC, {{"NR", "-1"}}), -1,
     {{"KT_Eqn277", 1}, {"KT_Eqn278", 1}, {"KT_Eqn279", 3}, {"KT_Eqn332", 3}, {"KT_Eqn283", 0}, {"KT_Eqn330", 0}}},
    {Config("power law by phases", ABC,
            {{"NR", "3"}, {"POW(1).NR", "3"}, {"RPHASE(1)", "V"}, {"RPHASE(2)", "l"}, {"RPHASE(3)", "S"}}),
     -1,
     {{"KT_Eqn283", 3}, {"KT_Eqn285", 3}, {"KT_Eqn286", 1}, {"KT_Eqn287", 1}, {"KT_Eqn288", 1}, {"KT_Eqn289", 3},
      {"KT_Eqn290", 1}, {"KT_Eqn293", 3}, {"KT_Eqn294", 0}, {"KT_Eqn298", 0}, {"KT_Eqn330", 1}, {"KT_Eqn331", 1},
      {"KT_Eqn332", 0}}},
    {Config("power law, two liquids", ABC,
            {{"NR", "2"}, {"POW(1).NR", "2"}, {"RPHASE(1)", "L1"}, {"RPHASE(2)", "L2"},
             {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     -1, {{"KT_Eqn283", 3}, {"KT_Eqn297", 3}, {"KT_Eqn301", 3}, {"KT_Eqn296", 1}}},
    {Config("power law, true components", ABC, {{"NR", "1"}, {"POW(1).NR", "1"}, {"TRUECOMPS", "Yes"}}), -1,
     {{"KT_Eqn284", 3}, {"KT_Eqn283", 0}}},
    {Config("user, mass and moles", ABC, {{"NR", "2"}, {"RTYPE", "USER"}, {"LHOLDBASIS", "2"}, {"VHOLDBASIS", "3"}}),
     -1,
     {{"KT_Eqn303", 1}, {"KT_Eqn307", 1}, {"KT_Eqn302", 0}, {"KT_Eqn305", 0}, {"KT_Eqn308", 1}, {"KT_Eqn309", 3},
      {"KT_Eqn330", 1}, {"KT_Eqn331", 1}}},
    {Config("user, basis outside the range", ABC, {{"NR", "1"}, {"RTYPE", "USER"}, {"LHOLDBASIS", "4"}}), -1,
     {{"KT_Eqn302", 0}, {"KT_Eqn303", 0}, {"KT_Eqn304", 0}, {"KT_Eqn305", 1}, {"KT_Eqn309", 3}}},
    {Config("user, true components", ABC, {{"NR", "1"}, {"RTYPE", "User"}, {"TRUECOMPS", "Yes"}}), -1,
     {{"KT_Eqn310", 3}, {"KT_Eqn311", 3}, {"KT_Eqn309", 0}}},
    {Config("user, free water", ABC, {{"NR", "1"}, {"RTYPE", "USER"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}), -1,
     {{"KT_Eqn312", 3}, {"KT_Eqn309", 0}}},
    {Config("user, liquid only", ABC, {{"NR", "1"}, {"RTYPE", "USER"}, {"VALIDPHASES", "Liquid-Only"}}), -1,
     {{"KT_Eqn302", 1}, {"KT_Eqn305", 1}, {"KT_Eqn308", 1}, {"KT_Eqn330", 1}, {"KT_Eqn331", 1}}},
    {Config("user reaction, total flow", ABC, {{"NR", "1"}, {"RTYPE", "USERREACTION"}, {"FLOWOPT", "Total"}}), -1,
     {{"KT_Eqn280", 1}, {"KT_Eqn282", 3}, {"KT_Eqn313", 3}, {"KT_Eqn314", 3}, {"KT_Eqn317", 1}, {"KT_Eqn316", 0},
      {"KT_Eqn318", 1}, {"KT_Eqn321", 1}, {"KT_Eqn323", 1}, {"KT_Eqn324", 0}, {"KT_Eqn330", 0}}},
    {Config("user reaction, other flow, two liquids", ABC,
            {{"NR", "1"}, {"RTYPE", "USERREACTION"}, {"FLOWOPT", "Neither"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     -1, {{"KT_Eqn316", 0}, {"KT_Eqn317", 0}, {"KT_Eqn318", 0}, {"KT_Eqn324", 1}, {"KT_Eqn327", 1}, {"KT_Eqn329", 1}}},
    // Heat duty: the bottom stage ramps the limited duty down.
    {Config("constant duty, bottom stage", AB, {{"HEATOPT", "CONSTANT DUTY"}, {"STAGENUMBER", "5"}, {"NSTAGE", "5"}}),
     -1, {{"KT_Eqn333", 1}, {"KT_Eqn334", 1}, {"KT_Eqn335", 0}, {"KT_Eqn336", 1}}},
    {Config("constant duty, inner stage", AB, {{"STAGENUMBER", "2"}, {"NSTAGE", "5"}}), -1,
     {{"KT_Eqn333", 0}, {"KT_Eqn335", 1}, {"KT_Eqn336", 1}, {"KT_Eqn369", 1}, {"KT_Eqn370", 0}}},
    {Config("unknown heat option", AB, {{"HEATOPT", "Radiant"}}), -1,
     {{"KT_Eqn336", 0}, {"KT_Eqn339", 0}, {"KT_Eqn358", 0}, {"KT_Eqn369", 1}}},
    {Config("lmtd", AB, {{"HEATOPT", "LMTD"}}), -1, {{"KT_Eqn340", 1}, {"KT_Eqn343", 1}, {"KT_Eqn344", 1}}},
    {Config("heat in, out open", AB, {}, Ports(1)), -1, {{"KT_Eqn359", 1}}},
    {Config("heat in and out", AB, {}, Ports(3)), -1, {{"KT_Eqn359", 0}, {"KT_Eqn360", 0}}},
    // Heat loss: a drum on stage 1, a sump on the last stage, the shell elsewhere.
    {Config("drum, elliptical", AB, {{"ENVHTTRANS", "Yes"}, {"STAGETYPE", "1"}, {"H_TYPE", "Elliptical"}}), -1,
     {{"KT_Eqn362", 1}, {"KT_Eqn367", 0}, {"KT_Eqn368", 1}, {"KT_Eqn369", 0}}},
    {Config("drum, other head", AB, {{"ENVHTTRANS", "Yes"}, {"STAGETYPE", "1"}, {"H_TYPE", "Conical"}}), -1,
     {{"KT_Eqn361", 0}, {"KT_Eqn362", 0}, {"KT_Eqn363", 0}, {"KT_Eqn367", 0}, {"KT_Eqn368", 1}}},
    {Config("one-stage column, sump", AB,
            {{"ENVHTTRANS", "Yes"}, {"STAGETYPE", "3"}, {"NSTAGE", "1"}, {"H_TYPE", "Hemispherical"}}),
     -1, {{"KT_Eqn363", 0}, {"KT_Eqn366", 1}}},
    {Config("stage 1 of type 3", AB, {{"ENVHTTRANS", "Yes"}, {"STAGETYPE", "3"}, {"NSTAGE", "5"}}), -1,
     {{"KT_Eqn364", 0}, {"KT_Eqn367", 1}}},
    {Config("subcooling", AB, {{"SCOPT", "reflux"}}), -1, {{"KT_Eqn370", 1}}},
    // Draws: an ordinary liquid draw on an inner stage adds 1 + 2 + n + 3.
    {Config("inner liquid draw", ABC, {{"STAGENUMBER", "2"}, {"NSTAGE", "5"}, {"HEATOPT", "Radiant"}}, kDrawL),
     // zero rates, no heat loss, the draw, the vapour outlet and inlet
     3 + 1 + 9 + 8 + 6,
     {{"KT_Eqn372", 1}, {"KT_Eqn398", 2}, {"KT_Eqn399", 3}, {"KT_Eqn400", 1}, {"KT_Eqn401", 1}, {"KT_Eqn402", 1}}},
    {Config("decanter distillate in capitals", ABC, {{"DECONE", "1"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
            {{"LIQDRAW", {"DISTL"}}}),
     -1,
     {{"KT_Eqn371", 1}, {"KT_Eqn373", 2}, {"KT_Eqn374", 2}, {"KT_Eqn375", 1}, {"KT_Eqn380", 1}, {"KT_Eqn381", 1},
      {"KT_Eqn386", 3}, {"KT_Eqn389", 1}, {"KT_Eqn382", 0}, {"KT_Eqn390", 0}, {"KT_Eqn398", 0}}},
    {Config("decanter distillate subcooled", ABC,
            {{"DECONE", "1"}, {"SCOPT", "Reflux-and-Distillate"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
            {{"LIQDRAW", {"distl"}}}),
     -1, {{"KT_Eqn382", 3}, {"KT_Eqn385", 1}, {"KT_Eqn386", 0}}},
    {Config("reflux subcooled, distillate not", ABC, {{"SCOPT", "Reflux"}}, {{"LIQDRAW", {"distl", "REFLUX", "x"}}}),
     -1, {{"KT_Eqn390", 2}, {"KT_Eqn391", 3}, {"KT_Eqn395", 1}, {"KT_Eqn398", 4}, {"KT_Eqn399", 6}}},
    {Config("both subcooled, true components", ABC, {{"SCOPT", "Reflux-and-Distillate"}, {"TRUECOMPS", "Yes"}},
            {{"LIQDRAW", {"distl", "reflux", "x"}}}),
     -1, {{"KT_Eqn390", 4}, {"KT_Eqn391", 0}, {"KT_Eqn392", 2}, {"KT_Eqn393", 6}, {"KT_Eqn394", 6}, {"KT_Eqn398", 2}}},
    {Config("decanter without the distillate's name", ABC, {{"DECONE", "1"}}, {{"LIQDRAW", {"reflux"}}}), -1,
     {{"KT_Eqn373", 0}, {"KT_Eqn398", 2}}},
    // An external condenser's distillate: the connection its statement makes on LIQDRAW bears the
    // port's name, which DISTL_NAME ("Out_LD") matches and the decanter's literal does not.
    {Config("external distillate subcooled", ABC, {{"ISEXTERNAL", "true"}, {"SCOPT", "Reflux-and-Distillate"}},
            {{"OUT_LD", {"D2"}}}),
     -1, {{"KT_Eqn390", 2}, {"KT_Eqn391", 3}, {"KT_Eqn398", 0}}},
    {Config("external distillate beside a decanter", ABC,
            {{"ISEXTERNAL", "true"}, {"DECONE", "1"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}, {{"OUT_LD", {"D2"}}}),
     -1, {{"KT_Eqn373", 0}, {"KT_Eqn398", 2}}},
    {Config("vapour and phase draws on the last stage", ABC,
            {{"STAGENUMBER", "4"}, {"NSTAGE", "4"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
            {{"VAPDRAW", {"V1", "V2"}}, {"LIQ1DRAW", {"P1"}}, {"LIQ2DRAW", {"Q1"}}}),
     -1,
     {{"KT_Eqn403", 4}, {"KT_Eqn404", 6}, {"KT_Eqn406", 2}, {"KT_Eqn409", 2}, {"KT_Eqn410", 1}, {"KT_Eqn411", 0},
      {"KT_Eqn420", 3}, {"KT_Eqn424", 2}, {"KT_Eqn425", 1}, {"KT_Eqn435", 3}}},
    {Config("phase draws with a decanter", ABC, {{"DECONE", "1"}, {"STAGENUMBER", "2"}, {"NSTAGE", "4"}},
            {{"LIQ1DRAW", {"P1"}}, {"LIQ2DRAW", {"Q1"}}}),
     -1, {{"KT_Eqn411", 1}, {"KT_Eqn416", 3}, {"KT_Eqn419", 1}, {"KT_Eqn426", 1}, {"KT_Eqn431", 3}}},
    {Config("relief, two connections", ABC, {}, {{"RELIEF", {"R1", "R2"}}}), -1,
     {{"KT_Eqn439", 2}, {"KT_Eqn440", 2}, {"KT_Eqn441", 6}, {"KT_Eqn445", 2}}},
    // Feeds above: the apparent split in two loops; true components in one.
    {Config("two feeds above", ABC, {{"STAGENUMBER", "2"}}, {{"FAB", {"S1", "S2"}}}), -1,
     {{"KT_Eqn446", 2}, {"KT_Eqn447", 2}, {"KT_Eqn452", 2}, {"KT_Eqn454", 2}, {"KT_Eqn457", 6}, {"KT_Eqn458", 6},
      {"KT_Eqn464", 2}, {"KT_Eqn498", 1}, {"KT_Eqn500", 3}, {"KT_Eqn504", 1}, {"KT_Eqn508", 3}, {"KT_Eqn512", 1},
      {"KT_Eqn513", 1}, {"KT_Eqn514", 0}}},
    {Config("feed above, true components", ABC, {{"TRUECOMPS", "Yes"}}, {{"FAB", {"S1"}}}), -1,
     {{"KT_Eqn448", 1}, {"KT_Eqn449", 3}, {"KT_Eqn450", 1}, {"KT_Eqn453", 1}, {"KT_Eqn446", 0}, {"KT_Eqn465", 1},
      {"KT_Eqn470", 3}}},
    {Config("feed above, free water, first stage", ABC, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}},
            {{"FAB", {"S1"}}}),
     -1, {{"KT_Eqn487", 1}, {"KT_Eqn491", 3}, {"KT_Eqn495", 1}, {"KT_Eqn503", 1}, {"KT_Eqn504", 1}, {"KT_Eqn508", 0},
          {"KT_Eqn513", 0}, {"KT_Eqn522", 3}, {"KT_Eqn520", 0}}},
    {Config("feed above, liquid only", ABC, {{"VALIDPHASES", "Liquid-Only"}}, {{"FAB", {"S1"}}}), -1,
     {{"KT_Eqn446", 1}, {"KT_Eqn454", 1}, {"KT_Eqn455", 0}, {"KT_Eqn476", 0}}},
    {Config("no feed above, inner stage", ABC, {{"STAGENUMBER", "3"}}), -1,
     {{"KT_Eqn498", 0}, {"KT_Eqn514", 1}, {"KT_Eqn515", 3}, {"KT_Eqn519", 1}, {"KT_Eqn520", 3}, {"KT_Eqn521", 1}}},
    {Config("reverse flow, hydraulics 1", ABC, {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}, {"NHYPASS", "1"}},
            {{"FAB", {"S1"}}}),
     -1, {{"KT_Eqn508", 3}, {"KT_Eqn512", 1}, {"KT_Eqn505", 0}}},
    // Feeds on the stage walk ONS itself.
    {Config("feeds on the stage", ABC, {{"ONS", "{S2,S3}"}}, {{"FON", {"S2", "S3"}}}), -1,
     {{"KT_Eqn526", 2}, {"KT_Eqn527", 2}, {"KT_Eqn532", 2}, {"KT_Eqn534", 2}, {"KT_Eqn537", 6}, {"KT_Eqn544", 2}}},
    {Config("feed on the stage, true components", ABC, {{"ONS", "{S2}"}, {"TRUECOMPS", "Yes"}}, {{"FON", {"S2"}}}), -1,
     {{"KT_Eqn528", 1}, {"KT_Eqn529", 3}, {"KT_Eqn533", 1}, {"KT_Eqn545", 1}, {"KT_Eqn550", 3}, {"KT_Eqn537", 0}}},
    {Config("connected feeds, ONS empty", ABC, {}, {{"FON", {"S2"}}}), -1,
     {{"KT_Eqn526", 0}, {"KT_Eqn532", 0}, {"KT_Eqn534", 0}, {"KT_Eqn535", 0}}},
    {Config("feed on the stage, solid only", ABC, {{"ONS", "{S2}"}, {"VALIDPHASES", "Solid-Only"}}, {{"FON", {"S2"}}}),
     -1, {{"KT_Eqn526", 1}, {"KT_Eqn534", 1}, {"KT_Eqn535", 0}, {"KT_Eqn556", 0}, {"KT_Eqn567", 0}}},
};

// Adds nothing to the base; it exists so that the table can be bound to it. The plain tests
// further down share its name but not the class, and GoogleTest keeps them apart because the
// table's cases run under the prefix "Table/".
class StageLaterCounts : public ::testing::TestWithParam<LaterCase> {};

TEST_P(StageLaterCounts, InstancesAsTheOptionsSay)
{
    // The parameter is owned by GoogleTest and outlives the test body, so a reference is enough.
    const LaterCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    // This does not stop the test: the counts that follow are still reported, which helps to trace
    // a problem back to the statement causing it.
    EXPECT_EQ(r.problems(), "");
    const auto names = LaterNames(r);
    // A row with -1 leaves the total open, since it would also depend on statements that the row
    // is not about.
    if (c.own >= 0) {
        EXPECT_EQ(LaterCount(r), c.own);
    }
    for (auto& [name, n] : c.names) {
        // Absence has to read as 0 so that rows can demand it. Calling at would throw for exactly
        // the names that are expected to be missing.
        auto it = names.find(name);
        EXPECT_EQ(it == names.end() ? 0 : it->second, n) << name;
    }
}

// The test name is made from the row's description alone. GoogleTest requires unique names within
// an instantiation, so two rows must not carry the same description.
INSTANTIATE_TEST_SUITE_P(Table, StageLaterCounts, ::testing::ValuesIn(kCounts),
                         [](const ::testing::TestParamInfo<LaterCase>& i) { return TestNameOf(i.param.config.what); });

// One three-phase feed on the stage, k stage components, m shared with the flash and the port.
TEST(StageLaterCounts, ThreePhaseFeedOnTheStage)
{
    // One and three components separate the constant part of the limit from the part that grows. A
    // wrong constant and a wrong factor cannot cancel out in both runs.
    for (auto& comps : std::vector<std::vector<std::string>>{{"A"}, ABC}) {
        ModelRun r(kModel, Config("three-phase feed", comps, {{"ONS", "{S2}"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
                                  {{"FON", {"S2"}}}));
        ASSERT_TRUE(r.ok()) << r.error;
        const int k = static_cast<int>(comps.size());
        // Offset 39 from statement 111 is statement 150. The limit comes to 1 + 2 + 8 = 11 for one
        // component and 3 + 6 + 8 = 17 for three.
        EXPECT_EQ(GroupLimits(r)[Statement111(r) + 39], k + 2 * k + 8);
    }
}

// Reverse flow with hydraulics 0 or 7: k + 1 equations in conditional form, each three arms and
// four AddConditional calls; on stage 1 the outlet flow alone.
TEST(StageLaterCounts, ReverseFlowConditionals)
{
    // Both values must lead to the conditional form. With hydraulics 1 the table above expects the
    // plain KT_Eqn508 and KT_Eqn512 and no KT_Eqn505.
    for (const char* hydraulics : {"0", "7"}) {
        for (auto& comps : std::vector<std::vector<std::string>>{{"A"}, ABC}) {
            ModelRun r(kModel, Config("reverse", comps, {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}, {"NHYPASS", hydraulics}},
                                      {{"FAB", {"S1"}}}));
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.problems(), "");
            const int k = static_cast<int>(comps.size());
            // Offset 32 is statement 143. Three arms for each of the k + 1 equations give 3k + 3,
            // and the 2 is what the group holds besides them: 8 for one component, 14 for three.
            // The arms count towards the limit separately although they share a residual slot.
            EXPECT_EQ(GroupLimits(r)[Statement111(r) + 32], 3 * k + 3 + 2) << hydraulics;
            int conditionals = 0;
            const auto& events = kt::GetJournal().events;
            // The range keeps to the counting pass, so the same calls made in another pass are not
            // added in. The model filter drops events that the journal holds for other models.
            for (size_t i = r.top().countBegin; i < r.top().countEnd; ++i)
                if (events[i].kind == kt::Event::Conditional && events[i].model == r.model()) ++conditionals;
            // Four calls for each of the k + 1 equations, which is 8 for one component and 16 for
            // three.
            EXPECT_EQ(conditionals, 4 * k + 4) << hydraulics;
            // Counts residual slots and not arms. The three arms of an equation carry the same
            // index, so they leave one entry in the residuals. The ordinals 505 to 512 span the
            // composition and the enthalpy equations, which gives k + 1.
            int slots = 0;
            for (auto& [i, res] : r.Residuals())
                if (Ordinal(res.first) >= 505 && Ordinal(res.first) <= 512) ++slots;
            EXPECT_EQ(slots, k + 1) << hydraulics;
        }
    }
    ModelRun first(kModel, Config("reverse, stage 1", ABC, {{"REVERSEFLOW", "true"}}, {{"FAB", {"S1"}}}));
    ASSERT_TRUE(first.ok()) << first.error;
    // On the first stage statement 143 shrinks to a single equation: the limit is 1 where an inner
    // stage with three components has 14. No conditional arm may be left over here.
    EXPECT_EQ(GroupLimits(first)[Statement111(first) + 32], 1);
    EXPECT_EQ(first.Count("KT_Eqn503"), 1);
}

// Each relief statement runs its own loop: all connections of one quantity before the next.
TEST(StageLaterCounts, ReliefStatementByStatement)
{
    ModelRun r(kModel, Config("relief", AB, {}, {{"RELIEF", {"R1", "R2"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Collects names in the order in which the residuals are walked, because a count per name
    // could not tell one loop per statement from one loop per connection.
    std::vector<std::string> order;
    for (auto& [i, res] : r.Residuals())
        if (Ordinal(res.first) >= 439 && Ordinal(res.first) <= 445) order.push_back(res.first);
    // KT_Eqn441 comes four times, for two connections times two components. A single loop over the
    // connections would instead give 439 to 445 for R1 and then the same run again for R2.
    EXPECT_EQ(order, (std::vector<std::string>{"KT_Eqn439", "KT_Eqn439", "KT_Eqn440", "KT_Eqn440", "KT_Eqn441",
                                               "KT_Eqn441", "KT_Eqn441", "KT_Eqn441", "KT_Eqn442", "KT_Eqn442",
                                               "KT_Eqn443", "KT_Eqn443", "KT_Eqn444", "KT_Eqn444", "KT_Eqn445",
                                               "KT_Eqn445"}));
    // Instance 2, counted from 0, is the third of the four: connections form the outer loop and
    // components the inner one, so after A and B of R1 it must refer to component A of R2.
    EXPECT_EQ(Line(r, "KT_Eqn441", 2).find("RELIEF.CONNECTION(\"R2\").Z(\"A\")"), Line(r, "KT_Eqn441", 2).find("RELIEF"));
}

// ---- token streams -------------------------------------------------------------------------------

TEST(StageLaterStreams, AsStated)
{
    // The expected streams are in prefix form, with Sigma and End bracketing a sum of any length,
    // even an empty one. KT_Eqn336 reads OUT_HS.Q + (QR - (H1.Q + H2.Q)) = 0. The order of
    // operands matters, since the text is compared whole.
    const std::vector<std::pair<ModelConfig, std::vector<std::string>>> runs{
        {Config("total flow", AB, {{"NR", "1"}, {"RTYPE", "USERREACTION"}, {"FLOWOPT", "Total"}},
                {{"VAPDRAW", {"V1"}}, {"LIQDRAW", {"L1", "L2"}}}),
         {"KT_Eqn317 g+7: Minus USR(1).F Plus Plus LIQOUT.F VAPOUT.F Plus Plus Sigma VAPDRAW.CONNECTION(\"V1\").F End "
          "Sigma LIQDRAW.CONNECTION(\"L1\").F LIQDRAW.CONNECTION(\"L2\").F End Plus Sigma End Sigma End",
          "KT_Eqn321 g+7: Plus -1.0 USR(1).BETA"}},
        {Config("duty and heat loss", AB,
                {{"ENVHTTRANS", "Yes"}, {"STAGETYPE", "1"}, {"SCOPT", "Reflux"}}, {{"IN_HS", {"H1", "H2"}}}),
         {"KT_Eqn336 g+8: Plus OUT_HS.Q Minus QR Sigma IN_HS.CONNECTION(\"H1\").Q IN_HS.CONNECTION(\"H2\").Q End",
          "KT_Eqn361 g+10: Minus AENV Plus Times Times PI DIAM HT Times 0.5 Times Times PI DIAM DIAM",
          "KT_Eqn368 g+10: Minus QENV Times Times UENV AENV Times UCF6 Minus TAMB T",
          "KT_Eqn370 g+11: Plus TL_SUB Minus DELTA_T_SUB T"}},
        {Config("dynamic medium", AB, {{"HEATOPT", "Dynamic"}}),
         {"KT_Eqn357 g+8: Plus Divide Times Times MASS_MED HEATCP Times $TMED_OUT Divide 3600 TIMESCALER UCF18 Minus Q "
          "Divide Times Times FL_MED HEATCP Minus TMED_IN TMED_OUT UCF18",
          "KT_Eqn358 g+8: Plus OUT_HS.Q Minus Q Sigma End"}},
        {Config("true components above and on", {"A"}, {{"TRUECOMPS", "Yes"}, {"ONS", "{S2}"}},
                {{"FAB", {"S1"}}, {"FON", {"S2"}}}),
         {"KT_Eqn448 g+23: Minus FAB.CONNECTION(\"S1\").F Times FT_AB(\"S1\") Minus 1.0 Sigma GEN_AB(\"A\",\"S1\") End",
          "KT_Eqn449 g+23: Minus Times FAB.CONNECTION(\"S1\").F FAB.CONNECTION(\"S1\").Z(\"A\") Times FT_AB(\"S1\") "
          "Minus ZT_AB(\"A\",\"S1\") GEN_AB(\"A\",\"S1\")",
          "KT_Eqn528 g+37: Minus FON.CONNECTION(\"S2\").F Times FT_ON(\"S2\") Minus 1.0 Sigma GEN_ON(\"A\",\"S2\") End"}},
        {Config("three-phase feed on the stage", {"A"}, {{"ONS", "{S2}"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
                {{"FON", {"S2"}}}),
         {"KT_Eqn560 g+40: Minus Plus Times BETAON(\"S2\") PFLASH3ON(1,\"S2\").X1(\"A\") Times Minus 1 BETAON(\"S2\") "
          "PFLASH3ON(1,\"S2\").X2(\"A\") X_ON(\"A\",\"S2\")",
          "KT_Eqn565 g+40: Plus BETAON(\"S2\") Plus -1.0 Divide PFLASH3ON(1,\"S2\").LF2 Plus 1e-10 Plus "
          "PFLASH3ON(1,\"S2\").LF1 PFLASH3ON(1,\"S2\").LF2"}},
    };
    for (auto& [config, lines] : runs) {
        // A fresh run per configuration; the group shift is worked out anew from it, because the
        // place of statement 111 may differ between option sets.
        ModelRun r(kModel, config);
        ASSERT_TRUE(r.ok()) << r.error;
        // An expected "g+8" means statement 118. With statement 111 at offset 111 the shift is 110
        // and the text becomes "g+118"; with fewer groups ahead of it, the same row still fits.
        const int shift = Statement111(r) - 1;  // groups as offsets from statement 111 less 110
        // Taken by value, as the text is rewritten below while the table itself is const.
        for (std::string line : lines) {
            // The expected lines are written for statement 111 at g+1.
            size_t g = line.find(" g+");
            // The three characters of " g+" are skipped and reading stops at the colon, which
            // leaves the bare group number.
            const int k = std::atoi(line.c_str() + g + 3);
            // Only the number is replaced. The tail is taken from the first colon after the group
            // marker, so name and token stream stay as written.
            line = line.substr(0, g) + " g+" + std::to_string(k + shift) + line.substr(line.find(':', g));
            // The name up to the first space serves as the lookup key, and the first instance is
            // compared. Lines for repeated statements must therefore describe their first
            // connection or component.
            EXPECT_EQ(Line(r, line.substr(0, line.find(' '))), line) << config.what;
        }
    }
}

// The composition and enthalpy of the outlet in three arms, each condition after its first arm.
TEST(StageLaterStreams, ReverseFlowFrames)
{
    // One component keeps the block short: a single composition equation and the enthalpy
    // equation, each in conditional form.
    ModelRun r(kModel, Config("reverse", {"A"}, {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}}, {{"FAB", {"S1"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string g = "g+" + std::to_string(Statement111(r) + 32);
    const std::string text = OwnBlock(r);
    // The "@" stands for the residual index, which is known only after the run. It appears in the
    // conditions and before the later arms because all three arms fill one slot. The first arm
    // goes with VAPOUT.F below 0 and the second with a flow from 0 up to the sum of the FV_AB. The
    // third has no condition line of its own and covers larger flows. The blank at the start
    // follows the index that is put in front in the final search.
    const std::string frames =
        " KT_Eqn505 " + g +
        ": Plus Times VAPOUT.Z(\"A\") FV_OUT Minus Sigma Times FV_AB(\"S1\") Y_AB(\"A\",\"S1\") End Times VAPOUT.F "
        "VAPOUT.ZREV(\"A\")\n"
        "if KT_If147 depth=1 first=@ last=@: Lt VAPOUT.F 0\n"
        "eq @ KT_Eqn506 " + g +
        ": Minus Times VAPOUT.Z(\"A\") Plus Sigma FV_AB(\"S1\") End EPS Sigma Times Plus FV_AB(\"S1\") EPS "
        "Y_AB(\"A\",\"S1\") End\n"
        "if KT_If148 depth=2 first=@ last=@: And Ge VAPOUT.F 0 Le VAPOUT.F Sigma FV_AB(\"S1\") End\n"
        "eq @ KT_Eqn507 " + g +
        ": Minus Times VAPOUT.Z(\"A\") VAPOUT.F Plus Times FV_OUT Y(\"A\") Sigma Times FV_AB(\"S1\") Y_AB(\"A\",\"S1\") "
        "End\n";
    // The index is read from the last arm and then demanded for the others too, which is how the
    // test shows that the arms share one slot.
    const int index = r.Indices("KT_Eqn507").at(0);
    std::string expected = frames;
    // Each search resumes at the place just filled. That is enough, since the inserted digits
    // contain no further mark.
    for (size_t at = expected.find('@'); at != std::string::npos; at = expected.find('@', at))
        expected.replace(at, 1, std::to_string(index));
    // Searching for the frame as one text also proves that nothing is written between the arms and
    // their conditions. On failure the whole block is printed, as a bare position would explain
    // little.
    EXPECT_NE(text.find("eq " + std::to_string(index) + expected), std::string::npos) << text;
    // The second conditional equation is checked for its two nested conditions only; its arms are
    // not spelled out here.
    for (const char* name : {"KT_If150 depth=1", "KT_If151 depth=2"})
        EXPECT_NE(text.find(std::string("\nif ") + name), std::string::npos) << name;
}

// ---- procedure calls ---------------------------------------------------------------------------------

struct CallRow {
    const char* name;   // the call's base name
    int number;         // its call key
    const char* entry;  // the routine's entry point
};

TEST(StageLaterCalls, KeysFlagsAndEntryPoints)
{
    // Evaluated by the compiler, so a changed mode stops the build before any run could report it.
    static_assert(kt::ProcedureMode<KTProc_PMOLWEIGHTS>::value == 0 && kt::ProcedureMode<KTProc_PRDKUSR>::value == 10 &&
                  kt::ProcedureMode<KTProc_PRDKUS3>::value == 10 && kt::ProcedureMode<KTProc_PQSPEC>::value == 5 &&
                  kt::ProcedureMode<KTProc_PMINRAMPA>::value == 0 && kt::ProcedureMode<KTProc_PLMTD>::value == 20 &&
                  kt::ProcedureMode<KTProc_PL12CHAIRX>::value == 5 && kt::ProcedureMode<KTProc_PCHAIRX>::value == 5 &&
                  kt::ProcedureMode<KTProc_PDIVIDE>::value == 20);
    // Each configuration is put together so that several calls occur in one run. The free-water
    // feed needs a run of its own, because its call KT_Eqn495 takes the place of the three-phase
    // KT_Eqn484. Entry points are compared letter by letter, including the capitals of
    // XR55IF_SPRDKUS3.
    const std::vector<std::pair<ModelConfig, std::vector<CallRow>>> runs{
        {Config("power law, lmtd", AB, {{"NR", "1"}, {"POW(1).NR", "1"}, {"HEATOPT", "LMTD"}},
                {{"LIQDRAW", {"L1"}}, {"VAPDRAW", {"V1"}}}),
         {{"KT_Eqn285", 197885152, "XR55IF_spmolweights"},
          {"KT_Eqn343", 197922176, "XR55IF_splmtd"},
          {"KT_Eqn398", 197960568, "XR55IF_spchrx"},
          {"KT_Eqn403", 197962832, "XR55IF_spchrx"}}},
        {Config("user, bottom duty, subcooled reflux", AB,
                {{"NR", "1"}, {"RTYPE", "USER"}, {"STAGENUMBER", "3"}, {"NSTAGE", "3"}, {"SCOPT", "Reflux"}},
                {{"LIQDRAW", {"reflux"}}}),
         {{"KT_Eqn309", 197898752, "XR55IF_sprdkusr"},
          {"KT_Eqn333", 197915048, "XR55IF_spqspc"},
          {"KT_Eqn334", 197915808, "XR55IF_spminarm"},
          {"KT_Eqn390", 197956600, "XR55IF_spchrx"}}},
        {Config("user, true components, inner duty", AB, {{"NR", "1"}, {"RTYPE", "USER"}, {"TRUECOMPS", "Yes"}}),
         {{"KT_Eqn310", 197901008, "XR55IF_sprdkusr"}, {"KT_Eqn335", 197916744, "XR55IF_spqspc"}}},
        {Config("three phases: decanter, phase draws, feed above", AB,
                {{"NR", "1"}, {"RTYPE", "USER"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"DECONE", "1"}},
                {{"LIQDRAW", {"distl"}}, {"LIQ1DRAW", {"P1"}}, {"LIQ2DRAW", {"Q1"}}, {"FAB", {"S1"}}}),
         {{"KT_Eqn312", 197903960, "XR55IF_SPRDKUS3"},
          {"KT_Eqn373", 197945696, "XR55IF_spl12x"},
          {"KT_Eqn374", 197946824, "XR55IF_spl12x"},
          {"KT_Eqn409", 197965344, "XR55IF_spl12x"},
          {"KT_Eqn424", 197971432, "XR55IF_spl12x"},
          {"KT_Eqn484", 198000760, "XR55IF_spdivi"}}},
        {Config("free water feed above", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}, {{"FAB", {"S1"}}}),
         {{"KT_Eqn495", 198005272, "XR55IF_spdivi"}}},
    };
    for (auto& [config, rows] : runs) {
        ModelRun r(kModel, config);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.problems(), "") << config.what;
        // Taken from the run itself, so that the bound on the groups below moves with whatever
        // precedes statement 111.
        const int group = Statement111(r);
        for (auto& row : rows) {
            int seen = 0;
            for (const kt::Event& e : kt::GetJournal().events) {
                // The journal is shared by all models of the run. Without the model test a call
                // made inside a submodel could match a row by its name alone.
                if (e.kind != kt::Event::ProcEquation || e.model != r.model()) continue;
                // Cutting the output suffix makes each output of a call match its row, so key and
                // entry point are checked on all of them and not just on the first.
                if (e.text.substr(0, e.text.find('[')) != row.name) continue;
                ++seen;
                EXPECT_EQ(e.c, row.number) << row.name;
                EXPECT_EQ(e.extra().d, 0) << row.name;
                EXPECT_EQ(e.extra().text2, row.entry) << row.name;
                // The event holds an absolute group, so the model's base is subtracted first.
                // Offset 6 is statement 117, which holds KT_Eqn285, the earliest call listed here;
                // no listed call may lie before it.
                EXPECT_GE(e.b - r.top().groupBase, group + 6) << row.name;
            }
            // The checks above run only for matching events. A row whose call never occurred would
            // otherwise pass without having tested anything.
            EXPECT_GT(seen, 0) << config.what << ": " << row.name;
        }
    }
}

TEST(StageLaterCalls, OutputsAndSolverInputs)
{
    ModelRun r(kModel, Config("user and decanter", AB,
                              {{"NR", "2"}, {"RTYPE", "USER"}, {"DECONE", "1"}, {"NINT", "0"},
                               {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
                              {{"LIQDRAW", {"distl"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    // The routine's rates by component; COEF component-fastest; the requested rates first.
    const std::string rates = Line(r, "KT_Eqn312[1_2]");
    // The suffix [1_2] selects the second output, hence RATE("B"). The concentrations come phase
    // by phase with the components inside each phase, and COEF runs through both components of
    // reaction 1 before reaction 2. The routine reads flat arrays, so a changed order would hand
    // it wrong numbers without any error.
    EXPECT_NE(rates.find(" XR55IF_SPRDKUS3: out RATE(\"B\") in T P VF LF1 LF2 F_OUT X1(\"A\") X1(\"B\") X2(\"A\") "
                         "X2(\"B\") Y(\"A\") Y(\"B\") COEF(\"A\",1) COEF(\"B\",1) COEF(\"A\",2) COEF(\"B\",2) "
                         "LIQREACHOLDUP RESTIMEL VAPREACHOLDUP RESTIMEV"),
              std::string::npos)
        << rates;
    // The two decanter calls use one routine and differ in the order of the liquids: VL1 comes
    // first here and VL2 first in KT_Eqn374. Swapped volumes would yield the level of the other
    // liquid's draw.
    EXPECT_NE(Line(r, "KT_Eqn373[1]").find(": out FL1DIST_DRW in FL1DIST_DRWR VL1 VL2 V"), std::string::npos);
    EXPECT_NE(Line(r, "KT_Eqn374[2]").find(": out FL2DIST_OVER in FL2DIST_DRWR VL2 VL1 V"), std::string::npos);
    const auto names = LaterNames(r);
    // Two outputs belong to KT_Eqn373, [1] for the draw and [2] for a second quantity, and a third
    // must not appear.
    EXPECT_EQ(names.at("KT_Eqn373"), 2);
    // Without two liquids the user routine gets one liquid composition X, and the inputs LF1, LF2,
    // X1 and X2 drop out. This run guards the shorter list next to the three-phase one above.
    ModelRun user(kModel, Config("user, vapour-liquid", AB, {{"NR", "1"}, {"RTYPE", "USER"}}));
    ASSERT_TRUE(user.ok()) << user.error;
    EXPECT_EQ(user.Count("KT_Eqn309[1_1]"), 1);
    EXPECT_EQ(user.Count("KT_Eqn309[1_2]"), 1);
    EXPECT_NE(Line(user, "KT_Eqn309[1_1]").find(": out RATE(\"A\") in T P VF F_OUT X(\"A\") X(\"B\") Y(\"A\") Y(\"B\")"),
              std::string::npos);
}

// The dimension sizes the routine receives: X, Y, COEF (components, reactions), then the four
// work vectors over 1..NINT, 1..NREAL, 1..NINTB, 1..NREALB.
std::vector<int> g_dims;
void RecordDims(double*, int* inDims, double* out, int*, int*, int* outOffsets, int*, int*, double*, int*, double*,
                int*, int*, int*)
{
    // Eight entries are one each for X and Y, two for COEF and one for each of the four work
    // vectors. The routine relies on the caller passing at least that many.
    g_dims.assign(inDims, inDims + 8);
    // Offsets count from 1, so 1 is subtracted for the C array. An output is written so that the
    // residual being evaluated does not depend on an unset value.
    out[outOffsets[0] - 1] = 0.0;
}

TEST(StageLaterCalls, WorkVectorsSizedByTheirCounts)
{
    // Registered routines outlive a single test. Clearing first makes sure that the recorder is
    // the one called and not a routine left by an earlier test.
    kt::ClearRoutines();
    kt::RegisterRoutine("Corvane", "XR55IF_sprdkusr", RecordDims);
    ModelRun r(kModel, Config("work vectors", AB,
                              {{"NR", "3"}, {"RTYPE", "USER"}, {"NINT", "0"}, {"NREAL", "2"}, {"NINTB", "0"},
                               {"NREALB", "1"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    // Emptied after the set-up, so that the sizes compared below can come only from the evaluation
    // that follows.
    g_dims.clear();
    // Evaluating one output is what triggers the call; the value itself is of no interest here.
    r.Residual("KT_Eqn309[1_1]");
    // X and Y have 2 components and COEF is 2 by 3 reactions. The work vectors follow as 0, 2, 0
    // and 1. A count of 0 must arrive as size 0 and not as 1, or the routine would read an element
    // that nobody supplies.
    EXPECT_EQ(g_dims, (std::vector<int>{2, 2, 2, 3, 0, 2, 0, 1}));
    // Takes the recorder out again, so that later tests evaluate without it.
    kt::ClearRoutines();
}

// ---- numeric checks ------------------------------------------------------------------------------------

// A stage of diameter 2 and length 3: the shell 6 pi, the heads 2 pi, 2.7603 pi or 4 pi (PI as
// the global holds it).
TEST(StageLaterNumeric, VesselAreasAndHeatLoss)
{
    const double pi = 3.141593;
    // With D = 2 and H = 3 the shell is pi D H = 6 pi. The flat head adds 0.5 pi D D = 2 pi and
    // gives 8 pi. The hemispherical one adds pi D D = 4 pi and gives 10 pi, and the elliptical one
    // adds 0.69008649 pi D D.
    const struct {
        const char* head;
        const char* name;
        double area;
    } heads[]{{"Flat", "KT_Eqn361", 8 * pi}, {"Elliptical", "KT_Eqn362", (6 + 4 * 0.69008649) * pi},
              {"Hemispherical", "KT_Eqn363", 10 * pi}};
    for (auto& h : heads) {
        ModelRun r(kModel, Config(h.head, AB, {{"ENVHTTRANS", "Yes"}, {"STAGETYPE", "1"}, {"H_TYPE", h.head}}));
        // The first list is a state in which the equation has to balance, and the check names a
        // value that departs from it. For the flat head a height of 3.1 would call for 8.2 pi,
        // while AENV stays at 8 pi.
        ExpectBalanced(r, {{"DIAM", "2"}, {"HT", "3"}, {"AENV", Num(h.area)}}, {Check(h.name, {{"HT", "3.1"}})});
    }
    // Ties the rounded 2.7603 pi quoted above to the full factor. The two totals differ by about
    // 0.00014, well inside the tolerance.
    EXPECT_NEAR(8.7603 * pi, (6 + 4 * 0.69008649) * pi, 1e-3);
    // Q = U A dT, U in kW/m2/K and Q in GJ/h: UCF6 = 0.0036.
    ModelRun r(kModel, Config("shell", AB, {{"ENVHTTRANS", "Yes"}}));
    // The shell area is divided by EFFO, giving about 23.56. The duty is then 0.5 x 23.56 x 0.0036
    // x (10 - 90), about -3.39, negative because the surroundings are colder. The 10 is TAMB,
    // which the state below does not set, so the result relies on the value it already has.
    const double area = pi * 2 * 3 / 0.8, q = 0.5 * area * 0.0036 * (10 - 90);
    ExpectBalanced(r,
                   {{"DIAM", "2"}, {"HT", "3"}, {"EFFO", "0.8"}, {"AENV", Num(area)}, {"UENV", "0.5"}, {"T", "90"},
                    {"QENV", Num(q)}},
                   {Check("KT_Eqn367", {{"EFFO", "0.9"}}), Check("KT_Eqn368", {{"T", "91"}})});
}

TEST(StageLaterNumeric, MediumDuties)
{
    // Q = m cp dT / 1e6, the flow at least EPS.
    ModelRun lmtd(kModel, Config("lmtd", AB, {{"HEATOPT", "LMTD"}}));
    // The temperature drop of 20 and the flow of 2000 give 0.168.
    const double q = 2000.0 * 4.2 * (80 - 60) / 1e6;
    ExpectBalanced(lmtd, {{"FL_MED", "2000"}, {"HEATCP", "4.2"}, {"TMED_IN", "80"}, {"TMED_OUT", "60"}, {"Q", Num(q)}},
                   {Check("KT_Eqn342", {{"TMED_OUT", "61"}})});
    // A negative flow must act as EPS = 1e-5, which leaves a duty of 8.4e-10. The check moves the
    // flow to 2000 because another negative value would be raised to the same floor and change
    // nothing.
    ExpectBalanced(lmtd, {{"FL_MED", "-5"}, {"HEATCP", "4.2"}, {"TMED_IN", "80"}, {"TMED_OUT", "60"},
                          {"Q", Num(1e-5 * 4.2 * 20 / 1e6)}},
                   {Check("KT_Eqn342", {{"FL_MED", "2000"}})});
    // Complete condensation: m lambda 0.001.
    ModelRun condensing(kModel, Config("condensing", AB, {{"HEATOPT", "Condensing"}}));
    // The product is 1500 x 2.2 x 0.001 = 3.3. No temperature enters, as the medium gives up
    // latent heat only.
    ExpectBalanced(condensing, {{"FL_MED", "1500"}, {"LAMBDA_HEAT", "2.2"}, {"QL", Num(1500 * 2.2 * 0.001)}},
                   {Check("KT_Eqn347", {{"LAMBDA_HEAT", "2.3"}})});
    ModelRun evaporating(kModel, Config("evaporating", AB, {{"HEATOPT", "Evaporating"}}));
    // The same product as for condensing but with the opposite sign, -3.3, so a lost minus in
    // KT_Eqn352 would show.
    ExpectBalanced(evaporating, {{"FL_MED", "1500"}, {"LAMBDA_HEAT", "2.2"}, {"QL", Num(-1500 * 2.2 * 0.001)}},
                   {Check("KT_Eqn352", {{"FL_MED", "1400"}})});
}

// Routines that hand their first input through: the limits do not act.
void PassThrough(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
                 double*, int*, int*, int*)
{
    // Offsets count from 1 on both sides, which is why each is lowered by 1 before indexing.
    out[outOffsets[0] - 1] = in[inOffsets[0] - 1];
}

TEST(StageLaterNumeric, HeatStreamsCloseOnTheSpecifiedDuty)
{
    kt::ClearRoutines();
    kt::RegisterRoutine("Vornel", "XR55IF_spqspc", PassThrough);
    kt::RegisterRoutine("Vornel", "XR55IF_spminarm", PassThrough);
    // With the routines passing their input through, the three duties have to be equal. The
    // streams then close as OUT_HS.Q + QR - H1.Q = 2 + 5 - 7 = 0. Two different stream duties are
    // used so that a swapped sign cannot cancel.
    const Pairs state{{"QR", "5"}, {"QRT", "5"}, {"Q", "5"}, {"IN_HS.CONNECTION(\"H1\").Q", "7"}, {"OUT_HS.Q", "2"}};
    // Stage 2 of 4 limits the duty in one step through KT_Eqn335. Both heat ports are connected,
    // so KT_Eqn359, which stands in for an open outlet, does not interfere with the balance.
    ModelRun inner(kModel, Config("inner", AB, {{"STAGENUMBER", "2"}, {"NSTAGE", "4"}}, Ports(3)));
    ExpectBalanced(inner, state, {Check("KT_Eqn335[1]", {{"QR", "6"}}), Check("KT_Eqn336", {{"OUT_HS.Q", "1"}})});
    // On the last stage the duty goes through two calls, KT_Eqn333 and KT_Eqn334, with QRT between
    // them. Each is checked by moving a different duty, so a fault can be told to belong to one of
    // the two.
    ModelRun bottom(kModel, Config("bottom", AB, {{"STAGENUMBER", "4"}, {"NSTAGE", "4"}}, Ports(3)));
    ExpectBalanced(bottom, state,
                   {Check("KT_Eqn333[1]", {{"QR", "6"}}), Check("KT_Eqn334[1]", {{"QRT", "4"}}),
                    Check("KT_Eqn336", {{"IN_HS.CONNECTION(\"H1\").Q", "8"}})});
    kt::ClearRoutines();
}

// With true components the port carries the apparent flow: F = FT (1 - sum GEN) and
// F z = FT (zt - GEN).
TEST(StageLaterNumeric, TrueComponentSplitOfAFeedAbove)
{
    ModelRun r(kModel, Config("true", AB, {{"TRUECOMPS", "Yes"}}, {{"FAB", {"S1"}}}));
    // The GEN values sum to -0.2, so the apparent flow 10 x 1.2 = 12 exceeds the true one.
    // Opposite signs were picked for A and B to make sure that the sum, and not a single term,
    // enters the flow.
    const double ft = 10, genA = 0.1, genB = -0.3, f = ft * (1 - (genA + genB));
    // Component A carries 10 x (0.4 - 0.1) = 3 in the apparent flow of 12, a fraction of 0.25.
    const double zA = ft * (0.4 - genA) / f;
    // KT_Eqn449 has one instance per component. The 0 picks the first, component A, whose
    // fractions are the ones this state sets.
    ExpectBalanced(r,
                   {{"FT_AB(\"S1\")", Num(ft)}, {"GEN_AB(\"A\",\"S1\")", Num(genA)}, {"GEN_AB(\"B\",\"S1\")", Num(genB)},
                    {"ZT_AB(\"A\",\"S1\")", "0.4"}, {"FAB.CONNECTION(\"S1\").F", Num(f)},
                    {"FAB.CONNECTION(\"S1\").Z(\"A\")", Num(zA)}},
                   {Check("KT_Eqn448", {{"GEN_AB(\"B\",\"S1\")", "-0.2"}}),
                    Check("KT_Eqn449", 0, {{"ZT_AB(\"A\",\"S1\")", "0.5"}})});
}

// The outlet mixes the stage's vapour with the vapour from above, EPS added to both flows.
TEST(StageLaterNumeric, OutletMixing)
{
    // An inner stage is needed here. On the first stage KT_Eqn508 is not stated at all, and there
    // would be no mixing to check.
    ModelRun r(kModel, Config("mixing", {"A"}, {{"STAGENUMBER", "2"}}, {{"FAB", {"S1"}}}));
    const double eps = 1e-5, fv = 30, fab = 10, y = 0.2, yab = 0.6, hv = -100, hab = -80;
    const double f = fv + fab;
    // Without EPS the figures would be z = (30 x 0.2 + 10 x 0.6) / 40 = 0.3 and h = (30 x -100 +
    // 10 x -80) / 40 = -95. The term is carried along in the expected values because leaving it
    // out would move the residual away from zero.
    const double z = ((fv + eps) * y + fab * yab) / (f + eps), h = ((fv + eps) * hv + fab * hab) / (f + eps);
    ExpectBalanced(r,
                   {{"FV_OUT", Num(fv)}, {"FV_AB(\"S1\")", Num(fab)}, {"Y(\"A\")", Num(y)},
                    {"Y_AB(\"A\",\"S1\")", Num(yab)}, {"HV", Num(hv)}, {"HV_AB(\"S1\")", Num(hab)},
                    {"VAPOUT.F", Num(f)}, {"VAPOUT.Z(\"A\")", Num(z)}, {"VAPOUT.H", Num(h)}},
                   {Check("KT_Eqn504", {{"FV_OUT", "31"}}), Check("KT_Eqn508", {{"Y(\"A\")", "0.3"}}),
                    Check("KT_Eqn512", {{"HV_AB(\"S1\")", "-70"}})});
}

// A feed that flashes to vapour alone keeps its first-liquid share at 1.
TEST(StageLaterNumeric, ShareOfAFeedWithoutLiquid)
{
    // The two phase options use different flash models and different equations, KT_Eqn565 and
    // KT_Eqn576, for the same share. Both have to meet the same numbers.
    for (const char* phases : {"Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"}) {
        ModelRun r(kModel, Config(phases, AB, {{"ONS", "{S2}"}, {"VALIDPHASES", phases}}, {{"FON", {"S2"}}}));
        const std::string flash = std::string(std::string(phases) == "Vapor-Liquid-Liquid" ? "PFLASH3ON" : "PFLASH2WON") +
                                  "(1,\"S2\")";
        const char* name = std::string(phases) == "Vapor-Liquid-Liquid" ? "KT_Eqn565" : "KT_Eqn576";
        // With both liquids at zero the second-liquid share is 0 / 1e-10 = 0, so BETAON is 1. The
        // small term in the denominator is what prevents 0 / 0.
        ExpectBalanced(r, {{"BETAON(\"S2\")", "1"}, {flash + ".LF1", "0"}, {flash + ".LF2", "0"}},
                       {Check(name, {{"BETAON(\"S2\")", "0.5"}})});
        // The second liquid's share is 0.1 / 0.4 = 0.25, leaving 0.75 for the first. The 1e-10 in
        // the denominator shifts the quotient by about 6e-11, which the tolerance of 1e-8 covers.
        ExpectBalanced(r, {{"BETAON(\"S2\")", "0.75"}, {flash + ".LF1", "0.3"}, {flash + ".LF2", "0.1"}},
                       {Check(name, {{flash + ".LF1", "0.4"}})}, 1e-8);
    }
}

// ---- failures ----------------------------------------------------------------------------------------

struct FailCase {
    // The configuration must be valid enough to set the model up; the failure is expected later,
    // when the statements are run.
    ModelConfig config;
    std::string missing;  // text the journal's missing element names
};
// Lets GoogleTest name the failing row by its description.
std::ostream& operator<<(std::ostream& os, const FailCase& c) { return os << c.config.what; }

// A stale row puts the name GHOST in a set although no connection of that name exists, so a
// statement that walks the set finds no such element. The phase rows use a first or second liquid
// composition that the stage does not hold, and the missing element is then indexed by component
// "A". In the last row POW(1).NR is left unset while NR is 1, so reaction 1 has no kinetics.
const std::vector<FailCase> kFailures{
    {Config("stale feed on the stage", AB, {{"ONS", "{S2,GHOST}"}}, {{"FON", {"S2"}}}), "GHOST"},
    {Config("stale feed on the stage, true components", AB, {{"ONS", "{GHOST}"}, {"TRUECOMPS", "Yes"}}), "GHOST"},
    {Config("stale feed above", AB, {{"ABOVES", "{S1,GHOST}"}}, {{"FAB", {"S1"}}}), "GHOST"},
    {Config("stale liquid draw", AB, {{"LIQDRAWS", "{L1,GHOST}"}}, {{"LIQDRAW", {"L1"}}}), "GHOST"},
    {Config("stale vapour draw", AB, {{"VAPDRAWS", "{GHOST}"}}), "GHOST"},
    {Config("stale first-liquid draw", AB, {{"LIQ1DRAWS", "{GHOST}"}}), "GHOST"},
    {Config("stale second-liquid draw", AB, {{"LIQ2DRAWS", "{GHOST}"}}), "GHOST"},
    // A first or second liquid on a stage without two liquids.
    {Config("first liquid reacting on two phases", AB, {{"NR", "1"}, {"POW(1).NR", "1"}, {"RPHASE(1)", "L1"}}), "A"},
    {Config("second liquid reacting, liquid only", AB,
            {{"NR", "1"}, {"POW(1).NR", "1"}, {"RPHASE(1)", "L2"}, {"VALIDPHASES", "Liquid-Only"}}),
     "A"},
    // The kinetics' own reactions are not the stage's.
    {Config("kinetics without reactions", AB, {{"NR", "1"}}), "1"},
};

// Separate from the counting fixture because its parameter type differs.
class StageLaterFailures : public ::testing::TestWithParam<FailCase> {};

TEST_P(StageLaterFailures, BothPassesFailAndTheJournalSaysWhere)
{
    const FailCase& c = GetParam();
    // Read before the model exists, so that the comparison at the end covers everything that the
    // failing run allocated.
    const long long live = kt::GetAllocStats().live;
    {
        ModelRun r(kModel, c.config);
        // The set-up itself has to succeed. Otherwise the -1 results below could come from a model
        // that was never built and not from the missing element.
        ASSERT_TRUE(r.ok()) << r.error;
        // Both passes are checked, since each walks the statements itself and either one could
        // slip over the missing element while the other stops.
        EXPECT_EQ(r.top().countResult, -1);
        EXPECT_EQ(r.top().symbolicResult, -1);
        bool named = false;
        // Several missing elements may be recorded, so it is enough that one of them names the
        // expected text. The quotes keep "A" from matching a letter inside some other name.
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.text.find("\"" + c.missing + "\"") != std::string::npos) named = true;
        // A reaction number is an integer index and is written without quotes, so the last row of
        // the table needs its own search for "(1)".
        if (c.missing == "1") {
            for (const kt::Event& e : kt::GetJournal().events)
                if (e.kind == kt::Event::Missing && e.text.find("(1)") != std::string::npos) named = true;
        }
        EXPECT_TRUE(named) << c.missing;
    }
    // The run has been destroyed at the end of the inner block. Equal numbers show that giving up
    // halfway through a pass still releases everything.
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

INSTANTIATE_TEST_SUITE_P(Table, StageLaterFailures, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailCase>& i) { return TestNameOf(i.param.config.what); });

// ---- conformance -------------------------------------------------------------------------------------

std::vector<ModelConfig> LaterConformance()
{
    // No component, one and three: the empty list covers sums and loops with nothing in them.
    static const std::vector<std::vector<std::string>> lists{{}, {"A"}, {"A", "B", "C"}};
    std::vector<ModelConfig> out;
    int n = 0;
    // The component list rotates with each added configuration, which spreads the three sizes over
    // the table without tripling it. The size a configuration gets depends on its position, so
    // inserting one shifts the lists of all that follow.
    auto add = [&](std::string what, Pairs sets, Connections conns = {}) {
        out.push_back(Config(what, lists[n++ % 3], std::move(sets), std::move(conns)));
    };
    // Reactions: the phase of each reaction only where the stage has it.
    for (const char* nr : {"-1", "0", "2"})
        for (const char* rtype : {"POWERLAW", "USER", "USERREACTION", "user"})
            for (const char* truecomps : {"No", "Yes"})
                for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater", "Liquid-Only"}) {
                    // Marks the options with a second liquid, the ones on which a reaction in L1
                    // or L2 has a composition to refer to.
                    const bool three = std::string(phases) == "Vapor-Liquid-Liquid" ||
                                       std::string(phases) == "Vapor-Liquid-FreeWater";
                    for (const char* rphase : {"V", "L", "L1", "L2", "S"}) {
                        // The two-letter phases are L1 and L2. On a stage without two liquids they
                        // make the run fail, as the failure table shows, so they have no place in
                        // a list that must conform.
                        if (!three && std::string(rphase).size() == 2) continue;
                        // The reaction phase is varied for the power law with two reactions alone.
                        // Elsewhere one phase stands for all, which keeps this block at 74
                        // configurations.
                        if ((std::string(rtype) != "POWERLAW" || std::string(nr) != "2") && std::string(rphase) != "V")
                            continue;
                        if (std::string(truecomps) == "Yes" && std::string(phases) != "Vapor-Liquid") continue;
                        Pairs sets{{"NR", nr}, {"RTYPE", rtype}, {"TRUECOMPS", truecomps}, {"VALIDPHASES", phases}};
                        // Phases are given just for the reactions that exist. The second one stays
                        // in the vapour while the first varies, so most of these runs mix two
                        // phases.
                        if (std::string(nr) == "2") {
                            sets.push_back({"RPHASE(1)", rphase});
                            sets.push_back({"RPHASE(2)", "V"});
                            // The kinetics must hold as many reactions as the stage. Left at their
                            // own count they would lack an element and the run would fail.
                            if (std::string(rtype) == "POWERLAW") sets.push_back({"POW(1).NR", "2"});
                        }
                        add(std::string("reactions ") + nr + " " + rtype + " " + truecomps + " " + phases + " " + rphase,
                            sets);
                    }
                }
    // The value 4 lies outside the handled range: for the liquid it selects none of KT_Eqn302 to
    // KT_Eqn304, and the run still has to conform.
    for (const char* basis : {"1", "2", "3", "4"})
        add(std::string("holdup basis ") + basis,
            {{"NR", "1"}, {"RTYPE", "USER"}, {"LHOLDBASIS", basis}, {"VHOLDBASIS", basis}});
    // "total" tests the option in another spelling and "Other" a value that is neither of the two
    // known ones. The draws fill the sums over connections, two of them on one port.
    for (const char* flow : {"Adjacent", "Total", "total", "Other"})
        add(std::string("flow option ") + flow, {{"NR", "1"}, {"RTYPE", "USERREACTION"}, {"FLOWOPT", flow}},
            {{"VAPDRAW", {"V1"}}, {"LIQ2DRAW", {"Q1", "Q2"}}});
    // Runs the user routine with work vectors of size 0 and size 3, with one liquid and with two.
    for (const char* nint : {"0", "3"})
        for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid"})
            add(std::string("work vectors ") + nint + " " + phases,
                {{"NR", "1"}, {"RTYPE", "USER"}, {"NINT", nint}, {"NREALB", nint}, {"VALIDPHASES", phases}});
    // Heat: six options, another case, an unknown one, on the bottom and an inner stage; ports.
    for (const char* heat : {"Constant duty", "Constant temperature", "LMTD", "Condensing", "Evaporating", "Dynamic",
                             "lmtd", "Radiant"})
        for (const char* stage : {"2", "5"})
            add(std::string("heat ") + heat + " stage " + stage,
                {{"HEATOPT", heat}, {"STAGENUMBER", stage}, {"NSTAGE", "5"}});
    // Six combinations of none, one or two heat inlets with an open or a connected outlet. A port
    // with no connection is left out of the list altogether.
    for (int in = 0; in <= 2; ++in)
        for (bool outConnected : {false, true}) {
            Connections c;
            if (in > 0) c.push_back({"IN_HS", in == 1 ? std::vector<std::string>{"H1"} : std::vector<std::string>{"H1", "H2"}});
            if (outConnected) c.push_back({"OUT_HS", {"H9"}});
            add("heat ports " + std::to_string(in) + (outConnected ? " out" : ""), {}, c);
        }
    // The stage pairs cover a first stage, a last stage and a column of one stage that is both at
    // once. The last is the delicate one, as the drum and the sump rules could both apply.
    for (const char* env : {"Yes", "No"})
        for (const char* type : {"0", "1", "2", "3"})
            for (const char* head : {"Flat", "Elliptical", "Hemispherical", "Torispherical"})
                for (auto [stage, nstage] : std::vector<std::pair<const char*, const char*>>{{"1", "4"}, {"4", "4"}, {"1", "1"}})
                    add(std::string("environment ") + env + " type " + type + " " + head + " " + stage + "/" + nstage,
                        {{"ENVHTTRANS", env}, {"STAGETYPE", type}, {"H_TYPE", head}, {"STAGENUMBER", stage},
                         {"NSTAGE", nstage}});
    // Draws by name, subcooling and decanter.
    for (const char* scopt : {"None", "Reflux", "Reflux-and-Distillate", "none"})
        for (const char* decone : {"0", "1"})
            for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"})
                for (const char* truecomps : {"No", "Yes"}) {
                    // True components are combined with the vapour-liquid option only, here as in
                    // the other blocks.
                    if (std::string(truecomps) == "Yes" && std::string(phases) != "Vapor-Liquid") continue;
                    // The three names send the liquid draws down different paths within one run:
                    // the distillate, the reflux in another spelling and an ordinary side draw.
                    add(std::string("draws ") + scopt + " " + decone + " " + phases + " " + truecomps,
                        {{"SCOPT", scopt}, {"DECONE", decone}, {"VALIDPHASES", phases}, {"TRUECOMPS", truecomps}},
                        {{"LIQDRAW", {"distl", "REFLUX", "side"}},
                         {"LIQ1DRAW", {"P1"}},
                         {"LIQ2DRAW", {"Q1"}},
                         {"VAPDRAW", {"V1"}}});
                }
    // Both spellings by which a draw can count as distillate are present, the port's own name and
    // the decanter's literal "distl", next to a connected OUT_LD.
    add("external distillate", {{"ISEXTERNAL", "true"}, {"DECONE", "1"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
        {{"LIQDRAW", {"Out_LD", "distl"}}, {"OUT_LD", {"D2"}}});
    // 0 to 3 connections everywhere, feeds on the stage named.
    for (int k = 0; k <= 3; ++k)
        for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Only"})
            for (const char* truecomps : {"No", "Yes"}) {
                if (std::string(truecomps) == "Yes" && std::string(phases) != "Vapor-Liquid") continue;
                Connections c;
                std::string ons = "{";
                for (const char* port : {"VAPDRAW", "LIQDRAW", "LIQ1DRAW", "LIQ2DRAW", "RELIEF", "FAB", "FON"}) {
                    std::vector<std::string> names;
                    for (int i = 1; i <= k; ++i) names.push_back(std::string(port) + std::to_string(i));
                    // With k = 0 no port is mentioned, so the loops over connections run empty.
                    if (k > 0) c.push_back({port, names});
                }
                // ONS has to list exactly the names connected on FON, since a name without a
                // connection makes the run fail. For k = 2 the set reads {FON1,FON2}, and for k =
                // 0 it is {}.
                for (int i = 1; i <= k; ++i) ons += std::string(i > 1 ? "," : "") + "FON" + std::to_string(i);
                add("connections " + std::to_string(k) + " " + phases + " " + truecomps,
                    {{"ONS", ons + "}"}, {"VALIDPHASES", phases}, {"TRUECOMPS", truecomps}, {"STAGENUMBER", "2"}}, c);
            }
    // Reverse flow and hydraulics, with and without feeds above, on stage 1 and inside.
    for (const char* reverse : {"false", "true"})
        for (const char* hydraulics : {"0", "1", "7"})
            for (const char* stage : {"1", "2"})
                for (int feeds : {0, 2}) {
                    // The runs without feeds matter as much as those with two, because the vapour
                    // outlet takes other statements when nothing comes from above.
                    Connections c;
                    if (feeds) c.push_back({"FAB", {"S1", "S2"}});
                    add(std::string("reverse ") + reverse + " hydraulics " + hydraulics + " stage " + stage +
                            " feeds " + std::to_string(feeds),
                        {{"REVERSEFLOW", reverse}, {"NHYPASS", hydraulics}, {"STAGENUMBER", stage}}, c);
                }
    return out;
}

TEST(StageLaterConformance, EveryConfigurationOfTheTable)
{
    // One test walks the whole list, so these configurations need no unique test names, unlike the
    // rows of the two tables above.
    for (const ModelConfig& c : LaterConformance()) ExpectConforms(kModel, c);
}

}  // namespace
