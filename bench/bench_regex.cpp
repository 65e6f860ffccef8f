#include "bench_texts.hpp"

#include "platform/text/icu_text.hpp"

#include <benchmark/benchmark.h>

using platform::text::Regex;

// Finds every gap of the source text with the whole-gap pattern, compiled anew as at every use.
static void BM_GapScan(benchmark::State &state)
{
    const QString text = benchSourceText(int(state.range(0)));
    qsizetype gaps = 0;
    for (auto _ : state) {
        const Regex gapRegex("(?:_)(.+?)(?:_)", Regex::DotAll | Regex::FreeSpacing);
        const auto matches = gapRegex.findAll(text);
        gaps = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["gaps"] = double(gaps);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_GapScan)->Arg(1)->Arg(100)->Arg(1000)->ArgName("pages")->Unit(benchmark::kMillisecond);
