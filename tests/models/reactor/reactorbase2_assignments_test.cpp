// The reactor vessel's assignments: the ordinals each configuration runs, the switches of its
// property sub-models and solid substreams, elements that do not exist yet, and conformance
// over the options it branches on.
#include "kt_journal.h"
#include "model_run.h"
#include "reactorbase2.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kt_test::AssignmentOrdinals;
using kt_test::ExpectConforms;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* const kModel = "REACTORBASE2";
using Connections = std::vector<std::pair<std::string, std::vector<std::string>>>;
using Lists = std::vector<std::pair<std::string, std::vector<std::string>>>;

// MakeConfig takes four of the five parts, so the component lists go in afterwards. A row that
// leaves out conns gets one feed S1; no connection at all takes an explicit {}. The text in what
// also becomes the suffix of the test's name, and googletest refuses equal suffixes within one
// suite, so the rows of a table need distinct texts.
ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets,
                   Connections conns = {{"IN_F", {"S1"}}}, Lists lists = {})
{
    ModelConfig c = kt_test::MakeConfig(std::move(what), std::move(comps), std::move(sets), std::move(conns));
    c.componentLists = std::move(lists);
    return c;
}

// Works on its own copy of the configuration and hands it back, so a call can wrap Config inside a
// table row. The values given replace those already set and are not merged with them.
ModelConfig WithValues(ModelConfig c, Pairs values)
{
    c.values = std::move(values);
    return c;
}

// One component in each substream's list gives the component sets {1}. Rows that pass empty
// vectors under the same list names show what a list without members drops.
const Lists kSolidLists{{"NC1", {"COAL"}}, {"CI1", {"SAND"}}};

// The ordinals in listing order, a loop's repeats taken once: "1-8,1-40,63".
std::string Sequence(const std::vector<int>& ordinals)
{
    // The first loop drops a number equal to the one just before it, so a statement looped over
    // three components counts once. Neighbours alone are compared: an ordinal that comes back
    // later is kept, which is how the second run of 41 to 62 stays visible. A loop over two
    // statements, 5,6,5,6, would read "5-6,5-6".
    std::vector<int> once;
    for (int n : ordinals)
        if (once.empty() || once.back() != n) once.push_back(n);
    std::string out;
    // The header has no step because the body moves i past the whole run. With 1,2,3,7 the first
    // round sets j to 2 and writes "1-3", then i becomes 3 and the lone 7 is written without a
    // dash. An empty list gives an empty string.
    for (size_t i = 0; i < once.size();) {
        // A run goes on while the next number is exactly one higher. The step from 8 back to 1
        // ends it, so parts of the listing that number from 1 again show up apart, as in
        // "1-8,1-105".
        size_t j = i;
        while (j + 1 < once.size() && once[j + 1] == once[j] + 1) ++j;
        if (!out.empty()) out += ",";
        out += std::to_string(once[i]);
        if (j > i) out += "-" + std::to_string(once[j]);
        i = j + 1;
    }
    return out;
}

// ---- ordinal sequences ---------------------------------------------------------------------------

struct SequenceCase {
    ModelConfig config;
    const char* ordinals;  // base 1-8, own 1-40, index sets 41-62 (pass 0), the rest, pass 1
};
// googletest prints a parameter through this operator when a test fails; without it the report
// would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const SequenceCase& c) { return os << c.config.what; }

