// The relief valve up to its equations: conformance over its options, its declarations, which
// sub-models its rules create, its assignments, option types, identity and aggregate members.
#include "../junction/tee_fixture.h"
#include "psv_base.h"

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace {

using Pairs = kt_test::Pairs;
using tee_test::PolymerList;
using tee_test::TeeCase;
using tee_test::With;
using Names = std::set<std::string>;

// Handed to both the conformance checks and the run helper, and to LinkedFactory in the allocation
// test, so the string must be the registered name of the model that Valve() casts to.
const char* const kModel = "PSV_BASE";
const std::vector<std::string> kABC{"A", "B", "C"};
// Both switches matter together: with this pair the assignments 141 to 144 drop out, while 151
// stays. The conformance list also has a case with GLOBALRFLOW alone.
const Pairs kReverse{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}};
// Each entry of an option value ends with a double quote, so a single name is GLOBAL" and a list
// of two is ONE"TWO". Keep the closing quote when adding a value here.
const Pairs kTrueComps{{"CHEMISTRY", "GLOBAL\""}, {"TRUE-COMP", "Yes\""}};
const Pairs kPolymer{{"POLYMER_IN_FEED", "Yes"}};
// "No" asks for a static inlet pressure, which also brings in the sub-models whose names end in IN
// (PFLASH3IN, PEFLASH2IN, PVAPIN). STAGCALC then selects the separate stagnation model FHEMS_STAG
// instead of the shortcut.
const Pairs kStagSimpson{{"INLETSTAGPRESSURE", "No"}, {"STAGCALC", "Ideal HEM (Simpson)"}};
// Parallel to kMethodArrays: the entry at index i here selects the sub-model array at index i
// there, for example "Diener" at 6 and FDIENER at 6. SubModelsByOptions walks both with the size
// of this one, so add, remove or reorder entries in the two together.
const char* const kMethods[] = {"Incompressible Fluid", "Compressible Fluid", "Schmidt-Westphal",
                                "Henry-Fauske Frozen", "Ideal HEM (DIERS)",  "Ideal HEM (Simpson)",
                                "Diener",              "Leung-Grolmes"};
const char* const kMethodArrays[] = {"FSIMPLE", "FVAP", "FSW", "FHFF", "FHEMD", "FHEMS", "FDIENER", "FSC"};

// The cast is unchecked, so the run must have been made for kModel. The reference points at the
// run's own model; callers keep the run in a local variable for as long as they use it.
KT_PSV_BASE& Valve(const kt_test::ModelRun& r) { return *static_cast<KT_PSV_BASE*>(r.model()); }

// Builds the parameter list for the conformance suite. The fields of a case are its label,
// components, set values, options and, where given, port connections. The blocks cross only the
// options that influence one another, which keeps the number of runs down while still reaching
// each flow method in several phase settings.
std::vector<TeeCase> ConformanceCases()
{
    std::vector<TeeCase> cases;
    // Seven phase values, two inlet choices and two stagnation methods make 28 cases. The
    // lower-case "vapor-liquid" exercises matching without regard to case, and "Plasma" is a value
    // that no rule knows, so the model must still conform when no phase branch applies.
    for (const char* ph : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Vapor-Liquid-FreeWater",
                           "vapor-liquid", "Plasma"})
        for (const char* isp : {"Yes", "No"})
            for (const char* sc : {"Shortcut", "Ideal HEM (Simpson)"})
                cases.push_back({std::string(ph) + " isp " + isp + " " + sc, kABC,
                                 {{"VALIDPHASES", ph}, {"INLETSTAGPRESSURE", isp}, {"STAGCALC", sc}}, {}});
    // A copy of the valid methods, extended by one in different case and one unknown name: ten
    // methods over three phase settings give 30 cases.
    std::vector<std::string> methods(std::begin(kMethods), std::end(kMethods));
    methods.insert(methods.end(), {"ideal hem (simpson)", "Sonic Boom"});
    for (const auto& fc : methods)
        for (const char* ph : {"Vapor-Liquid", "Liquid-Only", "Vapor-Liquid-Liquid"})
            cases.push_back({fc + " " + ph, kABC, With(kStagSimpson, {{"FLOW_CALC", fc}, {"VALIDPHASES", ph}}), {}});
    // Chemistry options: none, the placeholder, one name and two, each with the true-component option.
    const Pairs chemistries[] = {{{"CHEMISTRY", "<none>\""}, {"TRUE-COMP", "Yes\""}},
                                 kTrueComps,
                                 {{"CHEMISTRY", "ONE\"TWO\""}, {"TRUE-COMP", "Yes\""}},
                                 {{"CHEMISTRY", "GLOBAL\""}, {"TRUE-COMP", "No\""}}};
    // Counts cases, not chemistries, so that labels stay distinct. Each chemistry takes 3 phases
    // times 4 methods = 12 numbers: the placeholder has 0 to 11, kTrueComps starts at 12, and the
    // last case is 47.
    int n = 0;
    for (const auto& chem : chemistries)
        for (const char* ph : {"Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid"})
            for (const char* fc : {"Ideal HEM (DIERS)", "Henry-Fauske Frozen", "Ideal HEM (Simpson)", "Diener"})
                cases.push_back({"chemistry " + std::to_string(n++) + " " + ph + " " + fc, kABC,
                                 With(kStagSimpson, {{"VALIDPHASES", ph}, {"FLOW_CALC", fc}}), chem});
    // Polymer and catalyst, the distribution on and off.
    for (const char* ph : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid"})
        for (const char* fc : {"Schmidt-Westphal", "Leung-Grolmes", "Ideal HEM (Simpson)", "Compressible Fluid"})
            cases.push_back({std::string("polymer ") + ph + " " + fc, {"A", "B"},
                             With(With(kPolymer, kStagSimpson), {{"VALIDPHASES", ph}, {"FLOW_CALC", fc}}),
                             PolymerList("2\"")});
    // Combines the two features that compete for the liquid's flashes: the polymer flashes exist
    // only on apparent components, while the options here ask for true ones.
    cases.push_back({"polymer with true components", {"A", "B"},
                     With(kPolymer, {{"VALIDPHASES", "Liquid-Only"}, {"INLETSTAGPRESSURE", "No"}}),
                     With(PolymerList(""), kTrueComps)});
    // The catalyst switch without the polymer one takes a path of its own through the assignments
    // (203 to 208), so it needs a case apart from the combined one below.
    cases.push_back({"catalyst only", {"A", "B"}, {{"CATALYST_IN_FEED", "Yes"}}, PolymerList("3\"")});
    cases.push_back({"polymer and catalyst", {"A", "B"}, With(kPolymer, {{"CATALYST_IN_FEED", "yes"}}),
                     PolymerList("2\"")});
    // With zero points the distribution is switched on but its array stays empty; 100 is also the
    // count used when NPTSMWD is not given. The lower-case "on" again tests matching without
    // regard to case.
    for (const char* points : {"0", "100"})
        cases.push_back({std::string("distribution on, points ") + points, {"A", "B"},
                         With(kPolymer, {{"DISTRIBUTION", "on"}, {"NPTSMWD", points}}), PolymerList("")});
    // Components and flow direction.
    cases.push_back({"no components", {}, {}, {}});
    // The smallest non-empty component list, where an evenly split composition puts everything on
    // one element.
    cases.push_back({"one component", {"A"}, {}, {}});
    // N2 among the components is what creates the purge sub-model PPURGE. The liquid-only case
    // below has N2 too but must come out without it.
    cases.push_back({"nitrogen", {"A", "N2", "B"}, {}, {}});
    cases.push_back({"nitrogen liquid", {"A", "N2"}, {{"VALIDPHASES", "Liquid-Only"}}, {}});
    cases.push_back({"reverse flow", kABC, kReverse, {}});
    cases.push_back({"reverse flow support only", kABC, {{"GLOBALRFLOW", "true"}}, {}});
    // The fifth field connects the inlet port to a stream. A connected port leaves some of its
    // reverse-flow values to the stream, so different assignments run than for an open port.
    cases.push_back({"connected feed", kABC, {}, {}, {{"IN_F", {"S1"}}}});
    cases.push_back({"disconnected", kABC, {{"FLOW_CONNECTED", "Disconnected"}}, {}});
    return cases;
}

