/*
 * Writes the coolant side of a tubular reactor as a chain of NPTS equal cells with a state at each
 * node 0 to NPTS. Assignments derives the node counts from NPTS, IndexSets sizes the property
 * sub-model arrays, and EquationSection writes balances against them, so the three must agree on
 * the numbering. T, P and H are numbered along the coolant's own flow, from its inlet at node 0,
 * while Q, LMTD and T_PROF follow the reactor's numbering. The segment balances carry the heat
 * into H, the sub-models tie H to T and P, and node NPTS feeds the outlet port.
 */
#include "tubrx_coolant.h"

#include "kt_procedures.h"
#include "size_arithmetic.h"

using namespace kt::op;

// The include below takes its class, base, item list and type text from these four macros, so they
// have to be defined ahead of it.
#define KT_CLASS KT_TUBRX_COOLANT
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_coolant.def"
#define KT_TYPE_ID "Model TUBRX_COOLANT\tV7.2"
#include "kt_class_impl.inc"

// In the second string a double quote ends each choice, and the first string is one of those
// choices. EquationSection tests the choices by their text, so renaming one here needs the same
// change there.
KT_STRING_OPTION_IMPL(KT_COOLTYPEOPT_TUBRX_COOLANT, "Adiabatic", "Adiabatic\"Co-Cool\"Counter-Cool\"TCool-Spec\"")
KT_STRING_OPTION_IMPL(KT_TEMPDIFFMODELTYPE_TUBRX_COOLANT, "Point", "LMTD\"Point\"")

KT_DEFINE_EXPORTS(TUBRX_COOLANT, KT_TUBRX_COOLANT)
KT_DEFINE_WRAPPERS(KT_TUBRX_COOLANT)
KT_DEFINE_WRAPPERS(KT_COOLTYPEOPT_TUBRX_COOLANT)
KT_DEFINE_WRAPPERS(KT_TEMPDIFFMODELTYPE_TUBRX_COOLANT)

// The property sub-model of the phases in force gets one element per node 0..NPTS; the others
// 0..-NPTS, which is empty for one cell or more (and the single node 0 when NPTS is 0).
void KT_TUBRX_COOLANT::IndexSets(kt::Assigner& a, int pass)
{
    // The phases and NPTS read for each set: a size is known by what its statement read.
    auto nodes = [&](const char* phase) {
        // Widened to long long before the sign changes, because the negative of the smallest int
        // does not fit in an int.
        const int n = NPTS.v();
        return kt::SaturatedRange(0, kt::Is(phase, CVALIDPHASES.v()) ? n : -static_cast<long long>(n));
    };
    // The phase texts of these four sets are the ones EquationSection branches on. A text that
    // differed between the two would leave the array of the chosen branch without its nodes, and
    // the pass would fail there.
    a.indexSet(9, KT_PVAP_SET1, nodes("Vapor-Only"), pass);
    a.indexSet(10, KT_PLIQ_SET1, nodes("Liquid-Only"), pass);
    a.indexSet(11, KT_PFLASH2_SET1, nodes("Vapor-Liquid"), pass);
    a.indexSet(12, KT_PFLASH3_SET1, nodes("Vapor-Liquid-Liquid"), pass);
}

void KT_TUBRX_COOLANT::Assignments(kt::Assigner& a)
{
    // One past the last node: NPTS = 10 gives NEND = 11. The sum is formed in long long so that
    // the largest NPTS saturates instead of overflowing.
    a.set(13, NEND.VALUE(), kt::SaturatedInt(NPTS.v() + 1LL));
    // NPOINTS numbers the cells from 1 and NRANGE the nodes from 0, so cell i lies between nodes i
    // - 1 and i.
    a.set(14, NPOINTS, KT_IntSetValue(1, NPTS.v()));
    a.set(15, NRANGE, KT_IntSetValue(0, NPTS.v()));
    a.set(16, TEMPDIFFMODEL, "Point");
    a.spec(17, PT_DROP, 4);
    a.spec(18, U, 4);
}

