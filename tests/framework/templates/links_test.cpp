// External references and virtual slots: resolution through enclosing models, renames and the
// synthetic block of a model run alone; default objects of slots; the type names both report.
#include "inletmixer.h"
#include "inletmixerfwd.h"
#include "kt_base.h"
#include "kt_generated.h"
#include "template_fixture.h"

#include <type_traits>

// ---- three levels: TOP holds MID, MID holds LEAF and an array of them -------------------

class KT_LEAFPROBE : public KT_GENERICMODEL {
// The tests use its X, W, ZA and ZB as external references, so a leaf has to find all four outside
// itself.
#define KT_CLASS KT_LEAFPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "leafprobe.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_LEAFPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "leafprobe.def"
// The WrapperTypeNames test spells out this same text, tab included, so the two must change
// together.
#define KT_TYPE_ID "Model LEAFPROBE\tV7.2"
#include "declaring_class.inc"

// The middle level: its own X is again an external, its ZA is a real array over the component
// list, and it has no W, which is what sends a leaf's unmapped W to the synthetic block.
class KT_MIDPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_MIDPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "midprobe.def"
#include "kt_class_body.inc"
};

// Unlike the other two probes, this one takes kt_class_impl.inc, and its section methods are
// written out below.
#define KT_CLASS KT_MIDPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "midprobe.def"
#define KT_TYPE_ID "Model MIDPROBE\tV7.2"
#include "kt_class_impl.inc"

// Nothing is assigned here, so a test has to fill the index sets itself before it calls SetDims.
void KT_MIDPROBE::IndexSets(kt::Assigner&, int) {}
void KT_MIDPROBE::Assignments(kt::Assigner&) {}
template <class P>
void KT_MIDPROBE::EquationSection(P&)
{
}

// The outermost level, whose X is a real parameter: the chains of externals through MID end there.
class KT_TOPPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_TOPPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "topprobe.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_TOPPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "topprobe.def"
#define KT_TYPE_ID "Model TOPPROBE\tV7.2"
#include "declaring_class.inc"

