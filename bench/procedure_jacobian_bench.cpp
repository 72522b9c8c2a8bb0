// Times the finite-difference Jacobian of the hydraulics call (15 inputs, 10 outputs) and counts
// the routine calls each Jacobian costs: at most n + 1 at a new point for n solver inputs, none
// at an unchanged one.
#include "make_procedure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kIntegers = 3;
constexpr int kReals = 11;
constexpr int kOutputs = 10;
// Input positions: the text, the integers, then the reals.
constexpr int kFirstInteger = 1;
constexpr int kFirstReal = kFirstInteger + kIntegers;

long long g_calls = 0;

// Ten smooth outputs of the eleven reals, shifted by the integers.
void Hydraulics(double* in, int*, double* out, int*, int* inOffsets, int* outOffsets, int*, int*, double*, int*,
                double*, int*, int*, int*)
{
    ++g_calls;
    int shift = 0;
    for (int i = 0; i < kIntegers; ++i) {
        int v;
        std::memcpy(&v, in + inOffsets[kFirstInteger + i] - 1, sizeof v);
        shift += v;
    }
    double x[kReals];
    for (int i = 0; i < kReals; ++i) x[i] = in[inOffsets[kFirstReal + i] - 1];
    for (int j = 0; j < kOutputs; ++j) {
        double y = 0.01 * shift + std::sin(x[j]) * x[j + 1];
        for (int i = 0; i < kReals; ++i) y += x[i] / (1.0 + i + j);
        out[outOffsets[j] - 1] = y;
    }
}

// How the call site passes its inputs.
struct Layout {
    const char* name;
    bool constantTextAndIntegers;  // else as parameters
    bool allRealsVariables;        // else every other real is a parameter
};

struct Items {
    KT_STRINGPARAMETER id;
    KT_INTEGERPARAMETER ints[kIntegers];
    KT_REALVARIABLE vars[kReals];
    KT_REALPARAMETER params[kReals];
    KT_REALVARIABLE outs[kOutputs];
};

bool IsVariable(const Layout& layout, int real) { return layout.allRealsVariables || real % 2 == 0; }

int SolverInputs(const Layout& layout)
{
    int n = 0;
    for (int i = 0; i < kReals; ++i) n += IsVariable(layout, i);
    return n;
}

const char* const kId = "HX-7";
const int kInts[kIntegers] = {2, 3, 5};

void Initialise(Items& it)
{
    it.id.SetCurrentValue(kId);
    for (int i = 0; i < kIntegers; ++i) it.ints[i].SetCurrentValue(static_cast<double>(kInts[i]));
    for (int i = 0; i < kReals; ++i) {
        it.vars[i].SetCurrentValue(1.0 + 0.1 * i);
        it.params[i].SetCurrentValue(1.0 + 0.1 * i);
    }
}

void Declare(KTProc_PHYDRA& p, Items& it, const Layout& layout)
{
    if (layout.constantTextAndIntegers) {
        p.Argument(kId);
        for (int v : kInts) p.Argument(v);
    } else {
        p.Argument(it.id);
        for (auto& v : it.ints) p.Argument(v);
    }
    for (int i = 0; i < kReals; ++i) {
        if (IsVariable(layout, i))
            p.Argument(it.vars[i]);
        else
            p.Argument(it.params[i]);
    }
    for (auto& v : it.outs) p.Argument(v);
}

// freshPoint: one solver input moves before every Jacobian; else the inputs stay as they are.
void Jacobians(benchmark::State& state, Layout layout, bool freshPoint)
{
    kt::ClearRoutines();
    kt::SetProcedureSettings(kt::ProcedureSettings());
    kt::RegisterRoutine("Corvane", "XR55IF_sphydr", Hydraulics);
    Items items;
    Initialise(items);
    std::unique_ptr<KTProc_PHYDRA, kt_test::ReleaseProcedure> p(
        kt_test::MakeProcedure<KTProc_PHYDRA>([&](KTProc_PHYDRA& q) { Declare(q, items, layout); }));
    const int n = SolverInputs(layout);
    if (!p || p->Overrun() || p->m_nSolverInputs != n) {
        state.SkipWithError("the procedure object was not built as declared");
        return;
    }
    const int entries = kOutputs * (n + 1);
    std::vector<double> values(static_cast<size_t>(entries));

    // The first Jacobian: the point the unchanged case stays at.
    long long before = g_calls;
    int index = 0;
    int status = p->Jacobian(values.data(), index);
    if (status < 0 || index != entries || g_calls - before > n + 1) {
        state.SkipWithError("the first Jacobian failed or called the routine more than n + 1 times");
        return;
    }

    KT_REALVARIABLE& moved = items.vars[0];
    const double x0 = moved.Real();
    long long step = 0, calls = 0, most = 0, fewest = LLONG_MAX;
    bool failed = false;
    for (auto _ : state) {
        // Never the value of the step before, so the routine always sees a new point.
        if (freshPoint) moved.SetCurrentValue(x0 + 1e-3 * static_cast<double>(++step % 1000));
        before = g_calls;
        index = 0;
        status = p->Jacobian(values.data(), index);
        benchmark::DoNotOptimize(status);
        benchmark::ClobberMemory();
        long long made = g_calls - before;
        calls += made;
        most = std::max(most, made);
        fewest = std::min(fewest, made);
        failed |= status < 0 || index != entries;
    }

    state.SetLabel(layout.name);
    state.counters["solver_inputs"] = n;
    state.counters["calls_per_jacobian"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
    state.counters["max_calls"] = static_cast<double>(most);
    state.counters["time_per_jacobian"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (calls > 0)
        state.counters["time_per_call"] =
            benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);

    if (failed) {
        state.SkipWithError("a Jacobian failed");
    } else if (freshPoint && most > n + 1) {
        state.SkipWithError("a Jacobian at a new point called the routine more than n + 1 times");
    } else if (freshPoint && fewest < n + 1) {
        // Every solver input has room to move and nothing excludes it: fewer calls means
        // derivatives served from an earlier point.
        state.SkipWithError("a Jacobian at a new point called the routine fewer than n + 1 times");
    } else if (!freshPoint && most > 0) {
        state.SkipWithError("a Jacobian at unchanged inputs called the routine");
    }
    p.reset();
    kt::ClearRoutines();
}

void Register()
{
    static const Layout layouts[] = {
        {"text and integers constant, 11 real variables", true, true},
        {"text and integers parameters, 6 real variables, 5 real parameters", false, false},
    };
    for (const Layout& layout : layouts) {
        std::string suffix = "/solver_inputs:" + std::to_string(SolverInputs(layout));
        benchmark::RegisterBenchmark(("PHYDRA_Jacobian/new_point" + suffix).c_str(), Jacobians, layout, true);
        benchmark::RegisterBenchmark(("PHYDRA_Jacobian/unchanged" + suffix).c_str(), Jacobians, layout, false);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    // Run as the solver runs them: nothing recorded.
    kt::GetJournal().enabled = false;
    Register();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
