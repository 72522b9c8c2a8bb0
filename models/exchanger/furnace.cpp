// Furnace: items, assignments, equations, aggregate members and exports.
#include "furnace.h"

#include "heat_duty.h"
#include "kt_aggregates.h"
#include "property_bindings.h"
#include "true_components.h"
#include "two_liquids.h"

using namespace kt::op;
using kt::at;
using kt::Is;

// The four KT_ macros here are the inputs of kt_class_impl.inc, so they have to be defined ahead
// of that include.
#define KT_CLASS KT_FURNACE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "furnace.def"
#define KT_TYPE_ID "Model FURNACE\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(FURNACE, KT_FURNACE)
KT_DEFINE_WRAPPERS(KT_FURNACE)

namespace {

// The flash that exists: the vapour-liquid one or the one with free water, by the valid phases.
bool TwoPhase(const char* phases) { return Is(phases, "Vapor-Liquid"); }
// Phases that match neither this test nor TwoPhase make both flash conditions false, and the
// equations also skip Eqn18, Eqn19 and Eqn22 to Eqn29.
bool FreeWater(const char* phases) { return Is(phases, "Vapor-Liquid-FreeWater"); }

// The equations and the numeric twins at the end both reach an inlet's members through this
// lookup, so a change here affects both.
KT_MATERIALPORT* Inlet(KT_FURNACE& m, const char* c) { return at((*m.IN_F).CONNECTION, c); }
KT_FLOW_MOL* Flow(KT_FURNACE& m, const char* c) { return kt::mem(Inlet(m, c), &KT_MATERIALPORT::F); }

// clang-format off
const kt::attach::Binding<KT_PROPS_FLASH2_EXT, KT_FURNACE> kFlash2[] = {
    KT_BIND("KT_Eqn1", MWL, MWL),
    KT_BIND("KT_Eqn2", RHOL, RHOL),
    KT_BIND_COMPS("KT_Eqn3", Z, Z, ComponentList()),
};
// Binds the weight and density of each of the two liquids, where kFlash2 binds MWL and RHOL. With
// free water, those two mixed values come from Eqn28 and Eqn27 instead.
const kt::attach::Binding<KT_PROPS_FLASH2W_EXT, KT_FURNACE> kFlash2W[] = {
    KT_BIND_COMPS("KT_Eqn4", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn5", MWL1, MWL1),
    KT_BIND("KT_Eqn6", MWL2, MWL2),
    KT_BIND("KT_Eqn7", RHOL1, RHOL1),
    KT_BIND("KT_Eqn8", RHOL2, RHOL2),
};
// clang-format on

}  // namespace

void KT_FURNACE::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads the phases itself: a set is known by its own statement's reads.
    a.indexSet(10, KT_PFLASH2_SET1, kt::OneIf(TwoPhase(VALIDPHASES.v())), pass);
    a.indexSet(11, KT_PFLASH2W_SET1, kt::OneIf(FreeWater(VALIDPHASES.v())), pass);
}

// Ordinals carry on from the index sets' 10 and 11, one number to a statement.
void KT_FURNACE::Assignments(kt::Assigner& a)
{
    // Without a global setting this statement is skipped and PDRIVEN keeps what it has. PDRIVEN
    // decides whether Eqn35 to Eqn39 are stated.
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(12, PDRIVEN, g->v());
    a.set(13, VALIDPHASES, "Vapor-Liquid");
    // C0 keeps its type's default: only its SPEC code is given.
    a.spec(14, C0, 4);
    // Only a value is given here, with no SPEC code, unlike P_DROPR and QR below.
    a.set(15, P_DROP, 0.0);
    a.set(16, EFFTYPE, "Vaporization");
    a.set(17, P_DROPR, 0.0);
    a.spec(18, P_DROPR, 4);
    a.set(19, QR, 0.0);
    a.spec(20, QR, 4);
    // All five compositions are filled whatever VALIDPHASES says, X1 and X2 included, although
    // only the free-water equations read those two.
    kt::attach::EvenSplit(a, 21, *this, Z);
    kt::attach::EvenSplit(a, 22, *this, X);
    kt::attach::EvenSplit(a, 23, *this, X1);
    kt::attach::EvenSplit(a, 24, *this, X2);
    kt::attach::EvenSplit(a, 25, *this, Y);
}

