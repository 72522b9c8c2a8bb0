// Any one allocation of a whole host run refused, and memory that runs out and stays out (the
// live-byte ceiling set low): every class at its defaults and in configurations that switch its
// conditional sub-models on. The run leaks nothing, throws nothing, and ends as the host ends a
// refusal (status 3, a message naming what was not allocated) or in a null factory; under a low
// ceiling each statement it lists is one the run with memory lists for that block.
#include "ktsim.h"
#include "model_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct SweepCase {
    const char* model;
    // Options as the host's command line writes them, one per text: "set PATH=VALUE",
    // "connect PORT=C1,C2", "structure NAME=MODEL", "list NAME=VALUE".
    std::vector<std::string> options;
};

std::vector<SweepCase> Cases()
{
    std::vector<SweepCase> cases;
    for (const char* model : kt::test::kModelClasses) cases.push_back({model, {}});
    const SweepCase configured[] = {
        {"INLETMIXER", {"connect IN_F=S1,S2", "set GLOBALRFLOW=true", "set PDRIVEN=true"}},
        {"LHHW", {"set NR=1", "set NTERM=1", "set NTERMS(1)=1"}},
        {"DISTRIBUTION1DREV", {"set XDOMAIN.NUMSECTIONS=2", "set XDOMAIN.SECTION(1).STARTLOCATION=0.5"}},
        {"DOMAINREV", {"set NUMSECTIONS=2", "set LENGTH=2"}},
        {"CONDENSER", {"set HTCOPT=Power-Law Process"}},
        {"CONDENSER", {"set ISEXTERNAL=true", "connect IN_HS=H", "connect OUT_CHS=Y"}},
        {"STAGE", {"set NHYPASS=0", "set FLOOD_CALC=Yes"}},
        {"STAGE", {"set NHYPASS=7", "set FLOOD_CALC=Yes"}},
        {"STAGE", {"set NR=1", "set RTYPE=POWERLAW"}},
        {"STAGE", {"set NR=1", "set RTYPE=USERREACTION"}},
        {"STAGE", {"set TRUECOMPS=Yes", "set LHOLDBASIS=1", "set VHOLDBASIS=3"}},
        {"STAGE", {"set ISEXTERNAL=true", "connect OUT_LD=D2", "set SCOPT=Reflux-and-Distillate"}},
        {"STAGECRD", {"set NHYPASS=2", "set STAGENUMBER=2"}},
        {"REBOILERCRD", {"connect FON=F1", "set EFFTYPE=Murphree", "set ONSVAP={F1}"}},
        {"STRIPPER", {"set NSTAGE=3", "set REBOILERTYPE=Kettle", "connect IN_RHS=H", "connect OUT_RHS=X"}},
        {"STRIPPER", {"connect IN_SF=S1", "connect OUT_RELIEF=R1,R2"}},
        {"PSV_BASE", {"set FLOW_CALC=Diener"}},
        {"PSV_BASE", {"set FLOW_CALC=Ideal HEM (Simpson)", "set STAGCALC=Ideal HEM (Simpson)"}},
        {"PSV_BASE", {"set FLOW_CALC=Henry-Fauske Frozen"}},
        {"PSV_BASE", {"set FLOW_CALC=Compressible Fluid"}},
        {"PSV_BASE", {"set FLOW_CALC=Ideal HEM (DIERS)"}},
        {"PSV_BASE", {"set FLOW_CALC=Leung-Grolmes"}},
        {"PSV_BASE", {"set FLOW_CALC=Schmidt-Westphal"}},
        {"PSV_BASE", {"set POLYMER_IN_FEED=Yes", "list POLY-ATT={ZMOM,SFLOW}"}},
        {"TUBRX_COOLANT1", {"set CTYPE=Co-Cool"}},
        {"TUBRX_COOLANT1", {"set CTYPE=Counter-Cool", "set CVALIDPHASES=Liquid-Only", "set TRUECOMPS=Yes"}},
        {"GASTRAINCOOLER", {"connect IN_F=S1", "set PRESOPT=Calculated", "set VALIDPHASES=Vapor-Only"}},
        {"PIPEPRESCALC", {"set VALIDPHASES=Vapor-Liquid", "set HLDTYP=Slack"}},
        {"PIPE_CDP2", {"set VALIDPHASES=Vapor-Liquid-Liquid", "set GLOBALRFLOW=true", "set PDRIVEN=true", "set PFREFFECT=Yes"}},
        {"PIPE_INT2", {"set NPTS=5", "set GLOBALRFLOW=true", "set PDRIVEN=true", "set VALIDPHASES=Vapor-Liquid"}},
        {"PIPE_CDP3", {"set VALIDPHASES=Liquid-Only", "set POLYMERPROP=Yes", "set POLYMER={B}", "set SEGMENTS={S1}"}},
        {"THERMEXSIDE", {"set VALIDPHASES=Vapor-Liquid-FreeWater", "set DECANT=true"}},
        {"FURNACE", {"connect IN_F=S1,S2", "set VALIDPHASES=Vapor-Liquid-FreeWater", "set PDRIVEN=true"}},
        {"POLYTHERMEXSTREAM", {"set N0=3", "set NZ=2", "set PRESOPT=Calculated"}},
        {"POLPLUG", {"set POLMETHOD=Procedure", "set SITES={1,2}", "set SEGMENTS={S1,S2}", "set SITEATTS={SZMOM}"}},
        {"FRMECH", {"structure FR=FRGLOBAL", "set FR=FR", "set POLYATTSEL={ZMOM,SFLOW}"}},
        {"FRMECH2", {"structure FR=FRGLOBAL2", "set FR=FR", "set POLYATTSEL={ZMOM,SFLOW}", "set DISTRIBUTION=on"}},
        {"FREERADICAL", {"set FRM.POLYATTSEL={ZMOM,SFLOW}"}},
        {"FREERADICAL2", {"structure FS=FRGLOBAL2", "set FR=FS", "set FS.NGEL=2"}},
        {"INLETMIXER", {"structure RS=ZNGLOBAL", "set RS.MONOMER(1)=A", "set RS.REACTION(\"PROPAGATION\")=Yes", "set RS.NSITES=1"}},
        {"ZIEGLERNATTA4", {"structure RS=ZNGLOBAL", "set ZN=RS", "set RS.CATALYST(1)=A", "set RS.MONOMER(1)=B", "set RS.NSITES=2"}},
    };
    for (const SweepCase& c : configured) cases.push_back(c);
    return cases;
}

