#pragma once
// The typed arrays over platform element types are instantiated and exported once, in
// platform_arrays.cpp. A model that used one without this declaration would instantiate its own
// hidden copy, and the linker keeps the hidden visibility: the members would leave the exports.
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_templates.h"

#define KT_PLATFORM_ARRAY(L, T) extern template class KT_ARRAY_##L<T, T>;
#define KT_PLATFORM_CONTAINER_ARRAY(L, T) KT_PLATFORM_ARRAY(L, T)
#include "platform_arrays.def"
#undef KT_PLATFORM_ARRAY
#undef KT_PLATFORM_CONTAINER_ARRAY
