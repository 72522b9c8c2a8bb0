// The free-radical kinetics wrappers and the polymer kinetics plug-ins: their items, the children
// their options create and bind, the gel-effect arms, the rate-procedure calls and their physics.
#include "model_run.h"

#include <cmath>
#include <map>
#include <tuple>

namespace {

using kt_test::Lines;
using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::OwnBlock;
using kt_test::Pairs;

ModelConfig WithStructure(std::string what, const char* ref, const char* type, Pairs sets,
                          std::vector<std::string> comps = {"A", "B"})
{
    ModelConfig c = MakeConfig(std::move(what), std::move(comps), std::move(sets));
    c.structures = {{"FS", type}};
    c.sets.insert(c.sets.begin(), {ref, "FS"});
    return c;
}

// The names a block declares, in order.
std::vector<std::string> Declared(const std::string& block)
{
    std::vector<std::string> out;
    for (const std::string& l : Lines(block, "declare ")) out.push_back(l.substr(8, l.find(' ', 8) - 8));
    return out;
}

int Count(const std::string& block, const std::string& name)
{
    int n = 0;
    for (const std::string& l : Lines(block, "eq "))
        if (l.find(" " + name + " ") != std::string::npos) ++n;
    for (const std::string& l : Lines(block, "proc "))
        if (l.find(" " + name + "[") != std::string::npos) ++n;
    return n;
}

std::string Status(const std::string& block) { return Lines(block, "status ").at(0); }

// ---- declarations ----

struct DeclCase {
    const char* model;
    std::vector<std::string> names;
    std::vector<std::string> described;
};

const std::vector<std::string> kPlugIn = {
    "ATTS",    "CATALYST",    "CATATTS",    "CATSITEATTS", "MWS",        "MWSEGS",     "POLKINETICS", "POLMETHOD",
    "POLYMER", "REACTIONS",   "REACTIONSET", "SEGATTS",    "SEGMENTS",   "SITEATTS",   "SITES",       "SITESEGATTS",
    "POLSCALAR", "RSCALAR",   "POLSEG",     "RSEG",        "RI",         "POLSITE",    "RSITE",       "POLSITESEG",
    "RSITESEG", "CATSCALAR",  "RCATSCALAR", "CATSITE",     "RCATSITE",   "RATEPOL",    "T",           "P",
    "Z",       "VL",          "RHOL",       "MW",          "OPENZN",     "OPENFR",     "KT_ZN_SET1",  "ZN",
    "KT_FR_SET1", "FR"};

std::vector<std::string> Without(std::vector<std::string> v, std::initializer_list<const char*> drop)
{
    for (const char* d : drop) v.erase(std::find(v.begin(), v.end(), d));
    return v;
}

const std::vector<std::string> kWrapperHead = {"ATTS",      "MWS",  "P",        "POLSCALAR", "POLSEG", "RI",
                                               "RSCALAR",   "RSEG", "SEGATTS",  "SEGMENTS",  "T",      "FR",
                                               "XP",        "X",    "RHOL",     "TAU",       "BETA",   "RATES"};

std::vector<std::string> Then(std::vector<std::string> v, std::initializer_list<const char*> more)
{
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

TEST(PolymerKinetics, EachClassDeclaresItsItemsInRegistrationOrderWithTheirDescriptions)
{
    const DeclCase cases[] = {
        {"FREERADICAL", Then(kWrapperHead, {"GF", "TK", "FRM"}), {"declare GF array dir=0 desc=\"Gel effect factor\""}},
        {"FREERADICAL2", Then(kWrapperHead, {"TK", "KT_GF_SET1", "GF", "FRM"}), {"declare GF array dir=0 desc=-"}},
        {"POLPLUG", kPlugIn,
         {"declare RATEPOL array dir=0 desc=\"Polymer rates of reactions\"", "declare T variable dir=0 desc=\"Temperature\"",
          "declare P variable dir=0 desc=\"Pressure\"", "declare Z array dir=0 desc=\"Mixture mole fraction\"",
          "declare VL variable dir=0 desc=\"Liquid volume\"", "declare RHOL variable dir=0 desc=\"Liquid molar density\""}},
        {"POLPLUGPDE", Without(kPlugIn, {"MWSEGS", "VL"}),
         {"declare RATEPOL array dir=0 desc=\"Polymer rates of reactions\"",
          "declare RHOL variable dir=0 desc=\"Liquid molar density\""}},
    };
    for (const auto& c : cases) {
        ModelRun r(c.model, MakeConfig("alone", {"A", "B"}, {}));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string block = OwnBlock(r);
        EXPECT_EQ(Declared(block), c.names) << c.model;
        for (const auto& d : c.described) EXPECT_NE(block.find(d + "\n"), std::string::npos) << c.model << ": " << d;
        // The mechanism lists after the wrapper's own lines.
        if (c.names.back() == "FRM") {
            EXPECT_NE(r.run->Listing().find("\nmodel FRM \"Model FRMECH"), std::string::npos);
        }
    }
}

// ---- the first wrapper's gel-effect arms ----

struct GelCase {
    const char* what;
    Pairs sets;
    int eqn2, eqn3, eqn4, eqn5;
};

TEST(FreeRadicalWrapper, EachGelGroupTakesTheArmItsSwitchAndCorrelationChoose)
{
    // Eight gel groups; the reaction set's correlation default is "Correlation 2".
    const GelCase cases[] = {
        {"no group switched on", {}, 8, 0, 0, 0},
        {"one group on", {{"FS.GELEFFECT(\"INITIATION\")", "Yes"}}, 7, 0, 0, 1},
        {"hidden in lower case", {{"FS.GELEFFECT(\"INITIATION\")", "hide"}}, 7, 1, 0, 0},
        {"hidden, on and off",
         {{"FS.GELEFFECT(\"INITIATION\")", "HIDE"}, {"FS.GELEFFECT(\"CHAT-MON\")", "Yes"}},
         6, 1, 0, 1},
    };
    for (const auto& c : cases) {
        ModelRun r("FREERADICAL", WithStructure(c.what, "FR", "FRGLOBAL", c.sets));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string block = OwnBlock(r);
        EXPECT_EQ(Count(block, "KT_Eqn1"), 1) << c.what;
        EXPECT_EQ(Count(block, "KT_Eqn2"), c.eqn2) << c.what;
        EXPECT_EQ(Count(block, "KT_Eqn3"), c.eqn3) << c.what;
        EXPECT_EQ(Count(block, "KT_Eqn4"), c.eqn4) << c.what;
        EXPECT_EQ(Count(block, "KT_Eqn5"), c.eqn5) << c.what;
        const int total = 1 + c.eqn2 + c.eqn3 + c.eqn4 + c.eqn5;
        EXPECT_EQ(Status(block), "status count=" + std::to_string(total) + " symbolic=" + std::to_string(total));
        EXPECT_EQ(r.problems(), "") << c.what;
    }
}

TEST(FreeRadicalWrapper, BindsTheMechanismToItsOwnReactionSetAndStartsTheDistributionParameters)
{
    ModelRun r("FREERADICAL", WithStructure("bound", "FR", "FRGLOBAL", {}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string block = OwnBlock(r);
    EXPECT_EQ(kt_test::AssignmentOrdinals(block), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_NE(block.find("assign #5 FRM.FR := \"FS\" text level=5 context=7\n"), std::string::npos) << block;
    EXPECT_NE(block.find("assign #2 TAU.SCALE := 1e-04 real"), std::string::npos);
    EXPECT_NE(block.find("assign #4 BETA.SCALE := 1e-04 real"), std::string::npos);
    EXPECT_NE(block.find("eq 0 KT_Eqn1 g+1: Minus TK Plus 273.15 T\n"), std::string::npos);
}

// The two correlations token for token, and against a direct evaluation at hand-chosen values.
TEST(FreeRadicalWrapper, CorrelationsStateTheirPublishedFormsAndEvaluateToThem)
{
    const double a[11] = {0, 1.3, 0.7, 2.5, 0.4, -0.002, 1.1, 0.003, -0.8, 0.35, 1.7};
    const double xp = 0.42, tk = 350.0;
    for (const char* corr : {"Correlation 1", "Correlation 2"}) {
        ModelConfig c = WithStructure(corr, "FR", "FRGLOBAL", {{"FS.GELEFFECT(\"INITIATION\")", "Yes"}});
        ModelRun r("FREERADICAL", c, false);
        ASSERT_TRUE(r.ok()) << r.error;
        std::string e;
        r.run->Execute();
        ASSERT_TRUE(r.run->SetValue("FS.GELCORR(\"INITIATION\")", corr, true, e)) << e;
        r.run->Count();
        r.run->Symbolic();
        const std::string block = OwnBlock(r);
        const bool first = std::string(corr) == "Correlation 1";
        auto A = [](int k) { return "FS.GELPARAMS(\"INITIATION\",\"a" + std::to_string(k) + "\")"; };
        const std::string tokens =
            first ? "Minus GF(\"INITIATION\") Divide " + A(1) + " Plus 1 Times " + A(2) + " Power Plus 1e-05 XP " + A(3)
                  : "Minus GF(\"INITIATION\") Power Plus 1e-05 Times Divide Plus " + A(1) + " Times " + A(2) +
                        " TK Minus 1 Times " + A(9) + " XP Exp Negate Plus Plus Times Plus " + A(3) + " Times " + A(4) +
                        " TK XP Times Plus " + A(5) + " Times " + A(6) + " TK Sqr XP Times Plus " + A(7) + " Times " +
                        A(8) + " TK Power XP 3 " + A(10);
        const std::string name = first ? "KT_Eqn4" : "KT_Eqn5";
        EXPECT_NE(block.find(name + " g+3: " + tokens + "\n"), std::string::npos) << block;
        EXPECT_EQ(r.problems(), "") << corr;

        Pairs values{{"XP", kt_test::Num(xp)}, {"TK", kt_test::Num(tk)}, {"GF(\"INITIATION\")", "0.5"}};
        for (int k = 1; k <= 10; ++k) values.push_back({A(k), kt_test::Num(a[k])});
        r.Values(values);
        const double expected =
            first ? a[1] / (1 + a[2] * std::pow(1e-05 + xp, a[3]))
                  : std::pow(1e-05 + (a[1] + a[2] * tk) / (1 - a[9] * xp) *
                                         std::exp(-((a[3] + a[4] * tk) * xp + (a[5] + a[6] * tk) * xp * xp +
                                                    (a[7] + a[8] * tk) * std::pow(xp, 3))),
                             a[10]);
        EXPECT_NEAR(r.Residual(name), 0.5 - expected, 1e-12 * std::max(1.0, std::fabs(expected))) << corr;
    }
}

// ---- the second wrapper ----

TEST(FreeRadicalWrapper2, GelFactorsRunOverZeroAndTheCorrelationNumbers)
{
    {
        ModelRun r("FREERADICAL2", WithStructure("no correlations", "FR", "FRGLOBAL2", {}));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string block = OwnBlock(r);
        EXPECT_NE(block.find("indexset #1 pass=0 KT_GF_SET1 := {0}\n"), std::string::npos) << block;
        EXPECT_NE(block.find("indexset #1 pass=1 KT_GF_SET1 := {0}\n"), std::string::npos);
        EXPECT_EQ(Lines(block, "eq "), (std::vector<std::string>{"eq 0 KT_Eqn1 g+1: Minus TK Plus 273.15 T",
                                                                 "eq 1 KT_Eqn2 g+2: Plus -1.0 GF(0)"}));
        EXPECT_EQ(kt_test::AssignmentOrdinals(block), (std::vector<int>{1, 2, 3, 4, 5, 6, 1}));
        EXPECT_NE(block.find("assign #6 FRM.FR := \"FS\" text"), std::string::npos);
    }
    {
        ModelRun r("FREERADICAL2",
                   WithStructure("effects off", "FR", "FRGLOBAL2", {{"FS.NGEL", "3"}, {"FS.GELEFFECTS", "no"}}));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string block = OwnBlock(r);
        EXPECT_NE(block.find("KT_GF_SET1 := {0,1,2,3}"), std::string::npos) << block;
        EXPECT_EQ(Count(block, "KT_Eqn3"), 3);
        EXPECT_NE(block.find("KT_Eqn3 g+3: Plus -1.0 GF(2)\n"), std::string::npos);
        EXPECT_EQ(Status(block), "status count=5 symbolic=5");
    }
}

// ---- the plug-ins ----

TEST(PolymerPlugIn, TheOptionsCreateOneChildAndBindItsReactionSet)
{
    struct Case {
        const char* model;
        const char* kinetics;
        const char* method;
        const char* child;  // null: none
        std::vector<int> ordinals;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"POLPLUG", "zeigler natta", "equation", "ZN(1)", {1, 2, 3, 3, 4, 1, 2},
         {"KT_Eqn1", "KT_Eqn9", "KT_Eqn10"}},
        {"POLPLUG", "Free-Radical", "Equation", "FR(1)", {1, 2, 3, 3, 5, 1, 2},
         {"KT_Eqn1", "KT_Eqn5", "KT_Eqn6", "KT_Eqn7", "KT_Eqn8"}},
        {"POLPLUGPDE", "FREE-RADICAL", "Equation", "FR(1)", {1, 2, 3, 3, 5, 1, 2},
         {"KT_Eqn1", "KT_Eqn5", "KT_Eqn6", "KT_Eqn7", "KT_Eqn8"}},
        {"POLPLUG", "Free-Radical", "Procedure", nullptr, {1, 2, 3, 3, 1, 2}, {"KT_Eqn1", "KT_Eqn2"}},
    };
    for (const auto& c : cases) {
        const bool fr = c.child && c.child[0] == 'F';
        ModelConfig cfg = MakeConfig(c.model, {"A", "B"},
                                     {{"POLKINETICS", c.kinetics}, {"POLMETHOD", c.method}, {"POLYMER", "{B}"}});
        cfg.structures = {{"RS", fr ? (std::string(c.model) == "POLPLUG" ? "FRGLOBAL" : "FRGLOBAL2") : "ZNGLOBAL"}};
        cfg.sets.push_back({fr ? "OPENFR" : "OPENZN", "RS"});
        ModelRun r(c.model, cfg);
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string block = OwnBlock(r);
        EXPECT_EQ(kt_test::AssignmentOrdinals(block), c.ordinals) << c.model << " " << c.kinetics;
        std::vector<std::string> names;
        for (const std::string& l : Lines(block, "eq ")) {
            std::string n = l.substr(l.find(" KT_") + 1);
            n = n.substr(0, n.find(' '));
            if (names.empty() || names.back() != n) names.push_back(n);
        }
        for (const std::string& l : Lines(block, "proc ")) {
            std::string n = l.substr(l.find(" KT_") + 1);
            n = n.substr(0, n.find('['));
            if (std::find(names.begin(), names.end(), n) == names.end())
                names.insert(std::find(names.begin(), names.end(), "KT_Eqn6") == names.end() ? names.end()
                                                                                               : names.begin() + 1,
                             n);
        }
        EXPECT_EQ(names, c.names) << c.model << " " << c.kinetics;
        const std::string listing = r.run->Listing();
        if (c.child) {
            EXPECT_NE(block.find(std::string(c.child) + "." + (fr ? "FR" : "ZN") + " := \"RS\" text"), std::string::npos)
                << block;
            EXPECT_NE(listing.find(std::string("\nmodel ") + c.child + " "), std::string::npos);
        } else {
            EXPECT_EQ(listing.find("\nmodel ZN(1) "), std::string::npos);
            EXPECT_EQ(listing.find("\nmodel FR(1) "), std::string::npos);
        }
    }
}

TEST(PolymerPlugIn, AChildTheOptionsNeverCreatedFailsBothPassesNamingIt)
{
    for (auto [kinetics, method, element] : {std::tuple{"Ziegler Natta", "Equation", "ZN(1)"},
                                             std::tuple{"Free-Radical", "Neither", "FR(1)"}}) {
        for (const char* model : {"POLPLUG", "POLPLUGPDE"}) {
            long long live = kt::GetAllocStats().live;
            {
                ModelRun r(model, MakeConfig(kinetics, {"A"}, {{"POLKINETICS", kinetics}, {"POLMETHOD", method}}));
                ASSERT_TRUE(r.ok()) << r.error;
                EXPECT_EQ(Status(OwnBlock(r)), "status count=-1 symbolic=-1") << model << " " << kinetics;
                bool named = false;
                for (const kt::Event& e : kt::GetJournal().events)
                    if (e.text.find(element) != std::string::npos) named = true;
                EXPECT_TRUE(named) << model << ": the journal names " << element;
            }
            EXPECT_EQ(kt::GetAllocStats().live, live);
        }
    }
}

TEST(PolymerPlugIn, MoleFractionsStartEvenlySplit)
{
    ModelRun r("POLPLUG", MakeConfig("four", {"A", "B", "C", "D"}, {{"POLMETHOD", "Procedure"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    const std::string block = OwnBlock(r);
    for (const char* c : {"A", "B", "C", "D"})
        EXPECT_NE(block.find(std::string("assign #3 Z(\"") + c + "\") := 0.25 real"), std::string::npos) << c;
    ModelRun none("POLPLUG", MakeConfig("none", {}, {{"POLMETHOD", "Procedure"}}));
    EXPECT_EQ(OwnBlock(none).find("assign #3"), std::string::npos);
}

// The procedure each set configuration chooses, its equation count and its flattening order
// (first index fastest, an empty range still declared).
TEST(PolymerPlugIn, TheProcedureFollowsTheSitesAndCatalystAttributes)
{
    struct Case {
        const char* what;
        Pairs sets;
        const char* name;
        int equations;
        const char* inputs;  // the first output's input operands after T P Z(...)
    };
    const Case cases[] = {
        {"no sites",
         {{"ATTS", "{ZMOM}"}, {"SEGMENTS", "{S1,S2}"}, {"SEGATTS", "{SFLOW,LSFLOW}"}, {"CATATTS", "{CPSFLOW}"}},
         "KT_Eqn2", 3 + 1 + 4,
         " POLSCALAR(\"ZMOM\") POLSEG(\"S1\",\"SFLOW\") POLSEG(\"S2\",\"SFLOW\") POLSEG(\"S1\",\"LSFLOW\") "
         "POLSEG(\"S2\",\"LSFLOW\")\n"},
        {"sites, no catalyst attributes",
         {{"SITES", "{1,2}"}, {"SEGMENTS", "{S1,S2}"}, {"SITESEGATTS", "{LSEFLOW}"}, {"CATSITEATTS", "{CVSFLOW}"}},
         "KT_Eqn4", 3 + 0 + 4 + 2,
         " POLSITESEG(\"S1\",1,\"LSEFLOW\") POLSITESEG(\"S2\",1,\"LSEFLOW\") POLSITESEG(\"S1\",2,\"LSEFLOW\") "
         "POLSITESEG(\"S2\",2,\"LSEFLOW\") CATSITE(1,\"CVSFLOW\") CATSITE(2,\"CVSFLOW\")\n"},
        {"sites and catalyst attributes",
         {{"SITES", "{1}"}, {"SITEATTS", "{SZMOM}"}, {"CATATTS", "{CPSFLOW,CDSFLOW}"}},
         "KT_Eqn3", 3 + 1 + 0 + 2 + 0, " POLSITE(1,\"SZMOM\") CATSCALAR(\"CPSFLOW\") CATSCALAR(\"CDSFLOW\")\n"},
    };
    for (const auto& c : cases) {
        Pairs sets = c.sets;
        sets.insert(sets.begin(), {"POLMETHOD", "Procedure"});
        ModelRun r("POLPLUG", MakeConfig(c.what, {"A", "B", "C"}, sets));
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string block = OwnBlock(r);
        EXPECT_EQ(Count(block, "KT_Eqn1"), 3) << c.what;
        EXPECT_EQ(Count(block, c.name), c.equations) << c.what;
        const auto procs = Lines(block, "proc ");
        ASSERT_FALSE(procs.empty()) << c.what;
        EXPECT_NE(procs[0].find(" g+2 "), std::string::npos) << procs[0];
        EXPECT_NE((procs[0] + "\n").find("in T P Z(\"A\") Z(\"B\") Z(\"C\")" + std::string(c.inputs)), std::string::npos)
            << c.what << "\n" << procs[0];
        EXPECT_EQ(r.problems(), "") << c.what;
    }
}

TEST(PolymerPlugIn, TheTwoFormsDifferInTheirFirstEquationAndCallIdentifiers)
{
    struct Case {
        const char* model;
        const char* eqn1;
        int ids[4];
    };
    const Case cases[] = {
        {"POLPLUG", "Minus Times RATEPOL(\"A\") MWS(\"A\") Times RI(\"A\") VL",
         {194919112, 194920816, 194922208, 194923048}},
        {"POLPLUGPDE", "Minus Times RATEPOL(\"A\") MWS(\"A\") RI(\"A\")",
         {194967328, 194969032, 194970432, 194971272}},
    };
    std::map<std::string, int> firstNonZeros;
    for (const auto& c : cases) {
        const Pairs configs[] = {{{"POLMETHOD", "Procedure"}},
                                 {{"POLMETHOD", "Procedure"}, {"SITES", "{1}"}, {"CATATTS", "{CPSFLOW}"}},
                                 {{"POLMETHOD", "Procedure"}, {"SITES", "{1}"}},
                                 {{"POLKINETICS", "Free-Radical"}}};
        const char* names[] = {"KT_Eqn2", "KT_Eqn3", "KT_Eqn4", "KT_Eqn5"};
        for (int k = 0; k < 4; ++k) {
            ModelRun r(c.model, MakeConfig(names[k], {"A", "B", "C"}, configs[k]));
            ASSERT_TRUE(r.ok()) << r.error;
            const std::string block = OwnBlock(r);
            if (k == 0) {
                EXPECT_NE(block.find("eq 0 KT_Eqn1 g+1: " + std::string(c.eqn1) + "\n"), std::string::npos) << block;
                int nz = 0;
                for (const kt::Event& e : kt::GetJournal().events)
                    if (e.kind == kt::Event::NonZero && e.model == r.model() && e.phase == kt::Phase::Count) ++nz;
                firstNonZeros[c.model] = nz;
            }
            bool found = false;
            for (const auto& [name, id] : kt_test::CallIdentifiers(r))
                if (name.rfind(names[k], 0) == 0) {
                    EXPECT_EQ(id.first, c.ids[k]) << c.model << " " << name;
                    found = true;
                }
            EXPECT_TRUE(found) << c.model << " " << names[k];
        }
    }
    // The same call after the first equation: the first form's extra operand VL once per component.
    EXPECT_EQ(firstNonZeros["POLPLUG"] - firstNonZeros["POLPLUGPDE"], 3);
}

// The molar rates from the mass rates: RATEPOL MWS = RI VL (the second form without VL).
TEST(PolymerPlugIn, MolarRatesBalanceTheMassRates)
{
    for (auto [model, ri] : {std::pair{"POLPLUG", "6"}, std::pair{"POLPLUGPDE", "60"}}) {
        ModelRun r(model, MakeConfig(model, {"A"}, {{"POLMETHOD", "Procedure"}}));
        Pairs state{{"RATEPOL(\"A\")", "2"}, {"MWS(\"A\")", "30"}, {"RI(\"A\")", ri}};
        if (std::string(model) == "POLPLUG") state.push_back({"VL", "10"});
        kt_test::ExpectBalanced(r, state, {kt_test::Check("KT_Eqn1", {{"RI(\"A\")", "7"}})});
    }
}

// The Ziegler-Natta child states the mass rates the plug-in reads: its KT_Eqn104 (RI = RATES MWS)
// takes RI and MWS through its external links from the plug-in's own items, and the plug-in's
// KT_Eqn1 turns that RI into RATEPOL.
TEST(PolymerPlugIn, TheZieglerNattaChildStatesTheMassRatesThroughThePlugInsItems)
{
    ModelConfig c = MakeConfig("zn child", {"A", "B"},
                               {{"POLKINETICS", "Zeigler Natta"}, {"POLMETHOD", "Equation"}, {"POLYMER", "{B}"}});
    c.structures = {{"RS", "ZNGLOBAL"}};
    c.sets.push_back({"OPENZN", "RS"});
    ModelRun r("POLPLUG", c);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.problems(), "");
    const KT_ModelType* zn = nullptr;
    for (const auto& m : r.run->Models())
        if (m.path == "ZN(1)") zn = m.model;
    ASSERT_NE(zn, nullptr);
    ASSERT_EQ(r.Count("KT_Eqn104", zn), 2);

    // Molar rates 0.5 and 0.25 of A and B, molecular weights 40 and 100, liquid volume 3.
    const double rates[] = {0.5, 0.25}, mws[] = {40, 100}, vl = 3;
    Pairs state{{"VL", kt_test::Num(vl)}};
    for (int k = 0; k < 2; ++k) {
        const std::string i = k ? "(\"B\")" : "(\"A\")";
        state.push_back({"ZN(1).RATES" + i, kt_test::Num(rates[k])});
        state.push_back({"MWS" + i, kt_test::Num(mws[k])});
        state.push_back({"RI" + i, kt_test::Num(rates[k] * mws[k])});
        state.push_back({"RATEPOL" + i, kt_test::Num(rates[k] * vl)});
    }
    r.Values(state);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(r.Residual("KT_Eqn104", k, zn), 0.0, 1e-12) << k;
        EXPECT_NEAR(r.Residual("KT_Eqn1", k), 0.0, 1e-12) << k;
    }

    // The plug-in's values move the child's residual as RI - RATES MWS moves; the other
    // component's stays at zero.
    r.Values({{"MWS(\"A\")", "44"}});
    EXPECT_NEAR(r.Residual("KT_Eqn104", 0, zn), 20 - 0.5 * 44, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn104", 1, zn), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn1", 0), 1.5 * 44 - 20 * vl, 1e-12);
    // The RI the child states for the new weight balances both again: RATEPOL stays RATES VL.
    r.Values({{"RI(\"A\")", "22"}});
    EXPECT_NEAR(r.Residual("KT_Eqn104", 0, zn), 0.0, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn1", 0), 0.0, 1e-12);
    r.Values({{"RI(\"B\")", "30"}});
    EXPECT_NEAR(r.Residual("KT_Eqn104", 1, zn), 30 - 0.25 * 100, 1e-12);
    EXPECT_NEAR(r.Residual("KT_Eqn1", 1), 0.75 * 100 - 30 * vl, 1e-12);
}

// ---- every configuration through the shared check ----

TEST(PolymerKinetics, EveryConfigurationConforms)
{
    std::vector<std::pair<std::string, ModelConfig>> table;
    for (const char* model : {"POLPLUG", "POLPLUGPDE"}) {
        for (const char* kinetics : {"Zeigler Natta", "FREE-RADICAL", "Ziegler Natta"})
            for (const char* method : {"Equation", "procedure", "Other"})
                for (std::vector<std::string> comps :
                     {std::vector<std::string>{}, {"A"}, {"A", "B", "C", "D"}}) {
                    const bool fr = std::string(kinetics) == "FREE-RADICAL";
                    ModelConfig c = MakeConfig(std::string(kinetics) + "/" + method, comps,
                                               {{"POLKINETICS", kinetics}, {"POLMETHOD", method},
                                                {"POLYMER", comps.empty() ? "{}" : "{A}"}});
                    c.structures = {{"RS", fr ? (std::string(model) == "POLPLUG" ? "FRGLOBAL" : "FRGLOBAL2") : "ZNGLOBAL"}};
                    c.sets.push_back({fr ? "OPENFR" : "OPENZN", "RS"});
                    table.push_back({model, c});
                }
        for (Pairs sets : {Pairs{{"SITES", "{1,2}"}, {"CATATTS", "{CPSFLOW}"}, {"CATSITEATTS", "{CVSFLOW}"}},
                           Pairs{{"SITES", "{1}"}, {"SITESEGATTS", "{LSEFLOW}"}, {"SEGMENTS", "{S1}"}},
                           Pairs{{"ATTS", "{ZMOM}"}, {"SEGATTS", "{SFLOW}"}, {"SEGMENTS", "{S1,S2}"}}}) {
            sets.push_back({"POLMETHOD", "Procedure"});
            table.push_back({model, MakeConfig("procedure sets", {"A", "B"}, sets)});
        }
    }
    const std::pair<const char*, Pairs> gel[] = {
        {"all off", {}},
        {"one on", {{"FS.GELEFFECT(\"INITIATION\")", "Yes"}}},
        {"one hidden", {{"FS.GELEFFECT(\"PROPAGATION\")", "Hide"}}},
    };
    for (auto& [what, sets] : gel)
        for (std::vector<std::string> comps : {std::vector<std::string>{}, {"A"}, {"A", "B", "C"}})
            table.push_back({"FREERADICAL", WithStructure(what, "FR", "FRGLOBAL", sets, comps)});
    const std::pair<const char*, Pairs> gel2[] = {
        {"no correlations", {}},
        {"one", {{"FS.NGEL", "1"}}},
        {"three, off", {{"FS.NGEL", "3"}, {"FS.GELEFFECTS", "NO"}}},
        {"three, on", {{"FS.NGEL", "3"}, {"FS.GELEFFECTS", "Yes"}}},
    };
    for (auto& [what, sets] : gel2) table.push_back({"FREERADICAL2", WithStructure(what, "FR", "FRGLOBAL2", sets)});
    for (const auto& [model, c] : table) {
        // A method that is neither, or the kinetics text the plug-in does not compare with "Equation",
        // leave the child the equations address uncreated: checked on their own.
        const bool failing = c.what.find("/Other") != std::string::npos || c.what == "Ziegler Natta/Equation";
        if (failing) continue;  // the failing passes are checked on their own
        SCOPED_TRACE(model + ": " + c.what);
        kt_test::ExpectConforms(model, c);
    }
}

}  // namespace
