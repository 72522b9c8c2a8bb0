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

void KT_FRGLOBAL::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(1, KT_INITIATOR_SET1, KT_IntSetValue(1, NINI.v()), pass);
    a.indexSet(2, KT_AGENT_SET1, KT_IntSetValue(1, NAG.v()), pass);
    a.indexSet(3, KT_INHIBITOR_SET1, KT_IntSetValue(1, NINH.v()), pass);
    a.indexSet(4, KT_COINITIATOR_SET1, KT_IntSetValue(1, NCINI.v()), pass);
    a.indexSet(5, KT_MONOMER_SET1, KT_IntSetValue(1, NMON.v()), pass);
    a.indexSet(6, KT_CATALYST_SET1, KT_IntSetValue(1, NCAT.v()), pass);
    a.indexSet(7, KT_SOLVENT_SET1, KT_IntSetValue(1, NSOL.v()), pass);
    a.indexSet(8, KT_MONSI_SET1, KT_IntSetValue(1, N_SI.v()), pass);
}

void KT_FRGLOBAL::Assignments(kt::Assigner& a)
{
    FreeRadicalAssignments(*this, a,
                           FreeRadicalUnions<KT_FRGLOBAL>{
                               &KT_FRGLOBAL::UnionFn84566352, &KT_FRGLOBAL::UnionFn82225544,
                               &KT_FRGLOBAL::UnionFn79185944, &KT_FRGLOBAL::UnionFn85281872,
                               &KT_FRGLOBAL::UnionFn85374368, &KT_FRGLOBAL::UnionFn85358552,
                               &KT_FRGLOBAL::UnionFn85344496, &KT_FRGLOBAL::UnionFn80505224,
                               &KT_FRGLOBAL::UnionFn74008320});
    GelKeywords(*this, a, 161);
    a.set(162, GELPARAMSET, GelParameterNames());
    GelGroups(*this, a, 163, 167, [&]() -> auto& { return UnionFn78809224(); });
}

KT_SetValue& KT_FRGLOBAL::UnionFn84566352()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NINI, INITIATOR);
}
KT_SetValue& KT_FRGLOBAL::UnionFn82225544()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NAG, AGENT);
}
KT_SetValue& KT_FRGLOBAL::UnionFn79185944()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NINH, INHIBITOR);
}
KT_SetValue& KT_FRGLOBAL::UnionFn85281872()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NCINI, COINITIATOR);
}
KT_SetValue& KT_FRGLOBAL::UnionFn85374368()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NMON, MONOMER);
}
KT_SetValue& KT_FRGLOBAL::UnionFn85358552()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NCAT, CATALYST);
}
KT_SetValue& KT_FRGLOBAL::UnionFn85344496()
{
    static KT_SetValue result(8);
    return NamesUnion(result, NSOL, SOLVENT);
}
KT_SetValue& KT_FRGLOBAL::UnionFn80505224()
{
    static KT_SetValue result(8);
    return TextsUnion(result, ALLREACTIONS, RXNARRAY);
}
KT_SetValue& KT_FRGLOBAL::UnionFn74008320()
{
    static KT_SetValue result(8);
    return NamesUnion(result, N_SI, MONSI);
}
KT_SetValue& KT_FRGLOBAL::UnionFn78809224()
{
    static KT_SetValue result(8);
    return TextsUnion(result, ALLGELSET, GELARRAY);
}

template <class Pass>
void KT_FRGLOBAL::EquationSection(Pass&)
{
}
