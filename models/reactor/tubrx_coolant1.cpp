/*
 * Writes the coolant side of a tubular reactor as profiles over a normalised length domain, with
 * nodes 0 to ENDNODE shared by coolant and process side. Assignments sets up the domain first,
 * then decides whether the coolant is an electrolyte in true components; IndexSets turns that
 * choice, the phases and ENDNODE into array sizes, and EquationSection branches on the same
 * values. Co-current coolant enters at node 0 and counter-current coolant at ENDNODE, so entry
 * node, outlet node and the signs of the gradients change with the current. Wall flux drives the
 * enthalpy gradient, the sub-models return temperature and density from enthalpy and pressure, and
 * those feed the flux again.
 */
#include "tubrx_coolant1.h"
#include "size_arithmetic.h"

#include "kt_aggregates.h"
#include "kt_procedures.h"
#include "true_components.h"

#include <climits>
#include <type_traits>

using namespace kt::op;

#define KT_CLASS KT_TUBRX_COOLANT1
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "tubrx_coolant1.def"
#define KT_TYPE_ID "Model TUBRX_COOLANT1\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(TUBRX_COOLANT1, KT_TUBRX_COOLANT1)
KT_DEFINE_WRAPPERS(KT_TUBRX_COOLANT1)

namespace {

using kt::Is;

// The phases whose property sub-models take the true components of an electrolyte.
bool ElectrolytePhases(const char* phases) { return Is(phases, "Liquid-Only") || Is(phases, "Vapor-Liquid"); }

// The order parameter of a distribution that may be absent.
template <class D>
KT_INTEGERPARAMETER* Order(D* d)
{
    // Hands an absent distribution on as a null pointer instead of forming the address of a member
    // through a null object.
    return d ? &d->HIGHESTORDERXDERIVATIVE : nullptr;
}

}  // namespace

// Sums Z over the component list at the node the iterator stands on. EquationSection builds the
// same sum on its own for KT_Eqn7, so a change in which components count has to be made in both
// places.
double KT_TUBRX_COOLANT1::Sigma193035768(KT_IntegerSetIter& node)
{
    const int n = node.v();
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(Z, c, n)); });
}

// The property sub-model of the phases in force gets one element per node 0..ENDNODE, the others
// 0..-ENDNODE: empty past node 0, and the single node 0 when the domain has no interval.
void KT_TUBRX_COOLANT1::IndexSets(kt::Assigner& a, int pass)
{
    // The phases, the component kind and ENDNODE read for each set: a size is known by what its
    // statement read.
    auto phases = [&](const char* p) { return Is(CVALIDPHASES.v(), p); };
    auto truecomps = [&](const char* t) { return Is(TRUECOMPS.v(), t); };
    // TRUECOMPS is tested first, so the phases are read here only when it is "Yes".
    auto electrolyte = [&] { return truecomps("Yes") && ElectrolytePhases(CVALIDPHASES.v()); };
    // The user flux arrays are numbered from 1, and a count of 0 gives the empty range 1..0.
    a.indexSet(9, KT_REALQ_SET1, KT_IntSetValue(1, NREALQ.v()), pass);
    a.indexSet(10, KT_INTQ_SET1, KT_IntSetValue(1, NINTQ.v()), pass);
    // FC and FH have the single element 1 for an electrolyte and none otherwise. EquationSection
    // reaches them at index 1 and has to allow for their absence.
    a.indexSet(11, KT_FC_SET1, KT_IntSetValue(1, electrolyte() ? 1 : 0), pass);
    a.indexSet(12, KT_FH_SET1, KT_IntSetValue(1, electrolyte() ? 1 : 0), pass);
    auto nodes = [&](bool on) {
        const int e = ENDNODE.v();
        // The cast comes before the minus sign so that negating the smallest int cannot overflow.
        return kt::SaturatedRange(0, on ? e : -static_cast<long long>(e));
    };
    a.indexSet(13, KT_PVAP_SET1, nodes(phases("Vapor-Only")), pass);
    // For liquid and for vapour-liquid, TRUECOMPS chooses between a plain and an electrolyte
    // array. The two tests exclude each other, so at most one of the six arrays gets the full node
    // range.
    a.indexSet(14, KT_PLIQ_SET1, nodes(phases("Liquid-Only") && truecomps("No")), pass);
    a.indexSet(15, KT_PELIQ_SET1, nodes(phases("Liquid-Only") && truecomps("Yes")), pass);
    a.indexSet(16, KT_PFLASH2_SET1, nodes(phases("Vapor-Liquid") && truecomps("No")), pass);
    a.indexSet(17, KT_PEFLASH2_SET1, nodes(phases("Vapor-Liquid") && truecomps("Yes")), pass);
    a.indexSet(18, KT_PFLASH3_SET1, nodes(phases("Vapor-Liquid-Liquid")), pass);
}

