// What a user should try after a size refusal: the one value that sized what bound, lowered so
// that the run fits. Which value, from what sized the refusals; how far down, from what the run
// took.
#include "suggest.h"
#include "sim_text.h"

#include "kt_journal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>

namespace kt::sim {

RunBytes MeasureRun(const RunBytes& start)
{
    RunBytes r;
    r.refusedLookups = kt::RefusedLookups() - start.refusedLookups;
    const kt::AllocStats stats = kt::GetAllocStats();
    r.journal = kt::JournalBytes();
    r.held = kt::BlockBytes(stats) + r.journal;
    r.dropped = kt::JournalDroppedBytes();
    r.overCeiling = stats.overCeiling - start.overCeiling;
    r.metCeiling = !kt::HeldAtCeiling().empty();
    r.measured = true;
    return r;
}

namespace {

// How much more than it took a run that stopped at the byte ceiling is taken to need: the
// accessors its variables could not make, what the passes it did not run would have journalled.
constexpr double kCutShortGrowth = 3.0;
// What the journal's count of what it dropped may leave out (a text or value it would have kept).
constexpr double kDroppedMargin = 0.97;

// What the arrays refused needed, each once however often the assignments asked for it again: at
// the byte ceiling as the refusal says, past the ceiling on elements from what one element took.
// `sized` tells whether one refused on elements was measured.
double RefusedNeed(bool& sized)
{
    static const std::regex needing(
        R"(elements of .+ \([0-9]+ of them past [0-9]+ live bytes, needing ([0-9]+) with [0-9]+ held\) not created: allocation failed)");
    static const std::regex each(R"(elements of .+ \(([0-9]+), ceiling [0-9]+, each ([0-9]+)\) not created: allocation failed)");
    std::map<std::pair<const void*, std::string>, double> need;
    sized = false;
    for (const Event& e : GetJournal().events) {
        if (e.kind != Event::Missing) continue;
        const std::string& text = e.text;
        const bool bytes = text.find(", needing ") != std::string::npos;
        if (!bytes && text.find(", each ") == std::string::npos) continue;
        std::smatch m;
        double n = 0;
        if (bytes && std::regex_match(text, m, needing)) {
            n = std::stod(m[1].str());
        } else if (!bytes && std::regex_match(text, m, each)) {
            n = std::stod(m[1].str()) * std::stod(m[2].str());
            sized = true;
        } else {
            continue;
        }
        double& known = need[{e.obj, text.substr(0, text.find(" ("))}];
        known = std::max(known, n);
    }
    double sum = 0;
    for (const auto& kv : need) sum += kv.second;
    return sum;
}

// The values that sized a refusal or a holder: each the user's integer value as given (a text or a
// logical left out), or `other` where one is not (a set, a real, what no --set gave).
void Named(const std::vector<std::string>& by, const Options& opts, std::vector<std::pair<std::string, int>>& values,
           bool& other)
{
    for (const std::string& piece : by) {
        bool found = false;
        for (const auto& set : opts.sets) {
            const std::string& path = set.first;
            const std::string& value = set.second;
            int v = 0;
            double real = 0;
            if (path + "=" + value != piece) continue;
            // A text or a logical chose the statement and grows no size: it leaves the value to try.
            if (!ReadInteger(value, v)) {
                found = found || !ReadReal(value, real);
                continue;
            }
            // One item named twice (a refusal and a holder) is one value, as the runtime compares names.
            auto same = std::find_if(values.begin(), values.end(), [&](const auto& n) { return SameName(n.first, path); });
            if (same == values.end()) values.push_back({path, v});
            else *same = {path, v};
            found = true;
        }
        if (!found) other = true;
    }
}

// Two significant figures, rounded down: a figure a user types, never more than the estimate.
long long PlainFigure(double v)
{
    if (!(v >= 1)) return 1;
    long long n = static_cast<long long>(std::floor(v));
    long long scale = 1;
    while (n / scale >= 100) scale *= 10;
    return n / scale * scale;
}

}  // namespace

std::string Suggestion(const std::vector<SizeRefusal>& refusals, const std::vector<std::string>& heldBy,
                       const RunBytes& run, const Options& opts)
{
    std::vector<std::pair<std::string, int>> values;
    bool other = false, bytes = false, journal = false;
    std::vector<const SizeRefusal*> elements;
    for (const SizeRefusal& r : refusals) {
        if (r.kind == SizeRefusal::Elements) {
            // Only a size the value gave directly has an exact figure.
            if (r.by.empty()) other = true;
            elements.push_back(&r);
        }
        if (r.kind == SizeRefusal::Bytes) bytes = true;
        if (r.kind == SizeRefusal::Journal) journal = true;
        Named(r.by, opts, values, other);
    }
    if (bytes || journal) Named(heldBy, opts, values, other);
    if (other || values.size() != 1 || !run.measured) return "";
    const auto& [path, given] = values.front();
    if (given <= 1) return "";
    const double n = given;
    // The ceiling on elements is exact: the largest size it keeps, where the size grows with the
    // value (a set of it, or that set times sets of their own sizes), maybe a few off (the nodes
    // of so many intervals).
    long long next = given - 1;
    for (const SizeRefusal* r : elements) {
        const long long times = std::llround(static_cast<double>(r->count) / given);
        const long long off = r->count - times * given;
        if (times < 1 || std::llabs(off) * 100 >= given) return "";
        next = std::min(next, (r->ceiling - off) / times);
    }
    bool sized = false;
    const double refused = RefusedNeed(sized);
    // An array refused on elements whose elements would not fit either: its bytes bound too.
    if (sized && static_cast<double>(run.held + run.dropped) + refused > static_cast<double>(kt::AllocationCeiling()))
        bytes = true;
    if (bytes || journal) {
        const double need = static_cast<double>(run.held + run.dropped) + refused;
        const double journalNeed = static_cast<double>(run.journal + run.dropped);
        const double ceiling = static_cast<double>(kt::AllocationCeiling());
        const double ownCeiling = static_cast<double>(kt::JournalCeiling());
        // What the run took grows with the value: what it would have taken, scaled to what fits.
        double fit = n * ceiling / std::max(need, 1.0);
        if (journalNeed > 0) fit = std::min(fit, n * ownCeiling / journalNeed);
        fit *= kDroppedMargin;
        // A run that met the 640 MiB stopped short of what it would have made: what it took is
        // less than it needs. Where the models take no more than what the journal leaves them,
        // the next run goes through and measures the whole.
        const bool cutShort =
            bytes || run.overCeiling > 0 || run.metCeiling || run.refusedLookups > 0 || run.held > 0.95 * ceiling;
        const double models = std::max(need - journalNeed, 1.0);
        if (cutShort) fit = std::min(fit, n * (ceiling - ownCeiling) / (kCutShortGrowth * models));
        next = std::min(next, PlainFigure(std::min(fit, n - 1)));
    }
    return "try --set " + path + "=" + std::to_string(std::max(next, 1LL));
}

}  // namespace kt::sim
