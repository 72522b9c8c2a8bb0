// A text assigned to a component list names a list of the simulation; a string option's valid
// values can be assigned through VALID().
#include "kt_base.h"
#include "kt_globals.h"
#include "kt_journal.h"
#include "kt_runtime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

void AssignText(KT_VarParamProp& target, const char* text)
{
    KT_Value v(text, 7, 5, 1);
    target.Assign(&v);
}

int Count(const XRValue& set) { return set.SetSize(); }

struct NamedCase {
    const char* what;
    const char* name;
    int components;  // of the list so named
};

class NamedComponentList : public ::testing::TestWithParam<NamedCase> {
protected:
    void SetUp() override
    {
        kt::ResetGlobals();
        kt::RegisterComponentList("NC1", KT_StrSetValue("COAL\"ASHES\""));
        kt::RegisterComponentList("CI1", KT_StrSetValue(nullptr));
    }
    void TearDown() override { kt::ResetGlobals(); }
};

TEST_P(NamedComponentList, TakesTheComponentsOfTheListItNames)
{
    const NamedCase& c = GetParam();
    KT_COMPONENTLISTNAME list;
    AssignText(list, c.name);
    EXPECT_EQ(std::string(list.ListName()), c.name) << c.what;
    EXPECT_EQ(Count(list.v()), c.components) << c.what;
    // Not a one-element set holding the name itself.
    EXPECT_FALSE(list.v() >= c.name) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Lists, NamedComponentList,
                         ::testing::Values(NamedCase{"known, two components", "NC1", 2},
                                           NamedCase{"known, empty", "CI1", 0},
                                           NamedCase{"unknown", "NC9", 0}),
                         [](const ::testing::TestParamInfo<NamedCase>& i) { return std::string(i.param.name); });

TEST(NamedComponentList, AListGivenComponentsHasNoNameAndTheRegistryEndsWithTheSimulation)
{
    kt::ResetGlobals();
    kt::RegisterComponentList("NC1", KT_StrSetValue("COAL\""));
    KT_COMPONENTLISTNAME list;
    AssignText(list, "NC1");
    list.SetRaw(KT_StrSetValue("A\"B\"C\""));
    EXPECT_STREQ(list.ListName(), "");
    EXPECT_EQ(Count(list.v()), 3);
    ASSERT_NE(kt::FindComponentList("NC1"), nullptr);
    kt::ResetGlobals();
    EXPECT_EQ(kt::FindComponentList("NC1"), nullptr);
}

// Lists that follow one host leave it in any order, as the arrays holding them are freed or
// rebuilt: the host's later value reaches exactly those still following it, and neither a list
// gone nor a copy's links are ever touched again (the sanitizers see to that).
TEST(FollowingComponentList, HostReachesThoseStillFollowingWhateverOrderTheOthersLeftIn)
{
    constexpr int kLists = 600;
    const struct {
        const char* what;
        bool (*leaves)(int i);
    } cases[] = {
        {"last first", [](int i) { return i >= kLists / 3; }},
        {"first first", [](int i) { return i < 2 * kLists / 3; }},
        {"every other", [](int i) { return i % 2 == 0; }},
        {"all but one in the middle", [](int i) { return i != kLists / 2; }},
        {"all", [](int) { return true; }},
    };
    for (const auto& c : cases) {
        KT_COMPONENTLISTNAME host;
        std::vector<std::unique_ptr<KT_COMPONENTLISTNAME>> lists;
        for (int i = 0; i < kLists; ++i) {
            lists.push_back(std::make_unique<KT_COMPONENTLISTNAME>());
            lists.back()->Follow(&host);
        }
        host.SetRaw(KT_StrSetValue("A\""));
        // Leaving back to front for "last first", front to back otherwise.
        const bool backwards = c.what[0] == 'l';
        for (int k = 0; k < kLists; ++k) {
            const int i = backwards ? kLists - 1 - k : k;
            if (c.leaves(i)) lists[i].reset();
        }
        host.SetRaw(KT_StrSetValue("A\"B\"C\""));
        for (int i = 0; i < kLists; ++i)
            if (lists[i]) ASSERT_EQ(Count(lists[i]->v()), 3) << c.what << ": list " << i;
        // Those left can still leave and come back.
        for (auto& l : lists)
            if (l) l->Follow(nullptr);
        for (auto& l : lists)
            if (l) l->Follow(&host);
        host.SetRaw(KT_StrSetValue("D\""));
        for (int i = 0; i < kLists; ++i)
            if (lists[i]) ASSERT_EQ(Count(lists[i]->v()), 1) << c.what << ": list " << i;
    }

    // A copy takes the value, not the place: freeing it leaves the original and its own
    // followers as they were.
    KT_COMPONENTLISTNAME host, list;
    auto child = std::make_unique<KT_COMPONENTLISTNAME>();
    list.Follow(&host);
    child->Follow(&list);
    host.SetRaw(KT_StrSetValue("A\"B\""));
    {
        auto copy = std::make_unique<KT_COMPONENTLISTNAME>();
        *copy = list;
        EXPECT_EQ(Count(copy->v()), 2);
        KT_COMPONENTLISTNAME made(list);
        EXPECT_EQ(Count(made.v()), 2);
    }
    child.reset();
    host.SetRaw(KT_StrSetValue("A\""));
    EXPECT_EQ(Count(list.v()), 1);
}

