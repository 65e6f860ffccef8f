// One letter with 500,000 combining accents (a megabyte of HTML, or of text, within the longest text
// a document holds) pasted into the source editor and into the preview of a window, and the same
// length in letters that each hold as many accents as one cluster keeps: how long the window does
// not answer. Each run is the paste, as Edit ▸ Paste brings it, and the paint that shows it (the time
// the event loop is held), then the event loop is run for a second while the longest of its steps
// is taken (the layout of what is out of view, in steps); the counter longest_step_ms is that.

#include "bench_windows.hpp"
#include "platform/text/grapheme_bound.hpp"
#include "preview/lx_preview_textview_controller.hpp"
#include "source_text/lx_source_text_view.hpp"
#include "source_text/lx_source_textview_controller.hpp"
#include "window/lx_editor_window.hpp"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

using namespace bench_windows;

constexpr qsizetype ACCENTS = 500000;

// The pasted text: one letter with all the accents, or letters each with as many as a cluster
// keeps, of the same length.
QString accented(bool one_letter)
{
    const QString accent = QStringLiteral("\u0301");
    if (one_letter)
        return u'a' + accent.repeated(ACCENTS);
    const QString cluster = u'a' + accent.repeated(platform::GraphemeBound::kMaxCodePoints - 1);
    return cluster.repeated((ACCENTS + 1) / cluster.size());
}

QMimeData *data_of(const QString &text, bool html)
{
    auto *data = new QMimeData;
    if (html)
        data->setHtml(QStringLiteral("<p>") + text + QStringLiteral("</p>"));
    else
        data->setText(text);
    return data;
}

// The longest step of the event loop over `milliseconds`.
qint64 longest_step(int milliseconds)
{
    QElapsedTimer watch;
    watch.start();
    qint64 longest = 0;
    while (watch.elapsed() < milliseconds) {
        QElapsedTimer step;
        step.start();
        QCoreApplication::processEvents();
        longest = std::max(longest, step.elapsed());
    }
    return longest;
}

// range(0): 0 the source editor, 1 the preview; range(1): 1 one letter, 0 letters at the bound;
// range(2): 1 HTML alone, 0 text.
void BM_PasteAccents(benchmark::State &state)
{
    const bool preview = state.range(0) == 1;
    const QString pasted = accented(state.range(1) == 1);
    const bool html = state.range(2) == 1;
    WindowedBenchDocument document(QStringLiteral("Die Fähre legt um _sieben_ ab.\n"));
    LXKestroWindowController *controller = document.controller();
    controller->window()->show();
    if (preview)
        controller->change_view_mode(LXViewMode::Preview);
    QCoreApplication::processEvents();
    QTextEdit *view = preview ? static_cast<QTextEdit *>(controller->preview_text_controller()->view())
                              : controller->src_text_controller()->view();
    qint64 longest = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setMimeData(data_of(pasted, html));
        state.ResumeTiming();
        view->paste();
        view->viewport()->repaint();
        state.PauseTiming();
        longest = std::max(longest, longest_step(1000));
        state.ResumeTiming();
    }
    state.counters["longest_step_ms"] = double(longest);
    state.counters["length"] = double(view->document()->characterCount());
}
BENCHMARK(BM_PasteAccents)
    ->ArgsProduct({{0, 1}, {1, 0}, {0, 1}})
    ->ArgNames({"preview", "one_letter", "html"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

namespace {

// The bound alone, on the same texts.
void BM_GraphemeBound(benchmark::State &state)
{
    const QString pasted = accented(state.range(0) == 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::GraphemeBound::bounded(pasted));
}
BENCHMARK(BM_GraphemeBound)->Arg(1)->Arg(0)->ArgName("one_letter")->Unit(benchmark::kMillisecond);

}  // namespace