namespace {

using tpl::DeclaredBy;
using tpl::Events;
using Names = std::vector<std::string>;

// Several tests count events or list synthetic properties without clearing anything first, so they
// rely on starting with an empty journal and an empty synthetic block.
class Links : public tpl::NoLeak {};

// ---- external references -------------------------------------------------------------

TEST_F(Links, ExternalResolvesThroughChainsAndRenameLists)
{
    // The list form: each name ended by a zero byte, the list by an empty name.
    const struct {
        const char* what;
        const char* map;  // given to the renamed model, or null
        bool onArray;     // the map goes to MID's array rather than to its plain member
        // Picks the members by function, since the models are built afresh for each case and no
        // address exists when the table is made.
        KT_External<KT_REALPARAMETER>& (*ref)(KT_TOPPROBE&);
        KT_REALPARAMETER& (*target)(KT_TOPPROBE&);
        // The journal's form of the map, each pair as from>to with commas between, or null where
        // no map is given.
        const char* journalled;
    } cases[] = {
        {"MID's own external, one level up", nullptr, false, [](KT_TOPPROBE& t) -> auto& { return t.MID.X; },
         [](KT_TOPPROBE& t) -> auto& { return t.X; }, nullptr},
        {"LEAF's external names MID's external, which goes on to TOP", nullptr, false,
         [](KT_TOPPROBE& t) -> auto& { return t.MID.LEAF.X; }, [](KT_TOPPROBE& t) -> auto& { return t.X; }, nullptr},
        {"LEAF's W renamed to MID's X, then up the chain", "W\0X\0", false,
         [](KT_TOPPROBE& t) -> auto& { return t.MID.LEAF.W; }, [](KT_TOPPROBE& t) -> auto& { return t.X; }, "W>X"},
        {"the pair that names the reference counts, not the first", "Q\0Y\0W\0X\0", false,
         [](KT_TOPPROBE& t) -> auto& { return t.MID.LEAF.W; }, [](KT_TOPPROBE& t) -> auto& { return t.X; },
         "Q>Y,W>X"},
        {"an unnamed reference keeps its own name under a map", "W\0X\0", false,
         [](KT_TOPPROBE& t) -> auto& { return t.MID.LEAF.X; }, [](KT_TOPPROBE& t) -> auto& { return t.X; }, "W>X"},
        {"an element's reference, renamed by its array's map", "W\0X\0", true,
         [](KT_TOPPROBE& t) -> auto& { return (*t.MID.LEAVES)(2).W; }, [](KT_TOPPROBE& t) -> auto& { return t.X; },
         "W>X"},
        {"an element's reference without a map", nullptr, true,
         [](KT_TOPPROBE& t) -> auto& { return (*t.MID.LEAVES)(1).X; }, [](KT_TOPPROBE& t) -> auto& { return t.X; },
         nullptr},
    };
    for (const auto& c : cases) {
        kt::ClearJournal();
        {
            // A new tree for each case, so that a map given in one case cannot rename references
            // in the next.
            KT_TOPPROBE top;
            // SetDims sizes LEAVES from this set, so the set comes first. With 1 and 2 in it, the
            // elements (1) and (2) used by the cases exist.
            top.MID.KT_LEAVES_SET1.SetRaw(KT_IntSetValue(1, 2));
            top.MID.SetDims();
            // The cast gives both branches of the conditional one common type; the array and the
            // model are unrelated otherwise.
            KT_Containable& renamed = c.onArray ? static_cast<KT_Containable&>(top.MID.LEAVES) : top.MID.LEAF;
            if (c.map) renamed.ExternalsMap(c.map);
            KT_External<KT_REALPARAMETER>& ref = c.ref(top);
            // With the map Q>Y, W>X the leaf's W is looked up as X in MID. That X is an external
            // too, so the search goes on and ends at TOP's X.
            EXPECT_EQ(&*ref, &c.target(top)) << c.what;
            EXPECT_EQ(kt::ptr(ref), &c.target(top)) << c.what;
            // Binding to a synthetic property is journalled as a note, so no notes means that the
            // real chain was followed.
            EXPECT_TRUE(Events(kt::Event::Note).empty()) << c.what << ": nothing synthetic";
            if (c.journalled) {
                auto maps = Events(kt::Event::ExternalsMap, &renamed);
                ASSERT_EQ(maps.size(), 1u) << c.what;
                EXPECT_EQ(maps[0]->text, c.journalled) << c.what;
            }
        }
    }
}

TEST_F(Links, ExternalOverAnArrayDereferencesToThatArray)
{
    KT_MIDPROBE mid;
    mid.ComponentList().SetRaw(KT_StrSetValue("A\"B\""));
    mid.SetDims();
    // The declared type is part of the check: dereferencing has to give the array itself, not a
    // wrapper or a copy.
    KT_ARRAY_S<KT_MOLEFRACTION, KT_MOLEFRACTION>& linked = *mid.LEAF.ZA;
    EXPECT_EQ(&linked, &mid.ZA);
    EXPECT_EQ(&linked.v(), &mid.ZA);
    // The component was given as B, so the lookup of b also shows that index case is ignored.
    EXPECT_EQ(&(*mid.LEAF.ZA)("b"), &mid.ZA("B"));
}

TEST_F(Links, ModelRunAloneGetsOneSyntheticPropertyPerReference)
{
    KT_MIDPROBE mid;  // enclosed by nothing
    KT_REALPARAMETER* x = &*mid.X;
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(&*mid.X, x) << "the same property on every access";
    auto notes = Events(kt::Event::Note);
    // Two accesses have been made by now, but only the first one binds and leaves a note.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->obj, &mid.X);
    EXPECT_NE(notes[0]->text.find("synthetic"), std::string::npos);

    // An enclosing model that lacks the name sends the reference to the synthetic block too.
    KT_REALPARAMETER* w = &*mid.LEAF.W;
    EXPECT_NE(w, x);
    EXPECT_EQ(Events(kt::Event::Note).size(), 2u);
    // A component array reference gets an array over the referring model's component list, so
    // that each of its components finds an element.
    KT_LEAFPROBE alone;
    // The component list must be filled before the first access to ZA, because the synthetic array
    // takes its elements from it when it is made.
    alone.ComponentList().SetRaw(KT_StrSetValue("A\"B\""));
    auto& synthetic = *alone.ZA;
    EXPECT_EQ(synthetic.DimensionCount(), 1);
    EXPECT_EQ(synthetic.ElementCount(), 2);
    EXPECT_NE(kt::at(alone.ZA, "b"), nullptr);
    EXPECT_EQ(&*alone.ZA, &synthetic);
    std::vector<std::string> made;
    // The callback is a plain function pointer and cannot capture, so the vector travels through
    // the context pointer.
    kt::ForEachSynthetic([](const char* name, KT_Type*, void* ctx) { static_cast<std::vector<std::string>*>(ctx)->push_back(name); },
                         &made);
    // The order is that of creation. X appears once although it was accessed several times.
    EXPECT_EQ(made, (Names{"X", "W", "ZA"}));
}

// A property of the name declared in the enclosing block takes the reference over from the
// synthetic block, and gives it back as it goes.
TEST_F(Links, ExternalFollowsTheEnclosingBlockAsItChanges)
{
    KT_MIDPROBE mid;
    KT_REALPARAMETER* synthetic = &*mid.LEAF.W;
    ASSERT_NE(synthetic, nullptr);
    {
        KT_REALPARAMETER w;
        // Adding w under the model's block makes it visible to the leaf, which asks its enclosing
        // block first.
        w.AddProperty(&mid, "W", nullptr, 0, false);
        EXPECT_EQ(&*mid.LEAF.W, &w);
        // Asked a second time to show that the new link holds and does not fall back to the
        // synthetic property.
        EXPECT_EQ(&*mid.LEAF.W, &w);
    }
    // The parameter w is destroyed at the end of the block above, so the reference must have let
    // go of its address and returned to the synthetic property made earlier.
    EXPECT_EQ(&*mid.LEAF.W, synthetic);
    EXPECT_EQ(Events(kt::Event::Note).size(), 1u) << "the synthetic property is made once";
}

// A reference asked again links where it names now: a map or a new name of its own sends it to
// another synthetic property, and an emptied block makes its property anew.
TEST_F(Links, SyntheticLinkFollowsWhatTheReferenceNamesNow)
{
    const struct {
        const char* what;
        void (*change)(KT_MIDPROBE&);
        // The name under which the synthetic property is expected after the change.
        const char* bound;
    } cases[] = {
        {"a map renames it", [](KT_MIDPROBE& m) { m.ExternalsMap("X\0V\0"); }, "V"},
        {"named anew", [](KT_MIDPROBE& m) { m.X.SetIdentity(&m, "U", nullptr, 0); }, "U"},
        {"the block emptied", [](KT_MIDPROBE&) { kt::ResetGlobals(); }, "X"},
    };
    for (const auto& c : cases) {
        KT_MIDPROBE mid;
        KT_REALPARAMETER* first = &*mid.X;
        ASSERT_NE(first, nullptr) << c.what;
        EXPECT_EQ(&*mid.X, first) << c.what;
        // Taken after the first binding and compared relatively, since the journal is not cleared
        // between cases.
        const size_t notes = Events(kt::Event::Note).size();
        c.change(mid);
        KT_REALPARAMETER* now = &*mid.X;
        ASSERT_NE(now, nullptr) << c.what;
        auto after = Events(kt::Event::Note);
        ASSERT_EQ(after.size(), notes + 1) << c.what << ": bound anew, once";
        // The text carries the reference's own name and the name it was bound under. A map leaves
        // the first alone, giving X bound to V, while a new identity changes both to U.
        EXPECT_EQ(after.back()->text, std::string("external ") + mid.X.Name() + " bound to synthetic " + c.bound) << c.what;
        EXPECT_EQ(&*mid.X, now) << c.what;
        std::vector<std::string> made;
        kt::ForEachSynthetic([](const char* name, KT_Type*, void* ctx) { static_cast<std::vector<std::string>*>(ctx)->push_back(name); },
                             &made);
        // Only the last one is compared, as properties made earlier may still be listed before it.
        EXPECT_EQ(made.back(), c.bound) << c.what;
    }
}

// What a model run alone looks up in the synthetic block is there: each array there makes an
// element at its first lookup and journals it once, whatever its indices; the model's own
// arrays stay strict.
TEST_F(Links, SyntheticArraysMakeEachElementAtItsFirstLookup)
{
    // This model's own ZA serves as the strict counterpart to the synthetic arrays of the leaf
    // below.
    KT_MIDPROBE mid;
    mid.ComponentList().SetRaw(KT_StrSetValue("A\"B\""));
    mid.SetDims();
    KT_LEAFPROBE alone;
    alone.ComponentList().SetRaw(KT_StrSetValue("A\"B\""));
    // Cleared after the set-up, so the counts below cover lookups only.
    kt::ClearJournal();
    // Counts the notes about elements made on demand. Notes about binding a reference lack this
    // phrase and are left out.
    auto created = [] {
        int n = 0;
        for (const kt::Event* e : Events(kt::Event::Note))
            n += e->text.find("created at its first lookup") != std::string::npos;
        return n;
    };

    // Component-sized, with what else is looked up added once.
    KT_MOLEFRACTION* c = kt::at(alone.ZA, "C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(kt::at(alone.ZA, "c"), c);
    // A and B from the component list, plus the C just asked for.
    EXPECT_EQ((*alone.ZA).ElementCount(), 3);
    EXPECT_EQ(created(), 1);
    // Two indices: nothing is there until asked for, then each combination once.
    KT_REALPARAMETER* seg = kt::at(alone.ZB, "SEG1", "SFLOW");
    ASSERT_NE(seg, nullptr);
    // A value is stored so that the later lookup in lower case can be shown to reach the same
    // element, not merely an equal one.
    seg->SetRaw(XRValue(2.5));
    EXPECT_NE(kt::at(alone.ZB, "SEG1", "ZMOM"), seg);
    EXPECT_EQ(kt::at(alone.ZB, "seg1", "sflow"), seg);
    EXPECT_EQ(seg->v(), 2.5);
    EXPECT_EQ((*alone.ZB).ElementCount(), 2);
    // One from ZA and two from ZB; the repeated lookups added none.
    EXPECT_EQ(created(), 3);
    EXPECT_TRUE(Events(kt::Event::Missing).empty());
    // A lookup of another number of indices is no element of it.
    KT_Index one;
    // The index is filled in by hand so that the lookup can be given one index where ZB has been
    // used with two.
    one.isString = true;
    one.s = "SEG1";
    EXPECT_EQ((*alone.ZB).FindIndexed(&one, 1), nullptr);
    EXPECT_EQ(Events(kt::Event::Missing).size(), 1u);

    // The model's own array is strict: a miss is journalled, nothing is made.
    EXPECT_EQ(kt::at(mid.ZA, "C"), nullptr);
    EXPECT_EQ(mid.ZA.ElementCount(), 2);
    // One for the wrong number of indices and one for this strict miss.
    EXPECT_EQ(Events(kt::Event::Missing).size(), 2u);

    // The size ceiling holds one element at a time: past it, the lookup is refused as an allocation.
    kt::SetSizeCeiling(2);
    EXPECT_EQ(kt::at(alone.ZB, "SEG2", "SFLOW"), nullptr);
    // Zero lifts the ceiling again, as the last lookup of this test needs.
    kt::SetSizeCeiling(0);
    auto missing = Events(kt::Event::Missing);
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_NE(missing.back()->text.find("allocation failed"), std::string::npos) << missing.back()->text;
    // The same lookup succeeds now, so the refusal left nothing behind that blocks the element.
    EXPECT_NE(kt::at(alone.ZB, "SEG2", "SFLOW"), nullptr);
}

TEST_F(Links, DefaultConstructedExternalRegistersNothing)
{
    KT_External<KT_REALPARAMETER> e;
    KT_External<KT_ARRAY_SISS<KT_REFTEMP, KT_REFTEMP>> a;
    // Construction alone must leave no trace in the journal; declaring happens in AddProperty.
    EXPECT_TRUE(kt::GetJournal().events.empty());
    EXPECT_EQ(e.Owner(), nullptr);
    EXPECT_STREQ(e.Name(), "");
    KT_GENERICMODEL owner(false);
    e.AddProperty(&owner, "X", nullptr, 0, false);
    EXPECT_EQ(DeclaredBy(&owner), Names{"X"});
    // The owner finds the reference itself under its name, not what the reference would resolve
    // to.
    EXPECT_EQ(owner.FindProperty("x"), &e);
}

// ---- virtual slots -------------------------------------------------------------------

static_assert(!std::is_copy_constructible_v<KT_Virtual<KT_ARRAY_I<KT_REALVARIABLE, KT_REALVARIABLE>>>);
// Constructing a slot from another must not compile, for arrays and models alike, while assigning
// one slot to another must.
static_assert(!std::is_copy_constructible_v<KT_Virtual<KT_INLETMIXERFWD>>);
static_assert(std::is_copy_assignable_v<KT_Virtual<KT_ARRAY_I<KT_REALVARIABLE, KT_REALVARIABLE>>>);

TEST_F(Links, NewDefaultVirtualOfAnArrayIsUndimensioned)
{
    KT_Virtual<KT_ARRAY_II<KT_NOTYPE, KT_NOTYPE>> slot;
    kt::ClearJournal();
    KT_Type* made = slot.NewDefaultVirtual();
    // A result of another type gives null here, so the assertion below also checks the type.
    auto* array = dynamic_cast<KT_ARRAY_II<KT_NOTYPE, KT_NOTYPE>*>(made);
    ASSERT_NE(array, nullptr);
    // No dimensions and no elements: sizing is left to a later step, which is why no SetDim event
    // may appear either.
    EXPECT_EQ(array->DimensionCount(), 0);
    EXPECT_EQ(array->ElementCount(), 0);
    EXPECT_TRUE(Events(kt::Event::SetDim).empty());
    EXPECT_EQ(made->RefCount(), 0) << "handed over, no reference taken";
    // The caller has to delete the object, as its reference count is still zero.
    delete made;
}

TEST_F(Links, NewDefaultVirtualOfAModelHasDeclaredItself)
{
    KT_Virtual<KT_INLETMIXERFWD> slot;
    KT_Type* made = slot.NewDefaultVirtual();
    auto* mixer = dynamic_cast<KT_INLETMIXERFWD*>(made);
    ASSERT_NE(mixer, nullptr);
    // The names come in declaration order. All nine are there without any call after construction,
    // so building the object is enough to declare them.
    EXPECT_EQ(DeclaredBy(mixer), (Names{"EPS", "GLOBALPDRIVEN", "NC", "PDRIVEN", "FIN", "ZIN", "HIN", "PIN", "IN_F"}));
    EXPECT_EQ(mixer->Properties().size(), 9u);
    EXPECT_EQ(made->RefCount(), 0);
    delete made;
}

TEST_F(Links, NewDefaultVirtualWithoutStorageBuildsNothing)
{
    KT_Virtual<KT_ARRAY_S<KT_YESNO, KT_YESNO>> array;
    KT_Virtual<KT_INLETMIXER> model;
    KT_Virtual<KT_YESNO> option;
    const struct {
        const char* what;
        // The common base lets an array, a model and an option be tested by the same steps.
        KT_VirtualBase* slot;
    } cases[] = {{"array", &array}, {"model", &model}, {"option", &option}};
    for (const auto& c : cases) {
        kt::ClearJournal();
        // Measured before the failure is armed, so that the comparison covers only what the
        // attempt itself leaves behind.
        long long before = Live();
        kt::FailAllocationAfter(0);
        EXPECT_EQ(c.slot->NewDefaultVirtual(), nullptr) << c.what;
        // Disarmed before the checks that follow, since gathering events allocates too.
        kt::FailAllocationAfter(-1);
        EXPECT_EQ(Live(), before) << c.what;
        // With no storage the constructor must not have run, so no property can have declared
        // itself.
        EXPECT_TRUE(Events(kt::Event::Declare).empty()) << c.what;
    }
}

TEST_F(Links, SlotGivesWhatIsBoundElseItsOwnDefaultObject)
{
    KT_Virtual<KT_ARRAY_I<KT_REALPARAMETER, KT_REALPARAMETER>> slot;
    // This first access makes the default object, and later ones return it until something is
    // bound.
    auto& fallback = *slot;
    EXPECT_EQ(&*slot, &fallback) << "made once";
    KT_ARRAY_I<KT_REALPARAMETER, KT_REALPARAMETER> bound;
    slot.SetVirtual(&bound);
    // A bound object takes precedence even though the default object already exists.
    EXPECT_EQ(&*slot, &bound);
    EXPECT_EQ(kt::ptr(slot), &bound);
}

TEST_F(Links, SlotAnswersDescriptionAndTypeTestAsAStringParameter)
{
    KT_Virtual<KT_ARRAY_I<KT_REALVARIABLE, KT_REALVARIABLE>> array;
    KT_Virtual<KT_INLETMIXERFWD> model;
    KT_Virtual<KT_YESNO> option;
    const struct {
        const char* what;
        KT_VirtualBase* slot;
        // Null for the option, whose content is itself a string parameter: the check that the slot
        // does not derive from its content's type would not hold for it.
        const char* contentId;
    } cases[] = {{"array", &array, KT_Matrix::KT_ContainerId()},
                 {"model", &model, KT_INLETMIXERFWD::KT_ContainerId()},
                 {"option", &option, nullptr}};
    for (const auto& c : cases) {
        EXPECT_STREQ(c.slot->KT_DefaultDESCRIPTION(), KT_STRINGPARAMETER::KT_ContainerId()) << c.what;
        // Written in lower case on purpose: the type test has to ignore case.
        EXPECT_TRUE(c.slot->ContainerDerivesFrom("parameter stringparameter\tv7.2")) << c.what;
        if (c.contentId) {
            EXPECT_FALSE(c.slot->ContainerDerivesFrom(c.contentId)) << c.what;
        }
    }
}

// ---- the type names the runtime asks of links and slots -------------------------------

template <class T>
std::pair<std::string, std::string> TypeNames()
{
    // Neither object is bound or named, so both names must follow from the type T alone.
    KT_External<T> e;
    KT_Virtual<T> v;
    return {e.ExternalTypeName(), v.VirtualBaseType()};
}

TEST_F(Links, WrapperTypeNames)
{
    // One expected name serves all array types: the index kinds and the element type play no part
    // in it.
    const std::string array = KT_Matrix::KT_ContainerId();
    const struct {
        const char* what;
        // The first is what the external reports, the second what the slot reports; both must
        // equal the expected name.
        std::pair<std::string, std::string> names;
        std::string expected;
    } cases[] = {
        {"I of KT_CONSTANT", TypeNames<KT_ARRAY_I<KT_CONSTANT, KT_CONSTANT>>(), array},
        {"S of KT_MOLEFRACTION", TypeNames<KT_ARRAY_S<KT_MOLEFRACTION, KT_MOLEFRACTION>>(), array},
        {"II of KT_NOTYPE", TypeNames<KT_ARRAY_II<KT_NOTYPE, KT_NOTYPE>>(), array},
        {"IS of KT_NOTYPE", TypeNames<KT_ARRAY_IS<KT_NOTYPE, KT_NOTYPE>>(), array},
        {"SI of KT_NOTYPE", TypeNames<KT_ARRAY_SI<KT_NOTYPE, KT_NOTYPE>>(), array},
        {"SS of KT_INTEGERPARAMETER", TypeNames<KT_ARRAY_SS<KT_INTEGERPARAMETER, KT_INTEGERPARAMETER>>(), array},
        {"III of KT_NOTYPE", TypeNames<KT_ARRAY_III<KT_NOTYPE, KT_NOTYPE>>(), array},
        {"SII of KT_NOTYPE", TypeNames<KT_ARRAY_SII<KT_NOTYPE, KT_NOTYPE>>(), array},
        {"SIS of KT_POS_LARGE", TypeNames<KT_ARRAY_SIS<KT_POS_LARGE, KT_POS_LARGE>>(), array},
        {"SSS of KT_REFTEMP", TypeNames<KT_ARRAY_SSS<KT_REFTEMP, KT_REFTEMP>>(), array},
        {"SISS of KT_REFTEMP", TypeNames<KT_ARRAY_SISS<KT_REFTEMP, KT_REFTEMP>>(), array},
        {"I of a generated class", TypeNames<KT_ARRAY_I<KT_LEAFPROBE, KT_LEAFPROBE>>(), array},
        {"S of a port", TypeNames<KT_ARRAY_S<KT_MATERIALPORT, KT_MATERIALPORT>>(), array},
        {"KT_INLETMIXER", TypeNames<KT_INLETMIXER>(), "Model INLETMIXER\tV7.2"},
        {"KT_INLETMIXERFWD", TypeNames<KT_INLETMIXERFWD>(), "Model INLETMIXERFWD\tV7.2"},
        {"a generated class", TypeNames<KT_LEAFPROBE>(), "Model LEAFPROBE\tV7.2"},
        {"a multiport", TypeNames<KT_KT_MIAPPORT>(), KT_MULTIPORT_BaseType::KT_ContainerId()},
        {"a string option", TypeNames<KT_YESNO>(), KT_STRINGPARAMETER::KT_ContainerId()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.names.first, c.expected) << "ExternalTypeName, " << c.what;
        EXPECT_EQ(c.names.second, c.expected) << "VirtualBaseType, " << c.what;
    }
    // Ties the name to an actual object: the link has to report the same text as the model's own
    // description.
    EXPECT_EQ(TypeNames<KT_INLETMIXER>().first, KT_INLETMIXER(false).KT_DefaultDESCRIPTION());
}

}  // namespace
