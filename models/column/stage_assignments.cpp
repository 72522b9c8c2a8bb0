// Column stage: index sets and assignments.
#include "stage.h"

void KT_STAGE::IndexSets(kt::Assigner&, int) {}
void KT_STAGE::Assignments(kt::Assigner&) {}
