#include "ktsim.h"
#include "sim_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <new>
#include <unordered_set>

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
    if (HoldsControl(path)) return false;
    // Blanks around an index member are no part of it, as in a set: COEF( "A", 1 ) is COEF("A",1).
    auto blanks = [&](size_t& i) {
        while (i < path.size() && path[i] == ' ') ++i;
    };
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
                blanks(i);
                if (i < path.size() && path[i] == '"') {
                    q = true;
                    ++i;
                    while (i < path.size() && path[i] != '"') idx += path[i++];
                    if (i >= path.size()) return false;
                    ++i;
                    blanks(i);
                } else {
                    while (i < path.size() && path[i] != ',' && path[i] != ')') idx += path[i++];
                    idx = Trimmed(idx);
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

// A property's accessors, by name in any letter case, as the runtime's own look-ups compare names.
KT_Containable* Accessor(KT_Containable* obj, const std::string& given)
{
    const char* name = given.c_str();
    auto is = [&](const char* accessor) { return XRValue::CompareCI(name, accessor) == 0; };
    if (auto* v = dynamic_cast<KT_Variable*>(obj)) {
        if (is("SPEC")) return &v->SPEC();
        if (is("LOWER")) return &v->LOWER();
        if (is("UPPER")) return &v->UPPER();
        if (is("SCALE")) return &v->SCALE();
        if (is("VALUE")) return &v->VALUE();
        if (is("RECORD")) return &v->RECORD();
        if (is("ISMATCHED")) return &v->ISMATCHED();
        if (is("DERIVATIVE")) return &v->DERIVATIVE();
        if (is("ISCONNECTED")) return &v->ISCONNECTED();
    }
    if (is("ISCONNECTED"))
        if (auto* port = dynamic_cast<KT_PortType*>(obj)) return &port->ISCONNECTED();
    if (is("VALUE")) {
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
    return obj ? kt::PathBelow(obj, model) : "<null>";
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
        error = "malformed path: " + Shown(path);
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

// What keeps a member out of a set: the listing writes a set's members bare, between commas and
// braces, and could not give such a one back. Empty when the member may stand. A name's blanks at
// its ends (only quotes can keep them) would be read back as no part of it; an integer's are not.
std::string MemberFault(const std::string& member, bool name)
{
    if (member.empty()) return "empty member";
    if (const char* fault = UnlistedBy(member)) return std::string("a member holds ") + fault;
    if (member.find(',') != std::string::npos) return "a member holds a comma";
    if (member.find_first_of("{}") != std::string::npos) return "a member holds a brace";
    if (name && Trimmed(member).size() != member.size()) return "a member begins or ends with a blank";
    return "";
}

// The members of a set literal inside its braces, split at the commas outside double quotes, each
// trimmed of the blanks around it and then of its quotes: a quoted member is one member. A blank
// body is the empty set. false (and error, which what names) for a member that may not stand, and
// for a name given twice in any letter case, as the runtime's sets would merge the two.
bool SplitMembers(const std::string& literal, bool names, const std::string& what, std::vector<std::string>& members,
                  std::string& error)
{
    members.clear();
    const std::string body = literal.substr(1, literal.size() - 2);
    if (Trimmed(body).empty()) return true;
    for (size_t i = 0;;) {
        size_t j = i;
        for (bool quoted = false; j < body.size() && (quoted || body[j] != ','); ++j)
            if (body[j] == '"') quoted = !quoted;
        std::string member = Unquoted(Trimmed(body.substr(i, j - i)));
        if (const std::string fault = MemberFault(member, names); !fault.empty()) {
            error = fault + " in the set for " + what + ": " + Shown(literal);
            return false;
        }
        if (names) {
            auto same = std::find_if(members.begin(), members.end(), [&](const std::string& m) { return SameName(m, member); });
            if (same != members.end()) {
                error = "member given twice in the set for " + what + ": " + *same + (*same == member ? "" : " and " + member);
                return false;
            }
        }
        members.push_back(std::move(member));
        if (j >= body.size()) return true;
        i = j + 1;
    }
}

// A set literal, braces and all, as a set of names or of integers. false (and error, which
// what names) for a member that may not stand or an integer that does not read.
bool ReadSetLiteral(const std::string& literal, bool integers, const std::string& what, XRValue& out, std::string& error)
{
    std::vector<std::string> members;
    if (!SplitMembers(literal, !integers, what, members, error)) return false;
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

// Where a set that words follow ends: its first closing brace outside quotes, when a word follows
// it (after a blank, or where the text does not end at a brace); npos for a set that is all the
// text, or half of one.
size_t SetEnd(const std::string& t)
{
    if (t.empty() || t.front() != '{') return std::string::npos;
    size_t c = 1;
    for (bool quoted = false; c < t.size() && (quoted || t[c] != '}'); ++c)
        if (t[c] == '"') quoted = !quoted;
    if (c + 1 >= t.size()) return std::string::npos;
    return std::isspace(static_cast<unsigned char>(t[c + 1])) || t.back() != '}' ? c : std::string::npos;
}

// A set given without its braces, or with one of them, shown in the form it takes; mended, where
// given, gets that form under option, as the shell hands it on.
std::string BracesMissing(const std::string& what, const std::string& name, const std::string& t, const char* option,
                          std::vector<std::string>* mended)
{
    const bool opens = !t.empty() && t.front() == '{', closes = !t.empty() && t.back() == '}';
    const std::string set = opens && !closes ? t + "}" : closes && !opens ? "{" + t : "{" + t + "}";
    // A form the host would refuse in turn is no hint: what it would refuse that for is told.
    std::vector<std::string> members;
    if (std::string refused; !SplitMembers(set, false, what, members, refused)) return refused;
    if (mended) *mended = {option, name + "=" + set};
    const std::string form = ShellWord(name + "=" + Shown(set));
    if (opens && !closes) return "closing brace missing in the set for " + what + ": " + form;
    if (closes && !opens) return "opening brace missing in the set for " + what + ": " + form;
    return what + " is a set, written in braces: " + form;
}

// A logical as a user may write it, in any letter case: true or false, yes or no, or the
// integers 1 and 0 in any form an integer takes (1.0).
bool ReadLogical(const std::string& t, bool& b)
{
    if (SameName(t, "true") || SameName(t, "yes")) b = true;
    else if (SameName(t, "false") || SameName(t, "no")) b = false;
    else if (int n = -1; ReadInteger(t, n) && (n == 0 || n == 1)) b = n == 1;
    else return false;
    return true;
}

// The first item of a model that takes a number: a variable, else a number parameter.
const KT_Containable* FirstNumberItem(KT_Containable* model)
{
    KT_Container* c = model ? model->AsContainer() : nullptr;
    if (!c) return nullptr;
    for (KT_Containable* p : c->Properties())
        if (dynamic_cast<KT_Variable*>(p) && !p->AsMatrix()) return p;
    for (KT_Containable* p : c->Properties())
        if ((dynamic_cast<KT_REALPARAMETER*>(p) || dynamic_cast<KT_INTEGERPARAMETER*>(p)) && !p->AsMatrix()) return p;
    return nullptr;
}

bool TakesNumber(const KT_VarParamProp* prop);
bool ReadText(KT_VarParamProp* prop, const std::string& path, const std::string& text, XRValue& v, std::string& error,
              std::vector<std::string>* mended = nullptr);

// A value a user gave, as a hint is to show it: every form a hint shows is one the host takes with
// it. lock tells --set from --value, which takes a number only. filledBy names the values the user
// gives that fill a set no user gives (a model's own index set); nothing where none can be told.
// mended, where given, gets the form a hint shows, as the shell hands it on.
struct Given {
    std::string text;
    bool lock = true;
    std::function<std::vector<std::string>(const KT_Set*)> filledBy;
    std::vector<std::string>* mended = nullptr;
    // The value as a hint writes it: trimmed, its quotes dropped, on one line.
    std::string shown() const { return Shown(Unquoted(Trimmed(text))); }
};

// Whether the item a path reaches takes the value given, as --set or --value would set it.
bool Takes(KT_Containable* obj, const std::string& path, const Given& g)
{
    KT_VarParamProp* prop = obj ? ValueTarget(obj) : nullptr;
    if (!prop || prop->AsMatrix() || (!g.lock && !TakesNumber(prop))) return false;
    XRValue v;
    std::string error;
    return ReadText(prop, path, g.text, v, error);
}

// PATH=VALUE as a hint shows it: one word for the shell.
std::string Form(const std::string& path, const Given& g)
{
    if (g.mended) *g.mended = {g.lock ? "--set" : "--value", path + "=" + Unquoted(Trimmed(g.text))};
    return ShellWord(path + "=" + g.shown());
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string out;
    for (size_t k = 0; k < names.size(); ++k) out += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
    return out;
}

// A value given to a whole array: the form that takes, with the array's first element as the
// listing writes it, or, while it has none, the sets whose members would make them; a set no
// user gives by the values that fill it, where they can be told.
std::string WholeArray(KT_Matrix* array, const KT_Containable* model, const std::string& path, const Given& g)
{
    if (array->ElementCount() == 0) {
        std::vector<std::string> empty, told;
        bool filled = false;
        for (const KT_Set* set : array->DimensionSets())
            if (set && set->Raw().SetSize() == 0) {
                const std::vector<std::string> by = g.filledBy ? g.filledBy(set) : std::vector<std::string>();
                empty.push_back(PathOf(set, model));
                told.push_back(empty.back() + (by.empty() ? ", which is empty"
                                                          : ", which " + Listed(by) + (by.size() == 1 ? " leaves" : " leave") + " empty"));
                filled = filled || !by.empty();
            }
        if (empty.empty()) return path + " is an array with no element";
        std::string sets;
        if (filled)
            for (size_t k = 0; k < told.size(); ++k) sets += (k ? ", and " : "") + told[k];
        else
            sets = Listed(empty) + (empty.size() == 1 ? ", which is empty" : ", which are empty");
        return path + " is an array with no element: its elements are made over " + sets;
    }
    KT_Type* first = array->ElementAt(0);
    const std::string element = path + IndexList(first->Indices());
    if (auto* m = dynamic_cast<KT_ModelType*>(first)) {
        const std::string kind = std::string("an array of ") + m->KindWord() + "s";
        const KT_Containable* item = FirstNumberItem(m);
        const std::string member = item ? element + "." + item->Name() : "";
        if (item && Takes(const_cast<KT_Containable*>(item), member, g))
            return path + " is " + kind + ": a value goes to an item of one of its elements, as " + Form(member, g);
        return path + " is " + kind + ": a value goes to an item of one of its elements, such as " + element;
    }
    if (!Takes(first, element, g)) return path + " is an array: a value goes to one of its elements, such as " + element;
    return path + " is an array: a value goes to one of its elements, as " + Form(element, g);
}

// Defined with the number grammar below.
int PastRealRange(const std::string& text);

bool ReadText(KT_VarParamProp* prop, const std::string& path, const std::string& text, XRValue& v, std::string& error,
              std::vector<std::string>* mended)
{
    const std::string t = Unquoted(Trimmed(text));
    const XRValue& now = prop->Raw();
    auto bad = [&](const std::string& hint = "") {
        error = "malformed value for " + path + ": " + Shown(text) + hint;
        return false;
    };
    // A number with its unit written after it, as a user reads it off a data sheet. The host
    // knows no item's unit, so the hint names no number: T=300 for 300K would be read as 300 °C
    // without a word. A count has no unit: a fraction, or a number with letters after it, is a
    // count mistyped.
    auto number = [&](bool integer) {
        // A set's braces: the value is one number, whatever the shell made of a set.
        if (!t.empty() && t.front() == '{')
            return bad(" (" + path + (integer ? " is an integer" : " is a real") + " and takes no set)");
        double r = 0;
        const bool fraction = ReadReal(t, r) && std::isfinite(r) && r != std::floor(r);
        if (integer) return bad(fraction || NumberWithUnit(t) ? " (" + path + " is an integer)" : "");
        return bad(NumberWithUnit(t) ? " (" + UnitNote(path) + ")" : "");
    };
    switch (now.ValueType()) {
    case XRValue::TReal: {
        double d;
        if (const int past = PastRealRange(t)) {
            const bool negative = past < 0;
            const double largest = std::numeric_limits<double>::max();
            error = "value out of range for " + path + ": " + Shown(text) + " (the " + (negative ? "least" : "largest") +
                    " finite real is " + FormatReal(negative ? -largest : largest) + "; an infinite one is written " +
                    (negative ? "-inf" : "inf") + ")";
            return false;
        }
        if (!ReadReal(t, d)) return number(false);
        v = XRValue(d);
        break;
    }
    case XRValue::TInteger:
    case XRValue::TSpec: {
        int i;
        if (!ReadInteger(t, i)) return number(true);
        v = now.ValueType() == XRValue::TSpec ? XRValue(KT_SpecType{i}) : XRValue(i);
        break;
    }
    case XRValue::TBool: {
        bool b = false;
        if (!ReadLogical(t, b)) return bad(" (a logical is true, false, yes, no, 1 or 0)");
        v = XRValue(b);
        break;
    }
    // A text is the model's to compare: kept as given, blanks and all (the host trims what a user
    // types), but for a character the listing's quoted text could not give back.
    case XRValue::TText: {
        const std::string given = Unquoted(text);
        if (const char* fault = UnlistedBy(given)) {
            error = std::string("a text holds ") + fault + " in the value for " + path + ": " + Shown(text);
            return false;
        }
        v = XRValue(given.c_str());
        break;
    }
    default:
        if (!now.IsSet()) return bad();
        if (const size_t end = SetEnd(t); end != std::string::npos) {
            error = SetEndsAtBrace("--set", path, path + "=" + t.substr(0, end + 1), t.substr(end + 1), mended);
            return false;
        }
        if (!Braced(t)) {
            error = BracesMissing(path, path, t, "--set", mended);
            return false;
        }
        if (!ReadSetLiteral(t, now.ValueType() == XRValue::TIntSet, path, v, error)) return false;
        break;
    }
    return true;
}

bool SetText(KT_VarParamProp* prop, const KT_Containable* model, const std::string& path, const std::string& text, bool lock,
             std::string& error, std::vector<std::string>* mended = nullptr)
{
    if (KT_Matrix* array = prop->AsMatrix()) {
        error = WholeArray(array, model, path, Given{text, lock, {}, mended});
        return false;
    }
    XRValue v;
    if (!ReadText(prop, path, text, v, error, mended)) return false;
    // The value is its own origin, written as the user gave it: what is built from it names it.
    prop->SetRaw(v, kt::UserOrigin(path + "=" + text));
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

std::vector<std::string> Words(const std::string& text, const char* separators)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const size_t b = text.find_first_not_of(separators, i);
        if (b == std::string::npos) break;
        const size_t e = std::min(text.find_first_of(separators, b), text.size());
        out.push_back(text.substr(b, e - b));
        i = e;
    }
    return out;
}

bool SameName(const std::string& a, const std::string& b) { return XRValue::CompareCI(a.c_str(), b.c_str()) == 0; }

std::string IndexPattern(const std::string& word)
{
    std::string out;
    int depth = 0;
    bool quoted = false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if (depth == 0) {
            if (c == '=') return out + word.substr(i);
            out += c;
            if (c == '(') depth = 1;
        } else if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            out += c;
        }
    }
    return out;
}

std::string FirstFew(const std::vector<std::string>& words, const char* between)
{
    std::string out;
    for (size_t i = 0; i < words.size() && i < kNamedFew; ++i) out += (i == 0 ? "" : between) + words[i];
    if (words.size() > kNamedFew) out += " and " + std::to_string(words.size() - kNamedFew) + " more";
    return out;
}

bool GivenTo(const std::string& given, const std::string& path)
{
    return given.size() > path.size() && given[path.size()] == '=' && SameName(given.substr(0, path.size()), path);
}

bool HoldsControl(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; });
}