const std::vector<SweepCase>& AllCases()
{
    static const std::vector<SweepCase> cases = Cases();
    return cases;
}

// Read as the host reads its command line.
kt::sim::Options OptionsOf(const SweepCase& c, bool components)
{
    std::vector<std::string> words{c.model};
    if (components) words.insert(words.end(), {"--components", "A,B"});
    for (const std::string& text : c.options) {
        const size_t blank = text.find(' ');
        const std::string kind = text.substr(0, blank);
        words.push_back(kind == "list" ? "--list-option" : "--" + kind);
        words.push_back(text.substr(blank + 1));
    }
    kt::sim::HostArguments given;
    std::string error;
    EXPECT_TRUE(kt::sim::ReadHostArguments(words, given, error)) << error;
    return given.options;
}

struct Ended {
    int status = -1;
    std::vector<std::string> messages;
    bool threw = false;
    std::string listing;  // kept where asked for
};

Ended HostRun(const SweepCase& c, const kt::sim::Options& o, bool keepListing = false)
{
    Ended e;
    try {
        e.status = kt::sim::HostRun(
            kt::sim::LinkedFactory(c.model), c.model, o, true,
            [&](const std::string& text) {
                if (keepListing) e.listing += text;
            },
            [&](const std::string& m) { e.messages.push_back(m); });
    } catch (...) {
        e.threw = true;
    }
    return e;
}

bool FullSweep()
{
    const char* full = std::getenv("KT_FULL_ALLOCATION_SWEEP");
    return full && *full && std::string(full) != "0";
}

// Which allocations to refuse out of count: all of them for a developer who asks
// (KT_FULL_ALLOCATION_SWEEP=1); else the first few (the factory and the first declarations, where
// each one is a different object), the last few (the passes' and the host's own), and a few spread
// evenly between.
std::vector<long long> Sample(long long count)
{
    std::vector<long long> n;
    const long long head = 6, tail = 3, between = 5;
    if (FullSweep() || count <= head + tail + between) {
        for (long long i = 0; i < count; ++i) n.push_back(i);
        return n;
    }
    for (long long i = 0; i < head; ++i) n.push_back(i);
    for (long long k = 1; k <= between; ++k) n.push_back(head + k * (count - head - tail) / (between + 1));
    for (long long i = count - tail; i < count; ++i) n.push_back(i);
    n.erase(std::unique(n.begin(), n.end()), n.end());
    return n;
}

