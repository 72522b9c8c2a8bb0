// The assignments run again until a run gives every target what the run before gave it: a
// statement that reads what a later one assigns sees it on the next run, and a model that never
// settles still lists, the path still changing named.
#include "kt_base.h"
#include "kt_generated.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

// What its assignments do is the test's to choose; each run is counted.
class KT_SETTLEPROBE : public KT_GENERICMODEL {
#define KT_CLASS KT_SETTLEPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "settleprobe.def"
#include "kt_class_body.inc"
public:
    enum Mode { Lag, Grows, NotANumber, Fixed };
    static inline Mode mode = Fixed;
    static inline int runs = 0;
};

#define KT_CLASS KT_SETTLEPROBE
#define KT_BASE KT_GENERICMODEL
#define KT_ITEMS "settleprobe.def"
#define KT_TYPE_ID "Model SETTLEPROBE\tV7.2"
#define KT_NO_INDEXSETS
#include "kt_class_impl.inc"

void KT_SETTLEPROBE::Assignments(kt::Assigner& a)
{
    ++runs;
    switch (mode) {
    case Lag:  // A reads B before this run assigns it
        a.set(1, A, B.v());
        a.set(2, B, C.v() * 2);
        break;
    case Grows:
        a.set(1, A, 1.0);
        a.set(2, B, B.v() + 1);
        break;
    case NotANumber: a.set(1, A, std::numeric_limits<double>::quiet_NaN()); break;
    case Fixed: a.set(1, A, 1.5); break;
    }
}

template <class P>
void KT_SETTLEPROBE::EquationSection(P&)
{
}

namespace {

KT_ModelType* SettleFactory() { return kt::Factory<KT_SETTLEPROBE>(); }

TEST(Settling, RunsUntilARunGivesWhatTheOneBeforeGave)
{
    const struct {
        const char* what;
        KT_SETTLEPROBE::Mode mode;
        std::vector<std::pair<std::string, std::string>> sets;
        int runs;
        const char* a;           // A after the final run, as listed
        const char* unsettled;   // the path still changing; "" when settled
    } cases[] = {
        {"a value given once, confirmed by the next run", KT_SETTLEPROBE::Fixed, {}, 2, "1.5", ""},
        {"a read of what a later statement assigns", KT_SETTLEPROBE::Lag, {}, 2, "0.0", ""},
        // C is the user's from the start: B is 6 after the first run, A after the second.
        {"a read of what a later statement assigns from a user value", KT_SETTLEPROBE::Lag, {{"C", "3"}}, 3, "6.0", ""},
        {"a not-a-number given again", KT_SETTLEPROBE::NotANumber, {}, 2, "nan", ""},
        {"a value that grows on every run", KT_SETTLEPROBE::Grows, {}, kt::sim::Run::kSettleRuns, "1.0", "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KT_SETTLEPROBE::mode = c.mode;
        KT_SETTLEPROBE::runs = 0;
        kt::sim::Run run(SettleFactory, "SETTLEPROBE");
        kt::sim::Options o;
        o.sets = c.sets;
        std::string error;
        ASSERT_TRUE(run.Apply(o, error)) << error;
        // Not settling is no error: the final run lists.
        EXPECT_TRUE(run.Execute(5, 7, &error)) << error;
        EXPECT_EQ(KT_SETTLEPROBE::runs, c.runs);
        EXPECT_EQ(run.Unsettled(), c.unsettled);
        const std::string listing = run.Listing();
        EXPECT_NE(listing.find("assign #1 A := " + std::string(c.a) + " real"), std::string::npos) << listing;
        if (c.mode == KT_SETTLEPROBE::Grows)
            EXPECT_NE(listing.find("assign #2 B := " + std::to_string(kt::sim::Run::kSettleRuns) + ".0 real"), std::string::npos)
                << listing;
    }
}

}  // namespace