const char* UnlistedBy(const std::string& s)
{
    return HoldsControl(s) ? "a control character" : s.find('"') != std::string::npos ? "a double quote" : nullptr;
}

std::string Shown(const std::string& s)
{
    if (!HoldsControl(s)) return s;
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::iscntrl(u)) out += c;
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[u >> 4];
            out += digits[u & 15];
        }
    }
    return out;
}

KT_VarParamProp* ValueTargetOf(KT_Containable* obj) { return obj ? ValueTarget(obj) : nullptr; }

const KT_Containable* ValueItemOf(const KT_Containable* obj)
{
    if (auto* v = dynamic_cast<const KT_ValueProp*>(obj)) return v->Owner();
    return obj;
}

bool ReadOptionSet(const std::string& name, const std::string& text, XRValue& set, std::string& error, std::vector<std::string>* mended)
{
    const std::string t = Trimmed(text);
    const std::string what = "the list option " + name;
    if (const size_t end = SetEnd(t); end != std::string::npos) {
        error = SetEndsAtBrace("--list-option", what, name + "=" + t.substr(0, end + 1), t.substr(end + 1), mended);
        return false;
    }
    if (Braced(t)) return ReadSetLiteral(t, false, what, set, error);
    // A bare text is the set of that one member, read as a set's member is; one that reads as
    // several, or as half a set, is shown in the braced form, as --set shows it.
    const std::string member = Unquoted(t);
    if (member.empty()) {
        error = "malformed value for " + what + ": " + Shown(text);
        return false;
    }
    const bool quoted = member.size() != t.size();
    if (!quoted && (t.find(',') != std::string::npos || t.front() == '{' || t.back() == '}')) {
        error = BracesMissing(what, name, t, "--list-option", mended);
        return false;
    }
    if (const std::string fault = MemberFault(member, true); !fault.empty()) {
        error = fault + " in the set for " + what + ": " + Shown(t);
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
    return SetText(prop, m_model, path, text, lock, error);
}

namespace {

// A segment as the listing writes it, so that a path rebuilt from segments reads back the same.
std::string Written(const Segment& seg)
{
    if (seg.indices.empty()) return seg.name;
    std::string s = seg.name + "(";
    for (size_t k = 0; k < seg.indices.size(); ++k)
        s += (k ? "," : "") + (seg.quoted[k] ? "\"" + seg.indices[k] + "\"" : seg.indices[k]);
    return s + ")";
}

// A set's members as a set literal, short where it is long: integers in ranges (`{1:500}`), and
// past a few items the first ones and the last (`{C1,C2,C3,C4,...,C10}`).
std::string Members(const XRValue& set)
{
    std::vector<std::string> items;
    const int n = set.SetSize();
    if (set.ValueType() == XRValue::TIntSet) {
        for (int i = 0; i < n;) {
            int j = i;
            while (j + 1 < n && set.Integer(j + 1) == set.Integer(j) + 1) ++j;
            items.push_back(std::to_string(set.Integer(i)) + (j > i ? ":" + std::to_string(set.Integer(j)) : ""));
            i = j + 1;
        }
    } else {
        for (int i = 0; i < n; ++i) items.push_back(set.String(i));
    }
    const size_t kShown = 6;
    std::string s = "{";
    for (size_t k = 0; k < items.size(); ++k) {
        if (items.size() > kShown && k == kShown - 2) {
            s += ",...," + items.back();
            break;
        }
        s += (k ? "," : "") + items[k];
    }
    return s + "}";
}

bool HoldsMember(const XRValue& set, const std::string& member)
{
    if (set.ValueType() != XRValue::TIntSet) return (set >= member.c_str()) != 0;
    int n = 0;
    return ParseInt(member, n) && (set >= n) != 0;
}

// Whether the allocator refused what an item was to hold, as the journal says.
bool Refused(const KT_Containable* item)
{
    for (const Event& e : GetJournal().events)
        if (e.kind == Event::Missing && e.obj == item && e.refusal()) return true;
    return false;
}

// Why a path names no element, where it names an element of an array that is not there: the sets
// the array is over, with their members, and an element it has, the nearest to the one given
// (prefixed with a blank and in parentheses), where it takes the value given; empty where the path
// names no array. resolve finds a path as the run does, null where it finds nothing.
std::string MissingElement(const std::string& path, const Given& g, const KT_Containable* model,
                           const std::function<KT_Containable*(const std::string&)>& resolve)
{
    std::vector<Segment> segs;
    if (!ParsePath(path, segs)) return "";
    std::string prefix;  // the segments before the one looked at, each with its dot
    for (size_t s = 0; s < segs.size(); ++s) {
        const std::string head = prefix, item = head + segs[s].name;
        prefix += Written(segs[s]) + ".";
        if (segs[s].indices.empty() || resolve(prefix.substr(0, prefix.size() - 1))) continue;
        // The first element that is not there: of an array, or the path names no array.
        KT_Containable* found = resolve(item);
        KT_Matrix* array = found ? Through(found)->AsMatrix() : nullptr;
        if (!array) return "";
        const std::vector<KT_Set*>& dims = array->DimensionSets();
        // An array or a set refused at the ceiling is named by its refusal, and holds nothing to show.
        if (Refused(array)) return "";
        for (const KT_Set* set : dims)
            if (!set || set->Raw().Oversized() || Refused(set)) return "";
        if (array->ElementCount() == 0) return " (" + WholeArray(array, model, item, g) + ")";
        std::string sets;
        for (size_t k = 0; k < dims.size(); ++k) {
            const bool components = dynamic_cast<const KT_COMPONENTLISTNAME*>(dims[k]) != nullptr;
            sets += std::string(k ? " and " : "") + (components ? "the components" : PathOf(dims[k], model)) + " " +
                    Members(dims[k]->Raw());
        }
        // The element nearest the one given: the members given where the sets hold them.
        Segment nearest = segs[s];
        std::vector<KT_Index> idx(dims.size());
        const bool fits = nearest.indices.size() == dims.size();
        for (size_t k = 0; fits && k < dims.size(); ++k) {
            const XRValue& set = dims[k]->Raw();
            const bool integers = set.ValueType() == XRValue::TIntSet;
            if (!HoldsMember(set, nearest.indices[k]))
                nearest.indices[k] = integers ? std::to_string(set.Integer(0)) : std::string(set.String(0));
            nearest.quoted[k] = !integers;
            idx[k].isString = !integers;
            idx[k].s = nearest.indices[k];
            if (integers) ParseInt(idx[k].s, idx[k].i);
        }
        KT_Type* e = fits ? array->FindIndexed(idx.data(), static_cast<int>(idx.size())) : nullptr;
        std::string element = e ? head + Written(nearest) : item + IndexList(array->ElementAt(0)->Indices());
        for (size_t r = s + 1; r < segs.size(); ++r) element += "." + Written(segs[r]);
        return " (" + item + " is over " + sets + (Takes(resolve(element), element, g) ? ", as " + Form(element, g) : "") + ")";
    }
    return "";
}

// Why a path names no item, where it names no element that is not there: a member of an array
// reached without an element's index is shown through the array's first element (POW.NR as
// POW(1).NR), and a name that the model, sub-model or structure holding it does not have with the
// nearest names it has that take the value given, where one is a slip away. Empty where neither is
// so. resolve as for MissingElement.
std::string ItemHint(const std::string& path, const Given& g, KT_Containable* model,
                     const std::function<KT_Containable*(const std::string&)>& resolve)
{
    std::vector<Segment> segs;
    if (path.empty() || path[0] == '$' || !ParsePath(path, segs)) return "";
    auto from = [&](size_t first) {
        std::string written;
        for (size_t k = first; k < segs.size(); ++k) written += "." + Written(segs[k]);
        return written;
    };
    std::string head;                // the segments before the one looked at
    KT_Containable* holder = model;  // what head reaches
    for (size_t s = 0; s < segs.size(); ++s) {
        const std::string at = (s ? head + "." : "") + Written(segs[s]);
        if (KT_Containable* found = resolve(at)) {
            head = at;
            holder = found;
            continue;
        }
        KT_Containable* target = s && segs[s - 1].indices.empty() ? Through(holder) : nullptr;
        KT_Matrix* array = target ? target->AsMatrix() : nullptr;
        if (array) {
            // What the ceiling refused is named by its refusal, and holds nothing to show.
            if (Refused(array)) return "";
            for (const KT_Set* set : array->DimensionSets())
                if (!set || set->Raw().Oversized() || Refused(set)) return "";
            if (array->ElementCount() == 0) return " (" + WholeArray(array, model, head, g) + ")";
            const std::string first = head + IndexList(array->ElementAt(0)->Indices());
            const std::string element = first + from(s);
            const bool models = dynamic_cast<KT_ModelType*>(array->ElementAt(0)) != nullptr;
            return " (" + head + " is an array" + (models ? " of models: a value goes to an item of one of its elements, "
                                                        : ": a value goes to one of its elements, ") +
                   (Takes(resolve(element), element, g) ? "as " + Form(element, g) : "such as " + first) + ")";
        }
        KT_Containable* within = s ? Designated(holder) : model;
        KT_Container* c = within ? within->AsContainer() : nullptr;
        if (!c) return "";
        // The path with another name in place of the one typed.
        auto named = [&](const std::string& name) {
            Segment other = segs[s];
            other.name = name;
            return (s ? head + "." : "") + Written(other) + from(s + 1);
        };
        // Only the names whose path the host takes with the value: a near name that is no array, or
        // holds no such member, or takes no such value, would only be refused in turn.
        std::vector<std::string> names;
        for (KT_Containable* p : c->Properties()) {
            // A name it has is not mistyped: what is missing is another thing than the name.
            if (SameName(p->Name(), segs[s].name)) return "";
            const std::string other = named(p->Name());
            if (Takes(resolve(other), other, g)) names.push_back(p->Name());
        }
        std::string nearest;
        for (const std::string& n : Nearest(names, segs[s].name)) nearest += (nearest.empty() ? "" : ", ") + named(n);
        return nearest.empty() ? "" : " (the nearest: " + nearest + ")";
    }
    return "";
}

// The ports a --connect may name: the model's own.
std::string OwnPorts(KT_ModelType* model, const std::string& name)
{
    std::string own;
    for (KT_Containable* p : model->Properties())
        if (dynamic_cast<KT_PortType*>(p)) own += std::string(own.empty() ? "" : ", ") + p->Name();
    return "--connect takes the model's own ports" + (own.empty() ? ", and " + name + " has none" : " (" + own + ")");
}

// The path of a value as the user gave it (`POW(1).NR=2` gives POW(1).NR): up to its first '='
// outside quotes.
std::string GivenPath(const std::string& given)
{
    bool quoted = false;
    for (size_t i = 0; i < given.size(); ++i) {
        if (given[i] == '"') quoted = !quoted;
        else if (given[i] == '=' && !quoted) return given.substr(0, i);
    }
    return given;
}

// Other values to give an item a statement read, to see what it reads then: a count or a number 0
// and 1 (an integer option its valid values), a logical the other, an option its valid values;
// none for what the host does not vary so (a set, an open text).
std::vector<XRValue> OtherValues(KT_VarParamProp* item)
{
    const XRValue& now = item->Raw();
    std::vector<XRValue> out;
    switch (now.ValueType()) {
    case XRValue::TInteger: {
        std::vector<int> values;
        for (const std::string& v : ValidValues(item))
            if (int i = 0; ParseInt(v, i)) values.push_back(i);
        if (values.empty()) values = {0, 1};
        for (int i : values)
            if (i != now.Integer()) out.emplace_back(i);
        break;
    }
    case XRValue::TReal:
        for (double d : {0.0, 1.0})
            if (d != now.Real()) out.emplace_back(d);
        break;
    case XRValue::TBool: out.emplace_back(!now.Logical()); break;
    case XRValue::TText:
        for (const std::string& v : ValidValues(item))
            if (!SameName(v, now.String() ? now.String() : "")) out.emplace_back(v.c_str());
        break;
    default: break;
    }
    return out;
}

// The values a user gives that fill a set the model's own statement gives (an index set, which no
// user gives), by the paths the user writes: what that statement read, and not what the model
// computed from another of them. The assignments of the block that gives it run once more, the
// journal aside, with the reads of the block's own values (and of the globals and externals it
// reads) watched: a read adds its item to the origin of what the statement gives, whatever value it
// held. Told only of a run that settled with nothing refused, which the run again leaves as it was;
// empty where the set is no index set or nothing can be told.
std::vector<std::string> FilledBy(const Run& run, const KT_Set* set, int context)
{
    if (!run.Unsettled().empty() || kt::JournalFull()) return {};
    const KT_Containable* giver = nullptr;
    std::unordered_set<const KT_Containable*> indexSets;
    for (const Event& e : GetJournal().events) {
        if (e.kind == Event::Missing && e.refusal()) return {};
        if (e.kind == Event::IndexSet) {
            indexSets.insert(e.obj);
            if (e.obj == set) giver = e.model;
        }
    }
    const ModelRun* r = giver ? run.Find(dynamic_cast<const KT_ModelType*>(giver)) : nullptr;
    if (!r) return {};
    // The values a statement may fill a set from; the index sets themselves are no user's. An
    // external is the user's by its path in the model, unless what it reaches lies in the run.
    struct Watched {
        KT_VarParamProp* item;
        std::string path;
    };
    std::vector<Watched> watched;
    auto inRun = [&](const KT_Containable* obj) {
        while (obj && obj != run.Model()) obj = obj->Owner();
        return obj != nullptr;
    };
    for (KT_Containable* p : r->model->Properties()) {
        const bool global = dynamic_cast<KT_GlobalBase*>(p) != nullptr;
        const bool external = dynamic_cast<KT_ExternalBase*>(p) != nullptr;
        if (p != Through(p) && !global && !external) continue;
        auto* item = dynamic_cast<KT_VarParamProp*>(Through(p));
        if (!item || item->AsMatrix() || dynamic_cast<KT_Variable*>(item) || indexSets.count(item)) continue;
        if (std::any_of(watched.begin(), watched.end(), [&](const Watched& w) { return w.item == item; })) continue;
        const KT_Containable* named = external && inRun(item) ? item : p;
        watched.push_back({item, global ? std::string(p->Name()) : PathOf(named, run.Model())});
    }
    for (const Watched& w : watched) kt::WatchReads(w.item, w.path);
    const long long refused = GetAllocStats().failed;
    auto runBlock = [&] {
        Journal& journal = GetJournal();
        const bool recording = journal.enabled;
        const Phase phase = CurrentPhase();
        const KT_Containable* current = CurrentModel();
        journal.enabled = false;
        SetPhase(Phase::Assign);
        SetCurrentModel(r->model);
        bool ran = true;
        try {
            r->model->ExecuteAssignments(r->assignLevel, context);
        } catch (const std::bad_alloc&) {
            ran = false;
        }
        SetCurrentModel(current);
        SetPhase(phase);
        journal.enabled = recording;
        return ran && GetAllocStats().failed == refused;
    };
    const bool ran = runBlock();
    const unsigned char origin = set->Raw().Origin();
    std::vector<unsigned char> origins;
    if (ran && origin != kt::kUntold) origins.push_back(origin);
    // A statement reads only what its conditions reach (`NR.v() != 0 && ...` reads nothing more
    // while NR is 0). The block runs again with its statements held back, what the set's statement
    // read given other values, one more each time such a run reads an item none read before: what
    // fills the set under those values is named too. Bounded by the runs; each leaves the values as
    // they were.
    constexpr size_t kOtherRuns = 32;
    using Tried = std::vector<std::pair<size_t, XRValue>>;
    std::deque<Tried> pending;
    std::vector<bool> seen(watched.size(), false);
    auto readIn = [&](unsigned char o, const Tried& from) {
        bool fresh = false;
        std::vector<size_t> read;
        for (const std::string& mark : kt::WatchedIn(o))
            for (size_t k = 0; k < watched.size(); ++k)
                if (watched[k].path == mark) {
                    read.push_back(k);
                    fresh = fresh || !seen[k];
                    seen[k] = true;
                }
        if (!fresh) return;
        for (size_t k : read) {
            if (std::any_of(from.begin(), from.end(), [&](const auto& t) { return t.first == k; })) continue;
            for (XRValue& other : OtherValues(watched[k].item)) {
                Tried next = from;
                next.emplace_back(k, std::move(other));
                pending.push_back(std::move(next));
            }
        }
    };
    if (!origins.empty()) readIn(origin, {});
    for (size_t runs = 0; !pending.empty() && runs < kOtherRuns; ++runs) {
        const Tried tried = std::move(pending.front());
        pending.pop_front();
        std::vector<std::pair<XRValue, bool>> was;
        for (const auto& [k, value] : tried) {
            KT_VarParamProp* item = watched[k].item;
            const XRValue now = item->Raw();
            was.emplace_back(now, item->IsDefaultAssignment());
            item->SetRaw(value, now.Origin());
        }
        kt::HoldBackAssignments(true);
        const bool held = runBlock();
        kt::HoldBackAssignments(false);
        for (size_t j = tried.size(); j-- > 0;) watched[tried[j].first].item->RestoreRaw(was[j].first, was[j].second);
        if (!held) break;
        const unsigned char o = kt::HeldBackOrigin(set);
        if (!o || o == kt::kUntold) continue;
        origins.push_back(o);
        readIn(o, tried);
    }
    // An item the statement read is named unless it holds what other values gave it (a user's
    // own value, or one the model computed from what was watched): those are named instead.
    std::vector<std::string> out;
    auto add = [&](const std::string& path) {
        if (std::none_of(out.begin(), out.end(), [&](const std::string& o) { return SameName(o, path); })) out.push_back(path);
    };
    for (const unsigned char o : origins) {
        for (const std::string& given : Words(kt::OriginText(o), "\n")) add(GivenPath(given));
        for (const std::string& mark : kt::WatchedIn(o)) {
            const auto w = std::find_if(watched.begin(), watched.end(), [&](const Watched& x) { return x.path == mark; });
            if (w == watched.end()) continue;
            const unsigned char own = w->item->Raw().Origin();
            if (own && own != kt::kUntold) continue;
            add(mark);
        }
    }
    for (const Watched& w : watched) kt::ForgetWatched(w.item);
    return out;
}

}  // namespace

std::string Run::NeverSet(const std::string& path, const std::string& text, bool lock, int context,
                          std::vector<std::string>* mended) const
{
    std::string error;
    Given given{text, lock, [&](const KT_Set* set) { return FilledBy(*this, set, context); }, mended};
    KT_Containable* obj = Resolve(path, error);
    KT_VarParamProp* prop = obj ? ValueTarget(obj) : nullptr;
    if (KT_Matrix* array = prop ? prop->AsMatrix() : nullptr) return WholeArray(array, m_model, path, given);
    const auto resolve = [&](const std::string& p) {
        bool missing = false;
        return Resolve(p, error, missing);
    };
    const std::string element = MissingElement(path, given, m_model, resolve);
    return "unknown item: " + path + (element.empty() ? ItemHint(path, given, m_model, resolve) : element);
}

bool Run::OwnPort(const std::string& port, std::string& error) const
{
    std::vector<Segment> segs;
    if (!ParsePath(port, segs)) return true;
    if (segs.size() < 2) {
        // A name that is no port of the model, or nothing of it, is answered with those it has.
        bool missing = false;
        KT_Containable* p = Resolve(port, error, missing);
        if (p ? dynamic_cast<KT_PortType*>(p) != nullptr : !missing) return true;
        error = port + " is not a port of " + m_name + ": " + OwnPorts(m_model, m_name);
        return false;
    }
    KT_Containable* first = m_model ? m_model->FindProperty(segs[0].name.c_str()) : nullptr;
    // A connection of the model's own multiport is reached through it.
    if (dynamic_cast<KT_PortType*>(first) && segs[0].indices.empty()) return true;
    error = port + " is a port of a sub-model, which the model's connection statements bind: " + OwnPorts(m_model, m_name);
    return false;
}

namespace {

// A path as the runtime compares it: names and indices in any case, `.VALUE` the item itself.
std::vector<std::string> PathKey(const std::string& path)
{
    std::vector<Segment> segs;
    if (!ParsePath(Trimmed(path), segs)) return {};
    std::vector<std::string> key;
    for (const Segment& seg : segs) {
        std::string k = seg.name;
        for (const std::string& i : seg.indices) k += "(" + i;
        for (char& c : k) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        key.push_back(std::move(k));
    }
    if (key.size() > 1 && key.back() == "VALUE") key.pop_back();
    return key;
}

}  // namespace

std::vector<bool> Run::Overridden(const Options& o)
{
    std::vector<std::vector<std::string>> keys, all;
    for (const auto& s : o.sets) keys.push_back(PathKey(s.first));
    all = keys;
    for (const auto& v : o.values) all.push_back(PathKey(v.first));
    // One a path goes through (a reference, a sub-model) leads elsewhere at each turn: never dropped.
    const auto leads = [&](const std::vector<std::string>& key) {
        return std::any_of(all.begin(), all.end(), [&](const std::vector<std::string>& other) {
            return other.size() > key.size() && std::equal(key.begin(), key.end(), other.begin());
        });
    };
    std::vector<bool> out(o.sets.size(), false);
    for (size_t k = 0; k < o.sets.size(); ++k) {
        if (keys[k].empty() || leads(keys[k])) continue;
        for (size_t j = k + 1; j < o.sets.size(); ++j) {
            const std::vector<std::string>& between = keys[j];
            if (between == keys[k]) {
                out[k] = true;
                break;
            }
            if (!between.empty() && between.size() < keys[k].size() && std::equal(between.begin(), between.end(), keys[k].begin()))
                break;
        }
    }
    return out;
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
        // An array's elements may still be made: a value given to it waits to be shown one of them.
        if (KT_Matrix* array = prop->AsMatrix(); array && array->ElementCount() == 0) continue;
        std::vector<std::string> mended;
        XRValue read;
        if (u.overridden ? !ReadText(prop, u.path, u.text, read, error, &mended)
                         : !SetText(prop, m_model, u.path, u.text, u.lock, error, &mended)) {
            // Those after it were tried where it waited for its path.
            size_t reached = k + 1;
            for (size_t j = k + 1; j < m_userValues.size(); ++j)
                if (m_userValues[j].tried) reached = j + 1;
            m_hint = {error, std::move(mended), false, k, reached};
            return mistake();
        }
        // A current value is set again after the final run: one the assignments read to size a
        // set or an array would list equations over a size no run gave.
        if (!u.lock) kt::WatchReads(prop, u.path);
        u.done = true;
        if (u.overridden) continue;
        u.held = prop->Raw();
        applied = true;
        // Values given after this one and set while it waited for its path still come after it.
        for (size_t j = k + 1; j < m_userValues.size(); ++j) {
            const UserValue& later = m_userValues[j];
            if (later.done && UserTarget(later) == prop) SetText(prop, m_model, later.path, later.text, later.lock, error);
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

// A number in decimal or exponent form that reads as an infinity, past the largest finite real:
// 1 above it, -1 below its negative, 0 for any other text.
int PastRealRange(const std::string& text)
{
    const std::string t = Trimmed(text);
    Decimal d;
    if (!SplitDecimal(t, d)) return 0;
    const double v = std::strtod(t.c_str(), nullptr);
    return std::isinf(v) ? (v < 0 ? -1 : 1) : 0;
}

// The length of the longest start of s that is a decimal number as SplitDecimal reads one, blanks
// before it and all; 0 where none is.
size_t DecimalPrefix(const std::string& s)
{
    const size_t n = s.size();
    size_t i = 0, digits = 0;
    auto digit = [&](size_t k) { return k < n && s[k] >= '0' && s[k] <= '9'; };
    while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    for (; digit(i); ++i) ++digits;
    if (i < n && s[i] == '.')
        for (++i; digit(i); ++i) ++digits;
    if (!digits) return 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        if (j < n && (s[j] == '+' || s[j] == '-')) ++j;
        if (digit(j)) {
            while (digit(j)) ++j;
            i = j;
        }
    }
    return i;
}

}  // namespace

// A unit begins with a letter, a sign such as ° or µ, or %, after the number or a blank. An
// exponent left without digits (1e, 1e+) or a hexadecimal prefix (0xF) is another slip than a unit.
bool NumberWithUnit(const std::string& text)
{
    const std::string t = Trimmed(text);
    const size_t end = DecimalPrefix(t);
    if (!end) return false;
    const std::string unit = Trimmed(t.substr(end));
    std::string number = Trimmed(t.substr(0, end));
    if (unit.empty()) return false;
    const auto first = static_cast<unsigned char>(unit[0]);
    if (!std::isalpha(first) && first < 0x80 && first != '%') return false;
    if ((first == 'e' || first == 'E') && (unit.size() == 1 || unit[1] == '+' || unit[1] == '-')) return false;
    if (number[0] == '+' || number[0] == '-') number.erase(0, 1);
    if ((first == 'x' || first == 'X') && number == "0") return false;
    double r = 0;
    return ReadReal(number, r);
}

std::string UnitNote(const std::string& path)
{
    return "no unit is read or converted: " + path + " takes a number in its own unit; see Units in the README";
}

namespace {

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

bool ReadIntRanges(const std::string& items, std::vector<std::pair<long long, long long>>& joined)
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
    // overflow in 64 bits) before a single element is made.
    std::sort(ranges.begin(), ranges.end());
    joined.clear();
    for (const auto& r : ranges) {
        if (!joined.empty() && r.first <= joined.back().second + 1) joined.back().second = std::max(joined.back().second, r.second);
        else joined.push_back(r);
    }
    return true;
}

bool ReadIntSet(const std::string& items, XRValue& set)
{
    std::vector<std::pair<long long, long long>> joined;
    if (!ReadIntRanges(items, joined)) return false;
    // The set is built in one go, once its count is known to fit.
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
