#pragma once
// Option types: a runtime parameter (or variable) type with defaults of its own. An option adds
// no data; its defaults live in function-local statics built on first use and shared by every
// instance, so the runtime may keep the pointers until the library is unloaded.
//
// A header declares the type with one of the KT_*_OPTION macros; exactly one source file defines
// its members with the matching KT_*_OPTION_IMPL macro. API is the export macro of the library
// that owns the type. Set literals: items each followed by one double quote ("1\":3\"" is 1..3).
#include "kt_allocation.h"
#include "kt_runtime.h"

// The class; the trailing arguments are its own members. Its shared members are defined out of
// line by KT_OPTION_MEMBERS_, so that they are exported with it (inline ones would stay hidden).
#define KT_OPTION_CLASS_(API, NAME, BASE, ...)                          \
    class API NAME : public BASE {                                      \
    public:                                                             \
        using OptionBase = BASE;                                        \
        explicit NAME(bool flag = true);                                \
        ~NAME() override;                                               \
        static void operator delete(void* p) { HostDelete(p); }         \
        static void operator delete(void*, void*) noexcept {}           \
        NAME& operator=(const NAME& o);                                 \
        NAME& operator*();                                              \
        __VA_ARGS__                                                     \
    };

// The base built with false, then, with true, the base's attributes initialised (INIT), once the
// type's own default operations are in force.
#define KT_OPTION_MEMBERS_(NAME, INIT)                                  \
    NAME::NAME(bool flag) : OptionBase(false)                           \
    {                                                                   \
        if (flag) INIT();                                               \
    }                                                                   \
    NAME::~NAME() = default;                                            \
    NAME& NAME::operator=(const NAME& o)                                \
    {                                                                   \
        OptionBase::operator=(o);                                       \
        return *this;                                                   \
    }                                                                   \
    NAME& NAME::operator*() { return *this; }

// A default operation returning its function-local static, built from VALUE on the first call.
#define KT_OPTION_STATIC_(NAME, OPERATION, VALUE)                       \
    KT_Value* NAME::OPERATION() const                                   \
    {                                                                   \
        static KT_Value Default(VALUE, 0);                              \
        return &Default;                                                \
    }

// A valid set: its static set Value first, then Default built from it. Both are the library's
// constants, charged to no run: whichever run first asks for them, none holds them.
#define KT_OPTION_VALID_(NAME, SET_TYPE, LITERAL)                       \
    KT_Value* NAME::KT_DefaultVALID() const                             \
    {                                                                   \
        static const kt::ConstantSet<SET_TYPE> Value(LITERAL);          \
        static KT_Value* const Default = kt::ConstantValue(Value);      \
        return Default;                                                 \
    }

// ---- string option: default and valid values ----------------------------------------

#define KT_STRING_OPTION(API, NAME)                                                 \
    KT_OPTION_CLASS_(API, NAME, KT_STRINGPARAMETER,                                 \
                     KT_Value* KT_DefaultVALUE() const override;                    \
                     KT_Value* KT_DefaultVALID() const override;)

#define KT_STRING_OPTION_IMPL(NAME, DEFAULT, VALID)                 \
    KT_OPTION_MEMBERS_(NAME, InitializeSystemAttributes)            \
    KT_OPTION_STATIC_(NAME, KT_DefaultVALUE, DEFAULT)               \
    KT_OPTION_VALID_(NAME, KT_StrSetValue, VALID)

// ---- string option with a default and open values ----------------------------------------
// No valid set: the models that hold it react to texts beyond any list it could give.

#define KT_OPEN_STRING_OPTION(API, NAME)                                            \
    KT_OPTION_CLASS_(API, NAME, KT_STRINGPARAMETER,                                 \
                     KT_Value* KT_DefaultVALUE() const override;)

#define KT_OPEN_STRING_OPTION_IMPL(NAME, DEFAULT)                   \
    KT_OPTION_MEMBERS_(NAME, InitializeSystemAttributes)            \
    KT_OPTION_STATIC_(NAME, KT_DefaultVALUE, DEFAULT)

