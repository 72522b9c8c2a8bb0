// Every loop of the assignments, whichever helper writes it, stops at the first element whose body
// met an array the runtime refused whole: past it there is nothing left to find, and over a size a
// user typed large the rest would be millions of lookups. Each row refuses one array under a small
// ceiling on elements and counts what the whole run asked of refused arrays.
#include "host_args.h"
#include "kt_journal.h"
#include "ktsim.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Row {
    const char* helper;  // what writes the loop that meets the refused array
    const char* args;    // a host command, run in-process
    long long ceiling;   // elements of one set or array
    long long bytes;     // live bytes, 0 for the default
    long long most;      // refused lookups the whole run may make; walking on makes thousands
};

const Row kRows[] = {
    {"Zero and Spec4 (Nest) over a table", "FRGLOBAL2 --components A,B --set NGEL=400", 1000, 0, 40},
    {"Zero and Spec4 over a set the user gave", "FRGLOBAL2 --components A,B --set 'GELIDSET={1:400}'", 1000, 0, 40},
    {"a structure's Zero and Spec4 under a mechanism",
     "FREERADICAL2 --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}' --structure RS=FRGLOBAL2 --set FR=RS "
     "--set RS.NGEL=400",
     1000, 0, 40},
    {"the Ziegler-Natta loops and unions over the sites",
     "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
     "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
     "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option SITES=20000 "
     "--list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' --set 'RS.REACTION(\"PROPAGATION\")=Yes'",
     0, 4 << 20, 400},
    {"a performance curve's cells (Cells)", "PUMPPERFCURVE --components A,B --set NCURVE=40 --set NPOINT=40", 1000, 0, 40},
    {"a loop that hands its iterator on (LHHW's scales)", "LHHW --components A,B --set NR=20000 --set NTERM=1", 0, 2 << 20, 200},
    {"the stripper's connections over its inner stages", "STRIPPER --components A,B --set NSTAGE=400", 0, 8 << 20, 200},
    {"the union of the sample points (SamplePointUnion)",
     "TEEMIXER --components A,B --set DISTRIBUTION=On --set POLYMER_IN_FEED=Yes --set NPTSMWD=100000", 0, 2 << 20, 40},
};

TEST(AssignmentLoops, EachHelpersLoopStopsAtARefusedArray)
{
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string(row.helper) + ": " + row.args);
        const kt_test::HostArgs h = kt_test::ReadHostArgs(row.args);
        ASSERT_EQ(h.error, "");
        kt::ClearJournal();
        kt::SetSizeCeiling(row.ceiling);
        kt::SetAllocationCeiling(row.bytes);
        const long long before = kt::RefusedLookups();
        {
            kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
            std::string error;
            ASSERT_NE(run.Model(), nullptr);
            if (run.Apply(h.options, error)) run.Execute(h.options.level, h.options.context, &error);
        }
        kt::SetSizeCeiling(0);
        kt::SetAllocationCeiling(0);
        const long long asked = kt::RefusedLookups() - before;
        EXPECT_GT(asked, 0) << "no array was refused: the row shows nothing";
        EXPECT_LE(asked, row.most);
        kt::ClearJournal();
    }
}

}  // namespace
