#pragma once
// The one implementation behind every procedure object: how a call's arguments are laid out in
// the argument buffer, and how its equations are counted and stated.
//
// Every member is defined out of line: MinGW exports only those from an explicit instantiation.
#include "kt_allocation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace kt {

// The decimal digits of v >= 0 at out, unterminated; returns how many. Every output element of
// every call is named with these in each pass, where printf's machinery cost more than the rest.
inline int WriteDecimal(char* out, int v)
{
    char digits[10];
    int n = 0;
    unsigned u = v < 0 ? 0u : static_cast<unsigned>(v);
    do {
        digits[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
    return n;
}

}  // namespace kt

template <class P, int nIn, int nOut, int nDims, class B, int k>
class KT_ProcedureTemplate : public B {
public:
    static int InputArgs();
    static int OutputArgs();
    static int TotalArgs();

    KT_ProcedureTemplate();
    KT_ProcedureTemplate(const KT_ProcedureTemplate& o);
    KT_ProcedureTemplate& operator=(const KT_ProcedureTemplate& o);
    ~KT_ProcedureTemplate() override;

    // Declarations, in the routine's argument order: inputs, then outputs.
    void Argument(const char* s);
    void Argument(KT_StringSetIter& it);
    void Argument(int v);
    void Argument(KT_IntegerSetIter& it);
    void Argument(double v);
    void Argument(KT_VarParam& v);
    void Argument();
    void SetDimensionSize(int n);
    void Element(KT_VarParam& v);
    void LastArgument();

    void SetArg(bool byRef);
    void SetOffset(int words);
    int GetOffset(int i) const;
    const int* GetOffsets(int i) const;
    int GetIntegerArg(int i) const;
    double GetRealArg(int i) const;
    const char* GetStringArg(int i) const;
    bool ByReference(int i) const;
    void InitializeCStrings();

    // Counting pass: the call's group once, its equations counted; returns its nonzeros,
    // or -1 for an object whose declarations overran it.
    int NZAndEqnContribution(KT_ModelTypeEx* model, int group, int& count);
    int NZAndEqnContribution(KT_StructureTypeEx* model, int group, int& count);
    // Symbolic pass: one equation per output element, then the call itself. Negative when the
    // declarations did not describe the call completely and within the template's sizes.
    int CreateEquationsAndSetGroup(int group, int callNumber, int*& p, int*& q, int& count, KT_ModelTypeEx* model,
                                   const char* name, int callFlag);
    int CreateEquationsAndSetGroup(int group, int callNumber, int*& p, int*& q, int& count,
                                   KT_StructureTypeEx* model, const char* name, int callFlag);

    int Jacobian(double* values, int& index) override;
    int Residuals(double* values, int& index) override;

    // Calling: the only way to the routine. 0 when the call was skipped, negative on failure.
    int CallFn(CallType type, bool flag);
    void PackInputVars();
    void PackOutputVars();
    void UnpackInputVars();
    bool PackVal(int v);
    bool PackVal(double v);
    bool PackVal(const char* text);
    bool PackVarInteger();
    bool PackVarReal();
    bool PackVarString();

    // Whether a declaration went past the template's sizes (nothing of it was written).
    bool Overrun() const;

    static void operator delete(void* p);

protected:
    int m_nElements;
    int m_nDimsLeft;
    int m_nDimCursor;
    int m_nFirstOutputDim;
    int m_anDimSize[nDims + 1];
    int m_nArg;
    int m_nBufferWords;
    int m_anOffset[nIn + nOut];
    double* m_pdSavedOutputs;
    bool m_bSizing;
    bool m_abByRef[nIn + nOut];
    ConstProcValue m_aConstant[nIn + 1];
    int* m_pnDerivRow;
    int* m_pnDerivCol;
    bool m_bDerivativesDue;
    bool m_bOverrun;
    // Per input element, its column among the solver variables when the equations were laid
    // out, -1 for the others.
    int* m_pnInputColumn;

private:
    P* Self();
    const P* Self() const;
    void MarkOverrun();
    void CopyLayout(const KT_ProcedureTemplate& o);
    bool AllDeclared() const;
    bool Complete() const;
    bool ElementsMatchSizes() const;
    bool Callable() const;
    int ElementsOf(int i, int& dimCursor) const;
    bool SolverStatusesAsLaidOut() const;
    template <class F>
    void ForEachInputItem(F&& f) const;
    template <class T, class V>
    bool PackVar(void (KT_ProcedureType::*packArray)(T*, int, const int*), V (KT_VarParam::*read)() const);
    void RecordInputColumns();
    void CopyInputColumns(const KT_ProcedureTemplate& o);
    void WriteBack(KT_VarParam* r, double v, KT_Value& scratch, bool assign);
    int DifferencePass(double* values, int& index, int result);
    void ConstantArgument();
    template <class M>
    int Contribution(M* model, int group, int& count);
    template <class M>
    int CreateEquations(int group, int callNumber, int*& p, int*& q, int& count, M* model, const char* name,
                        int callFlag);
    static int Words(long long bytes);
};

// ---- definitions ---------------------------------------------------------------------------

#define KT_PROC_TEMPLATE template <class P, int nIn, int nOut, int nDims, class B, int k>
#define KT_PROC_SELF KT_ProcedureTemplate<P, nIn, nOut, nDims, B, k>

KT_PROC_TEMPLATE int KT_PROC_SELF::InputArgs() { return nIn; }
KT_PROC_TEMPLATE int KT_PROC_SELF::OutputArgs() { return nOut; }
KT_PROC_TEMPLATE int KT_PROC_SELF::TotalArgs() { return nIn + nOut; }

KT_PROC_TEMPLATE KT_PROC_SELF::KT_ProcedureTemplate()
    : B(), m_nElements(0), m_nDimsLeft(0), m_nDimCursor(0), m_nFirstOutputDim(0), m_anDimSize(), m_nArg(-1),
      m_nBufferWords(0), m_anOffset(), m_pdSavedOutputs(nullptr), m_bSizing(true), m_abByRef(), m_aConstant(),
      m_pnDerivRow(nullptr), m_pnDerivCol(nullptr), m_bDerivativesDue(true), m_bOverrun(false),
      m_pnInputColumn(nullptr)
{
    this->m_bCallNeeded = false;
}

// The caches are the calling side's to rebuild: a copy starts without them and never shares them.
KT_PROC_TEMPLATE KT_PROC_SELF::KT_ProcedureTemplate(const KT_ProcedureTemplate& o)
    : B(o), m_pdSavedOutputs(nullptr), m_pnDerivRow(nullptr), m_pnDerivCol(nullptr), m_pnInputColumn(nullptr)
{
    CopyLayout(o);
    CopyInputColumns(o);
}

KT_PROC_TEMPLATE KT_PROC_SELF& KT_PROC_SELF::operator=(const KT_ProcedureTemplate& o)
{
    if (this == &o) return *this;
    B::operator=(o);
    HostDeleteArray(m_pdSavedOutputs);
    HostDeleteArray(m_pnDerivRow);
    HostDeleteArray(m_pnDerivCol);
    m_pdSavedOutputs = nullptr;
    m_pnDerivRow = nullptr;
    m_pnDerivCol = nullptr;
    CopyLayout(o);
    CopyInputColumns(o);
    return *this;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::CopyInputColumns(const KT_ProcedureTemplate& o)
{
    HostDeleteArray(m_pnInputColumn);
    m_pnInputColumn = nullptr;
    int n = o.m_nInputElements;
    if (!o.m_pnInputColumn || n <= 0) return;
    m_pnInputColumn = static_cast<int*>(HostNewArray(static_cast<unsigned>(n) * sizeof(int)));
    // A copy that cannot keep the layout must not be evaluated against it.
    if (!m_pnInputColumn) return MarkOverrun();
    for (int j = 0; j < n; ++j) m_pnInputColumn[j] = o.m_pnInputColumn[j];
}

// Every member but the caches, in declaration order.
KT_PROC_TEMPLATE void KT_PROC_SELF::CopyLayout(const KT_ProcedureTemplate& o)
{
    m_nElements = o.m_nElements;
    m_nDimsLeft = o.m_nDimsLeft;
    m_nDimCursor = o.m_nDimCursor;
    m_nFirstOutputDim = o.m_nFirstOutputDim;
    for (int i = 0; i <= nDims; ++i) m_anDimSize[i] = o.m_anDimSize[i];
    m_nArg = o.m_nArg;
    m_nBufferWords = o.m_nBufferWords;
    for (int i = 0; i < nIn + nOut; ++i) m_anOffset[i] = o.m_anOffset[i];
    m_bSizing = o.m_bSizing;
    for (int i = 0; i < nIn + nOut; ++i) m_abByRef[i] = o.m_abByRef[i];
    for (int i = 0; i <= nIn; ++i) m_aConstant[i] = o.m_aConstant[i];
    // A copy has no derivatives of its own yet.
    m_bDerivativesDue = true;
    m_bOverrun = o.m_bOverrun;
}

KT_PROC_TEMPLATE KT_PROC_SELF::~KT_ProcedureTemplate()
{
    HostDeleteArray(m_pdSavedOutputs);
    HostDeleteArray(m_pnDerivRow);
    HostDeleteArray(m_pnDerivCol);
    HostDeleteArray(m_pnInputColumn);
}

KT_PROC_TEMPLATE void KT_PROC_SELF::operator delete(void* p) { HostDelete(p); }

KT_PROC_TEMPLATE P* KT_PROC_SELF::Self() { return static_cast<P*>(this); }
KT_PROC_TEMPLATE const P* KT_PROC_SELF::Self() const { return static_cast<const P*>(this); }

KT_PROC_TEMPLATE int KT_PROC_SELF::Words(long long bytes) { return static_cast<int>((bytes + 7) / 8); }

KT_PROC_TEMPLATE bool KT_PROC_SELF::Overrun() const { return m_bOverrun; }

// The declaration operations are exported, so a caller can get the counts wrong: past the
// template's sizes nothing is written and the object refuses to state or evaluate anything.
KT_PROC_TEMPLATE void KT_PROC_SELF::MarkOverrun() { m_bOverrun = true; }

KT_PROC_TEMPLATE void KT_PROC_SELF::SetArg(bool byRef)
{
    if (m_bOverrun) return;
    // The cursor never stands below -1; saying so keeps the compiler from seeing a negative index.
    if (m_nArg < -1 || m_nArg + 1 >= nIn + nOut) return MarkOverrun();
    ++m_nArg;
    m_abByRef[m_nArg] = byRef;
    if (!m_bSizing) return;
    SetOffset(m_nBufferWords);
    m_nDimsLeft = P::Dimensions(m_nArg);
    if (m_nDimsLeft != 0)
        m_nElements = 1;
    else
        m_nBufferWords += Words(this->TypeSize(P::Type(m_nArg)));
    if (m_nArg == nIn) m_nFirstOutputDim = m_nDimCursor;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::SetOffset(int words) { m_anOffset[m_nArg] = words + this->LanguageBaseIndex(); }

KT_PROC_TEMPLATE int KT_PROC_SELF::GetOffset(int i) const { return m_anOffset[i] - this->LanguageBaseIndex(); }

KT_PROC_TEMPLATE const int* KT_PROC_SELF::GetOffsets(int i) const { return &m_anOffset[i]; }

KT_PROC_TEMPLATE int KT_PROC_SELF::GetIntegerArg(int i) const { return m_aConstant[i].Integer(); }
KT_PROC_TEMPLATE double KT_PROC_SELF::GetRealArg(int i) const { return m_aConstant[i].Real(); }
KT_PROC_TEMPLATE const char* KT_PROC_SELF::GetStringArg(int i) const { return m_aConstant[i].String(); }
KT_PROC_TEMPLATE bool KT_PROC_SELF::ByReference(int i) const { return m_abByRef[i]; }

// Opens a constant argument; constants are inputs only.
KT_PROC_TEMPLATE void KT_PROC_SELF::ConstantArgument()
{
    if (m_bOverrun) return;
    if (m_nArg + 1 >= nIn) return MarkOverrun();
    SetArg(false);
    ++this->m_nInputItems;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::Argument(const char* s)
{
    ConstantArgument();
    if (!m_bOverrun) m_aConstant[m_nArg] = s;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::Argument(KT_StringSetIter& it) { Argument(it.String()); }

KT_PROC_TEMPLATE void KT_PROC_SELF::Argument(int v)
{
    ConstantArgument();
    if (!m_bOverrun) m_aConstant[m_nArg] = v;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::Argument(KT_IntegerSetIter& it) { Argument(it.Integer()); }

KT_PROC_TEMPLATE void KT_PROC_SELF::Argument(double v)
{
    ConstantArgument();
    if (!m_bOverrun) m_aConstant[m_nArg] = v;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::Argument(KT_VarParam& v)
{
    SetArg(true);
    Element(v);
}

KT_PROC_TEMPLATE void KT_PROC_SELF::Argument() { SetArg(true); }

KT_PROC_TEMPLATE void KT_PROC_SELF::SetDimensionSize(int n)
{
    if (m_bOverrun || !m_bSizing) return;
    if (m_nArg < 0 || m_nDimCursor < 0 || m_nDimCursor >= nDims) return MarkOverrun();
    m_anDimSize[m_nDimCursor] = n;
    ++m_nDimCursor;
    if (m_nDimsLeft != 0) {
        // Sizes come from users: a product past the ceiling is refused as an allocation, before
        // it can pass the int range.
        // One size past it is refused too, whatever the others: an argument with no element
        // along one size but billions along another is no size a routine is given.
        const long long elements = static_cast<long long>(m_nElements) * n;
        if (n < 0 || n > kt::SizeCeiling() || elements > kt::SizeCeiling()) {
            if (kt::Recording()) {
                kt::Event e{kt::Event::Missing, kt::CurrentPhase()};
                e.model = kt::CurrentModel();
                kt::Refusal facts{kt::Refusal::Argument};
                facts.path = std::to_string(m_nArg + 1);
                facts.count = static_cast<double>(std::max<long long>(elements, n));
                facts.limit = kt::SizeCeiling();
                // The caller read the sizes just before: what they came from sized the argument.
                if (std::string by = kt::OriginText(kt::ReadOrigin()); !by.empty()) e.extend().text2 = std::move(by);
                kt::RecordRefusal(std::move(e), std::move(facts));
            }
            return MarkOverrun();
        }
        m_nElements = static_cast<int>(elements);
        --m_nDimsLeft;
    }
    if (m_nDimsLeft > 0) return;
    int kind = P::Type(m_nArg);
    // Strings for C routines come with a table of their addresses first.
    if (kind == 5 && !this->IsFortran()) m_nBufferWords += Words(static_cast<long long>(sizeof(char*)) * m_nElements);
    m_nBufferWords += Words(static_cast<long long>(this->TypeSize(kind)) * m_nElements);
}

KT_PROC_TEMPLATE void KT_PROC_SELF::Element(KT_VarParam& v)
{
    if (m_bOverrun) return;
    if (m_nArg < nIn) {
        if (m_bSizing) {
            if (v.IsSolverVariable()) ++this->m_nSolverInputs;
        } else {
            if (this->m_nInputElements >= this->ArgsCapacity()) return MarkOverrun();
            this->m_ppArgs[this->m_nInputElements] = &v;
        }
        ++this->m_nInputElements;
        ++this->m_nInputItems;
        return;
    }
    if (!m_bSizing) {
        int at = this->m_nInputElements + this->m_nOutputElements;
        if (at >= this->ArgsCapacity()) return MarkOverrun();
        this->m_ppArgs[at] = &v;
    }
    ++this->m_nOutputElements;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::LastArgument()
{
    if (m_bOverrun) return;
    if (!m_bSizing) return RecordInputColumns();
    // A layout with arguments or sizes missing would leave offsets and sizes unset.
    if (!AllDeclared()) return MarkOverrun();
    Self()->CreateDerivatives();
    // A routine that returns derivatives writes them into their array: without one there is no call to make.
    if (P::ReturnsDerivatives() && this->m_nOutputElements * this->m_nInputItems > 0 && !this->RoutineDerivatives())
        return MarkOverrun();
    this->FinalizeConstruction(GetOffset(nIn), m_nBufferWords);
    this->m_nInputElements = 0;
    this->m_nOutputElements = 0;
    this->m_nInputItems = 0;
    m_nArg = -1;
    m_bSizing = false;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::InitializeCStrings()
{
    if (!this->m_pdBuffer) return;
    int cursor = 0;
    for (int i = 0; i < nIn; ++i) {
        int dims = P::Dimensions(i);
        if (dims == 0) continue;
        if (P::Type(i) != 5) {
            cursor += dims;
            continue;
        }
        int n = 1;
        for (int d = 0; d < dims; ++d) n *= m_anDimSize[cursor++];
        char* region = reinterpret_cast<char*>(this->m_pdBuffer + GetOffset(i));
        char** table = reinterpret_cast<char**>(region);
        char* strings = region + 8 * Words(static_cast<long long>(sizeof(char*)) * n);
        for (int j = 0; j < n; ++j) table[j] = strings + j * this->TypeSize(5);
    }
}

// Whether every argument was declared, each array with all its sizes.
KT_PROC_TEMPLATE bool KT_PROC_SELF::AllDeclared() const
{
    return m_nArg == nIn + nOut - 1 && m_nDimsLeft == 0 && m_nDimCursor == nDims;
}

// Whether both declaration passes described the whole call the same way.
KT_PROC_TEMPLATE bool KT_PROC_SELF::Complete() const
{
    return !m_bOverrun && !m_bSizing && this->IsFinalized() && AllDeclared() &&
           this->m_nInputElements + this->m_nOutputElements == this->ArgsCapacity() &&
           this->m_nOutputElements == this->ResidualCount() && ElementsMatchSizes();
}

// Whether every argument brought as many elements as its sizes promise: equations are made
// per size, elements read from the table.
KT_PROC_TEMPLATE bool KT_PROC_SELF::ElementsMatchSizes() const
{
    int cursor = 0, in = 0, out = 0;
    for (int i = 0; i < nIn + nOut; ++i) {
        int dims = P::Dimensions(i);
        // Constants are scalars: packing takes no sizes for them.
        if (!m_abByRef[i] && dims != 0) return false;
        int n = dims == 0 && !m_abByRef[i] ? 0 : 1;
        for (int d = 0; d < dims; ++d) n *= m_anDimSize[cursor++];
        (i < nIn ? in : out) += n;
    }
    return in == this->m_nInputElements && out == this->m_nOutputElements;
}

KT_PROC_TEMPLATE template <class M>
int KT_PROC_SELF::Contribution(M* model, int group, int& count)
{
    // The counting object never reaches LastArgument: test here what it would have.
    if (m_bOverrun || !AllDeclared() || !ElementsMatchSizes()) return -1;
    model->SetGroupLimits(group);
    count += this->m_nOutputElements;
    return this->m_nOutputElements * (this->m_nSolverInputs + 1);
}

KT_PROC_TEMPLATE int KT_PROC_SELF::NZAndEqnContribution(KT_ModelTypeEx* model, int group, int& count)
{
    return Contribution(model, group, count);
}

KT_PROC_TEMPLATE int KT_PROC_SELF::NZAndEqnContribution(KT_StructureTypeEx* model, int group, int& count)
{
    return Contribution(model, group, count);
}

KT_PROC_TEMPLATE template <class M>
int KT_PROC_SELF::CreateEquations(int group, int callNumber, int*& p, int*& q, int& count, M* model,
                                  const char* name, int callFlag)
{
    if (!Complete()) return -1;
    for (int i = 0; i < this->ArgsCapacity(); ++i)
        if (!this->m_ppArgs[i]) return -1;
    // "[output]" for a scalar, "[output_element]" for an array's element.
    char suffix[32] = "[";
    int ordinal = 1;
    int sizeCursor = m_nFirstOutputDim;
    KT_VarParam** output = this->m_ppArgs + this->m_nInputElements;
    bool made = false;
    for (int i = nIn; i < nIn + nOut; ++i) {
        const int at = 1 + kt::WriteDecimal(suffix + 1, i - nIn + 1);
        int dims = P::Dimensions(i);
        int n = 1;
        for (int d = 0; d < dims; ++d) n *= m_anDimSize[sizeCursor++];
        for (int e = 1; e <= n; ++e) {
            int end = at;
            if (dims != 0) {
                suffix[end++] = '_';
                end += kt::WriteDecimal(suffix + end, e);
            }
            suffix[end++] = ']';
            suffix[end] = '\0';
            void* mem = HostNew(sizeof(KT_ProcedureEquationType));
            if (!mem) {
                // The equations already handed over must not outlive their procedure.
                if (made) model->AddProcCall(this, group);
                return -1;
            }
            auto* eq = ::new (mem) KT_ProcedureEquationType(this, ordinal, callNumber, model, name, count, callFlag,
                                                            suffix);
            made = true;
            model->AddEquation(eq, count, group);
            model->AddProcExpression(this, ordinal, count - 1, name);
            model->AddTerm(**output++, p, q, count - 1);
            // The columns recorded with the elements: no input is asked again for each output.
            for (int j = 0; j < this->m_nInputElements; ++j)
                if (m_pnInputColumn ? m_pnInputColumn[j] >= 0 : this->m_ppArgs[j]->IsSolverVariable())
                    model->AddTerm(*this->m_ppArgs[j], p, q, count - 1);
            ++ordinal;
        }
    }
    model->AddProcCall(this->m_nOutputElements > 0 ? this : nullptr, group);
    return 0;
}

KT_PROC_TEMPLATE int KT_PROC_SELF::CreateEquationsAndSetGroup(int group, int callNumber, int*& p, int*& q, int& count,
                                                              KT_ModelTypeEx* model, const char* name, int callFlag)
{
    return CreateEquations(group, callNumber, p, q, count, model, name, callFlag);
}

KT_PROC_TEMPLATE int KT_PROC_SELF::CreateEquationsAndSetGroup(int group, int callNumber, int*& p, int*& q, int& count,
                                                              KT_StructureTypeEx* model, const char* name,
                                                              int callFlag)
{
    return CreateEquations(group, callNumber, p, q, count, model, name, callFlag);
}

// ---- calling ---------------------------------------------------------------------------------

// Whether both declaration rounds left every reference in place, so packing can walk them.
KT_PROC_TEMPLATE bool KT_PROC_SELF::Callable() const
{
    return !m_bOverrun && !m_bSizing && this->IsFinalized() && this->m_pdBuffer &&
           this->m_nInputElements + this->m_nOutputElements == this->ArgsCapacity() &&
           this->m_nOutputElements == this->ResidualCount() && ElementsMatchSizes();
}

// Elements of argument i (1 for a scalar), taking its sizes from dimCursor on.
KT_PROC_TEMPLATE int KT_PROC_SELF::ElementsOf(int i, int& dimCursor) const
{
    int n = 1;
    for (int d = P::Dimensions(i); d > 0; --d) n *= m_anDimSize[dimCursor++];
    return n < 0 ? 0 : n;
}

// The second declaration round fixes which inputs the equations take as operands.
KT_PROC_TEMPLATE void KT_PROC_SELF::RecordInputColumns()
{
    HostDeleteArray(m_pnInputColumn);
    m_pnInputColumn = nullptr;
    int n = this->m_nInputElements;
    if (n <= 0 || n > this->ArgsCapacity()) return;
    m_pnInputColumn = static_cast<int*>(HostNewArray(static_cast<unsigned>(n) * sizeof(int)));
    if (!m_pnInputColumn) return MarkOverrun();
    int column = 0;
    for (int j = 0; j < n; ++j) {
        KT_VarParam* v = this->m_ppArgs[j];
        m_pnInputColumn[j] = v && v->IsSolverVariable() ? column++ : -1;
    }
}

// Visits the input items in order with each one's Jacobian column: -1 for a constant and for an
// element that is not a solver input.
KT_PROC_TEMPLATE template <class F>
void KT_PROC_SELF::ForEachInputItem(F&& f) const
{
    int item = 0, element = 0, dimCursor = 0;
    for (int i = 0; i < nIn; ++i) {
        int n = ElementsOf(i, dimCursor);
        if (!ByReference(i)) {
            f(item++, -1);
            continue;
        }
        for (int e = 0; e < n; ++e) f(item++, m_pnInputColumn[element++]);
    }
}

// Whether every input is a solver variable exactly where the rows were laid out for one.
KT_PROC_TEMPLATE bool KT_PROC_SELF::SolverStatusesAsLaidOut() const
{
    int n = this->m_nInputElements;
    if (n == 0) return this->m_nSolverInputs == 0;
    if (!m_pnInputColumn) return false;
    int solver = 0;
    for (int j = 0; j < n; ++j) {
        bool laidOut = m_pnInputColumn[j] >= 0;
        if (laidOut != this->m_ppArgs[j]->IsSolverVariable()) return false;
        if (laidOut) ++solver;
    }
    return solver == this->m_nSolverInputs;
}

KT_PROC_TEMPLATE int KT_PROC_SELF::CallFn(CallType type, bool flag)
{
    if (!Callable()) return -1;
    int result = 0;
    switch (type) {
    case 0:
    case 3:
    case 4:
        if (type != 4) type = P::ReturnsDerivatives() ? 4 : 0;
        this->m_bCallNeeded = !(this->LastCall(type) && !KT_ProcedureType::AlwaysCall() && nIn != 0);
        break;
    case 1:
        if (this->LastCall(1)) return 0;
        for (int i = 0; i < this->RoutineDerivativeCount(); ++i) this->RoutineDerivatives()[i] = 0.0;
        this->m_bCallNeeded = true;
        break;
    case 2:
        if (this->LastCall(2) || this->LastCall(-1)) return 0;
        this->m_bCallNeeded = true;
        break;
    default:
        break;
    }
    PackInputVars();
    if (!this->m_bCallNeeded) return 0;
    m_bDerivativesDue = true;
    if (Self()->PresetOutputs()) PackOutputVars();
    int status = 1;
    int callType = type;
    int passValue = this->m_nPassThroughValue;
    int loaded = this->EnsureCompatibleDLLLoaded(k);
    if (loaded < 0) return loaded;
    KT_RoutineFn routine = this->GetProcedureAddress(this->m_pRoutineHandle);
    if (!routine) return -1;
    KT_COMPONENTLISTNAME* list = this->ComponentListName();
    if (list) list->BeginPropertiesCall();
    routine(this->m_pdBuffer, m_anDimSize, this->m_pdBuffer, m_anDimSize + m_nFirstOutputDim, m_anOffset,
            m_anOffset + nIn, &status, &this->m_nPassThroughInteger, this->m_pdPassThroughArray, &passValue,
            this->RoutineDerivatives(), &this->m_nOutputElements, &this->m_nInputItems, &callType);
    if (list) list->EndPropertiesCall();
    result = this->CheckIFailAndOutputs(status, type, flag);
    if (result < 0) return result;
    if (this->LastCall(0) || this->LastCall(4)) {
        if (P::PostsetInputs()) UnpackInputVars();
        if (this->LastCall(4)) Self()->NegateDerivatives();
    }
    return result;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::PackInputVars()
{
    m_nDimCursor = 0;
    m_nArg = 0;
    this->m_ppCursor = this->m_ppArgs;
    // Every packer moves the cursor on by one argument.
    for (int at = 0; at >= 0 && at < nIn; at = m_nArg) {
        bool byRef = ByReference(at);
        switch (P::Type(at)) {
        case 2:
        case 3: byRef ? PackVarInteger() : PackVal(GetIntegerArg(at)); break;
        case 4: byRef ? PackVarReal() : PackVal(GetRealArg(at)); break;
        case 5: byRef ? PackVarString() : PackVal(GetStringArg(at)); break;
        default: ++m_nArg; break;
        }
    }
}

KT_PROC_TEMPLATE void KT_PROC_SELF::PackOutputVars()
{
    double* out = this->m_pdBuffer + GetOffset(nIn);
    for (int i = 0; i < this->ResidualCount(); ++i) out[i] = (*this->m_ppCursor++)->Real();
}

KT_PROC_TEMPLATE bool KT_PROC_SELF::PackVal(int v)
{
    int* slot = reinterpret_cast<int*>(this->m_pdBuffer + GetOffset(m_nArg++));
    if (*slot != v) {
        *slot = v;
        this->m_bCallNeeded = true;
    }
    return this->m_bCallNeeded;
}

KT_PROC_TEMPLATE bool KT_PROC_SELF::PackVal(double v)
{
    double* slot = this->m_pdBuffer + GetOffset(m_nArg++);
    if (*slot != v) {
        *slot = v;
        this->m_bCallNeeded = true;
    }
    return this->m_bCallNeeded;
}

KT_PROC_TEMPLATE bool KT_PROC_SELF::PackVal(const char* text)
{
    char* slot = reinterpret_cast<char*>(this->m_pdBuffer + GetOffset(m_nArg++));
    return this->PackStr(slot, text);
}

// A by-reference argument of one kind: an array through the runtime's packer, a scalar through
// PackVal.
KT_PROC_TEMPLATE template <class T, class V>
bool KT_PROC_SELF::PackVar(void (KT_ProcedureType::*packArray)(T*, int, const int*), V (KT_VarParam::*read)() const)
{
    int d = P::Dimensions(m_nArg);
    if (d <= 0) return PackVal(((*this->m_ppCursor++)->*read)());
    int at = m_nArg++;
    (this->*packArray)(reinterpret_cast<T*>(this->m_pdBuffer + GetOffset(at)), d, m_anDimSize + m_nDimCursor);
    m_nDimCursor += d;
    return this->m_bCallNeeded;
}

KT_PROC_TEMPLATE bool KT_PROC_SELF::PackVarInteger()
{
    return PackVar(&KT_ProcedureType::PackIntegerArray, &KT_VarParam::Integer);
}

KT_PROC_TEMPLATE bool KT_PROC_SELF::PackVarReal() { return PackVar(&KT_ProcedureType::PackRealArray, &KT_VarParam::Real); }

KT_PROC_TEMPLATE bool KT_PROC_SELF::PackVarString()
{
    return PackVar(&KT_ProcedureType::PackStringArray, &KT_VarParam::String);
}

// A value that came from an assignment goes back the same way, so the assignment is kept.
KT_PROC_TEMPLATE void KT_PROC_SELF::WriteBack(KT_VarParam* r, double v, KT_Value& scratch, bool assign)
{
    if (assign) {
        scratch.ResetValue(v);
        r->Assign(&scratch);
    } else {
        r->SetCurrentValue(v);
    }
}

KT_PROC_TEMPLATE void KT_PROC_SELF::UnpackInputVars()
{
    m_nDimCursor = 0;
    KT_VarParam** ref = this->m_ppArgs;
    KT_Value scratch(0.0, 0x3E000000);
    KT_IncrementalUpdate* controller = this->UpdateController();
    for (int i = 0; i < nIn; ++i) {
        int n = ElementsOf(i, m_nDimCursor);
        if (!ByReference(i)) continue;
        if (!P::IsVariableInput(i)) {
            ref += n;
            continue;
        }
        const char* word = reinterpret_cast<const char*>(this->m_pdBuffer + GetOffset(i));
        int kind = P::Type(i);
        if (kind != 2 && kind != 3 && kind != 4 && kind != 5) continue;
        for (int e = 0; e < n; ++e) {
            KT_VarParam* r = *ref++;
            bool changed = false;
            if (kind == 4) {
                double v;
                std::memcpy(&v, word + 8 * e, sizeof v);
                if (r->IsSolverVariable() && r->Real() != v) {
                    WriteBack(r, v, scratch, r->IsDefaultAssignment());
                    changed = true;
                }
            } else if (kind == 5) {
                char text[41];
                std::memcpy(text, word + 40 * e, 40);
                int len = 40;
                while (len > 0 && (text[len - 1] == ' ' || text[len - 1] == '\0')) --len;
                text[len] = '\0';
                // A blank field means the routine left the text alone.
                if (len == 0 || !r->IsSolverVariable()) continue;
                const char* now = r->String();
                if (!now || std::strcmp(now, text) == 0) continue;
                if (r->IsDefaultAssignment()) {
                    scratch.ResetValue(text);
                    r->Assign(&scratch);
                } else {
                    r->SetCurrentValue(text);
                }
                changed = true;
            } else {
                int v;
                std::memcpy(&v, word + 4 * e, sizeof v);
                if (r->IsSolverVariable() && r->Integer() != v) {
                    WriteBack(r, static_cast<double>(v), scratch, r->IsDefaultAssignment());
                    changed = true;
                }
            }
            if (changed && controller) controller->Changed(r, 0);
        }
    }
    m_nDimCursor = 0;
    m_nArg = 0;
}

KT_PROC_TEMPLATE int KT_PROC_SELF::Residuals(double* values, int& index)
{
    int result = CallFn(0, true);
    if (result < 0) {
        index += this->ResidualCount();
        return result;
    }
    const double* computed = this->m_pdBuffer + GetOffset(nIn);
    KT_VarParam** output = this->m_ppArgs + this->m_nInputElements;
    for (int i = 0; i < this->ResidualCount(); ++i) values[index++] = output[i]->Real() - computed[i];
    return result;
}

namespace kt {

// The derivative of a residual from a one-sided difference, bounded where the quotient would
// overflow.
inline double DifferenceQuotient(double d, double h)
{
    const double bound = 1.79769313486231e308;
    if (std::fabs(h) <= 1.0 && std::fabs(d) > std::fabs(h) * bound) return (h < 0) == (d < 0) ? -bound : bound;
    return -d / h;
}

// The finite-difference step for an input at x within [lower, upper]: forward, else backward,
// else to the bound with more room (the upper one on a tie). Returns the perturbed value.
inline double DifferenceStep(double x, double lower, double upper, double& h)
{
    h = std::fabs(x) > 1.0 ? 1e-6 * std::fabs(x) : 1e-6;
    double xp = x + h;
    if (lower <= xp && xp <= upper) return xp;
    h = -h;
    xp = x + h;
    if (lower <= xp && xp <= upper) return xp;
    if (x - lower <= upper - x) {
        h = upper - x;
        return upper;
    }
    h = lower - x;
    return lower;
}

}  // namespace kt

KT_PROC_TEMPLATE int KT_PROC_SELF::Jacobian(double* values, int& index)
{
    const int rows = this->ResidualCount();
    const int width = this->m_nSolverInputs + 1;
    // Rows are laid out for the solver variables of the layout; any other count would write
    // outside the call's entries.
    if (!Callable() || !SolverStatusesAsLaidOut()) {
        index += rows * width;
        return -1;
    }
    if (!this->m_pdDerivatives) {
        int n = this->m_nInputItems * this->m_nOutputElements;
        if (n > 0) {
            this->m_pdDerivatives = static_cast<double*>(HostNewArray(static_cast<unsigned>(n) * sizeof(double)));
            if (!this->m_pdDerivatives) {
                index += rows * width;
                return -1;
            }
            for (int i = 0; i < n; ++i) this->m_pdDerivatives[i] = 0.0;
        }
    }
    int result = CallFn(3, true);
    if (result >= 0 && !P::ReturnsDerivatives() && m_bDerivativesDue) return DifferencePass(values, index, result);
    for (int o = 0; o < rows; ++o) {
        values[index++] = 1.0;
        const double* row = this->m_pdDerivatives ? this->m_pdDerivatives + o * this->m_nInputItems : nullptr;
        ForEachInputItem([&](int item, int column) {
            if (column >= 0) values[index++] = row ? row[item] : 0.0;
        });
    }
    return result;
}

KT_PROC_TEMPLATE int KT_PROC_SELF::DifferencePass(double* values, int& index, int result)
{
    const int rows = this->ResidualCount();
    const int width = this->m_nSolverInputs + 1;
    const int e0 = index;
    index += rows * width;
    if (!m_pdSavedOutputs && rows > 0) {
        m_pdSavedOutputs = static_cast<double*>(HostNewArray(static_cast<unsigned>(rows) * sizeof(double)));
        if (!m_pdSavedOutputs) return -1;
    }
    double* outputs = this->m_pdBuffer + GetOffset(nIn);
    for (int o = 0; o < rows; ++o) m_pdSavedOutputs[o] = outputs[o];
    KT_Value scratch(0.0, 0x3E000000);
    KT_IncrementalUpdate* controller = this->UpdateController();
    bool failed = false;
    for (int j = 0; j < this->m_nInputElements; ++j) {
        if (m_pnInputColumn[j] < 0) continue;
        KT_VarParam* r = this->m_ppArgs[j];
        double* column = values + e0 + m_pnInputColumn[j] + 1;
        double x = r->Real(), h;
        double xp = kt::DifferenceStep(x, r->KT_LOWERValue(), r->KT_UPPERValue(), h);
        // Nothing to perturb: an excluded element, or one pinned by equal bounds.
        if ((controller && !controller->Includes(r)) || h == 0.0) {
            for (int o = 0; o < rows; ++o) column[o * width] = 0.0;
            continue;
        }
        bool assigned = r->IsDefaultAssignment();
        WriteBack(r, xp, scratch, assigned);
        int u = CallFn(0, true);
        WriteBack(r, x, scratch, assigned);
        if (u < 0) {
            // Not kept: the next request computes the pass again.
            for (int o = 0; o < rows; ++o) column[o * width] = 0.0;
            if (result >= 0) result = u;
            failed = true;
            continue;
        }
        for (int o = 0; o < rows; ++o) column[o * width] = kt::DifferenceQuotient(outputs[o] - m_pdSavedOutputs[o], h);
    }
    for (int o = 0; o < rows; ++o) values[e0 + o * width] = 1.0;
    if (!failed && this->m_pdDerivatives) {
        for (int o = 0; o < rows; ++o) {
            double* row = this->m_pdDerivatives + o * this->m_nInputItems;
            const double* from = values + e0 + o * width + 1;
            ForEachInputItem([&](int item, int column) {
                if (column >= 0) row[item] = from[column];
            });
        }
    }
    // The buffer goes back to the unperturbed point, so a residual request there calls nothing.
    PackInputVars();
    for (int o = 0; o < rows; ++o) outputs[o] = m_pdSavedOutputs[o];
    if (!failed) m_bDerivativesDue = false;
    return result;
}

#undef KT_PROC_TEMPLATE
#undef KT_PROC_SELF
