#pragma once
// What both free-radical mechanisms' equation passes read alike from their reaction set.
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

}  // namespace kt::polymer
