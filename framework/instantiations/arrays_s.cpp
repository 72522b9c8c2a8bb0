// Exported instantiations of the typed arrays of index form S over platform element types.
#include "kt_base_types.h"
#include "kt_templates.h"

#define KT_PLATFORM_ARRAY(L, T) KT_PLATFORM_ARRAY_##L(T)
#define KT_PLATFORM_ARRAY_I(T)
#define KT_PLATFORM_ARRAY_S(T) KT_INSTANTIATE_ARRAY(KT_ARRAY_S<T, T>)
#define KT_PLATFORM_ARRAY_II(T)
#define KT_PLATFORM_ARRAY_IS(T)
#define KT_PLATFORM_ARRAY_SI(T)
#define KT_PLATFORM_ARRAY_SS(T)
#define KT_PLATFORM_ARRAY_III(T)
#define KT_PLATFORM_ARRAY_SII(T)
#define KT_PLATFORM_ARRAY_SIS(T)
#define KT_PLATFORM_ARRAY_SSS(T)
#define KT_PLATFORM_ARRAY_SISS(T)
#define KT_INSTANTIATE_ARRAY(...)                          \
    template class CORVANE_API __VA_ARGS__;                \
    template class CORVANE_API KT_External<__VA_ARGS__>;   \
    template class CORVANE_API KT_Virtual<__VA_ARGS__>;
// Value types first; the containers' definitions use some of those arrays.
#define KT_PLATFORM_CONTAINER_ARRAY(L, T)
#include "platform_arrays.def"
#undef KT_PLATFORM_ARRAY
#undef KT_PLATFORM_CONTAINER_ARRAY

#include "kt_base.h"

#define KT_PLATFORM_ARRAY(L, T)
#define KT_PLATFORM_CONTAINER_ARRAY(L, T) KT_PLATFORM_ARRAY_##L(T)
#include "platform_arrays.def"
