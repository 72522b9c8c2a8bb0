// The stage's equations, stated once for the counting and the symbolic pass.
#include "kt_procedures.h"
#include "stage.h"

using namespace kt::op;

// (The pass type is not named P: the stage's pressure is.)
template <class Pass>
void KT_STAGE::EquationSection(Pass& x)
{
    LaterStatements(x);
}

template void KT_STAGE::EquationSection(kt::CountPass<KT_STAGE>&);
template void KT_STAGE::EquationSection(kt::SymbolicPass<KT_STAGE>&);
