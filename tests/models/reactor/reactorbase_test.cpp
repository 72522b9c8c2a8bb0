// The reduced reactor: conformance over its configurations, the equations each configuration
// states, its assignments, and the lookups in the phase set a user may change.
#include "model_run.h"
#include "reactorbase.h"


#include <cctype>
#include <initializer_list>
#include <map>

namespace {

using kt_test::ExpectConforms;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

// Runs the reactor model through a table of configurations and checks what its counting and
// symbolic passes produce. A ModelConfig names the components, stream connections and option
// values; ModelRun builds and executes the model from it, and the tests then read the counts, the
// text listing, the event journal or the model object itself. Broad sweeps check only conformance,
// while the tables pin equation counts and assignment lines. Expected listing text is compared
// literally, so a change in operand order or grouping fails a test even where the mathematics is
// unchanged. The failure tests read the journal through the index range recorded for the counting
// pass.
const char* const kModel = "REACTORBASE";

// ---- conformance ----------------------------------------------------------------------------

const std::vector<std::string> kReactorTypes{"CSTR", "cstr", "Instantaneous", "INSTANTANEOUS", "PFR", "pfr", "Batch"};
// The lower-case entry repeats an earlier one, so the sweep also covers option text that differs
// only in case.
const std::vector<std::string> kPhases{"Vapor-Only",       "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid",
                                       "Liquid-FreeWater", "Vapor-Liquid-FreeWater",      "Solid-Only",
                                       "Liquid-Liquid",    "vapor-liquid-freewater",      "Gas-Only"};
// "Induction" is an option the model does not know. It stays in the list so that the sweep also
// runs a configuration in which no heat equation is selected.
const std::vector<std::string> kHeatOptions{"Constant duty", "constant DUTY", "Constant temperature",
                                            "LMTD",          "Condensing",    "Evaporating",
                                            "Dynamic",       "dynamic",       "Induction"};

// Seven reactor types by ten phase options give 70 runs. The counter n, not the loop variables,
// picks the remaining inputs, which varies them without multiplying the number of runs. Inserting
// a phase shifts n and so changes the inputs paired with the cases after it.
TEST(ReactorBaseConformance, EveryReactorTypeWithEveryPhaseOption)
{
    int n = 0;
    for (auto& rt : kReactorTypes)
        for (auto& vp : kPhases) {
            ModelConfig c;
            c.what = rt + " / " + vp;
            // Walk the component lists and feed connections along with the options.
            static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
            // The component list changes at each case and the feed list after each third one, so
            // nine consecutive cases cover all nine pairs. For example n = 5 takes comps[2], three
            // components, with feeds[(5 / 3) % 3] = feeds[1], the single stream S1.
            static const std::vector<std::vector<std::string>> feeds{{}, {"S1"}, {"S1", "S2"}};
            c.components = comps[n % 3];
            c.connections = {{"IN_F", feeds[(n / 3) % 3]}};
            c.sets = {{"RTYPE", rt}, {"VALIDPHASES", vp}, {"GLOBALPDRIVEN", n % 2 ? "true" : "false"}};
            // Advanced only after the last use of n, so the lists and the pressure flag of one
            // case come from the same number.
            ++n;
            ExpectConforms(kModel, c);
        }
}

// The value of ports is a two-bit mask: bit 0 connects two incoming heat streams, bit 1 connects
// the outgoing one. Thus 0 is neither, 1 is in only, 2 is out only and 3 is both, for each heat
// option and both reactor types.
TEST(ReactorBaseConformance, EveryHeatOptionWithHeatPorts)
{
    for (auto& heat : kHeatOptions)
        for (int ports = 0; ports < 4; ++ports)
            for (const char* rt : {"CSTR", "PFR"}) {
                ModelConfig c;
                c.what = heat + " / ports " + std::to_string(ports) + " / " + rt;
                c.components = {"A", "B"};
                std::vector<std::string> streams;
                if (ports & 1) streams = {"H1", "H2"};
                // IN_HS is listed even when streams is empty, whereas OUT_HS is added only when
                // its bit is set. An inlet port with an empty connection list is therefore part of
                // what is tested.
                c.connections = {{"IN_F", {"S1"}}, {"IN_HS", streams}};
                if (ports & 2) c.connections.push_back({"OUT_HS", {"X"}});
                c.sets = {{"RTYPE", rt}, {"VALIDPHASES", "Vapor-Liquid"}, {"HEATOPT", heat}};
                ExpectConforms(kModel, c);
            }
}

// The spec code is set from outside, as a user would, and the three reactor types must conform
// with each of the four codes. Phases and heat option are left at their defaults.
TEST(ReactorBaseConformance, PressureDropSpecCodeEitherWay)
{
    for (const char* spec : {"1", "2", "4", "8"})
        for (const char* rt : {"Instantaneous", "CSTR", "PFR"}) {
            ModelConfig c;
            c.what = std::string(rt) + " / P_DROPR.SPEC " + spec;
            c.connections = {{"IN_F", {"S1", "S2"}}};
            c.sets = {{"RTYPE", rt}, {"P_DROPR.SPEC", spec}};
            ExpectConforms(kModel, c);
        }
}

// ---- equations per configuration -------------------------------------------------------------

struct CountCase {
    ModelConfig config;
    // Excludes the equations of the mixer base class, which the test subtracts from the total
    // before comparing.
    int own;                           // the class's own equation instances
    // A name entered with 0 is asserted to be absent. Names left out of the map are not checked
    // one by one, but an unexpected extra equation still shows up in the total.
    std::map<std::string, int> names;  // instances per name (0: not stated)
};

// GoogleTest prints a parameter through this operator when a case fails; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const CountCase& c) { return os << c.config.what; }

// Conns replaces the default feed rather than adding to it, so a case that connects heat streams
// has to repeat IN_F if it still wants a feed.
ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets,
                   std::vector<std::pair<std::string, std::vector<std::string>>> conns = {{"IN_F", {"S1"}}})
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = std::move(comps);
    c.connections = std::move(conns);
    c.sets = std::move(sets);
    return c;
}

