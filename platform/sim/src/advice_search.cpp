// The search for the level: runs of the model at smaller values, how what they took grows, and the
// commands that confirm the try lists.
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

// How much more than it took a run that stopped at the byte ceiling is taken to need: the
// accessors its variables could not make, what the passes it did not run would have journalled.
constexpr double kCutShortGrowth = 3.0;
// What the journal's count of what it dropped may leave out (a text or value it would have kept).
constexpr double kDroppedMargin = 0.97;

// Two significant figures, rounded down: a figure a user types, never more than the estimate.
long long PlainFigure(double v)
{
    if (!(v >= 1)) return 1;
    long long n = static_cast<long long>(std::floor(v));
    long long scale = 1;
    while (n / scale >= 100) scale *= 10;
    return n / scale * scale;
}

long long UpFigure(long long v)
{
    long long scale = 1;
    while (v / scale >= 100) scale *= 10;
    return (v + scale - 1) / scale * scale;
}

std::function<void(const SearchRun&)>& Watcher()
{
    static std::function<void(const SearchRun&)> each;
    return each;
}

// Whether the run was refused anything: a full journal may no longer tell of the ceiling met.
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
    return p;
}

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

// The value a real's words at `v` stand for. A real is told at two figures, so one run stands for
// a range of values, and it is the least of them: there its real is the one the words give.
long long Advice::Spoken(long long v) const
{
    if (!m_realMode || m_lower.empty() || m_lower.front().real == 0 || v < 1) return v;
    const Given& g = m_lower.front();
    const std::string words = LoweredText(g, "", v);
    double r = 0;
    if (!ReadReal(words, r) || !(r > 0)) return v;
    const double scale = static_cast<double>(kRealScale);
    const long long at = static_cast<long long>(std::ceil(g.inverse ? g.real * scale / r : r * scale / g.real));
    // The quotient is within a rounding of it: the words decide.
    for (long long u = std::max(1LL, at - 1); u <= at + 1 && u < v; ++u)
        if (LoweredText(g, "", u) == words) return u;
    return v;
}

