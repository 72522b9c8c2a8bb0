// The relief valve's equations, stated once for the counting and the symbolic pass.
#include "psv_base.h"

template <class Pass>
void KT_PSV_BASE::EquationSection(Pass&)
{
}

template void KT_PSV_BASE::EquationSection(kt::CountPass<KT_PSV_BASE>&);
template void KT_PSV_BASE::EquationSection(kt::SymbolicPass<KT_PSV_BASE>&);
