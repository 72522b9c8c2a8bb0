// Reverse-flow domain and length domain: option types, items, node placement and exports.
#include "domainrev.h"
#include "size_arithmetic.h"

#include <climits>
#include <cmath>
#include <initializer_list>

#define KT_CLASS KT_DOMAINREV
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "domainrev.def"
#define KT_TYPE_ID "Model DOMAINREV\tV7.2"
#include "kt_class_impl.inc"

#define KT_CLASS KT_LENGTHDOMAINREV
#define KT_BASE KT_DOMAINREV
#define KT_ITEMS "lengthdomainrev.def"
#define KT_TYPE_ID "Model LENGTHDOMAINREV\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

KT_STRING_OPTION_IMPL(KT_DISCRETIZATIONMETHODPARAM_DOMAINREV, "BFD1",
                      "BFD1\"BFD2\"CFD2\"CFD4\"FFD1\"FFD2\"OCFE2\"OCFE3\"OCFE4\"UBFD4\"")
KT_INTEGER_LOWER_OPTION_IMPL(KT_NUMSECTIONSPARAM_DOMAINREV, 1, 1)
KT_INTEGER_LOWER_OPTION_IMPL(KT_POLYPOINTSPARAM_DOMAINREV, 0, 0)

KT_DEFINE_EXPORTS(DOMAINREV, KT_DOMAINREV)
KT_DEFINE_EXPORTS(LENGTHDOMAINREV, KT_LENGTHDOMAINREV)
KT_DEFINE_WRAPPERS(KT_DISCRETIZATIONMETHODPARAM_DOMAINREV)
KT_DEFINE_WRAPPERS(KT_NUMSECTIONSPARAM_DOMAINREV)
KT_DEFINE_WRAPPERS(KT_POLYPOINTSPARAM_DOMAINREV)
KT_DEFINE_WRAPPERS(KT_DOMAINREV)
KT_DEFINE_WRAPPERS(KT_LENGTHDOMAINREV)

namespace {

using kt::Is;

bool IsOneOf(const char* method, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (Is(method, n)) return true;
    return false;
}

// The methods whose elements split into equal node intervals.
bool MultiPoint(const char* method) { return IsOneOf(method, {"FFD2", "CFD2", "BFD2", "CFD4", "UBFD4"}); }

}  // namespace

void KT_DOMAINREV::IndexSets(kt::Assigner& a, int pass)
{
    a.indexSet(1, KT_SECTION_SET1, KT_IntSetValue(1, NUMSECTIONS.v()), pass);
    a.indexSet(2, KT_VALUE_SET1, KT_IntSetValue(0, ENDNODE.v()), pass);
    a.indexSet(3, KT_POLYPOINT_SET1, KT_IntSetValue(1, NUMPOLYPOINTS.v()), pass);
}

double KT_DOMAINREV::SumIntervals(int upTo)
{
    double sum = 0;
    auto* sections = kt::ptr(SECTION);
    // Sections are numbered 1..N: past the first missing one there are none.
    for (int s = 1; s <= upTo; ++s) {
        auto* x = kt::at(sections, s);
        if (!x) break;
        sum += x->NUMELEMENTS.v();
    }
    return sum;
}

double KT_DOMAINREV::Sigma84820968(KT_IntegerSetIter& section) { return SumIntervals(section.v() - 1); }
double KT_DOMAINREV::Sigma84840688() { return SumIntervals(NUMSECTIONS.v()); }
double KT_DOMAINREV::Sigma84617616() { return SumIntervals(NUMSECTIONS.v()); }

KT_SetValue& KT_DOMAINREV::UnionFn79500424(KT_IntegerSetIter& section)
{
    KT_SetValue& result = kt::agg::UnionResult<&KT_DOMAINREV::UnionFn79500424>();
    result.Clear(0);
    auto* x = kt::at(kt::ptr(SECTION), section.v());
    if (!x) return result;
    long long f = x->FIRSTNODE.v(), p = NUMPOLYPOINTS.v();
    int m = x->NUMFINITEELEMENTS.v();
    // The elements' points do not overlap: a union of m times p of them that no set may hold is
    // refused at once, not after building it up to the ceiling.
    if (m > 0 && p > 0) {
        KT_IntSetValue whole = kt::SaturatedRange(1, static_cast<long long>(m) * p);
        if (whole.Oversized()) {
            result = whole;
            return result;
        }
    }
    for (int e = 1; e <= m && !result.Oversized(); ++e) {
        long long b = f + (e - 1) * (p + 1);
        if (e == 1) result = kt::SaturatedRange(b + 1, b + p);
        else result += kt::SaturatedRange(b + 1, b + p);
    }
    return result;
}

