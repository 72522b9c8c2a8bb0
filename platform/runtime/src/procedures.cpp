// Procedure objects as the runtime keeps them, their equations, and the routine registry.
#include "kt_procedure_base.h"

#include <cmath>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <utility>

using kt::Event;

// ---- constant cells --------------------------------------------------------

ConstProcValue::ConstProcValue() = default;
ConstProcValue::ConstProcValue(const ConstProcValue& o) = default;
ConstProcValue& ConstProcValue::operator=(const ConstProcValue& o) = default;
ConstProcValue::~ConstProcValue() = default;

// Changing the kind leaves the other members' old values in place; the readers go by m_kind, so
// they are not seen. A null pointer is stored as empty text.
ConstProcValue& ConstProcValue::operator=(const char* s)
{
    m_kind = Text;
    m_text = s ? s : "";
    return *this;
}

ConstProcValue& ConstProcValue::operator=(int v)
{
    m_kind = Int;
    m_int = v;
    return *this;
}

ConstProcValue& ConstProcValue::operator=(double v)
{
    m_kind = Dbl;
    m_real = v;
    return *this;
}

// Reals are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. A cell holding text gives 0; its
// characters are not parsed.
int ConstProcValue::Integer() const
{
    if (m_kind == Int) return m_int;
    if (m_kind == Dbl) {
        // NaN compares false with both limits below and would reach the cast, whose result is
        // undefined for it.
        if (std::isnan(m_real)) return 0;
        // Clamped before the cast, because converting a double outside the range of int is
        // undefined: 3e9 gives INT_MAX.
        if (m_real >= static_cast<double>(INT_MAX)) return INT_MAX;
        if (m_real <= static_cast<double>(INT_MIN)) return INT_MIN;
        return static_cast<int>(m_real);
    }
    return 0;
}

double ConstProcValue::Real() const
{
    if (m_kind == Dbl) return m_real;
    if (m_kind == Int) return m_int;
    return 0.0;
}

// The pointer leads into this cell's own text, so it lasts no longer than the cell or its next
// text assignment.
const char* ConstProcValue::String() const { return m_kind == Text ? m_text.c_str() : ""; }

// ---- the procedure base ----------------------------------------------------

namespace {

// Null means either that nothing was asked for (n of 0 or less) or that the allocation failed;
// callers tell the two apart by the count they passed. The block goes back through MyFree.
template <class T>
T* NewZeroed(int n)
{
    if (n <= 0) return nullptr;
    auto bytes = static_cast<unsigned>(sizeof(T)) * static_cast<unsigned>(n);
    void* p = MyAllocate(bytes);
    if (p) std::memset(p, 0, bytes);
    return static_cast<T*>(p);
}

template <class T>
T* CopyOf(const T* from, int n)
{
    T* to = from ? NewZeroed<T>(n) : nullptr;
    if (to) std::memcpy(to, from, sizeof(T) * static_cast<unsigned>(n));
    return to;
}

}  // namespace

KT_ProcedureType::KT_ProcedureType() { AddRef(); }

// The assignment in the body frees what the pointer members hold before it copies, so their
// in-class initial values must already be fit to free.
KT_ProcedureType::KT_ProcedureType(const KT_ProcedureType& o) : KT_PtrVectorObject(o)
{
    AddRef();
    *this = o;
}

