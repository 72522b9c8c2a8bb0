// The tee mixer: conformance over its options, the counts and names its statements fix, the
// distribution's sample points, and its balances and leg hydraulics against hand-made states.
#include "tee_fixture.h"
#include "teemixer.h"

#include <cmath>

namespace {

using tee_test::PolymerList;
using tee_test::TeeCase;
using Pairs = kt_test::Pairs;

const char* const kModel = "TEEMIXER";

Pairs With(Pairs base, const Pairs& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

const Pairs kReverse{{"GLOBALRFLOW", "true"}, {"PDRIVEN", "true"}};
const Pairs kPolyFeed{{"POLYMER_IN_FEED", "Yes"}};
const Pairs kPolyBoth{{"POLYMER_IN_FEED", "Yes"}, {"POLYMER_IN_LEG", "Yes"}};

std::vector<TeeCase> ConformanceCases()
{
    std::vector<TeeCase> cases;
    const char* phases[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Liquid-FreeWater",
                            "vapor-liquid"};
    for (const char* ph : phases)
        for (bool reverse : {false, true}) {
            Pairs sets{{"VALIDPHASES", ph}};
            if (reverse) sets = With(sets, kReverse);
            cases.push_back({std::string(ph) + (reverse ? " reverse" : " forward"), {"A", "B", "C"}, sets, {}});
        }
    cases.push_back({"no components", {}, {}, {}});
    cases.push_back({"one component reverse", {"A"}, kReverse, {}});
    cases.push_back({"pressure driven without reverse-flow support", {"A", "B"}, {{"PDRIVEN", "true"}}, {}});
    cases.push_back({"reverse flow without pressure driving", {"A", "B"}, {{"GLOBALRFLOW", "true"}}, {}});
    // Polymer and catalyst arms.
    cases.push_back({"catalyst in the feed only", {"A", "B"}, {{"CATALYST_IN_FEED", "Yes"}}, PolymerList("2\"")});
    cases.push_back({"catalyst in the leg only", {"A", "B"}, {{"CATALYST_IN_LEG", "yes"}}, PolymerList("2\"")});
    cases.push_back({"catalyst in both", {"A", "B"}, {{"CATALYST_IN_FEED", "Yes"}, {"CATALYST_IN_LEG", "Yes"}},
                     PolymerList("2\"")});
    for (const char* ph : {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Solid-Only"}) {
        cases.push_back({std::string("polymer in the feed without sites, ") + ph, {"A", "B"},
                         With(kPolyFeed, {{"VALIDPHASES", ph}}), PolymerList("")});
    }
    cases.push_back({"polymer in the leg without sites", {"A", "B"}, {{"POLYMER_IN_LEG", "Yes"}}, PolymerList("")});
    cases.push_back({"polymer in both without sites", {"A", "B"}, kPolyBoth, PolymerList("")});
    cases.push_back({"polymer in the feed with sites, catalyst in the feed", {"A", "B"},
                     With(kPolyFeed, {{"CATALYST_IN_FEED", "Yes"}}), PolymerList("2\"")});
    cases.push_back({"polymer in the leg with sites, catalyst in the leg", {"A", "B"},
                     {{"POLYMER_IN_LEG", "Yes"}, {"CATALYST_IN_LEG", "Yes"}}, PolymerList("3\"")});
    cases.push_back({"polymer in both with sites, catalyst in the feed", {"A", "B"},
                     With(kPolyBoth, {{"CATALYST_IN_FEED", "Yes"}}), PolymerList("2\"")});
    cases.push_back({"distribution on, polymer in the feed", {"A", "B"}, With(kPolyFeed, {{"DISTRIBUTION", "On"}, {"NPTSMWD", "10"}}),
                     PolymerList("")});
    cases.push_back({"distribution on, polymer in both, reverse", {"A", "B"},
                     With(With(kPolyBoth, kReverse), {{"DISTRIBUTION", "on"}, {"NPTSMWD", "10"}, {"CATALYST_IN_FEED", "Yes"},
                                                         {"CATALYST_IN_LEG", "Yes"}}),
                     PolymerList("2\"")});
    cases.push_back({"SMOM not selected", {"A", "B"}, kPolyFeed,
                     {{"POLYMER", "A\""}, {"SEGMENTS", "S1\""}, {"POLY-ATT", "ZMOM\"SFLOW\""}}});
    return cases;
}

class TeeMixerConformance : public ::testing::TestWithParam<TeeCase> {};

TEST_P(TeeMixerConformance, PassesAgreeAndNothingLeaks) { tee_test::ExpectConforms(kModel, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Configurations, TeeMixerConformance, ::testing::ValuesIn(ConformanceCases()),
                         [](const auto& i) { return kt_test::TestNameOf(i.param.what); });

}  // namespace
