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

}  // namespace

// Open addressing over the element positions, at most half full.
struct XRValue::Index {
    struct Slot {
        std::uint32_t hash = 0;
        int pos = -1;
    };
    std::vector<Slot> slots;
    size_t count = 0;

    void Build(const std::vector<std::string>& strs, size_t atLeast)
    {
        size_t n = 16;
        while (n < 2 * atLeast) n *= 2;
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
    : m_type(o.m_type), m_b(o.m_b), m_origin(o.m_origin), m_i(o.m_i), m_d(o.m_d), m_s(o.m_s), m_strs(o.m_strs),
      m_ints(o.m_ints), m_wanted(o.m_wanted)
{
}

// The index names positions, which a moved vector keeps: it moves along.
XRValue::XRValue(XRValue&& o) noexcept
    : m_type(o.m_type), m_b(o.m_b), m_origin(o.m_origin), m_i(o.m_i), m_d(o.m_d), m_s(std::move(o.m_s)),
      m_strs(std::move(o.m_strs)),
      m_ints(std::move(o.m_ints)), m_wanted(o.m_wanted), m_index(std::exchange(o.m_index, nullptr))
{
    o.m_strs.clear();
}

// The assignments give a set the same elements again and again: its index stays for them.
XRValue& XRValue::operator=(const XRValue& o)
{
    if (this == &o) return *this;
    if (!m_index || m_strs != o.m_strs) {
        DropIndex();
        m_strs = o.m_strs;
    }
    m_type = o.m_type;
    m_b = o.m_b;
    m_origin = o.m_origin;
    m_i = o.m_i;
    m_d = o.m_d;
    m_s = o.m_s;
    m_ints = o.m_ints;
    m_wanted = o.m_wanted;
    return *this;
}

XRValue& XRValue::operator=(XRValue&& o) noexcept
{
    if (this == &o) return *this;
    if (!m_index || m_strs != o.m_strs) {
        DropIndex();
        m_strs = std::move(o.m_strs);
        m_index = std::exchange(o.m_index, nullptr);
    }
    o.m_strs.clear();
    o.DropIndex();
    m_type = o.m_type;
    m_b = o.m_b;
    m_origin = o.m_origin;
    m_i = o.m_i;
    m_d = o.m_d;
    m_s = std::move(o.m_s);
    m_ints = std::move(o.m_ints);
    m_wanted = o.m_wanted;
    return *this;
}

XRValue::~XRValue() { DropIndex(); }

void XRValue::DropIndex() const
{
    delete m_index;
    m_index = nullptr;
}

bool XRValue::IndexHolds(const char* e) const
{
    if (!m_index && m_strs.size() >= kIndexedFrom) {
        try {
            auto* index = new Index;
            m_index = index;
            index->Build(m_strs, m_strs.size());
        } catch (const std::bad_alloc&) {
            DropIndex();
        }
    }
    if (m_index) return m_index->Holds(m_strs, e);
    for (const auto& s : m_strs)
        if (EqualCI(s, e)) return true;
    return false;
}

void XRValue::IndexAppended() const
{
    if (!m_index) return;
    try {
        if (2 * (m_index->count + 1) > m_index->slots.size()) m_index->Build(m_strs, 2 * m_strs.size());
        else m_index->Place(FoldedHash(m_strs.back().c_str()), static_cast<int>(m_strs.size() - 1));
    } catch (const std::bad_alloc&) {
        DropIndex();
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
        m_strs.clear();
        m_ints.clear();
        m_wanted = 0;
        DropIndex();
    }
    m_type = TSet | elemType;
}

void XRValue::Oversize(long long wanted)
{
    m_wanted = wanted;
    DropIndex();
    std::vector<std::string>().swap(m_strs);
    std::vector<int>().swap(m_ints);
}

bool XRValue::Overflows(long long n)
{
    if (Oversized()) return true;
    long long size = static_cast<long long>(m_strs.size() + m_ints.size());
    if (n <= kt::SizeCeiling() - size) return false;
    Oversize(size + n);
    return true;
}

void XRValue::Clear(int)
{
    DropIndex();
    m_strs.clear();
    m_ints.clear();
    m_wanted = 0;
    m_type = TSet;
    // Emptied, it holds nothing that was built from anything.
    m_origin = 0;
}

XRValue& XRValue::operator+=(const char* e)
{
    if (!e) return *this;
    MakeSet(TText);
    if (!(*this >= e) && !Overflows(1)) {
        m_strs.emplace_back(e);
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
    auto gone = std::remove_if(m_strs.begin(), m_strs.end(), [&](const std::string& s) { return EqualCI(s, e); });
    if (gone == m_strs.end()) return *this;
    DropIndex();
    m_strs.erase(gone, m_strs.end());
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
        Overflows(o.m_wanted);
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
        m_strs.clear();
        m_ints.clear();
        m_wanted = 0;
        return *this;
    }
    // What is left of a set after an operand that was never built is not known either.
    if (o.Oversized() && SetSize() > 0) Oversize(o.m_wanted);
    // Each element asks the other set once, through its index: the elements it holds go.
    auto gone = std::remove_if(m_strs.begin(), m_strs.end(), [&](const std::string& s) { return o >= s.c_str(); });
    if (gone != m_strs.end()) {
        DropIndex();
        m_strs.erase(gone, m_strs.end());
    }
    m_ints.erase(std::remove_if(m_ints.begin(), m_ints.end(), [&](int i) { return o >= i; }), m_ints.end());
    return *this;
}

XRValue& XRValue::operator*=(const XRValue& o)
{
    m_origin = kt::JoinOrigins(m_origin, o.m_origin);
    if (&o == this) return *this;
    if (o.Oversized() && SetSize() > 0) Oversize(o.m_wanted);
    auto gone = std::remove_if(m_strs.begin(), m_strs.end(), [&](const std::string& s) { return !(o >= s.c_str()); });
    if (gone != m_strs.end()) {
        DropIndex();
        m_strs.erase(gone, m_strs.end());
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
    if (hi < lo || Overflows(static_cast<long long>(hi) - lo + 1)) return;
    m_ints.reserve(static_cast<size_t>(static_cast<long long>(hi) - lo + 1));
    for (long long i = lo; i <= hi; ++i) m_ints.push_back(static_cast<int>(i));
}

KT_IntSetValue::KT_IntSetValue(const char* literal)
{
    m_type = TIntSet;
    if (!literal) return;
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