// Each equation is written as one expression that is zero at the solution: Eqn16, for example,
// sets OUT_VAP.AV to 1 as -1 + AV.
template <class Pass>
void KT_FURNACE::EquationSection(Pass& x)
{
    using kt::Both;
    using kt::Over;
    auto& comps = ComponentList();
    auto& conns = (*IN_F).ConnectionSet();
    auto flow = [&](const char* c) { return Flow(*this, c); };
    // Builds the sum of the inlet flows afresh at each call, so every equation that uses it holds
    // its own sum.
    auto totalFlow = [&] { return Sigma(Over(conns), flow); };
    // The flash is tied by its composition, liquid weights and densities; each statement reads the
    // option anew, as the assignments test it.
    kt::attach::Bind(x, *this, PFLASH2, TwoPhase(x.read(VALIDPHASES)), kFlash2);
    kt::attach::Bind(x, *this, PFLASH2W, FreeWater(x.read(VALIDPHASES)), kFlash2W);

    // Mixing: Z ΣF = Σ F z, component by component.
    x.stmt([&] {
        x.each(Over(comps), [&](const char* j) {
            // Inlet flows 2 and 3 with fractions 0.5 and 0.2 give Z * 5 = 1.6, so Z = 0.32.
            // Nothing is divided by the total flow, so zero flow cannot cause a division by zero,
            // but the equation then no longer determines Z.
            x.eq("KT_Eqn9", Minus(Times(at(Z, j), totalFlow()), Sigma(Both(conns, conns), [&](const char* c) {
                                      return Times(flow(c), at(kt::mem(Inlet(*this, c), &KT_MATERIALPORT::Z), j));
                                  })));
        });
    });
    x.stmt([&] { x.eq("KT_Eqn10", Minus(OUT_VAP.F, Times(VF, totalFlow()))); });
    // Every flow carries EPS, so the balance holds up to EPS times the enthalpies.
    x.stmt([&] {
        // Q is positive when heat enters: if the inlets carry 100 and Q is 20, the outlets carry
        // 120.
        x.eq("KT_Eqn11",
             Minus(Plus(Times(Plus(OUT_VAP.F, EPS), OUT_VAP.H), Times(Plus(OUT_LIQ.F, EPS), OUT_LIQ.H)),
                   Plus(Sigma(Both(conns, conns),
                              [&](const char* c) {
                                  return Times(Plus(flow(c), EPS), kt::mem(Inlet(*this, c), &KT_MATERIALPORT::H));
                              }),
                        Q)));
    });
    x.stmt([&] {
        x.each(Both(OUT_VAP.ComponentList(), comps), [&](const char* j) { x.eq("KT_Eqn12", Minus(at(OUT_VAP.Z, j), at(Y, j))); });
    });
    x.stmt([&] { x.eq("KT_Eqn13", Minus(OUT_VAP.T, T)); });
    x.stmt([&] { x.eq("KT_Eqn14", Minus(OUT_VAP.P, P)); });
    x.stmt([&] { x.eq("KT_Eqn15", Minus(OUT_VAP.H, HV)); });
    x.stmt([&] { x.eq("KT_Eqn16", Plus(-1.0, OUT_VAP.AV)); });
    x.stmt([&] { x.eq("KT_Eqn17", Minus(OUT_VAP.V, Divide(1.0, RHOV))); });
    x.stmt([&] {
        const char* v = x.read(VALIDPHASES);
        // LF is the whole liquid fraction here; with free water it is LF1 + LF2, so 0.3 and 0.1 of
        // a total flow of 10 give a liquid outlet of 4.
        if (TwoPhase(v)) x.eq("KT_Eqn18", Minus(OUT_LIQ.F, Times(LF, totalFlow())));
        else if (FreeWater(v)) x.eq("KT_Eqn19", Minus(OUT_LIQ.F, Times(Plus(LF1, LF2), totalFlow())));
    });
    x.stmt([&] { x.eq("KT_Eqn20", Minus(OUT_LIQ.T, T)); });
    x.stmt([&] { x.eq("KT_Eqn21", Minus(OUT_LIQ.P, P)); });
    x.stmt([&] {
        const char* v = x.read(VALIDPHASES);
        if (TwoPhase(v)) {
            x.eq("KT_Eqn22", Minus(MW, Plus(Times(VF, MWV), Times(LF, MWL))));
            // Volumes add, not densities: LF = VF = 0.5 with RHOL = 10 and RHOV = 0.1 gives 0.05 +
            // 5 = 5.05, so RHO is about 0.198.
            x.eq("KT_Eqn23", Minus(1.0, Times(RHO, Plus(Divide(LF, RHOL), Divide(VF, RHOV)))));
        } else if (FreeWater(v)) {
            auto liquids = kt::attach::TwoLiquidsOf(x, *this);
            // BETA = 1 - LF2/(LF1 + LF2), guarded against no liquid.
            x.eq("KT_Eqn24", Plus(BETA, Plus(-1.0, Divide(LF2, Plus(1e-10, Plus(LF1, LF2))))));
            x.each(Over(comps), [&](const char* j) {
                auto* x1 = at(X1, j);
                auto* x2 = at(X2, j);
                x.eq("KT_Eqn25", Minus(at(X, j), liquids.Split(x1, x2)));
            });
            x.eq("KT_Eqn26", Minus(HL, liquids.Split(HL1, HL2)));
            // BETA is the first liquid's share of the liquid alone. LF1 = 0.3 and LF2 = 0.1 give
            // BETA = 0.75; with RHOL1 = 10 and RHOL2 = 50 the sum is 0.075 + 0.005, so RHOL =
            // 12.5.
            x.eq("KT_Eqn27", Minus(1.0, Times(RHOL, Plus(Divide(BETA, RHOL1), Divide(Minus(1, BETA), RHOL2)))));
            x.eq("KT_Eqn28", Minus(MWL, liquids.Split(MWL1, MWL2)));
            // Weighted by LF1 and LF2, which are fractions of the whole feed, not by BETA.
            x.eq("KT_Eqn29", Minus(MW, Plus(Plus(Times(VF, MWV), Times(LF1, MWL1)), Times(LF2, MWL2))));
        }
    });
    x.stmt([&] {
        x.each(Both(OUT_LIQ.ComponentList(), comps), [&](const char* j) { x.eq("KT_Eqn30", Minus(at(OUT_LIQ.Z, j), at(X, j))); });
    });
    x.stmt([&] { x.eq("KT_Eqn31", Minus(OUT_LIQ.H, HL)); });
    x.stmt([&] { x.eq("KT_Eqn32", Plus(-1.0, OUT_LIQ.AV)); });
    x.stmt([&] { x.eq("KT_Eqn33", Minus(OUT_LIQ.V, Divide(1.0, RHOL))); });
    x.stmt([&] { kt::heat::SpecifiedDuty(x, "KT_Eqn34", 188906392, *this, T, Q); });
    x.stmt([&] {
        // Leaves only this lambda, so all five pressure-driven equations are stated together or
        // not at all.
        if (!x.read(PDRIVEN)) return;
        x.eq("KT_Eqn35", Minus(F, totalFlow()));
        // PIN is the highest inlet pressure: inlets at 3 and 5 give PIN = 5.
        x.eq("KT_Eqn36", Minus(SetMax(Over(conns), [&](const char* c) {
                                   return kt::mem(Inlet(*this, c), &KT_MATERIALPORT::P);
                               }),
                               PIN));
        // P_DROP = PIN - P, so it is positive when the furnace pressure lies below the inlet's.
        x.eq("KT_Eqn37", Plus(P_DROP, Minus(P, PIN)));
        kt::call<KTProc_PLIMIT>(x, "KT_Eqn38", 188908432, 0, [&](auto& a) {
            a.ref(P_DROP);
            a.ref(DPMIN);
            a.ref(DPMAX);
            a.ref(P_DROPC);
        });
        // Uses P_DROPC from the call above, not P_DROP. The slope of (F + EPS) * F is 2F + EPS, so
        // a nonzero EPS keeps it from vanishing at zero flow, where a plain square would be flat.
        x.eq("KT_Eqn39", Minus(Times(P_DROPC, RHO), Times(Times(C0, MW), Times(Plus(F, EPS), F))));
    });
}