// The base class's assignment is not called, so the reference count stays with this object's own
// holders.
KT_ProcedureType& KT_ProcedureType::operator=(const KT_ProcedureType& o)
{
    // Without this test FreeStorage would give back the very arrays that are to be copied.
    if (this == &o) return *this;
    FreeStorage();
    MyFree(m_pdRoutineDerivs);
    m_pdRoutineDerivs = nullptr;
    // What a copy knows of calls is its own: it resolves its routine and makes its first call anew.
    MyFree(m_pdDerivatives);
    m_pdDerivatives = nullptr;
    m_routine = DLLFunction();
    // Once loaded, the handle points at the object's own m_routine; copying it would leave this
    // object pointing into the other one.
    m_pRoutineHandle = nullptr;
    m_ppCursor = nullptr;
    m_nLastCall = -1;
    m_nPassThroughInteger = o.m_nPassThroughInteger;
    // Only the pointer is copied, and the destructor does not free it: the array has to outlive
    // both objects.
    m_pdPassThroughArray = o.m_pdPassThroughArray;
    m_nPassThroughValue = o.m_nPassThroughValue;
    m_pController = o.m_pController;
    m_nSolverInputs = o.m_nSolverInputs;
    m_nInputElements = o.m_nInputElements;
    m_nInputItems = o.m_nInputItems;
    m_nOutputElements = o.m_nOutputElements;
    m_bCallNeeded = o.m_bCallNeeded;
    m_bSetup = o.m_bSetup;
    m_nMode = o.m_nMode;
    m_nFirstOutputOffset = o.m_nFirstOutputOffset;
    m_nResidualCount = o.m_nResidualCount;
    // The storage is copied, never shared, so each object gives back only its own.
    m_pdBuffer = CopyOf(o.m_pdBuffer, o.m_nBufferWordsGiven);
    // The table is duplicated but its entries are not: both objects refer to the same parameters.
    m_ppArgs = CopyOf(o.m_ppArgs, o.m_nArgsCapacity);
    m_pdRoutineDerivs = CopyOf(o.m_pdRoutineDerivs, o.m_nRoutineDerivCount);
    // An array counts as copied when it was made or when the source had none. The derivatives are
    // left out of this test: failing to copy them sets their count to 0 but does not unfinalise
    // the copy.
    bool complete = (m_pdBuffer || !o.m_pdBuffer) && (m_ppArgs || !o.m_ppArgs);
    m_bFinalized = o.m_bFinalized && complete;
    // The counts follow what was really allocated, since OutputVar and CheckIFailAndOutputs take
    // their bounds from them.
    m_nBufferWordsGiven = m_pdBuffer ? o.m_nBufferWordsGiven : 0;
    m_nArgsCapacity = m_ppArgs ? o.m_nArgsCapacity : 0;
    m_nRoutineDerivCount = m_pdRoutineDerivs ? o.m_nRoutineDerivCount : 0;
    return *this;
}

KT_ProcedureType::~KT_ProcedureType()
{
    FreeStorage();
    MyFree(m_pdRoutineDerivs);
    MyFree(m_pdDerivatives);
}

// Frees the argument table but not the parameters it points at. The two derivative arrays are not
// touched; whoever needs them gone frees them separately.
void KT_ProcedureType::FreeStorage()
{
    MyFree(m_pdBuffer);
    MyFree(m_ppArgs);
    m_pdBuffer = nullptr;
    m_ppArgs = nullptr;
    m_nBufferWordsGiven = 0;
    m_nArgsCapacity = 0;
    m_bFinalized = false;
}

void KT_ProcedureType::Destroy() { FreeStorage(); }

KT_COMPONENTLISTNAME* KT_ProcedureType::ComponentListName() const { return nullptr; }

// The index moves past this procedure's residuals even though nothing is computed, so whatever
// follows keeps its place: with 3 residuals, 4 becomes 7.
int KT_ProcedureType::Jacobian(double*, int& index)
{
    index += m_nResidualCount;
    return -1;
}

int KT_ProcedureType::Residuals(double*, int& index)
{
    index += m_nResidualCount;
    return -1;
}

int KT_ProcedureType::Precall(bool) { return 0; }
int KT_ProcedureType::Postcall(bool) { return 0; }

// Outputs lie behind the inputs in the argument table: with 5 input elements, output 1 is entry 6.
// An index out of range, or a table not yet allocated, gives null.
KT_VarParam* KT_ProcedureType::OutputVar(int i) const
{
    int at = m_nInputElements + i;
    if (!m_ppArgs || i < 0 || i >= m_nOutputElements || at >= m_nArgsCapacity) return nullptr;
    return m_ppArgs[at];
}

void KT_ProcedureType::SetMode(bool setup, int mode)
{
    m_bSetup = setup;
    m_nMode = mode;
}

int KT_ProcedureType::TypeSize(int kind)
{
    switch (kind) {
    case 2:
    case 3:
        return 4;
    case 4:
        return 8;
    case 5:
        return 40;
    default:
        return 0;
    }
}

// The input and output element counts must be set before this call, as the table size and the
// residual count are taken from them here. Calling it again discards the earlier buffer and
// argument table.
void KT_ProcedureType::FinalizeConstruction(int firstOutputOffset, int bufferWords)
{
    FreeStorage();
    m_nFirstOutputOffset = firstOutputOffset;
    m_nResidualCount = m_nOutputElements;
    int entries = m_nInputElements + m_nOutputElements;
    m_pdBuffer = NewZeroed<double>(bufferWords);
    m_ppArgs = NewZeroed<KT_VarParam*>(entries);
    // Without its storage the object stays unfinalised: it takes no element and states nothing.
    if ((bufferWords > 0 && !m_pdBuffer) || (entries > 0 && !m_ppArgs)) {
        FreeStorage();
        return;
    }
    m_nBufferWordsGiven = bufferWords > 0 ? bufferWords : 0;
    m_nArgsCapacity = entries;
    m_bFinalized = true;
}

