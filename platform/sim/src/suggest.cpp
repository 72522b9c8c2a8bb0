// What a user should try after a size refusal: the whole command, with the values that sized what
// bound lowered to one level so that the run fits and what the class makes of them left to the
// class where the try lowers what it is made from; that it lists, from the command run as one of
// its own. The steps live in advice_*.cpp; this is their order.
#include "advice.h"

#include <algorithm>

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

namespace advice {

Tried Advice::Give()
{
    ReadRefusedRun();
    if (!m_run.measured) return m_tried;
    Plan();
    // A plan the first run of the search shows wrong (a value given the class makes from a count
    // of its own, an item the refused run never made) is made again, its runs started afresh.
    // Each plan makes a run first, so the bound on runs ends them.
    for (;;) {
        // Only a real sized it: the real goes down.
        if (!m_realMode && (m_values.empty() || m_other || m_lower.empty()) && RealSearched(1, 0) && m_factory) {
            m_realMode = 1;
            Plan();
        }
        if (!m_realMode && (m_values.empty() || m_other || m_lower.empty())) return None("");
        if (m_most < 1) {
            // Nothing lower to give: the command with the sizes the class makes otherwise left to it.
            if (!m_drop.empty() && m_given >= 1) return Final(m_given);
            return None("at " + At(std::max(m_most, 1LL)) + " the run is refused");
        }
        m_fits.clear();
        m_failedAbove.clear();
        m_refusedAt = m_most + 1;
        m_floor = 1;
        m_fitsNone = false;
        Tried t = Search();
        if (!m_replanned) return t;
        m_tried = Tried{};
        m_replanned = false;
    }
}

}  // namespace advice

SeenGiven SeenIn(const Run& run, const Options& opts, bool refused)
{
    SeenGiven seen;
    advice::Learn(run, opts, seen, refused);
    return seen;
}

Tried Suggestion(const std::vector<SizeRefusal>& refusals, const std::vector<std::vector<std::string>>& heldBy,
                 const RunBytes& run, const Options& opts, FactoryFn factory, const std::string& model,
                 const HostCommand& command, const SeenGiven& seen)
{
    advice::Advice advice(refusals, heldBy, run, opts, factory, model, command, seen);
    return advice.Give();
}

void WatchSearch(std::function<void(const SearchRun&)> each) { advice::Watcher() = std::move(each); }

}  // namespace kt::sim