// Holds no state: the parameter carries the whole configuration, and each test makes its own runs
// from it.
class PsvBaseConformance : public ::testing::TestWithParam<TeeCase> {};

TEST_P(PsvBaseConformance, PassesAgreeAndNothingLeaks) { tee_test::ExpectConforms(kModel, GetParam()); }

// The label becomes part of the test name. GoogleTest rejects duplicate parameter names within a
// suite, so two labels must remain different after TestNameOf has converted them.
INSTANTIATE_TEST_SUITE_P(Configurations, PsvBaseConformance, ::testing::ValuesIn(ConformanceCases()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// ---- declarations -----------------------------------------------------------------------------

struct Declared {
    std::string name, desc;
    // Direction code of a declaration: 4 for the inlet port, 8 for the outlet port, 0 for
    // everything that is not a port.
    int dir;
};
// Reads the global journal in the order of its events, so an index into the result is the position
// in the model's declaration table. The comparison with m keeps out the declarations that other
// models, such as sub-models, write to the same journal.
std::vector<Declared> DeclaredBy(const KT_ModelType* m)
{
    std::vector<Declared> out;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Declare && e.model == m) out.push_back({e.text, e.extra().text2, e.a});
    return out;
}

TEST(PsvBaseDeclarations, TableOrderDirectionsAndSetsBeforeTheirArrays)
{
    auto r = tee_test::Run(kModel, {"defaults", kABC, {}, {}});
    ASSERT_TRUE(r->ok()) << r->error;
    const auto items = DeclaredBy(r->model());
    // Has to stop the test on failure, because the table below indexes up to 239 without a further
    // bounds check.
    ASSERT_EQ(items.size(), 240u);
    const struct {
        size_t at;
        const char* name;
        const char* desc;
    } fixed[] = {{0, "ATTSET", ""},
                 {4, "DISTRIBUTION", "Switch for Polymer MWD"},
                 {23, "ZMOM_SCALE", ""},
                 {24, "VALIDPHASES", "Valid phases"},
                 {26, "FLOW_CALC", "Flow calculation method"},
                 {36, "FLOWPHASE", ""},
                 {65, "Z_OUT", "Outler mixture mole fraction"},
                 {148, "FIN", ""},
                 {149, "IN_F", "Feed (Required)"},
                 {150, "OUT_P", "Product (Required)"},
                 {161, "CHEMISTRYNAME", "Name of the Global Structure of Electrolyte Chemistry Information"},
                 {162, "KT_PVAPIN_SET1", ""},
                 {163, "PVAPIN", ""},
                 {216, "KT_FHEMS_STAG_SET1", ""},
                 {217, "FHEMS_STAG", ""},
                 {218, "CATALYST_IN_FEED", "Yes if feed stream contains any ZN catalyst"},
                 {237, "RSET", ""},
                 {238, "KT_RARRAY_SET1", ""},
                 {239, "RARRAY", ""}};
    // Spot checks at known positions. Inserting or removing one declaration shifts all that
    // follow, so the entries spread over the table catch a change of order between them as well.
    for (const auto& f : fixed) {
        EXPECT_EQ(items[f.at].name, f.name) << f.at;
        EXPECT_EQ(items[f.at].desc, f.desc) << f.name;
    }
    int sets = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& n = items[i].name;
        EXPECT_EQ(items[i].dir, n == "IN_F" ? 4 : n == "OUT_P" ? 8 : 0) << n;
        // Picks names of the form KT_x_SET1. The prefix and suffix take 3 + 5 = 8 characters, so a
        // size above 8 leaves at least one for x and keeps the substr position from wrapping below
        // zero.
        if (n.rfind("KT_", 0) == 0 && n.size() > 8 && n.substr(n.size() - 5) == "_SET1") {
            ++sets;
            ASSERT_LT(i + 1, items.size());
            // An array's index set must be declared directly before the array: KT_PVAPIN_SET1 at
            // 162 is followed by PVAPIN at 163. The check above ensures that a set in last place
            // fails instead of reading past the end.
            EXPECT_EQ("KT_" + items[i + 1].name + "_SET1", n);
        }
    }
    // Equals the number of index-set ordinals from 25 to 53 that IndexSetsInBothPasses expects, so
    // a new sub-model array changes both tests.
    EXPECT_EQ(sets, 29);
    const std::string listing = r->run->Listing();
    // The newlines at both ends make the search match a whole line, so an extra attribute after
    // hostport=1 would fail the test.
    EXPECT_NE(listing.find("\ndeclare IN_F port dir=4 desc=\"Feed (Required)\" hostport=1\n"), std::string::npos);
    EXPECT_NE(listing.find("\ndeclare OUT_P port dir=8 desc=\"Product (Required)\" hostport=1\n"), std::string::npos);
}

