// The distributed plug-flow coolant: conformance over its options, domain sizes and component
// lists, its assignments and the true-component switch, the instances its statements state, the
// forms other coolant types take, its failures, its distributions over its own domain, and its
// energy balance and approximate log mean against worked values.
#include "../column/condenser_fixture.h"
#include "tubrx_coolant1.h"

#include <cmath>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

using kt_test::ListOptions;
using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

const char* const kModel = "TUBRX_COOLANT1";

// A real chemistry named by the component list, whose true components the flash is asked to use.
const ListOptions kElectrolyte{{"ELEC"}, {"Yes"}, true};

std::vector<std::string> Components(int n)
{
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(std::string(1, static_cast<char>('A' + i)));
    return out;
}

// ---- conformance --------------------------------------------------------------------------

// Every coolant type and phase set at domains of 0, 1 and 3 intervals; the driving force, the
// user flux, the pressure option and the component count turn over from one case to the next.
std::vector<ModelConfig> ConformanceTable()
{
    std::vector<ModelConfig> out;
    const char* models[] = {"Point", "LMTD", "approximate-lmtd", "other"};
    int k = 0;
    for (const char* ctype : {"Counter-Cool", "co-cool", "Adiabatic", "TCool-Spec", "Unknown"})
        for (const char* phases : {"Vapor-Only", "Liquid-Only", "vapor-liquid", "Vapor-Liquid-Liquid", "Liquid-FreeWater"})
            for (const char* end : {"0", "1", "3"}) {
                const char* model = models[k % 4];
                const char* user = k % 3 == 0 ? "Yes" : "No";
                const char* pres = k % 2 == 0 ? "User" : "Calculated";
                const auto comps = Components(k % 4);
                ++k;
                out.push_back(MakeConfig(std::string(ctype) + " " + phases + " E" + end + " " + model + " user " + user +
                                             " " + pres + " C" + std::to_string(comps.size()),
                                         comps,
                                         {{"CTYPE", ctype}, {"CVALIDPHASES", phases}, {"XLEN.ENDNODE", end},
                                          {"TEMPDIFFMODEL", model}, {"USERQ_FLUX", user}, {"PRESOPT", pres}}));
            }
    return out;
}

