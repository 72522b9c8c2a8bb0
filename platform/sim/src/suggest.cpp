// What a user should try after a size refusal: the whole command, with the values that sized what
// bound lowered so that the run fits and what the class makes of them left to the class. Which
// values, from what sized the refusals and what the runs show the class made of each; how far
// down, from what the runs took; that it lists, from the command run as one of its own.
#include "suggest.h"
#include "agree.h"
#include "sim_text.h"

#include "kt_journal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>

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

// A user's integer value to lower, with every spelling it was given in (`--set NBINT=...` and
// `--value nbint=...` alike are one value); or a count of the class's own, not given, that a value
// given is made from, which the try gives in that value's place.
struct Given {
    std::string path;
    long long value = 0;  // the figure it goes down from: as given, or what the value made from it implies
    std::vector<std::pair<int, size_t>> entries;  // (the option, its place among those the user gave)
    bool given = true;
    bool range = false;  // a range given (`{1:N}`), lowered as one
    // A real that sized what was refused, as given: the search's value v stands for it scaled by
    // v / kRealScale, or by its inverse (a spacing: fewer elements as it grows).
    double real = 0;
    bool inverse = true;
};

// How often a search over a spacing starts again from a coarser one.
constexpr int kRebases = 6;

// The value a search over a real stands for the real as given at.
constexpr long long kRealScale = 1000000000;

// A real at two significant figures, rounded the way that makes fewer elements.
std::string RealText(double x, bool up)
{
    if (!(x > 0) || !std::isfinite(x)) return FormatReal(x);
    const double scale = std::pow(10.0, std::floor(std::log10(x)) - 1);
    const double m = x / scale;
    const double r = (up ? std::ceil(m - 1e-9) : std::floor(m + 1e-9)) * scale;
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", r);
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
    if (g.range && GivenRange(text, first, last)) return "{" + std::to_string(first) + ":" + std::to_string(std::max(first, v)) + "}";
    return CountText(text, v);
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
            double x = 0;
            const bool form = g.real != 0 ? kind != kListOption && ReadReal(given[i].second, x)
                              : g.range ? kind == kSet && GivenRange(given[i].second, first, last)
                                        : GivenCount(kind, given[i].second, v);
            if (SameName(given[i].first, g.path) && form) g.entries.push_back({kind, i});
        }
    }
}

// The value given in force at a path (the last --set, else the last --value, or a list option);
// false where none.
bool InForce(const Options& opts, const std::string& path, int& option, std::string& text, size_t* at = nullptr)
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

// The mark a watched count of the class's own is read under.
const char kOwnMark[] = "own ";

