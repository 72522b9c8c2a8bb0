// The stage's later statements: reactions, heat duty, draws, relief, feeds and the vapour outlet.
#include "kt_procedures.h"
#include "stage.h"

using namespace kt::op;

template <class Pass>
void KT_STAGE::LaterStatements(Pass&)
{
}

template void KT_STAGE::LaterStatements(kt::CountPass<KT_STAGE>&);
template void KT_STAGE::LaterStatements(kt::SymbolicPass<KT_STAGE>&);