// ---- calling ---------------------------------------------------------------

KT_IncrementalUpdate::~KT_IncrementalUpdate() = default;
bool KT_IncrementalUpdate::Includes(KT_VarParam*) { return true; }
void KT_IncrementalUpdate::Changed(KT_VarParam*, int) {}

namespace {

// Built at first use, so it is ready even for a caller that runs during static initialisation. One
// instance serves every procedure.
kt::ProcedureSettings& Settings()
{
    static kt::ProcedureSettings settings;
    return settings;
}

constexpr int kFieldChars = 40;

// No dimensions at all gives 1, a scalar; sizes 3 and 4 give 12. A size of 0 or less, or a product
// past INT_MAX, gives 0, and the packing loops then do nothing.
int ElementCount(int dimensions, const int* sizes)
{
    long long n = 1;
    for (int d = 0; d < dimensions; ++d) {
        if (sizes[d] <= 0) return 0;
        n *= sizes[d];
        // Tested after each factor: n is within int before every multiplication, so the product
        // cannot overflow long long.
        if (n > INT_MAX) return 0;
    }
    return static_cast<int>(n);
}

}  // namespace

bool KT_ProcedureType::AlwaysCall() { return Settings().alwaysCall; }
bool KT_ProcedureType::PostsetInputs() { return Settings().postsetInputs; }
bool KT_ProcedureType::PresetOutputs() const { return Settings().presetOutputs; }

// A failed attempt has already packed its inputs: were the last call still on record, the next
// request at those inputs would be served the outputs of other inputs.
constexpr int kFailedCall = -2;

// Returns -1 when no routine is registered under the names and -2 when the library's level is too
// low. In both cases a routine found earlier stays in m_routine.
int KT_ProcedureType::EnsureCompatibleDLLLoaded(int compatibility)
{
    const char* library = DLLName();
    KT_RoutineFn fn = kt::FindRoutine(library, ProcedureName());
    int status = !fn ? -1 : kt::LibraryLevel(library) < compatibility ? -2 : 0;
    if (status < 0) {
        m_nLastCall = kFailedCall;
        return status;
    }
    m_routine.fn = fn;
    m_pRoutineHandle = &m_routine;
    return 0;
}

KT_RoutineFn KT_ProcedureType::GetProcedureAddress(DLLFunction* handle) const { return handle ? handle->fn : nullptr; }

// Zero and positive statuses go on to the output check; a negative one is returned as it came.
int KT_ProcedureType::CheckIFailAndOutputs(int status, CallType type, bool flag)
{
    m_bLastCheckFlag = flag;
    // Marked as failed first, so that every early return below leaves it so; only the end of the
    // checks records the real call type.
    m_nLastCall = kFailedCall;
    if (status < 0) return status;
    if (m_pdBuffer) {
        int end = m_nFirstOutputOffset + m_nResidualCount;
        // With a first offset of 10 and 3 residuals, words 10 to 12 are read, so the buffer must
        // have at least 13.
        if (m_nFirstOutputOffset < 0 || end > m_nBufferWordsGiven) return -1;
        for (int i = m_nFirstOutputOffset; i < end; ++i)
            if (!std::isfinite(m_pdBuffer[i])) return -1;
    }
    m_nLastCall = type;
    return status;
}

// Reads through m_ppCursor, which must already point at the first argument to pack. Each element
// moves it on by one, changed or not, so pack calls have to follow the order of the argument
// table. m_bCallNeeded is raised on a difference and not lowered here.
void KT_ProcedureType::PackIntegerArray(int* destination, int dimensions, const int* sizes)
{
    int n = ElementCount(dimensions, sizes);
    for (int i = 0; i < n; ++i) {
        int v = (*m_ppCursor++)->Integer();
        if (destination[i] != v) {
            destination[i] = v;
            m_bCallNeeded = true;
        }
    }
}

