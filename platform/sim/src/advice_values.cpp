// The values the try changes: which of those given go down, which are held or left to the class,
// and what each is at a level.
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

// The spellings of a value a run at a lower value gives it in: the last --set (an earlier one,
// overridden, stays as written), each --value, which holds only where it agrees; the last list
// option only where that is how it was given.
void Spell(Given& g, const Options& opts)
{
    g.entries.clear();
    if (!g.given) return;
    // The last --set, or the last list option: an earlier one is overridden and stays as written.
    std::pair<int, size_t> lastSet{-1, 0};
    for (int kind = 0; kind < kOptions; ++kind) {
        if ((kind == kListOption) != (g.option == kListOption)) continue;
        const auto& given = GivenIn(opts, kind);
        for (size_t i = 0; i < given.size(); ++i) {
            int v = 0;
            long long first = 0, last = 0;
            double x = 0;
            const bool form = g.real != 0 ? kind != kListOption && ReadReal(given[i].second, x)
                              : g.range ? kind == kSet && GivenIntSet(given[i].second, first, last)
                                        : GivenCount(kind, given[i].second, v);
            if (!SameName(given[i].first, g.path)) continue;
            if (kind == kSet || kind == kListOption) lastSet = {form ? kind : -1, i};
            else if (form) g.entries.push_back({kind, i});
        }
    }
    if (lastSet.first >= 0) g.entries.push_back(lastSet);
}

// One item's value in each of its elements, in capitals: names compare without regard to case.
std::string Shape(const std::string& path)
{
    std::string shape = IndexPattern(path);
    for (char& c : shape) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shape;
}

// A value of integers: a count, or a set of them.
bool Integers(const std::string& text)
{
    int n = 0;
    long long first = 0, last = 0;
    return ReadInteger(text, n) || GivenIntSet(text, first, last);
}

// One item named twice (a refusal and a holder, a --set and a --value) is one value, as the
// runtime compares names; a count of the class's own stands for the largest it is implied at.
void AddValue(std::vector<Given>& values, const Given& g)
{
    auto same = std::find_if(values.begin(), values.end(), [&](const Given& o) { return SameName(o.path, g.path); });
    if (same == values.end()) values.push_back(g);
    else same->value = std::max(same->value, g.value);
}

// A given value the class makes itself, from values that go down: those its refused statement
// read, or the count of its own that goes down in its place.
bool Advice::MadeFrom(size_t at, const std::vector<Given>& lower) const
{
    const SeenValue& s = m_seen[kSet][at];
    if (!s.made) return false;
    const std::string& self = m_opts.sets[at].first;
    for (const Given& g : lower) {
        if (SameName(g.path, self)) continue;
        if (g.given ? std::any_of(s.from.begin(), s.from.end(), [&](const std::string& p) { return SameName(p, g.path) && !Contains(s, p); })
                    : !s.own.empty() && SameName(s.own.back(), g.path))
            return true;
    }
    return false;
}

// Where a value the class makes from what goes down is left to it: where given as the class made
// it, or above it (the class makes it agree); one given below what the class makes stays.
bool Advice::LeftToClass(size_t at) const
{
    const SeenValue& s = m_seen[kSet][at];
    if (s.told && s.would.empty()) return true;
    const std::string& text = m_opts.sets[at].second;
    int n = 0;
    long long first = 0, given = 0, would = 0;
    const bool counted = ReadInteger(text, n) ? (given = n, true) : GivenRange(text, first, given);
    // What the class makes of the values as given is what the refused run made, where it made
    // any: at the search's smaller values it makes less, and a value kept would seem to stand
    // above it. None there (a size the refusal cut short), it is what the search's runs imply.
    bool made = s.told && (ReadInteger(s.would, n) ? (would = n, true) : GivenRange(s.would, first, would)) && would > 0;
    if (!made && s.madeAtGiven > 0) made = (would = std::llround(s.madeAtGiven), true);
    if (!made) return false;
    return !counted || given >= would;
}

