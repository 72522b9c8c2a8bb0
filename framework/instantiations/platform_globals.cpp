// Exported instantiations of the global references, one per type of global.
#include "kt_base.h"
#include "kt_globals_table.h"

#include <type_traits>

#define KT_GLOBAL_TYPE(T) template class KT_Global<T>;
#include "global_types.def"
#undef KT_GLOBAL_TYPE

namespace {

// A global of a type missing from global_types.def would get a hidden copy of its reference.
template <class T>
constexpr bool kExported = false
#define KT_GLOBAL_TYPE(X) || std::is_same_v<T, X>
#include "global_types.def"
#undef KT_GLOBAL_TYPE
    ;

#define KT_GLOBAL_DEF_SPEC(NAME, TYPE, DEFAULT, DESC, SPEC) \
    static_assert(kExported<kt::globals::NAME::type>, #NAME "'s type is not in global_types.def");
#define KT_GLOBAL_DEF(NAME, TYPE, DEFAULT, DESC) KT_GLOBAL_DEF_SPEC(NAME, TYPE, DEFAULT, DESC, 0)
#include "globals.def"
#undef KT_GLOBAL_DEF
#undef KT_GLOBAL_DEF_SPEC

}  // namespace
