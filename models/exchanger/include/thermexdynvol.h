#pragma once
#include "corvane_api.h"
#include "global_sets.h"
#include "kt_aggregates.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "kt_options.h"

// The volume variable of the dynamic volume: 1 m3 to start, never below 1e-06.
KT_VARIABLE_OPTION(CORVANE_API, KT_VOLUME_HX_THERMEXDYNVOL, KT_VOLUME)

// x squared.
CORVANE_API double Square(double x);

// The dynamic holdup of one side of a heat exchanger, between the side's inlet and outlet
// stream variables: material and energy inventory, one property sub-model chosen by the valid
// phases, an optional decant of the second liquid, electrolytes, solids, polymer and catalyst.
class CORVANE_API KT_THERMEXDYNVOL : public KT_GENERICMODEL {
#define KT_CLASS KT_THERMEXDYNVOL
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "thermexdynvol.def"
#include "kt_class_body.inc"

    // The sums of the equation section, evaluated from the current values; an iterator
    // argument is the enclosing loop's, read and never advanced.
#define KT_VOL_ARGS_NONE
#define KT_VOL_ARGS_S KT_StringSetIter& i
#define KT_VOL_ARGS_I KT_IntegerSetIter& i
#define KT_VOL_MEMBER_(ARGS, NAME) double NAME(KT_VOL_ARGS_##ARGS);
#define KT_SUM(ARGS, ELEM, SET, TERM, NAMES) KT_FOR_EACH_WITH(KT_VOL_MEMBER_, ARGS, KT_UNPAREN NAMES)
#include "thermexdynvol_aggregates.def"
#undef KT_SUM
#undef KT_VOL_MEMBER_

    // Statements 81 to 97, after the property links (thermexdynvol_balances.cpp,
    // thermexdynvol_solids.cpp).
    template <class Pass>
    void Balances(Pass& x);
    template <class Pass>
    void PolymerAttributes(Pass& x);
    template <class Pass>
    void Solids(Pass& x);
};

KT_DECLARE_WRAPPERS(KT_THERMEXDYNVOL)
KT_DECLARE_WRAPPERS(KT_VOLUME_HX_THERMEXDYNVOL)
