// Every integer a class holds, given at the ends of the int range: the run lists its model and
// ends as the host would end it (0, a refused size or a failed pass), and nothing it computes
// from the value overflows (the sanitizer build stops on that).
#include "kt_journal.h"
#include "kt_runtime.h"
#include "ktsim.h"
#include "model_classes.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

const char* const kExtremes[] = {"2147483647", "2147483646", "-2147483648", "-2147483647"};

// A class run as the host runs it: over components A and B where it has a component list.
struct HostRun {
    kt::sim::Run run;
    std::string error;
    HostRun(const std::string& model, const kt::sim::Options& given) : run(kt::sim::LinkedFactory(model), model)
    {
        kt::sim::Options o = given;
        o.components = {"A", "B"};
        o.haveComponents = run.Model() && run.Model()->ComponentListName();
        if (run.Model() && run.Apply(o, error)) run.Execute(o.level, o.context, &error);
    }

    // What the runtime refused to allocate, each once.
    std::set<std::string> Refusals() const
    {
        std::set<std::string> out;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.text.find("allocation failed") != std::string::npos)
                out.insert(e.text);
        return out;
    }
    // The host's exit status: 3 for a size refused, 4 for a pass that failed, else 0.
    int Status() const
    {
        if (!Refusals().empty() || kt::JournalFull()) return 3;
        for (const kt::sim::ModelRun& r : run.Models())
            if (r.countResult < 0 || r.symbolicResult < 0) return 4;
        return 0;
    }
    // The causes the journal gives for the passes: what they looked for and did not find.
    std::string Misses() const
    {
        std::string out;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.phase != kt::Phase::Assign) out += e.text + "\n";
        return out;
    }
};

// Whether a class is one the table runs alone.
bool Listed(const std::string& name)
{
    for (const char* model : kt::test::kModelClasses)
        if (name == model) return true;
    return false;
}

// The integer parameters a class holds in its default configuration, once its assignments ran:
// its own, its sub-models' and its ports', the globals and externals it reads, one element
// standing for each array of them. An element of an array of models whose class the table runs
// alone has its rows there.
std::vector<std::string> IntegerPaths(const std::string& model)
{
    HostRun r(model, {});
    std::vector<std::string> out;
    std::set<std::string> arrays;
    std::vector<std::string> alone;
    std::set<const KT_Containable*> targets;
    if (!r.run.Model()) return out;
    kt::sim::Walk(r.run.Model(), [&](KT_Containable* obj) {
        std::string path = kt::sim::PathOf(obj, r.run.Model());
        if (auto* m = dynamic_cast<KT_ModelType*>(obj); m && !path.empty() && path.back() == ')') {
            std::string id = m->KT_DefaultDESCRIPTION();
            if (id.rfind("Model ", 0) == 0 && Listed(id.substr(6, id.find('\t') - 6))) alone.push_back(path + ".");
        }
        // Globals and externals too, through their links: each property once.
        auto* target = dynamic_cast<KT_INTEGERPARAMETER*>(kt::sim::ValueTargetOf(obj));
        if (!target || !targets.insert(target).second) return;
        for (const std::string& prefix : alone)
            if (path.rfind(prefix, 0) == 0) return;
        std::string shape;
        for (size_t i = 0, depth = 0; i < path.size(); ++i) {
            depth += path[i] == '(';
            if (depth == 0) shape += path[i];
            depth -= path[i] == ')';
        }
        if (arrays.insert(shape).second) out.push_back(path);
    });
    return out;
}

// Sizes no default configuration nears: what an extreme value asks for is refused at once
// rather than built up to the runtime's own ceiling first.
class ExtremeSizes : public ::testing::Test {
protected:
    void SetUp() override { kt::SetSizeCeiling(20000); }
    void TearDown() override { kt::SetSizeCeiling(0); }
};

TEST_F(ExtremeSizes, EveryIntegerOfEveryClassAtTheEndsOfTheRangeListsAndEndsAsTheHostWould)
{
    size_t runs = 0;
    for (const char* model : kt::test::kModelClasses) {
        for (const std::string& path : IntegerPaths(model)) {
            for (const char* value : kExtremes) {
                kt::sim::Options o;
                o.sets = {{path, value}};
                HostRun r(model, o);
                ++runs;
                const std::string what = std::string(model) + " " + path + "=" + value;
                ASSERT_NE(r.run.Model(), nullptr) << what;
                EXPECT_EQ(r.error, "") << what;
                EXPECT_EQ(r.run.Listing().rfind("model " + std::string(model) + " ", 0), 0u) << what;
            }
        }
    }
    EXPECT_GT(runs, 4 * std::size(kt::test::kModelClasses));
}

