#include "kt_journal.h"
#include "kt_runtime.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <iterator>

namespace kt {
namespace {

Journal g_journal;
Phase g_phase = Phase::None;
const KT_Containable* g_model = nullptr;

// Each block carries its size in a header just before it, so that freeing it needs no table.
// What follows the header is aligned for any type; where the C library aligns its blocks less
// (32-bit Windows: 8), the block is asked a little larger and the header moved up to fit.
struct BlockHeader {
    unsigned long long size;
    unsigned int mark;
    unsigned int offset;  // from the C library's block to what MyAllocate gives
};
constexpr size_t kBlockAlign = alignof(std::max_align_t) > 16 ? alignof(std::max_align_t) : 16;
#if defined(_WIN32) && !defined(_WIN64)
constexpr size_t kMallocAlign = 8;
#else
constexpr size_t kMallocAlign = kBlockAlign;
#endif
static_assert(sizeof(BlockHeader) == 16 && kBlockAlign % 16 == 0);
constexpr size_t kBlockExtra = sizeof(BlockHeader) + (kBlockAlign > kMallocAlign ? kBlockAlign - kMallocAlign : 0);
constexpr unsigned int kLiveMark = 0x6b74626cu;
constexpr unsigned int kFreedMark = 0x6b746664u;

BlockHeader* HeaderOf(const void* p)
{
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(const_cast<void*>(p)) - sizeof(BlockHeader));
}

// The passes make and free the same small blocks (procedure objects, their buffers and
// equations) again and again: freed small blocks are kept by size, up to a bound, and given out
// again without the C library. Not under AddressSanitizer, which must see every block go.
#if defined(__SANITIZE_ADDRESS__)
#define KT_KEEP_FREED_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KT_KEEP_FREED_BLOCKS 0
#endif
#endif
#ifndef KT_KEEP_FREED_BLOCKS
#define KT_KEEP_FREED_BLOCKS 1
#endif
// Blocks up to 40 * 16 bytes: a procedure's buffers for a point reach 640.
constexpr size_t kKeptSizes = 40;
constexpr size_t kKeptBytes = 4u << 20;
struct Kept {
    char* first[kKeptSizes] = {};
    size_t bytes = 0;
};
Kept& KeptBlocks()
{
    static auto* k = new Kept;
    return *k;
}
size_t SizeClass(size_t size) { return size == 0 ? 0 : (size - 1) / 16; }
// What a block of this size is made with: a kept size is rounded up so that any block of its
// class can serve it again.
size_t Capacity(size_t size)
{
    return KT_KEEP_FREED_BLOCKS && SizeClass(size) < kKeptSizes ? (SizeClass(size) + 1) * 16 : size;
}

char* Reuse(size_t size)
{
    if (!KT_KEEP_FREED_BLOCKS || SizeClass(size) >= kKeptSizes) return nullptr;
    Kept& k = KeptBlocks();
    char*& first = k.first[SizeClass(size)];
    char* p = first;
    if (!p) return nullptr;
    std::memcpy(&first, p, sizeof first);
    k.bytes -= Capacity(size);
    // The next block of this size is given out soon, and was last touched a pass ago.
    if (first) {
        __builtin_prefetch(first - sizeof(BlockHeader), 1);
        __builtin_prefetch(first, 1);
    }
    return p;
}

bool Keep(char* p, size_t size)
{
    if (!KT_KEEP_FREED_BLOCKS || SizeClass(size) >= kKeptSizes) return false;
    Kept& k = KeptBlocks();
    if (k.bytes + Capacity(size) > kKeptBytes) return false;
    char*& first = k.first[SizeClass(size)];
    std::memcpy(p, &first, sizeof first);
    first = p;
    k.bytes += Capacity(size);
    return true;
}

struct Allocator {
    // Tests that must tell a block from any other address switch the registry on.
    std::unordered_set<const void*>* registry = nullptr;
    AllocStats stats;
    int failAfter = -1;
    bool failAll = false;
    long long byteCeiling = kDefaultAllocationCeiling;
    int lifted = 0;  // open OutsideCeiling scopes
    int uncounted = 0;  // open SetsUncounted scopes
};

long long g_sizeCeiling = kDefaultSizeCeiling;

Allocator& Alloc()
{
    static Allocator* a = new Allocator();  // outlives every static that frees into it
    return *a;
}

// Origins: id 0 is none, kUntold one past counting; each other id a set of the user's values
// (their indices in Givens()), in the order given, a few at most.
constexpr size_t kOriginGivens = 8;
std::vector<std::string>& Givens()
{
    static auto* g = new std::vector<std::string>();
    return *g;
}
std::vector<std::vector<unsigned short>>& OriginSets()
{
    static auto* o = new std::vector<std::vector<unsigned short>>(1);
    return *o;
}
unsigned char g_readOrigin = 0;  // what the running statement has read
unsigned char g_joined[256][256];  // JoinOrigins of a pair, 0 while not worked out

void ForgetReads() { g_readOrigin = 0; }

// Items whose reads are watched, each with the origin its reads add (a mark no message names), and
// the origins that sized a set or an array.
// Made on the first watch, so that a run without one reads as before, allocating nothing.
std::unordered_map<const KT_Containable*, unsigned char>* g_watched = nullptr;
std::unordered_map<const KT_Containable*, unsigned char>& Watched()
{
    if (!g_watched) g_watched = new std::unordered_map<const KT_Containable*, unsigned char>();
    return *g_watched;
}
bool Watching() { return g_watched && !g_watched->empty(); }
std::vector<bool> g_sizedOrigins(256, false);
constexpr char kWatchMark = '\x01';

// What the class's refused assignment of each locked item read: interned origins, cleared with them.
std::unordered_map<const KT_Containable*, unsigned char>* g_refusedOrigins = nullptr;

void ForgetOrigins()
{
    // Only what was interned since: a run that gave no value clears nothing.
    if (OriginSets().size() > 1) std::memset(g_joined, 0, sizeof g_joined);
    Givens().clear();
    OriginSets().assign(1, {});
    g_readOrigin = 0;
    if (g_watched) g_watched->clear();
    g_sizedOrigins.assign(256, false);
    if (g_refusedOrigins) g_refusedOrigins->clear();
}

unsigned char InternOrigin(const std::vector<unsigned short>& givens)
{
    if (givens.empty()) return 0;
    auto& sets = OriginSets();
    for (size_t i = 1; i < sets.size(); ++i)
        if (sets[i] == givens) return static_cast<unsigned char>(i);
    if (sets.size() >= kUntold) return kUntold;
    sets.push_back(givens);
    return static_cast<unsigned char>(sets.size() - 1);
}

// Holders, the largest arrays, at most kHolders of them; and as they stood at the ceiling.
struct HolderEntry {
    const void* array;
    Holder held;
};
constexpr size_t kHolders = 16;
std::vector<HolderEntry>& Holders()
{
    static auto* h = new std::vector<HolderEntry>();
    return *h;
}
unsigned long long g_holdersChanged = 1;
unsigned long long g_holdersSeen = 0;
std::vector<Holder> g_atCeiling;
// The holders of each moment the ceiling was met, from the journal's place then; a bound on how
// many, as a run cut short may meet it once per element of an array.
struct CeilingMoment {
    size_t event;
    std::vector<Holder> held;
};
constexpr size_t kMoments = 4096;
std::vector<CeilingMoment> g_moments;
// Arrays making their elements, innermost last.
struct Making {
    const void* array;
    std::string (*name)(const void*);
    unsigned char origin;
    const size_t* made;
    const long long* bytes;
    const void* root;
};
std::vector<Making> g_making;
long long g_madeSeen = -1;
long long g_largestArray = 0;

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

// Where each event that names an object of the assignments lies, so that freeing a block finds
// the events inside it without walking the whole journal. Memory is cut into granules, held by
// the megabyte, each listing the entries named in it (most hold one object's few). Adding is a
// step to a granule near the one before (objects made one after another lie side by side), and a
// freed block looks only at the granules it covers. The order in which a block's events are handed
// on does not matter, as each is cleared on its own.
class AddressIndex {
public:
    void Add(const void* where, size_t event)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(where);
        const std::uintptr_t granule = at >> kGranuleBits;
        std::uint32_t* region = Region(granule >> kRegionBits);
        if (!region) region = NewRegion(granule >> kRegionBits);
        std::uint32_t& head = region[granule & kRegionMask];
        head = NewEntry(Entry{at, static_cast<std::uint32_t>(event), head});
        ++m_entries;
    }

