// The third lumped pipe: conformance over its phases, true components and flow options with
// holders that share part of its components, the links its property holders state, and its
// assignments with the true-component switch, the packed bed and the reverse-flow bounds.
#include "../column/condenser_fixture.h"
#include "../relief/relief_fixture.h"
#include "lumped_pipe_fixture.h"
#include "pipe_cdp3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace {

using kt_test::ListOptions;
using pipe_test::Ordinal;
using pipe_test::Stated;
using pipe_test::Within;
using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;
using Names = std::vector<std::string>;

const char* const kModel = "PIPE_CDP3";
const Names kThree{"A", "B", "C"};

// A chemistry the flashes may use with true components; one they may not; none.
const ListOptions kTrue{{"SALT"}, {"Yes"}, true};
const ListOptions kFalse{{"SALT"}, {"No"}, true};
const ListOptions kNoChemistry{{"<none>"}, {"Yes"}, true};
const ListOptions kEmptyChemistry{{}, {"Yes"}, true};

// The inlet and outlet holders of a phase set, with or without true components.
std::pair<std::string, std::string> Holders(const std::string& phases, bool electrolyte)
{
    static const std::map<std::string, std::pair<std::string, std::string>> plain{
        {"vapor-only", {"PVAPI", "PVAPO"}},           {"liquid-only", {"PLIQI", "PLIQO"}},
        {"liquid-freewater", {"PLIQWI", "PLIQWO"}},   {"vapor-liquid", {"PFLASH2I", "PFLASH2O"}},
        {"vapor-liquid-freewater", {"PFLASH2WI", "PFLASH2WO"}}, {"vapor-liquid-liquid", {"PFLASH3I", "PFLASH3O"}}};
    std::string key;
    for (char c : phases) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (electrolyte && key == "liquid-only") return {"PELIQI", "PELIQO"};
    if (electrolyte && key == "vapor-liquid") return {"PEFLASH2I", "PEFLASH2O"};
    auto it = plain.find(key);
    return it == plain.end() ? std::pair<std::string, std::string>{} : it->second;
}

bool Electrolytic(const std::string& phases, const ListOptions& o)
{
    auto is = [&](const char* s) { return strcasecmp(phases.c_str(), s) == 0; };
    return &o == &kTrue && (is("Liquid-Only") || is("Vapor-Liquid"));
}

// The active holders' own lists, given once the first run has made them: the inlet's shares A
// and B with the pipe, the outlet's C alone.
std::function<void(ModelRun&)> PartialHolders(const std::string& phases, bool electrolyte)
{
    return [phases, electrolyte](ModelRun& r) {
        auto [in, out] = Holders(phases, electrolyte);
        if (in.empty()) return;
        auto list = [&](const std::string& path) -> KT_COMPONENTLISTNAME* {
            std::string error;
            auto* found = r.run->Resolve(path, error);
            auto* held = found ? found->AsContainer() : nullptr;
            return held ? held->ComponentListName() : nullptr;
        };
        for (auto [path, members] : {std::pair{in + "(1)", "A\"B\"D\""}, std::pair{out + "(1)", "C\""}}) {
            KT_COMPONENTLISTNAME* l = list(path);
            ASSERT_NE(l, nullptr) << path;
            l->SetRaw(KT_StrSetValue(members));
        }
    };
}

const char* const kPhases[] = {"Vapor-Only",           "Liquid-Only",         "Liquid-FreeWater",
                               "Vapor-Liquid",         "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater",
                               "Solid-Only",           "liquid-only",         "vapor-liquid"};

struct Conformance {
    ModelConfig config;
    const ListOptions* options;
    bool partial;
};
void PrintTo(const Conformance& c, std::ostream* os) { *os << c.config.what; }

std::vector<Conformance> Configurations()
{
    const Names comps[] = {{}, {"A"}, kThree};
    const ListOptions* lists[] = {&kTrue, &kFalse, &kNoChemistry, &kEmptyChemistry};
    std::vector<Conformance> out;
    int n = 0;
    for (const char* phases : kPhases)
        for (const ListOptions* o : lists)
            for (const char* polymer : {"No", "Yes"}) {
                const char* rflow = n % 2 ? "true" : "false";
                const char* pdriven = (n / 2) % 2 ? "true" : "false";
                const Names& c = comps[n % 3];
                const char* const heat[][3] = {{"Adiabatic", "No", "No"},     {"Thermal", "Yes", "Yes"},
                                               {"thermal", "Yes", "No"},      {"Thermal", "No", "yes"},
                                               {"Thermal", "No", "No"},       {"Constant temperature", "Yes", "Yes"},
                                               {"Linear temperature profile", "No", "No"}};
                Pairs sets{{"VALIDPHASES", phases},      {"POLYMERPROP", polymer},     {"GLOBALRFLOW", rflow},
                           {"PDRIVEN", pdriven},         {"PFREFFECT", (n / 4) % 2 ? "Yes" : "No"},
                           {"HEATOPT", heat[n % 7][0]}, {"HTSPEC", heat[n % 7][1]}, {"QFLUXSPEC", heat[n % 7][2]}};
                // Polymer and segment sets of 0, 1 and 2 members, the polymers within the components.
                const char* const polymers[] = {"{}", "{A}", "{A,C}"};
                const char* const segments[] = {"{}", "{S1}", "{S1,S2}"};
                sets.emplace_back("POLYMER", polymers[std::min((n / 3) % 3, static_cast<int>(std::min<size_t>(c.size(), 2)))]);
                sets.emplace_back("SEGMENTS", segments[(n / 5) % 3]);
                out.push_back({MakeConfig(std::string(phases) + " " + std::to_string(n), c, sets), o, c.size() == 3});
                ++n;
            }
    return out;
}