// The domain's method, order, length and spacing go first: its last node, read back, numbers the
// nodes of every array.
void KT_TUBRX_COOLANT1::Assignments(kt::Assigner& a)
{
    using kt::at;
    using kt::mem;
    a.set(19, TEMPDIFFMODEL, "Point");
    // The domain has length 1, and the equations divide derivatives by L to get back to real
    // length. A spacing of 0.1 over length 1 makes 10 intervals, hence nodes 0 to 10.
    a.set(20, XLEN.DISCRETIZATIONMETHOD, "BFD1");
    a.set(21, XLEN.HIGHESTORDERDERIVATIVE, 1);
    a.set(22, XLEN.realparameter_length, 1);
    a.set(23, XLEN.realparameter_spacing, 0.1);
    // H and P need a first derivative because the energy and pressure equations use their DDX.
    a.set(24, H.HIGHESTORDERXDERIVATIVE, 1);
    a.set(25, P.HIGHESTORDERXDERIVATIVE, 1);
    // Has to follow the domain settings, since the last node depends on them. NRANGE holds the
    // nodes from 0, and NPOINTS leaves out node 0, which has no neighbour below it.
    a.set(26, NRANGE, KT_IntSetValue(0, XLEN.ENDNODE.v()));
    a.set(27, NPOINTS, KT_IntSetValue(1, XLEN.ENDNODE.v()));
    // This copy is the value that IndexSets and most of the equations read.
    a.set(28, ENDNODE.VALUE(), XLEN.ENDNODE.v());
    a.spec(29, P_DROP, 4);
    a.spec(30, P_DROP_IN, 4);
    // With no entry drop, the pressure at the entry node equals the inlet port's.
    a.set(31, P_DROP_IN, 0.0);
    // "No" selects the flux from U and a temperature difference; another value hands it to the
    // user routine.
    a.set(32, USERQ_FLUX, "No");
    a.set(33, ICOOL_TYPE, 0);
    // The counts come before the two loops below, which read them back to walk REALQ and INTQ.
    a.set(34, NREALQ, 1);
    a.set(35, NINTQ, 1);
    a.set(36, NIWORKQ, 1);
    a.set(37, NRWORKQ, 1);
    a.each(KT_IntSetValue(1, NREALQ.v()), [&](int j) { a.spec(38, at(REALQ, j), 4); });
    a.each(KT_IntSetValue(1, NINTQ.v()), [&](int j) { a.spec(39, at(INTQ, j), 4); });
    // A starting value only: the result of the electrolyte step further down sets it again either
    // way.
    a.set(40, TRUECOMPS, "No");
    auto& comps = ComponentList();
    // Zero rates stand for a coolant without reactions. The electrolyte branches of the property
    // equations tie RATEELEC to the sub-models' GEN instead.
    a.each(comps, [&](const char* c) { a.each(NRANGE, [&](int i) { a.set(41, at(RATEELEC, c, i), 0.0); }); });

    // Electrolyte chemistry: the component list names it; CHEMID keeps the last of several.
    auto options = comps.Options();
    // Both options may be absent from the component list, in which case GLOBALCHEM or SIMAPP is
    // left as it was.
    if (auto* o = options("CHEMISTRY")) a.set(42, GLOBALCHEM, o->v());
    if (auto* o = options("TRUE-COMP")) a.set(43, SIMAPP, o->v());
    // An entry C1 gives "Chemistry.C1".
    a.each(GLOBALCHEM, [&](const char* s) { a.set(44, CHEMID, KT_Concat("Chemistry.", s)); });
    // Must come after CHEMID is built, because it copies the text CHEMID holds at this point.
    a.set(45, kt::ptr(CHEMISTRYNAME), static_cast<const char*>(CHEMID.v()));
    // As with CHEMID, the last of several entries stays.
    a.each(SIMAPP, [&](const char* s) { a.set(46, SSIMAPP, s); });
    const char* phases = CVALIDPHASES.v();
    // Placed after the chemistry's name is set. Its result decides TRUECOMPS, on which the array
    // sizes, the flow distributions and the choice of balances all depend.
    if (kt::attach::Electrolyte(*this, phases))
        a.set(47, TRUECOMPS, "Yes");
    else
        a.set(48, TRUECOMPS, "No");

    // The && binds tighter than the ?:, so both conditions must hold for the range 1..1; otherwise
    // it is 1..0 and the two statements below do nothing. It has to match the test that sizes FC
    // and FH in IndexSets.
    const KT_IntSetValue electrolyte(1, Is(TRUECOMPS.v(), "Yes") && ElectrolytePhases(phases) ? 1 : 0);
    // The component and enthalpy flows are differentiated along the domain in the electrolyte
    // balances, so they need first derivatives as well.
    a.each(electrolyte, [&](int i) { a.each(comps, [&](const char* c) { a.set(49, Order(at(FC, i, c)), 1); }); });
    a.each(electrolyte, [&](int i) { a.set(50, Order(at(FH, i)), 1); });

    // The electrolyte flash of every node takes the phases and the chemistry's name; other phases
    // have none.
    auto flashes = [&](auto& array, int ordinal) {
        // Each node uses two ordinals, one for the phases and the next for the chemistry's name.
        // That is why the liquid array starts at 51 and the vapour-liquid array at 53.
        a.each(NRANGE, [&](int i) {
            a.set(ordinal, mem(at(array, i), &KT_PROPS_EFLASH::VALIDPHASES), phases);
            // CHEMISTRYNAME may be absent; then the phases are still set and only the name is
            // skipped.
            auto* chemistry = kt::ptr(CHEMISTRYNAME);
            if (chemistry)
                a.set(ordinal + 1, mem(at(array, i), &KT_PROPS_EFLASH::CHEMISTRYNAME),
                      static_cast<const char*>(chemistry->v().v()));
        });
    };
    // The electrolyte arrays are filled only for true components, so nothing is left to do here.
    if (Is(TRUECOMPS.v(), "No")) return;
    if (Is(phases, "Liquid-Only")) flashes(PELIQ, 51);
    else if (Is(phases, "Vapor-Liquid")) flashes(PEFLASH2, 53);
}

