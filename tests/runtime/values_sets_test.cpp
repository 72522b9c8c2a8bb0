// Values, set literals, set arithmetic and arrays that follow their dimension sets.
#include "kt_base.h"
#include "kt_journal.h"
#include "kt_runtime.h"
#include "kt_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Elements(const XRValue& v)
{
    std::vector<std::string> out;
    for (int i = 0; i < v.SetSize(); ++i)
        out.push_back(v.ValueType() == XRValue::TIntSet ? std::to_string(v.Integer(i)) : std::string(v.String(i)));
    return out;
}

using Names = std::vector<std::string>;

size_t CountEvents(kt::Event::Kind kind, const KT_Containable* obj = nullptr)
{
    size_t n = 0;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kind && (!obj || e.obj == obj)) ++n;
    return n;
}

TEST(SetLiterals, IntegerItemsAndColonRanges)
{
    const struct {
        const char* literal;
        Names elements;
    } cases[] = {
        {"1\":3\"", {"1", "2", "3"}},
        {"1\":4\"", {"1", "2", "3", "4"}},
        {"0\"7\"", {"0", "7"}},
        {"1\"", {"1"}},
        {"2\":4\"9\"", {"2", "3", "4", "9"}},
        {"5\":5\"", {"5"}},
        {"-2\":1\"", {"-2", "-1", "0", "1"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        KT_IntSetValue v(c.literal);
        EXPECT_EQ(v.ValueType(), XRValue::TIntSet) << c.literal;
        EXPECT_EQ(Elements(v), c.elements) << c.literal;
    }
}

TEST(SetLiterals, StringItemsEndOnlyAtTheDoubleQuote)
{
    const struct {
        const char* literal;
        Names elements;
    } cases[] = {
        {"Adiabatic\"Co-Cool\"Counter-Cool\"TCool-Spec\"", {"Adiabatic", "Co-Cool", "Counter-Cool", "TCool-Spec"}},
        {"Ideal HEM (Simpson)\"N/m2\"Vol-Flow/N\"", {"Ideal HEM (Simpson)", "N/m2", "Vol-Flow/N"}},
        {"Ideal HEM (DIERS)\"", {"Ideal HEM (DIERS)"}},
        {" A \"12\"", {" A ", "12"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        KT_StrSetValue v(c.literal);
        EXPECT_EQ(v.ValueType(), XRValue::TStrSet) << c.literal;
        EXPECT_EQ(Elements(v), c.elements) << c.literal;
    }
}

TEST(SetValues, RangesIncludingTheEmptyStartOfAnExpression)
{
    EXPECT_EQ(Elements(KT_IntSetValue(1, 3)), (Names{"1", "2", "3"}));
    EXPECT_EQ(Elements(KT_IntSetValue(1, 1)), (Names{"1"}));
    EXPECT_EQ(Elements(KT_IntSetValue(1, 0)), Names{});
    KT_IntSetValue start(0, INT_MIN);
    EXPECT_EQ(start.SetSize(), 0);
    EXPECT_EQ(start.ValueType(), XRValue::TIntSet);
    start += KT_IntSetValue(2, 3);
    EXPECT_EQ(Elements(start), (Names{"2", "3"}));
}

TEST(SetValues, StringArithmeticIgnoresCaseAndKeepsTheLeftOperandsOrder)
{
    const struct {
        const char* what;
        const char* left;
        char op;
        const char* right;
        Names result;
    } cases[] = {
        {"union", "A\"B\"", '+', "b\"C\"", {"A", "B", "C"}},
        {"union with empty", "A\"", '+', "", {"A"}},
        {"difference", "A\"B\"C\"", '-', "b\"", {"A", "C"}},
        {"difference of absent", "A\"", '-', "Z\"", {"A"}},
        {"intersection", "C\"A\"B\"", '*', "a\"c\"", {"C", "A"}},
        {"intersection with empty", "A\"B\"", '*', "", {}},
    };
    for (const auto& c : cases) {
        XRValue v = KT_StrSetValue(c.left);
        KT_StrSetValue r(c.right);
        if (c.op == '+') v += r;
        else if (c.op == '-') v -= r;
        else v *= r;
        EXPECT_EQ(Elements(v), c.result) << c.what;
    }
}

TEST(SetValues, IntegerArithmeticAndElementForms)
{
    XRValue v = KT_IntSetValue(1, 3);
    v += KT_IntSetValue(3, 5);
    EXPECT_EQ(Elements(v), (Names{"1", "2", "3", "4", "5"}));
    v -= KT_IntSetValue("2\"4\"");
    EXPECT_EQ(Elements(v), (Names{"1", "3", "5"}));
    v *= KT_IntSetValue(3, 9);
    EXPECT_EQ(Elements(v), (Names{"3", "5"}));
    v += 4;
    v -= 5;
    EXPECT_EQ(Elements(v), (Names{"3", "4"}));

    XRValue s = KT_StrSetValue("Water\"Steam\"");
    s -= "WATER";
    s += "Ice";
    s += "ice";
    EXPECT_EQ(Elements(s), (Names{"Steam", "Ice"}));
}

TEST(SetValues, AnOperandThatIsTheSetItself)
{
    XRValue v = KT_StrSetValue("A\"B\"");
    const XRValue& same = v;  // as a set expression that names its target twice
    v += same;
    EXPECT_EQ(Elements(v), (Names{"A", "B"}));
    v *= same;
    EXPECT_EQ(Elements(v), (Names{"A", "B"}));
    v -= same;
    EXPECT_EQ(v.SetSize(), 0);
}

TEST(SetValues, AnUntypedSetTakesTheTypeOfWhatIsAddedAndClearEmptiesIt)
{
    KT_SetValue u(8);
    EXPECT_EQ(u.SetSize(), 0);
    u += KT_StrSetValue("X\"Y\"");
    EXPECT_EQ(u.ValueType(), XRValue::TStrSet);
    EXPECT_EQ(Elements(u), (Names{"X", "Y"}));
    u.Clear(0);
    EXPECT_EQ(u.SetSize(), 0);
    u += KT_IntSetValue(7, 7);
    EXPECT_EQ(u.ValueType(), XRValue::TIntSet);
    EXPECT_EQ(Elements(u), (Names{"7"}));
}

TEST(SetValues, MembershipAndEqualityIgnoreCase)
{
    KT_StrSetValue s("Vapor-Only\"Liquid-Only\"");
    EXPECT_NE(s >= "VAPOR-ONLY", 0);
    EXPECT_NE(s >= "liquid-only", 0);
    EXPECT_EQ(s >= "Vapor", 0);
    EXPECT_EQ(s >= static_cast<const char*>(nullptr), 0);
    EXPECT_TRUE(s == KT_StrSetValue("liquid-only\"vapor-only\""));
    EXPECT_TRUE(s != KT_StrSetValue("vapor-only\""));
    KT_IntSetValue i(1, 3);
    EXPECT_NE(i >= 2, 0);
    EXPECT_EQ(i >= 0, 0);
    EXPECT_TRUE(i == KT_IntSetValue("1\":3\""));
}

// n names "Name1".."Namen", every other one in capitals, as one literal.
std::string NameLiteral(int n, int from = 1)
{
    std::string out;
    for (int i = from; i < from + n; ++i) out += (i % 2 ? "Name" : "NAME") + std::to_string(i) + "\"";
    return out;
}

// Small sets are scanned and large ones looked up through their index: both answer alike,
// without regard to case, also for texts that share a prefix or a hash-like spelling.
TEST(SetValues, MembershipOfSmallAndLargeSetsIgnoresCase)
{
    const struct {
        const char* element;
        bool held;
    } cases[] = {
        {"name1", true}, {"NAME1", true}, {"nAmE3", true}, {"name", false}, {"name10", true},
        {"name1 ", false}, {"", false}, {"Name0", false}, {"eman1", false},
    };
    for (int size : {3, 7, 8, 40, 300}) {
        const KT_StrSetValue set(NameLiteral(size).c_str());
        ASSERT_EQ(set.SetSize(), size);
        for (const auto& c : cases) {
            const bool inRange = c.held && std::atoi(c.element + 4) <= size;
            EXPECT_EQ(set >= c.element, inRange ? 1 : 0) << size << " " << c.element;
        }
        // Every element, in the other letter case, and one past the last.
        for (int i = 1; i <= size; ++i) EXPECT_EQ(set >= ("nAME" + std::to_string(i)).c_str(), 1) << i;
        EXPECT_EQ(set >= ("name" + std::to_string(size + 1)).c_str(), 0) << size;
    }
}

// Intersections and differences of large sets ask the other set once per element: the left
// operand's order and spelling stay, the right's case does not matter.
TEST(SetValues, LargeIntersectionsAndDifferencesKeepTheLeftOrder)
{
    // Left: Name40 down to Name1; right: the multiples of 3 and two names it alone holds.
    std::string left;
    for (int i = 40; i >= 1; --i) left += "Name" + std::to_string(i) + "\"";
    std::string right = "extra\"";
    for (int i = 3; i <= 40; i += 3) right += "NAME" + std::to_string(i) + "\"";
    right += "name99\"";
    Names kept, rest;
    for (int i = 40; i >= 1; --i) (i % 3 ? rest : kept).push_back("Name" + std::to_string(i));

    XRValue both = KT_StrSetValue(left.c_str());
    both *= KT_StrSetValue(right.c_str());
    EXPECT_EQ(Elements(both), kept);
    XRValue less = KT_StrSetValue(left.c_str());
    less -= KT_StrSetValue(right.c_str());
    EXPECT_EQ(Elements(less), rest);
    // What is left answers for itself afterwards, and takes back what went.
    for (int i = 1; i <= 40; ++i) {
        EXPECT_EQ(both >= ("name" + std::to_string(i)).c_str(), i % 3 ? 0 : 1) << i;
        EXPECT_EQ(less >= ("name" + std::to_string(i)).c_str(), i % 3 ? 1 : 0) << i;
    }
    less += "NAME3";
    EXPECT_EQ(less.SetSize(), 28);
    EXPECT_EQ(less >= "name3", 1);
    // Equality asks the other set for each element too.
    std::string multiples;
    for (int i = 3; i <= 40; i += 3) multiples += "name" + std::to_string(i) + "\"";
    EXPECT_TRUE(both == KT_StrSetValue(multiples.c_str()));
    EXPECT_FALSE(less == KT_StrSetValue(multiples.c_str()));
}

// A set asked once keeps answering for what it holds now: after it is assigned, grown, shrunk,
// cleared or moved, and a copy answers for its own elements.
TEST(SetValues, MembershipFollowsEveryChangeOfTheSet)
{
    const KT_StrSetValue first(NameLiteral(20).c_str());       // Name1..Name20
    const KT_StrSetValue second(NameLiteral(10, 101).c_str());  // Name101..Name110
    const struct {
        const char* what;
        void (*change)(XRValue& v, const XRValue& other);
        const char* heldAfter;
        const char* goneAfter;
        int size;
    } cases[] = {
        {"assigned another set", [](XRValue& v, const XRValue& o) { v = o; }, "name105", "name5", 10},
        {"moved another set in", [](XRValue& v, const XRValue& o) { v = XRValue(o); }, "name105", "name5", 10},
        {"assigned a text", [](XRValue& v, const XRValue&) { v = XRValue("Name5"); }, nullptr, "name5", 0},
        {"assigned its own elements again",
         [](XRValue& v, const XRValue&) {
             const XRValue same = KT_StrSetValue(NameLiteral(20).c_str());
             v = same;
         },
         "NAME20", "name21", 20},
        {"moved its own elements in again", [](XRValue& v, const XRValue&) { v = KT_StrSetValue(NameLiteral(20).c_str()); },
         "NAME20", "name21", 20},
        {"assigned its elements in another order",
         [](XRValue& v, const XRValue&) {
             std::string reversed;
             for (int i = 20; i >= 1; --i) reversed += "Name" + std::to_string(i) + "\"";
             v = KT_StrSetValue(reversed.c_str());
         },
         "NAME20", "name21", 20},
        {"element added", [](XRValue& v, const XRValue&) { v += "Steam"; }, "STEAM", "name21", 21},
        {"element of another case added",
         [](XRValue& v, const XRValue&) {
             v += "NAME7";
             v += "name21";
         },
         "Name21", "name22", 21},
        {"many added", [](XRValue& v, const XRValue& o) { v += o; }, "NAME110", "name111", 30},
        {"element removed", [](XRValue& v, const XRValue&) { v -= "NAME5"; }, "name6", "name5", 19},
        {"removed and added back",
         [](XRValue& v, const XRValue&) {
             v -= "name1";
             v += "Name1";
         },
         "name1", "name21", 20},
        {"met with another", [](XRValue& v, const XRValue& o) { v *= o; }, nullptr, "name5", 0},
        {"less itself",
         [](XRValue& v, const XRValue&) {
             const XRValue& same = v;  // as a set expression that names its target twice
             v -= same;
         },
         nullptr, "name5", 0},
        {"cleared", [](XRValue& v, const XRValue&) { v.Clear(0); }, nullptr, "name5", 0},
    };
    for (const auto& c : cases) {
        XRValue v = first;
        ASSERT_EQ(v >= "NAME5", 1) << c.what;  // builds the index
        ASSERT_EQ(v >= "name21", 0) << c.what;
        c.change(v, second);
        // The same change on a copy never asked: no index, so the elements as they must be.
        XRValue plain = first;
        c.change(plain, second);
        EXPECT_EQ(Elements(v), Elements(plain)) << c.what;
        EXPECT_EQ(v.SetSize(), c.size) << c.what;
        if (c.heldAfter) {
            EXPECT_EQ(v >= c.heldAfter, 1) << c.what;
        }
        EXPECT_EQ(v >= c.goneAfter, 0) << c.what;
        // Every element it holds is found, in either case.
        for (int i = 0; i < v.SetSize(); ++i) {
            std::string upper = v.String(i);
            for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            EXPECT_EQ(v >= upper.c_str(), 1) << c.what << " " << upper;
        }
    }
    // A copy answers for its elements while the original changes, and the other way round.
    XRValue original = first;
    ASSERT_EQ(original >= "name20", 1);
    XRValue copy = original;
    XRValue moved = std::move(copy);
    original = second;
    EXPECT_EQ(moved >= "NAME20", 1);
    EXPECT_EQ(moved >= "name101", 0);
    EXPECT_EQ(original >= "NAME20", 0);
    EXPECT_EQ(original >= "name101", 1);
    moved += "name101";
    EXPECT_EQ(moved.SetSize(), 21);
    EXPECT_EQ(original.SetSize(), 10);
}

TEST(SetValues, CompareCIIsZeroExactlyForTextsEqualWithoutRegardToCase)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Vapor-Only", "vapor-only", true}, {"Yes", "YES", true},     {"", "", true},
        {"Flat", "Flat ", false},           {"Yes", "No", false},     {"Model X\tV7.2", "model x\tv7.2", true},
        {"Model X\tV7.2", "Model X V7.2", false},
    };
    for (const auto& c : cases) EXPECT_EQ(XRValue::CompareCI(c.a, c.b) == 0, c.equal) << c.a << " / " << c.b;
}

TEST(SetIterators, WalkInOrderAndStayAtTheEnd)
{
    KT_StrSetValue s("B\"A\"C\"");
    KT_StringSetIter it(s);
    EXPECT_EQ(it.Elements(), 3);
    std::vector<std::string> seen;
    while (it.Next()) seen.push_back(it.v());
    EXPECT_EQ(seen, (Names{"B", "A", "C"}));
    EXPECT_FALSE(it.Next());
    it.Reset();
    ASSERT_TRUE(it.Next());
    EXPECT_STREQ(it.v(), "B");

    KT_IntSetValue empty(1, 0);
    KT_IntegerSetIter none(empty);
    EXPECT_FALSE(none.Next());
    EXPECT_EQ(none.Elements(), 0);
}

TEST(KtValue, CarriesValueContextLevelAndOrdinal)
{
    const struct {
        KT_Value value;
        KT_Value::Kind kind;
    } cases[] = {
        {KT_Value(true, 7, 5, 1), KT_Value::KBool},
        {KT_Value(3, 7, 5, 1), KT_Value::KInt},
        {KT_Value(1e-05, 7, 5, 1), KT_Value::KReal},
        {KT_Value("Flat", 7, 5, 1), KT_Value::KText},
        {KT_Value(KT_IntSetValue(1, 2), 7, 5, 1), KT_Value::KSet},
        {KT_Value(XRValue(KT_IntSetValue(1, 2)), 7, 5, 1), KT_Value::KXR},
        {KT_Value(KT_SpecType{4}, 7, 5, 1), KT_Value::KSpec},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.kind, c.kind);
        EXPECT_EQ(c.value.context, 7);
        EXPECT_EQ(c.value.level, 5);
        EXPECT_EQ(c.value.ordinal, 1);
    }
}

// A copied parameter's VALUE() must assign into the copy, not be an accessor without owner.
template <class T>
void ExpectCopyAssignsThroughValue(KT_Value value, const XRValue& expected)
{
    T original(true);
    T copy(original);
    EXPECT_EQ(copy.VALUE().Owner(), &copy);
    EXPECT_STREQ(copy.VALUE().Name(), "VALUE");
    EXPECT_EQ(copy.VALUE().Assign(&value), KT_ASSIGN_OK);
    EXPECT_TRUE(copy.Raw() == expected);
    EXPECT_FALSE(original.Raw() == expected);
}

TEST(Parameters, ACopyAssignsThroughItsOwnValueAccessor)
{
    ExpectCopyAssignsThroughValue<KT_REALPARAMETER>(KT_Value(2.5, 0), XRValue(2.5));
    ExpectCopyAssignsThroughValue<KT_INTEGERPARAMETER>(KT_Value(3, 0), XRValue(3));
    ExpectCopyAssignsThroughValue<KT_LOGICALPARAMETER>(KT_Value(true, 0), XRValue(true));
    ExpectCopyAssignsThroughValue<KT_STRINGPARAMETER>(KT_Value("Flat", 0), XRValue("Flat"));
}

// ---- arrays over sets ----------------------------------------------------------

class ArraysFollowSets : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::ClearJournal();
        baseline = kt::GetAllocStats().live;
    }
    void TearDown() override
    {
        kt::FailAllocationAfter(-1);
        kt::FailAllAllocations(false);
    }
    void Give(KT_Set& set, const XRValue& value)
    {
        KT_Value v(value, 0);
        set.Assign(&v);
    }
    long long baseline = 0;
};

