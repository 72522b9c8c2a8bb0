#pragma once
// The stand-in's record of every call a library makes, for tests, the listing and the checks.
#include "kt_values.h"
#include "tvxexp_api.h"

#include <cstddef>
#include <string>
#include <vector>

class KT_Containable;

namespace kt {

enum class Phase { None, Construct, Dims, Assign, Count, Symbolic };
TVXEXP_API const char* PhaseName(Phase p);

struct Event {
    enum Kind {
        Declare,        // model=owner, obj=item, text=name, text2=desc, a=dir, b=has desc, c=registrar
        HostPort,       // obj, a=code
        Unexported,     // obj
        ExternalsMap,   // obj, text = "A>B,C>D"
        SetDim,         // obj=array, a=number of sets
        Assign,         // model, obj=target, value, a=ordinal, b=level, c=context, d=kind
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
        TermReal,       // model, d=value, b=index
        TermText,       // model, text, b=index
        TermVar,        // model, obj=operand, b=index, c=cursors advanced (1/0)
        TermIter,       // model, a=iterator value, b=index, c=cursors advanced
        TermOther,      // model, text=operand form the libraries never send, b=index
        CondOpen,       // model, text=name, a=first index, b=depth
        CondClose,      // model, a=index
        Overrun,        // model, cursor buffer too small
        Missing,        // obj=where looked, text=what; a lookup's: count=times missed by one model in one phase
        ReadViolation,  // obj (may be null), a=1 for fv() outside the symbolic pass, 0 for v() inside it
        Connect,        // assignments: model, obj=connection, from, to, a=ordinal, b=level, c=context
        ConnectCount,   // counting pass: model, obj=connection, from, to, a=group, b=equations
        ConnectState,   // symbolic pass: model, obj=connection, from, to, a=group
        Note,           // text
        ProcEquation,   // model, proc, text=name+suffix, text2=entry point, a=index, b=group, c=call number, d=call flag
        ProcExpr,       // model, proc, text=name, a=ordinal, b=index
        ProcCall,       // model, proc (null: no equations), text=entry point, a=group
    };
    Event(Kind k, Phase p) : kind(k), phase(p) {}
    Kind kind;
    Phase phase;
    const KT_Containable* model = nullptr;
    const KT_Containable* obj = nullptr;
    const KT_Containable* from = nullptr;  // the two ends of a connection
    const KT_Containable* to = nullptr;
    const void* proc = nullptr;  // a procedure object, identity only
    int a = 0, b = 0, c = 0, d = 0;
    double real = 0.0;
    std::string text, text2;
    XRValue value;
    int count = 1;         // a lookup's miss repeated by the same model in the same phase is kept once
    bool lookup = false;   // a miss of a lookup, which repeats count
    bool retired = false;  // what it names was freed since: never to be dereferenced
};

struct Journal {
    bool enabled = true;
    std::vector<Event> events;
};

// The journal is bounded: past its ceiling it keeps one "journal full" note and drops the rest.
constexpr long long kDefaultJournalCeiling = 256LL << 20;
TVXEXP_API long long JournalCeiling();
// n <= 0 restores the default.
TVXEXP_API void SetJournalCeiling(long long bytes);
// What the events held so far take, about.
TVXEXP_API long long JournalBytes();
TVXEXP_API bool JournalFull();
// Every miss recorded since the journal was cleared, those merged into an earlier event too.
TVXEXP_API long long MissCount();
// A miss that a full journal would drop: counted without building its record.
TVXEXP_API void CountMiss();
// Every nonzero a counting pass registered, whether or not the journal kept it.
TVXEXP_API long long NonZeroCount();
TVXEXP_API void CountNonZero();

TVXEXP_API Journal& GetJournal();
TVXEXP_API void ClearJournal();
TVXEXP_API void Record(Event&& e);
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
};
TVXEXP_API AllocStats GetAllocStats();
// n >= 0: the n-th following allocation (0 = the next) fails; -1 turns failure off.
TVXEXP_API void FailAllocationAfter(int n);
// Every allocation fails while on.
TVXEXP_API void FailAllAllocations(bool on);
// While on, the symbolic pass's Connection returns no connection object (and journals it).
TVXEXP_API void FailConnections(bool on);
TVXEXP_API bool ConnectionsFail();
TVXEXP_API bool IsLiveBlock(const void* p);

// Sizes come from users: a typed NBINT=2000000000 must be refused, not exhaust the machine.
// Ceiling on the elements of one set value or array; n <= 0 restores the default.
constexpr long long kDefaultSizeCeiling = 10'000'000;
TVXEXP_API long long SizeCeiling();
TVXEXP_API void SetSizeCeiling(long long n);
// Ceiling on the bytes MyAllocate keeps live at once; n <= 0 restores the default.
constexpr long long kDefaultAllocationCeiling = 384LL << 20;
TVXEXP_API long long AllocationCeiling();
TVXEXP_API void SetAllocationCeiling(long long bytes);

}  // namespace kt

TVXEXP_API void* MyAllocate(unsigned int size);
TVXEXP_API void MyFree(void* p);
