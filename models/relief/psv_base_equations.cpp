// The relief valve's equations, stated once for the counting and the symbolic pass.
#include "property_bindings.h"
#include "psv_base.h"
#include "relief_calls.h"

#include <span>

namespace {

using M = KT_PSV_BASE;
using kt::attach::Binding;
using kt::psv::Choice;

// The state the valve hands each property sub-model and the phase results it reads back: one
// statement per row, named by its ordinal, while the array's own rule holds.
const Binding<KT_PROPS_VAP_ENTR, M> kVapourIn[] = {
    KT_BIND("KT_Eqn1", T, T), KT_BIND("KT_Eqn2", P, P), KT_BIND_COMPS("KT_Eqn3", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn4", H, H), KT_BIND("KT_Eqn5", S, S_IN),
};
// RHOL is tied to RHOS, the static inlet density that the Bernoulli form of StagPressure averages
// with RHO. The vapour table above has no such row because the gas nozzle equations work on RHO
// alone.
const Binding<KT_PROPS_LIQ_ENTR, M> kLiquidIn[] = {
    KT_BIND("KT_Eqn6", T, T), KT_BIND("KT_Eqn7", P, P),         KT_BIND_COMPS("KT_Eqn8", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn9", H, H), KT_BIND("KT_Eqn10", RHOL, RHOS), KT_BIND("KT_Eqn11", S, S_IN),
};
// Same ties as the plain liquid inlet, except that the electrolyte flash gives the overall
// enthalpy as HZ, not H.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteLiquidIn[] = {
    KT_BIND("KT_Eqn12", T, T),  KT_BIND("KT_Eqn13", P, P),       KT_BIND_COMPS("KT_Eqn14", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn15", HZ, H), KT_BIND("KT_Eqn16", RHOL, RHOS), KT_BIND("KT_Eqn17", S, S_IN),
};
// The phase fractions and densities land in the members ending in S (VFS, LFS, RHOVS, RHOLS),
// apart from the stagnation values VF, LF, RHOV and RHOL. Molardensityin combines them into the
// mixture density RHOS, so this table ties no RHOS itself.
const Binding<KT_PROPS_FLASH2_ENTR, M> kFlash2In[] = {
    KT_BIND("KT_Eqn18", T, T),       KT_BIND("KT_Eqn19", P, P),       KT_BIND_COMPS("KT_Eqn20", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn21", H, H),       KT_BIND("KT_Eqn22", VF, VFS),    KT_BIND("KT_Eqn23", LF, LFS),
    KT_BIND("KT_Eqn24", RHOV, RHOVS), KT_BIND("KT_Eqn25", RHOL, RHOLS), KT_BIND("KT_Eqn26", S, S_IN),
};
// The electrolyte twin of the table above, with HZ for the enthalpy. The S members receive the
// same four phase results, so the stagnation equations need not know which flash supplied them.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2In[] = {
    KT_BIND("KT_Eqn27", T, T),        KT_BIND("KT_Eqn28", P, P),        KT_BIND_COMPS("KT_Eqn29", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn30", HZ, H),       KT_BIND("KT_Eqn31", VF, VFS),     KT_BIND("KT_Eqn32", LF, LFS),
    KT_BIND("KT_Eqn33", RHOV, RHOVS), KT_BIND("KT_Eqn34", RHOL, RHOLS), KT_BIND("KT_Eqn35", S, S_IN),
};
// Both liquids are kept apart: LF1S, LF2S, RHOL1S and RHOL2S go straight into the three-term
// Molardensityin, and no total liquid fraction is formed for the static inlet state.
const Binding<KT_PROPS_FLASH3_ENTR, M> kFlash3In[] = {
    KT_BIND("KT_Eqn36", T, T),          KT_BIND("KT_Eqn37", P, P),
    KT_BIND_COMPS("KT_Eqn38", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn39", H, H),          KT_BIND("KT_Eqn40", VF, VFS),       KT_BIND("KT_Eqn41", LF1, LF1S),
    KT_BIND("KT_Eqn42", LF2, LF2S),     KT_BIND("KT_Eqn43", RHOV, RHOVS),   KT_BIND("KT_Eqn44", RHOL1, RHOL1S),
    KT_BIND("KT_Eqn45", RHOL2, RHOL2S), KT_BIND("KT_Eqn46", S, S_IN),
};
// Stagnation state of a vapour alone. The single phase is the mixture, so RHOV and MWV tie
// directly to RHO and MW, and the molar weight and density statement writes nothing for this case.
// S is tied to S_IN here as in the inlet table, which makes the step from the inlet to the
// stagnation state isentropic.
const Binding<KT_PROPS_VAP_ENTR, M> kVapour[] = {
    KT_BIND("KT_Eqn47", T, T0),     KT_BIND("KT_Eqn48", P, P0),  KT_BIND_COMPS("KT_Eqn49", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn50", H, H0),     KT_BIND("KT_Eqn51", RHOV, RHO), KT_BIND("KT_Eqn52", MWV, MW),
    KT_BIND("KT_Eqn53", S, S_IN),
};
// As for the vapour, the phase density and molar weight are the mixture's own, so RHO and MW come
// from these rows and from no mixing rule.
const Binding<KT_PROPS_LIQ_ENTR, M> kLiquid[] = {
    KT_BIND("KT_Eqn54", T, T0),   KT_BIND("KT_Eqn55", P, P0),     KT_BIND_COMPS("KT_Eqn56", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn57", H, H0),   KT_BIND("KT_Eqn58", RHOL, RHO), KT_BIND("KT_Eqn59", MWL, MW),
    KT_BIND("KT_Eqn60", S, S_IN),
};
// The stagnation flashes take the feed's own composition, over the feed's components.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteLiquid[] = {
    KT_BIND("KT_Eqn61", T, T0),      KT_BIND("KT_Eqn62", P, P0),
    KT_BIND_COMPS("KT_Eqn63", Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND("KT_Eqn64", HZ, H0),     KT_BIND("KT_Eqn65", RHOL, RHO), KT_BIND("KT_Eqn66", MWL, MW),
    KT_BIND("KT_Eqn67", SL, S_IN),
};
// With two phases the results stay per phase. RHO and MW are absent on purpose of the split:
// Molar_density_in and Molecular_weight_in derive them from the phase values. PFV and PFL supply
// VFACTOR and LFACTOR, which several flow methods take over, and SL_IN and SV_IN are the phase
// entropies the KT_PSV_HFF rows read.
const Binding<KT_PROPS_FLASH2_ENTR, M> kFlash2[] = {
    KT_BIND("KT_Eqn68", T, T0),         KT_BIND("KT_Eqn69", P, P0),
    KT_BIND_COMPS("KT_Eqn70", Z, Z, ComponentList()),
    KT_BIND_COMPS("KT_Eqn71", X, X, ComponentList()),
    KT_BIND_COMPS("KT_Eqn72", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn73", VF, VF),        KT_BIND("KT_Eqn74", LF, LF),      KT_BIND("KT_Eqn75", H, H0),
    KT_BIND("KT_Eqn76", RHOV, RHOV),    KT_BIND("KT_Eqn77", RHOL, RHOL),  KT_BIND("KT_Eqn78", MWV, MWV),
    KT_BIND("KT_Eqn79", MWL, MWL),      KT_BIND("KT_Eqn80", HV, HV),      KT_BIND("KT_Eqn81", HL, HL),
    KT_BIND("KT_Eqn82", S, S_IN),       KT_BIND("KT_Eqn83", SL, SL_IN),   KT_BIND("KT_Eqn84", SV, SV_IN),
    KT_BIND("KT_Eqn85", PFV, VFACTOR),  KT_BIND("KT_Eqn86", PFL, LFACTOR),
};
// Differs from the plain two-phase table in HZ for the enthalpy and in Z, which is matched to the
// port's IN_F.Z over the port's own list. X and Y still run over the valve's components.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2[] = {
    KT_BIND("KT_Eqn87", T, T0),         KT_BIND("KT_Eqn88", P, P0),
    KT_BIND_COMPS("KT_Eqn89", Z, IN_F.Z, IN_F.ComponentList()),
    KT_BIND_COMPS("KT_Eqn90", X, X, ComponentList()),
    KT_BIND_COMPS("KT_Eqn91", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn92", VF, VF),        KT_BIND("KT_Eqn93", LF, LF),       KT_BIND("KT_Eqn94", HZ, H0),
    KT_BIND("KT_Eqn95", RHOV, RHOV),    KT_BIND("KT_Eqn96", RHOL, RHOL),   KT_BIND("KT_Eqn97", MWV, MWV),
    KT_BIND("KT_Eqn98", MWL, MWL),      KT_BIND("KT_Eqn99", HV, HV),       KT_BIND("KT_Eqn100", HL, HL),
    KT_BIND("KT_Eqn101", S, S_IN),      KT_BIND("KT_Eqn102", SL, SL_IN),   KT_BIND("KT_Eqn103", SV, SV_IN),
    KT_BIND("KT_Eqn104", PFV, VFACTOR), KT_BIND("KT_Eqn105", PFL, LFACTOR),
};
// Each liquid has its own fraction, density, molar weight, enthalpy and entropy. The combined LF,
// MWL, RHOL and HL that the flow methods read are not tied here; the mixing statement for
// Vapor-Liquid-Liquid builds them from these members and BETA.
const Binding<KT_PROPS_FLASH3_ENTR, M> kFlash3[] = {
    KT_BIND("KT_Eqn106", T, T0),          KT_BIND("KT_Eqn107", P, P0),
    KT_BIND_COMPS("KT_Eqn108", Z, Z, ComponentList()),
    KT_BIND_COMPS("KT_Eqn109", X1, X1, ComponentList()),
    KT_BIND_COMPS("KT_Eqn110", X2, X2, ComponentList()),
    KT_BIND_COMPS("KT_Eqn111", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn112", VF, VF),         KT_BIND("KT_Eqn113", LF1, LF1),       KT_BIND("KT_Eqn114", LF2, LF2),
    KT_BIND("KT_Eqn115", H, H0),          KT_BIND("KT_Eqn116", RHOV, RHOV),     KT_BIND("KT_Eqn117", RHOL1, RHOL1),
    KT_BIND("KT_Eqn118", RHOL2, RHOL2),   KT_BIND("KT_Eqn119", MWV, MWV),       KT_BIND("KT_Eqn120", MWL1, MWL1),
    KT_BIND("KT_Eqn121", MWL2, MWL2),     KT_BIND("KT_Eqn122", HV, HV),         KT_BIND("KT_Eqn123", HL1, HL1),
    KT_BIND("KT_Eqn124", HL2, HL2),       KT_BIND("KT_Eqn125", S, S_IN),        KT_BIND("KT_Eqn126", SL1, SL1_IN),
    KT_BIND("KT_Eqn127", SL2, SL2_IN),    KT_BIND("KT_Eqn128", SV, SV_IN),      KT_BIND("KT_Eqn129", PFV, VFACTOR),
    KT_BIND("KT_Eqn130", PFL1, L1FACTOR), KT_BIND("KT_Eqn131", PFL2, L2FACTOR),
};
// Outlet state of a vapour alone. S_OUT and H_OUT are both tied to the flash; the energy balance
// then fixes one of them, by FLASH_CALC, and the flash determines the other. RHOV is the whole
// outlet density RHO_O.
const Binding<KT_PROPS_VAP_ENTR, M> kVapourOut[] = {
    KT_BIND("KT_Eqn132", T, T_OUT), KT_BIND("KT_Eqn133", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn134", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn135", S, S_OUT), KT_BIND("KT_Eqn136", H, H_OUT), KT_BIND("KT_Eqn137", RHOV, RHO_O),
};
// The liquid counterpart: RHOL gives RHO_O directly, so no outlet mixing rule is written for it.
const Binding<KT_PROPS_LIQ_ENTR, M> kLiquidOut[] = {
    KT_BIND("KT_Eqn138", T, T_OUT), KT_BIND("KT_Eqn139", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn140", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn141", S, S_OUT), KT_BIND("KT_Eqn142", H, H_OUT), KT_BIND("KT_Eqn143", RHOL, RHO_O),
};
// A liquid-only electrolyte outlet gives its liquid state as the outlet's.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteLiquidOut[] = {
    KT_BIND("KT_Eqn144", T, T_OUT),    KT_BIND("KT_Eqn145", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn146", X, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn147", SL, S_OUT),   KT_BIND("KT_Eqn148", HL, H_OUT), KT_BIND("KT_Eqn149", RHOL, RHO_O),
    KT_BIND_COMPS("KT_Eqn150", GEN, GEN, ComponentList()),
};
// RHO_O has no row here, since Molar_density_out derives it from VFO, LFO, RHOVO and RHOLO. MWVO
// and MWLO are kept for the KT_PSV_DIENER method, which works with outlet phase properties.
const Binding<KT_PROPS_FLASH2_ENTR, M> kFlash2Out[] = {
    KT_BIND("KT_Eqn151", T, T_OUT),      KT_BIND("KT_Eqn152", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn153", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn154", S, S_OUT),      KT_BIND("KT_Eqn155", H, H_OUT),      KT_BIND("KT_Eqn156", VF, VFO),
    KT_BIND("KT_Eqn157", LF, LFO),       KT_BIND("KT_Eqn158", RHOV, RHOVO),   KT_BIND("KT_Eqn159", RHOL, RHOLO),
    KT_BIND("KT_Eqn160", MWV, MWVO),     KT_BIND("KT_Eqn161", MWL, MWLO),
};
// The outlet composition is matched to ZT, where the stagnation table uses Z, and S and H are the
// overall values because a vapour is present. GEN is the generation per mole of outlet flow that
// the true-component balances subtract.
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2Out[] = {
    KT_BIND("KT_Eqn162", T, T_OUT),      KT_BIND("KT_Eqn163", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn164", ZT, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn165", S, S_OUT),      KT_BIND("KT_Eqn166", H, H_OUT),      KT_BIND("KT_Eqn167", VF, VFO),
    KT_BIND("KT_Eqn168", LF, LFO),       KT_BIND("KT_Eqn169", RHOV, RHOVO),   KT_BIND("KT_Eqn170", RHOL, RHOLO),
    KT_BIND("KT_Eqn171", MWV, MWVO),     KT_BIND("KT_Eqn172", MWL, MWLO),
    KT_BIND_COMPS("KT_Eqn173", GEN, GEN, ComponentList()),
};
// As at the stagnation state, the two liquids stay separate. For KT_PSV_DIENER they are merged
// later through BETAO; the outlet density uses them directly.
const Binding<KT_PROPS_FLASH3_ENTR, M> kFlash3Out[] = {
    KT_BIND("KT_Eqn174", T, T_OUT),        KT_BIND("KT_Eqn175", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn176", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn177", S, S_OUT),        KT_BIND("KT_Eqn178", H, H_OUT),       KT_BIND("KT_Eqn179", VF, VFO),
    KT_BIND("KT_Eqn180", LF1, LF1O),       KT_BIND("KT_Eqn181", LF2, LF2O),      KT_BIND("KT_Eqn182", RHOV, RHOVO),
    KT_BIND("KT_Eqn183", RHOL1, RHOL1O),   KT_BIND("KT_Eqn184", RHOL2, RHOL2O),  KT_BIND("KT_Eqn185", MWV, MWVO),
    KT_BIND("KT_Eqn186", MWL1, MWL1O),     KT_BIND("KT_Eqn187", MWL2, MWL2O),
};
// State of the purge stream. P_PURGE is supplied from P_OUT and Z_PURGE is built from traces, both
// in the balances, which then take S_PURGE or H_PURGE from this flash.
const Binding<KT_PROPS_VAP_ENTR, M> kPurge[] = {
    KT_BIND("KT_Eqn188", T, T_PURGE), KT_BIND("KT_Eqn189", P, P_PURGE),
    KT_BIND_COMPS("KT_Eqn190", Z, Z_PURGE, ComponentList()),
    KT_BIND("KT_Eqn191", S, S_PURGE), KT_BIND("KT_Eqn192", H, H_PURGE),
};

// The flow methods' ties, per arm and case: the method's member first, the valve's second.
const Binding<KT_PSV_SIMPLE, M> kSimple[] = {
    KT_BIND("KT_Eqn321", P_DROP, P_DROPABS), KT_BIND("KT_Eqn322", RHO, RHO), KT_BIND("KT_Eqn323", MW, MW),
    KT_BIND("KT_Eqn324", FLUX, FLUXABS),     KT_BIND("KT_Eqn325", AREA_RATIO, AREA_RATIO),
};
// This method's vapour composition Y is matched to the valve's overall Z, with the stagnation T0
// and P0 as its state. ETA_A goes in and CRITICAL_FLOW is tied alongside the flux.
const Binding<KT_PSV_VAP, M> kCompressible[] = {
    KT_BIND("KT_Eqn326", RHO, RHO),     KT_BIND("KT_Eqn327", MW, MW),
    KT_BIND("KT_Eqn328", FLUX, FLUXABS), KT_BIND("KT_Eqn329", AREA_RATIO, AREA_RATIO),
    KT_BIND_COMPS("KT_Eqn330", Y, Z, ComponentList()),
    KT_BIND("KT_Eqn331", T, T0),        KT_BIND("KT_Eqn332", P, P0),
    KT_BIND("KT_Eqn333", ETA_A, ETA_A), KT_BIND("KT_Eqn334", CRITICAL_FLOW, CRITICAL_FLOW),
};
// A vapour alone is the method's vapour and its liquid at once.
const Binding<KT_PSV_SW, M> kSwVapourComps[] = {
    KT_BIND_COMPS("KT_Eqn335", Y, Z, ComponentList()), KT_BIND_COMPS("KT_Eqn336", X, Z, ComponentList()),
};
const Binding<KT_PSV_SW, M> kSwVapour[] = {
    KT_BIND("KT_Eqn339", HV, H_OUT), KT_BIND("KT_Eqn340", HL, H_OUT), KT_BIND("KT_Eqn341", MWV, MW),
    KT_BIND("KT_Eqn342", MWL, MW),   KT_BIND("KT_Eqn343", RHOV, RHO),  KT_BIND("KT_Eqn344", RHOL, RHO),
};
// Ties for the cases other than Vapor-Only. The liquid side is left to the two tables that follow,
// because its members depend on whether there are one or two liquids.
const Binding<KT_PSV_SW, M> kSwPhases[] = {
    KT_BIND_COMPS("KT_Eqn345", Y, Y, ComponentList()),
    KT_BIND("KT_Eqn346", VF, VF),     KT_BIND("KT_Eqn347", VFACTOR, VFACTOR), KT_BIND("KT_Eqn348", HV, HV),
    KT_BIND("KT_Eqn349", HL, HL),     KT_BIND("KT_Eqn350", MWV, MWV),         KT_BIND("KT_Eqn351", MWL, MWL),
    KT_BIND("KT_Eqn352", RHOV, RHOV), KT_BIND("KT_Eqn353", RHOL, RHOL),
};
const Binding<KT_PSV_SW, M> kSwOneLiquid[] = {
    KT_BIND("KT_Eqn354", LFACTOR, LFACTOR), KT_BIND_COMPS("KT_Eqn355", X, X, ComponentList()), KT_BIND("KT_Eqn356", LF, LF),
};
// LF is tied next to LF1 and LF2, so the method's total must agree with KT_Eqn227, where LF is
// their sum.
const Binding<KT_PSV_SW, M> kSwTwoLiquids[] = {
    KT_BIND("KT_Eqn357", L1FACTOR, L1FACTOR), KT_BIND("KT_Eqn358", L2FACTOR, L2FACTOR),
    KT_BIND_COMPS("KT_Eqn359", X1, X1, ComponentList()), KT_BIND_COMPS("KT_Eqn360", X2, X2, ComponentList()),
    KT_BIND("KT_Eqn361", LF1, LF1), KT_BIND("KT_Eqn362", LF2, LF2), KT_BIND("KT_Eqn363", LF, LF),
    KT_BIND("KT_Eqn364", BETA, BETA),
};
// Written after the phase-dependent rows in every phase case. The method sees the magnitude
// FLUXABS; the sign is put on in the separate drop and flux statement.
const Binding<KT_PSV_SW, M> kSwCommon[] = {
    KT_BIND("KT_Eqn365", T, T0),     KT_BIND("KT_Eqn366", P, P0),  KT_BIND("KT_Eqn367", ETA_A, ETA_A),
    KT_BIND("KT_Eqn368", E0, E0),    KT_BIND("KT_Eqn369", CRITICAL_FLOW, CRITICAL_FLOW),
    KT_BIND("KT_Eqn370", FLUX, FLUXABS),
};
// Used when the feed is not split into true components. Otherwise TrueComponents replaces these
// two rows with balances against the true flow, so the two sets are alternatives and must not both
// be written.
const Binding<KT_PSV_HEMD, M> kDiersApparent[] = {
    KT_BIND("KT_Eqn375", S_IN, S_IN), KT_BIND_COMPS("KT_Eqn376", Z, Z, ComponentList()),
};
// The vapour fraction and composition hold whichever way the feed is described, so these rows
// follow both the apparent and the true-component block.
const Binding<KT_PSV_HEMD, M> kDiersVapour[] = {
    KT_BIND_COMPS("KT_Eqn377", Y, Y, ComponentList()), KT_BIND("KT_Eqn378", VF, VF),
};
const Binding<KT_PSV_HEMD, M> kDiersOneLiquid[] = {
    KT_BIND_COMPS("KT_Eqn379", X, X, ComponentList()), KT_BIND("KT_Eqn380", LF, LF),
};
// The method reads its total liquid fraction with two liquids too: the same tie as with one.
const Binding<KT_PSV_HEMD, M> kDiersTwoLiquids[] = {
    KT_BIND_COMPS("KT_Eqn381", X1, X1, ComponentList()), KT_BIND_COMPS("KT_Eqn382", X2, X2, ComponentList()),
    KT_BIND("KT_Eqn383", LF1, LF1), KT_BIND("KT_Eqn384", LF2, LF2), KT_BIND("KT_Eqn385", BETA, BETA),
    KT_BIND("KT_Eqn380", LF, LF),
};
// Rows that do not depend on the number of liquids. With two liquids, MWL and RHOL are the
// BETA-weighted values from the mixing statement, so the method can read one liquid density and
// molar weight.
const Binding<KT_PSV_HEMD, M> kDiersCommon[] = {
    KT_BIND("KT_Eqn386", MWV, MWV),         KT_BIND("KT_Eqn387", MWL, MWL),     KT_BIND("KT_Eqn388", MW, MW),
    KT_BIND("KT_Eqn389", RHOV, RHOV),       KT_BIND("KT_Eqn390", RHOL, RHOL),   KT_BIND("KT_Eqn391", T, T0),
    KT_BIND("KT_Eqn392", P, P0),            KT_BIND("KT_Eqn393", ETA_A, ETA_A), KT_BIND("KT_Eqn394", HEM_ETA, HEM_ETA),
    KT_BIND("KT_Eqn395", CRITICAL_FLOW, CRITICAL_FLOW), KT_BIND("KT_Eqn396", FLUX, FLUXABS),
};
// The apparent alternative to TrueComponents for this method, carrying the feed composition and
// entropy.
const Binding<KT_PSV_HFF, M> kFrozenApparent[] = {
    KT_BIND_COMPS("KT_Eqn401", Z, Z, ComponentList()), KT_BIND("KT_Eqn402", S_IN, S_IN),
};
// Beyond the fraction and composition this method takes the entropy of the phase itself, SV_IN,
// into SV0. The liquid tables do the same with SL0, or with SL10 and SL20.
const Binding<KT_PSV_HFF, M> kFrozenVapour[] = {
    KT_BIND_COMPS("KT_Eqn403", Y, Y, ComponentList()), KT_BIND("KT_Eqn404", VF, VF), KT_BIND("KT_Eqn405", SV0, SV_IN),
};
const Binding<KT_PSV_HFF, M> kFrozenOneLiquid[] = {
    KT_BIND_COMPS("KT_Eqn406", X, X, ComponentList()), KT_BIND("KT_Eqn407", LF, LF), KT_BIND("KT_Eqn408", SL0, SL_IN),
};
// Two liquids need two starting entropies as well as two compositions: SL1_IN and SL2_IN from the
// three-phase flash go to SL10 and SL20.
const Binding<KT_PSV_HFF, M> kFrozenTwoLiquids[] = {
    KT_BIND_COMPS("KT_Eqn409", X1, X1, ComponentList()), KT_BIND_COMPS("KT_Eqn410", X2, X2, ComponentList()),
    KT_BIND("KT_Eqn411", LF1, LF1),     KT_BIND("KT_Eqn412", LF2, LF2),     KT_BIND("KT_Eqn413", LF, LF),
    KT_BIND("KT_Eqn414", BETA, BETA),   KT_BIND("KT_Eqn415", SL10, SL1_IN), KT_BIND("KT_Eqn416", SL20, SL2_IN),
};
const Binding<KT_PSV_HFF, M> kFrozenCommon[] = {
    KT_BIND("KT_Eqn417", MWV, MWV),   KT_BIND("KT_Eqn418", MWL, MWL),   KT_BIND("KT_Eqn419", MW, MW),
    KT_BIND("KT_Eqn420", RHOV, RHOV), KT_BIND("KT_Eqn421", RHOL, RHOL), KT_BIND("KT_Eqn422", T, T0),
    KT_BIND("KT_Eqn423", P, P0),      KT_BIND("KT_Eqn424", ETA_A, ETA_A),
    KT_BIND("KT_Eqn425", CRITICAL_FLOW, CRITICAL_FLOW), KT_BIND("KT_Eqn426", FLUX, FLUXABS),
};
// These names start at KT_Eqn434, directly after the seven that the true-component block takes
// from KT_Eqn427 to KT_Eqn433.
const Binding<KT_PSV_HEMS, M> kSimpsonApparent[] = {
    KT_BIND_COMPS("KT_Eqn434", Z, Z, ComponentList()), KT_BIND("KT_Eqn435", S_IN, S_IN),
};
// This method takes a polymer or phase factor and no fraction or composition of the phase, so one
// row is enough for the vapour.
const Binding<KT_PSV_HEMS, M> kSimpsonVapour[] = {KT_BIND("KT_Eqn436", VFACTOR, VFACTOR)};
const Binding<KT_PSV_HEMS, M> kSimpsonOneLiquid[] = {KT_BIND("KT_Eqn437", LFACTOR, LFACTOR)};
const Binding<KT_PSV_HEMS, M> kSimpsonTwoLiquids[] = {
    KT_BIND("KT_Eqn438", L1FACTOR, L1FACTOR), KT_BIND("KT_Eqn439", L2FACTOR, L2FACTOR),
};
// The method integrates between P0 and P_OUT. FLUXABS is what it gives back, in contrast to the
// stagnation use of the same class below, where the pressure bound and the flux are different
// members.
const Binding<KT_PSV_HEMS, M> kSimpsonCommon[] = {
    KT_BIND("KT_Eqn440", MW, MW),     KT_BIND("KT_Eqn441", P, P0),
    KT_BIND("KT_Eqn442", POUT, P_OUT), KT_BIND("KT_Eqn443", INTEGRATION_POINTS, INTEGRATION_POINTS),
    KT_BIND("KT_Eqn444", FLUX, FLUXABS),
};
const Binding<KT_PSV_DIENER, M> kDienerApparent[] = {
    KT_BIND_COMPS("KT_Eqn452", Z, Z, ComponentList()), KT_BIND("KT_Eqn453", S_IN, S_IN),
};
// Alongside the stagnation factor this method needs the outlet split, so VFO is tied here and the
// outlet liquid values in the next table.
const Binding<KT_PSV_DIENER, M> kDienerVapour[] = {KT_BIND("KT_Eqn454", VFACTOR, VFACTOR), KT_BIND("KT_Eqn455", VFO, VFO)};
const Binding<KT_PSV_DIENER, M> kDienerOneLiquid[] = {
    KT_BIND("KT_Eqn456", LFACTOR, LFACTOR), KT_BIND("KT_Eqn457", LFO, LFO), KT_BIND("KT_Eqn458", RHOLO, RHOLO),
};
// MWLO comes from the outlet flash with one liquid, but from KT_Eqn465 with two. This row serves
// both, so the two-liquid code has to set the valve's MWLO and not the method's member.
const Binding<KT_PSV_DIENER, M> kDienerCommon[] = {
    KT_BIND("KT_Eqn466", MWVO, MWVO),     KT_BIND("KT_Eqn467", MWLO, MWLO),             KT_BIND("KT_Eqn468", MW, MW),
    KT_BIND("KT_Eqn469", P, P0),          KT_BIND("KT_Eqn470", A0, A0),                 KT_BIND("KT_Eqn471", AREA_RATIO, AREA_RATIO),
    KT_BIND("KT_Eqn472", POUT, P_OUT),    KT_BIND("KT_Eqn473", RHOVO, RHOVO),           KT_BIND("KT_Eqn474", C_DIENER, C_DIENER),
    KT_BIND("KT_Eqn475", KV, KV_DIENER),  KT_BIND("KT_Eqn476", INTEGRATION_POINTS, INTEGRATION_POINTS),
    KT_BIND("KT_Eqn477", FLUX, FLUXABS),
};
// Tied in every phase case of this method. The method calls its pressure ratio ETA, where the
// valve's member is ETA_A.
const Binding<KT_PSV_SUBCOOLED, M> kSubcooled[] = {
    KT_BIND("KT_Eqn478", T, T0),         KT_BIND("KT_Eqn479", P, P0),     KT_BIND("KT_Eqn480", VFACTOR, VFACTOR),
    KT_BIND("KT_Eqn481", MWL, MWL),      KT_BIND("KT_Eqn482", RHOL, RHOL), KT_BIND("KT_Eqn483", MWV, MWV),
    KT_BIND("KT_Eqn484", RHOV, RHOV),    KT_BIND("KT_Eqn485", HL, HL),     KT_BIND("KT_Eqn486", HV, HV),
    KT_BIND("KT_Eqn487", FLUX, FLUXABS), KT_BIND("KT_Eqn488", P_OUT, P_OUT), KT_BIND("KT_Eqn489", ETA, ETA_A),
    KT_BIND("KT_Eqn490", CRITICAL_FLOW, CRITICAL_FLOW),
};
const Binding<KT_PSV_SUBCOOLED, M> kSubcooledOneLiquid[] = {
    KT_BIND_COMPS("KT_Eqn491", X, X, ComponentList()), KT_BIND("KT_Eqn492", LFACTOR, LFACTOR),
};
// BETA goes along with both compositions, since the common rows hand over a single mixed MWL, RHOL
// and HL.
const Binding<KT_PSV_SUBCOOLED, M> kSubcooledTwoLiquids[] = {
    KT_BIND_COMPS("KT_Eqn493", X1, X1, ComponentList()), KT_BIND_COMPS("KT_Eqn494", X2, X2, ComponentList()),
    KT_BIND("KT_Eqn495", BETA, BETA), KT_BIND("KT_Eqn496", L1FACTOR, L1FACTOR), KT_BIND("KT_Eqn497", L2FACTOR, L2FACTOR),
};

// The ties of a method with its own flash, block by block: the true-component block (from
// `trueFirst`) or the apparent state, the vapour, one liquid or two, and what every case ties.
template <class Sub>
struct FlashMethod {
    // First ordinal of the names TrueComponents builds. It uses four from here, or seven where the
    // method has a FIN member, so that many names must be left unused by the tables tied in the
    // same run.
    int trueFirst;
    bool methodFirst;  // the true-component entropy balance with the method's side first
    // The spans own nothing: they view the file-scope tables, which last as long as the program.
    // An empty span writes no tie and reports no failure.
    std::span<const Binding<Sub, M>> apparent, vapour, oneLiquid, twoLiquids, common;
    // Pointers to members, so one table description can select which of the valve's variables to
    // use. The defaults serve the flow methods; the stagnation integral overrides both with its
    // own copies, which must have the same types.
    decltype(&M::FTVC) flow = &M::FTVC;  // the true flow and generation rates it works on
    decltype(&M::GENVC) generation = &M::GENVC;
};

// The stagnation state's integral works on the stagnation copies of the true flow.
const Binding<KT_PSV_HEMS, M> kStagnationApparent[] = {
    KT_BIND_COMPS("KT_Eqn298", Z, Z, ComponentList()), KT_BIND("KT_Eqn299", S_IN, S_IN),
};
const Binding<KT_PSV_HEMS, M> kStagnationVapour[] = {KT_BIND("KT_Eqn300", VFACTOR, VFACTOR)};
const Binding<KT_PSV_HEMS, M> kStagnationOneLiquid[] = {KT_BIND("KT_Eqn301", LFACTOR, LFACTOR)};
const Binding<KT_PSV_HEMS, M> kStagnationTwoLiquids[] = {
    KT_BIND("KT_Eqn302", L1FACTOR, L1FACTOR), KT_BIND("KT_Eqn303", L2FACTOR, L2FACTOR),
};
// POUT is tied to the static inlet pressure P, so the integral spans P to P0 and not the valve's
// own drop. FLUX is tied to FIN, which KT_Eqn309 sets to the entry-side flux, so here the flux is
// an input and P0 the result.
const Binding<KT_PSV_HEMS, M> kStagnationCommon[] = {
    KT_BIND("KT_Eqn304", MW, MW),     KT_BIND("KT_Eqn305", P, P0),
    KT_BIND("KT_Eqn306", POUT, P),    KT_BIND("KT_Eqn307", INTEGRATION_POINTS, INTEGRATION_POINTS),
    KT_BIND("KT_Eqn308", FLUX, FIN),
};

// Seven true-component names, KT_Eqn291 to KT_Eqn297, end just before the apparent table's
// KT_Eqn298. FTVCS and GENVCS keep this integral's true flow apart from FTVC and GENVC, which a
// flow method may use in the same valve.
const FlashMethod<KT_PSV_HEMS> kStagnation{291,
                                           true,
                                           kStagnationApparent,
                                           kStagnationVapour,
                                           kStagnationOneLiquid,
                                           kStagnationTwoLiquids,
                                           kStagnationCommon,
                                           &M::FTVCS,
                                           &M::GENVCS};
// There is room for four names, KT_Eqn371 to KT_Eqn374. If this method gained a FIN member,
// TrueComponents would go on to 371 + 6 and reuse KT_Eqn377, the name of the first vapour row.
const FlashMethod<KT_PSV_HEMD> kDiers{371, false, kDiersApparent, kDiersVapour, kDiersOneLiquid, kDiersTwoLiquids,
                                      kDiersCommon};
// Four names again, KT_Eqn397 to KT_Eqn400; a seventh would be KT_Eqn403, which the vapour table
// holds.
const FlashMethod<KT_PSV_HFF> kFrozen{397, false, kFrozenApparent, kFrozenVapour, kFrozenOneLiquid, kFrozenTwoLiquids,
                                      kFrozenCommon};
// Shares its class with the stagnation description but has its own tables and ordinals, so both
// can be written for one valve without a name in common.
const FlashMethod<KT_PSV_HEMS> kSimpson{427, true, kSimpsonApparent, kSimpsonVapour, kSimpsonOneLiquid,
                                        kSimpsonTwoLiquids, kSimpsonCommon};
// The empty two-liquid span is deliberate in effect: the caller passes its own function for that
// case. Using the overload without that function would leave the outlet liquids untied under
// Vapor-Liquid-Liquid.
const FlashMethod<KT_PSV_DIENER> kDiener{445, false, kDienerApparent, kDienerVapour, kDienerOneLiquid, {}, kDienerCommon};

// Rows of ties inside one statement: a scalar once, a per-component member over the components
// the sub-model shares with the row's set.
template <class Pass, class Sub>
void Ties(Pass& x, M& m, Sub& s, std::span<const Binding<Sub, M>> rows)
{
    using kt::op::Equals;
    // Rows are written in table order under the name held in the row, so moving a row changes the
    // order of the equations but not their names.
    for (const auto& row : rows) {
        // A null `also` marks a scalar row. Its accessors are then called with a null key, so a
        // per-component member must be declared with KT_BIND_COMPS to get a real one.
        if (!row.also) {
            x.eq(row.name, Equals(row.member(s, nullptr), row.operand(m, nullptr)));
            continue;
        }
        // The range joins the sub-model's list with the one the row names, which for most rows is
        // the valve's and for the electrolyte stagnation flashes the port's. The row's name is
        // shared by the equations of its components.
        x.each(kt::StrRange{&s.ComponentList(), row.also(m)},
               [&](const char* k) { x.eq(row.name, Equals(row.member(s, k), row.operand(m, k))); });
    }
}
// Needed because a template parameter inside std::span is not deduced from a plain array. This
// overload deduces the array's length and passes a span on.
template <class Pass, class Sub, size_t N>
void Ties(Pass& x, M& m, Sub& s, const Binding<Sub, M> (&rows)[N])
{
    Ties(x, m, s, std::span<const Binding<Sub, M>>(rows));
}

// A method's flash on true components while the feed carries apparent ones: its generation
// rates, its entropy and composition against the true flow `flow` (the entropy balance with the
// method's side first where `methodFirst`), and where the method keeps them its own copies of the
// feed's flow, entropy and composition. Seven ordinals from `first`.
template <class Pass, class Sub, class Flow, class Gen>
void TrueComponents(Pass& x, M& m, Sub& s, int first, bool methodFirst, Flow& flow, Gen& gen)
{
    using namespace kt::op;
    using kt::at;
    // `comps` is the valve's list and `own` the method's. A component missing from one of the
    // lists joined below gets no equation in that loop.
    auto& comps = m.ComponentList();
    auto& own = s.ComponentList();
    // Hands the valve's generation rates to the method, so that both sides of the following
    // balances use the same values.
    x.each(kt::Both(own, comps), [&](const char* k) { x.eq(kt::EqnName(first), Minus(at(s.GENVC, k), at(gen, k))); });
    // Both forms hold the same equality, feed flow times S_IN against true flow times the method's
    // S_IN; they differ in the sign of the residual. The flag therefore changes no solution, but
    // it does change the equation as written.
    if (methodFirst) x.eq(kt::EqnName(first + 1), Minus(Times(s.S_IN, flow), Times(m.IN_F.F, m.S_IN)));
    else x.eq(kt::EqnName(first + 1), Minus(Times(m.IN_F.F, m.S_IN), Times(flow, s.S_IN)));
    // The feed flow is the true flow less what is generated per mole of it. With a true flow of 10
    // and rates summing to 0.2 the feed is 10 * (1 - 0.2) = 8.
    x.eq(kt::EqnName(first + 2),
         Minus(m.IN_F.F, Times(flow, Minus(1.0, Sigma(kt::Over(comps), [&](const char* k) { return at(gen, k); })))));
    // Undoes the generation component by component, giving back the apparent feed. A species that
    // the port does not list has no balance here; its rate enters through the sum in the equation
    // above.
    x.each(kt::Both(m.IN_F.ComponentList(), own, comps), [&](const char* k) {
        x.eq(kt::EqnName(first + 3),
             Minus(Times(m.IN_F.F, at(m.IN_F.Z, k)), Times(flow, Minus(at(s.Z, k), at(gen, k)))));
    });
    // Decided at compile time by whether the class has FIN, so methods without these copies
    // compile and simply stop after four names.
    if constexpr (requires { s.FIN; }) {
    x.eq(kt::EqnName(first + 4), Minus(s.FIN, m.IN_F.F));
    // S_INO keeps the feed's entropy, while the method's S_IN is the entropy per mole of true
    // flow. They differ whenever the two flows differ.
    x.eq(kt::EqnName(first + 5), Minus(s.S_INO, m.S_IN));
    x.each(kt::Both(own, comps), [&](const char* k) { x.eq(kt::EqnName(first + 6), Minus(at(s.ZIN, k), at(m.Z, k))); });
    }
}

// A method with its own flash, block by block: the true-component block (from `trueFirst`) or
// the apparent state, the vapour, one liquid or two, and what every case ties.
template <class Pass, class Sub, class TwoLiquids>
void FlashMethodTies(Pass& x, M& m, Sub& s, const FlashMethod<Sub>& rows, const char* phases, bool trueComps,
                     TwoLiquids&& twoLiquids)
{
    // The member pointers are resolved against the valve here, so TrueComponents receives the
    // variables themselves. The two branches are exclusive: both set the method's composition and
    // entropy.
    if (trueComps) TrueComponents(x, m, s, rows.trueFirst, rows.methodFirst, m.*rows.flow, m.*rows.generation);
    else Ties(x, m, s, rows.apparent);
    Ties(x, m, s, rows.vapour);
    // A single-phase case passes both tests and gets the vapour and common rows alone. The
    // two-liquid part is a callable so that a method can replace plain ties by mixing equations.
    if (kt::Is(phases, "Vapor-Liquid")) Ties(x, m, s, rows.oneLiquid);
    else if (kt::Is(phases, "Vapor-Liquid-Liquid")) twoLiquids();
    Ties(x, m, s, rows.common);
}
// The usual form, where the two-liquid case is just the table in `rows`.
template <class Pass, class Sub>
void FlashMethodTies(Pass& x, M& m, Sub& s, const FlashMethod<Sub>& rows, const char* phases, bool trueComps)
{
    FlashMethodTies(x, m, s, rows, phases, trueComps, [&] { Ties(x, m, s, rows.twoLiquids); });
}

// A polymer-carrying sub-model's moments and segment flows against the valve's: three names.
template <class Pass, class Sub>
void PolymerTies(Pass& x, M& m, Sub* s, int first)
{
    // A sub-model that should exist but is absent fails the pass instead of being left out
    // quietly. The three names are consecutive, so callers space their ordinals by three: 501,
    // 504, 507 and so on up to 546, which ends at 548, just before KT_Eqn549.
    if (!s) return x.fail();
    kt::relief::PolymerBindings(x, m, s, {kt::EqnName(first), kt::EqnName(first + 1), kt::EqnName(first + 2)});
}

}  // namespace

// The section first settles the case, binds the property sub-models, and then defines lambdas that
// run later from x.stmt. Where a lambda is defined is therefore not where its equations appear:
// polymer is defined before the port ties but runs last. Both passes execute this one body, so a
// branch must depend on things both can read, which is why configuration values are fetched with
// x.read.
template <class Pass>
void KT_PSV_BASE::EquationSection(Pass& x)
{
    namespace psv = kt::psv;
    using namespace kt::op;
    using kt::Is;
    using kt::attach::Bind;
    // The reader returns decltype(auto), so it passes on exactly what x.read yields, reference or
    // value. The resulting choice drives the existence rules, the phase case and the stagnation
    // option below.
    const Choice c = psv::ChoiceOf(*this, [&](auto& item) -> decltype(auto) { return x.read(item); });
    const char* phases = c.phases;
    auto& comps = ComponentList();
    // Pressure-driven reverse flow: GLOBALRFLOW first, PDRIVEN only when it holds.
    auto* rflow = kt::ptr(GLOBALRFLOW);
    // Leaves before the first Bind, so a missing global reference fails the pass with no equation
    // of this section written.
    if (!rflow) return x.fail();
    const bool reverse = x.read(*rflow) && x.read(PDRIVEN);
    // Shared by KT_If9 and KT_If48, which must switch together: one exchanges the ports and the
    // other sets the sign. Equal port pressures count as forward.
    const auto forward = Ge(IN_F.P, OUT_P.P);

    // The inlet state (none where the inlet pressure is the stagnation pressure), the stagnation
    // state, the outlet state and the purge.
    Bind(x, *this, PVAPIN, psv::PVAPIN(c), kVapourIn);
    // Each rule is evaluated on the same choice `c`, and the table's sub-model type has to match
    // the array's. Tables and arrays pair up by position in this list, not by name lookup.
    Bind(x, *this, PLIQIN, psv::PLIQIN(c), kLiquidIn);
    Bind(x, *this, PELIQIN, psv::PELIQIN(c), kElectrolyteLiquidIn);
    Bind(x, *this, PFLASH2IN, psv::PFLASH2IN(c), kFlash2In);
    Bind(x, *this, PEFLASH2IN, psv::PEFLASH2IN(c), kElectrolyteFlash2In);
    Bind(x, *this, PFLASH3IN, psv::PFLASH3IN(c), kFlash3In);
    Bind(x, *this, PVAP, psv::PVAP(c), kVapour);
    Bind(x, *this, PLIQ, psv::PLIQ(c), kLiquid);
    Bind(x, *this, PELIQ, psv::PELIQ(c), kElectrolyteLiquid);
    Bind(x, *this, PFLASH2, psv::PFLASH2(c), kFlash2);
    Bind(x, *this, PEFLASH2, psv::PEFLASH2(c), kElectrolyteFlash2);
    Bind(x, *this, PFLASH3, psv::PFLASH3(c), kFlash3);
    Bind(x, *this, PVAPO, psv::PVAPO(c), kVapourOut);
    Bind(x, *this, PLIQO, psv::PLIQO(c), kLiquidOut);
    Bind(x, *this, PELIQO, psv::PELIQO(c), kElectrolyteLiquidOut);
    Bind(x, *this, PFLASH2O, psv::PFLASH2O(c), kFlash2Out);
    Bind(x, *this, PEFLASH2O, psv::PEFLASH2O(c), kElectrolyteFlash2Out);
    Bind(x, *this, PFLASH3O, psv::PFLASH3O(c), kFlash3Out);
    Bind(x, *this, PPURGE, psv::PPURGE(c), kPurge);

    x.stmt([&] { kt::call<KTProc_PSOLMODE>(x, "KT_Eqn193", 191746864, 0, [&](auto& a) { a.ref(SOLMODE); }); });

    // A port's composition against the valve's, over the components both carry.
    auto tie = [&](const char* name, auto& port, auto& array, auto& own) {
        // Components found in one list alone are passed over, so ports with fewer components than
        // the valve leave those members to other equations.
        x.each(kt::Both(port.ComponentList(), comps),
               [&](const char* k) { x.eq(name, Minus(kt::at(array, k), kt::at(own, k))); });
    };

    // The mixture viscosity by phase, the throat's Reynolds number and the correction factor.
    auto viscosity = [&] {
        // Without the correction KV is held at 1 and nothing else is written, so the viscosities
        // and RE get no equation from this lambda.
        if (!Is(x.read(VISCCORR), "Yes")) return x.eq("KT_Eqn253", Plus(-1.0, KV));
        // The procedure type is a template parameter that cannot be deduced from the arguments,
        // hence the explicit `template operator()` at the calls. The argument order T, P0,
        // composition, result is common to the liquid and vapour procedures used here.
        auto property = [&]<class Proc>(const char* name, int site, auto& composition, auto& out) {
            kt::call<Proc>(x, name, site, 1, [&](auto& a) {
                a.ref(T);
                a.ref(P0);
                a.vector(kt::Over(comps), [&](const char* k) { return kt::at(composition, k); });
                a.ref(out);
            });
        };
        // For a user-supplied vapour viscosity: VAPVISC takes the place of the property call as
        // the source for VISG.
        auto copy = [&](const char* name, int site) {
            kt::call<KTProc_PCOPY1>(x, name, site, 1, [&](auto& a) {
                a.ref(VAPVISC);
                a.ref(VISG);
            });
        };
        // VISL = exp(VISCA + VISCB / (T + C_TO_K)). With VISCA = -10, VISCB = 3000 and a shifted
        // temperature of 300, the exponent is -10 + 10 = 0 and VISL is 1.
        auto correlation = [&] { return Minus(VISL, Exp(Plus(VISCA, Divide(VISCB, Plus(T, C_TO_K))))); };
        // Any setting other than "No" counts as user-supplied. The polymer part tests the same
        // setting for "No", and the two tests have to stay complementary, or VISL would get two
        // equations or none.
        const bool userLiquid = !Is(x.read(PROPUSER_LIQVISC), "No");
        const bool userVapour = !Is(x.read(PROPUSER_VAPVISC), "No");
        const bool polymer = !Is(x.read(POLYMER_IN_FEED), "No");
        if (Is(phases, "Vapor-Only")) {
            x.eq("KT_Eqn239", Minus(VISMX, VISG));
            if (!userVapour) property.template operator()<KTProc_PVISC_VAP>("KT_Eqn240", 191768160, Z, VISG);
            else copy("KT_Eqn241", 191768784);
        } else if (Is(phases, "Liquid-Only")) {
            // The mixture viscosity of a single phase is that phase's, so VISMX always has an
            // equation whichever source VISL has.
            x.eq("KT_Eqn242", Minus(VISMX, VISL));
            // A polymer's liquid viscosity comes with its attributes, further down.
            if (!userLiquid) {
                if (!polymer) property.template operator()<KTProc_PVISC_LIQ>("KT_Eqn243", 191770336, Z, VISL);
            } else {
                x.eq("KT_Eqn244", correlation());
            }
        } else if (Is(phases, "Vapor-Liquid") || Is(phases, "Vapor-Liquid-Liquid")) {
            // Volume fraction of liquid from the mole fraction. With LF = 0.8, RHO = 2.5 and RHOL
            // = 10 it is 0.8 * 2.5 / 10 = 0.2, so VISMX weighs VISL by 0.2 and VISG by 0.8.
            auto liquidVolume = [&] { return Divide(Times(LF, RHO), RHOL); };
            x.eq("KT_Eqn245", Minus(VISMX, Plus(Times(liquidVolume(), VISL), Times(Minus(1.0, liquidVolume()), VISG))));
            if (!userLiquid) {
                if (Is(phases, "Vapor-Liquid-Liquid"))
                    x.each(kt::Over(comps), [&](const char* k) {
                        // The three-phase flash ties X1 and X2 but no combined X, which the liquid
                        // viscosity call needs. With BETA = 0.25, X1 = 0.8 and X2 = 0.4, X is 0.2
                        // + 0.3 = 0.5. The polymer viscosity call reads this X too, under the same
                        // user setting.
                        x.eq("KT_Eqn246", Minus(kt::at(X, k), Plus(Times(BETA, kt::at(X1, k)),
                                                                   Times(Minus(1, BETA), kt::at(X2, k)))));
                    });
                if (!polymer) property.template operator()<KTProc_PVISC_LIQ>("KT_Eqn247", 191774512, X, VISL);
            } else {
                x.eq("KT_Eqn248", correlation());
            }
            if (!userVapour) property.template operator()<KTProc_PVISC_VAP>("KT_Eqn249", 191776184, Y, VISG);
            else copy("KT_Eqn250", 191776808);
        }
        // 0.0007854842510407667 is 1/1273.1, as the correlation was fitted (pi/4000 differs by 0.011 %).
        x.eq("KT_Eqn251", Minus(Times(0.0007854842510407667, Times(RE, VISMX)), Divide(FM, Times(D0, HR_TO_S))));
        // Takes RE from the equation above and returns KV, the member that KT_Eqn253 holds at 1
        // when no correction is asked for.
        kt::call<KTProc_PVISCCORR>(x, "KT_Eqn252", 191778104, 1, [&](auto& a) {
            a.ref(RE);
            a.ref(KV);
        });
    };

    // Flow, component and energy balances: with a nitrogen purge mixed in (EPS keeps the feed
    // flow off zero without reverse flow), with true-component generation, or plain.
    auto balances = [&] {
        // One flag picks the conserved quantity in all the branches below: entropy for "Constant
        // Entropy", enthalpy for any other setting.
        const bool entropy = Is(x.read(FLASH_CALC), "Constant Entropy");
        // The purge is tested first, so the true-component balances are reached only when there is
        // none.
        if (psv::PPURGE(c)) {
            kt::call<KTProc_PCOPY1>(x, "KT_Eqn254", 191779096, 1, [&](auto& a) {
                a.ref(P_OUT);
                a.ref(P_PURGE);
            });
            // The same padded flow must appear in the flow, component and energy equations, or
            // they would disagree by EPS. At zero feed the outlet is EPS + F_PURGE, and the feed
            // terms still have a nonzero coefficient.
            auto feed = [&] { return Plus(IN_F.F, EPS); };
            // Under reverse flow the balances use the valve's own Z, Z_OUT, H and H_OUT, because
            // KT_If9 ties those to whichever port is upstream or downstream. The other branch can
            // use the port variables, whose roles are fixed there.
            if (reverse) {
                x.eq("KT_Eqn255", Minus(OUT_P.F, Plus(IN_F.F, F_PURGE)));
                x.each(kt::Over(comps), [&](const char* k) {
                    x.eq("KT_Eqn257", Minus(Times(OUT_P.F, kt::at(Z_OUT, k)),
                                            Plus(Times(IN_F.F, kt::at(Z, k)), Times(F_PURGE, kt::at(Z_PURGE, k)))));
                });
                if (entropy)
                    x.eq("KT_Eqn259", Minus(Times(OUT_P.F, S_OUT), Plus(Times(IN_F.F, S_IN), Times(F_PURGE, S_PURGE))));
                else
                    x.eq("KT_Eqn261", Minus(Times(OUT_P.F, H_OUT), Plus(Times(IN_F.F, H), Times(F_PURGE, H_PURGE))));
            } else {
                x.eq("KT_Eqn256", Minus(OUT_P.F, Plus(feed(), F_PURGE)));
                // Three lists are joined because three arrays are read by key: both ports'
                // compositions and the valve's Z_PURGE.
                x.each(kt::Both(OUT_P.ComponentList(), IN_F.ComponentList(), comps), [&](const char* k) {
                    x.eq("KT_Eqn258", Minus(Times(OUT_P.F, kt::at(OUT_P.Z, k)),
                                            Plus(Times(feed(), kt::at(IN_F.Z, k)), Times(F_PURGE, kt::at(Z_PURGE, k)))));
                });
                if (entropy)
                    x.eq("KT_Eqn260", Minus(Times(OUT_P.F, S_OUT), Plus(Times(feed(), S_IN), Times(F_PURGE, S_PURGE))));
                else
                    x.eq("KT_Eqn262",
                         Minus(Times(OUT_P.F, OUT_P.H), Plus(Times(feed(), IN_F.H), Times(F_PURGE, H_PURGE))));
            }
            // Nitrogen with traces of the feed; its own fraction closes the sum.
            x.each(kt::Over(comps), [&](const char* k) {
                // Written for every valve component, N2 included, though N2's trace is not passed
                // on. A feed fraction of 0.3 gives a trace of 0.00003.
                x.eq("KT_Eqn263", Minus(kt::at(Z_TRACE, k), Times(0.0001, kt::at(Z, k))));
                // The comparison ignores case. Skipping N2 leaves its purge fraction free for the
                // sum below; copying its trace as well would fix all the fractions and contradict
                // a sum of 1.
                if (XRValue::CompareCI(k, "N2") == 0) return;
                kt::call<KTProc_PCOPY1>(x, "KT_Eqn264", 191787544, 1, [&](auto& a) {
                    a.ref(kt::at(Z_TRACE, k));
                    a.ref(kt::at(Z_PURGE, k));
                });
            });
            // For a feed without N2 whose fractions sum to 1, the traces sum to 0.0001 and N2
            // comes out at 0.9999. The valve's component list must contain N2 for this to have a
            // solution.
            x.eq("KT_Eqn265", Plus(-1.0, Sigma(kt::Over(comps), [&](const char* k) { return kt::at(Z_PURGE, k); })));
        } else if (Is(x.read(TRUECOMPS), "Yes")) {
            // GEN is counted per mole of outlet flow: an outlet of 10 with rates summing to 0.2
            // belongs to a feed of 8. The flows differ, so the equations below must carry them as
            // factors.
            x.eq("Flow_balance", Minus(IN_F.F, Times(OUT_P.F, Minus(1.0, Sigma(kt::Over(comps), [&](const char* k) {
                                                                     return kt::at(GEN, k);
                                                                 })))));
            x.each(kt::Both(IN_F.ComponentList(), comps), [&](const char* k) {
                x.eq("Component_balance", Minus(Times(IN_F.F, kt::at(IN_F.Z, k)),
                                                Times(OUT_P.F, Minus(kt::at(Z_OUT, k), kt::at(GEN, k)))));
            });
            // The energy balance is on total flow, not per mole, because the true outlet flow is
            // not the feed flow.
            if (entropy) x.eq("Entropy_balance", Minus(Times(OUT_P.F, S_OUT), Times(IN_F.F, S_IN)));
            else x.eq("Enthapy_balance", Minus(Times(IN_F.F, IN_F.H), Times(OUT_P.F, H_OUT)));
        } else {
            // The two flows are equal here, so they cancel from the other balances, leaving Z
            // against Z_OUT and a molar entropy or enthalpy equality.
            x.eq("Flow_balance", Minus(OUT_P.F, IN_F.F));
            x.each(kt::Over(comps), [&](const char* k) { x.eq("Component_balance", Minus(kt::at(Z, k), kt::at(Z_OUT, k))); });
            if (entropy) x.eq("Entropy_balance", Minus(S_OUT, S_IN));
            else x.eq("Enthapy_balance", Minus(H, H_OUT));
        }
    };

    // The entry-side mass flux, and the stagnation pressure by Bernoulli on the mean density.
    auto entryFlux = [&] { return Times(Times(FLUXABS, CD), Sqr(Divide(D0, DF))); };
    // P0 = P + 0.5 * G^2 / rho * UCF8, with rho the mean of the mass densities MW * RHO and MW *
    // RHOS. For FLUXABS = 800, CD = 0.5 and D0/DF = 0.5 the entry flux is 100; with a mean density
    // of 1000 the added term is 5 before UCF8 converts it.
    auto bernoulli = [&] {
        return Minus(P0, Plus(P, Times(Divide(Times(0.5, Sqr(entryFlux())), Times(0.5, Times(MW, Plus(RHO, RHOS)))),
                                       UCF8)));
    };
    // The stagnation state by FHEMS_STAG's integral: it takes the inlet state and P0, P and the
    // entry-side flux FIN; with true components its feed is the true flow FTVCS.
    auto stagnationIntegral = [&] {
        // The sub-model is looked up at index 1, and its absence fails the pass before its ties
        // begin.
        KT_PSV_HEMS* s = kt::at(FHEMS_STAG, 1);
        if (!s) return x.fail();
        FlashMethodTies(x, *this, *s, kStagnation, phases, Is(c.trueComps, "Yes"));
        // Closes the chain from the valve's flux to the integral: KT_Eqn308, or the true-component
        // copy, reads FIN, and this equation gives FIN its value at the entry diameter.
        x.eq("KT_Eqn309", Minus(FIN, entryFlux()));
    };
    // The inlet stagnation state: given, by the isentropic gas nozzle, by Bernoulli, or for two
    // phases by the Simpson integral of FHEMS_STAG or Bernoulli on the static mixture density.
    auto stagnation = [&] {
        // With the inlet taken as stagnation, pressure, enthalpy and temperature pass straight
        // across and no entry flux is involved.
        if (Is(c.inletIsStag, "Yes")) {
            x.eq("InletPressure", Minus(P0, P));
            x.eq("KT_Eqn280", Minus(H, H0));
            x.eq("KT_Eqn281", Minus(T, T0));
        } else if (Is(phases, "Vapor-Only")) {
            // Both heat capacities are evaluated at T0 and P0, the state being solved for, so the
            // nozzle equations are implicit in P0.
            kt::relief::HeatCapacity<KTProc_PCP_MOL_VAP>(x, *this, "VapHeatCapConP", 191796064, 1, T0, P0, Z, CP_V);
            kt::relief::HeatCapacity<KTProc_PCV_MOL_VAP>(x, *this, "VapHeatCapConV", 191796752, 1, T0, P0, Z, CV_V);
            // Despite its name GM1 holds (K - 1) / K: for K = 1.4 it is 0.4 / 1.4, about 0.286.
            // StagPressure uses its reciprocal as an exponent.
            x.eq("KT_Eqn284", Minus(GM1, Divide(Plus(-1.0, K), K)));
            // The floor of 1.00001 keeps GM1 above zero, at about 0.00001, so the exponent 1 / GM1
            // stays finite when CP_V and CV_V are equal or come out in the wrong order.
            x.eq("KT_Eqn285", Minus(K, Max(1.00001, Divide(CP_V, CV_V))));
            // The kinetic term: the squared entry flux over the mass density RHO * MW, times GM1.
            // It vanishes at zero flux.
            x.eq("KT_Eqn286", Minus(A, Times(Times(Sqr(entryFlux()), Divide(1, Times(RHO, MW))), GM1)));
            x.eq("KT_Eqn287", Minus(B, Times(2, Power(Divide(P, UCF8), Divide(1, K)))));
            x.eq("KT_Eqn288", Minus(C, Power(Divide(P, UCF8), Divide(Plus(-1.0, K), K))));
            // At zero flux A is 0 and the bracket is C alone. C raised to 1 / GM1 is P / UCF8
            // again, so P0 equals P, as it should without motion. Pressures are divided by UCF8
            // throughout these equations, the inverse of its use in the Bernoulli form.
            x.eq("StagPressure", Minus(Divide(P0, UCF8), Power(Plus(Divide(A, B), C), Divide(1, GM1))));
        } else if (Is(phases, "Liquid-Only")) {
            x.eq("StagPressure", bernoulli());
        } else if (Is(phases, "Vapor-Liquid") || Is(phases, "Vapor-Liquid-Liquid")) {
            // Returns before Molardensityin and StagPressure, so P0 is settled by the integral's
            // ties and is not given a second equation.
            if (Is(c.stag, "Ideal HEM (Simpson)")) return stagnationIntegral();
            // Mixing is by molar volume: 1 / RHOS is the sum of each phase's fraction over its
            // density. LFS / RHOLS = 0.08 and VFS / RHOVS = 0.32 give 0.4, hence RHOS = 2.5.
            if (Is(phases, "Vapor-Liquid"))
                x.eq("Molardensityin", Minus(1.0, Times(RHOS, Plus(Divide(LFS, RHOLS), Divide(VFS, RHOVS)))));
            else
                x.eq("Molardensityin", Minus(1.0, Times(RHOS, Plus(Plus(Divide(LF1S, RHOL1S), Divide(LF2S, RHOL2S)),
                                                                  Divide(VFS, RHOVS)))));
            // Needs the RHOS found just above, as the mean density takes RHO and RHOS in equal
            // parts.
            x.eq("StagPressure", bernoulli());
        }
    };

    // Catalyst and polymer attributes carried from feed to product; with polymer the moments of
    // every property and method sub-model that exists tied to the valve's, and the moments scaled
    // into the product's attributes (per site where the catalyst has sites).
    auto polymer = [&] {
        using kt::at;
        // The two names are parameters because the same copy is used for a feed without polymer
        // and for a polymer feed with sites, under different ordinals.
        auto catalyst = [&](const char* perSite, const char* plain) {
            x.each(kt::Both(OUT_P.SITES, IN_F.SITES), [&](int t) {
                x.each(kt::Both(OUT_P.CATSITEATTS, IN_F.CATSITEATTS), [&](const char* a) {
                    x.eq(perSite, Minus(at(OUT_P.CATSITE, t, a), at(IN_F.CATSITE, t, a)));
                });
            });
            x.each(kt::Both(OUT_P.CATATTS, IN_F.CATATTS),
                   [&](const char* a) { x.eq(plain, Minus(at(OUT_P.CATSCALAR, a), at(IN_F.CATSCALAR, a))); });
        };
        // Without polymer the lambda ends here, after copying the catalyst attributes if there are
        // any; the moment members are not touched.
        if (Is(x.read(POLYMER_IN_FEED), "No")) {
            if (Is(x.read(CATALYST_IN_FEED), "Yes")) catalyst("KT_Eqn499", "KT_Eqn500");
            return;
        }
        // Each sub-model by its own rule: with true components the plain flashes do not exist.
        if (psv::PLIQIN(c)) PolymerTies(x, *this, at(PLIQIN, 1), 501);
        else if (psv::PFLASH2IN(c)) PolymerTies(x, *this, at(PFLASH2IN, 1), 504);
        else if (psv::PFLASH3IN(c)) PolymerTies(x, *this, at(PFLASH3IN, 1), 507);
        // The stagnation rule also decides for the outlet: PLIQ brings PLIQO, PFLASH2 brings
        // PFLASH2O and PFLASH3 brings PFLASH3O. If the outlet partner is missing, PolymerTies
        // fails the pass.
        if (psv::PLIQ(c)) {
            PolymerTies(x, *this, at(PLIQ, 1), 510);
            PolymerTies(x, *this, at(PLIQO, 1), 513);
        } else if (psv::PFLASH2(c)) {
            PolymerTies(x, *this, at(PFLASH2, 1), 516);
            PolymerTies(x, *this, at(PFLASH2O, 1), 519);
        } else if (psv::PFLASH3(c)) {
            PolymerTies(x, *this, at(PFLASH3, 1), 522);
            PolymerTies(x, *this, at(PFLASH3O, 1), 525);
        }
        // At most one flow method is tied. FSIMPLE and FVAP do not appear, so choosing them writes
        // no moment ties here.
        if (psv::FHEMD(c)) PolymerTies(x, *this, at(FHEMD, 1), 528);
        else if (psv::FSW(c)) PolymerTies(x, *this, at(FSW, 1), 531);
        else if (psv::FHFF(c)) PolymerTies(x, *this, at(FHFF, 1), 534);
        else if (psv::FHEMS(c)) PolymerTies(x, *this, at(FHEMS, 1), 537);
        else if (psv::FDIENER(c)) PolymerTies(x, *this, at(FDIENER, 1), 540);
        else if (psv::FSC(c)) PolymerTies(x, *this, at(FSC, 1), 543);
        // A separate test, not part of the chain, because the stagnation integral can exist next
        // to a flow method.
        if (psv::FHEMS_STAG(c)) PolymerTies(x, *this, at(FHEMS_STAG, 1), 546);
        // The counterpart of the liquid viscosity calls skipped for polymer in the viscosity
        // lambda. It supplies VISL under the same conditions: correction on and no user
        // correlation.
        if (Is(x.read(VISCCORR), "Yes") && Is(x.read(PROPUSER_LIQVISC), "No")) {
            auto viscosity = [&](const char* name, int site, auto& composition) {
                kt::call<KTProc_PVISC_MOL_LIQP>(x, name, site, 0, [&](auto& a) {
                    // The same T, P0 and composition as the plain call, followed by the moments
                    // and the segment flows over SEGMENTS.
                    a.ref(T);
                    a.ref(P0);
                    a.vector(kt::Over(comps), [&](const char* k) { return at(composition, k); });
                    a.ref(ZMOMC);
                    a.vector(kt::Over(SEGMENTS), [&](const char* g) { return at(SFLOWC, g); });
                    a.ref(SMOMC);
                    a.ref(VISL);
                });
            };
            // The whole composition Z is the liquid's when there is no vapour; otherwise X is
            // used, which with two liquids comes from KT_Eqn246.
            if (Is(phases, "Liquid-Only")) viscosity("KT_Eqn549", 191924664, Z);
            else if (Is(phases, "Vapor-Liquid") || Is(phases, "Vapor-Liquid-Liquid")) viscosity("KT_Eqn550", 191926048, X);
        }
        // The reference must exist even when no distribution is wanted, since its value has to be
        // read to find that out.
        auto* distribution = kt::ptr(DISTRIBUTION);
        if (!distribution) return x.fail();
        if (Is(x.read(*distribution), "On"))
            x.each(kt::Both(OUT_P.RSET, IN_F.RSET),
                   [&](int r) { x.eq("KT_Eqn551", Minus(at(OUT_P.W, r), at(IN_F.W, r))); });
        // The moments in the product's attributes, scaled (by 1000 for the mass-based ones).
        // The scales and the product's moment attributes are named, not looked for: one missing
        // fails the pass before its equation begins.
        auto scaled = [&](auto&& moment, const char* scale) { return Divide(moment, at(POLSCALES, scale)); };
        // Sums over the valve's own SITES, whereas the attribute copies run over the sites the two
        // ports share.
        auto sites = [&](auto&& term) { return Sigma(kt::Over(SITES), term); };
        // Takes pointers and is true when none is null. It fails the pass itself, so a caller
        // needs only to return or skip the equation that would have used them.
        auto present = [&](auto*... e) {
            if ((... && e)) return true;
            x.fail();
            return false;
        };
        // After the first missing element the `&&` stops further lookups. The result is turned
        // into a pointer, &SITES or null, so present reports the failure in the same way. An empty
        // site set passes.
        auto everySite = [&](auto&& element) {
            bool all = true;
            x.each(kt::Over(SITES), [&](int t) { all = all && element(t); });
            return present(all ? &SITES : nullptr);
        };
        // In this branch the moments live in the scalar and segment attributes; it returns at its
        // end, so the per-site equations below are the alternative and are not added to it.
        if (x.read(SITES) == KT_SetValue(8)) {
            x.each(kt::Both(OUT_P.SEGMENTS, IN_F.SEGMENTS), [&](const char* g) {
                x.each(kt::Both(OUT_P.SEGATTS, IN_F.SEGATTS),
                       [&](const char* a) { x.eq("KT_Eqn552", Minus(at(OUT_P.POLSEG, g, a), at(IN_F.POLSEG, g, a))); });
            });
            x.each(kt::Both(OUT_P.ATTS, IN_F.ATTS),
                   [&](const char* a) { x.eq("KT_Eqn553", Minus(at(OUT_P.POLSCALAR, a), at(IN_F.POLSCALAR, a))); });
            if (!present(at(POLSCALES, "ZMOM"), at(OUT_P.POLSCALAR, "ZMOM"))) return;
            // With ZMOMC = 5000 and a scale of 2, the product's attribute is 0.001 * 5000 / 2 =
            // 2.5.
            x.eq("KT_Eqn554", Minus(scaled(Times(0.001, ZMOMC), "ZMOM"), at(OUT_P.POLSCALAR, "ZMOM")));
            x.each(kt::Over(SEGMENTS), [&](const char* g) {
                // The return leaves the lambda for this segment only; the pass has been marked as
                // failed, and the loop goes on to the next segment.
                if (!present(at(POLSCALES, "SFLOW"), at(OUT_P.POLSEG, g, "SFLOW"))) return;
                x.eq("KT_Eqn555", Minus(scaled(Times(0.001, at(SFLOWC, g)), "SFLOW"), at(OUT_P.POLSEG, g, "SFLOW")));
            });
            // SMOM is optional. Its moment is divided by the scale without the factor 0.001 used
            // for ZMOM and SFLOW.
            if (SetContainsString("SMOM", x.read(ATTS))) {
                if (present(at(POLSCALES, "SMOM"), at(OUT_P.POLSCALAR, "SMOM")))
                    x.eq("KT_Eqn556", Minus(scaled(SMOMC, "SMOM"), at(OUT_P.POLSCALAR, "SMOM")));
            } else {
                // With no attribute to carry it, SMOMC is set to zero, which keeps an equation for
                // it in either case.
                x.eq("KT_Eqn557", Identity(SMOMC));
            }
            return;
        }
        // Copies the attributes kept per segment and site, for segments, sites and attributes that
        // both ports have.
        x.each(kt::Both(OUT_P.SEGMENTS, IN_F.SEGMENTS), [&](const char* g) {
            x.each(kt::Both(OUT_P.SITES, IN_F.SITES), [&](int t) {
                x.each(kt::Both(OUT_P.SITESEGATTS, IN_F.SITESEGATTS), [&](const char* a) {
                    x.eq("KT_Eqn558", Minus(at(OUT_P.POLSITESEG, g, t, a), at(IN_F.POLSITESEG, g, t, a)));
                });
            });
        });
        x.each(kt::Both(OUT_P.SITES, IN_F.SITES), [&](int t) {
            x.each(kt::Both(OUT_P.SITEATTS, IN_F.SITEATTS),
                   [&](const char* a) { x.eq("KT_Eqn559", Minus(at(OUT_P.POLSITE, t, a), at(IN_F.POLSITE, t, a))); });
        });
        // The catalyst attributes of a polymer feed are copied in this branch, under names of
        // their own.
        catalyst("KT_Eqn560", "KT_Eqn561");
        // Checks the scale first, then the attribute at each site, so the sum below never reads a
        // missing element.
        if (!present(at(POLSCALES, "SZMOM")) || !everySite([&](int t) { return at(OUT_P.POLSITE, t, "SZMOM"); })) return;
        // The scaled total is matched to the sum over sites, not to one site: site values of 1.5
        // and 1.0 agree with ZMOMC = 5000 at a scale of 2. The split between sites is not decided
        // by this equation.
        x.eq("KT_Eqn562", Minus(scaled(Times(0.001, ZMOMC), "SZMOM"),
                                sites([&](int t) { return at(OUT_P.POLSITE, t, "SZMOM"); })));
        x.each(kt::Over(SEGMENTS), [&](const char* g) {
            if (!present(at(POLSCALES, "SSFLOW")) ||
                !everySite([&](int t) { return at(OUT_P.POLSITESEG, g, t, "SSFLOW"); }))
                return;
            x.eq("KT_Eqn563", Minus(scaled(Times(0.001, at(SFLOWC, g)), "SSFLOW"),
                                    sites([&](int t) { return at(OUT_P.POLSITESEG, g, t, "SSFLOW"); })));
        });
        // The per-site form of the optional second moment: without SSMOM among the attributes
        // SMOMC is zero and the lambda ends.
        if (!SetContainsString("SSMOM", x.read(SITEATTS))) return x.eq("KT_Eqn565", Identity(SMOMC));
        if (present(at(POLSCALES, "SSMOM")) && everySite([&](int t) { return at(OUT_P.POLSITE, t, "SSMOM"); }))
            x.eq("KT_Eqn564", Minus(scaled(SMOMC, "SSMOM"), sites([&](int t) { return at(OUT_P.POLSITE, t, "SSMOM"); })));
    };

    // The valve's inlet and outlet states on the ports; with reverse flow the upstream side
    // follows the port pressures.
    x.stmt([&] {
        // The ports keep fixed roles, so IN_F is the valve's inlet, DF is the inlet diameter DI,
        // and the REV variables get no ties.
        if (!reverse) {
            x.eq("KT_Eqn216", Minus(DF, DI));
            x.eq("KT_Eqn217", Minus(IN_F.P, P));
            tie("KT_Eqn218", IN_F, IN_F.Z, Z);
            x.eq("KT_Eqn219", Minus(IN_F.H, H));
            x.eq("KT_Eqn220", Minus(OUT_P.P, P_OUT));
            x.eq("KT_Eqn221", Minus(OUT_P.T, T_OUT));
            tie("KT_Eqn222", OUT_P, OUT_P.Z, Z_OUT);
            x.eq("KT_Eqn223", Minus(OUT_P.H, H_OUT));
            return;
        }
        // Both branches write eleven named ties, three of them per component, so a tie added to
        // one needs a partner in the other to keep them matched.
        x.cond(
            "KT_If9", forward,
            [&] {
                x.eq("KT_Eqn194", Minus(DF, DI));
                x.eq("KT_Eqn195", Minus(IN_F.P, P));
                tie("KT_Eqn196", IN_F, IN_F.Z, Z);
                x.eq("KT_Eqn197", Minus(IN_F.H, H));
                x.eq("KT_Eqn198", Minus(OUT_P.P, P_OUT));
                x.eq("KT_Eqn199", Minus(OUT_P.T, T_OUT));
                tie("KT_Eqn200", OUT_P, OUT_P.Z, Z_OUT);
                x.eq("KT_Eqn201", Minus(OUT_P.H, H_OUT));
                // With forward flow the inlet port's reverse variables have no upstream of their
                // own, so they take the valve's inlet state.
                x.eq("KT_Eqn202", Minus(IN_F.TREV, T));
                x.eq("KT_Eqn203", Minus(IN_F.HREV, H));
                tie("KT_Eqn204", IN_F, IN_F.ZREV, Z);
            },
            [&] {
                // Backward flow swaps the ends: OUT_P feeds the valve through D_O, and its REV
                // values are the inlet state. With 3 at IN_F and 5 at OUT_P, P is 5 and P_OUT is
                // 3. DF then carries the right diameter into the entry flux.
                x.eq("KT_Eqn205", Minus(DF, D_O));
                x.eq("KT_Eqn206", Minus(OUT_P.P, P));
                tie("KT_Eqn207", OUT_P, OUT_P.ZREV, Z);
                x.eq("KT_Eqn208", Minus(OUT_P.HREV, H));
                // IN_F is now downstream, so its REV variables receive the outlet state.
                x.eq("KT_Eqn209", Minus(IN_F.P, P_OUT));
                x.eq("KT_Eqn210", Minus(IN_F.TREV, T_OUT));
                tie("KT_Eqn211", IN_F, IN_F.ZREV, Z_OUT);
                x.eq("KT_Eqn212", Minus(IN_F.HREV, H_OUT));
                // The outlet port's forward variables are unused as a result here and are set to
                // the state on that side, which is the valve's inlet.
                x.eq("KT_Eqn213", Minus(OUT_P.T, T));
                x.eq("KT_Eqn214", Minus(OUT_P.H, H));
                tie("KT_Eqn215", OUT_P, OUT_P.Z, Z);
            });
    });

    auto molWeight = [&](const char* name, int site) {
        kt::call<KTProc_PMOLWEIGHT>(x, name, site, 0, [&](auto& a) {
            a.vector(kt::Over(comps), [&](const char* k) { return kt::at(Z, k); });
            a.ref(MW);
        });
    };
    // Mixture molar weight and densities; with two liquids their split BETA and mixing rules.
    x.stmt([&] {
        // Nothing is written for a single phase, whose MW, RHO and RHO_O already come from the
        // property tables.
        if (Is(phases, "Vapor-Liquid")) {
            molWeight("Molecular_weight_in", 191756928);
            // Fractions add by molar volume: 0.8 / 10 + 0.2 / 0.625 = 0.08 + 0.32 = 0.4, so RHO is
            // 2.5.
            x.eq("Molar_density_in", Minus(1.0, Times(RHO, Plus(Divide(LF, RHOL), Divide(VF, RHOV)))));
            x.eq("Molar_density_out", Minus(1.0, Times(RHO_O, Plus(Divide(LFO, RHOLO), Divide(VFO, RHOVO)))));
        } else if (Is(phases, "Vapor-Liquid-Liquid")) {
            x.eq("KT_Eqn227", Minus(LF, Plus(LF1, LF2)));
            // BETA is the first liquid's share of the liquid, as the mixing rules below use it:
            // LF1 = 0.1 of LF = 0.4 is 0.25. LF has to be defined by the sum before it.
            kt::call<KTProc_PDIVIDE>(x, "KT_Eqn228", 191759616, 0, [&](auto& a) {
                a.ref(LF1);
                a.ref(LF);
                a.ref(BETA);
            });
            x.eq("KT_Eqn229", Minus(MWL, Plus(Times(BETA, MWL1), Times(Minus(1, BETA), MWL2))));
            molWeight("KT_Eqn230", 191760792);
            // Densities mix by volume, while molar weight and enthalpy mix linearly with the same
            // BETA. The next equation uses this RHOL as the density of the combined liquid.
            x.eq("KT_Eqn231", Minus(1.0, Times(RHOL, Plus(Divide(BETA, RHOL1), Divide(Minus(1, BETA), RHOL2)))));
            x.eq("KT_Eqn232", Minus(1.0, Times(RHO, Plus(Divide(LF, RHOL), Divide(VF, RHOV)))));
            // BETA describes the stagnation state and does not apply at the outlet, so the two
            // outlet liquids enter with their own fractions.
            x.eq("KT_Eqn233", Minus(1.0, Times(RHO_O, Plus(Plus(Divide(LF1O, RHOL1O), Divide(LF2O, RHOL2O)),
                                                          Divide(VFO, RHOVO)))));
            x.eq("KT_Eqn234", Minus(HL, Plus(Times(BETA, HL1), Times(Minus(1, BETA), HL2))));
        }
    });
    // The inlet vapour volume fraction and, for two phases, the discharge coefficient.
    x.stmt([&] {
        // A single phase fixes E0 at 1 or 0, and CD gets no equation here in those cases.
        if (Is(phases, "Vapor-Only")) return x.eq("KT_Eqn235", Plus(-1.0, E0));
        if (Is(phases, "Liquid-Only")) return x.eq("KT_Eqn236", Identity(E0));
        // Mole fractions turned into a volume fraction. VF = 0.2, LF = 0.8, RHOV = 0.625 and RHOL
        // = 10 give 0.2 / (0.2 + 0.05) = 0.8.
        x.eq("InletVolumeFraction", Minus(E0, Divide(VF, Plus(VF, Divide(Times(LF, RHOV), RHOL)))));
        // Weighted by volume: at E0 = 0.8, coefficients of 0.975 for vapour and 0.65 for liquid
        // give 0.78 + 0.13 = 0.91.
        x.eq("DischargeCoeff2p", Minus(CD, Plus(Times(ALPHA_V, E0), Times(ALPHA_L, Minus(1, E0)))));
    });
    x.stmt([&] { viscosity(); });
    x.stmt([&] { balances(); });
    x.stmt([&] { x.eq("Availability", Minus(OUT_P.AV, IN_F.AV)); });
    x.stmt([&] {
        if (reverse) x.eq("KT_Eqn275", Minus(OUT_P.AVREV, IN_F.AVREV));
    });
    x.stmt([&] { x.eq("Slip_eq", Plus(-1.0, OUT_P.SLIP)); });
    x.stmt([&] { x.eq("Molar_density", Plus(-1.0, Times(OUT_P.V, RHO_O))); });
    // P_DROP is signed, IN_F.P less OUT_P.P, whichever way the fluid moves.
    x.stmt([&] { x.eq("PressureDrop", Plus(OUT_P.P, Minus(P_DROP, IN_F.P))); });
    x.stmt([&] { stagnation(); });
    x.stmt([&] {
        // Under reverse flow P_OUT is already the lower port pressure, so no cap is applied. In
        // the forward-only form the outlet may lie above P0: 6 against 5 would be 1.2 and is held
        // at 1.
        if (reverse) x.eq("KT_Eqn313", Minus(ETA_A, Divide(P_OUT, P0)));
        else x.eq("KT_Eqn314", Minus(ETA_A, Min(Divide(OUT_P.P, P0), 1.0)));
    });
    // The signed drop and flux from their magnitudes: by the port pressures with reverse flow,
    // else forward with the drop held within DPMIN and DPMAX.
    x.stmt([&] {
        if (reverse) {
            x.cond(
                "KT_If48", forward,
                [&] {
                    x.eq("KT_Eqn315", Minus(P_DROP, P_DROPABS));
                    x.eq("KT_Eqn316", Minus(FLUX, FLUXABS));
                },
                [&] {
                    // The sums set the signed values to minus the magnitudes. Port pressures of 3
                    // and 5 give P_DROP = -2 and P_DROPABS = 2.
                    x.eq("KT_Eqn317", Plus(P_DROP, P_DROPABS));
                    x.eq("KT_Eqn318", Plus(FLUX, FLUXABS));
                });
            return;
        }
        kt::call<KTProc_PLIMIT>(x, "KT_Eqn319", 191818472, 0, [&](auto& a) {
            a.ref(P_DROP);
            a.ref(DPMIN);
            a.ref(DPMAX);
            a.ref(P_DROPABS);
        });
        // Without reverse flow the flux keeps the sign of its magnitude even where P_DROP itself
        // is negative.
        x.eq("KT_Eqn320", Minus(FLUX, FLUXABS));
    });

    // The selected flow method: the valve's state in, its mass flux (and mostly its critical
    // flag) back. Neither the Simpson nor the Diener method hands its flag back.
    x.stmt([&] {
        const bool twoPhase = Is(phases, "Vapor-Liquid");
        const bool threePhase = !twoPhase && Is(phases, "Vapor-Liquid-Liquid");
        const bool trueComps = Is(c.trueComps, "Yes");
        // Looks up the sub-model at index 1 and runs the body on it. A chosen method whose
        // sub-model is absent fails the pass instead of leaving the flux untied.
        auto method = [&](auto& array, auto&& body) {
            auto* s = kt::at(array, 1);
            if (!s) return x.fail();
            body(*s);
        };
        if (psv::FSIMPLE(c)) {
            method(FSIMPLE, [&](KT_PSV_SIMPLE& s) { Ties(x, *this, s, kSimple); });
        } else if (psv::FVAP(c)) {
            method(FVAP, [&](KT_PSV_VAP& s) { Ties(x, *this, s, kCompressible); });
        } else if (psv::FSW(c)) {
            method(FSW, [&](KT_PSV_SW& s) {
                if (Is(phases, "Vapor-Only")) {
                    Ties(x, *this, s, kSwVapourComps);
                    // Set on the method's own members, because the vapour table ties no phase
                    // fractions on the valve's side for this case.
                    x.eq("KT_Eqn337", Plus(-1.0, s.VF));
                    x.eq("KT_Eqn338", Identity(s.LF));
                    Ties(x, *this, s, kSwVapour);
                } else {
                    Ties(x, *this, s, kSwPhases);
                    if (twoPhase) Ties(x, *this, s, kSwOneLiquid);
                    else if (threePhase) Ties(x, *this, s, kSwTwoLiquids);
                }
                Ties(x, *this, s, kSwCommon);
            });
        } else if (psv::FHEMD(c)) {
            method(FHEMD, [&](KT_PSV_HEMD& s) { FlashMethodTies(x, *this, s, kDiers, phases, trueComps); });
        } else if (psv::FHFF(c)) {
            method(FHFF, [&](KT_PSV_HFF& s) { FlashMethodTies(x, *this, s, kFrozen, phases, trueComps); });
        } else if (psv::FHEMS(c)) {
            method(FHEMS, [&](KT_PSV_HEMS& s) { FlashMethodTies(x, *this, s, kSimpson, phases, trueComps); });
        } else if (psv::FDIENER(c)) {
            // The replacement for the empty two-liquid table; the true-component, vapour and
            // common parts still come from kDiener.
            method(FDIENER, [&](KT_PSV_DIENER& s) {
                // The two outlet liquids handed over as one mixed liquid.
                FlashMethodTies(x, *this, s, kDiener, phases, trueComps, [&] {
                    x.eq("KT_Eqn459", Minus(s.L1FACTOR, L1FACTOR));
                    x.eq("KT_Eqn460", Minus(s.L2FACTOR, L2FACTOR));
                    // The valve's LFO has no row in the three-phase outlet table, so it is formed
                    // here before being handed to the method and used as the divisor for BETAO.
                    x.eq("KT_Eqn461", Minus(LFO, Plus(LF1O, LF2O)));
                    x.eq("KT_Eqn462", Minus(s.LFO, LFO));
                    kt::call<KTProc_PDIVIDE>(x, "KT_Eqn463", 191871080, 0, [&](auto& a) {
                        a.ref(LF1O);
                        a.ref(LFO);
                        a.ref(BETAO);
                    });
                    // Gives the method's RHOLO directly, by volume: BETAO = 0.5 with densities of
                    // 10 and 30 is 0.05 + 0.0167, so RHOLO is 15.
                    x.eq("KT_Eqn464", Minus(1.0, Times(s.RHOLO, Plus(Divide(BETAO, RHOL1O),
                                                                      Divide(Minus(1, BETAO), RHOL2O)))));
                    // Sets the valve's MWLO, which KT_Eqn467 in the common rows passes to the
                    // method.
                    x.eq("KT_Eqn465", Minus(MWLO, Plus(Times(BETAO, MWL1O), Times(Minus(1, BETAO), MWL2O))));
                });
            });
        } else if (psv::FSC(c)) {
            method(FSC, [&](KT_PSV_SUBCOOLED& s) {
                // This method has no true-component or apparent block, so its common rows come
                // first and the liquid rows follow by phase.
                Ties(x, *this, s, kSubcooled);
                if (twoPhase) Ties(x, *this, s, kSubcooledOneLiquid);
                else if (threePhase) Ties(x, *this, s, kSubcooledTwoLiquids);
            });
        }
    });

    x.stmt([&] {
        // Turns the mass flow into the port's molar flow: FM = 360 with MW = 18 gives 20. When the
        // flow is not connected this equation is left out and FM does not fix the port's flow.
        if (Is(x.read(FLOW_CONNECTED), "Connected")) x.eq("Inlet_flow", Minus(IN_F.F, Divide(FM, MW)));
    });
    x.stmt([&] { polymer(); });
}

// The template's body is in this source file, so other files can link only to the passes
// instantiated here. A further pass type needs a line of its own.
template void KT_PSV_BASE::EquationSection(kt::CountPass<KT_PSV_BASE>&);
template void KT_PSV_BASE::EquationSection(kt::SymbolicPass<KT_PSV_BASE>&);