// The live-byte ceilings to run under, from 4 KiB up in steps of 1.5 to past what the run with
// memory held at most: every one for a developer who asks, else the lowest (the factory's and the
// declarations') and two more, a different two for each configuration so that the sweep as a
// whole meets every step.
std::vector<long long> Ceilings(long long peak, size_t configuration)
{
    std::vector<long long> all;
    for (double c = 4096; c < 2.0 * static_cast<double>(peak) + 4096; c *= 1.5) all.push_back(static_cast<long long>(c));
    if (FullSweep() || all.size() <= 3) return all;
    const size_t n = all.size(), k = configuration % (n - 1);
    std::set<long long> chosen{all[0], all[1 + k], all[1 + (k + n / 2) % (n - 1)]};
    return {chosen.begin(), chosen.end()};
}

// Indices aside: PATH(…) and "(…)" dropped, whatever they hold.
std::string WithoutIndices(const std::string& path)
{
    std::string out;
    int depth = 0;
    bool quoted = false;
    for (char ch : path) {
        if (ch == '"' && depth > 0) quoted = !quoted;
        else if (!quoted && ch == '(') ++depth;
        else if (!quoted && ch == ')' && depth > 0) --depth;
        else if (depth == 0) out += ch;
    }
    return out;
}

// Each assignment line as its block and ordinal, and its target, indices aside.
std::vector<std::pair<std::string, std::string>> Statements(const std::string& listing)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(listing);
    std::string line, block;
    while (std::getline(in, line)) {
        if (line.rfind("model ", 0) == 0) {
            block = WithoutIndices(line.substr(6, line.find(' ', 6) - 6));
        } else if (line.rfind("assign #", 0) == 0) {
            const size_t target = line.find(' ', 8), end = line.find(" := ");
            if (target == std::string::npos || end == std::string::npos) continue;
            out.emplace_back(block + " " + line.substr(7, target - 7), WithoutIndices(line.substr(target + 1, end - target - 1)));
        }
    }
    return out;
}

bool NamesARefusal(const std::vector<std::string>& messages)
{
    return std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
        return m.find("allocation failed") != std::string::npos || m.find(" refused") != std::string::npos ||
               m.rfind("journal full", 0) == 0;
    });
}

// What a run with a refusal may end as: a factory that gave nothing, or status 3 naming the refusal.
void ExpectRefusalEnding(const Ended& e, const char* model, const std::string& where)
{
    if (e.status == 2 && e.messages.size() == 1 && e.messages[0] == std::string("model ") + model + " could not be created")
        return;
    std::string said;
    for (const std::string& m : e.messages) said += "\n  " + m;
    EXPECT_EQ(e.status, 3) << where << said;
    EXPECT_TRUE(NamesARefusal(e.messages)) << where << said;
}

class FailedAllocation : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
#if defined(_WIN32)
        // A property made on first use says that it could not be allocated by throwing, and each
        // Windows module links its own unwinder: no exception passes through the runtime's frames.
        GTEST_SKIP() << "an exception through another module's frames";
#endif
        ASSERT_NE(kt::sim::LinkedFactory(Case().model), nullptr) << Case().model;
        kt::ResetGlobals();
        // What every run, refused or not, must leave live.
        baseline = kt::GetAllocStats().live;
    }

    const SweepCase& Case() const { return AllCases()[GetParam()]; }
    long long baseline = 0;

    void TearDown() override
    {
        kt::FailAllocationAfter(-1);
        kt::SetAllocationCeiling(0);
        kt::ResetGlobals();
    }

    // The run without a fault, with the options it takes: a class without a component list is
    // given none.
    Ended Clean(const SweepCase& c, kt::sim::Options& o, kt::AllocStats& before, bool keepListing = false)
    {
        o = OptionsOf(c, true);
        before = kt::GetAllocStats();
        Ended clean = HostRun(c, o, keepListing);
        if (clean.status == 2 && !clean.messages.empty() &&
            clean.messages.back().find("has no component list") != std::string::npos) {
            o = OptionsOf(c, false);
            before = kt::GetAllocStats();
            clean = HostRun(c, o, keepListing);
        }
        return clean;
    }
};

