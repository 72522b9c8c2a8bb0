// The library's polymer material port: its members, the SPEC code of every value it holds,
// no equations of its own; its export option; and its three multiports' enumeration and
// connection ports.
#include "materialportrp_si.h"
#include "model_run.h"

#include <string>
#include <vector>

namespace {

using kt::Event;
using Names = std::vector<std::string>;

// Runs get this factory directly, so the class is tested without a lookup by name through
// LinkedFactory.
KT_ModelType* MakePort() { return kt::Factory<KT_MATERIALPORTRP_SI>(); }

// Lists a set's elements in the order the value stores them, so a comparison with a literal list
// checks order as well as content.
Names Elements(const XRValue& v)
{
    Names out;
    for (int i = 0; i < v.SetSize(); ++i) out.push_back(v.String(i));
    return out;
}

// Collects pointers into the journal itself, so the result must be used before the journal is next
// cleared. A null obj takes the events of that kind from every object.
std::vector<const Event*> Events(Event::Kind kind, const KT_Containable* obj = nullptr)
{
    std::vector<const Event*> out;
    for (const Event& e : kt::GetJournal().events)
        if (e.kind == kind && (!obj || e.obj == obj)) out.push_back(&e);
    return out;
}

struct PortCase {
    const char* what;
    Names components;
    kt_test::Pairs sets;
    int specs;  // SPEC assignments the loops make, scalars included
};

// Each case runs the port as a model of its own, checks the journal for declarations, SPEC codes
// and the lack of equations, then checks that the memory came back.
TEST(MaterialPortRP, DeclaresItsMembersSpecifiesEveryValueAndStatesNothing)
{
    const Names members{"EXPORTAS", "F",        "T",           "P",       "H",           "V",         "Z",
                        "SEGMENTS", "SITES",    "ATTS",        "SEGATTS", "SITEATTS",    "SITESEGATTS", "CATATTS",
                        "CATSITEATTS", "POLSCALAR", "POLSEG",  "POLSITE", "POLSITESEG", "CATSCALAR", "CATSITE"};
    // An indexed member has one element per combination of its index sets. With 2 SEGMENTS, 2
    // SITES and 2 SITESEGATTS, POLSITESEG has 2 x 2 x 2 = 8.
    const kt_test::Pairs polymer{{"ATTS", "{X,Y}"},       {"SEGMENTS", "{S1,S2}"}, {"SEGATTS", "{SA}"},
                                 {"SITES", "{1:2}"},      {"SITEATTS", "{T1}"},   {"SITESEGATTS", "{U1,U2}"},
                                 {"CATATTS", "{C1}"},     {"CATSITEATTS", "{K1}"}};
    // The 5 scalars count in every case. Three components add 3, giving 8. In the last case one
    // component and one ATTS element add 2, giving 7; its three sites add nothing, because a
    // product with an empty attribute set is empty.
    const PortCase cases[] = {
        {"nothing to loop over", {}, {}, 5},
        {"components only", {"A", "B", "C"}, {}, 8},
        // 5 scalars, 2 Z, 2 POLSCALAR, 2 POLSEG, 2 POLSITE, 8 POLSITESEG, 1 CATSCALAR, 2 CATSITE
        {"every set filled", {"A", "B"}, polymer, 24},
        {"sites without site attributes", {"A"}, {{"SITES", "{1:3}"}, {"ATTS", "{X}"}}, 7},
    };
    for (const auto& c : cases) {
        // Taken before the run exists and compared after the inner block has destroyed it, so a
        // block the run leaves behind shows as a difference.
        long long live = kt::GetAllocStats().live;
        {
            kt::sim::Run run(&MakePort, "MATERIALPORTRP_SI");
            kt::sim::Options o;
            o.components = c.components;
            o.haveComponents = true;
            o.sets = c.sets;
            std::string error;
            ASSERT_TRUE(run.Apply(o, error)) << c.what << ": " << error;
            // Level 5 and context 7 differ, so the checks on e->b and e->c below would notice the
            // two being swapped.
            ASSERT_TRUE(run.Execute(5, 7, &error)) << c.what << ": " << error;
            const KT_ModelType* port = run.Model();

            Names declared;
            for (const Event* e : Events(Event::Declare))
                if (e->model == port) declared.push_back(e->text);
            EXPECT_EQ(declared, members) << c.what;

            // The final run's: each run gives them again.
            int specs = 0;
            std::vector<int> ordinals;
            const auto& journal = kt::GetJournal().events;
            for (size_t i = run.Models().front().assignBegin; i < run.Models().front().assignEnd; ++i) {
                const Event* e = &journal[i];
                if (e->kind != Event::Assign || e->model != port || e->phase != kt::Phase::Assign) continue;
                ordinals.push_back(e->a);
                EXPECT_EQ(e->b, 5) << c.what << ": the port's own values keep the call's level";
                EXPECT_EQ(e->c, 7) << c.what;
                // Ordinal 1 gives a string rather than a SPEC code, so it stays out of the count;
                // every other ordinal must carry the integer 4 marked as KSpec.
                if (e->a == 1) {
                    EXPECT_STREQ(e->extra().value.String(), "MoleFractionPort") << c.what;
                } else {
                    ++specs;
                    EXPECT_EQ(e->extra().d, KT_Value::KSpec) << c.what << " #" << e->a;
                    EXPECT_EQ(e->extra().value.Integer(), 4) << c.what << " #" << e->a;
                }
            }
            EXPECT_EQ(specs, c.specs) << c.what;
            // Non-decreasing is the right test, not strictly increasing: a statement inside a loop
            // gives its one ordinal to each element it visits.
            EXPECT_TRUE(std::is_sorted(ordinals.begin(), ordinals.end())) << c.what;
            EXPECT_TRUE(Events(Event::Equation).empty()) << c.what;
            EXPECT_EQ(kt_test::Joined(run.Conformance()), "") << c.what;
            const auto& top = run.Models().front();
            EXPECT_EQ(top.countResult, 0) << c.what;
            EXPECT_EQ(top.symbolicResult, 0) << c.what;
            auto* p = dynamic_cast<const KT_MATERIALPORTRP_SI*>(port);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_nLocalEqns, 0) << c.what;
            EXPECT_EQ(p->m_nLocalNonZeros, 0) << c.what;
        }
        kt::ResetGlobals();
        EXPECT_EQ(kt::GetAllocStats().live, live) << c.what;
    }
}

