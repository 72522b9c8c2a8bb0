#pragma once
// The base model library's value types: variable types and option types, each a line of a
// catalogue table (variable_types.def, option_types.def).
#include "kt_options.h"
#include "kt_system.h"
#include "kt_templates.h"
#include "vornel_api.h"

// A variable type's defaults are statics of its own, so a type derived from it (here or in a
// model library) overrides only what it changes and keeps the rest. It has no type id of its
// own: every variable type answers as the runtime's real variable.
#define VORNEL_VARIABLE(NAME, BASE, VAL, LO, HI)                  \
    class VORNEL_API NAME : public BASE {                         \
    public:                                                       \
        explicit NAME(bool flag = true);                          \
        ~NAME() override;                                         \
        NAME& operator*() { return *this; }                       \
        KT_Value* KT_DefaultVALUE() const override;               \
        KT_Value* KT_DefaultLOWER() const override;               \
        KT_Value* KT_DefaultUPPER() const override;               \
    };
#include "variable_types.def"
#undef VORNEL_VARIABLE

#define VORNEL_STRING_OPTION(NAME, DEFAULT, VALID) KT_STRING_OPTION(VORNEL_API, NAME)
#define VORNEL_OPEN_OPTION(NAME, DEFAULT) KT_OPEN_STRING_OPTION(VORNEL_API, NAME)
#define VORNEL_STRING_PARAMETER(NAME)                     \
    class VORNEL_API NAME : public KT_STRINGPARAMETER {   \
    public:                                               \
        explicit NAME(bool flag = true);                  \
        ~NAME() override;                                 \
        NAME& operator*() { return *this; }               \
    };
#define VORNEL_REAL_PARAMETER(NAME)                       \
    class VORNEL_API NAME : public KT_REALPARAMETER {     \
    public:                                               \
        explicit NAME(bool flag = true);                  \
        ~NAME() override;                                 \
        NAME& operator*() { return *this; }               \
    };
#include "option_types.def"
#undef VORNEL_STRING_OPTION
#undef VORNEL_OPEN_OPTION
#undef VORNEL_STRING_PARAMETER
#undef VORNEL_REAL_PARAMETER
