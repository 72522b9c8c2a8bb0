#pragma once
// A value to try after a size refusal: the one value that sized what bound, lowered so that the run
// fits, from what the run measured.
#include "ktsim.h"

#include <string>
#include <vector>

namespace kt::sim {

// What the run took, taken once its assignments and passes are over (before the host's own work);
// `start` as taken before it began, for what is counted since the process began.
struct RunBytes {
    long long held = 0;     // the models' blocks and the journal, as the ceiling counts them
    long long journal = 0;  // the journal's part
    long long dropped = 0;  // what the events a full journal dropped would have taken
    long long overCeiling = 0;     // allocations refused at the byte ceiling
    long long refusedLookups = 0;  // lookups of an array refused whole (which a full journal no longer tells of)
    bool metCeiling = false;    // the byte ceiling was met (an array, an allocation or the journal refused)
    bool measured = false;
};
RunBytes MeasureRun(const RunBytes& start);

// A refusal as the host words it.
struct SizeRefusal {
    enum Kind { Bytes, Journal, Elements } kind = Bytes;  // the 640 MiB, the journal's own, the ceiling on elements
    std::vector<std::string> by;  // the user's values that sized it, each as it was given
    long long count = 0;    // Elements: the size refused
    long long ceiling = 0;  // Elements: the most one set or array holds
};

// The value to try, and what the runs that found it measured.
struct Tried {
    std::string line;    // `try --set NAME=VALUE ...`; empty where no user's integer value sized what bound
    bool confirmed = false;  // a run at it was seen to fit
    // Fitted from runs at smaller values, at the value given: what the models' blocks and the
    // journal would take. Zero where not measured.
    double modelsNeed = 0, journalNeed = 0;
};

// The values to lower: where integer values the user gave sized what bound, the largest of them
// (each spelling it was given in), the others kept. Runs the model again at a few smaller values
// to find one that fits, and once more at it to see it fit; `seconds` is what the refused run took.
Tried Suggestion(const std::vector<SizeRefusal>& refusals, const std::vector<std::string>& heldBy, const RunBytes& run,
                 const Options& opts, FactoryFn factory, const std::string& model, double seconds);

}  // namespace kt::sim
