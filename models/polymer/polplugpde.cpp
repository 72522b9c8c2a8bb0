/*
 * Forwards index sets, assignments and the rate branch to the shared plug-in templates, and adds a
 * molar rate equation that has no volume factor.
 */
#include "polplugpde.h"

#include "polplug_statements.h"

using namespace kt::op;
using kt::at;

#define KT_CLASS KT_POLPLUGPDE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "polplugpde.def"
#define KT_TYPE_ID "Model POLPLUGPDE\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(POLPLUGPDE, KT_POLPLUGPDE)
KT_DEFINE_WRAPPERS(KT_POLPLUGPDE)

void KT_POLPLUGPDE::IndexSets(kt::Assigner& a, int pass) { kt::polymer::PlugInIndexSets(*this, a, pass); }

void KT_POLPLUGPDE::Assignments(kt::Assigner& a) { kt::polymer::PlugInAssignments(*this, a); }

template <class Pass>
void KT_POLPLUGPDE::EquationSection(Pass& x)
{
    x.stmt([&] {
        x.each(kt::Over(ComponentList()), [&](const char* i) {
            // With RI 6 and MWS 3, RATEPOL is 6 / 3 = 2.
            x.eq("KT_Eqn1", Equals(Times(at(RATEPOL, i), at(MWS, i)), at(RI, i)));
        });
    });
    // Identifiers in CallIds order, with values of this model's own.
    x.stmt([&] { kt::polymer::PlugInBranch(x, *this, {194967328, 194969032, 194970432, 194971272}); });
}
