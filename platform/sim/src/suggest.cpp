// What a user should try after a size refusal: the whole command, with the values that sized what
// bound lowered so that the run fits and what the class makes of them left to the class. Which
// values, from what sized the refusals and what the runs show the class made of each; how far
// down, from what the runs took; that it lists, from the command run as one of its own.
#include "suggest.h"
#include "given_values.h"
#include "sim_text.h"

#include "kt_journal.h"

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
    int option = kSet;   // the option it was given with, in force
    bool range = false;  // a range given (`{1:N}`), lowered as one
    long long floor = 1;  // the least it goes to: a path given lies at that index of what it sizes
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
    if (g.range && GivenRange(text, first, last)) return "{" + std::to_string(first) + ":" + std::to_string(std::max(first, v)) + "}";
    return CountText(text, v);
}

// The spellings of a value a run at a lower value gives it in: the last --set (an earlier one,
// overridden, stays as written), each --value, which holds only where it agrees; a list option
// only where that is how it was given.
void Spell(Given& g, const Options& opts)
{
    g.entries.clear();
    if (!g.given) return;
    std::pair<int, size_t> lastSet{-1, 0};
    for (int kind = 0; kind < kOptions; ++kind) {
        if ((kind == kListOption) != (g.option == kListOption)) continue;
        const auto& given = GivenIn(opts, kind);
        for (size_t i = 0; i < given.size(); ++i) {
            int v = 0;
            long long first = 0, last = 0;
            double x = 0;
            const bool form = g.real != 0 ? kind != kListOption && ReadReal(given[i].second, x)
                              : g.range ? kind == kSet && GivenRange(given[i].second, first, last)
                                        : GivenCount(kind, given[i].second, v);
            if (!SameName(given[i].first, g.path)) continue;
            if (kind == kSet) lastSet = {form ? kind : -1, i};
            else if (form) g.entries.push_back({kind, i});
        }
    }
    if (lastSet.first >= 0) g.entries.push_back(lastSet);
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

// The mark a watched count of the class's own is read under.
const char kOwnMark[] = "own ";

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

// The reals the user gave that sized a set or an array since the journal was cleared, each as given.
std::vector<std::string> RealsSizing(const Options& opts)
{
    std::vector<std::string> out;
    for (int kind : {kSet, kValue})
        for (const auto& [path, text] : GivenIn(opts, kind))
            if (double x = 0; ReadReal(text, x) && kt::SizedFromGiven(path + "=" + text)) out.push_back(path + "=" + text);
    return out;
}

// A value given as a whole number to an item that holds a real (`LENGTH=2000000`): a real all the same.
bool RealItem(const SeenGiven& seen, int kind, std::ptrdiff_t at)
{
    return kind != kListOption && at >= 0 && static_cast<size_t>(at) < seen[kind].size() && seen[kind][static_cast<size_t>(at)].holds == 0;
}

// The sets and reals the user gave that sized what held the bytes or what was refused, each as
// given, what held the most first: what to lower where no value of the integers does.
std::vector<std::string> GivenSizes(const std::vector<std::string>& heldBy, const std::vector<SizeRefusal>& refusals,
                                    const Options& opts, const SeenGiven& seen, const std::vector<std::string>& untold = {})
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
constexpr int kChecks = kSearchCommands;
// How near the largest that lists a try is: a step this much above it is seen refused.
constexpr double kNear = 1.15;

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
    bool MadeFrom(size_t at, const std::vector<Given>& lower) const;
    bool LeftToClass(size_t at) const;
    bool Inner(const std::string& text) const { return std::find(m_inner.begin(), m_inner.end(), text) != m_inner.end(); }
    bool Inside(const std::string& text, const std::vector<std::string>& sizers) const;
    bool Plan();
    long long LeverAt(const Given& g, long long v) const;
    bool Lowered(const Given& g, long long v) const;
    Given RealSized(size_t nth) const;
    bool RealSearched(int mode, size_t nth) const;
    bool Dropped(int kind, size_t at, long long v) const;
    // The runs and their fit.
    Options LoweredAt(long long v) const;
    Probe ProbeAt(long long v);
    int Check(long long v);
    bool Affords(double expected) const;
    bool Widen();
    // What a plan's runs may hold starts again from the refused run's share when what goes down
    // changes: the runs of the plan before were at their least, and are still counted in number.
    void ResetSpent()
    {
        m_spent = std::min(static_cast<double>(std::max(m_run.held, m_run.peak) + m_run.dropped),
                           kRefusedRunCeilings * static_cast<double>(kt::AllocationCeiling()));
    }
    long long Knee(double at) const;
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
    std::string Agreeing(long long v) const;

    const std::vector<SizeRefusal>& m_refusals;
    const std::vector<std::vector<std::string>>& m_heldBy;
    const RunBytes& m_run;
    const Options& m_opts;
    FactoryFn m_factory;
    const std::string& m_model;
    const HostCommand& m_command;
    std::vector<std::string> m_args;  // the words after the program, as given
    std::unordered_map<std::string, std::pair<int, size_t>> m_byText;  // each value given, as `PATH=TEXT`
    Tried m_tried;
    SeenGiven m_seen;

    // From the refused run's journal.
    std::vector<std::string> m_holders;  // the values that sized what held the bytes
    std::vector<std::string> m_sizes;    // the counts and ranges given that sized something
    std::vector<std::string> m_untoldReals;  // the reals given that sized something, where what sized the refusal was untold
    double m_refusedNeed = 0;
    bool m_elementsSized = false;
    bool m_bytes = false, m_journal = false;
    std::vector<const SizeRefusal*> m_elements;
    // The integers given that sized what was refused; whether something else sized it.
    std::vector<Given> m_values;
    std::vector<std::string> m_integers;  // the values given among what sized it that are integers, as given
    std::vector<std::string> m_inner;     // counts given inside a held count that sized something, as given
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
    std::vector<Probe> m_failedAbove;  // runs that failed their passes above one that listed
    long long m_kept = 0;  // the ceiling on elements allows no more
    long long m_floor = 1;  // the class refuses less: the run at the smallest value failed its passes
    bool m_fitsNone = false;  // the runs' fit leaves no value above the floor
    Growth m_held, m_journalled, m_largest;
    std::vector<Probe> m_fitRuns;  // the runs the growth was fitted through
    double m_power = 1;
    double m_degree = 1;  // how many values lowered together may multiply
    bool m_replanned = false;  // the first run changed what goes down: the search starts again
    bool m_widened = false;    // every count given that sized something goes down
    // No count lowered makes the run fit: a real given that sized what was refused goes down
    // instead, as a spacing first (larger, fewer elements), then the other way.
    int m_realMode = 0;  // 0: counts; 1: the real inverse; 2: the real as it is
    size_t m_realAt = 0;  // which of the reals given that sized it: each goes the inverse way before any goes as it is
    int m_rebased = 0;   // how often the real's search started again from a coarser spacing
};

