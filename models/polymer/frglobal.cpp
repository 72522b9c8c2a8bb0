/*
 * Holds the sets and default parameters of a free-radical reaction scheme for the blocks that
 * refer to it; it states no equations. The index sets and most defaults come from helpers shared
 * with KT_FRGLOBAL2, which receive this class's union members as pointers. The gel terms are added
 * afterwards, keyed by the texts in GELARRAY.
 */
#include "frglobal.h"

using namespace kt::polymer;
using kt::at;

#define KT_CLASS KT_FRGLOBAL
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "frglobal.def"
#define KT_TYPE_ID "Structure FRGLOBAL\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(FRGLOBAL, KT_FRGLOBAL)
KT_DEFINE_WRAPPERS(KT_FRGLOBAL)
template class KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL>;

void KT_FRGLOBAL::IndexSets(kt::Assigner& a, int pass) { FreeRadicalIndexSets(*this, a, pass); }

void KT_FRGLOBAL::Assignments(kt::Assigner& a)
{
    // The pointers are taken by position, in the order of the union definitions below; swapping
    // two would fill one set from another's names.
    FreeRadicalAssignments(*this, a,
                           FreeRadicalUnions<KT_FRGLOBAL>{
                               &KT_FRGLOBAL::UnionFn84566352, &KT_FRGLOBAL::UnionFn82225544,
                               &KT_FRGLOBAL::UnionFn79185944, &KT_FRGLOBAL::UnionFn85281872,
                               &KT_FRGLOBAL::UnionFn85374368, &KT_FRGLOBAL::UnionFn85358552,
                               &KT_FRGLOBAL::UnionFn85344496, &KT_FRGLOBAL::UnionFn80505224,
                               &KT_FRGLOBAL::UnionFn74008320});
    GelKeywords(*this, a, 161);
    a.set(162, GELPARAMSET, GelParameterNames());
    // The union is wrapped in a lambda, so it is called when GelGroups asks for it. Positions 163
    // to 167 are set aside for this helper.
    GelGroups(*this, a, 163, 167, [&]() -> auto& { return UnionFn78809224(); });
}

KT_NAMES_UNION(KT_FRGLOBAL, UnionFn84566352, NINI, INITIATOR)
KT_NAMES_UNION(KT_FRGLOBAL, UnionFn82225544, NAG, AGENT)
KT_NAMES_UNION(KT_FRGLOBAL, UnionFn79185944, NINH, INHIBITOR)
KT_NAMES_UNION(KT_FRGLOBAL, UnionFn85281872, NCINI, COINITIATOR)
KT_NAMES_UNION(KT_FRGLOBAL, UnionFn85374368, NMON, MONOMER)
KT_NAMES_UNION(KT_FRGLOBAL, UnionFn85358552, NCAT, CATALYST)
KT_NAMES_UNION(KT_FRGLOBAL, UnionFn85344496, NSOL, SOLVENT)
KT_TEXTS_UNION(KT_FRGLOBAL, UnionFn80505224, ALLREACTIONS, RXNARRAY)
KT_NAMES_UNION(KT_FRGLOBAL, UnionFn74008320, N_SI, MONSI)
KT_TEXTS_UNION(KT_FRGLOBAL, UnionFn78809224, ALLGELSET, GELARRAY)

template <class Pass>
void KT_FRGLOBAL::EquationSection(Pass&)
{
}
