// Multiports: the connection array, walking the ports, creating connection ports and what the
// connection array inherits from the multiport.
#include "kt_base.h"
#include "template_fixture.h"

namespace {

using tpl::DeclaredBy;
using tpl::Events;
using Names = std::vector<std::string>;

class Multiports : public tpl::NoLeak {};

Names ConnectionNames(KT_MULTIPORT_BaseType& mp)
{
    Names out;
    const XRValue& set = mp.ConnectionSet().Raw();
    for (int i = 0; i < set.SetSize(); ++i) out.push_back(set.String(i));
    return out;
}

TEST_F(Multiports, ConnectionArrayIsDeclaredAndFollowsTheConnectionSet)
{
    KT_KT_MIAPPORT mp;
    EXPECT_EQ(DeclaredBy(&mp), Names{"CONNECTION"});
    auto declared = Events(kt::Event::Declare, &mp.CONNECTION);
    ASSERT_EQ(declared.size(), 1u);
    EXPECT_EQ(declared[0]->extra().text2, "Active Multiport connections");
    EXPECT_EQ(mp.CONNECTION.ElementCount(), 0);
    EXPECT_EQ(&*mp, &mp);
}

TEST_F(Multiports, PortsAreWalkedMultiportFirstThenTheConnectionsInOrder)
{
    const struct {
        Names connections;
        int index;
        const char* expected;  // "self", a connection, or null for none
        int indexAfter;
    } cases[] = {
        {{}, 0, "self", -1},
        {{}, 1, nullptr, 0},
        {{"S1", "S2"}, 0, "self", -1},
        {{"S1", "S2"}, 1, "S1", 0},
        {{"S1", "S2"}, 2, "S2", 1},
        {{"S1", "S2"}, 3, nullptr, 0},
        {{"B", "A", "C"}, 1, "B", 0},
    };
    for (const auto& c : cases) {
        KT_KT_MIAPPORT mp;
        for (const auto& n : c.connections) mp.CreateConnectionPort(n.c_str(), 0);
        EXPECT_EQ(mp.PortCount(true), static_cast<int>(c.connections.size()) + 1);
        int index = c.index;
        KT_Type* got = mp.GetPort(index, true);
        KT_Type* expected = !c.expected                      ? nullptr
                            : std::string(c.expected) == "self" ? static_cast<KT_Type*>(&mp)
                                                                : mp.FindConnectionPort(c.expected);
        if (c.expected) {
            ASSERT_NE(expected, nullptr) << c.expected;
        }
        EXPECT_EQ(got, expected) << "index " << c.index << " of " << c.connections.size();
        EXPECT_EQ(index, c.indexAfter) << "index " << c.index << " of " << c.connections.size();
    }
}

TEST_F(Multiports, ConnectionPortOfAKnownNameIsTheExistingOne)
{
    KT_KT_MIAPPORT mp;
    const struct {
        const char* name;
        unsigned context;
        Names set;
    } steps[] = {
        {"S1", 3, {"S1"}},
        {"S2", 4, {"S1", "S2"}},
        {"S1", 5, {"S1", "S2"}},
        {"s2", 6, {"S1", "S2"}},
    };
    std::vector<KT_PortType*> made;
    for (const auto& s : steps) {
        kt::ClearJournal();
        KT_PortType* port = mp.CreateConnectionPort(s.name, s.context);
        ASSERT_NE(port, nullptr) << s.name;
        EXPECT_EQ(ConnectionNames(mp), s.set) << s.name;
        EXPECT_EQ(port, mp.FindConnectionPort(s.name)) << s.name;
        EXPECT_EQ(port, static_cast<KT_PortType*>(&(*mp.CONNECTION)(s.name))) << s.name;
        EXPECT_EQ(mp.CONNECTION.ElementCount(), static_cast<int>(s.set.size())) << s.name;
        // The assignment is made every time, with the runtime's context.
        auto assigned = Events(kt::Event::Assign, &mp.ConnectionSet());
        ASSERT_EQ(assigned.size(), 1u) << s.name;
        EXPECT_EQ(assigned[0]->c, static_cast<int>(s.context)) << s.name;
        EXPECT_EQ(assigned[0]->extra().d, KT_Value::KSet) << s.name;
        made.push_back(port);
    }
    EXPECT_EQ(made[2], made[0]);
    EXPECT_EQ(made[3], made[1]);
    EXPECT_NE(dynamic_cast<KT_APPORT*>(made[0]), nullptr);
    EXPECT_EQ(made[0]->Indices()[0].s, "S1");
}

TEST_F(Multiports, ConnectionArrayTakesDirectionAndExportFromTheMultiport)
{
    const struct {
        const char* what;
        int direction;
        bool exported;
        int hostPort;
    } cases[] = {
        {"input, exported", 4, true, 1},
        {"output, exported", 8, true, 2},
        {"input, not exported", 4, false, 0},
    };
    for (const auto& c : cases) {
        KT_GENERICMODEL owner(false);
        KT_KT_MIAPPORT mp;
        KT_Type* registered = mp.AddProperty(&owner, "IN_F", "Feed", c.direction, false);
        if (c.exported) registered->HostPortType(c.hostPort);
        else registered->UnsetIsToBeExported();
        kt::ClearJournal();
        mp.CreateConnectionPort("S1", 0);
        EXPECT_EQ(mp.CONNECTION.Direction(), c.direction) << c.what;
        EXPECT_EQ(mp.CONNECTION.IsToBeExported(), c.exported) << c.what;
        auto host = Events(kt::Event::HostPort, &mp.CONNECTION);
        auto unexported = Events(kt::Event::Unexported, &mp.CONNECTION);
        if (c.exported) {
            ASSERT_EQ(host.size(), 1u) << c.what;
            EXPECT_EQ(host[0]->a, c.hostPort) << c.what;
            EXPECT_TRUE(unexported.empty()) << c.what;
        } else {
            EXPECT_TRUE(host.empty()) << c.what;
            EXPECT_EQ(unexported.size(), 1u) << c.what;
        }
    }
}

}  // namespace
