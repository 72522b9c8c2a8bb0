#pragma once
// Simulation-wide globals as data: each class names the globals it refers to and takes
// their type, description and default from here.
#include "kt_passes.h"

namespace kt::globals {

#define KT_GLOBAL_DEF(NAME, TYPE, DEFAULT, DESC)                                \
    struct NAME {                                                               \
        using type = TYPE;                                                      \
        static constexpr const char* desc = DESC;                               \
        static int assign(Assigner& a, KT_Global<TYPE>& g, int ordinal)          \
        {                                                                       \
            a.set(ordinal, g, DEFAULT);                                         \
            return ordinal + 1;                                                 \
        }                                                                       \
    };
// A global of a variable type: its value, then its specification with the next ordinal.
#define KT_GLOBAL_DEF_SPEC(NAME, TYPE, DEFAULT, DESC, SPEC)                     \
    struct NAME {                                                               \
        using type = TYPE;                                                      \
        static constexpr const char* desc = DESC;                               \
        static int assign(Assigner& a, KT_Global<TYPE>& g, int ordinal)          \
        {                                                                       \
            a.set(ordinal, g, DEFAULT);                                         \
            a.spec(ordinal + 1, g, SPEC);                                       \
            return ordinal + 2;                                                 \
        }                                                                       \
    };
#include "globals.def"
#undef KT_GLOBAL_DEF
#undef KT_GLOBAL_DEF_SPEC

}  // namespace kt::globals
