// A container's branches (its containers and arrays) follow its properties as they are
// registered, move and go, whichever of the two goes first.
#include "kt_runtime.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Numbers : public KT_Matrix {
public:
    KT_Type* NewElement() override { return new KT_REALPARAMETER(); }
};

std::vector<KT_Containable*> Branches(const KT_Container& c) { return c.Branches(); }

TEST(ContainerBranches, FollowRegistrationMovesAndDestructionInOrder)
{
    auto* top = new KT_Container();
    auto* other = new KT_Container();
    auto* p1 = new KT_REALPARAMETER();
    auto* c1 = new KT_Container();
    auto* m1 = new Numbers();
    auto* p2 = new KT_REALPARAMETER();
    auto* c2 = new KT_Container();
    p1->AddProperty(top, "P1", nullptr, 0, true);
    c1->AddProperty(top, "C1", nullptr, 0, true);
    m1->AddProperty(top, "M1", nullptr, 0, true);
    p2->AddProperty(top, "P2", nullptr, 0, true);
    c2->AddProperty(top, "C2", nullptr, 0, true);
    EXPECT_EQ(top->Properties().size(), 5u);
    EXPECT_EQ(Branches(*top), (std::vector<KT_Containable*>{c1, m1, c2}));

    // Registered elsewhere, it leaves the first container's branches.
    c1->AddProperty(other, "C1", nullptr, 0, true);
    EXPECT_EQ(Branches(*top), (std::vector<KT_Containable*>{m1, c2}));
    EXPECT_EQ(Branches(*other), (std::vector<KT_Containable*>{c1}));

    // An array gone goes from them too; its kind is told by the time its base destructor runs.
    delete m1;
    EXPECT_EQ(Branches(*top), (std::vector<KT_Containable*>{c2}));
    delete p1;
    EXPECT_EQ(Branches(*top), (std::vector<KT_Containable*>{c2}));

    // A container gone before its items leaves nothing for them to touch (the sanitizers see to it).
    delete top;
    delete c2;
    delete p2;
    EXPECT_EQ(Branches(*other).size(), 1u);
    delete c1;
    EXPECT_TRUE(Branches(*other).empty());
    delete other;
}

}  // namespace
