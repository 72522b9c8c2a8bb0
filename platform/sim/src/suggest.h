#pragma once
// A value to try after a size refusal: the command given, with the values that sized what bound
// lowered so that the run fits, from what the runs measured, and seen to list.
#include "ktsim.h"
#include "given_values.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kt::sim {

// What the run took, taken once its assignments and passes are over (before the host's own work);
// `start` as taken before it began, for what is counted since the process began.
struct RunBytes {
    long long held = 0;     // the models' blocks and the journal, as the ceiling counts them
    long long peak = 0;     // the most they held at once
    long long journal = 0;  // the journal's part
    long long dropped = 0;  // what the events a full journal dropped would have taken
    long long overCeiling = 0;     // allocations refused at the byte ceiling
    long long refusedLookups = 0;  // lookups of an array refused whole (which a full journal no longer tells of)
    bool metCeiling = false;    // the byte ceiling was met (an array, an allocation or the journal refused)
    bool measured = false;
};
RunBytes MeasureRun(const RunBytes& start);
// What the run since the peak was last reset held at its most: the models' blocks and the journal,
// as the ceiling counts them.
double HeldAtMost();

// Why the run's passes failed, one line per cause: the first block it failed in and how many
// more (`STAGE(1) and 499 more blocks: symbolic pass failed: ...`).
std::vector<std::string> FailedPasses(const Run& run);

// A refusal as the host words it.
struct SizeRefusal {
    enum Kind { Bytes, Journal, Elements } kind = Bytes;  // the 640 MiB, the journal's own, the ceiling on elements
    std::vector<std::string> by;  // the user's values that sized it, each as it was given
    long long count = 0;    // Elements: the size refused
    long long ceiling = 0;  // Elements: the most one set or array holds
    // Bytes: it needed less than a holder is named for; it met a run the holders had filled,
    // whatever sized it.
    bool small = false;
    std::string name;  // what was refused, as the message names it (empty: the journal)
};

// The value to try, and what the runs that found it measured.
struct Tried {
    std::string line;    // `try PROGRAM WORDS...`, the whole command; empty where no user's integer value sized what bound
    std::string note;    // before it: the values given that it leaves to the class, which makes them otherwise
    bool confirmed = false;  // its command, run as one of its own, was seen to list
    bool noValue = false;    // the line gives none: it names what to lower instead
    // Fitted from runs at smaller values, at the value given: what the models' blocks and the
    // journal would take. Zero where not measured.
    double modelsNeed = 0, journalNeed = 0;
};

// What the runs told of a value the user gave: the refused run's first, then the search's. A value
// the user locked is still given by the class's own statement, refused: what that statement read
// is what the class makes the value from.
struct SeenValue {
    int holds = -1;      // its item holds an integer: 1; anything else: 0; not seen: -1
    bool made = false;   // a statement of the class's gives it from what it read
    std::vector<std::string> from;  // the user's values it read, by path (a list option by its name)
    std::vector<std::string> own;   // the class's own counts it read, by path
    long long offset = 0;  // what it is, as a count (a range's last), less the own count it was made from
    std::string would;     // the size the class gives it in the refused run, where it is not the one given
    bool told = false;     // the refused run's own statement of it was seen: `would` empty means as given
    long long count = -1;  // what the class makes it in this run, as a count (a range's last); -1: not seen
    double madeAtGiven = -1;  // not told by the refused run: what the search's runs imply it at the values given
    // The user's values that sized an array its path lies in (by path), with the largest integer
    // index it has there (a count lowered below it would take the path away) and whether the array
    // held more than one element then (one present or not, a conditional sub-model, holds nothing).
    struct In {
        std::string by;
        long long index = 0;
        bool several = false;
    };
    std::vector<In> within;
};
// Per option (GivenOption), per value given to it, in order.
using SeenGiven = std::array<std::vector<SeenValue>, kOptions>;
// Read from a run while it lasts (`refused`: the refused run, whose sizes that disagree are kept).
KTSIM_API SeenGiven SeenIn(const Run& run, const Options& opts, bool refused);

// The values to lower: every integer value the user gave that sized what bound and stands above
// one level, down to it (the spelling in force), a count that holds a path given under it held;
// what the class makes from those the try lowers left to it; where none did, a real that did. Runs the model again at a few smaller values
// to find one that fits, then the try's command to see it list. Exported: a test gives it a
// refused run.
KTSIM_API Tried Suggestion(const std::vector<SizeRefusal>& refusals, const std::vector<std::vector<std::string>>& heldBy,
                           const RunBytes& run, const Options& opts, FactoryFn factory, const std::string& model,
                           const HostCommand& command = {}, const SeenGiven& seen = {});

// What bounds the search, the same on every machine: what its runs may make together, in byte
// ceilings (each run charged what it held at its most, as the ceiling counts it, and what a full
// journal dropped: that was made too), the refused run's share counted first but never all of it,
// so that the small runs are made; and how many runs it makes at most.
constexpr double kSearchCeilings = 2.5;
constexpr double kRefusedRunCeilings = 2.0;
constexpr int kSearchRuns = 8;
// The commands run to see a try list, each in a process of its own, at most.
constexpr int kSearchCommands = 3;

// One run the search made, as a test sees it when it ends.
struct SearchRun {
    long long value = 0;
    double charge = 0;  // what it counts against the search's bound, in bytes
    bool refused = false;
    bool command = false;  // the try's command, run as one of its own
    bool failed = false;   // its passes failed
    std::vector<std::string> words;  // the command it stands for, after the program
};
// Called at the end of each run of the search, until given an empty one: a test counts them, or
// slows them to show that what the host says does not depend on how long they take.
KTSIM_API void WatchSearch(std::function<void(const SearchRun&)> each);

}  // namespace kt::sim
