// The free-radical reaction set: its derived sets, switches and rate-parameter defaults, and the
// gel-correlation option type.
#include "frglobal.h"
#include "kt_journal.h"
#include "reaction_set_fixture.h"

#include <regex>

namespace {

using kt_test::AssignmentOrdinals;
using kt_test::MakeConfig;
using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

// Checks the FRGLOBAL reaction set in two ways, and the gel-correlation option types beside it.
// Most tests run the model through Listing and read derived sets, switches and defaults from the
// text, by line or by number of lines per ordinal. The union test instead builds two instances by
// hand, fills the index set and names itself and calls the set function directly, which exposes
// how the instances share its result.
std::string Listing(const Pairs& sets) { return kt_test::ReactionSetListing("FRGLOBAL", sets); }

int Lines(const std::string& listing, const std::string& start) { return kt_test::LinesStarting(listing, start); }

const Pairs kTwoMonomers{{"NMON", "2"}, {"MONOMER(1)", "A"}, {"MONOMER(2)", "B"}};

Pairs With(Pairs base, const Pairs& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

TEST(FrGlobal, ConformsInEveryConfiguration)
{
    // In the last entry C is both agent and solvent and A both monomer and initiator, so one
    // component may fill two roles. The switch values there are Hide, yes and Yes, which all count
    // as on.
    const ModelConfig configs[] = {
        MakeConfig("defaults", {"A", "B"}, {}),
        MakeConfig("no components", {}, {}),
        MakeConfig("two monomers, propagation", {"A", "B"}, With(kTwoMonomers, {{"REACTION(\"PROPAGATION\")", "Yes"}})),
        MakeConfig("every role and type", {"A", "B", "C"},
                   With(kTwoMonomers, {{"NAG", "1"},
                                       {"AGENT(1)", "C"},
                                       {"NSOL", "1"},
                                       {"SOLVENT(1)", "C"},
                                       {"INITIATOR(1)", "A"},
                                       {"REACTION(\"CHAT-AGENT\")", "Hide"},
                                       {"REACTION(\"CHAT-SOL\")", "yes"},
                                       {"REACTION(\"INIT-DEC\")", "Yes"},
                                       {"GELEFFECT(\"INITIATION\")", "Yes"}})),
    };
    for (const auto& c : configs) kt_test::ExpectConforms("FRGLOBAL", c);
}

TEST(FrGlobal, DefaultRunDerivesEmptySetsAndNamesTheCodes)
{
    const std::string out = Listing({});
    for (const char* line : {"indexset #1 pass=1 KT_INITIATOR_SET1 := {1}", "indexset #2 pass=1 KT_AGENT_SET1 := {}",
                             "indexset #8 pass=1 KT_MONSI_SET1 := {}", "assign #9 NINI := 1 integer",
                             "assign #49 RXNSET := {} set", "assign #51 RXNSET := {} xrvalue",
                             "assign #55 CPSET := {} xrvalue", "assign #166 GELSET := {} xrvalue"})
        EXPECT_NE(out.find(line), std::string::npos) << line;
    // The default initiator has no name: no role set element, so nothing per initiator.
    EXPECT_NE(out.find("assign #11 INISET := {} xrvalue"), std::string::npos);
    const std::vector<int> ordinals = AssignmentOrdinals(out);
    // Ordinals 50, 95 and 167 turn up in other tests once a type or gel group is switched on; with
    // everything off they must have no line at all.
    for (int none : {50, 66, 69, 95, 165, 167}) EXPECT_EQ(std::count(ordinals.begin(), ordinals.end(), none), 0) << none;

    std::string codes;
    // The pattern covers ordinals 34 to 47, fourteen in all; group 1 is the ordinal and group 2
    // the code. The regex has to be a named object, since the iterator keeps a pointer to it while
    // it walks the text.
    std::regex code("assign #(3[4-9]|4[0-7]) RXNCODE\\(\"[A-Z-]+\"\\) := \"([A-Z]+)\"");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), code); it != std::sregex_iterator(); ++it)
        codes += (*it)[2].str() + " ";
    // The codes are joined in listing order, so this one comparison fixes the fourteen codes,
    // their order and that none is repeated.
    EXPECT_EQ(codes, "CI CP CTA CX CTM ID SI TC TD IDC CTP CTS BS SCB ");
    EXPECT_EQ(Lines(out, "assign #48 REACTION("), 14);
}

// Anything but "No" in any case switches a type on.
TEST(FrGlobal, SwitchValues)
{
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"No", false}, {"no", false}, {"NO", false}, {"Yes", true}, {"Hide", true}};
    for (const auto& c : cases) {
        const std::string out = Listing(With(kTwoMonomers, {{"REACTION(\"PROPAGATION\")", c.value}}));
        // Each value must move three results together: the code in RXNSET, the code in CPSET and
        // one RXNARRAY line. Hide counts as on here just like Yes.
        EXPECT_EQ(out.find("assign #51 RXNSET := {CP}") != std::string::npos, c.on) << c.value;
        EXPECT_EQ(out.find("assign #55 CPSET := {CP}") != std::string::npos, c.on) << c.value;
        EXPECT_EQ(Lines(out, "assign #50 RXNARRAY(\"PROPAGATION\") := \"CP\""), c.on ? 1 : 0) << c.value;
    }
}

