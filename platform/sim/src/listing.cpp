#include "sim_structure.h"

#include <charconv>
#include <cstring>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace kt::sim {

namespace {

const char* ValueKind(int kind)
{
    switch (kind) {
    case KT_Value::KBool: return "logical";
    case KT_Value::KInt: return "integer";
    case KT_Value::KReal: return "real";
    case KT_Value::KText: return "text";
    case KT_Value::KSet: return "set";
    case KT_Value::KXR: return "xrvalue";
    case KT_Value::KSpec: return "spec";
    }
    return "?";
}

// The kind of value an item holds, in the words of the assign lines.
const char* HeldKind(const XRValue& v)
{
    if (v.IsSet()) return "set";
    switch (v.ValueType()) {
    case XRValue::TBool: return "logical";
    case XRValue::TInteger: return "integer";
    case XRValue::TReal: return "real";
    case XRValue::TText: return "text";
    case XRValue::TSpec: return "spec";
    }
    return "?";
}

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// One token of an equation or condition, as the listing writes it.
std::string TokenText(const Event& e, const KT_Containable* model)
{
    switch (e.kind) {
    case Event::Op: {
        const char* n = EOpName(e.a);
        return n ? n : "Op" + std::to_string(e.a);
    }
    case Event::TermInt: return std::to_string(e.a);
    case Event::TermReal: return FormatReal(e.extra().real);
    case Event::TermText: return Quote(e.text);
    case Event::TermVar: return PathOf(e.obj, model);
    case Event::TermIter: return "@i=" + std::to_string(e.a);
    default: return "";
    }
}

// The listing's text, handed on in chunks as it grows. A set value of millions of elements is
// written element by element, so no line of it is ever held whole.
class Out {
public:
    explicit Out(const std::function<void(const std::string&)>& write) : m_write(write) {}
    ~Out() { Flush(); }

    Out& operator<<(const std::string& s) { return Add(s.data(), s.size()); }
    Out& operator<<(const char* s) { return Add(s, std::strlen(s)); }
    Out& operator<<(char c) { return Add(&c, 1); }
    template <class T>
        requires std::is_integral_v<T>
    Out& operator<<(T n)
    {
        return *this << std::to_string(n);
    }

    // As FormatValue writes it.
    Out& Value(const XRValue& v)
    {
        if (!v.IsSet()) return *this << FormatValue(v);
        *this << '{';
        if (v.ValueType() == XRValue::TIntSet) {
            // Ten million numbers a set, written as often as the set is given: each straight
            // into the buffer.
            const std::vector<int>& ints = v.Ints();
            char text[1 << 14];
            char* end = text;
            for (size_t i = 0; i < ints.size(); ++i) {
                if (i) *end++ = ',';
                end = std::to_chars(end, text + sizeof text, ints[i]).ptr;
                if (end > text + sizeof text - 16) {
                    Add(text, static_cast<size_t>(end - text));
                    end = text;
                }
            }
            Add(text, static_cast<size_t>(end - text));
        } else {
            for (int i = 0; i < v.SetSize(); ++i) {
                if (i) *this << ',';
                *this << v.String(i);
            }
        }
        return *this << '}';
    }

    void Flush()
    {
        if (!m_buffer.empty()) m_write(m_buffer);
        m_buffer.clear();
    }

private:
    static constexpr size_t kChunk = 1 << 16;

    Out& Add(const char* s, size_t n)
    {
        m_buffer.append(s, n);
        if (m_buffer.size() >= kChunk) Flush();
        return *this;
    }