// ---- which sub-models exist -------------------------------------------------------------------

// The sets a pass of the top model's index sets made 1..1 (or larger), by name.
Names NonEmptySets(const std::string& listing, int pass)
{
    Names out;
    std::istringstream in(listing);
    // Captures the pass, the set's name and its contents. regex_match needs the full line to fit,
    // so other listing lines are passed over.
    const std::regex line("^indexset #[0-9]+ pass=([01]) (\\S+) := (.*)$");
    for (std::string l; std::getline(in, l);) {
        // The listing goes on with the sub-models, whose own index sets must not be mixed in. A
        // heading met before anything was collected does not end the scan, which lets the top
        // model's own heading through.
        if (l.rfind("model ", 0) == 0 && !out.empty()) break;
        std::smatch m;
        if (std::regex_match(l, m, line) && std::stoi(m[1]) == pass && m[3] != "{}") {
            std::string set = m[2];
            // Strips KT_ from the front and _SET1 from the back: KT_PFLASH2_SET1 has 15
            // characters, and 15 - 8 = 7 of them from position 3 give PFLASH2. This relies on
            // index sets being named in that form.
            out.insert(set.substr(3, set.size() - 8));
        }
    }
    return out;
}

TEST(PsvBaseRules, SubModelsByOptions)
{
    // The expected names are the complete set, so a sub-model too many fails just like one too
    // few. Notable rows: an unknown method leaves the flashes but no method, free water leaves the
    // method but no flashes, and three phases use the PFLASH3 models even when true components are
    // requested.
    const struct {
        const char* what;
        std::vector<std::string> comps;
        Pairs sets, options;
        Names expected;
    } cases[] = {
        {"defaults", kABC, {}, {}, {"PFLASH2", "PFLASH2O", "FSIMPLE"}},
        {"nitrogen", {"A", "N2"}, {}, {}, {"PFLASH2", "PFLASH2O", "FSIMPLE", "PPURGE"}},
        {"no purge for a liquid", {"A", "N2"}, {{"VALIDPHASES", "Liquid-Only"}}, {}, {"PLIQ", "PLIQO", "FSIMPLE"}},
        {"three phases with Simpson stagnation", kABC, With(kStagSimpson, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}),
         kTrueComps, {"PFLASH3IN", "PFLASH3", "PFLASH3O", "FSIMPLE", "FHEMS_STAG"}},
        {"three phases, shortcut stagnation", kABC, {{"VALIDPHASES", "Vapor-Liquid-Liquid"}, {"INLETSTAGPRESSURE", "No"}},
         {}, {"PFLASH3IN", "PFLASH3", "PFLASH3O", "FSIMPLE"}},
        {"liquid on true components", kABC, {{"VALIDPHASES", "Liquid-Only"}, {"INLETSTAGPRESSURE", "No"}}, kTrueComps,
         {"PELIQIN", "PELIQ", "PELIQO", "FSIMPLE"}},
        {"two phases on true components", kABC, kStagSimpson, kTrueComps,
         {"PEFLASH2IN", "PEFLASH2", "PEFLASH2O", "FSIMPLE", "FHEMS_STAG"}},
        {"placeholder chemistry", kABC, {}, {{"CHEMISTRY", "<none>\""}, {"TRUE-COMP", "Yes\""}},
         {"PFLASH2", "PFLASH2O", "FSIMPLE"}},
        {"vapour with static inlet", kABC, {{"VALIDPHASES", "Vapor-Only"}, {"INLETSTAGPRESSURE", "no"}}, {},
         {"PVAPIN", "PVAP", "PVAPO", "FSIMPLE"}},
        {"free water", kABC, {{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}, {}, {"FSIMPLE"}},
        {"method in other case", kABC, {{"FLOW_CALC", "ideal HEM (SIMPSON)"}}, {}, {"PFLASH2", "PFLASH2O", "FHEMS"}},
        {"unknown method", kABC, {{"FLOW_CALC", "Sonic Boom"}}, {}, {"PFLASH2", "PFLASH2O"}},
        {"distribution", kABC, With(kPolymer, {{"DISTRIBUTION", "On"}}), {}, {"PFLASH2", "PFLASH2O", "FSIMPLE", "RARRAY"}},
        {"distribution without points", kABC, With(kPolymer, {{"DISTRIBUTION", "On"}, {"NPTSMWD", "0"}}), {},
         {"PFLASH2", "PFLASH2O", "FSIMPLE"}},
        {"distribution without polymer", kABC, {{"DISTRIBUTION", "On"}}, {}, {"PFLASH2", "PFLASH2O", "FSIMPLE"}},
    };
    for (const auto& c : cases) {
        auto r = tee_test::Run(kModel, {c.what, c.comps, c.sets, c.options});
        ASSERT_TRUE(r->ok()) << r->error;
        // Pass 1 is the one to compare, as it sees the option values that the assignments have
        // made.
        EXPECT_EQ(NonEmptySets(r->run->Listing(), 1), c.expected) << c.what;
    }
    // Runs the defaults with one method changed at a time. The flashes stay the same and exactly
    // one method array is filled, the one at the same index in kMethodArrays.
    for (size_t i = 0; i < std::size(kMethods); ++i) {
        auto r = tee_test::Run(kModel, {kMethods[i], kABC, {{"FLOW_CALC", kMethods[i]}}, {}});
        EXPECT_EQ(NonEmptySets(r->run->Listing(), 1), (Names{"PFLASH2", "PFLASH2O", kMethodArrays[i]})) << kMethods[i];
        EXPECT_EQ(r->problems(), "") << kMethods[i];
    }
    auto on = tee_test::Run(kModel, {"points", kABC, With(kPolymer, {{"DISTRIBUTION", "On"}}), {}});
    // The array has one element for each point, including points whose truncated values coincide;
    // the set of distinct values is smaller, as DistributionGrid shows.
    EXPECT_EQ(Valve(*on).KT_RARRAY_SET1.v().SetSize(), 100);
}

