/*
 * The arguments of a procedure object are declared twice. In the first, sizing pass, SetArg,
 * SetDimensionSize and Element assign buffer offsets, record array sizes and count elements.
 * LastArgument then fixes the buffer and resets the counters, and the second pass stores the
 * element pointers in m_ppArgs. CreateEquationsAndSetGroup accepts an object only after both
 * passes, while NZAndEqnContribution needs just the first. Both passes share m_nArg and the base
 * class counters, so they must declare the same arguments in the same order. Once m_bOverrun is
 * set, further declarations are ignored.
 */
#pragma once
// The one implementation behind every procedure object: how a call's arguments are laid out in
// the argument buffer, and how its equations are counted and stated.
//
// Every member is defined out of line: MinGW exports only those from an explicit instantiation.
#include "kt_host.h"

#include <cstdio>
#include <new>

// P is the concrete class deriving from this one; it supplies static Type(i) and Dimensions(i) and
// a CreateDerivatives method. nIn and nOut count arguments, while nDims counts the array sizes of
// all arguments together: a 3 by 4 input matrix and an output vector of 5 elements need nDims = 3.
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
    // Calls the routine for a call type; negative on failure.
    int CallFn(CallType type, bool flag);

    // Whether a declaration went past the template's sizes (nothing of it was written).
    bool Overrun() const;

    static void operator delete(void* p);

protected:
    // Running product of the sizes given so far for the array being declared.
    int m_nElements;
    int m_nDimsLeft;
    // Next free slot in m_anDimSize, where the sizes of all arguments lie one after another in
    // declaration order.
    int m_nDimCursor;
    // Slot of the first output's first size, so that CreateEquations can start there without
    // walking the input sizes.
    int m_nFirstOutputDim;
    // The extra element keeps the length above zero when no argument is an array; m_aConstant does
    // the same for a procedure without inputs.
    int m_anDimSize[nDims + 1];
    // Zero-based argument being declared, -1 before the first one of either pass.
    int m_nArg;
    int m_nBufferWords;
    int m_anOffset[nIn + nOut];
    // This array and the two derivative index arrays belong to the object and are released with
    // HostDeleteArray, so whatever fills them must allocate from the host.
    double* m_pdSavedOutputs;
    bool m_bSizing;
    bool m_abByRef[nIn + nOut];
    // Indexed by argument number, so the entries of variable arguments are simply left alone.
    ConstProcValue m_aConstant[nIn + 1];
    int* m_pnDerivRow;
    int* m_pnDerivCol;
    bool m_bDerivativesDue;
    bool m_bOverrun;

private:
    P* Self();
    const P* Self() const;
    void MarkOverrun();
    void CopyLayout(const KT_ProcedureTemplate& o);
    bool AllDeclared() const;
    bool Complete() const;
    bool ElementsMatchSizes() const;
    void ConstantArgument();
    // The model and structure overloads of each pass forward to one template, which keeps their
    // counting and their equations identical.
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
      m_pnDerivRow(nullptr), m_pnDerivCol(nullptr), m_bDerivativesDue(true), m_bOverrun(false)
{
    // This member belongs to B, so it cannot stand in the initializer list. B depends on a
    // template parameter, which is why its members are reached through this-> throughout.
    this->m_bCallNeeded = false;
}

// The caches are the calling side's to rebuild: a copy starts without them and never shares them.
KT_PROC_TEMPLATE KT_PROC_SELF::KT_ProcedureTemplate(const KT_ProcedureTemplate& o)
    : B(o), m_pdSavedOutputs(nullptr), m_pnDerivRow(nullptr), m_pnDerivCol(nullptr)
{
    CopyLayout(o);
}

KT_PROC_TEMPLATE KT_PROC_SELF& KT_PROC_SELF::operator=(const KT_ProcedureTemplate& o)
{
    // Without this test a self-assignment would release the object's own caches.
    if (this == &o) return *this;
    B::operator=(o);
    HostDeleteArray(m_pdSavedOutputs);
    HostDeleteArray(m_pnDerivRow);
    HostDeleteArray(m_pnDerivCol);
    m_pdSavedOutputs = nullptr;
    m_pnDerivRow = nullptr;
    m_pnDerivCol = nullptr;
    CopyLayout(o);
    return *this;
}

// Every member but the caches, in declaration order.
KT_PROC_TEMPLATE void KT_PROC_SELF::CopyLayout(const KT_ProcedureTemplate& o)
{
    m_nElements = o.m_nElements;
    m_nDimsLeft = o.m_nDimsLeft;
    m_nDimCursor = o.m_nDimCursor;
    m_nFirstOutputDim = o.m_nFirstOutputDim;
    for (int i = 0; i <= nDims; ++i) m_anDimSize[i] = o.m_anDimSize[i];
    // The position and the pass are copied too, so a copy taken between the passes still expects
    // the second one.
    m_nArg = o.m_nArg;
    m_nBufferWords = o.m_nBufferWords;
    for (int i = 0; i < nIn + nOut; ++i) m_anOffset[i] = o.m_anOffset[i];
    m_bSizing = o.m_bSizing;
    for (int i = 0; i < nIn + nOut; ++i) m_abByRef[i] = o.m_abByRef[i];
    for (int i = 0; i <= nIn; ++i) m_aConstant[i] = o.m_aConstant[i];
    m_bDerivativesDue = o.m_bDerivativesDue;
    m_bOverrun = o.m_bOverrun;
}

