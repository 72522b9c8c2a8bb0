/*
 * Carries a stream's flow, state, composition and polymer and catalyst attributes between models.
 * The port, its array form and its multiport forms are instantiated here; Assignments specifies
 * the port's values while EquationSection stays empty. The attribute arrays are walked over the
 * port's own sets, so those sets decide how many elements are specified.
 */
#include "materialportrp_si.h"

KT_STRING_OPTION_IMPL(KT_DYNEXPORTPARAM, "MoleFractionPort", "Ignore\"MoleFractionPort\"PolymerPort\"UnknownPort\"")
KT_DEFINE_WRAPPERS(KT_DYNEXPORTPARAM)

#define KT_CLASS KT_MATERIALPORTRP_SI
#define KT_BASE KT_GENERICPORT
#define KT_ITEMS "materialportrp_si.def"
#define KT_TYPE_ID "Port MATERIALPORTRP_SI\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_WRAPPERS(KT_MATERIALPORTRP_SI)
template class KT_ARRAY_S<KT_MATERIALPORTRP_SI, KT_MATERIALPORTRP_SI>;
KT_DEFINE_WRAPPERS(KT_ARRAY_S<KT_MATERIALPORTRP_SI, KT_MATERIALPORTRP_SI>)

template class KT_MULTIPORT<KT_MATERIALPORTRP_SI>;
KT_DEFINE_MULTIPORT(KT_KT_MIMATERIALPORTRP_SI, KT_MATERIALPORTRP_SI)
KT_DEFINE_MULTIPORT(KT_KT_MOMATERIALPORTRP_SI, KT_MATERIALPORTRP_SI)
KT_DEFINE_MULTIPORT(KT_KT_MIOMATERIALPORTRP_SI, KT_MATERIALPORTRP_SI)

// Every value of the port is specified: the declaring model's equations or the flowsheet's
// connection determine it, never the port itself.
void KT_MATERIALPORTRP_SI::Assignments(kt::Assigner& a)
{
    a.set(1, EXPORTAS, "MoleFractionPort");
    a.spec(2, F, 4);
    a.spec(3, T, 4);
    a.spec(4, P, 4);
    a.spec(5, H, 4);
    a.spec(6, V, 4);
    a.each(ComponentList(), [&](const char* c) { a.spec(7, kt::at(Z, c), 4); });
    a.each(ATTS, [&](const char* t) { a.spec(8, kt::at(POLSCALAR, t), 4); });
    // POLSEG takes the segment first and the attribute second; with two segments and three
    // attributes, ordinal 9 covers six elements.
    a.each(SEGMENTS, [&](const char* s) {
        a.each(SEGATTS, [&](const char* t) { a.spec(9, kt::at(POLSEG, s, t), 4); });
    });
    a.each(SITES, [&](int k) {
        a.each(SITEATTS, [&](const char* t) { a.spec(10, kt::at(POLSITE, k, t), 4); });
    });
    // Segment comes before site in POLSITESEG, while POLSITE starts with the site, so the index
    // order cannot be copied from the loop above.
    a.each(SEGMENTS, [&](const char* s) {
        a.each(SITES, [&](int k) {
            a.each(SITESEGATTS, [&](const char* t) { a.spec(11, kt::at(POLSITESEG, s, k, t), 4); });
        });
    });
    a.each(CATATTS, [&](const char* t) { a.spec(12, kt::at(CATSCALAR, t), 4); });
    a.each(SITES, [&](int k) {
        a.each(CATSITEATTS, [&](const char* t) { a.spec(13, kt::at(CATSITE, k, t), 4); });
    });
}

template <class X>
void KT_MATERIALPORTRP_SI::EquationSection(X&)
{
}
