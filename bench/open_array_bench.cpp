// Times making n elements of an open array one lookup at a time (the synthetic block's arrays, as
// a model run alone finds them) and then finding each again: each element joins the index as it
// is made, so the time per element stays flat as n grows.
#include "kt_journal.h"
#include "kt_runtime.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

class OpenArray : public KT_Matrix {
public:
    OpenArray() { OpenLookups(true); }
    KT_Type* NewElement() override { return new KT_REALPARAMETER(); }
};

void MakeByText(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int k = 0; k < n; ++k) names.push_back("Site" + std::to_string(k));
    long long rebuilds = 0;
    for (auto _ : state) {
        kt::ClearJournal();
        OpenArray array;
        const long long before = kt::IndexRebuilds();
        for (const std::string& s : names) {
            const KT_Matrix::Key k{s.c_str(), 0};
            benchmark::DoNotOptimize(array.FindKeys(&k, 1));
        }
        for (const std::string& s : names) {
            const KT_Matrix::Key k{s.c_str(), 0};
            benchmark::DoNotOptimize(array.FindKeys(&k, 1));
        }
        rebuilds = kt::IndexRebuilds() - before;
    }
    state.counters["rebuilds"] = static_cast<double>(rebuilds);
    state.SetItemsProcessed(state.iterations() * n);
    kt::ClearJournal();
}

void MakeByScatteredInteger(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    long long rebuilds = 0;
    for (auto _ : state) {
        kt::ClearJournal();
        OpenArray array;
        const long long before = kt::IndexRebuilds();
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < n; ++k) {
                const KT_Matrix::Key key{nullptr, static_cast<int>((k * 7919LL) % 1000003)};
                benchmark::DoNotOptimize(array.FindKeys(&key, 1));
            }
        rebuilds = kt::IndexRebuilds() - before;
    }
    state.counters["rebuilds"] = static_cast<double>(rebuilds);
    state.SetItemsProcessed(state.iterations() * n);
    kt::ClearJournal();
}

}  // namespace

BENCHMARK(MakeByText)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Unit(benchmark::kMillisecond);
BENCHMARK(MakeByScatteredInteger)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
