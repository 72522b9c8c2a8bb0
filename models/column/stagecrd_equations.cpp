// The petroleum stage's equations, stated once for the counting and the symbolic pass.
#include "stagecrd.h"

using namespace kt::op;

// (The pass type is not named P: the stage's pressure is.)
template <class Pass>
void KT_STAGECRD::EquationSection(Pass&)
{
}

template void KT_STAGECRD::EquationSection(kt::CountPass<KT_STAGECRD>&);
template void KT_STAGECRD::EquationSection(kt::SymbolicPass<KT_STAGECRD>&);
