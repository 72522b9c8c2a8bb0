/*
 * Supplies the index-set, assignment and equation code that the two plug-in models forward to, as
 * templates over the model M. PlugInIndexSets sizes the child arrays from the option texts, and
 * PlugInAssignments then splits Z and hands the reaction-set names to the children that exist.
 * PlugInBranch writes the rate equations through a pass: a procedure call when the method is
 * "Procedure", otherwise links to FR(1) or ZN(1). The child tests and the branch compare the same
 * texts, so a new text has to be added to both.
 */
#pragma once
// What the two polymer kinetics plug-ins share: the conditional children, their bindings and the
// branch that obtains the rates from a rate procedure or from the child.
#include "freeradical_gel.h"
#include "kt_expr.h"
#include "kt_passes.h"
#include "vornel_procedures.h"

namespace kt::polymer {

// An option's text matched case-blind, the literal first; an unlinked option matches nothing.
inline bool Matches(const char* literal, const char* text) { return text && XRValue::CompareCI(literal, text) == 0; }

// Null for an unlinked option, which Matches turns into false, so such an option creates no child.
template <class M>
const char* OptionText(M& m, auto& option)
{
    auto* o = ptr(option);
    return o ? static_cast<const char*>(o->v()) : nullptr;
}

// Both options must match. Only case is ignored, so the spelling and the space in the literal have
// to agree with the option's text.
template <class M>
bool ZieglerNattaChild(M& m)
{
    return Matches("Zeigler Natta", OptionText(m, m.POLKINETICS)) && Matches("Equation", OptionText(m, m.POLMETHOD));
}

template <class M>
bool FreeRadicalChild(M& m)
{
    return Matches("Free-Radical", OptionText(m, m.POLKINETICS)) && Matches("Equation", OptionText(m, m.POLMETHOD));
}

template <class M>
void PlugInIndexSets(M& m, Assigner& a, int pass)
{
    // The index set holds at most the one index, 1, which is the element PlugInBranch later asks
    // for.
    a.indexSet(1, m.KT_ZN_SET1, OneIf(ZieglerNattaChild(m)), pass);
    a.indexSet(2, m.KT_FR_SET1, OneIf(FreeRadicalChild(m)), pass);
}

template <class M>
void PlugInAssignments(M& m, Assigner& a)
{
    a.evenSplit(3, m.ComponentList(), m.Z);
    // Runs over the same condition that sized the array. A child that is not there yet is passed
    // over instead of dereferenced.
    a.each(OneIf(ZieglerNattaChild(m)), [&](int i) {
        if (auto* child = at(m.ZN, i)) BindStructure(a, 4, child->ZN, m.OPENZN);
    });
    a.each(OneIf(FreeRadicalChild(m)), [&](int i) {
        if (auto* child = at(m.FR, i)) BindStructure(a, 5, child->FR, m.OPENFR);
    });
}

// The call identifiers of the four procedure statements, which differ between the two forms.
struct CallIds {
    // Filled by position from a braced list, so the order matters: the members serve KT_Eqn2,
    // KT_Eqn3, KT_Eqn4 and KT_Eqn5 in turn.
    int sitesFree, catalystAttributes, sitesOnly, molWeight;
};

template <class Pass, class M>
void PlugInBranch(Pass& x, M& m, const CallIds& ids)
{
    using namespace kt::op;
    auto* method = ptr(m.POLMETHOD);
    auto* kinetics = ptr(m.POLKINETICS);
    // Both options are dereferenced below, so a missing one ends the pass here with their names.
    if (!method || !kinetics) return x.fail(&m, "POLMETHOD, POLKINETICS");
    auto comps = Over(m.ComponentList());
    auto z = [&](const char* c) { return at(m.Z, c); };
    auto ri = [&](const char* c) { return at(m.RI, c); };
    auto reactions = [&](auto r) { return at(m.REACTIONS, r.value); };
    // Makes an accessor for one array, site first and attribute second. It captures the model's
    // own array by reference, so outputs reach the model and not a copy.
    auto siteAttr = [](auto& array) { return [&array](auto n, const char* s) { return at(array, n.value, s); }; };
    auto siteSeg = [](auto& array) {
        // The index order is segment, site, attribute, the same as the order of the sets given to
        // array3 below.
        return [&array](const char* s, auto n, const char* a) { return at(array, s, n.value, a); };
    };
    auto named = [](auto& array) { return [&array](const char* a) { return at(array, a); }; };
    auto pair = [](auto& array) { return [&array](const char* s, const char* a) { return at(array, s, a); }; };
    // The site-bearing arguments of the catalyst calls, inputs or outputs, in their order.
    auto sites = [&](auto& a, auto& site, auto& siteSegment) {
        a.matrix(Over(m.SITES), Over(m.SITEATTS), siteAttr(site));
        a.array3(Over(m.SEGMENTS), Over(m.SITES), Over(m.SITESEGATTS), siteSeg(siteSegment));
    };
    if (Matches("Procedure", x.read(*method))) {
        auto* sitesSet = ptr(m.SITES);
        auto* catAtts = ptr(m.CATATTS);
        // Both sets are required before either is compared, so a missing CATATTS fails the pass
        // even where SITES alone would settle the choice.
        if (!sitesSet || !catAtts) return x.fail(&m, "SITES, CATATTS");
        // SITES is tested first. If it equals KT_SetValue(8), the call without site arguments is
        // used and CATATTS is not consulted. Otherwise CATATTS decides whether the catalyst
        // scalars are passed (KT_Eqn3) or left out (KT_Eqn4).
        if (x.read(*sitesSet) == KT_SetValue(8)) {
            // Arguments go by position: state and attributes first, then reactions, component
            // rates and attribute rates. Each rate array has the shape of its input, as RSEG has
            // that of POLSEG.
            call<KTProc_PREACTIONP_MOL>(x, "KT_Eqn2", ids.sitesFree, 0, [&](auto& a) {
                a.ref(m.T);
                a.ref(m.P);
                a.vector(comps, z);
                a.vector(Over(m.ATTS), named(m.POLSCALAR));
                a.matrix(Over(m.SEGMENTS), Over(m.SEGATTS), pair(m.POLSEG));
                a.vector(Over(m.REACTIONSET), reactions);
                a.vector(comps, ri);
                a.vector(Over(m.ATTS), named(m.RSCALAR));
                a.matrix(Over(m.SEGMENTS), Over(m.SEGATTS), pair(m.RSEG));
            });
        } else if (x.read(*catAtts) != KT_SetValue(8)) {
            call<KTProc_PREACTIONPZN_MOL>(x, "KT_Eqn3", ids.catalystAttributes, 0, [&](auto& a) {
                a.ref(m.T);
                a.ref(m.P);
                a.vector(comps, z);
                sites(a, m.POLSITE, m.POLSITESEG);
                a.vector(Over(m.CATATTS), named(m.CATSCALAR));
                a.matrix(Over(m.SITES), Over(m.CATSITEATTS), siteAttr(m.CATSITE));
                a.vector(Over(m.REACTIONSET), reactions);
                a.vector(comps, ri);
                sites(a, m.RSITE, m.RSITESEG);
                a.vector(Over(m.CATATTS), named(m.RCATSCALAR));
                a.matrix(Over(m.SITES), Over(m.CATSITEATTS), siteAttr(m.RCATSITE));
            });
        } else {
            // The list of KT_Eqn3 without CATSCALAR and RCATSCALAR; the per-site catalyst arrays
            // stay in both directions.
            call<KTProc_PREACTIONPIO_MOL>(x, "KT_Eqn4", ids.sitesOnly, 0, [&](auto& a) {
                a.ref(m.T);
                a.ref(m.P);
                a.vector(comps, z);
                sites(a, m.POLSITE, m.POLSITESEG);
                a.matrix(Over(m.SITES), Over(m.CATSITEATTS), siteAttr(m.CATSITE));
                a.vector(Over(m.REACTIONSET), reactions);
                a.vector(comps, ri);
                sites(a, m.RSITE, m.RSITESEG);
                a.matrix(Over(m.SITES), Over(m.CATSITEATTS), siteAttr(m.RCATSITE));
            });
        }
    } else if (Matches("Free-Radical", x.read(*kinetics))) {
        // A child the options never created (a method or kinetics text the plug-in does not
        // compare) fails the pass, naming it.
        auto* fr = at(m.FR, 1);
        if (!fr) return x.fail(&m, "FR(1)");
        // Ties MW to the composition; KT_Eqn6 below needs it to convert the polymer fraction.
        call<KTProc_PMOLWEIGHT>(x, "KT_Eqn5", ids.molWeight, 0, [&](auto& a) {
            a.vector(comps, z);
            a.ref(m.MW);
        });
        // Rescales the polymer fraction from segment weight to MW. With z 0.4, MWS 50 and MW 1000,
        // XP is 0.4 * 50 / 1000 = 0.02. The product form needs no division by MW.
        x.each(Over(m.POLYMER), [&](const char* i) {
            x.eq("KT_Eqn6", Equals(Times(fr->XP, m.MW), Times(z(i), at(m.MWS, i))));
        });
        x.each(Both(fr->ComponentList(), m.ComponentList()),
               [&](const char* i) { x.eq("KT_Eqn7", Equals(at(fr->X, i), z(i))); });
        x.eq("KT_Eqn8", Equals(fr->RHOL, m.RHOL));
    } else {
        // Reached by every kinetics text other than "Free-Radical", so the null test also catches
        // texts for which no child was made.
        auto* zn = at(m.ZN, 1);
        if (!zn) return x.fail(&m, "ZN(1)");
        x.each(Both(zn->ComponentList(), m.ComponentList()),
               [&](const char* i) { x.eq("KT_Eqn9", Equals(at(zn->X, i), z(i))); });
        x.eq("KT_Eqn10", Equals(zn->RHOL, m.RHOL));
        // The child's arrays carry the catalyst as an extra first index that the plug-in's lack,
        // so each site and attribute is linked once per catalyst, inputs before rates.
        x.nest(
            [&](auto s, const char* a) {
                x.each(Over(m.CATALYST), [&](const char* c) {
                    x.eq("KT_Eqn11", Equals(at(m.CATSITE, s.value, a), at(zn->CATSITE, c, s.value, a)));
                });
                x.each(Over(m.CATALYST), [&](const char* c) {
                    x.eq("KT_Eqn12", Equals(at(m.RCATSITE, s.value, a), at(zn->RCATSITE, c, s.value, a)));
                });
            },
            Over(m.SITES), Over(m.CATSITEATTS));
        x.each(Over(m.CATATTS), [&](const char* a) {
            x.each(Over(m.CATALYST),
                   [&](const char* c) { x.eq("KT_Eqn13", Equals(at(m.CATSCALAR, a), at(zn->CATSCALAR, c, a))); });
            x.each(Over(m.CATALYST),
                   [&](const char* c) { x.eq("KT_Eqn14", Equals(at(m.RCATSCALAR, a), at(zn->RCATSCALAR, c, a))); });
        });
    }
}

}  // namespace kt::polymer
