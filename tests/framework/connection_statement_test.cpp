// A connection statement: it takes an assignment ordinal in sequence, and in both passes it is a
// top-level statement whose equations the runtime states under the statement's name.
#include "kt_base.h"
#include "kt_generated.h"
#include "host_program.h"
#include "ktsim.h"
#include "model_run.h"

#include <gtest/gtest.h>

class KT_JOINED : public KT_GENERICMODEL {
#define KT_CLASS KT_JOINED
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "joined/joined.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_JOINED
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "joined/joined.def"
#define KT_TYPE_ID "Model JOINED\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_JOINED::Assignments(kt::Assigner& a)
{
    a.set(1, X, 2.0);
    a.connect(2, JOIN, IN1, OUT1);
    a.set(3, X, 4.0);
}

template <class P>
void KT_JOINED::EquationSection(P& x)
{
    using namespace kt::op;
    x.stmt([&] { x.eq("KT_Eqn1", Identity(X)); });
    x.stmt([&] { x.connect("fon0", JOIN, IN1, OUT1); });
    x.stmt([&] { x.eq("KT_Eqn2", Plus(-1.0, X)); });
}

namespace {

KT_ModelType* JoinedFactory() { return kt::Factory<KT_JOINED>(); }

TEST(ConnectionStatement, OrdinalGroupAndEquationsUnderItsName)
{
    kt::sim::Run run(JoinedFactory, "JOINED");
    kt::sim::Options o;
    o.components = {"A"};
    o.haveComponents = true;
    std::string error;
    ASSERT_TRUE(run.Apply(o, error)) << error;
    run.Execute();
    const std::string expected =
        "model JOINED \"Model JOINED\tV7.2\"\n"
        "declare IN1 port dir=4 desc=\"Inlet\" hostport=1\n"
        "declare OUT1 port dir=8 desc=\"Outlet\" hostport=1\n"
        "declare JOIN connection dir=0 desc=-\n"
        "declare X variable dir=0 desc=-\n"
        "assign #1 X := 2.0 real level=5 context=7\n"
        "connect #2 JOIN: IN1 -> OUT1 level=5 context=7\n"
        "assign #3 X := 4.0 real level=5 context=7\n"
        "eq 0 KT_Eqn1 g+1: Identity X\n"
        "eq 1 fon0 g+2: Minus IN1.F OUT1.F\n"
        "eq 2 fon0 g+2: Minus IN1.Z(\"A\") OUT1.Z(\"A\")\n"
        "eq 3 fon0 g+2: Minus IN1.P OUT1.P\n"
        "eq 4 fon0 g+2: Minus IN1.H OUT1.H\n"
        "eq 5 fon0 g+2: Minus IN1.VF OUT1.VF\n"
        "eq 6 fon0 g+2: Minus IN1.T OUT1.T\n"
        "eq 7 fon0 g+2: Minus IN1.HS OUT1.HS\n"
        "eq 8 fon0 g+2: Minus IN1.ZS(\"A\") OUT1.ZS(\"A\")\n"
        "eq 9 fon0 g+2: Minus IN1.V OUT1.V\n"
        "eq 10 fon0 g+2: Minus IN1.SLIP OUT1.SLIP\n"
        "eq 11 KT_Eqn2 g+3: Plus -1.0 X\n"
        "status count=12 symbolic=12\n";
    EXPECT_EQ(run.Listing(), expected);
    EXPECT_TRUE(run.Conformance().empty());
    EXPECT_EQ(run.Models().front().countResult, 12);
}

}  // namespace

namespace {

TEST(PlainPort, ConnectingMarksItConnectedAndTakesOneName)
{
    struct Case {
        std::vector<std::pair<std::string, std::vector<std::string>>> connections;
        std::vector<std::pair<std::string, std::string>> sets;
        bool in, out;
        const char* error;
    };
    const Case cases[] = {
        {{}, {}, false, false, ""},
        {{{"IN1", {"S9"}}}, {}, true, false, ""},
        {{}, {{"OUT1.ISCONNECTED", "true"}}, false, true, ""},
        {{{"IN1", {"S1", "S2"}}}, {}, false, false, "a plain port takes one connection: IN1"},
        {{{"X", {"S1"}}}, {}, false, false, "X is not a port of JOINED: --connect takes the model's own ports (IN1, OUT1)"},
    };
    for (const Case& c : cases) {
        kt::sim::Run run(JoinedFactory, "JOINED");
        kt::sim::Options o;
        o.connections = c.connections;
        o.sets = c.sets;
        std::string error;
        bool ok = run.Apply(o, error);
        EXPECT_EQ(error, c.error);
        if (!ok) continue;
        auto* m = static_cast<KT_JOINED*>(run.Model());
        EXPECT_EQ(m->IN1.ISCONNECTED().v(), c.in);
        EXPECT_EQ(m->OUT1.ISCONNECTED().v(), c.out);
    }
}

}  // namespace

namespace {

// Without a connection object the counted equations cannot be stated: the symbolic pass fails
// and says why, rather than reporting success with equations missing.
TEST(ConnectionStatement, NoConnectionObjectFailsTheSymbolicPass)
{
    kt::sim::Run run(JoinedFactory, "JOINED");
    kt::sim::Options o;
    o.components = {"A"};
    o.haveComponents = true;
    std::string error;
    ASSERT_TRUE(run.Apply(o, error)) << error;
    kt::FailConnections(true);
    run.Execute();
    kt::FailConnections(false);
    EXPECT_EQ(run.Models().front().countResult, 12);
    EXPECT_EQ(run.Models().front().symbolicResult, -1);
    bool named = false;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::Missing && e.text.find("connection object") != std::string::npos) named = true;
    EXPECT_TRUE(named);
}

}  // namespace

