// The command's words: the try as the user gave it, lowered where the level says, and the lines
// that say what it leaves to the class or why there is none.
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

// A real at two significant figures, rounded the way that makes fewer elements.
std::string RealText(double x, bool up)
{
    if (!(x > 0) || !std::isfinite(x)) return FormatReal(x);
    const double scale = std::pow(10.0, std::floor(std::log10(x)) - 1);
    const double m = x / scale;
    const double r = (up ? std::ceil(m - 1e-9) : std::floor(m + 1e-9)) * scale;
    char text[32];
    // A whole number as one a user types (`2000`, not `2e+03`).
    if (r >= 1 && r < 1e15 && r == std::floor(r)) std::snprintf(text, sizeof text, "%.0f", r);
    else std::snprintf(text, sizeof text, "%.2g", r);
    double back = 0;
    return ReadReal(text, back) ? std::string(text) : FormatReal(r);
}

// A spelling of the value at `v`, in the form it was given in.
std::string LoweredText(const Given& g, const std::string& text, long long v)
{
    if (g.real != 0) {
        const double f = static_cast<double>(v) / static_cast<double>(kRealScale);
        return RealText(g.inverse ? g.real / f : g.real * f, g.inverse);
    }
    long long first = 1, last = 0;
    if (g.range && GivenIntSet(text, first, last)) return IntSetUpTo(text, v);
    return CountText(text, v);
}

// The try's words after the program at `v`: the user's, in their order and spelling, each value
// that goes down at v in its form, each left to the class taken out, and a count of the class's
// own that goes down just before the first value made from it (at the end where none is given).
std::vector<std::string> Advice::Words(long long v) const
{
    std::vector<std::string> out;
    if (m_args.empty()) return out;
    out.push_back(m_args.front());
    size_t counts[kOptions] = {0, 0, 0};
    std::vector<bool> placed(m_lower.size(), false);
    auto own = [&](int kind, size_t at) {
        if (kind != kSet) return;
        const SeenValue& s = m_seen[kSet][at];
        for (size_t k = 0; k < m_lower.size(); ++k)
            if (!m_lower[k].given && !placed[k] &&
                !s.own.empty() && SameName(s.own.back(), m_lower[k].path)) {
                out.insert(out.end(), {"--set", m_lower[k].path + "=" + std::to_string(LeverAt(m_lower[k], v))});
                placed[k] = true;
            }
    };
    for (size_t i = 1; i < m_args.size(); ++i) {
        const std::string& w = m_args[i];
        const int kind = w == "--set" ? kSet : w == "--value" ? kValue : w == "--list-option" ? kListOption : -1;
        if (kind < 0 || i + 1 >= m_args.size()) {
            out.push_back(w);
            continue;
        }
        const size_t at = counts[kind]++;
        const std::string& value = m_args[++i];
        own(kind, at);
        if (Dropped(kind, at, v)) continue;
        std::string word = value;
        for (const Given& g : m_lower)
            for (const auto& [k, a] : g.entries)
                if (k == kind && a == at && Lowered(g, v)) {
                    const size_t eq = value.find('=');
                    word = value.substr(0, eq + 1) + LoweredText(g, GivenIn(m_opts, kind)[at].second, LeverAt(g, v));
                }
        out.insert(out.end(), {w, word});
    }
    for (size_t k = 0; k < m_lower.size(); ++k)
        if (!m_lower[k].given && !placed[k]) out.insert(out.end(), {"--set", m_lower[k].path + "=" + std::to_string(LeverAt(m_lower[k], v))});
    return out;
}

std::string Advice::Say(long long v) const
{
    // First on a line, a word with `=` after a name is read by the shell as an assignment, not a
    // program: quoted, it is the program.
    std::string program = ShellWord(m_command.program);
    if (program == m_command.program && program.find('=') != std::string::npos) program = "'" + program + "'";
    std::string line = "try " + program;
    for (const std::string& w : Words(v)) line += " " + ShellWord(w);
    return line;
}

