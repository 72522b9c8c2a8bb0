#pragma once
// The modelling runtime's classes as far as the model libraries reach them.
#include "kt_journal.h"
#include "kt_values.h"
#include "tvxexp_api.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KT_Container;
class KT_Matrix;
class KT_ModelType;
class KT_Set;
class KT_COMPONENTLISTNAME;

enum EOp {
    EOpEnd = 0,
    EOpIdentity = 1,
    EOpAnd = 5,
    EOpOr = 6,
    EOpEq = 8,
    EOpGt = 9,
    EOpLt = 10,
    EOpGe = 11,
    EOpLe = 12,
    EOpNe = 13,
    EOpNegate = 15,
    EOpPlus = 19,
    EOpMinus = 20,
    EOpTimes = 21,
    EOpDivide = 22,
    EOpPower = 24,
    EOpSin = 26,
    EOpSigmoid = 34,
    EOpSqrt = 35,
    EOpExp = 36,
    EOpLn = 37,
    EOpLog10 = 38,
    EOpAbs = 39,
    EOpSqr = 40,
    EOpSigma = 44,
    EOpProduct = 45,
    EOpSetMax = 46,
    EOpSetMin = 47,
    EOpTime = 55,
    EOpDelay = 57,
    EOpMax = 98,
    EOpMin = 99,
};
TVXEXP_API const char* EOpName(int code);
// Number of operands, or -1 for the set operators closed by EOpEnd.
TVXEXP_API int EOpArity(int code);

enum KT_AssignStatus { KT_ASSIGN_OK = 0, KT_ASSIGN_REFUSED = 1 };

// Root of every runtime object: reference counting, and storage from the runtime allocator.
class TVXEXP_API KT_PtrVectorObject {
public:
    KT_PtrVectorObject() = default;
    KT_PtrVectorObject(const KT_PtrVectorObject&) {}
    KT_PtrVectorObject& operator=(const KT_PtrVectorObject&) { return *this; }
    virtual ~KT_PtrVectorObject();

    unsigned long AddRef();
    unsigned long Release();
    long RefCount() const { return m_refs; }

    static void* operator new(std::size_t n);
    static void operator delete(void* p);
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}

private:
    long m_refs = 0;
};

// Classes whose virtual functions are all inline get an out-of-line destructor: it anchors
// their vtable and typeinfo in this library, so model libraries do not carry copies of them.
class TVXEXP_API KT_Update : public KT_PtrVectorObject {
public:
    ~KT_Update() override;
};

// One index value of an array element.
struct KT_Index {
    bool isString = false;
    int i = 0;
    std::string s;
};

class TVXEXP_API KT_Containable : public KT_Update {
public:
    KT_Containable() = default;
    KT_Containable(const KT_Containable&) : KT_Update() {}
    KT_Containable& operator=(const KT_Containable&) { return *this; }
    ~KT_Containable() override;

    const char* Name() const { return m_name.c_str(); }
    const char* Description() const { return m_rare && m_rare->hasDesc ? m_rare->desc.c_str() : nullptr; }
    KT_Containable* Owner() const { return m_owner; }
    int Direction() const { return m_dir; }
    void SetDirection(int d) { m_dir = d; }
    const std::vector<KT_Index>& Indices() const { return m_index; }
    bool IsElement() const { return m_isElement; }

    // Word the listing shows for the item's kind.
    virtual const char* KindWord() const { return "item"; }
    virtual KT_Container* AsContainer() { return nullptr; }
    virtual KT_Matrix* AsMatrix() { return nullptr; }
    // What walks of a whole tree ask of every item: a dynamic_cast there costs a search of the
    // type's bases, by name across the libraries, per item.
    virtual KT_ModelType* AsModel() { return nullptr; }
    virtual const char* ExternalsMapText() const { return m_rare ? m_rare->externalsMap.c_str() : ""; }
    // Name pairs: each name ended by a zero byte, the list by an empty name.
    void ExternalsMap(const char* list);
    const char* MappedName(const char* name) const;

    // Properties by name and by id (ids count from 1; 0 and below name nothing).
    virtual KT_Containable* FindProperty(const char* name);
    virtual bool PropertyNameToId(const char* name, int& id);
    virtual KT_Containable* FindPropertyById(int id);

    // Stand-in bookkeeping used by registrations and arrays.
    void SetIdentity(KT_Containable* owner, const char* name, const char* desc, int dir);
    void SetElementOf(KT_Containable* array, std::vector<KT_Index> index);
    void ClearOwnerLink() { m_registeredIn = nullptr; }

protected:
    friend class KT_Container;
    KT_Container* m_registeredIn = nullptr;
    std::string m_name;
    KT_Containable* m_owner = nullptr;
    int m_dir = 0;
    bool m_isElement = false;
    // Registered as one of its container's branches (a container or an array). Kept here, in
    // what was padding, because the item's own kind can no longer be asked once its destructor runs.
    bool m_branch = false;
    std::vector<KT_Index> m_index;

private:
    // What few items carry (a description, a map of external names) lies apart, made when given:
    // array elements, most of a model, have neither.
    struct Rare {
        std::string desc;
        bool hasDesc = false;
        std::string externalsMap;  // "A>B,C>D" for the journal
        std::vector<std::pair<std::string, std::string>> renames;
    };
    Rare& MakeRare();
    std::unique_ptr<Rare> m_rare;
};

