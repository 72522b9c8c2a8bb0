#pragma once
#include "domainrev.h"

// A variable distributed over a reverse-flow domain: its value, direction, first and second
// derivatives and interval integrals at every node, tied together by the domain's method.
class CORVANE_API KT_DISTRIBUTION1DREV : public KT_GENERICMODEL {
#define KT_CLASS KT_DISTRIBUTION1DREV
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "distribution1drev.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_DISTRIBUTION1DREV)
