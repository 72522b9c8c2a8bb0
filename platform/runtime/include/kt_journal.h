#pragma once
// The stand-in's record of every call a library makes, for tests, the listing and the checks.
#include "kt_values.h"
#include "tvxexp_api.h"

#include <bit>
#include <compare>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class KT_Containable;

namespace kt {

enum class Phase : unsigned char { None, Construct, Dims, Assign, Count, Symbolic };
TVXEXP_API const char* PhaseName(Phase p);

// One counted copy that handles share. The count is the journal's own (it is never shared between
// threads), which keeps a handle one pointer wide.
template <class T>
class Counted {
public:
    Counted() = default;
    explicit Counted(T v) : m_node(new Node{1, std::move(v)}) {}
    Counted(const Counted& o) : m_node(o.m_node)
    {
        if (m_node) ++m_node->refs;
    }
    Counted(Counted&& o) noexcept : m_node(o.m_node) { o.m_node = nullptr; }
    Counted& operator=(const Counted& o)
    {
        if (o.m_node) ++o.m_node->refs;
        Drop();
        m_node = o.m_node;
        return *this;
    }
    Counted& operator=(Counted&& o) noexcept
    {
        if (this != &o) {
            Drop();
            m_node = o.m_node;
            o.m_node = nullptr;
        }
        return *this;
    }
    ~Counted() { Drop(); }

    // Null when it holds none.
    const T* get() const { return m_node ? &m_node->value : nullptr; }
    // Which copy it holds: two handles the journal shared answer the same.
    const void* Shared() const { return m_node; }

private:
    struct Node {
        long refs;
        T value;
    };
    void Drop()
    {
        if (m_node && --m_node->refs == 0) delete m_node;
        m_node = nullptr;
    }
    Node* m_node = nullptr;
};

// A journalled text: one shared copy, so that the many events naming the same item, description or
// equation hold a pointer rather than a string each. Reads as a std::string.
class JournalText {
public:
    JournalText() = default;
    JournalText(std::string_view s) { *this = s; }
    JournalText(const char* s) { *this = std::string_view(s ? s : ""); }
    JournalText(const std::string& s) { *this = std::string_view(s); }
    JournalText& operator=(std::string_view s)
    {
        m_text = s.empty() ? Counted<std::string>() : Counted<std::string>(std::string(s));
        return *this;
    }
    JournalText& operator=(const char* s) { return *this = std::string_view(s ? s : ""); }
    JournalText& operator=(const std::string& s) { return *this = std::string_view(s); }

    const std::string& str() const { return m_text.get() ? *m_text.get() : Empty(); }
    operator const std::string&() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    bool empty() const { return !m_text.get(); }
    size_t size() const { return str().size(); }
    size_t length() const { return str().size(); }
    size_t find(std::string_view t, size_t pos = 0) const { return str().find(t, pos); }
    size_t find(char c, size_t pos = 0) const { return str().find(c, pos); }
    size_t rfind(std::string_view t, size_t pos = std::string::npos) const { return str().rfind(t, pos); }
    size_t rfind(char c, size_t pos = std::string::npos) const { return str().rfind(c, pos); }
    std::string substr(size_t pos = 0, size_t n = std::string::npos) const { return str().substr(pos, n); }

    friend bool operator==(const JournalText& a, const JournalText& b) { return a.Shared() == b.Shared() || a.str() == b.str(); }
    friend bool operator==(const JournalText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const JournalText& a, const char* b) { return a.str() == std::string_view(b ? b : ""); }
    friend bool operator==(const JournalText& a, const std::string& b) { return a.str() == b; }
    friend std::string operator+(const JournalText& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const JournalText& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const JournalText& a, char b) { return a.str() + b; }
    friend std::string operator+(const std::string& a, const JournalText& b) { return a + b.str(); }
    friend std::string operator+(std::string&& a, const JournalText& b) { return std::move(a) + b.str(); }
    friend std::string operator+(const char* a, const JournalText& b) { return a + b.str(); }
    friend std::ostream& operator<<(std::ostream& out, const JournalText& t) { return out << t.str(); }

