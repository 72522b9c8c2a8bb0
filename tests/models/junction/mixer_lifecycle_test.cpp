// The generated-class pattern on the two mixers: creation, identity, base results, the
// trailing integers, assignment ordinals and the numeric aggregate members.
#include "mixer_fixture.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

using namespace mixtest;
using kt::Event;

// Both classes go through the same checks by name; a test that needs the concrete type casts to
// it.
const char* const kMixers[] = {"INLETMIXERFWD", "INLETMIXER"};

// ---- creation and release ------------------------------------------------------

class MixerMemory : public ::testing::Test {
protected:
    // Globals left by an earlier test are dropped before the baseline is taken, otherwise their
    // later release would make the live count fall below it.
    void SetUp() override
    {
        kt::ResetGlobals();
        baseline = kt::GetAllocStats().live;
    }
    // An ASSERT can leave a test while failures are still switched on, so both switches are
    // cleared here before anything else runs; -1 turns the counted failure off.
    void TearDown() override
    {
        kt::FailAllocationAfter(-1);
        kt::FailAllAllocations(false);
        kt::ResetGlobals();
    }
    long long baseline = 0;
};

// A factory that cannot allocate its model must return null without having run a constructor,
// which is seen from the unchanged live count and the absence of Declare events. The same factory
// must then work once allocation does.
TEST_F(MixerMemory, FactoryWhoseAllocationFailsReturnsNullAndBuildsNothing)
{
    for (const char* name : kMixers) {
        kt::sim::FactoryFn factory = kt::sim::LinkedFactory(name);
        ASSERT_NE(factory, nullptr) << name;
        // Two ways to fail: true refuses every allocation, false lets none through before the one
        // that fails, so the factory's very first request is refused.
        for (bool all : {false, true}) {
            kt::ClearJournal();
            if (all) kt::FailAllAllocations(true);
            else kt::FailAllocationAfter(0);
            KT_ModelType* m = factory();
            kt::FailAllAllocations(false);
            kt::FailAllocationAfter(-1);
            EXPECT_EQ(m, nullptr) << name;
            EXPECT_EQ(kt::GetAllocStats().live, baseline) << name;
            // Nothing was constructed, so nothing registered.
            for (const Event& e : kt::GetJournal().events) EXPECT_NE(e.kind, Event::Declare) << name;
        }
        KT_ModelType* m = factory();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->RefCount(), 1) << "the factory takes exactly one reference";
        // Drops the factory's single reference, which destroys the model; the globals are then
        // reset so that the count can return to the baseline.
        m->Release();
        kt::ResetGlobals();
        EXPECT_EQ(kt::GetAllocStats().live, baseline) << name;
    }
}

// Unlike the factory test, this one compares the count straight after the run goes out of scope,
// with no ResetGlobals in between, so the end of the run alone has to bring it back to the
// baseline.
TEST_F(MixerMemory, FullRunThenReleaseLeavesNoBlockLive)
{
    for (const char* name : kMixers) {
        {
            MixerRun r(name, Config{{"A", "B", "C"}, Conns(3), {}});
            r.run.Execute();
            EXPECT_GT(kt::GetAllocStats().live, baseline);
        }
        EXPECT_EQ(kt::GetAllocStats().live, baseline) << name;
    }
}

// Every allocation of a whole run fails once in turn: nothing crashes, nothing leaks.
TEST_F(MixerMemory, AnyOneFailedAllocationOfARunLeaksNothing)
{
    for (const char* name : kMixers) {
        int n = 0;
        // Each turn repeats the whole run with allocation n refused. If a run made 40 allocations,
        // turns 0 to 39 would each fail one and turn 40 none, so the loop would stop with n = 40.
        for (; n < 500; ++n) {
            long long failedBefore = kt::GetAllocStats().failed;
            {
                kt::FailAllocationAfter(n);
                kt::sim::Run run(kt::sim::LinkedFactory(name), name);
                // The model itself is the first allocation, so refusing it leaves the run without
                // one.
                if (n == 0) {
                    EXPECT_EQ(run.Model(), nullptr);
                }
                std::string error;
                // Later failures may stop Apply or a pass at any point. Their results are
                // deliberately not checked here: only the memory left over matters.
                if (run.Model()) {
                    run.Apply(OptionsOf(Config{{"A", "B"}, Conns(2), {}}), error);
                    run.Execute();
                }
                // Switched off while the run is still alive, so a countdown that was never used up
                // cannot reach the next turn.
                kt::FailAllocationAfter(-1);
            }
            EXPECT_EQ(kt::GetAllocStats().live, baseline) << name << " failing allocation " << n;
            if (kt::GetAllocStats().failed == failedBefore) break;  // the run made fewer than n + 1
        }
        // The lower bound shows that failures reached past the first few allocations, and the
        // upper one that the loop ended through its break and not at the cap of 500.
        EXPECT_GT(n, 5) << name;
        EXPECT_LT(n, 500) << name;
    }
}

