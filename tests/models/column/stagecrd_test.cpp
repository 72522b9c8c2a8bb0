// The petroleum-column stage: declarations, assignments and index sets, the equations of its first
// sixty statements under each option, conformance, and residuals at states built by hand.
#include "model_run.h"
#include "stagecrd.h"
#include "stagecrd_fixture.h"

#include <cmath>
#include <map>
#include <set>
#include <sstream>

namespace {

using Conns = std::vector<std::pair<std::string, std::vector<std::string>>>;
using namespace kt_test::stagecrd;

const char* const kModel = "STAGECRD";

// ---- declarations ---------------------------------------------------------------------------

TEST(StageCrdDeclarations, RegisteredInOrderWithTheirExactDescriptions)
{
    // An empty ModelConfig sets no component, option or connection, so the listing read below
    // comes from the model's own defaults. The ASSERT stops the test on a failed run, before its
    // block is taken apart.
    ModelRun r(kModel, ModelConfig{});
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string block = OwnBlock(r);
    auto declares = Lines(block, "declare ");
    // Fatal on a wrong count, because front(), back() and declares[30] below index the vector
    // without any bounds check.
    ASSERT_EQ(declares.size(), 336u);
    EXPECT_EQ(declares.front(), "declare DEL_PL global dir=0 desc=-");
    EXPECT_EQ(declares[30], "declare REVERSEFLOW external dir=0 desc=-");
    EXPECT_EQ(declares.back(), "declare PFLASH2WON array dir=0 desc=-");
    // Each text is compared with its closing newline, so it must match up to the end of the line:
    // the trailing blank inside "Actual duty " counts, and a longer description would not pass as
    // a match.
    for (const char* line : {"declare Q variable dir=0 desc=\"Actual duty \"",
                             "declare T variable dir=0 desc=\"Temperature\"",
                             "declare T_STAGE variable dir=0 desc=\"Temperature\"",
                             "declare MWL2_EQ variable dir=0 desc=\"Equilibrium Liquid 2 molecular weight\"",
                             "declare HL_EQ variable dir=0 desc=\"Equilibrium liquid Molar enthalpy\"",
                             "declare NHYPASS parameter dir=0 desc=\"TPSAR Hydraulics Option\"",
                             "declare ORIENTATION parameter dir=0 desc=\"Vessel Type\"",
                             "declare TAMB global dir=0 desc=\"Ambient Temperature\"",
                             "declare TIMESCALER parameter dir=0 desc=-"})
        EXPECT_NE(block.find(std::string(line) + "\n"), std::string::npos) << line;
    // 23 globals, REVERSEFLOW, TIMESCALER, ONEDUM, 7 sets, 12 ports, 14 sub-model arrays and 18
    // index sets, and 66 of the 221 variables, have no description.
    int none = 0;
    // The bool adds 0 or 1. A declaration with a description prints it in quotes after desc=, so
    // the bare dash marks the ones that have none.
    for (auto& l : declares) none += l.find(" desc=-") != std::string::npos;
    // 23 + 1 + 1 + 1 + 7 + 12 + 14 + 18 makes 77, and the 66 variables bring it to 143 of the 336
    // lines. A new declaration moves both this sum and the total asserted above.
    EXPECT_EQ(none, 77 + 66);
    // Inlets 4, outlets 8; host port type 2 on the heat ports only.
    std::map<std::string, int> dirs, hostports;
    // One pass over all declarations tallies both fields. The maps create missing keys at zero, so
    // a code that never occurs would read as 0 in the checks below.
    for (auto& l : declares) {
        for (const char* d : {"dir=4", "dir=8"}) dirs[d] += l.find(d) != std::string::npos;
        // Takes the text from hostport= to the end of the line as the key, which works because
        // that field comes last. Lines without the field use l.size() as the start, which gives an
        // empty key; passing npos to substr would throw.
        hostports[l.substr(l.find("hostport=") == std::string::npos ? l.size() : l.find("hostport="))]++;
    }
    // The two tallies cover the same 12 ports: 5 inlets plus 7 outlets by direction, and 2 plus 10
    // by host port type. Adding a port therefore changes one number in each pair.
    EXPECT_EQ(dirs["dir=4"], 5);
    EXPECT_EQ(dirs["dir=8"], 7);
    EXPECT_EQ(hostports["hostport=2"], 2);
    EXPECT_EQ(hostports["hostport=0"], 10);
    EXPECT_NE(block.find("declare IN_HS multiport dir=4 desc=- hostport=2\n"), std::string::npos);
    EXPECT_NE(block.find("declare OUT_HS port dir=8 desc=- hostport=2\n"), std::string::npos);
    // An internal index set just before the array it sizes.
    EXPECT_NE(block.find("declare KT_INTV_SET1 set dir=0 desc=-\ndeclare INTV array dir=0 desc=\"Integer vector\"\n"),
              std::string::npos);
    // The second line is cut off after the array's name, so this checks the adjacency of set and
    // array and leaves the array's remaining fields open.
    EXPECT_NE(block.find("declare KT_PFLASH2AB_SET1 set dir=0 desc=-\ndeclare PFLASH2AB array"), std::string::npos);
}

// ---- assignments ----------------------------------------------------------------------------

struct Stream {
    // The initial values describe the "defaults" row of the table: two components, no panels, no
    // feeds above, the top stage but not the bottom one, and the duty assignment 196. A row states
    // just what differs from that.
    int n = 2;           // components
    int panels = 0;      // elements of HYPASS
    int above = 0;       // FAB connections
    bool top = true;     // STAGENUMBER = 1
    bool bottom = false; // STAGENUMBER = NSTAGE
    bool hydraulic = false;  // COMPTPSAR takes the component list (155, 156)
    // Listed one entry per assignment, not per ordinal: three panels that copy their levels need
    // {194, 194, 194}.
    std::vector<int> handedDown;  // 190 to 194 as they occur
    int duty = 196;      // 195 to 198, 0 for none
};

// Builds the full sequence of ordinals the listing must show, in order and with repeats. It is
// compared as a whole vector, so an assignment that is missing, surplus or out of place fails the
// case.
std::vector<int> Expected(const Stream& s)
{
    std::vector<int> o;
    // A count of zero appends nothing, so assignments over an empty set drop out without a branch.
    // That is how "no components" and the cases without panels go through the same code.
    auto add = [&](int ordinal, int times = 1) {
        for (int i = 0; i < times; ++i) o.push_back(ordinal);
    };
    for (int i = 1; i <= 49; ++i) add(i);
    // Stops at 77 because 78 assigns an element of the liquid draws, as 157 and 158 further on do,
    // and no row of the table connects LIQDRAW. A row that did would need a count for them in
    // Stream and in this function.
    for (int i = 50; i <= 77; ++i) add(i);
    add(80);
    add(81, s.n);
    for (int i = 82; i <= 108; ++i) add(i);
    // The ordinal is the outer loop and the panel the inner one: three panels give 109, 109, 109,
    // 110, 110, 110 and so on, not 109 to 113 repeated for each panel.
    for (int i = 109; i <= 113; ++i) add(i, s.panels);
    add(114);
    add(115);
    add(116, s.panels);
    add(117, s.panels);
    for (int i = 118; i <= 124; ++i) add(i);
    for (int i = 125; i <= 136; ++i) add(i, s.n);
    add(141);
    // These run over components and feeds above together. Two components with two feeds give four
    // entries for each ordinal, while 146 and 147 below run over the feeds alone and give two.
    for (int i = 142; i <= 145; ++i) add(i, s.n * s.above);
    add(146, s.above);
    add(147, s.above);
    add(148);
    // 155 assigns the whole component set at once, so it occurs once; 156 then occurs once for
    // each of its members. With A and B the sequence is 155, 156, 156.
    if (s.hydraulic) {
        add(155);
        add(156, s.n);
    }
    for (int i = 159; i <= 171; ++i) add(i);
    // This block and the next are independent, not alternatives. In a section with a single stage
    // the stage is both top and bottom, so 172 to 181 are followed directly by 182 to 189; an
    // interior stage has neither.
    if (s.top) {
        for (int i = 172; i <= 175; ++i) add(i);
        add(176, s.n);
        for (int i = 177; i <= 181; ++i) add(i);
    }
    if (s.bottom) {
        add(182);
        add(183);
        add(184, s.n);
        for (int i = 185; i <= 189; ++i) add(i);
    }
    for (int i : s.handedDown) add(i);
    // Zero stands for a heat option that matches none of the known texts, in which case the
    // sequence has no duty assignment at all.
    if (s.duty) add(s.duty);
    // The 18 index sets are assigned twice, once within the first 49 and again after everything
    // else. The second round is pass 1, which sees sets and options that were filled in between.
    for (int i = 32; i <= 49; ++i) add(i);
    return o;
}

// The two members state the same case twice, as settings for the model and as the result expected
// from them. Nothing derives one from the other, so a change to a config has to be carried over to
// its stream by hand.
struct AssignCase {
    ModelConfig config;
    Stream stream;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Failures then show the description of the case instead of the raw bytes of the
// struct.
void PrintTo(const AssignCase& c, std::ostream* os) { *os << c.config.what; }

// Starts from the default Stream and lets the callback change it, so a row names its differences
// and a new member of Stream with a sensible default leaves the existing rows valid.
Stream With(std::function<void(Stream&)> f)
{
    Stream s;
    f(s);
    return s;
}

// Rows come in contrasting groups. Three panels copy their levels (194 three times) while five do
// not, though both take the hydraulic assignments. The duty is 195 with a heat stream in alone,
// 196 with none or with both in and out, 197 for constant temperature and 198 for LMTD. Of the
// hand-downs, 190 and 191 belong to Murphree with vapour or liquid efficiency, 192 to tray
// flooding and 193 to packing flooding. Options are also written in other letter cases, since the
// model must accept them alike.
const std::vector<AssignCase> kAssignCases{
    {MakeConfig("defaults", {"A", "B"}, {}), Stream{}},
    {MakeConfig("single stage section", {"A", "B", "C"}, {{"NSTAGE", "1"}}),
     With([](Stream& s) { s.n = 3, s.bottom = true; })},
    {MakeConfig("no panels", {"A"}, {{"NHYPASS", "0"}, {"STAGENUMBER", "2"}}),
     With([](Stream& s) { s.n = 1, s.top = false; })},
    {MakeConfig("three panels copy their levels", {"A", "B"}, {{"NHYPASS", "3"}, {"STAGENUMBER", "2"}}),
     With([](Stream& s) { s.panels = 3, s.top = false, s.hydraulic = true, s.handedDown = {194, 194, 194}; })},
    {MakeConfig("five panels skip the copy", {"A", "B"}, {{"NHYPASS", "5"}, {"STAGENUMBER", "2"}}),
     With([](Stream& s) { s.panels = 5, s.top = false, s.hydraulic = true; })},
    {MakeConfig("constant duty with a heat stream in", {"A", "B"}, {}, {{"IN_HS", {"H1"}}}),
     With([](Stream& s) { s.duty = 195; })},
    {MakeConfig("constant duty, heat streams in and out", {"A", "B"}, {}, {{"IN_HS", {"H1"}}, {"OUT_HS", {"X"}}}),
     Stream{}},
    {MakeConfig("constant temperature", {"A", "B"}, {{"HEATOPT", "constant TEMPERATURE"}}),
     With([](Stream& s) { s.duty = 197; })},
    {MakeConfig("LMTD", {"A", "B"}, {{"HEATOPT", "LMTD"}}), With([](Stream& s) { s.duty = 198; })},
    {MakeConfig("another heat option", {"A", "B"}, {{"HEATOPT", "Other"}}), With([](Stream& s) { s.duty = 0; })},
    {MakeConfig("murphree in lower case, vapour efficiency", {"A", "B"},
                {{"EFFTYPE", "murphree"}, {"THERMALEFFTYPE", "Vapor"}}),
     With([](Stream& s) { s.hydraulic = true, s.handedDown = {190}; })},
    {MakeConfig("murphree, free water, liquid efficiency", {"A", "B"},
                {{"EFFTYPE", "Murphree"}, {"THERMALEFFTYPE", "Liquid"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
     With([](Stream& s) { s.hydraulic = true, s.handedDown = {191}; })},
    // No two-liquid equilibrium flash exists for a liquid-liquid stage: nothing to hand down.
    {MakeConfig("murphree, liquid-liquid", {"A", "B"},
                {{"EFFTYPE", "Murphree"}, {"THERMALEFFTYPE", "Liquid"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     With([](Stream& s) { s.hydraulic = true; })},
    {MakeConfig("murphree without thermal efficiency", {"A", "B"}, {{"EFFTYPE", "Murphree"}}),
     With([](Stream& s) { s.hydraulic = true; })},
    {MakeConfig("tray flooding", {"A"}, {{"FLOOD_CALC", "Yes"}, {"STAGENUMBER", "2"}}),
     With([](Stream& s) { s.n = 1, s.top = false, s.hydraulic = true, s.handedDown = {192}; })},
    {MakeConfig("packing flooding", {"A"}, {{"FLOOD_CALC", "Yes"}, {"NHYPASS", "7"}, {"STAGENUMBER", "2"}}),
     With([](Stream& s) { s.n = 1, s.panels = 7, s.top = false, s.hydraulic = true, s.handedDown = {193}; })},
    {MakeConfig("two feeds above", {"A", "B"}, {}, {{"FAB", {"S1", "S2"}}}), With([](Stream& s) { s.above = 2; })},
    {MakeConfig("no components", {}, {}), With([](Stream& s) { s.n = 0; })},
};

// Carries no state; it ties the parameter type to the suite name. The instantiated cases run under
// the prefix Table/, whereas the plain TEST of the same suite name below runs without it, which
// matters when filtering.
class StageCrdAssignments : public ::testing::TestWithParam<AssignCase> {};

TEST_P(StageCrdAssignments, FollowTheTableOnePerElement)
{
    const AssignCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), Expected(c.stream));
}

// GoogleTest refuses duplicate names within one instantiation, so the descriptions in the table
// must stay distinct after TestNameOf has turned them into test names.
INSTANTIATE_TEST_SUITE_P(Table, StageCrdAssignments, ::testing::ValuesIn(kAssignCases),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

TEST(StageCrdAssignments, KindsOrderAndTargets)
{
    // One configuration chosen to bring many kinds of assignment together: stage 2 of a column
    // with three panels gives the set {1,2,3}, the level copies and the hydraulic set, and the
    // draw D1 gives the elements 78, 157 and 158 that the table leaves out.
    ModelRun r(kModel, MakeConfig("three panels", {"A", "B"}, {{"NHYPASS", "3"}, {"STAGENUMBER", "2"}},
                                  {{"LIQDRAW", {"D1"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string block = OwnBlock(r);
    // The word after the value is the kind of assignment, so an integer 0 and a real 0.0 are told
    // apart. The entries have no closing newline, and the one for 194 ends after ":= ", which pins
    // its target and leaves its value open.
    for (const char* s : {"assign #18 TAMB.SPEC := 4 spec", "assign #62 LIQUIDHEAD.VALUE := \"No\" text",
                          "assign #74 PHEAD.LOWER := 0 integer", "assign #76 VESHEAD.VALUE := 0 integer",
                          "assign #121 REV_COF := 1 integer", "assign #65 HYPASS := {1,2,3} set",
                          "assign #125 Y(\"B\") := 0.5 real", "assign #78 FL_OVER(\"D1\") := 0.0 real",
                          "assign #157 FML(\"D1\") := 1.0 real", "assign #158 FML(\"D1\").SPEC := 4 spec",
                          "assign #116 LEVELPM0(2) := 1.0 real", "assign #194 LEVELPM0(3) := ",
                          "assign #155 COMPTPSAR := {A,B} set", "assign #156 Y_HYT(\"A\") := 0.5 real"})
        EXPECT_NE(block.find(s), std::string::npos) << s;
    // Code before value for these three; value first everywhere else.
    EXPECT_LT(block.find("assign #165 EQUIPMASS.SPEC"), block.find("assign #166 EQUIPMASS :="));
    EXPECT_LT(block.find("assign #170 UENV.SPEC"), block.find("assign #171 UENV :="));

    // A second run, because 172 to 181 occur on the top stage alone and the run above is on stage
    // 2. The inlet flow gets a real 0.0 and the outlet flow an integer 0; the kinds differ and
    // both are pinned.
    ModelRun top(kModel, MakeConfig("top", {"A"}, {}));
    const std::string t = OwnBlock(top);
    EXPECT_NE(t.find("assign #174 IN_LIQ.F := 0.0 real"), std::string::npos);
    EXPECT_NE(t.find("assign #180 OUT_VAP.F := 0 integer"), std::string::npos);
    EXPECT_NE(t.find("assign #176 IN_LIQ.Z(\"A\").SPEC := 4 spec"), std::string::npos);
}

// ---- index sets -----------------------------------------------------------------------------

struct IndexCase {
    ModelConfig config;
    std::map<int, std::string> pass1;  // ordinal -> value; the others of 32 to 49 are {}
};
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.config.what; }

// Indexed by ordinal minus 32, so the order is part of the data: 32 is the first name, 41 is
// KT_PVAPOUT2_SET1 and 49 is the last. The names must stay in step with the ordinals.
const char* const kIndexSetNames[] = {"KT_INTV_SET1",      "KT_REALV_SET1",      "KT_INTBV_SET1",     "KT_REALBV_SET1",
                                      "KT_PFLASH2_SET1",   "KT_PFLASH2EQ_SET1",  "KT_PFLASH2W_SET1",  "KT_PFLASH2WEQ_SET1",
                                      "KT_PVAPOUT_SET1",   "KT_PVAPOUT2_SET1",   "KT_PLIQOUT_SET1",   "KT_TRAY_FLOOD_SET1",
                                      "KT_PACK_FLOOD_SET1", "KT_PVAPHYT_SET1",   "KT_PFLASH2AB_SET1", "KT_PFLASH2WAB_SET1",
                                      "KT_PFLASH2ON_SET1", "KT_PFLASH2WON_SET1"};

// At most one of 36 to 39 is filled, chosen by the phases and the thermal efficiency, and a
// liquid-liquid stage fills none. The feed phases choose between the pair 46 and 48 and the pair
// 47 and 49. Set 44 needs packing flooding above the bottom: filled on stage 2, empty on stage 3.
// Set 45 is filled for panel options 5 and 7, for tray flooding and for Murphree, but not for
// option 8 by itself. A work vector of size 3 gives {1,2,3}, and a size of -1 gives the empty set.
const std::vector<IndexCase> kIndexCases{
    {MakeConfig("defaults", {"A"}, {}), {{36, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("vapour efficiency", {"A"}, {{"THERMALEFFTYPE", "Vapor"}}),
     {{37, "{1}"}, {40, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("free water, liquid efficiency, free-water feeds", {"A"},
                {{"VALIDPHASES", "vapor-liquid-FREEWATER"}, {"THERMALEFFTYPE", "liquid"},
                 {"FEEDVALIDPHASES", "Vapor-Liquid-FreeWater"}}),
     {{39, "{1}"}, {42, "{1}"}, {47, "{1}"}, {49, "{1}"}}},
    {MakeConfig("free water without efficiency", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
     {{38, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("liquid-liquid: no equilibrium flash", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     {{46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("packing flooding above the bottom", {"A"}, {{"NHYPASS", "7"}, {"FLOOD_CALC", "Yes"}, {"STAGENUMBER", "2"}}),
     {{36, "{1}"}, {44, "{1}"}, {45, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("packing flooding on the bottom", {"A"}, {{"NHYPASS", "7"}, {"FLOOD_CALC", "Yes"}, {"STAGENUMBER", "3"}}),
     {{36, "{1}"}, {45, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("tray flooding", {"A"}, {{"FLOOD_CALC", "yes"}, {"STAGENUMBER", "2"}}),
     {{36, "{1}"}, {43, "{1}"}, {45, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("procedure trays", {"A"}, {{"NHYPASS", "5"}}), {{36, "{1}"}, {45, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("eight: no hydraulic vapour", {"A"}, {{"NHYPASS", "8"}}), {{36, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("MURPHREE", {"A"}, {{"EFFTYPE", "MURPHREE"}, {"NHYPASS", "8"}}),
     {{36, "{1}"}, {45, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("work vectors", {"A"}, {{"NINT", "3"}, {"NREAL", "-1"}, {"NINTB", "1"}}),
     {{32, "{1,2,3}"}, {34, "{1}"}, {36, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
    {MakeConfig("feeds above", {"A"}, {}, {{"FAB", {"S1"}}}), {{36, "{1}"}, {41, "{1}"}, {46, "{1}"}, {48, "{1}"}}},
};

class StageCrdIndexSets : public ::testing::TestWithParam<IndexCase> {};

TEST_P(StageCrdIndexSets, FollowTheirConditionsInBothPasses)
{
    const IndexCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string block = OwnBlock(r);
    // The listing shows the last call, whose pass 0 already sees this call's defaults.
    for (int pass : {0, 1})
        for (int ordinal = 32; ordinal <= 49; ++ordinal) {
            // An ordinal the row does not name is expected to be {}, so all 18 sets are checked in
            // both passes, 36 lines for each case. A set that is filled when it should be empty
            // fails just like one that is missing.
            auto it = c.pass1.find(ordinal);
            // For ordinal 36 in pass 0 of the defaults this builds "indexset #36 pass=0
            // KT_PFLASH2_SET1 := {1}" with a newline. The newline keeps a longer text from
            // passing.
            std::string line = "indexset #" + std::to_string(ordinal) + " pass=" + std::to_string(pass) + " " +
                               kIndexSetNames[ordinal - 32] + " := " + (it == c.pass1.end() ? "{}" : it->second) + "\n";
            EXPECT_NE(block.find(line), std::string::npos) << line;
        }
    EXPECT_EQ(r.problems(), "");
}

INSTANTIATE_TEST_SUITE_P(Table, StageCrdIndexSets, ::testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ABOVES is copied from FAB after pass 0: the first call sees it empty, pass 1 does not.
TEST(StageCrdIndexSets, OutletVapourFlashAppearsInPassOneOfTheFirstCall)
{
    // Reads the journal instead of the listing, because the listing shows the last call and the
    // difference exists in the first one alone. By the last call both passes give {1}, as the
    // "feeds above" row of the table has it.
    ModelRun r(kModel, MakeConfig("feeds above", {"A"}, {}, {{"FAB", {"S1"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<std::pair<int, int>> seen;  // pass, size
    // The journal is reached through a global function, not through r, so the events are filtered
    // by model as well as by the ordinal, 41, held in e.a. The pass number is in extra().d and the
    // set text in extra().value.
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::IndexSet && e.model == r.model() && e.a == 41)
            seen.emplace_back(e.extra().d, SetElementCount(e.extra().value));
    // Guards the two index accesses below. Later calls append further pairs, so more than two
    // entries are fine, and the first two belong to the first call.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(0, 0));
    EXPECT_EQ(seen[1], std::make_pair(1, 1));
}

// ---- conformance ----------------------------------------------------------------------------

// Feeds on the stage: F1 flashed (ONS), F2 counted as vapour (ONSVAP), F3 as liquid.
Conns Ports(int above, bool waterDraw, int n)
{
    // Indexed directly by the number of feeds above, which therefore has to be 0, 1 or 2, as in
    // the loop of the test below.
    static const std::vector<std::vector<std::string>> fab{{}, {"S1"}, {"S1", "S2"}};
    Conns c{{"FAB", fab[above]}, {"FON", {"F1", "F2", "F3"}}};
    if (waterDraw) c.push_back({"OUT_WD", {"W"}});
    // The remainders of n vary which optional ports are connected. For n = 9 the relief, the
    // vapour draw and both liquid draws are present; for n = 2 none of these three is. The caller
    // asks for the water draw when n is even, so it alternates with the relief.
    if (n % 2) c.push_back({"RELIEF", {"R1"}});
    if (n % 3 == 0) c.push_back({"VAPDRAW", {"V1"}});
    if (n % 4 == 1) c.push_back({"LIQDRAW", {"D1", "D2"}});
    return c;
}

TEST(StageCrdConformance, PhasesEfficienciesFeedsAndFlowDirection)
{
    const std::vector<std::vector<std::string>> componentLists{{}, {"A"}, {"A", "B", "C"}};
    const char* const stages[][2] = {{"1", "3"}, {"2", "3"}, {"3", "3"}, {"1", "1"}};
    const char* const panels[] = {"0", "7", "1"};
    int n = 0;
    // Four phase texts, five efficiency texts, three numbers of feeds above and two flow
    // directions make 120 configurations. "Liquid-Only" and "Other" are there as texts that select
    // no known option, and "vapor" as a spelling in lower case.
    for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid", "Liquid-Only"})
        for (const char* thermal : {"None", "Vapor", "Liquid", "Other", "vapor"})
            for (int above = 0; above < 3; ++above)
                for (const char* reverse : {"false", "true"}) {
                    // Counts from 1 and spreads the remaining options over the runs by remainders
                    // instead of multiplying the loops. For n = 1 that gives component A, stage 2
                    // of 3, panel option 7, Murphree, mass fractions and equipment heat on, and a
                    // relief plus two liquid draws.
                    ++n;
                    const auto& stage = stages[n % 4];
                    Pairs sets{{"VALIDPHASES", phases},
                               {"THERMALEFFTYPE", thermal},
                               {"EFFTYPE", n % 2 ? "Murphree" : "Vaporization"},
                               {"REVERSEFLOW", reverse},
                               {"STAGENUMBER", stage[0]},
                               {"NSTAGE", stage[1]},
                               {"NHYPASS", panels[n % 3]},
                               {"EVALUATEMASSFRACTIONS", n % 5 < 2 ? "Yes" : "No"},
                               {"EQHEATCAP", n % 7 < 3 ? "Yes" : "no"},
                               {"FEEDVALIDPHASES", n % 4 == 3 ? "Vapor-Liquid-FreeWater" : "Vapor-Liquid"},
                               {"ONS", "{F1}"},
                               {"ONSVAP", "{F2}"}};
                    // The description names the four loop values alone. The options taken from n
                    // have to be worked out again from the position in the loops when a case
                    // fails.
                    ExpectConforms(kModel, MakeConfig(std::string(phases) + " / " + thermal + " / above " +
                                                          std::to_string(above) + " / reverse " + reverse,
                                                      componentLists[n % 3], sets, Ports(above, n % 2 == 0, n)));
                }
}

// ---- equations per configuration -------------------------------------------------------------

struct CountCase {
    ModelConfig config;
    std::map<std::string, int> stated;  // lines per name; 0: not stated
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.config.what; }

// A name that a row leaves out is not checked, so a 0 has to be written where an equation must be
// absent. The counts follow the component number: forward outlet mixing with A and B states 1 + 2
// + 1 + 1 lines for KT_Eqn105 and 112 to 114. With regimes each of KT_Eqn106 to 108 states two
// lines and 109 to 111 one line. The stage balances take one of three forms, 72 and 73, 74 and 75,
// or 76 and 77, by flow direction and by whether feeds above exist.
const std::vector<CountCase> kCounts{
    // Only the liquid properties of the flash that exists in g+1 to g+24.
    {MakeConfig("defaults", {"A", "B"}, {}),
     {{"KT_Eqn1", 0}, {"KT_Eqn3", 0}, {"KT_Eqn23", 0}, {"KT_Eqn26", 0}, {"KT_Eqn27", 1}, {"KT_Eqn28", 1},
      {"KT_Eqn29", 1}, {"KT_Eqn36", 0}, {"KT_Eqn45", 1}, {"KT_Eqn49", 1}, {"KT_Eqn50", 0}, {"KT_Eqn66", 0},
      {"KT_Eqn71", 1}, {"KT_Eqn72", 2}, {"KT_Eqn73", 1}, {"KT_Eqn82", 1}, {"KT_Eqn83", 1}, {"KT_Eqn84", 0},
      {"KT_Eqn117", 1}, {"KT_Eqn118", 1}, {"KT_Eqn120", 2}, {"KT_Eqn123", 2}, {"KT_Eqn126", 1},
      {"KT_Eqn146", 1}, {"KT_Eqn151", 1}, {"KT_Eqn152", 2}, {"KT_Eqn155", 0}, {"KT_Eqn162", 2}, {"KT_Eqn163", 1}}},
    {MakeConfig("vapour efficiency", {"A", "B", "C"}, {{"THERMALEFFTYPE", "Vapor"}}),
     {{"KT_Eqn1", 1}, {"KT_Eqn2", 1}, {"KT_Eqn3", 3}, {"KT_Eqn4", 3}, {"KT_Eqn10", 1}, {"KT_Eqn11", 0},
      {"KT_Eqn27", 0}, {"KT_Eqn36", 1}, {"KT_Eqn38", 1}, {"KT_Eqn78", 1}, {"KT_Eqn79", 1}, {"KT_Eqn84", 1},
      {"KT_Eqn86", 3}, {"KT_Eqn89", 1}, {"KT_Eqn90", 1}, {"KT_Eqn91", 1}, {"KT_Eqn92", 3}, {"KT_Eqn93", 0},
      {"KT_Eqn115", 1}, {"KT_Eqn127", 0}, {"KT_Eqn137", 3}, {"KT_Eqn143", 1}, {"KT_Eqn145", 1},
      {"KT_Eqn155", 1}, {"KT_Eqn156", 0}, {"KT_Eqn157", 1}}},
    {MakeConfig("liquid efficiency in lower case", {"A", "B"}, {{"THERMALEFFTYPE", "liquid"}}),
     {{"KT_Eqn80", 1}, {"KT_Eqn81", 1}, {"KT_Eqn84", 0}, {"KT_Eqn93", 1}, {"KT_Eqn94", 2}, {"KT_Eqn98", 1},
      {"KT_Eqn116", 1}, {"KT_Eqn127", 1}, {"KT_Eqn129", 2}, {"KT_Eqn133", 1}, {"KT_Eqn134", 1}, {"KT_Eqn136", 2},
      {"KT_Eqn144", 1}, {"KT_Eqn156", 1}, {"KT_Eqn157", 1}}},
    // 15 + n in g+25.
    {MakeConfig("free water, liquid efficiency", {"A", "B"},
                {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"THERMALEFFTYPE", "Liquid"}}),
     {{"KT_Eqn1", 0}, {"KT_Eqn11", 1}, {"KT_Eqn13", 2}, {"KT_Eqn15", 2}, {"KT_Eqn22", 1}, {"KT_Eqn39", 1},
      {"KT_Eqn44", 1}, {"KT_Eqn45", 0}, {"KT_Eqn50", 1}, {"KT_Eqn51", 2}, {"KT_Eqn65", 1}, {"KT_Eqn159", 1},
      {"KT_Eqn160", 1}, {"KT_Eqn161", 1}}},
    {MakeConfig("free water, vapour efficiency", {"A"},
                {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"THERMALEFFTYPE", "Vapor"}}),
     {{"KT_Eqn158", 1}, {"KT_Eqn159", 0}, {"KT_Eqn160", 1}, {"KT_Eqn161", 1}}},
    {MakeConfig("free water without efficiency", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
     {{"KT_Eqn27", 0}, {"KT_Eqn30", 1}, {"KT_Eqn35", 1}, {"KT_Eqn158", 0}}},
    {MakeConfig("another phase text", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     {{"KT_Eqn27", 0}, {"KT_Eqn30", 0}, {"KT_Eqn45", 0}, {"KT_Eqn50", 0}, {"KT_Eqn71", 1}}},
    // Mass fractions: the call's n equations and n per mass fraction.
    {MakeConfig("mass fractions", {"A", "B"}, {{"EVALUATEMASSFRACTIONS", "yes"}}),
     {{"KT_Eqn66", 2}, {"KT_Eqn67", 2}, {"KT_Eqn68", 0}, {"KT_Eqn70", 2}}},
    {MakeConfig("mass fractions, free water", {"A", "B"},
                {{"EVALUATEMASSFRACTIONS", "Yes"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
     {{"KT_Eqn66", 2}, {"KT_Eqn67", 0}, {"KT_Eqn68", 2}, {"KT_Eqn69", 2}, {"KT_Eqn70", 2}}},
    {MakeConfig("mass fractions, liquid-liquid", {"A"},
                {{"EVALUATEMASSFRACTIONS", "Yes"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     {{"KT_Eqn66", 1}, {"KT_Eqn68", 1}, {"KT_Eqn69", 1}, {"KT_Eqn70", 1}}},
    {MakeConfig("mass fractions, another phase text", {"A"},
                {{"EVALUATEMASSFRACTIONS", "Yes"}, {"VALIDPHASES", "Liquid-Only"}}),
     {{"KT_Eqn66", 1}, {"KT_Eqn67", 0}, {"KT_Eqn68", 0}, {"KT_Eqn70", 1}}},
    // The three balance forms: n + 1 each.
    {MakeConfig("reverse flow with feeds above", {"A", "B", "C"}, {{"REVERSEFLOW", "true"}}, {{"FAB", {"S1"}}}),
     {{"KT_Eqn72", 0}, {"KT_Eqn74", 3}, {"KT_Eqn75", 1}, {"KT_Eqn76", 0}, {"KT_Eqn119", 1}, {"KT_Eqn99", 1},
      {"KT_Eqn101", 3}, {"KT_Eqn104", 1}}},
    {MakeConfig("reverse flow without feeds above", {"A", "B", "C"}, {{"REVERSEFLOW", "true"}}),
     {{"KT_Eqn74", 0}, {"KT_Eqn76", 3}, {"KT_Eqn77", 1}, {"KT_Eqn99", 0}}},
    // Murphree: the entering vapour into the flash that exists; none for a liquid-liquid stage.
    {MakeConfig("murphree", {"A", "B"}, {{"EFFTYPE", "MURPHREE"}}), {{"KT_Eqn23", 2}, {"KT_Eqn24", 0}}},
    {MakeConfig("murphree, vapour efficiency", {"A", "B"}, {{"EFFTYPE", "Murphree"}, {"THERMALEFFTYPE", "Vapor"}}),
     {{"KT_Eqn23", 0}, {"KT_Eqn24", 2}}},
    {MakeConfig("murphree, free water", {"A", "B"}, {{"EFFTYPE", "Murphree"}, {"VALIDPHASES", "vapor-liquid-freewater"}}),
     {{"KT_Eqn25", 2}, {"KT_Eqn26", 0}}},
    {MakeConfig("murphree, free water, liquid efficiency", {"A"},
                {{"EFFTYPE", "Murphree"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"THERMALEFFTYPE", "Liquid"}}),
     {{"KT_Eqn25", 0}, {"KT_Eqn26", 1}}},
    {MakeConfig("murphree, liquid-liquid", {"A", "B"}, {{"EFFTYPE", "Murphree"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     {{"KT_Eqn23", 0}, {"KT_Eqn24", 0}, {"KT_Eqn25", 0}, {"KT_Eqn26", 0}}},
    // The vapour outlet below the top with feeds above: 1 + nc + 2 forward, 1 + nc + 1 reverse.
    {MakeConfig("outlet mixing forward", {"A", "B"}, {{"STAGENUMBER", "2"}}, {{"FAB", {"S1", "S2"}}}),
     {{"KT_Eqn105", 1}, {"KT_Eqn106", 0}, {"KT_Eqn112", 2}, {"KT_Eqn113", 1}, {"KT_Eqn114", 1}, {"KT_Eqn119", 0},
      {"KT_Eqn120", 0}}},
    {MakeConfig("outlet regimes, trays", {"A", "B"}, {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}},
                {{"FAB", {"S1", "S2"}}}),
     {{"KT_Eqn105", 1}, {"KT_Eqn106", 2}, {"KT_Eqn107", 2}, {"KT_Eqn108", 2}, {"KT_Eqn109", 1}, {"KT_Eqn110", 1},
      {"KT_Eqn111", 1}, {"KT_Eqn112", 0}, {"KT_Eqn114", 0}}},
    {MakeConfig("outlet regimes, packing", {"A", "B"}, {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}, {"NHYPASS", "7"}},
                {{"FAB", {"S1"}}}),
     {{"KT_Eqn106", 2}, {"KT_Eqn111", 1}, {"KT_Eqn112", 0}}},
    {MakeConfig("no regimes with panels", {"A", "B"}, {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}, {"NHYPASS", "1"}},
                {{"FAB", {"S1"}}}),
     {{"KT_Eqn106", 0}, {"KT_Eqn112", 2}, {"KT_Eqn114", 1}}},
    {MakeConfig("water draw, equipment heat", {"A", "B"}, {{"EQHEATCAP", "Yes"}}, {{"OUT_WD", {"W"}}}),
     {{"KT_Eqn147", 1}, {"KT_Eqn148", 2}, {"KT_Eqn150", 1}, {"KT_Eqn151", 0}, {"KT_Eqn163", 0}, {"KT_Eqn164", 1}}},
    {MakeConfig("no components", {}, {{"THERMALEFFTYPE", "Vapor"}}),
     {{"KT_Eqn3", 0}, {"KT_Eqn71", 1}, {"KT_Eqn72", 0}, {"KT_Eqn73", 1}, {"KT_Eqn92", 0}, {"KT_Eqn162", 0}}},
};

class StageCrdCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(StageCrdCounts, StatesTheEquationsOfItsConfiguration)
{
    const CountCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    const std::string block = OwnBlock(r);
    for (auto& [name, n] : c.stated) EXPECT_EQ(Stated(block, name), n) << name;
    // The counting call and the symbolic call run through the same conditions separately. They
    // must arrive at the same number, or the equations stated would not be the ones counted.
    EXPECT_EQ(r.top().countResult, r.top().symbolicResult);
}

INSTANTIATE_TEST_SUITE_P(Table, StageCrdCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

TEST(StageCrdCounts, GroupsKeepTheirNumbersAndTheRegimesShareOneIndex)
{
    ModelRun plain(kModel, MakeConfig("defaults", {"A", "B"}, {}));
    const std::string d = OwnBlock(plain);
    // The defaults state neither KT_Eqn1 nor KT_Eqn23, yet KT_Eqn27 still sits at g+24: a group
    // that states nothing keeps its number. The blanks around the name and the colon after the
    // number stop partial matches such as g+2.
    EXPECT_NE(d.find(" KT_Eqn27 g+24: "), std::string::npos);
    EXPECT_NE(d.find(" KT_Eqn45 g+25: "), std::string::npos);
    EXPECT_NE(d.find(" KT_Eqn162 g+59: "), std::string::npos);
    EXPECT_NE(d.find(" KT_Eqn163 g+60: "), std::string::npos);

    // Panel options 0 and 7 both lead to the regime form; with panels, such as option 1, the
    // outlet falls back to the forward equations.
    for (const char* panels : {"0", "7"}) {
        ModelRun r(kModel, MakeConfig("regimes", {"A", "B", "C"},
                                      {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}, {"NHYPASS", panels}},
                                      {{"FAB", {"S1"}}}));
        ASSERT_TRUE(r.ok()) << r.error;
        // One index for the first equation, three for the components and one for the enthalpy. The
        // three regimes are alternatives for the same unknowns, so they reuse these five indices;
        // numbering them separately would give 1 + 9 + 3 = 13.
        EXPECT_EQ(IndicesOfGroup(OwnBlock(r), 43), 1 + 3 + 1) << panels;
        // Four conditional calls per nest in both passes.
        int counted = 0, stated = 0;
        const auto& ev = kt::GetJournal().events;
        // countBegin and countEnd bound the events of one counting call, so the conditionals found
        // there belong to that call.
        for (size_t i = r.top().countBegin; i < r.top().countEnd; ++i) counted += ev[i].kind == kt::Event::Conditional;
        for (const kt::Event& e : ev)
            if (e.kind == kt::Event::Conditional && e.model == r.model() && e.phase == kt::Phase::Symbolic) ++stated;
        // Three components and the enthalpy make four nests, with four calls in each, 16 in all.
        // The count is exact because its range is a single call; the symbolic tally below filters
        // the whole journal and may take in more than one call, hence the lower bound.
        EXPECT_EQ(counted, 4 * 4) << panels;
        EXPECT_GE(stated, 4 * 4) << panels;
    }
    ModelRun forward(kModel, MakeConfig("forward", {"A", "B", "C"}, {{"STAGENUMBER", "2"}}, {{"FAB", {"S1"}}}));
    // Forward flow has no regimes: one index, one for each of the three components and two more,
    // six in all against five in the reverse form.
    EXPECT_EQ(IndicesOfGroup(OwnBlock(forward), 43), 1 + 3 + 2);
}

// ---- token trees ------------------------------------------------------------------------------

TEST(StageCrdTokens, BalancesAndTheirSums)
{
    // One element in each port set, so that the sums below show a term and the order of their
    // factors can be read.
    ModelRun r(kModel, MakeConfig("one of each", {"A"}, {}, {{"RELIEF", {"R1"}}, {"FON", {"F1"}}, {"FAB", {"S1"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string b = OwnBlock(r);
    // Trees are written with the operator first, and Sigma takes operands up to its End. This one
    // reads M - (MC(A)) = 0, the holdup as the sum over the components.
    EXPECT_EQ(ListingLine(b, "KT_Eqn71 "), "KT_Eqn71 g+27: Minus M Sigma MC(\"A\") End");
    // The relief and feed sums run over each set intersected with itself.
    EXPECT_EQ(ListingLine(b, "KT_Eqn72 "),
              "KT_Eqn72 g+28: Plus Plus Sigma Times RELIEF.CONNECTION(\"R1\").F RELIEF.CONNECTION(\"R1\").Z(\"A\") End "
              "Times $MC(\"A\") Divide 3600 TIMESCALER Plus Times FV_OUT Y(\"A\") Minus Times FL_OUT X(\"A\") Plus Plus "
              "Times IN_LIQ.F IN_LIQ.Z(\"A\") Times IN_VAP.F IN_VAP.Z(\"A\") Plus Sigma Times FON.CONNECTION(\"F1\").F "
              "FON.CONNECTION(\"F1\").Z(\"A\") End Sigma Times FL_AB(\"S1\") X_AB(\"A\",\"S1\") End");
    // The relief flows are added up first and leave at the vapour enthalpy HV, whereas the feeds
    // bring their own enthalpies and are multiplied inside the sum.
    EXPECT_EQ(ListingLine(b, "KT_Eqn73 "),
              "KT_Eqn73 g+28: Plus Times $E Divide 3600 TIMESCALER Minus Times Sigma RELIEF.CONNECTION(\"R1\").F End HV "
              "Plus Plus Minus Minus Plus Plus Minus Q QENV Times IN_LIQ.F IN_LIQ.H Times IN_VAP.F IN_VAP.H Times FL_OUT "
              "HL Times FV_OUT HV Sigma Times FON.CONNECTION(\"F1\").F FON.CONNECTION(\"F1\").H End Sigma Times "
              "FL_AB(\"S1\") HL_AB(\"S1\") End");

    // With nothing connected the sums stay in the tree as an empty "Sigma End" instead of being
    // dropped, so the equation keeps its shape and such a term counts as zero.
    ModelRun empty(kModel, MakeConfig("nothing connected", {"A"}, {}));
    EXPECT_EQ(ListingLine(OwnBlock(empty), "KT_Eqn73 "),
              "KT_Eqn73 g+28: Plus Times $E Divide 3600 TIMESCALER Minus Times Sigma End HV Plus Plus Minus Minus Plus "
              "Plus Minus Q QENV Times IN_LIQ.F IN_LIQ.H Times IN_VAP.F IN_VAP.H Times FL_OUT HL Times FV_OUT HV Sigma "
              "End Sigma End");
    // Reverse flow without feeds above: no sum over ABOVES at all, OUT_VAP's reverse state.
    ModelRun reverse(kModel, MakeConfig("reverse", {"A"}, {{"REVERSEFLOW", "true"}}));
    // Max 0 and Min 0 split a flow by its sign. With IN_VAP.F = 5 the first term is 5 times
    // IN_VAP.H and the second is zero; with -5 the first vanishes and the second is -5 times
    // OUT_VAP.H. FV_OUT is split in the same way between HV and OUT_VAP.HREV, so one equation
    // serves both directions.
    EXPECT_EQ(ListingLine(OwnBlock(reverse), "KT_Eqn77 "),
              "KT_Eqn77 g+28: Plus Times $E Divide 3600 TIMESCALER Minus Times Sigma End HV Plus Minus Minus Plus Plus "
              "Minus Plus Minus Q QENV Times IN_LIQ.F IN_LIQ.H Times FL_OUT HL Times Max 0 IN_VAP.F IN_VAP.H Times Min "
              "0 IN_VAP.F OUT_VAP.H Times Max 0 FV_OUT HV Times Min 0 FV_OUT OUT_VAP.HREV Sigma End");
}

TEST(StageCrdTokens, SplitFractionMixedVapourAndTheRegimeCondition)
{
    // Reads BETA - 1 + LF2 / (1e-10 + LF1 + LF2) = 0. The small constant keeps the division
    // defined when both liquids are zero, and BETA is then 1.
    ModelRun w(kModel, MakeConfig("free water", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}));
    EXPECT_EQ(ListingLine(OwnBlock(w), "KT_Eqn50 "),
              "KT_Eqn50 g+25: Plus BETA Plus -1.0 Divide LF2 Plus 1e-10 Plus LF1 LF2");
    ModelRun v(kModel, MakeConfig("vapour efficiency", {"A"}, {{"THERMALEFFTYPE", "Vapor"}, {"ONS", "{F1}"}, {"ONSVAP", "{F2}"}},
                                  {{"FON", {"F1", "F2"}}}));
    ASSERT_TRUE(v.ok()) << v.error;
    // The vapour leaving is the equilibrium vapour plus the part of the entering vapour that
    // bypasses it. At an efficiency of 0.8 that part is 0.2 of the sum. F1 enters with the vapour
    // of its flash, F2 with its whole flow because ONSVAP counts it as vapour.
    EXPECT_EQ(ListingLine(OwnBlock(v), "KT_Eqn92 "),
              "KT_Eqn92 g+36: Minus Times Plus FV_OUT EPS Y(\"A\") Plus Times Plus FV_OUT_EQ EPS Y_EQ(\"A\") Times "
              "Minus 1 EFF_THERMAL_VAP Plus Plus Sigma Times FV_ON(\"F1\") Y_ON(\"A\",\"F1\") End Sigma Times "
              "FON.CONNECTION(\"F2\").F FON.CONNECTION(\"F2\").Z(\"A\") End Times IN_VAP.F IN_VAP.Z(\"A\")");
    ModelRun g(kModel, MakeConfig("regimes", {"A"}, {{"STAGENUMBER", "2"}, {"REVERSEFLOW", "true"}},
                                  {{"FAB", {"S1", "S2"}}}));
    const std::string b = OwnBlock(g);
    EXPECT_NE(b.find("if KT_If28 depth=2 first="), std::string::npos);
    // Cuts off everything before the colon, which leaves the condition to be compared. With vapour
    // flows above of 3 and 4, an outlet flow of 5 meets this one, -1 meets KT_If27 below, and 8
    // meets neither.
    EXPECT_EQ(ListingLine(b, "KT_If28 ").substr(ListingLine(b, "KT_If28 ").find(':')),
              ": And Ge OUT_VAP.F 0 Le OUT_VAP.F Sigma FV_AB(\"S1\") FV_AB(\"S2\") End");
    EXPECT_EQ(ListingLine(b, "KT_If27 ").substr(ListingLine(b, "KT_If27 ").find(':')), ": Lt OUT_VAP.F 0");
}

// The feeds on the stage counted whole as liquid are (ONS_TOT - ONS) - ONSVAP: F3 alone.
TEST(StageCrdTokens, LiquidBypassSumsTheFeedsLeftOver)
{
    // The bypass is (1 - efficiency) times all entering liquid. With an efficiency of 0.9,
    // IN_LIQ.F = 10, FL_ON(F1) = 4 and an F3 flow of 6 it is 0.1 * 20 = 2. F1 counts with its
    // flashed liquid and F2 not at all.
    ModelRun r(kModel, MakeConfig("liquid efficiency", {"A"}, {{"THERMALEFFTYPE", "Liquid"}, {"ONS", "{F1}"}, {"ONSVAP", "{F2}"}},
                                  {{"FON", {"F1", "F2", "F3"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(ListingLine(OwnBlock(r), "KT_Eqn80 "),
              "KT_Eqn80 g+29: Minus FL_BYPASS Times Minus 1.0 EFF_THERMAL_LIQ Plus Plus IN_LIQ.F Sigma FL_ON(\"F1\") End "
              "Plus Sigma End Sigma FON.CONNECTION(\"F3\").F End");
}

// ---- residuals ----------------------------------------------------------------------------------

// Liquid and vapour in, liquid and vapour out, at steady state: 15 kmol/h of each component.
const Pairs kSteadyState{{"IN_LIQ.F", "10"},     {"IN_LIQ.Z(A)", "0.3"}, {"IN_LIQ.Z(B)", "0.7"}, {"IN_LIQ.H", "-100"},
                         {"IN_VAP.F", "20"},     {"IN_VAP.Z(A)", "0.6"}, {"IN_VAP.Z(B)", "0.4"}, {"IN_VAP.H", "-50"},
                         {"FL_OUT", "12"},       {"FV_OUT", "18"},       {"X(A)", "0.5"},        {"X(B)", "0.5"},
                         {"Y(A)", "0.5"},        {"Y(B)", "0.5"},        {"HL", "-100"},         {"HV", "-50"},
                         {"Q", "-100"},          {"QENV", "0"}};

TEST(StageCrdResiduals, ForwardBalancesVanishAtASteadyState)
{
    ModelRun r(kModel, MakeConfig("plain", {"A", "B"}, {}));
    // Component A gets 10 * 0.3 + 20 * 0.6 = 15 and loses 12 * 0.5 + 18 * 0.5 = 15; B gets 7 + 8.
    // The streams bring in -2000 and take out -2100, and Q = -100 closes the energy balance.
    // Raising IN_LIQ.F to 11 puts the balance of A off by 0.3 and the energy by 100, and Y(B) =
    // 0.6 puts B off by 1.8. The number after a name selects the component.
    ExpectBalanced(r, kSteadyState,
                   {Check("KT_Eqn72", 0, {{"IN_LIQ.F", "11"}}), Check("KT_Eqn72", 1, {{"Y(B)", "0.6"}}),
                    Check("KT_Eqn73", {{"IN_LIQ.F", "11"}})});
}

TEST(StageCrdResiduals, PublishedForms)
{
    // 1/rho = beta/rho1 + (1 - beta)/rho2; beta = 1 - LF2/(LF1 + LF2 + 1e-10).
    ModelRun w(kModel, MakeConfig("free water", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}));
    // About 0.75. It repeats the small constant of the equation, so that no difference is left
    // over from rounding beta by hand.
    const double beta = 1.0 - 0.1 / (1e-10 + 0.4);
    // With beta at 0.75 the density comes to 1 / (0.015 + 0.025) = 25. It is computed from beta,
    // so the two values stay consistent if LF1 or LF2 is changed.
    ExpectBalanced(w, {{"BETA", Num(beta)}, {"LF1", "0.3"}, {"LF2", "0.1"},
                       {"RHOL", Num(1.0 / (beta / 50 + (1 - beta) / 10))}, {"RHOL1", "50"}, {"RHOL2", "10"}},
                   {Check("KT_Eqn50", {{"LF2", "0.2"}}), Check("KT_Eqn61", {{"RHOL2", "11"}})});
    // f = f_eq / (e + (1 - e) f_eq).
    ModelRun v(kModel, MakeConfig("vapour efficiency", {"A"}, {{"THERMALEFFTYPE", "Vapor"}}));
    // The vapour fraction is 0.5 / 0.9, about 0.556. The 0.2 in the formula is 1 minus the
    // efficiency of 0.8 and has to change with it.
    ExpectBalanced(v, {{"EFF_THERMAL_VAP", "0.8"}, {"VF_EQ", "0.5"}, {"VF", Num(0.5 / (0.8 + 0.2 * 0.5))}},
                   {Check("KT_Eqn155", {{"VF_EQ", "0.6"}})});
    // U = H - PV, PV in bar m3 turned into GJ by UCF13.
    ModelRun e(kModel, MakeConfig("energy", {"A"}, {}));
    // The vapour holds 1 * -0.1, the liquid 10 * -0.3 and the pressure term is 0.002, so E is
    // -3.102. The check on the pressure doubles a term that small, which shows whether the
    // conversion factor is in the equation at all.
    ExpectBalanced(e, {{"P", "10"}, {"V", "2"}, {"MV", "1"}, {"HV", "-0.1"}, {"ML", "10"}, {"HL", "-0.3"},
                       {"E", Num(-0.1 - 3.0 - 10 * 2 * 1e-4)}},
                   {Check("KT_Eqn163", {{"P", "20"}})});
    // w_i = x_i M_i / M.
    ModelRun m(kModel, MakeConfig("mass fractions", {"A", "B"}, {{"EVALUATEMASSFRACTIONS", "Yes"}}));
    // MWL has to agree with the composition: 0.4 * 18 + 0.6 * 44 = 33.6. The mass fraction of A is
    // then 7.2 / 33.6, about 0.214.
    ExpectBalanced(m, {{"X(A)", "0.4"}, {"X(B)", "0.6"}, {"MWC(A)", "18"}, {"MWC(B)", "44"}, {"MWL", "33.6"},
                       {"XM(A)", Num(0.4 * 18 / 33.6)}},
                   {Check("KT_Eqn67", 0, {{"MWC(A)", "20"}})});
}

// ---- failures and open cases ---------------------------------------------------------------------

TEST(StageCrdFailures, AVapourFeedThatIsNoConnectionFailsBothPasses)
{
    // FON has F1 alone, so ZZ in ONSVAP names no connection. Vapour efficiency is set because its
    // equations, such as KT_Eqn92, look up the flow of each feed in ONSVAP.
    ModelRun r(kModel, MakeConfig("stray", {"A"}, {{"THERMALEFFTYPE", "Vapor"}, {"ONSVAP", "{ZZ}"}}, {{"FON", {"F1"}}}));
    // The run as a whole still succeeds: a model that fails reports it through its results of -1,
    // the missing name and the status line, not through ok().
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.top().countResult, -1);
    EXPECT_EQ(r.top().symbolicResult, -1);
    EXPECT_NE(MissingNames().find("ZZ"), std::string::npos) << MissingNames();
    EXPECT_NE(r.run->Listing().find("status count=-1 symbolic=-1\n"), std::string::npos);
}

}  // namespace
