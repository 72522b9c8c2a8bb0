#pragma once
// A section of the distributed coolant's domain: its three real parameters in the section
// model's slots.
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_system_domain.h"

class CORVANE_API KT_KT_VSECTION : public KT_SECTIONDATAMODEL {
#define KT_CLASS KT_KT_VSECTION
#define KT_BASE KT_SECTIONDATAMODEL
#define KT_ITEMS "kt_vsection.def"
#include "kt_class_body.inc"
};
KT_DECLARE_WRAPPERS(KT_KT_VSECTION)
// The domain's sections.
KT_DECLARE_ELEMENT_ARRAY(KT_KT_VSECTION)

