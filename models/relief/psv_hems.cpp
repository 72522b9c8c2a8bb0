/*
 * Finds the mass flux through a relief nozzle by integrating a fitted relation between specific
 * volume and pressure, then flashes the inlet stream at the pressure the integration reports. The
 * inlet state goes into the FIT_SPECVOL submodel, and P1 and the fitted coefficients feed the
 * integration. Its PVC is the pressure of whichever flash VALIDPHASES and TRUECOMPS select. That
 * flash in turn supplies the vapour fraction and molar mass behind X0A.
 */
#include "psv_hems.h"

#include "property_bindings.h"
#include "relief_calls.h"

using namespace kt::op;

// These macros are the parameters of kt_class_impl.inc, so they have to be defined before it is
// included.
#define KT_CLASS KT_PSV_HEMS
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "psv_hems.def"
#define KT_TYPE_ID "Model PSV_HEMS\tV7.2"
#include "kt_class_impl.inc"

KT_DEFINE_EXPORTS(PSV_HEMS, KT_PSV_HEMS)
KT_DEFINE_WRAPPERS(KT_PSV_HEMS)
KT_DEFINE_ELEMENT_ARRAY(KT_PSV_HEMS)

namespace {

using kt::Is;
using M = KT_PSV_HEMS;
using kt::attach::Binding;
using kt::relief::FlashOnTwoPhases;

// The vena contracta flash: isentropic at PVC with the inlet composition.
const Binding<KT_PROPS_FLASH2_ENTR, M> kFlash2[] = {
    KT_BIND("KT_Eqn1", T, TA),    KT_BIND("KT_Eqn2", P, PVC),     KT_BIND_COMPS("KT_Eqn3", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn4", VF, VFA),  KT_BIND("KT_Eqn5", MWV, MWVA),  KT_BIND("KT_Eqn6", S, S_IN),
};
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2[] = {
    KT_BIND("KT_Eqn7", T, TA),     KT_BIND("KT_Eqn8", P, PVC),     KT_BIND_COMPS("KT_Eqn9", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn10", VF, VFA),  KT_BIND("KT_Eqn11", MWV, MWVA), KT_BIND("KT_Eqn12", S, S_IN),
    KT_BIND_COMPS("KT_Eqn13", GEN, GENVC, ComponentList()),
};
// Only the vapour side is bound here, although this flash has two liquids: X0A needs VFA and MWVA
// and nothing of the liquid split.
const Binding<KT_PROPS_FLASH3_ENTR, M> kFlash3[] = {
    KT_BIND("KT_Eqn14", T, TA),    KT_BIND("KT_Eqn15", P, PVC),    KT_BIND_COMPS("KT_Eqn16", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn17", VF, VFA),  KT_BIND("KT_Eqn18", MWV, MWVA), KT_BIND("KT_Eqn19", S, S_IN),
};

}  // namespace

void KT_PSV_HEMS::IndexSets(kt::Assigner& a, int pass) { kt::relief::FlashIndexSets(a, *this, 7, pass); }

void KT_PSV_HEMS::Assignments(kt::Assigner& a)
{
    auto& comps = ComponentList();
    a.set(10, GJ_TO_MJ, 1000.0);
    // The factors chain: 1 GJ is 1000 MJ, and 1000 times 1000000 gives 1e9 J.
    a.set(11, MJ_TO_J, 1000000.0);
    a.set(12, KJ_TO_J, 1000.0);
    a.evenSplit(13, comps, Z);
    a.set(14, G2.LOWER(), 0);
    a.set(15, GC.LOWER(), 0);
    a.set(16, TRUECOMPS, "No");
    a.each(comps, [&](const char* c) { a.set(17, kt::at(GENVC, c), 0.0); });
    a.evenSplit(18, comps, ZIN);
    kt::relief::ElectrolyteFlashOptions(a, *this, 19);
    kt::relief::FitOptions(a, *this, 22);
}

template <class Pass>
void KT_PSV_HEMS::EquationSection(Pass& x)
{
    const char* phases = x.read(VALIDPHASES);
    const char* trueComps = x.read(TRUECOMPS);
    // This call and the next differ only in the TRUECOMPS value they ask for. The conditions have
    // to agree with the index sets, since a flash can be bound only where its set holds a member.
    kt::attach::Bind(x, *this, ENTR_A2, FlashOnTwoPhases(phases, trueComps, "No"), kFlash2);
    kt::attach::Bind(x, *this, ENTR_EA2, FlashOnTwoPhases(phases, trueComps, "Yes"), kElectrolyteFlash2);
    kt::attach::Bind(x, *this, ENTR_A3, Is(phases, "Vapor-Liquid-Liquid"), kFlash3);
    kt::relief::FitResults(x, *this, P1, 20);
    kt::relief::FitInlet(x, *this, 24);
    x.stmt([&] { x.eq("KT_Eqn29", Equals(FIT_SPECVOL.VFACTOR, VFACTOR)); });
    x.stmt([&] { x.eq("KT_Eqn30", Equals(FIT_SPECVOL.MW, MW)); });
    x.stmt([&] { x.eq("KT_Eqn31", Equals(FIT_SPECVOL.P, P)); });
    x.stmt([&] { x.eq("KT_Eqn32", Equals(FIT_SPECVOL.POUT, POUT)); });
    kt::relief::FitPhaseFactors(x, *this, 33);
    // The flux, the vena contracta pressure and the critical-flow flag from the fitted volume.
    x.stmt([&] {
        kt::call<KTProc_PSIMPSON_INTEGRATION>(x, "simp_int_call", 191221768, 0, [&](auto& a) {
            a.ref(P);
            a.ref(P1);
            a.ref(POUT);
            a.ref(V_A);
            a.ref(SIM_ALPHA);
            a.ref(SIM_BETA);
            a.ref(INTEGRATION_POINTS);
            a.ref(FLUX);
            a.ref(PVC);
            a.ref(CRITICAL_FLOW);
        });
    });
    // Turns the molar vapour fraction into a mass fraction. With VFA 0.2, MWVA 20 and MW 40, X0A
    // is 0.1.
    x.stmt([&] { x.eq("KT_Eqn37", Equals(X0A, Divide(Times(VFA, MWVA), MW))); });
    kt::relief::FitPolymer(x, *this, 38, 41, 44);
}