// A value-holding property: assignments land here; a user's value is locked against the model's.
class TVXEXP_API KT_VarParamProp : public KT_Containable {
public:
    KT_VarParamProp() = default;
    KT_VarParamProp(const KT_VarParamProp& o)
        : KT_Containable(o), m_value(o.m_value), m_default(o.m_default), m_level(o.m_level)
    {
    }
    KT_VarParamProp& operator=(const KT_VarParamProp& o);

    virtual KT_AssignStatus Assign(KT_Value* v);
    // Whether the current value came from an assignment rather than being set directly.
    bool IsDefaultAssignment() const { return m_default; }
    // The harness's own access, outside the model's passes.
    const XRValue& Raw() const { return m_value; }
    void SetRaw(const XRValue& v);
    // The same, the value taken as computed from origin (see kt::JoinOrigins).
    void SetRaw(const XRValue& v, unsigned char origin);
    // Puts back a value the harness moved, as it was and with the way it had come.
    void RestoreRaw(const XRValue& v, bool defaultAssignment)
    {
        m_value = v;
        m_default = defaultAssignment;
        ValueChanged();
    }
    void Lock(bool on) { m_locked = on; }
    bool Locked() const { return m_locked; }

protected:
    // Records the assignment on this property and stores it in storage (itself, or VALUE()'s owner).
    KT_AssignStatus AssignInto(KT_VarParamProp& storage, KT_Value* v);
    // Converts an assigned value to the property's own kind.
    virtual XRValue Coerce(const XRValue& v) const { return v; }
    virtual void ValueChanged() {}
    XRValue m_value;
    bool m_locked = false;
    bool m_default = false;
    int m_level = 0;  // of the assignment the value came from; ranks only while m_default
};

class TVXEXP_API KT_Type : public KT_VarParamProp {
public:
    KT_Type() = default;
    KT_Type(const KT_Type& o) = default;
    KT_Type& operator=(const KT_Type& o) = default;
    ~KT_Type() override;

    KT_Type* AddProperty(KT_Container* owner, const char* name, const char* desc, int direction, bool flag);
    void HostPortType(int code);
    int HostPortType() const { return m_hostPort; }
    void UnsetIsToBeExported();
    bool IsToBeExported() const { return m_exported; }
    // Walking ports: position 0 is the object itself for a multiport.
    virtual int PortCount(bool) { return 0; }
    virtual KT_Type* GetPort(int&, bool) { return nullptr; }

protected:
    int m_hostPort = -1;
    bool m_exported = true;
};

class KT_SetVarParamProp;

class TVXEXP_API KT_VarParam : public KT_Type {
public:
    KT_VarParam() = default;
    // Properties made by GetProperty belong to their object: a copy starts without them.
    KT_VarParam(const KT_VarParam& o) : KT_Type(o) {}
    KT_VarParam& operator=(const KT_VarParam& o)
    {
        KT_Type::operator=(o);
        return *this;
    }
    ~KT_VarParam() override;
    const char* KindWord() const override { return "parameter"; }

    KT_Containable* FindProperty(const char* name) override;
    bool PropertyNameToId(const char* name, int& id) override;
    KT_Containable* FindPropertyById(int id) override;
    // A named property of this object: made on the first call with the value d, found afterwards.
    KT_VarParamProp& GetProperty(const char* name, KT_Value* d, int flags);
    // Whether the solver moves this value: variables yes, parameters no.
    virtual bool IsSolverVariable() const;

    // The current value, as procedures read and write it outside the equation passes.
    int Integer() const { return m_value.Integer(); }
    double Real() const { return m_value.Real(); }
    const char* String() const { return m_value.String(); }
    void SetCurrentValue(double v);
    void SetCurrentValue(const char* v);
    // Bounds a perturbation must stay within; only variables have their own.
    virtual double KT_LOWERValue() const;
    virtual double KT_UPPERValue() const;

protected:
    // The fixed accessor properties (VALUE, SPEC, ...), in id order.
    virtual int AccessorCount() const { return 0; }
    virtual KT_Containable* AccessorAt(int) { return nullptr; }
    // A property GetProperty made, by name; null when there is none.
    KT_VarParamProp* FindMade(const char* name) const;

private:
    std::vector<KT_VarParamProp*> m_made;
};

// A set-valued property of a parameter ("VALID").
class TVXEXP_API KT_SetVarParamProp : public KT_VarParamProp {
public:
    ~KT_SetVarParamProp() override;
    const KT_SetValue& v() const;
    const KT_SetValue& fv() const;
    const char* KindWord() const override { return "accessor"; }
};

// Accessor properties of variables and parameters (SPEC(), LOWER(), ...): one stable object each.
class TVXEXP_API KT_RealProp : public KT_VarParam {
public:
    ~KT_RealProp() override;
    double v() const;
    double fv() const;
    const char* KindWord() const override { return "accessor"; }
protected:
    XRValue Coerce(const XRValue& v) const override { return XRValue(v.Real()); }
};

class TVXEXP_API KT_BoolProp : public KT_VarParam {
public:
    ~KT_BoolProp() override;
    bool v() const;
    bool fv() const;
    const char* KindWord() const override { return "accessor"; }
protected:
    XRValue Coerce(const XRValue& v) const override { return XRValue(v.Logical()); }
};

class TVXEXP_API KT_SpecProp : public KT_VarParam {
public:
    ~KT_SpecProp() override;
    KT_SpecType v() const;
    KT_SpecType fv() const;
    const char* KindWord() const override { return "accessor"; }
protected:
    XRValue Coerce(const XRValue& v) const override { return XRValue(KT_SpecType{v.Integer()}); }
};

