// Tee splitter: items, dimensions, assignments, aggregate members and exports. Its equations are
// in teesplitter_equations.cpp.
#include "teesplitter.h"

#include "kt_aggregates.h"
#include "polymer_sets.h"
#include "reverse_flow.h"
#include "tee_common.h"

#define KT_CLASS KT_TEESPLITTER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "teesplitter.def"
#define KT_TYPE_ID "Model TEESPLITTER\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(TEESPLITTER, KT_TEESPLITTER)
KT_DEFINE_WRAPPERS(KT_TEESPLITTER)

using kt::at;
using kt::Is;

namespace {
// The two outlets, by the names the per-outlet arrays take.
const char* const kOutlets = "leg\"product\"";
}  // namespace

void KT_TEESPLITTER::IndexSets(kt::Assigner& a, int pass)
{
    // The six per-outlet arrays share one set, so an outlet name valid in one is valid in the
    // others.
    a.indexSet(40, KT_FMASS_SET1, KT_StrSetValue(kOutlets), pass);
    a.indexSet(41, KT_FOUT_SET1, KT_StrSetValue(kOutlets), pass);
    a.indexSet(42, KT_FVLSTD_SET1, KT_StrSetValue(kOutlets), pass);
    a.indexSet(43, KT_FVOL_SET1, KT_StrSetValue(kOutlets), pass);
    a.indexSet(44, KT_SF_SET1, KT_StrSetValue(kOutlets), pass);
    a.indexSet(45, KT_RHOML_STD_SET1, KT_StrSetValue(kOutlets), pass);
    kt::tee::PhaseIndexSets(a, *this, 46, pass);
    a.indexSet(54, KT_RARRAY_SET1, KT_IntSetValue(1, kt::polysets::SamplePoints(*this)), pass);
}

void KT_TEESPLITTER::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    kt::tee::ModelDefaults(a, *this, 55);
    a.set(58, IN_F_AV, 0.0);
    a.set(59, OUT_P_AVREV, 0.0);
    a.set(60, OUT_LEG_AVREV, 0.0);
    // The velocity heads are the mixer's swapped, as the splitter has always taken them.
    kt::tee::StateDefaults(a, *this, 61, 1.8, 1.2);

    if (kt::ForwardOnly(*this)) {
        // Zero lower bounds hold the feed and both outlets to forward flow, and the feed's reverse
        // values are specified.
        a.set(74, IN_F.F.LOWER(), 0.0);
        a.specIfMatched(75, IN_F.TREV, 4);
        a.specIfMatched(76, IN_F.HREV, 4);
        a.specIfMatched(77, IN_F.AVREV, 4);
        a.each(comps, [&](const char* c) { a.specIfMatched(78, at(IN_F.ZREV, c), 4); });
        a.each(KT_StrSetValue(kOutlets), [&](const char* s) {
            // The lookup gives a pointer here, and an outlet without an element is passed over.
            if (auto* e = at(FMASS, s)) a.set(79, e->LOWER(), 0.0);
            if (auto* e = at(FOUT, s)) a.set(80, e->LOWER(), 0.0);
            if (auto* e = at(FVLSTD, s)) a.set(81, e->LOWER(), 0.0);
            if (auto* e = at(FVOL, s)) a.set(82, e->LOWER(), 0.0);
        });
        a.set(83, OUT_P.F.LOWER(), 0.0);
        a.set(84, OUT_LEG.F.LOWER(), 0.0);
    }
    // Flow driven: the leg's fraction is given, the product takes the rest.
    if (LogicalNot(PDRIVEN.v())) {
        // A leg fraction of 0.3 leaves 0.7 for the product. In the pressure-driven branch neither
        // fraction is given, and both get the level that the product has here.
        a.spec(85, at(SF, "LEG"), 4);
        a.spec(86, at(SF, "PRODUCT"), 1);
    } else {
        a.each(KT_StrSetValue(kOutlets), [&](const char* s) { a.spec(87, at(SF, s), 1); });
    }

    a.set(88, POLYMER_IN_FEED, "No");
    a.set(89, CATALYST_IN_FEED, "No");
    kt::polysets::PolymerSets(a, *this, 90);
    // The callable lets the routine ask for the union of sample points itself instead of receiving
    // a finished set.
    kt::polysets::SamplePointAssignments(a, *this, 110, [&]() -> KT_SetValue& { return UnionFn180385936(); });

    if (Is(POLYMER_IN_FEED.v(), "Yes")) kt::polysets::PolymerPortSets(a, *this, IN_F, 114);
    if (Is(CATALYST_IN_FEED.v(), "Yes")) kt::polysets::CatalystPortSets(a, *this, IN_F, 121);
    // Without polymer the outlets take the feed's catalyst sets at most, and both returns skip the
    // polymer product sets and properties.
    if (Is(POLYMER_IN_FEED.v(), "No")) {
        if (!Is(CATALYST_IN_FEED.v(), "Yes")) return;
        // The counter runs on across the ports: 124 to 126 go to the product and 127 to 129 to the
        // leg, ending just below the 130 used for polymer. A further set in the loop would collide
        // with that range.
        int ordinal = 124;
        for (auto* port : {&OUT_P, &OUT_LEG}) {
            a.set(ordinal++, port->CATATTS, CATATTS.v());
            a.set(ordinal++, port->SITES, SITES.v());
            a.set(ordinal++, port->CATSITEATTS, CATSITEATTS.v());
        }
        return;
    }
    // Both outlets get the same product sets because splitting divides the flow between them.
    // Their ordinals start nine apart, at 130 and 139, and the properties follow at 148.
    kt::polysets::ProductSets(a, *this, OUT_P, 130);
    kt::polysets::ProductSets(a, *this, OUT_LEG, 139);
    kt::tee::PolymerProperties(a, *this, 148);
}