// ---- identity ----------------------------------------------------------------------

TEST(MixerIdentity, TypeIdDescriptionAndDerivation)
{
    // The id contains a tab between class name and version. ContainerDerivesFrom ignores letter
    // case but must still match that tab, which is why the blank variants below do not derive.
    const struct {
        const char* model;
        const char* id;
    } mixers[] = {{"INLETMIXERFWD", "Model INLETMIXERFWD\tV7.2"}, {"INLETMIXER", "Model INLETMIXER\tV7.2"}};
    EXPECT_STREQ(KT_INLETMIXERFWD::KT_ContainerId(), mixers[0].id);
    EXPECT_STREQ(KT_INLETMIXER::KT_ContainerId(), mixers[1].id);
    for (const auto& mx : mixers) {
        MixerRun r(mx.model, Config{});
        KT_ModelType* m = r.model();
        EXPECT_STREQ(m->KT_DefaultDESCRIPTION(), mx.id);
        std::string lower = mx.id, blank = mx.id;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        // Swaps only the tab for a space, so a rejection of this text can have no other cause.
        blank[blank.find('\t')] = ' ';
        const struct {
            std::string text;
            bool derives;
        } cases[] = {
            {mx.id, true},
            {lower, true},
            {blank, false},  // not this class; the generic base does not know it either
            {"Model GENERICMODEL\tV7.2", true},
            {"model genericmodel\tv7.2", true},
            {"Model GENERICMODEL V7.2", false},
            {"", false},
        };
        for (const auto& c : cases) EXPECT_EQ(m->ContainerDerivesFrom(c.text.c_str()), c.derives) << mx.model << " '" << c.text << "'";
        // The two mixers are unrelated classes.
        EXPECT_FALSE(m->ContainerDerivesFrom(std::string(mx.model) == "INLETMIXER" ? mixers[0].id : mixers[1].id));
    }
}

// The numeric entry points do no work in these classes, so a null array and negative bounds must
// also return 0, and the values passed in must stay as they were.
TEST(MixerIdentity, ResidualsAndJacobianReturnZeroAndTouchNothing)
{
    for (const char* name : kMixers) {
        MixerRun r(name, Config{{"A"}, Conns(2), {}});
        double values[4] = {1.5, -2.0, 3.0, 4.0};
        EXPECT_EQ(r.model()->Residuals(values, 0, 4), 0);
        EXPECT_EQ(r.model()->Jacobian(values, 2, 1), 0);
        EXPECT_EQ(r.model()->Residuals(nullptr, -1, 0), 0);
        EXPECT_EQ(r.model()->Jacobian(nullptr, 0, -1), 0);
        EXPECT_EQ(values[0], 1.5);
        EXPECT_EQ(values[1], -2.0);
        EXPECT_EQ(values[2], 3.0);
        EXPECT_EQ(values[3], 4.0);
    }
}

// ---- declarations ----------------------------------------------------------------------

struct Declared {
    const char* name;
    const char* desc;  // null for none
    // Direction as the Declare event records it: 4 for the feed and 0 for the other items.
    int dir;
};