Probe Advice::ProbeAt(long long v)
{
    // Below the least every value goes to (each held count at the path given under it), a run
    // makes what one there makes: it is made there, so that what it took is told at its level.
    long long least = 0;
    for (const Given& g : m_lower)
        if (g.value > g.floor || g.real != 0) least = g.real != 0 ? 1 : least == 0 ? g.floor : std::min(least, g.floor);
    v = Spoken(std::max(v, least));
    // A value run already is not run again (below the least, several stand for one run), but
    // counts as one, so that a loop that asks for it again ends.
    ++m_runs;
    if (const auto seen = std::find_if(m_fits.begin(), m_fits.end(), [&](const Probe& f) { return f.value == v; }); seen != m_fits.end())
        return *seen;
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
    if (Watcher()) Watcher()({p.value, p.charge, p.refused, false, p.failed, Words(v)});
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
// A command that gave a status is not run again: the status is kept by its words (below a held
// count, several values give one command), and the repeat counts against no bound. One that gave
// none (killed by a signal, or it could not start) told nothing: asked again, it runs again and
// counts.
int Advice::Check(long long v)
{
    // Refused, failing its passes, or a path given gone: it does not list.
    const auto seenAs = [&](int status) {
        if (status == 2 || status == 3 || status == 4) m_refusedAt = std::min(m_refusedAt, v);
        return status;
    };
    std::vector<std::string> words = Words(v);
    if (const auto seen = m_checked.find(words); seen != m_checked.end()) return seenAs(seen->second);
    if (m_checks >= kSearchCommands) return -1;
    ++m_checks;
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
    if (Watcher()) Watcher()({v, std::max(charge, 0.0), status == 3, true, status == 4, words});
    if (status >= 0) m_checked.emplace(std::move(words), status);
    return seenAs(status);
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

Tried Advice::Search()
{
    // What the ceiling on elements keeps is told by the runs below, whatever the figures given.
    if (!m_factory) return m_tried;
    m_kept = m_given - 1;
    const long long next = m_rebased ? m_most : Estimate(m_kept, m_bytes, m_journal, m_run, m_given, m_refusedNeed, m_elementsSized);
    // Runs at smaller values tell how what the run takes grows with the value; only where a
    // ceiling refused it (an allocation the allocator was told to refuse is no size).
    const bool ceiling = !m_elements.empty() || m_journal || m_run.metCeiling || m_run.overCeiling > 0;
    if (!ceiling) return Final(next);
    const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
    const double ownCeiling = static_cast<double>(kt::JournalCeiling());
    const double elementCeiling = static_cast<double>(kt::SizeCeiling());
    if (m_runs == 0) ResetSpent();
    // A run far below the guess tells roughly what one more of the value takes; two runs well below
    // what that allows tell the growth. Values lowered together may multiply, one degree for each
    // item (one item's count in many elements adds up: one degree), so the guess takes their root.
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
    // Refused at the smallest values too: the other counts given that sized something go down with
    // it, where there are any; else a real or a set sized it.
    if (p1.refused && !m_widened && Widen()) {
        m_replanned = true;
        return m_tried;
    }
    // A spacing so fine that a thousand million times it is refused still: the search starts
    // again from one as many orders of magnitude nearer 1, halving them while it is refused.
    if (p1.refused && m_realMode == 1 && m_lower.front().real < 1) {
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
    // Failing below a value given small that the others must meet, the run at that value tells.
    if (p1.failed && !m_realMode)
        for (const long long s : m_small)
            if (s > p1.value && s >= m_floor && m_runs < kSearchRuns && Affords(0)) {
                const Probe at = ProbeAt(s);
                if (at.refused) break;
                if (!at.failed) {
                    p1 = at;
                    break;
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
            // Failing, a value given small that the others must meet may still list.
            if (p1.failed && std::none_of(m_small.begin(), m_small.end(), [&](long long v) { return v < p1.value && v >= m_floor; }))
                return NoValue();
            if (p1.failed) m_refusedAt = std::min(m_refusedAt, p1.value);
            return Bracket(p1.failed ? 1 : p1.value);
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
        v = Spoken(v);
        if (v <= (between ? m_fits.front() : m_fits.back()).value || !Affords(m_held.At(static_cast<double>(v)))) break;
        ProbeAt(v);
        fit = Fitted();
    }
    return Bracket(PlainFigure(fit));
}

// The level a try is bracketed by: the least figure of two significant digits at or above
// v / 0.85. A try at v is printed where v lists and this was refused or failed its passes.
long long NextLevel(long long v) { return UpFigure(std::max(v + 1, (v * 100 + 84) / 85)); }

// The need at the value given, from the fit the try was found by.
void Advice::TellNeed()
{
    // A real's runs tell no need at the value given: its elements grow as its inverse may.
    if (m_realMode || m_fitRuns.size() < 2) return;
    // Never below what the refused run journalled and dropped, nor what its models held or an
    // array refused needed, the more of the two: that need counts the elements the array had
    // made, which the run held.
    const double n = static_cast<double>(m_given);
    const double journalAt = Extrapolated(m_fitRuns, &Probe::journal, m_journalled, n);
    m_tried.journalNeed = std::max(journalAt, static_cast<double>(m_run.journal + m_run.dropped));
    m_tried.modelsNeed = std::max({Extrapolated(m_fitRuns, &Probe::held, m_held, n) - journalAt,
                                   static_cast<double>(std::max(m_run.held, m_run.peak) - m_run.journal), m_refusedNeed});
}

// Whether a run at `next` would pass a ceiling, as the run nearest `lo` grows to it.
bool Advice::PastCeilingAt(long long lo, long long next) const
{
    const Probe* near = nullptr;
    for (const Probe& f : m_fits)
        if (!f.failed && f.value <= std::max(lo, next) && (!near || f.value > near->value)) near = &f;
    if (!near || near->value < 1) return false;
    const double grow = std::pow(static_cast<double>(next) / static_cast<double>(near->value), std::max(m_power, 1.0));
    return near->held * grow > kFitMargin * static_cast<double>(kt::AllocationCeiling()) ||
           near->journal * grow > kFitMargin * static_cast<double>(kt::JournalCeiling());
}

// The try: a level its command was seen to list, the next level above it seen refused or failing
// its passes, by a run of the search or by a command. The fit proposes each value, the bracket
// decides: a value the fit puts past what was refused is halfway on a logarithmic scale, and one
// at or below what lists is the next level. Commands are kept for the one that confirms; where
// the bounds end first, the try is the largest seen to list, and says how far apart it stood.
Tried Advice::Bracket(long long proposed)
{
    m_fitsNone = std::max(PlainFigure(static_cast<double>(proposed)), m_fits.empty() ? 0 : PlainFigure(static_cast<double>(m_fits.back().value))) < m_floor;
    long long listed = 0;  // seen to list as a command of its own
    // Each turn asks something that moves a bound or counts against one; a turn whose answer moved
    // nothing (a kept status that is neither a listing nor a refusal) would be asked again alike.
    std::tuple<long long, long long, int, int, size_t> before{-1, -1, -1, -1, 0};
    for (;;) {
        const std::tuple<long long, long long, int, int, size_t> now{listed, m_refusedAt, m_runs, m_checks, m_fits.size()};
        if (now == before) break;
        before = now;
        const long long hi = m_refusedAt;
        if (listed >= hi) listed = 0;
        // A level is a figure a user types: below a run that fit, at two figures, fits too. A
        // real's run was made at its figures already.
        long long lo = listed;
        for (const Probe& f : m_fits) {
            const long long level = m_realMode ? f.value : PlainFigure(static_cast<double>(f.value));
            if (!f.failed && f.value < hi && level >= m_floor) lo = std::max(lo, level);
        }
        const bool closed = lo > 0 && hi <= NextLevel(lo);
        if (closed && listed == lo) {
            // Closed: a command left goes to the largest figure between, so that the try is the
            // largest that lists at two figures where the bound allows.
            const long long between = Spoken(PlainFigure(static_cast<double>(hi - 1)));
            const double ceilingBytes = static_cast<double>(kt::AllocationCeiling());
            const double expected = std::clamp(m_fitRuns.size() >= 2 ? m_held.At(static_cast<double>(between)) : ceilingBytes, 0.0, ceilingBytes);
            if (between <= lo || m_checks >= kSearchCommands || m_spent + expected > kSearchCeilings * ceilingBytes) return Listed(lo, 0);
            if (Check(between) == 0) listed = between;
            continue;
        }
        long long v = 0;
        if (!closed) {
            const double fit = m_fits.size() >= 2 ? Fitted() : static_cast<double>(proposed);
            v = PlainFigure(fit);
            if (lo > 0 && v <= lo) {
                // Past the fit: the next level where what lo took says it passes a ceiling; else up
                // the levels two at a time while what was refused lies far, so that a refusal at
                // the second closes the bracket at the first or the second.
                std::vector<long long> up;
                for (long long l = NextLevel(lo); l < hi && up.size() < 4; l = NextLevel(l)) up.push_back(l);
                v = PastCeilingAt(lo, up[0]) ? up[0] : up.size() >= 4 ? up[1] : up[up.size() / 2];
            } else if (v >= hi - 1 || fit >= static_cast<double>(hi - 1)) {
                // The fit put it past what was refused: halfway on a logarithmic scale.
                v = PlainFigure(std::sqrt(static_cast<double>(std::max({lo, m_floor, 1LL})) * static_cast<double>(hi)));
                if (lo > 0) v = std::max(v, NextLevel(lo));
            }
            // A value given small that the others must meet, at or below it within a factor of two.
            for (const long long near = std::max(v, 1LL); const long long s : m_small)
                if (s > lo && s < hi && s >= m_floor && (lo == 0 || s >= NextLevel(lo)) && s <= near && 2 * s >= near) v = s;
            // A real's words at v may be those of a value that lists: the next level above that, then.
            for (long long at = lo; v > 0 && lo > 0 && Spoken(v) <= lo && at < hi; at = NextLevel(at)) v = NextLevel(at);
            v = Spoken(v);
            if (v >= hi || v < m_floor) v = 0;
        }
        // A run of the search where the bound allows and it holds less than 0.7 of the ceiling (one
        // near it would leave the host holding what a command run beside it needs; a real's runs
        // tell too little of that), else a command, one kept to confirm.
        const double expected = m_fitRuns.size() >= 2 ? m_held.At(static_cast<double>(v)) : 0;
        if (v > 0 && m_runs < kSearchRuns && Affords(expected) &&
            (m_realMode || expected <= 0.7 * static_cast<double>(kt::AllocationCeiling()))) {
            // Failing, it bounds the try as a refusal does: the others kept allow no more.
            if (ProbeAt(v).failed) m_refusedAt = std::min(m_refusedAt, v);
            continue;
        }
        if (v > 0 && m_checks + (listed == lo && lo > 0 ? 0 : 1) < kSearchCommands) {
            if (Check(v) == 0) listed = v;
            continue;
        }
        // Nothing more to run between: the largest seen to fit is the try, seen to list.
        if (lo == 0 || listed == lo) break;
        const int status = Check(lo);
        if (status < 0) break;
        if (status == 0) listed = lo;
    }
    // Closed or not as the try's words stand: below a held count, the count's level.
    if (listed > 0) return Listed(listed, m_refusedAt <= NextLevel(WordsLevel(listed)) ? 0 : m_refusedAt);
    return NoValue();
}

// The level the words at `v` give: the largest count they lower, a held count at its floor; `v`
// itself where a real goes down or nothing is lowered.
long long Advice::WordsLevel(long long v) const
{
    long long level = 0;
    for (const Given& g : m_lower) {
        if (g.real != 0) return v;
        if (Lowered(g, v)) level = std::max(level, LeverAt(g, v));
    }
    return level > 0 ? level : v;
}

// The try at `v`, seen to list as a command of its own; `refused`, the least seen refused, where
// that lies past the next level (the bounds ended first), told after it.
Tried Advice::Listed(long long v, long long refused)
{
    TellNeed();
    m_tried.line = Say(v);
    if (refused > 0)
        m_tried.line += "  # the search's bound ended with " + Named(v, v) + " listing and " + Named(refused, v) + " refused";
    m_tried.note = Agreeing(v);
    m_tried.confirmed = true;
    return m_tried;
}

// The try at `value` where no run of the search tells more (nothing lower to give, a refusal no
// ceiling made), seen to list as a command of its own; none where it does not.
Tried Advice::Final(long long value)
{
    if (value >= m_floor && Check(value) == 0) return Listed(value);
    return NoValue();
}

}  // namespace kt::sim::advice