// ---- numeric twins of the sums and the maximum ----

namespace {

using kt::agg::ValueOf;

// Terms share one signature so that a single helper serves every sum; those that need no component
// ignore j, which is then null.
double Each(KT_FURNACE& m, const XRValue& inlets, double (*term)(KT_FURNACE&, const char*, const char*),
            const char* j = nullptr)
{
    return kt::agg::Sigma(inlets, [&](const char* c) { return term(m, c, j); });
}
const XRValue& Inlets(KT_FURNACE& m) { return (*m.IN_F).ConnectionSet().v(); }
XRValue InletsBoth(KT_FURNACE& m)
{
    // Inlets returns a const reference, so the product that mirrors Both(conns, conns) is formed
    // in a local object.
    XRValue both = Inlets(m);
    both *= Inlets(m);
    return both;
}
double FlowOf(KT_FURNACE& m, const char* c, const char*) { return ValueOf(Flow(m, c)); }
double FlowTimesFraction(KT_FURNACE& m, const char* c, const char* j)
{
    return ValueOf(Flow(m, c)) * ValueOf(at(kt::mem(Inlet(m, c), &KT_MATERIALPORT::Z), j));
}
// Adds EPS to the flow exactly as Eqn11 does; the two must change together or the numeric sum
// departs from the equation.
double EnthalpyFlow(KT_FURNACE& m, const char* c, const char*)
{
    return (ValueOf(Flow(m, c)) + ValueOf(kt::ptr(m.EPS))) * ValueOf(kt::mem(Inlet(m, c), &KT_MATERIALPORT::H));
}

}  // namespace