    // Which copy it holds: two texts the journal shared answer the same.
    const void* Shared() const { return m_text.Shared(); }

private:
    static const std::string& Empty()
    {
        static const std::string none;
        return none;
    }
    Counted<std::string> m_text;
};

// A journalled value, held apart: most events carry none, and those that do carry few distinct
// values (one default given to every element), so the journal keeps each distinct value once and
// its events share it. Reads as an XRValue; the shared value never changes.
// The journal's copy of a value is the journal's bytes (JournalBytes): taken whatever the
// models hold, and not counted again with their set values.
struct JournalHeld {
    XRValue value;
    TVXEXP_API explicit JournalHeld(const XRValue& v);
    JournalHeld(JournalHeld&& o) noexcept = default;
    JournalHeld(const JournalHeld&) = delete;
    JournalHeld& operator=(const JournalHeld&) = delete;
    TVXEXP_API ~JournalHeld();
};

class JournalValue {
public:
    JournalValue() = default;
    JournalValue(const XRValue& v) : m_value(JournalHeld(v)) {}
    JournalValue& operator=(const XRValue& v)
    {
        m_value = Counted<JournalHeld>(JournalHeld(v));
        return *this;
    }

    bool held() const { return m_value.get() != nullptr; }
    const XRValue& get() const { return m_value.get() ? m_value.get()->value : Empty(); }
    operator const XRValue&() const { return get(); }
    unsigned short ValueType() const { return get().ValueType(); }
    bool IsSet() const { return get().IsSet(); }
    bool IsStringSet() const { return get().IsStringSet(); }
    int SetSize() const { return get().SetSize(); }
    const char* String() const { return get().String(); }
    int Integer() const { return get().Integer(); }
    double Real() const { return get().Real(); }
    bool Logical() const { return get().Logical(); }
    const char* String(int i) const { return get().String(i); }
    int Integer(int i) const { return get().Integer(i); }
    bool Oversized() const { return get().Oversized(); }
    long long WantedSize() const { return get().WantedSize(); }
    const std::vector<std::string>& Strings() const { return get().Strings(); }
    const std::vector<int>& Ints() const { return get().Ints(); }
    friend bool operator==(const JournalValue& a, const XRValue& b) { return a.get() == b; }
    friend bool operator==(const JournalValue& a, const JournalValue& b) { return a.get() == b.get(); }

    // Which copy it holds: two values the journal shared answer the same.
    const void* Shared() const { return m_value.Shared(); }

private:
    static const XRValue& Empty()
    {
        static const XRValue none;
        return none;
    }
    Counted<JournalHeld> m_value;
};

// What the runtime refused for want of room, as facts set where it refused it: the host and the
// value to try read these, and the journal's text is written from them.
struct Refusal {
    enum What : unsigned char {
        Object,    // one object not made (an element, a global, a pass's object): `path` says which
        Set,       // a set value's elements
        Elements,  // an array's elements
        Argument,  // a procedure argument's elements; `path` is its number
        Accessor,  // a variable's part made on first use (`part` of `path`)
        Pattern,   // the Jacobian pattern's non-zeros, two cursors each, of the model at `path`
        Journal,   // the journal's events past its ceiling (`bytes`: the one it shares with the models)
    };
    Refusal() = default;
    explicit Refusal(What w, bool pastBytes = false, std::string refused = {})
        : what(w), bytes(pastBytes), path(std::move(refused))
    {
    }

