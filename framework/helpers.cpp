#include "kt_host.h"
#include "kt_journal.h"

#include <cmath>
#include <cstdlib>
#include <limits>

int ValueAsInteger(const XRValue& v)
{
    // A list option read as a count sizes what the statement builds from it.
    kt::NoteOrigin(v.Origin());
    unsigned short t = v.ValueType();
    if ((t & 8) && v.SetSize() > 0) {
        if (t & (1 | 4)) return std::atoi(v.String(0));
        return v.Integer(0);
    }
    if (t == 5) return std::atoi(v.String());
    if (t == 2) return v.Integer();
    return 0;
}

int SetContainsString(const char* element, const XRValue& set) { return set >= element; }
int SetContainsInteger(int element, const XRValue& set) { return set >= element; }
int SetElementCount(const XRValue& set) { return set.SetSize(); }

int LogicalNot(bool b)
{
    // Only the low byte counts, whatever the caller's bool holds.
    unsigned char byte;
    static_assert(sizeof(bool) == 1);
    __builtin_memcpy(&byte, &b, 1);
    return byte == 0 ? 1 : 0;
}

int IntegerNot(int i) { return i == 0 ? 1 : 0; }

double MinReal(double a, double b) { return (b < a || std::isunordered(a, b)) ? b : a; }
double MaxReal(double a, double b) { return (b > a || std::isunordered(a, b)) ? b : a; }
int MaxInteger(int a, int b) { return a < b ? b : a; }
namespace {
// Truncation toward zero, kept inside the int range (not-a-number gives 0).
int Truncate(double x)
{
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(x);
}
}  // namespace

int RealToInteger(double x) { return Truncate(x); }

int RoundToInteger(double x)
{
    if (x >= 0) return Truncate(x + 0.5);
    return Truncate(x - 0.5);
}

// The leading decimal part, as atoi reads it, but held at the int range: a version text past it
// is the largest version, not whatever an overflow happens to give.
int StringToInteger(const char* text)
{
    if (!text) return 0;
    const long long n = std::strtoll(text, nullptr, 10);
    if (n > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(n);
}
