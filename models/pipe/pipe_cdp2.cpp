/*
 * Defines a lumped pipe whose end streams are members of its own, with an inlet and an outlet
 * property sub-model for the chosen phases. IndexSets sizes the sub-model arrays from VALIDPHASES,
 * Assignments gives values and bounds, and EquationSection ties the sub-models to the pipe before
 * it states the streams, the hydraulics and the polymer ties. The phase text that sizes an array
 * must match the one that links it, or the equations would look for elements that were not
 * created. Statement numbers are partly counted and partly written out, so the order of the
 * statements matters.
 */
#include "pipe_cdp2.h"

#include "lumped_pipe_assignments.h"
#include "lumped_pipe_links.h"
#include "lumped_pipe_statements.h"
#include "property_bindings.h"

using namespace kt::op;

#define KT_CLASS KT_PIPE_CDP2
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_cdp2.def"
#define KT_TYPE_ID "Model PIPE_CDP2\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PIPE_CDP2, KT_PIPE_CDP2)
KT_DEFINE_WRAPPERS(KT_PIPE_CDP2)

namespace {

using kt::Is;
using M = KT_PIPE_CDP2;
template <class Sub>
using Rows = kt::attach::Binding<Sub, M>;

// Stamps out the link tables for the members of M, so M must be named before this line.
KT_LUMPED_PIPE_LINKS(M);

// The rows of one array from statement `first` on, while the valid phases are `phases`.
template <class Pass, class A, class Sub, size_t N>
int Link(Pass& x, M& m, A& array, const char* phases, const char* value, const Rows<Sub> (&rows)[N], int first)
{
    // The phase test becomes the flag that says whether the array's sub-model is in use. The
    // result is the number at which the next table starts.
    return kt::pipe::Link(x, m, array, Is(phases, value), rows, first);
}

}  // namespace

void KT_PIPE_CDP2::IndexSets(kt::Assigner& a, int pass)
{
    // Each statement reads the phases itself: a set is known by its own statement's reads.
    auto phases = [&] {
        auto* valid = kt::ptr(VALIDPHASES);
        return valid ? static_cast<const char*>(valid->v()) : "";
    };
    struct Pair {
        KT_INTEGERSET& in;
        KT_INTEGERSET& out;
        const char* value;
    };
    const Pair pairs[] = {{KT_PVAPI_SET1, KT_PVAPO_SET1, "Vapor-Only"},
                          {KT_PLIQI_SET1, KT_PLIQO_SET1, "Liquid-Only"},
                          {KT_PLIQWI_SET1, KT_PLIQWO_SET1, "Liquid-FreeWater"},
                          {KT_PFLASH2I_SET1, KT_PFLASH2O_SET1, "Vapor-Liquid"},
                          {KT_PFLASH2WI_SET1, KT_PFLASH2WO_SET1, "Vapor-Liquid-FreeWater"},
                          {KT_PFLASH3I_SET1, KT_PFLASH3O_SET1, "Vapor-Liquid-Liquid"}};
    // The six pairs take 15 to 26, inlet before outlet, so Vapor-Liquid, the fourth pair, has 21
    // and 22. A seventh pair would run into the 27 written out below.
    int ordinal = 15;
    for (const Pair& p : pairs) {
        a.indexSet(ordinal++, p.in, kt::OneIf(Is(phases(), p.value)), pass);
        a.indexSet(ordinal++, p.out, kt::OneIf(Is(phases(), p.value)), pass);
    }
    a.indexSet(27, KT_PCALC_SET1, KT_IntSetValue("1\":2\""), pass);
}

void KT_PIPE_CDP2::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    // The shared defaults number from 28 and the pipe's own assignments from 52, so the shared
    // ones must fit in between.
    kt::pipe::Defaults(a, *this, 28);
    a.evenSplit(52, comps, IN_F_Z);
    a.set(53, IN_F_AV, 1.0);
    a.set(54, IN_F_SLIP, 1.0);
    a.evenSplit(55, comps, IN_F_ZREV);
    a.set(56, IN_F_AVREV, 1.0);
    a.evenSplit(57, comps, OUT_P_Z);
    a.set(58, OUT_P_AV, 1.0);
    a.set(59, OUT_P_SLIP, 1.0);
    a.evenSplit(60, comps, OUT_P_ZREV);
    a.set(61, OUT_P_AVREV, 1.0);
    // Flows, velocities and Reynolds numbers may turn negative only with reverse flow in a
    // pressure-driven simulation; PDRIVEN is read only when GLOBALRFLOW holds.
    auto* rflow = kt::ptr(GLOBALRFLOW);
    bool reverse = false;
    if (rflow && rflow->v()) {
        auto* pdriven = kt::ptr(PDRIVEN);
        reverse = pdriven && pdriven->v();
    }
    // A missing GLOBALRFLOW or PDRIVEN leaves reverse false, so the zero lower bounds are then set
    // as for a forward-only pipe.
    if (!reverse) {
        a.set(62, OUT_P_F.LOWER(), 0.0);
        a.set(63, IN_F_F.LOWER(), 0.0);
        a.set(64, FVOL.LOWER(), 0.0);
        a.set(65, REYNO.LOWER(), 0.0);
        a.set(66, REYNO_IN.LOWER(), 0.0);
        a.set(67, VEL.LOWER(), 0.0);
        a.set(68, VEL_IN.LOWER(), 0.0);
    }
    auto* valid = kt::ptr(VALIDPHASES);
    kt::pipe::PolymerAssignments(a, *this, valid ? static_cast<const char*>(valid->v()) : "", 69);
}

