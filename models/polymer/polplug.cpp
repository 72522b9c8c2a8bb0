/*
 * Forwards index sets, assignments and the rate branch to the shared plug-in templates, and adds
 * this model's own molar rate equation, which includes VL.
 */
#include "polplug.h"

#include "polplug_statements.h"

using namespace kt::op;
using kt::at;

#define KT_CLASS KT_POLPLUG
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "polplug.def"
#define KT_TYPE_ID "Model POLPLUG\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(POLPLUG, KT_POLPLUG)
KT_DEFINE_WRAPPERS(KT_POLPLUG)

void KT_POLPLUG::IndexSets(kt::Assigner& a, int pass) { kt::polymer::PlugInIndexSets(*this, a, pass); }

void KT_POLPLUG::Assignments(kt::Assigner& a) { kt::polymer::PlugInAssignments(*this, a); }

template <class Pass>
void KT_POLPLUG::EquationSection(Pass& x)
{
    x.stmt([&] {
        x.each(kt::Over(ComponentList()), [&](const char* i) {
            // With RI 6, VL 2 and MWS 3, RATEPOL is 6 * 2 / 3 = 4.
            x.eq("KT_Eqn1", Equals(Times(at(RATEPOL, i), at(MWS, i)), Times(at(RI, i), VL)));
        });
    });
    // The braces fill CallIds in member order.
    x.stmt([&] { kt::polymer::PlugInBranch(x, *this, {194919112, 194920816, 194922208, 194923048}); });
}
