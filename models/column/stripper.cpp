// Side stripper: items, index sets, assignments, connection statements, equations and exports.
#include "stripper.h"

#include "size_arithmetic.h"

using namespace kt::op;

// The four KT_ macros configure kt_class_impl.inc, so they have to be defined ahead of its
// include.
#define KT_CLASS KT_STRIPPER
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "stripper.def"
#define KT_TYPE_ID "Model STRIPPER\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(STRIPPER, KT_STRIPPER)
KT_DEFINE_WRAPPERS(KT_STRIPPER)

namespace {

using kt::at;
using kt::Is;
using kt::mem;
using kt::stripper::InnerStages;
using Stage = KT_STAGECRD;
using Reboiler = KT_REBOILERCRD;

// [R]: 1 with a reboiler, whatever its type, 0 without.
int WithReboiler(const char* type) { return Is(type, "None") ? 0 : 1; }

// How the connection statements are made in the assignments: each binds its ends, by ordinal.
struct AssignLinks {
    kt::Assigner& a;
    template <class T>
    decltype(auto) read(const T& x) { return x.v(); }
    // Runs the statement's body at once. A return inside that body ends only that one statement,
    // and the next one still runs.
    template <class F>
    void top(F&& f) { f(); }
    template <class F>
    void each(KT_STRINGSET& set, F&& f) { a.each(set, f); }
    // Over the numbers of a set the statement built, stopping as every loop of the assignments does.
    template <class F>
    void ints(const KT_SetValue& set, F&& f) { kt::EachUntilRefused<void(int)>(set, f); }
    // Only the ordinal identifies the statement here. The name is dropped, as it matters to
    // equation passes alone.
    template <class C, class A, class B>
    void join(int ordinal, const char*, C&& connection, A&& from, B&& to)
    {
        a.connect(ordinal, connection, from, to);
    }
};

// ... and in an equation pass: each top-level statement takes its group, each connection is
// counted or stated under its statement's name.
template <class Pass>
struct PassLinks {
    Pass& x;
    template <class T>
    decltype(auto) read(const T& v) { return x.read(v); }
    // The group is taken even when the body states nothing. This is why the conditions are tested
    // inside each body: a statement that does not apply leaves the numbering of the later groups
    // unchanged.
    template <class F>
    void top(F&& f) { x.stmt(f); }
    template <class F>
    void each(KT_STRINGSET& set, F&& f) { x.each(kt::Over(set), f); }
    // A plain loop with no early stop, unlike the assignment version, so the body runs for each
    // number in the set.
    template <class F>
    void ints(const KT_SetValue& set, F&& f)
    {
        for (int i : set.Ints()) f(i);
    }
    template <class C, class A, class B>
    void join(int, const char* name, C&& connection, A&& from, B&& to)
    {
        x.connect(name, connection, from, to);
    }
};

}  // namespace

// Each set is computed from the values current at the call: pass 0 sees NSTAGE, REBOILERTYPE and
// STAGES as they were before this run's assignments, pass 1 as they left them.
void KT_STRIPPER::IndexSets(kt::Assigner& a, int pass)
{
    // NSTAGE read for each set: a size is known by what its statement read.
    a.indexSet(6, KT_REBOILER_SET1, KT_IntSetValue(1, WithReboiler(REBOILERTYPE.v())), pass);
    // Sized by NSTAGE and not by STAGES, because with a reboiler the last element of both profiles
    // belongs to the reboiler.
    a.indexSet(7, KT_STAGETEMP_SET1, KT_IntSetValue(1, NSTAGE.v()), pass);
    a.indexSet(8, KT_STAGEPRES_SET1, KT_IntSetValue(1, NSTAGE.v()), pass);
    // This set and the next index IS6 and IS7, which JoinPorts looks up by the numbers InnerStages
    // gives it. Both places must pass the same arguments, or a connection would be sought under an
    // index that its set does not hold.
    a.indexSet(9, KT_IS6_SET1, InnerStages(STAGES.v(), NSTAGE.v()), pass);
    a.indexSet(10, KT_IS7_SET1, InnerStages(STAGES.v(), NSTAGE.v()), pass);
}