// VALUE() forwards to its owner, so the owner's lock applies.
class TVXEXP_API KT_ValueProp : public KT_VarParam {
public:
    KT_AssignStatus Assign(KT_Value* v) override;
    const char* KindWord() const override { return "accessor"; }
};

// Time derivative of a variable: an operand of its own.
class TVXEXP_API KT_Derivative : public KT_VarParam {
public:
    ~KT_Derivative() override;
    double v() const;
    double fv() const;
    const char* KindWord() const override { return "derivative"; }
};

class TVXEXP_API KT_Variable : public KT_VarParam {
public:
    KT_Variable();
    KT_Variable(const KT_Variable& o);
    KT_Variable& operator=(const KT_Variable& o);
    ~KT_Variable() override;

    // Made on first use: most variables never have one read or assigned.
    KT_SpecProp& SPEC();
    KT_RealProp& LOWER();
    KT_RealProp& UPPER();
    KT_RealProp& SCALE();
    KT_ValueProp& VALUE();
    KT_BoolProp& RECORD();
    KT_BoolProp& ISMATCHED();
    KT_Derivative& DERIVATIVE();
    // Whether the flowsheet connects the variable (a control signal feeds it).
    KT_BoolProp& ISCONNECTED();
    const char* KindWord() const override { return "variable"; }
    bool IsSolverVariable() const override;
    double KT_LOWERValue() const override;
    double KT_UPPERValue() const override;

    // Defaults a variable type gives: null leaves the runtime's.
    virtual KT_Value* KT_DefaultVALUE() const { return nullptr; }
    virtual KT_Value* KT_DefaultLOWER() const { return nullptr; }
    virtual KT_Value* KT_DefaultUPPER() const { return nullptr; }
    void InitializeSystemAttributes();

protected:
    int AccessorCount() const override { return 9; }
    KT_Containable* AccessorAt(int i) override;

public:
    KT_Containable* FindProperty(const char* name) override;
    bool PropertyNameToId(const char* name, int& id) override;

private:
    // The accessor at position i (0 VALUE, 1..8 below), made with its default value when it is
    // first asked for: most variables are never reached through VALUE() either.
    KT_VarParam& Made(int i);
    const KT_VarParam* IfMade(int i) const { return m_accessors[i]; }
    XRValue Default(int i) const;
    void CopyMade(const KT_Variable& o, bool restore);
    KT_VarParam* m_accessors[9] = {};
    bool m_typeBounds = false;  // LOWER() and UPPER() start from the type's defaults
};

class TVXEXP_API KT_REALVARIABLE : public KT_Variable {
public:
    explicit KT_REALVARIABLE(bool flag = true);
    ~KT_REALVARIABLE() override;
    static const char* KT_ContainerId();
    KT_REALVARIABLE& operator*() { return *this; }
    double v() const;
    double fv() const;
protected:
    XRValue Coerce(const XRValue& v) const override { return XRValue(v.Real()); }
};

class TVXEXP_API KT_REALPARAMETER : public KT_VarParam {
public:
    explicit KT_REALPARAMETER(bool flag = true);
    KT_REALPARAMETER(const KT_REALPARAMETER& o);
    KT_REALPARAMETER& operator=(const KT_REALPARAMETER&) = default;
    ~KT_REALPARAMETER() override;
    static const char* KT_ContainerId();
    KT_REALPARAMETER& operator*() { return *this; }
    double v() const;
    double fv() const;
    KT_ValueProp& VALUE() { return m_valueProp; }
    virtual KT_Value* KT_DefaultVALUE() const { return nullptr; }
    virtual KT_Value* KT_DefaultLOWER() const { return nullptr; }
    void InitializeSystemAttributes();
protected:
    int AccessorCount() const override { return 1; }
    KT_Containable* AccessorAt(int i) override { return i == 0 ? &m_valueProp : nullptr; }
    XRValue Coerce(const XRValue& v) const override { return XRValue(v.Real()); }
    KT_ValueProp m_valueProp;
};

class TVXEXP_API KT_INTEGERPARAMETER : public KT_VarParam {
public:
    explicit KT_INTEGERPARAMETER(bool flag = true);
    KT_INTEGERPARAMETER(const KT_INTEGERPARAMETER& o);
    KT_INTEGERPARAMETER& operator=(const KT_INTEGERPARAMETER&) = default;
    ~KT_INTEGERPARAMETER() override;
    static const char* KT_ContainerId();
    KT_INTEGERPARAMETER& operator*() { return *this; }
    int v() const;
    int fv() const;
    KT_ValueProp& VALUE() { return m_valueProp; }
    virtual KT_Value* KT_DefaultVALUE() const { return nullptr; }
    virtual KT_Value* KT_DefaultLOWER() const { return nullptr; }
    virtual KT_Value* KT_DefaultTAG() const { return nullptr; }
    virtual KT_Value* KT_DefaultUPPER() const { return nullptr; }
    void InitializeSystemAttributes();
protected:
    int AccessorCount() const override { return 1; }
    KT_Containable* AccessorAt(int i) override { return i == 0 ? &m_valueProp : nullptr; }
    XRValue Coerce(const XRValue& v) const override { return XRValue(v.Integer()); }
    KT_ValueProp m_valueProp;
};

