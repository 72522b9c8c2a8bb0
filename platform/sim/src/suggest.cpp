// What a user should try after a size refusal: the one value that sized what bound, lowered so
// that the run fits. Which value, from what sized the refusals; how far down, from what the run
// took.
#include "suggest.h"
#include "agree.h"
#include "sim_text.h"

#include "kt_journal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <deque>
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

double HeldAtMost()
{
    const kt::AllocStats stats = kt::GetAllocStats();
    return std::max(static_cast<double>(stats.peakBytes), static_cast<double>(kt::BlockBytes(stats) + kt::JournalBytes()));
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

const char* const kOptionWords[] = {" --set ", " --value ", " --list-option "};

// How a value given goes down with the one lowered, so that the two still agree: to the same value
// (counts that must be equal), or as the class makes it from that value (`NPOINTS={1:NPTS}`,
// `NTERMS(1)` from `NTERM`).
enum class Follows { Same, Made };

// A user's integer value that sized a refusal or a holder, or one that must agree with it, with
// every spelling it was given in (`--set NBINT=...` and `--value nbint=...` alike are one value);
// or a value of the class's own, not given, that one given is made from.
struct Given {
    std::string path;
    long long value = 0;  // the integer it stands for: as given, or what the class makes its value from
    std::vector<std::pair<int, size_t>> entries;  // (the option, its place among those the user gave)
    Follows follows = Follows::Same;
    const Agreement* made = nullptr;  // Made: how
    bool given = true;  // false: the class's own value, named in the value to try beside what it makes
    // Made from a value that is not lowered: it is given at what the class makes from that value's
    // own, whatever the others go down to (0: it goes down with them).
    long long fixed = 0;
};

// A spelling of the value at `v`, in the form it was given in.
std::string LoweredText(const Given& g, int, const std::string& text, long long v)
{
    if (g.fixed) v = g.fixed;
    return g.follows == Follows::Made ? g.made->At(text, v) : CountText(text, v);
}

// Every spelling of a value, so that a run at a lower value gives it to each.
void Spell(Given& g, const Options& opts)
{
    g.entries.clear();
    if (!g.given) return;
    for (int kind = 0; kind < kOptions; ++kind) {
        const auto& given = GivenIn(opts, kind);
        for (size_t i = 0; i < given.size(); ++i) {
            int v = 0;
            long long first = 0, last = 0;
            const bool form = g.made && g.made->range ? kind == kSet && GivenRange(given[i].second, first, last)
                                                      : GivenCount(kind, given[i].second, v);
            if (SameName(given[i].first, g.path) && form) g.entries.push_back({kind, i});
        }
    }
}

// The value given in force at a path (the last given), as a count or a range; false where none.
bool InForce(const Options& opts, const std::string& path, int& option, std::string& text)
{
    bool found = false;
    for (int kind = 0; kind < kOptions; ++kind)
        for (const auto& [name, t] : GivenIn(opts, kind))
            if (SameName(name, path) && (kind != kValue || !found)) {
                option = kind;
                text = t;
                found = true;
            }
    return found;
}

// The value a given one is made from, as a Given: the integer given; or the class's own, which then
// stands for what the value given implies (a set given large from a count the class defaulted is
// lowered with that count, never to its default).
Given Source(const Agreement& a, const Options& opts)
{
    Given g{a.integer, a.integerValue, {}, Follows::Same, nullptr, a.integerGiven};
    int option = kSet, v = 0;
    std::string text;
    if (a.integerGiven && InForce(opts, a.integer, option, text) && GivenCount(option, text, v)) g.value = v;
    if (!a.integerGiven && InForce(opts, a.value, option, text)) g.value = std::max(1LL, a.Implied(option, text));
    return g;
}

// Adds one, or keeps the last value given where it is there already: one item named twice (a
// refusal and a holder, a --set and a --value) is one value, as the runtime compares names.
void AddValue(std::vector<Given>& values, const Given& g)
{
    auto same = std::find_if(values.begin(), values.end(), [&](const Given& o) { return SameName(o.path, g.path); });
    if (same == values.end()) values.push_back(g);
    // The class's own stands for the largest it is implied at.
    else same->value = g.given ? g.value : std::max(same->value, g.value);
}

// The user's integer values among those that sized a refusal or a holder, each as given, a value
// the class makes from an integer standing for that integer; false where there is none (only a
// set, a real, what no option gave).
bool Named(const std::vector<std::string>& by, const Options& opts, const Agreements& agree, std::vector<Given>& values)
{
    bool any = false;
    for (const std::string& piece : by) {
        for (int kind = 0; kind < kOptions; ++kind) {
            bool found = false;
            for (const auto& [name, text] : GivenIn(opts, kind)) {
                if (name + "=" + text != piece) continue;
                int v = 0;
                if (const Agreement* a = agree.MadeOf(name)) {
                    AddValue(values, Source(*a, opts));
                } else if (GivenCount(kind, text, v) && (kind == kListOption || agree.Integer(name))) {
                    AddValue(values, Given{name, v, {}});
                } else {
                    continue;
                }
                found = any = true;
                break;
            }
            if (found) break;
        }
    }
    for (Given& g : values) Spell(g, opts);
    return any;
}

// The counts and ranges the user gave, each as given (`NSITES=2000`), that sized a set or an array
// since the journal was cleared.
std::vector<std::string> SizingGiven(const Options& opts)
{
    std::vector<std::string> out;
    for (int kind = 0; kind < kOptions; ++kind)
        for (const auto& [path, text] : GivenIn(opts, kind)) {
            int v = 0;
            long long first = 0, last = 0;
            if ((GivenCount(kind, text, v) || (kind == kSet && GivenRange(text, first, last))) &&
                kt::SizedFromGiven(path + "=" + text))
                out.push_back(path + "=" + text);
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

// The options with the values to lower at `value`, each where and as it was given; one of the
// class's own first, as it would be given ahead of what the class makes from it.
Options Lowered(const Options& opts, const std::vector<const Given*>& lower, long long value)
{
    Options o = opts;
    for (const Given* g : lower)
        for (const auto& [kind, at] : g->entries) {
            std::string& text = GivenIn(o, kind)[at].second;
            text = LoweredText(*g, kind, text, value);
        }
    for (const Given* g : lower)
        if (!g->given) o.sets.insert(o.sets.begin(), {g->path, std::to_string(value)});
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
        p.journal = static_cast<double>(kt::JournalBytes());
        p.held = HeldAtMost();
        p.largest = static_cast<double>(kt::LargestArray());
        p.refused = kt::GetAllocStats().overCeiling != overBefore || RefusedAny();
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

// The largest value a figure stays within bound at, as extrapolated: where the polynomial through
// the last runs passes the bound below where the power does, there.
double WithinExtrapolated(const std::vector<Probe>& runs, double Probe::*figure, const Growth& g, double bound, double none)
{
    const double power = g.Within(bound, none);
    double lo = static_cast<double>(runs.back().value), hi = power;
    if (!(g.k > 1) || std::ceil(g.k - 0.05) < 2 || !(hi > lo) || Extrapolated(runs, figure, g, hi) <= bound) return power;
    for (int i = 0; i < 60 && hi - lo > 0.5; ++i) (Extrapolated(runs, figure, g, (lo + hi) / 2) <= bound ? lo : hi) = (lo + hi) / 2;
    return lo;
}

// What the fitted value stays below the ceilings by: the runs at small values tell the growth,
// not what a run near the ceiling adds (a block more of the journal, the pools).
constexpr double kFitMargin = 0.9;
// How far past the largest run that fit a growth that bends is trusted: the terms that grow
// fastest take over further up, so the runs go on until the value to try is within this of the
// last of them (more where the growth is nearly a line).
constexpr double kNearRun = 3.0;
// Values that multiply, however nearly a line their runs: no further than this.
constexpr double kNearProduct = 8.0;
double Near(double k) { return k > 1 ? std::max(kNearRun, std::pow(2.0, 1 / (k - 1))) : HUGE_VAL; }

// The ceiling on elements is exact: the largest size it keeps, where the size grows with the
// value (a set of it, or that set times sets of their own sizes), maybe a few off (the nodes of so
// many intervals), or with a power of it (values lowered together that multiply): its digits in
// the value's base, each lower one a few. 0 where a size refused there does not grow so.
long long ElementsBound(const std::vector<const SizeRefusal*>& elements, long long given)
{
    long long next = given - 1;
    for (const SizeRefusal* r : elements) {
        std::vector<double> terms;  // lowest first
        long long rest = r->count;
        while (terms.size() < static_cast<size_t>(kSteepest)) {
            const long long times = std::llround(static_cast<double>(rest) / static_cast<double>(given));
            const long long off = rest - times * given;
            if (times < 1 || std::llabs(off) * 100 >= given) break;
            terms.push_back(static_cast<double>(off));
            rest = times;
            if (rest < given) break;
        }
        if (terms.empty()) return 0;
        terms.push_back(static_cast<double>(rest));
        const auto size = [&](long long v) {
            double at = 0;
            for (size_t i = terms.size(); i-- > 0;) at = at * static_cast<double>(v) + terms[i];
            return at;
        };
        // The largest value whose size the ceiling keeps.
        long long keeps = 0, over = next + 1;
        while (over - keeps > 1) {
            const long long mid = keeps + (over - keeps) / 2;
            (size(mid) <= static_cast<double>(r->ceiling) ? keeps : over) = mid;
        }
        next = std::min(next, keeps);
    }
    return next;
}

// The first guess, from the refused run alone: the ceiling on elements exactly, the bytes scaled
// from what the run took and what it was refused.
long long Estimate(long long next, bool bytes, bool journal, const RunBytes& run, long long given, double refused, bool sized)
{
    const double n = static_cast<double>(given);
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

// The value to try, in the order a reader follows it: the values given and how they agree, the
// runs at smaller values and how what they took grows, the value a run confirms, and the words.
class Advice {
public:
    Advice(const std::vector<SizeRefusal>& refusals, const std::vector<std::vector<std::string>>& heldBy, const RunBytes& run,
           const Options& opts, FactoryFn factory, const std::string& model)
        : m_refusals(refusals), m_heldBy(heldBy), m_run(run), m_opts(opts), m_factory(factory), m_model(model)
    {
    }
    Tried Give();

private:
    // The values given and how they agree.
    void ReadRefusedRun();
    void ValuesGiven();
    void AgreeWithLargest();
    // The runs and their fit.
    Probe ProbeAt(long long v);
    bool Affords(double expected) const;
    double Fitted();
    // The value confirmed.
    Tried Confirmed(double fit);
    // The words.
    std::vector<std::pair<int, std::string>> Forms(long long v, bool defaults = true) const;
    std::string Say(long long v) const;
    std::string At(long long v) const;
    Tried None(std::string why, bool searched = false);
    Tried NoValue();

    const std::vector<SizeRefusal>& m_refusals;
    const std::vector<std::vector<std::string>>& m_heldBy;
    const RunBytes& m_run;
    const Options& m_opts;
    FactoryFn m_factory;
    const std::string& m_model;
    Tried m_tried;

    // From the refused run's journal.
    std::vector<std::string> m_holders;  // the values that sized what held the bytes
    std::vector<std::string> m_sizes;    // the counts and ranges given that sized something
    double m_refusedNeed = 0;
    bool m_elementsSized = false;
    Agreements m_agree;
    // The integers given that sized what was refused; whether something else sized it; the kinds
    // of ceiling it met.
    std::vector<Given> m_values;
    bool m_other = false, m_bytes = false, m_journal = false;
    std::vector<const SizeRefusal*> m_elements;
    // What goes down: the largest of them, with every value that must agree with it.
    long long m_given = 0;
    std::deque<Given> m_companions;
    std::vector<const Given*> m_lower;
    bool m_disagree = false;  // as given, they do not agree
    long long m_most = 0;     // the largest value the try may give

    // The search's state: what its runs made, which fit, the least seen refused.
    double m_spent = 0;
    int m_runs = 0;
    std::vector<Probe> m_fits;
    long long m_refusedAt = 0;
    long long m_kept = 0;  // the ceiling on elements allows no more
    long long m_floor = 1;  // the class refuses less: the run at the smallest value failed its passes
    bool m_fitsNone = false;  // the runs' fit leaves no value above the floor
    Growth m_held, m_journalled, m_largest;
    double m_power = 1;
    double m_degree = 1;  // how many values lowered together may multiply
};

void Advice::ReadRefusedRun()
{
    for (const std::vector<std::string>& h : m_heldBy) m_holders.insert(m_holders.end(), h.begin(), h.end());
    m_sizes = SizingGiven(m_opts);
    m_refusedNeed = RefusedNeed(m_elementsSized);
}

// Which integers given sized what was refused or held the bytes; a value the class makes from an
// integer stands for that integer.
void Advice::ValuesGiven()
{
    std::vector<const SizeRefusal*> unnamed;
    for (const SizeRefusal& r : m_refusals) {
        std::vector<std::string> by = r.by;
        if (r.kind == SizeRefusal::Elements) {
            // A value the class makes, refused itself, is sized by what it is made from.
            int option = kSet;
            std::string text;
            if (by.empty() && m_agree.MadeOf(r.name) && InForce(m_opts, r.name, option, text)) by = {r.name + "=" + text};
            // Only a size the value gave directly has an exact figure.
            if (by.empty()) m_other = true;
            m_elements.push_back(&r);
        }
        if (r.kind == SizeRefusal::Bytes) m_bytes = true;
        if (r.kind == SizeRefusal::Journal) m_journal = true;
        // A set given beside an integer stays as given; one no integer sized, lowering none fixes,
        // unless it needed next to nothing: what filled the run is what to lower.
        if (!Named(by, m_opts, m_agree, m_values) && !by.empty() && !r.small) unnamed.push_back(&r);
    }
    if (m_bytes || m_journal) Named(m_holders, m_opts, m_agree, m_values);
    if (!unnamed.empty()) m_other = true;
    // A journal that filled on its own, where no large array held what sized it, grew with what
    // the run's sizes made.
    if (m_journal && m_values.empty()) Named(m_sizes, m_opts, m_agree, m_values);
}

// The largest is what grows; with it go the values the class makes from it, each by the class's
// own relation, and the counts given that must equal it: as large, where they sized something, or
// where the class misses an element with them apart. Only locked values: a current value is no
// size. Where they disagree as given, the try gives them agreeing, at most at the least of them.
void Advice::AgreeWithLargest()
{
    for (const Given& g : m_values) m_given = std::max(m_given, g.value);
    for (const Given& g : m_values)
        if (g.value == m_given) m_lower.push_back(&g);
    auto lowered = [&](const std::string& path) {
        return std::any_of(m_lower.begin(), m_lower.end(), [&](const Given* g) { return SameName(g->path, path); });
    };
    auto sized = [&](const std::string& path) {
        return std::any_of(m_sizes.begin(), m_sizes.end(), [&](const std::string& s) {
            return GivenTo(s, path);
        });
    };
    auto follow = [&](Given g) {
        m_companions.push_back(std::move(g));
        Spell(m_companions.back(), m_opts);
        m_lower.push_back(&m_companions.back());
    };
    // Even at 1: values made from it that disagree go down to it.
    for (size_t k = 0; k < m_lower.size(); ++k) {
        const Given& g = *m_lower[k];
        for (const Agreement& a : m_agree.made) {
            int option = kSet;
            std::string text;
            if (!SameName(a.integer, g.path) || a.integerGiven != g.given || lowered(a.value) ||
                !InForce(m_opts, a.value, option, text) || option == kValue)
                continue;
            follow(Given{a.value, a.Implied(option, text), {}, Follows::Made, &a, true});
        }
        // A count of 1 beside a value of 1 is no sign they must be equal.
        if (!g.given || m_given < 2) continue;
        for (const std::string& path : m_agree.integers) {
            int option = kSet, v = 0;
            std::string text;
            if (lowered(path) || m_agree.MadeOf(path) || !InForce(m_opts, path, option, text) ||
                option == kValue || !GivenCount(option, text, v) || !(m_agree.Equal(path, g.path) || (v == m_given && sized(path))))
                continue;
            follow(Given{path, v, {}});
        }
    }
    long long least = m_given;
    for (const Given* g : m_lower) {
        least = std::min(least, g->value);
        m_disagree = m_disagree || g->value != m_given;
    }
    m_most = m_disagree ? least : m_given - 1;
    // A value given that disagrees with what the class makes from a count given and kept goes in
    // the try at what the class makes: the runs and the try then agree with the class.
    if (m_lower.empty()) return;
    for (const Agreement& a : m_agree.made) {
        int option = kSet, sourceOption = kSet, v = 0;
        std::string text, sourceText;
        if (!a.integerGiven || lowered(a.value) || lowered(a.integer) || !InForce(m_opts, a.value, option, text) ||
            option == kValue || !InForce(m_opts, a.integer, sourceOption, sourceText) || !GivenCount(sourceOption, sourceText, v) ||
            a.Implied(option, text) == v)
            continue;
        Given g{a.value, a.Implied(option, text), {}, Follows::Made, &a, true};
        g.fixed = v;
        follow(std::move(g));
    }
}

Probe Advice::ProbeAt(long long v)
{
    ++m_runs;
    Probe p = RunAt(m_factory, m_model, m_opts, m_lower, v);
    m_spent += p.charge;
    if (p.refused) m_refusedAt = std::min(m_refusedAt, v);
    else m_fits.insert(std::upper_bound(m_fits.begin(), m_fits.end(), v, [](long long x, const Probe& f) { return x < f.value; }), p);
    return p;
}

// A run is made only where what it is expected to hold fits what is left (a run that fits holds
// less than the ceiling). What the runs may make, the refused run's share first: the bound is
// work, never time.
bool Advice::Affords(double expected) const
{
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    return m_runs < kSearchRuns && m_spent + std::clamp(expected, 0.0, ceilingBytes) <= kSearchCeilings * ceilingBytes;
}

// The value each figure allows, the least of them, and how steeply the one that binds grows.
double Advice::Fitted()
{
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const double elementCeiling = static_cast<double>(kt::SizeCeiling());
    const double most = static_cast<double>(m_most);
    m_held = Through(m_fits, &Probe::held);
    m_journalled = Through(m_fits, &Probe::journal);
    m_largest = Through(m_fits, &Probe::largest);
    const std::pair<double, double> each[] = {
        {WithinExtrapolated(m_fits, &Probe::held, m_held, kFitMargin * ceilingBytes, most), m_held.k},
        {WithinExtrapolated(m_fits, &Probe::journal, m_journalled, kFitMargin * ownCeiling, most), m_journalled.k},
        {std::floor(WithinExtrapolated(m_fits, &Probe::largest, m_largest, elementCeiling, most)), m_largest.k}};
    const auto least = *std::min_element(std::begin(each), std::end(each));
    m_power = least.second;
    // The ceiling on elements the refused run met is exact; a value seen refused is too many.
    return std::min({least.first, most, static_cast<double>(m_kept), static_cast<double>(m_refusedAt - 1)});
}

Tried Advice::Give()
{
    ReadRefusedRun();
    if (!m_run.measured) return m_tried;
    // Read from the refused run's journal: the class's runs that tell which values agree clear it.
    m_agree = ReadAgreements(m_factory, m_model, m_opts, m_sizes);
    ValuesGiven();
    AgreeWithLargest();
    if (m_values.empty() || m_other) return None("");
    if (m_most < 1) return None("at " + At(std::max(m_most, 1LL)) + " the run is refused");
    // A size refused on elements that does not grow so with the value (a union of its sets) has
    // no exact bound: the runs below tell. Values that disagree were refused at other values than
    // those tried: the refused run tells nothing of them.
    m_kept = m_disagree ? m_most : ElementsBound(m_elements, m_given);
    if (m_kept < 1) {
        if (!m_factory) return m_tried;
        m_kept = m_given - 1;
    }
    const long long next =
        m_disagree ? m_most : Estimate(m_kept, m_bytes, m_journal, m_run, m_given, m_refusedNeed, m_elementsSized);

    // Runs at smaller values tell how what the run takes grows with the value; only where a
    // ceiling refused it (an allocation the allocator was told to refuse is no size).
    const bool ceiling = !m_elements.empty() || m_journal || m_run.metCeiling || m_run.overCeiling > 0;
    if (!ceiling || !m_factory) {
        m_tried.line = Say(next);
        return m_tried;
    }
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const double elementCeiling = static_cast<double>(kt::SizeCeiling());
    m_spent = std::min(static_cast<double>(std::max(m_run.held, m_run.peak) + m_run.dropped), kRefusedRunCeilings * ceilingBytes);
    // Values that disagree may list at the least of them.
    m_refusedAt = m_most + 1;
    // Where the run at the smallest value fails its passes, the class refuses that value itself:
    // none at or below it is a value to try, however well it fits. (A run that fails higher up may
    // fail for what else was given, at every value alike: that is no floor.)
    // A run far below the guess tells roughly what one more of the value takes (an upper bound:
    // what does not grow is in it too); two runs well below what that allows tell the growth.
    // Values lowered together may multiply: what a run takes may grow as a power of the value, one
    // degree for each, where the guess and what the first run allows are lines: their root, then.
    const auto together = std::count_if(m_lower.begin(), m_lower.end(), [](const Given* g) { return g->follows == Follows::Same; });
    m_degree = std::min(kSteepest, static_cast<double>(together));
    const long long top = std::min(next, m_most);
    Probe p1 = ProbeAt(std::max(1LL, static_cast<long long>(std::pow(static_cast<double>(top) / 65536, 1 / m_degree))));
    for (int tries = 0; p1.refused && p1.value > 1 && tries < 3 && Affords(0); ++tries) p1 = ProbeAt(std::max(1LL, p1.value / 16));
    // Refused at the smallest values too: lowering this value is not what makes the run fit (a real
    // or another size sized it): what else was given is to lower.
    if (p1.refused) return NoValue();
    if (p1.failed) m_floor = p1.value + 1;
    const double v0 = static_cast<double>(p1.value);
    double rough = static_cast<double>(top);
    if (p1.held > 0) rough = std::min(rough, kFitMargin * ceilingBytes * v0 / p1.held);
    if (p1.journal > 0) rough = std::min(rough, kFitMargin * ownCeiling * v0 / p1.journal);
    if (p1.largest > 0) rough = std::min(rough, elementCeiling * v0 / p1.largest);
    if (m_degree > 1) rough = v0 * std::pow(rough / v0, 1 / m_degree);
    // Where the guess allows no more than the first, a step above it all the same: a run cut short
    // at the ceiling tells too little to rule the larger values out.
    const long long second = std::max(static_cast<long long>(rough / 8), 4 * p1.value);
    for (long long high = top > p1.value ? std::min(top, second) : std::min(m_most, second); high > p1.value;) {
        if (!Affords(p1.held * static_cast<double>(high) / v0)) break;
        if (!ProbeAt(high).refused) break;
        high = std::max(p1.value, high / 8);
    }
    if (m_fits.size() < 2) {
        // Not a step above the first: that one is known to fit, and a run near it would tell no more;
        // below a first that failed its passes, none lists either.
        if (p1.value >= 2 && !p1.failed && Affords(p1.held)) ProbeAt(p1.value / 2);
        if (m_fits.size() < 2) {
            if (p1.failed) return NoValue();
            m_tried.line = Say(p1.value);
            m_tried.confirmed = true;
            return m_tried;
        }
    }
    // More runs, each a few times the last, until three tell the growth and the value to try is
    // near enough the last of them to trust it.
    double fit = Fitted();
    while (fit > static_cast<double>(m_fits.back().value)) {
        const double last = static_cast<double>(m_fits.back().value);
        const bool bends = m_fits.size() >= 3;
        // Values that multiply grow as their product further up, however nearly a line the runs below.
        const double near = m_degree > 1 ? std::min(Near(m_power), kNearProduct) : Near(m_power);
        if (bends && fit <= near * last) break;
        // Never past half the value to try: that run is the one that tells.
        const double step = std::min(std::clamp(fit / (bends ? near : 8.0), 2 * last, 8 * last), fit / 2);
        long long v = std::min(static_cast<long long>(step), m_refusedAt - 1);
        // Values that multiply bend: where two runs leave no room above the last, a run between
        // them tells how.
        const bool between = !bends && m_degree > 1 && v <= m_fits.back().value;
        if (between) v = static_cast<long long>(std::sqrt(static_cast<double>(m_fits.front().value) * last));
        if (v <= (between ? m_fits.front() : m_fits.back()).value || !Affords(m_held.At(static_cast<double>(v)))) break;
        ProbeAt(v);
        fit = Fitted();
    }
    // Never below what the refused run journalled and dropped, nor what its models held or an
    // array refused needed, the more of the two: that need counts the elements the array had
    // made, which the run held. Values that disagree were refused at none of the values tried.
    if (!m_disagree) {
        const double n = static_cast<double>(m_given);
        const double journalAt = Extrapolated(m_fits, &Probe::journal, m_journalled, n);
        m_tried.journalNeed = std::max(journalAt, static_cast<double>(m_run.journal + m_run.dropped));
        m_tried.modelsNeed = std::max({Extrapolated(m_fits, &Probe::held, m_held, n) - journalAt,
                                       static_cast<double>(std::max(m_run.held, m_run.peak) - m_run.journal), m_refusedNeed});
    }
    return Confirmed(fit);
}

// Seen to fit where the bound allows: lowered where it is refused, toward the last run that fit,
// as far as what that run took says the ceiling lies; refused again, the growth is not what the
// runs told (a size that jumps): halfway to that run's value on a logarithmic scale, then to that
// value. A run that fits and fails its passes ends it: only a run seen to list below it is a value
// to try. Values that disagree are tried at the least of them where the fit allows it.
Tried Advice::Confirmed(double fit)
{
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const Probe below = m_fits.back();
    const double vc = static_cast<double>(below.value);
    long long value = m_disagree && fit >= static_cast<double>(m_most) ? m_most : std::max(PlainFigure(fit), PlainFigure(vc));
    m_fitsNone = value < m_floor;
    bool failedAt = false;
    for (int confirm = 0; value > below.value && value >= m_floor && Affords(m_held.At(static_cast<double>(value))); ++confirm) {
        const Probe seen = ProbeAt(value);
        if (!seen.refused) {
            m_tried.confirmed = !seen.failed;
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
    if (!m_tried.confirmed && (failedAt || value <= below.value || below.failed || value < m_floor)) {
        // The largest run seen to list, where the value fitted was seen to fail or lies at or
        // below a run that failed.
        const Probe* lists = nullptr;
        for (const Probe& f : m_fits)
            if (!f.failed && f.value >= m_floor && (!failedAt || f.value < value)) lists = &f;
        if (value <= below.value && !below.failed && value >= m_floor) {
            m_tried.confirmed = true;
        } else if (lists) {
            value = lists->value;
            m_tried.confirmed = true;
        } else {
            return NoValue();
        }
    }
    m_tried.line = Say(value);
    return m_tried;
}

// The values lowered at `v`, each spelling in its form, in the order given (the --set ones first,
// as the command line reads them), one of the class's own just before the first made from it
// (where `defaults`).
std::vector<std::pair<int, std::string>> Advice::Forms(long long v, bool defaults) const
{
    std::vector<std::tuple<int, size_t, int, const Given*, int>> all;
    for (const Given* g : m_lower)
        for (const auto& [kind, at] : g->entries) all.emplace_back(kind, at, 1, g, kind);
    for (const Given* g : m_lower) {
        if (g->given || !defaults) continue;
        size_t first = 0;
        bool found = false;
        for (const Given* c : m_lower)
            if (c->made && SameName(c->made->integer, g->path) && !c->made->integerGiven)
                for (const auto& [kind, at] : c->entries)
                    if (kind == kSet && (!found || at < first)) {
                        first = at;
                        found = true;
                    }
        all.emplace_back(kSet, first, 0, g, kSet);
    }
    std::sort(all.begin(), all.end());
    std::vector<std::pair<int, std::string>> out;
    for (const auto& [kind, at, own, g, option] : all) {
        if (!own) {
            out.emplace_back(option, g->path + "=" + std::to_string(v));
            continue;
        }
        const auto& entry = GivenIn(m_opts, kind)[at];
        out.emplace_back(option, entry.first + "=" + LoweredText(*g, kind, entry.second, v));
    }
    return out;
}

std::string Advice::Say(long long v) const
{
    std::string line = "try";
    for (const auto& [kind, word] : Forms(v)) line += kOptionWords[kind] + ShellWord(word);
    return line;
}

// The values given at `v`, each once however often it was spelled: what a no-value line says was
// refused or failed, never a value the user did not give.
std::string Advice::At(long long v) const
{
    std::vector<std::string> all;
    for (const auto& [kind, word] : Forms(v, false)) {
        const std::string path = word.substr(0, word.find('='));
        if (std::none_of(all.begin(), all.end(), [&](const std::string& w) { return SameName(w.substr(0, w.find('=')), path); }))
            all.push_back(word);
    }
    if (all.empty())
        for (const auto& [kind, word] : Forms(v)) all.push_back(word);
    std::string out;
    for (size_t i = 0; i < all.size(); ++i) out += (i == 0 ? "" : i + 1 == all.size() ? " and " : ", ") + all[i];
    return out;
}

// No value to try: what the search saw, and the sets and reals given that sized what held the
// bytes or what was refused, but those that go down with the integers. A smaller set makes fewer
// elements; a real may size by its inverse (a spacing), so which way it goes is not told.
Tried Advice::None(std::string why, bool searched)
{
    std::string sets, reals;
    std::vector<std::string> sizes = GivenSizes(m_holders, m_refusals, m_opts);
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
        if (searched && std::any_of(m_lower.begin(), m_lower.end(), [&](const Given* g) { return SameName(g->path, path); }))
            continue;
        std::string& them = piece.compare(eq + 1, 1, "{") == 0 ? sets : reals;
        them += (them.empty() ? "" : ", ") + piece;
    }
    // Where a set or a real sized what was refused beside the integers given, no run lowered
    // them: lowering the set alone is refused again, so the integers are to lower with it.
    if (!searched && why.empty() && !sets.empty())
        for (const Given& g : m_values) {
            if (!g.given || g.entries.empty()) continue;
            const auto& [kind, at] = g.entries.back();
            const auto& entry = GivenIn(m_opts, kind)[at];
            sets += ", " + entry.first + "=" + entry.second;
        }
    if (why.empty()) {
        // The first refusal no integer given sized, by its name and what sized it: a set given
        // refused itself as given.
        std::string what, by;
        for (const SizeRefusal& r : m_refusals) {
            std::vector<Given> any;
            if (!r.name.empty() && !r.small && !Named(r.by, m_opts, m_agree, any)) {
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
        else why = what + ", sized by " + (by.empty() ? "no value given" : by) + ", is refused";
    }
    m_tried.line = "no value to try: " + why + (sets.empty() ? "" : "; lower " + sets) + (reals.empty() ? "" : "; change " + reals);
    m_tried.noValue = true;
    return m_tried;
}

// Where no run lists: the largest that failed its passes and why, the least refused.
Tried Advice::NoValue()
{
    const Probe* failed = nullptr;
    for (const Probe& f : m_fits)
        if (f.failed) failed = &f;
    std::string why;
    if (failed) {
        why = "at " + At(failed->value) + " the passes fail" + (failed->cause.empty() ? "" : ": " + failed->cause);
        if (m_refusedAt <= m_most && m_refusedAt > failed->value) why += ", and at " + At(m_refusedAt) + " the run is refused";
        else if (m_fitsNone) why += ", and the runs fit no larger value";
    } else {
        why = "at " + At(m_refusedAt) + " the run is still refused";
    }
    return None(why, true);
}

}  // namespace

Tried Suggestion(const std::vector<SizeRefusal>& refusals, const std::vector<std::vector<std::string>>& heldBy,
                 const RunBytes& run, const Options& opts, FactoryFn factory, const std::string& model)
{
    return Advice(refusals, heldBy, run, opts, factory, model).Give();
}

void WatchSearch(std::function<void(const SearchRun&)> each) { Watcher() = std::move(each); }

}  // namespace kt::sim
