#include "kt_journal.h"

#include <cstdlib>
#include <map>
#include <unordered_map>

namespace kt {
namespace {

Journal g_journal;
Phase g_phase = Phase::None;
const KT_Containable* g_model = nullptr;

struct Allocator {
    std::unordered_map<void*, unsigned> live;
    AllocStats stats;
    int failAfter = -1;
    bool failAll = false;
    long long byteCeiling = kDefaultAllocationCeiling;
};

long long g_sizeCeiling = kDefaultSizeCeiling;

Allocator& Alloc()
{
    static Allocator* a = new Allocator();  // outlives every static that frees into it
    return *a;
}

}  // namespace

const char* PhaseName(Phase p)
{
    switch (p) {
    case Phase::None: return "none";
    case Phase::Construct: return "construct";
    case Phase::Dims: return "dims";
    case Phase::Assign: return "assign";
    case Phase::Count: return "count";
    case Phase::Symbolic: return "symbolic";
    }
    return "?";
}

// Where each declaration's model and object lie, so that freeing a block finds the
// declarations inside it without walking the whole journal.
static std::multimap<const char*, size_t>& Declared()
{
    static auto* m = new std::multimap<const char*, size_t>;
    return *m;
}

Journal& GetJournal() { return g_journal; }
void ClearJournal()
{
    g_journal.events.clear();
    Declared().clear();
}
bool Recording() { return g_journal.enabled; }

void Record(Event&& e)
{
    if (!g_journal.enabled) return;
    e.phase = g_phase;
    if (e.kind == Event::Declare) {
        const size_t at = g_journal.events.size();
        for (const void* q : {static_cast<const void*>(e.model), static_cast<const void*>(e.obj)})
            if (q) Declared().emplace(static_cast<const char*>(q), at);
    }
    g_journal.events.push_back(std::move(e));
}

Phase CurrentPhase() { return g_phase; }
void SetPhase(Phase p) { g_phase = p; }
const KT_Containable* CurrentModel() { return g_model; }
void SetCurrentModel(const KT_Containable* m) { g_model = m; }

namespace {
int g_aggregateDepth = 0;
}

void EnterAggregate() { ++g_aggregateDepth; }
void LeaveAggregate()
{
    if (g_aggregateDepth > 0) --g_aggregateDepth;
}

void NoteRead(bool symbolic, const KT_Containable* obj)
{
    if (!g_journal.enabled) return;
    bool inSymbolic = g_phase == Phase::Symbolic;
    if (symbolic == inSymbolic) return;
    if (!symbolic && g_aggregateDepth > 0) return;
    Event e{Event::ReadViolation, g_phase};
    e.obj = obj;
    e.a = symbolic ? 1 : 0;
    Record(std::move(e));
}

AllocStats GetAllocStats() { return Alloc().stats; }
void FailAllocationAfter(int n) { Alloc().failAfter = n; }
void FailAllAllocations(bool on) { Alloc().failAll = on; }

namespace {
bool g_failConnections = false;
}
void FailConnections(bool on) { g_failConnections = on; }
bool ConnectionsFail() { return g_failConnections; }
bool IsLiveBlock(const void* p) { return Alloc().live.count(const_cast<void*>(p)) != 0; }
long long SizeCeiling() { return g_sizeCeiling; }
void SetSizeCeiling(long long n) { g_sizeCeiling = n > 0 ? n : kDefaultSizeCeiling; }
long long AllocationCeiling() { return Alloc().byteCeiling; }
void SetAllocationCeiling(long long bytes) { Alloc().byteCeiling = bytes > 0 ? bytes : kDefaultAllocationCeiling; }

}  // namespace kt

void* MyAllocate(unsigned int size)
{
    auto& a = kt::Alloc();
    bool fail = a.failAll;
    if (a.failAfter == 0) {
        fail = true;
        a.failAfter = -1;
    } else if (a.failAfter > 0) {
        --a.failAfter;
    }
    bool over = !fail && a.stats.liveBytes + size > a.byteCeiling;
    if (fail || over) {
        ++a.stats.failed;
        if (over) ++a.stats.overCeiling;
        return nullptr;
    }
    void* p = std::malloc(size ? size : 1);
    if (!p) return nullptr;
    a.live.emplace(p, size);
    ++a.stats.allocations;
    ++a.stats.live;
    a.stats.liveBytes += size;
    return p;
}

void MyFree(void* p)
{
    if (!p) return;
    auto& a = kt::Alloc();
    auto it = a.live.find(p);
    if (it == a.live.end()) {
        kt::Event e{kt::Event::Note, kt::CurrentPhase()};
        e.text = "MyFree of a block MyAllocate did not give";
        kt::Record(std::move(e));
        return;
    }
    // The block's declarations die with it: a later object at the same address must not
    // inherit them (the listing and the checks find a model's items by its address).
    const char* begin = static_cast<const char*>(p);
    const char* end = begin + it->second;
    auto inside = [&](const void* q) {
        auto* c = static_cast<const char*>(q);
        return c >= begin && c < end;
    };
    auto& events = kt::GetJournal().events;
    auto& declared = kt::Declared();
    auto first = declared.lower_bound(begin);
    auto last = declared.lower_bound(end);
    for (auto d = first; d != last; ++d) {
        // An index from before a caller emptied the journal by hand may point anywhere: test it.
        if (d->second >= events.size()) continue;
        kt::Event& e = events[d->second];
        if (e.kind == kt::Event::Declare && (inside(e.model) || inside(e.obj))) e.model = e.obj = nullptr;
    }
    declared.erase(first, last);
    a.stats.liveBytes -= it->second;
    a.live.erase(it);
    ++a.stats.frees;
    --a.stats.live;
    std::free(p);
}