KT_SetValue& KT_DOMAINREV::UnionFn81091032()
{
    KT_SetValue& result = kt::agg::UnionResult<&KT_DOMAINREV::UnionFn81091032>();
    result.Clear(0);
    auto* sections = kt::ptr(SECTION);
    for (int s = 1, n = NUMSECTIONS.v(); s <= n && !result.Oversized(); ++s) {
        auto* x = kt::at(sections, s);
        if (!x) break;
        if (s == 1) result = KT_SetValue(x->INTERIORNODES.v());
        else result += x->INTERIORNODES.v();
    }
    return result;
}

// Every value is read back from its property when a step uses it, so a user's value (or one
// assigned earlier in the run) is what the step sees. A missing element skips its statement; past
// the first missing section there is none (the sections are numbered 1..N).
void KT_DOMAINREV::Assignments(kt::Assigner& a)
{
    auto method = [&](std::initializer_list<const char*> names) { return IsOneOf(DISCRETIZATIONMETHOD.v(), names); };
    auto* length = kt::ptr(LENGTH);
    auto* spacing = kt::ptr(SPACINGPREFERENCE);
    auto* sections = kt::ptr(SECTION);
    auto* values = kt::ptr(VALUE);
    auto section = [&](int s) { return kt::at(sections, s); };
    auto start = [&](int s) -> KT_REALPARAMETER* {
        auto* x = section(s);
        return x ? kt::ptr(x->STARTLOCATION) : nullptr;
    };

    a.set(4, length, 1.0);
    a.set(5, USESMOOTHING, "Yes");
    if (length) a.set(6, spacing, (length->v() * 0.125) / NUMSECTIONS.v());

    if (method({"BFD1", "BFD2", "FFD1", "FFD2", "CFD2", "OCFE2"})) a.set(7, MINNODECOUNT, 2);
    else if (method({"OCFE3"})) a.set(8, MINNODECOUNT, 3);
    else if (method({"CFD4", "UBFD4", "OCFE4"})) a.set(9, MINNODECOUNT, 4);

    auto point = [&](int ordinal, int k, double v) { a.set(ordinal, kt::at(POLYPOINT, k), v); };
    if (method({"OCFE2"})) {
        a.set(10, NUMPOLYPOINTS, 1);
        point(11, 1, 0.5);
    } else if (method({"BFD2", "FFD2", "CFD2"})) {
        a.set(12, NUMPOLYPOINTS, 1);
        point(13, 1, 0.5);
    } else if (method({"OCFE3"})) {
        a.set(14, NUMPOLYPOINTS, 2);
        point(15, 1, 0.21132);
        point(16, 2, 0.78868);
    } else if (method({"OCFE4"})) {
        a.set(17, NUMPOLYPOINTS, 3);
        point(18, 1, 0.1127);
        point(19, 2, 0.5);
        point(20, 3, 0.8873);
    } else if (method({"CFD4", "UBFD4"})) {
        a.set(21, NUMPOLYPOINTS, 3);
        point(22, 1, 0.25);
        point(23, 2, 0.5);
        point(24, 3, 0.75);
    }
    a.set(25, HIGHESTORDERDERIVATIVE, 1);
    a.set(26, start(1), 0.0);

    // Over the sections' own index set: a section's union of points takes the loop's iterator.
    // The intervals of the sections before the one in hand are added up as the loop passes them:
    // no statement of the loop writes an earlier section's count, so this is the sum the aggregate
    // gives, term for term and in its order, without walking every earlier section again.
    double intervalsBefore = 0;
    KT_IntegerSetIter it(KT_SECTION_SET1.v());
    while (it.Next()) {
        const int s = it.v();
        KT_SECTIONDATAMODEL* x = section(s);
        if (!x) break;
        KT_REALPARAMETER* xs = kt::ptr(x->STARTLOCATION);
        KT_REALPARAMETER* first = start(1);
        if (s > 1 && length && first) a.set(27, xs, ((length->v() * (s - 1)) / NUMSECTIONS.v()) + first->v());
        if (spacing) a.set(28, x->PREFERREDSPACING, spacing->v());
        if (s == NUMSECTIONS.v()) {
            if (length && first && xs) a.set(29, x->SECTIONLENGTH, (length->v() + first->v()) - xs->v());
        } else {
            // The next start as it stands: this run assigns it only in the next iteration.
            KT_REALPARAMETER* next = start(s + 1);
            if (next && xs) a.set(30, x->SECTIONLENGTH, next->v() - xs->v());
        }
        // Elements of no node (a point count below 0) cannot be counted: both passes refuse them.
        KT_REALPARAMETER* preferred = kt::ptr(x->PREFERREDSPACING);
        if (preferred && NUMPOLYPOINTS.v() >= 0) {
            double ratio = x->SECTIONLENGTH.v() / preferred->v();
            long long p = NUMPOLYPOINTS.v();
            // A ratio that is not a number (zero spacing) counts as too few nodes.
            bool few = !std::isfinite(ratio);
            long long n = 0;
            if (!few) {
                int r = RoundToInteger(ratio);
                few = r < MINNODECOUNT.v();
                n = static_cast<long long>(RealToInteger((static_cast<double>(r) + p) / static_cast<double>(p + 1))) * (p + 1);
            }
            if (few) a.set(31, x->NUMELEMENTS, MINNODECOUNT.v());
            else a.set(32, x->NUMELEMENTS, kt::SaturatedInt(n));
        }
        if (s > 1) a.set(33, x->FIRSTNODE, RealToInteger(intervalsBefore));
        else a.set(34, x->FIRSTNODE, 0);
        // Final for this run: nothing below writes a section's count.
        intervalsBefore += x->NUMELEMENTS.v();
        // Read in each statement that uses them: a size is known by what its statement read.
        auto n = [&] { return static_cast<long long>(x->NUMELEMENTS.v()); };
        auto p = [&] { return static_cast<long long>(NUMPOLYPOINTS.v()); };
        auto f = [&] { return static_cast<long long>(x->FIRSTNODE.v()); };
        a.set(35, x->NODESPACING, x->SECTIONLENGTH.v() / static_cast<double>(n()));
        if (p() + 1 <= 0) continue;
        a.set(36, x->NUMFINITEELEMENTS, RealToInteger(static_cast<double>(n()) / static_cast<double>(p() + 1)));
        KT_REALPARAMETER* nodeSpacing = kt::ptr(x->NODESPACING);
        bool plain = p() == 0 || MultiPoint(DISCRETIZATIONMETHOD.v());
        if (nodeSpacing) {
            if (plain) a.set(37, x->ELEMENTLENGTH, nodeSpacing->v());
            else a.set(38, x->ELEMENTLENGTH, nodeSpacing->v() * static_cast<double>(p() + 1));
        }
        if (HIGHESTORDERDERIVATIVE.v() > 1) {
            if (plain) a.set(39, x->INTERIORNODES, kt::SaturatedRange(f() + 1, f() + n() - 1));
            else a.set(40, x->INTERIORNODES, KT_SetValue(UnionFn79500424(it)));
        } else {
            a.set(41, x->INTERIORNODES, kt::SaturatedRange(f() + 1, f() + n() - 1));
        }
    }

    a.set(42, INTERIOR, KT_SetValue(UnionFn81091032()));
    if (a.when(HIGHESTORDERDERIVATIVE.v() < 2))
        a.set(43, INTERIOR, kt::SaturatedRange(1, static_cast<long long>(RealToInteger(Sigma84840688())) - 1));
    a.set(44, ENDNODE, RealToInteger(Sigma84617616()));
    if (KT_REALPARAMETER* first = start(1)) a.set(45, kt::at(values, 0), first->v());

    for (int s = 1; s <= NUMSECTIONS.v(); ++s) {
        KT_SECTIONDATAMODEL* x = section(s);
        if (!x) break;
        KT_REALPARAMETER* xs = kt::ptr(x->STARTLOCATION);
        if (!xs || NUMPOLYPOINTS.v() < 0) continue;
        long long f = x->FIRSTNODE.v();
        int m = x->NUMFINITEELEMENTS.v();
        // Nodes are numbered along the section: past the first one missing (a node set refused
        // for its size) none follows, so stop rather than journal a miss per element.
        for (int e = 1; e <= m; ++e) {
            long long p = NUMPOLYPOINTS.v();
            long long b = f + (e - 1) * (p + 1);
            bool multi = MultiPoint(DISCRETIZATIONMETHOD.v());
            double h = x->ELEMENTLENGTH.v();
            double width = static_cast<double>(p + 1);
            for (int k = 1; k <= p; ++k) {
                KT_REALPARAMETER* target = kt::at(values, kt::SaturatedInt(b + k));
                KT_REALPARAMETER* fraction = kt::at(POLYPOINT, k);
                if (!target) break;
                if (!fraction) continue;
                double t = (fraction->v() + e) + (-1);
                if (multi) a.set(46, target, xs->v() + width * (h * t));
                else a.set(48, target, xs->v() + h * t);
            }
            KT_REALPARAMETER* end = kt::at(values, kt::SaturatedInt(b + p + 1));
            if (!end) break;
            if (multi) a.set(47, end, xs->v() + width * (h * e));
            else a.set(49, end, xs->v() + h * e);
        }
    }
}

void KT_LENGTHDOMAINREV::Assignments(kt::Assigner&) {}

template <class X>
void KT_DOMAINREV::EquationSection(X& x)
{
    // Elements of p + 1 nodes: with no node to an element none can be placed.
    if (x.read(NUMPOLYPOINTS) < 0) return x.fail(&NUMPOLYPOINTS, "NUMPOLYPOINTS below 0");
}

template <class X>
void KT_LENGTHDOMAINREV::EquationSection(X&)
{
}
