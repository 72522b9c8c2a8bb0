// The reactor vessel's class, declarations, dimensions and aggregate members.
#include "kt_journal.h"
#include "model_run.h"
#include "reactorbase2.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* const kModel = "REACTORBASE2";

std::vector<std::string> Split(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// ---- declarations -------------------------------------------------------------------------------

std::vector<std::string> DeclareLines(const std::string& listing)
{
    std::vector<std::string> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("model ", 0) == 0 && !out.empty()) break;
        if (line.rfind("declare ", 0) == 0) out.push_back(line.substr(8));
    }
    return out;
}

struct DeclCase {
    int position;  // 0-based in the listing: the 9 inherited items, then own item n at 8 + n
    const char* line;
};

TEST(ReactorBase2Declarations, InheritedThenOwnItemsInTableOrder)
{
    ModelRun r(kModel, MakeConfig("declarations", {"A", "B"}, {}, {{"IN_F", {"S1"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const auto lines = DeclareLines(r.run->Listing());
    ASSERT_EQ(lines.size(), 9u + 286u);
    const DeclCase cases[] = {
        {8, "IN_F multiport dir=4 desc=\"Feed (Required; one or more)\" hostport=1"},
        {8 + 1, "CAUSR1COMPS global dir=0 desc=\"Components with CAUSR1 attribute\""},
        {8 + 7, "CAUSRATTS global dir=0 desc=-"},
        {8 + 18, "GLOBALSTREAMCLASS global dir=0 desc=\"Global Stream Class\""},
        {8 + 40, "V_HEEL global dir=0 desc=-"},
        {8 + 41, "TIMESCALER parameter dir=0 desc=-"},
        {8 + 45, "RTYPE parameter dir=0 desc=\"Reactor type\""},
        {8 + 52, "DEL_VL parameter dir=0 desc=-"},
        {8 + 54, "ZTANK array dir=0 desc=-"},
        {8 + 96, "QHT variable dir=0 desc=\"Heat transfered from condensing/evaporating medium\""},
        {8 + 126, "H variable dir=0 desc=\"Total molar enthalpy\""},
        {8 + 155, "LEVEL variable dir=0 desc=\"Liquid level (solid level when solid-Only)\""},
        {8 + 157, "SOLMODE variable dir=0 desc=-"},
        {8 + 158, "OUT_P port dir=8 desc=\"Product (Required)\" hostport=1"},
        {8 + 159, "OUT_WD port dir=8 desc=\"Water Decant For Free-Water Only\" hostport=0"},
        {8 + 160, "IN_HS multiport dir=4 desc=\"Heat stream(Optional; any number)\" hostport=2"},
        {8 + 161, "OUT_HS port dir=8 desc=\"Heat stream (Optional)\" hostport=2"},
        {8 + 162, "INPUTSIGNAL2 port dir=4 desc=- unexported"},
        {8 + 163, "OUTPUTSIGNAL2 port dir=8 desc=- unexported"},
        {8 + 164, "NS parameter dir=0 desc=-"},
        {8 + 167, "NCSOLID set dir=0 desc=-"},
        {8 + 186, "MCP array dir=0 desc=\"Component molar holdup\""},
        {8 + 190, "CHEMISTRYNAME"},
        {8 + 191, "KT_PSOLI_SET1 set dir=0 desc=-"},
        {8 + 226, "PFLASH2W array dir=0 desc=-"},
        {8 + 230, "NCSOLIDS componentlist dir=0 desc=\"Componentlist name of NC substream\""},
        {8 + 260, "RHOM_NC variable dir=0 desc=-"},
        {8 + 286, "MCAUSRE array dir=0 desc=\"User attribute holdup\""},
    };
    for (const DeclCase& c : cases) EXPECT_EQ(lines[c.position].rfind(c.line, 0), 0u) << lines[c.position];
    // Every internal index set comes just before the array it sizes.
    int sets = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string name = Split(lines[i])[0];
        if (name.rfind("KT_", 0) != 0 || name.size() < 9 || name.compare(name.size() - 5, 5, "_SET1") != 0) continue;
        ++sets;
        EXPECT_EQ(Split(lines[i + 1])[0], name.substr(3, name.size() - 8)) << name;
    }
    EXPECT_EQ(sets, 22);
}

// The listing shows the kind; the element types the Parts pin are checked on the members.
TEST(ReactorBase2Declarations, TypesThePartsPin)
{
    KT_REACTORBASE2 m(false);
    static_assert(std::is_same_v<decltype(m.H), KT_ENTH_MOL_LIQ>);
    static_assert(std::is_same_v<decltype(m.HDELAY), KT_ENTH_MOL>);
    static_assert(std::is_same_v<decltype(m.RHOM_NC), KT_POS_SMALL>);
    static_assert(std::is_same_v<decltype(m.DEL_VL), KT_REALPARAMETER>);
    static_assert(std::is_same_v<decltype(m.DEL_PL), KT_Global<KT_REALPARAMETER>>);
    static_assert(std::is_same_v<decltype(m.Z_CIDELAY), KT_ARRAY_S<KT_MASSFRACTION, KT_MASSFRACTION>>);
    static_assert(std::is_same_v<decltype(m.Z_CIIN), KT_ARRAY_S<KT_MOLEFRACTION, KT_MOLEFRACTION>>);
    static_assert(std::is_same_v<decltype(m.PSD_CIOUT), KT_ARRAY_I<KT_MOLEFRACTION, KT_MOLEFRACTION>>);
    static_assert(std::is_same_v<decltype(m.PSD_NCOUT), KT_ARRAY_I<KT_MASSFRACTION, KT_MASSFRACTION>>);
    static_assert(std::is_same_v<decltype(m.PELIQI), decltype(m.PEFLASH2)>);
    SUCCEED();
}

// ---- the class's own edges ------------------------------------------------------------------------

struct EdgeCase {
    const char* what;
    std::function<bool()> holds;
};

TEST(ReactorBase2Class, Edges)
{
    const EdgeCase cases[] = {
        {"type id in lower case", [] { return KT_REACTORBASE2(false).ContainerDerivesFrom("model reactorbase2\tv7.2"); }},
        {"the inlet mixer's type id", [] { return KT_REACTORBASE2(false).ContainerDerivesFrom("Model INLETMIXERFWD\tV7.2"); }},
        {"type id cut before its tab", [] { return !KT_REACTORBASE2(false).ContainerDerivesFrom("Model REACTORBASE2"); }},
        {"not the reduced reactor", [] { return !KT_REACTORBASE2(false).ContainerDerivesFrom("Model REACTORBASE\tV7.2"); }},
        {"option statics shared by every instance",
         [] {
             KT_REACTORTYPE_REACTORBASE2 a, b;
             return a.KT_DefaultVALID() == b.KT_DefaultVALID() && a.KT_DefaultVALUE() == b.KT_DefaultVALUE() &&
                    a.KT_DefaultVALID() == a.KT_DefaultVALID();
         }},
        {"default and valid values",
         [] {
             KT_REACTORTYPE_REACTORBASE2 o;
             return std::string(o.v()) == "Instantaneous" && SetElementCount(o.KT_DefaultVALID()->value) == 3 &&
                    o.KT_DefaultVALID()->value >= "PFR";
         }},
        {"option's external type name is the string parameter's",
         [] {
             return std::string(KT_External<KT_REACTORTYPE_REACTORBASE2>().ExternalTypeName()) ==
                    KT_STRINGPARAMETER::KT_ContainerId();
         }},
        {"class's external type name", [] { return std::string(KT_External<KT_REACTORBASE2>().ExternalTypeName()) == "Model REACTORBASE2\tV7.2"; }},
        {"copy takes the three work integers",
         [] {
             KT_REACTORBASE2 a(false), b(false);
             a.m_nFirstGroup = 3, a.m_nLocalEqns = 5, a.m_nLocalNonZeros = 7;
             b = a;
             return b.m_nFirstGroup == 3 && b.m_nLocalEqns == 5 && b.m_nLocalNonZeros == 7;
         }},
    };
    for (const EdgeCase& c : cases) EXPECT_TRUE(c.holds()) << c.what;
}

TEST(ReactorBase2Class, FactoryWithoutStorageLeavesNothing)
{
    long long live = kt::GetAllocStats().live;
    kt::FailAllocationAfter(0);
    KT_ModelType* m = kt::sim::LinkedFactory(kModel)();
    kt::FailAllocationAfter(-1);
    EXPECT_EQ(m, nullptr);
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

// ---- dimensions ---------------------------------------------------------------------------------

TEST(ReactorBase2Dims, SizesItsArraysInOrderThenTheBase)
{
    ModelRun r(kModel, MakeConfig("dims", {"A", "B"}, {}, {{"IN_F", {"S1"}}}), false);
    ASSERT_TRUE(r.ok()) << r.error;
    kt::ClearJournal();
    r.model()->SetDims();
    std::vector<std::string> sized;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::SetDim && e.obj && e.obj->Owner() == r.model()) sized.push_back(e.obj->Name());
    const std::vector<std::string> expected = Split(
        "ZTANK X X1 X2 Y YIN XIN X1IN X2IN ZDELAY AV Z_OUT ZOUT MC NCARRAY CIARRAY NC_IN_FEED CI_IN_FEED FM_NCIN "
        "HM_NCDELAY F_CIIN H_CIDELAY GEN MCP PSOLI PVAPI PLIQI PELIQI PLIQWI PFLASH2I PEFLASH2I PFLASH3I PFLASH2WI "
        "PSOL PVAP PLIQ PELIQ PLIQW PFLASH2 PEFLASH2 PFLASH3 PFLASH2W ZM_NCIN ZM_NCDELAY ZM_NCOUT PSD_NCOUT "
        "PROXANAL_OUT ULTANAL_OUT SULFANAL_OUT GENANAL_OUT Z_CIIN Z_CIDELAY Z_CIOUT PSD_CIOUT CAUSR1_OUT CAUSR2_OUT "
        "CAUSR3_OUT CAUSR4_OUT CAUSR5_OUT CAUSRA_OUT CAUSRB_OUT CAUSRC_OUT CAUSRD_OUT CAUSRE_OUT MW_CI MWIN_CI MWS_CI "
        "M_NC WM_NC MPROX MULT MSULF MGEN M_CI WM_CI MCAUSR1 MCAUSR2 MCAUSR3 MCAUSR4 MCAUSR5 MCAUSRA MCAUSRB MCAUSRC "
        "MCAUSRD MCAUSRE ZIN");
    EXPECT_EQ(sized.size(), 85u + 1u);
    EXPECT_EQ(sized, expected);
}

TEST(ReactorBase2Dims, ArraysOverEmptySetsHaveNoElement)
{
    ModelRun r(kModel, MakeConfig("no feeds, defaults", {"A", "B"}, {{"NINTERVALSNC", "0"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_REACTORBASE2*>(r.model());
    struct Size {
        const char* what;
        int elements, expected;
    };
    const Size sizes[] = {
        {"NCARRAY without feeds", m->NCARRAY.ElementCount(), 0},
        {"CI_IN_FEED without feeds", m->CI_IN_FEED.ElementCount(), 0},
        {"PSOLI switched off", m->PSOLI.ElementCount(), 0},
        {"PVAP of the default phases", m->PVAP.ElementCount(), 1},
        {"PSD_NCOUT with no NC interval", m->PSD_NCOUT.ElementCount(), 0},
        {"WM_NC with no NC interval", m->WM_NC.ElementCount(), 0},
        {"PSD_CIOUT with ten CI intervals", m->PSD_CIOUT.ElementCount(), 10},
        {"PROXANAL_OUT over no components", m->PROXANAL_OUT.ElementCount(), 0},
        {"MCAUSR1 over no components", m->MCAUSR1.ElementCount(), 0},
        {"FM_NCIN without NC substream", m->FM_NCIN.ElementCount(), 0},
        {"MWIN_CI follows CICONS", m->MWIN_CI.ElementCount(), 0},
        {"M_NC over an unnamed NC list", m->M_NC.ElementCount(), 0},
        {"AV over STRAVAIL", m->AV.ElementCount(), 3},
    };
    for (const Size& s : sizes) EXPECT_EQ(s.elements, s.expected) << s.what;
}

// ---- the feed and product ports' substream arrays -------------------------------------------------

TEST(ReactorBase2Ports, SubstreamArraysFollowTheirSetsAndTheGlobals)
{
    ModelRun r(kModel, MakeConfig("ports", {"A"}, {{"NINTERVALSNC", "4"}}), false);
    ASSERT_TRUE(r.ok()) << r.error;
    r.run->Execute();
    auto* m = static_cast<KT_REACTORBASE2*>(r.model());
    KT_APPORT& p = m->OUT_P;
    EXPECT_EQ(p.PSD_NC.ElementCount(), 0) << "no NC substream yet";
    p.NCSET.SetRaw(KT_IntSetValue(1, 1));
    p.NCLIST.SetRaw(KT_StrSetValue("COAL\"WOOD\""));
    p.CISET.SetRaw(KT_IntSetValue(1, 1));
    p.CILIST.SetRaw(KT_StrSetValue("SAND\""));
    r.run->Dims();
    EXPECT_EQ(p.PSD_NC.ElementCount(), 4);
    EXPECT_EQ(p.PSD_CI.ElementCount(), 10);
    EXPECT_EQ(p.PROXANAL.ElementCount(), 2 * 4);
    EXPECT_EQ(p.ULTANAL.ElementCount(), 2 * 7);
    EXPECT_EQ(p.SULFANAL.ElementCount(), 2 * 3);
    EXPECT_EQ(p.GENANAL.ElementCount(), 2 * 20);
    EXPECT_EQ(p.CAUSRE.ElementCount(), 1 * 10);
    EXPECT_NE(kt::at(p.PROXANAL, 1, "WOOD", "MOISTURE"), nullptr);
}

// ---- aggregate members --------------------------------------------------------------------------

TEST(ReactorBase2Aggregates, EmptySetsAndMaxima)
{
    ModelRun none(kModel, MakeConfig("no feeds, no components", {}, {}));
    ASSERT_TRUE(none.ok()) << none.error;
    auto* e = static_cast<KT_REACTORBASE2*>(none.model());
    EXPECT_EQ(e->Sigma192314320(), 0.0);
    EXPECT_EQ(e->Sigma192370560(), 0.0);
    EXPECT_EQ(e->Sigma192375200(), 0.0);
    EXPECT_EQ(e->Sigma192418624(), 0.0);
    EXPECT_EQ(e->Sigma192688216(), 0.0);
    EXPECT_EQ(e->Max192355688(-1, 0.0), -1.7976931348623157e308);

    ModelRun r(kModel, MakeConfig("three feeds", {"A"}, {}, {{"IN_F", {"S1", "S2", "S3"}}}));
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_REACTORBASE2*>(r.model());
    r.Values({{"IN_F.CONNECTION(\"S1\").VF", "0.2"},
              {"IN_F.CONNECTION(\"S2\").VF", "0.7"},
              {"IN_F.CONNECTION(\"S3\").VF", "0.7"}});
    struct MaxCase {
        int index;
        double value, expected;
    };
    for (const MaxCase& c : {MaxCase{-1, 0.0, 0.7}, MaxCase{1, 0.7, 1.0}, MaxCase{0, 0.7, 0.0},
                             MaxCase{3, 0.7, -1.7976931348623157e308}, MaxCase{-2, 0.7, -1.7976931348623157e308}})
        EXPECT_EQ(m->Max192355688(c.index, c.value), c.expected) << c.index;
    r.Values({{"AV(\"Liquid\")", "0.25"}, {"AV(\"Vapor\")", "0.5"}});
    EXPECT_EQ(m->Max192365624(-1, 0.0), 0.5);
    EXPECT_EQ(m->Max192365624(0, 0.25), 1.0);
}

// Two feeds of coal: the moisture-free basis of each feed's proximate analysis, summed.
TEST(ReactorBase2Aggregates, DryBasisOfTheProximateAnalysis)
{
    ModelConfig c = MakeConfig("two coal feeds", {"A"},
                           {{"SOLIDSPRESENT", "Yes"}, {"STREAMCLASS", "MIXNC"}, {"NC_IN_FEED(\"S1\")", "Yes"},
                            {"NC_IN_FEED(\"S2\")", "Yes"}},
                           {{"IN_F", {"S1", "S2"}}});
    c.componentLists = {{"NC1", {"COAL"}}};
    ModelRun r(kModel, c);
    ASSERT_TRUE(r.ok()) << r.error;
    auto* m = static_cast<KT_REACTORBASE2*>(r.model());
    struct Feed {
        const char* name;
        double flow, fraction, fc, moisture;
    };
    const Feed feeds[] = {{"S1", 10.0, 0.8, 50.0, 12.0}, {"S2", 4.0, 0.5, 40.0, 5.0}};
    double expected = 0.0;
    for (const Feed& f : feeds) {
        const std::string port = std::string("IN_F.CONNECTION(\"") + f.name + "\").";
        r.Values({{port + "FM_NC(1)", std::to_string(f.flow)},
                  {port + "ZM_NC(1,\"COAL\")", std::to_string(f.fraction)},
                  {port + "PROXANAL(1,\"COAL\",\"FC\")", std::to_string(f.fc)},
                  {port + "PROXANAL(1,\"COAL\",\"MOISTURE\")", std::to_string(f.moisture)}});
        expected += f.flow * f.fraction * f.fc * (1 - 0.01 * f.moisture);
    }
    KT_StrSetValue comp("COAL\""), att("FC\"");
    KT_StringSetIter i(comp), a(att);
    ASSERT_TRUE(i.Next() && a.Next());
    EXPECT_DOUBLE_EQ(m->Sigma192549720(i, a), expected);
    EXPECT_DOUBLE_EQ(m->Sigma192545744(i), 10.0 * 0.8 * 12.0 + 4.0 * 0.5 * 5.0);
    EXPECT_DOUBLE_EQ(m->Sigma192533552(), 14.0);
}

}  // namespace