TEST(StringOptionValid, StartsFromTheTypesValuesAndTakesAnAssignedSet)
{
    KT_YESNOHIDE option(true);
    EXPECT_EQ(Count(option.KT_VALIDValue()), 3);
    KT_Value v(KT_StrSetValue("No\"Yes\""), 7, 5, 149);
    EXPECT_EQ(option.VALID().Assign(&v), KT_ASSIGN_OK);
    EXPECT_EQ(Count(option.KT_VALIDValue()), 2);
    EXPECT_EQ(&option.VALID(), &option.VALID());
    EXPECT_EQ(option.FindProperty("valid"), &option.VALID());
    // A string parameter without valid values of its type starts empty; so does a component
    // name, whose valid values are the component set a model assigns.
    KT_STRINGPARAMETER plain(true);
    EXPECT_EQ(Count(plain.VALID().v()), 0);
    KT_COMPONENTS name(true);
    EXPECT_EQ(Count(name.VALID().v()), 0);
    EXPECT_STREQ(name.v(), "");
    KT_Value comps(KT_StrSetValue("A\"B\""), 7, 5, 10);
    EXPECT_EQ(name.VALID().Assign(&comps), KT_ASSIGN_OK);
    EXPECT_EQ(Count(name.KT_VALIDValue()), 2);
}

// A text given to a string set is the one-element set; the empty text is no element at all.
TEST(StringSetFromText, OneElementOrNone)
{
    const struct {
        const char* text;
        int count;
    } cases[] = {{"S1", 1}, {"", 0}};
    for (const auto& c : cases) {
        KT_STRINGSET set(true);
        KT_Value v(c.text, 7, 5, 44);
        EXPECT_EQ(set.Assign(&v), KT_ASSIGN_OK);
        EXPECT_EQ(Count(set.v()), c.count) << '"' << c.text << '"';
    }
}

// A list's options are sets: one it was not given is the empty set, a single value given is the
// set of that one element, and a list that follows another reads the options given there.
TEST(ComponentListOptions, AreSetsAndFollowTheListTheyFollow)
{
    KT_COMPONENTLISTNAME host, list;
    list.Follow(&host);
    const KT_SetValue& absent = list.Options()("KBASE")->v();
    EXPECT_EQ(absent.ValueType(), XRValue::TSet);
    EXPECT_EQ(Count(absent), 0);
    EXPECT_EQ(absent, KT_SetValue(8));
    host.Options().Set("Chemistry", XRValue("C1"));
    host.Options().Set("POLY-ATT", KT_StrSetValue("ZMOM\"SFLOW\""));
    const KT_SetValue& chemistry = list.Options()("CHEMISTRY")->v();
    EXPECT_TRUE(chemistry.IsStringSet());
    ASSERT_EQ(Count(chemistry), 1);
    EXPECT_STREQ(chemistry.String(0), "C1");
    EXPECT_EQ(Count(list.Options()("poly-att")->v()), 2);
    // Its own option hides its host's.
    list.Options().Set("CHEMISTRY", KT_StrSetValue("C2\""));
    EXPECT_STREQ(list.Options()("CHEMISTRY")->v().String(0), "C2");
    EXPECT_STREQ(host.Options()("CHEMISTRY")->v().String(0), "C1");
    list.Follow(nullptr);
}

}  // namespace

