#include "kt_values.h"

#include "kt_journal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

bool EqualCI(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

}  // namespace

XRValue::XRValue() = default;
XRValue::XRValue(bool b) : m_type(TBool), m_b(b) {}
XRValue::XRValue(int i) : m_type(TInteger), m_i(i) {}
XRValue::XRValue(double d) : m_type(TReal), m_d(d) {}
XRValue::XRValue(const char* text) : m_type(TText), m_s(text ? text : "") {}
XRValue::XRValue(KT_SpecType s) : m_type(TSpec), m_i(static_cast<int>(s)) {}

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
    }
    m_type = TSet | elemType;
}

void XRValue::Oversize(long long wanted)
{
    m_wanted = wanted;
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
    m_strs.clear();
    m_ints.clear();
    m_wanted = 0;
    m_type = TSet;
}

XRValue& XRValue::operator+=(const char* e)
{
    if (!e) return *this;
    MakeSet(TText);
    if (!(*this >= e) && !Overflows(1)) m_strs.emplace_back(e);
    return *this;
}

XRValue& XRValue::operator+=(int e)
{
    MakeSet(TInteger);
    if (!(*this >= e) && !Overflows(1)) {
        m_ints.insert(std::upper_bound(m_ints.begin(), m_ints.end(), e), e);
    }
    return *this;
}

XRValue& XRValue::operator-=(const char* e)
{
    if (!e) return *this;
    m_strs.erase(std::remove_if(m_strs.begin(), m_strs.end(), [&](const std::string& s) { return EqualCI(s, e); }),
                 m_strs.end());
    return *this;
}

XRValue& XRValue::operator-=(int e)
{
    m_ints.erase(std::remove(m_ints.begin(), m_ints.end(), e), m_ints.end());
    return *this;
}

XRValue& XRValue::operator+=(const XRValue& o)
{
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
    for (const auto& s : o.m_strs) *this += s.c_str();
    for (int i : o.m_ints) *this += i;
    if (o.m_strs.empty() && o.m_ints.empty() && !IsSet()) m_type = o.m_type;
    return *this;
}

XRValue& XRValue::operator-=(const XRValue& o)
{
    if (!o.IsSet()) {
        if (o.m_type == TText) return *this -= o.m_s.c_str();
        if (o.m_type == TInteger) return *this -= o.m_i;
        return *this;
    }
    if (&o == this) {
        m_strs.clear();
        m_ints.clear();
        m_wanted = 0;
        return *this;
    }
    // What is left of a set after an operand that was never built is not known either.
    if (o.Oversized() && SetSize() > 0) Oversize(o.m_wanted);
    for (const auto& s : o.m_strs) *this -= s.c_str();
    for (int i : o.m_ints) *this -= i;
    return *this;
}

XRValue& XRValue::operator*=(const XRValue& o)
{
    if (&o == this) return *this;
    if (o.Oversized() && SetSize() > 0) Oversize(o.m_wanted);
    m_strs.erase(std::remove_if(m_strs.begin(), m_strs.end(), [&](const std::string& s) { return !(o >= s.c_str()); }),
                 m_strs.end());
    m_ints.erase(std::remove_if(m_ints.begin(), m_ints.end(), [&](int i) { return !(o >= i); }), m_ints.end());
    return *this;
}

int XRValue::operator>=(const char* e) const
{
    if (!e) return 0;
    for (const auto& s : m_strs)
        if (EqualCI(s, e)) return 1;
    return 0;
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
