// The exercise generator on a long marked-up text with the default settings: the whole request,
// from the source text to the key. BM_GapScan (bench_regex.cpp) is the floor.

#include "bench_gap_scan.hpp"
#include "bench_texts.hpp"
#include "document/lx_headless_document.hpp"

#include "base/lx_document_interface.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_exercise_setting_keys.hpp"
#include "text_processor/lx_text_processing_config.hpp"
#include "text_processor/lx_text_processor.hpp"

#include "platform/foundation/random_source.hpp"
#include "platform/foundation/undo_manager.hpp"

#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

static void BM_Generate(benchmark::State &state)
{
    LXHeadlessDocument document(benchSourceText(int(state.range(0))));
    LXTextProcessor processor;
    platform::RandomSource::shared().seed(1);
    qsizetype length = 0;
    for (auto _ : state) {
        const LXTextProcessor::Exercise exercise = processor.process(document);
        length = 0;
        for (const auto &section : exercise)
            length += section.text.size();
        benchmark::DoNotOptimize(length);
    }
    state.counters["gaps"] = double(processor.gaps().size());
    state.counters["chars"] = double(length);
    state.SetBytesProcessed(state.iterations() * document.source_string().size() * qsizetype(sizeof(QChar)));
}
BENCHMARK(BM_Generate)->Arg(1)->Arg(100)->Arg(1000)->ArgName("pages")->Unit(benchmark::kMillisecond);

// The generator against its floor on the same text, taken in turn within each iteration so that
// both see the same machine: "ratio" is the generator's time over the gap scan's. The time of an
// iteration is both.
static void BM_GenerateOverGapScan(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    LXHeadlessDocument document(benchSourceText(int(state.range(0))));
    const QString text = document.source_string();
    LXTextProcessor processor;
    platform::RandomSource::shared().seed(1);
    Clock::duration generating{};
    Clock::duration scanning{};
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(benchScanGaps(text));
        scanning += Clock::now() - start;
        start = Clock::now();
        {
            const LXTextProcessor::Exercise exercise = processor.process(document);
            benchmark::DoNotOptimize(exercise.size());
        }
        generating += Clock::now() - start;
    }
    state.counters["ratio"] = double(generating.count()) / double(scanning.count());
}
BENCHMARK(BM_GenerateOverGapScan)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// A few kilobytes with hostile settings: a thousand one-letter gaps of the longest length. The
// output is clipped at the allowance (64 times the input plus 1 Mi units), so this stays in the
// milliseconds where it once took most of a minute.
static void BM_GenerateClipped(benchmark::State &state)
{
    LXHeadlessDocument document(QStringLiteral("_a_ ").repeated(1000));
    LXConfigModel &config = *document.text_processing_config();
    config.value_for_key(LXExerciseKey::GAP_LENGTH)->set_value(qint64(2147483647));
    config.value_for_key(LXExerciseKey::GAP_SIZING_MODE)->set_value(qint64(LXTextProcessor::GAP_EQUAL_SIZING));
    LXTextProcessor processor;
    // The clipping is reported once per request; keep it off the benchmark's output.
    QLoggingCategory::setFilterRules(QStringLiteral("kestro.warning=false"));
    qsizetype length = 0;
    for (auto _ : state) {
        const LXTextProcessor::Exercise exercise = processor.process(document);
        length = 0;
        for (const auto &section : exercise)
            length += section.text.size();
        benchmark::DoNotOptimize(length);
    }
    QLoggingCategory::setFilterRules(QString());
    state.counters["chars"] = double(length);
}
BENCHMARK(BM_GenerateClipped)->Unit(benchmark::kMillisecond);