    // Hands each event indexed at an address in [begin, end) to f, once, and forgets it there.
    template <class F>
    void Take(const void* from, const void* to, F&& f)
    {
        const auto begin = reinterpret_cast<std::uintptr_t>(from), end = reinterpret_cast<std::uintptr_t>(to);
        if (m_entries == 0 || end <= begin) return;
        const std::uintptr_t first = begin >> kGranuleBits, last = (end - 1) >> kGranuleBits;
        for (std::uintptr_t r = first >> kRegionBits;; ++r) {
            if (std::uint32_t* region = Region(r)) {
                const size_t lo = r == first >> kRegionBits ? first & kRegionMask : 0;
                const size_t hi = r == last >> kRegionBits ? last & kRegionMask : kRegionMask;
                for (size_t g = lo; g <= hi; ++g)
                    if (region[g] != kNone) TakeIn(region[g], begin, end, f);
            }
            if (r == last >> kRegionBits) break;
        }
    }

    bool empty() const { return m_entries == 0; }
    void clear() { *this = AddressIndex(); }

private:
    static constexpr std::uint32_t kNone = ~std::uint32_t(0);
    static constexpr unsigned kGranuleBits = 8, kRegionBits = 12;
    static constexpr std::uintptr_t kRegionMask = (std::uintptr_t(1) << kRegionBits) - 1;
    struct Entry {
        std::uintptr_t at;
        std::uint32_t event;  // its ceiling keeps the journal far below 2^32 events
        std::uint32_t next;   // the next entry of its granule, or the next free entry
    };

    // The heads of a region's granules, or null while it has none.
    std::uint32_t* Region(std::uintptr_t r)
    {
        if (m_last && m_lastRegion == r) return m_last;
        const auto it = m_regions.find(r);
        if (it == m_regions.end()) return nullptr;
        m_lastRegion = r;
        return m_last = it->second.get();
    }

    std::uint32_t* NewRegion(std::uintptr_t r)
    {
        auto& heads = m_regions[r];
        heads.reset(new std::uint32_t[kRegionMask + 1]);
        std::fill(heads.get(), heads.get() + kRegionMask + 1, kNone);
        m_lastRegion = r;
        return m_last = heads.get();
    }

    // Takes the entries in [begin, end) from the granule whose list starts at head.
    template <class F>
    void TakeIn(std::uint32_t& head, std::uintptr_t begin, std::uintptr_t end, F& f)
    {
        std::uint32_t* link = &head;
        while (*link != kNone) {
            const std::uint32_t i = *link;
            Entry& e = m_pool[i];
            if (e.at < begin || e.at >= end) {
                link = &e.next;
                continue;
            }
            f(e.event);
            *link = e.next;
            e.next = m_free;
            m_free = i;
            --m_entries;
        }
    }

    std::uint32_t NewEntry(const Entry& e)
    {
        if (m_free == kNone) {
            m_pool.push_back(e);
            return static_cast<std::uint32_t>(m_pool.size() - 1);
        }
        const std::uint32_t i = m_free;
        m_free = m_pool[i].next;
        m_pool[i] = e;
        return i;
    }

    std::unordered_map<std::uintptr_t, std::unique_ptr<std::uint32_t[]>> m_regions;
    std::uintptr_t m_lastRegion = 0;
    std::uint32_t* m_last = nullptr;  // the region looked at last
    std::vector<Entry> m_pool;
    std::uint32_t m_free = kNone;  // the entries taken, to be used again
    size_t m_entries = 0;  // not taken
};

static AddressIndex& Declared()
{
    static auto* m = new AddressIndex;
    return *m;
}

