#pragma once
// The members of the procedure declaration rows (see kt_procedure_rows.h), for the one source
// file of a library that defines its table's classes and instantiates their templates.
#include "kt_procedure_rows.h"

#include <new>

#define KT_PROC_DEFINE_CTOR_NOLIST(CLS)                            \
    CLS::CLS(bool setup, int mode) { SetMode(setup, mode); }       \
    CLS::CLS(const CLS& o) : Base(o) {}                            \
    CLS& CLS::operator=(const CLS& o)                              \
    {                                                              \
        Base::operator=(o);                                        \
        return *this;                                              \
    }
// The list is the calling model's: kept, never owned.
#define KT_PROC_DEFINE_CTOR_LIST(CLS)                                                            \
    CLS::CLS(bool setup, int mode, KT_COMPONENTLISTNAME* list) : ProcedureComponentList(list)    \
    {                                                                                            \
        SetMode(setup, mode);                                                                    \
    }                                                                                            \
    CLS::CLS(const CLS& o) : Base(o), ProcedureComponentList(o.ProcedureComponentList) {}        \
    CLS& CLS::operator=(const CLS& o)                                                            \
    {                                                                                            \
        Base::operator=(o);                                                                      \
        ProcedureComponentList = o.ProcedureComponentList;                                       \
        return *this;                                                                            \
    }                                                                                            \
    KT_COMPONENTLISTNAME* CLS::ComponentListName() const { return ProcedureComponentList; }

#define KT_PROC_DEFINE_HOOKS_NONE(CLS)
#define KT_PROC_DEFINE_HOOKS_D(CLS)                             \
    bool CLS::ReturnsDerivatives() { return true; }             \
    void CLS::CreateDerivatives() { HandleDerivatives(false); } \
    void CLS::NegateDerivatives() { HandleDerivatives(true); }
#define KT_PROC_DEFINE_PRECALL(CLS) \
    int CLS::Precall(bool b) { return CallFn(1, b); }
#define KT_PROC_DEFINE_HOOKS_DA(CLS) \
    KT_PROC_DEFINE_HOOKS_D(CLS)      \
    bool CLS::AlwaysCall() { return true; }
#define KT_PROC_DEFINE_HOOKS_DP(CLS) KT_PROC_DEFINE_HOOKS_D(CLS) KT_PROC_DEFINE_PRECALL(CLS)
#define KT_PROC_DEFINE_HOOKS_P(CLS) KT_PROC_DEFINE_PRECALL(CLS)

#define KT_PROC_UNPAREN(...) __VA_ARGS__

// The tables take one spare entry, so that a routine without inputs still has one.
#define KT_PROC_DEFINE(NAME, ENTRY, DLL, NIN, NOUT, NDIMS, K, MODE, FLAGS, LIST, TYPES, DIMS, VARINPUT)      \
    template class KT_PROC_BASE(NAME, NIN, NOUT, NDIMS, K);                               \
    KT_PROC_DEFINE_CTOR_##LIST(KTProc_##NAME)                                                         \
    KTProc_##NAME::~KTProc_##NAME() = default;                                                        \
    void KTProc_##NAME::operator delete(void* p) { HostDelete(p); }                                   \
    void* KTProc_##NAME::operator new[](std::size_t n)                                                \
    {                                                                                                 \
        void* p = HostNewArray(static_cast<unsigned>(n));                                             \
        if (!p) throw std::bad_alloc();                                                               \
        return p;                                                                                     \
    }                                                                                                 \
    void KTProc_##NAME::operator delete[](void* p) { HostDeleteArray(p); }                            \
    bool KTProc_##NAME::IsVariableInput(int i)                                                        \
    {                                                                                                 \
        static const bool bIsVar[NIN + 1] = {KT_PROC_UNPAREN VARINPUT};                                   \
        return bIsVar[i];                                                                             \
    }                                                                                                 \
    int KTProc_##NAME::Dimensions(int i)                                                              \
    {                                                                                                 \
        static const unsigned char nDims[NIN + NOUT + 1] = {KT_PROC_UNPAREN DIMS};                        \
        return nDims[i];                                                                              \
    }                                                                                                 \
    int KTProc_##NAME::Type(int i)                                                                    \
    {                                                                                                 \
        static const unsigned char iTypes[NIN + NOUT + 1] = {KT_PROC_UNPAREN TYPES};                      \
        return iTypes[i];                                                                             \
    }                                                                                                 \
    const char* KTProc_##NAME::ProcedureName() const { return ENTRY; }                                \
    const char* KTProc_##NAME::DLLName() const { return DLL; }                                        \
    KT_PROC_DEFINE_HOOKS_##FLAGS(KTProc_##NAME)
