#include "ziegler_natta.h"

#include <cmath>
#include <limits>
#include <tuple>

namespace {

// Where a sum has fewer loops than its term names.
struct NoLoop {};

const char* Index(const char* text)
{
    return text;
}
const char* Index(const KT_StringSetIter& it)
{
    return it.v();
}
int Index(const KT_IntegerSetIter& it)
{
    return it.v();
}

bool Missing(const char* text)
{
    return text == nullptr;
}
template <class T>
bool Missing(const T&)
{
    return false;
}

// An element's current value by its indices (a loop's iterator where it stands, or a text); one
// that cannot be found, or a segment that cannot be named, is not a number.
template <class A, class... I>
double V(A& array, const I&... idx)
{
    if ((Missing(idx) || ...)) return std::numeric_limits<double>::quiet_NaN();
    return kt::agg::ValueOf(kt::at(array, Index(idx)...));
}

// The segment the monomer at it forms.
const char* Segment(KT_ZNGLOBAL& zn, const KT_StringSetIter& it)
{
    auto* e = kt::at(zn.SEGMON, it.v());
    return e ? e->v() : nullptr;
}

}  // namespace

// A loop over a set of the reaction set, over the sites, or over a set of the model's own; the
// intersection of a set with itself and a set less an outer loop's element are built as values.
#define KT_ZN_SET(X) kt::agg::Texts([&](auto&...) -> const XRValue& { return zn.X.v(); })
#define KT_ZN_SITES kt::agg::Integers([&](auto&...) -> const XRValue& { return SITES.v(); })
#define KT_ZN_OWN(X) kt::agg::Texts([&](auto&...) -> const XRValue& { return X.v(); })
#define KT_ZN_BOTH(X)                  \
    kt::agg::Texts([&](auto&...) {     \
        KT_StrSetValue both(zn.X.v()); \
        both *= zn.X.v();              \
        return both;                   \
    })
#define KT_ZN_LESS(X, N)                         \
    kt::agg::Texts([&](auto&... j) {             \
        KT_StrSetValue less(zn.X.v());           \
        less -= std::get<N>(std::tie(j...)).v(); \
        return less;                             \
    })

#define KT_ZN_SIGMA(NAME, EQUATION, POSITION, PARAMETERS, ARGUMENTS, LOOPS, TERM)                         \
    double KT_ZIEGLERNATTA4::NAME PARAMETERS                                                              \
    {                                                                                                     \
        KT_ZNGLOBAL* reached = kt::ptr(ZN);                                                               \
        if (!reached) return std::numeric_limits<double>::quiet_NaN();                                    \
        [[maybe_unused]] KT_ZNGLOBAL& zn = *reached;                                                      \
        NoLoop none;                                                                                      \
        auto named = [&]([[maybe_unused]] auto& j1, [[maybe_unused]] auto& j2, [[maybe_unused]] auto& j3, \
                         [[maybe_unused]] auto& j4, auto&...) { return TERM; };                           \
        auto term = [&](auto&... j) { return named(j..., none, none, none, none); };                      \
        return kt::agg::SigmaNested(std::make_tuple LOOPS, term);                                         \
    }
#include "ziegler_natta_sums.def"
#undef KT_ZN_SIGMA