namespace {

long long g_journalCeiling = kDefaultJournalCeiling;
long long g_journalBytes = 0;
bool g_journalFull = false;
// Sizes refused after the journal filled that it kept, and how many at most.
int g_keptPastFull = 0;
constexpr int kKeptPastFull = 1024;
long long g_journalDropped = 0;
long long g_misses = 0;
long long g_nonZeros = 0;

// A lookup's miss is kept once per place, what and model while one model runs one phase: a loop
// that asks for the same absent element again only counts. The misses seen are remembered in a
// table of fixed size (a newer miss takes an older one's slot), so remembering costs nothing.
struct MissSlot {
    unsigned long long generation = 0;
    size_t event = 0;
};
constexpr size_t kMissSlots = 1 << 14;
std::vector<MissSlot>& MissTable()
{
    static auto* t = new std::vector<MissSlot>(kMissSlots);
    return *t;
}
unsigned long long g_missGeneration = 1;

size_t MissHash(const Event& e)
{
    // Known by what the runtime names them, never by where they lie, and hashed alike on every
    // platform: which misses share a slot, and so which are folded and which journalled again, is
    // the same in every address layout.
    std::uint64_t h = 14695981039346656037ULL;
    auto mix = [&h](std::string_view s) {
        for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
        h = (h ^ 0xffu) * 1099511628211ULL;
    };
    mix(e.text.str());
    for (const KT_Containable* p : {e.obj, e.model}) mix(p ? p->Name() : "");
    return static_cast<size_t>(h & (kMissSlots - 1));
}

void ForgetMisses() { ++g_missGeneration; }

// An entry of the index by address, as the journal counts it: an address and an event's place,
// each a word of the platform (8 bytes in all on a 32-bit one), whatever the index keeps.
constexpr long long kIndexEntryBytes = sizeof(std::uintptr_t) + sizeof(size_t);

// What a block of the C library takes beyond what was asked for.
constexpr long long kBlockBytes = 16;

long long HeapBytes(const std::string& s) { return s.capacity() > 15 ? static_cast<long long>(s.capacity()) + kBlockBytes : 0; }
long long HeapBytes(const char* s)
{
    const size_t n = std::strlen(s);
    return n > 15 ? static_cast<long long>(n + 1) + kBlockBytes : 0;
}

// The texts the journal holds, one copy each: an item's name and description, an equation's name
// recur in event after event.
using TextPool = std::unordered_map<std::string_view, JournalText>;
TextPool& Texts()
{
    static auto* t = new TextPool;
    return *t;
}
// A text of its own: the shared string and its count in one block; kept in the pool, its entry too.
constexpr long long kTextBytes = static_cast<long long>(sizeof(std::string)) + 8 + kBlockBytes;
constexpr long long kPoolEntryBytes = 48;

// A miss names one element: its text seldom recurs, and is kept unshared.
bool SharesText(Event::Kind k) { return k != Event::Missing; }

// What a text adds to the journal: nothing when the pool holds it already.
long long TextBytes(const JournalText& t, bool shared)
{
    if (t.empty()) return 0;
    if (shared && Texts().count(std::string_view(t.str()))) return 0;
    return kTextBytes + HeapBytes(t.str()) + (shared ? kPoolEntryBytes : 0);
}

void ShareText(JournalText& t)
{
    if (t.empty()) return;
    auto& pool = Texts();
    auto found = pool.find(std::string_view(t.str()));
    if (found != pool.end()) t = found->second;
    else pool.emplace(std::string_view(t.str()), t);
}

// The values the journal holds, one copy each, found by everything a reader can see of them:
// equal under the set comparison is not enough (it ignores order and case). What a value's type
// does not hold is derived from what it does, and read only where it is held (a real past the
// int range has no Integer()).
double HeldReal(const XRValue& v) { return v.ValueType() == XRValue::TReal ? v.Real() : 0.0; }
int HeldInteger(const XRValue& v)
{
    return v.ValueType() == XRValue::TInteger || v.ValueType() == XRValue::TSpec ? v.Integer() : 0;
}
bool HeldLogical(const XRValue& v) { return v.ValueType() == XRValue::TBool && v.Logical(); }

size_t ValueHash(const XRValue& v)
{
    size_t h = v.ValueType();
    auto mix = [&h](size_t x) { h ^= x + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string_view>()(v.String()));
    mix(std::hash<double>()(HeldReal(v)));
    mix(static_cast<size_t>(HeldInteger(v)));
    mix(HeldLogical(v));
    mix(static_cast<size_t>(v.WantedSize()));
    // A set of millions is given again and again: its size and a sample of its elements tell most
    // values apart, and SameValue settles the rest.
    constexpr size_t kSampled = 64;
    const auto& strs = v.Strings();
    const auto& ints = v.Ints();
    mix(strs.size());
    mix(ints.size());
    const size_t strStep = strs.size() > kSampled ? strs.size() / kSampled : 1;
    for (size_t i = 0; i < strs.size(); i += strStep) mix(std::hash<std::string>()(strs[i]));
    const size_t intStep = ints.size() > kSampled ? ints.size() / kSampled : 1;
    for (size_t i = 0; i < ints.size(); i += intStep) mix(static_cast<size_t>(ints[i]));
    if (!strs.empty()) mix(std::hash<std::string>()(strs.back()));
    if (!ints.empty()) mix(static_cast<size_t>(ints.back()));
    return h;
}

bool SameValue(const XRValue& x, const XRValue& y)
{
    const double rx = HeldReal(x), ry = HeldReal(y);
    return x.ValueType() == y.ValueType() && std::memcmp(&rx, &ry, sizeof rx) == 0 &&
           HeldInteger(x) == HeldInteger(y) && HeldLogical(x) == HeldLogical(y) &&
           std::strcmp(x.String(), y.String()) == 0 && x.WantedSize() == y.WantedSize() && x.Strings() == y.Strings() &&
           x.Ints() == y.Ints();
}

// A run journals a value for each of hundreds of thousands of elements, most of them distinct,
// and each is looked up: the hashes sit in one flat table beside the index of their value, so a
// value not held costs one probe, not a walk of nodes.
class ValuePool {
public:
    template <class Same>
    const JournalValue* Find(size_t hash, Same&& same) const
    {
        if (m_slots.empty()) return nullptr;
        for (size_t i = Home(hash);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& s = m_slots[i];
            if (s.index == 0) return nullptr;
            if (s.hash == hash && same(m_values[s.index - 1])) return &m_values[s.index - 1];
        }
    }
    void Add(size_t hash, const JournalValue& v)
    {
        if (2 * (m_values.size() + 1) > m_slots.size()) Grow();
        m_values.push_back(v);
        Place({hash, m_values.size()});
    }
    void clear()
    {
        // Let go, not emptied in place: a table a large run grew would be walked at every clear.
        m_values.clear();
        std::vector<Slot>().swap(m_slots);
    }

private:
    struct Slot {
        size_t hash = 0;
        size_t index = 0;  // of the value, from 1; 0 where empty
    };
    size_t Home(size_t hash) const { return static_cast<size_t>((hash * 0x9e3779b97f4a7c15ULL) >> m_shift); }
    void Place(Slot s)
    {
        size_t i = Home(s.hash);
        while (m_slots[i].index != 0) i = (i + 1) & (m_slots.size() - 1);
        m_slots[i] = s;
    }
    void Grow()
    {
        std::vector<Slot> old(std::max<size_t>(64, 2 * m_slots.size()));
        old.swap(m_slots);
        m_shift = 64 - static_cast<int>(std::countr_zero(m_slots.size()));
        for (const Slot& s : old)
            if (s.index != 0) Place(s);
    }
    std::deque<JournalValue> m_values;  // what Find answers stays put as values are added
    std::vector<Slot> m_slots;
    int m_shift = 64;
};

ValuePool& Values()
{
    static auto* v = new ValuePool;
    return *v;
}

// The value the pool holds already, or null.
const JournalValue* PooledValue(const JournalValue& held, size_t hash)
{
    return Values().Find(hash, [&](const JournalValue& v) { return v.Shared() == held.Shared() || SameValue(v.get(), held.get()); });
}

// Where the pool stands on an event's value, looked up once for counting it and for sharing it.
struct PoolLookup {
    bool held = false;
    size_t hash = 0;
    const JournalValue* found = nullptr;
};

PoolLookup LookUp(const JournalValue& held)
{
    PoolLookup p;
    if (!held.held()) return p;
    p.held = true;
    p.hash = ValueHash(held.get());
    p.found = PooledValue(held, p.hash);
    return p;
}

// What a value adds to the journal: nothing when the pool holds it already.
long long ValueBytes(const JournalValue& held, const PoolLookup& pooled)
{
    if (!pooled.held || pooled.found) return 0;
    const XRValue& v = held.get();
    long long n = static_cast<long long>(sizeof(XRValue)) + 8 + kBlockBytes + kPoolEntryBytes;
    if (v.Ints().capacity()) n += static_cast<long long>(v.Ints().capacity() * sizeof(int)) + kBlockBytes;
    if (v.Strings().capacity()) n += static_cast<long long>(v.Strings().capacity() * sizeof(std::string)) + kBlockBytes;
    for (const std::string& s : v.Strings()) n += HeapBytes(s);
    n += HeapBytes(v.String());
    return n;
}

}  // namespace