// The order of statements matters. NSTAGE and REBOILERTYPE come before STAGES, which is computed
// from them, and STAGES comes before the loops that run over it. The ordinals rise in step with
// that order.
void KT_STRIPPER::Assignments(kt::Assigner& a)
{
    // Without a global to copy, PDRIVEN keeps the value it already has. LIQUIDHEADRB below follows
    // the same rule.
    if (auto* g = kt::ptr(GLOBALPDRIVEN)) a.set(11, PDRIVEN, static_cast<bool>(g->v()));
    a.set(12, NSTAGE, 3);
    if (auto* g = kt::ptr(GLOBALLIQHEAD)) a.set(13, LIQUIDHEADRB, static_cast<const char*>(g->v()));
    a.set(14, FLOOD_CALC, "No");
    a.set(15, REBOILERTYPE, "None");
    // The reboiler counts as the last of the NSTAGE stages but is not an element of STAGE. With
    // NSTAGE 3 the range is 1 to 3 without a reboiler and 1 to 2 with one. Widening to long long
    // keeps the subtraction from overflowing for an extreme NSTAGE.
    a.set(16, STAGES, kt::SaturatedRange(1, static_cast<long long>(NSTAGE.v()) - WithReboiler(REBOILERTYPE.v())));
    a.set(17, LIQRETURNSTAGE, 0);
    a.spec(18, BACKFLOW_C0, 4);
    a.set(19, BACKFLOW_C0.VALUE(), 0.01);
    a.set(20, BACKFLOW_DP.VALUE(), 0);
    a.set(21, STEAMSTRIPPER, "Yes");
    a.set(22, P_DROP, 0.0);
    a.spec(23, P_DROP, 4);
    a.set(24, PRODPHASEB, "L");
    // The stages compute their flooding as the stripper asks.
    const char* flood = FLOOD_CALC.v();
    // Unlike FLOOD_CALC, the two method options get no default in this function, so the stages
    // receive whatever the stripper currently holds.
    const char* packed = PACK_FLOOD_CALC_METH.v();
    const char* trays = TRAY_FLOOD_CALC_METH.v();
    // Three separate loops keep the statements in ordinal order: 25 is done for the stages before
    // 26 starts. A number in STAGES with no stage behind it is skipped.
    a.each(STAGES, [&](int i) {
        if (auto* s = at(STAGE, i)) a.set(25, s->FLOOD_CALC, flood);
    });
    a.each(STAGES, [&](int i) {
        if (auto* s = at(STAGE, i)) a.set(26, s->PACK_FLOOD_CALC_METH, packed);
    });
    a.each(STAGES, [&](int i) {
        if (auto* s = at(STAGE, i)) a.set(27, s->TRAY_FLOOD_CALC_METH, trays);
    });

    AssignLinks links{a};
    // Makes the connections of ordinals 28 to 45. It reads REBOILERTYPE, NSTAGE and STAGES, so it
    // must follow their assignments above.
    JoinPorts(links);

    a.spec(46, K_THERMO, 4);
    a.set(47, QREBR, 0.0);
    a.spec(48, QREBR, 4);
    a.spec(49, TMEDREB, 4);
    a.spec(50, TMED_INREB, 4);
    // Takes the same code as the reboiler variables freed below, not the 4 of its neighbours. The
    // LMTD and Dynamic equations tie it to the reboiler's TMED_OUT, so it follows that value.
    a.spec(51, TMED_OUTREB, 1);
    a.spec(52, FL_MEDREB, 4);
    a.spec(53, MASS_MEDREB, 4);
    // The stripper's own copies are specified; the reboiler's are freed to follow them.
    const bool reboiler = WithReboiler(REBOILERTYPE.v()) == 1;
    if (reboiler) {
        if (auto* r = at(REBOILER, 1)) {
            // The branches must match those in EquationSection, so that each equation has a
            // variable free to satisfy it. Under LMTD, KT_Eqn4 to KT_Eqn6 are met by TMED_IN,
            // TMED_OUTREB and FL_MED. Dynamic adds MASS_MED for KT_Eqn10. Any other text frees
            // nothing here and adds none of these equations there.
            const char* heat = r->HEATOPT.v();
            if (Is(heat, "Constant duty")) {
                a.spec(54, r->QR, 1);
            } else if (Is(heat, "Constant temperature")) {
                a.spec(55, r->TMED, 1);
            } else if (Is(heat, "LMTD")) {
                a.spec(56, r->TMED_IN, 1);
                a.spec(57, r->FL_MED, 1);
            } else if (Is(heat, "Dynamic")) {
                a.spec(58, r->TMED_IN, 1);
                a.spec(59, r->FL_MED, 1);
                a.spec(60, r->MASS_MED, 1);
            }
        }
    }
    const char* head = LIQUIDHEADRB.v();
    if (reboiler) {
        // The head goes to whatever forms the bottom of the column: the reboiler if there is one,
        // otherwise stage NSTAGE.
        if (auto* r = at(REBOILER, 1)) a.set(61, r->LIQUIDHEAD, head);
    } else if (auto* s = at(STAGE, NSTAGE.v())) {
        a.set(62, s->LIQUIDHEAD, head);
    }
}