    What what = Object;
    bool bytes = false;   // past the byte ceiling, `limit` in bytes; else the ceiling on elements
    std::string path;     // what was refused, by its path (an Object: what the journal says of it)
    std::string part;     // an Accessor's part (SPEC, LOWER, ...)
    double count = 0;     // the elements (non-zeros) asked for; a product of sizes may pass any integer
    long long limit = 0;  // the ceiling it passed
    long long each = 0;   // what one element takes, where measured
    double need = 0;      // the bytes it needed, where known
    long long held = -1;  // the bytes the run held then, where known
};
// The journal's text of a refusal, as the runtime words it; `bytes`, where given, writes a byte
// ceiling passed in place of "N live bytes".
TVXEXP_API std::string RefusalText(const Refusal& r, std::string (*bytes)(long long) = nullptr);

struct Event {
    enum Kind : unsigned char {
        Declare,        // model=owner, obj=item, text=name, text2=desc, a=dir, b=has desc, c=registrar
        HostPort,       // obj, a=code
        Unexported,     // obj
        ExternalsMap,   // obj, text = "A>B,C>D"
        SetDim,         // obj=array, a=number of sets
        Assign,         // model, obj=target, value, a=ordinal, b=level, c=context, d=kind; text2=the accessor of
                        // obj that could not be made, the target (empty for any other target)
        Refused,        // as Assign
        IndexSet,       // model, obj=set, value, a=ordinal, b=level, c=context, d=pass
        GroupLimits,    // model, a=group
        NonZero,        // model, obj=operand
        NonZeroIter,    // model, a=iterator value
        Conditional,    // model
        LocalEqnCount,  // model, a=count
        ResetExpr,      // model
        Equation,       // model, text=name, a=index, b=group
        Op,             // model, a=code, b=index
        TermInt,        // model, a=value, b=index
        TermReal,       // model, real=value, b=index
        TermText,       // model, text, b=index
        TermVar,        // model, obj=operand, b=index, c=cursors advanced (1/0)
        TermIter,       // model, a=iterator value, b=index, c=cursors advanced
        TermOther,      // model, text=operand form the libraries never send, b=index
        CondOpen,       // model, text=name, a=first index, b=depth
        CondClose,      // model, a=index
        Overrun,        // model, cursor buffer too small
        Missing,        // obj=where looked, text=what; a lookup's: count=times missed by one model in one phase;
                        // a refused size's: text2=the paths of the user's values read to build it, one a line,
                        // a=the ordinal of the statement that gave a refused set (0 for none)
        ReadViolation,  // obj (may be null), a=1 for fv() outside the symbolic pass, 0 for v() inside it
        Connect,        // assignments: model, obj=connection, from, to, a=ordinal, b=level, c=context
        ConnectCount,   // counting pass: model, obj=connection, from, to, a=group, b=equations
        ConnectState,   // symbolic pass: model, obj=connection, from, to, a=group
        Note,           // text
        ProcEquation,   // model, proc, text=name+suffix, text2=entry point, a=index, b=group, c=call number, d=call flag
        ProcExpr,       // model, proc, text=name, a=ordinal, b=index
        ProcCall,       // model, proc (null: no equations), text=entry point, a=group
    };
    // What only a few kinds carry, in a block of its own: the tokens and nonzeros, most of the
    // journal, stay small.
    struct Extra {
        // No event names both a connection's ends and a procedure.
        union {
            const KT_Containable* from = nullptr;  // the near end of a connection
            const void* proc;                      // a procedure object, identity only
        };
        const KT_Containable* to = nullptr;  // the far end of a connection
        double real = 0.0;
        int d = 0;
        int count = 1;  // a lookup's miss repeated by the same model in the same phase is kept once
        JournalText text2;
        JournalValue value;
    };

    Event(Kind k, Phase p) : kind(k), phase(p) {}
    Event(const Event& o)
        : kind(o.kind), phase(o.phase), lookup(o.lookup), retired(o.retired), a(o.a), b(o.b), c(o.c), model(o.model),
          obj(o.obj), text(o.text), m_extra(o.m_extra ? new Extra(*o.m_extra) : nullptr)
    {
    }
    Event(Event&&) noexcept = default;
    Event& operator=(const Event& o)
    {
        if (this != &o) *this = Event(o);
        return *this;
    }
    Event& operator=(Event&&) noexcept = default;
    ~Event() = default;

    // Read: the defaults when the event carries none.
    const Extra& extra() const { return m_extra ? *m_extra : None(); }
    // Written: made on first use.
    Extra& extend()
    {
        if (!m_extra) m_extra.reset(new Extra);
        return *m_extra;
    }
    bool extended() const { return m_extra != nullptr; }
    // A refusal's facts, as the journal holds them; null for any other event, and for a copy.
    const Refusal* refusal() const;