void KT_ProcedureType::PackRealArray(double* destination, int dimensions, const int* sizes)
{
    int n = ElementCount(dimensions, sizes);
    for (int i = 0; i < n; ++i) {
        double v = (*m_ppCursor++)->Real();
        // A NaN differs even from itself, so a NaN input asks for a new call every time.
        if (destination[i] != v) {
            destination[i] = v;
            m_bCallNeeded = true;
        }
    }
}

// Fields lie end to end, kFieldChars apart with no separator: element 2 starts at character 80.
void KT_ProcedureType::PackStringArray(char* destination, int dimensions, const int* sizes)
{
    int n = ElementCount(dimensions, sizes);
    for (int i = 0; i < n; ++i)
        if (PackStr(destination + i * kFieldChars, (*m_ppCursor++)->String())) m_bCallNeeded = true;
}

// The field is padded with blanks and has no terminating zero. Longer text is cut, so 43
// characters lose their last 3, and null gives an all-blank field. Returns whether the destination
// changed.
bool KT_ProcedureType::PackStr(char* destination, const char* text)
{
    char field[kFieldChars];
    std::memset(field, ' ', sizeof field);
    if (text) {
        std::size_t n = std::strlen(text);
        std::memcpy(field, text, n < sizeof field ? n : sizeof field);
    }
    if (std::memcmp(destination, field, sizeof field) == 0) return false;
    std::memcpy(destination, field, sizeof field);
    m_bCallNeeded = true;
    return true;
}

KT_ProcedureType_F::~KT_ProcedureType_F() = default;

namespace {

void DerivativesRefused(const KT_ProcedureType& procedure, const char* which, int n)
{
    if (!kt::Recording()) return;
    Event e{Event::Missing, kt::CurrentPhase()};
    e.model = kt::CurrentModel();
    kt::Refusal facts{kt::Refusal::Object};
    facts.path = std::string(which) + " of " + procedure.ProcedureName() + " (" + std::to_string(n) + " values) not made";
    kt::RecordRefusal(std::move(e), std::move(facts));
}

}  // namespace

// Used in two steps: with negate false it makes a fresh zeroed array for the routine to fill, and
// with negate true it writes the negated values to m_pdDerivatives. Two output elements and 3
// input items make 6 values.
void KT_ProcedureType_F::HandleDerivatives(bool negate)
{
    if (negate) {
        // The routine's array is left as it wrote it: it may fill only some entries per call.
        int n = m_nOutputElements * m_nInputItems;
        if (!m_pdRoutineDerivs || n <= 0) return;
        if (!m_pdDerivatives) m_pdDerivatives = NewZeroed<double>(n);
        if (!m_pdDerivatives) return DerivativesRefused(*this, "derivatives", n);
        // Never reads beyond what the routine's array was allocated for.
        if (n > m_nRoutineDerivCount) n = m_nRoutineDerivCount;
        for (int i = 0; i < n; ++i) m_pdDerivatives[i] = -m_pdRoutineDerivs[i];
        return;
    }
    MyFree(m_pdRoutineDerivs);
    m_nRoutineDerivCount = m_nOutputElements * m_nInputItems;
    m_pdRoutineDerivs = NewZeroed<double>(m_nRoutineDerivCount);
    if (!m_pdRoutineDerivs && m_nRoutineDerivCount > 0) DerivativesRefused(*this, "routine derivatives", m_nRoutineDerivCount);
    if (!m_pdRoutineDerivs) m_nRoutineDerivCount = 0;
}

// ---- procedure equations ---------------------------------------------------

KT_ProcedureEquationType::KT_ProcedureEquationType(KT_ProcedureType* procedure, int ordinal, int callNumber,
                                                   KT_Containable* model, const char* name, int index, int callFlag,
                                                   const char* suffix)
    : m_proc(procedure), m_ordinal(ordinal), m_callNumber(callNumber), m_model(model), m_name(name ? name : ""),
      m_index(index), m_callFlag(callFlag), m_suffix(suffix ? suffix : "")
{
}

KT_ProcedureEquationType::~KT_ProcedureEquationType() = default;

// The model takes ownership of the equation and deletes it in ReleaseProcedureCalls. The count
// goes up even for a null equation, so later ones keep their numbers; the journal gets the count
// from before the increase.
void KT_ModelType::AddEquation(KT_EquationType* equation, int& count, int group)
{
    if (equation) {
        auto* pe = dynamic_cast<KT_ProcedureEquationType*>(equation);
        if (pe && kt::Recording()) {
            Event e{Event::ProcEquation, kt::CurrentPhase()};
            e.model = this;
            e.extend().proc = pe->Procedure();
            e.text = std::string(pe->BaseName()) + pe->Suffix();
            e.extend().text2 = pe->Procedure() ? pe->Procedure()->ProcedureName() : "";
            e.a = count;
            e.b = group;
            e.c = pe->CallNumber();
            e.extend().d = pe->CallFlag();
            kt::Record(std::move(e));
        }
        m_heldEquations.push_back(equation);
    }
    ++count;
}

