// The reboiler's equations, stated once for the counting and the symbolic pass.
#include "kt_procedures.h"
#include "reboilercrd.h"

using namespace kt::op;

template <class Pass>
void KT_REBOILERCRD::EquationSection(Pass&)
{
}

template void KT_REBOILERCRD::EquationSection(kt::CountPass<KT_REBOILERCRD>&);
template void KT_REBOILERCRD::EquationSection(kt::SymbolicPass<KT_REBOILERCRD>&);
