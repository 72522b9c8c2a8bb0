// What a user gives the host holds and what it names is said: a value on an element the
// assignments make anew is in force in the listing, and a structure reference given a structure
// of another kind, or a name the run has no structure of, is warned of before the listing.
#include "host_program.h"
#include "model_run.h"
#include "shell_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

namespace {

using kt_test::OwnBlock;
using kt_test::RunHost;

// The gel group's statement in the wrapper follows the structure's switch and correlation for
// the group, whichever order they are given in: each arm is reached from the host.
TEST(HostUserValues, EachGelCorrelationOfTheFreeRadicalWrapperReachesItsArm)
{
    const std::string run = "FREERADICAL --components A,B --structure FS=FRGLOBAL --set FR=FS --set 'FRM.POLYATTSEL={ZMOM,SFLOW}' ";
    const std::string effect = "--set 'FS.GELEFFECT(\"TERMINATION\")=", corr = "--set 'FS.GELCORR(\"TERMINATION\")=";
    const std::string kEqn4 =
        "eq 8 KT_Eqn4 g+3: Minus GF(\"TERMINATION\") Divide FS.GELPARAMS(\"TERMINATION\",\"a1\") Plus 1 Times "
        "FS.GELPARAMS(\"TERMINATION\",\"a2\") Power Plus 1e-05 XP FS.GELPARAMS(\"TERMINATION\",\"a3\")\n";
    const struct {
        std::string args;
        std::string statement;  // the group's one line; none when empty
        const char* status;
    } cases[] = {
        {effect + "Yes' " + corr + "Correlation 1'", kEqn4, "status count=9 symbolic=9"},
        {corr + "Correlation 1' " + effect + "Yes'", kEqn4, "status count=9 symbolic=9"},
        {effect + "Yes' " + corr + "Correlation 2'", "eq 8 KT_Eqn5 g+3: Minus GF(\"TERMINATION\") Power ", "status count=9 symbolic=9"},
        {effect + "Yes' " + corr + "User Correlation'", "", "status count=8 symbolic=8"},
        {corr + "User Correlation' " + effect + "Yes'", "", "status count=8 symbolic=8"},
        {corr + "Correlation 1' " + effect + "Hide'", "eq 8 KT_Eqn3 g+3: Plus -1.0 GF(\"TERMINATION\")\n", "status count=9 symbolic=9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = RunHost(run + c.args);
        ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
        EXPECT_EQ(r.out.find("modelhost:"), std::string::npos) << r.out.substr(0, 2000);
        const std::string own = OwnBlock(r.out);
        EXPECT_NE(own.find("\n" + std::string(c.status) + "\n"), std::string::npos) << own;
        if (c.statement.empty()) {
            EXPECT_EQ(own.find(" g+3:"), std::string::npos) << own;
        } else {
            EXPECT_NE(own.find("\n" + c.statement), std::string::npos) << own;
        }
    }
}

// A user's value on an item of an element the parent's assignments make is in force from the
// element's making on: no statement of the parent or of the element reads its default first and
// gives what only the default asks for. Every line of the row holds in the block named, and no
// line of it holds the text that must be gone.
TEST(HostUserValues, AValueOnAnItemOfAnElementHoldsFromTheElementsMakingOn)
{
    const std::string stripper = "STRIPPER --components A,B --set NSTAGE=3 --set REBOILERTYPE=Kettle ";
    const std::string valve = "PSV_BASE --components A,B --set POLYMER_IN_FEED=Yes --list-option 'POLY-ATT={ZMOM,SFLOW}' ";
    const struct {
        std::string args;
        const char* block;
        std::vector<std::string> holds;
        const char* gone;  // text no line of the block holds
    } cases[] = {
        {stripper + "--set 'REBOILER(1).HEATOPT=LMTD'", "REBOILER(1)",
         {"assign #77 QR.SPEC := 4 spec level=4 context=7", "assign #136 QR.SPEC := 1 spec level=4 context=7"},
         "QR.SPEC := 4 spec level=4 context=7 refused"},
        // As the reboiler lists alone at the level it runs at in the stripper.
        {stripper + "--set 'REBOILER(1).HEATOPT=Evaporating'", "REBOILER(1)",
         {"assign #77 QR.SPEC := 4 spec level=4 context=7", "status count=37 symbolic=37"}, "#136 "},
        {"REBOILERCRD --components A,B --level 4 --set HEATOPT=Evaporating", "REBOILERCRD",
         {"assign #77 QR.SPEC := 4 spec level=4 context=7", "status count=37 symbolic=37"}, "#136 "},
        // Two levels down: the flow method's fit reads the method's value, not the valve's gift.
        {valve + "--set FLOW_CALC=Diener --set 'FDIENER(1).POLYMERPROP=No'", "FDIENER(1).FIT_SPECVOL",
         {"assign #44 POLYMERPROP := \"No\" text level=3 context=7", "status count=43 symbolic=43"}, "ENTR_2P1(1).POLYMERPROP"},
        {valve + "--set 'FLOW_CALC=Ideal HEM (Simpson)' --set 'FHEMS(1).POLYMERPROP=No'", "FHEMS(1).FIT_SPECVOL",
         {"assign #44 POLYMERPROP := \"No\" text level=3 context=7", "status count=43 symbolic=43"}, "ENTR_2P1(1).POLYMERPROP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = RunHost(c.args);
        ASSERT_EQ(r.status, 0) << r.out.substr(0, 2000);
        const std::string block = kt_test::BlockOf(r.out, c.block);
        ASSERT_FALSE(block.empty()) << c.block;
        for (const std::string& line : c.holds) EXPECT_NE(block.find("\n" + line + "\n"), std::string::npos) << line << "\n" << block;
        EXPECT_EQ(block.find(c.gone), std::string::npos) << block;
    }
}

// A path that no run of the assignments makes is refused naming it, with no listing.
TEST(HostUserValues, AValueOnAGelGroupThatIsNotSwitchedOnIsRefused)
{
    auto r = RunHost("FREERADICAL --components A,B --structure FS=FRGLOBAL --set FR=FS --set 'FS.GELCORR(\"INITIATION\")=Correlation 1'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "modelhost: unknown item: FS.GELCORR(\"INITIATION\") (FS.GELCORR is an array with no element: its elements are "
                     "made over FS.GELSET, which is empty)\n");
}

// A reference to a structure of another kind, or to a name no structure of the run has, still
// binds as the model takes it (its own empty dummy): the listing is the one without the warning,
// and the status too. A reference left without a name names nothing to warn of.
TEST(HostUserValues, AStructureOfAnotherKindOrOfNoneIsWarnedOfBeforeTheListing)
{
    const struct {
        const char* args;
        const char* warning;  // none when empty
        int status;
    } cases[] = {
        {"ZIEGLERNATTA4 --components A,B --structure RS=FRGLOBAL --set ZN=RS", "ZN names RS, a FRGLOBAL structure, not a ZNGLOBAL", 0},
        {"ZIEGLERNATTA4 --components A,B --structure RS=FRGLOBAL2 --set ZN=rs", "ZN names rs, a FRGLOBAL2 structure, not a ZNGLOBAL", 0},
        {"ZIEGLERNATTA4 --components A,B --structure RS=ZNGLOBAL --set ZN=RS", "", 0},
        {"ZIEGLERNATTA4 --components A,B --structure RS=ZNGLOBAL --set ZN=RX", "ZN names RX, but the run has no structure of that name", 0},
        {"ZIEGLERNATTA4 --components A,B --set ZN=", "", 0},
        {"PSV_BASE --components A,B --set CHEMISTRYNAME=CH1", "CHEMISTRYNAME names CH1, but the run has no structure of that name", 0},
        // The mechanism's own failure without POLYATTSEL, as without the warning.
        {"FREERADICAL --components A,B --structure FS=ZNGLOBAL --set FR=FS", "FR names FS, a ZNGLOBAL structure, not a FRGLOBAL", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = RunHost(c.args);
        const std::string head = *c.warning ? std::string("modelhost: warning: ") + c.warning + "\n" : "";
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.rfind(head + "model ", 0), 0u) << r.out.substr(0, 300);
        EXPECT_EQ(r.out.find("warning", head.size()), std::string::npos);
    }
}

// What a user gives in a form the host cannot take is refused before the run, in one line that
// says what to give instead; nothing is listed.
TEST(HostUserValues, AValueInAFormItsItemDoesNotTakeIsRefusedSayingWhatItTakes)
{
    const struct {
        const char* args;
        const char* message;
    } cases[] = {
        // A current value is a number: a text, an option or a set is a user's setting.
        {"STRIPPER --components A,B --value REBOILERTYPE=Kettle",
         "--value REBOILERTYPE=Kettle: REBOILERTYPE holds a text, --value a number (texts, options and sets are given with --set)"},
        {"STRIPPER --components A,B --value REBOILERTYPE=3",
         "--value REBOILERTYPE=3: REBOILERTYPE holds a text, --value a number (texts, options and sets are given with --set)"},
        {"TEEMIXER --components A,B --value 'POLYMER={PE}'",
         "--value POLYMER={PE}: POLYMER holds a set, --value a number (texts, options and sets are given with --set)"},
        // An array takes its values element by element; a set is written in braces.
        {"STAGE --components A,B --set X=1", "X is an array: a value goes to one of its elements, as 'X(\"A\")=1'"},
        {"TEEMIXER --components A,B --set POLYMER=PE", "POLYMER is a set, written in braces: 'POLYMER={PE}'"},
        // An option without its value is shown with the form it takes.
        {"STRIPPER --components A,B --set NSTAGE", "malformed --set: NSTAGE (the form is --set PATH=VALUE)"},
        {"INLETMIXER --value FIN", "malformed --value: FIN (the form is --value PATH=NUMBER)"},
        // A --value cannot undo a --set on one item, whichever spelling names it and whichever
        // comes first, also on a path the assignments make later.
        {"POLYTHERMEXSTREAM --components A,B --set NZ=3 --value NZ=7", "--set NZ=3 and --value NZ=7 give NZ two values"},
        {"POLYTHERMEXSTREAM --components A,B --value NZ.VALUE=7 --set nz=3", "--set nz=3 and --value NZ.VALUE=7 give nz two values"},
        {"STRIPPER --components A,B --set NSTAGE=3 --value NSTAGE=5", "--set NSTAGE=3 and --value NSTAGE=5 give NSTAGE two values"},
        {"LHHW --components A,B --set NR=1 --set NTERM=2 --set 'NTERMS(1)=1' --value 'NTERMS(1)=2'",
         "--set NTERMS(1)=1 and --value NTERMS(1)=2 give NTERMS(1) two values"},
        // A set's member is never empty, in any kind of set.
        {"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,,SFLOW}'", "empty member in the set for FRM.POLYATTSEL: {ZMOM,,SFLOW}"},
        {"TUBRX_TCOOL --set 'NPOINTS={1, ,3}'", "empty member in the set for NPOINTS: {1, ,3}"},
        // A class's name is read in any case, an unknown one in any case is unknown.
        {"stage --structure RS=nosuch", "unknown model: nosuch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = RunHost(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, std::string("modelhost: ") + c.message + "\n");
    }
}

// Two reaction sets, each propagating: the kinetics state the propagation over whichever ZN names.
const std::string kTwoSetsPropagating =
    "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --structure RS2=ZNGLOBAL --list-option SITES=1 "
    "--list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' --set 'RS.MONOMER(1)=C2H4' --set 'RS.REACTION(\"PROPAGATION\")=Yes' "
    "--set 'RS2.MONOMER(1)=C2H4' --set 'RS2.REACTION(\"PROPAGATION\")=Yes' ";

// One input written in other forms is read as one: a set's members trimmed of their blanks, the
// empty set with blanks inside, a text trimmed, a class's name in any case, a --value that gives
// the --set's own value again.
TEST(HostUserValues, OneInputInOtherFormsListsAlike)
{
    const struct {
        std::string args;
        std::string same;
    } cases[] = {
        {"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM, SFLOW}'", "FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ZMOM,SFLOW}'"},
        {"FREERADICAL --components A,B --list-option 'POLY-ATT={ ZMOM , SFLOW }'",
         "FREERADICAL --components A,B --list-option 'POLY-ATT={ZMOM,SFLOW}'"},
        {"TEEMIXER --components A,B --set 'POLYMER={ }'", "TEEMIXER --components A,B --set 'POLYMER={}'"},
        {"TUBRX_TCOOL --set 'NPOINTS={ 1 : 3 , 4 }'", "TUBRX_TCOOL --set 'NPOINTS={1:3,4}'"},
        {"STRIPPER --components A,B --set 'REBOILERTYPE= None '", "STRIPPER --components A,B --set REBOILERTYPE=None"},
        {"stage --components A,B", "STAGE --components A,B"},
        {"INLETMIXER --components A,B --structure RS=znglobal", "INLETMIXER --components A,B --structure RS=ZNGLOBAL"},
        {"POLYTHERMEXSTREAM --components A,B --set NZ=3 --value NZ.VALUE=3.0", "POLYTHERMEXSTREAM --components A,B --set NZ=3"},
        // The lock in force is the later one, and a --value that gives its value is no conflict.
        {"POLYTHERMEXSTREAM --components A,B --set NZ=3 --set NZ=7 --value NZ=7", "POLYTHERMEXSTREAM --components A,B --set NZ=7"},
        {"POLYTHERMEXSTREAM --components A,B --set NZ=3 --value NZ=7 --set nz=7", "POLYTHERMEXSTREAM --components A,B --set NZ=7"},
        // A set overridden by a later --set of the same path sizes nothing: only the word in force is
        // applied, whatever the first would have made.
        {"PIPE_INT --components A,B --set 'NPOINTS={1:300000}' --set 'NPOINTS={1:3}'", "PIPE_INT --components A,B --set 'NPOINTS={1:3}'"},
        {"TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:6000000}' --set 'npoints={1:3}'",
         "TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:3}'"},
        {"COMPRPERFCURVE --components A,B --set 'NCURVES={1:3000000}' --set 'NCURVES={1:2}'", "COMPRPERFCURVE --components A,B --set 'NCURVES={1:2}'"},
        // Not a number is one value whatever its sign.
        {"INLETMIXER --components A,B --set FIN=nan --value FIN=-nan", "INLETMIXER --components A,B --set FIN=nan"},
        // A --value through a reference goes where the reference pointed at its turn among the
        // --sets: into RS, which the kinetics no longer read once ZN names RS2 (in RS2 it would
        // change the propagation's residual).
        {kTwoSetsPropagating + "--set ZN=RS --value 'ZN.K0_CP(\"CP\",1,\"C2H4\",\"C2H4\")=7' --set ZN=RS2 --residuals",
         kTwoSetsPropagating + "--set ZN=RS --value 'RS.K0_CP(\"CP\",1,\"C2H4\",\"C2H4\")=7' --set ZN=RS2 --residuals"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = RunHost(c.args);
        auto same = RunHost(c.same);
        EXPECT_EQ(r.status, same.status);
        EXPECT_EQ(r.out, same.out);
    }
}

// Values that must agree, given apart, fail the passes (status 4), and list once they agree: the
// pairs the README names, each way it states.
TEST(HostUserValues, ValuesThatMustAgreeFailApartAndListAgreeing)
{
    const std::string zn =
        "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS --set 'RS.CATALYST(1)=CAT' --set RS.NCOCAT=1 "
        "--set 'RS.COCATALYST(1)=COCAT' --set 'RS.MONOMER(1)=C2H4' --set 'POLYMER={PE}' --set 'CATATTSEL={CPSFLOW,CDSFLOW,CVSFLOW}' "
        "--list-option 'POLY-ATT={SZMOM,SSFLOW,SSMOM,LSEFLOW,LSSFLOW}' --set 'RS.REACTION(\"PROPAGATION\")=Yes' --list-option SITES=2 ";
    const struct {
        std::string apart, agreeing;
    } cases[] = {
        {"PIPE_INT --components A,B --value DIAM=0.1 --set NPTS=3 --set 'NPOINTS={1:4}'",
         "PIPE_INT --components A,B --value DIAM=0.1 --set NPTS=3 --set 'NPOINTS={1:3}'"},
        {"PIPE_INT --components A,B --value DIAM=0.1 --set 'NPOINTS={1:3}'", "PIPE_INT --components A,B --value DIAM=0.1 --set NPTS=3"},
        // Any range from 1 lists; one with gaps, or from elsewhere, misses an element.
        {"TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:10,20}'", "TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:5}'"},
        {"TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={2:5}'", "TUBRX_TCOOL --components A,B --set NPTS=3 --set 'NPOINTS={1:3}'"},
        {"PIPE_INT2 --components A,B --set NPTS=3 --set 'NPOINTS={1:3}'", "PIPE_INT2 --components A,B --set NPTS=3 --set 'NPOINTS={1:2}'"},
        {"STAGE --components A,B --set NR=2 --set 'POW(1).NR=1'", "STAGE --components A,B --set NR=2 --set 'POW(1).NR=3'"},
        {"LHHW --components A,B --set NR=1 --set NTERM=1 --set 'NTERMS(1)=2'", "LHHW --components A,B --set NR=1 --set NTERM=2 --set 'NTERMS(1)=1'"},
        {"USERREACTION --set NBINT=3 --set 'KT_DBLKINT_SET1={1:2}'", "USERREACTION --set NBINT=3 --set 'KT_DBLKINT_SET1={1:4}'"},
        {zn + "--set RS.NSITES=1", zn + "--set RS.NSITES=2 --set NSITES=2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.apart);
        EXPECT_EQ(RunHost(c.apart).status, 4);
        EXPECT_EQ(RunHost(c.agreeing).status, 0) << c.agreeing;
    }
}

// The synthetic block an external reference is bound to lists its declarations whichever path of
// it a value is given on, and however early that binds it: only what the value changes changes.
TEST(HostUserValues, TheSyntheticBlockKeepsItsDeclarationsWhenAValueNamesIt)
{
    auto declarations = [](const std::string& listing) {
        const std::string block = kt_test::BlockOf(listing, "XDOMAIN");
        std::string out;
        for (size_t at = block.find("\ndeclare "); at != std::string::npos; at = block.find("\ndeclare ", at + 1))
            out += block.substr(at + 1, block.find('\n', at + 1) - at);
        return out;
    };
    const std::string run = "DISTRIBUTION1DREV --components A,B";
    const auto plain = RunHost(run);
    ASSERT_EQ(plain.status, 0) << plain.out;
    const std::string declared = declarations(plain.out);
    ASSERT_NE(declared.find("declare ENDNODE parameter"), std::string::npos) << plain.out;
    for (const char* given : {" --set XDOMAIN.NUMSECTIONS=1", " --value 'XDOMAIN.VALUE(1)=0.5'", " --set xdomain.NUMSECTIONS=1"}) {
        SCOPED_TRACE(given);
        const auto r = RunHost(run + given);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(declarations(r.out), declared);
    }
}

// The run of the reaction set RS and a second one, RS2, that the kinetics' reference ZN is
// pointed at after a value went through it into RS.
const std::string kTwoSetsRS = "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --structure RS2=ZNGLOBAL --set ZN=RS ";
const std::string kTwoSets = kTwoSetsRS + "--set ZN.NCOCAT=2 ";

// What the host says, one line each, in order: the lines of its output that are its own.
std::vector<std::string> Messages(const std::string& out) { return kt_test::Lines(out, "modelhost: "); }

// How a try of a run through RunHost begins: the program as it was called.
std::string TryHead()
{
#if defined(_WIN32)
    return "try " + kt::test::ShellWord(kt_test::ProgramDir() + "\\modelhost.exe") + " ";
#else
    return "try " + kt::test::ShellWord(kt_test::ProgramDir() + "/modelhost") + " ";
#endif
}

// A try's figures that are not the command's own as N: a value lowered fits what the allocator
// counts, which a 32-bit build counts smaller; a value kept is the user's.
std::string FiguresLowered(const std::string& line, const std::string& args)
{
    const std::vector<std::string> words = kt::test::ShellWords(args);
    static const std::regex value("([^ '=]+=)([0-9]+)");
    std::string out;
    auto from = line.cbegin();
    for (std::sregex_iterator m(line.begin(), line.end(), value), end; m != end; ++m) {
        out.append(from, (*m)[0].first);
        const bool kept = std::find(words.begin(), words.end(), m->str(0)) != words.end();
        out += kept ? m->str(0) : m->str(1) + "N";
        from = (*m)[0].second;
    }
    return out.append(from, line.cend());
}

// A value stays on the item its path named when it was given, and the status and the messages say
// what the run did: a value that does not read is named first and decides the status whatever was
// refused, and a path missing only because its element was refused is no mistake.
TEST(HostUserValues, TheStatusAndMessagesSayWhatHappened)
{
    const std::string refusedPoints =
        "NPOINTS: set of 2000000000 elements refused, past the ceiling of 10000000 elements in one set or array";
    const struct {
        std::string args;
        int status;
        std::vector<std::string> messages;
        // Each (block, line): the line is in the block; a line starting with '!' is in no line of it.
        std::vector<std::pair<const char*, std::string>> listed;
    } cases[] = {
        {kTwoSets + "--set ZN=RS2", 0, {},
         {{"RS", "assign #14 NCOCAT := 0 integer level=5 context=7 refused"},
          {"RS", "indexset #2 pass=0 KT_COCATALYST_SET1 := {1,2}"},
          {"RS2", "assign #14 NCOCAT := 0 integer level=5 context=7"},
          {"RS2", "indexset #2 pass=0 KT_COCATALYST_SET1 := {}"}}},
        {kTwoSets + "--set ZN=RS2 --value RS.NCOCAT=5", 2, {"--set ZN.NCOCAT=2 and --value RS.NCOCAT=5 give ZN.NCOCAT two values"}, {}},
        // No second value for RS's lock; but RS2 sizes its cocatalysts from it, which a current value cannot.
        {kTwoSets + "--set ZN=RS2 --value RS2.NCOCAT=5", 2,
         {"--value RS2.NCOCAT=5: the assignments read RS2.NCOCAT to size a set or an array, which a current value set after "
          "them would not resize: give it with --set (--set RS2.NCOCAT=5)"},
         {}},
        {kTwoSets + "--set ZN=RS2 --set RS2.NCOCAT=5", 0, {}, {{"RS", "assign #14 NCOCAT := 0 integer level=5 context=7 refused"}}},
        // The same path again through a reference re-pointed between: no override, each lands where
        // its reference pointed at its turn.
        {kTwoSets + "--set ZN=RS2 --set ZN.NCOCAT=3", 0, {},
         {{"RS", "indexset #2 pass=0 KT_COCATALYST_SET1 := {1,2}"}, {"RS2", "indexset #2 pass=0 KT_COCATALYST_SET1 := {1,2,3}"}}},
        // Re-pointed at no structure, the reference leaves the value where it went.
        {kTwoSets + "--set ZN=NOPE", 0, {"warning: ZN names NOPE, but the run has no structure of that name"},
         {{"RS", "assign #14 NCOCAT := 0 integer level=5 context=7 refused"}}},
        // A path that waits for its element goes into the structure of its turn, and is warned of there.
        {kTwoSetsRS + "--set 'ZN.REACTION(\"PROPAGATION\")=Maybe' --set ZN=RS2 --set 'RS2.REACTION(\"PROPAGATION\")=Yes'", 0,
         {"warning: ZN.REACTION(\"PROPAGATION\") \"Maybe\" is not one of No, Yes, Hide"},
         {{"RS", "assign #76 REACTION(\"PROPAGATION\") := \"No\" text level=5 context=7 refused"}}},
        {kTwoSetsRS + "--set 'ZN.REACTION(\"PROPAGATION\")=Yes' --set ZN=RS2", 0, {},
         {{"RS", "assign #76 REACTION(\"PROPAGATION\") := \"No\" text level=5 context=7 refused"},
          {"RS2", "assign #76 REACTION(\"PROPAGATION\") := \"No\" text level=5 context=7"}}},
        // A --value goes where the reference pointed at its turn, between the --sets around it.
        {kTwoSetsRS + "--value ZN.NCOCAT=2 --set ZN=RS2 --set RS.NCOCAT=3", 2,
         {"--set RS.NCOCAT=3 and --value ZN.NCOCAT=2 give RS.NCOCAT two values"}, {}},
        // In RS, which sizes its cocatalysts from it: refused as a current value (in RS2, beside
        // its lock, it would be no second value).
        {kTwoSetsRS + "--value ZN.NCOCAT=2 --set ZN=RS2 --set RS2.NCOCAT=3", 2,
         {"--value ZN.NCOCAT=2: the assignments read ZN.NCOCAT to size a set or an array, which a current value set after "
          "them would not resize: give it with --set (--set ZN.NCOCAT=2)"},
         {}},
        // A path through a reference waits until the reference designates a structure.
        {"ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN.NCOCAT=2 --set ZN=RS", 0, {},
         {{"RS", "indexset #2 pass=0 KT_COCATALYST_SET1 := {1,2}"}}},
        {"TUBRX_TCOOL --components A,B --set 'NPOINTS={1:2000000000}' --set NPTS=abc", 2,
         {"malformed value for NPTS: abc", refusedPoints}, {}},
        {"TUBRX_TCOOL --components A,B --set NPTS=abc --set 'NPOINTS={1:2000000000}'", 2, {"malformed value for NPTS: abc"}, {}},
        // Overridden, a value is still read: one that does not read is the user's mistake.
        {"TUBRX_TCOOL --components A,B --set NPTS=abc --set NPTS=3", 2, {"malformed value for NPTS: abc"}, {}},
        // A path that does not read is the user's mistake as a value is, whatever was refused.
        {"TUBRX_TCOOL --components A,B --set 'NPOINTS={1:2000000000}' --set 'NPTS(=3'", 2,
         {"malformed path: NPTS(", refusedPoints}, {}},
        {"USERREACTION --set NBINT=2000000000 --set 'DBLKINT(1)=1'", 3,
         {"KT_DBLKINT_SET1, sized by NBINT=2000000000: set of 2000000000 elements refused, past the ceiling of 10000000 elements "
          "in one set or array",
          "unknown item: DBLKINT(1)", "USERREACTION: counting pass failed: no element (1) of DBLKINT, sized by NBINT=2000000000",
          // The value on the element the refusal left unmade stays, as the user gave it.
          TryHead() + "USERREACTION --set NBINT=N --set 'DBLKINT(1)=1'"},
         {{"USERREACTION", "status count=-1 symbolic=-1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunHost(c.args);
        EXPECT_EQ(r.status, c.status);
        std::vector<std::string> said;
        for (const std::string& m : c.messages) said.push_back("modelhost: " + m);
        std::vector<std::string> messages = Messages(r.out);
        for (std::string& m : messages)
            if (m.rfind("modelhost: try ", 0) == 0) m = FiguresLowered(m, c.args);
        EXPECT_EQ(messages, said) << r.out.substr(0, 2000);
        // A user's mistake lists nothing.
        if (c.status == 2) {
            EXPECT_EQ(r.out.find("model "), std::string::npos);
        }
        for (const auto& [path, line] : c.listed) {
            const std::string block = kt_test::BlockOf(r.out, path);
            ASSERT_FALSE(block.empty()) << path;
            EXPECT_NE(block.find("\n" + line + "\n"), std::string::npos) << line << "\n" << block;
        }
    }
}

// Each value the user gave that is in force lists once, as a `user` line in the block of the item
// it went to, first in that block, in the order given: a sub-model's item in the sub-model's
// block, a structure's member (also one reached through a reference) in the structure's, a global
// or a port's member in the model's. Given twice, the one in force lists: the last lock, else the
// last current value. A value that never took lists nothing, also in a run refused at the ceiling.
TEST(HostUserValues, EachValueInForceListsOnceFirstInItsItemsBlock)
{
    const std::string zn = "ZIEGLERNATTA4 --components CAT,COCAT,C2H4,PE --structure RS=ZNGLOBAL --set ZN=RS ";
    const std::string pow = "STAGE --components A,B --set NR=2 --set 'POW(1).NR=2' ";
    struct Block {
        const char* path;
        std::vector<std::string> users;  // the block's user lines, just after its model line
        std::vector<std::string> holds;  // other lines of the block
    };
    const struct {
        std::string args;
        int status;
        std::vector<Block> blocks;  // every block with a user line
    } cases[] = {
        {"DECANTERKOL --components A,B --set T=300", 0, {{"DECANTERKOL", {"user T := 300.0 real --set"}, {}}}},
        // The model's own assignment lists as it was made, before the value was set over it.
        {"PSV_VAP --components A --value ETA_CRIT=0.5", 0,
         {{"PSV_VAP", {"user ETA_CRIT := 0.5 real --value"}, {"assign #8 ETA_CRIT := 1.0 real level=5 context=7"}}}},
        // A lock beside the model's refused assignment it kept out.
        {"STRIPPER --components A,B --set REBOILERTYPE=Kettle", 0,
         {{"STRIPPER",
           {"user REBOILERTYPE := \"Kettle\" text --set"},
           {"assign #15 REBOILERTYPE := \"None\" text level=5 context=7 refused"}}}},
        {zn + "--set ZN.NCOCAT=1", 0,
         {{"ZIEGLERNATTA4", {"user ZN := \"RS\" text --set"}, {}},
          {"RS", {"user NCOCAT := 1 integer --set"}, {"assign #14 NCOCAT := 0 integer level=5 context=7 refused"}}}},
        // Re-pointed, the reference lists what it names last; the value through it stays in RS.
        {kTwoSets + "--set ZN=RS2", 0,
         {{"ZIEGLERNATTA4", {"user ZN := \"RS2\" text --set"}, {}}, {"RS", {"user NCOCAT := 2 integer --set"}, {}}}},
        {pow + "--set 'POW(1).COEF(\"A\",1)=-1'", 0,
         {{"STAGE", {"user NR := 2 integer --set"}, {}},
          {"POW(1)", {"user NR := 2 integer --set", "user COEF(\"A\",1) := -1.0 real --set"}, {}}}},
        {"FREERADICAL --components A,B --set 'FRM.POLYATTSEL={ ZMOM, SFLOW }'", 0,
         {{"FRM", {"user POLYATTSEL := {ZMOM,SFLOW} set --set"}, {"assign #15 POLYATTSEL := {} set level=4 context=7 refused"}}}},
        // The synthetic block's domain lists what a path through the reference gave it.
        {"DISTRIBUTION1DREV --set XDOMAIN.NUMSECTIONS=2 --value 'VALUE(3)=2'", 0,
         {{"DISTRIBUTION1DREV", {"user VALUE(3) := 2.0 real --value"}, {}}, {"XDOMAIN", {"user NUMSECTIONS := 2 integer --set"}, {}}}},
        // An accessor, a logical as the listing writes it, a global, a port's member; a not-a-number
        // locked and given again as a current value is the lock.
        {"INLETMIXER --components A --connect IN_F=S1 --value 'ZIN(\"A\")=0.5' --set fin.spec=1 --set PDRIVEN=Yes "
         "--set GLOBALRFLOW=true --value 'IN_F.CONNECTION(\"S1\").F=3' --set FIN=nan --value FIN=-nan",
         0,
         {{"INLETMIXER",
           {"user ZIN(\"A\") := 0.5 real --value", "user FIN.SPEC := 1 spec --set", "user PDRIVEN := true logical --set",
            "user GLOBALRFLOW := true logical --set", "user IN_F.CONNECTION(\"S1\").F := 3.0 real --value",
            "user FIN := nan real --set"},
           {"assign #4 PDRIVEN := false logical level=5 context=7 refused"}}}},
        // One item in two spellings: the lock in force, at its own turn.
        {"POLYTHERMEXSTREAM --components A,B --set NZ=3 --set N0=3 --set nz=2 --value NZ.VALUE=2", 0,
         {{"POLYTHERMEXSTREAM", {"user N0 := 3 integer --set", "user NZ := 2 integer --set"}, {}}}},
        // Refused at the ceiling: the lock holds; a current value holds where the run went on to set
        // it after the final run of the assignments, and not where a value that never took stopped it.
        {"USERREACTION --set NBINT=2000000000 --value UCF1=7", 3,
         {{"USERREACTION", {"user NBINT := 2000000000 integer --set", "user UCF1 := 7.0 real --value"}, {}}}},
        {"USERREACTION --set NBINT=2000000000 --value UCF1=7 --set 'DBLKINT(1)=1'", 3,
         {{"USERREACTION", {"user NBINT := 2000000000 integer --set"}, {"assign #3 UCF1 := 3600.0 real level=5 context=7"}}}},
        {"STAGE --components A,B", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const auto r = RunHost(c.args);
        ASSERT_EQ(r.status, c.status) << r.out.substr(0, 2000);
        size_t expected = 0;
        for (const Block& b : c.blocks) {
            SCOPED_TRACE(b.path);
            expected += b.users.size();
            const std::vector<std::string> lines = kt_test::Lines(kt_test::BlockOf(r.out, b.path), "");
            ASSERT_GT(lines.size(), b.users.size() + 1);
            EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 1 + static_cast<std::ptrdiff_t>(b.users.size())),
                      b.users);
            EXPECT_EQ(lines[b.users.size() + 1].rfind("declare ", 0), 0u) << lines[b.users.size() + 1];
            for (const std::string& line : b.holds) EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        }
        EXPECT_EQ(kt_test::Lines(r.out, "user ").size(), expected);
    }
}

#if !defined(_WIN32)
// What a shell command through the host writes to the pipe, and its status; the command says
// where each of the host's streams goes.
kt_test::HostResult Shell(const std::string& command)
{
    kt_test::HostResult r;
    FILE* p = popen(("cd '" + kt_test::ProgramDir() + "' && " + command).c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> chunk;
    size_t got;
    while ((got = fread(chunk.data(), 1, chunk.size(), p)) > 0) r.out.append(chunk.data(), got);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A listing or a message that a stream refuses (the full device refuses every write) is not
// claimed as written: the status says so, and stderr names the cause while it takes writes.
// Windows has no such device.
TEST(HostUserValues, WhatAStreamRefusesEndsWithItsOwnStatus)
{
    const std::string full = "modelhost: the listing could not be written whole: No space left on device\n";
    const std::string usage = "modelhost: the usage could not be written whole: No space left on device\n";
    const struct {
        const char* command;
        const char* out;
    } cases[] = {
        {"./modelhost STAGE --components A,B 2>&1 >/dev/full", full.c_str()},
        // The refusal, the failed pass and the value to try still said, the listing's fault last.
        {"./modelhost USERREACTION --set NBINT=2000000000 2>&1 >/dev/full", nullptr},
        {"./modelhost --help 2>&1 >/dev/full", usage.c_str()},
        {"./modelhost NOSUCHMODEL 2>/dev/full", ""},
        {"./modelhost STAGE --components A,B >/dev/full 2>&1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto r = Shell(c.command);
        EXPECT_EQ(r.status, 5);
        if (c.out) {
            EXPECT_EQ(r.out, c.out);
        } else {
            const std::vector<std::string> said = Messages(r.out);
            ASSERT_EQ(said.size(), 4u) << r.out;
            EXPECT_EQ(said.back() + "\n", full);
        }
    }
    // A reader that is gone before the listing comes: the pipe refuses it as the full device does.
    const auto closed =
        Shell("exec 3>&1; (sleep 0.2; ./modelhost STAGE --components A,B 2>&3; echo \"status $?\" >&3) | true");
    EXPECT_EQ(closed.out, "modelhost: the listing could not be written whole: Broken pipe\nstatus 5\n");
    // Written whole, the same runs keep their status.
    EXPECT_EQ(Shell("./modelhost STAGE --components A,B >/dev/null 2>&1").status, 0);
    EXPECT_EQ(Shell("./modelhost NOSUCHMODEL 2>/dev/null").status, 2);
}
#endif

}  // namespace
