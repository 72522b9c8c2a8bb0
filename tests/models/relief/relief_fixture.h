#pragma once
// What the relief-method, fire-case and valve-characteristic tests share: fake base-library
// routines, the counting pass's nonzero operands by name, and each call site's key and flag.
#include "model_run.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace relief_test {

using kt_test::ModelConfig;
using kt_test::ModelRun;
using kt_test::Pairs;
using Names = std::vector<std::string>;

inline double In(double* in, int* inOffsets, int k, int j = 0) { return in[inOffsets[k] - 1 + j]; }

// The value held within [lower, upper].
inline void Clamp(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
                  double*, int*, int*, int*)
{
    out[outOffsets[0] - 1] = std::min(std::max(In(in, inOffsets, 0), In(in, inOffsets, 1)), In(in, inOffsets, 2));
}

// Constant molar heat capacities, kJ/kmol K: cp 35 and cv 25 for the vapour (k = 1.4), 75 for
// a liquid.
template <int Value>
void ConstantHeatCapacity(double*, int*, double* out, int*, int*, int* outOffsets, int*, int*, double*, int*,
                          double*, int*, int*, int*)
{
    out[outOffsets[0] - 1] = Value;
}

inline void RegisterHeatCapacities()
{
    kt::RegisterRoutine("Vornel", "XR55IF_spcp_mol_vap", ConstantHeatCapacity<35>);
    kt::RegisterRoutine("Vornel", "XR55IF_spcv_mol_vap", ConstantHeatCapacity<25>);
    kt::RegisterRoutine("Vornel", "XR55IF_spcp_mol_liq", ConstantHeatCapacity<75>);
    kt::RegisterRoutine("Vornel", "XR55IF_spcp_mol_liqp", ConstantHeatCapacity<75>);
}

// The first input over the second, with its two derivatives when they are asked for.
inline void Quotient(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
                     double* derivs, int*, int*, int*)
{
    const double a = In(in, inOffsets, 0), b = In(in, inOffsets, 1);
    out[outOffsets[0] - 1] = a / b;
    if (derivs) {
        derivs[0] = 1 / b;
        derivs[1] = -a / (b * b);
    }
}

// The base library's copy: the output is the input.
inline void Copy(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
                 double*, int*, int*, int*)
{
    out[outOffsets[0] - 1] = In(in, inOffsets, 0);
}

// An integration routine as a fake: output k is the sum of (i + 1 + 10 k) times input i, so an
// input in the wrong place or a wrong constant shows in every output.
template <int NIn, int NOut>
void WeightedSums(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
                  double*, int*, int*, int*)
{
    for (int k = 0; k < NOut; ++k) {
        double s = 0;
        for (int i = 0; i < NIn; ++i) s += (i + 1 + 10 * k) * In(in, inOffsets, i);
        out[outOffsets[k] - 1] = s;
    }
}
inline double WeightedSum(const std::vector<double>& inputs, int k)
{
    double s = 0;
    for (size_t i = 0; i < inputs.size(); ++i) s += (static_cast<double>(i) + 1 + 10 * k) * inputs[i];
    return s;
}

inline void RegisterIntegrations()
{
    kt::RegisterRoutine("Vornel", "XR55IF_spdivi", Quotient);
    kt::RegisterRoutine("Vornel", "XR55IF_spcopy1", Copy);
    kt::RegisterRoutine("Corvane", "XR55IF_psimpint", WeightedSums<7, 3>);
    kt::RegisterRoutine("Corvane", "XR55IF_pdienerint", WeightedSums<11, 3>);
}