class TVXEXP_API KT_LOGICALPARAMETER : public KT_VarParam {
public:
    explicit KT_LOGICALPARAMETER(bool flag = true);
    KT_LOGICALPARAMETER(const KT_LOGICALPARAMETER& o);
    KT_LOGICALPARAMETER& operator=(const KT_LOGICALPARAMETER&) = default;
    ~KT_LOGICALPARAMETER() override;
    static const char* KT_ContainerId();
    KT_LOGICALPARAMETER& operator*() { return *this; }
    bool v() const;
    bool fv() const;
    KT_ValueProp& VALUE() { return m_valueProp; }
    virtual KT_Value* KT_DefaultVALUE() const { return nullptr; }
    virtual KT_Value* KT_DefaultTAG() const { return nullptr; }
    void InitializeSystemAttributes();
protected:
    int AccessorCount() const override { return 1; }
    KT_Containable* AccessorAt(int i) override { return i == 0 ? &m_valueProp : nullptr; }
    XRValue Coerce(const XRValue& v) const override { return XRValue(v.Logical()); }
    KT_ValueProp m_valueProp;
};

class TVXEXP_API KT_STRINGPARAMETER : public KT_VarParam {
public:
    explicit KT_STRINGPARAMETER(bool flag = true);
    KT_STRINGPARAMETER(const KT_STRINGPARAMETER& o);
    KT_STRINGPARAMETER& operator=(const KT_STRINGPARAMETER&) = default;
    ~KT_STRINGPARAMETER() override;
    static const char* KT_ContainerId();
    KT_STRINGPARAMETER& operator*() { return *this; }
    const char* v() const;
    const char* fv() const;
    KT_ValueProp& VALUE() { return m_valueProp; }
    // Its own description and type test, which virtual slots and structure references keep.
    virtual const char* KT_DefaultDESCRIPTION() const { return KT_ContainerId(); }
    virtual bool ContainerDerivesFrom(const char* text);
    virtual KT_Value* KT_DefaultVALUE() const { return nullptr; }
    virtual KT_Value* KT_DefaultTAG() const { return nullptr; }
    virtual KT_Value* KT_DefaultVALID() const { return nullptr; }
    // The valid values: the type's default valid set, empty when it has none, until an
    // assignment to VALID() replaces them.
    virtual const KT_SetValue& KT_VALIDValue();
    // The valid values as a property of their own, made from the type's default on first use.
    KT_SetVarParamProp& VALID();
    void InitializeSystemAttributes();
protected:
    int AccessorCount() const override { return 1; }
    KT_Containable* AccessorAt(int i) override { return i == 0 ? &m_valueProp : nullptr; }
    XRValue Coerce(const XRValue& v) const override;
    KT_ValueProp m_valueProp;
};

// A set property; arrays dimensioned over it follow its value at once.
class TVXEXP_API KT_Set : public KT_VarParam {
public:
    KT_Set();
    KT_Set(const KT_Set& o);
    KT_Set& operator=(const KT_Set& o);
    ~KT_Set() override;
    const KT_SetValue& v() const;
    const KT_SetValue& fv() const;
    const KT_SetValue& Value() const { return static_cast<const KT_SetValue&>(m_value); }
    const char* KindWord() const override { return "set"; }
    void AddDependent(KT_Matrix* m);
    void RemoveDependent(KT_Matrix* m);
    // RemoveDependent then AddDependent.
    void MoveDependentLast(KT_Matrix* m);
protected:
    void ValueChanged() override;
    std::vector<KT_Matrix*> m_dependents;
};

class TVXEXP_API KT_INTEGERSET : public KT_Set {
public:
    KT_INTEGERSET();
    // Built with a flag as a stand-in for a set an enclosing block did not provide.
    explicit KT_INTEGERSET(bool) : KT_INTEGERSET() {}
    static const char* KT_ContainerId();
protected:
    XRValue Coerce(const XRValue& v) const override;
};

class TVXEXP_API KT_STRINGSET : public KT_Set {
public:
    explicit KT_STRINGSET(bool flag = true);
    static const char* KT_ContainerId();
protected:
    XRValue Coerce(const XRValue& v) const override;
};

// An option of a component list, such as "KBASE": the set the list's definition gives it, the
// empty set while it gives none. A single value is a set of that one element.
class TVXEXP_API KT_ComponentListOption {
public:
    const KT_SetValue& v() const { return m_value; }
    bool Given() const { return m_given; }
    void Set(const XRValue& value)
    {
        m_value = value.IsSet() ? KT_SetValue(value) : KT_StrSetValue(value);
        m_value.SetOrigin(value.Origin());
        m_given = true;
    }
private:
    KT_SetValue m_value{8};
    bool m_given = false;
};

// A component list's options by name, without regard to case. A list that follows another
// shares the options that list was given; an option that no list was given holds no value.
class TVXEXP_API KT_ComponentListOptionArray {
public:
    explicit KT_ComponentListOptionArray(KT_COMPONENTLISTNAME* list) : m_list(list) {}
    // Never null.
    KT_ComponentListOption* operator()(const char* name) const;
    // The list's definition (tests and the host give it).
    void Set(const char* name, const XRValue& value) const;
private:
    KT_COMPONENTLISTNAME* m_list;
};

