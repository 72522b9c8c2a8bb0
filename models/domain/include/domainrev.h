#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// Discretisation method of a reverse-flow domain: "BFD1" (the default) and nine others.
KT_STRING_OPTION(CORVANE_API, KT_DISCRETIZATIONMETHODPARAM_DOMAINREV)
// Number of sections: 1 by default, at least 1.
KT_INTEGER_LOWER_OPTION(CORVANE_API, KT_NUMSECTIONSPARAM_DOMAINREV)
// Points inside one finite element: 0 by default, at least 0.
KT_INTEGER_LOWER_OPTION(CORVANE_API, KT_POLYPOINTSPARAM_DOMAINREV)

// One-dimensional domain of the reverse-flow distributions: sections, node indices, finite
// elements and node locations, all fixed by its assignments; it states no equations.
class CORVANE_API KT_DOMAINREV : public KT_GENERICMODEL {
#define KT_CLASS KT_DOMAINREV
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "domainrev.def"
#include "kt_class_body.inc"

    // Intervals of the sections before the iterator's section.
    double Sigma84820968(KT_IntegerSetIter& section);
    // Intervals of all sections (one copy for "INTERIOR", one for "ENDNODE").
    double Sigma84840688();
    double Sigma84617616();
    // The points inside the elements of the iterator's section; a static shared by every
    // domain, valid until the next call.
    KT_SetValue& UnionFn79500424(KT_IntegerSetIter& section);
    // The union of every section's interior nodes; the same kind of static.
    KT_SetValue& UnionFn81091032();

private:
    double SumIntervals(int upTo);
};

// The same domain under a second model type.
class CORVANE_API KT_LENGTHDOMAINREV : public KT_DOMAINREV {
#define KT_CLASS KT_LENGTHDOMAINREV
#define KT_BASE KT_DOMAINREV
#define KT_ITEMS "lengthdomainrev.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_DISCRETIZATIONMETHODPARAM_DOMAINREV)
KT_DECLARE_WRAPPERS(KT_NUMSECTIONSPARAM_DOMAINREV)
KT_DECLARE_WRAPPERS(KT_POLYPOINTSPARAM_DOMAINREV)
KT_DECLARE_WRAPPERS(KT_DOMAINREV)
KT_DECLARE_WRAPPERS(KT_LENGTHDOMAINREV)