TEST(FrGlobal, PropagationGivesEveryMonomerPairItsRateDefaults)
{
    const std::string out = Listing(With(kTwoMonomers, {{"REACTION(\"PROPAGATION\")", "Yes"}}));
    EXPECT_NE(out.find("assign #23 MONSET := {A,B}"), std::string::npos);
    EXPECT_NE(out.find("assign #54 CISET := {} xrvalue"), std::string::npos);
    // Two monomers give the pairs AA, AB, BA and BB, so each of the six ordinals has four lines.
    for (int n = 95; n <= 100; ++n) EXPECT_EQ(Lines(out, "assign #" + std::to_string(n) + " "), 4) << n;
    EXPECT_NE(out.find("assign #95 K0_CP(\"CP\",\"A\",\"B\") := 0 integer"), std::string::npos) << out;
    EXPECT_NE(out.find("assign #99 AV_CP(\"CP\",\"B\",\"A\").SPEC := 4 spec"), std::string::npos);
    // "AMON" takes each monomer in turn; the segment map's valid names are the segments.
    EXPECT_EQ(Lines(out, "assign #32 AMON := "), 2);
    EXPECT_EQ(Lines(out, "assign #31 SEGMON("), 2);
    // The names' valid values are the component set.
    EXPECT_NE(out.find("assign #22 MONOMER(1).VALID := {A,B}"), std::string::npos);
}

TEST(FrGlobal, GelGroupSwitchedOnGetsItsTenParameters)
{
    const std::string out = Listing({{"GELEFFECT(\"INIT-EFF\")", "Yes"}});
    EXPECT_NE(out.find("assign #166 GELSET := {INIT-EFF} xrvalue"), std::string::npos);
    EXPECT_EQ(Lines(out, "assign #167 GELPARAMS(\"INIT-EFF\","), 10);
    EXPECT_EQ(Lines(out, "assign #168 GELPARAMS(\"INIT-EFF\","), 10);
}

// Duplicates appear once, an empty name not at all; a count raised over what the index set held
// fills in on the harness's next run.
TEST(FrGlobal, RoleSetsTakeDistinctNonEmptyNames)
{
    // In the last case INITIATOR(2) is never named and so drops out; {B,A} also shows that the
    // names keep their index order and are not sorted.
    const struct {
        const char* what;
        Pairs sets;
        const char* set;
    } cases[] = {
        {"count 0", {{"NINI", "0"}}, "assign #11 INISET := {} xrvalue"},
        {"count 1", {{"INITIATOR(1)", "A"}}, "assign #11 INISET := {A} xrvalue"},
        {"duplicate", {{"NINI", "2"}, {"INITIATOR(1)", "A"}, {"INITIATOR(2)", "A"}}, "assign #11 INISET := {A} xrvalue"},
        {"one empty", {{"NINI", "3"}, {"INITIATOR(1)", "B"}, {"INITIATOR(3)", "A"}}, "assign #11 INISET := {B,A} xrvalue"},
    };
    for (const auto& c : cases) {
        const std::string out = Listing(c.sets);
        EXPECT_NE(out.find(c.set), std::string::npos) << c.what << "\n" << kt_test::ListingLine(out, "assign #11 ");
    }
}

TEST(FrGlobal, UnionResultsAreSharedAndRebuiltPerCall)
{
    KT_FRGLOBAL one(true), two(true);
    one.SetDims();
    two.SetDims();
    EXPECT_EQ(&one.UnionFn84566352(), &two.UnionFn84566352());
    KT_Value three(3, 7, 5, 1);
    one.NINI.Assign(&three);
    KT_Value set(KT_IntSetValue(1, 3), 7, 5, 1);
    // No harness run fills the index set here, so it is set to 1 to 3 by hand, in step with NINI,
    // before the elements are looked up.
    one.InitialiseInternalIndexSet(one.KT_INITIATOR_SET1, &set, 0);
    // Element 2 is left without a name, which supplies the empty name counted below.
    for (int k : {1, 3}) {
        KT_Value name(k == 1 ? "X" : "Y", 7, 5, 2);
        auto* e = kt::at(one.INITIATOR, k);
        ASSERT_NE(e, nullptr) << k;
        e->Assign(&name);
    }
    // This is a reference to the one result that both instances share: WithoutEmpty edits it in
    // place, and the next UnionFn84566352 call on either instance overwrites it. A caller has to
    // finish with the set, or copy it, before calling again.
    KT_SetValue& names = one.UnionFn84566352();
    EXPECT_EQ(names.SetSize(), 3) << "X, the empty name and Y until the caller removes it";
    kt::polymer::WithoutEmpty(names);
    EXPECT_EQ(names.SetSize(), 2);
    EXPECT_EQ(two.UnionFn84566352().SetSize(), 0) << "the other instance has no initiator: the shared result emptied";
    EXPECT_EQ(one.UnionFn84566352().SetSize(), 3) << "rebuilt from the first instance on its next call";
}

TEST(GelCorrelation, BothTypesOfferThreeCorrelationsAndDefaultToTheSecond)
{
    KT_GELCORRELATION gel(true);
    KT_CORRTYPES corr(true);
    // The casts give both list entries the same pointer type; without them the braced list has no
    // single element type for the loop.
    for (KT_STRINGPARAMETER* p : {static_cast<KT_STRINGPARAMETER*>(&gel), static_cast<KT_STRINGPARAMETER*>(&corr)}) {
        EXPECT_EQ(p->KT_DefaultVALID(), p->KT_DefaultVALID()) << "one static object";
        EXPECT_EQ(p->KT_DefaultVALID()->value.SetSize(), 3);
        EXPECT_STREQ(p->KT_DefaultVALID()->value.String(2), "User Correlation");
        EXPECT_STREQ(p->v(), "Correlation 2");
    }
    EXPECT_NE(gel.KT_DefaultVALUE(), corr.KT_DefaultVALUE()) << "each type its own";
    KT_External<KT_CORRTYPES> link;
    // A link to KT_CORRTYPES reports the container name of its string-parameter base, not one of
    // its own.
    EXPECT_STREQ(link.ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
}

}  // namespace
