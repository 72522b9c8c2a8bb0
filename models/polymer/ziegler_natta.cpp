/*
 * Sets up the index sets and starting values of the kinetics model. IndexSets sizes the scale
 * array from the attribute selections and gives each rate constant its own code as first index.
 * Assignments copies the component list's options into the model, derives the site, segment and
 * attribute sets from them, and then fills the arrays that run over those sets, so its order
 * matters. Monomers, catalysts and segment data come from the reaction set that ZN refers to;
 * without one, the loops over monomers or catalysts have nothing to visit.
 */
#include "ziegler_natta.h"

using namespace kt::polymer;
using kt::at;

// These four macros parametrise the included class body, so they must stand before the include.
#define KT_CLASS KT_ZIEGLERNATTA4
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "ziegler_natta.def"
#define KT_TYPE_ID "Model ZIEGLERNATTA4\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(ZIEGLERNATTA4, KT_ZIEGLERNATTA4)
KT_DEFINE_WRAPPERS(KT_ZIEGLERNATTA4)
KT_DEFINE_ELEMENT_ARRAY(KT_ZIEGLERNATTA4)

KT_STRINGSET& KT_ZIEGLERNATTA4::ZNSet(KT_STRINGSET KT_ZNGLOBAL::*member)
{
    // One object shared by every call that finds no reaction set. Callers must only read it, since
    // anything written here would show up in later calls.
    static KT_STRINGSET none(false);
    KT_ZNGLOBAL* zn = kt::ptr(ZN);
    return zn ? zn->*member : none;
}

void KT_ZIEGLERNATTA4::IndexSets(kt::Assigner& a, int pass)
{
    // Built in a copy, so POLYATTSEL itself keeps its value. A scale element exists only for a key
    // that one of the two selections holds.
    KT_StrSetValue scaled(POLYATTSEL.v());
    scaled += CATATTSEL.v();
    a.indexSet(22, KT_POLSCALES_SET1, scaled, pass);
    // Each rate constant's first index is its type's code alone, whatever the reaction set holds.
    a.indexSet(23, KT_K_SSA_SET1, KT_StrSetValue("SSA\""), pass);
    // Numbers 23 to 50 give one index set to each of the 28 reaction types.
    a.indexSet(24, KT_K_SAC_SET1, KT_StrSetValue("SAC\""), pass);
    a.indexSet(25, KT_K_SAE_SET1, KT_StrSetValue("SAE\""), pass);
    a.indexSet(26, KT_K_SAH_SET1, KT_StrSetValue("SAH\""), pass);
    a.indexSet(27, KT_K_SAM_SET1, KT_StrSetValue("SAM\""), pass);
    a.indexSet(28, KT_K_CI_SET1, KT_StrSetValue("CI\""), pass);
    a.indexSet(29, KT_K_CP_SET1, KT_StrSetValue("CP\""), pass);
    a.indexSet(30, KT_K_CTM_SET1, KT_StrSetValue("CTM\""), pass);
    a.indexSet(31, KT_K_CTA_SET1, KT_StrSetValue("CTA\""), pass);
    a.indexSet(32, KT_K_CTS_SET1, KT_StrSetValue("CTS\""), pass);
    a.indexSet(33, KT_K_CTC_SET1, KT_StrSetValue("CTC\""), pass);
    a.indexSet(34, KT_K_CTH_SET1, KT_StrSetValue("CTH\""), pass);
    a.indexSet(35, KT_K_CTE_SET1, KT_StrSetValue("CTE\""), pass);
    a.indexSet(36, KT_K_SCT_SET1, KT_StrSetValue("SCT\""), pass);
    a.indexSet(37, KT_K_SDP_SET1, KT_StrSetValue("SDP\""), pass);
    a.indexSet(38, KT_K_SDC_SET1, KT_StrSetValue("SDC\""), pass);
    a.indexSet(39, KT_K_SDM_SET1, KT_StrSetValue("SDM\""), pass);
    a.indexSet(40, KT_K_SDE_SET1, KT_StrSetValue("SDE\""), pass);
    a.indexSet(41, KT_K_SDH_SET1, KT_StrSetValue("SDH\""), pass);
    a.indexSet(42, KT_K_SSD_SET1, KT_StrSetValue("SSD\""), pass);
    a.indexSet(43, KT_K_CCP_SET1, KT_StrSetValue("CCP\""), pass);
    a.indexSet(44, KT_K_SIH_SET1, KT_StrSetValue("SIH\""), pass);
    a.indexSet(45, KT_K_SRH_SET1, KT_StrSetValue("SRH\""), pass);
    a.indexSet(46, KT_K_SIP_SET1, KT_StrSetValue("SIP\""), pass);
    a.indexSet(47, KT_K_SRP_SET1, KT_StrSetValue("SRP\""), pass);
    a.indexSet(48, KT_K_TDB_SET1, KT_StrSetValue("TDB\""), pass);
    a.indexSet(49, KT_K_ATA_SET1, KT_StrSetValue("ATA\""), pass);
    a.indexSet(50, KT_K_ACC_SET1, KT_StrSetValue("ACC\""), pass);
}

