#pragma once
// The base model library as far as the models reach it: variable types, port types, multiports.
#include "kt_system.h"
#include "kt_templates.h"
#include "vornel_api.h"

#define VORNEL_VARIABLE(NAME, VAL, LO, HI)                \
    class VORNEL_API NAME : public KT_REALVARIABLE {      \
    public:                                               \
        explicit NAME(bool flag = true);                  \
        ~NAME() override;                                 \
        static const char* KT_ContainerId();              \
        NAME& operator*() { return *this; }               \
    };
#include "variable_types.def"
#undef VORNEL_VARIABLE

// Pressure-driven material port. Members in declaration order: the component list, then
//   F   molar flow          Z   mole fractions (by component)
//   P   pressure            H   molar enthalpy
//   VF  fraction            T   temperature
//   HS  second molar enthalpy, ZS second mole fractions (by component)
class VORNEL_API KT_APPORT : public KT_GENERICPORT {
public:
    explicit KT_APPORT(bool flag = true);
    ~KT_APPORT() override;
    KT_APPORT& operator=(const KT_APPORT& o);
    KT_APPORT& operator*() { return *this; }
    static const char* KT_ContainerId();
    const char* KT_DefaultDESCRIPTION() const override { return KT_ContainerId(); }
    void SetDims() override;

    KT_FLOW_MOL F{true};
    KT_ARRAY_S<KT_MOLEFRACTION, KT_MOLEFRACTION> Z;
    KT_PRESSURE P{true};
    KT_ENTH_MOL H{true};
    KT_FRACTION VF{true};
    KT_TEMPERATURE T{true};
    KT_ENTH_MOL HS{true};
    KT_ARRAY_S<KT_MOLEFRACTION, KT_MOLEFRACTION> ZS;
};

// Input multiport of KT_APPORT.
class VORNEL_API KT_KT_MIAPPORT : public KT_MULTIPORT<KT_APPORT> {
public:
    KT_KT_MIAPPORT();
    ~KT_KT_MIAPPORT() override;
    KT_KT_MIAPPORT& operator*() { return *this; }
};