// A container's component list: follows the enclosing container's list until it is given its own.
class TVXEXP_API KT_COMPONENTLISTNAME : public KT_STRINGSET {
public:
    KT_ComponentListOptionArray Options() { return KT_ComponentListOptionArray(this); }
    // The name of the simulation's list this one was given by a text; empty when it holds
    // components of its own or follows its container's.
    const char* ListName() const { return m_listName.c_str(); }
    KT_COMPONENTLISTNAME();
    // A copy takes the list's value and options; whom it follows and who follows it stay its own.
    KT_COMPONENTLISTNAME(const KT_COMPONENTLISTNAME& o);
    KT_COMPONENTLISTNAME& operator=(const KT_COMPONENTLISTNAME& o);
    ~KT_COMPONENTLISTNAME() override;
    const char* KindWord() const override { return "componentlist"; }
    void Follow(KT_COMPONENTLISTNAME* parent);
    bool Explicit() const { return m_explicit; }
    // Brackets every routine call of a procedure over this list.
    void BeginPropertiesCall();
    void EndPropertiesCall();
    int PropertiesCallDepth() const { return m_callDepth; }
    long long PropertiesCalls() const { return m_calls; }
protected:
    void ValueChanged() override;
    // A text names a list of the simulation: its components (none for an unknown name).
    XRValue Coerce(const XRValue& v) const override;
private:
    friend class KT_VarParamProp;
    void Inherit(const XRValue& v);
    void LeaveParent();
    void CloseGaps();
    mutable std::string m_listName;
    friend class KT_ComponentListOptionArray;
    KT_COMPONENTLISTNAME* m_parent = nullptr;
    // In the order they came to follow this list; a child that leaves leaves a null behind, so
    // that freeing an array of many sub-models costs each one constant time, not a search.
    std::vector<KT_COMPONENTLISTNAME*> m_children;
    std::map<std::string, KT_ComponentListOption> m_options;  // by upper-case name
    bool m_explicit = false;
    bool m_inheriting = false;
    unsigned char m_passingOn = 0;  // a change is being handed down: no place may move
    int m_callDepth = 0;
    unsigned m_childAt = 0;  // this list's place among its parent's children
    unsigned m_gaps = 0;     // nulls among m_children
    long long m_calls = 0;
};

// Array base: elements for every combination of its dimension sets' members.
class TVXEXP_API KT_Matrix : public KT_Type {
public:
    KT_Matrix() = default;
    KT_Matrix(const KT_Matrix& o);
    KT_Matrix& operator=(const KT_Matrix& o);
    ~KT_Matrix() override;

    static const char* KT_ContainerId();
    const char* KindWord() const override { return "array"; }
    KT_Matrix* AsMatrix() override { return this; }

    virtual KT_Type* NewElement() = 0;
    // Whether its elements may be containers or arrays, and so hold a model: a typed array knows
    // from its element type, and one that does not may.
    virtual bool HoldsBranches() const { return true; }
    virtual void NewElements();
    virtual KT_Type* CreateMissingArrayElement(const char*) { return nullptr; }
    int PortCount(bool) override { return static_cast<int>(m_elems.size()); }
    KT_Type* GetPort(int& index, bool) override;

    int ElementCount() const { return static_cast<int>(m_elems.size()); }
    KT_Type* ElementAt(int i) const { return m_elems[i]; }
    int DimensionCount() const { return static_cast<int>(m_dims.size()); }
    // The sets it is made over, in order.
    const std::vector<KT_Set*>& DimensionSets() const { return m_dims; }
    // What sized it: what sized its sets (see kt::JoinOrigins).
    unsigned char SizeOrigin() const;
    // Lookup by index values in letter order; null (journalled) when absent.
    KT_Type* FindIndexed(const KT_Index* idx, int n);
    // The same without building index objects: a null text marks an integer index.
    struct Key {
        const char* s;
        int i;
    };
    KT_Type* FindKeys(const Key* keys, int n);
    // A dimension set that goes away leaves the array without elements along it.
    void DropDimension(KT_Set* s);
    // An array of the synthetic enclosing block: what a model run alone looks up in it is
    // there, so a lookup that finds nothing creates the element (and journals it).
    void OpenLookups(bool open) { m_open = open; }

protected:
    // Called after the elements were created, removed or reordered.
    virtual void ElementsChanged() {}
    void SetDimSets(KT_Set* const* sets, int n);
    void DropDims();
    std::vector<KT_Set*> m_dims;
    std::vector<KT_Type*> m_elems;

private:
    static constexpr int kMaxDims = 8;
    // Whether its elements are those its sets' values make, in the order they make them.
    bool HoldsInOrder() const;
    void Reindex();
    bool IndexDensely();
    // The element last appended joins the index in place; a table that must grow doubles.
    void IndexAdded();
    void AddRecord(size_t e);
    bool ExtendsDensely(const KT_Type& added);
    void ForgetLastFound();
    // Lowest index and extent of each dimension when the elements fill that box in order;
    // empty otherwise, and then the records below serve lookups.
    std::vector<int> m_dense;
    // The element an open array makes for a lookup that found nothing; null when refused.
    KT_Type* CreateAtLookup(const Key* keys, int n);
    // A lookup of an array refused whole: null, journalled once while one model runs one phase.
    KT_Type* RefusedLookup(const Key* keys, int n);
    bool m_open = false;
    // Its elements were refused whole and none made since.
    bool m_refused = false;
    unsigned long long m_refusedMissAt = 0;  // the miss generation its last miss was journalled in
    // The element found before the last one: equations that walk two rows of a table side by
    // side (a point and the one before it) alternate between them. Here it fills padding.
    mutable int m_prevAt = -1;
    // Position in m_elems of the element with these indices, -1 when there is none; silent.
    int Locate(const Key* keys, int n, KT_Type** found = nullptr) const;
    // Every element's record in element order: the element, its position, and its indices
    // case-folded. What a lookup in order reads sits together here, after the buffer.
    std::vector<char> m_keys;
    mutable unsigned m_nextKeys = 0;  // where the record after the last one found begins
    mutable unsigned m_lastKeys = 0;  // where the last one found begins
    // A walk with another index fastest steps through the records at a fixed distance: the
    // last element found, the step that led to it, and where each element's record begins.
    mutable int m_lastAt = -1;
    mutable int m_step = 0;
    std::vector<unsigned> m_recordAt;
    // Open-addressed table of element positions by a case-folded hash of their indices,
    // rebuilt whenever the elements change.
    struct Slot {
        unsigned hash;
        int elem;       // -1: empty
        unsigned keys;  // where its record starts in m_keys
    };
    std::vector<Slot> m_slots;
};