// Builds the model unregistered, then calls Construct and compares the Declare events and the
// property list with the expected items, position by position. The globals and the journal are
// cleared first, so the events seen come from this one object.
template <class M>
void CheckDeclarations(const std::vector<Declared>& expected)
{
    kt::ResetGlobals();
    kt::ClearJournal();
    {
        M m(false);
        EXPECT_TRUE(m.Properties().empty());
        // The multiport's own connection array registers with the multiport, not with the model.
        for (const Event& e : kt::GetJournal().events) EXPECT_NE(e.model, &m) << "constructing with false registers nothing";

        m.Construct();
        std::vector<const Event*> declared;
        for (const Event& e : kt::GetJournal().events)
            if (e.kind == Event::Declare && e.model == &m) declared.push_back(&e);
        // Both sizes are asserted before the loop, since it indexes the two lists with the same i.
        ASSERT_EQ(declared.size(), expected.size());
        ASSERT_EQ(m.Properties().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(declared[i]->text, expected[i].name) << i;
            // The event's b tells whether a description was given at all; the text is compared
            // only when one is expected.
            EXPECT_EQ(declared[i]->b != 0, expected[i].desc != nullptr) << expected[i].name;
            if (expected[i].desc) {
                EXPECT_EQ(declared[i]->extra().text2, expected[i].desc) << expected[i].name;
            }
            EXPECT_EQ(declared[i]->a, expected[i].dir) << expected[i].name;
            EXPECT_STREQ(m.Properties()[i]->Name(), expected[i].name);
        }
        // The feed registers last, and the host port type follows its registration at once.
        const Event& host = kt::GetJournal().events.back();
        EXPECT_EQ(host.kind, Event::HostPort);
        EXPECT_EQ(host.obj, &m.IN_F);
        EXPECT_EQ(host.a, 1);
    }
    kt::ResetGlobals();
}

// INLETMIXER declares the same items as INLETMIXERFWD plus GLOBALRFLOW, so the lists come to 10
// and 9 entries.
TEST(MixerDeclarations, FlagFalseRegistersNothingAndConstructRegistersTheItemsInOrder)
{
    const Declared feed{"IN_F", "Feed (Required; one or more)", 4};
    const Declared common[] = {
        {"NC", nullptr, 0},
        {"PDRIVEN", "Model is pressure driven", 0},
        {"FIN", "Total molar flow rate of inlet streams", 0},
        {"ZIN", "Mean composition of inlet streams", 0},
        {"HIN", "Mean molar enthalpy of inlet streams", 0},
        {"PIN", "Inlet pressure", 0},
    };
    std::vector<Declared> fwd{{"EPS", nullptr, 0}, {"GLOBALPDRIVEN", "Simulation is pressure driven", 0}};
    std::vector<Declared> rev = fwd;
    // Added before the common items, because the comparison is by position and this global
    // registers right after the other two.
    rev.push_back({"GLOBALRFLOW", "Simulation supports reverse flow", 0});
    for (auto* list : {&fwd, &rev}) {
        list->insert(list->end(), std::begin(common), std::end(common));
        list->push_back(feed);
    }
    CheckDeclarations<KT_INLETMIXERFWD>(fwd);
    CheckDeclarations<KT_INLETMIXER>(rev);
}

// ---- what the generic base returns -------------------------------------------------

class MixerBaseResults : public ::testing::Test {
protected:
    // The base results are global, and the tests leave values such as -3 in them. The guard resets
    // them when each test ends, so a failed ASSERT cannot carry them into the next test.
    BaseResultsGuard guard;
};

// A negative count from the base ends the mixer's Count at once: the result is passed on, no event
// of the mixer appears, and the trailing integers are left alone.
TEST_F(MixerBaseResults, NegativeBaseCountIsReturnedBeforeAnythingIsCounted)
{
    for (const char* name : kMixers) {
        kt::GenericModelResults().count = -1;
        MixerRun r(name, Config{{"A", "B"}, Conns(2), {}});
        r.run.Assign(5, 7);
        // Recognisable values go in after the assignments and before the count, so finding 12345
        // and 777 afterwards shows that Count wrote neither.
        SetTrailing(r.model(), {12345, 777, 99});
        r.run.Count();
        const auto& top = r.top();
        EXPECT_EQ(top.countResult, -1) << name;
        for (size_t i = top.countBegin; i < top.countEnd; ++i)
            EXPECT_NE(kt::GetJournal().events[i].model, r.model()) << name << ": nothing of the mixer is counted";
        Trailing t = TrailingOf(r.model());
        EXPECT_EQ(t.firstGroup, 12345) << name;
        EXPECT_EQ(t.localEqns, 777) << name;
        kt::GenericModelResults().count = 0;
    }
}

