/*
 * Defines a lumped pipe that works on the ports of an enclosing block and can run with true
 * components, where electrolyte flashes replace the plain liquid and two-phase sub-models. One
 * table of phase and TRUECOMPS tests decides which sub-model arrays IndexSets sizes, which of them
 * Assignments fills, and which EquationSection links, so the three stay in step. Under true
 * components the flows at the two ends differ by the generation rates GEN, which changes the
 * material and the energy balance. VOIDAGE reduces the volume open to flow and is also handed to
 * the pressure-drop elements.
 */
#include "pipe_cdp3.h"

#include "lumped_pipe_assignments.h"
#include "lumped_pipe_links.h"
#include "lumped_pipe_statements.h"
#include "property_bindings.h"
#include "true_components.h"

using namespace kt::op;

#define KT_CLASS KT_PIPE_CDP3
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_cdp3.def"
#define KT_TYPE_ID "Model PIPE_CDP3\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PIPE_CDP3, KT_PIPE_CDP3)
KT_DEFINE_WRAPPERS(KT_PIPE_CDP3)

namespace {

using kt::Is;
using M = KT_PIPE_CDP3;
template <class Sub>
using Rows = kt::attach::Binding<Sub, M>;

KT_LUMPED_PIPE_LINKS(M);

// The electrolyte flashes: the inlet's feed fractions take the mixture; the liquid outlet ties its
// liquid, the two-phase outlet its overall fractions; both outlets add the generation rates.
const Rows<KT_PROPS_EFLASH> kElectrolyteLiquidIn[] = {KT_LINK_ONE_PHASE_IN(RHOL, MWL)};
// GEN comes from the outlet flash alone; the inlet tables have no such row, so the balances use
// the generation found at outlet conditions.
const Rows<KT_PROPS_EFLASH> kElectrolyteLiquidOut[] = {KT_LINK_ONE_PHASE_OUT(X, HL, RHOL), KT_LINK_COMPS(GEN, GEN)};
const Rows<KT_PROPS_EFLASH> kElectrolyteFlashIn[] = {KT_LINK_FLASH(_IN, , , Z)};
const Rows<KT_PROPS_EFLASH> kElectrolyteFlashOut[] = {KT_LINK_FLASH(_OUT, _OUT, KT_LINK_MIXTURE_ENTHALPY, ZT),
                                                      KT_LINK_COMPS(GEN, GEN)};

// The tests of the property sets: the valid phases and, where given, the true-component option.
struct Holder {
    const char* phases;
    // Null means that the sub-model does not depend on TRUECOMPS.
    const char* truecomps;
};
// Both tests must pass, but a null truecomps passes by itself. "Liquid-Only" with "Yes" rejects
// kLiquid and accepts kElectrolyteLiquid, while kVapour would accept "Vapor-Only" with either
// setting.
bool Holds(const char* phases, const char* truecomps, const Holder& h)
{
    return Is(phases, h.phases) && (!h.truecomps || Is(truecomps, h.truecomps));
}
constexpr Holder kVapour{"Vapor-Only", nullptr};
// This and the next holder differ only in TRUECOMPS, so a liquid pipe never uses the plain and the
// electrolyte model together. The same goes for the two Vapor-Liquid holders.
constexpr Holder kLiquid{"Liquid-Only", "No"};
constexpr Holder kElectrolyteLiquid{"Liquid-Only", "Yes"};
constexpr Holder kFreeWater{"Liquid-FreeWater", nullptr};
constexpr Holder kFlash{"Vapor-Liquid", "No"};
constexpr Holder kElectrolyteFlash{"Vapor-Liquid", "Yes"};
constexpr Holder kWaterFlash{"Vapor-Liquid-FreeWater", nullptr};
constexpr Holder kThreePhase{"Vapor-Liquid-Liquid", nullptr};

}  // namespace

