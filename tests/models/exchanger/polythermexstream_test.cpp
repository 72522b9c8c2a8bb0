// The multistream-exchanger stream: conformance over its options and zone layouts; the equations
// each configuration states, by statement; its assignments and the settings its zones take; the
// inlet bindings and token streams; its zone links and total duty evaluated.
#include "../column/attachment_fixture.h"
#include "polythermexstream.h"

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kt_test;
using namespace attachment_test;

// The tests below that cast the built object expect this name to produce a KT_POLYTHERMEXSTREAM,
// so the name and those casts have to change together.
const char* const kModel = "POLYTHERMEXSTREAM";

// The inlet is flashed: its property sub-model exists.
const Pairs kCalculated{{"PRESOPT", "Calculated"}};

// Takes the base list by value, so shared lists such as kCalculated stay unchanged. The pairs are
// appended without merging: a key present in both lists would appear twice. The calls in these
// tests join lists that have no key in common.
Pairs With(Pairs base, const Pairs& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

TEST(MultistreamConformance, PhasesAndTrueComponents)
{
    // Eight phase cases, two component options and two pressure options give 32 configurations.
    // The spellings "vapor-liquid-liquid" and "yes" differ in case from those used elsewhere, so
    // the option comparisons are exercised for letter case as well.
    for (const char* phases : {"Solid-Only", "Vapor-Only", "Liquid-Only", "Liquid-FreeWater", "Vapor-Liquid",
                               "Vapor-Liquid-FreeWater", "vapor-liquid-liquid", "Liquid-Liquid"})
        for (const char* truecomps : {"No", "yes"})
            for (const char* presopt : {"Calculated", "Fixed"})
                ExpectConforms(kModel, Config(std::string(phases) + " / " + truecomps + " / " + presopt, AB,
                                              {{"VALIDPHASES", phases}, {"TRUECOMPS", truecomps}, {"PRESOPT", presopt}}));
}

TEST(MultistreamConformance, OptionsZonesAndComponents)
{
    // Each entry lists just the settings that differ from the defaults. Several are near misses of
    // a neighbour: PDRIVEN without GLOBALRFLOW and the reverse, a version just under 20, and
    // values such as "Estimated" and "Maybe" that match no named option and so take the
    // fall-through path.
    const std::vector<Pairs> options{
        {{"PRESOPT", "Fixed"}},
        {{"PRESOPT", "fixed"}},
        {{"PRESOPT", "Calculated"}},
        {{"PRESOPT", "Estimated"}},
        {{"PRESOPT", "Calculated"}, {"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}},
        {{"PRESOPT", "Calculated"}, {"GLOBALRFLOW", "true"}, {"PDRIVEN", "false"}},
        {{"PRESOPT", "Calculated"}, {"GLOBALRFLOW", "false"}, {"PDRIVEN", "true"}},
        {{"PRESOPT", "Fixed"}, {"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}},
        {{"PRESOPT", "Calculated"}, {"FEEDFLASH", "Yes"}, {"BLOCKVERSION", "20"}},
        {{"PRESOPT", "Calculated"}, {"FEEDFLASH", "No"}, {"BLOCKVERSION", "20"}},
        {{"PRESOPT", "Calculated"}, {"FEEDFLASH", "Maybe"}, {"BLOCKVERSION", "20"}},
        {{"PRESOPT", "Calculated"}, {"BLOCKVERSION", "19.9"}},
        {{"PRESOPT", "Calculated"}, {"DECANT", "true"}, {"VALIDPHASES", "Liquid-FreeWater"}},
        {{"PRESOPT", "Calculated"}, {"DECANT", "true"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}},
        {{"PRESOPT", "Calculated"}, {"DECANT", "true"}},
        {{"POLYMERPROP", "true"}, {"SEGMENTS", "{S1,S2}"}},
        {{"POLYMERPROP", "true"}, {"PRESOPT", "Calculated"}, {"SEGMENTS", "{S1,S2}"}},
        {{"POLYMERPROP", "true"}, {"PRESOPT", "Calculated"}, {"SEGMENTS", "{}"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}},
        // The liquid and vapour-liquid polymer cases with true components: no sub-model to tie.
        {{"POLYMERPROP", "true"}, {"PRESOPT", "Calculated"}, {"SEGMENTS", "{S1}"}, {"TRUECOMPS", "Yes"}},
        {{"POLYMERPROP", "true"}, {"PRESOPT", "Calculated"}, {"SEGMENTS", "{S1}"}, {"TRUECOMPS", "Yes"},
         {"VALIDPHASES", "Liquid-Only"}},
    };
    // The empty layout keeps the default single zone. The other two number the same three zones
    // upwards and downwards, which the model builds through separate assignments.
    const std::vector<Pairs> zones{{}, {{"N0", "1"}, {"NZ", "3"}}, {{"N0", "3"}, {"NZ", "1"}}};
    // The empty list covers a stream without components, where each per-component loop has nothing
    // to run over.
    const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    int n = 0;
    for (auto& o : options)
        for (auto& z : zones) {
            // The label holds the case number and each setting, because a failure inside this
            // double loop could not otherwise be traced to its options. It reads n before the
            // increment two lines further down.
            std::string what = "case " + std::to_string(n) + ":";
            for (auto& [k, v] : With(o, z)) what += " " + k + "=" + v;
            // With three zone layouts in the inner loop and three component lists, n % 3 equals
            // the layout's position. The default layout therefore runs with no components, 1 to 3
            // with A, and 3 to 1 with A, B and C. Adding a layout or a component list shifts this
            // pairing.
            ExpectConforms(kModel, Config(what, comps[n++ % 3], With(o, z)));
        }
}

// ---- equations by statement ------------------------------------------------------------------

// The equation indices of the top block's lines whose groups lie in [lo, hi] (a conditional's two
// arms share theirs).
std::set<int> IndicesInGroups(const ModelRun& r, int lo, int hi)
{
    // A set, because the two arms of a conditional print separate lines with the same equation
    // index. Counting lines would count such an equation twice.
    std::set<int> out;
    std::istringstream in(OwnBlock(r));
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 is a prefix test. Equations and procedure calls both take indices,
        // so both kinds are kept, while declarations and the "if" header lines are dropped.
        if (line.rfind("eq ", 0) != 0 && line.rfind("proc ", 0) != 0) continue;
        const size_t g = line.find(" g+");
        if (g == std::string::npos) continue;
        // Skips the three characters of " g+" and lets stoi stop at the first non-digit, so "
        // g+117: Minus" gives 117.
        const int group = std::stoi(line.substr(g + 3));
        // The equation index is the number after the first space: a line starting "eq 12 KT_Eqn98"
        // adds 12.
        if (group >= lo && group <= hi) out.insert(std::stoi(line.substr(line.find(' ') + 1)));
    }
    return out;
}

// The inlet property family: C shared components, by phase case.
TEST(MultistreamCounts, InletCasesByPhases)
{
    // Expected size is fixed + perComponent * nc. Vapor-Liquid with true components and three
    // components gives 9 + 4 * 3 = 21.
    struct Case {
        const char* phases;
        const char* truecomps;
        int fixed;
        int perComponent;
    };
    // True components add one index per component in the Liquid-Only and Vapor-Liquid cases shown.
    // Liquid-Liquid expects zero, as no inlet family is stated for it. The lower-case row has to
    // behave like its capitalised spelling.
    for (const Case& c : {Case{"Solid-Only", "No", 5, 1}, Case{"Vapor-Only", "Yes", 5, 1}, Case{"Liquid-Only", "No", 5, 1},
                          Case{"liquid-only", "yes", 5, 2}, Case{"Liquid-FreeWater", "Yes", 9, 3},
                          Case{"Vapor-Liquid", "No", 9, 3}, Case{"Vapor-Liquid", "Yes", 9, 4},
                          Case{"Vapor-Liquid-FreeWater", "No", 12, 4}, Case{"Vapor-Liquid-Liquid", "Yes", 12, 4},
                          Case{"Liquid-Liquid", "No", 0, 0}})
        for (int nc : {1, 3}) {
            std::vector<std::string> comps{"A", "B", "C"};
            comps.resize(nc);
            ModelRun r(kModel, Config("inlet", comps, With(kCalculated, {{"VALIDPHASES", c.phases}, {"TRUECOMPS", c.truecomps}})));
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.problems(), "");
            // Groups 1 to 94 hold the inlet property statements. The cast matches the unsigned
            // type of size() and avoids a signed comparison.
            EXPECT_EQ(IndicesInGroups(r, 1, 94).size(), static_cast<size_t>(c.fixed + c.perComponent * nc))
                << c.phases << " " << c.truecomps << " nc=" << nc;
        }
}

// Statement 95 takes 2 + C indices whichever branch; the zone links 13 + 2C, 6 + 2C more with
// reverse flow and 6 + C more when decanting.
TEST(MultistreamCounts, InletStateAndZoneLinks)
{
    // The per-component factor comes first here and the fixed part second, the opposite of the
    // inlet table above. Case{reverse, 4, 19} with three components means 19 + 4 * 3 = 31.
    struct Case {
        Pairs sets;
        int links;  // per component, then fixed: a C + b
        int fixed;
    };
    const Pairs reverse{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}};
    // The two additions are independent: with both reverse flow and decanting, 2C + 2C + C = 5C
    // and 13 + 6 + 6 = 25. The last row shows that GLOBALRFLOW alone adds nothing; PDRIVEN has to
    // be true too.
    for (const Case& c : {Case{{}, 2, 13}, Case{reverse, 4, 19}, Case{{{"DECANT", "true"}}, 3, 19},
                          Case{With(reverse, {{"DECANT", "true"}}), 5, 25},
                          Case{{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "false"}}, 2, 13}})
        for (int nc : {0, 2, 3}) {
            std::vector<std::string> comps{"A", "B", "C"};
            comps.resize(nc);
            ModelRun r(kModel, Config("links", comps, c.sets));
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(IndicesInGroups(r, 95, 95).size(), static_cast<size_t>(2 + nc));
            EXPECT_EQ(IndicesInGroups(r, 96, 115).size(), static_cast<size_t>(c.fixed + c.links * nc)) << nc;
        }
}

// Each row gives a configuration, its total and the expected count per equation name, where 0
// demands absence. Totals follow the formulas above. With two components the default is 4 for
// statement 95, 13 + 2 * 2 = 17 links, and one each in statements 116 and 117: 23. Each further
// zone adds 9, so three zones give 41. A flashed inlet adds its family, 9 + 3 * 2 = 15 for
// Vapor-Liquid. Changing a link or inlet equation therefore moves many totals at once.
const std::vector<CountCase> kStatements{
    // The defaults: nothing flashed, the specified drop ramped.
    {Config("defaults", AB, {}), 23,
     {{"KT_Eqn38", 0}, {"KT_Eqn101", 1}, {"KT_Eqn102", 2}, {"KT_Eqn132", 0}, {"KT_Eqn152", 0}, {"KT_Eqn155", 1},
      {"KT_Eqn156", 1}, {"KT_Eqn157", 0}, {"KT_Eqn158[1]", 1}}},
    {Config("fixed, reverse flow", AB, {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}}), 33,
     {{"KT_Eqn95", 1}, {"KT_Eqn101", 0}, {"KT_Eqn110", 1}, {"KT_Eqn157", 1}, {"KT_Eqn158[1]", 0}}},
    {Config("three zones up", AB, {{"N0", "1"}, {"NZ", "3"}}), 41,
     {{"KT_Eqn132", 2}, {"KT_Eqn136", 4}, {"KT_Eqn138", 0}, {"KT_Eqn142", 0}, {"KT_Eqn152", 2}, {"KT_Eqn154", 3},
      {"KT_Eqn155", 1}}},
    {Config("three zones down, calculated", AB, {{"N0", "3"}, {"NZ", "1"}, {"PRESOPT", "calculated"}}), 15 + 4 + 35 + 4,
     {{"KT_Eqn132", 0}, {"KT_Eqn142", 2}, {"KT_Eqn146", 4}, {"KT_Eqn152", 0}, {"KT_Eqn153", 2}, {"KT_Eqn155", 1},
      {"KT_Eqn163", 1}, {"KT_Eqn166[1]", 1}, {"KT_Eqn172", 1}}},
    // The same calculated drop, pressure driven: the limit's clip instead of the ramp.
    {Config("calculated, pressure driven", AB, {{"PRESOPT", "Calculated"}, {"PDRIVEN", "true"}}), 15 + 4 + 17 + 1 + 3,
     {{"KT_Eqn163", 1}, {"KT_Eqn164", 0}, {"KT_Eqn165[1]", 1}, {"KT_Eqn166[1]", 0}, {"KT_Eqn172", 1}}},
    // Version 20 without feed flash: the molar weight from the inlet composition.
    {Config("version 20", AB, {{"PRESOPT", "Calculated"}, {"BLOCKVERSION", "20"}, {"FEEDFLASH", "No"},
                               {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     23 + 3,
     {{"KT_Eqn79", 0}, {"KT_Eqn167[1]", 1}, {"KT_Eqn168", 1}, {"KT_Eqn172", 0}, {"KT_Eqn173", 0}}},
    // A feed flash neither "Yes" nor "No": no sub-model, and the phase correlation.
    {Config("feed flash other", AB, {{"PRESOPT", "Calculated"}, {"BLOCKVERSION", "20"}, {"FEEDFLASH", "Maybe"},
                                     {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     23 + 2, {{"KT_Eqn79", 0}, {"KT_Eqn167[1]", 0}, {"KT_Eqn172", 1}, {"KT_Eqn173", 0}}},
    {Config("two liquids flashed", AB, {{"PRESOPT", "Calculated"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
     20 + 23 + 6,
     {{"KT_Eqn79", 1}, {"KT_Eqn172", 1}, {"KT_Eqn173", 1}, {"KT_Eqn174", 1}, {"KT_Eqn175", 0}, {"KT_Eqn176", 1},
      {"KT_Eqn177[1]", 1}}},
    {Config("free water flashed", AB, {{"PRESOPT", "Calculated"}, {"VALIDPHASES", "Liquid-FreeWater"}}),
     15 + 23 + 5, {{"KT_Eqn26", 1}, {"KT_Eqn171", 1}, {"KT_Eqn175", 1}, {"KT_Eqn176", 0}, {"KT_Eqn177[1]", 0}}},
    {Config("decant, vapour and free water", AB,
            {{"PRESOPT", "Calculated"}, {"DECANT", "true"}, {"VALIDPHASES", "Vapor-Liquid-FreeWater"}}),
     20 + 4 + 25 + 1 + 7, {{"KT_Eqn125", 1}, {"KT_Eqn161", 0}, {"KT_Eqn162", 1}, {"KT_Eqn163", 0}}},
    // Decanting with a phase case without free water states no outlet flow.
    {Config("decant, vapour-liquid", AB, {{"PRESOPT", "Calculated"}, {"DECANT", "true"}}), 15 + 4 + 25 + 1 + 2,
     {{"KT_Eqn161", 0}, {"KT_Eqn162", 0}, {"KT_Eqn163", 0}, {"KT_Eqn172", 1}}},
    {Config("other pressure option", AB, {{"PRESOPT", "Estimated"}}), 22, {{"KT_Eqn158[1]", 0}, {"KT_Eqn163", 0}}},
};

class MultistreamStatements : public ::testing::TestWithParam<CountCase> {};

TEST_P(MultistreamStatements, StatesWhatItsOptionsSelect)
{
    // Total and named counts work together: the names show which branch was taken, and the total
    // catches an extra equation that no name in the row mentions.
    ExpectCounts(kModel, GetParam());
}

// Test names come from the configuration labels. GoogleTest needs them unique and free of spaces
// and punctuation, so labels must remain distinct once TestNameOf has converted them.
INSTANTIATE_TEST_SUITE_P(Table, MultistreamStatements, ::testing::ValuesIn(kStatements),
                         [](const ::testing::TestParamInfo<CountCase>& i) { return TestNameOf(i.param.config.what); });

// Token streams as sent: the electrolyte members the stream binds, the balance with Plus on top,
// the correlations and the two liquids' density.
TEST(MultistreamTokens, AsSent)
{
    // The streams are in prefix order, operator before operands, with the residual as an outer
    // Minus. KT_Eqn169 reads PDROPC - C0 * MW_IN * F * (|F| + EPS) / (RHO_IN + EPS); F times |F|
    // keeps the sign of the flow, so a reversed flow gives a drop of opposite sign. KT_Eqn173
    // reads 1 - RHOL_IN * (BETA_IN / RHOL1_IN + (1 - BETA_IN) / RHOL2_IN): with BETA_IN 0.5 and
    // densities 10 and 30, the bracket is 0.05 + 0.01667 and RHOL_IN = 15 makes the residual zero.
    // Operand order is part of the expectation.
    ExpectLines(kModel, {
        {Config("electrolyte liquid", {"A"}, With(kCalculated, {{"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}})),
         {"KT_Eqn21 g+21: Minus PELIQ_IN(1).X(\"A\") Z_IN(\"A\")", "KT_Eqn22 g+22: Minus PELIQ_IN(1).HL H_IN",
          "KT_Eqn25 g+25: Minus PELIQ_IN(1).GEN(\"A\") GEN(\"A\")"}},
        {Config("electrolyte flash", {"A"}, With(kCalculated, {{"TRUECOMPS", "Yes"}})),
         {"KT_Eqn54 g+54: Minus PEFLASH2_IN(1).ZT(\"A\") Z_IN(\"A\")", "KT_Eqn55 g+55: Minus PEFLASH2_IN(1).H H_IN",
          "KT_Eqn56 g+56: Minus PEFLASH2_IN(1).LF LF_IN", "KT_Eqn172 g+117: Minus PDROPC Times Times C0 F Times Times "
          "Plus Abs F EPS Plus Times MWL_IN LF_IN Times MWV_IN VF_IN Plus Divide LF_IN Plus RHOL_IN EPS Divide VF_IN "
          "Plus RHOV_IN EPS"}},
        {Config("solid", {"A"}, With(kCalculated, {{"VALIDPHASES", "Solid-Only"}})),
         {"KT_Eqn156 g+116: Plus OUT_P_P Minus PDROP IN_F_P",
          "KT_Eqn169 g+117: Minus PDROPC Divide Times Times C0 MW_IN Times F Plus Abs F EPS Plus RHO_IN EPS"}},
        {Config("version 20", {"A"}, With(kCalculated, {{"BLOCKVERSION", "20"}, {"FEEDFLASH", "No"}})),
         {"KT_Eqn168 g+117: Minus PDROPC Times Times C0 MW_IN Times Times F Plus Abs F EPS IN_F_V",
          "KT_Eqn167[1] g+117 XR55IF_spmolweight: out MW_IN in Z_IN(\"A\")"}},
        {Config("three phases", {"A"}, With(kCalculated, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}})),
         {"KT_Eqn173 g+117: Minus 1.0 Times RHOL_IN Plus Divide BETA_IN RHOL1_IN Divide Minus 1.0 BETA_IN RHOL2_IN",
          "KT_Eqn177[1] g+117 XR55IF_spdivi: out BETA_IN in LF1_IN LF_IN"}},
    });
}

// Under reverse flow the inlet state follows the sign of IN_F_F, and the calculated outlet flow
// the sign of the clipped drop: each conditional's arms share their indices.
TEST(MultistreamConditionals, ByFlowDirection)
{
    ModelRun r(kModel, Config("reverse", {"A"}, With(kCalculated, {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}})));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = OwnBlock(r);
    // The numbers follow from the counts above. With one component the Vapor-Liquid inlet takes 9
    // + 3 = 12 indices, 0 to 11, so statement 95 starts at 12 and its 2 + 1 indices end at 14. The
    // line breaks in the pattern require the first arm to follow its condition directly. A change
    // to the inlet family shifts these numbers.
    EXPECT_NE(text.find("\nif KT_If4 depth=1 first=12 last=14: Ge IN_F_F 0\neq 12 KT_Eqn98 "), std::string::npos) << text;
    EXPECT_NE(text.find(": Ge PDROPC 0\n"), std::string::npos);
    // The two names together may account for one index only; a sum of two would mean the
    // alternatives were stated as separate equations.
    EXPECT_EQ(r.Indices("KT_Eqn159").size() + r.Indices("KT_Eqn160").size(), 1u);
    // Pressure driven without reverse flow, the count table expects KT_Eqn165[1] and no KT_Eqn164.
    // With reverse flow the calculated drop is set equal to PDROP directly.
    EXPECT_EQ(Line(r, "KT_Eqn164"), "KT_Eqn164 g+117: Minus PDROPC PDROP");
}

// Each call of statement 117 with its own key and flag 0.
TEST(MultistreamProcedures, KeysAndFlags)
{
    // Each expected site is the call's name, key and flag. The keys are literal values that must
    // match exactly, so a renumbered call has to be updated here too.
    const std::vector<std::pair<ModelConfig, std::vector<CallSite>>> runs{
        {Config("fixed", AB, {}), {{"KT_Eqn158[1]", 189822440, 0}}},
        {Config("driven, two liquids", AB, With(kCalculated, {{"PDRIVEN", "true"}, {"VALIDPHASES", "Vapor-Liquid-Liquid"}})),
         {{"KT_Eqn165[1]", 189828048, 0}, {"KT_Eqn177[1]", 189839848, 0}}},
        {Config("version 20", AB, With(kCalculated, {{"BLOCKVERSION", "20"}, {"FEEDFLASH", "No"}})),
         {{"KT_Eqn166[1]", 189828856, 0}, {"KT_Eqn167[1]", 189829528, 0}}},
    };
    for (auto& [config, sites] : runs) {
        ModelRun r(kModel, config);
        ASSERT_TRUE(r.ok()) << r.error;
        // Compares whole vectors, so a missing call, an extra one or a different order fails.
        EXPECT_EQ(CallSites(r), sites) << config.what;
    }
}

TEST(MultistreamProcedures, SymbolicPassFailsWithoutStorage)
{
    // The default stream is enough for this, since it states one procedure call, KT_Eqn158[1].
    ExpectSymbolicFailsWithoutStorage(kModel, Config("defaults", AB, {}));
}

// ---- assignments and zones -------------------------------------------------------------------

const std::vector<AssignCase> kAssignments{
    {Config("one zone", AB, {}),
     {"#21 ZONES := {1} set", "#65 INDEX := {} set", "#29 DP_RATIO(1).SPEC := 4 spec", "#28 C0 := 1e-10 real",
      "#56 ZONE(1).COMPONENTLIST := {A,B} set", "#57 ZONE(1).VALIDPHASES := \"Vapor-Liquid\" text",
      "#58 ZONE(1).PRESOPT := \"Fixed\" text", "#59 ZONE(1).MAINMODEL := \"PolyThermex\" text"},
     {"#22 ", "#64 ", "#66 ", "#69 ", "#81 "}},
    {Config("four zones up", AB, {{"N0", "1"}, {"NZ", "4"}}), {"#21 ZONES := {1,2,3,4} set", "#65 INDEX := {2,3,4} set",
                                                             "#59 ZONE(4).MAINMODEL"}, {"#22 ", "#66 "}},
    {Config("three zones down", AB, {{"N0", "3"}, {"NZ", "1"}}), {"#22 ZONES := {1,2,3} set", "#66 INDEX := {2,3} set"},
     {"#21 ", "#65 "}},
    {Config("decant the last zone", AB, {{"DECANT", "true"}, {"N0", "2"}, {"NZ", "3"}}),
     {"#64 ZONE(3).DECANT := true logical"}, {"#64 ZONE(2)"}},
    {Config("polymer, fixed", AB, {{"POLYMERPROP", "true"}, {"SEGMENTS", "{S1}"}}),
     {"#81 ZONE(1).POLYMERPROP := true logical", "#82 ZONE(1).SEGMENTS := {S1} set"}, {"#75 ", "#76 "}},
    {Config("polymer, vapour-liquid", AB, With(kCalculated, {{"POLYMERPROP", "true"}, {"SEGMENTS", "{S1}"}})),
     {"#75 PFLASH2_IN(1).POLYMERPROP := \"yes\" text", "#76 PFLASH2_IN(1).SEGMENTS := {S1} set"}, {"#69 ", "#77 "}},
    // With true components the apparent-component liquid does not exist: nothing is handed to it.
    {Config("polymer, electrolyte liquid", AB,
            With(kCalculated, {{"POLYMERPROP", "true"}, {"VALIDPHASES", "Liquid-Only"}, {"TRUECOMPS", "Yes"}})),
     {"#81 ZONE(1).POLYMERPROP", "#60 PELIQ_IN(1).VALIDPHASES := \"Liquid-Only\" text"}, {"#71 ", "#72 "}},
    {Config("four components", {"A", "B", "C", "D"}, {}), {"#36 Z_IN(\"D\") := 0.25 real", "#45 OUT_WD_Z(\"A\") := 0.25 real"},
     {}},
};

class MultistreamAssignmentCases : public ::testing::TestWithParam<AssignCase> {};

TEST_P(MultistreamAssignmentCases, Listed)
{
    // The first list of a row must appear in the listing and the second must not. Pairs such as
    // #21 and #22 are alternatives: zones counted upwards use one, downwards the other, yet both
    // give ascending sets. The space after a number in patterns such as "#22 " keeps it from
    // matching a longer ordinal.
    ExpectAssignments(kModel, GetParam());
}

// As with the count table, the labels of the rows become test names and must stay distinct.
INSTANTIATE_TEST_SUITE_P(Table, MultistreamAssignmentCases, ::testing::ValuesIn(kAssignments),
                         [](const ::testing::TestParamInfo<AssignCase>& i) { return TestNameOf(i.param.config.what); });

// Its own 117 declarations: globals, the enclosing block's option, then the class's items, each
// inlet index set just before its sub-model array.
TEST(MultistreamDeclarations, InTheirPlaces)
{
    ModelRun r(kModel, Config("declarations", AB, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto lines = Lines(OwnBlock(r), "declare ");
    // A fatal assertion, because the fixed subscripts below, up to 116, would read past the end of
    // a shorter list.
    ASSERT_EQ(lines.size(), 117u);
    EXPECT_EQ(lines[0], "declare DPMAX global dir=0 desc=\"Pressure drop upper limit (bar)\"");
    EXPECT_EQ(lines[8], "declare FEEDFLASH external dir=0 desc=-");
    EXPECT_EQ(lines[12], "declare ZONES set dir=0 desc=-");
    EXPECT_EQ(lines[93], "declare ZONE array dir=0 desc=-");
    // The set at 94 and the array at 95 check one such pair. Positions count from zero, so an item
    // inserted earlier in the class moves every later subscript here.
    EXPECT_EQ(lines[94], "declare KT_PSOL_IN_SET1 set dir=0 desc=-");
    EXPECT_EQ(lines[95], "declare PSOL_IN array dir=0 desc=-");
    EXPECT_EQ(lines[111], "declare PFLASH3_IN array dir=0 desc=-");
    EXPECT_EQ(lines[116], "declare SMOMC variable dir=0 desc=-");
    // By default statement 117 holds the ramped specified drop alone.
    EXPECT_EQ(IndicesInGroups(r, 117, 117).size(), 1u);
    EXPECT_EQ(r.Count("KT_Eqn158[1]"), 1);
}

TEST(MultistreamAssignments, OrdinalsInTheirPasses)
{
    ModelRun r(kModel, Config("ordinals", {"A"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    // The first pass runs ordinals 1 to 17 in order.
    std::vector<int> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    // The gaps are assignments whose conditions do not hold by default: 22 and 66 need descending
    // zones, 64 needs decanting, and those from 69 on shown in the table above need polymer
    // properties.
    for (int n : {18, 19, 20, 21, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
                  44, 45, 46, 47, 48, 49, 50, 52, 55, 56, 57, 58, 59, 65, 67, 68})
        expected.push_back(n);
    // Ordinals 9 to 17 are expected a second time, after everything else. The comparison is on
    // order as well as content, so merging the repeat into the first run would fail.
    for (int n = 9; n <= 17; ++n) expected.push_back(n);
    EXPECT_EQ(AssignmentOrdinals(r.run->Listing()), expected);
}

// The stream's settings outrank each zone's own defaults: every zone is a multistream zone with a
// fixed drop, so it states the multistream energy balance and binds no inlet property sub-model.
TEST(MultistreamZones, TakeTheStreamsSettings)
{
    // Vapor-Only is chosen because the default is Vapor-Liquid; a zone that kept its default would
    // pass unnoticed otherwise.
    ModelRun r(kModel, Config("three zones", AB, {{"N0", "1"}, {"NZ", "3"}, {"VALIDPHASES", "Vapor-Only"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = dynamic_cast<KT_POLYTHERMEXSTREAM*>(r.model());
    ASSERT_NE(m, nullptr);
    for (int i = 1; i <= 3; ++i) {
        auto* z = kt::at(m->ZONE, i);
        // Stops before the dereferences below if a zone was not created; the printed index tells
        // which one.
        ASSERT_NE(z, nullptr) << i;
        // EXPECT_STREQ compares the characters; comparing the two pointers would say nothing about
        // the text.
        EXPECT_STREQ(static_cast<const char*>(z->MAINMODEL.v()), "PolyThermex");
        EXPECT_STREQ(static_cast<const char*>(z->VALIDPHASES.v()), "Vapor-Only");
        // Passing z limits the count to that zone's own equations. KT_Eqn225 has to be present and
        // the alternatives 223 and 224 both absent, so exactly one energy balance form is
        // accepted.
        EXPECT_EQ(r.Count("KT_Eqn225", z), 1) << i;
        EXPECT_EQ(r.Count("KT_Eqn223", z) + r.Count("KT_Eqn224", z), 0) << i;
        for (auto& [index, residual] : r.Residuals(z)) {
            const std::string& name = residual.first;
            if (name.rfind("KT_Eqn", 0) != 0) continue;
            // The offset 6 is the length of "KT_Eqn", and atoi stops at a bracket, so
            // "KT_Eqn158[1]" gives 158. Names without that prefix are skipped above, since they
            // carry no number to compare.
            const int n = std::atoi(name.c_str() + 6);
            EXPECT_GT(n, 83) << "zone " << i << " binds its inlet: " << name;
        }
    }
}

// Polymer ties: the flashed inlet's sub-model and every zone; the segment flows over the segments
// both hold.
TEST(MultistreamPolymer, InletSubModelAndEveryZone)
{
    // Two zones and two segments, so the counts below tell the loops apart: per zone gives 2, per
    // zone and segment gives 2 * 2 = 4. Vapor-Only makes PVAP_IN the inlet sub-model that is tied.
    ModelRun r(kModel, Config("polymer", AB, With(kCalculated, {{"POLYMERPROP", "true"}, {"SEGMENTS", "{S1,S2}"},
                                                                {"VALIDPHASES", "Vapor-Only"}, {"NZ", "2"}})));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.problems(), "");
    EXPECT_EQ(r.Count("KT_Eqn178"), 1);
    EXPECT_EQ(r.Count("KT_Eqn179"), 2);
    EXPECT_EQ(r.Count("KT_Eqn196"), 2);
    EXPECT_EQ(r.Count("KT_Eqn197"), 4);
    EXPECT_EQ(r.Count("KT_Eqn198"), 2);
    EXPECT_EQ(Line(r, "KT_Eqn179", 1), "KT_Eqn179 g+118: Minus PVAP_IN(1).SFLOWC(\"S2\") SFLOWC(\"S2\")");
    // Occurrences count from zero and segments vary fastest: zone 1 with S1, zone 1 with S2, then
    // zone 2 with S1 at position 2.
    EXPECT_EQ(Line(r, "KT_Eqn197", 2), "KT_Eqn197 g+118: Minus ZONE(2).SFLOWC(\"S1\") SFLOWC(\"S1\")");
}

// ---- evaluated -------------------------------------------------------------------------------

// Three zones in a row, each leaving as the next enters: every link holds, and the total duty is
// the zones' sum.
TEST(MultistreamPhysics, ConsistentChainOfThreeZones)
{
    ModelRun r(kModel, Config("chain", AB, {{"N0", "1"}, {"NZ", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    // QTOTAL is 10 - 4 + 7.5 = 13.5. The negative term shows that the sum keeps signs.
    Pairs state{{"Q(1)", "10"}, {"Q(2)", "-4"}, {"Q(3)", "7.5"}, {"QTOTAL", "13.5"}};
    // Each pair names an outlet variable and the inlet variable of the next zone that it has to
    // equal.
    const std::vector<std::pair<std::string, std::string>> outlet{{"OUT_P_F", "IN_F_F"}, {"OUT_P_T", "IN_F_T"},
                                                                  {"OUT_P_P", "IN_F_P"}, {"OUT_P_H", "IN_F_H"},
                                                                  {"OUT_P_AV", "IN_F_AV"}};
    for (int i = 1; i <= 3; ++i) {
        const std::string z = "ZONE(" + std::to_string(i) + ").";
        state.push_back({z + "Q", i == 1 ? "10" : i == 2 ? "-4" : "7.5"});
        // Zone i enters at i and leaves at i + 1, plus an offset of 0.25 per variable. The second
        // pair has zone 1 leaving at 2.25 and zone 2 entering at 2.25. The offsets keep the five
        // inlet values of one zone different, so a link between the wrong two variables does not
        // cancel by accident.
        double v = i;
        for (auto& [out, in] : outlet) {
            state.push_back({z + out, Num(v + 1)});
            state.push_back({z + in, Num(v)});
            v += 0.25;
        }
        // The same chain for composition: zone 1 leaves at 0.2, where zone 2 enters. B is not set
        // and keeps its starting value on both sides.
        state.push_back({z + "OUT_P_Z(\"A\")", Num(0.1 * (i + 1))});
        state.push_back({z + "IN_F_Z(\"A\")", Num(0.1 * i)});
    }
    r.Values(state);
    for (const char* name : {"KT_Eqn132", "KT_Eqn133", "KT_Eqn134", "KT_Eqn135", "KT_Eqn136", "KT_Eqn137", "KT_Eqn154",
                             "KT_Eqn155"})
        for (int n : r.Indices(name)) EXPECT_NEAR(r.Residuals().at(n).second, 0.0, 1e-12) << name;
    auto* m = dynamic_cast<KT_POLYTHERMEXSTREAM*>(r.model());
    ASSERT_NE(m, nullptr);
    // Calls the summing method directly, apart from the residual of KT_Eqn155 that is checked with
    // the links.
    EXPECT_DOUBLE_EQ(m->Sigma189820592(), 13.5);
    // Breaks the chain on purpose, to show that the zero residuals above were not trivial. Zone 1
    // still leaves with OUT_P_P at 2.5 while zone 2 now enters at 0, a gap of 2.5. The other
    // values stay as set, so the sum becomes 10 - 3 + 7.5 = 14.5 against a QTOTAL of 13.5, hence
    // -1.
    r.Values({{"ZONE(2).IN_F_P", "0"}, {"Q(2)", "-3"}});
    // The magnitude is tested, so this check does not depend on which side of the link is
    // subtracted.
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn134", 0)), 1.0);
    EXPECT_NEAR(r.Residual("KT_Eqn155"), -1.0, 1e-12);
}

}  // namespace