    Kind kind;
    Phase phase;
    bool lookup = false;   // a miss of a lookup, which repeats count
    bool retired = false;  // what it names was freed since: never to be dereferenced
    int a = 0, b = 0, c = 0;
    const KT_Containable* model = nullptr;
    const KT_Containable* obj = nullptr;
    JournalText text;

private:
    static const Extra& None()
    {
        static const Extra none{};
        return none;
    }
    std::unique_ptr<Extra> m_extra;
};

// A generated index set the user locked, its statement refused in the passes as an item's assignment
// is in the assignments: the set it would have given is the event's value.
inline bool RefusedIndexSet(const Event& e) { return e.kind == Event::IndexSet && e.extra().text2 == "refused"; }

// The journal's events in blocks that never move: growing copies nothing and leaves no more than
// one block's room unused, and an event's address holds while the journal grows. The first blocks
// are small, so that a short journal (or one under a low ceiling) takes little.
class TVXEXP_API EventLog {
public:
    template <bool Const>
    class Iter {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = Event;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const Event*, Event*>;
        using reference = std::conditional_t<Const, const Event&, Event&>;
        using Log = std::conditional_t<Const, const EventLog, EventLog>;

        Iter() = default;
        Iter(Log* log, size_t i) : m_log(log), m_i(i) {}
        operator Iter<true>() const { return {m_log, m_i}; }
        reference operator*() const { return (*m_log)[m_i]; }
        pointer operator->() const { return &(*m_log)[m_i]; }
        reference operator[](difference_type n) const { return (*m_log)[m_i + n]; }
        Iter& operator++() { ++m_i; return *this; }
        Iter operator++(int) { Iter t = *this; ++m_i; return t; }
        Iter& operator--() { --m_i; return *this; }
        Iter operator--(int) { Iter t = *this; --m_i; return t; }
        Iter& operator+=(difference_type n) { m_i += n; return *this; }
        Iter& operator-=(difference_type n) { m_i -= n; return *this; }
        friend Iter operator+(Iter it, difference_type n) { return it += n; }
        friend Iter operator+(difference_type n, Iter it) { return it += n; }
        friend Iter operator-(Iter it, difference_type n) { return it -= n; }
        friend difference_type operator-(const Iter& x, const Iter& y)
        {
            return static_cast<difference_type>(x.m_i) - static_cast<difference_type>(y.m_i);
        }
        friend bool operator==(const Iter& x, const Iter& y) { return x.m_i == y.m_i; }
        friend auto operator<=>(const Iter& x, const Iter& y) { return x.m_i <=> y.m_i; }

    private:
        Log* m_log = nullptr;
        size_t m_i = 0;
    };
    using iterator = Iter<false>;
    using const_iterator = Iter<true>;
    using value_type = Event;
    using size_type = size_t;

    EventLog() = default;
    EventLog(const EventLog& o);
    EventLog& operator=(const EventLog& o);
    ~EventLog();

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The events it has room for without another block.
    size_t capacity() const { return m_capacity; }
    // What the blocks take, their table too.
    long long Bytes() const;
    // What one more block would add.
    long long NextBlockBytes() const;

    Event& operator[](size_t i) { return At(i); }
    const Event& operator[](size_t i) const { return const_cast<EventLog*>(this)->At(i); }
    Event& front() { return At(0); }
    const Event& front() const { return (*this)[0]; }
    Event& back() { return At(m_size - 1); }
    const Event& back() const { return (*this)[m_size - 1]; }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, m_size}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_size}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    void push_back(Event&& e);
    void push_back(const Event& e) { push_back(Event(e)); }
    // Gives the blocks back too.
    void clear();

private:
    // Blocks 0..6 hold 16, 16, 32, .. 512 events (1,024 in all); every block after holds 1,024.
    static constexpr size_t kShift = 10;
    static constexpr size_t kLarge = size_t(1) << kShift;
    static constexpr size_t kFirst = 16;
    static constexpr size_t kSmallBlocks = 7;
    static size_t BlockSize(size_t block) { return block == 0 ? kFirst : block < kSmallBlocks ? kFirst << (block - 1) : kLarge; }
    Event& At(size_t i)
    {
        if (i >= kLarge) return m_blocks[kSmallBlocks - 1 + (i >> kShift)][i & (kLarge - 1)];
        if (i < kFirst) return m_blocks[0][i];
        const size_t block = static_cast<size_t>(std::bit_width(i)) - 4;  // 16..31 -> 1, 512..1023 -> 6
        return m_blocks[block][i - (kFirst << (block - 1))];
    }
    void Grow();

    std::vector<Event*> m_blocks;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