// SITES holds only 2, so the element for site 2 exists and carries SPEC 4, while the same lookup
// with site 1 must give null. The integer is therefore matched as an element of the set, not used
// as a position in it.
TEST(MaterialPortRP, MixedIndexArrayTakesStringIntegerStringIndices)
{
    kt::sim::Run run(&MakePort, "MATERIALPORTRP_SI");
    kt::sim::Options o;
    o.sets = {{"SEGMENTS", "{S1}"}, {"SITES", "{2}"}, {"SITESEGATTS", "{U}"}};
    std::string error;
    ASSERT_TRUE(run.Apply(o, error)) << error;
    ASSERT_TRUE(run.Execute(5, 7, &error)) << error;
    auto& port = *dynamic_cast<KT_MATERIALPORTRP_SI*>(run.Model());
    KT_NOTYPE* e = kt::at(port.POLSITESEG, "S1", 2, "U");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(static_cast<int>(e->SPEC().v()), 4);
    EXPECT_EQ(kt::at(port.POLSITESEG, "S1", 1, "U"), nullptr);
}

// The last id shares the letters MATERIALPORTRP with this class, so a comparison that stopped at a
// common prefix would wrongly accept it.
TEST(MaterialPortRP, TypeIdAndDerivationIgnoreLetterCase)
{
    KT_MATERIALPORTRP_SI port;
    EXPECT_STREQ(KT_MATERIALPORTRP_SI::KT_ContainerId(), "Port MATERIALPORTRP_SI\tV7.2");
    EXPECT_STREQ(port.KT_DefaultDESCRIPTION(), KT_MATERIALPORTRP_SI::KT_ContainerId());
    EXPECT_TRUE(port.ContainerDerivesFrom("port materialportrp_si\tv7.2"));
    EXPECT_TRUE(port.ContainerDerivesFrom(KT_GENERICPORT::KT_ContainerId()));
    EXPECT_FALSE(port.ContainerDerivesFrom("Port MATERIALPORTRPREV\tV7.2"));
}

// The first two checks compare pointers, not contents: separate parameters must return the very
// same default value and the very same valid set.
TEST(MaterialPortRP, ExportOptionSharesOneDefaultAndOneValidSet)
{
    KT_DYNEXPORTPARAM a, b;
    EXPECT_EQ(a.KT_DefaultVALUE(), b.KT_DefaultVALUE());
    EXPECT_EQ(a.KT_DefaultVALID(), b.KT_DefaultVALID());
    EXPECT_STREQ(a.KT_DefaultVALUE()->value.String(), "MoleFractionPort");
    EXPECT_EQ(Elements(a.KT_DefaultVALID()->value), (Names{"Ignore", "MoleFractionPort", "PolymerPort", "UnknownPort"}));
}