class TVXEXP_API KT_BASE_I : public KT_Matrix {
public:
    ~KT_BASE_I() override;
    void SetDim(KT_Set& s);
    KT_Type* Find(int i);
};

class TVXEXP_API KT_BASE_S : public KT_Matrix {
public:
    ~KT_BASE_S() override;
    void SetDim(KT_Set& s);
    KT_Type* Find(const char* s);
};

class KT_EquationType;
class KT_ProcedureType;
class KT_Connection;

// A container of registered properties.
class TVXEXP_API KT_Container : public KT_Type {
public:
    KT_Container() = default;
    KT_Container(const KT_Container& o) : KT_Type(o) {}
    KT_Container& operator=(const KT_Container& o)
    {
        KT_Type::operator=(o);
        return *this;
    }
    ~KT_Container() override;

    KT_Container* AsContainer() override { return this; }
    const char* KindWord() const override { return "container"; }
    KT_Containable* FindProperty(const char* name) override;
    const std::vector<KT_Containable*>& Properties() const { return m_props; }
    // Those of its properties that are containers or arrays, in the same order: what can hold a
    // model. A walk of a whole tree for its models needs these alone, and most properties are not.
    const std::vector<KT_Containable*>& Branches() const;
    void Register(KT_Containable* item);
    void Unregister(KT_Containable* item);
    virtual KT_COMPONENTLISTNAME* ComponentListName() { return nullptr; }
    void InitialiseInternalIndexSet(KT_Set& set, KT_Value* v, int pass);

protected:
    std::vector<KT_Containable*> m_props;
};

class KT_ModelType;

// A connection being stated: one equation per variable the two ports share, "from - to".
class TVXEXP_API KT_Connection {
public:
    KT_Connection() = default;
    KT_Connection(KT_Container* from, KT_Container* to, int group) : m_from(from), m_to(to), m_group(group) {}
    void AddEquations(KT_ModelType* model, int*& p, int*& q, int& count, const char* name);

private:
    KT_Container* m_from = nullptr;
    KT_Container* m_to = nullptr;
    int m_group = 0;
};

class TVXEXP_API KT_ModelType : public KT_Container {
public:
    KT_ModelType() = default;
    KT_ModelType(const KT_ModelType& o) : KT_Container(o) {}
    KT_ModelType& operator=(const KT_ModelType& o)
    {
        KT_Container::operator=(o);
        return *this;
    }
    ~KT_ModelType() override;

    const char* KindWord() const override { return "model"; }
    KT_ModelType* AsModel() override { return this; }
    virtual void SetDims() {}
    virtual const char* KT_DefaultDESCRIPTION() const { return "Model\tV7.2"; }
    virtual bool ContainerDerivesFrom(const char*) { return false; }
    virtual int JacPattern(int*& p, int*& q, KT_EquationType** r);
    virtual int Jacobian(double*, int, int) { return 0; }
    virtual int Residuals(double*, int, int) { return 0; }
    virtual long ExecuteAssignments(int level, int context);
    virtual int SetUpEquations();
    // States no equations of its own: ports and structures answer false.
    virtual bool IsEquationModel() const { return true; }

    // A connection statement joining two ports: made by the assignments, counted by the
    // counting pass, stated by the symbolic pass through the returned connection.
    void Connection(int context, int level, int ordinal, KT_Container& connection, KT_Container& from,
                    KT_Container& to);
    void Connection(KT_Container& connection, KT_Container& from, KT_Container& to, int group, int& count);
    KT_Connection* Connection(KT_Container& connection, KT_Container& from, KT_Container& to, int group);

    void SetGroupLimits(int group);
    // A procedure equation: the runtime owns it from here on and adds one to count.
    void AddEquation(KT_EquationType* equation, int& count, int group);
    void AddNonZero(KT_VarParam& operand);
    void AddNonZero(KT_SetIter& loopIndex);
    void AddConditional();
    int SetLocalEqnCount(int count);

    static int m_stLastGroup;
    int m_nNonZeros = 0;

protected:
    // Procedure calls and equations the symbolic pass handed over; given back when the pass
    // is stated again and with the model.
    void HoldProcedureCall(KT_ProcedureType* procedure, int group);
    void ReleaseProcedureCalls();

private:
    KT_Connection m_connection;  // the one the symbolic pass is stating
    std::vector<KT_EquationType*> m_heldEquations;
    std::vector<KT_ProcedureType*> m_heldProcedures;
};


