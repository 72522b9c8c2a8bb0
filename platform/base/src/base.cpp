#include <type_traits>
#include "kt_base.h"
#include "kt_globals.h"

#include <strings.h>

#include <tuple>

// ---- variable types ---------------------------------------------------------------------

#define VORNEL_VARIABLE(NAME, BASE, VAL, LO, HI)                                       \
    NAME::NAME(bool flag) : BASE(false)                                                \
    {                                                                                  \
        if (flag) InitializeSystemAttributes();                                        \
    }                                                                                  \
    NAME::~NAME() = default;                                                           \
    KT_OPTION_STATIC_(NAME, KT_DefaultVALUE, static_cast<double>(VAL))                 \
    KT_OPTION_STATIC_(NAME, KT_DefaultLOWER, static_cast<double>(LO))                  \
    KT_OPTION_STATIC_(NAME, KT_DefaultUPPER, static_cast<double>(HI))
#include "variable_types.def"
#undef VORNEL_VARIABLE

// ---- option types -----------------------------------------------------------------------

#define VORNEL_STRING_OPTION(NAME, DEFAULT, VALID) KT_STRING_OPTION_IMPL(NAME, DEFAULT, VALID)
#define VORNEL_OPEN_OPTION(NAME, DEFAULT) KT_OPEN_STRING_OPTION_IMPL(NAME, DEFAULT)
#define VORNEL_STRING_PARAMETER(NAME)                      \
    NAME::NAME(bool flag) : KT_STRINGPARAMETER(flag) {}    \
    NAME::~NAME() = default;
#define VORNEL_REAL_PARAMETER(NAME)                        \
    NAME::NAME(bool flag) : KT_REALPARAMETER(flag) {}      \
    NAME::~NAME() = default;
#include "option_types.def"
#undef VORNEL_STRING_OPTION
#undef VORNEL_OPEN_OPTION
#undef VORNEL_STRING_PARAMETER
#undef VORNEL_REAL_PARAMETER

// ---- containers: one pass over the table per member function ------------------------------

namespace {

// The dimension sets of an array row, as written in the row: none, or the container's sets.
template <class... S>
std::tuple<S&...> Sets(S&... sets)
{
    return std::tuple<S&...>(sets...);
}

template <class A, class... S>
void DimOver(A& array, const std::tuple<S&...>& sets)
{
    if constexpr (sizeof...(S) > 0) std::apply([&](S&... s) { array.SetDim(s...); }, sets);
}

// A simulation-wide set global for a dimension, or an empty set while the simulation has none.
KT_Set& GlobalSet(const char* name)
{
    if (auto* s = dynamic_cast<KT_Set*>(kt::FindGlobal(name))) return *s;
    static KT_STRINGSET none(false);
    return none;
}

// The element numbers of the chemistry a reference names; none while it names none, or names no
// chemistry.
KT_Set& ElementsOf(KT_GLOBALSTRUCTUREREFNAME<KT_CHEMISTRY>& chemistry)
{
    static KT_INTEGERSET none;
    const char* name = chemistry.v();
    if (name && *name)
        if (auto* c = dynamic_cast<KT_CHEMISTRY*>(chemistry.Dereference())) return c->ELEMENTS;
    return none;
}

// 1..n, n the current value of an integer global (none while there is no such global), made from
// what that global was: a user's count sizes the range as it sizes any set built from it. The range
// is no declared item, so nothing holds it, yet a refusal names it as it names any set, by its path
// below the container's (`OUT_P.NCINTERVALS`), which is known once the container is placed.
void RangeOf(KT_INTEGERSET& range, const char* global, const KT_Containable& in, const char* member)
{
    const std::string where = kt::ItemPath(&in);
    const std::string path = where.empty() ? std::string(member) : where + "." + member;
    if (path != range.Name()) range.SetIdentity(nullptr, path.c_str(), nullptr, 0);
    auto* n = dynamic_cast<KT_INTEGERPARAMETER*>(kt::FindGlobal(global));
    KT_IntSetValue value(1, n ? n->Integer() : 0);
    const unsigned char origin = n ? n->Raw().Origin() : 0;
    if (range.Value() != value || range.Value().Origin() != origin) range.SetRaw(value, origin);
}

}  // namespace

#define VORNEL_NO_MEMBER(NAME, MEMBER, ...)

