// Column stage: option types, items, dimensions and exports. Its assignments are in
// stage_assignments.cpp, its aggregate members in stage_aggregates.cpp.
#include "stage.h"

#define KT_CLASS KT_STAGE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "stage.def"
#define KT_TYPE_ID "Model STAGE\tV7.2"
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_FLOWOPTTYPE_STAGE, "Adjacent", "Adjacent\"Total\"")
KT_INTEGER_OPTION_DEFAULT_IMPL(KT_HOLDUPBASIS_STAGE, 1, "1\":3\"")
KT_STRING_OPTION_IMPL(KT_REACVAL_STAGE, "POWERLAW", "POWERLAW\"USER\"USERREACTION\"")
KT_STRING_OPTION_IMPL(KT_SCOPTTYPE_STAGE, "None", "None\"Reflux\"Reflux-and-Distillate\"")

KT_DEFINE_EXPORTS(STAGE, KT_STAGE)
KT_DEFINE_WRAPPERS(KT_STAGE)
KT_DEFINE_WRAPPERS(KT_FLOWOPTTYPE_STAGE)
KT_DEFINE_WRAPPERS(KT_HOLDUPBASIS_STAGE)
KT_DEFINE_WRAPPERS(KT_REACVAL_STAGE)
KT_DEFINE_WRAPPERS(KT_SCOPTTYPE_STAGE)