// The symbolic-expression interface.
class TVXEXP_API KT_ModelExtensions {
public:
    virtual ~KT_ModelExtensions();
    virtual int Compatibility() { return 0; }
    virtual void ResetExpressions() = 0;
    virtual void AddOp(EOp code, int index) = 0;
    virtual void AddTerm(const char* text, int index) = 0;
    virtual void AddTerm(double value, int index) = 0;
    virtual void AddTerm(int value, int index) = 0;
    virtual void AddTerm(KT_VarParam& operand, int*& p, int*& q, int index) = 0;
    virtual void AddTerm(KT_IntegerSetIter& loopIndex, int*& p, int*& q, int index) = 0;
    // Operand forms of the interface that models do not send; recorded, so a check can say so.
    virtual void AddTerm(KT_StrSetValue& set, int index) = 0;
    virtual void AddTerm(KT_IntSetValue& set, int index) = 0;
    virtual void AddTerm(KT_SetValue& set, int index) = 0;
    virtual void AddTerm(KT_SpecType spec, int index) = 0;
    virtual void AddTerm(KT_StringSetIter& loopIndex, int*& p, int*& q, int index) = 0;
    virtual void AddCondExpress(int firstIndex, const char* name, int depth) = 0;
    virtual void EndCondExpress(int index) = 0;
    // The expression of equation index is output element ordinal (from 1) of the procedure.
    virtual void AddProcExpression(KT_ProcedureType* procedure, int ordinal, int index, const char* name) = 0;
};

// Implements the expression interface for a model's symbolic pass.
class TVXEXP_API KT_ExpressionSink : public KT_ModelExtensions {
public:
    // Opens an equation instance and adds one to count.
    void AddEquation(const char* name, int& count, int group);
    void ResetExpressions() override;
    void AddOp(EOp code, int index) override;
    void AddTerm(const char* text, int index) override;
    void AddTerm(double value, int index) override;
    void AddTerm(int value, int index) override;
    void AddTerm(KT_VarParam& operand, int*& p, int*& q, int index) override;
    void AddTerm(KT_IntegerSetIter& loopIndex, int*& p, int*& q, int index) override;
    void AddTerm(KT_StrSetValue& set, int index) override;
    void AddTerm(KT_IntSetValue& set, int index) override;
    void AddTerm(KT_SetValue& set, int index) override;
    void AddTerm(KT_SpecType spec, int index) override;
    void AddTerm(KT_StringSetIter& loopIndex, int*& p, int*& q, int index) override;
    void AddCondExpress(int firstIndex, const char* name, int depth) override;
    void EndCondExpress(int index) override;
    void AddProcExpression(KT_ProcedureType* procedure, int ordinal, int index, const char* name) override;

protected:
    virtual const KT_Containable* SinkOwner() const = 0;
    void Advance(int*& p, int*& q);
    void Unsent(const char* form, int index);
    int m_condDepth = 0;
};

class TVXEXP_API KT_ModelTypeEx : public KT_ModelType, public KT_ExpressionSink {
public:
    using KT_ModelType::AddEquation;
    using KT_ExpressionSink::AddEquation;
    KT_ModelTypeEx() = default;
    KT_ModelTypeEx(const KT_ModelTypeEx& o) : KT_ModelType(o) {}
    KT_ModelTypeEx& operator=(const KT_ModelTypeEx& o)
    {
        KT_ModelType::operator=(o);
        return *this;
    }
    ~KT_ModelTypeEx() override;
    // The runtime keeps the procedure (a reference of its own); null: a call without equations.
    void AddProcCall(KT_ProcedureType* procedure, int group);
    void ResetExpressions() override;

protected:
    const KT_Containable* SinkOwner() const override { return this; }
};

class TVXEXP_API KT_PortType : public KT_ModelType {
public:
    KT_PortType();
    KT_PortType(const KT_PortType& o);
    KT_PortType& operator=(const KT_PortType& o);
    ~KT_PortType() override;
    const char* KindWord() const override { return "port"; }
    bool IsEquationModel() const override { return false; }
    // Whether the flowsheet connects the port; models test it in build-time branches.
    KT_BoolProp& ISCONNECTED() { return m_connected; }
    // The runtime's diagnostic dump of the port; the stand-in journals that it was asked.
    virtual void DumpStructure();

private:
    KT_BoolProp m_connected;
};

class TVXEXP_API KT_PortTypeEx : public KT_PortType, public KT_ExpressionSink {
public:
    using KT_ModelType::AddEquation;
    using KT_ExpressionSink::AddEquation;
    ~KT_PortTypeEx() override;
protected:
    const KT_Containable* SinkOwner() const override { return this; }
};

class KT_GlobalStructureRefBase;

// A global structure: its value is its name, through which references bind to it.
class TVXEXP_API KT_StructureType : public KT_ModelType {
public:
    KT_StructureType();
    KT_StructureType(const KT_StructureType& o);
    KT_StructureType& operator=(const KT_StructureType& o);
    ~KT_StructureType() override;
    const char* KindWord() const override { return "structure"; }
    bool IsEquationModel() const override { return false; }
    const KT_STRINGPARAMETER& v() const { return m_structName; }
    // Assigning a name to the structure a reference designates binds that reference to it.
    KT_AssignStatus Assign(KT_Value* v) override;
    // The structure's own name, as the registry gives it: never passed on to a reference.
    KT_AssignStatus AssignName(KT_Value* v);

private:
    friend class KT_GlobalStructureRefBase;
    KT_STRINGPARAMETER m_structName{false};
    KT_GlobalStructureRefBase* m_reachedThrough = nullptr;
};

