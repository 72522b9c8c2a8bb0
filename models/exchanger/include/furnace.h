#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

// Furnace: mixes any number of feeds, adds a duty and splits the mixture at its temperature and
// pressure into a vapour and a liquid outlet through a flash sub-model.
class CORVANE_API KT_FURNACE : public KT_GENERICMODEL {
#define KT_CLASS KT_FURNACE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "furnace.def"
#include "kt_class_body.inc"

    double Sigma188888752(KT_StringSetIter& c);
    double Sigma188889512(KT_StringSetIter& c);
    double Sigma188891352();
    double Sigma188892928();
    double Sigma188896688();
    double Sigma188897600();
    double Sigma188906888();
    double Max188907232(int n, double v);
};

KT_DECLARE_WRAPPERS(KT_FURNACE)