JournalValue JournalCopy(const XRValue& v)
{
    if (v.IsSet() && g_journal.enabled) {
        if (const JournalValue* found = Values().Find(ValueHash(v), [&](const JournalValue& held) { return SameValue(held.get(), v); }))
            return *found;
    }
    return JournalValue(v);
}

namespace {

void ShareValue(JournalValue& held, const PoolLookup& pooled)
{
    if (!pooled.held) return;
    if (pooled.found) held = *pooled.found;
    else Values().Add(pooled.hash, held);
}

long long EventBytes(const Event& e, const PoolLookup& pooled)
{
    const bool shared = SharesText(e.kind);
    long long n = static_cast<long long>(sizeof(Event)) + TextBytes(e.text, shared);
    if (e.extended()) {
        const Event::Extra& x = e.extra();
        n += static_cast<long long>(sizeof(Event::Extra)) + kBlockBytes + ValueBytes(x.value, pooled);
        // Two texts alike are kept once.
        if (!(shared && x.text2 == e.text)) n += TextBytes(x.text2, shared);
    }
    return n;
}

bool NamesAssignedObject(Event::Kind k)
{
    switch (k) {
    case Event::Declare:
    case Event::HostPort:
    case Event::Unexported:
    case Event::ExternalsMap:
    case Event::SetDim:
    case Event::Assign:
    case Event::Refused:
    case Event::IndexSet:
    case Event::Connect: return true;
    default: return false;
    }
}

// The objects an event is found by when a block is freed: what it names, and the owner of a
// declaration.
template <class F>
void ForEachIndexed(const Event& e, F&& f)
{
    const Event::Extra& x = e.extra();
    for (const void* q : {static_cast<const void*>(e.model), static_cast<const void*>(e.obj),
                          static_cast<const void*>(x.from), static_cast<const void*>(x.to)})
        if (q && (q != e.model || e.kind == Event::Declare)) f(q);
}

long long IndexEntries(const Event& e)
{
    long long n = 0;
    ForEachIndexed(e, [&](const void*) { ++n; });
    return n;
}

// What a dropped event would have taken, for a refusal to tell how far past its ceiling the journal
// went. Cheap, as every event after the ceiling comes here: its texts and value are taken as shared
// (most are), all else as Record counts it.
long long DroppedBytes(const Event& e)
{
    long long n = static_cast<long long>(sizeof(Event));
    if (NamesAssignedObject(e.kind)) n += IndexEntries(e) * kIndexEntryBytes;
    if (e.extended()) n += static_cast<long long>(sizeof(Event::Extra)) + kBlockBytes;
    if (!SharesText(e.kind)) n += TextBytes(e.text, false);
    return n;
}

// Refusals' facts by the event the journal keeps them beside (an event's place holds while the
// journal grows).
std::unordered_map<const Event*, Refusal>& Refusals()
{
    static std::unordered_map<const Event*, Refusal> facts;
    return facts;
}

// A caller may empty the journal by hand: what was kept about it goes too.
void ForgetIfEmptied()
{
    if (!g_journal.events.empty()) return;
    Refusals().clear();
    if (g_journalBytes == 0) return;
    Declared().clear();
    Texts().clear();
    Values().clear();
    ForgetMisses();
    g_journalBytes = 0;
    g_journalFull = false;
    g_keptPastFull = 0;
    g_journalDropped = 0;
    g_atCeiling.clear();
    g_moments.clear();
    g_largestArray = 0;
}

}  // namespace

