// A domain frees its sections and nodes while the harness still holds journal events naming them:
// the listing must leave those events out rather than read the freed objects (run under ASan).
#include "model_run.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kt_test;

ModelConfig UserValues(const std::string& what, Pairs sets)
{
    ModelConfig c;
    c.what = what;
    c.components = {};
    c.sets = std::move(sets);
    return c;
}

std::vector<std::string> Lines(const std::string& listing, const std::string& part)
{
    std::vector<std::string> out;
    std::istringstream in(listing);
    std::string line;
    while (std::getline(in, line))
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

size_t Retired()
{
    size_t n = 0;
    for (const kt::Event& e : kt::GetJournal().events) n += e.retired ? 1 : 0;
    return n;
}

// Three sections assigned, then one: the second run of the assignments frees two sections and
// their nodes, whose assignments of the first run the journal still holds.
TEST(FreedSections, ListingAfterFewerSectionsNamesOnlyTheLiveOnes)
{
    ModelRun r("DOMAINREV", UserValues("three sections", {{"NUMSECTIONS", "3"}}));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_FALSE(Lines(r.run->Listing(), "SECTION(3)").empty());

    std::string error;
    ASSERT_TRUE(r.run->SetValue("NUMSECTIONS", "1", true, error)) << error;
    r.run->Assign(5, 7);
    r.run->Count();
    r.run->Symbolic();
    EXPECT_GT(Retired(), 0u);
    const std::string listing = r.run->Listing();
    EXPECT_TRUE(Lines(listing, "SECTION(2)").empty()) << listing;
    EXPECT_TRUE(Lines(listing, "SECTION(3)").empty()) << listing;
    EXPECT_FALSE(Lines(listing, "assign #34 SECTION(1).FIRSTNODE").empty()) << listing;
    EXPECT_TRUE(r.run->Conformance().empty());
}

// Sizes that free what a pass of the same run assigned: the domain's own node set, a section's
// element count below zero, a zero spacing. Each lists, whatever its passes return.
TEST(FreedSections, ValuesThatFreeWithinOneRunList)
{
    const struct {
        const char* model;
        Pairs sets;
    } cases[] = {
        {"DOMAINREV", {{"SECTION(1).NUMELEMENTS", "-5"}}},
        {"DOMAINREV", {{"MINNODECOUNT", "-5"}, {"SPACINGPREFERENCE", "0"}}},
        {"DISTRIBUTION1DREV", {{"XDOMAIN.SECTION(1).NUMELEMENTS", "-5"}}},
        {"LENGTHDOMAINREV", {{"SECTION(1).NUMELEMENTS", "-1"}}},
    };
    for (const auto& c : cases) {
        ModelRun r(c.model, UserValues(c.model, c.sets));
        ASSERT_TRUE(r.ok()) << c.model << ": " << r.error;
        const std::string listing = r.run->Listing();
        EXPECT_EQ(listing.rfind(std::string("model ") + c.model + " ", 0), 0u) << listing;
    }
}

}  // namespace
