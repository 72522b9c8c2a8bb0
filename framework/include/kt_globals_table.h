#pragma once
// Simulation-wide globals as data: each class names the globals it refers to and takes
// their type, description and default from here.
#include "kt_passes.h"

// Every class reaches the one exported instantiation of each global reference.
#define KT_GLOBAL_TYPE(T) extern template class CORVANE_API KT_Global<T>;
#include "global_types.def"
#undef KT_GLOBAL_TYPE

namespace kt::globals {

// SPEC 0: no SPEC() code; otherwise a global of a variable type takes its value, then
// that SPEC() code with the next ordinal.
#define KT_GLOBAL_DEF_SPEC(NAME, TYPE, DEFAULT, DESC, SPEC)                     \
    struct NAME {                                                               \
        using type = TYPE;                                                      \
        static constexpr const char* desc = DESC;                               \
        template <class G> /* a template, so the SPEC branch is only built when used */ \
        static int assign(Assigner& a, G& g, int ordinal)                        \
        {                                                                       \
            a.set(ordinal++, g, DEFAULT);                                       \
            if constexpr (SPEC != 0) a.spec(ordinal++, g, SPEC);                \
            return ordinal;                                                     \
        }                                                                       \
    };
#define KT_GLOBAL_DEF(NAME, TYPE, DEFAULT, DESC) KT_GLOBAL_DEF_SPEC(NAME, TYPE, DEFAULT, DESC, 0)
#include "globals.def"
#undef KT_GLOBAL_DEF
#undef KT_GLOBAL_DEF_SPEC

}  // namespace kt::globals
