// The search on one stock rectangle: layouts per second and allocations per
// layout once the node pool has grown (expected 0). The ordering of a glass's
// pieces before each run, for a glass of a big shop's orders.

#include "bench/optimiser/AllocationCounter.h"
#include "bench/optimiser/BenchInstance.h"
#include "optimisation/engine/OptiGeam.h"
#include "optimisation/engine/RectangleSearch.h"

#include <benchmark/benchmark.h>

namespace vitralo {
namespace {

// The pieces as a run gives them to the search: long side along X.
ArrayOfTDeOptimizat PieseRotite(const std::vector<std::pair<int, int>>& APiese)
{
    ArrayOfTDeOptimizat piese;
    for (auto [x, y] : APiese) {
        TDeOptimizat p;
        p.X = std::max(x, y);
        p.Y = std::min(x, y);
        piese.push_back(p);
    }
    return piese;
}

// 40 shop panes on a 3210 x 2250 sheet, kerf 3, waste limits 200 / 400.
void BM_CautaPeDreptunghi(benchmark::State& state)
{
    TSetariProfile s;
    s.AruncaXsauY = 200;
    s.AruncaXsiY = 400;
    s.LatMinTaiere = 20;
    s.GrosimeDisc = 3;
    s.Rotire = true;
    std::vector<std::pair<int, int>> piese;
    std::uint32_t x = 12345;
    for (int i = 0; i < 40; ++i) {
        x = x * 1103515245u + 12345u;
        const int w = 250 + int((x >> 8) % 1200);
        x = x * 1103515245u + 12345u;
        const int h = 200 + int((x >> 8) % 900);
        piese.push_back({w, h});
    }
    TCautarePeDreptunghi m;
    m.Pregateste(s, PieseRotite(piese));
    const std::int64_t buget = state.range(0);
    m.Cauta(3210, 2250, true, 0, buget); // the pool grows here
    std::int64_t layouts = 0;
    std::uint64_t alocari = 0;
    for (auto _ : state) {
        const std::uint64_t inainte = bench::AlocariPanaAcum();
        layouts += m.Cauta(3210, 2250, true, 0, buget);
        alocari += bench::AlocariPanaAcum() - inainte;
    }
    state.counters["layouts_per_s"] = benchmark::Counter(double(layouts), benchmark::Counter::kIsRate);
    state.counters["allocs_per_layout"] = double(alocari) / double(std::max<std::int64_t>(layouts, 1));
}
BENCHMARK(BM_CautaPeDreptunghi)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The pieces of one glass ordered by area and by width, as the optimisation
// window does on opening and every run does before its variants.
void BM_CreazaDeOptiInit(benchmark::State& state)
{
    TGeamOpti geam;
    geam.Setari.Rotire = true;
    for (int i = 0; i < state.range(0); ++i)
        geam.AdaugaGeamLaListaInit(
            QStringLiteral("1_Client"), QStringLiteral("F%1").arg(i), i, 300 + i * 37 % 1800, 250 + i * 29 % 1400);
    for (auto _ : state) {
        TOptiGeam::CreazaDeOptiInit(geam, 1);
        TOptiGeam::CreazaDeOptiInit(geam, 2);
        benchmark::DoNotOptimize(geam.DeOptiInit.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CreazaDeOptiInit)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vitralo

BENCHMARK_MAIN();
