// What sized the refusal, and what the class made of each value given: read from the refused run's
// journal and from the search's runs.
#include "advice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

namespace kt::sim::advice {

// What the arrays refused needed, each once however often the assignments asked for it again: at
// the byte ceiling as the refusal says, past the ceiling on elements from what one element took.
// `sized` tells whether one refused on elements was measured.
double RefusedNeed(bool& sized)
{
    std::map<std::tuple<const void*, int, std::string, double>, double> need;
    sized = false;
    for (const Event& e : GetJournal().events) {
        const kt::Refusal* f = e.kind == Event::Missing ? e.refusal() : nullptr;
        if (!f) continue;
        double n = 0;
        if (f->bytes && f->need > 0 && f->held >= 0) {
            n = f->need;
        } else if (!f->bytes && f->what == kt::Refusal::Elements && f->each > 0) {
            n = f->count * static_cast<double>(f->each);
            sized = true;
        } else {
            continue;
        }
        // A set is known by its count too: each count asked for is a value of its own.
        double& known = need[{e.obj, f->what, f->path, f->what == kt::Refusal::Set ? f->count : 0.0}];
        known = std::max(known, n);
    }
    double sum = 0;
    for (const auto& kv : need) sum += kv.second;
    return sum;
}

// The value given in force at a path (the last --set, else the last --value, or a list option);
// false where none.
bool InForce(const Options& opts, const std::string& path, int& option, std::string& text, size_t* at)
{
    bool found = false;
    for (int kind = 0; kind < kOptions; ++kind) {
        const auto& given = GivenIn(opts, kind);
        for (size_t i = 0; i < given.size(); ++i)
            if (SameName(given[i].first, path) && (kind != kValue || !found)) {
                option = kind;
                text = given[i].second;
                if (at) *at = i;
                found = true;
            }
    }
    return found;
}

// A value as a count: an integer, or a range's last.
bool AsCount(const XRValue& v, long long& n)
{
    const std::string size = SizeText(v);
    long long first = 0;
    int count = 0;
    if (!ReadInteger(size, count)) return GivenRange(size, first, n);
    n = count;
    return true;
}

// Two values of one size: counts, or sets of the same members.
bool SameSize(const XRValue& a, const XRValue& b)
{
    if (a.IsSet() != b.IsSet()) return false;
    if (a.IsSet()) return a.IsStringSet() ? a.Strings() == b.Strings() : a.Ints() == b.Ints();
    return a.ValueType() == XRValue::TInteger && b.ValueType() == XRValue::TInteger && a.Integer() == b.Integer();
}

// The paths of the user's values an origin holds, but `self`.
std::vector<std::string> FromPaths(unsigned char origin, const std::string& self)
{
    std::vector<std::string> out;
    for (const std::string& given : Words(kt::OriginText(origin), "\n")) {
        std::string path = given.substr(0, given.find('='));
        if (!SameName(path, self) && std::none_of(out.begin(), out.end(), [&](const std::string& p) { return SameName(p, path); }))
            out.push_back(std::move(path));
    }
    return out;
}

// The user's values (by path) that sized each array a path lies in, with the largest integer index
// the path has in it (`SECTION(3).NUMELEMENTS`: what sized SECTION, 3). `arrays` keeps what each
// array's path was found sized by, as a run has many paths in one array.
std::vector<SeenValue::In> Within(const Run& run, const std::string& path,
                                  std::unordered_map<std::string, std::pair<std::vector<std::string>, bool>>& arrays)
{
    std::vector<SeenValue::In> out;
    bool quoted = false;
    for (size_t at = 0; at < path.size(); ++at) {
        if (path[at] == '"') quoted = !quoted;
        if (quoted || path[at] != '(') continue;
        const size_t close = path.find(')', at);
        if (close == std::string::npos) break;
        long long index = 0;
        for (const std::string& word : Words(path.substr(at + 1, close - at - 1), ","))
            if (int n = 0; ReadInteger(word, n)) index = std::max<long long>(index, n);
        const std::string array = path.substr(0, at);
        auto known = arrays.find(array);
        if (known == arrays.end()) {
            std::vector<std::string> by;
            bool several = false;
            std::string missing;
            KT_Containable* found = run.Resolve(array, missing);
            // Through what links to it: a slot's object, a global's or external's target.
            if (auto* g = dynamic_cast<KT_GlobalBase*>(found)) found = g->GlobalLink();
            else if (auto* e = dynamic_cast<KT_ExternalBase*>(found)) found = e->ExternalLink();
            else if (auto* l = dynamic_cast<KT_VirtualBase*>(found)) found = l->VirtualLink();
            KT_Matrix* matrix = found ? found->AsMatrix() : nullptr;
            if (const KT_Matrix* m = matrix) {
                for (const std::string& given : Words(kt::OriginText(m->SizeOrigin()), "\n")) by.push_back(given.substr(0, given.find('=')));
                several = m->ElementCount() > 1;
            }
            known = arrays.emplace(array, std::pair{std::move(by), several}).first;
        }
        if (index > 0)
            for (const std::string& by : known->second.first) out.push_back({by, index, known->second.second});
        at = close;
    }
    return out;
}

// Learns from a run, while it lasts, what the class made of each value given (the options the
// user gave, `opts`; the run may have been given others): a value locked by its refused
// assignment, one left to the class by the value it holds. `refused` keeps what the class would
// give each in that run.
void Learn(const Run& run, const Options& opts, SeenGiven& seen, bool refused)
{
    // The class's last refused statement for each item, where the value it would give is wanted.
    std::unordered_map<std::string, std::pair<std::vector<std::string>, bool>> arrays;
    std::unordered_map<const KT_Containable*, const Event*> last;
    for (const Event& e : GetJournal().events)
        if ((e.kind == Event::Refused && e.phase == Phase::Assign) || kt::RefusedIndexSet(e))
            if (e.obj) last[ValueItemOf(e.obj)] = &e;
    for (int kind = 0; kind < kOptions; ++kind) {
        const auto& given = GivenIn(opts, kind);
        seen[kind].resize(given.size());
        for (size_t i = 0; i < given.size(); ++i) {
            SeenValue& s = seen[kind][i];
            const std::string& path = given[i].first;
            if (kind == kListOption) {
                int n = 0;
                s.holds = GivenCount(kind, given[i].second, n) ? 1 : 0;
                continue;
            }
            if (s.within.empty()) s.within = Within(run, path, arrays);
            std::string missing;
            KT_VarParamProp* item = ValueTargetOf(run.Resolve(path, missing));
            if (!item) continue;
            const XRValue& raw = item->Raw();
            if (item->AsMatrix() || raw.IsSet()) s.holds = 0;
            else if (raw.ValueType() == XRValue::TInteger) s.holds = 1;
            else if (raw.ValueType() != XRValue::TNone) s.holds = 0;
            if (kind != kSet) continue;
            const auto at = last.find(item);
            const XRValue* would = item->Locked() ? (at != last.end() ? &at->second->extra().value.get() : nullptr)
                                                  : (item->IsDefaultAssignment() ? &raw : nullptr);
            if (long long n = 0; would && AsCount(*would, n)) s.count = n;
            const unsigned char origin = item->Locked() ? kt::RefusedOrigin(item) : item->IsDefaultAssignment() ? raw.Origin() : 0;
            if (!origin || origin == kt::kUntold) continue;
            std::vector<std::string> from = FromPaths(origin, path), own;
            for (const std::string& mark : kt::WatchedIn(origin))
                if (mark.rfind(kOwnMark, 0) == 0) own.push_back(mark.substr(sizeof kOwnMark - 1));
            if (from.empty() && own.empty()) continue;
            s.made = true;
            s.from = std::move(from);
            if (refused && would && item->Locked()) {
                s.told = true;
                if (!SameSize(*would, raw)) s.would = SizeText(*would);
            }
            if (own.empty()) continue;
            s.own = std::move(own);
            // How the value stands to the count it is made from: one short of it, or as large.
            std::string none;
            const KT_VarParamProp* count = ValueTargetOf(run.Resolve(s.own.back(), none));
            long long made = 0;
            if (count && count->Raw().ValueType() == XRValue::TInteger && would && AsCount(*would, made))
                s.offset = made - count->Raw().Integer();
        }
    }
}

namespace {

// The values given in a form that sized a set or an array since the journal was cleared, each as given.
template <class Form>
std::vector<std::string> GivenThatSized(const Options& opts, Form form)
{
    std::vector<std::string> out;
    for (int kind = 0; kind < kOptions; ++kind)
        for (const auto& [path, text] : GivenIn(opts, kind))
            if (form(kind, text) && kt::SizedFromGiven(path + "=" + text)) out.push_back(path + "=" + text);
    return out;
}

}  // namespace

// The counts and ranges the user gave, each as given (`NSITES=2000`), that sized a set or an array
// since the journal was cleared.
std::vector<std::string> SizingGiven(const Options& opts)
{
    return GivenThatSized(opts, [](int kind, const std::string& text) {
        int v = 0;
        long long first = 0, last = 0;
        return GivenCount(kind, text, v) || (kind == kSet && GivenRange(text, first, last));
    });
}

// A value given as a whole number to an item that holds a real (`LENGTH=2000000`): a real all the same.
bool RealItem(const SeenGiven& seen, int kind, std::ptrdiff_t at)
{
    return kind != kListOption && at >= 0 && static_cast<size_t>(at) < seen[kind].size() && seen[kind][static_cast<size_t>(at)].holds == 0;
}

// The sets and reals the user gave that sized what held the bytes or what was refused, each as
// given, what held the most first: what to lower where no value of the integers does.
std::vector<std::string> GivenSizes(const std::vector<std::string>& heldBy, const std::vector<SizeRefusal>& refusals,
                                    const Options& opts, const SeenGiven& seen, const std::vector<std::string>& untold)
{
    std::vector<std::string> pieces = heldBy;
    for (const SizeRefusal& r : refusals) pieces.insert(pieces.end(), r.by.begin(), r.by.end());
    pieces.insert(pieces.end(), untold.begin(), untold.end());
    std::vector<std::string> out;
    for (const std::string& piece : pieces) {
        if (std::find(out.begin(), out.end(), piece) != out.end()) continue;
        for (int kind = 0; kind < kOptions; ++kind) {
            const auto& given = GivenIn(opts, kind);
            const bool size = std::any_of(given.begin(), given.end(), [&](const auto& g) {
                int n = 0;
                double x = 0;
                return g.first + "=" + g.second == piece && (!GivenCount(kind, g.second, n) || RealItem(seen, kind, &g - given.data())) &&
                       ((!g.second.empty() && g.second.front() == '{') || ReadReal(g.second, x));
            });
            if (size) {
                out.push_back(piece);
                break;
            }
        }
    }
    return out;
}

void Advice::ReadRefusedRun()
{
    for (const std::vector<std::string>& h : m_heldBy) m_holders.insert(m_holders.end(), h.begin(), h.end());
    m_sizes = SizingGiven(m_opts);
    // Where a refusal or a holder was sized by more values than the runtime tells, the reals that
    // sized anything may be among them.
    const bool untold = std::any_of(m_heldBy.begin(), m_heldBy.end(), [](const auto& h) { return h.empty(); }) ||
                        std::any_of(m_refusals.begin(), m_refusals.end(), [](const SizeRefusal& r) { return r.by.empty(); });
    if (untold)
        m_untoldReals = GivenThatSized(m_opts, [](int kind, const std::string& text) {
            double x = 0;
            return kind != kListOption && ReadReal(text, x);
        });
    m_refusedNeed = RefusedNeed(m_elementsSized);
    for (const SizeRefusal& r : m_refusals) {
        if (r.kind == SizeRefusal::Elements) m_elements.push_back(&r);
        if (r.kind == SizeRefusal::Bytes) m_bytes = true;
        if (r.kind == SizeRefusal::Journal) m_journal = true;
    }
    m_args = m_command.args.empty() ? CommandWords(m_model, m_opts, false) : m_command.args;
    for (int kind = 0; kind < kOptions; ++kind) {
        const auto& given = GivenIn(m_opts, kind);
        for (size_t i = 0; i < given.size(); ++i) m_byText.emplace(given[i].first + "=" + given[i].second, std::pair<int, size_t>{kind, i});
    }
}

// Whether the item a value given in force goes to holds an integer, as the runs saw it.
int Advice::Holds(const std::string& path) const
{
    int option = kSet;
    std::string text;
    size_t at = 0;
    return InForce(m_opts, path, option, text, &at) ? m_seen[option][at].holds : -1;
}

// Whether a value given lies in what `path` sizes (a section's count in the sections'): what it is
// made from there is where it is, not its size.
bool Contains(const SeenValue& s, const std::string& path)
{
    return std::any_of(s.within.begin(), s.within.end(), [&](const SeenValue::In& in) { return in.several && SameName(in.by, path); });
}

// Whether the class made `s` from the value that goes down as `g`: a value given it read, or the
// count of its own it was made from.
bool MadeOf(const SeenValue& s, const Given& g)
{
    return g.given ? std::any_of(s.from.begin(), s.from.end(), [&](const std::string& p) { return SameName(p, g.path); })
                   : !s.own.empty() && SameName(s.own.back(), g.path);
}

// Whether a count given (as `PATH=TEXT`) lies in an array of several elements that another of
// the values that sized the refusal sizes.
bool Advice::Inside(const std::string& text, const std::vector<std::string>& sizers) const
{
    const auto at = m_byText.find(text);
    if (at == m_byText.end() || at->second.first == kListOption) return false;
    int n = 0;
    if (!ReadInteger(GivenIn(m_opts, at->second.first)[at->second.second].second, n)) return false;
    for (const SeenValue::In& in : m_seen[at->second.first][at->second.second].within)
        if (in.several && std::any_of(sizers.begin(), sizers.end(), [&](const std::string& t) { return SameName(t.substr(0, t.find('=')), in.by); }))
            return true;
    return false;
}

// What sized what was refused, each as given: a refusal's own, the holders' at the byte ceiling,
// and where those name nothing (too many values built it, a journal that filled on its own),
// every value given that sized something; with them, the counts given inside what another of
// them sizes, and the counts given that a value of them is made from.
Advice::Sized Advice::WhatSized()
{
    Sized out;
    std::vector<std::string>& sizers = out.values;
    auto add = [&](const std::vector<std::string>& by) {
        for (const std::string& b : by)
            if (std::find(sizers.begin(), sizers.end(), b) == sizers.end()) sizers.push_back(b);
    };
    std::vector<std::vector<std::string>>& each = out.each;
    bool& unsized = out.unsized;
    for (const SizeRefusal& r : m_refusals) {
        std::vector<std::string> by = r.by;
        bool anySize = false;  // what sized it untold: any size given may have
        if (r.kind == SizeRefusal::Elements && by.empty()) {
            // A value given, refused itself, is what goes down, or what the class makes it from.
            int option = kSet;
            std::string text;
            size_t at = 0;
            if (InForce(m_opts, r.name, option, text, &at) && option == kSet) by = {r.name + "=" + text};
            else by = m_sizes, anySize = true;
            // Only a size the values given built has an exact figure.
            if (by.empty()) unsized = true;
        }
        if (!r.small && !by.empty()) each.push_back(by);
        // Every value a refusal names sized it, also one that met a run the holders had filled.
        if (!anySize) add(by);
    }
    if (m_bytes || m_journal)
        for (const auto& h : m_heldBy) add(h);
    // A holder whose origin names nothing (too many values built it) grew with what the run's
    // sizes made, and so did a journal that filled on its own.
    const bool untold = out.untold = std::any_of(m_heldBy.begin(), m_heldBy.end(), [](const auto& h) { return h.empty(); });
    if (sizers.empty() || ((m_bytes || m_journal) && untold) || m_widened) add(m_sizes);
    add(m_inner);

    // A count given inside what another that sized it sizes (a section's elements, with the
    // sections) goes down itself, whatever the class would make it from.
    for (const std::string& text : std::vector<std::string>(sizers))
        if (!Inner(text) && Inside(text, sizers)) m_inner.push_back(text);
    // A value the class makes from counts given stands for them: they sized it too (but a count
    // of what the value lies in, which holds it).
    for (size_t k = 0; k < sizers.size(); ++k) {
        const auto at = m_byText.find(sizers[k]);
        if (at == m_byText.end() || at->second.first != kSet || Inner(sizers[k])) continue;
        const SeenValue& s = m_seen[kSet][at->second.second];
        if (!s.made) continue;
        for (const std::string& p : s.from) {
            int option = kSet, n = 0;
            std::string t;
            if (!Contains(s, p) && InForce(m_opts, p, option, t) && GivenCount(option, t, n) && (option == kListOption || Holds(p) != 0))
                add({p + "=" + t});
        }
    }
    return out;
}

}  // namespace kt::sim::advice
