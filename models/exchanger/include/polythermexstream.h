#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "thermexside.h"

// One stream of a multistream exchanger: a chain of exchanger sides, the zones N0 to NZ, with the
// stream's inlet properties from the sub-model of its phase case, its inlet and outlet tied to the
// first and last zone, the pressure change shared out and the zone duties summed. It has no
// ports: the enclosing block binds its stream variables.
class CORVANE_API KT_POLYTHERMEXSTREAM : public KT_GENERICMODEL {
#define KT_CLASS KT_POLYTHERMEXSTREAM
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "polythermexstream.def"
#include "kt_class_body.inc"

    double Sigma189820592();

private:
    // Statements 1 to 95, 96 to 115 and 116 to 118, in this order.
    template <class Pass>
    void InletStatements(Pass& x);
    template <class Pass>
    void ZoneStatements(Pass& x);
    template <class Pass>
    void PressureStatements(Pass& x);
};

KT_DECLARE_WRAPPERS(KT_POLYTHERMEXSTREAM)
