#pragma once
// The values a user gives, by the option that gave them, and the forms of a count or a range among
// them: what the value to try lowers, read as the host reads them.
#include "ktsim.h"

#include <string>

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
// A set given of integers, gaps and all (`{1:299998,300000}`): its least and largest members.
bool GivenIntSet(const std::string& text, long long& first, long long& last);
// Such a set with its members past `v` left out (its least kept): the form a set goes down in.
std::string IntSetUpTo(const std::string& text, long long v);

}  // namespace kt::sim
