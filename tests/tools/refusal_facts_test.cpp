// What the runtime refused reaches the host as facts, set where it refused it: each kind of refusal,
// made by a run of a class under small ceilings, carries what was refused, its path, the count, the
// limit it passed, what one element takes, what was needed and held, and the values that sized it.
// The journal's text is written from them; the host words its lines from them.
#include "host_args.h"
#include "kt_journal.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FactsRow {
    const char* args;     // a host command, run in-process
    long long elements;   // the ceiling on elements of one set or array, 0 for the default
    long long bytes;      // the byte ceiling, 0 for the default
    long long journal;    // the journal's own ceiling, 0 for the default
    kt::Refusal::What what;
    bool pastBytes;
    const char* path;     // the first such refusal's path
    double count;         // 0 where the count is not fixed by the row
    const char* sizedBy;  // the values that sized it, as the journal names them ("" for none)
    bool needed;          // it tells what it needed beside what the run held
};
void PrintTo(const FactsRow& r, std::ostream* os) { *os << r.args; }

const FactsRow kRows[] = {
    // A set the user gave is among what sized it; the host leaves it out of its line.
    {"USERREACTION --components A,B --set 'REACTIONS={1:5000}'", 1000, 0, 0, kt::Refusal::Set, false, "REACTIONS", 5000,
     "REACTIONS={1:5000}", false},
    {"USERREACTION --components A,B --set 'REACTIONS={1:3000000}'", 0, 4 << 20, 0, kt::Refusal::Set, true, "REACTIONS",
     3000000, "REACTIONS={1:3000000}", true},
    // Two sets that fit, whose product does not.
    {"POWERLAW --components C1,C2,C3,C4,C5,C6,C7,C8,C9,C10,C11,C12,C13,C14,C15,C16,C17,C18,C19,C20 --set NR=100", 1000, 0, 0, kt::Refusal::Elements, false, "COEF", 2000, "NR=100", false},
    {"USERREACTION --components A,B --set NBINT=100000", 0, 8 << 20, 0, kt::Refusal::Elements, true, "DBLKINT", 100000,
     "NBINT=100000", true},
    {"PUMPPERFCURVE --components A,B --set NCT=5000 --set NPOINT=2", 1000, 0, 0, kt::Refusal::Argument, false, "", 0,
     "NCT=5000", false},
    {"USERREACTION --components A,B --set NBINT=20000", 0, 0, 1 << 20, kt::Refusal::Journal, false, "", 0, "", false},
    {"USERREACTION --set NBINT=130000", 0, 64 << 20, 0, kt::Refusal::Journal, true, "", 0, "", false},
};

class RefusalFacts : public ::testing::TestWithParam<FactsRow> {};

INSTANTIATE_TEST_SUITE_P(Kinds, RefusalFacts, ::testing::ValuesIn(kRows));

TEST_P(RefusalFacts, AreSetWhereTheRuntimeRefusesAndWriteItsText)
{
    const FactsRow& row = GetParam();
    const kt_test::HostArgs h = kt_test::ReadHostArgs(row.args);
    ASSERT_EQ(h.error, "");
    kt::ClearJournal();
    kt::SetSizeCeiling(row.elements);
    kt::SetAllocationCeiling(row.bytes);
    kt::SetJournalCeiling(row.journal);
    {
        kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
        ASSERT_NE(run.Model(), nullptr);
        std::string error;
        if (run.Apply(h.options, error)) run.Execute(h.options.level, h.options.context, &error);
    }
    const long long limit = row.what == kt::Refusal::Journal && !row.pastBytes ? kt::JournalCeiling()
                            : row.pastBytes                                 ? kt::AllocationCeiling()
                                                                            : kt::SizeCeiling();
    kt::SetSizeCeiling(0);
    kt::SetAllocationCeiling(0);
    kt::SetJournalCeiling(0);

    const kt::Event* found = nullptr;
    for (const kt::Event& e : kt::GetJournal().events) {
        const kt::Refusal* f = e.refusal();
        if (f && f->what == row.what && f->bytes == row.pastBytes) {
            found = &e;
            break;
        }
    }
    ASSERT_NE(found, nullptr) << "no such refusal journalled";
    const kt::Refusal& f = *found->refusal();
    EXPECT_EQ(found->text.str(), kt::RefusalText(f));
    EXPECT_EQ(f.limit, limit);
    if (*row.path) EXPECT_EQ(f.path, row.path);
    if (row.count > 0) EXPECT_EQ(f.count, row.count);
    if (row.what != kt::Refusal::Journal) EXPECT_GT(f.count, static_cast<double>(row.pastBytes ? 0 : limit));
    EXPECT_EQ(found->extended() ? found->extra().text2.str() : std::string(), row.sizedBy);
    if (row.needed) {
        EXPECT_GT(f.each, 0);
        // What it needed did not fit beside what the run held.
        EXPECT_GT(f.held, 0);
        EXPECT_LE(f.held, f.limit);
        EXPECT_GT(f.need + static_cast<double>(f.held), static_cast<double>(f.limit));
    } else {
        EXPECT_EQ(f.need, 0);
    }
    // An array refused on elements measured one of them.
    if (row.what == kt::Refusal::Elements && !row.pastBytes) EXPECT_GT(f.each, 0);
}

}  // namespace
