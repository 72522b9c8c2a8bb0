#pragma once
// What the two free-radical wrappers state alike: the absolute temperature and the two gel-effect
// correlations, with A(k) the correlation's k-th parameter.
#include "kt_expr.h"
#include "kt_passes.h"

namespace kt::polymer {

template <class Pass, class W>
void AbsoluteTemperature(Pass& x, W& w)
{
    using namespace kt::op;
    x.stmt([&] { x.eq("KT_Eqn1", Equals(w.TK, Plus(273.15, w.T))); });
}

// One gel-effect arm: hidden or off gives 1.0, the two correlations their forms, anything else
// (a user correlation) no equation.
template <class Pass, class W, class G, class A>
void GelFactor(Pass& x, W& w, G* gf, bool off, const char* correlation, A&& a)
{
    using namespace kt::op;
    if (off) return x.eq("KT_Eqn3", Equals(gf, 1.0));
    if (correlation && XRValue::CompareCI("Correlation 1", correlation) == 0)
        return x.eq("KT_Eqn4", Equals(gf, Divide(a(1), Plus(1, Times(a(2), Power(Plus(1e-05, w.XP), a(3)))))));
    if (correlation && XRValue::CompareCI("Correlation 2", correlation) == 0) {
        auto linear = [&](int k) { return Plus(a(k), Times(a(k + 1), w.TK)); };
        auto exponent = Plus(Plus(Times(linear(3), w.XP), Times(linear(5), Sqr(w.XP))), Times(linear(7), Power(w.XP, 3)));
        return x.eq("KT_Eqn5", Equals(gf, Power(Plus(1e-05, Times(Divide(linear(1), Minus(1, Times(a(9), w.XP))),
                                                                    Exp(Neg(exponent)))),
                                                a(10))));
    }
}

// The parameter name of A(k): "a1" to "a10".
inline const char* GelParameterName(int k)
{
    static const char* const names[] = {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10"};
    return names[k - 1];
}

// The mechanism's reference handed the name of the structure the holder's own reference names.
template <class Child, class Own>
void BindStructure(Assigner& a, int ordinal, Child& childRef, Own& ownRef)
{
    auto* own = ptr(ownRef);
    if (!own) return;
    const char* name = own->v().v();
    // The child's reference reached last: the name binds the reference it was reached through.
    auto* target = ptr(childRef);
    if (!target) return;
    a.set(ordinal, *target, name);
}

}  // namespace kt::polymer