// The options at `v`, read from the try's words as the host reads a command line.
Options Advice::LoweredAt(long long v) const
{
    HostArguments read;
    std::string error;
    if (!ReadHostArguments(Words(v), read, error)) return m_opts;
    return read.options;
}

// The values given at `v`, each once however often it was spelled and in the spelling in force:
// what a no-value line says was refused or failed, never a value the user did not give.
std::string Advice::At(long long v) const
{
    std::vector<std::string> all;
    for (const Given& g : m_lower) {
        // One at its least moved nowhere: it says nothing of where the runs failed.
        if (!g.given || (g.real == 0 && g.value <= g.floor && m_lower.size() > 1)) continue;
        int option = kSet;
        std::string text;
        if (!InForce(m_opts, g.path, option, text)) continue;
        if (std::none_of(all.begin(), all.end(), [&](const std::string& w) { return SameName(w.substr(0, w.find('=')), g.path); }))
            all.push_back(g.path + "=" + LoweredText(g, text, LeverAt(g, v)));
    }
    if (all.empty())
        for (const Given& g : m_lower) all.push_back(g.path + "=" + std::to_string(LeverAt(g, v)));
    // Many values lowered together (a count in each of many sections) are named by the first few.
    if (all.size() > kNamedFew + 1) return FirstFew(all);
    std::string out;
    for (size_t i = 0; i < all.size(); ++i) out += (i == 0 ? "" : i + 1 == all.size() ? " and " : ", ") + all[i];
    return out;
}

// The values the try at `tried` lowers, as at `v`; above what the try may give, as given.
std::string Advice::Named(long long v, long long tried) const
{
    std::vector<std::string> all;
    for (const Given& g : m_lower) {
        int option = kSet;
        std::string text;
        if (!g.given || !InForce(m_opts, g.path, option, text) || !Lowered(g, tried) ||
            std::all_of(g.entries.begin(), g.entries.end(), [&](const auto& e) { return Dropped(e.first, e.second, tried); }))
            continue;
        const std::string word = g.path + "=" + (v > m_most ? text : LoweredText(g, text, LeverAt(g, v)));
        if (std::find(all.begin(), all.end(), word) == all.end()) all.push_back(word);
    }
    if (all.empty())
        for (const Given& g : m_lower) all.push_back(g.path + "=" + std::to_string(LeverAt(g, v)));
    // Spelled as command words, apart by a blank.
    return FirstFew(all, " ");
}

// No value to try: what the search saw, and the sets and reals given that sized what held the
// bytes or what was refused, but those that go down with the integers. A smaller set makes fewer
// elements; a real may size by its inverse (a spacing), so which way it goes is not told.
Tried Advice::None(std::string why, bool searched)
{
    std::string sets, reals;
    std::vector<std::string> sizes = GivenSizes(m_holders, m_refusals, m_opts, m_seen);
    // A set given that was refused itself sizes nothing else, and is to lower all the same.
    for (const auto& set : m_opts.sets) {
        const std::string& path = set.first;
        const std::string& text = set.second;
        if (!text.empty() && text.front() == '{' &&
            std::any_of(m_refusals.begin(), m_refusals.end(), [&](const SizeRefusal& r) { return SameName(r.name, path); }) &&
            std::find(sizes.begin(), sizes.end(), path + "=" + text) == sizes.end())
            sizes.insert(sizes.begin(), path + "=" + text);
    }
    for (const std::string& piece : sizes) {
        const size_t eq = piece.find('=');
        const std::string path = piece.substr(0, eq);
        // One the runs lowered with the integers is not to lower alone.
        if (searched && std::any_of(m_lower.begin(), m_lower.end(), [&](const Given& g) { return SameName(g.path, path); }))
            continue;
        std::string& them = piece.compare(eq + 1, 1, "{") == 0 ? sets : reals;
        if (them.find(piece) == std::string::npos) them += (them.empty() ? "" : ", ") + piece;
    }
    // Where a set or a real sized what was refused beside the integers given, no run lowered
    // them: lowering the set alone is refused again, so the integers are to lower with it, each as
    // it is in force.
    if (!searched && why.empty() && !sets.empty())
        for (const Given& g : m_values) {
            int option = kSet;
            std::string text;
            if (!g.given || !InForce(m_opts, g.path, option, text)) continue;
            const std::string word = g.path + "=" + text;
            if (sets.find(word) == std::string::npos) sets += ", " + word;
        }
    if (why.empty()) {
        // The first refusal no integer given sized, by its name and what sized it: a set given
        // refused itself as given.
        std::string what, by;
        for (const SizeRefusal& r : m_refusals) {
            if (!r.name.empty() && !r.small &&
                std::none_of(r.by.begin(), r.by.end(), [&](const std::string& b) {
                    return std::find(m_integers.begin(), m_integers.end(), b) != m_integers.end();
                })) {
                what = r.name;
                for (const std::string& b : r.by) by += (by.empty() ? "" : ", ") + b;
                break;
            }
        }
        int option = kSet;
        std::string text;
        // A refusal the model's own name stands for (its pattern), or the journal's, is the run's.
        if (what.empty() || SameName(what, m_model)) why = "the run" + std::string(by.empty() ? "" : ", sized by " + by + ",") + " is refused";
        else if (by.empty() && InForce(m_opts, what, option, text) && option == kSet) why = what + "=" + text + " is refused";
        // What sized it untold (too many values built it) is no value given: it goes unnamed.
        else why = what + (by.empty() ? (m_sizes.empty() ? ", sized by no value given," : "") : ", sized by " + by + ",") + " is refused";
    }
    m_tried.line = "no value to try: " + why + (sets.empty() ? "" : "; lower " + sets) + (reals.empty() ? "" : "; change " + reals);
    m_tried.noValue = true;
    m_tried.confirmed = false;
    return m_tried;
}