struct Journal {
    bool enabled = true;
    // Off for a caller's own look-ups of what may not exist (yet): their misses are dropped, while
    // what they make on the way, and what could not be allocated for it, is journalled as ever.
    bool misses = true;
    EventLog events;
};


// The journal is bounded: past its ceiling it keeps one "journal full" note and drops the rest.
constexpr long long kDefaultJournalCeiling = 256LL << 20;
TVXEXP_API long long JournalCeiling();
// n <= 0 restores the default.
TVXEXP_API void SetJournalCeiling(long long bytes);
// What the events held so far take, about.
TVXEXP_API long long JournalBytes();
TVXEXP_API bool JournalFull();
// What the events a full journal dropped would have taken beside what it holds, about: how far past
// its ceiling the run would have taken it.
TVXEXP_API long long JournalDroppedBytes();
// Every miss recorded since the journal was cleared, those merged into an earlier event too.
TVXEXP_API long long MissCount();
// A miss that a full journal would drop: counted without building its record.
TVXEXP_API void CountMiss();
// Moves on whenever the journal stops merging repeated misses (another model, another phase).
TVXEXP_API unsigned long long MissGeneration();
// Every nonzero a counting pass registered, whether or not the journal kept it.
TVXEXP_API long long NonZeroCount();
TVXEXP_API void CountNonZero();

// The Jacobian pattern's cursor buffers, two ints a non-zero and one spare each, are sized by what
// the counting passes register. While a scope charges them, each registration takes its bytes
// under the byte ceiling as it is made; the first that would pass it refuses the pattern
// (journalled once, with its facts) and every registration after it is refused at once, so a
// counting pass stops there instead of walking the rest. Off, nothing is charged or refused.
constexpr long long kPatternBytesEach = 2 * static_cast<long long>(sizeof(int));
TVXEXP_API void ChargePattern(bool on);
struct PatternCharged {
    PatternCharged() { ChargePattern(true); }
    ~PatternCharged() { ChargePattern(false); }
    PatternCharged(const PatternCharged&) = delete;
    PatternCharged& operator=(const PatternCharged&) = delete;
};
// The counting pass of this model begins: its non-zeros are counted from none, and its spare
// cursors are charged (false when even they are refused). A refusal names it by path, as a user
// writes it (the top model by its name).
TVXEXP_API bool BeginPatternOf(const KT_Containable* model, const std::string& path);
// n more non-zeros of the model whose counting pass runs; false, and nothing charged, where the
// pattern is refused.
TVXEXP_API bool ChargeNonZeros(long long n);
TVXEXP_API bool PatternRefused();
// Refused before the counting model registered a non-zero, the run being full already.
TVXEXP_API bool PatternUnregistered();
// A set the counting pass walks sizes the pattern: a refusal names the user's values it came from.
TVXEXP_API void NotePatternOriginRead(unsigned char origin);
inline void NotePatternOrigin(unsigned char origin)
{
    if (origin) NotePatternOriginRead(origin);
}
// The buffers are gone: what they were charged comes off, and the pattern is no longer refused.
TVXEXP_API void GiveBackPattern(long long bytes);

TVXEXP_API Journal& GetJournal();
// Drops the misses of look-ups while it lives. Scopes nest.
struct QuietMisses {
    bool was;
    QuietMisses() : was(GetJournal().misses) { GetJournal().misses = false; }
    ~QuietMisses() { GetJournal().misses = was; }
    QuietMisses(const QuietMisses&) = delete;
    QuietMisses& operator=(const QuietMisses&) = delete;
};
TVXEXP_API void ClearJournal();
TVXEXP_API void Record(Event&& e);
// Records a refusal: its text written from its facts, which the journal keeps beside it. The
// facts restate the text, which the journal counts: they take nothing more of its ceiling, so a
// refusal fits where its text alone would.
TVXEXP_API void RecordRefusal(Event&& e, Refusal facts);
TVXEXP_API const Refusal* RefusalOf(const Event& e);
inline const Refusal* Event::refusal() const { return RefusalOf(*this); }
// A value for an event: the journal's own copy when it holds one alike, so that a set of millions
// given again is not copied again only to be dropped for that copy.
TVXEXP_API JournalValue JournalCopy(const XRValue& v);
TVXEXP_API bool Recording();

