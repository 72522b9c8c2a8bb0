// Which values given must agree, from what the class assigns them: a value the user locked is
// still assigned by the class's own statements (refused, and journalled with the value it would
// have had), so runs at two small values of an integer show how the class makes the value from it.
#include "agree.h"
#include "sim_text.h"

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
    if (text.size() < 5 || text.front() != '{' || text.back() != '}') return false;
    const std::string inner = text.substr(1, text.size() - 2);
    const size_t colon = inner.find(':');
    int a = 0, b = 0;
    if (colon == std::string::npos || inner.find_first_of(":,{}", colon + 1) != std::string::npos ||
        !ReadInteger(inner.substr(0, colon), a) || !ReadInteger(inner.substr(colon + 1), b))
        return false;
    first = a;
    last = b;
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
// What the reading may run, at most: it is cheap at small values, but a class may hold many counts.
constexpr int kReadingRuns = 16;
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
            if (!GivenCount(option, text, e.count) && !(option == kSet && GivenRange(text, e.first, e.last) && e.first <= e.last))
                continue;
            e.range = !GivenCount(option, text, e.count);
            const std::string& p = e.path;
            if (std::none_of(out.begin(), out.end(), [&](const Entry& o) { return o.option == option && SameName(o.path, p); }))
                out.push_back(e);
        }
    }
    return out;
}