// The totals can be cross-checked by name. The defaults give 6: equations 57, 71, 78[1], 93, 94
// and 96. An unknown reactor type loses 57 and 71, leaving 4; an unknown heat option loses 78[1],
// leaving 5. From that 5, LMTD adds 81 to 84 and gives 9, and the dynamic medium adds 91 and 92
// and gives 7. A heat stream coming in with none going out adds equation 79, so 6 becomes 7, and
// connecting the outlet takes it away again.
const std::vector<CountCase> kCounts{
    {Config("defaults", {"A", "B"}, {}), 6,
     {{"KT_Eqn57", 1}, {"KT_Eqn71", 1}, {"KT_Eqn78[1]", 1}, {"KT_Eqn79", 0}, {"KT_Eqn93", 1}, {"KT_Eqn94", 1},
      {"KT_Eqn96", 1}, {"KT_Eqn95[1]", 0}}},
    {Config("defaults, heat stream in, none out", {"A", "B"}, {}, {{"IN_F", {"S1"}}, {"IN_HS", {"H1"}}}), 7,
     {{"KT_Eqn79", 1}}},
    {Config("defaults, heat stream in and out", {"A", "B"}, {},
            {{"IN_F", {"S1"}}, {"IN_HS", {"H1"}}, {"OUT_HS", {"X"}}}),
     6, {{"KT_Eqn79", 0}}},
    // 2n + 24 for n components.
    {Config("CSTR vapour-liquid, constant temperature", {"A", "B", "C"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}, {"HEATOPT", "Constant temperature"}}),
     30,
     {{"KT_Eqn10", 1}, {"KT_Eqn14", 3}, {"KT_Eqn15", 3}, {"KT_Eqn23", 1}, {"KT_Eqn27", 1}, {"KT_Eqn62[1]", 1},
      {"KT_Eqn62[2]", 1}, {"KT_Eqn63[1]", 1}, {"KT_Eqn63[2]", 1}, {"KT_Eqn64", 1}, {"KT_Eqn65", 0},
      {"KT_Eqn66", 1}, {"KT_Eqn69", 1}, {"KT_Eqn70", 1}, {"KT_Eqn75", 1}, {"KT_Eqn76", 1}, {"KT_Eqn80", 1},
      {"KT_Eqn96", 1}, {"KT_Eqn97[1]", 1}, {"KT_Eqn98[1]", 1}, {"KT_Eqn99[1]", 0}}},
    // Pressure driven: the vapour outlet follows the availabilities, and the drop is ramped.
    {Config("cstr vapour-liquid, pressure driven", {"A", "B"},
            {{"RTYPE", "cstr"}, {"VALIDPHASES", "Vapor-Liquid"}, {"GLOBALPDRIVEN", "true"}}),
     2 * 2 + 21,
     {{"KT_Eqn65", 1}, {"KT_Eqn66", 0}, {"KT_Eqn95[1]", 1}, {"KT_Eqn96", 0}, {"KT_Eqn8", 1}}},
    {Config("CSTR vapour only", {"A", "B"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Only"}}), 16,
     {{"KT_Eqn11", 2}, {"KT_Eqn16", 1}, {"KT_Eqn58[1]", 1}, {"KT_Eqn58[2]", 1}, {"KT_Eqn59", 1}, {"KT_Eqn73", 1},
      {"KT_Eqn76", 1}, {"KT_Eqn97[1]", 1}, {"KT_Eqn98[1]", 0}}},
    {Config("CSTR liquid only", {"A", "B"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}}), 17,
     {{"KT_Eqn12", 2}, {"KT_Eqn17", 1}, {"KT_Eqn60[1]", 1}, {"KT_Eqn60[2]", 1}, {"KT_Eqn61", 1}, {"KT_Eqn74", 1},
      {"KT_Eqn77", 1}, {"KT_Eqn98[1]", 1}}},
    {Config("CSTR liquid-free water", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-FreeWater"}}), 19,
     {{"KT_Eqn13", 1}, {"KT_Eqn18", 1}, {"KT_Eqn22", 1}, {"KT_Eqn60[1]", 1}, {"KT_Eqn74", 1}, {"KT_Eqn77", 1}}},
    {Config("CSTR three phases, other case", {"A", "B"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "vapor-liquid-FREEWATER"}}),
     33,
     {{"KT_Eqn14", 2}, {"KT_Eqn28", 1}, {"KT_Eqn36", 1}, {"KT_Eqn23", 0}, {"KT_Eqn62[1]", 1}, {"KT_Eqn98[1]", 1},
      {"KT_Eqn99[1]", 1}}},
    {Config("CSTR solid only", {"A", "B"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Solid-Only"}}), 11,
     {{"KT_Eqn10", 1}, {"KT_Eqn15", 2}, {"KT_Eqn75", 1}, {"KT_Eqn76", 1}, {"KT_Eqn97[1]", 1}, {"KT_Eqn98[1]", 1},
      {"KT_Eqn57", 0}}},
    {Config("CSTR without components", {}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}}), 24,
     {{"KT_Eqn10", 1}, {"KT_Eqn14", 0}, {"KT_Eqn15", 0}}},
    // 9 + n equation indices from the plug flow, the two conditionals sharing theirs.
    {Config("PFR vapour only", {"A", "B"}, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Only"}}), 9 + 2 + 6,
     {{"KT_Eqn37", 1}, {"KT_Eqn38[1]", 1}, {"KT_Eqn41", 1}, {"KT_Eqn47", 2}, {"KT_Eqn49", 1}, {"KT_Eqn57", 1},
      {"KT_Eqn72", 1}, {"KT_Eqn95[1]", 1}, {"KT_Eqn97[1]", 0}}},
    {Config("pfr vapour-liquid", {"A"}, {{"RTYPE", "pfr"}, {"VALIDPHASES", "Vapor-Liquid"}}), 9 + 1 + 1 + 6,
     {{"KT_Eqn53", 1}, {"KT_Eqn54", 1}, {"KT_Eqn62[1]", 0}}},
    {Config("unknown reactor type", {"A", "B"}, {{"RTYPE", "Batch"}}), 4,
     {{"KT_Eqn78[1]", 1}, {"KT_Eqn93", 1}, {"KT_Eqn94", 1}, {"KT_Eqn96", 1}}},
    {Config("unknown heat option", {"A"}, {{"HEATOPT", "Induction"}}), 5, {{"KT_Eqn78[1]", 0}}},
    {Config("LMTD", {"A"}, {{"HEATOPT", "lmtd"}}), 9,
     {{"KT_Eqn81", 1}, {"KT_Eqn82", 1}, {"KT_Eqn83", 1}, {"KT_Eqn84[1]", 1}}},
    {Config("condensing", {"A"}, {{"HEATOPT", "Condensing"}}), 8, {{"KT_Eqn85", 1}, {"KT_Eqn87", 1}}},
    {Config("evaporating", {"A"}, {{"HEATOPT", "Evaporating"}}), 8, {{"KT_Eqn88", 1}, {"KT_Eqn90", 1}}},
    {Config("dynamic medium", {"A"}, {{"HEATOPT", "Dynamic"}}), 7, {{"KT_Eqn91", 1}, {"KT_Eqn92", 1}}},
};

class ReactorBaseCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ReactorBaseCounts, StatesTheEquationsOfItsConfiguration)
{
    const CountCase& c = GetParam();
    ModelRun r(kModel, c.config);
    // Stops here when the setup was rejected, because the lines below dereference the model.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    auto* model = static_cast<KT_REACTORBASE*>(r.model());
    EXPECT_EQ(model->m_nLocalEqns, c.own);
    // The pass total covers the mixer base as well. The base class keeps its own counter under the
    // same member name, and the cast is what selects it; without the cast the reactor's own count
    // would be subtracted instead.
    EXPECT_EQ(r.top().countResult - static_cast<KT_INLETMIXERFWD*>(model)->m_nLocalEqns, c.own);
    for (auto& [name, n] : c.names) EXPECT_EQ(r.Count(name), n) << name;
}