KT_PROC_TEMPLATE KT_PROC_SELF::~KT_ProcedureTemplate()
{
    HostDeleteArray(m_pdSavedOutputs);
    HostDeleteArray(m_pnDerivRow);
    HostDeleteArray(m_pnDerivCol);
}

KT_PROC_TEMPLATE void KT_PROC_SELF::operator delete(void* p) { HostDelete(p); }

KT_PROC_TEMPLATE P* KT_PROC_SELF::Self() { return static_cast<P*>(this); }
KT_PROC_TEMPLATE const P* KT_PROC_SELF::Self() const { return static_cast<const P*>(this); }

// Rounds a byte count up to whole 8-byte words: 20 bytes give (20 + 7) / 8 = 3 words. The
// parameter is 64 bits wide so that callers can multiply a type size by an element count without
// overflowing an int.
KT_PROC_TEMPLATE int KT_PROC_SELF::Words(long long bytes) { return static_cast<int>((bytes + 7) / 8); }

KT_PROC_TEMPLATE bool KT_PROC_SELF::Overrun() const { return m_bOverrun; }

// The declaration operations are exported, so a caller can get the counts wrong: past the
// template's sizes nothing is written and the object refuses to state or evaluate anything.
KT_PROC_TEMPLATE void KT_PROC_SELF::MarkOverrun() { m_bOverrun = true; }

KT_PROC_TEMPLATE void KT_PROC_SELF::SetArg(bool byRef)
{
    if (m_bOverrun) return;
    // m_nArg still names the previous argument here. With nIn = 2 and nOut = 1 the third call
    // compares 2 with 3 and passes; a fourth compares 3 with 3 and marks the overrun.
    if (m_nArg + 1 >= nIn + nOut) return MarkOverrun();
    ++m_nArg;
    m_abByRef[m_nArg] = byRef;
    // The second pass needs only the position and the flag; offsets and sizes stand from the
    // first.
    if (!m_bSizing) return;
    SetOffset(m_nBufferWords);
    m_nDimsLeft = P::Dimensions(m_nArg);
    // A scalar takes its words at once. An array takes them in SetDimensionSize, when its last
    // size is known, so its sizes must be given before the next argument is opened.
    if (m_nDimsLeft != 0)
        m_nElements = 1;
    else
        m_nBufferWords += Words(this->TypeSize(P::Type(m_nArg)));
    if (m_nArg == nIn) m_nFirstOutputDim = m_nDimCursor;
}