class TVXEXP_API KT_StructureTypeEx : public KT_StructureType, public KT_ExpressionSink {
public:
    using KT_ModelType::AddEquation;
    using KT_ExpressionSink::AddEquation;
    ~KT_StructureTypeEx() override;
    void AddProcCall(KT_ProcedureType* procedure, int group);
    void ResetExpressions() override;
protected:
    const KT_Containable* SinkOwner() const override { return this; }
};

// A model's link to a simulation-wide global, created on first reference.
class TVXEXP_API KT_GlobalBase : public KT_Containable {
public:
    explicit KT_GlobalBase(KT_Containable* owner = nullptr);
    KT_GlobalBase(const KT_GlobalBase& o) : KT_Containable(o) {}
    KT_GlobalBase& operator=(const KT_GlobalBase& o)
    {
        KT_Containable::operator=(o);
        m_linkGeneration = 0;
        return *this;
    }
    ~KT_GlobalBase() override;
    KT_GlobalBase* AddProperty(KT_Container* owner, const char* name, const char* desc, int direction, bool flag);
    KT_Type* GlobalLink() const;
    virtual KT_Type* NewDefaultGlobal() = 0;
    const char* KindWord() const override { return "global"; }

private:
    mutable KT_Type* m_link = nullptr;
    mutable unsigned long long m_linkGeneration = 0;
};

// A model's link to a property of the enclosing block, resolved by name.
class TVXEXP_API KT_ExternalBase : public KT_Containable {
public:
    explicit KT_ExternalBase(KT_Containable* owner = nullptr);
    KT_ExternalBase(const KT_ExternalBase& o) : KT_Containable(o) {}
    KT_ExternalBase& operator=(const KT_ExternalBase& o)
    {
        KT_Containable::operator=(o);
        return *this;
    }
    ~KT_ExternalBase() override;
    KT_ExternalBase* AddProperty(KT_Container* owner, const char* name, const char* desc, int direction, bool flag);
    KT_Type* ExternalLink() const;
    virtual const char* ExternalTypeName() const = 0;
    const char* KindWord() const override { return "external"; }

private:
    KT_Type* FindLink() const;
    KT_Type* SyntheticLink(const char* name) const;
};

// A slot bound to an object that stands for its declared type.
class TVXEXP_API KT_VirtualBase : public KT_STRINGPARAMETER {
public:
    KT_VirtualBase();
    KT_VirtualBase(const KT_VirtualBase&) = delete;
    KT_VirtualBase& operator=(const KT_VirtualBase& o)
    {
        KT_STRINGPARAMETER::operator=(o);
        return *this;
    }
    ~KT_VirtualBase() override;
    void SetVirtual(KT_Type* obj);
    KT_Type* VirtualLink();
    virtual KT_Type* NewDefaultVirtual() = 0;
    virtual const char* VirtualBaseType() const = 0;
    const char* KindWord() const override { return "virtual"; }

private:
    KT_Type* m_bound = nullptr;
    KT_Type* m_default = nullptr;
};

// A model's reference to a global structure, itself a string parameter holding the structure's name.
class TVXEXP_API KT_GlobalStructureRefBase : public KT_STRINGPARAMETER {
public:
    explicit KT_GlobalStructureRefBase(KT_ModelType* owner = nullptr);
    KT_GlobalStructureRefBase(const KT_GlobalStructureRefBase&) = delete;
    KT_GlobalStructureRefBase& operator=(const KT_GlobalStructureRefBase& o);
    ~KT_GlobalStructureRefBase() override;
    KT_GlobalStructureRefBase* AddProperty(KT_Container* owner, const char* name, const char* desc, int direction,
                                           bool flag);
    // The structure registered under the reference's value, or else its dummy instance.
    KT_ModelType* Dereference();
    virtual KT_ModelType* CreateDummyInstance() = 0;
    virtual bool CheckCompatibleStructureType(KT_ModelType* model) = 0;
    const char* KindWord() const override { return "structureref"; }

private:
    KT_ModelType* m_dummy = nullptr;
};

// Base of every multiport: the set of connection names; the typed layer adds the port array.
class TVXEXP_API KT_MULTIPORT_BaseType : public KT_PortType {
public:
    KT_MULTIPORT_BaseType();
    KT_MULTIPORT_BaseType(const KT_MULTIPORT_BaseType& o);
    KT_MULTIPORT_BaseType& operator=(const KT_MULTIPORT_BaseType& o);
    static const char* KT_ContainerId();
    const char* KindWord() const override { return "multiport"; }
    const char* KT_DefaultDESCRIPTION() const override { return KT_ContainerId(); }
    bool ContainerDerivesFrom(const char* text) override;
    KT_STRINGSET& ConnectionSet() { return m_connections; }
    virtual KT_PortType* CreateConnectionPort(const char*, unsigned) { return nullptr; }
    virtual KT_PortType* FindConnectionPort(const char*) { return nullptr; }

protected:
    KT_STRINGSET m_connections;
};

// A partial derivative handed to the models as an operand.
class TVXEXP_API KT_PARTIALDERIVATIVE : public KT_VarParam {
public:
    explicit KT_PARTIALDERIVATIVE(bool flag = true);
    ~KT_PARTIALDERIVATIVE() override;
    static const char* KT_ContainerId();
    KT_PARTIALDERIVATIVE& operator*() { return *this; }
    double v() const;
    double fv() const;
protected:
    XRValue Coerce(const XRValue& v) const override { return XRValue(v.Real()); }
};

class TVXEXP_API KT_EquationType : public KT_PtrVectorObject {
public:
    ~KT_EquationType() override;
};

#include "kt_procedure_base.h"
