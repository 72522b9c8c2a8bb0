// Times the counting and the symbolic pass of the inlet mixers on a large configuration
// (100 feeds, 50 components) and counts what each pass allocates.
#include "pass_bench.h"

namespace {

constexpr int kConnections = 100;
constexpr int kComponents = 50;

}  // namespace

int main(int argc, char** argv)
{
    using kt_bench::Numbered;
    kt::sim::Options o;
    for (int i = 1; i <= kComponents; ++i) o.components.push_back(Numbered('C', i));
    o.haveComponents = true;
    std::vector<std::string> feeds;
    for (int i = 1; i <= kConnections; ++i) feeds.push_back(Numbered('S', i));
    o.connections = {{"IN_F", feeds}};
    const std::string suffix = "/feeds:" + std::to_string(kConnections) + "/components:" + std::to_string(kComponents);
    for (const char* model : {"INLETMIXERFWD", "INLETMIXER"}) kt_bench::RegisterPasses(model, suffix, o);
    return kt_bench::RunAll(argc, argv);
}
