#pragma once
// What both free-radical mechanisms' equation passes share: the reaction set's switches and sets, and loops.
#include "kt_expr.h"
#include "kt_templates.h"

namespace kt::polymer {

// Whether a reaction type's switch is "Hide"; a switch the set lacks fails the pass.
template <class Pass, class G>
bool Hidden(Pass& x, G& fr, const char* keyword)
{
    auto* sw = kt::at(fr.REACTION, keyword);
    if (!sw) {
        x.fail();
        return false;
    }
    return XRValue::CompareCI("Hide", x.read(*sw)) == 0;
}

template <class Pass>
bool Filled(Pass& x, KT_STRINGSET& set)
{
    return SetElementCount(x.read(set)) > 0;
}

// Nested loops over sets, the first outermost, stated through the pass; f takes their elements.
template <class Pass, class F>
void Loops(Pass&, F&& f)
{
    f();
}
template <class Pass, class F, class S, class... More>
void Loops(Pass& x, F&& f, S& set, More&... more)
{
    x.each(kt::Over(set), [&](const char* e) { Loops(x, [&](auto... inner) { f(e, inner...); }, more...); });
}

}  // namespace kt::polymer
