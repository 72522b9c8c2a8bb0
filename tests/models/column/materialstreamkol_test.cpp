// The column stream: conformance over its ports, flow options and component lists, the arms
// of its flow option, its empty-list forms and its molar weight and mass fractions.
#include "materialstreamkol.h"
#include "model_run.h"

#include <cmath>

namespace {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* const kModel = "MATERIALSTREAMKOL";

using Conns = std::vector<std::pair<std::string, std::vector<std::string>>>;

// A stream configuration: its ports' connections first, then the user's values.
ModelConfig Stream(std::string what, std::vector<std::string> comps, Conns conns, Pairs sets = {})
{
    return kt_test::MakeConfig(std::move(what), std::move(comps), std::move(sets), std::move(conns));
}

TEST(MaterialStreamKolConformance, PortsFlowOptionsAndComponentLists)
{
    const std::vector<std::pair<const char*, Conns>> ports{
        {"no port", {}}, {"IN_F", {{"IN_F", {"S"}}}}, {"OUT_P", {{"OUT_P", {"S"}}}},
        {"both", {{"IN_F", {"S"}}, {"OUT_P", {"T"}}}}};
    const std::vector<std::pair<const char*, Pairs>> flows{
        {"FR spec", {{"FR.SPEC", "4"}}},        {"FR connected", {{"FR.ISCONNECTED", "true"}}},
        {"FMR spec", {{"FMR.SPEC", "4"}}},      {"FMR connected", {{"FMR.ISCONNECTED", "true"}}},
        {"both spec", {{"FR.SPEC", "4"}, {"FMR.SPEC", "4"}}}, {"neither", {}}};
    const std::vector<std::vector<std::string>> comps{{}, {"A"}, {"A", "B", "C"}};
    for (auto& [port, conns] : ports)
        for (auto& [flow, sets] : flows)
            for (auto& cl : comps)
                kt_test::ExpectConforms(
                    kModel, Stream(std::string(port) + " / " + flow + " / " + std::to_string(cl.size()), cl, conns, sets));
}

// Which arm of the flow option a configuration states, and that nothing exists without a
// connected port.
TEST(MaterialStreamKol, FlowSpecArms)
{
    struct Case {
        const char* what;
        Conns conns;
        Pairs sets;
        std::vector<const char*> present, absent;
    };
    const Conns in{{"IN_F", {"S"}}};
    const std::vector<Case> cases{
        {"FR specified", in, {{"FR.SPEC", "4"}}, {"KT_Eqn6", "KT_Eqn7"}, {"KT_Eqn8", "KT_Eqn9", "KT_Eqn10", "KT_Eqn11"}},
        {"FR connected, not specified", in, {{"FR.ISCONNECTED", "true"}}, {"KT_Eqn6", "KT_Eqn7"}, {"KT_Eqn8", "KT_Eqn10"}},
        {"FR and FMR specified", in, {{"FR.SPEC", "4"}, {"FMR.SPEC", "4"}}, {"KT_Eqn6", "KT_Eqn7"}, {"KT_Eqn8", "KT_Eqn9"}},
        {"FMR specified", in, {{"FMR.SPEC", "4"}}, {"KT_Eqn8", "KT_Eqn9"}, {"KT_Eqn6", "KT_Eqn10"}},
        {"FMR connected", {{"OUT_P", {"S"}}}, {{"FMR.ISCONNECTED", "true"}}, {"KT_Eqn8", "KT_Eqn9"}, {"KT_Eqn6", "KT_Eqn11"}},
        {"FR with another code", in, {{"FR.SPEC", "1"}}, {"KT_Eqn10", "KT_Eqn11"}, {"KT_Eqn6", "KT_Eqn8"}},
        {"neither", in, {}, {"KT_Eqn10", "KT_Eqn11"}, {"KT_Eqn6", "KT_Eqn7", "KT_Eqn8", "KT_Eqn9"}},
        {"no port connected", {}, {{"FR.SPEC", "4"}}, {}, {"KT_Eqn1", "KT_Eqn2", "KT_Eqn6", "KT_Eqn23"}},
    };
    for (auto& c : cases) {
        ModelRun r(kModel, Stream(c.what, {"A", "B"}, c.conns, c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.problems(), "") << c.what;
        for (auto* n : c.present) EXPECT_EQ(r.Count(n), 1) << c.what << ": " << n;
        for (auto* n : c.absent) EXPECT_EQ(r.Count(n), 0) << c.what << ": " << n;
    }
}

TEST(MaterialStreamKol, NothingWithoutAPortKeepsTheCountsAtZero)
{
    ModelRun r(kModel, Stream("unconnected", {"A", "B"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_MATERIALSTREAMKOL*>(r.model());
    EXPECT_EQ(m->m_nLocalEqns, 0);
    EXPECT_EQ(m->m_nLocalNonZeros, 0);
    EXPECT_EQ(r.top().countResult, 0);
    EXPECT_EQ(r.top().symbolicResult, 0);
}

// Loops over intersections only take components in both lists; an empty list empties every sum.
TEST(MaterialStreamKol, ComponentListsShapeLoopsAndSums)
{
    {
        ModelRun r(kModel, Stream("empty list", {}, {{"IN_F", {"S"}}}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.Count("KT_Eqn13"), 0);
        EXPECT_EQ(r.Count("KT_Eqn16"), 0);
        EXPECT_EQ(r.Count("KT_Eqn1[1_1]"), 0);
        const std::string listing = r.run->Listing();
        EXPECT_NE(kt_test::ListingLine(listing, "KT_Eqn2 g+1:").find("Minus MW Plus Sigma End Times 75.0 Max Minus 1 Sigma End 0"),
                  std::string::npos)
            << listing;
    }
    {
        // The outlet carries only B: the copies to it exist for B alone, the mass fractions for all.
        ModelRun r(kModel, Stream("outlet list", {"A", "B", "C"}, {{"IN_F", {"S"}}, {"OUT_P", {"T"}}}), false);
        ASSERT_TRUE(r.ok()) << r.error;
        static_cast<KT_MATERIALSTREAMKOL*>(r.model())->OUT_P.ComponentList().SetRaw(KT_StrSetValue("B\""));
        r.run->Execute();
        EXPECT_EQ(r.problems(), "");
        EXPECT_EQ(r.Count("KT_Eqn13"), 1);
        EXPECT_EQ(r.Count("KT_Eqn20"), 1);
        EXPECT_EQ(r.Count("KT_Eqn16"), 3);
    }
}

// MW is the inlet's molar weight with the missing fraction counted at 75; the mass fractions are
// the mole fractions weighted by the molar weights.
TEST(MaterialStreamKol, MolarWeightAndMassFractions)
{
    ModelRun r(kModel, Stream("numbers", {"A", "B"}, {{"IN_F", {"S"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const Pairs weights{{"MWC(A)", "20"}, {"MWC(B)", "40"}};
    struct Case {
        double za, zb, mw;
    };
    // Summing to 0.8: 0.5*20 + 0.3*40 + 75*0.2; summing to 1 or more: no filler.
    for (const Case& c : {Case{0.5, 0.3, 10 + 12 + 15}, Case{0.5, 0.5, 30}, Case{0.7, 0.5, 34}}) {
        r.Values(weights);
        r.Values({{"IN_F.Z(A)", kt_test::Num(c.za)}, {"IN_F.Z(B)", kt_test::Num(c.zb)}, {"MW", kt_test::Num(c.mw)}});
        EXPECT_NEAR(r.Residual("KT_Eqn2"), 0.0, 1e-12) << c.za << " " << c.zb;
        r.Values({{"MW", kt_test::Num(c.mw + 1)}});
        EXPECT_NEAR(r.Residual("KT_Eqn2"), 1.0, 1e-12);
    }
    // ZN = (0.25, 0.75): mean weight 35, mass fractions 5/35 and 30/35 (within the 1e-05 guard).
    r.Values(weights);
    r.Values({{"ZN(A)", "0.25"}, {"ZN(B)", "0.75"}, {"ZMN(A)", kt_test::Num(5.0 / 35)}, {"ZMN(B)", kt_test::Num(30.0 / 35)}});
    EXPECT_NEAR(r.Residual("KT_Eqn16", 0), 0.0, 1e-5);
    EXPECT_NEAR(r.Residual("KT_Eqn16", 1), 0.0, 1e-5);
    r.Values({{"ZMN(A)", "0.5"}});
    EXPECT_GT(std::fabs(r.Residual("KT_Eqn16", 0)), 1.0);
    // All mole fractions zero: the left factor stays ZMN * 1e-05.
    r.Values({{"ZN(A)", "0"}, {"ZN(B)", "0"}, {"ZMN(A)", "1"}});
    EXPECT_NEAR(r.Residual("KT_Eqn16", 0), 1e-05, 1e-15);
}

TEST(MaterialStreamKol, AggregatesSumTheCurrentValues)
{
    ModelRun r(kModel, Stream("aggregates", {"A", "B"}, {{"IN_F", {"S"}}}), false);
    ASSERT_TRUE(r.ok()) << r.error;
    static_cast<KT_MATERIALSTREAMKOL*>(r.model())->IN_F.ComponentList().SetRaw(KT_StrSetValue("B\""));
    r.run->Execute();
    r.Values({{"MWC(A)", "20"}, {"MWC(B)", "40"}, {"IN_F.Z(B)", "0.5"}, {"ZN(A)", "0.25"}, {"ZN(B)", "0.75"}});
    auto* m = static_cast<KT_MATERIALSTREAMKOL*>(r.model());
    KT_StringSetIter it(m->ComponentList().v());
    EXPECT_DOUBLE_EQ(m->Sigma202615784(), 20.0);
    EXPECT_DOUBLE_EQ(m->Sigma202456264(), 0.5);
    EXPECT_DOUBLE_EQ(m->Sigma202462216(it), 35.0);
    EXPECT_DOUBLE_EQ(m->Sigma202463016(it), 1.0);
}

}  // namespace

namespace {

// A connection made on a multiport joins a stream, so its port reads connected until a user value
// clears it; a variable's connected flag is a user value too.
TEST(ConnectionFlags, MultiportConnectionsAreConnectedUntilCleared)
{
    auto flag = [](const kt_test::Pairs& sets, const char* name) {
        ModelConfig c = Stream("relief", {"A"}, {{"RELIEF", {"R1", "R2"}}}, sets);
        ModelRun r("STAGECRD", c);
        EXPECT_TRUE(r.ok()) << r.error;
        std::string error;
        auto* port = dynamic_cast<KT_PortType*>(r.run->Resolve(std::string("RELIEF.CONNECTION(\"") + name + "\")", error));
        EXPECT_NE(port, nullptr) << name;
        return port && port->ISCONNECTED().v();
    };
    EXPECT_TRUE(flag({}, "R1"));
    EXPECT_FALSE(flag({{"RELIEF.CONNECTION(\"R1\").ISCONNECTED", "false"}}, "R1"));
    EXPECT_TRUE(flag({{"RELIEF.CONNECTION(\"R1\").ISCONNECTED", "false"}}, "R2"));
}

}  // namespace