TVXEXP_API Phase CurrentPhase();
TVXEXP_API void SetPhase(Phase p);
// The model whose assignments or passes the harness is running (owner of Assign events).
TVXEXP_API const KT_Containable* CurrentModel();
TVXEXP_API void SetCurrentModel(const KT_Containable* m);

// Accessor reads: fv() belongs to the symbolic pass, v() to every other.
TVXEXP_API void NoteRead(bool symbolic, const KT_Containable* obj = nullptr);
// An aggregate member called from a pass reads v() in either pass: while one runs, its v()
// reads are its own and go unreported (an fv() read out of place still is). Scopes nest.
TVXEXP_API void EnterAggregate();
TVXEXP_API void LeaveAggregate();
struct AggregateScope {
    AggregateScope() { EnterAggregate(); }
    ~AggregateScope() { LeaveAggregate(); }
    AggregateScope(const AggregateScope&) = delete;
    AggregateScope& operator=(const AggregateScope&) = delete;
};

// Cursor buffers of the symbolic pass, sized by the harness from the counting pass.
TVXEXP_API void SetCursorLimit(const int* pEnd, const int* qEnd);

// Allocation statistics and the failure switch of MyAllocate.
struct AllocStats {
    long long allocations = 0;
    long long frees = 0;
    long long live = 0;
    long long failed = 0;
    long long liveBytes = 0;
    long long overCeiling = 0;  // failures because the live bytes would pass the ceiling
    long long peakBytes = 0;    // the most held at once, as the ceiling counts it, since ResetAllocationPeak
    // What the elements of set values take (their own heap blocks, not MyAllocate's), bookkeeping
    // and all: held beside the blocks, under the same ceiling.
    long long setBytes = 0;
    // The cursor buffers of the symbolic passes, charged as the counting passes register their
    // non-zeros: the harness allocates them from those counts, under the same ceiling.
    long long patternBytes = 0;
};
TVXEXP_API AllocStats GetAllocStats();
TVXEXP_API void ResetAllocationPeak();
// The peak as it was taken: work that only asks about a run ended leaves its figures as the run left them.
TVXEXP_API void RestoreAllocationPeak(long long peak);
// n >= 0: the n-th following allocation (0 = the next) fails; -1 turns failure off.
TVXEXP_API void FailAllocationAfter(int n);
// Every allocation fails while on.
TVXEXP_API void FailAllAllocations(bool on);
// While on, the symbolic pass's Connection returns no connection object (and journals it).
TVXEXP_API void FailConnections(bool on);
TVXEXP_API bool ConnectionsFail();
// A block keeps its size in a header of its own, so the allocator holds no table of blocks. A test
// that must know which blocks are live switches the registry on: IsLiveBlock then answers for
// every block made since (false while it is off).
TVXEXP_API void TrackBlocks(bool on);
TVXEXP_API bool IsLiveBlock(const void* p);

