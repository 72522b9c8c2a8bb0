// The relief valve's equations, stated once for the counting and the symbolic pass.
#include "flash_attachment.h"
#include "psv_base.h"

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
const Binding<KT_PROPS_LIQ_ENTR, M> kLiquidIn[] = {
    KT_BIND("KT_Eqn6", T, T), KT_BIND("KT_Eqn7", P, P),         KT_BIND_COMPS("KT_Eqn8", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn9", H, H), KT_BIND("KT_Eqn10", RHOL, RHOS), KT_BIND("KT_Eqn11", S, S_IN),
};
const Binding<KT_PROPS_EFLASH, M> kElectrolyteLiquidIn[] = {
    KT_BIND("KT_Eqn12", T, T),  KT_BIND("KT_Eqn13", P, P),       KT_BIND_COMPS("KT_Eqn14", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn15", HZ, H), KT_BIND("KT_Eqn16", RHOL, RHOS), KT_BIND("KT_Eqn17", S, S_IN),
};
const Binding<KT_PROPS_FLASH2_ENTR, M> kFlash2In[] = {
    KT_BIND("KT_Eqn18", T, T),       KT_BIND("KT_Eqn19", P, P),       KT_BIND_COMPS("KT_Eqn20", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn21", H, H),       KT_BIND("KT_Eqn22", VF, VFS),    KT_BIND("KT_Eqn23", LF, LFS),
    KT_BIND("KT_Eqn24", RHOV, RHOVS), KT_BIND("KT_Eqn25", RHOL, RHOLS), KT_BIND("KT_Eqn26", S, S_IN),
};
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2In[] = {
    KT_BIND("KT_Eqn27", T, T),        KT_BIND("KT_Eqn28", P, P),        KT_BIND_COMPS("KT_Eqn29", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn30", HZ, H),       KT_BIND("KT_Eqn31", VF, VFS),     KT_BIND("KT_Eqn32", LF, LFS),
    KT_BIND("KT_Eqn33", RHOV, RHOVS), KT_BIND("KT_Eqn34", RHOL, RHOLS), KT_BIND("KT_Eqn35", S, S_IN),
};
const Binding<KT_PROPS_FLASH3_ENTR, M> kFlash3In[] = {
    KT_BIND("KT_Eqn36", T, T),          KT_BIND("KT_Eqn37", P, P),
    KT_BIND_COMPS("KT_Eqn38", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn39", H, H),          KT_BIND("KT_Eqn40", VF, VFS),       KT_BIND("KT_Eqn41", LF1, LF1S),
    KT_BIND("KT_Eqn42", LF2, LF2S),     KT_BIND("KT_Eqn43", RHOV, RHOVS),   KT_BIND("KT_Eqn44", RHOL1, RHOL1S),
    KT_BIND("KT_Eqn45", RHOL2, RHOL2S), KT_BIND("KT_Eqn46", S, S_IN),
};
const Binding<KT_PROPS_VAP_ENTR, M> kVapour[] = {
    KT_BIND("KT_Eqn47", T, T0),     KT_BIND("KT_Eqn48", P, P0),  KT_BIND_COMPS("KT_Eqn49", Z, Z, ComponentList()),
    KT_BIND("KT_Eqn50", H, H0),     KT_BIND("KT_Eqn51", RHOV, RHO), KT_BIND("KT_Eqn52", MWV, MW),
    KT_BIND("KT_Eqn53", S, S_IN),
};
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
const Binding<KT_PROPS_VAP_ENTR, M> kVapourOut[] = {
    KT_BIND("KT_Eqn132", T, T_OUT), KT_BIND("KT_Eqn133", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn134", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn135", S, S_OUT), KT_BIND("KT_Eqn136", H, H_OUT), KT_BIND("KT_Eqn137", RHOV, RHO_O),
};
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
const Binding<KT_PROPS_FLASH2_ENTR, M> kFlash2Out[] = {
    KT_BIND("KT_Eqn151", T, T_OUT),      KT_BIND("KT_Eqn152", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn153", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn154", S, S_OUT),      KT_BIND("KT_Eqn155", H, H_OUT),      KT_BIND("KT_Eqn156", VF, VFO),
    KT_BIND("KT_Eqn157", LF, LFO),       KT_BIND("KT_Eqn158", RHOV, RHOVO),   KT_BIND("KT_Eqn159", RHOL, RHOLO),
    KT_BIND("KT_Eqn160", MWV, MWVO),     KT_BIND("KT_Eqn161", MWL, MWLO),
};
const Binding<KT_PROPS_EFLASH, M> kElectrolyteFlash2Out[] = {
    KT_BIND("KT_Eqn162", T, T_OUT),      KT_BIND("KT_Eqn163", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn164", ZT, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn165", S, S_OUT),      KT_BIND("KT_Eqn166", H, H_OUT),      KT_BIND("KT_Eqn167", VF, VFO),
    KT_BIND("KT_Eqn168", LF, LFO),       KT_BIND("KT_Eqn169", RHOV, RHOVO),   KT_BIND("KT_Eqn170", RHOL, RHOLO),
    KT_BIND("KT_Eqn171", MWV, MWVO),     KT_BIND("KT_Eqn172", MWL, MWLO),
    KT_BIND_COMPS("KT_Eqn173", GEN, GEN, ComponentList()),
};
const Binding<KT_PROPS_FLASH3_ENTR, M> kFlash3Out[] = {
    KT_BIND("KT_Eqn174", T, T_OUT),        KT_BIND("KT_Eqn175", P, P_OUT),
    KT_BIND_COMPS("KT_Eqn176", Z, Z_OUT, ComponentList()),
    KT_BIND("KT_Eqn177", S, S_OUT),        KT_BIND("KT_Eqn178", H, H_OUT),       KT_BIND("KT_Eqn179", VF, VFO),
    KT_BIND("KT_Eqn180", LF1, LF1O),       KT_BIND("KT_Eqn181", LF2, LF2O),      KT_BIND("KT_Eqn182", RHOV, RHOVO),
    KT_BIND("KT_Eqn183", RHOL1, RHOL1O),   KT_BIND("KT_Eqn184", RHOL2, RHOL2O),  KT_BIND("KT_Eqn185", MWV, MWVO),
    KT_BIND("KT_Eqn186", MWL1, MWL1O),     KT_BIND("KT_Eqn187", MWL2, MWL2O),
};
const Binding<KT_PROPS_VAP_ENTR, M> kPurge[] = {
    KT_BIND("KT_Eqn188", T, T_PURGE), KT_BIND("KT_Eqn189", P, P_PURGE),
    KT_BIND_COMPS("KT_Eqn190", Z, Z_PURGE, ComponentList()),
    KT_BIND("KT_Eqn191", S, S_PURGE), KT_BIND("KT_Eqn192", H, H_PURGE),
};

}  // namespace

template <class Pass>
void KT_PSV_BASE::EquationSection(Pass& x)
{
    namespace psv = kt::psv;
    using kt::attach::Bind;
    const Choice c = psv::ChoiceOf(*this, [&](auto& item) -> decltype(auto) { return x.read(item); });

    // The inlet state (none where the inlet pressure is the stagnation pressure), the stagnation
    // state, the outlet state and the purge.
    Bind(x, *this, PVAPIN, psv::PVAPIN(c), kVapourIn);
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
}

template void KT_PSV_BASE::EquationSection(kt::CountPass<KT_PSV_BASE>&);
template void KT_PSV_BASE::EquationSection(kt::SymbolicPass<KT_PSV_BASE>&);