// The eighteen connection statements (ordinals 28 to 45, groups 1 to 10).
template <class Link>
void KT_STRIPPER::JoinPorts(Link& link)
{
    // Values are read through the link, so one body serves both the assignments and the equation
    // passes.
    const bool reboiler = WithReboiler(link.read(REBOILERTYPE)) == 1;
    const int nstage = link.read(NSTAGE);
    const int penultimate = kt::SaturatedInt(nstage - 1LL);
    auto stage = [&](int i, auto member) { return mem(at(STAGE, i), member); };
    auto boiler = [&](auto member) { return mem(at(REBOILER, 1), member); };
    link.top([&] {
        link.each((*IN_SF).ConnectionSet(), [&](const char* c) {
            link.join(28, "fon0", at(FON, c), at((*IN_SF).CONNECTION, c), stage(1, &Stage::FON));
        });
    });
    link.top([&] {
        // With a reboiler the steam port is joined to nothing, though an equation pass still takes
        // the group.
        if (!reboiler) link.join(29, "steam0", STEAM, IN_STEAM, stage(nstage, &Stage::FON));
    });
    link.top([&] {
        if (link.read(OUT_OVERHEAD.ISCONNECTED())) link.join(30, "ovhd0", OVHD, stage(1, &Stage::VAPDRAW), OUT_OVERHEAD);
    });
    link.top([&] {
        // Only the relief connections that lead somewhere.
        link.each((*OUT_RELIEF).ConnectionSet(), [&](const char* c) {
            // The name may have no port behind it, so the pointer is tested before its ISCONNECTED
            // is read.
            auto* out = at((*OUT_RELIEF).CONNECTION, c);
            if (out && link.read(out->ISCONNECTED()))
                link.join(31, "KT_Connect1", at(IS0, c), stage(1, &Stage::RELIEF), out);
        });
    });
    link.top([&] {
        if (!reboiler) link.join(32, "KT_Connect1", IS1, stage(nstage, &Stage::LIQDRAW), OUT_B);
        else link.join(33, "bot0", BOT, boiler(&Reboiler::OUT_B), OUT_B);
    });
    link.top([&] {
        if (!link.read(IN_RHS.ISCONNECTED())) return;
        if (!reboiler) link.join(34, "KT_Connect1", IS2, IN_RHS, stage(nstage, &Stage::IN_HS));
        else link.join(35, "hfr0", HFR, IN_RHS, boiler(&Reboiler::IN_HS));
    });
    link.top([&] {
        if (!link.read(OUT_RHS.ISCONNECTED())) return;
        if (!reboiler) link.join(36, "KT_Connect1", IS3, stage(nstage, &Stage::OUT_HS), OUT_RHS);
        else link.join(37, "hpr0", HPR, boiler(&Reboiler::OUT_HS), OUT_RHS);
    });
    link.top([&] {
        // With two stages the last statement already joins 1 and 2, since penultimate is then 1.
        // Without this guard that pair would be connected twice.
        if (nstage <= 2) return;
        link.join(38, "KT_Connect1", IS4, stage(2, &Stage::OUT_VAP), stage(1, &Stage::IN_VAP));
        link.join(39, "KT_Connect2", IS5, stage(1, &Stage::OUT_LIQ), stage(2, &Stage::IN_LIQ));
    });
    link.top([&] {
        const KT_SetValue inner = InnerStages(link.read(STAGES), nstage);
        // Covers the pairs between the top and bottom ones, each number i joining stage i to stage
        // i - 1. With NSTAGE 4 the top statement joins 1 to 2 and the last joins 3 to 4, which
        // leaves i = 3 to join 2 to 3.
        link.ints(inner, [&](int i) {
            link.join(40, "KT_Connect2", at(IS6, i), stage(i - 1, &Stage::OUT_LIQ), stage(i, &Stage::IN_LIQ));
            link.join(41, "KT_Connect3", at(IS7, i), stage(i, &Stage::OUT_VAP), stage(i - 1, &Stage::IN_VAP));
        });
    });
    link.top([&] {
        if (!reboiler) {
            link.join(42, "KT_Connect1", IS8, stage(penultimate, &Stage::OUT_LIQ), stage(nstage, &Stage::IN_LIQ));
            link.join(43, "KT_Connect2", IS9, stage(nstage, &Stage::OUT_VAP), stage(penultimate, &Stage::IN_VAP));
        } else {
            // The reboiler stands in for stage NSTAGE, which STAGES leaves out in this case, so
            // stage NSTAGE - 1 exchanges liquid and vapour with it directly.
            link.join(44, "KT_Connect1", IS10, stage(penultimate, &Stage::OUT_LIQ), boiler(&Reboiler::IN_LIQ));
            link.join(45, "KT_Connect2", IS11, boiler(&Reboiler::OUT_VAP), stage(penultimate, &Stage::IN_VAP));
        }
    });
}

