// A text whose longest word is huge (a pasted blob without spaces, KIB kibibytes of it, between a
// sentence before and a page of ordinary text after): what it costs to open it in its window
// (until the window has painted), to type into the blob, to show the preview laid out to its end,
// and to export it as RTF, Word and PDF. Each must stay linear in the blob's length: compare
// kib:64, kib:256 and kib:500 (the largest word that, with the text around it, is within the
// longest text a document holds).

#include "bench_texts.hpp"
#include "bench_windows.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdint>

namespace {

using namespace bench_windows;

// `kib` kibibytes of letters and digits: no space and nothing else at which a line may break
// ("/" and "+", as in base64, would let one break).
QString blob(int kib)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString text(qsizetype(kib) * 1024, Qt::Uninitialized);
    std::uint32_t state = 7;
    for (QChar &c : text) {
        state = state * 1664525u + 1013904223u;
        c = alphabet[int((state >> 8) % 62)];
    }
    return text;
}

QString longWordText(int kib)
{
    return QStringLiteral("Die Fähre legt um _sieben_ ab.\n") + blob(kib) + QStringLiteral("\n") + benchSourceText(1);
}

// The preview's whole text laid out: the lazy layout is taken to the last paragraph.
void layOutPreview(LXKestroWindowController *controller)
{
    QTextDocument *preview = controller->preview_text_controller()->document();
    benchmark::DoNotOptimize(preview->documentLayout()->blockBoundingRect(preview->lastBlock()));
}

// One word of 64 KiB, 256 KiB and 500 KiB, in milliseconds, three runs each.
void long_word_sizes(benchmark::internal::Benchmark *run)
{
    run->Arg(64)->Arg(256)->Arg(500)->ArgName("kib")->Unit(benchmark::kMillisecond)->Iterations(3);
}

void BM_LongWordOpen(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Blob.kestro"));
    {
        LXKestroDocument document;
        document.setString(longWordText(int(state.range(0))));
        document.saveToURL(path);
    }
    QuietRaise quiet;
    Program program;
    for (auto _ : state) {
        platform::Document *document = openToFirstPaint(program, path, 60);
        if (!document) {
            state.SkipWithError("the document's window did not paint within 60 s");
            break;
        }
        state.PauseTiming();
        closeAndDelete(document);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LongWordOpen)->Apply(long_word_sizes);

// One letter typed into the middle of the blob, as the keyboard sends it, laid out and painted.
void BM_LongWordKeystroke(benchmark::State &state)
{
    WindowedBenchDocument document(longWordText(int(state.range(0))));
    LXSourceTextView *view = document.controller()->src_text_controller()->view();
    QTextCursor cursor(view->document());
    cursor.setPosition(view->document()->firstBlock().next().position() + int(state.range(0)) * 512);
    view->setTextCursor(cursor);
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(view, &press);
        QCoreApplication::sendEvent(view, &release);
        view->viewport()->repaint();
    }
}
BENCHMARK(BM_LongWordKeystroke)->Apply(long_word_sizes)->Iterations(5);

void BM_LongWordPreview(benchmark::State &state)
{
    WindowedBenchDocument document(longWordText(int(state.range(0))));
    for (auto _ : state) {
        document.controller()->regenerate_preview();
        layOutPreview(document.controller());
    }
}
BENCHMARK(BM_LongWordPreview)->Apply(long_word_sizes);

void longWordExport(benchmark::State &state, const QString &name,
                    bool (LXExportResponder::*write)(const QString &, QString *))
{
    WindowedBenchDocument document(longWordText(int(state.range(0))));
    QTemporaryDir folder;
    timeExport(state, document, folder.filePath(name), write);
}

void BM_LongWordExportRtf(benchmark::State &state)
{
    longWordExport(state, QStringLiteral("blob.rtf"), &LXExportResponder::write_rtf);
}
BENCHMARK(BM_LongWordExportRtf)->Apply(long_word_sizes);

void BM_LongWordExportDocx(benchmark::State &state)
{
    longWordExport(state, QStringLiteral("blob.docx"), &LXExportResponder::write_docx);
}
BENCHMARK(BM_LongWordExportDocx)->Apply(long_word_sizes);

void BM_LongWordExportPdf(benchmark::State &state)
{
    longWordExport(state, QStringLiteral("blob.pdf"), &LXExportResponder::print_pdf);
}
BENCHMARK(BM_LongWordExportPdf)->Apply(long_word_sizes);

}  // namespace