// The base's results are offsets for the mixer's own equations. A negative symbolic result is used
// like any other and does not stop the pass, whereas a negative count does, as the test before
// this one shows.
TEST_F(MixerBaseResults, BaseCountsStartTheEquationIndicesWhateverTheirSign)
{
    const struct {
        int count, symbolic;
    } cases[] = {{0, 0}, {4, 4}, {0, -5}, {3, -2}};
    for (const char* name : kMixers) {
        for (const auto& c : cases) {
            kt::GenericModelResults().count = c.count;
            kt::GenericModelResults().symbolic = c.symbolic;
            MixerRun r(name, Config{{"A", "B"}, Conns(2), {}});
            r.run.Execute();
            const auto& top = r.top();
            const int own = 1 + 2 + 1 + 1;  // total flow, one pair per component, enthalpy pair, set minimum
            // With a base count of 4 and 5 equations of its own the mixer returns 9, yet localEqns
            // stays at 5, since it leaves out the base's share.
            EXPECT_EQ(top.countResult, c.count + own) << name;
            EXPECT_EQ(TrailingOf(r.model()).localEqns, own) << name;
            // For a base result of -5 the first equation gets index -5 and the pass returns -5 + 5
            // = 0.
            EXPECT_EQ(top.symbolicResult, c.symbolic + own) << name << " " << c.symbolic;
            auto eqs = EventsOf(top.symbolicBegin, top.symbolicEnd, r.model(), Event::Equation);
            ASSERT_FALSE(eqs.empty());
            EXPECT_EQ(eqs.front()->a, c.symbolic) << name;
            // The pass opens with ResetExpressions, before the base's pass and anything of its own.
            auto resets = EventsOf(top.symbolicBegin, top.symbolicEnd, r.model(), Event::ResetExpr);
            ASSERT_EQ(resets.size(), 1u);
            // Compares addresses, so the reset must be the very first event of the pass and not
            // merely the mixer's first.
            EXPECT_EQ(resets.front(), &kt::GetJournal().events[top.symbolicBegin]);
        }
    }
}

// A negative status from the base is remembered and returned, but it does not cut the mixer's own
// assignments short.
TEST_F(MixerBaseResults, NegativeBaseAssignmentStatusIsReturnedAndTheAssignmentsStillHappen)
{
    for (const char* name : kMixers) {
        kt::GenericModelResults().assign = -3;
        MixerRun r(name, Config{{"A"}, Conns(1), {}});
        kt::ClearJournal();
        // The method is called directly instead of through Run, so the phase and current model
        // that the journal records with each event are set by hand and cleared again afterwards.
        kt::SetPhase(kt::Phase::Assign);
        kt::SetCurrentModel(r.model());
        long status = r.model()->ExecuteAssignments(5, 7);
        kt::SetPhase(kt::Phase::None);
        kt::SetCurrentModel(nullptr);
        EXPECT_EQ(status, -3) << name;
        int assigns = 0;
        for (const Event& e : kt::GetJournal().events) assigns += e.kind == Event::Assign;
        // A floor, not the exact number: the forward mixer with one feed and one component makes 4
        // assignments outside the loops and 4 SPEC codes, 8 in all.
        EXPECT_GE(assigns, 5) << name;
    }
}

// The base's note must be the first event, recorded with level 5 - 1 = 4 and the context 7
// unchanged. The mixer's own assignments come after it and keep level 5.
TEST_F(MixerBaseResults, AssignmentsRunTheBaseOneLevelLowerFirst)
{
    for (const char* name : kMixers) {
        MixerRun r(name, Config{{"A"}, Conns(2), {}});
        kt::ClearJournal();
        kt::SetCurrentModel(r.model());
        r.model()->ExecuteAssignments(5, 7);
        kt::SetCurrentModel(nullptr);
        const auto& ev = kt::GetJournal().events;
        ASSERT_FALSE(ev.empty());
        EXPECT_EQ(ev.front().kind, Event::Note);
        EXPECT_EQ(ev.front().text, "base assignments");
        EXPECT_EQ(ev.front().a, 4);
        EXPECT_EQ(ev.front().b, 7);
        for (const Event& e : ev) {
            if (e.kind != Event::Assign) continue;
            EXPECT_EQ(e.b, 5) << name << ": own values carry the level the class was called with";
            EXPECT_EQ(e.c, 7) << name;
        }
    }
}

// ---- the trailing integers ------------------------------------------------------------