Journal& GetJournal() { return g_journal; }
void ClearJournal()
{
    g_journal.events.clear();
    Refusals().clear();
    Declared().clear();
    Texts().clear();
    Values().clear();
    ForgetMisses();
    g_journalBytes = 0;
    g_journalFull = false;
    g_keptPastFull = 0;
    g_journalDropped = 0;
    g_atCeiling.clear();
    g_moments.clear();
    g_largestArray = 0;
    g_misses = 0;
    g_nonZeros = 0;
    ForgetOrigins();
}
bool Recording() { return g_journal.enabled; }

long long JournalCeiling() { return g_journalCeiling; }
void SetJournalCeiling(long long bytes) { g_journalCeiling = bytes > 0 ? bytes : kDefaultJournalCeiling; }
long long JournalBytes() { return g_journal.events.Bytes() + g_journalBytes; }
bool JournalFull() { return g_journalFull; }
long long JournalDroppedBytes() { return g_journalDropped; }
long long MissCount() { return g_misses; }
void CountMiss() { ++g_misses; }
unsigned long long MissGeneration() { return g_missGeneration; }
long long NonZeroCount() { return g_nonZeros; }
void CountNonZero() { ++g_nonZeros; }

namespace {

void Journalled(Event&& e, Refusal* facts)
{
    if (!g_journal.enabled) return;
    if (!g_journal.misses && e.kind == Event::Missing && !facts) return;
    ForgetIfEmptied();
    e.phase = g_phase;
    auto& events = g_journal.events;
    if (e.kind == Event::Missing) ++g_misses;
    MissSlot* slot = nullptr;
    if (e.kind == Event::Missing && e.lookup) {
        slot = &MissTable()[MissHash(e)];
        if (slot->generation == g_missGeneration && slot->event < events.size()) {
            Event& seen = events[slot->event];
            if (seen.kind == Event::Missing && seen.lookup && seen.obj == e.obj && seen.model == e.model &&
                seen.text == e.text) {
                if (!seen.extended()) g_journalBytes += static_cast<long long>(sizeof(Event::Extra)) + kBlockBytes;
                ++seen.extend().count;
                return;
            }
        }
    }
    if (g_journalFull) {
        // A size refused after the journal filled is still the run's answer: a set, an array or an
        // argument that values the user gave sized is kept, up to a bound (the models hold only so
        // many). Any other refused after it, the note and the holders tell of.
        // Only a refused size's miss names what built it; the pattern, refused once a run, is the
        // run's answer whatever sized it.
        const bool sized = (e.kind == Event::Missing && e.extended() && !e.extra().text2.empty()) ||
                           (facts && facts->what == Refusal::Pattern);
        if (!sized || g_keptPastFull >= kKeptPastFull) {
            g_journalDropped += DroppedBytes(e);
            return;
        }
        ++g_keptPastFull;
        events.push_back(std::move(e));
        if (facts) Refusals()[&events.back()] = std::move(*facts);
        return;
    }
    const bool indexed = NamesAssignedObject(e.kind);
    const PoolLookup pooled = e.extended() ? LookUp(e.extra().value) : PoolLookup{};
    long long bytes = EventBytes(e, pooled) + (indexed ? IndexEntries(e) * kIndexEntryBytes : 0);
    bytes -= static_cast<long long>(sizeof(Event));
    // The records themselves take the blocks of the log, which keeps a slot for the "journal full"
    // note: a block more is taken only while it fits.
    const long long rest = g_journalBytes + bytes;
    const bool grows = events.size() + 2 > events.capacity();
    const long long total = events.Bytes() + (grows ? events.NextBlockBytes() : 0) + rest;
    // What the journal holds and what the library holds share one ceiling too, counted as the
    // allocator counts it: each block with its bookkeeping.
    const bool own = total > g_journalCeiling;
    if (own || (!Alloc().lifted && total + BlockBytes(Alloc().stats) > Alloc().byteCeiling)) {
        g_journalFull = true;
        Event full{Event::Note, g_phase};
        // The bound that was met: the journal's own, or the one it shares with the models.
        Refusal facts{Refusal::Journal};
        facts.bytes = !own;
        facts.limit = own ? g_journalCeiling : Alloc().byteCeiling;
        if (!own) CeilingMet();
        full.text = RefusalText(facts);
        events.push_back(std::move(full));
        Refusals()[&events.back()] = std::move(facts);
        g_journalDropped += bytes + static_cast<long long>(sizeof(Event));
        return;
    }
    g_journalBytes += bytes;
    if (SharesText(e.kind)) {
        ShareText(e.text);
        if (e.extended()) ShareText(e.extend().text2);
    }
    if (e.extended()) ShareValue(e.extend().value, pooled);
    if (slot) *slot = MissSlot{g_missGeneration, events.size()};
    if (indexed) {
        const size_t at = events.size();
        ForEachIndexed(e, [&](const void* q) { Declared().Add(q, at); });
    }
    events.push_back(std::move(e));
    if (facts) Refusals()[&events.back()] = std::move(*facts);
}

}  // namespace

void Record(Event&& e) { Journalled(std::move(e), nullptr); }

void RecordRefusal(Event&& e, Refusal facts)
{
    e.text = RefusalText(facts);
    Journalled(std::move(e), &facts);
}

const Refusal* RefusalOf(const Event& e)
{
    auto& facts = Refusals();
    if (facts.empty()) return nullptr;
    const auto it = facts.find(&e);
    return it == facts.end() ? nullptr : &it->second;
}


unsigned char UserOrigin(const std::string& given)
{
    auto& g = Givens();
    auto it = std::find(g.begin(), g.end(), given);
    if (it == g.end()) it = g.insert(g.end(), given);
    return InternOrigin({static_cast<unsigned short>(it - g.begin())});
}

void WatchReads(const KT_Containable* item, const std::string& mark)
{
    if (item) Watched()[item] = UserOrigin(kWatchMark + mark);
}

