#include "kt_base.h"

#define VORNEL_VARIABLE(NAME, VAL, LO, HI)                                  \
    NAME::NAME(bool flag) : KT_REALVARIABLE(flag)                           \
    {                                                                       \
        SetRaw(XRValue(VAL));                                               \
        LOWER().SetRaw(XRValue(LO));                                        \
        UPPER().SetRaw(XRValue(HI));                                        \
    }                                                                       \
    NAME::~NAME() = default;                                                \
    const char* NAME::KT_ContainerId() { return "Variable " #NAME "\tV7.2"; }
#include "variable_types.def"
#undef VORNEL_VARIABLE

KT_APPORT::KT_APPORT(bool flag) : KT_GENERICPORT(false)
{
    if (!flag) return;
    F.AddProperty(this, "F", "Molar flow", 0, false);
    Z.AddProperty(this, "Z", "Mole fractions", 0, false);
    P.AddProperty(this, "P", "Pressure", 0, false);
    H.AddProperty(this, "H", "Molar enthalpy", 0, false);
    VF.AddProperty(this, "VF", "Fraction", 0, false);
    T.AddProperty(this, "T", "Temperature", 0, false);
    HS.AddProperty(this, "HS", "Molar enthalpy", 0, false);
    ZS.AddProperty(this, "ZS", "Mole fractions", 0, false);
}

KT_APPORT::~KT_APPORT() = default;

KT_APPORT& KT_APPORT::operator=(const KT_APPORT& o)
{
    KT_GENERICPORT::operator=(o);
    F = o.F;
    Z = o.Z;
    P = o.P;
    H = o.H;
    VF = o.VF;
    T = o.T;
    HS = o.HS;
    ZS = o.ZS;
    return *this;
}

const char* KT_APPORT::KT_ContainerId() { return "Port APPORT\tV7.2"; }

void KT_APPORT::SetDims()
{
    (*Z).SetDim(ComponentList());
    (*ZS).SetDim(ComponentList());
}

KT_KT_MIAPPORT::KT_KT_MIAPPORT() = default;
KT_KT_MIAPPORT::~KT_KT_MIAPPORT() = default;