// Each row of the def file becomes one summing method over SEGMENTS. WEIGHTED picks the summand:
// flows 2 and 3 with PS 0.5 and 1.0 give 4 when weighted and 5 when not. PS is looked up only in
// the weighted form.
#define KT_PIPE_CDP2_SIGMA(NAME, FLOW, WEIGHTED)                                                   \
    double KT_PIPE_CDP2::NAME(KT_StringSetIter&)                                                   \
    {                                                                                              \
        return kt::agg::Sigma(SEGMENTS.v(), [&](const char* s) {                                   \
            const double flow = kt::agg::ValueOf(kt::at(FLOW, s));                                 \
            return WEIGHTED ? flow * kt::agg::ValueOf(kt::at(PS, s)) : flow;                       \
        });                                                                                        \
    }
#include "pipe_cdp2_aggregates.def"
#undef KT_PIPE_CDP2_SIGMA

template <class Pass>
void KT_PIPE_CDP2::EquationSection(Pass& x)
{
    M& m = *this;
    const char* phases = kt::pipe::Option(x, VALIDPHASES);
    if (x.failed) return;
    int n = 1;
    // Each call starts at the number the one before it returned, so the order of the calls and the
    // length of the tables decide the statement names. The last result is dropped because the
    // names from KT_Eqn149 on are written out; a table that grows must not run into them.
    n = Link(x, m, PVAPI, phases, "Vapor-Only", kVapourIn, n);
    n = Link(x, m, PVAPO, phases, "Vapor-Only", kVapourOut, n);
    n = Link(x, m, PLIQI, phases, "Liquid-Only", kLiquidIn, n);
    n = Link(x, m, PLIQO, phases, "Liquid-Only", kLiquidOut, n);
    n = Link(x, m, PLIQWI, phases, "Liquid-FreeWater", kFreeWaterIn, n);
    n = Link(x, m, PLIQWO, phases, "Liquid-FreeWater", kFreeWaterOut, n);
    n = Link(x, m, PFLASH2I, phases, "Vapor-Liquid", kFlashIn, n);
    n = Link(x, m, PFLASH2O, phases, "Vapor-Liquid", kFlashOut, n);
    n = Link(x, m, PFLASH2WI, phases, "Vapor-Liquid-FreeWater", kWaterFlashIn, n);
    n = Link(x, m, PFLASH2WO, phases, "Vapor-Liquid-FreeWater", kWaterFlashOut, n);
    n = Link(x, m, PFLASH3I, phases, "Vapor-Liquid-Liquid", kThreePhaseIn, n);
    Link(x, m, PFLASH3O, phases, "Vapor-Liquid-Liquid", kThreePhaseOut, n);
    StreamStatements(x);
    HydraulicStatements(x);
    kt::pipe::PolymerStatement(x, m, phases, 357,
                               {199288256, 199295592, 199296544, 199297200, 199298136, 199302808, 199303744,
                                199308664, 199309616, 199310272, 199311208, 199315880, 199316816});
}

