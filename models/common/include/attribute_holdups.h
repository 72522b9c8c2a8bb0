#pragma once
// The component-attribute holdups of a holder of solids (the reactor vessels, the dynamic
// exchanger): states over each component's attributes.
#include "kt_base.h"
#include "kt_passes.h"

namespace kt::attributes {

// Code 2 to every element of an attribute holdup, over the attributes less one (none for null),
// the attribute set copied for each component.
template <class A>
void Holdups(Assigner& a, int ordinal, A& holdup, KT_Set& comps, KT_Set& atts, const char* less)
{
    a.each(comps, [&](const char* c) {
        KT_StrSetValue names(atts.v());
        if (less) names -= less;
        a.each(names, [&](const char* t) { a.spec(ordinal, at(holdup, c, t), 2); });
    });
}

}  // namespace kt::attributes