// The options with the sizes given at small values, and then `path` (given or not) at v.
Options AtSmall(const Options& opts, const std::vector<std::string>& sizes, const std::string& path = "", int option = kSet,
                long long v = 0)
{
    Options o = opts;
    bool set = path.empty();
    for (int kind : {kSet, kListOption, kValue})
        for (auto& [p, text] : GivenIn(o, kind)) {
            long long first = 0, last = 0;
            int n = 0;
            if (!path.empty() && kind == option && SameName(p, path) && GivenCount(kind, text, n)) {
                text = CountText(text, v);
                set = true;
            } else if (std::find(sizes.begin(), sizes.end(), p + "=" + text) == sizes.end() &&
                       !(GivenCount(kind, text, n) && n >= kLargeCount)) {
                continue;
            } else if (GivenCount(kind, text, n)) {
                text = CountText(text, std::min(n, kLow));
            } else if (kind == kSet && GivenRange(text, first, last) && first <= last) {
                text = "{" + std::to_string(first) + ":" + std::to_string(std::max(first, std::min<long long>(last, kLow))) + "}";
            }
        }
    // One not given goes first, as it would be given ahead of what the class makes from it.
    if (!set) o.sets.insert(o.sets.begin(), {path, std::to_string(v)});
    return o;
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
            if (e.kind != Event::Refused || !e.obj || (e.obj != obj && ValueItemOf(e.obj) != item)) continue;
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
    int runs = 1;
    const Reading base = Read(factory, model, AtSmall(opts, sizes), entries, {}, true);
    for (size_t k = 0; k < entries.size(); ++k)
        if (!entries[k].range && (entries[k].option == kListOption || base.integer[k])) out.integers.push_back(entries[k].path);

    // What each value was made from, as the class read it: the counts given, and its own.
    struct Source {
        std::string path;
        int option = kSet;
        bool given = true;
    };
    std::vector<Source> sources;
    auto addSource = [&](const Source& s) {
        if (std::none_of(sources.begin(), sources.end(), [&](const Source& o) { return o.option == s.option && SameName(o.path, s.path); }))
            sources.push_back(s);
    };
    for (size_t k = 0; k < entries.size(); ++k) {
        const XRValue& made = base.made[k];
        long long first = 0, last = 0;
        const bool size = made.IsSet() ? Consecutive(made, first, last) : made.ValueType() == XRValue::TInteger;
        if (entries[k].option != kSet || !size) continue;
        // Where the class's value tells no origin (an element made in a loop), every count given may be it.
        const std::string given = base.from[k] ? OriginText(base.from[k]) : "";
        for (const Entry& e : entries) {
            if (e.range || e.option == kValue || SameName(e.path, entries[k].path) || !out.Integer(e.path)) continue;
            const std::vector<std::string> pieces = Words(given, "\n");
            if (!base.from[k] || std::any_of(pieces.begin(), pieces.end(), [&](const std::string& p) { return GivenTo(p, e.path); }))
                addSource({e.path, e.option, true});
        }
        for (const std::string& mark : WatchedIn(base.from[k]))
            if (std::none_of(entries.begin(), entries.end(), [&](const Entry& e) { return SameName(e.path, mark); }))
                addSource({mark, kSet, false});
    }
    // Each source at two small values: a value that follows it one for one is made from it.
    for (const Source& s : sources) {
        if (runs + 2 > kReadingRuns) break;
        runs += 2;
        const std::vector<std::string> ask = s.given ? std::vector<std::string>{} : std::vector<std::string>{s.path};
        const Reading low = Read(factory, model, AtSmall(opts, sizes, s.path, s.option, kLow), entries, {}, false);
        const Reading high = Read(factory, model, AtSmall(opts, sizes, s.path, s.option, kLow + 1), entries, {}, false);
        long long inForce = 0;
        if (s.given) {
            for (const Entry& e : entries)
                if (e.option == s.option && SameName(e.path, s.path)) inForce = e.count;
        } else {
            // The class's own value, where the user gives none: read in a run without it.
            const Reading own = Read(factory, model, AtSmall(opts, sizes), entries, {s.path}, false);
            ++runs;
            inForce = own.values.empty() ? 0 : own.values.front().second;
        }
        for (size_t k = 0; k < entries.size(); ++k) {
            const Entry& e = entries[k];
            if ((e.option == s.option && SameName(e.path, s.path)) || out.MadeOf(e.path)) continue;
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
    // Counts given apart that the class makes nothing of, but must be equal: apart at small
    // values, a pass misses an element one of them sized. Where the passes fail at small values
    // alike, that tells nothing.
    if (!base.passes) return out;
    // The counts that sized something, or are large, first: a pair is read where one of them is.
    std::vector<const Entry*> counts;
    std::vector<bool> large;
    for (int pass = 0; pass < 2; ++pass)
        for (const Entry& e : entries) {
            if (e.range || e.option == kValue || !out.Integer(e.path) || out.MadeOf(e.path)) continue;
            const bool size = e.count >= kLargeCount || std::find(sizes.begin(), sizes.end(), e.path + "=" + e.text) != sizes.end();
            if (size != (pass == 0)) continue;
            counts.push_back(&e);
            large.push_back(size);
        }
    for (size_t i = 0; i < counts.size() && large[i]; ++i)
        for (size_t j = i + 1; j < counts.size(); ++j) {
            if (runs + 3 > kReadingRuns) continue;
            bool apart = false;
            for (int order = 0; order < 2 && !apart; ++order) {
                const Entry& up = order == 0 ? *counts[i] : *counts[j];
                const Entry& down = order == 0 ? *counts[j] : *counts[i];
                Options o = AtSmall(AtSmall(opts, sizes, up.path, up.option, kLow + 1), {}, down.path, down.option, kLow);
                ++runs;
                apart = !Read(factory, model, o, {}, {}, false).passes;
            }
            // Apart it fails, but not together: not a count the class misses elements for at any other value.
            if (apart && runs < kReadingRuns) {
                ++runs;
                Options o = AtSmall(AtSmall(opts, sizes, counts[i]->path, counts[i]->option, kLow + 1), {}, counts[j]->path,
                                    counts[j]->option, kLow + 1);
                if (Read(factory, model, o, {}, {}, false).passes) out.equal.emplace_back(counts[i]->path, counts[j]->path);
            }
        }
    return out;
}

}  // namespace kt::sim
