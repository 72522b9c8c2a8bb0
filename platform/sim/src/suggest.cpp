// What a user should try after a size refusal: the one value that sized what bound, lowered so
// that the run fits. Which value, from what sized the refusals; how far down, from what the run
// took.
#include "suggest.h"
#include "sim_text.h"

#include "kt_journal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <tuple>

namespace kt::sim {

RunBytes MeasureRun(const RunBytes& start)
{
    RunBytes r;
    r.refusedLookups = kt::RefusedLookups() - start.refusedLookups;
    const kt::AllocStats stats = kt::GetAllocStats();
    r.journal = kt::JournalBytes();
    r.held = kt::BlockBytes(stats) + r.journal;
    r.peak = stats.peakBytes;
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

// Where a user gives a value: `--set`, `--value`, or a list option (`--list-option SITES=...`,
// which a model may read as a count).
enum Option : int { kSet, kValue, kListOption, kOptions };
const char* const kOptionWords[] = {" --set ", " --value ", " --list-option "};
template <class O>
auto& GivenIn(O& opts, int option)
{
    return option == kSet ? opts.sets : option == kValue ? opts.values : opts.listOptions;
}

// A count as the user gave it: an integer, or, in a list option, an integer in braces, which a
// model reads as the count it holds (`SITES={7000}` is 7000 sites).
bool GivenCount(int option, const std::string& text, int& v)
{
    if (ReadInteger(text, v)) return true;
    return option == kListOption && text.size() > 2 && text.front() == '{' && text.back() == '}' &&
           text.find_first_of("{},:", 1) == text.size() - 1 && ReadInteger(text.substr(1, text.size() - 2), v);
}

// A count at another value, in the form it was given in.
std::string CountText(const std::string& given, long long v)
{
    return !given.empty() && given.front() == '{' ? "{" + std::to_string(v) + "}" : std::to_string(v);
}

// A range given as one, `{1:N}`: its bounds.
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

// How a value given goes down with the one lowered, so that the two still agree: to the same
// value (equal counts), to it only where it lies above it (an element's count bounded by it), or
// as the end of a range it bounds (`NPOINTS={1:NPTS}`).
enum class Follows { Same, AtMost, RangeEnd };

// A user's integer value that sized a refusal or a holder, or one that must agree with it, with
// every spelling it was given in (`--set NBINT=...` and `--value nbint=...` alike are one value).
struct Given {
    std::string path;
    long long value = 0;
    std::vector<std::pair<int, size_t>> entries;  // (the option, its place among those the user gave)
    Follows follows = Follows::Same;
};

// A spelling of the value at `v`, in the form it was given in.
std::string LoweredText(const Given& g, int option, const std::string& text, long long v)
{
    long long first = 0, last = 0;
    int own = 0;
    switch (g.follows) {
    case Follows::RangeEnd:
        return GivenRange(text, first, last) ? "{" + std::to_string(first) + ":" + std::to_string(v) + "}" : text;
    case Follows::AtMost:
        return GivenCount(option, text, own) && own > v ? CountText(text, v) : text;
    case Follows::Same:
        break;
    }
    return CountText(text, v);
}

// Every spelling of a value, so that a run at a lower value gives it to each.
void Spell(Given& g, const Options& opts)
{
    g.entries.clear();
    for (int kind = 0; kind < kOptions; ++kind) {
        const auto& given = GivenIn(opts, kind);
        for (size_t i = 0; i < given.size(); ++i) {
            int v = 0;
            long long first = 0, last = 0;
            const bool form = g.follows == Follows::RangeEnd ? kind == kSet && GivenRange(given[i].second, first, last)
                                                             : GivenCount(kind, given[i].second, v);
            if (SameName(given[i].first, g.path) && form) g.entries.push_back({kind, i});
        }
    }
}

// The user's integer values among those that sized a refusal or a holder, each as given; false
// where there is none (only a set, a real, what no option gave).
bool Named(const std::vector<std::string>& by, const Options& opts, std::vector<Given>& values)
{
    bool any = false;
    for (const std::string& piece : by) {
        bool found = false;
        int v = 0;
        std::string path;
        for (int kind = 0; kind < kOptions && !found; ++kind) {
            for (const auto& [name, text] : GivenIn(opts, kind)) {
                if (name + "=" + text != piece || !GivenCount(kind, text, v)) continue;
                found = true;
                path = name;
                break;
            }
        }
        if (!found) continue;
        any = true;
        // One item named twice (a refusal and a holder, a --set and a --value) is one value, as
        // the runtime compares names; the one in force is the last given.
        const std::string& name = path;
        auto same = std::find_if(values.begin(), values.end(), [&](const Given& g) { return SameName(g.path, name); });
        if (same == values.end()) same = values.insert(values.end(), Given{path, v, {}});
        same->value = v;
    }
    for (Given& g : values) Spell(g, opts);
    return any;
}

// The integers the user gave, each as given (`NSITES=2000`), that sized a set or an array since
// the journal was cleared.
std::vector<std::string> SizingIntegers(const Options& opts)
{
    std::vector<std::string> out;
    for (int kind = 0; kind < kOptions; ++kind)
        for (const auto& [path, text] : GivenIn(opts, kind)) {
            int v = 0;
            if (GivenCount(kind, text, v) && kt::SizedFromGiven(path + "=" + text)) out.push_back(path + "=" + text);
        }
    return out;
}

// The sets and reals the user gave that sized what held the bytes or what was refused, each as
// given, what held the most first: what to lower where no value of the integers does.
std::vector<std::string> GivenSizes(const std::vector<std::string>& heldBy, const std::vector<SizeRefusal>& refusals,
                                    const Options& opts)
{
    std::vector<std::string> pieces = heldBy;
    for (const SizeRefusal& r : refusals) pieces.insert(pieces.end(), r.by.begin(), r.by.end());
    std::vector<std::string> out;
    for (const std::string& piece : pieces) {
        if (std::find(out.begin(), out.end(), piece) != out.end()) continue;
        for (int kind = 0; kind < kOptions; ++kind) {
            const auto& given = GivenIn(opts, kind);
            const bool size = std::any_of(given.begin(), given.end(), [&](const auto& g) {
                int n = 0;
                double x = 0;
                return g.first + "=" + g.second == piece && !GivenCount(kind, g.second, n) &&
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
    double charge = 0;   // what it counts against the search's bound
    bool refused = false;
    bool failed = false;  // a pass failed: it does not list either
    std::string cause;    // why, as the host tells it
};

std::function<void(const SearchRun&)>& Watcher()
{
    static std::function<void(const SearchRun&)> each;
    return each;
}

// The options with the values to lower at `value`, each where and as it was given.
Options Lowered(const Options& opts, const std::vector<const Given*>& lower, long long value)
{
    Options o = opts;
    for (const Given* g : lower)
        for (const auto& [kind, at] : g->entries) {
            std::string& text = GivenIn(o, kind)[at].second;
            text = LoweredText(*g, kind, text, value);
        }
    return o;
}

bool RefusedAny()
{
    if (kt::JournalFull()) return true;
    for (const Event& e : GetJournal().events)
        if (e.kind == Event::Missing && e.refusal()) return true;
    return false;
}

Probe RunAt(FactoryFn factory, const std::string& model, const Options& opts, const std::vector<const Given*>& lower,
            long long value)
{
    Probe p;
    p.value = value;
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
        // A mistake the user made is there at every value: only the passes tell this value.
        for (const ModelRun& r : run.Models()) p.failed = p.failed || r.countResult < 0 || r.symbolicResult < 0;
        if (p.failed) {
            // The first cause, as the host words it; the model's own block goes without saying.
            const std::vector<std::string> why = FailedPasses(run);
            p.cause = why.empty() ? "" : why.front();
            const std::string own = run.Name() + ": ";
            if (const size_t colon = p.cause.find("failed: "); p.cause.rfind(own, 0) == 0 && colon != std::string::npos)
                p.cause = p.cause.substr(colon + 8);
        }
        const kt::AllocStats stats = kt::GetAllocStats();
        p.journal = static_cast<double>(kt::JournalBytes());
        p.held = std::max(static_cast<double>(stats.peakBytes), static_cast<double>(kt::BlockBytes(stats)) + p.journal);
        p.largest = static_cast<double>(kt::LargestArray());
        p.refused = stats.overCeiling != overBefore || RefusedAny();
        // What a full journal dropped was made and counted all the same.
        p.charge = p.held + static_cast<double>(kt::JournalDroppedBytes());
    }
    if (Watcher()) Watcher()({p.value, p.charge, p.refused});
    return p;
}

// How a figure grows with the value, c + b v^k with k at least 1: a line through two runs, a
// power through three where the line through the first two passes below the third (two values
// that multiply, elements that grow with another value).
struct Growth {
    double c = 0, b = 0, k = 1;
    double At(double v) const { return c + b * std::pow(v, k); }
    // The largest value it stays within bound at; `none` where it does not grow.
    double Within(double bound, double none) const
    {
        if (!(b > 0)) return none;
        return bound > c ? std::pow((bound - c) / b, 1 / k) : 0;
    }
};
// The steepest growth a fit takes: more than what four values multiplied give is no size of ours.
constexpr double kSteepest = 4.0;

Growth Through(const std::vector<Probe>& runs, double Probe::*figure)
{
    const size_t n = runs.size();
    const double v2 = static_cast<double>(runs[n - 2].value), y2 = runs[n - 2].*figure;
    const double v3 = static_cast<double>(runs[n - 1].value), y3 = runs[n - 1].*figure;
    Growth g;
    g.b = (y3 - y2) / (v3 - v2);
    g.c = y2 - g.b * v2;
    if (n < 3 || !(g.b > 0)) return g;
    const double v1 = static_cast<double>(runs[n - 3].value), y1 = runs[n - 3].*figure;
    if (!(y2 > y1)) return g;
    // On a line, or bending below it: the line through the last two is the more cautious.
    const double rise = (y3 - y2) / (y2 - y1);
    auto ratio = [&](double k) { return (std::pow(v3, k) - std::pow(v2, k)) / (std::pow(v2, k) - std::pow(v1, k)); };
    if (!(rise > ratio(1))) return g;
    double lo = 1, hi = kSteepest;
    if (rise >= ratio(hi)) lo = hi;
    for (int i = 0; i < 60 && hi - lo > 1e-9; ++i) (ratio((lo + hi) / 2) < rise ? lo : hi) = (lo + hi) / 2;
    g.k = lo;
    g.b = (y3 - y2) / (std::pow(v3, g.k) - std::pow(v2, g.k));
    g.c = y3 - g.b * std::pow(v3, g.k);
    return g;
}

// A figure at the value given, far past the runs: sizes are products of the values, so a growth
// that bends grows as a polynomial, its degree the power's rounded up, and the lower terms that
// pull a power through three runs below it matter less the further out. The polynomial through
// the last runs where there are enough of them, never below the power.
double Extrapolated(const std::vector<Probe>& runs, double Probe::*figure, const Growth& g, double v)
{
    const double power = g.At(v);
    if (!(g.k > 1)) return power;
    const size_t degree = static_cast<size_t>(std::ceil(g.k - 0.05));
    if (runs.size() < degree + 1) return power;
    // Lagrange's form through the last degree + 1 runs.
    const size_t first = runs.size() - degree - 1;
    double at = 0;
    for (size_t i = first; i < runs.size(); ++i) {
        double term = runs[i].*figure;
        for (size_t j = first; j < runs.size(); ++j)
            if (j != i)
                term *= (v - static_cast<double>(runs[j].value)) / static_cast<double>(runs[i].value - runs[j].value);
        at += term;
    }
    return std::max(power, at);
}

// What the fitted value stays below the ceilings by: the runs at small values tell the growth,
// not what a run near the ceiling adds (a block more of the journal, the pools).
constexpr double kFitMargin = 0.9;
// How far past the largest run that fit a growth that bends is trusted: the terms that grow
// fastest take over further up, so the runs go on until the value to try is within this of the
// last of them (more where the growth is nearly a line).
constexpr double kNearRun = 3.0;
double Near(double k) { return k > 1 ? std::max(kNearRun, std::pow(2.0, 1 / (k - 1))) : HUGE_VAL; }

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
long long Estimate(long long next, bool bytes, bool journal, const RunBytes& run, long long given, double& refused)
{
    const double n = static_cast<double>(given);
    bool sized = false;
    refused = RefusedNeed(sized);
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

Tried Suggestion(const std::vector<SizeRefusal>& refusals, const std::vector<std::vector<std::string>>& heldBy,
                 const RunBytes& run, const Options& opts, FactoryFn factory, const std::string& model)
{
    Tried tried;
    std::vector<std::string> holders;
    for (const std::vector<std::string>& h : heldBy) holders.insert(holders.end(), h.begin(), h.end());
    std::vector<Given> values;
    bool other = false, bytes = false, journal = false;
    std::vector<const SizeRefusal*> elements, unnamed;
    for (const SizeRefusal& r : refusals) {
        if (r.kind == SizeRefusal::Elements) {
            // Only a size the value gave directly has an exact figure.
            if (r.by.empty()) other = true;
            elements.push_back(&r);
        }
        if (r.kind == SizeRefusal::Bytes) bytes = true;
        if (r.kind == SizeRefusal::Journal) journal = true;
        // A set given beside an integer stays as given; one no integer sized, lowering none fixes,
        // unless it needed next to nothing: what filled the run is what to lower.
        if (!Named(r.by, opts, values) && !r.by.empty() && !r.small) unnamed.push_back(&r);
    }
    if (bytes || journal) Named(holders, opts, values);
    // A range given that ends at an integer given (`NPOINTS={1:NPTS}`) goes down with it: what
    // the range sized, the integer sized.
    const auto ends = [&](const std::vector<std::string>& by) {
        return !by.empty() && std::all_of(by.begin(), by.end(), [&](const std::string& piece) {
            return std::any_of(opts.sets.begin(), opts.sets.end(), [&](const auto& s) {
                long long first = 0, last = 0;
                return s.first + "=" + s.second == piece && GivenRange(s.second, first, last) && first < last &&
                       std::any_of(values.begin(), values.end(), [&](const Given& g) { return g.value == last; });
            });
        });
    };
    for (const SizeRefusal* r : unnamed)
        if (!ends(r->by)) other = true;
    // Where integers given sized every one of the largest holders, they filled the run, whatever
    // was refused last.
    if (bytes && other && elements.empty() && !heldBy.empty() &&
        std::all_of(heldBy.begin(), heldBy.end(), [&](const std::vector<std::string>& h) {
            std::vector<Given> any;
            return Named(h, opts, any) || ends(h);
        }))
        other = false;
    // Read from the refused run, before a run at another value clears it.
    const std::vector<std::string> sizing = SizingIntegers(opts);
    // A journal that filled on its own, where no large array held what sized it, grew with what
    // the run's sizes made.
    if (journal && values.empty()) Named(sizing, opts, values);
    if (!run.measured) return tried;

    // The largest is what grows; one given as large beside it, likely too (a sub-model's count
    // given as its container's): both go down together.
    long long given = 0;
    for (const Given& g : values) given = std::max(given, g.value);
    std::vector<const Given*> lower;
    for (const Given& g : values)
        if (g.value == given) lower.push_back(&g);
    // Values given that must agree with those lowered go down with them, each in its own form:
    // another count as large (a structure's count beside its model's, a sub-model's beside its
    // container's), an element's count bounded by it (`NTERMS(1)` by `NTERM`), a range it bounds
    // (`NPOINTS={1:NPTS}`). Only locked values: a current value is no size.
    std::vector<Given> companions;
    std::vector<std::string> looked;
    for (int kind : {kSet, kListOption}) {
        const auto& given_ = GivenIn(opts, kind);
        // The last given is the one in force.
        for (size_t i = given_.size(); i-- > 0 && given > 1;) {
            // Named, not bound: a lambda may not capture a structured binding in every compiler.
            const std::string& path = given_[i].first;
            const std::string& text = given_[i].second;
            const auto same = [&](const auto& g) { return SameName(g.path, path); };
            if (std::any_of(looked.begin(), looked.end(), [&](const std::string& l) { return SameName(l, path); }) ||
                std::any_of(values.begin(), values.end(), same))
                continue;
            looked.push_back(path);
            int v = 0;
            long long first = 0, last = 0;
            Given c{path, 0, {}, Follows::Same};
            if (GivenCount(kind, text, v) && (v == given || (v < given && path.find('(') != std::string::npos))) {
                c.value = v;
                c.follows = v == given ? Follows::Same : Follows::AtMost;
            } else if (kind == kSet && GivenRange(text, first, last) && last == given && first < last &&
                       kt::SizedFromGiven(path + "=" + text)) {
                c.value = last;
                c.follows = Follows::RangeEnd;
            } else {
                continue;
            }
            companions.push_back(c);
            Spell(companions.back(), opts);
        }
    }
    for (const Given& c : companions) lower.push_back(&c);

    // The values lowered at `v`, each spelling in its form, in the order given (the --set ones
    // first, as the command line reads them); those it leaves as they are, left out.
    auto forms = [&](long long v) {
        std::vector<std::tuple<int, size_t, const Given*>> all;
        for (const Given* g : lower)
            for (const auto& [kind, at] : g->entries) all.emplace_back(kind, at, g);
        std::sort(all.begin(), all.end());
        std::vector<std::pair<int, std::string>> out;
        for (const auto& [kind, at, g] : all) {
            const auto& entry = GivenIn(opts, kind)[at];
            const std::string text = LoweredText(*g, kind, entry.second, v);
            if (text != entry.second || g->follows != Follows::AtMost) out.emplace_back(kind, entry.first + "=" + text);
        }
        return out;
    };
    auto say = [&](long long v) {
        std::string line = "try";
        for (const auto& [kind, word] : forms(v)) line += kOptionWords[kind] + ShellWord(word);
        return line;
    };
    auto at = [&](long long v) {
        const auto all = forms(v);
        std::string out;
        for (size_t i = 0; i < all.size(); ++i)
            out += (i == 0 ? "" : i + 1 == all.size() ? " and " : ", ") + all[i].second;
        return out;
    };
    // No value to try: what the search saw, and the sets and reals given that sized what held the
    // bytes or what was refused, but those that go down with the integers.
    // A smaller set makes fewer elements; a real may size by its inverse (a spacing), so which
    // way it goes is not told.
    auto none = [&](std::string why, bool searched = false) {
        std::string sets, reals;
        std::vector<std::string> sizes = GivenSizes(holders, refusals, opts);
        // A set given that was refused itself sizes nothing else, and is to lower all the same.
        for (const auto& set : opts.sets) {
            const std::string& path = set.first;
            const std::string& text = set.second;
            if (!text.empty() && text.front() == '{' &&
                std::any_of(refusals.begin(), refusals.end(), [&](const SizeRefusal& r) { return SameName(r.name, path); }) &&
                std::find(sizes.begin(), sizes.end(), path + "=" + text) == sizes.end())
                sizes.insert(sizes.begin(), path + "=" + text);
        }
        for (const std::string& piece : sizes) {
            const size_t eq = piece.find('=');
            const std::string path = piece.substr(0, eq);
            // One the runs lowered with the integers is not to lower alone.
            if (searched && std::any_of(lower.begin(), lower.end(), [&](const Given* g) { return SameName(g->path, path); }))
                continue;
            std::string& them = piece.compare(eq + 1, 1, "{") == 0 ? sets : reals;
            them += (them.empty() ? "" : ", ") + piece;
        }
        if (why.empty()) {
            // The first refusal no integer given sized, by its name.
            std::string what = "what was refused";
            for (const SizeRefusal& r : refusals) {
                std::vector<Given> any;
                if (!r.name.empty() && !r.small && !Named(r.by, opts, any)) {
                    what = r.name;
                    break;
                }
            }
            why = what + (sets.empty() && reals.empty() ? " is sized by no value given" : " is sized by no integer given");
        }
        tried.line = "no value to try: " + why + (sets.empty() ? "" : "; lower " + sets) + (reals.empty() ? "" : "; change " + reals);
        tried.noValue = true;
        return tried;
    };
    if (values.empty() || other) return none("");
    if (given <= 1) return none("at " + at(given) + " the run is refused");
    // A size refused on elements that does not grow so with the value (a union of its sets) has
    // no exact bound: the runs below tell.
    long long kept = ElementsBound(elements, given);
    if (kept < 1) {
        if (!factory) return tried;
        kept = given - 1;
    }
    // Read from the refused run's journal, before a run at another value clears it.
    double refusedNeed = 0;
    long long next = Estimate(kept, bytes, journal, run, given, refusedNeed);

    // Runs at smaller values tell how what the run takes grows with the value; only where a
    // ceiling refused it (an allocation the allocator was told to refuse is no size).
    const bool ceiling = !elements.empty() || journal || run.metCeiling || run.overCeiling > 0;
    if (!ceiling || !factory) {
        tried.line = say(next);
        return tried;
    }
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const double elementCeiling = static_cast<double>(kt::SizeCeiling());
    // What the runs may make, the refused run's share first: the bound is work, never time.
    const double budget = kSearchCeilings * ceilingBytes;
    double spent = std::min(static_cast<double>(std::max(run.held, run.peak) + run.dropped), kRefusedRunCeilings * ceilingBytes);
    int runs = 0;
    // A run is made only where what it is expected to hold fits what is left (a run that fits
    // holds less than the ceiling).
    auto affords = [&](double expected) {
        return runs < kSearchRuns && spent + std::clamp(expected, 0.0, ceilingBytes) <= budget;
    };
    // The runs that fit, in rising order, and the least value seen refused.
    std::vector<Probe> fits;
    long long refusedAt = given;
    auto probe = [&](long long v) {
        ++runs;
        Probe p = RunAt(factory, model, opts, lower, v);
        spent += p.charge;
        if (p.refused) refusedAt = std::min(refusedAt, v);
        else fits.insert(std::upper_bound(fits.begin(), fits.end(), v, [](long long x, const Probe& f) { return x < f.value; }), p);
        return p;
    };
    // Where the run at the smallest value fails its passes, the class refuses that value itself:
    // none at or below it is a value to try, however well it fits. (A run that fails higher up may
    // fail for what else was given, at every value alike: that is no floor.) Only a run seen to
    // list, or one above it that none was seen to fail, is a value to try; where there is none,
    // what the runs saw is told: the largest that failed its passes and why, the least refused.
    long long floor = 1;
    bool fitsNone = false;  // the runs' fit leaves no value above the floor
    auto noValue = [&] {
        const Probe* failed = nullptr;
        for (const Probe& f : fits)
            if (f.failed) failed = &f;
        std::string why;
        if (failed) {
            why = "at " + at(failed->value) + " the passes fail" + (failed->cause.empty() ? "" : ": " + failed->cause);
            if (refusedAt < given && refusedAt > failed->value) why += ", and at " + at(refusedAt) + " the run is refused";
            else if (fitsNone) why += ", and the runs fit no larger value";
        } else {
            why = "at " + at(refusedAt) + " the run is still refused";
        }
        return none(why, true);
    };
    // A run far below the guess tells roughly what one more of the value takes (an upper bound:
    // what does not grow is in it too); two runs well below what that allows tell the growth.
    const long long top = std::min(next, given - 1);
    Probe p1 = probe(std::max(1LL, top / 65536));
    for (int tries = 0; p1.refused && p1.value > 1 && tries < 3 && affords(0); ++tries) p1 = probe(std::max(1LL, p1.value / 16));
    // Refused at the smallest values too: lowering this value is not what makes the run fit (a real
    // or another size sized it): what else was given is to lower.
    if (p1.refused) return noValue();
    if (p1.failed) floor = p1.value + 1;
    const double v0 = static_cast<double>(p1.value);
    double rough = static_cast<double>(top);
    if (p1.held > 0) rough = std::min(rough, kFitMargin * ceilingBytes * v0 / p1.held);
    if (p1.journal > 0) rough = std::min(rough, kFitMargin * ownCeiling * v0 / p1.journal);
    if (p1.largest > 0) rough = std::min(rough, elementCeiling * v0 / p1.largest);
    // Where the guess allows no more than the first, a step above it all the same: a run cut short
    // at the ceiling tells too little to rule the larger values out.
    const long long second = std::max(static_cast<long long>(rough / 8), 4 * p1.value);
    for (long long high = top > p1.value ? std::min(top, second) : std::min(given - 1, second); high > p1.value;) {
        if (!affords(p1.held * static_cast<double>(high) / v0)) break;
        if (!probe(high).refused) break;
        high = std::max(p1.value, high / 8);
    }
    if (fits.size() < 2) {
        // Not a step above the first: that one is known to fit, and a run near it would tell no more;
        // below a first that failed its passes, none lists either.
        if (p1.value >= 2 && !p1.failed && affords(p1.held)) probe(p1.value / 2);
        if (fits.size() < 2) {
            if (p1.failed) return noValue();
            tried.line = say(p1.value);
            tried.confirmed = true;
            return tried;
        }
    }
    // The value each figure allows, the least of them, and how steeply the one that binds grows.
    const double n = static_cast<double>(given);
    const double oneLess = n - 1;
    Growth held, journalled, largest;
    double power = 1;
    auto fitted = [&] {
        held = Through(fits, &Probe::held);
        journalled = Through(fits, &Probe::journal);
        largest = Through(fits, &Probe::largest);
        const std::pair<double, double> each[] = {{held.Within(kFitMargin * ceilingBytes, oneLess), held.k},
                                                  {journalled.Within(kFitMargin * ownCeiling, oneLess), journalled.k},
                                                  {std::floor(largest.Within(elementCeiling, oneLess)), largest.k}};
        const auto least = *std::min_element(std::begin(each), std::end(each));
        power = least.second;
        // The ceiling on elements the refused run met is exact; a value seen refused is too many.
        return std::min({least.first, oneLess, static_cast<double>(kept), static_cast<double>(refusedAt - 1)});
    };
    // More runs, each a few times the last, until three tell the growth and the value to try is
    // near enough the last of them to trust it.
    double fit = fitted();
    while (fit > static_cast<double>(fits.back().value)) {
        const double last = static_cast<double>(fits.back().value);
        const bool bends = fits.size() >= 3;
        if (bends && fit <= Near(power) * last) break;
        // Never past half the value to try: that run is the one that tells.
        const double step = std::min(std::clamp(fit / (bends ? Near(power) : 8.0), 2 * last, 8 * last), fit / 2);
        const long long v = std::min(static_cast<long long>(step), refusedAt - 1);
        if (v <= fits.back().value || !affords(held.At(static_cast<double>(v)))) break;
        probe(v);
        fit = fitted();
    }
    // Never below what the refused run journalled and dropped, nor what its models held or an
    // array refused needed, the more of the two: that need counts the elements the array had
    // made, which the run held.
    const double journalAt = Extrapolated(fits, &Probe::journal, journalled, n);
    tried.journalNeed = std::max(journalAt, static_cast<double>(run.journal + run.dropped));
    tried.modelsNeed = std::max({Extrapolated(fits, &Probe::held, held, n) - journalAt,
                                 static_cast<double>(std::max(run.held, run.peak) - run.journal), refusedNeed});
    // Seen to fit where the bound allows: lowered where it is refused, toward the last run that
    // fit, as far as what that run took says the ceiling lies; refused again, the growth is not
    // what the runs told (a size that jumps): halfway to that run's value on a logarithmic scale,
    // then to that value. A run that fits and fails its passes ends it: the values given disagree
    // there, and only a run seen to list below it is a value to try.
    const Probe below = fits.back();
    const double vc = static_cast<double>(below.value);
    long long value = std::max(PlainFigure(fit), PlainFigure(vc));
    fitsNone = value < floor;
    bool failedAt = false;
    for (int confirm = 0; value > below.value && value >= floor && affords(held.At(static_cast<double>(value))); ++confirm) {
        const Probe seen = probe(value);
        if (!seen.refused) {
            tried.confirmed = !seen.failed;
            failedAt = seen.failed;
            break;
        }
        // Where each figure of the last run that fit lies between it and its ceiling, on
        // logarithmic scales, the ceiling taken as met just at the value refused.
        const double refused = static_cast<double>(value);
        double lowered = refused;
        for (const auto& [took, ceilingOf] : {std::pair{below.held, ceilingBytes}, std::pair{below.journal, ownCeiling}})
            if (took > 0 && took < kFitMargin * ceilingOf)
                lowered = std::min(lowered, vc * std::pow(refused / vc, std::log(kFitMargin * ceilingOf / took) / std::log(ceilingOf / took)));
        if (confirm == 1) lowered = std::sqrt(refused * vc);
        value = std::max(PlainFigure(confirm < 2 ? lowered : vc), PlainFigure(vc));
    }
    if (!tried.confirmed && (failedAt || value <= below.value || below.failed || value < floor)) {
        // The largest run seen to list, where the value fitted was seen to fail or lies at or
        // below a run that failed.
        const Probe* lists = nullptr;
        for (const Probe& f : fits)
            if (!f.failed && f.value >= floor && (!failedAt || f.value < value)) lists = &f;
        if (value <= below.value && !below.failed && value >= floor) {
            tried.confirmed = true;
        } else if (lists) {
            value = lists->value;
            tried.confirmed = true;
        } else {
            return noValue();
        }
    }
    tried.line = say(value);
    return tried;
}

void WatchSearch(std::function<void(const SearchRun&)> each) { Watcher() = std::move(each); }

}  // namespace kt::sim