// The values given that the try at `v` leaves to the class, each once as in force, and what the
// class makes them from: the values the try lowers, as it gives them; a count it keeps, by its name.
std::string Advice::Agreeing(long long v) const
{
    std::vector<std::string> left, from;
    for (const auto& [kind, at] : m_drop) {
        int option = kSet;
        std::string text;
        size_t inForce = 0;
        if (kind != kSet || !InForce(m_opts, m_opts.sets[at].first, option, text, &inForce) || option != kSet || inForce != at ||
            !Dropped(kind, at, v))
            continue;
        left.push_back(m_opts.sets[at].first + "=" + text);
        const SeenValue& s = m_seen[kSet][at];
        for (const Given& g : m_lower) {
            if (!MadeOf(s, g) || SameName(g.path, m_opts.sets[at].first)) continue;
            int o = kSet;
            std::string t;
            const std::string word = !Lowered(g, v) ? g.path
                                     : g.path + "=" + (g.given && InForce(m_opts, g.path, o, t) ? LoweredText(g, t, LeverAt(g, v))
                                                                                                  : std::to_string(LeverAt(g, v)));
            // Whole words: `NR=15000` is no part of `POW(1).NR=15000`.
            if (std::find(from.begin(), from.end(), word) == from.end()) from.push_back(word);
        }
    }
    if (left.empty()) return "";
    std::string sources;
    for (const std::string& f : from) sources += (sources.empty() ? "" : ", ") + f;
    return "the try leaves to the class " + FirstFew(left) + ", which the class makes from " + sources;
}

// Where no run lists: the largest that failed its passes and why, the least refused.
Tried Advice::NoValue()
{
    const Probe* failed = nullptr;
    for (const Probe& f : m_fits)
        if (f.failed) failed = &f;
    for (const Probe& f : m_failedAbove)
        if (!failed || f.value < failed->value) failed = &f;
    std::string why;
    if (failed) {
        why = "at " + At(failed->value) + " the passes fail" + (failed->cause.empty() ? "" : ": " + failed->cause);
        if (m_refusedAt <= m_most && m_refusedAt > failed->value) why += ", and at " + At(m_refusedAt) + " the run is refused";
        else if (m_fitsNone) why += ", and the runs fit no larger value";
    } else {
        why = "at " + At(std::min(m_refusedAt, m_most)) + " the run is still refused";
    }
    return None(why, true);
}

}  // namespace kt::sim::advice