void KT_PIPE_CDP3::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads the options itself: a set is known by its own statement's reads.
    auto holds = [&](const Holder& h) { return Holds(kt::attach::PhasesOf(*this), TRUECOMPS.v(), h); };
    struct Set {
        KT_INTEGERSET& set;
        const Holder& holder;
    };
    const Set sets[] = {{KT_PVAPI_SET1, kVapour},           {KT_PVAPO_SET1, kVapour},
                        {KT_PLIQI_SET1, kLiquid},           {KT_PELIQI_SET1, kElectrolyteLiquid},
                        {KT_PLIQO_SET1, kLiquid},           {KT_PELIQO_SET1, kElectrolyteLiquid},
                        {KT_PLIQWI_SET1, kFreeWater},       {KT_PLIQWO_SET1, kFreeWater},
                        {KT_PFLASH2I_SET1, kFlash},         {KT_PEFLASH2I_SET1, kElectrolyteFlash},
                        {KT_PFLASH2O_SET1, kFlash},         {KT_PEFLASH2O_SET1, kElectrolyteFlash},
                        {KT_PFLASH2WI_SET1, kWaterFlash},   {KT_PFLASH2WO_SET1, kWaterFlash},
                        {KT_PFLASH3I_SET1, kThreePhase},    {KT_PFLASH3O_SET1, kThreePhase}};
    // Sixteen sets take 15 to 30 in the order of the table, and 31 follows for the pressure-drop
    // elements. A set added to the table needs that number moved.
    int ordinal = 15;
    // The test is evaluated anew for each set, inside the argument, so that the option reads
    // belong to that set's statement.
    for (const Set& s : sets) a.indexSet(ordinal++, s.set, kt::OneIf(holds(s.holder)), pass);
    a.indexSet(31, KT_PCALC_SET1, KT_IntSetValue("1\":2\""), pass);
}

void KT_PIPE_CDP3::Assignments(kt::Assigner& a)
{
    kt::pipe::Defaults(a, *this, 32);
    kt::attach::ChemistryAssignments(a, *this, 56);

    // Element 1 of the electrolyte flashes exists only once pass 1's index sets have sized them:
    // until then the lookups find nothing and the assignments are skipped.
    const char* phases = kt::attach::PhasesOf(*this);
    auto holds = [&](const Holder& h) { return Holds(kt::attach::PhasesOf(*this), TRUECOMPS.v(), h); };
    // The flag repeats the test that sized the array. The inlet calls have three numbers to
    // themselves, 65 to 67 and 70 to 72, and the outlet calls two, 68 to 69 and 73 to 74.
    kt::attach::HandToElectrolyteInlet(a, *this, PELIQI, holds(kElectrolyteLiquid), 65);
    kt::attach::HandToElectrolyteFlash(a, *this, PELIQO, holds(kElectrolyteLiquid), 68);
    kt::attach::HandToElectrolyteInlet(a, *this, PEFLASH2I, holds(kElectrolyteFlash), 70);
    kt::attach::HandToElectrolyteFlash(a, *this, PEFLASH2O, holds(kElectrolyteFlash), 73);

    // The packed bed into both pressure-drop elements.
    auto bed = [&](int ordinal, auto member, auto& external) {
        // The bed values live outside the pipe and may be unresolved. In that case, or while an
        // element does not exist yet, the assignment is skipped and the element keeps what it had.
        // Both elements share one ordinal per property.
        auto* value = kt::ptr(external);
        a.each(KT_IntSetValue("1\":2\""), [&](int i) {
            if (auto* e = kt::at(PCALC, i); e && value) a.set(ordinal, e->*member, static_cast<double>(value->v()));
        });
    };
    bed(75, &KT_PIPEPRESCALC::VOIDAGE, VOIDAGE);
    bed(76, &KT_PIPEPRESCALC::SPHERICITY, SPHERICITY);
    bed(77, &KT_PIPEPRESCALC::DIA_PART, DIA_PART);
    // The vapour density limit of the elements is changed only under true components; otherwise
    // their existing limit stands.
    if (Is(TRUECOMPS.v(), "Yes")) {
        if (auto* e = kt::at(PCALC, 1)) a.set(78, e->RHOV.UPPER(), 1000.0);
        if (auto* e = kt::at(PCALC, 2)) a.set(79, e->RHOV.UPPER(), 1000.0);
    }

    // Flows, velocities and Reynolds numbers may turn negative only with reverse flow in a
    // pressure-driven simulation.
    auto* rflow = kt::ptr(GLOBALRFLOW);
    auto* pdriven = kt::ptr(PDRIVEN);
    // Both pointers are tested before either value is read. If one is missing, the pipe counts as
    // forward-only and gets the zero lower bounds.
    const bool reverse = rflow && pdriven && rflow->v() && pdriven->v();
    if (!reverse) {
        // The port flows belong to the enclosing block, so their bounds are set only where the
        // port resolves. The bounds on the pipe's own variables below need no such test.
        if (auto* p = kt::ptr(OUT_P)) a.set(80, p->F.LOWER(), 0.0);
        if (auto* p = kt::ptr(IN_F)) a.set(81, p->F.LOWER(), 0.0);
        a.set(82, FVOL.LOWER(), 0.0);
        a.set(83, REYNO.LOWER(), 0.0);
        a.set(84, REYNO_IN.LOWER(), 0.0);
        a.set(85, VEL.LOWER(), 0.0);
        a.set(86, VEL_IN.LOWER(), 0.0);
    }
    kt::pipe::PolymerAssignments(a, *this, phases, 87);
}

