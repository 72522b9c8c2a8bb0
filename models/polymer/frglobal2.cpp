/*
 * Holds the sets and default parameters of a free-radical scheme whose gel effects are chosen by
 * number. The shared helpers fill the common part from the union members; Assignments then gives
 * the reactions a gel index of 0 and sets up the numbered correlations with their parameters.
 * KT_FREERADICAL2 turns those correlations into GF values, and KT_FRMECH2 picks a GF through the
 * indices. No equations are stated here.
 */
#include "frglobal2.h"

using namespace kt::polymer;
using kt::at;

#define KT_CLASS KT_FRGLOBAL2
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "frglobal2.def"
#define KT_TYPE_ID "Structure FRGLOBAL2\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(FRGLOBAL2, KT_FRGLOBAL2)
KT_DEFINE_WRAPPERS(KT_FRGLOBAL2)
template class KT_GLOBALSTRUCTUREREFNAME<KT_FRGLOBAL2>;

void KT_FRGLOBAL2::IndexSets(kt::Assigner& a, int pass) { FreeRadicalIndexSets(*this, a, pass); }

void KT_FRGLOBAL2::Assignments(kt::Assigner& a)
{
    // Position matters: the reaction texts come eighth and the MONSI names ninth, whereas the
    // definitions below list these two the other way round.
    FreeRadicalAssignments(*this, a,
                           FreeRadicalUnions<KT_FRGLOBAL2>{
                               &KT_FRGLOBAL2::UnionFn84120112, &KT_FRGLOBAL2::UnionFn84105920,
                               &KT_FRGLOBAL2::UnionFn78803960, &KT_FRGLOBAL2::UnionFn74573864,
                               &KT_FRGLOBAL2::UnionFn82792560, &KT_FRGLOBAL2::UnionFn73880784,
                               &KT_FRGLOBAL2::UnionFn80321096, &KT_FRGLOBAL2::UnionFn79406776,
                               &KT_FRGLOBAL2::UnionFn81474960});
    // Gel-effect terms: no correlation (0) for every reaction in use.
    Zero(a, 161, GEL_EFF, IDSET, INISET);
    Zero(a, 162, GEL_ID, IDSET, INISET);
    Zero(a, 163, GEL_SI, SISET, MONSISET, CINISET);
    Zero(a, 164, GEL_CI, CISET, MONSET);
    Zero(a, 165, GEL_CP, CPSET, MONSET, MONSET);
    Zero(a, 166, GEL_CTM, CTMSET, MONSET, MONSET);
    Zero(a, 167, GEL_TC, TCSET, MONSET, MONSET);
    Zero(a, 168, GEL_TD, TDSET, MONSET, MONSET);
    Zero(a, 169, GEL_CTA, CTASET, MONSET, AGSET);
    // KT_FRMECH2 has no gel factor in its inhibition law, so this index does not reach its rate
    // constants; the same holds for GEL_BS.
    Zero(a, 170, GEL_CX, CXSET, MONSET, INHSET);
    // The sets follow the array's index order, here code, initiator, catalyst, which is also how
    // KT_FRMECH2 looks the element up.
    Zero(a, 171, GEL_IDC, IDCSET, INISET, CATSET);
    Zero(a, 172, GEL_CTP, CTPSET, MONSET, MONSET);
    Zero(a, 173, GEL_CTS, CTSSET, MONSET, SOLSET);
    Zero(a, 174, GEL_BS, BSSET, MONSET);
    Zero(a, 175, GEL_SCB, SCBSET, MONSET, MONSET);
    // Numbered correlations: a declared set, assigned like any other.
    a.set(176, GELIDSET, KT_IntSetValue(1, NGEL.v()));
    a.set(177, GELPARAMSET, GelParameterNames());
    // GELIDSET and GELPARAMSET are given their defaults just before, because they span these
    // elements. NGEL 2 makes one row of parameters for correlation 1 and one for 2.
    Zero(a, 178, GELPARAMETERS, GELIDSET, GELPARAMSET);
    Spec4(a, 179, GELPARAMETERS, GELIDSET, GELPARAMSET);
    GelKeywords(*this, a, 180);
    GelGroups(*this, a, 181, 185, [&]() -> auto& { return UnionFn80165496(); });
}

// These definitions supply the members whose addresses Assignments takes; each ties a count or set
// to the array that holds its names.
KT_NAMES_UNION(KT_FRGLOBAL2, UnionFn84120112, NINI, INITIATOR)
KT_NAMES_UNION(KT_FRGLOBAL2, UnionFn84105920, NAG, AGENT)
KT_NAMES_UNION(KT_FRGLOBAL2, UnionFn78803960, NINH, INHIBITOR)
KT_NAMES_UNION(KT_FRGLOBAL2, UnionFn74573864, NCINI, COINITIATOR)
KT_NAMES_UNION(KT_FRGLOBAL2, UnionFn82792560, NMON, MONOMER)
KT_NAMES_UNION(KT_FRGLOBAL2, UnionFn73880784, NCAT, CATALYST)
KT_NAMES_UNION(KT_FRGLOBAL2, UnionFn80321096, NSOL, SOLVENT)
KT_NAMES_UNION(KT_FRGLOBAL2, UnionFn81474960, N_SI, MONSI)
KT_TEXTS_UNION(KT_FRGLOBAL2, UnionFn79406776, ALLREACTIONS, RXNARRAY)
KT_TEXTS_UNION(KT_FRGLOBAL2, UnionFn80165496, ALLGELSET, GELARRAY)

template <class Pass>
void KT_FRGLOBAL2::EquationSection(Pass&)
{
}
