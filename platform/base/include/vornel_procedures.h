#pragma once
// The base model library's procedure declarations: each a row of vornel_procedures.def over the
// shared procedure template, instantiated and exported by this library.
#include "kt_procedure.h"
#include "vornel_api.h"

namespace kt {
// The mode the library's models construct a declaration with.
template <class P>
struct ProcedureMode;
}  // namespace kt

#define VORNEL_PROC_BASE(NAME, NIN, NOUT, NDIMS, K) \
    KT_ProcedureTemplate<KTProc_##NAME, NIN, NOUT, NDIMS, KT_ProcedureType_F, K>

#define VORNEL_PROC_CTOR_NOLIST(CLS) CLS(bool setup, int mode);
#define VORNEL_PROC_CTOR_LIST(CLS)                             \
    CLS(bool setup, int mode, KT_COMPONENTLISTNAME* list);     \
    KT_COMPONENTLISTNAME* ComponentListName() const override; \
                                                               \
private:                                                       \
    KT_COMPONENTLISTNAME* ProcedureComponentList;              \
                                                               \
public:
#define VORNEL_PROC_HOOKS_NONE
#define VORNEL_PROC_HOOKS_D           \
    static bool ReturnsDerivatives(); \
    void CreateDerivatives();         \
    void NegateDerivatives();

#define VORNEL_PROC(NAME, ENTRY, DLL, NIN, NOUT, NDIMS, K, MODE, FLAGS, LIST, TYPES, DIMS, VARINPUT) \
    class KTProc_##NAME;                                                                             \
    extern template class VORNEL_API VORNEL_PROC_BASE(NAME, NIN, NOUT, NDIMS, K);                    \
    class VORNEL_API KTProc_##NAME : public VORNEL_PROC_BASE(NAME, NIN, NOUT, NDIMS, K) {            \
    public:                                                                                          \
        using Base = VORNEL_PROC_BASE(NAME, NIN, NOUT, NDIMS, K);                                    \
        VORNEL_PROC_CTOR_##LIST(KTProc_##NAME)                                                       \
        KTProc_##NAME(const KTProc_##NAME& o);                                                       \
        KTProc_##NAME& operator=(const KTProc_##NAME& o);                                            \
        ~KTProc_##NAME() override;                                                                   \
        static void operator delete(void* p);                                                        \
        static void* operator new[](std::size_t n);                                                  \
        static void operator delete[](void* p);                                                      \
        static bool IsVariableInput(int i);                                                          \
        static int Dimensions(int i);                                                                \
        static int Type(int i);                                                                      \
        const char* ProcedureName() const override;                                                  \
        const char* DLLName() const override;                                                        \
        VORNEL_PROC_HOOKS_##FLAGS                                                                    \
    };                                                                                               \
    template <>                                                                                      \
    struct kt::ProcedureMode<KTProc_##NAME> {                                                        \
        static constexpr int value = MODE;                                                           \
    };
#include "vornel_procedures.def"
#undef VORNEL_PROC