namespace {
// Adds the split fractions over the two outlets, so 0.3 for the leg and 0.7 for the product give
// 1.
double SplitSum(KT_TEESPLITTER& m)
{
    return kt::agg::Sigma(KT_StrSetValue(kOutlets), [&](const char* s) { return kt::agg::ValueOf(at(m.SF, s)); });
}
}  // namespace

// Three members return the same sum, so a change to SplitSum reaches all of them.
double KT_TEESPLITTER::Sigma222808008() { return SplitSum(*this); }
double KT_TEESPLITTER::Sigma222808704() { return SplitSum(*this); }
double KT_TEESPLITTER::Sigma222810184() { return SplitSum(*this); }
// The volume and fraction sums each appear twice under different members, and both copies forward
// to the helpers shared with the tee mixer.
double KT_TEESPLITTER::Sigma222837136() { return kt::tee::VolumeSum(*this); }
double KT_TEESPLITTER::Sigma222837856() { return kt::tee::FractionSum(*this); }
double KT_TEESPLITTER::Sigma222838904() { return kt::tee::VolumeSum(*this); }
double KT_TEESPLITTER::Sigma222839624() { return kt::tee::FractionSum(*this); }
KT_SetValue& KT_TEESPLITTER::UnionFn180385936()
{
    // The set is returned by reference and must outlive the call, so it comes from UnionResult,
    // keyed by this member, and is filled by SamplePointUnion.
    KT_SetValue& result = kt::agg::UnionResult<&KT_TEESPLITTER::UnionFn180385936>();
    return kt::polysets::SamplePointUnion(result, *this);
}
double KT_TEESPLITTER::Sigma222897856() { return kt::polysets::SitesSum(*this, POLSITE_IN, "SZMOM"); }
// The iterator's current segment narrows the sum to that segment, while the members on either side
// of this one pass no segment.
double KT_TEESPLITTER::Sigma222898520(KT_StringSetIter& g) { return kt::polysets::SitesSum(*this, POLSITESEG_IN, g.v(), "SSFLOW"); }
double KT_TEESPLITTER::Sigma222899232() { return kt::polysets::SitesSum(*this, POLSITE_IN, "SSMOM"); }
