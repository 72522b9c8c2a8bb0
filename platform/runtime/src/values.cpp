#include "kt_values.h"

#include "kt_journal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <strings.h>
#include <utility>

namespace {

bool EqualCI(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// ASCII letters fold as the comparison folds them; every other byte hashes alike whatever its
// case, so no fold the comparison makes there can part two names it calls equal.
std::uint32_t FoldedHash(const char* s)
{
    std::uint32_t h = 2166136261u;
    for (; *s; ++s) {
        auto c = static_cast<unsigned char>(*s);
        if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
        else if (c >= 0x80) c = 0x80;
        h = (h ^ c) * 16777619u;
    }
    return h;
}

// Below this a scan is as quick as a lookup and builds nothing.
constexpr size_t kIndexedFrom = 8;

// A set's elements are held in the C library's blocks, not MyAllocate's: each costs what that
// library keeps beside it, not the allocator's own header too.
constexpr long long kHeapBookkeeping = 16;

// What a string element takes past the string itself: a block of its own once it outgrows the
// string's own room.
long long HeapBytes(const std::string& s)
{
    static const size_t inPlace = std::string().capacity();
    return s.capacity() > inPlace ? static_cast<long long>(s.capacity()) + 1 + kHeapBookkeeping : 0;
}

template <class T>
long long BufferBytes(const std::vector<T>& v)
{
    return v.capacity() ? static_cast<long long>(v.capacity() * sizeof(T)) + kHeapBookkeeping : 0;
}

long long StringHeap(const std::vector<std::string>& strs)
{
    long long n = 0;
    for (const std::string& e : strs) n += HeapBytes(e);
    return n;
}

// Most values hold no set at all, and most changes of a set's room are none.
void Count(long long change)
{
    if (change) kt::CountSetBytes(change);
}

template <class T>
long long BufferBytes(size_t capacity)
{
    return capacity ? static_cast<long long>(capacity * sizeof(T)) + kHeapBookkeeping : 0;
}

}  // namespace

// Open addressing over the element positions, at most half full.
struct XRValue::Index {
    struct Slot {
        std::uint32_t hash = 0;
        int pos = -1;
    };
    std::vector<Slot> slots;
    size_t count = 0;

    static size_t SlotsFor(size_t atLeast)
    {
        size_t n = 16;
        while (n < 2 * atLeast) n *= 2;
        return n;
    }
    static long long BytesFor(size_t slots) { return static_cast<long long>(sizeof(Index)) + kHeapBookkeeping + BufferBytes<Slot>(slots); }
    long long Bytes() const { return BytesFor(slots.capacity()); }