// Learns from a run, while it lasts, what the class made of each value given (the options the
// user gave, `opts`; the run may have been given others): a value locked by its refused
// assignment, one left to the class by the value it holds. `refused` keeps what the class would
// give each in that run.
void Learn(const Run& run, const Options& opts, SeenGiven& seen, bool refused)
{
    // The class's last refused statement for each item, where the value it would give is wanted.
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
            const unsigned char origin = item->Locked() ? kt::RefusedOrigin(item) : item->IsDefaultAssignment() ? raw.Origin() : 0;
            if (!origin || origin == kt::kUntold) continue;
            std::vector<std::string> from = FromPaths(origin, path), own;
            for (const std::string& mark : kt::WatchedIn(origin))
                if (mark.rfind(kOwnMark, 0) == 0) own.push_back(mark.substr(sizeof kOwnMark - 1));
            if (from.empty() && own.empty()) continue;
            s.made = true;
            s.from = std::move(from);
            if (refused && would && item->Locked() && !SameSize(*would, raw)) s.would = SizeText(*would);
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
bool RefusedAny()
{
    if (kt::JournalFull()) return true;
    for (const Event& e : GetJournal().events)
        if (e.kind == Event::Missing && e.refusal()) return true;
    return false;
}

Probe RunAt(FactoryFn factory, const std::string& model, const Options& o, long long value, bool watch,
            const std::function<void(const Run&)>& learn)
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
        const bool applied = run.Apply(o, error);
        if (applied && watch)
            // What the class reads of its own counts, so that a value made from one not given is told.
            Walk(run.Model(), [&](KT_Containable* obj) {
                auto* prop = dynamic_cast<KT_VarParamProp*>(obj);
                if (!prop || prop->Locked() || prop->AsMatrix() || prop->Raw().ValueType() != XRValue::TInteger) return;
                const std::string path = PathOf(obj, run.Model());
                if (!path.empty()) kt::WatchReads(obj, kOwnMark + path);
            });
        const bool executed = applied && run.Execute(o.level, o.context, &error);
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
        // A path the lowered values no longer make (an element past a count lowered) lists nothing
        // either: the host ends such a command with a message.
        if (!executed && !p.refused && !error.empty()) {
            p.failed = true;
            if (p.cause.empty()) p.cause = error;
        }
        // What a full journal dropped was made and counted all the same.
        p.charge = p.held + static_cast<double>(kt::JournalDroppedBytes());
        if (learn) learn(run);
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

// The commands run to see a try list: each apart, in a process of its own.
constexpr int kChecks = 3;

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
// The value to try, in the order a reader follows it: the values given and which go down, the runs
// at smaller values and how what they took grows, the value the command run confirms, and the words.
class Advice {
public:
    Advice(const std::vector<SizeRefusal>& refusals, const std::vector<std::vector<std::string>>& heldBy, const RunBytes& run,
           const Options& opts, FactoryFn factory, const std::string& model, const HostCommand& command, const SeenGiven& seen)
        : m_refusals(refusals), m_heldBy(heldBy), m_run(run), m_opts(opts), m_factory(factory), m_model(model), m_command(command)
    {
        for (int kind = 0; kind < kOptions; ++kind) {
            m_seen[kind] = seen[kind];
            m_seen[kind].resize(GivenIn(opts, kind).size());
        }
    }
    Tried Give();

private:
    // The values given and which go down.
    void ReadRefusedRun();
    int Holds(const std::string& path) const;
    bool Named(const std::vector<std::string>& by, std::vector<Given>& values) const;
    std::vector<std::string> Sources(size_t at) const;
    bool ClassMakes(size_t at) const;
    bool Plan();
    Given RealSized() const;
    bool RealSearched(int mode) const;
    bool Dropped(int kind, size_t at) const;
    // The runs and their fit.
    Options LoweredAt(long long v) const;
    Probe ProbeAt(long long v);
    int Check(long long v);
    bool Affords(double expected) const;
    double Fitted();
    Tried Search();
    // The value confirmed.
    Tried Confirmed(double fit);
    Tried Final(long long value, bool failedAt);
    Tried Listed(long long v);
    // The words.
    std::vector<std::string> Words(long long v) const;
    std::string Say(long long v) const;
    std::string At(long long v) const;
    Tried None(std::string why, bool searched = false);
    Tried NoValue();
    std::string Agreeing() const;

    const std::vector<SizeRefusal>& m_refusals;
    const std::vector<std::vector<std::string>>& m_heldBy;
    const RunBytes& m_run;
    const Options& m_opts;
    FactoryFn m_factory;
    const std::string& m_model;
    const HostCommand& m_command;
    std::vector<std::string> m_args;  // the words after the program, as given
    Tried m_tried;
    SeenGiven m_seen;

    // From the refused run's journal.
    std::vector<std::string> m_holders;  // the values that sized what held the bytes
    std::vector<std::string> m_sizes;    // the counts and ranges given that sized something
    double m_refusedNeed = 0;
    bool m_elementsSized = false;
    bool m_bytes = false, m_journal = false;
    std::vector<const SizeRefusal*> m_elements;
    // The integers given that sized what was refused; whether something else sized it.
    std::vector<Given> m_values;
    bool m_other = false;
    // What goes down: the largest of them, with the values given of its figure; what the class is
    // left to make, as it makes it from those.
    long long m_given = 0;
    std::vector<Given> m_lower;
    std::vector<std::pair<int, size_t>> m_drop;
    long long m_most = 0;  // the largest value the try may give

    // The search's state: what its runs made, which fit, the least seen refused.
    double m_spent = 0;
    int m_runs = 0;
    int m_checks = 0;
    std::vector<Probe> m_fits;
    long long m_refusedAt = 0;
    long long m_kept = 0;  // the ceiling on elements allows no more
    long long m_floor = 1;  // the class refuses less: the run at the smallest value failed its passes
    bool m_fitsNone = false;  // the runs' fit leaves no value above the floor
    Growth m_held, m_journalled, m_largest;
    double m_power = 1;
    double m_degree = 1;  // how many values lowered together may multiply
    bool m_replanned = false;  // the first run changed what goes down: the search starts again
    bool m_widened = false;    // every count given that sized something goes down
    // No count lowered makes the run fit: a real given that sized what was refused goes down
    // instead, as a spacing first (larger, fewer elements), then the other way.
    int m_realMode = 0;  // 0: counts; 1: the real inverse; 2: the real as it is
    int m_rebased = 0;   // how often the real's search started again from a coarser spacing
};

void Advice::ReadRefusedRun()
{
    for (const std::vector<std::string>& h : m_heldBy) m_holders.insert(m_holders.end(), h.begin(), h.end());
    m_sizes = SizingGiven(m_opts);
    m_refusedNeed = RefusedNeed(m_elementsSized);
    for (const SizeRefusal& r : m_refusals) {
        if (r.kind == SizeRefusal::Elements) m_elements.push_back(&r);
        if (r.kind == SizeRefusal::Bytes) m_bytes = true;
        if (r.kind == SizeRefusal::Journal) m_journal = true;
    }
    m_args = m_command.args.empty() ? CommandWords(m_model, m_opts, false) : m_command.args;
}

// Whether the item a value given in force goes to holds an integer, as the runs saw it.
int Advice::Holds(const std::string& path) const
{
    int option = kSet;
    std::string text;
    size_t at = 0;
    return InForce(m_opts, path, option, text, &at) ? m_seen[option][at].holds : -1;
}

// Adds one, or keeps the one there: one item named twice (a refusal and a holder, a --set and a
// --value) is one value, as the runtime compares names; a count of the class's own stands for the
// largest it is implied at.
void AddValue(std::vector<Given>& values, const Given& g)
{
    auto same = std::find_if(values.begin(), values.end(), [&](const Given& o) { return SameName(o.path, g.path); });
    if (same == values.end()) values.push_back(g);
    else if (!g.given) same->value = std::max(same->value, g.value);
}

// The counts given that a value the class makes (the at-th --set) follows: those its statement read
// whose figure is its size, a few off (the nodes of so many elements) or a few times it, or all of
// them where their sum is. None where its size is no such count's (a
// count of elements from a spacing, read in a loop over the sections): that size is the user's.
std::vector<std::string> Advice::Sources(size_t at) const
{
    const SeenValue& s = m_seen[kSet][at];
    std::vector<std::pair<std::string, long long>> counts;
    for (const std::string& path : s.from) {
        int option = kSet, n = 0;
        std::string t;
        if (InForce(m_opts, path, option, t) && GivenCount(option, t, n) && (option == kListOption || Holds(path) != 0))
            counts.emplace_back(path, n);
    }
    // Its size: the class's where it makes another, else the one given.
    long long size = 0, first = 0;
    int v = 0;
    const std::string& text = s.would.empty() ? m_opts.sets[at].second : s.would;
    // A set with gaps is as large as its last member says.
    std::vector<std::pair<long long, long long>> ranges;
    if (GivenCount(kSet, text, v)) size = v;
    else if (!GivenRange(text, first, size)) {
        if (text.size() < 3 || text.front() != '{' || text.back() != '}' || !ReadIntRanges(text.substr(1, text.size() - 2), ranges) ||
            ranges.empty())
            return {};
        size = ranges.back().second;
    }
    // A few off a count, or a few whole counts of elements (a section's nodes after as many
    // sections before it); a few whole sections are no such count.
    auto near = [&](long long n) {
        for (long long m = 1; m <= (n >= 100 ? 4 : 1) && n > 0; ++m)
            if (std::llabs(size - m * n) <= std::max(2LL, m * n / 100)) return true;
        return false;
    };
    std::vector<std::string> out;
    long long sum = 0;
    for (const auto& [path, n] : counts) {
        sum += n;
        if (near(n)) out.push_back(path);
    }
    if (out.empty() && counts.size() > 1 && near(sum))
        for (const auto& c : counts) out.push_back(c.first);
    return out;
}

// A value given (the at-th --set) that the class makes itself: from counts given that it follows,
// or, reading none, from a count of its own.
bool Advice::ClassMakes(size_t at) const
{
    const SeenValue& s = m_seen[kSet][at];
    if (!s.made) return false;
    if (!Sources(at).empty()) return true;
    return !s.own.empty() && std::none_of(s.from.begin(), s.from.end(), [&](const std::string& p) {
        int option = kSet, n = 0;
        std::string t;
        return InForce(m_opts, p, option, t) && GivenCount(option, t, n) && (option == kListOption || Holds(p) != 0);
    });
}

// The user's values among `by` (each as given) that go down: an integer, a list option read as a
// count, a range given; one the class makes stands for what it is made from (the counts given that
// its statement read, or its own count, at what the value given implies). false where there is
// none (only a set, a real, what no option gave).
bool Advice::Named(const std::vector<std::string>& by, std::vector<Given>& values) const
{
    bool any = false;
    for (const std::string& piece : by) {
        bool found = false;
        for (int kind = 0; kind < kOptions && !found; ++kind) {
            const auto& given = GivenIn(m_opts, kind);
            for (size_t i = 0; i < given.size() && !found; ++i) {
                const auto& [name, text] = given[i];
                if (name + "=" + text != piece) continue;
                const SeenValue& s = m_seen[kind][i];
                int v = 0;
                long long first = 0, last = 0;
                if (kind == kSet && ClassMakes(i)) {
                    for (const std::string& path : Sources(i)) {
                        int option = kSet, n = 0;
                        std::string t;
                        if (InForce(m_opts, path, option, t) && GivenCount(option, t, n)) {
                            AddValue(values, Given{path, n, {}});
                            found = true;
                        }
                    }
                    long long size = 0;
                    const bool sized = GivenCount(kind, text, v) ? (size = v, true) : GivenRange(text, first, size);
                    // Made from no count given: from the class's own, which goes down in its place.
                    if (int option = kSet; !found && sized && !s.own.empty() && [&] {
                            std::string t;
                            return !InForce(m_opts, s.own.back(), option, t);
                        }()) {
                        AddValue(values, Given{s.own.back(), std::max(1LL, size - s.offset), {}, false});
                        found = true;
                    }
                    if (found) break;
                }
                if (GivenCount(kind, text, v) && (kind == kListOption || s.holds != 0)) {
                    AddValue(values, Given{name, v, {}});
                    found = true;
                } else if (kind == kSet && GivenRange(text, first, last) && s.holds != 1) {
                    Given g{name, last, {}};
                    g.range = true;
                    AddValue(values, g);
                    found = true;
                }
            }
        }
        any = any || found;
    }
    for (Given& g : values) Spell(g, m_opts);
    return any;
}

// Which values go down, from what the runs told so far: the largest of the integers given that
// sized what was refused or held the bytes (a value the class makes standing for what it is made
// from), with every count given of its figure; and which values given the class is left to make:
// those made from a value that goes down, and those it makes otherwise than given. true where
// that is not what it was.
bool Advice::Plan()
{
    if (m_realMode) {
        const bool changed = m_lower.empty() || m_lower.front().real == 0 || m_lower.front().inverse != (m_realMode == 1);
        Given g = m_lower.empty() || m_lower.front().real == 0 ? RealSized() : m_lower.front();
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
    std::vector<Given> values;
    bool other = false;
    for (const SizeRefusal& r : m_refusals) {
        std::vector<std::string> by = r.by;
        if (r.kind == SizeRefusal::Elements) {
            // A value the class makes, refused itself, is sized by what it is made from.
            int option = kSet;
            std::string text;
            size_t at = 0;
            if (by.empty() && InForce(m_opts, r.name, option, text, &at) && option == kSet && m_seen[kSet][at].made)
                by = {r.name + "=" + text};
            // Only a size the value gave directly has an exact figure.
            if (by.empty()) other = true;
        }
        // A set given beside an integer stays as given; one no integer sized, lowering none fixes,
        // unless it needed next to nothing: what filled the run is what to lower.
        if (!Named(by, values) && !by.empty() && !r.small) other = true;
    }
    if (m_bytes || m_journal) Named(m_holders, values);
    // A journal that filled on its own, where no large array held what sized it, grew with what
    // the run's sizes made; so did a holder whose origin names nothing (too many values built it).
    const bool untold = std::any_of(m_heldBy.begin(), m_heldBy.end(), [](const auto& h) { return h.empty(); });
    if ((m_journal && values.empty()) || ((m_bytes || m_journal) && untold) || m_widened) Named(m_sizes, values);

    // A range given that was refused itself, where nothing else given sized anything: it is what
    // goes down (the search's first run tells what the class makes it from).
    if (values.empty())
        for (const SizeRefusal& r : m_refusals) {
            int option = kSet;
            std::string text;
            long long first = 0, last = 0;
            if (r.kind == SizeRefusal::Elements && r.by.empty() && InForce(m_opts, r.name, option, text) && option == kSet &&
                GivenRange(text, first, last) && Named({r.name + "=" + text}, values))
                other = false;
        }
    // A set given beside a count stays as given: lowered, it is the one value that goes down.
    if (std::any_of(values.begin(), values.end(), [](const Given& g) { return !g.range; }))
        values.erase(std::remove_if(values.begin(), values.end(), [](const Given& g) { return g.range; }), values.end());
    long long most = 0;
    for (const Given& g : values) most = std::max(most, g.value);
    std::vector<Given> lower;
    for (const Given& g : values)
        if (g.value == most) lower.push_back(g);
    auto lowered = [&](const std::string& path) {
        return std::any_of(lower.begin(), lower.end(), [&](const Given& g) { return SameName(g.path, path); });
    };
    // Sizes given with one figure go down as one, where the class makes neither from the other (a
    // count of 1 beside a value of 1 is no sign of it).
    if (most >= 2)
        for (int kind : {kSet, kListOption}) {
            const auto& given = GivenIn(m_opts, kind);
            for (size_t i = 0; i < given.size(); ++i) {
                int v = 0, option = kSet;
                std::string text;
                size_t at = 0;
                const std::string& path = given[i].first;
                if (lowered(path) || !GivenCount(kind, given[i].second, v) || v != most || (kind == kSet && ClassMakes(i)) ||
                    (kind == kSet && m_seen[kind][i].holds == 0) || !InForce(m_opts, path, option, text, &at) || at != i ||
                    option != kind)
                    continue;
                Given g{path, v, {}};
                Spell(g, m_opts);
                lower.push_back(g);
            }
        }
    // Refused with only the largest lowered: every count given that sized something goes down too.
    if (m_widened)
        for (const Given& g : values)
            if (g.given && !g.range && !lowered(g.path)) {
                lower.push_back(g);
                lower.back().value = most;
            }
    // Left to the class: a size given that it makes from a count that goes down, and one it makes
    // otherwise than given, which would stand against its own.
    std::vector<std::pair<int, size_t>> drop;
    auto dropped = [&](const std::string& path) {
        return std::any_of(drop.begin(), drop.end(), [&](const auto& d) { return SameName(GivenIn(m_opts, d.first)[d.second].first, path); });
    };
    const auto& sets = GivenIn(m_opts, kSet);
    for (size_t i = 0; i < sets.size(); ++i) {
        const SeenValue& s = m_seen[kSet][i];
        int n = 0;
        std::vector<std::pair<long long, long long>> ranges;
        const std::string& text = sets[i].second;
        const bool integers = text.size() > 2 && text.front() == '{' && text.back() == '}' &&
                              ReadIntRanges(text.substr(1, text.size() - 2), ranges);
        if (lowered(sets[i].first) || dropped(sets[i].first) || !(GivenCount(kSet, text, n) || integers)) continue;
        if (!ClassMakes(i)) continue;
        const std::vector<std::string> sources = Sources(i);
        const bool from = std::any_of(sources.begin(), sources.end(), [&](const std::string& p) { return lowered(p); }) ||
                          (sources.empty() && lowered(s.own.back()));
        if (from || !s.would.empty()) drop.push_back({kSet, i});
    }
    // Every spelling of one left to the class goes with it.
    for (int kind : {kSet, kValue}) {
        const auto& given = GivenIn(m_opts, kind);
        for (size_t i = 0; i < given.size(); ++i)
            if (dropped(given[i].first) && std::find(drop.begin(), drop.end(), std::pair<int, size_t>{kind, i}) == drop.end())
                drop.push_back({kind, i});
    }
    std::sort(drop.begin(), drop.end());
    auto key = [](const std::vector<Given>& l) {
        std::vector<std::tuple<std::string, long long, bool, bool>> k;
        for (const Given& g : l) k.emplace_back(g.path, g.value, g.given, g.range);
        std::sort(k.begin(), k.end());
        return k;
    };
    const bool changed = key(lower) != key(m_lower) || drop != m_drop;
    m_values = std::move(values);
    m_other = other;
    m_lower = std::move(lower);
    m_drop = std::move(drop);
    m_given = most;
    m_most = most - 1;
    return changed;
}

// The first real given that sized what was refused or held the most, as in force.
Given Advice::RealSized() const
{
    for (const std::string& piece : GivenSizes(m_holders, m_refusals, m_opts)) {
        const std::string path = piece.substr(0, piece.find('='));
        int option = kSet, n = 0;
        std::string text;
        double x = 0;
        if (!InForce(m_opts, path, option, text) || GivenCount(option, text, n) || !ReadReal(text, x) || !(x > 0)) continue;
        Given g{path, kRealScale, {}};
        g.real = x;
        return g;
    }
    return Given{};
}

// Whether a real sized what was refused that a search in `mode` (1: its inverse, 2: as it is) can
// lower: each value it would give a normal figure, none past what a double holds.
bool Advice::RealSearched(int mode) const
{
    const Given g = RealSized();
    if (g.real == 0) return false;
    const double scale = static_cast<double>(kRealScale);
    const double extreme = mode == 1 ? g.real * scale : g.real / scale;
    return std::isnormal(extreme) && std::isfinite(extreme);
}

bool Advice::Dropped(int kind, size_t at) const
{
    return std::find(m_drop.begin(), m_drop.end(), std::pair<int, size_t>{kind, at}) != m_drop.end();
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
                out.insert(out.end(), {"--set", m_lower[k].path + "=" + std::to_string(v)});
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
        if (Dropped(kind, at)) continue;
        std::string word = value;
        for (const Given& g : m_lower)
            for (const auto& [k, a] : g.entries)
                if (k == kind && a == at) {
                    const size_t eq = value.find('=');
                    word = value.substr(0, eq + 1) + LoweredText(g, GivenIn(m_opts, kind)[at].second, v);
                }
        out.insert(out.end(), {w, word});
    }
    for (size_t k = 0; k < m_lower.size(); ++k)
        if (!m_lower[k].given && !placed[k]) out.insert(out.end(), {"--set", m_lower[k].path + "=" + std::to_string(v)});
    return out;
}

std::string Advice::Say(long long v) const
{
    std::string line = "try " + ShellWord(m_command.program);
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

Probe Advice::ProbeAt(long long v)
{
    ++m_runs;
    // The first run of a plan reads what the class makes of its own counts.
    const bool watch = m_fits.empty() && m_refusedAt > m_most;
    Probe p = RunAt(m_factory, m_model, LoweredAt(v), v, watch, [&](const Run& run) {
        SeenGiven now = SeenIn(run, m_opts, false);
        for (int kind = 0; kind < kOptions; ++kind)
            for (size_t i = 0; i < now[kind].size() && i < m_seen[kind].size(); ++i) {
                SeenValue& s = m_seen[kind][i];
                const SeenValue& n = now[kind][i];
                if (s.holds < 0) s.holds = n.holds;
                // What a statement read is learned once; an own count read is what the refused run could not tell.
                if (n.made && (!s.made || (s.own.empty() && !n.own.empty()))) {
                    const std::string would = s.would;
                    s = n;
                    s.would = would;
                }
            }
    });
    m_spent += p.charge;
    if (p.refused) m_refusedAt = std::min(m_refusedAt, v);
    else m_fits.insert(std::upper_bound(m_fits.begin(), m_fits.end(), v, [](long long x, const Probe& f) { return x < f.value; }), p);
    return p;
}

// The try's command at `v` as a command of its own: its status (-1 where it could not be run).
int Advice::Check(long long v)
{
    ++m_runs;
    ++m_checks;
    const std::vector<std::string> words = Words(v);
    int status = -1;
    if (m_command.run) {
        status = m_command.run(words);
    } else if (m_factory) {
        HostArguments read;
        std::string error;
        if (ReadHostArguments(words, read, error)) {
            HostCommand check;
            check.check = true;
            const Writer none = [](const std::string&) {};
            status = HostRun(m_factory, m_model, read.options, false, none, none, check);
        }
    }
    const double charge = std::min(m_held.At(static_cast<double>(v)), static_cast<double>(kt::AllocationCeiling()));
    m_spent += std::max(charge, 0.0);
    if (Watcher()) Watcher()({v, std::max(charge, 0.0), status == 3});
    if (status == 3) m_refusedAt = std::min(m_refusedAt, v);
    return status;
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
    // A real's runs are made at few elements, where the journal is mostly what does not grow
    // with them: its line through them says nothing of the nodes near the ceiling.
    const auto least = m_realMode ? std::min(each[0], each[2]) : *std::min_element(std::begin(each), std::end(each));
    m_power = least.second;
    // The ceiling on elements the refused run met is exact; a value seen refused is too many.
    return std::min({least.first, most, static_cast<double>(m_kept), static_cast<double>(m_refusedAt - 1)});
}

Tried Advice::Give()
{
    ReadRefusedRun();
    if (!m_run.measured) return m_tried;
    Plan();
    // A plan the first run of the search shows wrong (a value given the class makes from a count
    // of its own, an item the refused run never made) is made again, its runs started afresh.
    for (int plans = 0;; ++plans) {
        // Only a real sized it: the real goes down.
        if (!m_realMode && (m_values.empty() || m_other || m_lower.empty()) && RealSearched(1) && m_factory) {
            m_realMode = 1;
            Plan();
        }
        if (!m_realMode && (m_values.empty() || m_other || m_lower.empty())) return None("");
        if (m_most < 1) {
            // Nothing lower to give: the command with the sizes the class makes otherwise left to it.
            if (!m_drop.empty() && m_given >= 1) return Final(m_given, false);
            return None("at " + At(std::max(m_most, 1LL)) + " the run is refused");
        }
        m_fits.clear();
        m_refusedAt = m_most + 1;
        m_floor = 1;
        m_fitsNone = false;
        Tried t = Search();
        if (!m_replanned || plans >= 4 + kRebases) return t;
        m_tried = Tried{};
        m_replanned = false;
    }
}

Tried Advice::Search()
{
    // A size refused on elements that does not grow so with the value (a union of its sets) has
    // no exact bound: the runs below tell.
    m_kept = m_rebased ? 0 : ElementsBound(m_elements, m_given);
    if (m_kept < 1) {
        if (!m_factory) return m_tried;
        m_kept = m_given - 1;
    }
    const long long next = m_rebased ? m_most : Estimate(m_kept, m_bytes, m_journal, m_run, m_given, m_refusedNeed, m_elementsSized);

    // Runs at smaller values tell how what the run takes grows with the value; only where a
    // ceiling refused it (an allocation the allocator was told to refuse is no size).
    const bool ceiling = !m_elements.empty() || m_journal || m_run.metCeiling || m_run.overCeiling > 0;
    if (!ceiling || !m_factory) return Final(next, false);
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const double elementCeiling = static_cast<double>(kt::SizeCeiling());
    if (m_runs == 0)
        m_spent = std::min(static_cast<double>(std::max(m_run.held, m_run.peak) + m_run.dropped), kRefusedRunCeilings * ceilingBytes);
    // Where the run at the smallest value fails its passes, the class refuses that value itself:
    // none at or below it is a value to try, however well it fits. (A run that fails higher up may
    // fail for what else was given, at every value alike: that is no floor.)
    // A run far below the guess tells roughly what one more of the value takes (an upper bound:
    // what does not grow is in it too); two runs well below what that allows tell the growth.
    // Values lowered together may multiply: what a run takes may grow as a power of the value, one
    // degree for each, where the guess and what the first run allows are lines: their root, then.
    m_degree = std::min(kSteepest, static_cast<double>(m_lower.size()));
    const long long top = std::min(next, m_most);
    // A real that asked for more than a size holds is searched from further below: the refused
    // run's count of what it made is saturated, and tells nothing of how far.
    const bool saturated = std::any_of(m_elements.begin(), m_elements.end(),
                                       [](const SizeRefusal* r) { return r->count >= std::numeric_limits<int>::max(); });
    const double below = m_realMode && saturated ? 4194304 : 65536;
    Probe p1 = ProbeAt(std::max(1LL, static_cast<long long>(std::pow(static_cast<double>(top) / below, 1 / m_degree))));
    // What the first run told of the values given may change what goes down.
    if (Plan()) {
        m_replanned = true;
        return m_tried;
    }
    for (int tries = 0; p1.refused && p1.value > 1 && tries < 3 && Affords(0); ++tries) p1 = ProbeAt(std::max(1LL, p1.value / 16));
    // Refused at the smallest values too: lowering this value alone is not what makes the run fit.
    // The other counts given that sized something go down with it, where there are any; else a
    // real or a set sized it, and what else was given is to lower.
    if (p1.refused && !m_widened) {
        m_widened = true;
        // What sized something in that run, as given (a count the refused run never came to).
        for (const std::string& g : SizingGiven(m_opts))
            if (std::find(m_sizes.begin(), m_sizes.end(), g) == m_sizes.end()) m_sizes.push_back(g);
        if (Plan()) {
            m_replanned = true;
            return m_tried;
        }
    }
    // No count lowered makes it fit: the real that sized it goes down, the other way where the
    // first way does not fit either.
    // A spacing so fine that a thousand million times it is refused still: the search starts
    // again from one as many orders of magnitude nearer 1, halving them while it is refused.
    if (p1.refused && m_realMode == 1 && m_rebased < kRebases && m_lower.front().real < 1) {
        Given& g = m_lower.front();
        const double nearer = std::pow(10.0, std::floor(std::log10(g.real) / 2));
        if (nearer > g.real) {
            g.real = nearer;
            ++m_rebased;
            m_runs = 0;
            m_fits.clear();
            m_replanned = true;
            return m_tried;
        }
    }
    if (p1.refused && m_realMode < 2 && RealSearched(m_realMode + 1)) {
        // The real's search has runs of its own: the counts' took only the few at their least.
        if (!m_realMode) {
            m_runs = 0;
            m_spent = std::min(static_cast<double>(std::max(m_run.held, m_run.peak) + m_run.dropped),
                               kRefusedRunCeilings * static_cast<double>(kt::AllocationCeiling()));
        }
        ++m_realMode;
        m_fits.clear();
        Plan();
        m_replanned = true;
        return m_tried;
    }
    if (p1.refused) return NoValue();
    // Failed above the least value: the least may list (a count at most another given small).
    if (p1.failed && p1.value > 1 && Affords(0)) {
        const Probe least = ProbeAt(1);
        if (!least.refused && !least.failed) return Final(1, false);
    }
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
            return Final(p1.value, false);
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
    // made, which the run held.
    // A real's runs tell no need at the value given: its elements grow as its inverse may.
    if (m_realMode) return Confirmed(fit);
    const double n = static_cast<double>(m_given);
    const double journalAt = Extrapolated(m_fits, &Probe::journal, m_journalled, n);
    m_tried.journalNeed = std::max(journalAt, static_cast<double>(m_run.journal + m_run.dropped));
    m_tried.modelsNeed = std::max({Extrapolated(m_fits, &Probe::held, m_held, n) - journalAt,
                                   static_cast<double>(std::max(m_run.held, m_run.peak) - m_run.journal), m_refusedNeed});
    return Confirmed(fit);
}

// Seen to list where the bound allows, the try's command run as a command of its own: lowered
// where it is refused, toward the last run that fit, as far as what that run took says the ceiling
// lies; refused again, the growth is not what the runs told (a size that jumps): halfway to that
// run's value on a logarithmic scale, then to that value. A command that fails its passes ends
// it: only one seen to list below it is a value to try.
Tried Advice::Confirmed(double fit)
{
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const Probe below = m_fits.back();
    const double vc = static_cast<double>(below.value);
    long long value = std::max(PlainFigure(fit), PlainFigure(vc));
    m_fitsNone = value < m_floor;
    bool checked = false;
    // The commands that confirm it run apart from the search, in processes of their own: a few at
    // most, whatever the search's runs made.
    for (int confirm = 0; value > below.value && value >= m_floor && m_checks < kChecks; ++confirm) {
        const int status = Check(value);
        checked = true;
        if (status == 0) return Listed(value);
        if (status != 3) return Final(value, true);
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
    // Where the bound left no run to confirm the value fitted, or the fit leaves no room above the
    // last run that fit (which it takes as near the ceiling), one command above that run, at most
    // by the margin the fit keeps, may list all the same: it is run in place of the one at the run
    // that fit, whatever is left of the bound.
    if (!checked && !below.failed && m_refusedAt > below.value + 1) {
        const long long above = std::min({std::max(value, below.value + 1), PlainFigure(vc / kFitMargin), m_refusedAt - 1});
        if (above > below.value && above >= m_floor && Check(above) == 0) return Listed(above);
    }
    return Final(std::min(value, below.value), false);
}

// The try at `v`, seen to list as a command of its own.
Tried Advice::Listed(long long v)
{
    m_tried.line = Say(v);
    m_tried.note = Agreeing();
    m_tried.confirmed = true;
    return m_tried;
}

// The value given: `value`, or below it the largest run seen to fit and list (below one that
// failed, where `failedAt`), seen to list once more as the try's command of its own. None where no
// such command lists.
Tried Advice::Final(long long value, bool failedAt)
{
    for (int tries = 0; tries < 3; ++tries) {
        const bool seen = std::any_of(m_fits.begin(), m_fits.end(), [&](const Probe& f) { return f.value == value && !f.failed; });
        if (!failedAt && value >= m_floor && (seen || m_fits.empty() || value > m_fits.back().value)) {
            const int status = Check(value);
            if (status == 0) return Listed(value);
            failedAt = true;
        }
        // The largest run seen to list below it.
        const Probe* lists = nullptr;
        for (const Probe& f : m_fits)
            if (!f.failed && f.value >= m_floor && f.value < value) lists = &f;
        if (!lists) break;
        value = lists->value;
        failedAt = false;
    }
    return NoValue();
}

// The values given at `v`, each once however often it was spelled and in the spelling in force:
// what a no-value line says was refused or failed, never a value the user did not give.
std::string Advice::At(long long v) const
{
    std::vector<std::string> all;
    for (const Given& g : m_lower) {
        if (!g.given) continue;
        int option = kSet;
        std::string text;
        if (!InForce(m_opts, g.path, option, text)) continue;
        if (std::none_of(all.begin(), all.end(), [&](const std::string& w) { return SameName(w.substr(0, w.find('=')), g.path); }))
            all.push_back(g.path + "=" + LoweredText(g, text, v));
    }
    if (all.empty())
        for (const Given& g : m_lower) all.push_back(g.path + "=" + std::to_string(v));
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
            std::vector<Given> any;
            if (!r.name.empty() && !r.small && !Named(r.by, any)) {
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
    m_tried.confirmed = false;
    return m_tried;
}

// The sizes given that the try leaves to the class and that the class made otherwise in the
// refused run: which way they were made to agree. Each once, as in force.
std::string Advice::Agreeing() const
{
    std::string out;
    for (const auto& [kind, at] : m_drop) {
        const SeenValue& s = m_seen[kSet][at];
        int option = kSet;
        std::string text;
        size_t inForce = 0;
        if (kind != kSet || s.would.empty() || !InForce(m_opts, m_opts.sets[at].first, option, text, &inForce) || option != kSet ||
            inForce != at)
            continue;
        out += (out.empty() ? "the try leaves to the class " : "; ") + m_opts.sets[at].first + "=" + text + ", which it makes " +
               s.would + " of the values given";
    }
    return out;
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
        why = "at " + At(std::min(m_refusedAt, m_most)) + " the run is still refused";
    }
    return None(why, true);
}

}  // namespace

SeenGiven SeenIn(const Run& run, const Options& opts, bool refused)
{
    SeenGiven seen;
    Learn(run, opts, seen, refused);
    return seen;
}

Tried Suggestion(const std::vector<SizeRefusal>& refusals, const std::vector<std::vector<std::string>>& heldBy,
                 const RunBytes& run, const Options& opts, FactoryFn factory, const std::string& model,
                 const HostCommand& command, const SeenGiven& seen)
{
    Advice advice(refusals, heldBy, run, opts, factory, model, command, seen);
    return advice.Give();
}

void WatchSearch(std::function<void(const SearchRun&)> each) { Watcher() = std::move(each); }

}  // namespace kt::sim
