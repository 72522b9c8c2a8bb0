#pragma once
// What the reaction-set structure tests share: a structure's listing after a run with the given
// values (and component-list options), and the number of its lines that start alike.
#include "model_run.h"

namespace kt_test {

struct ListOptions {
    const char* sites = nullptr;     // set literal of the list's "SITES" option
    const char* segments = nullptr;  // ... and of its "SEGMENTS"
};

inline std::string ReactionSetListing(const std::string& model, const Pairs& sets, ListOptions o = {},
                                      std::vector<std::string> comps = {"A", "B"})
{
    ModelRun r(model, MakeConfig(model, std::move(comps), sets), false);
    EXPECT_TRUE(r.ok()) << r.error;
    auto options = r.model()->ComponentListName()->Options();
    if (o.sites) options.Set("SITES", KT_StrSetValue(o.sites));
    if (o.segments) options.Set("SEGMENTS", KT_StrSetValue(o.segments));
    r.run->Execute();
    EXPECT_EQ(r.problems(), "") << model;
    return r.run->Listing();
}

inline int LinesStarting(const std::string& listing, const std::string& start)
{
    int n = 0;
    for (size_t at = listing.find("\n" + start); at != std::string::npos; at = listing.find("\n" + start, at + 1)) ++n;
    return n;
}

}  // namespace kt_test
