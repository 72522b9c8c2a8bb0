#pragma once
// A procedure declaration class as one row of a table: its routine's entry point and library, its
// argument counts and kinds, its write-back table, the mode the models build it with, its hooks.
//   ROW(NAME, ENTRY, DLL, NIN, NOUT, NDIMS, K, MODE, FLAGS, LIST, TYPES, DIMS, VARINPUT)
// FLAGS: NONE, D (analytic derivatives), DA (and always call), DP (and a pre-call), P (a pre-call);
// LIST: LIST takes the calling model's component list, NOLIST not. The library that owns a table
// declares its rows with KT_PROC_DECLARE(API, row...) in a header and defines them with
// KT_PROC_DEFINE(row...) in one source file, after including kt_procedure_rows_impl.h.
#include "kt_procedure.h"

namespace kt {

// The mode every model constructs a declaration with (-1: no model constructs it).
template <class P>
struct ProcedureMode;

}  // namespace kt

#define KT_PROC_BASE(NAME, NIN, NOUT, NDIMS, K) KT_ProcedureTemplate<KTProc_##NAME, NIN, NOUT, NDIMS, KT_ProcedureType_F, K>

#define KT_PROC_CTOR_NOLIST(CLS) CLS(bool setup, int mode);
#define KT_PROC_CTOR_LIST(CLS)                                       \
    CLS(bool setup, int mode, KT_COMPONENTLISTNAME* list);           \
    KT_COMPONENTLISTNAME* ComponentListName() const override;       \
                                                                     \
private:                                                             \
    KT_COMPONENTLISTNAME* ProcedureComponentList;                    \
                                                                     \
public:

#define KT_PROC_HOOKS_D                \
    static bool ReturnsDerivatives();  \
    void CreateDerivatives();          \
    void NegateDerivatives();
#define KT_PROC_HOOKS_NONE
#define KT_PROC_HOOKS_DA KT_PROC_HOOKS_D static bool AlwaysCall();
#define KT_PROC_HOOKS_DP KT_PROC_HOOKS_D int Precall(bool b) override;
#define KT_PROC_HOOKS_P int Precall(bool b) override;

#define KT_PROC_DECLARE(API, NAME, ENTRY, DLL, NIN, NOUT, NDIMS, K, MODE, FLAGS, LIST, TYPES, DIMS, VARINPUT) \
    class KTProc_##NAME;                                                                                   \
    extern template class API KT_PROC_BASE(NAME, NIN, NOUT, NDIMS, K);                                     \
    class API KTProc_##NAME : public KT_PROC_BASE(NAME, NIN, NOUT, NDIMS, K) {                             \
    public:                                                                                                \
        using Base = KT_PROC_BASE(NAME, NIN, NOUT, NDIMS, K);                                              \
        KT_PROC_CTOR_##LIST(KTProc_##NAME)                                                                 \
        KTProc_##NAME(const KTProc_##NAME& o);                                                             \
        KTProc_##NAME& operator=(const KTProc_##NAME& o);                                                  \
        ~KTProc_##NAME() override;                                                                         \
        static void operator delete(void* p);                                                              \
        static void* operator new[](std::size_t n);                                                        \
        static void operator delete[](void* p);                                                            \
        static bool IsVariableInput(int i);                                                                \
        static int Dimensions(int i);                                                                      \
        static int Type(int i);                                                                            \
        const char* ProcedureName() const override;                                                        \
        const char* DLLName() const override;                                                              \
        KT_PROC_HOOKS_##FLAGS                                                                              \
    };                                                                                                     \
    template <>                                                                                            \
    struct kt::ProcedureMode<KTProc_##NAME> {                                                              \
        static constexpr int value = MODE;                                                                 \
    };