// Sizes whose arithmetic once wrapped: each is refused at the size given or fails its pass at
// an element that cannot exist, never at a wrapped one.
struct EdgeCase {
    const char* model;
    std::vector<std::pair<std::string, std::string>> sets;
    int status;
    std::vector<std::string> refused;  // starts of the refusals, all of them
    std::vector<std::string> present;  // in the listing or the passes' misses
    std::vector<std::string> absent;
};

TEST_F(ExtremeSizes, SizesPastTheRangeAreRefusedAsGivenAndNoneWraps)
{
    const EdgeCase cases[] = {
        {"COMPRINTEGRATION", {{"NINTERVALS", "2147483647"}}, 3,
         {"KT_PFLASH2W_SET2 := set of 2147483646 ", "KT_PFLASH2_SET2 := set of 2147483646 ",
          "KT_PFLASH3_SET2 := set of 2147483646 ", "KT_PVAP_SET2 := set of 2147483646 ", "NINTVL := set of 2147483647 ",
          "NPOINTS := set of 2147483647 "},
         {},
         {}},
        // The node count past the range: as many nodes as the runtime can name, never fewer.
        {"TUBRX_COOLANT", {{"NPTS", "2147483647"}}, 3,
         {"KT_PVAP_SET1 := set of 2147483648 ", "NPOINTS := set of 2147483647 ", "NRANGE := set of 2147483648 "},
         {"NEND.VALUE := 2147483647 integer"},
         {}},
        {"TUBRX_COOLANT", {{"NPTS", "-2147483648"}}, 3,
         {"KT_PFLASH2_SET1 := set of 2147483648 ", "KT_PFLASH3_SET1 := set of 2147483648 ",
          "KT_PLIQ_SET1 := set of 2147483648 "},
         {"NEND.VALUE := -2147483647 integer", "NPOINTS := {} set", "NRANGE := {} set"},
         {}},
        {"TUBRX_COOLANT", {{"NPTS", "3"}, {"CTYPE", "Counter-Cool"}, {"NEND", "-2147483648"}}, 4, {},
         {"no element (-2147483648)"},
         {"2147483647"}},
        {"DOMAINREV", {{"NUMPOLYPOINTS", "2147483647"}}, 3,
         {"INTERIOR := set of 2147483646 ", "KT_POLYPOINT_SET1 := set of 2147483647 ",
          "KT_VALUE_SET1 := set of 2147483648 ", "SECTION(1).INTERIORNODES := set of 2147483646 "},
         {},
         {}},
        // Fewer stages than none: no stage at all, and the passes miss the one they need.
        {"STRIPPER", {{"NSTAGE", "-2147483648"}, {"REBOILERTYPE", "Kettle"}}, 4, {},
         {"STAGES := {} set", "no element (-2147483648)"},
         {"2147483647"}},
        {"STRIPPER", {{"NSTAGE", "-2147483648"}}, 4, {},
         {"STAGES := {} set", "no element (-2147483648)"},
         {"2147483647"}},
    };
    for (const EdgeCase& c : cases) {
        kt::sim::Options o;
        o.sets = c.sets;
        HostRun r(c.model, o);
        const std::string what = std::string(c.model) + " " + c.sets.front().first + "=" + c.sets.front().second;
        ASSERT_EQ(r.error, "") << what;
        EXPECT_EQ(r.Status(), c.status) << what;
        std::vector<std::string> refused;
        for (const std::string& text : r.Refusals()) refused.push_back(text.substr(0, text.find("elements")));
        EXPECT_EQ(refused, c.refused) << what;
        const std::string text = r.run.Listing() + r.Misses();
        for (const std::string& s : c.present) EXPECT_NE(text.find(s), std::string::npos) << what << ": " << s;
        for (const std::string& s : c.absent) EXPECT_EQ(text.find(s), std::string::npos) << what << ": " << s;
    }
}

}  // namespace