// Numeric value of the sum of GEN over the components, the same sum that KT_Eqn224 states in
// symbols.
double KT_PIPE_CDP3::Sigma199524928()
{
    return kt::agg::Sigma(ComponentList().v(), [&](const char* c) { return kt::agg::ValueOf(kt::at(GEN, c)); });
}

// Left empty on purpose: the generation sum is written out above, and a body here would define it
// twice.
#define KT_PIPE_CDP3_GEN_SIGMA(NAME)
// WEIGHTED multiplies each segment's flow by its PS before summing; otherwise the flows are added
// as they are.
#define KT_PIPE_CDP3_SIGMA(NAME, FLOW, WEIGHTED)                                                   \
    double KT_PIPE_CDP3::NAME(KT_StringSetIter&)                                                   \
    {                                                                                              \
        return kt::agg::Sigma(SEGMENTS.v(), [&](const char* s) {                                   \
            const double flow = kt::agg::ValueOf(kt::at(FLOW, s));                                 \
            return WEIGHTED ? flow * kt::agg::ValueOf(kt::at(PS, s)) : flow;                       \
        });                                                                                        \
    }
#include "pipe_cdp3_aggregates.def"
#undef KT_PIPE_CDP3_SIGMA
#undef KT_PIPE_CDP3_GEN_SIGMA

template <class Pass>
void KT_PIPE_CDP3::EquationSection(Pass& x)
{
    M& m = *this;
    const char* phases = kt::pipe::Option(x, VALIDPHASES);
    if (x.failed) return;
    // Each holder's test is its index set's, read as the pass finds the options.
    auto link = [&](auto& array, const Holder& h, const auto& rows, int first) {
        // TRUECOMPS is read only when the phases match and the holder asks for it, so a vapour
        // pipe links its sub-models without touching that option. This must stay the same test as
        // Holds, or a set could be sized without being linked.
        const bool holds = Is(phases, h.phases) && (!h.truecomps || Is(x.read(TRUECOMPS), h.truecomps));
        return kt::pipe::Link(x, m, array, holds, rows, first);
    };
    int n = 1;
    n = link(PVAPI, kVapour, kVapourIn, n);
    n = link(PVAPO, kVapour, kVapourOut, n);
    n = link(PLIQI, kLiquid, kLiquidIn, n);
    n = link(PELIQI, kElectrolyteLiquid, kElectrolyteLiquidIn, n);
    n = link(PLIQO, kLiquid, kLiquidOut, n);
    n = link(PELIQO, kElectrolyteLiquid, kElectrolyteLiquidOut, n);
    n = link(PLIQWI, kFreeWater, kFreeWaterIn, n);
    n = link(PLIQWO, kFreeWater, kFreeWaterOut, n);
    n = link(PFLASH2I, kFlash, kFlashIn, n);
    n = link(PEFLASH2I, kElectrolyteFlash, kElectrolyteFlashIn, n);
    n = link(PFLASH2O, kFlash, kFlashOut, n);
    n = link(PEFLASH2O, kElectrolyteFlash, kElectrolyteFlashOut, n);
    n = link(PFLASH2WI, kWaterFlash, kWaterFlashIn, n);
    n = link(PFLASH2WO, kWaterFlash, kWaterFlashOut, n);
    n = link(PFLASH3I, kThreePhase, kThreePhaseIn, n);
    // The number returned here is not needed, since StreamStatements starts at a written-out 188.
    link(PFLASH3O, kThreePhase, kThreePhaseOut, n);
    // The enclosing block's ports: a missing one fails the pass.
    KT_MATERIALPORTRPREV* in = kt::ptr(IN_F);
    KT_MATERIALPORTRPREV* out = kt::ptr(OUT_P);
    if (!in || !out) return x.fail();
    StreamStatements(x, *in, *out);
    MixtureStatements(x, *in, *out);
    HydraulicStatements(x, *in, *out);
    // Under true components the liquid and two-phase holders give way to the electrolyte flashes,
    // which take no polymer: their ties are skipped.
    kt::pipe::PolymerStatement(x, m, phases, 401,
                               {199641728, 199649072, 199650024, 199650680, 199651616, 199656288, 199657224,
                                199662136, 199663088, 199663752, 199664688, 199669360, 199670296},
                               Is(x.read(TRUECOMPS), "Yes"));
}

