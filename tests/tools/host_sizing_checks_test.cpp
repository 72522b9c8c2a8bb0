// Over every class's sensible run (the README's), what a refusal names and which current values the
// host refuses are judged by what a changed value changes, not by what the code reads:
// - each integer item given at 20,000,000 beside one other numeric item given small: every refused
//   size names the large one, and names the small one only where another value of it changes the
//   refused size or which statement gives it;
// - each numeric item's --value is refused exactly when a lock of it at another value changes a set
//   or an array of the run.
// In-process, through the harness: 20,000,000 is refused as the set is made, so each run is cheap.
#include <gtest/gtest.h>

#include "host_args.h"
#include "host_program.h"
#include "kt_journal.h"
#include "readme_classes.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

#if !defined(_WIN32) && !defined(KT_HOST_ASAN)

std::vector<std::string> Runs() { return kt_test::SensibleRuns(std::string(KT_PROJECT_ROOT) + "/README.md"); }

// A numeric item of the model's own, as a path a user writes and its value in force.
struct Item {
    std::string path;
    unsigned short type;  // as XRValue::ValueType gives it
    bool parameter;  // not a variable
    XRValue value;
};

// What one run gave: each size refused (by the name the journal gives it) with the statement that
// gave it, the user values named beside it, the sets and arrays it made, and its error.
struct Outcome {
    std::map<std::string, std::set<std::pair<long long, int>>> sizes;
    std::map<std::string, std::set<std::string>> by;  // the paths of the values named
    std::string made;              // every set's value and array's size, one a line
    std::set<std::string> givers;  // each set given in the final run with the statement that gave it
    std::string error;
    std::vector<Item> items;
    std::set<std::string> sizing;  // the current values given (--value) that the assignments read to size
};

Outcome RunOnce(const std::string& args)
{
    static const std::regex set(R"((.+) := set of ([0-9]+) elements not made: allocation failed.*)");
    static const std::regex array(R"(elements of (.+) \(([0-9]+)[ ,].*)");
    static const std::regex argument(R"((procedure argument [0-9]+) of ([0-9]+) elements not made.*)");
    Outcome o;
    const kt_test::HostArgs h = kt_test::ReadHostArgs(args);
    if (!h.error.empty()) {
        o.error = h.error;
        return o;
    }
    kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
    if (!run.Model()) {
        o.error = "no model";
        return o;
    }
    if (run.Apply(h.options, o.error)) run.Execute(h.options.level, h.options.context, &o.error);
    // As the host tells them, each alone: the run names only the first.
    for (const auto& [path, text] : h.options.values)
        if (kt::SizedFromWatched(path)) o.sizing.insert(path);
    for (const kt::Event& e : kt::GetJournal().events) {
        if (e.kind != kt::Event::Missing || e.text.find("allocation failed") == std::string::npos) continue;
        const std::string text = e.text;
        std::smatch m;
        if (!std::regex_match(text, m, set) && !std::regex_match(text, m, array) && !std::regex_match(text, m, argument))
            continue;
        const std::string name = m[1];
        o.sizes[name].insert({std::stoll(m[2].str()), e.a});
        auto& by = o.by[name];
        const std::string given = e.extended() ? std::string(e.extra().text2) : "";
        for (size_t at = 0; at < given.size();) {
            size_t end = given.find('\n', at);
            if (end == std::string::npos) end = given.size();
            by.insert(given.substr(at, given.find('=', at) - at));
            at = end + 1;
        }
    }
    const auto& events = kt::GetJournal().events;
    for (const kt::sim::ModelRun& r : run.Models())
        for (size_t i = r.assignBegin; i < r.assignEnd && i < events.size(); ++i) {
            const kt::Event& e = events[i];
            if ((e.kind == kt::Event::Assign || e.kind == kt::Event::IndexSet) && e.obj && dynamic_cast<const KT_Set*>(e.obj))
                o.givers.insert(kt::sim::PathOf(e.obj, run.Model()) + " #" + std::to_string(e.a));
        }
    kt::sim::Walk(run.Model(), [&](KT_Containable* obj) {
        if (KT_Matrix* array = obj->AsMatrix())
            o.made += kt::sim::PathOf(obj, run.Model()) + " #" + std::to_string(array->ElementCount()) + "\n";
        else if (auto* s = dynamic_cast<KT_Set*>(obj))
            o.made += kt::sim::PathOf(obj, run.Model()) + " = " + kt::sim::FormatValue(s->Raw()) + "\n";
    });
    if (KT_Container* top = run.Model()->AsContainer())
        for (KT_Containable* p : top->Properties()) {
            auto* v = dynamic_cast<KT_VarParamProp*>(p);
            const std::string path = kt::sim::PathOf(p, run.Model());
            if (!v || path.find_first_of(".($") != std::string::npos) continue;
            const unsigned short t = v->Raw().ValueType();
            if (t == XRValue::TInteger || t == XRValue::TReal || t == XRValue::TBool)
                o.items.push_back({path, t, !dynamic_cast<KT_REALVARIABLE*>(p), v->Raw()});
        }
    return o;
}

