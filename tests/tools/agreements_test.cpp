// What the class makes of each value given, as one run's journal tells it: the values the class's
// own statement read where it gave a value the user locked (refused). Each relation the value to
// try leaves to the class, and none for values that merely hold the same figure.
#include "host_args.h"

#include "../../platform/sim/src/suggest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kZieglerNatta =
    "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
    "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
    "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
    "--set 'RS.REACTION(\"PROPAGATION\")=Yes'";

struct ReadCase {
    std::string args;
    std::vector<std::string> made;  // each value made, `VALUE<-FROM,...`, in the order given
    std::vector<std::string> disagree;  // `VALUE=WOULD`: what the class makes of one given otherwise
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.args.substr(0, 100); }

class MadeOfGiven : public ::testing::TestWithParam<ReadCase> {};

INSTANTIATE_TEST_SUITE_P(Classes, MadeOfGiven, ::testing::Values(
        // A real of the same figure is read by nothing that sizes.
        ReadCase{"PIPE_INT --components A,B --set NPTS=6 --set 'NPOINTS={1:6}' --set L=6", {"NPOINTS<-NPTS"}, {}},
        // One short of the integer: the class's own relation, and a range given that disagrees.
        ReadCase{"PIPE_INT2 --components A,B --set NPTS=20 --set 'NPOINTS={1:20}'", {"NPOINTS<-NPTS"}, {"NPOINTS={1:19}"}},
        ReadCase{"TUBRX_TCOOL --components A,B --set NPTS=30 --set 'NPOINTS={1:30}'", {"NPOINTS<-NPTS"}, {}},
        // A temperature and an element's real given the same figure are no counts.
        ReadCase{"LHHW --components A,B --set NR=3 --set NTERM=3 --set 'NTERMS(1)=3' --set T=3 --set 'TO(1)=3'",
                 {"NTERMS(1)<-NTERM"}, {}},
        // Counts the class makes nothing of: neither is made of the other.
        ReadCase{"STAGE --components A,B --set NR=2 --set 'POW(1).NR=3'", {}, {}},
        ReadCase{"COMPRPERFCURVE --components A,B --set NCURVE=2 --set NPOINT=3", {}, {}},
        ReadCase{kZieglerNatta + std::string(" --list-option SITES=7 --set RS.NSITES=7 --set NSITES=5"),
                 {"RS.NSITES<-SITES", "NSITES<-SITES"}, {"NSITES=7"}},
        // A range made inside a loop over the sections (the count of elements, made from the
        // spacing in that loop, has the sections' count in its origin too), a generated index set,
        // a count made from another that is kept.
        ReadCase{"DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=30' --set 'SECTION(1).INTERIORNODES={1:29}'",
                 {"SECTION(1).NUMELEMENTS<-NUMSECTIONS", "SECTION(1).INTERIORNODES<-SECTION(1).NUMELEMENTS"},
                 {"SECTION(1).NUMELEMENTS=8"}},
        ReadCase{"USERREACTION --set NBINT=20 --set 'KT_DBLKINT_SET1={1:20}'", {"KT_DBLKINT_SET1<-NBINT"}, {}},
        ReadCase{"COMPRPERFCURVE --components A,B --set NCURVE=10 --set NPOINT=30 --set NCT=30", {"NCT<-NCURVE"}, {"NCT=10"}}));

TEST_P(MadeOfGiven, IsReadFromTheRunsJournal)
{
    const ReadCase& c = GetParam();
    const kt_test::HostArgs h = kt_test::ReadHostArgs(c.args);
    ASSERT_EQ(h.error, "");
    kt::ClearJournal();
    kt::sim::Run run(kt::sim::LinkedFactory(h.model), h.model);
    std::string error;
    ASSERT_TRUE(run.Apply(h.options, error)) << error;
    run.Execute(h.options.level, h.options.context, &error);
    const kt::sim::SeenGiven seen = kt::sim::SeenIn(run, h.options, true);
    std::vector<std::string> made, disagree;
    for (size_t i = 0; i < h.options.sets.size(); ++i) {
        const kt::sim::SeenValue& s = seen[kt::sim::kSet][i];
        if (!s.would.empty()) disagree.push_back(h.options.sets[i].first + "=" + s.would);
        if (!s.made) continue;
        std::string from;
        for (const std::string& f : s.from) from += (from.empty() ? "" : ",") + f;
        made.push_back(h.options.sets[i].first + "<-" + from);
    }
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(disagree, c.disagree);
}

}  // namespace
