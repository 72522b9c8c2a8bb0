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

int ConstProcValue::Integer() const
{
    if (m_kind == Int) return m_int;
    if (m_kind == Dbl) {
        if (std::isnan(m_real)) return 0;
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

const char* ConstProcValue::String() const { return m_kind == Text ? m_text.c_str() : ""; }

// ---- the procedure base ----------------------------------------------------

namespace {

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

KT_ProcedureType::KT_ProcedureType(const KT_ProcedureType& o) : KT_PtrVectorObject(o)
{
    AddRef();
    *this = o;
}

KT_ProcedureType& KT_ProcedureType::operator=(const KT_ProcedureType& o)
{
    if (this == &o) return *this;
    FreeStorage();
    MyFree(m_pdRoutineDerivs);
    m_pdRoutineDerivs = nullptr;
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
    m_ppArgs = CopyOf(o.m_ppArgs, o.m_nArgsCapacity);
    m_pdRoutineDerivs = CopyOf(o.m_pdRoutineDerivs, o.m_nRoutineDerivCount);
    bool complete = (m_pdBuffer || !o.m_pdBuffer) && (m_ppArgs || !o.m_ppArgs);
    m_bFinalized = o.m_bFinalized && complete;
    m_nBufferWordsGiven = m_pdBuffer ? o.m_nBufferWordsGiven : 0;
    m_nArgsCapacity = m_ppArgs ? o.m_nArgsCapacity : 0;
    m_nRoutineDerivCount = m_pdRoutineDerivs ? o.m_nRoutineDerivCount : 0;
    return *this;
}

KT_ProcedureType::~KT_ProcedureType()
{
    FreeStorage();
    MyFree(m_pdRoutineDerivs);
}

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

KT_ProcedureType_F::~KT_ProcedureType_F() = default;

void KT_ProcedureType_F::HandleDerivatives(bool negate)
{
    if (negate) {
        for (int i = 0; i < m_nRoutineDerivCount; ++i) m_pdRoutineDerivs[i] = -m_pdRoutineDerivs[i];
        return;
    }
    MyFree(m_pdRoutineDerivs);
    m_nRoutineDerivCount = m_nOutputElements * m_nInputItems;
    m_pdRoutineDerivs = NewZeroed<double>(m_nRoutineDerivCount);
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

void KT_ModelType::AddEquation(KT_EquationType* equation, int& count, int group)
{
    if (equation) {
        auto* pe = dynamic_cast<KT_ProcedureEquationType*>(equation);
        if (pe && kt::Recording()) {
            Event e{Event::ProcEquation, kt::CurrentPhase()};
            e.model = this;
            e.proc = pe->Procedure();
            e.text = std::string(pe->BaseName()) + pe->Suffix();
            e.text2 = pe->Procedure() ? pe->Procedure()->ProcedureName() : "";
            e.a = count;
            e.b = group;
            e.c = pe->CallNumber();
            e.d = pe->CallFlag();
            kt::Record(std::move(e));
        }
        m_heldEquations.push_back(equation);
    }
    ++count;
}

void KT_ModelType::HoldProcedureCall(KT_ProcedureType* procedure, int group)
{
    if (kt::Recording()) {
        Event e{Event::ProcCall, kt::CurrentPhase()};
        e.model = this;
        e.proc = procedure;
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
    e.proc = procedure;
    e.text = name ? name : "";
    e.a = ordinal;
    e.b = index;
    kt::Record(std::move(e));
}

void KT_ModelTypeEx::AddProcCall(KT_ProcedureType* procedure, int group) { HoldProcedureCall(procedure, group); }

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

std::map<std::pair<std::string, std::string>, KT_RoutineFn>& Routines()
{
    static std::map<std::pair<std::string, std::string>, KT_RoutineFn> routines;
    return routines;
}

}  // namespace

namespace kt {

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

void ClearRoutines() { Routines().clear(); }

}  // namespace kt