// Runs are looked up by their arguments: the alternatives of one item are asked again and again.
class Runner {
public:
    explicit Runner(std::string base) : m_base(std::move(base)) {}
    const Outcome& operator()(const std::string& more = "")
    {
        auto it = m_done.find(more);
        if (it == m_done.end()) it = m_done.emplace(more, RunOnce(m_base + more)).first;
        return it->second;
    }

private:
    std::string m_base;
    std::map<std::string, Outcome> m_done;
};

std::string Text(const Item& i)
{
    if (i.type == XRValue::TBool) return i.value.Logical() ? "true" : "false";
    if (i.type == XRValue::TInteger) return std::to_string(i.value.Integer());
    return kt::sim::FormatReal(i.value.Real());
}

// Other values an item may be given, small ones and those thresholds in the classes ask for.
std::vector<std::string> OtherValues(const Item& i, const std::string& given)
{
    std::vector<std::string> out;
    if (i.type == XRValue::TBool) out = {"true", "false"};
    else if (i.type == XRValue::TInteger) {
        const int d = i.value.Integer();
        out = {"0", "1", "2", "3", "7", "12", "-1"};
        if (d > -1000 && d < 1000) out.insert(out.begin(), {std::to_string(d + 1), std::to_string(d - 1)});
    } else {
        const double d = i.value.Real();
        out = {"0", "1", "10", "1e-12"};
        if (d != 0) out.insert(out.begin(), {kt::sim::FormatReal(2 * d), kt::sim::FormatReal(d / 2)});
    }
    std::vector<std::string> other;
    for (const std::string& v : out)
        if (v != given && std::find(other.begin(), other.end(), v) == other.end()) other.push_back(v);
    return other;
}

// Items the run itself gives: a second value of one replaces it, or conflicts with it.
bool GivenByTheRun(const std::string& run, const Item& i)
{
    for (const char* option : {"--set ", "--value "})
        for (const char* quote : {"", "'"})
            if (run.find(option + std::string(quote) + i.path + "=") != std::string::npos) return true;
    return false;
}

std::string ClassOf(const std::string& run) { return run.substr(0, run.find(' ')); }

