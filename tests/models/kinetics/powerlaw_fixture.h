#pragma once
// Configurations of the power-law kinetics for its tests: reactions are locked as a set so that
// their option elements exist when the user values are applied.
#include "model_run.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace powerlaw_test {

using kt_test::ModelConfig;
using kt_test::Pairs;

inline const char* const kModel = "POWERLAW";

// n reactions over the components, with further user values after them.
inline ModelConfig Reactions(const std::string& what, std::vector<std::string> comps, int n, const Pairs& extra = {})
{
    ModelConfig c;
    c.what = what;
    c.components = std::move(comps);
    c.sets = {{"NR", std::to_string(n)}, {"REACTIONS", n > 0 ? "{1:" + std::to_string(n) + "}" : "{}"}};
    c.sets.insert(c.sets.end(), extra.begin(), extra.end());
    return c;
}

// Equation instances by name (a procedure's outputs under the call's name), in the arm chosen.
inline std::map<std::string, int> CountsByName(const kt_test::ModelRun& r)
{
    std::map<std::string, int> out;
    for (auto& [i, e] : r.Residuals()) out[e.first.substr(0, e.first.find('['))]++;
    return out;
}

// Group offset of each name as the listing shows it ("eq 3 KT_Eqn11 g+3: ..."); -1 when mixed.
inline std::map<std::string, int> GroupsByName(const std::string& listing)
{
    std::map<std::string, int> out;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("eq ", 0) != 0 && line.rfind("proc ", 0) != 0) continue;
        std::istringstream words(line);
        std::string kind, index, name, group;
        words >> kind >> index >> name >> group;
        name = name.substr(0, name.find('['));
        int g = std::stoi(group.substr(2));
        auto [at, fresh] = out.try_emplace(name, g);
        if (!fresh && at->second != g) at->second = -1;
    }
    return out;
}

}  // namespace powerlaw_test