TEST(MixerTrailingIntegers, SetByThePassesAndCopiedByAssignment)
{
    // The passes run one at a time so that the group counter can be set between the assignments
    // and the count.
    for (const char* name : kMixers) {
        MixerRun r(name, Config{{"A", "B", "C"}, Conns(2), {}});
        r.run.Assign(5, 7);
        // This counter is static, shared by all models. Setting it to 40 gives firstGroup a known
        // value whatever earlier tests left in it.
        KT_ModelType::m_stLastGroup = 40;
        r.run.Count();
        r.run.Symbolic();
        const auto& top = r.top();
        Trailing t = TrailingOf(r.model());
        EXPECT_EQ(t.firstGroup, 40) << name;
        // The base contributes 0 here, so the count returned equals the mixer's own number of
        // equations.
        EXPECT_EQ(t.localEqns, top.countResult) << name;
        // Cursor movement: one entry per operand sent outside a condition.
        int outside = 0;
        for (const Event* e : EventsOf(top.symbolicBegin, top.symbolicEnd, r.model(), Event::TermVar)) outside += e->c;
        // The member is checked against two separate tallies: the cursor movement the run measured
        // and the sum over the journal's TermVar events.
        EXPECT_EQ(t.localNonZeros, top.cursorMoved) << name;
        EXPECT_EQ(t.localNonZeros, outside) << name;
        // Rules out the equalities above holding only because everything is 0.
        EXPECT_GT(outside, 0);

        KT_ModelType* copy = kt::sim::LinkedFactory(name)();
        ASSERT_NE(copy, nullptr);
        // operator= is chosen by static type, so both sides are cast to the concrete class, where
        // the three integers are declared.
        if (auto* f = dynamic_cast<KT_INLETMIXERFWD*>(copy)) *f = *dynamic_cast<KT_INLETMIXERFWD*>(r.model());
        else *dynamic_cast<KT_INLETMIXER*>(copy) = *dynamic_cast<KT_INLETMIXER*>(r.model());
        Trailing c = TrailingOf(copy);
        EXPECT_EQ(c.firstGroup, t.firstGroup) << name;
        EXPECT_EQ(c.localEqns, t.localEqns) << name;
        EXPECT_EQ(c.localNonZeros, t.localNonZeros) << name;
        copy->Release();
    }
}

// ---- assignments ----------------------------------------------------------------------------

struct Assigned {
    // Position of the statement in the class's assignments; negative when the assignment was
    // refused.
    int ordinal;
    std::string path;
};

// Takes the accepted assignments first and the refused ones after them, so the list is not in
// strict journal order when both occur. Since refused ordinals are negated, a test such as ordinal
// >= 5 skips them.
std::vector<Assigned> AssignmentsOf(const MixerRun& r)
{
    std::vector<Assigned> out;
    const auto& top = r.top();
    for (const Event* e : EventsOf(top.assignBegin, top.assignEnd, r.model(), Event::Assign))
        out.push_back({e->a, kt::sim::PathOf(e->obj, r.model())});
    for (const Event* e : EventsOf(top.assignBegin, top.assignEnd, r.model(), Event::Refused))
        out.push_back({-e->a, kt::sim::PathOf(e->obj, r.model())});
    return out;
}

// Turns the list into one line per assignment, so that a failed comparison prints both sequences
// in readable form.
std::string Show(const std::vector<Assigned>& list)
{
    std::string s;
    for (const auto& a : list) s += "#" + std::to_string(a.ordinal) + " " + a.path + "\n";
    return s;
}

// Builds the path of a SPEC property on a feed: S1 and VF give IN_F.CONNECTION("S1").VF.SPEC.
std::string Spec(const char* conn, const std::string& member) { return "IN_F.CONNECTION(\"" + std::string(conn) + "\")." + member + ".SPEC"; }

// Each of the four loops goes over all connections before the next one starts, so ordinal 5
// appears for S1 and S2 before any 6. The ZS loop reads each inlet's own component list, which is
// why S2 also gets C.
TEST(MixerAssignments, ForwardMixerOrdinalsFollowFourLoopsAndEachConnectionsOwnComponents)
{
    MixerRun r("INLETMIXERFWD", Config{{"A", "B"}, Conns(2), {}});
    // The second inlet carries a component the model does not list.
    Port(static_cast<KT_INLETMIXERFWD*>(r.model()), "S2")->ComponentList().SetRaw(KT_StrSetValue("A\"B\"C\""));
    r.run.Execute();
    const std::vector<Assigned> expected = {
        {1, "EPS"},
        {2, "GLOBALPDRIVEN"},
        {3, "PDRIVEN"},
        {4, "NC"},
        {5, Spec("S1", "VF")},
        {5, Spec("S2", "VF")},
        {6, Spec("S1", "T")},
        {6, Spec("S2", "T")},
        {7, Spec("S1", "HS")},
        {7, Spec("S2", "HS")},
        {8, Spec("S1", "ZS(\"A\")")},
        {8, Spec("S1", "ZS(\"B\")")},
        {8, Spec("S2", "ZS(\"A\")")},
        {8, Spec("S2", "ZS(\"B\")")},
        {8, Spec("S2", "ZS(\"C\")")},
    };
    EXPECT_EQ(Show(AssignmentsOf(r)), Show(expected));
    const auto assigns = EventsOf(r.top().assignBegin, r.top().assignEnd, r.model(), Event::Assign);
    // Index 3 is the fourth accepted assignment and index 4 the first SPEC code; the comparison
    // above has already fixed that order.
    EXPECT_EQ(assigns[3]->extra().value.Integer(), 2) << "NC is the number of connections";
    EXPECT_EQ(assigns[3]->extra().d, KT_Value::KInt);
    EXPECT_EQ(assigns[4]->extra().value.Integer(), 4);
    EXPECT_EQ(assigns[4]->extra().d, KT_Value::KSpec);
    // Nothing of the forward form asks ISMATCHED(): an unmatched inlet is specified all the same.
    MixerRun u("INLETMIXERFWD", Config{{"A"}, Conns(1), {{"IN_F.CONNECTION(\"S1\").T.ISMATCHED", "false"}}});
    u.run.Execute();
    int specs = 0;
    for (const auto& a : AssignmentsOf(u)) specs += a.ordinal >= 5;
    // One feed with one component gives VF, T, HS and ZS("A"), hence 4, although T is marked as
    // unmatched.
    EXPECT_EQ(specs, 4);
}

