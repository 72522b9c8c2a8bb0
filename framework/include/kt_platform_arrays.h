#pragma once
// The typed arrays over platform element types are instantiated once, exported, in
// framework/instantiations/platform_arrays.cpp. A model using one must not instantiate its
// members again: the linker would keep that hidden copy and the export would be lost.
#include "kt_base.h"
#include "kt_templates.h"

#define KT_PLATFORM_ARRAY(L, T)                             \
    extern template class KT_ARRAY_##L<T, T>;               \
    extern template class KT_External<KT_ARRAY_##L<T, T>>;  \
    extern template class KT_Virtual<KT_ARRAY_##L<T, T>>;
#define KT_PLATFORM_CONTAINER_ARRAY(L, T) KT_PLATFORM_ARRAY(L, T)
#include "platform_arrays.def"
#undef KT_PLATFORM_ARRAY
#undef KT_PLATFORM_CONTAINER_ARRAY
