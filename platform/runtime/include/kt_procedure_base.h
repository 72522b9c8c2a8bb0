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

// The external routine's signature: fourteen addresses.
typedef void (*KT_RoutineFn)(double* in, int* inDims, double* out, int* outDims, int* inOffsets, int* outOffsets,
                             int* status, int* passInt, double* passArray, int* passValue, double* derivs,
                             int* outputCount, int* inputItems, int* callType);

// A routine as the runtime resolved it.
struct DLLFunction {
    KT_RoutineFn fn = nullptr;
};

// The runtime's update controller: which inputs a derivative pass may move, and which inputs
// a routine changed.
class TVXEXP_API KT_IncrementalUpdate {
public:
    virtual ~KT_IncrementalUpdate();
    // Whether derivatives with respect to the element are wanted now.
    virtual bool Includes(KT_VarParam* element);
    // A procedure wrote a new value into the element.
    virtual void Changed(KT_VarParam* element, int how);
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
    static bool AlwaysCall();
    static bool PostsetInputs();
    bool PresetOutputs() const;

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
    // The derivatives a routine returns: one row of input items per output element.
    double* RoutineDerivatives() const { return m_pdRoutineDerivs; }
    int RoutineDerivativeCount() const { return m_nRoutineDerivCount; }

    // Calling: the routine resolved for a compatibility level (negative when it cannot be),
    // its address, and the record of the last call's type: -1 before any, and none after a
    // failed attempt, so the next request calls again.
    int EnsureCompatibleDLLLoaded(int compatibility);
    KT_RoutineFn GetProcedureAddress(DLLFunction* handle) const;
    bool LastCall(CallType type) const { return m_nLastCall == type; }
    // Judges a call by its status word and its outputs; records its type only when it succeeded.
    int CheckIFailAndOutputs(int status, CallType type, bool flag);
    bool LastCheckFlag() const { return m_bLastCheckFlag; }
    // Packers: each takes as many references from the cursor as the sizes multiply to, stores
    // the values that differ from the buffer's and then marks the call needed.
    void PackIntegerArray(int* destination, int dimensions, const int* sizes);
    void PackRealArray(double* destination, int dimensions, const int* sizes);
    void PackStringArray(char* destination, int dimensions, const int* sizes);
    // One text in its fixed field, blank-padded; true when the field changed.
    bool PackStr(char* destination, const char* text);
    KT_IncrementalUpdate* UpdateController() const { return m_pController; }
    void SetUpdateController(KT_IncrementalUpdate* controller) { m_pController = controller; }

    double* m_pdBuffer = nullptr;
    int m_nSolverInputs = 0;
    int m_nInputElements = 0;
    int m_nInputItems = 0;
    int m_nOutputElements = 0;
    KT_VarParam** m_ppArgs = nullptr;
    // Derivatives of the residuals: one row of input items per output element.
    double* m_pdDerivatives = nullptr;
    // Handed to the routine untouched; their meaning is the routine's and the runtime's.
    int m_nPassThroughInteger = 0;
    double* m_pdPassThroughArray = nullptr;
    int m_nPassThroughValue = 0;
    DLLFunction* m_pRoutineHandle = nullptr;
    KT_VarParam** m_ppCursor = nullptr;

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
    DLLFunction m_routine;
    int m_nLastCall = -1;
    bool m_bLastCheckFlag = false;
    KT_IncrementalUpdate* m_pController = nullptr;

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
    // false: make the routine's derivative array for the layout just sized; true: store the
    // routine's derivatives with their signs changed, as derivatives of the residuals.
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

namespace kt {

// The routine libraries are an in-process registry: a routine is found by library and entry
// point, both compared exactly; nothing is ever loaded from a file.
TVXEXP_API void RegisterRoutine(const char* library, const char* entry, KT_RoutineFn fn);
TVXEXP_API KT_RoutineFn FindRoutine(const char* library, const char* entry);
TVXEXP_API void ClearRoutines();
// The compatibility level a library offers (2 unless set); a procedure asking for more is refused.
TVXEXP_API void SetLibraryLevel(const char* library, int level);
TVXEXP_API int LibraryLevel(const char* library);

// The runtime's procedure settings; all off until set.
struct ProcedureSettings {
    bool alwaysCall = false;
    bool postsetInputs = false;
    bool presetOutputs = false;
};
TVXEXP_API void SetProcedureSettings(const ProcedureSettings& s);
TVXEXP_API ProcedureSettings GetProcedureSettings();

}  // namespace kt