// A whole multiport as an end: the binding gives it a connection named after the port at the other
// end (a multiport's connection by its name, a port array's element with its index), or finds the
// one of that name already there whatever its case; arrays over the multiport's connections follow
// at once, and the statement ties the other end to that connection's port.
class KT_BOUND : public KT_GENERICMODEL {
#define KT_CLASS KT_BOUND
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "joined/bound.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_BOUND
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "joined/bound.def"
#define KT_TYPE_ID "Model BOUND\tV7.2"
#include "kt_class_impl.inc"

void KT_BOUND::IndexSets(kt::Assigner& a, int pass) { a.indexSet(1, KT_LINK_SET1, KT_IntSetValue(2, 3), pass); }

void KT_BOUND::Assignments(kt::Assigner& a)
{
    a.connect(3, JOIN, IN1, FEEDS);
    // The element over the new connection exists as soon as the statement returns.
    a.set(4, kt::at(FLOWS, "IN1"), 1.0);
    a.each((*SOURCES).ConnectionSet(), [&](const char* c) { a.connect(5, kt::at(SOURCE, c), kt::at((*SOURCES).CONNECTION, c), FEEDS); });
    a.each(KT_LINK_SET1, [&](int i) { a.connect(6, kt::at(LINK, i), FEEDS, kt::at(OUTS, i)); });
}

template <class P>
void KT_BOUND::EquationSection(P& x)
{
    x.stmt([&] { x.connect("join0", JOIN, IN1, FEEDS); });
    x.stmt([&] {
        x.each(kt::Over((*SOURCES).ConnectionSet()), [&](const char* c) {
            x.connect("source0", kt::at(SOURCE, c), kt::at((*SOURCES).CONNECTION, c), FEEDS);
        });
    });
    x.stmt([&] { x.each(kt::Over(KT_LINK_SET1), [&](kt::IntElem i) { x.connect("KT_Connect3", kt::at(LINK, i.value), FEEDS, kt::at(OUTS, i.value)); }); });
}

namespace {

TEST(ConnectionStatement, AWholeMultiportEndGetsAConnectionNamedAfterThePortItJoins)
{
    kt::sim::Run run([] { return static_cast<KT_ModelType*>(kt::Factory<KT_BOUND>()); }, "BOUND");
    kt::sim::Options o;
    o.components = {"A"};
    o.haveComponents = true;
    // The user's "s1" is the connection the statement from SOURCES' "S1" makes.
    o.connections = {{"FEEDS", {"s1"}}, {"SOURCES", {"S1", "S2"}}};
    std::string error;
    ASSERT_TRUE(run.Apply(o, error)) << error;
    run.Execute();
    for (const std::string& problem : run.Conformance()) ADD_FAILURE() << problem;
    const std::string listing = run.Listing();
    for (const char* line : {"connect #3 JOIN: IN1 -> FEEDS level=5 context=7\nassign #4 FLOWS(\"IN1\") := 1.0 real",
                             "connect #5 SOURCE(\"S2\"): SOURCES.CONNECTION(\"S2\") -> FEEDS",
                             "connect #6 LINK(3): FEEDS -> OUTS(3)",
                             "eq 0 join0 g+1: Minus IN1.F FEEDS.CONNECTION(\"IN1\").F",
                             "source0 g+2: Minus SOURCES.CONNECTION(\"S1\").F FEEDS.CONNECTION(\"s1\").F",
                             "source0 g+2: Minus SOURCES.CONNECTION(\"S2\").F FEEDS.CONNECTION(\"S2\").F",
                             "KT_Connect3 g+3: Minus FEEDS.CONNECTION(\"OUTS_2\").F OUTS(2).F",
                             "KT_Connect3 g+3: Minus FEEDS.CONNECTION(\"OUTS_3\").F OUTS(3).F"})
        EXPECT_NE(listing.find(line), std::string::npos) << line << "\n" << listing;
    auto* m = static_cast<KT_BOUND*>(run.Model());
    EXPECT_EQ(XRValue((*m->FEEDS).ConnectionSet().v()).SetSize(), 5);
    for (const char* name : {"IN1", "s1", "S2", "OUTS_2", "OUTS_3"}) {
        auto* port = static_cast<KT_MATERIALPORT*>((*m->FEEDS).FindConnectionPort(name));
        ASSERT_NE(port, nullptr) << name;
        EXPECT_TRUE(port->ISCONNECTED().v()) << name;
    }
    EXPECT_EQ(run.Models().front().countResult, run.Models().front().symbolicResult);
}

}  // namespace

// Each end of a statement reads connected from its binding on, whatever the end: a user's value
// for the flag holds, and an assignment that read the flag first is run again and sees it.
class KT_READSFIRST : public KT_GENERICMODEL {
#define KT_CLASS KT_READSFIRST
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "joined/joined.def"
#include "kt_class_body.inc"
};

#define KT_CLASS KT_READSFIRST
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "joined/joined.def"
#define KT_TYPE_ID "Model READSFIRST\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_READSFIRST::Assignments(kt::Assigner& a)
{
    a.set(1, X, OUT1.ISCONNECTED().v() ? 1.0 : 0.0);
    a.connect(2, JOIN, IN1, OUT1);
}

template <class P>
void KT_READSFIRST::EquationSection(P& x)
{
    x.stmt([&] { x.connect("join0", JOIN, IN1, OUT1); });
}

namespace {

TEST(ConnectionStatement, BothEndsReadConnectedFromTheBindingOnUnlessAUserHoldsTheFlag)
{
    const struct {
        std::vector<std::pair<std::string, std::string>> sets;
        bool in, out;
        const char* x;  // as the final run of the assignments gives it
    } cases[] = {
        {{}, true, true, "assign #1 X := 1.0 real"},
        {{{"OUT1.ISCONNECTED", "false"}}, true, false, "assign #1 X := 0.0 real"},
        {{{"IN1.ISCONNECTED", "false"}}, false, true, "assign #1 X := 1.0 real"},
    };
    for (const auto& c : cases) {
        kt::sim::Run run([] { return static_cast<KT_ModelType*>(kt::Factory<KT_READSFIRST>()); }, "READSFIRST");
        kt::sim::Options o;
        o.components = {"A"};
        o.haveComponents = true;
        o.sets = c.sets;
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        run.Execute();
        for (const std::string& problem : run.Conformance()) ADD_FAILURE() << problem;
        auto* m = static_cast<KT_READSFIRST*>(run.Model());
        EXPECT_EQ(m->IN1.ISCONNECTED().v(), c.in);
        EXPECT_EQ(m->OUT1.ISCONNECTED().v(), c.out);
        EXPECT_NE(run.Listing().find(c.x), std::string::npos) << run.Listing();
        EXPECT_EQ(run.Unsettled(), "");
    }
}

// The column's heat arms as an enclosing model's statements leave them: a sub-model's outlet that
// the stripper joins to its own heat port is connected, and so is the external condenser's
// OUT_HS once "hpc0" joins it; an outlet no statement joins reads as the simulation gives it.
TEST(ConnectionStatement, AJoinedHeatOutletIsBalancedAndAnUnjoinedOneCarriesNoHeat)
{
    const std::string kettle = "STRIPPER --components A,B --set NSTAGE=3 --set REBOILERTYPE=Kettle --connect IN_RHS=H";
    const std::string stages = "STRIPPER --components A,B --set NSTAGE=4 --connect IN_RHS=H";
    const std::string external = "CONDENSER --components A,B --set ISEXTERNAL=true --connect IN_HS=H";
    const struct {
        std::string args;
        const char* block;
        std::vector<const char*> has, lacks;
    } cases[] = {
        {kettle + " --connect OUT_RHS=X",
         "REBOILER(1)",
         {" KT_Eqn156 g+63: Plus OUT_HS.Q Minus QR Sigma IN_HS.CONNECTION(\"IN_RHS\").Q End\n", "assign #134 QR.SPEC := 4 spec"},
         {" KT_Eqn153 ", " KT_Eqn154 ", "assign #133 "}},
        {kettle + " --connect OUT_RHS=X --set 'REBOILER(1).HEATOPT=LMTD'",
         "REBOILER(1)",
         {" KT_Eqn165 g+63: Plus OUT_HS.Q Minus Q Sigma IN_HS.CONNECTION(\"IN_RHS\").Q End\n"},
         {"Identity OUT_HS.Q"}},
        {stages + " --connect OUT_RHS=X",
         "STAGE(4)",
         {" KT_Eqn288 g+107: Plus OUT_HS.Q Minus QR Sigma IN_HS.CONNECTION(\"IN_RHS\").Q End\n", "assign #196 QR.SPEC := 4 spec"},
         {" KT_Eqn285 ", " KT_Eqn286 ", "assign #195 "}},
        {external + " --connect OUT_CHS=Y", "CONDENSER", {"assign #69 QR.SPEC := 4 spec", " hpc0 g+58: "}, {" KT_Eqn89 ", "assign #68 "}},
        // What no statement joins keeps its arm.
        {kettle,
         "REBOILER(1)",
         {" KT_Eqn153 g+63: Minus QR Sigma IN_HS.CONNECTION(\"IN_RHS\").Q End\n", " KT_Eqn154 g+63: Identity OUT_HS.Q\n"},
         {" KT_Eqn156 "}},
        {"REBOILERCRD --components A,B --connect IN_HS=H", "REBOILERCRD", {" KT_Eqn154 g+63: Identity OUT_HS.Q\n"}, {" KT_Eqn156 "}},
        {"STAGECRD --components A,B --connect IN_HS=H", "STAGECRD", {" KT_Eqn286 g+107: Identity OUT_HS.Q\n"}, {" KT_Eqn288 "}},
        {external, "CONDENSER", {" KT_Eqn89 g+66: Identity OUT_HS.Q\n", "assign #68 QR.SPEC := 1 spec"}, {" hpc0 "}},
        // A user's value for the flag beats the binding.
        {external + " --connect OUT_CHS=Y --set OUT_HS.ISCONNECTED=false",
         "CONDENSER",
         {" KT_Eqn89 g+66: Identity OUT_HS.Q\n", " hpc0 g+58: "},
         {"assign #69 "}},
    };
    for (const auto& c : cases) {
        const kt_test::HostResult r = kt_test::RunHost(c.args);
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.out;
        const std::string block = kt_test::BlockOf(r.out, c.block);
        ASSERT_FALSE(block.empty()) << c.args << ": no block " << c.block;
        for (const char* line : c.has) EXPECT_NE(block.find(line), std::string::npos) << c.args << ": " << line;
        for (const char* line : c.lacks) EXPECT_EQ(block.find(line), std::string::npos) << c.args << ": " << line;
    }
}

}  // namespace