// The case description becomes the test name, and GoogleTest requires unique names within a suite,
// so two rows must not share the same description.
INSTANTIATE_TEST_SUITE_P(Table, ReactorBaseCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// The plug flow's run-time conditions share their equation indices and frame them as nested.
TEST(ReactorBaseEquations, PlugFlowConditionsShareTheirIndices)
{
    ModelRun r(kModel, Config("PFR", {"A"}, {{"RTYPE", "PFR"}, {"VALIDPHASES", "Vapor-Only"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string text = r.run->Listing();
    // Returns the first listing line from the given text up to its newline, or an empty string
    // when the text is absent, so a missing equation appears as a readable mismatch. It holds text
    // by reference and must not outlive it.
    auto line = [&](const std::string& start) {
        size_t at = text.find(start);
        return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
    };
    // Listings are in prefix notation: this condition reads |SOLMODE - 1| < 1e-05. Its range
    // first=6 last=6 covers both alternatives, equations 39 and 40, which is why the next two
    // lines carry the same index 6.
    EXPECT_EQ(line("if KT_If22"), "if KT_If22 depth=1 first=6 last=6: Lt Abs Plus -1.0 SOLMODE 1e-05");
    EXPECT_EQ(line("eq 6 KT_Eqn39"), "eq 6 KT_Eqn39 g+5: Plus $VCUM VCUM");
    EXPECT_EQ(line("eq 6 KT_Eqn40"), "eq 6 KT_Eqn40 g+5: Minus Times $VCUM Divide 3600 TIMESCALER FVOL");
    EXPECT_EQ(line("if KT_If23"),
              "if KT_If23 depth=1 first=9 last=9: Gt Times Time Times 0.0002777777777777778 TIMESCALER TAU");
    // The inner condition has depth 2 but the same range as the outer one at depth 1, so the
    // branches 43 and 45 both occupy index 9. Only one of them is in force at a time, which keeps
    // the equation count fixed while conditions change.
    EXPECT_EQ(line("if KT_If24"), "if KT_If24 depth=2 first=9 last=9: Gt FVOL0 EPS");
    EXPECT_EQ(line("eq 9 KT_Eqn43"), "eq 9 KT_Eqn43 g+5: Plus V Minus VCUM_OLD VCUM");
    EXPECT_EQ(line("eq 9 KT_Eqn45"), "eq 9 KT_Eqn45 g+5: Minus TAU Divide V EPS");
    // Reads 4 V - (PI DIAM)(DIAM L), the volume of a cylinder with the division by 4 moved to the
    // other side. The grouping of the products is part of the expected text.
    EXPECT_EQ(line("eq 4 KT_Eqn37"), "eq 4 KT_Eqn37 g+5: Minus Times 4 V Times Times PI DIAM Times DIAM L");
    EXPECT_EQ(line("proc 5 KT_Eqn38"), "proc 5 KT_Eqn38[1] g+5 XR55IF_spsolmode: out SOLMODE");
    EXPECT_EQ(line("eq 11 KT_Eqn47"), "eq 11 KT_Eqn47 g+5: Minus ZDELAY(\"A\") Delay ZIN(\"A\") Times TAU Divide 3600 TIMESCALER");
}

// The residual forms that differ from L - R.
TEST(ReactorBaseEquations, ResidualsInTheirNormalForm)
{
    // Two incoming heat streams make the sum in equation 93 show more than one term, and the
    // dynamic heat option is needed for equation 92 to exist.
    ModelRun r(kModel, Config("CSTR", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Only"}, {"HEATOPT", "Dynamic"}},
                              {{"IN_F", {"S1"}}, {"IN_HS", {"H1", "H2"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::string text = r.run->Listing();
    // Some residuals have moved terms: P = PIN - P_DROP is listed as P + (P_DROP - PIN). Apart
    // from the last entry, the text ends in a newline directly after the final operand, so a
    // longer expression cannot match; the leading index is left out, so it is not pinned here.
    for (const char* expected :
         {"KT_Eqn10 g+5: Plus -1.0 Sigma ZTANK(\"A\") End\n",
          "KT_Eqn11 g+5: Plus Times $MC(\"A\") Divide 3600 TIMESCALER Plus Times FV_OVERFLOW ZTANK(\"A\") Minus Times "
          "FOUT ZTANK(\"A\") Times FIN ZIN(\"A\")\n",
          "KT_Eqn76 g+7: Plus E Minus Times UCF13 Times P V Times M H_OUT\n",
          "KT_Eqn92 g+8: Plus Divide Times Times MASS_MED HEATCP Times $TMED_OUT Divide 3600 TIMESCALER UCF18 Minus Q "
          "Divide Times Times FL_MED HEATCP Minus TMED_IN TMED_OUT UCF18\n",
          "KT_Eqn93 g+9: Plus OUT_HS.Q Minus Q Sigma IN_HS.CONNECTION(\"H1\").Q IN_HS.CONNECTION(\"H2\").Q End\n",
          "KT_Eqn94 g+10: Plus P Minus P_DROP PIN\n",
          "KT_Eqn58[1] g+6 XR55IF_spchrx: out AV_OUT in P\n"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << text;
}

// ---- assignments --------------------------------------------------------------------------------

using AssignCase = kt_test::ListingCase;

// Each row gives the configuration, the lines that must appear and the text that must not. The
// four-component case shows the even split, 1 / 4 = 0.25. Several ordinals set the same spec under
// different conditions, so rows name the chosen one as present and its counterpart as absent:
// QR.SPEC becomes 1 through #53 with only an incoming heat stream, and 4 through #54 once the
// outlet is connected.
const std::vector<AssignCase> kAssignments{
    {Config("four components", {"A", "B", "C", "D"}, {}),
     {"assign #25 ZTANK(\"D\") := 0.25 real", "assign #34 ZDELAY(\"A\") := 0.25 real",
      "assign #36 Z_OUT(\"C\") := 0.25 real", "assign #35 AV(\"Solid\") := 1.0 real", "assign #49 P.SPEC := 4 spec",
      "assign #54 QR.SPEC := 4 spec", "assign #16 TIMESCALER := 3600.0 real", "assign #23 DEL_VL.VALUE := -0.001 real",
      "assign #40 QHT.LOWER := -1e+10 real", "assign #9 STRAVAIL := {Liquid,Solid,Vapor} set"},
     {"P_DROPR.SPEC"}},
    {Config("no components", {}, {}), {"assign #37 AV_OUT := 1.0 real"}, {"assign #25", "assign #36"}},
    {Config("cstr liquid-free water pressure driven", {"A"},
            {{"RTYPE", "cstr"}, {"VALIDPHASES", "Liquid-FreeWater"}, {"GLOBALPDRIVEN", "true"}}),
     {"assign #50 P.SPEC := 4 spec", "assign #51 P_DROPR.SPEC := 4 spec"}, {"assign #49", "assign #52"}},
    {Config("CSTR vapour-liquid", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}}), {},
     {"assign #49", "assign #50", "assign #51", "assign #52"}},
    {Config("PFR", {"A"}, {{"RTYPE", "PFR"}, {"GLOBALPDRIVEN", "false"}}), {"assign #52 P_DROPR.SPEC := 4 spec"},
     {"assign #49", "assign #50"}},
    {Config("heat stream in, none out", {"A"}, {}, {{"IN_F", {"S1"}}, {"IN_HS", {"H1"}}}),
     {"assign #53 QR.SPEC := 1 spec"}, {"assign #54"}},
    {Config("heat streams in and out", {"A"}, {}, {{"IN_F", {"S1"}}, {"IN_HS", {"H1"}}, {"OUT_HS", {"X"}}}),
     {"assign #54 QR.SPEC := 4 spec"}, {"assign #53"}},
    {Config("LMTD", {"A"}, {{"HEATOPT", "LMTD"}}), {}, {"assign #53", "assign #54", "assign #55"}},
    {Config("dynamic", {"A"}, {{"HEATOPT", "DYNAMIC"}}), {"assign #55 TMED_OUT.SPEC := 2 spec"}, {"assign #54"}},
};

class ReactorBaseAssignments : public ::testing::TestWithParam<AssignCase> {};

TEST_P(ReactorBaseAssignments, AssignsWhatItsConfigurationSelects)
{
    kt_test::ExpectListing(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBaseAssignments, ::testing::ValuesIn(kAssignments),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ---- lookups in a phase set the user changed -------------------------------------------------

std::string Upper(std::string s)
{
    // The cast to unsigned char is required because toupper is undefined for negative values other
    // than EOF, which a plain char may hold.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Tells whether the counting pass recorded a failed lookup mentioning the given text. Both sides
// are upper-cased, since an equation may spell a phase differently from the set.
bool JournalledMissing(const ModelRun& r, const char* what)
{
    const auto& ev = kt::GetJournal().events;
    // The journal is shared, so the search is confined to the half-open range of this run's count;
    // the second bound prevents reading past the end of the event list.
    for (size_t i = r.top().countBegin; i < r.top().countEnd && i < ev.size(); ++i)
        if (ev[i].kind == kt::Event::Missing && Upper(ev[i].text).find(Upper(what)) != std::string::npos) return true;
    return false;
}

TEST(ReactorBaseFailures, PhaseMissingFromStravailFailsThePassesAndNamesIt)
{
    // Taken before the inner scope opens. The run has to be destroyed by the closing brace before
    // the comparison at the end, or its own live allocations would count as a leak.
    long long live = kt::GetAllocStats().live;
    {
        ModelRun r(kModel, Config("no vapour", {"A", "B"},
                                  {{"STRAVAIL", "{Liquid,Solid}"}, {"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}}));
        // Setting up still succeeds with a reduced phase set; the missing element only matters
        // once the passes look it up, and each then returns -1.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1);
        EXPECT_EQ(r.top().symbolicResult, -1);
        EXPECT_TRUE(JournalledMissing(r, "VAPOR")) << r.run->Listing();
        EXPECT_EQ(r.problems(), "");
        // AV follows the user's set: its two elements take their value, the missing one is never reached.
        std::string text = r.run->Listing();
        EXPECT_NE(text.find("assign #35 AV(\"Solid\") := 1.0 real"), std::string::npos);
        EXPECT_EQ(text.find("AV(\"Vapor\")"), std::string::npos);
        auto* model = static_cast<KT_REACTORBASE*>(r.model());
        // With -1 as its first argument the aggregate returns the maximum itself, and here a
        // failed lookup makes that NaN. NaN compares unequal to itself, hence isnan.
        EXPECT_TRUE(std::isnan(model->Max192075200(-1, 0.0)));
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

TEST(ReactorBaseFailures, PhaseSetOnlyMattersWhereTheEquationsReachIt)
{
    // The liquid-only vessel reaches AV("LIQUID") alone; the pass-through none of them.
    ExpectConforms(kModel, Config("liquid only without vapour", {"A"},
                                  {{"STRAVAIL", "{liquid}"}, {"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}}));
    // The default reactor type is the pass-through, so even an empty phase set must conform.
    ExpectConforms(kModel, Config("pass-through without phases", {"A"}, {{"STRAVAIL", "{}"}}));
    ModelRun r(kModel, Config("vapour only without vapour", {"A"},
                              {{"STRAVAIL", "{Liquid}"}, {"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Only"}}));
    // The same kind of one-phase set fails when the selected equations need the phase it lacks,
    // which shows that the outcome depends on what is looked up and not on the size of the set.
    EXPECT_EQ(r.top().countResult, -1);
    EXPECT_TRUE(JournalledMissing(r, "VAPOR"));
}

// ---- model identity and aggregates ----------------------------------------------------------------

TEST(ReactorBaseModel, DerivesFromTheMixerAndKeepsItsOptionDefaults)
{
    ModelRun r(kModel, Config("identity", {"A"}, {}, {{"IN_F", {"S1", "S2"}}}), true);
    auto* model = static_cast<KT_REACTORBASE*>(r.model());
    // Type names match regardless of case but only as a whole: the longer REACTORBASE2 below must
    // not be accepted.
    EXPECT_TRUE(model->ContainerDerivesFrom("model reactorbase\tv7.2"));
    EXPECT_TRUE(model->ContainerDerivesFrom("Model INLETMIXERFWD\tV7.2"));
    EXPECT_FALSE(model->ContainerDerivesFrom("Model REACTORBASE2\tV7.2"));
    EXPECT_STREQ(model->RTYPE.KT_DefaultVALUE()->value.String(), "Instantaneous");
    // Compares pointers, not text: the default belongs to the parameter class and is shared by its
    // instances, including the temporary created here.
    EXPECT_EQ(model->RTYPE.KT_DefaultVALUE(), KT_REACTORTYPE_REACTORBASE().KT_DefaultVALUE());
    EXPECT_EQ(SetElementCount(model->RTYPE.KT_DefaultVALID()->value), 3);
    EXPECT_STREQ(KT_External<KT_REACTORTYPE_REACTORBASE>().ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
    EXPECT_STREQ(KT_External<KT_REACTORBASE>().ExternalTypeName(), "Model REACTORBASE\tV7.2");
    // No feed fraction to take the largest of, and one per connection otherwise.
    r.Values({{"IN_F.CONNECTION(\"S1\").VF", "0.25"}, {"IN_F.CONNECTION(\"S2\").VF", "0.75"}});
    // A first argument of -1 asks for the value, the larger of 0.25 and 0.75. An element index
    // asks for the derivative given that maximum: index 1 holds 0.75 and yields 1.0, index 0
    // yields 0.0, and index 2 lies past the two connections and yields -DBL_MAX.
    EXPECT_EQ(model->Max192069168(-1, 0.0), 0.75);
    EXPECT_EQ(model->Max192069168(1, 0.75), 1.0);
    EXPECT_EQ(model->Max192069168(0, 0.75), 0.0);
    EXPECT_EQ(model->Max192069168(2, 0.75), -DBL_MAX);
    r.Values({{"AV(\"Vapor\")", "0.5"}});
    EXPECT_EQ(model->Max192075200(1, 0.5), 1.0);
    EXPECT_EQ(model->Sigma192038632(), 1.0);
}

}  // namespace
