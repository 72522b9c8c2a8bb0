// The Ziegler-Natta reaction set: roles, sites and segments from the component list, reaction
// switches and subsets, rate-parameter defaults.
#include "kt_journal.h"
#include "reaction_set_fixture.h"
#include "znglobal.h"

#include <regex>

namespace {

using kt_test::AssignmentOrdinals;
using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

using Options = kt_test::ListOptions;

std::string Listing(const Pairs& sets, Options o = {}) { return kt_test::ReactionSetListing("ZNGLOBAL", sets, o); }

int Lines(const std::string& listing, const std::string& start) { return kt_test::LinesStarting(listing, start); }

const Pairs kOn{{"NMON", "2"},
                {"MONOMER(1)", "A"},
                {"MONOMER(2)", "B"},
                {"REACTION(\"PROPAGATION\")", "Yes"},
                {"REACTION(\"TDB-POLY\")", "Yes"}};

TEST(ZnGlobal, ConformsInEveryConfiguration)
{
    const ModelConfig configs[] = {
        MakeConfig("defaults", {"A", "B"}, {}),
        MakeConfig("no components", {}, {}),
        MakeConfig("two monomers, two types on", {"A", "B"}, kOn),
        MakeConfig("co-catalyst and poison", {"A", "B", "C"},
                   {{"CATALYST(1)", "A"}, {"NCOCAT", "1"}, {"COCATALYST(1)", "B"}, {"NPOI", "1"}, {"POISON(1)", "C"},
                    {"REACTION(\"COCAT-POISON\")", "hide"}, {"REACTION(\"ACT-COCAT\")", "YES"}}),
    };
    for (const auto& c : configs) kt_test::ExpectConforms("ZNGLOBAL", c);
}

TEST(ZnGlobal, DefaultRun)
{
    const std::string out = Listing({});
    const std::vector<int> ordinals = AssignmentOrdinals(out);
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(std::count(ordinals.begin(), ordinals.end(), k), 2) << k;
    for (const char* line : {"indexset #1 pass=1 KT_CATALYST_SET1 := {1}", "indexset #3 pass=1 KT_MONOMER_SET1 := {1}",
                             "indexset #2 pass=1 KT_COCATALYST_SET1 := {}", "indexset #10 pass=1 KT_BYPRODUCT_SET1 := {}",
                             "assign #19 MONSET := {} xrvalue", "assign #44 TDBSEG := \"\" text",
                             "assign #45 NSITES := 0 integer", "assign #46 SITES := {} set"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    // The default names are empty: no role set holds one, so no monomer gets a segment map.
    EXPECT_EQ(std::count(ordinals.begin(), ordinals.end(), 42), 0);
    EXPECT_EQ(Lines(out, "assign #76 REACTION("), 28);
    for (int n = 80; n <= 107; ++n) EXPECT_EQ(std::count(ordinals.begin(), ordinals.end(), n), 1) << n;
    EXPECT_EQ(*std::max_element(ordinals.begin(), ordinals.end()), 107) << "no type on: no rate parameter";

    std::string codes;
    std::regex code("assign #([4-7][0-9]) RXNCODE\\(\"[A-Z0-9-]+\"\\) := \"([A-Z]+)\"");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), code); it != std::sregex_iterator(); ++it)
        codes += (*it)[2].str() + " ";
    EXPECT_EQ(codes, "SSA SAC SAE SAH SAM CI CP CTM CTA CTS CTC CTH CTE SCT SDP SDC SDM SDE SDH SSD CCP SIH SRH SIP SRP "
                     "TDB ATA ACC ");
}

TEST(ZnGlobal, PropagationAndTerminalDoubleBondOverTwoSites)
{
    const std::string noTdb = Listing(kOn, {"2\"", nullptr});
    for (const char* line : {"assign #79 RXNSET := {CP,TDB} xrvalue", "assign #86 CPSET := {CP}",
                             "assign #105 TDBSET := {TDB}", "assign #85 CISET := {} xrvalue", "assign #46 SITES := {1,2}"})
        EXPECT_NE(noTdb.find(line), std::string::npos) << line;
    for (int n = 144; n <= 149; ++n) EXPECT_EQ(Lines(noTdb, "assign #" + std::to_string(n) + " "), 8) << n;
    for (int n = 271; n <= 276; ++n) EXPECT_EQ(Lines(noTdb, "assign #" + std::to_string(n) + " "), 0) << "TDB empty";
    EXPECT_NE(noTdb.find("assign #144 K0_CP(\"CP\",2,\"B\",\"A\") := 0 integer"), std::string::npos);

    Pairs withTdb = kOn;
    withTdb.push_back({"TDB", "S1"});
    const std::string tdb = Listing(withTdb, {"2\"", "S1\""});
    EXPECT_NE(tdb.find("assign #44 TDBSEG := \"S1\" text"), std::string::npos);
    EXPECT_NE(tdb.find("assign #43 TDB.VALID := {S1}"), std::string::npos);
    EXPECT_EQ(Lines(tdb, "assign #42 SEGMON("), 2);
    for (int n = 271; n <= 276; ++n) EXPECT_EQ(Lines(tdb, "assign #" + std::to_string(n) + " "), 4) << n;
}

