/*
 * Converts the fittings of a pipe into one equivalent length. EquationSection states a base length
 * from the diameter, multiplies it by the fitting counts, applies factors that depend on how the
 * fittings are joined, and adds the results to L as XLENGTH. The joint type is read once, ahead of
 * the statements, so it decides which equations are built instead of entering them as a variable.
 */
#include "pipefittings.h"

using namespace kt::op;

#define KT_CLASS KT_PIPEFITTINGS
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipefittings.def"
#define KT_TYPE_ID "Model PIPEFITTINGS\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PIPEFITTINGS, KT_PIPEFITTINGS)
KT_DEFINE_WRAPPERS(KT_PIPEFITTINGS)

void KT_PIPEFITTINGS::Assignments(kt::Assigner& a) { a.set(1, L.VALUE(), 0); }

template <class Pass>
void KT_PIPEFITTINGS::EquationSection(Pass& x)
{
    using kt::Is;
    auto* connect = kt::ptr(FITCONNECT);
    if (!connect) return x.fail();
    const char* how = x.read(*connect);

    // One fitting's length grows with the diameter; the counts and the connection factors
    // scale it.
    x.stmt([&] { x.eq("ini_length", Equals(XLIN, Times(2.4051, Times(Plus(1.0, Times(39.372, DIAM)), Power(DIAM, 0.1975))))); });
    x.stmt([&] { x.eq("ini_elbow_len", Equals(XELBI, Times(XLIN, ELBOWNO))); });
    x.stmt([&] { x.eq("ini_strtee_len", Equals(XSTRTEEI, Times(XLIN, STRTEENO))); });
    x.stmt([&] { x.eq("ini_brchtee_len", Equals(XBRHTEEI, Times(XLIN, BRCHTEENO))); });
    x.stmt([&] { x.eq("gateval_len", Equals(XGATE, Times(0.1, Times(XLIN, GATVALNO)))); });
    x.stmt([&] { x.eq("Butterval_len", Equals(XBUTT, Times(0.8, Times(XLIN, BUTVALNO)))); });
    x.stmt([&] {
        auto factors = [&](double elbow, double straight, double branch) {
            x.eq("elbow_len", Equals(XELBO, Times(elbow, XELBI)));
            x.eq("strtee_len", Equals(XSTRTEEO, Times(straight, XSTRTEEI)));
            x.eq("brchtee_len", Equals(XBRHTEEO, Times(branch, XBRHTEEI)));
        };
        // With XLIN 2 and three elbows XELBI is 6; a screwed joint then gives XELBO = 0.45 * 6 =
        // 2.7, a flanged or welded one 0.18 * 6 = 1.08.
        if (Is(how, "Flanged-Welded")) factors(0.18, 0.1, 0.45);
        else if (Is(how, "Screwed")) factors(0.45, 0.15, 0.7);
    });
    // LDIAM is a length counted in diameters: 30 with DIAM 0.1 adds 3.
    x.stmt([&] { x.eq("miscld_len", Equals(XOTHER, Times(DIAM, LDIAM))); });
    x.stmt([&] {
        x.eq("equiv_len", Equals(XLENGTH, Plus(Plus(L, XELBO), Plus(Plus(XSTRTEEO, XBRHTEEO),
                                                                     Plus(Plus(XGATE, XBUTT), XOTHER)))));
    });
}