class Coolant1Conforms : public ::testing::TestWithParam<ModelConfig> {};
TEST_P(Coolant1Conforms, PassesAgree) { kt_test::ExpectConforms(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Configurations, Coolant1Conforms, ::testing::ValuesIn(ConformanceTable()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

// The true-component electrolyte: per-component flows and the enthalpy flow over the domain.
TEST(Coolant1Conforms, TrueComponentElectrolyte)
{
    for (const char* ctype : {"Counter-Cool", "Co-Cool", "Adiabatic"})
        for (const char* phases : {"Liquid-Only", "Vapor-Liquid"})
            for (int comps : {0, 1, 3})
                for (const char* user : {"No", "Yes"}) {
                    auto c = MakeConfig(std::string(ctype) + " " + phases + " C" + std::to_string(comps) + " user " + user,
                                        Components(comps),
                                        {{"CTYPE", ctype}, {"CVALIDPHASES", phases}, {"XLEN.ENDNODE", "2"},
                                         {"USERQ_FLUX", user}, {"PRESOPT", "Calculated"}});
                    kt_test::ExpectConformsWith(kModel, c, kElectrolyte);
                }
}

// ---- assignments ----------------------------------------------------------------------------

TEST(Coolant1Assignments, OrdinalsInTheirPasses)
{
    ModelRun r(kModel, MakeConfig("defaults", {"A", "B"}, {}));
    ASSERT_TRUE(r.ok()) << r.error;
    std::vector<int> expected;
    for (int i = 1; i <= 37; ++i) expected.push_back(i);
    expected.insert(expected.end(), {38, 39, 40});
    expected.insert(expected.end(), 2 * 11, 41);  // two components over nodes 0..10
    expected.insert(expected.end(), {42, 43, 45, 48});
    for (int i = 9; i <= 18; ++i) expected.push_back(i);
    const std::string listing = r.run->Listing();
    EXPECT_EQ(kt_test::AssignmentOrdinals(listing), expected);
    for (const char* line : {"indexset #9 pass=0 KT_REALQ_SET1 := {1}", "indexset #18 pass=1 KT_PFLASH3_SET1 := {}",
                             "indexset #13 pass=1 KT_PVAP_SET1 := {0,1,2,3,4,5,6,7,8,9,10}",
                             "assign #22 XLEN.LENGTH := 1 integer", "assign #23 XLEN.SPACINGPREFERENCE := 0.1 real",
                             "assign #20 XLEN.DISCRETIZATIONMETHOD := \"BFD1\" text",
                             "assign #28 ENDNODE.VALUE := 10 integer", "assign #27 NPOINTS := {1,2,3,4,5,6,7,8,9,10} set",
                             "assign #41 RATEELEC(\"B\",10) := 0.0 real"})
        EXPECT_NE(listing.find(line), std::string::npos) << line;
}

// TRUECOMPS turns "Yes" through ordinal 47 alone, and only for a named chemistry asked for on
// liquid or vapour-liquid phases; the electrolyte sub-models then exist at every node.
TEST(Coolant1Assignments, TrueComponentsOnlyForANamedChemistryOnTheirPhases)
{
    const struct {
        const char* what;
        const char* phases;
        ListOptions options;
        bool yes;
    } cases[] = {
        {"liquid", "Liquid-Only", kElectrolyte, true},
        {"vapour-liquid", "vapor-liquid", kElectrolyte, true},
        {"three phases", "Vapor-Liquid-Liquid", kElectrolyte, false},
        {"vapour", "Vapor-Only", kElectrolyte, false},
        {"chemistry <none>", "Liquid-Only", {{"<none>"}, {"Yes"}, true}, false},
        {"no chemistry", "Liquid-Only", {{}, {"Yes"}, true}, false},
        {"apparent components", "Liquid-Only", {{"ELEC"}, {"No"}, true}, false},
    };
    for (const auto& c : cases) {
        auto r = kt_test::RunWithOptions(kModel, MakeConfig(c.what, {"A", "B"}, {{"CVALIDPHASES", c.phases}, {"XLEN.ENDNODE", "2"}}),
                                         c.options);
        ASSERT_TRUE(r->ok()) << r->error;
        const std::string own = kt_test::OwnBlock(*r);
        const bool liquid = kt::Is(c.phases, "Liquid-Only");
        const char* flash = liquid ? "PELIQ" : "PEFLASH2";
        const std::vector<std::string> yes = {
            "assign #47 TRUECOMPS := \"Yes\" text", "indexset #11 pass=1 KT_FC_SET1 := {1}",
            "indexset #12 pass=1 KT_FH_SET1 := {1}",
            std::string("indexset #") + (liquid ? "15" : "17") + " pass=1 KT_P" + (liquid ? "ELIQ" : "EFLASH2") + "_SET1 := {0,1,2}",
            "assign #49 FC(1,\"B\").HIGHESTORDERXDERIVATIVE := 1 integer", "assign #50 FH(1).HIGHESTORDERXDERIVATIVE := 1",
            std::string("assign #") + (liquid ? "51 " : "53 ") + flash + "(2).VALIDPHASES := \"" + c.phases + "\"",
            std::string("assign #") + (liquid ? "52 " : "54 ") + flash + "(2).CHEMISTRYNAME := \"Chemistry.ELEC\""};
        for (auto& line : yes) EXPECT_EQ(own.find(line) != std::string::npos, c.yes) << c.what << ": " << line;
        EXPECT_EQ(own.find("assign #48 TRUECOMPS := \"No\"") != std::string::npos, !c.yes) << c.what;
        EXPECT_EQ(own.find("assign #47"), own.rfind("assign #47")) << c.what;
    }
}

// ---- what the statements state ------------------------------------------------------------

// Co-current vapour with the point driving force: m + 4e + 12 + (e + 1)(5 + p) instances in
// groups 1 to 9, m and p the components the ports and the vapour sub-models share.
TEST(Coolant1Equations, InstanceCountOfTheCoCurrentVapour)
{
    const struct {
        const char* end;  // null: the domain's own, 10 intervals at its spacing of 0.1
        int e, comps;
    } cases[] = {{nullptr, 10, 3}, {"3", 3, 1}, {"0", 0, 2}, {"1", 1, 0}};
    for (const auto& c : cases) {
        Pairs sets = {{"CTYPE", "Co-Cool"}, {"PRESOPT", "Calculated"}};
        if (c.end) sets.push_back({"XLEN.ENDNODE", c.end});
        ModelRun r(kModel, MakeConfig("co", Components(c.comps), sets));
        ASSERT_TRUE(r.ok()) << r.error;
        const int expected = c.comps + 4 * c.e + 12 + (c.e + 1) * (5 + c.comps);
        EXPECT_EQ(r.top().countResult, expected) << c.e << " " << c.comps;
        EXPECT_EQ(r.top().symbolicResult, expected);
        EXPECT_EQ(static_cast<KT_TUBRX_COOLANT1*>(r.model())->m_nLocalEqns, expected);
        // Each statement in its group.
        for (auto [name, group] : std::vector<std::pair<const char*, int>>{
                 {"KT_Eqn3 g+1:", 1}, {"KT_Eqn5 g+2:", 2}, {"KT_Eqn20 g+4:", 4}, {"KT_Eqn38 g+5:", 5},
                 {"KT_Eqn110 g+7:", 7}, {"KT_Eqn115 g+8:", 8}, {"KT_Eqn116 g+9:", 9}})
            EXPECT_NE(r.run->Listing().find(name), std::string::npos) << name << " " << group;
    }
    ModelRun r(kModel, MakeConfig("143", Components(3), {{"CTYPE", "Co-Cool"}, {"PRESOPT", "Calculated"}}));
    EXPECT_EQ(r.top().countResult, 143);
}

// The forms of the statements for each coolant type and option, as the listing writes them.
std::vector<kt_test::ListingCase> FormCases()
{
    auto config = [](const char* what, Pairs sets) { return MakeConfig(what, {"A"}, std::move(sets)); };
    return {
        // Another coolant type states no inlet or outlet end, no heat balance while the stream
        // passes through, the outlet density at node 0 and the co-current-free pressure form.
        {config("adiabatic", {{"CTYPE", "Adiabatic"}, {"PRESOPT", "Calculated"}}),
         {"KT_Eqn5 g+2: Minus IN_C.F OUT_C.F", "KT_Eqn6 g+2: Minus IN_C.Z(\"A\") OUT_C.Z(\"A\")",
          "KT_Eqn45 g+5: Minus RHO_OUT PVAP(0).RHOV", "KT_Eqn46 g+5: Plus -1.0 VF_OUT",
          "KT_Eqn108 g+6: Minus Divide P.DDX(10) L Divide P_DROP L", "KT_Eqn115 g+8: Minus 1.0 Times OUT_C.V RHO_OUT",
          "KT_Eqn116 g+9: Minus OUT_C.AV IN_C.AV"},
         {" KT_Eqn1 ", " KT_Eqn2 ", " KT_Eqn3 ", " KT_Eqn4 ", " KT_Eqn15 ", " KT_Eqn16 ", " KT_Eqn44 ", " KT_Eqn107 ",
          " KT_Eqn109 ", " KT_Eqn112 "}},
        {config("adiabatic user flux", {{"CTYPE", "Adiabatic"}, {"USERQ_FLUX", "Yes"}}),
         {"KT_Eqn28[1] g+4 XR55IF_spmolweight: out MW in IN_C.Z(\"A\")", "KT_Eqn32 g+4: Minus VF_IN VF(10)",
          "KT_Eqn33 g+4: Minus RHOM_IN RHOM(10)", "KT_Eqn34 g+4: Minus HM_IN HM(10)",
          "KT_Eqn35 g+4: Minus RHOM(3) Times RHO(3) MW", "KT_Eqn36 g+4: Minus HM(3) Divide Times 1000.0 H.VALUE(3) MW",
          "KT_Eqn37[1] g+4 XR55IF_sprpqflux_user: out Q_FLUX(10) in "},
         {" KT_Eqn20 ", " KT_Eqn27 ", " KT_Eqn29 ", " KT_Eqn108 "}},
        {config("adiabatic vapour-liquid", {{"CTYPE", "Adiabatic"}, {"CVALIDPHASES", "Vapor-Liquid"}}),
         {"KT_Eqn76 g+5: Minus 1.0 Times RHO_OUT Plus Divide PFLASH2(0).VF PFLASH2(0).RHOV Divide PFLASH2(0).LF PFLASH2(0).RHOL",
          "KT_Eqn77 g+5: Minus VF_OUT PFLASH2(0).VF", "KT_Eqn73 g+5: Minus 1.0 Times RHO(10) Plus Divide VF(10) RHOV(10) Divide LF(10) RHOL(10)"},
         {" KT_Eqn74 ", " KT_Eqn75 "}},
        {config("adiabatic three phases", {{"CTYPE", "Adiabatic"}, {"CVALIDPHASES", "Vapor-Liquid-Liquid"}}),
         {"KT_Eqn105 g+5: Minus 1.0 Times RHO_OUT Plus Plus Divide PFLASH3(0).VF PFLASH3(0).RHOV Divide PFLASH3(0).LF1 "
          "PFLASH3(0).RHOL1 Divide PFLASH3(0).LF2 PFLASH3(0).RHOL2",
          "KT_Eqn106 g+5: Minus VF_OUT PFLASH3(0).VF"},
         {" KT_Eqn103 ", " KT_Eqn104 "}},
        // Counter-current: enters at the last node and leaves at node 0; the wall term's factors
        // grouped as its source groups them.
        {config("counter", {{"CTYPE", "Counter-Cool"}, {"CVALIDPHASES", "Liquid-Only"}, {"PRESOPT", "Calculated"}}),
         {"KT_Eqn1 g+1: Minus H.VALUE(10) IN_C.H", "KT_Eqn2 g+1: Plus P.VALUE(10) Minus P_DROP_IN IN_C.P",
          "KT_Eqn15 g+3: Plus Divide H.DDX(1) L Divide Times 0.0036 Times Times Q_FLUX(1) NTUBE Times PI DIAM_(1) IN_C.F",
          "KT_Eqn54 g+5: Minus RHO_OUT PLIQ(0).RHOL", "KT_Eqn52 g+5: Identity VF(4)", "KT_Eqn64 g+5: Identity VF_OUT",
          "KT_Eqn108 g+6: Minus Divide P.DDX(1) L Divide P_DROP L", "KT_Eqn112 g+7: Minus OUT_C.P P.VALUE(0)",
          "KT_Eqn113 g+7: Minus OUT_C.T T(0)", "KT_Eqn114 g+7: Minus OUT_C.H H.VALUE(0)"},
         {" KT_Eqn3 ", " KT_Eqn16 ", " KT_Eqn53 ", " KT_Eqn109 "}},
        {config("co", {{"CTYPE", "Co-Cool"}, {"PRESOPT", "Calculated"}}),
         {"KT_Eqn16 g+3: Minus Divide H.DDX(1) L Divide Times 0.0036 Times Times Q_FLUX(1) PI Times NTUBE DIAM_(1) IN_C.F",
          "KT_Eqn44 g+5: Minus RHO_OUT PVAP(10).RHOV", "KT_Eqn107 g+6: Plus Divide P.DDX(1) L Divide P_DROP L",
          "KT_Eqn109 g+7: Minus OUT_C.P P.VALUE(10)"},
         {" KT_Eqn15 ", " KT_Eqn45 ", " KT_Eqn108 "}},
        // The driving forces: node 0 always takes the point difference.
        {config("log mean", {{"TEMPDIFFMODEL", "LMTD"}}),
         {"KT_Eqn20 g+4: Plus LMTD(0) Minus T(0) T_PROCESS(0)",
          "KT_Eqn21[1] g+4 XR55IF_splmtd: out LMTD(1) in T(0) T_PROCESS(0) T(1) T_PROCESS(1)",
          "KT_Eqn27 g+4: Minus Q_FLUX(10) Times U LMTD(10)"},
         {"KT_Eqn20 g+4: Plus LMTD(1)"}},
        {config("approximate", {{"TEMPDIFFMODEL", "Approximate-LMTD"}}),
         {"KT_Eqn22 g+4: Plus DTL(1) Minus T(0) T_PROCESS(0)", "KT_Eqn23 g+4: Plus DTR(1) Minus T(1) T_PROCESS(1)",
          "KT_Eqn24 g+4: Minus L_FAC(1) Divide DTL(1) Max 1e-15 Abs DTL(1)",
          "KT_Eqn26 g+4: Minus LMTD(1) Power Times 0.5 Plus Times L_FAC(1) Power Abs DTL(1) 0.3333333333333333 Times "
          "R_FAC(1) Power Abs DTR(1) 0.3333333333333333 3.0"},
         {" KT_Eqn21", "KT_Eqn20 g+4: Plus LMTD(1)"}},
        {config("no such model", {{"TEMPDIFFMODEL", "Mean"}}),
         {"KT_Eqn20 g+4: Plus LMTD(0)", "KT_Eqn27 g+4: Minus Q_FLUX(10)"},
         {"KT_Eqn20 g+4: Plus LMTD(1)", " KT_Eqn21", " KT_Eqn22 "}},
        {config("user pressure", {{"PRESOPT", "User"}}), {"KT_Eqn115"}, {" KT_Eqn107 ", " KT_Eqn108 "}},
    };
}

class Coolant1Forms : public ::testing::TestWithParam<kt_test::ListingCase> {};
TEST_P(Coolant1Forms, ListingHoldsTheForms) { kt_test::ExpectListing(kModel, GetParam()); }
INSTANTIATE_TEST_SUITE_P(Cases, Coolant1Forms, ::testing::ValuesIn(FormCases()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.config.what); });

// The true-component branches, under another coolant type: node-0 inlet forms, the enthalpy flow
// without its balance, and an empty component list's closure.
TEST(Coolant1Equations, ElectrolyteFormsOfAnotherCoolantType)
{
    auto r = kt_test::RunWithOptions(
        kModel, MakeConfig("adiabatic liquid", {"A"}, {{"CVALIDPHASES", "Liquid-Only"}, {"XLEN.ENDNODE", "2"}}), kElectrolyte);
    ASSERT_TRUE(r->ok()) << r->error;
    const std::string own = kt_test::OwnBlock(*r);
    for (const char* line : {"KT_Eqn7 g+2: Plus -1.0 Sigma Z(\"A\",1) End", "KT_Eqn8 g+2: Minus FC(1,\"A\").VALUE(0) Times F(0) Z(\"A\",0)",
                             "KT_Eqn12 g+2: Minus F(0) IN_C.F", "KT_Eqn13 g+2: Minus Z(\"A\",0) IN_C.Z(\"A\")",
                             "KT_Eqn14 g+2: Minus Divide FC(1,\"A\").DDX(2) L RATEELEC(\"A\",2)",
                             "KT_Eqn17 g+3: Minus FH(1).VALUE(2) Times F(2) H.VALUE(2)",
                             "KT_Eqn57 g+5: Minus PELIQ(1).X(\"A\") Z(\"A\",1)", "KT_Eqn59 g+5: Minus PELIQ(1).RHOL RHO(1)",
                             "KT_Eqn60 g+5: Minus PELIQ(1).GEN(\"A\") RATEELEC(\"A\",1)", "KT_Eqn63 g+5: Minus RHO_OUT PELIQ(0).RHOL"})
        EXPECT_NE(own.find(line), std::string::npos) << line << "\n" << own;
    for (const char* absent : {" KT_Eqn5 ", " KT_Eqn9 ", " KT_Eqn11 ", " KT_Eqn18 ", " KT_Eqn19 ", " KT_Eqn58 "})
        EXPECT_EQ(own.find(absent), std::string::npos) << absent;

    auto none = kt_test::RunWithOptions(
        kModel, MakeConfig("no components", {}, {{"CTYPE", "Counter-Cool"}, {"CVALIDPHASES", "Liquid-Only"}, {"XLEN.ENDNODE", "1"}}),
        kElectrolyte);
    const std::string block = kt_test::OwnBlock(*none);
    EXPECT_NE(block.find("KT_Eqn7 g+2: Plus -1.0 Sigma End"), std::string::npos) << block;
    EXPECT_NE(block.find("KT_Eqn18 g+3: Plus Divide FH(1).DDX(1) L Times 0.0036 Times Times Q_FLUX(1) NTUBE Times PI DIAM_(1)"),
              std::string::npos);
}

// The true-component block node by node: as many equations as unknowns (the node's mole
// fractions, flow and component flows) at every node, whichever end the coolant enters at. A
// component balance is the backward difference over the segment behind node i, and settles the
// node the flow reaches through it: node i co-current, node i - 1 counter-current. So the inlet
// node takes no sum of its fractions, and counter-current the outlet node 0 takes one.
TEST(Coolant1Equations, ComponentBlockSquareAtEveryNode)
{
    const struct {
        const char* ctype;
        int inlet;  // -1: the last node
    } directions[] = {{"Counter-Cool", -1}, {"Co-Cool", 0}, {"Adiabatic", 0}};
    const struct {
        int e, comps;
    } sizes[] = {{3, 2}, {1, 3}, {0, 2}};
    static const std::regex unknown(R"((?:Z\("[^"]*",|(?:^| )F\(|FC\(1,"[^"]*"\)\.VALUE\()(\d+)\))");
    static const std::regex slope(R"(\.DDX\((\d+)\))");
    for (const auto& d : directions)
        for (const char* phases : {"Liquid-Only", "Vapor-Liquid"})
            for (const auto& n : sizes) {
                const std::string what = std::string(d.ctype) + " " + phases + " E" + std::to_string(n.e) + " C" +
                                         std::to_string(n.comps);
                ModelRun r(kModel, MakeConfig(what, Components(n.comps),
                                              {{"CTYPE", d.ctype}, {"CVALIDPHASES", phases}, {"TRUECOMPS", "Yes"},
                                               {"XLEN.ENDNODE", std::to_string(n.e)}}));
                ASSERT_TRUE(r.ok()) << r.error;
                EXPECT_EQ(r.problems(), "") << what;
                EXPECT_EQ(r.top().countResult, r.top().symbolicResult) << what;
                const bool counter = d.inlet < 0;
                std::map<int, int> equations;
                std::map<int, std::set<std::string>> unknowns;
                std::set<int> sums;
                for (const std::string& line : kt_test::Lines(kt_test::OwnBlock(r), "eq ")) {
                    if (line.find(" g+2: ") == std::string::npos) continue;
                    std::set<int> nodes;
                    for (std::sregex_iterator m(line.begin(), line.end(), unknown), end; m != end; ++m) {
                        const int node = std::stoi((*m)[1]);
                        nodes.insert(node);
                        std::string name = m->str();
                        unknowns[node].insert(name.substr(name.find_first_not_of(' ')));
                    }
                    std::smatch m;
                    if (std::regex_search(line, m, slope)) nodes.insert(std::stoi(m[1]) - (counter ? 1 : 0));
                    ASSERT_EQ(nodes.size(), 1u) << what << ": " << line;
                    ++equations[*nodes.begin()];
                    if (line.find(" KT_Eqn7 ") != std::string::npos) sums.insert(*nodes.begin());
                }
                const int inlet = counter ? n.e : 0;
                for (int node = 0; node <= n.e; ++node) {
                    EXPECT_EQ(unknowns[node].size(), 2u * n.comps + 1) << what << " node " << node;
                    EXPECT_EQ(equations[node], static_cast<int>(unknowns[node].size())) << what << " node " << node;
                    EXPECT_EQ(sums.count(node), node == inlet ? 0u : 1u) << what << " node " << node;
                }
                EXPECT_EQ(equations.size(), static_cast<size_t>(n.e + 1)) << what;
            }
}

// The solid enthalpies of a node's electrolyte flash follow the elements of the chemistry its
// reference names: none while it names none.
TEST(Coolant1Equations, SolidEnthalpiesOverTheChemistryElements)
{
    for (bool bound : {false, true}) {
        Pairs sets = {{"CTYPE", "Co-Cool"}, {"CVALIDPHASES", "Liquid-Only"}, {"XLEN.ENDNODE", "1"}};
        if (bound) sets.insert(sets.end(), {{"PELIQ(0).CHEMISTRY", "Chemistry.SALT"}, {"PELIQ(1).CHEMISTRY", "Chemistry.SALT"}});
        ModelRun r(kModel, MakeConfig(bound ? "bound" : "unbound", {"A"}, sets), false);
        ASSERT_TRUE(r.ok()) << r.error;
        auto options = r.model()->ComponentListName()->Options();
        options.Set("CHEMISTRY", KT_StrSetValue("SALT\""));
        options.Set("TRUE-COMP", KT_StrSetValue("Yes\""));
        auto* salt = kt::HostCreate<KT_CHEMISTRY>();
        ASSERT_NE(salt, nullptr);
        salt->ELEMENTS.SetRaw(KT_IntSetValue(1, 3));
        kt::RegisterStructure("Chemistry.SALT", salt);
        r.run->Execute();
        EXPECT_EQ(r.Count("KT_Eqn58"), bound ? 2 * 3 : 0);
        auto* liquid = static_cast<KT_TUBRX_COOLANT1*>(r.model());
        auto* node1 = kt::at(liquid->PELIQ, 1);
        ASSERT_NE(node1, nullptr);
        EXPECT_EQ(node1->HSOL.ElementCount(), bound ? 3 : 0);
        if (bound) {
            EXPECT_NE(r.run->Listing().find("KT_Eqn58 g+5: Minus PELIQ(1).HSOL(3) H.VALUE(1)"), std::string::npos);
        }
    }
}

// FC and FH exist only for the electrolyte, each distribution over the model's own domain: its
// values and derivatives at every node, its value slot holding its own storage.
TEST(Coolant1Distributions, OverTheModelsDomain)
{
    auto r = kt_test::RunWithOptions(kModel, MakeConfig("liquid", {"A", "B"}, {{"CVALIDPHASES", "Liquid-Only"}, {"XLEN.ENDNODE", "4"}}),
                                     kElectrolyte);
    ASSERT_TRUE(r->ok()) << r->error;
    auto* m = static_cast<KT_TUBRX_COOLANT1*>(r->model());
    EXPECT_EQ(m->FC.ElementCount(), 2);
    auto* fc = kt::at(m->FC, 1, "B");
    auto* fh = kt::at(m->FH, 1);
    ASSERT_NE(fc, nullptr);
    ASSERT_NE(fh, nullptr);
    EXPECT_EQ(fc->VALUE.VirtualLink(), &fc->flow_mol);
    EXPECT_EQ(fh->VALUE.VirtualLink(), &fh->enthflow);
    for (KT_DISTRIBUTION1D* d : std::initializer_list<KT_DISTRIBUTION1D*>{&m->H, &m->P, fc, fh}) {
        EXPECT_EQ(d->XDOMAIN.ExternalLink(), &m->XLEN);
        EXPECT_EQ(d->DDX.ElementCount(), 5);
    }
    EXPECT_EQ(fc->flow_mol.ElementCount(), 5);

    ModelRun plain(kModel, MakeConfig("no electrolyte", {"A"}, {{"CVALIDPHASES", "Liquid-Only"}}));
    auto* p = static_cast<KT_TUBRX_COOLANT1*>(plain.model());
    EXPECT_EQ(p->FC.ElementCount(), 0);
    EXPECT_EQ(p->FH.ElementCount(), 0);
    EXPECT_EQ(p->H.enth_mol.ElementCount(), 11);
}

// The model's one aggregate: the mole fractions of one node summed over its components.
TEST(Coolant1Aggregate, SumsTheNodesMoleFractions)
{
    ModelRun r(kModel, MakeConfig("three", {"A", "B", "C"}, {{"XLEN.ENDNODE", "2"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    r.Values({{"Z(\"A\",1)", "0.25"}, {"Z(\"B\",1)", "0.5"}, {"Z(\"C\",1)", "0.125"}, {"Z(\"A\",2)", "0.75"},
              {"Z(\"B\",2)", "0"}, {"Z(\"C\",2)", "0"}});
    const KT_IntSetValue nodes(1, 2);
    KT_IntegerSetIter node(nodes);
    ASSERT_TRUE(node.Next());
    auto* m = static_cast<KT_TUBRX_COOLANT1*>(r.model());
    EXPECT_DOUBLE_EQ(m->Sigma193035768(node), 0.875);
    ASSERT_TRUE(node.Next());
    EXPECT_DOUBLE_EQ(m->Sigma193035768(node), 0.75);
}

// ---- failures ---------------------------------------------------------------------------------

// Only a user's value leads the passes to the flows of true components on phases that have none:
// both passes fail and the journal names the element.
TEST(Coolant1Failure, TrueComponentsWithoutTheirDistributions)
{
    const struct {
        const char* truecomps;
        const char* phases;
        const char* element;
    } cases[] = {{"Yes", "Liquid-FreeWater", "no element (1,\"A\")"},
                 {"Maybe", "Liquid-Only", "no element (1,\"A\")"},
                 {"Maybe", "Vapor-Liquid", "no element (1,\"A\")"}};
    for (const auto& c : cases) {
        ModelRun r(kModel, MakeConfig(c.phases, {"A"}, {{"TRUECOMPS", c.truecomps}, {"CVALIDPHASES", c.phases},
                                                       {"XLEN.ENDNODE", "2"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.top().countResult, -1) << c.truecomps << " " << c.phases;
        EXPECT_EQ(r.top().symbolicResult, -1);
        int missing = 0;
        for (const auto& e : kt::GetJournal().events) missing += e.kind == kt::Event::Missing && e.text == c.element;
        EXPECT_GT(missing, 0) << c.truecomps << " " << c.phases;
    }
}

// The inlet's composition indexed by the model's components: one the inlet lacks fails both
// passes; so does a user constant counted past the elements the assignments made.
TEST(Coolant1Failure, ElementsTheListsOrSizesDoNotHold)
{
    auto inlet = std::make_unique<ModelRun>(
        kModel, MakeConfig("inlet", {"A", "B"}, {{"CVALIDPHASES", "Liquid-Only"}, {"XLEN.ENDNODE", "1"}}), false);
    ASSERT_TRUE(inlet->ok()) << inlet->error;
    auto options = inlet->model()->ComponentListName()->Options();
    options.Set("CHEMISTRY", KT_StrSetValue("ELEC\""));
    options.Set("TRUE-COMP", KT_StrSetValue("Yes\""));
    static_cast<KT_TUBRX_COOLANT1*>(inlet->model())->IN_C.ComponentList().SetRaw(KT_StrSetValue("A\""));
    inlet->run->Execute();
    EXPECT_EQ(inlet->top().countResult, -1);
    EXPECT_EQ(inlet->top().symbolicResult, -1);
    EXPECT_NE(kt_test::OwnBlock(*inlet).find("assign #47 TRUECOMPS := \"Yes\""), std::string::npos);
    int missing = 0;
    for (const auto& e : kt::GetJournal().events) missing += e.kind == kt::Event::Missing && e.text == "no element (\"B\")";
    EXPECT_GT(missing, 0);

    ModelRun user(kModel, MakeConfig("user flux", {"A"}, {{"USERQ_FLUX", "Yes"}, {"XLEN.ENDNODE", "1"}}));
    ASSERT_EQ(user.top().countResult, user.top().symbolicResult);
    ASSERT_GT(user.top().countResult, 0);
    user.Values({{"NINTQ", "3"}});
    user.run->Count();
    user.run->Symbolic();
    EXPECT_EQ(user.top().countResult, -1);
    EXPECT_EQ(user.top().symbolicResult, -1);
}

// ---- against worked values ----------------------------------------------------------------

// Co-current: F dH/dz = 0.0036 q N pi D with z = L x, the derivative taken along the domain
// coordinate x. L 4 m, q 5000, 120 tubes of 0.05 m, F 20: dH/dz = 0.0036*5000*120*pi*0.05/20.
TEST(Coolant1Numerics, EnergyBalanceAlongTheTube)
{
    ModelRun r(kModel, MakeConfig("co", {"A"}, {{"CTYPE", "Co-Cool"}, {"XLEN.ENDNODE", "2"}}));
    const double pi = 3.141593;
    const double dHdz = 0.0036 * 5000 * 120 * pi * 0.05 / 20;
    kt_test::ExpectBalanced(r,
                            {{"L", "4"}, {"Q_FLUX(1)", "5000"}, {"NTUBE", "120"}, {"DIAM_(1)", "0.05"}, {"IN_C.F", "20"},
                             {"H.DDX(1)", kt_test::Num(4 * dHdz)}},
                            {{"KT_Eqn16", 0, {{"Q_FLUX(1)", "5100"}}}, {"KT_Eqn16", 0, {{"L", "4.4"}}}});
}

// The approximate log mean: the cube of the mean signed cube root of the end differences, equal
// to either end when they agree, within 0.1 % of the log mean for 10 and 40, its sign kept when
// the ends differ in sign.
TEST(Coolant1Numerics, ApproximateLogMean)
{
    const struct {
        double dtl, dtr, expected;
    } cases[] = {{25, 25, 25}, {10, 40, 21.652}, {-8, 27, 0.125}, {-27, 8, -0.125}};
    ModelRun r(kModel, MakeConfig("approximate", {"A"}, {{"TEMPDIFFMODEL", "Approximate-LMTD"}, {"XLEN.ENDNODE", "2"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    for (const auto& c : cases) {
        auto root = [](double d) { return std::copysign(std::cbrt(std::fabs(d)), d); };
        const double mean = std::pow(0.5 * (root(c.dtl) + root(c.dtr)), 3.0);
        // Process hotter than the coolant by the differences at nodes 0 and 1.
        r.Values({{"T(0)", "300"}, {"T_PROCESS(0)", kt_test::Num(300 + c.dtl)}, {"T(1)", "310"},
                  {"T_PROCESS(1)", kt_test::Num(310 + c.dtr)}, {"DTL(1)", kt_test::Num(c.dtl)}, {"DTR(1)", kt_test::Num(c.dtr)},
                  {"L_FAC(1)", c.dtl < 0 ? "-1" : "1"}, {"R_FAC(1)", c.dtr < 0 ? "-1" : "1"}, {"LMTD(1)", kt_test::Num(mean)}});
        for (const char* eq : {"KT_Eqn22", "KT_Eqn23", "KT_Eqn24", "KT_Eqn25", "KT_Eqn26"})
            EXPECT_NEAR(r.Residual(eq, 0), 0.0, 1e-9) << eq << " " << c.dtl << " " << c.dtr;
        EXPECT_NEAR(mean, c.expected, 5e-4) << c.dtl << " " << c.dtr;
        if (c.dtl > 0 && c.dtl != c.dtr) {
            const double logMean = (c.dtr - c.dtl) / std::log(c.dtr / c.dtl);
            EXPECT_NEAR(logMean, 21.64, 0.005);
            EXPECT_LT(std::fabs(mean - logMean) / logMean, 1e-3);
        }
        r.Values({{"LMTD(1)", kt_test::Num(mean + 0.1)}});
        EXPECT_GT(std::fabs(r.Residual("KT_Eqn26", 0)), 1e-3);
    }
}

}  // namespace