TEST_F(ArraysFollowSets, StringElementsAppearAndGoAsSoonAsTheSetIsAssigned)
{
    {
        KT_STRINGSET names;
        KT_ARRAY_S<KT_FLOW_MOL, KT_FLOW_MOL> flows;
        (*flows).SetDim(names);
        EXPECT_EQ(flows.ElementCount(), 0);

        Give(names, KT_StrSetValue("S1\"S2\""));
        ASSERT_EQ(flows.ElementCount(), 2);
        KT_Type* s2 = flows.Find("S2");
        ASSERT_NE(s2, nullptr);
        EXPECT_EQ(flows.Find("s2"), s2);
        EXPECT_TRUE(s2->IsElement());
        EXPECT_EQ(s2->Owner(), &flows);
        EXPECT_EQ(s2->Indices().at(0).s, "S2");
        EXPECT_EQ(kt::GetAllocStats().live, baseline + 2);

        // Elements that stay keep their identity; the others are freed at once.
        Give(names, KT_StrSetValue("S2\"S3\""));
        EXPECT_EQ(flows.Find("S2"), s2);
        EXPECT_NE(flows.Find("S3"), nullptr);
        EXPECT_EQ(flows.ElementCount(), 2);
        EXPECT_EQ(kt::GetAllocStats().live, baseline + 2);

        kt::ClearJournal();
        EXPECT_EQ(flows.Find("S1"), nullptr);
        ASSERT_EQ(CountEvents(kt::Event::Missing, &flows), 1u);
        EXPECT_NE(kt::GetJournal().events.back().text.find("S1"), std::string::npos);

        Give(names, KT_StrSetValue(""));
        EXPECT_EQ(flows.ElementCount(), 0);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

TEST_F(ArraysFollowSets, InternalIndexSetDimensionsAnArrayWhenInitialised)
{
    {
        KT_Container owner;
        KT_INTEGERSET points;
        KT_ARRAY_I<KT_PRESSURE, KT_PRESSURE> p;
        (*p).SetDim(points);

        KT_IntSetValue none(1, 0);
        KT_Value empty(none, 7, 5, 3);
        owner.InitialiseInternalIndexSet(points, &empty, 0);
        EXPECT_EQ(p.ElementCount(), 0);

        KT_IntSetValue three(1, 3);
        KT_Value full(three, 7, 5, 3);
        owner.InitialiseInternalIndexSet(points, &full, 1);
        EXPECT_EQ(p.ElementCount(), 3);
        EXPECT_NE(p.Find(3), nullptr);
        EXPECT_EQ(p.Find(4), nullptr);
        EXPECT_EQ(CountEvents(kt::Event::Missing, &p), 1u);
        EXPECT_EQ(CountEvents(kt::Event::IndexSet, &points), 2u);

        // A user's value of the set is kept, and the refusal shows.
        points.Lock(true);
        owner.InitialiseInternalIndexSet(points, &empty, 0);
        EXPECT_EQ(p.ElementCount(), 3);
        EXPECT_EQ(kt::GetJournal().events.back().extra().text2, "refused");
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

TEST_F(ArraysFollowSets, AnElementThatCannotBeAllocatedIsMissingAndComesWithTheNextAssignment)
{
    {
        KT_INTEGERSET stages;
        KT_ARRAY_I<KT_TEMPERATURE, KT_TEMPERATURE> t;
        (*t).SetDim(stages);
        kt::FailAllocationAfter(0);
        Give(stages, KT_IntSetValue(1, 2));
        EXPECT_EQ(t.ElementCount(), 1);
        EXPECT_EQ(CountEvents(kt::Event::Missing, &t), 1u);
        EXPECT_EQ(t.Find(1), nullptr);
        EXPECT_NE(t.Find(2), nullptr);

        Give(stages, KT_IntSetValue(1, 2));
        EXPECT_EQ(t.ElementCount(), 2);
        EXPECT_NE(t.Find(1), nullptr);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

// An array over components and stages.
struct ByComponentAndStage {
    ByComponentAndStage() { (*f).SetDim(comps, stages); }
    KT_STRINGSET comps;
    KT_INTEGERSET stages;
    KT_ARRAY_SI<KT_FLOW_MOL, KT_FLOW_MOL> f;
};

TEST_F(ArraysFollowSets, TwoIndicesAreFoundWithoutRegardToCaseAndFollowTheirSets)
{
    {
        ByComponentAndStage a;
        auto& [comps, stages, f] = a;
        Give(comps, KT_StrSetValue("Water\"CO2\""));
        Give(stages, KT_IntSetValue(1, 3));
        ASSERT_EQ(f.ElementCount(), 6);
        KT_Type* w2 = f.Find("WATER", 2);
        ASSERT_NE(w2, nullptr);
        EXPECT_EQ(w2->Indices().at(0).s, "Water");
        EXPECT_EQ(w2->Indices().at(1).i, 2);
        // In order, out of order, repeated: the same element each time.
        for (const char* name : {"water", "co2", "Water", "water", "cO2"}) EXPECT_NE(f.Find(name, 3), nullptr) << name;
        EXPECT_EQ(f.Find("wAtEr", 2), w2);

        kt::ClearJournal();
        const struct {
            const char* c;
            int stage;
        } misses[] = {{"Water", 4}, {"Wate", 1}, {"Waterr", 1}, {"", 1}, {"2", 1}};
        for (const auto& m : misses) EXPECT_EQ(f.Find(m.c, m.stage), nullptr) << m.c << "," << m.stage;
        EXPECT_EQ(CountEvents(kt::Event::Missing, &f), std::size(misses));
        EXPECT_EQ(kt::GetJournal().events.front().text, "no element (\"Water\",4)");

        // Stages that stay keep their elements; the lookups follow the new set at once.
        Give(stages, KT_IntSetValue(2, 4));
        EXPECT_EQ(f.ElementCount(), 6);
        EXPECT_EQ(f.Find("water", 2), w2);
        EXPECT_NE(f.Find("CO2", 4), nullptr);
        EXPECT_EQ(f.Find("CO2", 1), nullptr);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

// Whatever order a walk asks in (the array's own, first index fastest as procedure arguments
// go, backwards, every other one, with misses between), each lookup finds the element with
// those indices, also after the sets changed under a walk.
TEST_F(ArraysFollowSets, ElementsAreFoundInEveryWalkOrder)
{
    {
        ByComponentAndStage a;
        // Named, not bound: a lambda below captures the array.
        KT_STRINGSET& comps = a.comps;
        KT_INTEGERSET& stages = a.stages;
        auto& f = a.f;
        const char* names[] = {"Water", "CO2", "N2", "O2", "Ar", "H2"};
        Give(comps, KT_StrSetValue("Water\"CO2\"N2\"O2\"Ar\"H2\""));
        Give(stages, KT_IntSetValue(1, 5));
        ASSERT_EQ(f.ElementCount(), 30);
        using Cell = std::pair<int, int>;  // (component position, stage)
        auto walk = [&](auto&& order) {
            std::vector<Cell> cells;
            order(cells);
            return cells;
        };
        const struct {
            const char* what;
            std::vector<Cell> cells;
        } walks[] = {
            {"own order", walk([](auto& v) { for (int c = 0; c < 6; ++c) for (int s = 1; s <= 5; ++s) v.push_back({c, s}); })},
            {"first index fastest", walk([](auto& v) { for (int s = 1; s <= 5; ++s) for (int c = 0; c < 6; ++c) v.push_back({c, s}); })},
            {"backwards", walk([](auto& v) { for (int c = 5; c >= 0; --c) for (int s = 5; s >= 1; --s) v.push_back({c, s}); })},
            {"every other", walk([](auto& v) { for (int k = 0; k < 60; k += 2) v.push_back({k % 30 / 5, k % 30 % 5 + 1}); })},
            {"twice each, columns", walk([](auto& v) { for (int s = 1; s <= 5; ++s) for (int c = 0; c < 6; ++c) v.push_back({c, s}), v.push_back({c, s}); })},
        };
        auto check = [&](const char* what, const std::vector<Cell>& cells, int stages) {
            for (auto [c, s] : cells) {
                std::string key = names[c];
                if (c % 2)
                    for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                KT_Type* e = f.Find(key.c_str(), s);
                if (s > stages) {
                    EXPECT_EQ(e, nullptr) << what << " " << names[c] << "," << s;
                    continue;
                }
                ASSERT_NE(e, nullptr) << what << " " << names[c] << "," << s;
                EXPECT_EQ(XRValue::CompareCI(e->Indices().at(0).s.c_str(), names[c]), 0) << what;
                EXPECT_EQ(e->Indices().at(1).i, s) << what << " " << names[c];
                // A miss between two hits leaves the walk's next lookup as good.
                if ((c + s) % 7 == 0) {
                    EXPECT_EQ(f.Find("Xe", s), nullptr);
                }
            }
        };
        for (const auto& w : walks) check(w.what, w.cells, 5);
        // Fewer stages: the records move, and a walk that was under way goes on finding the right ones.
        Give(stages, KT_IntSetValue(1, 4));
        ASSERT_EQ(f.ElementCount(), 24);
        for (const auto& w : walks) check(w.what, w.cells, 4);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

// Elements over texts follow their set: renamed in another case, reordered, or with the set gone,
// each is still found, and is the same element as before.
TEST_F(ArraysFollowSets, ElementsOverTextsAreFoundWhenTheirSetIsReorderedRenamedOrGone)
{
    {
        auto comps = std::make_unique<KT_STRINGSET>();
        KT_INTEGERSET stages;
        KT_ARRAY_SI<KT_FLOW_MOL, KT_FLOW_MOL> f;
        (*f).SetDim(*comps, stages);
        Give(*comps, KT_StrSetValue("Water\"CO2\"N2\""));
        Give(stages, KT_IntSetValue(1, 2));
        std::vector<KT_Type*> before;
        for (const char* c : {"Water", "CO2", "N2"})
            for (int s = 1; s <= 2; ++s) before.push_back(f.Find(c, s));
        auto expectSame = [&](const char* what) {
            size_t k = 0;
            for (const char* c : {"water", "Co2", "N2"})
                for (int s = 1; s <= 2; ++s) {
                    KT_Type* e = f.Find(c, s);
                    ASSERT_NE(e, nullptr) << what << " " << c << "," << s;
                    EXPECT_EQ(e, before[k++]) << what << " " << c << "," << s;
                }
            EXPECT_EQ(f.Find("O2", 1), nullptr) << what;
        };
        expectSame("as made");
        Give(*comps, KT_StrSetValue("n2\"WATER\"co2\""));
        ASSERT_EQ(f.ElementCount(), 6);
        expectSame("reordered and renamed");
        // The set's own texts, as a loop over it hands them, find the same.
        for (const std::string& c : comps->Value().Strings()) EXPECT_NE(f.Find(c.c_str(), 2), nullptr) << c;
        comps.reset();
        expectSame("set gone");
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

// Integer indices that fill a box and those with gaps are found alike: each pair of members
// finds its element, anything else nothing. One array takes every layout in turn, so each is
// also a change from the one before.
TEST_F(ArraysFollowSets, IntegerElementsAreFoundWhateverTheirSetsHold)
{
    {
        KT_INTEGERSET rows, cols;
        KT_ARRAY_II<KT_TEMPERATURE, KT_TEMPERATURE> t;
        (*t).SetDim(rows, cols);
        const struct {
            const char* rows;
            const char* cols;
        } cases[] = {
            {"1\":3\"", "1\":4\""},
            {"-2\":1\"", "0\":2\""},
            {"5\"", "7\""},
            {"2\":4\"9\"", "1\":2\""},  // a gap
            {"1\":2\"", "1\"3\"4\""},    // a gap in the fastest index
            {"3\"1\"2\"", "2\"1\""},     // given out of order
            {"1\":3\"", "1\":4\""},
            {"2147483646\":2147483647\"", "-2147483648\"-2147483647\""},
        };
        for (const auto& c : cases) {
            Give(rows, KT_IntSetValue(c.rows));
            Give(cols, KT_IntSetValue(c.cols));
            const std::vector<int>& r = rows.Value().Ints();
            const std::vector<int>& k = cols.Value().Ints();
            ASSERT_EQ(t.ElementCount(), static_cast<int>(r.size() * k.size())) << c.rows << " " << c.cols;
            auto probes = [](const std::vector<int>& members) {
                std::vector<long long> p(members.begin(), members.end());
                for (long long extra : {-1LL, 0LL, 6LL, 8LL, 10LL}) p.push_back(extra);
                p.push_back(*std::min_element(members.begin(), members.end()) - 1LL);
                p.push_back(*std::max_element(members.begin(), members.end()) + 1LL);
                return p;
            };
            auto holds = [](const std::vector<int>& m, long long v) { return std::find(m.begin(), m.end(), v) != m.end(); };
            kt::ClearJournal();
            for (long long i : probes(r))
                for (long long j : probes(k)) {
                    if (i < INT_MIN || i > INT_MAX || j < INT_MIN || j > INT_MAX) continue;
                    KT_Type* e = t.Find(static_cast<int>(i), static_cast<int>(j));
                    if (!holds(r, i) || !holds(k, j)) {
                        EXPECT_EQ(e, nullptr) << c.rows << " " << c.cols << ": " << i << "," << j;
                        continue;
                    }
                    ASSERT_NE(e, nullptr) << c.rows << " " << c.cols << ": " << i << "," << j;
                    EXPECT_EQ(e->Indices().at(0).i, i);
                    EXPECT_EQ(e->Indices().at(1).i, j);
                }
            // Other numbers of indices, and a text for a number, find nothing either.
            const KT_Matrix::Key one[] = {{nullptr, r.front()}};
            const KT_Matrix::Key three[] = {{nullptr, r.front()}, {nullptr, k.front()}, {nullptr, 1}};
            const std::string text = std::to_string(r.front());
            const KT_Matrix::Key named[] = {{text.c_str(), 0}, {nullptr, k.front()}};
            EXPECT_EQ(t.FindKeys(one, 1), nullptr);
            EXPECT_EQ(t.FindKeys(three, 3), nullptr);
            EXPECT_EQ(t.FindKeys(named, 2), nullptr);
        }
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

// Dimensioned again, an array keeps its elements only while its sets hold what made them, in
// that order: a range of the same length elsewhere, the same members in another order, a gap,
// or the same length again but as texts each make it anew, in the sets' order.
TEST_F(ArraysFollowSets, ElementsStayOnlyWhileTheirSetsHoldWhatMadeThem)
{
    {
        KT_INTEGERSET rows, cols;
        KT_ARRAY_II<KT_TEMPERATURE, KT_TEMPERATURE> t;
        (*t).SetDim(rows, cols);
        Give(cols, KT_IntSetValue("1\":2\""));
        const struct {
            const char* rows;
            bool kept;  // the elements of the case before stay where they were
        } cases[] = {
            {"1\":3\"", false},
            {"1\":3\"", true},
            {"2\":4\"", false},  // as long, shifted
            {"4\"3\"2\"", false},  // the same members, falling
            {"2\"3\"5\"", false},  // a gap at the end
            {"2\"3\"5\"", true},
            {"0\":2\"", false},
            {"0\":2\"", true},
        };
        std::vector<KT_Type*> before;
        for (const auto& c : cases) {
            Give(rows, KT_IntSetValue(c.rows));
            (*t).SetDim(rows, cols);
            const std::vector<int>& r = rows.Value().Ints();
            ASSERT_EQ(t.ElementCount(), static_cast<int>(2 * r.size())) << c.rows;
            std::vector<KT_Type*> now;
            for (int e = 0; e < t.ElementCount(); ++e) {
                const auto& idx = t.ElementAt(e)->Indices();
                ASSERT_EQ(idx.size(), 2u);
                EXPECT_EQ(idx[0].i, r[static_cast<size_t>(e / 2)]) << c.rows << " element " << e;
                EXPECT_EQ(idx[1].i, 1 + e % 2) << c.rows << " element " << e;
                now.push_back(t.ElementAt(e));
            }
            if (c.kept) EXPECT_EQ(now, before) << c.rows;
            before = now;
        }
        // The same number of members, as texts: an array over integers finds none of them.
        KT_STRINGSET names;
        KT_ARRAY_I<KT_TEMPERATURE, KT_TEMPERATURE> u;
        (*u).SetDim(rows);
        ASSERT_EQ(u.ElementCount(), 3);
        Give(names, KT_StrSetValue("0\"1\"2\""));
        (*u).SetDim(names);
        ASSERT_EQ(u.ElementCount(), 3);
        for (int e = 0; e < 3; ++e) {
            ASSERT_TRUE(u.ElementAt(e)->Indices().at(0).isString);
            EXPECT_EQ(u.ElementAt(e)->Indices().at(0).s, std::to_string(e));
        }
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

// ---- sizes past the ceiling ------------------------------------------------------

class SizeCeiling : public ArraysFollowSets {
protected:
    void SetUp() override
    {
        ArraysFollowSets::SetUp();
        kt::SetSizeCeiling(5);
    }
    void TearDown() override
    {
        kt::SetSizeCeiling(0);
        kt::SetAllocationCeiling(0);
        ArraysFollowSets::TearDown();
    }
    static size_t Refusals(const KT_Containable* obj)
    {
        size_t n = 0;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.obj == obj && e.text.find("allocation failed") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SizeCeiling, ASetValuePastItHoldsNothingAndSaysHowLargeItWouldBe)
{
    KT_StrSetValue five("A\"B\"C\"D\"E\"");
    KT_StrSetValue other("F\"");
    const struct {
        const char* what;
        XRValue value;
        long long wanted;  // 0: within the ceiling
    } cases[] = {
        {"range at the ceiling", KT_IntSetValue(1, 5), 0},
        {"range past it", KT_IntSetValue(1, 6), 6},
        {"range a user mistyped", KT_IntSetValue(1, 2000000000), 2000000000},
        {"widest range", KT_IntSetValue(INT_MIN, INT_MAX), 4294967296LL},
        {"literal range past it", KT_IntSetValue("1\":9\""), 9},
        {"literal items past it", KT_IntSetValue("1\"2\"3\"4\"5\"6\""), 6},
        {"string literal past it", KT_StrSetValue("A\"B\"C\"D\"E\"F\""), 6},
        {"union past it", [&] { XRValue v = five; v += other; return v; }(), 6},
        {"union with one past it", [&] { XRValue v = other; v += KT_IntSetValue(1, 9); return v; }(), 10},
        {"element added past it", [&] { XRValue v = five; v += "f"; return v; }(), 6},
        {"element already held", [&] { XRValue v = five; v += "e"; return v; }(), 0},
        {"difference with one past it", [&] { XRValue v = five; v -= KT_StrSetValue("A\"B\"C\"D\"E\"F\""); return v; }(), 6},
        {"empty set minus one past it", [&] { XRValue v = KT_StrSetValue(""); v -= KT_IntSetValue(1, 9); return v; }(), 0},
        {"cleared", [&] { XRValue v = KT_IntSetValue(1, 9); v.Clear(0); return v; }(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.Oversized(), c.wanted > 0) << c.what;
        EXPECT_EQ(c.value.WantedSize(), c.wanted) << c.what;
        if (c.wanted) {
            EXPECT_EQ(c.value.SetSize(), 0) << c.what;
        }
    }
}

TEST_F(SizeCeiling, ASetPastItIsRefusedAndItsArrayKeepsItsElements)
{
    {
        KT_Container owner;
        KT_INTEGERSET stages;
        stages.SetIdentity(&owner, "STAGES", nullptr, 0);
        KT_ARRAY_I<KT_TEMPERATURE, KT_TEMPERATURE> t;
        (*t).SetDim(stages);
        Give(stages, KT_IntSetValue(1, 3));
        ASSERT_EQ(t.ElementCount(), 3);
        KT_Type* first = t.Find(1);
        kt::ClearJournal();

        // An assignment, an index set and the harness's own value alike.
        KT_Value tooMany(KT_IntSetValue(1, 6), 7, 5, 2);
        EXPECT_EQ(stages.Assign(&tooMany), KT_ASSIGN_REFUSED);
        owner.InitialiseInternalIndexSet(stages, &tooMany, 0);
        stages.SetRaw(KT_IntSetValue(1, 2000000000));
        EXPECT_EQ(Refusals(&stages), 3u);
        EXPECT_EQ(kt::GetJournal().events.front().text,
                  "STAGES := set of 6 elements not made: allocation failed (ceiling 5)");
        EXPECT_EQ(CountEvents(kt::Event::Assign), 0u);
        EXPECT_EQ(CountEvents(kt::Event::IndexSet), 0u);
        EXPECT_EQ(stages.Raw().SetSize(), 3);
        EXPECT_EQ(t.ElementCount(), 3);
        EXPECT_EQ(t.Find(1), first);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

TEST_F(SizeCeiling, AnArrayPastItIsRefusedWholeAndNothingIsLeaked)
{
    {
        ByComponentAndStage a;
        auto& [comps, stages, f] = a;
        Give(comps, KT_StrSetValue("A\"B\""));
        Give(stages, KT_IntSetValue(1, 2));
        ASSERT_EQ(f.ElementCount(), 4);
        kt::ClearJournal();

        // Each set within the ceiling, their product past it: the old elements go too.
        Give(stages, KT_IntSetValue(1, 3));
        EXPECT_EQ(stages.Raw().SetSize(), 3);
        EXPECT_EQ(f.ElementCount(), 0);
        ASSERT_EQ(Refusals(&f), 1u);
        // With what one element takes, from one made unjournalled and given back.
        const std::string& refused = kt::GetJournal().events.back().text;
        EXPECT_NE(refused.find("(6, ceiling 5, each "), std::string::npos) << refused;
        EXPECT_EQ(kt::GetAllocStats().live, baseline);

        // Within it again, the array is built.
        Give(comps, KT_StrSetValue("A\""));
        EXPECT_EQ(f.ElementCount(), 3);
        EXPECT_NE(f.Find("a", 3), nullptr);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

TEST_F(SizeCeiling, AnArrayPastTheAllocatorsBytesIsRefusedWhole)
{
    {
        KT_INTEGERSET stages;
        KT_ARRAY_I<KT_TEMPERATURE, KT_TEMPERATURE> t;
        (*t).SetDim(stages);
        Give(stages, KT_IntSetValue(1, 1));
        ASSERT_EQ(t.ElementCount(), 1);
        // The journal already holds room for the few events that journal the refusal.
        kt::ClearJournal();
        kt::Record(kt::Event{kt::Event::Note, kt::Phase::None});
        // Beside the few copies of a small set that giving it makes on the way.
        const long long copies = 4 * (5 * static_cast<long long>(sizeof(int)) + kt::kBlockBookkeeping);
        long long one = kt::GetAllocStats().liveBytes + kt::GetAllocStats().setBytes + kt::JournalBytes() + 512 + copies;
        const long long blocks = kt::GetAllocStats().live + 2;
        kt::SetAllocationCeiling(one + 2 * static_cast<long long>(sizeof(KT_TEMPERATURE)) + blocks * kt::kBlockBookkeeping);

        // Room for two more, not for four: none of them, rather than a part.
        Give(stages, KT_IntSetValue(1, 5));
        EXPECT_EQ(t.ElementCount(), 0);
        EXPECT_EQ(Refusals(&t), 1u);
        EXPECT_EQ(kt::GetAllocStats().live, baseline);
        Give(stages, KT_IntSetValue(1, 2));
        EXPECT_EQ(t.ElementCount(), 2);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

// What each array holds stays its own while arrays are made and freed around it: of hundreds made,
// every other one freed out of order while a few more are made, each left is named at the ceiling
// as soon as one element more makes it large enough, with all it holds, and forgotten once it is
// smaller again.
class ArrayHolds : public ArraysFollowSets {
protected:
    void TearDown() override
    {
        kt::SetAllocationCeiling(0);
        ArraysFollowSets::TearDown();
    }
};

TEST_F(ArrayHolds, EachArrayLeftHoldsWhatItsElementsTookAfterOthersWereFreed)
{
    class Numbers : public KT_BASE_I {
    public:
        KT_Type* NewElement() override { return new KT_REALPARAMETER(); }
    };
    struct Holding {
        KT_INTEGERSET set;
        Numbers array;
    };
    struct Unmake {
        void operator()(Holding* h) const { h->~Holding(); }
    };
    constexpr int kArrays = 320, kLater = kArrays / 4, kElements = 8;
    // Arrays made one after another lie evenly spaced, which a table keyed by their addresses may
    // spread without one collision: each is laid a few granules off an even step instead.
    constexpr size_t kStep = (sizeof(Holding) + 15) / 16 * 16 + 256;
    std::vector<unsigned char> storage((kArrays + kLater) * kStep + 16);
    unsigned char* const base = storage.data() + (16 - reinterpret_cast<std::uintptr_t>(storage.data()) % 16) % 16;
    unsigned jitter = 12345;
    std::vector<std::unique_ptr<Holding, Unmake>> arrays;
    auto make = [&] {
        jitter = jitter * 1103515245u + 12345u;
        const size_t i = arrays.size();
        auto& h = *arrays.emplace_back(new (base + i * kStep + (jitter >> 16) % 16 * 16) Holding);
        h.array.SetIdentity(nullptr, ("A" + std::to_string(i)).c_str(), nullptr, 0);
        h.array.SetDim(h.set);
        Give(h.set, KT_IntSetValue(1, kElements));
        return h.array.ElementCount() == kElements;
    };
    // What one element takes, bookkeeping and all.
    const long long from = kt::BlockBytes(kt::GetAllocStats());
    auto* one = new KT_REALPARAMETER();
    const long long each = kt::BlockBytes(kt::GetAllocStats()) - from;
    delete one;
    ASSERT_GT(each, kt::kBlockBookkeeping);
    for (int i = 0; i < kArrays; ++i) ASSERT_TRUE(make()) << "A" << i;
    // Every odd one, in an order that jumps about; one more made for every other one freed.
    for (int k = 0, freed = 0; k < kArrays; ++k)
        if (int i = k * 37 % kArrays; i % 2) {
            arrays[static_cast<size_t>(i)].reset();
            if (++freed % 2 == 0) ASSERT_TRUE(make()) << "A" << arrays.size() - 1;
        }
    ASSERT_EQ(arrays.size(), static_cast<size_t>(kArrays + kLater));
    kt::ClearJournal();
    // Large enough to be named from one element more than each holds; one alone is not.
    const long long ceiling = 1024 * (kElements * each + each / 2);
    ASSERT_LT(kt::BlockBytes(kt::GetAllocStats()) + kt::JournalBytes(), ceiling / 2);
    kt::SetAllocationCeiling(ceiling);
    ASSERT_TRUE(kt::LargestHolders().empty());
    for (size_t i = 0; i < arrays.size(); ++i) {
        if (!arrays[i]) continue;
        Holding& h = *arrays[i];
        Give(h.set, KT_IntSetValue(1, kElements + 1));
        const std::vector<kt::Holder> held = kt::LargestHolders();
        ASSERT_EQ(held.size(), 1u) << "A" << i;
        EXPECT_EQ(held[0].name, "A" + std::to_string(i));
        EXPECT_EQ(held[0].elements, kElements + 1) << "A" << i;
        EXPECT_EQ(held[0].bytes, (kElements + 1) * each) << "A" << i;
        Give(h.set, KT_IntSetValue(1, kElements));
        EXPECT_TRUE(kt::LargestHolders().empty()) << "A" << i;
    }
    arrays.clear();
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

TEST_F(ArraysFollowSets, ConnectionPortExistsWhenCreateConnectionPortReturns)
{
    {
        KT_KT_MIAPPORT feed;
        KT_PortType* s1 = feed.CreateConnectionPort("S1", 7);
        ASSERT_NE(s1, nullptr);
        EXPECT_EQ(feed.FindConnectionPort("s1"), s1);
        EXPECT_NE(feed.CreateConnectionPort("S2", 7), nullptr);
        EXPECT_EQ(feed.FindConnectionPort("S1"), s1);
        EXPECT_EQ(Elements(feed.ConnectionSet().Raw()), (Names{"S1", "S2"}));
        EXPECT_EQ(feed.FindConnectionPort("S3"), nullptr);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

}  // namespace

namespace {

// The journal stays bounded whatever a model asks for: repeated misses are counted, not
// repeated, and past its ceiling it keeps one note and drops the rest.
class JournalBounds : public ArraysFollowSets {
protected:
    void TearDown() override
    {
        kt::SetJournalCeiling(0);
        kt::SetAllocationCeiling(0);
        kt::SetPhase(kt::Phase::None);
        ArraysFollowSets::TearDown();
    }
    static std::vector<const kt::Event*> Misses()
    {
        std::vector<const kt::Event*> out;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing) out.push_back(&e);
        return out;
    }
};

TEST_F(JournalBounds, ALookupMissedAgainIsCountedOncePerPhase)
{
    {
        KT_INTEGERSET stages;
        KT_ARRAY_I<KT_TEMPERATURE, KT_TEMPERATURE> t;
        (*t).SetDim(stages);
        Give(stages, KT_IntSetValue(1, 3));
        kt::ClearJournal();
        kt::SetPhase(kt::Phase::Count);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(t.Find(7), nullptr);
        EXPECT_EQ(t.Find(8), nullptr);
        auto misses = Misses();
        ASSERT_EQ(misses.size(), 2u);
        EXPECT_EQ(misses[0]->text, "no element (7)");
        EXPECT_EQ(misses[0]->extra().count, 5);
        EXPECT_EQ(misses[1]->extra().count, 1);
        // Another phase is another place: the miss is journalled again.
        kt::SetPhase(kt::Phase::Symbolic);
        EXPECT_EQ(t.Find(7), nullptr);
        EXPECT_EQ(Misses().size(), 3u);
        EXPECT_EQ(kt::MissCount(), 7);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

TEST_F(JournalBounds, PastItsCeilingOneNoteIsKeptAndTheRestDropped)
{
    {
        KT_Container owner;
        KT_INTEGERSET stages;
        stages.SetIdentity(&owner, "STAGES", nullptr, 0);
        KT_ARRAY_I<KT_TEMPERATURE, KT_TEMPERATURE> t;
        (*t).SetDim(stages);
        kt::ClearJournal();
        kt::SetJournalCeiling(64 * 1024);
        kt::SetPhase(kt::Phase::Count);
        for (int i = 1; i <= 100000; ++i) EXPECT_EQ(t.Find(i), nullptr) << i;
        EXPECT_TRUE(kt::JournalFull());
        EXPECT_LE(kt::JournalBytes(), 64 * 1024);
        EXPECT_EQ(kt::MissCount(), 100000);
        const auto& ev = kt::GetJournal().events;
        ASSERT_FALSE(ev.empty());
        EXPECT_LT(ev.size(), 1000u);
        EXPECT_EQ(ev.back().kind, kt::Event::Note);
        EXPECT_EQ(ev.back().text, "journal full: events past 65536 bytes dropped");
        EXPECT_EQ(CountEvents(kt::Event::Note), 1u);
        // A size refused after it filled is the run's answer: the refusals of sizes a user's value
        // built are kept, up to a bound; no other refusal and no more lookups.
        const size_t full = ev.size();
        stages.SetRaw(KT_IntSetValue(1, 2000000000));
        const unsigned char given = kt::UserOrigin("NSTAGE=2000000000");
        for (int i = 0; i < 2000; ++i) {
            KT_IntSetValue v(1, 2000000000 - i);
            v.SetOrigin(given);
            stages.SetRaw(v);
        }
        EXPECT_EQ(t.Find(100001), nullptr);
        ASSERT_GT(ev.size(), full + 100);
        EXPECT_LT(ev.size(), full + 2000);
        for (size_t i = full; i < ev.size(); ++i) {
            EXPECT_NE(ev[i].text.find(" elements not made"), std::string::npos) << i;
            EXPECT_TRUE(ev[i].extended() && ev[i].extra().text2 == "NSTAGE=2000000000") << i;
        }
        EXPECT_EQ(ev[full].text, "STAGES := set of 2000000000 elements not made: allocation failed (ceiling 10000000)");
        // Clearing starts afresh.
        kt::ClearJournal();
        EXPECT_FALSE(kt::JournalFull());
        stages.SetRaw(KT_IntSetValue(1, 2000000000));
        EXPECT_EQ(Misses().size(), 1u);
        kt::ClearJournal();
        EXPECT_EQ(t.Find(1), nullptr);
        EXPECT_EQ(Misses().size(), 1u);
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

// An assignment to an element its set then removes is retired with the element: nothing reads
// the freed object through it, nor takes a new object at its address for it.
TEST_F(JournalBounds, AnAssignmentToAFreedElementIsRetired)
{
    {
        KT_INTEGERSET stages;
        KT_ARRAY_I<KT_TEMPERATURE, KT_TEMPERATURE> t;
        (*t).SetDim(stages);
        Give(stages, KT_IntSetValue(1, 3));
        kt::ClearJournal();
        KT_Value v(2.0, 7, 5, 1);
        t.Find(3)->Assign(&v);
        t.Find(1)->Assign(&v);
        ASSERT_EQ(CountEvents(kt::Event::Assign), 2u);
        Give(stages, KT_IntSetValue(1, 2));
        std::vector<const kt::Event*> assigns;  // the two above, then the set's
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Assign) assigns.push_back(&e);
        ASSERT_EQ(assigns.size(), 3u);
        EXPECT_TRUE(assigns[0]->retired);
        EXPECT_EQ(assigns[0]->obj, nullptr);
        EXPECT_FALSE(assigns[1]->retired);
        EXPECT_EQ(assigns[1]->obj, t.Find(1));
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

// An array whose first element shows that the rest cannot fit is refused before it is built:
// a million elements under a small ceiling allocate one.
TEST_F(JournalBounds, AnArrayThatCannotFitIsRefusedFromItsFirstElement)
{
    {
        KT_INTEGERSET stages;
        KT_ARRAY_I<KT_TEMPERATURE, KT_TEMPERATURE> t;
        (*t).SetDim(stages);
        // Room for the journal's record of the set (four bytes an element), not for the elements.
        kt::SetAllocationCeiling(8 << 20);
        long long allocations = kt::GetAllocStats().allocations;
        Give(stages, KT_IntSetValue(1, 1000000));
        EXPECT_EQ(t.ElementCount(), 0);
        EXPECT_LE(kt::GetAllocStats().allocations - allocations, 2);
        auto misses = Misses();
        ASSERT_FALSE(misses.empty());
        EXPECT_NE(misses.back()->text.find("1000000 of them past 8388608 live bytes"), std::string::npos)
            << misses.back()->text;
    }
    EXPECT_EQ(kt::GetAllocStats().live, baseline);
}

}  // namespace

namespace {

// What the journal holds and what the library holds share one ceiling: a journal grown large
// leaves the allocator less room, and a journal may not grow past what the allocator leaves.
class SharedCeiling : public ::testing::Test {
protected:
    void SetUp() override { kt::ClearJournal(); }
    void TearDown() override
    {
        kt::SetAllocationCeiling(0);
        kt::SetJournalCeiling(0);
        kt::ClearJournal();
    }
};

TEST_F(SharedCeiling, TheJournalsBytesLeaveTheAllocatorLessRoom)
{
    for (int i = 0; i < 2000; ++i) {
        kt::Event e{kt::Event::Note, kt::Phase::None};
        e.text = "note " + std::to_string(i);
        kt::Record(std::move(e));
    }
    const long long journal = kt::JournalBytes();
    ASSERT_GT(journal, 2000 * 64);
    kt::SetAllocationCeiling(journal + 1000);
    void* fits = MyAllocate(900);
    EXPECT_NE(fits, nullptr);
    const long long refused = kt::GetAllocStats().overCeiling;
    EXPECT_EQ(MyAllocate(200), nullptr);
    EXPECT_EQ(kt::GetAllocStats().overCeiling, refused + 1);
    MyFree(fits);
}

TEST_F(SharedCeiling, TheJournalFillsWhenTheAllocatorHoldsTheRest)
{
    kt::SetAllocationCeiling(1 << 20);
    void* most = MyAllocate((1 << 20) - 8 * 1024);
    ASSERT_NE(most, nullptr);
    for (int i = 0; i < 1000 && !kt::JournalFull(); ++i) {
        kt::Event e{kt::Event::Note, kt::Phase::None};
        e.text = "note " + std::to_string(i);
        kt::Record(std::move(e));
    }
    EXPECT_TRUE(kt::JournalFull());
    EXPECT_LE(kt::JournalBytes() + kt::GetAllocStats().liveBytes, 1 << 20);
    // The note names the bound that was met: the shared one, not the journal's own.
    EXPECT_EQ(kt::GetJournal().events.back().text,
              "journal full: events past " + std::to_string(kt::AllocationCeiling()) +
                  " live bytes, the journal's and the models' together, dropped");
    MyFree(most);
}

// An event is far smaller than the texts and values it may name: texts recurring from event to
// event are kept once, and a value is held apart.
TEST_F(SharedCeiling, RecurringTextsAreKeptOnce)
{
    for (int i = 0; i < 1000; ++i) {
        kt::Event e{kt::Event::Equation, kt::Phase::Count};
        e.text = "a name long enough to be held on the heap";
        e.a = i;
        kt::Record(std::move(e));
    }
    const auto& ev = kt::GetJournal().events;
    ASSERT_EQ(ev.size(), 1000u);
    EXPECT_EQ(ev.front().text.Shared(), ev.back().text.Shared());
    EXPECT_EQ(ev.back().text, "a name long enough to be held on the heap");
    EXPECT_LT(sizeof(kt::Event), 128u);
    // A copy of an event keeps its text and value after the journal is cleared.
    kt::Event copy = ev.front();
    kt::ClearJournal();
    EXPECT_EQ(copy.text, "a name long enough to be held on the heap");
    EXPECT_EQ(copy.text + "!", "a name long enough to be held on the heap!");
}

}  // namespace

namespace {

// A set value's elements are held in blocks of their own, outside MyAllocate: they count against
// the same byte ceiling, and a set that would pass it is refused before it is built, as an
// allocation is, wherever it is built (a range, a literal, appends, a union, a copy).
class SetBytes : public ::testing::Test {
protected:
    void SetUp() override
    {
        kt::ClearJournal();
        base = kt::GetAllocStats().setBytes;
    }
    void TearDown() override
    {
        kt::SetAllocationCeiling(0);
        kt::ClearJournal();
        EXPECT_EQ(kt::GetAllocStats().setBytes, base) << "what the set values held comes back";
    }
    // A ceiling that leaves this many bytes beside what is held now.
    static void Leave(long long bytes)
    {
        kt::SetAllocationCeiling(kt::BlockBytes(kt::GetAllocStats()) + kt::JournalBytes() + bytes);
    }
    static size_t Refusals(const KT_Containable* obj)
    {
        size_t n = 0;
        for (const kt::Event& e : kt::GetJournal().events)
            if (e.kind == kt::Event::Missing && e.obj == obj && e.text.find("allocation failed") != std::string::npos) ++n;
        return n;
    }
    long long base = 0;
};

TEST_F(SetBytes, ASetPastTheCeilingIsRefusedBeforeItIsBuilt)
{
    constexpr int kMany = 100000;  // 400 kB of integers, past the 64 kB left
    // Operands built while the ceiling leaves room for them.
    const KT_IntSetValue low(1, kMany / 2), high(kMany / 2 + 1, kMany);
    const KT_IntSetValue many(1, kMany);
    KT_StrSetValue names("");
    for (int i = 0; i < 4000; ++i) names += ("component number " + std::to_string(i)).c_str();
    const struct {
        const char* what;
        std::function<XRValue()> build;
        long long wanted;  // 0: fits
    } cases[] = {
        {"a range that fits", [] { return XRValue(KT_IntSetValue(1, 1000)); }, 0},
        {"a range", [] { return XRValue(KT_IntSetValue(1, kMany)); }, kMany},
        {"a union appended whole", [&] { XRValue v = KT_IntSetValue(1, 10); v += high; return v; }, 10 + kMany / 2},
        {"a union element by element", [&] { XRValue v = KT_IntSetValue(50, 60); v += low; return v; }, -1},
        {"a union with a set refused", [] { XRValue v = KT_IntSetValue(1, 10); v += KT_IntSetValue(11, kMany); return v; }, kMany},
        {"a copy", [&] { return XRValue(many); }, kMany},
        {"a copy given", [&] { XRValue v = KT_IntSetValue(1, 2); v = many; return v; }, kMany},
        {"a string set's copy", [&] { return XRValue(names); }, 4000},
        {"appends", [] {
             XRValue v = KT_IntSetValue(1, 0);
             for (int i = 1; i <= kMany && !v.Oversized(); ++i) v += i;
             return v;
         }, -1},
        {"string appends and their index", [] {
             XRValue v = KT_StrSetValue("");
             for (int i = 0; i < kMany && !v.Oversized(); ++i) v += ("C" + std::to_string(i)).c_str();
             return v;
         }, -1},
    };
    for (const auto& c : cases) {
        Leave(64 * 1024);
        kt::ResetAllocationPeak();
        const XRValue v = c.build();
        // Refused before it was built: never held past the ceiling on the way.
        EXPECT_LE(kt::GetAllocStats().peakBytes, kt::AllocationCeiling()) << c.what;
        kt::SetAllocationCeiling(0);
        EXPECT_EQ(v.Oversized(), c.wanted != 0) << c.what;
        EXPECT_EQ(v.PastBytes(), c.wanted != 0) << c.what;
        if (c.wanted > 0) {
            EXPECT_EQ(v.WantedSize(), c.wanted) << c.what;
        }
        if (c.wanted) {
            EXPECT_EQ(v.SetSize(), 0) << c.what;
        }
    }
    // Past the ceiling on elements it is that refusal, whatever the bytes.
    kt::SetSizeCeiling(kMany / 2);
    const KT_IntSetValue past(1, kMany);
    kt::SetSizeCeiling(0);
    EXPECT_TRUE(past.Oversized());
    EXPECT_FALSE(past.PastBytes());
}

// A model keeps literal sets as function statics, built on first need: one first needed in a run
// that met the bytes ceiling must hold its members for every run after it. A set a value sized is
// still refused there.
TEST_F(SetBytes, ALiteralIsBuiltWhereTheCeilingWasMet)
{
    kt::SetAllocationCeiling(1);
    {
        const KT_StrSetValue phases("Liquid-Only\"Vapor-Only\"");
        const KT_IntSetValue stages("1\":3\"");
        const KT_IntSetValue many("1\":100000\"");  // 400 kB: no ceiling on bytes holds a literal
        XRValue sized = KT_StrSetValue("");
        sized += "A";
        EXPECT_EQ(Elements(phases), (Names{"Liquid-Only", "Vapor-Only"}));
        EXPECT_EQ(Elements(stages), (Names{"1", "2", "3"}));
        EXPECT_EQ(many.SetSize(), 100000);
        EXPECT_TRUE(sized.Oversized());
        EXPECT_FALSE(kt::CeilingLifted());
    }
}

// A model's constant set, a function's static built on first need, is held alike by every run
// after the one that built it: none is charged for it, neither as it is built nor after, nor for
// the index its lookups go through. A copy of it is the copy's own.
TEST_F(SetBytes, AConstantIsChargedToNoRun)
{
    kt::ResetAllocationPeak();
    const long long peak = kt::GetAllocStats().peakBytes;
    {
        const kt::ConstantSet<KT_StrSetValue> phases("Vapor-Liquid-FreeWater\"Vapor-Liquid-Liquid\"");
        const kt::ConstantSet<KT_IntSetValue> stages("1\":3000\"");
        // Indexed at its first lookup, and as it is built.
        const kt::ConstantSet<KT_StrSetValue> indexed("A\"B\"C\"D\"E\"F\"G\"H\"");
        const kt::ConstantSet<KT_StrSetValue> grown("A\"B\"C\"D\"E\"F\"G\"H\"I\"J\"K\"L\"");
        EXPECT_EQ(Elements(phases), (Names{"Vapor-Liquid-FreeWater", "Vapor-Liquid-Liquid"}));
        EXPECT_EQ(stages.SetSize(), 3000);
        EXPECT_EQ(kt::GetAllocStats().setBytes, base);
        EXPECT_EQ(kt::GetAllocStats().peakBytes, peak);

        const XRValue copy = phases;
        EXPECT_GT(copy.ElementBytes(), 0);
        EXPECT_EQ(kt::GetAllocStats().setBytes - base, copy.ElementBytes());
        EXPECT_TRUE(indexed >= "h");
        EXPECT_FALSE(indexed >= "I");
        EXPECT_TRUE(grown >= "l");
        EXPECT_EQ(kt::GetAllocStats().setBytes - base, copy.ElementBytes());
    }
}

TEST_F(SetBytes, WhatTheElementsHoldLeavesTheAllocatorLessRoomUntilTheyGo)
{
    {
        const KT_IntSetValue many(1, 100000);
        EXPECT_GE(kt::GetAllocStats().setBytes - base, 400000);
        EXPECT_EQ(kt::GetAllocStats().setBytes - base, many.ElementBytes());
        // A block that fits beside the blocks alone does not beside the set's elements.
        kt::SetAllocationCeiling(kt::GetAllocStats().liveBytes + (kt::GetAllocStats().live + 1) * kt::kBlockBookkeeping +
                                 kt::JournalBytes() + 1000);
        void* block = MyAllocate(100);
        EXPECT_EQ(block, nullptr);
        MyFree(block);
        kt::SetAllocationCeiling(0);

        // A set given to an item is held once by the item; the journal's copy is the journal's.
        KT_Container owner;
        KT_INTEGERSET stages;
        stages.SetIdentity(&owner, "STAGES", nullptr, 0);
        const long long journal = kt::JournalBytes();
        KT_Value given(many, 7, 5, 2);
        ASSERT_EQ(stages.Assign(&given), KT_ASSIGN_OK);
        EXPECT_GE(kt::JournalBytes() - journal, 400000);
        EXPECT_EQ(kt::GetAllocStats().setBytes - base,
                  many.ElementBytes() + given.value.ElementBytes() + stages.Raw().ElementBytes());
        // A value cleared keeps its room for the next run, as a union a model holds in a static
        // does; what the journal dropped with its copy is no longer counted either way.
        XRValue kept = many;
        kept.Clear(0);
        kt::ClearJournal();
        EXPECT_EQ(kt::GetAllocStats().setBytes - base,
                  many.ElementBytes() + given.value.ElementBytes() + stages.Raw().ElementBytes() + kept.ElementBytes());
    }
}

TEST_F(SetBytes, ASetRefusedForItsBytesIsJournalledWhereItIsGiven)
{
    KT_Container owner;
    KT_INTEGERSET stages;
    stages.SetIdentity(&owner, "STAGES", nullptr, 0);
    {
        KT_Value few(KT_IntSetValue(1, 3), 7, 5, 1);
        ASSERT_EQ(stages.Assign(&few), KT_ASSIGN_OK);
    }
    kt::ClearJournal();
    Leave(64 * 1024);
    KT_Value tooMany(KT_IntSetValue(1, 100000), 7, 5, 2);
    ASSERT_TRUE(tooMany.value.PastBytes());
    // An assignment, an index set and the harness's own value alike.
    EXPECT_EQ(stages.Assign(&tooMany), KT_ASSIGN_REFUSED);
    owner.InitialiseInternalIndexSet(stages, &tooMany, 0);
    stages.SetRaw(tooMany.value);
    EXPECT_EQ(Refusals(&stages), 3u);
    const std::string& text = kt::GetJournal().events.front().text;
    EXPECT_EQ(text.rfind("STAGES := set of 100000 elements not made: allocation failed (100000 of them past " +
                             std::to_string(kt::AllocationCeiling()) + " live bytes, needing 400000 with ",
                         0),
              0u)
        << text;
    EXPECT_EQ(CountEvents(kt::Event::Assign), 0u);
    EXPECT_EQ(stages.Raw().SetSize(), 3);

    // A value that fits while the item's own copy of it does not is refused all the same, before
    // the assignment is told.
    kt::SetAllocationCeiling(0);
    kt::ClearJournal();
    KT_Value fits(KT_IntSetValue(1, 20000), 7, 5, 3);
    Leave(60 * 1024);
    EXPECT_EQ(stages.Assign(&fits), KT_ASSIGN_REFUSED);
    EXPECT_EQ(Refusals(&stages), 1u);
    EXPECT_EQ(CountEvents(kt::Event::Assign), 0u);
    EXPECT_EQ(stages.Raw().SetSize(), 3);

    // With no room for it, the range the set holds already is given again as it stands (a model
    // builds its index sets anew on every run of its assignments); any other is refused.
    kt::SetAllocationCeiling(0);
    {
        KT_Value held(KT_IntSetValue(1, 2000), 7, 5, 4);
        ASSERT_EQ(stages.Assign(&held), KT_ASSIGN_OK);
    }
    kt::ClearJournal();
    Leave(4096);
    KT_Value again(KT_IntSetValue(1, 2000), 7, 5, 5), other(KT_IntSetValue(2, 2001), 7, 5, 6);
    ASSERT_TRUE(again.value.PastBytes());
    EXPECT_EQ(stages.Assign(&other), KT_ASSIGN_REFUSED);
    EXPECT_EQ(Refusals(&stages), 1u);
    EXPECT_EQ(stages.Assign(&again), KT_ASSIGN_OK);
    owner.InitialiseInternalIndexSet(stages, &again, 0);
    EXPECT_EQ(Refusals(&stages), 1u);
    EXPECT_EQ(stages.Raw().SetSize(), 2000);
    EXPECT_EQ(stages.Raw().Integer(0), 1);
}

}  // namespace
