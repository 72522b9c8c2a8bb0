// Which values given must agree, as the class itself makes them: each relation the reading finds
// for the classes whose values go down together, and none for values that merely hold the same
// figure.
#include "host_args.h"

#include "../../platform/sim/src/agree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const kZieglerNatta =
    "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' "
    "--set RS.NCOCAT=1 --set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' "
    "--set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' --list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' "
    "--set 'RS.REACTION(\"PROPAGATION\")=Yes'";

// Each relation as `VALUE<-INTEGER` with its form: `+k` a count, `{f:+k}` a range, `*` the
// integer not given, `=N` its value in force.
std::string Told(const kt::sim::Agreement& a)
{
    const std::string k = (a.offset >= 0 ? "+" : "") + std::to_string(a.offset);
    return a.value + "<-" + a.integer + (a.integerGiven ? "" : "*") + "=" + std::to_string(a.integerValue) +
           (a.range ? " {" + std::to_string(a.first) + ":" + k + "}" : " " + k);
}

struct ReadCase {
    std::string args;
    std::vector<std::string> sizes;  // what sized something, as given
    std::vector<std::string> made;   // the relations, in the order values were given (last first)
    std::vector<std::string> integers;
    std::vector<std::string> equal;  // pairs as `A=B`
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.args.substr(0, 100); }

class Agreements : public ::testing::TestWithParam<ReadCase> {};