class EveryClass : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClass, ARefusedSizeNamesTheValuesThatChangeIt)
{
    const std::string run = GetParam();
    Runner runs(run);
    const Outcome& base = runs();
    ASSERT_EQ(base.error, "");
    ASSERT_TRUE(base.sizes.empty()) << "the sensible run refuses a size";
    for (const Item& large : base.items) {
        if (large.type != XRValue::TInteger || GivenByTheRun(run, large)) continue;
        const std::string l = " --set " + large.path + "=20000000";
        auto namesLarge = [&](const Outcome& o, const std::string& with) {
            for (const auto& [name, by] : o.sizes)
                EXPECT_TRUE(o.by.at(name).count(large.path)) << name << " is not named by " << large.path << with;
        };
        const Outcome& alone = runs(l);
        namesLarge(alone, "");
        if (alone.sizes.empty()) continue;
        for (const Item& small : base.items) {
            if (&small == &large || small.type == XRValue::TBool || !small.parameter || GivenByTheRun(run, small)) continue;
            const std::string given = small.type == XRValue::TInteger ? "2" : "0.5";
            const std::string s = " --set " + small.path + "=";
            const Outcome& o = runs(l + s + given);
            namesLarge(o, " beside " + small.path + "=" + given);
            for (const auto& [name, sizes] : o.sizes) {
                if (!o.by.at(name).count(small.path)) continue;
                bool changes = false;
                for (const std::string& other : OtherValues(small, given)) {
                    const Outcome& then = runs(l + s + other);
                    const auto it = then.sizes.find(name);
                    if ((changes = it == then.sizes.end() || it->second != sizes)) break;
                }
                EXPECT_TRUE(changes) << name << " is named by " << small.path << "=" << given << " beside " << large.path
                                     << "=20000000, which no other value of it changes";
            }
        }
    }
}

// A set or an array of the run is made otherwise, or a statement that gave a set in the run gives
// it no longer: what chose it chose the set, though the value it gives be the same. One that gives
// a set only at the other value is no change of the run's: its reads are not the run's to watch.
bool Changes(const Outcome& then, const Outcome& run)
{
    return then.made != run.made || !std::includes(then.givers.begin(), then.givers.end(), run.givers.begin(), run.givers.end());
}

// Most items change nothing: they are tried a few at a time, and one by one only in a group that
// changed something (or where the group's answer disagrees with what the host does).
TEST_P(EveryClass, ACurrentValueIsRefusedWhereALockChangesTheSets)
{
    constexpr size_t kGroup = 8;
    const std::string run = GetParam();
    Runner runs(run);
    const Outcome& base = runs();
    ASSERT_EQ(base.error, "");
    std::vector<const Item*> items;
    for (const Item& i : base.items)
        if (!GivenByTheRun(run, i)) items.push_back(&i);
    auto current = [](const Item& i) { return " --value " + i.path + "=" + Text(i); };
    std::map<const Item*, bool> refused;
    std::map<const Item*, std::string> changedBy;
    std::map<const Item*, std::vector<std::string>> others;
    for (const Item* i : items) others[i] = OtherValues(*i, Text(*i));
    for (size_t g = 0; g < items.size(); g += kGroup) {
        const std::vector<const Item*> group(items.begin() + g, items.begin() + std::min(items.size(), g + kGroup));
        std::string values;
        for (const Item* i : group) values += current(*i);
        const Outcome& given = runs(values);
        for (const Item* i : group) refused[i] = given.sizing.count(i->path) != 0;
        for (size_t k = 0;; ++k) {
            std::string locks;
            std::vector<const Item*> tried;
            for (const Item* i : group)
                if (changedBy[i].empty() && k < others[i].size()) {
                    locks += " --set " + i->path + "=" + others[i][k];
                    tried.push_back(i);
                }
            if (tried.empty()) break;
            if (!Changes(runs(locks), base)) continue;
            for (const Item* i : tried)
                if (Changes(runs(" --set " + i->path + "=" + others[i][k]), base)) changedBy[i] = others[i][k];
        }
    }
    for (const Item* i : items) {
        // The host asks of one value at a time.
        if (refused[i] == changedBy[i].empty()) refused[i] = runs(current(*i)).sizing.count(i->path) != 0;
        const std::string value = "--value " + i->path + "=" + Text(*i);
        if (refused[i]) EXPECT_NE(changedBy[i], "") << value << " is refused, and no lock of it changes a set or an array";
        else EXPECT_EQ(changedBy[i], "") << value << " is taken, and --set " << i->path << "=" << changedBy[i] << " changes a set or an array";
    }
}

INSTANTIATE_TEST_SUITE_P(Readme, EveryClass, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return ClassOf(p.param); });

TEST(EveryClassRuns, AreTheReadmes) { EXPECT_GT(Runs().size(), 60u); }

#endif

}  // namespace