void ForgetWatched(const KT_Containable* item)
{
    if (Watching()) g_watched->erase(item);
}

namespace {
bool g_heldBack = false;
std::unordered_map<const KT_Containable*, unsigned char>* g_heldOrigins = nullptr;
}  // namespace

void HoldBackAssignments(bool on)
{
    if (on && g_heldOrigins) g_heldOrigins->clear();
    g_heldBack = on;
}

bool AssignmentsHeldBack() { return g_heldBack; }

void NoteHeldBackOrigin(const KT_Containable* set, unsigned char origin)
{
    if (!g_heldOrigins) g_heldOrigins = new std::unordered_map<const KT_Containable*, unsigned char>();
    (*g_heldOrigins)[set] = origin;
}

void NoteRefusedOrigin(const KT_Containable* item, unsigned char origin)
{
    if (!g_refusedOrigins) g_refusedOrigins = new std::unordered_map<const KT_Containable*, unsigned char>();
    (*g_refusedOrigins)[item] = origin;
}

unsigned char RefusedOrigin(const KT_Containable* item)
{
    if (!g_refusedOrigins) return 0;
    const auto it = g_refusedOrigins->find(item);
    return it == g_refusedOrigins->end() ? 0 : it->second;
}

unsigned char HeldBackOrigin(const KT_Containable* set)
{
    if (!g_heldOrigins) return 0;
    const auto it = g_heldOrigins->find(set);
    return it == g_heldOrigins->end() ? 0 : it->second;
}

void SizedFromOrigin(unsigned char origin)
{
    if (origin) g_sizedOrigins[origin] = true;
}

bool SizedFromWatched(const std::string& mark) { return SizedFromGiven(kWatchMark + mark); }

bool SizedFromGiven(const std::string& text)
{
    const auto& g = Givens();
    const auto it = std::find(g.begin(), g.end(), text);
    if (it == g.end()) return false;
    const auto given = static_cast<unsigned short>(it - g.begin());
    const auto& sets = OriginSets();
    for (size_t o = 1; o < sets.size(); ++o)
        if (g_sizedOrigins[o] && std::binary_search(sets[o].begin(), sets[o].end(), given)) return true;
    return false;
}

unsigned char JoinOrigins(unsigned char a, unsigned char b)
{
    if (a == b || !b) return a;
    if (!a) return b;
    const auto& sets = OriginSets();
    // One from before the journal was cleared is no longer known.
    if (a == kUntold || b == kUntold || a >= sets.size() || b >= sets.size()) return kUntold;
    // The passes join the same few origins over and over: each pair is worked out once.
    unsigned char& known = g_joined[a < b ? a : b][a < b ? b : a];
    if (known) return known;
    std::vector<unsigned short> joined;
    std::set_union(sets[a].begin(), sets[a].end(), sets[b].begin(), sets[b].end(), std::back_inserter(joined));
    // Past a few values the set names nothing rather than some of them.
    known = joined.size() > kOriginGivens ? kUntold : InternOrigin(joined);
    return known;
}

void NoteOriginRead(unsigned char origin) { g_readOrigin = JoinOrigins(g_readOrigin, origin); }

unsigned char TakeReadOrigin() { return std::exchange(g_readOrigin, 0); }
unsigned char ReadOrigin() { return g_readOrigin; }

std::string RefusalText(const Refusal& r, std::string (*bytes)(long long))
{
    auto figure = [](double v) {
        char n[32];
        std::snprintf(n, sizeof n, "%.0f", v);
        return std::string(n);
    };
    // The byte ceiling passed.
    auto past = [&](const char* unit) { return " past " + (bytes ? bytes(r.limit) : std::to_string(r.limit) + unit); };
    // What passed the byte ceiling, and what it needed beside what the run held where that is known.
    auto pastBytes = [&] {
        std::string out = figure(r.count) + " of them" + past(" live bytes");
        if (r.need > 0 && r.held >= 0) out += ", needing " + figure(r.need) + " with " + std::to_string(r.held) + " held";
        return out;
    };
    switch (r.what) {
    case Refusal::Set:
        return r.path + " := set of " + figure(r.count) + " elements not made: allocation failed (" +
               (r.bytes ? pastBytes() : "ceiling " + std::to_string(r.limit)) + ")";
    case Refusal::Elements:
        if (r.bytes) return "elements of " + r.path + " (" + pastBytes() + ") not created: allocation failed";
        return "elements of " + r.path + " (" + figure(r.count) + ", ceiling " + std::to_string(r.limit) +
               (r.each > 0 ? ", each " + std::to_string(r.each) : "") + ") not created: allocation failed";
    case Refusal::Argument:
        return "procedure argument " + r.path + " of " + figure(r.count) + " elements not made: allocation failed (ceiling " +
               std::to_string(r.limit) + ")";
    case Refusal::Accessor: return r.part + " of " + r.path + " not made: allocation failed";
    case Refusal::Pattern: return "non-zeros of " + r.path + " (" + pastBytes() + ") not registered: allocation failed";
    case Refusal::Journal:
        return "journal full: events" + (r.bytes ? past(" live bytes") + ", the journal's and the models' together, dropped"
                                                 : past(" bytes") + " dropped");
    case Refusal::Object: break;
    }
    return r.path + ": allocation failed" + (r.bytes ? past(" live bytes") : "");
}

std::string OriginText(unsigned char origin)
{
    const auto& sets = OriginSets();
    if (!origin || origin == kUntold || origin >= sets.size()) return "";
    std::string out;
    for (unsigned short g : sets[origin]) {
        if (Givens()[g].front() == kWatchMark) continue;
        if (!out.empty()) out += '\n';
        out += Givens()[g];
    }
    return out;
}

std::vector<std::string> WatchedIn(unsigned char origin)
{
    std::vector<std::string> out;
    const auto& sets = OriginSets();
    if (!origin || origin == kUntold || origin >= sets.size()) return out;
    for (unsigned short g : sets[origin])
        if (Givens()[g].front() == kWatchMark) out.push_back(Givens()[g].substr(1));
    return out;
}

