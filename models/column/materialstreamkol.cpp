// Column stream: items, assignments, equations, aggregate members and exports.
#include "materialstreamkol.h"

#include "kt_aggregates.h"
#include "kt_procedures.h"

using namespace kt::op;

#define KT_CLASS KT_MATERIALSTREAMKOL
#define KT_BASE KT_GENERICSTREAM
#define KT_ITEMS "materialstreamkol.def"
#define KT_TYPE_ID "Model MATERIALSTREAMKOL\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(MATERIALSTREAMKOL, KT_MATERIALSTREAMKOL)
KT_DEFINE_WRAPPERS(KT_MATERIALSTREAMKOL)

// The stream's state is kept in the results.
void KT_MATERIALSTREAMKOL::Assignments(kt::Assigner& a)
{
    a.set(1, F.RECORD(), true);
    a.set(2, FM.RECORD(), true);
    a.set(3, T.RECORD(), true);
    a.set(4, P.RECORD(), true);
    a.each(ComponentList(), [&](const char* i) {
        // A component with no element in ZN is skipped, so the lookup has to be tested before
        // RECORD is reached.
        if (auto* z = kt::at(ZN, i)) a.set(5, z->RECORD(), true);
    });
    a.each(ComponentList(), [&](const char* i) {
        if (auto* z = kt::at(ZMN, i)) a.set(6, z->RECORD(), true);
    });
}

template <class Pass>
void KT_MATERIALSTREAMKOL::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::Over;
    auto& comps = ComponentList();
    // A flow is held to its specified value when the user fixes it or a signal feeds it.
    auto given = [&](auto& flow) { return x.read(flow.SPEC()) == KT_SpecType{4} || bool(x.read(flow.ISCONNECTED())); };
    // All the equations form one statement behind this test: a stream with neither its inlet nor
    // its outlet connected states none of them.
    x.stmt([&] {
        if (!(x.read(IN_F.ISCONNECTED()) || x.read(OUT_P.ISCONNECTED()))) return;
        kt::call<KTProc_PMOLWEIGHTS>(x, "KT_Eqn1", 202615288, 1, [&](auto& a) {
            a.vector(Over(comps), [&](const char* i) { return at(MWC, i); });
        });
        auto inZ = [&](const char* i) { return at(IN_F.Z, i); };
        // MW is the sum of weight times fraction over the components both lists hold, plus 75 for
        // each unit the inlet fractions fall short of one. Fractions summing to 0.98 add 75 * 0.02
        // = 1.5, and all-zero fractions give 75 instead of a zero weight; a sum above one adds
        // nothing.
        x.eq("KT_Eqn2",
             Minus(MW, Plus(Sigma(Both(comps, IN_F.ComponentList()),
                                  [&](const char* i) { return Times(at(MWC, i), inZ(i)); }),
                            Times(75.0, Max(Minus(1, Sigma(Over(IN_F.ComponentList()), inZ)), 0)))));
        x.eq("KT_Eqn3", Minus(FM, Times(F, MW)));
        x.eq("KT_Eqn4", Minus(1.0, Times(RHO, IN_F.V)));
        x.eq("KT_Eqn5", Minus(RHOM, Times(RHO, MW)));
        // A given FR is tested first, so it decides when FMR is given too. FR is then the
        // requested flow and IN_F.AV scales it: 100 at an AV of 0.5 makes F 50, while FMR just
        // reports FM. Every branch states two equations, which keeps the count the same whichever
        // flow is given.
        if (given(FR)) {
            x.eq("KT_Eqn6", Minus(Times(FR, IN_F.AV), F));
            x.eq("KT_Eqn7", Minus(FMR, FM));
        } else if (given(FMR)) {
            x.eq("KT_Eqn8", Minus(Times(FMR, IN_F.AV), FM));
            x.eq("KT_Eqn9", Minus(FR, F));
        } else {
            x.eq("KT_Eqn10", Minus(FMR, FM));
            x.eq("KT_Eqn11", Minus(FR, F));
        }
        x.eq("KT_Eqn12", Minus(OUT_P.F, F));
        x.each(Both(OUT_P.ComponentList(), comps),
               [&](const char* i) { x.eq("KT_Eqn13", Minus(at(OUT_P.Z, i), at(ZN, i))); });
        x.eq("KT_Eqn14", Minus(OUT_P.P, P));
        x.eq("KT_Eqn15", Minus(OUT_P.T, T));
        // Mass fractions are scaled by the sum of ZN, so both sets add up to nearly the same
        // total. With ZN of 0.5 each and weights 20 and 60, ZMN is 10/40 = 0.25 and 30/40 = 0.75.
        // The 1e-05 keeps the factor on ZMN above zero when all ZN are zero.
        x.each(Over(comps), [&](const char* i) {
            x.eq("KT_Eqn16",
                 Minus(Times(at(ZMN, i),
                             Plus(1e-05, Sigma(Over(comps), [&](const char* j) { return Times(at(MWC, j), at(ZN, j)); }))),
                       Times(Times(Sigma(Over(comps), [&](const char* j) { return at(ZN, j); }), at(ZN, i)), at(MWC, i))));
        });
        // The outlet repeats the inlet. As F, T, P and ZN are tied to the outlet above, they take
        // the inlet's values through these equations.
        x.eq("KT_Eqn17", Minus(OUT_P.F, IN_F.F));
        x.eq("KT_Eqn18", Minus(OUT_P.T, IN_F.T));
        x.eq("KT_Eqn19", Minus(OUT_P.P, IN_F.P));
        x.each(Both(OUT_P.ComponentList(), IN_F.ComponentList()),
               [&](const char* i) { x.eq("KT_Eqn20", Minus(at(OUT_P.Z, i), inZ(i))); });
        x.eq("KT_Eqn21", Minus(OUT_P.H, IN_F.H));
        x.eq("KT_Eqn22", Minus(OUT_P.V, IN_F.V));
        x.eq("KT_Eqn23", Minus(OUT_P.AV, IN_F.AV));
    });
}

namespace {
using kt::agg::ValueOf;
}

// Numeric twin of the weight sum in KT_Eqn2. The intersection is made on a local set, which leaves
// the component list as it was.
double KT_MATERIALSTREAMKOL::Sigma202615784()
{
    KT_StrSetValue both(ComponentList().v());
    both *= IN_F.ComponentList().v();
    return kt::agg::Sigma(both, [&](const char* j) { return ValueOf(kt::at(MWC, j)) * ValueOf(kt::at(IN_F.Z, j)); });
}
double KT_MATERIALSTREAMKOL::Sigma202456264()
{
    return kt::agg::Sigma(IN_F.ComponentList().v(), [&](const char* j) { return ValueOf(kt::at(IN_F.Z, j)); });
}
// The iterator goes unused because this sum in KT_Eqn16 is the same for every component the
// equation is stated for.
double KT_MATERIALSTREAMKOL::Sigma202462216(KT_StringSetIter&)
{
    return kt::agg::Sigma(ComponentList().v(),
                          [&](const char* j) { return ValueOf(kt::at(MWC, j)) * ValueOf(kt::at(ZN, j)); });
}
double KT_MATERIALSTREAMKOL::Sigma202463016(KT_StringSetIter&)
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* j) { return ValueOf(kt::at(ZN, j)); });
}
