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
using kt_test::Ordinals;
using kt_test::Pairs;
using kt_test::RunWithOptions;

const char* const kModel = "REBOILERCRD";

// ---- declarations -----------------------------------------------------------------------------

TEST(ReboilerCrdDeclarations, TableOrderSetsBeforeTheirArraysAndHostPorts)
{
    auto r = RunWithOptions(kModel, Config("defaults", {"A"}, {{"VALIDPHASES", "Liquid-Only"}}));
    ASSERT_TRUE(r->ok()) << r->error;
    const std::string own = kt_test::OwnBlock(*r);
    std::vector<std::string> names;
    std::istringstream in(own);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("declare ", 0) == 0) names.push_back(line.substr(8, line.find(' ', 8) - 8));
    ASSERT_EQ(names.size(), 238u);
    struct Row {
        int n;
        const char* name;
    };
    for (const Row& row : {Row{1, "DEL_PL"}, Row{30, "ZERO"}, Row{31, "TIMESCALER"}, Row{39, "HEATOPT"},
                           Row{62, "VAPDRAW"}, Row{121, "QR"}, Row{162, "FAB"}, Row{200, "FML"}, Row{216, "OUT_HS"},
                           Row{217, "KT_PFLASH2_SET1"}, Row{218, "PFLASH2"}, Row{237, "KT_PFLASH2WON_SET1"},
                           Row{238, "PFLASH2WON"}})
        EXPECT_EQ(names[row.n - 1], row.name) << row.n;
    for (const char* text : {"declare IN_HS multiport dir=4 desc=- hostport=2", "declare OUT_HS port dir=8 desc=- hostport=2",
                             "declare RELIEF multiport dir=8 desc=- hostport=0",
                             "declare HEATOPT parameter dir=0 desc=\"Heat transfer option\"",
                             "declare Q variable dir=0 desc=\"Actual duty \""})
        EXPECT_NE(own.find(text), std::string::npos) << text;
}

TEST(ReboilerCrdOptionType, FiveHeatOptionsFromOneStatic)
{
    KT_HEATOPTTYPE2_REBOILERCRD a, b;
    EXPECT_EQ(a.KT_DefaultVALID(), b.KT_DefaultVALID());
    EXPECT_STREQ(a.KT_DefaultVALUE()->value.String(), "Constant duty");
    std::vector<std::string> valid;
    KT_StringSetIter it(a.KT_DefaultVALID()->value);
    while (it.Next()) valid.push_back(it.v());
    EXPECT_EQ(valid, (std::vector<std::string>{"Condensing", "Constant duty", "Constant temperature", "Dynamic", "LMTD"}));
    EXPECT_STREQ(KT_External<KT_HEATOPTTYPE2_REBOILERCRD>().ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
    EXPECT_STREQ(KT_External<KT_REBOILERCRD>().ExternalTypeName(), "Model REBOILERCRD\tV7.2");
    KT_REBOILERCRD m(false);
    EXPECT_TRUE(m.ContainerDerivesFrom("model reboilercrd\tv7.2"));
    EXPECT_FALSE(m.ContainerDerivesFrom("Model STAGECRD\tV7.2"));
}

// ---- assignments ------------------------------------------------------------------------------

struct OrdinalCase {
    ModelConfig config;
    std::vector<int> present;
    std::vector<int> absent;
};
std::ostream& operator<<(std::ostream& os, const OrdinalCase& c) { return os << c.config.what; }

const Pairs kMurphreeThermal{{"EFFTYPE", "Murphree"}, {"THERMALEFFTYPE", "Vapor"}};
Pairs With(Pairs a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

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
    auto r = RunWithOptions(kModel, c.config);
    ASSERT_TRUE(r->ok()) << r->error;
    auto all = Ordinals(*r);
    auto has = [&](int o) { return std::find(all.begin(), all.end(), o) != all.end(); };
    for (int o : c.present) EXPECT_TRUE(has(o)) << o;
    for (int o : c.absent) EXPECT_FALSE(has(o)) << o;
    // Global defaults, pass 0's index sets, then the rest in order; pass 1's index sets close.
    ASSERT_GE(all.size(), 60u);
    std::vector<int> head(all.begin(), all.begin() + 42);
    std::vector<int> expected(42);
    for (int i = 0; i < 42; ++i) expected[i] = i + 1;
    EXPECT_EQ(head, expected);
    EXPECT_TRUE(std::is_sorted(all.begin() + 42, all.end() - 11));
    EXPECT_EQ(std::vector<int>(all.end() - 11, all.end()), std::vector<int>(expected.begin() + 31, expected.end()));
}

INSTANTIATE_TEST_SUITE_P(Table, ReboilerCrdOrdinals, ::testing::ValuesIn(kOrdinals),
                         [](const auto& info) { return kt_test::TestNameOf(info.param.config.what); });

// After the defaults only the plain flash and the two feed flashes exist; the outlet-vapour
// flash follows the feeds above, which pass 0 sees empty and pass 1 as the feed connections.
TEST(ReboilerCrdAssignments, IndexSetsAfterTheDefaults)
{
    kt::ClearJournal();
    auto r = RunWithOptions(kModel, Config("two feeds above", {"A", "B"}, {}, {{"FAB", {"S1", "S2"}}}));
    ASSERT_TRUE(r->ok()) << r->error;
    auto* m = static_cast<KT_REBOILERCRD*>(r->model());
    struct Row {
        KT_INTEGERSET* set;
        bool one;
    };
    for (const Row& row : {Row{&m->KT_PFLASH2_SET1, true}, Row{&m->KT_PFLASH2EQ_SET1, false},
                           Row{&m->KT_PFLASH2W_SET1, false}, Row{&m->KT_PFLASH2WEQ_SET1, false},
                           Row{&m->KT_PVAPOUT_SET1, false}, Row{&m->KT_PVAPOUT2_SET1, true},
                           Row{&m->KT_PLIQOUT_SET1, false}, Row{&m->KT_PFLASH2AB_SET1, true},
                           Row{&m->KT_PFLASH2WAB_SET1, false}, Row{&m->KT_PFLASH2ON_SET1, true},
                           Row{&m->KT_PFLASH2WON_SET1, false}})
        EXPECT_EQ(SetElementCount(row.set->v()), row.one ? 1 : 0) << row.set->Name();
    // The first run's two passes over the outlet-vapour index set.
    std::vector<int> sizes;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::IndexSet && e.obj == &m->KT_PVAPOUT2_SET1 && sizes.size() < 2)
            sizes.push_back(SetElementCount(e.value));
    EXPECT_EQ(sizes, (std::vector<int>{0, 1}));
    EXPECT_NE(kt_test::OwnBlock(*r).find("assign #100 ABOVES := {S1,S2} set"), std::string::npos);
    EXPECT_EQ(SetElementCount(m->ONS_TOT.v()), 0);
}

}  // namespace
