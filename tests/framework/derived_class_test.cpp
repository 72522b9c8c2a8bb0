// A generated class derived from the forward inlet mixer, as the reactor models are: the base's
// items, assignments and equations come first, one level down, and the numbering goes on.
#include "inletmixerfwd.h"
#include "ktsim.h"

#include <gtest/gtest.h>

class KT_DERIVEDPROBE : public KT_INLETMIXERFWD {
#define KT_CLASS KT_DERIVEDPROBE
#define KT_BASE KT_INLETMIXERFWD
#define KT_ITEMS "derived/derived.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_DERIVEDPROBE
#define KT_BASE KT_INLETMIXERFWD
#define KT_ITEMS "derived/derived.def"
#define KT_TYPE_ID "Model DERIVEDPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_DERIVEDPROBE::Assignments(kt::Assigner& a) { a.set(2, V, 3.0); }

template <class P>
void KT_DERIVEDPROBE::EquationSection(P& x)
{
    using namespace kt::op;
    x.stmt([&] { x.eq("KT_Eqn10", Minus(V, FIN)); });
}

namespace {

KT_ModelType* DerivedFactory() { return kt::Factory<KT_DERIVEDPROBE>(); }

TEST(DerivedClass, BaseFirstOneLevelDownAndNumberedOn)
{
    kt::sim::Run run(DerivedFactory, "DERIVEDPROBE");
    kt::sim::Options o;
    o.components = {"A"};
    o.haveComponents = true;
    o.connections = {{"IN_F", {"S1", "S2"}}};
    std::string error;
    ASSERT_TRUE(run.Apply(o, error)) << error;
    run.Execute(5, 7);
    std::string text = run.Listing();

    // Declarations: the mixer's nine, then the derived class's own.
    EXPECT_NE(text.find("declare IN_F multiport dir=4 desc=\"Feed (Required; one or more)\" hostport=1\n"
                        "declare GLOBALRFLOW global dir=0 desc=\"Simulation supports reverse flow\"\n"
                        "declare V variable dir=0 desc=\"Outlet flow\"\n"),
              std::string::npos)
        << text;
    // Each class numbers its own ordinals from 1 and carries its own level.
    EXPECT_NE(text.find("assign #1 EPS := 1e-05 real level=4 context=7\n"), std::string::npos) << text;
    EXPECT_NE(text.find("assign #1 GLOBALRFLOW := false logical level=5 context=7\n"
                        "assign #2 V := 3.0 real level=5 context=7\n"),
              std::string::npos)
        << text;
    int baseLevel = -1;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Note && e.text == "base assignments") baseLevel = e.a;
    EXPECT_EQ(baseLevel, 3);
    // The mixer's six equations first (one pair per component and the enthalpy pair, one set
    // minimum), then the derived statement in the group after the base's four.
    EXPECT_NE(text.find("eq 4 KT_Eqn10 g+5: Minus V FIN\n"), std::string::npos) << text;
    auto* model = static_cast<KT_DERIVEDPROBE*>(run.Model());
    EXPECT_EQ(model->m_nLocalEqns, 1);
    EXPECT_EQ(static_cast<KT_INLETMIXERFWD*>(model)->m_nLocalEqns, 4);
    EXPECT_EQ(run.Models().front().countResult, 5);
    EXPECT_EQ(run.Models().front().symbolicResult, 5);
    EXPECT_TRUE(model->ContainerDerivesFrom("model inletmixerfwd\tv7.2"));
    EXPECT_TRUE(model->ContainerDerivesFrom("Model DERIVEDPROBE\tV7.2"));
    EXPECT_FALSE(model->ContainerDerivesFrom("Model INLETMIXER\tV7.2"));
    EXPECT_TRUE(run.Conformance().empty());
}

}  // namespace