void NoteHolder(const void* array, const std::string& name, long long elements, long long bytes,
                const std::string& sizedBy, const void* root)
{
    auto& h = Holders();
    auto it = std::find_if(h.begin(), h.end(), [&](const HolderEntry& e) { return e.array == array; });
    if (it != h.end()) bytes += it->held.bytes;
    // Only what may matter at the ceiling.
    const bool large = elements > 0 && bytes * kLargeShare >= Alloc().byteCeiling;
    if (it == h.end()) {
        if (!large) return;
        if (h.size() == kHolders) {
            auto least = std::min_element(h.begin(), h.end(),
                                          [](const HolderEntry& a, const HolderEntry& b) { return a.held.bytes < b.held.bytes; });
            if (least->held.bytes >= bytes) return;
            h.erase(least);
        }
        h.push_back({array, Holder{name, elements, bytes, sizedBy, root}});
    } else if (!large) {
        h.erase(it);
    } else {
        it->held = Holder{name, elements, bytes, sizedBy.empty() ? it->held.sizedBy : sizedBy, root};
    }
    ++g_holdersChanged;
}

void ForgetHolder(const void* array)
{
    auto& h = Holders();
    if (h.empty()) return;
    auto it = std::find_if(h.begin(), h.end(), [&](const HolderEntry& e) { return e.array == array; });
    if (it == h.end()) return;
    h.erase(it);
    ++g_holdersChanged;
}

bool IsHolder(const void* array)
{
    const auto& h = Holders();
    return std::any_of(h.begin(), h.end(), [&](const HolderEntry& e) { return e.array == array; });
}

void BeginMaking(const void* array, std::string (*name)(const void*), unsigned char origin, const size_t* made,
                 const long long* bytes, const void* root)
{
    g_making.push_back({array, name, origin, made, bytes, root});
}

void EndMaking()
{
    if (!g_making.empty()) g_making.pop_back();
}

void CeilingMet()
{
    // Each refusal at the ceiling sees the holders of its moment; they change far less often
    // than refusals come. An array making its elements changes with each, and counts as it is.
    long long making = 0;
    for (const Making& m : g_making) making += *m.bytes;
    if (g_holdersSeen == g_holdersChanged && g_madeSeen == making && !g_moments.empty()) return;
    g_holdersSeen = g_holdersChanged;
    g_madeSeen = making;
    std::vector<Holder> top;
    for (const HolderEntry& e : Holders()) {
        auto m = std::find_if(g_making.begin(), g_making.end(), [&](const Making& k) { return k.array == e.array; });
        // Made anew while it holds what it made before: both, under its one name.
        if (m != g_making.end()) continue;
        top.push_back(e.held);
    }
    for (const Making& m : g_making) {
        long long bytes = *m.bytes, elements = static_cast<long long>(*m.made);
        for (const HolderEntry& e : Holders())
            if (e.array == m.array) {
                bytes += e.held.bytes;
                elements = std::max(elements, e.held.elements);
            }
        if (elements == 0 || bytes * kLargeShare < Alloc().byteCeiling) continue;
        top.push_back(Holder{m.name(m.array), elements, bytes, OriginText(m.origin), m.root});
    }
    std::stable_sort(top.begin(), top.end(), [](const Holder& x, const Holder& y) { return x.bytes > y.bytes; });
    if (top.size() > 3) top.resize(3);
    const size_t at = g_journal.events.size();
    if (!g_moments.empty() && g_moments.back().event == at) g_moments.back().held = top;
    else if (g_moments.size() < kMoments) g_moments.push_back({at, top});
    // Met with nothing large held: the last holders named stay.
    if (!top.empty() || g_atCeiling.empty()) g_atCeiling = std::move(top);
}

std::vector<Holder> HeldAtCeiling() { return g_atCeiling; }
bool CeilingWasMet() { return !g_moments.empty(); }

std::vector<Holder> HeldAtEvent(size_t event)
{
    auto after = std::upper_bound(g_moments.begin(), g_moments.end(), event,
                                  [](size_t e, const CeilingMoment& m) { return e < m.event; });
    return after == g_moments.begin() ? std::vector<Holder>{} : std::prev(after)->held;
}

long long LargestArray() { return g_largestArray; }
void NoteArraySize(long long elements) { g_largestArray = std::max(g_largestArray, elements); }

std::vector<Holder> LargestHolders()
{
    std::vector<Holder> out;
    for (const HolderEntry& e : Holders()) out.push_back(e.held);
    std::stable_sort(out.begin(), out.end(), [](const Holder& x, const Holder& y) { return x.bytes > y.bytes; });
    return out;
}

Phase CurrentPhase() { return g_phase; }
void SetPhase(Phase p)
{
    if (p != g_phase) {
        ForgetMisses();
        ForgetReads();
    }
    g_phase = p;
}
const KT_Containable* CurrentModel() { return g_model; }
void SetCurrentModel(const KT_Containable* m)
{
    if (m != g_model) {
        ForgetMisses();
        ForgetReads();
    }
    g_model = m;
}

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
    if (Watching())
        if (auto it = g_watched->find(obj); it != g_watched->end()) g_readOrigin = JoinOrigins(g_readOrigin, it->second);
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
void ResetAllocationPeak() { Alloc().stats.peakBytes = 0; }
void RestoreAllocationPeak(long long peak) { Alloc().stats.peakBytes = peak; }
void FailAllocationAfter(int n) { Alloc().failAfter = n; }
void FailAllAllocations(bool on) { Alloc().failAll = on; }

namespace {
bool g_failConnections = false;
}
void FailConnections(bool on) { g_failConnections = on; }
bool ConnectionsFail() { return g_failConnections; }
void TrackBlocks(bool on)
{
    auto& a = Alloc();
    if (on && !a.registry) a.registry = new std::unordered_set<const void*>;
    if (!on) {
        delete a.registry;
        a.registry = nullptr;
    }
}

