#pragma once
// Which values a user gave must agree, read from the class itself: the values it makes from an
// integer given (or from one of its own it defaulted), and the counts that must be equal. The
// value to try, and what a refusal says of values that disagree, follow this one reading.
#include "ktsim.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kt::sim {

// Where a user gives a value: `--set`, `--value`, or a list option (`--list-option SITES=...`,
// which a model may read as a count).
enum GivenOption : int { kSet, kValue, kListOption, kOptions };
inline auto& GivenIn(Options& opts, int option)
{
    return option == kSet ? opts.sets : option == kValue ? opts.values : opts.listOptions;
}
inline const auto& GivenIn(const Options& opts, int option)
{
    return option == kSet ? opts.sets : option == kValue ? opts.values : opts.listOptions;
}

// A count as the user gave it: an integer, or, in a list option, an integer in braces, which a
// model reads as the count it holds (`SITES={7000}` is 7000 sites).
bool GivenCount(int option, const std::string& text, int& v);
// A count at another value, in the form it was given in.
std::string CountText(const std::string& given, long long v);
// A set given of consecutive integers, however spelled (`{a:b}`, `{1:4,5}`): its bounds.
bool GivenRange(const std::string& text, long long& first, long long& last);

// A value given that the class makes from an integer: a count at the integer plus offset, or a
// range from first to the integer plus offset (`NPOINTS={1:NPTS}`, `{1:NPTS-1}`).
struct Agreement {
    std::string value;  // its path, as given
    std::string integer;  // what the class makes it from: a path, or a list option's name
    int integerOption = kSet;  // where the integer was given (kSet also for one not given)
    bool integerGiven = true;
    long long integerValue = 0;  // in force: as given, else the class's own
    bool range = false;
    long long first = 1;
    long long offset = 0;
    // The integer the value given stands for.
    long long Implied(int option, const std::string& text) const;
    // The value at the integer v, in the form text was given in.
    std::string At(const std::string& text, long long v) const;
};

struct Agreements {
    std::vector<Agreement> made;
    // The counts given whose items hold integers (a real given a whole figure is no count), by path.
    std::vector<std::string> integers;
    // Counts given apart that must be equal: at small values apart the class misses an element.
    std::vector<std::pair<std::string, std::string>> equal;
    const Agreement* MadeOf(const std::string& value) const;
    bool Integer(const std::string& path) const;
    bool Equal(const std::string& a, const std::string& b) const;
};

// Reads them with runs of the class that list nothing, each at small values of the sizes given
// (`sizes`, each `PATH=TEXT` as given: those that sized something), every spelling of a value
// moved as one, and without the reals that sized something, so that they are cheap. Two runs for
// each count given and three at most for each pair of a size and a count: no cap drops a relation.
KTSIM_API Agreements ReadAgreements(FactoryFn factory, const std::string& model, const Options& opts,
                                    const std::vector<std::string>& sizes);

// Called at the end of each run of the reading, with the most it held (the models' blocks and the
// journal, as the ceiling counts them), until given an empty one: a test sees that each is cheap.
KTSIM_API void WatchReading(std::function<void(double held)> each);

}  // namespace kt::sim