// The iterator is unused because the total flow is the same for every component.
double KT_FURNACE::Sigma188888752(KT_StringSetIter&) { return Each(*this, Inlets(*this), FlowOf); }
double KT_FURNACE::Sigma188889512(KT_StringSetIter& c)
{
    // The iterator c holds a component here, not a connection, and reaches the term as j.
    return Each(*this, InletsBoth(*this), FlowTimesFraction, c.v());
}
double KT_FURNACE::Sigma188891352() { return Each(*this, Inlets(*this), FlowOf); }
double KT_FURNACE::Sigma188892928() { return Each(*this, InletsBoth(*this), EnthalpyFlow); }
double KT_FURNACE::Sigma188896688() { return Each(*this, Inlets(*this), FlowOf); }
double KT_FURNACE::Sigma188897600() { return Each(*this, Inlets(*this), FlowOf); }
double KT_FURNACE::Sigma188906888() { return Each(*this, Inlets(*this), FlowOf); }
// Numeric counterpart of the SetMax in Eqn36; n and v pass unchanged to kt::agg::Max.
double KT_FURNACE::Max188907232(int n, double v)
{
    return kt::agg::Max(Inlets(*this), n, v,
                        [&](const char* c) { return ValueOf(kt::mem(Inlet(*this, c), &KT_MATERIALPORT::P)); });
}
