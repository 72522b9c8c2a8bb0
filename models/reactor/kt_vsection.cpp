/*
 * Supplies the members, exports and wrappers of a section that states nothing itself, and
 * instantiates its array template here once for the declaration in the header.
 */
#include "kt_vsection.h"

#define KT_CLASS KT_KT_VSECTION
#define KT_BASE KT_SECTIONDATAMODEL
#define KT_ITEMS "kt_vsection.def"
#define KT_TYPE_ID "Model KT_VSECTION\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(KT_VSECTION, KT_KT_VSECTION)
KT_DEFINE_WRAPPERS(KT_KT_VSECTION)
// Exported by the declaration in the header.
template class KT_ARRAY_I<KT_KT_VSECTION, KT_KT_VSECTION>;
KT_DEFINE_WRAPPERS(KT_ARRAY_I<KT_KT_VSECTION, KT_KT_VSECTION>)

void KT_KT_VSECTION::Assignments(kt::Assigner&) {}

template <class Pass>
void KT_KT_VSECTION::EquationSection(Pass&)
{
}