// Identity, destruction, type test.
#define VORNEL_CONTAINER(NAME, BASE, ID)                                              \
    NAME::~NAME() = default;                                                          \
    const char* NAME::KT_ContainerId() { return ID; }                                 \
    const char* NAME::KT_DefaultDESCRIPTION() const { return ID; }                    \
    bool NAME::ContainerDerivesFrom(const char* text)                                 \
    {                                                                                 \
        return strcasecmp(text, ID) == 0 || BASE::ContainerDerivesFrom(text);         \
    }                                                                                 \
    /* A model of this library states nothing here, yet reports its count as */       \
    /* every model's counting pass does. */                                           \
    int NAME::SetUpEquations()                                                        \
    {                                                                                 \
        int n = BASE::SetUpEquations();                                               \
        if constexpr (std::is_base_of_v<KT_GENERICMODEL, BASE>)                       \
            if (n >= 0) return SetLocalEqnCount(n);                                   \
        return n;                                                                     \
    }
#define VORNEL_MEMBER VORNEL_NO_MEMBER
#define VORNEL_COMPONENTS VORNEL_NO_MEMBER
#define VORNEL_SET VORNEL_NO_MEMBER
#define VORNEL_ARRAY VORNEL_NO_MEMBER
#define VORNEL_STRUCTREF VORNEL_NO_MEMBER
#define VORNEL_EXTERNAL VORNEL_NO_MEMBER
#define VORNEL_RANGE VORNEL_NO_MEMBER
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
#define VORNEL_REGISTER(NAME, MEMBER, TYPE, DESC, ...) MEMBER.AddProperty(this, #MEMBER, DESC, 0, false);
#define VORNEL_MEMBER VORNEL_REGISTER
#define VORNEL_COMPONENTS VORNEL_REGISTER
#define VORNEL_SET VORNEL_REGISTER
#define VORNEL_ARRAY(NAME, MEMBER, ARRAY, DIMS, DESC, LABEL) MEMBER.AddProperty(this, #MEMBER, DESC, 0, false);
#define VORNEL_STRUCTREF VORNEL_REGISTER
#define VORNEL_EXTERNAL(NAME, MEMBER, TYPE, LABEL) MEMBER.AddProperty(this, #MEMBER, nullptr, 0, false);
#define VORNEL_RANGE VORNEL_NO_MEMBER
#define VORNEL_END(NAME) }
#define VORNEL_MULTIPORT(NAME, PORT)
#include "containers.def"
#include "vornel_rows_undef.inc"
#undef VORNEL_REGISTER

// Copy assignment, member by member.
#define VORNEL_CONTAINER(NAME, BASE, ID)         \
    NAME& NAME::operator=(const NAME& o)         \
    {                                            \
        BASE::operator=(o);
#define VORNEL_COPY(NAME, MEMBER, ...) MEMBER = o.MEMBER;
#define VORNEL_MEMBER VORNEL_COPY
#define VORNEL_COMPONENTS VORNEL_COPY
#define VORNEL_SET VORNEL_COPY
#define VORNEL_ARRAY VORNEL_COPY
#define VORNEL_STRUCTREF VORNEL_COPY
#define VORNEL_EXTERNAL VORNEL_COPY
#define VORNEL_RANGE VORNEL_COPY
#define VORNEL_END(NAME) \
    return *this;        \
    }
#define VORNEL_MULTIPORT(NAME, PORT)
#include "containers.def"
#include "vornel_rows_undef.inc"
#undef VORNEL_COPY

// Dimensioning: arrays over the component list and over the container's own sets.
#define VORNEL_CONTAINER(NAME, BASE, ID) \
    void NAME::SetDims()                 \
    {                                    \
        BASE::SetDims();
#define VORNEL_MEMBER VORNEL_NO_MEMBER
#define VORNEL_COMPONENTS(NAME, MEMBER, ELEMENT, DESC, LABEL) (*MEMBER).SetDim(ComponentList());
#define VORNEL_SET VORNEL_NO_MEMBER
#define VORNEL_ARRAY(NAME, MEMBER, ARRAY, DIMS, DESC, LABEL) DimOver(*MEMBER, Sets DIMS);
#define VORNEL_STRUCTREF VORNEL_NO_MEMBER
#define VORNEL_EXTERNAL VORNEL_NO_MEMBER
#define VORNEL_RANGE(NAME, MEMBER, GLOBAL) RangeOf(MEMBER, #GLOBAL, *this, #MEMBER);
#define VORNEL_END(NAME) }
#define VORNEL_MULTIPORT(NAME, PORT)
#include "containers.def"
#include "vornel_rows_undef.inc"
#undef VORNEL_NO_MEMBER

