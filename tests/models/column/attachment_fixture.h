#pragma once
// What the tests of the two column attachments share: configurations with heat ports, the
// listing lines of one run, and balanced states checked equation by equation.
#include "model_run.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace attachment_test {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;

using Connections = std::vector<std::pair<std::string, std::vector<std::string>>>;

inline ModelConfig Config(std::string what, std::vector<std::string> comps, Pairs sets, Connections conns = {},
                   Pairs values = {})
{
    ModelConfig c;
    c.what = std::move(what);
    c.components = std::move(comps);
    c.connections = std::move(conns);
    c.sets = std::move(sets);
    c.values = std::move(values);
    return c;
}

// The heat ports by bit: 1 IN_HS connected, 2 OUT_HS connected.
inline Connections Ports(int bits)
{
    Connections c;
    if (bits & 1) c.push_back({"IN_HS", {"H1"}});
    if (bits & 2) c.push_back({"OUT_HS", {"H2"}});
    return c;
}

inline std::string Num(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// The top model's own lines of the listing (its sub-models' blocks follow it).
inline std::string TopBlock(const ModelRun& r)
{
    std::string text = r.run->Listing();
    size_t nested = text.find("\nmodel ");
    return nested == std::string::npos ? text : text.substr(0, nested + 1);
}

// The listing line of the n-th instance of an equation, from its name on.
inline std::string Line(const ModelRun& r, const std::string& name, int n = 0)
{
    const std::string text = TopBlock(r);
    const std::string key = " " + name + " ";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        size_t start = text.rfind('\n', at) + 1;
        if (text.compare(start, 3, "eq ") != 0 && text.compare(start, 5, "proc ") != 0) continue;
        if (n-- == 0) return text.substr(at + 1, text.find('\n', at) - at - 1);
    }
    return "";
}

struct Check {
    std::string equation;
    Pairs perturbed;  // one input moved
};

// Each equation is ~0 at the state and not once one of its inputs is moved.
inline void ExpectBalanced(ModelRun& r, const Pairs& state, const std::vector<Check>& checks, double tol = 1e-9)
{
    ASSERT_TRUE(r.ok()) << r.error;
    for (auto& c : checks) {
        r.Values(state);
        ASSERT_EQ(r.Count(c.equation), 1) << c.equation;
        EXPECT_NEAR(r.Residual(c.equation), 0.0, tol) << c.equation;
        r.Values(c.perturbed);
        EXPECT_GT(std::fabs(r.Residual(c.equation)), 100 * tol) << c.equation << " perturbed";
    }
}

const std::vector<std::string> AB{"A", "B"};

}  // namespace attachment_test
