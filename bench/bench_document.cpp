// Saving and opening a document package against writing and reading the same bytes as two plain
// files. The package write is atomic: a temporary sibling folder, every file flushed to disk
// (fsync), then swapped into place; opening validates everything and loads the text into the
// text storage (the QTextDocument the editor shares is built only when an editor asks for it).
// BM_RawAtomicWriteRead is the floor: the same system calls with nothing of the program's own.

#include "bench_texts.hpp"
#include "document/lx_kestro_document.hpp"
#include "linguistics/lx_source_text_config.hpp"
#include "platform/rich_text/text_document_binding.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void fill(LXKestroDocument &document, int pages)
{
    document.setString(benchSourceText(pages));
    document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(4));
    document.source_text_config()->value_for_key("lang_tag")->set_value(qint64(2));
}

QString packagePath(const QTemporaryDir &dir)
{
    return dir.filePath(QStringLiteral("Bench.kestro"));
}

void BM_SavePackage(benchmark::State &state)
{
    QTemporaryDir dir;
    LXKestroDocument document;
    fill(document, int(state.range(0)));
    for (auto _ : state)
        document.saveToURL(packagePath(dir));
}
BENCHMARK(BM_SavePackage)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

void BM_OpenPackage(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        LXKestroDocument document;
        fill(document, int(state.range(0)));
        document.saveToURL(packagePath(dir));
    }
    for (auto _ : state) {
        LXKestroDocument document;
        document.readFromURL(packagePath(dir), LXKestroDocument::DOCUMENT_TYPE);
        benchmark::DoNotOptimize(document.source_string().size());
    }
}
BENCHMARK(BM_OpenPackage)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

void BM_SaveOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    LXKestroDocument document;
    fill(document, int(state.range(0)));
    for (auto _ : state) {
        document.saveToURL(packagePath(dir));
        LXKestroDocument reopened;
        reopened.readFromURL(packagePath(dir), LXKestroDocument::DOCUMENT_TYPE);
        benchmark::DoNotOptimize(reopened.source_string().size());
    }
}
BENCHMARK(BM_SaveOpen)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// The same with a document changed before every save (a setting and the whole text), so the save
// encodes both members anew; BM_SaveOpen saves an unchanged document, whose members the save
// takes over from the one before.
void BM_SaveChangedOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    LXKestroDocument document;
    fill(document, int(state.range(0)));
    const QString texts[2] = {benchSourceText(int(state.range(0))), benchSourceText(int(state.range(0))) + u'.'};
    qint64 round = 0;
    for (auto _ : state) {
        ++round;
        document.setString(texts[round % 2]);
        document.text_processing_config()->value_for_key("gap_length")->set_value(round % 2 + 3);
        document.saveToURL(packagePath(dir));
        LXKestroDocument reopened;
        reopened.readFromURL(packagePath(dir), LXKestroDocument::DOCUMENT_TYPE);
        benchmark::DoNotOptimize(reopened.source_string().size());
    }
}
BENCHMARK(BM_SaveChangedOpen)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// Where the time of opening goes: reading and checking the package (members, archive, value
// types, UTF-8) without applying it, and loading the text into the text storage alone.
void BM_ReadAndCheckPackage(benchmark::State &state)
{
    QTemporaryDir dir;
    LXKestroDocument document;
    fill(document, int(state.range(0)));
    document.saveToURL(packagePath(dir));
    for (auto _ : state) {
        const auto contents = document.read_package(platform::FileWrapper::readFromPath(packagePath(dir)));
        benchmark::DoNotOptimize(contents.text.size());
    }
}
BENCHMARK(BM_ReadAndCheckPackage)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

void BM_LoadTextStorage(benchmark::State &state)
{
    const QString text = benchSourceText(int(state.range(0)));
    for (auto _ : state) {
        platform::TextStorage storage;
        storage.setString(text);
        benchmark::DoNotOptimize(storage.length());
    }
}
BENCHMARK(BM_LoadTextStorage)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// What the editor pays when it first shows the text: the QTextDocument's paragraphs and layout,
// which a headless document never builds.
void BM_BuildTextDocument(benchmark::State &state)
{
    const QString text = benchSourceText(int(state.range(0)));
    for (auto _ : state) {
        platform::TextStorage storage;
        storage.setString(text);
        benchmark::DoNotOptimize(platform::textDocumentOf(storage));
    }
}
BENCHMARK(BM_BuildTextDocument)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// The two members of a filled document's package, as bytes.
struct PackageBytes {
    QByteArray index;
    QByteArray content;
};

PackageBytes packageBytes(int pages)
{
    LXKestroDocument document;
    fill(document, pages);
    const platform::FileWrapper package = document.fileWrapperOfType(LXKestroDocument::DOCUMENT_TYPE);
    return {package.member(QStringLiteral("index.plist"))->regularFileContents(),
            package.member(QStringLiteral("content.md"))->regularFileContents()};
}

void writePlain(const QString &path, const QByteArray &bytes, bool synced)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    if (synced) {
        file.flush();
        ::fsync(file.handle());
    }
}

void readPlain(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    benchmark::DoNotOptimize(file.readAll().size());
}

// Both members written as two plain files, then read back: no validation, no text storage.
void runRawWriteRead(benchmark::State &state, bool synced)
{
    QTemporaryDir dir;
    const PackageBytes bytes = packageBytes(int(state.range(0)));
    const QString indexPath = dir.filePath(QStringLiteral("index.plist"));
    const QString contentPath = dir.filePath(QStringLiteral("content.md"));
    for (auto _ : state) {
        writePlain(indexPath, bytes.index, synced);
        writePlain(contentPath, bytes.content, synced);
        readPlain(indexPath);
        readPlain(contentPath);
    }
}

// The baseline: no flush to disk.
void BM_RawWriteRead(benchmark::State &state)
{
    runRawWriteRead(state, false);
}
BENCHMARK(BM_RawWriteRead)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

// The same with both files flushed to disk, the durability every save pays.
void BM_RawWriteReadSynced(benchmark::State &state)
{
    runRawWriteRead(state, true);
}
BENCHMARK(BM_RawWriteReadSynced)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

void writeSynced(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
}

void syncFolder(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::fsync(fd);
    ::close(fd);
}

// The floor of a durable save: the system calls of the atomic package write and nothing else. A
// new folder beside the package, both files written and flushed, the folder flushed, the two
// folders exchanged, the old one removed and the parent folder flushed; then both files read.
void BM_RawAtomicWriteRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const PackageBytes bytes = packageBytes(int(state.range(0)));
    const QByteArray parent = QFile::encodeName(dir.path());
    const QByteArray target = parent + "/Bench.kestro";
    ::mkdir(target.constData(), 0777);
    for (auto _ : state) {
        QByteArray temporary = parent + "/.Bench.kestro.saving-XXXXXX";
        if (!::mkdtemp(temporary.data()))
            std::abort();
        writeSynced(temporary + "/index.plist", bytes.index);
        writeSynced(temporary + "/content.md", bytes.content);
        syncFolder(temporary);
        if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) != 0)
            std::abort();
        ::unlink((temporary + "/index.plist").constData());
        ::unlink((temporary + "/content.md").constData());
        ::rmdir(temporary.constData());
        syncFolder(parent);
        readPlain(QFile::decodeName(target + "/index.plist"));
        readPlain(QFile::decodeName(target + "/content.md"));
    }
}
BENCHMARK(BM_RawAtomicWriteRead)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

}  // namespace
