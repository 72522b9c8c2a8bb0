#pragma once
// What the domain and distribution tests share: a configuration of user values only, and integer
// sets as vectors.
#include "model_run.h"

#include <string>
#include <vector>

namespace kt_test {

inline ModelConfig UserValues(const std::string& what, Pairs sets)
{
    ModelConfig c;
    c.what = what;
    c.components = {};
    c.sets = std::move(sets);
    return c;
}

inline std::vector<int> Ints(const XRValue& v)
{
    std::vector<int> out;
    for (int i = 0; i < v.SetSize(); ++i) out.push_back(v.Integer(i));
    return out;
}

inline std::vector<int> Span(int lo, int hi)
{
    std::vector<int> out;
    for (int i = lo; i <= hi; ++i) out.push_back(i);
    return out;
}

}  // namespace kt_test
