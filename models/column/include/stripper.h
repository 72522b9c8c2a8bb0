#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "materialstreamkol.h"
#include "reboilercrd.h"
#include "stagecrd.h"

// Side stripper of a petroleum column: petroleum stages and, unless its reboiler type is "None",
// a reboiler in place of the last stage, joined to its feed, steam, product, relief and heat
// ports by connection statements.
class CORVANE_API KT_STRIPPER : public KT_GENERICMODEL {
#define KT_CLASS KT_STRIPPER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "stripper.def"
#include "kt_class_body.inc"

    // The connection statements, stated once for the assignments and both equation passes.
    template <class Link>
    void JoinPorts(Link& link);
};

KT_DECLARE_WRAPPERS(KT_STRIPPER)

namespace kt::stripper {
// The stages between the second and the last, whose neighbours a loop joins: STAGES less 1, 2 and
// NSTAGE.
inline KT_SetValue InnerStages(const XRValue& stages, int nstage)
{
    KT_SetValue ends(KT_IntSetValue("1\":2\""));
    ends += nstage;
    KT_SetValue inner(stages);
    inner -= ends;
    return inner;
}
}  // namespace kt::stripper
