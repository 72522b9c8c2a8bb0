#pragma once
// The base model library's value types: variable types and option types, each a line of a
// catalogue table (variable_types.def, option_types.def).
#include "kt_options.h"
#include "kt_system.h"
#include "kt_templates.h"
#include "vornel_api.h"

#define VORNEL_VARIABLE(NAME, VAL, LO, HI)                \
    class VORNEL_API NAME : public KT_REALVARIABLE {      \
    public:                                               \
        explicit NAME(bool flag = true);                  \
        ~NAME() override;                                 \
        static const char* KT_ContainerId();              \
        NAME& operator*() { return *this; }               \
    };
#include "variable_types.def"
#undef VORNEL_VARIABLE

#define VORNEL_STRING_OPTION(NAME, DEFAULT, VALID) KT_STRING_OPTION(VORNEL_API, NAME)
#define VORNEL_REAL_PARAMETER(NAME)                       \
    class VORNEL_API NAME : public KT_REALPARAMETER {     \
    public:                                               \
        explicit NAME(bool flag = true);                  \
        ~NAME() override;                                 \
        NAME& operator*() { return *this; }               \
    };
#include "option_types.def"
#undef VORNEL_STRING_OPTION
#undef VORNEL_REAL_PARAMETER

