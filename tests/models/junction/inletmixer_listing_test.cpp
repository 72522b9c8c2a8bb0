/*
 * Runs the forward inlet mixer with two feeds and three components and searches its text listing
 * for exact pieces, so a change in wording, numbering or spacing fails here.
 */
#include "ktsim.h"

#include <gtest/gtest.h>

namespace {

std::string ListingOf(const char* model, const kt::sim::Options& o)
{
    kt::sim::Run run(kt::sim::LinkedFactory(model), model);
    std::string error;
    EXPECT_TRUE(run.Apply(o, error)) << error;
    run.Execute(o.level, o.context);
    return run.Listing();
}

TEST(InletMixerListing, ForwardMixerWithTwoFeeds)
{
    kt::sim::Options o;
    o.components = {"A", "B", "C"};
    o.haveComponents = true;
    o.connections = {{"IN_F", {"S1", "S2"}}};
    std::string text = ListingOf("INLETMIXERFWD", o);
    EXPECT_NE(text.find("model INLETMIXERFWD \"Model INLETMIXERFWD\tV7.2\"\n"), std::string::npos);
    EXPECT_NE(text.find("eq 0 KT_Eqn1 g+1: Minus FIN Sigma IN_F.CONNECTION(\"S1\").F IN_F.CONNECTION(\"S2\").F End\n"),
              std::string::npos);
    EXPECT_NE(text.find("if KT_If2 depth=1 first=1 last=1: Gt FIN EPS\n"), std::string::npos);
    // Equations number from 0: the total flow, three for the components and one for enthalpy come
    // first, so the minimum is 5.
    EXPECT_NE(text.find("eq 5 KT_Eqn9 g+4: Minus PIN SetMin IN_F.CONNECTION(\"S1\").P IN_F.CONNECTION(\"S2\").P End\n"),
              std::string::npos);
}

}  // namespace