// One body serves each kind of pass, so they all meet the same statements in the same order.
// JoinPorts goes first and takes groups 1 to 10; the eight statements here take 11 to 18. A
// statement inserted among them would shift the groups after it.
template <class Pass>
void KT_STRIPPER::EquationSection(Pass& x)
{
    PassLinks<Pass> links{x};
    JoinPorts(links);
    const bool reboiler = WithReboiler(x.read(REBOILERTYPE)) == 1;
    const int nstage = x.read(NSTAGE);
    const int penultimate = kt::SaturatedInt(nstage - 1LL);
    // A stage or the reboiler that should exist; a missing one fails the pass.
    auto stage = [&](int i) {
        auto* s = at(STAGE, i);
        // Failing the pass does not leave the function, so callers still have to test for null
        // before using the result.
        if (!s) x.fail();
        return s;
    };
    auto boiler = [&] {
        auto* r = at(REBOILER, 1);
        if (!r) x.fail();
        return r;
    };
    // The stripper's copies of the reboiler's heat-option variables.
    x.stmt([&] {
        if (!reboiler) return;
        auto* r = boiler();
        if (!r) return;
        // Stated for any heat option; only the equations after it depend on the option chosen.
        x.eq("KT_Eqn1", Minus(QREB, r->Q));
        const char* heat = x.read(r->HEATOPT);
        if (Is(heat, "Constant duty")) {
            x.eq("KT_Eqn2", Minus(QREBR, r->QR));
        } else if (Is(heat, "Constant temperature")) {
            x.eq("KT_Eqn3", Minus(TMEDREB, r->TMED));
        } else if (Is(heat, "LMTD")) {
            x.eq("KT_Eqn4", Minus(TMED_INREB, r->TMED_IN));
            x.eq("KT_Eqn5", Minus(TMED_OUTREB, r->TMED_OUT));
            x.eq("KT_Eqn6", Minus(FL_MEDREB, r->FL_MED));
        } else if (Is(heat, "Dynamic")) {
            x.eq("KT_Eqn7", Minus(TMED_INREB, r->TMED_IN));
            x.eq("KT_Eqn8", Minus(TMED_OUTREB, r->TMED_OUT));
            x.eq("KT_Eqn9", Minus(FL_MEDREB, r->FL_MED));
            x.eq("KT_Eqn10", Minus(MASS_MEDREB, r->MASS_MED));
        }
    });
    x.stmt([&] {
        if (!reboiler) return;
        auto* r = boiler();
        if (!r) return;
        x.eq("KT_Eqn11", Minus(TREB, r->T));
        x.eq("KT_Eqn12", Minus(FVREB, r->OUT_VAP.F));
    });
    // Each stage's vapour inflow is what the stage (or reboiler) below sends up.
    auto vapourFrom = [&](const char* names[3], Stage* above, auto* below) {
        // Both ends were looked up before this test, so a missing one has already failed the pass.
        // The lower end may be a stage or the reboiler, and both must therefore offer FV_OUT, RHOV
        // and MWV.
        if (!above || !below) return;
        x.eq(names[0], Minus(above->FV_INP, below->FV_OUT));
        x.eq(names[1], Minus(above->RHOVIN, below->RHOV));
        x.eq(names[2], Minus(above->MWVIN, below->MWV));
    };
    x.stmt([&] {
        const KT_SetValue inner = InnerStages(x.read(STAGES), nstage);
        for (int i : inner.Ints()) {
            const char* names[3] = {"KT_Eqn13", "KT_Eqn14", "KT_Eqn15"};
            vapourFrom(names, stage(i - 1), stage(i));
        }
    });
    x.stmt([&] {
        // The same guard as in JoinPorts: with two stages the next statement already covers the
        // pair 1 and 2.
        if (nstage <= 2) return;
        const char* names[3] = {"KT_Eqn16", "KT_Eqn17", "KT_Eqn18"};
        vapourFrom(names, stage(1), stage(2));
    });
    x.stmt([&] {
        if (!reboiler) {
            const char* names[3] = {"KT_Eqn19", "KT_Eqn20", "KT_Eqn21"};
            vapourFrom(names, stage(penultimate), stage(nstage));
        } else {
            const char* names[3] = {"KT_Eqn22", "KT_Eqn23", "KT_Eqn24"};
            vapourFrom(names, stage(penultimate), boiler());
        }
    });
    // The steam enters the last column stage at its pressure plus the feed pressure drop.
    x.stmt([&] {
        if (!x.read(PDRIVEN)) return;
        // The expression is zero when IN_STEAM.P equals P + P_DROP: a stage at 1.2 with a drop of
        // 0.1 needs steam at 1.3. With NSTAGE 3 the stage is 2 with a reboiler and 3 without.
        if (auto* s = stage(reboiler ? penultimate : nstage)) x.eq("KT_Eqn25", Plus(s->P, Minus(P_DROP, IN_STEAM.P)));
    });
    x.stmt([&] {
        if (!reboiler) return;
        auto* r = boiler();
        if (!r) return;
        // Fills the profile element that the loop over STAGES below does not reach. With NSTAGE 3
        // and a reboiler, that loop gives elements 1 and 2, and this statement gives 3.
        x.eq("KT_Eqn26", Minus(at(STAGETEMP, nstage), r->T));
        x.eq("KT_Eqn27", Minus(at(STAGEPRES, nstage), r->P));
    });
    x.stmt([&] {
        x.each(kt::Over(STAGES), [&](kt::IntElem i) {
            auto* s = stage(i.value);
            if (!s) return;
            x.eq("KT_Eqn28", Minus(at(STAGETEMP, i.value), s->T));
            x.eq("KT_Eqn29", Minus(at(STAGEPRES, i.value), s->P));
        });
    });
}
