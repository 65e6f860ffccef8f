// Automatic gapping on a long marked-up text: the n-th word test, the C-test and the removal of
// every gap marker, each a whole rewrite of the text. BM_GapScan (bench_regex.cpp) is the floor.

#include "bench_texts.hpp"

#include "linguistics/ctest_processor.hpp"
#include "linguistics/lx_nth_test_processor.hpp"

#include <benchmark/benchmark.h>

static void BM_NthWord(benchmark::State &state)
{
    const QString text = benchSourceText(int(state.range(0)));
    LXNthTestProcessor processor;
    qsizetype length = 0;
    for (auto _ : state) {
        processor.set_src_string(text);
        processor.set_gap_every(4);  // every fifth word
        length = processor.process().size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["chars"] = double(length);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_NthWord)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// The same with every word a gap: the most the rewrite has to insert.
static void BM_NthWordEveryWord(benchmark::State &state)
{
    const QString text = benchSourceText(int(state.range(0)));
    LXNthTestProcessor processor;
    qsizetype length = 0;
    for (auto _ : state) {
        processor.set_src_string(text);
        processor.set_gap_every(0);
        length = processor.process().size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["chars"] = double(length);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_NthWordEveryWord)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

static void BM_CTest(benchmark::State &state)
{
    const QString text = benchSourceText(int(state.range(0)));
    qsizetype length = 0;
    for (auto _ : state) {
        // A new processor each time, so its tagger analyses the text afresh, as for a text that
        // changed since the last C-test.
        CtestProcessor processor;
        processor.set_src_string(text);
        length = processor.process().size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["chars"] = double(length);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_CTest)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

static void BM_RemoveAllGaps(benchmark::State &state)
{
    const QString text = benchSourceText(int(state.range(0)));
    LXStringProcessor processor;
    qsizetype length = 0;
    for (auto _ : state) {
        processor.set_src_string(text);
        processor.remove_all_gaps();
        length = processor.process_string().size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["chars"] = double(length);
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_RemoveAllGaps)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);
