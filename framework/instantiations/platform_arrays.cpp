// Exported instantiations of the typed arrays over platform element types, each with its
// external-reference and virtual-slot forms.
#include "corvane_api.h"
#include "kt_base_types.h"
#include "kt_templates.h"

#define KT_INSTANTIATE_ARRAY(L, T)                               \
    template class CORVANE_API KT_ARRAY_##L<T, T>;               \
    template class CORVANE_API KT_External<KT_ARRAY_##L<T, T>>;  \
    template class CORVANE_API KT_Virtual<KT_ARRAY_##L<T, T>>;

// Value types first; the containers' definitions use some of those arrays.
#define KT_PLATFORM_ARRAY(L, T) KT_INSTANTIATE_ARRAY(L, T)
#define KT_PLATFORM_CONTAINER_ARRAY(L, T)
#include "platform_arrays.def"
#undef KT_PLATFORM_ARRAY
#undef KT_PLATFORM_CONTAINER_ARRAY

#include "kt_base.h"

#define KT_PLATFORM_ARRAY(L, T)
#define KT_PLATFORM_CONTAINER_ARRAY(L, T) KT_INSTANTIATE_ARRAY(L, T)
#include "platform_arrays.def"
