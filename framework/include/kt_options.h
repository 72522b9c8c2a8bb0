#pragma once
// Option types: a runtime parameter (or variable) type with defaults of its own. An option adds
// no data; its defaults live in function-local statics built on first use and shared by every
// instance, so the runtime may keep the pointers until the library is unloaded.
//
// A header declares the type with one of the KT_*_OPTION macros; exactly one source file defines
// its members with the matching KT_*_OPTION_IMPL macro. API is the export macro of the library
// that owns the type. Set literals: items each followed by one double quote ("1\":3\"" is 1..3).
#include "kt_host.h"
#include "kt_runtime.h"

#define KT_OPTION_COMMON_(API_UNUSED, NAME, BASE)                       \
public:                                                                 \
    ~NAME() override;                                                   \
    static void operator delete(void* p) { HostDelete(p); }             \
    static void operator delete(void*, void*) noexcept {}               \
    NAME& operator=(const NAME& o)                                      \
    {                                                                   \
        BASE::operator=(o);                                             \
        return *this;                                                   \
    }                                                                   \
    NAME& operator*() { return *this; }

// ---- string option: default and valid values ----------------------------------------

#define KT_STRING_OPTION(API, NAME)                                                         \
    class API NAME : public KT_STRINGPARAMETER {                                            \
        KT_OPTION_COMMON_(API, NAME, KT_STRINGPARAMETER)                                    \
        explicit NAME(bool flag = true) : KT_STRINGPARAMETER(false)                         \
        {                                                                                   \
            if (flag) InitializeSystemAttributes();                                         \
        }                                                                                   \
        KT_Value* KT_DefaultVALUE() const override;                                         \
        KT_Value* KT_DefaultVALID() const override;                                         \
    };

#define KT_STRING_OPTION_IMPL(NAME, DEFAULT, VALID)                                         \
    NAME::~NAME() = default;                                                                \
    KT_Value* NAME::KT_DefaultVALUE() const                                                 \
    {                                                                                       \
        static KT_Value Default(DEFAULT, 0);                                                \
        return &Default;                                                                    \
    }                                                                                       \
    KT_Value* NAME::KT_DefaultVALID() const                                                 \
    {                                                                                       \
        static KT_StrSetValue Value(VALID);                                                 \
        static KT_Value Default(static_cast<const KT_SetValue&>(Value), 0);                 \
        return &Default;                                                                    \
    }

// ---- integer option with valid values (and, with _DEFAULT, a default) --------------------
// Its valid set is its own property "VALID", id 1; the base's properties move up by one.

#define KT_INTEGER_OPTION_BODY_(API, NAME, DEFAULT_DECL)                                    \
    class API NAME : public KT_INTEGERPARAMETER {                                           \
        KT_OPTION_COMMON_(API, NAME, KT_INTEGERPARAMETER)                                   \
        explicit NAME(bool flag = true) : KT_INTEGERPARAMETER(false)                        \
        {                                                                                   \
            if (flag) InitializeSystemAttributes();                                         \
        }                                                                                   \
        KT_Containable* FindProperty(const char* name) override;                            \
        KT_Containable* FindPropertyById(int id) override;                                  \
        bool PropertyNameToId(const char* name, int& id) override;                          \
        DEFAULT_DECL                                                                        \
        virtual KT_Value* KT_DefaultVALID() const;                                          \
        KT_SetVarParamProp& VALID();                                                        \
        const KT_SetValue& KT_VALIDValue();                                                 \
    };
#define KT_INTEGER_OPTION(API, NAME) KT_INTEGER_OPTION_BODY_(API, NAME, )
#define KT_INTEGER_OPTION_DEFAULT(API, NAME) \
    KT_INTEGER_OPTION_BODY_(API, NAME, KT_Value* KT_DefaultVALUE() const override;)

#define KT_INTEGER_OPTION_IMPL_(NAME, VALID_SET)                                            \
    NAME::~NAME() = default;                                                                \
    KT_Value* NAME::KT_DefaultVALID() const                                                 \
    {                                                                                       \
        static KT_IntSetValue Value(VALID_SET);                                             \
        static KT_Value Default(static_cast<const KT_SetValue&>(Value), 0);                 \
        return &Default;                                                                    \
    }                                                                                       \
    KT_SetVarParamProp& NAME::VALID()                                                       \
    {                                                                                       \
        return static_cast<KT_SetVarParamProp&>(GetProperty("VALID", KT_DefaultVALID(), 0)); \
    }                                                                                       \
    const KT_SetValue& NAME::KT_VALIDValue() { return VALID().fv(); }                       \
    KT_Containable* NAME::FindProperty(const char* name)                                    \
    {                                                                                       \
        if (XRValue::CompareCI(name, "VALID") == 0) return &VALID();                        \
        return KT_INTEGERPARAMETER::FindProperty(name);                                     \
    }                                                                                       \
    bool NAME::PropertyNameToId(const char* name, int& id)                                  \
    {                                                                                       \
        ++id;                                                                               \
        if (XRValue::CompareCI(name, "VALID") == 0) return true;                            \
        return KT_INTEGERPARAMETER::PropertyNameToId(name, id);                             \
    }                                                                                       \
    KT_Containable* NAME::FindPropertyById(int id)                                          \
    {                                                                                       \
        if (id == 1) return &VALID();                                                       \
        return KT_INTEGERPARAMETER::FindPropertyById(id - 1);                               \
    }