// With no feeds the loops have nothing to visit, so only the globals, PDRIVEN and NC are assigned.
// The two components make no difference to the count of 0.
TEST(MixerAssignments, NoConnectionMeansNoSpecCodeAndAZeroCount)
{
    for (const char* name : kMixers) {
        MixerRun r(name, Config{{"A", "B"}, {}, {}});
        r.run.Execute();
        auto list = AssignmentsOf(r);
        // INLETMIXER assigns GLOBALRFLOW as well, so it has three globals where the forward mixer
        // has two.
        const size_t globals = std::string(name) == "INLETMIXER" ? 3 : 2;
        ASSERT_EQ(list.size(), globals + 2) << Show(list);
        EXPECT_EQ(list.back().path, "NC");
        auto assigns = EventsOf(r.top().assignBegin, r.top().assignEnd, r.model(), Event::Assign);
        EXPECT_EQ(assigns.back()->extra().value.Integer(), 0);
    }
}

// A value the user has locked wins over the class's default: assignment 2 is refused and
// journalled with the false it tried to set. PDRIVEN is copied from the global afterwards and so
// becomes true.
TEST(MixerAssignments, GlobalDefaultsAndTheCopyOfThePressureDrivenSwitch)
{
    for (const char* name : kMixers) {
        MixerRun r(name, Config{{"A"}, Conns(1), {{"GLOBALPDRIVEN", "true"}}});
        r.run.Execute();
        auto refused = EventsOf(r.top().assignBegin, r.top().assignEnd, r.model(), Event::Refused);
        ASSERT_EQ(refused.size(), 1u) << name;
        EXPECT_EQ(refused[0]->a, 2);
        EXPECT_FALSE(refused[0]->extra().value.Logical());
        auto assigns = EventsOf(r.top().assignBegin, r.top().assignEnd, r.model(), Event::Assign);
        ASSERT_GE(assigns.size(), 2u);
        EXPECT_EQ(assigns[0]->a, 1);
        EXPECT_EQ(assigns[0]->extra().d, KT_Value::KReal);
        EXPECT_EQ(assigns[0]->extra().value.Real(), 1e-05);
        const Event* pdriven = nullptr;
        // Searched by path because the ordinal differs: PDRIVEN is assignment 3 in the forward
        // mixer and 4 in the other.
        for (const Event* e : assigns)
            if (kt::sim::PathOf(e->obj, r.model()) == "PDRIVEN") pdriven = e;
        ASSERT_NE(pdriven, nullptr);
        EXPECT_EQ(pdriven->extra().d, KT_Value::KBool);
        EXPECT_TRUE(pdriven->extra().value.Logical()) << name << ": PDRIVEN takes the global's current value";
    }
}

