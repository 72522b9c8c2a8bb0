// Times both passes of the petroleum condenser with 50 components and five feeds, each flashed
// on its own, and counts what each pass allocates.
#include "pass_bench.h"

int main(int argc, char** argv)
{
    using kt_bench::Numbered;
    constexpr int kComponents = 50;
    constexpr int kFeeds = 5;
    kt::sim::Options o;
    for (int i = 1; i <= kComponents; ++i) o.components.push_back(Numbered('C', i));
    o.haveComponents = true;
    std::vector<std::string> feeds;
    std::string flashed = "{";
    for (int i = 1; i <= kFeeds; ++i) {
        feeds.push_back(Numbered('S', i));
        flashed += (i > 1 ? "," : "") + feeds.back();
    }
    flashed += "}";
    o.connections = {{"FON", feeds}, {"OUT_VAP", {"V"}}, {"OUT_HS", {"H"}}, {"IN_HS", {"H1", "H2"}}};
    o.sets = {{"ONS", flashed}};
    const std::string suffix = "/components:" + std::to_string(kComponents) + "/flashed_feeds:" + std::to_string(kFeeds);
    kt_bench::RegisterPasses("CONDENSERCRD", suffix, o);
    // The thermal-efficiency arm with its sums over the three kinds of feed, Murphree vapour.
    kt::sim::Options thermal = o;
    thermal.sets.push_back({"THERMALEFFTYPE", "Vapor"});
    thermal.sets.push_back({"EFFTYPE", "Murphree"});
    kt_bench::RegisterPasses("CONDENSERCRD", suffix + "/thermal", thermal);
    return kt_bench::RunAll(argc, argv);
}