#define KT_INTEGER_OPTION_IMPL(NAME, VALID_SET) KT_INTEGER_OPTION_IMPL_(NAME, VALID_SET)
#define KT_INTEGER_OPTION_DEFAULT_IMPL(NAME, DEFAULT, VALID_SET)                            \
    KT_INTEGER_OPTION_IMPL_(NAME, VALID_SET)                                                \
    KT_Value* NAME::KT_DefaultVALUE() const                                                 \
    {                                                                                       \
        static KT_Value Default(static_cast<int>(DEFAULT), 0);                              \
        return &Default;                                                                    \
    }

// ---- integer parameter with a default and a lower bound ---------------------------------

#define KT_INTEGER_LOWER_OPTION(API, NAME)                                                  \
    class API NAME : public KT_INTEGERPARAMETER {                                           \
        KT_OPTION_COMMON_(API, NAME, KT_INTEGERPARAMETER)                                   \
        explicit NAME(bool flag = true) : KT_INTEGERPARAMETER(false)                        \
        {                                                                                   \
            if (flag) InitializeSystemAttributes();                                         \
        }                                                                                   \
        KT_Value* KT_DefaultVALUE() const override;                                         \
        KT_Value* KT_DefaultLOWER() const override;                                         \
    };

#define KT_INTEGER_LOWER_OPTION_IMPL(NAME, DEFAULT, LOWER)                                  \
    NAME::~NAME() = default;                                                                \
    KT_Value* NAME::KT_DefaultVALUE() const                                                 \
    {                                                                                       \
        static KT_Value Default(static_cast<int>(DEFAULT), 0);                              \
        return &Default;                                                                    \
    }                                                                                       \
    KT_Value* NAME::KT_DefaultLOWER() const                                                 \
    {                                                                                       \
        static KT_Value Default(static_cast<int>(LOWER), 0);                                \
        return &Default;                                                                    \
    }

// ---- logical option: a default only ----------------------------------------------------

#define KT_LOGICAL_OPTION(API, NAME)                                                        \
    class API NAME : public KT_LOGICALPARAMETER {                                           \
        KT_OPTION_COMMON_(API, NAME, KT_LOGICALPARAMETER)                                   \
        explicit NAME(bool flag = true) : KT_LOGICALPARAMETER(false)                        \
        {                                                                                   \
            if (flag) InitializeSystemAttributes();                                         \
        }                                                                                   \
        KT_Value* KT_DefaultVALUE() const override;                                         \
    };

#define KT_LOGICAL_OPTION_IMPL(NAME, DEFAULT)                                               \
    NAME::~NAME() = default;                                                                \
    KT_Value* NAME::KT_DefaultVALUE() const                                                 \
    {                                                                                       \
        static KT_Value Default(static_cast<bool>(DEFAULT), 0);                             \
        return &Default;                                                                    \
    }

// ---- a variable type with its own default and lower bound --------------------------------

#define KT_VARIABLE_OPTION(API, NAME, BASE)                                                 \
    class API NAME : public BASE {                                                          \
        KT_OPTION_COMMON_(API, NAME, BASE)                                                  \
        explicit NAME(bool flag = true) : BASE(false)                                       \
        {                                                                                   \
            if (flag) KT_Variable::InitializeSystemAttributes();                            \
        }                                                                                   \
        KT_Value* KT_DefaultVALUE() const override;                                         \
        KT_Value* KT_DefaultLOWER() const override;                                         \
    };

#define KT_VARIABLE_OPTION_IMPL(NAME, DEFAULT, LOWER)                                       \
    NAME::~NAME() = default;                                                                \
    KT_Value* NAME::KT_DefaultVALUE() const                                                 \
    {                                                                                       \
        static KT_Value Default(static_cast<double>(DEFAULT), 0);                           \
        return &Default;                                                                    \
    }                                                                                       \
    KT_Value* NAME::KT_DefaultLOWER() const                                                 \
    {                                                                                       \
        static KT_Value Default(static_cast<double>(LOWER), 0);                             \
        return &Default;                                                                    \
    }