    const std::function<void(const std::string&)>& m_write;
    std::string m_buffer;
};

// The journal's declarations by model, gathered once for the whole listing.
using Declarations = std::unordered_map<const KT_Containable*, std::vector<size_t>>;
// The user's values in force by the block that lists them.
using Given = std::unordered_map<const KT_ModelType*, std::vector<const Run::ValueInForce*>>;

void Block(Out& out, const Run& run, const ModelRun& r, const Declarations& declarations, const Given& given, bool residuals)
{
    const auto& ev = GetJournal().events;
    const KT_ModelType* m = r.model;
    std::string title = r.path.empty() ? run.Name() : r.path;
    out << "model " << title << " " << Quote(m->KT_DefaultDESCRIPTION()) << "\n";

    // First in the block, in the order given, whatever order the journal met them in: a reader
    // finds the values given before the lines they decided, the `refused` ones among them.
    if (auto mine = given.find(m); mine != given.end())
        for (const Run::ValueInForce* v : mine->second) {
            out << "user " << v->path << " := ";
            out.Value(v->value) << " " << HeldKind(v->value) << (v->locked ? " --set" : " --value") << "\n";
        }

    // Only what the model holds now, each item by its latest declaration: a sub-model removed
    // and another built at its address leave declarations of items that no longer exist.
    const auto& props = m->Properties();
    std::unordered_set<const KT_Containable*> held(props.begin(), props.end());
    std::unordered_map<const KT_Containable*, const Event*> latest;
    static const std::vector<size_t> none;
    auto own = declarations.find(m);
    const std::vector<size_t>& mine = own == declarations.end() ? none : own->second;
    for (size_t i : mine) {
        const Event& e = ev[i];
        if (e.kind == Event::Declare && e.model == m && held.count(e.obj)) latest[e.obj] = &e;
    }
    // Each line reads its item and the event's extra, which lie far apart: fetched some lines
    // ahead, their misses overlap instead of following one another.
    constexpr size_t kAhead = 8;
    for (size_t k = 0; k < mine.size(); ++k) {
        if (k + kAhead < mine.size()) {
            const Event& ahead = ev[mine[k + kAhead]];
            __builtin_prefetch(ahead.obj);
            if (ahead.extended()) __builtin_prefetch(&ahead.extra());
        }
        const Event& e = ev[mine[k]];
        if (e.kind != Event::Declare || e.model != m || !held.count(e.obj) || latest[e.obj] != &e) continue;
        out << "declare " << e.text << " " << e.obj->KindWord() << " dir=" << e.a
            << " desc=" << (e.b ? Quote(e.extra().text2) : std::string("-"));
        if (auto* t = dynamic_cast<const KT_Type*>(e.obj)) {
            if (t->HostPortType() >= 0) out << " hostport=" << t->HostPortType();
            if (!t->IsToBeExported()) out << " unexported";
        }
        std::string map = e.obj->ExternalsMapText();
        if (!map.empty()) out << " externals=" << map;
        out << "\n";
    }

    for (size_t i = r.assignBegin; i < r.assignEnd && i < ev.size(); ++i) {
        const Event& e = ev[i];
        // What was freed since is left out: its path cannot be read any more.
        if (e.retired) continue;
        if (e.kind == Event::Assign || e.kind == Event::Refused) {
            // An accessor its variable could not make is named by the two: the statement was about
            // that element's accessor, whichever variable used the spare later.
            const JournalText& accessor = e.extra().text2;
            out << "assign #" << e.a << " " << PathOf(e.obj, m);
            if (!accessor.empty()) out << "." << accessor;
            out << " := ";
            out.Value(e.extra().value) << " "
                << ValueKind(e.extra().d) << " level=" << e.b << " context=" << e.c;
            if (e.kind == Event::Refused) out << " refused";
            if (!accessor.empty()) out << " not made";
            out << "\n";
        } else if (e.kind == Event::IndexSet && e.model == m) {
            out << "indexset #" << e.a << " pass=" << e.extra().d << " " << PathOf(e.obj, m) << " := ";
            out.Value(e.extra().value);
            if (!e.extra().text2.empty()) out << " " << e.extra().text2;
            out << "\n";
        } else if (e.kind == Event::Connect && e.model == m) {
            out << "connect #" << e.a << " " << PathOf(e.obj, m) << ": " << PathOf(e.extra().from, m) << " -> "
                << PathOf(e.extra().to, m) << " level=" << e.b << " context=" << e.c << "\n";
        }
    }

    // The symbolic pass, in the order the runtime received it.
    std::string line;
    int procTerms = -1;  // operands of the open procedure equation so far; -1 outside one
    auto flush = [&] {
        if (!line.empty()) out << line << "\n";
        line.clear();
        procTerms = -1;
    };
    for (size_t i = r.symbolicBegin; i < r.symbolicEnd && i < ev.size(); ++i) {
        const Event& e = ev[i];
        if (e.model != m) continue;
        if (e.kind == Event::Equation) {
            flush();
            line = "eq " + std::to_string(e.a) + " " + e.text + " g+" + std::to_string(e.b - r.groupBase) + ":";
        } else if (e.kind == Event::ProcEquation) {
            flush();
            line = "proc " + std::to_string(e.a) + " " + e.text + " g+" + std::to_string(e.b - r.groupBase) + " " +
                   e.extra().text2 + ":";
            procTerms = 0;
        } else if (e.kind == Event::ProcCall) {
            flush();
        } else if (e.kind == Event::CondOpen) {
            flush();
            int last = e.a;
            for (size_t j = i + 1; j < r.symbolicEnd; ++j)
                if (ev[j].kind == Event::CondClose && ev[j].model == m) {
                    last = ev[j].a;
                    break;
                }
            line = "if " + e.text + " depth=" + std::to_string(e.b) + " first=" + std::to_string(e.a) +
                   " last=" + std::to_string(last) + ":";
        } else if (e.kind == Event::CondClose) {
            flush();
        } else if (IsToken(e.kind)) {
            // A procedure equation sends its output, then its solver inputs.
            if (procTerms == 0) line += " out";
            else if (procTerms == 1) line += " in";
            if (procTerms >= 0) ++procTerms;
            line += " " + TokenText(e, m);
        }
    }
    flush();
    out << "status count=" << r.countResult << " symbolic=" << r.symbolicResult << "\n";

    if (residuals) {
        std::set<int> uncalled;
        for (auto& [index, res] : EvaluateModel(r, {}, nullptr, &uncalled)) {
            out << "residual " << index << " " << res.first << " "
                << (uncalled.count(index) ? std::string("n/a") : FormatReal(res.second)) << "\n";
        }
    }
}

}  // namespace

std::string Run::Listing(bool residuals) const
{
    std::string text;
    Listing(residuals, [&](const std::string& chunk) { text += chunk; });
    return text;
}

void Run::Listing(bool residuals, const std::function<void(const std::string&)>& write) const
{
    Out out(write);
    Declarations declarations;
    const auto& ev = GetJournal().events;
    for (size_t i = 0; i < ev.size(); ++i)
        if (ev[i].kind == Event::Declare && ev[i].model) declarations[ev[i].model].push_back(i);
    Given given;
    for (const ValueInForce& v : m_inForce) given[v.block].push_back(&v);
    for (const ModelRun& r : m_runs) Block(out, *this, r, declarations, given, residuals);
}

}  // namespace kt::sim
