// The petroleum-column reboiler: its declarations and heat option type, the ordinals each
// configuration assigns, its index sets, conformance over its options, ports and feed sets, the
// equations each configuration states and their numbers.
#include "condenser_fixture.h"
#include "reboilercrd.h"

#include <algorithm>
#include <cmath>

namespace {

using kt_test::Config;
using kt_test::Conns;
using kt_test::ModelConfig;
using kt_test::OrdinalCase;
using kt_test::Ordinals;
using kt_test::Pairs;
using kt_test::RunWithOptions;
using kt_test::With;

const char* const kModel = "REBOILERCRD";

// ---- declarations -----------------------------------------------------------------------------

TEST(ReboilerCrdDeclarations, TableOrderSetsBeforeTheirArraysAndHostPorts)
{
    auto r = RunWithOptions(kModel, Config("defaults", {"A"}, {{"VALIDPHASES", "Liquid-Only"}}));
    ASSERT_TRUE(r->ok()) << r->error;
    const std::string own = kt_test::OwnBlock(*r);
    std::vector<std::string> names;
    // A name runs from column 8, just past "declare ", up to the next blank. In "declare Q
    // variable dir=0" that blank is at 9, so substr takes 9 - 8 = 1 character and gives "Q". Lines
    // of the block that start with another word are skipped, so the vector holds the declarations
    // in listing order.
    std::istringstream in(own);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("declare ", 0) == 0) names.push_back(line.substr(8, line.find(' ', 8) - 8));
    // This has to stop the test when it fails, because the rows below index names up to 237
    // without a check of their own. Adding or removing a declaration changes this count and shifts
    // the positions after it.
    ASSERT_EQ(names.size(), 238u);
    struct Row {
        int n;
        const char* name;
    };
    // Row numbers count from 1, hence the n - 1. The pairs 217/218 and 237/238 pin an index set
    // directly ahead of the array it sizes, and 216 pins the heat port as the last entry before
    // the first of those pairs.
    for (const Row& row : {Row{1, "DEL_PL"}, Row{30, "ZERO"}, Row{31, "TIMESCALER"}, Row{39, "HEATOPT"},
                           Row{62, "VAPDRAW"}, Row{121, "QR"}, Row{162, "FAB"}, Row{200, "FML"}, Row{216, "OUT_HS"},
                           Row{217, "KT_PFLASH2_SET1"}, Row{218, "PFLASH2"}, Row{237, "KT_PFLASH2WON_SET1"},
                           Row{238, "PFLASH2WON"}})
        EXPECT_EQ(names[row.n - 1], row.name) << row.n;
    // The match is on exact text, including the blank inside the quotes after "Actual duty". The
    // multiport lines pin direction and hostport together: IN_HS has dir=4 and hostport=2, while
    // RELIEF has dir=8 and hostport=0.
    for (const char* text : {"declare IN_HS multiport dir=4 desc=- hostport=2", "declare OUT_HS port dir=8 desc=- hostport=2",
                             "declare RELIEF multiport dir=8 desc=- hostport=0",
                             "declare HEATOPT parameter dir=0 desc=\"Heat transfer option\"",
                             "declare Q variable dir=0 desc=\"Actual duty \""})
        EXPECT_NE(own.find(text), std::string::npos) << text;
}

