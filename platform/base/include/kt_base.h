/*
 * Expands each row of containers.def into a piece of a class: a container row opens it, the member
 * rows add fields, and an end row closes it. base.cpp expands the same table again for
 * construction, copying and dimensioning, so row order fixes the order of declaration,
 * registration and copying together.
 */
#pragma once
// The base model library as far as the models reach it. Every type is a line (or a block of
// lines) of a catalogue table: variable_types.def, option_types.def, containers.def.
#include "kt_base_types.h"
#include "kt_system_models.h"

// Strips the parentheses that let a type with commas travel as one macro argument: (A<B, C>)
// becomes A<B, C>.
#define VORNEL_UNPAREN(...) __VA_ARGS__

// Leaves the class body open for the rows that follow. The flag is true only for the outermost
// class: each constructor passes false to its base, so a base registers no members of its own. The
// empty two-argument delete pairs with placement new, whose storage belongs to the caller.
#define VORNEL_CONTAINER(NAME, BASE, ID)                                      \
    class VORNEL_API NAME : public BASE {                                     \
    public:                                                                   \
        explicit NAME(bool flag = true);                                      \
        NAME(const NAME&) = delete;                                           \
        ~NAME() override;                                                     \
        static void operator delete(void* p) { HostDelete(p); }               \
        static void operator delete(void*, void*) noexcept {}                 \
        NAME& operator=(const NAME& o);                                       \
        NAME& operator*() { return *this; }                                   \
        static const char* KT_ContainerId();                                  \
        const char* KT_DefaultDESCRIPTION() const override;                   \
        bool ContainerDerivesFrom(const char* text) override;                 \
        void SetDims() override;                                              \
        int SetUpEquations() override;
#define VORNEL_MEMBER(NAME, MEMBER, TYPE, DESC, LABEL) TYPE MEMBER{true};
#define VORNEL_COMPONENTS(NAME, MEMBER, ELEMENT, DESC, LABEL) KT_ARRAY_S<ELEMENT, ELEMENT> MEMBER;
#define VORNEL_SET(NAME, MEMBER, SETTYPE, DESC, LABEL) SETTYPE MEMBER;
#define VORNEL_ARRAY(NAME, MEMBER, ARRAY, DIMS, DESC, LABEL) VORNEL_UNPAREN ARRAY MEMBER;
#define VORNEL_STRUCTREF(NAME, MEMBER, STRUCT, DESC, LABEL) KT_GLOBALSTRUCTUREREFNAME<STRUCT> MEMBER;
#define VORNEL_EXTERNAL(NAME, MEMBER, TYPE, LABEL) KT_External<VORNEL_UNPAREN TYPE> MEMBER;
// GLOBAL is used only in SetDims, where the range is refilled from that global's current value. A
// range is not registered as a property, unlike the other members.
#define VORNEL_RANGE(NAME, MEMBER, GLOBAL) KT_INTEGERSET MEMBER;
#define VORNEL_END(NAME) \
    };
// A complete class in one row, so it takes no end row.
#define VORNEL_MULTIPORT(NAME, PORT)                                          \
    class VORNEL_API NAME : public KT_MULTIPORT<PORT> {                       \
    public:                                                                   \
        NAME();                                                               \
        ~NAME() override;                                                     \
        NAME& operator=(const NAME& o)                                        \
        {                                                                     \
            KT_MULTIPORT<PORT>::operator=(o);                                 \
            return *this;                                                     \
        }                                                                     \
        NAME& operator*() { return *this; }                                   \
    };
#include "containers.def"
#include "vornel_rows_undef.inc"
#include "vornel_procedures.h"
