/*
 * Supplies the members, exports and wrappers of a distribution that only holds storage: its
 * assignments and its equation section are empty. The macros must be defined before the include
 * that reads them.
 */
#include "tubrx_coolant1_storage.h"

#define KT_CLASS KT_KT_VFH_TUBRX_COOLANT1
#define KT_BASE KT_DISTRIBUTION1D
#define KT_ITEMS "kt_vfh_tubrx_coolant1.def"
#define KT_TYPE_ID "Model KT_VFH_TUBRX_COOLANT1\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(KT_VFH_TUBRX_COOLANT1, KT_KT_VFH_TUBRX_COOLANT1)
KT_DEFINE_WRAPPERS(KT_KT_VFH_TUBRX_COOLANT1)
// Exported by the declaration in the header.
template class KT_ARRAY_I<KT_KT_VFH_TUBRX_COOLANT1, KT_KT_VFH_TUBRX_COOLANT1>;
KT_DEFINE_WRAPPERS(KT_ARRAY_I<KT_KT_VFH_TUBRX_COOLANT1, KT_KT_VFH_TUBRX_COOLANT1>)

void KT_KT_VFH_TUBRX_COOLANT1::Assignments(kt::Assigner&) {}

template <class Pass>
void KT_KT_VFH_TUBRX_COOLANT1::EquationSection(Pass&)
{
}