// Ordinals 25 to 53 in both passes, in order; the options before pass 0 are the defaults, so pass
// 0 still sees "INLETSTAGPRESSURE" unassigned and pass 1 the assigned "Yes".
TEST(PsvBaseRules, IndexSetsInBothPasses)
{
    auto r = tee_test::Run(kModel, {"defaults", kABC, {}, {}});
    std::vector<int> pass0, pass1;
    std::istringstream in(r->run->Listing());
    const std::regex line("^indexset #([0-9]+) pass=([01]) .*");
    for (std::string l; std::getline(in, l);) {
        // Leaves the loop at the next model's heading, once the top model's pass 0 has been seen,
        // because sub-models number their own index sets too.
        if (l.rfind("model ", 0) == 0 && !pass0.empty()) break;
        std::smatch m;
        if (std::regex_match(l, m, line)) (m[2] == "0" ? pass0 : pass1).push_back(std::stoi(m[1]));
    }
    std::vector<int> expected;
    for (int n = 25; n <= 53; ++n) expected.push_back(n);
    // Comparing whole vectors checks order and completeness at once: a rule that is skipped,
    // repeated or moved in either pass makes the lists differ.
    EXPECT_EQ(pass0, expected);
    EXPECT_EQ(pass1, expected);
}

// ---- assignments ------------------------------------------------------------------------------

struct OrdinalCase {
    const char* what;
    Pairs sets, options;
    // An ordinal in neither list is not checked, so a case names just those that tell its branch
    // from the neighbouring ones.
    std::vector<int> present, absent;
    // The default initializer lets the rows that connect nothing leave this field out.
    std::vector<std::pair<std::string, std::vector<std::string>>> connections{};
};

// The top model's assignment ordinals that each run made, and those it did not.
void ExpectOrdinals(const std::vector<std::string>& comps, const std::vector<OrdinalCase>& cases)
{
    // A failed run ends the helper at its ASSERT, so the later cases of that table are not tried.
    // Each case must also end without reported problems, not just with the right ordinals.
    for (const auto& c : cases) {
        auto r = tee_test::Run(kModel, {c.what, comps, c.sets, c.options, c.connections});
        ASSERT_TRUE(r->ok()) << r->error;
        auto ords = kt_test::AssignmentOrdinals(r->run->Listing());
        auto has = [&](int o) { return std::find(ords.begin(), ords.end(), o) != ords.end(); };
        for (int o : c.present) EXPECT_TRUE(has(o)) << c.what << " #" << o;
        for (int o : c.absent) EXPECT_FALSE(has(o)) << c.what << " #" << o;
        EXPECT_EQ(r->problems(), "") << c.what;
    }
}