// Counter-current coolant runs from node NPTS (reactor inlet) to node 0: reactor cell i is served
// by the coolant segment from node NEND - 1 - i to NEND - i. Below one cell, cell 1's elements
// do not exist and both passes fail naming the element.
template <class Pass>
void KT_TUBRX_COOLANT::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::Is;
    using kt::mem;
    // Read ahead of the statements because most of them branch on the two flags below. At most one
    // flag is true; with any other cooling type both are false, and the temperature profile and
    // segment balances write nothing, while the Q, property and pressure equations still apply.
    const char* ctype = x.read(CTYPE);
    const bool counter = Is(ctype, "Counter-Cool");
    const bool co = !counter && Is(ctype, "Co-Cool");
    auto cells = kt::Over(NPOINTS);
    auto idx = [](kt::IntElem e) { return static_cast<int>(e); };

    // All cells share one length: L = 5 with NPTS = 10 gives DX = 0.5.
    x.stmt([&] { x.eq("KT_Eqn1", Equals(DX, Divide(L, NPTS))); });
    x.stmt([&] {
        const int npts = x.read(NPTS);
        if (counter) {
            // Turns the coolant's numbering round into the reactor's: with NPTS = 10, T_PROF(0)
            // takes T(10) and T_PROF(3) takes T(7). Node NPTS is left out of the loop and takes
            // the inlet temperature directly, which KT_Eqn6 also gives to T(0).
            for (int i = 0; i < npts && !x.failed; ++i) x.eq("KT_Eqn2", Equals(at(T_PROF, i), at(T, npts - i)));
            x.eq("KT_Eqn3", Equals(at(T_PROF, npts), IN_C.T));
        } else if (co) {
            x.eq("KT_Eqn4", Equals(at(T_PROF, 0), IN_C.T));
            x.each(cells, [&](kt::IntElem i) { x.eq("KT_Eqn5", Equals(at(T_PROF, idx(i)), at(T, idx(i)))); });
        }
    });
    // Node 0 is the coolant inlet for either current, so its temperature and pressure come
    // straight from the port. H(0) is not set here; it follows from the property sub-model of node
    // 0.
    x.stmt([&] { x.eq("KT_Eqn6", Equals(at(T, 0), IN_C.T)); });
    x.stmt([&] { x.eq("KT_Eqn7", Equals(at(P, 0), IN_C.P)); });
    x.stmt([&] { x.eq("KT_Eqn8", Equals(IN_C.F, OUT_C.F)); });
    x.stmt([&] {
        x.each(Both(IN_C.ComponentList(), OUT_C.ComponentList()),
               [&](const char* c) { x.eq("KT_Eqn9", Equals(at(IN_C.Z, c), at(OUT_C.Z, c))); });
    });

    // Segment enthalpy balances: H_DIFF = Q / F through the divide routine.
    x.stmt([&] {
        if (!counter && !co) return;
        const long long nend = x.read(NEND);
        // Here i counts coolant segments and seg is the reactor cell that heats it.
        // Counter-current with NPTS = 10, segment 1 takes its heat from cell 10 and segment 10
        // from cell 1. The subtraction is done in long long and then saturated.
        x.each(cells, [&](kt::IntElem e) {
            const int i = idx(e);
            const int seg = counter ? kt::SaturatedInt(nend - i) : i;
            // 0 = H(i-1) - H(i) + H_DIFF: the balance as its source writes it.
            x.eq(counter ? "KT_Eqn10" : "KT_Eqn12",
                 Equals(Plus(Minus(at(H, i - 1), at(H, i)), at(H_DIFF, seg)), 0));
            // F does not change along the coolant, so the inlet flow serves as the divisor for
            // each segment.
            kt::call<KTProc_PDIVIDE>(x, counter ? "KT_Eqn11" : "KT_Eqn13", counter ? 192859584 : 192860888, 0,
                                     [&](auto& a) {
                                         a.ref(at(Q, seg));
                                         a.ref(IN_C.F);
                                         a.ref(at(H_DIFF, seg));
                                     });
        });
    });

    // Driving force of each cell: the log mean of the ends, or the difference where the coolant leaves.
    x.stmt([&] {
        const bool counter = Is(ctype, "Counter-cool");
        if (!counter && !co) return;
        const long long nend = x.read(NEND);
        x.each(cells, [&](kt::IntElem e) {
            const int i = idx(e);
            const char* model = x.read(TEMPDIFFMODEL);
            const int out = counter ? kt::SaturatedInt(nend - i) : i;
            if (Is(model, "LMTD")) {
                kt::call<KTProc_PLMTD>(x, counter ? "KT_Eqn14" : "KT_Eqn16", counter ? 192862000 : 192863936, 0,
                                       [&](auto& a) {
                                           a.ref(at(T, counter ? kt::SaturatedInt(nend - 1 - i) : i - 1));
                                           a.ref(at(T_CELL, i - 1));
                                           a.ref(at(T, out));
                                           a.ref(at(T_CELL, i));
                                           a.value(counter ? "Countercurrent" : "Cocurrent");
                                           a.ref(at(LMTD, i));
                                       });
            } else if (Is(model, "Point")) {
                // A positive value means the reactor side is hotter. The result goes into LMTD
                // under this model too, so KT_Eqn18 needs no case for the model.
                x.eq(counter ? "KT_Eqn15" : "KT_Eqn17", Equals(at(LMTD, i), Minus(at(T_CELL, i), at(T, out))));
            }
        });
    });

    x.stmt([&] {
        x.each(cells, [&](kt::IntElem e) {
            const int i = idx(e);
            // NTUBE * PI * DIAM * DX is the tube wall area of one cell: 100 tubes of diameter 0.05
            // with DX = 0.5 give about 7.85. Written for each cooling type, since neither current
            // flag is tested.
            x.eq("KT_Eqn18",
                 Equals(at(Q, i), Times(Times(UCF6, U), Times(Times(NTUBE, PI), Times(Times(DIAM, DX), at(LMTD, i))))));
        });
    });

    // Node states into the property sub-model of the coolant's phases; the outlet density from the last.
    x.stmt([&] {
        const char* phases = x.read(CVALIDPHASES);
        const int npts = x.read(NPTS);
        // Ties one array of sub-models to the node states and returns its last element. Names
        // holds the equation names for T, P, composition and enthalpy in that order; z and h pick
        // the members to tie, so one body serves the four sub-model types.
        auto nodes = [&](auto& array, const char* names[4], auto&& z, auto&& h) {
            x.each(kt::Over(NRANGE), [&](kt::IntElem e) {
                const int n = idx(e);
                auto* s = at(array, n);
                // A missing element ends the work on this node before it could be dereferenced,
                // and marks the pass as failed.
                if (!s) return x.fail();
                x.eq(names[0], Equals(s->T, at(T, n)));
                x.eq(names[1], Equals(s->P, at(P, n)));
                x.each(Both(s->ComponentList(), IN_C.ComponentList()),
                       [&](const char* c) { x.eq(names[2], Equals(at(z(*s), c), at(IN_C.Z, c))); });
                x.eq(names[3], Equals(h(*s), at(H, n)));
            });
            // Node NPTS is the coolant outlet for both currents because these arrays run along its
            // flow.
            return at(array, npts);
        };
        if (Is(phases, "Vapor-Only")) {
            const char* names[] = {"KT_Eqn19", "KT_Eqn20", "KT_Eqn21", "KT_Eqn22"};
            auto* last = nodes(PVAP, names, [](auto& s) -> auto& { return s.Z; }, [](auto& s) -> auto& { return s.H; });
            x.eq("KT_Eqn23", Equals(RHO, mem(last, &KT_PROPS_VAPOR::RHOV)));
        } else if (Is(phases, "Liquid-Only")) {
            const char* names[] = {"KT_Eqn24", "KT_Eqn25", "KT_Eqn26", "KT_Eqn27"};
            auto* last = nodes(PLIQ, names, [](auto& s) -> auto& { return s.Z; }, [](auto& s) -> auto& { return s.H; });
            x.eq("KT_Eqn28", Equals(RHO, mem(last, &KT_PROPS_LIQUID::RHOL)));
        } else if (Is(phases, "Vapor-Liquid")) {
            const char* names[] = {"KT_Eqn29", "KT_Eqn30", "KT_Eqn31", "KT_Eqn32"};
            auto* last = nodes(PFLASH2, names, [](auto& s) -> auto& { return s.Z; }, [](auto& s) -> auto& { return s.H; });
            using F2 = KT_PROPS_FLASH2;
            // Volumes add, not densities: the mixture's volume per unit amount is the sum of each
            // fraction over its density. VF = LF = 0.5 with RHOV = 0.1 and RHOL = 10 gives 5 +
            // 0.05, so RHO is about 0.198.
            x.eq("KT_Eqn33", Equals(1.0, Times(RHO, Plus(Divide(mem(last, &F2::VF), mem(last, &F2::RHOV)),
                                                        Divide(mem(last, &F2::LF), mem(last, &F2::RHOL))))));
        } else if (Is(phases, "Vapor-Liquid-Liquid")) {
            const char* names[] = {"KT_Eqn34", "KT_Eqn35", "KT_Eqn36", "KT_Eqn37"};
            auto* last = nodes(PFLASH3, names, [](auto& s) -> auto& { return s.Z; }, [](auto& s) -> auto& { return s.H; });
            using F3 = KT_PROPS_FLASH3;
            // The same volume sum with a term for the second liquid.
            x.eq("KT_Eqn38",
                 Equals(1.0, Times(RHO, Plus(Plus(Divide(mem(last, &F3::VF), mem(last, &F3::RHOV)),
                                                  Divide(mem(last, &F3::LF1), mem(last, &F3::RHOL1))),
                                             Divide(mem(last, &F3::LF2), mem(last, &F3::RHOL2))))));
        }
    });

    // Pressure profile: equal drops, each bounded below through the ramp routine.
    auto ramp = [&](const char* name, int key, int i) {
        // The third relation of a cell, next to the pressure difference and the equal share, for
        // its three unknowns P, P_DROP and P_DROPR.
        kt::call<KTProc_PMINRAMP>(x, name, key, 0, [&](auto& a) {
            a.ref(at(P_DROPR, i));
            a.ref(at(P, i));
            a.ref(P_MIN);
            a.ref(at(P_DROP, i));
        });
    };
    // Cell 1 is written apart from the loop because its upstream pressure is taken from the inlet
    // port.
    x.stmt([&] { x.eq("KT_Eqn39", Equals(Minus(IN_C.P, at(P, 1)), at(P_DROP, 1))); });
    // Equal shares: PT_DROP = 0.4 over 8 cells is 0.05 each, so the shares add up to PT_DROP at
    // node NPTS.
    x.stmt([&] { x.eq("KT_Eqn40", Equals(at(P_DROP, 1), Divide(PT_DROP, NPTS))); });
    x.stmt([&] { ramp("KT_Eqn41", 192875216, 1); });
    x.stmt([&] {
        const int npts = x.read(NPTS);
        // Starts at 2 since cell 1 is done above; with one cell it does not run. It also stops
        // once the pass has failed.
        for (int i = 2; i <= npts && !x.failed; ++i) {
            x.eq("KT_Eqn42", Equals(Minus(at(P, i - 1), at(P, i)), at(P_DROP, i)));
            x.eq("KT_Eqn43", Equals(at(P_DROP, i), Divide(PT_DROP, NPTS)));
            ramp("KT_Eqn44", 192876664, i);
        }
    });
    // The outlet port takes pressure, temperature and enthalpy from node NPTS, the downstream end
    // of the coolant.
    x.stmt([&] { x.eq("KT_Eqn45", Equals(at(P, x.read(NPTS)), OUT_C.P)); });
    x.stmt([&] { x.eq("KT_Eqn46", Equals(at(T, x.read(NPTS)), OUT_C.T)); });
    x.stmt([&] { x.eq("KT_Eqn47", Equals(at(H, x.read(NPTS)), OUT_C.H)); });
    // The outlet volume is the reciprocal of RHO, which the property branch took from the last
    // node.
    x.stmt([&] { x.eq("KT_Eqn48", Equals(1.0, Times(OUT_C.V, RHO))); });
}