bool IsLiveBlock(const void* p)
{
    const auto* r = Alloc().registry;
    return p && r && r->count(p) != 0;
}
long long SizeCeiling() { return g_sizeCeiling; }
void SetSizeCeiling(long long n) { g_sizeCeiling = n > 0 ? n : kDefaultSizeCeiling; }
long long AllocationCeiling() { return Alloc().byteCeiling; }
void SetAllocationCeiling(long long bytes) { Alloc().byteCeiling = bytes > 0 ? bytes : kDefaultAllocationCeiling; }
void LiftCeiling(bool on)
{
    int& lifted = Alloc().lifted;
    lifted = on ? lifted + 1 : lifted > 0 ? lifted - 1 : 0;
}
bool CeilingLifted() { return Alloc().lifted > 0; }
SetsUncounted::SetsUncounted() { ++Alloc().uncounted; }
SetsUncounted::~SetsUncounted() { --Alloc().uncounted; }

bool SetBytesFit(long long bytes)
{
    auto& a = Alloc();
    if (a.lifted) return true;
    if (BlockBytes(a.stats) + JournalBytes() + bytes <= a.byteCeiling) return true;
    ++a.stats.failed;
    ++a.stats.overCeiling;
    CeilingMet();
    return false;
}

void CountSetBytes(long long change)
{
    auto& a = Alloc();
    if (a.uncounted) return;
    a.stats.setBytes += change;
    if (change > 0) a.stats.peakBytes = std::max(a.stats.peakBytes, BlockBytes(a.stats) + JournalBytes());
}

void CountPatternBytes(long long change)
{
    auto& a = Alloc();
    a.stats.patternBytes += change;
    if (change > 0) a.stats.peakBytes = std::max(a.stats.peakBytes, BlockBytes(a.stats) + JournalBytes());
}

JournalHeld::JournalHeld(const XRValue& v)
{
    {
        OutsideCeiling lifted;
        value = v;
    }
    CountSetBytes(-value.ElementBytes());
}

JournalHeld::~JournalHeld() { CountSetBytes(value.ElementBytes()); }

EventLog::EventLog(const EventLog& o)
{
    for (const Event& e : o) push_back(e);
}

EventLog& EventLog::operator=(const EventLog& o)
{
    if (this != &o) {
        clear();
        for (const Event& e : o) push_back(e);
    }
    return *this;
}

EventLog::~EventLog() { clear(); }

long long EventLog::Bytes() const
{
    return static_cast<long long>(m_capacity * sizeof(Event) + m_blocks.capacity() * sizeof(Event*));
}

long long EventLog::NextBlockBytes() const { return static_cast<long long>(BlockSize(m_blocks.size()) * sizeof(Event)); }

void EventLog::Grow()
{
    const size_t n = BlockSize(m_blocks.size());
    m_blocks.push_back(static_cast<Event*>(::operator new(n * sizeof(Event))));
    m_capacity += n;
}

void EventLog::push_back(Event&& e)
{
    if (m_size == m_capacity) Grow();
    new (&At(m_size)) Event(std::move(e));
    ++m_size;
}

void EventLog::clear()
{
    for (size_t i = 0; i < m_size; ++i) At(i).~Event();
    for (Event* block : m_blocks) ::operator delete(block);
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_size = m_capacity = 0;
}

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
    // The journal's bytes count against the same ceiling, and so does what keeping each block
    // costs (the C library's header, its own): together they are what the stand-in holds.
    const long long held = kt::BlockBytes(a.stats) + kt::kBlockBookkeeping + kt::JournalBytes();
    bool over = !fail && !a.lifted && held + size > a.byteCeiling;
    if (fail || over) {
        ++a.stats.failed;
        if (over) {
            ++a.stats.overCeiling;
            kt::CeilingMet();
        }
        return nullptr;
    }
    a.stats.peakBytes = std::max(a.stats.peakBytes, held + static_cast<long long>(size));
    char* p = kt::Reuse(size);
    if (!p) {
        char* raw = static_cast<char*>(std::malloc(kt::kBlockExtra + kt::Capacity(size)));
        if (!raw) return nullptr;
        const auto at = reinterpret_cast<std::uintptr_t>(raw) + sizeof(kt::BlockHeader);
        const std::uintptr_t mask = ~(std::uintptr_t(kt::kBlockAlign) - 1);
        p = raw + (((at + kt::kBlockAlign - 1) & mask) - reinterpret_cast<std::uintptr_t>(raw));
        kt::HeaderOf(p)->offset = static_cast<unsigned int>(p - raw);
    }
    kt::BlockHeader* h = kt::HeaderOf(p);
    h->size = size;
    h->mark = kt::kLiveMark;
    if (a.registry) a.registry->insert(p);
    ++a.stats.allocations;
    ++a.stats.live;
    a.stats.liveBytes += size;
    return p;
}

void MyFree(void* p)
{
    if (!p) return;
    auto& a = kt::Alloc();
    kt::BlockHeader* h = kt::HeaderOf(p);
    if (a.registry) a.registry->erase(p);
    if (h->mark != kt::kLiveMark) {
        kt::Event e{kt::Event::Note, kt::CurrentPhase()};
        e.text = "MyFree of a block MyAllocate did not give";
        kt::Record(std::move(e));
        return;
    }
    const unsigned long long size = h->size;
    // The block's declarations die with it: a later object at the same address must not
    // inherit them (the listing and the checks find a model's items by its address).
    auto& declared = kt::Declared();
    if (!declared.empty()) {
        const char* begin = static_cast<const char*>(p);
        const char* end = begin + size;
        auto inside = [&](const void* q) {
            auto* c = static_cast<const char*>(q);
            return c >= begin && c < end;
        };
        auto& events = kt::GetJournal().events;
        declared.Take(begin, end, [&](size_t at) {
            // An index from before a caller emptied the journal by hand may point anywhere: test it.
            if (at >= events.size()) return;
            kt::Event& e = events[at];
            const kt::Event::Extra& x = e.extra();
            if (e.kind == kt::Event::Declare) {
                if (inside(e.model) || inside(e.obj)) e.model = e.obj = nullptr;
            } else if (inside(e.obj) || inside(x.from) || inside(x.to)) {
                e.retired = true;
                e.obj = nullptr;
                if (e.extended()) e.extend().from = e.extend().to = nullptr;
            }
        });
    }
    a.stats.liveBytes -= static_cast<long long>(size);
    ++a.stats.frees;
    --a.stats.live;
    h->mark = kt::kFreedMark;
    if (!kt::Keep(static_cast<char*>(p), size)) std::free(static_cast<char*>(p) - h->offset);
}