// Descriptions keep their case, and registration puts each role's index set before its names.
TEST(ZnGlobal, DeclarationsAsRegistered)
{
    const std::string out = Listing({});
    for (const char* line : {"declare NCAT parameter dir=0 desc=\"Number of catalysts\"\ndeclare KT_CATALYST_SET1 set",
                             "declare K0_SAC array dir=0 desc=\"Pre-exp site act by co-cat\"\n",
                             "declare ORD_SAC array dir=0 desc=\"Order site act by Co-cat\"\n",
                             "declare TR_SAC array dir=0 desc=\"Tref site act by Co-cat\"\n",
                             "declare TR_SSD array dir=0 desc=\"Tref spont site deact\"\ndeclare K0_CCP",
                             "declare TDBF_SCT array dir=0 desc=\"Fraction of this reaction generating TDBs\"\n",
                             "declare NMON parameter dir=0 desc=\"Number of Monomers\"\n"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
}

// A chain-transfer type adds its terminal-double-bond fraction after the four families.
TEST(ZnGlobal, ChainTransferAddsItsDoubleBondFraction)
{
    Pairs sets = kOn;
    sets.push_back({"REACTION(\"CHAT-MON\")", "Yes"});
    const std::string out = Listing(sets, {"1\"", nullptr});
    for (int n = 150; n <= 157; ++n) EXPECT_EQ(Lines(out, "assign #" + std::to_string(n) + " "), 4) << n;
    EXPECT_NE(out.find("assign #156 TDBF_CTM(\"CTM\",1,\"A\",\"B\") := 0 integer"), std::string::npos);
    EXPECT_NE(out.find("assign #157 TDBF_CTM(\"CTM\",1,\"B\",\"B\").SPEC := 4 spec"), std::string::npos);
    EXPECT_EQ(Lines(out, "assign #158 "), 0);
}

// The site count is the number the option's first element reads as, 0 when it is none.
TEST(ZnGlobal, SitesFromTheComponentListOption)
{
    const struct {
        const char* option;
        const char* nsites;
        const char* sites;
    } cases[] = {{"3\"", "assign #45 NSITES := 3 integer", "assign #46 SITES := {1,2,3}"},
                 {"many\"", "assign #45 NSITES := 0 integer", "assign #46 SITES := {} set"},
                 {nullptr, "assign #45 NSITES := 0 integer", "assign #46 SITES := {} set"}};
    for (const auto& c : cases) {
        const std::string out = Listing({}, {c.option, nullptr});
        EXPECT_NE(out.find(c.nsites), std::string::npos) << (c.option ? c.option : "none");
        EXPECT_NE(out.find(c.sites), std::string::npos) << (c.option ? c.option : "none");
    }
}

TEST(ZnGlobal, SwitchValues)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"No", false}, {"no", false}, {"NO", false}, {"Yes", true}, {"Hide", true}};
    for (const auto& c : cases) {
        const std::string out = Listing({{"REACTION(\"CHAIN-INI\")", c.value}}, {"1\"", nullptr});
        EXPECT_EQ(out.find("assign #85 CISET := {CI}") != std::string::npos, c.on) << c.value;
        EXPECT_EQ(Lines(out, "assign #78 RXNARRAY(\"CHAIN-INI\") := \"CI\""), c.on ? 1 : 0) << c.value;
    }
}

// On a fresh structure the counts' defaults meet index sets made from 0: the elements the first
// pass did not make are skipped (and journalled), the second pass makes them.
TEST(ZnGlobal, FirstRunMeetsIndexSetsMadeFromTheOldCounts)
{
    kt::ClearJournal();
    KT_ZNGLOBAL z(true);
    z.SetDims();
    z.ExecuteAssignments(5, 7);
    std::vector<std::string> monomerSets;
    int missing = 0;
    for (const kt::Event& e : kt::GetJournal().events) {
        if (e.kind == kt::Event::IndexSet && e.obj == &z.KT_MONOMER_SET1)
            monomerSets.push_back(std::to_string(e.extra().d) + ":" + std::to_string(e.extra().value.SetSize()));
        if (e.kind == kt::Event::Missing && e.obj == &z.MONOMER) ++missing;
    }
    EXPECT_EQ(monomerSets, (std::vector<std::string>{"0:0", "1:1"}));
    EXPECT_GE(missing, 1) << "MONOMER(1) looked for before it existed";
    EXPECT_EQ(z.KT_MONOMER_SET1.v().SetSize(), 1);
}

}  // namespace