// Sizes come from users: a typed NBINT=2000000000 must be refused, not exhaust the machine.
// Ceiling on the elements of one set value or array; n <= 0 restores the default.
constexpr long long kDefaultSizeCeiling = 10'000'000;
TVXEXP_API long long SizeCeiling();
TVXEXP_API void SetSizeCeiling(long long n);
// Lookups of an array whose elements were refused, counted since the process began: such an
// array answers each at once, and a loop that met one has nothing left to find in it.
TVXEXP_API long long RefusedLookups();
// Times an array's index of its elements was built anew, over every array since the process
// began: an open array that grows one element at a time rebuilds only as its table doubles.
TVXEXP_API long long IndexRebuilds();
// Times an array's records were moved to a larger buffer as another joined them, over every array
// since the process began. Moving, they are held twice at once: an index built whole reserves them
// all after its first, and only an open array's, indexed one element at a time, doubles as it fills.
TVXEXP_API long long RecordBufferMoves();
// Ceiling on the bytes MyAllocate and the journal keep live at once; n <= 0 restores the default.
// What the allocator and the models keep beside it adds up to a quarter: 640 MiB keeps a whole run
// under 1 GB.
constexpr long long kDefaultAllocationCeiling = 640LL << 20;
TVXEXP_API long long AllocationCeiling();
// What keeping one block costs beyond its bytes: counted against the ceiling with them.
constexpr long long kBlockBookkeeping = 64;
// What the ceiling counts the live blocks as: their bytes and their bookkeeping, and the set
// values' elements.
inline long long BlockBytes(const AllocStats& s)
{
    return s.liveBytes + s.live * kBlockBookkeeping + s.setBytes + s.patternBytes;
}
// A set value's elements are held in blocks of their own: whether a block of this many bytes more
// fits under the ceiling beside what the run holds (a refusal meets the ceiling as MyAllocate's
// does), and what the set values hold changed by.
TVXEXP_API bool SetBytesFit(long long bytes);
TVXEXP_API void CountSetBytes(long long change);
// What the pattern's cursor buffers hold changed by (no block of MyAllocate's: the leak checks
// count blocks, and these come back with the buffers).
TVXEXP_API void CountPatternBytes(long long change);
TVXEXP_API void SetAllocationCeiling(long long bytes);
// What a host does once a run is over (its warnings, the listing, the residuals) is its own work,
// not the models': a run that filled the ceiling must still be reported. While a scope lifts the
// ceiling, MyAllocate gives what the heap gives and the journal keeps only its own bound; the
// failure switches stay in force. Scopes nest.
TVXEXP_API void LiftCeiling(bool on);
TVXEXP_API bool CeilingLifted();
struct OutsideCeiling {
    OutsideCeiling() { LiftCeiling(true); }
    ~OutsideCeiling() { LiftCeiling(false); }
    OutsideCeiling(const OutsideCeiling&) = delete;
    OutsideCeiling& operator=(const OutsideCeiling&) = delete;
};

// An item's path below top as a user writes it (`NBINT`, `DBLKINT(5)`, `IN_F.CONNECTION("S1").T`,
// `$X`); below no top, from the root of its tree, the root named too.
TVXEXP_API std::string PathBelow(const KT_Containable* obj, const KT_Containable* top);
// The same from the top of its tree, the top itself left out.
TVXEXP_API std::string ItemPath(const KT_Containable* item);
// Moves on whenever any item is named anew, made an element or goes (and when a global or a map
// of names changes): a path read at the same generation is still the path of the same item.
TVXEXP_API unsigned long long IdentityGeneration();
// Moves on whenever an item leaves a container or one registered is named anew: a property found
// by its name at the same generation is still the first of that name there.
TVXEXP_API unsigned long long RegistrationGeneration();
// An accessor that a variable could not make: what is journalled on it is about its variable.
TVXEXP_API bool IsSpareAccessor(const KT_Containable* p);