namespace {

// The selected attributes that a simulation-wide attribute set holds, as the intersection gives them.
XRValue Selected(KT_STRINGSET& selection, KT_STRINGSET* all)
{
    // Works on a copy, leaving the selection whole for the next intersection. A selection {A, B,
    // C} with a global set {B, C, D} gives {B, C}; a null set gives the selection unchanged.
    KT_StrSetValue s(selection.v());
    if (all) s *= all->v();
    return s;
}

}  // namespace

void KT_ZIEGLERNATTA4::Assignments(kt::Assigner& a)
{
    // Each option is optional: one that is absent leaves its variable at the value it already has.
    auto options = ComponentList().Options();
    if (auto* o = options("SITES")) a.set(51, NSITES, ValueAsInteger(o->v()));
    // Follows NSITES because it is derived from it: 3 sites give the set 1 to 3, over which the
    // site loops below run.
    a.set(52, SITES, KT_IntSetValue(1, NSITES.v()));
    if (auto* o = options("POLYMER")) a.set(53, POLYMER, o->v());
    if (auto* o = options("SEGMENTS")) a.set(54, SEGMENTS, o->v());
    if (auto* o = options("POLY-ATT")) a.set(55, POLYATTSEL, o->v());
    if (auto* o = options("CATA-ATT")) a.set(56, CATATTSEL, o->v());
    KT_ZNGLOBAL* zn = kt::ptr(ZN);
    if (zn) {
        // Leaves the segments that are neither in TDBSEG nor a monomer's own. From {R1, R2, R3},
        // with TDBSEG {R2} and monomer segment R1, SEGLIST becomes {R3}.
        KT_StrSetValue segments(SEGMENTS.v());
        segments -= zn->TDBSEG.v();
        segments -= UnionFn129721736();
        a.set(57, SEGLIST, static_cast<const XRValue&>(segments));
    }
    // An intersection with a global the simulation lacks is skipped, as an assignment to it would be.
    if (auto* g = kt::ptr(SITEATTSET)) a.set(58, SITEATTS, Selected(POLYATTSEL, g));
    if (auto* g = kt::ptr(SITESEGATTSET)) a.set(59, SITESEGATTS, Selected(POLYATTSEL, g));
    if (auto* g = kt::ptr(CATATTSET)) a.set(60, CATATTS, Selected(CATATTSEL, g));
    if (auto* g = kt::ptr(CATSITEATTSET)) a.set(61, CATSITEATTS, Selected(CATATTSEL, g));
    // Every key is tried; one that is not selected has no element, and the miss is journalled.
    const struct {
        // Pairs a POLSCALES key with the member that refers to the global scale for it.
        const char* key;
        KT_Global<KT_REALPARAMETER> KT_ZIEGLERNATTA4::*scale;
    } scales[] = {{"SZMOM", &KT_ZIEGLERNATTA4::ZMOM_SCALE},      {"SSFLOW", &KT_ZIEGLERNATTA4::SFLOW_SCALE},
                  {"SSMOM", &KT_ZIEGLERNATTA4::SMOM_SCALE},      {"STMOM", &KT_ZIEGLERNATTA4::TMOM_SCALE},
                  {"SLCB", &KT_ZIEGLERNATTA4::LCB_SCALE},        {"SSCB", &KT_ZIEGLERNATTA4::SCB_SCALE},
                  {"LSSFLOW", &KT_ZIEGLERNATTA4::LSFLOW_SCALE},  {"LSEFLOW", &KT_ZIEGLERNATTA4::LEFLOW_SCALE},
                  {"LSSMOM", &KT_ZIEGLERNATTA4::LSMOM_SCALE},    {"SATFLOW", &KT_ZIEGLERNATTA4::SATFLOW_SCALE},
                  {"CPSFLOW", &KT_ZIEGLERNATTA4::CPSFLOW_SCALE}, {"CDSFLOW", &KT_ZIEGLERNATTA4::CDSFLOW_SCALE},
                  {"CVSFLOW", &KT_ZIEGLERNATTA4::CVSFLOW_SCALE}, {"CISFLOW", &KT_ZIEGLERNATTA4::CISFLOW_SCALE}};
    int ordinal = 62;
    for (const auto& s : scales) {
        auto* g = kt::ptr(this->*s.scale);
        if (g) a.set(ordinal, at(POLSCALES, s.key), g->v());
        // Advances even when the global is missing, so every scale keeps its number: the 14 rows
        // take 62 to 75 and SATFLOW, the tenth, is 71 in all cases.
        ++ordinal;
    }
    a.set(76, RMIN, 1e-05);
    // Passes a missing element on as a null pointer, so that SCALE is not called on it.
    auto scale = [](auto* v) { return v ? &v->SCALE() : nullptr; };
    // Going through ZNSet lets the loops below run without a null test of their own.
    KT_STRINGSET& monomers = ZNSet(&KT_ZNGLOBAL::MONSET);
    KT_STRINGSET& catalysts = ZNSet(&KT_ZNGLOBAL::CATSET);
    const struct {
        // Each row uses two numbers, this one for the values and the next for the scales: 77 and
        // 78 for MU0, 79 and 80 for MU1.
        int ordinal;
        KT_ARRAY_SI<KT_POS_LARGE, KT_POS_LARGE> KT_ZIEGLERNATTA4::*array;
        double value;
    } moments[] = {{77, &KT_ZIEGLERNATTA4::MU0, 1e-06}, {79, &KT_ZIEGLERNATTA4::MU1, 0.001}};
    for (const auto& m : moments) {
        Nest([&](const char* i, int s) { a.set(m.ordinal, at(this->*m.array, i, s), m.value); }, monomers, SITES);
        Nest([&](const char* i, int s) { a.set(m.ordinal + 1, scale(at(this->*m.array, i, s)), m.value); }, monomers,
             SITES);
    }
    // From here on a variable's starting value is followed by a scale of the same size, in a loop
    // of its own because each has its own number.
    a.each(catalysts, [&](const char* c) { a.set(81, at(CPS, c), 1e-06); });
    a.each(catalysts, [&](const char* c) { a.set(82, scale(at(CPS, c)), 1e-06); });
    Nest([&](const char* c, int s) { a.set(83, at(CVS, c, s), 1e-06); }, catalysts, SITES);
    Nest([&](const char* c, int s) { a.set(84, scale(at(CVS, c, s)), 1e-06); }, catalysts, SITES);
    // The fractions start at 0 and get no scale, unlike the site quantities around them.
    Nest([&](const char* c, int s) { a.set(85, at(FRACCVS, c, s), 0); }, catalysts, SITES);
    a.each(SITES, [&](int s) { a.set(86, at(SUMCVS, s), 1e-06); });
    a.each(SITES, [&](int s) { a.set(87, scale(at(SUMCVS, s)), 1e-06); });
    a.each(SITES, [&](int s) { a.set(88, at(CAS, s), 1e-06); });
    a.each(SITES, [&](int s) { a.set(89, scale(at(CAS, s)), 1e-06); });
    Nest([&](const char* c, int s) { a.set(90, at(CIS, c, s), 1e-06); }, catalysts, SITES);
    Nest([&](const char* c, int s) { a.set(91, scale(at(CIS, c, s)), 1e-06); }, catalysts, SITES);
    Nest([&](const char* c, int s) { a.set(92, at(FRACCIS, c, s), 0); }, catalysts, SITES);
    a.each(SITES, [&](int s) { a.set(93, at(SUMCIS, s), 1e-06); });
    a.each(SITES, [&](int s) { a.set(94, scale(at(SUMCIS, s)), 1e-06); });
    a.each(catalysts, [&](const char* c) { a.set(95, at(CDS, c), 1e-06); });
    a.each(catalysts, [&](const char* c) { a.set(96, scale(at(CDS, c)), 1e-06); });
    Nest([&](const char* m, int s) { a.set(97, at(FEG, m, s), 0); }, monomers, SITES);
    // The spec is set whether or not the global exists; the value is taken only from a linked
    // global.
    a.spec(98, MAX_SITES, 4);
    if (auto* g = kt::ptr(GLOBALMAX_SITES)) a.set(99, MAX_SITES, g->v());
    a.each(SITES, [&](int s) { a.set(100, at(TAU, s), 0.0001); });
    a.each(SITES, [&](int s) { a.set(101, scale(at(TAU, s)), 0.0001); });
    // In the units the reaction set's activation energies take.
    a.set(102, RGAS, 8.31439e-06);
}

// The monomers' segments, each once.
KT_SetValue& KT_ZIEGLERNATTA4::UnionFn129721736()
{
    KT_SetValue& result = kt::agg::UnionResult<&KT_ZIEGLERNATTA4::UnionFn129721736>();
    // Cleared before the test for a reaction set, so that its absence yields an empty set and not
    // the result of the previous call. The object is shared by all instances, so a caller has to
    // use it before the next call.
    result.Clear(0);
    KT_ZNGLOBAL* zn = kt::ptr(ZN);
    if (!zn) return result;
    // Counts the names added: Unite lets the first replace the contents and merges the rest. Two
    // monomers that both name R1 give {R1}. A monomer without a SEGMON element is left out.
    int n = 0;
    kt::EachUntilRefused<void(const char*)>(zn->MONSET.v(), [&](const char* m) {
        if (auto* segment = at(zn->SEGMON, m)) Unite(result, n, segment->v());
    });
    return result;
}
