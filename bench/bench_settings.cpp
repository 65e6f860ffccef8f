// Writing and reading the settings archive of a document: both models into keyed-archive bytes
// and back into new models.

#include "linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <benchmark/benchmark.h>

namespace {

// Encodes both models and puts the results under one root dictionary, which archiveToData turns
// into bytes. BM_SettingsArchiveRead looks the entries up by these two key strings and
// dereferences what it finds, so a key renamed here has to be renamed there too.
QByteArray archive(const LXSourceTextConfig &source, const LXTextProcessingConfig &processing)
{
    platform::ArchiveDictionary root;
    root.entries = {{"source_text_config", source.encode()}, {"text_processing_config", processing.encode()}};
    return platform::archiveToData(platform::ArchiveValue(std::move(root)));
}

void BM_SettingsArchiveWrite(benchmark::State &state)
{
    LXSourceTextConfig source;
    LXTextProcessingConfig processing;
    // Both the encoding of the models and the serialising of the dictionary are timed, since
    // archive() does the two together; the models themselves are built once, before the loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(archive(source, processing));
}
BENCHMARK(BM_SettingsArchiveWrite);

void BM_SettingsArchiveRead(benchmark::State &state)
{
    LXSourceTextConfig source;
    LXTextProcessingConfig processing;
    // Made once ahead of the loop, so the time covers only parsing, lookup and restoring.
    const QByteArray bytes = archive(source, processing);
    for (auto _ : state) {
        const platform::ArchiveValue root = platform::archiveFromData(bytes);
        const platform::ArchiveDictionary *dict = root.asDictionary();
        auto restored_source =
            LXConfigModel::restore<LXSourceTextConfig>(*platform::findMember(dict->entries, "source_text_config"));
        auto restored = LXConfigModel::restore<LXTextProcessingConfig>(
            *platform::findMember(dict->entries, "text_processing_config"));
        benchmark::DoNotOptimize(restored.get());
        benchmark::DoNotOptimize(restored_source.get());
    }
}
BENCHMARK(BM_SettingsArchiveRead);

}  // namespace
