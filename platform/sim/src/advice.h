#pragma once
// The value to try, as its steps: what sized the refusal and what the class made of each value
// given (advice_sized.cpp), the values the try changes and the level they come down to
// (advice_values.cpp), the runs that find the level (advice_search.cpp), and the command's words
// (advice_words.cpp). Suggestion (suggest.cpp) takes them in that order.
#include "suggest.h"
#include "given_values.h"
#include "sim_text.h"

#include "kt_journal.h"

#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kt::sim::advice {

// A user's integer value to lower, with every spelling it was given in (`--set NBINT=...` and
// `--value nbint=...` alike are one value); or a count of the class's own, not given, that a value
// given is made from, which the try gives in that value's place.
struct Given {
    std::string path;
    long long value = 0;  // the figure it goes down from: as given, or what the value made from it implies
    std::vector<std::pair<int, size_t>> entries;  // (the option, its place among those the user gave)
    bool given = true;
    int option = kSet;   // the option it was given with, in force
    bool range = false;  // a range given (`{1:N}`), lowered as one
    long long floor = 1;  // the least it goes to: a path given lies at that index of what it sizes
    // A real that sized what was refused, as given: the search's value v stands for it scaled by
    // v / kRealScale, or by its inverse (a spacing: fewer elements as it grows).
    double real = 0;
    bool inverse = true;
};

// The value a search over a real stands for the real as given at.
constexpr long long kRealScale = 1000000000;

// The mark a watched count of the class's own is read under.
inline constexpr char kOwnMark[] = "own ";

// A run at a lower value, as the host would make it: what it took at its most, and whether it
// was refused anything.
struct Probe {
    long long value = 0;
    double held = 0;     // the models' blocks and the journal at their most, as the ceiling counts them
    double journal = 0;  // the journal's part
    double largest = 0;  // the most elements of one array
    double charge = 0;   // what it counts against the search's bound
    bool refused = false;
    bool failed = false;  // a pass failed: it does not list either
    std::string cause;    // why, as the host tells it
};

// How a figure grows with the value, c + b v^k with k at least 1: a line through two runs, a
// power through three where the line through the first two passes below the third (two values
// that multiply, elements that grow with another value).
struct Growth {
    double c = 0, b = 0, k = 1;
    double At(double v) const { return c + b * std::pow(v, k); }
    // The largest value it stays within bound at; `none` where it does not grow.
    double Within(double bound, double none) const
    {
        if (!(b > 0)) return none;
        return bound > c ? std::pow((bound - c) / b, 1 / k) : 0;
    }
};
// The steepest growth a fit takes: more than what four values multiplied give is no size of ours.
constexpr double kSteepest = 4.0;

// Figures a user types, two significant digits (advice_search.cpp): at or below v, at or above v.
long long PlainFigure(double v);
long long UpFigure(long long v);

// Read from the runs (advice_sized.cpp).
bool InForce(const Options& opts, const std::string& path, int& option, std::string& text, size_t* at = nullptr);
void Learn(const Run& run, const Options& opts, SeenGiven& seen, bool refused);
double RefusedNeed(bool& sized);
std::vector<std::string> SizingGiven(const Options& opts);
bool RealItem(const SeenGiven& seen, int kind, std::ptrdiff_t at);
std::vector<std::string> GivenSizes(const std::vector<std::string>& heldBy, const std::vector<SizeRefusal>& refusals,
                                    const Options& opts, const SeenGiven& seen, const std::vector<std::string>& untold = {});
bool Contains(const SeenValue& s, const std::string& path);
bool MadeOf(const SeenValue& s, const Given& g);
// Of the values the try changes (advice_values.cpp).
std::string Shape(const std::string& path);
// Of the search (advice_search.cpp).
std::function<void(const SearchRun&)>& Watcher();
// Of the words (advice_words.cpp).
std::string LoweredText(const Given& g, const std::string& text, long long v);