// Offsets are stored in the base the routine's language counts from: with a base index of 1, word
// 0 is kept as 1. GetOffset takes the base off again for use in C++, while GetOffsets exposes the
// stored values.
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
    // Tested against nIn before SetArg, which by itself would let a constant open an output
    // argument.
    if (m_nArg + 1 >= nIn) return MarkOverrun();
    SetArg(false);
    ++this->m_nInputItems;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::Argument(const char* s)
{
    ConstantArgument();
    // After an overrun m_nArg was not advanced, so an unguarded store would hit the previous
    // argument's constant, or index -1 if there was none.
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

// Declares a scalar variable, which is one argument and its single element in one call.
KT_PROC_TEMPLATE void KT_PROC_SELF::Argument(KT_VarParam& v)
{
    SetArg(true);
    Element(v);
}

// Opens an array argument; its sizes and elements follow through SetDimensionSize and Element.
KT_PROC_TEMPLATE void KT_PROC_SELF::Argument() { SetArg(true); }

KT_PROC_TEMPLATE void KT_PROC_SELF::SetDimensionSize(int n)
{
    if (m_bOverrun || !m_bSizing) return;
    // A size needs an open argument to belong to and a free slot in m_anDimSize.
    if (m_nArg < 0 || m_nDimCursor >= nDims) return MarkOverrun();
    m_anDimSize[m_nDimCursor] = n;
    ++m_nDimCursor;
    if (m_nDimsLeft != 0) {
        // Sizes 3 and 4 take m_nElements from 1 to 3 to 12. Only the second call gets past the
        // test below and reserves room for all 12 elements.
        m_nElements *= n;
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
            // Counted in the first pass only. LastArgument does not reset this count, so counting
            // again in the second pass would double it.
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
        // Outputs are stored straight after the inputs, so all input elements must have been
        // declared before the first output element.
        int at = this->m_nInputElements + this->m_nOutputElements;
        if (at >= this->ArgsCapacity()) return MarkOverrun();
        this->m_ppArgs[at] = &v;
    }
    ++this->m_nOutputElements;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::LastArgument()
{
    if (m_bOverrun || !m_bSizing) return;
    // A layout with arguments or sizes missing would leave offsets and sizes unset.
    if (!AllDeclared()) return MarkOverrun();
    Self()->CreateDerivatives();
    // The offset of the first output equals the number of words the inputs take. The call comes
    // while the element counters still hold the totals of the first pass.
    this->FinalizeConstruction(GetOffset(nIn), m_nBufferWords);
    // The second pass counts from zero again, because Element uses these counters as positions in
    // m_ppArgs.
    this->m_nInputElements = 0;
    this->m_nOutputElements = 0;
    this->m_nInputItems = 0;
    m_nArg = -1;
    m_bSizing = false;
}

KT_PROC_TEMPLATE void KT_PROC_SELF::InitializeCStrings()
{
    // Without a buffer there is nothing to point into.
    if (!this->m_pdBuffer) return;
    int cursor = 0;
    for (int i = 0; i < nIn; ++i) {
        int dims = P::Dimensions(i);
        if (dims == 0) continue;
        if (P::Type(i) != 5) {
            // The sizes of other arrays must still be stepped over, because m_anDimSize runs
            // across all arguments.
            cursor += dims;
            continue;
        }
        int n = 1;
        for (int d = 0; d < dims; ++d) n *= m_anDimSize[cursor++];
        char* region = reinterpret_cast<char*>(this->m_pdBuffer + GetOffset(i));
        char** table = reinterpret_cast<char**>(region);
        // The strings start after the address table rounded up to whole words, just as
        // SetDimensionSize reserved it. The table is written whatever the language, so this suits
        // only layouts that reserved one.
        char* strings = region + 8 * Words(static_cast<long long>(sizeof(char*)) * n);
        for (int j = 0; j < n; ++j) table[j] = strings + j * this->TypeSize(5);
    }
}

// Whether every argument was declared, each array with all its sizes.
KT_PROC_TEMPLATE bool KT_PROC_SELF::AllDeclared() const
{
    // The cursor test also catches an earlier array that is short of a size, since SetArg
    // overwrites m_nDimsLeft when the next argument opens.
    return m_nArg == nIn + nOut - 1 && m_nDimsLeft == 0 && m_nDimCursor == nDims;
}

// Whether both declaration passes described the whole call the same way.
KT_PROC_TEMPLATE bool KT_PROC_SELF::Complete() const
{
    // The element counts here come from the second pass and are held against the capacity of
    // m_ppArgs and the number of residuals.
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
        // A constant contributes no element and a scalar variable one. With a constant, a 3 by 4
        // input array and a scalar output, the expected counts are in = 12 and out = 1.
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
    // Each output equation holds its own output and every solver input: 2 outputs and 3 solver
    // inputs give 2 * (3 + 1) = 8. The AddTerm calls in CreateEquations must add up to the same
    // number.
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
    // Checked before the first equation is made, so that a missing element leaves the model
    // untouched.
    for (int i = 0; i < this->ArgsCapacity(); ++i)
        if (!this->m_ppArgs[i]) return -1;
    char suffix[1024] = "[";
    int ordinal = 1;
    int sizeCursor = m_nFirstOutputDim;
    KT_VarParam** output = this->m_ppArgs + this->m_nInputElements;
    bool made = false;
    for (int i = nIn; i < nIn + nOut; ++i) {
        // The suffix names the output and, for arrays, the element: "[2]" is a scalar second
        // output, "[1_3]" the third element of the first. The position kept in at lets each
        // element overwrite only the part after the output number.
        int at = 1 + std::snprintf(suffix + 1, sizeof suffix - 1, "%d", i - nIn + 1);
        int dims = P::Dimensions(i);
        int n = 1;
        for (int d = 0; d < dims; ++d) n *= m_anDimSize[sizeCursor++];
        for (int e = 1; e <= n; ++e) {
            if (dims != 0)
                std::snprintf(suffix + at, sizeof suffix - at, "_%d]", e);
            else
                std::snprintf(suffix + at, sizeof suffix - at, "]");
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
            // From here on count - 1 is the row of the equation just added, which relies on
            // AddEquation having advanced count.
            model->AddProcExpression(this, ordinal, count - 1, name);
            model->AddTerm(**output++, p, q, count - 1);
            for (int j = 0; j < this->m_nInputElements; ++j)
                if (this->m_ppArgs[j]->IsSolverVariable()) model->AddTerm(*this->m_ppArgs[j], p, q, count - 1);
            ++ordinal;
        }
    }
    // If every output array has a size of zero no equation refers to this object, and a null call
    // is recorded for the group.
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

// Routines are not called yet: every evaluation reports failure.
KT_PROC_TEMPLATE int KT_PROC_SELF::CallFn(CallType, bool) { return -1; }

KT_PROC_TEMPLATE int KT_PROC_SELF::Residuals(double* values, int& index)
{
    // The index still moves past this object's outputs although no value is written, so the
    // position stays right for a caller that carries on.
    if (m_bOverrun) {
        index += this->m_nOutputElements;
        return -1;
    }
    return B::Residuals(values, index);
}

KT_PROC_TEMPLATE int KT_PROC_SELF::Jacobian(double* values, int& index)
{
    if (m_bOverrun) {
        index += this->m_nOutputElements;
        return -1;
    }
    return B::Jacobian(values, index);
}

#undef KT_PROC_TEMPLATE
#undef KT_PROC_SELF
