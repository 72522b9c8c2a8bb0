#include "kt_base.h"

#include <strings.h>

#define VORNEL_VARIABLE(NAME, VAL, LO, HI)                                  \
    NAME::NAME(bool flag) : KT_REALVARIABLE(flag)                           \
    {                                                                       \
        SetRaw(XRValue(VAL));                                               \
        LOWER().SetRaw(XRValue(LO));                                        \
        UPPER().SetRaw(XRValue(HI));                                        \
    }                                                                       \
    NAME::~NAME() = default;                                                \
    const char* NAME::KT_ContainerId() { return "Variable " #NAME "\tV7.2"; }
#include "variable_types.def"
#undef VORNEL_VARIABLE

#define VORNEL_STRING_OPTION(NAME, DEFAULT, VALID) KT_STRING_OPTION_IMPL(NAME, DEFAULT, VALID)
#define VORNEL_REAL_PARAMETER(NAME)                        \
    NAME::NAME(bool flag) : KT_REALPARAMETER(flag) {}      \
    NAME::~NAME() = default;
#include "option_types.def"
#undef VORNEL_STRING_OPTION
#undef VORNEL_REAL_PARAMETER

// ---- containers: one pass over the table per member function ------------------------------

// Identity, destruction, type test.
#define VORNEL_CONTAINER(NAME, BASE, ID)                                              \
    NAME::~NAME() = default;                                                          \
    const char* NAME::KT_ContainerId() { return ID; }                                 \
    const char* NAME::KT_DefaultDESCRIPTION() const { return ID; }                    \
    bool NAME::ContainerDerivesFrom(const char* text)                                 \
    {                                                                                 \
        return strcasecmp(text, ID) == 0 || BASE::ContainerDerivesFrom(text);         \
    }
#define VORNEL_MEMBER(NAME, MEMBER, TYPE, DESC, LABEL)
#define VORNEL_COMPONENTS(NAME, MEMBER, ELEMENT, DESC, LABEL)
#define VORNEL_END(NAME)
#define VORNEL_MULTIPORT(NAME, PORT) \
    NAME::NAME() = default;          \
    NAME::~NAME() = default;
#include "containers.def"
#include "vornel_rows_undef.inc"

// Construction: the base with false, the members, then, with true, the declarations in order.
#define VORNEL_CONTAINER(NAME, BASE, ID) \
    NAME::NAME(bool flag) : BASE(false)  \
    {                                    \
        if (!flag) return;
#define VORNEL_MEMBER(NAME, MEMBER, TYPE, DESC, LABEL) MEMBER.AddProperty(this, #MEMBER, DESC, 0, false);
#define VORNEL_COMPONENTS(NAME, MEMBER, ELEMENT, DESC, LABEL) MEMBER.AddProperty(this, #MEMBER, DESC, 0, false);
#define VORNEL_END(NAME) }
#define VORNEL_MULTIPORT(NAME, PORT)
#include "containers.def"
#include "vornel_rows_undef.inc"

// Copy assignment, member by member.
#define VORNEL_CONTAINER(NAME, BASE, ID)         \
    NAME& NAME::operator=(const NAME& o)         \
    {                                            \
        BASE::operator=(o);
#define VORNEL_MEMBER(NAME, MEMBER, TYPE, DESC, LABEL) MEMBER = o.MEMBER;
#define VORNEL_COMPONENTS(NAME, MEMBER, ELEMENT, DESC, LABEL) MEMBER = o.MEMBER;
#define VORNEL_END(NAME) \
    return *this;        \
    }
#define VORNEL_MULTIPORT(NAME, PORT)
#include "containers.def"
#include "vornel_rows_undef.inc"

// Dimensioning: arrays over the component list.
#define VORNEL_CONTAINER(NAME, BASE, ID) \
    void NAME::SetDims()                 \
    {                                    \
        BASE::SetDims();
#define VORNEL_MEMBER(NAME, MEMBER, TYPE, DESC, LABEL)
#define VORNEL_COMPONENTS(NAME, MEMBER, ELEMENT, DESC, LABEL) (*MEMBER).SetDim(ComponentList());
#define VORNEL_END(NAME) }
#define VORNEL_MULTIPORT(NAME, PORT)
#include "containers.def"
#include "vornel_rows_undef.inc"