// Read the rows against the defaults. Without an RTYPE ordinal 105 runs; CSTR, PFR and an unknown
// type leave it out and may add 106, 107 or 108. Among the heat rows 145 goes with a connected
// inlet heat stream, 146 with none, 147 with dynamic, and LMTD or an unknown text gives none of
// the three. Ordinals 116 and 117 need a feed flagged as carrying solids, and those from 157 up
// appear where SOLIDSPRESENT is Yes.
const std::vector<SequenceCase> kSequences{
    {Config("defaults", {"A", "B"}, {}), "1-8,1-105,109-115,118-124,126,132-134,146,148-156,41-62"},
    {Config("no feed, no component", {}, {}, {}), "1-4,1-73,84,87-91,93-105,109-113,118-119,121,123-124,126,132-134,146,148-156,41-62"},
    {Config("CSTR vapour-liquid", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}}),
     "1-8,1-104,109-115,118-124,126,132-134,146,148-156,41-62"},
    {Config("CSTR vapour-liquid pressure driven", {"A"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}, {"GLOBALPDRIVEN", "true"}}),
     "1-8,1-104,107,109-115,118-124,126,132-134,146,148-156,41-62"},
    {Config("cstr liquid-free water", {"A"}, {{"RTYPE", "cstr"}, {"VALIDPHASES", "Liquid-FreeWater"}}),
     "1-8,1-104,106,109-115,118-124,126,132-134,146,148-156,41-62"},
    {Config("PFR", {"A"}, {{"RTYPE", "PFR"}}), "1-8,1-104,108-115,118-124,126,132-134,146,148-156,41-62"},
    {Config("unknown reactor type", {"A"}, {{"RTYPE", "Batch"}}), "1-8,1-104,109-115,118-124,126,132-134,146,148-156,41-62"},
    {Config("heat stream in, none out", {"A"}, {}, {{"IN_F", {"S1"}}, {"IN_HS", {"H1"}}}),
     "1-8,1-105,109-115,118-124,126,132-134,145,148-156,41-62"},
    {Config("LMTD", {"A"}, {{"HEATOPT", "LMTD"}}), "1-8,1-105,109-115,118-124,126,132-134,148-156,41-62"},
    {Config("dynamic", {"A"}, {{"HEATOPT", "dynamic"}}), "1-8,1-105,109-115,118-124,126,132-134,147-156,41-62"},
    {Config("unknown heat option", {"A"}, {{"HEATOPT", "Induction"}}), "1-8,1-105,109-115,118-124,126,132-134,148-156,41-62"},
    // Solids: the first skip point passes; no CI substream or no stirred tank, the second stops.
    {Config("solids, MIXCINC, Instantaneous", {"A"}, {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXCINC"}},
            {{"IN_F", {"S1"}}}, kSolidLists),
     "1-8,1-105,109-115,118-124,126,132-134,146,148-160,171-176,41-62"},
    {Config("solids, MCINCPSD, CSTR", {"A"},
            {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MCINCPSD"}, {"RTYPE", "CSTR"}, {"VALIDPHASES", "Liquid-Only"}},
            {{"IN_F", {"S1"}}}, kSolidLists),
     "1-8,1-104,106,109-115,118-124,126,132-134,146,148-162,171-176,180-181,189-190,41-62"},
    {Config("solids, MIXCIPSD, PFR", {"A"}, {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXCIPSD"}, {"RTYPE", "PFR"}},
            {{"IN_F", {"S1"}}}, kSolidLists),
     "1-8,1-104,108-115,118-124,126,132-134,146,148-156,159-160,163,171-176,41-62"},
    {Config("solids, MIXNCPSD, empty NC1", {"A"}, {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "mixncpsd"}},
            {{"IN_F", {"S1"}}}, {{"NC1", {}}}),
     "1-8,1-105,109-115,118-124,126,132-134,146,148-157,164,171-176,41-62"},
    {Config("solids, conventional only", {"A"}, {{"SOLIDSPRESENT", "Yes"}}, {{"IN_F", {"S1"}}}, kSolidLists),
     "1-8,1-105,109-115,118-124,126,132-134,146,148-156,171-176,41-62"},
    {Config("solid feed", {"A"},
            {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXNC"}, {"NC_IN_FEED(\"S1\")", "Yes"}, {"CI_IN_FEED(\"S1\")", "Yes"}},
            {{"IN_F", {"S1"}}}, kSolidLists),
     "1-8,1-105,109-124,126,132-134,146,148-158,165-176,41-62"},
};

class ReactorBase2Sequences : public ::testing::TestWithParam<SequenceCase> {};

// Compares the complete sequence instead of looking for single ordinals, so a statement that runs
// in a new place, out of order or not at all changes the string and fails.
TEST_P(ReactorBase2Sequences, RunsTheOrdinalsItsConfigurationSelects)
{
    const SequenceCase& c = GetParam();
    ModelRun r(kModel, c.config);
    // An ASSERT, because the listing is read through r.run and has a meaning only once the model
    // was set up.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(Sequence(AssignmentOrdinals(r.run->Listing())), c.ordinals);
}

// The row's text names the test, so a failing configuration shows by name and can be picked with a
// filter. Changing the text renames the test.
INSTANTIATE_TEST_SUITE_P(Table, ReactorBase2Sequences, ::testing::ValuesIn(kSequences),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ---- what the assignments give ------------------------------------------------------------------

using AssignCase = kt_test::ListingCase;

// A row holds the configuration, the fragments its listing must have and the fragments it must not
// have. A bare "#116" in the last part rules out the statement altogether, and the blank in front
// of P.SPEC keeps that fragment from matching a longer name that ends in P. With MIXCINC the names
// NCSOLIDS and CISOLIDS are set even for empty lists, but the sets of 158 and 160 appear only when
// the lists have members.
const std::vector<AssignCase> kAssignments{
    {Config("defaults", {"A"}, {}),
     {"assign #25 PI := 3.141593 real", "assign #63 TIMESCALER := 3600.0 real", "assign #64 BLOCKVERSION := \"13.2\" text",
      "assign #70 PFLAG.VALUE := false logical", "assign #84 AV(\"Solid\") := 1.0 real", "assign #95 VSLURRY := 0.0 real",
      "assign #96 VSLURRY := 0.0 real", "assign #109 NS := 1 integer", "assign #111 SOLIDSPRESENT.VALUE := \"No\" text",
      "assign #114 NC_IN_FEED(\"S1\") := \"No\" text", "assign #118 NCCONS := {} set",
      "assign #149 STREAMCLASS.VALID := {CONVEN,MCINCPSD,MIXCINC,MIXCIPSD,MIXCISLD,MIXNC,MIXNCPSD} set",
      "assign #152 RHOM_NC := 1 integer", "assign #155 WM_NC(10).LOWER := -1 integer", "assign #133 T.SPEC := 1 spec",
      "assign #134 E.SPEC := 2 spec", "indexset #59 pass=1 KT_PSD_NCOUT_SET1 := {1,2,3,4,5,6,7,8,9,10}"},
     {"#116", "#117"}},
    // The tank's volume follows the liquid's current value at once.
    {WithValues(Config("slurry follows the liquid", {"A"}, {}), {{"VL", "2.5"}}), {"assign #96 VSLURRY := 2.5 real"}, {}},
    {Config("CSTR vapour-liquid", {"A"}, {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}}), {},
     {" P.SPEC", "P_DROPR.SPEC"}},
    {Config("CSTR vapour-liquid pressure driven", {"A"},
            {{"RTYPE", "CSTR"}, {"VALIDPHASES", "Vapor-Liquid"}, {"GLOBALPDRIVEN", "true"}}),
     {"assign #107 P_DROPR.SPEC := 4 spec"}, {" P.SPEC"}},
    {Config("a user's feed with NC solids only", {"A"}, {{"NC_IN_FEED(\"S2\")", "Yes"}}, {{"IN_F", {"S1", "S2"}}}),
     {"assign #116 NCARRAY(\"S2\") := \"S2\" text", "assign #118 NCCONS := {S2} set", "assign #119 CICONS := {} set"},
     {"NCARRAY(\"S1\") :=", "#117"}},
    {Config("MIXCINC", {"A"}, {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXCINC"}}, {{"IN_F", {"S1"}}}, kSolidLists),
     {"assign #157 NCSOLIDS := \"NC1\" text", "assign #158 NCSOLID := {1} set", "assign #159 CISOLIDS := \"CI1\" text",
      "assign #160 CISOLID := {1} set", "assign #171 OUT_P.NCLIST := \"NC1\" text", "assign #174 OUT_P.CISET := {1} set",
      "assign #175 OUT_P.PSDNC := 0 integer"},
     {"#161", "#162", "#163", "#164"}},
    {Config("MIXCINC, lists empty", {"A"}, {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXCINC"}}, {{"IN_F", {"S1"}}},
            {{"NC1", {}}, {"CI1", {}}}),
     {"assign #157 NCSOLIDS := \"NC1\" text", "assign #159 CISOLIDS := \"CI1\" text"}, {"#158", "#160", "#177", "#189"}},
    {Config("MCINCPSD", {"A"}, {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MCINCPSD"}}, {{"IN_F", {"S1"}}}, kSolidLists),
     {"assign #161 PSDCI := 1 integer", "assign #162 PSDNC := 1 integer", "assign #176 OUT_P.PSDCI := 1 integer"},
     {"#163", "#164"}},
    // The block's NC components get their product analyses fixed in a vessel without holdup.
    {Config("NC attributes, PFR", {"A"},
            {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXNC"}, {"RTYPE", "PFR"}, {"PROXANALCOMPS", "{COAL}"},
             {"BLKNCATTR", "{COAL}"}, {"SULFANALCOMPS", "{COAL}"}},
            {{"IN_F", {"S1"}}}, kSolidLists),
     {"assign #177 OUT_P.PROXANAL(1,\"COAL\",\"ASH\").SPEC := 4 spec",
      "assign #178 OUT_P.ULTANAL(1,\"COAL\",\"SULFUR\").SPEC := 4 spec",
      "assign #179 OUT_P.SULFANAL(1,\"COAL\",\"PYRITIC\").SPEC := 4 spec"},
     {"#180", "#186", "OUT_P.GENANAL"}},
    {Config("NC holdups, CSTR", {"A"},
            {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXNC"}, {"RTYPE", "CSTR"}, {"PROXANALCOMPS", "{COAL}"},
             {"ULTANALCOMPS", "{COAL}"}, {"BLKNCATTR", "{COAL}"}},
            {{"IN_F", {"S1"}}}, kSolidLists),
     {"assign #180 M_NC(\"COAL\").SPEC := 2 spec", "assign #181 WM_NC(10).SPEC := 2 spec",
      "assign #182 MPROX(\"COAL\",\"FC\").SPEC := 2 spec", "assign #183 MULT(\"COAL\",\"ASH\").SPEC := 2 spec",
      "assign #186 OUT_P.PROXANAL(1,\"COAL\",\"VM\").SPEC := 4 spec"},
     {"MPROX(\"COAL\",\"ASH\")", "MULT(\"COAL\",\"SULFUR\")", "#177", "#189"}},
    {Config("CI holdups, CSTR", {"A"},
            {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXCISLD"}, {"RTYPE", "CSTR"}, {"CAUSR1COMPS", "{SAND}"},
             {"CAUSRECOMPS", "{SAND}"}},
            {{"IN_F", {"S1"}}}, kSolidLists),
     {"assign #189 M_CI(\"SAND\").SPEC := 2 spec", "assign #190 WM_CI(1).SPEC := 2 spec",
      "assign #191 MCAUSR1(\"SAND\",\"ELEM1\").SPEC := 2 spec", "assign #200 MCAUSRE(\"SAND\",\"ELEM9\").SPEC := 2 spec"},
     {"#192", "#157"}},
    {Config("CI holdups, PFR", {"A"},
            {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXCISLD"}, {"RTYPE", "PFR"}, {"CAUSR1COMPS", "{SAND}"}},
            {{"IN_F", {"S1"}}}, kSolidLists),
     {"assign #160 CISOLID := {1} set"}, {"#189", "#190", "#191"}},
};

class ReactorBase2Assignments : public ::testing::TestWithParam<AssignCase> {};

TEST_P(ReactorBase2Assignments, AssignsWhatItsConfigurationSelects)
{
    kt_test::ExpectListing(kModel, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBase2Assignments, ::testing::ValuesIn(kAssignments),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

TEST(ReactorBase2Compositions, EveryElementGetsAThirdWithThreeComponents)
{
    // Three components make the even split come out as 1/3. Printed to full double precision, it
    // cannot be mistaken for a constant start value such as 1.0 or 0.5.
    ModelRun r(kModel, Config("three components", {"A", "B", "C"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = r.run->Listing();
    struct Array {
        int ordinal;
        const char* name;
    };
    // Ordinal 84 is left out because it sets AV, which is indexed by phase and not by component.
    // Twelve arrays with three components make 36 lines to find.
    const Array arrays[] = {{74, "ZTANK"}, {75, "X"},   {76, "X1"},     {77, "X2"},    {78, "Y"},    {79, "YIN"},
                            {80, "XIN"},   {81, "X1IN"}, {82, "X2IN"}, {83, "ZDELAY"}, {85, "Z_OUT"}, {86, "ZOUT"}};
    for (const Array& a : arrays)
        for (const char* c : {"A", "B", "C"}) {
            // The ordinal is part of the text, so an array filled by a different statement counts
            // as a failure even with the right value. The check is an EXPECT, so one run names all
            // the lines that are absent.
            const std::string line = "assign #" + std::to_string(a.ordinal) + " " + a.name + "(\"" + c +
                                     "\") := 0.3333333333333333 real";
            EXPECT_NE(text.find(line), std::string::npos) << line;
        }
}

// ---- property sub-model switches ----------------------------------------------------------------

struct SwitchCase {
    ModelConfig config;
    // Ordinals left out of this list are checked as well: their set must be empty.
    std::vector<int> on;  // of the ordinals 41 to 58, those whose set is {1} in pass 1
};
std::ostream& operator<<(std::ostream& os, const SwitchCase& c) { return os << c.config.what; }

// In the rows that switch on two sets, the inlet model's ordinal is the holdup model's less 9: 44
// with 53, 41 with 50, 46 with 55, 49 with 58. The inlet one needs both a plug flow and more than
// one feed: the plug flow with one feed gives 51 alone, the tank with two feeds 53 alone. Texts
// match without regard to case, and an unknown phase text leaves all eighteen sets empty.
const std::vector<SwitchCase> kSwitches{
    {Config("liquid-only electrolyte plug flow, two feeds", {"A"},
            {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}, {"RTYPE", "PFR"}}, {{"IN_F", {"S1", "S2"}}}),
     {44, 53}},
    {Config("liquid-only electrolyte tank, two feeds", {"A"},
            {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}, {"RTYPE", "CSTR"}}, {{"IN_F", {"S1", "S2"}}}),
     {53}},
    {Config("vapour only plug flow, one feed", {"A"}, {{"VALIDPHASES", "Vapor-Only"}, {"RTYPE", "PFR"}}), {51}},
    {Config("solid only plug flow, three feeds", {"A"}, {{"VALIDPHASES", "Solid-Only"}, {"RTYPE", "pfr"}},
            {{"IN_F", {"S1", "S2", "S3"}}}),
     {41, 50}},
    {Config("vapour-liquid plug flow, two feeds", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"RTYPE", "PFR"}},
            {{"IN_F", {"S1", "S2"}}}),
     {46, 55}},
    {Config("vapour-liquid electrolyte", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"TRUECOMPS", "Yes"}}), {56}},
    {Config("three phases, free water, plug flow", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"RTYPE", "PFR"}},
            {{"IN_F", {"S1", "S2"}}}),
     {49, 58}},
    {Config("two liquids", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}), {57}},
    {Config("liquid-free water", {"A"}, {{"VALIDPHASES", "Liquid-FreeWater"}}), {54}},
    {Config("liquid only", {"A"}, {{"VALIDPHASES", "liquid-only"}}), {52}},
    {Config("unknown phases", {"A"}, {{"VALIDPHASES", "Liquid-Liquid"}}), {}},
};

class ReactorBase2Switches : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(ReactorBase2Switches, OneHoldupModelAndAnInletModelOnlyForAPlugFlowWithFeeds)
{
    const SwitchCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    const std::string text = r.run->Listing();
    // Walks the whole range instead of the expected ordinals, so a sub-model switched on beside
    // the right one fails too.
    for (int n = 41; n <= 58; ++n) {
        // The pass belongs to the search text because pass 0 lists the same ordinals earlier, with
        // values that may still rest on an old feed count.
        const std::string head = "indexset #" + std::to_string(n) + " pass=1 ";
        const std::string line = kt_test::ListingLine(text, head);
        // Has to be an ASSERT: the substr that follows starts three characters before the end, and
        // on an empty line that position wraps round and makes it throw.
        ASSERT_FALSE(line.empty()) << n;
        const bool on = std::find(c.on.begin(), c.on.end(), n) != c.on.end();
        // The last three characters decide. The blank belongs to " {}" so that the empty set is as
        // long as "{1}" and one substr serves both.
        EXPECT_EQ(line.substr(line.size() - 3), on ? "{1}" : " {}") << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReactorBase2Switches, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// ---- one call of the assignments ---------------------------------------------------------------

struct Call {
    kt::EventLog events;
    // Takes the first index-set event with this name and pass, the pass being held in extra().d.
    // The value comes back as listing text, so a set that was assigned but has no members reads
    // "{}", whereas "none" means that no such assignment took place.
    std::string SetOf(const char* name, int pass) const
    {
        for (const kt::Event& e : events)
            if (e.kind == kt::Event::IndexSet && e.extra().d == pass && std::string(e.obj->Name()) == name)
                return kt::sim::FormatValue(e.extra().value);
        return "none";
    }
    // Goes by the ordinal alone: one element assigned by the statement is enough, whichever
    // element it was.
    bool Assigned(int ordinal) const
    {
        return std::any_of(events.begin(), events.end(),
                           [&](const kt::Event& e) { return e.kind == kt::Event::Assign && e.a == ordinal; });
    }
    // Counts journal entries, not distinct elements, so the number is good for a comparison with
    // zero and not for telling how many elements are absent.
    int Missing() const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [](const kt::Event& e) { return e.kind == kt::Event::Missing; }));
    }
};

// The model's first call of its assignments, as the runtime makes it right after SetDims.
Call FirstCall(ModelRun& r)
{
    // The order matters: the dimensions are set before the assignments work on them, and the
    // journal is cleared after that, so the events returned are those of the one call.
    r.run->Dims();
    kt::ClearJournal();
    // ExecuteAssignments is called directly here, not through Execute, so the phase and the
    // current model have to be set by hand. Both are taken back afterwards; otherwise they would
    // stay in force for whatever runs next in the process.
    kt::SetPhase(kt::Phase::Assign);
    kt::SetCurrentModel(r.model());
    r.model()->ExecuteAssignments(5, 7);
    kt::SetPhase(kt::Phase::None);
    kt::SetCurrentModel(nullptr);
    return Call{kt::GetJournal().events};
}

TEST(ReactorBase2Passes, PassZeroReadsTheFeedCountOfThePreviousCall)
{
    ModelConfig c = Config("vapour plug flow, three feeds", {"A"}, {{"VALIDPHASES", "Vapor-Only"}, {"RTYPE", "PFR"}},
                           {{"IN_F", {"S1", "S2", "S3"}}});
    {
        // The false keeps ModelRun from executing the model on its own, so that FirstCall really
        // makes the first call and NS still has its starting value.
        ModelRun r(kModel, c, false);
        ASSERT_TRUE(r.ok()) << r.error;
        Call first = FirstCall(r);
        // Pass 0 works out the index sets before ordinal 109 gives NS its value, so the inlet set,
        // which needs several feeds, is still {}. Pass 1 comes after that statement, sees NS at 3
        // and gives {1}. The holdup set does not depend on the feed count and is {1} from pass 0
        // on.
        EXPECT_EQ(first.SetOf("KT_PVAPI_SET1", 0), "{}");
        EXPECT_EQ(first.SetOf("KT_PVAPI_SET1", 1), "{1}");
        EXPECT_EQ(first.SetOf("KT_PVAP_SET1", 0), "{1}");
    }
    // The harness calls again while elements appeared: the listed run reads NS 3 in both passes.
    ModelRun r(kModel, c);
    const std::string text = r.run->Listing();
    EXPECT_EQ(kt_test::ListingLine(text, "indexset #42 pass=0"), "indexset #42 pass=0 KT_PVAPI_SET1 := {1}");
    EXPECT_EQ(kt_test::ListingLine(text, "indexset #42 pass=1"), "indexset #42 pass=1 KT_PVAPI_SET1 := {1}");
}

// Elements sized in pass 0, before this call changed NS, and attribute elements a user's global
// names but the port's list lacks: skipped and journalled, never dereferenced.
TEST(ReactorBase2Passes, MissingElementsAreSkippedAndJournalled)
{
    // Taken before the inner scope opens and compared after it closes, when the run and the
    // recorded events are gone. Whatever the skipped statements allocated must have been released
    // by then.
    long long live = kt::GetAllocStats().live;
    {
        // PEAT stands in the user's sets but not in NC1, which holds COAL alone, so statements for
        // PEAT find no element. Three feeds with a plug flow bring in the other kind: an inlet set
        // that changes between the passes of the first call.
        ModelConfig c = Config("electrolyte plug flow, three feeds", {"A"},
                               {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}, {"RTYPE", "PFR"},
                                {"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXNC"}, {"PROXANALCOMPS", "{COAL,PEAT}"},
                                {"BLKNCATTR", "{COAL,PEAT}"}},
                               {{"IN_F", {"S1", "S2", "S3"}}}, kSolidLists);
        ModelRun r(kModel, c, false);
        ASSERT_TRUE(r.ok()) << r.error;
        Call first = FirstCall(r);
        EXPECT_EQ(first.SetOf("KT_PELIQI_SET1", 0), "{}");
        EXPECT_EQ(first.SetOf("KT_PELIQI_SET1", 1), "{1}");
        // 135 and 137 write members of PELIQI(1), the element that does not exist yet. That 141
        // and 177 still run shows that a missing element drops its own statement and does not end
        // the call.
        for (int n : {135, 136, 137}) EXPECT_FALSE(first.Assigned(n)) << n;
        EXPECT_TRUE(first.Assigned(141));
        EXPECT_TRUE(first.Assigned(177));
        EXPECT_GT(first.Missing(), 0);
        // The harness's reruns find the element; PEAT stays missing and only its statements drop.
        r.run->Execute();
        const std::string text = r.run->Listing();
        EXPECT_NE(text.find("assign #135 PELIQI(1).VALIDPHASES := \"Liquid-Only\" text"), std::string::npos);
        EXPECT_NE(text.find("assign #137 PELIQI(1).INLETOPT := \"Yes\" text"), std::string::npos);
        EXPECT_NE(text.find("OUT_P.PROXANAL(1,\"COAL\",\"FC\").SPEC := 4"), std::string::npos);
        // The quotes make this a search for PEAT as an element's index. A set prints its members
        // bare, as in {COAL,PEAT}, and may still name it.
        EXPECT_EQ(text.find("\"PEAT\""), std::string::npos);
        EXPECT_EQ(r.problems(), "");
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// The electrolyte test needs the component list's chemistry and approach.
TEST(ReactorBase2Passes, ElectrolyteCaseTakesTrueComponents)
{
    for (const char* rtype : {"Instantaneous", "CSTR"}) {
        ModelRun r(kModel, Config(rtype, {"A", "B"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"RTYPE", rtype}}), false);
        ASSERT_TRUE(r.ok()) << r.error;
        // These options belong to the component list and not to the configuration's sets, so they
        // are put in after the model is built and before Execute runs the assignments that read
        // them.
        auto options = r.model()->ComponentListName()->Options();
        // The text handed over ends in a quote mark, while the CHEMID expected further down has no
        // such mark inside its value.
        options.Set("CHEMISTRY", KT_StrSetValue("GLOBAL\""));
        options.Set("TRUE-COMP", KT_StrSetValue("Yes\""));
        r.run->Execute();
        const std::string text = r.run->Listing();
        EXPECT_NE(text.find("assign #125 CHEMID := \"Chemistry.GLOBAL\" text"), std::string::npos) << rtype;
        EXPECT_NE(text.find("assign #128 TRUECOMPS := \"Yes\" text"), std::string::npos) << rtype;
        EXPECT_NE(text.find("assign #129 MC(\"B\").SPEC := 1 spec"), std::string::npos) << rtype;
        EXPECT_NE(text.find("assign #130 E.SPEC := 1 spec"), std::string::npos) << rtype;
        // Compares two truth values, so the statement has to be there for the tank and has to be
        // absent for the instantaneous vessel.
        EXPECT_EQ(text.find("assign #131 T.SPEC := 2 spec") != std::string::npos, std::string(rtype) == "CSTR");
        // 132 runs in the configurations without true components; here the branch with 129 and 130
        // runs in its place.
        EXPECT_EQ(text.find("#132"), std::string::npos) << rtype;
        EXPECT_EQ(kt_test::ListingLine(text, "indexset #56 pass=1"), "indexset #56 pass=1 KT_PEFLASH2_SET1 := {1}");
        EXPECT_NE(text.find("assign #143 PEFLASH2(1).VALIDPHASES := \"Vapor-Liquid\" text"), std::string::npos);
    }
}

// ---- conformance over the options --------------------------------------------------------------

const std::vector<std::string> kReactorTypes{"CSTR", "Instantaneous", "PFR", "cstr", "Batch"};
const std::vector<std::string> kPhases{"Vapor-Only",       "Liquid-Only",  "Vapor-Liquid", "Vapor-Liquid-Liquid",
                                       "Liquid-FreeWater", "Vapor-Liquid-FreeWater",       "Solid-Only",
                                       "Gas-Only"};
const std::vector<std::string> kHeatOptions{"Constant duty", "Constant temperature", "LMTD",   "Condensing",
                                            "Evaporating",   "Dynamic",              "Induction"};
const std::vector<std::string> kStreamClasses{"CONVEN",   "MCINCPSD", "MIXCINC", "MIXCIPSD",
                                              "MIXCISLD", "MIXNC",    "mixncpsd", "OTHER"};

TEST(ReactorBase2Conformance, OptionsFeedsAndSolids)
{
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    static const std::vector<std::vector<std::string>> feeds{{}, {"S1"}, {"S1", "S2"}, {"S1", "S2", "S3"}};
    // The counter sets the options outside the three loops, over 320 configurations. At n = 8 the
    // loops stand at CSTR, Liquid-Only and CONVEN, and the configuration gets three components,
    // feeds S1 and S2, the heat option "Constant temperature", GLOBALPDRIVEN false, solids
    // present, NC solids in S1 and empty component lists.
    int n = 0;
    for (auto& rt : kReactorTypes)
        for (auto& vp : kPhases)
            for (auto& sc : kStreamClasses) {
                ModelConfig c;
                c.what = rt + " / " + vp + " / " + sc + " / " + std::to_string(n);
                c.components = comps[n % 3];
                // Dividing by 3 first moves the feed count on once per round of component lists,
                // so within twelve configurations each list meets each count from 0 to 3.
                c.connections = {{"IN_F", feeds[(n / 3) % 4]}};
                if (n % 5 == 1) c.connections.push_back({"IN_HS", {"H1", "H2"}});
                if (n % 7 == 3) c.connections.push_back({"OUT_HS", {"X"}});
                c.sets = {{"RTYPE", rt},
                          {"VALIDPHASES", vp},
                          {"STREAMCLASS", sc},
                          {"HEATOPT", kHeatOptions[n % kHeatOptions.size()]},
                          {"GLOBALPDRIVEN", n % 2 ? "true" : "false"},
                          {"SOLIDSPRESENT", n % 4 == 3 ? "No" : "Yes"}};
                if (n % 3 == 1) c.sets.push_back({"TRUECOMPS", n % 2 ? "Yes" : "No"});
                // The flag is indexed by the feed's name, so it is set only where the connections
                // include S1.
                if (!feeds[(n / 3) % 4].empty() && n % 2 == 0) c.sets.push_back({"NC_IN_FEED(\"S1\")", "Yes"});
                if (!feeds[(n / 3) % 4].empty() && n % 3 == 0) c.sets.push_back({"CI_IN_FEED(\"S1\")", "Yes"});
                // User globals with attribute names the ports' lists lack, and extra ones.
                if (n % 4 == 2) {
                    // This branch takes even n, and even n leaves NC1 and CI1 empty, so COAL and
                    // SAND themselves are among the names the lists lack.
                    c.sets.push_back({"PROXANALCOMPS", "{COAL,PEAT}"});
                    c.sets.push_back({"BLKNCATTR", "{COAL,PEAT}"});
                    c.sets.push_back({"PROXANALATTS", "{ASH,FC,MOISTURE,VM,EXTRA}"});
                    c.sets.push_back({"CAUSR2COMPS", "{SAND,CLAY}"});
                    c.sets.push_back({"NINTERVALSCI", "3"});
                }
                if (n % 2) c.componentLists = {{"NC1", {"COAL"}}, {"CI1", {"SAND"}}};
                else c.componentLists = {{"NC1", {}}, {"CI1", {}}};
                ++n;
                ExpectConforms(kModel, c);
            }
}

}  // namespace