    void Build(const std::vector<std::string>& strs, size_t atLeast)
    {
        const size_t n = SlotsFor(atLeast);
        slots.assign(n, Slot{});
        count = 0;
        for (size_t i = 0; i < strs.size(); ++i) Place(FoldedHash(strs[i].c_str()), static_cast<int>(i));
    }
    void Place(std::uint32_t h, int pos)
    {
        const size_t mask = slots.size() - 1;
        size_t i = h & mask;
        while (slots[i].pos >= 0) i = (i + 1) & mask;
        slots[i] = Slot{h, pos};
        ++count;
    }
    bool Holds(const std::vector<std::string>& strs, const char* e) const
    {
        const std::uint32_t h = FoldedHash(e);
        const size_t mask = slots.size() - 1;
        for (size_t i = h & mask; slots[i].pos >= 0; i = (i + 1) & mask)
            if (slots[i].hash == h && EqualCI(strs[static_cast<size_t>(slots[i].pos)], e)) return true;
        return false;
    }
};

XRValue::XRValue() = default;
XRValue::XRValue(bool b) : m_type(TBool), m_b(b) {}
XRValue::XRValue(int i) : m_type(TInteger), m_i(i) {}
XRValue::XRValue(double d) : m_type(TReal), m_d(d) {}
XRValue::XRValue(const char* text) : m_type(TText), m_s(text ? text : "") {}
XRValue::XRValue(KT_SpecType s) : m_type(TSpec), m_i(static_cast<int>(s)) {}

XRValue::XRValue(const XRValue& o)
    : m_type(o.m_type), m_b(o.m_b), m_origin(o.m_origin), m_pastBytes(o.m_pastBytes), m_i(o.m_i), m_d(o.m_d), m_s(o.m_s),
      m_wanted(o.m_wanted)
{
    CopyElements(o);
}

long long XRValue::ElementBytes() const { return BufferBytes(m_ints) + BufferBytes(m_strs) + StringHeap(m_strs); }

void XRValue::CopyElements(const XRValue& o)
{
    if (o.m_ints.empty() && o.m_strs.empty()) return;
    long long bytes = BufferBytes<int>(o.m_ints.size()) + BufferBytes<std::string>(o.m_strs.size());
    for (const std::string& e : o.m_strs) bytes += HeapBytes(e);
    if (!kt::SetBytesFit(bytes)) {
        RefuseCopyOf(o);
        return;
    }
    m_ints = o.m_ints;
    m_strs = o.m_strs;
    kt::CountSetBytes(ElementBytes());
}

// The index names positions, which a moved vector keeps: it moves along.
XRValue::XRValue(XRValue&& o) noexcept
    : m_type(o.m_type), m_b(o.m_b), m_origin(o.m_origin), m_pastBytes(o.m_pastBytes), m_i(o.m_i), m_d(o.m_d),
      m_s(std::move(o.m_s)), m_strs(std::move(o.m_strs)),
      m_ints(std::move(o.m_ints)), m_wanted(o.m_wanted), m_index(std::exchange(o.m_index, nullptr))
{
    o.m_strs.clear();
}

// The assignments give a set the same elements again and again: its index stays for them.
XRValue& XRValue::operator=(const XRValue& o)
{
    if (this == &o) return *this;
    const bool keepStrings = m_index && m_strs == o.m_strs;
    m_type = o.m_type;
    m_b = o.m_b;
    m_origin = o.m_origin;
    m_pastBytes = o.m_pastBytes;
    m_i = o.m_i;
    m_d = o.m_d;
    m_s = o.m_s;
    m_wanted = o.m_wanted;
    if (!m_ints.capacity() && !m_strs.capacity() && o.m_ints.empty() && o.m_strs.empty()) return *this;
    // What it held goes before the copy is counted: a value given again takes its room once.
    const long long before = ElementBytes();
    const bool same = keepStrings && m_ints == o.m_ints;
    if (same) return *this;
    if (!keepStrings) DropIndex();
    long long bytes = BufferBytes<int>(o.m_ints.size() > m_ints.capacity() ? o.m_ints.size() : 0);
    if (!keepStrings) {
        bytes += BufferBytes<std::string>(o.m_strs.size() > m_strs.capacity() ? o.m_strs.size() : 0);
        for (const std::string& e : o.m_strs) bytes += HeapBytes(e);
    }
    if (bytes > 0 && !kt::SetBytesFit(bytes)) {
        RefuseCopyOf(o);
        return *this;
    }
    if (!keepStrings) m_strs = o.m_strs;
    m_ints = o.m_ints;
    Count(ElementBytes() - before);
    return *this;
}

XRValue& XRValue::operator=(XRValue&& o) noexcept
{
    if (this == &o) return *this;
    // The moved buffers keep their count; what either value gives up is no longer held.
    long long freed = 0;
    if (!m_index || m_strs != o.m_strs) {
        DropIndex();
        if (m_strs.capacity()) freed += BufferBytes(m_strs) + StringHeap(m_strs);
        m_strs = std::move(o.m_strs);
        m_index = std::exchange(o.m_index, nullptr);
    }
    if (!o.m_strs.empty()) freed += StringHeap(o.m_strs);
    o.m_strs.clear();
    o.DropIndex();
    freed += BufferBytes(m_ints);
    m_type = o.m_type;
    m_b = o.m_b;
    m_origin = o.m_origin;
    m_i = o.m_i;
    m_d = o.m_d;
    m_s = std::move(o.m_s);
    m_ints = std::move(o.m_ints);
    m_wanted = o.m_wanted;
    m_pastBytes = o.m_pastBytes;
    Count(-freed);
    return *this;
}

XRValue::~XRValue()
{
    DropIndex();
    if (m_ints.capacity() || m_strs.capacity()) kt::CountSetBytes(-ElementBytes());
}

void XRValue::DropIndex() const
{
    if (!m_index) return;
    kt::CountSetBytes(-m_index->Bytes());
    delete m_index;
    m_index = nullptr;
}

bool XRValue::BuildIndex() const
{
    if (m_index) return true;
    if (!kt::SetBytesFit(Index::BytesFor(Index::SlotsFor(m_strs.size())))) return false;
    try {
        auto* index = new Index;
        m_index = index;
        index->Build(m_strs, m_strs.size());
        kt::CountSetBytes(index->Bytes());
    } catch (const std::bad_alloc&) {
        delete m_index;
        m_index = nullptr;
    }
    return m_index != nullptr;
}

bool XRValue::IndexHolds(const char* e) const
{
    if (!m_index && m_strs.size() >= kIndexedFrom) BuildIndex();
    if (m_index) return m_index->Holds(m_strs, e);
    for (const auto& s : m_strs)
        if (EqualCI(s, e)) return true;
    return false;
}

void XRValue::IndexAppended() const
{
    if (!m_index) return;
    if (2 * (m_index->count + 1) <= m_index->slots.size()) {
        m_index->Place(FoldedHash(m_strs.back().c_str()), static_cast<int>(m_strs.size() - 1));
        return;
    }
    // Built anew, twice as large; where that would pass the byte ceiling the set is scanned.
    const size_t slots = Index::SlotsFor(2 * m_strs.size());
    if (!kt::SetBytesFit(BufferBytes<Index::Slot>(slots))) {
        DropIndex();
        return;
    }
    const long long before = m_index->Bytes();
    try {
        m_index->Build(m_strs, 2 * m_strs.size());
        kt::CountSetBytes(m_index->Bytes() - before);
    } catch (const std::bad_alloc&) {
        kt::CountSetBytes(-before);
        delete m_index;
        m_index = nullptr;
    }
}

int XRValue::SetSize() const
{
    if (m_type == TStrSet) return static_cast<int>(m_strs.size());
    if (m_type == TIntSet) return static_cast<int>(m_ints.size());
    if (m_type == TSet) return 0;
    return 0;
}

const char* XRValue::String() const { return m_s.c_str(); }

int XRValue::Integer() const
{
    switch (m_type) {
    case TInteger:
    case TSpec: return m_i;
    case TReal: return static_cast<int>(m_d);
    case TBool: return m_b ? 1 : 0;
    case TText: return std::atoi(m_s.c_str());
    default: return 0;
    }
}

double XRValue::Real() const
{
    switch (m_type) {
    case TReal: return m_d;
    case TInteger:
    case TSpec: return m_i;
    case TBool: return m_b ? 1.0 : 0.0;
    case TText: return std::atof(m_s.c_str());
    default: return 0.0;
    }
}

bool XRValue::Logical() const
{
    switch (m_type) {
    case TBool: return m_b;
    case TInteger:
    case TSpec: return m_i != 0;
    case TReal: return m_d != 0.0;
    case TText: return strcasecmp(m_s.c_str(), "true") == 0 || strcasecmp(m_s.c_str(), "yes") == 0;
    default: return false;
    }
}

const char* XRValue::String(int i) const
{
    if (m_type == TStrSet && i >= 0 && i < static_cast<int>(m_strs.size())) return m_strs[i].c_str();
    return "";
}

int XRValue::Integer(int i) const
{
    if (m_type == TIntSet && i >= 0 && i < static_cast<int>(m_ints.size())) return m_ints[i];
    if (m_type == TStrSet && i >= 0 && i < static_cast<int>(m_strs.size())) return std::atoi(m_strs[i].c_str());
    return 0;
}

void XRValue::MakeSet(unsigned short elemType)
{
    if (IsSet() && (m_type == TSet || m_type == (TSet | elemType))) {
        m_type = TSet | elemType;
        return;
    }
    if (!IsSet()) {
        const long long before = ElementBytes();
        m_strs.clear();
        m_ints.clear();
        m_wanted = 0;
        m_pastBytes = false;
        m_b = false;
        DropIndex();
        Count(ElementBytes() - before);
    }
    m_type = TSet | elemType;
}

void XRValue::Oversize(long long wanted, bool bytes)
{
    m_wanted = wanted;
    m_pastBytes = bytes;
    m_b = false;
    DropIndex();
    Count(-ElementBytes());
    std::vector<std::string>().swap(m_strs);
    std::vector<int>().swap(m_ints);
}

bool XRValue::Overflows(long long n, bool strings)
{
    if (Oversized()) return true;
    long long size = static_cast<long long>(m_strs.size() + m_ints.size());
    // A set's size is told beside the arrays': the search for a value to try fits what grows.
    kt::NoteArraySize(n > kt::SizeCeiling() - size ? kt::SizeCeiling() + 1 : size + n);
    if (n > kt::SizeCeiling() - size) {
        Oversize(size + n);
        return true;
    }
    const size_t had = strings ? m_strs.size() : m_ints.size();
    const size_t room = strings ? m_strs.capacity() : m_ints.capacity();
    const size_t need = had + static_cast<size_t>(n);
    if (need <= room) return false;
    // As the vector itself would grow, so that appends one at a time stay cheap; the new block is
    // asked beside the old, as an allocation is.
    const size_t grown = std::max(need, 2 * room);
    const long long bytes = strings ? BufferBytes<std::string>(grown) : BufferBytes<int>(grown);
    if (!kt::SetBytesFit(bytes)) {
        Oversize(size + n, true);
        return true;
    }
    const long long before = strings ? BufferBytes(m_strs) : BufferBytes(m_ints);
    if (strings) m_strs.reserve(grown);
    else m_ints.reserve(grown);
    kt::CountSetBytes(bytes - before);
    return false;
}

void XRValue::Clear(int)
{
    DropIndex();
    const long long before = ElementBytes();
    m_strs.clear();
    m_ints.clear();
    Count(ElementBytes() - before);
    m_wanted = 0;
    m_pastBytes = false;
    m_b = false;
    m_type = TSet;
    // Emptied, it holds nothing that was built from anything.
    m_origin = 0;
}

void XRValue::Release()
{
    Clear(m_type);
    const long long before = ElementBytes();
    std::vector<std::string>().swap(m_strs);
    std::vector<int>().swap(m_ints);
    Count(ElementBytes() - before);
}

namespace kt {
namespace {
std::vector<XRValue*>& Kept()
{
    static std::vector<XRValue*> kept;
    return kept;
}
}  // namespace

KT_Value* ConstantValue(const KT_SetValue& set)
{
    SetsUncounted uncounted;
    auto* v = new KT_Value(set, 0);
    // Its index too, as the constant's own: a lookup in a run builds nothing it keeps.
    (void)(v->value >= "");
    return v;
}

KT_SetValue& KeptForRun(KT_SetValue& v)
{
    std::vector<XRValue*>& kept = Kept();
    // A handful of members keep one: a scan is as quick as any index.
    if (std::find(kept.begin(), kept.end(), &v) == kept.end()) kept.push_back(&v);
    return v;
}

void ReleaseKeptForRun()
{
    // Forgotten too: a library unloaded after the run takes its values with it.
    std::vector<XRValue*> kept;
    kept.swap(Kept());
    for (XRValue* v : kept) v->Release();
}
}  // namespace kt

XRValue& XRValue::operator+=(const char* e)
{
    if (!e) return *this;
    MakeSet(TText);
    if (Oversized()) return *this;
    // Appends look each element up: a set too large for its index would be scanned once an
    // element, so it is refused as its index is.
    if (m_strs.size() >= kIndexedFrom && !BuildIndex()) {
        Oversize(static_cast<long long>(m_strs.size() + m_ints.size()) + 1, true);
        return *this;
    }
    if (!(*this >= e) && !Overflows(1, true)) {
        m_strs.emplace_back(e);
        Count(HeapBytes(m_strs.back()));
        IndexAppended();
    }
    return *this;
}

XRValue& XRValue::operator+=(int e)
{
    MakeSet(TInteger);
    // Sets are mostly built in order: an element past the last one is appended at once.
    if (!Oversized() && m_strs.empty() && (m_ints.empty() || e > m_ints.back())) {
        if (!Overflows(1)) m_ints.push_back(e);
        return *this;
    }
    if (!(*this >= e) && !Overflows(1)) {
        m_ints.insert(std::upper_bound(m_ints.begin(), m_ints.end(), e), e);
    }
    return *this;
}

XRValue& XRValue::operator-=(const char* e)
{
    if (!e) return *this;
    const long long before = ElementBytes();
    auto gone = std::remove_if(m_strs.begin(), m_strs.end(), [&](const std::string& s) { return EqualCI(s, e); });
    if (gone == m_strs.end()) return *this;
    DropIndex();
    m_strs.erase(gone, m_strs.end());
    Count(ElementBytes() - before);
    return *this;
}

XRValue& XRValue::operator-=(int e)
{
    m_ints.erase(std::remove(m_ints.begin(), m_ints.end(), e), m_ints.end());
    return *this;
}

XRValue& XRValue::operator+=(const XRValue& o)
{
    m_origin = kt::JoinOrigins(m_origin, o.m_origin);
    if (!o.IsSet()) {
        if (o.m_type == TText) return *this += o.m_s.c_str();
        if (o.m_type == TInteger) return *this += o.m_i;
        return *this;
    }
    if (&o == this) return *this;
    if (o.Oversized()) {
        if (!IsSet()) m_type = o.m_type;
        // Its elements are not known: neither is the union.
        if (!Oversized()) Oversize(static_cast<long long>(m_strs.size() + m_ints.size()) + o.m_wanted, o.m_pastBytes);
        return *this;
    }
    if (o.m_strs.empty() && !o.m_ints.empty() && m_strs.empty() && !Oversized() &&
        (m_ints.empty() || o.m_ints.front() > m_ints.back())) {
        // Every element past the last one held: appended whole, or refused whole.
        MakeSet(TInteger);
        if (!Overflows(static_cast<long long>(o.m_ints.size()))) m_ints.insert(m_ints.end(), o.m_ints.begin(), o.m_ints.end());
        return *this;
    }
    for (const auto& s : o.m_strs) *this += s.c_str();
    for (int i : o.m_ints) *this += i;
    if (o.m_strs.empty() && o.m_ints.empty() && !IsSet()) m_type = o.m_type;
    return *this;
}

XRValue& XRValue::operator-=(const XRValue& o)
{
    m_origin = kt::JoinOrigins(m_origin, o.m_origin);
    if (!o.IsSet()) {
        if (o.m_type == TText) return *this -= o.m_s.c_str();
        if (o.m_type == TInteger) return *this -= o.m_i;
        return *this;
    }
    if (&o == this) {
        DropIndex();
        const long long before = ElementBytes();
        m_strs.clear();
        m_ints.clear();
        Count(ElementBytes() - before);
        m_wanted = 0;
        m_pastBytes = false;
        return *this;
    }
    // What is left of a set after an operand that was never built is not known either.
    if (o.Oversized() && SetSize() > 0) Oversize(o.m_wanted, o.m_pastBytes);
    // Each element asks the other set once, through its index: the elements it holds go.
    const long long before = ElementBytes();
    auto gone = std::remove_if(m_strs.begin(), m_strs.end(), [&](const std::string& s) { return o >= s.c_str(); });
    if (gone != m_strs.end()) {
        DropIndex();
        m_strs.erase(gone, m_strs.end());
        Count(ElementBytes() - before);
    }
    m_ints.erase(std::remove_if(m_ints.begin(), m_ints.end(), [&](int i) { return o >= i; }), m_ints.end());
    return *this;
}

XRValue& XRValue::operator*=(const XRValue& o)
{
    m_origin = kt::JoinOrigins(m_origin, o.m_origin);
    if (&o == this) return *this;
    if (o.Oversized() && SetSize() > 0) Oversize(o.m_wanted, o.m_pastBytes);
    const long long before = ElementBytes();
    auto gone = std::remove_if(m_strs.begin(), m_strs.end(), [&](const std::string& s) { return !(o >= s.c_str()); });
    if (gone != m_strs.end()) {
        DropIndex();
        m_strs.erase(gone, m_strs.end());
        Count(ElementBytes() - before);
    }
    m_ints.erase(std::remove_if(m_ints.begin(), m_ints.end(), [&](int i) { return !(o >= i); }), m_ints.end());
    return *this;
}

int XRValue::operator>=(const char* e) const
{
    if (!e) return 0;
    return IndexHolds(e) ? 1 : 0;
}

int XRValue::operator>=(int e) const
{
    return std::binary_search(m_ints.begin(), m_ints.end(), e) ? 1 : 0;
}

bool XRValue::operator==(const XRValue& o) const
{
    if (IsSet() || o.IsSet()) {
        if (SetSize() != o.SetSize()) return false;
        for (const auto& s : m_strs)
            if (!(o >= s.c_str())) return false;
        for (int i : m_ints)
            if (!(o >= i)) return false;
        return true;
    }
    if (m_type != o.m_type) return false;
    switch (m_type) {
    case TText: return m_s == o.m_s;
    case TReal: return m_d == o.m_d;
    case TBool: return m_b == o.m_b;
    default: return m_i == o.m_i;
    }
}

void XRValue::RefuseCopyOf(const XRValue& o)
{
    Oversize(static_cast<long long>(o.m_ints.size() + o.m_strs.size()), true);
    m_type = o.m_type;
    // A copy of a range is that range: a set that holds it already can still be told.
    if (o.m_type == TIntSet && o.m_strs.empty() && !o.m_ints.empty() &&
        static_cast<long long>(o.m_ints.back()) - o.m_ints.front() + 1 == static_cast<long long>(o.m_ints.size())) {
        m_b = true;
        m_i = o.m_ints.front();
    }
}

bool XRValue::RangeHeldBy(const XRValue& held) const
{
    if (!m_pastBytes || !m_b || m_type != TIntSet || held.m_type != TIntSet || !held.m_strs.empty()) return false;
    const auto& ints = held.m_ints;
    // Sorted and distinct: as many as the range, from its first to its last, is the range.
    return static_cast<long long>(ints.size()) == m_wanted && ints.front() == m_i &&
           static_cast<long long>(ints.back()) == static_cast<long long>(m_i) + m_wanted - 1;
}

int XRValue::CompareCI(const char* a, const char* b)
{
    return strcasecmp(a ? a : "", b ? b : "");
}

KT_SetValue::KT_SetValue() { m_type = TSet; }
KT_SetValue::KT_SetValue(int) { m_type = TSet; }
KT_SetValue::KT_SetValue(const XRValue& v) : XRValue(v) {}

KT_IntSetValue::KT_IntSetValue(int lo, int hi)
{
    m_type = TIntSet;
    // A range is built from the values just read: what they came from built its size.
    m_origin = kt::TakeReadOrigin();
    const long long n = static_cast<long long>(hi) - lo + 1;
    if (hi < lo) return;
    if (Overflows(n)) {
        if (PastBytes()) {
            m_b = true;
            m_i = lo;
        }
        return;
    }
    // Written in one sweep: a model may build a range of millions only to find its target gone.
    m_ints.resize(static_cast<size_t>(n));
    int* at = m_ints.data();
    for (long long k = 0; k < n; ++k) at[k] = static_cast<int>(lo + k);
}

// A literal is the model's own constant, never sized by a value given: a run that met the ceiling
// does not refuse it, or a set built once and kept (a function's static) would stay empty for
// every later run.
KT_IntSetValue::KT_IntSetValue(const char* literal)
{
    m_type = TIntSet;
    if (!literal) return;
    kt::OutsideCeiling lifted;
    // Items end with a double quote; ":n" turns the item before it into a range start.
    std::string item;
    bool havePrev = false;
    int prev = 0;
    for (const char* p = literal; *p; ++p) {
        if (*p != '"') {
            item += *p;
            continue;
        }
        if (!item.empty() && item[0] == ':' && havePrev) {
            int hi = std::atoi(item.c_str() + 1);
            if (hi > prev && Overflows(static_cast<long long>(hi) - prev)) return;
            for (long long i = prev + 1LL; i <= hi; ++i) *this += static_cast<int>(i);
            havePrev = false;
        } else if (!item.empty() && item[0] != ':') {
            prev = std::atoi(item.c_str());
            *this += prev;
            havePrev = true;
        }
        item.clear();
    }
}

KT_StrSetValue::KT_StrSetValue(const char* literal)
{
    m_type = TStrSet;
    if (!literal) return;
    kt::OutsideCeiling lifted;
    std::string item;
    for (const char* p = literal; *p; ++p) {
        if (*p == '"') {
            *this += item.c_str();
            item.clear();
        } else {
            item += *p;
        }
    }
}

KT_StrSetValue::KT_StrSetValue(const XRValue& v) : KT_SetValue(v)
{
    if (!IsSet()) {
        XRValue tmp;
        tmp += v;
        XRValue::operator=(tmp);
    }
}

const char* KT_Concat(const char* a, const char* b)
{
    static std::string joined;
    joined.assign(a ? a : "");
    joined.append(b ? b : "");
    return joined.c_str();
}

KT_Value::KT_Value(bool v, int c, int l, int o) : kind(KBool), value(v), context(c), level(l), ordinal(o) {}
KT_Value::KT_Value(int v, int c, int l, int o) : kind(KInt), value(v), context(c), level(l), ordinal(o) {}
KT_Value::KT_Value(double v, int c, int l, int o) : kind(KReal), value(v), context(c), level(l), ordinal(o) {}

void KT_Value::ResetValue(double v)
{
    kind = KReal;
    value = XRValue(v);
}

void KT_Value::ResetValue(const char* v)
{
    kind = KText;
    value = XRValue(v ? v : "");
}
KT_Value::KT_Value(const char* v, int c, int l, int o) : kind(KText), value(v), context(c), level(l), ordinal(o) {}
KT_Value::KT_Value(const KT_SetValue& v, int c, int l, int o) : kind(KSet), value(v), context(c), level(l), ordinal(o) {}
KT_Value::KT_Value(const XRValue& v, int c, int l, int o) : kind(KXR), value(v), context(c), level(l), ordinal(o) {}
KT_Value::KT_Value(KT_SpecType v, int c, int l, int o) : kind(KSpec), value(v), context(c), level(l), ordinal(o) {}

KT_SetIter::KT_SetIter(const XRValue& set) : m_set(&set) {}
KT_SetIter::~KT_SetIter() = default;
KT_StringSetIter::~KT_StringSetIter() = default;
KT_IntegerSetIter::~KT_IntegerSetIter() = default;

bool KT_SetIter::Next()
{
    if (m_pos + 1 >= m_set->SetSize()) {
        m_pos = m_set->SetSize();
        return false;
    }
    ++m_pos;
    return true;
}

void KT_SetIter::Reset() { m_pos = -1; }
int KT_SetIter::Elements() const { return m_set->SetSize(); }

const char* KT_StringSetIter::v() const
{
    kt::NoteRead(false);
    return m_set->String(m_pos);
}
const char* KT_StringSetIter::fv() const
{
    kt::NoteRead(true);
    return m_set->String(m_pos);
}
int KT_IntegerSetIter::v() const
{
    kt::NoteRead(false);
    return m_set->Integer(m_pos);
}
int KT_IntegerSetIter::fv() const
{
    kt::NoteRead(true);
    return m_set->Integer(m_pos);
}