TEST_P(FailedAllocation, AnyOneRefusedEndsTheRunAsARefusalAndLeaksNothing)
{
    const SweepCase& c = Case();
    // The run without a fault says how many allocations a run makes.
    kt::sim::Options o;
    kt::AllocStats before;
    Ended clean = Clean(c, o, before);
    const kt::AllocStats after = kt::GetAllocStats();
    ASSERT_FALSE(clean.threw) << c.model;
    ASSERT_TRUE(clean.status == 0 || clean.status == 4) << c.model << ": " << (clean.messages.empty() ? "" : clean.messages.back());
    ASSERT_EQ(after.failed, before.failed) << c.model;
    const long long count = after.allocations - before.allocations;
    ASSERT_GT(count, 0) << c.model;
    for (long long n : Sample(count)) {
        const long long failed = kt::GetAllocStats().failed;
        kt::FailAllocationAfter(static_cast<int>(n));
        Ended e = HostRun(c, o);
        kt::FailAllocationAfter(-1);
        const std::string where = std::string(c.model) + ", allocation " + std::to_string(n) + " of " + std::to_string(count);
        EXPECT_EQ(kt::GetAllocStats().live, baseline) << where;
        ASSERT_FALSE(e.threw) << where;
        ASSERT_EQ(kt::GetAllocStats().failed, failed + 1) << where;
        ExpectRefusalEnding(e, c.model, where);
    }
}

TEST_P(FailedAllocation, MemoryThatStaysOutEndsAsARefusalListingEachStatementUnderItsItem)
{
    const SweepCase& c = Case();
    kt::sim::Options o;
    kt::AllocStats before;
    kt::ResetAllocationPeak();
    const Ended clean = Clean(c, o, before, true);
    const long long peak = kt::GetAllocStats().peakBytes;
    ASSERT_FALSE(clean.threw) << c.model;
    ASSERT_TRUE(clean.status == 0 || clean.status == 4) << c.model;
    // The targets the run with memory lists for each block and ordinal. A statement it does not
    // list at all took a branch that only a value left unmade chooses: it has nothing to compare to.
    std::map<std::string, std::set<std::string>> known;
    for (const auto& [statement, target] : Statements(clean.listing)) known[statement].insert(target);
    for (long long ceiling : Ceilings(peak, GetParam())) {
        const long long failed = kt::GetAllocStats().failed;
        kt::SetAllocationCeiling(ceiling);
        Ended e = HostRun(c, o, true);
        kt::SetAllocationCeiling(0);
        const std::string where = std::string(c.model) + ", ceiling " + std::to_string(ceiling) + " bytes";
        EXPECT_EQ(kt::GetAllocStats().live, baseline) << where;
        ASSERT_FALSE(e.threw) << where;
        // A ceiling past what the run needs, the journal's bytes too, changes nothing.
        if (kt::GetAllocStats().failed == failed && !NamesARefusal(e.messages)) {
            EXPECT_EQ(e.status, clean.status) << where;
            continue;
        }
        ExpectRefusalEnding(e, c.model, where);
        // What the run lists is true: no statement under an item it was not about.
        for (const auto& [statement, target] : Statements(e.listing)) {
            auto listed = known.find(statement);
            if (listed == known.end() || listed->second.count(target)) continue;
            ADD_FAILURE() << where << ": " << statement << " lists " << target << ", which the run with memory does not";
            break;
        }
    }
}

std::string CaseName(const ::testing::TestParamInfo<size_t>& info)
{
    const SweepCase& c = AllCases()[info.param];
    std::string name = c.model;
    if (!c.options.empty()) name += "_" + std::to_string(info.param);
    return name;
}

std::vector<size_t> Indices()
{
    std::vector<size_t> i(AllCases().size());
    for (size_t k = 0; k < i.size(); ++k) i[k] = k;
    return i;
}

INSTANTIATE_TEST_SUITE_P(Sweep, FailedAllocation, ::testing::ValuesIn(Indices()), CaseName);

}  // namespace
