// The forms of a count or a range a user gives.
#include "given_values.h"
#include "sim_text.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kt::sim {

bool GivenCount(int option, const std::string& text, int& v)
{
    if (ReadInteger(text, v)) return true;
    // A count in quotes, as a text the item reads as its integer.
    if (option != kListOption && text.size() > 2 && text.front() == '"' && text.back() == '"')
        return text.find('"', 1) == text.size() - 1 && ReadInteger(text.substr(1, text.size() - 2), v);
    return option == kListOption && text.size() > 2 && text.front() == '{' && text.back() == '}' &&
           text.find_first_of("{},:", 1) == text.size() - 1 && ReadInteger(text.substr(1, text.size() - 2), v);
}

std::string CountText(const std::string& given, long long v)
{
    if (!given.empty() && given.front() == '"') return "\"" + std::to_string(v) + "\"";
    return !given.empty() && given.front() == '{' ? "{" + std::to_string(v) + "}" : std::to_string(v);
}

bool GivenRange(const std::string& text, long long& first, long long& last)
{
    // Any spelling of consecutive integers (`{1:299999,300000}` is `{1:300000}`), read from its
    // bounds alone: a range given large is never built to be read.
    std::vector<std::pair<long long, long long>> ranges;
    if (text.size() < 3 || text.front() != '{' || text.back() != '}' || !ReadIntRanges(text.substr(1, text.size() - 2), ranges) ||
        ranges.size() != 1)
        return false;
    first = ranges.front().first;
    last = ranges.front().second;
    return true;
}

namespace {

// The members of a set of integers given, as ranges; false for any other value.
bool IntRanges(const std::string& text, std::vector<std::pair<long long, long long>>& ranges)
{
    return text.size() >= 3 && text.front() == '{' && text.back() == '}' && ReadIntRanges(text.substr(1, text.size() - 2), ranges) &&
           !ranges.empty();
}

}  // namespace

bool GivenIntSet(const std::string& text, long long& first, long long& last)
{
    std::vector<std::pair<long long, long long>> ranges;
    if (!IntRanges(text, ranges)) return false;
    first = ranges.front().first;
    last = ranges.front().second;
    for (const auto& [a, b] : ranges) {
        first = std::min(first, a);
        last = std::max(last, b);
    }
    return true;
}

std::string IntSetUpTo(const std::string& text, long long v)
{
    std::vector<std::pair<long long, long long>> ranges;
    long long first = 0, last = 0;
    if (!GivenIntSet(text, first, last) || !IntRanges(text, ranges)) return text;
    v = std::max(v, first);
    std::string out;
    for (const auto& [a, b] : ranges) {
        if (a > v) continue;
        const long long end = std::min(b, v);
        out += (out.empty() ? "" : ",") + std::to_string(a) + (end > a ? ":" + std::to_string(end) : "");
    }
    return "{" + out + "}";
}

}  // namespace kt::sim
