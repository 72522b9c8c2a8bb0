// Which values given must agree, from what the class assigns them: a value the user locked is
// still assigned by the class's own statements (refused, and journalled with the value it would
// have had), so runs at two small values of an integer show how the class makes the value from it.
#include "agree.h"
#include "sim_text.h"
#include "suggest.h"

#include "kt_journal.h"

#include <algorithm>

namespace kt::sim {

bool GivenCount(int option, const std::string& text, int& v)
{
    if (ReadInteger(text, v)) return true;
    return option == kListOption && text.size() > 2 && text.front() == '{' && text.back() == '}' &&
           text.find_first_of("{},:", 1) == text.size() - 1 && ReadInteger(text.substr(1, text.size() - 2), v);
}

std::string CountText(const std::string& given, long long v)
{
    return !given.empty() && given.front() == '{' ? "{" + std::to_string(v) + "}" : std::to_string(v);
}

bool GivenRange(const std::string& text, long long& first, long long& last)
{
    // Any spelling of consecutive integers (`{1:299999,300000}` is `{1:300000}`), read from its
    // bounds alone: a range given large is never built to be read.
    std::vector<std::pair<long long, long long>> ranges;
    if (text.size() < 3 || text.front() != '{' || text.back() != '}' || !ReadIntRanges(text.substr(1, text.size() - 2), ranges) ||
        ranges.size() != 1)
        return false;
    first = ranges.front().first;
    last = ranges.front().second;
    return true;
}

long long Agreement::Implied(int option, const std::string& text) const
{
    long long first_ = 0, last = 0;
    int v = 0;
    if (range) return GivenRange(text, first_, last) ? last - offset : 0;
    return GivenCount(option, text, v) ? v - offset : 0;
}

std::string Agreement::At(const std::string& text, long long v) const
{
    if (range) return "{" + std::to_string(first) + ":" + std::to_string(v + offset) + "}";
    return CountText(text, v + offset);
}

const Agreement* Agreements::MadeOf(const std::string& value) const
{
    for (const Agreement& a : made)
        if (SameName(a.value, value)) return &a;
    return nullptr;
}

bool Agreements::Integer(const std::string& path) const
{
    return std::any_of(integers.begin(), integers.end(), [&](const std::string& p) { return SameName(p, path); });
}

bool Agreements::Equal(const std::string& a, const std::string& b) const
{
    return std::any_of(equal.begin(), equal.end(), [&](const auto& e) {
        return (SameName(e.first, a) && SameName(e.second, b)) || (SameName(e.first, b) && SameName(e.second, a));
    });
}

namespace {

// The small values the class is read at: a range up to them is not empty, and one below them is not
// the same as one above.
constexpr int kLow = 3;
// A count given this large is read at a small value too, though the refused run never came to
// what it sizes (a sub-model's count): at its own value the runs that read the class would not be cheap.
constexpr int kLargeCount = 1000;

// A value given, the last of its path in force.
struct Entry {
    int option;
    std::string path, text;
    bool range = false;
    long long first = 0, last = 0;
    int count = 0;
};

std::vector<Entry> Entries(const Options& opts)
{
    std::vector<Entry> out;
    for (int option : {kSet, kListOption, kValue}) {
        const auto& given = GivenIn(opts, option);
        for (size_t i = given.size(); i-- > 0;) {
            const auto& [path, text] = given[i];
            Entry e{option, path, text};
            if (!GivenCount(option, text, e.count) && !(option == kSet && GivenRange(text, e.first, e.last)))
                continue;
            e.range = !GivenCount(option, text, e.count);
            const std::string& p = e.path;
            if (std::none_of(out.begin(), out.end(), [&](const Entry& o) { return o.option == option && SameName(o.path, p); }))
                out.push_back(e);
        }
    }
    return out;
}

// One value however it was spelled: `--set` and `--value` reach the same item, a list option is a
// name of its own.
bool SameValue(int a, const std::string& pathA, int b, const std::string& pathB)
{
    return (a == kListOption) == (b == kListOption) && SameName(pathA, pathB);
}

// What the reading runs are made of: the options as given, the sizes among them, and the reals
// that sized something, which they leave to the class (a fine spacing would build as many
// elements in each as in the refused run).
struct ReadFrom {
    const Options& opts;
    const std::vector<std::string>& sizes;
    std::vector<std::string> reals;
};

// A size given, or one given so large that the runs reading the class would not be cheap at it.
bool Sizing(const ReadFrom& given, int kind, const std::string& path, const std::string& text)
{
    long long first = 0, last = 0;
    int n = 0;
    if (std::find(given.sizes.begin(), given.sizes.end(), path + "=" + text) != given.sizes.end()) return true;
    if (GivenCount(kind, text, n)) return n >= kLargeCount;
    return kind == kSet && GivenRange(text, first, last) && last - first >= kLargeCount;
}

// The options with the sizes given at small values and the reals that sized something left out.
Options Small(const ReadFrom& given)
{
    Options o = given.opts;
    for (int kind : {kSet, kValue}) {
        auto& values = GivenIn(o, kind);
        values.erase(std::remove_if(values.begin(), values.end(),
                                    [&](const auto& pv) {
                                        return std::find(given.reals.begin(), given.reals.end(), pv.first + "=" + pv.second) !=
                                               given.reals.end();
                                    }),
                     values.end());
    }
    for (int kind : {kSet, kListOption, kValue})
        for (auto& [p, text] : GivenIn(o, kind)) {
            long long first = 0, last = 0;
            int n = 0;
            if (!Sizing(given, kind, p, text)) continue;
            if (GivenCount(kind, text, n)) text = CountText(text, std::min(n, kLow));
            else if (kind == kSet && GivenRange(text, first, last))
                text = "{" + std::to_string(first) + ":" + std::to_string(std::max(first, std::min<long long>(last, kLow))) + "}";
        }
    return o;
}

// The options with `path` at v in every spelling it was given in; one not given goes first, as it
// would be given ahead of what the class makes from it.
Options With(Options o, const std::string& path, int option, long long v)
{
    bool set = false;
    for (int kind : {kSet, kListOption, kValue})
        for (auto& [p, text] : GivenIn(o, kind)) {
            int n = 0;
            if (!SameValue(kind, p, option, path) || !GivenCount(kind, text, n)) continue;
            text = CountText(text, v);
            set = true;
        }
    if (!set) o.sets.insert(o.sets.begin(), {path, std::to_string(v)});
    return o;
}

std::function<void(double)>& ReadingWatcher()
{
    static std::function<void(double)> each;
    return each;
}

// A run that lists nothing, and what the class would have given each value given.
struct Reading {
    std::vector<XRValue> made;      // per entry; an empty value where the class gave it none
    std::vector<unsigned char> from;  // the origin of what it would have given
    std::vector<bool> integer;      // per entry: its item holds an integer
    bool passes = false;            // the passes ran and none failed
    std::vector<std::pair<std::string, long long>> values;  // the asked items' values in force
};

Reading Read(FactoryFn factory, const std::string& model, const Options& o, const std::vector<Entry>& entries,
             const std::vector<std::string>& ask, bool watch)
{
    Reading r;
    r.made.resize(entries.size());
    r.from.resize(entries.size(), 0);
    r.integer.resize(entries.size(), false);
    // The peak told is this run's own.
    ClearJournal();
    kt::ResetAllocationPeak();
    Run run(factory, model);
    if (!run.Model()) return r;
    std::string error;
    if (!run.Apply(o, error)) return r;
    if (watch)
        // What the class reads of its own counts, so that a value made from one not given is told.
        Walk(run.Model(), [&](KT_Containable* obj) {
            auto* prop = dynamic_cast<KT_VarParamProp*>(obj);
            if (!prop || prop->AsMatrix() || prop->Raw().ValueType() != XRValue::TInteger) return;
            const std::string path = PathOf(obj, run.Model());
            if (!path.empty()) kt::WatchReads(obj, path);
        });
    const bool executed = run.Execute(o.level, o.context, &error);
    r.passes = executed;
    for (const ModelRun& m : run.Models()) r.passes = r.passes && m.countResult >= 0 && m.symbolicResult >= 0;
    const auto& events = GetJournal().events;
    for (size_t k = 0; k < entries.size(); ++k) {
        if (entries[k].option == kListOption) continue;
        std::string missing;
        KT_Containable* obj = run.Resolve(entries[k].path, missing);
        if (!obj) continue;
        const KT_Containable* item = ValueItemOf(obj);
        KT_VarParamProp* prop = ValueTargetOf(obj);
        r.integer[k] = prop && !prop->AsMatrix() && prop->Raw().ValueType() == XRValue::TInteger;
        for (size_t i = events.size(); i-- > 0;) {
            const Event& e = events[i];
            if (entries[k].option != kSet) break;
            if ((e.kind != Event::Refused && !kt::RefusedIndexSet(e)) || !e.obj || (e.obj != obj && ValueItemOf(e.obj) != item)) continue;
            r.made[k] = e.extra().value.get();
            r.from[k] = r.made[k].Origin();
            break;
        }
    }
    for (const std::string& path : ask) {
        std::string missing;
        KT_VarParamProp* prop = ValueTargetOf(run.Resolve(path, missing));
        r.values.emplace_back(path, prop && prop->Raw().ValueType() == XRValue::TInteger ? prop->Raw().Integer() : 0);
    }
    if (ReadingWatcher()) ReadingWatcher()(HeldAtMost());
    return r;
}

// A set of consecutive integers: its bounds.
bool Consecutive(const XRValue& v, long long& first, long long& last)
{
    if (!v.IsSet() || v.IsStringSet() || v.Ints().empty()) return false;
    const std::vector<int>& ints = v.Ints();
    for (size_t i = 1; i < ints.size(); ++i)
        if (ints[i] != ints[i - 1] + 1) return false;
    first = ints.front();
    last = ints.back();
    return true;
}

}  // namespace

Agreements ReadAgreements(FactoryFn factory, const std::string& model, const Options& opts, const std::vector<std::string>& sizes)
{
    Agreements out;
    if (!factory) return out;
    const std::vector<Entry> entries = Entries(opts);
    if (entries.empty()) return out;
    // Read from the refused run's journal, before the first reading run clears it.
    ReadFrom given{opts, sizes, {}};
    for (int kind : {kSet, kValue})
        for (const auto& [path, text] : GivenIn(opts, kind)) {
            int n = 0;
            double x = 0;
            if (!ReadInteger(text, n) && ReadReal(text, x) && kt::SizedFromGiven(path + "=" + text))
                given.reals.push_back(path + "=" + text);
        }
    const Reading base = Read(factory, model, Small(given), entries, {}, true);
    for (size_t k = 0; k < entries.size(); ++k)
        if (!entries[k].range && (entries[k].option == kListOption || base.integer[k])) out.integers.push_back(entries[k].path);

    // What a value may be made from: each count given, whatever its value's origin tells (a value
    // made in a loop over a set has not the set's; a count the user gave in its place sized nothing),
    // and the class's own counts its reads tell of: two runs each.
    struct Source {
        std::string path;
        int option = kSet;
        bool given = true;
    };
    std::vector<Source> sources;
    auto addSource = [&](const Source& s) {
        if (std::none_of(sources.begin(), sources.end(), [&](const Source& o) { return SameValue(o.option, o.path, s.option, s.path); }))
            sources.push_back(s);
    };
    std::vector<const Entry*> counts;
    for (const Entry& e : entries)
        if (!e.range && out.Integer(e.path) && Sizing(given, e.option, e.path, e.text) &&
            std::none_of(counts.begin(), counts.end(), [&](const Entry* c) { return SameValue(c->option, c->path, e.option, e.path); }))
            counts.push_back(&e);
    bool anyMade = false;
    for (size_t k = 0; k < entries.size(); ++k) {
        const XRValue& made = base.made[k];
        long long first = 0, last = 0;
        const bool size = made.IsSet() ? Consecutive(made, first, last) : made.ValueType() == XRValue::TInteger;
        if (entries[k].option != kSet || !size) continue;
        anyMade = true;
        for (const std::string& mark : WatchedIn(base.from[k]))
            if (std::none_of(entries.begin(), entries.end(), [&](const Entry& e) { return SameName(e.path, mark); }))
                addSource({mark, kSet, false});
    }
    if (anyMade)
        for (const Entry& e : entries)
            if (!e.range && out.Integer(e.path)) addSource({e.path, e.option, true});
    // Each source at two small values: a value that follows it one for one is made from it.
    for (const Source& s : sources) {
        const Reading low = Read(factory, model, With(Small(given), s.path, s.option, kLow), entries, {}, false);
        const Reading high = Read(factory, model, With(Small(given), s.path, s.option, kLow + 1), entries, {}, false);
        long long inForce = 0;
        if (s.given) {
            for (const Entry& e : entries)
                if (SameValue(e.option, e.path, s.option, s.path) && !e.range) inForce = e.count;
        } else {
            // The class's own value, where the user gives none: read in a run without it.
            const Reading own = Read(factory, model, Small(given), entries, {s.path}, false);
            inForce = own.values.empty() ? 0 : own.values.front().second;
        }
        for (size_t k = 0; k < entries.size(); ++k) {
            const Entry& e = entries[k];
            if (SameValue(e.option, e.path, s.option, s.path) || out.MadeOf(e.path)) continue;
            const XRValue& a = low.made[k];
            const XRValue& b = high.made[k];
            Agreement m{e.path, s.path, s.option, s.given, inForce};
            long long f1 = 0, l1 = 0, f2 = 0, l2 = 0;
            if (!e.range && !a.IsSet() && !b.IsSet() && a.ValueType() == XRValue::TInteger && b.ValueType() == XRValue::TInteger &&
                b.Integer() - a.Integer() == 1) {
                m.offset = a.Integer() - kLow;
            } else if (e.range && Consecutive(a, f1, l1) && Consecutive(b, f2, l2) && f1 == f2 && l2 - l1 == 1) {
                m.range = true;
                m.first = f1;
                m.offset = l1 - kLow;
            } else {
                continue;
            }
            out.made.push_back(m);
        }
    }
    // Counts given apart that the class makes nothing of, but must be equal: apart at small values
    // a pass misses an element one of them sized, together it passes. A pair is read where one of
    // them is a size: the runs grow with the sizes given times the counts.
    std::vector<const Entry*> others;
    for (const Entry& e : entries)
        if (!e.range && e.option != kValue && out.Integer(e.path) && !out.MadeOf(e.path)) others.push_back(&e);
    auto runsAt = [&](const Entry& a, long long va, const Entry& b, long long vb) {
        return Read(factory, model, With(With(Small(given), a.path, a.option, va), b.path, b.option, vb), {}, {}, false).passes;
    };
    for (const Entry* c : counts) {
        if (c->option == kValue || out.MadeOf(c->path)) continue;
        for (const Entry* o : others) {
            if (o == c || SameValue(o->option, o->path, c->option, c->path) || out.Equal(c->path, o->path)) continue;
            // Each pair once: where both are sizes, from the first of them.
            const auto oAt = std::find(counts.begin(), counts.end(), o);
            if (oAt != counts.end() && oAt < std::find(counts.begin(), counts.end(), c)) continue;
            if ((runsAt(*c, kLow + 1, *o, kLow) && runsAt(*c, kLow, *o, kLow + 1)) || !runsAt(*c, kLow + 1, *o, kLow + 1)) continue;
            out.equal.emplace_back(c->path, o->path);
        }
    }
    return out;
}

void WatchReading(std::function<void(double held)> each) { ReadingWatcher() = std::move(each); }

}  // namespace kt::sim
