// The column stage up to its equations: its declarations, option types and wrappers, its index
// sets and assignments, its aggregate members, and conformance over its options.
#include "attachment_fixture.h"
#include "stage.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kt_test;
using namespace attachment_test;

const char* const kModel = "STAGE";
// The separator before the version is a tab, not a space. The id is compared whole in the wrapper
// tests below, so the tab has to stay.
const char* const kId = "Model STAGE\tV7.2";

// ---- declarations ------------------------------------------------------------------------------

TEST(StageDeclarations, TheItemsInOrderByKindDirectionAndHostPort)
{
    ModelRun r(kModel, Config("declarations", AB, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto declared = Lines(OwnBlock(r), "declare ");
    // The kinds tallied below add up to this: 34 + 1 + 49 + 42 + 157 + 119 + 7 + 8 + 2 = 419. It
    // is an ASSERT because the position checks further down index names up to 418 and would read
    // past the end of a shorter list.
    ASSERT_EQ(declared.size(), 419u);
    std::map<std::string, int> kinds;
    std::vector<std::string> names;
    for (auto& d : declared) {
        // Extraction splits on white space, so the first three words are "declare", the name and
        // the kind. The quoted description, which may hold blanks, stays unread in the stream.
        std::istringstream in(d);
        std::string word, name, kind;
        in >> word >> name >> kind;
        ++kinds[kind];
        names.push_back(name);
        const bool port = kind == "port" || kind == "multiport";
        // The check works in both directions: a port or multiport has to show a direction other
        // than 0, and any other kind has to show exactly 0. The blanks around the text keep it
        // from matching inside a longer field.
        EXPECT_EQ(d.find(" dir=0 ") == std::string::npos, port) << d;
        // Host port type 2 belongs to the two heat stream ports and to no other declaration. There
        // is no trailing blank in the search text because hostport closes the line.
        EXPECT_EQ(d.find(" hostport=2") != std::string::npos, name == "IN_HS" || name == "OUT_HS") << d;
    }
    // Parameters with options (30 + 19), sets with index sets (14 + 28), arrays of variables,
    // options and sub-models (93 + 2 + 24).
    EXPECT_EQ(kinds, (std::map<std::string, int>{{"global", 34}, {"structureref", 1}, {"parameter", 49},
                                                  {"set", 42}, {"variable", 157}, {"array", 119},
                                                  {"port", 7}, {"multiport", 8}, {"connection", 2}}));
    // Positions count from 0 and mark where one kind gives way to the next. The 34 globals fill 0
    // to 33, so ZERO is the last of them and TIMESCALER, at 34, is the first item after them.
    // DISTL at 418 is the last declaration.
    const std::vector<std::pair<int, std::string>> at{{0, "QNVERSION"}, {33, "ZERO"},  {34, "TIMESCALER"},
                                                      {92, "Q"},         {236, "KT_INTV_SET1"}, {237, "INTV"},
                                                      {395, "KT_POW_SET1"}, {396, "POW"}, {399, "KT_PFLASH2AB_SET1"},
                                                      {400, "PFLASH2AB"}, {418, "DISTL"}};
    for (auto& [i, name] : at) EXPECT_EQ(names[i], name) << i;
    // Every index set just ahead of its array.
    int sets = 0;
    // The bound stops one short of the end because each match looks at the name that follows it.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        static const std::regex set("KT_(.*)_SET1");
        std::smatch m;
        // Only 28 of the 42 declared sets carry the KT_..._SET1 name. The other 14 fail the
        // pattern and are passed over, as are all items that are not sets.
        if (!std::regex_match(names[i], m, set)) continue;
        ++sets;
        // The captured middle part has to be the very next name: KT_POW_SET1 at 395 is followed by
        // POW at 396.
        EXPECT_EQ(names[i + 1], m[1].str());
    }
    EXPECT_EQ(sets, 28);
    const std::string text = OwnBlock(r);
    // Each text is searched with a line break on both sides, so the whole line must agree,
    // including the blank before the closing quote in the description of Q.
    for (const char* line : {"declare Q variable dir=0 desc=\"Actual duty \"",
                             "declare COEF array dir=0 desc=\"Stoiciometric coefficient\"",
                             "declare HT_WEIRM array dir=0 desc=\"Weir height\"",
                             "declare OUT_VD port dir=8 desc=\"Vapor Distillate (Required if no liquid distillate)\" hostport=0",
                             "declare IN_HS multiport dir=4 desc=- hostport=2"})
        EXPECT_NE(text.find(std::string("\n") + line + "\n"), std::string::npos) << line;
}

// The free-water decanter and subcooler flashes are the two-liquid property models.
static_assert(std::is_same_v<decltype(KT_STAGE::PLWEDEC), KT_ARRAY_I<KT_PROPS_LLE, KT_PROPS_LLE>>);
static_assert(std::is_same_v<decltype(KT_STAGE::PLWESUB), KT_ARRAY_I<KT_PROPS_LWE, KT_PROPS_LWE>>);

TEST(StageDeclarations, OptionTypesAndWrappers)
{
    kt::ResetGlobals();
    // The count is taken after a reset and compared after another reset at the end. The inner
    // block closes before that second count, so the destructors of the options and wrappers have
    // run by then and anything they kept would show as a difference.
    long long live = kt::GetAllocStats().live;
    {
        KT_FLOWOPTTYPE_STAGE flow(true);
        KT_HOLDUPBASIS_STAGE basis(true);
        KT_REACVAL_STAGE reaction(true);
        KT_SCOPTTYPE_STAGE subcooling(true);
        EXPECT_STREQ(flow.v(), "Adjacent");
        EXPECT_EQ(basis.v(), 1);
        EXPECT_STREQ(reaction.v(), "POWERLAW");
        EXPECT_STREQ(subcooling.v(), "None");
        // In the text form of a string set each element is ended by a quote, the last one too.
        // "Adjacent" and "Total" are therefore two elements, and the default value "Adjacent" is
        // one of them.
        EXPECT_EQ(KT_StrSetValue(flow.KT_DefaultVALID()->value), KT_StrSetValue("Adjacent\"Total\""));
        EXPECT_EQ(KT_StrSetValue(reaction.KT_DefaultVALID()->value), KT_StrSetValue("POWERLAW\"USER\"USERREACTION\""));
        EXPECT_EQ(KT_StrSetValue(subcooling.KT_DefaultVALID()->value),
                  KT_StrSetValue("None\"Reflux\"Reflux-and-Distillate\""));
        EXPECT_EQ(basis.KT_DefaultVALID()->value.SetSize(), 3);
        // The property is reached in three ways that have to agree: by a lower-case name, by id 1,
        // and by the upper-case name, which gives back the same id 1.
        EXPECT_EQ(basis.FindProperty("valid"), &basis.VALID());
        EXPECT_EQ(basis.FindPropertyById(1), &basis.VALID());
        int id = 0;
        EXPECT_TRUE(basis.PropertyNameToId("VALID", id));
        EXPECT_EQ(id, 1);
        EXPECT_EQ(KT_SCOPTTYPE_STAGE(true).KT_DefaultVALUE(), subcooling.KT_DefaultVALUE());

        // For an option type both wrappers report the id of the parameter container it builds on,
        // string or integer, and not an id of its own. The stage differs: further down its
        // wrappers report the id of the stage itself.
        EXPECT_STREQ(KT_External<KT_FLOWOPTTYPE_STAGE>().ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
        EXPECT_STREQ(KT_Virtual<KT_REACVAL_STAGE>().VirtualBaseType(), KT_STRINGPARAMETER::KT_ContainerId());
        EXPECT_STREQ(KT_External<KT_SCOPTTYPE_STAGE>().ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
        EXPECT_STREQ(KT_Virtual<KT_HOLDUPBASIS_STAGE>().VirtualBaseType(), KT_INTEGERPARAMETER::KT_ContainerId());

        EXPECT_STREQ(KT_STAGE::KT_ContainerId(), kId);
        KT_External<KT_STAGE> ext;
        EXPECT_STREQ(ext.ExternalTypeName(), kId);
        KT_Virtual<KT_STAGE> slot;
        EXPECT_STREQ(slot.VirtualBaseType(), kId);
        // The slot hands out a new stage that the caller has to give back with Release, as is done
        // below. Without that the live count at the end of the test would not return to its start.
        KT_Type* made = slot.NewDefaultVirtual();
        ASSERT_NE(made, nullptr);
        auto* stage = static_cast<KT_STAGE*>(made);
        EXPECT_STREQ(stage->KT_DefaultDESCRIPTION(), kId);
        // The id is compared without regard to case, and the base model's id is accepted as well.
        // The id of a sub-model that the stage merely contains is not an ancestor, so it has to be
        // refused.
        EXPECT_TRUE(stage->ContainerDerivesFrom("model stage\tv7.2"));
        EXPECT_TRUE(stage->ContainerDerivesFrom(KT_GENERICMODEL::KT_ContainerId()));
        EXPECT_FALSE(stage->ContainerDerivesFrom("Model TRAY_FLOOD\tV7.2"));
        made->Release();
        // With allocation failing, the slot has to answer with a null pointer. The switch is
        // global, so it is turned off again straight away, before other code needs memory.
        kt::FailAllAllocations(true);
        EXPECT_EQ(slot.NewDefaultVirtual(), nullptr);
        kt::FailAllAllocations(false);
    }
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// ---- index sets and assignments ---------------------------------------------------------------

// Globals, index sets of pass 0, the body in order, the index sets again.
TEST(StageAssignments, GlobalsIndexSetsBodyIndexSets)
{
    ModelRun r(kModel, Config("sequence", AB, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<int> seen = AssignmentOrdinals(OwnBlock(r));
    std::vector<int> sets;
    // Ordinals 36 to 63 are the 28 index sets, one for each of the arrays counted in the
    // declarations test.
    for (int k = 36; k <= 63; ++k) sets.push_back(k);
    std::vector<int> expected;
    for (int k = 1; k <= 35; ++k) expected.push_back(k);
    expected.insert(expected.end(), sets.begin(), sets.end());
    // 63 leading entries and 28 trailing ones are cut off below, so the list must hold at least 91
    // for the iterator arithmetic to stay within it.
    ASSERT_GE(seen.size(), expected.size() + sets.size());
    // The first 63 entries are the 35 global assignments followed by the 28 index sets.
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + 63), expected);
    EXPECT_EQ(std::vector<int>(seen.end() - 28, seen.end()), sets);
    std::vector<int> body(seen.begin() + 63, seen.end() - 28);
    // Sorted rather than strictly rising, because an assignment that runs over a set writes one
    // line per element under the same ordinal, as #227 does for each component.
    EXPECT_TRUE(std::is_sorted(body.begin(), body.end()));
    EXPECT_EQ(body.front(), 64);
    EXPECT_EQ(body.back(), 270);
    const std::string text = OwnBlock(r);
    // These are matched from the start of a line but not to its end, so an entry may be just the
    // beginning of a line. The index sets that run after the body are the ones marked pass=1.
    for (const char* line : {"assign #20 TAMB := 10.0 real", "assign #21 TAMB.SPEC := 4 spec",
                             "assign #66 LATESTVERSION := 11 integer", "assign #231 DISTL_NAME := \"distl\"",
                             "assign #226 TRUECOMPS := \"No\"", "assign #227 MC(\"B\").SPEC := 2 spec",
                             "indexset #40 pass=1 KT_PFLASH2_SET1 := {1}"})
        EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line;
}

// Lines of the whole listing (from the start of a line) that a configuration shows or not.
struct ListingCase {
    // Its text also becomes the name of the test instance, so it has to differ from row to row.
    ModelConfig config;
    std::vector<std::string> present;
    // Entries for assignments end with a blank after the ordinal, so that "assign #97 " cannot
    // match a longer number that begins with the same digits.
    std::vector<std::string> absent;
};
// Lets the test framework print the words of the configuration for a failing row instead of the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const ListingCase& c) { return os << c.config.what; }

// One feed on FAB and one on FON. It has to be defined ahead of the table below, since objects at
// namespace scope in one source file are initialised in the order of their definitions and the
// table copies it.
const Connections kFeeds{{"FAB", {"S1"}}, {"FON", {"S2"}}};

// Builds the line of an index set after the body. A conditional array has either the single
// element 1 or none: Set(40, "KT_PFLASH2_SET1", false) gives "indexset #40 pass=1 KT_PFLASH2_SET1
// := {}".
std::string Set(int k, const char* name, bool one)
{
    return "indexset #" + std::to_string(k) + " pass=1 " + name + " := {" + (one ? "1" : "") + "}";
}

// Rows move a few options away from the defaults, so a line that appears or vanishes can be traced
// to them. Reactions are switched on by NR being other than zero: -1 still makes POW, 0 makes
// neither POW nor USR, and the kind "USER" makes neither even with NR at 2. For USR the phases
// choose NRTY: 3 from #269 with two liquids, 2 from #268 with vapour and liquid, and no assignment
// for liquid only. Packing needs both panel number 7 and stage type 0; type 1 leaves its sets
// empty.
const std::vector<ListingCase> kListings{
    {Config("vapour-liquid in lower case", AB, {{"VALIDPHASES", "vapor-liquid"}}, kFeeds),
     {Set(40, "KT_PFLASH2_SET1", true), Set(55, "KT_PFLASH2AB_SET1", true), Set(60, "KT_PFLASH2ON_SET1", true),
      Set(42, "KT_PFLASH3_SET1", false), Set(59, "KT_PVAPOUT_SET1", true), "model PFLASH2(1)",
      "model PFLASH2AB(1,\"S1\")"},
     {}},
    {Config("two liquids", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, kFeeds),
     {Set(40, "KT_PFLASH2_SET1", false), Set(42, "KT_PFLASH3_SET1", true), Set(57, "KT_PFLASH3AB_SET1", true),
      Set(62, "KT_PFLASH3ON_SET1", true), "assign #96 COMP3PHASE := {A,B} set", "assign #162 X1(\"A\") := 1.0 real"},
     {"assign #97 "}},
    {Config("liquid only", AB, {{"VALIDPHASES", "Liquid-Only"}}, kFeeds),
     {Set(40, "KT_PFLASH2_SET1", false), Set(43, "KT_PFLASH2W_SET1", false), Set(55, "KT_PFLASH2AB_SET1", false),
      Set(63, "KT_PFLASH2WON_SET1", false)},
     {"model PFLASH", "model PEFLASH"}},
    {Config("reactions negative", AB, {{"NR", "-1"}}), {Set(53, "KT_POW_SET1", true), Set(54, "KT_USR_SET1", false)},
     {}},
    {Config("no reactions", AB, {{"NR", "0"}, {"RTYPE", "USERREACTION"}}),
     {Set(53, "KT_POW_SET1", false), Set(54, "KT_USR_SET1", false)}, {}},
    {Config("user kind", AB, {{"NR", "2"}, {"RTYPE", "USER"}}),
     {Set(53, "KT_POW_SET1", false), Set(54, "KT_USR_SET1", false)}, {"assign #265 ", "assign #267 "}},
    {Config("user reaction, two liquids", AB,
            {{"NR", "2"}, {"RTYPE", "USERREACTION"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"BLOCKID", "B1"}}),
     {Set(54, "KT_USR_SET1", true), "assign #265 USR(1).MODTYPE := \"KOLTRAY\"",
      "assign #266 USR(1).BLOCKID := \"B1\"", "assign #267 USR(1).STAGENUMBER := 1 integer",
      "assign #269 USR(1).NRTY := 3 integer", "assign #166 RPHASE(2) := \"L\""},
     {"assign #268 "}},
    {Config("user reaction, vapour-liquid", AB, {{"NR", "1"}, {"RTYPE", "USERREACTION"}}),
     {"assign #268 USR(1).NRTY := 2 integer"}, {"assign #269 "}},
    {Config("user reaction, liquid only", AB, {{"NR", "1"}, {"RTYPE", "USERREACTION"}, {"VALIDPHASES", "Liquid-Only"}}),
     {"assign #267 USR(1).STAGENUMBER"}, {"assign #268 ", "assign #269 "}},
    {Config("packing 7 on stage type 0", AB, {{"NHYPASS", "7"}, {"FLOOD_CALC", "Yes"}, {"ONS", "{S2}"}}, kFeeds),
     {Set(51, "KT_PACK_FLOOD_SET1", true), Set(52, "KT_PVAPHYT_SET1", true), Set(50, "KT_TRAY_FLOOD_SET1", false),
      "assign #263 PACK_FLOOD(1).FLOOD_CALC_METH", "assign #194 COMPTPSAR := {A,B} set"},
     {"assign #264 "}},
    {Config("packing 7 on stage type 1", AB, {{"NHYPASS", "7"}, {"FLOOD_CALC", "Yes"}, {"STAGETYPE", "1"}, {"ONS", "{S2}"}}, kFeeds),
     {Set(51, "KT_PACK_FLOOD_SET1", false), Set(52, "KT_PVAPHYT_SET1", false)}, {"assign #263 "}},
    {Config("panels 3 on stage type 1", AB, {{"NHYPASS", "3"}, {"STAGETYPE", "1"}, {"ONS", "{S2}"}}, kFeeds),
     {Set(52, "KT_PVAPHYT_SET1", true), "assign #141 HT_WEIRM(3) := 0.05 real"}, {"assign #264 "}},
    {Config("panels 3 on stage type 2", AB, {{"NHYPASS", "3"}, {"STAGETYPE", "2"}, {"ONS", "{S2}"}}, kFeeds),
     {Set(52, "KT_PVAPHYT_SET1", false), "assign #264 LEVELPM0(1) := ", "assign #264 LEVELPM0(3) := "}, {}},
    {Config("panels 3 without feeds on the stage", AB, {{"NHYPASS", "3"}}), {Set(52, "KT_PVAPHYT_SET1", false),
      Set(59, "KT_PVAPOUT_SET1", false)}, {"assign #194 "}},
    {Config("panels 5 on stage type 2", AB, {{"NHYPASS", "5"}, {"STAGETYPE", "2"}}), {}, {"assign #264 "}},
    {Config("tray flooding", AB, {{"FLOOD_CALC", "yes"}, {"TRAY_FLOOD_CALC_METH", "Fair"}}),
     {Set(50, "KT_TRAY_FLOOD_SET1", true), "assign #262 TRAY_FLOOD(1).FLOOD_CALC_METH := \"Fair\""}, {}},
    {Config("dynamic heat", AB, {{"HEATOPT", "Dynamic"}}),
     {"assign #275 QR.SPEC := 1 spec", "assign #276 TMED_OUT.SPEC := 2 spec"}, {"assign #270 "}},
    {Config("unknown heat option", AB, {{"HEATOPT", "Radiant"}}), {"assign #112 QR.SPEC := 4 spec"},
     {"assign #270 ", "assign #271 ", "assign #275 ", "assign #276 "}},
    {Config("heat in, out open", AB, {}, Ports(1)), {"assign #270 QR.SPEC := 4 spec", "assign #277 QR.SPEC := 1 spec"},
     {}},
    {Config("heat in and out", AB, {}, Ports(3)), {}, {"assign #277 "}},
    {Config("reverse flow", AB, {{"REVERSEFLOW", "true"}}), {}, {"assign #255 ", "assign #256 ", "assign #257 "}},
    {Config("forward flow", AB, {}), {"assign #255 VAPIN.F.LOWER := 0 integer", "assign #257 FV_INP.LOWER := 0 integer"},
     {}},
    {Config("external with both distillates", AB, {{"ISEXTERNAL", "true"}},
            {{"OUT_VD", {"D1"}}, {"OUT_LD", {"D2"}}, {"VAPDRAW", {"V1"}}, {"LIQDRAW", {"L1"}}}),
     {"assign #249 STAGETYPE := 1 integer", "assign #254 DISTL_NAME := \"Out_LD\"", "assign #233 BLOCKID := \"\"",
      "assign #234 BLOCKVERSION := \"\"", "assign #237 LIQIN.AV.SPEC := 4 spec", "assign #245 VAPOUT.ZREV(\"B\").SPEC := 4 spec",
      "connect #252 ", "connect #253 "},
     {}},
    {Config("external without distillates", AB, {{"ISEXTERNAL", "true"}}), {"assign #251 VAPOUT.F.SPEC := 4 spec"},
     {"connect #", "assign #254 "}},
    {Config("not external", AB, {}, {{"OUT_VD", {"D1"}}}), {}, {"assign #233 ", "connect #"}},
    // A user's values on paths that exist only once the assignments have sized the arrays.
    {Config("user values on elements", AB, {{"NR", "1"}, {"POW(1).NR", "2"}, {"RPHASE(1)", "V"}}),
     {"assign #166 RPHASE(1) := \"L\" text level=5 context=7 refused", "model POW(1)",
      "assign #9 REACTIONS := {1,2} set"},
     {}},
    {Config("draws", AB, {}, {{"LIQDRAW", {"L1", "L2"}}, {"VAPDRAW", {"V1"}}}),
     {"assign #98 LIQDRAWS := {L1,L2} set", "assign #102 FL_OVER(\"L2\") := 0.0 real",
      "assign #207 FML(\"L1\").SPEC := 4 spec", "assign #103 FV_OVER(\"V1\") := 0.0 real"},
     {}},
};

// Adds nothing to the base class; it exists to tie the parameter type to the name of the suite.
class StageListing : public ::testing::TestWithParam<ListingCase> {};

TEST_P(StageListing, AsTheOptionsSay)
{
    const ListingCase& c = GetParam();
    ModelRun r(kModel, c.config);
    ASSERT_TRUE(r.ok()) << r.error;
    // This holds for the row with user values on elements too. There the assignment #166 to
    // RPHASE(1) is refused, because its level 5 is below the context 7 of the user's value, and
    // such a refusal is listed without counting as a problem.
    EXPECT_EQ(r.problems(), "");
    // The whole listing is needed here and not just the stage's own block, since the rows also
    // look for the lines of sub-models such as "model PFLASH2(1)".
    const std::string text = r.run->Listing();
    for (auto& line : c.present) EXPECT_NE(text.find("\n" + line), std::string::npos) << line << "\n" << text;
    for (auto& line : c.absent) EXPECT_EQ(text.find("\n" + line), std::string::npos) << line;
}

// The framework accepts only unique names made of letters, digits and underscores. The name is
// derived from the row's description, so two rows with the same words would clash.
INSTANTIATE_TEST_SUITE_P(Table, StageListing, ::testing::ValuesIn(kListings),
                         [](const ::testing::TestParamInfo<ListingCase>& i) { return TestNameOf(i.param.config.what); });

// ---- true components ---------------------------------------------------------------------------

// The electrolyte options come with the component list.
std::unique_ptr<ModelRun> WithChemistry(const std::string& what, const char* chemistry, const char* approach,
                                        Pairs sets = {})
{
    // The last argument holds back the execution that the constructor otherwise performs. The
    // model then exists but has not run, which leaves room to fill in the options of its component
    // list first.
    auto r = std::make_unique<ModelRun>(kModel, Config(what, AB, sets, {{"FAB", {"S1"}}, {"FON", {"S2"}}}), false);
    EXPECT_TRUE(r->ok()) << r->error;
    auto* m = dynamic_cast<KT_GENERICMODEL*>(r->model());
    // Both options are string sets with one entry per chemistry, each ended by a quote: "A\"B\""
    // names two chemistries and "No\"Yes\"" gives the approach for each.
    m->ComponentList().Options().Set("CHEMISTRY", KT_StrSetValue(chemistry));
    m->ComponentList().Options().Set("TRUE-COMP", KT_StrSetValue(approach));
    // The body reads these options while it runs, so execution has to come after both are set.
    r->run->Execute();
    return r;
}

// The body turns TRUECOMPS to "Yes" after pass 0 sized the arrays for "No": the hand-overs to
// the true-component flashes find no element and are skipped, and the next run reaches them.
TEST(StageTrueComponents, TheFlipReachesFlashesThatExistOnlyInTheNextRun)
{
    // Taken before the run is made. The run is held by pointer so that it can be dropped before
    // the second count at the end.
    const long long live = kt::GetAllocStats().live;
    auto r = WithChemistry("flip", "ELEC\"", "Yes\"", {{"ONS", "{S2}"}});
    EXPECT_EQ(r->problems(), "");
    // Counts the assignments that found no element to write to. At least one is required, since
    // that is the proof that the hand-overs were tried before the flashes existed; the exact
    // number is left open.
    int missing = 0;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing) ++missing;
    EXPECT_GT(missing, 0);
    const std::string text = r->run->Listing();
    for (const char* line : {"assign #225 TRUECOMPS := \"Yes\"", "assign #222 CHEMID := \"Chemistry.ELEC\"",
                             "assign #228 MC(\"A\").SPEC := 1 spec", "assign #229 T.SPEC := 2 spec",
                             "indexset #41 pass=1 KT_PEFLASH2_SET1 := {1}", "indexset #40 pass=1 KT_PFLASH2_SET1 := {}",
                             "assign #258 PEFLASH2(1).VALIDPHASES := \"Vapor-Liquid\"",
                             "assign #259 PEFLASH2(1).CHEMISTRYNAME := ",
                             "assign #278 PEFLASH2AB(1,\"S1\").VALIDPHASES := \"Vapor-Liquid\"",
                             "assign #279 PEFLASH2AB(1,\"S1\").CHEMISTRYNAME := ",
                             "assign #280 PEFLASH2ON(1,\"S2\").VALIDPHASES := \"Vapor-Liquid\""})
        EXPECT_NE(text.find(std::string("\n") + line), std::string::npos) << line << "\n" << text;
    // Once TRUECOMPS is "Yes" the plain flash gives way to its true-component twin. Exactly one of
    // the two may be in the listing, never both. Likewise #228 takes the place of #227 for the
    // specification of the component holdups.
    EXPECT_EQ(text.find("\nmodel PFLASH2(1)"), std::string::npos);
    EXPECT_NE(text.find("\nmodel PEFLASH2(1)"), std::string::npos);
    EXPECT_EQ(text.find("assign #227 "), std::string::npos);
    r.reset();
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

TEST(StageTrueComponents, ChemistryNamesAndApproach)
{
    struct Case {
        const char* what;
        const char* chemistry;
        const char* approach;
        const char* phases;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases{
        {"two chemistries", "A\"B\"", "No\"Yes\"", "Vapor-Liquid",
         {"assign #222 CHEMID := \"Chemistry.A\"", "assign #222 CHEMID := \"Chemistry.B\"",
          "assign #224 SSIMAPP := \"Yes\"", "assign #225 TRUECOMPS := \"Yes\""},
         {}},
        {"no chemistry", "<none>\"", "Yes\"", "Vapor-Liquid", {"assign #226 TRUECOMPS := \"No\""}, {"assign #225 "}},
        {"options missing", "", "", "Vapor-Liquid",
         {"assign #219 GLOBALCHEM := ", "assign #221 SIMAPP := ", "assign #226 TRUECOMPS := \"No\""},
         {"assign #222 ", "assign #224 "}},
        {"two liquids", "ELEC\"", "Yes\"", "Vapor-Liquid-Liquid", {"assign #226 TRUECOMPS := \"No\""},
         {"assign #225 ", "assign #258 "}},
    };
    for (auto& c : cases) {
        auto r = WithChemistry(c.what, c.chemistry, c.approach, {{"VALIDPHASES", c.phases}});
        EXPECT_EQ(r->problems(), "") << c.what;
        const std::string text = OwnBlock(*r);
        for (auto& line : c.present) EXPECT_NE(text.find("\n" + line), std::string::npos) << c.what << ": " << line;
        for (auto& line : c.absent) EXPECT_EQ(text.find("\n" + line), std::string::npos) << c.what << ": " << line;
    }
}

// ---- aggregate members ---------------------------------------------------------------------------

struct Aggregates {
    // Owns the model. The pointer below is borrowed from it and is valid only as long as this run
    // lives.
    std::unique_ptr<ModelRun> run;
    KT_STAGE* m = nullptr;
    Aggregates(std::vector<std::string> comps, Pairs sets, Connections conns, Pairs values)
    {
        run = std::make_unique<ModelRun>(kModel, Config("aggregates", std::move(comps), std::move(sets), std::move(conns)));
        // A constructor cannot hold an ASSERT, because the fatal form returns from a void
        // function. A failed run is recorded here and the tests check the model pointer before
        // they use it.
        EXPECT_TRUE(run->ok()) << run->error;
        // Values go in after the run, when the arrays have been sized. A path such as MC("A") has
        // no element to receive a value before that.
        run->Values(values);
        m = dynamic_cast<KT_STAGE*>(run->model());
    }
};

TEST(StageAggregates, HoldupSumOverTheComponentList)
{
    Aggregates none({}, {}, {}, {});
    ASSERT_NE(none.m, nullptr);
    // With no components the sum has no terms and is exactly zero. With A at 1 and B at 2 it is 3.
    EXPECT_EQ(none.m->Sigma197514648(), 0.0);
    Aggregates two(AB, {}, {}, {{"MC(\"A\")", "1"}, {"MC(\"B\")", "2"}});
    ASSERT_NE(two.m, nullptr);
    EXPECT_EQ(two.m->Sigma197514648(), 3.0);
}

TEST(StageAggregates, BackupMinimumAndPositions)
{
    // The backups are divided by the height: 0.2 / 0.5 = 0.4 and 0.1 / 0.5 = 0.2. Dividing by 0.5
    // merely doubles a number, which is exact in binary, so the results can be compared with plain
    // equality.
    Aggregates a(AB, {{"NHYPASS", "2"}}, {}, {{"HT_BACKUPM(1)", "0.2"}, {"HT_BACKUPM(2)", "0.1"}, {"HT", "0.5"}});
    ASSERT_NE(a.m, nullptr);
    KT_IntegerSetIter h(a.m->HYPASS.v());
    // The fractions are 0.4 and 0.2.
    const struct {
        // With -1 the function returns the minimum itself. From 0 upwards it asks whether the
        // element at that position equals the given value, answering 1 or 0. Position 1 holds 0.2,
        // so asking for 0.2 gives 1, while position 0 holds 0.4 and gives 0. Position 2 is past
        // the end of the two panels and gives DBL_MAX.
        int position;
        double value;
        double expected;
    } cases[]{{-1, 0.0, 0.2}, {1, 0.2, 1.0}, {0, 0.2, 0.0}, {0, 0.4, 1.0}, {2, 0.2, DBL_MAX}};
    // The same iterator serves each call, and both minimum functions have to give the same
    // answers, so neither may depend on what an earlier call left behind.
    for (auto& c : cases) {
        EXPECT_EQ(a.m->Min197830216(h, c.position, c.value), c.expected) << c.position;
        EXPECT_EQ(a.m->Min197840848(h, c.position, c.value), c.expected) << c.position;
    }
    Aggregates empty(AB, {}, {}, {});
    KT_IntegerSetIter none(empty.m->HYPASS.v());
    // The minimum over an empty set is DBL_MAX, the value no element could exceed, and not zero.
    EXPECT_EQ(empty.m->Min197833552(none, -1, 0.0), DBL_MAX);
}

TEST(StageAggregates, SumsOverFeedsAndDraws)
{
    // S1 and S2 only index FV_ON here, while P1 is the one stream connected to FON and the one
    // pumped feed. That keeps the sums over the stage feeds apart from the sums over the pumped
    // feeds.
    Aggregates a(AB, {{"ONS", "{S1,S2}"}, {"PUMPAB", "{P1}"}},
                 {{"FON", {"P1"}}, {"LIQDRAW", {"L1", "L2"}}},
                 {{"FV_ON(\"S1\")", "2"}, {"FV_ON(\"S2\")", "3"}, {"FON.CONNECTION(\"P1\").F", "4"},
                  {"FON.CONNECTION(\"P1\").Z(\"B\")", "0.25"}, {"FON.CONNECTION(\"P1\").H", "-2"},
                  {"FL_OVER(\"L1\")", "5"}, {"FL_OVER(\"L2\")", "7"}, {"LIQDRAW.CONNECTION(\"L1\").Z(\"A\")", "0.5"},
                  {"LIQDRAW.CONNECTION(\"L2\").Z(\"A\")", "0.1"}});
    ASSERT_NE(a.m, nullptr);
    // A sum whose term does not use the loop's index is the same wherever the loop stands.
    KT_StringSetIter c(a.m->ComponentList().v());
    // An iterator stands on no element until the first Next, so it is moved to A before it is
    // handed to a sum.
    ASSERT_TRUE(c.Next());
    const double first = a.m->Sigma197728208(c);
    ASSERT_TRUE(c.Next());
    EXPECT_EQ(a.m->Sigma197728208(c), first);
    // FV_ON over the two feeds: 2 + 3 = 5. The next sum reaches the same total without taking the
    // component iterator.
    EXPECT_EQ(first, 5.0);
    EXPECT_EQ(a.m->Sigma197870632(), 5.0);
    EXPECT_EQ(a.m->Sigma197870832(), 4.0);
    // The iterator has to stand on B here, where the second Next left it: the flow 4 times the
    // fraction 0.25 gives 1. The enthalpy sum below is 4 times -2, which is -8.
    EXPECT_EQ(a.m->Sigma197873448(c), 1.0);
    EXPECT_EQ(a.m->Sigma197876976(), -8.0);
    // The overflow of each connected draw times its composition.
    KT_StringSetIter first_component(a.m->ComponentList().v());
    ASSERT_TRUE(first_component.Next());
    // For component A this is 2.5 + 0.7. The fraction 0.1 has no exact binary form, hence the
    // comparison within a few units in the last place, whereas the other sums are exact.
    EXPECT_DOUBLE_EQ(a.m->Sigma197527776(first_component), 5 * 0.5 + 7 * 0.1);
    EXPECT_EQ(a.m->Sigma197555536(), 12.0);
}

// A pumped feed the parent names but FON does not hold has no flow to add: the sums say so.
TEST(StageAggregates, StalePumpedFeedIsNotANumber)
{
    // P1 is connected and carries a flow of 4, but the pumped set names P9. The flow that is
    // present must not stand in for the one that is absent.
    Aggregates a(AB, {{"PUMPAB", "{P9}"}}, {{"FON", {"P1"}}}, {{"FON.CONNECTION(\"P1\").F", "4"}});
    ASSERT_NE(a.m, nullptr);
    KT_StringSetIter c(a.m->ComponentList().v());
    ASSERT_TRUE(c.Next());
    // A NaN is unequal to everything, itself included, so an equality check could not confirm it.
    EXPECT_TRUE(std::isnan(a.m->Sigma197870832()));
    EXPECT_TRUE(std::isnan(a.m->Sigma197873448(c)));
    EXPECT_TRUE(std::isnan(a.m->Sigma197876976()));
}

// ---- conformance ------------------------------------------------------------------------------

// Connections 0 to 3 on every multiport; the distillate ports by bit.
Connections Multiports(int n, int distillates = 0)
{
    Connections c;
    for (const char* port : {"VAPDRAW", "LIQDRAW", "LIQ1DRAW", "LIQ2DRAW", "RELIEF", "FAB", "FON", "IN_HS"}) {
        std::vector<std::string> names;
        // Streams are named after their port and counted from 1: with n at 2, FON holds FON1 and
        // FON2. The index sets in the table below refer to the feeds by these names.
        for (int i = 1; i <= n; ++i) names.push_back(std::string(port) + std::to_string(i));
        // With n at 0 no port is listed at all, rather than each one with an empty list of
        // streams.
        if (n > 0) c.push_back({port, names});
    }
    // Bit 1 connects the vapour distillate and bit 2 the liquid one, so 3 connects both. They are
    // independent of n.
    if (distillates & 1) c.push_back({"OUT_VD", {"D1"}});
    if (distillates & 2) c.push_back({"OUT_LD", {"D2"}});
    return c;
}

std::vector<ModelConfig> ConformanceTable()
{
    // Rows take these lists in turn: no components, one, then three, so that empty and
    // single-element sums are met as well.
    static const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    std::vector<ModelConfig> out;
    int n = 0;
    // The row counter picks the component list, so the order of the calls matters. Inserting or
    // removing a call shifts the component list of the rows after it that also go by the counter.
    auto add = [&](std::string what, Pairs sets, int ports = 1, int distillates = 0) {
        out.push_back(Config(what + " / " + std::to_string(ports) + " connections", comps[n % 3], std::move(sets),
                             Multiports(ports, distillates)));
        ++n;
    };
    for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater", "Liquid-Only",
                               "vapor-liquid-liquid", "VAPOR-LIQUID-FREEWATER"})
        for (int ports = 0; ports < 4; ++ports) add(std::string("phases ") + phases, {{"VALIDPHASES", phases}}, ports);
    for (const char* truecomps : {"Yes", "No", "yes"}) add(std::string("true components ") + truecomps, {{"TRUECOMPS", truecomps}});
    for (const char* scopt : {"None", "Reflux", "Reflux-and-Distillate"})
        for (const char* decone : {"0", "1"})
            for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater"})
                add(std::string("subcooling ") + scopt + " decanter " + decone + " " + phases,
                    {{"SCOPT", scopt}, {"DECONE", decone}, {"VALIDPHASES", phases}});
    // The full grid of 4 stage types, 7 panel numbers and 2 flooding choices gives 56 rows. The
    // panel numbers include a negative one, zero and 7, the packing case. One feed stands on the
    // stage, because the vapour property set of the listing rows stays empty without feeds there.
    for (const char* stagetype : {"0", "1", "2", "3"})
        for (const char* nhypass : {"-1", "0", "1", "3", "4", "5", "7"})
            for (const char* flood : {"No", "Yes"})
                add(std::string("stage ") + stagetype + " panels " + nhypass + " flooding " + flood,
                    {{"STAGETYPE", stagetype}, {"NHYPASS", nhypass}, {"FLOOD_CALC", flood}, {"ONS", "{FON1}"}}, 1);
    for (const char* nr : {"-1", "0", "2"})
        for (const char* rtype : {"POWERLAW", "USER", "USERREACTION"}) {
            Pairs sets{{"NR", nr}, {"RTYPE", rtype}};
            // The kinetics' reactions come from the enclosing block, as the stage's do.
            if (std::string(rtype) == "POWERLAW" && std::string(nr) == "2") sets.push_back({"POW(1).NR", nr});
            add(std::string("reactions ") + nr + " " + rtype, sets);
        }
    // Counts through the two bits of the distillate ports: none, vapour only, liquid only, both.
    for (int distillates = 0; distillates < 4; ++distillates)
        add("external, distillates " + std::to_string(distillates), {{"ISEXTERNAL", "true"}}, 1, distillates);
    // Besides the known options there is one in lower case and one that matches no option.
    for (const char* heat : {"Constant duty", "Constant temperature", "LMTD", "Condensing", "Evaporating", "Dynamic",
                             "dynamic", "Radiant"})
        add(std::string("heat ") + heat, {{"HEATOPT", heat}});
    // Each multiport has two streams here, so FON1 exists and FON9 does not. The pumped sums then
    // meet a feed that is not connected, which is the NaN case of the aggregate test above.
    add("pumped feeds", {{"PUMPAB", "{FON1,FON9}"}, {"ONS", "{FON1,FON2}"}}, 2);
    add("reverse flow", {{"REVERSEFLOW", "true"}});
    // Built without the helper because these rows need a feed from above or no connection
    // whatsoever, in place of streams on every multiport. The counter is still advanced, so the
    // component lists go on rotating.
    for (const char* reverse : {"false", "true"})
        for (int above : {0, 1})
            for (const char* truecomps : {"No", "Yes"})
                out.push_back(Config(std::string("reverse ") + reverse + " above " + std::to_string(above) + " true " + truecomps,
                                     comps[n++ % 3], {{"REVERSEFLOW", reverse}, {"TRUECOMPS", truecomps}},
                                     above ? Connections{{"FAB", {"S1"}}} : Connections{}));
    for (const char* eqheat : {"No", "Yes"})
        for (const char* truecomps : {"No", "Yes"}) add(std::string("equipment heat ") + eqheat + " true " + truecomps,
                                                        {{"EQHEATCAP", eqheat}, {"TRUECOMPS", truecomps}});
    for (const char* stage : {"1", "2", "3"})
        for (int feeds = 0; feeds < 3; ++feeds)
            for (const char* phases : {"Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater", "Vapor-Only"}) {
                // Names as many feeds on the stage as the row asks for, from none to two. The rows
                // are made with two connections, so both names exist in FON.
                std::string ons = feeds == 0 ? "{}" : feeds == 1 ? "{FON1}" : "{FON1,FON2}";
                add(std::string("murphree stage ") + stage + " feeds " + std::to_string(feeds) + " " + phases,
                    {{"EFFTYPE", "Murphree"}, {"STAGENUMBER", stage}, {"ONS", ons}, {"VALIDPHASES", phases}}, 2);
            }
    // Extends the earlier grid by panel numbers 2 and 8, the latter lying beyond the packing
    // number 7.
    for (const char* stagetype : {"0", "1", "2", "3"})
        for (const char* nhypass : {"2", "8"})
            for (const char* flood : {"No", "Yes"})
                add(std::string("stage ") + stagetype + " panels " + nhypass + " flooding " + flood,
                    {{"STAGETYPE", stagetype}, {"NHYPASS", nhypass}, {"FLOOD_CALC", flood}, {"ONS", "{FON1}"}}, 1);
    // These rows fix the component list to AB and leave the counter alone, so they do not shift
    // the rotation for the row that follows. The draw is called "Backflow", a name the stream
    // helper would not produce.
    for (const char* version : {"11", "12"})
        for (const char* reverse : {"false", "true"})
            out.push_back(Config(std::string("version ") + version + " reverse " + reverse, AB,
                                 {{"LATESTVERSION", version}, {"REVERSEFLOW", reverse}}, {{"VAPDRAW", {"Backflow"}}}));
    // (A stray draw name fails both passes at the draw's own statement: the later statements'
    // failure table holds it.)
    add("mass fractions", {{"EVALUATEMASSFRACTIONS", "Yes"}});
    return out;
}

TEST(StageConformance, EveryConfigurationOfTheTable)
{
    // The failure report comes from the helper, which receives the model name and the whole
    // configuration of the row.
    for (const ModelConfig& c : ConformanceTable()) ExpectConforms(kModel, c);
}

// ---- sub-models -------------------------------------------------------------------------------

// Each conditional array holds its own element type; the decanter's free-water split is the
// liquid-liquid model, like its liquid-liquid split.
TEST(StageSubModels, EachSwitchMakesItsElementType)
{
    // Gives the complete listing line of a sub-model: its path, then its type id in quotes. The
    // search below adds a line break on both sides, so PROPS_FLASH2 cannot pass for
    // PROPS_FLASH2_EXT.
    auto model = [](const std::string& path, const std::string& type) {
        return "model " + path + " \"Model " + type + "\tV7.2\"";
    };
    const Connections feeds{{"FAB", {"S1"}}, {"FON", {"S2"}}};
    // Each run combines several switches to make many arrays at once. The stage's own flash is of
    // an _EXT type, while the flashes of the feeds from above and on the stage are of the plain
    // type.
    const std::vector<std::pair<ModelConfig, std::vector<std::string>>> runs{
        {Config("vapour-liquid, subcooled", AB, {{"SCOPT", "Reflux"}, {"ONS", "{S2}"}}, feeds),
         {model("PFLASH2(1)", "PROPS_FLASH2_EXT"), model("PLIQSUB(1)", "PROPS_LIQUID"),
          model("PFLASH2AB(1,\"S1\")", "PROPS_FLASH2"), model("PFLASH2ON(1,\"S2\")", "PROPS_FLASH2"),
          model("PVAPOUT(1)", "PROPS_VAPOR")}},
        {Config("two liquids, subcooled, packing, power law", AB,
                {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"SCOPT", "Reflux"}, {"NHYPASS", "7"}, {"FLOOD_CALC", "Yes"},
                 {"ONS", "{S2}"}, {"NR", "1"}},
                feeds),
         {model("PFLASH3(1)", "PROPS_FLASH3_EXT"), model("PLLESUB(1)", "PROPS_LLE"), model("PACK_FLOOD(1)", "PACK_FLOOD"),
          model("PVAPHYT(1)", "PROPS_VAPOR"), model("POW(1)", "POWERLAW"), model("PFLASH3AB(1,\"S1\")", "PROPS_FLASH3"),
          model("PFLASH3ON(1,\"S2\")", "PROPS_FLASH3")}},
        {Config("free water, decanter", AB, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"DECONE", "1"}}, feeds),
         {model("PFLASH2W(1)", "PROPS_FLASH2W_EXT"), model("PLWEDEC(1)", "PROPS_LLE"),
          model("PFLASH2WAB(1,\"S1\")", "PROPS_FLASH2W")}},
        {Config("free water, subcooled, trays, user kinetics", AB,
                {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}, {"SCOPT", "Reflux"}, {"FLOOD_CALC", "Yes"}, {"NR", "1"},
                 {"RTYPE", "USERREACTION"}}),
         {model("PLWESUB(1)", "PROPS_LWE"), model("TRAY_FLOOD(1)", "TRAY_FLOOD"), model("USR(1)", "USERREACTION")}},
        {Config("two liquids, decanter", AB, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"DECONE", "1"}}),
         {model("PLLEDEC(1)", "PROPS_LLE")}},
    };
    for (auto& [config, lines] : runs) {
        ModelRun r(kModel, config);
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string text = r.run->Listing();
        for (auto& line : lines) EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << config.what << ": " << line;
    }
    // The true-component ones, once the flip has made them.
    auto r = WithChemistry("true components", "ELEC\"", "Yes\"", {{"SCOPT", "Reflux"}, {"ONS", "{S2}"}});
    const std::string text = r->run->Listing();
    // The stage flash is again the _EXT type, while the subcooler and both feed flashes share the
    // plain PROPS_EFLASH.
    for (auto& line : {model("PEFLASH2(1)", "PROPS_EFLASH_EXT"), model("PELIQSUB(1)", "PROPS_EFLASH"),
                       model("PEFLASH2AB(1,\"S1\")", "PROPS_EFLASH"), model("PEFLASH2ON(1,\"S2\")", "PROPS_EFLASH")})
        EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line;
}

}  // namespace