// Each call takes its own reference, so a procedure added twice is also released twice. A null
// procedure is journalled but not held.
void KT_ModelType::HoldProcedureCall(KT_ProcedureType* procedure, int group)
{
    if (kt::Recording()) {
        Event e{Event::ProcCall, kt::CurrentPhase()};
        e.model = this;
        e.extend().proc = procedure;
        e.text = procedure ? procedure->ProcedureName() : "";
        e.a = group;
        kt::Record(std::move(e));
    }
    if (!procedure) return;
    procedure->AddRef();
    m_heldProcedures.push_back(procedure);
}

void KT_ModelType::ReleaseProcedureCalls()
{
    // Equations first: they point at their procedures.
    for (KT_EquationType* e : m_heldEquations) delete e;
    m_heldEquations.clear();
    for (KT_ProcedureType* p : m_heldProcedures) p->Release();
    m_heldProcedures.clear();
}

void KT_ExpressionSink::AddProcExpression(KT_ProcedureType* procedure, int ordinal, int index, const char* name)
{
    if (!kt::Recording()) return;
    Event e{Event::ProcExpr, kt::CurrentPhase()};
    e.model = SinkOwner();
    e.extend().proc = procedure;
    e.text = name ? name : "";
    e.a = ordinal;
    e.b = index;
    kt::Record(std::move(e));
}

void KT_ModelTypeEx::AddProcCall(KT_ProcedureType* procedure, int group) { HoldProcedureCall(procedure, group); }

// What an earlier pass left is dropped first, so equations built again do not pile up on the old
// ones.
void KT_ModelTypeEx::ResetExpressions()
{
    ReleaseProcedureCalls();
    KT_ExpressionSink::ResetExpressions();
}

void KT_StructureTypeEx::AddProcCall(KT_ProcedureType* procedure, int group) { HoldProcedureCall(procedure, group); }

void KT_StructureTypeEx::ResetExpressions()
{
    ReleaseProcedureCalls();
    KT_ExpressionSink::ResetExpressions();
}

// ---- the routine registry ----------------------------------------------------

namespace {

// Keys compare exactly, case included: the same entry name in another case is another routine.
std::map<std::pair<std::string, std::string>, KT_RoutineFn>& Routines()
{
    static std::map<std::pair<std::string, std::string>, KT_RoutineFn> routines;
    return routines;
}

std::map<std::string, int>& Levels()
{
    static std::map<std::string, int> levels;
    return levels;
}

}  // namespace

namespace kt {

// A null function removes the entry, and a second registration replaces the first. A procedure
// that has already loaded keeps its own copy of the pointer until EnsureCompatibleDLLLoaded runs
// again.
void RegisterRoutine(const char* library, const char* entry, KT_RoutineFn fn)
{
    if (!library || !entry) return;
    auto key = std::make_pair(std::string(library), std::string(entry));
    if (fn)
        Routines()[key] = fn;
    else
        Routines().erase(key);
}

KT_RoutineFn FindRoutine(const char* library, const char* entry)
{
    if (!library || !entry) return nullptr;
    auto it = Routines().find(std::make_pair(std::string(library), std::string(entry)));
    return it == Routines().end() ? nullptr : it->second;
}

// Levels go too, so every library falls back to the default in LibraryLevel; the procedure
// settings stay.
void ClearRoutines()
{
    Routines().clear();
    Levels().clear();
}

void SetLibraryLevel(const char* library, int level)
{
    if (library) Levels()[library] = level;
}

// A library with no level set, or a null name, counts as level 2: a request for compatibility 3
// then fails and one for 2 passes.
int LibraryLevel(const char* library)
{
    auto it = library ? Levels().find(library) : Levels().end();
    return it == Levels().end() ? 2 : it->second;
}

// Takes effect at once for existing procedures too, since they read the settings at each query.
// The getter returns a copy, so a change has to be set back.
void SetProcedureSettings(const ProcedureSettings& s) { Settings() = s; }
ProcedureSettings GetProcedureSettings() { return Settings(); }

}  // namespace kt