// Counter-current coolant enters at the last node and leaves at node 0. The energy balance along
// the domain coordinate x = z / L: dH/dx / L against 0.0036 q N pi D / F. The two currents group
// the four factors of the wall term differently, as the source writes them.
template <class Pass>
void KT_TUBRX_COOLANT1::EquationSection(Pass& x)
{
    using kt::at;
    using kt::Both;
    using kt::mem;
    using kt::Over;
    const char* ctype = x.read(CTYPE);
    // At most one flag is true. With neither, a branch that tests counter falls to its co-current
    // side and one that tests co falls to its counter-current side, so it matters which flag a
    // condition uses.
    const bool counter = Is(ctype, "Counter-Cool");
    const bool co = !counter && Is(ctype, "Co-Cool");
    auto h = [&](int i) { return at(H.enth_mol, i); };
    auto p = [&](int i) { return at(P.pressure, i); };
    // Element 1 exists only for an electrolyte, so fc and fh can yield null; the slopes below
    // check for it before taking DDX.
    auto fc = [&](const char* c) { return at(FC, 1, c); };
    auto fh = [&] { return at(FH, 1); };
    // Electrolyte in true components with per-component flows; otherwise the stream passes through.
    auto passesThrough = [&] {
        // Chooses between two sets of balances, and both the material and the energy statement
        // must ask it so that they agree. Without true components the answer is known before the
        // phases are read. With them, only phases other than vapour-liquid-liquid and vapour-only
        // take the per-component flows.
        const char* truecomps = x.read(TRUECOMPS);
        if (Is(truecomps, "No")) return true;
        const char* phases = x.read(CVALIDPHASES);
        return Is(phases, "Vapor-Liquid-Liquid") || Is(phases, "Vapor-Only");
    };

    x.stmt([&] {
        const int end = x.read(ENDNODE);
        if (counter) {
            x.eq("KT_Eqn1", Equals(h(end), IN_C.H));
            // Written as a sum that balances to zero: an inlet at 10 with P_DROP_IN = 0.2 puts the
            // entry node at 9.8.
            x.eq("KT_Eqn2", Plus(p(end), Minus(P_DROP_IN, IN_C.P)));
        } else if (co) {
            x.eq("KT_Eqn3", Equals(h(0), IN_C.H));
            x.eq("KT_Eqn4", Plus(p(0), Minus(P_DROP_IN, IN_C.P)));
        }
    });

    x.stmt([&] {
        if (passesThrough()) {
            // Nothing reacts on this path, so one total flow and the inlet composition hold from
            // port to port.
            x.eq("KT_Eqn5", Equals(IN_C.F, OUT_C.F));
            x.each(Both(IN_C.ComponentList(), OUT_C.ComponentList()),
                   [&](const char* c) { x.eq("KT_Eqn6", Equals(at(IN_C.Z, c), at(OUT_C.Z, c))); });
            return;
        }
        // The mole fractions sum to one wherever the inlet does not fix them all: counter-current,
        // the nodes short of the last one it enters at.
        auto closure = [&](kt::IntElem i) {
            // Each node past the entry has the unknown F next to its mole fractions. The component
            // balances and KT_Eqn8 give one relation per component, and this sum supplies the one
            // still missing.
            x.eq("KT_Eqn7", Equals(Sigma(Over(ComponentList()), [&](const char* c) { return at(Z, c, int(i)); }), 1.0));
        };
        if (counter) {
            const int end = x.read(ENDNODE);
            // Leaves out the entry node, where KT_Eqn10 already fixes each fraction and the sum
            // would be one equation too many. ENDNODE = 10 gives 0..9, and ENDNODE = 0 gives the
            // empty 0..-1.
            x.each(kt::FromTo(0, end > 0 ? end - 1 : -1), closure);
        } else {
            x.each(Over(NPOINTS), closure);
        }
        x.each(Over(NRANGE), [&](kt::IntElem i) {
            x.each(Over(ComponentList()), [&](const char* c) {
                // The component flow is the quantity that is differentiated, so total flow and
                // composition are both free to change as species react.
                x.eq("KT_Eqn8", Equals(at(mem(fc(c), &KT_KT_VFC_TUBRX_COOLANT1::flow_mol), int(i)),
                                       Times(at(F, int(i)), at(Z, c, int(i)))));
            });
        });
        // The entry node, where the port fixes total flow and composition.
        const int in = counter ? static_cast<int>(x.read(ENDNODE)) : 0;
        x.eq(counter ? "KT_Eqn9" : "KT_Eqn12", Equals(at(F, in), IN_C.F));
        x.each(Over(ComponentList()), [&](const char* c) {
            x.eq(counter ? "KT_Eqn10" : "KT_Eqn13", Equals(at(Z, c, in), at(IN_C.Z, c)));
        });
        x.each(Over(NPOINTS), [&](kt::IntElem i) {
            x.each(Over(ComponentList()), [&](const char* c) {
                auto* f = fc(c);
                // Dividing by L turns the derivative over the unit domain into one per real
                // length. Counter-current coolant moves against the coordinate, so the same
                // production appears with the opposite sign.
                auto slope = Divide(at(f ? &f->DDX : nullptr, int(i)), L);
                if (counter) x.eq("KT_Eqn11", Plus(slope, at(RATEELEC, c, int(i))));
                else x.eq("KT_Eqn14", Equals(slope, at(RATEELEC, c, int(i))));
            });
        });
    });

    x.stmt([&] {
        if (passesThrough()) {
            if (!counter && !co) return;
            x.each(Over(NPOINTS), [&](kt::IntElem i) {
                // With constant flow the balance can be written on enthalpy per unit amount. A
                // flux of 1000 on 100 tubes of diameter 0.05 gives 0.0036 * 1000 * 100 * PI *
                // 0.05, about 56.5, and a flow of 10 makes the slope about 5.65. Counter-current
                // it is negative, so enthalpy rises towards node 0, where the coolant leaves.
                auto slope = Divide(at(H.DDX, int(i)), L);
                if (counter)
                    x.eq("KT_Eqn15", Plus(slope, Divide(Times(0.0036, Times(Times(at(Q_FLUX, int(i)), NTUBE),
                                                                             Times(PI, at(DIAM_, int(i))))),
                                                        IN_C.F)));
                else
                    x.eq("KT_Eqn16", Equals(slope, Divide(Times(0.0036, Times(Times(at(Q_FLUX, int(i)), PI),
                                                                               Times(NTUBE, at(DIAM_, int(i))))),
                                                          IN_C.F)));
            });
            return;
        }
        auto* flow = fh();
        x.each(Over(NRANGE), [&](kt::IntElem i) {
            // The flow varies from node to node here, so the balance is kept on the product F * H
            // and the wall term is not divided by the inlet flow. This relation is written even
            // when neither current applies.
            x.eq("KT_Eqn17", Equals(at(mem(flow, &KT_KT_VFH_TUBRX_COOLANT1::enthflow), int(i)),
                                    Times(at(F, int(i)), h(i))));
        });
        if (!counter && !co) return;
        x.each(Over(NPOINTS), [&](kt::IntElem i) {
            // Same signs as in the pass-through case: positive flux raises the enthalpy flow in
            // the direction the coolant moves.
            auto slope = Divide(at(flow ? &flow->DDX : nullptr, int(i)), L);
            if (counter)
                x.eq("KT_Eqn18", Plus(slope, Times(0.0036, Times(Times(at(Q_FLUX, int(i)), NTUBE),
                                                                 Times(PI, at(DIAM_, int(i)))))));
            else
                x.eq("KT_Eqn19", Equals(slope, Times(0.0036, Times(Times(at(Q_FLUX, int(i)), PI),
                                                                   Times(NTUBE, at(DIAM_, int(i)))))));
        });
    });

    // Heat flux from the process stream: U times a driving force at each node (node 0 takes the
    // point difference whatever the model), or the user's routine.
    x.stmt([&] {
        if (Is(x.read(USERQ_FLUX), "No")) {
            const char* model = x.read(TEMPDIFFMODEL);
            x.each(Over(NRANGE), [&](kt::IntElem e) {
                const int i = e;
                // Node 0 has no node below it to form a pair of end differences, hence the point
                // form for it under each model.
                if (Is(model, "Point") || i == 0) {
                    // Gives LMTD = T_PROCESS - T: a process at 500 against coolant at 450 makes
                    // 50, and a positive value heats the coolant.
                    x.eq("KT_Eqn20", Plus(at(LMTD, i), Minus(at(T, i), at(T_PROCESS, i))));
                } else if (Is(model, "LMTD")) {
                    // Coolant and process share one node numbering, so nodes i - 1 and i pair the
                    // temperatures at each end of the interval for either flow direction. That is
                    // why the text does not depend on the current.
                    kt::call<KTProc_PLMTD>(x, "KT_Eqn21", 193046736, 0, [&](auto& a) {
                        a.ref(at(T, i - 1));
                        a.ref(at(T_PROCESS, i - 1));
                        a.ref(at(T, i));
                        a.ref(at(T_PROCESS, i));
                        a.value("Cocurrent");
                        a.ref(at(LMTD, i));
                    });
                } else if (Is(model, "Approximate-LMTD")) {
                    // The cube of the mean signed cube root of the end differences.
                    const double third = 0.3333333333333333;
                    // The differences at the lower and upper node of the interval, process minus
                    // coolant as in the point form.
                    x.eq("KT_Eqn22", Plus(at(DTL, i), Minus(at(T, i - 1), at(T_PROCESS, i - 1))));
                    x.eq("KT_Eqn23", Plus(at(DTR, i), Minus(at(T, i), at(T_PROCESS, i))));
                    // Gives the sign of the difference, 1 or -1. The floor of 1e-15 keeps the
                    // division defined at zero, where the factor becomes 0.
                    x.eq("KT_Eqn24", Equals(at(L_FAC, i), Divide(at(DTL, i), Max(1e-15, Abs(at(DTL, i))))));
                    x.eq("KT_Eqn25", Equals(at(R_FAC, i), Divide(at(DTR, i), Max(1e-15, Abs(at(DTR, i))))));
                    // The root is taken of the absolute value and the sign put back, since a
                    // negative base has no real result under a fractional power. Differences of 8
                    // and 27 give (0.5 * (2 + 3))^3 = 15.625, close to the log mean of about
                    // 15.62. Unlike a logarithm, this form also accepts differences that are
                    // equal, zero or of opposite sign.
                    x.eq("KT_Eqn26",
                         Equals(at(LMTD, i),
                                Power(Times(0.5, Plus(Times(at(L_FAC, i), Power(Abs(at(DTL, i)), third)),
                                                      Times(at(R_FAC, i), Power(Abs(at(DTR, i)), third)))),
                                      3.0)));
                }
            });
            x.each(Over(NRANGE), [&](kt::IntElem e) {
                const int i = e;
                // Whatever the model, the driving force is in LMTD by now, so one flux equation is
                // enough.
                x.eq("KT_Eqn27", Equals(at(Q_FLUX, i), Times(U, at(LMTD, i))));
            });
            return;
        }
        // One molecular weight, from the inlet composition, converts the density and enthalpy of
        // each node below.
        kt::call<KTProc_PMOLWEIGHT>(x, "KT_Eqn28", 193050672, 0, [&](auto& a) {
            a.vector(Over(IN_C.ComponentList()), [&](const char* c) { return at(IN_C.Z, c); });
            a.ref(MW);
        });
        // The routine also wants the inlet state, taken from the profile at the node the coolant
        // enters.
        if (co) {
            x.eq("KT_Eqn29", Equals(VF_IN, at(VF, 0)));
            x.eq("KT_Eqn30", Equals(RHOM_IN, at(RHOM, 0)));
            x.eq("KT_Eqn31", Equals(HM_IN, at(HM, 0)));
        } else {
            // Taken from the domain itself, the source of the ENDNODE copy used elsewhere.
            const int end = x.read(XLEN.ENDNODE);
            x.eq("KT_Eqn32", Equals(VF_IN, at(VF, end)));
            x.eq("KT_Eqn33", Equals(RHOM_IN, at(RHOM, end)));
            x.eq("KT_Eqn34", Equals(HM_IN, at(HM, end)));
        }
        x.each(Over(NRANGE), [&](kt::IntElem e) {
            const int i = e;
            // Mass-based values for the routine, from the molar density and enthalpy; MW divides
            // in the second, so it must not be zero.
            x.eq("KT_Eqn35", Equals(at(RHOM, i), Times(at(RHO, i), MW)));
            x.eq("KT_Eqn36", Equals(at(HM, i), Divide(Times(1000.0, h(i)), MW)));
            // One call per node. The references are positional, so their order here has to stay in
            // step with the routine's arguments.
            kt::call<KTProc_PRPQFLUX_USER>(x, "KT_Eqn37", 193056904, 0, [&](auto& a) {
                auto comps = Over(ComponentList());
                a.ref(BLOCKID);
                a.ref(ICOOL_TYPE);
                a.ref(L);
                a.ref(at(DIAM_, i));
                a.ref(at(L_PROFILE, i));
                // The process state goes in twice, first at node 0 and then at the current node,
                // with the same eight entries. For i = 0 the two groups are equal.
                for (int n : {0, i}) {
                    a.ref(at(T_PROCESS, n));
                    a.ref(at(P_PROCESS, n));
                    a.vector(comps, [&](const char* c) { return at(Z_PROCESS, c, n); });
                    a.ref(at(F_PROCESS, n));
                    a.ref(at(VF_PROCESS, n));
                    a.ref(at(RHOM_PROCESS, n));
                    a.ref(at(HM_PROCESS, n));
                    a.ref(at(MW_PROCESS, n));
                }
                a.ref(IN_C.T);
                a.ref(IN_C.P);
                a.vector(Over(IN_C.ComponentList()), [&](const char* c) { return at(IN_C.Z, c); });
                a.ref(IN_C.F);
                a.ref(VF_IN);
                a.ref(RHOM_IN);
                a.ref(HM_IN);
                a.ref(MW);
                a.ref(at(T, i));
                a.ref(p(i));
                a.ref(at(VF, i));
                a.ref(at(RHOM, i));
                a.ref(at(HM, i));
                // The user's integers and reals are passed as vectors as long as their counts, the
                // same counts that size the two arrays.
                a.vector(kt::UpTo(NINTQ), [&](kt::IntElem j) { return at(INTQ, int(j)); });
                a.vector(kt::UpTo(NREALQ), [&](kt::IntElem j) { return at(REALQ, int(j)); });
                a.ref(NIWORKQ);
                a.ref(NRWORKQ);
                // The flux stands last. No equation on this path sets LMTD, so Q_FLUX rests on the
                // routine alone.
                a.ref(at(Q_FLUX, i));
            });
        });
    });

    // Coolant properties at each node from the sub-model of its phases; the outlet's density (and
    // vapour fraction) from the node it leaves at.
    x.stmt([&] {
        const char* phases = x.read(CVALIDPHASES);
        // The node the coolant leaves at, opposite to the entry node: ENDNODE for co-current flow
        // and 0 otherwise.
        const int out = co ? static_cast<int>(x.read(ENDNODE)) : 0;
        // Each node's sub-model takes the node's temperature and pressure first, or the pass fails
        // naming the missing element.
        auto nodes = [&](auto& array, const char* t, const char* pressure, auto&& body) {
            // Does the part common to the six sub-model arrays, then lets body add the
            // composition, enthalpy and density relations of one phase case. It returns the
            // element at the outlet node for the equations that follow.
            x.each(Over(NRANGE), [&](kt::IntElem e) {
                const int i = e;
                auto* s = at(array, i);
                // Stops before the element is dereferenced; body does not run for this node.
                if (!s) return x.fail();
                x.eq(t, Equals(s->T, at(T, i)));
                x.eq(pressure, Equals(s->P, p(i)));
                body(*s, i);
            });
            return at(array, out);
        };
        // The mixture density from the phases' fractions and densities, at a node and at the outlet.
        auto mixture = [&](const char* name, int i) {
            // Adds phase volumes: VF = 0.2 at RHOV = 0.05 is 4, LF = 0.8 at RHOL = 16 is 0.05, so
            // RHO is 1 / 4.05, about 0.247.
            x.eq(name, Equals(1.0, Times(at(RHO, i),
                                         Plus(Divide(at(VF, i), at(RHOV, i)), Divide(at(LF, i), at(RHOL, i))))));
        };
        // The sub-model type comes from the pointer passed in, so this serves both the plain and
        // the electrolyte flash, whose members have the same names.
        auto outlet = [&](const char* density, const char* fraction, auto* last) {
            using S = std::remove_pointer_t<decltype(last)>;
            x.eq(density, Equals(1.0, Times(RHO_OUT, Plus(Divide(mem(last, &S::VF), mem(last, &S::RHOV)),
                                                          Divide(mem(last, &S::LF), mem(last, &S::RHOL))))));
            x.eq(fraction, Equals(VF_OUT, mem(last, &S::VF)));
        };
        if (Is(phases, "Vapor-Only")) {
            using S = KT_PROPS_VAPOR;
            auto* last = nodes(PVAP, "KT_Eqn38", "KT_Eqn39", [&](S& s, int i) {
                x.each(Both(s.ComponentList(), IN_C.ComponentList()),
                       [&](const char* c) { x.eq("KT_Eqn40", Equals(at(s.Z, c), at(IN_C.Z, c))); });
                x.eq("KT_Eqn41", Equals(s.H, h(i)));
                x.eq("KT_Eqn42", Equals(s.RHOV, at(RHO, i)));
                // VF has a fixed value in a single-phase coolant because the user flux call reads
                // it at the node and at the inlet.
                x.eq("KT_Eqn43", Equals(at(VF, i), 1.0));
            });
            x.eq(co ? "KT_Eqn44" : "KT_Eqn45", Equals(RHO_OUT, mem(last, &S::RHOV)));
            x.eq("KT_Eqn46", Equals(VF_OUT, 1.0));
        } else if (Is(phases, "Liquid-Only")) {
            // Must select the same array that IndexSets sized from TRUECOMPS; the other one lacks
            // these nodes.
            if (Is(x.read(TRUECOMPS), "No")) {
                using S = KT_PROPS_LIQUID;
                auto* last = nodes(PLIQ, "KT_Eqn47", "KT_Eqn48", [&](S& s, int i) {
                    x.each(Both(s.ComponentList(), IN_C.ComponentList()),
                           [&](const char* c) { x.eq("KT_Eqn49", Equals(at(s.Z, c), at(IN_C.Z, c))); });
                    x.eq("KT_Eqn50", Equals(s.H, h(i)));
                    x.eq("KT_Eqn51", Equals(s.RHOL, at(RHO, i)));
                    x.eq("KT_Eqn52", Equals(at(VF, i), 0));
                });
                x.eq(co ? "KT_Eqn53" : "KT_Eqn54", Equals(RHO_OUT, mem(last, &S::RHOL)));
            } else {
                using S = KT_PROPS_EFLASH;
                auto* last = nodes(PELIQ, "KT_Eqn55", "KT_Eqn56", [&](S& s, int i) {
                    // The composition comes from the node's own Z rather than the inlet's, since
                    // reactions change it along the length.
                    x.each(Both(s.ComponentList(), ComponentList()),
                           [&](const char* c) { x.eq("KT_Eqn57", Equals(at(s.X, c), at(Z, c, i))); });
                    // Every solid's enthalpy is tied to the coolant's: kept as the source states it.
                    auto* chemistry = kt::ptr(s.CHEMISTRY);
                    x.each(Over(mem(chemistry, &KT_CHEMISTRY::ELEMENTS)),
                           [&](kt::IntElem k) { x.eq("KT_Eqn58", Equals(at(s.HSOL, int(k)), h(i))); });
                    x.eq("KT_Eqn59", Equals(s.RHOL, at(RHO, i)));
                    // Closes the loop with the material balances: the rates found by the sub-model
                    // drive the component flow gradients, which in turn set Z.
                    x.each(Both(s.ComponentList(), ComponentList()),
                           [&](const char* c) { x.eq("KT_Eqn60", Equals(at(s.GEN, c), at(RATEELEC, c, i))); });
                    x.eq("KT_Eqn61", Equals(at(VF, i), 0));
                });
                x.eq(co ? "KT_Eqn62" : "KT_Eqn63", Equals(RHO_OUT, mem(last, &S::RHOL)));
            }
            // Applies to the plain and the electrolyte liquid alike.
            x.eq("KT_Eqn64", Equals(VF_OUT, 0));
        } else if (Is(phases, "Vapor-Liquid")) {
            if (Is(x.read(TRUECOMPS), "No")) {
                using S = KT_PROPS_FLASH2;
                auto* last = nodes(PFLASH2, "KT_Eqn65", "KT_Eqn66", [&](S& s, int i) {
                    x.each(Both(s.ComponentList(), IN_C.ComponentList()),
                           [&](const char* c) { x.eq("KT_Eqn67", Equals(at(s.Z, c), at(IN_C.Z, c))); });
                    x.eq("KT_Eqn68", Equals(s.H, h(i)));
                    // The phase fractions and densities are copied into node profiles, and mixture
                    // then works from those profiles.
                    x.eq("KT_Eqn69", Equals(s.VF, at(VF, i)));
                    x.eq("KT_Eqn70", Equals(s.LF, at(LF, i)));
                    x.eq("KT_Eqn71", Equals(s.RHOL, at(RHOL, i)));
                    x.eq("KT_Eqn72", Equals(s.RHOV, at(RHOV, i)));
                    mixture("KT_Eqn73", i);
                });
                outlet(co ? "KT_Eqn74" : "KT_Eqn76", co ? "KT_Eqn75" : "KT_Eqn77", last);
            } else {
                using S = KT_PROPS_EFLASH;
                auto* last = nodes(PEFLASH2, "KT_Eqn78", "KT_Eqn79", [&](S& s, int i) {
                    // The node's overall composition goes to ZT here, whereas the liquid-only
                    // electrolyte case sets X.
                    x.each(Both(s.ComponentList(), ComponentList()),
                           [&](const char* c) { x.eq("KT_Eqn80", Equals(at(s.ZT, c), at(Z, c, i))); });
                    x.eq("KT_Eqn81", Equals(s.H, h(i)));
                    x.eq("KT_Eqn82", Equals(s.VF, at(VF, i)));
                    x.eq("KT_Eqn83", Equals(s.LF, at(LF, i)));
                    x.eq("KT_Eqn84", Equals(s.RHOL, at(RHOL, i)));
                    x.eq("KT_Eqn85", Equals(s.RHOV, at(RHOV, i)));
                    // Feeds RATEELEC for the component balances in the same way as the liquid-only
                    // case.
                    x.each(Both(s.ComponentList(), ComponentList()),
                           [&](const char* c) { x.eq("KT_Eqn86", Equals(at(s.GEN, c), at(RATEELEC, c, i))); });
                    mixture("KT_Eqn87", i);
                });
                outlet(co ? "KT_Eqn88" : "KT_Eqn90", co ? "KT_Eqn89" : "KT_Eqn91", last);
            }
        } else if (Is(phases, "Vapor-Liquid-Liquid")) {
            using S = KT_PROPS_FLASH3;
            auto* last = nodes(PFLASH3, "KT_Eqn92", "KT_Eqn93", [&](S& s, int i) {
                x.each(Both(s.ComponentList(), IN_C.ComponentList()),
                       [&](const char* c) { x.eq("KT_Eqn94", Equals(at(s.Z, c), at(IN_C.Z, c))); });
                x.eq("KT_Eqn95", Equals(s.H, h(i)));
                x.eq("KT_Eqn96", Equals(s.VF, at(VF, i)));
                x.eq("KT_Eqn97", Equals(s.LF1, at(LF1, i)));
                x.eq("KT_Eqn98", Equals(s.LF2, at(LF2, i)));
                x.eq("KT_Eqn99", Equals(s.RHOL1, at(RHOL1, i)));
                x.eq("KT_Eqn100", Equals(s.RHOL2, at(RHOL2, i)));
                x.eq("KT_Eqn101", Equals(s.RHOV, at(RHOV, i)));
                // Written out because mixture has no term for a second liquid.
                x.eq("KT_Eqn102",
                     Equals(1.0, Times(at(RHO, i), Plus(Plus(Divide(at(VF, i), at(RHOV, i)),
                                                             Divide(at(LF1, i), at(RHOL1, i))),
                                                        Divide(at(LF2, i), at(RHOL2, i))))));
            });
            x.eq(co ? "KT_Eqn103" : "KT_Eqn105",
                 Equals(1.0, Times(RHO_OUT, Plus(Plus(Divide(mem(last, &S::VF), mem(last, &S::RHOV)),
                                                      Divide(mem(last, &S::LF1), mem(last, &S::RHOL1))),
                                                 Divide(mem(last, &S::LF2), mem(last, &S::RHOL2))))));
            x.eq(co ? "KT_Eqn104" : "KT_Eqn106", Equals(VF_OUT, mem(last, &S::VF)));
        }
    });

    // A uniform pressure gradient over the nodes 1..ENDNODE.
    x.stmt([&] {
        // With "User" no gradient is imposed by this statement, though the entry and outlet
        // pressures are still tied to the ports.
        if (Is(x.read(PRESOPT), "User")) return;
        const int end = x.read(ENDNODE);
        for (int i = 1; i <= end && !x.failed; ++i) {
            auto slope = Divide(at(P.DDX, i), L);
            // L appears on both sides, so the derivative over the unit domain is P_DROP in size.
            // With P_DROP = 0.5 the pressure falls by 0.5 from node 0 to the end for co-current
            // flow, and by as much towards node 0 for counter-current.
            if (co) x.eq("KT_Eqn107", Plus(slope, Divide(P_DROP, L)));
            else x.eq("KT_Eqn108", Equals(slope, Divide(P_DROP, L)));
        }
    });

    x.stmt([&] {
        if (!counter && !co) return;
        // Worked out again because out in the property statement is local to it; the two must name
        // the same node, or the port would mix the states of two nodes.
        const int out = co ? static_cast<int>(x.read(ENDNODE)) : 0;
        x.eq(co ? "KT_Eqn109" : "KT_Eqn112", Equals(OUT_C.P, p(out)));
        x.eq(co ? "KT_Eqn110" : "KT_Eqn113", Equals(OUT_C.T, at(T, out)));
        x.eq(co ? "KT_Eqn111" : "KT_Eqn114", Equals(OUT_C.H, h(out)));
    });
    // Takes the outlet volume as the reciprocal of the RHO_OUT found in the property statement.
    x.stmt([&] { x.eq("KT_Eqn115", Equals(1.0, Times(OUT_C.V, RHO_OUT))); });
    x.stmt([&] { x.eq("KT_Eqn116", Equals(OUT_C.AV, IN_C.AV)); });
}