INSTANTIATE_TEST_SUITE_P(Classes, Agreements, ::testing::Values(
        ReadCase{"PIPE_INT --components A,B --set NPTS=6900 --set 'NPOINTS={1:6900}' --set L=6900",
                 {"NPTS=6900", "NPOINTS={1:6900}"}, {"NPOINTS<-NPTS=6900 {1:+0}"}, {"NPTS"}, {}},
        // One short of the integer: the class's own relation, not the figure given.
        ReadCase{"PIPE_INT2 --components A,B --set NPTS=20000 --set 'NPOINTS={1:20000}'",
                 {"NPTS=20000", "NPOINTS={1:20000}"}, {"NPOINTS<-NPTS=20000 {1:-1}"}, {"NPTS"}, {}},
        ReadCase{"TUBRX_TCOOL --components A,B --set NPTS=3000000 --set 'NPOINTS={1:3000000}'",
                 {"NPTS=3000000", "NPOINTS={1:3000000}"}, {"NPOINTS<-NPTS=3000000 {1:+0}"}, {"NPTS"}, {}},
        // The integer the range is made from not given: its default is what the range agrees with.
        ReadCase{"PIPE_INT --components A,B --set 'NPOINTS={1:300000}'", {"NPOINTS={1:300000}"},
                 {"NPOINTS<-NPTS*=10 {1:+0}"}, {}, {}},
        // A temperature and an element's real given the same figure are no counts.
        ReadCase{"LHHW --components A,B --set NR=300 --set NTERM=300 --set 'NTERMS(1)=300' --set T=300 --set 'TO(1)=300'",
                 {"NR=300", "NTERM=300", "NTERMS(1)=300"}, {"NTERMS(1)<-NTERM=300 +0"}, {"NTERMS(1)", "NTERM", "NR"}, {}},
        // Counts the class makes nothing of, that it misses an element for where they are apart.
        ReadCase{"STAGE --components A,B --set NR=200000 --set 'POW(1).NR=300000'", {"NR=200000", "POW(1).NR=300000"}, {},
                 {"POW(1).NR", "NR"}, {"POW(1).NR=NR"}},
        // Counts that multiply, apart: neither is made of the other, and both list apart.
        ReadCase{"COMPRPERFCURVE --components A,B --set NCURVE=200 --set NPOINT=3", {"NCURVE=200", "NPOINT=3"}, {},
                 {"NPOINT", "NCURVE"}, {}},
        ReadCase{kZieglerNatta + std::string(" --list-option SITES=7000 --set RS.NSITES=7000 --set NSITES=5000"),
                 {"SITES=7000", "RS.NSITES=7000", "NSITES=5000"},
                 {"NSITES<-SITES=7000 +0", "RS.NSITES<-SITES=7000 +0"}, {"NSITES", "RS.NSITES", "RS.NCOCAT", "SITES"}, {}},
        // Whatever else is given: counts of the class's own beside the pair, one spelled twice, a
        // count below the one it must equal, a range made in a loop over the sections (whose
        // origin names the sections' count alone), a generated index set, a count made from
        // another, a range spelled in pieces, a set made from a count not given.
        ReadCase{"STAGE --components A,B --set NR=200000 --set 'POW(1).NR=200000' --set NHYPASS=0 --set NSTAGE=3",
                 {"NR=200000", "NHYPASS=0"}, {}, {"NSTAGE", "NHYPASS", "POW(1).NR", "NR"}, {"POW(1).NR=NR"}},
        ReadCase{"STAGE --components A,B --set NR=20000000 --set 'POW(1).NR=1'", {"NR=20000000"}, {}, {"POW(1).NR", "NR"},
                 {"NR=POW(1).NR"}},
        ReadCase{"LHHW --components A,B --set NR=1 --set NTERM=3000000 --value NTERM=3000000 --set 'NTERMS(1)=3000000'",
                 {"NR=1", "NTERM=3000000", "NTERM=3000000"}, {"NTERMS(1)<-NTERM=3000000 +0"}, {"NTERMS(1)", "NTERM", "NR", "NTERM"},
                 {}},
        ReadCase{"DOMAINREV --set NUMSECTIONS=2 --set 'SECTION(1).NUMELEMENTS=3000000' --set 'SECTION(1).INTERIORNODES={1:2999999}'",
                 {"NUMSECTIONS=2", "SECTION(1).NUMELEMENTS=3000000", "SECTION(1).INTERIORNODES={1:2999999}"},
                 {"SECTION(1).INTERIORNODES<-SECTION(1).NUMELEMENTS=3000000 {1:-1}"}, {"SECTION(1).NUMELEMENTS", "NUMSECTIONS"}, {}},
        ReadCase{"USERREACTION --set NBINT=2000000 --set 'KT_DBLKINT_SET1={1:2000000}'", {"KT_DBLKINT_SET1={1:2000000}"},
                 {"KT_DBLKINT_SET1<-NBINT=2000000 {1:+0}"}, {"NBINT"}, {}},
        ReadCase{"COMPRPERFCURVE --components A,B --set NCURVE=100 --set NPOINT=3000 --set NCT=3000",
                 {"NCURVE=100", "NPOINT=3000", "NCT=3000"}, {"NCT<-NCURVE=100 +0"}, {"NCT", "NPOINT", "NCURVE"}, {}},
        ReadCase{"PIPE_INT --components A,B --set NPTS=300000 --set 'NPOINTS={1:299999,300000}'", {"NPTS=300000"},
                 {"NPOINTS<-NPTS=300000 {1:+0}"}, {"NPTS"}, {}},
        ReadCase{"POLYTHERMEXSTREAM --components A,B --set 'ZONES={1:4000}'", {"ZONES={1:4000}"}, {"ZONES<-N0*=1 {1:+0}"}, {}, {}}));

TEST_P(Agreements, AreReadFromTheClass)
{
    const ReadCase& c = GetParam();
    const kt_test::HostArgs h = kt_test::ReadHostArgs(c.args);
    ASSERT_EQ(h.error, "");
    const kt::sim::Agreements a = kt::sim::ReadAgreements(kt::sim::LinkedFactory(h.model), h.model, h.options, c.sizes);
    std::vector<std::string> made, equal;
    for (const kt::sim::Agreement& m : a.made) made.push_back(Told(m));
    for (const auto& [x, y] : a.equal) equal.push_back(x + "=" + y);
    EXPECT_EQ(made, c.made);
    EXPECT_EQ(a.integers, c.integers);
    EXPECT_EQ(equal, c.equal);
}

}  // namespace
