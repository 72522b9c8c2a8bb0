// The discretised pipe: conformance over its options, sizes and component lists, every
// statement's count, its assignments and index sets, the tokens of the forms that matter, the
// refusal of fewer than two elements and the physics of its equations at hand-built states.
#include "../relief/relief_fixture.h"
#include "pipe_int.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using namespace relief_test;
const char* const kModel = "PIPE_INT";

// The list carries spellings and cases on purpose: "vapor-liquid-LIQUID" must behave like
// "Vapor-Liquid-Liquid", while "Liquid-FreeWater" and "Solid-Only" select none of the four phase
// sub-models and run the model with those arrays empty.
const char* const kPhases[] = {"Vapor-Only", "Liquid-Only",      "Vapor-Liquid", "Vapor-Liquid-Liquid",
                               "Liquid-FreeWater", "Solid-Only", "vapor-liquid-LIQUID"};
const char* const kHeat[] = {"Adiabatic", "Thermal", "Constant temperature", "Linear temperature profile", "Insulated"};

// Crosses 7 phases, 5 heat options and the two switches into 140 configurations. Component lists
// and point counts are not crossed in as well but rotate with the running number, which keeps the
// suite small.
std::vector<ModelConfig> Configurations()
{
    const Names comps[] = {{}, {"A"}, {"A", "B", "C"}};
    const char* const points[] = {"2", "3", "10"};
    std::vector<ModelConfig> out;
    // The running number picks the sizes: n % 3 chooses the component list and (n / 3) % 3 the
    // point count, so nine successive configurations meet every pairing of the two. For n = 5 that
    // is three components with "3" points.
    int n = 0;
    for (const char* phase : kPhases)
        for (const char* heat : kHeat)
            for (const char* spec : {"No", "Yes"})
                for (const char* flux : {"no", "Yes"}) {
                    Pairs sets{{"VALIDPHASES", phase}, {"HTOPT", heat}, {"HTSPEC", spec}, {"HFLUX", flux},
                               {"NPTS", points[(n / 3) % 3]}};
                    // The number at the end of the name keeps names distinct even where two phases
                    // differ only in letter case; googletest refuses two parameterised tests of
                    // one name.
                    out.push_back(kt_test::MakeConfig(std::string(phase) + " " + heat + " " + spec + " " + flux + " " +
                                                          std::to_string(n),
                                                      comps[n % 3], sets));
                    ++n;
                }
    return out;
}

class PipeIntConforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(PipeIntConforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, PipeIntConforms, ::testing::ValuesIn(Configurations()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// Options left out of sets keep the model's defaults, which the tests below lean on: vapour only
// and ten points. Naming no components gives two, A and B.
ModelRun Pipe(Pairs sets, Names comps = {"A", "B"}) { return ModelRun(kModel, kt_test::MakeConfig("c", comps, std::move(sets))); }
// The cast is unchecked, so r has to be a run of kModel, as every run made by Pipe is.
KT_PIPE_INT* Of(const ModelRun& r) { return static_cast<KT_PIPE_INT*>(r.model()); }

// Instances per group offset k of the top model, procedure equations included.
std::map<int, int> GroupCounts(const ModelRun& r)
{
    std::map<int, int> out;
    for (const std::string& line : kt_test::Lines(kt_test::OwnBlock(r), "")) {
        // rfind with position 0 is a prefix test, so assignments, index sets and other listing
        // lines are passed over.
        if (line.rfind("eq ", 0) != 0 && line.rfind("proc ", 0) != 0) continue;
        const size_t g = line.find(" g+");
        // std::stoi stops at the first character that is no digit, so "KT_Eqn47 g+47: Minus"
        // counts under 47. A group without instances gets no key at all; callers have to read an
        // absent key as zero.
        if (g != std::string::npos) ++out[std::stoi(line.substr(g + 3))];
    }
    return out;
}

// Largest |residual| over every instance of an equation name (0 when it has none).
double Worst(const ModelRun& r, const std::string& name)
{
    // Starting from zero means an upper bound on the result also holds for an equation that has no
    // instances. Only a lower bound, or a separate Count, shows that the equation is there.
    double worst = 0.0;
    for (auto& [i, res] : r.Residuals())
        if (res.first == name) worst = std::max(worst, std::isnan(res.second) ? 1e300 : std::fabs(res.second));
    return worst;
}

// ---- counts -------------------------------------------------------------------------------------

// The model's own instances for two components and ten elements.
TEST(PipeInt, CountsByPhaseAndHeatOption)
{
    struct Case {
        Pairs sets;
        int count;
    };
    // The last three rows differ only in their duty statements, ten instances each. With neither
    // switch there are none and the count is 685; the required duty adds KT_Eqn132 for 695; flux
    // alone adds KT_Eqn134 and KT_Eqn135[1] for 705. Adiabatic states one of these per point,
    // hence 695 too.
    const Case cases[] = {{{{"VALIDPHASES", "Vapor-Only"}, {"HTOPT", "Adiabatic"}}, 528},
                          {{{"VALIDPHASES", "vapor-only"}, {"HTOPT", "adiabatic"}}, 528},
                          {{{"VALIDPHASES", "Liquid-Only"}, {"HTOPT", "Adiabatic"}}, 546},
                          {{{"VALIDPHASES", "Vapor-Liquid"}, {"HTOPT", "Adiabatic"}}, 695},
                          {{{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"HTOPT", "Adiabatic"}}, 893},
                          {{{"VALIDPHASES", "Solid-Only"}, {"HTOPT", "Adiabatic"}}, 324},
                          {{{"VALIDPHASES", "Vapor-Liquid"}, {"HTOPT", "Thermal"}, {"HTSPEC", "No"}, {"HFLUX", "Yes"}}, 705},
                          {{{"VALIDPHASES", "Vapor-Liquid"}, {"HTOPT", "Thermal"}, {"HTSPEC", "Yes"}, {"HFLUX", "Yes"}}, 695},
                          {{{"VALIDPHASES", "Vapor-Liquid"}, {"HTOPT", "Thermal"}, {"HTSPEC", "No"}, {"HFLUX", "No"}}, 685}};
    for (const Case& c : cases) {
        ModelRun r = Pipe(c.sets);
        ASSERT_TRUE(r.ok()) << r.error;
        // The message reads sets[0], so each case has to list VALIDPHASES first.
        EXPECT_EQ(r.top().countResult, c.count) << c.sets[0].second << " " << c.sets.size();
        EXPECT_EQ(r.top().symbolicResult, c.count);
    }
}

// What each of the 105 statements holds for a phase, N elements and C components ([x] = max(0, x)).
enum class Ph { V, L, VL, VLL, Other };
// k is the group offset that the listing prints as g+k, not the number in an equation's name:
// KT_Eqn60, for one, sits in group 55. Statements that need no case of their own fall to the
// default of one instance.
int Expected(int k, Ph p, int n, int c, bool adiabatic)
{
    auto pos = [](int v) { return std::max(0, v); };
    const bool known = p != Ph::Other, single = p == Ph::V || p == Ph::L, flash = p == Ph::VL || p == Ph::VLL;
    // The first 44 groups are four consecutive blocks, one per phase option, and a block of
    // another phase holds nothing. The order of the tests matters, since each range starts where
    // the one before has returned. With three components Vapor-Liquid-Liquid gives 15 single
    // statements and 4 * 3 component ones, 27 in all.
    if (k <= 6) return p == Ph::V ? (k == 3 ? c : 1) : 0;
    if (k <= 11) return p == Ph::L ? (k == 9 ? c : 1) : 0;
    if (k <= 25) return p == Ph::VL ? (k >= 14 && k <= 16 ? c : 1) : 0;
    if (k <= 44) return p == Ph::VLL ? (k >= 28 && k <= 31 ? c : 1) : 0;
    switch (k) {
    case 50: return n;
    case 52: return c;
    case 53: return p == Ph::L ? 3 : 1;
    // One balance per component and one closing sum for point 1, then the same for each of the n -
    // 2 points after it. Ten points and two components give 3 * 9 = 27.
    case 55: return known ? (c + 1) * (1 + pos(n - 2)) : 0;
    case 57: return c;
    case 58: return known ? pos(n - 1) * c : 0;
    // Vapour and liquid come to the same number for n of at least 2. The liquid form is split
    // because point 1 has its own outflow equation, KT_Eqn73, while later points use KT_Eqn75.
    case 59:
        switch (p) {
        case Ph::V: return 2 * pos(n - 1);
        case Ph::L: return 2 + 2 * pos(n - 2);
        case Ph::VL: return 4 * pos(n - 1);
        case Ph::VLL: return 6 * pos(n - 1);
        default: return 0;
        }
    case 60: return p == Ph::VL ? 2 * pos(n - 1) : p == Ph::VLL ? 4 * pos(n - 1) : 0;
    case 61:
        switch (p) {
        case Ph::V: return 2 + 2 * n;
        case Ph::L:
        case Ph::VL: return 2 + 3 * n;
        case Ph::VLL: return 6 + 7 * n + c;
        default: return 0;
        }
    case 62: return n;
    case 63: return p == Ph::L ? 1 + pos(n - 1) : 0;
    case 64: return p == Ph::L ? 0 : 3;
    case 66: return pos(n - 2);
    case 68: return known ? pos(n - 1) : 0;
    // The thermal duty KT_Eqn132 is stated in group 69, so this zero holds only for runs whose
    // heat option is not Thermal. A caller using the table for a thermal run would have to extend
    // it here.
    case 69: return 0;
    case 70: return adiabatic ? n : 0;
    case 71:
        switch (p) {
        case Ph::V:
        case Ph::L: return n * (5 + c);
        case Ph::VL: return n * (11 + 3 * c);
        case Ph::VLL: return n * (18 + 5 * c);
        default: return 0;
        }
    case 73: return n;
    case 76: return known ? 1 + n : 0;
    // One set for the inlet and one for each point: a single phase has two statements per place,
    // the flash phases three. Ten points of Vapor-Liquid give 3 + 30 = 33, the figure
    // SectionsHoldTheirTotals also expects.
    case 77: return single ? 2 + 2 * n : flash ? 3 + 3 * n : 0;
    case 79: return n;
    case 82: return 2 * n;
    case 93: return pos(n - 1);
    case 95: return 14 * n;
    case 98: return 2 * pos(n - 1);
    case 99: return 3 * n;
    case 101: return c;
    case 85: return 6;
    default: return 1;
    }
}

TEST(PipeInt, EveryStatementHoldsItsInstances)
{
    struct Case {
        const char* phase;
        Ph p;
        int n;
        Names comps;
    };
    // The rows reach the edges of the table: two points, where the terms in n - 2 vanish; no
    // components, where the terms in c vanish; and a phase text matching none of the four options,
    // which leaves only the phase-independent statements.
    const Case cases[] = {{"Vapor-Only", Ph::V, 10, {"A", "B"}},           {"Liquid-Only", Ph::L, 10, {"A", "B"}},
                          {"Vapor-Liquid", Ph::VL, 10, {"A", "B"}},        {"Vapor-Liquid-Liquid", Ph::VLL, 10, {"A", "B"}},
                          {"Vapor-Liquid-FreeWater", Ph::Other, 10, {"A", "B"}}, {"vapor-only", Ph::V, 2, {"A", "B", "C"}},
                          {"Liquid-Only", Ph::L, 2, {"A", "B", "C"}},       {"Vapor-Liquid-Liquid", Ph::VLL, 3, {"A", "B", "C"}},
                          {"Vapor-Liquid", Ph::VL, 3, {}}};
    for (const Case& c : cases) {
        ModelRun r = Pipe({{"VALIDPHASES", c.phase}, {"HTOPT", "Adiabatic"}, {"NPTS", std::to_string(c.n)}}, c.comps);
        ASSERT_TRUE(r.ok()) << r.error;
        const auto counts = GroupCounts(r);
        int total = 0;
        for (int k = 1; k <= 105; ++k) {
            const int want = Expected(k, c.p, c.n, static_cast<int>(c.comps.size()), true);
            const auto it = counts.find(k);
            // A group missing from the map counts as zero, so a statement expected to be empty is
            // checked as well as one expected to be full.
            EXPECT_EQ(it == counts.end() ? 0 : it->second, want) << c.phase << " N=" << c.n << " k=" << k;
            total += want;
        }
        // With every group from 1 to 105 already compared, a total that still differs points to
        // instances lying outside those groups.
        EXPECT_EQ(r.top().countResult, total) << c.phase;
    }
}

// The sums each part of the section gives for three components and ten elements.
TEST(PipeInt, SectionsHoldTheirTotals)
{
    struct Case {
        const char* phase;
        int first, last;  // statements
        int total;
    };
    // Only c reaches the model through the list passed below. n has to equal the model's default
    // point count, because these runs set no NPTS.
    const int c = 3, n = 10;
    // The totals are written out independently of Expected, so a slip in one shows against the
    // other. For Vapor-Liquid-Liquid, groups 55 to 60 give 9 * 17 + 4 = 157, which Expected builds
    // as 36 + 1 + 3 + 27 + 54 + 36.
    const Case cases[] = {{"Vapor-Only", 1, 54, 2 * c + n + 13},           {"Liquid-Only", 1, 54, 2 * c + n + 14},
                          {"Vapor-Liquid", 1, 54, 4 * c + n + 19},         {"Vapor-Liquid-Liquid", 1, 54, 5 * c + n + 23},
                          {"Solid-Only", 1, 54, c + n + 8},                {"Vapor-Only", 55, 60, 85},
                          {"Vapor-Liquid-Liquid", 55, 60, (n - 1) * (2 * c + 11) + c + 1},
                          {"Vapor-Liquid-Liquid", 71, 71, 330},            {"Vapor-Liquid", 77, 77, 33},
                          {"Vapor-Liquid", 79, 79, 10},                    {"Vapor-Liquid", 95, 95, 140}};
    for (const Case& k : cases) {
        ModelRun r = Pipe({{"VALIDPHASES", k.phase}}, {"A", "B", "C"});
        ASSERT_TRUE(r.ok()) << r.error;
        int total = 0;
        for (auto& [g, count] : GroupCounts(r))
            if (g >= k.first && g <= k.last) total += count;
        EXPECT_EQ(total, k.total) << k.phase << " " << k.first << ".." << k.last;
    }
}

// The duty statements: wall and flux per point, the required duty, both or neither.
TEST(PipeInt, HeatOptionsStateTheDuties)
{
    struct Case {
        const char* htopt;
        const char* spec;
        const char* flux;
        Names names;
    };
    // HTSPEC and HFLUX take effect only under Thermal: the other options give the same duties
    // whatever the switches say. Both the option and the switches are tried in mixed letter case,
    // and "Insulated" states none of the four.
    const Case cases[] = {{"Adiabatic", "Yes", "Yes", {"KT_Eqn135[1]"}},
                          {"Constant temperature", "No", "No", {"KT_Eqn135[1]"}},
                          {"Linear temperature profile", "No", "Yes", {"KT_Eqn135[1]"}},
                          {"Thermal", "Yes", "Yes", {"KT_Eqn132"}},
                          {"thermal", "YES", "no", {"KT_Eqn133"}},
                          {"Thermal", "No", "yes", {"KT_Eqn134", "KT_Eqn135[1]"}},
                          {"Thermal", "No", "No", {}},
                          {"Insulated", "Yes", "Yes", {}}};
    for (const Case& c : cases) {
        ModelRun r = Pipe({{"HTOPT", c.htopt}, {"HTSPEC", c.spec}, {"HFLUX", c.flux}, {"NPTS", "3"}});
        ASSERT_TRUE(r.ok()) << r.error;
        // All four names are looked up in every case, so a duty stated where it should not be
        // fails just as a missing one does. A stated duty has one instance for each of the three
        // points.
        for (const char* name : {"KT_Eqn132", "KT_Eqn133", "KT_Eqn134", "KT_Eqn135[1]"}) {
            const bool stated = std::find(c.names.begin(), c.names.end(), name) != c.names.end();
            EXPECT_EQ(r.Count(name), stated ? 3 : 0) << c.htopt << " " << c.spec << " " << c.flux << " " << name;
        }
    }
}

// ---- assignments and index sets ------------------------------------------------------------------

TEST(PipeInt, AssignsItsDefaultsAndIndexSets)
{
    // Two points and three components make the repeat counts below tell what a statement ranges
    // over: E_ is per point and appears twice, MC_ is per point and component and appears 2 * 3 =
    // 6 times.
    ModelRun r = Pipe({{"NPTS", "2"}}, {"A", "B", "C"});
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<int> expected;
    for (int k = 1; k <= 35; ++k) expected.push_back(k);
    for (int k = 36; k <= 40; ++k) expected.insert(expected.end(), 3, k);
    for (int k : {41, 42, 43}) expected.insert(expected.end(), 6, k);
    for (int k : {44, 45}) expected.insert(expected.end(), 2, k);
    for (int k : {46, 47, 48, 49}) expected.insert(expected.end(), 6, k);
    expected.insert(expected.end(), {50, 50, 51, 52});
    // These are the index sets, which carry their own numbers and follow the assignments. Ordinals
    // 22 to 29 therefore occur twice in the expected list, and since vectors are compared in order
    // they must stay at its end.
    for (int k = 22; k <= 29; ++k) expected.push_back(k);
    EXPECT_EQ(kt_test::AssignmentOrdinals(r.run->Listing()), expected);
    const std::string own = kt_test::OwnBlock(r);
    // Each text is searched as a substring, so a line may go on after it, as that of #33 does when
    // the default is refused. The Z_ value is one over the number of components, here a third.
    for (const char* line :
         {"assign #13 STRAVAIL := {Liquid,Solid,Vapor} set", "assign #30 TIMESCALER := 3600.0 real",
          "assign #31 PDRIVEN.VALUE := false logical", "assign #32 UOM := 1 integer", "assign #33 NPTS.VALUE := 10 integer",
          "assign #34 NPOINTS := {1,2} set", "assign #35 NRANGE := {0,1,2} set",
          "assign #41 Z_(2,\"C\") := 0.3333333333333333 real", "assign #42 MC_(1,\"A\").SPEC := 8 spec",
          "assign #43 MC_(2,\"C\") := 0 integer", "assign #44 E_(2).SPEC := 8 spec", "assign #45 E_(1) := 0 integer",
          "assign #50 QR_(2).SPEC := 4 spec", "assign #51 QINR.SPEC := 4 spec", "assign #52 QINR.VALUE := 0.0 real",
          "indexset #22 pass=0 KT_PVAPI_SET1 := {1}", "indexset #26 pass=1 KT_PVAP__SET1 := {1,2}",
          "indexset #29 pass=1 KT_PFLASH3__SET1 := {}"})
        EXPECT_NE(own.find(line), std::string::npos) << line;
    // The user's NPTS refuses the default; driven by pressure, the entry drop is fixed.
    EXPECT_NE(kt_test::ListingLine(r.run->Listing(), "assign #33 ").find(" refused"), std::string::npos);
    // Without pressure drive the statement is not reached and leaves no line, so the lookup gives
    // an empty text.
    EXPECT_EQ(kt_test::ListingLine(r.run->Listing(), "assign #53 "), "");
    // The two global options reach the model's own members: the time scale becomes 60 in place of
    // the 3600 seen above, and pressure drive brings in assignment #53.
    ModelRun driven = Pipe({{"GLOBALPDRIVEN", "true"}, {"GLOBALTIMESCALER", "60"}});
    EXPECT_NE(driven.run->Listing().find("assign #53 P_DROPIN.SPEC := 4 spec"), std::string::npos);
    EXPECT_NE(driven.run->Listing().find("assign #30 TIMESCALER := 60.0 real"), std::string::npos);
}

// The phase option, in any letter case, sizes one inlet sub-model and one per point; the elements
// are one per point 0..NPTS whatever the phases.
TEST(PipeInt, PhaseOptionSizesTheSubModels)
{
    struct Case {
        const char* phase;
        int which;  // 0..3, or -1 for none
    };
    for (const Case& c : {Case{"Vapor-Only", 0}, Case{"LIQUID-ONLY", 1}, Case{"Vapor-Liquid", 2}, Case{"vapor-liquid-liquid", 3},
                          Case{"Liquid-FreeWater", -1}, Case{"Solid-Only", -1}}) {
        ModelRun r = Pipe({{"VALIDPHASES", c.phase}, {"NPTS", "4"}});
        ASSERT_TRUE(r.ok()) << r.error;
        KT_PIPE_INT* m = Of(r);
        const int inlet[] = {m->PVAPI.ElementCount(), m->PLIQI.ElementCount(), m->PFLASH2I.ElementCount(),
                             m->PFLASH3I.ElementCount()};
        const int points[] = {m->PVAP_.ElementCount(), m->PLIQ_.ElementCount(), m->PFLASH2_.ElementCount(),
                              m->PFLASH3_.ElementCount()};
        // Looking at all four arrays, not just the chosen one, also shows that the unused phases
        // stay empty. With which at -1 no k matches and every count must be zero.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(inlet[k], k == c.which ? 1 : 0) << c.phase << " " << k;
            EXPECT_EQ(points[k], k == c.which ? 4 : 0) << c.phase << " " << k;
        }
        // NPTS of 4 gives five elements, 0 to 4, so the element looked at next is the last one.
        EXPECT_EQ(m->PCALC_.ElementCount(), 5);
        // Each element's externals are the pipe's members of those names.
        KT_PIPEPRESCALC* e = kt::at(m->PCALC_, 4);
        ASSERT_NE(e, nullptr);
        // Addresses are compared rather than values: an element holding its own copy would show
        // equal values at first and then miss later changes to the pipe's variable.
        EXPECT_EQ(kt::ptr(e->DX), &m->DX);
        EXPECT_EQ(kt::ptr(e->DIAM), &m->DIAM);
        EXPECT_EQ(kt::ptr(e->ANGLE), &m->ANGLE);
        EXPECT_EQ(kt::ptr(e->EFF), &m->EFF);
        EXPECT_EQ(kt::ptr(e->RELRUF), &m->RELRUF);
        EXPECT_EQ(kt::ptr(e->HLDTYP), &m->HLDTYP);
        EXPECT_EQ(kt::ptr(e->FRICTYP), &m->FRICTYP);
        EXPECT_EQ(kt::ptr(e->PDRIVEN), &m->PDRIVEN);
        EXPECT_EQ(kt::ptr(e->VALIDPHASES), &m->VALIDPHASES);
    }
}

// ---- tokens ----------------------------------------------------------------------------------------

TEST(PipeInt, SendsItsFormsAsWritten)
{
    // Each run's listing lives until the next run starts.
    struct Case {
        bool liquid;
        const char* name;
        const char* tokens;
    };
    // The forms are in prefix order, each operator followed by its operands. "Minus DV Divide
    // V_PIPE Plus -1 NPTS" reads as DV - V_PIPE / (NPTS - 1), and "@i=2" is the loop index
    // together with its current value.
    const Case cases[] = {
        {false, "KT_Eqn47", "KT_Eqn47 g+47: Minus DV Divide V_PIPE Plus -1 NPTS"},
        {false, "KT_Eqn50", "KT_Eqn50 g+50: Minus L_PROF(2) Times DX @i=2"},
        {false, "KT_Eqn56", "KT_Eqn56 g+53: Plus P_DROPIN Minus P_(0) IN_F.P"},
        {false, "KT_Eqn57", "KT_Eqn57 g+54: Minus OUT_P.AV IN_F.AV"},
        {false, "KT_Eqn58", "KT_Eqn58 g+55: Plus Times $MC_(1,\"A\") Divide 3600 TIMESCALER Minus Times F_(1) Z_(1,\"A\") Times F_IN Z_IN(\"A\")"},
        {false, "KT_Eqn59", "KT_Eqn59 g+55: Plus -1.0 Sigma Z_(1,\"A\") Z_(1,\"B\") End"},
        {false, "KT_Eqn60", "KT_Eqn60 g+55: Plus Times $MC_(2,\"A\") Divide 3600 TIMESCALER Minus Times F_(2) Z_(2,\"A\") Times F_(1) Z_(1,\"A\")"},
        {false, "KT_Eqn123", "KT_Eqn123 g+64: Negate Plus Minus IN_F.H H_(0) H_DIFF"},
        {false, "KT_Eqn128", "KT_Eqn128 g+67: Negate Plus Minus Times F_(2) H_(2) Times F_(3) H_(3) Q_(3)"},
        {false, "KT_Eqn129", "KT_Eqn129 g+68: Plus E_(1) Minus Times Times UCF13 P_(1) V_(1) Times M_(1) H_(1)"},
        {false, "KT_Eqn189", "KT_Eqn189 g+76: Identity LFVOL_(0)"},
        {false, "KT_Eqn213", "KT_Eqn213 g+80: Minus Times 0.0010001100121013312 Times REYNO_(0) VISMX_(0) Times Times RHO_(0) MW_(0) Times VEL_(0) DIAM"},
        {false, "KT_Eqn272", "KT_Eqn272 g+96: Plus P_(1) Minus P_DROP_(0) P_(0)"},
        {false, "KT_Eqn277", "KT_Eqn277 g+99: Minus Times ERO_VEL_(1) Sqrt RHOM_(1) CERO_VEL"},
        {false, "KT_Eqn284", "KT_Eqn284 g+105: Minus 1.0 Times OUT_P.V RHO_(3)"},
        {true, "KT_Eqn57", "KT_Eqn57 g+54: Minus OUT_P.AV IN_F.AV"},
        {true, "KT_Eqn73", "KT_Eqn73 g+59: Minus F_(1) Times F_IN Plus 1 Divide Times 100 Minus V_(1) DV DV"},
        {true, "KT_Eqn75", "KT_Eqn75 g+59: Minus F_(2) Times F_(1) Plus 1 Divide Times 1000 Minus V_(2) DV DV"},
        {true, "KT_Eqn191", "KT_Eqn191 g+76: Plus -1.0 LFVOL_(0)"},
    };
    // The cases are split over two runs because one model instance holds one phase option. Without
    // VALIDPHASES the first run is vapour only.
    for (bool liquid : {false, true}) {
        ModelRun r = Pipe(liquid ? Pairs{{"VALIDPHASES", "Liquid-Only"}, {"NPTS", "3"}} : Pairs{{"NPTS", "3"}});
        ASSERT_TRUE(r.ok()) << r.error;
        const auto lines = kt_test::Lines(kt_test::OwnBlock(r), "eq ");
        for (const Case& c : cases) {
            if (c.liquid != liquid) continue;
            bool found = false;
            // The space put before the tokens makes the equation name match from its start. The
            // end is left open, so tokens added behind a form would not be noticed here.
            for (const std::string& line : lines) found |= line.find(std::string(" ") + c.tokens) != std::string::npos;
            EXPECT_TRUE(found) << c.tokens;
        }
    }
    // The thermal duty sends i / NPTS over the loop index and the parameter.
    ModelRun thermal = Pipe({{"HTOPT", "Thermal"}, {"HTSPEC", "Yes"}, {"HFLUX", "Yes"}, {"NPTS", "2"}});
    // Written out, this is Q_(1) = UCF6 U PI DIAM DX (TAMB_IN + i / NPTS (TAMB_OUT - TAMB_IN) -
    // T_(1)) + 0.001 UCF6 QAD DX. The last term comes with HFLUX.
    EXPECT_NE(kt_test::OwnBlock(thermal).find(
                  "KT_Eqn132 g+69: Minus Q_(1) Plus Times Times UCF6 U Times Times PI DIAM Times DX Minus Plus TAMB_IN Times "
                  "Divide @i=1 NPTS Minus TAMB_OUT TAMB_IN T_(1) Times 0.001 Times Times UCF6 QAD DX"),
              std::string::npos);
}

// Each call's name, key and flag in the order stated, for two liquids over two elements.
TEST(PipeInt, CallsTheirRoutinesWithTheirKeys)
{
    ModelRun r = Pipe({{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"NPTS", "2"}});
    ASSERT_TRUE(r.ok()) << r.error;
    // The whole vector is compared, so order and repeats count. KT_Eqn207[1] and KT_Eqn208[1]
    // alternate because they are stated together point by point, while KT_Eqn135[1] finishes both
    // points before the next statement.
    EXPECT_EQ(CallSites(r), (std::vector<CallSite>{{"KT_Eqn119[1]", 200532160, 0}, {"KT_Eqn124[1]", 200535528, 0},
                                                   {"KT_Eqn125[1]", 200536360, 0}, {"KT_Eqn135[1]", 200548536, 0},
                                                   {"KT_Eqn135[1]", 200548536, 0}, {"KT_Eqn184[1]", 200564048, 0},
                                                   {"KT_Eqn184[1]", 200564048, 0}, {"KT_Eqn204[1]", 200575224, 0},
                                                   {"KT_Eqn205[1]", 200575896, 0}, {"KT_Eqn207[1]", 200577208, 0},
                                                   {"KT_Eqn208[1]", 200577824, 0}, {"KT_Eqn207[1]", 200577208, 0},
                                                   {"KT_Eqn208[1]", 200577824, 0}, {"KT_Eqn210[1]", 200579576, 0},
                                                   {"KT_Eqn212[1]", 200581168, 0}, {"KT_Eqn212[1]", 200581168, 0},
                                                   {"KT_Eqn214[1]", 200582680, 0}, {"KT_Eqn216[1]", 200584024, 0},
                                                   {"KT_Eqn216[1]", 200584024, 0}, {"KT_Eqn278[1]", 200604600, 0},
                                                   {"KT_Eqn278[1]", 200604600, 0}}));
    // The sonic velocity hands over T, P, the point's composition and MW; the unit flag is no
    // solver variable, so the call counts C + 4 nonzeros.
    EXPECT_NE(kt_test::OwnBlock(r).find(
                  "KT_Eqn278[1] g+99 XR55IF_SPPSON: out SONIC_VEL_(1) in T_(1) P_(1) Z_(1,\"A\") Z_(1,\"B\") MW_(1)\n"),
              std::string::npos);
    ModelRun liquid = Pipe({{"VALIDPHASES", "Liquid-Only"}, {"NPTS", "2"}});
    // The liquid's inlet viscosity is taken at the port's temperature.
    EXPECT_NE(kt_test::OwnBlock(liquid).find("KT_Eqn200[1] g+77 XR55IF_spvisc_liq: out VISL_(0) in IN_F.T P_(0)"),
              std::string::npos);
    const auto sites = CallSites(liquid);
    // Only membership is checked for the single-phase runs; the order of their calls is left open.
    for (const CallSite& s : {CallSite{"KT_Eqn121[1]", 200533568, 0}, CallSite{"KT_Eqn122[1]", 200534272, 0},
                              CallSite{"KT_Eqn200[1]", 200572536, 0}, CallSite{"KT_Eqn202[1]", 200573488, 0},
                              CallSite{"KT_Eqn209[1]", 200578776, 0}, CallSite{"KT_Eqn211[1]", 200580424, 0}})
        EXPECT_NE(std::find(sites.begin(), sites.end(), s), sites.end()) << std::get<0>(s);
    ModelRun vapour = Pipe({{"NPTS", "2"}});
    const auto vsites = CallSites(vapour);
    for (const CallSite& s : {CallSite{"KT_Eqn196[1]", 200570272, 0}, CallSite{"KT_Eqn198[1]", 200571224, 0}})
        EXPECT_NE(std::find(vsites.begin(), vsites.end(), s), vsites.end()) << std::get<0>(s);
}

// ---- component lists and failures --------------------------------------------------------------

// Ports and the inlet sub-model sharing only part of the pipe's components link only what they
// share; a point's sub-model that lacks one of the pipe's components fails both passes naming it.
TEST(PipeInt, ListsSharingPartOfThePipes)
{
    for (const char* phase : {"Vapor-Only", "Vapor-Liquid"}) {
        // The run is made with false and executed by hand further down, because the lists have to
        // be replaced before the passes read them.
        ModelRun r(kModel, kt_test::MakeConfig("lists", {"A", "B", "C"}, {{"VALIDPHASES", phase}, {"NPTS", "2"}}), false);
        ASSERT_TRUE(r.ok()) << r.error;
        // In the raw form each name ends with a quote, so this list is B and D. Of the pipe's A, B
        // and C the inlet port shares just B, which gives one KT_Eqn52; the outlet port shares C
        // and A and gives two KT_Eqn280.
        Of(r)->IN_F.ComponentList().SetRaw(KT_StrSetValue("B\"D\""));
        Of(r)->OUT_P.ComponentList().SetRaw(KT_StrSetValue("C\"A\""));
        r.run->Execute();
        EXPECT_EQ(r.problems(), "") << phase;
        EXPECT_EQ(r.top().countResult, r.top().symbolicResult);
        EXPECT_EQ(r.Count("KT_Eqn52"), 1) << phase;
        EXPECT_EQ(r.Count("KT_Eqn280"), 2) << phase;
        EXPECT_EQ(r.Count("KT_Eqn3"), std::string(phase) == "Vapor-Only" ? 1 : 0);
    }
    ModelRun flash = Pipe({{"VALIDPHASES", "Vapor-Liquid"}, {"NPTS", "2"}}, {"A", "B", "C"});
    KT_PROPS_FLASH2* inlet = kt::at(Of(flash)->PFLASH2I, 1);
    ASSERT_NE(inlet, nullptr);
    // The first passes have already run with full lists. Replacing the list and calling Count and
    // Symbolic again restates the model, now with two of the three components linked to the inlet.
    inlet->ComponentList().SetRaw(KT_StrSetValue("C\"A\""));
    flash.run->Count();
    flash.run->Symbolic();
    EXPECT_EQ(flash.top().countResult, flash.top().symbolicResult);
    EXPECT_EQ(flash.Count("KT_Eqn14"), 2);
    EXPECT_EQ(flash.Count("KT_Eqn16"), 2);

    // The inlet keeps its shortened list from above. That list alone passed both passes, so the
    // failure that follows comes from point 2 lacking C.
    KT_PROPS_FLASH2* point = kt::at(Of(flash)->PFLASH2_, 2);
    ASSERT_NE(point, nullptr);
    point->ComponentList().SetRaw(KT_StrSetValue("A\"B\""));
    // Clearing the journal first makes sure that the missing-element events counted below come
    // from these two passes.
    kt::ClearJournal();
    flash.run->Count();
    flash.run->Symbolic();
    EXPECT_EQ(flash.top().countResult, -1);
    EXPECT_EQ(flash.top().symbolicResult, -1);
    int missing = 0;
    for (const auto& e : kt::GetJournal().events) missing += e.kind == kt::Event::Missing && e.text == "no element (\"C\")";
    EXPECT_GT(missing, 0);
}

// Fewer than two elements: both passes refuse before stating anything, naming NPTS, and every
// block goes back.
TEST(PipeInt, RefusesFewerThanTwoElements)
{
    // With one element KT_Eqn47 would divide the pipe's volume by NPTS - 1 = 0, so the model has
    // to stop before it states anything.
    for (const char* n : {"1", "0"}) {
        // The live block count is taken before the inner scope opens and compared after it closes.
        // The run must be destroyed in between, or its own blocks would count as left over.
        const long long live = kt::GetAllocStats().live;
        {
            ModelRun r = Pipe({{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"NPTS", n}});
            // Building the model still succeeds; it is the two passes that fail, each returning
            // -1.
            ASSERT_TRUE(r.ok()) << r.error;
            EXPECT_EQ(r.top().countResult, -1) << n;
            EXPECT_EQ(r.top().symbolicResult, -1) << n;
            EXPECT_TRUE(r.Residuals().empty()) << n;
            int named = 0;
            for (const auto& e : kt::GetJournal().events)
                named += e.kind == kt::Event::Missing && e.obj == &Of(r)->NPTS && e.text == "NPTS below 2";
            // One event from the counting pass and one from the symbolic pass. Matching on the
            // address of NPTS ties them to this model's own parameter.
            EXPECT_EQ(named, 2) << n;
        }
        EXPECT_EQ(kt::GetAllocStats().live, live) << n;
    }
}

// ---- physics ---------------------------------------------------------------------------------------

TEST(PipeIntNumerics, GeometryAndPointPositions)
{
    ModelRun r = Pipe({{"NPTS", "10"}});
    const double pi = 3.141593, d = 0.2, area = pi * d * d / 4, length = 100;
    // The state follows from ten points: DV is the volume over NPTS - 1 = 9, while DX is the
    // length over NPTS, 100 / 10 = 10. Point i then lies at 10 * i.
    Pairs state{{"DIAM", kt_test::Num(d)}, {"L", kt_test::Num(length)}, {"AREA_PIPE", kt_test::Num(area)},
                {"V_PIPE", kt_test::Num(area * length)}, {"DV", kt_test::Num(area * length / 9)}, {"DX", "10"},
                {"L_PROF(0)", "0"}};
    for (int i = 1; i <= 10; ++i) state.emplace_back("L_PROF(" + std::to_string(i) + ")", kt_test::Num(10.0 * i));
    // Each entry after the balanced state disturbs one variable and names the equation that must
    // notice. The number is the zero-based instance: 9 is the tenth KT_Eqn50, the one for
    // L_PROF(10).
    kt_test::ExpectBalanced(r, state,
                            {{"KT_Eqn45", {{"DIAM", "0.3"}}},
                             {"KT_Eqn46", {{"L", "90"}}},
                             {"KT_Eqn47", {{"V_PIPE", "1"}}},
                             {"KT_Eqn48", {{"DX", "11"}}},
                             {"KT_Eqn49", {{"L_PROF(0)", "1"}}},
                             {"KT_Eqn50", 9, {{"L_PROF(10)", "99"}}}});
    r.Values(state);
    EXPECT_LT(Worst(r, "KT_Eqn50"), 1e-9);
}

// At steady state each element passes on what it receives: F_i z_i = F_(i-1) z_(i-1); the heat
// holdup is M H less 1e-4 P V.
TEST(PipeIntNumerics, BalancesAndHoldups)
{
    ModelRun r = Pipe({{"NPTS", "4"}});
    ASSERT_TRUE(r.ok()) << r.error;
    Pairs state{{"F_IN", "30"}, {"Z_IN(\"A\")", "0.4"}, {"Z_IN(\"B\")", "0.6"}, {"UCF13", "0.0001"}};
    // Flows falling along the pipe, compositions holding each component's flow.
    const double flows[] = {30, 25, 20, 16, 16};
    for (int i = 1; i <= 4; ++i) {
        const std::string p = std::to_string(i);
        // Component A flows at 30 * 0.4 = 12 and B at 18 throughout, so the fractions are those
        // over the local flow. At point 2, with a flow of 20, they are 0.6 and 0.9.
        state.insert(state.end(), {{"F_(" + p + ")", kt_test::Num(flows[i])},
                                   {"Z_(" + p + ",\"A\")", kt_test::Num(12 / flows[i])},
                                   {"Z_(" + p + ",\"B\")", kt_test::Num(18 / flows[i])},
                                   {"M_(" + p + ")", "5"},
                                   {"MC_(" + p + ",\"A\")", kt_test::Num(5 * 12 / flows[i])},
                                   {"MC_(" + p + ",\"B\")", kt_test::Num(5 * 18 / flows[i])},
                                   {"H_(" + p + ")", "-200"},
                                   {"P_(" + p + ")", "3"},
                                   {"V_(" + p + ")", "0.5"},
                                   {"E_(" + p + ")", kt_test::Num(5 * -200 - 0.0001 * 3 * 0.5)}});
    }
    r.Values(state);
    for (const char* name : {"KT_Eqn58", "KT_Eqn60", "KT_Eqn66", "KT_Eqn67", "KT_Eqn68", "KT_Eqn129"})
        EXPECT_LT(Worst(r, name), 1e-9) << name;
    // Two components at points 2 and 3; point 1 is covered by KT_Eqn58, which takes its inflow
    // from the inlet.
    EXPECT_EQ(r.Count("KT_Eqn60"), 4);
    // The flows do not hold each component: the closure fails where the mole fractions do not add up.
    EXPECT_GT(Worst(r, "KT_Eqn59"), 0.1);
    // Only F_(2) moves and the rest of the state stands. A now leaves point 2 at 26 * 0.6 = 15.6
    // while 12 arrives, so the balance is off by 3.6.
    r.Values({{"F_(2)", "26"}});
    EXPECT_GT(Worst(r, "KT_Eqn60"), 0.1);
    // F_(2) goes back so that only the holdup is disturbed. The right value is -1000 - 0.0001 * 3
    // * 0.5 = -1000.00015; leaving out the P V part is an error of 1.5e-4, which is why the bound
    // is as small as 1e-5.
    r.Values({{"F_(2)", "20"}, {"E_(2)", "-1000"}});
    EXPECT_GT(Worst(r, "KT_Eqn129"), 1e-5);
}

// A liquid's outflow: 1 % over DV doubles element 1's, 0.1 % over DV another's.
TEST(PipeIntNumerics, LiquidVolumeControl)
{
    ModelRun r = Pipe({{"VALIDPHASES", "Liquid-Only"}, {"NPTS", "3"}});
    // Traced through: 100 * (2.02 - 2) / 2 = 1, so F_(1) is 10 * (1 + 1) = 20. Then 1000 * (2.002
    // - 2) / 2 = 1 doubles that to 40. With V_(2) equal to DV the factor would be 1 and F_(2)
    // should be 20.
    kt_test::ExpectBalanced(r, {{"DV", "2"}, {"F_IN", "10"}, {"V_(1)", "2.02"}, {"F_(1)", "20"}, {"V_(2)", "2.002"}, {"F_(2)", "40"}},
                            {{"KT_Eqn73", {{"F_(1)", "10"}}}, {"KT_Eqn75", {{"V_(2)", "2"}}}}, 1e-9);
}

// The ambient temperature runs from TAMB_IN to TAMB_OUT: at the last point the wall sees TAMB_OUT.
TEST(PipeIntNumerics, AmbientTemperatureAlongThePipe)
{
    ModelRun r = Pipe({{"HTOPT", "Thermal"}, {"HTSPEC", "Yes"}, {"HFLUX", "No"}, {"NPTS", "4"}});
    const double pi = 3.141593, ucf6 = 0.0036, u = 50, d = 0.1, dx = 5;
    // The flux term is absent because the run has HFLUX off. At point 1 the ambient is 20 + 40 / 4
    // = 30, and the duty is about -19.8: heat leaves a pipe at 100.
    auto duty = [&](double ambient, double t) { return ucf6 * u * pi * d * dx * (ambient - t); };
    Pairs state{{"U", kt_test::Num(u)}, {"DIAM", kt_test::Num(d)}, {"DX", kt_test::Num(dx)}, {"TAMB_IN", "20"}, {"TAMB_OUT", "60"}};
    for (int i = 1; i <= 4; ++i) {
        state.emplace_back("T_(" + std::to_string(i) + ")", "100");
        state.emplace_back("Q_(" + std::to_string(i) + ")", kt_test::Num(duty(20 + 10.0 * i, 100)));
    }
    // TAMB_OUT is disturbed at instance 3, the last point, where its weight is one. TAMB_IN has no
    // weight left there, so it is disturbed at instance 0, where it still counts for three
    // quarters.
    kt_test::ExpectBalanced(r, state, {{"KT_Eqn133", 3, {{"TAMB_OUT", "61"}}}, {"KT_Eqn133", 0, {{"TAMB_IN", "21"}}}}, 1e-9);
    r.Values(state);
    EXPECT_LT(Worst(r, "KT_Eqn133"), 1e-9);
}

// Reynolds residual zero at 999.89 for rho MW v D = mu = 1; the erosion velocity is C / sqrt(rho).
TEST(PipeIntNumerics, ReynoldsAndErosion)
{
    ModelRun r = Pipe({{"NPTS", "2"}});
    // KT_Eqn213 multiplies REYNO by 0.00100011..., whose inverse is 999.89. At point 1 the product
    // of density 2 and MW 0.5 is again 1, so the same number holds. The erosion velocity is 150 /
    // sqrt(900) = 5.
    kt_test::ExpectBalanced(r,
                            {{"RHO_(0)", "1"}, {"MW_(0)", "1"}, {"VEL_(0)", "1"}, {"DIAM", "1"}, {"VISMX_(0)", "1"},
                             {"REYNO_(0)", "999.89"}, {"RHO_(1)", "2"}, {"MW_(1)", "0.5"}, {"VEL_(1)", "1"}, {"VISMX_(1)", "1"},
                             {"REYNO_(1)", "999.89"}, {"RHOM_(1)", "900"}, {"CERO_VEL", "150"}, {"ERO_VEL_(1)", "5"}},
                            {{"KT_Eqn213", {{"REYNO_(0)", "1000"}}},
                             {"KT_Eqn215", 0, {{"VISMX_(1)", "2"}}},
                             {"KT_Eqn277", 0, {{"RHOM_(1)", "901"}}}},
                            1e-12);
}

// The pressure profile: each point lies the previous point's three element drops below it,
// the frictional one being the element's unlimited DP_FRIC_C.
TEST(PipeIntNumerics, PressureProfileFromTheElements)
{
    ModelRun r = Pipe({{"NPTS", "3"}});
    ASSERT_TRUE(r.ok()) << r.error;
    Pairs state{{"P_(0)", "10"}};
    double p = 10;
    for (int i = 0; i <= 3; ++i) {
        const std::string s = std::to_string(i), e = "PCALC_(" + s + ").";
        // The friction and acceleration drops differ from element to element, so an equation that
        // reads a neighbour's drop leaves a residual.
        const double fr = 0.1 * (i + 1), elv = 0.05, acc = 0.01 * i;
        state.insert(state.end(), {{e + "DP_FRIC_C", kt_test::Num(fr)}, {e + "DP_ELV", kt_test::Num(elv)},
                                   {e + "DP_ACC", kt_test::Num(acc)}, {"DP_FR_(" + s + ")", kt_test::Num(fr)},
                                   {"DP_ELV_(" + s + ")", kt_test::Num(elv)}, {"DP_ACC_(" + s + ")", kt_test::Num(acc)},
                                   {"P_DROP_(" + s + ")", kt_test::Num(fr + elv + acc)}});
        // There are four elements but the profile ends at P_(3). The pressures run 10, 9.85, 9.59
        // and 9.22, each lower by the preceding element's total of 0.15, 0.26 and 0.37.
        if (i < 3) {
            p -= fr + elv + acc;
            state.emplace_back("P_(" + std::to_string(i + 1) + ")", kt_test::Num(p));
        }
    }
    r.Values(state);
    for (const char* name : {"KT_Eqn241", "KT_Eqn242", "KT_Eqn243", "KT_Eqn269", "KT_Eqn270", "KT_Eqn271", "KT_Eqn272",
                             "KT_Eqn273", "KT_Eqn274", "KT_Eqn275"})
        EXPECT_LT(Worst(r, name), 1e-12) << name;
    // The last element's drops enter nothing.
    r.Values({{"DP_FR_(3)", "7"}, {"PCALC_(3).DP_FRIC_C", "7"}});
    EXPECT_LT(Worst(r, "KT_Eqn275"), 1e-12);
    // Here just the element's value moves, to 0.3 against the 0.2 held in DP_FR_(1), which the
    // equation linking the two has to report.
    r.Values({{"PCALC_(1).DP_FRIC_C", "0.3"}});
    EXPECT_GT(Worst(r, "KT_Eqn269"), 1e-3);
}

// Colebrook behind the friction call: 1/sqrt(f) = -2 log10(e/3.7 + 2.51/(Re sqrt(f))).
void Colebrook(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*, double*,
               int*, int*, int*)
{
    const double re = In(in, inOffsets, 0), e = In(in, inOffsets, 1);
    // The equation gives f only implicitly, so it is solved by putting each estimate back into the
    // right-hand side, starting at 0.02. There is no convergence test; the hundred rounds are
    // fixed.
    double f = 0.02;
    for (int k = 0; k < 100; ++k) f = std::pow(-2 * std::log10(e / 3.7 + 2.51 / (re * std::sqrt(f))), -2);
    // The output offsets count from one, hence the subtraction.
    out[outOffsets[0] - 1] = f;
}

TEST(PipeIntNumerics, FrictionFactorThroughTheRoutine)
{
    // Registrations are shared between tests: the table is emptied before, so that only this
    // routine answers, and again at the end, so that no later test finds it.
    kt::ClearRoutines();
    kt::RegisterRoutine("Corvane", "XR55IF_SPPCBR", Colebrook);
    ModelRun r = Pipe({{"NPTS", "2"}});
    // FTP_(1) is the root of Colebrook's equation at these inputs. Lowering the Reynolds number to
    // 1e4 makes the routine return a higher factor, so the old value no longer balances.
    kt_test::ExpectBalanced(r, {{"REYNO_(1)", "1e5"}, {"RELRUF", "1e-4"}, {"FTP_(1)", "0.018513866"}},
                            {{"KT_Eqn216[1]", 0, {{"REYNO_(1)", "1e4"}}}}, 1e-9);
    kt::ClearRoutines();
}

// The aggregates: the mole fractions and component holdups of point 1 or of the iterator's point.
TEST(PipeInt, AggregatesSumThePointsComponents)
{
    ModelRun r = Pipe({{"NPTS", "2"}}, {"A", "B", "C"});
    ASSERT_TRUE(r.ok()) << r.error;
    // The sums differ between the points and between fractions and holdups, so reading the wrong
    // point or member shows: 0.875 and 6 at point 1, 0.75 and 15 at point 2.
    r.Values({{"Z_(1,\"A\")", "0.25"}, {"Z_(1,\"B\")", "0.5"}, {"Z_(1,\"C\")", "0.125"}, {"Z_(2,\"A\")", "0.75"},
              {"Z_(2,\"B\")", "0"}, {"Z_(2,\"C\")", "0"}, {"MC_(1,\"A\")", "1"}, {"MC_(1,\"B\")", "2"}, {"MC_(1,\"C\")", "3"},
              {"MC_(2,\"A\")", "4"}, {"MC_(2,\"B\")", "5"}, {"MC_(2,\"C\")", "6"}});
    auto* m = Of(r);
    EXPECT_DOUBLE_EQ(m->Sigma200499368(), 0.875);
    EXPECT_DOUBLE_EQ(m->Sigma200502272(), 6);
    const KT_IntSetValue points(1, 2);
    // The iterator starts before the first member, so two calls of Next bring it to point 2. The
    // set is a named variable and outlives the iterator.
    KT_IntegerSetIter i(points);
    ASSERT_TRUE(i.Next());
    ASSERT_TRUE(i.Next());
    EXPECT_DOUBLE_EQ(m->Sigma200500680(i), 0.75);
    EXPECT_DOUBLE_EQ(m->Sigma200503632(i), 15);
    // Without components there is nothing to add and both kinds of sum must give zero. The
    // iterator still stands at point 2 and is used again for the second model.
    ModelRun empty = Pipe({{"NPTS", "2"}}, {});
    EXPECT_EQ(Of(empty)->Sigma200499368(), 0.0);
    EXPECT_EQ(Of(empty)->Sigma200503632(i), 0.0);
}

}  // namespace
