// Global references: the table of globals, one simulation-wide object per name, and the
// default assignments with their ordinals.
#include "kt_base.h"
#include "kt_generated.h"
#include "template_fixture.h"

#include <algorithm>
#include <cctype>
#include <map>

// Checks the list of simulation-wide globals and the references that reach them by name. The
// entries of globals.def are expanded into a table of names, type spellings and spec codes, which
// the table tests hold against an expected order and an expected type list. The reference tests
// bind references either through this probe model or by AddProperty, then compare object
// addresses, journal events and live allocation counts. The global registry, the journal, the
// current model and the phase are shared state, so a test clears the journal right before the step
// whose events it reads.
class KT_GLOBALPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_GLOBALPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "globalprobe.def"
#include "kt_class_body.inc"
};

// The class, base and item list must match those given to the class body above, or the members
// defined here would not be the ones declared there.
#define KT_CLASS KT_GLOBALPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "globalprobe.def"
#define KT_TYPE_ID "Model GLOBALPROBE\tV7.2"
#include "declaring_class.inc"

namespace {

using tpl::Events;

// ---- the table ---------------------------------------------------------------------------

struct GlobalRow {
    std::string name;
    // The spelling used in globals.def, not a resolved type: the tests compare it as text.
    std::string type;
    // Zero for an entry written without a spec code.
    int spec;
};

// Both macro forms yield a row, and the default and description are dropped. Rows keep the order
// of globals.def, which lets Position stand for declaration order.
const GlobalRow kGlobals[] = {
#define KT_GLOBAL_DEF(NAME, TYPE, DEFAULT, DESC) {#NAME, #TYPE, 0},
#define KT_GLOBAL_DEF_SPEC(NAME, TYPE, DEFAULT, DESC, SPEC) {#NAME, #TYPE, SPEC},
#include "globals.def"
#undef KT_GLOBAL_DEF
#undef KT_GLOBAL_DEF_SPEC
};

// Declaration order: character by character in lower case, so digits sort before the
// underscore, the underscore before letters, and a name before every longer name it begins.
bool DeclaredBefore(const std::string& a, const std::string& b)
{
    // Lower-casing decides where the underscore falls: P_MIN sorts before PI because '_' (95) is
    // below 'i' (105), while against 'I' (73) it would sort after. The casts keep tolower defined
    // for negative char values.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Gives the row index, or the table size for a name that is not there, so a caller has to compare
// the result with the size before trusting an order.
size_t Position(const std::string& name)
{
    for (size_t i = 0; i < std::size(kGlobals); ++i)
        if (kGlobals[i].name == name) return i;
    return std::size(kGlobals);
}

TEST(GlobalsTable, OneHundredAndThreeInDeclarationOrder)
{
    ASSERT_EQ(std::size(kGlobals), 103u);
    EXPECT_EQ(kGlobals[0].name, "QNVERSION");
    // Starts at 2 because QNVERSION stands first outside the sorted order. The comparison is
    // strict, so two equal neighbours fail as well, and sorted neighbours imply a sorted whole.
    for (size_t i = 2; i < std::size(kGlobals); ++i)
        EXPECT_TRUE(DeclaredBefore(kGlobals[i - 1].name, kGlobals[i].name))
            << kGlobals[i - 1].name << " before " << kGlobals[i].name;
    // Pairs in which another ordering would give another answer: UCF13 comes before UCF2 since '1'
    // is below '2', though 13 is the larger number.
    const struct {
        const char* first;
        const char* second;
    } pairs[] = {{"DEL_PL", "DELTA_T"}, {"P_MIN", "PI"},        {"T_MIN", "TAMB"},
                 {"UCF13", "UCF2"},     {"BAR_TO_N_M2", "BARM3_TO_GJ"}, {"N_M2_TO_BAR", "NINTERVALSCI"}};
    for (const auto& p : pairs) {
        // A missing second name would have position 103, and then the check below would pass for
        // whatever first name is found.
        ASSERT_LT(Position(p.second), std::size(kGlobals)) << p.second;
        EXPECT_LT(Position(p.first), Position(p.second)) << p.first << " before " << p.second;
    }
}

TEST(GlobalsTable, TypesAndSpecCodes)
{
    // Every global not listed here is a KT_REALPARAMETER.
    const std::map<std::string, std::vector<std::string>> byType = {
        {"KT_STRINGSET",
         {"ATTSET", "CATATTSET", "CATSITEATTSET", "CAUSR1COMPS", "CAUSR2COMPS", "CAUSR3COMPS", "CAUSR4COMPS",
          "CAUSR5COMPS", "CAUSRACOMPS", "CAUSRATTS", "CAUSRBCOMPS", "CAUSRCCOMPS", "CAUSRDCOMPS", "CAUSRECOMPS",
          "GENANALATTS", "GENANALCOMPS", "PROXANALATTS", "PROXANALCOMPS", "SEGATTSET", "SITEATTSET", "SITESEGATTSET",
          "STRAVAIL", "STREAMCLASSSET", "SULFANALATTS", "SULFANALCOMPS", "ULTANALATTS", "ULTANALCOMPS"}},
        {"KT_INTEGERPARAMETER", {"NINTERVALSCI", "NINTERVALSNC", "NPTSMWD", "UPPER"}},
        {"KT_LOGICALPARAMETER", {"GLOBALPDRIVEN", "GLOBALRFLOW"}},
        {"KT_STRINGPARAMETER", {"QNVERSION", "WATERID"}},
        {"KT_YESNO", {"GLOBALLIQHEAD"}},
        {"KT_ONOFF", {"DISTRIBUTION"}},
        {"KT_COMPONENTS", {"GLOBALSTREAMCLASS"}},
        {"KT_TIMESCALERPARAMETER", {"GLOBALTIMESCALER"}},
        {"KT_TEMPERATURE", {"TAMB"}},
        {"KT_NOTYPE", {"GLOBALMAX_SITES"}},
    };
    // Turned round to look up by name. A name listed under two types would collapse into one entry
    // and show in the count of 41 below.
    std::map<std::string, std::string> expected;
    for (const auto& [type, names] : byType)
        for (const auto& n : names) expected[n] = type;
    EXPECT_EQ(expected.size(), 41u);
    int reals = 0;
    for (const GlobalRow& g : kGlobals) {
        auto it = expected.find(g.name);
        const std::string type = it == expected.end() ? "KT_REALPARAMETER" : it->second;
        EXPECT_EQ(g.type, type) << g.name;
        // The comparison adds 0 or 1. With 41 exceptions among 103 globals, 62 must remain.
        reals += g.type == "KT_REALPARAMETER";
        const int spec = g.name == "TAMB" ? 4 : g.name == "GLOBALMAX_SITES" ? 1 : 0;
        EXPECT_EQ(g.spec, spec) << g.name;
    }
    EXPECT_EQ(reals, 62);
    // The loop above visits table rows only, so an expected name that the table lacks would go
    // unnoticed without this.
    for (const auto& [name, type] : expected) EXPECT_LT(Position(name), std::size(kGlobals)) << name;
}

// ---- references ------------------------------------------------------------------------

class GlobalRefs : public tpl::NoLeak {};

TEST_F(GlobalRefs, DefaultsInDeclarationOrderWithConsecutiveOrdinalsPerModel)
{
    KT_GLOBALPROBE a;
    KT_GLOBALPROBE b;
    // Two models' members reach one object, the same one the registry finds by name.
    EXPECT_EQ(&*a.TAMB, &*b.TAMB);
    EXPECT_EQ(&*a.TAMB, kt::FindGlobal("TAMB"));
    EXPECT_EQ(&*a.CAUSR1COMPS, &*b.CAUSR1COMPS);

    kt::ClearJournal();
    kt::SetPhase(kt::Phase::Assign);
    const struct {
        KT_GLOBALPROBE* model;
        // The higher level wins: a runs first at 5, so b at 2 cannot override it.
        int level;
        int context;
    } runs[] = {{&a, 5, 7}, {&b, 2, 9}};
    for (const auto& r : runs) {
        // The events are picked out by model further down, so the model has to be current before
        // its assignments run.
        kt::SetCurrentModel(r.model);
        r.model->ExecuteAssignments(r.level, r.context);
    }
    kt::SetPhase(kt::Phase::None);

    // TAMB takes its value and then its SPEC() code, so every later global is numbered one
    // higher than its position; the empty set still has an assignment of its own.
    const struct {
        int ordinal;
        const KT_Containable* target;
        KT_Value::Kind kind;
        XRValue value;
    } expected[] = {
        {1, &*a.CAUSR1COMPS, KT_Value::KSet, KT_StrSetValue(nullptr)},
        {2, &*a.T_MIN, KT_Value::KReal, XRValue(-214.0)},
        {3, &*a.TAMB, KT_Value::KReal, XRValue(10.0)},
        {4, &(*a.TAMB).SPEC(), KT_Value::KSpec, XRValue(KT_SpecType{4})},
        {5, &*a.TMOM_SCALE, KT_Value::KReal, XRValue(1000.0)},
        {6, &*a.UCF1, KT_Value::KReal, XRValue(3600.0)},
    };
    // The globals are shared: b's defaults, at the lower level, are refused after a's.
    for (const auto& r : runs) {
        // These point into the journal itself, so nothing may be journalled while they are in use.
        std::vector<const kt::Event*> got;
        for (const kt::Event& e : kt::GetJournal().events)
            if ((e.kind == kt::Event::Assign || e.kind == kt::Event::Refused) && e.model == r.model)
                got.push_back(&e);
        ASSERT_EQ(got.size(), std::size(expected)) << "level " << r.level;
        for (size_t i = 0; i < got.size(); ++i) {
            // For these events a is the ordinal, b the level and c the context, while extra()
            // carries the value and its kind.
            EXPECT_EQ(got[i]->a, expected[i].ordinal) << i;
            EXPECT_EQ(got[i]->obj, expected[i].target) << "ordinal " << expected[i].ordinal;
            EXPECT_EQ(got[i]->extra().d, expected[i].kind) << "ordinal " << expected[i].ordinal;
            EXPECT_TRUE(got[i]->extra().value == expected[i].value) << "ordinal " << expected[i].ordinal;
            EXPECT_EQ(got[i]->b, r.level) << "ordinal " << expected[i].ordinal;
            EXPECT_EQ(got[i]->c, r.context) << "ordinal " << expected[i].ordinal;
            // A refused assignment is journalled with the same ordinal, target and value as one
            // that took effect; the kind alone tells them apart.
            EXPECT_EQ(got[i]->kind, r.model == &a ? kt::Event::Assign : kt::Event::Refused) << expected[i].ordinal;
        }
    }
    EXPECT_EQ((*a.TAMB).SPEC().Raw(), XRValue(KT_SpecType{4}));
    // Read through b although a's run set it, since both reach the same object.
    EXPECT_EQ((*b.UCF1).Raw(), XRValue(3600.0));
}

// Counts the runtime's requests for a new global.
class CountingGlobal : public KT_Global<KT_YESNO> {
public:
    // Counts the request and leaves the making to the base class, so the override changes nothing
    // in what is created.
    KT_Type* NewDefaultGlobal() override
    {
        ++made;
        return KT_Global<KT_YESNO>::NewDefaultGlobal();
    }
    int made = 0;
};

TEST_F(GlobalRefs, OneObjectPerNameCreatedOnceForEveryReference)
{
    KT_GENERICMODEL first(false);
    KT_GENERICMODEL second(false);
    CountingGlobal a, b;
    a.AddProperty(&first, "GLOBALLIQHEAD", "Liquid outlet pressure includes hydrostatic head", 0, false);
    b.AddProperty(&second, "GlobalLiqHead", nullptr, 0, false);
    // The sum is checked, not which reference did the making. The second name differs from the
    // first in case only and must still find the existing object.
    EXPECT_EQ(a.made + b.made, 1);
    ASSERT_NE(kt::ptr(a), nullptr);
    EXPECT_EQ(&*a, &*b);
    EXPECT_EQ(&*a, kt::FindGlobal("globalliqhead"));
    EXPECT_STREQ((*a).Raw().String(), "No") << "built with the flag true: its defaults in force";
}

// A reference keeps what it found until the registry or a name changes: it must never hand out
// a global its name no longer finds.
TEST_F(GlobalRefs, AReferenceFindsWhatItsNameFindsAfterEveryChange)
{
    KT_GENERICMODEL owner(false);
    KT_Global<KT_YESNO> g, other;
    g.AddProperty(&owner, "GLOBALLIQHEAD", nullptr, 0, false);
    other.AddProperty(&owner, "GLOBALOTHER", nullptr, 0, false);
    KT_Type* head = kt::ptr(g);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(kt::ptr(other), head);
    EXPECT_EQ(kt::ptr(g), head);

    // Only the name changes here, without a new AddProperty, so the link found under the old name
    // has to be dropped at the next access.
    g.SetIdentity(&owner, "GlobalOther", nullptr, 0);
    EXPECT_EQ(kt::ptr(g), kt::ptr(other)) << "named anew";
    KT_Global<KT_YESNO> copy;
    copy.AddProperty(&owner, "GLOBALLIQHEAD", nullptr, 0, false);
    ASSERT_EQ(kt::ptr(copy), head);
    // Assignment must not carry over the other reference's link: copy still answers for
    // GLOBALLIQHEAD.
    copy = other;
    EXPECT_EQ(kt::ptr(copy), head) << "an assigned reference keeps its own name";

    kt::ResetGlobals();
    kt::ClearJournal();
    EXPECT_EQ(kt::ptr(g), nullptr) << "the registry emptied";
    EXPECT_FALSE(Events(kt::Event::Missing, &g).empty());
    // By now g is named GLOBALOTHER, so registering that name is what lets g link again.
    KT_Global<KT_YESNO> again;
    again.AddProperty(&owner, "GLOBALOTHER", nullptr, 0, false);
    ASSERT_NE(kt::ptr(again), nullptr);
    EXPECT_EQ(kt::ptr(g), kt::ptr(again)) << "registered again";
}

TEST_F(GlobalRefs, NewDefaultGlobalGivesANewObjectOfItsTypeOrNull)
{
    KT_Global<KT_YESNO> g;
    KT_Type* one = g.NewDefaultGlobal();
    KT_Type* two = g.NewDefaultGlobal();
    ASSERT_NE(dynamic_cast<KT_YESNO*>(one), nullptr);
    ASSERT_NE(dynamic_cast<KT_YESNO*>(two), nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(one->RefCount(), 0) << "a new object, not a reference";
    EXPECT_STREQ(one->Raw().String(), "No");
    // The caller owns what NewDefaultGlobal returns, as no reference was taken on it.
    delete one;
    delete two;

    long long before = Live();
    // Makes the next allocation fail. The live count must then be unchanged, so nothing half built
    // stays behind.
    kt::FailAllocationAfter(0);
    EXPECT_EQ(g.NewDefaultGlobal(), nullptr);
    EXPECT_EQ(Live(), before);

    // A global that could not be made leaves its reference unlinked, and says so.
    KT_GENERICMODEL owner(false);
    kt::ClearJournal();
    // Armed again for this step. The registration of later succeeds without disarming, so the
    // setting does not outlast the failure it causes.
    kt::FailAllocationAfter(0);
    g.AddProperty(&owner, "GLOBALLIQHEAD", nullptr, 0, false);
    EXPECT_EQ(kt::ptr(g), nullptr);
    EXPECT_FALSE(Events(kt::Event::Missing, &g).empty());
    KT_Global<KT_YESNO> later;
    later.AddProperty(&owner, "GLOBALLIQHEAD", nullptr, 0, false);
    EXPECT_NE(kt::ptr(later), nullptr);
    // The reference left unlinked by the failure finds the global by name once another reference
    // has had it made.
    EXPECT_EQ(kt::ptr(g), kt::ptr(later));
}

}  // namespace