TEST(ReboilerCrdOptionType, FiveHeatOptionsFromOneStatic)
{
    // The results of the two calls are compared before they are dereferenced, so two separate sets
    // with equal members would not be enough to pass.
    KT_HEATOPTTYPE2_REBOILERCRD a, b;
    EXPECT_EQ(a.KT_DefaultVALID(), b.KT_DefaultVALID());
    EXPECT_STREQ(a.KT_DefaultVALUE()->value.String(), "Constant duty");
    std::vector<std::string> valid;
    KT_StringSetIter it(a.KT_DefaultVALID()->value);
    while (it.Next()) valid.push_back(it.v());
    // A vector comparison makes the order part of the rule: the iterator has to deliver the
    // options in this sorted order, whatever order they were put in.
    EXPECT_EQ(valid, (std::vector<std::string>{"Condensing", "Constant duty", "Constant temperature", "Dynamic", "LMTD"}));
    EXPECT_STREQ(KT_External<KT_HEATOPTTYPE2_REBOILERCRD>().ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
    // The external name carries a tab between the model name and its version, so a blank in that
    // place would not compare equal.
    EXPECT_STREQ(KT_External<KT_REBOILERCRD>().ExternalTypeName(), "Model REBOILERCRD\tV7.2");
    KT_REBOILERCRD m(false);
    // The type test ignores letter case but not the model name: the same version after another
    // model's name is refused.
    EXPECT_TRUE(m.ContainerDerivesFrom("model reboilercrd\tv7.2"));
    EXPECT_FALSE(m.ContainerDerivesFrom("Model STAGECRD\tV7.2"));
}

// ---- assignments ------------------------------------------------------------------------------

const Pairs kMurphreeThermal{{"EFFTYPE", "Murphree"}, {"THERMALEFFTYPE", "Vapor"}};

// Each row gives the configuration, the ordinals that must be emitted and the ordinals that must
// not. The heat stream rows show why both lists are needed: a stream in with no outlet expects 133
// and forbids 134, and connecting OUT_HS swaps the two. Ordinals in neither list are not judged by
// the row, so a new conditional assignment needs its number added to the rows on both sides of its
// condition.
const std::vector<OrdinalCase> kOrdinals{
    {Config("defaults, no connections", {"A", "B"}, {}), {74, 92, 99, 132, 134}, {65, 66, 101, 105, 110, 114, 115, 130, 131, 133}},
    {Config("no components", {}, {}), {73, 75, 132}, {74, 92, 99}},
    {Config("draws and feeds above", {"A"}, {}, {{"LIQDRAW", {"D1", "D2"}}, {"VAPDRAW", {"V"}}, {"FAB", {"S1"}}}),
     {65, 66, 101, 104, 105, 106, 115, 116}, {110, 112}},
    {Config("constant duty with a heat stream", {"A"}, {}, {{"IN_HS", {"H"}}}), {133}, {134}},
    {Config("constant duty, heat stream, outlet connected", {"A"}, {}, {{"IN_HS", {"H"}}, {"OUT_HS", {"X"}}}), {134}, {133}},
    {Config("constant temperature", {"A"}, {{"HEATOPT", "Constant temperature"}}), {135}, {133, 134, 136}},
    {Config("lmtd in lower case", {"A"}, {{"HEATOPT", "lmtd"}}), {136}, {135, 137}},
    {Config("dynamic", {"A"}, {{"HEATOPT", "Dynamic"}}), {137}, {138}},
    {Config("condensing", {"A"}, {{"HEATOPT", "Condensing"}}), {138}, {133, 134, 137}},
    {Config("another heat option", {"A"}, {{"HEATOPT", "Electric"}}), {}, {133, 134, 135, 136, 137, 138}},
    // Murphree needs feeds on the stage: ONS or ONSVAP.
    {Config("Murphree without feeds", {"A"}, {{"EFFTYPE", "Murphree"}}), {132}, {114, 130, 131}},
    {Config("Murphree, ONS, no thermal", {"A"}, {{"EFFTYPE", "Murphree"}, {"ONS", "{S1}"}}, {{"FON", {"S1"}}}),
     {110, 111, 112, 113, 114}, {130, 131, 132}},
    {Config("Murphree, ONSVAP, thermal", {"A"}, With(kMurphreeThermal, {{"ONSVAP", "{S1}"}}), {{"FON", {"S1"}}}),
     {130}, {114, 131, 132}},
    {Config("Murphree, ONS, thermal, free water", {"A"},
            With(kMurphreeThermal, {{"ONS", "{S1}"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}), {{"FON", {"S1"}}}),
     {114, 131}, {130, 132}},
    // No equilibrium flash exists for another text: neither sub-model assignment is made.
    {Config("Murphree, ONS, thermal, three liquids", {"A"},
            With(kMurphreeThermal, {{"ONS", "{S1}"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}), {{"FON", {"S1"}}}),
     {114}, {130, 131, 132}},
};

class ReboilerCrdOrdinals : public ::testing::TestWithParam<OrdinalCase> {};

TEST_P(ReboilerCrdOrdinals, EmitsTheOrdinalsItsConfigurationAllows)
{
    const OrdinalCase& c = GetParam();
    std::vector<int> all;
    // A fatal failure inside a helper only returns from the helper. The wrapper turns it into an
    // end of this test, so the slices below are not taken from a vector that was never filled.
    ASSERT_NO_FATAL_FAILURE(kt_test::ExpectOrdinals(kModel, c, all));
    // Global defaults, pass 0's index sets, then the rest in order; pass 1's index sets close.
    ASSERT_GE(all.size(), 60u);
    // The size check above keeps the iterators valid: 42 leading and 11 trailing entries need 53,
    // and at least 60 are required.
    std::vector<int> head(all.begin(), all.begin() + 42);
    std::vector<int> expected(42);
    for (int i = 0; i < 42; ++i) expected[i] = i + 1;
    EXPECT_EQ(head, expected);
    // is_sorted accepts equal neighbours, so an assignment that is made once per element and
    // repeats its ordinal still passes.
    EXPECT_TRUE(std::is_sorted(all.begin() + 42, all.end() - 11));
    // The tail is ordinals 32 to 42, which is expected from offset 31 to its end, 11 values. They
    // occur twice in a run: first inside the leading 42 and again here, after the assignments that
    // may have changed what the index sets depend on.
    EXPECT_EQ(std::vector<int>(all.end() - 11, all.end()), std::vector<int>(expected.begin() + 31, expected.end()));
}

// Test names are made from the text of each configuration. GoogleTest refuses duplicate parameter
// names, so a new row needs a text that differs from the others once it is turned into a name.
INSTANTIATE_TEST_SUITE_P(Table, ReboilerCrdOrdinals, ::testing::ValuesIn(kOrdinals),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// After the defaults only the plain flash and the two feed flashes exist; the outlet-vapour
// flash follows the feeds above, which pass 0 sees empty and pass 1 as the feed connections.
TEST(ReboilerCrdAssignments, IndexSetsAfterTheDefaults)
{
    // The journal is read after the run to find index set events, so events of earlier runs have
    // to be dropped first.
    kt::ClearJournal();
    auto r = RunWithOptions(kModel, Config("two feeds above", {"A", "B"}, {}, {{"FAB", {"S1", "S2"}}}));
    ASSERT_TRUE(r->ok()) << r->error;
    auto* m = static_cast<KT_REBOILERCRD*>(r->model());
    struct Row {
        KT_INTEGERSET* set;
        bool one;
    };
    // The eleven sets are the ones that ordinals 32 to 42 assign. A set with one element creates
    // its sub-model and an empty one does not, so this table is also the list of sub-models that
    // exist with default options and feeds above.
    for (const Row& row : {Row{&m->KT_PFLASH2_SET1, true}, Row{&m->KT_PFLASH2EQ_SET1, false},
                           Row{&m->KT_PFLASH2W_SET1, false}, Row{&m->KT_PFLASH2WEQ_SET1, false},
                           Row{&m->KT_PVAPOUT_SET1, false}, Row{&m->KT_PVAPOUT2_SET1, true},
                           Row{&m->KT_PLIQOUT_SET1, false}, Row{&m->KT_PFLASH2AB_SET1, true},
                           Row{&m->KT_PFLASH2WAB_SET1, false}, Row{&m->KT_PFLASH2ON_SET1, true},
                           Row{&m->KT_PFLASH2WON_SET1, false}})
        EXPECT_EQ(SetElementCount(row.set->v()), row.one ? 1 : 0) << row.set->Name();
    // The first run's two passes over the outlet-vapour index set.
    std::vector<int> sizes;
    // Events are matched by the address of the set in this model, and collection stops after two
    // sizes so that later assignments of the same set do not extend the list.
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::IndexSet && e.obj == &m->KT_PVAPOUT2_SET1 && sizes.size() < 2)
            sizes.push_back(SetElementCount(e.extra().value));
    // The sizes differ because of ordinals: the set is first evaluated in the block 32 to 42,
    // before assignment 100 fills ABOVES with S1 and S2, and again at the end, when ABOVES is
    // filled. Moving the ABOVES assignment or dropping the second pass would leave the
    // outlet-vapour flash out.
    EXPECT_EQ(sizes, (std::vector<int>{0, 1}));
    EXPECT_NE(kt_test::OwnBlock(*r).find("assign #100 ABOVES := {S1,S2} set"), std::string::npos);
    EXPECT_EQ(SetElementCount(m->ONS_TOT.v()), 0);
}

}  // namespace

namespace {

// ---- conformance ------------------------------------------------------------------------------

TEST(ReboilerCrdConformance, PhasesEfficienciesAndFeedSets)
{
    // The lists are picked by remainders of a running counter instead of by more nested loops,
    // which keeps the test at 4 x 4 x 2 = 32 configurations. For n = 7 the options are
    // Vapor-Liquid, Partial and Murphree, with component A, feeds S1 and S2 on the stage, S1
    // above, two liquid draws, and no vapour draw or relief.
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    static const std::vector<std::vector<std::string>> conns{{}, {"S1"}, {"S1", "S2"}};
    // ONS and ONSVAP: empty, one each, both names, and a name that is no connection.
    static const std::vector<std::pair<std::string, std::string>> subsets{
        {"{}", "{}"}, {"{S1}", "{}"}, {"{}", "{S1}"}, {"{S1}", "{S2}"}, {"{S9}", "{S8}"}};
    // The counter follows the innermost loop, so its remainders are tied to the options: odd n is
    // Murphree, and n % 4 == 3 is Murphree with Vapor or Partial. Reordering the loops changes
    // which combinations are covered.
    int n = 0;
    for (const char* vp : {"Vapor-Liquid", "Vapor-Liquid-FreeWater", "vapor-liquid-freewater", "Vapor-Liquid-Liquid"})
        for (const char* thermal : {"None", "Vapor", "LIQUID", "Partial"})
            for (const char* eff : {"Vaporization", "Murphree"}) {
                ModelConfig c;
                c.what = std::string(vp) + " / " + thermal + " / " + eff + " / " + std::to_string(n);
                c.components = comps[n % 3];
                c.connections = {{"FON", conns[(n / 3) % 3]}, {"FAB", conns[n % 3]}, {"LIQDRAW", conns[(n + 1) % 3]},
                                 {"VAPDRAW", conns[(n + 2) % 3]}, {"RELIEF", conns[(n / 2) % 3]}};
                // OUT_WD is therefore connected in the Murphree configurations and left open in
                // the Vaporization ones.
                if (n % 2) c.connections.push_back({"OUT_WD", {"W"}});
                auto& s = subsets[n % subsets.size()];
                // Every fourth configuration asks for a feed phase text that differs from the
                // stage's own in most rows, so the feed flashes are tested apart from the stage
                // flash.
                c.sets = {{"VALIDPHASES", vp}, {"FEEDVALIDPHASES", n % 4 == 3 ? "Vapor-Liquid-Liquid" : vp},
                          {"THERMALEFFTYPE", thermal}, {"EFFTYPE", eff}, {"ONS", s.first}, {"ONSVAP", s.second}};
                ++n;
                kt_test::ExpectConformsWith(kModel, c);
            }
}

TEST(ReboilerCrdConformance, HeatOptionsHeadsAndSwitches)
{
    // This gives 6 x 4 x 2 = 48 configurations. "Electric" and "Conical" are texts without an arm
    // of their own, and "lmtd" checks that letter case does not matter.
    static const std::vector<std::vector<std::string>> streams{{}, {"H1"}, {"H1", "H2"}};
    int n = 0;
    for (const char* heat : {"Constant duty", "Constant temperature", "lmtd", "Dynamic", "Condensing", "Electric"})
        for (const char* head : {"Flat", "Elliptical", "Hemispherical", "Conical"})
            for (const char* yes : {"Yes", "No"}) {
                ModelConfig c;
                c.what = std::string(heat) + " / " + head + " / " + yes;
                c.components = {"A", "B"};
                // The number of streams and the switch EQHEATCAP hang on the same remainder: with
                // n % 3 == 0 there is no stream in and EQHEATCAP is "No".
                c.connections = {{"IN_HS", streams[n % 3]}};
                // Odd n is also the "No" turn of the innermost loop, so OUT_HS is connected just
                // where ENVHTTRANS is "No".
                if (n % 2) c.connections.push_back({"OUT_HS", {"X"}});
                if (n % 4 < 2) c.connections.push_back({"OUT_WD", {"W"}});
                c.sets = {{"HEATOPT", heat}, {"H_TYPE", head}, {"ENVHTTRANS", yes}, {"EQHEATCAP", n % 3 ? yes : "No"},
                          {"LIQUIDHEAD", n % 5 ? yes : "No"}, {"VALIDPHASES", n % 2 ? "Vapor-Liquid" : "Vapor-Liquid-FreeWater"}};
                ++n;
                kt_test::ExpectConformsWith(kModel, c);
            }
}

// ---- what each configuration states ---------------------------------------------------------

using CountCase = kt_test::StatedCase;

const std::vector<std::string> kThree{"A", "B", "C"};
// One feed above is enough to switch the model from its "nothing above" arms to the arms that mix
// the bypass with the stage's outlets.
const Conns kAbove{{"FAB", {"S1"}}};

// A row reads: configuration, first and last equation number of the range, instances stated in
// that range in total, and instances per name, where 0 means the equation must be absent. Totals
// are left as sums so that their parts can be followed: with three components and a feed above,
// the vapour efficiency gives 23 + 5 x 3 = 38, written 23 + 15. A suffix such as [1] or [2] picks
// one output of a procedure, counted on its own; one liquid thus gives 146[1], 147[1] and 147[2],
// three in total.
const std::vector<CountCase> kCounts{
    // Equilibrium flash links.
    {Config("vapour efficiency, three components", kThree, {{"THERMALEFFTYPE", "Vapor"}}), 1, 22, 14,
     {{"KT_Eqn3", 3}, {"KT_Eqn4", 3}, {"KT_Eqn11", 0}}},
    {Config("free water, liquid efficiency", kThree, {{"THERMALEFFTYPE", "Liquid"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
     1, 22, 18, {{"KT_Eqn1", 0}, {"KT_Eqn13", 3}, {"KT_Eqn15", 3}}},
    {Config("no efficiency", kThree, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}), 1, 22, 0, {}},
    // Murphree, holdups and balances: 2C + 10 with C = 3.
    {Config("Murphree on a flashed feed", kThree, {{"EFFTYPE", "Murphree"}, {"ONS", "{F1}"}}, {{"FON", {"F1"}}}), 23, 64,
     16, {{"KT_Eqn23", 3}, {"KT_Eqn63", 3}, {"KT_Eqn64", 1}}},
    {Config("Murphree without feeds on the stage", kThree, {{"EFFTYPE", "Murphree"}}), 23, 26, 0, {}},
    {Config("free water with efficiency", {"A", "B"}, {{"THERMALEFFTYPE", "Vapor"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
     37, 61, 21, {{"KT_Eqn47", 2}, {"KT_Eqn46", 1}, {"KT_Eqn30", 0}}},
    // Bypass and outlet states: 23 + 5 NC, 19 + 4 NC, 10 + 2 NC, 6 + NC, 8 + 2 NC, 4 + NC.
    {Config("vapour, above", kThree, {{"THERMALEFFTYPE", "Vapor"}}, kAbove), 65, 119, 23 + 15, {{"KT_Eqn96", 0}}},
    {Config("liquid, above", kThree, {{"THERMALEFFTYPE", "liquid"}}, kAbove), 65, 119, 23 + 15, {{"KT_Eqn112", 3}}},
    {Config("vapour, nothing above", kThree, {{"THERMALEFFTYPE", "VAPOR"}}), 65, 119, 19 + 12, {{"KT_Eqn96", 1}}},
    {Config("liquid, nothing above", kThree, {{"THERMALEFFTYPE", "Liquid"}}), 65, 119, 19 + 12, {{"KT_Eqn97", 1}}},
    {Config("none, above", kThree, {}, kAbove), 65, 119, 10 + 6, {{"KT_Eqn69", 1}, {"KT_Eqn92", 1}}},
    {Config("none, nothing above", kThree, {}), 65, 119, 6 + 3,
     {{"KT_Eqn98", 1}, {"KT_Eqn99", 1}, {"KT_Eqn100", 3}, {"KT_Eqn102", 1}}},
    {Config("another efficiency, above", kThree, {{"THERMALEFFTYPE", "Partial"}}, kAbove), 65, 119, 8 + 6, {{"KT_Eqn69", 0}}},
    {Config("another efficiency, nothing above", kThree, {{"THERMALEFFTYPE", "Partial"}}), 65, 119, 4 + 3, {{"KT_Eqn98", 1}}},
    // Bottoms, level and heat.
    {Config("one liquid: level and one overflow", {"A"}, {}), 146, 151, 3,
     {{"KT_Eqn146[1]", 1}, {"KT_Eqn147[1]", 1}, {"KT_Eqn147[2]", 1}}},
    {Config("two liquids: two levels and their overflow", {"A"}, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}), 146, 151, 5,
     {{"KT_Eqn148[1]", 1}, {"KT_Eqn149[1]", 1}, {"KT_Eqn150", 1}, {"KT_Eqn151[2]", 1}}},
    {Config("free water drawn", {"A", "B"}, {}, {{"OUT_WD", {"W"}}, {"LIQDRAW", {"D1"}}}), 123, 195, 5 + 7 + 3 + 1 + 1 + 7 + 8,
     {{"KT_Eqn125", 2}, {"KT_Eqn127", 0}, {"KT_Eqn183", 2}, {"KT_Eqn187", 0}, {"KT_Eqn190[2]", 1}}},
    {Config("constant duty, heat streams in", {"A"}, {}, {{"IN_HS", {"H1", "H2"}}}), 153, 157, 3,
     {{"KT_Eqn153", 1}, {"KT_Eqn154", 1}, {"KT_Eqn155[1]", 1}, {"KT_Eqn156", 0}}},
    {Config("constant duty, outlet connected", {"A"}, {}, {{"IN_HS", {"H1"}}, {"OUT_HS", {"X"}}}), 153, 157, 2,
     {{"KT_Eqn155[1]", 1}, {"KT_Eqn156", 1}}},
    {Config("constant duty, no streams", {"A"}, {}), 153, 157, 1, {{"KT_Eqn157", 0}}},
    {Config("lmtd in lower case", {"A"}, {{"HEATOPT", "lmtd"}}), 153, 174, 4, {{"KT_Eqn164[1]", 1}}},
    {Config("heat loss, another head", {"A"}, {{"ENVHTTRANS", "Yes"}, {"H_TYPE", "Conical"}}), 175, 179, 1, {{"KT_Eqn178", 1}}},
    // Feeds: names of the sets that are no connection take no part.
    {Config("feeds named and not", {"A", "B"}, {{"ONS", "{F1,F9}"}}, {{"FON", {"F1", "F2"}}, {"FAB", {"S1"}}}), 208, 257,
     4 + 13 + 1 + 1 + 1 + 2 + 13,
     {{"KT_Eqn233", 1}, {"KT_Eqn236", 2}, {"KT_Eqn235", 1}, {"KT_Eqn239", 2}}},
    {Config("another feed flash", {"A"}, {{"FEEDVALIDPHASES", "Vapor-Liquid-Liquid"}, {"ONS", "{F1}"}},
            {{"FON", {"F1"}}, {"FAB", {"S1"}}}),
     208, 257, 8, {}},
    {Config("free-water feed flashes", {"A", "B"}, {{"FEEDVALIDPHASES", "Vapor-Liquid-FreeWater"}, {"ONS", "{F1}"}},
            {{"FON", {"F1"}}, {"FAB", {"S1"}}}),
     208, 257, 8 + 14 + 14, {{"KT_Eqn228[1]", 1}, {"KT_Eqn226", 2}, {"KT_Eqn252", 1}}},
};

class ReboilerCrdCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ReboilerCrdCounts, StatesTheInstancesItsConfigurationAllows)
{
    const CountCase& c = GetParam();
    auto r = RunWithOptions(kModel, c.config);
    // The total catches an extra equation that no name in the row mentions, and the names catch
    // two errors that cancel in the total.
    kt_test::ExpectStated<KT_REBOILERCRD>(*r, c.first, c.last, c.instances, c.names);
}

INSTANTIATE_TEST_SUITE_P(Table, ReboilerCrdCounts, ::testing::ValuesIn(kCounts),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// Names follow the statements, groups their positions, whichever arms are taken.
TEST(ReboilerCrdEquations, NamesGroupsAndOperandOrder)
{
    struct Case {
        Pairs sets;
        const char* line;
    };
    // Offsets after g+ count from the model's first group. Alternatives of one statement share an
    // offset although their names differ: Dynamic states KT_Eqn166 and Condensing KT_Eqn170, both
    // at g+63. A fragment that ends at the colon pins name and offset alone. In the last one
    // "Sigma End" is a sum without terms, while the sum over the feeds above has one term for S1.
    for (const Case& c : {
             Case{{{"HEATOPT", "Dynamic"}}, "KT_Eqn166 g+63: Minus QR Q"},
             Case{{{"HEATOPT", "Condensing"}}, "KT_Eqn170 g+63: Minus QR Q"},
             Case{{{"HEATOPT", "Dynamic"}},
                  "KT_Eqn168 g+63: Plus Divide Times Times MASS_MED HEATCP Times $TMED_OUT Divide 3600 TIMESCALER UCF18 "
                  "Minus Q Divide Times Times FL_MED HEATCP Minus TMED_IN TMED_OUT UCF18"},
             Case{{{"THERMALEFFTYPE", "Liquid"}}, "KT_Eqn67 g+29:"},
             Case{{{"THERMALEFFTYPE", "Liquid"}}, "KT_Eqn80 g+36:"},
             Case{{{"EFFTYPE", "Vaporization"}}, "KT_Eqn27 g+24:"},
             Case{{}, "KT_Eqn145 g+60: Plus -1.0 OUT_VAP.AV"},
             Case{{}, "KT_Eqn142 g+57: Identity PHEAD"},
             Case{{{"THERMALEFFTYPE", "Vapor"}}, "KT_Eqn94 g+43: Minus Times Plus OUT_VAP.F EPS OUT_VAP.H Plus Times Minus FV_OUT Sigma End HV Sigma Times FV_AB(\"S1\") HV_AB(\"S1\") End"},
         }) {
        // These cases share one component and one feed above, so a difference between their
        // listings comes from the options.
        auto r = RunWithOptions(kModel, Config("line", {"A"}, c.sets, kAbove));
        ASSERT_TRUE(r->ok()) << r->error;
        EXPECT_NE(kt_test::OwnBlock(*r).find(c.line), std::string::npos) << c.line;
    }
    // The medium balance (the third instance of its group) registers its operands in the order it
    // sends them, the derivative and the integer 3600 in their places.
    kt::ClearJournal();
    auto r = RunWithOptions(kModel, Config("dynamic", {"A"}, {{"HEATOPT", "Dynamic"}}));
    auto* m = static_cast<KT_REBOILERCRD*>(r->model());
    std::vector<std::vector<std::string>> instances;
    bool in = false;
    // The journal is read as a sequence: a group event opens an instance, and the operand events
    // after it belong to that instance until the next group event. The flag starts false and an
    // entry is added whenever it turns true, so back() is never called on an empty vector.
    for (const kt::Event& e : kt::GetJournal().events) {
        // Sub-models write to the same journal, and other phases repeat the statements, so both
        // have to be filtered out or operands would be mixed or doubled.
        if (e.phase != kt::Phase::Count || e.model != m) continue;
        if (e.kind == kt::Event::GroupLimits) {
            in = e.a == m->m_nFirstGroup + 63;
            if (in) instances.emplace_back();
        } else if (e.kind == kt::Event::NonZero && in) {
            // The derivative is recognised by its address and given the "$" spelling of the
            // listing, which keeps it apart from TMED_OUT itself.
            instances.back().push_back(e.obj == &m->TMED_OUT.DERIVATIVE() ? "$TMED_OUT" : e.obj->Name());
        }
    }
    ASSERT_GE(instances.size(), 3u);
    // HEATCP and UCF18 stand twice because each use is registered again; repeated operands are not
    // merged.
    EXPECT_EQ(instances[2], (std::vector<std::string>{"MASS_MED", "HEATCP", "$TMED_OUT", "TIMESCALER", "UCF18", "Q", "FL_MED",
                                                      "HEATCP", "TMED_IN", "TMED_OUT", "UCF18"}));
}

}  // namespace

namespace {

using kt_test::Check;
using kt_test::ModelRun;
using kt_test::Num;

// ---- numbers ----------------------------------------------------------------------------------

ModelConfig Numbers(const std::string& what, Pairs sets, Conns conns = {})
{
    // Two components are the least with which a composition can be wrong in one and right in the
    // other.
    ModelConfig c = Config(what, {"A", "B"}, std::move(sets), std::move(conns));
    return c;
}

TEST(ReboilerCrdNumbers, HeadEnergyAndHeat)
{
    {
        // rho g (h + dz) in bar: 700 kg/m3, 9.80665 m/s2, 1.5 m above an outlet 0.5 m lower.
        ModelRun r(kModel, Numbers("head", {{"LIQUIDHEAD", "Yes"}, {"EQHEATCAP", "No"}}));
        // PHEAD comes to 700 x 9.80665 x 2.0 x 1e-5 = 0.1372931 and E to -200 - 2500 - 0.0015 =
        // -2700.0015. Each Check then moves one value off the balanced state and names the
        // equation that must notice it. Raising P from 5 to 6 shifts E by just 0.0003, so the
        // pressure term would go untested with a coarse tolerance.
        kt_test::ExpectBalanced(r,
                                {{"RHOML", "700"}, {"LEVEL", "1.5"}, {"VESHEAD", "0.5"}, {"PHEAD", Num(700 * 9.80665 * 2.0 * 1e-5)},
                                 {"MV", "2"}, {"HV", "-100"}, {"ML", "10"}, {"HL", "-250"}, {"P", "5"}, {"V", "3"},
                                 {"E", Num(2 * -100.0 + 10 * -250.0 - 1e-4 * 5 * 3)}},
                                {Check("KT_Eqn141", {{"LEVEL", "1.6"}}), Check("KT_Eqn139", {{"P", "6"}})});
    }
    {
        // The medium holds its temperature when the duty is what it gives up flowing through.
        ModelRun r(kModel, Numbers("dynamic", {{"HEATOPT", "Dynamic"}}));
        // The flow gives up 1000 x 4 x (150 - 140) / 1e6 = 0.04, so the time derivative has to be
        // zero. Setting it to 1 makes the medium's mass term appear in the balance.
        kt_test::ExpectBalanced(r,
                                {{"MASS_MED", "500"}, {"HEATCP", "4"}, {"FL_MED", "1000"}, {"TMED_IN", "150"}, {"TMED_OUT", "140"},
                                 {"Q", Num(1000 * 4 * 10.0 / 1e6)}},
                                {Check("KT_Eqn168", {{"TMED_OUT.DERIVATIVE", "1"}})});
    }
    {
        // Condensing: the smaller of what the surface passes and what the medium gives.
        ModelRun r(kModel, Numbers("condensing", {{"HEATOPT", "Condensing"}}));
        // Both moves cross the point where the minimum changes: QL = 4 makes QHT = 3 the smaller,
        // and QHT = 1 takes over from QL = 2. Q stays at 2 and must be out of balance each time.
        kt_test::ExpectBalanced(r, {{"QHT", "3"}, {"QL", "2"}, {"Q", "2"}},
                                {Check("KT_Eqn173", {{"QL", "4"}}), Check("KT_Eqn173", {{"QHT", "1"}})});
    }
}

// The vessel's outer area: the shell and two heads, flat, 2:1 ellipsoidal or hemispherical.
TEST(ReboilerCrdNumbers, VesselAreaByHeadType)
{
    // The six-decimal value has to be used here: full precision differs by about 3.5e-7, which
    // with d x h = 10 is about 3.5e-6 in the area, far above the 1e-12 given as tolerance.
    const double pi = 3.141593, d = 2.0, h = 5.0;
    struct Case {
        const char* head;
        const char* name;
        // Share of pi d^2 that both heads add. Two flat discs give 2 x pi d^2 / 4, so 0.5, and two
        // half spheres give one full sphere, so 1.0.
        double k;
    };
    for (const Case& c : {Case{"Flat", "KT_Eqn175", 0.5}, Case{"Elliptical", "KT_Eqn176", 0.69008649},
                          Case{"Hemispherical", "KT_Eqn177", 1.0}}) {
        ModelRun r(kModel, Numbers(c.head, {{"ENVHTTRANS", "Yes"}, {"H_TYPE", c.head}}));
        kt_test::ExpectBalanced(r, {{"DIAM", Num(d)}, {"HT", Num(h)}, {"AENV", Num(pi * d * h + c.k * pi * d * d)}},
                                {Check(c.name, {{"DIAM", "2.1"}})}, 1e-12);
    }
}

// One vapour feed and no flashed one: the entering vapour is that feed's composition.
TEST(ReboilerCrdNumbers, MurphreeInletVapourFromAVapourFeedAlone)
{
    // The efficiency option decides which flash takes the entering vapour and which equation ties
    // it to the feed: KT_Eqn23 with PFLASH2, or KT_Eqn25 with PFLASH2EQ. The physical answer is
    // the same in both.
    for (const char* thermal : {"None", "Vapor"}) {
        ModelRun r(kModel, Numbers(thermal, {{"EFFTYPE", "Murphree"}, {"ONSVAP", "{F1}"}, {"THERMALEFFTYPE", thermal}},
                                   {{"FON", {"F1"}}}));
        ASSERT_TRUE(r.ok()) << r.error;
        const bool plain = std::string(thermal) == "None";
        const std::string flash = plain ? "PFLASH2(1)" : "PFLASH2EQ(1)";
        const std::string name = plain ? "KT_Eqn23" : "KT_Eqn25";
        ASSERT_EQ(r.Count(name), 2);
        r.Values({{"FON.CONNECTION(F1).F", "10"}, {"FON.CONNECTION(F1).Z(A)", "0.3"}, {"FON.CONNECTION(F1).Z(B)", "0.7"},
                  {"EFF_THERMAL_VAP", "1"}, {flash + ".YIN(A)", "0.3"}, {flash + ".YIN(B)", "0.7"}});
        EXPECT_NEAR(r.Residual(name, 0), 0.0, 1e-12);
        EXPECT_NEAR(r.Residual(name, 1), 0.0, 1e-12);
        // Values set earlier stay in force, so just component A of the flash inlet moves here. Its
        // residual is the feed flow times the error, 10 x (0.5 - 0.3) = 2.
        r.Values({{flash + ".YIN(A)", "0.5"}});
        EXPECT_NEAR(r.Residual(name, 0), 10 * 0.2, 1e-12);
    }
}

// A steady state by hand: what enters through the liquid inlet, a feed and the liquid from above
// leaves as relief, vapour and liquid.
TEST(ReboilerCrdNumbers, ComponentBalancesSumToTheMoleBalance)
{
    ModelRun r(kModel, Numbers("balance", {}, {{"FON", {"F1"}}, {"FAB", {"S1"}}, {"RELIEF", {"R1"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.Count("KT_Eqn63"), 2);
    // Component A enters as 10 x 0.4 + 5 x 0.2 + 3 x 0.5 = 6.5 and leaves as 0.5 + 3.5 + 2.5 =
    // 6.5. Component B enters and leaves at 11.5, which makes 18 in total.
    r.Values({{"IN_LIQ.F", "10"}, {"IN_LIQ.Z(A)", "0.4"}, {"IN_LIQ.Z(B)", "0.6"},
              {"FON.CONNECTION(F1).F", "5"}, {"FON.CONNECTION(F1).Z(A)", "0.2"}, {"FON.CONNECTION(F1).Z(B)", "0.8"},
              {"FL_AB(S1)", "3"}, {"X_AB(A,S1)", "0.5"}, {"X_AB(B,S1)", "0.5"},
              {"RELIEF.CONNECTION(R1).F", "1"}, {"RELIEF.CONNECTION(R1).Z(A)", "0.5"}, {"RELIEF.CONNECTION(R1).Z(B)", "0.5"},
              {"FV_OUT", "7"}, {"Y(A)", "0.5"}, {"Y(B)", "0.5"}, {"FL_OUT", "10"}, {"X(A)", "0.25"}, {"X(B)", "0.75"}});
    EXPECT_NEAR(r.Residual("KT_Eqn63", 0), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn63", 1), 0.0, 1e-12);
    // One more mole of liquid out: the component residuals share it by composition.
    r.Values({{"FL_OUT", "11"}});
    EXPECT_NEAR(r.Residual("KT_Eqn63", 0) + r.Residual("KT_Eqn63", 1), 1.0, 1e-12);
    // Accumulation takes up an imbalance at the time scale's rate.
    r.Values({{"FL_OUT", "10"}, {"MC(A).DERIVATIVE", "1"}});
    EXPECT_NEAR(r.Residual("KT_Eqn63", 0), 1.0, 1e-12);
}

}  // namespace

namespace {

// ---- aggregate members ------------------------------------------------------------------------

TEST(ReboilerCrdAggregates, SumTheCurrentValuesOverTheEquationsSets)
{
    // The three feeds on the stage take three roles: F1 is flashed, F2 enters as vapour, and F3 is
    // named in neither set and counts as liquid.
    kt_test::ModelRun r(kModel, Config("sums", {"A", "B"}, {{"ONS", "{F1}"}, {"ONSVAP", "{F2,F9}"}},
                                       {{"FON", {"F1", "F2", "F3"}}, {"FAB", {"S1"}}, {"IN_HS", {"H1", "H2"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // F1's port flow of 100 is a decoy. A flashed feed has to enter through FV_ON and FL_ON, and a
    // sum that also read its port would be far off the small totals expected below.
    r.Values({{"FV_ON(F1)", "2"}, {"Y_ON(A,F1)", "0.25"}, {"Y_ON(B,F1)", "0.75"}, {"FL_ON(F1)", "3"},
              {"FON.CONNECTION(F1).F", "100"}, {"FON.CONNECTION(F2).F", "5"}, {"FON.CONNECTION(F2).Z(A)", "0.4"},
              {"FON.CONNECTION(F2).Z(B)", "0.6"}, {"FON.CONNECTION(F2).H", "-10"}, {"FON.CONNECTION(F3).F", "7"},
              {"FON.CONNECTION(F3).H", "-20"}, {"FL_AB(S1)", "4"}, {"HL_AB(S1)", "-30"}, {"MC(A)", "1.5"}, {"MC(B)", "2.5"},
              {"IN_HS.CONNECTION(H1).Q", "0.2"}, {"IN_HS.CONNECTION(H2).Q", "0.3"}});
    auto* m = static_cast<KT_REBOILERCRD*>(r.model());
    // The component sums take their component from this iterator, so it has to be advanced before
    // the first call and stays on A until the second Next.
    KT_StringSetIter i(m->ComponentList().v());
    ASSERT_TRUE(i.Next());  // on A
    EXPECT_DOUBLE_EQ(m->Sigma196898696(i), 2.0);
    // The flashed vapour carries 2 x 0.25 = 0.5 of A, and 2 x 0.75 = 1.5 of B further down.
    EXPECT_DOUBLE_EQ(m->Sigma196899192(i), 0.5);
    // F9 is no connection: only F2 counts.
    EXPECT_DOUBLE_EQ(m->Sigma196900040(i), 2.0);
    EXPECT_DOUBLE_EQ(m->Sigma196941472(), 5.0);
    // Enthalpy flow of the vapour feed, 5 x -10. The liquid feed gives 7 x -20 = -140 and the feed
    // above 4 x -30 = -120 in the same way.
    EXPECT_DOUBLE_EQ(m->Sigma196951064(), -50.0);
    // The liquid feeds: F3 alone (F1 is flashed, F2 vapour).
    EXPECT_DOUBLE_EQ(m->Sigma196943056(), 7.0);
    EXPECT_DOUBLE_EQ(m->Sigma196977760(), -140.0);
    EXPECT_DOUBLE_EQ(m->Sigma196929448(), 4.0);
    EXPECT_DOUBLE_EQ(m->Sigma196940152(), -120.0);
    EXPECT_DOUBLE_EQ(m->Sigma196977008(), m->Sigma196940152());
    EXPECT_DOUBLE_EQ(m->Sigma196942664(), 3.0);
    // Three separate members sum the heat streams, 0.2 + 0.3, and member pointers let one
    // expectation cover them.
    for (double (KT_REBOILERCRD::*heat)() : {&KT_REBOILERCRD::Sigma197011232, &KT_REBOILERCRD::Sigma197013176,
                                              &KT_REBOILERCRD::Sigma197025928})
        EXPECT_DOUBLE_EQ((m->*heat)(), 0.5);
    ASSERT_TRUE(i.Next());  // on B
    EXPECT_DOUBLE_EQ(m->Sigma196899192(i), 1.5);
    // This sum does not depend on the component: it gives the same 2.0 as it did on A.
    EXPECT_DOUBLE_EQ(m->Sigma196898696(i), 2.0);
    // Multiports without connections: empty sums.
    for (double (KT_REBOILERCRD::*empty)() : {&KT_REBOILERCRD::Sigma196936592, &KT_REBOILERCRD::Sigma196961584,
                                               &KT_REBOILERCRD::Sigma196989936, &KT_REBOILERCRD::Sigma196990096})
        EXPECT_DOUBLE_EQ((m->*empty)(), 0.0);
}

}  // namespace