// A slot either makes an object of its type or, when allocation fails, returns null. The port slot
// names its own class as base type, while the multiport and array slots name the general base they
// stand for.
TEST(MaterialPortRP, SlotsMakeTheirObjectOrNothing)
{
    long long live = kt::GetAllocStats().live;
    {
        KT_Virtual<KT_MATERIALPORTRP_SI> port;
        KT_Virtual<KT_KT_MOMATERIALPORTRP_SI> multiport;
        KT_Virtual<KT_ARRAY_S<KT_MATERIALPORTRP_SI, KT_MATERIALPORTRP_SI>> array;
        EXPECT_STREQ(port.VirtualBaseType(), KT_MATERIALPORTRP_SI::KT_ContainerId());
        EXPECT_STREQ(multiport.VirtualBaseType(), KT_MULTIPORT_BaseType::KT_ContainerId());
        EXPECT_STREQ(array.VirtualBaseType(), KT_Matrix::KT_ContainerId());
        for (KT_VirtualBase* slot : std::vector<KT_VirtualBase*>{&port, &multiport, &array}) {
            KT_Type* made = slot->NewDefaultVirtual();
            ASSERT_NE(made, nullptr);
            // Taking and dropping one reference destroys the new object; the live count at the end
            // of the test would show it otherwise.
            made->AddRef();
            made->Release();
            kt::FailAllAllocations(true);
            EXPECT_EQ(slot->NewDefaultVirtual(), nullptr);
            // Allocation has to work again before the next slot, whose first NewDefaultVirtual
            // must succeed.
            kt::FailAllAllocations(false);
        }
        KT_Type* made = port.NewDefaultVirtual();
        EXPECT_NE(dynamic_cast<KT_MATERIALPORTRP_SI*>(made), nullptr);
        made->AddRef();
        made->Release();
    }
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// ---- the three multiports, which differ only as types --------------------------------------

template <class M>
void ExpectMultiportEdgeCases(const char* what)
{
    // The multiport, its owner and its ports all live in the inner block, so the count compared at
    // the end covers their destruction too.
    long long live = kt::GetAllocStats().live;
    {
        KT_GENERICMODEL owner(false);
        M mp;
        // The direction 8 given here is the one CONNECTION must show once the first connection
        // port has been created.
        KT_Type* registered = mp.AddProperty(&owner, "PORTS", nullptr, 8, false);
        registered->HostPortType(2);

        // Empty: the multiport alone, at position 0.
        EXPECT_EQ(mp.PortCount(true), 1) << what;
        int index = 0;
        // GetPort counts down in the caller's variable: the multiport takes position 0 and leaves
        // the index at -1.
        EXPECT_EQ(mp.GetPort(index, true), &mp) << what;
        EXPECT_EQ(index, -1) << what;
        EXPECT_EQ(mp.FindConnectionPort("S1"), nullptr) << what << ": no element, no port";

        kt::ClearJournal();
        KT_PortType* s1 = mp.CreateConnectionPort("S1", 3);
        ASSERT_NE(dynamic_cast<KT_MATERIALPORTRP_SI*>(s1), nullptr) << what;
        EXPECT_EQ(mp.CONNECTION.Direction(), 8) << what;
        EXPECT_TRUE(mp.CONNECTION.IsToBeExported()) << what;

        // A repeated name keeps the set, assigns it again with the new flags, gives the same port.
        kt::ClearJournal();
        EXPECT_EQ(mp.CreateConnectionPort("S1", 6), s1) << what;
        EXPECT_EQ(Elements(mp.ConnectionSet().Raw()), Names{"S1"}) << what;
        // Filtering on the set object leaves just its own assignment, whose context must be the 6
        // of the second call and not the 3 of the first.
        auto assigned = Events(Event::Assign, &mp.ConnectionSet());
        ASSERT_EQ(assigned.size(), 1u) << what;
        EXPECT_EQ(assigned[0]->c, 6) << what;

        index = 1;
        // Position 1 is S1: the multiport ahead of it uses up one, which leaves the index at 0.
        EXPECT_EQ(mp.GetPort(index, false), s1) << what;
        EXPECT_EQ(index, 0) << what;
        EXPECT_EQ(mp.PortCount(false), 2) << what;

        // Unexported now: the next connection port makes the array unexported.
        registered->UnsetIsToBeExported();
        mp.CreateConnectionPort("S2", 0);
        EXPECT_FALSE(mp.CONNECTION.IsToBeExported()) << what;

        kt::ClearJournal();
        mp.DumpStructure();
        auto dumped = Events(Event::Note, &mp);
        ASSERT_EQ(dumped.size(), 1u) << what;
        EXPECT_EQ(dumped[0]->text, "DumpStructure") << what;
        // Dereferencing a multiport gives the object itself, so the addresses must agree.
        EXPECT_EQ(&*mp, &mp) << what;
    }
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live) << what;
}

TEST(MaterialPortRPMultiports, EnumerateCreateAndFindTheirConnectionPorts)
{
    ExpectMultiportEdgeCases<KT_KT_MIMATERIALPORTRP_SI>("input");
    ExpectMultiportEdgeCases<KT_KT_MOMATERIALPORTRP_SI>("output");
    ExpectMultiportEdgeCases<KT_KT_MIOMATERIALPORTRP_SI>("input-output");
}

}  // namespace