// Which values go down, from what the runs told so far: every integer given that sized what was
// refused or held the bytes, each to the level where it stands above it; a count that sizes what
// holds a path given under it is held, unless only it can make the run fit, and never goes below
// that path. One the class makes from another of them, given as it makes it or above, is left to
// it where the try lowers that one (a set, always: its count goes in its place). true where that
// is not what it was.
bool Advice::Plan()
{
    if (m_realMode) {
        const bool changed = m_lower.empty() || m_lower.front().real == 0 || m_lower.front().inverse != (m_realMode == 1);
        Given g = m_lower.empty() || m_lower.front().real == 0 ? RealSized(m_realAt) : m_lower.front();
        if (g.real == 0) return false;
        g.inverse = m_realMode == 1;
        g.value = kRealScale;
        Spell(g, m_opts);
        m_lower = {g};
        m_drop.clear();
        m_given = kRealScale;
        m_most = kRealScale - 1;
        return changed;
    }
    const Sized sized = WhatSized();
    const std::vector<std::string>& sizers = sized.values;
    const std::vector<std::vector<std::string>>& each = sized.each;
    const bool unsized = sized.unsized, untold = sized.untold;
    std::vector<Given> values, ranges;
    std::vector<std::string> integers;  // the sizers that are integers, as given
    const auto entry = [&](const std::string& text) -> const std::pair<int, size_t>* {
        const auto at = m_byText.find(text);
        return at == m_byText.end() ? nullptr : &at->second;
    };
    std::vector<std::string> paths;
    for (const std::string& text : sizers) paths.push_back(text.substr(0, text.find('=')));
    for (const std::string& text : sizers) {
        const auto* e = entry(text);
        if (!e) continue;
        const int kind = e->first;
        const size_t i = e->second;
        const std::string& name = GivenIn(m_opts, kind)[i].first;
        const std::string& value = GivenIn(m_opts, kind)[i].second;
        const SeenValue& s = m_seen[kind][i];
        int v = 0;
        long long first = 0, last = 0;
        bool made = false;
        if (kind == kSet && s.made && !Inner(text)) {
            // Made from another that sized it: the class makes it where the try lowers that one
            // (the try's words tell at each level), else it comes down to the level itself.
            const bool fromSizer = std::any_of(s.from.begin(), s.from.end(), [&](const std::string& p) {
                return !SameName(p, name) && !Contains(s, p) &&
                       std::any_of(paths.begin(), paths.end(), [&](const std::string& q) { return SameName(p, q); });
            });
            made = fromSizer;
            // A set of another form, made from one that goes down, is the class's to make.
            if (int n = 0; fromSizer && !ReadInteger(value, n) && !GivenIntSet(value, first, last)) {
                integers.push_back(text);
                continue;
            }
            // Made from no count given, a set: the class's own count goes down in its place.
            const bool fromGiven = std::any_of(s.from.begin(), s.from.end(), [&](const std::string& p) {
                int option = kSet, n = 0;
                std::string t;
                return InForce(m_opts, p, option, t) && GivenCount(option, t, n) && (option == kListOption || Holds(p) != 0);
            });
            // Its largest member, of a range or of any set of integers (`{1:299998,300000}`).
            long long least = 0, size = 0;
            const bool sized = GivenIntSet(value, least, size);
            // A count given that the class makes from that same count is its spelling: the set
            // meets it at the level, and no word is added.
            const bool spelled = s.own.size() == 1 && std::any_of(sizers.begin(), sizers.end(), [&](const std::string& t) {
                const auto at = m_byText.find(t);
                if (at == m_byText.end() || at->second.first != kSet || t == text) return false;
                const SeenValue& o = m_seen[kSet][at->second.second];
                int n = 0;
                return o.own.size() == 1 && SameName(o.own.front(), s.own.front()) && GivenCount(kSet, GivenIn(m_opts, kSet)[at->second.second].second, n);
            });
            made = made || spelled;
            // Only a set that is a count of the class's own, or one short of it (`{1:NPTS-1}`), is
            // that count's to stand for: one the class derives otherwise goes down itself.
            if (int option = kSet; !fromSizer && !fromGiven && !spelled && sized && !s.own.empty() && std::llabs(s.offset) <= 1 && [&] {
                    std::string t;
                    return !InForce(m_opts, s.own.back(), option, t);
                }()) {
                Given g{s.own.back(), std::max(1LL, size - s.offset), {}, false};
                AddValue(values, g);
                integers.push_back(text);
                continue;
            }
        }
        if (GivenCount(kind, value, v) && (kind == kListOption || s.holds != 0)) {
            Given g{name, v, {}};
            g.option = kind;
            AddValue(values, g);
            integers.push_back(text);
        } else if (kind == kSet && GivenIntSet(value, first, last) && s.holds != 1) {
            Given g{name, last, {}};
            g.range = true;
            // A range the class makes from a count that goes down meets it at the level.
            AddValue(made ? values : ranges, g);
            integers.push_back(text);
        }
    }
    // A refusal no integer given sized: lowering them does not make it fit.
    bool other = unsized;
    for (const auto& by : each)
        if (std::none_of(by.begin(), by.end(), [&](const std::string& b) { return std::find(integers.begin(), integers.end(), b) != integers.end(); }))
            other = true;
    // Values given small that others must meet are levels the search tries.
    std::vector<long long> small;
    for (const std::vector<Given>* of : {&values, &ranges})
        for (const Given& g : *of) small.push_back(g.value);
    // A range given beside the counts stays as given; alone, it is what goes down.
    if (values.empty()) values = ranges;
    for (Given& g : values) Spell(g, m_opts);

    // Left to the class: what it makes from what goes down, where given as it makes it or above.
    auto dropsOf = [&](const std::vector<Given>& lower) {
        std::vector<std::pair<int, size_t>> drop;
        for (size_t i = 0; i < m_opts.sets.size(); ++i)
            if (Integers(m_opts.sets[i].second) && !Inner(m_opts.sets[i].first + "=" + m_opts.sets[i].second) && MadeFrom(i, lower) && (LeftToClass(i) || std::any_of(lower.begin(), lower.end(), [&](const Given& g) {
                                           return !g.given && SameName(g.path, m_seen[kSet][i].own.back());
                                       })))
                drop.push_back({kSet, i});
        // Every spelling of one left to the class goes with it.
        const size_t made = drop.size();
        for (int kind : {kSet, kValue}) {
            const auto& given = GivenIn(m_opts, kind);
            for (size_t i = 0; i < given.size(); ++i)
                if (std::any_of(drop.begin(), drop.begin() + static_cast<std::ptrdiff_t>(made),
                                [&](const auto& d) { return SameName(m_opts.sets[d.second].first, given[i].first); }) &&
                    std::find(drop.begin(), drop.end(), std::pair<int, size_t>{kind, i}) == drop.end())
                    drop.push_back({kind, i});
        }
        std::sort(drop.begin(), drop.end());
        return drop;
    };
    // A count that sizes what a path given lies in is held where that path stays in the try, and
    // never goes below its index.
    const std::vector<std::pair<int, size_t>> before = dropsOf(values);
    std::vector<Given> lower, held;
    for (Given g : values) {
        bool under = false;
        if (g.given && !g.range)
            for (int kind : {kSet, kValue}) {
                const auto& given = GivenIn(m_opts, kind);
                for (size_t i = 0; i < given.size(); ++i) {
                    if (std::binary_search(before.begin(), before.end(), std::pair<int, size_t>{kind, i})) continue;
                    for (const SeenValue::In& in : m_seen[kind][i].within)
                        if (SameName(in.by, g.path)) {
                            under = under || in.several;
                            g.floor = std::max(g.floor, in.index);
                        }
                }
            }
        // A count of none sized nothing that holds bytes: it stays as given.
        if (g.value < 1 && !g.range) continue;
        // Held at a figure a user types: the least of two significant digits at or above the index.
        if (g.floor > 1) g.floor = std::min(g.value, UpFigure(g.floor));
        (under ? held : lower).push_back(g);
    }
    // The counts given inside what a held count sizes go down in its place (each section's count
    // of elements, where the sections are held): those of an item some of whose elements sized
    // something, whether or not the runtime could still tell each one's origin.
    bool inner = false;
    {
        const std::unordered_set<std::string> known(sizers.begin(), sizers.end()), sized(m_sizes.begin(), m_sizes.end()),
            inners(m_inner.begin(), m_inner.end());
        std::unordered_set<std::string> shapes;
        std::vector<std::pair<std::string, std::string>> inside;  // (as given, its item's shape)
        for (int kind : {kSet, kValue}) {
            const auto& given = GivenIn(m_opts, kind);
            for (size_t i = 0; i < given.size(); ++i) {
                int n = 0;
                if (!ReadInteger(given[i].second, n) || m_seen[kind][i].holds == 0 ||
                    std::none_of(held.begin(), held.end(), [&](const Given& c) { return Contains(m_seen[kind][i], c.path); }))
                    continue;
                const std::string text = given[i].first + "=" + given[i].second;
                inside.emplace_back(text, Shape(given[i].first));
                // Refused again at the least, what no origin told any more (too many values built
                // it) is read as sized by every count inside.
                if (sized.count(text) || known.count(text) || (m_widened && untold)) shapes.insert(inside.back().second);
            }
        }
        for (const auto& [text, shape] : inside)
            if (shapes.count(shape) && !inners.count(text) && !known.count(text) &&
                std::find(m_inner.begin() + static_cast<std::ptrdiff_t>(inners.size()), m_inner.end(), text) == m_inner.end()) {
                m_inner.push_back(text);
                inner = true;
            }
    }
    if (inner) return Plan() || true;
    // A held count meets the level too, never below the largest index given under it.
    lower.insert(lower.end(), held.begin(), held.end());
    std::vector<std::pair<int, size_t>> drop = dropsOf(lower);

    long long most = 0;
    for (const Given& g : lower) most = std::max(most, g.value);
    // A count given that the class makes from one that goes down, and that the try does not leave
    // to it, must agree with it: it meets the level too where it stands above it.
    for (size_t i = 0; i < m_opts.sets.size(); ++i) {
        int n = 0;
        const std::string& path = m_opts.sets[i].first;
        if (!GivenCount(kSet, m_opts.sets[i].second, n) || n < 1 || Inner(path + "=" + m_opts.sets[i].second) ||
            std::binary_search(drop.begin(), drop.end(), std::pair<int, size_t>{kSet, i}) || !MadeFrom(i, lower) ||
            std::any_of(lower.begin(), lower.end(), [&](const Given& g) { return SameName(g.path, path); }))
            continue;
        int option = kSet;
        std::string text;
        size_t inForce = 0;
        if (!InForce(m_opts, path, option, text, &inForce) || option != kSet || inForce != i) continue;
        Given g{path, n, {}};
        Spell(g, m_opts);
        lower.push_back(g);
    }
    auto key = [](const std::vector<Given>& l) {
        std::vector<std::tuple<std::string, long long, bool, bool, long long>> k;
        for (const Given& g : l) k.emplace_back(g.path, g.value, g.given, g.range, g.floor);
        std::sort(k.begin(), k.end());
        return k;
    };
    const bool changed = key(lower) != key(m_lower) || drop != m_drop;
    m_values = std::move(values);
    m_integers = std::move(integers);
    m_other = other;
    m_lower = std::move(lower);
    m_drop = std::move(drop);
    m_given = most;
    // And every count given, in force: a pair given apart may be the class's own to make agree.
    for (int kind : {kSet, kListOption}) {
        const auto& given = GivenIn(m_opts, kind);
        for (size_t i = 0; i < given.size(); ++i) {
            int n = 0, option = kSet;
            std::string text;
            size_t at = 0;
            if (GivenCount(kind, given[i].second, n) && InForce(m_opts, given[i].first, option, text, &at) && option == kind && at == i)
                small.push_back(n);
        }
    }
    m_small.clear();
    for (const long long v : small)
        if (v >= 1 && v < most && std::find(m_small.begin(), m_small.end(), v) == m_small.end()) m_small.push_back(v);
    std::sort(m_small.begin(), m_small.end());
    m_most = most - 1;
    return changed;
}