// What sized a set or an array: a refusal names the user's values a size was computed from, and
// no value that merely equals it or was read nearby. A value carries its origin (XRValue::Origin):
// the user's values it was computed from, a few at most, interned here as a small id. A user's
// value is its own origin; a statement's reads gather the origins of what it read, and what it
// gives (an assignment, an index set, a range) takes them; an array takes its sets'.
// 0 is no origin; kUntold one the runtime lost count of (too many ids): it names nothing.
constexpr unsigned char kUntold = 255;
// The origin of one value the user gave, as the user wrote it (`NBINT=20000000`); the same text
// gives the same id. Cleared with the journal.
TVXEXP_API unsigned char UserOrigin(const std::string& given);
TVXEXP_API unsigned char JoinOrigins(unsigned char a, unsigned char b);
// A read of a value of this origin by the statement running.
TVXEXP_API void NoteOriginRead(unsigned char origin);
inline void NoteOrigin(unsigned char origin)
{
    if (origin) NoteOriginRead(origin);
}
// What the statement read since the last take, and a fresh start.
TVXEXP_API unsigned char TakeReadOrigin();
TVXEXP_API unsigned char ReadOrigin();
// Reads of an item that add an origin of their own, whatever value it holds, so that what was
// sized from the item can be told (a current value the assignments read to size a set); mark
// names it, and no message shows it.
TVXEXP_API void WatchReads(const KT_Containable* item, const std::string& mark);
TVXEXP_API void ForgetWatched(const KT_Containable* item);
// Assignments held back: while on, the statements read as they would and give nothing (no value,
// index set or connection changes), so that the harness can ask what a statement reads under other
// values and leave the run as it was. An index set, and an item assigned, keeps the origin its
// statement would have given it, the last one given while held back (0 where none); turning it on
// forgets those.
TVXEXP_API void HoldBackAssignments(bool on);
TVXEXP_API bool AssignmentsHeldBack();
TVXEXP_API void NoteHeldBackOrigin(const KT_Containable* set, unsigned char origin);
TVXEXP_API unsigned char HeldBackOrigin(const KT_Containable* set);
// What the class's last assignment of an item the user locked, refused, was computed from (0 for
// a literal, or none refused since the journal was cleared): which values it makes the item from.
TVXEXP_API void NoteRefusedOrigin(const KT_Containable* item, unsigned char origin);
TVXEXP_API unsigned char RefusedOrigin(const KT_Containable* item);
// A set or an array was sized from values of this origin.
TVXEXP_API void SizedFromOrigin(unsigned char origin);
// Whether the reads of the item watched under mark sized a set or an array since the journal was cleared.
TVXEXP_API bool SizedFromWatched(const std::string& mark);
// Whether a value the user gave, as given (`NSITES=2000`), sized a set or an array since the journal
// was cleared.
TVXEXP_API bool SizedFromGiven(const std::string& given);
// The user's values of an origin as they were given, one a line, in the order given; empty for none.
TVXEXP_API std::string OriginText(unsigned char origin);
// The marks of the watched items whose reads an origin holds, in the order they were first watched.
TVXEXP_API std::vector<std::string> WatchedIn(unsigned char origin);

// The arrays and sets that hold most of the bytes, for a refusal at the byte ceiling to name. Each
// tells how many elements it holds and what it came to hold or gave back (bytes: the change) each
// time; an array of sub-models holds what its elements' own arrays and sets hold, where those are
// not large enough to be named themselves. Only the large ones are kept: those that hold a
// kLargeShare-th of the byte ceiling or more.
constexpr long long kLargeShare = 1024;
struct Holder {
    std::string name;
    long long elements = 0;
    long long bytes = 0;
    std::string sizedBy;  // as OriginText gives it
    const void* root = nullptr;  // the top of the tree it lies in: its path is from there
};
TVXEXP_API void NoteHolder(const void* array, const std::string& name, long long elements, long long bytes,
                           const std::string& sizedBy, const void* root = nullptr);
TVXEXP_API void ForgetHolder(const void* array);
// Whether an array is kept as a holder (its sizes are worth telling).
TVXEXP_API bool IsHolder(const void* array);
// An array making its elements holds what it made so far, though it is no holder until it is
// done: `made` and `bytes` are its own counts, read when the ceiling is met. Ended in turn.
TVXEXP_API void BeginMaking(const void* array, std::string (*name)(const void*), unsigned char origin, const size_t* made,
                            const long long* bytes, const void* root = nullptr);
TVXEXP_API void EndMaking();
// The byte ceiling was met (an allocation, an array or the journal refused under it): the holders
// of that moment are kept for the refusal journalled next.
TVXEXP_API void CeilingMet();
// The largest holders as they stood when the ceiling was last met, largest first, three at most,
// whatever their share; empty when the ceiling was not met since the journal was cleared.
TVXEXP_API std::vector<Holder> HeldAtCeiling();
// Whether the byte ceiling was met since the journal was cleared, whatever was held then.
TVXEXP_API bool CeilingWasMet();
// The same as they stood when the ceiling was last met before the event at that place of the
// journal was recorded: what held the bytes when that refusal was met. Empty where it met none.
TVXEXP_API std::vector<Holder> HeldAtEvent(size_t event);
// The most elements one array or set value was made with (or asked for) since the journal was cleared.
TVXEXP_API long long LargestArray();
TVXEXP_API void NoteArraySize(long long elements);
// The holders as they stand, largest first: what sized a journal that met its own ceiling.
TVXEXP_API std::vector<Holder> LargestHolders();

}  // namespace kt

TVXEXP_API void* MyAllocate(unsigned int size);
TVXEXP_API void MyFree(void* p);
