// Precedence of assigned values by the level they carry: what replaces a value, what is
// refused and journalled, and how raw values, write-backs, locks and copies keep the level.
#include "kt_journal.h"
#include "kt_runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test hands values of differing levels to a real parameter and checks the returned status,
// the value left and the journal. A Step is one such move: Play turns it into a call on the
// parameter and, for Assign and WriteBack, compares the outcome with refused. Raw and Lock use the
// value alone.
struct Step {
    enum Op { Assign, WriteBack, Raw, Lock } op;
    int level;
    double value;
    bool refused;
};

// Applies the steps to one parameter: Assign as the assignment runs do, WriteBack as a
// procedure does outside them, Raw as the harness sets a value, Lock as a user's value.
void Play(KT_REALPARAMETER& p, const std::vector<Step>& steps, const std::string& what)
{
    // Counts Raw and Lock steps too: in Assign, Raw, Assign the last value carries ordinal 3,
    // which must come back as the event's a.
    int ordinal = 0;
    for (const Step& s : steps) {
        ++ordinal;
        // Emptied before each step, so that the one event expected below, landed or refused, can
        // only be this step's.
        kt::ClearJournal();
        if (s.op == Step::Raw || s.op == Step::Lock) {
            p.SetRaw(XRValue(s.value));
            if (s.op == Step::Lock) p.Lock(true);
            continue;
        }
        // Both kinds go through the same Assign call; the phase alone tells a run's assignment
        // from a write-back. It is global, so it is put back before the checks, one of which can
        // return early.
        kt::SetPhase(s.op == Step::Assign ? kt::Phase::Assign : kt::Phase::None);
        KT_Value v(s.value, 7, s.level, ordinal);
        KT_AssignStatus status = p.Assign(&v);
        kt::SetPhase(kt::Phase::None);
        EXPECT_EQ(status, s.refused ? KT_ASSIGN_REFUSED : KT_ASSIGN_OK) << what << ", step " << ordinal;
        auto& ev = kt::GetJournal().events;
        // Fatal, since ev[0] is read next; it leaves only Play, and the caller still compares the
        // final value.
        ASSERT_EQ(ev.size(), 1u) << what << ", step " << ordinal;
        EXPECT_EQ(ev[0].kind, s.refused ? kt::Event::Refused : kt::Event::Assign) << what << ", step " << ordinal;
        EXPECT_EQ(ev[0].obj, &p);
        EXPECT_EQ(ev[0].a, ordinal);
        EXPECT_EQ(ev[0].b, s.level) << "the journal shows the level the value carried";
    }
}

TEST(AssignmentLevels, LowerLevelIsRefusedEqualOrHigherReplaces)
{
    using S = Step;
    // In the raw case, level 5 is forgotten with the raw value, so level 1 lands with 3.0 and then
    // refuses level 0. In the write-back case, 2.0 lands though it carries level 0, and the 5 that
    // stays refuses level 4.
    const struct {
        const char* what;
        std::vector<Step> steps;
        double final;
    } cases[] = {
        {"the first assignment lands at any level", {{S::Assign, -3, 1.0, false}}, 1.0},
        {"a lower level after a higher one is refused",
         {{S::Assign, 5, 1.0, false}, {S::Assign, 4, 2.0, true}}, 1.0},
        {"an equal level replaces", {{S::Assign, 5, 1.0, false}, {S::Assign, 5, 2.0, false}}, 2.0},
        {"a higher level replaces and then ranks",
         {{S::Assign, 4, 1.0, false}, {S::Assign, 5, 2.0, false}, {S::Assign, 4, 3.0, true}}, 2.0},
        {"a raw value ranks below every level",
         {{S::Assign, 5, 1.0, false}, {S::Raw, 0, 2.0, false}, {S::Assign, 1, 3.0, false}, {S::Assign, 0, 4.0, true}},
         3.0},
        {"a write-back outside the runs lands and keeps the assigned level",
         {{S::Assign, 5, 1.0, false}, {S::WriteBack, 0, 2.0, false}, {S::Assign, 4, 3.0, true}}, 2.0},
        {"a user's lock beats every level",
         {{S::Lock, 0, 9.0, false}, {S::Assign, 1000000, 1.0, true}, {S::Assign, -5, 2.0, true},
          {S::WriteBack, 0, 3.0, true}},
         9.0},
    };
    for (const auto& c : cases) {
        KT_REALPARAMETER p;
        Play(p, c.steps, c.what);
        EXPECT_EQ(p.Raw(), XRValue(c.final)) << c.what;
    }
    // The events point at parameters that ended with their loop pass.
    kt::ClearJournal();
}

TEST(AssignmentLevels, ValueAccessorSharesTheLevelOfItsParameter)
{
    KT_REALPARAMETER p;
    kt::ClearJournal();
    kt::SetPhase(kt::Phase::Assign);
    KT_Value high(1.0, 7, 5, 1);
    KT_Value low(2.0, 7, 4, 2);
    EXPECT_EQ(p.Assign(&high), KT_ASSIGN_OK);
    // Level 4 is refused here only if the accessor sees the 5 given to the parameter itself.
    EXPECT_EQ(p.VALUE().Assign(&low), KT_ASSIGN_REFUSED);
    kt::SetPhase(kt::Phase::None);
    EXPECT_EQ(p.Raw(), XRValue(1.0));
    auto& ev = kt::GetJournal().events;
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[1].kind, kt::Event::Refused);
    EXPECT_EQ(ev[1].obj, &p.VALUE()) << "journalled on the accessor the model assigned";
    kt::ClearJournal();
}

// A copy ranks as its original: the level travels with the value and its way of coming.
TEST(AssignmentLevels, CopiesAndRestoredValuesKeepTheLevel)
{
    KT_REALPARAMETER original;
    kt::SetPhase(kt::Phase::Assign);
    KT_Value high(1.0, 7, 5, 1);
    original.Assign(&high);
    kt::SetPhase(kt::Phase::None);

    KT_REALPARAMETER assigned;
    assigned = original;
    KT_REALPARAMETER constructed(original);
    KT_REALPARAMETER restored;
    restored.RestoreRaw(XRValue(1.0), false);
    restored = original;
    restored.SetCurrentValue(7.0);
    // The level 5 copied from the original must outlast the 7.0 set in between.
    restored.RestoreRaw(XRValue(1.0), true);
    KT_REALPARAMETER raw;
    raw.SetRaw(XRValue(1.0));
    // Done after the copies above were taken: they must keep level 5 while rawCopy, taken next,
    // has none.
    original.SetRaw(XRValue(1.0));
    KT_REALPARAMETER rawCopy;
    rawCopy = original;

    const struct {
        const char* what;
        KT_REALPARAMETER& p;
        bool refused;
    } cases[] = {
        {"operator=", assigned, true},
        {"copy constructor", constructed, true},
        {"restored as an assignment after a raw value", restored, true},
        {"never assigned", raw, false},
        {"copy of a raw value", rawCopy, false},
    };
    kt::SetPhase(kt::Phase::Assign);
    for (const auto& c : cases) {
        // Level 4 falls just below the copied 5, so the first three keep 1.0 and the two raw ones
        // take 2.0.
        KT_Value low(2.0, 7, 4, 2);
        EXPECT_EQ(c.p.Assign(&low), c.refused ? KT_ASSIGN_REFUSED : KT_ASSIGN_OK) << c.what;
        EXPECT_EQ(c.p.Raw(), XRValue(c.refused ? 1.0 : 2.0)) << c.what;
    }
    kt::SetPhase(kt::Phase::None);
    kt::ClearJournal();
}

}  // namespace