void Advice::ReadRefusedRun()
{
    for (const std::vector<std::string>& h : m_heldBy) m_holders.insert(m_holders.end(), h.begin(), h.end());
    m_sizes = SizingGiven(m_opts);
    // Where a refusal or a holder was sized by more values than the runtime tells, the reals that
    // sized anything may be among them.
    const bool untold = std::any_of(m_heldBy.begin(), m_heldBy.end(), [](const auto& h) { return h.empty(); }) ||
                        std::any_of(m_refusals.begin(), m_refusals.end(), [](const SizeRefusal& r) { return r.by.empty(); });
    if (untold) m_untoldReals = RealsSizing(m_opts);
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

// One item's value in each of its elements, in capitals: names compare without regard to case.
std::string Shape(const std::string& path)
{
    std::string shape = IndexPattern(path);
    for (char& c : shape) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shape;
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

// A value of integers: a count, or a set of them.
bool Integers(const std::string& text)
{
    int n = 0;
    std::vector<std::pair<long long, long long>> ranges;
    return ReadInteger(text, n) ||
           (text.size() > 2 && text.front() == '{' && text.back() == '}' && ReadIntRanges(text.substr(1, text.size() - 2), ranges));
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

// Which values go down, from what the runs told so far. Every integer given that sized what was
// refused or held the bytes, all by one factor, but one the class makes from another of them;
// a count that sizes what holds a path given under it is held, unless only it can make the run
// fit, and never goes below that path. Those the class makes from what goes down are left to it
// where given as it makes them or above. true where that is not what it was.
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
    // What sized what was refused, each as given: a refusal's own, the holders' at the byte ceiling,
    // and where those name nothing (too many values built it, a journal that filled on its own),
    // every value given that sized something.
    std::vector<std::string> sizers;
    auto add = [&](const std::vector<std::string>& by) {
        for (const std::string& b : by)
            if (std::find(sizers.begin(), sizers.end(), b) == sizers.end()) sizers.push_back(b);
    };
    std::vector<std::vector<std::string>> each;
    bool unsized = false;
    for (const SizeRefusal& r : m_refusals) {
        std::vector<std::string> by = r.by;
        if (r.kind == SizeRefusal::Elements && by.empty()) {
            // A value given, refused itself, is what goes down, or what the class makes it from.
            int option = kSet;
            std::string text;
            size_t at = 0;
            if (InForce(m_opts, r.name, option, text, &at) && option == kSet) by = {r.name + "=" + text};
            else by = m_sizes;
            // Only a size the values given built has an exact figure.
            if (by.empty()) unsized = true;
        }
        if (!r.small && !by.empty()) each.push_back(by);
        // One that met a run the holders had filled, needing next to nothing, sized nothing of it.
        if (by != m_sizes && !r.small) add(by);
    }
    if (m_bytes || m_journal)
        for (const auto& h : m_heldBy) add(h);
    // A holder whose origin names nothing (too many values built it) grew with what the run's
    // sizes made, and so did a journal that filled on its own.
    const bool untold = std::any_of(m_heldBy.begin(), m_heldBy.end(), [](const auto& h) { return h.empty(); });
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
            if (int n = 0; fromSizer && !ReadInteger(value, n) && !GivenRange(value, first, last)) {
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
            long long size = 0;
            std::vector<std::pair<long long, long long>> members;
            const bool sized = value.size() > 2 && value.front() == '{' && value.back() == '}' &&
                               ReadIntRanges(value.substr(1, value.size() - 2), members) && !members.empty() &&
                               (size = std::max_element(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.second < b.second; })->second, true);
            if (int option = kSet; !fromSizer && !fromGiven && sized && !s.own.empty() && [&] {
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
        } else if (kind == kSet && GivenRange(value, first, last) && s.holds != 1) {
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
    // Only the held ones sized it, or the others at their least are refused: they go down too.
    if (lower.empty() || m_widened) lower.insert(lower.end(), held.begin(), held.end());
    std::vector<std::pair<int, size_t>> drop = dropsOf(lower);

    long long most = 0;
    for (const Given& g : lower) most = std::max(most, g.value);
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

// Left out of the try at `v`: a set the class makes from a count goes as that count does; a count
// the class makes, only where the try lowers what it is made from.
bool Advice::Dropped(int kind, size_t at, long long v) const
{
    if (std::find(m_drop.begin(), m_drop.end(), std::pair<int, size_t>{kind, at}) == m_drop.end()) return false;
    const std::string& path = GivenIn(m_opts, kind)[at].first;
    int option = kSet;
    std::string text;
    size_t inForce = 0;
    if (!InForce(m_opts, path, option, text, &inForce) || option != kSet || (!text.empty() && text.front() == '{')) return true;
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

Probe Advice::ProbeAt(long long v)
{
    // Below the least every value goes to (each held count at the path given under it), a run
    // makes what one there makes: it is made there, so that what it took is told at its level.
    long long least = 0;
    for (const Given& g : m_lower) least = g.real != 0 ? 1 : least == 0 ? g.floor : std::min(least, g.floor);
    v = std::max(v, least);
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
                if (s.within.empty()) s.within = n.within;
                // What it makes scales, as far as the runs tell, as what the class made it from went
                // down in this run; as given, where none of that went down.
                if (n.count > 0 && n.made && !(s.madeAtGiven > 0)) {
                    double scale = 1;
                    for (const Given& g : m_lower)
                        if (g.real == 0 && MadeOf(n, g))
                            scale = std::max(scale, static_cast<double>(g.value) / static_cast<double>(std::max(1LL, LeverAt(g, v))));
                    s.madeAtGiven = static_cast<double>(n.count) * scale;
                }
                // What a statement read is learned once; an own count read is what the refused run could not tell.
                if (n.made && (!s.made || (s.own.empty() && !n.own.empty()))) {
                    const std::string would = s.would;
                    const bool told = s.told;
                    const double madeAtGiven = s.madeAtGiven;
                    std::vector<SeenValue::In> within = std::move(s.within);
                    s = n;
                    s.would = would;
                    s.told = told;
                    s.madeAtGiven = madeAtGiven;
                    // What the path lies in, as the run at the values given made it.
                    if (!within.empty()) s.within = std::move(within);
                }
            }
    });
    m_spent += p.charge;
    // Failing its passes above a run that listed, the value is past what the values kept allow
    // (a count above another given that bounds it): no larger one lists either.
    const bool above = p.failed && std::any_of(m_fits.begin(), m_fits.end(), [&](const Probe& f) { return !f.failed && f.value < v; });
    if (p.refused || above) m_refusedAt = std::min(m_refusedAt, v);
    if (above) m_failedAbove.push_back(p);
    else if (!p.refused) m_fits.insert(std::upper_bound(m_fits.begin(), m_fits.end(), v, [](long long x, const Probe& f) { return x < f.value; }), p);
    return p;
}

// The try's command at `v` as a command of its own: its status (-1 where it could not be run).
int Advice::Check(long long v)
{
    if (m_checks >= kChecks) return -1;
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
    if (Watcher()) Watcher()({v, std::max(charge, 0.0), status == 3, true});
    if (status == 3 || status == 4) m_refusedAt = std::min(m_refusedAt, v);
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

// The largest value that goes down below `at`: under it more values come down with the level,
// and what a run takes grows faster. 0 where none.
long long Advice::Knee(double at) const
{
    long long knee = 0;
    for (const Given& g : m_lower)
        if (g.real == 0 && static_cast<double>(g.value) < at) knee = std::max(knee, g.value);
    return knee;
}

// The value each figure allows, the least of them, and how steeply the one that binds grows:
// from the runs above the last value that joins the level below it, where two lie there.
double Advice::Fitted()
{
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const double elementCeiling = static_cast<double>(kt::SizeCeiling());
    const double most = static_cast<double>(m_most);
    const auto over = [&](const std::vector<Probe>& runs) {
        m_fitRuns = runs;
        m_held = Through(runs, &Probe::held);
        m_journalled = Through(runs, &Probe::journal);
        m_largest = Through(runs, &Probe::largest);
        const std::pair<double, double> each[] = {
            {WithinExtrapolated(runs, &Probe::held, m_held, kFitMargin * ceilingBytes, most), m_held.k},
            {WithinExtrapolated(runs, &Probe::journal, m_journalled, kFitMargin * ownCeiling, most), m_journalled.k},
            {std::floor(WithinExtrapolated(runs, &Probe::largest, m_largest, elementCeiling, most)), m_largest.k}};
        // A real's runs are made at few elements, where the journal is mostly what does not grow
        // with them: its line through them says nothing of the nodes near the ceiling.
        const auto least = m_realMode ? std::min(each[0], each[2]) : *std::min_element(std::begin(each), std::end(each));
        m_power = least.second;
        return least.first;
    };
    double fit = over(m_fits);
    if (const long long knee = Knee(fit); knee > 0) {
        std::vector<Probe> above;
        for (const Probe& p : m_fits)
            if (p.value >= knee) above.push_back(p);
        if (above.size() >= 2 && above.size() < m_fits.size()) fit = over(above);
    }
    // The ceiling on elements the refused run met is exact; a value seen refused is too many.
    return std::min({fit, most, static_cast<double>(m_kept), static_cast<double>(m_refusedAt - 1)});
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
        if (!m_realMode && (m_values.empty() || m_other || m_lower.empty()) && RealSearched(1, 0) && m_factory) {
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
        m_failedAbove.clear();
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
    // What the ceiling on elements keeps is told by the runs below, whatever the figures given.
    if (!m_factory) return m_tried;
    m_kept = m_given - 1;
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
    // One item's value in many elements (a count in each section) adds up: one degree.
    std::vector<std::string> kinds;
    for (const Given& g : m_lower)
        if (const std::string shape = Shape(g.path); std::find(kinds.begin(), kinds.end(), shape) == kinds.end()) kinds.push_back(shape);
    m_degree = std::min(kSteepest, static_cast<double>(std::max<size_t>(kinds.size(), 1)));
    // The first guess scales what the refused run took as a line in the value: values lowered
    // together that multiply take their root of it.
    long long guess = next;
    if (!m_rebased && m_degree > 1 && next < m_most && m_given > 0)
        guess = std::max(next, PlainFigure(static_cast<double>(m_given) *
                                           std::pow(static_cast<double>(next) / static_cast<double>(m_given), 1 / m_degree)));
    const long long top = std::min(guess, m_most);
    // A real that asked for more than a size holds is searched from further below: the refused
    // run's count of what it made is saturated, and tells nothing of how far.
    const bool saturated = std::any_of(m_elements.begin(), m_elements.end(),
                                       [](const SizeRefusal* r) { return r->count >= std::numeric_limits<int>::max(); });
    const double below = m_realMode && saturated ? 4194304 : 65536;
    // The bound holds across the plans and restarts: none is made past it.
    if (m_runs >= kSearchRuns) return NoValue();
    Probe p1 = ProbeAt(std::max(1LL, static_cast<long long>(std::pow(static_cast<double>(top) / below, 1 / m_degree))));
    // What the first run told of the values given may change what goes down.
    if (Plan()) {
        m_replanned = true;
        return m_tried;
    }
    // Refused there: at the least, which tells whether lowering these can make it fit at all.
    if (p1.refused && p1.value > 1 && Affords(0)) p1 = ProbeAt(1);
    // Refused at the smallest values too: lowering this value alone is not what makes the run fit.
    // The other counts given that sized something go down with it, where there are any; else a
    // real or a set sized it, and what else was given is to lower.
    if (p1.refused && !m_widened && Widen()) {
        m_replanned = true;
        return m_tried;
    }
    // No count lowered makes it fit: the real that sized it goes down, the other way where the
    // first way does not fit either.
    // A spacing so fine that a thousand million times it is refused still: the search starts
    // again from one as many orders of magnitude nearer 1, halving them while it is refused.
    if (p1.refused && m_realMode == 1 && m_rebased < kRebases && m_lower.front().real < 1) {
        Given& g = m_lower.front();
        // Never finer than what makes the coarsest the search reaches a spacing of one: a spacing
        // a thousand orders of magnitude fine starts again once, not halving its way up.
        const double nearer = std::max(std::pow(10.0, std::floor(std::log10(g.real) / 2)), 1.0 / static_cast<double>(kRealScale));
        if (nearer > g.real) {
            g.real = nearer;
            ++m_rebased;
            m_fits.clear();
            m_replanned = true;
            return m_tried;
        }
    }
    // The next real the same way, or the first the other way: what the counts' refused runs held
    // is no part of what the real's may, and its runs are still counted against the one bound on
    // their number.
    const bool nextReal = m_realMode && RealSearched(m_realMode, m_realAt + 1);
    if (p1.refused && (nextReal || (m_realMode < 2 && RealSearched(m_realMode + 1, 0)))) {
        if (!m_realMode) ResetSpent();
        if (nextReal) {
            ++m_realAt;
        } else {
            ++m_realMode;
            m_realAt = 0;
        }
        m_lower.clear();
        m_fits.clear();
        Plan();
        m_replanned = true;
        return m_tried;
    }
    if (p1.refused) return NoValue();
    // Failed above the least value: the least may list (a count at most another given small).
    // Where it lists, the first is past what a value kept allows: the search goes on from the
    // least, below the first.
    if (p1.failed && p1.value > 1 && Affords(0)) {
        const Probe least = ProbeAt(1);
        if (!least.refused && !least.failed) {
            m_fits.erase(std::remove_if(m_fits.begin(), m_fits.end(), [&](const Probe& f) { return f.value == p1.value; }), m_fits.end());
            m_failedAbove.push_back(p1);
            m_refusedAt = std::min(m_refusedAt, p1.value);
            p1 = least;
        }
    }
    // Failing at the least too, what was kept bounds what goes down (a count given below another
    // that it must reach): every count given that sized something goes down with it.
    if (p1.failed && !m_widened && !m_realMode && Widen()) {
        m_replanned = true;
        return m_tried;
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
    for (long long high = std::min(top > p1.value ? std::min(top, second) : std::min(m_most, second), m_refusedAt - 1); high > p1.value;) {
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
        const bool bends = m_fitRuns.size() >= 3;
        // Past a value that joins the level below the fit, what the runs below tell grows too
        // fast: a run above it tells how the rest grows.
        const long long knee = Knee(fit);
        const bool settled = std::count_if(m_fits.begin(), m_fits.end(), [&](const Probe& f) { return f.value >= knee; }) >= 2;
        // Values that multiply grow as their product further up, however nearly a line the runs below.
        // A line is trusted no further than values that multiply: the runs far below the ceiling
        // may hold mostly what does not grow, and tell its slope poorly.
        const double near = std::min(Near(m_power), kNearProduct);
        if (bends && fit <= near * last && settled) break;
        // Never past half the value to try: that run is the one that tells.
        double step = std::min(std::clamp(fit / (bends ? near : 8.0), 2 * last, 8 * last), fit / 2);
        if (knee > m_fits.back().value && static_cast<double>(knee) < 8 * last) step = std::max(step, std::min(static_cast<double>(knee) + 1, fit));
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
    const double journalAt = Extrapolated(m_fitRuns, &Probe::journal, m_journalled, n);
    m_tried.journalNeed = std::max(journalAt, static_cast<double>(m_run.journal + m_run.dropped));
    m_tried.modelsNeed = std::max({Extrapolated(m_fitRuns, &Probe::held, m_held, n) - journalAt,
                                   static_cast<double>(std::max(m_run.held, m_run.peak) - m_run.journal), m_refusedNeed});
    return Confirmed(fit);
}

// Seen to list where the bound allows, the try's command run as a command of its own: lowered
// where it is refused or its passes fail, toward the last run that fit, as far as what that run
// took says the ceiling lies, then halfway on a logarithmic scale; seen to list, one step of
// 15 % above it is run too, where nothing seen lies that near, so that the try is within that
// of the largest that lists.
Tried Advice::Confirmed(double fit)
{
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const Probe below = m_fits.back();
    const double vc = static_cast<double>(below.value);
    long long value = std::max(PlainFigure(fit), PlainFigure(vc));
    m_fitsNone = value < m_floor;
    long long listed = 0;
    bool checked = false;
    int ups = 0;
    for (int confirm = 0; m_checks < kChecks; ++confirm) {
        const long long known = std::max(listed, below.failed ? 0LL : below.value);
        if (value >= m_refusedAt) value = PlainFigure(std::sqrt(static_cast<double>(known) * static_cast<double>(m_refusedAt)));
        if (value <= known || value < m_floor || (!listed && value <= below.value)) break;
        const int status = Check(value);
        checked = true;
        if (status < 0) break;
        if (status == 0) {
            listed = value;
            // Rounded down: refused there, none between lists, and the try lies within 15 %.
            const long long step = std::max(value + 1, PlainFigure(static_cast<double>(value) * kNear));
            if (step >= m_refusedAt) break;
            // A second step up where the runs lie near enough to trust their growth, and it puts the
            // step past a ceiling, is not run: refused, it would hold the machine the most for nothing.
            // A real's runs, at few elements, tell too little of that.
            const double at = static_cast<double>(step);
            if (ups++ > 0 && !m_realMode && !below.failed && static_cast<double>(below.value) * kNearProduct >= static_cast<double>(value) &&
                m_fits.size() >= 2 &&
                (Extrapolated(m_fitRuns, &Probe::held, m_held, at) > ceilingBytes ||
                 Extrapolated(m_fitRuns, &Probe::journal, m_journalled, at) > ownCeiling))
                break;

            value = step;
            continue;
        }
        if (listed) break;
        // Failing its passes, the value is past what a value kept allows, which runs in this
        // process find at little cost, each below one the command ran: halving toward the last
        // that fit, as many as the bound on their number leaves.
        if (status == 4) {
            long long lo = below.value, hi = value;
            while (m_runs < kSearchRuns && static_cast<double>(hi) > kNear * static_cast<double>(lo)) {
                const long long mid = PlainFigure(std::sqrt(static_cast<double>(lo) * static_cast<double>(hi)));
                if (mid <= lo || mid >= hi) break;
                const Probe p = ProbeAt(mid);
                (p.refused || p.failed ? hi : lo) = mid;
            }
            if (lo > below.value) {
                value = lo;
                continue;
            }
        }
        // Where each figure of the last run that fit lies between it and its ceiling, on
        // logarithmic scales, the ceiling taken as met just at the value refused; then halfway.
        const double refused = static_cast<double>(value);
        double lowered = std::sqrt(refused * vc);
        if (status == 3 && confirm == 0)
            for (const auto& [took, ceilingOf] : {std::pair{below.held, ceilingBytes}, std::pair{below.journal, ownCeiling}})
                if (took > 0 && took < kFitMargin * ceilingOf)
                    lowered = std::min(lowered, vc * std::pow(refused / vc, std::log(kFitMargin * ceilingOf / took) / std::log(ceilingOf / took)));
        value = std::max(PlainFigure(lowered), below.value);
    }
    if (listed) return Listed(listed);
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
    m_tried.note = Agreeing(v);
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
    std::vector<std::string> left;
    std::string from;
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
            if (from.find(word) == std::string::npos) from += (from.empty() ? "" : ", ") + word;
        }
    }
    if (left.empty()) return "";
    return "the try leaves to the class " + FirstFew(left) + ", which the class makes from " + from;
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
