#pragma once
// The distributed coolant's domain, its sections and its distributions: each owns storage of its
// own variable or parameter type and binds it into the system model's slots before the system
// model declares itself. None declares or states anything of its own.
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_system_domain.h"
#include "kt_vsection.h"

class CORVANE_API KT_KT_VXLEN_TUBRX_COOLANT1 : public KT_DOMAIN {
#define KT_CLASS KT_KT_VXLEN_TUBRX_COOLANT1
#define KT_BASE KT_DOMAIN
#define KT_ITEMS "kt_vxlen_tubrx_coolant1.def"
#include "kt_class_body.inc"
};
KT_DECLARE_WRAPPERS(KT_KT_VXLEN_TUBRX_COOLANT1)

class CORVANE_API KT_KT_VFC_TUBRX_COOLANT1 : public KT_DISTRIBUTION1D {
#define KT_CLASS KT_KT_VFC_TUBRX_COOLANT1
#define KT_BASE KT_DISTRIBUTION1D
#define KT_ITEMS "kt_vfc_tubrx_coolant1.def"
#include "kt_class_body.inc"
};
KT_DECLARE_WRAPPERS(KT_KT_VFC_TUBRX_COOLANT1)

class CORVANE_API KT_KT_VFH_TUBRX_COOLANT1 : public KT_DISTRIBUTION1D {
#define KT_CLASS KT_KT_VFH_TUBRX_COOLANT1
#define KT_BASE KT_DISTRIBUTION1D
#define KT_ITEMS "kt_vfh_tubrx_coolant1.def"
#include "kt_class_body.inc"
};
KT_DECLARE_WRAPPERS(KT_KT_VFH_TUBRX_COOLANT1)

class CORVANE_API KT_KT_VH_TUBRX_COOLANT1 : public KT_DISTRIBUTION1D {
#define KT_CLASS KT_KT_VH_TUBRX_COOLANT1
#define KT_BASE KT_DISTRIBUTION1D
#define KT_ITEMS "kt_vh_tubrx_coolant1.def"
#include "kt_class_body.inc"
};
KT_DECLARE_WRAPPERS(KT_KT_VH_TUBRX_COOLANT1)

class CORVANE_API KT_KT_VP_TUBRX_COOLANT1 : public KT_DISTRIBUTION1D {
#define KT_CLASS KT_KT_VP_TUBRX_COOLANT1
#define KT_BASE KT_DISTRIBUTION1D
#define KT_ITEMS "kt_vp_tubrx_coolant1.def"
#include "kt_class_body.inc"
};
KT_DECLARE_WRAPPERS(KT_KT_VP_TUBRX_COOLANT1)

// The coolant model's conditional distributions: FC per node set and component, FH per node set.
// Instantiated once, in each distribution's own source, so the model that holds them uses the
// exported members rather than copies of its own.
extern template class CORVANE_API KT_ARRAY_IS<KT_KT_VFC_TUBRX_COOLANT1, KT_KT_VFC_TUBRX_COOLANT1>;
KT_DECLARE_WRAPPERS(KT_ARRAY_IS<KT_KT_VFC_TUBRX_COOLANT1, KT_KT_VFC_TUBRX_COOLANT1>)
KT_DECLARE_ELEMENT_ARRAY(KT_KT_VFH_TUBRX_COOLANT1)
