// What a user should try after a size refusal: the one value that sized what bound, lowered so
// that the run fits. Which value, from what sized the refusals; how far down, from what the run
// took.
#include "suggest.h"
#include "sim_text.h"

#include "kt_journal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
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
    r.metCeiling = kt::CeilingWasMet();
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
    // An array's elements or a set value's, refused for want of bytes.
    static const std::regex needing(R"( of them past [0-9]+ live bytes, needing ([0-9]+) with [0-9]+ held\))");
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
        if (bytes && std::regex_search(text, m, needing)) {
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

// A user's integer value that sized a refusal or a holder, with every spelling it was given in
// (`--set NBINT=...` and `--value nbint=...` alike are one value).
struct Given {
    std::string path;
    long long value = 0;
    std::vector<std::pair<bool, size_t>> entries;  // (a --value, its place in opts.sets or opts.values)
};

// The user's integer values among those that sized a refusal or a holder, each as given; false
// where there is none (only a set, a real, what no --set or --value gave).
bool Named(const std::vector<std::string>& by, const Options& opts, std::vector<Given>& values)
{
    bool any = false;
    for (const std::string& piece : by) {
        bool found = false;
        for (int kind = 0; kind < 2 && !found; ++kind) {
            const auto& given = kind ? opts.values : opts.sets;
            for (const auto& [path, text] : given) {
                int v = 0;
                if (path + "=" + text != piece || !ReadInteger(text, v)) continue;
                found = true;
                break;
            }
        }
        if (!found) continue;
        any = true;
        const std::string path = piece.substr(0, piece.rfind('='));
        int v = 0;
        ReadInteger(piece.substr(piece.rfind('=') + 1), v);
        // One item named twice (a refusal and a holder, a --set and a --value) is one value, as
        // the runtime compares names; the one in force is the last given.
        const std::string& name = path;
        auto same = std::find_if(values.begin(), values.end(), [&](const Given& g) { return SameName(g.path, name); });
        if (same == values.end()) same = values.insert(values.end(), Given{path, v, {}});
        same->value = v;
    }
    // Every spelling of each, so that a run at a lower value gives it to each.
    for (Given& g : values) {
        g.entries.clear();
        for (int kind = 0; kind < 2; ++kind) {
            const auto& given = kind ? opts.values : opts.sets;
            for (size_t i = 0; i < given.size(); ++i) {
                int v = 0;
                if (SameName(given[i].first, g.path) && ReadInteger(given[i].second, v)) g.entries.push_back({kind == 1, i});
            }
        }
    }
    return any;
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

// A run at a lower value, as the host would make it: what it took at its most, and whether it
// was refused anything.
struct Probe {
    long long value = 0;
    double held = 0;     // the models' blocks and the journal at their most, as the ceiling counts them
    double journal = 0;  // the journal's part
    double largest = 0;  // the most elements of one array
    double seconds = 0;
    bool refused = false;
};

// The options with the values to lower at `value`, each where and as it was given.
Options Lowered(const Options& opts, const std::vector<const Given*>& lower, long long value)
{
    Options o = opts;
    for (const Given* g : lower)
        for (const auto& [isValue, at] : g->entries) (isValue ? o.values : o.sets)[at].second = std::to_string(value);
    return o;
}

bool RefusedAny()
{
    if (kt::JournalFull()) return true;
    for (const Event& e : GetJournal().events)
        if (e.kind == Event::Missing && e.text.find("allocation failed") != std::string::npos) return true;
    return false;
}

Probe RunAt(FactoryFn factory, const std::string& model, const Options& opts, const std::vector<const Given*>& lower,
            long long value)
{
    Probe p;
    p.value = value;
    const auto began = std::chrono::steady_clock::now();
    const long long overBefore = kt::GetAllocStats().overCeiling;
    // The last run's journal goes first: the peak is this run's own, not what the journal held
    // before it was cleared.
    ClearJournal();
    kt::ResetAllocationPeak();
    {
        Run run(factory, model);
        if (!run.Model()) {
            p.refused = true;
            return p;
        }
        std::string error;
        const Options o = Lowered(opts, lower, value);
        if (run.Apply(o, error)) run.Execute(o.level, o.context, &error);
        const kt::AllocStats stats = kt::GetAllocStats();
        p.journal = static_cast<double>(kt::JournalBytes());
        p.held = std::max(static_cast<double>(stats.peakBytes), static_cast<double>(kt::BlockBytes(stats)) + p.journal);
        p.largest = static_cast<double>(kt::LargestArray());
        p.refused = stats.overCeiling != overBefore || RefusedAny();
    }
    p.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return p;
}

// A straight line through two runs: what a quantity takes at a value.
struct Line {
    double at0 = 0, per = 0;
    double At(double v) const { return at0 + per * v; }
    // The largest value it stays within bound at; `none` where it does not grow.
    double Within(double bound, double none) const { return per > 0 ? (bound - at0) / per : none; }
};
Line Through(double v1, double y1, double v2, double y2)
{
    Line l;
    l.per = (y2 - y1) / (v2 - v1);
    l.at0 = y1 - l.per * v1;
    return l;
}

// What the fitted value stays below the ceilings by: the runs at small values tell the growth,
// not what a run near the ceiling adds (a block more of the journal, the pools).
constexpr double kFitMargin = 0.9;
// The refused run and the search together end within this, where the runs' own times allow.
constexpr double kSearchSeconds = 10.0;

// The ceiling on elements is exact: the largest size it keeps, where the size grows with the
// value (a set of it, or that set times sets of their own sizes), maybe a few off (the nodes of so
// many intervals). 0 where a size refused there does not grow so.
long long ElementsBound(const std::vector<const SizeRefusal*>& elements, long long given)
{
    long long next = given - 1;
    for (const SizeRefusal* r : elements) {
        const long long times = std::llround(static_cast<double>(r->count) / static_cast<double>(given));
        const long long off = r->count - times * given;
        if (times < 1 || std::llabs(off) * 100 >= given) return 0;
        next = std::min(next, (r->ceiling - off) / times);
    }
    return next;
}

// The first guess, from the refused run alone: the ceiling on elements exactly, the bytes scaled
// from what the run took and what it was refused.
long long Estimate(long long next, bool bytes, bool journal, const RunBytes& run, long long given)
{
    const double n = static_cast<double>(given);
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
    return std::max(next, 1LL);
}

}  // namespace

Tried Suggestion(const std::vector<SizeRefusal>& refusals, const std::vector<std::string>& heldBy, const RunBytes& run,
                 const Options& opts, FactoryFn factory, const std::string& model, double seconds)
{
    Tried tried;
    std::vector<Given> values;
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
        // A set given beside an integer stays as given; one no integer sized, lowering none fixes.
        if (!Named(r.by, opts, values) && !r.by.empty()) other = true;
    }
    if (bytes || journal) Named(heldBy, opts, values);
    if (other || values.empty() || !run.measured) return tried;
    // The largest is what grows; one given as large beside it, likely too (a sub-model's count
    // given as its container's): both go down together.
    long long given = 0;
    for (const Given& g : values) given = std::max(given, g.value);
    std::vector<const Given*> lower;
    for (const Given& g : values)
        if (g.value == given) lower.push_back(&g);
    if (given <= 1) return tried;
    // A size refused on elements that does not grow so with the value (a union of its sets) has
    // no exact bound: the runs below tell.
    long long kept = ElementsBound(elements, given);
    if (kept < 1) {
        if (!factory) return tried;
        kept = given - 1;
    }
    // Read from the refused run's journal, before a run at another value clears it.
    long long next = Estimate(kept, bytes, journal, run, given);

    // Runs at smaller values tell how what the run takes grows with the value; only where a
    // ceiling refused it (an allocation the allocator was told to refuse is no size).
    const bool ceiling = !elements.empty() || journal || run.metCeiling || run.overCeiling > 0;
    double spent = seconds;
    auto say = [&](long long v) {
        std::string line = "try";
        for (const auto& [isValue, at] : [&] {
                 std::vector<std::pair<bool, size_t>> all;
                 for (const Given* g : lower) all.insert(all.end(), g->entries.begin(), g->entries.end());
                 // In the order given: the --set ones first, as the command line reads them.
                 std::sort(all.begin(), all.end());
                 return all;
             }()) {
            const auto& entry = (isValue ? opts.values : opts.sets)[at];
            line += std::string(isValue ? " --value " : " --set ") + ShellWord(entry.first + "=" + std::to_string(v));
        }
        return line;
    };
    if (!ceiling || !factory) {
        tried.line = say(next);
        return tried;
    }
    std::vector<Probe> probes;
    auto probe = [&](long long v) {
        probes.push_back(RunAt(factory, model, opts, lower, v));
        spent += probes.back().seconds;
        return probes.back();
    };
    // A run far below the guess tells roughly what one more of the value takes (an upper bound:
    // what does not grow is in it too); two runs well below what that allows tell the growth.
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const double elementCeiling = static_cast<double>(kt::SizeCeiling());
    const long long top = std::min(next, given - 1);
    Probe p1 = probe(std::max(1LL, top / 65536));
    for (int tries = 0; p1.refused && p1.value > 1 && tries < 3; ++tries) p1 = probe(std::max(1LL, p1.value / 16));
    // Refused at the smallest values too: lowering this value is not what makes the run fit (a real
    // or another size sized it), so there is nothing to try.
    if (p1.refused) return tried;
    const double v0 = static_cast<double>(p1.value);
    double rough = static_cast<double>(top);
    if (p1.held > 0) rough = std::min(rough, kFitMargin * ceilingBytes * v0 / p1.held);
    if (p1.journal > 0) rough = std::min(rough, kFitMargin * ownCeiling * v0 / p1.journal);
    if (p1.largest > 0) rough = std::min(rough, elementCeiling * v0 / p1.largest);
    Probe p2 = p1;
    for (long long high = std::min(top, std::max(static_cast<long long>(rough / 8), 4 * p1.value)); high > p1.value;) {
        p2 = probe(high);
        if (!p2.refused) break;
        high = std::max(p1.value, high / 8);
        p2 = p1;
    }
    if (p2.value == p1.value) {
        // Not a step above the first: that one is known to fit, and a run near it would tell no more.
        if (p1.value >= 2) {
            const Probe half = probe(p1.value / 2);
            if (!half.refused) {
                p2 = p1;
                p1 = half;
            }
        }
        if (p2.value == p1.value) {
            tried.line = say(p1.value);
            tried.confirmed = true;
            return tried;
        }
    }
    const double v1 = static_cast<double>(p1.value), v2 = static_cast<double>(p2.value);
    const Line held = Through(v1, p1.held, v2, p2.held);
    const Line journalled = Through(v1, p1.journal, v2, p2.journal);
    const Line largest = Through(v1, p1.largest, v2, p2.largest);
    const Line time = Through(v1, p1.seconds, v2, p2.seconds);
    const double n = static_cast<double>(given);
    tried.modelsNeed = std::max(0.0, held.At(n) - journalled.At(n));
    tried.journalNeed = std::max(0.0, journalled.At(n));
    const double none = n - 1;
    double fit = std::min({none, held.Within(kFitMargin * ceilingBytes, none),
                           journalled.Within(kFitMargin * ownCeiling, none), std::floor(largest.Within(elementCeiling, none))});
    // The ceiling on elements the refused run met is exact.
    fit = std::min(fit, static_cast<double>(kept));
    long long value = std::max(PlainFigure(fit), PlainFigure(v2));
    // Seen to fit where the time allows: lowered once more where it does not.
    double lastSeconds = 0;
    for (int confirm = 0; confirm < 3 && value > p2.value; ++confirm) {
        // A run refused near the ceiling took what the next one may take: its time bounds it too.
        if (spent + std::max({time.At(static_cast<double>(value)), p2.seconds, lastSeconds}) > kSearchSeconds) break;
        const Probe seen = probe(value);
        lastSeconds = seen.seconds;
        if (!seen.refused) {
            tried.confirmed = true;
            break;
        }
        // Refused: what it took was cut short, so it tells no better line than a step down. Refused
        // twice, the growth is steeper than a line (two values that multiply): halfway, on a
        // logarithmic scale, to the value known to fit.
        const double refused = static_cast<double>(value);
        value = std::max(PlainFigure(0.6 * refused), PlainFigure(v2));
        if (confirm == 1) value = std::max(PlainFigure(std::sqrt(refused * v2)), PlainFigure(v2));
        if (confirm == 2) value = PlainFigure(v2);
    }
    if (value <= p2.value) tried.confirmed = true;
    tried.line = say(value);
    return tried;
}

}  // namespace kt::sim
