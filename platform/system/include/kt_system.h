#pragma once
// The system model library's generic bases as far as the models reach them.
#include "kt_runtime.h"
#include "tandrel_api.h"

namespace kt {
// What the generic bases' passes return; tests set them (all 0 by default).
struct GenericResults {
    long assign = 0;
    int count = 0;
    int symbolic = 0;
};
TANDREL_API GenericResults& GenericModelResults();
}  // namespace kt

// What the generic bases share: construction with a flag, identity, and a component list of
// their own that follows the enclosing block's until it is given one.
#define KT_SYSTEM_GENERIC_BASE(NAME, BASE, ...)                                      \
    class TANDREL_API NAME : public BASE {                                          \
    public:                                                                         \
        explicit NAME(bool flag = true);                                            \
        NAME(const NAME&) = delete;                                                 \
        ~NAME() override;                                                           \
        NAME& operator=(const NAME& o);                                             \
        NAME& operator*() { return *this; }                                         \
        void Construct() {}                                                         \
        static const char* KT_ContainerId();                                        \
        const char* KT_DefaultDESCRIPTION() const override;                         \
        bool ContainerDerivesFrom(const char* text) override;                       \
        KT_COMPONENTLISTNAME* ComponentListName() override { return &m_componentList; } \
        KT_COMPONENTLISTNAME& ComponentList() { return m_componentList; }           \
        __VA_ARGS__                                                                 \
    protected:                                                                      \
        KT_COMPONENTLISTNAME m_componentList;                                       \
    };

// Base of every generated model: its passes return what a test sets (nothing by default).
KT_SYSTEM_GENERIC_BASE(KT_GENERICMODEL, KT_ModelTypeEx,
                       long ExecuteAssignments(int level, int context) override;
                       int SetUpEquations() override;
                       int JacPattern(int*& p, int*& q, KT_EquationType** r) override;)
// Base of every generated port type.
KT_SYSTEM_GENERIC_BASE(KT_GENERICPORT, KT_PortTypeEx)
// Base of every global structure.
KT_SYSTEM_GENERIC_BASE(KT_GENERICSTRUCTURE, KT_StructureTypeEx)
#undef KT_SYSTEM_GENERIC_BASE

// A connection member: what a connection statement joins two ports through.
class TANDREL_API KT_CONNECTION : public KT_Container {
public:
    explicit KT_CONNECTION(bool flag = true);
    ~KT_CONNECTION() override;
    KT_CONNECTION& operator*() { return *this; }
    static const char* KT_ContainerId();
    const char* KindWord() const override { return "connection"; }
};

// ---- array bases of two to four indices -------------------------------------------
// Letters name the index kinds in order: I an integer set member, S a string set member.
#define KT_SYSTEM_ARRAY_BASE(L, FIND_PARAMS, DIM_PARAMS)        \
    class TANDREL_API KT_BASE_##L : public KT_Matrix {          \
    public:                                                     \
        ~KT_BASE_##L() override;                                \
        void SetDim DIM_PARAMS;                                 \
        KT_Type* Find FIND_PARAMS;                              \
    };
KT_SYSTEM_ARRAY_BASE(II, (int a, int b), (KT_Set & a, KT_Set& b))
KT_SYSTEM_ARRAY_BASE(IS, (int a, const char* b), (KT_Set & a, KT_Set& b))
KT_SYSTEM_ARRAY_BASE(SI, (const char* a, int b), (KT_Set & a, KT_Set& b))
KT_SYSTEM_ARRAY_BASE(SS, (const char* a, const char* b), (KT_Set & a, KT_Set& b))
KT_SYSTEM_ARRAY_BASE(III, (int a, int b, int c), (KT_Set & a, KT_Set& b, KT_Set& c))
KT_SYSTEM_ARRAY_BASE(SII, (const char* a, int b, int c), (KT_Set & a, KT_Set& b, KT_Set& c))
KT_SYSTEM_ARRAY_BASE(SIS, (const char* a, int b, const char* c), (KT_Set & a, KT_Set& b, KT_Set& c))
KT_SYSTEM_ARRAY_BASE(SSS, (const char* a, const char* b, const char* c), (KT_Set & a, KT_Set& b, KT_Set& c))
KT_SYSTEM_ARRAY_BASE(SISS, (const char* a, int b, const char* c, const char* d),
                     (KT_Set & a, KT_Set& b, KT_Set& c, KT_Set& d))
KT_SYSTEM_ARRAY_BASE(ISS, (int a, const char* b, const char* c), (KT_Set & a, KT_Set& b, KT_Set& c))
#undef KT_SYSTEM_ARRAY_BASE