// Geometry, the ports in either direction, the balances, the delay, flows and velocities (188 to 200).
template <class Pass>
void KT_PIPE_CDP3::StreamStatements(Pass& x, KT_MATERIALPORTRPREV& in, KT_MATERIALPORTRPREV& out)
{
    using kt::at;
    M& m = *this;
    auto& comps = ComponentList();
    x.stmt([&] { x.eq("KT_Eqn188", Equals(AREA_PIPE, Times(0.25, Times(Times(PI, DIAM), DIAM)))); });
    x.stmt([&] { x.eq("KT_Eqn189", Equals(V_PIPE, Times(AREA_PIPE, L))); });
    // V is the volume open to flow, V_PIPE the empty pipe. An area of 0.03, a length of 10 and a
    // VOIDAGE of 0.4 give 0.3 for V_PIPE and 0.12 for V.
    x.stmt([&] { x.eq("KT_Eqn190", Equals(V, Times(Times(AREA_PIPE, L), VOIDAGE))); });
    // Each port's compositions over the components it shares with the pipe, the port's first.
    auto shared = [&](KT_MATERIALPORTRPREV& port) { return [&] { return kt::Both(port.ComponentList(), comps); }; };
    const kt::pipe::EndStream inlet{in.P, in.T, in.Z, in.H, in.TREV, in.HREV, in.ZREV, shared(in)};
    const kt::pipe::EndStream outlet{out.P, out.T, out.Z, out.H, out.TREV, out.HREV, out.ZREV, shared(out)};
    x.stmt([&] {
        // The helper's result tells whether KT_Eqn213 is due as well. Its own names, 191 to 212
        // and 214 to 221, leave that number free.
        if (kt::pipe::EndStreams(x, m, inlet, outlet, in.F, 191, 214, "KT_If5")) x.eq("KT_Eqn213", Equals(in.AVREV, out.AVREV));
    });
    x.stmt([&] { x.eq("KT_Eqn222", Equals(out.AV, in.AV)); });
    x.stmt([&] { x.eq("KT_Eqn223", Equals(out.SLIP, in.SLIP)); });
    const bool delay = Is(x.read(PFREFFECT), "Yes");
    // Picks the composition that meets the outlet in the balance. It is a reference, so the
    // equations below name the model's variable and not a copy.
    auto& mixture = delay ? ZDELAY : Z_IN;
    x.stmt([&] {
        // An outlet flow of 10 with GEN summing to 0.2 means an inlet flow of 10 x (1 - 0.2) = 8.
        if (Is(x.read(TRUECOMPS), "Yes")) {
            // Generation counts per unit of outlet flow.
            x.eq("KT_Eqn224", Equals(in.F, Times(out.F, Minus(1.0, Sigma(kt::Over(comps), [&](const char* c) { return at(GEN, c); })))));
            // Continuing with those flows, a component with Z_OUT 0.5 and GEN 0.1 brings in 10 x
            // (0.5 - 0.1) = 4, an inlet fraction of 4 / 8 = 0.5. Where both compositions sum to
            // one, these balances add up to the total above.
            x.each(kt::Both(comps, comps), [&](const char* c) {
                x.eq(delay ? "KT_Eqn225" : "KT_Eqn226",
                     Equals(Times(in.F, at(mixture, c)), Times(out.F, Minus(at(Z_OUT, c), at(GEN, c)))));
            });
            return;
        }
        // Without generation the flows cancel out of the component balances, so fractions are
        // compared directly.
        x.eq("KT_Eqn227", Equals(in.F, out.F));
        x.each(kt::Over(comps), [&](const char* c) { x.eq(delay ? "KT_Eqn228" : "KT_Eqn229", Equals(at(mixture, c), at(Z_OUT, c))); });
    });
    x.stmt([&] { x.eq("KT_Eqn230", Equals(1.0, Times(out.V, RHO_OUT))); });
    x.stmt([&] {
        if (delay) kt::pipe::PlugFlowDelay(x, m, 231, 199528744, {"KT_If10", "KT_If11", "KT_If12", "KT_If13", "KT_If14"});
    });
    x.stmt([&] { x.eq("KT_Eqn244", Equals(in.F, Times(FVOL, RHO_OUT))); });
    // The velocities use the full AREA_PIPE without VOIDAGE, so they are those of an empty pipe
    // even when a bed is present.
    x.stmt([&] { x.eq("KT_Eqn245", Equals(in.F, Times(Times(UCF1, VEL_IN), Times(AREA_PIPE, RHO_IN)))); });
    x.stmt([&] { x.eq("KT_Eqn246", Equals(in.F, Times(Times(UCF1, VEL), Times(AREA_PIPE, RHO_OUT)))); });
    kt::pipe::Magnitudes(x, m, in.F, 247, "KT_If16");
}

