#include "sim_structure.h"

namespace kt::sim {

std::vector<std::string> Run::Conformance() const
{
    std::vector<std::string> problems;
    for (const ModelRun& r : m_runs) {
        Structure s = ParseSymbolic(r);
        for (auto& p : s.problems) problems.push_back(r.path + ": " + p);
    }
    return problems;
}

}  // namespace kt::sim
