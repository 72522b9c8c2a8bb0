#pragma once
#include "corvane_api.h"
#include "kt_base.h"
#include "kt_generated.h"

namespace kt::pipe_int2 {
struct Cases;
}

// The second discretised pipe: a port-less sub-model of a pipe block that divides the pipe into
// NPTS intervals, nodes 0..NPTS with holdups on the interior nodes, and one property sub-model
// per node of the phases the block names. Geometry, options and NPTS come from the block.
class CORVANE_API KT_PIPE_INT2 : public KT_GENERICMODEL {
#define KT_CLASS KT_PIPE_INT2
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "pipe_int2.def"
#include "kt_class_body.inc"

    // Sums over the current values, one member per place a sum is written in the equations; the
    // node ranges are built from NPTS at each call.
    double Sigma199939552(KT_IntegerSetIter& node);
    double Sigma199940064(KT_IntegerSetIter& node);
    double Sigma200076072();
    double Sigma200076496();
    double Sigma200076896();
    double Sigma200077400();
    double Sigma200077824();
    double Sigma200078224();
    double Sigma200079616();
    double Sigma200080040();
    double Sigma200080440();
    double Sigma200080944();
    double Sigma200081368();
    double Sigma200081768();
    double Sigma200082320();
    double Sigma200082744();
    double Sigma200083144();
    double Sigma200235752(KT_IntegerSetIter& node, KT_StringSetIter& component);
    double Sigma200236600(KT_IntegerSetIter& node, KT_StringSetIter& component);
    double Sigma200245136(KT_IntegerSetIter& node, KT_StringSetIter& component);
    double Sigma200245992(KT_IntegerSetIter& node, KT_StringSetIter& component);

    // Statements 32 on: the property sub-models, transport properties, the outlet and polymers.
    template <class Pass>
    void LaterStatements(Pass& x, const kt::pipe_int2::Cases& c);
};

KT_DECLARE_WRAPPERS(KT_PIPE_INT2)
