/*
 * Times a keyed archive of one settings tree in three ways: encoding it, decoding it from the
 * binary property list, and decoding it from XML. The tree is built, and for the two readers
 * encoded, before the timing loop, so only archiveToData or archiveFromData is measured. Both
 * readers take their input from archiveToData, so a change in the writer's output also changes
 * what they measure.
 */
#include "platform/foundation/keyed_archive.hpp"

#include <benchmark/benchmark.h>
#include <plist/plist.h>

#include <cstdlib>

namespace {

using platform::ArchiveDictionary;
using platform::ArchiveMembers;
using platform::ArchiveObject;
using platform::ArchiveValue;

ArchiveValue setting(const QString &datatype, const ArchiveValue &value)
{
    // "key" holds a default ArchiveValue; the setting's name is given only by the member key in
    // model().
    return ArchiveObject{"LXConfigObject",
                         {"LXConfigObject", "NSObject"},
                         {{"key", ArchiveValue()}, {"datatype", datatype}, {"value", value}}};
}

// A settings model of `count` settings, cycling through the three data types.
ArchiveValue model(const QString &className, int count)
{
    ArchiveMembers settings;
    for (int i = 0; i < count; ++i) {
        const QString key = QStringLiteral("setting_%1").arg(i);
        // A count of 26 gives 9 integers, 9 booleans and 8 strings; the booleans alternate, as i =
        // 1, 4, 7 gives false, true, false.
        switch (i % 3) {
        case 0:
            settings.append({key, setting("integer", i * 3)});
            break;
        case 1:
            settings.append({key, setting("boolean", i % 2 == 0)});
            break;
        default:
            settings.append({key, setting("string", QStringLiteral("Füllen Sie die Lücken aus (%1)").arg(i))});
            break;
        }
    }
    return ArchiveObject{className, {className, "LXConfigModel", "NSObject"}, settings};
}

// Shaped like a document's "index.plist": the source-text model and the exercise model.
ArchiveValue documentSettings()
{
    return ArchiveDictionary{{{"source_text_config", model("LXSourceTextConfig", 6)},
                              {"text_processing_config", model("LXTextProcessingConfig", 26)}}};
}

void BM_ArchiveWrite(benchmark::State &state)
{
    const ArchiveValue tree = documentSettings();
    for (auto _ : state) {
        QByteArray data = platform::archiveToData(tree);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ArchiveWrite);

void BM_ArchiveRead(benchmark::State &state)
{
    const QByteArray data = platform::archiveToData(documentSettings());
    for (auto _ : state) {
        ArchiveValue tree = platform::archiveFromData(data);
        benchmark::DoNotOptimize(tree);
    }
    // The rate counts encoded bytes, so compare the binary and XML readers by time per iteration,
    // not by bytes per second.
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_ArchiveRead);

// The same archive as an XML property list, which is checked element by element before libplist
// parses it.
void BM_ArchiveReadXml(benchmark::State &state)
{
    const QByteArray binary = platform::archiveToData(documentSettings());
    plist_t top = nullptr;
    plist_from_bin(binary.constData(), uint32_t(binary.size()), &top);
    char *xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(top, &xml, &length);
    // This copies the characters, so libplist's buffer and the node tree can be released before
    // the loop.
    const QByteArray data(xml, qsizetype(length));
    std::free(xml);
    plist_free(top);
    for (auto _ : state) {
        ArchiveValue tree = platform::archiveFromData(data);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * data.size());
}
BENCHMARK(BM_ArchiveReadXml);

}  // namespace
