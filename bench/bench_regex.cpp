#include "bench_gap_scan.hpp"
#include "bench_texts.hpp"

#include <benchmark/benchmark.h>

// Finds every gap of the source text with the whole-gap pattern, compiled anew as at every use.
static void BM_GapScan(benchmark::State &state)
{
    const QString text = benchSourceText(int(state.range(0)));
    qsizetype gaps = 0;
    for (auto _ : state) {
        gaps = benchScanGaps(text);
        benchmark::DoNotOptimize(gaps);
    }
    state.counters["gaps"] = double(gaps);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_GapScan)->Arg(1)->Arg(100)->Arg(1000)->ArgName("pages")->Unit(benchmark::kMillisecond);
