#pragma once
// The lumped pipes' property sub-model links: binding rows of a sub-model member against a pipe
// variable, one statement per row, the rows of each phase set written once for the pipes that
// bind them. A row over components walks those the sub-model shares with the pipe.
#include "property_bindings.h"

#define KT_LINK(MEMBER, OPERAND) KT_BIND(nullptr, MEMBER, OPERAND)
#define KT_LINK_COMPS(MEMBER, OPERAND) KT_BIND_COMPS(nullptr, MEMBER, OPERAND, ComponentList())

// One phase at an end: the inlet ties its molar weight, the outlet its enthalpy (member H).
#define KT_LINK_ONE_PHASE_IN(RHO, MW) KT_LINK(T, T_IN), KT_LINK(P, P_IN), KT_LINK_COMPS(Z, Z_IN), KT_LINK(RHO, RHO##_IN), KT_LINK(MW, MW)
#define KT_LINK_ONE_PHASE_OUT(ZM, HM, RHO) KT_LINK(T, T_OUT), KT_LINK(P, P_OUT), KT_LINK_COMPS(ZM, Z_OUT), KT_LINK(HM, H_OUT), KT_LINK(RHO, RHO##_OUT)

// Two liquids at one end; the outlet also ties the mixture enthalpy.
#define KT_LINK_TWO_LIQUIDS(S, MW, H)                                                                         \
    KT_LINK(T, T##S), KT_LINK(P, P##S), KT_LINK_COMPS(Z, Z##S), KT_LINK_COMPS(X1, X1##S),                      \
        KT_LINK_COMPS(X2, X2##S), KT_LINK(LF1, LF1##S), KT_LINK(LF2, LF2##S) H, KT_LINK(HL1, HL1##S),          \
        KT_LINK(HL2, HL2##S), KT_LINK(RHOL1, RHOL1##S), KT_LINK(RHOL2, RHOL2##S), KT_LINK(MWL1, MWL1##MW),     \
        KT_LINK(MWL2, MWL2##MW)
#define KT_LINK_MIXTURE_ENTHALPY , KT_LINK(H, H_OUT)

// A vapour and a liquid at one end; ZM names the member that carries the end's mixture.
#define KT_LINK_FLASH(S, MW, H, ZM)                                                                            \
    KT_LINK(T, T##S), KT_LINK(P, P##S), KT_LINK_COMPS(ZM, Z##S), KT_LINK_COMPS(X, X##S), KT_LINK_COMPS(Y, Y##S), \
        KT_LINK(LF, LF##S), KT_LINK(VF, VF##S) H, KT_LINK(HL, HL##S), KT_LINK(HV, HV##S), KT_LINK(RHOL, RHOL##S), \
        KT_LINK(RHOV, RHOV##S), KT_LINK(MWL, MWL##MW), KT_LINK(MWV, MWV##MW)

// A vapour and two liquids at one end: the vapour's molar weight before the liquids'.
#define KT_LINK_THREE_PHASES(S, MW, H)                                                                         \
    KT_LINK(T, T##S), KT_LINK(P, P##S), KT_LINK_COMPS(Z, Z##S), KT_LINK_COMPS(X1, X1##S),                      \
        KT_LINK_COMPS(X2, X2##S), KT_LINK_COMPS(Y, Y##S), KT_LINK(LF1, LF1##S), KT_LINK(LF2, LF2##S),          \
        KT_LINK(VF, VF##S) H, KT_LINK(HL1, HL1##S), KT_LINK(HL2, HL2##S), KT_LINK(HV, HV##S),                  \
        KT_LINK(RHOL1, RHOL1##S), KT_LINK(RHOL2, RHOL2##S), KT_LINK(RHOV, RHOV##S), KT_LINK(MWV, MWV##MW),     \
        KT_LINK(MWL1, MWL1##MW), KT_LINK(MWL2, MWL2##MW)

// The rows of the six phase sets that both pipes bind alike, for a pipe class M.
#define KT_LUMPED_PIPE_LINKS(M)                                                                                \
    const kt::attach::Binding<KT_PROPS_VAPOR, M> kVapourIn[] = {KT_LINK_ONE_PHASE_IN(RHOV, MWV)};               \
    const kt::attach::Binding<KT_PROPS_VAPOR, M> kVapourOut[] = {KT_LINK_ONE_PHASE_OUT(Z, H, RHOV)};            \
    const kt::attach::Binding<KT_PROPS_LIQUID, M> kLiquidIn[] = {KT_LINK_ONE_PHASE_IN(RHOL, MWL)};              \
    const kt::attach::Binding<KT_PROPS_LIQUID, M> kLiquidOut[] = {KT_LINK_ONE_PHASE_OUT(Z, H, RHOL)};           \
    const kt::attach::Binding<KT_PROPS_LWE, M> kFreeWaterIn[] = {KT_LINK_TWO_LIQUIDS(_IN, , )};                 \
    const kt::attach::Binding<KT_PROPS_LWE, M> kFreeWaterOut[] = {KT_LINK_TWO_LIQUIDS(_OUT, _OUT, KT_LINK_MIXTURE_ENTHALPY)}; \
    const kt::attach::Binding<KT_PROPS_FLASH2, M> kFlashIn[] = {KT_LINK_FLASH(_IN, , , Z)};                     \
    const kt::attach::Binding<KT_PROPS_FLASH2, M> kFlashOut[] = {KT_LINK_FLASH(_OUT, _OUT, KT_LINK_MIXTURE_ENTHALPY, Z)}; \
    const kt::attach::Binding<KT_PROPS_FLASH2W, M> kWaterFlashIn[] = {KT_LINK_THREE_PHASES(_IN, , )};           \
    const kt::attach::Binding<KT_PROPS_FLASH2W, M> kWaterFlashOut[] = {KT_LINK_THREE_PHASES(_OUT, _OUT, KT_LINK_MIXTURE_ENTHALPY)}; \
    const kt::attach::Binding<KT_PROPS_FLASH3, M> kThreePhaseIn[] = {KT_LINK_THREE_PHASES(_IN, , )};            \
    const kt::attach::Binding<KT_PROPS_FLASH3, M> kThreePhaseOut[] = {KT_LINK_THREE_PHASES(_OUT, _OUT, KT_LINK_MIXTURE_ENTHALPY)}

namespace kt::pipe {

// The rows of one array from statement `first` on while `holds`; returns the next statement's ordinal.
template <class Pass, class M, class A, class Sub, size_t N>
int Link(Pass& x, M& m, A& array, bool holds, const kt::attach::Binding<Sub, M> (&rows)[N], int first)
{
    kt::attach::Bind(x, m, array, holds, rows, [&](size_t r) { return kt::EqnName(first + static_cast<int>(r)); });
    return first + static_cast<int>(N);
}

}  // namespace kt::pipe