// The value to try, in the order a reader follows it: the values given and which go down, the runs
// at smaller values and how what they took grows, the value the command run confirms, and the words.
class Advice {
public:
    Advice(const std::vector<SizeRefusal>& refusals, const std::vector<std::vector<std::string>>& heldBy, const RunBytes& run,
           const Options& opts, FactoryFn factory, const std::string& model, const HostCommand& command, const SeenGiven& seen)
        : m_refusals(refusals), m_heldBy(heldBy), m_run(run), m_opts(opts), m_factory(factory), m_model(model), m_command(command)
    {
        for (int kind = 0; kind < kOptions; ++kind) {
            m_seen[kind] = seen[kind];
            m_seen[kind].resize(GivenIn(opts, kind).size());
        }
    }
    Tried Give();

private:
    // The values given and which go down.
    void ReadRefusedRun();
    int Holds(const std::string& path) const;
    bool MadeFrom(size_t at, const std::vector<Given>& lower) const;
    bool LeftToClass(size_t at) const;
    bool Inner(const std::string& text) const { return std::find(m_inner.begin(), m_inner.end(), text) != m_inner.end(); }
    bool Inside(const std::string& text, const std::vector<std::string>& sizers) const;
    // What sized the refusal: the values, as given; per refusal, what sized it; whether one was
    // sized by no value given; whether a holder's origin named nothing.
    struct Sized {
        std::vector<std::string> values;
        std::vector<std::vector<std::string>> each;
        bool unsized = false, untold = false;
    };
    Sized WhatSized();
    bool Plan();
    long long LeverAt(const Given& g, long long v) const;
    bool Lowered(const Given& g, long long v) const;
    Given RealSized(size_t nth) const;
    bool RealSearched(int mode, size_t nth) const;
    bool Dropped(int kind, size_t at, long long v) const;
    // The runs and their fit.
    long long Spoken(long long v) const;
    Options LoweredAt(long long v) const;
    Probe ProbeAt(long long v);
    int Check(long long v);
    bool Affords(double expected) const;
    bool Widen();
    // What a plan's runs may hold starts again from the refused run's share when what goes down
    // changes: the runs of the plan before were at their least, and are still counted in number.
    void ResetSpent()
    {
        m_spent = std::min(static_cast<double>(std::max(m_run.held, m_run.peak) + m_run.dropped),
                           kRefusedRunCeilings * static_cast<double>(kt::AllocationCeiling()));
    }
    long long Knee(double at) const;
    double Fitted();
    Tried Search();
    // The value confirmed.
    void TellNeed();
    bool PastCeilingAt(long long lo, long long next) const;
    Tried Bracket(long long proposed);
    Tried Final(long long value);
    long long WordsLevel(long long v) const;
    Tried Listed(long long v, long long refused = 0);
    // The words.
    std::vector<std::string> Words(long long v) const;
    std::string Say(long long v) const;
    std::string At(long long v) const;
    std::string Named(long long v, long long tried) const;
    Tried None(std::string why, bool searched = false);
    Tried NoValue();
    std::string Agreeing(long long v) const;

    const std::vector<SizeRefusal>& m_refusals;
    const std::vector<std::vector<std::string>>& m_heldBy;
    const RunBytes& m_run;
    const Options& m_opts;
    FactoryFn m_factory;
    const std::string& m_model;
    const HostCommand& m_command;
    std::vector<std::string> m_args;  // the words after the program, as given
    std::unordered_map<std::string, std::pair<int, size_t>> m_byText;  // each value given, as `PATH=TEXT`
    Tried m_tried;
    SeenGiven m_seen;

    // From the refused run's journal.
    std::vector<std::string> m_holders;  // the values that sized what held the bytes
    std::vector<std::string> m_sizes;    // the counts and ranges given that sized something
    std::vector<std::string> m_untoldReals;  // the reals given that sized something, where what sized the refusal was untold
    double m_refusedNeed = 0;
    bool m_elementsSized = false;
    bool m_bytes = false, m_journal = false;
    std::vector<const SizeRefusal*> m_elements;
    // The integers given that sized what was refused; whether something else sized it.
    std::vector<Given> m_values;
    std::vector<std::string> m_integers;  // the values given among what sized it that are integers, as given
    std::vector<std::string> m_inner;     // counts given inside a held count that sized something, as given
    bool m_other = false;
    // What goes down: the largest of them, with the values given of its figure; what the class is
    // left to make, as it makes it from those.
    long long m_given = 0;
    std::vector<Given> m_lower;
    std::vector<std::pair<int, size_t>> m_drop;
    long long m_most = 0;  // the largest value the try may give
    std::vector<long long> m_small;  // counts given below it, in force, and what sized something: levels to try

    // The search's state: what its runs made, which fit, the least seen refused.
    double m_spent = 0;
    int m_runs = 0;
    int m_checks = 0;
    std::map<std::vector<std::string>, int> m_checked;  // each command run, by its words: its status
    std::vector<Probe> m_fits;
    long long m_refusedAt = 0;
    std::vector<Probe> m_failedAbove;  // runs that failed their passes above one that listed
    long long m_kept = 0;  // the ceiling on elements allows no more
    long long m_floor = 1;  // the class refuses less: the run at the smallest value failed its passes
    bool m_fitsNone = false;  // the runs' fit leaves no value above the floor
    Growth m_held, m_journalled, m_largest;
    std::vector<Probe> m_fitRuns;  // the runs the growth was fitted through
    double m_power = 1;
    double m_degree = 1;  // how many values lowered together may multiply
    bool m_replanned = false;  // the first run changed what goes down: the search starts again
    bool m_widened = false;    // every count given that sized something goes down
    // No count lowered makes the run fit: a real given that sized what was refused goes down
    // instead, as a spacing first (larger, fewer elements), then the other way.
    int m_realMode = 0;  // 0: counts; 1: the real inverse; 2: the real as it is
    size_t m_realAt = 0;  // which of the reals given that sized it: each goes the inverse way before any goes as it is
    int m_rebased = 0;   // how often the real's search started again from a coarser spacing
};

}  // namespace kt::sim::advice