class PipeCdp3Conforms : public ::testing::TestWithParam<Conformance> {};
TEST_P(PipeCdp3Conforms, PassesAgree)
{
    const Conformance& c = GetParam();
    const std::string phases = c.config.sets.front().second;
    kt_test::ExpectConformsWith(kModel, c.config, *c.options,
                                c.partial ? PartialHolders(phases, Electrolytic(phases, *c.options)) : nullptr);
}
INSTANTIATE_TEST_SUITE_P(Configurations, PipeCdp3Conforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.config.what); });


// The nonzeros the last counting pass registered, in order.
Names CountedNonZeros(const ModelRun& r)
{
    std::vector<const KT_Containable*> counted;
    bool counting = false;
    for (const kt::Event& e : kt::GetJournal().events) {
        if (e.model != r.model()) continue;
        if (e.phase == kt::Phase::Count && !counting) counted.clear();
        counting = e.phase == kt::Phase::Count;
        if (e.kind == kt::Event::NonZero && counting) counted.push_back(e.obj);
    }
    Names out;
    for (const KT_Containable* obj : counted) out.push_back(kt::sim::PathOf(obj, r.model()));
    return out;
}

// The lines of the top model's own block that start with `start`.
Names Lines(const ModelRun& r, const std::string& start)
{
    Names out;
    std::istringstream in(kt_test::OwnBlock(r));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(start, 0) == 0) out.push_back(line);
    return out;
}

