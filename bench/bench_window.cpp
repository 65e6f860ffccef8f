// Opening a document in its window, as the program does: from reading the package to the window's
// first paint, offscreen. The document controller opens the package with the window hooks of
// main.cpp installed (the window controller, and the application delegate's registry), so the
// document makes its window controller, which builds the window with its menu bar, sidebar and
// editor and shows it; the time ends when the window's widgets have been painted once (one
// repaint pass paints every dirty widget of the window, the text's layout included).
//
// Closing the document and deleting its window are outside the timed part.

#include "bench_texts.hpp"
#include "bench_windows.hpp"
#include "source_text/linguistics/lx_source_text_config.hpp"
#include "text_processor/lx_text_processing_config.hpp"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace bench_windows;

void writePackage(const QString &path, int pages)
{
    LXKestroDocument document;
    document.setString(benchSourceText(pages));
    document.text_processing_config()->value_for_key("gap_length")->set_value(qint64(4));
    document.source_text_config()->value_for_key("lang_tag")->set_value(qint64(2));
    document.saveToURL(path);
}

void BM_OpenDocumentWindow(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bench.kestro"));
    writePackage(path, int(state.range(0)));
    QuietRaise quiet;
    Program program;

    for (auto _ : state) {
        platform::Document *document = openToFirstPaint(program, path);
        if (!document) {
            state.SkipWithError("the document's window did not paint within 10 s");
            break;
        }
        state.PauseTiming();
        closeAndDelete(document);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocumentWindow)->Arg(1)->Arg(100)->ArgName("pages")->Unit(benchmark::kMillisecond);

}  // namespace
