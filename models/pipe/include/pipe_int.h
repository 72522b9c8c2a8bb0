#pragma once
#include "corvane_api.h"
#include "global_sets.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "pipeprescalc.h"

// Discretised pipe: NPTS elements between its own ports, with component and energy holdups per
// element, the phase state of every point from a property sub-model and one pressure-drop element
// per point 0..NPTS.
class CORVANE_API KT_PIPE_INT : public KT_GENERICMODEL {
#define KT_CLASS KT_PIPE_INT
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_int.def"
#include "kt_class_body.inc"

    // Sums of the current mole fractions and component holdups, at point 1 or at the iterator's point.
    double Sigma200499368();
    double Sigma200500680(KT_IntegerSetIter& i);
    double Sigma200502272();
    double Sigma200503632(KT_IntegerSetIter& i);

    // The phase options the statements branch on, read once per pass.
    struct Phases {
        bool vapour, liquid, twoPhase, threePhase;
        bool any() const { return vapour || liquid || twoPhase || threePhase; }
    };

private:
    template <class Pass>
    void Balances(Pass& x, int n, const Phases& ph);
    template <class Pass>
    void PointStatements(Pass& x, const Phases& ph);
    template <class Pass>
    void Hydraulics(Pass& x, int n, const Phases& ph);
    template <class Pass>
    void LiquidShare(Pass& x, const char* name, int key, int i);
};

KT_DECLARE_WRAPPERS(KT_PIPE_INT)
