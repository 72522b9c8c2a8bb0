// What a user gives the host holds and what it names is said: a value on an element the
// assignments make anew is in force in the listing, and a structure reference given a structure
// of another kind, or a name the run has no structure of, is warned of before the listing.
#include "host_program.h"
#include "model_run.h"

#include <gtest/gtest.h>

#include <string>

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

// A path that no run of the assignments makes is refused naming it, with no listing.
TEST(HostUserValues, AValueOnAGelGroupThatIsNotSwitchedOnIsRefused)
{
    auto r = RunHost("FREERADICAL --components A,B --structure FS=FRGLOBAL --set FR=FS --set 'FS.GELCORR(\"INITIATION\")=Correlation 1'");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "modelhost: unknown item: FS.GELCORR(\"INITIATION\")\n");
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
    for (const char* given : {" --set XDOMAIN.NUMSECTIONS=1", " --value XDOMAIN.LENGTH=2", " --set xdomain.NUMSECTIONS=1"}) {
        SCOPED_TRACE(given);
        const auto r = RunHost(run + given);
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(declarations(r.out), declared);
    }
}

}  // namespace