// Here the connection is the outer loop, so ordinals 6 to 9 start again for each feed. S1 has no 6
// because its T is unmatched, and S2 has no ZS("B") for the same reason.
TEST(MixerAssignments, InletMixerSpecifiesOnlyMatchedVariablesConnectionByConnection)
{
    MixerRun r("INLETMIXER", Config{{"A", "B"},
                                    Conns(2),
                                    {{"IN_F.CONNECTION(\"S1\").T.ISMATCHED", "false"},
                                     {"IN_F.CONNECTION(\"S2\").ZS(\"B\").ISMATCHED", "false"}}});
    // The inlet mixer follows the model's components, not the inlet's.
    Port(static_cast<KT_INLETMIXER*>(r.model()), "S2")->ComponentList().SetRaw(KT_StrSetValue("A\"B\"C\""));
    r.run.Execute();
    const std::vector<Assigned> expected = {
        {1, "EPS"},
        {2, "GLOBALPDRIVEN"},
        {3, "GLOBALRFLOW"},
        {4, "PDRIVEN"},
        {5, "NC"},
        {7, Spec("S1", "HS")},
        {8, Spec("S1", "VF")},
        {9, Spec("S1", "ZS(\"A\")")},
        {9, Spec("S1", "ZS(\"B\")")},
        {6, Spec("S2", "T")},
        {7, Spec("S2", "HS")},
        {8, Spec("S2", "VF")},
        {9, Spec("S2", "ZS(\"A\")")},
    };
    EXPECT_EQ(Show(AssignmentsOf(r)), Show(expected));
}

// Only the case with both switches true drops the SPEC codes. Otherwise two feeds give T, HS, VF
// and ZS("A") each, 2 x 4 = 8.
TEST(MixerAssignments, InletMixerSkipsTheSpecCodesOnlyWhenReverseFlowAndPressureDriven)
{
    const struct {
        const char* rflow;
        const char* pdriven;
        bool specified;
    } cases[] = {{"false", "false", true}, {"true", "false", true}, {"false", "true", true}, {"true", "true", false}};
    for (const auto& c : cases) {
        MixerRun r("INLETMIXER", Config{{"A"}, Conns(2), {{"GLOBALRFLOW", c.rflow}, {"GLOBALPDRIVEN", c.pdriven}}});
        r.run.Execute();
        int specs = 0;
        // SPEC codes start at ordinal 6 in this class. The locked globals show up as refused, with
        // negative ordinals, and so are not counted.
        for (const auto& a : AssignmentsOf(r)) specs += a.ordinal >= 6;
        EXPECT_EQ(specs, c.specified ? 2 * 4 : 0) << "rflow " << c.rflow << " pdriven " << c.pdriven;
    }
}

// ---- aggregate members -------------------------------------------------------------------------

