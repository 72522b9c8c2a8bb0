// The second free-radical reaction set: what it adds to the first (gel-effect terms, numbered gel
// correlations) and the gel groups at their own ordinals.
#include "frglobal2.h"
#include "reaction_set_fixture.h"

namespace {

using kt_test::AssignmentOrdinals;
using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

// Checks the FRGLOBAL2 reaction set through the text listing of one run. Each test hands Listing
// its name and value pairs, then either searches the returned text for part of a line, which fixes
// ordinal, name and value together, or counts with Lines how many lines begin with an ordinal. The
// conformance test instead runs whole configurations and leaves the judgement to the shared
// fixture.
std::string Listing(const Pairs& sets) { return kt_test::ReactionSetListing("FRGLOBAL2", sets); }

int Lines(const std::string& listing, const std::string& start) { return kt_test::LinesStarting(listing, start); }

const Pairs kTwoMonomers{{"NMON", "2"}, {"MONOMER(1)", "A"}, {"MONOMER(2)", "B"}};

TEST(FrGlobal2, ConformsInEveryConfiguration)
{
    Pairs on = kTwoMonomers;
    // A is both an ordinary monomer and the special-initiation monomer here, so one component
    // fills two roles.
    on.insert(on.end(), {{"REACTION(\"PROPAGATION\")", "Yes"}, {"NGEL", "2"}, {"GELEFFECT(\"INIT-EFF\")", "hide"},
                         {"REACTION(\"INIT-SP\")", "Yes"}, {"N_SI", "1"}, {"MONSI(1)", "A"}});
    const ModelConfig configs[] = {MakeConfig("defaults", {"A", "B"}, {}), MakeConfig("no components", {}, {}),
                                   MakeConfig("types, gel groups and correlations on", {"A", "B"}, on)};
    for (const auto& c : configs) kt_test::ExpectConforms("FRGLOBAL2", c);
}

TEST(FrGlobal2, DefaultRunShiftsTheGelGroupsAndLeavesTheCorrelationsAtTheirDefault)
{
    const std::string out = Listing({});
    const std::vector<int> ordinals = AssignmentOrdinals(out);
    for (int none : {161, 165, 178, 185}) EXPECT_EQ(std::count(ordinals.begin(), ordinals.end(), none), 0) << none;
    // GELPARAMSET and ALLGELSET are matched only as far as their opening elements; the rest of
    // their members stay open.
    for (const char* line : {"assign #176 GELIDSET := {} set", "assign #177 GELPARAMSET := {a1,a10,",
                             "assign #180 ALLGELSET := {CHAT-AGENT,", "assign #182 GELSET := {} set",
                             "assign #184 GELSET := {} xrvalue", "assign #35 RXNCODE(\"PROPAGATION\") := \"CP\""})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    EXPECT_EQ(Lines(out, "assign #181 GELEFFECT("), 8);
}

TEST(FrGlobal2, SwitchedOnTypesGroupsAndCorrelations)
{
    Pairs sets = kTwoMonomers;
    sets.insert(sets.end(), {{"REACTION(\"PROPAGATION\")", "Yes"}, {"NGEL", "2"}, {"GELEFFECT(\"INIT-EFF\")", "Yes"}});
    const std::string out = Listing(sets);
    // One propagation code times 2 x 2 ordered monomer pairs gives four lines per ordinal. The
    // blank after the number makes the match exact, so that 10 could not match 100.
    for (int n = 95; n <= 100; ++n) EXPECT_EQ(Lines(out, "assign #" + std::to_string(n) + " "), 4) << n;
    EXPECT_EQ(Lines(out, "assign #165 GEL_CP("), 4);
    EXPECT_NE(out.find("assign #176 GELIDSET := {1,2} set"), std::string::npos);
    // Two correlation ids with ten parameters each make 20 lines; the one gel group switched on
    // has ten under 185 and ten under 186.
    EXPECT_EQ(Lines(out, "assign #178 GELPARAMETERS("), 20);
    EXPECT_EQ(Lines(out, "assign #179 GELPARAMETERS("), 20);
    EXPECT_NE(out.find("assign #183 GELARRAY(\"INIT-EFF\") := \"INIT-EFF\""), std::string::npos);
    EXPECT_NE(out.find("assign #184 GELSET := {INIT-EFF} xrvalue"), std::string::npos);
    EXPECT_EQ(Lines(out, "assign #185 GELPARAMS(\"INIT-EFF\","), 10);
    EXPECT_EQ(Lines(out, "assign #186 GELPARAMS(\"INIT-EFF\","), 10);
    // The inner find moves the start to the first assign line, so a mention of GELCORR ahead of
    // the assignments does not count.
    EXPECT_EQ(out.find(" GELCORR", out.find("\nassign ")), std::string::npos) << "no correlation array is assigned";
}

// Special initiation switched on without special-initiation monomers: nothing per monomer, the
// radiation term all the same.
TEST(FrGlobal2, SpecialInitiationWithoutMonomers)
{
    const std::string out = Listing({{"REACTION(\"INIT-SP\")", "Yes"}});
    EXPECT_NE(out.find("assign #53 SISET := {SI}"), std::string::npos);
    for (int none : {78, 84, 85, 86, 163}) EXPECT_EQ(Lines(out, "assign #" + std::to_string(none) + " "), 0) << none;
    EXPECT_NE(out.find("assign #87 HNU_SI := 0 integer"), std::string::npos);
    EXPECT_NE(out.find("assign #88 HNU_SI.SPEC := 4 spec"), std::string::npos);
}

}  // namespace
