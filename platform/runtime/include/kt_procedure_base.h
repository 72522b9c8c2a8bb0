#pragma once
// The runtime's procedure objects: the base every procedure template derives from, constant
// cells, procedure equations, and the registry that stands in for the routine libraries.
#include "kt_runtime.h"

#include <string>

class KT_VarParam;
class KT_COMPONENTLISTNAME;

// The runtime's call types, passed as an int.
typedef int CallType;

// The value of a constant input argument.
class TVXEXP_API ConstProcValue {
public:
    ConstProcValue();
    ConstProcValue(const ConstProcValue& o);
    ConstProcValue& operator=(const ConstProcValue& o);
    ~ConstProcValue();

    ConstProcValue& operator=(const char* s);
    ConstProcValue& operator=(int v);
    ConstProcValue& operator=(double v);

    int Integer() const;
    double Real() const;
    const char* String() const;

private:
    enum Kind { None, Int, Dbl, Text } m_kind = None;
    int m_int = 0;
    double m_real = 0.0;
    std::string m_text;
};

// A procedure object as the runtime sees it. A new object holds one reference, its creator's.
class TVXEXP_API KT_ProcedureType : public KT_PtrVectorObject {
public:
    KT_ProcedureType();
    KT_ProcedureType(const KT_ProcedureType& o);
    KT_ProcedureType& operator=(const KT_ProcedureType& o);
    ~KT_ProcedureType() override;

    virtual void Destroy();
    virtual const char* ProcedureName() const = 0;
    virtual const char* DLLName() const = 0;
    virtual KT_COMPONENTLISTNAME* ComponentListName() const;
    virtual int Jacobian(double* values, int& index);
    virtual int Residuals(double* values, int& index);
    virtual int Precall(bool flag);
    virtual int Postcall(bool flag);
    virtual KT_VarParam* OutputVar(int i) const;

    // Defaults a declaration class hides with its own.
    static bool ReturnsDerivatives() { return false; }
    static void CreateDerivatives() {}
    static void NegateDerivatives() {}
    static bool AlwaysCall() { return false; }

    void SetMode(bool setup, int mode);
    bool SetupFlag() const { return m_bSetup; }
    int Mode() const { return m_nMode; }
    // Bytes of one value of an argument kind: 2 and 3 integer, 4 real, 5 a fixed string field.
    static int TypeSize(int kind);
    // Provides the argument buffer (bufferWords words, zeroed) and the element table.
    void FinalizeConstruction(int firstOutputOffset, int bufferWords);
    bool IsFinalized() const { return m_bFinalized; }
    int FirstOutputOffset() const { return m_nFirstOutputOffset; }
    int BufferWords() const { return m_nBufferWordsGiven; }
    // Entries of the element table FinalizeConstruction provided.
    int ArgsCapacity() const { return m_nArgsCapacity; }
    int ResidualCount() const { return m_nResidualCount; }
    // The derivative store HandleDerivatives keeps: one row of input items per output element.
    const double* RoutineDerivatives() const { return m_pdRoutineDerivs; }
    int RoutineDerivativeCount() const { return m_nRoutineDerivCount; }

    double* m_pdBuffer = nullptr;
    int m_nSolverInputs = 0;
    int m_nInputElements = 0;
    int m_nInputItems = 0;
    int m_nOutputElements = 0;
    KT_VarParam** m_ppArgs = nullptr;

protected:
    bool m_bCallNeeded = false;

private:
    void FreeStorage();
    bool m_bSetup = false;
    int m_nMode = 0;
    bool m_bFinalized = false;
    int m_nFirstOutputOffset = 0;
    int m_nBufferWordsGiven = 0;
    int m_nArgsCapacity = 0;
    int m_nResidualCount = 0;
    double* m_pdRoutineDerivs = nullptr;
    int m_nRoutineDerivCount = 0;

    friend class KT_ProcedureType_F;
};

// The base of procedures whose routines follow the Fortran conventions: offsets from 1, strings
// as fixed fields without terminator.
class TVXEXP_API KT_ProcedureType_F : public KT_ProcedureType {
public:
    KT_ProcedureType_F() = default;
    KT_ProcedureType_F(const KT_ProcedureType_F& o) = default;
    KT_ProcedureType_F& operator=(const KT_ProcedureType_F& o) = default;
    ~KT_ProcedureType_F() override;
    static int LanguageBaseIndex() { return 1; }
    static bool IsFortran() { return true; }

protected:
    // false: make the derivative store for the layout just sized; true: change its signs.
    void HandleDerivatives(bool negate);
};

// One output element of a procedure call, stated as an equation; keeps its own copies of the texts.
class TVXEXP_API KT_ProcedureEquationType : public KT_EquationType {
public:
    KT_ProcedureEquationType(KT_ProcedureType* procedure, int ordinal, int callNumber, KT_Containable* model,
                             const char* name, int index, int callFlag, const char* suffix);
    ~KT_ProcedureEquationType() override;

    KT_ProcedureType* Procedure() const { return m_proc; }
    int Ordinal() const { return m_ordinal; }
    int CallNumber() const { return m_callNumber; }
    KT_Containable* Model() const { return m_model; }
    const char* BaseName() const { return m_name.c_str(); }
    int Index() const { return m_index; }
    int CallFlag() const { return m_callFlag; }
    const char* Suffix() const { return m_suffix.c_str(); }

private:
    KT_ProcedureType* m_proc;
    int m_ordinal;
    int m_callNumber;
    KT_Containable* m_model;
    std::string m_name;
    int m_index;
    int m_callFlag;
    std::string m_suffix;
};

// The external routine's signature: fourteen addresses.
typedef void (*KT_RoutineFn)(double* in, int* inDims, double* out, int* outDims, int* inOffsets, int* outOffsets,
                             int* status, int* passInt, double* passArray, int* passValue, double* derivs,
                             int* outputCount, int* inputItems, int* callType);

namespace kt {

// The routine libraries are an in-process registry: a routine is found by library and entry
// point, both compared exactly; nothing is ever loaded from a file.
TVXEXP_API void RegisterRoutine(const char* library, const char* entry, KT_RoutineFn fn);
TVXEXP_API KT_RoutineFn FindRoutine(const char* library, const char* entry);
TVXEXP_API void ClearRoutines();

}  // namespace kt
