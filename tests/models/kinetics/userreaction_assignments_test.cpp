// The user-kinetics sub-model's declarations and assignments, its option types and wrappers.
#include "userreaction_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ur_test;

namespace {

// The sets go to the run as given, and whatever a test does not name keeps the model's own
// default. The two-component default matters to the element counts below: an array over components
// and three reactions has 2 x 3 = 6 elements.
ModelConfig Config(Pairs sets, std::vector<std::string> comps = {"A", "B"})
{
    ModelConfig c;
    c.what = "assignments";
    c.components = std::move(comps);
    c.sets = std::move(sets);
    return c;
}

// The listing's assignment lines with one of the ordinals, without the trailing level and context.
std::vector<std::string> Assigned(const ModelRun& r, std::vector<int> ordinals)
{
    std::vector<std::string> out;
    // Matches come out in listing order whatever the order of the ordinals, so the expected
    // vectors also pin the sequence in which the assignments were made.
    for (const std::string& line : Lines(r, "assign")) {
        // The space after the number keeps "assign #3 " from matching the lines of #31 to #38.
        for (int n : ordinals)
            if (line.rfind("assign #" + std::to_string(n) + " ", 0) == 0) {
                // Cutting at " level=" also drops a refusal mark that comes after it, so the mark
                // is put back. A refused assignment therefore compares differently from one that
                // took effect.
                out.push_back(line.substr(0, line.find(" level=")) + (line.find(" refused") != std::string::npos ? " refused" : ""));
                // One match is enough; going on would add the line twice if an ordinal were listed
                // twice.
                break;
            }
    }
    return out;
}

// ---- the phase flag of the open-flash tank routines -------------------------------------------

struct PhaseFlag {
    Pairs sets;
    const char* expected;  // the assignment, or null when none is made
};

class PhaseFlags : public ::testing::TestWithParam<PhaseFlag> {};

// All five ordinals are collected for every case, so one expected line also proves that the other
// four assignments were not made. The first case sets nothing and relies on the default MODTYPE,
// TANKRX, which "tankrx" matches in any case. The last case sets IVALIDPHASES itself: #31 is still
// listed, but as refused.
TEST_P(PhaseFlags, OnlyAnOpenFlashTankGetsOne)
{
    auto r = RunWith(Config(GetParam().sets));
    // A null expectation leaves this vector empty, which demands that none of the five assignments
    // appears, rather than skipping the check.
    std::vector<std::string> expected;
    if (GetParam().expected) expected.push_back(GetParam().expected);
    EXPECT_EQ(Assigned(*r, {31, 32, 33, 34, 35}), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Phases, PhaseFlags, ::testing::Values(
    PhaseFlag{{}, "assign #31 IVALIDPHASES := 1 integer"},
    PhaseFlag{{{"VALIDPHASES", "Liquid-Only"}}, "assign #32 IVALIDPHASES := 2 integer"},
    PhaseFlag{{{"VALIDPHASES", "Liquid-FreeWater"}}, "assign #33 IVALIDPHASES := 3 integer"},
    PhaseFlag{{{"VALIDPHASES", "liquid-liquid"}}, "assign #33 IVALIDPHASES := 3 integer"},
    PhaseFlag{{{"MODTYPE", "tankrx"}, {"VALIDPHASES", "vapor-liquid"}}, "assign #34 IVALIDPHASES := 4 integer"},
    PhaseFlag{{{"VALIDPHASES", "Vapor-Liquid-FreeWater"}}, "assign #35 IVALIDPHASES := 5 integer"},
    PhaseFlag{{{"VALIDPHASES", "Vapor-Liquid-Liquid"}}, "assign #35 IVALIDPHASES := 5 integer"},
    PhaseFlag{{{"VALIDPHASES", "Vapor-Liquid"}, {"DOFLASH", "true"}}, nullptr},
    PhaseFlag{{{"VALIDPHASES", "Vapor-Liquid"}, {"MODTYPE", "KOLTRAY"}}, nullptr},
    PhaseFlag{{{"VALIDPHASES", "Vapor-Liquid"}, {"MODTYPE", "TUBRX"}}, nullptr},
    PhaseFlag{{{"VALIDPHASES", "Solid-Only"}}, nullptr},
    PhaseFlag{{{"VALIDPHASES", "Vapor"}}, nullptr},
    PhaseFlag{{{"IVALIDPHASES", "9"}}, "assign #31 IVALIDPHASES := 1 integer refused"}));
// clang-format on

// ---- SPEC codes of the heats of reaction ------------------------------------------------------

struct HeatSpec {
    // Names the case in failure messages, through PrintTo.
    const char* what;
    Pairs sets;
    std::vector<std::string> expected;  // ordinals 29 and 36 to 38
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as HeatSpec. Without it a failing parameter would be shown as raw bytes.
void PrintTo(const HeatSpec& h, std::ostream* os) { *os << h.what; }

class HeatSpecs : public ::testing::TestWithParam<HeatSpec> {};

// Each case is run with two reactions, so the choice between a computed and a user heat can differ
// per reaction within one run. With KBASE 1, USERHOR(1) "nO" leads to #36 for reaction 1 and
// USERHOR(2) "YES" to #37 for reaction 2.
TEST_P(HeatSpecs, ComputedHeatsAreFreedUserHeatsStayFixed)
{
    Pairs sets{{"NR", "2"}, {"REACTIONS", "{1:2}"}};
    // Appending keeps a case's USERHOR(r) settings behind the REACTIONS setting that gives r its
    // values.
    sets.insert(sets.end(), GetParam().sets.begin(), GetParam().sets.end());
    auto r = RunWith(Config(sets));
    EXPECT_EQ(Assigned(*r, {29, 36, 37, 38}), GetParam().expected);
}

// Both heats are first fixed with code 4 by #29, whatever KBASE is. An exported model stops there,
// so this list alone is the expectation of the exported cases.
const std::vector<std::string> kFixed{"assign #29 QHR(1).SPEC := 4 spec", "assign #29 QHR(2).SPEC := 4 spec"};

// Builds an expectation from the common #29 lines and the ones that come after them, working on a
// copy so that kFixed stays the same for the other cases. The order carries the meaning: QHR(1)
// gets 4 from #29 and then 1 from #36, and the later code is the one that frees it.
std::vector<std::string> Then(std::vector<std::string> more)
{
    std::vector<std::string> v = kFixed;
    v.insert(v.end(), more.begin(), more.end());
    return v;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Options, HeatSpecs, ::testing::Values(
    HeatSpec{"KBASE 1, user heats No and Yes in mixed case",
             {{"KBASE", "1"}, {"USERHOR(1)", "nO"}, {"USERHOR(2)", "YES"}},
             Then({"assign #36 QHR(1).SPEC := 1 spec", "assign #37 QHR(2).SPEC := 4 spec",
                   "assign #38 QH(1).SPEC := 1 spec", "assign #38 QH(2).SPEC := 1 spec"})},
    HeatSpec{"KBASE 1, defaults", {{"KBASE", "1"}},
             Then({"assign #36 QHR(1).SPEC := 1 spec", "assign #36 QHR(2).SPEC := 1 spec",
                   "assign #38 QH(1).SPEC := 1 spec", "assign #38 QH(2).SPEC := 1 spec"})},
    HeatSpec{"KBASE 2", {{"KBASE", "2"}},
             Then({"assign #38 QH(1).SPEC := 1 spec", "assign #38 QH(2).SPEC := 1 spec"})},
    HeatSpec{"exported", {{"KBASE", "1"}, {"ISEXPORTEDSSMODEL", "Yes"}}, kFixed},
    HeatSpec{"exported, unknown value", {{"KBASE", "1"}, {"ISEXPORTEDSSMODEL", "Sometimes"}}, kFixed},
    HeatSpec{"not exported in lower case", {{"KBASE", "1"}, {"ISEXPORTEDSSMODEL", "no"}, {"USERHOR(2)", "Yes"}},
             Then({"assign #36 QHR(1).SPEC := 1 spec", "assign #37 QHR(2).SPEC := 4 spec",
                   "assign #38 QH(1).SPEC := 1 spec", "assign #38 QH(2).SPEC := 1 spec"})}));
// clang-format on

// ---- KBASE from the component list --------------------------------------------------------------

struct ListOption {
    const char* what;
    XRValue value;
    // When false, a null pointer is passed to the run and the option is not set at all; value is
    // then just a filler.
    bool given;
    // The integer expected after conversion. An option that is missing, an empty set or a real all
    // come out as 0, while a set counts by its first element: the integers 2 to 3 give 2.
    int kbase;
};

void PrintTo(const ListOption& o, std::ostream* os) { *os << o.what; }

class ListOptions : public ::testing::TestWithParam<ListOption> {};

// There is a single reaction with its USERHOR left at the default "No", so #36 can appear at most
// once and its count tells directly whether KBASE came out as 1.
TEST_P(ListOptions, KbaseIsTheListsOptionAsAnInteger)
{
    const ListOption& c = GetParam();
    // The fixture stores the option on the component list before it executes the run; set
    // afterwards, it would come too late for assignment #28 to read it.
    auto r = RunWith(Config({{"NR", "1"}, {"REACTIONS", "{1}"}}), c.given ? &c.value : nullptr);
    EXPECT_EQ(Model(*r).KBASE.v(), c.kbase);
    // The assignment is expected for 0 as well, so a missing option still leaves a line in the
    // listing.
    EXPECT_EQ(Assigned(*r, {28}), std::vector<std::string>{"assign #28 KBASE := " + std::to_string(c.kbase) + " integer"});
    // KBASE 1 is what frees the computed heat of reaction.
    EXPECT_EQ(Assigned(*r, {36}).size(), c.kbase == 1 ? 1u : 0u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Values, ListOptions, ::testing::Values(
    ListOption{"not given", XRValue(), false, 0},
    ListOption{"set whose first element is the text 1", KT_StrSetValue("1\"2\""), true, 1},
    ListOption{"integer set", KT_IntSetValue(2, 3), true, 2},
    ListOption{"text", XRValue("1"), true, 1},
    ListOption{"integer", XRValue(2), true, 2},
    ListOption{"empty set", KT_StrSetValue(""), true, 0},
    ListOption{"real", XRValue(1.0), true, 0}));
// clang-format on

// A sub-model's list follows its host's, and with it the host list's options.
TEST(UserReactionAssignments, FollowingListSharesItsHostsOptionsUntilGivenItsOwn)
{
    // The host is declared first and so destroyed last, which keeps the pointer given to Follow
    // valid for as long as the follower exists.
    KT_COMPONENTLISTNAME host, sub;
    sub.Follow(&host);
    EXPECT_EQ(ValueAsInteger(sub.Options()("KBASE")->v()), 0);
    // Set after Follow, so the next check shows that the follower reads the host's options live
    // and did not copy them when it was linked.
    host.Options().Set("kbase", XRValue(1));
    EXPECT_EQ(ValueAsInteger(sub.Options()("KBASE")->v()), 1);
    // Writing through the follower gives it options of its own: it now reads 2 while the host
    // keeps 1. The differing spellings of the name show that lookup ignores case.
    sub.Options().Set("KBase", XRValue(2));
    EXPECT_EQ(ValueAsInteger(sub.Options()("kbase")->v()), 2);
    EXPECT_EQ(ValueAsInteger(host.Options()("KBASE")->v()), 1);
}

// ---- the rest of the assignments ---------------------------------------------------------------

TEST(UserReactionAssignments, DefaultsOrdinalsAndPassOne)
{
    // The gaps in the expected ordinals follow from these settings. NBINT and NREL are not given,
    // so #14 and #16 have no elements to act on; KBASE is 0, so #36 and #37 are not made; and one
    // phase flag, #31, excludes #32 to #35. REACTIONS is set here, which is why #9 is refused.
    auto r = RunWith(Config({{"NR", "2"}, {"REACTIONS", "{1:2}"}, {"NBREL", "2"}, {"NINT", "1"}}, {"A"}));
    const std::vector<std::string> expected{
        "assign #1 P_STD := 1.01325 real",
        "assign #2 T_STD := 15.55561 real",
        "assign #3 UCF1 := 3600.0 real",
        "assign #8 UOM := 1 integer",
        "assign #9 REACTIONS := {1,2} set refused",
        "assign #10 BLOCKID.VALUE := \"Block_ID\" text",
        "assign #11 USERHOR(1).VALUE := \"No\" text",
        "assign #11 USERHOR(2).VALUE := \"No\" text",
        "assign #12 STAGENUMBER := 1 integer",
        "assign #13 DBLKREAL(1).SPEC := 4 spec",
        "assign #13 DBLKREAL(2).SPEC := 4 spec",
        "assign #15 DRINT(1).SPEC := 4 spec",
        "assign #17 COEF(\"A\",1).SPEC := 4 spec",
        "assign #17 COEF(\"A\",2).SPEC := 4 spec",
        "assign #18 COEF(\"A\",1) := 0.0 real",
        "assign #18 COEF(\"A\",2) := 0.0 real",
        "assign #19 PROPCALC := 1 integer",
        "assign #20 V_REAC_FR := 1 integer",
        "assign #21 DISTR_TIMLIQ.SPEC := 4 spec",
        "assign #22 DISTR_TIMVAP.SPEC := 4 spec",
        "assign #23 VAPHOLDRAT.SPEC := 4 spec",
        "assign #24 VAPHOLDRAT := 1.0 real",
        "assign #25 LIQHOLDRAT.SPEC := 4 spec",
        "assign #26 LIQHOLDRAT := 1.0 real",
        "assign #27 ISEXPORTEDSSMODEL.VALUE := \"No\" text",
        "assign #28 KBASE := 0 integer",
        "assign #29 QHR(1).SPEC := 4 spec",
        "assign #29 QHR(2).SPEC := 4 spec",
        "assign #30 QHR(1) := 0 integer",
        "assign #30 QHR(2) := 0 integer",
        "assign #31 IVALIDPHASES := 1 integer",
        "assign #38 QH(1).SPEC := 1 spec",
        "assign #38 QH(2).SPEC := 1 spec",
    };
    std::vector<int> all;
    // Asking for the whole range makes an unexpected assignment fail the test too. Numbers 4 to 7
    // belong to the index sets, which are listed under another word and checked separately.
    for (int n = 1; n <= 38; ++n) all.push_back(n);
    EXPECT_EQ(Assigned(*r, all), expected);

    // The index sets in both passes, with the same ordinals and values, and nothing else in pass 1.
    std::vector<std::string> sets;
    for (const std::string& line : Lines(*r, "indexset")) sets.push_back(line);
    EXPECT_EQ(sets, (std::vector<std::string>{
                        "indexset #4 pass=0 KT_DBLKREAL_SET1 := {1,2}", "indexset #5 pass=0 KT_DBLKINT_SET1 := {}",
                        "indexset #6 pass=0 KT_DRINT_SET1 := {1}", "indexset #7 pass=0 KT_DRREAL_SET1 := {}",
                        "indexset #4 pass=1 KT_DBLKREAL_SET1 := {1,2}", "indexset #5 pass=1 KT_DBLKINT_SET1 := {}",
                        "indexset #6 pass=1 KT_DRINT_SET1 := {1}", "indexset #7 pass=1 KT_DRREAL_SET1 := {}"}));
    // The listing is read again as a whole because Lines keeps one kind of line at a time and so
    // loses the order between assignments and index sets.
    std::istringstream listing(r->run->Listing());
    std::string last;
    for (std::string line; std::getline(listing, line);)
        if (line.rfind("assign", 0) == 0 || line.rfind("indexset", 0) == 0) last = line;
    // An assignment made after the second pass's index sets would have replaced this line as the
    // last one.
    EXPECT_EQ(last, "indexset #7 pass=1 KT_DRREAL_SET1 := {}");
}

// KBASE 1 is set on purpose: it would free the computed heats if there were any reactions, so the
// empty result comes from the empty REACTIONS set alone.
TEST(UserReactionAssignments, NoReactionsLeaveTheReactionArraysEmpty)
{
    auto r = RunWith(Config({{"KBASE", "1"}}));
    EXPECT_TRUE(Assigned(*r, {11, 17, 18, 29, 30, 36, 37, 38}).empty());
    KT_USERREACTION& m = Model(*r);
    EXPECT_EQ(m.REACTIONS.v().SetSize(), 0);
    for (KT_Matrix* a : std::vector<KT_Matrix*>{&*m.RPHASE, &*m.USERHOR, &*m.CONC, &*m.COEF, &*m.RATEU, &*m.QHR,
                                                &*m.QH, &*m.QPROP})
        EXPECT_EQ(a->ElementCount(), 0);
    // RATE runs over the components, not the reactions, and keeps its two elements.
    EXPECT_EQ(m.RATE.ElementCount(), 2);
    EXPECT_EQ(m.DBLKREAL.ElementCount(), 0);
}

// REACTIONS is not set here, so its three elements come from NR through the default assignment.
TEST(UserReactionAssignments, ArraysFollowTheirSets)
{
    auto r = RunWith(Config({{"NR", "3"}, {"NBINT", "2"}, {"NBREL", "1"}, {"NINT", "4"}, {"NREL", "3"}}, {"A", "B"}));
    KT_USERREACTION& m = Model(*r);
    EXPECT_EQ(m.REACTIONS.v().SetSize(), 3);
    EXPECT_EQ(m.COEF.ElementCount(), 6);
    EXPECT_EQ(m.CONC.ElementCount(), 6);
    EXPECT_EQ(m.QPROP.ElementCount(), 3);
    EXPECT_EQ(m.DBLKINT.ElementCount(), 2);
    EXPECT_EQ(m.DBLKREAL.ElementCount(), 1);
    EXPECT_EQ(m.DRINT.ElementCount(), 4);
    EXPECT_EQ(m.DRREAL.ElementCount(), 3);
    // One line per element, following NREL. The run with two reactions and no NREL lists no #16,
    // so these three do not stem from NR being 3 as well.
    EXPECT_EQ(Assigned(*r, {16}).size(), 3u);
}

// ---- declarations, type id, option types and wrappers ------------------------------------------

TEST(UserReactionDeclarations, ItemsRegisterInTableOrderIndexSetsAheadOfTheirVectors)
{
    auto r = RunWith(Config({}));
    std::vector<std::string> names;
    // "declare " is eight characters long, so the name starts at position 8 and runs up to the
    // next space.
    for (const std::string& line : Lines(*r, "declare")) names.push_back(line.substr(8, line.find(' ', 8) - 8));
    // Fatal on purpose: the checks below index up to 81 and would read past the end of a shorter
    // list.
    ASSERT_EQ(names.size(), 82u);
    EXPECT_EQ(names[0], "P_STD");
    EXPECT_EQ(names[3], "ML");
    EXPECT_EQ(names[14], "MODTYPE");
    // The end of the range is exclusive, so this compares the eight names at positions 37 to 44.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 37, names.begin() + 45),
              (std::vector<std::string>{"KT_DBLKREAL_SET1", "DBLKREAL", "KT_DBLKINT_SET1", "DBLKINT", "KT_DRINT_SET1",
                                        "DRINT", "KT_DRREAL_SET1", "DRREAL"}));
    EXPECT_EQ(names[81], "HV");
}

TEST(UserReactionDeclarations, TypeIdAndDerivation)
{
    auto r = RunWith(Config({}));
    KT_USERREACTION& m = Model(*r);
    EXPECT_STREQ(KT_USERREACTION::KT_ContainerId(), "Model USERREACTION\tV7.2");
    EXPECT_STREQ(m.KT_DefaultDESCRIPTION(), "Model USERREACTION\tV7.2");
    // The id is matched without regard to case, but its tab and version are part of it.
    EXPECT_TRUE(m.ContainerDerivesFrom("model userreaction\tv7.2"));
    EXPECT_FALSE(m.ContainerDerivesFrom("Model POWERLAW\tV7.2"));
    // The qualified call bypasses virtual dispatch. It compares the model's answer for its base's
    // id with the answer the base class itself gives, so the override has to pass on ids that are
    // not its own.
    EXPECT_EQ(m.ContainerDerivesFrom(KT_GENERICMODEL::KT_ContainerId()),
              m.KT_GENERICMODEL::ContainerDerivesFrom(KT_GENERICMODEL::KT_ContainerId()));
}

// Turns a set value into text element by element, so that integer and string sets can be compared
// in the same way. The value's type has to be tested first, as each kind has its own accessor.
std::vector<std::string> Elements(const KT_Value* v)
{
    std::vector<std::string> out;
    for (int i = 0; i < v->value.SetSize(); ++i)
        out.push_back(v->value.ValueType() == XRValue::TIntSet ? std::to_string(v->value.Integer(i))
                                                               : std::string(v->value.String(i)));
    return out;
}

TEST(UserReactionDeclarations, OptionTypesCarryTheirDefaultsAndValidSets)
{
    // Taken before the inner block and compared after it, when the four options have been
    // destroyed, so an allocation they leave behind shows up as a difference.
    long long live = kt::GetAllocStats().live;
    {
        KT_MODELTYPE_USERREACTION host(true);
        KT_COOLTYPEOPT_USERREACTION cooling(true);
        KT_HOLDUPBASIS_USERREACTION basis(true);
        KT_RPHASETYP_USERREACTION phases(true);
        EXPECT_STREQ(host.v(), "TANKRX");
        EXPECT_STREQ(cooling.v(), "Adiabatic");
        EXPECT_EQ(basis.v(), 1);
        EXPECT_EQ(Elements(host.KT_DefaultVALID()), (std::vector<std::string>{"KOLTRAY", "TANKRX", "TUBRX"}));
        EXPECT_EQ(Elements(cooling.KT_DefaultVALID()),
                  (std::vector<std::string>{"Adiabatic", "Co-Cool", "Counter-Cool", "TCool-Spec"}));
        EXPECT_EQ(Elements(basis.KT_DefaultVALID()), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(Elements(phases.KT_DefaultVALID()), (std::vector<std::string>{"1", "2", "3"}));
        // One static per type, whichever instance asks.
        EXPECT_EQ(KT_MODELTYPE_USERREACTION(true).KT_DefaultVALUE(), host.KT_DefaultVALUE());
        // This type has a valid set but no default value, which is reported as null, so callers
        // have to check before reading it.
        EXPECT_EQ(phases.KT_DefaultVALUE(), nullptr);
        // The integer types answer their own "VALID" in any case, as property 1.
        EXPECT_EQ(phases.FindProperty("valid"), &phases.VALID());
        EXPECT_EQ(basis.FindPropertyById(1), &basis.VALID());
        // Starts at 0 so that the 1 below proves the call wrote the id.
        int id = 0;
        EXPECT_TRUE(basis.PropertyNameToId("Valid", id));
        EXPECT_EQ(id, 1);
        EXPECT_EQ(&*host, &host);
    }
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

TEST(UserReactionDeclarations, WrappersNameTheirTypes)
{
    // A model made here links its globals, which the runtime keeps until they are reset.
    kt::ResetGlobals();
    // Counted after the reset, so globals kept from earlier tests do not enter the baseline.
    long long live = kt::GetAllocStats().live;
    {
        KT_External<KT_USERREACTION> e;
        KT_Virtual<KT_USERREACTION> v;
        EXPECT_STREQ(e.ExternalTypeName(), "Model USERREACTION\tV7.2");
        EXPECT_STREQ(v.VirtualBaseType(), "Model USERREACTION\tV7.2");
        // The caller owns the object, hence the delete through the base pointer below; left out,
        // it would upset the allocation count at the end.
        KT_Type* made = v.NewDefaultVirtual();
        ASSERT_NE(made, nullptr);
        EXPECT_NE(dynamic_cast<KT_USERREACTION*>(made), nullptr);
        delete made;

        KT_External<KT_MODELTYPE_USERREACTION> host;
        KT_Virtual<KT_COOLTYPEOPT_USERREACTION> cooling;
        KT_External<KT_HOLDUPBASIS_USERREACTION> basis;
        KT_Virtual<KT_RPHASETYP_USERREACTION> phases;
        // The option types do not have ids of their own here: their wrappers report the string or
        // integer parameter type they are based on, unlike the model's wrappers above.
        EXPECT_STREQ(host.ExternalTypeName(), KT_STRINGPARAMETER::KT_ContainerId());
        EXPECT_STREQ(cooling.VirtualBaseType(), KT_STRINGPARAMETER::KT_ContainerId());
        EXPECT_STREQ(basis.ExternalTypeName(), KT_INTEGERPARAMETER::KT_ContainerId());
        EXPECT_STREQ(phases.VirtualBaseType(), KT_INTEGERPARAMETER::KT_ContainerId());
        // Although the wrapper reports the base parameter's id, the object it makes is of the
        // option type itself.
        KT_Type* option = phases.NewDefaultVirtual();
        EXPECT_NE(dynamic_cast<KT_RPHASETYP_USERREACTION*>(option), nullptr);
        delete option;

        // The stage's conditional array makes its elements through the factory's rule.
        KT_ARRAY_I<KT_USERREACTION, KT_USERREACTION> usr;
        KT_Type* element = usr.NewElement();
        ASSERT_NE(element, nullptr);
        EXPECT_STREQ(static_cast<KT_USERREACTION*>(element)->KT_DefaultDESCRIPTION(), "Model USERREACTION\tV7.2");
        // A new element belongs to the caller and is not released by the array.
        delete element;
    }
    // Drops the globals that the models made above have linked; without this second reset they
    // would still count as live in the comparison.
    kt::ResetGlobals();
    EXPECT_EQ(kt::GetAllocStats().live, live);
}

}  // namespace
