#include "kt_journal.h"

#include <cstdlib>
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

Journal& GetJournal() { return g_journal; }
void ClearJournal() { g_journal.events.clear(); }
bool Recording() { return g_journal.enabled; }

void Record(Event&& e)
{
    if (!g_journal.enabled) return;
    e.phase = g_phase;
    g_journal.events.push_back(std::move(e));
}

Phase CurrentPhase() { return g_phase; }
void SetPhase(Phase p) { g_phase = p; }
const KT_Containable* CurrentModel() { return g_model; }
void SetCurrentModel(const KT_Containable* m) { g_model = m; }

void NoteRead(bool symbolic, const KT_Containable* obj)
{
    if (!g_journal.enabled) return;
    bool inSymbolic = g_phase == Phase::Symbolic;
    if (symbolic == inSymbolic) return;
    Event e{Event::ReadViolation, g_phase};
    e.obj = obj;
    e.a = symbolic ? 1 : 0;
    Record(std::move(e));
}

AllocStats GetAllocStats() { return Alloc().stats; }
void FailAllocationAfter(int n) { Alloc().failAfter = n; }
void FailAllAllocations(bool on) { Alloc().failAll = on; }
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
    a.stats.liveBytes -= it->second;
    a.live.erase(it);
    ++a.stats.frees;
    --a.stats.live;
    std::free(p);
}
