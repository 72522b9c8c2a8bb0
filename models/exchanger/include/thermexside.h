#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// Kind of exchanger that owns the side: "Thermex" (a two-stream exchanger, the default) or
// "PolyThermex" (a zone of a multistream-exchanger stream).
KT_STRING_OPTION(CORVANE_API, KT_MAINMODELTYPE_THERMEXSIDE)

// One side of a heat exchanger: from its inlet state and duty the outlet state, through the
// property sub-models its phases select, with a specified or calculated pressure change, solids,
// true components, a decanted free-water draw and polymer attributes. It has no ports: the
// enclosing block binds its stream variables.
class CORVANE_API KT_THERMEXSIDE : public KT_GENERICMODEL {
#define KT_CLASS KT_THERMEXSIDE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "thermexside.def"
#include "kt_class_body.inc"

    double Sigma189607576();
    double Sigma189611472();
    double Sigma189612280();
    double Sigma189613312();
    double Sigma189614120();
};

KT_DECLARE_WRAPPERS(KT_THERMEXSIDE)
KT_DECLARE_WRAPPERS(KT_MAINMODELTYPE_THERMEXSIDE)
KT_DECLARE_ELEMENT_ARRAY(KT_THERMEXSIDE)
