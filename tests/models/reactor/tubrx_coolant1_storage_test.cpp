// The distributed coolant's storage classes: each binds its storage into the system model's
// slots when built with true (and only then), declares only what the system model declares,
// copies without rebinding, and sizes what it binds through the system model.
#include "model_run.h"
#include "tubrx_coolant1_storage.h"

#include <functional>

namespace {

// The slots of a class and the storage each must hold, in slot order.
struct SlotCase {
    const char* name;
    std::function<KT_ModelType*(bool)> make;
    std::function<std::vector<std::pair<KT_VirtualBase*, KT_Type*>>(KT_ModelType*)> slots;
};

template <class T>
KT_ModelType* Make(bool flag)
{
    void* p = HostNew(sizeof(T));
    T* t = ::new (p) T(flag);
    t->AddRef();
    return t;
}

template <class D>
SlotCase Distribution(const char* name, auto D::*storage)
{
    return {name, Make<D>, [storage](KT_ModelType* m) {
                auto* d = static_cast<D*>(m);
                return std::vector<std::pair<KT_VirtualBase*, KT_Type*>>{{&d->VALUE, &(d->*storage)}};
            }};
}

std::vector<SlotCase> Cases()
{
    return {
        {"KT_VSECTION", Make<KT_KT_VSECTION>,
         [](KT_ModelType* m) {
             auto* s = static_cast<KT_KT_VSECTION*>(m);
             return std::vector<std::pair<KT_VirtualBase*, KT_Type*>>{{&s->STARTLOCATION, &s->realparameter_first},
                                                                      {&s->PREFERREDSPACING, &s->realparameter_second},
                                                                      {&s->NODESPACING, &s->realparameter_third}};
         }},
        {"KT_VXLEN_TUBRX_COOLANT1", Make<KT_KT_VXLEN_TUBRX_COOLANT1>,
         [](KT_ModelType* m) {
             auto* d = static_cast<KT_KT_VXLEN_TUBRX_COOLANT1*>(m);
             return std::vector<std::pair<KT_VirtualBase*, KT_Type*>>{{&d->SECTION, &d->kt_vsection},
                                                                      {&d->LENGTH, &d->realparameter_length},
                                                                      {&d->SPACINGPREFERENCE, &d->realparameter_spacing},
                                                                      {&d->VALUE, &d->realparameter_location}};
         }},
        Distribution("KT_VFC_TUBRX_COOLANT1", &KT_KT_VFC_TUBRX_COOLANT1::flow_mol),
        Distribution("KT_VFH_TUBRX_COOLANT1", &KT_KT_VFH_TUBRX_COOLANT1::enthflow),
        Distribution("KT_VH_TUBRX_COOLANT1", &KT_KT_VH_TUBRX_COOLANT1::enth_mol),
        Distribution("KT_VP_TUBRX_COOLANT1", &KT_KT_VP_TUBRX_COOLANT1::pressure),
    };
}

int Declarations(const KT_ModelType* m)
{
    int n = 0;
    for (const auto& e : kt::GetJournal().events) n += e.kind == kt::Event::Declare && e.model == m;
    return n;
}

TEST(CoolantStorage, BuiltWithTrueBindsEverySlotToItsOwnStorage)
{
    for (const auto& c : Cases()) {
        kt::ClearJournal();
        KT_ModelType* m = c.make(true);
        EXPECT_GT(Declarations(m), 0) << c.name;
        for (auto [slot, storage] : c.slots(m)) EXPECT_EQ(slot->VirtualLink(), storage) << c.name << " " << slot->Name();
        EXPECT_EQ(std::string(m->KT_DefaultDESCRIPTION()), std::string("Model ") + c.name + "\tV7.2");
        m->Release();
    }
}

TEST(CoolantStorage, BuiltWithFalseDeclaresAndBindsNothingUntilConstruct)
{
    for (const auto& c : Cases()) {
        kt::ClearJournal();
        KT_ModelType* m = c.make(false);
        EXPECT_EQ(Declarations(m), 0) << c.name;
        m->Release();
    }
}

// The copy takes the storage's values and the bookkeeping; the slots keep the copy's own storage.
TEST(CoolantStorage, CopyTakesValuesAndBookkeepingWithoutRebinding)
{
    KT_KT_VXLEN_TUBRX_COOLANT1 from(true), to(true);
    from.realparameter_length.SetRaw(2.5);
    from.m_nFirstGroup = 7;
    from.m_nLocalEqns = 3;
    from.m_nLocalNonZeros = 11;
    to = from;
    EXPECT_EQ(to.realparameter_length.Raw().Real(), 2.5);
    EXPECT_EQ(to.LENGTH.VirtualLink(), &to.realparameter_length);
    EXPECT_EQ(to.VALUE.VirtualLink(), &to.realparameter_location);
    EXPECT_EQ(to.m_nFirstGroup, 7);
    EXPECT_EQ(to.m_nLocalEqns, 3);
    EXPECT_EQ(to.m_nLocalNonZeros, 11);
}

// The system model sizes what the slots hold: sections and node locations of the domain.
TEST(CoolantStorage, DomainSizesItsBoundSectionsAndNodes)
{
    const long long live = kt::GetAllocStats().live;
    {
        KT_KT_VXLEN_TUBRX_COOLANT1 xlen(true);
        xlen.SECTIONS.SetRaw(KT_IntSetValue(1, 2));
        xlen.NODES.SetRaw(KT_IntSetValue(0, 10));
        xlen.SetDims();
        EXPECT_EQ(xlen.realparameter_location.ElementCount(), 11);
        ASSERT_EQ(xlen.kt_vsection.ElementCount(), 2);
        EXPECT_NE(dynamic_cast<KT_KT_VSECTION*>(xlen.kt_vsection.ElementAt(0)), nullptr);
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

TEST(CoolantStorage, WrappersNameTheirClasses)
{
    KT_Virtual<KT_KT_VFC_TUBRX_COOLANT1> slot;
    EXPECT_STREQ(slot.VirtualBaseType(), "Model KT_VFC_TUBRX_COOLANT1\tV7.2");
    KT_Type* made = slot.NewDefaultVirtual();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<KT_KT_VFC_TUBRX_COOLANT1*>(made)->VALUE.VirtualLink(),
              &static_cast<KT_KT_VFC_TUBRX_COOLANT1*>(made)->flow_mol);
    delete made;
    KT_External<KT_KT_VSECTION> e;
    EXPECT_STREQ(e.ExternalTypeName(), "Model KT_VSECTION\tV7.2");
}

}  // namespace

namespace {

// The domain places its nodes uniformly over its length at the preferred spacing; a spacing a
// user fixed wins over the default eighth of the length.
TEST(CoolantDomain, NodesFollowLengthAndSpacing)
{
    const struct {
        const char* what;
        double spacing;  // < 0: the default
        int last;
    } cases[] = {{"defaults", -1, 8}, {"0.3", 0.3, 3}, {"0.1", 0.1, 10}, {"zero", 0.0, 2}, {"longer than the length", 4.0, 2}};
    const long long live = kt::GetAllocStats().live;
    for (const auto& c : cases) {
        KT_KT_VXLEN_TUBRX_COOLANT1 xlen(true);
        xlen.SetDims();
        if (c.spacing >= 0) {
            xlen.realparameter_spacing.SetRaw(c.spacing);
            xlen.realparameter_spacing.Lock(true);
        }
        xlen.ExecuteAssignments(5, 7);
        EXPECT_EQ(xlen.ENDNODE.v(), c.last) << c.what;
        ASSERT_EQ(xlen.realparameter_location.ElementCount(), c.last + 1) << c.what;
        for (int i = 0; i <= c.last; ++i)
            EXPECT_DOUBLE_EQ(xlen.realparameter_location(i).v(), static_cast<double>(i) / c.last) << c.what << " " << i;
        EXPECT_EQ(xlen.kt_vsection.ElementCount(), 1) << c.what;
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

}  // namespace

namespace {

// Each generated class conforms when it runs by itself, as the host runs it: without a component
// list, a distribution over the domain the harness makes for its reference.
TEST(CoolantStorage, EachClassConformsAlone)
{
    const long long live = kt::GetAllocStats().live;
    for (const char* name : {"KT_VSECTION", "KT_VXLEN_TUBRX_COOLANT1", "KT_VFC_TUBRX_COOLANT1", "KT_VFH_TUBRX_COOLANT1",
                             "KT_VH_TUBRX_COOLANT1", "KT_VP_TUBRX_COOLANT1"}) {
        kt::sim::Run run(kt::sim::LinkedFactory(name), name);
        std::string error;
        ASSERT_TRUE(run.Apply({}, error)) << name << ": " << error;
        run.Execute();
        EXPECT_EQ(kt_test::Joined(run.Conformance()), "") << name;
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

}  // namespace
