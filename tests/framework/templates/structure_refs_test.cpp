// Global-structure references: the type test of a structure, the dummy instance of an unbound
// reference, and binding by name (from a text or from another reference's structure).
#include "kt_base.h"
#include "kt_generated.h"
#include "template_fixture.h"


class KT_TESTGLOBAL : public KT_GENERICSTRUCTURE {
#define KT_CLASS KT_TESTGLOBAL
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "teststructure.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_TESTGLOBAL
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "teststructure.def"
#define KT_TYPE_ID "Structure TESTGLOBAL\tV7.2"
#include "declaring_class.inc"

// A second reaction set beside the first, as the second free-radical set is.
class KT_TESTGLOBAL2 : public KT_GENERICSTRUCTURE {
#define KT_CLASS KT_TESTGLOBAL2
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "teststructure.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_TESTGLOBAL2
#define KT_BASE KT_GENERICSTRUCTURE
#define KT_ITEMS "teststructure.def"
#define KT_TYPE_ID "Structure TESTGLOBAL2\tV7.2"
#include "declaring_class.inc"

// A structure derived from the first: its base's type test answers for the base's id.
class KT_TESTGLOBALX : public KT_TESTGLOBAL {
#define KT_CLASS KT_TESTGLOBALX
#define KT_BASE KT_TESTGLOBAL
#define KT_ITEMS "testglobalx.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_TESTGLOBALX
#define KT_BASE KT_TESTGLOBAL
#define KT_ITEMS "testglobalx.def"
#define KT_TYPE_ID "Structure TESTGLOBALX\tV7.2"
#include "declaring_class.inc"

namespace {

using tpl::DeclaredBy;
using tpl::Events;
using Names = std::vector<std::string>;
using Ref = KT_GLOBALSTRUCTUREREFNAME<KT_TESTGLOBAL>;

class StructureRefs : public tpl::NoLeak {};

TEST_F(StructureRefs, CompatibleIsWhatTheInstancesOwnTypeTestAnswers)
{
    KT_TESTGLOBAL own;
    KT_TESTGLOBAL2 sibling;
    KT_TESTGLOBALX derived;
    Ref toOwn;
    KT_GLOBALSTRUCTUREREFNAME<KT_TESTGLOBAL2> toSibling;
    KT_GLOBALSTRUCTUREREFNAME<KT_TESTGLOBALX> toDerived;
    KT_GLOBALSTRUCTUREREFNAME<KT_GENERICSTRUCTURE> toGeneric;
    const struct {
        const char* what;
        KT_GlobalStructureRefBase* ref;
        KT_ModelType* instance;
        bool compatible;
    } cases[] = {
        {"an instance of S", &toOwn, &own, true},
        {"a sibling: its own test fails and its base's too", &toOwn, &sibling, false},
        {"a class derived from S: its base answers", &toOwn, &derived, true},
        {"S's base does not derive from S", &toDerived, &own, false},
        {"the other way round", &toSibling, &own, false},
        {"every structure derives from the generic one", &toGeneric, &sibling, true},
        {"no instance", &toOwn, nullptr, false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.ref->CheckCompatibleStructureType(c.instance), c.compatible) << c.what;
    EXPECT_TRUE(own.ContainerDerivesFrom("structure testglobal\tv7.2"));
    EXPECT_FALSE(own.ContainerDerivesFrom("Structure TESTGLOBAL2\tV7.2"));
}

TEST_F(StructureRefs, DummyInstanceIsAFullyConstructedStructureOrNull)
{
    Ref ref;
    kt::ClearJournal();
    long long before = Live();
    kt::FailAllocationAfter(0);
    EXPECT_EQ(ref.CreateDummyInstance(), nullptr);
    EXPECT_EQ(Live(), before);
    EXPECT_TRUE(Events(kt::Event::Declare).empty()) << "nothing constructed";

    KT_ModelType* dummy = ref.CreateDummyInstance();
    ASSERT_NE(dynamic_cast<KT_TESTGLOBAL*>(dummy), nullptr);
    EXPECT_EQ(DeclaredBy(dummy), (Names{"COMPS", "K"})) << "its Construct() ran";
    EXPECT_EQ(dummy->RefCount(), 0) << "no reference taken";
    delete dummy;
}

TEST_F(StructureRefs, UnboundReferenceDereferencesToItsDummy)
{
    KT_GENERICMODEL holder(false);
    Ref ref;
    ref.AddProperty(&holder, "ZN", nullptr, 0, false);
    KT_TESTGLOBAL* dummy = &*ref;
    ASSERT_NE(dummy, nullptr);
    EXPECT_EQ(&*ref, dummy) << "the same dummy every time";
    EXPECT_EQ(&static_cast<KT_TESTGLOBAL&>(ref), dummy);
    EXPECT_EQ(DeclaredBy(dummy), (Names{"COMPS", "K"}));

    // Without storage for a dummy, nothing to give: the caller sees null, the journal says why.
    Ref starved;
    kt::FailAllocationAfter(0);
    EXPECT_EQ(kt::ptr(starved), nullptr);
    EXPECT_FALSE(Events(kt::Event::Missing, &starved).empty());
}

// A simulation with three structures registered by name.
class Registered : public StructureRefs {
protected:
    void SetUp() override
    {
        StructureRefs::SetUp();
        zn1 = Register<KT_TESTGLOBAL>("ZN1");
        zn2 = Register<KT_TESTGLOBAL2>("ZN2");
        zn3 = Register<KT_TESTGLOBALX>("ZN3");
    }
    template <class S>
    KT_StructureType* Register(const char* name)
    {
        S* s = kt::Factory<S>();
        kt::RegisterStructure(name, s);
        s->Release();  // the registry holds it
        return s;
    }
    // The binding step: a name assigned to the structure the target reference designates.
    static void Bind(Ref& target, const char* name)
    {
        KT_Value v(name, 7, 5, 3);
        (*target).Assign(&v);
    }
    KT_StructureType* zn1 = nullptr;
    KT_StructureType* zn2 = nullptr;
    KT_StructureType* zn3 = nullptr;
};

TEST_F(Registered, AssignedNameBindsTheReference)
{
    const struct {
        const char* name;
        KT_ModelType* expected;  // null: the reference's own dummy
    } cases[] = {
        {"ZN1", zn1},
        {"zn1", zn1},
        {"ZN3", zn3},
        {"ZN2", nullptr},  // not of the referenced type
        {"ZN9", nullptr},  // no such structure
        {"", nullptr},
    };
    for (const auto& c : cases) {
        KT_GENERICMODEL holder(false);
        Ref ref;
        ref.AddProperty(&holder, "ZN", nullptr, 0, false);
        KT_TESTGLOBAL* dummy = &*ref;
        kt::ClearJournal();
        Bind(ref, c.name);
        EXPECT_STREQ(ref.Raw().String(), c.name) << "the reference holds the name";
        auto assigned = Events(kt::Event::Assign);
        ASSERT_EQ(assigned.size(), 1u) << c.name;
        EXPECT_EQ(assigned[0]->a, 3) << c.name;
        KT_ModelType* expected = c.expected ? c.expected : dummy;
        EXPECT_EQ(static_cast<KT_ModelType*>(&*ref), expected) << c.name;
        EXPECT_EQ(static_cast<KT_ModelType*>(&*ref), expected) << c.name << ", again";
    }
}

TEST_F(Registered, ParentBindsAChildFromItsOwnReference)
{
    EXPECT_STREQ(zn1->v().v(), "ZN1") << "a registered structure's value is its name";
    const struct {
        const char* parentName;
        KT_ModelType* expected;
    } cases[] = {
        {"ZN1", zn1},
        {"ZN3", zn3},
    };
    for (const auto& c : cases) {
        KT_GENERICMODEL parentModel(false), childModel(false);
        Ref parent, child;
        parent.AddProperty(&parentModel, "OPENZN", nullptr, 0, false);
        child.AddProperty(&childModel, "ZN", nullptr, 0, false);
        Bind(parent, c.parentName);
        const char* name = (*parent).v().v();
        EXPECT_STREQ(name, c.parentName);
        Bind(child, name);
        EXPECT_EQ(static_cast<KT_ModelType*>(&*child), c.expected) << c.parentName;
        EXPECT_EQ(&*child, &*parent) << c.parentName;
    }
}

}  // namespace
