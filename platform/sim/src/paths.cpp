#include "ktsim.h"
#include "sim_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace kt::sim {

namespace {

std::string IndexList(const std::vector<KT_Index>& idx)
{
    std::string s = "(";
    for (size_t i = 0; i < idx.size(); ++i) {
        if (i) s += ",";
        s += idx[i].isString ? "\"" + idx[i].s + "\"" : std::to_string(idx[i].i);
    }
    return s + ")";
}

// The harness's own look-ups journal no misses: a path that does not exist yet is looked for again
// and again while it waits. What they make on the way (a synthetic block, a port), or could not
// allocate for it, is journalled as anything the run makes.
using Quiet = QuietMisses;

struct Segment {
    std::string name;
    std::vector<std::string> indices;
    std::vector<bool> quoted;
};

bool ParsePath(const std::string& path, std::vector<Segment>& out)
{
    size_t i = 0;
    while (i < path.size()) {
        Segment seg;
        while (i < path.size() && path[i] != '.' && path[i] != '(') seg.name += path[i++];
        if (seg.name.empty()) return false;
        if (i < path.size() && path[i] == '(') {
            ++i;
            for (;;) {
                std::string idx;
                bool q = false;
                if (i < path.size() && path[i] == '"') {
                    q = true;
                    ++i;
                    while (i < path.size() && path[i] != '"') idx += path[i++];
                    if (i >= path.size()) return false;
                    ++i;
                } else {
                    while (i < path.size() && path[i] != ',' && path[i] != ')') idx += path[i++];
                }
                seg.indices.push_back(idx);
                seg.quoted.push_back(q);
                if (i >= path.size()) return false;
                if (path[i] == ',') {
                    ++i;
                    continue;
                }
                if (path[i] == ')') {
                    ++i;
                    break;
                }
                return false;
            }
        }
        out.push_back(std::move(seg));
        if (i < path.size()) {
            if (path[i] != '.') return false;
            ++i;
            if (i >= path.size()) return false;
        }
    }
    return !out.empty();
}

bool ParseInt(const std::string& s, int& v)
{
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

KT_Containable* Accessor(KT_Containable* obj, const std::string& name)
{
    if (auto* v = dynamic_cast<KT_Variable*>(obj)) {
        if (name == "SPEC") return &v->SPEC();
        if (name == "LOWER") return &v->LOWER();
        if (name == "UPPER") return &v->UPPER();
        if (name == "SCALE") return &v->SCALE();
        if (name == "VALUE") return &v->VALUE();
        if (name == "RECORD") return &v->RECORD();
        if (name == "ISMATCHED") return &v->ISMATCHED();
        if (name == "DERIVATIVE") return &v->DERIVATIVE();
        if (name == "ISCONNECTED") return &v->ISCONNECTED();
    }
    if (name == "ISCONNECTED")
        if (auto* port = dynamic_cast<KT_PortType*>(obj)) return &port->ISCONNECTED();
    if (name == "VALUE") {
        if (auto* p = dynamic_cast<KT_REALPARAMETER*>(obj)) return &p->VALUE();
        if (auto* p = dynamic_cast<KT_INTEGERPARAMETER*>(obj)) return &p->VALUE();
        if (auto* p = dynamic_cast<KT_LOGICALPARAMETER*>(obj)) return &p->VALUE();
        if (auto* p = dynamic_cast<KT_STRINGPARAMETER*>(obj)) return &p->VALUE();
    }
    return nullptr;
}

// What a link stands for: a global's or external's target, a slot's object.
KT_Containable* Through(KT_Containable* obj)
{
    if (auto* g = dynamic_cast<KT_GlobalBase*>(obj)) return g->GlobalLink();
    if (auto* e = dynamic_cast<KT_ExternalBase*>(obj)) return e->ExternalLink();
    if (auto* v = dynamic_cast<KT_VirtualBase*>(obj)) return v->VirtualLink();
    return obj;
}

// The structure a reference designates by its text (not its dummy); anything else as it is.
KT_Containable* Designated(KT_Containable* obj)
{
    auto* ref = dynamic_cast<KT_GlobalStructureRefBase*>(Through(obj));
    if (!ref) return obj;
    const char* name = ref->Raw().String();
    KT_StructureType* found = name && *name ? FindStructure(name) : nullptr;
    return found && ref->CheckCompatibleStructureType(found) ? found : nullptr;
}

}  // namespace

std::string PathOf(const KT_Containable* obj, const KT_Containable* model)
{
    if (!obj) return "<null>";
    if (obj == model) return "";
    const KT_Containable* owner = obj->Owner();
    if (dynamic_cast<const KT_Derivative*>(obj)) return "$" + PathOf(owner, model);
    // A slot stands for the object bound to it: LENGTH, not LENGTH.LENGTH.
    auto slot = [](const KT_Containable* o) { return dynamic_cast<const KT_VirtualBase*>(o) != nullptr; };
    std::string self;
    if (obj->IsElement()) {
        const KT_Containable* array = owner;
        owner = array ? array->Owner() : nullptr;
        // An array in a slot is named by the slot, whether the slot made it or was given it.
        const bool inSlot = owner && owner != model && slot(owner);
        self = std::string(inSlot ? owner->Name() : array ? array->Name() : "?") + IndexList(obj->Indices());
        if (inSlot) owner = owner->Owner();
    } else if (owner && owner != model && slot(owner)) {
        return PathOf(owner, model);
    } else {
        self = obj->Name();
    }
    if (!owner || owner == model) return self;
    return PathOf(owner, model) + "." + self;
}

std::string FormatReal(double v)
{
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, p);
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

std::string FormatValue(const XRValue& v)
{
    switch (v.ValueType()) {
    case XRValue::TBool: return v.Logical() ? "true" : "false";
    case XRValue::TInteger:
    case XRValue::TSpec: return std::to_string(v.Integer());
    case XRValue::TReal: return FormatReal(v.Real());
    case XRValue::TText: return "\"" + std::string(v.String()) + "\"";
    default: break;
    }
    if (v.IsSet()) {
        std::string s = "{";
        for (int i = 0; i < v.SetSize(); ++i) {
            if (i) s += ",";
            s += v.ValueType() == XRValue::TIntSet ? std::to_string(v.Integer(i)) : std::string(v.String(i));
        }
        return s + "}";
    }
    return "-";
}

KT_Containable* Run::Resolve(const std::string& path, std::string& error) const
{
    bool missing = false;
    return Resolve(path, error, missing);
}

KT_Containable* Run::Resolve(const std::string& path, std::string& error, bool& missing, const Route* pinned, Route* met) const
{
    missing = false;
    // "$X", as the listing writes a time derivative.
    if (!path.empty() && path[0] == '$') {
        KT_Containable* var = Resolve(path.substr(1), error, missing, pinned, met);
        auto* v = dynamic_cast<KT_Variable*>(var ? Through(var) : nullptr);
        if (!v) {
            if (var) error = "not a variable: " + path;
            return nullptr;
        }
        return &v->DERIVATIVE();
    }
    Quiet quiet;
    std::vector<Segment> segs;
    if (!ParsePath(path, segs)) {
        error = "malformed path: " + path;
        return nullptr;
    }
    KT_Containable* cur = m_model;
    for (size_t s = 0; s < segs.size(); ++s) {
        const Segment& seg = segs[s];
        KT_Containable* next = nullptr;
        if (KT_Container* c = cur ? cur->AsContainer() : nullptr) next = c->FindProperty(seg.name.c_str());
        if (!next && s == 0) next = FindGlobal(seg.name.c_str());
        if (!next && s == 0) next = FindStructure(seg.name.c_str());
        if (!next && cur && seg.indices.empty()) next = Accessor(cur, seg.name);
        // A path goes on through a structure reference into the structure it designates; while
        // it designates none (its dummy stands in), the path waits like any other.
        if (next && s + 1 < segs.size() && seg.indices.empty()) {
            KT_Containable* pin = pinned && s < pinned->size() ? (*pinned)[s] : nullptr;
            KT_Containable* into = pin ? pin : Designated(next);
            if (met && into != next) {
                met->resize(segs.size());
                (*met)[s] = into;
            }
            next = into;
        }
        if (!next) {
            error = "unknown item: " + path;
            missing = true;
            return nullptr;
        }
        // A link stands for its target whenever the path goes on or indexes it.
        if (s + 1 < segs.size() || !seg.indices.empty()) next = Through(next);
        if (!seg.indices.empty()) {
            KT_Matrix* m = next ? next->AsMatrix() : nullptr;
            if (!m) {
                error = "not an array: " + path;
                return nullptr;
            }
            std::vector<KT_Index> idx(seg.indices.size());
            std::vector<size_t> numeric;
            for (size_t k = 0; k < seg.indices.size(); ++k) {
                idx[k].s = seg.indices[k];
                int n = 0;
                idx[k].isString = seg.quoted[k] || !ParseInt(seg.indices[k], n);
                idx[k].i = n;
                if (!idx[k].isString) numeric.push_back(k);
            }
            KT_Type* e = m->FindIndexed(idx.data(), static_cast<int>(idx.size()));
            if (!e && !numeric.empty()) {
                // Digits can name string elements too ("1" in a set of names).
                for (size_t k : numeric) idx[k].isString = true;
                e = m->FindIndexed(idx.data(), static_cast<int>(idx.size()));
            }
            if (!e) {
                error = "unknown item: " + path;
                missing = true;
                return nullptr;
            }
            next = e;
        }
        cur = next;
    }
    if (!cur) {
        error = "unknown item: " + path;
        missing = true;
    }
    return cur;
}

namespace {

// The property a value goes to: a link's target, the owner of a VALUE() accessor.
KT_VarParamProp* ValueTarget(KT_Containable* obj)
{
    obj = Through(obj);
    if (auto* vp = dynamic_cast<KT_ValueProp*>(obj)) obj = vp->Owner();
    return dynamic_cast<KT_VarParamProp*>(obj);
}


std::string Unquoted(const std::string& s)
{
    return s.size() >= 2 && s.front() == '"' && s.back() == '"' ? s.substr(1, s.size() - 2) : s;
}

// The members of a set literal inside its braces, each trimmed of the blanks around it and then
// of its quotes; a blank body is the empty set. false when a member is empty.
bool SplitMembers(const std::string& body, std::vector<std::string>& members)
{
    members.clear();
    if (Trimmed(body).empty()) return true;
    for (size_t i = 0;;) {
        const size_t j = body.find(',', i);
        std::string member = Unquoted(Trimmed(body.substr(i, j == std::string::npos ? std::string::npos : j - i)));
        if (member.empty()) return false;
        members.push_back(std::move(member));
        if (j == std::string::npos) return true;
        i = j + 1;
    }
}

// A set literal, braces and all, as a set of names or of integers. false (and error, which
// what names) for an empty member or an integer that does not read.
bool ReadSetLiteral(const std::string& literal, bool integers, const std::string& what, XRValue& out, std::string& error)
{
    std::vector<std::string> members;
    if (!SplitMembers(literal.substr(1, literal.size() - 2), members)) {
        error = "empty member in the set for " + what + ": " + literal;
        return false;
    }
    if (integers) {
        std::string items;
        for (const std::string& m : members) items += (items.empty() ? "" : ",") + m;
        if (ReadIntSet(items, out)) return true;
        error = "malformed value for " + what + ": " + literal;
        return false;
    }
    XRValue set = KT_StrSetValue("");
    for (const std::string& m : members) set += m.c_str();
    out = set;
    return true;
}

bool Braced(const std::string& t) { return t.size() >= 2 && t.front() == '{' && t.back() == '}'; }

bool SetText(KT_VarParamProp* prop, const std::string& path, const std::string& text, bool lock, std::string& error)
{
    const std::string t = Unquoted(Trimmed(text));
    XRValue v;
    const XRValue& now = prop->Raw();
    auto bad = [&] {
        error = "malformed value for " + path + ": " + text;
        return false;
    };
    if (KT_Matrix* array = prop->AsMatrix()) {
        const std::string element = array->ElementCount() > 0 ? IndexList(array->ElementAt(0)->Indices()) : "(INDEX)";
        error = path + " is an array: a value goes to one of its elements, as " + path + element + "=" + t;
        return false;
    }
    switch (now.ValueType()) {
    case XRValue::TReal: {
        double d;
        if (!ReadReal(t, d)) return bad();
        v = XRValue(d);
        break;
    }
    case XRValue::TInteger:
    case XRValue::TSpec: {
        int i;
        if (!ReadInteger(t, i)) return bad();
        v = now.ValueType() == XRValue::TSpec ? XRValue(KT_SpecType{i}) : XRValue(i);
        break;
    }
    case XRValue::TBool:
        if (t == "true" || t == "1") v = XRValue(true);
        else if (t == "false" || t == "0") v = XRValue(false);
        else return bad();
        break;
    // A text is the model's to compare: kept as given, blanks and all (the host trims what a user types).
    case XRValue::TText: v = XRValue(Unquoted(text).c_str()); break;
    default:
        if (!now.IsSet()) return bad();
        if (!Braced(t)) {
            error = path + " is a set, written in braces: " + path + "={" + t + "}";
            return false;
        }
        if (!ReadSetLiteral(t, now.ValueType() == XRValue::TIntSet, path, v, error)) return false;
        break;
    }
    prop->SetRaw(v);
    if (lock) prop->Lock(true);
    return true;
}

// A current value (--value) is a number: a text, an option or a set is a user's setting.
bool TakesNumber(const KT_VarParamProp* prop)
{
    const XRValue& now = prop->Raw();
    return now.ValueType() != XRValue::TText && !now.IsSet();
}

}  // namespace

std::string Trimmed(const std::string& s)
{
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

KT_VarParamProp* ValueTargetOf(KT_Containable* obj) { return obj ? ValueTarget(obj) : nullptr; }

const KT_Containable* ValueItemOf(const KT_Containable* obj)
{
    if (auto* v = dynamic_cast<const KT_ValueProp*>(obj)) return v->Owner();
    return obj;
}

bool ReadOptionSet(const std::string& name, const std::string& text, XRValue& set, std::string& error)
{
    const std::string t = Trimmed(text);
    if (Braced(t)) return ReadSetLiteral(t, false, "the list option " + name, set, error);
    const std::string member = Unquoted(t);
    if (member.empty()) {
        error = "malformed value for the list option " + name + ": " + text;
        return false;
    }
    set = KT_StrSetValue("");
    set += member.c_str();
    return true;
}

bool Run::SetValue(const std::string& path, const std::string& text, bool lock, std::string& error)
{
    KT_Containable* obj = Resolve(path, error);
    if (!obj) return false;
    KT_VarParamProp* prop = ValueTarget(obj);
    if (!prop) {
        error = "not a value: " + path;
        return false;
    }
    return SetText(prop, path, text, lock, error);
}

bool Run::ApplyUserValues(bool& applied, std::string& error)
{
    applied = false;
    for (size_t k = 0; k < m_userValues.size(); ++k) {
        UserValue& u = m_userValues[k];
        if (u.done) continue;
        bool missing = false;
        Route route;
        KT_Containable* obj = Resolve(u.path, error, missing, &u.route, &route);
        // A path that waits goes on into what its references designated at its turn.
        if (obj || !u.tried) u.route = std::move(route);
        u.tried = true;
        if (!obj && missing) continue;
        // A text that does not read is the user's mistake; what a path reaches may be what the
        // allocator left of it (a global it could not make is no value).
        auto mistake = [&] {
            m_malformed = true;
            return false;
        };
        if (!obj) return error.rfind("malformed path: ", 0) == 0 ? mistake() : false;
        KT_VarParamProp* prop = ValueTarget(obj);
        if (!prop) {
            error = "not a value: " + u.path;
            return false;
        }
        if (!u.lock && !TakesNumber(prop) && !prop->AsMatrix()) {
            error = "--value " + u.path + "=" + u.text + ": " + u.path + " holds a " +
                    (prop->Raw().IsSet() ? "set" : "text") + ", --value a number (texts, options and sets are given with --set)";
            return mistake();
        }
        if (!SetText(prop, u.path, u.text, u.lock, error)) return mistake();
        u.done = true;
        u.held = prop->Raw();
        applied = true;
        // Values given after this one and set while it waited for its path still come after it.
        for (size_t j = k + 1; j < m_userValues.size(); ++j) {
            const UserValue& later = m_userValues[j];
            if (later.done && UserTarget(later) == prop) SetText(prop, later.path, later.text, later.lock, error);
        }
    }
    error.clear();
    return true;
}


namespace {

// A decimal number split into its digits and the power of ten of the last one:
// [blanks][sign]digits[.digits][(e|E)[sign]digits], with at least one digit and nothing after.
struct Decimal {
    bool negative = false;
    std::string digits;
    long long exponent = 0;
};

bool SplitDecimal(const std::string& s, Decimal& d)
{
    const size_t n = s.size();
    size_t i = 0;
    auto digit = [&](size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
    while (digit(i)) d.digits += s[i++];
    if (i < n && s[i] == '.') {
        ++i;
        for (; digit(i); --d.exponent) d.digits += s[i++];
    }
    if (d.digits.empty()) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
        if (!digit(i)) return false;
        // Held short of overflow: past this every number is out of range or zero anyway.
        long long e = 0;
        while (digit(i)) e = std::min(e * 10 + (s[i++] - '0'), 1000000000LL);
        d.exponent += minus ? -e : e;
    }
    return i == n;
}

// The words a listing writes for a real that is not finite, signed or not, in any case.
bool NonFiniteWord(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::string word = s.substr(i);
    for (const char* w : {"inf", "infinity", "nan"})
        if (XRValue::CompareCI(word.c_str(), w) == 0) return true;
    return false;
}

// A set that would pass the size ceiling: it holds nothing and is refused wherever it is given.
struct RefusedIntSet : KT_SetValue {
    explicit RefusedIntSet(long long wanted)
    {
        m_type = TIntSet;
        Oversize(wanted);
    }
};

}  // namespace

bool ReadReal(const std::string& given, double& v)
{
    const std::string text = Trimmed(given);
    Decimal d;
    if (!SplitDecimal(text, d) && !NonFiniteWord(text)) return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtod(text.c_str(), &end);
    // Underflow is a value all the same (subnormal, or zero); only overflow is out of range.
    return end == text.c_str() + text.size() && (errno == 0 || (errno == ERANGE && std::isfinite(v)));
}

bool ReadInteger(const std::string& given, int& v)
{
    Decimal d;
    if (!SplitDecimal(Trimmed(given), d)) return false;
    // Exactly, not through a double: the significant digits times a power of ten.
    const size_t first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        v = 0;
        return true;
    }
    const size_t last = d.digits.find_last_not_of('0');
    const long long exponent = d.exponent + static_cast<long long>(d.digits.size() - 1 - last);
    const long long figures = static_cast<long long>(last - first + 1);
    // A fraction left over, or more than ten figures: not an integer in range.
    if (exponent < 0 || figures + exponent > 10) return false;
    long long n = 0;
    for (size_t k = first; k <= last; ++k) n = n * 10 + (d.digits[k] - '0');
    for (long long k = 0; k < exponent; ++k) n *= 10;
    if (d.negative) n = -n;
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    v = static_cast<int>(n);
    return true;
}

bool ReadIntSet(const std::string& items, XRValue& set)
{
    std::vector<std::pair<long long, long long>> ranges;
    size_t i = 0;
    while (i < items.size()) {
        size_t j = items.find(',', i);
        std::string item = items.substr(i, j == std::string::npos ? std::string::npos : j - i);
        if (item.size() >= 2 && item.front() == '"' && item.back() == '"') item = item.substr(1, item.size() - 2);
        size_t colon = item.find(':');
        int lo = 0, hi = 0;
        if (colon == std::string::npos) {
            if (!ReadInteger(item, lo)) return false;
            hi = lo;
        } else if (!ReadInteger(item.substr(0, colon), lo) || !ReadInteger(item.substr(colon + 1), hi)) {
            return false;
        }
        if (lo <= hi) ranges.emplace_back(lo, hi);
        if (j == std::string::npos) break;
        i = j + 1;
    }
    // Ranges in order, overlapping and adjacent ones joined: the count is exact (at most 2^32, no
    // overflow in 64 bits) before a single element is made, and the set is then built in one go.
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<long long, long long>> joined;
    for (const auto& r : ranges) {
        if (!joined.empty() && r.first <= joined.back().second + 1) joined.back().second = std::max(joined.back().second, r.second);
        else joined.push_back(r);
    }
    long long count = 0;
    for (const auto& r : joined) count += r.second - r.first + 1;
    if (count > kt::SizeCeiling()) {
        set = RefusedIntSet(count);
        return true;
    }
    KT_IntSetValue built(1, 0);
    for (const auto& r : joined) built += KT_IntSetValue(static_cast<int>(r.first), static_cast<int>(r.second));
    set = built;
    return true;
}

}  // namespace kt::sim