// Geometry, the end streams in either direction, the delay, flows and velocities (149 to 163).
template <class Pass>
void KT_PIPE_CDP2::StreamStatements(Pass& x)
{
    using kt::at;
    using kt::EqnName;
    M& m = *this;
    auto& comps = ComponentList();
    x.stmt([&] { x.eq("KT_Eqn149", Equals(AREA_PIPE, Times(0.25, Times(Times(PI, DIAM), DIAM)))); });
    x.stmt([&] { x.eq("KT_Eqn150", Equals(V_PIPE, Times(AREA_PIPE, L))); });
    x.stmt([&] { x.eq("KT_Eqn151", Equals(V, Times(AREA_PIPE, L))); });
    auto own = [&] { return kt::Over(comps); };
    const kt::pipe::EndStream in{IN_F_P, IN_F_T, IN_F_Z, IN_F_H, IN_F_TREV, IN_F_HREV, IN_F_ZREV, own};
    const kt::pipe::EndStream out{OUT_P_P, OUT_P_T, OUT_P_Z, OUT_P_H, OUT_P_TREV, OUT_P_HREV, OUT_P_ZREV, own};
    // Two blocks of names are left to the helper, 152 to 173 and 174 to 181; the next statement
    // here takes 182.
    x.stmt([&] { kt::pipe::EndStreams(x, m, in, out, IN_F_F, 152, 174, "KT_If3"); });
    x.stmt([&] { x.eq("KT_Eqn182", Equals(OUT_P_AV, IN_F_AV)); });
    x.stmt([&] {
        if (kt::ReverseFlow(x, m)) x.eq("KT_Eqn183", Equals(IN_F_AVREV, OUT_P_AVREV));
    });
    x.stmt([&] { x.eq("KT_Eqn184", Equals(OUT_P_SLIP, IN_F_SLIP)); });
    x.stmt([&] { x.eq("KT_Eqn185", Equals(IN_F_F, OUT_P_F)); });
    // This option decides three things that must agree: ZDELAY in the component balance, the
    // plug-flow statements below, and HDELAY in the energy balance of HydraulicStatements.
    // Switching one alone would leave delayed values in use without the statements of the delay.
    const bool delay = Is(x.read(PFREFFECT), "Yes");
    x.stmt([&] {
        x.each(kt::Over(comps), [&](const char* c) {
            if (delay) x.eq("KT_Eqn186", Equals(at(ZDELAY, c), at(Z_OUT, c)));
            else x.eq("KT_Eqn187", Equals(at(Z_IN, c), at(Z_OUT, c)));
        });
    });
    // Written as a product, so the density is not a divisor: RHO_OUT of 40 gives OUT_P_V of 0.025.
    x.stmt([&] { x.eq("KT_Eqn188", Equals(1.0, Times(OUT_P_V, RHO_OUT))); });
    x.stmt([&] {
        if (delay) kt::pipe::PlugFlowDelay(x, m, 189, 199177632, {"KT_If7", "KT_If8", "KT_If9", "KT_If10", "KT_If11"});
    });
    x.stmt([&] { x.eq("KT_Eqn202", Equals(IN_F_F, Times(FVOL, RHO_OUT))); });
    // Both velocities come from the same molar flow and the full pipe area, each with the density
    // of its own end. If RHO_OUT is half of RHO_IN, VEL is twice VEL_IN.
    x.stmt([&] { x.eq("KT_Eqn203", Equals(IN_F_F, Times(Times(UCF1, VEL_IN), Times(AREA_PIPE, RHO_IN)))); });
    x.stmt([&] { x.eq("KT_Eqn204", Equals(IN_F_F, Times(Times(UCF1, VEL), Times(AREA_PIPE, RHO_OUT)))); });
    kt::pipe::Magnitudes(x, m, IN_F_F, 205, "KT_If13");
}

// Mixtures, energy, duty and transport properties, friction, the elements and the drops (164 to 208).
template <class Pass>
void KT_PIPE_CDP2::HydraulicStatements(Pass& x)
{
    M& m = *this;
    const char* phases = kt::pipe::Option(x, VALIDPHASES);
    const char* option = kt::pipe::Option(x, HTOPT);
    const char* wall = kt::pipe::Option(x, HTSPEC);
    const char* flux = kt::pipe::Option(x, HFLUX);
    // One check serves the four reads above, so nothing is stated from an option that could not be
    // read.
    if (x.failed) return;
    // Any value other than "No" counts as polymer.
    const bool polymer = !Is(x.read(POLYMERPROP), "No");
    kt::pipe::Mixtures(x, m, phases, 217, {199212568, 199213152});
    x.stmt([&] {
        if (Is(x.read(PFREFFECT), "Yes")) kt::pipe::Enthalpy(x, m, "KT_Eqn255", HDELAY);
        else kt::pipe::Enthalpy(x, m, "KT_Eqn256", H_IN);
    });
    kt::pipe::DutyPerMole(x, m, "KT_Eqn257", 199214952, IN_F_F);
    const kt::pipe::HeatInputs<KT_External<KT_HEAT_FLUX_LIN>, KT_External<KT_TEMPERATURE>> heat{
        option, wall, flux, QAD, TAMB_IN, TAMB_OUT};
    kt::pipe::HeatDuty(x, m, heat, 258, 199215928);
    kt::pipe::Roughness(x, m, "KT_Eqn263");
    kt::pipe::LiquidVolume(x, m, phases, 264);
    kt::pipe::Viscosities(x, m, phases, polymer, 270,
                          {199225688, 199226368, 199228624, 199229312, 199231704, 199232368, 199233184, 199233880});
    kt::pipe::SurfaceTensions(x, m, phases, polymer, 288, {199234976, 199235656, 199236640, 199237320});
    kt::pipe::Friction(x, m, 292, {199239608, 199240184});
    const bool single = kt::pipe::SinglePhase(phases);
    // Each element owns 19 numbers: 296 to 314 for the inlet, 315 to 333 for the outlet, and the
    // pressure drops go on at 334.
    kt::pipe::ElementLinks(x, m, 1, kt::pipe::Inlet(m), single, 296);
    kt::pipe::ElementLinks(x, m, 2, kt::pipe::Outlet(m), single, 315);
    kt::pipe::PressureDrops(x, m, IN_F_P, OUT_P_P, IN_F_F, 334, {"KT_If40", "KT_If42", "KT_If45"});
    kt::pipe::Erosion(x, m, 355);
}