TEST(PsvBaseAssignments, OrdinalsPerConfiguration)
{
    // Many ordinals are alternatives, and the rows check both sides. Vapour only takes 149, liquid
    // only 150 and the default phases 151; a connected flow takes 170 and a disconnected one 171;
    // apparent components take 114 and true ones 113. The lower-case "leung-grolmes" shows that a
    // method is matched without regard to case here too.
    ExpectOrdinals(kABC, {
        {"defaults", {}, {}, {54, 66, 67, 94, 95, 109, 114, 141, 144, 151, 170, 172, 195}, {113, 145, 149, 171, 196}},
        {"reverse flow, pressure driven", kReverse, {}, {151}, {141, 142, 143, 144}},
        // A connected feed's reverse state is fixed only where it is matched.
        {"connected feed, temperature matched", {{"IN_F.TREV.ISMATCHED", "true"}, {"IN_F.AVREV.ISMATCHED", "false"}},
         {}, {141, 144, 145}, {147}, {{"IN_F", {"S1"}}}},
        {"connected feed, reverse flow", With(kReverse, {{"IN_F.TREV.ISMATCHED", "true"}}), {}, {}, {143, 145},
         {{"IN_F", {"S1"}}}},
        {"vapour only", {{"VALIDPHASES", "Vapor-Only"}}, {}, {149}, {150, 151}},
        {"liquid only", {{"VALIDPHASES", "Liquid-Only"}}, {}, {150}, {149, 151}},
        {"disconnected", {{"FLOW_CONNECTED", "Disconnected"}}, {}, {171}, {170}},
        {"compressible", {{"FLOW_CALC", "Compressible Fluid"}}, {}, {}, {155, 156, 158, 161, 164, 167, 169}},
        {"Schmidt-Westphal", {{"FLOW_CALC", "Schmidt-Westphal"}}, {}, {155}, {158, 169}},
        {"Leung-Grolmes", {{"FLOW_CALC", "leung-grolmes"}}, {}, {169}, {155}},
        {"Diener without true components", {{"FLOW_CALC", "Diener"}}, {}, {167, 168}, {165, 166}},
        {"Diener on true components", {{"FLOW_CALC", "Diener"}}, kTrueComps, {113, 165, 166, 167, 168}, {114}},
        {"DIERS on true components", {{"FLOW_CALC", "Ideal HEM (DIERS)"}}, kTrueComps, {156, 157, 158}, {159}},
        {"Henry-Fauske", {{"FLOW_CALC", "Henry-Fauske Frozen"}}, {}, {161}, {159, 160}},
        {"Simpson stagnation on true components", kStagSimpson, kTrueComps,
         {120, 121, 122, 123, 124, 130, 134, 138, 139, 140, 152, 153, 154}, {115, 125, 135}},
        {"liquid on true components", {{"VALIDPHASES", "Liquid-Only"}, {"INLETSTAGPRESSURE", "No"}}, kTrueComps,
         {115, 116, 117, 118, 119, 125, 129, 135, 136, 137}, {120, 130, 138, 152}},
        {"three phases keep apparent components", {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, kTrueComps, {114},
         {113, 115, 120, 125, 130, 135, 138}},
    });
    // With the defaults pass 0 ends after the distribution's points.
    auto r = tee_test::Run(kModel, {"defaults", kABC, {}, {}});
    auto ords = kt_test::AssignmentOrdinals(r->run->Listing());
    // The assignments from 196 up belong to the polymer and catalyst branches, so a plain
    // configuration must stop at 195. BaseStatusIsReturned relies on this being the last one.
    EXPECT_EQ(*std::max_element(ords.begin(), ords.end()), 195);
}

// The ports' polymer and catalyst sets and the sub-models' polymer switches.
TEST(PsvBaseAssignments, PolymerPaths)
{
    // A catalyst alone runs 203 to 208 and skips 196 and 209, which the two-phase polymer case
    // makes instead. The phase and inlet options then decide which flashes take the polymer
    // switch. The last two rows differ only in kTrueComps: with it 218, 219 and 224 to 227 vanish,
    // without it they are all made.
    ExpectOrdinals({"A", "B"}, {
        {"catalyst only", {{"CATALYST_IN_FEED", "Yes"}}, PolymerList("2\""), {203, 204, 205, 206, 207, 208},
         {196, 209}},
        {"polymer, two phases", With(kPolymer, {{"FLOW_CALC", "Schmidt-Westphal"}}), PolymerList("2\""),
         {196, 202, 209, 217, 228, 229, 230, 231, 238, 239}, {203, 206, 218, 220, 224, 236, 248}},
        {"polymer, vapour only", With(kPolymer, {{"VALIDPHASES", "Vapor-Only"}, {"FLOW_CALC", "Leung-Grolmes"}}),
         PolymerList(""), {209, 246, 247}, {218, 220, 222, 224, 228, 232, 248}},
        {"polymer, static inlet, three phases, Simpson stagnation",
         With(With(kPolymer, kStagSimpson), {{"VALIDPHASES", "Vapor-Liquid-Liquid"}}), PolymerList(""),
         {222, 223, 232, 233, 234, 235, 248, 249}, {218, 220, 228}},
        // The liquid's polymer flashes exist only on apparent components: the chain moves on.
        {"polymer, liquid on true components", With(kPolymer, {{"VALIDPHASES", "Liquid-Only"}, {"INLETSTAGPRESSURE", "No"}}),
         With(PolymerList(""), kTrueComps), {209, 217}, {218, 219, 224, 225, 226, 227}},
        {"polymer, liquid", With(kPolymer, {{"VALIDPHASES", "Liquid-Only"}, {"INLETSTAGPRESSURE", "No"}}),
         PolymerList(""), {218, 219, 224, 225, 226, 227}, {220, 228}},
    });
}

TEST(PsvBaseAssignments, ValuesTheyLeave)
{
    // No sets or options are given, so the values checked first are the ones the model's own
    // assignments leave.
    auto r = tee_test::Run(kModel, {"three", kABC, {}, {}});
    auto& m = Valve(*r);
    // The compositions start out evenly split, 1/N for each component: three components give 1/3
    // in all eight arrays.
    for (auto* array : {&m.Z, &m.Z_OUT, &m.X, &m.X1, &m.X2, &m.Y, &m.Z_PURGE, &m.Z_TRACE})
        for (const char* c : {"A", "B", "C"}) EXPECT_DOUBLE_EQ(kt::at(*array, c)->v(), 1.0 / 3) << c;
    EXPECT_STREQ(m.TRUECOMPS.v(), "No");
    EXPECT_STREQ(m.STAGCALC.v(), "Shortcut");
    EXPECT_STREQ(m.FLOW_CALC.v(), "Incompressible Fluid");
    EXPECT_DOUBLE_EQ(m.D0.v(), 0.125);
    EXPECT_DOUBLE_EQ(m.T_PURGE.v(), 25);

    // Two chemistry names: the later one names the structure.
    auto two = tee_test::Run(kModel, {"two chemistries", kABC, {}, {{"CHEMISTRY", "FIRST\"SECOND\""}, {"TRUE-COMP", "Yes\""}}});
    // The identifier is "Chemistry." followed by the last name in the list: from FIRST"SECOND"
    // comes Chemistry.SECOND. The listing line below shows the same text assigned to
    // CHEMISTRYNAME.
    EXPECT_STREQ(Valve(*two).CHEMID.v(), "Chemistry.SECOND");
    EXPECT_STREQ(Valve(*two).TRUECOMPS.v(), "Yes");
    EXPECT_NE(two->run->Listing().find("\nassign #111 CHEMISTRYNAME := \"Chemistry.SECOND\" text"), std::string::npos);

    // Only the selected attributes take a scale.
    auto scales = tee_test::Run(kModel, {"two scales", {"A"}, kPolymer, {{"POLY-ATT", "SMOM\"ZMOM\""}}});
    auto& s = Valve(*scales);
    // POLY-ATT names two attributes, so there are two scale elements, 0.001 for ZMOM and 1 for
    // SMOM.
    EXPECT_EQ(s.POLSCALES.ElementCount(), 2);
    EXPECT_DOUBLE_EQ(kt::at(s.POLSCALES, "ZMOM")->v(), 0.001);
    EXPECT_DOUBLE_EQ(kt::at(s.POLSCALES, "SMOM")->v(), 1.0);
    auto ords = kt_test::AssignmentOrdinals(scales->run->Listing());
    // The scale assignments address one attribute each. Those for attributes that were not
    // selected must not run at all, while 187 and 189 run exactly once.
    for (int o : {188, 190, 191, 192}) EXPECT_EQ(std::count(ords.begin(), ords.end(), o), 0) << o;
    for (int o : {187, 189}) EXPECT_EQ(std::count(ords.begin(), ords.end(), o), 1) << o;
}

// 10^(i / 20) truncated with the defaults U = 100000, N = 100.
TEST(PsvBaseAssignments, DistributionGrid)
{
    auto r = tee_test::Run(kModel, {"grid", {"A"}, With(kPolymer, {{"DISTRIBUTION", "On"}}), PolymerList("")});
    auto& m = Valve(*r);
    // The exponent is i * log10(100000) / 100 = i / 20. Point 6 gives 10^0.3 = 1.995, cut to 1,
    // and point 19 gives 10^0.95 = 8.91, cut to 8. These two would differ if the values were
    // rounded instead.
    const std::map<int, int> points{{1, 1}, {6, 1}, {19, 8}, {20, 10}, {40, 100}, {100, 100000}};
    for (auto [i, value] : points) EXPECT_EQ(kt::at(m.RARRAY, i)->v(), value) << i;
    // A set drops repeated values. The first 20 points truncate to nine distinct numbers (1 to 8,
    // and 10); from there on neighbours lie more than 1 apart, so the other 80 are all different,
    // and 9 + 80 = 89. Both ports must carry the same set.
    EXPECT_EQ(m.RSET.v().SetSize(), 89);
    EXPECT_EQ(m.IN_F.RSET.v().SetSize(), 89);
    EXPECT_EQ(m.OUT_P.RSET.v().SetSize(), 89);
    EXPECT_EQ(r->problems(), "");
}

// The base's negative status comes back, after every assignment and both passes of index sets.
TEST(PsvBaseAssignments, BaseStatusIsReturned)
{
    auto r = tee_test::Run(kModel, {"base fails", kABC, {}, {}});
    ASSERT_TRUE(r->ok()) << r->error;
    // Set only after the run has succeeded, since the result is global and would apply to that run
    // as well. Clearing the journal makes sure that the events found below come from this one
    // call.
    kt::GenericModelResults().assign = -1;
    kt::GetJournal().events.clear();
    const long status = r->model()->ExecuteAssignments(5, 7);
    // Put back straight after the call, because later tests share this global.
    kt::GenericModelResults().assign = 0;
    EXPECT_EQ(status, -1);
    bool last = false, pass1 = false;
    for (const kt::Event& e : kt::GetJournal().events) {
        // 195 is the highest assignment ordinal with the defaults, and 53 in pass 1 is the last
        // index set. Finding both shows that the negative status did not cut the work short.
        last = last || (e.kind == kt::Event::Assign && e.a == 195);
        pass1 = pass1 || (e.kind == kt::Event::IndexSet && e.a == 53 && e.extra().d == 1);
    }
    EXPECT_TRUE(last);
    EXPECT_TRUE(pass1);
}

// ---- option types, identity, aggregates -------------------------------------------------------

template <class Option>
void ExpectOption(const char* value, std::vector<std::string> valid)
{
    // Constructing with true gives the option its default value; with false it stays an empty
    // string, as checked further down.
    Option a(true), b(true);
    EXPECT_STREQ(a.v(), value);
    ASSERT_NE(a.KT_DefaultVALUE(), nullptr);
    // Two instances must hand out the same default objects, which shows that the defaults are
    // shared by the type and not made for each option.
    EXPECT_EQ(a.KT_DefaultVALUE(), b.KT_DefaultVALUE());
    EXPECT_EQ(a.KT_DefaultVALID(), b.KT_DefaultVALID());
    EXPECT_NE(static_cast<void*>(a.KT_DefaultVALID()), static_cast<void*>(a.KT_DefaultVALUE()));
    const XRValue& set = a.KT_DefaultVALID()->value;
    ASSERT_EQ(set.SetSize(), static_cast<int>(valid.size()));
    // The order counts here: the valid values are expected alphabetically, not in the order of
    // kMethods, and the default need not come first. "Incompressible Fluid" is sixth of eight.
    for (size_t i = 0; i < valid.size(); ++i) EXPECT_STREQ(set.String(static_cast<int>(i)), valid[i].c_str());
    Option unset(false);
    EXPECT_STREQ(unset.v(), "");
    // To the wrappers an option type presents itself as a plain string parameter, not under a name
    // of its own.
    EXPECT_STREQ(KT_External<Option>().ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
    EXPECT_STREQ(KT_Virtual<Option>().VirtualBaseType(), KT_STRINGPARAMETER::KT_ContainerId());
}

TEST(PsvBaseTypes, OptionDefaultsAndValidValues)
{
    ExpectOption<KT_FLOWMETHODS_PSV_BASE>("Incompressible Fluid",
                                          {"Compressible Fluid", "Diener", "Henry-Fauske Frozen", "Ideal HEM (DIERS)",
                                           "Ideal HEM (Simpson)", "Incompressible Fluid", "Leung-Grolmes",
                                           "Schmidt-Westphal"});
    ExpectOption<KT_FLASHMETHODS_PSV_BASE>("Constant Enthalpy", {"Constant Enthalpy", "Constant Entropy"});
    ExpectOption<KT_CONNECTED_PSV_BASE>("Connected", {"Connected", "Disconnected"});
    ExpectOption<KT_STAGCALCTYPE_PSV_BASE>("Shortcut", {"Ideal HEM (Simpson)", "Shortcut"});
}

TEST(PsvBaseTypes, IdentityAndWrappers)
{
    auto r = tee_test::Run(kModel, {"identity", {"A"}, {}, {}});
    auto& m = Valve(*r);
    // The comparison ignores case but needs the full identifier with its tab and version; the bare
    // "Model PSV_BASE" is refused.
    EXPECT_TRUE(m.ContainerDerivesFrom("model psv_base\tv7.2"));
    EXPECT_FALSE(m.ContainerDerivesFrom("Model PSV_BASE"));
    EXPECT_STREQ(m.KT_DefaultDESCRIPTION(), "Model PSV_BASE\tV7.2");
    // 14 characters of name, one tab and 4 of version make 19, which would expose a tab replaced
    // by several spaces.
    EXPECT_EQ(std::string(KT_PSV_BASE::KT_ContainerId()).size(), 19u);
    EXPECT_STREQ(KT_External<KT_PSV_BASE>().ExternalTypeName(), "Model PSV_BASE\tV7.2");
    EXPECT_STREQ(KT_Virtual<KT_PSV_BASE>().VirtualBaseType(), "Model PSV_BASE\tV7.2");
    // The valve itself contributes nothing here, so both calls return 0 even when given a null
    // pointer.
    EXPECT_EQ(m.Jacobian(nullptr, 0, 0), 0);
    EXPECT_EQ(m.Residuals(nullptr, 0, 0), 0);
}

// Allocation failure: the factory, each slot's default and a sub-model element give null and
// leave nothing behind.
TEST(PsvBaseTypes, AllocationFailureGivesNull)
{
    // Baseline of live allocations, compared again after the failures and after the successful
    // creation.
    long long live = kt::GetAllocStats().live;
    using Methods = KT_ARRAY_I<KT_PSV_SIMPLE, KT_PSV_SIMPLE>;
    using Flashes = KT_ARRAY_I<KT_PROPS_FLASH2_ENTR, KT_PROPS_FLASH2_ENTR>;
    // The makers return different pointer types; casting each to void* lets one table and one null
    // check serve them all.
    const std::pair<const char*, std::function<void*()>> makers[] = {
        {"factory", [] { return static_cast<void*>(kt::sim::LinkedFactory(kModel)()); }},
        {"valve slot", [] { return static_cast<void*>(KT_Virtual<KT_PSV_BASE>().NewDefaultVirtual()); }},
        {"flow method slot", [] { return static_cast<void*>(KT_Virtual<KT_FLOWMETHODS_PSV_BASE>().NewDefaultVirtual()); }},
        {"flash method slot", [] { return static_cast<void*>(KT_Virtual<KT_FLASHMETHODS_PSV_BASE>().NewDefaultVirtual()); }},
        {"connection slot", [] { return static_cast<void*>(KT_Virtual<KT_CONNECTED_PSV_BASE>().NewDefaultVirtual()); }},
        {"stagnation slot", [] { return static_cast<void*>(KT_Virtual<KT_STAGCALCTYPE_PSV_BASE>().NewDefaultVirtual()); }},
        {"method element", [] { return static_cast<void*>(Methods().NewElement()); }},
        {"flash element", [] { return static_cast<void*>(Flashes().NewElement()); }},
    };
    for (const auto& [what, make] : makers) {
        // Armed again for each maker, so that the very first allocation inside it fails and the
        // result must be null.
        kt::FailAllocationAfter(0);
        EXPECT_EQ(make(), nullptr) << what;
    }
    // Switches the failures off again; the creation below needs working allocations, as do the
    // tests that follow.
    kt::FailAllocationAfter(-1);
    EXPECT_EQ(kt::GetAllocStats().live, live);

    // The counterpart to the failures: the same slot yields a usable valve once allocation works,
    // so the nulls above came from the injected failure.
    KT_Type* made = KT_Virtual<KT_PSV_BASE>().NewDefaultVirtual();
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(static_cast<KT_PSV_BASE*>(made)->KT_DefaultDESCRIPTION(), "Model PSV_BASE\tV7.2");
    static_cast<KT_PSV_BASE*>(made)->Release();
    // Objects still held by globals would count as live, so they are dropped before the final
    // comparison.
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// A method element the runtime could not create: the assignments that address it are skipped and
// journalled, nothing else is written.
// The allocation that would create the selected method's element fails (found by failing each
// allocation of the call in turn): the assignment addressing it is skipped, and the next run of
// the assignments, over the element pass 1 created, makes it.
TEST(PsvBaseTypes, MissingElementIsSkipped)
{
    bool found = false;
    // Each attempt starts from a fresh run, because a call with a failed allocation has already
    // changed the model. Which allocation belongs to the element is not fixed in advance, so k
    // moves forward until the right one is hit.
    for (int k = 0; k < 20 && !found; ++k) {
        auto r = tee_test::Run(kModel, {"liquid", kABC, {{"VALIDPHASES", "Liquid-Only"}}, {}});
        ASSERT_TRUE(r->ok()) << r->error;
        auto& m = Valve(*r);
        std::string error;
        // Changing the method after the run means that the FSW element does not exist yet and has
        // to be created within the next ExecuteAssignments, where the failure is armed.
        ASSERT_TRUE(r->run->SetValue("FLOW_CALC", "Schmidt-Westphal", true, error)) << error;
        kt::GetJournal().events.clear();
        kt::FailAllocationAfter(k);
        const long status = m.ExecuteAssignments(5, 7);
        kt::FailAllocationAfter(-1);
        bool notCreated = false, assigned = false;
        for (const kt::Event& e : kt::GetJournal().events) {
            // The journal tells whether allocation k was the one for the element. Other failures
            // leave no "not created" entry, and the loop then tries the next k. Ordinal 155 is the
            // assignment that addresses the Schmidt-Westphal element.
            notCreated = notCreated || (e.kind == kt::Event::Missing && e.text.find("not created") != std::string::npos);
            assigned = assigned || (e.kind == kt::Event::Assign && e.a == 155);
        }
        if (!notCreated) continue;
        found = true;
        // A skipped assignment is not an error for the caller: the status remains 0.
        EXPECT_EQ(status, 0);
        EXPECT_FALSE(assigned);
        // The element is there after the call, since pass 1 of the index sets created it once
        // allocation number k had gone by, but it has not yet received its value. The second call
        // makes the missed assignment and passes on the valve's phases.
        ASSERT_NE(kt::at(m.FSW, 1), nullptr);
        m.ExecuteAssignments(5, 7);
        EXPECT_STREQ(kt::at(m.FSW, 1)->VALIDPHASES.v(), "Liquid-Only");
    }
    // Without this the test would pass without checking anything if none of the 20 attempts hit
    // the element's allocation.
    EXPECT_TRUE(found);
}

TEST(PsvBaseAggregates, SumsAndTheSharedUnion)
{
    // With no components each sum runs over an empty set and must be exactly zero, which is why
    // the comparison needs no tolerance.
    auto none = tee_test::Run(kModel, {"empty", {}, {}, {}});
    auto& e = Valve(*none);
    for (double s : {e.Sigma191787888(), e.Sigma191788656(), e.Sigma191804600(), e.Sigma191836656(),
                     e.Sigma191846376(), e.Sigma191857256(), e.Sigma191864760(), e.Sigma191931096(),
                     e.Sigma191932496()})
        EXPECT_EQ(s, 0.0);

    auto r = tee_test::Run(kModel, {"sums", {"A", "B"}, {}, {}});
    // Values that differ per component show that the sums add the elements: 0.25 + 0.5 = 0.75 for
    // Z_PURGE and 2 + 3 = 5 for GENVC.
    r->Values({{"Z_PURGE(A)", "0.25"}, {"Z_PURGE(B)", "0.5"}, {"GENVC(A)", "2"}, {"GENVC(B)", "3"}});
    EXPECT_DOUBLE_EQ(Valve(*r).Sigma191787888(), 0.75);
    EXPECT_DOUBLE_EQ(Valve(*r).Sigma191864760(), 5.0);

    // Two valves: the first's reference shows the second's points.
    auto on = tee_test::Run(kModel, {"on", {"A"}, With(kPolymer, {{"DISTRIBUTION", "On"}, {"NPTSMWD", "20"}}), {}});
    // The function returns a reference to one set shared by all valves and fills it anew on each
    // call. The size of 20 therefore has to be checked before the second valve asks for its own;
    // afterwards the same reference shows that valve's empty set. Code that needs the contents for
    // longer must copy them.
    KT_SetValue& first = Valve(*on).UnionFn124265888();
    EXPECT_EQ(first.SetSize(), 20);
    auto off = tee_test::Run(kModel, {"off", {"A"}, {}, {}});
    EXPECT_EQ(&Valve(*off).UnionFn124265888(), &first);
    EXPECT_EQ(first.SetSize(), 0);
}

}  // namespace
