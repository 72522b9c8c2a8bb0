#pragma once
// What the polymer reaction-set structures share: the species role of their item tables and the
// union members that derive a role's (or the reaction codes') set from its name array.
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_host.h"

#include <type_traits>

// A species role: its count, the name array over its internal index set (registered before the
// array), and the set of the names chosen.
#define KT_SPECIES_ROLE(COUNT, COUNT_DESC, NAMES, NAMES_DESC, SET)                                            \
    KT_ITEM(COUNT, (KT_INTEGERPARAMETER), COUNT_DESC)                                                        \
    KT_ARRAY_SETS(NAMES, (KT_ARRAY_I<KT_COMPONENTS, KT_COMPONENTS>), NAMES_DESC, (KT_##NAMES##_SET1),        \
                  (KT_##NAMES##_SET1))                                                                      \
    KT_INDEXSET(KT_##NAMES##_SET1, KT_INTEGERSET)                                                            \
    KT_ITEM(SET, (KT_STRINGSET), nullptr)

// A union member: its own result, shared by every instance, rebuilt on each call.
#define KT_NAMES_UNION(CLASS, MEMBER, COUNT, NAMES)                                              \
    KT_SetValue& CLASS::MEMBER()                                                                 \
    {                                                                                            \
        return kt::polymer::NamesUnion(kt::agg::UnionResult<&CLASS::MEMBER>(), COUNT, NAMES);    \
    }
#define KT_TEXTS_UNION(CLASS, MEMBER, OVER, TEXTS)                                               \
    KT_SetValue& CLASS::MEMBER()                                                                 \
    {                                                                                            \
        return kt::polymer::TextsUnion(kt::agg::UnionResult<&CLASS::MEMBER>(), OVER, TEXTS);     \
    }

namespace kt::polymer {

// Adds one name to a union member's result: the first replaces what a clear left, the rest unite.
inline void Unite(KT_SetValue& result, int& n, const char* name)
{
    KT_StrSetValue one{XRValue(name ? name : "")};
    if (n++ == 0) result = one;
    else result += one;
}

// Names 1..count of a name array. An element that does not exist yet (the count changed in this
// run) is left out; the harness's next run completes it.
template <class A>
KT_SetValue& NamesUnion(KT_SetValue& result, KT_INTEGERPARAMETER& count, A& names)
{
    result.Clear(0);
    int n = 0;
    EachUntilRefused<void(int)>(KT_IntSetValue(1, count.v()), [&](int k) {
        if (auto* e = at(names, k)) Unite(result, n, e->v());
    });
    return result;
}

// The texts an array holds for the elements of a string set, whatever each holds.
template <class A>
KT_SetValue& TextsUnion(KT_SetValue& result, KT_STRINGSET& over, A& texts)
{
    result.Clear(0);
    int n = 0;
    EachUntilRefused<void(const char*)>(over.v(), [&](const char* s) {
        if (auto* e = at(texts, s)) Unite(result, n, e->v());
    });
    return result;
}

// A union member's result as its caller assigns it: without the empty name, removed in place.
inline const XRValue& WithoutEmpty(KT_SetValue& result)
{
    result -= "";
    return result;
}

// A switch that is anything but "No" (in any case) puts its entry in use.
inline bool SwitchedOn(const char* value) { return XRValue::CompareCI("No", value ? value : "") != 0; }

// Nested loops of one looped assignment over the sets of an array, first set outermost; each
// loop takes its set's value when it is entered, and all stop at an element that met a refused
// array, as every loop of the assignments does.
template <class F>
void Nest(F&& f)
{
    f();
}
template <class F, class S, class... R>
void Nest(F&& f, S& set, R&... rest)
{
    auto inner = [&](auto e) { Nest([&](auto... more) { f(e, more...); }, rest...); };
    if constexpr (std::is_base_of_v<KT_INTEGERSET, S>) EachUntilRefused<void(int)>(set.v(), inner);
    else EachUntilRefused<void(const char*)>(set.v(), inner);
}

// A species role's assignments from one ordinal: the count's default, the valid names of each
// element (the component set), then the role set from its union member.
template <class A, class U>
void Role(Assigner& a, int ordinal, KT_INTEGERPARAMETER& count, int count0, A& names, KT_STRINGSET& set,
          const KT_SetValue& components, U&& unionFn)
{
    a.set(ordinal, count, count0);
    a.each(KT_IntSetValue(1, count.v()), [&](int k) { a.valid(ordinal + 1, at(names, k), components); });
    a.set(ordinal + 2, set, WithoutEmpty(unionFn()));
}

// A reaction type's subset: its one code, intersected with the codes in use, handed over as the
// set operation's result.
inline XRValue Subset(const char* code, KT_STRINGSET& inUse)
{
    KT_StrSetValue s{XRValue(code)};
    s *= inUse.v();
    return s;
}

// Switches of a catalogue: all "No"; then the entries switched on get their text, and the set of
// those texts is cleared before the union refills it.
template <class Sw, class Arr, class Text, class U>
void Switches(Assigner& a, int ordinal, KT_STRINGSET& all, Sw& switches, KT_STRINGSET& inUse, Arr& texts,
              Text&& textOf, U&& unionFn)
{
    a.each(all, [&](const char* r) { a.set(ordinal, at(switches, r), "No"); });
    a.set(ordinal + 1, inUse, KT_SetValue(8));
    a.each(all, [&](const char* r) {
        auto* sw = at(switches, r);
        if (sw && SwitchedOn(sw->v())) a.set(ordinal + 2, at(texts, r), textOf(r));
    });
    a.set(ordinal + 3, inUse, WithoutEmpty(unionFn()));
}

// A looped default: integer 0 to every element of an array over its sets.
template <class A, class... S>
void Zero(Assigner& a, int ordinal, A& array, S&... sets)
{
    Nest([&](auto... i) { a.set(ordinal, at(array, i...), 0); }, sets...);
}

// A looped SPEC: code 4 to every element of an array over its sets.
template <class A, class... S>
void Spec4(Assigner& a, int ordinal, A& array, S&... sets)
{
    Nest([&](auto... i) { a.spec(ordinal, at(array, i...), 4); }, sets...);
}

// A reaction type's rate parameters from one ordinal: pre-exponential factor and activation
// energy 0 and fixed; the third family (order or activation volume) and the reference
// temperature fixed at what they hold.
template <class K, class E, class X, class T, class... S>
void RateBlock(Assigner& a, int n, K& k0, E& ae, X& third, T& tr, S&... sets)
{
    Zero(a, n, k0, sets...);
    Spec4(a, n + 1, k0, sets...);
    Zero(a, n + 2, ae, sets...);
    Spec4(a, n + 3, ae, sets...);
    Spec4(a, n + 4, third, sets...);
    Spec4(a, n + 5, tr, sets...);
}

}  // namespace kt::polymer