template <class M>
struct Twins {
    // Pointers to members let one routine check both classes, whose corresponding functions have
    // different numbers in their names.
    double (M::*sumF)();
    // The iterator must already stand on a component, since the sum is taken for the element it
    // currently points at.
    double (M::*sumFZ)(KT_StringSetIter&);
    double (M::*sumZ)(KT_StringSetIter&);
    double (M::*sumFH)();
    double (M::*sumH)();
    // With a negative position this returns the minimum itself. From 0 on it returns 1 if the
    // given number equals the value at that position and 0 if not, or DBL_MAX when there is no
    // such position.
    double (M::*min)(int, double);
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Checks the members without feeds, then with three feeds whose values are written straight into
// the ports, and last with NaN among them.
template <class M>
void CheckAggregates(const char* name, Twins<M> t)
{
    {
        MixerRun r(name, Config{{"A", "B"}, {}, {}});
        M* m = static_cast<M*>(r.model());
        KT_StringSetIter j(m->ComponentList().v());
        // The iterator starts ahead of the first element, so Next has to succeed before it can be
        // passed on.
        ASSERT_TRUE(j.Next());
        EXPECT_EQ((m->*t.sumF)(), 0.0);
        EXPECT_EQ((m->*t.sumFZ)(j), 0.0);
        EXPECT_EQ((m->*t.sumZ)(j), 0.0);
        EXPECT_EQ((m->*t.sumFH)(), 0.0);
        EXPECT_EQ((m->*t.sumH)(), 0.0);
        // The minimum over nothing stays at its starting value DBL_MAX, while the sums stay at 0.
        // Position 0 does not exist either, so it gives DBL_MAX too.
        EXPECT_EQ((m->*t.min)(-1, 0.0), DBL_MAX);
        EXPECT_EQ((m->*t.min)(0, 0.0), DBL_MAX);
    }
    MixerRun r(name, Config{{"A", "B"}, Conns(3), {}});
    M* m = static_cast<M*>(r.model());
    const struct {
        const char* conn;
        double f, za, zb, h, p;
    } inlets[] = {{"S1", 1, 0.1, 0.9, 10, 5}, {"S2", 2, 0.2, 0.8, 20, 3}, {"S3", 3, 0.3, 0.7, 30, 4}};
    // Values go in through SetRaw after the run was configured; no pass is executed, so the
    // members compute from exactly these numbers.
    for (const auto& in : inlets) {
        KT_APPORT* port = Port(m, in.conn);
        ASSERT_NE(port, nullptr);
        port->F.SetRaw(XRValue(in.f));
        static_cast<KT_Variable*>(port->Z.Find("A"))->SetRaw(XRValue(in.za));
        static_cast<KT_Variable*>(port->Z.Find("B"))->SetRaw(XRValue(in.zb));
        port->H.SetRaw(XRValue(in.h));
        port->P.SetRaw(XRValue(in.p));
    }
    KT_StringSetIter j(m->ComponentList().v());
    ASSERT_TRUE(j.Next());  // A
    EXPECT_DOUBLE_EQ((m->*t.sumF)(), 6.0);
    // For A: 1 x 0.1 + 2 x 0.2 + 3 x 0.3 = 1.4, while the plain sum is 0.1 + 0.2 + 0.3 = 0.6.
    EXPECT_DOUBLE_EQ((m->*t.sumFZ)(j), 1.4);
    EXPECT_DOUBLE_EQ((m->*t.sumZ)(j), 0.6);
    ASSERT_TRUE(j.Next());  // B
    EXPECT_DOUBLE_EQ((m->*t.sumFZ)(j), 0.9 + 1.6 + 2.1);
    EXPECT_DOUBLE_EQ((m->*t.sumZ)(j), 2.4);
    // 1 x 10 + 2 x 20 + 3 x 30 = 140; without the weights it is 60.
    EXPECT_DOUBLE_EQ((m->*t.sumFH)(), 140.0);
    EXPECT_DOUBLE_EQ((m->*t.sumH)(), 60.0);

    // The P values are 5, 3 and 4. Position 0 with 5 matches and gives 1, although 5 is not the
    // minimum; with 3 it gives 0. Positions 3 and 7 lie past the last feed.
    const struct {
        int k;
        double x, result;
    } positions[] = {
        {-1, 0.0, 3.0}, {0, 5.0, 1.0}, {0, 3.0, 0.0}, {1, 3.0, 1.0}, {2, 4.0, 1.0},
        {2, kNaN, 0.0}, {3, 4.0, DBL_MAX}, {7, 4.0, DBL_MAX},
    };
    for (const auto& c : positions) EXPECT_EQ((m->*t.min)(c.k, c.x), c.result) << name << " k=" << c.k << " x=" << c.x;

    // A NaN pressure takes over the running minimum, and the next inlet replaces it.
    Port(m, "S2")->P.SetRaw(XRValue(kNaN));
    // The running value goes 5, NaN, 4, so the NaN in the middle leaves no trace in the result.
    EXPECT_EQ((m->*t.min)(-1, 0.0), 4.0);
    // NaN equals nothing, not even the NaN stored at that position, so the answer is 0.
    EXPECT_EQ((m->*t.min)(1, kNaN), 0.0);
    Port(m, "S2")->P.SetRaw(XRValue(3.0));
    Port(m, "S3")->P.SetRaw(XRValue(kNaN));
    // Now the NaN comes last: the running value goes 5, 3, NaN, and no later feed replaces it.
    EXPECT_TRUE(std::isnan((m->*t.min)(-1, 0.0)));
}

TEST(MixerAggregates, SumsAndMinimumOverTheConnections)
{
    // The order must follow the fields of Twins. Several of them share a signature, so exchanging
    // two sums would still compile and show only as wrong numbers.
    CheckAggregates<KT_INLETMIXERFWD>(
        "INLETMIXERFWD", {&KT_INLETMIXERFWD::Sigma188006616, &KT_INLETMIXERFWD::Sigma188008384,
                          &KT_INLETMIXERFWD::Sigma188010296, &KT_INLETMIXERFWD::Sigma188011944,
                          &KT_INLETMIXERFWD::Sigma188013736, &KT_INLETMIXERFWD::Min188014736});
    CheckAggregates<KT_INLETMIXER>("INLETMIXER", {&KT_INLETMIXER::Sigma187980872, &KT_INLETMIXER::Sigma187982664,
                                                  &KT_INLETMIXER::Sigma187984576, &KT_INLETMIXER::Sigma187986192,
                                                  &KT_INLETMIXER::Sigma187987984, &KT_INLETMIXER::Min187989600});
}

}  // namespace