// The counts of the links with the holders sharing Ci = 2 (A, B) and Co = 1 (C) of A, B, C.
TEST(PipeCdp3Links, CountsByPhaseSetAndTrueComponents)
{
    struct Case {
        const char* phases;
        const ListOptions* options;
        int base, perIn, perOut, from, to;
    };
    const Case cases[] = {{"Vapor-Only", &kTrue, 8, 1, 1, 1, 10},
                          {"Liquid-Only", &kFalse, 8, 1, 1, 11, 25},
                          {"Liquid-Only", &kTrue, 8, 1, 2, 16, 31},
                          {"Liquid-FreeWater", &kTrue, 21, 3, 3, 32, 58},
                          {"Vapor-Liquid", &kNoChemistry, 21, 3, 3, 59, 98},
                          {"Vapor-Liquid", &kTrue, 21, 3, 4, 72, 113},
                          {"Vapor-Liquid-FreeWater", &kTrue, 29, 4, 4, 114, 150},
                          {"Vapor-Liquid-Liquid", &kTrue, 29, 4, 4, 151, 187},
                          {"Solid-Only", &kTrue, 0, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        auto r = kt_test::RunWithOptions(kModel, MakeConfig(c.phases, kThree, {{"VALIDPHASES", c.phases}}), *c.options,
                                         PartialHolders(c.phases, Electrolytic(c.phases, *c.options)));
        ASSERT_TRUE(r->ok()) << r->error;
        EXPECT_EQ(r->problems(), "") << c.phases;
        int inside = 0;
        for (const std::string& line : Lines(*r, "eq ")) {
            const int k = Ordinal(line);
            if (k > 187) continue;
            EXPECT_TRUE(k >= c.from && k <= c.to) << c.phases << " states " << line;
            ++inside;
        }
        EXPECT_EQ(inside, c.base + 2 * c.perIn + c.perOut) << c.phases;
        const Names nz = CountedNonZeros(*r);
        EXPECT_GE(static_cast<int>(nz.size()), 2 * inside) << c.phases;
        if (inside) {
            EXPECT_EQ(nz[2 * inside - 1].find("(1)."), std::string::npos) << c.phases;
        }
    }
}

// Vapour only over three shared components: 14 instances in groups 1 to 10, member first.
TEST(PipeCdp3Links, VapourOnlyGroupsAndNonZeros)
{
    ModelRun r(kModel, MakeConfig("vapour", kThree, {{"VALIDPHASES", "vapor-ONLY"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    Names eqs;
    for (const std::string& e : Lines(r, "eq "))
        if (Ordinal(e) <= 187) eqs.push_back(e);
    ASSERT_EQ(eqs.size(), 14u);
    std::set<std::string> groups;
    for (const std::string& e : eqs) groups.insert(e.substr(e.find(" g+") + 1, e.find(':') - e.find(" g+") - 1));
    EXPECT_EQ(groups.size(), 10u);
    EXPECT_EQ(eqs.front(), "eq 0 KT_Eqn1 g+1: Minus PVAPI(1).T T_IN");
    EXPECT_EQ(eqs.back(), "eq 13 KT_Eqn10 g+10: Minus PVAPO(1).RHOV RHOV_OUT");
    const Names nz = CountedNonZeros(r);
    ASSERT_GT(nz.size(), 28u);
    EXPECT_EQ(nz[0], "PVAPI(1).T");
    EXPECT_EQ(nz[26], "PVAPO(1).RHOV");
    EXPECT_EQ(nz[28], "AREA_PIPE");
    EXPECT_EQ(nz[1], "T_IN");
}

// The electrolyte holders tie the members their roles name: the inlet's feed fractions, the
// liquid outlet's liquid fractions and liquid enthalpy, the two-phase outlet's overall fractions,
// both outlets' generation rates; a lower-case phase text selects them as the exact text does.
TEST(PipeCdp3Links, ElectrolyteHoldersTieTheirRoles)
{
    struct Case {
        const char* phases;
        Names present;
    };
    const Case cases[] = {
        {"Liquid-Only",
         {"KT_Eqn18 g+18: Minus PELIQI(1).Z(\"A\") Z_IN(\"A\")", "KT_Eqn20 g+20: Minus PELIQI(1).MWL MWL",
          "KT_Eqn28 g+28: Minus PELIQO(1).X(\"B\") Z_OUT(\"B\")", "KT_Eqn29 g+29: Minus PELIQO(1).HL H_OUT",
          "KT_Eqn31 g+31: Minus PELIQO(1).GEN(\"C\") GEN(\"C\")"}},
        {"liquid-only", {"KT_Eqn18 g+18: Minus PELIQI(1).Z(\"A\") Z_IN(\"A\")"}},
        {"Vapor-Liquid",
         {"KT_Eqn74 g+74: Minus PEFLASH2I(1).Z(\"A\") Z_IN(\"A\")", "KT_Eqn84 g+84: Minus PEFLASH2I(1).MWV MWV",
          "KT_Eqn101 g+101: Minus PEFLASH2O(1).ZT(\"C\") Z_OUT(\"C\")", "KT_Eqn106 g+106: Minus PEFLASH2O(1).H H_OUT",
          "KT_Eqn113 g+113: Minus PEFLASH2O(1).GEN(\"A\") GEN(\"A\")"}},
        {"VAPOR-LIQUID", {"KT_Eqn101 g+101: Minus PEFLASH2O(1).ZT(\"A\") Z_OUT(\"A\")"}}};
    for (const Case& c : cases) {
        auto r = kt_test::RunWithOptions(kModel, MakeConfig(c.phases, kThree, {{"VALIDPHASES", c.phases}}), kTrue);
        ASSERT_TRUE(r->ok()) << r->error;
        EXPECT_EQ(r->problems(), "") << c.phases;
        const std::string block = kt_test::OwnBlock(*r);
        for (const std::string& s : c.present) EXPECT_NE(block.find(s), std::string::npos) << c.phases << ": " << s;
    }
}

// Three phases state the same links whatever the true-component option says.
TEST(PipeCdp3Links, ThreePhasesIgnoreTrueComponents)
{
    auto linked = [](const ListOptions& o) {
        auto r = kt_test::RunWithOptions(kModel, MakeConfig("three", kThree, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}), o);
        EXPECT_TRUE(r->ok()) << r->error;
        Names links;
        for (const std::string& e : Lines(*r, "eq "))
            if (Ordinal(e) <= 187) links.push_back(e);
        return links;
    };
    const Names with = linked(kTrue);
    EXPECT_EQ(with, linked(kFalse));
    EXPECT_EQ(with.size(), 29u + 4 * 3 + 4 * 3);
}

// The ordinal stream: globals, the sets of pass 0, the rest with its skips, the sets of pass 1.
TEST(PipeCdp3Assignments, OrdinalStream)
{
    auto r = kt_test::RunWithOptions(kModel, MakeConfig("liquid", kThree, {{"VALIDPHASES", "Liquid-Only"}}), kTrue);
    ASSERT_TRUE(r->ok()) << r->error;
    std::vector<int> stream = kt_test::AssignmentOrdinals(r->run->Listing());
    stream.erase(std::unique(stream.begin(), stream.end()), stream.end());
    std::vector<int> expected;
    for (int i = 1; i <= 31; ++i) expected.push_back(i);
    for (int i : {32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
                  56, 57, 58, 59, 60, 61, 62, 63, 65, 66, 67, 68, 69, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 88})
        expected.push_back(i);
    for (int i = 15; i <= 31; ++i) expected.push_back(i);
    EXPECT_EQ(stream, expected);
}

// The true-component example: the electrolyte holders in pass 1, their options, the elements'
// density bound; the chemistry's reference names the last chemistry of the list.
TEST(PipeCdp3Assignments, TrueComponentsOnALiquid)
{
    const ListOptions two{{"OLD", "SALT"}, {"Yes"}, true};
    auto r = kt_test::RunWithOptions(kModel, MakeConfig("liquid", {"A", "B", "C", "D"}, {{"VALIDPHASES", "Liquid-Only"}}), two);
    ASSERT_TRUE(r->ok()) << r->error;
    const std::string text = kt_test::OwnBlock(*r);
    for (const char* s : {"indexset #18 pass=1 KT_PELIQI_SET1 := {1}", "indexset #20 pass=1 KT_PELIQO_SET1 := {1}",
                          "indexset #17 pass=1 KT_PLIQI_SET1 := {}", "indexset #19 pass=1 KT_PLIQO_SET1 := {}",
                          "assign #63 TRUECOMPS := \"Yes\"", "assign #60 CHEMID := \"Chemistry.SALT\"",
                          "assign #65 PELIQI(1).VALIDPHASES := \"Liquid-Only\"", "assign #67 PELIQI(1).INLETOPT := \"Yes\"",
                          "assign #69 PELIQO(1).CHEMISTRYNAME := \"Chemistry.SALT\"",
                          "assign #78 PCALC(1).RHOV.UPPER := 1000.0", "assign #79 PCALC(2).RHOV.UPPER := 1000.0"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
    EXPECT_EQ(text.find("PELIQO(1).INLETOPT"), std::string::npos);
    int ordinal = 45;
    for (const char* array : {"X_IN", "X1_IN", "X2_IN", "Y_IN", "X_OUT", "X1_OUT", "X2_OUT", "Y_OUT", "ZDELAY", "Z_IN", "Z_OUT"}) {
        for (const char* c : {"A", "B", "C", "D"}) {
            const std::string line = "assign #" + std::to_string(ordinal) + " " + array + "(\"" + c + "\") := 0.25 ";
            EXPECT_NE(text.find(line), std::string::npos) << line;
        }
        ++ordinal;
    }
}

// Without a chemistry, with the approach "No", or on phases the electrolyte flash does not
// handle, the plain holders stay and the elements keep their density bound.
TEST(PipeCdp3Assignments, TrueComponentsOnlyWithAChemistry)
{
    struct Case {
        const char* phases;
        const ListOptions* options;
        const char* plain;
    };
    const Case cases[] = {{"Liquid-Only", &kNoChemistry, "KT_PLIQI_SET1"},
                          {"Liquid-Only", &kEmptyChemistry, "KT_PLIQO_SET1"},
                          {"Vapor-Liquid", &kFalse, "KT_PFLASH2I_SET1"},
                          {"Vapor-Liquid-Liquid", &kTrue, "KT_PFLASH3O_SET1"}};
    for (const Case& c : cases) {
        auto r = kt_test::RunWithOptions(kModel, MakeConfig(c.phases, kThree, {{"VALIDPHASES", c.phases}}), *c.options);
        ASSERT_TRUE(r->ok()) << r->error;
        const std::string text = kt_test::OwnBlock(*r);
        EXPECT_NE(text.find("assign #64 TRUECOMPS := \"No\""), std::string::npos) << c.phases;
        EXPECT_NE(text.find(std::string("pass=1 ") + c.plain + " := {1}"), std::string::npos) << c.phases;
        EXPECT_EQ(text.find("RHOV.UPPER"), std::string::npos) << c.phases;
        for (const char* set : {"KT_PELIQI_SET1", "KT_PELIQO_SET1", "KT_PEFLASH2I_SET1", "KT_PEFLASH2O_SET1"})
            EXPECT_EQ(text.find(std::string("pass=1 ") + set + " := {1}"), std::string::npos) << c.phases << " " << set;
    }
}

// Only a reverse-flow, pressure-driven run leaves the flows and velocities their own bounds.
TEST(PipeCdp3Assignments, LowerBoundsUnlessReverseFlow)
{
    for (const char* rflow : {"false", "true"})
        for (const char* pdriven : {"false", "true"}) {
            ModelRun r(kModel, MakeConfig("bounds", kThree, {{"GLOBALRFLOW", rflow}, {"PDRIVEN", pdriven}}));
            ASSERT_TRUE(r.ok()) << r.error;
            const std::string text = kt_test::OwnBlock(r);
            const bool kept = std::string(rflow) == "true" && std::string(pdriven) == "true";
            for (const char* s : {"assign #80 OUT_P.F.LOWER := 0.0", "assign #81 IN_F.F.LOWER := 0.0", "assign #86 VEL_IN.LOWER := 0.0"})
                EXPECT_EQ(text.find(s) == std::string::npos, kept) << rflow << " " << pdriven << " " << s;
        }
}

// ---- geometry, ports, balances, delay and velocities ----------------------------------------

// Reverse flow with ports whose lists share a and b components with the pipe: the forward arm
// states 8 + 2a + b, the reverse arm and the tie after the pair 9 + a + 2b, and the count follows
// the reverse arm. (The conformance check wants equal arms; this stands alone.)
TEST(PipeCdp3Ports, ReverseArmsOverDifferentLists)
{
    const long long live = kt::GetAllocStats().live;
    {
        auto r = kt_test::RunWithOptions(
            kModel, MakeConfig("ports", kThree, {{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}, {"VALIDPHASES", "Solid-Only"}}), {},
            [](ModelRun& run) {
                KT_MATERIALPORTRPREV* in = kt::ptr(static_cast<KT_PIPE_CDP3*>(run.model())->IN_F);
                ASSERT_NE(in, nullptr);
                in->ComponentListName()->SetRaw(KT_StrSetValue("B\"Q\""));
            });
        ASSERT_TRUE(r->ok()) << r->error;
        const int a = 1, b = 3;
        int forward = 0, reverse = 0;
        for (const std::string& e : Lines(*r, "eq ")) {
            const int n = Ordinal(e);
            if (n >= 191 && n <= 201) ++forward;
            if (n >= 202 && n <= 213) ++reverse;
            EXPECT_FALSE(n >= 214 && n <= 221) << e;
        }
        EXPECT_EQ(forward, 8 + 2 * a + b);
        EXPECT_EQ(reverse, 9 + a + 2 * b);
        EXPECT_EQ(r->top().countResult, r->top().symbolicResult);
        // Every listed instance counts but those of the forward arms: this one's, the four magnitudes',
        // the two end drops' and the three mean drops'.
        const int listed = static_cast<int>(Lines(*r, "eq ").size() + Lines(*r, "proc ").size());
        EXPECT_EQ(r->top().countResult, listed - forward - 4 - 2 - 3);
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// The balances and the volume at hand-built states: the flows with generation, the equivalent
// volume through the voidage, and the delay's count of 7 plus one per component.
TEST(PipeCdp3Balances, GenerationAndVoidage)
{
    auto r = kt_test::RunWithOptions(kModel, MakeConfig("balance", {"A", "B"}, {{"VALIDPHASES", "Liquid-Only"}, {"PFREFFECT", "Yes"}}),
                                     kTrue);
    ASSERT_TRUE(r->ok()) << r->error;
    EXPECT_EQ(r->problems(), "");
    // 10 = 8 (1 - 0.1 - 0.1); component A: 10 * 0.5 = 8 (0.725 - 0.1).
    r->Values({{"IN_F.F", "10"}, {"OUT_P.F", "12.5"}, {"GEN(A)", "0.1"}, {"GEN(B)", "0.1"}, {"ZDELAY(A)", "0.5"},
               {"Z_OUT(A)", "0.5"}, {"AREA_PIPE", "2"}, {"L", "3"}, {"VOIDAGE", "0.4"}, {"V", "2.4"}});
    EXPECT_NEAR(r->Residual("KT_Eqn224"), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn225"), 0.0, 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn190"), 0.0, 1e-12);
    r->Values({{"ZDELAY(A)", "0.4"}, {"GEN(B)", "0.2"}, {"VOIDAGE", "0.5"}});
    EXPECT_NEAR(r->Residual("KT_Eqn225"), 10 * 0.4 - 12.5 * (0.5 - 0.1), 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn224"), 10 - 12.5 * (1 - 0.3), 1e-12);
    EXPECT_NEAR(r->Residual("KT_Eqn190"), 2.4 - 2 * 3 * 0.5, 1e-12);
    // Both arms of each pair listed, 242 once per component, the call apart.
    int delayed = 0;
    for (const std::string& e : Lines(*r, "eq "))
        if (Ordinal(e) >= 231 && Ordinal(e) <= 243) ++delayed;
    EXPECT_EQ(delayed, 11 + 2);
    int calls = 0;
    for (const std::string& e : Lines(*r, "proc "))
        if (Ordinal(e) >= 231 && Ordinal(e) <= 243) ++calls;
    EXPECT_EQ(calls, 1);
}

// With generation the energy balance holds F_in H_in + Q = F_out H_out, H_DIFF being the duty
// per mole of inlet flow; without it the flows are equal and the balance is per mole.
TEST(PipeCdp3Balances, EnergyWithGenerationAndDuty)
{
    for (const ListOptions* o : {&kTrue, &kFalse}) {
        auto r = kt_test::RunWithOptions(kModel, MakeConfig("energy", {"A"}, {{"VALIDPHASES", "Vapor-Liquid"}, {"HEATOPT", "Thermal"}}), *o);
        ASSERT_TRUE(r->ok()) << r->error;
        // F_in 2, H_in 10, Q 4 (H_DIFF 2), F_out 4, H_out 6: 20 + 4 = 24.
        r->Values({{"IN_F.F", "2"}, {"H_IN", "10"}, {"Q", "4"}, {"H_DIFF", "2"}, {"OUT_P.F", "4"}, {"H_OUT", "6"}});
        EXPECT_NE(kt_test::OwnBlock(*r).find("KT_Eqn301[1] g+203 XR55IF_spdivi: out H_DIFF in Q IN_F.F"), std::string::npos);
        if (o == &kTrue) {
            EXPECT_NEAR(r->Residual("KT_Eqn298"), 0.0, 1e-12);
            // Doubling the duty leaves the balance short by the added 4.
            r->Values({{"Q", "8"}, {"H_DIFF", "4"}});
            EXPECT_NEAR(r->Residual("KT_Eqn298"), 4.0, 1e-12);
            EXPECT_EQ(r->Count("KT_Eqn300"), 0);
        } else {
            r->Values({{"H_OUT", "12"}});
            EXPECT_NEAR(r->Residual("KT_Eqn300"), 0.0, 1e-12);
            EXPECT_EQ(r->Count("KT_Eqn298"), 0);
        }
    }
}

// The ports of the enclosing block, standing in, follow the pipe's components.
TEST(PipeCdp3Ports, StandInsFollowThePipesComponents)
{
    ModelRun r(kModel, MakeConfig("ports", kThree, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_PIPE_CDP3*>(r.model());
    for (KT_MATERIALPORTRPREV* port : {kt::ptr(m->IN_F), kt::ptr(m->OUT_P)}) {
        ASSERT_NE(port, nullptr);
        EXPECT_EQ(port->Z.ElementCount(), 3);
        EXPECT_NE(kt::at(port->Z, "C"), nullptr);
    }
}

// Registration: each set just before its holder, the element map between PCALC and POLYMER.
TEST(PipeCdp3Declarations, SetsBeforeTheirHolders)
{
    ModelRun r(kModel, MakeConfig("declare", {"A"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    const Names declared = Lines(r, "declare ");
    auto at = [&](const std::string& name) {
        for (size_t i = 0; i < declared.size(); ++i)
            if (declared[i].rfind("declare " + name + " ", 0) == 0) return static_cast<int>(i);
        return -1;
    };
    EXPECT_EQ(declared.size(), 216u);
    for (const char* holder : {"PVAPI", "PELIQI", "PELIQO", "PEFLASH2I", "PEFLASH2O", "PFLASH3O", "PCALC"})
        EXPECT_EQ(at(std::string("KT_") + holder + "_SET1") + 1, at(holder)) << holder;
    EXPECT_NE(declared[at("PCALC")].find("externals=DX>L_EQV"), std::string::npos);
    EXPECT_EQ(at("PCALC") + 1, at("POLYMER"));
}


// ---- Reynolds numbers, friction, the elements, the drops and the erosion velocity --------------

ModelRun Pipe(Pairs sets, Names comps = kThree) { return ModelRun(kModel, MakeConfig("c", comps, std::move(sets))); }

// 44 indices under every option, the element links 30 of them; the drops' pairs and the choice.
TEST(PipeCdp3Hydraulics, CountsUnderEveryOption)
{
    struct Case {
        const char* rflow;
        const char* pdriven;
        const char* phases;
        Names conditions;  // the pairs stated, each once
        const char* choice;  // the pipe drop's one stated name
    };
    const Case cases[] = {{"true", "true", "Vapor-Liquid", {"KT_If45", "KT_If47"}, "KT_Eqn395"},
                          {"false", "true", "Liquid-FreeWater", {"KT_If50"}, "KT_Eqn396"},
                          {"true", "false", "Vapor-Only", {}, "KT_Eqn398"},
                          {"false", "false", "Vapor-Liquid-Liquid", {}, "KT_Eqn398"}};
    for (const Case& c : cases)
        for (const char* polymer : {"No", "Yes"}) {
            ModelRun r = Pipe({{"GLOBALRFLOW", c.rflow}, {"PDRIVEN", c.pdriven}, {"VALIDPHASES", c.phases},
                               {"POLYMERPROP", polymer}, {"PFREFFECT", "Yes"}});
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.top().countResult, r.top().symbolicResult);
            EXPECT_EQ(Within(r, 336, 400).indices, 44) << c.phases;
            EXPECT_EQ(Within(r, 340, 377).instances, 30) << c.phases;
            const std::string text = kt_test::OwnBlock(r);
            for (const char* cond : {"KT_If45", "KT_If47", "KT_If50"}) {
                const bool stated = std::find(c.conditions.begin(), c.conditions.end(), cond) != c.conditions.end();
                EXPECT_EQ(text.find(std::string("if ") + cond + " depth=1") != std::string::npos, stated) << cond;
            }
            EXPECT_EQ(Stated(r, c.choice).size(), 1u) << c.choice;
            const bool single = std::string(c.phases) == "Liquid-FreeWater" || std::string(c.phases) == "Vapor-Only";
            EXPECT_EQ(r.Count("KT_Eqn342"), single ? 1 : 0);
            EXPECT_EQ(r.Count("KT_Eqn369"), single ? 0 : 1);
        }
}

// The forms both passes agree on: the port pressures, the tests, the Reynolds number, erosion.
TEST(PipeCdp3Hydraulics, StatesItsResidualsAsWritten)
{
    ModelRun r = Pipe({{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}}, {"A"});
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string text = kt_test::OwnBlock(r);
    for (const char* line : {
             "KT_Eqn378 g+239: Plus OUT_P.P Minus P_DROPR IN_F.P\n",
             "KT_Eqn336 g+209: Minus Times 0.0010001100121013312 Times REYNO_IN VISMX_IN Times Times RHO_IN MW Times VEL_IN DIAM\n",
             "KT_Eqn381 g+240: Negate Plus PDROP1 Plus Minus DP_FR_IN DP_ELV_IN DP_ACC_IN\n",
             "KT_Eqn389 g+242: Plus DP_FR Times 0.5 Plus DP_FR_IN DP_FR_OUT\n",
             "KT_Eqn399 g+244: Minus RHOM_OUT Times RHO_OUT MW\n",
             "KT_Eqn400 g+245: Minus Times ERO_VEL Sqrt RHOM_OUT CERO_VEL\n",
             "KT_Eqn190 g+190: Minus V Times Times AREA_PIPE L VOIDAGE\n",
         })
        EXPECT_NE(text.find(line), std::string::npos) << line;
    const std::vector<relief_test::CallSite> sites = relief_test::CallSites(r);
    for (auto [name, key] : {std::pair{"KT_Eqn338[1]", 199593672}, {"KT_Eqn339[1]", 199594248}})
        EXPECT_NE(std::find(sites.begin(), sites.end(), relief_test::CallSite{name, key, 0}), sites.end()) << name;
    // Each test as the one line that opens its pair.
    auto test = [](const ModelRun& run, const std::string& name) {
        const Names lines = Lines(run, "if " + name + " depth=1 ");
        return lines.size() == 1 ? lines.front().substr(lines.front().find(": ") + 2) : std::string();
    };
    for (const char* cond : {"KT_If5", "KT_If16", "KT_If45", "KT_If47"}) EXPECT_EQ(test(r, cond), "Ge IN_F.F 0") << cond;
    ModelRun driven = Pipe({{"PDRIVEN", "true"}}, {"A"});
    EXPECT_EQ(test(driven, "KT_If50"), "Gt P_DROPR DP_ELV");
    EXPECT_EQ(Stated(driven, "KT_Eqn396"), Stated(driven, "KT_Eqn397"));
}

// Drops of 0.3, 0.2 and 0.01 at each end: 0.51 forward (at zero flow too), -0.11 reversed, and
// P_DROP = DP_FR + DP_ELV + DP_ACC in every arm.
TEST(PipeCdp3Hydraulics, SumsTheElementDropsWithTheSignOfTheFlow)
{
    const Pairs ends{{"DP_FR_IN", "0.3"},  {"DP_ELV_IN", "0.2"},  {"DP_ACC_IN", "0.01"},
                     {"DP_FR_OUT", "0.3"}, {"DP_ELV_OUT", "0.2"}, {"DP_ACC_OUT", "0.01"}};
    struct Case {
        const char* rflow;
        const char* flow;
        double drop, fr, acc;
        Names equations;  // the end drops, the pipe's drop, friction, acceleration, elevation
    };
    const Case cases[] = {
        {"true", "5", 0.51, 0.3, 0.01, {"KT_Eqn379", "KT_Eqn380", "KT_Eqn385", "KT_Eqn386", "KT_Eqn387", "KT_Eqn388"}},
        {"true", "0", 0.51, 0.3, 0.01, {"KT_Eqn379", "KT_Eqn380", "KT_Eqn385", "KT_Eqn386", "KT_Eqn387", "KT_Eqn388"}},
        {"true", "-5", -0.11, -0.3, -0.01, {"KT_Eqn381", "KT_Eqn382", "KT_Eqn385", "KT_Eqn389", "KT_Eqn390", "KT_Eqn391"}},
        {"false", "5", 0.51, 0.3, 0.01, {"KT_Eqn383", "KT_Eqn384", "KT_Eqn385", "KT_Eqn392", "KT_Eqn393", "KT_Eqn394"}}};
    for (const Case& c : cases) {
        ModelRun r = Pipe({{"GLOBALRFLOW", c.rflow}, {"PDRIVEN", "true"}}, {"A"});
        ASSERT_TRUE(r.ok()) << r.error;
        r.Values(ends);
        r.Values({{"IN_F.F", c.flow}, {"PDROP1", kt_test::Num(c.drop)}, {"PDROP2", kt_test::Num(c.drop)},
                  {"P_DROP", kt_test::Num(c.drop)}, {"DP_FR", kt_test::Num(c.fr)}, {"DP_ACC", kt_test::Num(c.acc)},
                  {"DP_ELV", "0.2"}, {"P_DROPR", kt_test::Num(c.drop)}});
        for (const std::string& e : c.equations) EXPECT_NEAR(r.Residual(e), 0.0, 1e-12) << e << " flow " << c.flow;
        EXPECT_NEAR(c.drop, c.fr + 0.2 + c.acc, 1e-12);
        r.Values({{"PDROP1", "0.4"}});
        EXPECT_GT(std::fabs(r.Residual(c.equations[0])), 1e-3) << c.flow;
    }
}

// Re = rho v D / mu in cP: zero at Re = 999.89 with rho M v D = mu = 1; the erosion velocity C / sqrt(rho);
// both elements read the equivalent length as their length.
TEST(PipeCdp3Hydraulics, ReynoldsErosionAndElementLength)
{
    ModelRun r = Pipe({}, {"A"});
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"REYNO_IN", "999.89"}, {"VISMX_IN", "1"}, {"RHO_IN", "1"}, {"MW", "1"}, {"VEL_IN", "1"}, {"DIAM", "1"},
              {"RHOM_OUT", "4"}, {"CERO_VEL", "100"}, {"ERO_VEL", "50"}});
    EXPECT_NEAR(r.Residual("KT_Eqn336"), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn400"), 0.0, 1e-12);
    r.Values({{"REYNO_IN", "1000"}, {"ERO_VEL", "100"}});
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn336")), 1e-5);
    EXPECT_NEAR(r.Residual("KT_Eqn400"), 100.0, 1e-12);
    auto* pipe = static_cast<KT_PIPE_CDP3*>(r.model());
    for (int i = 1; i <= 2; ++i) {
        KT_PIPEPRESCALC* e = kt::at(pipe->PCALC, i);
        ASSERT_NE(e, nullptr);
        auto* dx = kt::ptr(e->DX);
        ASSERT_NE(dx, nullptr);
        EXPECT_EQ(static_cast<KT_VarParam*>(dx), static_cast<KT_VarParam*>(kt::ptr(pipe->L_EQV)));
    }
}

// ---- polymer attributes -------------------------------------------------------------------

// The call keys and flags, the molar weights one per component, the parachor tree.
TEST(PipeCdp3Polymer, CallsAndTheParachor)
{
    for (const Names& comps : {Names{"A"}, kThree}) {
        ModelRun r = Pipe({{"VALIDPHASES", "Liquid-Only"}, {"POLYMERPROP", "Yes"}, {"POLYMER", "{A}"},
                           {"SEGMENTS", "{S1,S2}"}},
                          comps);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, r.top().symbolicResult);
        EXPECT_EQ(Within(r, 401, 401).instances, static_cast<int>(comps.size()));
        ModelRun plain = Pipe({{"VALIDPHASES", "Liquid-Only"}, {"POLYMERPROP", "No"}}, comps);
        ASSERT_TRUE(plain.ok()) << plain.error;
        EXPECT_EQ(Within(plain, 401, 480).instances, 0);
    }
    const struct {
        const char* phases;
        int first;
    } arms[] = {{"Liquid-Only", 419}, {"Vapor-Liquid", 435}};
    const int keys[2][6] = {{199649072, 199650024, 199650680, 199651616, 199656288, 199657224},
                            {199662136, 199663088, 199663752, 199664688, 199669360, 199670296}};
    for (int a = 0; a < 2; ++a) {
        ModelRun r = Pipe({{"VALIDPHASES", arms[a].phases}, {"POLYMERPROP", "Yes"}, {"POLYMER", "{B}"}, {"SEGMENTS", "{S1,S2}"}});
        ASSERT_TRUE(r.ok()) << r.error;
        const std::vector<relief_test::CallSite> sites = relief_test::CallSites(r);
        auto has = [&](const std::string& name, int key, int flag) {
            return std::find(sites.begin(), sites.end(), relief_test::CallSite{name, key, flag}) != sites.end();
        };
        EXPECT_TRUE(has("KT_Eqn401[1_1]", 199641728, 0));
        const int at[] = {0, 1, 2, 3, 9, 10};
        for (int k = 0; k < 6; ++k) {
            const std::string name = "KT_Eqn" + std::to_string(arms[a].first + at[k]) + "[1]";
            EXPECT_TRUE(has(name, keys[a][k], k < 2 ? 0 : 1)) << name;
        }
    }
    ModelRun r = Pipe({{"VALIDPHASES", "Liquid-Only"}, {"POLYMERPROP", "Yes"}, {"POLYMER", "{B}"}, {"SEGMENTS", "{S1,S2}"}});
    EXPECT_NE(kt_test::OwnBlock(r).find(
                  "KT_Eqn425 g+246: Minus SIGMA_P_IN Times 0.001 Power Times 0.001 Times Times Divide "
                  "Sigma Times PS(\"S1\") SFLOWC_IN(\"S1\") Times PS(\"S2\") SFLOWC_IN(\"S2\") End "
                  "Sigma SFLOWC_IN(\"S1\") SFLOWC_IN(\"S2\") End RHOPOL_IN Times MWC(\"B\") ZMOMC_IN 4\n"),
              std::string::npos);
}

// With true components the liquid and two-phase holders hold no element: none of their six ties
// is stated, the names stay reserved, and both passes agree.
TEST(PipeCdp3Polymer, TrueComponentsSkipTheAbsentHoldersTies)
{
    for (const char* phases : {"Liquid-Only", "Vapor-Liquid"}) {
        auto r = kt_test::RunWithOptions(
            kModel, MakeConfig("truecomps", kThree, {{"VALIDPHASES", phases}, {"POLYMERPROP", "Yes"}, {"POLYMER", "{B}"}}), kTrue);
        ASSERT_TRUE(r->ok()) << r->error;
        EXPECT_GT(r->top().countResult, 0);
        EXPECT_EQ(r->top().countResult, r->top().symbolicResult);
        EXPECT_EQ(Within(*r, 451, 480).instances, 0) << phases;
        EXPECT_GT(Within(*r, 401, 450).instances, 0) << phases;
    }
}

// A polymer outside the component list is a missing element: both passes fail, named, no leak.
TEST(PipeCdp3Polymer, OutsideTheComponentsFailsBothPasses)
{
    const long long live = kt::GetAllocStats().live;
    {
        ModelRun r = Pipe({{"POLYMERPROP", "Yes"}, {"POLYMER", "{A,Z}"}, {"VALIDPHASES", "Liquid-Only"}});
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1);
        EXPECT_EQ(r.top().symbolicResult, -1);
        bool named = false;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.text.find("Z") != std::string::npos) named = true;
        EXPECT_TRUE(named);
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

}  // namespace
