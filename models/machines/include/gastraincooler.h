#pragma once
#include "corvane_api.h"
#include "inletmixerfwd.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// Valid phases: "Vapor-Liquid" (the default), "Vapor-Liquid-Liquid" or "Vapor-Only".
KT_STRING_OPTION(CORVANE_API, KT_VALIDPHASETYPE_GASTRAINCOOLER)

// Intercooler or aftercooler of a multistage compressor: the forward inlet mixer's feed cooled to
// a temperature with a duty, an optional liquid knock-out outlet, a fixed or calculated pressure
// drop and the heat-stream balance.
class CORVANE_API KT_GASTRAINCOOLER : public KT_INLETMIXERFWD {
#define KT_CLASS KT_GASTRAINCOOLER
#define KT_BASE KT_INLETMIXERFWD
#define KT_ITEMS "gastraincooler.def"
#include "kt_class_body.inc"
public:
    double Sigma189932792();
    double Max189934632(int index, double value);
    double Max189939024(int index, double value);
    double Sigma189941200();
    double Sigma189960808();
};

KT_DECLARE_WRAPPERS(KT_GASTRAINCOOLER)
KT_DECLARE_WRAPPERS(KT_VALIDPHASETYPE_GASTRAINCOOLER)
