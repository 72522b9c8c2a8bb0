// The base library's procedure declarations and their template instantiations.
// A routine without inputs makes g++ see constant arguments it can never take (the template
// refuses them before indexing); its -Warray-bounds is a false alarm here.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
#include "kt_base_procedures.h"

#define VORNEL_PROC_UNPAREN(...) __VA_ARGS__

// The tables take one spare entry, so that a routine without inputs still has a table.
#define VORNEL_PROC(NAME, ENTRY, NIN, NOUT, NDIMS, K, MODE, TYPES, DIMS, VARINPUT)     \
    template class VORNEL_PROC_BASE(NAME, NIN, NOUT, NDIMS, K);                         \
    KTProc_##NAME::KTProc_##NAME(bool setup, int mode) { SetMode(setup, mode); }        \
    KTProc_##NAME::KTProc_##NAME(const KTProc_##NAME& o) : Base(o) {}                   \
    KTProc_##NAME& KTProc_##NAME::operator=(const KTProc_##NAME& o)                     \
    {                                                                                   \
        Base::operator=(o);                                                             \
        return *this;                                                                   \
    }                                                                                   \
    KTProc_##NAME::~KTProc_##NAME() = default;                                          \
    void KTProc_##NAME::operator delete(void* p) { HostDelete(p); }                     \
    bool KTProc_##NAME::IsVariableInput(int i)                                          \
    {                                                                                   \
        static const bool bIsVar[NIN + 1] = {VORNEL_PROC_UNPAREN VARINPUT};             \
        return bIsVar[i];                                                               \
    }                                                                                   \
    int KTProc_##NAME::Dimensions(int i)                                                \
    {                                                                                   \
        static const unsigned char nDims[NIN + NOUT + 1] = {VORNEL_PROC_UNPAREN DIMS};  \
        return nDims[i];                                                                \
    }                                                                                   \
    int KTProc_##NAME::Type(int i)                                                      \
    {                                                                                   \
        static const unsigned char iTypes[NIN + NOUT + 1] = {VORNEL_PROC_UNPAREN TYPES}; \
        return iTypes[i];                                                               \
    }                                                                                   \
    const char* KTProc_##NAME::ProcedureName() const { return ENTRY; }                  \
    const char* KTProc_##NAME::DLLName() const { return "Vornel"; }
#include "base_procedures.def"
#undef VORNEL_PROC