// Every count given that sized something in the runs so far goes down with what did (a count the
// refused run never came to), held counts too, the plan's bytes counted afresh: true where that
// changes what goes down.
bool Advice::Widen()
{
    m_widened = true;
    ResetSpent();
    for (const std::string& g : SizingGiven(m_opts))
        if (std::find(m_sizes.begin(), m_sizes.end(), g) == m_sizes.end()) m_sizes.push_back(g);
    return Plan();
}

// The `nth` real given that sized what was refused or held the most, as in force.
Given Advice::RealSized(size_t nth) const
{
    for (const std::string& piece : GivenSizes(m_holders, m_refusals, m_opts, m_seen, m_untoldReals)) {
        const std::string path = piece.substr(0, piece.find('='));
        int option = kSet, n = 0;
        std::string text;
        size_t at = 0;
        double x = 0;
        if (!InForce(m_opts, path, option, text, &at) || (GivenCount(option, text, n) && !RealItem(m_seen, option, static_cast<std::ptrdiff_t>(at))) ||
            !ReadReal(text, x) || !(x > 0) || nth-- > 0)
            continue;
        Given g{path, kRealScale, {}};
        g.real = x;
        return g;
    }
    return Given{};
}

// Whether a real sized what was refused that a search in `mode` (1: its inverse, 2: as it is) can
// lower: each value it would give a normal figure, none past what a double holds.
bool Advice::RealSearched(int mode, size_t nth) const
{
    const Given g = RealSized(nth);
    if (g.real == 0) return false;
    const double scale = static_cast<double>(kRealScale);
    const double extreme = mode == 1 ? g.real * scale : g.real / scale;
    return std::isnormal(extreme) && std::isfinite(extreme);
}

