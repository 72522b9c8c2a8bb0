// Reverse-flow domain: declarations, option types and node placement for every method.
#include "domainrev.h"
#include "domain_fixture.h"
#include "model_run.h"

#include <sstream>
#include <type_traits>
#include <string>
#include <vector>

namespace {

using namespace kt_test;

// Every listing line of the final assignment run that starts with the prefix.
std::vector<std::string> Lines(const ModelRun& r, const std::string& prefix)
{
    std::vector<std::string> out;
    std::istringstream in(r.run->Listing());
    std::string line;
    // rfind with a start of 0 can match only at the beginning, so a line that merely mentions the
    // text further on is left out. A prefix that ends in a bare number also matches longer numbers
    // ("assign #4" finds "#42"), so a caller after one ordinal closes it with a space or the
    // item's name.
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

// One placement case: the user values to set and what the run must then hold. ENDNODE is the index
// of the last node, so a case with endNode 8 lists nine node values.
struct Placement {
    const char* what;
    Pairs sets;
    int endNode;
    std::vector<int> interior;
    std::vector<double> nodes;  // VALUE(0..ENDNODE), exact
    // Entry 0 belongs to SECTION(1). Only the sections listed here are compared, so a row must
    // list every section it wants checked.
    std::vector<std::vector<int>> sectionInterior;
};

// Gives n + 1 values, both ends included. Multiplying instead of adding up keeps rounding from
// building up; with steps such as 0.125 or 0.0625 the products are exact, which the comparison by
// equality needs.
std::vector<double> Scaled(double step, int n)
{
    std::vector<double> out;
    for (int i = 0; i <= n; ++i) out.push_back(step * i);
    return out;
}

// Nineteen nodes for two sections of nine intervals. Each section holds three finite elements of
// length 1/6, with inner points at 0.21132 and 0.78868 of the element: 0.21132 / 6 = 0.03522 and
// 0.78868 / 6 = 0.131447. The literals carry full digits because they are compared exactly.
const std::vector<double> kOcfe3 = {0.0,
                                    0.03521999999999999,
                                    0.13144666666666666,
                                    0.16666666666666666,
                                    0.2018866666666667,
                                    0.29811333333333334,
                                    0.3333333333333333,
                                    0.36855333333333334,
                                    0.46478,
                                    0.5,
                                    0.53522,
                                    0.6314466666666667,
                                    0.6666666666666666,
                                    0.7018866666666667,
                                    0.7981133333333333,
                                    0.8333333333333333,
                                    0.8685533333333333,
                                    0.96478,
                                    1.0};

TEST(DomainPlacement, NodesSectionsAndInteriorByMethod)
{
    // Spacing 0.4 asks for 1 / 0.4 = 2.5 intervals and gets 3, so the nodes lie at thirds. At
    // order 2 the OCFE3 interior also loses the element boundaries 3, 6, 12 and 15, besides the
    // node 9 that the sections share. In the last row the sums (0.21132 + 1) + (-1) keep the
    // rounding of that order of additions; the plain literal 0.21132 differs in its last bits.
    const Placement cases[] = {
        {"defaults", {}, 8, Span(1, 7), Scaled(0.125, 8), {Span(1, 7)}},
        {"spacing 0.4 rounds 2.5 up", {{"SPACINGPREFERENCE", "0.4"}}, 3, Span(1, 2),
         {0.0, 0.3333333333333333, 0.6666666666666666, 1.0}, {Span(1, 2)}},
        {"two BFD1 sections", {{"NUMSECTIONS", "2"}}, 16, Span(1, 15), Scaled(0.0625, 16), {Span(1, 7), Span(9, 15)}},
        {"two OCFE3 sections", {{"NUMSECTIONS", "2"}, {"DISCRETIZATIONMETHOD", "OCFE3"}}, 18, Span(1, 17), kOcfe3,
         {Span(1, 8), Span(10, 17)}},
        {"two ocfe3 sections, lower case", {{"NUMSECTIONS", "2"}, {"DISCRETIZATIONMETHOD", "ocfe3"}}, 18, Span(1, 17),
         kOcfe3, {Span(1, 8), Span(10, 17)}},
        {"two OCFE3 sections, HOD 2",
         {{"NUMSECTIONS", "2"}, {"DISCRETIZATIONMETHOD", "OCFE3"}, {"HIGHESTORDERDERIVATIVE", "2"}},
         18,
         {1, 2, 4, 5, 7, 8, 10, 11, 13, 14, 16, 17},
         kOcfe3,
         {{1, 2, 4, 5, 7, 8}, {10, 11, 13, 14, 16, 17}}},
        {"two BFD1 sections, HOD 2 leaves the shared node out",
         {{"NUMSECTIONS", "2"}, {"HIGHESTORDERDERIVATIVE", "2"}}, 16, [] {
             // Node 8 ends section 1 and starts section 2, so the expected set is 1..7 joined with
             // 9..15.
             auto v = Span(1, 7);
             for (int i = 9; i <= 15; ++i) v.push_back(i);
             return v;
         }(), Scaled(0.0625, 16), {Span(1, 7), Span(9, 15)}},
        {"CFD4: equal spacing", {{"DISCRETIZATIONMETHOD", "CFD4"}}, 8, Span(1, 7), Scaled(0.125, 8), {Span(1, 7)}},
        {"UBFD4 at its minimum count", {{"DISCRETIZATIONMETHOD", "UBFD4"}, {"SPACINGPREFERENCE", "2"}}, 4, Span(1, 3),
         Scaled(0.25, 4), {Span(1, 3)}},
        {"zero spacing counts as too few nodes", {{"SPACINGPREFERENCE", "0"}}, 2, Span(1, 1), Scaled(0.5, 2), {Span(1, 1)}},
        {"a spacing beyond the section gives the minimum", {{"DISCRETIZATIONMETHOD", "OCFE3"}, {"SPACINGPREFERENCE", "5"}},
         3, Span(1, 2), {0.0, (0.21132 + 1) + (-1), (0.78868 + 1) + (-1), 1.0}, {Span(1, 2)}},
    };
    for (const auto& c : cases) {
        ModelRun r("DOMAINREV", kt_test::UserValues(c.what, c.sets));
        // ASSERT leaves the whole test, so a row that fails to run also stops the rows after it.
        // The EXPECT checks below let the remaining rows go on.
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        auto* d = dynamic_cast<KT_DOMAINREV*>(r.model());
        // The cast gives null when the model is of another type; stopping here keeps the lines
        // below from dereferencing it.
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->ENDNODE.v(), c.endNode) << c.what;
        EXPECT_EQ(Ints(d->INTERIOR.v()), c.interior) << c.what;
        std::vector<double> nodes;
        for (int i = 0; i <= d->ENDNODE.v(); ++i) {
            // Nodes count from 0 up to and including ENDNODE, and each one has to exist before its
            // value is read.
            auto* v = kt::at(kt::ptr(d->VALUE), i);
            ASSERT_NE(v, nullptr) << c.what << " node " << i;
            nodes.push_back(v->v());
        }
        // Vector equality compares the length as well as every value, with no tolerance: a change
        // in the order of the arithmetic that moves a last bit fails here.
        EXPECT_EQ(nodes, c.nodes) << c.what;
        for (size_t s = 0; s < c.sectionInterior.size(); ++s) {
            // SECTION is indexed from 1 while the expected vector starts at 0, hence s + 1.
            auto* x = kt::at(kt::ptr(d->SECTION), static_cast<int>(s + 1));
            ASSERT_NE(x, nullptr) << c.what;
            EXPECT_EQ(Ints(x->INTERIORNODES.v()), c.sectionInterior[s]) << c.what << " section " << s + 1;
        }
        EXPECT_EQ(r.problems(), "") << c.what;
    }
}

TEST(DomainPlacement, SectionCountsAndLengths)
{
    // The first row splits a section of 0.5 into 9 intervals: 0.5 / 9 = 0.0556 spacing, 9 / 3 = 3
    // finite elements of 0.5 / 3 = 0.1667. For CFD4 the finite elements number 8 / 4 = 2, yet the
    // element length stays at the spacing of 0.125 and is not the section length over m. With one
    // polypoint 8 intervals make 8 / 2 = 4 elements, each 2 * 0.0625 = 0.125 long.
    const struct {
        const char* what;
        Pairs sets;
        int n, first2, m;  // first2 -1: one section
        double spacing, element;
    } cases[] = {
        {"OCFE3 r = 8 gives n = 9, m = 3", {{"NUMSECTIONS", "2"}, {"DISCRETIZATIONMETHOD", "OCFE3"}}, 9, 9, 3,
         0.05555555555555555, 0.16666666666666666},
        {"CFD4 n = 8, m = 2", {{"DISCRETIZATIONMETHOD", "CFD4"}}, 8, -1, 2, 0.125, 0.125},
        {"two CFD4 sections of n = 4", {{"NUMSECTIONS", "2"}, {"DISCRETIZATIONMETHOD", "CFD4"}, {"SPACINGPREFERENCE", "0.125"}},
         4, 4, 1, 0.125, 0.125},
        {"BFD1 with a polypoint from elsewhere doubles the element",
         {{"NUMSECTIONS", "2"}, {"NUMPOLYPOINTS", "1"}}, 8, 8, 4, 0.0625, 0.125},
    };
    for (const auto& c : cases) {
        ModelRun r("DOMAINREV", kt_test::UserValues(c.what, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        auto* d = dynamic_cast<KT_DOMAINREV*>(r.model());
        auto* one = kt::at(kt::ptr(d->SECTION), 1);
        ASSERT_TRUE(one) << c.what;
        EXPECT_EQ(one->NUMELEMENTS.v(), c.n) << c.what;
        if (c.first2 >= 0) {
            auto* two = kt::at(kt::ptr(d->SECTION), 2);
            ASSERT_TRUE(two) << c.what;
            // The second section starts on the node where the first one ends, so its first node
            // equals the first section's interval count: 9, 4 and 8 in the rows that have two
            // sections.
            EXPECT_EQ(two->FIRSTNODE.v(), c.first2) << c.what;
        }
        EXPECT_EQ(one->NUMFINITEELEMENTS.v(), c.m) << c.what;
        EXPECT_EQ(kt::ptr(one->NODESPACING)->v(), c.spacing) << c.what;
        EXPECT_EQ(one->ELEMENTLENGTH.v(), c.element) << c.what;
    }
}

// With HOD 1 "INTERIOR" is first the union of the sections, then the whole inner range.
TEST(DomainPlacement, InteriorIsAssignedTwiceBelowOrderTwo)
{
    ModelRun r("DOMAINREV", kt_test::UserValues("two sections", {{"NUMSECTIONS", "2"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Node 8 is in neither section's interior, so it is absent here and appears only with #43.
    // Comparing against a one-element vector also requires that the ordinal be listed exactly
    // once.
    EXPECT_EQ(Lines(r, "assign #42 INTERIOR"),
              std::vector<std::string>{
                  "assign #42 INTERIOR := {1,2,3,4,5,6,7,9,10,11,12,13,14,15} set level=5 context=7"});
    EXPECT_EQ(Lines(r, "assign #43 INTERIOR"),
              std::vector<std::string>{
                  "assign #43 INTERIOR := {1,2,3,4,5,6,7,8,9,10,11,12,13,14,15} set level=5 context=7"});
}

// Ordinals 27-41 once per section, in order; the slot paths name the bound objects.
TEST(DomainPlacement, OrdinalsPerSectionInOrder)
{
    ModelRun r("DOMAINREV", kt_test::UserValues("two sections", {{"NUMSECTIONS", "2"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    // Takes the assignments of every ordinal; the loop below then narrows them to those that
    // mention the second section.
    std::vector<std::string> second = Lines(r, "assign #");
    std::vector<std::string> heads;
    for (auto& l : second)
        if (l.find("SECTION(2)") != std::string::npos) heads.push_back(l.substr(0, l.find(" := ")));
    // Each line was cut before " := ", so this checks ordinals, paths and their order but not the
    // values. An ordinal missing from the sequence, such as 30 or 34, must not mention SECTION(2)
    // in this configuration either.
    EXPECT_EQ(heads, (std::vector<std::string>{"assign #27 SECTION(2).STARTLOCATION", "assign #28 SECTION(2).PREFERREDSPACING",
                                               "assign #29 SECTION(2).SECTIONLENGTH", "assign #32 SECTION(2).NUMELEMENTS",
                                               "assign #33 SECTION(2).FIRSTNODE", "assign #35 SECTION(2).NODESPACING",
                                               "assign #36 SECTION(2).NUMFINITEELEMENTS", "assign #37 SECTION(2).ELEMENTLENGTH",
                                               "assign #41 SECTION(2).INTERIORNODES"}));
    // The space after 4 keeps #41, #42 and #43 out. at(0) throws when nothing matched, which fails
    // the test instead of reading past the end.
    EXPECT_EQ(Lines(r, "assign #4 ").at(0), "assign #4 LENGTH := 1.0 real level=5 context=7");
}

// The aggregates other libraries call take the enclosing section loop's iterator, and a union's
// shared result is emptied by each call rather than added to.
static_assert(std::is_same_v<decltype(&KT_DOMAINREV::Sigma84820968), double (KT_DOMAINREV::*)(KT_IntegerSetIter&)>);
// The result comes back by reference, so a caller that needs two unions at once has to copy the
// first before it asks for the second.
static_assert(std::is_same_v<decltype(&KT_DOMAINREV::UnionFn79500424), KT_SetValue& (KT_DOMAINREV::*)(KT_IntegerSetIter&)>);
// Without an iterator this union covers all the sections at once, which is why it can be compared
// with INTERIOR below.
static_assert(std::is_same_v<decltype(&KT_DOMAINREV::UnionFn81091032), KT_SetValue& (KT_DOMAINREV::*)()>);

TEST(DomainAggregates, PerSectionFromTheLoopsIterator)
{
    // Order 2 matters here: INTERIOR then stays the union of the sections, whereas at order 1 it
    // would become the whole range 1..17 and no longer equal the union aggregate.
    ModelRun r("DOMAINREV", kt_test::UserValues("two OCFE3 sections, HOD 2",
                                                {{"NUMSECTIONS", "2"}, {"DISCRETIZATIONMETHOD", "OCFE3"},
                                                 {"HIGHESTORDERDERIVATIVE", "2"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* d = dynamic_cast<KT_DOMAINREV*>(r.model());
    ASSERT_NE(d, nullptr);
    KT_IntegerSetIter section(d->KT_SECTION_SET1.v());
    const std::vector<int> interior[] = {{1, 2, 4, 5, 7, 8}, {10, 11, 13, 14, 16, 17}};
    // The sum counts the intervals in the sections before the iterator's current one: none for the
    // first, 9 for the second, which is also the second section's first node.
    const double before[] = {0, 9};
    // The second round repeats the calls on the same object, so elements left over from an earlier
    // call would show up in its sets.
    for (int round = 0; round < 2; ++round) {
        // The iterator ended the previous round past its last section and must be rewound before
        // Next can deliver the sections again.
        section.Reset();
        for (int s = 1; section.Next(); ++s) {
            EXPECT_EQ(d->Sigma84820968(section), before[s - 1]) << "section " << s;
            EXPECT_EQ(Ints(d->UnionFn79500424(section)), interior[s - 1]) << "section " << s << ", round " << round;
        }
    }
    EXPECT_EQ(Ints(d->UnionFn81091032()), Ints(d->INTERIOR.v()));
    // Repeated on purpose: the second call must give the same set as the first.
    EXPECT_EQ(Ints(d->UnionFn81091032()), Ints(d->INTERIOR.v()));
}

// A section's length reads the next section's start before the run assigns it: once the
// assignments have settled, every section spans from its start to the next (the last to the end
// of the domain), and its nodes step through it evenly, whichever starts a user gave.
TEST(DomainPlacement, SectionsSpanTheStartsTheyHold)
{
    // The rows give the first start, a middle start, a negative start and a start inside a nested
    // domain. OCFE3 is not among them because its nodes are unevenly spaced, which the step check
    // below would reject.
    const struct {
        const char* model;
        const char* domain;  // path prefix of the domain's items
        Pairs sets;
    } cases[] = {
        {"DOMAINREV", "", {{"NUMSECTIONS", "3"}, {"LENGTH", "2"}, {"SECTION(1).STARTLOCATION", "0.5"}}},
        {"DOMAINREV", "", {{"NUMSECTIONS", "3"}, {"SECTION(2).STARTLOCATION", "0.25"}}},
        {"LENGTHDOMAINREV", "", {{"NUMSECTIONS", "2"}, {"DISCRETIZATIONMETHOD", "CFD4"}, {"SECTION(1).STARTLOCATION", "-1"}}},
        {"DISTRIBUTION1DREV", "XDOMAIN.", {{"XDOMAIN.NUMSECTIONS", "2"}, {"XDOMAIN.SECTION(1).STARTLOCATION", "0.5"}}},
    };
    for (const auto& c : cases) {
        std::string what = c.model;
        for (const auto& [path, value] : c.sets) what += " " + path + "=" + value;
        SCOPED_TRACE(what);
        ModelRun r(c.model, kt_test::UserValues(what, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        // Checked before the spans, since they are only bound to agree once no assignment is left
        // unsettled.
        EXPECT_EQ(r.run->Unsettled(), "");
        // Reads an item by its path and widens an integer to double, so counts and lengths go
        // through one function. The check is an EXPECT because ASSERT needs a function that
        // returns void; a path that does not resolve is reported and read as 0.
        auto value = [&](const std::string& item) {
            std::string error;
            KT_VarParamProp* p = kt::sim::ValueTargetOf(r.run->Resolve(c.domain + item, error));
            EXPECT_NE(p, nullptr) << item << ": " << error;
            return p ? (p->Raw().ValueType() == XRValue::TReal ? p->Raw().Real() : p->Raw().Integer()) : 0.0;
        };
        auto section = [&](int s, const char* item) { return value("SECTION(" + std::to_string(s) + ")." + item); };
        const int n = static_cast<int>(value("NUMSECTIONS"));
        const double length = value("LENGTH");
        int node = 0;
        for (int s = 1; s <= n; ++s) {
            const double start = section(s, "STARTLOCATION");
            // The last section ends at the domain's length counted from the first start, not from
            // zero: with LENGTH 2 and a first start of 0.5 the end is 2.5.
            const double end = s < n ? section(s + 1, "STARTLOCATION") : length + section(1, "STARTLOCATION");
            EXPECT_EQ(section(s, "SECTIONLENGTH"), end - start) << "section " << s;
            EXPECT_GT(section(s, "SECTIONLENGTH"), 0.0) << "section " << s;
            EXPECT_EQ(section(s, "FIRSTNODE"), node) << "section " << s;
            const int intervals = static_cast<int>(section(s, "NUMELEMENTS"));
            const double step = section(s, "NODESPACING");
            // Node values are built by arithmetic and may differ from the start in the last
            // digits, hence the tolerance here where the lengths above are compared exactly.
            EXPECT_NEAR(value("VALUE(" + std::to_string(node) + ")"), start, 1e-12) << "section " << s;
            // The last k reaches the node that the next section starts from, so the steps are
            // checked across every section boundary too.
            for (int k = 1; k <= intervals; ++k) {
                const std::string at = std::to_string(node + k), before = std::to_string(node + k - 1);
                EXPECT_NEAR(value("VALUE(" + at + ")") - value("VALUE(" + before + ")"), step, 1e-12) << "node " << at;
            }
            // Neighbouring sections share a node, so the count advances by the intervals, not by
            // intervals + 1. After the last section it must equal ENDNODE.
            node += intervals;
        }
        EXPECT_EQ(value("ENDNODE"), node);
        EXPECT_EQ(r.problems(), "");
    }
}

TEST(DomainRounding, HalvesAwayFromZeroAndTruncation)
{
    // The negative half is the telling case: floor(x + 0.5) would give -2 for -2.5, and rounding
    // halves to even would give 2 for 2.5.
    EXPECT_EQ(RoundToInteger(2.5), 3);
    EXPECT_EQ(RoundToInteger(-2.5), -3);
    EXPECT_EQ(RoundToInteger(2.49), 2);
    // Truncation drops the fraction towards zero, so -2.9 gives -2 where floor would give -3.
    EXPECT_EQ(RealToInteger(2.9), 2);
    EXPECT_EQ(RealToInteger(-2.9), -2);
}

TEST(DomainTypes, IdsOptionDefaultsAndDerivation)
{
    // The objects are built directly, without a run, so the values below are those the
    // constructors leave and not the result of assignments.
    KT_LENGTHDOMAINREV length(true);
    KT_DOMAINREV domain(true);
    EXPECT_TRUE(length.ContainerDerivesFrom("Model LENGTHDOMAINREV\tV7.2"));
    // The base type's identifier is accepted as well, and letter case does not matter. The next
    // check shows that derivation holds in one direction only.
    EXPECT_TRUE(length.ContainerDerivesFrom("model domainrev\tv7.2"));
    EXPECT_FALSE(domain.ContainerDerivesFrom("Model LENGTHDOMAINREV\tV7.2"));
    EXPECT_STREQ(domain.DISCRETIZATIONMETHOD.v(), "BFD1");
    EXPECT_EQ(domain.NUMSECTIONS.v(), 1);
    EXPECT_EQ(domain.NUMPOLYPOINTS.v(), 0);
    EXPECT_EQ(domain.NUMSECTIONS.KT_DefaultLOWER()->value.Integer(), 1);
    EXPECT_EQ(domain.NUMPOLYPOINTS.KT_DefaultLOWER()->value.Integer(), 0);
    EXPECT_EQ(domain.NUMSECTIONS.FindProperty("VALID"), nullptr);
    EXPECT_EQ(domain.DISCRETIZATIONMETHOD.KT_DefaultVALID()->value.SetSize(), 10);
    KT_Virtual<KT_DOMAINREV> slot;
    EXPECT_STREQ(slot.VirtualBaseType(), "Model DOMAINREV\tV7.2");
    KT_External<KT_LENGTHDOMAINREV> ref;
    EXPECT_STREQ(ref.ExternalTypeName(), "Model LENGTHDOMAINREV\tV7.2");
    // A slot for the method parameter reports the plain string parameter as its base type, not the
    // domain's own parameter type.
    KT_Virtual<KT_DISCRETIZATIONMETHODPARAM_DOMAINREV> method;
    EXPECT_STREQ(method.VirtualBaseType(), KT_STRINGPARAMETER::KT_ContainerId());
}

// The length domain registers the sixteen items once and places the same nodes one level down.
TEST(DomainTypes, LengthDomainPlacesAsTheDomain)
{
    ModelRun r("LENGTHDOMAINREV", kt_test::UserValues("length domain", {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* d = dynamic_cast<KT_LENGTHDOMAINREV*>(r.model());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ENDNODE.v(), 8);
    EXPECT_EQ(d->m_nLocalEqns, 0);
    // Items registered by the base and then again by the derived type would raise this count.
    EXPECT_EQ(Lines(r, "declare ").size(), 16u);
    EXPECT_EQ(Lines(r, "assign #4 ").at(0), "assign #4 LENGTH := 1.0 real level=4 context=7");
    EXPECT_EQ(r.problems(), "");
}

}  // namespace