// Mixtures, energy, duty, roughness, liquid volume and transport properties (201 to 208).
template <class Pass>
void KT_PIPE_CDP3::MixtureStatements(Pass& x, KT_MATERIALPORTRPREV& in, KT_MATERIALPORTRPREV& out)
{
    M& m = *this;
    const char* phases = kt::pipe::Option(x, VALIDPHASES);
    const char* option = kt::pipe::Option(x, HEATOPT);
    const char* wall = kt::pipe::Option(x, HTSPEC);
    const char* flux = kt::pipe::Option(x, QFLUXSPEC);
    if (x.failed) return;
    const bool polymer = !Is(x.read(POLYMERPROP), "No");
    kt::pipe::Mixtures(x, m, phases, 259, {199564696, 199565280});
    x.stmt([&] {
        const bool delay = Is(x.read(PFREFFECT), "Yes");
        const bool generation = Is(x.read(TRUECOMPS), "Yes");
        // With generation the per-mole form would be wrong, as the two flows differ. For an inlet
        // flow of 8, an inlet enthalpy of 100, H_DIFF of 50 and an outlet flow of 10, H_OUT is
        // (800 + 400) / 10 = 120, not 150. The expression has no Equals: it is a residual that
        // must be zero.
        auto balance = [&](const char* perMole, const char* withFlows, auto& inlet) {
            if (!generation) return kt::pipe::Enthalpy(x, m, perMole, inlet);
            // The flows differ by the generation: F_in H_in + Q = F_out H_out, the duty per mole
            // of inlet flow taken back to a duty.
            x.eq(withFlows, Plus(Minus(Times(in.F, inlet), Times(out.F, H_OUT)), Times(in.F, H_DIFF)));
        };
        if (delay) balance("KT_Eqn299", "KT_Eqn297", HDELAY);
        else balance("KT_Eqn300", "KT_Eqn298", H_IN);
    });
    // H_DIFF is per mole of inlet flow, which is why the balance above multiplies it by in.F and
    // not by out.F.
    kt::pipe::DutyPerMole(x, m, "KT_Eqn301", 199568984, in.F);
    const kt::pipe::HeatInputs<KT_External<KT_HEAT_FLUX_LIN>, KT_External<KT_TEMPERATURE>> heat{
        option, wall, flux, Q_FLUX_L, T_AMB_IN, T_AMB_OUT};
    kt::pipe::HeatDuty(x, m, heat, 302, 199569960);
    kt::pipe::Roughness(x, m, "KT_Eqn307");
    kt::pipe::LiquidVolume(x, m, phases, 308);
    kt::pipe::Viscosities(x, m, phases, polymer, 314,
                          {199579760, 199580440, 199582696, 199583384, 199585768, 199586432, 199587248, 199587936});
    kt::pipe::SurfaceTensions(x, m, phases, polymer, 332, {199589032, 199589712, 199590704, 199591384});
}

// Reynolds numbers, friction, the two elements, the drops between the block's ports and the
// erosion velocity (209 to 245).
template <class Pass>
void KT_PIPE_CDP3::HydraulicStatements(Pass& x, KT_MATERIALPORTRPREV& in, KT_MATERIALPORTRPREV& out)
{
    M& m = *this;
    const char* phases = kt::pipe::Option(x, VALIDPHASES);
    if (x.failed) return;
    kt::pipe::Friction(x, m, 336, {199593672, 199594248});
    const bool single = kt::pipe::SinglePhase(phases);
    // The elements take 19 numbers each, 340 to 358 and 359 to 377, so the pressure drops can
    // start at 378.
    kt::pipe::ElementLinks(x, m, 1, kt::pipe::Inlet(m), single, 340);
    kt::pipe::ElementLinks(x, m, 2, kt::pipe::Outlet(m), single, 359);
    kt::pipe::PressureDrops(x, m, in.P, out.P, in.F, 378, {"KT_If45", "KT_If47", "KT_If50"});
    kt::pipe::Erosion(x, m, 399);
}
