#pragma once
// Ranges over a set less some of its names, walked by the equation passes.
#include "kt_base.h"
#include "kt_passes.h"

namespace kt::sets {

// The elements of a set less those a kept set literal holds, in the set's order.
template <class S>
struct Without {
    S* set;
    const KT_StrSetValue* less;
    template <class P, class F>
    void walk(P& p, F&& f) const
    {
        kt::Over(*set).walk(p, [&](const char* e) {
            if (!SetContainsString(e, *less)) f(e);
        });
    }
};
template <class S>
Without<S> Less(S& set, const KT_StrSetValue& less)
{
    return Without<S>{&set, &less};
}

}  // namespace kt::sets
