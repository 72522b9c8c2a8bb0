/*
 * Declares one procedure class per table row, each derived from a calling template that takes the
 * class itself as its first argument. The argument counts are fixed at compile time, and a
 * matching ProcedureMode specialisation makes the row's mode a compile-time constant.
 */
#pragma once
// The base library's procedure declarations, one per row of base_procedures.def, over the same
// calling template as the model library's own.
#include "kt_procedure.h"
#include "vornel_api.h"

namespace kt {
// Left undefined on purpose of lookup: asking for the mode of a class that has no row fails to
// compile.
template <class P>
struct ProcedureMode;
}  // namespace kt

#define VORNEL_PROC_BASE(NAME, NIN, NOUT, NDIMS, K) \
    KT_ProcedureTemplate<KTProc_##NAME, NIN, NOUT, NDIMS, KT_ProcedureType_F, K>

// The class is named first because the extern template line needs it as an argument. That line
// stops each including file from instantiating the base itself. ENTRY, TYPES, DIMS and VARINPUT go
// unused in this expansion. The specialisation is written with a kt:: prefix, so the table must be
// included at global scope.
#define VORNEL_PROC(NAME, ENTRY, NIN, NOUT, NDIMS, K, MODE, TYPES, DIMS, VARINPUT)    \
    class KTProc_##NAME;                                                               \
    extern template class VORNEL_API VORNEL_PROC_BASE(NAME, NIN, NOUT, NDIMS, K);      \
    class VORNEL_API KTProc_##NAME : public VORNEL_PROC_BASE(NAME, NIN, NOUT, NDIMS, K) { \
    public:                                                                            \
        using Base = VORNEL_PROC_BASE(NAME, NIN, NOUT, NDIMS, K);                      \
        KTProc_##NAME(bool setup, int mode);                                           \
        KTProc_##NAME(const KTProc_##NAME& o);                                         \
        KTProc_##NAME& operator=(const KTProc_##NAME& o);                              \
        ~KTProc_##NAME() override;                                                     \
        static void operator delete(void* p);                                          \
        static bool IsVariableInput(int i);                                            \
        static int Dimensions(int i);                                                  \
        static int Type(int i);                                                        \
        const char* ProcedureName() const override;                                    \
        const char* DLLName() const override;                                          \
    };                                                                                 \
    template <>                                                                        \
    struct kt::ProcedureMode<KTProc_##NAME> {                                          \
        static constexpr int value = MODE;                                             \
    };
#include "base_procedures.def"
#undef VORNEL_PROC