// ---- integer option with valid values (and, with _DEFAULT, a default) --------------------
// Its valid set is its own property "VALID", id 1; the base's properties move up by one.

#define KT_INTEGER_OPTION_BODY_(API, NAME, ...)                                     \
    KT_OPTION_CLASS_(API, NAME, KT_INTEGERPARAMETER,                                \
                     KT_Containable* FindProperty(const char* name) override;       \
                     KT_Containable* FindPropertyById(int id) override;             \
                     bool PropertyNameToId(const char* name, int& id) override;     \
                     __VA_ARGS__ virtual KT_Value* KT_DefaultVALID() const;         \
                     KT_SetVarParamProp& VALID();                                   \
                     const KT_SetValue& KT_VALIDValue();)
#define KT_INTEGER_OPTION(API, NAME) KT_INTEGER_OPTION_BODY_(API, NAME, )
#define KT_INTEGER_OPTION_DEFAULT(API, NAME) \
    KT_INTEGER_OPTION_BODY_(API, NAME, KT_Value* KT_DefaultVALUE() const override;)

#define KT_INTEGER_OPTION_IMPL(NAME, VALID_SET)                                             \
    KT_OPTION_MEMBERS_(NAME, InitializeSystemAttributes)                                    \
    KT_OPTION_VALID_(NAME, KT_IntSetValue, VALID_SET)                                       \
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
#define KT_INTEGER_OPTION_DEFAULT_IMPL(NAME, DEFAULT, VALID_SET) \
    KT_INTEGER_OPTION_IMPL(NAME, VALID_SET)                      \
    KT_OPTION_STATIC_(NAME, KT_DefaultVALUE, static_cast<int>(DEFAULT))

// ---- integer parameter with a default and a lower bound ---------------------------------

#define KT_INTEGER_LOWER_OPTION(API, NAME)                                          \
    KT_OPTION_CLASS_(API, NAME, KT_INTEGERPARAMETER,                                \
                     KT_Value* KT_DefaultVALUE() const override;                    \
                     KT_Value* KT_DefaultLOWER() const override;)

#define KT_INTEGER_LOWER_OPTION_IMPL(NAME, DEFAULT, LOWER)                  \
    KT_OPTION_MEMBERS_(NAME, InitializeSystemAttributes)                    \
    KT_OPTION_STATIC_(NAME, KT_DefaultVALUE, static_cast<int>(DEFAULT))     \
    KT_OPTION_STATIC_(NAME, KT_DefaultLOWER, static_cast<int>(LOWER))

// ---- logical option: a default only ----------------------------------------------------

#define KT_LOGICAL_OPTION(API, NAME)                                                \
    KT_OPTION_CLASS_(API, NAME, KT_LOGICALPARAMETER,                                \
                     KT_Value* KT_DefaultVALUE() const override;)

#define KT_LOGICAL_OPTION_IMPL(NAME, DEFAULT)                               \
    KT_OPTION_MEMBERS_(NAME, InitializeSystemAttributes)                    \
    KT_OPTION_STATIC_(NAME, KT_DefaultVALUE, static_cast<bool>(DEFAULT))

// ---- a variable type with its own default and lower bound --------------------------------

#define KT_VARIABLE_OPTION(API, NAME, BASE)                                         \
    KT_OPTION_CLASS_(API, NAME, BASE,                                               \
                     KT_Value* KT_DefaultVALUE() const override;                    \
                     KT_Value* KT_DefaultLOWER() const override;)

#define KT_VARIABLE_OPTION_IMPL(NAME, DEFAULT, LOWER)                       \
    KT_OPTION_MEMBERS_(NAME, KT_Variable::InitializeSystemAttributes)       \
    KT_OPTION_STATIC_(NAME, KT_DefaultVALUE, static_cast<double>(DEFAULT))  \
    KT_OPTION_STATIC_(NAME, KT_DefaultLOWER, static_cast<double>(LOWER))