// The integral methods' options: the four phase values the classes test, another value and one
// in other letter case, each with TRUECOMPS and POLYMERPROP "No" and "Yes" (and CONSTANTSIGMA
// where `sigma`), over 0, 1 and 4 components, with no segments and with two in turn.
inline std::vector<ModelConfig> IntegralConfigurations(bool sigma)
{
    const Names comps[] = {{}, {"A"}, {"A", "B", "C", "D"}};
    const char* const phases[] = {"Vapor-Only", "Liquid-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Liquid-FreeWater",
                                  "vapor-LIQUID"};
    std::vector<ModelConfig> out;
    int n = 0;
    for (const char* phase : phases)
        for (const char* trueComps : {"No", "Yes"})
            for (const char* polymer : {"No", "yes"})
                for (const char* constant : {"No", "Yes"}) {
                    if (!sigma && constant[0] == 'Y') continue;
                    for (const Names& c : comps) {
                        Pairs sets{{"VALIDPHASES", phase}, {"TRUECOMPS", trueComps}, {"POLYMERPROP", polymer}};
                        std::string what = std::string(phase) + " " + trueComps + " " + polymer;
                        if (sigma) {
                            sets.emplace_back("CONSTANTSIGMA", constant);
                            what += std::string(" ") + constant;
                        }
                        if (n % 2) sets.emplace_back("SEGMENTS", "{S1,S2}");
                        out.push_back(kt_test::MakeConfig(what + " " + std::to_string(n++), c, sets));
                    }
                }
    return out;
}

// One count per configuration: base + perComponent N, for N = 1 and 4, each component in every set.
struct CountCase {
    Pairs sets;
    int base;
    int perComponent;
};
inline void ExpectCounts(const char* model, const std::vector<CountCase>& cases)
{
    for (const CountCase& c : cases)
        for (const Names& comps : {Names{"A"}, Names{"A", "B", "C", "D"}}) {
            ModelRun r(model, kt_test::MakeConfig("c", comps, c.sets));
            ASSERT_TRUE(r.ok()) << r.error;
            std::string what;
            for (auto& [k, v] : c.sets) what += k + "=" + v + " ";
            EXPECT_EQ(r.top().countResult, c.base + c.perComponent * static_cast<int>(comps.size()))
                << what << comps.size() << " components";
        }
}

// The nonzero operands the counting pass registered for the top model, in order, by path.
inline Names CountedNonZeros(const ModelRun& r)
{
    Names out;
    for (const kt::Event& e : kt::GetJournal().events)
        if (e.kind == kt::Event::NonZero && e.model == r.model() && e.phase == kt::Phase::Count)
            out.push_back(kt::sim::PathOf(e.obj, r.model()));
    return out;
}

using kt_test::CallSite;
using kt_test::CallSites;

// The listing's line of the top model that starts with prefix, from the prefix on.
inline std::string Line(const ModelRun& r, const std::string& prefix)
{
    std::istringstream in(r.run->Listing());
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) return line;
    return {};
}

// Names of the top model's equation instances in index order.
inline Names EquationNames(const ModelRun& r)
{
    Names out;
    for (auto& [i, res] : r.Residuals()) out.push_back(res.first);
    return out;
}

// The phase options' table: the four phase values the methods test, "Liquid-FreeWater", a value
// in other letter case; each with POLYMERPROP "No" and "yes" and two segments; with flashes also
// TRUECOMPS and INITIALIZE. Component lists of 0, 1 and 3 in turn.
inline std::vector<ModelConfig> PhaseConfigurations(bool flashOptions)
{
    const Names comps[] = {{}, {"A"}, {"A", "B", "C"}};
    const char* const phases[] = {"Vapor-Only", "Vapor-Liquid", "Vapor-Liquid-Liquid", "Liquid-Only",
                                  "Liquid-FreeWater", "vapor-liquid-LIQUID"};
    std::vector<ModelConfig> out;
    int n = 0;
    for (const char* phase : phases)
        for (const char* polymer : {"No", "yes"})
            for (const char* trueComps : {"No", "Yes"})
                for (const char* init : {"No", "stage1"}) {
                    if (!flashOptions && (trueComps[0] == 'Y' || init[0] == 's')) continue;
                    Pairs sets{{"VALIDPHASES", phase}, {"POLYMERPROP", polymer}, {"SEGMENTS", "{S1,S2}"}};
                    std::string what = std::string(phase) + " " + polymer;
                    if (flashOptions) {
                        sets.insert(sets.end(), {{"TRUECOMPS", trueComps}, {"INITIALIZE", init}});
                        what += std::string(" ") + trueComps + " " + init;
                    }
                    for (int k = 0; k < (flashOptions ? 1 : 3); ++k, ++n)
                        out.push_back(kt_test::MakeConfig(what + " " + std::to_string(n), comps[n % 3], sets));
                }
    return out;
}

}  // namespace relief_test