// Left out of the try at `v`: a count or set the class makes, only where the try lowers what it
// is made from; else it comes down to the level itself.
bool Advice::Dropped(int kind, size_t at, long long v) const
{
    if (std::find(m_drop.begin(), m_drop.end(), std::pair<int, size_t>{kind, at}) == m_drop.end()) return false;
    const std::string& path = GivenIn(m_opts, kind)[at].first;
    int option = kSet;
    std::string text;
    size_t inForce = 0;
    if (!InForce(m_opts, path, option, text, &inForce) || option != kSet) return true;
    // At or below the level it stays word for word.
    int n = 0;
    long long first = 0, last = 0;
    if ((GivenCount(kSet, text, n) && n <= v) || (GivenIntSet(text, first, last) && last <= v)) return false;
    return std::any_of(m_lower.begin(), m_lower.end(),
                       [&](const Given& g) { return !SameName(g.path, path) && MadeOf(m_seen[kSet][inForce], g) && Lowered(g, v); });
}

// A value at the level `v`, the search's value: one above it comes down to it, never below its
// least; one at or below it stays as given. A real stands for the search's value itself.
long long Advice::LeverAt(const Given& g, long long v) const
{
    if (g.real == 0 && g.value <= v) return g.value;
    return std::max(g.floor, v);
}

bool Advice::Lowered(const Given& g, long long v) const { return g.real != 0 || LeverAt(g, v) < g.value; }

}  // namespace kt::sim::advice
