// Tee mixer: items, dimensions, assignments, aggregate members and exports. Its equations are
// in teemixer_equations.cpp.
#include "teemixer.h"

#include "kt_aggregates.h"
#include "polymer_sets.h"
#include "reverse_flow.h"
#include "tee_common.h"

#define KT_CLASS KT_TEEMIXER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "teemixer.def"
#define KT_TYPE_ID "Model TEEMIXER\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(TEEMIXER, KT_TEEMIXER)
KT_DEFINE_WRAPPERS(KT_TEEMIXER)

using kt::at;
using kt::Is;

int KT_TEEMIXER::SamplePoints() { return kt::polysets::SamplePoints(*this); }

void KT_TEEMIXER::IndexSets(kt::Assigner& a, int pass)
{
    kt::tee::PhaseIndexSets(a, *this, 40, pass);
    // The sample index runs from 1 to SamplePoints(), so its length follows the distribution
    // option and the feeds' polymer.
    a.indexSet(48, KT_RARRAY_SET1, KT_IntSetValue(1, SamplePoints()), pass);
}

void KT_TEEMIXER::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    kt::tee::ModelDefaults(a, *this, 49);
    a.set(52, IN_F_AV, 0.0);
    a.set(53, IN_LEG_AV, 0.0);
    a.set(54, OUT_P_AVREV, 0.0);
    kt::tee::StateDefaults(a, *this, 55, 1.2, 1.8);
    a.set(68, P_DROPR.VALUE(), 0.0);
    a.spec(69, P_DROPR, 4);

    // Unless the simulation supports reverse flow and the model is pressure driven, the feeds
    // only enter and their reverse values are fixed.
    if (kt::ForwardOnly(*this)) {
        // Zero lower bounds keep the feeds and the product from running backwards in this mode.
        // The feeds' reverse values are specified because EquationSection gives them equations in
        // reverse flow only.
        a.set(70, IN_F.F.LOWER(), 0.0);
        a.set(71, IN_LEG.F.LOWER(), 0.0);
        a.specIfMatched(72, IN_F.TREV, 4);
        a.specIfMatched(73, IN_F.HREV, 4);
        a.specIfMatched(74, IN_F.AVREV, 4);
        a.each(comps, [&](const char* c) { a.specIfMatched(75, at(IN_F.ZREV, c), 4); });
        // Ordinals 76 and 77 both name the leg's reverse temperature.
        a.specIfMatched(76, IN_LEG.TREV, 4);
        a.specIfMatched(77, IN_LEG.TREV, 4);
        a.specIfMatched(78, IN_LEG.HREV, 4);
        a.specIfMatched(79, IN_LEG.AVREV, 4);
        a.each(comps, [&](const char* c) { a.specIfMatched(80, at(IN_LEG.ZREV, c), 4); });
        a.set(81, OUT_P.F.LOWER(), 0.0);
        a.set(82, FMASS.LOWER(), 0.0);
        a.set(83, FOUT.LOWER(), 0.0);
        a.set(84, FVLSTD.LOWER(), 0.0);
        a.set(85, FVOL.LOWER(), 0.0);
    }

    // These defaults come before the set assignments and the tests further down, which read the
    // options. A feed left at its default counts as free of polymer and catalyst.
    a.set(86, POLYMER_IN_FEED, "No");
    a.set(87, POLYMER_IN_LEG, "No");
    a.set(88, CATALYST_IN_FEED, "No");
    a.set(89, CATALYST_IN_LEG, "No");
    kt::polysets::PolymerSets(a, *this, 90);
    // The union is passed as a callable, so it is worked out when the routine asks for it rather
    // than here.
    kt::polysets::SamplePointAssignments(a, *this, 110, [&]() -> KT_SetValue& { return UnionFn179897016(); });

    // The feeds that carry polymer or catalyst take the model's attribute sets.
    const bool polyFeed = Is(POLYMER_IN_FEED.v(), "Yes");
    const bool polyLeg = Is(POLYMER_IN_LEG.v(), "Yes");
    if (polyFeed) kt::polysets::PolymerPortSets(a, *this, IN_F, 114);
    if (polyLeg) kt::polysets::PolymerPortSets(a, *this, IN_LEG, 121);
    if (Is(CATALYST_IN_FEED.v(), "Yes")) kt::polysets::CatalystPortSets(a, *this, IN_F, 128);
    if (Is(CATALYST_IN_LEG.v(), "Yes")) kt::polysets::CatalystPortSets(a, *this, IN_LEG, 131);
    // Without polymer the product needs catalyst sets at most, and the return skips the polymer
    // product sets and properties. Catalyst in either feed is enough; with none in both, nothing
    // more is assigned.
    if (Is(POLYMER_IN_FEED.v(), "No") && Is(POLYMER_IN_LEG.v(), "No")) {
        if (Is(CATALYST_IN_FEED.v(), "Yes") || Is(CATALYST_IN_LEG.v(), "Yes"))
            kt::polysets::CatalystProductSets(a, *this, OUT_P, 134);
        return;
    }
    kt::polysets::ProductSets(a, *this, OUT_P, 137);
    kt::tee::PolymerProperties(a, *this, 146);
}

// This and the next member forward to helpers that the tee splitter uses too, so a change there
// reaches both models.
double KT_TEEMIXER::Sigma222588640() { return kt::tee::VolumeSum(*this); }
double KT_TEEMIXER::Sigma222589360() { return kt::tee::FractionSum(*this); }
KT_SetValue& KT_TEEMIXER::UnionFn179897016()
{
    // The function returns a reference, so the result cannot be a local; UnionResult is keyed by
    // this member function and supplies the set to fill.
    KT_SetValue& result = kt::agg::UnionResult<&KT_TEEMIXER::UnionFn179897016>();
    return kt::polysets::SamplePointUnion(result, *this);
}
double KT_TEEMIXER::Sigma222663704() { return kt::polysets::SitesSum(*this, POLSITE_IN, "SZMOM"); }
// The caller's iterator fixes the segment, and SitesSum gets that segment's name along with the
// attribute.
double KT_TEEMIXER::Sigma222664376(KT_StringSetIter& g) { return kt::polysets::SitesSum(*this, POLSITESEG_IN, g.v(), "SSFLOW"); }
double KT_TEEMIXER::Sigma222665088() { return kt::polysets::SitesSum(*this, POLSITE_IN, "SSMOM"); }
