#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// How a port of another library's model is exported to the host; nothing here reads it.
KT_STRING_OPTION(CORVANE_API, KT_DYNEXPORTPARAM)
KT_DECLARE_WRAPPERS(KT_DYNEXPORTPARAM)

// Material port with polymer and catalyst attributes and no reverse-flow values. No model of
// this library holds one: it, its option and its multiports are exported for other libraries.
class CORVANE_API KT_MATERIALPORTRP_SI : public KT_GENERICPORT {
#define KT_CLASS KT_MATERIALPORTRP_SI
#define KT_BASE KT_GENERICPORT
#define KT_ITEMS "materialportrp_si.def"
#include "kt_class_body.inc"
};

KT_DECLARE_WRAPPERS(KT_MATERIALPORTRP_SI)
// The connection ports of the multiports, with the link and slot over that array. Declared with
// its export before the multiport template names it as a member type.
extern template class CORVANE_API KT_ARRAY_S<KT_MATERIALPORTRP_SI, KT_MATERIALPORTRP_SI>;
KT_DECLARE_WRAPPERS(KT_ARRAY_S<KT_MATERIALPORTRP_SI, KT_MATERIALPORTRP_SI>)

extern template class CORVANE_API KT_MULTIPORT<KT_MATERIALPORTRP_SI>;
KT_DECLARE_MULTIPORT(KT_KT_MIMATERIALPORTRP_SI, KT_MATERIALPORTRP_SI)
KT_DECLARE_MULTIPORT(KT_KT_MOMATERIALPORTRP_SI, KT_MATERIALPORTRP_SI)
KT_DECLARE_MULTIPORT(KT_KT_MIOMATERIALPORTRP_SI, KT_MATERIALPORTRP_SI)
