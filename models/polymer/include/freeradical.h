#pragma once
#include "corvane_api.h"
#include "frglobal.h"
#include "frmech.h"
#include "kt_base.h"
#include "kt_generated.h"

// Free-radical kinetics wrapper: the state a mechanism works on, the absolute temperature and the
// gel-effect factors by gel group.
class CORVANE_API KT_FREERADICAL : public KT_GENERICMODEL {
#define KT_CLASS KT_FREERADICAL
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "freeradical.def"
#include "kt_class_body.inc"
public:
    // A set of the reaction set for a dimension; an empty one while there is none to reach.
    KT_STRINGSET& FRSet(KT_STRINGSET KT_FRGLOBAL::*member);
};

KT_DECLARE_WRAPPERS(KT_FREERADICAL)
// The first plug-in's conditional sub-model "FR".
KT_DECLARE_ELEMENT_ARRAY(KT_FREERADICAL)
